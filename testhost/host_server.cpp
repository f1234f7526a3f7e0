/*
 * Accepts TCP connections while fewer than MaxConnections are open, hands each one to an
 * HttpConnection over a TLS server socket, and lowers the open count when that connection object
 * is destroyed.
 */
#include "host_server.h"

#include "http_connection.h"

#include <QSslSocket>

namespace raz::testhost {

HostServer::HostServer(const QSslConfiguration& tls, const Router& router, QObject* parent)
    : QTcpServer(parent), m_tls(tls), m_router(router)
{
}

void HostServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket;
    if (!socket->setSocketDescriptor(descriptor) || m_open >= MaxConnections) {
        socket->abort();
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_tls);
    auto* connection = new HttpConnection(socket, m_router, this);
    ++m_open;
    // The count drops only when the HttpConnection is destroyed, not when its socket closes.
    connect(connection, &QObject::destroyed, this, [this] { --m_open; });
    socket->startServerEncryption();
}

} // namespace raz::testhost
