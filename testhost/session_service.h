#pragma once

namespace raz::testhost {

class HostStore;
class Router;
class TokenStore;

// Host sessions a signed-on terminal opens for transaction exchange (mode 0) or
// for the overnight recovery list (mode 1). Exchanges within a session arrive
// with the transaction endpoints.
class SessionService {
public:
    SessionService(HostStore& store, TokenStore& tokens);
    void addRoutes(Router& router);

private:
    HostStore& m_store;
    TokenStore& m_tokens;
};

} // namespace raz::testhost
