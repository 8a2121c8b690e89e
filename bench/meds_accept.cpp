// links: zelt_chart zelt_testhost zelt_bench_uimain
// The medication dialog's recalculation after a dose change on the loopback host: for a complex
// outpatient order of 2 and of 20 rows, one change of the first row's dose and duration should ask
// the host once for the quantity and once for the refills (the rows' durations give the supply),
// whatever the rows; the time from the change to the new quantity (the recalculation) for 20 rows
// should stay within twice that for 2. BM_DoseChangeRatio gives that ratio from one run.
#include <benchmark/benchmark.h>

#include "support/UiBenchMain.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMeds.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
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
    zelt::test::SignedOnWithPatient(*host, "100010", 21);
    return host.get();
}

size_t CallsNamed(const char* Name) {
    size_t n = 0;
    for (const auto& call : Host()->Calls())
        if (call.Name == Name) ++n;
    return n;
}

std::string LineOf(zelt::TQBComboBox* Box, const std::string& Name, int PieceNum) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (zelt::Piece((*Box->Items())[i], '^', PieceNum) == Name) return (*Box->Items())[i];
    return "";
}

// LISINOPRIL on the Complex tab with Rows doses of a day each joined by THEN, recalculated once.
std::unique_ptr<zelt::TfrmODMeds> ComplexOrder(int Rows) {
    Host();
    zelt::SetOrderFormIDOnCreate(zelt::OD_MEDOUTPT);
    auto dialog = std::make_unique<zelt::TfrmODMeds>(nullptr);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetupDialog(zelt::OA_QUICK, "4504");
    dialog->tabDose->SetTabIndex(1);
    dialog->tabDoseChange();
    dialog->grdDoses->SetRowCount(Rows + 2);
    const std::string dose = "10MG\t" + LineOf(dialog->cboXDosage, "10MG", 5);
    const std::string route = "ORAL\t" + (*dialog->cboXRoute->Items())[0];
    const std::string schedule = "DAILY\t" + LineOf(dialog->cboXSchedule, "DAILY", 1);
    for (int r = 1; r <= Rows; ++r) {
        dialog->grdDoses->SetCells(1, r, dose);
        dialog->grdDoses->SetCells(2, r, route);
        dialog->grdDoses->SetCells(3, r, schedule);
        dialog->grdDoses->SetCells(4, r, "1 DAYS");
        dialog->grdDoses->SetCells(6, r, r < Rows ? "THEN" : "");
    }
    dialog->ControlChange(dialog->grdDoses);
    dialog->UpdateRelated(false);
    return dialog;
}

void Close(std::unique_ptr<zelt::TfrmODMeds>& Dialog) {
    Dialog->SetAbortOrder(true);
    Dialog.reset();
}

// The first row's dose goes between a day of the 10MG tablet and two days of the 20MG one, as its
// editor writes it; the recalculation then runs as on leaving the editor.
void ChangeDose(zelt::TfrmODMeds* Dialog, int& Turn) {
    const bool twenty = Turn++ % 2 == 0;
    const std::string name = twenty ? "20MG" : "10MG";
    Dialog->grdDoses->SetCells(1, 1, name + "\t" + LineOf(Dialog->cboXDosage, name, 5));
    Dialog->grdDoses->SetCells(4, 1, twenty ? "2 DAYS" : "1 DAYS");
    Dialog->ControlChange(Dialog->grdDoses);
}

void BM_DoseChange(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto dialog = ComplexOrder(rows);
    if (dialog->txtSupply->Text() != std::to_string(rows)) state.SkipWithError("the supply is not the rows' days");
    int turn = 0;
    size_t changes = 0, quantities = 0, supplies = 0, defaults = 0, refills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Host()->Host().Log().Clear();
        ChangeDose(dialog.get(), turn);
        state.ResumeTiming();
        dialog->UpdateRelated(false);
        state.PauseTiming();
        quantities += CallsNamed("QBWDXZ2 DAY2QTY");
        supplies += CallsNamed("QBWDXZ2 QTY2DAY");
        defaults += CallsNamed("QBWDXZ1 DFLTSPLY");
        refills += CallsNamed("QBWDXZ2 MAXREF");
        ++changes;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(changes);
    state.counters["quantity_calls"] = static_cast<double>(quantities) / n;
    state.counters["supply_calls"] = static_cast<double>(supplies + defaults) / n;
    state.counters["refill_calls"] = static_cast<double>(refills) / n;
    Close(dialog);
}
BENCHMARK(BM_DoseChange)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// Batches of dose changes on 2 and on 20 rows in turn; the ratio of their mean times.
void BM_DoseChangeRatio(benchmark::State& state) {
    constexpr int Batch = 40;
    const int sizes[] = {2, 20};
    double us[2] = {0, 0};
    std::int64_t batches = 0;
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            auto dialog = ComplexOrder(sizes[which]);
            int turn = 0;
            for (int i = 0; i < Batch; ++i) {
                ChangeDose(dialog.get(), turn);
                const auto started = std::chrono::steady_clock::now();
                dialog->UpdateRelated(false);
                us[which] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
            }
            Close(dialog);
        }
        ++batches;
    }
    const double n = static_cast<double>(batches * Batch);
    state.counters["us_2_rows"] = us[0] / n;
    state.counters["us_20_rows"] = us[1] / n;
    state.counters["ratio"] = us[0] > 0 ? us[1] / us[0] : 0;
}
BENCHMARK(BM_DoseChangeRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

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
