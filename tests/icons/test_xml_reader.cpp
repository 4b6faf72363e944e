// The forgiving XML reader and its entity codec.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "icons/text_scan.h"
#include "icons/xml_tree.h"
#include "platform/text.h"

namespace {

using platform::U16;

std::string Utf8(const std::u16string& s) { return platform::ToUtf8(s); }

// A compact picture of a subtree: name[attr=value,...](text){children}
// Every attribute of a's tree read by name from b's, and b's elements holding no others.
bool SameValuesByName(const CXmlNode& a, const CXmlNode& b)
{
    if (a.children.size() != b.children.size())
        return false;
    for (const auto& [name, value] : a.attributes)
        if (b.GetAttribute(name) != value)
            return false;
    if (b.GetAttribute(u"absent") != a.GetAttribute(u"absent") || a.attributes.size() != b.attributes.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!SameValuesByName(*a.children[i], *b.children[i]))
            return false;
    return true;
}

std::u16string Describe(const CXmlNode& node)
{
    std::u16string out = node.name;
    if (!node.attributes.empty()) {
        std::vector<std::u16string> attrs;
        for (const auto& [k, v] : node.attributes)
            attrs.push_back(std::u16string(k) + u"=" + std::u16string(v));
        std::sort(attrs.begin(), attrs.end());
        out += u"[";
        for (std::size_t i = 0; i < attrs.size(); ++i)
            out += (i ? u"," : u"") + attrs[i];
        out += u"]";
    }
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

TEST(XmlReader, ParsesByTheForgivingRules)
{
    const struct {
        const char16_t* markup;
        const char16_t* tree;
    } cases[] = {
        {u"", u""},
        {u"<?xml version=\"1.0\"?><!DOCTYPE svg><svg a=\"1\"><g/></svg>", u"svg[a=1]{g}"},
        {u"<item name='x' url=\"y\"/>", u"item[name=y]"},
        {u"<a b=\"1\" b=\"2\">", u"a[b=2]"},
        {u"<a>x<b>y</b>z</a>", u"a(z){b(y)}"},
        {u"<a>x<b/>y</a>", u"a(y){b}"},
        {u"<a>x<b/></a>", u"a{b}"},
        {u"<a>  x  </a>", u"a(x)"},
        {u"<a><b><c></x></y><d/></a>", u"a{b{c} d}"}, // any close tag closes the current element
        {u"<a b=\"xyz>", u"a[b=xyz]"},                // unterminated value
        {u"<a b=>", u"a[b=]"},                        // no quote at all
        {u"<a  b = \"1\"  c=\"2\" >", u"a[b=1,c=2]"},
        {u"<?xml version=\"1.0\"?> <root>", u"root"},
        {u"<!-- note --><r><!-- inner --></r>", u"r"},
        {u"<r/><s/><t/>", u"r{s t}"}, // elements after the document element
        {u"<r>tail text never stored", u"r"},
        {u"<r><a&amp;b c=\"&lt;\"/></r>", u"r{a&amp;b[c=&lt;]}"}, // references kept as written
        {u"<r></></r>", u"r{}"},                                  // "</>" turns into a self-closing nameless element
        {u"<r><a/ ></r>", u"r{a/}"},
    };
    for (const auto& c : cases) {
        CXmlDocument doc;
        EXPECT_EQ(doc.Parse(c.markup), 1);
        EXPECT_EQ(Utf8(Describe(doc.root)), Utf8(c.tree)) << Utf8(c.markup);
        EXPECT_EQ(doc.root.parent, nullptr);
    }
}

TEST(XmlReader, AttributeStore)
{
    CXmlDocument doc;
    std::u16string markup = u"<a x=\"1\" y=\"2\" x=\"3\"";
    for (int i = 0; i < 20; ++i)
        markup += u" k" + platform::U16(std::to_string(i)) + u"=\"v" + platform::U16(std::to_string(i)) + u"\"";
    markup += u" k5=\"again\" y=\"\"/>";
    doc.Parse(markup);
    const CXmlAttributes& attrs = doc.root.attributes;
    EXPECT_EQ(attrs.size(), 22u);
    EXPECT_EQ(doc.root.GetAttribute(u"x"), u"3");
    EXPECT_EQ(doc.root.GetAttribute(u"y"), u"");
    EXPECT_EQ(attrs.count(u"y"), 1u);
    EXPECT_EQ(doc.root.GetAttribute(u"k5"), u"again");
    EXPECT_EQ(doc.root.GetAttribute(u"k19"), u"v19");
    EXPECT_EQ(attrs.count(u"k20"), 0u);
    std::size_t seen = 0;
    for (const auto& [name, value] : attrs) {
        EXPECT_EQ(doc.root.GetAttribute(name), value);
        ++seen;
    }
    EXPECT_EQ(seen, 22u);
    const CXmlAttributes copy = attrs;
    EXPECT_EQ(copy.Get(u"k19"), u"v19");

    // one name repeated without end stays one attribute, and storing it stays linear
    std::u16string repeated = u"<a";
    for (int i = 0; i < 200000; ++i)
        repeated += u" x=\"" + platform::U16(std::to_string(i)) + u"\"";
    doc.Parse(repeated + u">");
    EXPECT_EQ(doc.root.attributes.size(), 1u);
    EXPECT_EQ(doc.root.GetAttribute(u"x"), u"199999");
}

TEST(XmlReader, ParentLinksAndChildWalk)
{
    CXmlDocument doc;
    doc.Parse(u"<site><page n=\"1\"><page n=\"1.1\"/></page><page n=\"2\"/></site>");
    ASSERT_EQ(doc.root.children.size(), 2u);
    CXmlNode* first = CXmlDocument::GetFirstChild(&doc.root);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttribute(u"n"), u"1");
    EXPECT_EQ(first->parent, &doc.root);
    // walks over different nodes nest freely
    CXmlNode* inner = CXmlDocument::GetFirstChild(first);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent, first);
    EXPECT_EQ(CXmlDocument::GetNextChild(first), nullptr);
    CXmlNode* second = CXmlDocument::GetNextChild(&doc.root);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttribute(u"n"), u"2");
    EXPECT_EQ(second->GetAttribute(u"N"), u"");
    EXPECT_EQ(CXmlDocument::GetNextChild(&doc.root), nullptr);
    EXPECT_EQ(doc.root.childCursor, CXmlNode::npos);
    EXPECT_EQ(CXmlDocument::GetFirstChild(second), nullptr);
    EXPECT_EQ(CXmlDocument::GetNextChild(second), nullptr);
}

