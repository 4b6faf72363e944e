/*
 * Holds the commands as static data and works out what kind of value each entry takes. An entry
 * passes through Arg or Opt, which tie it to a field of the command's argument type, and Command
 * gathers these into a CommandSpec. An entry that gives no kind keeps fromName, and KindOf
 * resolves it from the value's name when asked, so readers should call KindOf rather than read the
 * kind field. The tables are built on the first call and then stay unchanged, which lets other
 * code hold pointers to their entries.
 */
#include "host/cli/command_table.h"

#include <QMap>
#include <QString>

#include "host/cli/command_args.h"
#include "host/cli/command_fields.h"
#include "host/cli/commands.h"

namespace {

// These shared entries leave store null. Each command passes them through Arg or Opt with its own
// field, so one wording serves many argument types. They are made of constants alone and are
// therefore ready before any table is built. A change of text here shows in the help of every
// command that uses the entry.
const ArgumentSpec kProject{"PROJECT", "the project file (.qnp; - for standard input)"};
// For the commands that write the project back: set-link, edit and import. Its help offers no
// standard input, since the file named is the one changed.
const ArgumentSpec kChangedProject{"PROJECT", "the project file (.qnp), changed in place"};
// The kind is given because NAME by itself resolves to text, and the value has to be an existing
// object. links declares its own --object, because leaving it out there means every object, not
// the first.
const OptionSpec kObject{"object", "NAME", "the object to work on (by default the first)", false,
                         ValueKind::objectName};
// The fields fill in order, so required and kind must be written out before the short name can be
// reached. This is the only entry in the tables with a short form, -q.
const OptionSpec kQuiet{"quiet", nullptr, "print nothing but errors", false, ValueKind::none, 'q'};
// The kind stays fromName and resolves to none, as there is no value name. check has its own
// --json, because its answer is described in another document.
const OptionSpec kJson{"json", nullptr, "answer in JSON (its shape: docs/answers-json.md)"};

// Reads the kind from the value name an entry shows in its usage, so that most entries need not
// state one. The match is exact and respects case: FILE.png gives pngFile while FILE gives file.
// Renaming a value in the table can therefore change how it is checked and completed.
ValueKind KindOfName(const char* valueName)
{
    // Null marks a flag. Without this return it would become an empty name, miss the map and count
    // as text.
    if (!valueName)
        return ValueKind::none;
    const QString name = QLatin1String(valueName);
    // Choices are told by the bar, as their names are lists that no map could hold:
    // "html|css|script|resources|library|breakpoint-css" is a choice.
    if (name.contains('|'))
        return ValueKind::choice;
    // Built once, on the first value that needs it. A new value name that is more than free text
    // belongs here, unless its entry states the kind itself.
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
    // A name not listed is plain text and no error: PREFIX, or the NAME of import --create, which
    // names an object still to be made.
    return kinds.value(name, ValueKind::text);
}

} // namespace

// A stated kind wins over the name. For --jquery FILE the name alone would give file, but the
// entry says scriptFile; for --out DIR nothing is stated, so DIR gives folder.
ValueKind KindOf(const OptionSpec& option)
{
    return option.kind == ValueKind::fromName ? KindOfName(option.valueName) : option.kind;
}

// An argument is resolved by its own name, as it has no separate value name: the N of set-link
// gives number, and the FONT of font add gives fontFile.
ValueKind KindOf(const ArgumentSpec& argument)
{
    return argument.kind == ValueKind::fromName ? KindOfName(argument.name) : argument.kind;
}

