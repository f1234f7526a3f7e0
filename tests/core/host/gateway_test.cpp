/*
 * Runs TGateway's web-service calls against the test host over GatewayTest's signed-on link, and
 * judges each call by its result fields, the prompts shown, and how often its "METHOD PATH"
 * appears in the communications log. The tests cover several cases: renewing an expired ticket
 * once per call and per service, with none for NMVTIS; status codes and error prompts for
 * ineffective or unreachable calls; routing through an HTTP CONNECT proxy; values copied from the
 * host link; the web decoder's per-VIN reuse; and what the log must never hold. Most tests start
 * with signOnGateway, because the fixture clears the cache values before and after each test.
 */
#include "gateway_fixture.h"

#include "../vin/vpic_test_support.h"

#include "host/atc_params.h"
#include "host/cis_params.h"
#include "host/docimaging_params.h"
#include "host/jex_params.h"
#include "host/nmvtis_params.h"
#include "host/vin_params.h"
#include "vin/vin_explosion_host.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace raz::test {
namespace {

// Request names in the form logged() counts them, the text before " -> " in each log entry.
const QString Vintelligence = QStringLiteral("POST /v1/ws/vintelligence");
const QString Tickets = QStringLiteral("POST /v1/tickets");
// Real VINs the vPIC database decodes.
const QString HondaCrv = QStringLiteral("2HKRW2H86LH213098");
const QString JeepCherokee = QStringLiteral("1C4PJMCBXKD279503");
// A VIN whose manufacturer identifier vPIC does not know.
const QString UnknownMaker = QStringLiteral("ZZZRW2H86LH213098");

// The first call gets and keeps a ticket; once the host ends it, the second call is refused,
// fetches exactly one new ticket and is made again, so it succeeds with no prompt.
TEST_F(GatewayTest, AnExpiredTicketIsRenewedOnceAndTheCallMadeAgain)
{
    RAZ_SKIP_WITHOUT_VPIC();
    signOnGateway();
    TVinParams first;
    first.VIN = HondaCrv;
    ASSERT_TRUE(gateway->Vintelligence(first)) << first.Message.toStdString();
    EXPECT_EQ(logged(Tickets), 1);
    // The ticket the successful call used is the one left in the cache.
    EXPECT_EQ(TCacheValues::instance().Ticket, first.Ticket) << "a ticket that worked is kept";

    expireTickets();
    TVinParams second;
    second.VIN = JeepCherokee;
    EXPECT_TRUE(gateway->Vintelligence(second)) << second.Message.toStdString();
    EXPECT_EQ(second.Status, QStringLiteral("0"));
    EXPECT_EQ(second.Message, TGateway::StandardMessage);
    EXPECT_EQ(second.item(QStringLiteral("make")), QStringLiteral("Jeep"));
    // One call for the Honda, then the Jeep's refused call and its single repeat: 1 + 2 = 3.
    EXPECT_EQ(logged(Vintelligence), 3) << "one call, then the expired one and its one repeat";
    EXPECT_EQ(logged(Tickets), 2) << "exactly one renewal";
    EXPECT_NE(second.Ticket, first.Ticket);
    EXPECT_EQ(TCacheValues::instance().Ticket, second.Ticket);
    // A renewal that works stays silent: no prompt reaches the user.
    EXPECT_TRUE(prompt.said().isEmpty());
}

// The cached ticket is expired, and the host's services setting leaves POLK out, so the renewal
// yields no usable ticket and the repeat is refused too; the gateway stops after that one repeat.
TEST_F(GatewayTest, ASecondExpiryIsReportedAsAFailure)
{
    signOnGateway();
    // This request is the first of the two ticket requests counted below.
    TCacheValues::instance().Ticket = link->HlinkGetTicket(QStringLiteral("POLK"));
    expireTickets();
    // The host gives no new ticket for the service, so the renewed call is refused as well.
    SettingScope noPolk(host(), QStringLiteral("services"), QStringLiteral("NMVTIS,JEX"));

    TVinParams p;
    p.VIN = HondaCrv;
    EXPECT_FALSE(gateway->Vintelligence(p));
    EXPECT_EQ(p.Status, QStringLiteral("1"));
    EXPECT_EQ(logged(Vintelligence), 2) << "the first call and one repeat, no more";
    EXPECT_EQ(logged(Tickets), 2) << "the test's ticket and one renewal";
    // A ticket that failed even after renewal is cleared from the cache, so the next call starts
    // by asking for a new one.
    EXPECT_TRUE(TCacheValues::instance().Ticket.isEmpty()) << "a ticket that failed is forgotten";
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said().at(0).kind, Prompt::Kind::Error);
    // The error box is built from the call's own message, a fixed line naming the VIN request, and
    // the support contact from the default settings.
    EXPECT_EQ(prompt.said().at(0).text, p.Message + QStringLiteral("\nWeb Service VIN Request was unsuccessful\n")
                                            + GatewaySettings().supportContact);
    EXPECT_TRUE(p.Message.toUpper().contains(QStringLiteral("EXPIRED"))) << p.Message.toStdString();
}

