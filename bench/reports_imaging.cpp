// links: zelt_chart zelt_testhost zelt_bench_uimain
// The Reports tab's imaging report for patients of 5,000 and 10,000 exams from a host on
// loopback: the exam list fetched, its rows shown and the procedures tree built beside them (sets
// of separately reported and of shared-report exams between standalone ones). Doubling the exams
// should cost at most 2.2 times (compare the two sizes' dispatch_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "reports/fReports.h"
#include "reports/rReports.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// ASHFORD,MYRA and ASHFORTH,MIRANDA of the demo get the generated exams.
std::string PatientOf(int Count) { return Count <= 5000 ? "100002" : "100003"; }

// Of every ten exams: a standalone one, a set of three reported each on its own, a set of three
// sharing one report and three standalone ones; every fourth has images.
void GenerateExams(devserver::Store& Store, const std::string& DFN, int Count) {
    Store.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
        " INSERT INTO report_imaging_exam (dfn, seq, site, exam_id, exam_at, procedure, case_number, status, abnormal,"
        " imaging_type, has_images, member_of_set, parent, report)"
        " SELECT ?1, i, 'KESTREL VALE', '69' || (1000000 + i), datetime('now', 'localtime', '-' || i || ' hours'),"
        " 'PROCEDURE ' || i, '' || (5000 + i), 'COMPLETE', i % 13 = 0, 'GENERAL RADIOLOGY', i % 4 = 0,"
        " CASE WHEN i % 10 BETWEEN 1 AND 3 THEN '1' WHEN i % 10 BETWEEN 4 AND 6 THEN '2' ELSE '' END,"
        " CASE WHEN i % 10 BETWEEN 1 AND 3 THEN 'SERIES ' || (i / 10) WHEN i % 10 BETWEEN 4 AND 6"
        " THEN 'SHARED SET ' || (i / 10) ELSE '' END,"
        " 'Report of exam ' || i FROM n",
        {std::stoll(DFN), std::int64_t{Count}});
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_reports");
        GenerateExams(made->DataStore(), PatientOf(5000), 5000);
        GenerateExams(made->DataStore(), PatientOf(10000), 10000);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

std::unique_ptr<zelt::TfrmReports> PageFor(const std::string& DFN) {
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN(DFN);
    zelt::ReleaseReportLists();
    auto page = rtl::CreateUnique<zelt::TfrmReports>(nullptr);
    page->SetBounds(0, 0, 1000, 640);
    page->ClearPtData();
    page->DisplayPage();
    return page;
}

ui::TTreeNode* ImagingNode(zelt::TfrmReports& Page) {
    ui::TTreeNodes* nodes = Page.tvReports->Items();
    for (int i = 0; i < nodes->Count(); ++i)
        if (nodes->Item(i)->Text() == "Imaging") return nodes->Item(i);
    return nullptr;
}

double MsSince(std::chrono::steady_clock::time_point Started) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Started).count();
}

void ImagingDispatch(benchmark::State& state) {
    Host();
    const int count = static_cast<int>(state.range(0));
    double dispatchMs = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = PageFor(PatientOf(count));
        ui::TTreeNode* imaging = ImagingNode(*page);
        if (!imaging) {
            state.SkipWithError("no imaging report in the tree");
            break;
        }
        page->tvReports->SetSelected(imaging);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        page->tvReportsClick(page->tvReports);
        dispatchMs += MsSince(started);
        state.PauseTiming();
        if (page->lvReports->Items()->Count() != count) state.SkipWithError("not every exam has its row");
        // one node per exam and one per set of three
        if (page->tvProcedures->Items()->Count() != count + count / 10 * 2)
            state.SkipWithError("the procedures tree does not group the sets");
        page.reset();
        ++runs;
        state.ResumeTiming();
    }
    state.counters["dispatch_ms"] = runs > 0 ? dispatchMs / runs : 0;
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(ImagingDispatch)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
