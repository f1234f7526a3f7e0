/*
 * Exercises the host link's sign-on, lockout, verification-method, password-change and
 * password-reset flows against the test host run by the HostLinkTest fixture. Each test makes a
 * fresh user with newUser and one or more links with makeLink. It drives them through signOn or
 * the Hlink calls, then checks both the link's lastMessage and what the scripted prompt showed.
 * Dialog answers are put into the fixture's dialogs object before the call that asks for them.
 * Host settings changed with host().setSetting are set back at the end of the test. The last test
 * starts a host of its own with a different demo password.
 */
#include "host_fixture.h"

#include <QThread>

namespace raz::test {
namespace {

// Adds nothing to HostLinkTest; it only gives these tests their own suite name.
class SignOnTest : public HostLinkTest {};

TEST_F(SignOnTest, AcceptedSignOnKeepsTheHostsAnswer)
{
    // The sign-on below uses the ID in lower case, while the name checked afterwards is the one
    // given to newUser, so the link must keep what the host answered rather than what was typed.
    const QString user = newUser(QStringLiteral("mary ann o'neil"));
    auto link = makeLink();
    // ASSERT stops the test on refusal, because every check below reads state that only an
    // accepted sign-on sets; the streamed message shows why it was refused.
    ASSERT_TRUE(signOn(*link, user.toLower(), Password)) << link->lastMessage().toStdString();

    EXPECT_EQ(link->HlinkGetUserName(), QStringLiteral("mary ann o'neil"));
    EXPECT_EQ(link->HlinkGetLastPassword(), Password);
    // signOn is given no company or jurisdiction; both come back from the host with the accepted
    // sign-on.
    EXPECT_EQ(link->HlinkGetCMF(), QStringLiteral("DEMO01"));
    EXPECT_EQ(link->HlinkGetJurisdiction(), QStringLiteral("IN"));
    EXPECT_FALSE(link->HlinkGetToken(QStringLiteral("DEMO01"), QString(), user).isEmpty());
    // The token belongs to this user and company only.
    EXPECT_TRUE(link->HlinkGetToken(QStringLiteral("DEMO01"), QString(), QStringLiteral("CLERK1")).isEmpty());
    EXPECT_TRUE(link->HlinkGetToken(QStringLiteral("OTHER"), QString(), user).isEmpty());
    // An accepted sign-on shows the user nothing.
    EXPECT_TRUE(prompt.said().isEmpty());
}

// Wrong password, unknown user and unknown company must all give the same text, so a refusal does
// not reveal which part was wrong.
TEST_F(SignOnTest, RefusalsLookAlikeWhateverWasWrong)
{
    const QString user = newUser();
    struct Case {
        const char* what;
        QString cmf;
        QString user;
        QString password;
    };
    const Case cases[] = {
        {"wrong password", QStringLiteral("DEMO01"), user, QStringLiteral("nope123")},
        {"unknown user", QStringLiteral("DEMO01"), QStringLiteral("NOBODY"), Password},
        {"unknown company", QStringLiteral("NOCO"), user, Password},
    };
    for (const Case& c : cases) {
        // A new link and a cleared prompt for each case keep one refusal's message and sign-on
        // state out of the next case.
        auto link = makeLink();
        prompt.clear();
        // Calls HlinkPreAuthenticate directly rather than signOn, so that each case can pass its
        // own company.
        EXPECT_FALSE(link->HlinkPreAuthenticate(c.cmf, c.user, c.password, THostLink::RegistryKey, QString())) << c.what;
        EXPECT_EQ(link->lastMessage(), QStringLiteral("Invalid User ID or Password.")) << c.what;
        EXPECT_TRUE(prompt.saw(QStringLiteral("Invalid User ID or Password."))) << c.what;
        EXPECT_FALSE(link->isSignedOn()) << c.what;
    }
}

TEST_F(SignOnTest, ThreeRefusalsLockTheAccountUntilSupportResetsIt)
{
    const QString user = newUser();
    auto link = makeLink();
    // Three refusals in a row bring on the lock, and each of them still gets the ordinary refusal
    // text, so the third gives no different answer.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_FALSE(signOn(*link, user, QStringLiteral("wrong%1").arg(attempt)));
        EXPECT_EQ(link->lastMessage(), QStringLiteral("Invalid User ID or Password.")) << attempt;
    }
    // Locked: even the right password is refused now, with a different text.
    EXPECT_FALSE(signOn(*link, user, Password));
    // Once the account is locked, only the text changes; the check looks for the word rather than
    // the whole message.
    EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("locked"))) << link->lastMessage().toStdString();
    // A second try with the right password is still refused, so one attempt does not use up the
    // lock.
    EXPECT_FALSE(signOn(*link, user, Password));

    // A new password from support clears the lock.
    host().run({QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                QStringLiteral("--user"), user},
               "fresh12\n");
    // The host command above read the new password from its standard input; the same link that was
    // locked can now sign on with it.
    EXPECT_TRUE(signOn(*link, user, QStringLiteral("fresh12"))) << link->lastMessage().toStdString();
}

