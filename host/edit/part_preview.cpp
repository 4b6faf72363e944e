// The preview part (Qt Gui): draws offscreen, as qnhost chose before loading it.
#include <QGuiApplication>
#include <cstring>

#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const SessionArgs& args)
{
    if (std::strcmp(command.name, "preview") != 0)
        return 1;
    QGuiApplication app(argc, argv);
    return RunCommand<CommandPreview>(command, args);
}
