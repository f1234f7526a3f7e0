/*
 * Runs TdmHost exchanges against the test host; each test gets its own user, link and session
 * opened in transaction mode by SetUp. readyRegistration builds a new-vehicle REGT record the host
 * accepts, and the tests change one field at a time to draw out refusals. They read numbers, fees
 * and Section9 lines from accepted replies, and also cover opening and closing the session,
 * messages the host cannot read, fee quotes and a broken fee schedule. Each test uses its own
 * control numbers, because the host refuses a control number it has already processed.
 */
#include "host_fixture.h"
#include "transaction_columns.h"

#include "app/clock.h"
#include "host/dm_host.h"

namespace raz::test {
namespace {

// A host session of its own per test, over the demo company's registry.
class HostExchangeTest : public HostLinkTest {
protected:
    void SetUp() override
    {
        user = newUser();
        link = makeLink();
        ASSERT_TRUE(signOn(*link, user, Password));
        dmHost = std::make_unique<TdmHost>(*link, QString::fromLatin1(Cmf), QStringLiteral("RAZIN01000"));
        // Open returns 0 on success; on failure the link's last message is shown to explain why.
        ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::TransactionMode, user), 0) << link->lastMessage().toStdString();
    }

    // A new-vehicle registration the state accepts.
    ValueRecord readyRegistration(const QString& control)
    {
        // Starts from regtRecord's columns and sets each listed field by name, so a test changes
        // only the one field it cares about.
        ValueRecord r = regtRecord();
        const QList<QPair<const char*, QVariant>> values = {
            {"StateCode", QStringLiteral("IN01")}, {"CompanyCode", QStringLiteral("DEMO01")}, {"UserId", user},
            {"TransType", QStringLiteral("REGT")}, {"Version", QStringLiteral("01000")}, {"Control", control},
            {"OwnNames", 1}, {"Own1FirstName", QStringLiteral("JANE")}, {"Own1LastName", QStringLiteral("DOE")},
            {"Own1Type", QStringLiteral("I")}, {"Own1Character", QStringLiteral("123456789")},
            {"OwnAddress1", QStringLiteral("100 N SENATE AVE")}, {"OwnCity", QStringLiteral("INDIANAPOLIS")},
            {"OwnState", QStringLiteral("IN")}, {"OwnZIP", QStringLiteral("46204")}, {"OwnCounty", QStringLiteral("49")},
            {"OwnChg2", QStringLiteral("C")}, {"VehicleStatus", QStringLiteral("N")}, {"Cost", 25000.0},
            {"NotaryDate", Clock::today().addDays(-1)}, {"VehType", QStringLiteral("PA")},
            {"VehMake", QStringLiteral("NISSAN")}, {"VehBody", QStringLiteral("4D")}, {"VehYear", QStringLiteral("2018")},
            {"VehVIN", QStringLiteral("1N4AL3AP3JC231456")}, {"PlateTagCode", QStringLiteral("N")},
            {"PrevVehGrossWeight", QStringLiteral("PAS")}, {"RepDecal", 26000.0},
        };
        for (const auto& v : values)
            r.setValue(QString::fromLatin1(v.first), v.second);
        return r;
    }

    // Read a field by its Latin-1 name; a missing or empty field gives an empty string or 0.0.
    QString text(const ValueRecord& r, const char* name) const { return r.value(QString::fromLatin1(name)).toString(); }
    double amount(const ValueRecord& r, const char* name) const { return r.value(QString::fromLatin1(name)).toDouble(); }

    QString user;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TdmHost> dmHost;
};

TEST_F(HostExchangeTest, OpenRemembersTheCompanyAndCloseForgetsIt)
{
    EXPECT_TRUE(dmHost->isOpen());
    EXPECT_EQ(dmHost->cmf(), QStringLiteral("DEMO01"));
    dmHost->Close();
    EXPECT_FALSE(dmHost->isOpen());
    EXPECT_TRUE(dmHost->cmf().isEmpty());

    // Without a session nothing is exchanged, and the link says why.
    NameValueList list({QStringLiteral("TransType=RLST")});
    QString message;
    // After Close, listExchange returns something other than Reply and reports the reason through
    // message.
    EXPECT_NE(dmHost->listExchange(list, 4, &message), TdmHost::Reply);
    EXPECT_EQ(message, QStringLiteral("No host session is open."));

    // Another user's session is refused by the host.
    auto other = makeLink();
    // This link never signed on as the user, so the host refuses the session and it stays closed.
    TdmHost refused(*other, QString::fromLatin1(Cmf), QString());
    EXPECT_NE(refused.Open(QString::fromLatin1(Cmf), TdmHost::TransactionMode, user), 0);
    EXPECT_FALSE(refused.isOpen());
}

