#pragma once

#include <QString>

namespace raz::testhost {

class HostStore;
class Router;
class TokenStore;

// Messages the host holds for a company (shown by the client's message indicator).
class MessageService {
public:
    MessageService(HostStore& store, TokenStore& tokens);
    void addRoutes(Router& router);

    // Queues a message for every user of a company ("raz-testhost message add").
    static void post(HostStore& store, const QString& cmf, const QString& text);

private:
    HostStore& m_store;
    TokenStore& m_tokens;
};

} // namespace raz::testhost
