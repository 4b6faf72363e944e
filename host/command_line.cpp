/*
 * Turns the words after the program name into a command with its arguments, and builds the usage
 * and help texts from the same table entries. ReadCommandLine is the way in: it moves leading
 * global options behind the command, answers help requests itself, finds the command by its first
 * one or two words and leaves the remaining words to ParseCommandArguments, which checks them with
 * Qt's parser. Mistakes in the line travel as UsageError from the lookup and parsing helpers up to
 * ReadCommandLine, which prints them and sets exit code 2. CommandHelp and ThrowUsage throw
 * HostError with code 2 instead, because they run once the line has been read.
 */
#include "host/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "host/commands.h"

namespace {

// Text for stdout goes through WriteOut; any other stream gets the UTF-8 bytes directly and is
// flushed at once.
void Print(FILE* to, const QString& text)
{
    if (to == stdout)
        return WriteOut(text);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

// A space in the table name is what makes a command part of a group: "font add" belongs to "font",
// while "publish" stands alone.
bool IsGroup(const CommandSpec& c) { return QString::fromLatin1(c.name).contains(' '); }
// For a single command the first word is the whole name, so TopLevelWords can use this for both
// kinds.
QString GroupOf(const CommandSpec& c) { return QString::fromLatin1(c.name).section(' ', 0, 0); }

// The commands of a group ("font"), in table order.
std::vector<const CommandSpec*> GroupMembers(const QString& group)
{
    // The pointers refer to the table's own entries, not to copies. An empty result also tells
    // callers that the word names no group.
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
        const QString word = GroupOf(c);
        // The members of a group share their first word, so "font add" and "font list" leave a
        // single "font" here.
        if (!c.hidden && !words.contains(word))
            words << word;
    }
    return words;
}

QString OptionUsage(const OptionSpec& o)
{
    QString s = QStringLiteral("--") + QLatin1String(o.name);
    if (o.valueName)
        s += ' ' + QLatin1String(o.valueName);
    // Brackets mark what may be left out: a required option reads "--out DIR", an optional one
    // "[--jquery FILE]".
    return o.required ? s : '[' + s + ']';
}

// Rows of a help listing, their first column padded to one width.
QString Rows(const std::vector<std::pair<QString, QString>>& rows)
{
    int width = 0;
    // The longest first column sets the width. With "--out DIR" (9) and "--jquery FILE" (13) the
    // width is 13, each label is padded to 15, and the help texts start in the same column.
    for (const auto& r : rows)
        width = std::max(width, static_cast<int>(r.first.size()));
    QString out;
    for (const auto& r : rows)
        out += QStringLiteral("  ") + r.first.leftJustified(width + 2) + r.second + '\n';
    return out;
}

QString OptionLabel(const OptionSpec& o)
{
    QString s = QStringLiteral("--") + QLatin1String(o.name);
    if (o.valueName)
        s += ' ' + QLatin1String(o.valueName);
    return s;
}

bool Declares(const CommandSpec& command, const OptionSpec& option)
{
    // The names are C strings, so they are wrapped in QLatin1String to compare their text; a plain
    // == would compare pointers.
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
    rows.push_back({QStringLiteral("-h, --help"), QStringLiteral("show the usage and options of the command")});
    return Rows(rows);
}

QString GroupHelpText(const QString& group)
{
    QString out = QStringLiteral("usage:\n");
    for (const CommandSpec* c : GroupMembers(group))
        out += QStringLiteral("  qnhost %1\n      %2\n").arg(Synopsis(*c), QLatin1String(c->help));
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
    // A UsageError with a group shows the group's subcommands; otherwise the usage of its command
    // is shown, or the global usage when the command is null.
    Print(stderr, QStringLiteral("qnhost: %1\n").arg(e.message) +
                      (e.group.isEmpty() ? ShortUsage(e.command) : GroupHelpText(e.group)));
}

// Returns a hint to append to an error message, or an empty string when no candidate is near. The
// prefix goes in front of the suggestion only, so that it can be typed as shown: "--" for options,
// "font " for subcommands.
QString DidYouMean(const QString& name, const QStringList& candidates, const QString& prefix = {})
{
    const QString near = NearestName(name, candidates);
    return near.isEmpty() ? QString() : QStringLiteral(" (did you mean %1%2?)").arg(prefix, near);
}

// qnhost --version: qnhost's own version, and the module's when it loads.
int PrintVersion(const Args& args)
{
    QString out = QStringLiteral("qnhost %1\n").arg(QLatin1String(QNHOST_VERSION));
    ModuleLoader module;
    const QString path = args.value("module", ModuleLoader::defaultPath());
    // A module that fails to load is reported in the text and not as a failure: qnhost's own
    // version is still printed and the exit code stays 0.
    if (!module.load(path)) {
        out += QStringLiteral("module: version unknown (%1)\n").arg(module.error());
    } else if (IQuarnelExtension* probe = module.create()) {
        out += QStringLiteral("module: %1, version %2 (%3)\n")
                   .arg(module.toolbarText())
                   .arg(probe->GetVersion())
                   .arg(path);
        // The version can only be asked of an object, so one is created for the question and
        // handed back to the module that made it.
        module.destroy(probe);
    } else {
        out += QStringLiteral("module: version unknown (%1 could not create an object)\n").arg(path);
    }
    WriteOut(out);
    return 0;
}

// ReadCommandLine points at this entry directly instead of looking it up. It has static storage,
// so the pointer in the returned CommandLine stays valid. Having an entry lets --version go
// through ParseCommandArguments and accept the global options, of which PrintVersion reads
// "module".
const CommandSpec kVersion{"--version", {}, {}, "", CommandNeeds::console, PrintVersion, true};

// Finds the command named by the first words; throws UsageError naming the nearest one.
const CommandSpec& ResolveCommand(const QStringList& arguments, int* words)
{
    // The list must not be empty; ReadCommandLine checks that before the call. On success words
    // holds how many words the name took, 1 for "publish" and 2 for "font add", so that the caller
    // can drop them.
    const QString first = arguments.front();
    *words = 1;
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
    // value(1) gives an empty string when there is no second word. An option in that place also
    // counts as a missing subcommand, so "font --help" throws here and ReadCommandLine turns that
    // case into the group's help.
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

} // namespace

QString HelpSentence(const char* help)
{
    QString s = QString::fromLatin1(help);
    // An empty help text has no first character to change, and the result is then just the full
    // stop.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s + '.';
}

QString Synopsis(const CommandSpec& command)
{
    QStringList parts{QLatin1String(command.name)};
    for (const ArgumentSpec& a : command.arguments)
        parts << (a.optional ? '[' + QLatin1String(a.name) + ']' : QLatin1String(a.name));
    for (const OptionSpec& o : command.options)
        parts << OptionUsage(o);
    return parts.join(' ');
}

QString CommandHelpText(const CommandSpec& command)
{
    QString out = QStringLiteral("usage: qnhost %1\n\n%2\n").arg(Synopsis(command), HelpSentence(command.help));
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
        // The required mark is added here because these rows use OptionLabel, which has no
        // brackets to tell required from optional.
        out += QStringLiteral("\nOptions:\n") + Rows(rows);
    }
    return out + QStringLiteral("\nOptions of every command:\n") + GlobalOptionRows(&command);
}

