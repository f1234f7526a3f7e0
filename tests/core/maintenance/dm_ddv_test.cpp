/*
 * Tests the maintenance data module TdmDDV against the shipped tables and rules. Each test starts
 * the core and builds a fresh module. It then drives the module's queries, tables and rule engines
 * the way a maintenance form would. Results are checked through the database, the values the
 * engines report and the messages the scripted prompt records, so no dialog is shown. The VIN
 * tests need the local vPIC database and skip without it. The gateway test also runs a test host,
 * signs on at the link and in the value cache, and clears the cache afterwards.
 */
#include "app/company.h"
#include "app/core_startup.h"
#include "app/raz_error.h"
#include "data/database.h"
#include "data/field.h"
#include "data/query.h"
#include "data/table.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "maintenance/dm_ddv.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"
#include "support/test_host_process.h"
#include "validation/cdv.h"
#include "vin/vpic_location.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace raz::test {
namespace {

// The maintenance module over the shipped tables and rules.
class DmDDVTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The core is started before the module is built, so each test gets a new TdmDDV over a
        // started core.
        startCore();
        ddv = std::make_unique<TdmDDV>();
    }
    // Drops the module at the end of each test, before the prompt and root members go, so no
    // module state reaches the next test.
    void TearDown() override { ddv.reset(); }

    // Counts the rows in the Company table of the schema bound to dbData. It reads the database on
    // every call, so a test can compare the count before and after a post.
    int companies() const
    {
        auto& db = TDatabase::instance();
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"Company\"").arg(db.schema(QStringLiteral("dbData")))).toInt();
    }
    // Reads a field through the company engine, which reflects what ControlChanged and the INIT
    // section wrote.
    QString value(const char* field) const { return ddv->ExCompany().valueOf(QLatin1String(field)); }
    // Writes a field of the company query's current row directly as a string, without going
    // through the engine's ControlChanged.
    void set(const char* field, const QString& v) { ddv->qryCompany().fieldByName(QLatin1String(field))->setAsString(v); }

    AppRoot root;
    // Records what the code says to the user, so tests check said() and saw() instead of a dialog
    // appearing.
    ScriptedPrompt prompt;
    std::unique_ptr<TdmDDV> ddv;
};

TEST_F(DmDDVTest, TheCompanyEngineExplodesTheZipAndKeepsAnIncompleteCompanyOut)
{
    TCDV& e = ddv->ExCompany();
    TQuery& rows = ddv->qryCompany();
    const int before = companies();
    rows.append();
    // The form's INIT section runs on the newly appended row before the engine is made active, so
    // the new company's defaults are in place when it is read.
    e.ExecuteSection(QStringLiteral("INIT frmCompanyMaint"));
    e.setActive(true);
    EXPECT_EQ(value("MaxPrice"), QStringLiteral("9999900")); // a new company's defaults

    // A ZIP keyed in a box explodes into city, state and county.
    e.ControlChanged(QStringLiteral("ZIP"), QStringLiteral("46204"));
    EXPECT_EQ(value("City"), QStringLiteral("INDIANAPOLIS"));
    EXPECT_EQ(value("State"), QStringLiteral("IN"));
    EXPECT_EQ(value("County"), QStringLiteral("49"));

    // Required fields missing: the post is refused without a word and the row dropped.
    set("Name1", QStringLiteral("HALF DONE MOTORS"));
    // With only Name1 set, post throws SilentAbort. The checks below show the row leaves edit
    // mode, no Company row is added and the prompt stays silent.
    EXPECT_THROW(rows.post(), SilentAbort);
    EXPECT_FALSE(rows.inEditMode());
    EXPECT_EQ(companies(), before);
    EXPECT_TRUE(prompt.said().isEmpty());

    rows.append();
    e.ValidateRecord();
    for (const auto& [field, v] : {std::pair{"Name1", "WHOLE MOTORS"}, {"MOXCode", "DEMO07"}, {"DMVCode", "D700"},
                                   {"Address1", "7 MAIN ST"}, {"CompType", "C"}, {"ZIP", "46204"}, {"City", "INDIANAPOLIS"},
                                   {"State", "IN"}})
        set(field, QString::fromLatin1(v));
    e.ValidateRecord();
    // Passes only when GetErrors is true for the full record; otherwise the engine's collected
    // errors are printed, joined by '|'.
    ASSERT_TRUE(e.GetErrors()) << e.errors().join('|').toStdString();
    rows.post();
    EXPECT_EQ(companies(), before + 1);
}

} // namespace
// The defaults engine explodes a VIN through the module's shared explosion,
// in the codes of the client's lists (the vehicle type as the decoder letter).
TEST_F(DmDDVTest, DefaultsEngineExplodesTheVinInTheListsCodes)
{
    if (!QFileInfo::exists(VpicLocation::databasePath()))
        GTEST_SKIP() << "the vPIC database is not installed (scripts/setup installs it)";
    TCDV& e = ddv->exDefault();
    // The defaults engine must carry a VIN explosion handler. It is called with the engine, the
    // VIN and an output list it fills with Key=value entries.
    ASSERT_TRUE(bool(e.OnVINExplosion()));
    QStringList values;
    e.OnVINExplosion()(e, QStringLiteral("1HGCM82633A004352"), values);
    // The entries come back in a fixed order. Price is empty, and VALID=TRUE closes the list.
    EXPECT_EQ(values.join(QLatin1Char(' ')), QStringLiteral("Type=P Make=HOND Fuel=G Year=2003 Body=CP Model=Accord "
                                                            "Price= Weight=5000 VALID=TRUE"));
}

