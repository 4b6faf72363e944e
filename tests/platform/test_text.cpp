/*
 * The tests fix the results of the text helpers and the file search for plain and awkward input.
 * The text helpers are checked by value alone, while the search test builds a scratch folder,
 * lists it in several ways and removes it. FromSystem links the two, as it turns the folder's path
 * into the UTF-16 that FindFiles takes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_search.h"
#include "platform/text.h"

using namespace platform;

TEST(CodePage, Utf8WithLatin1Fallback)
{
    EXPECT_EQ(FromSystem("abc"), u"abc");
    EXPECT_EQ(FromSystem("\xC3\xA9"), u"\u00e9");
    // One code point outside the basic plane becomes two UTF-16 units, a surrogate pair.
    EXPECT_EQ(FromSystem("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(FromSystem("\xE9t\xE9"), u"\u00e9t\u00e9");         // Latin-1 bytes
    EXPECT_EQ(FromSystem("\xC3"), u"\u00c3");                     // truncated sequence
    // A lax decoder would read these two bytes as a slash. They count as invalid, so each byte
    // becomes one character.
    EXPECT_EQ(FromSystem("\xC0\xAF"), u"\u00c0\u00af");           // overlong form
    EXPECT_EQ(FromSystem("\xED\xA0\x80"), u"\u00ed\u00a0\u0080"); // encoded surrogate
    EXPECT_EQ(ToUtf8(u"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(CaseMapping, SimpleAndLocaleIndependent)
{
    // The mapping is one character to one, so ß stays as it is and the length doesn't change.
    EXPECT_EQ(ToLower(u"ÀBC Straße Ω"), u"àbc straße ω");
    EXPECT_TRUE(EqualsNoCase(u"GLYPHICONS Halflings", u"glyphicons halflings"));
    EXPECT_FALSE(EqualsNoCase(u"ab", u"abc"));
    // By plain code units "B" (0x42) would sort before "a" (0x61); ignoring case reverses that.
    EXPECT_LT(CompareNoCase(u"apple", u"Banana"), 0);
}

TEST(TextFunctions, TrimReplaceToInt)
{
    EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
    std::u16string s = u"x.qnx64.qnx64";
    // The string is edited in place and the result is the number of replacements.
    EXPECT_EQ(ReplaceAll(s, u".qnx64", u".pdf"), 2);
    EXPECT_EQ(s, u"x.pdf.pdf");
    // Leading blanks are skipped and parsing stops at the first character that isn't a digit.
    // Without digits the result is 0, and too large a number is held at the int maximum.
    EXPECT_EQ(ToInt(u"  -12ab"), -12);
    EXPECT_EQ(ToInt(u"x"), 0);
    EXPECT_EQ(ToInt(u"99999999999"), 2147483647);
}

TEST(FileSearch, NameOrderAndExtensionWithoutCase)
{
    // The process id keeps test runs that overlap in time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velquor-file-search-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "b.ttf"); // a folder named like a font
    for (const char* name : {"c.TTF", "a.ttf", "notes.txt"})
        std::ofstream(dir / name) << "x";
    // Neither a FIFO, nor a device, nor a link to nothing is a file to list.
    ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir / "null.ttf");
    std::filesystem::create_symlink(dir / "missing.ttf", dir / "dangling.ttf");
    const std::u16string prefix = FromSystem(dir.string()) + u"\\"; // a backslash counts as separator
    const auto fonts = FindFiles(prefix, u".ttf");
    // Two files and the folder match. The assert stops the test before the indexes below could go
    // past the end.
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].name, u"a.ttf");
    EXPECT_EQ(fonts[1].name, u"b.ttf");
    EXPECT_TRUE(fonts[1].isFolder);
    EXPECT_EQ(fonts[2].name, u"c.TTF");
    // An empty extension matches every name, which adds notes.txt to the three above.
    EXPECT_EQ(FindFiles(prefix, u"").size(), 4u);
    EXPECT_TRUE(FindFiles(prefix + u"missing/", u"").empty());
    std::filesystem::remove_all(dir);
}

TEST(FileSearch, PlainNames)
{
    for (const char16_t* ok : {u"Material Icons", u"Icons.old", u"_private"})
        EXPECT_TRUE(IsPlainName(ok));
    // A plain name has to stay a single path component: dots inside it are fine, but either kind
    // of separator, "." and ".." could lead to another folder.
    for (const char16_t* bad : {u"", u".", u"..", u"../x", u"a/b", u"a\\b"})
        EXPECT_FALSE(IsPlainName(bad));
}
