/*
 * Hooks the desktop's upkeep actions into the hub, the main window and the sign-on as lambdas that
 * capture this, so the module has to outlive all three. Backup and restore share archiveHooks,
 * which close the child windows and drop the transaction datasets before the archive work. Actions
 * that change the company tables afterwards reset the transaction datasets and call companyChanged
 * on the maintenance datasets so they read the tables again. The recovery windows reach the host
 * through closures that open it, do the work and close it again.
 */
#include "gui/upkeep/upkeep_module.h"

#include "app/company.h"
#include "app/login_logic.h"
#include "app/prompt.h"
#include "app/support_code.h"
#include "app/zazavizavidivav.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/transactions/transaction_module.h"
#include "gui/upkeep/backup_progress_window.h"
#include "gui/upkeep/daily_maintenance_window.h"
#include "host/dm_host.h"
#include "host/transmission.h"
#include "host/transmission_settings.h"
#include "maintenance/dm_ddv.h"
#include "transactions/dm_process.h"
#include "transactions/engine_switch.h"
#include "upkeep/backup.h"
#include "upkeep/mox_data_updater.h"
#include "upkeep/overnight_hooks.h"
#include "upkeep/recovery.h"
#include "upkeep/repair_run.h"
#include "upkeep/restore.h"
#include "validation/cdv_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTimer>

namespace raz {

namespace {

// Save mode accepts any new name and appends ".zip" when none is typed; open mode accepts only an
// existing file. The result is the first selected path, or an empty string on cancel, which each
// caller treats as "do nothing".
QString chooseArchive(QWidget* parent, bool save, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent, caption, folder, QStringLiteral("Backup archive (*.zip *.ZIP)"));
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The hourglass while the user-interface thread works.
class BusyCursor {
public:
    // Each scope that holds one gets the cursor restored on an early return or an exception too;
    // copying is deleted so one push is never popped twice.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// The default terminate posts exit(1) through a zero-delay timer rather than exiting at once, so
// the caller and its error prompt unwind first.
TUpkeepModule::TUpkeepModule(TfrmParent& window, TTransactionModule& transactions, THostLink& link, TdmDDV& ddv)
    : m_window(window), m_transactions(transactions), m_link(link), m_ddv(ddv), m_chooseFile(&chooseArchive),
      m_terminate([] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); }); })
{
}

// Both the window's timer service and the sign-on's overnight step call runOvernight, which
// returns false at once when TOvernightRun::running() reports a run in progress.
void TUpkeepModule::attach(TdmdHub& hub, TLoginLogic& login)
{
    auto& hs = hub.services();
    hs.backup = [this] { return backup(); };
    hs.restore = [this] { return restore(); };
    hs.rebuildAll = [this] { return rebuildAll(); };
    hs.recoveryList = [this] { recoveryList(); };
    hs.recover = [this] { recover(); };
    m_window.services().overnightRun = [this] { runOvernight(); };
    login.steps().overnight = [this] { runOvernight(); };
    login.steps().dataFileUpdate = [this] { updateDataFiles(true); };
}

QString TUpkeepModule::backupFolder() const
{
    // CompanyPath is joined without a separator, so it must already end in one; the folder is
    // created on each call.
    const QString folder = company().CompanyPath() + QStringLiteral("Backup/");
    QDir().mkpath(folder);
    return folder;
}

TBackup::Hooks TUpkeepModule::archiveHooks()
{
    TBackup::Hooks hooks;
    hooks.closeOtherWindows = [this] { return m_window.closeChildWindows(); };
    hooks.closeDatasets = [this] { m_transactions.reset(); };
    return hooks;
}

bool TUpkeepModule::backup()
{
    // An empty path means the chooser was cancelled; false tells the caller nothing was done, so
    // the navigation is not refreshed.
    const QString path = m_chooseFile(&m_window, true, BackupCaption, backupFolder());
    if (path.isEmpty())
        return false;
    // RunBackup's outcome is not checked, so true means only that a file was chosen and the run
    // took place.
    TfrmBackupProgress progress(&m_window);
    TBackup run(&progress, archiveHooks());
    run.RunBackup(path);
    return true;
}

