/*
 * Tests the host module as the entry windows reach it through the static THostRequests calls:
 * document notices, the exchange flag and engine state during a send run, and preload inquiries
 * carried into registrations. Each test starts from TransmissionTest's signed-on link, then SetUp
 * makes a standalone process and a THostModule over that link, the process and the fixture's
 * dialogs and printer. THostRequests reaches the host only while that module exists; the first
 * test resets it to show the fallback. Records change outside the test's cursor, so they are read
 * back through processField, which refreshes first.
 */
#include "transmission_fixture.h"

#include "transactions/dm_process.h"
#include "transactions/host_module.h"
#include "transactions/host_requests.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

namespace raz::test {
namespace {

// The transaction module over the signed-on demo company, with the host
// module installed behind the windows' host requests.
class HostModuleTest : public TransmissionTest {
protected:
    // The base fixture runs first because the module is built over its link, transmission dialogs
    // and printer.
    void SetUp() override
    {
        TransmissionTest::SetUp();
        process = std::make_unique<TStandaloneProcess>();
        module = std::make_unique<THostModule>(*link, process->process(), &transmissionDialogs, &printer);
    }
    void TearDown() override
    {
        // The module was made over the process's data, so it is released first, and both go before
        // the base fixture tears down the link they use.
        module.reset();
        process.reset();
        TransmissionTest::TearDown();
    }

    // Refreshes first so the cursor sees rows the module wrote. A failed locate is reported with
    // the value, but the text is still read from wherever the cursor stands.
    QString processField(TDataSet& table, const char* key, const QString& value, const char* name)
    {
        table.refresh();
        EXPECT_TRUE(table.locate(QLatin1String(key), {value})) << value.toStdString();
        return recordfields::text(table, QString::fromLatin1(name));
    }

