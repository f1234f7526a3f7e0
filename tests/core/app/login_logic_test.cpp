/*
 * Drives TLoginLogic::ChangeUserCompany against the test host from HostLinkTest, with a scripted
 * company table and a scripted login dialog in place of real ones. SetUp creates the application,
 * then a host link, then the logic on that link, and TearDown destroys them in reverse order. The
 * tests check what the dialog is shown, which company is loaded and which host tokens stay live or
 * end. They also check that failed attempts, cancels and refused window closes leave the previous
 * user and company in place.
 */
#include "app/app_events.h"
#include "app/login_logic.h"
#include "app/zazavizavidivav.h"
#include "host/host_transport.h"
#include "core/host/host_fixture.h"

#include <QSignalSpy>

namespace raz::test {
namespace {

// The company table of a dealer with two companies.
class TwoCompanies : public TLoginLogic::Companies {
public:
    // Ids are 1-based and equal the entry's position plus one, which the active accessors below
    // rely on when indexing entries.
    QList<Entry> entries = {{1, QStringLiteral("Demo Motors"), QStringLiteral("DEMO01")},
                            {2, QStringLiteral("Second Lot"), QStringLiteral("OTHER1")}};
    // Zero means no active company; activeCmf and activeName then return empty strings.
    int active = 0;
    // Every id passed to load is recorded in order, so tests can count loads, including repeated
    // loads of the same company.
    QList<int> loads;

    QList<Entry> list() const override { return entries; }
    int activeId() const override { return active; }
    void load(int id) override
    {
        loads << id;
        active = id;
    }
    // The type is always "S", which the first test expects to select the salvage query file.
    QString activeType() const override { return QStringLiteral("S"); }
    QString activeCmf() const override { return active ? entries.at(active - 1).cmf : QString(); }
    QString activeName() const override { return active ? entries.at(active - 1).name : QString(); }
    QString activeDmvCode() const override { return QStringLiteral("D100"); }
    QString activeSetting(const QString&) const override { return QString(); }
};

// Answers the login dialog from a list of answers; records what it was shown.
class ScriptedLoginView : public TLoginView {
public:
    // Answers are used front to back. An entry holding nullopt, or an empty list, acts as a
    // cancelled dialog.
    QList<std::optional<Answer>> answers;
    // Every request is kept, so tests can check how often the dialog appeared and what it was
    // filled with.
    QList<Request> shown;

