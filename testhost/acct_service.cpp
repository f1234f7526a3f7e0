/*
 * Serves the test host's accounting routes. Each company (CMF) stores its posting templates as
 * text in acct_templates, one row per CMF and table code; the posting route reads all five back
 * and passes them, with the ledger, to PostingGenerator. The table and posting routes need a
 * principal from the token store whose CMF matches the one asked for. The JEX route checks
 * web-service credentials carried in the body instead and shapes its reply from the "jex_status"
 * setting. Each refusal is thrown as an HttpError carrying its status.
 */
#include "acct_service.h"

#include "host_ledger.h"
#include "host_store.h"
#include "posting_generator.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"
#include "web_service_auth.h"

#include "app/raz_error.h"

#include <QJsonObject>
#include <QXmlStreamReader>

namespace raz::testhost {

namespace {

// The only codes tableCode accepts, and the order in which the posting route reads the tables.
const QStringList kCodes = {QStringLiteral("ADP"), QStringLiteral("RR"), QStringLiteral("DEF"), QStringLiteral("HDR"),
                            QStringLiteral("DTL")};

// The settings tables carry the DMS passwords in a member the logs mask.
QString member(const QString& code)
{
    // The same member is used to read a sent table and to return it, so each table goes back under
    // the name it came in.
    return code == QLatin1String("ADP") || code == QLatin1String("RR") ? QStringLiteral("settingsPassword") : QStringLiteral("text");
}

QString signedOnCmf(const Principal& who, const QString& given)
{
    // UserDirectory::key normalises the given CMF; an empty result or one that differs from the
    // principal's gives 403, so a token reaches only its own company.
    const QString cmf = UserDirectory::key(given);
    if (cmf.isEmpty() || cmf != who.cmf)
        throw HttpError(403, QStringLiteral("The sign-on does not cover CMF %1.").arg(given));
    return cmf;
}

QString tableCode(const QString& given)
{
    // For example " rr " becomes "RR" and is accepted, while "XYZ" gives 400.
    const QString code = given.trimmed().toUpper();
    if (!kCodes.contains(code))
        throw HttpError(400, QStringLiteral("Unknown table %1").arg(given));
    return code;
}

// The JEX service's answer to a journal voucher, after the drill "jex_status".
HttpResponse jexAnswer(const QString& request, const QString& drill)
{
    QString store;
    QXmlStreamReader xml(request);
    // The whole request is scanned; with several RequestData elements the last StoreNo wins, and
    // with none the store stays empty.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("RequestData"))
            store = xml.attributes().value(QStringLiteral("StoreNo")).toString();
    if (xml.hasError() || request.trimmed().isEmpty())
        throw HttpError(400, QStringLiteral("The journal voucher is not readable XML."));
    QString body;
    // "fatal" and "700" pick the failure bodies; any other drill, including an empty one, answers
    // success.
    if (drill == QLatin1String("fatal"))
        body = QStringLiteral("<Status>Failure</Status><Severity>Fatal</Severity><Error>Accounting period is closed</Error>");
    else if (drill == QLatin1String("700"))
        body = QStringLiteral("<StatusCode>700</StatusCode><Status></Status><GenTransStatus>Posted with warnings: control number missing</GenTransStatus>");
    else
        body = QStringLiteral("<Status>Success</Status>");
    // The store number is HTML-escaped, so a '<' or '&' in it stays text inside the reply XML.
    const QString reply = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE ResponseData SYSTEM \"rr-gej.dtd\">\n<ResponseData>")
        + body + QStringLiteral("<StoreNo>") + store.toHtmlEscaped() + QStringLiteral("</StoreNo></ResponseData>\n");
    // The JSON always says success; the voucher's own outcome lives only in the reply XML.
    return HttpResponse::ok({{QStringLiteral("success"), true}, {QStringLiteral("message"), QString()}, {QStringLiteral("reply"), reply}});
}

} // namespace

