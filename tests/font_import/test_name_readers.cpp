// The stylesheet and JSON readers: what they take from a text, and where they say what they left.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "font_import/icon_map_file.h"
#include "font_import/json_icon_names.h"
#include "font_import/stylesheet_icons.h"

namespace {

// Feeds literal texts and the fonts' own files to the stylesheet reader, the JSON reader and the
// icon map writer, and compares what comes back. Show flattens a whole result into one string, so
// a single comparison covers names, codes, line numbers, order and problems; Find picks one icon
// out of the shipped sets, which are too large to list. Read yields an empty string for a file
// that cannot be opened, so a missing asset appears as wrong results, not as an open error. The
// tests share no state.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "name U+CODE line" per icon, "line: what" per problem.
std::string Show(const IconNames& names)
{
    std::string out;
    for (const IconName& i : names.icons)
        out += i.name + " " + CodeText(i.code) + " " + std::to_string(i.line) + "\n";
    for (const ReadProblem& p : names.problems)
        out += std::to_string(p.line) + ": " + p.what + "\n";
    return out;
}

// Gives the first icon of that name, or null. The pointer leads into names.icons, so it holds only
// while that object lives unchanged.
const IconName* Find(const IconNames& names, const std::string& name)
{
    for (const IconName& i : names.icons)
        if (i.name == name)
            return &i;
    return nullptr;
}

} // namespace

TEST(StylesheetIcons, RuleForms)
{
    struct Case {
        const char* what;
        const char* css;
        const char* expect;
    };
    const Case cases[] = {
        {"as Material Design Icons writes them", ".x-home::before {\n  content: \"\\F02DC\";\n}\n", "home U+F02DC 1\n"},
        {"one colon, single quotes, !important", ".x-a:before{content:'\\f101' !important}", "a U+F101 1\n"},
        {"an escape ended by a space, a literal character",
         ".x-a::before { content: \"\\f101 \" }\n.x-b::before { content: \"\u2605\" }", "a U+F101 1\nb U+2605 2\n"},
        {"aliases in one rule", ".x-remove:before,\n.x-close:before,\n.x-times:before {\n  content: \"\\f00d\";\n}",
         "remove U+F00D 1\nclose U+F00D 1\ntimes U+F00D 1\n"},
        {"inside @media; @font-face and comments skipped",
         "@font-face { font-family: x; src: url(\"a{b}.woff\"); }\n/* .x-no::before { content: \"\\f1\" } */\n"
         "@media screen { .x-in::before { /* } */ content: \"\\e001\"; } }",
         "in U+E001 3\n"},
        {"rules that only style icons say nothing",
         ".x-spin:before { animation: spin 2s; }\n.x-a::before { content: \"\\f101\" }\n.other-b::before { content: "
         "\"\\f102\" }",
         "a U+F101 2\n"},
        {"the last content declaration counts", ".x-a::before { content: \"\\f101\"; content: \"\\f102\" }",
         "a U+F102 1\n"},
        {"escaped class names", ".x-one\\.five::before { content: \"\\f101\" }", "one.five U+F101 1\n"},
        {"rules that cannot be read, with their lines",
         ".x-a::before { content: \"\\f101\" }\n.x-two::before { content: \"ab\" }\n\n"
         ".x-attr::before { content: attr(title) }\n.x-empty::before { content: \"\" }",
         "a U+F101 1\n2: .x-two::before: content is not one character\n4: .x-attr::before: content is not one "
         "character\n5: .x-empty::before: content is not one character\n"},
        {"a line counted inside a string and a comment",
         "/* one\ntwo */ .x-a::before { content: \"\\\n\\f101\" }\n.x-b::before { content: \"\\f102\" }",
         "a U+F101 2\nb U+F102 4\n"},
    };
    for (const Case& c : cases) {
        // With nullopt the reader must find the prefix itself. It has to be "x-" even where
        // .x-spin comes first without content, and .other-b is then dropped without a problem.
        const StylesheetIcons r = ReadStylesheetIcons(c.css, std::nullopt);
        // Rules that cannot be read go to names.problems; error stays empty for them and the
        // remaining icons are kept.
        EXPECT_EQ(r.error, "") << c.what;
        EXPECT_EQ(r.prefix, "x-") << c.what;
        EXPECT_EQ(Show(r.names), c.expect) << c.what;
    }
}

