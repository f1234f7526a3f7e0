/*
 * Tests SendInquiries on the transmission against the test host, using rows in the company's
 * Inquiry table. SetUp opens that table, and addInquiry appends a row of defaults that the case's
 * own values then override. One test follows an answered inquiry into a new registration, the
 * printed result form, the host's recovery record and the guard on completed registrations. The
 * other sends a mixed batch and checks which references stay on the list and which messages come
 * back.
 */
#include "transmission_fixture.h"

#include "host/parse.h"
#include "transactions/transfer_inquiry_result.h"

namespace raz::test {
namespace {

class InquirySendTest : public TransmissionTest {
protected:
    // The base fixture runs first; the Inquiry table is opened once per test so addInquiry can
    // append to it.
    void SetUp() override
    {
        TransmissionTest::SetUp();
        inquiries = std::make_unique<TTable>(QStringLiteral("dbCompany"), QStringLiteral("Inquiry"));
        inquiries->open();
    }
    void TearDown() override
    {
        // The table is released before the base fixture tears down what it was opened over.
        inquiries.reset();
        TransmissionTest::TearDown();
    }

    // Defaults are set first and the case's values after, so a case value wins. For example,
    // TransferOption "N" becomes "B" in the first test.
    void addInquiry(const QString& reference, const QList<QPair<QString, QVariant>>& values)
    {
        inquiries->append();
        const QList<QPair<QString, QVariant>> defaults = {
            {QStringLiteral("Id"), ++s_ids},
            {QStringLiteral("CompanyId"), companyId},
            {QStringLiteral("Reference"), reference},
            {QStringLiteral("StateCode"), QStringLiteral("IN02")},
            {QStringLiteral("CompanyCode"), QString::fromLatin1(Cmf)},
            {QStringLiteral("UserId"), user},
            {QStringLiteral("TranType"), QStringLiteral("TINQ")},
            {QStringLiteral("PlateReq"), QStringLiteral("01")},
            {QStringLiteral("TransferOption"), QStringLiteral("N")},
            {QStringLiteral("TransStat"), QStringLiteral("R")},
        };
        for (const auto& v : defaults)
            recordfields::set(*inquiries, v.first, v.second);
        for (const auto& v : values)
            recordfields::set(*inquiries, v.first, v.second);
        inquiries->post();
    }

    std::unique_ptr<TTable> inquiries;
    // Static, so Ids never repeat between tests that write to the same table during the run.
    static inline int s_ids = 0;
};

TEST_F(InquirySendTest, AnsweredInquiryIsCarriedIntoANewRegistration)
{
    const QString reference = nextControl("IQ");
    const QString control = nextControl("IR");
    addInquiry(reference, {{QStringLiteral("VINReq"), QStringLiteral("1FAHP3F27CL123456")},
                           {QStringLiteral("TransferOption"), QStringLiteral("B")},
                           {QStringLiteral("Requestor"), control}});
    // The transfer hook is bound to TTransferInquiryResult over the inquiry and registration
    // tables. It is what turns an answered inquiry into a registration row.
    auto t = transmission();
    t->setInquiries(inquiries.get());
    TTransferInquiryResult transfer(*inquiries, *regt);
    t->setTransferHook([&](const QString& ref) { return transfer(ref); });
    QStringList references{reference};
    QStringList messages;
    EXPECT_TRUE(t->SendInquiries(references, messages)) << messages.join('|').toStdString();
    // After the send the list holds the references that were answered; here that is the single one
    // sent.
    EXPECT_EQ(references, QStringList{reference});

    ASSERT_TRUE(inquiries->locate(QStringLiteral("Reference"), {reference}));
    EXPECT_EQ(recordfields::text(*inquiries, QStringLiteral("TransStat")), QStringLiteral("T"));
    EXPECT_EQ(recordfields::text(*inquiries, QStringLiteral("MOXL1")), QStringLiteral("Completed"));
    EXPECT_EQ(recordfields::text(*inquiries, QStringLiteral("Title")), QStringLiteral("1200345678"));
    EXPECT_EQ(recordfields::text(*inquiries, QStringLiteral("Lien1Line1")), QStringLiteral("HOOSIER STATE BANK"));

    // The registration the inquiry names now exists, incomplete, with owner and vehicle.
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("I"));
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("SMITH JOHN A"));
    EXPECT_EQ(field(control, "OwnCity"), QStringLiteral("INDIANAPOLIS"));
    EXPECT_EQ(field(control, "VehVIN"), QStringLiteral("1FAHP3F27CL123456"));
    EXPECT_EQ(field(control, "VehMake"), QStringLiteral("FORD"));
    EXPECT_EQ(field(control, "VehBody"), QStringLiteral("4D"));
    EXPECT_EQ(field(control, "VehCylinders"), QStringLiteral("IN"));
    EXPECT_EQ(field(control, "EmisStationNum"), QStringLiteral("BLU"));
    EXPECT_EQ(field(control, "PrevVehGrossWeight"), QStringLiteral("PAS"));
    EXPECT_EQ(field(control, "PlateReserved"), QStringLiteral("312KLM"));
    EXPECT_EQ(field(control, "VehicleStatus"), QStringLiteral("U"));
    // The result form prints, marked for the inquiry reason.
    EXPECT_EQ(printer.printed, QStringList{reference + ":23*"});

