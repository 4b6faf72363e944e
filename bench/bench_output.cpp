// The page output of menus of growing size beside the limits it is measured against:
//   stylesheet      GetCSS beside a plain writer appending the same lines to a string;
//   icon stylesheet the rules of a Material Icons menu with every icon of the font, and of
//                   library fonts whose maps grow with their menus;
//   inline SVG      GetIconSVG for one glyph, alone and as a menu's markup draws 100 of them,
//                   beside bare FreeType with the face kept open
//                   (load the glyph, walk its outline) and beside fontTools' SVGPathPen
//                   (Debian's python3-fonttools) with the font kept open, and loading the
//                   font for every glyph as a second row.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "icons/face_cache.h"
#include "icons/icon_tables.h"
#include "platform/text.h"

namespace {

const char* const kFontAwesomeFolder = VELQUOR_ASSET_DIR "/fontawesome/";
const std::string kFontAwesomeTtf = std::string(kFontAwesomeFolder) + "fontawesome-webfont.ttf";
const char16_t* const kIcon = u"envelope"; // U+F0E0, curves and lines
constexpr FT_ULong kIconCode = 0xF0E0;

void FillMenu(CQuarnelExtension& ext, int items)
{
    ext.menuItems.clear();
    for (int i = 0; i < items; ++i) {
        CMenuItem item;
        item.text = u"Item \"" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\"";
        item.url = i % 3 == 0 ? u"file:///home/u/docs/report.pdf" : u"https://example.test/page.html";
        item.target = u"_blank";
        item.icon = FontAwesomeIconTable[static_cast<std::size_t>(i) % FontAwesomeIconTableSize].name;
        item.itemColor = i % 2 ? 0x336699 : kNoColor;
        item.itemHoverColor = i % 5 ? kNoColor : 0x0000FF;
        ext.menuItems.push_back(std::move(item));
    }
}

void BM_HtmlAndCss(benchmark::State& state)
{
    CQuarnelExtension ext;
    ext.SetPublishFolders({u"pdf|files"});
    FillMenu(ext, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QnString html = ext.GetHtml(u"");
        const QnString css = ext.GetCSS();
        benchmark::DoNotOptimize(html.data());
        benchmark::DoNotOptimize(css.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HtmlAndCss)->Name("html_and_css")->Arg(8)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Css(benchmark::State& state)
{
    CQuarnelExtension ext;
    FillMenu(ext, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ext.GetCSS());
}
BENCHMARK(BM_Css)->Name("css/ours")->Arg(1000)->Unit(benchmark::kMicrosecond);

// The limit of any stylesheet writer: the same text, appended line by line to a string that
// has room for it from the start.
void BM_CssPlainWriter(benchmark::State& state)
{
    CQuarnelExtension ext;
    FillMenu(ext, static_cast<int>(state.range(0)));
    const QnString text = ext.GetCSS();
    std::vector<std::u16string_view> lines;
    for (std::size_t at = 0, end; (end = text.find(u"\r\n", at)) != QnString::npos; at = end + 2)
        lines.push_back(std::u16string_view(text).substr(at, end - at));
    {
        std::u16string same;
        for (std::u16string_view line : lines) {
            same += line;
            same += u"\r\n";
        }
        if (same != text) {
            state.SkipWithError("the plain writer does not write the stylesheet's text");
            return;
        }
    }
    for (auto _ : state) {
        std::u16string out;
        out.reserve(text.size());
        for (std::u16string_view line : lines) {
            out += line;
            out += u"\r\n";
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CssPlainWriter)->Name("css/plain_writer")->Arg(1000)->Unit(benchmark::kMicrosecond);

QnStringArray MaterialIcons()
{
    QnStringArray icons;
    for (std::size_t i = 0; i < MaterialIconTableSize; ++i)
        icons.push_back(MaterialIconTable[i].name);
    return icons;
}

void BM_IconCss(benchmark::State& state)
{
    CQuarnelExtension ext;
    ext.iconFontName = u"Material Icons";
    QnStringArray icons = MaterialIcons();
    for (auto _ : state)
        benchmark::DoNotOptimize(ext.GetIconCSS(icons, 24, 0));
    state.counters["icons"] = static_cast<double>(icons.size());
}
BENCHMARK(BM_IconCss)->Name("icon_css/material_all_icons")->Unit(benchmark::kMicrosecond);

// A library font whose map has n entries, with a menu using each of its n icons: a cost in
// proportion to icons and entries grows four times from 1 000 to 4 000, one in proportion to
// their product sixteen times.
void BM_IconCssLibrary(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path library =
        std::filesystem::temp_directory_path() / ("velquor-bench-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(library / "Big");
    {
        std::ofstream map(library / "Big" / "big.json");
        map << "{\"icons\": {";
        for (int i = 0; i < n; ++i)
            map << (i ? "," : "") << "\"" << std::hex << (0xE000 + i) << std::dec << "\": {\"name\": \"icon-" << i
                << "\"}";
        map << "}}";
    }
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(platform::U16(library.string() + "/"), u"");
    ext.iconFontName = u"Big";
    QnStringArray icons;
    for (int i = 0; i < n; ++i)
        icons.push_back(u"icon-" + FormatInt(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(ext.GetIconCSS(icons, 24, 0));
    std::filesystem::remove_all(library);
}
BENCHMARK(BM_IconCssLibrary)->Name("icon_css/library")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// An object drawing Font Awesome's glyphs as inline SVG; false (the row skipped) when the
// assets are not laid out.
bool ReadyForInlineSvg(CQuarnelExtension& ext, benchmark::State& state)
{
    ext.SetFontLibraryFolder(
        u"",
        std::u16string(kFontAwesomeFolder, kFontAwesomeFolder + std::char_traits<char>::length(kFontAwesomeFolder)));
    if (ext.GetIconSVG(kIcon, u"c").find(u"d=\"M") != QnString::npos)
        return true;
    state.SkipWithError("no outline: lay out the assets first");
    return false;
}

void BM_IconSvg(benchmark::State& state)
{
    CQuarnelExtension ext;
    if (!ReadyForInlineSvg(ext, state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ext.GetIconSVG(kIcon, u"c"));
}
BENCHMARK(BM_IconSvg)->Name("svg/ours")->Unit(benchmark::kMicrosecond);

// The glyphs of a menu of 100 items as GetHtml draws them: the font file is checked once for
// the menu, not per glyph. The ratio divides by the 100 glyphs.
constexpr int kMenuGlyphs = 100;
void BM_IconSvgInMenu(benchmark::State& state)
{
    CQuarnelExtension ext;
    if (!ReadyForInlineSvg(ext, state))
        return;
    for (auto _ : state) {
        const icons::FaceCheckScope menu;
        for (int i = 0; i < kMenuGlyphs; ++i)
            benchmark::DoNotOptimize(ext.GetIconSVG(kIcon, u"c"));
    }
}
BENCHMARK(BM_IconSvgInMenu)->Name("svg/ours_menu_of_100")->Unit(benchmark::kMicrosecond);

// What no glyph-to-SVG code can beat: the glyph loaded from a face kept open and its outline
// walked once into a list of points.
struct Points {
    std::vector<FT_Vector> points;
    static int Add(const FT_Vector* to, void* user)
    {
        static_cast<Points*>(user)->points.push_back(*to);
        return 0;
    }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* user)
    {
        Add(c, user);
        return Add(to, user);
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        Add(c1, user);
        Add(c2, user);
        return Add(to, user);
    }
};

void BM_IconSvgFreeType(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontAwesomeTtf.c_str(), 0, &face) != 0) {
        state.SkipWithError("no font: lay out the assets first");
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Points::Add;
    funcs.line_to = &Points::Add;
    funcs.conic_to = &Points::Conic;
    funcs.cubic_to = &Points::Cubic;
    for (auto _ : state) {
        Points p;
        FT_Load_Glyph(face, FT_Get_Char_Index(face, kIconCode),
                      FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &p);
        benchmark::DoNotOptimize(p.points.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_IconSvgFreeType)->Name("svg/freetype_open_face")->Unit(benchmark::kMicrosecond);

// The peer measures itself, so that starting Python is not counted.
const char* const kPeerScript = R"(
import sys, time
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
path, code, n, reload = sys.argv[1], int(sys.argv[2], 16), int(sys.argv[3]), sys.argv[4] == "1"
font = TTFont(path)
glyphs = font.getGlyphSet()
name = font.getBestCmap()[code]
start = time.perf_counter()
for _ in range(n):
    if reload:
        font = TTFont(path)
        glyphs = font.getGlyphSet()
        name = font.getBestCmap()[code]
    pen = SVGPathPen(glyphs)
    glyphs[name].draw(pen)
    d = pen.getCommands()
print((time.perf_counter() - start) / n, len(d))
)";

std::string PeerScriptPath()
{
    static const std::string path = [] {
        const std::string p = "/tmp/velquor_bench_peer_" + std::to_string(::getpid()) + ".py";
        if (FILE* f = std::fopen(p.c_str(), "w")) {
            std::fputs(kPeerScript, f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

void IconSvgFontTools(benchmark::State& state, bool reload)
{
    const std::string python =
        std::getenv("VELQUOR_PEER_PYTHON") ? std::getenv("VELQUOR_PEER_PYTHON") : "/usr/bin/python3";
    const std::string command = python + " " + PeerScriptPath() + " '" + kFontAwesomeTtf + "' " + "f0e0 " +
                                (reload ? "100" : "3000") + (reload ? " 1" : " 0");
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double perGlyph = 0;
        long length = 0;
        const bool ok = pipe && std::fscanf(pipe, "%lf %ld", &perGlyph, &length) == 2 && perGlyph > 0;
        if (pipe)
            pclose(pipe);
        if (!ok) {
            state.SkipWithError("the peer did not run (python3 with fontTools needed)");
            break;
        }
        state.SetIterationTime(perGlyph);
    }
}
void BM_IconSvgFontToolsOpenFont(benchmark::State& state) { IconSvgFontTools(state, false); }
void BM_IconSvgFontToolsLoadPerGlyph(benchmark::State& state) { IconSvgFontTools(state, true); }
// One run of the peer per repetition; it measures many glyphs itself.
BENCHMARK(BM_IconSvgFontToolsOpenFont)
    ->Name("svg/fonttools_open_font")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconSvgFontToolsLoadPerGlyph)
    ->Name("svg/fonttools_load_per_glyph")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = bench::Main(
        argc, argv, "Page output",
        {
            {"GetCSS for 1 000 items over the plain writer", "css/ours/1000", "css/plain_writer/1000", 2.0},
            {"icon stylesheet, n icons of an n-entry map, 4 000 over 1 000 (4 when linear)", "icon_css/library/4000",
             "icon_css/library/1000", 4.8},
            {"inline SVG per glyph of a menu (GetHtml's case) over bare FreeType with an open face",
             "svg/ours_menu_of_100", "svg/freetype_open_face", 2.0, kMenuGlyphs},
            {"inline SVG, one glyph per call, over bare FreeType with an open face", "svg/ours",
             "svg/freetype_open_face", 2.0},
            {"inline SVG per glyph over fontTools with the font open", "svg/ours", "svg/fonttools_open_font", 0.1},
            {"inline SVG per glyph over fontTools loading the font per glyph", "svg/ours",
             "svg/fonttools_load_per_glyph", 0.1},
        });
    std::remove(PeerScriptPath().c_str());
    return result;
}
