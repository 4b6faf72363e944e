// Icon code on settings and files that only a hostile project or font library holds; the
// cases come from fuzzing. Under the sanitizer run any overflow here fails the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/quarnel_extension.h"
#include "icons/xml_tree.h"
#include "platform/text.h"

namespace {

bool OnlyPathCharacters(const std::u16string& svg)
{
    const std::size_t from = svg.find(u" d=\"");
    const std::size_t to = svg.find(u"\"/>", from);
    if (from == std::u16string::npos || to == std::u16string::npos)
        return false;
    for (char16_t c : svg.substr(from + 4, to - from - 4))
        if (std::u16string_view(u"MLCZ0123456789 ,-").find(c) == std::u16string_view::npos)
            return false;
    return true;
}

TEST(HostileIconInput, InlineSvgOfAnyIconSizeIsAWellFormedElement)
{
    struct Case {
        int itemIconSize;
        const char16_t* viewBox;
    } cases[] = {
        {INT_MAX, u"0 0 2147483647 2147483647"},
        {214748365, u"0 0 2147483647 2147483647"}, // the first size whose box overflows
        {INT_MIN, u"0 0 -2147483648 -2147483648"},
        {-1, u"0 0 -10 -10"},
        {0, u"0 0 0 0"},
        {24, u"0 0 240 240"},
    };
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(platform::U16(VELQUOR_ASSET_DIR "/font-library/"),
                             platform::U16(VELQUOR_ASSET_DIR "/fontawesome/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemIconSize);
        ext.itemIconSize = c.itemIconSize;
        const std::u16string svg = ext.GetIconSVG(u"th", u"x");
        EXPECT_NE(svg.find(std::u16string(u"viewBox=\"") + c.viewBox + u"\""), std::u16string::npos);
        EXPECT_TRUE(OnlyPathCharacters(svg));
        EXPECT_EQ(svg.substr(svg.size() - 8), u"</svg>\r\n");
    }
}

TEST(HostileIconInput, MapsBeyondAnyIconMapGiveTheFallback)
{
    const std::filesystem::path library =
        std::filesystem::temp_directory_path() / ("velquor-hostile-map-" + std::to_string(::getpid()));
    const std::filesystem::path map = library / "Big" / "map.json";
    std::filesystem::create_directories(map.parent_path());
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(platform::U16(library.string() + "/"), u"");
    auto first = [&] {
        QnStringArray entries;
        ext.GetIconFontMap(u"Big", entries);
        return entries.empty() ? QnString() : entries.front();
    };
    const std::string entry = "{\"icons\": {\"e001\": {\"name\": \"first\"}}";

    std::ofstream(map, std::ios::binary) << entry << "}";
    EXPECT_EQ(first(), u"first|e001");

    // Three million values in 6 MB: far more than any font has glyphs to name.
    std::string many = entry + ", \"x\": [0";
    for (int i = 0; i < 3000000; ++i)
        many += ",0";
    std::ofstream(map, std::ios::binary | std::ios::trunc) << many << "]}";
    EXPECT_EQ(first(), u"a|a");
    CXmlDocument doc;
    EXPECT_EQ(doc.ParseJson(platform::U16(many + "]}")), -2);
    EXPECT_TRUE(doc.root.children.empty());

    // Beyond 64 MB the file is not read at all.
    std::ofstream(map, std::ios::binary | std::ios::trunc) << entry << "}";
    std::filesystem::resize_file(map, 65 * 1024 * 1024);
    EXPECT_EQ(first(), u"a|a");
    std::filesystem::remove_all(library);
}

} // namespace
