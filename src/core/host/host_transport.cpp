/*
 * Performs one HTTPS request to the configured host and classifies the outcome as a Reply. call
 * first loads and caches the pinned certificate. It then builds the network manager once, with or
 * without the settings' proxy, and sends the request with only that certificate in the trust
 * store. It waits in a local event loop until the reply finishes or the timer aborts it. Signal
 * handlers set delivered from upload progress, abort answers past the size cap, and reject a peer
 * presenting another certificate. No status, a wrong peer, or a body that is not a JSON object all
 * leave reached false; a JSON object supplies body and its "error" text.
 */
#include "host/host_transport.h"

#include "host/host_link_log.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace raz {

HostTransport::HostTransport(HostLinkSettings settings, HostLinkLog* log, Proxy proxy)
    : m_settings(std::move(settings)), m_log(log), m_proxy(proxy)
{
}

// Defined here, where QNetworkAccessManager is a complete type, because the header only
// forward-declares it for the unique_ptr.
HostTransport::~HostTransport() = default;

QString HostTransport::sizeText(qint64 bytes)
{
    // Only whole multiples get a unit: 67108864 gives "64 MB" and 2048 gives "2 KB", while 1536
    // stays "1536 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

bool HostTransport::loadCertificate(QString* error)
{
    // The certificate is read once per transport and reused by every later call.
    if (!m_pinned.isNull())
        return true;
    if (m_settings.certificatePath.isEmpty()) {
        *error = QStringLiteral("No host certificate is configured.");
        return false;
    }
    const auto certs = QSslCertificate::fromPath(m_settings.certificatePath, QSsl::Pem);
    // Exactly one certificate is required: an empty result, as from a missing or unreadable file,
    // and a file holding several are both refused.
    if (certs.size() != 1) {
        *error = QStringLiteral("The host certificate %1 cannot be read.").arg(m_settings.certificatePath);
        return false;
    }
    m_pinned = certs.first();
    return true;
}

HostTransport::Reply HostTransport::call(const QByteArray& method, const QString& path, const QJsonObject* body,
                                         const QString& bearer, const QUrlQuery& query)
{
    Reply result;
    // Without a body the payload is empty; with one it is compact JSON, which is also what the log
    // receives.
    const QByteArray payload = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
    QString target = path;
    if (!query.isEmpty())
        target += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    QElapsedTimer clock;
    clock.start();
    // A certificate problem ends the call before anything is sent, leaving reached and delivered
    // false.
    if (!loadCertificate(&result.error)) {
        if (m_log)
            m_log->note(QStringLiteral("%1 %2 refused: %3").arg(QString::fromLatin1(method), target, result.error));
        return result;
    }
    // The manager is built on the first call that passes the certificate check and reused
    // afterwards, so the proxy choice holds for the transport's whole life.
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        if (m_proxy == Proxy::FromSettings && m_settings.useProxyServer && !m_settings.proxyServer.isEmpty())
            m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_settings.proxyServer,
                                              static_cast<quint16>(m_settings.proxyPort), m_settings.proxyUser,
                                              m_settings.proxyPassword));
        else
            m_network->setProxy(QNetworkProxy::NoProxy);
        // Replies are owned by the unique_ptr below, so the manager must not delete them itself.
        m_network->setAutoDeleteReplies(false);
    }

    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_settings.address);
    url.setPort(m_settings.port);
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The CA list holds only the configured certificate, so verification fails for any chain that
    // does not end in it.
    tls.setCaCertificates({m_pinned});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);

    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    // HTTP/2 is turned off and the cache bypassed, so each call is its own HTTP/1.1 exchange with
    // the host.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The transfer time-out fires when no data moves for that long; the QTimer below bounds the
    // whole call by the same number of seconds.
    request.setTransferTimeout(m_settings.timeoutSeconds * 1000);
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());

    std::unique_ptr<QNetworkReply> reply(m_network->sendCustomRequest(request, method, payload));
    bool wrongPeer = false;
    bool tooLarge = false;
    // Whether the host has the whole request: an answer lost after that leaves
    // the host's action unknown, which the caller must not take for "not done".
    const auto noteUpload = [&](qint64 sent, qint64 total) {
        // total is 0 for a request without a body, so such a request is marked delivered only once
        // a status arrives.
        if (total > 0 && sent >= total)
            result.delivered = true;
    };
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), noteUpload);
    // An answer larger than the cap is not read: it would fill the memory.
    const qint64 cap = m_maxBodyBytes;
    // Checks both the announced Content-Length and the bytes received so far; tooLarge makes sure
    // the abort is queued only once.
    const auto checkSize = [&](qint64 size) {
        if (size > cap && !tooLarge) {
            tooLarge = true;
            // Not from inside the reply's own signal.
            QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        // A missing Content-Length converts to 0 and never trips the cap; downloadProgress still
        // catches the body as it grows.
        checkSize(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received, qint64) { checkSize(received); });
    // The trust store holds only the configured certificate; checking the peer's
    // certificate byte for byte as well pins it even if the store were widened.
    QObject::connect(reply.get(), &QNetworkReply::encrypted, reply.get(), [&] {
        if (reply->sslConfiguration().peerCertificate() != m_pinned) {
            // wrongPeer is set before the abort so that the result can name this cause instead of
            // the generic abort error.
            wrongPeer = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The abort makes the reply emit finished, which ends the loop; the single-shot timer being
    // inactive afterwards is how a time-out is told apart below.
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_settings.timeoutSeconds * 1000);
    // An already finished reply would never emit finished again, and exec would then wait with
    // nothing to end it; user input events are not processed during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // An answer aborted for size is discarded even when part of it was already buffered.
    const QByteArray answer = tooLarge ? QByteArray() : reply->readAll();
    // Any HTTP status shows the host received the request, so delivered is set even when upload
    // progress never reported completion.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 0)
        result.delivered = true;
    // tooLarge forces status 0 so the call counts as not reached, even if headers with a status
    // arrived first.
    result.status = tooLarge ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reached = result.status != 0 && !wrongPeer;
    // Causes are tested in order: the size cap, the byte-for-byte certificate check, a failed
    // handshake, the expired deadline, then any other network error.
    if (!result.reached) {
        if (tooLarge)
            result.error = QStringLiteral("The host's answer is larger than %1; it was not read.").arg(sizeText(cap));
        else if (wrongPeer)
            result.error = QStringLiteral("The host presented a certificate other than the configured one.");
        else if (reply->error() == QNetworkReply::SslHandshakeFailedError)
            result.error = QStringLiteral("The host's certificate does not match the configured certificate %1.")
                               .arg(m_settings.certificatePath);
        else if (!deadline.isActive())
            result.error = QStringLiteral("The host did not answer within %1 seconds.").arg(m_settings.timeoutSeconds);
        else
            result.error = QStringLiteral("The host cannot be reached: %1").arg(reply->errorString());
    } else if (!answer.isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(answer, &parseError);
        // An answer that is not JSON, or is a JSON array, turns the call into not reached even
        // with a 2xx status.
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            result.reached = false;
            result.error = QStringLiteral("The host sent an answer that cannot be read (%1 bytes, status %2).")
                               .arg(answer.size())
                               .arg(result.status);
        } else {
            result.body = doc.object();
            // The host's error text is kept even on a 2xx status; ok() still depends only on
            // reached and status.
            result.error = result.body.value(QStringLiteral("error")).toString();
        }
    }
    // A refusal without text gets a generic one; e.g. status 404 with an empty body gives "The
    // host refused the request (status 404).".
    if (!result.ok() && result.error.isEmpty())
        result.error = QStringLiteral("The host refused the request (status %1).").arg(result.status);
    if (m_log) {
        // The logged status is 0 whenever reached is false, including for an unreadable answer
        // that did carry a status.
        m_log->exchange(method, target, result.reached ? result.status : 0, clock.elapsed(), payload, answer);
        if (!result.reached)
            m_log->note(QStringLiteral("  ! ") + result.error);
    }
    return result;
}

} // namespace raz