TEST_F(SignOnTest, AcceptedSignOnStartsTheCountAgain)
{
    const QString user = newUser();
    auto link = makeLink();
    // Count trace: wrong1 makes 1 and wrong2 makes 2, the success resets the count to 0, wrong3
    // makes 1 and wrong4 makes 2. Without the reset, wrong3 would be the third refusal and the
    // last sign-on would be locked out.
    EXPECT_FALSE(signOn(*link, user, QStringLiteral("wrong1")));
    EXPECT_FALSE(signOn(*link, user, QStringLiteral("wrong2")));
    EXPECT_TRUE(signOn(*link, user, Password));
    EXPECT_FALSE(signOn(*link, user, QStringLiteral("wrong3")));
    EXPECT_FALSE(signOn(*link, user, QStringLiteral("wrong4")));
    EXPECT_TRUE(signOn(*link, user, Password)) << "two refusals after a success must not lock";
}

TEST_F(SignOnTest, LockEndsAfterItsTime)
{
    const QString user = newUser();
    // A one-second lock lets the test wait it out; the setting is put back to 900 at the end.
    host().setSetting(QStringLiteral("lock_seconds"), QStringLiteral("1"));
    auto link = makeLink();
    // The results of these refusals are not checked; only the lock they cause matters.
    for (int attempt = 0; attempt < 3; ++attempt)
        signOn(*link, user, QStringLiteral("wrong12"));
    EXPECT_FALSE(signOn(*link, user, Password));
    // 1100 ms is just past the one-second lock, with 100 ms to spare for timing.
    QThread::msleep(1100);
    EXPECT_TRUE(signOn(*link, user, Password)) << link->lastMessage().toStdString();
    host().setSetting(QStringLiteral("lock_seconds"), QStringLiteral("900"));
}

TEST_F(SignOnTest, VerificationMethodMissingThenSet)
{
    const QString user = newUser();
    auto link = makeLink();
    // Before sign-on the call must fail.
    EXPECT_FALSE(link->HlinkMoxAuthPref()) << "not signed on";
    ASSERT_TRUE(signOn(*link, user, Password));
    EXPECT_FALSE(link->HlinkIsAuthPrefExist());

    // The form is cancelled.
    EXPECT_FALSE(link->HlinkMoxAuthPref());
    // nextAuthPreference has not been set yet, so the form comes back cancelled and nothing is
    // recorded at the host.
    EXPECT_FALSE(link->HlinkIsAuthPrefExist());

    // The host refuses contacts it cannot use, and says why.
    const THostLinkDialogs::AuthPreference bad[] = {
        {QStringLiteral("E"), QStringLiteral("not-an-address")},
        {QStringLiteral("M"), QStringLiteral("555-01")},
        {QStringLiteral("X"), QStringLiteral("someone@example.com")},
    };
    // Cases: a contact under E that is not an address, a short number under M, and the unknown
    // method X. Each must be refused with exactly one message to the user and must leave no
    // preference recorded.
    for (const auto& answer : bad) {
        prompt.clear();
        dialogs.nextAuthPreference = answer;
        EXPECT_FALSE(link->HlinkMoxAuthPref()) << answer.contact.toStdString();
        EXPECT_EQ(prompt.said().size(), 1) << answer.contact.toStdString();
        EXPECT_FALSE(link->HlinkIsAuthPrefExist());
    }

    // A full ten-digit contact under method M is accepted.
    dialogs.nextAuthPreference = THostLinkDialogs::AuthPreference{QStringLiteral("M"), QStringLiteral("(317) 555-0100")};
    EXPECT_TRUE(link->HlinkMoxAuthPref()) << link->lastMessage().toStdString();
    EXPECT_TRUE(link->HlinkIsAuthPrefExist());
    // It is the host's record, not the link's memory: a new link sees it too.
    auto other = makeLink();
    ASSERT_TRUE(signOn(*other, user, Password));
    EXPECT_TRUE(other->HlinkIsAuthPrefExist());
}

