// Font discovery, icon maps and glyph lookup over real and small font-library folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/quarnel_extension.h"
#include "icons/icon_map_cache.h"
#include "icons/xml_tree.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

using platform::U16;

// Builds small font-library folders under the temp directory and checks what CQuarnelExtension
// finds there: icon maps as "name|code" entries, glyphs, font files and family names. A fixture
// test writes maps or copies fonts into `library`, then queries `ext`, which SetUp has already
// pointed at that folder. Where nothing usable is found, the expected answer is a 94-entry
// character list, an empty string or the name itself, depending on the call. The last two tests
// work from the shipped assets without the fixture.
std::string Utf8(const std::u16string& s) { return platform::ToUtf8(s); }

const fs::path kAssets = VELQUOR_ASSET_DIR;

// A font-library folder of its own for each test.
class FontLibraryTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. Clearing `base` first matters because
    // leftovers from a run with the same id would add files to the searches and make CopyFont
    // fail.
    void SetUp() override
    {
        base = fs::temp_directory_path() / ("velquor_icons_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        library = base / "library";
        fs::create_directories(library);
        ext.SetFontLibraryFolder(U16(library.string() + "/"), U16((kAssets / "fontawesome").string() + "/"));
    }
    void TearDown() override { fs::remove_all(base); }

    // Parent folders are made on demand, so "Json/map.json" also creates the library "Json". The
    // stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a lookup follows.
    void Write(const fs::path& relative, const std::string& bytes)
    {
        fs::create_directories((library / relative).parent_path());
        std::ofstream(library / relative, std::ios::binary) << bytes;
    }
    // copy_file without options throws when the target exists, so a target can be copied to just
    // once per test.
    void CopyFont(const fs::path& from, const fs::path& relative)
    {
        fs::create_directories((library / relative).parent_path());
        fs::copy_file(from, library / relative);
    }
    // Starts from an empty list, so the size is that of this one lookup. The tests take 94 entries
    // as the sign of the fallback list, which pairs each character with itself.
    QnStringArray Map(std::u16string_view name)
    {
        QnStringArray list;
        ext.GetIconFontMap(name, list);
        return list;
    }

    // `library` lies one level below `base` so that a test can put folders beside it, and TearDown
    // still removes both.
    fs::path base, library;
    // GoogleTest makes a new fixture object for each test, so the glyph cache starts empty every
    // time.
    CQuarnelExtension ext;
};

TEST_F(FontLibraryTest, BuiltInMaps)
{
    QnStringArray fa = Map(u"Font Awesome");
    ASSERT_EQ(fa.size(), 636u);
    EXPECT_EQ(fa.front(), u"500px|f26e");
    EXPECT_NE(std::find(fa.begin(), fa.end(), u"th|f00a"), fa.end());
    QnStringArray md = Map(u"Material Icons");
    ASSERT_EQ(md.size(), 932u);
    EXPECT_EQ(md.front(), u"3d rotation|e84d");
    EXPECT_EQ(md.back(), u"zoom out map|e56b");
    for (const char16_t* name : {u"GLYPHICONS Halflings", u"glyphicons halflings", u"Glyphicons Halflings"}) {
        QnStringArray gl = Map(name);
        ASSERT_EQ(gl.size(), 260u);
        EXPECT_EQ(gl.front(), u"002a|002a");
        EXPECT_EQ(std::count(gl.begin(), gl.end(), u"00a5|00a5"), 2);
        EXPECT_EQ(std::count(gl.begin(), gl.end(), u"20bd|20bd"), 2);
        EXPECT_NE(std::find(gl.begin(), gl.end(), u"e001|e001"), gl.end());
    }
    // the other spelling IsFontAwesome accepts is Font Awesome here too
    EXPECT_EQ(Map(u"FontAwesome"), fa);
    // a name of no built-in font nor library folder lists the fallback characters
    QnStringArray other = Map(u"FONTAWESOME");
    ASSERT_EQ(other.size(), 94u);
    EXPECT_EQ(other.front(), u"a|a");
    EXPECT_EQ(other.back(), u"?|?");
    EXPECT_NE(std::find(other.begin(), other.end(), u"|||"), other.end());
    // entries are appended to what the list holds
    QnStringArray list = {u"kept"};
    ext.GetIconFontMap(u"Material Icons", list);
    EXPECT_EQ(list.size(), 933u);
    EXPECT_EQ(list.front(), u"kept");
}

