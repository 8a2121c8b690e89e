// links: zelt_chart zelt_bench_uimain
// A table report of n rows: loading the rows into the list view, and sorting them by the date
// column (with the second and third sorts behind it). Both should grow as n log n at most, so a
// doubling of the rows costs about 2.3 times the time or less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <cstdlib>
#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QZUtils.h"
#include "reports/fReports.h"

using namespace zelt;

namespace {

// Rows "site^mm/dd/yyyy hh:nn^test^result^flag" in no order, some without a date.
rtl::TStringList& Rows(int Count) {
    static std::map<int, std::unique_ptr<rtl::TStringList>> made;
    auto& rows = made[Count];
    if (!rows) {
        rows = std::make_unique<rtl::TStringList>();
        char line[128];
        unsigned seed = 12345;
        for (int i = 0; i < Count; ++i) {
            seed = seed * 1103515245u + 12345u;
            const unsigned r = seed >> 8;
            if (r % 50 == 0)
                std::snprintf(line, sizeof line, "SITE %u^^TEST %u^%u^", r % 3, r % 40, r % 200);
            else
                std::snprintf(line, sizeof line, "SITE %u^%02u/%02u/%04u %02u:%02u^TEST %u^%u.%u^%s", r % 3, 1 + r % 12,
                              1 + r % 28, 2000 + r % 26, r % 24, r % 60, r % 40, r % 200, r % 10, r % 7 ? "" : "H");
            rows->Add(line);
        }
    }
    return *rows;
}

TfrmReports& Page() {
    static TfrmReports* page = [] {
        auto* made = rtl::Create<TfrmReports>(ui::Application);
        // the page goes at exit before the rows its list shows, which the exit would free first
        std::atexit([] { delete page; });
        made->SetBounds(0, 0, 900, 600);
        made->uQualifierType = 5;
        made->uHState = ";TABLE";
        made->uSortOrder = "3:2";
        for (const char* column : {"Facility^^^^^^^^0", "Collected^^^^^^^^2", "Test^^^^^^^^0", "Result^^^^^^^^1",
                                   "Flag^^^^^^^^0"}) {
            made->uColumns.Add(column);
            made->lvReports->Columns()->Add()->SetCaption(Piece(column, '^', 1));
        }
        return made;
    }();
    return *page;
}

void BM_LoadListView(benchmark::State& state) {
    const rtl::TStringList& rows = Rows(static_cast<int>(state.range(0)));
    TfrmReports& page = Page();
    for (auto _ : state) {
        page.lvReports->Items()->Clear();
        page.LoadListView(rows);
        benchmark::DoNotOptimize(page.lvReports->Items()->Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadListView)->RangeMultiplier(2)->Range(2'500, 20'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SortByDate(benchmark::State& state) {
    const rtl::TStringList& rows = Rows(static_cast<int>(state.range(0)));
    TfrmReports& page = Page();
    page.lvReports->Items()->Clear();
    page.LoadListView(rows);
    ui::TListColumn* date = page.lvReports->Columns()->Items(1);
    for (auto _ : state) {
        page.uFirstSort = -1;   // each run sorts forward from the same state
        page.lvReportsColumnClick(page.lvReports, date);
        benchmark::DoNotOptimize(page.lvReports->Items()->Item(0));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortByDate)->RangeMultiplier(2)->Range(2'500, 20'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
