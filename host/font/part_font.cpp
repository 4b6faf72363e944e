// The font part: font add, list and remove, with the font unpackers and name readers (zlib,
// WOFF2) that no other console command loads.
#include <QCoreApplication>
#include <cstring>

#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const SessionArgs& args)
{
    int (*run)(const CommandSpec&, const SessionArgs&) = nullptr;
    if (std::strcmp(command.name, "font add") == 0)
        run = RunCommand<CommandFontAdd>;
    else if (std::strcmp(command.name, "font list") == 0)
        run = RunCommand<CommandFontList>;
    else if (std::strcmp(command.name, "font remove") == 0)
        run = RunCommand<CommandFontRemove>;
    if (!run)
        return 1;
    QCoreApplication app(argc, argv);
    return run(command, args);
}
