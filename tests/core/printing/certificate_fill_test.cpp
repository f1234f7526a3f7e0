/*
 * Tests CertificateFill, which replaces var-prefixed placeholder words in a printer template with
 * values from a CertificateRecord and picks the template file for a record. A table of cases
 * starts from the sample record, applies each case's column changes, fills the case's template and
 * compares the text. Further tests check the template choice by expiry year and sticker, a missing
 * column, and that each shipped template holds every placeholder and fills completely.
 */
#include "app/raz_error.h"
#include "printing/certificate_fill.h"
#include "support/sample_certificate_record.h"

#include <QFile>
#include <gtest/gtest.h>

namespace raz::test {
namespace {

// One fill case holds a name for failure messages, the template text, the expected output, and
// column overrides applied to the sample record before filling. A null QVariant sets a column to
// null.
struct FillCase {
    const char* name;
    const char* templ;
    const char* expected;
    QList<QPair<const char*, QVariant>> changes;
};

class CertificateFillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(CertificateFillCases, FillsThePlaceholders)
{
    const FillCase& c = GetParam();
    CertificateRecord r = sampleCertificateRecord();
    // Overrides go into the sample record before the fill, so each case differs from the sample
    // only in the columns it lists.
    for (const auto& change : c.changes)
        r.set(QString::fromLatin1(change.first), change.second);
    EXPECT_EQ(CertificateFill::fill(QString::fromUtf8(c.templ), r), QString::fromUtf8(c.expected)) << c.name;
}

// The cases check these rules: money fills as %8.2f, with zero and null as 0.00. Dates fill as
// mm/dd/yy. Some words fill every occurrence and others only their first. Each savings slot takes
// the next message whose text after its four digits starts with D. A value holding a placeholder
// word is not filled again. The characters ^, ~ and control characters are dropped from values.
// Cases are named by index because gtest names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CertificateFillCases,
    ::testing::Values(
        FillCase{"plain columns", "varRenewType|varPlateYear|varPlateNum|varPlateType|varWeight",
                 "R|12|ABC123|PA|1500", {}},
        FillCase{"prior registration", "varPriorYear varPriorPlate varPriorType varCommercial", "09 XYZ9 PC N", {}},
        FillCase{"money: %8.2f, zero and null as 0.00",
                 "[varCurCountyExTax][varCurExTaxCred][varDavCredit][varCurrentTaxDue][varPriorCountyExTax]",
                 "[   12.50][0.00][   15.00][ 1234.56][0.00]", {}},
        FillCase{"more money", "varPriorExTaxCred/varPriorDavCredit/varPriorTaxDue/varWheelSurTax/varStateFee",
                 "    3.00/0.00/    7.25/0.00/   21.35", {}},
        FillCase{"fees", "varAdminFee varOrganDonation varTotalDue", "    1.00     2.00   135.10", {}},
        FillCase{"dates mm/dd/yy", "varPurchDate varTransDate", "12/01/09 12/02/09", {}},
        FillCase{"an all word fills every occurrence", "varExpDate;varExpDate;varExpDate",
                 "03/31/10;03/31/10;03/31/10", {}},
        FillCase{"a first word fills only its first", "varVIN and varVIN", "1N4AL3AP3JC231456 and varVIN", {}},
        FillCase{"vehicle", "varVehYear varVehMake varVehType varVehModel varVehColor",
                 "18 NISS 4D ALTIMA BLK", {}},
        FillCase{"a three-character year keeps its third on", "varVehYear", "8", {{"VehYear", "918"}}},
        FillCase{"a two-character year as stored", "varVehYear", "18", {{"VehYear", "18"}}},
        FillCase{"record facts", "varLeaseStatus varClass varAge varCounty varTaxDistrict varBranchUse varTransID",
                 "N A 01 49 4900 D12345 T0001", {}},
        FillCase{"insurance", "varInsCompany/varInsPolicy", "HOOSIER MUTUAL/P-77", {}},
        FillCase{"mailing name from Section9", "varMailName", "JANE Q DOE", {}},
        FillCase{"no Section9, no name", "[varMailName]", "[]", {{"Section9", QVariant()}}},
        FillCase{"owner's mailing address", "varMailAddress|varMailAddTwo|varMailCity|varMailState",
                 "100 N SENATE AVE|APT 2|INDIANAPOLIS|IN", {}},
        FillCase{"one-time mailing address when OwnExempt is A",
                 "varMailAddress|varMailAddTwo|varMailCity|varMailState|varMailZip|varPostalBarCode",
                 "PO BOX 9|SUITE 1|CARMEL|IN|46032|46032", {{"OwnExempt", "A"}}},
        FillCase{"nine-digit ZIP: 5-4 for mail, as stored for the bar code", "varMailZip varPostalBarCode",
                 "46204-1234 462041234", {}},
        FillCase{"five-digit ZIP unchanged", "varMailZip varPostalBarCode", "46204 46204", {{"OwnZip", "46204"}}},
        FillCase{"decal block: all words", "varDecalYR varDecalPlateNumber varSticker varCSR|varDecalYR varCSR",
                 "10 ABC123  CLERK1|10 CLERK1", {}},
        FillCase{"sticker", "varSticker", "P", {{"TradeOdom", "P"}}},
        FillCase{"bar code string", "varLargeBarCode",
                 "JANE DOE|100 N SENATE AVEAPT 2|INDIANAPOLIS|IN|462041234|1N4AL3AP3JC231456|ABC123|03/31/10|18|"
                 "NISS|4D|ALTIMA|BLK|PAS|HOOSIER MUTUAL|P-77",
                 {}},
        FillCase{"bar code without a display name starts with the address", "varLargeBarCode",
                 "100 N SENATE AVE|INDIANAPOLIS|IN|46204|VIN1||01/01/11|918|||||||",
                 {{"LeaseName", ""}, {"OwnDwellAddress1", QVariant()}, {"OwnZip", "46204"}, {"VehVIN", "VIN1"},
                  {"Plate", ""}, {"PlateExpDate", QDate(2011, 1, 1)}, {"VehYear", "918"}, {"VehMake", ""},
                  {"VehColor", ""}, {"VehModel", ""}, {"EmisStationNum", ""}, {"PrevVehGrossWeight", ""},
                  {"InsCo", ""}, {"InsPolicy", ""}}},
        FillCase{"excise tax due from TradeMake; the savings slot empties",
                 "[varExciseTaxDue][varSAVINGSMESSAGE][varSAVINGSMESSAGE]", "[55.00][][varSAVINGSMESSAGE]", {}},
        FillCase{"savings messages fill the next slot each",
                 "[varSAVINGSMESSAGE][varSAVINGSMESSAGE][varSAVINGSMESSAGE] varExciseTaxDue",
                 "[YOU SAVED $12.00][SECOND D][varSAVINGSMESSAGE] **",
                 {{"TradeMake", "**"}, {"Msg1", "0001X NOT THIS ONE"}, {"Msg3", "0003D YOU SAVED $12.00"},
                  {"Msg4", "0004"}, {"Msg7", "0007D SECOND D"}}},
        FillCase{"more messages than slots", "[varSAVINGSMESSAGE]", "[ONE]",
                 {{"TradeMake", "**"}, {"Msg1", "0001D ONE"}, {"Msg2", "0002D TWO"}}},
        FillCase{"no qualifying message", "[varSAVINGSMESSAGE][varExciseTaxDue]", "[][**]",
                 {{"TradeMake", "**"}, {"Msg2", "0002X NOPE"}}},
        FillCase{"a value holding a placeholder word is not filled again", "varPlateNum varVIN varMailName",
                 "varVIN 1N4AL3AP3JC231456 varPlateNum", {{"Plate", "varVIN"}, {"Section9", "RegCombinedName=varPlateNum"}}},
        FillCase{"a value cannot carry printer commands", "^FDvarMailName^FS",
                 "^FDJANE DOEXAPW^FS", {{"Section9", "RegCombinedName=JANE DOE^XA~PW\x01"}}},
        FillCase{"the text around the words is kept", "^XA\r\n^FO1,2^FDvarVehMakeX^FS\r\nvariable var ^XZ",
                 "^XA\r\n^FO1,2^FDNISSX^FS\r\nvariable var ^XZ", {}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return "case" + std::to_string(info.index); });

// A 2009 expiry picks the -09 template and a 2010 expiry the -08 one. The last letter is the
// sticker code C or P, or N when TradeOdom is null or empty.
TEST(CertificateFill, TemplateChoiceByYearAndSticker)
{
    CertificateRecord r = sampleCertificateRecord();
    r.set(QStringLiteral("PlateExpDate"), QDate(2009, 6, 30));
    r.set(QStringLiteral("TradeOdom"), QVariant());
    EXPECT_EQ(CertificateFill::templateName(r), QStringLiteral("INBMVOTCDPL-09N.zpp"));
    r.set(QStringLiteral("TradeOdom"), QStringLiteral("C"));
    EXPECT_EQ(CertificateFill::templateName(r), QStringLiteral("INBMVOTCDPL-09C.zpp"));
    r.set(QStringLiteral("PlateExpDate"), QDate(2010, 6, 30));
    r.set(QStringLiteral("TradeOdom"), QStringLiteral("P"));
    EXPECT_EQ(CertificateFill::templateName(r), QStringLiteral("INBMVOTCDPL-08P.zpp"));
    r.set(QStringLiteral("TradeOdom"), QString());
    EXPECT_EQ(CertificateFill::templateName(r), QStringLiteral("INBMVOTCDPL-08N.zpp"));
}

// The record has only Plate, so filling a placeholder that needs another column throws RazError
// instead of leaving the word in place.
TEST(CertificateFill, AMissingColumnFailsTheFill)
{
    CertificateRecord r;
    r.set(QStringLiteral("Plate"), QStringLiteral("ABC123"));
    EXPECT_THROW(CertificateFill::fill(QStringLiteral("varPlateNum"), r), RazError);
}

TEST(CertificateFill, ShippedTemplatesUseEveryPlaceholderAndFillCompletely)
{
    for (const char* name : {"INBMVOTCDPL-09N.zpp", "INBMVOTCDPL-08N.zpp", "INBMVOTCDPL-09C.zpp", "INBMVOTCDPL-08P.zpp"}) {
        // Reads the templates from the source tree's data/tbls folder, not from an installed copy.
        QFile f(QStringLiteral(RAZ_SOURCE_DIR "/data/tbls/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QString& word : CertificateFill::placeholders())
            EXPECT_TRUE(text.contains(word)) << name << " lacks " << word.toStdString();
        CertificateRecord r = sampleCertificateRecord();
        r.set(QStringLiteral("TradeOdom"), QStringLiteral("P"));
        const QString filled = CertificateFill::fill(text, r);
        // Words left after the fill are only the repeats the comment at the end lists.
        const QString body = filled.left(filled.lastIndexOf(QStringLiteral("^FX")));
        for (const QString& word : CertificateFill::placeholders())
            EXPECT_FALSE(body.contains(word)) << name << " keeps " << word.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("1N4AL3AP3JC231456")));
        // The fill keeps the label's opening ^XA and closing ^XZ, with only trailing whitespace
        // after the end.
        EXPECT_TRUE(filled.startsWith(QStringLiteral("^XA")));
        EXPECT_TRUE(filled.trimmed().endsWith(QStringLiteral("^XZ")));
    }
}

} // namespace
} // namespace raz::test
