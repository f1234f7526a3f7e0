#pragma once

#include "app/menu_layout.h"

#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolButton;

namespace raz {

class ActionRegistry;
class TNavigationPage;
class TNavigationPane;

// Builds the menu bar and the navigation pane from the menu layout. An entry
// whose caption already exists (a built-in item such as "&File", or a page or
// button whose caption contains the name) is reused and only takes the keys
// given; the others are created at their position. Every component with an
// action is registered, and its click handed to the window's handlers.
class MenuBuilder {
public:
    struct Handlers {
        std::function<void(QAction*)> menuClicked;
        std::function<void(TNavigationPage*)> pageClicked;
        std::function<void(QToolButton*)> buttonClicked;
    };

    MenuBuilder(QMenuBar* bar, TNavigationPane* pane, ActionRegistry& registry, Handlers handlers);

    void build(const MenuLayout& layout);
    // The item marked "RAZMessage", if any.
    QAction* messageItem() const { return m_messageItem; }

    // "Menu_" + caption with every character that is not a letter or digit as "_".
    static QString buttonName(const QString& caption);

private:
    void buildItems(const QList<MenuLayoutItem>& items, QMenu* parentMenu);
    void applyItem(QAction* action, const MenuLayoutItem& item, QMenu* parentMenu);
    void buildPages(const QList<NavPageLayout>& pages);

    QMenuBar* m_bar;
    TNavigationPane* m_pane;
    ActionRegistry& m_registry;
    Handlers m_handlers;
    QPointer<QAction> m_messageItem;
};

} // namespace raz