TEST_F(DmDDVTest, WithAWorkingGatewayTheVinDecodesThroughVintelligence)
{
    if (!QFileInfo::exists(VpicLocation::databasePath()))
        GTEST_SKIP() << "the vPIC database is not installed (scripts/setup installs it)";
    // The link writes its log under the app root, so the test can later check which host service
    // answered.
    TestHostProcess host(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), TestHostProcess::Options::quickSignOn());
    const QString logPath = root.file(QStringLiteral("LOGS/HostLink.log"));
    THostLink link(host.linkSettings(), logPath);
    // Pre-authentication at the link must succeed before the gateway can be used for the decode.
    ASSERT_TRUE(link.HlinkPreAuthenticate(QStringLiteral("DEMO01"), QStringLiteral("CLERK1"), QStringLiteral("train1"),
                                          THostLink::RegistryKey, QStringLiteral("RAZIN01000")));
    // The value cache is signed on with the same company, password, key, clerk and station values
    // the link used.
    TCacheValues::instance().signOn(QStringLiteral("IN"), QStringLiteral("DEMO01"), 1800, QStringLiteral("train1"),
                                    THostLink::RegistryKey, QStringLiteral("CLERK1"), QStringLiteral("RAZIN01000"));
    TGateway gateway(link, GatewaySettings(), logPath);
    ddv->setGateway(&gateway);

    TCDV& e = ddv->exDefault();
    QStringList values;
    e.OnVINExplosion()(e, QStringLiteral("1HGCM82633A004352"), values);
    ddv->setGateway(nullptr); // the decoder lets go of the gateway before it goes
    // Clears the cached sign-on so later tests do not start signed on.
    TCacheValues::instance().clear();

    // The same vehicle in the lists' codes, decoded at the host.
    EXPECT_EQ(values.join(QLatin1Char(' ')), QStringLiteral("Type=P Make=HOND Fuel=G Year=2003 Body=CP Model=Accord "
                                                            "Price= Weight=5000 VALID=TRUE"));
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log line shows the decode reached the host's vintelligence service and got a 200 answer.
    EXPECT_TRUE(log.readAll().contains("/v1/ws/vintelligence -> 200"));
}

} // namespace raz::test

