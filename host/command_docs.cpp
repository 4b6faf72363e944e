// The bash completion script and the manual page, made from the command table at build time.

#include "host/command_line.h"
#include "host/commands.h"
#include "host/safe_output.h"

namespace {

// Turns the command table into two text documents, a bash completion script and a roff manual
// page, and saves each to a path given on the command line. Both generators take their commands
// from Listed, which drops hidden ones, and read the options and arguments from the same table
// entries, so a table change reaches both outputs. Each text is complete in memory before it is
// saved, and a failed save leaves as a HostError with status 1 that carries the path and the
// reason.
void WriteFile(const QString& path, const QString& text)
{
    const QString reason = SaveWholeFile(path, text.toUtf8());
    if (!reason.isEmpty())
        throw HostError{QStringLiteral("%1: cannot write: %2").arg(path, reason), 1};
}

// The pointers refer to entries of the command table itself, so the table has to outlive the
// returned list. Table order is kept and becomes the order of both documents.
std::vector<const CommandSpec*> Listed()
{
    std::vector<const CommandSpec*> commands;
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            commands.push_back(&c);
    return commands;
}

// What completes the value of an option or an argument: choices, folders or files.
QString ValueCompletion(const QString& valueName)
{
    // Tested first, since a list of choices is recognised by its bar and not by an exact name: a
    // value name of a|b gives the word list 'a b'. The list is single-quoted in the script, so a
    // choice may contain neither a quote nor a space.
    if (valueName.contains('|'))
        return QStringLiteral("COMPREPLY=($(compgen -W '%1' -- \"$cur\"))").arg(QString(valueName).replace('|', ' '));
    if (valueName == QLatin1String("DIR"))
        return QStringLiteral("COMPREPLY=($(compgen -d -- \"$cur\"))");
    // Numbers, names and URLs get an explicitly empty reply, so no file names are offered for
    // them. A value name not listed here falls through to file completion, so a new kind that is
    // not a file must be added.
    if (valueName == QLatin1String("N") || valueName == QLatin1String("PX") || valueName == QLatin1String("W") ||
        valueName == QLatin1String("H") || valueName == QLatin1String("D") || valueName == QLatin1String("NAME") ||
        valueName == QLatin1String("URL"))
        return QStringLiteral("COMPREPLY=()");
    return QStringLiteral("COMPREPLY=($(compgen -f -- \"$cur\"))");
}

// The script is put together in the order in which bash will run it: complete the first word,
// resolve a two-word command, look up that command's options, complete the value of a preceding
// option, then offer options or files. Each stage returns once it has an answer, so moving a stage
// changes which answer wins.
QString BashScript()
{
    QStringList topLevel;
    for (const CommandSpec* c : Listed()) {
        // A two-word command contributes only its first word, and the check below keeps a group
        // with several subcommands from being listed once for each.
        const QString word = QString::fromLatin1(c->name).section(' ', 0, 0);
        if (!topLevel.contains(word))
            topLevel << word;
    }
    QString script = QStringLiteral("# bash completion for qnhost, made from its command table\n"
                                    "_qnhost()\n"
                                    "{\n"
                                    "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
                                    "    [ \"$COMP_CWORD\" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                                    "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                                    "        COMPREPLY=($(compgen -W '%1 --help --version' -- \"$cur\"))\n"
                                    "        return\n"
                                    "    fi\n"
                                    "    local command=${COMP_WORDS[1]} first=2\n"
                                    "    case \"$command\" in\n")
                         .arg(topLevel.join(' '));
    // Groups: the second word is the subcommand.
    QStringList groups;
    for (const CommandSpec* c : Listed()) {
        const QString name = QString::fromLatin1(c->name);
        // One-word commands need no case here, and a group is written in full when its first
        // command is met, so its later commands are skipped.
        if (!name.contains(' ') || groups.contains(name.section(' ', 0, 0)))
            continue;
        const QString group = name.section(' ', 0, 0);
        groups << group;
        QStringList subs;
        // The test for a space keeps out a command named just like the group, which would
        // otherwise add an empty subcommand.
        for (const CommandSpec* d : Listed())
            if (QString::fromLatin1(d->name).section(' ', 0, 0) == group && QString::fromLatin1(d->name).contains(' '))
                subs << QString::fromLatin1(d->name).section(' ', 1);
        script += QStringLiteral("    %1)\n"
                                 "        if [ \"$COMP_CWORD\" -eq 2 ]; then\n"
                                 "            COMPREPLY=($(compgen -W '%2 --help' -- \"$cur\"))\n"
                                 "            return\n"
                                 "        fi\n"
                                 "        command=\"%1 ${COMP_WORDS[2]}\" first=3 ;;\n")
                      .arg(group, subs.join(' '));
    }
    script += QStringLiteral("    esac\n    local options= arguments=\n    case \"$command\" in\n");
    // The quoted pattern lets a two-word name match as one string. A command without an entry
    // leaves options empty, so only the global options and --help are offered for it.
    for (const CommandSpec* c : Listed()) {
        QStringList options;
        for (const OptionSpec& o : c->options)
            options << QStringLiteral("--") + QLatin1String(o.name);
        QStringList arguments;
        for (const ArgumentSpec& a : c->arguments)
            arguments << QLatin1String(a.name);
        script += QStringLiteral("    \"%1\") options='%2' arguments='%3' ;;\n")
                      .arg(QLatin1String(c->name), options.join(' '), arguments.join(' '));
    }
    script += QStringLiteral("    esac\n    case \"$prev\" in\n");
    // One case per option that takes a value, each completing that value.
    std::vector<std::pair<QString, QString>> valued;
    // The script's case looks only at the previous word, not at the command, so an option name can
    // have just one completion. The first one added wins: if two commands give the same option
    // different value names, the earlier command decides, and commands come before the global
    // options. An option without a value name is a flag and gets no case.
    auto addValued = [&](const OptionSpec& o) {
        if (!o.valueName)
            return;
        const QString option = QStringLiteral("--") + QLatin1String(o.name);
        for (const auto& v : valued)
            if (v.first == option)
                return;
        valued.push_back({option, QLatin1String(o.valueName)});
    };
    for (const CommandSpec* c : Listed())
        for (const OptionSpec& o : c->options)
            addValued(o);
    for (const OptionSpec& o : GlobalOptions())
        addValued(o);
    for (const auto& v : valued)
        script += QStringLiteral("    %1) %2; return ;;\n").arg(v.first, ValueCompletion(v.second));
    QStringList globals;
    for (const OptionSpec& o : GlobalOptions())
        globals << QStringLiteral("--") + QLatin1String(o.name);
    // $options stays in double quotes so that bash expands it when completing, while the global
    // options and command names are filled in now. The earlier case on the previous word has
    // already returned for option values, so a word reaching the last line is completed as a file.
    script += QStringLiteral("    esac\n"
                             "    if [[ \"$cur\" == -* ]]; then\n"
                             "        COMPREPLY=($(compgen -W \"$options %1 --help\" -- \"$cur\"))\n"
                             "        return\n"
                             "    fi\n"
                             "    if [ \"$command\" = help ]; then\n"
                             "        COMPREPLY=($(compgen -W '%2' -- \"$cur\"))\n"
                             "        return\n"
                             "    fi\n"
                             "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                             "}\n"
                             "complete -o filenames -F _qnhost qnhost\n")
                  .arg(globals.join(' '), topLevel.join(' '));
    return script;
}

