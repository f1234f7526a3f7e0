#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTcpSocket;

namespace raz {

class HostLinkLog;

// A plain TCP connection to a dealer-system socket (the accounting and deal
// recovery exchanges): requests are sent from files, replies are read up to a
// terminator into files. Every call blocks up to its time-out. What arrives after
// a terminator is kept for the next read, so one connection serves many requests.
class HostLinkSocket {
public:
    static constexpr int ConnectTimeoutMs = 10000;
    static constexpr qint64 MaxReplyBytes = 64 * 1024 * 1024;

    explicit HostLinkSocket(HostLinkLog* log = nullptr);
    ~HostLinkSocket();

    bool open(const QString& address, quint16 port);
    bool isOpen() const;
    // Sends the file's bytes as they are.
    bool writeFromFile(const QString& path);
    // Sends the file's bytes followed by the delimiter.
    bool writeFromFileDelim(const QString& path, char delimiter);
    // Reads until the terminator and writes what came before it to the file (the
    // terminator is not written). False, and no file written, on time-out, on a
    // closed connection or when the file cannot be written.
    bool readUntilToFile(const QString& path, const QByteArray& terminator, int timeoutSeconds);
    bool readUntilToFileDelim(const QString& path, char delimiter, int timeoutSeconds);
    void close();

private:
    bool writeBytes(const QByteArray& bytes, const QString& what);

    HostLinkLog* m_log;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_pending;
    QString m_peer;
};

} // namespace raz
