// links: zelt_chart zelt_testhost zelt_bench_uimain
// The graph window drawing a section of 20 lab tests over 20,000 and 40,000 data lines, each in a
// chart of its own and all in one chart, and a change of date range redrawing both sections
// (the same 20 tests above and below). The walk over the data is linear: twice the lines should
// cost at most 2.2 times; the date-range change should stay within the main window's
// patient-change budget of 150 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int Items = 20;
constexpr double PatientChangeBudgetMs = 150;

// Made once and kept to the end: the window writes its layout when it goes, and the session has
// ended by then.
zelt::TfrmGraphs& Window() {
    static std::unique_ptr<devserver::TestHost> host;
    static std::unique_ptr<zelt::TfrmGraphData> data;
    static zelt::TfrmGraphs* form = [] {
        host = std::make_unique<devserver::TestHost>();
        for (const char* fixture : {"demo", "demo_labs", "demo_encounter", "demo_cover", "demo_documents", "demo_graphs"})
            host->DataStore().LoadFixture(fixture);
        zelt::test::SignedOnToHost(*host, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        zelt::test::EndSessionAtExit();
        data = std::make_unique<zelt::TfrmGraphData>(nullptr);
        data->GraphDataOnUser();
        data->ClearPtData();
        auto window = std::make_unique<zelt::TfrmGraphs>(nullptr);
        window->SetFloating(true);
        window->Initialize();
        window->Show();
        data.release();
        host.release();
        return window.release();
    }();
    return *form;
}

// 20 tests with Lines data lines between them, one a day back from today, every fifth a text.
void HoldData(zelt::TfrmGraphs& Form, int Lines) {
    zelt::GtslItems->Clear();
    zelt::GtslData->Clear();
    const double today = zelt::DateTimeToWQDateTime(rtl::Date());
    for (int item = 1; item <= Items; ++item)
        zelt::GtslItems->Add("63^" + std::to_string(900 + item) + "^^TEST " + std::to_string(item) + "^Lab Tests^" +
                             rtl::FloatToStr(today));
    for (int line = 0; line < Lines; ++line) {
        const int item = 1 + line % Items;
        const double at = zelt::WQDateTimeOffsetBy(today, -(line / Items) % 7000) + 0.08;
        const std::string value = line % 5 == 4 ? "neg" : std::to_string(100 + line % 37);
        zelt::GtslData->Add("63^" + std::to_string(900 + item) + "^" + rtl::FloatToStr(at) + "^^" + value +
                            "^^72^SERUM^0^^");
    }
    Form.cboDateRange->SetItemIndex(Form.cboDateRange->Items()->Count() - 1);  // all results
    Form.cboDateRangeChange();
    for (zelt::TfrmGraphs::TSection* s : {&Form.FTop, &Form.FBottom}) {
        s->lvwItems->ClearSelection();
        for (int i = 0; i < s->lvwItems->Items()->Count(); ++i) s->lvwItems->Items()->Item(i)->SetSelected(true);
    }
}

void Draw(benchmark::State& state, bool Separate) {
    zelt::TfrmGraphs& form = Window();
    const int lines = static_cast<int>(state.range(0));
    HoldData(form, lines);
    form.Setting()->MaxSelect = 100;
    if (form.FTop.lvwItems->SelCount() != Items) {
        state.SkipWithError("the 20 tests are not listed");
        return;
    }
    for (auto _ : state) {
        form.FTop.chkItems->SetChecked(Separate);
        form.DisplayData("top");
        benchmark::DoNotOptimize(form.FTop.Charts.size());
    }
    if (form.FTop.Charts.size() != (Separate ? static_cast<size_t>(Items) : 1u)) state.SkipWithError("charts missing");
    state.SetComplexityN(lines);
}

void DrawSeparate(benchmark::State& state) { Draw(state, true); }
void DrawTogether(benchmark::State& state) { Draw(state, false); }

void DateRangeChange(benchmark::State& state) {
    zelt::TfrmGraphs& form = Window();
    HoldData(form, static_cast<int>(state.range(0)));
    form.chkDualViews->SetChecked(true);
    double totalMs = 0;
    int runs = 0;
    const int all = form.cboDateRange->Items()->Count() - 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.cboDateRange->SetItemIndex(runs % 2 ? all : all - 1);
        form.cboDateRangeChange();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    if (form.FTop.Charts.empty() || form.FBottom.Charts.empty()) state.SkipWithError("a section was not drawn");
    const double meanMs = runs ? totalMs / runs : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["within_budget"] = meanMs <= PatientChangeBudgetMs ? 1 : 0;
}

}  // namespace

BENCHMARK(DrawSeparate)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(DrawTogether)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(DateRangeChange)->Arg(20000)->Unit(benchmark::kMillisecond);
