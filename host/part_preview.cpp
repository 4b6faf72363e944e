// The preview part (Qt Gui): draws offscreen, as qnhost chose before loading it.
#include <QGuiApplication>
#include <cstring>

#include "host/command_parts.h"
#include "host/command_table.h"
#include "host/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const Args& args)
{
    if (std::strcmp(command.name, "preview") != 0)
        return 1;
    QGuiApplication app(argc, argv);
    return RunCommandBody(command, CommandPreview, args);
}
