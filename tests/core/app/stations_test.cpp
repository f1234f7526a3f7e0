/*
 * Tests TStations over a freshly created STATIONS table. TerminalId seeds or completes the first
 * row with the system security code. Posting refuses duplicate names, duplicate terminal IDs and,
 * with security for a ghosted system on, a terminal ID equal to that code. Deleting is refused on
 * the first row and asks for confirmation elsewhere.
 */
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/stations.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/table.h"
#include "data/table_builder.h"
#include "support/scripted_prompt.h"
#include "support/app_root.h"

#include <gtest/gtest.h>

using namespace raz;
using namespace raz::test;

namespace {

class StationsTest : public ::testing::Test {
protected:
    AppRoot root;
    ScriptedPrompt prompt;
    std::unique_ptr<TStations> stations;

    // Binds dbCompany to a fresh company folder and creates STATIONS with an auto-increment ID and
    // three string fields, then makes TStations once the table exists.
    void SetUp() override
    {
        auto& db = TDatabase::instance();
        db.bind("dbCompany", app().DataPath() + "Company 1");
        TTableBuilder::createTable(db.schema("dbCompany"), "STATIONS",
                                   {{"IvStationIdCode", TFieldType::AutoInc, 0}, {"Name", TFieldType::String, 35},
                                    {"IvSecurityCode", TFieldType::String, 8}, {"IvTerminalId", TFieldType::String, 8}});
        stations = std::make_unique<TStations>();
    }

    void addRow(const QString& name, const QString& security, const QString& terminal)
    {
        TTable& t = stations->table();
        t.append();
        t.fieldByName("Name")->setAsString(name);
        t.fieldByName("IvSecurityCode")->setAsString(security);
        t.fieldByName("IvTerminalId")->setAsString(terminal);
        t.post();
    }
    QString code() const { return app().SystemSecurityCode(); }
};

// On an empty table TerminalId appends row 1 named THIS STATION, stores the system code as its
// security code and returns that code.
TEST_F(StationsTest, TerminalIdFillsTheFirstRow)
{
    EXPECT_EQ(stations->TerminalId(), code());
    TTable& t = stations->table();
    t.first();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("IvStationIdCode")->asInteger(), 1);
    EXPECT_EQ(t.fieldByName("Name")->asString(), "THIS STATION");
    EXPECT_EQ(t.fieldByName("IvSecurityCode")->asString(), code());
}

TEST_F(StationsTest, TerminalIdKeepsWhatTheFirstRowHas)
{
    // A row with a blank security code keeps its terminal ID T1, but TerminalId still writes the
    // system code into its security field.
    addRow("THIS STATION", "", "T1");
    EXPECT_EQ(stations->TerminalId(), "T1");
    TTable& t = stations->table();
    t.first();
    EXPECT_EQ(t.fieldByName("IvSecurityCode")->asString(), code());
}

TEST_F(StationsTest, WithGhostedSecurityTheTerminalIdIsNotFilledIn)
{
    app().setGhostedSystemSecurity(true);
    EXPECT_EQ(stations->TerminalId(), "");
    EXPECT_TRUE(prompt.said().isEmpty());
}

// One posting attempt: the appended row's name and terminal, whether ghosted security is on, the
// exact RazError text expected, and the dataset state afterwards.
struct RefusalCase {
    const char* name;
    const char* stationName;
    bool terminalIsSystemCode;
    const char* terminal;
    bool ghosted;
    const char* refusal; // empty: posted
    TDataSet::State after;
};

class StationRefusalTest : public StationsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StationRefusalTest, PostingRules)
{
    const RefusalCase& c = GetParam();
    // Two rows exist before each attempt, so a name or terminal matching Front desk or T2 is a
    // duplicate.
    addRow("THIS STATION", code(), "T1");
    addRow("Front desk", "", "T2");
    app().setGhostedSystemSecurity(c.ghosted);
    TTable& t = stations->table();
    t.append();
    t.fieldByName("Name")->setAsString(c.stationName);
    t.fieldByName("IvTerminalId")->setAsString(c.terminalIsSystemCode ? code() : QString::fromLatin1(c.terminal));
    if (QString::fromLatin1(c.refusal).isEmpty()) {
        t.post();
        EXPECT_EQ(t.recordCount(), 3);
    } else {
        try {
            t.post();
            ADD_FAILURE() << "posted";
        } catch (const RazError& e) {
            EXPECT_EQ(e.text().toStdString(), std::string(c.refusal));
        }
        // A refused post leaves the two seeded rows. Duplicates keep the dataset in Insert, while
        // the ghosted-code refusal leaves it in Browse, as the cases' after states show.
        EXPECT_EQ(t.recordCount(), 2);
    }
    EXPECT_EQ(t.state(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, StationRefusalTest,
    ::testing::Values(
        RefusalCase{"Posted", "Back office", false, "T3", false, "", TDataSet::State::Browse},
        RefusalCase{"SameName", "Front desk", false, "T3", false, "A station with this name already exists.", TDataSet::State::Insert},
        RefusalCase{"SameTerminal", "Back office", false, "T2", false, "A station with this terminal ID already exists.",
                    TDataSet::State::Insert},
        RefusalCase{"SystemCodeWhenGhosted", "Back office", true, "", true,
                    "The Terminal ID cannot be the same as the MOX System Security Code,\r        when the Security For Ghosted System is checked.",
                    TDataSet::State::Browse},
        RefusalCase{"SystemCodeWhenNotGhosted", "Back office", true, "", false, "", TDataSet::State::Browse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationsTest, EditingARowKeepsItsOwnNameAndTerminal)
{
    // The edited row is not compared with itself, so keeping its own name and terminal is no
    // duplicate.
    addRow("THIS STATION", code(), "T1");
    TTable& t = stations->table();
    t.first();
    t.edit();
    t.fieldByName("IvSecurityCode")->setAsString(code());
    EXPECT_NO_THROW(t.post());
}

TEST_F(StationsTest, TheTitleClerkStationCannotBeDeletedAndOthersAsk)
{
    addRow("THIS STATION", code(), "T1");
    addRow("Front desk", "", "T2");
    TTable& t = stations->table();
    t.first();
    try {
        t.remove();
        ADD_FAILURE() << "deleted";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), "The title clerk station cannot be deleted.");
    }
    t.last();
    // A Cancel answer to the confirmation ends in SilentAbort and leaves both rows in place.
    prompt.answer("Delete Record?", Prompt::Cancel);
    EXPECT_THROW(t.remove(), SilentAbort);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(prompt.texts(), QStringList{"Delete Record?"});
    // This newer prompt becomes current while alive, so its Ok answer applies to the next delete.
    ScriptedPrompt yes;
    yes.answer("Delete Record?", Prompt::Ok);
    t.remove();
    EXPECT_EQ(t.recordCount(), 1);
}

} // namespace
