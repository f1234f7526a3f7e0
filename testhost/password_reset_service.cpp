/*
 * Handles self-service password resets against the host store. The request route checks the path
 * and looks up the user, then has sendCode store a hashed one-time code in resets and queue its
 * text in outbox. The confirm route looks for an unexpired reset row, compares digests in constant
 * time and counts wrong tries. It sets the new password only when the code matches and the
 * password passes the directory's rules. Each user has at most one reset row, keyed by cmf and
 * user_id, shared by both routes.
 */
#include "password_reset_service.h"

#include "host_store.h"
#include "password_hasher.h"
#include "router.h"
#include "user_directory.h"

#include "app/clock.h"

#include <QSqlQuery>
#include <openssl/crypto.h>

namespace raz::testhost {

namespace {

// The attempts column starts at 0. The first two wrong codes raise it to 1 and then 2, and the
// third wrong code deletes the reset.
constexpr int MaxCodeAttempts = 3;

qint64 nowMs()
{
    return Clock::now().toMSecsSinceEpoch();
}

// "mary@example.com" -> "m***@example.com", "3175550100" -> "******0100".
QString maskContact(const QString& method, const QString& contact)
{
    if (method == QLatin1String("E")) {
        const qsizetype at = contact.indexOf(QLatin1Char('@'));
        return contact.left(1) + QStringLiteral("***") + contact.mid(at);
    }
    // Contacts that are not e-mail keep their last four characters. A contact of four characters
    // or fewer is shown whole, since the star count cannot go below zero.
    return QString(qMax<qsizetype>(0, contact.size() - 4), QLatin1Char('*')) + contact.right(4);
}

} // namespace

PasswordResetService::PasswordResetService(HostStore& store, UserDirectory& users) : m_store(store), m_users(users) {}

void PasswordResetService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/password/reset"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString userId = UserDirectory::key(body.text(QStringLiteral("user"), 8));
        // The path is upper-cased, so "a" and "p" are accepted too.
        const QString path = body.text(QStringLiteral("path"), 1).toUpper();
        if (path != QLatin1String("A") && path != QLatin1String("P"))
            throw HttpError(400, QStringLiteral("The reset path is \"A\" (authorisation code) or \"P\" (MOX Support)."));
        const auto user = m_users.user(cmf, userId);
        if (path == QLatin1String("A")) {
            // A known user with no verification method gets 409 before any code is made, pointing
            // them to the support path.
            if (user && user->authMethod.isEmpty())
                throw HttpError(409, QStringLiteral("No verification method is on file for this user. "
                                                    "Reset the password through MOX Support."));
            // An unknown user gets the same answer as a known one.
            const QString where = user ? maskContact(user->authMethod, user->authContact) : QStringLiteral("the contact on file");
            if (user) {
                const QString code = PasswordHasher::randomDigits(6);
                sendCode(cmf, userId, path, code, user->authMethod, user->authContact,
                         QStringLiteral("Your MOX authorization code is %1.").arg(code));
            }
            return HttpResponse::ok({{QStringLiteral("message"),
                                      QStringLiteral("An authorization code was sent to %1.").arg(where)}});
        }
        // The support path answers the same whether or not the user exists. A PIN is made and
        // queued only for a known user.
        if (user) {
            const QString pin = PasswordHasher::randomDigits(8);
            sendCode(cmf, userId, path, pin, QStringLiteral("SUPPORT"), QStringLiteral("MOX Support"),
                     QStringLiteral("Password reset PIN for user %1 of CMF %2: %3").arg(userId, cmf, pin));
        }
        return HttpResponse::ok({{QStringLiteral("message"),
                                  QStringLiteral("Your request was passed to MOX Support. "
                                                 "Call MOX Support to receive your reset PIN.")}});
    });

    router.add("POST", QStringLiteral("/v1/password/reset/confirm"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString userId = UserDirectory::key(body.text(QStringLiteral("user"), 8));
        const QString code = body.text(QStringLiteral("code"), 16).trimmed();
        const QString newPassword = body.text(QStringLiteral("newPassword"));
        const QString invalid = QStringLiteral("The code is not valid or has expired.");
        // Expired rows are filtered by the query itself, so an expired code and a missing one give
        // the same 403.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT code_hash, attempts FROM resets WHERE cmf = ? AND user_id = ? AND expires > ?"),
                                   {cmf, userId, nowMs()});
        if (!q.next())
            throw HttpError(403, invalid);
        const QByteArray stored = q.value(0).toByteArray();
        const QByteArray given = PasswordHasher::digest(code);
        // The size check comes first because CRYPTO_memcmp compares a fixed length and needs both
        // buffers to be at least that long.
        if (stored.size() != given.size() || CRYPTO_memcmp(stored.constData(), given.constData(), given.size()) != 0) {
            // A few tries only: the code is short.
            if (q.value(1).toInt() + 1 >= MaxCodeAttempts)
                m_store.exec(QStringLiteral("DELETE FROM resets WHERE cmf = ? AND user_id = ?"), {cmf, userId});
            else
                m_store.exec(QStringLiteral("UPDATE resets SET attempts = attempts + 1 WHERE cmf = ? AND user_id = ?"),
                             {cmf, userId});
            throw HttpError(403, invalid);
        }
        // The password is checked only after the code matches. If it is refused with 422, the
        // reset row is kept and the user can try another password with the same code.
        if (const QString problem = m_users.passwordProblem(userId, newPassword); !problem.isEmpty())
            throw HttpError(422, problem);
        m_users.setPassword(cmf, userId, newPassword);
        // The reset row is removed once it has been used, so the code cannot be used a second
        // time.
        m_store.exec(QStringLiteral("DELETE FROM resets WHERE cmf = ? AND user_id = ?"), {cmf, userId});
        return HttpResponse::ok({{QStringLiteral("message"), QStringLiteral("Your password was reset.")}});
    });
}

void PasswordResetService::sendCode(const QString& cmf, const QString& userId, const QString& path, const QString& code,
                                    const QString& channel, const QString& address, const QString& text)
{
    // INSERT OR REPLACE keeps one row per user: a new request replaces any earlier code and sets
    // attempts back to 0. The lifetime setting is in seconds, so a value of 600 gives an expiry
    // 600000 ms from now.
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO resets(cmf, user_id, path, code_hash, expires, attempts)"
                                " VALUES(?, ?, ?, ?, ?, 0)"),
                 {cmf, userId, path, PasswordHasher::digest(code),
                  nowMs() + m_store.integerSetting(QStringLiteral("reset_code_lifetime")) * 1000});
    // Only the outbox row carries the plain code. The resets table keeps only its digest.
    m_store.exec(QStringLiteral("INSERT INTO outbox(cmf, user_id, channel, address, text, created) VALUES(?, ?, ?, ?, ?, ?)"),
                 {cmf, userId, channel, address, text, nowMs()});
}

} // namespace raz::testhost
