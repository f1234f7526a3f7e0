/*
 * Defines the built-in message layouts as tables of section, position, width, field and kind, and
 * turns them, or a layout text file, into MessageLayout objects. The constructor sorts entries by
 * section and position and rejects bad or duplicate places. For each entry it derives the name
 * list, a running name offset, placeholder and plain-text flags, split-run widths and split-field
 * numbers. It also builds a slot table mapping a section and position straight to an entry index;
 * findEntry finds the same key by binary search. standard builds the six fixed layouts on first
 * use, and fromText parses the line format with an optional separator line.
 */
#include "host/message_layout.h"

#include "app/comma_text.h"
#include "app/raz_error.h"

#include <algorithm>
#include <atomic>

namespace raz {

namespace {

using K = FieldKind;

// Plain constants, so the tables can be static arrays; append converts each row into a
// LayoutEntry.
struct RawEntry {
    // Expected from 1 to kMaxSection; the MessageLayout constructor checks this, not the tables.
    quint8 section;
    // Numbered from 1 within the section; the order of rows in a table does not matter because the
    // constructor sorts them.
    quint8 position;
    // May be 0, and one 0-width entry in a split run leaves the whole run without a total width.
    quint8 width;
    // Consecutive split rows with the same name form one split run, and "NA" or "NotUsed" mark
    // placeholders.
    const char* name;
    // Stored as given; its text form comes from kKindNames.
    FieldKind kind;
};

// The fixed layouts, entry by entry: section, position, width, field, kind.
// Section 8 of every layout: the host's messages.
const RawEntry kMessages[] = {
    {8, 1, 80, "Msg1", K::Msg},
    {8, 2, 80, "Msg2", K::Msg},
    {8, 3, 80, "Msg3", K::Msg},
    {8, 4, 80, "Msg4", K::Msg},
    {8, 5, 80, "Msg5", K::Msg},
    {8, 6, 80, "Msg6", K::Msg},
    {8, 7, 80, "Msg7", K::Msg},
    {8, 8, 80, "Msg8", K::Msg},
    {8, 9, 80, "Msg9", K::Msg},
    {8, 10, 80, "Msg10", K::Msg},
};

// Section 1 of the record layouts 0 and 1.
const RawEntry kRecordHeader[] = {
    {1, 1, 4, "StateCode", K::Text},
    {1, 2, 8, "CompanyCode", K::Text},
    {1, 3, 8, "RequestCode", K::Text},
    {1, 4, 8, "UserID", K::Text},
    {1, 5, 8, "Password", K::Text},
    {1, 6, 4, "TransType", K::Text},
    {1, 7, 2, "TransStat", K::Text},
    {1, 8, 8, "DMVDate", K::Date},
    {1, 9, 12, "TitleNum", K::Text},
    {1, 10, 5, "Version", K::Text},
    {1, 11, 8, "BatchSeq", K::Text},
    {1, 12, 8, "MOXRef", K::Text},
    {1, 13, 8, "EFTDate", K::Date},
    {1, 14, 8, "EFTAmount", K::Cents},
    {1, 15, 8, "MultiDate", K::Date},
    {1, 16, 15, "RegCertFee", K::Text},
    {1, 17, 1, "MOXLevel", K::Text},
    {1, 18, 4, "MsgInd", K::Text},
};

// Layout 0: registration/title record (with kRecordHeader and kMessages).
const RawEntry kLayout0[] = {
    {2, 1, 1, "OwnNames", K::Int},
    {2, 2, 20, "Own1FirstName", K::Text},
    {2, 3, 10, "Own1MiddleName", K::Text},
    {2, 4, 30, "Own1LastName", K::Text},
    {2, 5, 1, "Own1Type", K::Text},
    {2, 6, 8, "Own1Id", K::Disp},
    {2, 7, 20, "Own2FirstName", K::Text},
    {2, 8, 10, "Own2MiddleName", K::Text},
    {2, 9, 30, "Own2LastName", K::Text},
    {2, 10, 1, "Own2Type", K::Text},
    {2, 11, 8, "Own2Id", K::Disp},
    {2, 12, 1, "OwnConnect", K::Text},
    {2, 13, 1, "OwnSurvivor", K::Text},
    {2, 14, 1, "OwnCheck", K::Text},
    {2, 15, 30, "OwnAddress1", K::Split},
    {2, 16, 30, "OwnAddress1", K::Split},
    {2, 17, 20, "OwnCity", K::Text},
    {2, 18, 2, "OwnState", K::Text},
    {2, 19, 9, "OwnZIP", K::Text},
    {2, 20, 22, "OwnCounty", K::Text},
    {2, 21, 1, "OwnExempt", K::Text},
    {2, 22, 15, "OwnSupp1", K::Text},
    {2, 23, 15, "OwnSupp2", K::Text},
    {2, 24, 1, "OwnChg1", K::Text},
    {2, 25, 1, "OwnChg2", K::Text},
    {2, 26, 22, "OwnMailCity", K::Text},
    {2, 27, 30, "OwnDwellAddress1", K::Split},
    {2, 28, 30, "OwnDwellAddress1", K::Split},
    {2, 29, 20, "OwnDwellCity", K::Text},
    {2, 30, 2, "OwnDwellState", K::Text},
    {2, 31, 9, "OwnDwellZip", K::Text},
    {2, 32, 20, "OwnA1MiddleName", K::Text},
    {2, 33, 10, "OwnA1Suffix", K::Mdy},
    {2, 34, 20, "OwnA2MiddleName", K::Text},
    {2, 35, 10, "OwnA2Suffix", K::Mdy},
    {2, 36, 30, "OwnLocAddress1", K::Split},
    {2, 37, 30, "OwnLocAddress1", K::Split},
    {2, 38, 20, "OwnLocCity", K::Text},
    {2, 39, 2, "OwnLocState", K::Text},
    {2, 40, 9, "OwnLocZIP", K::Text},
    {2, 41, 22, "OwnLocCounty", K::Text},
    {2, 42, 30, "Own1TimeAddress1", K::Split},
    {2, 43, 30, "Own1TimeAddress1", K::Split},
    {2, 44, 20, "Own1TimeCity", K::Text},
    {2, 45, 2, "Own1TimeState", K::Text},
    {2, 46, 9, "Own1TimeZIP", K::Text},
    {2, 47, 1, "Own1Sex", K::Text},
    {2, 48, 1, "Own2Sex", K::Text},
    {2, 49, 10, "Own1Character", K::Disp},
    {2, 50, 10, "Own2Character", K::Disp},
    {3, 1, 1, "LienNames", K::Int},
    {3, 2, 20, "Lien1FirstName", K::Text},
    {3, 3, 10, "Lien1MiddleName", K::Cents},
    {3, 4, 45, "Lien1LastName", K::Text},
    {3, 5, 30, "Lien1Address", K::Text},
    {3, 6, 20, "Lien1City", K::Text},
    {3, 7, 2, "Lien1State", K::Text},
    {3, 8, 9, "Lien1ZIP", K::Text},
    {3, 9, 8, "Lien1Date", K::Date},
    {3, 10, 20, "Lien2FirstName", K::Text},
    {3, 11, 10, "Lien2MiddleName", K::Text},
    {3, 12, 45, "Lien2LastName", K::Text},
    {3, 13, 30, "Lien2Address", K::Text},
    {3, 14, 20, "Lien2City", K::Text},
    {3, 15, 2, "Lien2State", K::Text},
    {3, 16, 9, "Lien2ZIP", K::Text},
    {3, 17, 8, "Lien2Date", K::Date},
    {3, 18, 8, "Lien1Code", K::Text},
    {3, 19, 8, "Lien1Amount", K::Text},
    {3, 20, 8, "Lien2Code", K::Text},
    {3, 21, 8, "Lien2Amount", K::Text},
    {3, 22, 15, "Lien1Id", K::Text},
    {3, 23, 20, "LienA1MiddleName", K::Text},
    {3, 24, 1, "Lien1Chg", K::Text},
    {3, 25, 1, "LienCheck", K::Text},
    {3, 26, 15, "Lien2Id", K::Text},
    {3, 27, 20, "LienA2MiddleName", K::Text},
    {3, 28, 1, "Lien2Chg", K::Text},
    {3, 29, 15, "Lien1Supp", K::Split},
    {3, 30, 15, "Lien2Supp", K::Split},
    {4, 1, 45, "LeaseName", K::Text},
    {4, 2, 30, "LeaseAddress", K::Text},
    {4, 3, 20, "LeaseCity", K::Text},
    {4, 4, 2, "LeaseState", K::Text},
    {4, 5, 9, "LeaseZIP", K::Text},
    {4, 6, 22, "LeaseCounty", K::Text},
    {4, 7, 1, "LeaseNameType", K::Text},
    {4, 8, 20, "LeaseFirstName", K::Text},
    {4, 9, 10, "LeaseMiddleName", K::Text},
    {4, 10, 4, "LeaseMail", K::Text},
    {4, 11, 30, "InsCo", K::Text},
    {4, 12, 20, "InsPolicy", K::Text},
    {4, 13, 8, "InsEffDate", K::Date},
    {4, 14, 8, "InsExpDate", K::Date},
    {4, 15, 20, "InsAgent", K::Split},
    {4, 16, 10, "InsAgent", K::Split},
    {4, 17, 10, "InsAgentPhone", K::Text},
    {4, 18, 8, "InsCode", K::Text},
    {4, 19, 1, "InsType", K::Text},
    {4, 20, 1, "LeaseNames", K::Int},
    {4, 21, 1, "LeaseChg1", K::Text},
    {4, 22, 1, "LeaseChg2", K::Text},
    {4, 23, 15, "Lease1Id", K::Split},
    {4, 24, 20, "Lease1Id", K::Split},
    {4, 25, 15, "Lease1Id", K::Split},
    {4, 26, 1, "Lease2NameType", K::Text},
    {4, 27, 15, "Lease2Id", K::Text},
    {4, 28, 15, "LeaseSupp2", K::Split},
    {4, 29, 45, "LeaseSupp2", K::Split},
    {4, 30, 20, "Lease2FirstName", K::Split},
    {4, 31, 20, "Lease2FirstName", K::Split},
    {4, 32, 10, "Lease2FirstName", K::Split},
    {4, 33, 30, "LeaseMailAddress", K::Split},
    {4, 34, 20, "LeaseMailAddress", K::Split},
    {4, 35, 2, "LeaseMailState", K::Text},
    {4, 36, 9, "LeaseMailZip", K::Text},
    {4, 37, 1, "LeaseCheck", K::Text},
    {4, 38, 1, "Lease1Sex", K::Text},
    {4, 39, 10, "Lease1Character", K::Disp},
    {4, 40, 1, "Lease2Sex", K::Text},
    {4, 41, 10, "Lease2Character", K::Disp},
    {5, 1, 1, "VehicleStatus", K::Text},
    {5, 2, 8, "Dealer", K::Text},
    {5, 3, 8, "Control", K::Text},
    {5, 4, 8, "Cost", K::Cents},
    {5, 5, 6, "Tax", K::Text},
    {5, 6, 2, "VehicleClass", K::Text},
    {5, 7, 4, "TradePlateType", K::Text},
    {5, 8, 12, "TradeMake", K::Text},
    {5, 9, 30, "TradeVIN", K::Text},
    {5, 10, 2, "TradeYear", K::Text},
    {5, 11, 20, "TradeBody", K::Text},
    {5, 12, 1, "TradeCond", K::Text},
    {5, 13, 12, "TradeTitle", K::Text},
    {5, 14, 6, "TradeOdom", K::Text},
    {5, 15, 8, "TradeAmount", K::Cents},
    {5, 16, 2, "ExemptCode", K::Text},
    {5, 17, 8, "ExemptNumber", K::Cents},
    {5, 18, 14, "TradeModel", K::Cents},
    {5, 19, 10, "Dealer2", K::Cents},
    {5, 20, 9, "Warranty", K::Cents},
    {5, 21, 9, "LuxuryTax", K::Cents},
    {5, 22, 9, "DockTax", K::Cents},
    {5, 23, 9, "LocalTax", K::Cents},
    {5, 24, 9, "ExtraTax", K::Cents},
    {5, 25, 30, "TradeToName", K::Text},
    {5, 26, 22, "Certificate", K::Text},
    {6, 1, 2, "VehType", K::Text},
    {6, 2, 12, "VehMake", K::Text},
    {6, 3, 20, "VehBody", K::Text},
    {6, 4, 4, "VehYear", K::Text},
    {6, 5, 30, "VehVIN", K::Text},
    {6, 6, 4, "VehEmptyWeight", K::Text},
    {6, 7, 6, "VehGrossWeight", K::Text},
    {6, 8, 1, "VehFuel", K::Text},
    {6, 9, 2, "VehAxle", K::Text},
    {6, 10, 6, "VehOdom", K::Int},
    {6, 11, 1, "VehOdomStatus", K::Text},
    {6, 12, 12, "VehPrevTitleNum", K::Text},
    {6, 13, 8, "VehPrevTitleDate", K::Date},
    {6, 14, 1, "VINOverride", K::Text},
    {6, 15, 12, "OutOfStateTitle", K::Text},
    {6, 16, 1, "VehCond", K::Text},
    {6, 17, 12, "MotorHomeChassis", K::Text},
    {6, 18, 12, "MotorHomeBody", K::Text},
    {6, 19, 6, "VehGVW", K::Text},
    {6, 20, 6, "VehGrossCombWeight", K::Text},
    {6, 21, 1, "VehWeightOverride", K::Text},
    {6, 22, 1, "EmisInspInd", K::YesNo},
    {6, 23, 8, "EmisInspDate", K::Date},
    {6, 24, 1, "EmisTestType", K::Text},
    {6, 25, 8, "EmisStationNum", K::Text},
    {6, 26, 1, "VehRecallInd", K::Text},
    {6, 27, 8, "EmisInsExpDate", K::Cents},
    {6, 28, 8, "EmisOdom", K::Text},
    {6, 29, 4, "SafetyInspCode", K::Text},
    {6, 30, 8, "SafetyInspDate", K::Date},
    {6, 31, 12, "VehModel", K::Text},
    {6, 32, 2, "VehCylinders", K::Text},
    {6, 33, 3, "VehColor", K::Text},
    {6, 34, 2, "VehDoors", K::Text},
    {6, 35, 1, "VehTransmissionType", K::Text},
    {6, 36, 20, "EmissionDoc", K::Text},
    {7, 1, 8, "PlateIssueDate", K::Date},
    {7, 2, 8, "PlateExpDate", K::Date},
    {7, 3, 2, "PlateTagCode", K::Text},
    {7, 4, 1, "PlateEmissionCode", K::Text},
    {7, 5, 10, "Plate", K::Text},
    {7, 6, 12, "PlateReserved", K::Text},
    {7, 7, 10, "Unsticker", K::Text},
    {7, 8, 10, "Sticker", K::Text},
    {7, 9, 6, "PrevVehEmptyWeight", K::Text},
    {7, 10, 6, "PrevVehGrossWeight", K::Text},
    {7, 11, 4, "TitleFee", K::Whole},
    {7, 12, 6, "RegFee", K::Text},
    {7, 13, 2, "RegMonths", K::Text},
    {7, 14, 5, "PlateType", K::Text},
    {7, 15, 8, "MultiExpDate", K::Date},
    {7, 16, 4, "TransferFee", K::Text},
    {7, 17, 4, "LienFee", K::Text},
    {7, 18, 2, "DisabledCode", K::Text},
    {7, 19, 2, "RetiredCode", K::Text},
    {7, 20, 8, "NotaryDate", K::Date},
    {7, 21, 5, "RepPlateType", K::Text},
    {7, 22, 10, "RepPlate", K::Cents},
    {7, 23, 10, "RepDecal", K::Cents},
    {7, 24, 9, "Fee1", K::Cents},
    {7, 25, 9, "Fee2", K::Cents},
    {7, 26, 9, "Fee3", K::Cents},
    {7, 27, 9, "Fee4", K::Cents},
    {7, 28, 9, "Fee5", K::Cents},
    {7, 29, 9, "Fee6", K::Cents},
    {9, 1, 0, "Section9", K::Rest},
};

// Layout 1: add business customer (with kRecordHeader and kMessages).
const RawEntry kLayout1[] = {
    {2, 1, 1, "NotUsed", K::Text},
    {2, 2, 20, "CompanyName", K::Split},
    {2, 3, 10, "CompanyName", K::Split},
    {2, 4, 30, "CompanyName", K::Split},
    {2, 5, 1, "NotUsed", K::Text},
    {2, 6, 8, "CompanyType", K::Text},
    {2, 7, 1, "NotUsed", K::Text},
    {2, 8, 1, "NotUsed", K::Text},
    {2, 9, 30, "CompanyID", K::Text},
    {2, 10, 1, "NotUsed", K::Text},
    {2, 11, 1, "NotUsed", K::Text},
    {2, 12, 1, "IsRental", K::Text},
    {2, 13, 1, "IsLease", K::Text},
    {2, 14, 1, "NotUsed", K::Text},
    {2, 15, 30, "EmailAddress", K::Split},
    {2, 16, 30, "EmailAddress", K::Split},
    {2, 17, 20, "EmailAddress", K::Split},
    {2, 18, 2, "EmailAddress", K::Split},
    {2, 19, 9, "EmailAddress", K::Split},
    {2, 20, 22, "EmailAddress", K::Split},
    {2, 21, 1, "EmailAddress", K::Split},
    {2, 22, 15, "EmailAddress", K::Split},
    {2, 23, 15, "EmailAddress", K::Split},
    {2, 24, 1, "EmailAddress", K::Split},
    {2, 25, 1, "EmailAddress", K::Split},
    {2, 26, 22, "EmailAddress", K::Split},
    {2, 27, 30, "EmailAddress", K::Split},
    {2, 28, 30, "EmailAddress", K::Split},
    {2, 29, 20, "EmailAddress", K::Split},
    {2, 30, 2, "LegalCountry", K::Text},
    {2, 31, 9, "MailCountry", K::Text},
    {2, 32, 20, "LegalCounty", K::Text},
    {2, 33, 10, "LegalTownship", K::Text},
    {2, 34, 20, "MailCounty", K::Text},
    {2, 35, 10, "DayPhone", K::Text},
    {2, 36, 30, "LegalAddress1", K::Text},
    {2, 37, 30, "LegalAddress2", K::Text},
    {2, 38, 20, "LegalCity", K::Text},
    {2, 39, 2, "LegalState", K::Text},
    {2, 40, 9, "LegalZIP", K::Text},
    {2, 41, 22, "MailTownship", K::Text},
    {2, 42, 30, "MailAddress1", K::Text},
    {2, 43, 30, "MailAddress2", K::Text},
    {2, 44, 20, "MailCity", K::Text},
    {2, 45, 2, "MailState", K::Text},
    {2, 46, 9, "MailZIP", K::Text},
    {2, 47, 1, "NotUsed", K::Text},
    {2, 48, 1, "NotUsed", K::Text},
    {2, 49, 10, "EvePhone", K::Text},
    {2, 50, 10, "FaxNumber", K::Text},
    {7, 1, 1, "NotUsed", K::Text},
    {7, 2, 1, "NotUsed", K::Text},
    {7, 3, 2, "PlateTagCode", K::Text},
};

// Layout 2 (with kMessages): inquiry record.
const RawEntry kLayout2[] = {
    {1, 1, 0, "StateCode", K::Text},
    {1, 2, 0, "CompanyCode", K::Text},
    {1, 3, 0, "RequestCode", K::Text},
    {1, 4, 0, "UserId", K::Text},
    {1, 5, 0, "Password", K::Text},
    {1, 6, 0, "TranType", K::Text},
    {1, 7, 0, "TransStat", K::Text},
    {1, 8, 0, "DMVDate", K::Date},
    {1, 9, 0, "TitleNum", K::Text},
    {1, 10, 0, "Version", K::Text},
    {1, 11, 0, "BatchSeq", K::Text},
    {1, 12, 0, "MOXRef", K::Text},
    {1, 13, 0, "EFTDate", K::Date},
    {1, 14, 0, "EFTAmt", K::Cents},
    {1, 15, 0, "MultiDate", K::Text},
    {1, 16, 0, "RegCertFee", K::Text},
    {1, 17, 0, "MOXLevel", K::Text},
    {1, 18, 0, "MsgInd", K::Text},
    {2, 1, 0, "ReasonCode", K::Text},
    {2, 2, 0, "LicenseReq", K::Text},
    {2, 3, 0, "TitleReq", K::Text},
    {2, 4, 0, "MakeReq", K::Text},
    {2, 5, 0, "VINReq", K::Text},
    {2, 6, 0, "NameReq", K::Text},
    {2, 7, 0, "DealerReq", K::Text},
    {2, 8, 0, "PlateReq", K::Text},
    {3, 1, 0, "Reference", K::Text},
    {3, 2, 0, "Request", K::Text},
    {3, 3, 0, "Requestor", K::Text},
    {4, 1, 0, "Title", K::Text},
    {4, 2, 0, "TitleDate", K::Date},
    {4, 3, 0, "TitleChgDate", K::Date},
    {4, 4, 0, "License", K::Text},
    {4, 5, 0, "LicenseDate", K::Date},
    {4, 6, 0, "CurrentFee", K::Text},
    {4, 7, 0, "DealerNum", K::Text},
    {4, 8, 0, "Price", K::Text},
    {4, 9, 0, "Tax", K::Text},
    {4, 10, 0, "Odometer", K::Text},
    {4, 11, 0, "CurOdometer", K::Text},
    {4, 12, 0, "PreOdometer", K::Text},
    {4, 13, 0, "ModelYear", K::Text},
    {4, 14, 0, "MakeBody", K::Text},
    {4, 15, 0, "VIN", K::Text},
    {4, 16, 0, "Weight", K::Text},
    {4, 17, 0, "Jurisdiction", K::Text},
    {4, 18, 0, "Power", K::Text},
    {4, 19, 0, "ExpDate", K::Date},
    {4, 20, 0, "Color", K::Text},
    {4, 21, 0, "DecalYearNum", K::Text},
    {4, 22, 0, "RegClassCode", K::Text},
    {4, 23, 0, "VehInsCode", K::Text},
    {4, 24, 0, "EmisCert", K::Text},
    {4, 25, 0, "EmisDate", K::Date},
    {4, 26, 0, "EmisStatus", K::Text},
    {5, 1, 15, "OwnDL1", K::Disp},
    {5, 2, 0, "OwnDL2", K::Text},
    {5, 3, 0, "OwnType1", K::Text},
    {5, 4, 0, "OwnType2", K::Text},
    {5, 5, 0, "OwnLine1", K::Text},
    {5, 6, 0, "OwnLine2", K::Text},
    {5, 7, 0, "OwnLine3", K::Text},
    {5, 8, 0, "OwnLine4", K::Text},
    {5, 9, 0, "OwnLine5", K::Text},
    {5, 10, 0, "Ownership", K::Text},
    {5, 11, 0, "OwnLine6", K::Text},
    {5, 12, 0, "OwnLine7", K::Text},
    {5, 13, 0, "OwnLine8", K::Text},
    {5, 14, 0, "OwnLine9", K::Text},
    {6, 1, 0, "Lien1Date", K::Date},
    {6, 2, 0, "Lien1Line1", K::Text},
    {6, 3, 0, "Lien1Line2", K::Text},
    {6, 4, 0, "Lien1Line3", K::Text},
    {6, 5, 0, "Lien2Date", K::Date},
    {6, 6, 0, "Lien2Line1", K::Text},
    {6, 7, 0, "Lien2Line2", K::Text},
    {6, 8, 0, "Lien2Line3", K::Text},
    {6, 9, 0, "Lien3Date", K::Text},
    {6, 10, 0, "Lien3Line1", K::Text},
    {6, 11, 0, "Lien3Line2", K::Text},
    {6, 12, 0, "Lien3Line3", K::Text},
    {6, 13, 0, "TitleBrand", K::Text},
    {6, 14, 0, "TitleDamage", K::Text},
    {6, 15, 0, "TitleBrandUID", K::Text},
    {6, 16, 0, "LsrLastName", K::Text},
    {6, 17, 0, "LsrAddress", K::Text},
    {6, 18, 0, "LsrCity", K::Text},
    {6, 19, 0, "LsrCounty", K::Text},
    {6, 20, 0, "TitleDamageUID", K::Text},
    {6, 21, 0, "LsrNameType", K::Text},
    {6, 22, 0, "Lien4Date", K::Date},
    {6, 23, 0, "Lien4Line1", K::Text},
    {6, 24, 0, "Lien4Line2", K::Text},
    {6, 25, 0, "Lien4Line3", K::Text},
    {6, 26, 20, "Lien4Status", K::Disp},
    {6, 27, 0, "Lien1Amt", K::Text},
    {6, 28, 0, "Lien2Amt", K::Text},
    {6, 29, 0, "Lien3Amt", K::Date},
    {6, 30, 0, "Lien4Amt", K::Text},
    {6, 31, 0, "LienAdditional", K::Text},
    {6, 32, 0, "InsCode", K::Date},
    {6, 33, 0, "InsName", K::Text},
    {6, 34, 0, "InsPolicy", K::Text},
    {6, 35, 0, "InsStatus", K::Text},
    {7, 1, 0, "Cond1", K::Text},
    {7, 2, 0, "Cond2", K::Text},
    {7, 3, 0, "Cond3", K::Text},
    {7, 4, 0, "Cond4", K::Text},
    {7, 5, 0, "Cond5", K::Text},
    {7, 6, 0, "Cond6", K::Text},
    {7, 7, 0, "Cond7", K::Text},
    {7, 8, 0, "Cond8", K::Text},
    {7, 9, 0, "Cond9", K::Text},
    {7, 10, 0, "Cond10", K::Text},
    {9, 1, 0, "Section9", K::Rest},
};

// Layout 4 (with kMessages): recovery list.
const RawEntry kLayout4[] = {
    {1, 1, 0, "StateCode", K::Text},
    {1, 2, 0, "CompanyCode", K::Text},
    {1, 3, 0, "RequestCode", K::Text},
    {1, 4, 0, "UserId", K::Text},
    {1, 5, 0, "Password", K::Text},
    {1, 6, 0, "TransType", K::Text},
    {1, 7, 0, "TransStat", K::Text},
    {1, 8, 0, "DMVDate", K::Date},
    {1, 9, 0, "TitleNum", K::Text},
    {1, 10, 0, "Version", K::Text},
    {1, 11, 0, "BatchSeq", K::Text},
    {1, 12, 0, "MOXRef", K::Text},
    {1, 13, 0, "EFTDate", K::Text},
    {1, 14, 0, "EFTAmount", K::Text},
    {1, 15, 0, "MultiDate", K::Text},
    {1, 16, 0, "RegCertFee", K::Text},
    {1, 17, 0, "MoxLevel", K::Text},
    {1, 18, 0, "MsgInd", K::Text},
    {1, 19, 0, "UnUsed", K::Text},
    {2, 1, 0, "ReqTransType", K::Text},
    {2, 2, 0, "FromDate", K::Text},
    {2, 3, 0, "ToDate", K::Text},
    {3, 1, 0, "ControlBlob", K::Text},
};

// Layout 5 (with kMessages): inventory action.
const RawEntry kLayout5[] = {
    {1, 1, 0, "StateCode", K::Text},
    {1, 2, 0, "CompanyCode", K::Text},
    {1, 3, 0, "RequestCode", K::Text},
    {1, 4, 0, "UserId", K::Text},
    {1, 5, 0, "Password", K::Text},
    {1, 6, 0, "TransType", K::Text},
    {1, 7, 0, "TransStat", K::Text},
    {1, 8, 0, "DMVDate", K::Date},
    {1, 9, 0, "TitleNum", K::Text},
    {1, 10, 0, "Version", K::Text},
    {1, 11, 0, "Reference", K::Text},
    {1, 12, 0, "MoxRef", K::Text},
    {2, 1, 0, "Control", K::Text},
    {2, 2, 0, "PlateTagCode", K::Text},
    {2, 3, 0, "Location", K::Text},
    {3, 1, 0, "Action1", K::Text},
    {3, 2, 0, "Type1", K::Text},
    {3, 3, 0, "Serial1", K::Text},
    {4, 1, 0, "Action2", K::Text},
    {4, 2, 0, "Type2", K::Text},
    {4, 3, 0, "Serial2", K::Text},
};

// Layout 3 (with kMessages): name search. Sections 1 to 3 are plain; section 4 holds the
// record count and ten blocks of twelve positions, built below.
const RawEntry kLayout3[] = {
    {1, 1, 0, "StateCode", K::Text},
    {1, 2, 0, "CompCode", K::Text},
    {1, 3, 0, "ReqCode", K::Text},
    {1, 4, 0, "UserId", K::Text},
    {1, 5, 0, "Password", K::Text},
    {1, 6, 0, "TranType", K::Text},
    {1, 7, 0, "Status", K::Text},
    {1, 8, 0, "DMVDate", K::Date},
    {1, 9, 0, "TitleNum", K::Text},
    {1, 10, 0, "Version", K::Text},
    {1, 11, 0, "BatchSeq", K::Text},
    {2, 1, 0, "ReasonCode", K::Text},
    {2, 2, 0, "LicenseReq", K::Text},
    {2, 3, 0, "TitleReq", K::Text},
    {2, 4, 0, "MakeReq", K::Text},
    {2, 5, 0, "VINReq", K::Text},
    {2, 6, 0, "NameReq", K::Text},
    {2, 7, 0, "DealerReq", K::Text},
    {2, 8, 0, "PlateReq", K::Text},
    {3, 1, 0, "Reference", K::Text},
    {3, 2, 0, "Request", K::Text},
    {3, 3, 0, "Requestor", K::Text},
    {4, 1, 0, "RecordCount", K::Text},
    {4, 2, 0, "NA", K::Text},
    {4, 3, 0, "NA", K::Text},
};

// One name-search block of section 4; numbered fields take the block number.
// The first position is `NumOwners1` in block 1 and a placeholder elsewhere.
constexpr int kNameSearchBlocks = 10;
// Blocks start at position 4 of section 4, after RecordCount and the two NA entries at positions 1
// to 3 in kLayout3.
constexpr int kNameSearchFirstBlock = 4;
// The null first element stands for the position whose name depends on the block; every other name
// gets the block number appended unless it reads "NA".
const char* const kNameSearchBlock[] = {
    nullptr, "NA", "LastName", "CustNumber", "Suite", "CustID", "ValID", "NA", "Address", "Addr", "CityName", "Zipcode",
};
// Twelve names, so block b covers positions 4 + 12*(b-1) to 15 + 12*(b-1): block 1 is 4 to 15,
// block 10 is 112 to 123.
constexpr int kNameSearchBlockSize = int(std::size(kNameSearchBlock));

// Only the table's own values are set here; the constructor derives names, offsets, flags, split
// and slot data.
LayoutEntry makeEntry(int section, int position, int width, const QString& name, FieldKind kind)
{
    LayoutEntry e;
    e.section = section;
    e.position = position;
    e.width = width;
    e.kind = kind;
    e.name = name;
    return e;
}

// Appends in table order, which is harmless because the constructor re-sorts.
template <size_t N>
void append(QList<LayoutEntry>& entries, const RawEntry (&raw)[N])
{
    for (const RawEntry& r : raw)
        entries << makeEntry(r.section, r.position, r.width, QString::fromLatin1(r.name), r.kind);
}

// A layout's own entries with the shared message section, and the record
// header where it has one.
template <size_t N>
QList<LayoutEntry> fromRaw(const RawEntry (&raw)[N], bool recordHeader = false)
{
    QList<LayoutEntry> entries;
    // Layouts 2 to 5 define their own section 1, and adding the header to them would create
    // duplicate places that the constructor rejects.
    if (recordHeader)
        append(entries, kRecordHeader);
    append(entries, raw);
    // All six built-in layouts end up with the section 8 messages, so Msg1 to Msg10 exist in each
    // of them.
    append(entries, kMessages);
    return entries;
}

QList<LayoutEntry> nameSearchEntries()
{
    // Starts from the plain sections and the messages, then adds 120 generated section 4 entries;
    // the constructor's sort puts them before section 8.
    QList<LayoutEntry> entries = fromRaw(kLayout3);
    for (int block = 1; block <= kNameSearchBlocks; ++block) {
        // first is the block's first position: block 3 starts at 4 + 12*2 = 28.
        const int first = kNameSearchFirstBlock + kNameSearchBlockSize * (block - 1);
        for (int i = 0; i < kNameSearchBlockSize; ++i) {
            QString name;
            // The first position is "NumOwners1" in block 1 and "NA" in blocks 2 to 10. "NA" names
            // stay unnumbered so they remain placeholders, since that check compares the whole
            // name; block 2 thus yields "LastName2" and "Address2" next to plain "NA" entries.
            if (i == 0)
                name = block == 1 ? QStringLiteral("NumOwners1") : QStringLiteral("NA");
            else if (QLatin1String(kNameSearchBlock[i]) == QLatin1String("NA"))
                name = QStringLiteral("NA");
            else
                name = QLatin1String(kNameSearchBlock[i]) + QString::number(block);
            // Every generated entry gets width 0 and plain Text.
            entries << makeEntry(4, first + i, 0, name, K::Text);
        }
    }
    return entries;
}

// Only layout 1 passes '|' as its split separator; the other layouts take the constructor's
// default.
MessageLayout makeStandard(int number)
{
    switch (number) {
    case 0: return MessageLayout(fromRaw(kLayout0, true));
    case 1: return MessageLayout(fromRaw(kLayout1, true), QLatin1Char('|'));
    case 2: return MessageLayout(fromRaw(kLayout2));
    case 3: return MessageLayout(nameSearchEntries());
    case 4: return MessageLayout(fromRaw(kLayout4));
    // The default branch builds layout 5; standard() has already rejected every number outside 0
    // to 5.
    default: return MessageLayout(fromRaw(kLayout5));
    }
}

// Each constructed layout draws the next number, starting at 1; the atomic keeps numbers distinct
// across threads, and relaxed order is enough because only distinctness matters.
quint64 nextLayoutId()
{
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Indexed by the FieldKind value, so this order has to follow the enum's order.
const char* const kKindNames[] = {"", "yn", "date", "int", "cents", "whole", "disp", "msg", "rest", "split", "mdy"};

} // namespace

QString fieldKindName(FieldKind kind)
{
    return QString::fromLatin1(kKindNames[int(kind)]);
}

bool fieldKindFromName(const QString& name, FieldKind* kind)
{
    // Compared without case, so "Date" and "DATE" both match "date"; fromText only looks up a
    // non-empty fifth word, so the empty first name is never matched from a file.
    for (int i = 0; i < int(std::size(kKindNames)); ++i) {
        if (name.compare(QLatin1String(kKindNames[i]), Qt::CaseInsensitive) == 0) {
            *kind = FieldKind(i);
            return true;
        }
    }
    return false;
}

const MessageLayout& MessageLayout::standard(int number)
{
    // kStandardCount is the size of the array below, so valid numbers are 0 to 5.
    if (number < 0 || number >= kStandardCount)
        throw RazError(QStringLiteral("Unknown message layout %1; layouts are numbered 0 to %2")
                           .arg(number)
                           .arg(kStandardCount - 1));
    // A function-local static: all six layouts are built together on the first valid call and
    // shared afterwards, and the language makes that first construction thread-safe.
    static const std::array<MessageLayout, kStandardCount> layouts{
        makeStandard(0), makeStandard(1), makeStandard(2), makeStandard(3), makeStandard(4), makeStandard(5)};
    return layouts[size_t(number)];
}

MessageLayout::MessageLayout(QList<LayoutEntry> entries, QChar splitSeparator)
    : m_entries(std::move(entries)), m_splitSeparator(splitSeparator), m_id(nextLayoutId())
{
    // stable_sort keeps entries with the same place in input order, so the duplicate check can
    // name both. The section-then-position order is what findEntry's binary search and the
    // split-run scan rely on.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        return a.section != b.section ? a.section < b.section : a.position < b.position;
    });
    for (int i = 0; i < m_entries.size(); ++i) {
        LayoutEntry& e = m_entries[i];
        // Sections are bounded first because m_freeText, widest and m_slotStart are indexed by
        // section.
        if (e.section < 1 || e.section > kMaxSection)
            throw RazError(QStringLiteral("Layout entry %1: section %2 is outside 1 to %3")
                               .arg(e.name).arg(e.section).arg(kMaxSection));
        if (e.position < 1)
            throw RazError(QStringLiteral("Layout entry %1: position %2 is below 1").arg(e.name).arg(e.position));
        // After sorting, entries with the same place sit next to each other, so one comparison per
        // entry finds every duplicate.
        if (i > 0 && m_entries[i - 1].section == e.section && m_entries[i - 1].position == e.position)
            throw RazError(QStringLiteral("Layout entries %1 and %2 share section %3, position %4")
                               .arg(m_entries[i - 1].name, e.name).arg(e.section).arg(e.position));
        // names comes from parseCommaText of the name when it is not already set, and falls back
        // to the name itself when that yields nothing.
        if (e.names.isEmpty())
            e.names = parseCommaText(e.name);
        if (e.names.isEmpty())
            e.names << e.name;
        // nameOffset is the running total of names before this entry in sorted order: entries with
        // 1, 3 and 1 names get offsets 0, 1 and 4, and m_nameCount ends at 5.
        e.nameOffset = m_nameCount;
        m_nameCount += int(e.names.size());
        // "NA" and "NotUsed" in any case mark placeholders, which fieldNames and split-field
        // numbering skip.
        e.placeholder = e.name.compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0
            || e.name.compare(QLatin1String("NotUsed"), Qt::CaseInsensitive) == 0;
        // plainText marks an entry that is not a placeholder, has a single name and is of kind
        // Text or Msg.
        e.plainText = !e.placeholder && e.names.size() == 1
            && (e.kind == FieldKind::Text || e.kind == FieldKind::Msg);
        // Set from each section's first entry only: true just when that entry is a Rest entry
        // named exactly "Section9".
        if (i == 0 || m_entries[i - 1].section != e.section)
            m_freeText[size_t(e.section)] = e.kind == FieldKind::Rest && e.name == QLatin1String("Section9");
    }
    // A split run is the consecutive split entries of one field; its last entry
    // knows the run's total width, so overflowing values can be reported.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].kind != FieldKind::Split)
            continue;
        int end = i;
        int width = 0;
        bool bounded = true;
        // A run continues while entries stay Split and match the first entry's name without regard
        // to case; layout 0's OwnAddress1 at positions 15 and 16 of section 2 form one run of
        // width 30 + 30 = 60.
        while (end < m_entries.size() && m_entries[end].kind == FieldKind::Split
               && m_entries[end].name.compare(m_entries[i].name, Qt::CaseInsensitive) == 0) {
            // One zero-width entry makes the run unbounded, and every entry of it then gets
            // splitWidth 0.
            bounded = bounded && m_entries[end].width > 0;
            width += m_entries[end].width;
            ++end;
        }
        for (int j = i; j < end; ++j)
            m_entries[j].splitWidth = bounded ? width : 0;
        // A one-entry run has both splitStart and splitEnd on the same entry.
        m_entries[i].splitStart = true;
        m_entries[end - 1].splitEnd = true;
        // Jumps past the run so that its later entries do not start runs of their own.
        i = end - 1;
    }
    // A field whose runs lie apart goes on where its last run ended: its
    // entries share one split field (names compared exactly, as parts join).
    QStringList splitNames;
    // Numbers follow first appearance in sorted order: in layout 1, CompanyName (section 2,
    // positions 2 to 4) gets 0 and EmailAddress (positions 15 to 29) gets 1.
    for (LayoutEntry& e : m_entries) {
        // Placeholder split entries are left out of the numbering.
        if (e.kind != FieldKind::Split || e.placeholder)
            continue;
        qsizetype k = splitNames.indexOf(e.name);
        if (k < 0) {
            k = splitNames.size();
            splitNames << e.name;
        }
        e.splitField = int(k);
    }
    // The count of distinct split names, 2 for layout 1.
    m_splitFieldCount = int(splitNames.size());
    // Positions up to this many per section get a slot; a layout read from a
    // file may name any position.
    constexpr int kSlotLimit = 1024;
    // widest[s] becomes the highest slotted position in section s; a section without entries stays
    // 0 and takes no slots.
    std::array<int, kMaxSection + 1> widest{};
    for (const LayoutEntry& e : std::as_const(m_entries)) {
        // An entry past kSlotLimit is reachable only through findEntry, and m_slotsComplete
        // records that the slot table misses it.
        if (e.position <= kSlotLimit)
            widest[size_t(e.section)] = qMax(widest[size_t(e.section)], e.position);
        else
            m_slotsComplete = false;
    }
    // Each section's start is the previous section's start plus that section's widest position;
    // widest 18 and 50 for sections 1 and 2 put section 2's slots 18 after section 1's and section
    // 3's 50 after section 2's.
    for (int s = 1; s <= kMaxSection; ++s)
        m_slotStart[size_t(s) + 1] = m_slotStart[size_t(s)] + widest[size_t(s)];
    // One slot per position up to each section's widest; -1 marks a place that has no entry.
    m_slots = QList<int>(m_slotStart[kMaxSection + 1], -1);
    for (int i = 0; i < m_entries.size(); ++i) {
        const LayoutEntry& e = m_entries[i];
        // Slot index is the section's start + position - 1, and it holds the entry's index in the
        // sorted m_entries.
        if (e.position <= kSlotLimit)
            m_slots[m_slotStart[size_t(e.section)] + e.position - 1] = i;
    }
}

