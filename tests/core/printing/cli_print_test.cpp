/*
 * Runs the built raz-cli as a separate process in the fixture's application folder and checks its
 * exit code and output. The commands "print cert" and "print doc" with code 38 each send one
 * certificate job to the printer named and write the control followed by "printed". A failure
 * writes the control with "failed" on standard output, the reason on standard error, and exits 1.
 * "print test" writes the printer's status label and exits 0 only for Ok.
 */
#include "printing_fixture.h"

#include "support/cli_process.h"

namespace raz::test {
namespace {

class CliPrintTest : public PrintingTest {
protected:
    // Runs raz-cli with the given arguments in the test's application root and returns the exit
    // code and both outputs.
    CliResult cli(const QStringList& args)
    {
        return runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, appRoot->path());
    }
};

TEST_F(CliPrintTest, PrintCertSendsTheCertificateToThePrinterNamed)
{
    const QString control = nextControl("CP");
    addRegistration(control, {{QStringLiteral("Plate"), QStringLiteral("CLI777")}});
    const int before = jobCount();
    const CliResult r = cli({QStringLiteral("print"), QStringLiteral("cert"), QStringLiteral("--cmf"),
                             QString::fromLatin1(Cmf), QStringLiteral("--control"), control, QStringLiteral("--printer"),
                             host().printerAddress()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, control + QStringLiteral("\tprinted\n"));
    // The single certificate job brings the count to before + 1.
    ASSERT_EQ(waitForJobs(before), before + 1);
    EXPECT_TRUE(jobText(jobs().last().section(QLatin1Char('\t'), 0, 0).toInt()).contains(QStringLiteral("^FDCLI777^FS")));

    // print doc with code 38 is the same certificate job.
    const CliResult doc = cli({QStringLiteral("print"), QStringLiteral("doc"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                               QStringLiteral("--control"), control, QStringLiteral("--code"), QStringLiteral("38"),
                               QStringLiteral("--printer"), host().printerAddress()});
    EXPECT_EQ(doc.exitCode, 0) << doc.err.toStdString();
    EXPECT_EQ(doc.out, control + QStringLiteral("\tprinted\n"));
    // Counting on from before + 1 shows that the second command also printed its own job.
    ASSERT_EQ(waitForJobs(before + 1), before + 2);

    // An unknown control number fails with the reason on standard error.
    const CliResult missing = cli({QStringLiteral("print"), QStringLiteral("cert"), QStringLiteral("--cmf"),
                                   QString::fromLatin1(Cmf), QStringLiteral("--control"), QStringLiteral("NOSUCH"),
                                   QStringLiteral("--printer"), host().printerAddress()});
    // The output line still names the control, with "failed", so every control asked for gets its
    // own line on standard output.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QStringLiteral("NOSUCH\tfailed\n"));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Can't find control number: NOSUCH"))) << missing.err.toStdString();
}

TEST_F(CliPrintTest, PrintTestReportsThePrintersStatus)
{
    host().setSetting(QStringLiteral("printer_status"), QStringLiteral("NYNNNNNN"));
    const CliResult out = cli({QStringLiteral("print"), QStringLiteral("test"), QStringLiteral("--printer"), host().printerAddress()});
    // Paper out exits 1 even though the printer answered; only an Ok status exits 0.
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.out, QStringLiteral("Paper out\n"));
    host().setSetting(QStringLiteral("printer_status"), QStringLiteral("NNNNNNNN"));
    const CliResult ok = cli({QStringLiteral("print"), QStringLiteral("test"), QStringLiteral("--printer"), host().printerAddress()});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, QStringLiteral("Ok\n"));
}

} // namespace
} // namespace raz::test
