// The HTTP server of qnhost serve: the files of one published folder on 127.0.0.1, and an
// event stream that tells open pages to load again or shows them why the site is not current.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <memory>

#include "host/serve/http_connection.h"

class QSocketNotifier;

class PreviewServer : public QObject {
public:
    // The paths the server answers itself, ahead of the site's files.
    static constexpr const char* kLiveScriptPath = "/__qnhost/live.js";
    static constexpr const char* kEventsPath = "/__qnhost/events";
    // Clients served at once: pages, their files and one event stream per open page. Past
    // this, further clients wait in the system's queue until one is done; so what the server
    // holds for clients stays within this many connections' bounds (about 75 MB). Fewer when
    // the process may open fewer files: each client may hold its socket and a file, and some
    // descriptors stay for publishing.
    static constexpr int kMaxConnections = 512;
    static int MaxConnections();

    explicit PreviewServer(QObject* parent = nullptr, const HttpConnection::Timeouts& timeouts = {});
    ~PreviewServer() override;

    // Listens on 127.0.0.1 only; port 0 takes any free port. Returns the port, or 0 when the
    // port cannot be had.
    quint16 listenLocal(quint16 port);
    QHostAddress address() const { return m_listener.serverAddress(); }

    // The script URL that a page of site number generation links to reload itself.
    QString liveScriptUrl(int generation) const;

    // Serves folder from now on as site number generation, and tells open pages to reload.
    void setSite(const QString& folder, int generation);
    // Shows problem on open pages (and on pages opened later) until the next site; empty
    // takes it away.
    void setProblem(const QString& problem);

    // The Content-Type of a file by its name.
    static QByteArray MimeType(const QString& fileName);

private:
    void acceptClients();
    // Whether a client can be let in, when need be in place of the client idle the longest.
    bool makeRoom();
    void answer(HttpConnection& connection, const HttpRequest& request);
    void openStream(HttpConnection& connection, const HttpRequest& request);
    void broadcast(const QByteArray& event);
    // Names a site of this run, so that a page of an earlier run reloads when it reconnects.
    QString siteTag(int generation) const;

    const QString m_run;
    const HttpConnection::Timeouts m_timeouts;

    const int m_maxConnections;
    QTcpServer m_listener;
    std::unique_ptr<QSocketNotifier> m_accepting;
    QList<QPointer<HttpConnection>> m_clients; // in the order they came
    QTimer m_resumeAccepting;
    QString m_root; // canonical path of the served folder
    int m_generation = 0;
    QString m_problem;
    QList<QPointer<HttpConnection>> m_streams;
    QTimer m_keepAlive;
};
