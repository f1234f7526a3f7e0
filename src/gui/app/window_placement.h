#pragma once

#include <QString>

class QWidget;

namespace raz {

// Where a window was last left, remembered per window in "userprefs.ini"
// (section "WindowPlacement"): "Maximized", or the normal geometry. A window
// without a remembered place opens maximised, which suits a clerk's screen of
// 1366x768 and up; the main window and the entry windows use it.
class TWindowPlacement {
public:
    static inline const QString Section = QStringLiteral("WindowPlacement");

    // Shows the window where it was left (maximised the first time).
    static void restore(QWidget* window, const QString& name);
    // Remembers where the window is now.
    static void save(const QWidget* window, const QString& name);
};

} // namespace raz
