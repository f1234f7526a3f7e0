/*
 * Exercises TLogFile on its own and through the application's six standard logs. A log is written
 * newest entry first with CRLF endings, and each entry holds an optional stamp, a one-letter
 * marker and the text. The WriteLog tests create the application object in SetUp and reset it in
 * TearDown, so no application state carries over between tests.
 */
#include "app/clock.h"
#include "app/log_file.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace raz;

TEST(LogFile, NewestEntryFirstWithCrLfMarkersAndStamps)
{
    test::TempRoot root;
    TLogFile log(QStringLiteral("Daily Log"), root.file("LOGS/Overnight.log"));
    {
        // The ScopedClock fixes the time only inside this block, so the stamped "Started" entry
        // carries 07/04/2024 01:02:03.
        ScopedClock at(QDateTime(QDate(2024, 7, 4), QTime(1, 2, 3)));
        log.Write(QStringLiteral("Started"), TLogFile::MarkerI, true);
    }
    // Passing false for the stamp leaves three tabs in place of the date and time, as the expected
    // file text shows.
    log.Write(QStringLiteral("Finished Company Maintenance"), TLogFile::MarkerE, false);
    EXPECT_EQ(root.read("LOGS/Overnight.log"), QByteArray("\t\t\tE  Finished Company Maintenance\r\n"
                                                          "07/04/2024 01:02:03  I  Started\r\n"));
    // lines() returns the entries in file order, so index 0 is the most recent write.
    EXPECT_EQ(log.lines(), QStringList({"\t\t\tE  Finished Company Maintenance", "07/04/2024 01:02:03  I  Started"}));
    log.Clear();
    EXPECT_TRUE(log.lines().isEmpty());
    log.Clear(); // nothing to clear: no error
}

TEST(LogFile, AppVersionOfEightOrMoreIsCutToSeven)
{
    // Each pair is the version given and the version kept: ten and eight characters are cut to the
    // first seven, while seven and empty stay as they are.
    const QList<QPair<QString, QString>> cases = {
        {"1234567890", "1234567"}, {"12345678", "1234567"}, {"1234567", "1234567"}, {"", ""}};
    for (const auto& [given, kept] : cases) {
        TLogFile log;
        log.setAppVersion(given);
        EXPECT_EQ(log.AppVersion(), kept) << qPrintable(given);
    }
}

TEST(LogFile, FilePathFromNameRootAndExtension)
{
    struct Case {
        const char* root;
        const char* name;
        const char* path;
    };
    // The root is used only for a bare name, and a trailing slash on it is not doubled. A name
    // with a folder keeps that folder, and ".LOG" is added only when the name has no extension of
    // its own.
    const Case cases[] = {
        {"/r", "OvrNight.Log", "/r/OvrNight.Log"},
        {"/r/", "Error", "/r/Error.LOG"},
        {"/r", "/elsewhere/AI.Error.log", "/elsewhere/AI.Error.log"},
        {"/r", "/elsewhere/plain", "/elsewhere/plain.LOG"},
    };
    for (const Case& c : cases) {
        TLogFile log(QString(), QString::fromLatin1(c.name));
        log.setLogFileRoot(QString::fromLatin1(c.root));
        EXPECT_EQ(log.FilePath(), QString::fromLatin1(c.path));
    }
    // A log with no file name throws SilentAbort with "No LogFileName" rather than writing
    // anywhere.
    TLogFile unnamed;
    try {
        unnamed.Write(QStringLiteral("x"), 0, false);
        FAIL() << "no abort";
    } catch (const SilentAbort& e) {
        EXPECT_EQ(e.text(), QStringLiteral("No LogFileName"));
    }
}

namespace {
class WriteLogTest : public ::testing::Test {
protected:
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    ZAZAVizavidivav* app = nullptr;
    // The data folder lives in the temporary root, and the program path points under the build's
    // bin folder.
    void SetUp() override { app = &ZAZAVizavidivav::create({root.file("data"), QStringLiteral(RAZ_BIN_DIR "/raz")}); }
    void TearDown() override { ZAZAVizavidivav::reset(); }
};
} // namespace

TEST_F(WriteLogTest, SixLogsInLogsPath)
{
    const QStringList captions = {"Backup Log", "Restore Log", "Daily Log", "Error Log", "Enhanced Error Log", "Others"};
    const QStringList files = {"Backup.log", "Restore.log", "Overnight.log", "Error.log", "Verbose_error.log", "Others.log"};
    // Log indexes run from 0 to LogCount-1, and each maps to a fixed caption and a file inside
    // LogsPath. Index 6 throws RazError.
    for (int i = 0; i < ZAZAVizavidivav::LogCount; ++i) {
        EXPECT_EQ(app->Log(i).LogFileCaption(), captions[i]);
        EXPECT_EQ(app->Log(i).FilePath(), app->LogsPath() + files[i]);
    }
    EXPECT_THROW(app->Log(6), RazError);
}

TEST_F(WriteLogTest, QuotingWhereAndLineBreaks)
{
    // LogError lands in log 3, the error log, with marker E. Its text is quoted, a lone CR becomes
    // one space, and " in Backup" is appended. The CRLF in the second entry becomes two spaces.
    app->LogError(QStringLiteral("Disk full\rretry"), QStringLiteral("Backup"));
    app->WriteLog(3, TLogFile::MarkerA, false, QString(), QStringLiteral("plain\r\ntext"));
    const QStringList lines = app->Log(3).lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("\t\t\tA  plain  text"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("  E  \"Disk full retry\" in Backup"))) << qPrintable(lines[1]);
}

TEST_F(WriteLogTest, NoCompanyMakesNoLogFolderAtTheRoot)
{
    // Recording whether /log already exists keeps the check valid on a machine that has that
    // folder for other reasons.
    const bool rootLogBefore = QDir(QStringLiteral("/log")).exists();
    app->WriteLog(0, TLogFile::MarkerI, true, QString(), QStringLiteral("Backup started"));
    EXPECT_EQ(QDir(QStringLiteral("/log")).exists(), rootLogBefore);
    EXPECT_EQ(app->Log(0).lines().size(), 1);

    // With a company the company's log folder is made; the standard logs stay in LogsPath.
    app->setCompanyPath(app->DataPath() + QStringLiteral("Company 1"));
    // Both writes go to the same Backup log, so its entry count grows to two.
    app->WriteLog(0, TLogFile::MarkerI, true, QString(), QStringLiteral("Backup finished"));
    EXPECT_TRUE(QDir(app->DataPath() + QStringLiteral("Company 1/log")).exists());
    EXPECT_EQ(app->Log(0).lines().size(), 2);
}
