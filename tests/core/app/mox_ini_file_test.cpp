/*
 * Tests TMoxIniFile, the settings-file store, and the date format helpers it uses for dates and
 * times. Each value type has a fixed text form that must read back as the same value. Names match
 * without regard to case or surrounding blanks, and a rewrite keeps the file's comments, order,
 * spelling and unreadable lines. Writes that fail or would not read back throw RazError and leave
 * the file as it was. Each test works in its own temporary root, with a scripted prompt that
 * records any warning.
 */
#include "app/date_format.h"
#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

using namespace raz;
using VT = TMoxIniFile::ValueType;

namespace {

// One setting to write with a type and read back, plus the exact text that must follow its '=' in
// the file.
struct TypedCase {
    const char* name;
    VT type;
    QVariant value;
    const char* text; // the form written into the file
};

class MoxIniFileTest : public ::testing::Test {
protected:
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    // The station settings file in the temporary root; several tests open it again to read what
    // another store wrote.
    QString path() const { return root.file(QStringLiteral("RACONFIG.INI")); }
};

} // namespace

TEST_F(MoxIniFileTest, EveryTypeRoundTripsThroughItsDelphiTextForm)
{
    // Flags are stored as 1 and 0, Double uses an exponent form, and dates use the default
    // month/day/year short format.
    const QList<TypedCase> cases = {
        {"Count", VT::Integer, 42, "42"},
        {"Negative", VT::Integer, -7, "-7"},
        {"On", VT::Flag, true, "1"},
        {"Off", VT::Flag, false, "0"},
        {"Name", VT::Text, QStringLiteral("Ace Motors, Inc. = best"), "Ace Motors, Inc. = best"},
        {"Rate", VT::Float, 0.1, "0.1"},
        {"Big", VT::Double, 1.5e20, "1.5e+20"},
        {"Day", VT::Date, QDate(2024, 2, 29), "02/29/2024"},
        {"At", VT::Time, QTime(23, 5, 9), "23:05:09"},
        {"When", VT::DateTime, QDateTime(QDate(2024, 12, 31), QTime(1, 30, 0)), "12/31/2024 01:30:00"},
    };
    {
        // The writes are confined to this block, and the reads below use a separate store opened
        // on the same file.
        TMoxIniFile ini(path());
        for (const auto& c : cases)
            ini.write(QString::fromLatin1(c.name), c.value, QStringLiteral("APPLICATION"), c.type);
    }
    const QString text = QString::fromUtf8(root.read(QStringLiteral("RACONFIG.INI")));
    TMoxIniFile again(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text check proves the form on disk, and the read below proves that a fresh store
        // parses it back to the same value.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.name) + QLatin1Char('=') + QString::fromLatin1(c.text)));
        EXPECT_EQ(again.read(QString::fromLatin1(c.name), c.type, QVariant()), c.value);
    }
    // A clean round trip gives no warnings.
    EXPECT_TRUE(prompt.said().isEmpty());
}

