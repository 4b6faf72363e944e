// qnhost's commands, declared once: the parser, the help texts, the errors, the README check,
// the shell completion and the manual page are all made from this table.
#pragma once

#include <memory>
#include <vector>

class QString;
struct SessionArgs;

// What a value is, for its checks and its completion. fromName takes the kind its name tells
// (ValueKindOf); the others are given where the name says too little (--object NAME).
enum class ValueKind {
    fromName,
    none,        // a flag
    text,        // anything, the empty text too
    number,      // N, PX, W, H, D
    choice,      // "a|b|c"
    file,        // FILE, PATH
    folder,      // DIR
    projectFile, // PROJECT: *.qnp
    jsonFile,    // JSON: *.json
    fontFile,    // FONT: *.ttf, *.otf, *.woff, *.woff2
    stylesheet,  // STYLESHEET: *.css
    pngFile,     // FILE.png
    scriptFile,  // *.js
    moduleFile,  // *.qnx64
    objectName,  // of an object of the project
    libraryName, // of a library of the font libraries
    commandName, // a command, or a group of commands
    subcommand,  // a subcommand of the group before it
};

// Writes a value read from the command line (a flag's is "1") into its field of a command's
// arguments; false when it does not convert (an integer that is none, a choice not offered).
// valueName is the entry's, for choices. Made by Arg and Opt (host/cli/command_fields.h).
using StoreValue = bool (*)(SessionArgs& into, const QString& value, const char* valueName);

struct ArgumentSpec {
    const char* name; // upper case, as the usage shows it: PROJECT
    const char* help;
    bool optional = false; // optional arguments come last
    ValueKind kind = ValueKind::fromName;
    StoreValue store = nullptr;
};

struct OptionSpec {
    const char* name;      // without the dashes: object
    const char* valueName; // NAME, FILE, DIR, or choices "a|b|c"; null for a flag
    const char* help;
    bool required = false;
    ValueKind kind = ValueKind::fromName;
    char shortName = 0; // 'q' for -q
    StoreValue store = nullptr;
};

// The kind of a value as its table entry declares it, fromName resolved by the value's name.
ValueKind KindOf(const OptionSpec& option);
ValueKind KindOf(const ArgumentSpec& argument);

// What the command needs of Qt: console commands run without a display; gui commands draw
// (offscreen when there is no display); widgets commands show windows and need a display.
enum class CommandNeeds { console, gui, widgets };

struct CommandSpec {
    // One word, or a group and its subcommand separated by one space ("font add").
    const char* name;
    std::vector<ArgumentSpec> arguments;
    std::vector<OptionSpec> options;
    const char* help; // one line, no final full stop
    CommandNeeds needs;
    int (*run)(const SessionArgs&); // null for a command that runs in a part
    bool hidden = false;            // build-time helpers, left out of help, README, completion and manual
    // The part that holds the command, for those that need Qt beyond QtCore (host/cli/command_parts.h):
    // loaded only when the command runs, so the others never load Qt Gui, Widgets or Network.
    const char* part = nullptr;
    // The command's own arguments (host/cli/command_args.h), made with their defaults for the
    // parser to fill in, and the name of their type, which a part checks before it runs the
    // command. Command (host/cli/command_fields.h) sets both.
    std::shared_ptr<SessionArgs> (*makeArgs)() = nullptr;
    const char* argsType = nullptr;
};

// Every command, in the order help lists them.
const std::vector<CommandSpec>& CommandTable();
// Options that every command takes.
const std::vector<OptionSpec>& GlobalOptions();

// A command line as a user types it, with what it does: --help of each command it runs, the
// manual page's EXAMPLES and the tests that hold them to the table show these.
struct CommandExample {
    const char* line; // one or more qnhost commands, a pipeline of them included
    const char* what;
};
const std::vector<CommandExample>& CommandExamples();
