/*
 * Renders reports to PDF and reads them back with pdfText and pdfPages. It covers the fixture's
 * debit summary and a long layout built in the test to exercise paging, groups and wrapping. It
 * also checks that layout parse errors name the faulty line and the file, that every shipped
 * layout parses under its own name, and that ReportOutputs::run accepts only certain destinations.
 */
#include "core/reports/report_fixture.h"

#include "reports/report_catalog.h"
#include "reports/report_output.h"
#include "reports/report_runner.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace raz::test {
namespace {

using ReportPdfTest = ReportFixture;

TEST_F(ReportPdfTest, DebitSummaryPdfHasItsRowsAndTotals)
{
    const QString path = s_root->path() + QStringLiteral("/debit.pdf");
    // The job pairs a catalogued layout with the fixture's range; renderJobToPdf writes the file
    // and returns its page count.
    const TReportJob job = TReportRunner().job(*TReportCatalog::find(QStringLiteral("debit-summary")), range());
    EXPECT_EQ(renderJobToPdf(job, path), 1);
    EXPECT_EQ(pdfPages(path), 1);
    const QString text = pdfText(path);
    // Unlike the CSV's $24000.00, the PDF groups thousands with commas.
    for (const char* expected : {"ACME MOTORS", "Debit Summary Report", "C0001", "C0004", "O\"NEIL", "LEASE CORP",
                                 "24,000.00", "Grand total: $281.00", "Page 1", "03/05/2026 02:07 PM"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("C0009"))); // outside the range
    EXPECT_FALSE(text.contains(QLatin1String("C0010"))); // not completed
}

// A long report over given rows: numbered pages, the page header on each,
// a wrapped long name kept whole, group footers and the grand total.
TEST(ReportPagination, PagesNumberedHeadersRepeatedNothingLost)
{
    TempRoot root;
    // Text lines are pipe-separated and end with the text to print. Braces insert a row field,
    // optionally with a format after a colon, or an aggregate such as {count} or {sum:Amount},
    // which the group footer and summary reset per group and per report.
    const TReportLayout layout = TReportLayout::parse(QStringLiteral(R"(
[Report]
Name=rptTest
Caption=Pagination
GroupBy=Kind
Orientation=Portrait
[Title]
Height=10
Text=0|0|0|8|C B s12|Pagination test
[PageHeader]
Height=6
Text=0|0|40|5|B|HEADING
Text=150|0|45.9|5|R B|Amount
[Detail]
Height=5
Text=0|0|140|5||{Name}
Text=150|0|45.9|5|R|{Amount:money}
[GroupFooter]
Height=6
Text=0|0|100|5|B|Kind {Kind} count {count} sum {sum:Amount}
[Summary]
Height=6
Text=0|0|0|5|B|Grand {count} {sum:Amount:money$}
[PageFooter]
Height=6
Text=0|0|0|5|R|Page {page}
)"),
                                                      QStringLiteral("test.rpt"));
    QList<QVariantMap> rows;
    // 400 rows of 1.25, the first 200 of kind A. Each group sums to 200 × 1.25 = 250.00 and the
    // grand total to 500.00.
    for (int i = 0; i < 400; ++i) {
        QString name = QStringLiteral("ROW%1").arg(i, 4, 10, QLatin1Char('0'));
        // Row 123 gets forty repeated words so its name must wrap. TAILEND shows that the wrapped
        // text was not cut off.
        if (i == 123)
            name += QStringLiteral(" ") + QString(QStringLiteral("LONGWORD ")).repeated(40) + QStringLiteral("TAILEND");
        rows << QVariantMap{{"Name", name}, {"Amount", 1.25}, {"Kind", i < 200 ? "A" : "B"}};
    }
    TReportJob job;
    job.layout = layout;
    // rows is a factory that captures its own copy of the list and returns a fresh ListRowSource
    // on each call.
    job.rows = [rows] { return std::make_unique<ListRowSource>(rows); };
    const QString path = root.path() + QStringLiteral("/long.pdf");
    const int pages = renderJobToPdf(job, path);
    EXPECT_GT(pages, 5);
    EXPECT_EQ(pdfPages(path), pages);
    const QString text = pdfText(path);
    // HEADING appears exactly once per page, which proves the page header repeats on every page.
    EXPECT_EQ(text.count(QStringLiteral("HEADING")), pages);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1\n").arg(p)) || text.contains(QStringLiteral("Page %1 ").arg(p))) << p;
    for (int i = 0; i < 400; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("ROW%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
    EXPECT_TRUE(text.contains(QLatin1String("TAILEND")));
    EXPECT_TRUE(text.contains(QLatin1String("Kind A count 200 sum 250.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Kind B count 200 sum 250.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Grand 400 $500.00")));
}

TEST(ReportLayoutFile, FaultsNameTheLine)
{
    // Each case pairs faulty layout text with a fragment that the error must quote; the error must
    // also name the file.
    const QList<QPair<const char*, const char*>> cases = {
        {"[Report]\nName=x\nColour=red\n", "Colour=red"},
        {"[Report]\nName=x\n[Detail]\nText=1|2|3\n", "Text=1|2|3"},
        {"[Report]\nName=x\n[Detail]\nText=a|2|3|4||t\n", "\"a\""},
        {"[Report]\nName=x\n[Detail]\nText=1|2|3|4|Q|t\n", "unknown style"},
        {"[Report]\nName=x\n[Footer]\n", "unknown section [Footer]"},
        {"[Detail]\nHeight=3\n", "has no Name"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            TReportLayout::parse(QString::fromLatin1(text), QStringLiteral("bad.rpt"));
            // Reached only if parse accepted the faulty text without throwing.
            ADD_FAILURE() << text;
        } catch (const RazError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(fragment)) && e.text().contains(QLatin1String("bad.rpt")))
                << e.text().toStdString();
        }
    }
}

TEST(ReportLayoutFile, EveryShippedLayoutParses)
{
    const QDir dir(QStringLiteral(RAZ_SOURCE_DIR "/data/reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")});
    EXPECT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        const TReportLayout l = TReportLayout::fromFile(dir.filePath(f));
        // A layout's Name must equal its file's base name.
        EXPECT_EQ(l.name + QStringLiteral(".rpt"), f);
    }
}

TEST(ReportOutputs, OnlyPreviewPrinterAndFileAreDestinations)
{
    TReportJob job;
    job.layout.name = QStringLiteral("x");
    // 0, 4 and 99 are all refused, and the message is compared exactly as run() words it.
    for (int destination : {0, 4, 99}) {
        try {
            ReportOutputs::run(job, destination);
            ADD_FAILURE() << destination;
        } catch (const RazError& e) {
            EXPECT_EQ(e.text().toStdString(), "Invalid Destintation");
        }
    }
}

} // namespace
} // namespace raz::test
