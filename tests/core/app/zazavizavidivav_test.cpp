/*
 * Tests the application object created over a data root and a program path. It covers the folder
 * layout and folder creation, project settings and strings read from shipped or local files,
 * station settings in RACONFIG.INI and its companion RACONFIGRUZ.INI, the daily processing window
 * and the autostart entry. The object is one global made by create and cleared by reset, so each
 * test that creates one resets it before ending.
 */
#include "app/clock.h"
#include "app/date_format.h"
#include "app/raz_error.h"
#include "app/shipped_files.h"
#include "app/zazavizavidivav.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace raz;

namespace {

// The application object over a fresh data root, with the shipped files of the build.
class AppTest : public ::testing::Test {
protected:
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    ZAZAVizavidivav* app = nullptr;

    // Shipped files are read from the data folder beside the program, here the build's own
    // program.
    void SetUp() override { app = &ZAZAVizavidivav::create({root.path(), QStringLiteral(RAZ_BIN_DIR "/raz")}); }
    // Clears the global object so no test sees one left by another.
    void TearDown() override { ZAZAVizavidivav::reset(); }
    // Builds the expected absolute path of a file or folder under the data root; an empty name
    // gives the root with a trailing slash.
    QString r(const char* relative) const { return root.path() + QLatin1Char('/') + QString::fromLatin1(relative); }
};

} // namespace

TEST_F(AppTest, FolderLayoutUnderTheDataRootAndFoldersExist)
{
    // Every folder path ends with '/', and BasePath lies inside DataPath.
    const QList<QPair<QString, QString>> expected = {
        {app->BasePath(), r("DATA/BASE/")},   {app->DataPath(), r("DATA/")},
        {app->TblsPath(), r("TBLS/")},        {app->LogsPath(), r("LOGS/")},
        {app->TempPath(), r("TEMP/")},        {app->UpdatesPath(), r("UPDATES/")},
        {app->ImportPath(), r("IMPORT/")},    {app->ExportPath(), r("EXPORT/")},
        {app->HlinkPath(), r("Hlink32/")},    {app->DefaultImportDir(), r("MoxImport/")},
        {app->DefaultExportDir(), r("MoxExport/")},
    };
    for (const auto& [actual, want] : expected)
        EXPECT_EQ(actual, want);
    // These folders are made by create itself, before any test code runs.
    for (const QString& made : {app->BasePath(), app->DataPath(), app->ImportPath(), app->LogsPath(), app->TblsPath(),
                                app->DefaultImportDir(), app->DefaultExportDir(), app->TempPath(), app->UpdatesPath()})
        EXPECT_TRUE(QDir(made).exists()) << qPrintable(made);
    EXPECT_EQ(app->DataRoot(), r(""));
    EXPECT_EQ(app->ExePath(), QStringLiteral(RAZ_BIN_DIR "/"));
    EXPECT_EQ(app->StationConfig().fileName(), r("RACONFIG.INI"));
    EXPECT_EQ(app->RuzIni().fileName(), r("RACONFIGRUZ.INI"));
    EXPECT_EQ(&raz::app(), app);
    // A normal start shows no message.
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(prompt.texts().join('\n'));
}

TEST_F(AppTest, ShippedProjectSettingsAndStrings)
{
    EXPECT_EQ(app->project().StateCode, QStringLiteral("IN"));
    EXPECT_EQ(app->title(), QStringLiteral("MOX Indiana RAZ"));
    EXPECT_EQ(app->stateProductTitle(), QStringLiteral("Indiana RAZ"));
    EXPECT_EQ(app->stateCodeProductTitle(), QStringLiteral("IN RAZ"));
    EXPECT_TRUE(app->hasRegistration());
    EXPECT_TRUE(app->hasInquiry());
    EXPECT_EQ(app->project().StateTaxRate, 7);
    EXPECT_EQ(app->project().ConditionalTabooChars, QStringLiteral("!\"$&'*+.:=?_"));
    EXPECT_EQ(app->project().UnconditionalTabooChars, QStringLiteral("%();<>@[]^`{|}~"));
    EXPECT_EQ(app->VersionCaption(), QStringLiteral("Indiana RAZ Version 1.0 Build 2025.06.01"));
    EXPECT_EQ(app->ProductIdentTail(), app->ProductIdent().right(5));
    EXPECT_EQ(app->ProductIdentTail().size(), 5);
    EXPECT_TRUE(app->AboutNotice().contains(QStringLiteral("2025")));
    EXPECT_EQ(shortDateFormat(), QStringLiteral("MM/dd/yyyy"));
    EXPECT_TRUE(prompt.said().isEmpty());
    // A missing string resource gives an empty string and reports the number through the prompt.
    EXPECT_EQ(app->resourceString(12345), QString());
    EXPECT_TRUE(prompt.saw(QStringLiteral("String resource 12345 not found.")));
}

