/*
 * Checks the string helpers with single calls and a table: numbers as text, the n-th field between
 * separators, adding to a list without repeats, and class names made from icon names.
 */
#include <gtest/gtest.h>

#include "core/text_helpers.h"

TEST(TextHelpers, FormatInt)
{
    EXPECT_EQ(FormatInt(24), u"24");
    EXPECT_EQ(FormatInt(-1), u"-1");
    EXPECT_EQ(FormatInt(0), u"0");
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(FormatInt(-2147483647 - 1), u"-2147483648");
}

TEST(TextHelpers, ExtractField)
{
    struct Case {
        const char16_t* text;
        int n;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"24|356|32", 0, u"24"}, {u"24|356|32", 2, u"32"},
        {u"24|356|32", 3, u""},   {u"18||40", 1, u""},
        {u"18||40", 2, u"40"},    {u"plain", 0, u"plain"},
        {u"plain", 1, u""},       {u"a|", 0, u"a"},
        {u"a|", 1, u""},          {u"", 0, u""},
        {u"|x", 0, u""},          {u"a|b", -1, u""},
    };
    // Fields count from 0. An empty field, one past the end and a negative index all give an empty
    // string, so the result does not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(ExtractField(c.text, c.n, u'|'), c.expected) << "field " << c.n;
}

TEST(TextHelpers, AddUniqueIsCaseSensitiveAndKeepsOrder)
{
    QnStringArray list{u"jquery"};
    AddUnique(list, u"Jquery");
    AddUnique(list, u"jquery");
    AddUnique(list, u"a");
    EXPECT_EQ(list, (QnStringArray{u"jquery", u"Jquery", u"a"}));
}

TEST(TextHelpers, IconClassName)
{
    // Dots and spaces become hyphens; case and underscores stay.
    EXPECT_EQ(IconClassName(u"arrow.up right"), u"arrow-up-right");
    EXPECT_EQ(IconClassName(u"3d rotation"), u"3d-rotation");
    EXPECT_EQ(IconClassName(u"Home_Kept"), u"Home_Kept");
}
