/*
 * Checks the CSS text that CQuarnelExtension produces, one area of settings per test. A test
 * builds its own extension, changes fields, calls Css and compares the whole sheet, one rule cut
 * out by RuleText, or a fragment found anywhere in it. The sheet is asked for anew after a change,
 * so several cases can share one object, and earlier changes stay in force for the later ones.
 * Expected strings carry CRLF line ends and three-space indents, and $ID$ and $HEIGHT$ are
 * expected unreplaced.
 */
#include <gtest/gtest.h>

#include "output_fixture.h"

namespace {

std::string Css(CQuarnelExtension& e) { return U8(e.GetCSS()); }

// Takes the numbers as text, so their rounding is tested too: 74.7487 has to come out with just
// these digits.
std::string Position(const std::string& left, const std::string& top)
{
    return "   left: " + left + "%;\r\n   top: " + top + "%;\r\n";
}

} // namespace

TEST(Stylesheet, DefaultMenuMatchesGolden)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    EXPECT_EQ(Css(e), ReadFile(VELQUOR_FIXTURES "/output/default.css"));
}

TEST(Stylesheet, EightAndThreeItemPositions)
{
    CQuarnelExtension e;
    // Items sit on a circle of radius 35 about (50, 50), from the top and clockwise. Item 2 of 8
    // is 45 degrees round: left 50 + 35 * 0.70711 = 74.7487, top 50 - 24.7487 = 25.2513. No item
    // is added here, so the default menu has to supply all eight.
    const char* eight[][2] = {{"50", "15"}, {"74.7487", "25.2513"}, {"85", "50"}, {"74.7487", "74.7487"},
                              {"50", "85"}, {"25.2513", "74.7487"}, {"15", "50"}, {"25.2513", "25.2513"}};
    std::string css = Css(e);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(RuleText(css, "#$ID$-menu .menu-item:nth-child(" + std::to_string(k + 1) + ")"),
                  "#$ID$-menu .menu-item:nth-child(" + std::to_string(k + 1) + ")\r\n{\r\n" +
                      Position(eight[k][0], eight[k][1]) + "}\r\n");

    // With three items the step is 120 degrees: item 2 gets left 50 + 35 * 0.8660 = 80.3109 and
    // top 50 + 35 * 0.5 = 67.5.
    e.menuItems.resize(3);
    css = Css(e);
    const char* three[][2] = {{"50", "15"}, {"80.3109", "67.5"}, {"19.6891", "67.5"}};
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(RuleText(css, "#$ID$-menu .menu-item:nth-child(" + std::to_string(k + 1) + ")")
                      .find(Position(three[k][0], three[k][1])),
                  std::string::npos)
            << k;
    // The rules follow the present item count, so nothing of the eight-item sheet may remain.
    EXPECT_EQ(css.find("nth-child(4)"), std::string::npos);

    // The cosine residue at -90 and -270 degrees still prints as a whole number.
    e.menuItems.resize(2);
    css = Css(e);
    EXPECT_NE(css.find("nth-child(2)\r\n{\r\n" + Position("50", "85")), std::string::npos);
}

TEST(Stylesheet, NoItemsKeepsEveryOtherRule)
{
    CQuarnelExtension e;
    e.menuItems.clear();
    const std::string css = Css(e);
    // Position rules and item icon rules depend on there being items; the shared hover rule and
    // the button's icon rule do not.
    EXPECT_EQ(css.find("nth-child"), std::string::npos);
    EXPECT_EQ(css.find("li i"), std::string::npos);
    EXPECT_NE(css.find("#$ID$ .menu-item:hover\r\n"), std::string::npos);
    EXPECT_NE(css.find("#$ID$ a#$ID$-button i\r\n"), std::string::npos);
}

