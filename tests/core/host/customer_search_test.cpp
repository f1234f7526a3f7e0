/*
 * Tests TCustomerSearch and TAddBusinessCustomer against the host and database that the
 * TransmissionTest fixture provides. A search runs on the current regt record with a search
 * number, a flag that refuses to choose among several customers, and an optional CustomerChooser
 * that stands in for the selection window. ApplyCustomerResult then copies the found customer into
 * the registration. The tests check the outcome, the number of host requests, the rows stored in
 * the data tables, and the registration fields that result. Host behaviour is steered through
 * host().setSetting.
 */
#include "transmission_fixture.h"

#include "transactions/customer_search.h"

namespace raz::test {
namespace {

class ChoosingNothing : public CustomerChooser {
public:
    int shown = 0;
    // Counts each time it is shown and returns the id of the third row, or -1 when there are fewer
    // than three rows.
    qint64 choose(Search, const Criteria&, const QList<Row>& rows, const QStringList&) override
    {
        ++shown;
        return rows.size() > 2 ? rows.at(2).id : -1;
    }
};

class CustomerSearchTest : public TransmissionTest {
protected:
    qint64 rowsOf(const char* table)
    {
        auto& db = TDatabase::instance();
        // Counts the rows of a table in the schema named by the dbData setting.
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"%2\"").arg(db.schema(QStringLiteral("dbData")), QLatin1String(table)))
            .toLongLong();
    }
    // A registration whose business owner is searched by name and ZIP: the
    // host holds 25 "HOOSIER FLEET" customers in 46204.
    QString addFleetRegistration(const char* prefix)
    {
        const QString control = nextControl(prefix);
        // InsAgent and LeaseMiddleName carry the name and ZIP the search uses; an empty
        // Lease1Character and Own1Type "C" go with them.
        addRegistration(control, {{QStringLiteral("Lease1Character"), QString()},
                                  {QStringLiteral("InsAgent"), QStringLiteral("HOOSIER FLEET")},
                                  {QStringLiteral("LeaseMiddleName"), QStringLiteral("46204")},
                                  {QStringLiteral("Own1Type"), QStringLiteral("C")}});
        return control;
    }
};

TEST_F(CustomerSearchTest, TwentyFiveCustomersComeInThreePages)
{
    const QString control = addFleetRegistration("CS");
    ASSERT_TRUE(locate(control));
    ChoosingNothing chooser;
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication(), &chooser);

    // With the no-choice flag several customers give none.
    EXPECT_FALSE(search.CustomerSearch(*regt, 9, true, true));
    EXPECT_EQ(search.requests(), 3);
    EXPECT_EQ(search.outcome(), TCustomerSearch::Outcome::Several);
    // All 25 customers are stored in Owner2 even though none is taken.
    EXPECT_EQ(rowsOf("Owner2"), 25);
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_FALSE(dmHost->isOpen()); // the search closed what it opened

    // Otherwise the window offers them, ordered by customer number; the third is taken.
    ASSERT_TRUE(search.CustomerSearch(*regt, 9, false, true));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(search.result().value(QStringLiteral("CustID")), QStringLiteral("7100103"));
    EXPECT_EQ(search.result().value(QStringLiteral("LastName")), QStringLiteral("HOOSIER FLEET SERVICES 03"));
    // The result is written into the Own1 fields and the owner's ZIP and state.
    search.ApplyCustomerResult(*regt, 9);
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("HOOSIER FLEET SERVICES 03"));
    EXPECT_EQ(field(control, "Own1ID"), QStringLiteral("7100103"));
    EXPECT_EQ(field(control, "OwnZIP"), QStringLiteral("46204"));
    EXPECT_EQ(field(control, "OwnState"), QStringLiteral("IN"));
}

TEST_F(CustomerSearchTest, AHostRepeatingItsFirstPageEndsTheSearch)
{
    // The host answers the first page whatever page is asked: the search takes
    // it once and stops instead of asking for ever.
    const QString control = addFleetRegistration("CP");
    ASSERT_TRUE(locate(control));
    ChoosingNothing chooser;
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication(), &chooser);
    // The setting is reset right after the search and before any check, so a failed check cannot
    // leave it on.
    host().setSetting(QStringLiteral("paging_stuck"), QStringLiteral("1"));
    const bool found = search.CustomerSearch(*regt, 9, true, true);
    host().setSetting(QStringLiteral("paging_stuck"), QStringLiteral("0"));
    EXPECT_FALSE(found);
    // The second request brings back the first page again, so the search stops after two requests
    // with only that page's 10 rows stored.
    EXPECT_EQ(search.requests(), 2);
    EXPECT_EQ(rowsOf("Owner2"), 10);
}

TEST_F(CustomerSearchTest, OneCustomerIsTakenAndRememberedNoneIsReported)
{
    const QString control = nextControl("CS");
    addRegistration(control, {{QStringLiteral("Own1Type"), QStringLiteral("C")},
                              {QStringLiteral("Own1Character"), QStringLiteral("351234567")},
                              {QStringLiteral("Own1FirstName"), QString()}});
    ASSERT_TRUE(locate(control));
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication());
    // Search 0 with no chooser; a single match is taken directly.
    ASSERT_TRUE(search.CustomerSearch(*regt, 0, false, true));
    EXPECT_EQ(search.outcome(), TCustomerSearch::Outcome::One);
    search.ApplyCustomerResult(*regt, 0);
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("ACME AUTO LEASING"));
    EXPECT_EQ(field(control, "Own1ID"), QStringLiteral("7100001"));
    EXPECT_EQ(field(control, "OwnDwellAddress1"), QStringLiteral("STE 300"));
    // Taking the customer stores one row in Owner.
    EXPECT_EQ(rowsOf("Owner"), 1);
    // Found again: the owner table keeps one row for the customer.
    ASSERT_TRUE(search.CustomerSearch(*regt, 0, false, true));
    EXPECT_EQ(rowsOf("Owner"), 1);

    // An ID the host does not know: nothing is taken, the clerk is told.
    recordfields::setDisplay(*regt, QStringLiteral("Own1Character"), QStringLiteral("999999999"));
    regt->post();
    EXPECT_FALSE(search.CustomerSearch(*regt, 0, false, true));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Please verify Customer details - it does not exist in ZEVUZ Database.")));
}

