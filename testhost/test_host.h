#pragma once

#include "host_ledger.h"
#include "host_registry.h"
#include "host_store.h"
#include "router.h"
#include "title_history.h"
#include "token_store.h"
#include "user_directory.h"
#include "web_service_auth.h"

#include <QHostAddress>
#include <QObject>
#include <memory>

namespace raz::testhost {

class AcctService;
class ExchangeService;
class FileService;
class AtcService;
class DocImagingService;
class HostServer;
class MessageService;
class NmvtisService;
class RuzDealService;
class PasswordResetService;
class SessionService;
class SignOnService;
class TerminalService;
class TicketService;
class VintelligenceService;

// The test host: its store, the services and their routes, and the HTTPS server.
class TestHost : public QObject {
    Q_OBJECT
public:
    // The company and clerk the "--demo" seed adds (see README); the clerk's
    // password is the setting "demo_password".
    static constexpr const char* DemoCmf = "DEMO01";
    static constexpr const char* DemoUser = "CLERK1";

    explicit TestHost(const QString& dataDir, QObject* parent = nullptr);
    ~TestHost() override;

    // Adds the demo company and clerk unless they exist, and the demo registry:
    // vehicles, customers, lienholders, addresses and the demo company's plates.
    void seedDemo();
    // Starts listening (port 0 = any free port); throws when it cannot.
    void listen(const QHostAddress& address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

    HostStore& store() { return m_store; }
    UserDirectory& users() { return m_users; }
    HostLedger& ledger() { return m_ledger; }
    HostRegistry& registry() { return m_registry; }
    TitleHistory& history() { return m_history; }
    TokenStore& tokens() { return m_tokens; }
    // "https://ADDRESS:PORT" once listening.
    QString baseUrl() const;
    const Router& router() const { return m_router; }

private:
    HostStore m_store;
    UserDirectory m_users;
    TokenStore m_tokens;
    HostLedger m_ledger;
    HostRegistry m_registry;
    TitleHistory m_history;
    WebServiceAuth m_webAuth;
    Router m_router;
    std::unique_ptr<SignOnService> m_signOn;
    std::unique_ptr<PasswordResetService> m_passwordReset;
    std::unique_ptr<TicketService> m_tickets;
    std::unique_ptr<TerminalService> m_terminal;
    std::unique_ptr<MessageService> m_messages;
    std::unique_ptr<FileService> m_files;
    std::unique_ptr<SessionService> m_sessions;
    std::unique_ptr<ExchangeService> m_exchange;
    std::unique_ptr<VintelligenceService> m_vintelligence;
    std::unique_ptr<NmvtisService> m_nmvtis;
    std::unique_ptr<AtcService> m_atc;
    std::unique_ptr<DocImagingService> m_docImaging;
    std::unique_ptr<RuzDealService> m_ruzDeals;
    std::unique_ptr<AcctService> m_acct;
    HostServer* m_server = nullptr;
};

} // namespace raz::testhost