TEST(Stylesheet, ZIndexAlphaEasingAndHalfSize)
{
    CQuarnelExtension e;
    e.zIndex.clear();
    EXPECT_EQ(Css(e).find("#qn_$ID$"), std::string::npos);
    e.zIndex = u"0";
    // 43 is the length of the expected rule, CRLFs included, so this also requires it to be the
    // first thing in the sheet.
    EXPECT_EQ(Css(e).substr(0, 43), "#qn_$ID$\r\n{\r\n   z-index: 0 !important;\r\n}\r\n");
    // Auto and whole numbers are written as stored; any other stored text writes no rule at
    // all, so that it cannot close the rule and restyle the page.
    for (const char16_t* kept : {u"auto", u"AUTO", u"-5", u"+12", u"2147483648"}) {
        // AUTO keeps its capitals, +12 its sign, and 2147483648 is one more than a 32-bit int
        // holds: the text is written back, not a number parsed from it.
        e.zIndex = kept;
        EXPECT_EQ(RuleText(Css(e), "#qn_$ID$"), "#qn_$ID$\r\n{\r\n   z-index: " + U8(kept) + " !important;\r\n}\r\n");
    }
    // The sheet for an empty z-index is the reference: a refused value has to give exactly the
    // same text, not merely lack the rule.
    const std::string valid = [&] {
        e.zIndex.clear();
        return Css(e);
    }();
    for (const char16_t* refused :
         {u"1} body{display:none} #x{", u"10 !important", u" 10", u"1.5", u"-", u"+", u"autoo", u"1e3", u"\u0661"}) {
        // Near misses of the two allowed forms: a leading space, a sign without digits, a
        // fraction, an exponent, and U+0661, a digit outside ASCII.
        e.zIndex = refused;
        EXPECT_EQ(Css(e), valid) << U8(refused);
    }

    const struct {
        int alpha;
        const char* a;
    } alphas[] = {{255, "1.00"}, {0, "0.00"}, {64, "0.25"}};
    // Alpha is a byte printed as a fraction with two decimals: 64 / 255 = 0.251 gives 0.25.
    // Background and border share the one alpha.
    for (const auto& c : alphas) {
        e.itemBackgroundAlpha = c.alpha;
        const std::string wheel = Css(e);
        EXPECT_NE(wheel.find("background-color: rgba(66,66,66," + std::string(c.a) + ");"), std::string::npos);
        EXPECT_NE(wheel.find("border: 0px solid rgba(66,66,66," + std::string(c.a) + ");"), std::string::npos);
    }

    // An index past either end of the easings leaves the name empty, so a space stands before the
    // semicolon.
    e.easingIndex = 15;
    EXPECT_NE(Css(e).find("   transition: all 500ms ;\r\n"), std::string::npos);
    e.easingIndex = -1;
    EXPECT_NE(Css(e).find("   transition: all 500ms ;\r\n"), std::string::npos);

    // Half the size is a whole number of pixels, cut towards zero: 25 / 2 gives 12, not 12.5 or
    // 13.
    e.itemIconSize = 25;
    const std::string item = RuleText(Css(e), "#$ID$ .menu-item");
    EXPECT_NE(item.find("margin-left: -12px;\r\n   margin-top: -12px;"), std::string::npos);
}

TEST(Stylesheet, ItemColoursOnlyWhereSet)
{
    CQuarnelExtension e;
    e.menuItems.resize(2);
    // Stored colours have red in the lowest byte, so 0x0000FF is written as #FF0000.
    e.menuItems[0].itemColor = 0x0000FF;
    e.menuItems[1].itemHoverColor = 0x00FF00;
    const std::string css = Css(e);
    EXPECT_EQ(RuleText(css, "#$ID$-menu .menu-item:nth-child(1)"),
              "#$ID$-menu .menu-item:nth-child(1)\r\n{\r\n" + Position("50", "15") + "   color: #FF0000;\r\n}\r\n");
    // The colour and the hover colour are independent: item 1 gets no hover rule, and item 2 gets
    // no colour line in its plain rule.
    EXPECT_EQ(RuleText(css, "#$ID$-menu .menu-item:nth-child(1):hover"), "");
    EXPECT_EQ(RuleText(css, "#$ID$-menu .menu-item:nth-child(2)"),
              "#$ID$-menu .menu-item:nth-child(2)\r\n{\r\n" + Position("50", "85") + "}\r\n");
    EXPECT_EQ(RuleText(css, "#$ID$-menu .menu-item:nth-child(2):hover"),
              "#$ID$-menu .menu-item:nth-child(2):hover\r\n{\r\n   color: #00FF00;\r\n}\r\n");
}

