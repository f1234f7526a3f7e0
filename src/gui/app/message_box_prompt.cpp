/*
 * Shows a Prompt question as a QMessageBox. ask turns the Prompt button flags into Qt standard
 * buttons through ButtonMap, runs the box modally over the active window, and turns the pressed
 * button back into a Prompt answer.
 */
#include "gui/app/message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace raz {

namespace {

struct ButtonPair {
    Prompt::Button ours;
    QMessageBox::StandardButton qt;
};

// Prompt::All and Prompt::YesToAll both show Qt's YesToAll button. When both are asked for, a
// press of it answers All, the earlier entry.
constexpr ButtonPair ButtonMap[] = {
    {Prompt::Ok, QMessageBox::Ok},         {Prompt::Cancel, QMessageBox::Cancel},
    {Prompt::Yes, QMessageBox::Yes},       {Prompt::No, QMessageBox::No},
    {Prompt::Abort, QMessageBox::Abort},   {Prompt::Retry, QMessageBox::Retry},
    {Prompt::Ignore, QMessageBox::Ignore}, {Prompt::All, QMessageBox::YesToAll},
    {Prompt::YesToAll, QMessageBox::YesToAll}, {Prompt::NoToAll, QMessageBox::NoToAll},
};

QMessageBox::Icon iconOf(Prompt::Kind kind)
{
    switch (kind) {
    case Prompt::Kind::Error: return QMessageBox::Critical;
    case Prompt::Kind::Warning: return QMessageBox::Warning;
    case Prompt::Kind::Information: return QMessageBox::Information;
    case Prompt::Kind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Prompt::Button MessageBoxPrompt::ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton)
{
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QMessageBox::StandardButtons standard;
    for (const auto& b : ButtonMap) {
        if (buttons & b.ours)
            standard |= b.qt;
    }
    // With no known button requested, an OK button is shown so the box can still be closed.
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    for (const auto& b : ButtonMap) {
        // A default that is not among the shown buttons is ignored.
        if (b.ours == defaultButton && (standard & b.qt))
            box.setDefaultButton(b.qt);
    }
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const auto& b : ButtonMap) {
        // Only answers that the caller requested are returned.
        if (b.qt == pressed && (buttons & b.ours))
            return b.ours;
    }
    // Closed with the window's close box: the cancelling answer when there is one.
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    return defaultButton;
}

} // namespace raz
