/*
 * Builds the test host: the shared store, the user directory, tokens, ledger, registry and title
 * history on top of it, and then every service, each adding its routes to one Router. listen loads
 * or creates the TLS identity and starts a HostServer on that router. address, port and baseUrl
 * read back from that server and stay empty or zero until listen has run. seedDemo adds the demo
 * company and clerk only when they are missing, and then seeds the demo registry.
 */
#include "test_host.h"

#include "acct_service.h"
#include "demo_registry.h"
#include "exchange_service.h"
#include "file_service.h"
#include "atc_service.h"
#include "doc_imaging_service.h"
#include "host_certificate.h"
#include "host_server.h"
#include "message_service.h"
#include "nmvtis_service.h"
#include "password_reset_service.h"
#include "ruz_deal_service.h"
#include "session_service.h"
#include "sign_on_service.h"
#include "terminal_service.h"
#include "ticket_service.h"
#include "vintelligence_service.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QSslConfiguration>
#include <QUrl>

namespace raz::testhost {

// Members are constructed in their header declaration order, which puts m_store first, so every
// component taking the store receives one already built.
TestHost::TestHost(const QString& dataDir, QObject* parent)
    : QObject(parent),
      m_store(dataDir),
      m_users(m_store),
      m_tokens(m_store),
      m_ledger(m_store),
      m_registry(m_store),
      m_history(m_store, m_registry),
      m_webAuth(m_store, m_tokens)
{
    // The routing table: each service adds its own paths. File, accounting,
    // transaction and web-service endpoints are added here the same way.
    m_signOn = std::make_unique<SignOnService>(m_store, m_users, m_tokens);
    m_passwordReset = std::make_unique<PasswordResetService>(m_store, m_users);
    m_tickets = std::make_unique<TicketService>(m_tokens);
    m_terminal = std::make_unique<TerminalService>(m_store, m_users);
    m_messages = std::make_unique<MessageService>(m_store, m_tokens);
    m_files = std::make_unique<FileService>(m_store, m_tokens);
    m_sessions = std::make_unique<SessionService>(m_store, m_tokens);
    m_exchange = std::make_unique<ExchangeService>(m_store, m_tokens, m_ledger, m_registry);
    // Titles the state registry issues enter the national title history.
    m_registry.setOnTitled([this](const HostRegistry::Vehicle& v) { m_history.recordTitle(v); });
    m_signOn->addRoutes(m_router);
    m_passwordReset->addRoutes(m_router);
    m_tickets->addRoutes(m_router);
    m_terminal->addRoutes(m_router);
    m_messages->addRoutes(m_router);
    m_files->addRoutes(m_router);
    m_sessions->addRoutes(m_router);
    m_exchange->addRoutes(m_router);

    // The web services, each in its own class.
    m_vintelligence = std::make_unique<VintelligenceService>(m_webAuth);
    m_nmvtis = std::make_unique<NmvtisService>(m_webAuth, m_registry, m_history, m_users);
    // AtcService gets a callback rather than a URL because the port is known only after listen.
    // The URL is built when the service calls it.
    m_atc = std::make_unique<AtcService>(m_store, m_users, m_webAuth, [this] { return baseUrl(); });
    m_docImaging = std::make_unique<DocImagingService>(m_store, m_webAuth);
    m_vintelligence->addRoutes(m_router);
    m_nmvtis->addRoutes(m_router);
    m_atc->addRoutes(m_router);
    m_docImaging->addRoutes(m_router);
    m_ruzDeals = std::make_unique<RuzDealService>(m_webAuth);
    m_ruzDeals->addRoutes(m_router);
    m_acct = std::make_unique<AcctService>(m_store, m_tokens, m_ledger, m_webAuth);
    m_acct->addRoutes(m_router);
}

// If listen never ran, m_server is still null and the delete does nothing.
TestHost::~TestHost()
{
    // Connections refer to the router: end them before the members go.
    delete m_server;
}

void TestHost::seedDemo()
{
    // Each demo step checks for existence first, so seeding twice leaves the existing company and
    // clerk as they are.
    if (!m_users.company(QString::fromLatin1(DemoCmf)))
        m_users.putCompany(QString::fromLatin1(DemoCmf), QStringLiteral("Demo Motors"), QStringLiteral("IN"));
    if (!m_users.user(QString::fromLatin1(DemoCmf), QString::fromLatin1(DemoUser)))
        m_users.addUser(QString::fromLatin1(DemoCmf), QString::fromLatin1(DemoUser), QStringLiteral("Demo Clerk"),
                        m_store.setting(QStringLiteral("demo_password")));
    // The registry seed runs on every call and has no existence check here.
    DemoRegistry::seed(DemoRegistry::shippedFile(), QString::fromLatin1(DemoCmf), m_registry, m_history, m_ledger,
                       m_store);
}

void TestHost::listen(const QHostAddress& address, quint16 port)
{
    const HostCertificate identity = HostCertificate::loadOrCreate(m_store.dataDir());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate());
    tls.setPrivateKey(identity.key());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients do not present certificates
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_server = new HostServer(tls, m_router, this);
    if (!m_server->listen(address, port))
        throw RazError(QStringLiteral("Cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server->errorString()));
}

QHostAddress TestHost::address() const
{
    // Before listen there is no server, so an empty QHostAddress is returned and baseUrl then has
    // an empty host.
    return m_server ? m_server->serverAddress() : QHostAddress();
}

QString TestHost::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(address().toString());
    url.setPort(port());
    return url.toString();
}

quint16 TestHost::port() const
{
    // Returns 0 before listen. After listening on port 0, it returns the port actually bound.
    return m_server ? m_server->serverPort() : 0;
}

} // namespace raz::testhost
