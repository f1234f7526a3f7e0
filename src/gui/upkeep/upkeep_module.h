#pragma once

#include "gui/upkeep/frm_recover.h"
#include "gui/upkeep/frm_recovery_list.h"
#include "upkeep/backup.h"

#include <functional>

class QWidget;

namespace raz {

class TdmDDV;
class TdmdHub;
class TfrmParent;
class THostLink;
class TLoginLogic;
class TTransactionModule;

// The desktop's upkeep: the main window's Backup, Restore and Rebuild actions,
// the "Retrieve Recovery List" and "Recover Registration Record" windows, and
// the overnight run behind the "Daily Maintenance" window that the main
// window's timer and the sign-on start when it is due.
class TUpkeepModule {
public:
    // Asks for an archive: save (a new file) or open (an existing one); empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& caption, const QString& folder)>;

    TUpkeepModule(TfrmParent& window, TTransactionModule& transactions, THostLink& link, TdmDDV& ddv);

    // Fills the hub's upkeep services, the window's overnight service and the
    // sign-on's steps (the first sign-on's data-file update, the overnight run when due).
    void attach(TdmdHub& hub, TLoginLogic& login);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // What a failed overnight run does after its message (ends the program by default).
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }
    // Whether the "Daily Maintenance" window waits for "&Close" after the run (on by default).
    void setWaitForClose(bool on) { m_waitForClose = on; }

    // The actions; true when done (the main window then refreshes its navigation).
    bool backup();
    bool restore();
    bool rebuildAll();
    void recoveryList();
    void recover(const QStringList& handedOver = {});
    // The overnight run now; true when it ran and succeeded.
    bool runOvernight();
    // The data files from the maker's file server (all of them: the first sign-on).
    bool updateDataFiles(bool all);

    // What the windows call to reach the host (the windows' own tests use them too).
    TfrmRecover::Transmit recoverTransmit();
    TfrmRecoveryList::Request recoveryRequest();

    static inline const QString BackupCaption = QStringLiteral("Specify Backup File");
    static inline const QString RestoreCaption = QStringLiteral("Select Archive file");

private:
    QString backupFolder() const;
    // A backup's and a restore's: other windows closed, the transaction tables dropped.
    TBackup::Hooks archiveHooks();

    TfrmParent& m_window;
    TTransactionModule& m_transactions;
    THostLink& m_link;
    TdmDDV& m_ddv;
    FileChooser m_chooseFile;
    std::function<void()> m_terminate;
    bool m_waitForClose = true;
};

} // namespace raz
