// qnhost edit: the module's property sheet over the host's own window, opened at once and again
// on a double click on the menu. The project is saved only when a sheet changed the object, so
// a cancelled sheet leaves the file untouched.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "host/cli/commands.h"
#include "host/edit/edit_session.h"
#include "host/edit/edit_window.h"
#include "host/session/quit_on_signals.h"

int CommandEdit(const EditArgs& args)
{
    // Ctrl+C, SIGTERM or SIGHUP close the sheet as Cancel does: every event loop ends, the
    // project stays as it was and its lock is released on the way out.
    bool stopped = false;
    const QuitOnSignals quit([&stopped] {
        stopped = true;
        QCoreApplication::exit(1);
    });
    HostSession session(args);
    // Held while the sheet is open: a change made meanwhile by another command would be lost.
    session.lockProject(args.project);
    session.loadProject(args.project);
    ProjectObject& object = session.selectObject(args.object);
    ExtensionPtr ext = session.openObject(object, HostSession::Use::propertySheet);

    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        std::fprintf(stderr,
                     "qnhost: edit: the \"%s\" platform shows no windows; set DISPLAY or WAYLAND_DISPLAY to see "
                     "the property sheet\n",
                     platform.toUtf8().constData());

    EditWindow window(*ext, object.rect,
                      QStringLiteral("%1 - %2 - qnhost").arg(object.name, QFileInfo(session.projectPath()).fileName()));
    EditSession edit(session, object, *ext, stopped, args.quiet);
    int exitCode = 0;
    // A double click on the menu opens the sheet again, as in the host's page designer;
    // closing the window ends the command.
    window.onOpen = [&] {
        try {
            edit.OpenSheet(&window);
            window.refresh();
        } catch (const HostError& e) {
            std::fprintf(stderr, "qnhost: %s\n", e.message.toUtf8().constData());
            exitCode = e.exitCode;
            window.close();
        }
    };
    window.show();
    edit.OpenSheet(&window);
    window.refresh();
    if (window.isVisible()) // closed already while the sheet was open
        QApplication::exec();
    if (stopped && exitCode == 0)
        throw HostError{QStringLiteral("edit: stopped"), 1};
    return exitCode;
}
