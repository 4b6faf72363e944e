/*
 * Serves a published site folder over HTTP to this machine and makes open pages follow its
 * changes. Requests go to the event stream, to the live script or through FindFile to a file under
 * m_root. setSite and setProblem store the new state and broadcast it to the open streams;
 * openStream gives a page that connects later the same news at once. A site tag, made of a random
 * number for the run and the generation, tells whether a page is current.
 */
#include "host/preview_server.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "host/publish_site.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

// Pages reconnect this soon after the server went away, and the stream is kept from going
// idle this often, so that a proxy or the browser does not drop it and a gone page is noticed.
constexpr int kRetryMs = 1000;
constexpr int kKeepAliveMs = 15000;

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

void Respond(QHttpServerResponder& responder, Status status, const QByteArray& type, const QByteArray& body,
             bool withBody, const QList<QPair<QByteArray, QByteArray>>& extra = {})
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    // The length is that of the full body even when none is sent, since the answer to HEAD carries
    // the headers that GET would get.
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // The site changes under the page; a reload must fetch it again.
    responder.writeHeader("Cache-Control", "no-store");
    // The browser then goes by the declared type alone, so a script or style sheet with a wrong
    // type in MimeType is not used.
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : extra)
        responder.writeHeader(name, value);
    responder.writeBody(withBody ? body : QByteArray());
}

void RespondError(QHttpServerResponder& responder, Status status, const char* text, bool withBody,
                  const QList<QPair<QByteArray, QByteArray>>& extra = {})
{
    Respond(responder, status, "text/plain; charset=utf-8", QByteArray(text) + '\n', withBody, extra);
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

// The random number makes tags from an earlier run differ from this one's, even where the
// generation is the same, so pages left open across a restart reload.
PreviewServer::PreviewServer(QObject* parent)
    : QAbstractHttpServer(parent), m_run(QString::number(QRandomGenerator::global()->generate(), 36))
{
    m_keepAlive.setInterval(kKeepAliveMs);
    // A line that starts with a colon is a comment in an event stream, which the browser ignores.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { broadcast(": keep-alive\n\n"); });
    m_keepAlive.start();
}

quint16 PreviewServer::listenLocal(quint16 port)
{
    auto* server = new QTcpServer(this);
    // Port 0 lets the system choose a free one, which is why the actual port is returned below; 0
    // as a result means that listening failed.
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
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

// Each branch answers the request itself and returns true; false would tell Qt that nobody took it
// and bring in missingHandler.
bool PreviewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const auto method = request.method();
    const bool head = method == QHttpServerRequest::Method::Head;
    if (method != QHttpServerRequest::Method::Get && !head) {
        RespondError(responder, Status::MethodNotAllowed, "405 Method Not Allowed", true, {{"Allow", "GET, HEAD"}});
        return true;
    }

    // Kept percent-encoded because FindFile must split at the real slashes first; in a decoded
    // path an encoded one could not be told apart.
    const QByteArray encodedPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    // HEAD is left out because the stream never ends, while HEAD expects headers only; it goes on
    // to the file lookup.
    if (encodedPath == kEventsPath && !head) {
        openStream(request, socket);
        return true;
    }
    if (encodedPath == kLiveScriptPath) {
        Respond(responder, Status::Ok, MimeType(QStringLiteral("live.js")), kLiveScript, !head);
        return true;
    }

    // An empty root must not reach FindFile, where paths would then start at the top of the file
    // system.
    const Lookup found = m_root.isEmpty() ? Lookup{Lookup::missing, {}, {}} : FindFile(m_root, encodedPath);
    switch (found.what) {
    case Lookup::refused:
        RespondError(responder, Status::Forbidden, "403 Forbidden", !head);
        return true;
    case Lookup::missing:
        RespondError(responder, Status::NotFound, "404 Not Found", !head);
        return true;
    case Lookup::redirect:
        RespondError(responder, Status::MovedPermanently, "301 Moved Permanently", !head,
                     {{"Location", found.location}});
        return true;
    case Lookup::file:
        break;
    }
    QFile file(found.path);
    if (!file.open(QIODevice::ReadOnly)) {
        RespondError(responder, Status::Forbidden, "403 Forbidden", !head);
        return true;
    }
    // The whole file is read into memory before it is sent, which also gives the content length.
    Respond(responder, Status::Ok, MimeType(found.path), file.readAll(), !head);
    return true;
}

void PreviewServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    RespondError(responder, Status::NotFound, "404 Not Found", true);
}

// Sends no content length and leaves the response open, so what broadcast writes to the socket
// later is simply more of the same body.
void PreviewServer::openStream(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(Status::Ok);
    responder.writeHeader("Content-Type", "text/event-stream");
    responder.writeHeader("Cache-Control", "no-store");
    QByteArray first = "retry: " + QByteArray::number(kRetryMs) + "\n\n";
    // A page made from an older site, or one that reconnects after the server restarted,
    // loads again at once; a current one hears the problem, if there is one.
    if (request.query().queryItemValue(QStringLiteral("site")) != siteTag(m_generation))
        first += ReloadEvent(m_generation);
    else if (!m_problem.isEmpty())
        first += ProblemEvent(m_problem);
    responder.writeBody(first);
    // Joins the list only after the headers and first events are written, so a broadcast cannot
    // come ahead of them.
    m_streams << socket;
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_streams.removeAll(socket); });
}

void PreviewServer::broadcast(const QByteArray& event)
{
    // An entry turns null when its socket is deleted, so those are dropped before the loop below
    // uses the pointers.
    m_streams.removeIf([](const QPointer<QTcpSocket>& socket) { return socket.isNull(); });
    for (const QPointer<QTcpSocket>& socket : m_streams)
        socket->write(event);
}