TEST_F(FontLibraryTest, MapFiles)
{
    Write("Json/map.json",
          R"({"icons": {"e84d": {"name": "3d Rotation"}, "eb3b": {"name": "Ac Unit", "alt": "Snow"}}})");
    // Each text value inside an icon becomes an entry with that icon's code, whatever its key:
    // "name" and "alt" both give one for eb3b.
    EXPECT_EQ(Map(u"Json"), (QnStringArray{u"3d Rotation|e84d", u"Ac Unit|eb3b", u"Snow|eb3b"}));

    // only the .json file is read when there is one, even an invalid one
    Write("Both/a.json", "{\"icons\": {");
    Write("Both/b.ijmap", R"({"icons": {"e001": {"name": "X"}}})");
    EXPECT_EQ(Map(u"Both").size(), 94u);

    // a folder that matches *.json still keeps the .ijmap from being searched
    fs::create_directories(library / "Folder" / "sub.json");
    Write("Folder/c.ijmap", R"({"icons": {"e001": {"name": "X"}}})");
    EXPECT_EQ(Map(u"Folder").size(), 94u);

    // The extension and the "icons" key match in any case, two such keys both contribute, and the
    // entity in the name is decoded.
    Write("Ijmap/c.IJMAP", R"({"Icons": {"e001": {"name": "X &amp; Y"}}, "ICONS": {"e002": {"name": "Z"}}})");
    EXPECT_EQ(Map(u"Ijmap"), (QnStringArray{u"X & Y|e001", u"Z|e002"}));

    // the first file in name order; arrays and nested objects give nothing
    Write("Order/b.json", R"({"icons": {"e002": {"name": "B"}}})");
    Write("Order/a.json", R"({"icons": {"e001": {"name": "A", "more": {"x": "y"}}}, "other": {"e9": {"name": "no"}}})");
    EXPECT_EQ(Map(u"Order"), (QnStringArray{u"A|e001"}));
    Write("Array/a.json", R"({"icons": [{"name": "A"}]})");
    EXPECT_EQ(Map(u"Array").size(), 94u);

    EXPECT_EQ(Map(u"No Such Library").size(), 94u);
}