TEST(XmlReader, ReuseKeepsNothingOfTheLastDocument)
{
    CXmlDocument doc;
    doc.Parse(u"<a x=\"1\">t<b/></a>");
    doc.Parse(u"<c/>");
    EXPECT_EQ(Utf8(Describe(doc.root)), "c");
    EXPECT_EQ(doc.current, &doc.root);
    doc.Reset();
    EXPECT_EQ(Utf8(Describe(doc.root)), "");
}

// The memory of a destroyed tree is used again by later parses, on any thread: no node may
// bring back a name, text, attribute, child or walk position of an earlier one.
TEST(XmlReader, NodesOfAnEarlierTreeComeBackEmpty)
{
    std::u16string markup = u"<r>";
    for (int i = 0; i < 300; ++i)
        markup += u"<e k=\"v" + std::u16string(i % 50, u'x') +
                  u"\" a1=\"1\" a2=\"2\" a3=\"3\" a4=\"4\" a5=\"5\" a6=\"6\" a7=\"7\" a8=\"8\" a9=\"9\">"
                  u"text of a node, long enough to need room" +
                  std::u16string(i % 40, u'y') + u"<c z=\"1\">inner</c></e>";
    markup += u"</r>";
    for (int round = 0; round < 2; ++round) {
        {
            CXmlDocument doc;
            doc.Parse(markup);
            ASSERT_EQ(doc.root.children.size(), 300u);
            for (const auto& child : doc.root.children)
                CXmlDocument::GetFirstChild(child.get()); // leaves a cursor on each
            CXmlDocument::GetFirstChild(&doc.root);
        }
        CXmlDocument doc;
        for (int i = 0; i < 700; ++i) {
            CXmlNode* node = doc.AddChild(&doc.root, u"n", nullptr, nullptr);
            EXPECT_EQ(node->name, u"n");
            EXPECT_TRUE(node->text.empty());
            EXPECT_TRUE(node->attributes.empty());
            EXPECT_TRUE(node->children.empty());
            EXPECT_EQ(node->parent, nullptr);
            EXPECT_EQ(node->childCursor, CXmlNode::npos);
            EXPECT_EQ(CXmlDocument::GetNextChild(node), nullptr);
        }
        doc.Parse(u"<r><a/><b><c/></b><d/></r>");
        EXPECT_EQ(Utf8(Describe(doc.root)), "r{a b{c} d}");
        markup = u"<r>";
        for (int i = 0; i < 300; ++i)
            markup += u"<e a3=\"x\"><c/></e>";
        markup += u"</r>";
        doc.Parse(markup);
        for (const auto& child : doc.root.children) {
            EXPECT_EQ(child->GetAttribute(u"a3"), u"x");
            EXPECT_EQ(child->GetAttribute(u"k"), u"");
            EXPECT_EQ(child->attributes.size(), 1u);
            EXPECT_EQ(Utf8(Describe(*child)), "e[a3=x]{c}");
        }
        EXPECT_EQ(doc.root.children[1]->children[0]->parent, doc.root.children[1].get());
    }
}

