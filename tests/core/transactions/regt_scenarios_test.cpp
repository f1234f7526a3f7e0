// A registration of each transaction type keyed as a clerk fills it, against
// the shipped rule profile and lists: complete, it is "Ready to Send"; with one
// required field left out, it stays "Incomplete (1)" naming that field.

#include "process_fixture.h"

#include "data/database.h"
#include "transactions/dm_process.h"
#include "vin/vpic_location.h"

#include <QFileInfo>

namespace {

using raz::test::ProcessFixture;
using Values = QList<QPair<QString, QString>>;

// The VIN comes first, as on the screen: its explosion fills the vehicle
// fields, which the clerk then checks.
const Values kVehicle = {{"VehVIN", "1HGCM82633A004352"}, {"VehYear", "2003"}, {"VehMake", "HONDA"},
                         {"VehModel", "ACCORD"},          {"VehBody", "4D"},    {"VehType", "PA"},
                         {"VehicleStatus", "U"},          {"TradeYear", "1"},   {"EmisStationNum", "BLK"},
                         {"VehOdom", "120000"}};
// An individual owner, reused by most scenarios; the Lake County test swaps its SafetyInspCode
// from 49 to 45.
const Values kOwner = {{"Own1Type", "I"},           {"Own1LastName", "SMITH"},     {"Own1FirstName", "JOHN"},
                       {"Own1Character", "1234567890"}, {"OwnA1Suffix", "01/15/1980"}, {"OwnAddress1", "100 MAIN ST"},
                       {"OwnZIP", "46201"},         {"SafetyInspCode", "49"},      {"OwnDwellZip", "CENTER"}};
// Sale values for the scenarios that need a notary date; the salvage and parts scenarios key
// NotaryDate on their own instead.
const Values kSale = {{"NotaryDate", "05/01/2024"}, {"Cost", "15000"}};
// Registration values for the types that register a plate; the title-only, salvage and parts
// scenarios leave them out.
const Values kRegistration = {{"RepDecal", "21000"}, {"PrevVehGrossWeight", "PAS"}, {"RepPlateType", "49"},
                              {"InsCo", "STATE FARM"}, {"InsPolicy", "P12345"}};
// Zero lienholders; the lien test keys 1 instead and adds the lien fields.
const Values kNoLiens = {{"LienNames", "0"}};
// Keyed by the W, WR, LS and LP scenarios; the W, WR and LP scenarios each leave one of these two
// fields out.
const Values kPreviousTitle = {{"LienA2MiddleName", "IN1234567"}, {"VehCylinders", "OH"}};
// Added to the two leased scenarios, which then fail only on their chosen lessor field.
const Values kLessor = {{"OwnCheck", "Y"},           {"InsAgent", "ACME LEASING"},  {"LeaseNameType", "C"},
                        {"Lease1Character", "351234567"}, {"LeaseAddress", "1 LEASE WAY"}, {"LeaseZIP", "46201"}};
// A renewal's owner: the name, the ID and the address (the ZIP gives city and state).
const Values kRenewal = {{"Own1Type", "I"},       {"Own1LastName", "SMITH"},       {"Own1Character", "1234567890"},
                         {"Own1FirstName", "JOHN"}, {"OwnAddress1", "100 MAIN ST"}, {"OwnZIP", "46201"},
                         {"PrevVehGrossWeight", "PAS"}, {"SafetyInspCode", "49"},    {"OwnDwellZip", "CENTER"},
                         {"InsCo", "STATE FARM"}, {"InsPolicy", "P12345"}};
// The customer for the MC scenario at the kZur company; Own1Sex is the field its incomplete
// variant leaves out.
const Values kCustomer = {{"Own1Type", "I"},          {"Own1LastName", "SMITH"},     {"Own1FirstName", "JANE"},
                          {"Own1Character", "123456789"}, {"OwnA1Suffix", "02/20/1985"}, {"Own1Sex", "F"},
                          {"OwnAddress1", "5 ELM ST"},  {"OwnZIP", "46201"},         {"LeaseChg1", "U"},
                          {"SafetyInspCode", "49"},   {"OwnDwellZip", "CENTER"},     {"Lien2Supp", "INDIANAPOLIS"}};

// The values with one field keyed differently, in its place.
Values with(Values values, const QString& field, const QString& value)
{
    // values is a copy, so the caller's list is untouched. Every pair with that field name is
    // replaced where it stands. A field not in the list leaves the copy unchanged, which the
    // format test checks for.
    for (auto& v : values)
        if (v.first == field)
            v.second = value;
    return values;
}

// One transaction type keyed at one company, complete and then without one field.
struct Scenario {
    const char* name;
    const char* type;
    int company;
    Values values;
    const char* leftOut; // a required field the incomplete variant does not key
};

// Every leftOut field appears in its scenario's values, so each incomplete variant really drops
// one keyed field. MC and MU run at kZur and all others at kDealer.
const Scenario kScenarios[] = {
    {"new issue", "N", ProcessFixture::kDealer, kVehicle + kOwner + kSale + kRegistration + kNoLiens, "InsPolicy"},
    {"transfer", "T", ProcessFixture::kDealer, kVehicle + kOwner + kSale + kRegistration + kNoLiens + Values{{"Plate", "ABC123"}},
     "Plate"},
    {"transfer, replacement plate", "TR", ProcessFixture::kDealer,
     kVehicle + kOwner + kSale + kRegistration + kNoLiens + Values{{"PlateReserved", "ABC123"}}, "PlateReserved"},
    {"used vehicle", "W", ProcessFixture::kDealer, kVehicle + kOwner + kPreviousTitle + kSale + kRegistration + kNoLiens,
     "VehCylinders"},
    {"used vehicle, replacement plate", "WR", ProcessFixture::kDealer,
     kVehicle + kOwner + kPreviousTitle + kSale + kRegistration + kNoLiens + Values{{"PlateReserved", "XYZ987"}},
     "LienA2MiddleName"},
    {"standard renewal", "S", ProcessFixture::kDealer, kRenewal + Values{{"Plate", "ABC123"}}, "Plate"},
    {"renewal, replacement plate", "SR", ProcessFixture::kDealer,
     kRenewal + Values{{"PlateReserved", "ABC123"}, {"EmisOdom", "PAS"}}, "EmisOdom"},
    {"title only", "L", ProcessFixture::kDealer, kVehicle + kOwner + kSale + kNoLiens, "NotaryDate"},
    {"title only, leased", "L", ProcessFixture::kDealer, kVehicle + kOwner + kSale + kNoLiens + kLessor, "Lease1Character"},
    {"new issue, leased", "N", ProcessFixture::kDealer, kVehicle + kOwner + kSale + kRegistration + kNoLiens + kLessor,
     "LeaseAddress"},
    {"duplicate title", "LR", ProcessFixture::kDealer,
     Values{{"VehVIN", "1HGCM82633A004352"}, {"Lien2Id", "IN7654321"}, {"PlateEmissionCode", "L"}} + kOwner, "Lien2Id"},
    {"duplicate registration", "D", ProcessFixture::kDealer,
     Values{{"Plate", "ABC123"}, {"Own1Type", "I"}, {"Own1LastName", "SMITH"}, {"Own1Character", "1234567890"}},
     "Own1Character"},
    {"salvage", "LS", ProcessFixture::kDealer,
     kVehicle + kOwner + kPreviousTitle + kNoLiens + Values{{"VehGrossCombWeight", "FL"}, {"NotaryDate", "05/01/2024"}},
     "VehGrossCombWeight"},
    {"title only, parts", "LP", ProcessFixture::kDealer, kVehicle + kOwner + kPreviousTitle + kNoLiens + Values{{"NotaryDate", "05/01/2024"}},
     "LienA2MiddleName"},
    {"title only, other", "LO", ProcessFixture::kDealer, kVehicle + kOwner + kNoLiens + Values{{"NotaryDate", "05/01/2024"}},
     "Own1LastName"},
    {"add customer", "MC", ProcessFixture::kZur, kCustomer, "Own1Sex"},
    {"amend customer", "MU", ProcessFixture::kZur,
     Values{{"Own1ID", "7654321"}, {"Own1Type", "I"}, {"Own1LastName", "SMITH"}, {"Own1Character", "123456789"},
            {"LeaseChg1", "U"}},
     "Own1ID"},
};

// Derived from ProcessFixture, so each test starts at the dealer company with empty transaction
// tables and a fresh module.
class RegtScenarios : public ProcessFixture {};

TEST_F(RegtScenarios, EveryTransactionTypeIsReadyWhenFilledAndIncompleteWithoutARequiredField)
{
    // n numbers the controls C1, C2 and so on, so a scenario's complete and incomplete records
    // never share a control.
    int n = 0;
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        // Reloading the company for every scenario empties the transaction tables and replaces the
        // module, so one scenario's records cannot change the next; it also switches to kZur for
        // MC and MU.
        useCompany(s.company);
        const QString type = QString::fromLatin1(s.type);
        // keyNew returns the MOXL1 status text. errors() is streamed so that a failing scenario
        // shows its rule messages, and a ready record carries TransactionStatus R.
        EXPECT_EQ(keyNew(QStringLiteral("C%1").arg(++n), type, s.values), "Ready to Send") << errors();
        EXPECT_EQ(value("TransactionStatus"), "R");

        Values without;
        for (const auto& v : s.values)
            if (v.first != QLatin1String(s.leftOut))
                without << v;
        // With one field missing the count is exactly 1 and the status is I.
        EXPECT_EQ(keyNew(QStringLiteral("C%1").arg(++n), type, without), "Incomplete (1)");
        EXPECT_EQ(value("TransactionStatus"), "I");
        // The only message is the left-out field's requirement, so dropping it sets off no other
        // rule.
        EXPECT_EQ(errors(), std::string(s.leftOut) + ": requirement was failed.");
    }
}

