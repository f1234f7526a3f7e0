// The shared helpers of the maintenance data module: ZIP explosion, folder
// tokens, statements kept in INI files and the record number counters.

#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "maintenance/explode_zip.h"
#include "maintenance/ini_statement.h"
#include "maintenance/next_id_counter.h"
#include "maintenance/path_tokens.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

namespace {

using raz::TDatabase;

// Builds a temporary root and a fresh database with three folder bindings. It then creates small
// zipcodes and lookup tables so the ZIP explosion has known rows.
class MaintenanceHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ZAZAVizavidivav is created over the temp root first, because the bindings below take
        // their folders from raz::app().
        raz::ZAZAVizavidivav::create({root.path(), QString()});
        // Shutting down before instance() means the bindings and tables below go into a new
        // database rather than one a previous test left.
        TDatabase::shutdown();
        auto& db = TDatabase::instance();
        db.bind(QStringLiteral("dbTbls"), raz::app().TblsPath());
        db.bind(QStringLiteral("dbData"), raz::app().DataPath());
        // dbCompany points at the Company 1 folder under the data folder, the same folder
        // :Company: resolves to when no company is current.
        db.bind(QStringLiteral("dbCompany"), raz::app().DataPath() + QStringLiteral("Company 1/"));
        db.exec(QStringLiteral("create table tbls.zipcodes (ZipCode VARCHAR(5), City VARCHAR(30), State VARCHAR(2), "
                               "County VARCHAR(35), ZipSeq SMALLINT)"));
        db.exec(QStringLiteral("create table tbls.lookup (TableName VARCHAR(15), Code VARCHAR(10), "
                               "Description VARCHAR(60), SortOrder INTEGER)"));
        // ZIP 46060 has two cities in one state. ZIP 47711 has rows in two states with different
        // counties. ZIP 46321 has a long city name that the lookup overrides.
        const QVariantList zips[] = {
            {"46201", "INDIANAPOLIS", "IN", "49", 1},
            {"46060", "NOBLESVILLE", "IN", "29", 1},
            {"46060", "FISHERS", "IN", "29", 2},
            {"47711", "EVANSVILLE", "IN", "82", 1},
            {"47711", "EVANSVILLE", "KY", "HENDERSON", 2},
            {"46321", "MUNSTER TOWN OF THE LAKE", "IN", "45", 1},
        };
        for (const QVariantList& z : zips)
            db.exec(QStringLiteral("insert into tbls.zipcodes values (?, ?, ?, ?, ?)"), z);
        // The ZIPOVER lookup row gives ZIP 46321 the short name MUNSTER, which is used in place of
        // the long city name.
        db.exec(QStringLiteral("insert into tbls.lookup values ('ZIPOVER', '46321', 'MUNSTER', 1)"));
    }
    void TearDown() override
    {
        // Shuts down in the reverse of SetUp's order: the database first, then the
        // ZAZAVizavidivav.
        TDatabase::shutdown();
        raz::ZAZAVizavidivav::reset();
    }

    // Holds ExplodeZIP's in/out arguments: the city list, state, county and the index of the
    // current city in that list.
    struct Exploded {
        QStringList cities;
        QString state, county;
        int index;
    };
    // Seeds the outputs as a form would: the current city as the only entry with index 0, or an
    // empty list with -1. The given state is passed in, and county is set to X so a test can see
    // it overwritten or cleared.
    static Exploded explode(const QString& zip, const QString& currentCity, const QString& state = QString())
    {
        Exploded e{currentCity.isEmpty() ? QStringList() : QStringList{currentCity}, state, QStringLiteral("X"),
                   currentCity.isEmpty() ? -1 : 0};
        raz::ExplodeZIP(zip, e.cities, e.state, e.county, e.index);
        return e;
    }

    raz::test::TempRoot root;
};

// A ZIP shorter than five characters clears the cities, state and county even when a city and
// state were set.
TEST_F(MaintenanceHelpers, ZipOfFourCharactersClearsCityStateAndCounty)
{
    const Exploded e = explode(QStringLiteral("4620"), QStringLiteral("INDIANAPOLIS"), QStringLiteral("IN"));
    EXPECT_TRUE(e.cities.isEmpty());
    EXPECT_TRUE(e.state.isEmpty());
    EXPECT_TRUE(e.county.isEmpty());
}

