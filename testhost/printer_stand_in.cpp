#include "printer_stand_in.h"

#include "host_store.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>

namespace raz::testhost {

namespace {
const QByteArray StatusQuery("\x01" "A", 2);
// A connection that sends more than this without a status query is dropped.
constexpr qsizetype MaxJobBytes = 16 * 1024 * 1024;
} // namespace

PrinterStandIn::PrinterStandIn(HostStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &PrinterStandIn::accept);
}

PrinterStandIn::~PrinterStandIn()
{
    // Jobs of connections still open are kept too.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        keep(it.key(), it.value());
}

void PrinterStandIn::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server->listen(address, port))
        throw RazError(QStringLiteral("The printer cannot listen on %1:%2: %3")
                           .arg(address.toString()).arg(port).arg(m_server->errorString()));
}

QHostAddress PrinterStandIn::address() const
{
    return m_server->serverAddress();
}

quint16 PrinterStandIn::port() const
{
    return m_server->serverPort();
}

void PrinterStandIn::accept()
{
    // One signal can cover several waiting connections, so the loop takes them all.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("peer", QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // The last bytes are read first. take() then removes the buffer, so the destructor cannot
        // store it a second time.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            read(socket);
            keep(socket, m_pending.take(socket));
            socket->deleteLater();
        });
    }
}

void PrinterStandIn::read(QTcpSocket* socket)
{
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    // A buffer over the limit is discarded without being stored, and the connection is cut.
    if (pending.size() > MaxJobBytes) {
        pending.clear();
        socket->abort();
        return;
    }
    // Each status query ends a job. Sending JOB1, SOH A, JOB2, SOH A stores JOB1 and JOB2 and
    // answers twice. A query split across two reads is still found, because the buffer keeps the
    // earlier bytes.
    for (qsizetype at = pending.indexOf(StatusQuery); at >= 0; at = pending.indexOf(StatusQuery)) {
        keep(socket, pending.left(at));
        pending.remove(0, at + StatusQuery.size());
        // The setting is read on every query, so a changed status applies to the very next answer.
        const QString status = m_store.setting(QStringLiteral("printer_status")).trimmed();
        if (status.compare(QLatin1String("silent"), Qt::CaseInsensitive) != 0)
            socket->write(status.toLatin1() + "\r\n");
    }
}

void PrinterStandIn::keep(QTcpSocket* socket, const QByteArray& data)
{
    // Whitespace-only chunks, such as a CR LF between two queries, are not stored.
    if (data.trimmed().isEmpty())
        return;
    m_store.exec(QStringLiteral("INSERT INTO printer_jobs(received, peer, data) VALUES(?, ?, ?)"),
                 {Clock::now().toMSecsSinceEpoch(), socket->property("peer").toString(), data});
}

QList<PrinterStandIn::Job> PrinterStandIn::jobs(HostStore& store)
{
    QList<Job> list;
    QSqlQuery q = store.exec(QStringLiteral("SELECT id, received, peer, data FROM printer_jobs ORDER BY id"));
    while (q.next())
        list.append({q.value(0).toLongLong(), QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong()),
                     q.value(2).toString(), q.value(3).toByteArray()});
    return list;
}

PrinterStandIn::Job PrinterStandIn::job(HostStore& store, qint64 id)
{
    QSqlQuery q = store.exec(QStringLiteral("SELECT id, received, peer, data FROM printer_jobs WHERE id = ?"), {id});
    if (!q.next())
        throw RazError(QStringLiteral("No printer job %1").arg(id));
    return {q.value(0).toLongLong(), QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong()), q.value(2).toString(),
            q.value(3).toByteArray()};
}

} // namespace raz::testhost
