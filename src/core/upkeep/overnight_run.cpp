/*
 * Runs the daily processing over every company in passes: initial backup and table repair, then
 * host recovery, then bundle reports, archive and purge, file purge, final backup and accounting
 * posting, and last the table data updates. Start guards the run with a process-wide flag and a
 * lock file in the data root, clears leftovers first, and reschedules the next run only when no
 * company failed. Each pass loads the company it works on, and a company marked failed is skipped
 * by every later pass. The view, when present, gets a mark for each task and company.
 */
#include "upkeep/overnight_run.h"

#include "imaging/image_folder.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_transaction.h"
#include "data/table.h"
#include "host/dm_host.h"
#include "host/host_link.h"
#include "host/transmission.h"
#include "upkeep/backup.h"
#include "upkeep/mox_data_updater.h"
#include "upkeep/recovery.h"
#include "host/recovery_list.h"
#include "upkeep/repair_run.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>

namespace raz {

namespace {

// Set by Start for the run's length and read by running(); it stops a second run in this process,
// while the lock file stops other stations.
bool g_running = false;

QString q(const QString& name)
{
    return TDatabase::quoteIdent(name);
}

} // namespace

// Progress of one company during phases: index is its row in the view, failed drops it from later
// passes, and repairFailed only skips archive and purge.
struct TOvernightRun::Company {
    int id = 0;
    int index = 0;
    QString name;
    QString cmf;
    QString folder;
    bool failed = false;
    bool repairFailed = false;
};

TOvernightRun::TOvernightRun(THostLink* link, OvernightView* view, Hooks hooks)
    : m_link(link), m_view(view), m_hooks(std::move(hooks)), m_log(QStringLiteral("Overnight Log"), QStringLiteral("OvrNight.Log"))
{
    m_log.setLogFileRoot(app().LogsPath());
    m_log.setAppVersion(app().VersionText());
}

TOvernightRun::~TOvernightRun() = default;

bool TOvernightRun::running()
{
    return g_running;
}

// Hands back a function-static string refreshed on each call, so a held reference shows the path
// of the most recent call.
const QString& TOvernightRun::logPath() const
{
    static QString path;
    path = m_log.FilePath();
    return path;
}

// A log write that throws is ignored so logging can never stop the run.
void TOvernightRun::log(const QString& text)
{
    try {
        m_log.Write(text, TLogFile::MarkerI, true);
    } catch (const RazError&) {
    }
}

void TOvernightRun::mark(Company& c, int task, OvernightView::Mark m)
{
    if (m_view)
        m_view->setTask(task, c.index, m);
}

// An empty reason writes only the overnight log line, with no application error entry.
void TOvernightRun::fail(Company& c, int task, const QString& why)
{
    if (!why.isEmpty())
        app().LogError(why, QStringLiteral("Overnight processing"));
    c.failed = true;
    mark(c, task, OvernightView::Mark::Failed);
    log(QStringLiteral("Daily processing failed for %1").arg(c.name));
}

// Returns false without doing anything when a run is already active here or another station holds
// the lock.
bool TOvernightRun::Start()
{
    if (g_running)
        return false;
    ZAZAVizavidivav& a = app();
    // Stations sharing the data root run it one at a time.
    QLockFile lock(a.DataRoot() + QStringLiteral("Overnight.lock"));
    // Six hours is 21,600,000 ms; a lock left that long by a station that stopped can be taken
    // over.
    lock.setStaleLockTime(6 * 3600 * 1000);
    if (!lock.tryLock(0))
        return false;
    g_running = true;
    // Saved because every pass loads other companies; the user's company is loaded again at the
    // end.
    const int previous = company().Id();
    bool ok = false;
    try {
        cleanUp();
        atcCleanUp();
        log(QStringLiteral("Start daily processing"));
        ok = phases();
    } catch (const RazError& e) {
        a.LogError(e.text(), QStringLiteral("Overnight processing"));
        ok = false;
    }
    if (ok) {
        const QDateTime next = a.NextDailyProcessingTime();
        const QDateTime now = Clock::now();
        // A host outage retries an hour from now; otherwise the run keeps its time of day, so a
        // run scheduled for 02:30 finishing at 03:10 sets 02:30 of the next day.
        if (m_hostOutage)
            a.setNextDailyProcessingTime(now.addSecs(3600));
        else
            a.setNextDailyProcessingTime(QDateTime(now.date().addDays(1), next.time()));
        a.setLastDateProcessed(QDateTime(now.date(), QTime(0, 0)));
    }
    if (previous > 0 && company().Id() != previous)
        company().Load(previous);
    bool pending = false;
    // Pending updates are asked about only after a successful run with a link, and reported only
    // when ok.
    if (ok && m_link)
        m_link->HlinkUpdatePending(pending);
    if (m_view)
        m_view->finished(ok, ok && pending);
    g_running = false;
    return ok;
}

// Runs before the companies are processed, each time the run starts.
void TOvernightRun::cleanUp()
{
    // Only this program's own leftovers: staging folders of interrupted
    // backups and restores and half-downloaded files.
    QDir temp(app().TempPath());
    for (const QString& d : temp.entryList({QStringLiteral("backup-*"), QStringLiteral("restore-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(temp.filePath(d)).removeRecursively();
    for (const QString& f : temp.entryList({QStringLiteral("*.download")}, QDir::Files))
        temp.remove(f);
    // Only files directly inside the NMVTIS folder are removed; subfolders stay.
    QDir nmvtis(app().DataRoot() + QStringLiteral("NMVTIS"));
    if (nmvtis.exists())
        for (const QString& f : nmvtis.entryList(QDir::Files))
            nmvtis.remove(f);
    // Scanned pages live in the document service's bundles; the local copies
    // are fetched again when a record's documents are opened.
    ImageFolder::purge(app().DataRoot());
}

// Done only while the ATCDEALSDELATONP mark is empty; it deletes each company's Regt rows with
// Lease2NameType Y whose status is not T.
void TOvernightRun::atcCleanUp()
{
    ZAZAVizavidivav& a = app();
    if (!a.ATCDEALSDELATONP().isEmpty())
        return;
    TDatabase& db = TDatabase::instance();
    bool ok = true;
    for (const auto& [name, id] : company().List()) {
        const QString folder = TdmDataDictionary::companyFolder(id);
        // A company without a database file in its folder has nothing to clean and does not block
        // the mark.
        if (!QFileInfo::exists(folder + QString::fromLatin1(TDatabase::FileName)))
            continue;
        try {
            const QString schema = db.schemaForFolder(folder);
            if (db.tableExists(schema, QStringLiteral("Regt")))
                db.exec(QStringLiteral("DELETE FROM %1.\"Regt\" WHERE (Lease2NameType = ?) AND (TransactionStatus <> ?)").arg(schema),
                        {QStringLiteral("Y"), QStringLiteral("T")});
            if (schema.startsWith(QLatin1Char('f')))
                db.release(schema);
        } catch (const RazError& e) {
            a.LogError(e.text(), QStringLiteral("ATC deal clean-up"));
            ok = false;
        }
    }
    // The config file is removed even when a company failed, while the mark waits for a fully
    // clean pass.
    QFile::remove(a.DataRoot() + QStringLiteral("ATCTSConfig.INI"));
    // Done once: the mark is set only when every company was cleaned.
    if (ok)
        a.setATCDEALSDELATONP(Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

bool TOvernightRun::phases()
{
    ZAZAVizavidivav& a = app();
    QList<Company> companies;
    QStringList names;
    for (const auto& [name, id] : company().List()) {
        Company c;
        c.id = id;
        // The index follows the order of names given to the view, so marks land on the right row.
        c.index = int(companies.size());
        c.name = name;
        c.cmf = company().CMFById(id);
        c.folder = TdmDataDictionary::companyFolder(id);
        companies << c;
        names << name;
    }
    // Points at a local list, valid only while phases runs; it is cleared before returning.
    m_companies = &companies;
    if (m_view)
        m_view->setCompanies(names);
    const QDateTime last = a.LastDateProcessed();
    // The last processed date, or yesterday when none was recorded; it names the backups and
    // bounds the host recovery range and the posting.
    m_lastRun = last.isValid() ? last.date() : Clock::today().addDays(-1);

    // First pass: repair runs only after a good initial backup, and a failed repair does not fail
    // the company.
    for (Company& c : companies) {
        if (m_view)
            m_view->setCompany(c.name);
        company().Load(c.id);
        backup(c, true);
        if (!c.failed)
            repair(c);
    }
    // Second pass: host recovery for companies still running.
    for (Company& c : companies) {
        if (c.failed)
            continue;
        if (m_view)
            m_view->setCompany(c.name);
        company().Load(c.id);
        hostCommunications(c);
    }
    for (Company& c : companies) {
        if (c.failed)
            continue;
        if (m_view)
            m_view->setCompany(c.name);
        company().Load(c.id);
        mark(c, BundleReports, OvernightView::Mark::Running);
        log(QStringLiteral("Running Bundle Reports for ") + c.name);
        // A missing hook counts as success.
        if (m_hooks.bundleReports && !m_hooks.bundleReports(c.id)) {
            fail(c, BundleReports, QStringLiteral("The bundle reports of %1 could not be made").arg(c.name));
            continue;
        }
        mark(c, BundleReports, OvernightView::Mark::Done);
        // The final backup still runs for such a company.
        if (c.repairFailed) {
            // A company whose tables could not be repaired is not archived or purged.
            log(QStringLiteral("Table repair failed for %1; archive and purge skipped").arg(c.name));
            mark(c, DataMaintenance, OvernightView::Mark::Failed);
            mark(c, TablePurge, OvernightView::Mark::Failed);
        } else {
            dataMaintenance(c);
            if (c.failed)
                continue;
            filePurge(c);
        }
        backup(c, false);
        if (c.failed)
            continue;
        // Posting needs the hook and, if given, a true enabled check; a failed posting is only
        // logged and leaves the company counted as done.
        if (m_hooks.accountingPosting && (!m_hooks.accountingEnabled || m_hooks.accountingEnabled(c.id))) {
            log(QStringLiteral("Running Accounting Interface for ") + c.name);
            if (!m_hooks.accountingPosting(c.id, m_lastRun))
                log(QStringLiteral("Daily processing failed for %1").arg(c.name));
        }
    }
    bool ok = true;
    // The run fails if any company failed; a company that cannot be loaded keeps its previous done
    // flag.
    for (Company& c : companies) {
        ok = ok && !c.failed;
        try {
            company().Load(c.id);
            company().setOvernightDone(!c.failed);
        } catch (const RazError&) {
        }
    }
    m_companies = nullptr;

    if (m_view)
        m_view->setStatus(QStringLiteral("Checking/Processing Table Data Updates"));
    // Runs once after all companies, with the type of the company loaded last; its result does not
    // change ok.
    if (m_link && m_link->isSignedOn()) {
        TMoxDataUpdater updater(*m_link, m_log);
        updater.setCompanyType(company().TypeNumber());
        updater.Execute();
    }
    if (m_view)
        m_view->setStatus(QStringLiteral("Daily Processing Complete"));
    return ok;
}

void TOvernightRun::backup(Company& c, bool initial)
{
    const int task = initial ? InitialBackup : FinalBackup;
    mark(c, task, OvernightView::Mark::Running);
    log((initial ? QStringLiteral("Doing initial database backup for %1") : QStringLiteral("Doing final database backup for %1")).arg(c.name));
    TBackup b;
    b.setCompanyFolders({c.folder});
    // For example, the initial backup is written to the folder's Backup/ as the last run's
    // yyyyMMdd followed by pre.zip; the final one ends in post.zip, and filePurge later deletes
    // them by that leading date.
    const QString path = c.folder + QStringLiteral("Backup/") + m_lastRun.toString(QStringLiteral("yyyyMMdd"))
        + (initial ? QStringLiteral("pre.zip") : QStringLiteral("post.zip"));
    if (!b.RunBackup(path)) {
        fail(c, task, QStringLiteral("The backup %1 could not be written").arg(path));
        return;
    }
    log(initial ? QStringLiteral("Initial backup complete") : QStringLiteral("Final backup complete"));
    mark(c, task, OvernightView::Mark::Done);
}

void TOvernightRun::repair(Company& c)
{
    mark(c, IntegrityCheck, OvernightView::Mark::Running);
    log(QStringLiteral("Doing table maintenance for %1").arg(c.name));
    // Every error found is logged; the company only loses its archive and purge.
    const TRepairRun::Result r = TRepairRun::repairCompany(c.id, true);
    for (const QString& e : r.errors)
        log(e);
    log(QStringLiteral("Table maintenance complete."));
    c.repairFailed = !r.ok;
    mark(c, IntegrityCheck, r.ok ? OvernightView::Mark::Done : OvernightView::Mark::Failed);
}

void TOvernightRun::hostCommunications(Company& c)
{
    mark(c, HostCommunications, OvernightView::Mark::Running);
    const int station = app().StationType();
    // The company's CMF is enabled whenever a link exists, even for stations that skip recovery.
    if (m_link)
        m_link->HlinkEnableMessage(c.cmf);
    log(QStringLiteral("Obtaining list of transactions from MOX host"));
    // Only station types 2 and 3 recover transactions; others are marked done at once.
    if ((station != 2 && station != 3) || !m_link) {
        mark(c, HostCommunications, OvernightView::Mark::Done);
        return;
    }
    const TransmissionSettings settings = TransmissionSettings::fromApplication();
    TdmHost host(*m_link, settings.cmf, app().ProductIdent());
    // A nonzero result sets m_hostOutage, which makes Start retry an hour later instead of failing
    // the company.
    if (host.Open(settings.cmf, TdmHost::RecoveryListMode, app().UserName()) != 0) {
        // The host cannot be reached: tried again later, the company does not fail.
        m_hostOutage = true;
        log(QStringLiteral("The host could not be reached for %1; the run is tried again later.").arg(c.name));
        mark(c, HostCommunications, OvernightView::Mark::Failed);
        return;
    }
    try {
        TTable regt(QStringLiteral("dbCompany"), QStringLiteral("Regt"));
        regt.open();
        TTable inquiries(QStringLiteral("dbCompany"), QStringLiteral("Inquiry"));
        inquiries.open();
        UnattendedTransmissionDialogs dialogs;
        NoTransmissionPrinter printer;
        TTransmission transmission(host, settings, dialogs, printer);
        QStringList controls;
        // Station 2 asks with G and station 3 with P, for controls from the last run's date to
        // today.
        if (!transmission.RecoveryList(station == 2 ? QStringLiteral("G") : QStringLiteral("P"), controls, false, m_lastRun,
                                       Clock::today())) {
            host.Close();
            fail(c, HostCommunications, QString());
            return;
        }
        // Station 3 discards controls whose Regt row already has status T, so finished
        // transactions are not recovered again.
        if (station == 3) {
            QStringList keep;
            TDatabase& db = TDatabase::instance();
            for (const QString& control : controls) {
                if (db.scalar(QStringLiteral("SELECT count(*) FROM company.\"Regt\" WHERE Control = ? AND TransactionStatus = 'T'"),
                              {control})
                        .toInt()
                    > 0)
                    log(QStringLiteral("Discarding existing control number: ") + control);
                else
                    keep << control;
            }
            controls = keep;
        }
        if (controls.isEmpty()) {
            log(QStringLiteral("No control numbers remaining in RecoverList.  Skipping RCVRs."));
        } else {
            // The saved list keeps controls from earlier runs; any entry not Successful after
            // recovery, old or new, fails the company.
            TRecoveryList list(c.folder);
            list.load();
            for (const QString& control : controls)
                list.add(control);
            TRecovery recovery(host, settings, regt, &inquiries);
            recovery.RecoverAll(list, false);
            list.save();
            for (const QString& control : list.controls())
                if (list.status(control) != TRecoveryList::Successful) {
                    host.Close();
                    fail(c, HostCommunications, QString());
                    return;
                }
        }
    } catch (const RazError& e) {
        // The host is closed on every exit from the try block.
        host.Close();
        fail(c, HostCommunications, e.text());
        return;
    }
    host.Close();
    mark(c, HostCommunications, OvernightView::Mark::Done);
}

void TOvernightRun::dataMaintenance(Company& c)
{
    ZAZAVizavidivav& a = app();
    mark(c, DataMaintenance, OvernightView::Mark::Running);
    log(QStringLiteral("Doing Company Maintenance for ") + c.name);
    TDatabase& db = TDatabase::instance();
    const QString s = db.schemaForFolder(c.folder);
    const int station = a.StationType();
    try {
        // Archive and purge of a company are one transaction.
        TSqlTransaction tx;
        log(QStringLiteral("UpdateRegT"));
        if (db.tableExists(s, QStringLiteral("Regt")) && db.tableExists(s, QStringLiteral("RegtPg"))) {
            // Stations 1 and 4 do not archive; status is compared as text, so T, U and X are
            // deleted while A or R stay.
            if (station == 1 || station == 4) {
                db.exec(QStringLiteral("DELETE FROM %1.\"Regt\" WHERE TransactionStatus > ?").arg(s), {QStringLiteral("R")});
            } else {
                // Only columns present in both tables, matched without case, are copied, so extra
                // columns on either side are ignored.
                QSet<QString> archived;
                for (const auto& col : db.columns(s, QStringLiteral("RegtPg")))
                    archived.insert(col.name.toLower());
                QStringList cols;
                for (const auto& col : db.columns(s, QStringLiteral("Regt")))
                    if (archived.contains(col.name.toLower()))
                        cols << q(col.name);
                const QString list = cols.join(QStringLiteral(", "));
                // Rows are read fully and the query finished before any table is changed under it.
                QSqlQuery moving = db.exec(QStringLiteral("SELECT rowid, Id, Control FROM %1.\"Regt\" WHERE TransactionStatus IN ('T', 'X', 'U')").arg(s));
                QList<QVariantList> rows;
                while (moving.next())
                    rows << QVariantList{moving.value(0), moving.value(1), moving.value(2)};
                moving.finish();
                for (const QVariantList& r : rows) {
                    // An older archive of the same control is replaced, and an archived row
                    // holding the same Id moves to max plus one: with max Id 40 and a moving Id 7
                    // already in RegtPg, that row becomes 41.
                    db.exec(QStringLiteral("DELETE FROM %1.\"RegtPg\" WHERE Control = ?").arg(s), {r[2]});
                    db.exec(QStringLiteral("UPDATE %1.\"RegtPg\" SET Id = (SELECT coalesce(max(Id), 0) + 1 FROM %1.\"RegtPg\") WHERE Id = ?").arg(s),
                            {r[1]});
                    db.exec(QStringLiteral("INSERT INTO %1.\"RegtPg\"(%2) SELECT %2 FROM %1.\"Regt\" WHERE rowid = ?").arg(s, list), {r[0]});
                    db.exec(QStringLiteral("DELETE FROM %1.\"Regt\" WHERE rowid = ?").arg(s), {r[0]});
                }
            }
        }
        log(QStringLiteral("UpdateInqTables"));
        if (db.tableExists(s, QStringLiteral("Inquiry")) && db.tableExists(s, QStringLiteral("inqArc"))) {
            QSet<QString> archived;
            for (const auto& col : db.columns(s, QStringLiteral("inqArc")))
                archived.insert(col.name.toLower());
            QStringList cols;
            for (const auto& col : db.columns(s, QStringLiteral("Inquiry")))
                if (archived.contains(col.name.toLower()))
                    cols << q(col.name);
            const QString list = cols.join(QStringLiteral(", "));
            // Only inquiries with TransStat T are archived, and then removed.
            db.exec(QStringLiteral("INSERT INTO %1.\"inqArc\"(%2) SELECT %2 FROM %1.\"Inquiry\" WHERE TransStat = 'T'").arg(s, list));
            db.exec(QStringLiteral("DELETE FROM %1.\"Inquiry\" WHERE TransStat = 'T'").arg(s));
        }
        log(QStringLiteral("PurgeRegTPurge"));
        // Only stations 0, 2 and 3 purge the registration archive; the cutoff is today minus
        // RegPurgeDays as ISO text, compared with DMVDate as text.
        if ((station == 0 || station == 2 || station == 3) && db.tableExists(s, QStringLiteral("RegtPg"))) {
            const int days = a.RegPurgeDays();
            log(QStringLiteral("Purging registration transactions greater than %1 days old from: %2").arg(days).arg(QDir::toNativeSeparators(c.folder)));
            const QString before = Clock::today().addDays(-days).toString(Qt::ISODate);
            const int n = db.exec(QStringLiteral("DELETE FROM %1.\"RegtPg\" WHERE DMVDate < ?").arg(s), {before}).numRowsAffected();
            if (n > 0)
                log(QStringLiteral("%1 Registration record(s) purged").arg(n));
        }
        log(QStringLiteral("PurgeInquiry"));
        // Runs for every station type.
        if (db.tableExists(s, QStringLiteral("inqArc"))) {
            const int days = a.InquiryPurgeDays();
            log(QStringLiteral("Purging inquiry records greater than %1 days old) from %2").arg(days).arg(QDir::toNativeSeparators(c.folder)));
            const QString before = Clock::today().addDays(-days).toString(Qt::ISODate);
            const int n = db.exec(QStringLiteral("DELETE FROM %1.\"inqArc\" WHERE (DMVDate < ?)").arg(s), {before}).numRowsAffected();
            log(QStringLiteral("%1 Inquiry record(s) purged").arg(n));
        }
        log(QStringLiteral("PurgeInventory"));
        log(QStringLiteral("PurgeAcct"));
        // Runs inside the transaction, so a RazError from it also skips the commit.
        if (m_hooks.accountingPurge)
            m_hooks.accountingPurge(c.id);
        tx.commit();
    } catch (const RazError& e) {
        log(QStringLiteral("Database error: ") + e.text());
        fail(c, DataMaintenance, e.text());
        return;
    }
    log(QStringLiteral("Finished Company Maintenance"));
    mark(c, DataMaintenance, OvernightView::Mark::Done);
}

void TOvernightRun::filePurge(Company& c)
{
    mark(c, TablePurge, OvernightView::Mark::Running);
    const int days = app().FilePurgeDays();
    const QDate limit = Clock::today().addDays(-days);
    // A file is removed only when its name starts with a digit and its first eight characters read
    // as yyyyMMdd before the limit; with 30 days, a file 30 days old stays and one 31 days old
    // goes.
    for (const char* sub : {"Backup", "Printer"}) {
        QDir dir(c.folder + QLatin1String(sub));
        // The line is logged even when the folder does not exist.
        log(QStringLiteral("Purging files more than %1 old from %2").arg(days).arg(QDir::toNativeSeparators(dir.absolutePath())));
        if (!dir.exists())
            continue;
        for (const QString& f : dir.entryList(QDir::Files)) {
            if (f.isEmpty() || !f.at(0).isDigit())
                continue;
            const QDate d = QDate::fromString(f.left(8), QStringLiteral("yyyyMMdd"));
            if (d.isValid() && d < limit)
                dir.remove(f);
        }
    }
    mark(c, TablePurge, OvernightView::Mark::Done);
}

} // namespace raz
