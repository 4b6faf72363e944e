// The JSON reader and the tree it fills.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "icons/xml_tree.h"
#include "platform/text.h"

namespace {

std::string Utf8(const std::u16string& s) { return platform::ToUtf8(s); }

// name(text){children}
std::u16string Describe(const CXmlNode& node)
{
    std::u16string out = node.name;
    if (!node.text.empty())
        out += u"(" + node.text + u")";
    if (!node.children.empty()) {
        out += u"{";
        for (std::size_t i = 0; i < node.children.size(); ++i)
            out += (i ? u" " : u"") + Describe(*node.children[i]);
        out += u"}";
    }
    return out;
}

TEST(JsonReader, ResultsAndTrees)
{
    const struct {
        const char16_t* json;
        int result;
        const char16_t* tree;
    } cases[] = {
        {u"", 0, u"JSON"},
        {u"  \r\n\t// only a comment\n", 0, u"JSON"},
        {u"{\"a\": 1, \"b\": \"x\"}", 0, u"JSON{a(1) b(x)}"},
        {u"{\"a\": [1, 2]}", 0, u"JSON{a(1) a(2)}"},
        {u"[[1]]", 0, u"JSON{unknown{unknown(1)}}"},
        {u"{\"icons\": {\"e84d\": {\"name\": \"3d Rotation\"}}, \"tags\": [\"a\", \"b\"]}", 0,
         u"JSON{icons{e84d{name(3d Rotation)}} tags(a) tags(b)}"},
        {u"{\"a\": \"x\\\"y\"}", 0, u"JSON{a(x\\\"y)}"},
        {u"{\"a\": \"\\u00e9\\n\"}", 0, u"JSON{a(\\u00e9\\n)}"},
        {u"{\"a\": \"\\q\"}", -2, u""},
        {u"{\"a\": \"\\u12G4\"}", -2, u""},
        {u"{\"a\": 1", -3, u""},
        {u"{\"a\": 1]", -2, u""},
        {u"}", -2, u""},
        {u"{}}", -2, u""},
        {u"{\"a\": tru\u20AC}", -2, u""},
        {u"{\"a\": \x01}", -2, u""},
        {u"{\n// note\n\"a\": 1,\n/ note\n\"b\": \"/x/\"}", 0, u"JSON{a(1) b(/x/)}"},
        {u"{\"a\": \"abc", -3, u""},
        {u"\"abc", 0, u"JSON"},
        {u"[{\"a\": \"abc", -3, u""},                         // open containers under a cut string
        {u"[1, 2] \"abc", 0, u"JSON{unknown(1) unknown(2)}"}, // a cut string after closed ones
        {u"\"\\u12", 0, u"JSON"},                             // a \u cut short by the end of the text is accepted
        {u"{\"a\":b:c}", 0, u"JSON{a(b:c)}"},                 // a colon does not end a bare word
        {u"{\"a\": null, \"b\": {}}", 0, u"JSON{a(null) b}"},
        {u"{\"a\": 1} {\"b\": 2}", 0, u"JSON{a(1)}"}, // only the first value is built
        {u"{\"a\"}", 0, nullptr},                     // tree unspecified, must not crash
        {u"[{\"a\"}, {\"b\": {\"c\": 1}}]", 0, nullptr},
    };
    for (const auto& c : cases) {
        CXmlDocument doc;
        EXPECT_EQ(doc.ParseJson(c.json), c.result) << Utf8(c.json);
        if (c.tree) {
            EXPECT_EQ(Utf8(Describe(doc.root)), Utf8(c.tree)) << Utf8(c.json);
        }
    }
}

// Nodes of earlier trees are used again: a map read after trees of other names and long texts
// gives the same tree as on a thread that read nothing before.
TEST(JsonReader, TreesOfEarlierReadsLeaveNothingBehind)
{
    const std::u16string map = u"{\"icons\": {\"e84d\": {\"name\": \"3d Rotation\"}, \"e000\": {}, \"e001\": "
                               u"{\"name\": \"x\", \"tags\": [\"a\", 1]}}}";
    const std::string expected = "JSON{icons{e84d{name(3d Rotation)} e000 e001{name(x) tags(a) tags(1)}}}";
    std::u16string other = u"{";
    for (int i = 0; i < 500; ++i)
        other += (i ? u", \"" : u"\"") + std::u16string(i % 45 + 1, u'k') + u"\": {\"v\": [\"" +
                 std::u16string(i % 60, u't') + u"\", {\"w\": " + std::u16string(1, u'0' + i % 10) + u"}]}";
    other += u"}";
    CXmlDocument doc;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(doc.ParseJson(other), 0);
        ASSERT_EQ(doc.root.children.size(), 500u);
        CXmlDocument::GetFirstChild(&doc.root);
        ASSERT_EQ(doc.ParseJson(map), 0);
        EXPECT_EQ(Utf8(Describe(doc.root)), expected);
        EXPECT_EQ(doc.root.childCursor, CXmlNode::npos);
        CXmlDocument fresh;
        ASSERT_EQ(fresh.ParseJson(map), 0);
        EXPECT_EQ(Utf8(Describe(fresh.root)), expected);
        for (const auto& icon : fresh.root.children[0]->children) {
            EXPECT_TRUE(icon->attributes.empty());
            EXPECT_EQ(icon->childCursor, CXmlNode::npos);
        }
    }
}

