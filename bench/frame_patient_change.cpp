// links: zelt_chart zelt_testhost zelt_bench_uimain
// One whole patient change through the main window, against the demo host on loopback: the chart
// signed on with every page it builds created and shown once for ASHFORD,MIRA J, then a change to
// JESSUP,WILHELMINA from the main window's patient selection, until the page on show has the new
// patient's data. Run with the cover sheet and with the notes tab on show. Counts the server
// calls of the whole change, and gives the shown page's share: the calls and the part of the time
// its own clear and display take when run alone for the same patient. Goal: at most 150 ms to
// the page shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/WholeChart.h"
#include "foundation/uConst.h"

namespace {

using zelt::bench::FirstPatient;
using zelt::bench::SecondPatient;
using zelt::bench::TChart;
constexpr double PatientChangeBudgetMs = 150;

std::unique_ptr<TChart> TheChart;

TChart& Chart() {
    if (!TheChart) TheChart = std::make_unique<TChart>();
    return *TheChart;
}

// The main window goes after each page's run, while the application still runs.
void CloseTheChart(const benchmark::State&) { TheChart.reset(); }

void PatientChangeToPageShown(benchmark::State& state) {
    TChart& chart = Chart();
    if (!chart.Ready()) {
        state.SkipWithError("the chart did not show every page for the first patient");
        return;
    }
    const int pageID = static_cast<int>(state.range(0));
    if (!chart.Frame().PageOfID(pageID)) {
        state.SkipWithError("the chart did not build that page");
        return;
    }
    size_t changeCalls = 0, pageCalls = 0, ignored = 0;  // pageCalls: any made after the click returned
    size_t ownCalls = 0;
    double totalMs = 0, pageMs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chart.Show(pageID);
        if (!chart.ChangeTo(FirstPatient, pageID, ignored, ignored)) {
            state.SkipWithError("no way back to the first patient");
            break;
        }
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        const bool shown = chart.ChangeTo(SecondPatient, pageID, changeCalls, pageCalls);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++runs;
        if (!shown) {
            state.SkipWithError("the page did not show the new patient");
            break;
        }
        // the shown page's own share: its clear and display alone, for the same patient
        state.PauseTiming();
        zelt::TfrmPage* page = chart.Frame().PageOfID(pageID);
        const size_t before = chart.Host().Calls().size();
        const auto alone = std::chrono::steady_clock::now();
        page->ClearPtData();
        page->DisplayPage();
        pageMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - alone).count();
        ownCalls = chart.Host().Calls().size() - before;
        state.ResumeTiming();
    }
    const double meanMs = runs ? totalMs / static_cast<double>(runs) : 0;
    state.counters["server_calls"] = static_cast<double>(changeCalls + pageCalls);
    state.counters["page_calls"] = static_cast<double>(ownCalls);
    state.counters["page_share"] = totalMs > 0 ? pageMs / totalMs : 0;
    state.counters["share_of_budget"] = meanMs / PatientChangeBudgetMs;
    state.counters["within_budget"] = meanMs <= PatientChangeBudgetMs ? 1 : 0;
}

}  // namespace

BENCHMARK(PatientChangeToPageShown)
    ->ArgName("page")
    ->Arg(zelt::CT_COVER)
    ->Arg(zelt::CT_NOTES)
    ->Teardown(CloseTheChart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
