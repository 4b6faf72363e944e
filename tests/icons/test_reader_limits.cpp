// The readers on large and hostile files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/quarnel_extension.h"
#include "icons/xml_tree.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

class ReaderLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("velquor_limits_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "Big");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReaderLimitsTest, FiftyMegabyteMapFile)
{
    const fs::path path = dir / "Big" / "map.json";
    const std::size_t entries = 100000;
    {
        // The inner block closes the stream, so all bytes are on disk before the size is checked
        // and the file is read.
        std::ofstream out(path, std::ios::binary);
        out << "{\"icons\": {";
        const std::string padding(480, 'x');
        // std::hex stays in force on the stream, so each entry switches to hexadecimal for the key
        // and back to decimal for the name. An entry takes a little over 500 bytes, which brings
        // 100000 of them past 50 MB.
        for (std::size_t i = 0; i < entries; ++i)
            out << (i ? "," : "") << "\"" << std::hex << (0xE000 + i) << "\": {\"name\": \"n" << std::dec << i
                << padding << "\"}\n";
        out << "}}";
    }
    ASSERT_GT(fs::file_size(path), 50u * 1000 * 1000);

    CXmlDocument doc;
    // Success is 0 here, whereas LoadFile returns 1 for it.
    ASSERT_EQ(doc.LoadJsonFile(platform::U16(path.string())), 0);
    ASSERT_EQ(doc.root.children.size(), 1u);
    const CXmlNode& icons = *doc.root.children[0];
    ASSERT_EQ(icons.children.size(), entries);
    // The last key is 0xE000 + 99999 = 157343, which is 2669f in hexadecimal.
    EXPECT_EQ(icons.children.back()->name, u"2669f");
    EXPECT_EQ(platform::ToUtf8(icons.children.back()->children.at(0)->text).substr(0, 7), "n99999x");
}

TEST_F(ReaderLimitsTest, FiftyMegabyteXmlFile)
{
    const fs::path path = dir / "big.svg";
    const std::size_t glyphs = 100000;
    {
        std::ofstream out(path, std::ios::binary);
        out << "<svg><defs><font horiz-adv-x=\"512\">\n";
        const std::string d(500, '1');
        // The reader deletes line breaks, so the space before d is what keeps the two attributes
        // apart.
        for (std::size_t i = 0; i < glyphs; ++i)
            out << "<glyph glyph-name=\"g" << i << "\"\n d=\"M" << d << "z\" />\n";
        out << "</font></defs></svg>";
    }
    ASSERT_GT(fs::file_size(path), 50u * 1000 * 1000);
    CXmlDocument doc;
    ASSERT_EQ(doc.LoadFile(platform::U16(path.string())), 1);
    ASSERT_EQ(doc.root.children.size(), 1u);
    // The root is the svg element itself, so its first child is defs and the font lies one level
    // below.
    const CXmlNode& font = *doc.root.children[0]->children.at(0);
    ASSERT_EQ(font.children.size(), glyphs);
    EXPECT_EQ(font.children.back()->GetAttribute(u"glyph-name"), u"g99999");
    // M, 500 digits and z make 502 characters.
    EXPECT_EQ(font.children.back()->GetAttribute(u"d").size(), 502u);
}

TEST_F(ReaderLimitsTest, RandomBytes)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(1 << 16, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(rng());
        if (round % 2) // also with no zero byte to cut the text short
            for (auto& b : bytes)
                b = b ? b : '{';
        // The temporary stream is closed at the end of this statement, before the readers open the
        // file.
        std::ofstream(dir / "Big" / "map.json", std::ios::binary) << bytes;
        CXmlDocument xml;
        EXPECT_EQ(xml.LoadFile(platform::U16((dir / "Big" / "map.json").string())), 1);
        CXmlDocument json;
        const int r = json.LoadJsonFile(platform::U16((dir / "Big" / "map.json").string()));
        // Noise may be turned down with either code or get through; any other result fails.
        EXPECT_TRUE(r == 0 || r == -2 || r == -3);
        CQuarnelExtension ext;
        ext.SetFontLibraryFolder(platform::U16(dir.string() + "/"), u"");
        QnStringArray list;
        ext.GetIconFontMap(u"Big", list);
        // Even a map file of noise must leave something in the list.
        EXPECT_FALSE(list.empty());
    }
}

} // namespace
