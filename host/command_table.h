// qnhost's commands, declared once: the parser, the help texts, the errors, the README check,
// the shell completion and the manual page are all made from this table.
#pragma once

#include <vector>

class Args;

struct ArgumentSpec {
    const char* name; // upper case, as the usage shows it: PROJECT
    const char* help;
    bool optional = false; // optional arguments come last
};

struct OptionSpec {
    const char* name;      // without the dashes: object
    const char* valueName; // NAME, FILE, DIR, or choices "a|b|c"; null for a flag
    const char* help;
    bool required = false;
};

// What the command needs of Qt: console commands run without a display; gui commands draw
// (offscreen when there is no display); widgets commands show windows and need a display;
// desktop commands hand URLs to the desktop when there is a display and run as console
// commands when there is none.
enum class CommandNeeds { console, gui, widgets, desktop };

struct CommandSpec {
    // One word, or a group and its subcommand separated by one space ("font add").
    const char* name;
    std::vector<ArgumentSpec> arguments;
    std::vector<OptionSpec> options;
    const char* help; // one line, no final full stop
    CommandNeeds needs;
    int (*run)(const Args&);
    bool hidden = false; // build-time helpers, left out of help, README, completion and manual
};

// Every command, in the order help lists them.
const std::vector<CommandSpec>& CommandTable();
// Options that every command takes.
const std::vector<OptionSpec>& GlobalOptions();