int MessageLayout::findEntry(int section, int position) const
{
    // Binary search on the constructor's section-then-position order; it also finds entries beyond
    // the slot limit.
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), std::pair(section, position),
                                     [](const LayoutEntry& e, const std::pair<int, int>& place) {
                                         return e.section != place.first ? e.section < place.first
                                                                         : e.position < place.second;
                                     });
    // -1 when no entry has exactly that section and position.
    return it != m_entries.cend() && it->section == section && it->position == position
        ? int(it - m_entries.cbegin())
        : -1;
}

QStringList MessageLayout::fieldNames() const
{
    QStringList names;
    // Names come in sorted entry order, each once regardless of case, keeping the first spelling;
    // a split run such as layout 0's two OwnAddress1 entries yields one name.
    for (const LayoutEntry& e : m_entries) {
        if (e.placeholder)
            continue;
        for (const QString& n : e.names) {
            if (!names.contains(n, Qt::CaseInsensitive))
                names << n;
        }
    }
    return names;
}

MessageLayout MessageLayout::fromText(const QString& text, const QString& source)
{
    QList<LayoutEntry> entries;
    // Layouts from a file split multi-part values at '_' unless a "separator C" line sets another
    // character; the last such line wins.
    QChar separator = QLatin1Char('_');
    // Lines are split at '\n' only; trimming also removes a trailing '\r'.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Blank and '#' lines are skipped but still counted, so reported line numbers match the
        // file.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& why) {
            return RazError(QStringLiteral("%1, line %2: %3").arg(source).arg(i + 1).arg(why));
        };
        // Words are separated by spaces only, so a tab inside a line stays part of a word.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.first() == QLatin1String("separator")) {
            if (words.size() != 2 || words[1].size() != 1)
                throw fail(QStringLiteral("expected \"separator C\" with one character"));
            separator = words[1][0];
            continue;
        }
        // "2 15 30 OwnAddress1 split" gives section 2, position 15, width 30 and kind split;
        // without a fifth word the kind is Text.
        if (words.size() < 4 || words.size() > 5)
            throw fail(QStringLiteral("expected \"section position width name [kind]\", found \"%1\"").arg(line));
        bool okSection = false;
        bool okPosition = false;
        bool okWidth = false;
        const int section = words[0].toInt(&okSection);
        const int position = words[1].toInt(&okPosition);
        const int width = words[2].toInt(&okWidth);
        // Bounds are checked here as well as in the constructor so that the error names the file
        // and line.
        if (!okSection || section < 1 || section > kMaxSection)
            throw fail(QStringLiteral("section \"%1\" is not a number from 1 to %2").arg(words[0]).arg(kMaxSection));
        if (!okPosition || position < 1)
            throw fail(QStringLiteral("position \"%1\" is not a number from 1").arg(words[1]));
        if (!okWidth || width < 0)
            throw fail(QStringLiteral("width \"%1\" is not a number from 0").arg(words[2]));
        FieldKind kind = FieldKind::Text;
        if (words.size() == 5 && !fieldKindFromName(words[4], &kind))
            throw fail(QStringLiteral("unknown field kind \"%1\"").arg(words[4]));
        // Duplicates are caught here with the line number, before the constructor's own check
        // could report them without one.
        for (const LayoutEntry& e : entries) {
            if (e.section == section && e.position == position)
                throw fail(QStringLiteral("section %1, position %2 is given twice").arg(section).arg(position));
        }
        entries << makeEntry(section, position, width, words[3], kind);
    }
    // A file holding only blank or comment lines is refused rather than giving a layout with no
    // entries.
    if (entries.isEmpty())
        throw RazError(QStringLiteral("%1: the layout has no entries").arg(source));
    // Entries go to the constructor in file order; it sorts them and derives the names, split and
    // slot data.
    return MessageLayout(std::move(entries), separator);
}

} // namespace raz