// These options fill fields of SessionArgs itself, the type in which every command's arguments are
// passed around, so no single command has to declare them. The list holds plain OptionSpec values,
// hence the entry taken from each Opt. --module states its kind because PATH would only give file;
// the two DIR options resolve to folder.
const std::vector<OptionSpec>& GlobalOptions()
{
    static const std::vector<OptionSpec> options = {
        Opt<&SessionArgs::module>(
            {"module", "PATH", "the extension module (or QNHOST_MODULE; by default the one found relative to qnhost)",
             false, ValueKind::moduleFile})
            .entry,
        Opt<&SessionArgs::fontLibrary>(
            {"font-library", "DIR",
             "your own font library, seen before the packaged one and changed by font add and font remove (or "
             "QNHOST_FONT_LIBRARY; by default $XDG_DATA_HOME/velquor/font-library, that is "
             "~/.local/share/velquor/font-library)"})
            .entry,
        Opt<&SessionArgs::fontAwesome>(
            {"fontawesome", "DIR",
             "the folder of the Font Awesome files (by default share/velquor/fontawesome, found relative to qnhost)"})
            .entry,
    };
    return options;
}

// Each row gives the name, arguments, options, help, needs, body, and then hidden and part where
// they differ from the defaults. The member pointers must belong to the argument type named in
// Command, since that type is what the parser fills in. For set-link, the word 3 is the second
// argument, its name N makes it a number, and it is stored in SetLinkArgs::link. Pointers to rows
// are kept in CommandLine and UsageError, so the vector must not change once it is built.
const std::vector<CommandSpec>& CommandTable()
{
    // A command has either a body here or a part, never both: an empty body leaves run null, and
    // the false after it only fills hidden so that part can follow. Needs does not tell where a
    // command lives, as publish and the font commands are console commands held in parts. The
    // three font commands share one part, which picks the body by the command's name. The rows
    // starting with two underscores are hidden. Optional arguments stand last, as in help and
    // __complete, because arguments are told apart by position.
    static const std::vector<CommandSpec> table = {
        Command<NewArgs>(
            "new",
            {Arg<&NewArgs::project>(
                {"PROJECT", "the project file to make (.qnp; - for standard output)", false, ValueKind::projectFile})},
            {Opt<&NewArgs::force>({"force", nullptr, "replace an existing file"}), Opt<&NewArgs::quiet>(kQuiet)},
            "a project with one menu holding the defaults", CommandNeeds::console, Body<CommandNew>()),
        Command<InfoArgs>("info", {Arg<&InfoArgs::project>(kProject)}, {Opt<&InfoArgs::json>(kJson)},
                          "module texts, version, minimum size, each object's rect and link count",
                          CommandNeeds::console, Body<CommandInfo>()),
        Command<LinksArgs>(
            "links", {Arg<&LinksArgs::project>(kProject)},
            {Opt<&LinksArgs::object>({"object", "NAME", "only this object's links (by default those of every object)",
                                      false, ValueKind::objectName}),
             Opt<&LinksArgs::json>(kJson)},
            "every link number and its URL", CommandNeeds::console, Body<CommandLinks>()),
        Command<SetLinkArgs>("set-link",
                             {Arg<&SetLinkArgs::project>(kChangedProject),
                              Arg<&SetLinkArgs::link>({"N", "the link number, as links prints it"}),
                              Arg<&SetLinkArgs::url>({"URL", "the new link", false, ValueKind::text})},
                             {Opt<&SetLinkArgs::object>(kObject), Opt<&SetLinkArgs::quiet>(kQuiet)},
                             "replaces one link and prints it", CommandNeeds::console, Body<CommandSetLink>()),
        Command<OutputArgs>(
            "output", {Arg<&OutputArgs::project>(kProject)},
            {Opt<&OutputArgs::object>(kObject),
             Opt<&OutputArgs::what>(
                 {"what", "html|css|script|resources|library|breakpoint-css", "the kind of output", true}),
             Opt<&OutputArgs::breakpoint>(
                 {"breakpoint", "N", "the breakpoint of breakpoint-css (-1: the default sizes)"}),
             Opt<&OutputArgs::height>({"height", "PX", "the button size that replaces $HEIGHT$ in breakpoint-css"}),
             Opt<&OutputArgs::loadBreakpoint>({"load-breakpoint", "N", "load this breakpoint's sizes first"})},
            "one kind of page output, exactly as the module returns it", CommandNeeds::console, Body<CommandOutput>()),
        Command<PublishArgs>(
            "publish", {Arg<&PublishArgs::project>(kProject)},
            {Opt<&PublishArgs::out>({"out", "DIR", "the folder to write the site into", true}),
             Opt<&PublishArgs::jquery>({"jquery", "FILE",
                                        "the jQuery file to publish, under its own name (by default jQuery 3.7.1 "
                                        "from share/velquor/jquery)",
                                        false, ValueKind::scriptFile}),
             Opt<&PublishArgs::fullFonts>(
                 {"full-fonts", nullptr,
                  "the icon fonts and their stylesheets whole, for icons added by hand (by default only the glyphs "
                  "the menus show, as WOFF2)"}),
             Opt<&PublishArgs::plain>({"plain", nullptr,
                                       "the menus exactly as the module makes them, without the page's keyboard and "
                                       "screen-reader layer"}),
             Opt<&PublishArgs::keepGoing>(
                 {"keep-going", nullptr,
                  "publish without the linked files that cannot be copied (each is still a warning); by default "
                  "one fails the publish"}),
             Opt<&PublishArgs::quiet>(kQuiet)},
            "a working site; prints the page's path", CommandNeeds::console, {}, false, "publish"),
        Command<CheckArgs>(
            "check", {Arg<&CheckArgs::project>(kProject)},
            {Opt<&CheckArgs::json>({"json", nullptr, "answer in JSON (its shape: docs/check-json.md)"})},
            "what visitors of the published page will meet: low contrast, unnamed items, repeated toggle "
            "labels, empty, script or broken file links, wheels too wide; exit 1 when anything is found",
            CommandNeeds::console, Body<CommandCheck>()),
        Command<PreviewArgs>(
            "preview", {Arg<&PreviewArgs::project>(kProject)},
            {Opt<&PreviewArgs::out>({"out", "FILE.png", "the PNG file to write (- for standard output)", true}),
             Opt<&PreviewArgs::object>(kObject),
             Opt<&PreviewArgs::width>({"width", "W", "the image width (by default the object's)"}),
             Opt<&PreviewArgs::height>({"height", "H", "the image height (by default the object's)"}),
             Opt<&PreviewArgs::dpi>({"dpi", "D", "the resolution the preview is drawn for (by default 96)"}),
             Opt<&PreviewArgs::quiet>(kQuiet)},
            "the design-view preview on a transparent PNG", CommandNeeds::gui, {}, false, "preview"),
        Command<EditArgs>("edit", {Arg<&EditArgs::project>(kChangedProject)},
                          {Opt<&EditArgs::object>(kObject), Opt<&EditArgs::quiet>(kQuiet)},
                          "the property sheet over a designer window (needs a display), again on a double click on "
                          "the menu; OK saves the object, Cancel leaves the file alone; closing the window ends",
                          CommandNeeds::widgets, {}, false, "edit"),
        Command<ExportArgs>(
            "export", {Arg<&ExportArgs::project>(kProject)},
            {Opt<&ExportArgs::object>(kObject),
             Opt<&ExportArgs::out>(
                 {"out", "FILE", "the file to write (a new or a regular file; - or by default standard output)"}),
             Opt<&ExportArgs::quiet>(kQuiet)},
            "one object's settings as readable JSON", CommandNeeds::console, Body<CommandExport>()),
        Command<ImportArgs>(
            "import",
            {Arg<&ImportArgs::project>(kChangedProject),
             Arg<&ImportArgs::file>({"FILE",
                                     "the JSON file, as export writes it (- for standard input); keys left out keep "
                                     "their values",
                                     false, ValueKind::jsonFile})},
            {Opt<&ImportArgs::object>(kObject),
             Opt<&ImportArgs::create>({"create", "NAME", "add a new object of that name instead"}),
             Opt<&ImportArgs::quiet>(kQuiet)},
            "checks a JSON file whole, then stores its settings in the object", CommandNeeds::console,
            Body<CommandImport>()),
        Command<FontAddArgs>(
            "font add",
            {Arg<&FontAddArgs::font>(
                {"FONT", "the icon font as it ships: .ttf, .otf, .woff or .woff2 (- for standard input)"})},
            {Opt<&FontAddArgs::css>(
                 {"css", "STYLESHEET", "take the icon names from the font's stylesheet (.PREFIXname::before rules)"}),
             Opt<&FontAddArgs::map>({"map", "JSON", "take the icon names from a JSON object of name to code"}),
             Opt<&FontAddArgs::prefix>(
                 {"prefix", "PREFIX",
                  "the class prefix of the stylesheet's icon rules (by default that of the first)"}),
             Opt<&FontAddArgs::name>({"name", "NAME", "the library folder's name (by default the font's family name)"}),
             Opt<&FontAddArgs::force>({"force", nullptr, "replace a library of that name"}),
             Opt<&FontAddArgs::quiet>(kQuiet)},
            "makes a library in your font library from an icon font, with the map of its icon names",
            CommandNeeds::console, {}, false, "font"),
        Command<FontListArgs>(
            "font list", {}, {Opt<&FontListArgs::json>(kJson)},
            "each library of your and the packaged font library with its icon count, font family and source",
            CommandNeeds::console, {}, false, "font"),
        Command<FontRemoveArgs>("font remove",
                                {Arg<&FontRemoveArgs::name>(
                                    {"NAME", "the library, as font list prints it", false, ValueKind::libraryName})},
                                {Opt<&FontRemoveArgs::quiet>(kQuiet)},
                                "removes a library from your font library (the packaged one is never changed)",
                                CommandNeeds::console, {}, false, "font"),
        Command<ServeArgs>(
            "serve", {Arg<&ServeArgs::project>(kProject)},
            {Opt<&ServeArgs::port>(
                 {"port", "N", "the port on 127.0.0.1 (by default 8420 or the next free one; 0 for any free port)"}),
             Opt<&ServeArgs::open>({"open", nullptr, "open the page in the desktop's browser (xdg-open)"}),
             Opt<&ServeArgs::quiet>(kQuiet)},
            "publishes into a private folder and serves it on 127.0.0.1, publishing again on every change; "
            "open pages reload",
            CommandNeeds::console, {}, false, "serve"),
        Command<HelpArgs>(
            "help",
            {Arg<&HelpArgs::command>({"COMMAND", "the command to describe", true, ValueKind::commandName}),
             Arg<&HelpArgs::subcommand>({"SUBCOMMAND", "the subcommand of a group", true, ValueKind::subcommand})},
            {}, "the usage of every command, or the options of one", CommandNeeds::console, Body<CommandHelp>()),
        Command<DocumentArgs>("__bash-completion", {Arg<&DocumentArgs::file>({"FILE", "where to write the script"})},
                              {}, "writes the bash completion script", CommandNeeds::console,
                              Body<CommandBashCompletion>(), true),
        Command<DocumentArgs>("__man", {Arg<&DocumentArgs::file>({"FILE", "where to write the page"})}, {},
                              "writes the manual page", CommandNeeds::console, Body<CommandManPage>(), true),
        Command<CompleteArgs>("__complete",
                              {Arg<&CompleteArgs::what>({"WHAT", "objects or libraries"}),
                               Arg<&CompleteArgs::project>({"PROJECT", "the project whose objects to list", true})},
                              {}, "prints the names the completion offers, one a line", CommandNeeds::console,
                              Body<CommandComplete>(), true),
    };
    return table;
}

// An example is not tied to a command by a field; the words of its line decide which commands it
// belongs to. The export and import pipeline therefore counts for both, while in the preview line
// piped to display only the qnhost half counts. "help font add" runs help and is no example of
// font add. Renaming a command or an option in the table means changing the lines here too.
const std::vector<CommandExample>& CommandExamples()
{
    // Lines are written as typed in a shell, so a name with spaces needs its quotes: "Material
    // Design Icons" has to reach font remove as one word. A lone - stands for standard input or
    // output, depending on the command.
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
