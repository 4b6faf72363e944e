// The publish part: the site with its icon fonts cut to the page (HarfBuzz, WOFF2), which no
// other console command loads.
#include <QCoreApplication>
#include <cstring>

#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

extern "C" __attribute__((visibility("default"))) int QnhostPartMain(const CommandSpec& command, int& argc, char** argv,
                                                                     const SessionArgs& args)
{
    if (std::strcmp(command.name, "publish") != 0)
        return 1;
    QCoreApplication app(argc, argv);
    return RunCommand<CommandPublish>(command, args);
}
