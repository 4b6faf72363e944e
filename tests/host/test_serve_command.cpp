// qnhost serve as a process, against clients that send too much, read too little or hold
// their connections, and across runs that end badly.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/host/qnhost_run.h"
#include "tests/host/sanitized.h"

namespace {

// A client on a socket of its own, which sends and reads exactly what it is told to.
class RawClient {
public:
    explicit RawClient(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{5, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    // false once the server takes no more.
    bool send(const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t n =
                ::send(m_fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
        }
        return true;
    }
    // What comes until the server closes (or stops sending for a while), up to atMost bytes.
    QByteArray receive(qint64 atMost = qint64(1) << 40)
    {
        QByteArray got;
        char buffer[1 << 16];
        while (got.size() < atMost) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    // Counts what comes, up to atLeast bytes, instead of keeping it.
    qint64 receiveCount(qint64 atLeast)
    {
        qint64 count = 0;
        char buffer[1 << 16];
        for (ssize_t n; count < atLeast && (n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0;)
            count += n;
        return count;
    }

private:
    int m_fd;
    bool m_connected = false;
};

// One run of qnhost serve, with its own temporary folder.
class ServeRun {
public:
    // shell: a command that ends in exec "$0" "$@", run before qnhost (a limit set with ulimit).
    ServeRun(const QString& project, const QString& tmp, const QStringList& options = {}, const QString& shell = {},
             const QString& path = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp);
        if (!path.isEmpty())
            env.insert("PATH", path);
        m_process.setProcessEnvironment(env);
        const QStringList args = QStringList{"serve", project, "--port", "0"} + options;
        if (shell.isEmpty()) {
            m_process.start(QNHOST_PATH, args);
        } else {
            m_process.start("/bin/sh", QStringList{"-c", shell, QNHOST_PATH} + args);
        }
        static const QRegularExpression url(" at http://127\\.0\\.0\\.1:(\\d+)/ ");
        waitForOutput([&] {
            const QRegularExpressionMatch m = url.match(out);
            port = m.hasMatch() ? static_cast<quint16>(m.captured(1).toUInt()) : 0;
            return port != 0;
        });
    }
    ~ServeRun()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    template <typename Done> bool waitForOutput(Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(50);
            out += QString::fromUtf8(m_process.readAllStandardOutput());
            err += QString::fromUtf8(m_process.readAllStandardError());
        }
        return done();
    }
    // Ends it as Ctrl+C does; its exit code.
    int stop()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGINT);
        m_process.waitForFinished(5000);
        return m_process.exitCode();
    }
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // From /proc: the peak of its resident memory (kB), and the processor time it used (s).
    qint64 peakKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').front().toLongLong();
        return -1;
    }
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
    }

    qint64 pid() const { return m_process.processId(); }
    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }
    QByteArray get(const QByteArray& target) const
    {
        RawClient client(port);
        client.send("GET " + target + " HTTP/1.1\r\n" + host() + "Connection: close\r\n\r\n");
        return client.receive();
    }

    quint16 port = 0;
    QString out, err;

private:
    QProcess m_process;
};

