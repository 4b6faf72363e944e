/*
 * Turns the words after "qnhost" into a command from the table with its typed arguments, or into
 * help text or a usage error. ReadCommandLine wraps ParseCommandLine, which sets aside the options
 * before the command, finds the command by its first one or two words and passes the rest to
 * ParseCommandArguments. That function builds a Qt parser from the command's entry and writes
 * values through the entry's store functions. The help texts are built from the same entries.
 * Wrong input travels as a thrown UsageError until ReadCommandLine prints it and sets exit code 2.
 */
#include "host/cli/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/base/nearest_name.h"
#include "host/cli/command_fields.h"
#include "host/cli/commands.h"

namespace {

void Print(FILE* to, const QString& text)
{
    // Standard output goes through WriteOut; another stream is written directly as UTF-8 and
    // flushed at once.
    if (to == stdout)
        return WriteOut(text);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

// A space in the name is what makes a command part of a group: "font X" belongs to "font". For a
// name without a space, GroupOf gives the whole name.
bool IsGroup(const CommandSpec& c) { return QString::fromLatin1(c.name).contains(' '); }
QString GroupOf(const CommandSpec& c) { return QString::fromLatin1(c.name).section(' ', 0, 0); }

// The commands of a group ("font"), in table order.
std::vector<const CommandSpec*> GroupMembers(const QString& group)
{
    // Hidden commands are left out, so a group with nothing but hidden ones counts as no group for
    // lookup and help alike. The pointers lead into the table, which therefore has to outlive the
    // list.
    std::vector<const CommandSpec*> members;
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden && IsGroup(c) && GroupOf(c) == group)
            members.push_back(&c);
    return members;
}

// The first words of the listed commands: single commands and group names, once each.
QStringList TopLevelWords()
{
    QStringList words;
    for (const CommandSpec& c : CommandTable()) {
        // A group's word comes up once for each of its commands, hence the check for words already
        // listed.
        const QString word = GroupOf(c);
        if (!c.hidden && !words.contains(word))
            words << word;
    }
    return words;
}

QString OptionUsage(const OptionSpec& o)
{
    // An option that may be left out gets brackets: "[--out FILE]" against "--out FILE" for a
    // required one.
    QString s = QStringLiteral("--") + QLatin1String(o.name);
    if (o.valueName)
        s += ' ' + QLatin1String(o.valueName);
    return o.required ? s : '[' + s + ']';
}

// Breaks text into lines of at most width columns at spaces (a longer word keeps its line).
QStringList WrapWords(const QStringList& words, int width)
{
    QStringList lines;
    QString line;
    for (const QString& w : words) {
        // The 1 is the space before the word. At width 10, "abcde" and "fghi" make 5 + 1 + 4 = 10
        // and share a line; a five-letter word would make 11 and starts a new one. The test for an
        // empty line keeps an overlong first word from leaving a blank line above it.
        if (!line.isEmpty() && line.size() + 1 + w.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// The lines of text at indent, wrapped to the help's width; the first line starts at column
// first when given (it follows a label).
QString Wrapped(const QStringList& words, int indent, int first = -1)
{
    const int width = HelpWidth();
    // The text keeps at least 20 columns however deep the indent: at width 40 and indent 28 just
    // 12 would be left, so the lines run past the width instead of breaking at nearly each word.
    const QStringList lines = WrapWords(words, std::max(20, width - indent));
    QString out;
    // Only whether first is negative matters here: with a column given, the caller has already
    // written the label and the first line gets no indent.
    for (int i = 0; i < lines.size(); ++i)
        out += (i == 0 && first >= 0 ? QString() : QString(indent, ' ')) + lines[i] + '\n';
    // Empty text still ends its line, so that a row without help does not run into the next one.
    return out.isEmpty() ? QStringLiteral("\n") : out;
}

QString Wrapped(const QString& text, int indent, int first = -1)
{
    return Wrapped(text.split(' ', Qt::SkipEmptyParts), indent, first);
}

// Rows of a help listing, their first column padded to one width and their second wrapped
// beside it; a label too long for the column has its text on the lines below.
QString Rows(const std::vector<std::pair<QString, QString>>& rows)
{
    // Labels longer than this do not count towards the column width, so one long option cannot
    // push the text of the other rows to the right.
    constexpr int kMaxLabel = 24;
    int width = 0;
    for (const auto& r : rows)
        if (r.first.size() <= kMaxLabel)
            width = std::max(width, static_cast<int>(r.first.size()));
    // Two columns before the label and two after it. With a widest label of 10 the text starts at
    // column 14, the same place that leftJustified(12) after two spaces reaches below.
    const int indent = 2 + width + 2;
    QString out;
    for (const auto& r : rows) {
        if (r.first.size() > kMaxLabel)
            out += QStringLiteral("  ") + r.first + '\n' + Wrapped(r.second, indent);
        else
            out += QStringLiteral("  ") + r.first.leftJustified(width + 2) + Wrapped(r.second, indent, indent);
    }
    return out;
}

// An example as a shell takes it: a line too long goes on over lines that end in a backslash.
QString ExampleLines(const QString& line)
{
    // Broken only at spaces outside quotes, so that a quoted name stays whole.
    QStringList words{QString()};
    // A null character means that the scan is outside quotes; otherwise it holds the quote that
    // will close the part.
    QChar quote;
    for (const QChar c : line) {
        // A run of spaces starts one new word, not several, because a word is added only when the
        // last one has text.
        if (quote.isNull() && c == ' ') {
            if (!words.back().isEmpty())
                words << QString();
            continue;
        }
        // The quote marks stay in the word, as the example must still be valid when copied. The
        // other kind of quote inside a quoted part is plain text: the apostrophe in "it's" closes
        // nothing.
        if (c == '"' || c == '\'')
            quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        words.back() += c;
    }
    // The 8 columns are the six of the continuation indent and the two of the space and backslash
    // at the line's end.
    const QStringList lines = WrapWords(words, HelpWidth() - 8);
    QString out;
    for (int i = 0; i < lines.size(); ++i)
        out += (i == 0 ? QStringLiteral("  ") : QStringLiteral("      ")) + lines[i] +
               (i + 1 < lines.size() ? QStringLiteral(" \\\n") : QStringLiteral("\n"));
    return out;
}

// "  qnhost SYNOPSIS" wrapped between its parts, then the help below it.
QString CommandEntry(const CommandSpec& c)
{
    // The synopsis starts at column 2, its further lines at 4 and the help at 6, so that the
    // commands stand out in a list.
    return Wrapped(QStringList{QStringLiteral("qnhost")} + SynopsisParts(c), 4, 2).prepend(QStringLiteral("  ")) +
           Wrapped(QLatin1String(c.help), 6);
}

QString OptionLabel(const OptionSpec& o)
{
    // Gives "-o, --out FILE" with a short name and "--out FILE" without one.
    QString s = o.shortName ? QStringLiteral("-%1, --").arg(QLatin1Char(o.shortName)) : QStringLiteral("--");
    s += QLatin1String(o.name);
    if (o.valueName)
        s += ' ' + QLatin1String(o.valueName);
    return s;
}

bool Declares(const CommandSpec& command, const OptionSpec& option)
{
    // The names are C strings, so they are wrapped to compare their text and not their addresses.
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const OptionSpec& o) { return QLatin1String(o.name) == QLatin1String(option.name); });
}

// The global options, but those that the command declares itself.
QString GlobalOptionRows(const CommandSpec* command = nullptr)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const OptionSpec& o : GlobalOptions())
        if (!command || !Declares(*command, o))
            rows.push_back({OptionLabel(o), QLatin1String(o.help)});
    // Help is not an entry of the option lists: it is added by hand here, and
    // ParseCommandArguments registers it with the parser separately.
    rows.push_back({QStringLiteral("-h, --help"), QStringLiteral("show the usage and options of the command")});
    return Rows(rows);
}

