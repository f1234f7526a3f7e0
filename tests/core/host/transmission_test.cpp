/*
 * Exercises TTransmission end to end against the shared test host through the TransmissionTest
 * fixture. Each test adds registrations to the company's Regt table and runs one operation:
 * sending, fee inquiry, recovery list, back-out or document submission. It then checks the stored
 * fields, the returned messages, the printer log, the dialog log and the prompts. Tests that
 * change host behaviour with host().setSetting set it back afterwards, because later tests use the
 * same host. Control numbers come from nextControl, so each test works only on rows it created.
 */
#include "transmission_fixture.h"

#include "support/queued_prompt.h"

namespace raz::test {
namespace {

// A default registration sent alone. SendRegistrations must return true and keep the control in
// the list. Afterwards the record is marked T and Completed, has a title number, plate and
// reference from the host, and has the owner's first and last name joined into LeaseName.
TEST_F(TransmissionTest, ReadyRegistrationIsCompletedWithFeesAndNumbers)
{
    const QString control = nextControl("TS");
    addRegistration(control);
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages));

    EXPECT_EQ(controls, QStringList{control});
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(field(control, "MOXL1"), QStringLiteral("Completed"));
    EXPECT_EQ(field(control, "MOXL5"), QStringLiteral("NEW ISSUE"));
    EXPECT_FALSE(field(control, "TitleNum").isEmpty());
    EXPECT_FALSE(field(control, "Plate").isEmpty());
    EXPECT_FALSE(field(control, "MOXRef").isEmpty());
    EXPECT_EQ(field(control, "LeaseName"), QStringLiteral("JANE DOE"));
    // Fee1 must be exactly 15.00 while EFTAmount is above it, so the total is more than the title
    // fee alone.
    EXPECT_DOUBLE_EQ(amount(control, "Fee1"), 15.00);
    EXPECT_GT(amount(control, "EFTAmount"), 15.00);
    // Version must equal the application's ProductIdentTail.
    EXPECT_EQ(field(control, "Version"), app().ProductIdentTail());
    // A central-inventory company prints the title application and the receipt.
    EXPECT_EQ(printer.printed, (QStringList{control + ":35", control + ":27"}));
    // No prompt may have been shown during the whole send.
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

TEST_F(TransmissionTest, RefusedRegistrationGoesBackToIncompleteWithTheHostsMessages)
{
    const QString control = nextControl("TS");
    addRegistration(control, {{QStringLiteral("Own1LastName"), QString()}, {QStringLiteral("VehMake"), QString()}});
    QStringList controls{control};
    QStringList messages;
    EXPECT_FALSE(transmission()->SendRegistrations(controls, messages));

    EXPECT_TRUE(controls.isEmpty());
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("I"));
    EXPECT_EQ(field(control, "MOXL1"), QStringLiteral("Incomplete"));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("OWNER 1 NAME REQUIRED"), QStringLiteral("VEHICLE MAKE REQUIRED")}));
    EXPECT_EQ(field(control, "Msg1"), QStringLiteral("OWNER 1 NAME REQUIRED"));
    EXPECT_TRUE(field(control, "TitleNum").isEmpty());
    EXPECT_TRUE(printer.printed.isEmpty());
}

