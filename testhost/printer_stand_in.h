#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace raz::testhost {

class HostStore;

// A networked certificate printer for training and tests: a plain TCP
// listener that keeps every job it is sent and answers the status query
// (SOH "A") with the line of the setting "printer_status" followed by CR LF,
// or not at all when that setting is "silent".
//
// A job is what one connection sends between status queries: it is stored
// when a status query follows it and when the connection closes.
class PrinterStandIn : public QObject {
    Q_OBJECT
public:
    struct Job {
        qint64 id = 0;
        QDateTime received;
        QString peer;
        QByteArray data;
    };

    explicit PrinterStandIn(HostStore& store, QObject* parent = nullptr);
    ~PrinterStandIn() override;

    // Starts listening (port 0 = any free port); throws when it cannot.
    void listen(const QHostAddress& address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

    // The stored jobs, oldest first; one job by its number.
    static QList<Job> jobs(HostStore& store);
    static Job job(HostStore& store, qint64 id);

private:
    void accept();
    void read(QTcpSocket* socket);
    void keep(QTcpSocket* socket, const QByteArray& data);

    HostStore& m_store;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace raz::testhost
