/*
 * Checks the plain state of CQuarnelExtension: the values a new object starts with, the answers of
 * its simple getters and setters, and the sizes it keeps per breakpoint. A breakpoint record is a
 * string of the form icon|wheel|button, filed in breakpointData under the breakpoint's number as
 * text. LoadBreakpointData makes a breakpoint current and reads its record into the three size
 * fields, and StoreBreakpointData writes those fields back under the current breakpoint. Tests
 * build their own objects, so changes in one do not reach another.
 */
#include <gtest/gtest.h>

#include "core/quarnel_extension.h"

TEST(ExtensionObject, NewObjectHoldsTheDefaults)
{
    CQuarnelExtension ext;
    // This has to stop the test on failure, because the loop below indexes eight items.
    ASSERT_EQ(ext.menuItems.size(), 8u);
    const char16_t* texts[] = {u"Email",   u"Facebook", u"Instagram", u"Twitter",
                               u"YouTube", u"Vimeo",    u"Linkedin",  u"Whatsapp"};
    const char16_t* icons[] = {u"envelope", u"facebook", u"instagram", u"twitter",
                               u"youtube",  u"vimeo",    u"linkedin",  u"whatsapp"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ext.menuItems[i].text, texts[i]);
        EXPECT_EQ(ext.menuItems[i].icon, icons[i]);
        EXPECT_EQ(ext.menuItems[i].url, u"");
        // The top byte sets this "no colour" value apart from real black, 0x000000, which
        // itemIconHoverColor holds by default.
        EXPECT_EQ(ext.menuItems[i].itemColor, 0xFF000000u);
    }
    EXPECT_EQ(ext.buttonIcon, u"th");
    EXPECT_EQ(ext.currentBreakpoint, -1);
    // The default record agrees with the default size fields checked below: itemIconSize 24,
    // wheelSize 356, buttonIconSize 32.
    EXPECT_EQ(ext.breakpointData, (QnStringMap{{u"-1", u"24|356|32"}}));
    EXPECT_EQ(ext.zIndex, u"999");
    EXPECT_EQ(ext.iconFontName, u"Font Awesome");
    EXPECT_EQ(ext.itemBackgroundAlpha, 128);
    EXPECT_EQ(ext.itemBackgroundColor2, 0xA9A9A9u);
    EXPECT_EQ(ext.reservedSetting1, 1);
    EXPECT_EQ(ext.reservedSetting3, 0);
    const struct {
        // long long holds both the signed settings and the unsigned colours, so one table can
        // compare them without a sign mismatch.
        long long value, expected;
        const char* name;
    } settings[] = {
        {ext.itemIconColor, 0xFFFFFF, "itemIconColor"},
        {ext.itemBackgroundColor, 0x424242, "itemBackgroundColor"},
        {ext.itemIconHoverColor, 0x000000, "itemIconHoverColor"},
        {ext.itemBorderColor, 0x424242, "itemBorderColor"},
        {ext.itemBorderColor2, 0xA9A9A9, "itemBorderColor2"},
        {ext.animationDuration, 500, "animationDuration"},
        {ext.easingIndex, 3, "easingIndex"},
        {ext.reservedSetting2, 1, "reservedSetting2"},
        {ext.itemIconSize, 24, "itemIconSize"},
        {ext.wheelSize, 356, "wheelSize"},
        {ext.buttonIconSize, 32, "buttonIconSize"},
        {ext.buttonBorderWidth, 2, "buttonBorderWidth"},
        {ext.itemBorderWidth, 0, "itemBorderWidth"},
        {ext.buttonIconColor, 0xFFFFFF, "buttonIconColor"},
        {ext.buttonBorderColor, 0x424242, "buttonBorderColor"},
        {ext.buttonBackgroundColor, 0x424242, "buttonBackgroundColor"},
        {ext.buttonIconHoverColor, 0xFFFFFF, "buttonIconHoverColor"},
        {ext.buttonBorderHoverColor, 0x424242, "buttonBorderHoverColor"},
        {ext.buttonBackgroundHoverColor, 0x424242, "buttonBackgroundHoverColor"},
        {ext.id, 0, "id"},
        {ext.inlineSvgIcons, 0, "inlineSvgIcons"},
    };
    // The fields were copied into the table as numbers, so the name is what tells a failing one
    // from the rest.
    for (const auto& s : settings)
        EXPECT_EQ(s.value, s.expected) << s.name;
    EXPECT_TRUE(ext.fontLibraryFolder.empty());
}

