/*
 * Sends raw bytes over TLS to the test host, without the host link, and checks how its HTTP
 * request handling answers. The cases are malformed or oversized requests, well-formed ones it
 * cannot serve, and pipelined keep-alive traffic. connectRaw opens a fresh connection for each
 * case and trusts only the host's own certificate. readAll gathers the answer until the host
 * closes or falls quiet, and status takes the code from the status line. Table cases are written
 * in one piece. Bad requests must also make the host send "Connection: close" and drop the
 * connection.
 */
#include "host_fixture.h"

#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QSslSocket>

namespace raz::test {
namespace {

// One request to send whole, a label for failure output, and the status code expected.
struct Case {
    const char* what;
    QByteArray request;
    int expected; // status of the answer
};

// Talks to the test host below HTTP: raw bytes over TLS.
class HttpParserTest : public HostLinkTest {
protected:
    // Each call opens its own connection. The CA list holds only the host's certificate, so the
    // handshake must verify against it. EXPECT is used rather than ASSERT because gtest's fatal
    // assertions need a void function.
    std::unique_ptr<QSslSocket> connectRaw()
    {
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(host().certificatePath()));
        socket->setSslConfiguration(tls);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), host().port());
        EXPECT_TRUE(socket->waitForEncrypted(5000)) << socket->errorString().toStdString();
        return socket;
    }
    // Reads until the host closes the connection or the answers stop coming.
    static QByteArray readAll(QSslSocket& socket, int quietMs = 3000)
    {
        // Stops when the host disconnects or nothing arrives for quietMs. The final readAll picks
        // up bytes that were buffered as the close came in.
        QByteArray in;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(quietMs))
            in += socket.readAll();
        return in + socket.readAll();
    }
    // A sign-on request with the given body.
    static QByteArray post(const QByteArray& contentType, const QByteArray& body)
    {
        // Carries "Connection: close" so the host ends the connection after answering, and a
        // Content-Length taken from the body's byte count.
        return "POST /v1/signon HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Type: " + contentType
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static int status(const QByteArray& answer)
    {
        // "HTTP/1.1 " is nine bytes, so mid(9, 3) is the code: "HTTP/1.1 404 Not Found" gives 404.
        // Any other start gives 0, so a missing answer fails every comparison.
        return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
    }
};

