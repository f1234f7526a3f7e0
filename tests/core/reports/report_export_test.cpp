/*
 * Checks TReportExport against the report fixture. Each catalogued report is exported to CSV and
 * compared line by line with its expected text. A range with no rows must stop before a file name
 * is asked for. The save-name helpers are checked on their own. The lambda passed to run()
 * supplies the name a save dialog would return, and ScriptedPrompt collects the messages the
 * export shows so they can be compared as one string.
 */
#include "core/reports/report_fixture.h"

#include "reports/report_catalog.h"
#include "reports/report_export.h"
#include "reports/report_runner.h"

#include <QFile>

namespace raz::test {
namespace {

using ReportExportTest = ReportFixture;

// The file must end with CRLF. That last CRLF is chopped before splitting, so no empty line is
// added at the end. The expected text uses \n and is split on \n, so line endings are checked here
// and contents in the test.
QStringList readLines(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The heading shared by the three invoice reports. It ends in \n, so the "\n" that follows it in
// each case yields the blank line between the heading and the column titles.
const QString kHeading = QStringLiteral("RUN DATE & TIME: 03/05/2026 02:07 PM,\n"
                                        "PROCESS DATE:03/01/2026 to 03/05/2026\n"
                                        "COMPANY NAME: ACME MOTORS - ACME0001,\n"
                                        "DEALER ID: D1234,\n");

TEST_F(ReportExportTest, EachExportMatchesItsFileLineByLine)
{
    // selling fills sellingMoxCmf. It is empty for every report except zur-dealer, which filters
    // and heads its output by the selling dealer.
    struct Case {
        const char* report;
        QString selling;
        QString expected;
    };
    // The totals are worked from the fixture's rows. Title fees are 104.15 + 0.00 + 104.15 =
    // 208.30 (the title-only row is blank and not added). Registration is 21.35 + 30.00 + 21.35 =
    // 72.70. Debit is 125.50 + 30.00 + 125.50 = 281.00. The archived copy C0004 counts as its own
    // row. C0009 and C0010 appear nowhere, and the quote in O"NEIL is doubled inside its quoted
    // field.
    const QList<Case> cases = {
        {"title", {},
         ",,,BMV Invoice Report - Vehicle Title\n" + kHeading + "\n"
         "Trans Date,Tran Type,Zevuz Trans#,Boss Trans#,Customer,Plate Year,Plate Type,DLN/ID #/Plate #,Fee Amount,CSR\n"
         "\"03/02/2026\",\"NEW ISSUE\",\"Z100\",\"B200\",\"JOHN Q PUBLIC\",\"\",\"\",\"1HGCM82633A004352\",\"$104.15\",\"CLERK1\"\n"
         "\"03/02/2026\",\"TITLE ONLY\",\"\",\"\",\"LEASE CORP\",\"\",\"\",\"\",\"\",\"CLERK1\"\n"
         "\"03/03/2026\",\"TRANSFER\",\"\",\"\",\"ANN O\"\"NEIL\",\"\",\"\",\"VIN3\",\"$0.00\",\"CLERK2\"\n"
         "\"03/04/2026\",\"NEW ISSUE\",\"Z100\",\"B200\",\"JOHN Q PUBLIC\",\"\",\"\",\"1HGCM82633A004352\",\"$104.15\",\"CLERK1\"\n"
         "\n"
         ",,,,Total Transactions:,4,,Fee Totals:,208.30"},
        {"registration", {},
         ",,,BMV Invoice Report - Vehicle Registration\n" + kHeading + "\n"
         "Trans Date,Tran Type,Zevuz Trans#,Boss Trans#,Customer,Plate Year,Plate Type,DLN/ID #/Plate #,Fee Amount,CSR\n"
         "\"03/02/2026\",\"NEW ISSUE\",\"Z100R\",\"T300\",\"JOHN Q PUBLIC\",\"12\",\"PC\",\"ABC123\",\"$21.35\",\"CLERK1\"\n"
         "\"03/03/2026\",\"TRANSFER\",\"\",\"\",\"ANN O\"\"NEIL\",\"\",\"\",\"\",\"$30.00\",\"CLERK2\"\n"
         "\"03/04/2026\",\"NEW ISSUE\",\"Z100R\",\"T300\",\"JOHN Q PUBLIC\",\"12\",\"PC\",\"ABC123\",\"$21.35\",\"CLERK1\"\n"
         "\n"
         ",,,,Total Transactions:,3,,Fee Totals:,72.70"},
        {"inquiry", {},
         ",,,BMV Invoice Report - Inquiry\n" + kHeading + "\n"
         "Date,Control,Plate,Title,VIN,Amount,User\n"
         "\"03/02/2026\",\"Q1\",\"ABC123\",\"TITLE9\",\"VIN1\",\"$5.00\",\"CLERK1\"\n"
         "\"03/03/2026\",\"Q2\",\"\",\"\",\"\",\"$5.00\",\"CLERK2\"\n"
         ",,,,Total:,$10.00"},
        {"debit-summary", {},
         ",,,,,ZADADOZ IVUVIZOVOV UDEDUVE ZIROVIRAVARE VIZAZI\n"
         ",,,,,DEBIT SUMMARY REPORT\n"
         "COMPANY NAME: ACME MOTORS - ACME0001,\n"
         "DEALER ID: D1234,\n"
         "RUN DATE & TIME: 03/05/2026 02:07 PM,\n"
         "Control,Trans ID,Purc Dte,Proc Dte,Debit Dte,Owner Name,Cust No,Tran Type,Stock No,Old Plt,New Plt,Purchase Price,IN BMV Fee,Total Fees\n"
         "\"C0001\",\"T300\",\"03/01/2026\",\"03/02/2026\",\"03/03/2026\",\"JOHN Q PUBLIC\",\"CUST1\",\"NEW ISSUE\",\"STK1\",\"\",\"ABC123\",\"$24000.00\",\"$125.50\",\"$125.50\"\n"
         "\"C0002\",\"\",\"\",\"03/02/2026\",\"\",\"LEASE CORP\",\"\",\"TITLE ONLY\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
         "\"C0003\",\"\",\"\",\"03/03/2026\",\"\",\"ANN O\"\"NEIL\",\"\",\"TRANSFER\",\"\",\"\",\"\",\"\",\"$30.00\",\"$30.00\"\n"
         "\"C0004\",\"T300\",\"03/01/2026\",\"03/04/2026\",\"03/03/2026\",\"JOHN Q PUBLIC\",\"CUST1\",\"NEW ISSUE\",\"STK1\",\"\",\"ABC123\",\"$24000.00\",\"$125.50\",\"$125.50\"\n"
         "\n"
         ",,,,,,,03/04/2026,,,,DEBIT SUB-TOTAL:,,$281.00\n"
         ",,,,,,,,,,,GRAND TOTAL:,,$281.00"},
        {"transaction-count", {},
         ",,TRANSACTION COUNT REPORT\n"
         "COMPANY NAME: ACME MOTORS - ACME0001,\n"
         "DEALER ID: D1234,\n"
         "RUN DATE & TIME: 03/05/2026 02:07 PM,\n"
         "PROCESSING DATE:,03/01/2026 to 03/05/2026\n"
         "TRANS NAME,PROC DATE,CONTROL NO,OWNER NAME\n"
         "\"TITLE ONLY\",\"03/02/2026\",\"C0002\",\"CORP\"\n"
         "\"NEW ISSUE\",\"03/02/2026\",\"C0001\",\"PUBLIC\"\n"
         "\"NEW ISSUE\",\"03/04/2026\",\"C0004\",\"PUBLIC\"\n"
         "\"TRANSFER\",\"03/03/2026\",\"C0003\",\"O\"\"NEIL\"\n"
         "\n"
         "Tansactions Count\n"
         "NEW ISSUE:,2\nTRANSFER:,1\nSTANDARD RENEWAL:,0\nTITLE ONLY:,1\nDUPLICATE TITLE:,0\n"
         "DUPLICATE REG CERT:,0\nSALVAGE:,0\nADD CUSTOMER:,0\nAMEND CUSTOMER:,0\n"
         "USED VEHICLE:,0\nUSED VEHICLE - REPLACEMENT PLATE:,0\nTRANSFER - REPLACEMENT PLATE:,0\n"
         "RENEWAL - REPLACEMENT PLATE:,0\nTITLE ONLY - PARTS:,0\nTITLE ONLY - OTHER:,0\nADD BUSINESS CUSTOMER:,0"},
        {"zur-dealer", QStringLiteral("SELL01"),
         ",,,,ZUR Dealer Transaction Report\n"
         "RUN DATE & TIME:,03/05/2026 02:07 PM\n"
         "SELLING DEALER CMF#:,SELL01\n"
         "PROCESSING DATE:,03/01/2026 to 03/05/2026\n"
         "Trans Date,Ctrl No,Tran Type,Customer,VIN,Plate#,Title/Lien Fees,Reg Fees,Total Fees,CSR\n"
         "\"03/02/2026\",\"C0001\",\"NEW ISSUE\",\"JOHN Q PUBLIC\",\"1HGCM82633A004352\",\"ABC123\",$104.15,\"$21.35\",\"$125.50\",\"CLERK1\"\n"
         "\"03/02/2026\",\"C0002\",\"TITLE ONLY\",\"LEASE CORP\",\"\",\"\",$0.00,\"\",\"\",\"CLERK1\"\n"
         "\"03/04/2026\",\"C0004\",\"NEW ISSUE\",\"JOHN Q PUBLIC\",\"1HGCM82633A004352\",\"ABC123\",$104.15,\"$21.35\",\"$125.50\",\"CLERK1\"\n"
         "Total Transactions:,3\n"
         ",,,,Fee Totals:,$208.30,$42.70,$251.00"},
    };
    // One runner serves every case; each case builds fresh values and a fresh prompt.
    TReportRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        TReportValues values = range();
        values.sellingMoxCmf = c.selling;
        ScriptedPrompt prompt;
        QString written;
        // The supplied name has no extension, so run() appends .csv, and written reports that
        // final path.
        const QString asked = s_root->path() + QStringLiteral("/export-") + QString::fromLatin1(c.report);
        const auto result = TReportExport::run(runner, *TReportCatalog::find(QString::fromLatin1(c.report)), values,
                                               [&] { return asked; }, &written);
        ASSERT_EQ(result, TReportExport::Result::Written);
        EXPECT_EQ(written, asked + QStringLiteral(".csv"));
        EXPECT_EQ(prompt.texts().join(QLatin1Char('|')).toStdString(), "Report data exported successfully");
        const QStringList got = readLines(written);
        const QStringList want = c.expected.split(QLatin1Char('\n'));
        // The loop runs to the longer list so that a missing or extra line fails with its line
        // number. value(i) gives an empty string past either end.
        for (int i = 0; i < std::max(got.size(), want.size()); ++i)
            EXPECT_EQ(got.value(i).toStdString(), want.value(i).toStdString()) << "line " << i + 1;
    }
}

TEST_F(ReportExportTest, NoRowsSaysSoAndAsksNothing)
{
    TReportValues values = range();
    // A single day with no rows in any table, so the report has nothing to export.
    values.fromDate = values.toDate = QDate(2025, 1, 1);
    ScriptedPrompt prompt;
    bool asked = false;
    // find is given the display name here and the lower-case key elsewhere; both are expected to
    // resolve to the same report.
    const auto result = TReportExport::run(TReportRunner(), *TReportCatalog::find(QStringLiteral("Debit Summary")), values,
                                           [&] { asked = true; return QStringLiteral("x"); });
    EXPECT_EQ(result, TReportExport::Result::NoRows);
    // With no rows, run() returns before calling the name callback and only shows its message.
    EXPECT_FALSE(asked);
    EXPECT_EQ(prompt.texts().join(QLatin1Char('|')).toStdString(), "No Records Found.");
}

TEST_F(ReportExportTest, SaveNameKeepsCsvAndFilterNamesIt)
{
    // The suffix check ignores case, so .CSV is kept. Any other extension gets .csv appended
    // rather than replaced.
    EXPECT_EQ(TReportExport::withCsvSuffix(QStringLiteral("/tmp/a.CSV")).toStdString(), "/tmp/a.CSV");
    EXPECT_EQ(TReportExport::withCsvSuffix(QStringLiteral("/tmp/a.txt")).toStdString(), "/tmp/a.txt.csv");
    // The filter is a run of description|pattern pairs separated by pipes.
    EXPECT_EQ(TReportExport::fileFilter().toStdString(), "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*");
}

} // namespace
} // namespace raz::test
