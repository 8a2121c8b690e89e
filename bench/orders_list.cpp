// links: zelt_chart zelt_testhost
// The orders page filling its list for generated patients of 500 and 5,000 active orders from a
// host on loopback: one list call, then the fields of 101 rows per call as the rows are added.
// The time should grow linearly (the 5,000-order fill within 11 times the 500-order fill), and the
// host's share of it stay within 3 times the same replies sent from memory (host_vs_memory; of it
// host_procedures_ms is the procedures' own time, the rest the transport's). Beside
// it, the page's first display for the patient of 500 orders (sheets, write list, default view).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "bench/support/RepliesFromMemory.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "controls/QBCtrlsCaption.h"
#include "orders/fOrders.h"
#include "orders/rOrders.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// ASHFORD,MYRA and ASHFORTH,MIRANDA of the demo get the generated orders.
std::string PatientOf(int Count) { return Count <= 500 ? "100002" : "100003"; }

void GenerateOrders(devserver::Store& Store, const std::string& DFN, int Count, std::int64_t FirstIen) {
    Store.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
        " INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien,"
        " entered_at, start_at, stop_at, status, status_no, signature, location_ien, ver_nurse, text)"
        " SELECT ?3 + i, ?1, 1, 'GENERATED', 2 + i % 12, 1201, 1201,"
        " datetime('now', 'localtime', '-' || (i % 2000) || ' hours'),"
        " datetime('now', 'localtime', '-' || (i % 2000) || ' hours'), datetime('now', 'localtime', '+30 days'),"
        " 'ACTIVE', 6, 1, 11, CASE i % 3 WHEN 0 THEN 'JQ' ELSE '' END,"
        " 'GENERATED ORDER ' || i || char(10) || 'Give: ' || (i % 40) || 'MG PO DAILY with the morning meal and'"
        " || ' hold for a systolic pressure below 100' FROM n",
        {std::stoll(DFN), std::int64_t{Count}, FirstIen});
}

// One signed-on session over the demo store and its orders for the whole run.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_orders");
        GenerateOrders(made->DataStore(), PatientOf(500), 500, 100000);
        GenerateOrders(made->DataStore(), PatientOf(5000), 5000, 200000);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

size_t CallsNamed(const devserver::TestHost& Host, const std::string& Name) {
    size_t count = 0;
    for (const auto& call : Host.Calls()) count += call.Name == Name ? 1 : 0;
    return count;
}

std::unique_ptr<zelt::TfrmOrders> PageFor(const std::string& DFN) {
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(DFN);
    auto page = rtl::CreateUnique<zelt::TfrmOrders>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->InitOrderSheets();
    return page;
}

// The host's share of a fill at most this many times the same replies sent from memory.
constexpr double HostShareGoal = 3;

// Beside each fill from the host, the same fill with the host's replies sent from memory.
void FillOrderList(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    std::set<std::string> called;
    {
        auto page = PageFor(PatientOf(count));
        const size_t before = host.Calls().size();
        page->RefreshOrderList(true);
        called = zelt::bench::CalledSince(host.Calls(), before);
    }
    zelt::bench::TRepliesFromMemory replies(host.Host(), called);
    double chartMs = 0, hostMs = 0, memoryMs = 0, procedureMs = 0, runs = 0;
    size_t lists = 0, fetches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = PageFor(PatientOf(count));
        const size_t listsBefore = CallsNamed(host, "QBWORR AGET"), fetchesBefore = CallsNamed(host, "QBWORR GET4LST");
        replies.Record();
        state.ResumeTiming();
        const double cpu = zelt::bench::ThreadCpuMs();
        page->RefreshOrderList(true);
        chartMs += zelt::bench::ThreadCpuMs() - cpu;
        state.PauseTiming();
        replies.Pass();
        if (page->lstOrders->Count() != count) state.SkipWithError("the list does not hold every order");
        lists = CallsNamed(host, "QBWORR AGET") - listsBefore;
        fetches = CallsNamed(host, "QBWORR GET4LST") - fetchesBefore;
        page.reset();
        // the fill's calls alone: answered by the host, then from memory
        const std::vector<devserver::Request> requests = replies.Requests();
        replies.Host();
        replies.TakeProcedureMs();
        hostMs += zelt::bench::CallsMs(requests);
        procedureMs += replies.TakeProcedureMs();
        replies.Replay();
        memoryMs += zelt::bench::CallsMs(requests);
        replies.Pass();
        if (replies.Missing()) state.SkipWithError("the calls asked more than the fill did");
        ++runs;
        state.ResumeTiming();
    }
    const double ratio = memoryMs > 0 ? hostMs / memoryMs : 0;
    state.counters["list_calls"] = static_cast<double>(lists);
    state.counters["fetch_calls"] = static_cast<double>(fetches);
    state.counters["chart_ms"] = chartMs / runs;
    state.counters["host_ms"] = hostMs / runs;
    state.counters["from_memory_ms"] = memoryMs / runs;
    state.counters["host_procedures_ms"] = procedureMs / runs;
    state.counters["host_vs_memory"] = ratio;
    state.counters["goal_host_vs_memory"] = HostShareGoal;
    state.counters["within_goal"] = ratio <= HostShareGoal ? 1 : 0;
    state.SetComplexityN(count);
}

void FirstDisplay500(benchmark::State& state) {
    Host();
    for (auto _ : state) {
        state.PauseTiming();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN(PatientOf(500));
        auto page = rtl::CreateUnique<zelt::TfrmOrders>(nullptr);
        page->SetBounds(0, 0, 1000, 600);
        state.ResumeTiming();
        zelt::LoadWriteOrders(page->lstWrite->Items());
        page->InitOrderSheets();
        page->mnuViewDfltShowClick();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(FillOrderList)->Arg(500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstDisplay500)->Unit(benchmark::kMillisecond);
