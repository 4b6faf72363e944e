// The serve part (Qt Network): the preview server on a console application, as every command
// but edit runs.
#include <QCoreApplication>
#include <cstring>

#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const SessionArgs& args)
{
    if (std::strcmp(command.name, "serve") != 0)
        return 1;
    QCoreApplication app(argc, argv);
    return RunCommand<CommandServe>(command, args);
}
