#pragma once

#include "gui/app/frm_parent.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;

namespace raz {

// The action hub: every menu item, navigation button and tray command names
// one of its actions, and the main window hands clicks over by name. Actions
// that open a working window do so once per window class and bring it forward
// on a later click; an action whose window is not part of this build, or a
// name the hub does not know, does nothing.
class TdmdHub : public QObject {
    Q_OBJECT
public:
    // Work done elsewhere that some actions start. Each may be empty.
    struct Services {
        std::function<void()> showMessages;   // actShowMessage
        std::function<void()> commSetup;      // actCommSetup
        std::function<void()> passUpdate;     // actCommPassUpdate
        std::function<void()> passPreference; // actPassPrefExecute
        std::function<void()> commLog;        // actShowCommunicationsLog
        std::function<void()> inventory;      // actShowInventory
        std::function<void()> sendToATC;      // actSendToATC
        std::function<bool()> backup, restore, rebuildAll; // true on success
        std::function<void()> recoveryList, recover;
    };

    // The names the menu layout can use.
    static const QStringList& actionNames();

    explicit TdmdHub(QObject* parent = nullptr);
    ~TdmdHub() override;

    Services& services() { return m_services; }

    // Registers the dispatcher with the main window (again after each sign-on).
    void attach(TfrmParent* window);
    // Executes an action by name.
    void execute(const QString& name);
    QAction* action(const QString& name) const;
    // Why an action cannot run in this build ("" when it can): its window is
    // not registered, or the service behind it is not set.
    QString whyUnavailable(const QString& name) const;
    bool isBusy() const { return m_busy; }

    // A window class that an action opens.
    void registerWindow(const QString& action, const QString& windowClass, TfrmParent::ChildFactory make);
    template <class Window>
    void registerWindow(const QString& action)
    {
        registerWindow(action, QString::fromLatin1(Window::staticMetaObject.className()),
                       [] { return new Window; });
    }

    // The log viewer of a log index (the error log follows the enhanced setting).
    void showLog(int index);

    // Open the registration / inquiry entry window and load transactions into
    // its work list: control=TRUE/FALSE pairs (TRUE: ticked, ready to send);
    // none: a new transaction. Nothing when the window is not part of this build.
    void OpenRegEntry(const std::optional<QStringList>& pairs);
    void OpenInqEntry(const std::optional<QStringList>& pairs);

    // The hub created last and still alive; nullptr when none.
    static TdmdHub* current();

private:
    QAction* add(const QString& name, std::function<void()> run);
    TCustomChildForm* openWindow(const QString& action);
    void openEntry(const QString& action, const std::optional<QStringList>& pairs);
    void closeOthersThen(const std::function<void()>& step);

    Services m_services;
    QPointer<TfrmParent> m_window;
    struct WindowEntry {
        QString windowClass;
        TfrmParent::ChildFactory make;
    };
    QHash<QString, WindowEntry> m_windows;
    // Actions run by a service: whether it is set.
    QHash<QString, std::function<bool()>> m_serviceSet;
    bool m_busy = false;
};

} // namespace raz
