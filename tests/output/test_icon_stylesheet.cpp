/*
 * Checks the CSS rules written for a menu's icons, mostly by comparing the whole text, line ends
 * included. GetIconCSS works from icon names, a size and a signed spacing, while the object's icon
 * font and inlineSvgIcons decide which rules come out. GetBreakPointCSS takes its sizes from an
 * entry of breakpointData instead. The last test runs GetCSS over a small icon map in a temporary
 * folder and picks out single rules with RuleText.
 */
#include <gtest/gtest.h>

#include "output_fixture.h"

TEST(IconCss, EmptyListGivesNothing)
{
    // Even the size rule, which names no icon, is left out when the list is empty, in font and
    // inline SVG mode alike.
    for (const char16_t* font : {u"Font Awesome", u"Material Icons", u"Glyphicons Halflings"}) {
        CQuarnelExtension e;
        e.iconFontName = font;
        QnStringArray none;
        EXPECT_EQ(e.GetIconCSS(none, 24, 0), u"");
        e.inlineSvgIcons = 1;
        EXPECT_EQ(e.GetIconCSS(none, 24, 0), u"");
    }
}

TEST(IconCss, FontAwesomeHasOnlyTheSizeRule)
{
    CQuarnelExtension e;
    QnStringArray icons = {u"envelope", u"facebook"};
    // Comparing the whole text shows that two icons share one size rule and that no :before rules
    // follow.
    EXPECT_EQ(U8(e.GetIconCSS(icons, 24, 0)), "#$ID$ li i\r\n{\r\n   font-size: 24px;\r\n   width: 24px;\r\n}\r\n");
}

TEST(IconCss, InlineSvgHasOnlyTheClassRule)
{
    CQuarnelExtension e;
    e.iconFontName = u"Material Icons";
    e.inlineSvgIcons = 1;
    QnStringArray icons = {u"alarm", u"menu", u"home"};
    // The size 30 sets width, height and line height, while the spacing 5 leaves no trace: the
    // margin is 0.5em here. Three icons share the one class rule.
    EXPECT_EQ(U8(e.GetIconCSS(icons, 30, 5)),
              ".$ID$-icon\r\n{\r\n   fill: currentColor;\r\n   font-size: 0;\r\n   margin-right: 0.5em;\r\n"
              "   overflow: visible;\r\n   width: 30px;\r\n   height: 30px;\r\n   line-height: 30px;\r\n"
              "   vertical-align: top;\r\n}\r\n");
}

TEST(IconCss, SpacingSides)
{
    CQuarnelExtension e;
    QnStringArray icons = {u"envelope"};
    // The sign of the spacing picks the side: 5 gives margin-right: 5px, -5 gives margin-left:
    // 5px, and 0 writes no margin.
    EXPECT_NE(U8(e.GetIconCSS(icons, 24, 5)).find("   font-size: 24px;\r\n   margin-right: 5px;\r\n   width: 24px;"),
              std::string::npos);
    EXPECT_NE(U8(e.GetIconCSS(icons, 24, -5)).find("   font-size: 24px;\r\n   margin-left: 5px;\r\n   width: 24px;"),
              std::string::npos);
    EXPECT_EQ(U8(e.GetIconCSS(icons, 24, 0)).find("margin"), std::string::npos);
}

TEST(IconCss, MaterialIconsWorkedExample)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"Material Icons";
    QnStringArray icons = {u"access alarm"};
    // The order is the size, the font shared by the icons, then the icon's own code. A class name
    // cannot hold a space, so access alarm becomes access-alarm.
    EXPECT_EQ(U8(e.GetIconCSS(icons, 24, 0)),
              "#$ID$ li i\r\n{\r\n   font-size: 24px;\r\n   width: 24px;\r\n}\r\n"
              "#$ID$ i\r\n{\r\n   position: relative;\r\n   left: 0;\r\n   top: 0;\r\n   display: inline-block;\r\n"
              "   font-family: \"Material Icons\";\r\n   font-style: normal;\r\n   font-weight: normal;\r\n"
              "   line-height: 1;\r\n}\r\n"
              "#$ID$ .access-alarm:before\r\n{\r\n   content: \"\\e190\";\r\n}\r\n");
}

TEST(IconCss, FontLibraryFontFamilyAndContent)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.iconFontName = u"Glyphicons Halflings";
    // Glyphicons names its icons by their codes; a name that the map lacks keeps a bare escape.
    QnStringArray icons = {u"e001", u"x.y z"};
    const std::string css = U8(e.GetIconCSS(icons, 24, 0));
    EXPECT_NE(css.find("   font-family: \"Glyphicons Halflings\";\r\n"), std::string::npos);
    EXPECT_NE(css.find("#$ID$ .e001:before\r\n{\r\n   content: \"\\e001\";\r\n}\r\n"), std::string::npos);
    // A dot would start another class in the selector, so it becomes a hyphen like the space.
    EXPECT_NE(css.find("#$ID$ .x-y-z:before\r\n{\r\n   content: \"\\\";\r\n}\r\n"), std::string::npos);
}

