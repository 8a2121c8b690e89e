// links: zelt_chart zelt_testhost zelt_bench_uimain
// The orders tab's "Discontinue / Cancel Orders" from the click to the dialog on show, in the
// main window against the demo host on loopback, for one and for all of ASHFORD,MIRA J's active
// orders; the dialog is cancelled at once. Counts the server calls made before it shows. Goal:
// the dialog shown within the 150 ms a page has after a patient change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/WholeChart.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "orders/fOrders.h"
#include "orders/fOrdersDC.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"

namespace {

constexpr double OpenBudgetMs = 150;

std::unique_ptr<zelt::bench::TChart> TheChart;
void CloseTheChart(const benchmark::State&) { TheChart.reset(); }

// The rows of the tab's current list that are active orders, at most Count of them.
std::vector<int> ActiveRows(int Count) {
    std::vector<int> rows;
    for (int i = 0; i < zelt::frmOrders->lstOrders->Count() && static_cast<int>(rows.size()) < Count; ++i)
        if (zelt::TOrder* order = zelt::frmOrders->OrderOfItem(i); order && order->Status == 6) rows.push_back(i);
    return rows;
}

void OpenDiscontinueDialog(benchmark::State& state) {
    if (!TheChart) TheChart = std::make_unique<zelt::bench::TChart>();
    zelt::bench::TChart& chart = *TheChart;
    if (!chart.Ready() || !zelt::frmOrders) {
        state.SkipWithError("the chart did not show every page for the first patient");
        return;
    }
    chart.Show(zelt::CT_ORDERS);
    zelt::Encounter->SetProvider(1201);
    zelt::Encounter->SetLocation(11);
    const std::vector<int> rows = ActiveRows(static_cast<int>(state.range(0)));
    if (rows.empty()) {
        state.SkipWithError("the patient has no active orders on show");
        return;
    }
    std::chrono::steady_clock::time_point shown{};
    ui::TModalHandlerScope dialog([&shown](ui::TCustomForm& Form) {
        if (dynamic_cast<zelt::TfrmDCOrders*>(&Form)) shown = std::chrono::steady_clock::now();
        return ui::mrCancel;
    });
    double totalMs = 0, calls = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zelt::frmOrders->lstOrders->ClearSelection();
        for (int row : rows) zelt::frmOrders->lstOrders->SetSelected(row, true);
        shown = {};
        const size_t before = chart.Host().Calls().size();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        zelt::frmOrders->mnuActDCClick(nullptr);
        state.PauseTiming();
        if (shown == std::chrono::steady_clock::time_point{}) {
            state.SkipWithError("the dialog did not show");
            break;
        }
        totalMs += std::chrono::duration<double, std::milli>(shown - started).count();
        ++runs;
        // the calls up to the dialog: those of the click less the unlock after the cancel
        calls = static_cast<double>(chart.Host().Calls().size() - before);
        state.ResumeTiming();
    }
    const double meanMs = runs ? totalMs / static_cast<double>(runs) : 0;
    state.counters["orders"] = static_cast<double>(rows.size());
    state.counters["open_ms"] = meanMs;
    state.counters["server_calls"] = calls;
    state.counters["share_of_budget"] = meanMs / OpenBudgetMs;
    state.counters["within_budget"] = meanMs <= OpenBudgetMs ? 1 : 0;
}

}  // namespace

BENCHMARK(OpenDiscontinueDialog)
    ->ArgName("orders")
    ->Arg(1)
    ->Arg(100)
    ->Teardown(CloseTheChart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
