// The edit part (Qt Widgets): the designer window and the module's property sheet.
#include <QApplication>
#include <cstring>

#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const SessionArgs& args)
{
    if (std::strcmp(command.name, "edit") != 0)
        return 1;
    QApplication app(argc, argv);
    return RunCommand<CommandEdit>(command, args);
}