TEST_F(HostExchangeTest, ReadyRegistrationComesBackWithNumbersAndFees)
{
    ValueRecord r = readyRegistration(QStringLiteral("HX0001"));
    // The record is both input and output, so the reply's fields overwrite those sent.
    ASSERT_EQ(dmHost->recordExchange(r, r, 0), TdmHost::Reply);

    EXPECT_EQ(text(r, "TransStat"), QStringLiteral("0"));
    EXPECT_FALSE(text(r, "TitleNum").isEmpty());
    EXPECT_FALSE(text(r, "MOXRef").isEmpty());
    EXPECT_FALSE(text(r, "Plate").isEmpty());
    EXPECT_EQ(r.value(QStringLiteral("PlateIssueDate")).toDate(), Clock::today());
    EXPECT_DOUBLE_EQ(amount(r, "Fee1"), 15.00); // title
    EXPECT_DOUBLE_EQ(amount(r, "Fee2"), 21.35); // passenger registration
    EXPECT_GT(amount(r, "Fee3"), 0.0);           // excise
    EXPECT_DOUBLE_EQ(amount(r, "Fee4"), 25.00); // Marion county wheel tax
    EXPECT_DOUBLE_EQ(amount(r, "Fee5"), 4.00);  // administrative fees
    double sum = 0;
    for (const char* f : {"Fee1", "Fee2", "Fee3", "Fee4", "Fee5", "Fee6"})
        sum += amount(r, f);
    // EFTAmount must equal the sum of Fee1 through Fee6, allowing 0.001 for rounding.
    EXPECT_NEAR(amount(r, "EFTAmount"), sum, 0.001);
    const QString section9 = text(r, "Section9");
    EXPECT_TRUE(section9.contains(QStringLiteral("RegCombinedName=JANE DOE"))) << section9.toStdString();
    EXPECT_TRUE(section9.contains(QStringLiteral("FeeLine01=Certificate of title fee;15.00"))) << section9.toStdString();
    EXPECT_FALSE(text(r, "Msg1").isEmpty());

    // The same control number cannot be processed twice.
    ValueRecord again = readyRegistration(QStringLiteral("HX0001"));
    ASSERT_EQ(dmHost->recordExchange(again, again, 0), TdmHost::Reply);
    EXPECT_EQ(text(again, "TransStat"), QStringLiteral("1"));
    EXPECT_TRUE(text(again, "Msg1").startsWith(QStringLiteral("CONTROL NUMBER HX0001 WAS PROCESSED ON")));
}

TEST_F(HostExchangeTest, RefusalNamesWhatTheStateNeeds)
{
    struct Case {
        const char* field;
        QVariant value;
        QString message;
    };
    const Case cases[] = {
        {"VehVIN", QStringLiteral("1N4AL3AP4JC231456"), QStringLiteral("VIN 1N4AL3AP4JC231456 FAILS THE CHECK DIGIT")},
        {"OwnCounty", QVariant(), QStringLiteral("COUNTY CODE (01-92) REQUIRED FOR INDIANA RESIDENTS")},
        {"NotaryDate", Clock::today().addDays(3), QStringLiteral("PURCHASE DATE %1 IS IN THE FUTURE")
                                                      .arg(Clock::today().addDays(3).toString(QStringLiteral("MM/dd/yyyy")))},
        {"PlateTagCode", QStringLiteral("ZZ"), QStringLiteral("PLATE TAG CODE ZZ IS NOT VALID")},
        {"Own1Type", QStringLiteral("C"), QStringLiteral("OWNER 1 CUSTOMER NUMBER REQUIRED - ADD THE BUSINESS CUSTOMER")},
        {"PrevVehGrossWeight", QStringLiteral("SGR"), QStringLiteral("SPECIAL GROUP PLATE SGR NEEDS THE OWNER'S CONSENT ANSWER")},
    };
    // n gives each case its own control number, HXR1 to HXR6, so no case is refused as a repeat.
    int n = 0;
    for (const Case& c : cases) {
        ValueRecord r = readyRegistration(QStringLiteral("HXR%1").arg(++n));
        // Only one field differs from the accepted record; an empty QVariant clears the county.
        r.setValue(QString::fromLatin1(c.field), c.value);
        ASSERT_EQ(dmHost->recordExchange(r, r, 0), TdmHost::Reply) << c.field;
        EXPECT_EQ(text(r, "TransStat"), QStringLiteral("1")) << c.field;
        QStringList messages;
        // The refusal may sit in any of Msg1 to Msg10, so all ten are collected and searched.
        for (int m = 1; m <= 10; ++m)
            messages << text(r, QStringLiteral("Msg%1").arg(m).toLatin1().constData());
        EXPECT_TRUE(messages.contains(c.message)) << c.field << ": " << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(text(r, "TitleNum").isEmpty()) << c.field;
    }
}

