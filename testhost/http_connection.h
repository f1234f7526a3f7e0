#pragma once

#include "http_request.h"

#include <QObject>
#include <QTimer>

class QSslSocket;

namespace raz::testhost {

class Router;

// One client connection: TLS socket, request parser, answers in order, keep-alive.
// A connection idle for too long, or one whose handshake never completes, is
// dropped. Deletes itself when the socket closes.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    static constexpr int IdleMs = 30000;

    HttpConnection(QSslSocket* socket, const Router& router, QObject* parent);

private:
    void readRequests();
    void send(const QByteArray& bytes, bool keepAlive);

    QSslSocket* m_socket;
    const Router& m_router;
    HttpRequestParser m_parser;
    QTimer m_idle;
    bool m_closing = false;
};

} // namespace raz::testhost
