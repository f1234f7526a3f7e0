#pragma once

namespace raz::testhost {

class HostStore;
class Router;
class UserDirectory;

// Password reset in two steps: a request sends a one-time code, a confirmation
// with that code sets the new password. Path "A" sends an authorisation code to
// the user's verification contact; path "P" hands a PIN to MOX Support, who give
// it to the caller after checking who they are. This host delivers both through
// its outbox (see "raz-testhost outbox").
class PasswordResetService {
public:
    PasswordResetService(HostStore& store, UserDirectory& users);
    void addRoutes(Router& router);

private:
    HostStore& m_store;
    UserDirectory& m_users;
};

} // namespace raz::testhost