TEST(Stylesheet, IconListHasEachNameOnce)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"Material Icons";
    // Covers a repeated icon, an item without one, and a name with a space, which becomes a hyphen
    // in the class name.
    e.menuItems = {Item(u"A", u"alarm"), Item(u"B", u""), Item(u"C", u"alarm"), Item(u"D", u"access alarm")};
    const std::string css = Css(e);
    EXPECT_NE(css.find("#$ID$ .alarm:before\r\n"), std::string::npos);
    // The first and the last match are at the same place, so the rule occurs once although two
    // items use the icon.
    EXPECT_EQ(css.find("#$ID$ .alarm:before"), css.rfind("#$ID$ .alarm:before"));
    EXPECT_NE(css.find("#$ID$ .access-alarm:before\r\n"), std::string::npos);
    EXPECT_EQ(css.find("#$ID$ .:before"), std::string::npos);
}

TEST(Stylesheet, InlineSvgButtonRules)
{
    CQuarnelExtension e;
    e.inlineSvgIcons = 1;
    const std::string css = Css(e);
    EXPECT_NE(RuleText(css, "#$ID$-button").find("   line-height: calc($HEIGHT$px - 4px);\r\n"), std::string::npos);
    EXPECT_EQ(RuleText(css, "#$ID$ a#$ID$-button svg"),
              "#$ID$ a#$ID$-button svg\r\n{\r\n   fill: #FFFFFF;\r\n   font-size: 0;\r\n   overflow: visible;\r\n"
              "   width: 32px;\r\n   height: 32px;\r\n   line-height: 32px;\r\n   position: absolute;\r\n"
              "   inset: 0;\r\n   margin: auto;\r\n"
              "   transition: fill 0.3s ease;\r\n}\r\n");
    EXPECT_EQ(RuleText(css, "#$ID$ a#$ID$-button:hover svg"),
              "#$ID$ a#$ID$-button:hover svg\r\n{\r\n   fill: #FFFFFF;\r\n}\r\n");
    // The svg rules replace those for the button's i element instead of adding to them.
    EXPECT_EQ(css.find("a#$ID$-button i"), std::string::npos);
    // The item icons get only the SVG class rule.
    EXPECT_NE(css.find(".$ID$-icon\r\n{\r\n   fill: currentColor;"), std::string::npos);
}

TEST(Stylesheet, FontAwesomeNameIsExact)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"FontAwesome";
    // The exact name FontAwesome gets no font-family anywhere in the sheet; the same words in
    // other case and spacing count as another font.
    EXPECT_EQ(Css(e).find("font-family"), std::string::npos);

    e.iconFontName = u"font awesome";
    const std::string css = Css(e);
    EXPECT_NE(css.find("   font-family: \"font awesome\";\r\n"), std::string::npos);
    EXPECT_NE(css.find("#$ID$ a#$ID$-button .button-icon:before\r\n{\r\n   content: \"\\"), std::string::npos);
}

TEST(Stylesheet, ButtonIconOfAnotherFont)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"Material Icons";
    e.buttonIcon = u"menu";
    std::string css = Css(e);
    // Two rules with the same selector are expected in a row: the first sets the size, the second
    // the font. The order matters because the comparison is of the sheet's very end.
    const std::string buttonRules =
        "#$ID$ a#$ID$-button i\r\n{\r\n   font-size: 32px;\r\n   width: 32px;\r\n}\r\n"
        "#$ID$ a#$ID$-button i\r\n{\r\n   position: relative;\r\n   left: 0;\r\n   top: 0;\r\n"
        "   display: inline-block;\r\n   font-family: \"Material Icons\";\r\n"
        "   font-style: normal;\r\n   font-weight: normal;\r\n   line-height: 1;\r\n}\r\n"
        "#$ID$ a#$ID$-button .button-icon:before\r\n{\r\n   content: \"\\e5d2\";\r\n}\r\n";
    EXPECT_EQ(css.substr(css.size() - buttonRules.size()), buttonRules);

    // A button icon that the map lacks leaves a bare escape.
    e.buttonIcon = u"Menu";
    // Names are matched with their case: menu gives e5d2, Menu gives no code.
    css = Css(e);
    EXPECT_NE(css.find("button-icon:before\r\n{\r\n   content: \"\\\";\r\n}\r\n"), std::string::npos);
}
