// libFuzzer target for the test host's HTTP request parser (the part of the
// test host that faces the network). The first byte of an input chooses how the
// rest arrives (in chunks of 1-64 bytes) and whether small limits apply; the
// rest is the byte stream of one connection. The stream is parsed twice, all at
// once and chunk by chunk: both must hand out the same requests and end in the
// same state, and every request handed out must be well formed.
#include "fuzz_check.h"
#include "../testhost/http_request.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

using raz::testhost::HttpRequest;
using raz::testhost::HttpRequestParser;

struct HttpRun {
    QList<QByteArray> requests; // one summary line per request handed out
    HttpRequestParser::State last = HttpRequestParser::State::NeedMore;
    int status = 0;
};

inline QByteArray summary(const HttpRequest& r, const HttpRequestParser::Limits& limits)
{
    RAZ_FUZZ_CHECK(!r.method.isEmpty());
    RAZ_FUZZ_CHECK(r.target.startsWith('/'));
    RAZ_FUZZ_CHECK(!r.path.contains(QChar(0)));
    RAZ_FUZZ_CHECK(r.headers.size() <= limits.maxHeaders);
    RAZ_FUZZ_CHECK(r.body.size() <= limits.maxBody);
    RAZ_FUZZ_CHECK(r.body.size() == r.header("content-length").toLongLong());
    QByteArray s = r.method + ' ' + r.target + ' ' + r.path.toUtf8() + ' ' + r.query.query().toUtf8() + ' '
        + QByteArray::number(r.minorVersion) + (r.keepAlive() ? " keep " : " close ") + r.bearerToken();
    for (const auto& [name, value] : r.headers) {
        RAZ_FUZZ_CHECK(name == name.toLower());
        s += '\n' + name + ": " + value;
    }
    return s + "\n\n" + r.body;
}

inline HttpRun parseStream(const QByteArray& stream, qsizetype chunk, const HttpRequestParser::Limits& limits)
{
    HttpRequestParser parser(limits);
    HttpRun run;
    for (qsizetype at = 0; at < stream.size() && run.last != HttpRequestParser::State::Error; at += chunk) {
        parser.feed(stream.mid(at, chunk));
        for (;;) {
            run.last = parser.next();
            if (run.last != HttpRequestParser::State::Complete)
                break;
            run.requests.append(summary(parser.take(), limits));
        }
    }
    run.status = parser.errorStatus();
    if (run.last == HttpRequestParser::State::Error) {
        RAZ_FUZZ_CHECK(run.status >= 400 && run.status <= 599);
        RAZ_FUZZ_CHECK(!parser.errorText().isEmpty());
        parser.feed("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
        RAZ_FUZZ_CHECK(parser.next() == HttpRequestParser::State::Error); // the stream is out of step for good
    }
    return run;
}

inline void fuzzHttp(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    HttpRequestParser::Limits limits;
    if (data[0] & 0x80) {
        limits.maxRequestLine = 64;
        limits.maxHeaderBytes = 128;
        limits.maxHeaders = 4;
        limits.maxBody = 256;
    }
    const qsizetype chunk = 1 + (data[0] & 0x3f);
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const HttpRun whole = parseStream(stream, qMax<qsizetype>(1, stream.size()), limits);
    const HttpRun pieces = parseStream(stream, chunk, limits);
    RAZ_FUZZ_CHECK(whole.requests == pieces.requests);
    RAZ_FUZZ_CHECK(whole.last == pieces.last);
    RAZ_FUZZ_CHECK(whole.status == pieces.status);
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzHttp(data, size);
    return 0;
}
#endif