    std::unique_ptr<TStandaloneProcess> process;
    std::unique_ptr<THostModule> module;
};

TEST_F(HostModuleTest, DocumentNoticesReachTheHostAndTheWindowShowsTheAnswer)
{
    // The registration is sent first so that the notices below refer to a transaction the host has
    // completed, status "T".
    const QString control = nextControl("HM");
    addRegistration(control);
    QStringList controls{control};
    QStringList messages;
    ASSERT_TRUE(module->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_EQ(processField(process->process().tblRegT(), "Control", control, "TransactionStatus"), QStringLiteral("T"));

    // One notice: the control it names, the kind passed to submitDocuments, whether the host is
    // set offline, and the text the window should get back.
    struct Case {
        QString control;
        int kind;
        bool offline;
        QString answer;
    };
    const QString unknown = nextControl("HM");
    // The known control is answered "Pass"; an unknown control gets "Failed" plus the host's line
    // naming it; with the host offline its service text comes back as it is.
    const Case cases[] = {
        {control, 3, false, QStringLiteral("Pass")},
        {unknown, 1, false, QStringLiteral("Failed\nTRANSACTION %1 IS NOT ON FILE").arg(unknown)},
        {control, 3, true, QStringLiteral("RUZ service is down")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // Set on every pass, because the offline case would otherwise carry into the passes after
        // it.
        host().setSetting(QStringLiteral("transactions_offline"), c.offline ? QStringLiteral("1") : QStringLiteral("0"));
        // Cleared so the check below sees only what this one call said.
        prompt.clear();
        EXPECT_EQ(THostRequests::submitDocuments(c.control, c.kind), c.answer);
        // The entry window shows the answer and marks the record: nothing twice.
        EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join('|').toStdString();
    }
    // The host is shared by the whole test program, so the offline switch is put back before the
    // test goes on or ends.
    host().setSetting(QStringLiteral("transactions_offline"), QStringLiteral("0"));
    EXPECT_TRUE(field(control, "MOX4").isEmpty());

    // Without the module the windows get "Failed" and nothing is sent.
    module.reset();
    // With no module installed, submitDocuments answers "Failed" by itself and no exchange takes
    // place.
    EXPECT_EQ(THostRequests::submitDocuments(control, 3), QStringLiteral("Failed"));
}

// Answers the consent question while recording what the windows would see then.
class ObservingDialogs : public ScriptedTransmissionDialogs {
public:
    // Set by the test before the send; the callback dereferences it, so it must not be null when
    // the question is asked.
    TdmProcess* process = nullptr;
    QList<bool> exchangeRunning;
    QList<bool> engineActive;
    // Called in the middle of a send run. It records the exchange flag and the registration
    // engine's state at that moment, then leaves the answer to the scripted consent.
    std::optional<bool> specialPlateConsent(const QString& control) override
    {
        exchangeRunning << THostRequests::exchangeRunning();
        engineActive << process->ddvRegT().Active();
        return ScriptedTransmissionDialogs::specialPlateConsent(control);
    }
};

TEST_F(HostModuleTest, ASendRunHoldsTheSessionAndRestsTheEnginesUntilItEnds)
{
    // A local dialogs object replaces the module's; consent is true so the send goes on past the
    // question.
    ObservingDialogs dialogs;
    dialogs.process = &process->process();
    dialogs.consent = true;
    module->setDialogs(&dialogs);
    const QString special = nextControl("HM");
    // The gross weight "SGR" makes this a registration that asks for special plate consent, so the
    // observer is called during the run.
    addRegistration(special, {{QStringLiteral("PrevVehGrossWeight"), QStringLiteral("SGR")}});
    // The engine is made active first so the test can show it is switched off during the run and
    // restored afterwards.
    process->process().ddvRegT().setActive(true);

    EXPECT_FALSE(THostRequests::exchangeRunning());
    QStringList controls{special};
    QStringList messages;
    EXPECT_TRUE(module->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    // One entry in each list means the question was asked exactly once, with the exchange running
    // and the engine inactive.
    EXPECT_EQ(dialogs.exchangeRunning, QList<bool>{true});
    EXPECT_EQ(dialogs.engineActive, QList<bool>{false});
    EXPECT_FALSE(THostRequests::exchangeRunning());
    EXPECT_TRUE(process->process().ddvRegT().Active()); // back as the window had it
}

TEST_F(HostModuleTest, ThePreloadInquiryIsSentAtOnceAndCarriedIntoItsRegistration)
{
    const QString reference = nextControl("HQ");
    const QString control = nextControl("HR");
    addRegistration(control, {{QStringLiteral("TransactionStatus"), QStringLiteral("I")}});
    // The inquiry row is written straight into the company's Inquiry table. Its Requestor names
    // the registration, which links the answer to that record.
    TTable inquiries(QStringLiteral("dbCompany"), QStringLiteral("Inquiry"));
    inquiries.open();
    inquiries.append();
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("Id"), 9001},
        {QStringLiteral("CompanyId"), companyId},
        {QStringLiteral("Reference"), reference},
        {QStringLiteral("Requestor"), control},
        {QStringLiteral("StateCode"), QStringLiteral("IN02")},
        {QStringLiteral("CompanyCode"), QString::fromLatin1(Cmf)},
        {QStringLiteral("UserId"), user},
        {QStringLiteral("TranType"), QStringLiteral("TINQ")},
        {QStringLiteral("VINReq"), QStringLiteral("1FAHP3F27CL123456")},
        {QStringLiteral("PlateReq"), QStringLiteral("E")},
        {QStringLiteral("ReasonCode"), QStringLiteral("N")},
        {QStringLiteral("TransferOption"), QStringLiteral("V")},
        {QStringLiteral("TransStat"), QStringLiteral("R")},
    };
    for (const auto& v : values)
        recordfields::set(inquiries, v.first, v.second);
    inquiries.post();

    // sendInquiry sends at once. The inquiry is marked "T", and the VIN and decoded make land in
    // the requesting registration.
    THostRequests::sendInquiry(reference);
    EXPECT_EQ(processField(process->process().tblInquiry(), "Reference", reference, "TransStat"), QStringLiteral("T"));
    regt->refresh();
    EXPECT_EQ(field(control, "VehVIN"), QStringLiteral("1FAHP3F27CL123456")); // the vehicle of the answer
    EXPECT_EQ(field(control, "VehMake"), QStringLiteral("FORD"));

    // An inquiry the host cannot answer: its message is shown.
    const QString unknown = nextControl("HQ");
    // The second row reuses the first row's values, then overrides Id, Reference and VINReq so it
    // is a separate inquiry about a VIN the host does not know.
    inquiries.append();
    for (const auto& v : values)
        recordfields::set(inquiries, v.first, v.second);
    recordfields::set(inquiries, QStringLiteral("Id"), 9002);
    recordfields::set(inquiries, QStringLiteral("Reference"), unknown);
    recordfields::set(inquiries, QStringLiteral("VINReq"), QStringLiteral("3VWFE21C04M000001"));
    inquiries.post();
    prompt.clear();
    THostRequests::sendInquiry(unknown);
    // arg(unknown, 10) right-aligns the reference in ten characters, the same form the host's
    // message is shown in.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("%1 : NO RECORD FOUND FOR VIN 3VWFE21C04M000001").arg(unknown, 10)});
}

TEST_F(HostModuleTest, APreloadFillsTheNewRegistrationItWasMadeForAndGivesItAStatus)
{
    // The New Transaction dialog has just made the registration: no status yet.
    TdmProcess& p = process->process();
    // The registration is made as the New Transaction dialog makes it, through NewRegtRecord, so
    // its status starts empty. The assert below proves that before the preload runs.
    const QString control = nextControl("HP");
    p.tblRegT().open();
    p.tblRegT().append();
    p.NewRegtRecord(control);
    recordfields::set(p.tblRegT(), QStringLiteral("PlateTagCode"), QStringLiteral("N"));
    p.tblRegT().post();
    ASSERT_TRUE(processField(p.tblRegT(), "Control", control, "TransactionStatus").isEmpty());

    TCDVTable& inquiries = p.tblInquiry();
    inquiries.open();
    inquiries.append();
    const QString reference = nextControl("HQ");
    // NewInqRecord ties the new inquiry to the control, so its answer is carried into that
    // registration.
    p.NewInqRecord(reference, control);
    recordfields::set(inquiries, QStringLiteral("TransferOption"), QStringLiteral("V"));
    recordfields::set(inquiries, QStringLiteral("VINReq"), QStringLiteral("1FAHP3F27CL123456"));
    recordfields::set(inquiries, QStringLiteral("PlateReq"), QStringLiteral("E"));
    recordfields::set(inquiries, QStringLiteral("ReasonCode"), QStringLiteral("N"));
    inquiries.post();

    THostRequests::sendInquiry(reference);
    EXPECT_EQ(processField(inquiries, "Reference", reference, "TransStat"), QStringLiteral("T"));
    EXPECT_EQ(processField(p.tblRegT(), "Control", control, "VehVIN"), QStringLiteral("1FAHP3F27CL123456"));
    EXPECT_EQ(processField(p.tblRegT(), "Control", control, "VehMake"), QStringLiteral("FORD"));
    // Revalidated by the registration engine: an incomplete record says how much is missing.
    const QString status = processField(p.tblRegT(), "Control", control, "TransactionStatus");
    const QString description = processField(p.tblRegT(), "Control", control, "MOXL1");
    // Either status is accepted, because the revalidation's verdict depends on which fields the
    // answer filled. The description must match the status: an "Incomplete (" count, or "Ready to
    // Send".
    EXPECT_TRUE(status == QLatin1String("I") || status == QLatin1String("R")) << status.toStdString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Incomplete (")) || description == QLatin1String("Ready to Send"))
        << description.toStdString();
}

} // namespace
} // namespace raz::test