// Nodes live in their document's arena, yet a subtree or an attribute set taken out of a tree
// stays whole after the document is reset or destroyed, and may be freed on another thread.
TEST(XmlReader, PartsTakenOutOfATreeOutliveTheDocument)
{
    std::unique_ptr<CXmlNode> subtree;
    CXmlAttributes moved, copied;
    CXmlNode::ChildList list;
    {
        CXmlDocument doc;
        doc.Parse(u"<r><a k=\"1\" long=\"a value longer than any short text\"><b x=\"2\">t</b></a><c/>"
                  u"<d><e/><f/></d></r>");
        subtree = std::move(doc.root.children[0]);
        moved = std::move(doc.root.children[1]->attributes);
        copied = subtree->attributes;
        list = std::move(doc.root.children[2]->children);
        doc.Parse(u"<s/>"); // a new tree, in a new arena
        EXPECT_EQ(Utf8(Describe(doc.root)), "s");
        // A list of the earlier tree that grows now takes its room from the heap.
        for (int i = 0; i < 40; ++i)
            subtree->children.push_back(std::make_unique<CXmlNode>());
        subtree->children.resize(1);
    }
    std::thread([&] {
        // Blocks given back meanwhile are written by other documents.
        for (int i = 0; i < 50; ++i) {
            CXmlDocument other;
            other.Parse(u"<r><a k=\"overwritten\" long=\"overwritten overwritten overwritten\"/></r>");
        }
    }).join();
    ASSERT_TRUE(subtree);
    EXPECT_EQ(Utf8(Describe(*subtree)), "a[k=1,long=a value longer than any short text]{b[x=2](t)}");
    EXPECT_EQ(subtree->children[0]->parent, subtree.get());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->name, u"f");
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(copied.Get(u"long"), u"a value longer than any short text");
    std::thread([&subtree] { subtree.reset(); }).join();
    EXPECT_EQ(copied.Get(u"k"), u"1");

    // An attribute set moved out of a node is its own: it outlives the node.
    CXmlAttributes kept;
    {
        CXmlDocument doc;
        doc.Parse(u"<r><a k=\"v\"/></r>");
        kept = std::move(doc.root.children[0]->attributes);
        EXPECT_TRUE(doc.root.children[0]->attributes.empty());
    }
    CXmlDocument reuse;
    reuse.Parse(u"<r><a k=\"other\"/></r>");
    EXPECT_EQ(kept.Get(u"k"), u"v");
    kept.Set(u"n", u"w"); // grows on the heap
    EXPECT_EQ(kept.size(), 2u);
}

