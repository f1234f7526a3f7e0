#pragma once

#include <QColor>
#include <QtGlobal>

namespace raz {

// A colour as window definitions and profiles store it: 0x00BBGGRR, or a
// system colour (0x80000000 plus the index of a system colour).
using TColor = quint32;

namespace wincolor {
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clBlack = 0x000000;
} // namespace wincolor

// The Qt colour of a stored colour value. System colours come from the
// application's palette (button face -> Button, window -> Base, ...), or from
// the usual light theme's values when no GUI application is running.
QColor colorFromWindows(TColor value);

} // namespace raz
