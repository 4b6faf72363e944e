// Commands that need more of Qt than QtCore live in parts, shared objects loaded only when such a
// command runs: preview (Qt Gui), edit (Qt Widgets) and serve (Qt Network). qnhost itself links
// QtCore alone, so the console commands start without loading or relocating the others.
#pragma once

#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include "host/cli/command_fields.h"

// Runs a command's body as every command runs: its exit code; a HostError reported as
// ReportCommandError says, any other exception as ReportUnexpected says, and a failed write to
// standard output turned into exit 1 (FinishStandardOutput). args are the command's own, as
// ParseCommandArguments made them.
int RunCommandBody(const CommandSpec& command, int (*run)(const SessionArgs&), const SessionArgs& args);

// The same for a part, which names the body of the command it was handed: the arguments qnhost
// made must be those the body takes.
template <auto body> int RunCommand(const CommandSpec& command, const SessionArgs& args)
{
    using Args = typename command_fields::BodyOf<decltype(body)>::ArgsType;
    if (!command.argsType || std::strcmp(command.argsType, typeid(Args).name()) != 0)
        return RunCommandBody(
            command,
            [](const SessionArgs&) -> int { throw std::logic_error("the part's command takes other arguments"); },
            args);
    return RunCommandBody(command, &command_fields::RunAs<body>, args);
}

// Loads the part that holds command and runs it there; the part makes the Qt application the
// command needs from argc and argv, which must outlive it. A part that cannot be loaded is a
// HostError naming its file.
int RunInPart(const CommandSpec& command, const SessionArgs& args, int& argc, char** argv);

// What every part exports under kPartEntry: runs the command (one of the part's, by its name).
using PartEntry = int (*)(const CommandSpec& command, int& argc, char** argv, const SessionArgs& args);
inline constexpr char kPartEntry[] = "QnhostPartMain";
