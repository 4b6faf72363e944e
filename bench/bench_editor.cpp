// Opening the property sheet on a flat menu of growing size, offscreen, as a host's
// Properties call does up to the point where the user sees it: the pages built, the General
// page's tree filled and the sheet shown and painted once; closing it is not timed. The summary gives the time of the
// largest menu over that of the middle one.
#include <QApplication>

#include "bench/bench_support.h"
#include "core/quarnel_extension.h"
#include "editor/general_page.h"
#include "editor/property_sheet.h"
#include "editor/show_properties.h"

namespace {

void FillMenu(CQuarnelExtension& ext, int items)
{
    ext.menuItems.clear();
    for (int i = 0; i < items; ++i) {
        CMenuItem item;
        item.text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        item.url = u"https://example.test/page.html";
        item.icon = u"envelope";
        ext.menuItems.push_back(std::move(item));
    }
}

void BM_OpenSheet(benchmark::State& state)
{
    CQuarnelExtension ext;
    FillMenu(ext, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* sheet = new CPropertySheet(QStringLiteral("Velquor"));
        CGeneralPage* general = AddPropertyPages(*sheet, ext).general;
        sheet->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(general->Tree());
        // Closing is not opening.
        state.PauseTiming();
        delete sheet;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSheet)->Name("open_sheet")->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return bench::Main(argc, argv, "Opening the property sheet",
                       {
                           {"open, 70 000 items over 10 000", "open_sheet/70000", "open_sheet/10000", 4},
                       });
}
