/*
 * Runs a command's body and turns what it throws into an exit code, or hands the command to the
 * shared object that holds it. RunInPart builds the part's path from command.part, looks up the
 * exported entry and calls it with the arguments qnhost already parsed.
 */
#include "host/cli/command_parts.h"

#include <dlfcn.h>

#include <QFile>
#include <cstdio>
#include <exception>

#include "host/base/install_layout.h"
#include "host/cli/command_line.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"

int RunCommandBody(const CommandSpec& command, int (*run)(const SessionArgs&), const SessionArgs& args)
{
    try {
        // Finishing the output stays inside the try, so an exception from it becomes an exit code
        // as well.
        return FinishStandardOutput(run(args));
    } catch (const HostError& e) {
        return ReportCommandError(command, e);
    } catch (const std::exception& e) {
        return ReportUnexpected(e);
    }
}

int RunInPart(const CommandSpec& command, const SessionArgs& args, int& argc, char** argv)
{
    const QString path = DefaultPartPath(QString::fromLatin1(command.part));
    // Kept loaded until the process ends: the part's Qt objects may outlive the call in Qt's
    // own tables until the application is gone.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = handle ? reinterpret_cast<PartEntry>(dlsym(handle, kPartEntry)) : nullptr;
    // Null covers both failures: the handle tells a file that did not load, where dlerror has the
    // reason, from one without the entry symbol.
    if (!entry) {
        std::fprintf(stderr, "qnhost: %s: cannot load the part that runs %s: %s\n", path.toUtf8().constData(),
                     command.name, handle ? "it has no entry" : dlerror());
        return 1;
    }
    return entry(command, argc, argv, args);
}
