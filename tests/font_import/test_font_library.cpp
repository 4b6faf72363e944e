// Fonts as they ship made into library folders: the unpacked fonts, the maps from each source,
// and inputs that must leave the font library as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "font_import/font_face.h"
#include "font_import/font_library.h"
#include "font_import/sfnt_from_woff.h"
#include "font_import/sfnt_from_woff2.h"

namespace fs = std::filesystem;

namespace {

// The macro is a string literal that the build passes in, joined to "/fonts/" by the compiler.
// Both paths end in a slash, so the tests append file names directly.
const std::string kFixtures = VELQUOR_FIXTURES "/fonts/";
const std::string kFonts = VELQUOR_ASSET_DIR "/icon-fonts/";

// Binary mode keeps font bytes as they are. A file that cannot be opened gives an empty string,
// not an error.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& path, std::string_view bytes)
{
    // The stream is a temporary, so the file is closed at the end of this statement and the next
    // line can already read it. Writing by size keeps zero bytes.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the high byte first, as WOFF and WOFF2 headers store numbers: 0x7FFFFFF0 becomes 7F FF FF
// F0. The caller sees to it that four bytes exist from the given place on.
void Put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
}

// name U+CODE per glyph name, by code point.
std::string GlyphNamesOf(std::string sfnt)
{
    FontFace face;
    std::string error;
    // A font that does not open gives its reason as the text, so a failed comparison in a test
    // prints why.
    if (!face.Open(std::move(sfnt), error))
        return "cannot open: " + error;
    IconNames names;
    face.GlyphNames(names);
    std::string out;
    for (const IconName& i : names.icons)
        out += i.name + " " + CodeText(i.code) + "\n";
    return out;
}

// The entries of a map file, one line each.
std::set<std::string> MapLines(const std::string& map)
{
    std::set<std::string> lines;
    std::istringstream in(map);
    // Keeps the lines that hold a "name" member, which drops the braces and the "icons" line. The
    // comma at the end is cut off, because the last entry of a map has none and would otherwise
    // differ from the same entry further up in another map.
    for (std::string line; std::getline(in, line);)
        if (line.find("\"name\"") != std::string::npos)
            lines.insert(line.back() == ',' ? line.substr(0, line.size() - 1) : line);
    return lines;
}

// The font library's entries, hidden ones too, so that a leftover is seen.
std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    // With the error code a missing folder gives an empty set instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

// Each test gets an empty library under a scratch folder. Inputs that a test makes itself go into
// root, beside the library, so that Entries(library) shows just what was put into the library.
class FontLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. A folder left by an
        // earlier process with the same id is removed before use.
        root = fs::temp_directory_path() / ("velquor-font-library-" + std::to_string(::getpid()));
        fs::remove_all(root);
        library = root / "library";
        fs::create_directories(library);
    }
    void TearDown() override { fs::remove_all(root); }

    // Sets the font and the library and nothing else. Without a name the folder is called after
    // the font's family, and without a stylesheet or a name map the font's own glyph names are
    // used.
    FontAddOptions Options(const std::string& font) const
    {
        FontAddOptions o;
        o.font = font;
        o.fontLibrary = library;
        return o;
    }

    fs::path root, library;
};

} // namespace

TEST(UnpackedFonts, WoffAndWoff2GiveTheFontTheyWrap)
{
    const std::string ttf = GlyphNamesOf(Read(kFixtures + "three-icons.ttf"));
    // Pins the expected text once, so that the comparisons below cannot pass with two equal error
    // texts. The glyphs come in the order of their code points.
    EXPECT_EQ(ttf, "home-fill U+EE26\nhome-line U+EE2B\nstar-fill U+F186\n");
    std::string font, error;
    ASSERT_TRUE(SfntFromWoff(Read(kFixtures + "three-icons.woff"), font, error)) << error;
    // What is compared is names and codes, not bytes, so the unpacked file may be laid out
    // differently from the original.
    EXPECT_EQ(GlyphNamesOf(font), ttf);
    ASSERT_TRUE(SfntFromWoff2(Read(kFixtures + "three-icons.woff2"), font, error)) << error;
    EXPECT_EQ(GlyphNamesOf(font), ttf);

    // Real fonts: every form of Material Design Icons gives the same glyphs.
    const std::string mdi = GlyphNamesOf(Read(kFonts + "mdi/fonts/materialdesignicons-webfont.ttf"));
    ASSERT_TRUE(SfntFromWoff(Read(kFonts + "mdi/fonts/materialdesignicons-webfont.woff"), font, error)) << error;
    EXPECT_EQ(GlyphNamesOf(font), mdi);
    ASSERT_TRUE(SfntFromWoff2(Read(kFonts + "mdi/fonts/materialdesignicons-webfont.woff2"), font, error)) << error;
    EXPECT_EQ(GlyphNamesOf(font), mdi);
}