// A library's map is read once and shared by every object while its file stays as it was; any
// change is seen by the next call, a rewrite of the same size in the same clock tick included.
TEST_F(FontLibraryTest, MapsSharedUntilTheirFileChanges)
{
    const auto buttonRule = [](CQuarnelExtension& e) {
        const std::string css = Utf8(e.GetCSS());
        const std::size_t at = css.find(".button-icon:before");
        return css.substr(css.find("content: ", at) + 9, 8);
    };
    CQuarnelExtension other;
    other.SetFontLibraryFolder(U16(library.string() + "/"), u"");
    for (CQuarnelExtension* e : {&ext, &other}) {
        e->iconFontName = u"Lib";
        e->buttonIcon = u"menu";
    }
    Write("Lib/map.json", R"({"icons": {"e001": {"name": "menu"}}})");
    EXPECT_EQ(buttonRule(ext), "\"\\e001\";");
    Write("Lib/map.json", R"({"icons": {"e002": {"name": "menu"}}})"); // same size, at once
    EXPECT_EQ(buttonRule(ext), "\"\\e002\";");
    EXPECT_EQ(buttonRule(other), "\"\\e002\";");

    // once the file is older than the clock tick it was read in, one reading serves everyone
    const fs::path map = library / "Lib/map.json";
    fs::last_write_time(map, fs::last_write_time(map) - std::chrono::seconds(10));
    const auto first = ext.SharedIconFontMap(u"Lib");
    EXPECT_EQ(other.SharedIconFontMap(u"Lib"), first);
    EXPECT_EQ(first->Codes(u"menu"), u"e002");

    // a new file renamed over it, and a file taken away
    Write("Lib/new.tmp", R"({"icons": {"e003": {"name": "menu"}, "e004": {"name": "menu"}}})");
    fs::rename(library / "Lib/new.tmp", map);
    EXPECT_EQ(buttonRule(other), "\"\\e003e0");
    EXPECT_EQ(first->Codes(u"menu"), u"e002"); // a map handed out stays as it was
    fs::remove(map);
    EXPECT_EQ(Map(u"Lib").size(), 94u);
    EXPECT_TRUE(ext.SharedIconFontMap(u"Lib")->IsFallback());

    // the folder's map file is looked for again when the folder's entries change
    Write("Lib/a.ijmap", R"({"icons": {"e005": {"name": "menu"}}})");
    const fs::path folder = library / "Lib";
    fs::last_write_time(folder, fs::last_write_time(folder) - std::chrono::seconds(10));
    EXPECT_EQ(ext.SharedIconFontMap(u"Lib")->Codes(u"menu"), u"e005");
    EXPECT_EQ(ext.SharedIconFontMap(u"Lib")->Codes(u"menu"), u"e005");
    Write("Lib/b.json", R"({"icons": {"e006": {"name": "menu"}}})"); // a .json comes first
    EXPECT_EQ(ext.SharedIconFontMap(u"Lib")->Codes(u"menu"), u"e006");
}

TEST_F(FontLibraryTest, NamesThatAreNotOneFolderFindNothing)
{
    // Baits: each of these would be found if a rejected name were joined to the folder path.
    // "Inside/." would reach this map, "../outside" the one beside the library, and "." or an
    // empty name the one at the top.
    Write("Inside/map.json", R"({"icons": {"e001": {"name": "In"}}})");
    CopyFont(kAssets / "font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf", "Inside/font.ttf");
    // a library folder beside the font-library folder, reached only by escaping it
    fs::create_directories(base / "outside");
    std::ofstream(base / "outside" / "map.json") << R"({"icons": {"e002": {"name": "Out"}}})";
    fs::copy_file(library / "Inside/font.ttf", base / "outside" / "font.ttf");
    Write("map.json", R"({"icons": {"e003": {"name": "Top"}}})");

    // Shows that the map is readable under its plain name, so the fallbacks below come from the
    // names alone.
    EXPECT_EQ(Map(u"Inside"), (QnStringArray{u"In|e001"}));
    for (const char16_t* name : {u"../outside", u"..\\outside", u"..", u".", u"", u"Inside/.", u"/tmp"}) {
        EXPECT_EQ(Map(name).size(), 94u) << Utf8(name);
        EXPECT_EQ(ext.GetIconFontFileName(name), u"") << Utf8(name);
        EXPECT_EQ(ext.GetFamilyName(name), name) << Utf8(name);
    }
}

