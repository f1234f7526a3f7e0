/*
 * Runs the raz-cli binary as a child process against the test's data root to check backup, restore
 * and repair, and what each leaves when killed part-way through. cli() runs a command to its end
 * with optional stdin, while killAfterFirstLine starts one, waits for its first output line and
 * kills it. After each kill, expectSoundDatabases checks the database files, and row counts show
 * whether a change happened whole or not at all. Restore reads from stdin a code that supportCode
 * derives from the project key, today's date and the user.
 */
#include "upkeep_fixture.h"

#include "support/cli_process.h"
#include "upkeep/restore.h"
#include "app/clock.h"
#include "app/support_code.h"

#include <QProcess>

namespace raz::test {
namespace {

// raz-cli's upkeep commands over a data root the test prepared, and what a
// run killed half-way leaves behind.
class UpkeepCliTest : public UpkeepTest {
protected:
    CliResult cli(const QStringList& args, const QByteArray& input = {})
    {
        // Passes the test's data root and feeds input on stdin.
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, appRoot->path(), input);
    }
    // Starts raz-cli, waits for its first line of output and kills it (SIGKILL).
    void killAfterFirstLine(const QStringList& args)
    {
        QProcess p;
        p.setProgram(QStringLiteral(RAZ_BIN_DIR "/raz-cli"));
        // --data-root points the child at the test's data root, as cli() does.
        p.setArguments(QStringList(args) << QStringLiteral("--data-root") << appRoot->path());
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        // Waits in one-second turns until a whole line is ready or the process has ended on its
        // own.
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(1000);
        p.kill();
        p.waitForFinished();
    }
};

TEST_F(UpkeepCliTest, BackupWritesTheArchiveAndRestoreWantsTheSupportCode)
{
    // 20 rows is enough for a real archive and keeps the run short.
    addRegistrations(companyId, 20);
    const QString out = appRoot->path() + QStringLiteral("/b/one.zip");
    const CliResult b = cli({QStringLiteral("backup"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--out"), out});
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_TRUE(b.out.endsWith(out + QLatin1Char('\n'))) << b.out.toStdString();
    // An empty refusal means restore would accept the archive.
    EXPECT_EQ(TRestore::refusal(out), QString());

    // A code that is not today's is refused with exit code 1.
    const CliResult wrong = cli({QStringLiteral("restore"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--user"),
                                 QStringLiteral("CLERK1"), out},
                                "12ab\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Invalid password, please contact MOX Customer Support."))) << wrong.err.toStdString();

    // The code support reads out for the user today restores the archive.
    const QString code = supportCode(TSupportPassword::projectKey().toUtf8(), Clock::today(), QStringLiteral("CLERK1"));
    const CliResult right = cli({QStringLiteral("restore"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--user"),
                                 QStringLiteral("clerk1"), out},
                                (code + QLatin1Char('\n')).toLatin1());
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_TRUE(right.out.contains(QStringLiteral("Restored ") + out)) << right.out.toStdString();

    // Missing --cmf and --out gives exit code 2.
    const CliResult usage = cli({QStringLiteral("backup")});
    EXPECT_EQ(usage.exitCode, 2);
}

TEST_F(UpkeepCliTest, KillingABackupOrARepairLeavesASoundDataRoot)
{
    // 40000 rows make the backup and the repair run long enough to be killed midway.
    addRegistrations(companyId, 40000);
    const QString out = appRoot->path() + QStringLiteral("/b/killed.zip");
    killAfterFirstLine({QStringLiteral("backup"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--out"), out});
    expectSoundDatabases();
    // Either no archive at all or a whole one; never a part under the archive's name.
    if (QFileInfo::exists(out)) {
        EXPECT_EQ(TRestore::refusal(out), QString());
    }

    // A repair that has a table to rebuild.
    TDatabase::instance().exec(QStringLiteral("ALTER TABLE %1.\"Regt\" ADD COLUMN Stray TEXT").arg(schemaOf(companyId)));
    killAfterFirstLine({QStringLiteral("repair"), QStringLiteral("--cmf"), QStringLiteral("DEMO01")});
    expectSoundDatabases();
    // The killed repair lost no rows.
    EXPECT_EQ(count(companyId), 40000);

    // The repair run again to its end mends the table.
    const CliResult r = cli({QStringLiteral("repair"), QStringLiteral("--cmf"), QStringLiteral("DEMO01")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Output is the company name, a tab, then the result.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Demo Motors\tRebuild Successful"))) << r.out.toStdString();
    EXPECT_EQ(count(companyId), 40000);
    expectSoundDatabases();
}

TEST_F(UpkeepCliTest, KillingARestoreLeavesTheTablesAsTheyWereOrAsArchived)
{
    addRegistrations(companyId, 40000);
    const QString out = appRoot->path() + QStringLiteral("/b/whole.zip");
    const CliResult b = cli({QStringLiteral("backup"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"), QStringLiteral("--out"), out});
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    // 500 rows, S50001 to S50500, whose Ids lie past the first 40000, exist only in the live
    // tables.
    addRegistrations(companyId, 500, QStringLiteral("S"), 50001); // rows the archive does not hold
    const QString code = supportCode(TSupportPassword::projectKey().toUtf8(), Clock::today(), QStringLiteral("CLERK1"));
    const QStringList restore = {QStringLiteral("restore"), QStringLiteral("--cmf"), QStringLiteral("DEMO01"),
                                 QStringLiteral("--user"), QStringLiteral("CLERK1"), out};
    {
        QProcess p;
        p.setProgram(QStringLiteral(RAZ_BIN_DIR "/raz-cli"));
        p.setArguments(QStringList(restore) << QStringLiteral("--data-root") << appRoot->path());
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        // The code is written and the channel closed before the wait, so the restore can read it
        // and go on working.
        p.write((code + QLatin1Char('\n')).toLatin1());
        p.closeWriteChannel();
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(1000);
        p.kill();
        p.waitForFinished();
    }
    expectSoundDatabases();
    // All or nothing: the live rows or the archived ones, never a mixture.
    const qint64 rows = count(companyId);
    // 40500 means the restore had not yet replaced the tables, and 40000 means it finished.
    EXPECT_TRUE(rows == 40500 || rows == 40000) << rows;

    const CliResult again = cli(restore, (code + QLatin1Char('\n')).toLatin1());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Run to its end, the restore brings back exactly the archived 40000 rows.
    EXPECT_EQ(count(companyId), 40000);
    expectSoundDatabases();
}

} // namespace
} // namespace raz::test
