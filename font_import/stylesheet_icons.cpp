// The stylesheet reader: one pass that splits the text into rules (skipping comments and strings,
// descending into @media and other grouping blocks), then each rule's selectors and `content`.
#include "font_import/stylesheet_icons.h"

#include <vector>

#include "font_import/utf8.h"

namespace {

// Stylesheets nest a few levels (@media, @supports); deeper nesting is no icon font's.
constexpr std::size_t kMaxNesting = 64;

struct Rule {
    std::string_view prelude;
    std::string_view body;
    int line;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Past the comment that starts at text[i] ("/*"), counting its lines.
std::size_t SkipComment(std::string_view text, std::size_t i, int& line)
{
    const std::size_t end = text.find("*/", i + 2);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end + 2;
    for (std::size_t k = i; k < stop; ++k)
        line += text[k] == '\n';
    return stop;
}

// Past the string that starts at text[i] (its quote); a string ends at its quote or at a line end.
std::size_t SkipString(std::string_view text, std::size_t i, int& line)
{
    const char quote = text[i++];
    while (i < text.size() && text[i] != quote && text[i] != '\n') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            line += text[i + 1] == '\n';
            ++i;
        }
        ++i;
    }
    return i < text.size() && text[i] == quote ? i + 1 : i;
}

// The leaf rules of the text (rules that hold declarations, not other rules), in order.
bool SplitRules(std::string_view css, std::vector<Rule>& rules, std::string& error)
{
    struct Open {
        std::size_t preludeStart, preludeEnd, bodyStart;
        int line;
        bool holdsRules;
    };
    std::vector<Open> open;
    int line = 1;
    std::size_t segment = 0; // where the text after the last '{', '}' or ';' begins
    int segmentLine = 0;     // the line of its first character that is not space; 0 before it
    std::size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            i = SkipComment(css, i, line);
            continue;
        }
        if (!IsSpace(c) && segmentLine == 0)
            segmentLine = line;
        if (c == '"' || c == '\'') {
            i = SkipString(css, i, line);
            continue;
        }
        if (c == '\\' && i + 1 < css.size()) { // an escaped character outside a string
            line += css[i + 1] == '\n';
            i += 2;
            continue;
        }
        if (c == '\n') {
            ++line;
        } else if (c == '{') {
            if (open.size() >= kMaxNesting) {
                error = "line " + std::to_string(line) + ": blocks nested deeper than " + std::to_string(kMaxNesting) +
                        " levels";
                return false;
            }
            if (!open.empty())
                open.back().holdsRules = true;
            open.push_back({segment, i, i + 1, segmentLine ? segmentLine : line, false});
            segment = i + 1;
            segmentLine = 0;
        } else if (c == '}') {
            if (!open.empty()) {
                const Open o = open.back();
                open.pop_back();
                if (!o.holdsRules)
                    rules.push_back({css.substr(o.preludeStart, o.preludeEnd - o.preludeStart),
                                     css.substr(o.bodyStart, i - o.bodyStart), o.line});
            }
            segment = i + 1;
            segmentLine = 0;
        } else if (c == ';') {
            segment = i + 1;
            segmentLine = 0;
        }
        ++i;
    }
    return true;
}

// Splits at a separator that stands outside strings, comments, parentheses and brackets;
// comments are left out of the pieces.
std::vector<std::string> SplitTopLevel(std::string_view text, char separator)
{
    std::vector<std::string> pieces(1);
    int depth = 0;
    int unusedLine = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = SkipComment(text, i, unusedLine);
            pieces.back() += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            const std::size_t end = SkipString(text, i, unusedLine);
            pieces.back().append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            pieces.back().append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        if (c == separator && depth == 0)
            pieces.emplace_back();
        else
            pieces.back() += c;
        ++i;
    }
    return pieces;
}

// A CSS escape at text[i] (the backslash): the character it stands for, advancing i past it and
// past the one white-space character that may end a hexadecimal escape. A backslash before a
// line end (a continued string) stands for nothing: 0.
char32_t Unescape(std::string_view text, std::size_t& i)
{
    ++i;
    if (i >= text.size())
        return 0;
    if (IsHex(text[i])) {
        char32_t value = 0;
        for (int n = 0; n < 6 && i < text.size() && IsHex(text[i]); ++n, ++i)
            value = value * 16 + static_cast<char32_t>(HexValue(text[i]));
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i += 2;
        else if (i < text.size() && IsSpace(text[i]))
            ++i;
        return value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    }
    if (text[i] == '\n' || text[i] == '\r' || text[i] == '\f') {
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        return 0;
    }
    return utf8::Next(text, i);
}

