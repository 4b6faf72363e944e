/*
 * Builds two constant lists on first use and hands them out by reference: the commands with their
 * arguments and options, and the options that belong to no single command. A command row ties a
 * name to the function that runs it, and its needs value decides which kind of Qt application main
 * creates before calling that function. Option values reach the function through Args, looked up
 * by name as plain strings, so the compiler cannot notice a name that differs between a row and
 * its reader.
 */
#include "host/command_table.h"

#include "host/commands.h"

namespace {

// The optional field is left at false, so each row that starts with this entry demands a project
// path as its first positional argument.
const ArgumentSpec kProject{"PROJECT", "the project file (.qnp)"};
// Not required: HostSession::selectObject reads it under the name "object" and passes an empty
// name on when it was not given.
const OptionSpec kObject{"object", "NAME", "the object to work on (by default the first)"};

} // namespace

// HostSession's constructor looks these three up by name. After a rename on one side only, the
// lookup would quietly return the default path instead of the user's.
const std::vector<OptionSpec>& GlobalOptions()
{
    static const std::vector<OptionSpec> options = {
        {"module", "PATH", "the extension module (or QNHOST_MODULE; by default the module beside qnhost)"},
        {"font-library", "DIR", "the font-library folder of icon fonts (by default assets/font-library)"},
        {"fontawesome", "DIR", "the folder of the Font Awesome files (by default assets/fontawesome)"},
    };
    return options;
}

// Rows are filled by position, in the order of CommandSpec's fields. Trailing fields left out keep
// their defaults: in output, "what" ends in true and is required, while "breakpoint" stops after
// its help text and is optional. A null value name, as in "force", makes a flag.
const std::vector<CommandSpec>& CommandTable()
{
    // Built once, on the first call; the closing true in the last two rows sets hidden.
    static const std::vector<CommandSpec> table = {
        {"new",
         {kProject},
         {{"force", nullptr, "replace an existing file"}},
         "a project with one menu holding the defaults",
         CommandNeeds::console,
         CommandNew},
        {"info",
         {kProject},
         {},
         "module texts, version, minimum size, each object's rect and link count",
         CommandNeeds::console,
         CommandInfo},
        {"links", {kProject}, {kObject}, "every link number and its URL", CommandNeeds::console, CommandLinks},
        {"set-link",
         {kProject, {"N", "the link number, as links prints it"}, {"URL", "the new link"}},
         {kObject},
         "replaces one link and prints it",
         CommandNeeds::console,
         CommandSetLink},
        {"output",
         {kProject},
         {kObject,
          {"what", "html|css|script|resources|library|breakpoint-css", "the kind of output", true},
          {"breakpoint", "N", "the breakpoint of breakpoint-css"},
          {"height", "PX", "the button size that replaces $HEIGHT$ in breakpoint-css"},
          {"load-breakpoint", "N", "load this breakpoint's sizes first"}},
         "one kind of page output, exactly as the module returns it",
         CommandNeeds::console,
         CommandOutput},
        {"publish",
         {kProject},
         {{"out", "DIR", "the folder to write the site into", true},
          {"jquery", "FILE", "the jQuery file to publish (by default the one under assets/)"},
          {"plain", nullptr,
           "the menus exactly as the module makes them, without the page's keyboard and "
           "screen-reader layer"}},
         "a working site; prints the page's path",
         CommandNeeds::console,
         CommandPublish},
        {"preview",
         {kProject},
         {{"out", "FILE.png", "the PNG file to write", true},
          kObject,
          {"width", "W", "the image width (by default the object's)"},
          {"height", "H", "the image height (by default the object's)"},
          {"dpi", "D", "the resolution the preview is drawn for (by default 96)"}},
         "the design-view preview on a transparent PNG",
         CommandNeeds::gui,
         CommandPreview},
        {"edit",
         {kProject},
         {kObject},
         "the property sheet over a designer window (needs a display); OK saves the object, Cancel leaves "
         "the file alone",
         CommandNeeds::widgets,
         CommandEdit},
        {"export",
         {kProject},
         {kObject, {"out", "FILE", "the file to write (by default standard output)"}},
         "one object's settings as readable JSON",
         CommandNeeds::console,
         CommandExport},
        {"import",
         {kProject, {"FILE", "the JSON file, as export writes it; keys left out keep their values"}},
         {kObject, {"create", "NAME", "add a new object of that name instead"}},
         "checks a JSON file whole, then stores its settings in the object",
         CommandNeeds::console,
         CommandImport},
        {"help",
         {{"COMMAND", "the command to describe", true}, {"SUBCOMMAND", "the subcommand of a group", true}},
         {},
         "the usage of every command, or the options of one",
         CommandNeeds::console,
         CommandHelp},
        {"__bash-completion",
         {{"FILE", "where to write the script"}},
         {},
         "writes the bash completion script",
         CommandNeeds::console,
         CommandBashCompletion,
         true},
        {"__man",
         {{"FILE", "where to write the page"}},
         {},
         "writes the manual page",
         CommandNeeds::console,
         CommandManPage,
         true},
    };
    // The same vector on each call, so pointers to its rows stay valid while commands run.
    return table;
}
