/*
 * Matches request paths against registered routes segment by segment, turns handler outcomes into
 * HTTP answers, and reads JSON request bodies with checked access to their fields. Routes are
 * tried in the order add registered them, and the first route whose path and method both match
 * serves the request. JsonBody checks the content type and parses the body once, in its
 * constructor. Its accessors then raise HttpError, which dispatch turns into the matching 4xx
 * answer.
 */
#include "router.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cstdio>

namespace raz::testhost {

void Router::add(const QByteArray& method, const QString& pattern, Handler handler)
{
    // Empty parts are dropped, so "/v1/ws/ruz", "v1/ws/ruz/" and "//v1/ws/ruz" all give the same
    // three segments; dispatch splits request paths the same way.
    m_routes.push_back({method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

HttpResponse Router::dispatch(const HttpRequest& request) const
{
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Collects the methods of routes whose path matched but whose method did not; a later route
    // with the same path and the right method still serves the request.
    QByteArrayList allowed;
    for (const Route& route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        Params params;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString& p = route.segments[i];
            // A braced segment captures whatever the request has in that place; a literal segment
            // must match exactly, case included.
            if (p.startsWith(QLatin1Char('{')) && p.endsWith(QLatin1Char('}')))
                params << segments[i];
            else
                match = p == segments[i];
        }
        if (!match)
            continue;
        if (route.method != request.method) {
            allowed << route.method;
            continue;
        }
        try {
            return route.handler(request, params);
        } catch (const HttpError& e) {
            return HttpResponse::error(e.status(), e.text());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "raz-testhost: %s %s failed: %s\n", request.method.constData(),
                         qPrintable(request.path), e.what());
            return HttpResponse::error(500, QStringLiteral("Internal host error"));
        }
    }
    // With only POST /v1/ws/ruz registered, GET /v1/ws/ruz ends here with 405 and "Allow: POST",
    // while GET /v1/ws falls through to 404.
    if (!allowed.isEmpty()) {
        HttpResponse r = HttpResponse::error(405, QStringLiteral("Method not allowed"));
        r.headers.append({"Allow", allowed.join(", ")});
        return r;
    }
    return HttpResponse::error(404, QStringLiteral("No such resource"));
}

JsonBody::JsonBody(const HttpRequest& request)
{
    // Lowercases the header and tests only its prefix, so "Application/JSON; charset=utf-8" is
    // accepted.
    if (!request.header("content-type").toLower().startsWith("application/json"))
        throw HttpError(415, QStringLiteral("Request body must be application/json"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw HttpError(400, QStringLiteral("Bad JSON body at offset %1: %2").arg(error.offset).arg(error.errorString()));
    if (!doc.isObject())
        throw HttpError(400, QStringLiteral("JSON body must be an object"));
    m_object = doc.object();
}

QString JsonBody::optionalText(const QString& name, int maxLength) const
{
    const QJsonValue v = m_object.value(name);
    // An absent member and JSON null both read as empty text, as does an empty string, which
    // text() then refuses as missing.
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw HttpError(400, QStringLiteral("Field '%1' must be text").arg(name));
    const QString s = v.toString();
    if (s.size() > maxLength)
        throw HttpError(400, QStringLiteral("Field '%1' is longer than %2 characters").arg(name).arg(maxLength));
    return s;
}

QString JsonBody::text(const QString& name, int maxLength) const
{
    const QString s = optionalText(name, maxLength);
    if (s.isEmpty())
        throw HttpError(400, QStringLiteral("Field '%1' is required").arg(name));
    return s;
}

int JsonBody::integer(const QString& name) const
{
    const QJsonValue v = m_object.value(name);
    // Refuses a missing member, a non-number, and any number that differs from its int conversion,
    // such as 3.5.
    if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()))
        throw HttpError(400, QStringLiteral("Field '%1' must be a whole number").arg(name));
    return v.toInt();
}

} // namespace raz::testhost
