// qnhost serve: publishes the project into a private folder, serves it on 127.0.0.1 and
// publishes again whenever the project or the font library changes; open pages reload.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTime>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <exception>

#include "host/cli/commands.h"
#include "host/publish/publish_site.h"
#include "host/serve/preview_server.h"
#include "host/serve/project_watcher.h"
#include "host/serve/serve_folder.h"
#include "host/session/quit_on_signals.h"

namespace {

constexpr quint16 kDefaultPort = 8420;
// Ports tried after the default one when it is taken; a port the user asks for is not moved.
constexpr int kDefaultPortTries = 10;
// A project being written (or gone) is published again once it has been left alone this long;
// one whose writer has closed it or renamed a new file over it is published at once.
constexpr int kSettleMs = 100;

// --quiet: only failures are told.
bool quietServe = false;

void Say(const QString& line)
{
    if (!quietServe)
        WriteOut(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + line + '\n');
}

// The published sites: each publish writes a new numbered folder, which is served once it is
// whole, so a publish that fails leaves the last good site in place.
class LiveSite {
public:
    LiveSite(HostSession& session, const QString& project, ServeFolder& base, PreviewServer& server)
        : m_session(session), m_project(project), m_base(base), m_server(server)
    {
    }

    // Throws HostError when the project cannot be published; the site served stays.
    void publish()
    {
        const int next = m_generation + 1;
        m_base.ensure();
        const QString folder = m_base.path() + '/' + QString::number(next);
        try {
            m_session.loadProject(m_project);
            PublishSite(m_session, folder, SiteOptions{QString(), false, {m_server.liveScriptUrl(next)}});
        } catch (const HostError&) {
            QDir(folder).removeRecursively();
            throw;
        }
        m_server.setSite(folder, next);
        if (m_generation > 0)
            QDir(m_base.path() + '/' + QString::number(m_generation)).removeRecursively();
        m_generation = next;
    }

    // Publishes again; a failure is told on the console and on the open pages. Nothing is
    // thrown out of here, into the event loop.
    void republish()
    {
        try {
            publish();
            Say(QStringLiteral("published again"));
        } catch (const HostError& e) {
            tell(e.message);
        } catch (const std::exception& e) {
            tell(QStringLiteral("%1: cannot publish: %2").arg(m_project, QString::fromLocal8Bit(e.what())));
        }
    }

private:
    void tell(const QString& problem)
    {
        const QString line = problem + QStringLiteral(" (the page shows the last good site)");
        std::fprintf(stderr, "qnhost: serve: %s\n", line.toUtf8().constData());
        m_server.setProblem(problem);
    }

    HostSession& m_session;
    const QString m_project;
    ServeFolder& m_base;
    PreviewServer& m_server;
    int m_generation = 0;
};

// The port asked for with --port, or -1 for the default.
int PortOption(const std::optional<int>& port)
{
    if (!port)
        return -1;
    if (*port < 0 || *port > 65535)
        throw HostError{QStringLiteral("option --port needs a port number from 0 to 65535, not \"%1\"").arg(*port), 2};
    return *port;
}

quint16 Listen(PreviewServer& server, int asked)
{
    if (asked >= 0) {
        const quint16 port = server.listenLocal(static_cast<quint16>(asked));
        if (port == 0)
            throw HostError{
                QStringLiteral("cannot listen on 127.0.0.1 port %1 (in use? --port 0 takes any free port)").arg(asked),
                1};
        return port;
    }
    for (int i = 0; i < kDefaultPortTries; ++i)
        if (const quint16 port = server.listenLocal(static_cast<quint16>(kDefaultPort + i)))
            return port;
    throw HostError{QStringLiteral("cannot listen on 127.0.0.1 ports %1 to %2 (--port 0 takes any free port)")
                        .arg(kDefaultPort)
                        .arg(kDefaultPort + kDefaultPortTries - 1),
                    1};
}

// Hands the URL to the desktop's browser, without waiting for it and without its messages.
void OpenInBrowser(const QUrl& url)
{
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({url.toString()});
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    if (!opener.startDetached())
        std::fprintf(stderr, "qnhost: serve: cannot start a browser with xdg-open (%s); open %s\n",
                     opener.errorString().toUtf8().constData(), url.toString().toUtf8().constData());
}

int Serve(const ServeArgs& args)
{
    const QString& project = args.project;
    if (project == QLatin1String("-"))
        throw HostError{QStringLiteral("serve: PROJECT must be a file, which serve watches for changes; standard "
                                       "input is read once"),
                        2};
    quietServe = args.quiet;
    const int askedPort = PortOption(args.port);
    // Ctrl+C, SIGTERM and SIGHUP end the loop, so that the private folder is removed on the way out.
    QuitOnSignals quit([] { QCoreApplication::quit(); });
    // Output read by a program that has ended (serve | head -1) is no reason to stop serving,
    // nor to leave the folder behind.
    std::signal(SIGPIPE, SIG_IGN);
    HostSession session(args);

    ServeFolder base(QDir::tempPath());
    PreviewServer server;
    LiveSite site(session, project, base, server);
    site.publish();
    const quint16 port = Listen(server, askedPort);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    ProjectWatcher watcher(project, session.fontLibraries().folders(), kSettleMs);
    QObject::connect(&watcher, &ProjectWatcher::changed, [&site] { site.republish(); });

    Say(QStringLiteral("serving %1 at %2 (Ctrl+C stops)").arg(project, url.toString()));
    if (args.open)
        OpenInBrowser(url);
    QCoreApplication::exec();
    Say(QStringLiteral("stopped"));
    return 0;
}

} // namespace

int CommandServe(const ServeArgs& args)
{
    // Whatever fails on the way, the folders are removed as the stack unwinds.
    try {
        return Serve(args);
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        throw HostError{QStringLiteral("serve: %1").arg(QString::fromLocal8Bit(e.what())), 1};
    }
}
