/*
 * Checks the members every web-service JSON call shares (environment, ticket and an optional
 * token) and returns the CMF and user the call names once all agree. require and requireWithMarker
 * both run check and differ only in how the token member is judged. Every ticket or token refusal
 * raises the same 401 text, while a wrong environment gives 400.
 */
#include "web_service_auth.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"

namespace raz::testhost {

WebServiceAuth::WebServiceAuth(HostStore& store, TokenStore& tokens) : m_store(store), m_tokens(tokens) {}

QString WebServiceAuth::refusedText()
{
    return QStringLiteral("Failed to authenticate: ticket is expired or not valid.");
}

WebCaller WebServiceAuth::require(const JsonBody& body, const QString& ticketService) const
{
    return check(body, ticketService, false);
}

WebCaller WebServiceAuth::requireWithMarker(const JsonBody& body, const QString& ticketService) const
{
    return check(body, ticketService, true);
}

WebCaller WebServiceAuth::check(const JsonBody& body, const QString& ticketService, bool marker) const
{
    const QString environment = body.optionalText(QStringLiteral("environment"), 1);
    // Region "PROD" expects environment "0"; any other region, set or not, expects "1".
    const QString expected = m_store.setting(QStringLiteral("region")) == QLatin1String("PROD") ? QStringLiteral("0")
                                                                                              : QStringLiteral("1");
    if (environment != expected)
        throw HttpError(400, QStringLiteral("Field 'environment' must be \"%1\" on this host.").arg(expected));

    // CMF and user are normalised with UserDirectory::key before being compared with the ticket's
    // holder.
    const QString cmf = UserDirectory::key(body.optionalText(QStringLiteral("cmf"), 8));
    const QString user = UserDirectory::key(body.optionalText(QStringLiteral("user"), 8));
    const auto holder = m_tokens.verifyTicket(body.optionalText(QStringLiteral("ticket")), ticketService);
    // The ticket must exist, be unexpired, be issued for this ticket service and belong to the
    // same CMF and user; each miss gives the same 401.
    if (!holder || holder->cmf != cmf || holder->userId != user)
        throw HttpError(401, refusedText());

    const QString token = body.optionalText(QStringLiteral("token"));
    // For the marker check the token must equal the "nmvtis_token_marker" setting exactly, case
    // included.
    if (marker) {
        if (token != m_store.setting(QStringLiteral("nmvtis_token_marker")))
            throw HttpError(401, refusedText());
    } else if (!token.isEmpty()) {
        const auto signedOn = m_tokens.principal(token);
        if (!signedOn || signedOn->cmf != cmf || signedOn->userId != user)
            throw HttpError(401, refusedText());
    }
    return {cmf, user};
}

} // namespace raz::testhost
