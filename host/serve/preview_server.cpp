#include "host/serve/preview_server.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/publish/site_files.h"

namespace {

// Pages reconnect this soon after the server went away, and the stream is kept from going
// idle this often, so that a proxy or the browser does not drop it and a gone page is noticed.
constexpr int kRetryMs = 1000;
constexpr int kKeepAliveMs = 15000;
// When accepting fails (no file descriptor left, say), it is tried again after this or when a
// client is done, whichever comes first, instead of at once and again and again.
constexpr int kAcceptRetryMs = 250;
// Descriptors kept for the rest of the process: publishing, the watcher, the module's files.
constexpr rlim_t kReservedDescriptors = 32;

// Reloads the page when the site is published again; draws the reason over the page while
// the project cannot be read. A file of its own, so that a page under a same-origin content
// policy runs it.
const char kLiveScript[] = R"JS(// qnhost serve: live reload
(function () {
  "use strict";
  var me = document.currentScript;
  var site = me ? new URL(me.src).searchParams.get("site") || "" : "";
  var box = null;
  function show(text) {
    if (!document.body) {
      document.addEventListener("DOMContentLoaded", function () { show(text); });
      return;
    }
    if (!box) {
      box = document.createElement("div");
      box.id = "qnhost-serve-problem";
      box.setAttribute("role", "alert");
      var s = box.style;
      s.position = "fixed"; s.left = "0"; s.right = "0"; s.top = "0"; s.zIndex = "2147483647";
      s.padding = "8px 12px"; s.background = "#b00020"; s.color = "#fff";
      s.font = "14px/1.4 monospace"; s.whiteSpace = "pre-wrap";
      document.body.appendChild(box);
    }
    box.textContent = text;
  }
  function hide() {
    if (box) { box.remove(); box = null; }
  }
  var events = new EventSource("/__qnhost/events?site=" + encodeURIComponent(site));
  events.addEventListener("reload", function () { location.reload(); });
  events.addEventListener("problem", function (e) { if (e.data) show(e.data); else hide(); });
})();
)JS";

QByteArray ProblemEvent(const QString& problem)
{
    QByteArray event = "event: problem\n";
    const QStringList lines = problem.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines)
        event += "data: " + line.toUtf8() + '\n';
    return event + '\n';
}

QByteArray ReloadEvent(int generation) { return "event: reload\ndata: " + QByteArray::number(generation) + "\n\n"; }

const QByteArray kTextType = "text/plain; charset=utf-8";

void RespondError(HttpConnection& connection, int status, const char* text, const HttpConnection::Fields& fields = {})
{
    connection.respond(status, kTextType, QByteArray(text) + '\n', fields);
}

struct Lookup {
    enum { file, redirect, missing, refused } what;
    QString path;        // the file, for file
    QByteArray location; // for redirect
};

// Finds the file that a request path names under root. Each segment is decoded on its own
// and must be a plain name, so neither "..", nor an encoded '/' or '\\', nor a NUL gets past;
// the file's canonical path must lie under root, so no link leads out of it either.
Lookup FindFile(const QString& root, const QByteArray& encodedPath)
{
    QStringList names;
    QByteArray canonicalPath;
    for (const QByteArray& raw : encodedPath.split('/')) {
        if (raw.isEmpty())
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString name = utf8(QByteArray::fromPercentEncoding(raw));
        if (utf8.hasError() || !IsPlainFileName(name))
            return {Lookup::refused, {}, {}};
        names << name;
        canonicalPath += '/' + QUrl::toPercentEncoding(name);
    }
    QString path = root + '/' + names.join('/');
    if (!names.isEmpty() && QFileInfo(path).isDir()) {
        if (!encodedPath.endsWith('/'))
            return {Lookup::redirect, {}, canonicalPath + '/'};
        path += QStringLiteral("/index.html");
    } else if (names.isEmpty()) {
        path += QStringLiteral("index.html");
    }
    const QFileInfo info(path);
    if (!info.exists())
        return {Lookup::missing, {}, {}};
    const QString canonical = info.canonicalFilePath();
    if (!canonical.startsWith(root + '/'))
        return {Lookup::refused, {}, {}};
    if (!QFileInfo(canonical).isFile())
        return {Lookup::missing, {}, {}};
    return {Lookup::file, canonical, {}};
}

} // namespace

PreviewServer::PreviewServer(QObject* parent, const HttpConnection::Timeouts& timeouts)
    : QObject(parent), m_run(QString::number(QRandomGenerator::global()->generate(), 36)), m_timeouts(timeouts),
      m_maxConnections(MaxConnections())
{
    m_keepAlive.setInterval(kKeepAliveMs);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { broadcast(": keep-alive\n\n"); });
    m_keepAlive.start();

    m_resumeAccepting.setSingleShot(true);
    m_resumeAccepting.setInterval(kAcceptRetryMs);
    connect(&m_resumeAccepting, &QTimer::timeout, this, [this] { acceptClients(); });
}

PreviewServer::~PreviewServer()
{
    // The clients go first, while what they tell of their end is still there; none is taken
    // meanwhile.
    m_accepting.reset();
    const QList<QPointer<HttpConnection>> clients = m_clients;
    for (const QPointer<HttpConnection>& client : clients)
        delete client.data();
}

int PreviewServer::MaxConnections()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return kMaxConnections;
    const rlim_t room = files.rlim_cur > 2 * kReservedDescriptors ? (files.rlim_cur - kReservedDescriptors) / 2 : 8;
    return static_cast<int>(qMin<rlim_t>(room, kMaxConnections));
}

