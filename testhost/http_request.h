#pragma once

#include <QStringList>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace raz::testhost {

// One HTTP/1.x request as the parser hands it over. Header names are lower case.
struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QString path;
    QUrlQuery query;
    int minorVersion = 1;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& lowerName) const;
    // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 only when asked.
    bool keepAlive() const;
    // The token of an "Authorization: Bearer ..." header, empty when there is none.
    QByteArray bearerToken() const;
};

// Incremental parser for requests arriving on one connection. Feed it bytes as they
// come; take() hands out complete requests in order (pipelined requests included).
// Anything malformed or over a limit ends in Error with the status to answer; the
// connection is closed after that answer because the stream is no longer in step.
class HttpRequestParser {
public:
    struct Limits {
        int maxRequestLine = 8 * 1024;
        int maxHeaderBytes = 16 * 1024;
        int maxHeaders = 64;
        qint64 maxBody = 1024 * 1024;
        // Paths whose requests carry files (document pages) and the body they may have.
        QStringList largeBodyPaths = {QStringLiteral("/v1/ws/docimaging")};
        qint64 maxLargeBody = 64 * 1024 * 1024;
    };
    enum class State { NeedMore, Complete, Error };

    HttpRequestParser();
    explicit HttpRequestParser(Limits limits);

    void feed(const QByteArray& data);
    // Tries to complete the next request from what was fed so far.
    State next();
    // The request completed by the last next() that returned Complete.
    HttpRequest take();

    int errorStatus() const { return m_errorStatus; }
    const QString& errorText() const { return m_errorText; }

private:
    State fail(int status, const QString& text);
    State parseHead(const QByteArray& head);

    Limits m_limits;
    QByteArray m_buffer;
    bool m_haveHead = false;
    qint64 m_bodyLength = 0;
    HttpRequest m_current;
    HttpRequest m_done;
    int m_errorStatus = 0;
    QString m_errorText;
};

} // namespace raz::testhost
