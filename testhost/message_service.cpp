/*
 * Serves a company's message queue over HTTP and lets the host command line add to it. post writes
 * a row into the messages table, and the three routes read it back: the unread count, the unread
 * list, and a request that marks messages as read. Every route first resolves the caller's sign-on
 * through the token store and makes requestOwnCmf check that the requested CMF is the caller's
 * own. Rows are keyed by the CMF after UserDirectory::key, so posting and querying must both use
 * that same normalisation.
 */
#include "message_service.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"

#include "app/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSqlQuery>

namespace raz::testhost {

namespace {

// Normalises the given CMF with the same key that post stores. It answers 400 when that key is
// empty and 403 when it differs from the signed-on principal's CMF, so a caller can only read or
// change its own company's messages.
QString requireOwnCmf(const Principal& who, const QString& given)
{
    const QString cmf = UserDirectory::key(given);
    if (cmf.isEmpty())
        throw HttpError(400, QStringLiteral("Field 'cmf' is required"));
    if (cmf != who.cmf)
        throw HttpError(403, QStringLiteral("The sign-on does not cover CMF %1.").arg(cmf));
    return cmf;
}

} // namespace

MessageService::MessageService(HostStore& store, TokenStore& tokens) : m_store(store), m_tokens(tokens) {}

void MessageService::post(HostStore& store, const QString& cmf, const QString& text)
{
    // A text of only whitespace counts as empty and is refused before anything is written.
    if (text.trimmed().isEmpty())
        throw RazError(QStringLiteral("A message needs a text"));
    // created holds epoch milliseconds from the app clock; the list route turns it back into an
    // ISO UTC time.
    store.exec(QStringLiteral("INSERT INTO messages(cmf, text, created) VALUES(?, ?, ?)"),
               {UserDirectory::key(cmf), text, Clock::now().toMSecsSinceEpoch()});
}

void MessageService::addRoutes(Router& router)
{
    router.add("GET", QStringLiteral("/v1/messages/pending"), [this](const HttpRequest& req, const Router::Params&) {
        const QString cmf = requireOwnCmf(m_tokens.requirePrincipal(req), req.query.queryItemValue(QStringLiteral("cmf"), QUrl::FullyDecoded));
        // count(*) always returns exactly one row, so the single next() below is enough and an
        // empty queue gives 0.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT count(*) FROM messages WHERE cmf = ? AND read = 0"), {cmf});
        q.next();
        return HttpResponse::ok({{QStringLiteral("count"), q.value(0).toInt()}});
    });

    router.add("GET", QStringLiteral("/v1/messages"), [this](const HttpRequest& req, const Router::Params&) {
        const QString cmf = requireOwnCmf(m_tokens.requirePrincipal(req), req.query.queryItemValue(QStringLiteral("cmf"), QUrl::FullyDecoded));
        // Ordering by id returns the messages in insertion order, because ids are assigned as rows
        // are added.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT id, text, created FROM messages WHERE cmf = ? AND read = 0 ORDER BY id"), {cmf});
        QJsonArray list;
        while (q.next()) {
            list.append(QJsonObject{
                {QStringLiteral("id"), q.value(0).toLongLong()},
                {QStringLiteral("text"), q.value(1).toString()},
                {QStringLiteral("created"), QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC).toString(Qt::ISODate)},
            });
        }
        return HttpResponse::ok({{QStringLiteral("messages"), list}});
    });

    // The cmf field is checked before ids, so a caller naming another company gets 403 even when
    // its ids are malformed.
    router.add("POST", QStringLiteral("/v1/messages/read"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        const QString cmf = requireOwnCmf(who, body.text(QStringLiteral("cmf"), 8));
        const QJsonValue ids = body.object().value(QStringLiteral("ids"));
        if (!ids.isArray())
            throw HttpError(400, QStringLiteral("Field 'ids' must be a list of message numbers"));
        // Ids are marked one by one. If a later element is not a number, the 400 is thrown after
        // the earlier ids have already been updated.
        for (const QJsonValue& id : ids.toArray()) {
            if (!id.isDouble())
                throw HttpError(400, QStringLiteral("Field 'ids' must be a list of message numbers"));
            // Including the cmf in the WHERE clause makes an id that belongs to another company
            // match no row, so it is skipped without an error.
            m_store.exec(QStringLiteral("UPDATE messages SET read = 1 WHERE id = ? AND cmf = ?"),
                         {static_cast<qint64>(id.toDouble()), cmf});
        }
        return HttpResponse::ok();
    });
}

} // namespace raz::testhost
