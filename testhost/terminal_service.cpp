/*
 * Adds three routes: the host's name, version and region; registration of a machine under a known
 * company, answered with its PC identifier; and whether a newer release is set than the product
 * the caller names. None of these routes reads a bearer token. They use only the store's settings,
 * the terminals table and the company lookup.
 */
#include "terminal_service.h"

#include "host_store.h"
#include "router.h"
#include "user_directory.h"

#include "app/clock.h"

#include <QSqlQuery>

namespace raz::testhost {

TerminalService::TerminalService(HostStore& store, UserDirectory& users)
    : m_store(store), m_users(users)
{
}

void TerminalService::addRoutes(Router& router)
{
    router.add("GET", QStringLiteral("/v1/host"), [this](const HttpRequest&, const Router::Params&) {
        return HttpResponse::ok({{QStringLiteral("name"), QStringLiteral("raz-testhost")},
                                 {QStringLiteral("version"), QStringLiteral(RAZ_VERSION)},
                                 {QStringLiteral("region"), m_store.setting(QStringLiteral("region"))}});
    });

    // Registers the terminal (idempotent) and answers its PC identification.
    router.add("POST", QStringLiteral("/v1/terminal"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString machine = body.text(QStringLiteral("machine"), 128);
        const QString product = body.optionalText(QStringLiteral("product"));
        if (!m_users.company(cmf))
            throw HttpError(404, QStringLiteral("The host knows no company with CMF %1.").arg(cmf));
        // The upsert keeps one row per (cmf, machine). A repeat call only updates the product and
        // keeps first_seen and the id, so the same machine gets the same pcid each time.
        m_store.exec(QStringLiteral("INSERT INTO terminals(cmf, machine, product, first_seen) VALUES(?, ?, ?, ?)"
                                    " ON CONFLICT(cmf, machine) DO UPDATE SET product = excluded.product"),
                     {cmf, machine, product, Clock::now().toMSecsSinceEpoch()});
        // The id is read back with a separate SELECT because the upsert statement returns no row.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT id FROM terminals WHERE cmf = ? AND machine = ?"), {cmf, machine});
        q.next();
        // The id is zero-padded to six digits, so id 42 gives PC000042. An id above 999999 simply
        // comes out longer.
        return HttpResponse::ok({{QStringLiteral("pcid"), QStringLiteral("PC%1").arg(q.value(0).toLongLong(), 6, 10, QLatin1Char('0'))}});
    });

    router.add("GET", QStringLiteral("/v1/update"), [this](const HttpRequest& req, const Router::Params&) {
        const QString product = req.query.queryItemValue(QStringLiteral("product"), QUrl::FullyDecoded);
        const QString latest = m_store.setting(QStringLiteral("latest_product"));
        // pending is true only when a latest release is set and differs from the product the
        // caller named. An empty setting never reports an update.
        return HttpResponse::ok({{QStringLiteral("pending"), !latest.isEmpty() && latest != product},
                                 {QStringLiteral("latest"), latest}});
    });
}

} // namespace raz::testhost
