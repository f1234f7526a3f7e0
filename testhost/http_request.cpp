/*
 * Parses HTTP/1.x requests incrementally. feed appends bytes; next consumes one head and then
 * waits until the Content-Length body has arrived, returning Complete; take hands out the finished
 * request. An error is sticky: fail records the status, clears the buffer, and every later call to
 * next returns Error. Limits cover the request line, header bytes, header count and body size,
 * with a larger body limit for listed paths. Transfer-Encoding is refused, so a body is framed
 * only by Content-Length.
 */
#include "http_request.h"

#include <QUrl>

namespace raz::testhost {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Letters, digits and this punctuation are the HTTP token characters used for methods and
    // header names.
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible ASCII, or obs-text; no control characters in a request target.
bool isTargetChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Rejects space, control bytes and DEL. Bytes 0x80 and above pass through.
    return u > 0x20 && u != 0x7f;
}

bool hasControl(QByteArrayView s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Tab is the only control byte allowed in a header value.
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

bool parseLength(QByteArrayView s, qint64& out)
{
    // Eighteen digits at most keeps v within qint64 (the largest is 999999999999999999). A sign, a
    // space or an empty value is refused.
    if (s.isEmpty() || s.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& lowerName) const
{
    // Names are stored lowercased, so the caller must pass a lowercase name. The first match wins
    // when a header repeats.
    for (const auto& [name, value] : headers) {
        if (name == lowerName)
            return value;
    }
    return {};
}

bool HttpRequest::keepAlive() const
{
    // HTTP/1.0 closes unless keep-alive is asked for; 1.1 keeps the connection unless close is
    // asked for. The test is a substring match, so "keep-alive, Upgrade" counts as keep-alive.
    const QByteArray connection = header("connection").toLower();
    if (minorVersion == 0)
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

QByteArray HttpRequest::bearerToken() const
{
    const QByteArray value = header("authorization");
    // The scheme is matched without regard to case. "Bearer abc " gives "abc", and a value of
    // exactly "Bearer " gives empty.
    if (value.size() > 7 && value.first(7).toLower() == "bearer ")
        return value.mid(7).trimmed();
    return {};
}

HttpRequestParser::HttpRequestParser() : HttpRequestParser(Limits{}) {}

HttpRequestParser::HttpRequestParser(Limits limits) : m_limits(limits) {}

void HttpRequestParser::feed(const QByteArray& data)
{
    m_buffer.append(data);
}

HttpRequestParser::State HttpRequestParser::fail(int status, const QString& text)
{
    m_errorStatus = status;
    m_errorText = text;
    m_buffer.clear();
    return State::Error;
}

HttpRequestParser::State HttpRequestParser::next()
{
    // Once an error is recorded, it stays: the buffer is already cleared and no further request is
    // parsed.
    if (m_errorStatus)
        return State::Error;
    if (!m_haveHead) {
        // Blank lines before a request line are tolerated (some clients send a
        // CRLF after a body).
        qsizetype blank = 0;
        while (m_buffer.size() >= blank + 2 && m_buffer[blank] == '\r' && m_buffer[blank + 1] == '\n')
            blank += 2;
        m_buffer.remove(0, blank);
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // The same limits as for a complete head, whatever has arrived so
            // far: the answer must not depend on how the bytes were split.
            const qsizetype lineEnd = m_buffer.indexOf("\r\n");
            // Before any CRLF arrives, the whole buffer counts as the request line, less a
            // trailing CR that may start the CRLF. "GET /x\r" counts as 6 bytes.
            const qsizetype line = lineEnd >= 0 ? lineEnd : m_buffer.size() - (m_buffer.endsWith('\r') ? 1 : 0);
            if (line > m_limits.maxRequestLine)
                return fail(414, QStringLiteral("Request line too long"));
            // The header block so far, and up to three bytes of the blank line.
            if (lineEnd >= 0 && m_buffer.size() - (lineEnd + 2) > m_limits.maxHeaderBytes + 3)
                return fail(431, QStringLiteral("Request headers too large"));
            return State::NeedMore;
        }
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (parseHead(head) == State::Error)
            return State::Error;
        m_haveHead = true;
    }
    // A request with no Content-Length has length 0 and completes at once.
    if (m_buffer.size() < m_bodyLength)
        return State::NeedMore;
    m_current.body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    // The finished request waits in m_done for take(). A second Complete before take would
    // overwrite it.
    m_done = std::move(m_current);
    m_current = HttpRequest();
    m_haveHead = false;
    m_bodyLength = 0;
    return State::Complete;
}

HttpRequest HttpRequestParser::take()
{
    return std::move(m_done);
}

HttpRequestParser::State HttpRequestParser::parseHead(const QByteArray& head)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QByteArray line = lineEnd < 0 ? head : head.left(lineEnd);
    if (line.size() > m_limits.maxRequestLine)
        return fail(414, QStringLiteral("Request line too long"));
    const QByteArray headerBlock = lineEnd < 0 ? QByteArray() : head.mid(lineEnd + 2);
    if (headerBlock.size() > m_limits.maxHeaderBytes)
        return fail(431, QStringLiteral("Request headers too large"));

    if (line.contains('\n') || line.contains('\r'))
        return fail(400, QStringLiteral("Malformed request line"));
    // Splitting on single spaces means a doubled space leaves an empty part and more than three
    // parts, which is refused.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3)
        return fail(400, QStringLiteral("Malformed request line"));
    const QByteArray& method = parts[0];
    const QByteArray& target = parts[1];
    const QByteArray& version = parts[2];
    if (!isToken(method))
        return fail(400, QStringLiteral("Malformed method"));
    // The version must be exactly "HTTP/d.d". "HTTP/2.0" passes this check and is then answered
    // with 505.
    if (version.size() != 8 || !version.startsWith("HTTP/") || version[6] != '.'
        || version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9')
        return fail(400, QStringLiteral("Malformed HTTP version"));
    if (version[5] != '1')
        return fail(505, QStringLiteral("HTTP version not supported"));
    if (target.isEmpty() || target[0] != '/')
        return fail(400, QStringLiteral("Request target must be an absolute path"));
    for (char c : target) {
        if (!isTargetChar(c))
            return fail(400, QStringLiteral("Invalid character in request target"));
    }

    HttpRequest req;
    req.method = method;
    req.target = target;
    req.minorVersion = version[7] - '0';
    const qsizetype q = target.indexOf('?');
    const QByteArray rawPath = q < 0 ? target : target.left(q);
    // Only the path is percent-decoded; the raw query goes to QUrlQuery. A decoded "%00" is
    // refused.
    const QByteArray decoded = QByteArray::fromPercentEncoding(rawPath);
    if (decoded.contains('\0'))
        return fail(400, QStringLiteral("Invalid character in request target"));
    req.path = QString::fromUtf8(decoded);
    if (q >= 0)
        req.query = QUrlQuery(QString::fromUtf8(target.mid(q + 1)));

    bool haveLength = false;
    qint64 length = 0;
    int hostCount = 0;
    if (!headerBlock.isEmpty()) {
        // The head was cut before the blank line, so the last header line has no CRLF, while every
        // other line must end in CR.
        const QList<QByteArray> lines = headerBlock.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Every line but the last was split at a '\n' that must have been CRLF.
            const bool last = i == lines.size() - 1;
            if (!last && !lines[i].endsWith('\r'))
                return fail(400, QStringLiteral("Bare line feed in headers"));
            const QByteArray h = last ? lines[i] : lines[i].chopped(1);
            if (h.contains('\r'))
                return fail(400, QStringLiteral("Bare carriage return in headers"));
            if (h.startsWith(' ') || h.startsWith('\t'))
                return fail(400, QStringLiteral("Folded header lines are not accepted"));
            const qsizetype colon = h.indexOf(':');
            if (colon <= 0)
                return fail(400, QStringLiteral("Malformed header line"));
            const QByteArray name = h.left(colon);
            if (!isToken(name))
                return fail(400, QStringLiteral("Malformed header name"));
            const QByteArray value = h.mid(colon + 1).trimmed();
            if (hasControl(value))
                return fail(400, QStringLiteral("Invalid character in header value"));
            if (req.headers.size() >= m_limits.maxHeaders)
                return fail(431, QStringLiteral("Too many headers"));
            const QByteArray lower = name.toLower();
            if (lower == "content-length") {
                qint64 v = 0;
                // A repeated Content-Length is accepted only when it carries the same value as the
                // earlier one.
                if (!parseLength(value, v) || (haveLength && v != length))
                    return fail(400, QStringLiteral("Invalid Content-Length"));
                haveLength = true;
                length = v;
            } else if (lower == "transfer-encoding") {
                return fail(501, QStringLiteral("Transfer-Encoding is not supported"));
            } else if (lower == "host") {
                ++hostCount;
            }
            req.headers.append({lower, value});
        }
    }
    // Only HTTP/1.1 requires Host, and then exactly once. HTTP/1.0 may omit it or repeat it.
    if (req.minorVersion == 1 && hostCount != 1)
        return fail(400, QStringLiteral("Exactly one Host header is required"));
    // The body limit is chosen by the decoded path, so a percent-encoded spelling of a large-body
    // path still gets the larger limit.
    if (length > (m_limits.largeBodyPaths.contains(req.path) ? m_limits.maxLargeBody : m_limits.maxBody))
        return fail(413, QStringLiteral("Request body too large"));
    m_current = std::move(req);
    m_bodyLength = length;
    // The head is done but the body is not yet counted. next() goes on to check the buffer against
    // m_bodyLength.
    return State::NeedMore;
}

} // namespace raz::testhost
