/*
 * Tests TCompany: the static control-number increment, loading the active company and binding its
 * folder, lookups by id and name, stored counters and the overnight flag, moving a company folder
 * aside, and adding a company with its defaults.
 */
#include "company_fixture.h"

#include "app/raz_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace raz;
using namespace raz::test;

namespace {

struct IncrementCase {
    const char* from;
    const char* to;
};

class ControlIncrementTest : public ::testing::TestWithParam<IncrementCase> {};

TEST_P(ControlIncrementTest, NextControlNumber)
{
    EXPECT_EQ(TCompany::incrementControl(QString::fromLatin1(GetParam().from)).toStdString(), std::string(GetParam().to));
}

// Digits roll 9 to 0 and letters Z to A, carrying left. A carry out of the front adds "1" before a
// digit or "A" before a letter: "Z9" becomes "AA0" and "9Z" becomes "10A". Eight-character values
// wrap without growing, while "9999999" grows to eight. An empty value gives "1".
INSTANTIATE_TEST_SUITE_P(Company, ControlIncrementTest,
                         ::testing::Values(IncrementCase{"A9", "B0"}, IncrementCase{"99", "100"}, IncrementCase{"ZZ", "AAA"},
                                           IncrementCase{"A99", "B00"}, IncrementCase{"99999999", "00000000"},
                                           IncrementCase{"ZZZZZZZZ", "AAAAAAAA"}, IncrementCase{"9999999", "10000000"},
                                           IncrementCase{"Z9", "AA0"}, IncrementCase{"9Z", "10A"}, IncrementCase{"R0041", "R0042"},
                                           IncrementCase{"AZ", "BA"}, IncrementCase{"", "1"}));

class CompanyTest : public CompanyFixture {};

TEST_F(CompanyTest, ActiveCompanyIdOfADeletedCompanyResetsToZero)
{
    addCompany(1, "One", "CMF1");
    // Id 7 has no row, so the accessor falls back to 0 and prompts nothing, unlike Load with an
    // unknown id.
    app().setActiveCompanyId(7);
    TCompany& c = company();
    EXPECT_EQ(c.Id(), 0);
    EXPECT_EQ(app().ActiveCompanyId(), 0);
    EXPECT_TRUE(c.CompanyPath().isEmpty());
    EXPECT_TRUE(app().companyPath().isEmpty());
    // With no active company dbCompany is the folder "Company 1".
    EXPECT_EQ(TDatabase::instance().folder("dbCompany"), app().DataPath() + "Company 1/");
    EXPECT_TRUE(prompt.said().isEmpty());
}

TEST_F(CompanyTest, TheAccessorLoadsTheActiveCompanyAndBindsItsFolder)
{
    addCompany(1, "One", "CMF1");
    addCompany(2, "Two", "CMF2", "B", "A0007", "Q9");
    app().setActiveCompanyId(2);
    TCompany& c = company();
    EXPECT_EQ(c.Id(), 2);
    EXPECT_EQ(c.Name1(), "Two");
    EXPECT_EQ(c.MOXCode(), "CMF2");
    // Type letter B maps to type number 2.
    EXPECT_EQ(c.TypeNumber(), 2);
    EXPECT_EQ(c.CompM1(), "A0007");
    const QString folder = app().DataPath() + "Company 2/";
    EXPECT_EQ(c.CompanyPath(), folder);
    EXPECT_EQ(app().companyPath(), folder);
    // Loading creates the company folder with a Printer subfolder.
    EXPECT_TRUE(QDir(folder + "Printer").exists());
    EXPECT_EQ(TDatabase::instance().folder("dbCompany"), folder);
    // Settings: the columns the table has, in their order; absent ones are skipped.
    EXPECT_EQ(c.settings().join(';').toStdString(), "CompS1=D;CompS2=;CompM1=A0007;CompM2=Q9;CompL1=");
    // Setting names match without regard to case. A column the table lacks reads as an empty
    // string.
    EXPECT_EQ(c.Setting("comps1"), "D");
    EXPECT_EQ(c.Setting("CompM3"), "");
    EXPECT_EQ(&company(), &c);
}

TEST_F(CompanyTest, LoadingAnUnknownCompanyReportsItAndLoadsTheFirst)
{
    addCompany(3, "Three", "CMF3");
    addCompany(4, "Four", "CMF4");
    TCompany c;
    // An unknown id prompts once, then loads the lowest existing id (3) and makes it active.
    c.Load(9);
    EXPECT_EQ(prompt.texts(), QStringList{"Company #9 not found!"});
    EXPECT_EQ(c.Id(), 3);
    EXPECT_EQ(app().ActiveCompanyId(), 3);
}

TEST_F(CompanyTest, SwitchingCompaniesRebindsTheCompanyDatabase)
{
    addCompany(1, "One", "CMF1");
    addCompany(2, "Two", "CMF2");
    TCompany c;
    QSignalSpy changed(&c, &TCompany::activeCompanyChanged);
    c.Load(1);
    auto& db = TDatabase::instance();
    // The table is created through the "company" schema, so it lands in Company 1's folder and
    // must vanish and reappear as Load switches folders.
    db.exec("CREATE TABLE company.Mine (X INTEGER)");
    c.Load(2);
    EXPECT_FALSE(db.tableExists(db.schema("dbCompany"), "Mine"));
    c.Load(1);
    EXPECT_TRUE(db.tableExists(db.schema("dbCompany"), "Mine"));
    // The count of three includes the first Load.
    EXPECT_EQ(changed.count(), 3);
    c.Load(1); // the same folder: nothing to rebind
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(CompanyTest, LookupsByIdAndName)
{
    addCompany(1, "One", "CMF1");
    addCompany(5, "Five", "CMF5");
    TCompany c;
    EXPECT_EQ(c.Count(), 2);
    const QList<QPair<QString, int>> expected = {{"One", 1}, {"Five", 5}};
    EXPECT_EQ(c.List(), expected);
    EXPECT_EQ(c.NameById(5), "Five");
    EXPECT_EQ(c.CMFById(5), "CMF5");
    EXPECT_EQ(c.NameById(6), "");
    EXPECT_EQ(c.IdByName("Five"), 5);
    EXPECT_EQ(c.IdByName("Nobody"), 0);
    // An empty or lower-case c counts as type 1, P is 12, and an unknown letter gives 0.
    for (const auto& [letter, number] : QList<QPair<QString, int>>{{"", 1}, {"C", 1}, {"B", 2}, {"V", 3}, {"P", 12}, {"c", 1}, {"X", 0}})
        EXPECT_EQ(TCompany::TypeOf(letter), number) << qPrintable(letter);
}

TEST_F(CompanyTest, CountersAreStoredInTheRowAndTheObject)
{
    addCompany(1, "One", "CMF1", QString(), "A9", "99");
    TCompany c;
    c.Load(1);
    // Each Advance returns the incremented value and writes it to both the row and the object:
    // "A9" becomes "B0", and "99" becomes "100".
    EXPECT_EQ(c.AdvanceRegistrationControl(), "B0");
    EXPECT_EQ(c.AdvanceInquiryControl(), "100");
    EXPECT_EQ(column("CompM1", 1).toString(), "B0");
    EXPECT_EQ(column("CompM2", 1).toString(), "100");
    EXPECT_EQ(c.Setting("CompM1"), "B0");
    // A cancelled offer puts the counter back.
    c.SetRegistrationControl("A9");
    EXPECT_EQ(column("CompM1", 1).toString(), "A9");
    EXPECT_TRUE(prompt.said().isEmpty());

    // With the row gone, the setter reports the company as not found, yet the object still takes
    // the new value.
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1.Company").arg(data()));
    c.SetInquiryControl("200");
    EXPECT_EQ(prompt.texts(), QStringList{"Company #1 not found!"});
    EXPECT_EQ(c.CompM2(), "200");
}

TEST_F(CompanyTest, OvernightDoneIsKeptInTheRow)
{
    addCompany(1, "One", "CMF1");
    TCompany c;
    c.Load(1);
    EXPECT_FALSE(c.OvernightDone());
    c.setOvernightDone(true);
    EXPECT_TRUE(c.OvernightDone());
    EXPECT_EQ(column("OvernightDone", 1).toInt(), 1);
}

TEST_F(CompanyTest, DeleteFolderMovesTheCompanysFolderAside)
{
    addCompany(4, "Four", "CMF4");
    TCompany c;
    c.Load(4);
    root.write("DATA/Company 4/sub/file.txt", "x");
    root.write("DATA/Company 4/Backup/old.zip", "z");
    c.DeleteFolder();
    EXPECT_FALSE(QDir(app().DataPath() + "Company 4").exists());
    // The folder is renamed under Deleted to a name starting "Company 4 ", and its subfolders go
    // with it.
    const QStringList moved = QDir(app().DataPath() + "Deleted").entryList({QStringLiteral("Company 4 *")}, QDir::Dirs);
    ASSERT_EQ(moved.size(), 1);
    const QString aside = app().DataPath() + "Deleted/" + moved.first();
    EXPECT_TRUE(QFileInfo::exists(aside + "/sub/file.txt"));
    EXPECT_TRUE(QFileInfo::exists(aside + "/Backup/old.zip"));
    TCompany::deleteFolder(0); // no folder "Company 0" is ever touched
    EXPECT_TRUE(QDir(app().DataPath()).exists());
}

TEST_F(CompanyTest, AddGivesTheNextIdAndTheMaintenanceDefaults)
{
    addCompany(4, "Four", "CMF4");
    const int id = TCompany::Add("New Motors", "CMF9", "D123", "v");
    // The new id is one more than the highest existing id (4 becomes 5). The type letter is
    // upper-cased, and MaxPrice and CompS1 get the maintenance defaults.
    EXPECT_EQ(id, 5);
    EXPECT_EQ(column("Name1", 5).toString(), "New Motors");
    EXPECT_EQ(column("CompType", 5).toString(), "V");
    EXPECT_EQ(column("MaxPrice", 5).toString(), "9999900");
    EXPECT_EQ(column("CompS1", 5).toString(), "C");
    EXPECT_EQ(column("DMVCode", 5).toString(), "D123");
    // The shipped project settings do not ask for automatic control numbers.
    EXPECT_EQ(column("UseAutoControl", 5).toInt(), app().project().AlwaysUseAutoControl && app().hasRegistration() ? 1 : 0);
    EXPECT_EQ(column("UseInqAutoControl", 5).toInt(), app().project().AlwaysUseAutoControl && app().hasInquiry() ? 1 : 0);
    // A nine-character CMF and the unknown type Q both throw. The count of 2 afterwards shows that
    // neither inserted a row.
    EXPECT_THROW(TCompany::Add("X", "123456789", "1", ""), RazError);
    EXPECT_THROW(TCompany::Add("X", "1", "1", "Q"), RazError);
    EXPECT_EQ(TCompany().Count(), 2);
}

} // namespace