QStringList ServeFolders(const QString& tmp)
{
    return QDir(tmp).entryList({"qnhost-serve-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

int Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class QnhostServe : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.filePath("p.qnp");
        tmp = dir.filePath("tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    }

    QTemporaryDir dir;
    QString project, tmp;
};

TEST_F(QnhostServe, ClientsThatSendTooMuchOrReadTooLittleCostItLittleMemory)
{
    // A linked file larger than what the system buffers between the two sides.
    const QString big = dir.filePath("big.pdf");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(60 << 20));
    }
    ASSERT_EQ(Qnhost({"set-link", project, "0", "file://" + big}).exitCode, 0);
    ServeRun serve(project, tmp);
    ASSERT_NE(serve.port, 0) << serve.err.toStdString();
    ASSERT_TRUE(serve.get("/").startsWith("HTTP/1.1 200 OK"));
    const qint64 before = serve.peakKb();

    // Bodies, heads and request lines of hundreds of MB: refused once the head (or its
    // bound) has come, long before the client has sent it all.
    const QByteArray mb(1 << 20, 'x');
    const QByteArray line = "X-Long: " + mb + "\r\n";
    const struct {
        const char* what;
        QByteArray start;
        const QByteArray& repeated;
        const char* answer;
    } cases[] = {
        {"a body to POST", "POST / HTTP/1.1\r\n" + serve.host() + "Content-Length: 268435456\r\n\r\n", mb,
         "HTTP/1.1 405 Method Not Allowed"},
        {"a body to GET", "GET / HTTP/1.1\r\n" + serve.host() + "Content-Length: 268435456\r\n\r\n", mb,
         "HTTP/1.1 413 Content Too Large"},
        {"a long head", "GET / HTTP/1.1\r\n" + serve.host(), line, "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a long URL", "GET /", mb, "HTTP/1.1 414 URI Too Long"},
    };
    for (const auto& c : cases) {
        RawClient client(serve.port);
        ASSERT_TRUE(client.send(c.start)) << c.what;
        int sent = 0;
        while (sent < 256 && client.send(c.repeated))
            ++sent;
        EXPECT_LT(sent, 64) << c.what;
        EXPECT_TRUE(client.receive(1000).startsWith(c.answer)) << c.what;
    }

    // Ten requests for the file at once from a client that does not read for a while.
    RawClient greedy(serve.port);
    QByteArray ten;
    for (int i = 0; i < 10; ++i)
        ten += "GET /files/big.pdf HTTP/1.1\r\n" + serve.host() + "\r\n";
    ASSERT_TRUE(greedy.send(ten));
    QThread::msleep(500);
    const qint64 waiting = serve.peakKb();
    // All of it comes once the client reads.
    EXPECT_GE(greedy.receiveCount(qint64(10) * (60 << 20)), qint64(10) * (60 << 20));

    if (!kSanitized) { // AddressSanitizer keeps freed memory in quarantine
        EXPECT_LT(waiting - before, 16 * 1024);
        EXPECT_LT(serve.peakKb() - before, 16 * 1024);
    }
    EXPECT_TRUE(serve.get("/").startsWith("HTTP/1.1 200 OK"));
}

TEST_F(QnhostServe, FewDescriptorsNeitherMakeItSpinNorStopIt)
{
    ServeRun serve(project, tmp, {}, "ulimit -n 64 && exec \"$0\" \"$@\"");
    ASSERT_NE(serve.port, 0) << serve.err.toStdString();
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 80; ++i)
        idle.push_back(std::make_unique<RawClient>(serve.port));
    QThread::msleep(200);
    const double cpu = serve.cpuSeconds();
    QThread::msleep(1000);
    EXPECT_LT(serve.cpuSeconds() - cpu, 0.2);
    // A client that asks is let in, in place of one that only holds its connection.
    EXPECT_TRUE(serve.get("/").startsWith("HTTP/1.1 200 OK"));
    idle.clear();
    EXPECT_TRUE(serve.get("/menu.css").startsWith("HTTP/1.1 404")) << "a second request";
}