quint16 PreviewServer::listenLocal(quint16 port)
{
    if (!m_listener.listen(QHostAddress::LocalHost, port))
        return 0;
    // Clients are accepted here rather than by the listener: when the system has no
    // descriptor left, Qt 6.4's listener tries again at once, forever; this one waits.
    m_listener.pauseAccepting();
    m_accepting = std::make_unique<QSocketNotifier>(m_listener.socketDescriptor(), QSocketNotifier::Read);
    connect(m_accepting.get(), &QSocketNotifier::activated, this, [this] { acceptClients(); });
    return m_listener.serverPort();
}

bool PreviewServer::makeRoom()
{
    m_clients.removeIf([](const QPointer<HttpConnection>& c) { return c.isNull() || c->isClosed(); });
    if (m_clients.size() < m_maxConnections)
        return true;
    for (const QPointer<HttpConnection>& client : m_clients)
        if (client->isIdle()) {
            client->close();
            m_clients.removeOne(client);
            return true;
        }
    return false;
}

void PreviewServer::acceptClients()
{
    if (!m_accepting)
        return;
    const int listener = static_cast<int>(m_listener.socketDescriptor());
    for (;;) {
        // Only a client that waits takes a place, when need be that of a client that sends
        // nothing (a browser's spare connection, or one that only holds its place).
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1) {
            m_accepting->setEnabled(true);
            return;
        }
        if (!makeRoom()) {
            // Every client is busy: those that wait stay in the queue until one is done.
            m_accepting->setEnabled(false);
            m_resumeAccepting.start();
            return;
        }
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            // No descriptor or memory left: the client waits in the queue meanwhile.
            m_accepting->setEnabled(false);
            m_resumeAccepting.start();
            return;
        }
        auto* socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            ::close(fd);
            continue;
        }
        auto* connection = new HttpConnection(
            socket, m_listener.serverPort(), m_timeouts,
            [this](HttpConnection& c, const HttpRequest& request) { answer(c, request); }, this);
        m_clients << connection;
        connect(connection, &QObject::destroyed, this, [this] {
            // A place is free again.
            if (m_accepting && !m_accepting->isEnabled())
                acceptClients();
        });
    }
}

QString PreviewServer::siteTag(int generation) const { return m_run + '-' + QString::number(generation); }

QString PreviewServer::liveScriptUrl(int generation) const
{
    return QLatin1String(kLiveScriptPath) + QStringLiteral("?site=") + siteTag(generation);
}

void PreviewServer::setSite(const QString& folder, int generation)
{
    m_root = QFileInfo(folder).canonicalFilePath();
    m_generation = generation;
    m_problem.clear();
    broadcast(ReloadEvent(generation));
}

void PreviewServer::setProblem(const QString& problem)
{
    m_problem = problem;
    broadcast(ProblemEvent(problem));
}

QByteArray PreviewServer::MimeType(const QString& fileName)
{
    static const QHash<QString, QByteArray> types{
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"xml", "application/xml"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"avif", "image/avif"},
        {"ico", "image/x-icon"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"eot", "application/vnd.ms-fontobject"},
        {"pdf", "application/pdf"},
        {"zip", "application/zip"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"ogg", "audio/ogg"},
        {"mp4", "video/mp4"},
        {"webm", "video/webm"},
    };
    const int dot = fileName.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    return types.value(suffix, "application/octet-stream");
}

void PreviewServer::answer(HttpConnection& connection, const HttpRequest& request)
{
    if (request.path == kEventsPath) {
        openStream(connection, request);
        return;
    }
    if (request.path == kLiveScriptPath) {
        connection.respond(200, MimeType(QStringLiteral("live.js")), kLiveScript);
        return;
    }

    const Lookup found = m_root.isEmpty() ? Lookup{Lookup::missing, {}, {}} : FindFile(m_root, request.path);
    switch (found.what) {
    case Lookup::refused:
        RespondError(connection, 403, "403 Forbidden");
        return;
    case Lookup::missing:
        RespondError(connection, 404, "404 Not Found");
        return;
    case Lookup::redirect:
        RespondError(connection, 301, "301 Moved Permanently", {{"Location", found.location}});
        return;
    case Lookup::file:
        break;
    }
    auto file = std::make_unique<QFile>(found.path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        RespondError(connection, 403, "403 Forbidden");
        return;
    }
    connection.respondFile(std::move(file), MimeType(found.path));
}

void PreviewServer::openStream(HttpConnection& connection, const HttpRequest& request)
{
    QByteArray first = "retry: " + QByteArray::number(kRetryMs) + "\n\n";
    // A page made from an older site, or one that reconnects after the server restarted,
    // loads again at once; a current one hears the problem, if there is one.
    const QUrlQuery query(QString::fromUtf8(request.query));
    if (query.queryItemValue(QStringLiteral("site")) != siteTag(m_generation))
        first += ReloadEvent(m_generation);
    else if (!m_problem.isEmpty())
        first += ProblemEvent(m_problem);
    connection.openEventStream(first);
    if (!request.head)
        m_streams << &connection;
}

void PreviewServer::broadcast(const QByteArray& event)
{
    m_streams.removeIf([](const QPointer<HttpConnection>& stream) { return stream.isNull(); });
    for (const QPointer<HttpConnection>& stream : m_streams)
        stream->sendEvent(event);
}
