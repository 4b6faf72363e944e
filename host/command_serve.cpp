// qnhost serve: publishes the project into a private folder, serves it on 127.0.0.1 and
// publishes again whenever the project or the font library changes; open pages reload.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTime>
#include <QUrl>
#include <cstdio>

#include "host/commands.h"
#include "host/preview_server.h"
#include "host/project_watcher.h"
#include "host/publish_site.h"
#include "host/quit_on_signals.h"

namespace {

constexpr quint16 kDefaultPort = 8420;
// Ports tried after the default one when it is taken; a port the user asks for is not moved.
constexpr int kDefaultPortTries = 10;
// Editors write a file in several steps; one publish follows the last of them.
constexpr int kQuietMs = 150;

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
    LiveSite(HostSession& session, const QString& project, const QString& base, PreviewServer& server)
        : m_session(session), m_project(project), m_base(base), m_server(server)
    {
    }

    // Throws HostError when the project cannot be published; the site served stays.
    void publish()
    {
        const int next = m_generation + 1;
        const QString folder = m_base + '/' + QString::number(next);
        try {
            m_session.loadProject(m_project);
            PublishSite(m_session, folder, SiteOptions{QString(), false, {m_server.liveScriptUrl(next)}});
        } catch (const HostError&) {
            QDir(folder).removeRecursively();
            throw;
        }
        m_server.setSite(folder, next);
        if (m_generation > 0)
            QDir(m_base + '/' + QString::number(m_generation)).removeRecursively();
        m_generation = next;
    }

    // Publishes again; a failure is told on the console and on the open pages.
    void republish()
    {
        try {
            publish();
            Say(QStringLiteral("published again"));
        } catch (const HostError& e) {
            const QString line = e.message + QStringLiteral(" (the page shows the last good site)");
            std::fprintf(stderr, "qnhost: serve: %s\n", line.toUtf8().constData());
            m_server.setProblem(e.message);
        }
    }

private:
    HostSession& m_session;
    const QString m_project;
    const QString m_base;
    PreviewServer& m_server;
    int m_generation = 0;
};

// The port asked for with --port, or -1 for the default.
int PortOption(const Args& args)
{
    const int port = args.intValue("port", -1);
    if (port > 65535 || (args.has("port") && port < 0))
        throw HostError{
            QStringLiteral("option --port needs a port number from 0 to 65535, not \"%1\"").arg(args.value("port")), 2};
    return port;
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

} // namespace

int CommandServe(const Args& args)
{
    if (args.positional.size() != 1)
        ThrowUsage("serve");
    const QString project = args.positional.front();
    if (project == QLatin1String("-"))
        throw HostError{QStringLiteral("serve: PROJECT must be a file, which serve watches for changes; standard "
                                       "input is read once"),
                        2};
    quietServe = args.has("quiet");
    const int askedPort = PortOption(args);
    // Ctrl+C, SIGTERM and SIGHUP end the loop, so that the private folder is removed on the way out.
    QuitOnSignals quit([] { QCoreApplication::quit(); });
    HostSession session(args);

    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/qnhost-serve-XXXXXX"));
    if (!base.isValid())
        throw HostError{QStringLiteral("cannot make a temporary folder: %1").arg(base.errorString()), 1};
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    PreviewServer server;
    LiveSite site(session, project, base.path(), server);
    site.publish();
    const quint16 port = Listen(server, askedPort);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    ProjectWatcher watcher(project, session.fontLibraries().folders(), kQuietMs);
    QObject::connect(&watcher, &ProjectWatcher::changed, [&site] { site.republish(); });

    Say(QStringLiteral("serving %1 at %2 (Ctrl+C stops)").arg(project, url.toString()));
    if (args.has("open")) {
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (!gui || !QDesktopServices::openUrl(url))
            Say(QStringLiteral("no browser could be started; open %1").arg(url.toString()));
    }
    QCoreApplication::exec();
    Say(QStringLiteral("stopped"));
    return 0;
}
