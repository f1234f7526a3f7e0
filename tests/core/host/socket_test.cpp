/*
 * Tests the host link's raw TCP calls against a loopback peer whose side of the talk is a script
 * run on its own thread. ScriptedPeer listens on a free port and hands that port back before the
 * test connects. It then runs the script on the accepted connection and closes it, and its
 * destructor joins the thread. The tests check that requests and replies are split at the ETX
 * terminator, that a reply with no terminator leaves no file, that closed ports and missing files
 * fail, and that request contents stay out of the log.
 */
#include "host/host_link.h"
#include "support/temp_root.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace raz::test {
namespace {

// End-of-text byte that ends each request and reply in these exchanges.
constexpr char ETX = '\x03';

// A dealer-system socket on loopback, played in a thread of its own by a script
// that gets the accepted connection.
class ScriptedPeer {
public:
    explicit ScriptedPeer(std::function<void(QTcpSocket&)> script)
    {
        // The promise carries the port out of the thread; the constructor waits on it, so port()
        // is valid as soon as construction returns.
        std::promise<quint16> port;
        auto portReady = port.get_future();
        m_thread = std::thread([script = std::move(script), port = std::move(port)]() mutable {
            QTcpServer server;
            // Port 0 lets the system pick a free port.
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            // If no client connects within 10 seconds, the thread ends without running the script.
            if (!server.waitForNewConnection(10000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            script(*socket);
            // Waits for what the script wrote to be sent, then closes and waits for the close, so
            // the client gets all the data and then the end of the stream.
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForBytesWritten(5000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(5000);
        });
        m_port = portReady.get();
    }
    // Joining here makes the test wait for the script to finish when the peer goes out of scope.
    ~ScriptedPeer() { m_thread.join(); }
    quint16 port() const { return m_port; }

    // Reads until the terminator arrives (or 5 seconds pass).
    static QByteArray readUntil(QTcpSocket& socket, char terminator)
    {
        QByteArray in;
        // Stops once the terminator appears anywhere in what has been read, so bytes after it in
        // the same read stay in the result; gives whatever arrived if 5 seconds pass without more.
        while (!in.contains(terminator) && socket.waitForReadyRead(5000))
            in += socket.readAll();
        return in;
    }

private:
    std::thread m_thread;
    quint16 m_port = 0;
};

class HostLinkSocketTest : public ::testing::Test {
protected:
    TempRoot root;
    // Default settings are enough, since these tests pass the address and port to HlinkSocketOpen
    // themselves.
    THostLink link{HostLinkSettings{}, root.file(QStringLiteral("LOGS/HostLink.log"))};
};

TEST_F(HostLinkSocketTest, OneConnectionServesSeveralRequestsUpToTheirTerminators)
{
    // The password inside lets the test check that the log does not copy request contents.
    const QByteArray request = "<eoapi:Request><Password>Secret99</Password></eoapi:Request>\r\n";
    QByteArray seen;
    ScriptedPeer peer([&](QTcpSocket& s) {
        seen = ScriptedPeer::readUntil(s, ETX);
        // Two replies; the first split across writes, the second arriving with it.
        s.write("<Reply>one");
        s.flush();
        s.waitForBytesWritten(1000);
        // The pause makes the first reply arrive in two pieces, so the link must keep reading
        // until ETX.
        QThread::msleep(50);
        s.write("</Reply>\x03<Reply>two</Reply>\x03");
        seen += ScriptedPeer::readUntil(s, ETX);
        s.write("<Reply>three</Reply>\x03");
    });
    root.write(QStringLiteral("Hlink32/AI_PST_START_Request.xml"), request);
    ASSERT_TRUE(link.HlinkSocketOpen(QStringLiteral("127.0.0.1"), peer.port()));
    // The Delim variant adds ETX after the file's contents, which is why the peer sees the request
    // followed by ETX.
    ASSERT_TRUE(link.HlinkSocketWriteFromFileDelim(root.file(QStringLiteral("Hlink32/AI_PST_START_Request.xml")), ETX));
    const QString reply = root.file(QStringLiteral("Hlink32/AI_PST_START_Reply.xml"));
    // The reply file holds the text before ETX without the terminator; the second reply, which
    // came in the same write, is kept for the next read.
    ASSERT_TRUE(link.HlinkSocketReadUntilToFileDelim(reply, ETX, 5));
    EXPECT_EQ(root.read(QStringLiteral("Hlink32/AI_PST_START_Reply.xml")), "<Reply>one</Reply>");
    ASSERT_TRUE(link.HlinkSocketReadUntilToFileDelim(reply, ETX, 5));
    EXPECT_EQ(root.read(QStringLiteral("Hlink32/AI_PST_START_Reply.xml")), "<Reply>two</Reply>");

    // A request file that carries its own terminator is sent as it is.
    root.write(QStringLiteral("Hlink32/XML_Last_Request.xml"), "<Deal/>\r\n\x03");
    // This request already ends in ETX, so the plain write sends it with nothing added.
    ASSERT_TRUE(link.HlinkSocketWriteFromFile(root.file(QStringLiteral("Hlink32/XML_Last_Request.xml"))));
    ASSERT_TRUE(link.HlinkSocketReadUntilToFile(root.file(QStringLiteral("Hlink32/XML_Last_Reply.xml")), "\x03", 5));
    EXPECT_EQ(root.read(QStringLiteral("Hlink32/XML_Last_Reply.xml")), "<Reply>three</Reply>");
    link.HlinkSocketClose();

    // The peer got the first request with one ETX added and the second exactly as written.
    EXPECT_EQ(seen, request + ETX + "<Deal/>\r\n\x03");
    const QByteArray log = root.read(QStringLiteral("LOGS/HostLink.log"));
    EXPECT_TRUE(log.contains("AI_PST_START_Request.xml")) << log.toStdString();
    EXPECT_FALSE(log.contains("Secret99")) << "request contents stay out of the log";
}

TEST_F(HostLinkSocketTest, NoTerminatorMeansNoReplyFile)
{
    struct Case {
        const char* what;
        bool peerCloses;
    };
    // Both ways a reply can end without ETX: the 1-second read times out, or the peer closes
    // first.
    for (const Case c : {Case{"time-out", false}, Case{"peer closes early", true}}) {
        ScriptedPeer peer([&](QTcpSocket& s) {
            s.write("<Reply>cut short");
            s.flush();
            if (!c.peerCloses)
                s.waitForReadyRead(3000); // until the client gives up and closes
        });
        ASSERT_TRUE(link.HlinkSocketOpen(QStringLiteral("127.0.0.1"), peer.port())) << c.what;
        EXPECT_FALSE(link.HlinkSocketReadUntilToFileDelim(root.file(QStringLiteral("reply.xml")), ETX, 1)) << c.what;
        // A partial reply must not leave a file behind.
        EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("reply.xml")))) << c.what;
        link.HlinkSocketClose();
    }
}

TEST_F(HostLinkSocketTest, ClosedPortAndMissingFilesFail)
{
    // The server listens and is then destroyed, which gives a loopback port that nothing listens
    // on any more.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    EXPECT_FALSE(link.HlinkSocketOpen(QStringLiteral("127.0.0.1"), closedPort));
    // Writing and reading fail on a link whose open failed.
    EXPECT_FALSE(link.HlinkSocketWriteFromFile(root.file(QStringLiteral("none.xml")))) << "not open";
    EXPECT_FALSE(link.HlinkSocketReadUntilToFile(root.file(QStringLiteral("reply.xml")), "\x03", 1)) << "not open";

    // The peer waits, so the connection stays open while the missing request file is tried.
    ScriptedPeer peer([](QTcpSocket& s) { s.waitForReadyRead(2000); });
    ASSERT_TRUE(link.HlinkSocketOpen(QStringLiteral("127.0.0.1"), peer.port()));
    EXPECT_FALSE(link.HlinkSocketWriteFromFileDelim(root.file(QStringLiteral("none.xml")), ETX)) << "no request file";
    link.HlinkSocketClose();
}

} // namespace
} // namespace raz::test
