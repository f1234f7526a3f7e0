/*
 * Turns named actions into calls: each name becomes a QAction child that is found by its object
 * name. execute() and the attached window's dispatcher trigger those actions. Some actions open
 * registered child windows, some call optional Services functions, and some show log views.
 * whyUnavailable reports, by the same name, why an action can't run. The window needs attach()
 * before dispatching works, and it is re-attached after each sign-on.
 */
#include "gui/app/dmd_hub.h"

#include "app/app_events.h"
#include "app/zazavizavidivav.h"
#include "gui/app/availability.h"
#include "gui/app/log_view_dialog.h"
#include "gui/forms/custom_entry_form.h"

#include <QAction>

namespace raz {

namespace {
// A QPointer, so current() returns null once the hub is destroyed instead of a dangling pointer.
QPointer<TdmdHub> s_current;
} // namespace

TdmdHub* TdmdHub::current()
{
    return s_current.data();
}

const QStringList& TdmdHub::actionNames()
{
    // Lists 30 action names in menu order; the constructor registers each of them.
    static const QStringList names = {
        QStringLiteral("actShowRegList"),           QStringLiteral("actShowInqList"),
        QStringLiteral("actShowRegEntry"),          QStringLiteral("actShowInqEntry"),
        QStringLiteral("actShowDefaultMaintenance"), QStringLiteral("actShowInventory"),
        QStringLiteral("actShowMessage"),           QStringLiteral("actCommSetup"),
        QStringLiteral("actCommPassUpdate"),        QStringLiteral("actPassPrefExecute"),
        QStringLiteral("actShowCompanyMaintenance"), QStringLiteral("actShowLienMaintenance"),
        QStringLiteral("actShowOwnerMaintenance"),  QStringLiteral("actShowInsuranceMaintenance"),
        QStringLiteral("actShowBackup"),            QStringLiteral("actShowRestore"),
        QStringLiteral("actRebuildAll"),            QStringLiteral("actShowTransactionList"),
        QStringLiteral("actShowRecover"),           QStringLiteral("actShowBackupLog"),
        QStringLiteral("actShowRestoreLog"),        QStringLiteral("actShowDailyLog"),
        QStringLiteral("actShowErrorLog"),          QStringLiteral("actShowCommunicationsLog"),
        QStringLiteral("actShowUpdateLog"),         QStringLiteral("actShowReports"),
        QStringLiteral("actShowPIM"),               QStringLiteral("actShowAccountingList"),
        QStringLiteral("actSendToATC"),             QStringLiteral("actShowDealerMaintenance"),
    };
    return names;
}

TdmdHub::TdmdHub(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmdHub"));
    s_current = this;
    // Wraps a Services member so a service that is not set makes its action do nothing.
    auto call = [this](std::function<void()> Services::*member) {
        return [this, member] {
            if (m_services.*member)
                (m_services.*member)();
        };
    };
    // Refreshes navigation only when the service ran, returned true and a window is attached.
    auto thenRefresh = [this](std::function<bool()> Services::*member) {
        return [this, member] {
            if ((m_services.*member) && (m_services.*member)() && m_window)
                m_window->RefreshNavigation();
        };
    };
    for (const char* name : {"actShowRegList", "actShowInqList", "actShowRegEntry", "actShowInqEntry",
                             "actShowDefaultMaintenance", "actShowCompanyMaintenance", "actShowLienMaintenance",
                             "actShowOwnerMaintenance", "actShowInsuranceMaintenance", "actShowReports", "actShowPIM",
                             "actShowAccountingList", "actShowDealerMaintenance"}) {
        const QString n = QString::fromLatin1(name);
        add(n, [this, n] { openWindow(n); });
    }
    // Makes availability follow whether the service is currently set, not whether it was set when
    // the hub was built.
    const auto needs = [this](const char* name, auto member) {
        m_serviceSet.insert(QString::fromLatin1(name), [this, member] { return bool(m_services.*member); });
    };
    needs("actShowInventory", &Services::inventory);
    needs("actShowMessage", &Services::showMessages);
    needs("actCommSetup", &Services::commSetup);
    needs("actCommPassUpdate", &Services::passUpdate);
    needs("actPassPrefExecute", &Services::passPreference);
    needs("actShowCommunicationsLog", &Services::commLog);
    needs("actSendToATC", &Services::sendToATC);
    needs("actShowBackup", &Services::backup);
    needs("actShowRestore", &Services::restore);
    needs("actRebuildAll", &Services::rebuildAll);
    needs("actShowTransactionList", &Services::recoveryList);
    needs("actShowRecover", &Services::recover);
    add(QStringLiteral("actShowInventory"), call(&Services::inventory));
    add(QStringLiteral("actShowMessage"), call(&Services::showMessages));
    add(QStringLiteral("actCommSetup"), call(&Services::commSetup));
    add(QStringLiteral("actCommPassUpdate"), call(&Services::passUpdate));
    add(QStringLiteral("actPassPrefExecute"), call(&Services::passPreference));
    add(QStringLiteral("actShowCommunicationsLog"), call(&Services::commLog));
    add(QStringLiteral("actSendToATC"), call(&Services::sendToATC));
    add(QStringLiteral("actShowBackup"), thenRefresh(&Services::backup));
    add(QStringLiteral("actShowRestore"), thenRefresh(&Services::restore));
    add(QStringLiteral("actRebuildAll"), thenRefresh(&Services::rebuildAll));
    // Recovery steps run only after every child window agrees to close.
    add(QStringLiteral("actShowTransactionList"), [this] { closeOthersThen(m_services.recoveryList); });
    add(QStringLiteral("actShowRecover"), [this] { closeOthersThen(m_services.recover); });
    add(QStringLiteral("actShowBackupLog"), [this] { showLog(0); });
    add(QStringLiteral("actShowRestoreLog"), [this] { showLog(1); });
    add(QStringLiteral("actShowDailyLog"), [this] { showLog(2); });
    // The error log uses view 4 when EnhancedExceptionHandling is on, and view 3 otherwise.
    add(QStringLiteral("actShowErrorLog"), [this] { showLog(app().project().EnhancedExceptionHandling ? 4 : 3); });
    add(QStringLiteral("actShowUpdateLog"), [] {});

    // Re-attaching after sign-on re-installs the dispatcher and availability check on the current
    // window.
    connect(&TAppEvents::instance(), &TAppEvents::signOnCompleted, this, [this] {
        if (m_window)
            attach(m_window);
    });
}

TdmdHub::~TdmdHub()
{
    // Detaches the dispatcher so the window can't call into a destroyed hub.
    if (m_window)
        m_window->actionRegistry().clearDispatcher();
}

QAction* TdmdHub::add(const QString& name, std::function<void()> run)
{
    // Parented to the hub with its name as object name, which is how action() finds it later.
    auto* a = new QAction(name, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

void TdmdHub::attach(TfrmParent* window)
{
    m_window = window;
    window->actionRegistry().setDispatcher([this](const QString& name) { execute(name); });
    window->setAvailabilityCheck([this](const QString& name) { return whyUnavailable(name); });
}

void TdmdHub::execute(const QString& name)
{
    // Unknown or empty names are ignored.
    if (QAction* a = action(name))
        a->trigger();
}

QAction* TdmdHub::action(const QString& name) const
{
    return name.isEmpty() ? nullptr : findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TdmdHub::registerWindow(const QString& action, const QString& windowClass, TfrmParent::ChildFactory make)
{
    // A second registration for the same action replaces the first; the window then rechecks which
    // menu entries are available.
    m_windows.insert(action, {windowClass, std::move(make)});
    if (m_window)
        m_window->refreshAvailability();
}

QString TdmdHub::whyUnavailable(const QString& name) const
{
    // Checks run in order: unknown action, the update log, any action named actShow…Log,
    // service-backed actions, then registered windows. For example, "actShowDailyLog" stops at the
    // log rule and is available.
    if (!action(name))
        return notInThisVersion();
    if (name == QLatin1String("actShowUpdateLog"))
        return QStringLiteral("There is no update log: updates are installed with the program.");
    if (name.startsWith(QLatin1String("actShow")) && name.endsWith(QLatin1String("Log")))
        return {};
    if (const auto it = m_serviceSet.constFind(name); it != m_serviceSet.constEnd())
        return (*it)() ? QString() : notInThisVersion();
    // The rest open a window.
    return m_windows.contains(name) ? QString() : QStringLiteral("This window is not part of this version of the program yet.");
}

TCustomChildForm* TdmdHub::openWindow(const QString& action)
{
    const auto it = m_windows.constFind(action);
    if (it == m_windows.constEnd() || !m_window)
        return nullptr;
    // m_busy stays true while OpenChild runs. The Done guard clears it on every exit, including an
    // exception.
    m_busy = true;
    struct Done {
        bool& busy;
        ~Done() { busy = false; }
    } done{m_busy};
    return m_window->OpenChild(action, it->windowClass, it->make);
}

void TdmdHub::openEntry(const QString& action, const std::optional<QStringList>& pairs)
{
    // Loads a work list only when the opened window is an entry form; a null or different window
    // is skipped.
    if (auto* entry = qobject_cast<TCustomEntryForm*>(openWindow(action)))
        entry->LoadWorkList(pairs);
}

void TdmdHub::OpenRegEntry(const std::optional<QStringList>& pairs)
{
    openEntry(QStringLiteral("actShowRegEntry"), pairs);
}

void TdmdHub::OpenInqEntry(const std::optional<QStringList>& pairs)
{
    openEntry(QStringLiteral("actShowInqEntry"), pairs);
}

void TdmdHub::closeOthersThen(const std::function<void()>& step)
{
    // Stops without running the step when there is no window or a child window refuses to close.
    if (!m_window || !m_window->closeChildWindows())
        return;
    if (step)
        step();
    m_window->RefreshNavigation();
}

void TdmdHub::showLog(int index)
{
    // The index selects which log is shown: backup 0, restore 1, daily 2, error 3 or 4.
    TLogViewDialog viewer(index, m_window);
    viewer.Execute();
}

} // namespace raz
