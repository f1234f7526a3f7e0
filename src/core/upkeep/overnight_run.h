#pragma once

#include "app/log_file.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace raz {

class THostLink;

// The "Daily Maintenance" window as the overnight run sees it: one mark per
// task and company, the task in progress, the texts of the run.
class OvernightView {
public:
    enum class Mark { None, Running, Done, Failed };
    virtual ~OvernightView() = default;
    virtual void setCompanies(const QStringList& names) = 0;
    virtual void setCompany(const QString& name) = 0;
    virtual void setTask(int task, int company, Mark mark) = 0;
    virtual void setStatus(const QString& text) = 0;
    // The run is over; the window enables "&Close" (or closes itself when closeNow).
    virtual void finished(bool ok, bool closeNow) = 0;
};

// The daily maintenance of every company of the station: backups, table
// repair, recovery of transactions from the host, bundle reports, archive and
// purge, the file purge, the accounting posting, and at the end the data-file
// updates. Its lines go to "OvrNight.Log".
class TOvernightRun {
public:
    static inline const QStringList Tasks = {
        QStringLiteral("Initial Backup"),   QStringLiteral("Database Integrity Check"), QStringLiteral("Host Communications"),
        QStringLiteral("Bundle Reports"),   QStringLiteral("Data Maintenance"),         QStringLiteral("Database Table Purge"),
        QStringLiteral("Final Backup")};
    enum Task { InitialBackup, IntegrityCheck, HostCommunications, BundleReports, DataMaintenance, TablePurge, FinalBackup };

    struct Hooks {
        // The day's bundle of reports of a company (reports); true when made.
        std::function<bool(int companyId)> bundleReports;
        // The accounting posting of a company for a day, unattended; empty when
        // the accounting interface is not there. True when posted.
        std::function<bool(int companyId, const QDate& day)> accountingPosting;
        // Whether a company's accounting interface is configured and enabled.
        std::function<bool(int companyId)> accountingEnabled;
        // The accounting purge of a company (data maintenance's "PurgeAcct").
        std::function<void(int companyId)> accountingPurge;
    };

    // link: the signed-on host link (recovery lists and data-file updates);
    // nullptr runs without the host.
    TOvernightRun(THostLink* link, OvernightView* view, Hooks hooks = {});
    ~TOvernightRun();

    // The whole run (guarded: a second call while one runs, here or at another
    // station on the same data root, does nothing and returns false). True on
    // success; then the next run is scheduled for tomorrow. A host that cannot
    // be reached is no failure: the run is tried again an hour later.
    bool Start();
    // Whether the run is going on in this process.
    static bool running();

    const QString& logPath() const;
    static inline const QString Failure = QStringLiteral("Failure in overnight processing");

private:
    struct Company;
    void log(const QString& text);
    void cleanUp();
    void atcCleanUp();
    bool phases();
    void backup(Company& c, bool initial);
    void repair(Company& c);
    void hostCommunications(Company& c);
    void dataMaintenance(Company& c);
    void filePurge(Company& c);
    void fail(Company& c, int task, const QString& why);
    void mark(Company& c, int task, OvernightView::Mark m);

    THostLink* m_link;
    OvernightView* m_view;
    Hooks m_hooks;
    TLogFile m_log;
    QList<Company>* m_companies = nullptr;
    QDate m_lastRun;
    bool m_hostOutage = false;
};

} // namespace raz
