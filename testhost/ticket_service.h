#pragma once

namespace raz::testhost {

class Router;
class TokenStore;

// The sign-on token's state, signing off, and tickets for the web services
// ("NMVTIS", "POLK", ...), which those services verify here.
class TicketService {
public:
    explicit TicketService(TokenStore& tokens);
    void addRoutes(Router& router);

private:
    TokenStore& m_tokens;
};

} // namespace raz::testhost
