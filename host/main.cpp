// qnhost: a stand-in Quarnel host that drives an extension module through the SDK.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/cli/command_line.h"
#include "host/cli/command_parts.h"
#include "host/cli/commands.h"

namespace {

const char* g_commandName = "qnhost";
bool g_passQtMessages = false;
QByteArray g_platformMessage;

// Qt's own messages (no XDG_RUNTIME_DIR, a platform plugin that is not installed) are not
// qnhost's to show: a command that succeeds prints nothing on stderr. Qt's debugging switches
// bring them back. A fatal one, which for qnhost only comes from a display that cannot be
// opened, becomes one line and exit 1 instead of an abort with Qt's advice to reinstall.
void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        // The platform's first word on a connection says most ("could not connect to display");
        // what follows it is Qt's summary of having no plugin left.
        if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0 &&
            (g_platformMessage.isEmpty() || (!g_platformMessage.contains("connect") && message.contains("connect"))))
            g_platformMessage = message.trimmed().toUtf8();
        if (g_passQtMessages)
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        return;
    }
    const QByteArray why =
        g_platformMessage.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0).toUtf8() : g_platformMessage;
    QByteArray where;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            where += (where.isEmpty() ? "" : ", ") + QByteArray(name) + '=' + qgetenv(name);
    std::fprintf(stderr, "qnhost: %s: cannot open a display (%s): %s\n", g_commandName, where.constData(),
                 why.constData());
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ReadCommandLine(arguments);
    if (!line.command)
        return FinishStandardOutput(line.exitCode);
    const CommandSpec& command = *line.command;
    g_commandName = command.name;
    g_passQtMessages =
        !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") || !qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS");
    qInstallMessageHandler(QtMessage);

    // Only editing shows windows, on the display that the environment names (or on the
    // platform QT_QPA_PLATFORM picks). Every other command draws, if at all, offscreen, whatever
    // DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM say: a display that cannot be reached (a dead
    // SSH forward, sudo keeping DISPLAY) must not stop a command that needs none.
    if (command.needs == CommandNeeds::widgets && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "qnhost: %s needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     command.name);
        return 1;
    }
    if (command.needs == CommandNeeds::gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("qnhost"));
    // Drawing, editing and serving make their own application (a QGuiApplication, a
    // QApplication) in the part that holds them.
    if (command.part)
        return RunInPart(command, *line.args, argc, argv);
    QCoreApplication app(argc, argv);
    return RunCommandBody(command, command.run, *line.args);
}
