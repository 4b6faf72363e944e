// The page output of menus of growing size, and one inline SVG icon beside a peer that makes
// the same path data from the same font: fontTools' SVGPathPen (Debian's python3-fonttools).
// Both sides load the font for every glyph, as publishing does. The run ends with our time per
// glyph over the peer's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/quarnel_extension.h"
#include "icons/icon_tables.h"

namespace {

const char* const kFontAwesomeFolder = VELQUOR_ASSET_DIR "/fontawesome/";
const char* const kIcon = "envelope"; // U+F0E0, curves and lines
constexpr int kPeerGlyphs = 300;

double g_oursPerGlyph = 0;
double g_peerPerGlyph = 0;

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
    std::size_t size = 0;
    for (auto _ : state) {
        const QnString html = ext.GetHtml(u"");
        const QnString css = ext.GetCSS();
        size = html.size() + css.size();
        benchmark::DoNotOptimize(html.data());
        benchmark::DoNotOptimize(css.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HtmlAndCss)->Arg(8)->Arg(100)->Arg(1000);

void BM_IconSvg_Ours(benchmark::State& state)
{
    CQuarnelExtension ext;
    ext.SetFontLibraryFolder(
        u"",
        std::u16string(kFontAwesomeFolder, kFontAwesomeFolder + std::char_traits<char>::length(kFontAwesomeFolder)));
    const std::u16string icon(kIcon, kIcon + std::char_traits<char>::length(kIcon));
    if (ext.GetIconSVG(icon, u"c").find(u"d=\"M") == QnString::npos) {
        state.SkipWithError("no outline: lay out the assets first");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ext.GetIconSVG(icon, u"c"));
}
BENCHMARK(BM_IconSvg_Ours);

// The peer measures itself, so that starting Python is not counted; the font is loaded for
// every glyph as on our side.
const char* const kPeerScript = R"(
import sys, time
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
path, code, n = sys.argv[1], int(sys.argv[2], 16), int(sys.argv[3])
start = time.perf_counter()
for _ in range(n):
    font = TTFont(path)
    glyphs = font.getGlyphSet()
    pen = SVGPathPen(glyphs)
    glyphs[font.getBestCmap()[code]].draw(pen)
    d = pen.getCommands()
print((time.perf_counter() - start) / n, len(d))
)";

void BM_IconSvg_FontToolsPeer(benchmark::State& state)
{
    const std::string python =
        std::getenv("VELQUOR_PEER_PYTHON") ? std::getenv("VELQUOR_PEER_PYTHON") : "/usr/bin/python3";
    const std::string scriptPath = "/tmp/velquor_bench_peer_" + std::to_string(::getpid()) + ".py";
    if (FILE* f = std::fopen(scriptPath.c_str(), "w")) {
        std::fputs(kPeerScript, f);
        std::fclose(f);
    }
    for (auto _ : state) {
        const std::string command = python + " " + scriptPath + " '" + kFontAwesomeFolder +
                                    "fontawesome-webfont.ttf' f0e0 " + std::to_string(kPeerGlyphs);
        FILE* pipe = popen(command.c_str(), "r");
        double perGlyph = 0;
        long length = 0;
        if (!pipe || std::fscanf(pipe, "%lf %ld", &perGlyph, &length) != 2 || perGlyph <= 0) {
            if (pipe)
                pclose(pipe);
            state.SkipWithError("the peer did not run (python3 with fontTools needed)");
            break;
        }
        pclose(pipe);
        g_peerPerGlyph = perGlyph;
        state.SetIterationTime(perGlyph);
    }
    std::remove(scriptPath.c_str());
}
BENCHMARK(BM_IconSvg_FontToolsPeer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

double SecondsPerUnit(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return 1e-9;
    case benchmark::kMicrosecond:
        return 1e-6;
    case benchmark::kMillisecond:
        return 1e-3;
    default:
        return 1;
    }
}

// Reads our time per glyph from the run of BM_IconSvg_Ours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.benchmark_name() == "BM_IconSvg_Ours" && r.iterations > 0)
                g_oursPerGlyph = r.GetAdjustedRealTime() * SecondsPerUnit(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_oursPerGlyph > 0 && g_peerPerGlyph > 0)
        std::printf("inline SVG per glyph, font loading included: ours %.1f us, fontTools %.1f us; ours / peer = %.3f "
                    "(%.0fx faster; goal at least 10x)\n",
                    g_oursPerGlyph * 1e6, g_peerPerGlyph * 1e6, g_oursPerGlyph / g_peerPerGlyph,
                    g_peerPerGlyph / g_oursPerGlyph);
    return 0;
}