// Names and texts a reader stores lie in the document's arena: a node taken out of its tree
// keeps them, and a name or text moved or copied out of a node owns its characters, whatever
// the reader (XML or JSON) and however long the text (one beyond an arena block's share too).
TEST(XmlReader, NamesAndTextsTakenOutOfATreeAreWhole)
{
    const std::u16string longText(40000, u'L');
    const std::u16string longName = u"element-with-a-name-longer-than-short";
    std::unique_ptr<CXmlNode> taken, takenJson;
    CXmlString movedName, movedText, copiedText, movedJson;
    std::u16string converted;
    {
        CXmlDocument doc;
        doc.Parse(u"<r><" + longName + u">" + longText + u"</" + longName + u"><b>text of b</b><c>text of c</c></r>");
        ASSERT_EQ(doc.root.children.size(), 3u);
        movedName = std::move(doc.root.children[0]->name);
        movedText = std::move(doc.root.children[0]->text);
        EXPECT_TRUE(doc.root.children[0]->name.empty());
        EXPECT_TRUE(doc.root.children[0]->text.empty());
        copiedText = doc.root.children[1]->text;
        converted = doc.root.children[1]->name;
        std::swap(doc.root.children[1]->name, doc.root.children[1]->text);
        EXPECT_EQ(doc.root.children[1]->name, u"text of b");
        EXPECT_EQ(doc.root.children[1]->text, u"b");
        taken = std::move(doc.root.children[2]);

        doc.ParseJson(u"{\"icons\":{\"e84d\":{\"name\":\"a name longer than short\"}}}");
        ASSERT_EQ(Utf8(Describe(doc.root)), "JSON{icons{e84d{name(a name longer than short)}}}");
        takenJson = std::move(doc.root.children[0]->children[0]);
        movedJson = std::move(takenJson->children[0]->name);
        doc.Parse(u"<s>a new tree</s>");
    }
    ASSERT_TRUE(taken && takenJson);
    EXPECT_EQ(Utf8(Describe(*taken)), "c(text of c)");
    EXPECT_EQ(Utf8(Describe(*takenJson)), "e84d{(a name longer than short)}");
    // Set by other code, a node's strings go to the heap; the node's arena is left alone.
    taken->text = u"set later, longer than short";
    taken->name.append(u"-appended");
    taken->name = taken->name.View().substr(2); // a part of itself
    EXPECT_EQ(Utf8(Describe(*taken)), "appended(set later, longer than short)");
    // With the last nodes gone, the arenas' blocks go back and other documents write them.
    std::thread([&taken] { taken.reset(); }).join();
    takenJson.reset();
    std::thread([&] {
        for (int i = 0; i < 50; ++i) {
            CXmlDocument other;
            other.Parse(u"<r><overwritten-overwritten-overwritten>overwritten overwritten " + longText + u"</r>");
            other.ParseJson(u"{\"overwritten\":{\"overwritten-overwritten\":\"overwritten overwritten\"}}");
        }
    }).join();
    EXPECT_EQ(movedName, longName);
    EXPECT_TRUE(movedText == longText);
    EXPECT_EQ(copiedText, u"text of b");
    EXPECT_EQ(converted, u"b");
    EXPECT_EQ(u"[" + movedJson + u"]", u"[name]");
}

TEST(XmlReader, AddChildEncodesTextAndSplitsAttributes)
{
    CXmlDocument doc;
    const std::u16string text = u"a<b";
    const std::u16string attrs = u"k=\"v\" w=\"2\"";
    CXmlNode* node = doc.AddChild(&doc.root, u"  item ", &text, &attrs);
    ASSERT_EQ(doc.root.children.size(), 1u);
    EXPECT_EQ(node, doc.root.children[0].get());
    EXPECT_EQ(node->name, u"item");
    EXPECT_EQ(node->text, u"a&lt;b");
    EXPECT_EQ(node->GetText(), u"a<b");
    EXPECT_EQ(node->GetAttribute(u"k"), u"v");
    EXPECT_EQ(node->GetAttribute(u"w"), u"2");
}

