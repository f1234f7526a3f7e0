// The test host's HTTP request parser on its own (the network tests in
// http_parser_test.cpp go through a running host): its fuzz corpus, and the
// limits, which must give the same answer however the bytes are split.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_http.cpp"
#include "../../../testhost/http_request.cpp"
#include "../../../fuzz/corpus_replay.h"

namespace raz::test {
namespace {

using testhost::HttpRequestParser;

TEST(FuzzCorpus, HttpStreamsParseTheSameWholeAndInChunks)
{
    raz::fuzz::replayCorpus("http", raz::fuzz::fuzzHttp);
}

// Small limits: a request line of 16 bytes, 32 bytes of header lines.
HttpRequestParser::Limits smallLimits()
{
    HttpRequestParser::Limits limits;
    limits.maxRequestLine = 16;
    limits.maxHeaderBytes = 32;
    return limits;
}

struct LimitCase {
    const char* what;
    QByteArray stream;
    HttpRequestParser::State state; // after the whole stream
    int status;
};

TEST(HttpRequestParserLimits, TheAnswerDoesNotDependOnHowTheBytesArrive)
{
    using S = HttpRequestParser::State;
    const LimitCase cases[] = {
        {"a long request line followed by more of the head", "GET /234567890 HTTP/1.1\r\nHost: h\r\n", S::Error, 414},
        {"a request line of exactly the limit, then its CR", "GET /23 HTTP/1.1\r", S::NeedMore, 0},
        {"a request line of exactly the limit, complete", "GET /23 HTTP/1.1\r\nHost: h\r\n\r\n", S::Complete, 0},
        {"header lines of exactly the limit", "GET /23 HTTP/1.1\r\nHost: h\r\nX-Pad: 0123456789abcdef\r\n\r\n",
         S::Complete, 0},
        {"header lines one byte over the limit", "GET /23 HTTP/1.1\r\nHost: h\r\nX-Pad: 0123456789abcdefg\r\n\r\n",
         S::Error, 431},
        {"header lines over the limit, blank line still missing",
         "GET /23 HTTP/1.1\r\nHost: h\r\nX-Pad: 0123456789abcdefghijklmnop\r\n", S::Error, 431},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype chunk : {c.stream.size(), qsizetype(1), qsizetype(5)}) {
            SCOPED_TRACE(chunk);
            HttpRequestParser parser(smallLimits());
            S state = S::NeedMore;
            for (qsizetype at = 0; at < c.stream.size() && state != S::Error && state != S::Complete; at += chunk) {
                parser.feed(c.stream.mid(at, chunk));
                state = parser.next();
            }
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(parser.errorStatus(), c.status);
        }
    }
}

TEST(HttpRequestParserLimits, BlankLinesBeforeARequestAreSkippedAtOnce)
{
    HttpRequestParser parser;
    QByteArray stream;
    for (int i = 0; i < 100000; ++i)
        stream += "\r\n";
    parser.feed(stream + "GET /x HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_EQ(parser.next(), HttpRequestParser::State::Complete);
    EXPECT_EQ(parser.take().path, QStringLiteral("/x"));
}

} // namespace
} // namespace raz::test
