#include "printing/document_table.h"

#include <gtest/gtest.h>

namespace raz::test {
namespace {

using namespace documents;

struct DueCase {
    int code;
    const char* kind;
    char mode;
    bool due;
};

class DocumentDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(DocumentDue, FollowsThePlateKindAndTheInventoryMode)
{
    const DueCase& c = GetParam();
    EXPECT_EQ(IsDocumentDue(c.code, QString::fromLatin1(c.kind), QLatin1Char(c.mode)), c.due)
        << "code " << c.code << " kind '" << c.kind << "' mode " << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentDue,
    ::testing::Values(
        // Add-customer and amend-customer transactions print nothing.
        DueCase{23, "MC", 'C', false}, DueCase{35, "MU", 'D', false}, DueCase{38, "mc", 'D', false},
        // The inquiry printout is always due otherwise.
        DueCase{23, "", 'C', true}, DueCase{23, "N", 'D', true},
        // Receipt and certificate: never both; the inventory mode decides.
        DueCase{27, "N", 'C', true}, DueCase{38, "N", 'C', false}, DueCase{27, "N", 'D', false},
        DueCase{38, "N", 'D', true}, DueCase{27, "S", 'C', true}, DueCase{38, "SR", 'D', true},
        // Title-only kinds get neither.
        DueCase{27, "L", 'C', false}, DueCase{27, "LR", 'C', false}, DueCase{27, "LS", 'C', false},
        DueCase{38, "LP", 'D', false}, DueCase{38, "LO", 'D', false}, DueCase{38, "", 'D', false},
        DueCase{27, "", 'C', false},
        // Duplicate registration: the certificate in a dealer-inventory company, no pull ticket or title application.
        DueCase{38, "D", 'D', true}, DueCase{27, "D", 'C', true}, DueCase{32, "D", 'D', false},
        DueCase{35, "D", 'C', false},
        // Pull ticket: not for duplicates, duplicate titles or an empty kind.
        DueCase{32, "N", 'C', true}, DueCase{32, "LR", 'C', false}, DueCase{32, "", 'C', false},
        DueCase{32, "L", 'D', true}, DueCase{32, "S", 'C', true},
        // Title application: not for renewals, duplicates or an empty kind.
        DueCase{35, "N", 'C', true}, DueCase{35, "LR", 'C', true}, DueCase{35, "S", 'C', false},
        DueCase{35, "SR", 'D', false}, DueCase{35, "", 'C', false}, DueCase{35, " t ", 'C', true},
        // Every other code: never by this rule.
        DueCase{25, "N", 'C', false}, DueCase{26, "N", 'C', false}, DueCase{41, "N", 'D', false},
        DueCase{13, "N", 'C', false}));

TEST(DocumentRules, SpeedTitleReceiptNeedsAKindAndTheAxleMark)
{
    EXPECT_TRUE(IsSpeedTitleReceiptDue(QStringLiteral("N"), QStringLiteral("Y")));
    EXPECT_TRUE(IsSpeedTitleReceiptDue(QStringLiteral("LR"), QStringLiteral("Y")));
    EXPECT_FALSE(IsSpeedTitleReceiptDue(QStringLiteral("N"), QStringLiteral("N")));
    EXPECT_FALSE(IsSpeedTitleReceiptDue(QStringLiteral("N"), QString()));
    EXPECT_FALSE(IsSpeedTitleReceiptDue(QString(), QStringLiteral("Y")));
    EXPECT_FALSE(IsSpeedTitleReceiptDue(QStringLiteral("MC"), QStringLiteral("Y")));
    EXPECT_FALSE(IsSpeedTitleReceiptDue(QStringLiteral("MU"), QStringLiteral("Y")));
}

TEST(DocumentRules, InventoryModeIsDealerOnlyForARealCompanyMarkedD)
{
    EXPECT_EQ(inventoryMode(3, QStringLiteral("D")), QLatin1Char('D'));
    EXPECT_EQ(inventoryMode(3, QStringLiteral(" D ")), QLatin1Char('D'));
    EXPECT_EQ(inventoryMode(3, QStringLiteral("C")), QLatin1Char('C'));
    EXPECT_EQ(inventoryMode(3, QString()), QLatin1Char('C'));
    EXPECT_EQ(inventoryMode(0, QStringLiteral("D")), QLatin1Char('C'));
}

TEST(DocumentRules, DocumentTableAndSources)
{
    // Every document code has its query sections; the title-application family
    // reads the salvage company section.
    for (int code : {13, 23, 25, 26, 27, 32, 35, 38, 41}) {
        const Document* d = find(code);
        ASSERT_NE(d, nullptr) << code;
        EXPECT_FALSE(QString::fromLatin1(d->querySection).isEmpty()) << code;
    }
    for (int code : {25, 26, 27, 35})
        EXPECT_STREQ(find(code)->companySection, "SQL Salvage Company Report") << code;
    EXPECT_STREQ(find(41)->database, "dbTbls");
    EXPECT_EQ(find(99), nullptr);
    EXPECT_EQ(inquiryLayout(true), QStringLiteral("rptCustInquiry"));
    EXPECT_EQ(inquiryLayout(false), QStringLiteral("rptInquiry"));

    EXPECT_EQ(sourceTable(QStringLiteral("REGT.DB")), QStringLiteral("Regt.Db"));
    EXPECT_EQ(sourceTable(QStringLiteral("inqarc.db")), QStringLiteral("inqArc.db"));
    EXPECT_TRUE(sourceTable(QStringLiteral("Regt.Db; drop table Regt")).isEmpty());
    EXPECT_TRUE(sourceTable(QStringLiteral("Company.db")).isEmpty());

    EXPECT_EQ(controlOf(QStringLiteral("A100=5")), QStringLiteral("A100"));
    EXPECT_EQ(controlOf(QStringLiteral(" A100 ")), QStringLiteral("A100"));
    EXPECT_EQ(controlOf(QStringLiteral("A100=")), QStringLiteral("A100="));
}

} // namespace
} // namespace raz::test