TEST_F(FontLibraryTest, GlyphLookupAndCache)
{
    Write("Lib/map.json",
          R"({"icons": {"e88a": {"name": "Home"}, "1f600": {"name": "Smile"}, "0xE001": {"name": "Hex"},)"
          R"( "x": {"name": "Letter"}, "e9zz": {"name": "Partial"}, "e002": {"name": "home"},)"
          R"( "10ffff": {"name": "Last"}, "11f600": {"name": "Beyond"}, "-1": {"name": "Negative"}}})");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"home"), u"\uE88A"); // first match, any case
    // beyond U+FFFF the whole code point, as a surrogate pair; a number that is no code point
    // is taken modulo 65536
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"SMILE"), u"\U0001F600");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Last"), u"\U0010FFFF");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Beyond"), u"\uF600");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Negative"), u"\uFFFF");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Hex"), u"\uE001");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Letter"), u"x"); // a one-character code is the glyph
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Partial"), u"\u00E9");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"missing"), u"");

    // a second call is answered from the cache, even after the map has gone
    fs::remove_all(library / "Lib");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"home"), u"\uE88A");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"Home"), u""); // another key: read again, now the fallback map
    // a miss is not kept: a map that gains the icon gives it
    Write("Lib/map.json", R"({"icons": {"e003": {"name": "missing"}}})");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Lib", u"missing"), u"\uE003");

    // without a map: the fallback characters, lower case first
    EXPECT_EQ(ext.GetIconFontGlyph(u"Plain", u"A"), u"a");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Plain", u"?"), u"?");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Plain", u"|"), u"");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Plain", u"ab"), u"");
    // the built-in tables through the map
    EXPECT_EQ(ext.GetIconFontGlyph(u"Font Awesome", u"TH"), u"\uF00A");
    EXPECT_EQ(ext.GetIconFontGlyph(u"Glyphicons Halflings", u"E001"), u"\uE001");
}

TEST_F(FontLibraryTest, FontFilesAndFamilyNames)
{
    const fs::path glyphicons = kAssets / "font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf";
    const fs::path material = kAssets / "font-library/Material Icons/MaterialIcons-Regular.ttf";
    // Copied in reverse name order, so that "a.TTF" is chosen by name and not by age; its
    // extension also shows that case does not matter.
    CopyFont(material, "Two/b.ttf");
    CopyFont(glyphicons, "Two/a.TTF");
    // "0.ttf" sorts before "a.TTF" and would win if folders counted as fonts.
    fs::create_directories(library / "Two" / "0.ttf"); // a folder is skipped
    EXPECT_EQ(ext.GetIconFontFileName(u"Two"), U16((library / "Two" / "a.TTF").string()));
    EXPECT_EQ(ext.GetFamilyName(u"Two"), u"GLYPHICONS Halflings");

    CopyFont(kAssets / "fontawesome/fontawesome-webfont.ttf", "font awesome/fa.ttf");
    EXPECT_EQ(ext.GetFamilyName(u"font awesome"), u"FontAwesome"); // from the file, not the table
    EXPECT_EQ(ext.GetFamilyName(u"Font Awesome"), u"FontAwesome");
    // The test makes no folder for this name or the next, so these family names do not come from a
    // font in the library. An unknown name comes back unchanged.
    EXPECT_EQ(ext.GetFamilyName(u"Open Iconic"), u"Icons iconic");
    EXPECT_EQ(ext.GetFamilyName(u"Font Awesome 5 Solid"), u"Font Awesome 5 Free Solid");
    EXPECT_EQ(ext.GetFamilyName(u"Nothing Here"), u"Nothing Here");

    // A file that cannot be read as a font gives the library name as family.
    Write("Broken/x.ttf", "not a font");
    EXPECT_EQ(ext.GetFamilyName(u"Broken"), u"Broken");
    EXPECT_EQ(ext.GetIconFontFileName(u"Empty"), u"");
    EXPECT_EQ(ext.GetFontAwesomeFileName(), U16((kAssets / "fontawesome").string() + "/fontawesome-webfont.ttf"));
}

TEST(FontLibraryAssets, RealLibraries)
{
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(U16((kAssets / "font-library").string() + "/"),
                             U16((kAssets / "fontawesome").string() + "/"));
    EXPECT_EQ(ext.GetFamilyName(u"Glyphicons Halflings"), u"GLYPHICONS Halflings");
    EXPECT_EQ(ext.GetFamilyName(u"Material Icons"), u"Material Icons");
    EXPECT_FALSE(ext.GetIconFontFileName(u"Material Icons").empty());
    EXPECT_FALSE(ext.GetIconFontFileName(u"Glyphicons Halflings").empty());
}