// The characters of a `content` value that is exactly one string; false for anything else
// (several strings, counters, attr(), none).
bool ContentString(std::string_view value, std::u32string& characters)
{
    value = Trim(value);
    const std::size_t bang = value.rfind('!');
    if (bang != std::string_view::npos && utf8::EqualsKeyword(Trim(value.substr(bang + 1)), "important"))
        value = Trim(value.substr(0, bang));
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return false;
    const char quote = value.front();
    std::size_t i = 1;
    const std::size_t end = value.size() - 1;
    while (i < end) {
        if (value[i] == quote)
            return false; // a second string
        if (value[i] == '\\') {
            const char32_t c = Unescape(value.substr(0, end), i);
            if (c != 0)
                characters.push_back(c);
        } else {
            characters.push_back(utf8::Next(value.substr(0, end), i));
        }
    }
    return true;
}

bool IsNameCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c >= 0x80;
}

// The class name of a selector `.name::before` or `.name:before`; false for any other selector.
bool BeforeClassName(std::string_view selector, std::string& name)
{
    selector = Trim(selector);
    if (selector.empty() || selector[0] != '.')
        return false;
    std::size_t i = 1;
    name.clear();
    while (i < selector.size()) {
        const unsigned char c = static_cast<unsigned char>(selector[i]);
        if (c == '\\') {
            const char32_t e = Unescape(selector, i);
            if (e == 0)
                return false;
            quarnel::AppendUtf8(name, e);
        } else if (IsNameCharacter(c)) {
            name += selector[i++];
        } else {
            break;
        }
    }
    std::string_view rest = selector.substr(i);
    if (name.empty() || rest.empty() || rest[0] != ':')
        return false;
    rest.remove_prefix(rest.size() > 1 && rest[1] == ':' ? 2 : 1);
    return utf8::EqualsKeyword(rest, "before");
}

// The value of the rule's last `content` declaration; false when it has none.
bool ContentDeclaration(std::string_view body, std::string& value)
{
    bool found = false;
    for (const std::string& declaration : SplitTopLevel(body, ';')) {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string::npos)
            continue;
        if (utf8::EqualsKeyword(Trim(std::string_view(declaration).substr(0, colon)), "content")) {
            value = declaration.substr(colon + 1);
            found = true;
        }
    }
    return found;
}

std::string Shortened(std::string_view s)
{
    constexpr std::size_t kShown = 60;
    return s.size() <= kShown ? std::string(s) : std::string(s.substr(0, kShown)) + "...";
}

} // namespace

StylesheetIcons ReadStylesheetIcons(std::string_view css, const std::optional<std::string>& prefix)
{
    StylesheetIcons result;
    std::vector<Rule> rules;
    if (!SplitRules(css, rules, result.error))
        return result;

    struct Parsed {
        std::vector<std::string> classes; // of the `::before` selectors
        std::string firstSelector;
        bool hasContent = false;
        bool oneCharacter = false;
        char32_t code = 0;
    };
    std::vector<Parsed> parsed(rules.size());
    for (std::size_t r = 0; r < rules.size(); ++r) {
        if (Trim(rules[r].prelude).substr(0, 1) == "@")
            continue; // @font-face, @page: no selectors
        Parsed& p = parsed[r];
        for (const std::string& selector : SplitTopLevel(rules[r].prelude, ',')) {
            std::string name;
            if (BeforeClassName(selector, name)) {
                if (p.classes.empty())
                    p.firstSelector = Shortened(Trim(selector));
                p.classes.push_back(name);
            }
        }
        std::string value;
        if (p.classes.empty() || !ContentDeclaration(rules[r].body, value))
            continue;
        p.hasContent = true;
        std::u32string characters;
        p.oneCharacter = ContentString(value, characters) && characters.size() == 1 && IsIconCode(characters[0]);
        if (p.oneCharacter)
            p.code = characters[0];
    }

    if (prefix) {
        result.prefix = *prefix;
    } else {
        for (const Parsed& p : parsed)
            if (p.oneCharacter) {
                const std::string& first = p.classes.front();
                const std::size_t dash = first.find('-');
                result.prefix = dash == std::string::npos ? std::string() : first.substr(0, dash + 1);
                break;
            }
    }

    for (std::size_t r = 0; r < rules.size(); ++r) {
        const Parsed& p = parsed[r];
        if (!p.hasContent)
            continue; // no icon rule, or one that only styles icons (spin, rotate)
        bool matched = false;
        for (const std::string& cls : p.classes) {
            if (cls.size() <= result.prefix.size() || cls.compare(0, result.prefix.size(), result.prefix) != 0)
                continue;
            matched = true;
            if (p.oneCharacter)
                result.names.icons.push_back({cls.substr(result.prefix.size()), p.code, rules[r].line});
        }
        if (matched && !p.oneCharacter)
            result.names.problems.push_back({rules[r].line, p.firstSelector + ": content is not one character"});
    }
    return result;
}