QString GroupHelpText(const QString& group)
{
    QString out = QStringLiteral("usage:\n");
    for (const CommandSpec* c : GroupMembers(group))
        out += CommandEntry(*c);
    out += QStringLiteral("\nRun \"qnhost help %1 SUBCOMMAND\" for the options of one.\n").arg(group);
    return out;
}

QString ShortUsage(const CommandSpec* command)
{
    if (!command)
        return QStringLiteral("usage: qnhost COMMAND [ARGUMENTS] [OPTIONS]\nRun \"qnhost --help\" for the commands.\n");
    return QStringLiteral("usage: qnhost %1\nRun \"qnhost help %2\" for its options.\n")
        .arg(Synopsis(*command), QLatin1String(command->name));
}

void PrintUsageError(const UsageError& e)
{
    // A group in the error takes precedence over its command: the user then sees the subcommands
    // to choose from instead of a short usage.
    Print(stderr, QStringLiteral("qnhost: %1\n").arg(e.message) +
                      (e.group.isEmpty() ? ShortUsage(e.command) : GroupHelpText(e.group)));
}

QString DidYouMean(const QString& name, const QStringList& candidates, const QString& prefix = {})
{
    // The prefix is put before the suggestion but not compared, so a mistyped subcommand is
    // matched against bare subcommand names and still shown with its group, ready to type.
    const QString near = NearestName(name, candidates);
    return near.isEmpty() ? QString() : QStringLiteral(" (did you mean %1%2?)").arg(prefix, near);
}

