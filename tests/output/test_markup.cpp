/*
 * Checks the page markup from GetHtml and the link rewriting by GetRealURL that feeds its href
 * attributes. Each test fills menuItems, sometimes changes the font, the button icon or the SVG
 * switch, and then compares the whole text or a telling part of it. The output is a wrapper, a
 * menu with one link per top-level item, and the button after the menu. Publish folders have to be
 * set before the markup is made, since file links depend on them.
 */
#include <gtest/gtest.h>

#include "output_fixture.h"

TEST(Markup, WorkedExample)
{
    CQuarnelExtension e;
    e.menuItems = {Item(u"About", u"info", u"./about.html")};
    // The exact comparison also shows that the argument leaves no trace in the output. The
    // button's "th" icon is the default of a fresh object.
    EXPECT_EQ(U8(e.GetHtml(u"ignored")),
              "<div id=\"$ID$\">\r\n<div id=\"$ID$-menu\">\r\n"
              "<a href=\"./about.html\" class=\"menu-item\" title=\"About\"><i class=\"fa fa-info\"></i></a>\r\n"
              "</div>\r\n<a href=\"#\" id=\"$ID$-button\"><i class=\"fa fa-th\"></i></a>\r\n</div>\r\n");
}

TEST(Markup, EmptyMenuKeepsTheSkeleton)
{
    CQuarnelExtension e;
    // Clearing makes the list empty whatever a new object starts with.
    e.menuItems.clear();
    EXPECT_EQ(U8(e.GetHtml(u"")), "<div id=\"$ID$\">\r\n<div id=\"$ID$-menu\">\r\n</div>\r\n"
                                  "<a href=\"#\" id=\"$ID$-button\"><i class=\"fa fa-th\"></i></a>\r\n</div>\r\n");
}

TEST(Markup, LinkAttributes)
{
    CQuarnelExtension e;
    CMenuItem both = Item(u"Mail", u"envelope", u"mailto:a@b.c");
    both.target = u"_blank";
    CMenuItem child = Item(u"Hidden", u"x", u"./child.html");
    both.children.push_back(child);
    e.menuItems = {Item(u"", u"", u""), both, Item(u"Next", u"arrow-right", u"smartlink://next")};
    const std::string html = U8(e.GetHtml(u""));
    // An empty URL still gets its href, but an empty title or target leaves the attribute out.
    EXPECT_NE(html.find("<a href=\"\" class=\"menu-item\"><i class=\"fa fa-\"></i></a>\r\n"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"mailto:a@b.c\" class=\"menu-item\" target=\"_blank\" title=\"Mail\">"),
              std::string::npos);
    EXPECT_NE(html.find("<a href=\"smartlink://next\" class=\"menu-item\" title=\"Next\">"), std::string::npos);
    // Children get no link in the markup, although CopyFiles does publish the files they link to.
    EXPECT_EQ(html.find("child.html"), std::string::npos);
}

TEST(Markup, IconsOfAnotherFont)
{
    CQuarnelExtension e;
    e.iconFontName = u"My Icons";
    e.menuItems = {Item(u"Up", u"arrow.up right")};
    // Without Font Awesome there is no "fa fa-" prefix. The item's class is its icon name with '.'
    // and ' ' turned into '-', and the button takes the fixed class button-icon, whatever its icon
    // is called.
    EXPECT_EQ(U8(e.GetHtml(u"")),
              "<div id=\"$ID$\">\r\n<div id=\"$ID$-menu\">\r\n"
              "<a href=\"\" class=\"menu-item\" title=\"Up\"><i class=\"arrow-up-right\"></i></a>\r\n"
              "</div>\r\n<a href=\"#\" id=\"$ID$-button\"><i class=\"button-icon\"></i></a>\r\n</div>\r\n");
}

