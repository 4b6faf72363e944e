#include "host/cli/command_table.h"

#include <QMap>
#include <QString>

#include "host/cli/commands.h"

namespace {

const ArgumentSpec kProject{"PROJECT", "the project file (.qnp; - for standard input)"};
const ArgumentSpec kChangedProject{"PROJECT", "the project file (.qnp), changed in place"};
const OptionSpec kObject{"object", "NAME", "the object to work on (by default the first)", false,
                         ValueKind::objectName};
const OptionSpec kQuiet{"quiet", nullptr, "print nothing but errors", false, ValueKind::none, 'q'};
const OptionSpec kJson{"json", nullptr, "answer in JSON (its shape: docs/answers-json.md)"};

ValueKind KindOfName(const char* valueName)
{
    if (!valueName)
        return ValueKind::none;
    const QString name = QLatin1String(valueName);
    if (name.contains('|'))
        return ValueKind::choice;
    static const QMap<QString, ValueKind> kinds = {
        {"DIR", ValueKind::folder},
        {"FILE", ValueKind::file},
        {"PATH", ValueKind::file},
        {"PROJECT", ValueKind::projectFile},
        {"JSON", ValueKind::jsonFile},
        {"FONT", ValueKind::fontFile},
        {"STYLESHEET", ValueKind::stylesheet},
        {"FILE.png", ValueKind::pngFile},
        {"N", ValueKind::number},
        {"PX", ValueKind::number},
        {"W", ValueKind::number},
        {"H", ValueKind::number},
        {"D", ValueKind::number},
    };
    return kinds.value(name, ValueKind::text);
}

} // namespace

ValueKind KindOf(const OptionSpec& option)
{
    return option.kind == ValueKind::fromName ? KindOfName(option.valueName) : option.kind;
}

ValueKind KindOf(const ArgumentSpec& argument)
{
    return argument.kind == ValueKind::fromName ? KindOfName(argument.name) : argument.kind;
}

namespace {

} // namespace

const std::vector<OptionSpec>& GlobalOptions()
{
    static const std::vector<OptionSpec> options = {
        {"module", "PATH", "the extension module (or QNHOST_MODULE; by default the one found relative to qnhost)",
         false, ValueKind::moduleFile},
        {"font-library", "DIR",
         "your own font library, seen before the packaged one and changed by font add and font remove (or "
         "QNHOST_FONT_LIBRARY; by default $XDG_DATA_HOME/velquor/font-library, that is "
         "~/.local/share/velquor/font-library)"},
        {"fontawesome", "DIR",
         "the folder of the Font Awesome files (by default share/velquor/fontawesome, found relative to qnhost)"},
    };
    return options;
}

