// raz-cli import: deal files given on the command line through the company's road.

#include "../transactions/process_fixture.h"
#include "support/cli_process.h"

#include <QProcess>
#include <QRegularExpression>

namespace raz::test {
namespace {

TEST(ImportCli, DealFilesAreImportedAndEachDealIsReported)
{
    TempRoot root;
    // The CLI runs against its own copy of the prepared folder, so its imports leave the shared
    // one untouched.
    ProcessFixture::copyFolder(ProcessFixture::preparedRoot(), root.path());
    const QString deals = root.file(QStringLiteral("drop"));
    QProcess host;
    // Three GEN deals in one file; the file's path is the only output, hence the trim below.
    host.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
               {QStringLiteral("dms"), QStringLiteral("drop"), QStringLiteral("--format"), QStringLiteral("GEN"), QStringLiteral("--count"),
                QStringLiteral("3"), QStringLiteral("--per-file"), QStringLiteral("3"), QStringLiteral("--dir"), deals});
    ASSERT_TRUE(host.waitForFinished(30000));
    const QString file = QString::fromUtf8(host.readAllStandardOutput()).trimmed();
    // The DMS code comes from the files' extension when the station names none.
    const auto run = [&](const QStringList& args, const QByteArray& input = {}) {
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, root.path(), input);
    };
    // "--all" imports every deal in the file without asking; each deal prints its control number,
    // a tab and its status.
    CliResult r = run({QStringLiteral("import"), QStringLiteral("--cmf"), QStringLiteral("ACME0001"), QStringLiteral("--all"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString() << r.err.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^G000000[123]\t(Ready to Send|Incomplete \\(\\d+\\))$"))))
            << line.toStdString();

    // Again with --ask: the first is overwritten, the rest skipped by No to All.
    host.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
               {QStringLiteral("dms"), QStringLiteral("drop"), QStringLiteral("--format"), QStringLiteral("GEN"), QStringLiteral("--count"),
                QStringLiteral("3"), QStringLiteral("--per-file"), QStringLiteral("3"), QStringLiteral("--dir"), deals});
    ASSERT_TRUE(host.waitForFinished(30000));
    // The drop just above wrote the same three deals again, so each now exists; "y" overwrites the
    // first, and the question appears twice on standard error because the answer to the second
    // also covers the third.
    r = run({QStringLiteral("import"), QStringLiteral("--cmf"), QStringLiteral("ACME0001"), QStringLiteral("--ask"), file}, "y\nx\n");
    lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(lines[0].endsWith(QStringLiteral("Skipped")));
    EXPECT_EQ(lines[1], QStringLiteral("G0000002\tSkipped"));
    EXPECT_EQ(lines[2], QStringLiteral("G0000003\tSkipped"));
    EXPECT_EQ(r.err.count(QStringLiteral("already exists")), 2);
    // Without a file to import the CLI exits with 2.
    EXPECT_EQ(run({QStringLiteral("import"), QStringLiteral("--cmf"), QStringLiteral("ACME0001")}).exitCode, 2);
}

} // namespace
} // namespace raz::test