TEST_F(RegtScenarios, LienholderMustBeInTheLienholderTable)
{
    auto& db = raz::TDatabase::instance();
    // The fixture's setup empties the Lien table, so this row, Id 1, is the only lienholder the
    // first records can match.
    db.exec(QStringLiteral("insert into %1.\"Lien\" (Id, Name, Address1, City, State, Zip) values (1, ?, ?, ?, ?, ?)")
                .arg(db.schema(QStringLiteral("dbData"))),
            {"FIRST BANK", "1 BANK PLAZA", "INDIANAPOLIS", "IN", "46204"});
    // The lien's city and state are not keyed; the ZIP explosion is expected to fill them, and the
    // whole address must then match the table row.
    const Values lien = {{"LienNames", "1"},          {"Lien1LastName", "FIRST BANK"}, {"Lease1Id", "1 BANK PLAZA"},
                         {"Lien1ZIP", "46204"},       {"InsEffDate", "05/01/2024"}};
    const Values base = kVehicle + kOwner + kSale + kRegistration;
    // Built on kRegistration and the rest of base, but without kNoLiens, so LienNames is keyed
    // only once, here.
    EXPECT_EQ(keyNew(QStringLiteral("L1"), QStringLiteral("N"), base + lien), "Ready to Send") << errors();
    EXPECT_EQ(value("Lien1City"), "INDIANAPOLIS") << "the ZIP explosion filled the city";

    // Another address line is another lienholder: every part of the lien address is marked.
    EXPECT_EQ(keyNew(QStringLiteral("L2"), QStringLiteral("N"), base + lien + Values{{"LeaseSupp2", "SUITE 9"}}),
              "Incomplete (6)");
    // The extra LeaseSupp2 line makes the address match no row. That gives six messages, matching
    // the count: five required lien parts and LeaseSupp2 itself.
    EXPECT_EQ(errors(), "Lien1LastName: requirement was failed.\nLien1City: requirement was failed.\n"
                        "Lien1State: requirement was failed.\nLien1ZIP: requirement was failed.\n"
                        "Lease1Id: requirement was failed.\nLeaseSupp2: other validation was failed.");

    // A name that fills its column is the start of the lienholder's name, and
    // only its own characters match: "_" stands for itself, not for any one.
    db.exec(QStringLiteral("insert into %1.\"Lien\" (Id, Name, Address1, City, State, Zip) values (2, ?, ?, ?, ?, ?)")
                .arg(db.schema(QStringLiteral("dbData"))),
            {"FIRST NATIONAL BANK OF INDIANAPOLIS", "1 BANK PLAZA", "INDIANAPOLIS", "IN", "46204"});
    // The keyed name is the first 30 characters of row 2's name, and it is accepted.
    EXPECT_EQ(keyNew(QStringLiteral("L4"), QStringLiteral("N"), with(base + lien, "Lien1LastName", "FIRST NATIONAL BANK OF INDIANA")),
              "Ready to Send") << errors();
    // EXPECT_NE and starts_with are used because the failure may list more than the name; only the
    // first message is pinned.
    EXPECT_NE(keyNew(QStringLiteral("L5"), QStringLiteral("N"), with(base + lien, "Lien1LastName", "FIRST_NATIONAL_BANK_OF_INDIANA")),
              "Ready to Send");
    EXPECT_TRUE(errors().starts_with("Lien1LastName: requirement was failed.")) << errors();

    // The application date may not lie in the future.
    EXPECT_EQ(keyNew(QStringLiteral("L3"), QStringLiteral("N"), with(base + lien, "InsEffDate", "01/01/2999")),
              "Incomplete (1)");
    // 01/01/2999 makes InsEffDate alone fail, with no other lien field affected.
    EXPECT_EQ(errors(), "InsEffDate: requirement was failed.");
}

