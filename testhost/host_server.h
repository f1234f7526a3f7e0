#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

namespace raz::testhost {

class Router;

// The listening socket. Each accepted connection gets a TLS socket with the host's
// certificate and an HttpConnection that answers from the router.
class HostServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 128;

    HostServer(const QSslConfiguration& tls, const Router& router, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslConfiguration m_tls;
    const Router& m_router;
    int m_open = 0;
};

} // namespace raz::testhost
