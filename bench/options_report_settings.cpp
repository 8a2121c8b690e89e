// links: zelt_chart zelt_testhost zelt_bench_uimain
// The individual report settings grid for 2,000 and 4,000 reports from a host on loopback: the
// grid filled from "QBWTPD GETSETS", a search that finds the last report, and Apply of every row
// (each row's dates read back as relative dates and sent). Doubling the reports should cost at
// most 2.2 times for each step (compare the two sizes' fill_ms, search_ms and apply_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrlsCaption.h"
#include "options/fOptionsReportsCustom.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

int FReports = 0;  // the reports the host lists now

// "QB_R0001^REPORT 0001^T-30;T;50", numbered so that the last sorts last
std::vector<std::string> ReportLines(int Count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Count));
    for (int i = 1; i <= Count; ++i) {
        std::string number = std::to_string(i);
        number.insert(0, 5 - number.size(), '0');
        lines.push_back("QB_R" + number + "^REPORT " + number + "^T-" + std::to_string(i % 400) + ";T;" +
                        (i % 5 ? std::to_string(i % 90 + 1) : ""));
    }
    return lines;
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->On("QBWTPD GETSETS", [](const devserver::Request&) { return devserver::Reply::Lines(ReportLines(FReports)); });
        made->On("QBWTPD SUINDV", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

double MsSince(std::chrono::steady_clock::time_point Started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
}

void FillSearchApply(benchmark::State& state) {
    Host();
    FReports = static_cast<int>(state.range(0));
    double fillMs = 0, searchMs = 0, applyMs = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = rtl::CreateUnique<zelt::TfrmOptionsReportsCustom>(nullptr, true);
        state.ResumeTiming();
        auto started = std::chrono::steady_clock::now();
        page->FormShow();
        fillMs += MsSince(started);
        if (page->grdReport->RowCount() != FReports + 1) {
            state.SkipWithError("the grid does not hold every report");
            break;
        }
        started = std::chrono::steady_clock::now();
        page->edtSearch->SetText("report " + std::string(5 - std::to_string(FReports).size(), '0') + std::to_string(FReports));
        searchMs += MsSince(started);
        if (page->grdReport->Row() != FReports) {
            state.SkipWithError("the search did not find the last report");
            break;
        }
        state.PauseTiming();
        for (int row = 1; row < page->grdReport->RowCount(); ++row)
            page->grdReport->SetCells(0, row, page->grdReport->Cells(0, row) + "^M");
        state.ResumeTiming();
        started = std::chrono::steady_clock::now();
        page->btnApplyClick();
        applyMs += MsSince(started);
        state.PauseTiming();
        page.reset();
        ++runs;
        state.ResumeTiming();
    }
    state.counters["fill_ms"] = fillMs / runs;
    state.counters["search_ms"] = searchMs / runs;
    state.counters["apply_ms"] = applyMs / runs;
    state.SetComplexityN(FReports);
}

}  // namespace

BENCHMARK(FillSearchApply)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);