TEST_F(RegtScenarios, FormatsAreCheckedOnWhatIsKeyed)
{
    const Values base = kVehicle + kOwner + kSale + kRegistration + kNoLiens;
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // Each case changes one field of an otherwise ready new issue and expects a single message;
    // Lien2MiddleName is not in base, so it is appended.
    const Case cases[] = {
        {"VehVIN", "1HGCM82633A00435", "VehVIN: requirement was failed."},        // 16 characters
        {"VehVIN", "1HGCM82633A0O4352", "VehVIN: requirement was failed."},       // an O
        {"OwnZIP", "462011", "OwnZIP: requirement was failed."},                  // neither 5 nor 9 digits
        {"NotaryDate", "01/01/2999", "NotaryDate: requirement was failed."},      // in the future
        {"VehYear", "1850", "VehYear: requirement was failed."},
        {"OwnA1Suffix", "13/45/1980", "OwnA1Suffix: requirement was failed."},
        {"Lien2MiddleName", "12", "Lien2MiddleName: other validation was failed."}, // optional owner 2 ZIP
    };
    // n numbers the controls F1 to F7 for the cases; F9 is used by the final nine-digit ZIP check.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QString field = QString::fromLatin1(c.field);
        Values keyed = with(base, field, QString::fromLatin1(c.value));
        // with() returns base unchanged for a field base does not key, so this comparison finds
        // such a field and appends it.
        if (keyed == base)
            keyed << QPair<QString, QString>{field, QString::fromLatin1(c.value)};
        EXPECT_EQ(keyNew(QStringLiteral("F%1").arg(++n), QStringLiteral("N"), keyed), "Incomplete (1)");
        EXPECT_EQ(errors(), c.message);
    }
    // A nine-digit ZIP is a ZIP.
    EXPECT_EQ(keyNew(QStringLiteral("F9"), QStringLiteral("N"), with(base, "OwnZIP", "462011234")), "Ready to Send")
        << errors();
}