TEST(BreakpointCss, Groups)
{
    CQuarnelExtension e;
    // An entry holds item icon size, menu size and button icon size. An empty or 0 part drops its
    // group: 30|0|40 gives no menu rules.
    e.breakpointData[u"0"] = u"30|0|40";
    e.breakpointData[u"1"] = u"|400|";
    e.breakpointData[u"2"] = u"25|x|";

    // The negative margins are half the item size, 30 / 2 = 15.
    EXPECT_EQ(U8(e.GetBreakPointCSS(0, 50, 0, 0)),
              "#$ID$ a\r\n{\r\n   font-size: 30px;\r\n}\r\n"
              "#$ID$ .menu-item\r\n{\r\n   height: 30px;\r\n   line-height: 30px;\r\n   margin-left: -15px;\r\n"
              "   margin-top: -15px;\r\n   width: 30px;\r\n}\r\n"
              "#$ID$ a#$ID$-button\r\n{\r\n   font-size: 40px;\r\n}\r\n"
              "#$ID$ a#$ID$-button i\r\n{\r\n   font-size: 40px;\r\n   width: 40px;\r\n}\r\n");
    // Inline SVG icons take their sizes from their own rules, which the breakpoint names too.
    e.inlineSvgIcons = 1;
    EXPECT_EQ(U8(e.GetBreakPointCSS(0, 50, 0, 0)),
              "#$ID$ a\r\n{\r\n   font-size: 30px;\r\n}\r\n"
              "#$ID$ .menu-item\r\n{\r\n   height: 30px;\r\n   line-height: 30px;\r\n   margin-left: -15px;\r\n"
              "   margin-top: -15px;\r\n   width: 30px;\r\n}\r\n"
              ".$ID$-icon\r\n{\r\n   width: 30px;\r\n   height: 30px;\r\n}\r\n"
              "#$ID$ a#$ID$-button\r\n{\r\n   font-size: 40px;\r\n}\r\n"
              "#$ID$ a#$ID$-button svg\r\n{\r\n   width: 40px;\r\n   height: 40px;\r\n}\r\n");
    e.inlineSvgIcons = 0;
    // The button's box comes with the menu size, but its 50px is the second argument, not part of
    // the entry.
    EXPECT_EQ(
        U8(e.GetBreakPointCSS(0, 50, 1, 0)),
        "#$ID$,\r\n#$ID$-menu\r\n{\r\n   height: 400px;\r\n   width: 400px;\r\n}\r\n"
        "#$ID$-button\r\n{\r\n   height: 50px;\r\n   left: 0;\r\n   line-height: 50px;\r\n   width: 50px;\r\n}\r\n");
    // Not a number counts as 0; an odd size halves toward zero.
    EXPECT_EQ(U8(e.GetBreakPointCSS(0, 50, 2, 0)).find("#$ID$-button"), std::string::npos);
    // 25 / 2 = 12.5, so the margin is -12px.
    EXPECT_NE(U8(e.GetBreakPointCSS(0, 50, 2, 0)).find("margin-left: -12px;"), std::string::npos);

    EXPECT_EQ(e.GetBreakPointCSS(0, 50, 7, 0), u"");
    // The first and last arguments make no difference to this breakpoint's text.
    EXPECT_EQ(e.GetBreakPointCSS(9, 50, 1, -3), e.GetBreakPointCSS(0, 50, 1, 0));

    // The store is read directly, whichever breakpoint is loaded.
    e.LoadBreakpointData(0, 0);
    EXPECT_EQ(e.GetBreakPointCSS(0, 50, 1, 0), e.GetBreakPointCSS(0, 50, 1, 1));
    // The values loaded above do not stand in for an entry that is gone.
    e.breakpointData.clear();
    EXPECT_EQ(e.GetBreakPointCSS(0, 50, 0, 0), u"");
}

TEST(IconCss, EveryMatchingMapEntryAndOnlyExactNames)
{
    // A library whose map names one icon twice and another with capitals.
    namespace fs = std::filesystem;
    // The process id keeps test runs side by side out of each other's folder.
    const fs::path library = fs::temp_directory_path() / ("velquor-css-library-" + std::to_string(::getpid()));
    fs::remove_all(library);
    fs::create_directories(library / "Twice");
    std::ofstream(library / "Twice" / "map.json")
        << R"({"icons": {"e001": {"name": "glass"}, "e002": {"name": "Cup"}, "e005": {"name": "glass"}}})";

    CQuarnelExtension e;
    e.SetFontLibraryFolder(platform::U16(library.string()) + u"/", u"");
    e.iconFontName = u"Twice";
    e.buttonIcon = u"glass";
    e.menuItems = {Item(u"A", u"glass"), Item(u"B", u"cup")};
    const std::string css = U8(e.GetCSS());
    // The codes of both glass entries are joined in map order, e001 then e005. Cup does not match
    // cup, so that rule gets no code.
    EXPECT_EQ(RuleText(css, "#$ID$ .glass:before"), "#$ID$ .glass:before\r\n{\r\n   content: \"\\e001e005\";\r\n}\r\n");
    EXPECT_EQ(RuleText(css, "#$ID$ .cup:before"), "#$ID$ .cup:before\r\n{\r\n   content: \"\\\";\r\n}\r\n");
    // The button icon has a selector of its own but the same content as the item icon of that
    // name.
    EXPECT_EQ(RuleText(css, "#$ID$ a#$ID$-button .button-icon:before"),
              "#$ID$ a#$ID$-button .button-icon:before\r\n{\r\n   content: \"\\e001e005\";\r\n}\r\n");
    fs::remove_all(library);
}
