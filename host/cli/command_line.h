// Reading qnhost's command line against the command table, and the texts made from the table.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "host/cli/command_table.h"
#include "host/session/host_session.h"

// What the command line asks for: a command with its arguments, or nothing more to do (help
// was printed, or the line was refused) with the exit code.
struct CommandLine {
    const CommandSpec* command = nullptr;
    std::shared_ptr<const SessionArgs> args; // the command's own (command->argsType), filled in
    int exitCode = 0;
    QString help = {}; // help asked for, to print on stdout instead of running a command
};

// arguments: everything after the program name. Prints help and usage errors itself (usage
// errors on stderr with exit code 2).
CommandLine ReadCommandLine(const QStringList& arguments);
// The same without printing: throws UsageError.
CommandLine ParseCommandLine(const QStringList& arguments);

// Reports a failure of the command on stderr: a usage error (exit code 2) names the command
// and shows its usage. Returns the exit code.
int ReportCommandError(const CommandSpec& command, const HostError& error);

// Reads one command's arguments into its typed arguments (command.makeArgs); throws UsageError.
std::shared_ptr<SessionArgs> ParseCommandArguments(const CommandSpec& command, const QStringList& arguments);

struct UsageError {
    const CommandSpec* command; // whose usage to show; null for the global usage
    QString message;
    QString group = {}; // a command group whose usage to show instead ("font")
};

// "publish PROJECT --out DIR [--jquery FILE]", and its parts ("[--jquery FILE]" one part).
QString Synopsis(const CommandSpec& command);
QStringList SynopsisParts(const CommandSpec& command);
// The columns help is wrapped at: the terminal's width, 80 when standard output is no terminal.
int HelpWidth();
// The text of qnhost CMD --help.
QString CommandHelpText(const CommandSpec& command);
// The text of qnhost --help.
QString GlobalHelpText();

// The command of that name ("publish", "font add"); null when there is none.
const CommandSpec* FindCommand(const QString& name);

// The command that words after "qnhost" run ("font", "add", ...); null when they name none.
const CommandSpec* CommandOf(const QStringList& words);
// The qnhost commands of an example line, each as its words after "qnhost", the line split
// as a shell splits it (quotes, backslashes); other commands of a pipeline are left out.
std::vector<QStringList> ExampleCommands(const CommandExample& example);
QStringList SplitShellWords(const QString& line);
// The examples that run the command.
std::vector<const CommandExample*> ExamplesOf(const CommandSpec& command);

// The command's help in one sentence: first letter in upper case, a full stop.
QString HelpSentence(const char* help);
