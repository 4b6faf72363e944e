// qnhost: a stand-in Quarnel host that drives an extension module through the SDK.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "host/commands.h"

namespace {

struct CommandEntry {
    const char* name;
    int (*run)(const Args&);
    const char* usage;
    enum { console, gui, widgets } needs;
};

const CommandEntry kCommands[] = {
    {"new", CommandNew, "new PROJECT [--force]", CommandEntry::console},
    {"info", CommandInfo, "info PROJECT", CommandEntry::console},
    {"links", CommandLinks, "links PROJECT [--object NAME]", CommandEntry::console},
    {"set-link", CommandSetLink, "set-link PROJECT [--object NAME] N URL", CommandEntry::console},
    {"output", CommandOutput,
     "output PROJECT [--object NAME] --what html|css|script|resources|library|breakpoint-css\n"
     "           [--breakpoint N --height PX] [--load-breakpoint N]",
     CommandEntry::console},
    {"publish", CommandPublish, "publish PROJECT --out DIR", CommandEntry::console},
    {"preview", CommandPreview,
     "preview PROJECT --out FILE.png [--object NAME] [--width W --height H] [--dpi D]", CommandEntry::gui},
    {"edit", CommandEdit, "edit PROJECT [--object NAME]", CommandEntry::widgets},
};

void Usage(FILE* to)
{
    std::fprintf(to, "usage: qnhost COMMAND ...\n");
    for (const CommandEntry& c : kCommands)
        std::fprintf(to, "  qnhost %s\n", c.usage);
    std::fprintf(to,
                 "options for every command: --module PATH (or QNHOST_MODULE), --font-library DIR, "
                 "--fontawesome DIR\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    const CommandEntry* command = nullptr;
    for (const CommandEntry& c : kCommands)
        if (name == QLatin1String(c.name))
            command = &c;
    if (!command) {
        std::fprintf(stderr, "qnhost: unknown command \"%s\"\n", argv[1]);
        Usage(stderr);
        return 2;
    }

    // Drawing needs a GUI application; with no display it draws offscreen. Editing is
    // interactive: without a display nobody could close the sheet, so say so instead.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && command->needs == CommandEntry::widgets) {
        std::fprintf(stderr, "qnhost: %s needs a display (set DISPLAY, or run it under xvfb-run)\n", argv[1]);
        return 1;
    }
    if (noDisplay && command->needs == CommandEntry::gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (command->needs == CommandEntry::widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else if (command->needs == CommandEntry::gui)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("qnhost"));

    QStringList arguments = QCoreApplication::arguments().mid(2);
    try {
        const Args args(arguments, {"force"});
        return command->run(args);
    } catch (const HostError& e) {
        std::fprintf(stderr, "qnhost: %s\n", e.message.toUtf8().constData());
        return e.exitCode;
    }
}
