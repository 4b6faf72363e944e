// The server of qnhost serve, asked with raw requests as any client may send them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <memory>

#include "host/serve/preview_server.h"

namespace {

// Runs a PreviewServer and its clients in one thread, over real loopback sockets. Each test writes
// raw request bytes to a QTcpSocket, then turns the event loop in Receive or EndsConnection, which
// lets the server answer, and checks the parsed or raw reply. The fixtures lay out a folder in a
// temporary directory and start a server on it, and the derived fixture adds a second server with
// short timeouts on the same folder. The tests cover file types, refused paths, the event stream
// that makes pages reload, and how long connections last.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Waits, running the server's events, until done(received) or a few seconds have passed.
template <typename Done> QByteArray Receive(QTcpSocket& socket, Done done)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the first read, so one that already holds for no bytes
    // returns at once. When time runs out, the bytes so far are returned and the caller's checks
    // fail instead of the test hanging.
    while (!done(got) && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        got += socket.readAll();
    }
    return got;
}

struct Reply {
    // Stays 0 until a whole head has been parsed, which Ask uses to tell a partial answer from a
    // complete one.
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

Reply Parse(const QByteArray& raw)
{
    Reply r;
    // Bytes without the blank line give an empty Reply, so this can be called again and again on a
    // growing answer.
    const int end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return r;
    const QList<QByteArray> lines = raw.left(end).split('\n');
    // "HTTP/1.1 404 Not Found" split at spaces has "404" as item 1. A line without a second item
    // gives 0.
    r.status = lines.front().split(' ').value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        // Splits at the first colon, so a value may hold colons itself. Trimming also takes off
        // the carriage return that splitting at the newline leaves.
        const int colon = lines[i].indexOf(':');
        r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    r.body = raw.mid(end + 4);
    return r;
}

// One request on a connection of its own, the bytes sent exactly as given.
Reply Ask(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The socket keeps these bytes until the connection stands, which happens while Receive runs
    // the events.
    socket.write(request);
    // An answer to HEAD states the length of a body it does not carry. Waiting for those bytes
    // would last until Receive gives up.
    const bool head = request.startsWith("HEAD ");
    return Parse(Receive(socket, [head](const QByteArray& got) {
        const Reply r = Parse(got);
        return r.status != 0 && (head || r.body.size() >= r.headers.value("content-length", "0").toInt());
    }));
}

Reply Get(quint16 port, const QByteArray& target, const QByteArray& method = "GET")
{
    // The target goes in unescaped, so "/../secret" and "/%2e%2e/secret" reach the server exactly
    // as the tests spell them.
    return Ask(port, method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
}

class PreviewServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The served folder, a secret beside it, and links that lead in and out.
        site = dir.filePath("site");
        Write(site + "/index.html", "<p>home</p>");
        Write(site + "/menu.css", "a{}");
        Write(site + "/menu.js", "1");
        Write(site + "/Ion.ttf", "ttf");
        Write(site + "/icons.woff2", "w2");
        Write(site + "/logo.svg", "<svg/>");
        Write(site + "/logo.png", "png");
        Write(site + "/files/report.pdf", "%PDF");
        Write(site + "/files/with space é.txt", "spaced");
        Write(site + "/sub/index.html", "<p>sub</p>");
        Write(site + "/data.bin", "bin");
        Write(dir.filePath("secret"), "secret");
        // The path of this link stays inside the site. Its target alone lies outside, so a check
        // of the request's text cannot catch it.
        QFile::link(dir.filePath("secret"), site + "/out");
        QFile::link(dir.path(), site + "/outdir");
        QFile::link(site + "/menu.css", site + "/alias.css");
        server.setSite(site, 1);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
        // picked is returned.
        port = server.listenLocal(0);
        ASSERT_NE(port, 0);
    }

    // Declared before the server and so destroyed after it: the folder is removed once nothing
    // serves it any more.
    QTemporaryDir dir;
    QString site;
    PreviewServer server;
    quint16 port = 0;
};