// qnhost --version: qnhost's own version, and the module's when it loads.
int PrintVersion(const SessionArgs& args)
{
    QString out = QStringLiteral("qnhost %1\n").arg(QLatin1String(QNHOST_VERSION));
    ModuleLoader module;
    // A module that does not load is no failure here: the reason goes into the output and the exit
    // code stays 0, so qnhost's own version can be read without it.
    const QString path = args.module.isEmpty() ? ModuleLoader::defaultPath() : args.module;
    if (!module.load(path)) {
        out += QStringLiteral("module: version unknown (%1)\n").arg(module.error());
    } else if (IQuarnelExtension* probe = module.create()) {
        out += QStringLiteral("module: %1, version %2 (%3)\n")
                   .arg(module.toolbarText())
                   .arg(probe->GetVersion())
                   .arg(path);
        // The probe exists only to be asked for its version, so it is destroyed after the text has
        // been put together.
        module.destroy(probe);
    } else {
        out += QStringLiteral("module: version unknown (%1 could not create an object)\n").arg(path);
    }
    WriteOut(out);
    return 0;
}

const CommandSpec& VersionCommand()
{
    // Static because ParseCommandLine hands out its address in the CommandLine, which outlives the
    // call.
    static const CommandSpec version =
        Command<SessionArgs>("--version", {}, {}, "", CommandNeeds::console, Body<PrintVersion>(), true);
    return version;
}

// Finds the command named by the first words; throws UsageError naming the nearest one.
const CommandSpec& ResolveCommand(const QStringList& arguments, int* words)
{
    // The list must not be empty. The count in words tells the caller how many words to drop
    // before the arguments: 1 for a single command, 2 for one in a group.
    const QString first = arguments.front();
    *words = 1;
    // A command whose full name is the first word wins over a group of that name.
    if (const CommandSpec* c = FindCommand(first))
        return *c;
    const auto members = GroupMembers(first);
    if (members.empty())
        throw UsageError{nullptr,
                         QStringLiteral("unknown command \"%1\"%2").arg(first, DidYouMean(first, TopLevelWords()))};
    QStringList subcommands;
    for (const CommandSpec* c : members)
        subcommands << QString::fromLatin1(c->name).section(' ', 1);
    const QString sub = arguments.value(1);
    // An option in the second place cannot be a subcommand. The error carries the group, so
    // PrintUsageError lists its members; ParseCommandLine also relies on this throw to catch "font
    // --help".
    if (sub.isEmpty() || sub.startsWith('-'))
        throw UsageError{
            nullptr, QStringLiteral("%1 needs one of the subcommands %2").arg(first, subcommands.join(", ")), first};
    *words = 2;
    if (const CommandSpec* c = FindCommand(first + ' ' + sub))
        return *c;
    throw UsageError{
        nullptr,
        QStringLiteral("unknown command \"%1 %2\"%3").arg(first, sub, DidYouMean(sub, subcommands, first + ' ')),
        first};
}

