/*
 * Turns a MenuLayout into live widgets in two passes: menu items first, then navigation pages.
 * buildItems walks the layout tree. It reuses an action whose caption matches one already under
 * the same parent and creates the rest, and applyItem copies onto it only the keys the item sets.
 * buildPages does the same for pages and their buttons, using TNavigationPane's caption search.
 * Every component with an action name goes into the ActionRegistry. Clicks reach the Handlers
 * through lambdas that hold their own copy of the handler, and a marker property keeps a repeated
 * build from connecting anything twice.
 */
#include "gui/app/menu_builder.h"

#include "gui/app/action_registry.h"
#include "gui/app/image_list.h"
#include "gui/app/navigation_pane.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace raz {

namespace {

// Dynamic property set on an action or button once its click is connected; a later build sees it
// and adds no second connection.
const char* const ConnectedProperty = "razLayoutConnected";

QList<QAction*> actionsOf(QMenuBar* bar, QMenu* menu)
{
    // With no parent menu, the level being built is the menu bar itself.
    return menu ? menu->actions() : bar->actions();
}

QAction* findItem(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* a : actions) {
        // Exact text match, ampersand included; separators have no caption to match.
        if (!a->isSeparator() && a->text() == caption)
            return a;
    }
    return nullptr;
}

} // namespace

MenuBuilder::MenuBuilder(QMenuBar* bar, TNavigationPane* pane, ActionRegistry& registry, Handlers handlers)
    : m_bar(bar), m_pane(pane), m_registry(registry), m_handlers(std::move(handlers))
{
}

QString MenuBuilder::buttonName(const QString& caption)
{
    QString name = caption;
    // Every character outside ASCII letters and digits becomes '_', accented letters included:
    // "&New Title" gives "Menu__New_Title".
    for (QChar& ch : name) {
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128))
            ch = QLatin1Char('_');
    }
    return QStringLiteral("Menu_") + name;
}

void MenuBuilder::build(const MenuLayout& layout)
{
    buildItems(layout.menu, nullptr);
    buildPages(layout.pages);
}

void MenuBuilder::buildItems(const QList<MenuLayoutItem>& items, QMenu* parentMenu)
{
    for (int i = 0; i < items.size(); ++i) {
        const MenuLayoutItem& item = items.at(i);
        // Re-read for every entry, because items inserted for earlier entries shift the positions.
        const QList<QAction*> existing = actionsOf(m_bar, parentMenu);
        // Separators are never matched, so each one in the layout is created anew, also on a
        // repeated build.
        QAction* action = item.isSeparator() ? nullptr : findItem(existing, item.caption);
        if (!action) {
            // A new entry goes before whatever sits at the same index now, or at the end: with
            // [&File, &Help] on the bar, a new "&Edit" at index 1 lands between them.
            QAction* before = i < existing.size() ? existing.at(i) : nullptr;
            QWidget* owner = parentMenu ? static_cast<QWidget*>(parentMenu) : m_bar;
            if (item.isSeparator()) {
                action = new QAction(owner);
                action->setSeparator(true);
            } else if (!item.items.isEmpty()) {
                auto* menu = new QMenu(item.caption, owner);
                // The menu's object name is "mnu" plus the section name with its spaces removed;
                // its action is named "mi" + section just below.
                menu->setObjectName(QStringLiteral("mnu") + MenuLayout::sectionName(item.caption).remove(QLatin1Char(' ')));
                action = menu->menuAction();
            } else {
                action = new QAction(item.caption, owner);
            }
            // Only created entries are named here; a reused one keeps the name it had.
            action->setObjectName(QStringLiteral("mi") + item.section);
            if (parentMenu)
                parentMenu->insertAction(before, action);
            else
                m_bar->insertAction(before, action);
        }
        applyItem(action, item, parentMenu);
        if (!item.items.isEmpty()) {
            QMenu* sub = action->menu();
            // A reused plain action whose layout entry now has children gets a submenu attached
            // here.
            if (!sub) {
                sub = new QMenu(item.caption, parentMenu ? static_cast<QWidget*>(parentMenu) : m_bar);
                action->setMenu(sub);
            }
            // Children are matched only against this submenu's actions, so the same caption may
            // appear under different parents.
            buildItems(item.items, sub);
        }
    }
}

