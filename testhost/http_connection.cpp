/*
 * Reads each client's bytes into an incremental parser, sends each complete request to the router,
 * and writes the answers in arrival order. The single-shot idle timer restarts on every read and
 * aborts a socket that stays silent. Once the connection starts closing, any further input is read
 * and discarded.
 */
#include "http_connection.h"

#include "http_response.h"
#include "router.h"

#include <QSslSocket>

namespace raz::testhost {

HttpConnection::HttpConnection(QSslSocket* socket, const Router& router, QObject* parent)
    : QObject(parent), m_socket(socket), m_router(router)
{
    // The connection becomes the socket's parent, so deleting the connection also deletes the
    // socket.
    socket->setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleMs);
    connect(&m_idle, &QTimer::timeout, m_socket, &QSslSocket::abort);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpConnection::readRequests);
    connect(m_socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    // A failed handshake (a client that does not trust us) ends here too.
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Errors on a socket that is still connected are left alone; the connection is deleted
        // only when the socket is no longer connected.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            deleteLater();
    });
    connect(m_socket, &QSslSocket::sslErrors, m_socket, &QSslSocket::abort);
    m_idle.start();
}

void HttpConnection::readRequests()
{
    // Reading out the data keeps it from piling up in the socket buffer while the close completes.
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    m_idle.start();
    m_parser.feed(m_socket->readAll());
    for (;;) {
        const auto state = m_parser.next();
        if (state == HttpRequestParser::State::NeedMore)
            return;
        if (state == HttpRequestParser::State::Error) {
            // A parse error is answered and then closes the connection, because keepAlive is
            // false.
            send(HttpResponse::error(m_parser.errorStatus(), m_parser.errorText()).serialize(false), false);
            return;
        }
        const HttpRequest request = m_parser.take();
        const bool keepAlive = request.keepAlive();
        const HttpResponse response = m_router.dispatch(request);
        if (response.dropConnection) {
            // The request was acted on; the client never hears of it.
            m_closing = true;
            m_socket->abort();
            return;
        }
        send(response.serialize(keepAlive), keepAlive);
        // Without keep-alive, any further pipelined requests already in the buffer are never
        // answered.
        if (!keepAlive)
            return;
    }
}

void HttpConnection::send(const QByteArray& bytes, bool keepAlive)
{
    m_socket->write(bytes);
    if (!keepAlive) {
        m_closing = true;
        m_socket->disconnectFromHost(); // after the answer has been written
    }
}

} // namespace raz::testhost
