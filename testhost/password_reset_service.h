#pragma once

#include <QString>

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
    // Keeps the reset's one-time code (hashed) for the user and puts the text
    // that carries it into the outbox for channel and address.
    void sendCode(const QString& cmf, const QString& userId, const QString& path, const QString& code, const QString& channel,
                  const QString& address, const QString& text);

    HostStore& m_store;
    UserDirectory& m_users;
};

} // namespace raz::testhost
