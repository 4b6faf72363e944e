// The icon fonts of a published page: the stylesheet cut to the classes in use, the code points
// of `content` strings, and the subset WOFF2 of real icon fonts.
#include <gtest/gtest.h>

#include "font_import/font_face.h"
#include "font_import/sfnt_from_woff2.h"
#include "host/publish/site_fonts.h"
#include "web_font/font_subset.h"

#include <QFile>
#include <algorithm>
#include <string>

namespace {

std::string ReadFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

TEST(PageFonts, RulesForTheClassesInUse)
{
    const QString css =
        QStringLiteral("/*! banner { with braces } */@font-face{font-family:'X';src:url('x.ttf')}"
                       ".fa{display:inline-block;font:14px/1 X}.fa-lg{font-size:1.3em}.fa-ul>li{position:relative}"
                       ".fa.fa-spin{animation:s 2s}@keyframes s{0%{transform:none}100%{transform:rotate(1turn)}}"
                       ".fa-envelope-o:before,.fa-envelope:before{content:\"\\f0e0\"}"
                       ".fa-home:before{content:'\\f015'}:root .fa-home{filter:none}"
                       "@media print{.fa-home:before{content:\"\"}}.fa-th::before{content:\"\\f00a\"}"
                       "div.fa-th{color:red}#x .fa-th{color:red}.fa-th[title]{color:red}.fa-b{content:\"}\"}");
    const QSet<QString> used{"fa", "fa-envelope", "fa-th", "menu-item"};
    EXPECT_EQ(RulesForClasses(css, used).toStdString(), ".fa{display:inline-block;font:14px/1 X}\r\n"
                                                        ".fa-envelope:before{content:\"\\f0e0\"}\r\n"
                                                        ".fa-th::before{content:\"\\f00a\"}\r\n");
    EXPECT_EQ(RulesForClasses(css, {}), QString());
    // An unclosed block or comment at the end is no rule.
    EXPECT_EQ(RulesForClasses(QStringLiteral(".fa{color:red}.fa-th:before{content:\"x\""), used).toStdString(),
              ".fa{color:red}\r\n");
    EXPECT_EQ(RulesForClasses(QStringLiteral(".fa{color:red}/* .fa-th{"), used).toStdString(), ".fa{color:red}\r\n");
    // The stylesheet read before gives the same rules again, for other classes too.
    EXPECT_EQ(RulesForClasses(css, {"fa-home", "fa-envelope-o"}).toStdString(),
              ".fa-envelope-o:before{content:\"\\f0e0\"}\r\n.fa-home:before{content:'\\f015'}\r\n"
              ":root .fa-home{filter:none}\r\n");
    EXPECT_EQ(RulesForClasses(QString(), used), QString());
}

TEST(PageFonts, MarkupClassesAreEveryNameOfEveryClassAttribute)
{
    struct Case {
        const char* html;
        QSet<QString> classes;
    } cases[] = {
        {"<i class=\"fa fa-home\"></i><a class=\"x\"><i class=\"fa  fa-th\t\"></i></a>",
         {"fa", "fa-home", "x", "fa-th"}},
        {"<i\nclass=\" a\r\nb \"></i><i\fclass=\"c\"></i>", {"a", "b", "c"}}, // any white space before and between
        {"<i class=\"a&quot; b\"></i>", {"a\"", "b"}},                        // a quote as the markup writes it
        {"class=\"a\"<i data-class=\"b\" xclass=\"c\" class='d' class=e></i>", {}}, // no attribute of that form
        {"<i class=\"\"></i><i class=\"a", {}},                                     // empty, and one left open
        {"<i class=\"a\"class=\"b\" class=\"c\"></i>", {"a", "c"}},                 // white space must come first
        {"<i class=\"\u00a0a\"></i>", {"\u00a0a"}}, // only ASCII white space parts names
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupClasses(QString::fromUtf8(c.html)), c.classes) << c.html;
}

TEST(PageFonts, ContentCodesDecodeCssStrings)
{
    struct Case {
        const char* css;
        std::u32string codes;
    } cases[] = {
        {".a:before{content:\"\\f0e0\"}", U"\U0000F0E0"},
        {"#x .b:before\r\n{\r\n   content: \"\\e0be\";\r\n}", U"\U0000E0BE"},
        {".a{content:'\\F02DC'}", U"\U000F02DC"},     // beyond U+FFFF, capitals
        {".a{content:\"\\e0be x\"}", U"\U0000E0BEx"}, // the space after an escape is part of it
        {".a{content:\"\\00e0be\"}", U"\U0000E0BE"},  // six digits at most
        {".a{content:\"\\e0be\" \"\\e0bf\"}", U"\U0000E0BE\U0000E0BF"},
        {".a{content:\"\\\"\\\\\"}", U"\"\\"},
        {".a{content:\"\\110000\\d800\\0\"}", U"\U0000FFFD\U0000FFFD\U0000FFFD"}, // what a browser shows
        {".a{color:red}/* content:\"x\" */.b{background:url(\"content:y\")}", U""},
        {".a{icon-content:\"x\";--content:\"y\"}", U""}, // other properties
        {".a{content:\"abc", U"abc"},                    // cut short
        {".a{content:\"\\", U""},
        {"content:\"a\"", U"a"},                                 // a declaration at the very start
        {".a{width:1/2;content:\"b\";\tcontent :\"c\"}", U"bc"}, // a '/' that starts no comment
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> codes = ContentCodes(QString::fromUtf8(c.css));
        EXPECT_EQ(std::u32string(codes.begin(), codes.end()), c.codes) << c.css;
    }
}

TEST(PageFonts, SubsetKeepsExactlyTheGlyphsAskedFor)
{
    struct Case {
        const char* font;
        std::vector<char32_t> codes;
        std::size_t limit; // the WOFF2's bytes at most
    } cases[] = {
        // Font Awesome's nine glyphs of the default menu.
        {"/fontawesome/fontawesome-webfont.ttf",
         {0xF0E0, 0xF09A, 0xF16D, 0xF099, 0xF167, 0xF27D, 0xF0E1, 0xF232, 0xF00A},
         4096},
        {"/font-library/Material Icons/MaterialIcons-Regular.ttf", {0xE855, 0xE88A, 0xE158, 0xE5D2}, 4096},
        {"/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf", {0xE021, 0x2709, 0xE008}, 4096},
        // CFF outlines.
        {"/icon-fonts/font-awesome/fonts/FontAwesome.otf", {0xF015, 0xF0E0}, 4096},
    };
    for (const Case& c : cases) {
        const std::string font = ReadFile(VELQUOR_ASSET_DIR + QString::fromLatin1(c.font));
        std::string woff2, error, sfnt;
        ASSERT_TRUE(SubsetFontToWoff2(font, c.codes, woff2, error)) << c.font << ": " << error;
        EXPECT_EQ(woff2.compare(0, 4, "wOF2"), 0) << c.font;
        EXPECT_LE(woff2.size(), c.limit) << c.font;
        ASSERT_TRUE(SfntFromWoff2(woff2, sfnt, error)) << c.font << ": " << error;
        FontFace whole, cut;
        ASSERT_TRUE(whole.Open(font, error)) << error;
        ASSERT_TRUE(cut.Open(sfnt, error)) << c.font << ": " << error;
        EXPECT_EQ(cut.FamilyName(), whole.FamilyName()) << c.font;
        for (const char32_t code : c.codes)
            EXPECT_TRUE(cut.HasGlyph(code)) << c.font << std::hex << " U+" << static_cast<unsigned>(code);
        // Other icons of the font are gone.
        for (const char32_t code : {0xF015u, 0xE87Cu, 0xE001u, 0xF005u}) {
            if (std::find(c.codes.begin(), c.codes.end(), code) == c.codes.end()) {
                EXPECT_FALSE(cut.HasGlyph(code)) << c.font << std::hex << " U+" << code;
            }
        }
    }
}

TEST(PageFonts, SubsetRefusesWhatIsNoFont)
{
    std::string woff2, error;
    for (const std::string& bytes : {std::string(), std::string("not a font at all"), std::string(64, '\0')}) {
        EXPECT_FALSE(SubsetFontToWoff2(bytes, {0xF0E0}, woff2, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(woff2.empty());
    }
}
