// links: zelt_chart zelt_testhost
// Changing the imaging order dialog's type against the demo host on loopback, the type having
// 5,000 or 10,000 procedures of which 200 or 400 are common: the host answers the type's defaults
// and the first page of its long list, and the dialog fills the procedure box with the common
// ones and starts the long list. Doubling the procedures should cost at most 2.2 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODRad.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// One signed-on session over the demo store with the imaging data, for JESSUP,WILHELMINA.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host;
    if (host) return *host;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_orders", "demo_orderdialogs", "demo_imaging"})
        host->DataStore().LoadFixture(fixture);
    zelt::test::SignedOnWithPatient(*host, "100013", 11);
    zelt::test::EndSessionAtExit();
    return *host;
}

// General radiology gets Procedures of its own, the first Common of them common ones.
void StockRadiology(devserver::TestHost& Host, int Procedures, int Common) {
    auto& store = Host.DataStore();
    store.Execute("DELETE FROM imaging_procedure WHERE orderable_ien >= 100000");
    store.Execute("DELETE FROM orderable_item WHERE ien >= 100000");
    store.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(Procedures) +
                  ") INSERT INTO orderable_item (ien, name, filler) SELECT 100000 + i, printf('XR STUDY %06d', i), 'JX'"
                  " FROM n");
    store.Execute("INSERT INTO imaging_procedure (orderable_ien, type_ien, approval, common) SELECT ien, 1, ien % 7 = 0,"
                  " ien - 100000 <= " + std::to_string(Common) + " FROM orderable_item WHERE ien >= 100000");
}

void BM_ChangeImagingType(benchmark::State& state) {
    const int procedures = static_cast<int>(state.range(0));
    StockRadiology(Host(), procedures, procedures / 25);
    zelt::SetOrderFormIDOnCreate(zelt::OD_IMAGING);
    auto dialog = std::make_unique<zelt::TfrmODRad>(ui::Application);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetDisplayGroup(3);
    dialog->SetDialogIEN(104);
    dialog->SetupDialog(zelt::OA_NEW, "");
    int radiology = -1;
    for (int i = 0; i < dialog->cboImageType->Items()->Count(); ++i)
        if (zelt::Piece(dialog->cboImageType->Items()->Strings(i), '^', 4) == "35") radiology = i;
    for (auto _ : state) {
        dialog->cboImageType->SetItemIndex(radiology);
        dialog->cboImageType->OnChange(dialog->cboImageType);
        dialog->cboImageTypeChange();
    }
    const std::string listed = Host().DataStore()
                                   .QueryValue("SELECT count(*) FROM imaging_procedure WHERE type_ien = 1 AND common = 1"
                                               " AND inactive = 0")
                                   .value_or("0");
    if (std::to_string(dialog->lstCommon->Items()->Count()) != listed) state.SkipWithError("the common procedures were not listed");
    state.counters["rows"] = dialog->cboProcedure->Items()->Count();
    dialog->SetAbortOrder(true);
}
BENCHMARK(BM_ChangeImagingType)->Arg(5000)->Arg(10000)->ArgName("procedures")->Unit(benchmark::kMillisecond);

}  // namespace
