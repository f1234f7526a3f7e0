/*
 * Registers a route for each web service this host does not provide. Each route still checks the
 * caller against the "POLK" marker first, so bad credentials are reported before the 503 that
 * names the missing service.
 */
#include "pending_web_services.h"

#include "router.h"
#include "web_service_auth.h"

namespace raz::testhost {

PendingWebServices::PendingWebServices(const WebServiceAuth& auth) : m_auth(auth) {}

void PendingWebServices::addRoutes(Router& router)
{
    const struct {
        const char* path;
        const char* name;
    } pending[] = {
        {"/v1/ws/docimaging", "The document image service"},
    };
    for (const auto& p : pending) {
        const QString name = QString::fromLatin1(p.name);
        // The display name is captured by value, so each route keeps its own copy after the table
        // goes out of scope.
        router.add("POST", QString::fromLatin1(p.path), [this, name](const HttpRequest& req, const Router::Params&) -> HttpResponse {
            m_auth.require(JsonBody(req), QStringLiteral("POLK"));
            throw HttpError(503, QStringLiteral("%1 is not available on this host.").arg(name));
        });
    }
}

} // namespace raz::testhost
