/*
 * Runs the raz-cli binary as a child process against the report fixture's data root. It checks the
 * report export, report pdf and bundle commands through their exit codes, their standard output
 * and error, and the files they leave behind. Every call goes through cli(), which starts the
 * process in s_root, so the command sees the rows the fixture added.
 */
#include "core/reports/report_fixture.h"

#include "support/cli_process.h"

#include "reports/bundle_reports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace raz::test {
namespace {

class ReportCliTest : public ReportFixture {
protected:
    CliResult cli(const QStringList& args) { return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, s_root->path()); }
    // Builds the argument tail shared by most calls. The start date can be overridden so that a
    // malformed date can be passed in.
    QStringList range(const char* from = "03/01/2026") const
    {
        return {QStringLiteral("--cmf"), QStringLiteral("ACME0001"), QStringLiteral("--from"), QString::fromLatin1(from),
                QStringLiteral("--to"), QStringLiteral("03/05/2026")};
    }
};

// The command line writes the export file and the PDF of the range, and
// refuses what it cannot run with the reason and nothing written.
TEST_F(ReportCliTest, ExportAndPdfOfARangeAndTheirRefusals)
{
    const QString csv = s_root->path() + QStringLiteral("/debit.csv");
    // The export goes to the --out path. Rows inside the range must appear, while C0009, dated
    // before the range, must not.
    const CliResult exported = cli(QStringList{QStringLiteral("report"), QStringLiteral("export"), QStringLiteral("debit-summary")}
                                   + range() + QStringList{QStringLiteral("--out"), csv});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("C0001")) && text.contains(QLatin1String("C0004"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("C0009"))); // outside the range

    const QString pdf = s_root->path() + QStringLiteral("/debit.pdf");
    const CliResult printed = cli(QStringList{QStringLiteral("report"), QStringLiteral("pdf"), QStringLiteral("debit-summary")}
                                  + range() + QStringList{QStringLiteral("--out"), pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // The pdf command prints the written path, a tab and the page count. The fixture's four debit
    // rows fit on one page.
    EXPECT_EQ(printed.out, pdf + QStringLiteral("\t1 page(s)\n"));
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // Every PDF file begins with the "%PDF-" marker.
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");

    const QString never = s_root->path() + QStringLiteral("/never.csv");
    // Bad values for known options exit with 1, and an unknown report name exits with 2. Each
    // refusal must quote its reason on standard error.
    struct Refusal {
        QStringList args;
        int exitCode;
        const char* says;
    } refusals[] = {
        {QStringList{QStringLiteral("report"), QStringLiteral("export"), QStringLiteral("debit-summary")} + range("13/45/2026")
             + QStringList{QStringLiteral("--out"), never},
         1, "--from needs a date as MM/DD/YYYY"},
        {{QStringLiteral("report"), QStringLiteral("export"), QStringLiteral("debit-summary"), QStringLiteral("--cmf"),
          QStringLiteral("NOSUCH"), QStringLiteral("--from"), QStringLiteral("03/01/2026"), QStringLiteral("--to"),
          QStringLiteral("03/05/2026"), QStringLiteral("--out"), never},
         1, "no company with CMF NOSUCH"},
        {QStringList{QStringLiteral("report"), QStringLiteral("export"), QStringLiteral("no-such-report")} + range()
             + QStringList{QStringLiteral("--out"), never},
         2, "unknown report"},
    };
    for (const Refusal& r : refusals) {
        const CliResult result = cli(r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.says;
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(r.says))) << result.err.toStdString();
    }
    // All three refusals share one output path, so its absence shows that none of them wrote a
    // file.
    EXPECT_FALSE(QFile::exists(never));
}

// The overnight bundle step on its own: the six reports of the day as PDF
// files under the day's date in the company's Printer folder, the log line on
// standard error; an unknown company is refused.
TEST_F(ReportCliTest, BundleWritesTheSixReportsOfTheDay)
{
    // RAZ_NOW fixes the day the bundle step treats as today, so every file name starts with that
    // day's yyyymmdd prefix. Both runs happen before it is unset, and it is unset before any
    // ASSERT can return early, so later tests don't inherit it.
    qputenv("RAZ_NOW", "2026-03-05T23:30:00");
    const CliResult r = cli({QStringLiteral("bundle"), QStringLiteral("--cmf"), QStringLiteral("ACME0001")});
    const CliResult unknown = cli({QStringLiteral("bundle"), QStringLiteral("--cmf"), QStringLiteral("NOSUCH")});
    qunsetenv("RAZ_NOW");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Running Bundle Reports for "))) << r.err.toStdString();
    // Each line of standard output names one written PDF file.
    const QStringList files = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 6) << r.out.toStdString();
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(QFileInfo(f).dir().dirName(), QStringLiteral("Printer"));
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QLatin1String("20260305")));
        QFile pdf(f);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
    }
    // The debit summary keeps its own .ndr name under the day's prefix.
    EXPECT_TRUE(files.join(QLatin1Char(' ')).contains(QLatin1String("20260305DebitSummary.ndr")));
    // Four of the six names hold "Complete.": the marks add up to 4, shown as no mark.
    EXPECT_EQ(TBundleReports::bundleDates(QFileInfo(files.first()).absolutePath()), QStringList{QStringLiteral("03/05/2026")});

    // An unknown CMF is refused with exit code 1, and the error names the code it could not find.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("NOSUCH"))) << unknown.err.toStdString();
}

} // namespace
} // namespace raz::test
