#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace raz::testhost {

// An answer to one request. Bodies are JSON; errors carry {"error": text}.
struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A drill: the connection is closed without an answer.
    bool dropConnection = false;

    static HttpResponse json(int status, const QJsonObject& object);
    static HttpResponse ok(const QJsonObject& object = {}) { return json(200, object); }
    static HttpResponse error(int status, const QString& text);
    static HttpResponse dropped()
    {
        HttpResponse r;
        r.dropConnection = true;
        return r;
    }

    // The full message on the wire, with the connection header that says whether
    // the server keeps the connection.
    QByteArray serialize(bool keepAlive) const;
};

QByteArray reasonPhrase(int status);

} // namespace raz::testhost
