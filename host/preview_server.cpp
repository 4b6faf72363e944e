#include "host/preview_server.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

#include "host/publish_site.h"

namespace {

// Pages reconnect this soon after the server went away, and the stream is kept from going
// idle this often, so that a proxy or the browser does not drop it and a gone page is noticed.
constexpr int kRetryMs = 1000;
constexpr int kKeepAliveMs = 15000;
// When accepting fails (no file descriptor left, say), it is tried again after this or when a
// client is done, whichever comes first, instead of at once and again and again.
constexpr int kAcceptRetryMs = 250;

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

// In an event stream a line break ends a field and a blank line ends the event, so each line of
// the text needs its own "data: ", and the browser joins them again. An empty text still gives one
// empty data line, which the script takes as the order to hide its box.
QByteArray ProblemEvent(const QString& problem)
{
    QByteArray event = "event: problem\n";
    const QStringList lines = problem.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines)
        event += "data: " + line.toUtf8() + '\n';
    return event + '\n';
}

// The script ignores the number, but a browser drops an event that has no data line.
QByteArray ReloadEvent(int generation) { return "event: reload\ndata: " + QByteArray::number(generation) + "\n\n"; }

const QByteArray kTextType = "text/plain; charset=utf-8";

void RespondError(HttpConnection& connection, int status, const char* text, const HttpConnection::Fields& fields = {})
{
    connection.respond(status, kTextType, QByteArray(text) + '\n', fields);
}

struct Lookup {
    // Tells which of the members below is filled; for missing and refused both are empty.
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
        // Empty segments are skipped, so a doubled slash names the same file as a single one.
        if (raw.isEmpty())
            continue;
        // A new decoder for each segment, so that no state or error carries over from the one
        // before.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString name = utf8(QByteArray::fromPercentEncoding(raw));
        if (utf8.hasError() || !IsPlainFileName(name))
            return {Lookup::refused, {}, {}};
        names << name;
        // The redirect target is built again from the checked names, so it starts with exactly one
        // slash. Echoing a request for "//docs" would give a location that browsers read as a host
        // name.
        canonicalPath += '/' + QUrl::toPercentEncoding(name);
    }
    QString path = root + '/' + names.join('/');
    if (!names.isEmpty() && QFileInfo(path).isDir()) {
        // Relative links on a page resolve against the last slash: "a.css" on /docs would be
        // fetched as /a.css, on /docs/ as /docs/a.css.
        if (!encodedPath.endsWith('/'))
            return {Lookup::redirect, {}, canonicalPath + '/'};
        path += QStringLiteral("/index.html");
    } else if (names.isEmpty()) {
        // With no names the path already ends in the slash added above, so none is needed here.
        path += QStringLiteral("index.html");
    }
    const QFileInfo info(path);
    if (!info.exists())
        return {Lookup::missing, {}, {}};
    const QString canonical = info.canonicalFilePath();
    // The slash is part of the comparison: with root /tmp/site, a file under /tmp/site2 does not
    // match. root must itself be canonical, which setSite sees to.
    if (!canonical.startsWith(root + '/'))
        return {Lookup::refused, {}, {}};
    // Catches a folder that happens to be called index.html.
    if (!QFileInfo(canonical).isFile())
        return {Lookup::missing, {}, {}};
    return {Lookup::file, canonical, {}};
}

} // namespace

PreviewServer::PreviewServer(QObject* parent, const HttpConnection::Timeouts& timeouts)
    : QObject(parent), m_run(QString::number(QRandomGenerator::global()->generate(), 36)), m_timeouts(timeouts)
{
    m_keepAlive.setInterval(kKeepAliveMs);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { broadcast(": keep-alive\n\n"); });
    m_keepAlive.start();

    // The listener pauses itself when accepting fails; it is woken again later.
    m_resumeAccepting.setSingleShot(true);
    m_resumeAccepting.setInterval(kAcceptRetryMs);
    connect(&m_resumeAccepting, &QTimer::timeout, this, [this] {
        if (m_listener.isListening() && m_connections < kMaxConnections)
            m_listener.resumeAccepting();
    });
    connect(&m_listener, &QTcpServer::acceptError, this, [this] { m_resumeAccepting.start(); });
    connect(&m_listener, &QTcpServer::newConnection, this, [this] { acceptClients(); });
}

PreviewServer::~PreviewServer()
{
    // The clients go first, while the listener they tell of their end is still there.
    qDeleteAll(findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly));
}

quint16 PreviewServer::listenLocal(quint16 port)
{
    if (!m_listener.listen(QHostAddress::LocalHost, port))
        return 0;
    return m_listener.serverPort();
}

void PreviewServer::acceptClients()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
            // Accepted in the same round as the last one that fitted.
            delete socket;
            continue;
        }
        ++m_connections;
        auto* connection = new HttpConnection(
            socket, m_listener.serverPort(), m_timeouts,
            [this](HttpConnection& c, const HttpRequest& request) { answer(c, request); }, this);
        connect(connection, &QObject::destroyed, this, [this] {
            --m_connections;
            if (m_listener.isListening() && m_connections < kMaxConnections)
                m_listener.resumeAccepting();
        });
    }
    if (m_connections >= kMaxConnections)
        m_listener.pauseAccepting();
}

QString PreviewServer::siteTag(int generation) const { return m_run + '-' + QString::number(generation); }

// The script reads the tag back from its own URL and sends it with its stream request, where
// openStream compares it.
QString PreviewServer::liveScriptUrl(int generation) const
{
    return QLatin1String(kLiveScriptPath) + QStringLiteral("?site=") + siteTag(generation);
}

void PreviewServer::setSite(const QString& folder, int generation)
{
    // The result is empty when the folder does not exist, and requests for files are then answered
    // with 404.
    m_root = QFileInfo(folder).canonicalFilePath();
    m_generation = generation;
    // No event is needed to take down the message: the reload that follows replaces the page
    // together with its box.
    m_problem.clear();
    broadcast(ReloadEvent(generation));
}

void PreviewServer::setProblem(const QString& problem)
{
    // Stored as well as sent, for pages that connect later. The site folder stays as it was, so
    // the last good site is still served.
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
    // Only the part after the last dot counts, in lower case: "app.min.JS" gives "js". A name
    // without a dot gets the general binary type.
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