    std::optional<Answer> execute(const Request& request) override
    {
        shown << request;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

class LoginLogicTest : public HostLinkTest {
protected:
    void SetUp() override
    {
        ZAZAVizavidivav::create({root.file(QStringLiteral("data")), QStringLiteral(RAZ_BIN_DIR "/raz")});
        link = makeLink();
        logic = std::make_unique<TLoginLogic>(*link, companies, view);
        // A preloaded verification-method answer lets a sign-on go through without a prompt; one
        // test clears it to reach the VerificationMessage prompt.
        dialogs.nextAuthPreference = THostLinkDialogs::AuthPreference{QStringLiteral("E"), QStringLiteral("a@b.example")};
        user = newUser(QStringLiteral("mary ann o'neil"));
    }
    void TearDown() override
    {
        logic.reset();
        link.reset();
        ZAZAVizavidivav::reset();
    }
    // good() sends the lower-cased user id with the right password; bad() sends the id as created
    // with a wrong password.
    TLoginView::Answer good() const { return {QStringLiteral("Demo Motors"), user.toLower(), Password}; }
    TLoginView::Answer bad() const { return {QStringLiteral("Demo Motors"), user, QStringLiteral("wrong1")}; }

    TwoCompanies companies;
    ScriptedLoginView view;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TLoginLogic> logic;
    QString user;
};

TEST_F(LoginLogicTest, ASignOnLoadsTheCompanyAndKeepsTheHostsAnswer)
{
    // A WelcomeVersion equal to the product identity marks the welcome wizard as already seen, so
    // it does not run.
    app().setWelcomeVersion(app().ProductIdent());
    app().setUserName(QStringLiteral("OLDUSER"));
    companies.active = 2;
    QSignalSpy completed(&TAppEvents::instance(), &TAppEvents::signOnCompleted);
    int closed = 0;
    // Counting calls shows whether the logic treated the sign-on as a change of company or user.
    logic->steps().closeOtherWindows = [&closed] { ++closed; return true; };
    view.answers = {good()};

    ASSERT_TRUE(logic->ChangeUserCompany(false));
    ASSERT_EQ(view.shown.size(), 1);
    EXPECT_EQ(view.shown.at(0).companyNames, (QStringList{"Demo Motors", "Second Lot"}));
    // selectedCompany is a 0-based index into companyNames: active id 2 is the second entry, at
    // index 1.
    EXPECT_EQ(view.shown.at(0).selectedCompany, 1); // the active company
    EXPECT_EQ(view.shown.at(0).userId, QStringLiteral("OLDUSER"));
    EXPECT_FALSE(view.shown.at(0).showSetupLink);
    // The answer names "Demo Motors", so company 1 is loaded in place of the previously active
    // company 2.
    EXPECT_EQ(companies.loads, QList<int>{1});
    // The stored user name is the one newUser returned, not the lower-cased form typed into the
    // dialog.
    EXPECT_EQ(app().UserName(), user);
    EXPECT_EQ(closed, 1); // another company: a change
    EXPECT_EQ(logic->cmf(), QStringLiteral("DEMO01"));
    EXPECT_EQ(app().StationConfig().readText(TLoginLogic::LastUserKey), user) << "remembered for the next start";
    EXPECT_EQ(logic->liveChatName(), QStringLiteral("Mary+Ann+O+Neil"));
    EXPECT_EQ(logic->comboQueryFile(), QStringLiteral("CDVQuerySalvage.txt")); // type "S" is salvage here
    EXPECT_EQ(completed.size(), 1);
    EXPECT_TRUE(logic->hasSignedOn());
    // The one-time move of lessees' names into owner 1 ran (and is marked done).
    EXPECT_EQ(app().DealListSorted(), QStringLiteral("1"));

    // The same company and user again is no change: windows stay, the token is not dropped.
    view.answers = {good()};
    ASSERT_TRUE(logic->ChangeUserCompany(true));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(link->HlinkGetToken(QStringLiteral("DEMO01"), QString(), user).isEmpty());
    // The company is loaded again on every sign-on, even when it is the same one.
    EXPECT_EQ(companies.loads, (QList<int>{1, 1}));
}

TEST_F(LoginLogicTest, TheNextStartOffersTheLastUserID)
{
    app().setWelcomeVersion(app().ProductIdent());
    // LastUserKey in the station settings is what a successful sign-on writes, as the first test
    // checks; here it is set directly.
    app().StationConfig().write(TLoginLogic::LastUserKey, QStringLiteral("CLERK7"));
    app().setUserName(QString()); // a fresh start: nobody signed on yet
    view.answers = {}; // cancelled
    EXPECT_FALSE(logic->ChangeUserCompany(false));
    ASSERT_EQ(view.shown.size(), 1);
    // With no current user, the dialog is filled with the remembered id.
    EXPECT_EQ(view.shown.at(0).userId, QStringLiteral("CLERK7"));
}

TEST_F(LoginLogicTest, AnotherUserEndsThePreviousTokenAndKeepsHisOwn)
{
    app().setWelcomeVersion(app().ProductIdent());
    const QString cmf = QStringLiteral("DEMO01");
    view.answers = {good()};
    ASSERT_TRUE(logic->ChangeUserCompany(false));
    // The first user's token is kept so that it can be tried against the host directly after the
    // switch.
    const QString first = link->HlinkGetToken(cmf, QString(), user);
    ASSERT_FALSE(first.isEmpty());

    const QString second = newUser(QStringLiteral("Second Clerk"));
    view.answers = {TLoginView::Answer{QStringLiteral("Demo Motors"), second, Password}};
    ASSERT_TRUE(logic->ChangeUserCompany(true));
    EXPECT_EQ(app().UserName(), second);

    // Calling the host's token endpoint with the old token bypasses the link, so the 401 shows
    // that the host itself ended that session.
    HostTransport transport(host().linkSettings(), nullptr);
    EXPECT_EQ(transport.call("GET", QStringLiteral("/v1/token"), nullptr, first).status, 401)
        << "the previous user's token must end at the host";
    const QString own = link->HlinkGetToken(cmf, QString(), second);
    EXPECT_FALSE(own.isEmpty()) << "the new user must stay signed on at the host";
    // A new token shows that the new user's session is a separate one at the host.
    EXPECT_NE(own, first);
}

TEST_F(LoginLogicTest, AWindowThatWillNotCloseStopsTheChangeOfUser)
{
    app().setWelcomeVersion(app().ProductIdent());
    const QString cmf = QStringLiteral("DEMO01");
    bool windowsClose = true;
    int reexpanded = 0;
    // Returning windowsClose lets the test switch between windows that close and one that refuses.
    logic->steps().closeOtherWindows = [&windowsClose] { return windowsClose; };
    // Counts query re-expansion, which must not run when the change is refused.
    logic->steps().reexpandQueries = [&reexpanded] { ++reexpanded; };
    view.answers = {good()};
    ASSERT_TRUE(logic->ChangeUserCompany(false));
    const QString first = link->HlinkGetToken(cmf, QString(), user);
    ASSERT_FALSE(first.isEmpty());

    // A window with unsaved work refuses to close: nothing changes.
    windowsClose = false;
    const QString second = newUser(QStringLiteral("Second Clerk"));
    view.answers = {TLoginView::Answer{QStringLiteral("Demo Motors"), second, Password}};
    EXPECT_FALSE(logic->ChangeUserCompany(true));
    EXPECT_EQ(app().UserName(), user);
    // Company, loads, query expansion and cmf all stay as the first sign-on left them.
    EXPECT_EQ(companies.active, 1);
    EXPECT_EQ(companies.loads, QList<int>{1});
    EXPECT_EQ(reexpanded, 0);
    EXPECT_EQ(logic->cmf(), cmf);
    // The first user stays signed on; the sign-on that was not taken up has ended.
    EXPECT_EQ(link->HlinkGetToken(cmf, QString(), user), first);
    HostTransport transport(host().linkSettings(), nullptr);
    // A 200 for the first token shows that it is still live at the host.
    EXPECT_EQ(transport.call("GET", QStringLiteral("/v1/token"), nullptr, first).status, 200);
}

TEST_F(LoginLogicTest, ThreeRefusalsEndTheLoginAndNoFourthIsAsked)
{
    app().setWelcomeVersion(app().ProductIdent());
    // The fourth, good answer is never reached, because the logic stops after three failed
    // attempts.
    view.answers = {bad(), bad(), bad(), good()};
    EXPECT_FALSE(logic->ChangeUserCompany(false));
    ASSERT_EQ(view.shown.size(), 3);
    // The setup link is offered only once an attempt has failed.
    EXPECT_FALSE(view.shown.at(0).showSetupLink);
    EXPECT_TRUE(view.shown.at(1).showSetupLink);
    EXPECT_TRUE(view.shown.at(2).showSetupLink);
    EXPECT_TRUE(companies.loads.isEmpty());
    EXPECT_FALSE(logic->hasSignedOn());
}

TEST_F(LoginLogicTest, CancelEndsTheLoginAndAFailedChangeKeepsWhatWasActive)
{
    app().setWelcomeVersion(app().ProductIdent());
    view.answers = {good()};
    ASSERT_TRUE(logic->ChangeUserCompany(false));
    // An explicit nullopt is the cancel. The failed change must leave the active company and user
    // untouched.
    view.answers = {std::nullopt};
    EXPECT_FALSE(logic->ChangeUserCompany(true));
    EXPECT_EQ(companies.active, 1);
    EXPECT_EQ(app().UserName(), user);
}

TEST_F(LoginLogicTest, AUserWhoCancelsTheVerificationMethodIsAskedToSignOnAgain)
{
    app().setWelcomeVersion(app().ProductIdent());
    // With no verification preference preloaded, the test answers VerificationMessage with Cancel.
    // The logic then shows the login dialog a second time, and the nullopt there ends the login.
    dialogs.nextAuthPreference.reset();
    prompt.answer(TLoginLogic::VerificationMessage, Prompt::Cancel);
    view.answers = {good(), std::nullopt};
    EXPECT_FALSE(logic->ChangeUserCompany(false));
    // The dialog appears twice: once for the first good answer and once for the retry after the
    // cancelled verification.
    EXPECT_EQ(view.shown.size(), 2);
    EXPECT_TRUE(prompt.saw(TLoginLogic::VerificationMessage));
}

TEST_F(LoginLogicTest, TheWizardComesFirstOnceAfterEachUpdate)
{
    // WelcomeVersion is not preset here, so the first sign-on runs the wizard and then records the
    // product identity.
    int wizards = 0;
    logic->steps().welcome = [&wizards] { ++wizards; return true; };
    view.answers = {good(), good()};
    ASSERT_TRUE(logic->ChangeUserCompany(false));
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(app().WelcomeVersion(), app().ProductIdent());
    ASSERT_TRUE(logic->ChangeUserCompany(true));
    // The second sign-on finds WelcomeVersion current and skips the wizard.
    EXPECT_EQ(wizards, 1);

    companies.entries.clear(); // no company: the wizard shows and nobody signs on
    EXPECT_FALSE(logic->ChangeUserCompany(false));
    // With no companies, the wizard runs again even though the version is current.
    EXPECT_EQ(wizards, 2);
}

TEST_F(LoginLogicTest, PasswordLinksAndUpdateSayWhatIsMissingOrWhatHappened)
{
    // No company is active and no user is set, so each entry point stops with a message.
    logic->UpdatePassword();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Must set active company first.")));
    // An empty company name gives the company message even when a user id is given. A company with
    // an empty user id gives the user message.
    logic->resetPassword(QStringLiteral("A"), QString(), QStringLiteral("MARY"));
    EXPECT_EQ(prompt.texts().count(QStringLiteral("Must set active company first.")), 2);
    logic->resetPassword(QStringLiteral("A"), QStringLiteral("Demo Motors"), QString());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Must set user id first.")));

    companies.active = 1;
    app().setUserName(user);
    logic->UpdatePassword(); // the form is cancelled
    EXPECT_TRUE(prompt.saw(QStringLiteral("Password update aborted by user.")));
    // The preloaded form gives the current password and the same new one twice, so the update goes
    // through.
    dialogs.nextPasswordChange = THostLinkDialogs::PasswordChange{Password, QStringLiteral("newpw1"), QStringLiteral("newpw1")};
    logic->UpdatePassword();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Password update successful.")));
}

// Blanks, apostrophes and hyphens all split words. Each word is capitalised with the rest
// lower-cased, and the words are joined with '+'. Blanks at either end add nothing.
TEST(LiveChatFormTest, EachRunOfLettersIsOneCapitalisedWord)
{
    EXPECT_EQ(TLoginLogic::liveChatForm(QStringLiteral("mary ann o'neil")), QStringLiteral("Mary+Ann+O+Neil"));
    EXPECT_EQ(TLoginLogic::liveChatForm(QStringLiteral("  JOHN  SMITH-JONES ")), QStringLiteral("John+Smith+Jones"));
    EXPECT_EQ(TLoginLogic::liveChatForm(QString()), QString());
}

} // namespace
} // namespace raz::test