namespace raz::test {
namespace {

// The common tables of the module: row rules, the record filter, money text,
// safe browse and the hidden company view.
TEST_F(DmDDVTest, MaintenanceQueriesCarryTheirRulesAndTheRecordFilter)
{
    TQuery& lien = ddv->qryLien();
    lien.open();
    for (const char* name : {"FIRST BANK", "SECOND BANK", "CREDIT UNION"}) {
        lien.append();
        lien.fieldByName(QStringLiteral("Name"))->setAsString(QString::fromLatin1(name));
        lien.post();
        // Each posted lien gets a positive Id, and Migration is set to Y, though the test never
        // writes either field.
        EXPECT_GT(lien.fieldByName(QStringLiteral("Id"))->asInteger(), 0);
        EXPECT_EQ(lien.fieldByName(QStringLiteral("Migration"))->asString(), QStringLiteral("Y"));
    }
    const int all = lien.recordCount();
    // The filter keeps rows whose Name contains BANK. Of the three rows added here, only CREDIT
    // UNION drops out, so the count falls by one.
    ddv->setRecordFilter(QStringLiteral("Name"), QStringLiteral("BANK"));
    lien.refresh();
    EXPECT_EQ(lien.recordCount(), all - 1);
    ddv->setRecordFilter(QStringLiteral("Name"), QStringLiteral("bank")); // case counts
    lien.refresh();
    EXPECT_EQ(lien.recordCount(), 0);
    // An empty field name turns the filter off, whatever the text, so every row shows again.
    ddv->setRecordFilter(QString(), QStringLiteral("bank"));
    lien.refresh();
    EXPECT_EQ(lien.recordCount(), all);

    // A post the table refuses is reported and the edit dropped.
    lien.edit();
    lien.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("RENAMED"));
    // The before-post hook throws, so the post fails. SafeBrowse then returns false, reports the
    // error text through the prompt and cancels the edit.
    lien.setBeforePost([](TDataSet&) { throw RazError(QStringLiteral("disk full")); });
    EXPECT_FALSE(SafeBrowse(lien));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Error captured: disk full")));
    EXPECT_FALSE(lien.inEditMode());

    // The make lookup must expose code and description columns, and the transaction type query
    // must return shipped rows.
    ddv->qryMake().open();
    EXPECT_TRUE(ddv->qryMake().findField(QStringLiteral("code")));
    EXPECT_TRUE(ddv->qryMake().findField(QStringLiteral("description")));
    ddv->qryTransType().open();
    EXPECT_GT(ddv->qryTransType().recordCount(), 0);
}

TEST_F(DmDDVTest, HiddenCompanyViewRefusesToDeleteTheActiveCompany)
{
    TTable& hid = ddv->dbCompanyHid();
    hid.open();
    EXPECT_EQ(hid.fieldByName(QStringLiteral("ZIP"))->editMask(), QStringLiteral("00000\\-9999;0; "));
    hid.append();
    hid.fieldByName(QStringLiteral("Name1"))->setAsString(QStringLiteral("HIDDEN LOT"));
    hid.post();
    const int id = hid.fieldByName(QStringLiteral("Id"))->asInteger();
    // A new hidden-view row takes the highest Id in the data Company table.
    EXPECT_EQ(id, TDatabase::instance().scalar(QStringLiteral("select max(Id) from data.\"Company\"")).toInt());
    // New hidden-view rows default UseAutoControl to true.
    EXPECT_TRUE(hid.fieldByName(QStringLiteral("UseAutoControl"))->asBoolean());
    hid.remove(); // not the active one
    EXPECT_FALSE(hid.locate(QStringLiteral("Id"), {id}));

    hid.append();
    hid.fieldByName(QStringLiteral("Name1"))->setAsString(QStringLiteral("ACTIVE LOT"));
    hid.post();
    const int active = hid.fieldByName(QStringLiteral("Id"))->asInteger();
    // Loading this row as the active company makes its delete refuse: remove throws, the prompt
    // shows the message and the row stays.
    company().Load(active);
    EXPECT_ANY_THROW(hid.remove());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Active company may not be deleted.")));
    EXPECT_TRUE(hid.locate(QStringLiteral("Id"), {active}));
    // Resets the global company so the active id does not carry into later tests.
    TCompany::reset();
}

} // namespace
} // namespace raz::test
