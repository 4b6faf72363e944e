/*
 * Checks what goes out along with the page: the click script, the resource list, the subfolder
 * chosen for a file and the copying of linked files. SetPublishFolders takes "extension|folder"
 * entries, GetPublishSubFolder picks one for a path, and CopyFiles and GetRealURL have to agree on
 * the result or a published link would miss its file. The copying tests use a fixture with a
 * source folder and an output folder under one temporary root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "output/output_helpers.h"
#include "output_fixture.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class PublishFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep tests and parallel runs out of each
        // other's folders.
        root = fs::temp_directory_path() / ("velquor-publish-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "in");
        // The output folder is named but not created, so a test that leaves it so also checks that
        // CopyFiles makes it.
        out = root / "out";
    }
    void TearDown() override { fs::remove_all(root); }

    std::u16string Source(const std::string& name, const std::string& content = "data")
    {
        std::ofstream(root / "in" / name, std::ios::binary) << content;
        return u"file://" + platform::U16((root / "in" / name).string());
    }
    std::u16string OutFolder() const { return platform::U16(out.string() + "/"); }

    fs::path root;
    fs::path out;
};

} // namespace

TEST(PageScript, FiveLines)
{
    CQuarnelExtension e;
    // The selectors must match the ids that GetHtml writes for the button and the wrapper. The
    // space after preventDefault(); is part of the expected text.
    EXPECT_EQ(U8(e.GetDocumentReadyScript()), "   $('#$ID$-button').on('click', function(e)\r\n"
                                              "   {\r\n"
                                              "      e.preventDefault(); \r\n"
                                              "      $('#$ID$').toggleClass('open');\r\n"
                                              "   });\r\n");
}

TEST(Resources, NamesByFontAndSvg)
{
    CQuarnelExtension e;
    QnStringArray list = {u"jquery-1.12.4.min.js"};
    e.IncludeResource(list);
    // The second call finds both names in the list already and adds neither again.
    e.IncludeResource(list);
    EXPECT_EQ(list, (QnStringArray{u"jquery-1.12.4.min.js", u"fontawesome-webfont.ttf"}));

    // Inline SVG icons carry their outlines in the page, so the font file drops out of the list.
    e.inlineSvgIcons = 1;
    list.clear();
    e.IncludeResource(list);
    EXPECT_EQ(list, QnStringArray{u"jquery-1.12.4.min.js"});

    e.inlineSvgIcons = 0;
    e.iconFontName = u"Material Icons";
    list.clear();
    e.IncludeResource(list);
    EXPECT_EQ(list, QnStringArray{u"jquery-1.12.4.min.js"});
}

TEST(PublishSubFolder, ByExtension)
{
    CQuarnelExtension e;
    // Extensions compare without regard to case and the folder comes out in lower case: "PDF|Docs"
    // sends Report.Pdf to docs. Of two entries for one extension the later wins, an entry without
    // a folder gives none, and text after a second '|' is ignored. A dot in a parent folder such
    // as in.pdf does not count as an extension.
    const struct {
        QnStringArray folders;
        const char16_t* path;
        const char* sub;
    } cases[] = {
        {{u"PDF|Docs"}, u"C:\\in\\Report.Pdf", "docs"},
        {{u"pdf|a", u"pdf|b"}, u"/in/r.pdf", "b"},
        {{u"pdf|files"}, u"C:\\in.pdf\\readme", ""},
        {{u"pdf|files"}, u"/home/u/v1.pdf/readme", ""},
        {{u"pdf"}, u"r.pdf", ""},
        {{u"jpg|images", u"pdf|files|x"}, u"r.pdf", "files"},
        {{}, u"r.pdf", ""},
        // Entries that would lead out of the publish folder put the file beside the page.
        {{u"pdf|.."}, u"r.pdf", ""},
        {{u"pdf|../../etc"}, u"r.pdf", ""},
        {{u"pdf|a\\b"}, u"r.pdf", ""},
        {{u"pdf|/tmp"}, u"r.pdf", ""},
    };
    for (const auto& c : cases) {
        // The object is shared by all cases, so each call has to replace the earlier entries. The
        // case with an empty list relies on that.
        e.SetPublishFolders(c.folders);
        EXPECT_EQ(U8(e.GetPublishSubFolder(c.path)), c.sub) << U8(c.path);
    }
}

TEST(PathHelpers, FileNameAndFolders)
{
    EXPECT_EQ(U8(FileNameFromPath(u"C:\\docs\\report.pdf")), "report.pdf");
    EXPECT_EQ(U8(FileNameFromPath(u"/home/u/report.pdf")), "report.pdf");
    EXPECT_EQ(U8(FileNameFromPath(u"report.pdf")), "report.pdf");
    EXPECT_EQ(U8(FileNameFromPath(u"C:\\docs\\")), "");

    const fs::path base = fs::temp_directory_path() / ("velquor-folders-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // The mixed separators are deliberate: both '/' and '\\' split the path, and the missing
    // parents are created too. The result is true when folders were made and false when the path
    // is there already.
    EXPECT_TRUE(CreateFolderPath(platform::U16((base / "a" / "b").string()) + u"\\c"));
    EXPECT_TRUE(fs::is_directory(base / "a" / "b" / "c"));
    EXPECT_FALSE(CreateFolderPath(platform::U16((base / "a").string()))); // there already
    fs::remove_all(base);
}

TEST_F(PublishFolder, CopiesLinkedFilesIntoTheirSubfolders)
{
    CQuarnelExtension e;
    e.SetPublishFolders({u"pdf|files"});
    CMenuItem parent = Item(u"Parent", u"", u"./page.html");
    // The parent links to a page rather than a file, so the child is copied only if the walk goes
    // down into children regardless.
    parent.children.push_back(Item(u"Child", u"", Source("child.pdf", "child")));
    CMenuItem withReadme = Item(u"Readme", u"", Source("readme", "plain"));
    e.menuItems = {Item(u"Report", u"", Source("r.pdf", "report")), parent, withReadme};

    std::ofstream(root / "stale.txt") << "x";
    fs::create_directories(out / "files");
    // An older copy is already in place and must be overwritten, not kept.
    std::ofstream(out / "files" / "r.pdf") << "old";

    // Three files are copied and the result is still 1, so it is not a count.
    EXPECT_EQ(e.CopyFiles(OutFolder(), u""), 1);
    EXPECT_EQ(ReadFile(out / "files" / "r.pdf"), "report");
    EXPECT_EQ(ReadFile(out / "files" / "child.pdf"), "child");
    EXPECT_EQ(ReadFile(out / "readme"), "plain");
    // The published link names the copy.
    EXPECT_EQ(U8(e.GetRealURL(e.menuItems[0].url)), "./files/r.pdf");
}

TEST_F(PublishFolder, NothingIsWrittenOutsideThePublishFolder)
{
    CQuarnelExtension e;
    // Entries that climb upwards or start at the root count as no subfolder, so r.pdf and n.txt
    // end up directly in the output folder.
    e.SetPublishFolders({u"pdf|../escaped", u"txt|..", u"doc|/tmp"});
    const std::u16string source = Source("r.pdf", "report");
    Source("n.txt");
    // The last two links name no file to copy: one ends in "..", the other points to a file that
    // does not exist. CopyFiles still returns 1 and copies the first two.
    e.menuItems = {Item(u"", u"", source), Item(u"", u"", u"file://" + platform::U16((root / "in" / "n.txt").string())),
                   Item(u"", u"", u"file://" + platform::U16((root / "in").string()) + u"/.."),
                   Item(u"", u"", u"file://C:\\docs\\missing.pdf")};
    EXPECT_EQ(e.CopyFiles(OutFolder(), u""), 1);
    EXPECT_FALSE(fs::exists(root / "escaped"));
    EXPECT_EQ(ReadFile(out / "r.pdf"), "report");
    EXPECT_EQ(ReadFile(out / "n.txt"), "data");
    // Anything written one level too high would show up here as a third entry beside in and out.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.path().filename() == "in" || entry.path().filename() == "out") << entry.path();
    // The link falls back to the page's own folder just as the copy did.
    EXPECT_EQ(U8(e.GetRealURL(source)), "./r.pdf");
}