TEST(UnpackedFonts, DamagedWoffIsRefusedWithItsReason)
{
    const std::string woff = Read(kFixtures + "three-icons.woff");
    // The cases patch the first table entry, which ends at byte 64: a header of 44 bytes and an
    // entry of 20. A missing fixture would read as empty and stops here.
    ASSERT_GT(woff.size(), 64u);
    // A WOFF table entry starts with the tag. The offset follows at +4, the stored length at +8
    // and the unpacked length at +12, each of four bytes.
    const std::size_t firstTable = 44;
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Changes one number in a fresh copy, so each case has a single thing wrong with it.
    auto with = [&woff](std::size_t at, std::uint32_t v) {
        std::string b = woff;
        Put32(b, at, v);
        return b;
    };
    std::string corrupt = woff;
    // Puts the offset together from its four bytes, high byte first. The cast to uint8_t comes
    // first because char may be signed, and a byte such as 0x90 would otherwise spread ones over
    // the higher bits.
    const std::uint32_t offset = (std::uint32_t(std::uint8_t(woff[firstTable + 4])) << 24) |
                                 (std::uint32_t(std::uint8_t(woff[firstTable + 5])) << 16) |
                                 (std::uint32_t(std::uint8_t(woff[firstTable + 6])) << 8) |
                                 std::uint8_t(woff[firstTable + 7]);
    // Overwrites the first eight bytes of the table's stored data and leaves the header and the
    // lengths correct, so the checks before unpacking all pass and the unpacking itself has to
    // fail.
    for (std::size_t k = offset; k < offset + 8 && k < corrupt.size(); ++k)
        corrupt[k] = static_cast<char>(0xFF);
    // The reasons differ by the check that stops the file. An unpacked length of 1 is less than
    // what is stored, while 0xFFFFFFF0 passes that comparison and fails on the total of 64 MB.
    const Case cases[] = {
        {"no header", "wOFF", "not a valid WOFF file (no WOFF header)"},
        {"truncated", woff.substr(0, woff.size() - 10),
         "not a valid WOFF file (damaged or truncated: the header gives another length)"},
        {"a table beyond the end", with(firstTable + 4, 0x7FFFFFF0),
         "not a valid WOFF file (a table lies outside the file)"},
        {"stored longer than unpacked", with(firstTable + 12, 1),
         "not a valid WOFF file (a table is longer stored than unpacked)"},
        {"a table that unpacks to 4 GB", with(firstTable + 12, 0xFFFFFFF0),
         "not a valid WOFF file (it unpacks to more than 64 MB)"},
        {"damaged compressed data", corrupt, "not a valid WOFF file (a table does not unpack)"},
    };
    for (const Case& c : cases) {
        // New strings for each case, so that a reason left over from the one before cannot pass
        // for this one's.
        std::string font, error;
        EXPECT_FALSE(SfntFromWoff(c.bytes, font, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(UnpackedFonts, DamagedWoff2IsRefused)
{
    std::string woff2 = Read(kFixtures + "three-icons.woff2");
    std::string font, error;
    EXPECT_FALSE(SfntFromWoff2(Read(kFixtures + "truncated.woff2"), font, error));
    EXPECT_EQ(error, "not a valid WOFF2 file (damaged or truncated)");
    // The field lies at byte 16 of the WOFF2 header. The value claims about 2 GB while the rest of
    // the file is intact, so the size limit is what refuses it.
    Put32(woff2, 16, 0x7FFFFFFF); // totalSfntSize
    EXPECT_FALSE(SfntFromWoff2(woff2, font, error));
    EXPECT_EQ(error, "the WOFF2 file unpacks to more than 64 MB");
}

TEST_F(FontLibrary, EachSourceGivesTheSameMap)
{
    // Bootstrap Icons ships WOFF/WOFF2 with a stylesheet and a JSON of names; its glyphs carry
    // the names too.
    const std::string bi = kFonts + "bootstrap-icons/";
    // Three libraries from one font: names from the stylesheet, names from the JSON, and, with
    // neither given, names from the glyphs. The first two also start from different font forms.
    FontAddOptions css = Options(bi + "fonts/bootstrap-icons.woff2");
    css.stylesheet = bi + "bootstrap-icons.css";
    css.name = "css";
    FontAddOptions json = Options(bi + "fonts/bootstrap-icons.woff");
    json.nameMap = bi + "bootstrap-icons.json";
    json.name = "json";
    FontAddOptions glyphs = Options(bi + "fonts/bootstrap-icons.woff2");
    glyphs.name = "glyphs";
    for (const FontAddOptions* o : {&css, &json, &glyphs}) {
        const FontAddReport r = AddFontLibrary(*o);
        EXPECT_EQ(r.folder, library / o->name);
        // A lower bound, because the map from glyph names has two entries fewer than the other
        // two.
        EXPECT_GE(r.icons, 2076u) << o->name;
    }
    const std::string fromCss = Read(library / "css/bootstrap-icons.json");
    // Equal byte for byte, so the order of the entries and the layout of the file agree as well,
    // not just the names.
    EXPECT_EQ(Read(library / "json/bootstrap-icons.json"), fromCss);
    EXPECT_NE(fromCss.find("\"f102\": {\"name\": \"alarm\"}"), std::string::npos);
    // The font from WOFF and from WOFF2 alike.
    EXPECT_EQ(GlyphNamesOf(Read(library / "css/bootstrap-icons.ttf")),
              GlyphNamesOf(Read(library / "json/bootstrap-icons.ttf")));

    // Glyph names are one per glyph: a code that shares its glyph with another (an alias) has
    // no name of its own there. Every other entry is the same.
    const std::set<std::string> all = MapLines(fromCss),
                                named = MapLines(Read(library / "glyphs/bootstrap-icons.json"));
    // std::includes needs both ranges sorted, which a std::set gives. It also shows that the
    // second set is not the larger one, so the subtraction below cannot wrap around.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), named.begin(), named.end()));
    EXPECT_EQ(all.size() - named.size(), 2u);
}

TEST_F(FontLibrary, AStylesheetAndEveryFontFormOfOneFontGiveOneMap)
{
    const std::string mdi = kFonts + "mdi/";
    std::string first;
    // The form serves both as the file's extension and as the library's name, so the three results
    // lie side by side.
    for (const char* form : {"ttf", "woff", "woff2"}) {
        FontAddOptions o = Options(mdi + "fonts/materialdesignicons-webfont." + form);
        o.stylesheet = mdi + "css/materialdesignicons.css";
        o.name = form;
        const FontAddReport r = AddFontLibrary(o);
        // The stylesheet has 7448 codes, and one of them, "blank", has no glyph in the font.
        EXPECT_EQ(r.icons, 7447u);
        EXPECT_EQ(r.prefix, "mdi-");
        // The one rule whose character the font lacks is told with its line.
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].what, "\"blank\": the font has no glyph for U+F68C");
        // The exact line would change with each release of the stylesheet. A large number is
        // enough to show that lines are counted through the whole file.
        EXPECT_GT(r.problems[0].line, 1000);
        const std::string map = Read(library / form / "materialdesignicons-webfont.json");
        // The first form's map becomes the one that the later forms are compared with.
        if (first.empty())
            first = map;
        EXPECT_EQ(map, first) << form;
    }
    // A code above U+FFFF keeps all five of its digits in the key.
    EXPECT_NE(first.find("\"f02dc\": {\"name\": \"home\"}"), std::string::npos);
    // A font that is already a TTF goes into the library unchanged, byte for byte.
    EXPECT_EQ(Read(library / "ttf/materialdesignicons-webfont.ttf"),
              Read(mdi + "fonts/materialdesignicons-webfont.ttf"));
}

TEST_F(FontLibrary, NamesKeepTheirOrderAndTheirFirstCode)
{
    // three-icons.ttf has U+EE26, U+EE2B and U+F186.
    const fs::path css = root / "icons.css";
    Write(css, ".x-star::before { content: \"\\f186\" }\n"
               ".x-home::before { content: \"\\ee26\" }\n"
               ".x-star::before { content: \"\\ee2b\" }\n"
               ".x-house::before { content: \"\\ee26\" }\n"
               ".x-none::before { content: \"\\e000\" }\n"
               ".x-say\\22 hi::before { content: \"\\ee2b\" }\n");
    FontAddOptions o = Options(kFixtures + "three-icons.ttf");
    o.stylesheet = css;
    o.name = "css";
    const FontAddReport r = AddFontLibrary(o);
    // Counts names, not entries: star, home and house, although house shares the entry of home.
    EXPECT_EQ(r.icons, 3u);
    ASSERT_EQ(r.problems.size(), 3u);
    EXPECT_EQ(r.problems[0].line, 3);
    EXPECT_EQ(r.problems[0].what, "\"star\" appears again; its first code is kept");
    EXPECT_EQ(r.problems[1].line, 5);
    EXPECT_EQ(r.problems[1].what, "\"none\": the font has no glyph for U+E000");
    // The module reads a map's strings as they stand, escapes and all, and decodes "&amp;".
    EXPECT_EQ(r.problems[2].line, 6);
    EXPECT_EQ(r.problems[2].what,
              "\"say\"hi\": a name cannot hold a quote, a backslash, an ampersand or a control character");
    // An alias shares its code's entry, as a second name.
    const std::string expected = "{\n  \"icons\": {\n    \"f186\": {\"name\": \"star\"},\n"
                                 "    \"ee26\": {\"name\": \"home\", \"name2\": \"house\"}\n  }\n}\n";
    EXPECT_EQ(Read(library / "css/three-icons.json"), expected);

    // A JSON of names gives the same map, a repeated member keeping its first code.
    const fs::path json = root / "icons.json";
    Write(json, "{\"star\": 61830, \"home\": \"ee26\",\n\"star\": 60971, \"house\": \"0xee26\"}");
    // The options are used again from the stylesheet run, so the stylesheet has to be emptied for
    // the JSON to be the one source of names.
    o.stylesheet.clear();
    o.nameMap = json;
    o.name = "json";
    const FontAddReport fromJson = AddFontLibrary(o);
    ASSERT_EQ(fromJson.problems.size(), 1u);
    EXPECT_EQ(fromJson.problems[0].line, 2);
    EXPECT_EQ(Read(library / "json/three-icons.json"), expected);
}

TEST_F(FontLibrary, AnOpenTypeFontIsCopiedAsItShips)
{
    // Font Awesome ships CFF outlines as FontAwesome.otf beside its WOFF2.
    const std::string fa = kFonts + "font-awesome/";
    FontAddOptions otf = Options(fa + "fonts/FontAwesome.otf");
    otf.stylesheet = fa + "css/font-awesome.css";
    // Its family name is that of the Font Awesome that comes with the module, which a library
    // of that name would never be shown with.
    try {
        AddFontLibrary(otf);
        // Reached when nothing was thrown. Without it the test would pass silently if the name
        // were accepted.
        ADD_FAILURE() << "no error";
    } catch (const FontLibraryError& e) {
        EXPECT_EQ(std::string(e.what()), otf.font.string() +
                                             ": its family name \"FontAwesome\" cannot name a library folder (a font "
                                             "that comes with the module goes by that name); give --name");
    }
    // The refusal comes before anything is created in the library, so no empty or half-made folder
    // stays behind.
    EXPECT_TRUE(Entries(library).empty());
    otf.name = "FA";
    const FontAddReport r = AddFontLibrary(otf);
    EXPECT_EQ(r.icons, 730u);
    // The file in the library is called .ttf whatever the outlines are. Its content is that of the
    // .otf, unchanged.
    EXPECT_EQ(Read(library / "FA/FontAwesome.ttf"), Read(fa + "fonts/FontAwesome.otf"));
    FontAddOptions woff2 = Options(fa + "fonts/fontawesome-webfont.woff2");
    woff2.stylesheet = otf.stylesheet;
    woff2.name = "woff2";
    AddFontLibrary(woff2);
    // With the same stylesheet the map does not depend on the form of the font. Its file takes the
    // name of the font file, so the two names differ while the contents agree.
    EXPECT_EQ(Read(library / "FA/FontAwesome.json"), Read(library / "woff2/fontawesome-webfont.json"));
}

TEST_F(FontLibrary, DefaultNameForceAndTheListing)
{
    const std::string ri = kFonts + "remixicon/";
    const FontAddReport added = AddFontLibrary(Options(ri + "remixicon.woff2"));
    EXPECT_EQ(added.folder, library / "remixicon"); // the family name
    EXPECT_EQ(added.source, "the font's glyph names");
    EXPECT_TRUE(added.problems.empty());

    // A different font file whose family name is the same, so its default folder is the one that
    // exists already.
    FontAddOptions again = Options(kFixtures + "three-icons.ttf"); // also "remixicon"
    EXPECT_THROW(AddFontLibrary(again), FontLibraryError);
    // The refused attempt must leave the older library in place, not just throw.
    EXPECT_TRUE(fs::exists(library / "remixicon/remixicon.ttf"));
    again.force = true;
    EXPECT_EQ(AddFontLibrary(again).icons, 3u);
    EXPECT_EQ(Entries(library), (std::set<std::string>{"remixicon"}));
    // Force replaces the whole folder and does not merge into it: remixicon.ttf and its map are
    // gone. The listing of the library just above shows that no working folder is left over
    // either.
    EXPECT_EQ(Entries(library / "remixicon"), (std::set<std::string>{"three-icons.json", "three-icons.ttf"}));

    fs::create_directories(library / "No Map");
    fs::create_directories(library / ".hidden");
    fs::create_directories(library / "Glyphicons Halflings"); // the module's own map, not "no map"
    // Gives the folder some content that is neither a font nor a map, so it is still listed, with
    // hasMap false and an empty family.
    Write(library / "No Map" / "readme.txt", "");
    Write(library / "loose.ttf", "");
    const std::vector<FontLibraryInfo> list = ListFontLibraries(library);
    // Three of the five entries: the hidden folder and the loose file are not libraries. The
    // checks below rely on the list being sorted by name.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Glyphicons Halflings");
    EXPECT_TRUE(list[0].builtIn);
    EXPECT_EQ(list[1].name, "No Map");
    EXPECT_FALSE(list[1].hasMap);
    EXPECT_FALSE(list[1].builtIn);
    EXPECT_EQ(list[1].family, "");
    EXPECT_EQ(list[2].name, "remixicon");
    EXPECT_EQ(list[2].icons, 3u);
    EXPECT_EQ(list[2].family, "remixicon");

    RemoveFontLibrary(library, "remixicon");
    EXPECT_EQ(Entries(library), (std::set<std::string>{".hidden", "Glyphicons Halflings", "No Map", "loose.ttf"}));
    // A library already removed, the parent folder, a plain file, and a path that leads out and
    // back to the library itself. Each has to be refused, as removal deletes a whole folder.
    for (const char* name : {"remixicon", "..", "loose.ttf", "../library"})
        EXPECT_THROW(RemoveFontLibrary(library, name), FontLibraryError) << name;
    EXPECT_TRUE(fs::exists(library / "loose.ttf"));
}

TEST_F(FontLibrary, HostileInputLeavesTheLibraryAsItWas)
{
    const fs::path big = root / "big.css";
    {
        // A rule that is valid in itself, so the size is the one thing to refuse. The temporary
        // stream is closed here, before the file is resized.
        std::ofstream(big) << ".x-a::before { content: \"\\f101\" }\n";
    }
    // 50u << 20 is 52,428,800 bytes, well above the limit of 16 MB. The file is lengthened with
    // zero bytes, so the test need not write them itself.
    fs::resize_file(big, 50u << 20);
    const fs::path text = root / "text.ttf";
    Write(text, "just some text, no font");
    const fs::path noIcons = root / "none.css";
    // An ::after rule does not count, since icon names are taken from ::before rules.
    Write(noIcons, ".other::after { content: \"x\" }");
    const fs::path badJson = root / "bad.json";
    // The value is missing on the second line, which is the line the message has to give.
    Write(badJson, "{\"home\": 61697,\n\"x\": }");
    const fs::path collection = root / "fonts.ttc";
    // The tag "ttcf" marks a font collection. The zeros after it make the file long enough to be
    // more than a bare tag.
    Write(collection, std::string("ttcf") + std::string(60, '\0'));
    const std::string mdiCss = kFonts + "mdi/css/materialdesignicons.css";
    const fs::path barCss = root / "bar.css";
    Write(barCss, "/* an escaped bar */\n.x-a\\7c b::before { content: \"\\ee26\" }");
    const fs::path noCodes = root / "codes.json";
    // Valid JSON, but neither a boolean nor text that is not hex gives a code point.
    Write(noCodes, "{\"home\": true, \"star\": \"zz\"}");
    const fs::path eot = root / "icons.eot";
    // An Embedded OpenType file is known by "LP" at byte 34, so 34 filler bytes go before it.
    Write(eot, std::string(34, '\x01') + "LP" + std::string(100, '\0'));
    fs::create_directories(library / "Taken");
    // The file that must survive every case below. The last case names this very folder and does
    // not set force.
    Write(library / "Taken" / "keep.txt", "mine");
    const std::string f = kFixtures;

    struct Case {
        const char* what;
        FontAddOptions options;
        std::string error;
    };
    // Starts from the plain options for a font and lets the case change them. The parameter is
    // auto because each lambda has a type of its own.
    auto with = [this](const std::string& font, auto change) {
        FontAddOptions o = Options(font);
        change(o);
        return o;
    };
    auto none = [](FontAddOptions&) {};
    // Each message is written out in full, with the path or name it starts with, so it also shows
    // which of several inputs is blamed: the font, its stylesheet or its JSON.
    const Case cases[] = {
        {"a stylesheet of 50 MB", with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.stylesheet = big; }),
         big.string() + ": a stylesheet larger than 16 MB; no icon font's comes near it"},
        {"a truncated WOFF2", with(f + "truncated.woff2", none),
         f + "truncated.woff2: not a valid WOFF2 file (damaged or truncated)"},
        {"a font without glyph names and no other source", with(f + "no-glyph-names.ttf", none),
         f + "no-glyph-names.ttf: the font has no glyph names; give its stylesheet (--css) or a JSON of names (--map)"},
        {"no such font", with(f + "missing.ttf", none), f + "missing.ttf: no such file"},
        {"a folder as the font", with(f, none), f + ": not a regular file"},
        {"not a font", with(text.string(), none), text.string() + ": not a font (TrueType, OpenType, WOFF or WOFF2)"},
        {"a collection", with(collection.string(), none),
         collection.string() + ": a font collection; give one font of it"},
        {"a stylesheet without icon rules",
         with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.stylesheet = noIcons; }),
         noIcons.string() + ": no icons: no rule \".NAME::before\" gives one character"},
        {"another font's stylesheet", with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.stylesheet = mdiCss; }),
         mdiCss + ": no icons: the font has a glyph for none of its 7448 icon codes (are they another font's names?)"},
        {"names that the module cannot hold",
         with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.stylesheet = barCss; }),
         barCss.string() + ": no icons: every name was left out (line 2: \"a|b\": a name cannot hold a vertical bar)"},
        {"a JSON without codes", with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.nameMap = noCodes; }),
         noCodes.string() + ": no icons: no entry gives a code point"},
        {"an Embedded OpenType font", with(eot.string(), none),
         eot.string() + ": an Embedded OpenType (.eot) font; give the .woff2, .woff or .ttf that ships beside it"},
        {"a JSON that does not parse", with(f + "three-icons.ttf", [&](FontAddOptions& o) { o.nameMap = badJson; }),
         badJson.string() + ": line 2: not valid JSON (expected a value)"},
        {"a name that leaves the folder", with(f + "three-icons.ttf", [](FontAddOptions& o) { o.name = "../out"; }),
         "\"../out\" cannot name a library folder: not one plain folder name"},
        {"a hidden name", with(f + "three-icons.ttf", [](FontAddOptions& o) { o.name = ".x"; }),
         "\".x\" cannot name a library folder: a hidden folder name"},
        {"a name the editor would cut", with(f + "three-icons.ttf", [](FontAddOptions& o) { o.name = "Icons 2.1"; }),
         "\"Icons 2.1\" cannot name a library folder: the editor would list it without the part after its last dot"},
        {"the name of a font that comes with the module",
         with(f + "three-icons.ttf", [](FontAddOptions& o) { o.name = "Material Icons"; }),
         "\"Material Icons\" cannot name a library folder: a font that comes with the module goes by that name"},
        {"an existing library", with(f + "three-icons.ttf", [](FontAddOptions& o) { o.name = "Taken"; }),
         (library / "Taken").string() + ": already exists; give --force to replace it"},
    };
    for (const Case& c : cases) {
        // Another type of exception is not caught here and ends the test as a failure, so each
        // refusal has to arrive as a FontLibraryError.
        try {
            AddFontLibrary(c.options);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FontLibraryError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
        // Checked after each case and not once at the end, so a leftover is reported with the
        // input that caused it. Hidden entries are seen too, which covers a working folder that
        // was not cleared away.
        EXPECT_EQ(Entries(library), (std::set<std::string>{"Taken"})) << c.what;
        EXPECT_EQ(Entries(library / "Taken"), (std::set<std::string>{"keep.txt"})) << c.what;
    }
}
