// links: zelt_chart zelt_testhost zelt_bench_uimain
// The notes tab listing every signed note of generated patients of 500 and 5,000 notes from a host
// on loopback: one list call per group, the tree built and the first note shown. The time should
// grow linearly (the 5,000-note list within about 11 times the 500-note list), and the host's
// share of it stay within 3 times the same replies sent from memory (host_vs_memory); of the
// host's share, host_procedures_ms is its procedures' own time, the rest the transport's.
// Beside it: the tab shown again after a patient change for the demo patient (the stored view, the
// note total and the first note), against the 150 ms a page has to show after a patient change
// (the cover sheet's goal in cover_display.cpp); and a text search, which must fetch each note it
// scans once ("DNX GET RECORD TEXT"), counted per scanned note.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "documents/fNoteST.h"
#include "documents/fNotes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "bench/support/RepliesFromMemory.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// ASHFORD,MYRA and ASHFORTH,MIRANDA of the demo get the generated notes.
std::string PatientOf(int Count) { return Count <= 500 ? "100002" : "100003"; }

void GenerateNotes(devserver::Store& Store, const std::string& DFN, int Count, std::int64_t FirstIen) {
    Store.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
        " INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
        " visit_at, visit_category, subject, images, entered_at, signed_at, text)"
        " SELECT ?3 + i, ?1, 10, 'NURSING NOTE', 1003, 1202,"
        " datetime('now', 'localtime', '-' || i || ' hours'), 'COMPLETED', 11,"
        " datetime('now', 'localtime', '-' || i || ' hours'), 'A', '', 0,"
        " datetime('now', 'localtime', '-' || i || ' hours'), datetime('now', 'localtime', '-' || i || ' hours'),"
        " 'Generated note ' || i FROM n",
        {std::stoll(DFN), std::int64_t{Count}, FirstIen});
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_documents");
        GenerateNotes(made->DataStore(), PatientOf(500), 500, 600000);
        GenerateNotes(made->DataStore(), PatientOf(5000), 5000, 700000);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

// The host's share of a list at most this many times the same replies sent from memory.
constexpr double HostShareGoal = 3;

std::unique_ptr<zelt::TfrmNotes> NotesPageFor(const std::string& DFN) {
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(DFN);
    auto page = rtl::CreateUnique<zelt::TfrmNotes>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->ClearPtData();
    page->DisplayPage();
    return page;
}

// Beside each list from the host, the same list with the host's replies sent from memory.
void ListAllSignedNotes(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    std::set<std::string> called;
    {
        auto page = NotesPageFor(PatientOf(count));
        const size_t before = host.Calls().size();
        page->mnuViewAll->Click();
        called = zelt::bench::CalledSince(host.Calls(), before);
    }
    zelt::bench::TRepliesFromMemory replies(host.Host(), called);
    double chartMs = 0, hostMs = 0, memoryMs = 0, procedureMs = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = NotesPageFor(PatientOf(count));
        replies.Record();
        state.ResumeTiming();
        const double cpu = zelt::bench::ThreadCpuMs();
        page->mnuViewAll->Click();
        chartMs += zelt::bench::ThreadCpuMs() - cpu;
        state.PauseTiming();
        replies.Pass();
        if (page->tvNotes->Items()->Count() < count) state.SkipWithError("the tree does not hold every note");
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
    state.counters["chart_ms"] = chartMs / runs;
    state.counters["host_ms"] = hostMs / runs;
    state.counters["from_memory_ms"] = memoryMs / runs;
    state.counters["host_procedures_ms"] = procedureMs / runs;
    state.counters["host_vs_memory"] = ratio;
    state.counters["goal_host_vs_memory"] = HostShareGoal;
    state.counters["within_goal"] = ratio <= HostShareGoal ? 1 : 0;
    state.SetComplexityN(count);
}

// The time a page has to show after a patient change.
constexpr double PatientChangeBudgetMs = 150;

void ShowTheTabAfterAPatientChange(benchmark::State& state) {
    devserver::TestHost& host = Host();
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN("100001");
    auto page = rtl::CreateUnique<zelt::TfrmNotes>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->DisplayPage();  // the first display ever reads the stored view once
    double calls = 0, totalMs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        page->ClearPtData();
        const size_t before = host.Calls().size();
        const auto started = std::chrono::steady_clock::now();
        page->DisplayPage();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++runs;
        state.PauseTiming();
        calls = static_cast<double>(host.Calls().size() - before);
        if (page->tvNotes->Items()->Count() == 0) state.SkipWithError("the demo patient's notes were not listed");
        state.ResumeTiming();
    }
    const double meanMs = runs ? totalMs / static_cast<double>(runs) : 0;
    state.counters["server_calls"] = calls;
    state.counters["share_of_budget"] = meanMs / PatientChangeBudgetMs;
    state.counters["within_budget"] = meanMs <= PatientChangeBudgetMs ? 1 : 0;
}

void SearchTextOneCallPerScannedNote(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(PatientOf(count));
    auto page = rtl::CreateUnique<zelt::TfrmNotes>(nullptr);
    page->SetBounds(0, 0, 1000, 600);
    page->ClearPtData();
    page->DisplayPage();
    page->mnuViewAll->Click();
    ui::TModalHandlerScope answer([](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<zelt::TfrmNotesSearchText*>(&Form)) {
            dialog->edtSearchText->SetText("Generated note 42");
            dialog->cmdOK->Click();
        }
        return ui::mrOk;
    });
    auto fetches = [&host] {
        size_t n = 0;
        for (const auto& call : host.Calls()) n += call.Name == "DNX GET RECORD TEXT" ? 1 : 0;
        return n;
    };
    double perNote = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = fetches();
        state.ResumeTiming();
        page->mnuSearchForText->Click();
        state.PauseTiming();
        // the note shown after the list was rebuilt is fetched once more for its display
        const size_t shown = page->lstNotes->ItemIEN() > 0 ? 1 : 0;
        const size_t scanned = fetches() - before - shown;
        perNote = static_cast<double>(scanned) / count;
        if (scanned != static_cast<size_t>(count)) state.SkipWithError("the search did not fetch each note once");
        state.ResumeTiming();
    }
    state.counters["calls_per_scanned_note"] = perNote;
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(ShowTheTabAfterAPatientChange)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchTextOneCallPerScannedNote)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListAllSignedNotes)->Arg(500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
