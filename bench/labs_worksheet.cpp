// links: zelt_chart zelt_bench_uimain
// The worksheet's two tables, horizontal and vertical, for 30 tests over n collections (a value
// of every test at every collection, so 30 n value lines). Both should grow linearly with the
// value lines: a doubling of them costs about 2.2 times the time or less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "controls/QBCtrlsCaption.h"
#include "labs/fLabs.h"
#include "platform/ui/Forms.h"

using namespace zelt;

namespace {

constexpr int Tests = 30;

// A worksheet reply: header, tests, collections, values, the test-and-specimen lines.
rtl::TStringList& Reply(int Collections) {
    static std::map<int, std::unique_ptr<rtl::TStringList>> made;
    auto& reply = made[Collections];
    if (!reply) {
        reply = std::make_unique<rtl::TStringList>();
        const int values = Tests * Collections;
        char line[128];
        const int testSpec = 1 + Tests + Collections + values;
        std::snprintf(line, sizeof line, "%d^%d^%d^%d^%d", Tests, Collections, values, testSpec, testSpec + Tests);
        reply->Add(line);
        for (int t = 1; t <= Tests; ++t) {
            std::snprintf(line, sizeof line, "^%d^TEST %d", t, t);
            reply->Add(line);
        }
        for (int c = 1; c <= Collections; ++c) {
            // a collection every day from 1 January 2000, at 07:30
            const int day = c % 28 + 1, month = c / 28 % 12 + 1, year = 300 + c / 336;
            std::snprintf(line, sizeof line, "%d^%03d%02d%02d.0730^72^SERUM^", c, year, month, day);
            reply->Add(line);
        }
        for (int c = 1; c <= Collections; ++c)
            for (int t = 1; t <= Tests; ++t) {
                std::snprintf(line, sizeof line, "%d^%d^%d.%d^%s", c, t, 100 + (c * t) % 50, t % 10,
                              (c + t) % 13 ? "" : "H");
                reply->Add(line);
            }
        for (int t = 1; t <= Tests; ++t) {
            std::snprintf(line, sizeof line, "%d^SERUM^72^mg/dL^100^140", t);
            reply->Add(line);
        }
    }
    return *reply;
}

TfrmLabs& Page() {
    static TfrmLabs* page = [] {
        auto* made = rtl::Create<TfrmLabs>(ui::Application);
        std::atexit([] { delete page; });
        made->SetBounds(0, 0, 1000, 700);
        return made;
    }();
    return *page;
}

void BM_HGrid(benchmark::State& state) {
    const rtl::TStringList& reply = Reply(static_cast<int>(state.range(0)));
    TfrmLabs& page = Page();
    for (auto _ : state) {
        page.HGrid(reply);
        benchmark::DoNotOptimize(page.grdLab->RowCount());
    }
    state.SetComplexityN(state.range(0) * Tests);
}
BENCHMARK(BM_HGrid)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_VGrid(benchmark::State& state) {
    const rtl::TStringList& reply = Reply(static_cast<int>(state.range(0)));
    TfrmLabs& page = Page();
    for (auto _ : state) {
        page.VGrid(reply);
        benchmark::DoNotOptimize(page.grdLab->ColCount());
    }
    state.SetComplexityN(state.range(0) * Tests);
}
BENCHMARK(BM_VGrid)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
