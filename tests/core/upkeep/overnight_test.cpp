/*
 * Drives a whole overnight run through TOvernightRun, with a recording view in place of the
 * screen, then checks the log, tables, files and dates it leaves behind. RecordingView keeps the
 * company names the run announces, so task marks, which arrive as indexes, can be turned into
 * readable "company:task:result" strings. Each test fixes the clock first, because backup names,
 * purge ages and the next run date are all worked out from it. The first test supplies its own
 * bundle hook, and the second uses the hooks from standardOvernightHooks.
 */
#include "upkeep_fixture.h"

#include "app/clock.h"
#include "app/log_file.h"
#include "accounting/acct_post_status.h"
#include "accounting/acct_tables.h"
#include "app/company.h"
#include "upkeep/overnight_hooks.h"
#include "upkeep/overnight_run.h"

namespace raz::test {
namespace {

// Collects what the run reports instead of drawing it, and the tests read the fields after Start
// returns.
class RecordingView : public OvernightView {
public:
    // Filled by setCompanies, and setTask looks names up here by index, so it must arrive before
    // any task mark.
    QStringList companies;
    QStringList marks; // "company:task:done|failed"
    QStringList statuses;
    bool ended = false;
    bool endedOk = false;
    void setCompanies(const QStringList& names) override { companies = names; }
    void setCompany(const QString&) override {}
    void setTask(int task, int company, Mark mark) override
    {
        // Only final states are recorded and intermediate marks are dropped, so the number of
        // marks equals the number of finished task and company pairs.
        if (mark == Mark::Done || mark == Mark::Failed)
            marks << QStringLiteral("%1:%2:%3").arg(companies.value(company), TOvernightRun::Tasks.value(task),
                                                    mark == Mark::Done ? QStringLiteral("done") : QStringLiteral("failed"));
    }
    void setStatus(const QString& text) override { statuses << text; }
    void finished(bool ok, bool) override
    {
        // ended shows that finished was called at all, and endedOk holds the outcome it reported.
        ended = true;
        endedOk = ok;
    }
};

// The overnight run over two companies of a station without host recovery lists.
class OvernightTest : public UpkeepTest {};

TEST_F(OvernightTest, TwoCompaniesRunEveryPhaseWithTheirLogLinesInOrder)
{
    ScopedClock clock(QDateTime(QDate(2026, 12, 13), QTime(2, 0)));
    const int second = addCompany(QStringLiteral("Second Motors"), QStringLiteral("DEMO02"));
    // Five rows, R00001 to R00005, go to the first company and three, S00001 to S00003, to the
    // second, all with status 'T'.
    addRegistrations(companyId, 5);
    addRegistrations(second, 3, QStringLiteral("S"));
    auto& db = TDatabase::instance();
    // Two completed registrations of the first company: one archived now, one old
    // enough to be purged right after.
    db.exec(QStringLiteral("UPDATE %1.\"Regt\" SET TransactionStatus = 'R' WHERE Control NOT IN ('R00001', 'R00002')").arg(schemaOf(companyId)));
    // R00003 to R00005 were just set to 'R', which leaves R00001 and R00002 as the completed ones.
    // R00002 gets a DMVDate almost a year before the clock and R00001 the day before, so only
    // R00002 is past the 30-day age named in the purge log line.
    db.exec(QStringLiteral("UPDATE %1.\"Regt\" SET DMVDate = '2026-01-02' WHERE Control = 'R00002'").arg(schemaOf(companyId)));
    db.exec(QStringLiteral("UPDATE %1.\"Regt\" SET DMVDate = '2026-12-12' WHERE Control = 'R00001'").arg(schemaOf(companyId)));
    // Backup files whose names start with a date are purged by that date, while readme.txt has no
    // date prefix and must survive.
    writeFile(companyFolder(companyId) + QStringLiteral("Backup/20090101pre.zip"), "old");
    writeFile(companyFolder(companyId) + QStringLiteral("Backup/readme.txt"), "stays");
    // Local copies of scanned pages (their bundles keep them).
    writeFile(app().DataRoot() + QStringLiteral("ImageData/R00001/IMG_12122026101010100.PNG"), "page");
    // The run treats 2026-12-12 as the day being processed, so the second company's backups are
    // named 20261212pre.zip and 20261212post.zip from this date, not from the clock.
    app().setLastDateProcessed(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));

