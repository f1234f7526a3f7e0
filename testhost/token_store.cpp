/*
 * Issues random sign-on tokens and per-service tickets, stores only their digests with an expiry
 * in milliseconds in the host store's tokens and tickets tables, and maps a presented text back to
 * the CMF and user it was issued to. Every look-up digests the presented text and matches only
 * rows whose expiry lies after the current time, so a row is dead as soon as it expires, before it
 * is ever deleted. purgeExpired runs at most once a minute from the two issuing methods and
 * removes those dead rows. requirePrincipal wraps the token look-up for request handlers, turning
 * a miss into HTTP 401.
 */
#include "token_store.h"

#include "host_store.h"
#include "password_hasher.h"
#include "router.h"

#include "app/clock.h"

#include <QSqlQuery>

namespace raz::testhost {

namespace {

// Bytes of randomness asked of randomText for both tokens and tickets.
constexpr int SecretBytes = 32;

qint64 nowMs()
{
    // All expiry times are milliseconds since the epoch from the app's Clock, the same scale the
    // tables' expires column holds.
    return Clock::now().toMSecsSinceEpoch();
}

} // namespace

TokenStore::TokenStore(HostStore& store) : m_store(store) {}

QString TokenStore::expiredText()
{
    return QStringLiteral("Token expired or not valid. Please sign on again.");
}

qint64 TokenStore::secondsLeft(qint64 expiresAt)
{
    // Adding 999 before the integer division rounds up, e.g. 1500 ms left gives 2499 / 1000 = 2
    // and exactly 1000 ms gives 1; an expiry 500 ms past gives 499 / 1000 = 0, and one far past
    // gives a negative quotient that qMax lifts to 0.
    return qMax<qint64>(0, (expiresAt - nowMs() + 999) / 1000);
}

void TokenStore::purgeExpired()
{
    // Expired rows are ignored by every look-up; clearing them out now and then is enough.
    const qint64 now = nowMs();
    // m_lastPurge starts at 0, so the first call always purges; later calls within 60 000 ms of
    // the last purge do nothing.
    if (now - m_lastPurge < 60 * 1000)
        return;
    m_lastPurge = now;
    // "expires <= now" is the exact complement of the look-ups' "expires > now", so only rows no
    // look-up can match are deleted.
    m_store.exec(QStringLiteral("DELETE FROM tokens WHERE expires <= ?"), {now});
    m_store.exec(QStringLiteral("DELETE FROM tickets WHERE expires <= ?"), {now});
}

QString TokenStore::issueToken(const QString& cmf, const QString& userId, const QString& product, qint64* expiresAt)
{
    purgeExpired();
    // The plain token goes back to the caller only; the row keeps its digest.
    const QString token = PasswordHasher::randomText(SecretBytes);
    // The setting is in seconds, e.g. 1800 gives an expiry 1 800 000 ms from now.
    const qint64 expires = nowMs() + m_store.integerSetting(QStringLiteral("token_lifetime")) * 1000;
    m_store.exec(QStringLiteral("INSERT INTO tokens(hash, cmf, user_id, product, expires) VALUES(?, ?, ?, ?, ?)"),
                 {PasswordHasher::digest(token), cmf, userId, product, expires});
    // The out pointer is optional; a null pointer just skips reporting the expiry.
    if (expiresAt)
        *expiresAt = expires;
    return token;
}

std::optional<Principal> TokenStore::principal(const QString& token) const
{
    // An empty token is refused without a query.
    if (token.isEmpty())
        return std::nullopt;
    const QByteArray digest = PasswordHasher::digest(token);
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT cmf, user_id, product, expires FROM tokens WHERE hash = ? AND expires > ?"),
                               {digest, nowMs()});
    if (!q.next())
        return std::nullopt;
    // The principal carries the digest computed here along with the row's CMF, user, product and
    // expiry.
    return Principal{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong(), digest};
}

Principal TokenStore::requirePrincipal(const HttpRequest& request) const
{
    // The bearer token is read as Latin-1; an empty one is refused by principal, and every refusal
    // becomes a 401 with expiredText.
    const auto p = principal(QString::fromLatin1(request.bearerToken()));
    if (!p)
        throw HttpError(401, expiredText());
    return *p;
}

void TokenStore::dropToken(const QString& token)
{
    // Deleting by digest means an unknown or already dropped token deletes nothing and raises no
    // error.
    m_store.exec(QStringLiteral("DELETE FROM tokens WHERE hash = ?"), {PasswordHasher::digest(token)});
}

Ticket TokenStore::issueTicket(const Principal& who, const QString& service)
{
    // The service name is trimmed and upper-cased, so " polk " and "POLK" name the same service.
    const QString name = service.trimmed().toUpper();
    // The "services" setting is a comma list, upper-cased, with empty pieces skipped; each piece
    // is trimmed when compared, e.g. "polk, nmvtis" yields "POLK" and " NMVTIS", which matches
    // "NMVTIS".
    const QStringList offered = m_store.setting(QStringLiteral("services")).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool known = false;
    for (const QString& s : offered)
        known = known || s.trimmed() == name;
    // An unoffered service is refused before any purge or insert.
    if (!known)
        throw HttpError(404, QStringLiteral("The host offers no service \"%1\".").arg(name));
    purgeExpired();
    Ticket t;
    t.text = PasswordHasher::randomText(SecretBytes);
    t.service = name;
    // Lifetime is the "ticket_lifetime" setting in seconds, converted to milliseconds.
    t.expiresAt = nowMs() + m_store.integerSetting(QStringLiteral("ticket_lifetime")) * 1000;
    m_store.exec(QStringLiteral("INSERT INTO tickets(hash, service, cmf, user_id, expires) VALUES(?, ?, ?, ?, ?)"),
                 {PasswordHasher::digest(t.text), name, who.cmf, who.userId, t.expiresAt});
    return t;
}

std::optional<Principal> TokenStore::verifyTicket(const QString& ticket, const QString& service) const
{
    if (ticket.isEmpty())
        return std::nullopt;
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT cmf, user_id, expires FROM tickets WHERE hash = ? AND service = ? AND expires > ?"),
                               {PasswordHasher::digest(ticket), service.trimmed().toUpper(), nowMs()});
    if (!q.next())
        return std::nullopt;
    // Only CMF, user and expiry are filled; product and tokenDigest stay empty for a ticket
    // holder.
    Principal p;
    p.cmf = q.value(0).toString();
    p.userId = q.value(1).toString();
    p.expiresAt = q.value(2).toLongLong();
    return p;
}

} // namespace raz::testhost
