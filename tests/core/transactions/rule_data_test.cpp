// The shipped rule data: the profile has nothing the engine would lose or not
// find, every combo list loads from the shipped tables, and every code a list
// puts into a registration column fits that column.

#include "process_fixture.h"

#include "data/database.h"
#include "validation/cdv_combo_item.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_profile.h"
#include "validation/cdv_profile_check.h"
#include "validation/cdv_scheme.h"

namespace {

class RuleData : public raz::test::ProcessFixture {
protected:
    // Builds an absolute path into the source tree's data folder, so the test reads the files as
    // they ship and not a copy under the build tree.
    static QString shipped(const char* name) { return QStringLiteral(RAZ_SOURCE_DIR "/data/") + QString::fromLatin1(name); }
};

// Runs in three steps: the profile checker must report nothing, each named section must exist with
// at least one line, and each transaction type the TRANSTYPES list offers must be a key of
// WhichRegtType.
TEST_F(RuleData, ProfileHasNoProblemsAndEverySectionTheWindowsName)
{
    const raz::TCDVProfile profile = raz::TCDVProfile::fromFile(shipped("CDV_Profile.txt"));
    QStringList findings;
    for (const auto& f : raz::TCDVProfileCheck::check(profile))
        findings << QStringLiteral("%1: %2").arg(f.line).arg(f.text);
    // Every finding is joined into the failure message as "line: text", so a failing run reports
    // all of them at once instead of only the first.
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();

    QStringList missing;
    for (const char* name :
         {"INIT frmReguEntry", "INIT frmInquEntry", "INIT frmNewTransaction", "INIT frmCompanyMaint", "INIT AddCompanyDialog",
          "INIT AddressVerifyDialog", "Regt Defaults", "PlateTagCodeList1", "PlateTagCodeList2", "ClearMailAddrFields",
          "ClearLien1Fields", "ClearLien2Fields", "ClearOwn1Info", "ClearOwn2Info", "ClearLeaseInfo", "READONLYLIEN1FIELDST",
          "READONLYLIEN1FIELDSF", "READONLYLIEN2FIELDST", "READONLYLIEN2FIELDSF", "AddrValsReqOrOpt1OPT",
          "AddrValsReqOrOpt1REQ", "frmRegEntry HINTS", "frmInqEntry HINTS", "frmCompanyMaint HINTS",
          "frmInsuranceMaint HINTS", "frmLienMaint HINTS", "frmOwnerMaint HINTS", "AddCompany Hints",
          "Address Verification Hints",
          // the maps of the transaction module
          "MapTrimLevels", "MapVehType2", "MapVehType3", "MapVehType", "MapTaxExempt", "MapTaxPaid", "WhichRegtType",
          "MapOwner1Type", "MapEmission", "MapTransTypeOwner", "MapLessorSM", "ZURRequire", "MapLienCount",
          "AddrValsReqOrOpt1", "MapMailAddrMunicipality", "AddrValsReqOrOpt2", "MapLessorType", "AmendSSNorDL",
          "AmendLastName", "MapTransStatDocImg", "WhichTypeInq"}) {
        QStringList lines;
        // A section counts as missing both when lines() returns false and when it returns true
        // with no lines, so a bare section header does not pass.
        if (!profile.lines(QString::fromLatin1(name), lines) || lines.isEmpty())
            missing << QString::fromLatin1(name);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();

    // Every transaction type the lists offer has its own rules.
    const raz::TCDVProfile::Section* types = nullptr;
    // The name match ignores case and the loop does not break, so if two sections match, the later
    // one is kept.
    for (const auto& s : profile.sections())
        if (s.name.compare(QLatin1String("WhichRegtType"), Qt::CaseInsensitive) == 0)
            types = &s;
    // ASSERT ends the test here, so types is never dereferenced while null.
    ASSERT_TRUE(types);
    // Each code of the TRANSTYPES combo list must be a key of WhichRegtType, except AC.
    for (const QString& code : module->comboList().find(QStringLiteral("TRANSTYPES"))->codes())
        if (code != QLatin1String("AC")) // the add-business-customer message, not a registration
            EXPECT_TRUE(types->key(code)) << code.toStdString();
}

// Each query file is loaded into a fresh list that uses the module's scheme. Load problems are
// reported as "file:line: text". The names of the loaded lists are collected per file and compared
// at the end.
TEST_F(RuleData, EveryListOfBothQueryFilesLoadsAndTheyNameTheSameLists)
{
    // names[0] holds the lists of CDVQuery.Txt and names[1] those of CDVQuerySalvage.txt, indexed
    // through i in the order of the loop.
    QStringList names[2];
    int i = 0;
    for (const char* file : {"CDVQuery.Txt", "CDVQuerySalvage.txt"}) {
        raz::TCDVComboItemList lists;
        lists.setCDVScheme(&module->scheme());
        lists.setQueryFileName(shipped(file));
        QStringList problems;
        for (const auto& p : lists.problems())
            problems << QStringLiteral("%1:%2: %3").arg(QString::fromLatin1(file)).arg(p.line).arg(p.text);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        for (int n = 0; n < lists.count(); ++n) {
            raz::TCDVComboItem* item = lists.at(n);
            names[i] << item->Name();
            // Trim levels exist per control number and makes are the dealer's own table;
            // every other list reads shipped data.
            if (item->Name() != QLatin1String("TRIMLEVELS") && item->Name() != QLatin1String("MAKE"))
                EXPECT_FALSE(item->codes().isEmpty()) << file << ' ' << item->Name().toStdString();
        }
        ++i;
    }
    // QStringList equality compares element by element, so both files must declare the same lists
    // in the same order, not merely the same set.
    EXPECT_EQ(names[0], names[1]);
}

TEST_F(RuleData, CodesOfEveryBoundListFitTheirColumn)
{
    // Each actSetQuery of the registration window binds a list to a column.
    const raz::TCDVProfile profile = raz::TCDVProfile::fromFile(shipped("CDV_Profile.txt"));
    QStringList lines;
    // Each line of RegtLists is expected to name a column first and a list second.
    ASSERT_TRUE(profile.lines(QStringLiteral("RegtLists"), lines));
    QStringList problems;
    for (const QString& line : lines) {
        const raz::TCDVRuleLine rule = raz::TCDVRuleLine::parse(line, 0);
        // Guards the index of items[1] below. A shorter line stops the test.
        ASSERT_GE(rule.items.size(), 2) << line.toStdString();
        raz::TField* column = regt().findField(rule.items[0]);
        raz::TCDVComboItem* list = module->comboList().find(rule.items[1]);
        // A line whose column or list is not found is recorded and skipped rather than aborting
        // the loop, so every bad line is reported in one run.
        if (!column || !list) {
            problems << line + QStringLiteral(": no such column or list");
            continue;
        }
        const int size = column->size();
        // Only string columns are checked, and their codes are compared by character count. For
        // example, a column of size 2 bound to a list holding "ABC" yields "LIST code ABC is
        // longer than COL (2)". Codes bound to columns of other types are never flagged.
        for (const QString& code : list->codes())
            if (column->dataType() == raz::TFieldType::String && code.size() > size)
                problems << QStringLiteral("%1 code %2 is longer than %3 (%4)").arg(rule.items[1], code, rule.items[0]).arg(size);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
