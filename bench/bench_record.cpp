// Storing and loading menus of growing size, and numbering every link of them as a host
// rewriting links does (GetURL for 0 … n − 1). The summary gives the cost per item of the
// largest menu over that of the smaller ones, which is 1 when the cost grows linearly.
#include "bench/bench_support.h"
#include "core/quarnel_extension.h"

namespace {

void FillMenu(CQuarnelExtension& ext, int items)
{
    ext.menuItems.clear();
    ext.menuItems.reserve(static_cast<std::size_t>(items));
    for (int i = 0; i < items; ++i) {
        CMenuItem item;
        item.text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        item.url = u"https://example.test/page.html";
        item.icon = u"envelope";
        item.itemColor = 0x336699;
        ext.menuItems.push_back(std::move(item));
    }
}

std::vector<std::uint8_t> Store(CQuarnelExtension& ext)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ext.Serialize(ar);
    return bytes;
}

void BM_StoreMenu(benchmark::State& state)
{
    CQuarnelExtension ext;
    FillMenu(ext, static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = Store(ext);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_LoadMenu(benchmark::State& state)
{
    CQuarnelExtension source;
    FillMenu(source, static_cast<int>(state.range(0)));
    const auto bytes = Store(source);
    CQuarnelExtension target;
    for (auto _ : state) {
        CArchive ar(bytes.data(), bytes.size());
        target.Serialize(ar);
        benchmark::DoNotOptimize(target.menuItems.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The object is loaded from its record first, as a host has it.
void BM_NumberLinks(benchmark::State& state)
{
    CQuarnelExtension source;
    FillMenu(source, static_cast<int>(state.range(0)));
    const auto bytes = Store(source);
    CQuarnelExtension ext;
    CArchive ar(bytes.data(), bytes.size());
    ext.Serialize(ar);
    for (auto _ : state) {
        const int n = ext.GetURLCount();
        std::size_t length = 0;
        for (int i = 0; i < n; ++i)
            length += ext.GetURL(i).size();
        benchmark::DoNotOptimize(length);
    }
}

} // namespace

BENCHMARK(BM_StoreMenu)->Name("store")->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMenu)->Name("load")->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberLinks)->Name("links")->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, "Records and links",
                       {
                           {"store, time per item at 70 000 over 1 000", "store/70000", "store/1000", 1.2, 70},
                           {"links, 70 000 items over 10 000", "links/70000", "links/10000", 8},
                       });
}