// The current city matches without regard to case: fishers finds FISHERS at index 1, after
// NOBLESVILLE.
TEST_F(MaintenanceHelpers, ZipWithTwoCitiesPointsAtTheCurrentSecondCity)
{
    const Exploded e = explode(QStringLiteral("46060"), QStringLiteral("fishers"));
    EXPECT_EQ(e.cities, QStringList({"NOBLESVILLE", "FISHERS"}));
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.state, QStringLiteral("IN"));
    EXPECT_EQ(e.county, QStringLiteral("29"));
}

TEST_F(MaintenanceHelpers, NineDigitZipUsesItsFirstFiveAndStateNarrowsTheRows)
{
    // Only the first five digits, 47711, are looked up. With no state given, both rows count and
    // the city appears once.
    Exploded e = explode(QStringLiteral("477110001"), QString());
    EXPECT_EQ(e.cities, QStringList({"EVANSVILLE"}));
    EXPECT_EQ(e.index, -1); // no current city: the engine takes the only entry itself
    EXPECT_EQ(e.state, QStringLiteral("KY")) << "state and county of the last row";
    // Giving state IN narrows the lookup to the IN row, so the county becomes 82 instead of
    // HENDERSON.
    e = explode(QStringLiteral("47711"), QString(), QStringLiteral("IN"));
    EXPECT_EQ(e.state, QStringLiteral("IN"));
    EXPECT_EQ(e.county, QStringLiteral("82"));
}

TEST_F(MaintenanceHelpers, LongCityNameGivesWayToItsShortName)
{
    // The lookup override replaces the long city name, so only MUNSTER is offered.
    const Exploded e = explode(QStringLiteral("46321"), QString());
    EXPECT_EQ(e.cities, QStringList({"MUNSTER"}));
}

TEST_F(MaintenanceHelpers, UnknownZipOrStateGivesNothing)
{
    // An unknown ZIP clears everything, including the seeded city X and county X.
    Exploded e = explode(QStringLiteral("99999"), QStringLiteral("X"));
    EXPECT_TRUE(e.cities.isEmpty());
    EXPECT_TRUE(e.state.isEmpty());
    EXPECT_TRUE(e.county.isEmpty());
    // A state with a quote in it is a value like any other.
    e = explode(QStringLiteral("46201"), QString(), QStringLiteral("I'N"));
    EXPECT_TRUE(e.cities.isEmpty());
}

TEST_F(MaintenanceHelpers, PathTokensBecomeFolders)
{
    // Both :tbls: and :COMMONTBLS: give the tables folder and :DATA: gives the data folder; the
    // text around the tokens is kept.
    const auto& a = raz::app();
    EXPECT_EQ(raz::ReplacePathTokens(QStringLiteral("select * from \":tbls:lookup.db\"")),
              QStringLiteral("select * from \"") + a.TblsPath() + QStringLiteral("lookup.db\""));
    EXPECT_EQ(raz::ReplacePathTokens(QStringLiteral(":DATA:x :COMMONTBLS:y")),
              a.DataPath() + QStringLiteral("x ") + a.TblsPath() + QStringLiteral("y"));
    // With no company current, company 1's folder.
    EXPECT_EQ(raz::ReplacePathTokens(QStringLiteral(":Company:Regt.db")),
              a.DataPath() + QStringLiteral("Company 1/Regt.db"));
}

TEST_F(MaintenanceHelpers, StatementFromIniJoinsTheSectionOrReadsOneKey)
{
    // Line2 appears twice. The joined section keeps both lines in file order, separated by
    // newlines, with the path token replaced.
    root.write(QStringLiteral("stmts.ini"), "[Report]\nLine1=select *\nLine2=from \":DATA:owner.db\"\nLine2=where 1\n");
    // The section is named report here and Report in the file, so section names match without
    // regard to case.
    EXPECT_EQ(raz::StatementFromIni(QStringLiteral("stmts.ini"), QStringLiteral("report")),
              QStringLiteral("select *\nfrom \"") + raz::app().DataPath() + QStringLiteral("owner.db\"\nwhere 1"));
    EXPECT_EQ(raz::StatementFromIni(QStringLiteral("stmts.ini"), QStringLiteral("Report"), QStringLiteral("Line1")),
              QStringLiteral("select *"));
    // A missing key, a missing section and a missing file all return this same text, not an empty
    // string or an error.
    const QString missing = QStringLiteral("Section or Key is not available");
    EXPECT_EQ(raz::StatementFromIni(QStringLiteral("stmts.ini"), QStringLiteral("Report"), QStringLiteral("Nope")), missing);
    EXPECT_EQ(raz::StatementFromIni(QStringLiteral("stmts.ini"), QStringLiteral("Other")), missing);
    EXPECT_EQ(raz::StatementFromIni(QStringLiteral("absent.ini"), QStringLiteral("Report")), missing);
}

