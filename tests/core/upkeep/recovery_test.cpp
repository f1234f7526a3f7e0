/*
 * Checks TRecovery, which fetches transactions back from the test host by control number and
 * writes them into the local Regt table, and the same recovery run through raz-cli. Each test
 * sends registrations so the host holds them, then damages the local side by resetting, deleting
 * or never adding rows, opens the host link and asks for recovery. Answers to the "already exists"
 * question are scripted on prompt before recovery runs, and they decide between replacing a row
 * and skipping it. TRecoveryList keeps per-control results in a file in the company folder between
 * runs.
 */
#include "core/host/transmission_fixture.h"

#include "support/cli_process.h"
#include "upkeep/recovery.h"
#include "host/recovery_list.h"

namespace raz::test {
namespace {

// Transactions fetched back from the test host by control number.
class RecoveryTest : public TransmissionTest {
protected:
    // Sends registrations the host completes; returns the host's fee 1 of the first.
    void sendAll(QStringList controls)
    {
        // The send must succeed for the host to hold the records, and its messages are printed if
        // it does not.
        QStringList messages;
        ASSERT_TRUE(transmission()->SendRegistrations(controls, messages)) << messages.join(QLatin1Char('\n')).toStdString();
    }
    // Builds a fresh TRecovery on each call, with settings read from the application, over the
    // shared host module and Regt table.
    TRecovery recovery() { return TRecovery(*dmHost, TransmissionSettings::fromApplication(), *regt, nullptr); }
    // The host must be open in transaction mode before any recovery call, and 0 means it opened.
    void open() { ASSERT_EQ(dmHost->Open(QString::fromLatin1(Cmf), TdmHost::TransactionMode, user), 0); }
};

TEST_F(RecoveryTest, ALostAnswerEndsCompletedWithTheHostsNumbersAndFees)
{
    const QString lost = nextControl("RV"), gone = nextControl("RV");
    addRegistration(lost);
    addRegistration(gone);
    sendAll({lost, gone});
    // Saved while the host's answer is still in the table, for comparison with what recovery
    // writes back.
    const QString title = field(lost, "TitleNo"), fee = field(lost, "Fee1"), plate = field(gone, "Plate");
    const QString id = field(lost, "Id");
    ASSERT_EQ(field(lost, "TransactionStatus"), QStringLiteral("T"));

    // The station never heard back: the first still waits to be sent, the second is gone.
    ASSERT_TRUE(locate(lost));
    // Rolls the first record back so it looks unsent: status R, no title number and no fee.
    recordfields::setRegistrationStatus(*regt, QStringLiteral("R"), QStringLiteral("Ready to Send"));
    recordfields::set(*regt, QStringLiteral("TitleNo"), QString());
    recordfields::set(*regt, QStringLiteral("Fee1"), QVariant());
    regt->post();
    ASSERT_TRUE(locate(gone));
    regt->remove();

    open();
    // The lost row is still in the table, so recovery asks before replacing it, and Yes lets it
    // overwrite.
    prompt.answer(QStringLiteral("already exists"), Prompt::Yes);
    TRecovery r = recovery();
    QString message;
    EXPECT_EQ(r.RecoverTransaction(lost, true, &message), TRecovery::Done) << message.toStdString();
    EXPECT_TRUE(prompt.saw(TRecovery::replaceQuestion(lost)));
    // gone has no local row, so no question is asked and the row is inserted.
    EXPECT_EQ(r.RecoverTransaction(gone, true, &message), TRecovery::Done) << message.toStdString();
    dmHost->Close();

    EXPECT_EQ(field(lost, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(field(lost, "MOXL1"), QStringLiteral("Completed"));
    EXPECT_EQ(field(lost, "TitleNo"), title);
    EXPECT_EQ(field(lost, "Fee1"), fee);
    EXPECT_EQ(field(lost, "Id"), id);
    EXPECT_EQ(field(gone, "Plate"), plate);
    // The inserted row takes the current company's id.
    EXPECT_EQ(field(gone, "CompanyId"), QString::number(companyId));
    EXPECT_EQ(field(gone, "TransactionStatus"), QStringLiteral("T"));
    // One row each: recovered, not duplicated.
    EXPECT_EQ(TDatabase::instance()
                  .scalar(QStringLiteral("SELECT count(*) FROM company.\"Regt\" WHERE Control IN (?, ?)"), {lost, gone})
                  .toInt(),
              2);
}

TEST_F(RecoveryTest, RefusedAndSkippedNumbersLeaveTheTableAsItWas)
{
    const QString kept = nextControl("RV");
    addRegistration(kept);
    sendAll({kept});
    const QString unknown = nextControl("NX");
    open();
    TRecovery r = recovery();
    QString message;
    // NX numbers were never sent, so the host answers that the number is not on file and nothing
    // is written.
    EXPECT_EQ(r.RecoverTransaction(unknown, true, &message), TRecovery::Refused);
    EXPECT_TRUE(message.contains(QStringLiteral("IS NOT ON FILE"))) << message.toStdString();
    EXPECT_FALSE(locate(unknown));

    // Answering No leaves the existing row in place and reports Skipped.
    prompt.answer(QStringLiteral("already exists"), Prompt::No);
    EXPECT_EQ(r.RecoverTransaction(kept, true, &message), TRecovery::Skipped);

    // The list as the overnight run uses it: failures stay in the file.
    TRecoveryList list(company().CompanyPath());
    list.add(unknown);
    list.add(kept);
    // Recovers each listed control and stores each result in the list as its status.
    r.RecoverAll(list, false);
    dmHost->Close();
    EXPECT_TRUE(list.status(unknown).startsWith(QStringLiteral("Failed! "))) << list.status(unknown).toStdString();
    EXPECT_EQ(list.status(kept), TRecoveryList::Successful);
    list.save();
    TRecoveryList again(company().CompanyPath());
    again.load();
    // After a save and a load, successful entries are gone from the file and only the failure is
    // left.
    EXPECT_EQ(again.controls(), QStringList{unknown});
    again.remove(unknown);
    // Removing the last entry deletes the file itself.
    EXPECT_FALSE(QFileInfo::exists(again.path()));
}

TEST_F(RecoveryTest, TheCommandLineRecoversTheHostsList)
{
    const QString a = nextControl("RL"), b = nextControl("RL");
    addRegistration(a);
    addRegistration(b);
    sendAll({a, b});
    ASSERT_TRUE(locate(a));
    regt->remove();
    // Saved so that the separate raz-cli process reads the same host link settings.
    host().linkSettings().save();
    // The password goes in on stdin, ending with a newline.
    const CliResult r = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                               {QStringLiteral("recover"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf), QStringLiteral("--user"),
                                user, QStringLiteral("--control"), a},
                               appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Output is one line per control: the control, a tab, then the result.
    EXPECT_EQ(r.out, a + QStringLiteral("\tSuccessful!\n"));
    // Re-read, because the row was written by another process.
    regt->refresh();
    EXPECT_EQ(field(a, "TransactionStatus"), QStringLiteral("T"));
}

} // namespace
} // namespace raz::test
