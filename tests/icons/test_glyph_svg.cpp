#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/quarnel_extension.h"
#include "platform/text.h"

namespace {

void UseAssetFonts(CQuarnelExtension& e)
{
    e.SetFontLibraryFolder(u"" VELQUOR_ASSET_DIR "/font-library/", u"" VELQUOR_ASSET_DIR "/fontawesome/");
}

std::string U8(std::u16string_view s) { return platform::ToUtf8(s); }

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Svg(CQuarnelExtension& e, std::u16string_view icon, std::u16string_view cls = u"c")
{
    return U8(e.GetIconSVG(icon, cls));
}

std::string PathData(const std::string& svg)
{
    const std::size_t at = svg.find(" d=\"");
    return at == std::string::npos ? "?" : svg.substr(at + 4, svg.find('"', at + 4) - at - 4);
}

struct Box {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

// The bounding box of every point of the path data.
Box Bounds(const std::string& d)
{
    Box b;
    static const std::regex pair("(-?[0-9]+) (-?[0-9]+)");
    for (std::sregex_iterator it(d.begin(), d.end(), pair), end; it != end; ++it) {
        const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

std::string Element(const std::string& cls, int box, const std::string& d)
{
    const std::string s = std::to_string(box);
    return "<svg class=\"" + cls + "\" viewBox=\"0 0 " + s + " " + s +
           "\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\r\n   <g transform=\"scale(1)\">\r\n"
           "   <path d=\"" +
           d + "\"/>\r\n   </g>\r\n</svg>\r\n";
}

} // namespace

TEST(GlyphSvg, ElementTextAndBoxSize)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    const std::string item = Svg(e, u"envelope", u"$ID$-icon");
    EXPECT_EQ(item, Element("$ID$-icon", 240, PathData(item)));
    EXPECT_EQ(PathData(item).substr(0, 1), "M");
    const std::string button = Svg(e, u"th", u"$ID$-button-icon");
    EXPECT_EQ(button, Element("$ID$-button-icon", 240, PathData(button)));

    e.itemIconSize = 10;
    const std::string small = Svg(e, u"envelope");
    EXPECT_EQ(small, Element("c", 100, PathData(small)));
    EXPECT_LE(Bounds(PathData(small)).maxX, 100);
}

TEST(GlyphSvg, FailuresGiveEmptyPathData)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    EXPECT_EQ(Svg(e, u"no-such-icon"), Element("c", 240, ""));
    EXPECT_EQ(Svg(e, u"Envelope"), Element("c", 240, "")); // the table is case-sensitive

    // No font has an em size of 0 or below; the view box still carries the size as it is.
    for (const int size : {0, -3}) {
        e.itemIconSize = size;
        EXPECT_EQ(Svg(e, u"envelope"), Element("c", size * 10, "")) << size;
    }
    e.breakpointData[u"3"] = u"x|300|20";
    e.LoadBreakpointData(3, 0);
    EXPECT_EQ(Svg(e, u"info"), Element("c", 0, ""));
    e.itemIconSize = 24;

    e.SetFontLibraryFolder(u"/nonexistent/", u"/nonexistent/");
    EXPECT_EQ(Svg(e, u"envelope"), Element("c", 240, ""));
    e.iconFontName = u"Material Icons";
    EXPECT_EQ(Svg(e, u"alarm"), Element("c", 240, ""));
    e.iconFontName = u"../fontawesome";
    EXPECT_EQ(Svg(e, u"e001"), Element("c", 240, ""));
}

TEST(GlyphSvg, NarrowGlyphIsCentred)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    for (const char16_t* icon : {u"info", u"mobile", u"exclamation"}) {
        const Box b = Bounds(PathData(Svg(e, icon)));
        const int w = b.maxX - b.minX, h = b.maxY - b.minY;
        ASSERT_LT(w, 240) << U8(icon);
        EXPECT_NEAR(b.minX, (240 - w) / 2.0, 0.5) << U8(icon);
        EXPECT_NEAR(b.maxX, (240 + w) / 2.0, 0.5) << U8(icon);
        EXPECT_NEAR(b.minY, (240 - h) / 2.0, 0.5) << U8(icon);
    }
    // A glyph as wide as the box stays at the origin, also vertically.
    const Box wide = Bounds(PathData(Svg(e, u"envelope")));
    EXPECT_EQ(wide.minX, 0);
    EXPECT_EQ(wide.minY, 0);
}

