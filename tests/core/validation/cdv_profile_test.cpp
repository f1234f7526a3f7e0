/*
 * Tests the rule profile parser and its checker. load parses text in memory under the name
 * CDV_Profile.txt. problemLines turns the parser's problems into "line:text" strings for exact
 * comparison. The cases cover comment and blank lines, keyed map sections, hint sections,
 * case-insensitive lookup, an unclosed last section, repeated names, files with CRLF endings, and
 * the checker's catalogue and cross-reference findings.
 */
#include "validation/cdv_profile.h"
#include "validation/cdv_profile_check.h"

#include "app/raz_error.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

using namespace raz;

namespace {

TCDVProfile load(const QString& text)
{
    TCDVProfile p;
    p.load(text.split(QLatin1Char('\n')), QStringLiteral("CDV_Profile.txt"));
    return p;
}

// Each problem becomes its line number, a colon and the text with no space between, which the
// startsWith checks below rely on.
QStringList problemLines(const TCDVProfile& p)
{
    QStringList out;
    for (const auto& pr : p.problems())
        out << QString::number(pr.line) + QLatin1Char(':') + pr.text;
    return out;
}

} // namespace

TEST(CDVProfile, PlainAndKeyedSectionsWithCommentsAndCaseInsensitiveNames)
{
    // Lines starting with *, / or # are comments and blank lines are skipped, yet both still count
    // toward line numbers.
    const TCDVProfile p = load(QStringLiteral(
        "* a comment\n"
        "[INIT frmNewTransaction]\n"
        "   actRequire = Control, TransType   \n"
        "\n"
        "/ another comment\n"
        "# and another\n"
        "actSetValueTo=OwnState,\"IN\"\n"
        "[OwnerMap=I]\n"
        "actRequire=Own1FirstName\n"
        "[OwnerMap = C ]\n"
        "actDisable=Own1FirstName\n"
        "[OwnerMap=!]\n"
        "[frmRegEntry HINTS]\n"
        "edtControl=The control number, up to 8 characters\n"
        "[END]\n"));
    EXPECT_TRUE(p.problems().isEmpty()) << qPrintable(problemLines(p).join('\n'));

    QStringList lines;
    ASSERT_TRUE(p.lines(QStringLiteral("init FRMNEWTRANSACTION"), lines));
    // lines gives the raw rule text with only the outer spaces removed; the spaces around = and
    // after the comma stay.
    EXPECT_EQ(lines, QStringList({"actRequire = Control, TransType", "actSetValueTo=OwnState,\"IN\""}));
    const TCDVProfile::Section* init = p.section(QStringLiteral("Init frmNewTransaction"));
    ASSERT_TRUE(init);
    EXPECT_EQ(init->lines[0].name, QStringLiteral("actRequire"));
    // Items are split on commas and trimmed, and the quotes around "IN" are dropped, as the next
    // item check shows.
    EXPECT_EQ(init->lines[0].items, QStringList({"Control", "TransType"}));
    EXPECT_EQ(init->lines[0].line, 3);
    EXPECT_EQ(init->lines[1].items, QStringList({"OwnState", "IN"}));

    // A map name gives its keys; keys match without regard to case.
    ASSERT_TRUE(p.lines(QStringLiteral("ownermap"), lines));
    // Keys come in file order with their own spelling; the spaces around = and after C in
    // "[OwnerMap = C ]" are trimmed.
    EXPECT_EQ(lines, QStringList({"I", "C", "!"}));
    const TCDVProfile::Section* map = p.section(QStringLiteral("OWNERMAP"));
    ASSERT_TRUE(map && map->keyed);
    ASSERT_TRUE(map->key(QStringLiteral("c")));
    EXPECT_EQ(map->key(QStringLiteral("c"))->lines[0].items, QStringList({"Own1FirstName"}));
    // The "!" entry has a header but no rule lines, so it exists with an empty list.
    EXPECT_TRUE(map->key(QStringLiteral("!"))->lines.isEmpty());

    // Hint lines keep the text after the first "=" as it stands.
    const TCDVProfile::Section* hints = p.section(QStringLiteral("frmRegEntry hints"));
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->lines[0].name, QStringLiteral("edtControl"));
    EXPECT_EQ(hints->lines[0].value, QStringLiteral("The control number, up to 8 characters"));

    // A name not found leaves the caller's list empty.
    lines = QStringList({"stale"});
    // The call returns false and clears the list instead of leaving its old content.
    EXPECT_FALSE(p.lines(QStringLiteral("Regt Defaults"), lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(CDVProfile, LastSectionWithoutEndIsLostAndStrayLinesAreReported)
{
    const TCDVProfile p = load(QStringLiteral(
        "actRequire=Control\n"   // 1: before the first section
        "[A]\n"                  // 2
        "actRequire=X\n"
        "[END]\n"
        "actOptional=Y\n"        // 5: between sections
        "[B]\n"                  // 6
        "actRequire=Z\n"));
    EXPECT_TRUE(p.section(QStringLiteral("A")));
    EXPECT_FALSE(p.section(QStringLiteral("B")));
    const QStringList problems = problemLines(p);
    ASSERT_EQ(problems.size(), 3);
    EXPECT_TRUE(problems[0].startsWith(QLatin1String("1:line outside any section"))) << qPrintable(problems[0]);
    EXPECT_TRUE(problems[1].startsWith(QLatin1String("5:line outside any section")));
    EXPECT_TRUE(problems[2].startsWith(QLatin1String("6:section [B] is not closed by [END]")));
}

TEST(CDVProfile, RepeatedSectionOrKeyKeepsTheFirst)
{
    const TCDVProfile p = load(QStringLiteral(
        "[A]\nactRequire=First\n[a]\nactRequire=Second\n[M=K]\nactRequire=F1\n[m=k]\nactRequire=F2\n[END]\n"));
    EXPECT_EQ(p.section(QStringLiteral("A"))->lines[0].items, QStringList({"First"}));
    EXPECT_EQ(p.section(QStringLiteral("M"))->key(QStringLiteral("K"))->lines[0].items, QStringList({"F1"}));
    EXPECT_EQ(p.problems().size(), 2);
}

TEST(CDVProfile, ReadsFilesAndRefusesMissingOnes)
{
    test::TempRoot root;
    // The CRLF endings check that no trailing carriage return sticks to the section or action
    // names.
    root.write(QStringLiteral("p.txt"), "[S]\r\nactRequire=A\r\n[END]\r\n");
    const TCDVProfile p = TCDVProfile::fromFile(root.file(QStringLiteral("p.txt")));
    EXPECT_EQ(p.section(QStringLiteral("S"))->lines[0].name, QStringLiteral("actRequire"));
    // fileName holds the bare name without its folder.
    EXPECT_EQ(p.fileName(), QStringLiteral("p.txt"));
    // A missing file throws here, whereas the scheme's setProfileName turns the same case into an
    // empty profile.
    EXPECT_THROW(TCDVProfile::fromFile(root.file(QStringLiteral("none.txt"))), RazError);
}

TEST(CDVProfileCheck, ReportsEachProblemWithItsLine)
{
    const TCDVProfile p = load(QStringLiteral(
        "actRequire=Control\n"                    // 1 stray
        "[INIT frmRegEntry]\n"                    // 2
        "actRequier=Control\n"                    // 3 misspelt action
        "actMap=OwnerMap,Own1Type\n"              // 4 fine
        "actMap=LienMap,Lien1Code\n"              // 5 missing map
        "actRun=\"Regt Defaults\",ClearLien1Fields\n" // 6 second section missing
        "actCustomOwnerCheck=OwnerCheck,Own1ID\n" // 7 custom: fine
        "actMapByLength=VehVIN,<17,\"Short VIN\",@17,\"Full VIN\"\n" // 8 Full VIN missing
        "[OwnerMap=I]\n"                          // 9
        "actSetValueTo=Own1Type,[MAPKEY]\n"
        "actRun=\"[MAPKEY] Rules\"\n"             // templates are not checked
        "actBogus=1\n"                            // 12 inside a map entry
        "[Regt Defaults]\n"
        "[Short VIN]\n"
        "[frmRegEntry HINTS]\n"
        "edtControl=Control number\n"             // text sections are not rules
        "[Captions Of Something]\n"
        "lblX=Some caption\n"                     // no act line: a text section
        "[Last]\n"                                // 19 not closed
        "actRequire=X\n"));
    const auto findings = TCDVProfileCheck::check(p);
    QStringList got;
    for (const auto& f : findings)
        got << QString::number(f.line) + QLatin1Char(' ') + f.text;
    const QStringList want = {
        "1 line outside any section is ignored: actRequire=Control",
        "3 action \"actRequier\" is not in the catalogue",
        "5 map \"LienMap\" used by actMap is not in the profile",
        "6 section [ClearLien1Fields] run by actRun is not in the profile",
        "8 section [Full VIN] run by actMapByLength is not in the profile",
        "12 action \"actBogus\" is not in the catalogue",
        "19 section [Last] is not closed by [END] and is lost",
    };
    EXPECT_EQ(got, want);
}