    // The host keeps the answer: recovering the reference brings it back in Section9.
    NameValueList recovery({QStringLiteral("StateCode=IN01"), QStringLiteral("CompanyCode=DEMO01"),
                            QStringLiteral("TransType=RCVR"), QStringLiteral("Control=") + reference});
    // Open returns 0 on success; the session is opened in recovery-list mode only for this one
    // exchange and closed right after.
    ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::RecoveryListMode, user), 0);
    ASSERT_EQ(dmHost->listExchange(recovery, 0), TdmHost::Reply);
    dmHost->Close();
    EXPECT_EQ(recovery.value(QStringLiteral("TransStat")), QStringLiteral("0"));
    EXPECT_EQ(recovery.value(QStringLiteral("StateCode")), QStringLiteral("IN02"));
    NameValueList answer;
    TParse codec;
    // Section9 holds the kept answer as nested name=value text. It is parsed into its own list to
    // read the title and reference.
    codec.parseIntoList(answer, recovery.value(QStringLiteral("Section9")) + QLatin1Char('%'), 2);
    EXPECT_EQ(answer.value(QStringLiteral("Title")), QStringLiteral("1200345678"));
    EXPECT_EQ(answer.value(QStringLiteral("Reference")), reference);

    // A completed registration is never overwritten by a later transfer.
    ASSERT_TRUE(locate(control));
    // The registration is marked completed and a field changed, so the repeat transfer below can
    // show it leaves completed records alone while still reporting success.
    recordfields::setRegistrationStatus(*regt, QStringLiteral("T"), QStringLiteral("Completed"));
    recordfields::set(*regt, QStringLiteral("Own1LastName"), QStringLiteral("KEPT"));
    regt->post();
    EXPECT_TRUE(transfer(reference));
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("KEPT"));
}

TEST_F(InquirySendTest, UnansweredInquiryLeavesTheListWithTheHostsMessage)
{
    // Three references: one the host finds by licence plate, one whose VIN it does not know, and
    // one with no row at all.
    const QString found = nextControl("IQ"), unknown = nextControl("IQ"), missing = nextControl("IQ");
    addInquiry(found, {{QStringLiteral("LicenseReq"), QStringLiteral("118RTY")}});
    addInquiry(unknown, {{QStringLiteral("VINReq"), QStringLiteral("1N4AL3AP3JC231456")}});
    auto t = transmission();
    t->setInquiries(inquiries.get());
    QStringList references{found, unknown, missing};
    QStringList messages;
    // The run fails because not every inquiry was answered. Only the answered reference stays on
    // the list. The messages keep the order given, each with its reference right-aligned in ten
    // characters.
    EXPECT_FALSE(t->SendInquiries(references, messages));
    EXPECT_EQ(references, QStringList{found});
    EXPECT_EQ(messages, (QStringList{QStringLiteral("%1 : NO RECORD FOUND FOR VIN 1N4AL3AP3JC231456").arg(unknown, 10),
                                     QStringLiteral("%1 : Record not found.").arg(missing, 10)}));
    ASSERT_TRUE(inquiries->locate(QStringLiteral("Reference"), {unknown}));
    // The unanswered inquiry is marked "I", so it stays visible as needing attention.
    EXPECT_EQ(recordfields::text(*inquiries, QStringLiteral("TransStat")), QStringLiteral("I"));
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join('\n').toStdString(); // a batch asks nothing
}

} // namespace
} // namespace raz::test
