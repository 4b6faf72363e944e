// Inline SVG icons from faces kept open between calls: the same text as a face opened for the
// one call, whatever happens to the font file in between and whichever thread asks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "icons/face_cache.h"
#include "icons/icon_tables.h"
#include "output_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFontAwesomeTtf = VELQUOR_ASSET_DIR "/fontawesome/fontawesome-webfont.ttf";
const fs::path kMaterialTtf = VELQUOR_ASSET_DIR "/font-library/Material Icons/MaterialIcons-Regular.ttf";

// A folder of its own under the temporary folder, removed with the object.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("velquor-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// Makes e take its Font Awesome font from folder.
void UseFontAwesomeFrom(CQuarnelExtension& e, const fs::path& folder)
{
    e.SetFontLibraryFolder(u"", platform::U16(folder.string()) + u"/");
}

std::string PathOf(CQuarnelExtension& e, std::u16string_view icon)
{
    const std::string svg = U8(e.GetIconSVG(icon, u"c"));
    const std::size_t at = svg.find(" d=\"");
    return svg.substr(at + 4, svg.find('"', at + 4) - at - 4);
}

// FNV-1a over the text of every icon of a table at the sizes given.
std::uint64_t Digest(CQuarnelExtension& e, const IconTableRow* table, std::size_t size,
                     std::initializer_list<int> sizes = {24, 13})
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const int iconSize : sizes) {
        e.itemIconSize = iconSize;
        for (std::size_t i = 0; i < size; ++i)
            for (const char16_t c : e.GetIconSVG(table[i].name, u"c"))
                h = (h ^ c) * 0x100000001b3ull;
    }
    return h;
}

} // namespace

// The text of every icon of both built-in libraries, as it was when each call opened its face.
TEST(GlyphSvgCache, EveryFontAwesomeAndMaterialIconAsBefore)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    EXPECT_EQ(Digest(e, FontAwesomeIconTable, FontAwesomeIconTableSize), 4710633646887939811ull);
    e.iconFontName = u"Material Icons";
    EXPECT_EQ(Digest(e, MaterialIconTable, MaterialIconTableSize), 10684466044902710260ull);
}

// Sizes far beyond the editor's: numbers of five digits and more, and points so far out that
// centring them takes the single-precision steps one by one.
TEST(GlyphSvgCache, EveryIconAtLargeSizesAsBefore)
{
    CQuarnelExtension e;
    UseAssetFonts(e);
    const std::initializer_list<int> sizes = {200, 100000, 3000000, 214748364};
    EXPECT_EQ(Digest(e, FontAwesomeIconTable, FontAwesomeIconTableSize, sizes), 5654976149216343942ull);
    e.iconFontName = u"Material Icons";
    EXPECT_EQ(Digest(e, MaterialIconTable, MaterialIconTableSize, sizes), 7007749175162270378ull);
}

