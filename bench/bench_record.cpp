// Storing and loading menus of growing size; prints MB/s so that the cost's growth can be read.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(BM_StoreMenu)->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMenu)->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