TEST(GlyphSvg, PathGrammar)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    // "windows" is four straight-edged panes, each closed by a line: "Z " and the separating
    // space stand before the next "M".
    const std::string panes = PathData(Svg(e, u"windows"));
    EXPECT_TRUE(std::regex_match(panes, std::regex("(M\\d+ \\d+( L\\d+ \\d+)+Z  ){3}M\\d+ \\d+( L\\d+ \\d+)+Z ")))
        << panes;
    // A figure that ends with a curve is closed by the "Z " before the next figure; the last
    // one stays open.
    const std::string th = PathData(Svg(e, u"th"));
    EXPECT_NE(th.find(" Z M"), std::string::npos);
    EXPECT_TRUE(std::regex_search(th, std::regex("C\\d+ \\d+, \\d+ \\d+, \\d+ \\d+$"))) << th;
    // Curves come as cubic triples.
    const std::string envelope = PathData(Svg(e, u"envelope"));
    EXPECT_TRUE(std::regex_search(envelope, std::regex("C\\d+ \\d+, \\d+ \\d+, \\d+ \\d+ ")));
    EXPECT_EQ(envelope.find("Q"), std::string::npos);
}

TEST(GlyphSvg, MaterialIconsAndFontLibraryGlyphs)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"Material Icons";
    EXPECT_NE(PathData(Svg(e, u"alarm")), "");
    EXPECT_EQ(Svg(e, u"no such icon"), Svg(e, u"home")); // U+E88A stands in

    e.iconFontName = u"Glyphicons Halflings";
    const std::string known = Svg(e, u"e001");
    EXPECT_NE(PathData(known), "");
    // Map names match exactly: other capitals fall back to U+F100 like any unknown name.
    EXPECT_EQ(Svg(e, u"E001"), Svg(e, u"no-such-icon"));
    EXPECT_NE(Svg(e, u"E001"), known);
}

TEST(GlyphSvg, FontLibraryMapCodes)
{
    // A library of our own over the Glyphicons font, with a JSON map in the three code forms.
    namespace fs = std::filesystem;
    const fs::path library = fs::temp_directory_path() / ("velquor-svg-library-" + std::to_string(::getpid()));
    fs::remove_all(library);
    fs::create_directories(library / "Halflings");
    fs::copy_file(VELQUOR_ASSET_DIR "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf",
                  library / "Halflings" / "halflings.ttf");
    std::ofstream(library / "Halflings" / "map.json")
        << R"({"icons": {"e001": {"name": "glass"}, "0x2B": {"name": "plus"}, "*": {"name": "asterisk"},)"
        << R"( "11e002": {"name": "music"}, "1e002": {"name": "astral"}, "e005": {"name": "glass"}}})";

    CQuarnelExtension builtIn;
    UseAssetFonts(builtIn);
    builtIn.iconFontName = u"Glyphicons Halflings";
    CQuarnelExtension own;
    own.SetFontLibraryFolder(platform::U16(library.string()) + u"/", u"");
    own.iconFontName = u"Halflings";

    EXPECT_NE(PathData(Svg(own, u"glass")), "");
    EXPECT_EQ(Svg(own, u"glass"), Svg(builtIn, u"e001")); // the first entry of a name counts
    EXPECT_NE(Svg(own, u"glass"), Svg(builtIn, u"e005"));
    EXPECT_EQ(Svg(own, u"plus"), Svg(builtIn, u"002b"));
    EXPECT_EQ(Svg(own, u"asterisk"), Svg(builtIn, u"002a")); // a one-character code is the character
    EXPECT_EQ(Svg(own, u"music"), Svg(builtIn, u"e002"));    // no code point: read modulo 65536
    EXPECT_NE(Svg(own, u"music"), Svg(own, u"glass"));
    EXPECT_NE(Svg(own, u"astral"), Svg(own, u"music")); // U+1E002, which this font lacks
    fs::remove_all(library);
}

TEST(GlyphSvg, CodePointsBeyondTheBasicPlane)
{
    // Material Design Icons keeps every icon above U+FFFF: the outline is that of the whole
    // code point, as FreeType reads it, and not that of the code modulo 65536.
    namespace fs = std::filesystem;
    const fs::path font = VELQUOR_ASSET_DIR "/icon-fonts/mdi/fonts/materialdesignicons-webfont.ttf";
    const fs::path library = fs::temp_directory_path() / ("velquor-svg-astral-" + std::to_string(::getpid()));
    fs::remove_all(library);
    fs::create_directories(library / "MDI");
    fs::copy_file(font, library / "MDI" / "mdi.ttf");
    std::ofstream(library / "MDI" / "map.json") << R"({"icons": {"f02dc": {"name": "home"}, "02dc": {"name": "low"}}})";
    CQuarnelExtension e;
    e.SetFontLibraryFolder(platform::U16(library.string()) + u"/", u"");
    e.iconFontName = u"MDI";

    FT_Library ft;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    ASSERT_EQ(FT_New_Face(ft, font.string().c_str(), 0, &face), 0);
    const FT_UInt index = FT_Get_Char_Index(face, 0xF02DC);
    ASSERT_NE(index, 0u);
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    const int contours = face->glyph->outline.n_contours;
    const double scale = 240.0 / face->units_per_EM;
    const double width = face->glyph->metrics.width * scale, height = face->glyph->metrics.height * scale;
    FT_Done_Face(face);
    FT_Done_FreeType(ft);

    const std::string d = PathData(Svg(e, u"home"));
    ASSERT_NE(d, "");
    EXPECT_NE(d, PathData(Svg(e, u"low")));
    std::size_t figures = 0;
    for (char c : d)
        figures += c == 'M';
    EXPECT_EQ(figures, static_cast<std::size_t>(contours));
    const Box b = Bounds(d);
    EXPECT_NEAR(b.maxX - b.minX, width, 1.5);
    EXPECT_NEAR(b.maxY - b.minY, height, 1.5);
    fs::remove_all(library);
}