TEST_F(MaintenanceHelpers, NextIdIsTheHighestIdPlusOneReadAtEachRequest)
{
    auto& db = TDatabase::instance();
    db.exec(QStringLiteral("create table data.Lien (Id INTEGER, Name VARCHAR(45))"));
    // The counter runs its max(id) query on every next() call, so it holds no number between
    // calls.
    const raz::TNextIdCounter counter(QStringLiteral("dbData"), QStringLiteral("select max(id) from Lien.db"));
    EXPECT_EQ(counter.next(), 1) << "an empty table starts at 1";
    // Rows written by another program meanwhile are seen at once.
    db.exec(QStringLiteral("insert into data.Lien values (41, 'A')"));
    // The table's highest Id is now 41, so the next number is 42.
    EXPECT_EQ(counter.next(), 42);
}

} // namespace

#include "app/company.h"
#include "data/table.h"
#include "maintenance/maintenance_row_rules.h"

namespace {

// The row rules over small versions of the common tables.
class RowRules : public MaintenanceHelpers {
protected:
    // Adds small Company, Dealer, Owner and Lien tables with one company of type V and one owner
    // with Id 7, and loads company 1 as current.
    void SetUp() override
    {
        MaintenanceHelpers::SetUp();
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("create table data.Company (Id INTEGER, CompType VARCHAR(1), Name1 VARCHAR(40), "
                               "Name2 VARCHAR(40), DMVCode VARCHAR(8), MaxPrice VARCHAR(7), CompS1 VARCHAR(10), "
                               "UseAutoControl BOOLEAN, UseInqAutoControl BOOLEAN)"));
        db.exec(QStringLiteral("create table data.Dealer (Id INTEGER, Name VARCHAR(30), Number VARCHAR(9))"));
        db.exec(QStringLiteral("create table data.Owner (Id INTEGER, Name VARCHAR(45), OwnerType VARCHAR(1), "
                               "SalvageInd VARCHAR(1), Migration VARCHAR(1))"));
        db.exec(QStringLiteral("create table data.Lien (Id INTEGER, Name VARCHAR(45), Private BOOLEAN, Migration VARCHAR(1))"));
        db.exec(QStringLiteral("insert into data.Company (Id, CompType, Name1) values (1, 'V', 'SALVAGE ONE')"));
        db.exec(QStringLiteral("insert into data.Owner (Id, Name) values (7, 'OLD')"));
        // New-owner defaults are read from the current company, so it is loaded before any test
        // appends a row.
        raz::company().Load(1);
    }
    void TearDown() override
    {
        // The company is reset before the database shuts down, in the reverse of SetUp's order.
        raz::TCompany::reset();
        MaintenanceHelpers::TearDown();
    }
    raz::TMaintenanceRowRules rules;
};