const std::vector<CommandSpec>& CommandTable()
{
    static const std::vector<CommandSpec> table = {
        {"new",
         {{"PROJECT", "the project file to make (.qnp; - for standard output)", false, ValueKind::projectFile}},
         {{"force", nullptr, "replace an existing file"}, kQuiet},
         "a project with one menu holding the defaults",
         CommandNeeds::console,
         CommandNew},
        {"info",
         {kProject},
         {kJson},
         "module texts, version, minimum size, each object's rect and link count",
         CommandNeeds::console,
         CommandInfo},
        {"links",
         {kProject},
         {{"object", "NAME", "only this object's links (by default those of every object)", false,
           ValueKind::objectName},
          kJson},
         "every link number and its URL",
         CommandNeeds::console,
         CommandLinks},
        {"set-link",
         {kChangedProject,
          {"N", "the link number, as links prints it"},
          {"URL", "the new link", false, ValueKind::text}},
         {kObject, kQuiet},
         "replaces one link and prints it",
         CommandNeeds::console,
         CommandSetLink},
        {"output",
         {kProject},
         {kObject,
          {"what", "html|css|script|resources|library|breakpoint-css", "the kind of output", true},
          {"breakpoint", "N", "the breakpoint of breakpoint-css (-1: the default sizes)"},
          {"height", "PX", "the button size that replaces $HEIGHT$ in breakpoint-css"},
          {"load-breakpoint", "N", "load this breakpoint's sizes first"}},
         "one kind of page output, exactly as the module returns it",
         CommandNeeds::console,
         CommandOutput},
        {"publish",
         {kProject},
         {{"out", "DIR", "the folder to write the site into", true},
          {"jquery", "FILE",
           "the jQuery file to publish, under its own name (by default jQuery 3.7.1 from share/velquor/jquery)", false,
           ValueKind::scriptFile},
          {"full-fonts", nullptr,
           "the icon fonts and their stylesheets whole, for icons added by hand (by default only the glyphs "
           "the menus show, as WOFF2)"},
          {"plain", nullptr,
           "the menus exactly as the module makes them, without the page's keyboard and "
           "screen-reader layer"},
          {"keep-going", nullptr,
           "publish without the linked files that cannot be copied (each is still a warning); by default "
           "one fails the publish"},
          kQuiet},
         "a working site; prints the page's path",
         CommandNeeds::console,
         nullptr,
         false,
         "publish"},
        {"check",
         {kProject},
         {{"json", nullptr, "answer in JSON (its shape: docs/check-json.md)"}},
         "what visitors of the published page will meet: low contrast, unnamed items, repeated toggle "
         "labels, empty, script or broken file links, wheels too wide; exit 1 when anything is found",
         CommandNeeds::console,
         CommandCheck},
        {"preview",
         {kProject},
         {{"out", "FILE.png", "the PNG file to write (- for standard output)", true},
          kObject,
          {"width", "W", "the image width (by default the object's)"},
          {"height", "H", "the image height (by default the object's)"},
          {"dpi", "D", "the resolution the preview is drawn for (by default 96)"},
          kQuiet},
         "the design-view preview on a transparent PNG",
         CommandNeeds::gui,
         nullptr,
         false,
         "preview"},
        {"edit",
         {kChangedProject},
         {kObject, kQuiet},
         "the property sheet over a designer window (needs a display), again on a double click on the menu; "
         "OK saves the object, Cancel leaves the file alone; closing the window ends",
         CommandNeeds::widgets,
         nullptr,
         false,
         "edit"},
        {"export",
         {kProject},
         {kObject,
          {"out", "FILE", "the file to write (a new or a regular file; - or by default standard output)"},
          kQuiet},
         "one object's settings as readable JSON",
         CommandNeeds::console,
         CommandExport},
        {"import",
         {kChangedProject,
          {"FILE", "the JSON file, as export writes it (- for standard input); keys left out keep their values", false,
           ValueKind::jsonFile}},
         {kObject, {"create", "NAME", "add a new object of that name instead"}, kQuiet},
         "checks a JSON file whole, then stores its settings in the object",
         CommandNeeds::console,
         CommandImport},
        {"font add",
         {{"FONT", "the icon font as it ships: .ttf, .otf, .woff or .woff2 (- for standard input)"}},
         {{"css", "STYLESHEET", "take the icon names from the font's stylesheet (.PREFIXname::before rules)"},
          {"map", "JSON", "take the icon names from a JSON object of name to code"},
          {"prefix", "PREFIX", "the class prefix of the stylesheet's icon rules (by default that of the first)"},
          {"name", "NAME", "the library folder's name (by default the font's family name)"},
          {"force", nullptr, "replace a library of that name"},
          kQuiet},
         "makes a library in your font library from an icon font, with the map of its icon names",
         CommandNeeds::console,
         nullptr,
         false,
         "font"},
        {"font list",
         {},
         {kJson},
         "each library of your and the packaged font library with its icon count, font family and source",
         CommandNeeds::console,
         nullptr,
         false,
         "font"},
        {"font remove",
         {{"NAME", "the library, as font list prints it", false, ValueKind::libraryName}},
         {kQuiet},
         "removes a library from your font library (the packaged one is never changed)",
         CommandNeeds::console,
         nullptr,
         false,
         "font"},
        {"serve",
         {kProject},
         {{"port", "N", "the port on 127.0.0.1 (by default 8420 or the next free one; 0 for any free port)"},
          {"open", nullptr, "open the page in the desktop's browser (xdg-open)"},
          kQuiet},
         "publishes into a private folder and serves it on 127.0.0.1, publishing again on every change; "
         "open pages reload",
         CommandNeeds::console,
         nullptr,
         false,
         "serve"},
        {"help",
         {{"COMMAND", "the command to describe", true, ValueKind::commandName},
          {"SUBCOMMAND", "the subcommand of a group", true, ValueKind::subcommand}},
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
        {"__complete",
         {{"WHAT", "objects or libraries"}, {"PROJECT", "the project whose objects to list", true}},
         {},
         "prints the names the completion offers, one a line",
         CommandNeeds::console,
         CommandComplete,
         true},
    };
    return table;
}

const std::vector<CommandExample>& CommandExamples()
{
    static const std::vector<CommandExample> examples = {
        {"qnhost new site.qnp", "makes a project with one menu of the default items"},
        {"qnhost info site.qnp --json", "the module and every object, for a script"},
        {"qnhost links site.qnp --object Velquor1", "the link numbers of one menu and their URLs"},
        {"qnhost set-link site.qnp 3 mailto:me@example.com", "gives link 3 a new URL"},
        {"qnhost output site.qnp --what breakpoint-css --breakpoint -1 --height 40",
         "the stylesheet of the default sizes for a 40 pixel button"},
        {"qnhost publish site.qnp --out site", "writes the site into the folder site and prints its page"},
        {"qnhost check site.qnp --json", "what visitors of the page will meet, for a script; exit 1 when any"},
        {"qnhost preview site.qnp --out button.png --dpi 192", "the button as the designer shows it, twice as sharp"},
        {"qnhost preview site.qnp --out - | display", "the preview shown without a file"},
        {"qnhost edit site.qnp", "opens the property sheet of the first menu"},
        {"qnhost export site.qnp --out menu.json", "one menu's settings as JSON"},
        {"qnhost export site.qnp | qnhost import other.qnp - --create Footer",
         "copies a menu into another project as a new object"},
        {"qnhost import site.qnp menu.json", "stores the settings of menu.json in the first menu"},
        {"qnhost font add materialdesignicons-webfont.woff2 --css materialdesignicons.css",
         "adds Material Design Icons to your font library"},
        {"qnhost font list --json", "every library, yours and the packaged ones, for a script"},
        {"qnhost font remove \"Material Design Icons\"", "removes a library of yours"},
        {"qnhost serve site.qnp --open", "serves the site and opens it; every save shows at once"},
        {"qnhost help font add", "the options of font add"},
    };
    return examples;
}
