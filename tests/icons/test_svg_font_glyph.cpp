// Glyph outlines from the SVG fonts, checked against a standard XML parser's reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "core/quarnel_extension.h"
#include "icons/icon_tables.h"
#include "platform/text.h"

namespace {

using platform::U16;

const std::string kAssets = VELQUOR_ASSET_DIR;
const std::string kFixtures = std::string(VELQUOR_FIXTURES) + "/icons/";

// key -> d as Python's xml.dom reads the font; empty when Python is not at hand.
std::map<std::string, std::string> ReferenceGlyphs(const std::string& svg, const std::string& mode)
{
    std::map<std::string, std::string> glyphs;
    const std::string command =
        "python3 '" + kFixtures + "svg_font_reference.py' '" + svg + "' " + mode + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return glyphs;
    std::string out;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    for (std::size_t pos = 0; pos < out.size();) {
        std::size_t eol = out.find('\n', pos);
        if (eol == std::string::npos)
            eol = out.size();
        const std::string line = out.substr(pos, eol - pos);
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            glyphs.emplace(line.substr(0, tab), line.substr(tab + 1));
        pos = eol + 1;
    }
    return glyphs;
}

std::string Hex4(char16_t c)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04x", static_cast<unsigned>(c));
    return b;
}

TEST(SvgFontGlyph, FontAwesomeMatchesAStandardParser)
{
    const std::string svg = kAssets + "/fontawesome/fontawesome-webfont.svg";
    const auto reference = ReferenceGlyphs(svg, "unicode");
    if (reference.empty())
        GTEST_SKIP() << "python3 with xml.dom is needed for the reference reading";
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(u"", U16(kAssets + "/fontawesome/"));
    for (std::size_t i = 0; i < FontAwesomeIconTableSize; ++i) {
        const auto& row = FontAwesomeIconTable[i];
        int em = -1, advance = -1;
        const std::string d = platform::ToUtf8(ext.GetFontAwesomeSVG(row.name, em, advance));
        const auto it = reference.find(Hex4(row.code));
        ASSERT_NE(it, reference.end()) << platform::ToUtf8(row.name);
        EXPECT_FALSE(d.empty()) << platform::ToUtf8(row.name);
        EXPECT_EQ(d, it->second) << platform::ToUtf8(row.name);
        EXPECT_EQ(em, 1792);
        EXPECT_EQ(advance, 1536);
    }
}

TEST(SvgFontGlyph, MaterialIconsMatchesAStandardParser)
{
    const std::string svg = kAssets + "/font-library/Material Icons/MaterialIcons-Regular.svg";
    // A third of its outlines run over several lines; the reader deletes those line breaks (a
    // conforming parser makes them spaces), each of which stands before a path command.
    const auto reference = ReferenceGlyphs(svg, "name delete-breaks");
    if (reference.empty())
        GTEST_SKIP() << "python3 with xml.dom is needed for the reference reading";
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(U16(kAssets + "/font-library/"), u"");
    for (std::size_t i = 0; i < MaterialIconTableSize; ++i) {
        const auto& row = MaterialIconTable[i];
        int em = -1, advance = -1;
        const std::string d = platform::ToUtf8(ext.GetMaterialIconSVG(row.name, em, advance));
        const auto it = reference.find(platform::ToUtf8(row.name));
        ASSERT_NE(it, reference.end()) << platform::ToUtf8(row.name);
        EXPECT_FALSE(d.empty()) << platform::ToUtf8(row.name);
        EXPECT_EQ(d, it->second) << platform::ToUtf8(row.name);
        EXPECT_EQ(em, 512);
        EXPECT_EQ(advance, 512);
    }
}

TEST(SvgFontGlyph, SmallFonts)
{
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(U16(kFixtures + "svg-library/"), U16(kFixtures + "svg-fa/"));
    int em = -1, advance = -1;
    // the first glyph that matches; line breaks in the value are gone
    EXPECT_EQ(ext.GetFontAwesomeSVG(u"th", em, advance), u"M0 0h10v10z");
    EXPECT_EQ(em, 2048);
    EXPECT_EQ(advance, 1000); // the font's default, not the glyph's own
    // upper-case hexadecimal digits are not the reference form
    em = advance = -1;
    EXPECT_EQ(ext.GetFontAwesomeSVG(u"home", em, advance), u"");
    EXPECT_EQ(em, 2048);
    EXPECT_EQ(advance, 1000);
    // a name outside the table reaches no element: the outputs keep their values
    em = advance = -1;
    EXPECT_EQ(ext.GetFontAwesomeSVG(u"TH", em, advance), u"");
    EXPECT_EQ(em, -1);
    EXPECT_EQ(advance, -1);

    EXPECT_EQ(ext.GetMaterialIconSVG(u"3d rotation", em, advance), u"M256 512c134 0 244 -103 255 -234h-32z");
    EXPECT_EQ(em, 480);
    EXPECT_EQ(advance, 512);
    em = advance = -1;
    EXPECT_EQ(ext.GetMaterialIconSVG(u"3D rotation", em, advance), u"");
    EXPECT_EQ(em, -1);
    EXPECT_EQ(ext.GetMaterialIconSVG(u"home", em, advance), u"M1 2z");

    // font-face after the matching glyph leaves the em size alone
    CQuarnelExtension late;
    late.SetFontLibraryFolder(u"", U16(kFixtures + "svg-fa-face-after/"));
    em = advance = -1;
    EXPECT_EQ(late.GetFontAwesomeSVG(u"th", em, advance), u"M1 1z");
    EXPECT_EQ(em, -1);
    EXPECT_EQ(advance, 1200);

    // no file
    CQuarnelExtension none;
    none.SetFontLibraryFolder(U16(kFixtures + "no-such/"), U16(kFixtures + "no-such/"));
    em = advance = -1;
    EXPECT_EQ(none.GetFontAwesomeSVG(u"th", em, advance), u"");
    EXPECT_EQ(none.GetMaterialIconSVG(u"home", em, advance), u"");
    EXPECT_EQ(em, -1);
    EXPECT_EQ(advance, -1);
}

} // namespace
