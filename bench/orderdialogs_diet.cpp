// links: zelt_chart zelt_testhost
// Opening "Diet Order" against the demo host on loopback and moving to its Tubefeeding page, with
// 2,000 diets and 500 tube-feeding products in the store, and with twice as many of both. Doubling
// both should cost at most 2.2 times: the diets come a page at a time and the products in one list,
// filled row by row.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODDiet.h"
#include "orders/rODDiet.h"
#include "orders/uODBase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int DietGroup = 11;
constexpr int DietDialog = 102;

// One signed-on session over the demo store with Diets more diets and Products more products.
devserver::TestHost& Host(int Diets, int Products) {
    static int made = -1;
    static std::unique_ptr<devserver::TestHost> host;
    if (made == Diets) return *host;
    if (!host) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
    }
    zelt::Patient.reset();
    zelt::Encounter.reset();
    zelt::User.reset();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_orders", "demo_orderdialogs", "demo_orderevents", "demo_diet"})
        host->DataStore().LoadFixture(fixture);
    auto series = [](int Count, const std::string& Insert) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(Count) +
               ") " + Insert;
    };
    host->DataStore().Execute(series(Diets, "INSERT INTO orderable_item (ien, name, filler)"
                                            " SELECT 20000 + i, 'BENCH DIET ' || i, 'YV' FROM n"));
    host->DataStore().Execute(series(Diets, "INSERT INTO diet (orderable_ien, conflict, kind, outpatient, op_default)"
                                            " SELECT 20000 + i, '', 'O', i % 2, 0 FROM n"));
    host->DataStore().Execute(series(Products, "INSERT INTO orderable_item (ien, name, filler)"
                                               " SELECT 40000 + i, 'BENCH FORMULA ' || i, 'YV' FROM n"));
    host->DataStore().Execute(series(Products, "INSERT INTO tf_product (orderable_ien, display, grid_name, unit, unit_ml)"
                                               " SELECT 40000 + i, 'BENCH FORMULA ' || i || ' (237 ML CAN)',"
                                               " 'BENCH FORMULA ' || i, 'CAN', 237 FROM n"));
    // after every cut-off: no late tray is offered
    host->DataStore().Execute("UPDATE diet_location SET alarms = '0000^0001^0002^0003^0004^0005'");
    zelt::test::SignedOnWithPatient(*host, "100013", 11);
    zelt::test::EndSessionAtExit();
    made = Diets;
    return *host;
}

void BM_OpenDietOrderAtTubefeeding(benchmark::State& state) {
    const int diets = static_cast<int>(state.range(0));
    Host(diets, diets / 4);
    // the warning that the new diet replaces her current one is answered Yes
    ui::TMessageBoxHandlerScope boxes([](const ui::TMessageBoxRequest&) { return ui::mrYes; });
    int products = 0;
    for (auto _ : state) {
        zelt::SetOrderFormIDOnCreate(zelt::OD_DIET);
        auto* dialog = new zelt::TfrmODDiet(ui::Application);
        zelt::SetOrderFormIDOnCreate(0);
        dialog->SetDisplayGroup(DietGroup);
        dialog->SetDialogIEN(DietDialog);
        dialog->SetupDialog(zelt::OA_NEW, "");
        if (dialog->AbortOrder()) {
            delete dialog;
            state.SkipWithError("the diet dialog was refused");
            return;
        }
        dialog->Show();
        dialog->nbkDiet->SetActivePage(dialog->pgeTubefeeding);
        dialog->nbkDietChange(dialog->nbkDiet);
        products = dialog->cboProduct->Items()->Count();
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    state.counters["productRows"] = products;
}
BENCHMARK(BM_OpenDietOrderAtTubefeeding)->Arg(2000)->Arg(4000)->ArgName("diets")->Unit(benchmark::kMillisecond);

}  // namespace