namespace {

std::uint16_t Be16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t Be32(const std::string& b, std::size_t at)
{
    return (std::uint32_t{Be16(b, at)} << 16) | Be16(b, at + 2);
}

void Put16(std::string& b, unsigned v)
{
    b += static_cast<char>((v >> 8) & 0xFF);
    b += static_cast<char>(v & 0xFF);
}

void Put32(std::string& b, std::uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

// The TrueType font at from with its character map replaced by a symbol map only, as older
// icon fonts have it: U+F061 and up give the glyphs of the given characters in turn.
void WriteSymbolFont(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::vector<char16_t>& characters)
{
    std::vector<unsigned> glyphs;
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, from.string().c_str(), 0, &face), 0);
    for (char16_t c : characters)
        glyphs.push_back(FT_Get_Char_Index(face, c));
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Format 4, platform 3 encoding 0: one segment through the glyph array, and the end mark.
    const unsigned first = 0xF061, last = first + static_cast<unsigned>(glyphs.size()) - 1;
    std::string sub;
    // format, length, language, 2 x segments, search range, entry selector, range shift;
    // end codes, padding, start codes, deltas, range offsets (the first to the glyph array).
    for (unsigned v : {4u, 16u + 16u + 2u * static_cast<unsigned>(glyphs.size()), 0u, 4u, 4u, 1u, 0u, last, 0xFFFFu, 0u,
                       first, 0xFFFFu, 0u, 1u, 4u, 0u})
        Put16(sub, v);
    for (unsigned g : glyphs)
        Put16(sub, g);
    std::string cmap;
    for (unsigned v : {0u, 1u, 3u, 0u}) // version, one subtable: platform 3, encoding 0
        Put16(cmap, v);
    Put32(cmap, 12);
    cmap += sub;

    const std::string font = ReadFile(from);
    std::map<std::string, std::string> tables;
    for (unsigned i = 0, n = Be16(font, 4); i < n; ++i) {
        const std::size_t entry = 12 + 16 * i;
        tables[font.substr(entry, 4)] = font.substr(Be32(font, entry + 8), Be32(font, entry + 12));
    }
    tables["cmap"] = cmap;
    std::string head = font.substr(0, 12), body;
    const std::size_t start = 12 + 16 * tables.size();
    for (const auto& [tag, data] : tables) {
        head += tag;
        Put32(head, 0); // checksums are not checked by the reader
        Put32(head, static_cast<std::uint32_t>(start + body.size()));
        Put32(head, static_cast<std::uint32_t>(data.size()));
        body += data;
        body.resize((body.size() + 3) & ~std::size_t{3}, '\0');
    }
    std::ofstream(to, std::ios::binary) << head << body;
}

} // namespace

TEST(GlyphSvg, SymbolEncodedFontLibraryFont)
{
    namespace fs = std::filesystem;
    const fs::path library = fs::temp_directory_path() / ("velquor-svg-symbol-" + std::to_string(::getpid()));
    fs::remove_all(library);
    fs::create_directories(library / "Symbols");
    WriteSymbolFont(VELQUOR_ASSET_DIR "/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf",
                    library / "Symbols" / "symbols.ttf", {0xE001, 0xE002});

    CQuarnelExtension builtIn;
    UseAssetFonts(builtIn);
    builtIn.iconFontName = u"Glyphicons Halflings";
    CQuarnelExtension own;
    own.SetFontLibraryFolder(platform::U16(library.string()) + u"/", u"");
    own.iconFontName = u"Symbols";

    // Without a map the fallback characters name the icons: "a" is the symbol code U+F061.
    EXPECT_NE(PathData(Svg(builtIn, u"e001")), "");
    EXPECT_EQ(Svg(own, u"a"), Svg(builtIn, u"e001"));
    EXPECT_EQ(Svg(own, u"b"), Svg(builtIn, u"e002"));
    // A map names the symbol codes themselves.
    std::ofstream(library / "Symbols" / "map.json") << R"({"icons": {"f062": {"name": "music"}}})";
    EXPECT_EQ(Svg(own, u"music"), Svg(builtIn, u"e002"));
    fs::remove_all(library);
}
