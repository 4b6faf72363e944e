#include <gtest/gtest.h>

#include "core/quarnel_extension.h"

namespace {

CMenuItem Item(const char16_t* text, std::vector<CMenuItem> children = {})
{
    CMenuItem item;
    item.text = text;
    item.url = std::u16string(u"url-") + text;
    item.children = std::move(children);
    return item;
}

// A (A1 (A1a), A2), B: numbered A 0, A1 1, A1a 2, A2 3, B 4.
void UseExampleTree(CQuarnelExtension& ext)
{
    ext.menuItems = {Item(u"A", {Item(u"A1", {Item(u"A1a")}), Item(u"A2")}), Item(u"B")};
}

} // namespace

TEST(MenuLinks, DepthFirstNumbering)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    EXPECT_EQ(ext.GetURLCount(), 5);
    const char16_t* expected[] = {u"url-A", u"url-A1", u"url-A1a", u"url-A2", u"url-B"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ext.GetURL(i), expected[i]) << i;
}

TEST(MenuLinks, OutOfRangeIndexesReadEmptyAndChangeNothing)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    // Just below the range, just past the last number 4, and far beyond it.
    for (int index : {-1, 5, 1000}) {
        EXPECT_EQ(ext.GetURL(index), u"");
        ext.SetURL(index, u"x");
    }
    // Reads all five items, so an ignored index that landed on a wrong item would be found.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(ext.GetURL(i), u"x");
    ext.menuItems.clear();
    EXPECT_EQ(ext.GetURLCount(), 0);
}

TEST(MenuLinks, SetURLChangesOnlyTheNumberedItem)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    // Number 3 is A2, the second child of A. Its neighbours 2 and 4 are read to catch a count that
    // is off by one.
    ext.SetURL(3, u"x");
    EXPECT_EQ(ext.menuItems[0].children[1].url, u"x");
    EXPECT_EQ(ext.GetURL(2), u"url-A1a");
    EXPECT_EQ(ext.GetURL(4), u"url-B");
}

// The numbering is kept between calls; every way the tree changes must be seen by it.
TEST(MenuLinks, NumberingFollowsTheTreeAsItChanges)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    EXPECT_EQ(ext.GetURL(4), u"url-B");

    // Removing A1 takes the numbers 1 and 2 away together, so A2 moves from 3 to 1 and B from 4 to
    // 2.
    ext.menuItems[0].children.erase(ext.menuItems[0].children.begin()); // A1 with A1a
    ext.MenuTreeChanged();
    EXPECT_EQ(ext.GetURL(1), u"url-A2");
    EXPECT_EQ(ext.GetURL(2), u"url-B");
    EXPECT_EQ(ext.GetURL(3), u"");

    ext.menuItems.push_back(Item(u"C")); // the top level alone is noticed without being told
    EXPECT_EQ(ext.GetURL(3), u"url-C");

    std::vector<std::uint8_t> record;
    {
        CQuarnelExtension other;
        UseExampleTree(other);
        CArchive ar(record);
        other.Serialize(ar);
    }
    CArchive ar(record.data(), record.size());
    // Loading replaces the items in an object whose numbering was already in use.
    ext.Serialize(ar);
    EXPECT_EQ(ext.GetURL(2), u"url-A1a");
    // The write must reach the newly loaded item, not one that the load has destroyed.
    ext.SetURL(2, u"x");
    EXPECT_EQ(ext.menuItems[0].children[0].children[0].url, u"x");
}

// A list of the same size assigned without MenuTreeChanged keeps the top level's storage but
// frees the children it replaces: the numbering is of the new tree, not of the freed one.
TEST(MenuLinks, SameSizedListAssignedWithoutNoticeIsNumberedAfresh)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    EXPECT_EQ(ext.GetURL(2), u"url-A1a");

    std::vector<CMenuItem> replacement = {Item(u"P", {Item(u"P1"), Item(u"P2"), Item(u"P3"), Item(u"P4")}),
                                          Item(u"Q", {Item(u"Q1")})};
    ext.menuItems = replacement;
    const char16_t* expected[] = {u"url-P", u"url-P1", u"url-P2", u"url-P3", u"url-P4", u"url-Q", u"url-Q1"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ext.GetURL(i), expected[i]) << i;
    EXPECT_EQ(ext.GetURLCount(), 7);
    ext.SetURL(6, u"x");
    EXPECT_EQ(ext.menuItems[1].children[0].url, u"x");
}

// A reference kept from before the numbering was walked changes the tree unseen; the numbers
// then still lead to items of the tree as it is, never to freed ones.
TEST(MenuLinks, ChildrenChangedThroughAKeptReferenceAreNeverReadFreed)
{
    CQuarnelExtension ext;
    UseExampleTree(ext);
    std::vector<CMenuItem>& childrenOfA = ext.menuItems[0].children;
    EXPECT_EQ(ext.GetURL(3), u"url-A2");
    childrenOfA = {Item(u"N")};
    EXPECT_EQ(ext.GetURL(3), u"");
    EXPECT_EQ(ext.GetURLCount(), 3);
    EXPECT_EQ(ext.GetURL(1), u"url-N");
    EXPECT_EQ(ext.GetURL(2), u"url-B");
}

TEST(MenuItem, CopyIsDeepAndIndependent)
{
    CMenuItem source = Item(u"A", {Item(u"B", {Item(u"C")})});
    source.itemColor = 0x123456;
    CMenuItem copy(source);
    // Changing the third level would reveal children shared at any depth.
    copy.children[0].children[0].text = u"changed";
    EXPECT_EQ(source.children[0].children[0].text, u"C");
    EXPECT_EQ(copy.itemColor, 0x123456u);

    CMenuItem assigned;
    assigned = source;
    assigned.children[0].text = u"other";
    EXPECT_EQ(source.children[0].text, u"B");

    // Assigning an item from its own subtree keeps the right data.
    source = source.children[0];
    EXPECT_EQ(source.text, u"B");
    ASSERT_EQ(source.children.size(), 1u);
    EXPECT_EQ(source.children[0].text, u"C");

    CMenuItem self = Item(u"S", {Item(u"T")});
    CMenuItem& alias = self;
    // Assigning an item to itself must not clear its children before they are copied.
    self = alias;
    EXPECT_EQ(self.children.size(), 1u);
}

TEST(MenuItem, DefaultsHaveNoColour)
{
    CMenuItem item;
    EXPECT_EQ(item.itemColor, 0xFF000000u);
    EXPECT_EQ(item.itemHoverColor, 0xFF000000u);
    EXPECT_TRUE(item.children.empty());
}