bool TUpkeepModule::restore()
{
    // The support password is asked before any file; a refusal ends the restore with nothing
    // closed.
    if (!askSupportPassword(app().UserName()))
        return false;
    const QString path = m_chooseFile(&m_window, false, RestoreCaption, backupFolder());
    if (path.isEmpty())
        return false;
    TfrmBackupProgress progress(&m_window);
    TRestore::Hooks hooks = archiveHooks();
    // The restored tables are read afresh by the maintenance datasets.
    hooks.reopenDatasets = [this] { m_ddv.companyChanged(); };
    TRestore run(&progress, hooks);
    run.RunRestore(path);
    return true;
}

bool TUpkeepModule::rebuildAll()
{
    // When a child window will not close, nothing is reset or rebuilt.
    if (!m_window.closeChildWindows())
        return false;
    TRepairRun::Result result;
    {
        // The inner scope drops the wait cursor before the result message. The datasets are reset
        // before the repair so none holds the tables, and they are reread after it.
        BusyCursor busy;
        m_transactions.reset();
        result = TRepairRun::repairCompany(company().Id());
        m_ddv.companyChanged();
    }
    if (result.ok)
        Prompt::current().information(QStringLiteral("Rebuild Successful"));
    else
        Prompt::current().warning(QStringLiteral("Rebuild Failed"));
    // True on failure too: the rebuild ran and the tables may have changed, so the navigation
    // refreshes either way.
    return true;
}

TfrmRecover::Transmit TUpkeepModule::recoverTransmit()
{
    // False only when the host cannot be opened; RecoverAll's outcome is not passed back, and the
    // host is closed after it.
    return [this](TRecoveryList& list) {
        if (!TRecovery::OpenHost(m_transactions.host()))
            return false;
        TdmProcess& process = m_transactions.process();
        TRecovery::Hooks hooks;
        hooks.engines = engineSwitch(process);
        TRecovery recovery(m_transactions.host(), TransmissionSettings::fromApplication(), process.tblRegT(),
                           &process.tblInquiry(), hooks);
        recovery.RecoverAll(list, true);
        m_transactions.host().Close();
        return true;
    };
}

TfrmRecoveryList::Request TUpkeepModule::recoveryRequest()
{
    return [this](const QString& kind, const QDate& from, const QDate& to, QStringList& found) {
        if (!TRecovery::OpenHost(m_transactions.host()))
            return false;
        // RecoveryList fills found inside the transaction module's run, between opening and
        // closing the host.
        m_transactions.run([&](TTransmission& t) { t.RecoveryList(kind, found, true, from, to); });
        m_transactions.host().Close();
        return true;
    };
}

void TUpkeepModule::recoveryList()
{
    TfrmRecoveryList window(recoveryRequest(), &m_window);
    // The recover window opens only when the list window was accepted with at least one control
    // number chosen.
    if (window.exec() == QDialog::Accepted && !window.chosen().isEmpty())
        recover(window.chosen());
}

void TUpkeepModule::recover(const QStringList& handedOver)
{
    TfrmRecover window(company().CompanyPath(), handedOver, recoverTransmit(), &m_window);
    window.exec();
}

bool TUpkeepModule::runOvernight()
{
    if (TOvernightRun::running())
        return false;
    TfrmDailyMaintenance view(&m_window);
    view.setModal(true);
    view.show();
    bool ok = false;
    {
        // The run lives in its own scope so it has been destroyed before the view's state is read.
        TOvernightRun run(&m_link, &view, standardOvernightHooks(&m_link));
        ok = run.Start();
    }
    if (!view.isFinished())
        return false; // another station runs it now: nothing changed here
    // The tables changed under the working datasets (archive and purge).
    m_transactions.reset();
    m_ddv.companyChanged();
    // With waiting on and the window still shown, exec blocks until the user closes it.
    if (m_waitForClose && view.isVisible())
        view.exec();
    if (!ok) {
        Prompt::current().error(TOvernightRun::Failure);
        // A null terminate is skipped, so the message alone is shown.
        if (m_terminate)
            m_terminate();
    }
    return ok;
}

bool TUpkeepModule::updateDataFiles(bool all)
{
    BusyCursor busy;
    // The raz:: qualifier calls the free function, not this member, which would otherwise call
    // itself.
    return raz::updateDataFiles(m_link, all);
}

} // namespace raz
