/*
 * Describes the columns of two transaction tables as static name-and-type arrays and turns either
 * one into an empty ValueRecord on request. regtRecord and inquiryRecord each pass their array to
 * the makeRecord template, which walks it in order and adds one field per entry, so a record's
 * field order is the array order. The arrays are read-only and each call builds a new record, so
 * callers always get records that are independent of each other.
 */
#include "transaction_columns.h"

namespace raz::test {

namespace {

using T = ParseRecord::FieldType;

// One column description, written as a brace-initialized pair in the arrays below: a name that
// points at a string literal, so it lives for the whole program and is never freed, and the field
// type the column gets.
struct Column {
    // The field's name in the built record; readers look fields up by this exact spelling.
    const char* name;
    // Passed straight to addField, for example Currency for EFTAmount and Date for DMVDate, so
    // changing it changes how that field is typed in every record built from the array.
    T type;
};

// Column list of the registration/title table, in the order its fields are added. The first
// eighteen entries, StateCode through MsgInd, are the same header columns that open
// kInquiryColumns, and both lists end with Msg1 to Msg10 and Section9. Three header names are
// spelled differently here (TransType, EFTAmount, MoxLevel), so code that reads these fields by
// name must use this table's spelling.
const Column kRegTColumns[] = {
    {"StateCode", T::Text}, {"CompanyCode", T::Text}, {"RequestCode", T::Text}, {"UserId", T::Text},
    {"Password", T::Text}, {"TransType", T::Text}, {"TransStat", T::Text}, {"DMVDate", T::Date},
    {"TitleNum", T::Text}, {"Version", T::Text}, {"BatchSeq", T::Text}, {"MOXRef", T::Text}, {"EFTDate", T::Date},
    {"EFTAmount", T::Currency}, {"MultiDate", T::Date}, {"RegCertFee", T::Text}, {"MoxLevel", T::Text},
    {"MsgInd", T::Text}, {"OwnNames", T::Integer}, {"Own1FirstName", T::Text}, {"Own1MiddleName", T::Text},
    {"Own1LastName", T::Text}, {"Own1Type", T::Text}, {"Own1ID", T::Text}, {"Own2FirstName", T::Text},
    {"Own2MiddleName", T::Text}, {"Own2LastName", T::Text}, {"Own2Type", T::Text}, {"Own2ID", T::Text},
    {"OwnConnect", T::Text}, {"OwnSurvivor", T::Text}, {"OwnCheck", T::Text}, {"OwnAddress1", T::Text},
    {"OwnCity", T::Text}, {"OwnState", T::Text}, {"OwnZIP", T::Text}, {"OwnCounty", T::Text}, {"OwnExempt", T::Text},
    {"OwnSupp1", T::Text}, {"OwnSupp2", T::Text}, {"OwnChg1", T::Text}, {"OwnChg2", T::Text},
    {"OwnMailCity", T::Text}, {"OwnDwellAddress1", T::Text}, {"OwnDwellCity", T::Text}, {"OwnDwellState", T::Text},
    {"OwnDwellZIP", T::Text}, {"OwnA1MiddleName", T::Text}, {"OwnA1Suffix", T::Text}, {"OwnA2MiddleName", T::Text},
    {"OwnA2Suffix", T::Text}, {"OwnLocAddress1", T::Text}, {"OwnLocCity", T::Text}, {"OwnLocState", T::Text},
    {"OwnLocZIP", T::Text}, {"OwnLocCounty", T::Text}, {"Own1TimeAddress1", T::Text}, {"Own1TimeCity", T::Text},
    {"Own1TimeState", T::Text}, {"Own1TimeZIP", T::Text}, {"Own1Sex", T::Text}, {"Own2Sex", T::Text},
    {"Own1Character", T::Text}, {"Own2Character", T::Text}, {"LienNames", T::Integer}, {"Lien1FirstName", T::Text},
    {"Lien1MiddleName", T::Currency}, {"Lien1LastName", T::Text}, {"Lien1Address", T::Text}, {"Lien1City", T::Text},
    {"Lien1State", T::Text}, {"Lien1ZIP", T::Text}, {"Lien1Date", T::Date}, {"Lien2FirstName", T::Text},
    {"Lien2MiddleName", T::Text}, {"Lien2LastName", T::Text}, {"Lien2Address", T::Text}, {"Lien2City", T::Text},
    {"Lien2State", T::Text}, {"Lien2ZIP", T::Text}, {"Lien2Date", T::Date}, {"Lien1Code", T::Text},
    {"Lien1Amount", T::Date}, {"Lien2Code", T::Text}, {"Lien2Amount", T::Text}, {"Lien1Id", T::Text},
    {"LienA1MiddleName", T::Text}, {"Lien1Chg", T::Text}, {"LienCheck", T::Text}, {"Lien2Id", T::Text},
    {"LienA2MiddleName", T::Text}, {"Lien2Chg", T::Text}, {"Lien1Supp", T::Text}, {"Lien2Supp", T::Text},
    {"LeaseName", T::Text}, {"LeaseAddress", T::Text}, {"LeaseCity", T::Text}, {"LeaseState", T::Text},
    {"LeaseZIP", T::Text}, {"LeaseCounty", T::Text}, {"LeaseNameType", T::Text}, {"LeaseFirstName", T::Text},
    {"LeaseMiddleName", T::Text}, {"LeaseMail", T::Text}, {"InsCo", T::Text}, {"InsPolicy", T::Text},
    {"InsEffDate", T::Date}, {"InsExpDate", T::Date}, {"InsAgent", T::Text}, {"InsAgentPhone", T::Currency},
    {"InsCode", T::Currency}, {"InsType", T::Text}, {"LeaseNames", T::Integer}, {"LeaseChg1", T::Text},
    {"LeaseChg2", T::Text}, {"Lease1Id", T::Text}, {"Lease2NameType", T::Text}, {"Lease2Id", T::Text},
    {"LeaseSupp2", T::Text}, {"Lease2FirstName", T::Text}, {"LeaseMailAddress", T::Text}, {"LeaseMailState", T::Text},
    {"LeaseMailZip", T::Text}, {"LeaseCheck", T::Text}, {"Lease1Sex", T::Text}, {"Lease1Character", T::Text},
    {"Lease2Sex", T::Text}, {"Lease2Character", T::Text}, {"VehicleStatus", T::Text}, {"Dealer", T::Text},
    {"Control", T::Text}, {"Cost", T::Currency}, {"Tax", T::Text}, {"VehicleClass", T::Text},
    {"TradePlateType", T::Text}, {"TradeMake", T::Text}, {"TradeVIN", T::Text}, {"TradeYear", T::Text},
    {"TradeBody", T::Text}, {"TradeCond", T::Text}, {"TradeTitle", T::Text}, {"TradeOdom", T::Text},
    {"TradeAmount", T::Currency}, {"ExemptCode", T::Text}, {"ExemptNumber", T::Currency}, {"TradeModel", T::Currency},
    {"Dealer2", T::Currency}, {"Warranty", T::Currency}, {"LuxuryTax", T::Currency}, {"DockTax", T::Currency},
    {"LocalTax", T::Currency}, {"ExtraTax", T::Currency}, {"TradeToName", T::Text}, {"Certificate", T::Text},
    {"VehType", T::Text}, {"VehMake", T::Text}, {"VehBody", T::Text}, {"VehYear", T::Text}, {"VehVIN", T::Text},
    {"VehEmptyWeight", T::Integer}, {"VehGrossWeight", T::Text}, {"VehFuel", T::Text}, {"VehAxle", T::Text},
    {"VehOdom", T::Integer}, {"VehOdomStatus", T::Text}, {"VehPrevTitleNum", T::Text}, {"VehPrevTitleDate", T::Date},
    {"VINOverride", T::Text}, {"OutOfStateTitle", T::Text}, {"VehCond", T::Text}, {"MotorHomeChassis", T::Text},
    {"MotorHomeBody", T::Text}, {"VehGVW", T::Text}, {"VehGrossCombWeight", T::Text}, {"VehWeightOverride", T::Text},
    {"EmisInspInd", T::Text}, {"EmisInspDate", T::Date}, {"EmisTestType", T::Text}, {"EmisStationNum", T::Text},
    {"VehRecallInd", T::Text}, {"EmisInsExpDate", T::Currency}, {"EmisOdom", T::Text}, {"SafetyInspCode", T::Text},
    {"SafetyInspDate", T::Date}, {"VehModel", T::Text}, {"VehCylinders", T::Text}, {"VehColor", T::Text},
    {"VehDoors", T::Text}, {"VehTransmissionType", T::Text}, {"EmissionDoc", T::Text}, {"PlateIssueDate", T::Date},
    {"PlateExpDate", T::Date}, {"PlateTagCode", T::Text}, {"PlateEmissionCode", T::Text}, {"Plate", T::Text},
    {"PlateReserved", T::Text}, {"Unsticker", T::Currency}, {"Sticker", T::Currency}, {"PrevVehEmptyWeight", T::Text},
    {"PrevVehGrossWeight", T::Text}, {"TitleFee", T::Currency}, {"RegFee", T::Text}, {"RegMonths", T::Text},
    {"PlateType", T::Text}, {"MultiExpDate", T::Date}, {"TransferFee", T::Text}, {"LienFee", T::Text},
    {"DisabledCode", T::Text}, {"RetiredCode", T::Text}, {"NotaryDate", T::Date}, {"RepPlateType", T::Text},
    {"RepPlate", T::Currency}, {"RepDecal", T::Currency}, {"Fee1", T::Currency}, {"Fee2", T::Currency},
    {"Fee3", T::Currency}, {"Fee4", T::Currency}, {"Fee5", T::Currency}, {"Fee6", T::Currency}, {"Msg1", T::Text},
    {"Msg2", T::Text}, {"Msg3", T::Text}, {"Msg4", T::Text}, {"Msg5", T::Text}, {"Msg6", T::Text}, {"Msg7", T::Text},
    {"Msg8", T::Text}, {"Msg9", T::Text}, {"Msg10", T::Text}, {"Section9", T::Text},
};

// Column list of the inquiry table. Apart from the shared header and the closing Msg and Section9
// columns, it has fields of its own, such as the numbered OwnLine and Lien lines, so a name that
// exists in one record need not exist in the other.
const Column kInquiryColumns[] = {
    {"StateCode", T::Text}, {"CompanyCode", T::Text}, {"RequestCode", T::Text}, {"UserId", T::Text},
    {"Password", T::Text}, {"TranType", T::Text}, {"TransStat", T::Text}, {"DMVDate", T::Date}, {"TitleNum", T::Text},
    {"Version", T::Text}, {"BatchSeq", T::Text}, {"MOXRef", T::Text}, {"EFTDate", T::Date}, {"EFTAmt", T::Currency},
    {"MultiDate", T::Date}, {"RegCertFee", T::Text}, {"MOXLevel", T::Text}, {"MsgInd", T::Text},
    {"ReasonCode", T::Text}, {"LicenseReq", T::Text}, {"TitleReq", T::Text}, {"MakeReq", T::Text},
    {"VINReq", T::Text}, {"NameReq", T::Text}, {"DealerReq", T::Text}, {"PlateReq", T::Text}, {"Reference", T::Text},
    {"Request", T::Text}, {"Requestor", T::Text}, {"Title", T::Text}, {"TitleDate", T::Date},
    {"TitleChgDate", T::Date}, {"License", T::Text}, {"LicenseDate", T::Date}, {"CurrentFee", T::Text},
    {"DealerNum", T::Text}, {"Price", T::Text}, {"Tax", T::Text}, {"Odometer", T::Text}, {"CurOdometer", T::Text},
    {"PreOdometer", T::Text}, {"ModelYear", T::Text}, {"MakeBody", T::Text}, {"VIN", T::Text}, {"Weight", T::Text},
    {"Jurisdiction", T::Text}, {"Power", T::Text}, {"ExpDate", T::Date}, {"Color", T::Text},
    {"DecalYearNum", T::Text}, {"RegClassCode", T::Text}, {"VehInsCode", T::Text}, {"EmisCert", T::Text},
    {"EmisDate", T::Date}, {"EmisStatus", T::Text}, {"OwnDL1", T::Text}, {"OwnDL2", T::Text}, {"OwnType1", T::Text},
    {"OwnType2", T::Text}, {"OwnLine1", T::Text}, {"OwnLine2", T::Text}, {"OwnLine3", T::Text}, {"OwnLine4", T::Text},
    {"OwnLine5", T::Text}, {"Ownership", T::Text}, {"OwnLine6", T::Text}, {"OwnLine7", T::Text},
    {"OwnLine8", T::Text}, {"OwnLine9", T::Text}, {"Lien1Date", T::Date}, {"Lien1Line1", T::Text},
    {"Lien1Line2", T::Text}, {"Lien1Line3", T::Text}, {"Lien2Date", T::Date}, {"Lien2Line1", T::Text},
    {"Lien2Line2", T::Text}, {"Lien2Line3", T::Text}, {"Lien3Date", T::Text}, {"Lien3Line1", T::Text},
    {"Lien3Line2", T::Text}, {"Lien3Line3", T::Text}, {"TitleBrand", T::Text}, {"TitleDamage", T::Text},
    {"TitleBrandUID", T::Text}, {"LsrLastName", T::Text}, {"LsrAddress", T::Text}, {"LsrCity", T::Text},
    {"LsrCounty", T::Text}, {"TitleDamageUID", T::Text}, {"LsrNameType", T::Text}, {"Lien4Date", T::Date},
    {"Lien4Line1", T::Text}, {"Lien4Line2", T::Text}, {"Lien4Line3", T::Text}, {"Lien4Status", T::Text},
    {"Lien1Amt", T::Text}, {"Lien2Amt", T::Text}, {"Lien3Amt", T::Date}, {"Lien4Amt", T::Text},
    {"LienAdditional", T::Text}, {"InsCode", T::Date}, {"InsName", T::Text}, {"InsPolicy", T::Text},
    {"InsStatus", T::Text}, {"Cond1", T::Text}, {"Cond2", T::Text}, {"Cond3", T::Text}, {"Cond4", T::Text},
    {"Cond5", T::Text}, {"Cond6", T::Text}, {"Cond7", T::Text}, {"Cond8", T::Text}, {"Cond9", T::Text},
    {"Cond10", T::Text}, {"Msg1", T::Text}, {"Msg2", T::Text}, {"Msg3", T::Text}, {"Msg4", T::Text},
    {"Msg5", T::Text}, {"Msg6", T::Text}, {"Msg7", T::Text}, {"Msg8", T::Text}, {"Msg9", T::Text}, {"Msg10", T::Text},
    {"Section9", T::Text},
};

// Builds a record from a whole column array. Because the array is taken by reference, the compiler
// deduces N from its declared length, so adding or removing an entry needs no count and no end
// marker, and passing a plain pointer would not compile.
template <size_t N>
ValueRecord makeRecord(const Column (&columns)[N])
{
    // Starts with no fields; every field comes from the loop below.
    ValueRecord record;
    // Visits the columns in array order and adds each one, with the name converted by
    // QString::fromLatin1, so names must stay within Latin-1. For kRegTColumns the first field
    // added is StateCode and the last is Section9.
    for (const Column& c : columns)
        record.addField(QString::fromLatin1(c.name), c.type);
    // Returned by value, so the caller owns the record.
    return record;
}

} // namespace

// Each call builds a new record from kRegTColumns, so changing one returned record leaves records
// returned later unchanged.
ValueRecord regtRecord()
{
    return makeRecord(kRegTColumns);
}

// Works like regtRecord, but takes its columns from kInquiryColumns.
ValueRecord inquiryRecord()
{
    return makeRecord(kInquiryColumns);
}

} // namespace raz::test
