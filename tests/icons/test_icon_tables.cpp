// The built-in tables and their direct lookups.
#include <gtest/gtest.h>

#include <set>

#include "core/quarnel_extension.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"

namespace {

// Pins the built-in icon tables by row count, order and chosen rows, so that an accidental edit to
// the data fails here. The name lookups are checked against the same rows, including what they
// give for a name they lack. The last two tests cover the step before any lookup: which font names
// count as built in, and that such a name leads to its font's shared map and not to the library
// folder.
TEST(IconTables, SizesAndDistinctCodes)
{
    EXPECT_EQ(FontAwesomeIconTableSize, 636u);
    EXPECT_EQ(MaterialIconTableSize, 932u);
    EXPECT_EQ(GlyphiconsCodeTableSize, 260u);
    EXPECT_EQ(IconFallbackCharactersSize, 94u);

    // Sets drop repeated codes, so size against row count shows how many rows reuse one: 636 - 633
    // = 3 for Font Awesome, 260 - 258 = 2 for Glyphicons. They also sort, so begin and rbegin are
    // the lowest and highest code.
    std::set<char16_t> fa, md, gl;
    for (std::size_t i = 0; i < FontAwesomeIconTableSize; ++i)
        fa.insert(FontAwesomeIconTable[i].code);
    for (std::size_t i = 0; i < MaterialIconTableSize; ++i)
        md.insert(MaterialIconTable[i].code);
    for (std::size_t i = 0; i < GlyphiconsCodeTableSize; ++i)
        gl.insert(GlyphiconsCodeTable[i]);
    EXPECT_EQ(fa.size(), 633u);
    EXPECT_EQ(*fa.begin(), 0xF000);
    EXPECT_EQ(*fa.rbegin(), 0xF2B4);
    EXPECT_EQ(md.size(), 932u);
    EXPECT_EQ(*md.begin(), 0xE000);
    EXPECT_EQ(*md.rbegin(), 0xEB4C);
    EXPECT_EQ(gl.size(), 258u);
}

TEST(IconTables, FirstLastAndTellingRows)
{
    EXPECT_EQ(std::u16string(FontAwesomeIconTable[0].name), u"500px");
    EXPECT_EQ(FontAwesomeIconTable[0].code, 0xF26E);
    EXPECT_EQ(std::u16string(FontAwesomeIconTable[FontAwesomeIconTableSize - 1].name), u"youtube-square");
    EXPECT_EQ(std::u16string(MaterialIconTable[0].name), u"3d rotation");
    EXPECT_EQ(MaterialIconTable[0].code, 0xE84D);
    EXPECT_EQ(std::u16string(MaterialIconTable[MaterialIconTableSize - 1].name), u"zoom out map");
    EXPECT_EQ(MaterialIconTable[MaterialIconTableSize - 1].code, 0xE56B);

    // Some names share a code on purpose: genderless and circle-thin, facebook and facebook-f, inr
    // and rupee. Each must still be found by its own name.
    const struct {
        const char16_t* name;
        char16_t code;
    } fontAwesome[] = {
        {u"th", 0xF00A},         {u"home", 0xF015},        {u"envelope", 0xF0E0},   {u"facebook", 0xF09A},
        {u"twitter", 0xF099},    {u"instagram", 0xF16D},   {u"youtube", 0xF167},    {u"vimeo", 0xF27D},
        {u"linkedin", 0xF0E1},   {u"whatsapp", 0xF232},    {u"glass", 0xF000},      {u"font-awesome", 0xF2B4},
        {u"genderless", 0xF1DB}, {u"circle-thin", 0xF1DB}, {u"facebook-f", 0xF09A}, {u"rupee", 0xF156},
        {u"inr", 0xF156},        {u"edit", 0xF044},        {u"gear", 0xF013},       {u"car", 0xF1B9},
        {u"university", 0xF19C},
    };
    for (const auto& row : fontAwesome)
        EXPECT_EQ(GetFontAwesomeGlyph(row.name), std::u16string(1, row.code)) << int(row.code);

    EXPECT_EQ(GetMaterialIconGlyph(u"home"), u"\uE88A");
    EXPECT_EQ(GetMaterialIconGlyph(u"check box"), u"\uE834");
    EXPECT_EQ(GetMaterialIconGlyph(u"zoom out map"), u"\uE56B");
}

// Rows stand in name order apart from the few runs the module keeps in its own order.
TEST(IconTables, FontAwesomeRowOrder)
{
    const std::set<std::u16string> kept = {
        u"commenting",     u"edge",          u"forumbee", u"font-awesome", u"fort-awesome", u"hourglass-start",
        u"hourglass-half", u"hourglass-end", u"openid",   u"refresh",      u"sign-language"};
    // The row reported is the one after a break in order, which need not be the misplaced one: a
    // "zoom" put between "adjust" and "adn" is reported at "adn". A repeated name fails too, since
    // the comparison is strict.
    for (std::size_t i = 1; i < FontAwesomeIconTableSize; ++i) {
        const std::u16string a = FontAwesomeIconTable[i - 1].name, b = FontAwesomeIconTable[i].name;
        if (!(a < b)) {
            EXPECT_TRUE(kept.count(b)) << i;
        }
    }
    for (std::size_t i = 1; i < MaterialIconTableSize; ++i)
        EXPECT_LT(std::u16string(MaterialIconTable[i - 1].name), std::u16string(MaterialIconTable[i].name));
}

TEST(IconTables, LookupsAreExact)
{
    EXPECT_EQ(GetFontAwesomeGlyph(u"TH"), u"");
    EXPECT_EQ(GetFontAwesomeGlyph(u"no-such-icon"), u"");
    EXPECT_EQ(GetFontAwesomeGlyph(u""), u"");
    // A Material miss gives U+E88A, the glyph of "home", where a Font Awesome miss gives an empty
    // string. A caller therefore cannot tell a Material miss from "home" by the result.
    EXPECT_EQ(GetMaterialIconGlyph(u"3D rotation"), u"\uE88A");
    EXPECT_EQ(GetMaterialIconGlyph(u"3d_rotation"), u"\uE88A");
    EXPECT_EQ(GetMaterialIconGlyph(u"3d rotation"), u"\uE84D");
}

TEST(IconTables, GlyphiconsAndFallbackOrder)
{
    EXPECT_EQ(GlyphiconsCodeTable[0], 0x002A);
    EXPECT_EQ(GlyphiconsCodeTable[7], 0xE001);
    EXPECT_EQ(GlyphiconsCodeTable[GlyphiconsCodeTableSize - 1], 0xE260);
    // The string is built from the stated count, 26 + 26 + 10 + 32 = 94 characters. Lower case
    // must stay first, because a search that ignores case takes the first match.
    EXPECT_EQ(std::u16string(IconFallbackCharacters, IconFallbackCharactersSize),
              u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`-=[]\\;',./~!@#$%^&*()_+{}|:\"<>?");
}

TEST(IconFontDiscovery, LibraryTests)
{
    EXPECT_TRUE(IsFontAwesome(u"Font Awesome"));
    EXPECT_TRUE(IsFontAwesome(u"FontAwesome"));
    EXPECT_FALSE(IsFontAwesome(u"FONTAWESOME"));
    EXPECT_FALSE(IsFontAwesome(u"font awesome"));
    EXPECT_FALSE(IsFontAwesome(u"Font Awesome 5 Solid"));
    EXPECT_TRUE(IsMaterialIcons(u"Material Icons"));
    EXPECT_FALSE(IsMaterialIcons(u"material icons"));
}

// Every name the list gives a built-in font takes that font's map; "FontAwesome" used to fall
// through to the font library and its fallback characters.
TEST(IconFontDiscovery, EveryBuiltInNameTakesItsFontsMap)
{
    CQuarnelExtension ext;
    // With no library folder to find, a name that is not built in can only get the fallback map.
    ext.fontLibraryFolder = u"/nonexistent/";
    const struct {
        const char16_t* name;
        const char16_t* sameAs;
        BuiltInFont font;
    } cases[] = {
        {u"FontAwesome", u"Font Awesome", BuiltInFont::fontAwesome},
        {u"Material Icons", u"Material Icons", BuiltInFont::materialIcons},
        {u"GLYPHICONS halflings", u"Glyphicons Halflings", BuiltInFont::glyphicons},
        {u"font awesome", u"Feather", BuiltInFont::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuiltInFontOf(c.name), c.font) << testing::PrintToString(std::u16string(c.name));
        // This compares the maps' identity, not their entries: two spellings must share one map
        // object, and so must two unknown names.
        EXPECT_EQ(ext.SharedIconFontMap(c.name), ext.SharedIconFontMap(c.sameAs))
            << testing::PrintToString(std::u16string(c.name));
    }
    // Without this, the loop's map comparisons would also hold if every name were given the
    // fallback.
    EXPECT_NE(ext.SharedIconFontMap(u"FontAwesome"), ext.SharedIconFontMap(u"Feather"));
}

} // namespace
