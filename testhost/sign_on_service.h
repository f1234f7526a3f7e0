#pragma once

namespace raz::testhost {

class HostStore;
class Router;
class TokenStore;
class UserDirectory;

// Sign-on (pre-authentication), the signed-on user's display name and
// verification method, and the password update.
class SignOnService {
public:
    SignOnService(HostStore& store, UserDirectory& users, TokenStore& tokens);
    void addRoutes(Router& router);

    static const char* refusedText();
    static const char* lockedText();

private:
    HostStore& m_store;
    UserDirectory& m_users;
    TokenStore& m_tokens;
};

} // namespace raz::testhost