TEST_F(QnhostServe, KeepsItsFolderPrivateAndRemovesThoseOfEndedRuns)
{
    // A run killed outright leaves its folder.
    {
        ServeRun killed(project, tmp);
        ASSERT_NE(killed.port, 0) << killed.err.toStdString();
        killed.killHard();
    }
    const QStringList left = ServeFolders(tmp);
    ASSERT_EQ(left.size(), 1);
    // Folders of a live run (this test's process) and folders of other names stay.
    const QString live = QStringLiteral("qnhost-serve-%1-abcdef").arg(::getpid());
    ASSERT_TRUE(QDir(tmp).mkdir(live));
    ASSERT_TRUE(QDir(tmp).mkdir("qnhost-serve-mine"));

    ServeRun serve(project, tmp);
    ASSERT_NE(serve.port, 0) << serve.err.toStdString();
    QStringList now = ServeFolders(tmp);
    EXPECT_FALSE(now.contains(left.front()));
    EXPECT_TRUE(now.contains(live));
    EXPECT_TRUE(now.contains("qnhost-serve-mine"));
    now.removeAll(live);
    now.removeAll("qnhost-serve-mine");
    ASSERT_EQ(now.size(), 1);
    const QString own = tmp + '/' + now.front();
    EXPECT_TRUE(now.front().startsWith(QStringLiteral("qnhost-serve-%1-").arg(serve.pid())));
    EXPECT_EQ(Mode(own), 0700);

    // Removed while it serves: made again, as private, by the next publish.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_EQ(Qnhost({"set-link", project, "0", "https://example.com/"}).exitCode, 0);
    EXPECT_TRUE(serve.waitForOutput([&] { return serve.out.contains("published again"); })) << serve.out.toStdString();
    EXPECT_EQ(Mode(own), 0700);
    EXPECT_TRUE(serve.get("/").startsWith("HTTP/1.1 200 OK"));

    EXPECT_EQ(serve.stop(), 0);
    EXPECT_FALSE(QFileInfo::exists(own));
}

// The page hears why the project cannot be read, and reloads once it can be read again.
TEST_F(QnhostServe, AProjectReadableAgainIsPublishedAgainAtOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    ServeRun serve(project, tmp);
    ASSERT_NE(serve.port, 0) << serve.err.toStdString();
    const QRegularExpressionMatch site =
        QRegularExpression("/__qnhost/live\\.js\\?site=([\\w-]+)").match(QString::fromUtf8(serve.get("/")));
    ASSERT_TRUE(site.hasMatch());
    RawClient page(serve.port);
    page.send("GET /__qnhost/events?site=" + site.captured(1).toUtf8() + " HTTP/1.1\r\n" + serve.host() + "\r\n");
    const auto hears = [&](const QByteArray& text) {
        QByteArray heard;
        while (!heard.contains(text)) {
            const QByteArray more = page.receive(1);
            if (more.isEmpty())
                break;
            heard += more;
        }
        return heard.contains(text);
    };
    ASSERT_TRUE(hears("retry: 1000\n\n"));

    ASSERT_TRUE(QFile::setPermissions(project, {}));
    EXPECT_TRUE(hears("event: problem\ndata: " + QFile::encodeName(project) +
                      ": cannot read the project: Permission denied\n\n"));
    ASSERT_TRUE(QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(hears("event: reload\n"));
}

TEST_F(QnhostServe, OpenHandsTheUrlToXdgOpen)
{
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString opened = dir.filePath("opened");
    {
        QFile script(bin + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" > '" + QFile::encodeName(opened) + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ServeRun serve(project, tmp, {"--open"}, {}, bin);
    ASSERT_NE(serve.port, 0) << serve.err.toStdString();
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(opened) && clock.elapsed() < 5000)
        QThread::msleep(20);
    QFile got(opened);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), "http://127.0.0.1:" + QByteArray::number(serve.port) + "/\n");
    EXPECT_EQ(serve.stop(), 0);
    EXPECT_EQ(serve.err, "");

    // Without xdg-open: one line, and the server serves all the same.
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    ServeRun without(project, tmp, {"--open"}, {}, empty);
    ASSERT_NE(without.port, 0) << without.err.toStdString();
    without.waitForOutput([&] { return without.err.contains('\n'); });
    EXPECT_EQ(without.err.count('\n'), 1) << without.err.toStdString();
    EXPECT_TRUE(without.err.startsWith("qnhost: serve: cannot start a browser with xdg-open"))
        << without.err.toStdString();
    EXPECT_TRUE(without.err.contains(QStringLiteral("open http://127.0.0.1:%1/").arg(without.port)));
    EXPECT_TRUE(without.get("/").startsWith("HTTP/1.1 200 OK"));
}

} // namespace
