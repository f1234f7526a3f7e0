// The key translation of the registration and inquiry maps, case by case.

#include "transactions/regt_map_translator.h"

#include <QHash>

#include <gtest/gtest.h>

using raz::TMapContext;
using raz::TRegtMapTranslator;

namespace {

// The two company settings the translator reads: central inventory or not, and the numeric company
// type. kDealerInventory differs from kCentral only in the flag, and kZur differs from kCentral
// only in type 12.
struct Company {
    bool central;
    int type;
};
constexpr Company kCentral{true, 1};
constexpr Company kDealerInventory{false, 1};
constexpr Company kZur{true, 12};

// One table row: map name, plate kind, company, keyed value and expected result. own1Type and
// ownExempt default to empty and answer the Own1Type and OwnExempt column lookups.
struct Case {
    const char* map;
    const char* plateKind; // remembered from WhichRegtType before the map runs
    Company company;
    const char* value;
    const char* expected;
    const char* own1Type = "";
    const char* ownExempt = "";
};

// Fixes the year at 2024 and the emission counties at "45,64", so MapEmission's age and county
// checks give the same result on any day. The record is open and doc scan is on. The column lookup
// knows only Control, Own1Type and OwnExempt.
TMapContext context(const Company& company, const Case& c)
{
    TMapContext ctx;
    ctx.centralInventory = company.central;
    ctx.companyType = company.type;
    ctx.recordIsOpen = true;
    ctx.docScanOption = true;
    ctx.currentYear = 2024;
    ctx.emissionRequiredCounties = QStringLiteral("45,64");
    const QHash<QString, QString> columns = {{QStringLiteral("Control"), QStringLiteral("C1001")},
                                             {QStringLiteral("Own1Type"), QString::fromLatin1(c.own1Type)},
                                             {QStringLiteral("OwnExempt"), QString::fromLatin1(c.ownExempt)}};
    // The lambda captures the hash by value, so the lookup stays valid after context returns;
    // QHash::value gives an empty string for any other column.
    ctx.column = [columns](const QString& name) { return columns.value(name); };
    return ctx;
}

const Case kCases[] = {
    // MapVehType: plate kind, usage (and the rest of the key).
    {"MapVehType", "WR", kCentral, "WR5", "CP5"},
    {"MapVehType", "WR", kDealerInventory, "WR5", "P5"},
    {"MapVehType", "W", kCentral, "W_7", "CW7"},
    {"MapVehType", "W", kDealerInventory, "W_7", "N7"},
    {"MapVehType", "TR", kCentral, "TR1", "CR1"},
    {"MapVehType", "TR", kDealerInventory, "TR1", "P1"},
    {"MapVehType", "N", kCentral, "N_2", "CN"},
    {"MapVehType", "N", kDealerInventory, "N_2", "N"},
    {"MapVehType", "N", kCentral, "N_4", "CFRM"},
    {"MapVehType", "N", kDealerInventory, "N_4", "FRM"},
    {"MapVehType", "SR", kCentral, "SR1", "CREP"},
    {"MapVehType", "SR", kDealerInventory, "SR1", "REP"},
    {"MapVehType", "S", kCentral, "S_1", "CREN"},
    {"MapVehType", "L", kDealerInventory, "L_1", "REN"},
    {"MapVehType", "D", kCentral, "D_1", "DUP"},
    {"MapVehType", "D", kDealerInventory, "D_1", "DUP"},
    {"MapVehType", "T", kCentral, "T_1", "CT1"},
    {"MapVehType", "T", kDealerInventory, "T_1", "T1"},
    // MapVehType2: plate kind and vehicle type.
    {"MapVehType2", "L", kCentral, "L_MC", "LMC"},
    {"MapVehType2", "N", kCentral, "N_MC", "NMC"},
    {"MapVehType2", "T", kCentral, "T_TK", "NTK"},
    // MapVehType3: plate kind, vehicle type, usage.
    {"MapVehType3", "N", kCentral, "N_PA2", "LTK"},
    {"MapVehType3", "WR", kCentral, "WRTK1", "ATK"},
    {"MapVehType3", "S", kCentral, "S_TK1", "S_TK1"},
    {"MapVehType3", "L", kCentral, "L_MC1", "LMC"},
    {"MapVehType3", "N", kCentral, "N_MC1", "N_MC1"},
    // MapTaxExempt and MapTaxPaid.
    {"MapTaxExempt", "T", kCentral, "G", "Y"},
    {"MapTaxExempt", "T", kCentral, "9", "Y"},
    {"MapTaxExempt", "T", kCentral, "15", "Y"},
    {"MapTaxExempt", "T", kCentral, "1", "1"},
    {"MapTaxExempt", "T", kCentral, "11", "11"},
    {"MapTaxPaid", "T", kZur, "15", "R"},
    {"MapTaxPaid", "T", kCentral, "15", "15"},
    // WhichRegtType: a leading C for N, T, W, WR and SR at central-inventory companies.
    {"WhichRegtType", "", kCentral, "N", "CN"},
    {"WhichRegtType", "", kCentral, "SR", "CSR"},
    {"WhichRegtType", "", kCentral, "TR", "TR"},
    {"WhichRegtType", "", kDealerInventory, "N", "N"},
    {"WhichRegtType", "", kCentral, "MC", "MC"},
    // MapOwner1Type: type letter and address flag.
    {"MapOwner1Type", "N", kCentral, "I_", "I"},
    {"MapOwner1Type", "N", kCentral, "I2", "I2"},
    {"MapOwner1Type", "N", kCentral, "C3", "C3"},
    {"MapOwner1Type", "N", kCentral, "C1", "C"},
    {"MapOwner1Type", "N", kCentral, "I_", "IM", "I", "A"},
    {"MapOwner1Type", "MC", kZur, "I_", "IMC"},
    {"MapOwner1Type", "MU", kZur, "C_", "CMU"},
    {"MapOwner1Type", "N", kZur, "D_", "Own1IDReadOnlyT"},
    {"MapOwner1Type", "N", kCentral, "D_", "D"},
    {"MapOwner1Type", "N", kCentral, "", ""},
    // MapEmission: plate kind, vehicle type, county, model year (current year 2024).
    {"MapEmission", "N", kCentral, "N_PA45_2015", "R"},
    {"MapEmission", "N", kCentral, "N_PA49_2015", "O"},
    {"MapEmission", "N", kCentral, "N_PA45_2022", "N"},
    {"MapEmission", "N", kCentral, "N_MC45_2015", "N"},
    {"MapEmission", "L", kCentral, "L_PA45_2015", "N"},
    {"MapEmission", "LR", kCentral, "LRPA45_2015", "N"},
    {"MapEmission", "S", kCentral, "S_PA45_2023", "R"},
    {"MapEmission", "SR", kCentral, "SRPA64_2024", "R"},
    {"MapEmission", "N", kCentral, "N_PA45____", "N"},
    // MapTransTypeOwner: plate kind and the two owner types.
    {"MapTransTypeOwner", "L", kCentral, "L_DI", "TOD"},
    {"MapTransTypeOwner", "L", kCentral, "L_ID", "TOD"},
    {"MapTransTypeOwner", "L", kCentral, "L_I_", "TOO"},
    {"MapTransTypeOwner", "T", kCentral, "T_D_", "TODe"},
    {"MapTransTypeOwner", "T", kCentral, "T_I_", "T_I_"},
    {"MapTransTypeOwner", "LP", kCentral, "LPI_", "SNR"},
    {"MapTransTypeOwner", "LS", kCentral, "LSC_", "SNR"},
    // MapLessorSM: lease check and plate kind.
    {"MapLessorSM", "L", kCentral, "YL_", "L"},
    {"MapLessorSM", "N", kCentral, "YN_", "Y"},
    {"MapLessorSM", "N", kCentral, "NN_", "N"},
    {"MapLessorSM", "MU", kZur, "NMU", "ADD_AMEND"},
    // ZURRequire, MapLienCount.
    {"ZURRequire", "N", kZur, "N_", "PSBR"},
    {"ZURRequire", "MC", kZur, "MC", "DisableOtherThanZUR"},
    {"ZURRequire", "N", kCentral, "N_", "DisableOtherThanZUR"},
    {"MapLienCount", "N", kCentral, "1", "1"},
    {"MapLienCount", "N", kCentral, "_", ""},
    {"MapLienCount", "MC", kZur, "0", "ZURLien"},
    // AddrValsReqOrOpt1.
    {"AddrValsReqOrOpt1", "L", kCentral, "OH", ""},
    {"AddrValsReqOrOpt1", "LR", kCentral, "IN", ""},
    {"AddrValsReqOrOpt1", "D", kCentral, "IN", ""},
    {"AddrValsReqOrOpt1", "N", kCentral, "OH", "IN"},
    {"AddrValsReqOrOpt1", "S", kCentral, "", "IN"},
    {"AddrValsReqOrOpt1", "W", kCentral, "OH", "OH"},
    // AddrValsReqOrOpt2 and MapMailAddrMunicipality.
    {"AddrValsReqOrOpt2", "MC", kZur, "IN", "IN"},
    {"AddrValsReqOrOpt2", "MC", kCentral, "IN", "DONOTHING"},
    {"MapMailAddrMunicipality", "N", kZur, "IN", "DONOTHING"},
    {"MapMailAddrMunicipality", "MU", kZur, "OH", "OH"},
    // MapLessorType, the amendment maps.
    {"MapLessorType", "MU", kZur, "C", "MU"},
    {"MapLessorType", "N", kZur, "C", "C"},
    {"AmendSSNorDL", "MU", kZur, "123456789", "SSNDLOPT"},
    {"AmendSSNorDL", "MU", kZur, "", "SSNDLREQ", "I"},
    {"AmendSSNorDL", "MU", kZur, "", "", "C"},
    {"AmendSSNorDL", "MC", kZur, "", ""},
    {"AmendLastName", "MU", kZur, "SMITH", "LNAMEOPT"},
    {"AmendLastName", "MU", kZur, "", "LNAMEREQ", "I"},
    // MapTransStatDocImg, MapTrimLevels, unknown maps.
    {"MapTransStatDocImg", "N", kCentral, "T", "Y"},
    {"MapTransStatDocImg", "N", kCentral, "R", ""},
    {"MapTrimLevels", "N", kCentral, "Y", "C1001"},
    {"MapTrimLevels", "N", kCentral, "X", ""},
    {"SomeOtherMap", "N", kCentral, "ABC", "ABC"},
};

// A fresh translator per case keeps the plate kind of one case from reaching the next; the failure
// message names map, value, kind and company type.
TEST(RegtMapTranslator, TranslatesEveryMapOfTheTable)
{
    for (const Case& c : kCases) {
        TRegtMapTranslator t;
        // Maps other than WhichRegtType take the plate kind from the translator rather than from
        // the value, so it is set before each translate.
        t.setPlateKind(QString::fromLatin1(c.plateKind));
        const QString got = t.translate(QString::fromLatin1(c.map), QString::fromLatin1(c.value), context(c.company, c));
        EXPECT_EQ(got.toStdString(), std::string(c.expected)) << c.map << " of " << c.value << " (kind " << c.plateKind
                                                              << ", company type " << c.company.type << ")";
    }
}

// WhichRegtType on a record that is not open returns empty, yet it still stores MU as the plate
// kind. The following MapLessorType of "C" returns "MU", matching the table's MU-kind row, whereas
// an N kind gives "C".
TEST(RegtMapTranslator, WhichRegtTypeIsEmptyForARecordNotOpenButRemembersTheKind)
{
    TRegtMapTranslator t;
    Case c{"WhichRegtType", "", kZur, "MU", ""};
    TMapContext ctx = context(kZur, c);
    // Only this flag differs from the context the table cases use.
    ctx.recordIsOpen = false;
    EXPECT_EQ(t.translate(QStringLiteral("WhichRegtType"), QStringLiteral("MU"), ctx), QString());
    // A later map of the same record still sees the plate kind.
    EXPECT_EQ(t.translate(QStringLiteral("MapLessorType"), QStringLiteral("C"), ctx), QStringLiteral("MU"));
}

// mapEmission is static and takes the key, the current year and the county list directly.
// "S_PA45_2024" splits into kind "S_", type "PA", county "45" and model year 2024.
TEST(RegtMapTranslator, EmissionAgeTestIsSkippedForRenewals)
{
    // A brand-new vehicle renewed in an emission county still needs its test.
    EXPECT_EQ(TRegtMapTranslator::mapEmission(QStringLiteral("S_PA45_2024"), 2024, QStringLiteral("45,64")),
              QStringLiteral("R"));
    // The year defaults to the current one: a new issue without a year needs none.
    EXPECT_EQ(TRegtMapTranslator::mapEmission(QStringLiteral("N_PA45_"), 2024, QStringLiteral("45,64")),
              QStringLiteral("N"));
    // County codes are matched whole: "4" is not county 45.
    EXPECT_EQ(TRegtMapTranslator::mapEmission(QStringLiteral("S_PA4__2010"), 2024, QStringLiteral("45,64")),
              QStringLiteral("O"));
}

// translateInquiry is static and reads only the company type from the context: at type 1
// WhichTypeInq turns E into NONPSB, while at type 12, kZur's type, E passes through.
TEST(RegtMapTranslator, InquiryMapHidesTheZurPanelsElsewhere)
{
    TMapContext ctx;
    ctx.companyType = 1;
    EXPECT_EQ(TRegtMapTranslator::translateInquiry(QStringLiteral("WhichTypeInq"), QStringLiteral("E"), ctx),
              QStringLiteral("NONPSB"));
    ctx.companyType = 12;
    EXPECT_EQ(TRegtMapTranslator::translateInquiry(QStringLiteral("WhichTypeInq"), QStringLiteral("E"), ctx),
              QStringLiteral("E"));
}

} // namespace