TEST(JsonReader, FailedParseLeavesAnEmptyTree)
{
    CXmlDocument doc;
    ASSERT_EQ(doc.ParseJson(u"{\"a\": 1}"), 0);
    EXPECT_EQ(doc.ParseJson(u"{\"a\": 1"), -3);
    EXPECT_EQ(doc.root.name, u"");
    EXPECT_TRUE(doc.root.children.empty());
    // the text ends at its first zero character
    EXPECT_EQ(doc.ParseJson(std::u16string(u"{\"a\": 1}\0{\"b\": 2", 17)), 0);
    EXPECT_EQ(Utf8(Describe(doc.root)), "JSON{a(1)}");
}

// Plain JSON is built in one pass; anything else (here a comment after the value) takes the
// token list. Both must give the same tree: random documents of every kind of value, keys
// with spaces (trimmed only where they name array elements), escapes and empty containers.
TEST(JsonReader, PlainJsonGivesWhatTheTokenWalkGives)
{
    std::mt19937 rng(11);
    const char16_t* keys[] = {u"\"a\"", u"\" b \"", u"\"\"", u"\"e84d\"", u"\"x\\\"y\"", u"\"\\u00e9\""};
    const char16_t* texts[] = {u"\"3d Rotation\"", u"\"\"", u"\"a\\nb\"", u"1", u"-2.5e3", u"true", u"null", u"a:b"};
    const char16_t* spaces[] = {u"", u" ", u"\n  ", u"\t\r\n"};
    const auto space = [&] { return std::u16string(spaces[rng() % std::size(spaces)]); };
    std::function<std::u16string(int)> value = [&](int depth) {
        const unsigned kind = depth > 4 ? 3 : rng() % 4;
        std::u16string out;
        if (kind == 3)
            return std::u16string(texts[rng() % std::size(texts)]);
        const bool array = kind == 2;
        out += array ? u"[" : u"{";
        const unsigned members = rng() % 4;
        for (unsigned m = 0; m < members; ++m) {
            out += (m ? u"," : u"") + space();
            if (!array)
                out += keys[rng() % std::size(keys)] + space() + u":" + space();
            out += value(depth + 1) + space();
        }
        out += array ? u"]" : u"}";
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u16string json = space() + value(0) + space();
        CXmlDocument plain, general;
        ASSERT_EQ(plain.ParseJson(json), 0) << Utf8(json);
        ASSERT_EQ(general.ParseJson(json + u"\n// end"), 0) << Utf8(json);
        ASSERT_EQ(Utf8(Describe(plain.root)), Utf8(Describe(general.root))) << Utf8(json);
    }
}