// Each service renews on its own expiry marker; NMVTIS, whose ticket is its
// own, does not renew at all. The service the test host does not offer yet
// (document imaging) answers the repeat with a clear "not available".
TEST_F(GatewayTest, EachServiceRenewsItsTicketOnItsOwnMarker)
{
    // Each case names the request to count, a call that returns "Status|detail", the expected
    // number of logged requests for that service, and the status and text the result must show.
    struct Case {
        const char* request;
        std::function<QString(TGateway&, const QString& folder)> call;
        int calls;
        const char* status;
        const char* messagePart;
    };
    const Case cases[] = {
        {"POST /v1/ws/jex",
         [](TGateway& g, const QString& folder) {
             // The journal-voucher call reads its request from a file, so the file is written into
             // the test folder before the call.
             TJEXParams p;
             p.RequestPath = folder + QStringLiteral("/jv.xml");
             p.ReplyPath = folder + QStringLiteral("/jv_reply.xml");
             QFile f(p.RequestPath);
             f.open(QIODevice::WriteOnly);
             f.write("<JournalVoucher/>");
             f.close();
             g.JEXPostRnR(p);
             // The detail is "reply written" when the reply file was produced; otherwise it is the
             // message, so a failing case shows its reason.
             return p.Status + QLatin1Char('|') + (p.ReplyWritten() ? QStringLiteral("reply written") : p.Message);
         },
         // The renewed call reaches the journal-voucher service, whose reply is written.
         2, "0", "reply written"},
        {"POST /v1/ws/ruz",
         [](TGateway& g, const QString& folder) {
             TCISParams p(folder);
             p.Numbers = QStringLiteral("1001,1002");
             p.SearchField = QStringLiteral("SN");
             g.RUZDealImport(p);
             return p.Status + QLatin1Char('|') + p.Message;
         },
         // The deal service refuses a dealer without enterprise and store identifiers.
         2, "1", "not set up"},
        {"POST /v1/ws/docimaging",
         [](TGateway& g, const QString&) {
             TDOCIMAGINGParams p;
             p.OperationCode = QStringLiteral("5");
             p.ControlNumber = QStringLiteral("A0001");
             g.DocImageService(p);
             return p.Status + QLatin1Char('|') + p.BundleId;
         },
         // The renewed call makes the control number's bundle.
         2, "0", "BDL"},
        {"POST /v1/ws/atc/sso",
         [](TGateway& g, const QString&) {
             TATCParams p;
             // fillATC supplies the common values the SSO call needs, and it must come before
             // SSOInATC.
             g.fillATC(p);
             g.SSOInATC(p);
             return p.Status + QLatin1Char('|') + p.Address;
         },
         2, "0", "https://127.0.0.1:"},
    };
    // Every case clears the cache and signs on again, so it starts from its own ticket. The log
    // file is shared across iterations, so counts are taken as differences from the values before
    // the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        TCacheValues::instance().clear();
        signOnGateway();
        const int before = logged(QString::fromLatin1(c.request));
        const int ticketsBefore = logged(Tickets);
        // A POLK ticket is cached and then ended, so the service's first call meets an expired
        // ticket. This request is the first of the two ticket requests the case expects.
        TCacheValues::instance().Ticket = link->HlinkGetTicket(QStringLiteral("POLK"));
        expireTickets();
        const QString result = c.call(*gateway, root.path());
        EXPECT_EQ(logged(QString::fromLatin1(c.request)) - before, c.calls);
        EXPECT_EQ(logged(Tickets) - ticketsBefore, 2) << "the test's ticket and one renewal";
        EXPECT_TRUE(result.startsWith(QString::fromLatin1(c.status) + QLatin1Char('|'))) << result.toStdString();
        EXPECT_TRUE(result.contains(QString::fromLatin1(c.messagePart))) << result.toStdString();
    }

    // NMVTIS: an ended ticket is not renewed.
    TCacheValues::instance().clear();
    signOnGateway();
    // The NMVTIS parameters are filled before the expiry; the counts taken afterwards expect one
    // NMVTIS request, no ticket request and a failure, with no renewal or repeat.
    TNMVTISParams nmvtis(root.path());
    gateway->fillNMVTIS(nmvtis);
    nmvtis.VIN = QStringLiteral("2GNFLHE31F6290159");
    expireTickets();
    const int before = logged(QStringLiteral("POST /v1/ws/nmvtis"));
    const int ticketsBefore = logged(Tickets);
    EXPECT_FALSE(gateway->NMVTIS(nmvtis));
    EXPECT_EQ(logged(QStringLiteral("POST /v1/ws/nmvtis")) - before, 1);
    EXPECT_EQ(logged(Tickets) - ticketsBefore, 0);
    EXPECT_EQ(nmvtis.Status, QStringLiteral("1"));
    // A refused NMVTIS call leaves no report behind.
    EXPECT_FALSE(nmvtis.ReportReady());
}

