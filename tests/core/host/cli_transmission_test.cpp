/*
 * Runs raz-cli's send, fees, backout and inquiry commands as separate processes against the test
 * host set up by TransmissionTest. The tests check exit codes, the tab-separated status line per
 * control, and the indented host message lines that follow it. cli() adds the company and user to
 * each command and feeds the password on standard input. The inquiry "new" commands run without
 * it.
 */
#include "transmission_fixture.h"

#include "support/cli_process.h"

namespace raz::test {
namespace {

// raz-cli's transmitting commands against the test host, over a data root the
// test prepared (company DEMO01, registrations, the host's address).
class CliTransmissionTest : public TransmissionTest {
protected:
    void SetUp() override
    {
        TransmissionTest::SetUp();
        // The link settings are saved so that the separate raz-cli process, which shares only the
        // data root, can reach the host.
        host().linkSettings().save();
    }
    // Appends --cmf and --user and runs in appRoot. The password and a newline are sent on
    // standard input.
    CliResult cli(QStringList args)
    {
        args << QStringLiteral("--cmf") << QString::fromLatin1(Cmf) << QStringLiteral("--user") << user;
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, appRoot->path(), Password.toUtf8() + '\n');
    }
};

TEST_F(CliTransmissionTest, SendPrintsEachControlWithItsStatusAndTheHostsMessages)
{
    const QString good = nextControl("CL"), bad = nextControl("CL");
    addRegistration(good);
    addRegistration(bad, {{QStringLiteral("OwnCity"), QString()}});
    const CliResult r = cli({QStringLiteral("send"), QStringLiteral("--control"), good, QStringLiteral("--control"), bad});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], good + QStringLiteral("\taccepted\tT\tCompleted"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    TRANSACTION T"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], bad + QStringLiteral("\trefused\tI\tIncomplete"));
    EXPECT_EQ(lines[3], QStringLiteral("    OWNER CITY REQUIRED"));

    // The fee lines of a quote, then the back-out of the completed one.
    const QString quoted = nextControl("CL");
    addRegistration(quoted);
    const CliResult fees = cli({QStringLiteral("fees"), QStringLiteral("--control"), quoted});
    EXPECT_EQ(fees.exitCode, 0) << fees.err.toStdString();
    EXPECT_TRUE(fees.out.startsWith(QStringLiteral("Certificate of title fee\t15.00\n"))) << fees.out.toStdString();
    EXPECT_TRUE(fees.out.contains(QStringLiteral("\nTotal\t"))) << fees.out.toStdString();

    // Backing out the completed control with an inventory disposition, reason F and a note prints
    // the control with status I, Incomplete.
    const CliResult back = cli({QStringLiteral("backout"), QStringLiteral("--control"), good, QStringLiteral("--disposition"),
                                QStringLiteral("inventory"), QStringLiteral("--reason"), QStringLiteral("F"),
                                QStringLiteral("--text"), QStringLiteral("Printer jammed")});
    EXPECT_EQ(back.exitCode, 0) << back.err.toStdString() << back.out.toStdString();
    EXPECT_TRUE(back.out.startsWith(good + QStringLiteral("\tI\tIncomplete\n"))) << back.out.toStdString();
}

TEST_F(CliTransmissionTest, InquiryIsMadeAndSent)
{
    const QString reference = nextControl("CQ");
    // Creating an inquiry runs without --user or a password, unlike sending it through cli().
    const CliResult made = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                                  {QStringLiteral("inquiry"), QStringLiteral("new"), QStringLiteral("--ref"), reference,
                                   QStringLiteral("--cmf"), QString::fromLatin1(Cmf), QStringLiteral("LicenseReq=715JGC"),
                                   QStringLiteral("PlateReq=04")},
                                  appRoot->path());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const CliResult sent = cli({QStringLiteral("inquiry"), QStringLiteral("send"), QStringLiteral("--ref"), reference});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // The host's reply fields follow the status line as indented name=value lines.
    EXPECT_TRUE(sent.out.startsWith(reference + QStringLiteral("\taccepted\tT\tCompleted\n"))) << sent.out.toStdString();
    EXPECT_TRUE(sent.out.contains(QStringLiteral("    VIN=1C4RJFAG4FC625432\n"))) << sent.out.toStdString();
    EXPECT_TRUE(sent.out.contains(QStringLiteral("    OwnLine1=DAVIS MICHAEL\n"))) << sent.out.toStdString();

    // A pair naming an unknown column fails with exit code 1, and the error quotes the pair. This
    // call also omits --cmf.
    const CliResult bad = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                                 {QStringLiteral("inquiry"), QStringLiteral("new"), QStringLiteral("--ref"), nextControl("CQ"),
                                  QStringLiteral("NoSuchColumn=1")},
                                 appRoot->path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("NoSuchColumn=1"))) << bad.err.toStdString();
}

} // namespace
} // namespace raz::test
