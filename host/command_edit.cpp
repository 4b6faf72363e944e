// qnhost edit: the module's property sheet over the host's own window. The project is saved
// only when the sheet changed the object, so a cancelled sheet leaves the file untouched.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "host/commands.h"
#include "host/edit_window.h"
#include "host/font_registration.h"
#include "host/quit_on_signals.h"

namespace {

std::vector<std::uint8_t> RecordOf(IQuarnelExtension& extension)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    extension.Serialize(ar);
    return bytes;
}

} // namespace

int CommandEdit(const Args& args)
{
    if (args.positional.isEmpty())
        ThrowUsage("edit");
    // Ctrl+C, SIGTERM or SIGHUP close the sheet as Cancel does: every event loop ends, the
    // project stays as it was and its lock is released on the way out.
    bool stopped = false;
    const QuitOnSignals quit([&stopped] {
        stopped = true;
        QCoreApplication::exit(1);
    });
    HostSession session(args);
    // Held while the sheet is open: a change made meanwhile by another command would be lost.
    session.lockProject(args.positional.front());
    session.loadProject(args.positional.front());
    ProjectObject& object = session.selectObject(args);
    ExtensionPtr ext = session.openObject(object);

    // The sheet's icon lists draw with the icon fonts, which the module only names.
    const FontRegistration fonts = RegisterIconFonts(session.fontAwesomeFolder(), session.fontLibraryFolder());
    for (const QString& bad : fonts.failed)
        std::fprintf(stderr, "qnhost: edit: could not read the font %s\n", bad.toUtf8().constData());

    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        std::fprintf(stderr,
                     "qnhost: edit: the \"%s\" platform shows no windows; set DISPLAY or WAYLAND_DISPLAY to see "
                     "the property sheet\n",
                     platform.toUtf8().constData());

    EditWindow window(*ext, object.rect,
                      QStringLiteral("%1 - %2 - qnhost").arg(object.name, QFileInfo(session.projectPath()).fileName()));
    window.show();

    // Compared with the object as loaded here, not with the file's bytes, so that nothing but
    // the sheet's own changes can make a difference.
    const std::vector<std::uint8_t> before = RecordOf(*ext);
    ext->Properties(&window);
    const std::vector<std::uint8_t> after = RecordOf(*ext);
    if (stopped)
        throw HostError{QStringLiteral("edit: stopped; %1 was not changed").arg(session.projectPath()), 1};
    if (after == before) {
        WriteOut(QStringLiteral("%1: object %2 unchanged\n").arg(session.projectPath(), object.name));
        return 0;
    }
    session.storeObject(*ext, object);
    session.saveProject();
    WriteOut(QStringLiteral("%1: object %2 saved\n").arg(session.projectPath(), object.name));
    return 0;
}
