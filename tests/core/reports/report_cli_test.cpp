#include "core/reports/report_fixture.h"

#include "support/cli_process.h"

#include <QFile>

namespace raz::test {
namespace {

class ReportCliTest : public ReportFixture {
protected:
    CliResult cli(const QStringList& args) { return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, s_root->path()); }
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
    EXPECT_EQ(printed.out, pdf + QStringLiteral("\t1 page(s)\n"));
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");

    const QString never = s_root->path() + QStringLiteral("/never.csv");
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
    EXPECT_FALSE(QFile::exists(never));
}

} // namespace
} // namespace raz::test
