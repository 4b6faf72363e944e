#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <regex>

#include "output_fixture.h"

namespace {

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
        << R"( "1e002": {"name": "music"}, "e005": {"name": "glass"}}})";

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
    EXPECT_EQ(Svg(own, u"music"), Svg(builtIn, u"e002"));    // read modulo 65536
    EXPECT_NE(Svg(own, u"music"), Svg(own, u"glass"));
    fs::remove_all(library);
}
