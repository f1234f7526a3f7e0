/*
 * Serves the test host's ATC single-sign-on. The sso and send web-service calls share a credential
 * check and a key check. sso either links an ATC customer account to the caller's CMF or opens a
 * sign-on page; send opens a page that carries a deal. A browser GET of the page's address shows
 * the signed-on user and any deal. Each page code is a random text stored only as a digest in
 * atc_pages, with an expiry from the "atc_page_lifetime" setting. Links live in atc_links, one row
 * per CMF. Refusals in the calls answer HTTP 200 with success false; only the page route uses
 * other statuses.
 */
#include "atc_service.h"

#include "host_store.h"
#include "password_hasher.h"
#include "router.h"
#include "user_directory.h"
#include "web_service_auth.h"

#include "app/clock.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace raz::testhost {

namespace {

qint64 nowMs()
{
    // Creation, expiry and link times are all stored in this unit, milliseconds since the epoch.
    return Clock::now().toMSecsSinceEpoch();
}

HttpResponse refused(const QString& error)
{
    // A refusal is still HTTP 200; the reason is given under both "message" and "errorMessage".
    return HttpResponse::ok({{QStringLiteral("success"), false},
                             {QStringLiteral("message"), error},
                             {QStringLiteral("errorMessage"), error}});
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

HttpResponse page(int status, const QString& title, const QString& content)
{
    // The title is escaped here but the content is not, so callers escape each value they put in
    // it, as the page route does. The policy allows no sources except the inline style.
    HttpResponse r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.headers.append(qMakePair(QByteArray("Content-Security-Policy"), QByteArray("default-src 'none'; style-src 'unsafe-inline'")));
    r.body = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>%1</title>"
                            "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                            "td,th{border:1px solid #999;padding:2px 8px;text-align:left}</style></head>"
                            "<body><h1>%1</h1>%2</body></html>\n")
                 .arg(escaped(title), content)
                 .toUtf8();
    return r;
}

} // namespace

AtcService::AtcService(HostStore& store, const UserDirectory& users, const WebServiceAuth& auth,
                       std::function<QString()> baseUrl)
    : m_store(store), m_users(users), m_auth(auth), m_baseUrl(std::move(baseUrl))
{
    createSchema();
}

void AtcService::createSchema()
{
    // Only the digest of a code is stored; the page route digests the code from the path again to
    // find the row.
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS atc_pages(code_hash BLOB PRIMARY KEY, cmf TEXT NOT NULL,"
                                " user_id TEXT NOT NULL, user_name TEXT NOT NULL, vin TEXT NOT NULL, deal TEXT NOT NULL,"
                                " created INTEGER NOT NULL, expires INTEGER NOT NULL)"));
    // One link per CMF; linking again replaces it through the upsert in the sso route.
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS atc_links(cmf TEXT PRIMARY KEY, customer TEXT NOT NULL,"
                                " atc_user TEXT NOT NULL, dms TEXT NOT NULL, enterprise_id TEXT NOT NULL,"
                                " store_id TEXT NOT NULL, linked INTEGER NOT NULL)"));
}

