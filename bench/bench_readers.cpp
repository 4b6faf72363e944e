// The XML and JSON readers on the real font files, each beside a peer reading the same file
// into its own tree (pugixml for XML, RapidJSON for JSON). File reading and decoding count on
// both sides, and so does freeing the tree. Warm rows parse again and again in one process;
// cold rows parse once in a fresh process each time (this program run again), as every qnhost
// command parses its first file.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "bench/bench_support.h"
#include "icons/icon_library.h"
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

// The file read in 64 kB pieces, as RapidJSON's users commonly read theirs.
std::string ReadByChunks(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// A copy of the file behind a line comment, in the system's temporary folder, for the run
// (a fresh process parsing it is handed its path).
std::string CommentedCopy(const std::string& path)
{
    const std::string copy =
        (std::filesystem::temp_directory_path() / ("velquor-bench-" + std::to_string(::getpid()) + ".ijmap")).string();
    if (FILE* f = std::fopen(copy.c_str(), "wb")) {
        const std::string bytes = "// a comment\n" + ReadBySize(path);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return copy;
}

// One parse; false when the file could not be read.
using Parse = std::function<bool(const std::string& path)>;

bool OursXml(const std::string& path)
{
    CXmlDocument doc;
    const bool ok = doc.LoadFile(platform::U16(path)) == 1;
    benchmark::DoNotOptimize(doc.Root().ChildCount());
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
    benchmark::DoNotOptimize(doc.Root().ChildCount());
    return !bytes.empty();
}

bool PeerXml(const std::string& path)
{
    pugi::xml_document doc;
    const bool ok = static_cast<bool>(doc.load_file(path.c_str()));
    benchmark::DoNotOptimize(doc.first_child());
    return ok;
}

// What the module asks of an SVG font: the outline of one glyph, found among all of them by
// its character (here one near the end of Font Awesome's), read from the file. Beside the
// parse alone, this counts the attribute values a caller reads.
constexpr char16_t kGlyphReference[] = u"&#xf2b4;"; // as the file writes it
constexpr char kGlyphCharacter[] = "\xEF\x8A\xB4";  // as pugixml decodes it, U+F2B4

bool OursFindGlyph(const std::string& path)
{
    CXmlDocument doc;
    doc.LoadFile(platform::U16(path));
    // Through the handles, as the module's callers read a tree.
    if (const CXmlElement font = doc.Root().FirstChildNamed(u"defs").FirstChildNamed(u"font"))
        for (const CXmlElement glyph : font.Children())
            if (glyph.Name() == u"glyph" && glyph.GetAttribute(u"unicode") == kGlyphReference) {
                const std::u16string d = glyph.GetAttribute(u"d");
                benchmark::DoNotOptimize(d.data());
                return !d.empty();
            }
    return false;
}

bool PeerFindGlyph(const std::string& path)
{
    pugi::xml_document doc;
    doc.load_file(path.c_str());
    for (const pugi::xml_node glyph : doc.child("svg").child("defs").child("font").children("glyph"))
        if (std::strcmp(glyph.attribute("unicode").value(), kGlyphCharacter) == 0) {
            const char* d = glyph.attribute("d").value();
            benchmark::DoNotOptimize(d);
            return *d != 0;
        }
    return false;
}

bool OursJson(const std::string& path)
{
    CXmlDocument doc;
    const bool ok = doc.LoadJsonFile(platform::U16(path)) == 0;
    benchmark::DoNotOptimize(doc.Root().ChildCount());
    return ok;
}

// A font-library map read as the module reads it for a menu: a fresh read of the file (the
// kept maps dropped first) into the map the icon rules look names up in.
bool OursMapRead(const std::string& path)
{
    const std::filesystem::path file(path);
    icons::IconLibrary library;
    library.fontLibraryFolder = platform::U16(file.parent_path().parent_path().string() + "/");
    icons::ClearIconMapCache();
    const auto map = library.SharedIconFontMap(platform::U16(file.parent_path().filename().string()));
    benchmark::DoNotOptimize(map->Size());
    return !map->IsFallback();
}

bool PeerJson(const std::string& path)
{
    std::string bytes = ReadByChunks(path);
    rapidjson::Document doc;
    doc.Parse(bytes.c_str(), bytes.size());
    benchmark::DoNotOptimize(doc.MemberCount());
    return !doc.HasParseError();
}

// RapidJSON's stricter way: the strings decoded in place in the file's own buffer, which the
// document then points into, instead of copied out of it.
bool PeerJsonInsitu(const std::string& path)
{
    std::string bytes = ReadByChunks(path);
    rapidjson::Document doc;
    doc.ParseInsitu(bytes.data());
    benchmark::DoNotOptimize(doc.MemberCount());
    return !doc.HasParseError();
}

void Warm(benchmark::State& state, const Parse& parse, const std::string& path)
{
    for (auto _ : state)
        if (!parse(path))
            state.SkipWithError("file not read or not parsed: lay out the assets first");
}

// The parsers a fresh process can be asked to run, by name.
const std::map<std::string, Parse>& Parsers()
{
    static const std::map<std::string, Parse> parsers = {
        {"ours-xml", OursXml},
        {"peer-xml", PeerXml},
        {"ours-xml-glyph", OursFindGlyph},
        {"peer-xml-glyph", PeerFindGlyph},
        {"ours-json", OursJson},
        {"ours-map", OursMapRead},
        {"peer-json", PeerJson},
        {"peer-json-insitu", PeerJsonInsitu},
    };
    return parsers;
}

// What a fresh process reports of its one parse.
struct ColdParse {
    double seconds = 0;
    long faults = 0;
    bool ok = false;
};

// The child's side: one parse, timed with its page faults, written to standard output.
int RunColdChild(const std::string& parser, const std::string& path)
{
    const auto found = Parsers().find(parser);
    if (found == Parsers().end())
        return 2;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = found->second(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    const long faults = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
    std::printf("%.9f %ld %d\n", seconds, faults, ok ? 1 : 0);
    return 0;
}

// Runs this program again as a fresh process that parses path once with parser.
ColdParse SpawnColdParse(const std::string& parser, const std::string& path)
{
    ColdParse result;
    int out[2];
    if (::pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe", mode = "--cold-parse";
    std::string parserArg = parser, pathArg = path;
    char* argv[] = {self.data(), mode.data(), parserArg.data(), pathArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    int ok = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "%lf %ld %d", &result.seconds, &result.faults, &ok) == 3)
        result.ok = ok == 1;
    return result;
}

// One parse in a fresh process each time, as the first parse of every qnhost command: only the
// parse is timed, not starting or ending the process, and its page faults are counted.
void Cold(benchmark::State& state, const std::string& parser, const std::string& path)
{
    double faults = 0;
    for (auto _ : state) {
        const ColdParse parse = SpawnColdParse(parser, path);
        if (!parse.ok)
            state.SkipWithError("file not read or not parsed: lay out the assets first");
        faults += static_cast<double>(parse.faults);
        state.SetIterationTime(parse.seconds);
    }
    // Page faults of the parse: what the memory it writes costs beyond the instructions.
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

// The rows of one file: ours and each peer, warm and cold. A peer's row is named by its kind
// after "peer" ("peer-json-insitu" gives "peer-insitu").
void Register(const std::string& file, const std::string& path, const std::string& kind,
              const std::vector<std::string>& peers)
{
    benchmark::RegisterBenchmark((file + "/ours/warm").c_str(), Warm, Parsers().at("ours-" + kind), path)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((file + "/ours/cold").c_str(), Cold, "ours-" + kind, path)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (const std::string& peer : peers) {
        const std::string row = file + "/peer" + peer.substr(std::string("peer-").size() + kind.size());
        benchmark::RegisterBenchmark((row + "/warm").c_str(), Warm, Parsers().at(peer), path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((row + "/cold").c_str(), Cold, peer, path)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--cold-parse")
        return RunColdChild(argv[2], argv[3]);
    std::vector<std::string> files = {"xml_fontawesome", "xml_material", "json_material"};
    Register("xml_fontawesome", kFontAwesomeSvg, "xml", {"peer-xml"});
    Register("xml_material", kMaterialSvg, "xml", {"peer-xml"});
    Register("json_material", kMaterialIjmap, "json", {"peer-json", "peer-json-insitu"});
    for (const char* side : {"ours", "peer"}) {
        const std::string row = std::string("xml_fontawesome/") + side + "_find_glyph";
        benchmark::RegisterBenchmark((row + "/warm").c_str(), Warm, Parsers().at(side + std::string("-xml-glyph")),
                                     kFontAwesomeSvg)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((row + "/cold").c_str(), Cold, side + std::string("-xml-glyph"), kFontAwesomeSvg)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    // The same map behind a comment, which only the token walk reads: what the one pass over
    // plain JSON saves beside it.
    const std::string commented = CommentedCopy(kMaterialIjmap);
    benchmark::RegisterBenchmark("json_material/ours_token_walk/warm", Warm, OursJson, commented)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("json_material/ours_token_walk/cold", Cold, "ours-json", commented)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    std::vector<bench::Ratio> ratios;
    // A font-library map as qnhost font add makes it (Material Design Icons' is 314 kB), when
    // one is named; bench/run_all.py makes one.
    if (const char* map = std::getenv("VELQUOR_BENCH_LIBRARY_MAP"); map && *map) {
        Register("json_library", map, "json", {"peer-json", "peer-json-insitu"});
        files.push_back("json_library");
        benchmark::RegisterBenchmark("json_library/ours_map_read/warm", Warm, OursMapRead, std::string(map))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("json_library/ours_map_read/cold", Cold, "ours-map", std::string(map))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        for (const char* kind : {"warm", "cold"})
            ratios.push_back({std::string("json_library ") + kind + ", the module's map read / peer",
                              std::string("json_library/ours_map_read/") + kind,
                              std::string("json_library/peer/") + kind, 0});
    }
    benchmark::RegisterBenchmark("xml_fontawesome/ours_sized_read/warm", Warm, OursXmlSizedRead, kFontAwesomeSvg)
        ->Unit(benchmark::kMicrosecond);
    for (const std::string& file : files)
        for (const char* kind : {"warm", "cold"}) {
            ratios.push_back(
                {file + " " + kind + ", ours / peer", file + "/ours/" + kind, file + "/peer/" + kind, 1.3});
            if (file.rfind("json", 0) == 0) // RapidJSON's in-situ parse, the stricter peer
                ratios.push_back({file + " " + kind + ", ours / peer in situ", file + "/ours/" + kind,
                                  file + "/peer-insitu/" + kind, 0});
        }
    for (const char* kind : {"warm", "cold"})
        ratios.push_back({std::string("xml_fontawesome ") + kind + ", one glyph found, ours / peer",
                          std::string("xml_fontawesome/ours_find_glyph/") + kind,
                          std::string("xml_fontawesome/peer_find_glyph/") + kind, 0});
    for (const char* kind : {"warm", "cold"})
        ratios.push_back({std::string("json_material ") + kind + ", token walk / one pass",
                          std::string("json_material/ours_token_walk/") + kind,
                          std::string("json_material/ours/") + kind, 0});
    const int result = bench::Main(argc, argv, "Readers against pugixml and RapidJSON", ratios);
    std::remove(commented.c_str());
    return result;
}
