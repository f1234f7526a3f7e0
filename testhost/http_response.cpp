/*
 * Builds HTTP/1.1 responses. json() wraps a JSON object as a compact body under a status, and
 * error() reuses it for an {"error": text} body. serialize() writes the status line, the fixed
 * headers, any extra headers and the body into one buffer ready for the socket. The reason phrase
 * comes from a lookup table keyed by status code.
 */
#include "http_response.h"

#include <QJsonDocument>

namespace raz::testhost {

QByteArray reasonPhrase(int status)
{
    // Unlisted codes still get a status line, with the phrase "Unknown", so any integer status can
    // be serialized.
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

HttpResponse HttpResponse::json(int status, const QJsonObject& object)
{
    HttpResponse r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

HttpResponse HttpResponse::error(int status, const QString& text)
{
    return json(status, QJsonObject{{QStringLiteral("error"), text}});
}

QByteArray HttpResponse::serialize(bool keepAlive) const
{
    QByteArray out;
    // Reserves room for the fixed headers and the body so most appends do not reallocate; long
    // extra headers may still grow the buffer.
    out.reserve(160 + body.size());
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!body.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    // Content-Length is written even for an empty body ("0"), so a kept-alive client knows where
    // this message ends and the next one begins.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "Cache-Control: no-store\r\n";
    // Extra headers come after the standard ones, in list order, with no check for duplicates.
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

} // namespace raz::testhost