// Of three records sent together, the second has a lien and an InsEffDate of tomorrow. The batch
// drops it from the list without a prompt and never sends it, so it keeps status R and has no
// reference, yet the call still returns true for the other two.
TEST_F(TransmissionTest, BatchLeavesOutARecordWithAFutureApplicationDateWithoutAsking)
{
    const QString first = nextControl("TB"), second = nextControl("TB"), third = nextControl("TB");
    addRegistration(first);
    addRegistration(second, {{QStringLiteral("LienNames"), 1},
                             {QStringLiteral("Lien1LastName"), QStringLiteral("HOOSIER STATE BANK")},
                             {QStringLiteral("InsEffDate"), Clock::today().addDays(1)}});
    addRegistration(third);
    QStringList controls{first, second, third};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages));

    EXPECT_EQ(controls, (QStringList{first, third}));
    EXPECT_EQ(field(first, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(field(second, "TransactionStatus"), QStringLiteral("R")); // never sent
    EXPECT_TRUE(field(second, "MOXRef").isEmpty());
    EXPECT_EQ(field(third, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();

    // Alone, the same record is refused with the reason.
    QStringList single{second};
    // The same record sent alone returns false and shows the reason as a prompt. messages is
    // reused from the batch here, so only the prompt is checked.
    EXPECT_FALSE(transmission()->SendRegistrations(single, messages));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Lien Application Date should not be greater than today")));
}

// PlateTagCode MC turns the send into a MAIN transaction. Own2FirstName and MotorHomeChassis must
// come back unchanged in the Regt row, and Own1ID must be filled.
TEST_F(TransmissionTest, CustomerRecordCarriesThePhoneExtensionAndGetsItBack)
{
    const QString control = nextControl("TM");
    addRegistration(control, {{QStringLiteral("PlateTagCode"), QStringLiteral("MC")},
                              {QStringLiteral("Own1Character"), QStringLiteral("987654321")},
                              {QStringLiteral("OwnA1Suffix"), QStringLiteral("04/05/1980")},
                              {QStringLiteral("Own2FirstName"), QStringLiteral("3175550100")},
                              {QStringLiteral("MotorHomeChassis"), QStringLiteral("X1")}});
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field(control, "TransType"), QStringLiteral("MAIN"));
    EXPECT_EQ(field(control, "Own2FirstName"), QStringLiteral("3175550100"));
    EXPECT_EQ(field(control, "MotorHomeChassis"), QStringLiteral("X1"));
    EXPECT_FALSE(field(control, "Own1ID").isEmpty()); // the host's new customer number

    // The host received the phone number with its extension.
    NameValueList recovery({QStringLiteral("StateCode=IN01"), QStringLiteral("CompanyCode=DEMO01"),
                            QStringLiteral("TransType=RCVR"), QStringLiteral("Control=") + control});
    // Opens the host directly in transaction mode and sends an RCVR request for the control. Open
    // must return 0 and the exchange must end in a Reply before the returned values are read; the
    // expected value is the Own2FirstName text followed directly by the MotorHomeChassis text.
    ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::TransactionMode, user), 0);
    ASSERT_EQ(dmHost->listExchange(recovery, 0), TdmHost::Reply);
    // The list side loses the "-" of the reply.
    EXPECT_EQ(recovery.value(QStringLiteral("Own2FirstName")), QStringLiteral("3175550100X1"));
}

// For each list status, FeeInquiry must return true, because the host answered, and must set
// accepted from the status. Statuses 9 and 3 are accepted, 1 and 2 are not, and the first message
// must be the text that goes with the status.
TEST_F(TransmissionTest, ListMessageStatusesAreJudgedByTheirFirstCharacter)
{
    struct Case {
        const char* status;
        bool accepted;
        QString text;
    };
    const Case cases[] = {
        {"9", true, QStringLiteral("Unknown Status (9) returned.")},
        {"3", true, QStringLiteral("No records available")},
        {"1", false, QStringLiteral("Fatal Edit Error")},
        {"2", false, QStringLiteral("Data Base not available")},
    };
    const QString control = nextControl("TL");
    addRegistration(control);
    for (const Case& c : cases) {
        // Makes the host answer list requests with this status until the setting is cleared after
        // the loop.
        host().setSetting(QStringLiteral("list_status"), QString::fromLatin1(c.status));
        QStringList messages;
        // Starts at the opposite of the expected value, so the check below passes only if
        // FeeInquiry wrote accepted.
        bool accepted = !c.accepted;
        // The host answered in every case; whether it accepted is the status's.
        EXPECT_TRUE(transmission()->FeeInquiry(control, &messages, &accepted)) << c.status;
        EXPECT_EQ(accepted, c.accepted) << c.status;
        // ASSERT stops the test before first() can be called on an empty list.
        ASSERT_FALSE(messages.isEmpty()) << c.status;
        EXPECT_EQ(messages.first(), c.text) << c.status;
    }
    // Clears the status setting so later tests get the host's normal replies.
    host().setSetting(QStringLiteral("list_status"), QString());
}

