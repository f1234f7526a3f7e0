#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;
class QWidget;

namespace raz {

class TLinkMenu;

// Building blocks of the working windows' toolbars.
namespace formactions {

// Runs an action's body at the window's boundary: a refusal is shown as an
// error (a silent one is not).
void guarded(const std::function<void()>& body);

// An action of a window: object name, caption, shortcut (none when empty),
// working while the focus is inside the window.
QAction* make(QWidget* window, const QString& name, const QString& caption, const QKeySequence& shortcut = {});

// The right end of a toolbar: a spacer, then "&Links" dropping down the link
// menu, "&Help" (its button hidden) and "Exit".
struct RightEnd {
    QAction* links;
    QAction* help;
    QAction* exit;
    TLinkMenu* menu;
};
// Fills a window's main toolbar ("tbMain", text buttons): the actions, then the right end.
RightEnd fillToolBar(QWidget* window, QToolBar* bar, std::initializer_list<QAction*> actions);

} // namespace formactions

} // namespace raz
