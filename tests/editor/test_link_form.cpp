// The item editor's url rules, without widgets.
#include <gtest/gtest.h>

#include "editor/link_form.h"
#include "editor/site_structure_search.h"
#include "editor_test_support.h"
#include "icons/xml_document.h"

namespace {

// Converts for comparison and output, so that a failed expectation prints readable text.
std::string U8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

class LinkFormTest : public ::testing::Test {
protected:
    // The structure is parsed anew for each test, so the node pointers returned by Page belong to
    // this fixture's document and must not outlive it.
    void SetUp() override { site.Parse(editor_test::kSiteStructure); }
    CXmlNode* Page(const char16_t* name) { return FindPageByName(&site, name); }
    CXmlDocument site;
};

} // namespace

TEST_F(LinkFormTest, StoredUrlsOpenAsTheirKindAndComeBackUnchanged)
{
    const struct {
        const char16_t* url;
        LinkKind kind;
        const char16_t* page;     // the page field
        const char16_t* bookmark; // the bookmark entry selected
        const char16_t* file;     // the file-name field
        const char16_t* back;     // what OK gives without a change
        const char16_t* bookmarksOf;
    } cases[] = {
        {u"https://example.com/", ExternalLink, u"", u"", u"", u"https://example.com/", u"index"},
        {u"MAILTO:a@b.c", EmailLink, u"", u"", u"", u"MAILTO:a@b.c", u"index"},
        {u"file://C:\\docs\\a.pdf", FileLink, u"", u"", u"C:\\docs\\a.pdf", u"file://C:\\docs\\a.pdf", u"index"},
        {u"file:x", FileLink, u"", u"", u"", u"file://", u"index"},
        {u"smartlink://home", SmartLink, u"", u"", u"", u"smartlink://home", u"index"},
        {u"./info/about.html#TEAM", PageLink, u"about", u"team", u"", u"./info/about.html#TEAM", u"About"},
        {u"./info/about.html", PageLink, u"about", u"", u"", u"./info/about.html", u"About"},
        {u"./info/about.html#", PageLink, u"about", u"", u"", u"./info/about.html#", u"About"},
        {u"./info/about.html#top", ExternalLink, u"about", u"", u"", u"./info/about.html#top", u"About"},
        {u"#contact", PageLink, kPagePrompt, u"Contact", u"", u"#contact", u"index"},
        {u"#nowhere", ExternalLink, kPagePrompt, u"", u"", u"#nowhere", u"index"},
        {u"./gone.html", PlainLink, kPagePrompt, u"", u"", u"./gone.html", u"index"},
        {u"about.html", PlainLink, kPagePrompt, u"", u"", u"about.html", u"index"},
        {u"", PageLink, kPagePrompt, u"", u"", u"", u"index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.url));
        const LinkForm form = ReadLink(c.url, &site);
        EXPECT_EQ(form.kind, c.kind);
        EXPECT_EQ(U8(form.page), U8(c.page));
        EXPECT_EQ(U8(form.bookmark), U8(c.bookmark));
        EXPECT_EQ(U8(form.file), U8(c.file));
        // Compares node addresses: the form must point at the page in this document, not at an
        // equal one.
        EXPECT_EQ(form.bookmarksOf, Page(c.bookmarksOf));
        EXPECT_EQ(U8(WriteLink(form)), U8(c.back));
    }
}

TEST_F(LinkFormTest, WithoutASiteNoPageOrBookmarkIsRecognised)
{
    for (const char16_t* url : {u"./info/about.html", u"#top"}) {
        const LinkForm form = ReadLink(url, nullptr);
        // Nothing can be looked up without a site, so an anchor counts as external and a relative
        // address as a plain link.
        EXPECT_EQ(form.kind, url[0] == u'#' ? ExternalLink : PlainLink) << U8(url);
        EXPECT_EQ(form.bookmarksOf, nullptr);
    }
}

TEST(LinkForm, ChangingTheKindSetsTheUrlForIt)
{
    const struct {
        const char16_t* address;
        LinkKind kind;
        const char16_t* url;
    } cases[] = {
        {u"https://example.com/", ExternalLink, u"http://"},
        {u"./a.html", ExternalLink, u"./a.html"}, // a relative address is kept for the user to finish
        {u"https://example.com/", PageLink, u""},
        {u"./a.html", EmailLink, u"mailto:"},
        {u"./a.html", FileLink, u"file:///home/u/a.pdf"},
    };
    for (const auto& c : cases) {
        LinkForm form;
        form.address = c.address;
        form.file = u"/home/u/a.pdf";
        form = ChangeLinkKind(form, c.kind);
        EXPECT_EQ(form.kind, c.kind);
        EXPECT_EQ(U8(WriteLink(form)), U8(c.url)) << U8(c.address) << " " << c.kind;
        // Only a page link shows the prompt; for the other kinds the page field must be empty.
        EXPECT_EQ(U8(form.page), c.kind == PageLink ? U8(kPagePrompt) : "");
    }
}

TEST(LinkForm, ABookmarkReplacesTheAnchorOfAPageLinkOnly)
{
    const struct {
        const char16_t* url;
        const char16_t* bookmark;
        LinkKind kind;
        const char16_t* result;
    } cases[] = {
        {u"./a.html", u"team", PageLink, u"./a.html#team"},
        {u"./a.html#old", u"team", PageLink, u"./a.html#team"},
        {u"", u"team", PageLink, u"#team"},
        {u"./a.html#old", u"", PageLink, u"./a.html"},
        {u"http://x/#y", u"team", ExternalLink, u"http://x/#y"},
        {u"http://x/#y", u"", ExternalLink, u"http://x/"},
        {u"./a.html", u"", PageLink, u"./a.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(WithBookmark(c.url, c.bookmark, c.kind)), U8(c.result)) << U8(c.url) << " " << U8(c.bookmark);
}
