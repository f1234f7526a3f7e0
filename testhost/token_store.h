#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace raz::testhost {

class HostStore;

// Who a valid sign-on token belongs to.
struct Principal {
    QString cmf;
    QString userId;
    QString product;
    qint64 expiresAt = 0; // ms since the epoch
    QByteArray tokenDigest;
};

struct Ticket {
    QString text;
    QString service;
    qint64 expiresAt = 0;
};

// Sign-on tokens and service tickets. Both are random texts handed to the client
// once; the store keeps only their SHA-256 digests, with an expiry time.
class TokenStore {
public:
    explicit TokenStore(HostStore& store);

    // A new token for a successful sign-on; expires after "token_lifetime" seconds.
    QString issueToken(const QString& cmf, const QString& userId, const QString& product, qint64* expiresAt);
    std::optional<Principal> principal(const QString& token) const;
    // The principal of the request's bearer token; throws HttpError 401 otherwise.
    Principal requirePrincipal(const HttpRequest& request) const;
    void dropToken(const QString& token);

    // A ticket for one service; throws HttpError 404 for a service the host does not offer.
    Ticket issueTicket(const Principal& who, const QString& service);
    // The principal's CMF and user when the ticket is valid for the service.
    std::optional<Principal> verifyTicket(const QString& ticket, const QString& service) const;

    static QString expiredText();
    // Whole seconds until the expiry, rounded up (a client never thinks a valid
    // token expired).
    static qint64 secondsLeft(qint64 expiresAt);

private:
    void purgeExpired();

    HostStore& m_store;
    qint64 m_lastPurge = 0;
};

} // namespace raz::testhost