TEST_F(RegtScenarios, TransferToADealerKeepsExemptCodeNine)
{
    const Values dealerOwner = {{"Own1Type", "D"}, {"Own1LastName", "ACME MOTORS"}, {"Own1Character", "D1234"},
                                {"OwnAddress1", "9 LOT RD"}, {"OwnZIP", "46201"}, {"SafetyInspCode", "49"},
                                {"OwnDwellZip", "CENTER"}};
    // A dealer owner, type D, on a transfer; ExemptCode is not keyed and must come out as 9 after
    // validation.
    EXPECT_EQ(keyNew(QStringLiteral("X1"), QStringLiteral("T"),
                     kVehicle + dealerOwner + kSale + kRegistration + kNoLiens + Values{{"Plate", "ABC123"}}),
              "Ready to Send")
        << errors();
    EXPECT_EQ(value("ExemptCode"), "9");
}

TEST_F(RegtScenarios, EmissionNumberIsRequiredInLakeCountyForOlderVehicles)
{
    // Only SafetyInspCode differs from kOwner, 45 instead of 49; the 2003 vehicle is then expected
    // to need OutOfStateTitle.
    const Values lake = with(kOwner, "SafetyInspCode", "45");
    EXPECT_EQ(keyNew(QStringLiteral("E1"), QStringLiteral("N"), kVehicle + lake + kSale + kRegistration + kNoLiens),
              "Incomplete (1)");
    EXPECT_EQ(errors(), "OutOfStateTitle: requirement was failed.");
    // Keying OutOfStateTitle clears the one failure and the record becomes ready.
    EXPECT_EQ(keyNew(QStringLiteral("E2"), QStringLiteral("N"),
                     kVehicle + lake + kSale + kRegistration + kNoLiens + Values{{"OutOfStateTitle", "E1234567"}}),
              "Ready to Send");
}