// A VIN with an unknown manufacturer is answered but decodes nothing. The result is status 3: not
// a success, yet it carries the standard message and shows no error box.
TEST_F(GatewayTest, AnIneffectiveRequestGivesStatusThreeAndNoErrorBox)
{
    RAZ_SKIP_WITHOUT_VPIC();
    signOnGateway();
    TVinParams p;
    p.VIN = UnknownMaker;
    EXPECT_FALSE(gateway->Vintelligence(p));
    EXPECT_EQ(p.Status, QStringLiteral("3"));
    EXPECT_FALSE(p.Success);
    EXPECT_EQ(p.Message, TGateway::StandardMessage);
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.item(QStringLiteral("make")).isEmpty());
    // QString(20, u'0') is twenty '0' characters; the answer's errorCode must be something other
    // than that all-clear value.
    EXPECT_NE(p.item(QStringLiteral("errorCode")), QString(20, u'0'));
}

TEST_F(GatewayTest, AServiceThatCannotBeReachedIsAFailureWithItsReason)
{
    signOnGateway();
    HostLinkSettings settings = host().linkSettings();
    // A second link whose port has no listener, so the gateway's call fails to connect.
    settings.port = 1; // nothing listens there
    THostLink otherLink(settings, logPath());
    TGateway unreachable(otherLink, GatewaySettings(), logPath());
    TDOCIMAGINGParams p;
    p.CMF = QString::fromLatin1(Cmf);
    EXPECT_FALSE(unreachable.DocImageService(p));
    EXPECT_EQ(p.Status, QStringLiteral("1"));
    ASSERT_EQ(prompt.said().size(), 1);
    // The one error prompt begins with the call's message, which names the unreachable service.
    EXPECT_TRUE(prompt.said().at(0).text.startsWith(p.Message));
    EXPECT_TRUE(p.Message.contains(QStringLiteral("cannot be reached"))) << p.Message.toStdString();
}

// A forwarding proxy on loopback that takes HTTP CONNECT, as a dealer's proxy
// would, and remembers the targets it was asked for.
class ConnectProxy {
public:
    // Listening on port 0 lets the system choose a free port, which port() reads back; each new
    // connection is handled by accept().
    ConnectProxy() { m_server.listen(QHostAddress::LocalHost, 0); QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); }); }
    quint16 port() const { return m_server.serverPort(); }
    // The CONNECT targets in the order they were asked for, each as "host:port".
    QStringList targets;