// A fee quote stores its fee lines in Section9 as name=text;amount entries, for example FeeLine01
// with the title fee of 15.00, and stores a total in EFTAmount that is above that single fee.
TEST_F(TransmissionTest, FeeInquiryStoresTheFeeLinesAndTotal)
{
    const QString control = nextControl("TF");
    addRegistration(control);
    QStringList messages;
    ASSERT_TRUE(transmission()->FeeInquiry(control, &messages)) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(field(control, "Section9").contains(QStringLiteral("FeeLine01=Certificate of title fee;15.00")));
    EXPECT_GT(amount(control, "EFTAmount"), 15.00);
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("R")); // a quote changes no status
}

// Three records sent today must each appear exactly once in the recovery list. With the host set
// to two entries per page, RecoveryList has to ask for a second page with the continuation key.
// The page size goes back to 255 once the list has been read.
TEST_F(TransmissionTest, RecoveryListFollowsTheContinuationKey)
{
    QStringList sent;
    for (int i = 0; i < 3; ++i) {
        sent << nextControl("TR");
        addRegistration(sent.last());
    }
    QStringList controls = sent;
    QStringList messages;
    ASSERT_TRUE(transmission()->SendRegistrations(controls, messages));
    ASSERT_EQ(controls, sent);

    host().setSetting(QStringLiteral("recovery_page_size"), QStringLiteral("2"));
    // The host is opened in RecoveryListMode before RecoveryList runs, and the test closes it
    // afterwards.
    ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::RecoveryListMode, user), 0);
    QStringList list;
    EXPECT_TRUE(transmission()->RecoveryList(QStringLiteral("R"), list, true, Clock::today(), Clock::today()));
    dmHost->Close();
    host().setSetting(QStringLiteral("recovery_page_size"), QStringLiteral("255"));
    for (const QString& c : sent)
        EXPECT_EQ(list.count(c), 1) << c.toStdString();
    // removeDuplicates returns how many entries it dropped, so 0 means no control appears twice.
    EXPECT_EQ(list.removeDuplicates(), 0);

    // Nothing on file for the range: success, nothing added.
    ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::RecoveryListMode, user), 0);
    QStringList none;
    // A range five years back holds no transactions: RecoveryList still returns true and leaves
    // the list empty.
    EXPECT_TRUE(transmission()->RecoveryList(QStringLiteral("R"), none, true, Clock::today().addYears(-5),
                                             Clock::today().addYears(-5)));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(TransmissionTest, RecoveryListStopsWhenTheHostRepeatsItsKey)
{
    // A host that answers the first page to every request hands back the key it
    // was given: the list ends with a warning instead of asking for ever.
    for (int i = 0; i < 3; ++i) {
        // Three sent records, with one entry per page, give the host more than one page to offer.
        QStringList controls{nextControl("TS")};
        addRegistration(controls.first());
        QStringList messages;
        ASSERT_TRUE(transmission()->SendRegistrations(controls, messages));
    }
    host().setSetting(QStringLiteral("recovery_page_size"), QStringLiteral("1"));
    // With paging_stuck set, the host sends back the same continuation key it was given.
    host().setSetting(QStringLiteral("paging_stuck"), QStringLiteral("1"));
    ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::RecoveryListMode, user), 0);
    QStringList list;
    const bool complete = transmission()->RecoveryList(QStringLiteral("R"), list, true, Clock::today(), Clock::today());
    dmHost->Close();
    host().setSetting(QStringLiteral("paging_stuck"), QStringLiteral("0"));
    host().setSetting(QStringLiteral("recovery_page_size"), QStringLiteral("255"));
    // When the key repeats, RecoveryList returns false, keeps only the first page's single entry
    // and warns with the repeated key.
    EXPECT_FALSE(complete);
    EXPECT_EQ(list.size(), 1); // the one page, not its repetitions
    EXPECT_TRUE(prompt.saw(QStringLiteral("The host sent the continuation key 1 again; the recovery list is incomplete.")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TransmissionTest, BackOutAcceptedAndRefused)
{
    const QString control = nextControl("TK");
    addRegistration(control);
    QStringList controls{control};
    QStringList messages;
    ASSERT_TRUE(transmission()->SendRegistrations(controls, messages));
    const QString plate = field(control, "Plate");
    ASSERT_FALSE(plate.isEmpty());

    // Refused: no explanation. The record stays completed, as it was.
    transmissionDialogs.backout = {1, QStringLiteral("A"), QString()};
    messages.clear();
    EXPECT_FALSE(transmission()->BackOut(control, &messages));
    EXPECT_TRUE(messages.contains(QStringLiteral("BACK-OUT EXPLANATION REQUIRED"))) << messages.join('|').toStdString();
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_TRUE(field(control, "TradeCond").isEmpty());
    EXPECT_EQ(field(control, "Plate"), plate);

    // Accepted: incomplete again, plate returned, ready to be sent anew.
    transmissionDialogs.backout = {1, QStringLiteral("A"), QStringLiteral("Fees were wrong")};
    messages.clear();
    EXPECT_TRUE(transmission()->BackOut(control, &messages)) << messages.join('|').toStdString();
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("I"));
    EXPECT_EQ(field(control, "TransType"), QStringLiteral("REGT"));
    EXPECT_TRUE(field(control, "Plate").isEmpty());
    EXPECT_TRUE(field(control, "Section9").isEmpty());
    // Printer log entries have the form control:code, so this is document 13 for the control.
    EXPECT_TRUE(printer.printed.contains(control + ":13"));
    // "N" offers the warehouse choice; cancelling sends nothing.
    EXPECT_EQ(transmissionDialogs.backoutAsked, (QList<bool>{true, true}));
    // With backout reset to its default, BackOut must return false.
    transmissionDialogs.backout = {};
    EXPECT_FALSE(transmission()->BackOut(control, &messages));
}

