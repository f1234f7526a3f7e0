/*
 * Builds the working windows' toolbars. guarded() runs an action's body and reports application
 * errors, make() creates actions whose shortcuts work only inside their window, and fillToolBar()
 * lays out the main toolbar with a right-hand group of Links, Help and Exit. It returns those
 * three actions and the link menu so the caller can keep and wire them.
 */
#include "gui/forms/form_actions.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/app/custom_child_form.h"
#include "gui/forms/link_menu.h"

#include <QAction>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>

namespace raz::formactions {

void guarded(const std::function<void()>& body)
{
    // Only SilentAbort and RazError are caught here; any other exception passes on to the caller.
    try {
        body();
    } catch (const SilentAbort&) {
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
}

QAction* make(QWidget* window, const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, window);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // The shortcut fires only while the focus is in this window or one of its children, so two
        // open windows can both use Ctrl+L.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Adding the action to the window is what makes its shortcut work even when it has no toolbar
    // button, as with Help.
    window->addAction(a);
    return a;
}

RightEnd fillToolBar(QWidget* window, QToolBar* bar, std::initializer_list<QAction*> actions)
{
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : actions)
        bar->addAction(a);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer pushes every action added after it to the right end of the bar.
    bar->addWidget(spacer);

    RightEnd r{};
    r.menu = new TLinkMenu(window);
    r.links = make(window, QStringLiteral("actLinks"), QStringLiteral("&Links"), QKeySequence(QStringLiteral("Ctrl+L")));
    r.links->setMenu(r.menu);
    bar->addAction(r.links);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(r.links)))
        button->setPopupMode(QToolButton::InstantPopup);
    // A shortcut only triggers the action and does not open its menu, so this drops the menu down
    // from the action's button.
    QObject::connect(r.links, &QAction::triggered, window, [bar, links = r.links] {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(links)))
            button->showMenu();
    });

    r.help = make(window, QStringLiteral("actHelp"), QStringLiteral("&Help"), QKeySequence(QStringLiteral("Ctrl+H")));
    QObject::connect(r.help, &QAction::triggered, window, [] { TCustomChildForm::OpenURL(TLinkMenu::url(QStringLiteral("HelpURL"))); });
    // Help has no visible button; its shortcut works from anywhere in the window.

    r.exit = make(window, QStringLiteral("actExit"), QStringLiteral("Exit"), QKeySequence(QStringLiteral("Ctrl+F4")));
    // Exit goes through close(), so the window's close handling still runs.
    QObject::connect(r.exit, &QAction::triggered, window, &QWidget::close);
    bar->addAction(r.exit);
    return r;
}

} // namespace raz::formactions