class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir =
            std::filesystem::temp_directory_path() / ("velquor_xml_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::u16string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return U16((dir / name).string());
    }
    std::filesystem::path dir;
};

TEST_F(XmlFileTest, LoadFileDeletesLineBreaksAndTabs)
{
    CXmlDocument doc;
    // the line break after the element name vanishes, so the name runs into the attribute
    EXPECT_EQ(doc.LoadFile(Write("a.xml", "<glyph\nd=\"M0\r\n0\tz\"/>")), 1);
    EXPECT_EQ(Utf8(Describe(doc.root)), "glyphd=\"M00z\"");
    EXPECT_EQ(doc.LoadFile(Write("b.xml", "<g d=\"1\n2\"/>")), 1);
    EXPECT_EQ(doc.root.GetAttribute(u"d"), u"12");
}

// The decoder takes plain text sixteen bytes at a time: a deleted character, or a run of
// them, must vanish wherever it falls against those steps, and next to other characters.
TEST_F(XmlFileTest, LineBreaksVanishAtEveryPosition)
{
    const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const std::string breaks : {"\n", "\r\n", "\t", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"}) {
        for (std::size_t at = 0; at <= digits.size(); ++at) {
            std::string value = digits;
            value.insert(at, breaks);
            CXmlDocument doc;
            doc.LoadFile(Write("v.xml", "<g d=\"" + value + "\" e=\"\xC3\xA9" + value + "\"/>"));
            EXPECT_EQ(Utf8(doc.root.GetAttribute(u"d")), digits) << at;
            EXPECT_EQ(Utf8(doc.root.GetAttribute(u"e")), "\xC3\xA9" + digits) << at;
        }
    }
}

// The decoder against the rule it implements, one byte at a time: ASCII kept (line breaks and
// tabs deleted when asked), each run of other bytes decoded on its own. Every kind of byte
// is put at every position of runs longer than the decoder's steps, with and without the
// deletion.
TEST(TextDecoder, GivesWhatDecodingByteByByteGives)
{
    const auto reference = [](const std::string& bytes, bool dropLineBreaks) {
        std::u16string out;
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                if (!dropLineBreaks || (b != '\n' && b != '\r' && b != '\t'))
                    out.push_back(b);
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80)
                ++j;
            out += platform::FromSystem(std::string_view(bytes).substr(i, j - i));
            i = j;
        }
        return out;
    };
    const std::string plain = "<glyph d=\"M0 0h512v512H0z\" unicode=\"&#xe84d;\"/> 0123456789";
    for (const std::string& odd :
         std::initializer_list<std::string>{"\n", "\r\n", "\t", "\v", "\f", std::string(1, '\0'), "\x01", "\x0D\x0E",
                                            "\x1F", "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xFF", "\xC3\n\xA9"}) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string bytes = plain;
            bytes.insert(at, odd);
            for (const bool drop : {false, true}) {
                std::u16string out(bytes.size(), u'?');
                const char16_t* end = icons::DecodeBytes(bytes, drop, out.data());
                out.resize(static_cast<std::size_t>(end - out.data()));
                ASSERT_EQ(out, reference(bytes, drop)) << "at " << at << (drop ? " dropping" : "");
            }
        }
    }
}

TEST_F(XmlFileTest, LoadFileDecodesTheSystemCodePage)
{
    CXmlDocument doc;
    // UTF-8, a stray Latin-1 byte, no byte-order mark detection, and text ending at a zero byte
    doc.LoadFile(Write("c.xml", "\xEF\xBB\xBF<r a=\"\xC3\xA9\xE9\"/>\0<ignored/>"));
    EXPECT_EQ(doc.root.name, u"r");
    EXPECT_EQ(doc.root.text, u"\uFEFF");
    EXPECT_EQ(doc.root.GetAttribute(u"a"), u"\u00E9\u00E9");
    EXPECT_TRUE(doc.root.children.empty());
    // a line feed between two bytes of a broken sequence does not join them
    doc.LoadFile(Write("d.xml", "<r a=\"\xC3\n\xA9\"/>"));
    EXPECT_EQ(doc.root.GetAttribute(u"a"), u"\u00C3\u00A9");
}