// With dealer inventory (D), the first inventory question is answered SM and the second A. The
// plate in the first question must be reported exactly once as marked missing. A different plate,
// the one in the second question, is the one stored on the record.
TEST_F(TransmissionTest, DealerInventoryPlateIsConfirmedOrReplaced)
{
    setInventoryModel(QStringLiteral("D"));
    const QString control = nextControl("TI");
    addRegistration(control);
    transmissionDialogs.dispositions = {QStringLiteral("SM"), QStringLiteral("A")};
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();

    ASSERT_EQ(transmissionDialogs.confirmations.size(), 2);
    const QString missing = transmissionDialogs.confirmations.at(0).plate;
    const QString issued = transmissionDialogs.confirmations.at(1).plate;
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_NE(missing, issued);
    // The first question's messages must mention the plate it was about.
    EXPECT_TRUE(transmissionDialogs.confirmations.at(0).messages.join(' ').contains(missing));
    EXPECT_EQ(field(control, "Plate"), issued);
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(messages.count(QStringLiteral("PLATE %1 MARKED AS MISSING").arg(missing)), 1);
    // A dealer-inventory company prints the certificate and asks whether it printed.
    EXPECT_TRUE(printer.printed.contains(control + ":38"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Was the Registration Certificate printing successful?")));

    // Cancelling the confirmation returns the plate and leaves the record incomplete.
    const QString cancelled = nextControl("TI");
    addRegistration(cancelled);
    // No answers are left, so inventoryConfirmation returns an empty string for this record.
    transmissionDialogs.dispositions = {};
    QStringList one{cancelled};
    EXPECT_FALSE(transmission()->SendRegistrations(one, messages));
    EXPECT_EQ(field(cancelled, "TransactionStatus"), QStringLiteral("I"));
    EXPECT_TRUE(field(cancelled, "Plate").isEmpty());
    // The last message must report a plate returned to inventory; the plate number itself is not
    // checked.
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("PLATE")) && messages.last().endsWith(QStringLiteral("RETURNED TO INVENTORY")))
        << messages.join('|').toStdString();
}

