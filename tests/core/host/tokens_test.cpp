/*
 * Tests the tickets, tokens, sessions, terminal identity, messages and update checks that a
 * signed-on host link gets from the test host. TokensTest adds two helpers that ask the host
 * directly through their own HostTransport, so a test can learn what the host thinks of a ticket
 * or token apart from the link. Lifetimes shortened through host().setSetting are set back before
 * any check that could stop the test.
 */
#include "host_fixture.h"

#include "host/host_transport.h"

#include <QThread>

namespace raz::test {
namespace {

class TokensTest : public HostLinkTest {
protected:
    // Asks the host whether it accepts a ticket for a service, as the web services do.
    bool hostAcceptsTicket(const QString& ticket, const QString& service)
    {
        // A separate transport with no link state, so the answer comes only from the host's
        // records.
        HostTransport transport(host().linkSettings(), nullptr);
        const QJsonObject body{{QStringLiteral("ticket"), ticket}, {QStringLiteral("service"), service}};
        const auto reply = transport.call("POST", QStringLiteral("/v1/tickets/verify"), &body);
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed call reads as not valid.
        EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
        return reply.body.value(QStringLiteral("valid")).toBool();
    }
    int hostStatusForToken(const QString& token)
    {
        HostTransport transport(host().linkSettings(), nullptr);
        // The token goes in as the fourth argument; only the HTTP status is returned, 200 while
        // the host accepts the token and 401 once it does not.
        return transport.call("GET", QStringLiteral("/v1/token"), nullptr, token).status;
    }
};

TEST_F(TokensTest, TicketsAreIssuedPerServiceAndOnlyWhenSignedOn)
{
    auto link = makeLink();
    // No ticket is issued before sign-on.
    EXPECT_TRUE(link->HlinkGetTicket(QStringLiteral("POLK")).isEmpty()) << "not signed on";

    const QString user = newUser();
    ASSERT_TRUE(signOn(*link, user, Password));
    const QString polk = link->HlinkGetTicket(QStringLiteral("POLK"));
    const QString nmvtis = link->HlinkGetTicket(QStringLiteral("nmvtis"));
    ASSERT_FALSE(polk.isEmpty());
    ASSERT_FALSE(nmvtis.isEmpty());
    EXPECT_NE(polk, nmvtis);
    EXPECT_NE(polk, link->HlinkGetTicket(QStringLiteral("POLK"))) << "each request gets a fresh ticket";

    EXPECT_TRUE(hostAcceptsTicket(polk, QStringLiteral("POLK")));
    EXPECT_FALSE(hostAcceptsTicket(polk, QStringLiteral("NMVTIS"))) << "a ticket is for one service";
    // The ticket asked for as nmvtis is accepted for NMVTIS, so the service name is matched
    // without regard to case.
    EXPECT_TRUE(hostAcceptsTicket(nmvtis, QStringLiteral("NMVTIS")));

    // An unknown service gives an empty ticket and a message naming it.
    EXPECT_TRUE(link->HlinkGetTicket(QStringLiteral("NOSUCH")).isEmpty());
    EXPECT_TRUE(link->lastMessage().contains(QStringLiteral("NOSUCH"))) << link->lastMessage().toStdString();
    EXPECT_TRUE(link->isSignedOn()) << "a refused ticket does not end the sign-on";
}

TEST_F(TokensTest, TokensAndTicketsExpire)
{
    const QString user = newUser();
    // One-second lifetimes apply to the token and ticket made next.
    host().setSetting(QStringLiteral("token_lifetime"), QStringLiteral("1"));
    host().setSetting(QStringLiteral("ticket_lifetime"), QStringLiteral("1"));
    auto link = makeLink();
    // The results are kept and checked only after the settings are put back, so a failed ASSERT
    // cannot leave the short lifetimes in place.
    const bool signedOn = signOn(*link, user, Password);
    const QString ticket = link->HlinkGetTicket(QStringLiteral("POLK"));
    host().setSetting(QStringLiteral("token_lifetime"), QStringLiteral("1800"));
    host().setSetting(QStringLiteral("ticket_lifetime"), QStringLiteral("600"));
    ASSERT_TRUE(signedOn);
    ASSERT_FALSE(ticket.isEmpty());
    const QString token = link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user);
    ASSERT_FALSE(token.isEmpty());

    // 1200 ms is past both one-second lifetimes.
    QThread::msleep(1200);
    EXPECT_FALSE(hostAcceptsTicket(ticket, QStringLiteral("POLK")));
    EXPECT_EQ(hostStatusForToken(token), 401);
    // Once the token has expired, the link reports no token, issues no ticket and is no longer
    // signed on.
    EXPECT_TRUE(link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user).isEmpty());
    EXPECT_TRUE(link->HlinkGetTicket(QStringLiteral("POLK")).isEmpty());
    EXPECT_FALSE(link->isSignedOn());

    // Signing on again gives a token with the normal lifetime.
    ASSERT_TRUE(signOn(*link, user, Password));
    EXPECT_FALSE(link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user).isEmpty());
}