// LoadFile reads a file as Parse reads the whole file's text (decoded, line breaks and tabs
// deleted), whatever the bytes: the real SVG fonts, and markup of the characters that steer
// the reader mixed with broken UTF-8, line breaks and zero bytes.
TEST_F(XmlFileTest, LoadFileReadsAsParseReadsTheDecodedText)
{
    std::vector<std::string> files;
    for (const char* asset :
         {"/fontawesome/fontawesome-webfont.svg", "/font-library/Material Icons/MaterialIcons-Regular.svg"}) {
        std::ifstream in(std::string(VELQUOR_ASSET_DIR) + asset, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_GT(bytes.str().size(), 1000u) << asset;
        files.push_back(bytes.str());
    }
    // A child with many short attributes, names repeated: its block outgrows the room first
    // given to it.
    std::string many = "<r>\n<g";
    for (int i = 0; i < 300; ++i)
        many += " k" + std::to_string(i % 40) + "=\"" + std::to_string(i) + "\"";
    files.push_back(many + "/></r>");
    const std::string pieces[] = {"<", ">", "/", "!", "?", " ", "=", "\"", "a", "bc", "\n", "\r", "\t", "\xC3", "\xA9",
                                  "\xE2\x82\xAC", "\xFF", "<a b=\"", "</a>", "<x/>", "&amp;", "  ", "\v", "\f", "\n/",
                                  "/\t", "=\"", "\"\"", "x=", "<g d=\"1\" u=\"2\"/>",
                                  // plain runs longer than one step of the decoder
                                  "0123456789abcdefghij", "ABCDEFGHIJKLMNOP"};
    std::mt19937 random(7);
    for (int n = 0; n < 1000; ++n) {
        std::string bytes;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int k = 0; k < count; ++k)
            bytes += pieces[random() % std::size(pieces)];
        if (n % 10 == 0)
            bytes += std::string(1, '\0') + "<after/>";
        files.push_back(bytes);
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        CXmlDocument fromFile, fromText;
        EXPECT_EQ(fromFile.LoadFile(Write("f.xml", files[f])), 1);
        std::u16string text;
        icons::DecodeFileBytes(files[f], true, text);
        fromText.Parse(text);
        // A file's element answers a read by name from the file's bytes, before its whole set
        // is decoded for the picture below.
        ASSERT_TRUE(SameValuesByName(fromText.root, fromFile.root)) << "input " << f;
        ASSERT_EQ(Describe(fromFile.root), Describe(fromText.root)) << "input " << f;
    }
}

// The elements of a file's tree point into the file's bytes: a subtree taken out of the tree
// keeps them after the document and its blocks are gone and written by other documents.
TEST_F(XmlFileTest, SubtreeOfAFileOutlivesTheDocument)
{
    std::unique_ptr<CXmlNode> subtree;
    {
        CXmlDocument doc;
        ASSERT_EQ(doc.LoadFile(Write("s.xml", "<r><a k=\"1\" e=\"\xC3\xA9t\xC3\xA9\"><b x=\"2\"/></a></r>")), 1);
        subtree = std::move(doc.root.children[0]);
        doc.LoadFile(Write("t.xml", "<s><a k=\"overwritten\"/></s>"));
    }
    std::thread([this] {
        for (int i = 0; i < 50; ++i) {
            CXmlDocument other;
            other.LoadFile(Write("o.xml", "<r><a k=\"overwritten\" e=\"overwritten overwritten\"/></r>"));
        }
    }).join();
    EXPECT_EQ(subtree->GetAttribute(u"e"), u"\u00E9t\u00E9");
    EXPECT_EQ(subtree->children[0]->GetAttribute(u"x"), u"2");
    CXmlAttributes moved = std::move(subtree->attributes);
    subtree.reset();
    EXPECT_EQ(Utf8(std::u16string(moved.Get(u"k"))), "1");
    EXPECT_EQ(moved.size(), 2u);
}

