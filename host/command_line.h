// Reading qnhost's command line against the command table, and the texts made from the table.
#pragma once

#include <QString>
#include <QStringList>

#include "host/command_table.h"
#include "host/host_session.h"

// What the command line asks for: a command with its arguments, or nothing more to do (help
// was printed, or the line was refused) with the exit code.
struct CommandLine {
    const CommandSpec* command = nullptr;
    Args args{QStringList{}};
    int exitCode = 0;
};

// arguments: everything after the program name. Prints help and usage errors itself (usage
// errors on stderr with exit code 2).
CommandLine ReadCommandLine(const QStringList& arguments);

// Reads one command's arguments; throws UsageError.
Args ParseCommandArguments(const CommandSpec& command, const QStringList& arguments);

struct UsageError {
    const CommandSpec* command; // whose usage to show; null for the global usage
    QString message;
    QString group = {}; // a command group whose usage to show instead ("font")
};

// "publish PROJECT --out DIR [--jquery FILE]"
QString Synopsis(const CommandSpec& command);
// The text of qnhost CMD --help.
QString CommandHelpText(const CommandSpec& command);
// The text of qnhost --help.
QString GlobalHelpText();

// The command of that name ("publish", "font add"); null when there is none.
const CommandSpec* FindCommand(const QString& name);
// The candidate nearest to name by edits, when it is near enough to be a typing slip.
QString NearestName(const QString& name, const QStringList& candidates);

// The command's help in one sentence: first letter in upper case, a full stop.
QString HelpSentence(const char* help);
