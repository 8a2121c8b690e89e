// links: zelt_chart zelt_testhost
// Choosing a lab test against the demo host on loopback: the test model built from a definition
// with 2,000 or 4,000 collection samples, the laboratory's samples added for "Other...", and the
// sample, specimen and urgency combos filled. Doubling the samples should cost at most 2.2 times:
// samples are read in one pass and the combos filled row by row. The same test is chosen in the
// dialog too, with its collection types, times and order text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODLab.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int BenchTest = 450;

// One signed-on session over the demo store; a lab test offering Samples samples of its own.
devserver::TestHost& Host(int Samples) {
    static int made = -1;
    static std::unique_ptr<devserver::TestHost> host;
    if (made == Samples) return *host;
    if (!host) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
    }
    zelt::Patient.reset();
    zelt::Encounter.reset();
    zelt::User.reset();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_labs", "demo_orders", "demo_orderdialogs", "demo_labordering"})
        host->DataStore().LoadFixture(fixture);
    const std::string n = std::to_string(Samples);
    host->DataStore().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
        ") INSERT INTO lab_collection_sample (ien, name, specimen_ien, tube, instructions)"
        " SELECT 1000 + i, 'BENCH SAMPLE ' || i, CASE WHEN i % 2 = 0 THEN 70 ELSE NULL END,"
        " CASE WHEN i % 3 = 0 THEN 'GREEN' ELSE '' END, 'Label the tube.' FROM n");
    host->DataStore().Execute("INSERT INTO orderable_item (ien, name, filler) VALUES (450, 'BENCH LAB TEST', 'ZW')");
    host->DataStore().Execute("INSERT INTO orderable_xref (xref, orderable_ien) VALUES ('S.LAB', 450)");
    host->DataStore().Execute("INSERT INTO lab_orderable (orderable_ien, test_ien, subscript, lab_sample, default_sample)"
                              " VALUES (450, 1, 'HE', 1, " + n + ")");
    host->DataStore().Execute("INSERT INTO lab_test_sample (orderable_ien, seq, sample_ien)"
                              " SELECT 450, ien - 1000, ien FROM lab_collection_sample WHERE ien > 1000");
    host->DataStore().Execute("INSERT INTO lab_test_urgency (orderable_ien, urgency_ien) SELECT 450, ien FROM lab_urgency");
    zelt::test::SignedOnWithPatient(*host, "100013", 11);
    zelt::test::EndSessionAtExit();
    made = Samples;
    return *host;
}

void BM_ChooseLabTest(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    Host(samples);
    zelt::fODLab::uDfltUrgency = 9;
    auto sample = std::make_unique<zelt::TQBComboBox>(nullptr);
    auto specimen = std::make_unique<zelt::TQBComboBox>(nullptr);
    auto urgency = std::make_unique<zelt::TQBComboBox>(nullptr);
    int rows = 0;
    for (auto _ : state) {
        zelt::fODLab::TLabTest test(std::to_string(BenchTest), nullptr);
        test.LoadAllSamples();   // what "Other..." offers
        test.LoadCollSamp(sample.get());
        test.LoadSpecimen(specimen.get());
        test.LoadUrgency("LC", urgency.get());
        rows = sample->Items()->Count();
    }
    state.counters["sampleRows"] = rows;
}
BENCHMARK(BM_ChooseLabTest)->Arg(2000)->Arg(4000)->ArgName("samples")->Unit(benchmark::kMillisecond);

void BM_ChooseLabTestInTheDialog(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    Host(samples);
    zelt::SetOrderFormIDOnCreate(zelt::OD_LAB);
    auto dialog = std::make_unique<zelt::TfrmODLab>(ui::Application);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetDisplayGroup(2);
    dialog->SetDialogIEN(103);
    dialog->SetupDialog(zelt::OA_NEW, "");
    dialog->cboAvailTest->InitLongList("BENCH LAB TEST");
    if (dialog->cboAvailTest->SelectByID(std::to_string(BenchTest)) < 0) {
        state.SkipWithError("the bench test is not in the list");
        return;
    }
    for (auto _ : state) dialog->cboAvailTestSelect(dialog->cboAvailTest);
    state.counters["sampleRows"] = dialog->cboCollSamp->Items()->Count();
    dialog->SetAbortOrder(true);
}
BENCHMARK(BM_ChooseLabTestInTheDialog)->Arg(2000)->Arg(4000)->ArgName("samples")->Unit(benchmark::kMillisecond);

}  // namespace
