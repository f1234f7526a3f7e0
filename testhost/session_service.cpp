/*
 * Adds two routes for the signed-on user's host sessions. POST stores a row in the sessions table
 * and answers with its new id and mode, and DELETE stamps the closing time on an open session.
 * Both first resolve the bearer token to a principal through TokenStore, so the token's cmf and
 * user scope every write.
 */
#include "session_service.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"

#include "app/clock.h"

#include <QSqlQuery>

namespace raz::testhost {

SessionService::SessionService(HostStore& store, TokenStore& tokens) : m_store(store), m_tokens(tokens) {}

void SessionService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/sessions"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        const int mode = body.integer(QStringLiteral("mode"));
        if (mode != 0 && mode != 1)
            throw HttpError(400, QStringLiteral("Session mode is 0 (transactions) or 1 (overnight list)."));
        // The user named in the body is normalised with UserDirectory::key and must equal the
        // token's own user, so a token cannot open a session for another user.
        const QString user = UserDirectory::key(body.text(QStringLiteral("user"), 8));
        if (user != who.userId)
            throw HttpError(403, QStringLiteral("The sign-on belongs to another user."));
        const QString product = body.optionalText(QStringLiteral("product"));
        QSqlQuery q = m_store.exec(QStringLiteral("INSERT INTO sessions(token_hash, cmf, user_id, mode, product, opened)"
                                                  " VALUES(?, ?, ?, ?, ?, ?) RETURNING id"),
                                   {who.tokenDigest, who.cmf, who.userId, mode, product, Clock::now().toMSecsSinceEpoch()});
        // RETURNING id yields one row, and next() moves onto it so that value(0) reads the new id.
        q.next();
        return HttpResponse::json(201, {{QStringLiteral("session"), q.value(0).toLongLong()},
                                        {QStringLiteral("mode"), mode}});
    });

    router.add("DELETE", QStringLiteral("/v1/sessions/{id}"), [this](const HttpRequest& req, const Router::Params& params) {
        const Principal who = m_tokens.requirePrincipal(req);
        bool ok = false;
        // A path id that is not a number becomes -1 instead of raising a parse error, so it goes
        // through the same update and its not-found answer.
        const qint64 id = params.value(0).toLongLong(&ok);
        // The WHERE clause binds the close to the caller's cmf and user and to closed IS NULL. A
        // session of someone else, or one already closed, returns no row, so closing the same
        // session twice gives 404 the second time.
        QSqlQuery q = m_store.exec(QStringLiteral("UPDATE sessions SET closed = ? WHERE id = ? AND cmf = ? AND user_id = ?"
                                                  " AND closed IS NULL RETURNING id"),
                                   {Clock::now().toMSecsSinceEpoch(), ok ? id : -1, who.cmf, who.userId});
        if (!q.next())
            throw HttpError(404, QStringLiteral("No open session %1.").arg(params.value(0)));
        return HttpResponse::ok();
    });
}

} // namespace raz::testhost