TEST(StylesheetIcons, PrefixGivenOrTakenFromTheFirstIconRule)
{
    // .icon comes first but has no content, so it must not decide the prefix; .ic-home is the
    // first icon rule and gives "ic-".
    const char* css = ".icon:before { display: inline-block }\n.ic-home:before { content: \"\\e001\" }\n"
                      ".ic-star:before { content: \"\\e002\" }\n.home::before { content: \"\\e003\" }";
    EXPECT_EQ(ReadStylesheetIcons(css, std::nullopt).prefix, "ic-");
    EXPECT_EQ(Show(ReadStylesheetIcons(css, std::nullopt).names), "home U+E001 2\nstar U+E002 3\n");
    // A given prefix is compared as plain leading text and need not end at a hyphen: "ic-star"
    // loses "ic-s" and becomes "tar", while "ic-home" does not match and is left out silently.
    EXPECT_EQ(Show(ReadStylesheetIcons(css, std::string("ic-s")).names), "tar U+E002 3\n");
    // With an empty prefix every class is an icon name.
    EXPECT_EQ(Show(ReadStylesheetIcons(css, std::string()).names),
              "ic-home U+E001 2\nic-star U+E002 3\nhome U+E003 4\n");
    // A class without a hyphen offers no prefix, so the result is empty and not "home".
    EXPECT_EQ(ReadStylesheetIcons(".home::before { content: \"\\e003\" }", std::nullopt).prefix, "");
}

TEST(StylesheetIcons, HostileText)
{
    // Unclosed blocks, strings and comments end the text without a fault.
    for (const char* css : {".x-a::before { content: \"\\f101", ".x-a::before { content: '", "/* .x-a", "}}}{", "\\"})
        EXPECT_EQ(ReadStylesheetIcons(css, std::nullopt).error, "") << css;
    // Nesting without end is refused with its line, not followed.
    const std::string deep = "\n" + std::string(100000, '{');
    EXPECT_EQ(ReadStylesheetIcons(deep, std::nullopt).error, "line 2: blocks nested deeper than 64 levels");
}

TEST(StylesheetIcons, StylesheetsAsTheFontsShipThem)
{
    struct Case {
        const char* file;
        const char* prefix;
        std::size_t icons;
        const char* name;
        char32_t code;
    };
    // The full and the minified stylesheet of one font must give the same count and code. The
    // counts are those of the stylesheets alone; adding the font to a library can yield fewer,
    // when the font lacks a glyph.
    const Case cases[] = {
        {"/icon-fonts/mdi/css/materialdesignicons.css", "mdi-", 7448, "home", 0xF02DC},
        {"/icon-fonts/mdi/css/materialdesignicons.min.css", "mdi-", 7448, "home", 0xF02DC},
        {"/icon-fonts/bootstrap-icons/bootstrap-icons.css", "bi-", 2078, "alarm", 0xF102},
        {"/icon-fonts/remixicon/remixicon.css", "ri-", 3229, "home-line", 0xEE2B},
        {"/fontawesome/font-awesome.min.css", "fa-", 730, "close", 0xF00D},
    };
    for (const Case& c : cases) {
        const StylesheetIcons r = ReadStylesheetIcons(Read(VELQUOR_ASSET_DIR + std::string(c.file)), std::nullopt);
        EXPECT_EQ(r.error, "") << c.file;
        EXPECT_EQ(r.prefix, c.prefix) << c.file;
        EXPECT_EQ(r.names.icons.size(), c.icons) << c.file;
        // Wrapping the problems in a result without icons makes a failure print only them, not
        // thousands of icon lines.
        EXPECT_EQ(Show({{}, r.names.problems}), "") << c.file;
        const IconName* icon = Find(r.names, c.name);
        // The pointer is used on the next line, so a missing icon has to end the test here.
        ASSERT_NE(icon, nullptr) << c.file;
        EXPECT_EQ(icon->code, c.code) << c.file;
    }
}

TEST(JsonIconNames, NamesAndCodes)
{
    // The text opens with a UTF-8 byte order mark, which must be skipped. Numbers are decimal code
    // points: 61697 is F101 and 983772 is F02DC. Strings are hexadecimal, bare or after 0x, U+ or
    // a backslash. 1114112 is 110000 in hexadecimal, one past the last code point, and 10 is a
    // control character, so both are refused.
    const char* json =
        "\xEF\xBB\xBF{\n  \"alarm\": 61697,\n  \"hex\": \"f102\", \"0x\": \"0xF103\", \"u\": \"U+1F600\",\n"
        "  \"css\": \"\\\\f104\",\n  \"caf\\u00e9\": 61701, \"pair\": 983772,\n"
        "  \"half\": 1.5, \"minus\": -3, \"big\": 1114112, \"word\": \"home\", \"flag\": true,\n"
        "  \"nested\": {\"a\": [1, {\"b\": null}]}, \"low\": 10\n}\n";
    const JsonIconNames r = ReadJsonIconNames(json);
    EXPECT_EQ(r.error, "");
    // A bad member costs only itself: each gives one problem and error stays empty. "nested" is
    // reported once, with nothing said of the members inside it.
    EXPECT_EQ(Show(r.names),
              "alarm U+F101 2\nhex U+F102 3\n0x U+F103 3\nu U+1F600 3\ncss U+F104 4\ncaf\xC3\xA9 U+F105 5\n"
              "pair U+F02DC 5\n"
              "6: \"half\": not a code point\n6: \"minus\": not a code point\n6: \"big\": not a code point\n"
              "6: \"word\": not a code point\n6: \"flag\": not a code point\n"
              "7: \"nested\": not a code point\n7: \"low\": not a code point\n");
}