TEST(AppProject, OwnProjectFileDefaultsUrlOrderAndFeatureSections)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    // A project file with only a few keys and a Deals section, next to a string table with one
    // malformed line.
    root.write(QStringLiteral("bin/data/RAZ.ini"),
               "[Project]\nStateName=Ohio\nStateCode=OH\nHelpURL=h\nSupportURL=s\nTransactionSpec=REGT=5, TINQ=2\n"
               "ManualImportDMS=ARG, \"XYZ\"\nShortDateFormat=dd.mm.yyyy\n[Deals]\n");
    root.write(QStringLiteral("bin/data/strings/OHRAZ.strings"), "19002=Ohio\nnot a string line\n19030=B7\n");
    const ZAZAVizavidivav& app = ZAZAVizavidivav::create({root.file("data"), root.file("bin/raz")});
    EXPECT_EQ(app.title(), QStringLiteral("MOX Ohio RAZ"));
    EXPECT_TRUE(app.hasRegistration()); // "Deals" stands for "Registration"
    EXPECT_FALSE(app.hasInquiry());
    // Keys absent from the file take their defaults.
    EXPECT_EQ(app.project().RegtSteps, 1);
    EXPECT_EQ(app.project().TitleAppCopyNo, 2);
    EXPECT_TRUE(app.project().ShowImportedRecords);
    EXPECT_EQ(app.project().NameKeys, QStringLiteral("RAZ"));
    // List entries are trimmed and unquoted.
    EXPECT_EQ(app.project().ManualImportDMS, QStringList({"ARG", "XYZ"}));
    // The results fit a bit test on the TransactionSpec values: REGT=5 is 4+1, so 4 is set and 2
    // is not, while TINQ=2 has 2 set.
    EXPECT_TRUE(app.supportsFeature(QStringLiteral("REGT"), 4));
    EXPECT_FALSE(app.supportsFeature(QStringLiteral("REGT"), 2));
    EXPECT_TRUE(app.supportsFeature(QStringLiteral("TINQ"), 2));
    QStringList names;
    for (const auto& u : app.urls())
        names << u.first;
    // urls lists every known URL key in this fixed order whether or not the file sets it. url
    // looks a name up without regard to case and gives an empty string for an unknown one.
    EXPECT_EQ(names, QStringList({"SupportURL", "ContactURL", "MakeViewURL", "ZipcodeURL", "InsuranceURL",
                                  "StateLinkURL", "DMVLinkURL", "HelpURL", "LienURL", "FeeCalcURL"}));
    EXPECT_EQ(app.url(QStringLiteral("helpurl")), QStringLiteral("h"));
    EXPECT_EQ(app.url(QStringLiteral("Nothing")), QString());
    // The file's ShortDateFormat applies globally, and its "mm" here yields the month.
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    // The caption is built from strings 19002 and 19030 of the state's table.
    EXPECT_EQ(app.VersionCaption(), QStringLiteral("Ohio Build B7"));
    EXPECT_EQ(app.AboutNotice(), QStringLiteral("Copyright (c) MOX. All rights reserved."));
    // The malformed line is reported with file name and line number, and the lines after it still
    // load.
    EXPECT_TRUE(prompt.texts().join('\n').contains(QStringLiteral("OHRAZ.strings, line 2")));
    ZAZAVizavidivav::reset();
    // The date format is global and outlives reset, so it is put back by hand.
    setShortDateFormat(QString());
}

TEST(AppProject, NoProjectFileAndNoStringTable)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    const ZAZAVizavidivav& app = ZAZAVizavidivav::create({root.file("data"), root.file("bin/raz")});
    // With no project file the state name is empty, which leaves two blanks in the title.
    EXPECT_EQ(app.title(), QStringLiteral("MOX  RAZ"));
    EXPECT_FALSE(app.hasRegistration());
    EXPECT_EQ(app.project().ManualImportDMS, QStringList({"ARG"}));
    EXPECT_EQ(app.VersionCaption(), QStringLiteral(" Build "));
    EXPECT_EQ(app.ProductIdent(), QString());
    // Each string lookup without a table reports the same error, three times during this start.
    EXPECT_EQ(prompt.texts(), QStringList(3, QStringLiteral("String resource table not initialized.")));
    ZAZAVizavidivav::reset();
}