    RecordingView view;
    int bundles = 0;
    TOvernightRun::Hooks hooks;
    // Counts its calls and always reports success; one call per company gives the 2 checked below.
    hooks.bundleReports = [&](int) { return ++bundles > 0; };
    TOvernightRun run(nullptr, &view, hooks);
    // On failure the lines of Log(3) are printed to show why the run stopped.
    ASSERT_TRUE(run.Start()) << app().Log(3).lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(view.ended && view.endedOk);
    EXPECT_EQ(bundles, 2);
    // 14 finished marks over the two companies, and none of them a failure.
    EXPECT_EQ(view.marks.size(), 14) << view.marks.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(view.marks.filter(QStringLiteral(":failed")).isEmpty()) << view.marks.join(QLatin1Char('\n')).toStdString();

    // Reads back the overnight log file the run has just written in the logs folder.
    TLogFile log(QStringLiteral("Overnight Log"), QStringLiteral("OvrNight.Log"));
    log.setLogFileRoot(app().LogsPath());
    QStringList lines;
    // The file lists newest first, so prepending reverses the order; each line keeps only the text
    // after the "  I " marker and its first word.
    for (const QString& l : log.lines())
        lines.prepend(l.mid(l.indexOf(QStringLiteral("  I ")) + 4).section(QLatin1Char(' '), 1, -1)); // oldest first, text only
    // Native separators, because the purge messages print the folder that way.
    const QString folder = QDir::toNativeSeparators(companyFolder(companyId));
    const QStringList expectedFirst = {
        QStringLiteral("Start daily processing"),
        QStringLiteral("Doing initial database backup for Demo Motors"),
        QStringLiteral("Initial backup complete"),
        QStringLiteral("Doing table maintenance for Demo Motors"),
        QStringLiteral("Table maintenance complete."),
        QStringLiteral("Doing initial database backup for Second Motors"),
        QStringLiteral("Initial backup complete"),
        QStringLiteral("Doing table maintenance for Second Motors"),
        QStringLiteral("Table maintenance complete."),
        QStringLiteral("Obtaining list of transactions from MOX host"),
        QStringLiteral("Obtaining list of transactions from MOX host"),
        QStringLiteral("Running Bundle Reports for Demo Motors"),
        QStringLiteral("Doing Company Maintenance for Demo Motors"),
        QStringLiteral("UpdateRegT"),
        QStringLiteral("UpdateInqTables"),
        QStringLiteral("PurgeRegTPurge"),
        QStringLiteral("Purging registration transactions greater than 30 days old from: %1").arg(folder),
        QStringLiteral("1 Registration record(s) purged"),
        QStringLiteral("PurgeInquiry"),
        QStringLiteral("Purging inquiry records greater than 30 days old) from %1").arg(folder),
        QStringLiteral("0 Inquiry record(s) purged"),
        QStringLiteral("PurgeInventory"),
        QStringLiteral("PurgeAcct"),
        QStringLiteral("Finished Company Maintenance"),
    };
    // Only the leading entries are compared in order; later lines, such as the second company's
    // maintenance and the final backups, are checked by presence and by the last line.
    ASSERT_GE(lines.size(), expectedFirst.size());
    EXPECT_EQ(lines.mid(0, expectedFirst.size()), expectedFirst) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Doing final database backup for Second Motors")));
    EXPECT_EQ(lines.last(), QStringLiteral("Final backup complete"));

