// The XML and JSON readers on the real font files, each beside a peer reading the same file
// into its own tree (pugixml for XML, RapidJSON for JSON). File reading and decoding count on
// both sides. After the run, our time over the peer's is printed for each file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "icons/text_scan.h"
#include "icons/xml_document.h"
#include "platform/text.h"

namespace {

const std::string kAssets = VELQUOR_ASSET_DIR;
const std::string kFontAwesomeSvg = kAssets + "/fontawesome/fontawesome-webfont.svg";
const std::string kMaterialSvg = kAssets + "/font-library/Material Icons/MaterialIcons-Regular.svg";
const std::string kMaterialIjmap = kAssets + "/font-library/Material Icons/MaterialIcons-Regular.ijmap";

// The file read by its size in one call, as the peers read theirs.
std::string ReadBySize(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

void OursXml(benchmark::State& state, const std::string& path)
{
    const std::u16string file = platform::U16(path);
    for (auto _ : state) {
        CXmlDocument doc;
        if (doc.LoadFile(file) != 1)
            state.SkipWithError("file not readable");
        benchmark::DoNotOptimize(doc.root.children.size());
    }
}

// The file read by its size, as the peer reads it, then decoded whole and given to Parse:
// beside the row above, what the platform's whole-file read and LoadFile's decoding of each
// tag only as it is reached are worth.
void OursXmlSizedRead(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const std::string bytes = ReadBySize(path);
        thread_local std::u16string text;
        icons::DecodeFileBytes(bytes, true, text);
        CXmlDocument doc;
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.root.children.size());
    }
}

void PeerXml(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.c_str()))
            state.SkipWithError("file not readable");
        benchmark::DoNotOptimize(doc.first_child());
    }
}

void OursJson(benchmark::State& state, const std::string& path)
{
    const std::u16string file = platform::U16(path);
    for (auto _ : state) {
        CXmlDocument doc;
        if (doc.LoadJsonFile(file) != 0)
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.root.children.size());
    }
}

void OursJsonSizedRead(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const std::string bytes = ReadBySize(path);
        thread_local std::u16string text; // as LoadJsonFile keeps its buffer
        icons::DecodeFileBytes(bytes, false, text);
        CXmlDocument doc;
        if (doc.ParseJson(text) != 0)
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.root.children.size());
    }
}

void PeerJson(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, n);
            std::fclose(f);
        }
        rapidjson::Document doc;
        doc.Parse(bytes.c_str(), bytes.size());
        if (doc.HasParseError())
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(doc.MemberCount());
    }
}

BENCHMARK_CAPTURE(OursXml, FontAwesomeSvg, kFontAwesomeSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PeerXml, FontAwesomeSvg, kFontAwesomeSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursXmlSizedRead, FontAwesomeSvg, kFontAwesomeSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursXml, MaterialSvg, kMaterialSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PeerXml, MaterialSvg, kMaterialSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursXmlSizedRead, MaterialSvg, kMaterialSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursJson, MaterialIjmap, kMaterialIjmap)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PeerJson, MaterialIjmap, kMaterialIjmap)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursJsonSizedRead, MaterialIjmap, kMaterialIjmap)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const auto& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        std::printf("\nour time over the peer's (goal: at most 2.0)\n");
        for (const char* file : {"FontAwesomeSvg", "MaterialSvg", "MaterialIjmap"}) {
            const std::string kind = std::string(file) == "MaterialIjmap" ? "Json/" : "Xml/";
            const auto ours = times.find("Ours" + kind + file), peer = times.find("Peer" + kind + file);
            if (ours != times.end() && peer != times.end() && peer->second > 0)
                std::printf("  %-16s %.2f\n", file, ours->second / peer->second);
            const auto sized = times.find("Ours" + kind.substr(0, kind.size() - 1) + "SizedRead/" + file);
            if (sized != times.end() && peer != times.end() && peer->second > 0)
                std::printf("  %-16s %.2f with the file read by its size\n", file, sized->second / peer->second);
        }
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