// Text for a roff line: backslashes and minus signs escaped, a leading dot or quote guarded.
QString Roff(const QString& text)
{
    QString s = text;
    // Backslashes go first, or those added for the minus signs would be escaped again: a-b must
    // become a\-b, not a\e-b.
    s.replace('\\', QStringLiteral("\\e")).replace('-', QStringLiteral("\\-"));
    // roff reads a line starting with either character as a request; \& prints nothing but moves
    // it off the first column. Only the start of the text is guarded, so the text should be a
    // single line.
    if (s.startsWith('.') || s.startsWith('\''))
        s.prepend(QStringLiteral("\\&"));
    return s;
}

// For an option out with the value name DIR this gives \fB\-\-out\fR \fIDIR\fR, bold name and
// italic value.
QString RoffOption(const OptionSpec& o)
{
    QString s = QStringLiteral("\\fB\\-\\-%1\\fR").arg(Roff(QLatin1String(o.name)));
    if (o.valueName)
        s += QStringLiteral(" \\fI%1\\fR").arg(Roff(QLatin1String(o.valueName)));
    return s;
}

QString ManPage()
{
    QString page =
        QStringLiteral(".TH QNHOST 1 \"\" \"qnhost %1\" \"User Commands\"\n"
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
        // .TP takes the next line as the label and what follows as its indented text. Passing both
        // values in one arg call keeps a percent sign and digit inside a help text from being
        // taken as a placeholder.
        page += QStringLiteral(".TP\n.B qnhost %1\n%2\n").arg(Roff(Synopsis(*c)), Roff(HelpSentence(c->help)));
        // Each .RS is closed by .RE within the same piece, so the indentation returns to the
        // command level however many arguments or options there are.
        for (const ArgumentSpec& a : c->arguments)
            page += QStringLiteral(".RS\n.TP\n\\fI%1\\fR\n%2\n.RE\n")
                        .arg(Roff(QLatin1String(a.name)), Roff(QLatin1String(a.help)));
        for (const OptionSpec& o : c->options)
            page += QStringLiteral(".RS\n.TP\n%1\n%2\n.RE\n").arg(RoffOption(o), Roff(QLatin1String(o.help)));
    }
    page += QStringLiteral(".SH OPTIONS OF EVERY COMMAND\n");
    for (const OptionSpec& o : GlobalOptions())
        page += QStringLiteral(".TP\n%1\n%2\n").arg(RoffOption(o), Roff(QLatin1String(o.help)));
    // The help option is written out by hand here, just as BashScript adds --help to its word
    // lists itself.
    page += QStringLiteral(".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nShow the usage and options of the command.\n"
                           ".PP\nAn option's value follows it as the next argument or after an equals sign\n"
                           "(\\fB\\-\\-out site\\fR or \\fB\\-\\-out=site\\fR); \\fB\\-\\-\\fR ends the options.\n"
                           "The options of every command may also come before the command.\n"
                           ".SH ENVIRONMENT\n"
                           ".TP\n.B QNHOST_MODULE\nThe extension module, when \\fB\\-\\-module\\fR is not given.\n"
                           ".SH EXIT STATUS\n"
                           ".TP\n0\nDone.\n.TP\n1\nThe command failed; the message names the file and the problem.\n"
                           ".TP\n2\nThe command line was wrong; the command's usage follows the message.\n");
    return page;
}

} // namespace

// front() needs at least one positional argument, so the argument count must have been checked
// before this call; the same holds for CommandManPage.
int CommandBashCompletion(const Args& args)
{
    WriteFile(args.positional.front(), BashScript());
    return 0;
}

int CommandManPage(const Args& args)
{
    WriteFile(args.positional.front(), ManPage());
    return 0;
}