TEST(JsonIconNames, TextsThatAreNoObjectOfNames)
{
    struct Case {
        std::string json;
        const char* error;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object of icon names"},
        {"", "not a JSON object of icon names"},
        {"{\"a\": 1,\n\"b\": }", "line 2: not valid JSON (expected a value)"},
        {"{\"a\": 1\n\"b\": 2}", "line 2: not valid JSON (expected ',' or '}')"},
        {"{\"a\": 1} x", "line 1: not valid JSON (expected the end of the text)"},
        {"{\"a\n\": 1}", "line 1: not valid JSON (expected a member name and ':')"},
        {"{\"a\": " + std::string(100000, '[') + "}", "line 1: not valid JSON (expected a value)"},
    };
    for (const Case& c : cases) {
        const JsonIconNames r = ReadJsonIconNames(c.json);
        EXPECT_EQ(r.error, c.error) << c.json.substr(0, 40);
        // A failed text yields no icons at all, even when "a" was read properly before the fault.
        EXPECT_TRUE(r.names.icons.empty());
    }
    EXPECT_EQ(ReadJsonIconNames("{}").error, "");
}

TEST(JsonIconNames, BootstrapIconsAsItShips)
{
    const JsonIconNames r =
        ReadJsonIconNames(Read(VELQUOR_ASSET_DIR "/icon-fonts/bootstrap-icons/bootstrap-icons.json"));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.names.icons.size(), 2078u);
    EXPECT_TRUE(r.names.problems.empty());
    // Icons keep the order of the text, and a name made of digits is still a name.
    EXPECT_EQ(r.names.icons.front().name, "123");
    EXPECT_EQ(Find(r.names, "alarm")->code, 0xF102u);
}

TEST(IconMapFile, WrittenAsTheModuleReadsIt)
{
    // "remove" and "close" share F00D but are not neighbours, so the writer has to gather names by
    // code across the list.
    const std::vector<IconName> icons = {
        {"home", 0xF02DC, 1}, {"remove", 0xF00D, 2}, {"say \"hi\"\\", 0xE001, 3}, {"close", 0xF00D, 4}, {"x", 0x2A, 5}};
    const std::string text = IconMapText(icons);
    // A code takes the place of its first icon, and its second name goes under "name2". Codes are
    // lower-case hexadecimal padded to four digits: 2A becomes "002a", while F02DC keeps its five.
    EXPECT_EQ(text, "{\n  \"icons\": {\n    \"f02dc\": {\"name\": \"home\"},\n"
                    "    \"f00d\": {\"name\": \"remove\", \"name2\": \"close\"},\n"
                    "    \"e001\": {\"name\": \"say \\\"hi\\\"\\\\\"},\n    \"002a\": {\"name\": \"x\"}\n  }\n}\n");
    // Names are counted, not codes: four entries hold five names.
    EXPECT_EQ(CountIconMapNames(text), 5u);
    EXPECT_EQ(CountIconMapNames(IconMapText({})), 0u);
}

TEST(IconMapFile, CountedAsTheModuleCountsEntries)
{
    struct Case {
        const char* json;
        std::optional<std::size_t> count;
    };
    // "Icons" matches in any case and "other" is ignored, so the first text gives 2: "a" and "b",
    // whatever their keys. In the second, an object as a name and a flat string as an entry count
    // nothing, which leaves "d". An array under "icons" gives 0, but text that is not valid JSON
    // gives no count.
    const Case cases[] = {
        {R"({"Icons": {"e001": {"name": "a", "alt": "b"}}, "other": {"e002": {"name": "c"}}})", 2},
        {R"({"icons": {"e001": {"name": {"x": 1}}, "e002": "flat", "e003": {"name": "d"}}})", 1},
        {R"({"icons": [1, 2]})", 0},
        {R"({"icons": {"e001": {"name": "a"})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountIconMapNames(c.json), c.count) << c.json;
}
