/*
 * Checks the text that TAtcDealText::build makes from the working registration row. The output is
 * a JSON object with members in a fixed order, ISO dates, normalized numbers and spelled-out
 * codes. Each test keys a new record through the fixture and builds the text. It then checks
 * members by name and position in the raw string, because one member appears twice.
 */
#include "process_fixture.h"

#include "transactions/atc_deal_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using raz::TAtcDealText;

class AtcDealText : public raz::test::ProcessFixture {
protected:
    // The member names of the text in their order.
    static QStringList names(const QString& text)
    {
        QStringList out;
        // Matches only members with string values and keeps every match in text order, repeats
        // included.
        static const QRegularExpression member(QStringLiteral("\"([A-Za-z]+)\":\""));
        auto it = member.globalMatch(text);
        while (it.hasNext())
            out << it.next().captured(1);
        return out;
    }
};

TEST_F(AtcDealText, MembersComeInTheServicesOrderWithIsoDatesAndNumbers)
{
    keyNew(QStringLiteral("ATC1"), QStringLiteral("N"),
           {{"VehVIN", "1HGCM82633A004352"}, {"Own1Type", "I"}, {"Own1LastName", "SMITH"}, {"Own1FirstName", "JOHN"}, {"Own2LastName", "DOE"},
            {"OwnA1Suffix", "01/15/1980"}, {"NotaryDate", "05/01/2024"}, {"Cost", "15000.50"}, {"TradeAmount", "0"},
            {"VehType", "PA"}});
    const QString text = TAtcDealText::build(regt());
    // DealNo carries the control number, and with these keyed values the deal type is Title Only.
    ASSERT_TRUE(text.startsWith(QLatin1String("{ \"CustNo\":\"\", \"DealNo\":\"ATC1\", \"DealType\":\"Title Only\"")));
    EXPECT_TRUE(text.endsWith(QLatin1String("\"SecondOwnerLastName\":\"DOE\" }")));
    const QStringList n = names(text);
    EXPECT_EQ(n.count(QStringLiteral("SecondOwnerLastName")), 2);
    // The last eight names pin the order; SecondOwnerLastName closes the object after also
    // appearing earlier.
    EXPECT_EQ(n.mid(n.size() - 8), (QStringList{"FirstOwnerLastName", "FirstOwnerDLNumber", "SecondOwnerDLNumber", "FirstOwnerZip",
                                                  "FirstLienZip", "SecondLienZip", "SecondOwnerZip", "SecondOwnerLastName"}));
    // The MM/DD/YYYY value keyed into OwnA1Suffix comes out as FirstOwnerDOB in ISO form.
    EXPECT_TRUE(text.contains(QLatin1String("\"FirstOwnerDOB\":\"1980-01-15\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"ContractDate\":\"2024-05-01\"")));
    // Cost 15000.50 loses its trailing zero, a trade amount of 0 becomes empty, and VehType PA is
    // spelled out.
    EXPECT_TRUE(text.contains(QLatin1String("\"VehiclePurchasePrice\":\"15000.5\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"TradeAmount\":\"\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"VehicleType\":\"Passenger Vehicle\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"FirstOwnerType\":\"I\"")));
    // It is a JSON object (the repeated member aside).
    EXPECT_TRUE(QJsonDocument::fromJson(text.toUtf8()).isObject());
}

TEST_F(AtcDealText, ABusinessOwnerGivesItsNameAsFullAndFirstName)
{
    keyNew(QStringLiteral("ATC2"), QStringLiteral("N"), {{"Own1Type", "C"}, {"Own1LastName", "ACME \"AUTO\" LEASING"}});
    const QString text = TAtcDealText::build(regt());
    // Owner type C is sent as B. The name fills FullName and FirstName with its quotes escaped,
    // and no LastName member is written.
    EXPECT_TRUE(text.contains(QLatin1String("\"FirstOwnerType\":\"B\"")));
    EXPECT_TRUE(text.contains(QLatin1String("\"FirstOwnerFullName\":\"ACME \\\"AUTO\\\" LEASING\", \"FirstOwnerFirstName\":\"ACME")));
    EXPECT_FALSE(names(text).contains(QStringLiteral("FirstOwnerLastName")));
    EXPECT_TRUE(QJsonDocument::fromJson(text.toUtf8()).isObject());
}
