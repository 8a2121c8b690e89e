// links: zelt_chart zelt_testhost zelt_bench_uimain
// The problems tab over generated patients of 150 and 1,500 problems, one in ten with two comments,
// from a host on loopback: a view change (the list, the comments of the problems that have them, the
// rows, the filters and the grid), and the filters and grid alone. Both should grow linearly (the
// 1,500-problem figures within about 11 times the 150-problem ones; the sort is n log n). A view
// change must make one list call and one comment call per problem with comments: the counters say
// how many it made, and a wrong count ends the run with an error.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "encounter/fProbs.h"
#include "encounter/uProbs.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// ASHFORD,MYRA and ASHFORTH,MIRANDA of the demo get the generated problems.
std::string PatientOf(int Count) { return Count <= 150 ? "100002" : "100003"; }

void GenerateProblems(devserver::Store& Store, const std::string& DFN, int Count, std::int64_t FirstIen) {
    Store.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
        " INSERT INTO problem (ien, dfn, narrative, icd_code, icd_active, sct_code, sct_active, status, onset,"
        " condition, priority, provider_ien, code_system, modified_at, clinic_ien, entered_at)"
        " SELECT ?3 + i, ?1, 'Generated problem ' || i, 'R69', 1, '', 1, 'A', date('now', '-' || i || ' days'),"
        " CASE WHEN i % 7 = 0 THEN 'T' ELSE 'P' END, '', 1201, '10D', date('now', '-' || (i % 400) || ' days'),"
        " CASE WHEN i % 3 = 0 THEN 23 ELSE 21 END, date('now', '-' || i || ' days') FROM n",
        {std::stoll(DFN), std::int64_t{Count}, FirstIen});
    for (int seq : {1, 2})
        Store.Execute(
            "INSERT INTO problem_comment (problem_ien, seq, narrative, added_at, author_ien)"
            " SELECT ien, ?3, 'Comment ' || ?3 || ' of ' || narrative, date('now'), 1201 FROM problem"
            " WHERE dfn = ?1 AND (ien - ?2) % 10 = 0",
            {std::stoll(DFN), FirstIen, std::int64_t{seq}});
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        for (const char* fixture : {"demo", "demo_encounter", "demo_lexicon", "demo_problems"})
            made->DataStore().LoadFixture(fixture);
        GenerateProblems(made->DataStore(), PatientOf(150), 150, 600000);
        GenerateProblems(made->DataStore(), PatientOf(1500), 1500, 700000);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetProvider(1201);
        zelt::Encounter->SetLocation(21);
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

size_t CallsOf(const devserver::TestHost& H, const std::string& Name) {
    size_t n = 0;
    for (const auto& call : H.Calls()) n += call.Name == Name ? 1 : 0;
    return n;
}

// The page with the patient's list loaded once.
std::unique_ptr<zelt::TfrmProblems> LoadedPage(int Count) {
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(PatientOf(Count));
    zelt::PLUser.reset();
    zelt::PLFilters.reset();
    auto page = rtl::CreateUnique<zelt::TfrmProblems>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->LoadProblems();
    return page;
}

void ChangeTheView(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    auto page = LoadedPage(count);
    size_t lists = 0, comments = 0, changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t listsBefore = CallsOf(host, "QBQQPL PROBLEM LIST");
        const size_t commentsBefore = CallsOf(host, "QBQQPL PROB COMMENTS");
        state.ResumeTiming();
        page->SetView('A');
        state.PauseTiming();
        lists += CallsOf(host, "QBQQPL PROBLEM LIST") - listsBefore;
        comments += CallsOf(host, "QBQQPL PROB COMMENTS") - commentsBefore;
        ++changes;
        if (page->FAllProblems.size() != static_cast<size_t>(count)) state.SkipWithError("the rows are not all there");
        state.ResumeTiming();
    }
    state.counters["list calls per change"] = static_cast<double>(lists) / static_cast<double>(changes);
    state.counters["comment calls per change"] = static_cast<double>(comments) / static_cast<double>(changes);
    if (lists != changes || comments != changes * static_cast<size_t>(count / 10))
        state.SkipWithError("a view change made more calls than the list and the problems with comments");
    state.SetComplexityN(count);
    page.reset();
    zelt::PLUser.reset();
    zelt::PLFilters.reset();
    zelt::PLPt.reset();
}

void FilterAndRefresh(benchmark::State& state) {
    Host();
    const int count = static_cast<int>(state.range(0));
    auto page = LoadedPage(count);
    zelt::PLFilters->ClinicList.Clear();
    zelt::PLFilters->ClinicList.Add("23");
    for (auto _ : state) {
        page->ApplyViewFilters();
        page->RefreshList();
        page->GetRowCount();
    }
    if (page->FItemData.size() != static_cast<size_t>(count / 3)) state.SkipWithError("the filter kept other rows");
    state.SetComplexityN(count);
    page.reset();
    zelt::PLUser.reset();
    zelt::PLFilters.reset();
    zelt::PLPt.reset();
}

}  // namespace

BENCHMARK(ChangeTheView)->Arg(150)->Arg(1500)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterAndRefresh)->Arg(150)->Arg(1500)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
