#pragma once

#include "app/menu_layout.h"
#include "gui/app/action_registry.h"
#include "gui/app/custom_child_form.h"
#include "gui/app/custom_parent_form.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace Ui {
class frmParent;
}

namespace raz {

class TNavigationPage;
class TNavigationPane;

// The main window: a multiple-document frame whose menus and navigation pane
// come from the menu layout of the project settings. Every click names an
// action that the hub executes. Owns the status bar, the message banner, the
// tray icon and the overnight timer.
class TfrmParent : public TCustomParentForm {
    Q_OBJECT
public:
    // What the main window asks of the rest of the program. Each may be empty.
    struct Services {
        // The sign-on (false at start-up, true for "&Change User/Company").
        std::function<bool(bool isChangeRequest)> changeUserCompany;
        // Name1 + " (" + DMVCode + ")" of the active company.
        std::function<QString()> companyCaption;
        // Whether the accounting interface is enabled for the active company.
        std::function<bool()> accountingEnabled;
        // Whether the host has messages waiting.
        std::function<bool()> messagePending;
        // Runs the overnight processing (when due).
        std::function<void()> overnightRun;
        // The options window.
        std::function<void()> showOptions;
        // A host token for the support links (empty when none).
        std::function<QString()> hostToken;
        // The CMF code and the user's display name in its live-chat form.
        std::function<QString()> cmf;
        std::function<QString()> liveChatName;
    };

    static constexpr int OvernightInterval = 60000;
    static constexpr int OvernightStartDelay = 200;

    explicit TfrmParent(QWidget* parent = nullptr);
    ~TfrmParent() override;

    Services& services() { return m_services; }

    // Builds the menus and navigation pane (once the window has loaded).
    void BuildMenus(const MenuLayout& layout);
    // The creation handler: drops the error handler when the enhanced handling
    // is off, signs on, and on success starts the overnight timer, ties the
    // message indicator to the banner and sets "LastDateProcessed" when unset.
    // False when the sign-on failed: the program then ends.
    bool startUp();

    ActionRegistry& actionRegistry() { return m_registry; }
    // Why an action cannot run ("" when it can); set by the hub.
    using AvailabilityCheck = std::function<QString(const QString& action)>;
    void setAvailabilityCheck(AvailabilityCheck check);
    // Enables every menu item and navigation button whose action can run and
    // disables the others with a tooltip saying why (also the built-in Options
    // and Help items: no options window, no address set up).
    void refreshAvailability();
    bool Dispatch(QObject* component);
    // Shows the first navigation page and runs its action.
    void RefreshNavigation();
    void ShowPageFor(const QString& action);

    // Opens (once per window class) a child window for an action, or brings
    // the open one forward.
    using ChildFactory = std::function<TCustomChildForm*()>;
    TCustomChildForm* OpenChild(const QString& action, const QString& windowClass, const ChildFactory& make);
    // The open child window of a class, if any.
    TCustomChildForm* openChild(const QString& windowClass) const;
    QList<TCustomChildForm*> childWindows() const;
    TCustomChildForm* activeChild() const;
    // Asks every child window to close; true when all closed.
    bool closeChildWindows();

    // "&Change User/Company".
    void changeUserCompany();
    // Status bar panels 0, 2 and 3, the "Accounting" button, then RefreshNavigation.
    void refreshAfterSignOn();
    void refreshStatus();

    // An import added count records (the tray's balloon and icon cycling).
    void importAdded(int count);
    bool isTrayCycling() const;
    void overnightTick();
    QTimer& overnightTimer() { return m_overnight; }
    // Prints the window on the default printer (Print Screen key).
    void printScreen();
    void showAbout();
    // Shows the window where the clerk left it (maximised the first time).
    void showPlaced();
    // A later start asked for this window.
    void bringToFront();

    QMdiArea* mdiArea() const;
    TNavigationPane* navigationPane() const;
    QMenu* trayMenu() const { return m_trayMenu; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QAction* messageItem() const { return m_messageItem; }
    QWidget* messageBanner() const;
    QLabel* statusPanel(int index) const;
    QMenu* windowMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpActions();
    void setUpTray();
    void childNotice(TCustomChildForm* form, TCustomChildForm::Notice notice);
    void moveNavPanel(TCustomChildForm* form);
    void menuClicked(QAction* item);
    void pageClicked(TNavigationPage* page);
    void buttonClicked(QToolButton* button);
    void subWindowActivated(QMdiSubWindow* window);
    void updateWindowMenu();
    void updateWindowCommands();
    void openSetting(const QString& url);
    void cycleTrayIcon();

    std::unique_ptr<Ui::frmParent> ui;
    Services m_services;
    ActionRegistry m_registry;
    AvailabilityCheck m_availability;
    QHash<QString, QPointer<TCustomChildForm>> m_children;   // by window class
    QHash<QString, QString> m_childActions;                    // window class -> action
    QPointer<TCustomChildForm> m_activeChild;
    QPointer<QAction> m_messageItem;
    QLabel* m_panels[4] = {};
    QTimer m_overnight;
    bool m_overnightRunning = false;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QTimer m_trayCycle;
    int m_trayImage = 0;
    QIcon m_trayIcons[2];
    QAction* m_actMinimizeToTray = nullptr;
    QAction* m_actImportImmediate = nullptr;
    QAction* m_actLoadWithWindows = nullptr;
    bool m_signedOn = false;
};

} // namespace raz
