// links: zelt_chart zelt_testhost zelt_bench_uimain
// Adding a component to an infusion on the loopback host: each add asks the host once for the
// routes of every component on the grid, and its time with 20 components on the grid should stay
// within twice that with 2. BM_AddComponentRatio gives that ratio from one run, both sizes in turn.
#include <benchmark/benchmark.h>

#include "support/UiBenchMain.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedIV.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int Saline = 4102;
constexpr int Multivitamin = 4106;

std::unique_ptr<devserver::TestHost> host;

devserver::TestHost* Host() {
    if (host) return host.get();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_orderchecks", "demo_orders", "demo_orderdialogs", "demo_pharmacy"})
        host->DataStore().LoadFixture(fixture);
    zelt::test::SignedOnWithPatient(*host, "100001", 11);
    return host.get();
}

void ForgetCalls() { Host()->Host().Log().Clear(); }

size_t CallsNamed(const char* Name) {
    size_t n = 0;
    for (const auto& call : Host()->Calls())
        if (call.Name == Name) ++n;
    return n;
}

// A new infusion with a solution and Components - 1 additives on the grid.
std::unique_ptr<zelt::TfrmODMedIV> DialogWith(int Components) {
    Host();
    zelt::SetOrderFormIDOnCreate(zelt::OD_MEDIV);
    auto dialog = std::make_unique<zelt::TfrmODMedIV>(nullptr);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetupDialog(zelt::OA_NEW, "");
    zelt::TResponses* r = dialog->Responses();
    r->Update("ORDERABLE", 1, std::to_string(Saline), "SODIUM CHLORIDE 0.9%");
    for (int i = 1; i < Components; ++i) {
        r->Update("ADDITIVE", i, std::to_string(Multivitamin), "MULTIVITAMIN INJ");
        r->Update("STRENGTH", i, "1", "1");
    }
    dialog->SetValuesFromResponses();
    dialog->tabFluid->SetTabIndex(1);
    dialog->tabFluidChange();
    return dialog;
}

// Adds one additive; the caller removes it again outside the timing.
void AddOne(zelt::TfrmODMedIV& Dialog) {
    Dialog.cboAdditive->SelectByIEN(Multivitamin);
    Dialog.cboAdditiveClick();
    Dialog.txtSelectedExit();
}

void RemoveLast(zelt::TfrmODMedIV& Dialog) {
    Dialog.grdSelected->SetRow(Dialog.grdSelected->RowCount() - 1);
    Dialog.cmdRemoveClick();
}

void Close(std::unique_ptr<zelt::TfrmODMedIV>& Dialog) {
    Dialog->SetAbortOrder(true);
    Dialog.reset();
}

void BM_AddComponent(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    auto dialog = DialogWith(components);
    size_t routeCalls = 0, adds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetCalls();
        state.ResumeTiming();
        AddOne(*dialog);
        state.PauseTiming();
        routeCalls += CallsNamed("QBWDXZ33 IVDOSFRM");
        ++adds;
        if (dialog->ComponentRows() != components + 1) state.SkipWithError("the component was not added");
        RemoveLast(*dialog);
        state.ResumeTiming();
    }
    state.counters["route_calls_per_add"] = static_cast<double>(routeCalls) / static_cast<double>(adds);
    Close(dialog);
}
BENCHMARK(BM_AddComponent)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// Batches of adds with 2 and with 20 components on the grid in turn; the ratio of their means.
void BM_AddComponentRatio(benchmark::State& state) {
    constexpr int Batch = 40;
    const int sizes[] = {2, 20};
    double us[2] = {0, 0};
    std::int64_t batches = 0;
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            auto dialog = DialogWith(sizes[which]);
            for (int i = 0; i < Batch; ++i) {
                const auto started = std::chrono::steady_clock::now();
                AddOne(*dialog);
                us[which] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
                RemoveLast(*dialog);
            }
            Close(dialog);
        }
        ++batches;
    }
    const double n = static_cast<double>(batches * Batch);
    state.counters["us_2"] = us[0] / n;
    state.counters["us_20"] = us[1] / n;
    state.counters["ratio"] = us[0] > 0 ? us[1] / us[0] : 0;
}
BENCHMARK(BM_AddComponentRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

// The session ends before the program does: the call layer's buffers go with the main thread.
void EndSession() {
    zelt::Patient.reset();
    zelt::Encounter.reset();
    zelt::User.reset();
    zelt::FinalizeCallLayer();
    host.reset();
}
const bool endsSession = (zelt::bench::AfterBenchmarks(EndSession), true);

}  // namespace