void AtcService::addRoutes(Router& router)
{
    // Checks what both calls carry; returns an empty text when the call may go on.
    const auto problem = [this](const JsonBody& body, const WebCaller& caller) -> QString {
        // The applicationId must equal the host's setting exactly.
        if (body.optionalText(QStringLiteral("applicationId"), 64) != m_store.setting(QStringLiteral("atc_application_id")))
            return QStringLiteral("The ATC application identifier is not known to this host.");
        const auto company = m_users.company(caller.cmf);
        // With jurisdiction "IN" and CMF "123" the dealerKey must be "IN_123" and the ssoKey
        // "IN_123" followed by the user id. The sent keys are uppercased, so stored parts in lower
        // case never match; an unknown company leaves the key "_123".
        const QString dealerKey = (company ? company->jurisdiction : QString()) + QLatin1Char('_') + caller.cmf;
        if (body.optionalText(QStringLiteral("dealerKey"), 64).toUpper() != dealerKey
            || body.optionalText(QStringLiteral("ssoKey"), 64).toUpper() != dealerKey + caller.userId)
            return QStringLiteral("The single-sign-on keys do not belong to the signed-on user.");
        return {};
    };

    const auto openPage = [this](const WebCaller& caller, const QString& userName, const QString& vin,
                                 const QString& deal) {
        // The lifetime setting is multiplied by 1000, so it is in seconds: 600 keeps a page for
        // 600000 ms. The plain code appears only in the returned address.
        const QString code = PasswordHasher::randomText(24);
        const qint64 now = nowMs();
        m_store.exec(QStringLiteral("INSERT INTO atc_pages(code_hash, cmf, user_id, user_name, vin, deal, created,"
                                    " expires) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                     {PasswordHasher::digest(code), caller.cmf, caller.userId, userName, vin, deal, now,
                      now + m_store.integerSetting(QStringLiteral("atc_page_lifetime")) * 1000});
        return m_baseUrl() + QStringLiteral("/atc/") + code;
    };

    router.add("POST", QStringLiteral("/v1/ws/atc/sso"), [this, problem, openPage](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const WebCaller caller = m_auth.require(body, QStringLiteral("POLK"));
        if (const QString why = problem(body, caller); !why.isEmpty())
            return refused(why);
        const QString customer = body.optionalText(QStringLiteral("atcCustomerName")).trimmed();
        const QString atcUser = body.optionalText(QStringLiteral("atcUserName")).trimmed();
        const QString atcPassword = body.optionalText(QStringLiteral("atcPassword"));
        // No account fields at all means a plain sign-on page with no VIN and no deal.
        if (customer.isEmpty() && atcUser.isEmpty() && atcPassword.isEmpty()) {
            const QString address = openPage(caller, body.optionalText(QStringLiteral("userName")), QString(), QString());
            return HttpResponse::ok({{QStringLiteral("success"), true}, {QStringLiteral("signOnAddress"), address}});
        }
        // Linking an ATC customer account. The test host has no ATC accounts of
        // its own: any complete set of values links, and the password is not kept.
        if (customer.isEmpty() || atcUser.isEmpty() || atcPassword.isEmpty())
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("message"), QStringLiteral("The ATC customer name, user name and password are all needed.")},
                                     {QStringLiteral("infoMessage"), QStringLiteral("The ATC customer name, user name and password are all needed.")}});
        // The password is not passed to the store; linked records the time of the latest link.
        m_store.exec(QStringLiteral("INSERT INTO atc_links(cmf, customer, atc_user, dms, enterprise_id, store_id, linked)"
                                    " VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(cmf) DO UPDATE SET"
                                    " customer = excluded.customer, atc_user = excluded.atc_user, dms = excluded.dms,"
                                    " enterprise_id = excluded.enterprise_id, store_id = excluded.store_id,"
                                    " linked = excluded.linked"),
                     {caller.cmf, customer, atcUser, body.optionalText(QStringLiteral("dms")),
                      body.optionalText(QStringLiteral("enterpriseId")), body.optionalText(QStringLiteral("storeId")), nowMs()});
        return HttpResponse::ok({{QStringLiteral("success"), true},
                                 {QStringLiteral("infoMessage"), QStringLiteral("ATC customer %1 is linked to %2.").arg(customer, caller.cmf)}});
    });

    router.add("POST", QStringLiteral("/v1/ws/atc/send"), [this, problem, openPage](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const WebCaller caller = m_auth.require(body, QStringLiteral("POLK"));
        if (const QString why = problem(body, caller); !why.isEmpty())
            return refused(why);
        const QString deal = body.optionalText(QStringLiteral("deal"), 64 * 1024);
        QJsonParseError error;
        // The deal must parse as a JSON object; for valid JSON that is not an object, the reason
        // is "not an object" at offset 0.
        const QJsonDocument doc = QJsonDocument::fromJson(deal.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return refused(QStringLiteral("The deal (field 'deal') is not a JSON object: %1 at offset %2.")
                               .arg(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object"))
                               .arg(error.offset));
        // The VIN is trimmed and uppercased and may be empty; the deal is kept as the text sent,
        // not as reparsed JSON.
        const QString vin = body.optionalText(QStringLiteral("vin"), 32).trimmed().toUpper();
        const QString address = openPage(caller, body.optionalText(QStringLiteral("userName")), vin, deal);
        return HttpResponse::ok({{QStringLiteral("success"), true},
                                 {QStringLiteral("signOnAddress"), address},
                                 {QStringLiteral("infoMessage"), QStringLiteral("Deal for VIN %1 handed over to ATC.").arg(vin)}});
    });

    router.add("GET", QStringLiteral("/atc/{code}"), [this](const HttpRequest&, const Router::Params& params) {
        // A code is found only before its expiry (strictly later than now). Viewing does not
        // delete the row, so the address opens again until it expires.
        QSqlQuery q = m_store.exec(QStringLiteral("SELECT cmf, user_id, user_name, vin, deal FROM atc_pages"
                                                  " WHERE code_hash = ? AND expires > ?"),
                                   {PasswordHasher::digest(params.value(0)), nowMs()});
        if (!q.next())
            return page(404, QStringLiteral("ATC"), QStringLiteral("<p>This address has expired or is not known. "
                                                                   "Open ATC again from the RAZ client.</p>"));
        const QString cmf = q.value(0).toString();
        // Columns 0 to 4 are cmf, user_id, user_name, vin and deal; the company name falls back to
        // the CMF.
        const auto company = m_users.company(cmf);
        QString content = QStringLiteral("<p>Signed on as %1 (%2) for %3 (%4).</p>")
                              .arg(escaped(q.value(2).toString()), escaped(q.value(1).toString()),
                                   escaped(company ? company->name : cmf), escaped(cmf));
        const QString deal = q.value(4).toString();
        // Pages opened by sso store an empty deal.
        if (deal.isEmpty()) {
            content += QStringLiteral("<p>No deal was handed over.</p>");
        } else {
            content += QStringLiteral("<h2>Deal for VIN %1</h2><table><tr><th>Item</th><th>Value</th></tr>")
                           .arg(escaped(q.value(3).toString()));
            // The deal was checked to be an object when send stored it. A QJsonObject iterates its
            // keys in sorted order, one table row per top-level member.
            const QJsonObject object = QJsonDocument::fromJson(deal.toUtf8()).object();
            for (auto it = object.begin(); it != object.end(); ++it)
                content += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                               .arg(escaped(it.key()), escaped(it.value().toVariant().toString()));
            content += QStringLiteral("</table>");
        }
        return page(200, QStringLiteral("ATC"), content);
    });
}

} // namespace raz::testhost
