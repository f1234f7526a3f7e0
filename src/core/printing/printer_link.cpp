/*
 * Keeps blocking TCP connections to certificate printers, keyed by the exact address string, and
 * reuses a connection while it stays in the list. ConnectPrinter parses the address through
 * splitAddress, opens a socket with the connect timeout and, on failure, loops on a Retry/Cancel
 * prompt. SendToPrinter connects on demand, while QueryPrinterStatus only uses a connection
 * already made; both work on the stored socket directly. DisconnectPrinter and the destructor
 * remove connections, and statusText turns the printer's reply line into condition names.
 */
#include "printing/printer_link.h"

#include "app/prompt.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace raz {

TPrinterLink::TPrinterLink(int connectTimeoutMs) : m_connectTimeoutMs(connectTimeoutMs) {}

TPrinterLink::~TPrinterLink()
{
    // Closing through "*" here means no socket outlives the link.
    DisconnectPrinter(QStringLiteral("*"));
}

// Three forms are accepted: a bracketed IPv6 address with an optional port, one colon meaning
// host:port, or anything else taken whole as the host. E.g. "[::1]:9100" gives host ::1 and port
// 9100, "printer1" keeps port 3001, and "::1" has two colons, so it becomes the host with the
// default port.
bool TPrinterLink::splitAddress(const QString& address, QString& host, quint16& port)
{
    const QString a = address.trimmed();
    host.clear();
    // The port is reset first, so a successful call that names no port reports DefaultPort.
    port = DefaultPort;
    QString portText;
    if (a.startsWith(QLatin1Char('['))) {
        // "[v6]" or "[v6]:port".
        const qsizetype close = a.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        host = a.mid(1, close - 1);
        const QString rest = a.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return false;
        portText = rest.mid(1);
        // A trailing colon with nothing after it, as in "[::1]:", fails rather than falling back
        // to the default port.
        if (rest.startsWith(QLatin1Char(':')) && portText.isEmpty())
            return false;
    } else if (a.count(QLatin1Char(':')) == 1) {
        // The address is split at its single colon: "host:9100" gives "host" and "9100", while
        // "host:" fails on the empty port.
        host = a.section(QLatin1Char(':'), 0, 0);
        portText = a.section(QLatin1Char(':'), 1);
        if (portText.isEmpty())
            return false;
    } else {
        // A bare host, or a bare IPv6 address.
        host = a;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint p = portText.toUInt(&ok);
        // Port 0 and anything above 65535 fail, so the quint16 cast below cannot wrap.
        if (!ok || p == 0 || p > 65535)
            return false;
        port = quint16(p);
    }
    // An empty host, as in ":9100" or "[]", or a host containing a space fails even when the port
    // was valid.
    return !host.isEmpty() && !host.contains(QLatin1Char(' '));
}

// Linear, case-sensitive search on the stored address; returns -1 when the address is absent.
int TPrinterLink::indexOf(const QString& address) const
{
    for (size_t i = 0; i < m_connections.size(); ++i)
        if (m_connections[i].address == address)
            return int(i);
    return -1;
}

// On failure the socket is left empty, so a caller never stores a socket that did not connect; a
// parse failure returns before any socket is made.
bool TPrinterLink::tryConnect(const QString& address, std::unique_ptr<QTcpSocket>& socket) const
{
    QString host;
    quint16 port = DefaultPort;
    if (!splitAddress(address, host, port))
        return false;
    socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, port);
    if (socket->waitForConnected(m_connectTimeoutMs))
        return true;
    socket.reset();
    return false;
}

int TPrinterLink::ConnectPrinter(const QString& address)
{
    // A known address is returned without a new connect and without checking its socket.
    const int known = indexOf(address);
    if (known >= 0)
        return known;
    bool first = true;
    for (;;) {
        std::unique_ptr<QTcpSocket> socket;
        if (tryConnect(address, socket)) {
            // The new connection is appended, so its index is the last one.
            m_connections.push_back({address, std::move(socket)});
            return int(m_connections.size()) - 1;
        }
        // The first failure shows the in-use text and every later failure the not-found text. Only
        // Retry loops again; any other answer, including the Cancel default, ends the call with
        // -1.
        const QString text = first ? QStringLiteral("Printer may be in use") : QStringLiteral("Printer not found:") + address;
        first = false;
        if (Prompt::current().ask(Prompt::Kind::Error, text, Prompt::Retry | Prompt::Cancel, Prompt::Cancel)
            != Prompt::Retry)
            return -1;
    }
}

