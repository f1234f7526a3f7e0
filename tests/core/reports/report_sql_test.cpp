/*
 * Checks how report statements are built and how report and bundle dates are read.
 * TReportSql::fill turns a statement's placeholders into bound parameters and expands a source
 * list into one copy of the statement per table, and TReportSql::withColumns then narrows those
 * copies. convertToDateTime parses text by a named format. TBundleReports turns bundle file names
 * into shown dates with marks and back. Expected SQL is compared as exact text, so a change in
 * spacing or quoting fails here.
 */
#include "app/raz_error.h"
#include "reports/bundle_reports.h"
#include "reports/report_sql.h"
#include "reports/report_values.h"

#include <gtest/gtest.h>

namespace raz::test {
namespace {

TEST(ReportSqlFill, PlaceholdersBecomeBoundValuesAndSourcesRepeat)
{
    // One value set serves every case and only docStatus changes per case, so each expected params
    // list holds just the fields that its placeholders name; the quoted sellingMoxCmf text has to
    // come out in params and stay out of the SQL.
    TReportValues v;
    v.fromDate = QDate(2026, 3, 1);
    v.toDate = QDate(2026, 3, 5);
    v.sellingMoxCmf = QStringLiteral("X' OR '1'='1");
    v.control = QStringLiteral("C1");
    v.reference = QStringLiteral("R9");
    v.companyId = 7;
    v.beginDates = {QDate(2026, 3, 1), QDate(2026, 3, 2)};
    struct Case {
        const char* text;
        const char* sources;
        const char* docStatus;
        const char* sql;
        QVariantList params;
    };
    // A source name maps to its table under :COMPANY: whatever its case, so "Regt.Db" and
    // "regt.db" both give "Regt.db". With these values (STATUS) binds "T" and dates bind in ISO
    // form. A NO DOCS status turns "= (DocStatus)" into IS NULL with no parameter. (BeginDate)
    // gives one ? per entry of beginDates, two here. An unknown (x) is left as written.
    const QList<Case> cases = {
        {"SELECT * FROM (ReportSource) R WHERE R.TransactionStatus = (STATUS) AND R.DMVDate BETWEEN (fromdate) AND (todate)",
         "Regt.Db", "", "SELECT * FROM \":COMPANY:Regt.db\" R WHERE R.TransactionStatus = ? AND R.DMVDate BETWEEN ? AND ?",
         {"T", "2026-03-01", "2026-03-05"}},
        // Quoted placeholders (as older statement files write them) are the placeholder too.
        {"SELECT * FROM (ReportSource) R WHERE R.DMVDate >= '(fromdate)' AND R.MotorHomeBody = \"(sellingmoxcmf)\"", "regt.db",
         "", "SELECT * FROM \":COMPANY:Regt.db\" R WHERE R.DMVDate >= ? AND R.MotorHomeBody = ?",
         {"2026-03-01", "X' OR '1'='1"}},
        {"SELECT * FROM (ReportSource) R WHERE R.MOX4 = (DocStatus)", "Regt.Db", "NO DOCS",
         "SELECT * FROM \":COMPANY:Regt.db\" R WHERE R.MOX4 IS NULL", {}},
        {"SELECT * FROM (ReportSource) R WHERE R.MOX4 = (DocStatus)", "Regt.Db", "SAVED",
         "SELECT * FROM \":COMPANY:Regt.db\" R WHERE R.MOX4 = ?", {"SAVED"}},
        {"SELECT * FROM (ReportSource) R WHERE R.DMVDate IN (BeginDate)", "RegtPg.Db", "",
         "SELECT * FROM \":COMPANY:RegtPg.db\" R WHERE R.DMVDate IN (?, ?)", {"2026-03-01", "2026-03-02"}},
        {"SELECT C.* FROM \":DATA:Company.db\" C (Conditional)", "", "",
         "SELECT C.* FROM \":DATA:Company.db\" C WHERE C.Id = ?", {7}},
        {"SELECT R.* FROM (ReportSource) R WHERE R.Control = (control) AND R.Reference = (Reference) AND '(x)' = '(x)'",
         "Inquiry.Db", "",
         "SELECT R.* FROM \":COMPANY:Inquiry.db\" R WHERE R.Control = ? AND R.Reference = ? AND '(x)' = '(x)'",
         {"C1", "R9"}},
        // Several sources: one copy per table, UNION ALL, the sort after the union on result columns.
        {"SELECT R.* FROM (ReportSource) R WHERE R.DMVDate >= (fromdate) ORDER BY R.DMVDate, R.Control", "Regt.Db+RegtPg.Db",
         "",
         "SELECT * FROM (\nSELECT R.* FROM \":COMPANY:Regt.db\" R WHERE R.DMVDate >= ?\nUNION ALL\n"
         "SELECT R.* FROM \":COMPANY:RegtPg.db\" R WHERE R.DMVDate >= ?\n) ORDER BY DMVDate, Control",
         {"2026-03-01", "2026-03-01"}},
        {"SELECT R.* FROM (ReportSource) R WHERE R.Reference = (Reference)", "inqArc.db+Inquiry.Db", "",
         "SELECT R.* FROM \":COMPANY:inqArc.db\" R WHERE R.Reference = ?\nUNION ALL\n"
         "SELECT R.* FROM \":COMPANY:Inquiry.db\" R WHERE R.Reference = ?",
         {"R9", "R9"}},
    };
    // Params are compared through toString, so a bound date matches its ISO text and company id 7
    // matches "7". The ASSERT on size stops the loop before it indexes past a short list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        v.docStatus = QString::fromLatin1(c.docStatus);
        // With two sources each copy binds its own parameters, so the fromdate value appears
        // twice. With an ORDER BY, the union is wrapped and sorted on bare column names (R.DMVDate
        // becomes DMVDate). Without one there is no wrapper, and the copies follow the order of
        // the source list.
        const TReportStatement s = TReportSql::fill(QString::fromLatin1(c.text), v, QString::fromLatin1(c.sources));
        EXPECT_EQ(s.sql.toStdString(), c.sql);
        ASSERT_EQ(s.params.size(), c.params.size());
        for (int i = 0; i < s.params.size(); ++i)
            EXPECT_EQ(s.params[i].toString().toStdString(), c.params[i].toString().toStdString()) << i;
    }
}

// An export reads only its columns: every copy of the union narrows, the
// computed columns and the other tables' "*" stay.
TEST(ReportSqlFill, ColumnsNarrowEveryCopyOfTheTransactionOnly)
{
    const TReportStatement s = TReportSql::fill(
        QStringLiteral("SELECT R.*, R.A + 1 AS B, C.* FROM (ReportSource) R, C WHERE R.Pr = 1 ORDER BY R.Control"), {},
        QStringLiteral("Regt.Db+RegtPg.Db"));
    // Each R.* becomes the listed columns, quoted and qualified by R; the expected count of 2
    // shows that both union copies changed.
    const QString narrowed = TReportSql::withColumns(s.sql, {QStringLiteral("Control"), QStringLiteral("Own1LastName")});
    EXPECT_EQ(narrowed.count(QStringLiteral("SELECT R.\"Control\", R.\"Own1LastName\", R.A + 1 AS B, C.* FROM")), 2) << narrowed.toStdString();
    EXPECT_FALSE(narrowed.contains(QStringLiteral("R.*")));
    EXPECT_EQ(TReportSql::withColumns(s.sql, {}), s.sql);
}

TEST(ReportSqlFill, OnlyKnownTablesAreSources)
{
    // Each of these throws RazError: an unknown table, a list with one table that is not a source,
    // a name followed by more statement text, and a quoted name.
    for (const char* bad : {"Users.db", "Regt.Db+Company.db", "Regt.Db; DROP TABLE Regt", "\"Regt.db\""})
        EXPECT_THROW(TReportSql::fill(QStringLiteral("SELECT * FROM (ReportSource)"), {}, QString::fromLatin1(bad)), RazError)
            << bad;
}

TEST(ReportDates, FourFormatsAndTheRest)
{
    struct Case {
        const char* text;
        const char* format;
        QDateTime want;
    };
    // Two-digit years 26 and 99 read as 2026 and 1999, and a lowercase format name works too. TIME
    // puts the time on 1899-12-30 and accepts both hh:mm:ss and hhmm. A seven-digit text or month
    // 13 gives a null QDateTime rather than a throw.
    const QList<Case> cases = {
        {"20260305", "YYYYMMDD", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
        {"03052026", "MMDDYYYY", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
        {"030526", "MMDDYY", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
        {"030599", "mmddyy", QDateTime(QDate(1999, 3, 5), QTime(0, 0))},
        {"14:07:30", "TIME", QDateTime(QDate(1899, 12, 30), QTime(14, 7, 30))},
        {"1407", "TIME", QDateTime(QDate(1899, 12, 30), QTime(14, 7))},
        {"2026035", "YYYYMMDD", QDateTime()},
        {"13052026", "MMDDYYYY", QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertToDateTime(QString::fromLatin1(c.text), QString::fromLatin1(c.format)), c.want) << c.text;
    // An unknown format throws RazError with exactly this text, and ADD_FAILURE fires if the call
    // returns instead.
    try {
        convertToDateTime(QStringLiteral("2026-03-05"), QStringLiteral("ISO"));
        ADD_FAILURE();
    } catch (const RazError& e) {
        EXPECT_EQ(e.text().toStdString(), "Unhandled date type, please add to dmhost convertToDateTime");
    }
}

TEST(BundleDates, DatesNewestFirstWithTheirMarks)
{
    struct Case {
        QStringList files;
        QStringList shown;
    };
    // Shown dates come newest first as MM/DD/YYYY plus marks. One complete report adds C, an EFT
    // file adds D, and both add CD. Count and summary files add nothing, and a name without a
    // leading date, like notes.txt, is skipped.
    const QList<Case> cases = {
        {{}, {}},
        {{"20260305Complete.ndr"}, {"03/05/2026 C"}},
        {{"20260305EFT.ndr"}, {"03/05/2026 D"}},
        {{"20260305Complete.ndr", "20260305EFT.ndr"}, {"03/05/2026 CD"}},
        {{"20260305TransactionCount.ndr", "20260305DebitSummary.ndr"}, {"03/05/2026"}},
        // Every complete report counts 1: a whole day's bundle adds up to 4 and shows no mark.
        {{"20260304Complete.ndr", "20260304RegComplete.ndr", "20260304TitleComplete.ndr", "20260304InquiryComplete.ndr",
          "20260304TransactionCount.ndr", "20260304DebitSummary.ndr", "20260305RegComplete.ndr", "notes.txt",
          "20251231EFT.ndr"},
         {"03/05/2026 C", "03/04/2026", "12/31/2025 D"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBundleReports::bundleDates(c.files), c.shown) << c.files.join(QLatin1Char(' ')).toStdString();
    // dayOfShown drops the marks and gives back the yyyyMMdd day.
    EXPECT_EQ(TBundleReports::dayOfShown(QStringLiteral("03/05/2026 CD")).toStdString(), "20260305");
    // The widest shown text, "03/05/2026 CD", is 10 date characters, a space and two marks: 13 in
    // all.
    for (const QString& shown : TBundleReports::bundleDates(QStringList{"20260305Complete.ndr", "20260305EFT.ndr"}))
        EXPECT_LE(shown.size(), 13);
}

} // namespace
} // namespace raz::test