TEST(Markup, QuotesInStoredTextsStayInsideTheirAttribute)
{
    CQuarnelExtension e;
    // The title mixes bare quotes with a ready-made entity: each quote becomes &quot;, while the
    // '&' is left alone, so "&amp;" does not grow into "&amp;amp;".
    CMenuItem item = Item(u"Say \"hi\" &amp; go", u"a\"b", u"https://x.test/?q=\"1\"");
    item.target = u"w\"1";
    e.menuItems = {item};
    e.buttonIcon = u"t\"h";
    const std::string html = U8(e.GetHtml(u""));
    EXPECT_NE(html.find("<a href=\"https://x.test/?q=&quot;1&quot;\" class=\"menu-item\" target=\"w&quot;1\" "
                        "title=\"Say &quot;hi&quot; &amp; go\"><i class=\"fa fa-a&quot;b\"></i></a>"),
              std::string::npos);
    EXPECT_NE(html.find("<i class=\"fa fa-t&quot;h\"></i>"), std::string::npos);
    // Another font builds the class by a different rule, so the escaping is checked on that one
    // too.
    e.iconFontName = u"My Icons";
    EXPECT_NE(U8(e.GetHtml(u"")).find("<i class=\"a&quot;b\"></i>"), std::string::npos);
}

TEST(Markup, FileLinksPointIntoThePublishedSite)
{
    CQuarnelExtension e;
    e.SetPublishFolders({u"pdf|files"});
    // For a file link the folders are dropped and the name is put after "./" and the subfolder for
    // its extension: report.pdf goes to files, while notes.txt has no entry and lands beside the
    // page. The extension is looked for in the file name alone, so the dot in the folder v1.2
    // gives readme none. Links of other kinds pass through unchanged.
    const struct {
        const char16_t* url;
        const char* published;
    } cases[] = {
        {u"file://C:\\docs\\report.pdf", "./files/report.pdf"},
        {u"file:///home/u/docs/report.pdf", "./files/report.pdf"},
        {u"file://C:\\docs\\notes.txt", "./notes.txt"},
        {u"file://C:\\a.pdf", "./files/a.pdf"},
        // '/' separates here too, so a Windows-style URL with forward slashes is rewritten.
        {u"file:///C:/a.pdf", "./files/a.pdf"},
        {u"file://C:\\docs\\v1.2\\readme", "./readme"},
        {u"smartlink://next", "smartlink://next"},
        {u"https://example.com/a/b.pdf", "https://example.com/a/b.pdf"},
        {u"./about.html#top", "./about.html#top"},
        // A separator that comes before "file://" belongs to other text.
        {u"x\\file://a.pdf", "x\\./files/a.pdf"},
    };
    for (const auto& c : cases) {
        // Each URL is checked directly and again through GetHtml, so the markup cannot drift away
        // from the rewriting.
        EXPECT_EQ(U8(e.GetRealURL(c.url)), c.published) << U8(c.url);
        e.menuItems = {Item(u"", u"", c.url)};
        EXPECT_NE(U8(e.GetHtml(u"")).find("<a href=\"" + std::string(c.published) + "\""), std::string::npos)
            << U8(c.url);
    }
}

TEST(Markup, InlineSvgIconsComeFromTheOutline)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    e.inlineSvgIcons = 1;
    e.menuItems = {Item(u"Mail", u"envelope")};
    // The expected SVG comes from GetIconSVG itself, so what is tested here is where each icon
    // stands and which class it gets, $ID$-icon for items and $ID$-button-icon for the button.
    const std::string html = U8(e.GetHtml(u""));
    EXPECT_NE(html.find("title=\"Mail\">" + U8(e.GetIconSVG(u"envelope", u"$ID$-icon")) + "</a>\r\n"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"$ID$-button\">" + U8(e.GetIconSVG(u"th", u"$ID$-button-icon")) + "</a>\r\n"),
              std::string::npos);
    // No font icon may remain once the SVG switch is on, neither in an item nor in the button.
    EXPECT_EQ(html.find("<i "), std::string::npos);
}