bool TPrinterLink::SendToPrinter(const QString& address, const QString& text, QString* reason)
{
    int index = indexOf(address);
    if (index < 0)
        index = ConnectPrinter(address);
    if (index < 0) {
        if (reason)
            *reason = QStringLiteral("Invalid Printer:") + address;
        return false;
    }
    // The index is valid here, because ConnectPrinter returns either -1 or a position in
    // m_connections.
    QTcpSocket& socket = *m_connections[size_t(index)].socket;
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure. Because write only buffers the bytes, the loop below
    // waits for them to drain.
    bool sent = socket.state() == QAbstractSocket::ConnectedState && socket.write(bytes) == bytes.size();
    // The job has left once the socket's buffer is empty.
    QDeadlineTimer deadline(10000);
    // A single 10-second deadline covers all the waits together. A wait that times out or fails
    // ends the loop with sent set to false.
    while (sent && socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            sent = false;
    }
    // A socket that dropped while draining also fails the send.
    sent = sent && socket.state() == QAbstractSocket::ConnectedState;
    if (!sent && reason)
        *reason = socket.errorString();
    return sent;
}

TPrinterLink::Status TPrinterLink::QueryPrinterStatus(const QString& address)
{
    const int index = indexOf(address);
    // Unlike SendToPrinter, this makes no connection, so the caller must connect first.
    if (index < 0)
        return {false, QStringLiteral("Printer not found:") + address};
    QTcpSocket& socket = *m_connections[size_t(index)].socket;
    socket.readAll(); // nothing stale counts as the answer
    // Two bytes: SOH followed by 'A'.
    socket.write("\x01" "A", 2);
    socket.flush();
    QByteArray line;
    bool answered = false;
    QDeadlineTimer deadline(StatusWaitMs);
    while (!answered) {
        // A line already buffered is taken before any wait, so a reply that arrived early is not
        // missed.
        if (socket.canReadLine()) {
            line = socket.readLine();
            answered = true;
            break;
        }
        // Gives up at the deadline, on disconnect, or when waitForReadyRead fails. The timeout is
        // kept at 1 ms or more so the wait always has a positive bound.
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState
            || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
    }
    // One last check, because data can arrive during the wait that timed out.
    if (!answered && socket.canReadLine()) {
        line = socket.readLine();
        answered = true;
    }
    if (!answered)
        return {false, QStringLiteral("No answer from the printer")};
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString text = statusText(line);
    // The status is ok exactly when no condition is raised. E.g. "NYNNNNNN" gives {false, "Paper
    // out"}.
    return {text.isEmpty(), text};
}

void TPrinterLink::DisconnectPrinter(const QString& address)
{
    if (address == QLatin1String("*")) {
        while (!m_connections.empty()) {
            m_connections.back().socket->disconnectFromHost();
            if (m_connections.back().socket->state() != QAbstractSocket::UnconnectedState)
                m_connections.back().socket->waitForDisconnected(1000);
            m_connections.pop_back();
        }
        return;
    }
    const int index = indexOf(address);
    if (index < 0)
        return;
    QTcpSocket& socket = *m_connections[size_t(index)].socket;
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    // Erasing shifts later connections down, so indexes returned earlier by ConnectPrinter no
    // longer match after this.
    m_connections.erase(m_connections.begin() + index);
}

QString TPrinterLink::statusText(const QByteArray& line)
{
    // Positions are zero-based, and only the first 8 bytes are read. Duplicate names are listed
    // once, e.g. "YNNYNNYY" gives "Undefined, Printer busy".
    static const char* const conditions[8] = {"Undefined", "Paper out", "Ribbon out", "Undefined",
                                              "Undefined", "Printer paused", "Printer busy", "Printer busy"};
    QStringList raised;
    for (int p = 0; p < 8 && p < line.size(); ++p) {
        const QString c = QString::fromLatin1(conditions[p]);
        if (line.at(p) == 'Y' && !raised.contains(c))
            raised << c;
    }
    return raised.join(QStringLiteral(", "));
}

} // namespace raz