TEST_F(SignOnTest, PasswordUpdateResultCodes)
{
    struct Case {
        const char* what;
        std::optional<THostLinkDialogs::PasswordChange> answer;
        int expected;
    };
    // Lengths tried: ab1 has 3 characters and abcdefgh1 has 9, and both are refused; newpw12 has 7
    // and is accepted.
    const Case cases[] = {
        {"cancelled", std::nullopt, THostLink::UpdatePwAborted},
        {"confirmation differs", THostLinkDialogs::PasswordChange{Password, QStringLiteral("newpw12"), QStringLiteral("newpw13")},
         THostLink::UpdatePwFailed},
        {"wrong current password", THostLinkDialogs::PasswordChange{QStringLiteral("guess12"), QStringLiteral("newpw12"), QStringLiteral("newpw12")},
         THostLink::UpdatePwFailed},
        {"too short", THostLinkDialogs::PasswordChange{Password, QStringLiteral("ab1"), QStringLiteral("ab1")}, THostLink::UpdatePwFailed},
        {"too long", THostLinkDialogs::PasswordChange{Password, QStringLiteral("abcdefgh1"), QStringLiteral("abcdefgh1")},
         THostLink::UpdatePwFailed},
        {"unchanged", THostLinkDialogs::PasswordChange{Password, Password, Password}, THostLink::UpdatePwFailed},
        {"accepted", THostLinkDialogs::PasswordChange{Password, QStringLiteral("newpw12"), QStringLiteral("newpw12")},
         THostLink::UpdatePwDone},
    };
    // Each case gets a new user and link, so an accepted change in one case cannot alter the next
    // case's current password.
    for (const Case& c : cases) {
        const QString user = newUser();
        auto link = makeLink();
        ASSERT_TRUE(signOn(*link, user, Password));
        prompt.clear();
        dialogs.nextPasswordChange = c.answer;
        // A std::nullopt answer is the cancelled form; that result is UpdatePwAborted, not
        // UpdatePwFailed.
        EXPECT_EQ(link->HlinkMoxHostUpdatePw(QString::fromLatin1(Cmf), QString(), user), c.expected) << c.what;
        // Failures are explained by the link itself; success and cancel are the caller's to report.
        EXPECT_EQ(prompt.said().size(), c.expected == THostLink::UpdatePwFailed ? 1 : 0) << c.what;
        // Only an accepted change moves the valid password; every other outcome must leave the old
        // one working. A brand-new link checks this, so the answer comes from the host.
        const QString nowValid = c.expected == THostLink::UpdatePwDone ? QStringLiteral("newpw12") : Password;
        auto fresh = makeLink();
        EXPECT_TRUE(signOn(*fresh, user, nowValid)) << c.what;
        if (c.expected == THostLink::UpdatePwDone) {
            // The link that made the change also keeps the new password as its last one.
            EXPECT_EQ(link->HlinkGetLastPassword(), QStringLiteral("newpw12"));
            EXPECT_FALSE(signOn(*fresh, user, Password)) << "old password must stop working";
        }
    }
}