TEST_F(XmlFileTest, MissingFileLeavesTheTree)
{
    CXmlDocument doc;
    doc.Parse(u"<kept/>");
    EXPECT_EQ(doc.LoadFile(U16((dir / "missing.xml").string())), 0);
    EXPECT_EQ(doc.LoadFile(U16(dir.string())), 0); // a folder
    EXPECT_EQ(doc.root.name, u"kept");
}

TEST(XmlReader, DeepNestingStopsDescendingAtTheBound)
{
    const std::size_t depth = 1000000;
    std::u16string markup;
    markup.reserve(depth * 8);
    for (std::size_t i = 0; i < depth; ++i)
        markup += u"<a>x";
    markup += u"<b/>";
    for (std::size_t i = 0; i < depth; ++i)
        markup += u"</a>";
    markup += u"<tail/>";
    {
        CXmlDocument doc;
        doc.Parse(markup);
        std::size_t levels = 0;
        const CXmlNode* node = &doc.root;
        while (!node->children.empty()) {
            node = node->children.front().get();
            ++levels;
        }
        EXPECT_EQ(levels, CXmlDocument::kMaxDepth);
        // the elements after the deep part land where they belong
        ASSERT_EQ(doc.root.children.size(), 2u);
        EXPECT_EQ(doc.root.children[1]->name, u"tail");
    } // destroying the tree must not recurse either
}

TEST(XmlReader, DeepTreeBuiltByHandIsDestroyedWithoutRecursion)
{
    auto doc = std::make_unique<CXmlDocument>();
    CXmlNode* node = &doc->root;
    for (int i = 0; i < 1000000; ++i)
        node = doc->AddChild(node, u"n", nullptr, nullptr);
    doc.reset();
    SUCCEED();
}

TEST(XmlReader, StrayCharactersDoNotCrash)
{
    const char16_t* inputs[] = {u">>>", u"<<<", u"<", u">", u"<a<b>c>d</>", u"</a></b>", u"<!", u"<a b=\"", u"a>b<c"};
    for (const auto* s : inputs) {
        CXmlDocument doc;
        EXPECT_EQ(doc.Parse(s), 1);
    }
    CXmlDocument doc;
    doc.Parse(u"<r>a>b<c/></r>"); // a '>' in text is a nameless element of its own
    EXPECT_EQ(Utf8(Describe(doc.root)), "r{{c}}");
}

TEST(EntityCodec, Decode)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&AMP;&#65;&#x41;&foo;&", u"&A&foo;"},
        {u"&lt;&gt;&quot;&apos;&nbsp;&Nbsp;", u"<>\"'  "},
        {u"&#233;&#233", u"\u00E9\u00E9"},
        {u"a&#", u"a"},
        {u"&#;x", u"x"},
        {u"&#65abc;d", u"Ad"},
        {u"&#128512;", u"\U0001F600"}, // beyond the BMP: one surrogate pair
        {u"&#1114111;", u"\U0010FFFF"},
        {u"&#1114112;&#99999999999999999999;", u"\uFFFD\uFFFD"},
        {u"&#55357;", u"\xD83D"}, // a lone surrogate value stays as it is
        {u"no references", u"no references"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(c.in), c.out) << Utf8(c.in);
}

TEST(EntityCodec, Encode)
{
    EXPECT_EQ(EncodeEntities(u"a<b & \u00E9", false), u"a&lt;b &amp; &#233;");
    EXPECT_EQ(EncodeEntities(u"\"x\" 'y' >", false), u"\"x\" 'y' &gt;");
    EXPECT_EQ(EncodeEntities(u"\"x\" 'y'", true), u"&quot;x&quot; &apos;y&apos;");
    EXPECT_EQ(EncodeEntities(u"\x7F\x80", false), u"\x7F&#128;");
    EXPECT_EQ(EncodeEntities(u"\U0001F600", false), u"&#128512;");
    EXPECT_EQ(EncodeEntities(u"\xD83D!", false), u"&#55357;!");
    // round trip, the astral plane included
    const std::u16string text = u"<\u00E9\u4E2D\U0001F600&>";
    EXPECT_EQ(DecodeEntities(EncodeEntities(text, true)), text);
}

} // namespace
