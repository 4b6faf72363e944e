// Page output from settings that only a hostile project holds; the cases come from fuzzing
// the object record. Under the sanitizer run any overflow here fails the test.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/quarnel_extension.h"

namespace {

TEST(HostileOutputInput, ButtonBorderOfAnyWidthGivesItsTrueLineHeight)
{
    struct Case {
        int width;
        const char16_t* lineHeight;
    } cases[] = {
        {INT_MAX, u"line-height: calc($HEIGHT$px - 4294967294px)"},
        {INT_MIN, u"line-height: calc($HEIGHT$px - -4294967296px)"},
        {2, u"line-height: calc($HEIGHT$px - 4px)"},
    };
    for (const Case& c : cases) {
        CQuarnelExtension ext;
        ext.inlineSvgIcons = 1;
        ext.buttonBorderWidth = c.width;
        EXPECT_NE(ext.GetCSS().find(c.lineHeight), std::u16string::npos) << c.width;
    }
}

// Every integer setting at the ends of its range, as a hostile record can hold them.
TEST(HostileOutputInput, SettingsAtTheEndsOfTheirRangeWriteWithoutOverflow)
{
    for (int v : {INT_MAX, INT_MIN, -1}) {
        for (int svg : {0, 1}) {
            CQuarnelExtension ext;
            ext.itemBorderWidth = ext.itemIconSize = ext.wheelSize = ext.animationDuration = ext.easingIndex =
                ext.buttonIconSize = ext.buttonBorderWidth = ext.itemBackgroundAlpha = v;
            ext.inlineSvgIcons = svg;
            ext.breakpointData[u"0"] = u"2147483647|-2147483648|99999999999";
            ext.breakpointData[u"1"] = u"-1|-1|-1";
            EXPECT_FALSE(ext.GetCSS().empty());
            EXPECT_FALSE(ext.GetHtml(u"").empty());
            for (int bp : {0, 1})
                for (int button : {INT_MAX, INT_MIN})
                    (void)ext.GetBreakPointCSS(0, button, bp, 0);
            ext.LoadBreakpointData(0, 0);
            EXPECT_EQ(ext.itemIconSize, INT_MAX);
            EXPECT_FALSE(ext.GetCSS().empty());
        }
    }
}

} // namespace