QString GlobalHelpText()
{
    QString out = QStringLiteral("usage: qnhost COMMAND [ARGUMENTS] [OPTIONS]\n\n"
                                 "qnhost keeps Velquor menus in a project file and publishes, previews and edits them\n"
                                 "through the extension module.\n\nCommands:\n");
    // Hidden commands are left out of the listing only. FindCommand does not look at the flag, so
    // they still run when named in full.
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            out += QStringLiteral("  %1\n      %2\n").arg(Synopsis(c), QLatin1String(c.help));
    out += QStringLiteral("\nOptions of every command (before or after the command):\n") + GlobalOptionRows();
    out += QStringLiteral("\nqnhost --version prints the versions of qnhost and of the module.\n"
                          "Run \"qnhost help COMMAND\" or \"qnhost COMMAND --help\" for the options of one command.\n"
                          "Exit codes: 0 done, 1 failed, 2 the command line was wrong.\n");
    return out;
}

const CommandSpec* FindCommand(const QString& name)
{
    for (const CommandSpec& c : CommandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QString NearestName(const QString& name, const QStringList& candidates)
{
    // Optimal string alignment distance: insertions, deletions, substitutions and swaps of
    // neighbours each count one.
    auto distance = [](const QString& a, const QString& b) {
        const int n = a.size(), m = b.size();
        // d[i][j] is the distance between the first i characters of a and the first j of b. Row 0
        // and column 0 stand for an empty prefix, which takes as many edits as the other prefix is
        // long.
        std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
        for (int i = 0; i <= n; ++i)
            d[i][0] = i;
        for (int j = 0; j <= m; ++j)
            d[0][j] = j;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= m; ++j) {
                const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
                // A swap is counted from the cell two back on both sides. For "inof" and "info"
                // the last two letters are swapped: d[2][2] is 0, so d[4][4] becomes 1 where two
                // substitutions would have made it 2.
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[n][m];
    };
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int dist = distance(name.toLower(), c);
        // The first candidate is taken whatever its distance, and later ones must be strictly
        // nearer, so on a tie the earlier candidate stays.
        if (best.isEmpty() || dist < bestDistance) {
            best = c;
            bestDistance = dist;
        }
    }
    // A slip changes a character or two; beyond that the name was meant to be another word.
    const int allowed = name.size() <= 4 ? 1 : 2;
    // "edti" is one swap from "edit" and is accepted; a name of four letters or fewer that is two
    // edits away gets no suggestion. Without candidates best is still empty, and so is the result.
    return bestDistance <= allowed ? best : QString();
}

Args ParseCommandArguments(const CommandSpec& command, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A copy, since the global options are appended to it. The loops below then register, check
    // and store both kinds in the same way.
    std::vector<OptionSpec> options = command.options;
    // A command may declare a global option itself, with its own help.
    for (const OptionSpec& g : GlobalOptions())
        if (!Declares(command, g))
            options.push_back(g);
    QStringList known;
    for (const OptionSpec& o : options) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.valueName)
            option.setValueName(QString::fromLatin1(o.valueName));
        parser.addOption(option);
        known << QString::fromLatin1(o.name);
    }
    // Registered so that the parser accepts them; nothing in this function acts on them. For
    // commands from the table ReadCommandLine has already looked for them and printed the help.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));

    const QString name = QString::fromLatin1(command.name);
    // parse() only reports errors, while process() would print Qt's own message and end the
    // program. It takes the first word for the program name, so one is put in front.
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
        // Takes what stands between the first pair of quotes and cuts it at '=': '--force=1' gives
        // --force. A text that begins in neither of the two known ways is passed on as Qt wrote
        // it.
        const QString option = text.section('\'', 1, 1).section('=', 0, 0);
        if (text.startsWith(QLatin1String("Missing value")))
            throw UsageError{&command, QStringLiteral("%1: option %2 needs a value").arg(name, option)};
        if (text.startsWith(QLatin1String("Unexpected value")))
            throw UsageError{&command, QStringLiteral("%1: option %2 takes no value").arg(name, option)};
        throw UsageError{&command, name + QStringLiteral(": ") + text};
    }

    const QStringList positional = parser.positionalArguments();
    std::size_t needed = 0;
    for (const ArgumentSpec& a : command.arguments)
        needed += a.optional ? 0 : 1;
    // Only required arguments count towards needed. The message names the argument at the first
    // empty place: with two required and one given, that is arguments[1]. This names the right one
    // as long as the table lists required arguments before optional ones.
    if (static_cast<std::size_t>(positional.size()) < needed)
        throw UsageError{
            &command,
            QStringLiteral("%1: missing %2").arg(name, QLatin1String(command.arguments[positional.size()].name))};
    if (static_cast<std::size_t>(positional.size()) > command.arguments.size())
        throw UsageError{&command, QStringLiteral("%1: unexpected argument \"%2\"")
                                       .arg(name, positional[static_cast<int>(command.arguments.size())])};

    QMap<QString, QString> values;
    for (const OptionSpec& o : options) {
        const QString option = QString::fromLatin1(o.name);
        // An option without a value is stored as "1", and one that was not given has no entry at
        // all, so has() can tell whether it was set.
        if (parser.isSet(option))
            values.insert(option, o.valueName ? parser.value(option) : QStringLiteral("1"));
        else if (o.required)
            throw UsageError{&command, QStringLiteral("%1: missing %2").arg(name, OptionLabel(o))};
    }
    return Args::FromParsed(positional, values);
}