// Whether some command or the options of every command take a value under this option.
bool TakesValue(const QString& word)
{
    // Asked before the command is known, so it searches all of them. The first entry found
    // decides, global options first, so a name has to be a flag everywhere or take a value
    // everywhere. Unknown and short options count as flags.
    const QString name = word.mid(2);
    if (!word.startsWith(QLatin1String("--")))
        return false;
    for (const OptionSpec& g : GlobalOptions())
        if (name == QLatin1String(g.name))
            return g.valueName != nullptr;
    for (const CommandSpec& c : CommandTable())
        for (const OptionSpec& o : c.options)
            if (name == QLatin1String(o.name))
                return o.valueName != nullptr;
    return false;
}

// Whether the option is one of the options of every command.
bool IsGlobalOption(const QString& option)
{
    const auto& globals = GlobalOptions();
    return std::any_of(globals.begin(), globals.end(),
                       [&](const OptionSpec& g) { return option == QStringLiteral("--") + QLatin1String(g.name); });
}

// The help of "qnhost help WORDS": every command, one command, or a group's subcommands.
QString HelpTextFor(const QStringList& words)
{
    if (words.isEmpty())
        return GlobalHelpText();
    const QString name = words.join(' ');
    // A hidden command is treated as unknown here, although FindCommand finds it and it can be
    // run.
    if (const CommandSpec* c = FindCommand(name); c && !c->hidden)
        return CommandHelpText(*c);
    if (words.size() == 1 && !GroupMembers(name).empty())
        return GroupHelpText(name);
    // The group is right and the second word wrong, so the suggestion comes from that group's
    // subcommands rather than from the top-level words.
    if (words.size() == 2 && !GroupMembers(words[0]).empty()) {
        QStringList subcommands;
        for (const CommandSpec* c : GroupMembers(words[0]))
            subcommands << QString::fromLatin1(c->name).section(' ', 1);
        throw UsageError{
            nullptr,
            QStringLiteral("unknown command \"%1\"%2").arg(name, DidYouMean(words[1], subcommands, words[0] + ' '))};
    }
    throw UsageError{nullptr,
                     QStringLiteral("unknown command \"%1\"%2").arg(name, DidYouMean(words[0], TopLevelWords()))};
}

} // namespace

QString HelpSentence(const char* help)
{
    QString s = QString::fromLatin1(help);
    // Empty help has no first letter to change; it becomes a lone full stop.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s + '.';
}

QStringList SynopsisParts(const CommandSpec& command)
{
    // Returned as parts, not as one string, so that wrapping breaks between them and never inside
    // "[--out FILE]".
    QStringList parts{QLatin1String(command.name)};
    for (const ArgumentSpec& a : command.arguments)
        parts << (a.optional ? '[' + QLatin1String(a.name) + ']' : QLatin1String(a.name));
    for (const OptionSpec& o : command.options)
        parts << OptionUsage(o);
    return parts;
}

QString Synopsis(const CommandSpec& command) { return SynopsisParts(command).join(' '); }

int HelpWidth()
{
    // Narrower than this, wrapping would leave a word or two a line.
    constexpr int kNarrowest = 40;
    winsize size{};
    // Output that goes to a pipe or file, or a terminal that reports zero columns, gets the 80
    // below. A terminal of 30 columns is treated as 40.
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return std::max<int>(kNarrowest, size.ws_col);
    return 80;
}