// The first "printing successful" question is answered No and the second Yes. The certificate
// (document 38) must therefore be printed twice, and the record must still end completed as REGT.
TEST_F(TransmissionTest, CertificateIsReprintedAfterTheHostAllowsIt)
{
    setInventoryModel(QStringLiteral("D"));
    const QString control = nextControl("TP");
    addRegistration(control);
    transmissionDialogs.dispositions = {QStringLiteral("A")};
    QueuedPrompt answers({Prompt::No, Prompt::Yes});
    ScopedPrompt scope(&answers);
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();

    EXPECT_EQ(answers.asked, QStringList(2, QStringLiteral("Was the Registration Certificate printing successful?")));
    EXPECT_EQ(printer.printed.count(control + ":38"), 2);
    EXPECT_EQ(field(control, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(field(control, "TransType"), QStringLiteral("REGT"));
}

// This VIN needs a trim level. The first send fails with a message naming the VIN, sets LienCheck
// to Y and stores four candidate rows for the control in TrimLevels. Writing one row's ValID into
// VehPrevTitleNum lets the second send succeed and clears LienCheck.
TEST_F(TransmissionTest, TrimLevelSearchFillsTheTrimTableAndTheRecordThenGoesThrough)
{
    const QString control = nextControl("TT");
    addRegistration(control, {{QStringLiteral("VehVIN"), QStringLiteral("2HKRW2H53KH612345")},
                              {QStringLiteral("VehMake"), QStringLiteral("HONDA")},
                              {QStringLiteral("VehYear"), QStringLiteral("2019")}});
    QStringList controls{control};
    QStringList messages;
    EXPECT_FALSE(transmission()->SendRegistrations(controls, messages));
    EXPECT_TRUE(messages.contains(QStringLiteral("TRIM LEVEL REQUIRED FOR VIN 2HKRW2H53KH612345")));
    EXPECT_EQ(field(control, "LienCheck"), QStringLiteral("Y"));
    auto& db = TDatabase::instance();
    // TrimLevels is in the dbData schema, so its name is qualified with that schema.
    const QString table = db.schema(QStringLiteral("dbData")) + QStringLiteral(".\"TrimLevels\"");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Control = ?").arg(table), {control}).toInt(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TrimDesc FROM %1 WHERE Control = ? AND ValID = 'CRVEXL'").arg(table), {control})
                  .toString(),
              QStringLiteral("EXL AWD")); // list replies lose their dashes

    // The clerk picks a trim level; the registration goes through and the flag is cleared.
    ASSERT_TRUE(locate(control));
    // CRVEXL is the ValID of one of the rows just stored; the change is posted before the record
    // is sent again.
    recordfields::set(*regt, QStringLiteral("VehPrevTitleNum"), QStringLiteral("CRVEXL"));
    regt->post();
    controls = {control};
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_TRUE(field(control, "LienCheck").isEmpty());
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// For a sent registration, DocumentSubmission returns Pass, sets MOX4 to UPLOADED, stores the
// image count (3) in LeaseNames and leaves one row in RegtComm. An unknown control returns Failed
// followed by the host's message. With the host's transactions offline it returns the outage text
// and leaves MOX4 as it was.
TEST_F(TransmissionTest, DocumentSubmissionMarksTheRegistrationOrSaysWhyNot)
{
    const QString control = nextControl("TD");
    addRegistration(control);
    QStringList controls{control};
    QStringList messages;
    ASSERT_TRUE(transmission()->SendRegistrations(controls, messages));
    TTable regtComm(QStringLiteral("dbCompany"), QStringLiteral("RegtComm"));

    EXPECT_EQ(transmission()->DocumentSubmission(control, 3, regtComm), QStringLiteral("Pass"));
    EXPECT_EQ(field(control, "MOX4"), QStringLiteral("UPLOADED"));
    EXPECT_EQ(field(control, "LeaseNames"), QStringLiteral("3"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Images has been uploaded successfully")));
    EXPECT_EQ(regtComm.recordCount(), 1);

    const QString unknown = nextControl("TD");
    EXPECT_EQ(transmission()->DocumentSubmission(unknown, 1, regtComm),
              QStringLiteral("Failed\nTRANSACTION %1 IS NOT ON FILE").arg(unknown));
    EXPECT_EQ(regtComm.recordCount(), 1); // emptied before each use

    // Takes the host's transactions offline for the next call only; the setting is switched back
    // right after it.
    host().setSetting(QStringLiteral("transactions_offline"), QStringLiteral("1"));
    EXPECT_EQ(transmission()->DocumentSubmission(control, 1, regtComm), QStringLiteral("RUZ service is down"));
    host().setSetting(QStringLiteral("transactions_offline"), QStringLiteral("0"));
    EXPECT_EQ(field(control, "MOX4"), QStringLiteral("UPLOADED"));
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// An out-of-state mailing ZIP and city stop the send with a prompt and clear the Usr fields, so no
// reference is stored. An in-state one-time address is sent in Section9 and kept. A special group
// plate needs the consent answer: no answer stops the send, while false lets it go on and charges
// the group's plate fee.
TEST_F(TransmissionTest, OutOfStateMailingAddressAndRefusedConsentStopTheSend)
{
    const QString mailed = nextControl("TO");
    addRegistration(mailed, {{QStringLiteral("UsrZipcode"), QStringLiteral("60601")},
                             {QStringLiteral("UsrCity"), QStringLiteral("CHICAGO")}});
    QStringList controls{mailed};
    QStringList messages;
    EXPECT_FALSE(transmission()->SendRegistrations(controls, messages));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Mailing Address should be In-State")));
    EXPECT_TRUE(field(mailed, "UsrZipcode").isEmpty());
    EXPECT_TRUE(field(mailed, "UsrCity").isEmpty());
    EXPECT_TRUE(field(mailed, "MOXRef").isEmpty());

    // An in-state one-time address travels in Section9 and comes back.
    const QString inState = nextControl("TO");
    addRegistration(inState, {{QStringLiteral("UsrAddress1"), QStringLiteral("JANE DOE")},
                              {QStringLiteral("UsrAddress2"), QStringLiteral("PO BOX 12")},
                              {QStringLiteral("UsrZipcode"), QStringLiteral("46204")},
                              {QStringLiteral("UsrCity"), QStringLiteral("INDIANAPOLIS")},
                              {QStringLiteral("UsrState"), QStringLiteral("IN")}});
    controls = {inState};
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_TRUE(field(inState, "Section9").contains(QStringLiteral("SMAddress1=PO BOX 12")));
    EXPECT_EQ(field(inState, "UsrAddress2"), QStringLiteral("PO BOX 12"));

    // A special group plate needs the owner's answer; closing the dialog stops the send.
    const QString special = nextControl("TO");
    addRegistration(special, {{QStringLiteral("PrevVehGrossWeight"), QStringLiteral("SGR")}});
    controls = {special};
    // reset() makes specialPlateConsent return no answer, as when the dialog is closed.
    transmissionDialogs.consent.reset();
    EXPECT_FALSE(transmission()->SendRegistrations(controls, messages));
    EXPECT_TRUE(field(special, "MOXRef").isEmpty());
    transmissionDialogs.consent = false; // answered: not authorised, the send goes on
    controls = {special};
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_EQ(field(special, "Lien2Chg"), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(amount(special, "Fee6"), 40.00); // the group's plate fee
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// PlateTagCode S with a reserved plate, and with no VIN, vehicle type or notary date, is sent as a
// RENC renewal. The reserved plate is kept, no title is issued, Fee1 is zero and Fee2 is 21.35.
TEST_F(TransmissionTest, RenewalKeepsThePlateAndExtendsItsExpiration)
{
    const QString control = nextControl("TN");
    addRegistration(control, {{QStringLiteral("PlateTagCode"), QStringLiteral("S")},
                              {QStringLiteral("PlateReserved"), QStringLiteral("204MLB")},
                              {QStringLiteral("VehVIN"), QString()},
                              {QStringLiteral("VehType"), QString()},
                              {QStringLiteral("NotaryDate"), QVariant()}});
    QStringList controls{control};
    QStringList messages;
    EXPECT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
    EXPECT_EQ(field(control, "TransType"), QStringLiteral("RENC"));
    EXPECT_EQ(field(control, "Plate"), QStringLiteral("204MLB"));
    ASSERT_TRUE(locate(control));
    // The registry's plate expires in 30 days; the renewal adds a year to that.
    EXPECT_EQ(regt->fieldByName(QStringLiteral("PlateExpDate"))->asDate(), Clock::today().addDays(30).addYears(1));
    EXPECT_DOUBLE_EQ(amount(control, "Fee1"), 0.0); // no title
    EXPECT_DOUBLE_EQ(amount(control, "Fee2"), 21.35);
    EXPECT_TRUE(field(control, "TitleNum").isEmpty());
}

} // namespace
} // namespace raz::test
