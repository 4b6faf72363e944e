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

}  // namespace