TEST(GlyphSvgCache, FontFileReplacedRewrittenOrRemoved)
{
    TempFolder folder("svg-cache-file");
    const fs::path font = folder.path / "fontawesome-webfont.ttf";
    CQuarnelExtension fresh;
    UseFontAwesomeFrom(fresh, kFontAwesomeTtf.parent_path());
    const std::string envelope = PathOf(fresh, u"envelope");

    fs::copy_file(kFontAwesomeTtf, font);
    CQuarnelExtension e;
    UseFontAwesomeFrom(e, folder.path);
    EXPECT_EQ(PathOf(e, u"envelope"), envelope);

    // Another font put in its place by a rename: its own glyph for the same code, or none.
    const fs::path other = folder.path / "other.ttf";
    fs::copy_file(kMaterialTtf, other);
    fs::rename(other, font);
    icons::ClearFaceCache(); // what a face opened for this call alone gives
    const std::string replaced = PathOf(e, u"envelope");
    fs::copy_file(kFontAwesomeTtf, other);
    fs::rename(other, font);
    EXPECT_EQ(PathOf(e, u"envelope"), envelope);
    fs::copy_file(kMaterialTtf, other);
    fs::rename(other, font);
    EXPECT_EQ(PathOf(e, u"envelope"), replaced);
    EXPECT_NE(replaced, envelope);

    // Rewritten in place, the same file with other bytes.
    {
        std::ifstream in(kFontAwesomeTtf, std::ios::binary);
        std::ofstream out(font, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    EXPECT_EQ(PathOf(e, u"envelope"), envelope);

    // Removed, or made a folder: no outline, as for a font that never was.
    fs::remove(font);
    EXPECT_EQ(PathOf(e, u"envelope"), "");
    fs::create_directory(font);
    EXPECT_EQ(PathOf(e, u"envelope"), "");
    fs::remove(font);
    fs::copy_file(kFontAwesomeTtf, font);
    EXPECT_EQ(PathOf(e, u"envelope"), envelope);
}

// More fonts than the cache keeps, asked for from several threads at once: faces are dropped
// while others still use them, and every answer is the one a single thread gets.
TEST(GlyphSvgCache, ThreadsAndMoreFontsThanTheCacheKeeps)
{
    TempFolder folder("svg-cache-threads");
    const std::size_t fonts = icons::kFaceCacheSize + 3;
    std::vector<fs::path> folders;
    for (std::size_t i = 0; i < fonts; ++i) {
        folders.push_back(folder.path / std::to_string(i));
        fs::create_directory(folders.back());
        fs::copy_file(kFontAwesomeTtf, folders.back() / "fontawesome-webfont.ttf");
    }
    const std::u16string icons[] = {u"envelope", u"th", u"home", u"user"};
    std::vector<std::string> expected;
    {
        CQuarnelExtension e;
        UseFontAwesomeFrom(e, kFontAwesomeTtf.parent_path());
        for (const auto& icon : icons)
            expected.push_back(PathOf(e, icon));
    }

    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (std::size_t round = 0; round < 3 * fonts; ++round) {
                CQuarnelExtension e;
                UseFontAwesomeFrom(e, folders[(t + round) % fonts]);
                const std::size_t icon = (t + round) % std::size(icons);
                wrong[t] += PathOf(e, icons[icon]) != expected[icon];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < wrong.size(); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// A menu's markup checks the font file once, not per glyph; every separate call still sees
// the file as it is when the call starts, and a scope sees it as at its first glyph.
TEST(GlyphSvgCache, OneCheckPerMenuAndAgainForTheNext)
{
    TempFolder folder("svg-cache-scope");
    const fs::path font = folder.path / "fontawesome-webfont.ttf";
    const fs::path other = folder.path / "other.ttf";
    fs::create_directory(folder.path / "material");
    fs::copy_file(kMaterialTtf, folder.path / "material" / "fontawesome-webfont.ttf");
    CQuarnelExtension material;
    UseFontAwesomeFrom(material, folder.path / "material");
    const std::string replaced = PathOf(material, u"envelope");

    fs::copy_file(kFontAwesomeTtf, font);
    CQuarnelExtension e;
    UseFontAwesomeFrom(e, folder.path);
    const std::string envelope = PathOf(e, u"envelope");
    ASSERT_NE(envelope, replaced);

    {
        const icons::FaceCheckScope scope;
        EXPECT_EQ(PathOf(e, u"envelope"), envelope);
        fs::copy_file(kMaterialTtf, other);
        fs::rename(other, font);
        const icons::FaceCheckScope nested;
        EXPECT_EQ(PathOf(e, u"envelope"), envelope); // checked at the scope's first glyph
    }
    EXPECT_EQ(PathOf(e, u"envelope"), replaced);

    // Separate markup calls: each sees the font as it is, replaced or gone.
    e.inlineSvgIcons = true;
    e.buttonIcon = u"envelope";
    CMenuItem item;
    item.icon = u"envelope";
    e.menuItems = {item, item};
    const auto pathsIn = [](const std::string& html, const std::string& path) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = html.find(" d=\"" + path + "\"", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    EXPECT_EQ(pathsIn(U8(e.GetHtml(u"")), replaced), 3u);
    fs::copy_file(kFontAwesomeTtf, other);
    fs::rename(other, font);
    EXPECT_EQ(pathsIn(U8(e.GetHtml(u"")), envelope), 3u);
    fs::remove(font);
    EXPECT_EQ(pathsIn(U8(e.GetHtml(u"")), ""), 3u);
    fs::copy_file(kMaterialTtf, font);
    EXPECT_EQ(pathsIn(U8(e.GetHtml(u"")), replaced), 3u);
}

// A font-library font's file is looked for in its folder once per scope, as its face is
// checked once; a call outside a scope looks again, so a file taken out or put in is seen.
TEST(GlyphSvgCache, LibraryFontFileFoundOncePerScopeAndAgainOutside)
{
    TempFolder folder("svg-cache-library");
    const fs::path fonts = folder.path / "Material Icons";
    fs::create_directory(fonts);
    fs::copy_file(kMaterialTtf, fonts / "a.ttf");
    CQuarnelExtension e;
    e.SetFontLibraryFolder(platform::U16(folder.path.string()) + u"/", u"");
    e.iconFontName = u"Material Icons";
    CQuarnelExtension fontAwesome;
    UseFontAwesomeFrom(fontAwesome, kFontAwesomeTtf.parent_path());
    const std::string home = PathOf(e, u"home");
    const std::string envelope = PathOf(fontAwesome, u"envelope");
    ASSERT_NE(home, "");

    {
        const icons::FaceCheckScope scope;
        EXPECT_EQ(PathOf(e, u"home"), home);
        fs::remove(fonts / "a.ttf");
        EXPECT_EQ(PathOf(e, u"home"), home); // found at the scope's first glyph
        EXPECT_EQ(PathOf(fontAwesome, u"envelope"), envelope);
        EXPECT_EQ(PathOf(e, u"home"), home);
    }
    EXPECT_EQ(PathOf(e, u"home"), "");
    fs::copy_file(kMaterialTtf, fonts / "b.ttf");
    EXPECT_EQ(PathOf(e, u"home"), home);
    {
        const icons::FaceCheckScope scope;
        EXPECT_EQ(PathOf(e, u"home"), home);
    }
}
