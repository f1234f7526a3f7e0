#pragma once

#include "host/host_link_settings.h"

#include <QJsonObject>
#include <QSslCertificate>
#include <QUrlQuery>
#include <memory>

class QNetworkAccessManager;

namespace raz {

class HostLinkLog;

// One blocking JSON exchange with the host over HTTPS. The caller waits in a
// local event loop until the answer comes or the time-out passes. The host must
// present exactly the certificate named in the settings; anything else is refused
// before a byte of the request is sent.
class HostTransport {
public:
    struct Reply {
        bool reached = false;   // false: no answer (connection, TLS, time-out, an answer too large)
        bool delivered = false; // the whole request was written to the host (it may have acted on it)
        int status = 0;         // HTTP status when reached
        QJsonObject body;
        QString error;        // the host's "error" text, or why there was no answer

        bool ok() const { return reached && status >= 200 && status < 300; }
    };

    // The host link talks to the host directly; the web-service gateway goes
    // through the proxy of the settings when one is in use.
    enum class Proxy { None, FromSettings };

    // The largest answer body read; a longer one is dropped unread.
    static constexpr qint64 MaxBodyBytes = 64 * 1024 * 1024;

    HostTransport(HostLinkSettings settings, HostLinkLog* log, Proxy proxy = Proxy::None);
    ~HostTransport();
    HostTransport(const HostTransport&) = delete;
    HostTransport& operator=(const HostTransport&) = delete;

    Reply call(const QByteArray& method, const QString& path, const QJsonObject* body = nullptr,
               const QString& bearer = QString(), const QUrlQuery& query = {});

    const HostLinkSettings& settings() const { return m_settings; }
    // The time-out of the calls that follow, in seconds (at least 1).
    void setTimeoutSeconds(int seconds) { m_settings.timeoutSeconds = qMax(1, seconds); }
    // The cap on answer bodies of the calls that follow (MaxBodyBytes unless set).
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = qMax<qint64>(1, bytes); }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }
    // The cap as a reader sees it ("64 MB", "100 bytes").
    static QString sizeText(qint64 bytes);

private:
    bool loadCertificate(QString* error);

    HostLinkSettings m_settings;
    HostLinkLog* m_log;
    Proxy m_proxy;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QSslCertificate m_pinned;
    qint64 m_maxBodyBytes = MaxBodyBytes;
};

} // namespace raz