private:
    void accept()
    {
        // Drains all pending connections. Parenting each socket to the server ties its lifetime to
        // the proxy's.
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(&m_server);
            // Bytes are collected on the heap until the blank line ending the header arrives,
            // because the header may span several readyRead signals. The buffer is deleted once
            // the header is complete.
            auto* head = new QByteArray;
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, head] {
                // After the tunnel is up, a second readyRead handler forwards the data. This one
                // returns at once, so it neither swallows bytes nor touches the deleted buffer.
                if (client->property("tunnel").toBool())
                    return;
                *head += client->readAll();
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> request = head->left(head->indexOf("\r\n")).split(' ');
                // Any bytes that came in the same read after the header belong to the tunnel; they
                // are sent upstream once it connects.
                const QByteArray rest = head->mid(end + 4);
                delete head;
                // Anything other than CONNECT with a target is answered with 405, and the
                // connection is closed.
                if (request.size() < 2 || request.at(0) != "CONNECT") {
                    client->write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
                    client->disconnectFromHost();
                    return;
                }
                targets << QString::fromLatin1(request.at(1));
                // Only the port after the colon is used, and the upstream is always loopback; a
                // target without a colon gives an empty port, which converts to 0.
                const QList<QByteArray> target = request.at(1).split(':');
                // The upstream socket is a child of the client, so it goes when the client goes.
                auto* upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, target.value(1).toUShort());
                QObject::connect(upstream, &QTcpSocket::connected, client, [client, upstream, rest] {
                    // The tunnel flag is set before the 200 reply, so later data from the client
                    // reaches only the forwarding handler.
                    client->setProperty("tunnel", true);
                    client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                    if (!rest.isEmpty())
                        upstream->write(rest);
                    QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
                    QObject::connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
                    // Closing either side closes the other, which ends the tunnel cleanly in both
                    // directions.
                    QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                    QObject::connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
                });
            });
        }
    }

    QTcpServer m_server;
};

// The proxied link signs on without touching the proxy, and only the ATC call is tunnelled, so
// exactly one CONNECT to the test host's port is recorded.
TEST_F(GatewayTest, WebServiceCallsGoThroughTheConfiguredProxy)
{
    signOnGateway();
    ConnectProxy proxy;
    HostLinkSettings settings = host().linkSettings();
    settings.useProxyServer = true;
    settings.proxyServer = QStringLiteral("127.0.0.1");
    settings.proxyPort = proxy.port();
    // The host link itself goes direct; only the gateway's calls take the proxy.
    THostLink proxiedLink(settings, logPath());
    ASSERT_TRUE(signOn(proxiedLink, user, Password));
    TGateway proxied(proxiedLink, GatewaySettings(), logPath());
    EXPECT_TRUE(proxy.targets.isEmpty()) << "sign-on went direct";

    TATCParams p;
    proxied.fillATC(p);
    EXPECT_TRUE(proxied.SSOInATC(p)) << p.Message.toStdString();
    EXPECT_FALSE(p.Address.isEmpty());
    EXPECT_EQ(proxy.targets, QStringList{QStringLiteral("127.0.0.1:%1").arg(host().port())});
}

// The proxy settings point at an unresolvable .invalid host, yet fillATC still succeeds because it
// copies them from the host link as text and makes no call through the proxy.
TEST_F(GatewayTest, CommonValuesComeFromTheHostLink)
{
    HostLinkSettings settings = host().linkSettings();
    settings.useProxyServer = true;
    settings.proxyServer = QStringLiteral("proxy.invalid");
    settings.proxyPort = 3128;
    settings.proxyUser = QStringLiteral("dealer");
    settings.proxyPassword = QStringLiteral("Pr0xy!pw");
    THostLink proxied(settings, logPath());
    TGateway g(proxied, GatewaySettings(), logPath());
    TATCParams p;
    // Not through the proxy: the region comes from the host link, which goes direct.
    g.fillATC(p);
    EXPECT_EQ(p.Environment, QStringLiteral("1")) << "the test host is no production host";
    EXPECT_EQ(p.ApplicationId, GatewaySettings().atcApplicationIdTest);
    EXPECT_EQ(p.UseProxy, QStringLiteral("1"));
    EXPECT_EQ(p.ProxyPort, QStringLiteral("3128"));
    EXPECT_EQ(p.ProxyServer, settings.proxyServer);
    EXPECT_EQ(p.ProxyUser, settings.proxyUser);
    EXPECT_EQ(p.ProxyPassword, settings.proxyPassword);
    EXPECT_EQ(GatewaySettings().atcApplicationId(QStringLiteral("0")), GatewaySettings().atcApplicationIdProduction);
}