TEST(AppFolders, FolderThatCannotBeCreatedIsReportedAndStartUpGoesOn)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    // A plain file named DATA blocks that folder and the BASE folder inside it.
    root.write(QStringLiteral("data/DATA"), "a file where the data folder belongs");
    const ZAZAVizavidivav& app = ZAZAVizavidivav::create({root.file("data"), QStringLiteral(RAZ_BIN_DIR "/raz")});
    // Both failures are reported as errors, BasePath before DataPath, and creating the other
    // folders goes on.
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("Unable to create directory ") + app.BasePath(),
                                           QStringLiteral("Unable to create directory ") + app.DataPath()}));
    EXPECT_EQ(prompt.said().first().kind, Prompt::Kind::Error);
    EXPECT_TRUE(QDir(app.LogsPath()).exists());
    EXPECT_TRUE(QDir(app.UpdatesPath()).exists());
    ZAZAVizavidivav::reset();
}

TEST(AppVersion, FourPartFileVersion)
{
    // Missing parts are filled with 0 up to four, and an empty version gives all zeros.
    EXPECT_EQ(fileVersionFrom(QString()), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(fileVersionFrom(QStringLiteral("0.1.0")), QStringLiteral("0.1.0.0"));
    EXPECT_EQ(fileVersionFrom(QStringLiteral("1.2.3.4")), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(FileVersion().count(QLatin1Char('.')), 3);
}

TEST(AppAccessor, NoObjectIsAnError)
{
    // Without a live object the accessor throws instead of returning a reference.
    ZAZAVizavidivav::reset();
    EXPECT_THROW(raz::app(), RazError);
}

TEST_F(AppTest, StationSettingDefaults)
{
    EXPECT_EQ(app->ActiveCompanyId(), 0);
    EXPECT_EQ(app->StationType(), 0);
    EXPECT_EQ(app->RegProcType(), 1);
    EXPECT_EQ(app->HlinkTokenTimeout(), 1800);
    EXPECT_EQ(app->LastTemplate(), QStringLiteral("<none>"));
    EXPECT_EQ(app->FilePurgeDays(), 60);
    EXPECT_EQ(app->ReportsPurgeDays(), 60);
    EXPECT_EQ(app->RegPurgeDays(), 30);
    EXPECT_EQ(app->InquiryPurgeDays(), 30);
    EXPECT_EQ(app->AcctPurgeDays(), 30);
    EXPECT_EQ(app->ImportDir(), app->DefaultImportDir());
    EXPECT_EQ(app->PullTicketCopies(), 1);
    EXPECT_EQ(app->PreloadPrint(), 1);
    EXPECT_TRUE(app->DocScanOption());
    EXPECT_EQ(app->EncUpgrade(), QStringLiteral("Successful"));
    EXPECT_FALSE(app->LastDateProcessed().isValid());
    EXPECT_EQ(app->TitleAppCopies(), app->project().TitleAppCopyNo);
    EXPECT_EQ(ZAZAVizavidivav::stationTypeName(1), QStringLiteral("F & I Station"));
    // Reading never writes a file.
    EXPECT_FALSE(QFile::exists(app->StationConfig().fileName()));
}

TEST_F(AppTest, StationSettingRules)
{
    EXPECT_EQ(app->DirImpDefaultImportBy(), QStringLiteral("SN"));
    app->setDirImpDefaultImportBy(QStringLiteral("VIN"));
    EXPECT_EQ(app->DirImpDefaultImportBy(), QStringLiteral("VIN"));

    // An empty transaction type reads back as the default SN.
    app->setDirImpDefaultImportTransType(QString());
    EXPECT_EQ(app->DirImpDefaultImportTransType(), QStringLiteral("SN"));

    EXPECT_FALSE(app->ImportFileSelect());
    app->setImportExtension(QStringLiteral("arg")); // listed in ManualImportDMS
    // ImportFileSelect is true when the import extension is one of ManualImportDMS, compared
    // without regard to case.
    EXPECT_TRUE(app->ImportFileSelect());
    app->setImportExtension(QStringLiteral("ADP"));
    EXPECT_FALSE(app->ImportFileSelect());

    app->setPreloadPrint(0);
    EXPECT_EQ(app->PreloadPrint(), 0);
    app->setPreloadPrint(2); // "Print" comes back as Print
    EXPECT_EQ(app->PreloadPrint(), 2);
    // A value outside the accepted ones, 7 here, reads back as 2.
    app->setPreloadPrint(7);
    EXPECT_EQ(app->PreloadPrint(), 2);
    // Each index is stored under its own key, ACCTInterface plus the number; an unset index reads
    // 0.
    app->setACCTInterface(3, 2);
    EXPECT_EQ(app->ACCTInterface(3), 2);
    EXPECT_EQ(app->ACCTInterface(4), 0);
    EXPECT_TRUE(app->StationConfig().valueExists(QStringLiteral("ACCTInterface3")));
}

TEST_F(AppTest, NextDailyProcessingTimeRule)
{
    // At 14:00 the next run falls on the next day, between 01:00 and 01:00 plus 149 minutes, that
    // is 03:29, on a whole minute. Each of the 20 calls has to stay within these bounds.
    ScopedClock fixed(QDateTime(QDate(2024, 5, 10), QTime(14, 0)));
    const QDateTime window0(QDate(2024, 5, 11), QTime(1, 0));
    for (int i = 0; i < 20; ++i) {
        const QDateTime d = app->NextDailyProcessingTime();
        EXPECT_GE(d, window0);
        EXPECT_LE(d, window0.addSecs(149 * 60));
        EXPECT_EQ(d.time().second(), 0);
    }
    // A stored time after 03:30 keeps its day and takes a time in the window.
    app->StationConfig().writeDateTime(QStringLiteral("NextDailyProcessingTime"),
                                       QDateTime(QDate(2024, 6, 1), QTime(4, 0)));
    const QDateTime moved = app->NextDailyProcessingTime();
    EXPECT_EQ(moved.date(), QDate(2024, 6, 1));
    EXPECT_GE(moved.time(), QTime(1, 0));
    EXPECT_LE(moved.time(), QTime(3, 29));
    // Writing adds 0.00003 of a day.
    app->setNextDailyProcessingTime(QDateTime(QDate(2024, 6, 2), QTime(2, 0, 0)));
    // 0.00003 of a day is 2.592 seconds, which reads back as 02:00:02.
    EXPECT_EQ(app->NextDailyProcessingTime(), QDateTime(QDate(2024, 6, 2), QTime(2, 0, 2)));
    // 03:30 itself is not later than 03:30.
    app->StationConfig().writeDateTime(QStringLiteral("NextDailyProcessingTime"),
                                       QDateTime(QDate(2024, 6, 3), QTime(3, 30)));
    EXPECT_EQ(app->NextDailyProcessingTime(), QDateTime(QDate(2024, 6, 3), QTime(3, 30)));
}

TEST_F(AppTest, DirectImportSettingsAndTheRuzCompanion)
{
    // The four values are CISIMPDMS, EnterpriseID, StoreID and DMSExtn, stored in that order in a
    // station file section named by the company.
    ASSERT_TRUE(app->saveDirectImportSettings(QStringLiteral("C100"), {"Y", "E1", "S2", "ADP"}));
    const auto s = app->directImportSettings(QStringLiteral("C100"));
    EXPECT_EQ(s.EnterpriseID, QStringLiteral("E1"));
    EXPECT_EQ(s.DMSExtn, QStringLiteral("ADP"));
    EXPECT_EQ(app->StationConfig().readSection(QStringLiteral("C100")),
              QStringList({"CISIMPDMS=Y", "EnterpriseID=E1", "StoreID=S2", "DMSExtn=ADP"}));
    // The companion file keeps the enterprise and store under a section named by company plus DMS
    // extension, C100ADP here, which the erase removes.
    EXPECT_EQ(app->ruzEnt(QStringLiteral("C100"), QStringLiteral("ADP")), QStringLiteral("E1"));
    EXPECT_EQ(app->ruzStore(QStringLiteral("C100"), QStringLiteral("ADP")), QStringLiteral("S2"));
    app->eraseDirectImportEntry(QStringLiteral("C100"), QStringLiteral("ADP"));
    EXPECT_FALSE(app->RuzIni().sectionExists(QStringLiteral("C100ADP")));
}

TEST_F(AppTest, SaveDirectImportReportsFailure)
{
    // A folder in place of the companion file makes its write fail.
    QDir().mkpath(app->RuzIni().fileName());
    // A failed write is reported by a false return rather than an exception.
    EXPECT_FALSE(app->saveDirectImportSettings(QStringLiteral("C100"), {"Y", "E1", "S2", "ADP"}));
}

TEST_F(AppTest, LoadWithWindowsIsAnAutostartEntry)
{
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Points the configuration home into the temporary root so the entry lands there and not in
    // the user's own folders.
    qputenv("XDG_CONFIG_HOME", root.file("config").toUtf8());
    const QString entry = root.file("config/autostart/raz.desktop");
    EXPECT_EQ(ZAZAVizavidivav::autostartFilePath(), entry);
    app->setLoadWithWindows(true);
    EXPECT_TRUE(app->LoadWithWindows());
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The Exec line quotes the program path and passes AUTO.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"" RAZ_BIN_DIR "/raz\" AUTO\n"))) << qPrintable(text);
    app->setLoadWithWindows(false);
    EXPECT_FALSE(app->LoadWithWindows());
    EXPECT_FALSE(QFile::exists(entry));
    // isNull tells an unset variable from an empty one, so the old environment is restored
    // exactly.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST(AutostartEntry, ProgramPathIsQuotedAsLaunchersReadIt)
{
    // Each file line as a launcher unescapes it: string escapes first, then the
    // quoting of the Exec argument. A '$' or '`' left bare would be expanded,
    // a bare '%' taken as a field code.
    const struct {
        const char* program;
        const char* execLine;
    } cases[] = {
        {"/opt/raz/raz", R"(Exec="/opt/raz/raz" AUTO)"},
        {"/opt/my raz/raz", R"(Exec="/opt/my raz/raz" AUTO)"},
        {"/opt/r$HOME/raz", R"(Exec="/opt/r\\$HOME/raz" AUTO)"},
        {"/opt/r`id`/raz", R"(Exec="/opt/r\\`id\\`/raz" AUTO)"},
        {"/opt/a\"b/raz", R"(Exec="/opt/a\\"b/raz" AUTO)"},
        {"/opt/a\\b/raz", R"(Exec="/opt/a\\\\b/raz" AUTO)"},
        {"/opt/100%u/raz", R"(Exec="/opt/100%%u/raz" AUTO)"},
    };
    // For example, '$' first becomes \$ inside the quoted argument, and the string escape then
    // doubles that backslash to \\$ in the file, while '%' is doubled to %%.
    for (const auto& c : cases) {
        const QString entry = ZAZAVizavidivav::autostartEntry(QStringLiteral("RAZ"), QString::fromUtf8(c.program));
        EXPECT_TRUE(entry.split(QLatin1Char('\n')).contains(QString::fromUtf8(c.execLine)))
            << c.program << "\n" << qPrintable(entry);
    }
}

