#include "validation/windows_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace raz {

namespace {

struct SystemColour {
    int index;
    QPalette::ColorRole role;
    QPalette::ColorGroup group;
    QRgb fallback;
};

// The system colours the engine and its controls use; others read as the window colour.
constexpr SystemColour kSystem[] = {
    {5, QPalette::Base, QPalette::Active, 0xFFFFFFFF},            // window
    {8, QPalette::Text, QPalette::Active, 0xFF000000},            // window text
    {13, QPalette::Highlight, QPalette::Active, 0xFF0078D7},      // highlight
    {14, QPalette::HighlightedText, QPalette::Active, 0xFFFFFFFF},
    {15, QPalette::Button, QPalette::Active, 0xFFF0F0F0},         // button face
    {16, QPalette::Dark, QPalette::Active, 0xFFA0A0A0},           // button shadow
    {17, QPalette::Text, QPalette::Disabled, 0xFF6D6D6D},         // grey text
    {18, QPalette::ButtonText, QPalette::Active, 0xFF000000},     // button text
};

} // namespace

QColor colorFromWindows(TColor value)
{
    if ((value & 0xFF000000u) == 0x80000000u) {
        const int index = int(value & 0xFFu);
        const SystemColour* found = &kSystem[0];
        for (const SystemColour& s : kSystem)
            if (s.index == index)
                found = &s;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(found->group, found->role);
        return QColor::fromRgb(found->fallback);
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace raz
