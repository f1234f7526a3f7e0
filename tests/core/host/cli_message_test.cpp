/*
 * Runs the built raz-cli binary's message command as a child process. It builds message text from
 * name=value pairs and parses message text back into name=value lines, and the tests check the
 * exit code, standard output and standard error.
 */
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// The process gets "message" followed by args. The input is written to standard input, which is
// then closed so a "-" argument reads up to end of input, and the run may take up to 30 seconds.
CliRun message(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), QStringList(QStringLiteral("message")) << args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliMessage, BuildsFromPairsAndParsesFromArgumentOrStandardInput)
{
    // Fields not named on the command line are left empty in the built text.
    const CliRun built = message({"build", "--layout", "4", "StateCode=IN04", "CompanyCode=CMF1", "TransType=RLST",
                               "MoxLevel=3", "ReqTransType=G"});
    EXPECT_EQ(built.exitCode, 0) << built.err.toStdString();
    EXPECT_EQ(built.out, QStringLiteral("IN04$CMF1$$$$RLST$$$$$$$$$$$3^G%\n"));

    const QString expected = QStringLiteral("StateCode=IN01\nCompanyCode=CMF1\nEFTAmount=12.50\nMsg1=NO FEE\n"
                                            "Section9=A=1$B^C\n");
    const QByteArray reply = "IN01$CMF1$$$$$$$$$$$$1250^^^^^^^NO=20FEE^A=1$B^C%";
    // Parsing decodes the field text: "1250" comes back as EFTAmount=12.50, and "NO=20FEE" as "NO
    // FEE".
    const CliRun fromArgument = message({"parse", "--layout", "0", QString::fromLatin1(reply)});
    EXPECT_EQ(fromArgument.exitCode, 0) << fromArgument.err.toStdString();
    EXPECT_EQ(fromArgument.out, expected);
    // "-" reads the message from standard input, and the trailing newline is accepted.
    const CliRun fromInput = message({"parse", "--layout", "0", "-"}, reply + "\n");
    EXPECT_EQ(fromInput.out, expected);
}

TEST(CliMessage, ReportsProblemsWithExitCodeOneAndKeepsTheOutput)
{
    // An amount of "12x" is reported with its field name and text, and parsing goes on to the
    // later RegCertFee. The missing end is reported too, and the fields read so far are still
    // printed.
    const CliRun bad = message({"parse", "--layout", "0", "IN01$CMF1$$$$$$$$$$$$12x$$OK"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, QStringLiteral("StateCode=IN01\nCompanyCode=CMF1\nRegCertFee=OK\n"));
    EXPECT_TRUE(bad.err.contains(QStringLiteral("FieldName:EFTAmount; FieldText:12x"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("not terminated"))) << bad.err.toStdString();

    const CliRun unknown = message({"parse", "--layout", "7", "%"});
    EXPECT_EQ(unknown.exitCode, 1);
    // The layout number must be 0 to 5, and the error text is printed whole.
    EXPECT_EQ(unknown.err, QStringLiteral("raz-cli: Unknown message layout 7; layouts are numbered 0 to 5\n"));
}
