// links: zelt_chart zelt_testhost
// The session dialog of order checks for N orders with five checks each: filling its grid (the
// checks grouped under their orders, the texts numbered, each order's text asked of a host on
// loopback) and measuring the rows' wrapped heights. Both should grow linearly with N.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "orders/fOCSession.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int ChecksPerOrder = 5;

// One signed-on session over the demo store for the whole run.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->On("QBWORR GETTXT", [](const devserver::Request& request) {
            return devserver::Reply::Lines({"ORDER " + request.Params[0].Value + " TAB 5MG",
                                            "Give: 5MG PO QPM, with the evening meal, and hold for a systolic "
                                            "pressure below 100"});
        });
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100013");
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

void FillChecks(rtl::TStringList& Checks, rtl::TStringList& Orders, int Count) {
    for (int order = 1; order <= Count; ++order) {
        const std::string id = std::to_string(9000 + order) + ";1";
        Orders.Add(id + "^^1");
        for (int check = 1; check <= ChecksPerOrder; ++check)
            Checks.Add(id + "^" + std::to_string(check) + "^" + (check == 1 ? "1" : "2") +
                       "^Order check number " + std::to_string(check) +
                       " for this order: a text long enough to wrap over more than one line of the grid's cell");
    }
}

void BuildSessionGrid(benchmark::State& state) {
    Host();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        rtl::TStringList checks, orders;
        FillChecks(checks, orders, count);
        auto form = rtl::CreateUnique<zelt::TfrmOCSession>(nullptr);
        state.ResumeTiming();
        form->LoadChecks(&checks, &orders);
        benchmark::DoNotOptimize(form->grdChecks);
    }
    state.SetComplexityN(count);
}

void MeasureSessionRows(benchmark::State& state) {
    Host();
    const int count = static_cast<int>(state.range(0));
    rtl::TStringList checks, orders;
    FillChecks(checks, orders, count);
    auto form = rtl::CreateUnique<zelt::TfrmOCSession>(nullptr);
    form->LoadChecks(&checks, &orders);
    for (auto _ : state) form->ResizeGrid();
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BuildSessionGrid)->RangeMultiplier(2)->Range(25, 200)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureSessionRows)->RangeMultiplier(2)->Range(25, 200)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