TEST_F(MoxIniFileTest, UnreadableOrMissingValuesGiveTheDefault)
{
    // Each value is malformed in its own way: trailing letters, a word for a flag, month 31, an
    // empty value and a date word.
    root.write(QStringLiteral("RACONFIG.INI"),
               "[APPLICATION]\nCount=12abc\nOn=yes\nDay=31/31/2024\nEmpty=\nWhen=tomorrow\n");
    TMoxIniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Count"), 5), 5);
    // "yes" is not a flag value, so whichever default is passed comes back.
    EXPECT_TRUE(ini.readFlag(QStringLiteral("On"), true));
    EXPECT_FALSE(ini.readFlag(QStringLiteral("On"), false));
    EXPECT_EQ(ini.readDate(QStringLiteral("Day"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Empty"), 9), 9);
    // An empty value is an empty string when read as text, but unreadable, and so the default,
    // when read as an integer.
    EXPECT_EQ(ini.readText(QStringLiteral("Empty"), QStringLiteral("x")), QString());
    EXPECT_FALSE(ini.readDateTime(QStringLiteral("When"), QDateTime()).isValid());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Missing"), 3), 3);
    // The key exists only in APPLICATION, so reading it from OTHER gives the default.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Count"), 4, QStringLiteral("OTHER")), 4);
}

TEST_F(MoxIniFileTest, RewriteKeepsCommentsOrderSpellingAndBadLines)
{
    // The fourth line is neither a setting, a section nor a comment, and the CRLF endings must
    // survive the rewrite.
    const QByteArray original = "; station settings\r\n"
                                "[Application]\r\n"
                                "StationType=2\r\n"
                                "this line is not a setting\r\n"
                                "\r\n"
                                "; next\r\n"
                                "[C12345]\r\n"
                                "StoreID=7\r\n";
    root.write(QStringLiteral("RACONFIG.INI"), original);
    TMoxIniFile ini(path());
    // Keys and sections compare without regard to case; the file keeps its own spelling.
    EXPECT_EQ(ini.readInteger(QStringLiteral("STATIONTYPE"), 0), 2);
    // The rewrite keeps the file's own "StationType" spelling although the write used lower case.
    ini.writeInteger(QStringLiteral("stationtype"), 3);
    // A new key is added at the end of its section, before the blank line that separates it from
    // the next section.
    ini.writeText(QStringLiteral("RTCFilter"), QStringLiteral("A"));
    // A missing section is appended at the end of the file after a blank line, using the file's
    // CRLF endings.
    ini.writeText(QStringLiteral("Ent"), QStringLiteral("9"), QStringLiteral("NEWSECTION"));

    EXPECT_EQ(QString::fromUtf8(root.read(QStringLiteral("RACONFIG.INI"))),
              QStringLiteral("; station settings\r\n"
                             "[Application]\r\n"
                             "StationType=3\r\n"
                             "this line is not a setting\r\n"
                             "RTCFilter=A\r\n"
                             "\r\n"
                             "; next\r\n"
                             "[C12345]\r\n"
                             "StoreID=7\r\n"
                             "\r\n"
                             "[NEWSECTION]\r\n"
                             "Ent=9\r\n"));
    // The bad line is reported once, naming the file and the line.
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said().first().kind, Prompt::Kind::Warning);
    EXPECT_TRUE(prompt.said().first().text.contains(QStringLiteral("RACONFIG.INI, line 4")));
    // readSection lists only settings, in file order, and leaves out the unreadable line.
    EXPECT_EQ(ini.readSection(QStringLiteral("APPLICATION")), QStringList({"StationType=3", "RTCFilter=A"}));
}

TEST_F(MoxIniFileTest, DeleteKeyAndEraseSection)
{
    TMoxIniFile ini(path());
    ini.writeText(QStringLiteral("A"), QStringLiteral("1"));
    ini.writeText(QStringLiteral("Ent"), QStringLiteral("1"), QStringLiteral("C1ADP"));
    ini.writeText(QStringLiteral("Store"), QStringLiteral("2"), QStringLiteral("C1ADP"));
    // Section names compare without case, so "c1adp" erases C1ADP along with both of its keys.
    ini.eraseSection(QStringLiteral("c1adp"));
    // With no section given, deleteKey acts on the default section, APPLICATION, which remains
    // after its key is gone.
    ini.deleteKey(QStringLiteral("A"));
    TMoxIniFile again(path());
    EXPECT_FALSE(again.sectionExists(QStringLiteral("C1ADP")));
    EXPECT_FALSE(again.valueExists(QStringLiteral("A")));
    EXPECT_TRUE(again.sectionExists(QStringLiteral("APPLICATION")));
}

TEST_F(MoxIniFileTest, SeesChangesMadeByAnotherStore)
{
    // Two stores on one file each pick up the other's writes, so a write from one keeps the key
    // the other added.
    TMoxIniFile first(path());
    TMoxIniFile second(path());
    first.writeInteger(QStringLiteral("X"), 1);
    EXPECT_EQ(second.readInteger(QStringLiteral("X"), 0), 1);
    second.writeInteger(QStringLiteral("Y"), 2);
    first.writeInteger(QStringLiteral("X"), 3); // must not lose Y
    TMoxIniFile third(path());
    EXPECT_EQ(third.readInteger(QStringLiteral("Y"), 0), 2);
    EXPECT_EQ(third.readInteger(QStringLiteral("X"), 0), 3);
}

TEST_F(MoxIniFileTest, UnwritableFileRaisesAClearErrorAndKeepsTheOldValue)
{
    // A plain file named blocker makes the folder in the path impossible to create.
    root.write(QStringLiteral("blocker"), "a file where a folder should be");
    TMoxIniFile ini(root.file(QStringLiteral("blocker/RACONFIG.INI")));
    try {
        ini.writeInteger(QStringLiteral("X"), 1);
        FAIL() << "no error";
    } catch (const RazError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Unable to write the settings file ")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("blocker/RACONFIG.INI")));
    }
    // After the failed write the value is not kept in memory either, so the read gives the
    // default.
    EXPECT_EQ(ini.readInteger(QStringLiteral("X"), 0), 0);

    root.write(QStringLiteral("RAZ.ini"), "[Project]\nStateCode=IN\n");
    // Opened with true as the second argument, the store refuses writes with RazError and leaves
    // the file bytes untouched.
    TMoxIniFile project(root.file(QStringLiteral("RAZ.ini")), true);
    EXPECT_THROW(project.writeText(QStringLiteral("StateCode"), QStringLiteral("OH"), QStringLiteral("Project")), RazError);
    EXPECT_EQ(root.read(QStringLiteral("RAZ.ini")), QByteArray("[Project]\nStateCode=IN\n"));
}

// Values with blanks around them or in quotes used to read back changed (the
// reader trims and strips one pair of quotes), and a line break in a value
// wrote a second setting into the file.
TEST_F(MoxIniFileTest, TextValuesReadBackExactlyAsWritten)
{
    // An unrelated key guards against a write spilling into other settings.
    root.write(QStringLiteral("RACONFIG.INI"), "[APPLICATION]\nOther=kept\n");
    TMoxIniFile ini(path());
    const QString values[] = {QStringLiteral(" padded "), QStringLiteral("\"quoted\""), QStringLiteral("'single'"),
                              QStringLiteral("\""), QStringLiteral("a \"b\" c"), QStringLiteral("tab\t")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        ini.writeText(QStringLiteral("Name"), value);
        // Each value is read through a fresh store, so the check covers the form on disk and not a
        // cached copy.
        EXPECT_EQ(TMoxIniFile(path()).readText(QStringLiteral("Name")), value);
    }
    EXPECT_EQ(ini.readText(QStringLiteral("Other")), QStringLiteral("kept"));
}

// A name with blanks around it (a padded field value) is the trimmed name:
// it used to add a new section or key on every write and never read back.
TEST_F(MoxIniFileTest, NamesWithBlanksAroundThemAreTheTrimmedNames)
{
    root.write(QStringLiteral("RACONFIG.INI"), "[CMF1]\nStore=1\n");
    TMoxIniFile ini(path());
    // Both names are trimmed before matching, so the existing Store in [CMF1] is updated in place.
    ini.writeText(QStringLiteral(" Store "), QStringLiteral("2"), QStringLiteral("CMF1  "));
    EXPECT_EQ(ini.readText(QStringLiteral("Store"), QString(), QStringLiteral("CMF1")), QStringLiteral("2"));
    EXPECT_EQ(ini.readText(QStringLiteral("Store "), QString(), QStringLiteral(" CMF1")), QStringLiteral("2"));
    // The file bytes show that no new section or key was added and that the LF endings stayed.
    EXPECT_EQ(root.read(QStringLiteral("RACONFIG.INI")), QByteArray("[CMF1]\nStore=2\n"));
}

TEST_F(MoxIniFileTest, SettingsThatWouldNotReadBackAreRefusedAndTheFileKept)
{
    const QByteArray before = "[APPLICATION]\nOther=kept\n";
    root.write(QStringLiteral("RACONFIG.INI"), before);
    TMoxIniFile ini(path());
    struct Refused {
        const char* what;
        QString section, key, value;
    };
    // Each case would put text into the file that reads back as another line, a comment, a section
    // or no key at all.
    const Refused cases[] = {
        {"line break in a value", TMoxIniFile::DefaultSection, QStringLiteral("Name"), QStringLiteral("x\nOther=lost")},
        {"carriage return in a value", TMoxIniFile::DefaultSection, QStringLiteral("Name"), QStringLiteral("x\ry")},
        {"line break in a section", QStringLiteral("A]\n[B"), QStringLiteral("Name"), QStringLiteral("x")},
        {"'=' in a key", TMoxIniFile::DefaultSection, QStringLiteral("Other=x"), QStringLiteral("y")},
        {"empty key", TMoxIniFile::DefaultSection, QStringLiteral("  "), QStringLiteral("y")},
        {"key read as a comment", TMoxIniFile::DefaultSection, QStringLiteral(";Name"), QStringLiteral("y")},
        {"key read as a section", TMoxIniFile::DefaultSection, QStringLiteral("[Name"), QStringLiteral("y]")},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ini.writeText(c.key, c.value, c.section);
            ADD_FAILURE() << "written";
        } catch (const RazError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Unable to write the setting ")));
            EXPECT_TRUE(e.text().contains(QStringLiteral("RACONFIG.INI")));
        }
        // The file is compared byte for byte after every refusal, so any partial write fails the
        // test.
        EXPECT_EQ(root.read(QStringLiteral("RACONFIG.INI")), before);
    }
}

TEST_F(MoxIniFileTest, NoRegistryOnThisPlatform)
{
    TMoxIniFile ini(path());
    // Registry calls report no value and no deletion here.
    EXPECT_FALSE(ini.registryValueExists(QStringLiteral("ActiveCompanyId")));
    EXPECT_FALSE(ini.deleteRegistryValue(QStringLiteral("NextDailyProcessingTime")));
}

TEST(StationFilePath, FirstTwoLettersOfTheProgramUpperCased)
{
    // The name is the first two letters of the program's file name, upper-cased, followed by
    // "CONFIG.INI", inside the given data folder.
    EXPECT_EQ(TMoxIniFile::stationFilePath(QStringLiteral("/d/"), QStringLiteral("/usr/bin/raz")),
              QStringLiteral("/d/RACONFIG.INI"));
    EXPECT_EQ(TMoxIniFile::stationFilePath(QStringLiteral("/d/"), QStringLiteral("/opt/x/orbex")),
              QStringLiteral("/d/ORCONFIG.INI"));
}

TEST(DateFormat, DelphiPatternsBecomeQtPatterns)
{
    // Delphi "mm" is a month unless it follows an hour, where it means minutes. "nn" is minutes,
    // and lower-case hours become 24-hour Qt hours.
    const QList<QPair<QString, QString>> cases = {
        {"mm/dd/yyyy", "MM/dd/yyyy"}, {"d/m/yy", "d/M/yy"},     {"dd.mm.yyyy", "dd.MM.yyyy"},
        {"yyyy-mm-dd", "yyyy-MM-dd"}, {"mmm d, yyyy", "MMM d, yyyy"}, {"hh:nn:ss", "HH:mm:ss"},
        {"h:mm", "H:mm"},
    };
    for (const auto& [delphi, qt] : cases)
        EXPECT_EQ(delphiToQtDateFormat(delphi), qt) << qPrintable(delphi);
}

TEST(DateFormat, ProcessWideFormatDrivesFormatAndParse)
{
    // The format is process-wide, so the test sets it back to empty, which gives the default
    // MM/dd/yyyy.
    setShortDateFormat(QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(parseDate(QStringLiteral("05.03.2024")), QDate(2024, 3, 5));
    setShortDateFormat(QString());
    EXPECT_EQ(shortDateFormat(), QStringLiteral("MM/dd/yyyy"));
    // A text holding only a date parses as midnight on that date.
    EXPECT_EQ(parseDateTime(QStringLiteral("03/05/2024")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // 30 December 1899 at midnight, the zero day of Delphi's TDateTime, counts as no date.
    EXPECT_TRUE(isNoDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    EXPECT_FALSE(isNoDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
}