void MenuBuilder::applyItem(QAction* action, const MenuLayoutItem& item, QMenu* parentMenu)
{
    // An empty action name registers nothing and leaves the click unconnected.
    if (item.action && !item.action->isEmpty()) {
        m_registry.add(*item.action, action);
        if (!action->property(ConnectedProperty).toBool()) {
            action->setProperty(ConnectedProperty, true);
            // The builder is gone by the time of a click: keep the handler itself.
            QObject::connect(action, &QAction::triggered, action, [h = m_handlers.menuClicked, action] {
                if (h)
                    h(action);
            });
        }
    }
    // Each key below is optional and applied only when set, so a reused built-in item keeps
    // whatever the layout leaves out.
    if (item.checked) {
        action->setCheckable(true);
        action->setChecked(*item.checked);
    }
    if (item.isDefault) {
        QFont f = action->font();
        // isDefault shows as a bold font; false turns bold off again.
        f.setBold(*item.isDefault);
        action->setFont(f);
    }
    if (item.enabled)
        action->setEnabled(*item.enabled);
    if (item.groupIndex)
        action->setProperty("GroupIndex", *item.groupIndex);
    if (item.helpContext)
        action->setProperty("HelpContext", *item.helpContext);
    if (item.hint) {
        action->setStatusTip(*item.hint);
        action->setToolTip(*item.hint);
    }
    if (item.imageIndex) {
        action->setProperty("ImageIndex", *item.imageIndex);
        action->setIcon(TImageList::icon(*item.imageIndex));
    }
    if (item.radioItem && *item.radioItem) {
        // Radio items of one group index under one parent exclude each other.
        action->setCheckable(true);
        QObject* owner = parentMenu ? static_cast<QObject*>(parentMenu) : m_bar;
        // The group name comes from GroupIndex as set above or by an earlier build. With none it
        // is 0, so all radio items without a group index under one parent share "radioGroup0".
        const QString groupName = QStringLiteral("radioGroup%1").arg(action->property("GroupIndex").toInt());
        // Direct children only, so a submenu's groups stay apart from those of its parent.
        auto* group = owner->findChild<QActionGroup*>(groupName, Qt::FindDirectChildrenOnly);
        if (!group) {
            group = new QActionGroup(owner);
            group->setObjectName(groupName);
        }
        group->addAction(action);
    }
    if (item.visible)
        action->setVisible(*item.visible);
    // When several items are marked, the last one built wins.
    if (item.razMessage && *item.razMessage)
        m_messageItem = action;
}

void MenuBuilder::buildPages(const QList<NavPageLayout>& pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        const NavPageLayout& layout = pages.at(i);
        // Found by substring of the caption, ignoring case and '&'. An existing page only gains
        // buttons here; its own action keys are left untouched.
        TNavigationPage* page = m_pane->findPage(layout.caption);
        if (!page) {
            // A new page takes the layout's index i, which addPage clamps to the current page
            // count.
            page = m_pane->addPage(layout.caption, i);
            QAction* own = page->pageAction();
            own->setText(layout.caption);
            if (layout.enabled)
                own->setEnabled(*layout.enabled);
            if (layout.imageIndex)
                own->setIcon(TImageList::icon(*layout.imageIndex));
            if (layout.shortcut && !layout.shortcut->isEmpty())
                own->setShortcut(QKeySequence(*layout.shortcut, QKeySequence::PortableText));
            if (layout.action && !layout.action->isEmpty())
                m_registry.add(*layout.action, page);
            // pageClicked fires for every page, so each lambda keeps only its own page. With the
            // page as context, the connection ends with the page.
            QObject::connect(m_pane, &TNavigationPane::pageClicked, page,
                             [h = m_handlers.pageClicked, page](TNavigationPage* clicked) {
                                 if (clicked == page && h)
                                     h(page);
                             });
        }
        for (const NavButtonLayout& b : layout.buttons) {
            // Same loose caption match as for pages; a created button is named by buttonName.
            QToolButton* button = page->findButton(b.caption);
            if (!button)
                button = page->addButton(b.caption, buttonName(b.caption));
            if (b.action && !b.action->isEmpty())
                m_registry.add(*b.action, button);
            // Connected once, as for menu actions.
            if (!button->property(ConnectedProperty).toBool()) {
                button->setProperty(ConnectedProperty, true);
                QObject::connect(button, &QToolButton::clicked, button, [h = m_handlers.buttonClicked, button] {
                    if (h)
                        h(button);
                });
            }
            if (b.enabled)
                button->setEnabled(*b.enabled);
            if (b.imageIndex)
                button->setIcon(TImageList::icon(*b.imageIndex));
        }
    }
}

} // namespace raz
