#pragma once

#include <QString>

class QAction;
class QWidget;

namespace raz {

// Every menu item, toolbar button and navigation button either works or is
// disabled with a tooltip saying why. This is the one helper that does it: a
// window whose action cannot run now (or is not part of this build) calls
//
//     setAvailable(action, false, QStringLiteral("Sign on first"));
//
// and, when it can run again, setAvailable(action, true). The reason shows as
// the tooltip and status tip (menus show their tooltips); the control's own
// hint comes back when it is available again.
void setAvailable(QAction* action, bool available, const QString& whyNot = QString());
void setAvailable(QWidget* control, bool available, const QString& whyNot = QString());

// The reason given for a command whose window or service this build lacks.
QString notInThisVersion();

} // namespace raz