TEST_F(PreviewServerTest, ServesTheFilesOfTheFolderWithTheirTypes)
{
    // Besides plain names, the table covers percent-decoding (%C3%A9 is é in UTF-8), an ending
    // without a type of its own (.bin), a folder that answers with its index.html, and a query and
    // fragment that play no part in finding the file.
    const struct {
        const char* target;
        const char* type;
        const char* body;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "<p>home</p>"},
        {"/index.html", "text/html; charset=utf-8", "<p>home</p>"},
        {"/menu.css", "text/css; charset=utf-8", "a{}"},
        {"/menu.js", "text/javascript; charset=utf-8", "1"},
        {"/Ion.ttf", "font/ttf", "ttf"},
        {"/icons.woff2", "font/woff2", "w2"},
        {"/logo.svg", "image/svg+xml", "<svg/>"},
        {"/logo.png", "image/png", "png"},
        {"/files/report.pdf", "application/pdf", "%PDF"},
        {"/files/with%20space%20%C3%A9.txt", "text/plain; charset=utf-8", "spaced"},
        {"/data.bin", "application/octet-stream", "bin"},
        {"/sub/", "text/html; charset=utf-8", "<p>sub</p>"},
        {"/menu.css?v=2#top", "text/css; charset=utf-8", "a{}"},
        {"/alias.css", "text/css; charset=utf-8", "a{}"}, // a link that stays inside
    };
    for (const auto& c : cases) {
        const Reply r = Get(port, c.target);
        EXPECT_EQ(r.status, 200) << c.target;
        EXPECT_EQ(r.headers.value("content-type"), c.type) << c.target;
        EXPECT_EQ(r.body, c.body) << c.target;
        // With no-store a browser keeps no copy, so a reloaded page shows the files as they are
        // now.
        EXPECT_EQ(r.headers.value("cache-control"), "no-store") << c.target;
    }

    const Reply head = Get(port, "/files/report.pdf", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.value("content-length"), "4");
    EXPECT_EQ(head.body, "");

    // The redirect matters for relative links: from /sub a link to a.png means /a.png, from /sub/
    // it means /sub/a.png.
    const Reply folder = Get(port, "/sub");
    EXPECT_EQ(folder.status, 301);
    EXPECT_EQ(folder.headers.value("location"), "/sub/");

    // Only 127.0.0.1 listens.
    EXPECT_EQ(server.address(), QHostAddress(QHostAddress::LocalHost));
}

TEST_F(PreviewServerTest, RefusesWhatLeadsOutOfTheFolder)
{
    // The encoded targets become dangerous only after decoding: %2F is a slash, %5c a backslash. A
    // %00 would end a C string early, so "index.html" could be opened while the ending looks like
    // .png.
    const struct {
        const char* target;
        int status;
    } cases[] = {
        {"/../secret", 403},
        {"/sub/../../secret", 403},
        {"/%2e%2e/secret", 403},
        {"/%2E%2E%2Fsecret", 403},
        {"/sub/..%2f..%2fsecret", 403},
        {"/..%5csecret", 403},
        {"/index.html%00.png", 403},
        {"/%ff%fe", 403},        // not UTF-8
        {"/./index.html", 403},  // no dot segments at all
        {"/out", 403},           // a link to a file outside
        {"/outdir/secret", 403}, // through a linked folder
        {"/missing.html", 404},
        {"/files/", 404}, // a folder without a page is not listed
    };
    for (const auto& c : cases) {
        const Reply r = Get(port, c.target);
        EXPECT_EQ(r.status, c.status) << c.target;
        // Several targets hold this word too, so an error page that repeated the target would fail
        // here as well as one that gave away the file.
        EXPECT_FALSE(r.body.contains("secret")) << c.target;
    }

    // GET and HEAD only.
    for (const QByteArray method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
        // The length of 0 keeps the method the matter under test, since a request with a body is
        // answered 413.
        const Reply r = Ask(port, method + " /index.html HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) +
                                      "\r\nContent-Length: 0\r\n\r\n");
        EXPECT_EQ(r.status, 405) << method.constData();
        EXPECT_EQ(r.headers.value("allow"), "GET, HEAD") << method.constData();
    }
}