    // Completed records archived (the old one purged), the others stay; files purged by their date.
    EXPECT_EQ(count(companyId), 3);
    // Of the five rows, the three still at 'R' stay in Regt. R00001 is archived into RegtPg, and
    // R00002 is purged, so RegtPg holds 1.
    EXPECT_EQ(count(companyId, QStringLiteral("RegtPg")), 1);
    EXPECT_FALSE(QFileInfo::exists(companyFolder(companyId) + QStringLiteral("Backup/20090101pre.zip")));
    EXPECT_TRUE(QFileInfo::exists(companyFolder(companyId) + QStringLiteral("Backup/readme.txt")));
    // The local page copies of R00001 are removed once that registration is archived.
    EXPECT_FALSE(QFileInfo::exists(app().DataRoot() + QStringLiteral("ImageData/R00001")));
    EXPECT_TRUE(QFileInfo::exists(companyFolder(second) + QStringLiteral("Backup/20261212pre.zip")));
    EXPECT_TRUE(QFileInfo::exists(companyFolder(second) + QStringLiteral("Backup/20261212post.zip")));
    // From a clock of 2026-12-13, the next run falls on 2026-12-14 and the day just processed
    // becomes 2026-12-13.
    EXPECT_EQ(app().NextDailyProcessingTime().date(), QDate(2026, 12, 14));
    EXPECT_EQ(app().LastDateProcessed().date(), QDate(2026, 12, 13));
    EXPECT_FALSE(app().ATCDEALSDELATONP().isEmpty());
}

// The hooks every caller installs: the day's six bundle reports in the
// company's Printer folder, posting-status rows older than AcctPurgeDays
// purged (a recent one kept), and no posting where no interface is chosen.
TEST_F(OvernightTest, StandardHooksMakeTheBundleAndPurgeOldPostingRows)
{
    ScopedClock clock(QDateTime(QDate(2026, 12, 13), QTime(2, 0)));
    app().setLastDateProcessed(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    // With 30 days, the 10/01/2026 row is 73 days older than the clock's 12/13/2026 and goes,
    // while the 12/10/2026 row is 3 days old and stays.
    app().setAcctPurgeDays(30);
    // Creates the accounting tables for the company's trimmed, upper-cased CMF, so the
    // posting-status rows below have somewhere to go.
    acct::TAcctTables(company().CMFById(companyId).trimmed().toUpper(), QStringLiteral("IN"), acct::Interface::Adp).OpenTables();
    // Dates are written month/day/year, the same form in which the kept row is compared below.
    for (const char* day : {"10/01/2026", "12/10/2026"}) {
        acct::TAcctPostStatus::Row row;
        row.voucherDate = QString::fromLatin1(day);
        row.transactionDate = QString::fromLatin1(day);
        row.status = QStringLiteral("Posted to G/L");
        acct::TAcctPostStatus::replace(row);
    }

    const TOvernightRun::Hooks hooks = standardOvernightHooks(nullptr);
    // Without a host link, the standard hooks leave the posting hook empty.
    EXPECT_FALSE(hooks.accountingPosting) << "no host link, nothing to post through";
    RecordingView view;
    TOvernightRun run(nullptr, &view, hooks);
    ASSERT_TRUE(run.Start()) << app().Log(3).lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(view.marks.filter(QStringLiteral(":failed")).isEmpty()) << view.marks.join(QLatin1Char('\n')).toStdString();

    // Reloads the company from its stored settings before asking the hook whether accounting is
    // enabled.
    company().Load(companyId);
    EXPECT_FALSE(hooks.accountingEnabled(companyId)) << "the company chose no accounting interface";
    // Bundle files carry the clock's date, 20261213, unlike backups, which carry the last
    // processed day.
    const QStringList bundle = QDir(companyFolder(companyId) + QStringLiteral("Printer")).entryList({QStringLiteral("20261213*.ndr")});
    EXPECT_EQ(bundle.size(), 6) << bundle.join(QLatin1Char(' ')).toStdString();
    QStringList days;
    // Only the recent row should remain after the run.
    for (const acct::TAcctPostStatus::Row& r : acct::TAcctPostStatus::all())
        days << r.voucherDate;
    EXPECT_EQ(days, QStringList{QStringLiteral("12/10/2026")});
}

} // namespace
} // namespace raz::test