AcctService::AcctService(HostStore& store, TokenStore& tokens, HostLedger& ledger, const WebServiceAuth& auth)
    : m_store(store), m_tokens(tokens), m_ledger(ledger), m_auth(auth)
{
    // The primary key keeps one template per company and table; a repeated POST replaces it
    // through the upsert below.
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS acct_templates(cmf TEXT NOT NULL, code TEXT NOT NULL,"
                                " text TEXT NOT NULL, PRIMARY KEY(cmf, code))"));
}

QString AcctService::table(const QString& cmf, const QString& code) const
{
    // No row gives an empty text, which the callers read as "nothing on file".
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT text FROM acct_templates WHERE cmf = ? AND code = ?"), {cmf, code});
    return q.next() ? q.value(0).toString() : QString();
}

void AcctService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/acct/tables"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        const QString cmf = signedOnCmf(who, body.text(QStringLiteral("cmf")));
        const QString code = tableCode(body.text(QStringLiteral("table")));
        const QString text = body.object().value(member(code)).toString();
        // Empty templates are refused with 422, so an empty text can only mean that no table is
        // stored.
        if (text.isEmpty())
            throw HttpError(422, QStringLiteral("The %1 table has no rows.").arg(code));
        m_store.exec(QStringLiteral("INSERT INTO acct_templates(cmf, code, text) VALUES(?, ?, ?)"
                                    " ON CONFLICT(cmf, code) DO UPDATE SET text = excluded.text"),
                     {cmf, code, text});
        return HttpResponse::ok();
    });
    router.add("GET", QStringLiteral("/v1/acct/tables"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const QString cmf = signedOnCmf(who, req.query.queryItemValue(QStringLiteral("cmf")));
        const QString code = tableCode(req.query.queryItemValue(QStringLiteral("table")));
        const QString text = table(cmf, code);
        if (text.isEmpty())
            throw HttpError(404, QStringLiteral("No %1 table on file for %2.").arg(code, cmf));
        return HttpResponse::ok({{member(code), text}});
    });
    router.add("POST", QStringLiteral("/v1/acct/posting"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        const QString cmf = signedOnCmf(who, body.text(QStringLiteral("cmf")));
        const QDate day = QDate::fromString(body.text(QStringLiteral("day")), QStringLiteral("yyyyMMdd"));
        const QString interfaceCode = body.text(QStringLiteral("interface")).toUpper();
        if (!day.isValid() || (interfaceCode != QLatin1String("ADP") && interfaceCode != QLatin1String("RR")))
            throw HttpError(400, QStringLiteral("A posting needs a day (yyyymmdd) and the interface ADP or RR."));
        // Tables not on file go in as empty texts; PostingGenerator decides whether that can be
        // posted.
        QHash<QString, QString> tables;
        for (const QString& code : kCodes)
            tables.insert(code, table(cmf, code));
        QJsonObject files;
        try {
            const auto generated = PostingGenerator(tables, m_ledger).generate(cmf, day, interfaceCode);
            for (auto it = generated.cbegin(); it != generated.cend(); ++it)
                files.insert(it.key(), it.value());
        } catch (const RazError& e) {
            // A generator failure becomes 422 with its message.
            throw HttpError(422, e.text());
        }
        return HttpResponse::ok({{QStringLiteral("filesPassword"), files}});
    });
    router.add("POST", QStringLiteral("/v1/ws/jex"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        // The web-service credentials in the body are checked before the drill is read; the
        // returned caller is not needed here.
        m_auth.require(body, QStringLiteral("POLK"));
        // The setting is read on each call, trimmed and lowercased, so " Fatal " selects the fatal
        // drill and a change applies from the next request.
        const QString drill = m_store.setting(QStringLiteral("jex_status")).trimmed().toLower();
        if (drill == QLatin1String("unavailable"))
            throw HttpError(503, QStringLiteral("The JEX journal voucher service is not available on this host."));
        return jexAnswer(body.optionalText(QStringLiteral("request"), 16 * 1024 * 1024), drill);
    });
}

} // namespace raz::testhost