TEST_F(PreviewServerTest, EventsTellPagesToReloadAndShowProblems)
{
    const QString site1 = QUrlQuery(QUrl(server.liveScriptUrl(1)).query()).queryItemValue("site");
    EXPECT_FALSE(site1.isEmpty());
    // The value differs between site versions, which is how the server recognizes a page loaded
    // from an earlier one.
    EXPECT_NE(site1, QUrlQuery(QUrl(server.liveScriptUrl(2)).query()).queryItemValue("site"));

    const Reply script = Get(port, PreviewServer::kLiveScriptPath);
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.headers.value("content-type"), "text/javascript; charset=utf-8");
    EXPECT_TRUE(script.body.contains("EventSource"));

    // A page's event stream: what it has heard so far.
    struct Stream {
        QTcpSocket socket;
        QByteArray heard;
        bool hears(const QByteArray& text)
        {
            // The new bytes are tested together with the earlier ones, so a text split between two
            // calls is found and one heard before returns at once. Nothing is ever cleared, so
            // repeated events can be told apart only by their data number.
            heard += Receive(socket, [&](const QByteArray& got) { return (heard + got).contains(text); });
            return heard.contains(text);
        }
    };
    const auto open = [&](Stream& stream, const QString& site) {
        stream.socket.connectToHost(QHostAddress::LocalHost, port);
        stream.socket.write("GET " + QByteArray(PreviewServer::kEventsPath) + "?site=" + site.toUtf8() +
                            " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        // Waiting for the opening line makes sure that the stream is set up before the test
        // changes the site or sets a problem.
        return stream.hears("retry: 1000\n\n");
    };

    // A current page hears nothing until something happens; a page of another site reloads.
    Stream current;
    ASSERT_TRUE(open(current, site1));
    EXPECT_TRUE(current.heard.contains("Content-Type: text/event-stream")) << current.heard.constData();
    Stream stale;
    // This value matches no site, so the page is told to reload at once, with the current version
    // 1 as data.
    ASSERT_TRUE(open(stale, "old-7"));
    EXPECT_TRUE(stale.hears("event: reload\ndata: 1\n\n")) << stale.heard.constData();

    // In an event stream a newline ends a field, so each line of the message travels in a data
    // field of its own. The empty line then ends the event.
    server.setProblem("p.qnp: not valid JSON\nsecond line");
    EXPECT_TRUE(current.hears("event: problem\ndata: p.qnp: not valid JSON\ndata: second line\n\n"));
    // A page opened while the problem lasts is told at once.
    Stream later;
    ASSERT_TRUE(open(later, site1));
    EXPECT_TRUE(later.hears("event: problem\ndata: p.qnp: not valid JSON\ndata: second line\n\n"));

    server.setSite(site, 2);
    EXPECT_TRUE(current.hears("event: reload\ndata: 2\n\n"));
    EXPECT_TRUE(later.hears("event: reload\ndata: 2\n\n"));
    // Its site value was the current one when it connected, so version 1 must not have been
    // announced to it.
    EXPECT_FALSE(current.heard.contains("event: reload\ndata: 1")) << current.heard.constData();

    // Pages that went away are dropped without harm.
    current.socket.abort();
    later.socket.abort();
    QCoreApplication::processEvents();
    server.setSite(site, 3);
    // This stream outlived the two dropped ones and must still be served after them.
    EXPECT_TRUE(stale.hears("event: reload\ndata: 3\n\n"));
    EXPECT_EQ(Get(port, "/").status, 200);
}

// Whether the server ends the connection within a few seconds, running the server's events.
bool EndsConnection(QTcpSocket& socket, QByteArray* got = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QByteArray bytes = socket.readAll();
        if (got)
            *got += bytes;
    }
    // Takes what is still unread when the connection had ended before the loop began.
    if (got)
        *got += socket.readAll();
    return socket.state() != QAbstractSocket::ConnectedState;
}

// A server whose clients time out within a fraction of a second.
class PreviewServerTimeoutTest : public PreviewServerTest {
protected:
    void SetUp() override
    {
        PreviewServerTest::SetUp();
        quick.setSite(site, 1);
        quickPort = quick.listenLocal(0);
        ASSERT_NE(quickPort, 0);
        // Ends one line only; each request adds the empty line that closes its head.
        host = "Host: 127.0.0.1:" + QByteArray::number(quickPort) + "\r\n";
    }

    // These times must stay well below the 5 seconds EndsConnection waits, or the tests could not
    // tell a timeout from a connection left open.
    PreviewServer quick{nullptr, HttpConnection::Timeouts{300, 300, 200}};
    quint16 quickPort = 0;
    QByteArray host;
};