TEST_F(HostExchangeTest, MessageTheHostCannotReadComesBackAsAMessageForTheUser)
{
    // An unknown transaction type returns Message with the host's text, and the list is left
    // exactly as it was sent.
    NameValueList list({QStringLiteral("StateCode=IN01"), QStringLiteral("TransType=XXXX")});
    QString message;
    EXPECT_EQ(dmHost->listExchange(list, 0, &message), TdmHost::Message);
    EXPECT_EQ(message.toStdString(), "The host does not know the transaction type \"XXXX\".");
    EXPECT_EQ(list.value(QStringLiteral("TransType")), QStringLiteral("XXXX")); // nothing parsed
}

TEST_F(HostExchangeTest, FeeQuoteStoresNothing)
{
    // A FINQ quote for a truck in county 45 comes back priced: Fee2 of 30.35 and a Lake county
    // wheel tax of 40.00 in Section9.
    NameValueList list({QStringLiteral("StateCode=IN01"), QStringLiteral("CompanyCode=DEMO01"),
                        QStringLiteral("TransType=FINQ"), QStringLiteral("MOXLevel=3"), QStringLiteral("Control=HXQ1"),
                        QStringLiteral("PlateTagCode=N"), QStringLiteral("VehType=TK"), QStringLiteral("VehYear=2013"),
                        QStringLiteral("Cost=30000.00"), QStringLiteral("OwnCounty=45")});
    ASSERT_EQ(dmHost->listExchange(list, 0), TdmHost::Reply);
    EXPECT_EQ(list.value(QStringLiteral("TransStat")), QStringLiteral("0"));
    EXPECT_EQ(list.value(QStringLiteral("Fee2")), QStringLiteral("30.35"));
    EXPECT_TRUE(list.value(QStringLiteral("Section9")).contains(QStringLiteral("LAKE county wheel tax;40.00")))
        << list.value(QStringLiteral("Section9")).toStdString();

    // A quote is no transaction: the recovery list does not know it.
    NameValueList recovery({QStringLiteral("StateCode=IN04"), QStringLiteral("CompanyCode=DEMO01"),
                            QStringLiteral("TransType=RCVR"), QStringLiteral("Control=HXQ1")});
    // Recovery for the quote's control number gives TransStat 1, because the quote stored nothing.
    ASSERT_EQ(dmHost->listExchange(recovery, 0), TdmHost::Reply);
    EXPECT_EQ(recovery.value(QStringLiteral("TransStat")), QStringLiteral("1"));
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

TEST_F(HostExchangeTest, FaultyFeeScheduleIsReportedWithItsLine)
{
    const QString path = root.file(QStringLiteral("BadFees.txt"));
    root.write(QStringLiteral("BadFees.txt"), "[Kinds]\nN = title\n[Flat]\ntitle = 1 ; fifteen ; Title fee\n");
    host().setSetting(QStringLiteral("fee_schedule"), path);
    ValueRecord r = readyRegistration(QStringLiteral("HXF1"));
    QString message;
    EXPECT_EQ(dmHost->recordExchange(r, r, 0, &message), TdmHost::Message);
    // The host setting is restored right after the exchange, before any expectation is checked.
    host().setSetting(QStringLiteral("fee_schedule"), QString());
    EXPECT_EQ(message.toStdString(), QStringLiteral("The host could not process the REGT message: %1, line 4: "
                                                    "\"fifteen\" is not an amount")
                                         .arg(path)
                                         .toStdString());
    // TransStat stays empty: a Message result puts no reply fields into the record.
    EXPECT_TRUE(text(r, "TransStat").isEmpty());
}

} // namespace
} // namespace raz::test
