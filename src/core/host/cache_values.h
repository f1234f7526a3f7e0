#pragma once

#include "host/host_link.h"

#include <QString>

namespace raz {

// The sign-on values the web-service calls need, kept once for the process so
// that they are fetched from the host link only when they change. Filled at
// sign-on; the service calls update a value whenever the host link returns a
// different one. The password is held in memory only and never written anywhere.
class TCacheValues {
public:
    static TCacheValues& instance();

    QString StateAbbreviation;
    QString CMF;
    QString UserID;
    QString ProductIdent;
    QString RegistryKey = THostLink::RegistryKey;
    QString Password;
    QString Jurisdiction;
    QString Token;
    QString Ticket;
    bool UseTokenSignOn = false;
    int TokenTimeout = 1800; // seconds ("HlinkTokenTimeout")

    // Takes the values of an accepted sign-on: state code, CMF code, token
    // time-out, the accepted password, the settings key, user ID and product
    // identification. Token sign-on is in use from then on; the token and the
    // ticket are fetched when a call first needs them.
    void signOn(const QString& state, const QString& cmf, int tokenTimeout, const QString& password,
                const QString& key, const QString& user, const QString& product);

    // False when the web-service account values (CMF, user, password, token,
    // ticket) are all empty: no web-service call can succeed.
    bool hasAccountValues() const;

    // Forgets every value.
    void clear();

private:
    TCacheValues() = default;
};

} // namespace raz
