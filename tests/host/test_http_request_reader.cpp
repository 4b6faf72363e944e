// The request reader of qnhost serve, fed the bytes that clients send, in one piece and a
// byte at a time.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "host/serve/http_request_reader.h"

namespace {

constexpr quint16 kPort = 8421;
const QByteArray kHost = "Host: 127.0.0.1:8421\r\n";

// A status above 0 is the HTTP code of the refusal. The request is worth reading at status 0 only.
struct Outcome {
    int status = 0; // 0: a request; -1: incomplete
    HttpRequest request;
};

// Calls next once, so pipelined requests need one call each. The verdict request leaves status at
// its initial 0.
Outcome Read(HttpRequestReader& reader)
{
    Outcome o;
    switch (reader.next(o.request)) {
    case HttpRequestReader::Verdict::incomplete:
        o.status = -1;
        break;
    case HttpRequestReader::Verdict::refused:
        o.status = reader.refusal();
        break;
    case HttpRequestReader::Verdict::request:
        break;
    }
    return o;
}

// What the reader makes of bytes given at once, and given a byte at a time.
Outcome ReadWhole(const QByteArray& bytes)
{
    HttpRequestReader reader(kPort);
    reader.append(bytes);
    return Read(reader);
}

// Asks for a verdict after every byte and stops at the first one that is not incomplete, so a
// refusal may come before the input ends.
Outcome ReadByteByByte(const QByteArray& bytes)
{
    HttpRequestReader reader(kPort);
    Outcome o;
    // Without this an empty input would leave status at 0 and pass for a request.
    o.status = -1;
    for (const char c : bytes) {
        // A full reader takes no more bytes. Leaving here keeps the -1 of the last read, which no
        // row of the table expects, so a reader that fills up without a verdict fails its case.
        if (reader.room() == 0)
            break;
        reader.append(QByteArray(1, c));
        o = Read(reader);
        if (o.status != -1)
            break;
    }
    return o;
}

// The fields must be complete lines with their own CRLF, since the CRLF added after them is the
// empty line that ends the head.
QByteArray Get(const QByteArray& fields, const QByteArray& target = "/")
{
    return "GET " + target + " HTTP/1.1\r\n" + fields + "\r\n";
}

TEST(HttpRequestReader, ReadsRequestsAndRefusesWhatItDoesNotServe)
{
    // "GET " + target + " HTTP/1.1" of the longest length allowed.
    const QByteArray longTarget = '/' + QByteArray(HttpRequestReader::kMaxRequestLine - 14, 'a');
    QByteArray manyFields, tooManyFields, bigFields;
    // Together with Host these make exactly kMaxFields, which must still pass; the two added below
    // take the count to kMaxFields + 2.
    for (int i = 0; i < HttpRequestReader::kMaxFields - 1; ++i)
        manyFields += "X-" + QByteArray::number(i) + ": 1\r\n";
    tooManyFields = manyFields + "X-a: 1\r\nX-b: 1\r\n";
    // Five lines of 7010 bytes, 35050 in all, but only six fields with Host: this case is about
    // size and not about the number of fields.
    for (int i = 0; i < 5; ++i)
        bigFields += "Cookie: " + QByteArray(7000, 'c') + "\r\n";

    const struct {
        const char* what;
        QByteArray bytes;
        int status; // 0: a request
        // Compared as sent, without decoding: "/a%20b/c.html?x=1&y#top" gives the path
        // "/a%20b/c.html" and the query "x=1&y"; the fragment is dropped.
        const char* path = "/";
        const char* query = "";
        bool head = false;
        bool keepAlive = true;
    } cases[] = {
        {"plain", Get(kHost), 0},
        {"lines ending in LF alone", "GET / HTTP/1.1\n" + kHost.chopped(2) + "\n\n", 0},
        {"empty lines before it", "\r\n\r\n" + Get(kHost), 0},
        {"path, query, fragment", Get(kHost, "/a%20b/c.html?x=1&y#top"), 0, "/a%20b/c.html", "x=1&y"},
        {"HEAD", "HEAD /m.css HTTP/1.1\r\n" + kHost + "\r\n", 0, "/m.css", "", true},
        {"Connection: close", Get(kHost + "Connection: keep-alive, Close\r\n"), 0, "/", "", false, false},
        {"HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n", 0, "/", "", false, false},
        {"a later HTTP/1", "GET / HTTP/1.2\r\n" + kHost + "\r\n", 0},
        {"an empty body", Get(kHost + "Content-Length: 00\r\n"), 0},
        {"the longest request line", Get(kHost, longTarget), 0, longTarget.constData()},
        {"a hundred fields", Get(kHost + manyFields), 0},
        {"cookies of 35 kB", Get(kHost + bigFields), 431},
        {"a request line too long", Get(kHost, longTarget + 'a'), 414},
        {"too many fields", Get(kHost + tooManyFields), 431},
        // Host: this server's loopback names and port only.
        {"localhost", Get("Host: LocalHost:8421\r\n"), 0},
        {"IPv6 loopback", Get("Host: [::1]:8421\r\n"), 0},
        {"absolute form", Get("Host: attacker.test\r\n", "http://localhost:8421/x?q"), 0, "/x", "q"},
        {"another name", Get("Host: attacker.test:8421\r\n"), 421},
        {"another port", Get("Host: 127.0.0.1:8420\r\n"), 421},
        {"no port", Get("Host: 127.0.0.1\r\n"), 421},
        {"a subdomain of localhost", Get("Host: a.localhost:8421\r\n"), 421},
        {"absolute form elsewhere", Get(kHost, "http://attacker.test:8421/"), 421},
        {"HTTP/1.0 with another Host", "GET / HTTP/1.0\r\nHost: attacker.test\r\n\r\n", 421},
        {"no Host", Get(""), 400},
        {"two Hosts", Get(kHost + kHost), 400},
        // GET and HEAD only, and no body.
        {"POST", "POST / HTTP/1.1\r\n" + kHost + "Content-Length: 0\r\n\r\n", 405},
        {"OPTIONS *", "OPTIONS * HTTP/1.1\r\n" + kHost + "\r\n", 405},
        {"an unknown method", "BREW / HTTP/1.1\r\n" + kHost + "\r\n", 501},
        {"a method in lower case", "get / HTTP/1.1\r\n" + kHost + "\r\n", 501},
        {"a body", Get(kHost + "Content-Length: 268435456\r\n"), 413},
        {"a chunked body", Get(kHost + "Transfer-Encoding: chunked\r\n"), 413},
        {"two lengths", Get(kHost + "Content-Length: 0\r\nContent-Length: 1\r\n"), 400},
        {"a length that is no number", Get(kHost + "Content-Length: -1\r\n"), 400},
        // Malformed.
        {"HTTP/2", "GET / HTTP/2.0\r\n" + kHost + "\r\n", 505},
        {"no version", "GET /\r\n" + kHost + "\r\n", 400},
        {"version in lower case", "GET / http/1.1\r\n" + kHost + "\r\n", 400},
        {"two spaces", "GET  / HTTP/1.1\r\n" + kHost + "\r\n", 400},
        {"a control byte in the target", Get(kHost, "/a\x01"), 400},
        {"a raw byte beyond ASCII", Get(kHost, "/\xc3\xa9"), 400},
        {"a target that is no path", Get(kHost, "index.html"), 400},
        {"a field without colon", Get(kHost + "Broken\r\n"), 400},
        {"a space before the colon", Get(kHost + "Accept : */*\r\n"), 400},
        {"a folded field", Get(kHost + "Accept: a\r\n b\r\n"), 400},
        {"a NUL in a value", Get(kHost + QByteArray("X: a\0b\r\n", 8)), 400},
        {"a bare CR", Get(kHost + "X: a\rb\r\n"), 400},
    };
    for (const auto& c : cases) {
        // How the bytes are split must not matter, so one expectation serves both runs.
        for (const Outcome& o : {ReadWhole(c.bytes), ReadByteByByte(c.bytes)}) {
            EXPECT_EQ(o.status, c.status) << c.what;
            // A refusal carries no request to compare, and a status that differs has just been
            // reported.
            if (o.status != 0 || c.status != 0)
                continue;
            EXPECT_EQ(o.request.path, c.path) << c.what;
            EXPECT_EQ(o.request.query, c.query) << c.what;
            EXPECT_EQ(o.request.head, c.head) << c.what;
            EXPECT_EQ(o.request.keepAlive, c.keepAlive) << c.what;
        }
    }
}

TEST(HttpRequestReader, BoundsWhatItHoldsBeforeTheHeadEnds)
{
    // A head that never ends is refused once the reader holds its bound, and it takes no more.
    HttpRequestReader fields(kPort);
    fields.append("GET / HTTP/1.1\r\n" + kHost);
    HttpRequest request;
    while (fields.room() > 0) {
        EXPECT_EQ(fields.next(request), HttpRequestReader::Verdict::incomplete);
        // Adds no more than the room left and no line end, so the head stays open while the room
        // falls to exactly 0, which ends the loop.
        fields.append(QByteArray(qMin<qsizetype>(fields.room(), 1000), 'x'));
    }
    EXPECT_EQ(fields.next(request), HttpRequestReader::Verdict::refused);
    EXPECT_EQ(fields.refusal(), 431);
    EXPECT_EQ(fields.room(), 0);

    // A request line is refused as soon as it is too long, before its end has come.
    HttpRequestReader line(kPort);
    // Five bytes over the bound and without a line end, so length alone has to decide.
    line.append("GET /" + QByteArray(HttpRequestReader::kMaxRequestLine, 'a'));
    EXPECT_EQ(line.next(request), HttpRequestReader::Verdict::refused);
    EXPECT_EQ(line.refusal(), 414);

    // Once refused, the rest of what the client sends is never read as a request.
    line.append(Get(kHost));
    EXPECT_EQ(line.next(request), HttpRequestReader::Verdict::refused);
}

TEST(HttpRequestReader, ReadsPipelinedRequestsOneAtATime)
{
    HttpRequestReader reader(kPort);
    reader.append(Get(kHost, "/a") + "HEAD /b HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\nGET /c HT");
    const Outcome first = Read(reader);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.request.path, "/a");
    EXPECT_TRUE(first.request.keepAlive);
    const Outcome second = Read(reader);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.request.path, "/b");
    EXPECT_TRUE(second.request.head);
    // Connection: close is only reported to the caller; the reader goes on with the bytes that
    // follow it.
    EXPECT_FALSE(second.request.keepAlive);
    EXPECT_EQ(Read(reader).status, -1);
    EXPECT_TRUE(reader.hasPartialRequest());
    // Completes the "GET /c HT" of the first append, which the reader must have kept through the
    // incomplete verdict.
    reader.append("TP/1.1\r\n" + kHost + "\r\n");
    const Outcome third = Read(reader);
    ASSERT_EQ(third.status, 0);
    EXPECT_EQ(third.request.path, "/c");
    EXPECT_FALSE(reader.hasPartialRequest());

    // Port 80 is the one a client leaves out.
    HttpRequestReader eighty(80);
    // On port 8421 a Host without a port is refused with 421; here the missing port stands for 80
    // and matches.
    eighty.append(Get("Host: localhost\r\n"));
    EXPECT_EQ(Read(eighty).status, 0);
}

} // namespace
