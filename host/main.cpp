// qnhost: a stand-in Quarnel host that drives an extension module through the SDK.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "host/command_line.h"
#include "host/commands.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ReadCommandLine(arguments);
    if (!line.command)
        return line.exitCode;
    const CommandSpec& command = *line.command;

    // Drawing needs a GUI application; with no display it draws offscreen. Editing is
    // interactive: without a display nobody could close the sheet, so say so instead.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && command.needs == CommandNeeds::widgets) {
        std::fprintf(stderr, "qnhost: %s needs a display (set DISPLAY, or run it under xvfb-run)\n", command.name);
        return 1;
    }
    if (noDisplay && command.needs == CommandNeeds::gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (command.needs == CommandNeeds::widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else if (command.needs == CommandNeeds::gui || (command.needs == CommandNeeds::desktop && !noDisplay))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("qnhost"));

    try {
        return command.run(line.args);
    } catch (const HostError& e) {
        std::fprintf(stderr, "qnhost: %s\n", e.message.toUtf8().constData());
        return e.exitCode;
    }
}
