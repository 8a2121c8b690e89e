// links: zelt_chart zelt_testhost zelt_bench_uimain
// The discharge summaries tab for patients of 5,000 and 10,000 signed summaries from a host on
// loopback: All Signed Summaries (the three list calls, the tree built and the first summary
// shown) and the signed group's list view filled, then the list sorted by a column. Doubling the
// summaries should cost at most 2.2 times (compare the two sizes' fill_ms), and a column sort
// stay within 2 times the list's fill (sort_vs_fill).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "dcsumm/fDCSumm.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// ASHFORD,MYRA and ASHFORTH,MIRANDA of the demo get the generated summaries.
std::string PatientOf(int Count) { return Count <= 5000 ? "100002" : "100003"; }

void GenerateSummaries(devserver::Store& Store, const std::string& DFN, int Count, std::int64_t FirstIen) {
    Store.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
        " INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
        " visit_at, visit_category, urgency, attending_ien, entered_at, signed_at, text)"
        " SELECT ?3 + i, ?1, 12, 'DISCHARGE SUMMARY', 2001, CASE i % 3 WHEN 0 THEN 1201 WHEN 1 THEN 1211 ELSE 1212 END,"
        " datetime('now', 'localtime', '-' || i || ' hours'), 'COMPLETED', 11 + i % 3,"
        " datetime('now', 'localtime', '-' || (i + 100) || ' hours'), 'H', 'R', 1201,"
        " datetime('now', 'localtime', '-' || i || ' hours'), datetime('now', 'localtime', '-' || i || ' hours'),"
        " 'Generated summary ' || i FROM n",
        {std::stoll(DFN), std::int64_t{Count}, FirstIen});
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_documents");
        made->DataStore().LoadFixture("demo_dcsumm");
        GenerateSummaries(made->DataStore(), PatientOf(5000), 5000, 1000000);
        GenerateSummaries(made->DataStore(), PatientOf(10000), 10000, 2000000);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

std::unique_ptr<zelt::TfrmDCSumm> PageFor(const std::string& DFN) {
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(DFN);
    auto page = rtl::CreateUnique<zelt::TfrmDCSumm>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->ClearPtData();
    page->DisplayPage();
    return page;
}

ui::TTreeNode* SignedGroup(zelt::TfrmDCSumm& Page) {
    for (ui::TTreeNode* n = Page.tvSumms->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (static_cast<zelt::TQBTreeNode*>(n)->StringData().rfind("1^", 0) == 0) return n;
    return nullptr;
}

double MsSince(std::chrono::steady_clock::time_point Started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
}

// The tree of every signed summary, then the signed group's list view, then one column sort.
void TreeListAndSort(benchmark::State& state) {
    Host();
    const int count = static_cast<int>(state.range(0));
    double treeMs = 0, fillMs = 0, sortMs = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = PageFor(PatientOf(count));
        state.ResumeTiming();
        auto started = std::chrono::steady_clock::now();
        page->mnuViewAll->Click();
        treeMs += MsSince(started);
        ui::TTreeNode* group = SignedGroup(*page);
        if (!group) {
            state.SkipWithError("no signed group");
            break;
        }
        started = std::chrono::steady_clock::now();
        page->tvSumms->SetSelected(group);
        fillMs += MsSince(started);
        if (page->lvSumms->Items()->Count() < count) state.SkipWithError("the list does not hold every summary");
        started = std::chrono::steady_clock::now();
        page->lvSummsColumnClick(3);  // by author
        sortMs += MsSince(started);
        state.PauseTiming();
        page.reset();
        ++runs;
        state.ResumeTiming();
    }
    state.counters["tree_ms"] = treeMs / runs;
    state.counters["fill_ms"] = fillMs / runs;
    state.counters["sort_ms"] = sortMs / runs;
    state.counters["sort_vs_fill"] = fillMs > 0 ? sortMs / fillMs : 0;
    state.counters["sort_within_goal"] = sortMs <= 2 * fillMs ? 1 : 0;
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(TreeListAndSort)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
