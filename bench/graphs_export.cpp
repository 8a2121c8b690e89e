// links: zelt_chart
// The graph export over 50,000 and 100,000 data lines of 20 selected items among 100: the
// workbook's rows, and the rows written into a workbook file. Both are linear: twice the lines
// should cost at most 2.2 times.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphs/uGraphExport.h"
#include "graphs/uGraphWorkbook.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr int Items = 100, Selected = 20;

// Lab results spread over the items and over three years, a quarter of them outside the range.
void HoldData(rtl::TStringList& Data, int Lines) {
    Data.Clear();
    for (int i = 0; i < Lines; ++i) {
        const int year = 323 + i % 4, month = 1 + i % 12, day = 1 + i % 28;
        char date[32];
        std::snprintf(date, sizeof date, "%d%02d%02d.%04d", year, month, day, (i * 7) % 2400);
        Data.Add("63^" + std::to_string(i % Items) + ".1^" + date + "^^" + std::to_string(i % 97) + ".5^^^SERUM");
    }
}

std::vector<zelt::TGraphExportItem> SelectedItems() {
    std::vector<zelt::TGraphExportItem> items;
    for (int i = 0; i < Selected; ++i)
        items.push_back({"63", std::to_string(i * (Items / Selected)) + ".1", "Lab Tests", "Test " + std::to_string(i)});
    return items;
}

void ExportRows(benchmark::State& state) {
    rtl::TStringList data;
    HoldData(data, static_cast<int>(state.range(0)));
    const auto items = SelectedItems();
    for (auto _ : state) {
        std::vector<zelt::TWorkbookRow> rows;
        zelt::GraphExportRows(items, data, 3240101, 3261231.2359, rows);
        if (rows.empty()) {
            state.SkipWithError("no rows");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetComplexityN(state.range(0));
}

void WriteWorkbook(benchmark::State& state) {
    rtl::TStringList data;
    HoldData(data, static_cast<int>(state.range(0)));
    zelt::TWorkbookSheet sheet;
    sheet.Name = zelt::GraphTitle;
    sheet.Heading = zelt::GraphSheetHeading();
    zelt::GraphExportRows(SelectedItems(), data, 3240101, 3261231.2359, sheet.Rows);
    const std::string file = "/tmp/zelt-bench-graphs-export-" + std::to_string(::getpid()) + ".xlsx";
    for (auto _ : state) zelt::WriteGraphWorkbook(file, sheet);
    std::remove(file.c_str());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(ExportRows)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(WriteWorkbook)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
