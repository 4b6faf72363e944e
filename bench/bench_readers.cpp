// The XML and JSON readers on the real font files, each beside a peer reading the same file
// into its own tree (pugixml for XML, RapidJSON for JSON). File reading and decoding count on
// both sides, and so does freeing the tree. Warm rows parse again and again on one thread;
// cold rows parse once in a fresh thread each time, as the first icon of a publishing run does.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "bench/bench_support.h"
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

// One parse; false when the file could not be read.
using Parse = std::function<bool(const std::string& path)>;

bool OursXml(const std::string& path)
{
    CXmlDocument doc;
    const bool ok = doc.LoadFile(platform::U16(path)) == 1;
    benchmark::DoNotOptimize(doc.root.children.size());
    return ok;
}

// The file read by its size, as the peer reads it, then decoded whole and given to Parse:
// beside the row above, what the platform's whole-file read and LoadFile's decoding of each
// tag only as it is reached are worth.
bool OursXmlSizedRead(const std::string& path)
{
    const std::string bytes = ReadBySize(path);
    thread_local std::u16string text; // as LoadFile keeps its buffer
    icons::DecodeFileBytes(bytes, true, text);
    CXmlDocument doc;
    doc.Parse(text);
    benchmark::DoNotOptimize(doc.root.children.size());
    return !bytes.empty();
}

bool PeerXml(const std::string& path)
{
    pugi::xml_document doc;
    const bool ok = static_cast<bool>(doc.load_file(path.c_str()));
    benchmark::DoNotOptimize(doc.first_child());
    return ok;
}

bool OursJson(const std::string& path)
{
    CXmlDocument doc;
    const bool ok = doc.LoadJsonFile(platform::U16(path)) == 0;
    benchmark::DoNotOptimize(doc.root.children.size());
    return ok;
}

bool PeerJson(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    rapidjson::Document doc;
    doc.Parse(bytes.c_str(), bytes.size());
    benchmark::DoNotOptimize(doc.MemberCount());
    return !doc.HasParseError();
}

void Warm(benchmark::State& state, const Parse& parse, const std::string& path)
{
    for (auto _ : state)
        if (!parse(path))
            state.SkipWithError("file not read or not parsed: lay out the assets first");
}

// Only the parse is timed, not starting or ending the thread.
void Cold(benchmark::State& state, const Parse& parse, const std::string& path)
{
    double faults = 0;
    for (auto _ : state) {
        double seconds = 0;
        bool ok = false;
        long faulted = 0;
        std::thread([&] {
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            const auto start = std::chrono::steady_clock::now();
            ok = parse(path);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            getrusage(RUSAGE_THREAD, &after);
            faulted = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
        }).join();
        faults += static_cast<double>(faulted);
        if (!ok)
            state.SkipWithError("file not read or not parsed: lay out the assets first");
        state.SetIterationTime(seconds);
    }
    // Page faults of the parse: what the memory it writes costs beyond the instructions.
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void Register(const std::string& file, const std::string& path, const Parse& ours, const Parse& peer)
{
    benchmark::RegisterBenchmark((file + "/ours/warm").c_str(), Warm, ours, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((file + "/peer/warm").c_str(), Warm, peer, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((file + "/ours/cold").c_str(), Cold, ours, path)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((file + "/peer/cold").c_str(), Cold, peer, path)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    Register("xml_fontawesome", kFontAwesomeSvg, OursXml, PeerXml);
    Register("xml_material", kMaterialSvg, OursXml, PeerXml);
    Register("json_material", kMaterialIjmap, OursJson, PeerJson);
    benchmark::RegisterBenchmark("xml_fontawesome/ours_sized_read/warm", Warm, OursXmlSizedRead, kFontAwesomeSvg)
        ->Unit(benchmark::kMicrosecond);
    std::vector<bench::Ratio> ratios;
    for (const char* file : {"xml_fontawesome", "xml_material", "json_material"})
        for (const char* kind : {"warm", "cold"})
            ratios.push_back({std::string(file) + " " + kind + ", ours / peer", std::string(file) + "/ours/" + kind,
                              std::string(file) + "/peer/" + kind, 1.3});
    return bench::Main(argc, argv, "Readers against pugixml and RapidJSON", ratios);
}
