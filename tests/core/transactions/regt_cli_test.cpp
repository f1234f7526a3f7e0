// raz-cli regt: a registration keyed, shown and revalidated from the command line.

#include "process_fixture.h"
#include "support/cli_process.h"

namespace {

const QString kCli = QStringLiteral(RAZ_BIN_DIR "/raz-cli");

TEST(RegtCli, NewShowAndValidateAnswerWithTheStatusAndTheFailingFields)
{
    raz::test::TempRoot root;
    // Each test copies the prepared root into its own temporary folder, so the records the tool
    // writes here vanish with root.
    raz::test::ProcessFixture::copyFolder(raz::test::ProcessFixture::preparedRoot(), root.path());
    auto run = [&](const QStringList& args) { return raz::test::runCli(kCli, args, root.path()); };

    // The control is keyed in lower case as "cli1", yet show finds it as CLI1 and prints
    // Control=CLI1.
    raz::test::CliResult r = run({"regt", "new", "--control", "cli1", "--type", "D", "Plate=ABC123", "Own1Type=C",
                                  "Own1LastName=ACME HOLDINGS", "Own1Character=351234567"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("Ready to Send\n"));

    // An incomplete record is still exit code 0; the status line with the failure count and one
    // line per failing field go to standard output.
    r = run({"regt", "new", "--control", "CLI2", "--type", "D", "Plate=ABC123"});
    EXPECT_EQ(r.exitCode, 0) << "the command ran, whatever the record's status";
    EXPECT_EQ(r.out, QStringLiteral("Incomplete (3)\nOwn1Type: requirement was failed.\n"
                                    "Own1LastName: requirement was failed.\nOwn1Character: requirement was failed.\n"));

    r = run({"regt", "show", "--control", "CLI1"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("Control=CLI1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Own1Character=351234567"))) << "encrypted columns in clear";
    EXPECT_TRUE(lines.contains(QStringLiteral("MOXL5=DUPLICATE REG CERT")));
    EXPECT_EQ(lines.last(), QStringLiteral("Status: Ready to Send"));

    // validate reruns the rules on the stored CLI2 record and reports the same status as when it
    // was keyed.
    r = run({"regt", "validate", "--control", "CLI2"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Incomplete (3)\n"))) << qPrintable(r.out);

    // Exit code 1 covers a duplicate control, an unknown field name and a missing record; exit
    // code 2 is a call without --control.
    r = run({"regt", "new", "--control", "CLI1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already exists")));
    r = run({"regt", "new", "--control", "CLI3", "Bogus=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bogus"))) << qPrintable(r.err);
    EXPECT_EQ(run({"regt", "show", "--control", "NONE"}).exitCode, 1);
    EXPECT_EQ(run({"regt", "new", "Plate=1"}).exitCode, 2) << "no control number";
}

} // namespace