TEST_F(HttpParserTest, BadRequestsAreAnsweredAndTheConnectionClosed)
{
    // A 9001-byte target makes the request line exceed the host's limit, which must give 414.
    const QByteArray longTarget = "/" + QByteArray(9000, 'a');
    // Seventy extra header lines, plus Host, go past the header count the host allows, which must
    // give 431.
    const QByteArray manyHeaders = [] {
        QByteArray h;
        for (int i = 0; i < 70; ++i)
            h += "X-H" + QByteArray::number(i) + ": 1\r\n";
        return h;
    }();
    const Case cases[] = {
        {"garbage", "BLAH\r\n\r\n", 400},
        {"too many words", "GET / v1 HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"relative target", "GET v1/host HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"absolute URL target", "GET https://h/v1/host HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"bad method characters", "G(T /v1/host HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"bad version", "GET /v1/host HTTQ/1.1\r\nHost: h\r\n\r\n", 400},
        {"HTTP/2", "GET /v1/host HTTP/2.0\r\nHost: h\r\n\r\n", 505},
        {"no Host in HTTP/1.1", "GET /v1/host HTTP/1.1\r\n\r\n", 400},
        {"two Host headers", "GET /v1/host HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"header without colon", "GET /v1/host HTTP/1.1\r\nHost: h\r\nNoColon\r\n\r\n", 400},
        {"space before colon", "GET /v1/host HTTP/1.1\r\nHost : h\r\n\r\n", 400},
        {"folded header", "GET /v1/host HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n  more\r\n\r\n", 400},
        {"bare LF in headers", "GET /v1/host HTTP/1.1\r\nHost: h\nX-A: 1\r\n\r\n", 400},
        {"control character in value", "GET /v1/host HTTP/1.1\r\nHost: h\r\nX-A: a\x01b\r\n\r\n", 400},
        {"NUL in path", "GET /v1/ho%00st HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"length not a number", "POST /v1/signon HTTP/1.1\r\nHost: h\r\nContent-Length: 1x\r\n\r\n", 400},
        {"negative length", "POST /v1/signon HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n", 400},
        {"two different lengths", "POST /v1/signon HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"chunked body", "POST /v1/signon HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"body too large", "POST /v1/signon HTTP/1.1\r\nHost: h\r\nContent-Length: 2000000\r\n\r\n", 413},
        {"document pages beyond their larger limit",
         "POST /v1/ws/docimaging HTTP/1.1\r\nHost: h\r\nContent-Length: 70000000\r\n\r\n", 413},
        {"request line too long", "GET " + longTarget + " HTTP/1.1\r\nHost: h\r\n\r\n", 414},
        {"too many headers", "GET /v1/host HTTP/1.1\r\nHost: h\r\n" + manyHeaders + "\r\n", 431},
        {"headers too large", "GET /v1/host HTTP/1.1\r\nHost: h\r\nX-Big: " + QByteArray(20000, 'b') + "\r\n\r\n", 431},
    };
    // A new connection for every case, because each bad request must end its connection.
    for (const Case& c : cases) {
        auto socket = connectRaw();
        socket->write(c.request);
        const QByteArray answer = readAll(*socket);
        EXPECT_EQ(status(answer), c.expected) << c.what << "\n" << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains("Connection: close")) << c.what;
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState) << c.what << ": the host must close";
    }
}

TEST_F(HttpParserTest, WellFormedRequestsTheHostCannotServe)
{
    // The HTTP/1.0 case expects 200 because only HTTP/1.1 requires Host. In "field too long" the
    // cmf of twelve characters is the only fault.
    const Case cases[] = {
        {"unknown path", "GET /v1/nothing HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", 404},
        {"wrong method", "PUT /v1/host HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", 405},
        {"body not JSON", post("application/json", "{nope"), 400},
        {"body a list", post("application/json", "[]"), 400},
        {"body not declared JSON", post("text/plain", "{}"), 415},
        {"field missing", post("application/json", "{\"cmf\":\"DEMO\"}"), 400},
        {"field of the wrong type", post("application/json", "{\"cmf\":1,\"user\":\"U1\",\"password\":\"pw1\"}"), 400},
        {"field too long", post("application/json", "{\"cmf\":\"DEMO01DEMO01\",\"user\":\"U1\",\"password\":\"pw1\"}"), 400},
        {"no token", "GET /v1/user HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", 401},
        {"HTTP/1.0 without Host", "GET /v1/host HTTP/1.0\r\n\r\n", 200},
    };
    for (const Case& c : cases) {
        auto socket = connectRaw();
        socket->write(c.request);
        const QByteArray answer = readAll(*socket);
        EXPECT_EQ(status(answer), c.expected) << c.what << "\n" << answer.left(300).toStdString();
        // Every error answer must carry a JSON body with an "error" member.
        if (c.expected >= 400) {
            EXPECT_TRUE(answer.contains("\"error\":")) << c.what;
        }
    }
}

TEST_F(HttpParserTest, KeepAliveServesPipelinedAndSplitRequestsInOrder)
{
    // The first two requests have no "Connection: close", so one connection must carry all three
    // answers.
    auto socket = connectRaw();
    const QByteArray first = "GET /v1/host HTTP/1.1\r\nHost: h\r\n\r\n";
    const QByteArray second = "GET /v1/nothing HTTP/1.1\r\nHost: h\r\n\r\n";
    const QByteArray third = "GET /v1/host HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
    // Two requests in one write, the third in pieces.
    socket->write(first + second + third.left(10));
    // Flushed and waited on so these bytes leave before the rest of the third request, which
    // arrives in a later packet.
    socket->flush();
    socket->waitForBytesWritten(1000);
    socket->write(third.mid(10));
    const QByteArray answer = readAll(*socket);
    // Answers follow each other directly: a body is not ended by a line break.
    QList<QByteArray> statusLines;
    // Collects the first twelve bytes of each status line, e.g. "HTTP/1.1 200". Starting the next
    // search at at + 1 moves past the match just found.
    for (qsizetype at = answer.indexOf("HTTP/1.1 "); at >= 0; at = answer.indexOf("HTTP/1.1 ", at + 1))
        statusLines << answer.mid(at, 12);
    ASSERT_EQ(statusLines.size(), 3) << answer.toStdString();
    EXPECT_TRUE(statusLines[0].startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(statusLines[1].startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(statusLines[2].startsWith("HTTP/1.1 200"));
    // The third request asked for close, so the host must drop the connection after the third
    // answer.
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState) << "closed after \"Connection: close\"";

    // And the host still serves others.
    EXPECT_EQ(makeLink()->HlinkGetRegion(), QStringLiteral("TEST"));
}

} // namespace
} // namespace raz::test
