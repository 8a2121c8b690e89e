// links: zelt_chart zelt_testhost zelt_bench_uimain
// The medication dialog's selection list over an outpatient group of 2,000 and of 20,000 items on
// the loopback host. Opening the dialog and showing a screen of the list should ask the host for
// the same number of calls whatever the group's size; one type-ahead match costs one index call
// and one block (two when the match is the last item of its block: whether it is the only match
// is read from the item after it), and its time on 20,000 items should stay within twice that on
// 2,000. BM_TypeAheadRatio gives that ratio from one run, both sizes in turn.
#include <benchmark/benchmark.h>

#include "support/UiBenchMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMeds.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

std::unique_ptr<devserver::TestHost> host;

devserver::TestHost* Host() {
    if (host) return host.get();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_orderchecks", "demo_orders", "demo_orderdialogs", "demo_pharmacy"})
        host->DataStore().LoadFixture(fixture);
    host->DataStore().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
        " INSERT INTO orderable_item (ien, name, filler) SELECT 100000 + i, printf('BENCH ITEM %05d TAB', i), 'PSO' FROM n");
    zelt::test::SignedOnWithPatient(*host, "100010", 21);
    return host.get();
}

// The outpatient group holds the demo's items and Items of the bench's.
void GroupOf(int Items) {
    static int now = -1;
    if (now == Items) return;
    devserver::TestHost* host = Host();
    host->DataStore().Execute("DELETE FROM med_list_item WHERE orderable_ien > 100000");
    host->DataStore().Execute(
        "INSERT INTO med_list_item (dgroup_ien, orderable_ien, name) SELECT 6, ien, name FROM orderable_item"
        " WHERE ien > 100000 AND ien <= 100000 + ?1",
        {static_cast<std::int64_t>(Items)});
    now = Items;
}

// The host's log holds only what came since the last call here.
void ForgetCalls() { Host()->Host().Log().Clear(); }

size_t CallsNamed(const char* Name) {
    size_t n = 0;
    for (const auto& call : Host()->Calls())
        if (call.Name == Name) ++n;
    return n;
}

std::unique_ptr<zelt::TfrmODMeds> NewDialog() {
    zelt::SetOrderFormIDOnCreate(zelt::OD_MEDOUTPT);
    auto dialog = std::make_unique<zelt::TfrmODMeds>(nullptr);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetupDialog(zelt::OA_NEW, "");
    return dialog;
}

void Close(std::unique_ptr<zelt::TfrmODMeds>& Dialog) {
    Dialog->SetAbortOrder(true);
    Dialog.reset();
}

// Opening the dialog and showing the list's first screen: the host calls do not grow with the list.
void BM_OpenAndShowFirstScreen(benchmark::State& state) {
    GroupOf(static_cast<int>(state.range(0)));
    size_t blocks = 0, calls = 0, opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetCalls();
        state.ResumeTiming();
        auto dialog = NewDialog();
        dialog->lstAllDataHint(0, 30);
        state.PauseTiming();
        blocks += CallsNamed("QBWUL FVSUB");
        calls += Host()->Calls().size();
        ++opened;
        Close(dialog);
        state.ResumeTiming();
    }
    state.counters["blocks_per_open"] = static_cast<double>(blocks) / static_cast<double>(opened);
    state.counters["calls_per_open"] = static_cast<double>(calls) / static_cast<double>(opened);
}
BENCHMARK(BM_OpenAndShowFirstScreen)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A dialog whose list has fetched nothing yet, with a typed name of the bench's items.
struct TTyped {
    std::unique_ptr<zelt::TfrmODMeds> Dialog;
    std::string Text;
};

TTyped Typed(int Items, int& Next) {
    TTyped typed{NewDialog(), {}};
    char text[32];
    std::snprintf(text, sizeof text, "BENCH ITEM %05d", 1 + (Next++ * 37) % Items);
    typed.Text = text;
    typed.Dialog->txtMed->SetText(typed.Text);
    typed.Dialog->txtMed->SetSelStart(static_cast<int>(typed.Text.size()));
    ForgetCalls();
    return typed;
}

bool Matched(const TTyped& Typed) {
    return Typed.Dialog->lstAll->ItemIndex() >= 0 && Typed.Dialog->txtMed->Text() != Typed.Text;
}

// One match of a typed text.
void BM_TypeAheadMatch(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    GroupOf(items);
    size_t lookups = 0, blocks = 0, matches = 0, mostBlocks = 0;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TTyped typed = Typed(items, next);
        state.ResumeTiming();
        typed.Dialog->ChangeDelayed();
        state.PauseTiming();
        lookups += CallsNamed("QBWUL FVIDX");
        const size_t fetched = CallsNamed("QBWUL FVSUB");
        blocks += fetched;
        mostBlocks = std::max(mostBlocks, fetched);
        ++matches;
        if (!Matched(typed)) state.SkipWithError("no unique match");
        Close(typed.Dialog);
        state.ResumeTiming();
    }
    state.counters["lookups_per_match"] = static_cast<double>(lookups) / static_cast<double>(matches);
    state.counters["blocks_per_match"] = static_cast<double>(blocks) / static_cast<double>(matches);
    state.counters["most_blocks"] = static_cast<double>(mostBlocks);
}
BENCHMARK(BM_TypeAheadMatch)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Batches of matches on 2,000 and on 20,000 items in turn; the ratio of their mean times.
void BM_TypeAheadRatio(benchmark::State& state) {
    constexpr int Batch = 40;
    const int sizes[] = {2000, 20000};
    double us[2] = {0, 0};
    int next[2] = {0, 0};
    std::int64_t batches = 0;
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            GroupOf(sizes[which]);
            {
                // the host sorts a changed group once, at its first look-up: not the match's cost
                TTyped warm = Typed(sizes[which], next[which]);
                warm.Dialog->ChangeDelayed();
                Close(warm.Dialog);
            }
            for (int i = 0; i < Batch; ++i) {
                TTyped typed = Typed(sizes[which], next[which]);
                const auto started = std::chrono::steady_clock::now();
                typed.Dialog->ChangeDelayed();
                us[which] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
                if (!Matched(typed)) state.SkipWithError("no unique match");
                Close(typed.Dialog);
            }
        }
        ++batches;
    }
    const double n = static_cast<double>(batches * Batch);
    state.counters["us_2000"] = us[0] / n;
    state.counters["us_20000"] = us[1] / n;
    state.counters["ratio"] = us[0] > 0 ? us[1] / us[0] : 0;
}
BENCHMARK(BM_TypeAheadRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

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