TEST_F(CustomerSearchTest, BusinessOwnerIsLookedUpBeforeTheRegistrationIsSent)
{
    const QString control = nextControl("CS");
    addRegistration(control, {{QStringLiteral("Own1Type"), QStringLiteral("C")},
                              {QStringLiteral("Own1Character"), QStringLiteral("352345678")},
                              {QStringLiteral("OwnZIP"), QStringLiteral("46241")},
                              {QStringLiteral("Own1FirstName"), QString()}});
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication());
    auto t = transmission();
    // With the lookup set, SendRegistrations searches for the business owner first, so the
    // registration goes out with Own1ID filled and ends with status "T".
    t->setCustomerLookup(&search);
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(t->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_EQ(field(control, "Own1ID"), QStringLiteral("7100002"));
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("CROSSROADS RENTAL INC"));
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
}

TEST_F(CustomerSearchTest, AddressAndLienSearches)
{
    const QString control = nextControl("CS");
    addRegistration(control, {{QStringLiteral("OwnAddress1"), QStringLiteral("123 MAIN")},
                              {QStringLiteral("OwnDwellAddress1"), QString()},
                              {QStringLiteral("OwnSupp2"), QStringLiteral("ELT0003")}});
    ASSERT_TRUE(locate(control));
    ChoosingNothing chooser;
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication(), &chooser);
    // Two known addresses in the ZIP start with the house number: the window shows them.
    EXPECT_FALSE(search.CustomerSearch(*regt, 6, false, true));
    EXPECT_EQ(search.outcome(), TCustomerSearch::Outcome::Several);
    EXPECT_EQ(chooser.shown, 1);

    // The ELT lien ID finds its lienholder.
    ASSERT_TRUE(search.CustomerSearch(*regt, 10, false, true, {QString(), QStringLiteral("E")}));
    search.ApplyCustomerResult(*regt, 10);
    EXPECT_EQ(field(control, "Lien1LastName"), QStringLiteral("HOOSIER AUTO FINANCE"));
    EXPECT_EQ(field(control, "LeaseSupp2"), QStringLiteral("STE 900"));
    EXPECT_EQ(field(control, "Lease1Sex"), QStringLiteral("Y"));
    EXPECT_EQ(field(control, "Lien1ZIP"), QStringLiteral("46204"));
}

} // namespace
} // namespace raz::test

#include "transactions/add_business_customer.h"

namespace raz::test {
namespace {

TEST_F(CustomerSearchTest, NewBusinessCustomerIsAddedAndTheRegistrationGoesThrough)
{
    const QString control = nextControl("CA");
    // The ID is "36" followed by seven digits taken from the current time and padded with zeros,
    // so separate runs are unlikely to repeat an ID the host already has on file.
    const QString fein = QStringLiteral("36%1").arg(QDateTime::currentMSecsSinceEpoch() % 10000000, 7, 10, QLatin1Char('0'));
    addRegistration(control, {{QStringLiteral("Own1Type"), QStringLiteral("C")},
                              {QStringLiteral("Own1FirstName"), QString()},
                              {QStringLiteral("Own1LastName"), QStringLiteral("RIVERSIDE LOGISTICS LLC")},
                              {QStringLiteral("Own1Character"), fein},
                              {QStringLiteral("OwnDwellAddress1"), QStringLiteral("STE 5")}});
    ASSERT_TRUE(locate(control));
    auto t = transmission();
    TTable addCo(QStringLiteral("dbCompany"), QStringLiteral("AddCo"));
    TAddBusinessCustomer add(*regt, addCo, *t);
    // prepare fills AddCo from the registration, including the ID and the legal county.
    add.prepare(0);
    EXPECT_EQ(recordfields::text(addCo, QStringLiteral("CompanyID")), fein);
    EXPECT_EQ(recordfields::text(addCo, QStringLiteral("LegalCounty")), QStringLiteral("MARION"));
    QStringList messages;
    ASSERT_TRUE(add.send(&messages)) << messages.join('|').toStdString();
    // After an accepted send the customer number the host gave back is read from RegCertFee.
    const QString uid = recordfields::text(addCo, QStringLiteral("RegCertFee"));
    EXPECT_FALSE(uid.isEmpty());
    // applyAccepted writes that number and county code 49 into the registration and stores one
    // Owner row.
    add.applyAccepted(0);
    EXPECT_EQ(field(control, "Own1ID"), uid);
    EXPECT_EQ(field(control, "OwnCounty"), QStringLiteral("49"));
    EXPECT_EQ(rowsOf("Owner"), 1);

    QStringList controls{control};
    EXPECT_TRUE(t->SendRegistrations(controls, messages)) << messages.join('|').toStdString();

    // The same customer again is refused with the number the host has.
    add.prepare(0);
    messages.clear();
    EXPECT_FALSE(add.send(&messages));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Fatal Edit Error"),
                                     QStringLiteral("CUSTOMER ALREADY ON FILE - CUSTOMER NUMBER %1").arg(uid)}));
}

} // namespace
} // namespace raz::test