// Keying the VIN alone fills the vehicle from the local decoder, in the codes
// of the registration's lists.
TEST_F(RegtScenarios, KeyingTheVinFillsTheVehicleInTheListsCodes)
{
    // The test depends on the local vPIC database file and is skipped, not failed, when it is
    // absent.
    if (!QFileInfo::exists(raz::VpicLocation::databasePath()))
        GTEST_SKIP() << "the vPIC database is not installed (scripts/setup installs it)";
    // Only the VIN is keyed and the status is ignored; the checks read the fields the decoder
    // wrote into the record.
    keyNew(QStringLiteral("V1"), QStringLiteral("N"), {{"VehVIN", "1HGCM82633A004352"}});
    const struct {
        const char* field;
        const char* value;
    } filled[] = {{"VehYear", "2003"}, {"VehMake", "HOND"}, {"VehModel", "Accord"}, {"VehBody", "CP"},
                  {"VehFuel", "G"},    {"VehType", "PA"},   {"VehGVW", "5000"}};
    for (const auto& f : filled)
        EXPECT_EQ(value(f.field), f.value) << f.field;
}

// RegtVinValues rewrites Key=Value lines in place. Type letters P, M and T become PA, MC and TK,
// while two-letter types and an empty type stay as they are. A lower-case "type" key comes back as
// "Type". Make is left alone. Weights 9999 and 0 become empty while 6000 is kept, and other lines
// pass through unchanged.
TEST(RegtVinValues, VehicleTypesBecomeTwoLettersAndUnknownWeightsEmpty)
{
    const struct {
        const char* line;
        const char* read;
    } cases[] = {
        {"Type=P", "Type=PA"},     {"Type=M", "Type=MC"},       {"Type=T", "Type=TK"},
        {"Type=BU", "Type=BU"},    {"Type=PA", "Type=PA"},      {"Type=", "Type="},
        {"type=P", "Type=PA"},     {"Make=P", "Make=P"},        {"Weight=9999", "Weight="},
        {"Weight=0", "Weight="},   {"Weight=6000", "Weight=6000"}, {"VALID=TRUE", "VALID=TRUE"},
    };
    for (const auto& c : cases) {
        QStringList values = {QString::fromLatin1(c.line)};
        // Static and called on a one-line list that it changes in place; joining with "|" compares
        // the whole result.
        raz::TdmProcess::RegtVinValues(values);
        EXPECT_EQ(values.join(QLatin1Char('|')).toStdString(), c.read) << c.line;
    }
}

} // namespace