TEST_F(SignOnTest, PasswordResetByAuthorisationCodeAndBySupport)
{
    struct Case {
        QString path;
        QString channel; // where the host sends the code
    };
    // Path A sends the code over the e-mail method set below; path P sends it to support.
    const Case cases[] = {{QStringLiteral("A"), QStringLiteral("E")}, {QStringLiteral("P"), QStringLiteral("SUPPORT")}};
    for (const Case& c : cases) {
        const QString user = newUser();
        auto link = makeLink();
        ASSERT_TRUE(signOn(*link, user, Password));
        // Both paths set an e-mail verification method first, so that path A has somewhere to send
        // the code.
        dialogs.nextAuthPreference = THostLinkDialogs::AuthPreference{QStringLiteral("E"), QStringLiteral("clerk@example.com")};
        ASSERT_TRUE(link->HlinkMoxAuthPref());
        const auto reset = [&] {
            return link->HlinkMoxResetPassword(c.path, QString::fromLatin1(Cmf), user, QString(), THostLink::RegistryKey);
        };
        // What the person reads from the e-mail, or hears from MOX Support.
        QString hostMessage;
        // Takes this user's last outbox entry and checks that its third tab-separated field is the
        // expected channel. It returns the last word of the fifth field with full stops removed,
        // which is the code: a field ending in "code 123456." gives 123456.
        const auto sentCode = [&](const QString& message) {
            hostMessage = message;
            const QStringList sent = host().outbox(QString::fromLatin1(Cmf)).filter(user);
            // On an empty list value(-1) gives an empty string instead of failing, so a missing
            // outbox entry shows up as failed checks.
            const QStringList fields = sent.value(sent.size() - 1).split(QLatin1Char('\t'));
            EXPECT_EQ(fields.value(2), c.channel) << c.path.toStdString();
            return fields.value(4).section(QLatin1Char(' '), -1).remove(QLatin1Char('.'));
        };

        // A code that was never sent must be refused before the real one is tried.
        dialogs.answerReset = [](const QString&) {
            return THostLinkDialogs::ResetConfirmation{QStringLiteral("99999999"), QStringLiteral("reset12"), QStringLiteral("reset12")};
        };
        EXPECT_FALSE(reset()) << "a wrong code";
        EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("not valid"))) << link->lastMessage().toStdString();

        QString used;
        // This answer reads the code the host has just sent and keeps it in used for the replay
        // below.
        dialogs.answerReset = [&](const QString& message) {
            used = sentCode(message);
            return THostLinkDialogs::ResetConfirmation{used, QStringLiteral("reset12"), QStringLiteral("reset12")};
        };
        prompt.clear();
        EXPECT_TRUE(reset()) << link->lastMessage().toStdString();
        EXPECT_TRUE(prompt.saw(QStringLiteral("Your password was reset.")));
        // For path A the host's message names the address masked to its first letter.
        if (c.path == QLatin1String("A")) {
            EXPECT_TRUE(hostMessage.contains(QStringLiteral("c***@example.com"))) << hostMessage.toStdString();
        }
        // A new link shows that the host, not just this link, holds the reset password.
        EXPECT_TRUE(signOn(*makeLink(), user, QStringLiteral("reset12")));

        // A code works once.
        dialogs.answerReset = [&](const QString&) {
            // Same code with a new password: it must be refused, and the password from the first
            // reset keeps working.
            return THostLinkDialogs::ResetConfirmation{used, QStringLiteral("again12"), QStringLiteral("again12")};
        };
        EXPECT_FALSE(reset());
        EXPECT_TRUE(signOn(*makeLink(), user, QStringLiteral("reset12")));
    }
}

TEST_F(SignOnTest, ResetByCodeNeedsAVerificationMethod)
{
    const QString user = newUser();
    auto link = makeLink();
    dialogs.answerReset = [](const QString&) {
        return THostLinkDialogs::ResetConfirmation{QStringLiteral("123456"), QStringLiteral("reset12"), QStringLiteral("reset12")};
    };
    // The user has no verification method, so path A has nowhere to send a code: the reset fails,
    // the message points to support, and nothing reaches the outbox.
    EXPECT_FALSE(link->HlinkMoxResetPassword(QStringLiteral("A"), QString::fromLatin1(Cmf), user, QString(), THostLink::RegistryKey));
    EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("MOX Support"))) << link->lastMessage().toStdString();
    EXPECT_TRUE(host().outbox(QString::fromLatin1(Cmf)).filter(user).isEmpty());
}

TEST(DemoSeed, TheClerksPasswordIsASetting)
{
    // The demo clerk's password is the host's setting, "train1" unless changed.
    TempRoot root;
    ScriptedPrompt prompt;
    TestHostProcess::Options options = TestHostProcess::Options::quickSignOn();
    options.settings.insert(QStringLiteral("demo_password"), QStringLiteral("other7"));
    // A host of its own, so that the changed demo_password is in its options when it starts.
    TestHostProcess host(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), options);
    // Each attempt builds a new link, so one attempt's state cannot carry into the next.
    const auto signOn = [&](const QString& password) {
        THostLink link(host.linkSettings(), root.file(QStringLiteral("LOGS/HostLink.log")), nullptr);
        return link.HlinkPreAuthenticate(QStringLiteral("DEMO01"), QStringLiteral("CLERK1"), password,
                                         THostLink::RegistryKey, QStringLiteral("RAZIN01000"));
    };
    // Once the setting is changed, the default password must stop working.
    EXPECT_FALSE(signOn(QStringLiteral("train1")));
    EXPECT_TRUE(signOn(QStringLiteral("other7")));
    // The host's own command reports the same value; trimmed removes whitespace around its output.
    EXPECT_EQ(QString::fromUtf8(host.run({QStringLiteral("setting"), QStringLiteral("get"), QStringLiteral("demo_password")})).trimmed(),
              QStringLiteral("other7"));
}

} // namespace
} // namespace raz::test