// The web-backed decoder asks the service once per VIN.
TEST_F(GatewayTest, TheWebDecoderAsksOncePerVin)
{
    RAZ_SKIP_WITHOUT_VPIC();
    signOnGateway();
    // A decoder fixed to the web-backed mode, asking its questions through this test's gateway.
    VinExplosionHost vins(VinExplosionHost::standardFactory(QString(), TFormActiveVinExplosion::Choice::WebBacked,
                                                            nullptr, gateway.get()));
    QStringList first;
    QStringList again;
    vins.ExplodeVIN(HondaCrv, first);
    vins.ExplodeVIN(HondaCrv, again);
    // Asking again for the same VIN reuses the first answer: no new request, same values.
    EXPECT_EQ(logged(Vintelligence), 1);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first.contains(QStringLiteral("Make=Honda"))) << first.join(QLatin1Char(' ')).toStdString();

    vins.ExplodeVIN(JeepCherokee, again);
    EXPECT_EQ(logged(Vintelligence), 2);
    // A forced refresh bypasses the stored answer for a VIN that was already asked.
    vins.window()->setForceVinRefresh(true);
    vins.ExplodeVIN(JeepCherokee, again);
    EXPECT_EQ(logged(Vintelligence), 3) << "a forced refresh asks again";
}

// The cache values are cleared after sign-on, so the gateway has no account values. Automatic
// still chooses web-backed mode, yet the decode yields only VALID=FALSE with the check-digit
// prompt and sends no request.
TEST_F(GatewayTest, WithoutAccountValuesTheWebDecoderGivesNotValidAndAsksNothing)
{
    RAZ_SKIP_WITHOUT_VPIC();
    signOnGateway();
    TCacheValues::instance().clear();
    VinExplosionHost vins(VinExplosionHost::standardFactory(QString(), TFormActiveVinExplosion::Choice::Automatic,
                                                            nullptr, gateway.get()));
    ASSERT_NE(vins.window(), nullptr);
    EXPECT_EQ(vins.window()->mode(), TFormActiveVinExplosion::Mode::WebBacked) << "the gateway is configured";
    EXPECT_EQ(vins.window()->Description(), QStringLiteral("VIN Explosion powered by Vintelligence"));
    QStringList values;
    vins.ExplodeVIN(HondaCrv, values);
    EXPECT_EQ(values, QStringList{QStringLiteral("VALID=FALSE")});
    EXPECT_TRUE(prompt.saw(QStringLiteral("Invalid VIN entered. Check digit failure.")));
    EXPECT_EQ(logged(Vintelligence), 0);
}

// Two SSO calls, one with ATC credentials and one without. The log must record their status line
// but none of the ATC password, the ticket, the returned sign-on address or the user's password.
TEST_F(GatewayTest, SecretsAndDocumentsStayOutOfTheLog)
{
    signOnGateway();
    TATCParams p;
    gateway->fillATC(p);
    p.ATCCustomerName = QStringLiteral("Demo Motors ATC");
    p.ATCUserName = QStringLiteral("demoatc");
    p.ATCPassword = QStringLiteral("Atc!Secret9");
    EXPECT_TRUE(gateway->SSOInATC(p)) << p.Message.toStdString();
    TATCParams open;
    gateway->fillATC(open);
    ASSERT_TRUE(gateway->SSOInATC(open)) << open.Message.toStdString();
    ASSERT_FALSE(open.Address.isEmpty());

    const QByteArray log = logText();
    EXPECT_TRUE(log.contains("/v1/ws/atc/sso -> 200"));
    EXPECT_FALSE(log.contains("Atc!Secret9"));
    EXPECT_FALSE(log.contains(p.Ticket.toUtf8()));
    EXPECT_FALSE(log.contains(open.Address.toUtf8())) << "the address signs its holder on";
    EXPECT_FALSE(log.contains(Password.toUtf8()));
}

} // namespace
} // namespace raz::test
