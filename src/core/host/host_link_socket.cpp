/*
 * Runs blocking request/reply exchanges over one QTcpSocket. open connects within
 * ConnectTimeoutMs. The write methods send a file's whole contents and wait until the socket has
 * flushed them. The read methods gather incoming data in m_pending until a terminator shows up,
 * then save what precedes it to a file. m_pending outlives a read, so bytes after one terminator
 * start the next reply; close, and so also a new open, discards it together with the socket.
 */
#include "host/host_link_socket.h"

#include "host/host_link_log.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QTcpSocket>

namespace raz {

HostLinkSocket::HostLinkSocket(HostLinkLog* log) : m_log(log) {}

HostLinkSocket::~HostLinkSocket()
{
    close();
}

bool HostLinkSocket::open(const QString& address, quint16 port)
{
    // Reopening drops the old connection and its unread bytes, so one reply never mixes data from
    // two connections.
    close();
    m_socket = std::make_unique<QTcpSocket>();
    m_peer = QStringLiteral("%1:%2").arg(address).arg(port);
    m_socket->connectToHost(address, port);
    // On failure the socket is dropped, so isOpen is false and readUntilToFile refuses until a
    // later open succeeds.
    if (!m_socket->waitForConnected(ConnectTimeoutMs)) {
        if (m_log)
            m_log->note(QStringLiteral("socket %1: cannot connect: %2").arg(m_peer, m_socket->errorString()));
        m_socket.reset();
        return false;
    }
    if (m_log)
        m_log->note(QStringLiteral("socket %1: connected").arg(m_peer));
    return true;
}

bool HostLinkSocket::isOpen() const
{
    // readUntilToFile checks only that a socket exists, so it can still drain bytes buffered from
    // a peer that has already disconnected.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool HostLinkSocket::writeBytes(const QByteArray& bytes, const QString& what)
{
    if (!isOpen())
        return false;
    qint64 written = 0;
    // write may take fewer bytes than offered, so the loop resumes from the offset; a negative
    // return leaves written short of the size, which makes ok false.
    while (written < bytes.size()) {
        const qint64 n = m_socket->write(bytes.constData() + written, bytes.size() - written);
        if (n < 0)
            break;
        written += n;
    }
    // The drain wait runs only when every byte was queued; each wait gets the connect time-out,
    // and a failed wait leaves bytes queued.
    while (written == bytes.size() && m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(ConnectTimeoutMs))
            break;
    }
    const bool ok = written == bytes.size() && m_socket->bytesToWrite() == 0;
    // Requests may carry a dealer system's credentials: only sizes are logged.
    if (m_log)
        m_log->note(QStringLiteral("socket %1: sent %2 (%3 bytes)%4")
                        .arg(m_peer, what)
                        .arg(bytes.size())
                        .arg(ok ? QString() : QStringLiteral(" - failed: ") + m_socket->errorString()));
    return ok;
}

bool HostLinkSocket::writeFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read into memory first; an unreadable file returns false without touching
    // the socket or the log.
    return writeBytes(f.readAll(), path);
}

bool HostLinkSocket::writeFromFileDelim(const QString& path, char delimiter)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The delimiter is appended to the in-memory copy only; the file stays as it is.
    return writeBytes(f.readAll() + delimiter, path);
}

bool HostLinkSocket::readUntilToFile(const QString& path, const QByteArray& terminator, int timeoutSeconds)
{
    // An empty terminator would match at offset 0 and write an empty file, so it is refused.
    if (!m_socket || terminator.isEmpty())
        return false;
    // A negative time-out counts as zero: the deadline has then already passed, and only data
    // already received can end the read.
    QDeadlineTimer deadline(qMax(0, timeoutSeconds) * 1000LL);
    // Bytes left from the previous read may already hold a whole reply, in which case the socket
    // is not read at all.
    qsizetype end = m_pending.indexOf(terminator);
    while (end < 0) {
        m_pending += m_socket->readAll();
        end = m_pending.indexOf(terminator);
        if (end >= 0)
            break;
        if (m_pending.size() > MaxReplyBytes || deadline.hasExpired()
            || m_socket->state() != QAbstractSocket::ConnectedState
            || !m_socket->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            // A peer that sent its last bytes and closed may still have them buffered.
            m_pending += m_socket->readAll();
            end = m_pending.indexOf(terminator);
            if (end >= 0)
                break;
            if (m_log)
                m_log->note(QStringLiteral("socket %1: no reply within %2 seconds (%3 bytes pending)")
                                .arg(m_peer)
                                .arg(timeoutSeconds)
                                .arg(m_pending.size()));
            return false;
        }
    }
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial reply
    // file.
    if (!out.open(QIODevice::WriteOnly) || out.write(m_pending.constData(), end) != end || !out.commit())
        return false;
    // The reply is dropped only after the commit, so a failed file write keeps it for another try;
    // e.g. pending "ABC|DE" with terminator "|" writes "ABC" and keeps "DE".
    m_pending.remove(0, end + terminator.size());
    if (m_log)
        m_log->note(QStringLiteral("socket %1: received %2 (%3 bytes)").arg(m_peer, path).arg(end));
    return true;
}

bool HostLinkSocket::readUntilToFileDelim(const QString& path, char delimiter, int timeoutSeconds)
{
    return readUntilToFile(path, QByteArray(1, delimiter), timeoutSeconds);
}

void HostLinkSocket::close()
{
    if (!m_socket)
        return;
    m_socket->disconnectFromHost();
    // The wait, capped at one second, lets queued bytes leave before the socket object is
    // destroyed.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
    m_socket.reset();
    m_pending.clear();
    if (m_log)
        m_log->note(QStringLiteral("socket %1: closed").arg(m_peer));
}

} // namespace raz