TEST_F(PreviewServerTimeoutTest, ConnectionsLastAsLongAsTheClientAsksAndNoLonger)
{
    const auto open = [&](const QByteArray& bytes) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quickPort);
        // The system completes the connection for a listening port, so this works without running
        // the server's events. ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(socket->waitForConnected(2000));
        socket->write(bytes);
        return socket;
    };
    // Pipelined requests on one connection are answered in order, and it stays open.
    auto kept = open("GET /menu.css HTTP/1.1\r\n" + host + "\r\nHEAD /menu.js HTTP/1.1\r\n" + host +
                     "\r\nGET /logo.svg HTTP/1.1\r\n" + host + "\r\n");
    const QByteArray three = Receive(*kept, [](const QByteArray& got) { return got.endsWith("<svg/>"); });
    EXPECT_EQ(three.count("HTTP/1.1 200 OK"), 3) << three.constData();
    // The stylesheet's body has to come before the type of the second answer. The HEAD request
    // adds a type but no body.
    EXPECT_LT(three.indexOf("a{}"), three.indexOf("text/javascript"));
    EXPECT_FALSE(three.contains("Connection: close"));
    EXPECT_EQ(kept->state(), QAbstractSocket::ConnectedState);
    // ... until it has been idle for the request time.
    EXPECT_TRUE(EndsConnection(*kept));

    const struct {
        const char* what;
        QByteArray request;
        const char* answer;
    } cases[] = {
        {"Connection: close", "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", "HTTP/1.1 200 OK"},
        {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
        {"a refused request", "GET / HTTP/1.1\r\nHost: attacker.test:" + QByteArray::number(quickPort) + "\r\n\r\n",
         "HTTP/1.1 421 Misdirected Request"},
        {"a body", "GET / HTTP/1.1\r\n" + host + "Content-Length: 10\r\n\r\n0123456789", "HTTP/1.1 413"},
        {"a head that does not end", "GET / HTTP/1.1\r\n" + host + "X-Slow: ", "HTTP/1.1 408 Request Timeout"},
        {"nothing at all", "", ""},
    };
    for (const auto& c : cases) {
        auto socket = open(c.request);
        QByteArray got;
        EXPECT_TRUE(EndsConnection(*socket, &got)) << c.what;
        // An empty expected answer matches anything, so for the silent client the end of the
        // connection is what counts.
        EXPECT_TRUE(got.startsWith(c.answer)) << c.what << ": " << got.constData();
        EXPECT_TRUE(got.isEmpty() || got.contains("\r\nConnection: close\r\n")) << c.what;
    }
}

TEST_F(PreviewServerTimeoutTest, AClientThatStopsReadingIsLetGo)
{
    // More than the system's buffers hold, so that the server waits on the client.
    Write(site + "/files/big.pdf", QByteArray(64 << 20, 'b'));
    QTcpSocket socket;
    // Qt takes no more than this from the system until the test reads, so the unread rest piles up
    // back to the server.
    socket.setReadBufferSize(4096);
    socket.connectToHost(QHostAddress::LocalHost, quickPort);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("GET /files/big.pdf HTTP/1.1\r\n" + host + "\r\n");
    // Read a little, then nothing while the stall time passes twice.
    const QByteArray start = Receive(socket, [](const QByteArray& got) { return got.size() > 1000; });
    EXPECT_TRUE(start.startsWith("HTTP/1.1 200 OK"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Lifting the limit lets the socket drain what the system still holds and then notice the end.
    socket.setReadBufferSize(0);
    QByteArray rest;
    EXPECT_TRUE(EndsConnection(socket, &rest));
    // 64 << 20 is 67108864, the size of the file alone. Fewer bytes, even with the head counted
    // in, prove that the answer was cut off.
    EXPECT_LT(start.size() + rest.size(), 64 << 20);
}

TEST_F(PreviewServerTest, HeadOfTheEventsIsAnsweredLikeGetWithoutTheStream)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    socket.write("HEAD " + QByteArray(PreviewServer::kEventsPath) + " HTTP/1.1\r\n" + host +
                 "\r\nGET /menu.css HTTP/1.1\r\n" + host + "\r\n");
    const QByteArray got = Receive(socket, [](const QByteArray& g) { return g.endsWith("a{}"); });
    // Parse puts everything after the first empty line into the body, so the second answer shows
    // up there whole.
    const Reply head = Parse(got);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.value("content-type"), "text/event-stream");
    EXPECT_EQ(head.headers.value("cache-control"), "no-store");
    // No stream follows: the next answer comes right after the head's fields.
    EXPECT_TRUE(head.body.startsWith("HTTP/1.1 200 OK")) << got.constData();
    EXPECT_FALSE(got.contains("retry:"));
}

} // namespace