TEST_F(TokensTest, ClearTokenEndsTheSignOnAtTheHost)
{
    const QString user = newUser();
    auto link = makeLink();
    ASSERT_TRUE(signOn(*link, user, Password));
    const QString token = link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user);
    ASSERT_EQ(hostStatusForToken(token), 200);

    link->HlinkClearToken();
    EXPECT_TRUE(link->HlinkGetToken(QString::fromLatin1(Cmf), QString(), user).isEmpty());
    EXPECT_EQ(hostStatusForToken(token), 401) << "the host must forget the token too";
    // After the token is cleared, the link also reports no verification method.
    EXPECT_FALSE(link->HlinkIsAuthPrefExist());
}

TEST_F(TokensTest, SessionsOpenInModeZeroOrOne)
{
    const QString user = newUser();
    auto link = makeLink();
    // Opening before sign-on gives OpenNotSignedOn, which is distinct from OpenRefused.
    EXPECT_EQ(link->HlinkMoxHostOpen(0, user, QString()), THostLink::OpenNotSignedOn);
    ASSERT_TRUE(signOn(*link, user, Password));

    struct Case {
        int mode;
        QString user;
        int expected;
    };
    // Only modes 0 and 1 for the signed-on user are accepted; mode 2, mode -1 and someone else's
    // ID are refused.
    const Case cases[] = {
        {0, user, THostLink::OpenDone},
        {1, user, THostLink::OpenDone},
        {2, user, THostLink::OpenRefused},
        {-1, user, THostLink::OpenRefused},
        {0, QStringLiteral("CLERK1"), THostLink::OpenRefused}, // someone else's user ID
    };
    for (const Case& c : cases) {
        EXPECT_EQ(link->HlinkMoxHostOpen(c.mode, c.user, QStringLiteral("RAZIN01000")), c.expected) << c.mode;
        // Closed after every case, refused or not, so each open starts with no session.
        link->HlinkMoxHostClose();
    }
}

TEST_F(TokensTest, TerminalInformation)
{
    auto link = makeLink();
    // The region is known before any company is set.
    EXPECT_EQ(link->HlinkGetRegion(), QStringLiteral("TEST"));
    EXPECT_TRUE(link->HlinkPCID().isEmpty()) << "no company yet";

    link->HlinkInitTerminal2(QStringLiteral("demo01"), QStringLiteral("RAZIN01000"));
    // The company given in lower case is reported in upper case.
    EXPECT_EQ(link->HlinkGetCMF(), QStringLiteral("DEMO01"));
    const QString pcid = link->HlinkPCID();
    // The PCID the host gives starts with PC.
    EXPECT_TRUE(pcid.startsWith(QStringLiteral("PC"))) << pcid.toStdString();
    // The same machine keeps its identification across links.
    auto other = makeLink();
    other->HlinkInitTerminal2(QStringLiteral("DEMO01"), QStringLiteral("RAZIN01000"));
    // The same company and product on a second link give the same PCID.
    EXPECT_EQ(other->HlinkPCID(), pcid);

    link->HlinkInitTerminal2(QStringLiteral("NOCO"), QStringLiteral("RAZIN01000"));
    EXPECT_TRUE(link->HlinkPCID().isEmpty()) << "the host knows no such company";
}

TEST_F(TokensTest, MessagesPendingAreShownOnceAndUpdatesFollowTheHost)
{
    // A new company and user, so that no earlier messages exist for this sign-on.
    host().run({QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--cmf"), QStringLiteral("MSG01"),
                QStringLiteral("--name"), QStringLiteral("Message Motors")});
    host().addUser(QStringLiteral("MSG01"), QStringLiteral("READER"), QStringLiteral("Reader"), Password);
    auto link = makeLink();
    ASSERT_TRUE(link->HlinkPreAuthenticate(QStringLiteral("MSG01"), QStringLiteral("READER"), Password,
                                           THostLink::RegistryKey, QStringLiteral("RAZIN01000")));
    EXPECT_FALSE(link->HlinkMessagePending());

    for (const char* text : {"Host down Sunday 2-4 am.", "New fee table from July 1."})
        host().run({QStringLiteral("message"), QStringLiteral("add"), QStringLiteral("--cmf"), QStringLiteral("MSG01"),
                    QStringLiteral("--text"), QString::fromLatin1(text)});
    EXPECT_TRUE(link->HlinkMessagePending());
    // Both messages are shown in the order they were added, and are then marked read.
    link->HlinkViewMsg();
    EXPECT_EQ(dialogs.shownMessages,
              QStringList({QStringLiteral("Host down Sunday 2-4 am."), QStringLiteral("New fee table from July 1.")}));
    EXPECT_FALSE(link->HlinkMessagePending()) << "messages once shown are read";

    // Another company's messages are not this sign-on's business.
    link->HlinkEnableMessage(QStringLiteral("DEMO01"));
    EXPECT_FALSE(link->HlinkMessagePending());

    bool pending = true;
    // pending starts as true, so the call has to write false.
    link->HlinkUpdatePending(pending);
    EXPECT_FALSE(pending);
    // A latest_product newer than RAZIN01000 means an update is pending; setting it back to the
    // same product clears it.
    host().setSetting(QStringLiteral("latest_product"), QStringLiteral("RAZIN01001"));
    link->HlinkUpdatePending(pending);
    EXPECT_TRUE(pending);
    host().setSetting(QStringLiteral("latest_product"), QStringLiteral("RAZIN01000"));
    link->HlinkUpdatePending(pending);
    EXPECT_FALSE(pending);
}

} // namespace
} // namespace raz::test