TEST(ExtensionObject, SimpleSlots)
{
    CQuarnelExtension ext;
    EXPECT_EQ(ext.GetVersion(), 11);
    EXPECT_EQ(ext.UseDIV(), 1);
    EXPECT_EQ(ext.IncludePngFix(), 0);
    EXPECT_EQ(ext.GetAssetCount(), 0);
    EXPECT_EQ(ext.GetDisplayMode(), 0);
    for (const QnString& s :
         {ext.GetHeaderHtml(), ext.GetUniqueName(), ext.GetBkColor(), ext.GetBkImage(), ext.GetBeginOfBodyHTML(),
          ext.GetEndOfBodyHTML(), ext.GetStartofPageHTML(), ext.GetTheme(), ext.GetAssetFileName(0)})
        EXPECT_EQ(s, u"");
    // Starting from 0 shows that both values of 16 were written by the call.
    int w = 0, h = 0;
    ext.GetMinimumSize(&w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);

    const RECT r{1, 2, 30, 40};
    ext.Move(&r);
    EXPECT_EQ(ext.designRect, r);
    ext.SetID(42);
    EXPECT_EQ(ext.id, 42);

    ext.SetPublishFolders({u"pdf|files", u"jpg|images"});
    EXPECT_EQ(ext.publishFolders.Entries(), (QnStringArray{u"pdf|files", u"jpg|images"}));
    // A new list replaces the old one, so an empty list clears the folders and does not leave the
    // earlier two in place.
    ext.SetPublishFolders({});
    EXPECT_TRUE(ext.publishFolders.Entries().empty());

    ext.SetFontLibraryFolder(u"/fonts/", u"/fa/");
    EXPECT_EQ(ext.fontLibraryFolder, u"/fonts/");
    EXPECT_EQ(ext.fontLibraryFolder2, u"/fa/");

    EXPECT_EQ(ext.GetFontLibrary(), u"Font Awesome");
    // With inline SVG icons on, the object names no icon font, even though iconFontName was not
    // touched here.
    ext.inlineSvgIcons = 1;
    EXPECT_EQ(ext.GetFontLibrary(), u"");
}

TEST(Breakpoints, LoadAndStore)
{
    CQuarnelExtension ext;
    // There is no record "1" yet, so the breakpoint becomes current while the sizes keep their
    // defaults; the 77 turns up in none of them.
    ext.LoadBreakpointData(1, 77);
    EXPECT_EQ(ext.currentBreakpoint, 1);
    EXPECT_EQ(ext.itemIconSize, 24);
    EXPECT_EQ(ext.wheelSize, 356);
    EXPECT_EQ(ext.buttonIconSize, 32);
    // The key comes from currentBreakpoint, so this adds a record "1" and leaves "-1" as it was.
    ext.StoreBreakpointData();
    EXPECT_EQ(ext.breakpointData.at(u"1"), u"24|356|32");
    EXPECT_EQ(ext.breakpointData.at(u"-1"), u"24|356|32");
}

TEST(Breakpoints, FieldsParseLikeTheCLibrary)
{
    struct Case {
        const char16_t* value;
        int icon, wheel, button;
    };
    const Case cases[] = {
        {u"18||40", 18, 356, 40},  // an empty field leaves the size alone
        {u"x|300|20", 0, 300, 20}, // text without a number gives 0
        {u" -5|+7|9px", -5, 7, 9}, // leading spaces, signs, trailing text
        {u"30", 30, 356, 32},      // missing fields are empty
    };
    for (const Case& c : cases) {
        // Each case needs a new object, since a skipped field keeps whatever was there. With a
        // shared one, the "30" case would find wheel 7 and button 9 left by the case before it,
        // not 356 and 32.
        CQuarnelExtension ext;
        ext.breakpointData[u"2"] = c.value;
        ext.LoadBreakpointData(2, 0);
        EXPECT_EQ(ext.itemIconSize, c.icon);
        EXPECT_EQ(ext.wheelSize, c.wheel);
        EXPECT_EQ(ext.buttonIconSize, c.button);
    }
}

TEST(Breakpoints, KeysMatchExactly)
{
    CQuarnelExtension ext;
    ext.breakpointData[u"01"] = u"10|10|10";
    ext.LoadBreakpointData(1, 0);
    EXPECT_EQ(ext.itemIconSize, 24); // "01" is not the key of breakpoint 1
    ext.breakpointData[u"3"] = u"10|20|30";
    ext.LoadBreakpointData(3, 0);
    // Breakpoint 4 becomes current while holding the sizes of 3, so a store at this point would
    // file 10|20|30 under "4".
    ext.LoadBreakpointData(4, 0); // no entry: the sizes of breakpoint 3 stay
    EXPECT_EQ(ext.wheelSize, 20);
    EXPECT_EQ(ext.currentBreakpoint, 4);
}