TEST(AutostartEntry, LineBreakInPathOrTitleIsRefused)
{
    // A line break would start a line of its own choosing in the entry.
    EXPECT_THROW(ZAZAVizavidivav::autostartEntry(QStringLiteral("RAZ"), QStringLiteral("/opt/raz\nExec=/bin/sh")), RazError);
    EXPECT_THROW(ZAZAVizavidivav::autostartEntry(QStringLiteral("RAZ\nHidden=true"), QStringLiteral("/opt/raz/raz")), RazError);
}

TEST(MessageIndicator, OnOffAndRepeatedState)
{
    TEVRMessage indicator;
    QList<bool> shown;
    // The first call changes nothing and records nothing. Of the two changes that follow, only the
    // one back to off reaches the target.
    indicator.setTarget([&](bool visible) { shown << visible; });
    indicator.setActive(false); // already off: nothing happens
    EXPECT_TRUE(shown.isEmpty());
    indicator.setActive(true);
    EXPECT_TRUE(indicator.isActive());
    indicator.setActive(false);
    EXPECT_FALSE(indicator.isActive());
    EXPECT_EQ(shown, QList<bool>({false}));
}

TEST(ShippedFilesTest, ANameFindsItsFileWithoutRegardToCase)
{
    test::TempRoot root;
    const QString data = root.path() + QStringLiteral("/bin/data/");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("tbls")));
    for (const char* file : {"CDVQuery.Txt", "tbls/Make.csv"}) {
        QFile f(data + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Names resolve under the data folder of the given program folder, ignoring case in the file
    // name; a missing file gives the path where it would be.
    const ShippedFiles shipped(root.path() + QStringLiteral("/bin"));
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"CDVQuery.Txt", "CDVQuery.Txt"}, // exact
        {"CDVQuery.TXT", "CDVQuery.Txt"}, // the sign-on's spelling
        {"cdvquery.txt", "CDVQuery.Txt"},
        {"tbls/MAKE.CSV", "tbls/Make.csv"},
        {"Missing.txt", "Missing.txt"}, // named where it would be
    };
    for (const auto& c : cases)
        EXPECT_EQ(shipped.path(QString::fromLatin1(c.asked)), data + QString::fromLatin1(c.found)) << c.asked;
    EXPECT_TRUE(shipped.exists(QStringLiteral("CDVQUERY.TXT")));
    EXPECT_FALSE(shipped.exists(QStringLiteral("Missing.txt")));
}