TEST(JsonReader, DeepNestingAndLongChains)
{
    const std::size_t depth = 1000000;
    std::u16string deep(depth, u'[');
    deep += u"1";
    deep += std::u16string(depth, u']');
    {
        CXmlDocument doc;
        EXPECT_EQ(doc.ParseJson(deep), 0);
        std::size_t levels = 0;
        for (const CXmlNode* n = &doc.root; !n->children.empty(); n = n->children.front().get())
            ++levels;
        EXPECT_EQ(levels, depth);
    }
    std::u16string objects;
    for (std::size_t i = 0; i < depth; ++i)
        objects += u"{\"a\":";
    objects += u"1";
    objects += std::u16string(depth, u'}');
    CXmlDocument doc;
    EXPECT_EQ(doc.ParseJson(objects), 0);
    EXPECT_EQ(doc.ParseJson(std::u16string(depth, u'{')), -3);

    // keys without values chain sibling objects into one another when the tree is built
    std::u16string chain = u"[";
    for (int i = 0; i < 300000; ++i)
        chain += u"{\"a\"},";
    chain += u"1]";
    EXPECT_EQ(doc.ParseJson(chain), 0);
}

TEST(JsonReader, RandomBytesNeverCrash)
{
    std::mt19937 rng(7);
    const std::u16string alphabet = u"{}[]\":,/\\u0aZ \n\t\x01\u00e9";
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int length = static_cast<int>(rng() % 64);
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[rng() % alphabet.size()]);
        CXmlDocument doc;
        const int r = doc.ParseJson(text);
        EXPECT_TRUE(r == 0 || r == -2 || r == -3) << Utf8(text);
    }
}

TEST(JsonReader, LoadJsonFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("velquor_json_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "map.json";
    std::ofstream(path, std::ios::binary) << "{\"icons\": {\"e84d\": {\"name\": \"Caf\xC3\xA9 \xE9\"}}}";
    CXmlDocument doc;
    EXPECT_EQ(doc.LoadJsonFile(platform::U16(path.string())), 0);
    ASSERT_EQ(doc.root.children.size(), 1u);
    EXPECT_EQ(doc.root.children[0]->children[0]->children[0]->text, u"Caf\u00E9 \u00E9");
    // an unreadable file leaves the tree as it was
    EXPECT_EQ(doc.LoadJsonFile(platform::U16((dir / "missing.json").string())), -2);
    EXPECT_EQ(doc.root.name, u"JSON");
    EXPECT_EQ(doc.root.children.size(), 1u);

    // A file's names and texts stay in the file's text, which the tree keeps: a subtree taken
    // out, or a name moved out, keeps them after the document reads other files, with the one
    // pass or (a comment in the file) the token walk.
    std::unique_ptr<CXmlNode> taken[2];
    CXmlString moved[2];
    for (int walk = 0; walk < 2; ++walk) {
        std::ofstream(path, std::ios::binary)
            << (walk ? "// map\n" : "") << "{\"icons\": {\"e84d\": {\"name\": \"Caf\xC3\xA9\"}}}";
        ASSERT_EQ(doc.LoadJsonFile(platform::U16(path.string())), 0);
        taken[walk] = std::move(doc.root.children[0]->children[0]);
        moved[walk] = std::move(taken[walk]->name);
    }
    std::ofstream(path, std::ios::binary) << "{\"overwritten\": {\"overwritten\": \"overwritten\"}}";
    for (int i = 0; i < 20; ++i) {
        CXmlDocument other;
        other.LoadJsonFile(platform::U16(path.string()));
    }
    doc.Reset();
    for (int walk = 0; walk < 2; ++walk) {
        EXPECT_EQ(Utf8(Describe(*taken[walk])), "{name(Caf\xC3\xA9)}") << walk;
        EXPECT_EQ(moved[walk], u"e84d") << walk;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