std::vector<const CommandExample*> ExamplesOf(const CommandSpec& command)
{
    std::vector<const CommandExample*> found;
    // Commands are compared by address, so the caller must pass the table's own entry and not a
    // copy. The break lists an example once even when its pipeline runs the command twice.
    for (const CommandExample& e : CommandExamples())
        for (const QStringList& words : ExampleCommands(e))
            if (const CommandSpec* c = CommandOf(words); c == &command) {
                found.push_back(&e);
                break;
            }
    return found;
}

std::vector<QStringList> ExampleCommands(const CommandExample& example)
{
    std::vector<QStringList> commands;
    // The line is cut at each bar before quotes are read, so a bar in an example has to be a pipe.
    // Other programs in the pipeline are skipped, and "qnhost" itself is dropped from the words.
    for (const QString& part : QString::fromUtf8(example.line).split('|')) {
        QStringList words = SplitShellWords(part);
        if (!words.isEmpty() && words.front() == QLatin1String("qnhost"))
            commands.push_back(words.mid(1));
    }
    return commands;
}

QStringList SplitShellWords(const QString& line)
{
    QStringList words;
    QString word;
    // Kept apart from the word's text so that an empty quoted argument counts: a "" b gives three
    // words, the middle one empty.
    bool inWord = false;
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            // Within double quotes a backslash takes the next character literally; within single
            // quotes it is an ordinary character. The quote marks are dropped and the word goes on
            // after them, so a"b c"d is the one word ab cd.
            if (c == quote)
                quote = QChar();
            else if (c == '\\' && quote == '"' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to end it, so it is added here.
    if (inWord)
        words << word;
    return words;
}

QString CommandHelpText(const CommandSpec& command)
{
    // The 7 columns are those of "usage: ", after which the synopsis starts; its further lines are
    // indented by 4.
    QString out = QStringLiteral("usage: ") +
                  Wrapped(QStringList{QStringLiteral("qnhost")} + SynopsisParts(command), 4, 7) + '\n' +
                  Wrapped(HelpSentence(command.help), 0);
    if (!command.arguments.empty()) {
        std::vector<std::pair<QString, QString>> rows;
        for (const ArgumentSpec& a : command.arguments)
            rows.push_back({QLatin1String(a.name), QLatin1String(a.help)});
        out += QStringLiteral("\nArguments:\n") + Rows(rows);
    }
    if (!command.options.empty()) {
        std::vector<std::pair<QString, QString>> rows;
        for (const OptionSpec& o : command.options)
            rows.push_back(
                {OptionLabel(o), QLatin1String(o.help) + (o.required ? QStringLiteral(" (required)") : QString())});
        out += QStringLiteral("\nOptions:\n") + Rows(rows);
    }
    out += QStringLiteral("\nOptions of every command:\n") + GlobalOptionRows(&command);
    const auto examples = ExamplesOf(command);
    if (!examples.empty()) {
        out += QStringLiteral("\nExamples:\n");
        for (const CommandExample* e : examples)
            out += ExampleLines(QString::fromUtf8(e->line)) + Wrapped(QString::fromUtf8(e->what), 6);
    }
    return out;
}

QString GlobalHelpText()
{
    QString out = QStringLiteral("usage: qnhost COMMAND [ARGUMENTS] [OPTIONS]\n\n") +
                  Wrapped(QStringLiteral("qnhost keeps Velquor menus in a project file and publishes, previews and "
                                         "edits them through the extension module."),
                          0) +
                  QStringLiteral("\nCommands:\n");
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            out += CommandEntry(c);
    out += QStringLiteral("\nOptions of every command (before or after the command):\n") + GlobalOptionRows();
    out += '\n' + Wrapped(QStringLiteral("qnhost --version prints the versions of qnhost and of the module."), 0) +
           Wrapped(QStringLiteral("Run \"qnhost help COMMAND\" or \"qnhost COMMAND --help\" for the options and "
                                  "examples of one command. A file argument of - is standard input or output."),
                   0) +
           Wrapped(QStringLiteral("Exit codes: 0 done, 1 failed, 2 the command line was wrong."), 0);
    return out;
}

const CommandSpec* FindCommand(const QString& name)
{
    // The whole name must match exactly, for a group's command both words with one space between.
    // Hidden commands are found too. The result points into the table.
    for (const CommandSpec& c : CommandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

std::shared_ptr<SessionArgs> ParseCommandArguments(const CommandSpec& command, const QStringList& arguments)
{
    QCommandLineParser parser;
    // ParseCommandLine places the options that stood before the command behind its arguments, so
    // options have to be recognised there as well.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A copy, since the global options are added to it; the same list later drives the storing of
    // values.
    std::vector<OptionSpec> options = command.options;
    // A command may declare a global option itself, with its own help.
    for (const OptionSpec& g : GlobalOptions())
        if (!Declares(command, g))
            options.push_back(g);
    QStringList known;
    for (const OptionSpec& o : options) {
        QStringList names{QString::fromLatin1(o.name)};
        if (o.shortName)
            names.prepend(QString(QLatin1Char(o.shortName)));
        QCommandLineOption option(names);
        // Qt takes an option as one with a value once it has a value name; without it the option
        // is a flag.
        if (o.valueName)
            option.setValueName(QString::fromLatin1(o.valueName));
        parser.addOption(option);
        known << QString::fromLatin1(o.name);
    }
    // Accepted so that it is not an unknown option where ParseCommandLine has not answered it
    // first: "qnhost --version --help" still prints the version.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));

    const QString name = QString::fromLatin1(command.name);
    // Qt skips the first word as the program's name, hence the one put in front. Unlike process(),
    // parse() reports an error by its result and does not end the program.
    if (!parser.parse(QStringList{QStringLiteral("qnhost")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString option = unknown.front();
            const QString dashes = option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            throw UsageError{&command, QStringLiteral("%1: unknown option %2%3%4")
                                           .arg(name, dashes, option, DidYouMean(option, known, QStringLiteral("--")))};
        }
        // Qt's texts quote the option: "Missing value after '--out'.", "Unexpected value after '--force=1'."
        const QString text = parser.errorText();
        // Takes the text between the first two quotes and cuts it at the equals sign: '--force=1'
        // becomes --force.
        const QString option = text.section('\'', 1, 1).section('=', 0, 0);
        if (text.startsWith(QLatin1String("Missing value")))
            throw UsageError{&command, QStringLiteral("%1: option %2 needs a value").arg(name, option)};
        if (text.startsWith(QLatin1String("Unexpected value")))
            throw UsageError{&command, QStringLiteral("%1: option %2 takes no value").arg(name, option)};
        // Any other text from Qt is passed on as it stands.
        throw UsageError{&command, name + QStringLiteral(": ") + text};
    }

    const QStringList positional = parser.positionalArguments();
    std::size_t needed = 0;
    for (const ArgumentSpec& a : command.arguments)
        needed += a.optional ? 0 : 1;
    // The number given is also the index of the first argument missing: with two needed and one
    // given, arguments[1] is named. This holds as long as required arguments come before optional
    // ones in the table.
    if (static_cast<std::size_t>(positional.size()) < needed)
        throw UsageError{
            &command,
            QStringLiteral("%1: missing %2").arg(name, QLatin1String(command.arguments[positional.size()].name))};
    if (static_cast<std::size_t>(positional.size()) > command.arguments.size())
        throw UsageError{&command, QStringLiteral("%1: unexpected argument \"%2\"")
                                       .arg(name, positional[static_cast<int>(command.arguments.size())])};

    // Makes the command's own struct, to which the store functions cast this base reference.
    // Fields that no option or argument names keep their initial values.
    std::shared_ptr<SessionArgs> args = command.makeArgs();
    for (const OptionSpec& o : options) {
        const QString option = QString::fromLatin1(o.name);
        if (parser.isSet(option)) {
            // A flag's store ignores the text; the "1" only gets it past the test for empty
            // values. For an option given more than once, Qt returns the last value.
            const QString value = o.valueName ? parser.value(option) : QStringLiteral("1");
            // --out= names nothing; only free text may be empty.
            const ValueKind kind = KindOf(o);
            if (value.isEmpty() && kind != ValueKind::text)
                throw UsageError{&command,
                                 QStringLiteral("%1: option --%2 needs a value, not an empty one").arg(name, option)};
            if (o.store(*args, value, o.valueName))
                continue;
            // Storing text or a flag cannot fail, so a failure is either a word outside the
            // choices or a number that does not parse. The choices "a|b|c" are shown as "a, b, c".
            if (kind == ValueKind::choice)
                throw UsageError{&command,
                                 QStringLiteral("%1: unknown --%2 \"%3\" (one of %4)")
                                     .arg(name, option, value, QString::fromLatin1(o.valueName).split('|').join(", "))};
            throw UsageError{&command,
                             QStringLiteral("%1: option --%2 needs an integer, not \"%3\"").arg(name, option, value)};
        } else if (o.required)
            throw UsageError{&command, QStringLiteral("%1: missing %2").arg(name, OptionLabel(o))};
    }
    // The count was checked above, so each index has its entry in the table.
    for (int i = 0; i < positional.size(); ++i) {
        const ArgumentSpec& a = command.arguments[static_cast<std::size_t>(i)];
        if (!a.store(*args, positional[i], a.name))
            throw UsageError{
                &command,
                QStringLiteral("%1: %2 \"%3\" is not an integer").arg(name, QLatin1String(a.name), positional[i])};
    }
    return args;
}

CommandLine ParseCommandLine(const QStringList& given)
{
    CommandLine line;
    // Options before the command are read after it, by the command's own parser: the options
    // of every command ("qnhost --module M info P") and any other, which the command then takes
    // or refuses with its usage. --help and --version there are the program's.
    QStringList arguments = given, leading;
    // A lone "-" stands for standard input or output, so it ends the leading options like an
    // ordinary word.
    while (!arguments.isEmpty() && arguments.front().startsWith('-') && arguments.front() != QLatin1String("-")) {
        const QString word = arguments.front();
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            QStringList words;
            for (const QString& a : arguments.mid(1))
                if (!a.startsWith('-'))
                    words << a;
            // Two words are enough, as a command's name has a group and a subcommand at most.
            // Options among the words were skipped.
            line.help = HelpTextFor(words.mid(0, 2));
            return line;
        }
        if (word == QLatin1String("--version")) {
            line.command = &VersionCommand();
            // The options before --version are passed on too, so "qnhost --module M --version"
            // asks module M.
            line.args = ParseCommandArguments(VersionCommand(), arguments.mid(1) + leading);
            return line;
        }
        if (word == QLatin1String("--"))
            break;
        leading << arguments.takeFirst();
        // Without its value moved along, the M of "--module M info P" would be taken for the
        // command. After this the leading list is --module M and the rest is info P. A value
        // written with "=" is already part of the word.
        if (!word.contains('=') && TakesValue(word) && !arguments.isEmpty())
            leading << arguments.takeFirst();
    }
    if (arguments.isEmpty() || arguments.front() == QLatin1String("--")) {
        // A mistyped option is the likelier cause and is reported before the missing command.
        // Values in the list have no dash and are passed over.
        for (const QString& word : leading) {
            const QString option = word.section('=', 0, 0);
            if (option.startsWith('-') && !IsGlobalOption(option)) {
                QStringList candidates{QStringLiteral("help"), QStringLiteral("version")};
                for (const OptionSpec& g : GlobalOptions())
                    candidates << QLatin1String(g.name);
                // The dashes are removed so that only the names are compared; the suggestion gets
                // them back through its prefix.
                const QString bare = QString(option).remove(QRegularExpression(QStringLiteral("^--?")));
                throw UsageError{nullptr, QStringLiteral("unknown option %1%2")
                                              .arg(option, DidYouMean(bare, candidates, QStringLiteral("--")))};
            }
        }
        throw UsageError{nullptr, QStringLiteral("no command given")};
    }
    const QString first = arguments.front();
    int words = 0;
    const CommandSpec* command = nullptr;
    try {
        command = &ResolveCommand(arguments, &words);
    } catch (const UsageError&) {
        // "qnhost font --help" lists the group's subcommands.
        const QString second = arguments.value(1);
        // ResolveCommand has refused the option as a subcommand; only for a real group is that
        // turned into help, and any other error goes on unchanged.
        if (!GroupMembers(first).empty() && (second == QLatin1String("--help") || second == QLatin1String("-h"))) {
            line.help = GroupHelpText(first);
            return line;
        }
        throw;
    }
    const QStringList rest = arguments.mid(words) + leading;
    // Help is shown whatever else the line holds; "--" ends the options.
    const int end = rest.contains(QStringLiteral("--")) ? rest.indexOf(QStringLiteral("--")) : rest.size();
    // This has to come before parsing, which would refuse the line for a missing argument before
    // help could be shown.
    if (rest.mid(0, end).contains(QStringLiteral("--help")) || rest.mid(0, end).contains(QStringLiteral("-h"))) {
        line.help = CommandHelpText(*command);
        return line;
    }
    line.command = command;
    line.args = ParseCommandArguments(*command, rest);
    return line;
}

CommandLine ReadCommandLine(const QStringList& given)
{
    try {
        CommandLine line = ParseCommandLine(given);
        // Help is printed here, so the caller gets a finished line and has nothing to show itself.
        if (!line.help.isEmpty())
            Print(stdout, line.help);
        return line;
    } catch (const UsageError& e) {
        PrintUsageError(e);
        CommandLine line;
        line.exitCode = 2;
        return line;
    }
}

const CommandSpec* CommandOf(const QStringList& words)
{
    // ResolveCommand reads the first word unchecked, so an empty list is turned away here.
    if (words.isEmpty() || words.front().startsWith('-'))
        return nullptr;
    try {
        int n = 0;
        return &ResolveCommand(words, &n);
    } catch (const UsageError&) {
        return nullptr;
    }
}

int ReportCommandError(const CommandSpec& command, const HostError& e)
{
    const QString name = QLatin1String(command.name);
    // Only exit code 2 means wrong usage. Other errors, and messages that already begin with a
    // usage line, are printed without adding one.
    if (e.exitCode != 2 || e.message.startsWith(QLatin1String("usage: "))) {
        Print(stderr, QStringLiteral("qnhost: %1\n").arg(e.message));
        return e.exitCode;
    }
    // A usage error found by the command itself names it and shows its usage, as the parser's do.
    const QString message = e.message.startsWith(name + QStringLiteral(": ")) ? e.message : name + ": " + e.message;
    PrintUsageError(UsageError{&command, message});
    return e.exitCode;
}

int CommandHelp(const HelpArgs& args)
{
    QStringList words;
    // A word that was not given is skipped; with none at all HelpTextFor returns the help of all
    // commands.
    for (const std::optional<QString>& word : {args.command, args.subcommand})
        if (word)
            words << *word;
    try {
        Print(stdout, HelpTextFor(words));
    } catch (const UsageError& e) {
        // Rethrown as a HostError with exit code 2, the kind that ReportCommandError prints with
        // the command's usage below it.
        throw HostError{QStringLiteral("help: ") + e.message, 2};
    }
    return 0;
}
