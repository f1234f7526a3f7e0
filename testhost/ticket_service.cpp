/*
 * Adds routes for the bearer token and for service tickets, all backed by TokenStore. The token
 * state, sign-off and ticket issue routes first resolve the bearer token to a principal. The
 * verify route takes no token and checks a ticket from the body against a service name.
 */
#include "ticket_service.h"

#include "router.h"
#include "token_store.h"

namespace raz::testhost {

TicketService::TicketService(TokenStore& tokens) : m_tokens(tokens) {}

void TicketService::addRoutes(Router& router)
{
    router.add("GET", QStringLiteral("/v1/token"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        return HttpResponse::ok({{QStringLiteral("cmf"), who.cmf},
                                 {QStringLiteral("user"), who.userId},
                                 {QStringLiteral("expiresIn"), TokenStore::secondsLeft(who.expiresAt)}});
    });

    router.add("DELETE", QStringLiteral("/v1/token"), [this](const HttpRequest& req, const Router::Params&) {
        // The token is checked before it is dropped, so a request whose token fails
        // requirePrincipal never reaches dropToken.
        m_tokens.requirePrincipal(req);
        m_tokens.dropToken(QString::fromLatin1(req.bearerToken()));
        return HttpResponse::ok();
    });

    router.add("POST", QStringLiteral("/v1/tickets"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        // The ticket is issued for the token's own principal and the named service, and its expiry
        // is reported as seconds left.
        const Ticket t = m_tokens.issueTicket(who, body.text(QStringLiteral("service"), 32));
        return HttpResponse::ok({{QStringLiteral("ticket"), t.text},
                                 {QStringLiteral("service"), t.service},
                                 {QStringLiteral("expiresIn"), TokenStore::secondsLeft(t.expiresAt)}});
    });

    router.add("POST", QStringLiteral("/v1/tickets/verify"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        // A ticket that does not verify for this service is answered with status 200 and valid
        // false rather than an error status, so callers must test the flag.
        const auto who = m_tokens.verifyTicket(body.text(QStringLiteral("ticket")), body.text(QStringLiteral("service"), 32));
        if (!who)
            return HttpResponse::ok({{QStringLiteral("valid"), false}});
        return HttpResponse::ok({{QStringLiteral("valid"), true},
                                 {QStringLiteral("cmf"), who->cmf},
                                 {QStringLiteral("user"), who->userId},
                                 {QStringLiteral("expiresIn"), TokenStore::secondsLeft(who->expiresAt)}});
    });
}

} // namespace raz::testhost