CommandLine ReadCommandLine(const QStringList& given)
{
    // The defaults, no command and exit code 0, are what the help branches return after printing.
    CommandLine line;
    try {
        // Options of every command may also come before the command ("qnhost --module M info P").
        QStringList arguments = given, leading;
        while (!arguments.isEmpty()) {
            const QString name = arguments.front().section('=', 0, 0);
            const auto& globals = GlobalOptions();
            if (std::none_of(globals.begin(), globals.end(),
                             [&](const OptionSpec& g) { return name == QStringLiteral("--") + QLatin1String(g.name); }))
                break;
            // For "--module M info P" this takes "--module", and the next step takes "M" because
            // the option has no '='. "info" ends the loop and the line becomes "info P --module
            // M". "--module=M" is complete in one word.
            leading << arguments.takeFirst();
            if (!leading.back().contains('=') && !arguments.isEmpty())
                leading << arguments.takeFirst();
        }
        arguments += leading;
        if (arguments.isEmpty())
            throw UsageError{nullptr, QStringLiteral("no command given")};
        const QString first = arguments.front();
        if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
            Print(stdout, GlobalHelpText());
            return line;
        }
        if (first == QLatin1String("--version")) {
            line.command = &kVersion;
            line.args = ParseCommandArguments(kVersion, arguments.mid(1));
            return line;
        }
        if (first.startsWith('-'))
            throw UsageError{nullptr, QStringLiteral("give the command first, then %1").arg(first)};
        int words = 0;
        const CommandSpec* command = nullptr;
        try {
            command = &ResolveCommand(arguments, &words);
        } catch (const UsageError&) {
            // "qnhost font --help" lists the group's subcommands.
            const QString second = arguments.value(1);
            // Only a group name followed directly by a help option is answered here; every other
            // lookup error is rethrown to the outer handler, which prints it.
            if (!GroupMembers(first).empty() && (second == QLatin1String("--help") || second == QLatin1String("-h"))) {
                Print(stdout, GroupHelpText(first));
                return line;
            }
            throw;
        }
        const QStringList rest = arguments.mid(words);
        // Help is shown whatever else the line holds; "--" ends the options.
        const int end = rest.contains(QStringLiteral("--")) ? rest.indexOf(QStringLiteral("--")) : rest.size();
        // In "import P -- --help" only "P" stands before the "--", so the last word stays a plain
        // argument and no help is shown.
        if (rest.mid(0, end).contains(QStringLiteral("--help")) || rest.mid(0, end).contains(QStringLiteral("-h"))) {
            Print(stdout, CommandHelpText(*command));
            return line;
        }
        line.command = command;
        line.args = ParseCommandArguments(*command, rest);
        return line;
    } catch (const UsageError& e) {
        PrintUsageError(e);
        // The command is set before its arguments are parsed, so an error in them arrives here
        // with the pointer filled in. It must be cleared, since a null command tells the caller
        // that there is nothing to run.
        line.command = nullptr;
        line.exitCode = 2;
        return line;
    }
}

void ThrowUsage(const char* command)
{
    const CommandSpec* c = FindCommand(QLatin1String(command));
    // A name that the table lacks is shown as it was passed, without a synopsis.
    throw HostError{QStringLiteral("usage: qnhost %1").arg(c ? Synopsis(*c) : QLatin1String(command)), 2};
}

int CommandHelp(const Args& args)
{
    if (args.positional.isEmpty()) {
        Print(stdout, GlobalHelpText());
        return 0;
    }
    // The words are joined because the table keeps a subcommand under its full name: "help font
    // add" looks up "font add".
    const QString name = args.positional.join(' ');
    // A hidden command is treated as unknown here, though it can be run.
    if (const CommandSpec* c = FindCommand(name); c && !c->hidden) {
        Print(stdout, CommandHelpText(*c));
        return 0;
    }
    if (args.positional.size() == 1 && !GroupMembers(name).empty()) {
        Print(stdout, GroupHelpText(name));
        return 0;
    }
    throw HostError{QStringLiteral("help: unknown command \"%1\"%2").arg(name, DidYouMean(name, TopLevelWords())), 2};
}