TEST_F(RowRules, NewOwnersAndLienholdersGetNumbersAndDefaults)
{
    raz::TTable owner(QStringLiteral("dbData"), QStringLiteral("Owner.db"));
    rules.installOwner(owner);
    owner.open();
    owner.append();
    EXPECT_EQ(owner.fieldByName(QStringLiteral("OwnerType"))->asString(), QStringLiteral("C")) << "a salvage dealer's owner";
    EXPECT_EQ(owner.fieldByName(QStringLiteral("SalvageInd"))->asString(), QStringLiteral("P"));
    owner.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("NEW"));
    // Migration is cleared before the post to show that the rule sets it to Y when the row is
    // written.
    owner.fieldByName(QStringLiteral("Migration"))->clear();
    owner.post();
    // Owner 7 already exists, so the new row takes 8.
    EXPECT_EQ(owner.fieldByName(QStringLiteral("Id"))->asInteger(), 8) << "numbered when written";
    EXPECT_EQ(TDatabase::instance().scalar(QStringLiteral("select Migration from data.Owner where Id = 8")).toString(),
              QStringLiteral("Y"));

    raz::TTable lien(QStringLiteral("dbData"), QStringLiteral("Lien.db"));
    rules.installLien(lien);
    lien.open();
    lien.append();
    EXPECT_TRUE(lien.fieldByName(QStringLiteral("Private"))->asBoolean());
    lien.post();
    // The Lien table starts empty, so the first post gives 1 and the next gives 2.
    EXPECT_EQ(lien.fieldByName(QStringLiteral("Id"))->asInteger(), 1);
    lien.append();
    lien.post();
    EXPECT_EQ(lien.fieldByName(QStringLiteral("Id"))->asInteger(), 2);
}

// Two stations on one data folder, each with its own rules and table, keying a
// new owner at the same time: each row gets its own number.
TEST_F(RowRules, TwoStationsKeyingAtOnceGetDifferentNumbers)
{
    raz::TMaintenanceRowRules otherStation;
    raz::TTable here(QStringLiteral("dbData"), QStringLiteral("Owner.db"));
    raz::TTable there(QStringLiteral("dbData"), QStringLiteral("Owner.db"));
    rules.installOwner(here);
    otherStation.installOwner(there);
    here.open();
    there.open();
    // Both rows are appended before either posts. Numbers come from the table's current highest Id
    // at post time, so HERE takes 8 and THERE, seeing it, takes 9; with owner 7 that makes three
    // distinct Ids.
    here.append();
    there.append();
    here.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("HERE"));
    there.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("THERE"));
    here.post();
    there.post();
    auto& db = TDatabase::instance();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct Id) from data.Owner")).toInt(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select Id from data.Owner where Name = 'THERE'")).toInt(), 9);
}

TEST_F(RowRules, EveryCompanyHasOneDealerMirrorRow)
{
    raz::TTable companies(QStringLiteral("dbData"), QStringLiteral("Company.db"));
    rules.installCompany(companies, nullptr);
    companies.open();
    // A mirror row that is already there is not added twice.
    TDatabase::instance().exec(QStringLiteral("insert into data.Dealer (Id) values (-2)"));
    companies.append();
    // A new company defaults MaxPrice to 9999900 and CompS1 to C.
    EXPECT_EQ(companies.fieldByName(QStringLiteral("MaxPrice"))->asString(), QStringLiteral("9999900"));
    EXPECT_EQ(companies.fieldByName(QStringLiteral("CompS1"))->asString(), QStringLiteral("C"));
    // The mirror dealer's name is Name1 trimmed and joined to Name2 with one space: NORTH MOTORS.
    companies.fieldByName(QStringLiteral("Name1"))->setAsString(QStringLiteral("  NORTH "));
    companies.fieldByName(QStringLiteral("Name2"))->setAsString(QStringLiteral("MOTORS"));
    companies.fieldByName(QStringLiteral("DMVCode"))->setAsString(QStringLiteral("D777"));
    companies.post();
    // Company 1 exists, so the new company gets Id 2, and its mirror dealer row has Id -2.
    EXPECT_EQ(companies.fieldByName(QStringLiteral("Id"))->asInteger(), 2);
    auto& db = TDatabase::instance();
    // The Dealer row with Id -2 inserted earlier is updated rather than added again, so exactly
    // one row has that Id.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from data.Dealer where Id = -2")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select Name from data.Dealer where Id = -2")).toString(), QStringLiteral("NORTH MOTORS"));
    EXPECT_EQ(db.scalar(QStringLiteral("select Number from data.Dealer where Id = -2")).toString(), QStringLiteral("D777"));

    int deleted = 0;
    // The companyDeleted signal carries the Id of the removed company.
    QObject::connect(&rules, &raz::TMaintenanceRowRules::companyDeleted, [&](int id) { deleted = id; });
    ASSERT_TRUE(companies.locate(QStringLiteral("Id"), {2}));
    companies.remove();
    EXPECT_EQ(deleted, 2);
    // Deleting the company also removes its mirror dealer row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from data.Dealer where Id = -2")).toInt(), 0);
}

} // namespace
