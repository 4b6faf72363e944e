// Commands that need more of Qt than QtCore live in parts, shared objects loaded only when such a
// command runs: preview (Qt Gui), edit (Qt Widgets) and serve (Qt Network). qnhost itself links
// QtCore alone, so the console commands start without loading or relocating the others.
#pragma once

class Args;
struct CommandSpec;

// Runs a command's body as every command runs: its exit code; a HostError reported as
// ReportCommandError says, any other exception as ReportUnexpected says, and a failed write to
// standard output turned into exit 1 (FinishStandardOutput).
int RunCommandBody(const CommandSpec& command, int (*run)(const Args&), const Args& args);

// Loads the part that holds command and runs it there; the part makes the Qt application the
// command needs from argc and argv, which must outlive it. A part that cannot be loaded is a
// HostError naming its file.
int RunInPart(const CommandSpec& command, const Args& args, int& argc, char** argv);

// What every part exports under kPartEntry: runs the command (one of the part's, by its name).
using PartEntry = int (*)(const CommandSpec& command, int& argc, char** argv, const Args& args);
inline constexpr char kPartEntry[] = "QnhostPartMain";
