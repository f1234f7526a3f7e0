/*
 * Runs the raz-cli profile check command as a separate process and checks its output and exit
 * code. A profile with problems gives one "file:line: text" line per finding and exit 1. A clean
 * profile gives a one-line summary and exit 0, and a missing file gives an error text and exit 1.
 * With no path argument, the command checks the shipped profile.
 */
#include "support/cli_process.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {
// RAZ_BIN_DIR must expand to a string literal, since it is joined to the program name by literal
// concatenation.
const QString kCli = QStringLiteral(RAZ_BIN_DIR "/raz-cli");
}

TEST(ProfileCheckCli, ReportsProblemsWithLineNumbersAndExitsByTheOutcome)
{
    test::TempRoot root;
    root.write(QStringLiteral("bad.txt"), "stray=1\n[INIT frmX]\nactRequire=A\nactBogus=1\nactMap=Nope,A\n[END]\n[Open]\nactRequire=B\n");
    root.write(QStringLiteral("good.txt"), "[INIT frmX]\nactRequire=A\nactRun=Other\n[Other]\nactOptional=B\n[END]\n");

    const test::CliResult bad = test::runCli(kCli, {"profile", "check", root.file(QStringLiteral("bad.txt"))}, root.path());
    EXPECT_EQ(bad.exitCode, 1);
    // Empty entries are skipped, so the final newline adds no blank element to the comparison.
    EXPECT_EQ(bad.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"bad.txt:1: line outside any section is ignored: stray=1",
                           "bad.txt:4: action \"actBogus\" is not in the catalogue",
                           "bad.txt:5: map \"Nope\" used by actMap is not in the profile",
                           "bad.txt:7: section [Open] is not closed by [END] and is lost"}));

    const test::CliResult good = test::runCli(kCli, {"profile", "check", root.file(QStringLiteral("good.txt"))}, root.path());
    EXPECT_EQ(good.exitCode, 0) << qPrintable(good.out + good.err);
    EXPECT_EQ(good.out, QStringLiteral("good.txt: 2 sections, no problems\n"));

    const test::CliResult missing = test::runCli(kCli, {"profile", "check", root.file(QStringLiteral("none.txt"))}, root.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("rule profile not found: "))) << qPrintable(missing.err);
}

TEST(ProfileCheckCli, TheShippedProfileIsClean)
{
    test::TempRoot root;
    // With no file argument the command checks the shipped profile, which it reports as
    // CDV_Profile.txt.
    const test::CliResult shipped = test::runCli(kCli, {"profile", "check"}, root.path());
    EXPECT_EQ(shipped.exitCode, 0) << qPrintable(shipped.out + shipped.err);
    EXPECT_TRUE(shipped.out.startsWith(QLatin1String("CDV_Profile.txt: "))) << qPrintable(shipped.out);
}
