#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QTcpSocket;

namespace raz {

// The connections to the networked certificate printers of one certificate
// job or one printer test, by address ("host", or "host:port"; the port is
// 3001 unless given). Blocking: it runs on the user-interface thread.
// Every connection still open is closed when the link goes.
class TPrinterLink {
public:
    static constexpr quint16 DefaultPort = 3001;
    static constexpr int StatusWaitMs = 1000;

    struct Status {
        bool ok = false;
        QString text; // the conditions ("Paper out, Ribbon out"), or why there is no answer
    };

    explicit TPrinterLink(int connectTimeoutMs = 3000);
    ~TPrinterLink();
    TPrinterLink(const TPrinterLink&) = delete;
    TPrinterLink& operator=(const TPrinterLink&) = delete;

    // The index of the address's connection, connecting when there is none.
    // A failed attempt asks "Printer may be in use" (the first time) and then
    // "Printer not found:" + address, with Retry and Cancel; Cancel returns -1.
    int ConnectPrinter(const QString& address);
    // Writes the text (UTF-8, as it is) to the printer, connecting first when
    // needed. False (with the reason) when there is no connection or the
    // bytes did not leave.
    bool SendToPrinter(const QString& address, const QString& text, QString* reason = nullptr);
    // Asks the printer for its status (SOH "A") and reads one line within
    // StatusWaitMs. A printer that does not answer is not ok.
    Status QueryPrinterStatus(const QString& address);
    // Closes one connection, or all of them for "*" (the last first).
    void DisconnectPrinter(const QString& address);
    bool isConnected(const QString& address) const { return indexOf(address) >= 0; }

    // The conditions of a status line: position 2 "Paper out", 3 "Ribbon out",
    // 6 "Printer paused", 7 or 8 "Printer busy", 1, 4 or 5 "Undefined";
    // joined by ", " in position order; empty when nothing is raised.
    static QString statusText(const QByteArray& line);
    // Host and port of an address; false when it names none.
    static bool splitAddress(const QString& address, QString& host, quint16& port);

private:
    struct Connection {
        QString address;
        std::unique_ptr<QTcpSocket> socket;
    };
    int indexOf(const QString& address) const;
    bool tryConnect(const QString& address, std::unique_ptr<QTcpSocket>& socket) const;

    int m_connectTimeoutMs;
    std::vector<Connection> m_connections;
};

} // namespace raz