// The .ijmap of Material Icons read as a font-library map agrees with its codepoints file.
TEST(FontLibraryAssets, MaterialIjmapMatchesCodepoints)
{
    std::map<std::string, std::string> codepoints; // code -> name
    std::ifstream in(kAssets / "font-library/Material Icons/codepoints");
    // Splitting at white space works because the names in this file use underscores for spaces.
    for (std::string name, code; in >> name >> code;)
        codepoints[code] = name;
    // Keyed by code, so two rows with one code would collapse and lower the count. A file that
    // failed to open stops the test here as well.
    ASSERT_EQ(codepoints.size(), 932u);

    // The folder must not be called "Material Icons", since that name is answered from the
    // built-in table and the .ijmap would go unread.
    const fs::path dir = fs::temp_directory_path() / ("velquor_ijmap_" + std::to_string(::getpid())) / "Material Map";
    fs::create_directories(dir);
    fs::copy_file(kAssets / "font-library/Material Icons/MaterialIcons-Regular.ijmap",
                  dir / "MaterialIcons-Regular.ijmap", fs::copy_options::overwrite_existing);
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(U16(dir.parent_path().string() + "/"), u"");
    QnStringArray list;
    ext.GetIconFontMap(u"Material Map", list);
    // Removed before the assertions, because a failed ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(dir.parent_path());

    ASSERT_EQ(list.size(), 932u);
    EXPECT_EQ(list.front(), u"3d Rotation|e84d");
    std::set<std::string> codes;
    for (const auto& entry : list) {
        const std::string e = Utf8(entry);
        const std::string name = e.substr(0, e.find('|')), code = e.substr(e.find('|') + 1);
        codes.insert(code);
        // Must come before codepoints[code] below, which would insert an empty name for an unknown
        // code.
        ASSERT_TRUE(codepoints.count(code)) << e;
        // "3d Rotation" becomes "3d rotation", then "3d_rotation", the spelling of the codepoints
        // file.
        std::string expected = Utf8(platform::ToLower(U16(name)));
        std::replace(expected.begin(), expected.end(), ' ', '_');
        EXPECT_EQ(expected, codepoints[code]) << e;
    }
    // With 932 entries, 932 distinct codes and each one known, the two files match one to one.
    EXPECT_EQ(codes.size(), 932u);
}

} // namespace

// A map's index finds every name among thousands, with each name's first code and all its codes
// in map order, and nothing for a name it lacks.
TEST(IconMapIndex, FindsEveryNameWithItsCodes)
{
    QnStringArray entries;
    std::map<std::u16string, std::pair<std::u16string, std::u16string>> expected; // first, all
    for (int i = 0; i < 5000; ++i) {
        const std::u16string name = U16("icon-" + std::to_string(i % 3700));
        const std::u16string code = U16(std::to_string(10000 + i));
        entries.push_back(name + u"|" + code);
        auto [at, made] = expected.try_emplace(name, code, u"");
        at->second.second += code;
    }
    entries.push_back(u"bare");            // no code at all
    entries.push_back(u"|f000");           // an empty name
    entries.push_back(u"three|f001|more"); // only the second field is the code
    const icons::IconMap map(entries, false);
    for (const auto& [name, codes] : expected) {
        ASSERT_NE(map.FirstCode(name), nullptr) << Utf8(name);
        EXPECT_EQ(*map.FirstCode(name), codes.first) << Utf8(name);
        EXPECT_EQ(map.Codes(name), codes.second) << Utf8(name);
    }
    ASSERT_NE(map.FirstCode(u"bare"), nullptr);
    EXPECT_EQ(*map.FirstCode(u"bare"), u"");
    EXPECT_EQ(map.Codes(u""), u"f000");
    EXPECT_EQ(map.Codes(u"three"), u"f001");
    EXPECT_EQ(map.FirstCode(u"icon-3700"), nullptr);
    EXPECT_EQ(map.Codes(u"Icon-1"), u"");
    const icons::IconMap empty({}, true);
    EXPECT_EQ(empty.FirstCode(u"x"), nullptr);
}

