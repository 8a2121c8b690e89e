// links: zelt_chart zelt_testhost
// Opening "Order a Consult" for a new order against the demo host on loopback: the dialog made,
// its service list with synonyms loaded, the hierarchy built and the combo filled, then freed; for
// 2,000 and 4,000 services (each third with a synonym, one in ten under a grouper). Doubling the
// services should cost at most 2.2 times: the combo skips names already listed by a set, not by
// walking the rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODConsult.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// One signed-on session over the demo store; Services more consult services of its own.
devserver::TestHost& Host(int Services) {
    static int made = -1;
    static std::unique_ptr<devserver::TestHost> host;
    if (made == Services) return *host;
    if (!host) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
    }
    zelt::Patient.reset();
    zelt::Encounter.reset();
    zelt::User.reset();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_documents", "demo_templates", "demo_consults", "demo_consult_requests",
                                "demo_orders", "demo_orderdialogs", "demo_consultorders"})
        host->DataStore().LoadFixture(fixture);
    host->DataStore().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(Services) +
        ") INSERT INTO consult_service (ien, name, inactive, parent_ien, usage, provdx, reason_edit)"
        " SELECT 1000 + i, 'BENCH SERVICE ' || i, 0, CASE WHEN i % 10 = 0 THEN 10 ELSE NULL END, '', 'O^L', '0'"
        " FROM n");
    host->DataStore().Execute(
        "INSERT INTO consult_service_synonym (service_ien, synonym) SELECT ien, 'SYN ' || ien FROM consult_service"
        " WHERE ien > 1000 AND ien % 3 = 0");
    zelt::test::SignedOnWithPatient(*host, "100013", 11);
    zelt::test::EndSessionAtExit();
    made = Services;
    return *host;
}

void BM_OpenConsultDialog(benchmark::State& state) {
    const int services = static_cast<int>(state.range(0));
    Host(services);
    int rows = 0;
    for (auto _ : state) {
        zelt::SetOrderFormIDOnCreate(zelt::OD_CONSULT);
        auto* dialog = new zelt::TfrmODCslt(ui::Application);
        dialog->SetDisplayGroup(12);
        dialog->SetDialogIEN(105);
        dialog->SetupDialog(zelt::OA_NEW, "");
        rows = dialog->cboService->Items()->Count();
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    state.counters["comboRows"] = rows;
}
BENCHMARK(BM_OpenConsultDialog)->Arg(2000)->Arg(4000)->ArgName("services")->Unit(benchmark::kMillisecond);

}  // namespace
