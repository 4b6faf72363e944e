// The bash completion script and the manual page, made from the command table at build time.

#include <QList>

#include "host/base/safe_output.h"
#include "host/cli/command_line.h"
#include "host/cli/commands.h"
#include "host/font/font_libraries.h"

namespace {

// Turns the reason SaveWholeFile returns into the exception by which commands report failure. An
// empty reason means success, and after a failure the file at path still holds its former text.
void WriteFile(const QString& path, const QString& text)
{
    const QString reason = SaveWholeFile(path, text.toUtf8());
    if (!reason.isEmpty())
        throw HostError{QStringLiteral("%1: cannot write: %2").arg(path, reason), 1};
}

// The commands shown to users, in table order; both the script and the manual are built from this
// list, so a hidden command appears in neither. The pointers lead into the table itself and hold
// only as long as it does.
std::vector<const CommandSpec*> Listed()
{
    std::vector<const CommandSpec*> commands;
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            commands.push_back(&c);
    return commands;
}

// The first words a user can type after qnhost. "font add" and "font remove" both give "font",
// which the contains() test lets in once, at the place of its first command.
QStringList TopLevel()
{
    QStringList words;
    for (const CommandSpec* c : Listed()) {
        const QString word = QString::fromLatin1(c->name).section(' ', 0, 0);
        if (!words.contains(word))
            words << word;
    }
    return words;
}

// Groups and their subcommands, in table order.
QList<std::pair<QString, QStringList>> Groups()
{
    // Only the last group is compared with the next command, so a group's subcommands must stand
    // together in the table. "font add" followed by "font remove" gives one entry, font with add
    // and remove; another group between them would make font appear twice.
    QList<std::pair<QString, QStringList>> groups;
    for (const CommandSpec* c : Listed()) {
        const QString name = QString::fromLatin1(c->name);
        if (!name.contains(' '))
            continue;
        const QString group = name.section(' ', 0, 0);
        if (groups.isEmpty() || groups.back().first != group)
            groups.append({group, {}});
        // Takes everything after the first space. The step above has made sure that back() exists
        // and is this command's group.
        groups.back().second << name.section(' ', 1);
    }
    return groups;
}

// The shell line that completes a value of this kind into COMPREPLY.
QString ValueCompletion(ValueKind kind, const char* valueName)
{
    // The switch has no default label, so a compiler that warns about unhandled enum values can
    // point out a kind added later. Kinds with nothing to offer break out to the empty reply at
    // the end.
    switch (kind) {
    // For a choice, the value name is itself the list of choices: "a|b" becomes the word list "a
    // b", which compgen splits at the space.
    case ValueKind::choice:
        return QStringLiteral("COMPREPLY=($(compgen -W '%1' -- \"$cur\"))")
            .arg(QString::fromLatin1(valueName).replace('|', ' '));
    case ValueKind::file:
        return QStringLiteral("_qnhost_files");
    case ValueKind::folder:
        return QStringLiteral("_qnhost_folders");
    case ValueKind::projectFile:
        return QStringLiteral("_qnhost_files qnp");
    case ValueKind::jsonFile:
        return QStringLiteral("_qnhost_files json");
    case ValueKind::fontFile:
        return QStringLiteral("_qnhost_files ttf otf woff woff2");
    case ValueKind::stylesheet:
        return QStringLiteral("_qnhost_files css");
    case ValueKind::pngFile:
        return QStringLiteral("_qnhost_files png");
    case ValueKind::scriptFile:
        return QStringLiteral("_qnhost_files js");
    case ValueKind::moduleFile:
        return QStringLiteral("_qnhost_files qnx64");
    // The project is taken from the first argument typed so far, so a command that completes
    // object names needs its project as argument 0. The shell expands the expression when the user
    // completes, not when the script is made.
    case ValueKind::objectName:
        return QStringLiteral("_qnhost_names objects \"${arguments[0]}\"");
    case ValueKind::libraryName:
        return QStringLiteral("_qnhost_names libraries");
    case ValueKind::commandName:
        return QStringLiteral("COMPREPLY=($(compgen -W '%1' -- \"$cur\"))").arg(TopLevel().join(' '));
    // Builds a one-line shell case with an arm for each group, choosing the subcommands by the
    // first argument. With font typed there, the arm "font)" offers that group's subcommands.
    case ValueKind::subcommand: {
        QString cases;
        for (const auto& g : Groups())
            cases +=
                QStringLiteral("%1) COMPREPLY=($(compgen -W '%2' -- \"$cur\")) ;; ").arg(g.first, g.second.join(' '));
        return QStringLiteral("case ${arguments[0]} in %1esac").arg(cases);
    }
    case ValueKind::fromName:
    case ValueKind::none:
    case ValueKind::text:
    case ValueKind::number:
        break;
    }
    // An empty reply offers nothing, which suits free text and numbers.
    return QStringLiteral("COMPREPLY=()");
}

// Gives either all spellings, to offer to the user, or with valuedOnly just the long names of
// options that take a value, by which the script knows that the next word belongs to the option.
// For an option out with a value and a flag quiet with the short name q, the lists are "--out
// --quiet -q" and "--out".
QString OptionWords(const std::vector<OptionSpec>& options, bool valuedOnly)
{
    QStringList words;
    for (const OptionSpec& o : options) {
        if (valuedOnly && !o.valueName)
            continue;
        words << QStringLiteral("--") + QLatin1String(o.name);
        if (o.shortName && !valuedOnly)
            words << QStringLiteral("-") + QLatin1Char(o.shortName);
    }
    return words.join(' ');
}

// Puts the script together in the order bash reads it: fixed helpers and the start of _qnhost, an
// arm for each group, an arm for each command's options, the rest of _qnhost, then the two lookup
// functions. The pieces open and close each other's case blocks, so their order can't change. The
// helpers read cur, arguments and globals, which are locals of _qnhost; that works because bash
// lets a called function see its caller's locals.
QString BashScript()
{
    // One arg() call fills both markers, %1 with the valued options of every command and %2 with
    // the first words, so neither text is searched for the other's marker. QString::arg takes a
    // percent sign for a marker only before a digit, or L and a digit, so printf '%q' and
    // ${cur%%=*} pass through unchanged. Shell code added here must not put a digit after a
    // percent sign.
    QString script = QStringLiteral(R"(# bash completion for qnhost, made from its command table
# Files of some extensions, and folders to reach them.
_qnhost_files()
{
    local IFS=$'\n' ext
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
    if [ $# -eq 0 ]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    for ext; do
        COMPREPLY+=($(compgen -f -X "!*.$ext" -- "$cur"))
    done
}
_qnhost_folders()
{
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
}
# Names qnhost lists: the objects of a project, the font libraries.
_qnhost_names()
{
    local name quoted program=${COMP_WORDS[0]/#\~/$HOME}
    COMPREPLY=()
    while IFS= read -r name; do
        quoted=$(printf '%q' "$name")
        [[ $quoted == "$cur"* ]] && COMPREPLY+=("$quoted")
    done < <("$program" __complete "$@" "${globals[@]}" 2>/dev/null)
}
_qnhost()
{
    local cur=${COMP_WORDS[COMP_CWORD]} i=1 word command option= globals=() arguments=()
    local global_valued='%1'
    # An option's value after "=" comes as the words OPTION, "=" and the value.
    # Where "=" breaks no words, the value is completed after the OPTION= it follows.
    local prefix=
    if [ "$cur" = "=" ]; then
        option=${COMP_WORDS[COMP_CWORD-1]} cur=
    elif [ "$COMP_CWORD" -ge 2 ] && [ "${COMP_WORDS[COMP_CWORD-1]}" = "=" ]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    fi
    # Options of every command may come before the command.
    while [ $i -lt $COMP_CWORD ]; do
        word=${COMP_WORDS[i]}
        if [[ " $global_valued " == *" $word "* ]]; then
            [ "${COMP_WORDS[i+1]}" = "=" ] && i=$((i+1))
            globals+=("$word" "${COMP_WORDS[i+1]}")
            i=$((i+2))
        elif [[ $word == -* ]]; then
            i=$((i+1))
        else
            break
        fi
    done
    if [ $i -ge $COMP_CWORD ]; then
        if [ -z "$option" ] && [ $COMP_CWORD -ge 2 ]; then
            option=${COMP_WORDS[COMP_CWORD-1]}
            [[ " $global_valued " == *" $option "* ]] || option=
        fi
        if [ -n "$option" ]; then
            _qnhost_value "" "$option"
        elif [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$global_valued --help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W '%2' -- "$cur"))
        fi
        return
    fi
    command=${COMP_WORDS[i]}
    i=$((i+1))
    case "$command" in
)")
                         .arg(OptionWords(GlobalOptions(), true), TopLevel().join(' '));
    // These arms go into the case left open above. When the cursor is on the word after the group,
    // they offer its subcommands and return; otherwise they join both words, so that command
    // becomes "font add", the very name the later case blocks test for, and i moves past the
    // subcommand.
    for (const auto& g : Groups())
        script += QStringLiteral("    %1)\n"
                                 "        if [ $i -ge $COMP_CWORD ]; then\n"
                                 "            COMPREPLY=($(compgen -W '%2 --help' -- \"$cur\"))\n"
                                 "            return\n"
                                 "        fi\n"
                                 "        command=\"%1 ${COMP_WORDS[i]}\"\n"
                                 "        i=$((i+1)) ;;\n")
                      .arg(g.first, g.second.join(' '));
    // Closes the group case and opens the one on the full command name. Both lists start empty, so
    // an unknown command is still offered the options every command takes.
    script += QStringLiteral("    esac\n    local options= valued=\n    case \"$command\" in\n");
    // The command name is quoted as a pattern, since an unquoted space in "font add" would be a
    // syntax error in a case arm.
    for (const CommandSpec* c : Listed())
        script += QStringLiteral("    \"%1\") options='%2' valued='%3' ;;\n")
                      .arg(QLatin1String(c->name), OptionWords(c->options, false), OptionWords(c->options, true));
    // Appended without arg(), so percent signs are plain text in this piece. The pattern -?* wants
    // at least one character after the minus, so a lone "-", which stands for standard input or
    // output, counts as an argument. The number of arguments gathered becomes the key for
    // _qnhost_argument. Where "=" breaks no words, bash replaces the whole word, so prefix is put
    // back before each reply; without it, completing --out=si would lose the --out= part.
    script += QStringLiteral(R"(    esac
    valued="$valued $global_valued"
    # The arguments given so far, without the options and their values.
    while [ $i -lt $COMP_CWORD ]; do
        word=${COMP_WORDS[i]}
        if [ "$word" = "=" ]; then
            i=$((i+2))
            continue
        elif [[ $word == -?* ]]; then
            if [[ " $valued " == *" $word "* ]]; then
                [[ " $global_valued " == *" $word "* ]] && globals+=("$word" "${COMP_WORDS[i+1]}")
                i=$((i+1))
            fi
        else
            arguments+=("$word")
        fi
        i=$((i+1))
    done
    if [ -z "$option" ] && [ $COMP_CWORD -ge 2 ] && [[ " $valued " == *" ${COMP_WORDS[COMP_CWORD-1]} "* ]]; then
        option=${COMP_WORDS[COMP_CWORD-1]}
    fi
    if [ -n "$option" ]; then
        _qnhost_value "$command" "$option"
        [ -n "$prefix" ] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $global_valued --help" -- "$cur"))
    else
        _qnhost_argument "$command" ${#arguments[@]}
    fi
}
# The value of an option, by its kind.
_qnhost_value()
{
    case "$1 $2" in
)");
    // The key is the command, a space and the long option, as in "publish --out", matching the "$1
    // $2" that the function tests. Options without a value get no arm, because nothing is
    // completed after them.
    for (const CommandSpec* c : Listed())
        for (const OptionSpec& o : c->options)
            if (o.valueName)
                script +=
                    QStringLiteral("    \"%1 --%2\") %3 ;;\n")
                        .arg(QLatin1String(c->name), QLatin1String(o.name), ValueCompletion(KindOf(o), o.valueName));
    // The star stands outside the quotes and matches any command, and also the empty one that
    // _qnhost passes while no command has been typed. These arms follow those of the commands, so
    // a command's own option of the same name is found first.
    for (const OptionSpec& o : GlobalOptions())
        script += QStringLiteral("    *\" --%1\") %2 ;;\n")
                      .arg(QLatin1String(o.name), ValueCompletion(KindOf(o), o.valueName));
    // The last arm empties the reply for an option with no arm of its own. The same text then
    // opens the function for arguments, whose arms follow.
    script += QStringLiteral("    *) COMPREPLY=() ;;\n    esac\n}\n"
                             "# The argument at that place, by its kind.\n"
                             "_qnhost_argument()\n{\n    case \"$1 $2\" in\n");
    // n counts from 0, as does the number of arguments already typed: after "qnhost font remove "
    // none is given yet, so the key is "font remove 0". The number needs an arg() call of its own,
    // hence the chain; each call fills the lowest marker left, so a command name must not contain
    // one.
    for (const CommandSpec* c : Listed())
        for (std::size_t n = 0; n < c->arguments.size(); ++n)
            script += QStringLiteral("    \"%1 %2\") %3 ;;\n")
                          .arg(QLatin1String(c->name))
                          .arg(n)
                          .arg(ValueCompletion(KindOf(c->arguments[n]), c->arguments[n].name));
    // Registered without a default action, so an empty reply leaves the user with no suggestions
    // instead of bash's own file names.
    script += QStringLiteral("    *) COMPREPLY=() ;;\n    esac\n}\ncomplete -F _qnhost qnhost\n");
    return script;
}

// Text for a roff line: backslashes and minus signs escaped, a leading dot or quote guarded.
QString Roff(const QString& text)
{
    // Meant for a single line: the guard looks at the first character only, so a line break inside
    // the text would leave the next line unguarded.
    QString s = text;
    // Backslashes go first; the other way round, the backslash put before each minus sign would
    // itself be escaped. "--out" becomes "\-\-out", and "a\b" becomes "a\eb".
    s.replace('\\', QStringLiteral("\\e")).replace('-', QStringLiteral("\\-"));
    // At the start of a line, roff reads a dot or a single quote as a request and would swallow
    // the text. The \& prints nothing but takes the first place.
    if (s.startsWith('.') || s.startsWith('\''))
        s.prepend(QStringLiteral("\\&"));
    return s;
}

// Sets the name in bold and the value name in italics, returning to roman after each, so the
// result can stand as a tag line by itself. Only the inserted names go through Roff(), since the
// font changes are roff already.
QString RoffOption(const OptionSpec& o)
{
    QString s = QStringLiteral("\\fB\\-\\-%1\\fR").arg(Roff(QLatin1String(o.name)));
    if (o.valueName)
        s += QStringLiteral(" \\fI%1\\fR").arg(Roff(QLatin1String(o.valueName)));
    return s;
}

// Builds the page from top to bottom, mixing fixed text with entries from the command table. The
// fixed text is written as finished roff, with its minus signs already escaped, while text from
// the tables and the install paths passes through Roff(); doing both to one text would print the
// escapes.
QString ManPage()
{
    // The third value of .TH, the date, is empty, so building the page on another day gives the
    // same text.
    QString page =
        QStringLiteral(".TH QNHOST 1 \"\" \"qnhost %1\" \"User Commands\"\n"
                       // Left-adjusted and unhyphenated: paths and options are long words.
                       ".ad l\n.nh\n"
                       ".SH NAME\n"
                       "qnhost \\- build, preview, edit and publish Velquor menus\n"
                       ".SH SYNOPSIS\n"
                       ".B qnhost\n"
                       ".I COMMAND\n"
                       "[\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n"
                       ".br\n"
                       ".B qnhost \\-\\-help\n"
                       ".br\n"
                       ".B qnhost \\-\\-version\n"
                       ".SH DESCRIPTION\n"
                       "qnhost keeps Velquor menus in a project file and publishes, previews and edits them\n"
                       "through the extension module, which it loads as a Quarnel host does.\n"
                       "A failure is one line on standard error naming the file and the problem;\n"
                       "a project file is never left half written.\n"
                       ".SH COMMANDS\n")
            .arg(QLatin1String(QNHOST_VERSION));
    for (const CommandSpec* c : Listed()) {
        // After .TP the next line is the tag and the one below it the indented description, so
        // each of the two texts must stay on one line.
        page += QStringLiteral(".TP\n.B qnhost %1\n%2\n").arg(Roff(Synopsis(*c)), Roff(HelpSentence(c->help)));
        // .RS and .RE shift the entry to the right, below its command. Each entry closes its own
        // shift; an unmatched .RS would push everything after it further in.
        for (const ArgumentSpec& a : c->arguments)
            page += QStringLiteral(".RS\n.TP\n\\fI%1\\fR\n%2\n.RE\n")
                        .arg(Roff(QLatin1String(a.name)), Roff(QLatin1String(a.help)));
        for (const OptionSpec& o : c->options)
            page += QStringLiteral(".RS\n.TP\n%1\n%2\n.RE\n").arg(RoffOption(o), Roff(QLatin1String(o.help)));
    }
    page += QStringLiteral(".SH OPTIONS OF EVERY COMMAND\n");
    // Listed once here instead of under each command.
    for (const OptionSpec& o : GlobalOptions())
        page += QStringLiteral(".TP\n%1\n%2\n").arg(RoffOption(o), Roff(QLatin1String(o.help)));
    // Nothing here is derived from the table: the commands named as taking --json and the account
    // of how options are written must be changed by hand when the commands or the parser change.
    page += QStringLiteral(
        ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nShow the usage and options of the command.\n"
        ".PP\nAn option's value follows it as the next argument or after an equals sign\n"
        "(\\fB\\-\\-out site\\fR or \\fB\\-\\-out=site\\fR); \\fB\\-\\-\\fR ends the options.\n"
        "The options of every command may also come before the command.\n"
        ".PP\nA file argument or option value of \\fB\\-\\fR is standard input or standard output, and\n"
        "so is any other name of them (\\fB/dev/stdin\\fR, \\fB/dev/stdout\\fR).\n"
        "Commands that print a summary or progress take \\fB\\-q\\fR, \\fB\\-\\-quiet\\fR;\n"
        "\\fBinfo\\fR, \\fBlinks\\fR, \\fBfont list\\fR and \\fBcheck\\fR take \\fB\\-\\-json\\fR, whose shapes\n"
        "are described in answers\\-json.md and check\\-json.md (see \\fBFILES\\fR).\n"
        ".SH FONT LIBRARIES\n"
        "Icon fonts come from two font libraries, each a folder with one folder per font.\n"
        "Yours is read first, so a library of yours hides a packaged one of the same name;\n"
        "every command sees both.\n"
        "\\fBfont add\\fR and \\fBfont remove\\fR change yours only: the packaged library\n"
        "comes with qnhost and is never changed, and removing one of its fonts is refused.\n"
        "The module is handed a private folder of links, one per library, made for the run.\n");
    page += QStringLiteral(".SH EXAMPLES\n");
    // Example lines are decoded as UTF-8, unlike the names in the table, which are read as
    // Latin-1.
    for (const CommandExample& e : CommandExamples())
        page +=
            QStringLiteral(".TP\n\\fB%1\\fR\n%2\n").arg(Roff(QString::fromUtf8(e.line)), Roff(HelpSentence(e.what)));
    // Markers are filled by number, not by place, so %5 may come before %3 in the text: %1 is the
    // asset folder, %2 the extensions folder, %3 the documentation, %4 the prefix and %5 the
    // folder of qnhost's parts. With a prefix of /usr, %1 reads /usr/share/velquor. The
    // QNHOST_MAN_ names must be defined as string literals, because they are joined to their
    // neighbours at compile time.
    page +=
        QStringLiteral(".SH FILES\n"
                       ".TP\n.I $XDG_DATA_HOME/velquor/font\\-library\n"
                       "Your font library (by default \\fI~/.local/share/velquor/font\\-library\\fR),\n"
                       "made by the first \\fBfont add\\fR.\n"
                       ".TP\n.I %1/font\\-library\n"
                       "The packaged font library: Material Icons and Glyphicons Halflings.\n"
                       ".TP\n.I %1/fontawesome\\fR, \\fI%1/jquery\n"
                       "Font Awesome 4 and the jQuery that published pages use.\n"
                       ".TP\n.I %2/velquor.qnx64\\fR, \\fI%2/velquor\\-editor.so\n"
                       "The extension module and its property sheet, which it loads when the sheet opens.\n"
                       ".TP\n.I %5/qnhost\\-*.so\n"
                       "The parts of qnhost that preview, edit, serve, publish and add fonts, loaded when\n"
                       "those commands run.\n"
                       ".TP\n.I %2/velquor.pdf\n"
                       "The manual of the module and of qnhost, which the property sheet's Help opens.\n"
                       ".TP\n.I %3/answers\\-json.md\\fR, \\fI%3/check\\-json.md\\fR, \\fI%3/menu\\-json.md\n"
                       "The shapes of \\fB\\-\\-json\\fR answers and of \\fBexport\\fR's menu files.\n"
                       ".PP\nThese are the places under \\fI%4\\fR, where the Debian package installs; qnhost finds\n"
                       "them relative to itself, so an installation under another prefix, or moved, works alike.\n")
            .arg(Roff(QStringLiteral(QNHOST_MAN_PREFIX "/share/velquor")),
                 Roff(QStringLiteral(QNHOST_MAN_PREFIX "/" QNHOST_MAN_EXTENSIONDIR)),
                 Roff(QStringLiteral(QNHOST_MAN_PREFIX "/share/doc/velquor")), Roff(QStringLiteral(QNHOST_MAN_PREFIX)),
                 Roff(QStringLiteral(QNHOST_MAN_PREFIX "/" QNHOST_MAN_PARTDIR)));
    // Also kept by hand. The exit codes listed must agree with those HostError carries, 1 by
    // default and 2 for a wrong command line.
    page += QStringLiteral(".SH ENVIRONMENT\n"
                           ".TP\n.B QNHOST_MODULE\nThe extension module, when \\fB\\-\\-module\\fR is not given.\n"
                           ".TP\n.B QNHOST_FONT_LIBRARY\n"
                           "Your font library, when \\fB\\-\\-font\\-library\\fR is not given.\n"
                           ".TP\n.B XDG_DATA_HOME\n"
                           "Where your font library is kept otherwise, as \\fIvelquor/font\\-library\\fR; by default\n"
                           "\\fI~/.local/share\\fR.\n"
                           ".TP\n.B XDG_RUNTIME_DIR\\fR, \\fBTMPDIR\n"
                           "Where the run's folder of font-library links and \\fBserve\\fR's private folder are made.\n"
                           ".TP\n.B DISPLAY\\fR, \\fBWAYLAND_DISPLAY\\fR, \\fBQT_QPA_PLATFORM\n"
                           "The display \\fBedit\\fR needs; without one \\fBpreview\\fR draws offscreen and\n"
                           "\\fBserve \\-\\-open\\fR prints the address.\n"
                           ".SH EXIT STATUS\n"
                           ".TP\n0\nDone.\n.TP\n1\nThe command failed; the message names the file and the problem.\n"
                           ".TP\n2\nThe command line was wrong; the command's usage follows the message.\n"
                           ".SH SEE ALSO\n"
                           ".BR xdg\\-open (1),\n"
                           ".BR chromium (1);\n"
                           "the manual \\fIvelquor.pdf\\fR beside the module (see \\fBFILES\\fR), which describes the\n"
                           "property sheet, publishing, \\fBserve\\fR, \\fBexport\\fR and \\fBimport\\fR and the\n"
                           "font libraries with worked examples.\n");
    return page;
}

} // namespace

// A failed write leaves as the HostError thrown by WriteFile, so reaching the return means the
// script is complete on disk.
int CommandBashCompletion(const DocumentArgs& args)
{
    WriteFile(args.file, BashScript());
    return 0;
}

int CommandManPage(const DocumentArgs& args)
{
    WriteFile(args.file, ManPage());
    return 0;
}

// Answers the script's _qnhost_names, which reads one name per line and does the shell quoting and
// the matching against the typed word itself; names are therefore printed raw and unfiltered.
int CommandComplete(const CompleteArgs& args)
{
    const QString& what = args.what;
    QString out;
    if (what == QLatin1String("objects")) {
        // A project that doesn't load gives an empty answer and still exit code 0, as the path may
        // be half typed when the user asks for completion.
        Project project;
        if (project.load(args.project))
            for (const ProjectObject& o : project.objects)
                out += o.name + '\n';
    } else if (what == QLatin1String("libraries")) {
        // Built from the session options in args, so a --font-library typed earlier on the line,
        // which the script passes on in globals, decides which libraries are listed.
        const FontLibraries libraries(args);
        for (const FontLibraryEntry& e : libraries.libraries())
            if (!e.hidden)
                out += e.name + '\n';
    }
    // Reached for an unknown kind of name too, which prints nothing and counts as success.
    WriteOut(out);
    return 0;
}