// A map file gives the entries of its JSON tree (every member of an "icons" object in any case,
// each code's members that hold no object, their text decoded), whether it has the plain shape
// that `qnhost font add` writes, which is read without a tree, or any other.
TEST_F(FontLibraryTest, MapFilesGiveTheirTreesEntries)
{
    const auto fromTree = [](const std::string& json) {
        CXmlDocument doc;
        QnStringArray list;
        if (doc.ParseJson(platform::U16(json)) != 0)
            return list;
        for (const auto& icons : doc.root.children)
            if (platform::EqualsNoCase(icons->name, u"icons"))
                for (const auto& code : icons->children)
                    for (const auto& property : code->children)
                        if (property->children.empty())
                            list.push_back(property->GetText() + u"|" + std::u16string(code->name));
        return list;
    };
    std::string written = "{\n  \"icons\": {\n";
    for (int i = 0; i < 300; ++i)
        written += "    \"f" + std::to_string(1000 + i) + "\": {\"name\": \"icon-" + std::to_string(i) + "\"" +
                   (i % 7 == 0 ? ", \"name2\": \"alias-" + std::to_string(i) + "\"" : "") + "}" +
                   (i < 299 ? ",\n" : "\n");
    written += "  }\n}\n";
    const std::string cases[] = {
        written,
        "{\"icons\":{}}",
        " \t\r\n{ \"icons\" : { \"e001\" : { } , \"e002\" : { \"name\" : \"two\" } } } \n",
        "{\"icons\": {\"e001\": {\"name\": \"\xC3\xA9t\xC3\xA9\"}, \"e001\": {\"name\": \"again\"}}}",
        "{\"icons\": {\"e001\": {\"name\": \"a &amp; b\"}}}",      // an entity, decoded
        "{\"icons\": {\"e001\": {\"name\": \"say \\\"hi\\\"\"}}}", // escapes kept as they stand
        "{\"icons\": {\"e\\u0031\": {\"name\": \"x\"}}}",
        "{\"ICONS\": {\"e001\": {\"name\": \"x\"}}}",
        "{\"icons\": {\"e001\": {\"name\": \"x\"}}, \"Icons\": {\"e002\": {\"name\": \"y\"}}}",
        "{\"other\": 1, \"icons\": {\"e001\": {\"name\": \"x\", \"size\": 24, \"more\": {\"a\": \"b\"}}}}",
        "{\"icons\": {\"e001\": {\"name\": [\"x\", \"y\"]}}}",
        "{\"icons\": {\"e001\": {\"name\": \"x\"}}} trailing",
        "{\"icons\": {\"e001\": {\"name\": \"x\"},}}",
        "{\"icons\": {\"e001\": {\"name\": \"x\"}}",
        std::string("{\"icons\": {\"e001\": {\"name\": \"x\"}}}\n\0{\"more\": 1}", 47), // cut at the NUL
        "[{\"icons\": {\"e001\": {\"name\": \"x\"}}}]",
        // Bars in names and codes: a name is what comes before the first bar of its entry.
        "{\"icons\": {\"e001\": {\"name\": \"a|b\"}, \"e|002\": {\"name\": \"c\"}, \"e003\": {\"name\": \"a\"}}}",
    };
    int i = 0;
    for (const std::string& json : cases) {
        const std::string folder = "Case " + std::to_string(i++);
        Write(folder + "/map.json", json);
        QnStringArray expected = fromTree(json);
        if (expected.empty())
            expected = Map(u"No Such Library"); // the fallback characters
        EXPECT_EQ(Map(platform::U16(folder)), expected) << json;
        // Its codes by name are those of its entries.
        const auto shared = ext.SharedIconFontMap(platform::U16(folder));
        const icons::IconMap reference(expected, false);
        for (const std::u16string& entry : expected) {
            const std::u16string name = entry.substr(0, entry.find(u'|'));
            EXPECT_EQ(shared->Codes(name), reference.Codes(name)) << json;
            ASSERT_NE(shared->FirstCode(name), nullptr) << json;
            EXPECT_EQ(*shared->FirstCode(name), *reference.FirstCode(name)) << json;
        }
    }
}
