// links: zelt_chart zelt_testhost
// Removing an item from the blood bank dialog's selection list against the demo host on
// loopback: a list of 100 or 200 lines (components and tests), the middle one removed, every
// line's specimen checked again and every response rebuilt from the lines. Doubling the lines
// should cost at most 2.2 times: each row finds its line from the end, and the responses are
// written once a line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBDtTm.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODBBank.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// One signed-on session over the demo store with the blood bank, for ASHFORD,MIRA J.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host;
    if (host) return *host;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture :
         {"demo", "demo_labs", "demo_orders", "demo_orderdialogs", "demo_labordering", "demo_bloodbank"})
        host->DataStore().LoadFixture(fixture);
    zelt::test::SignedOnWithPatient(*host, "100001", 11);
    zelt::test::EndSessionAtExit();
    return *host;
}

// Lines rows: every third a test, the others red cells, platelets or plasma, each its own item.
void Fill(zelt::TfrmODBBank& Dialog, int Lines) {
    using namespace zelt::fODBBank;
    Dialog.lvSelectionList->Items()->Clear();
    uSelectedItems.Clear();
    const char* const items[] = {"423", "424", "425"};
    for (int i = 0; i < Lines; ++i) {
        const std::string ien = std::to_string(5000 + i);
        const bool test = i % 3 == 0;
        ui::TListItem* row = Dialog.lvSelectionList->Items()->Add();
        row->SetCaption("ITEM " + ien);
        for (const std::string& sub : {std::string(test ? "" : "2"), std::string(), std::string(), ien})
            row->SubItems()->Add(sub);
        uSelectedItems.Add(test ? "1^" + ien + "^^^^^^421" : "0^" + ien + "^2^^^^^" + items[i % 3]);
    }
}

void BM_RemoveFromSelectionList(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Host();
    zelt::SetOrderFormIDOnCreate(zelt::OD_BB);
    auto dialog = std::make_unique<zelt::TfrmODBBank>(ui::Application);
    zelt::SetOrderFormIDOnCreate(0);
    dialog->SetDisplayGroup(2);
    dialog->SetDialogIEN(129);
    dialog->SetupDialog(zelt::OA_NEW, "");
    dialog->calWantTime->SetText("T+1@0900");
    int responses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(*dialog, lines);
        dialog->lvSelectionList->ClearSelection();
        dialog->lvSelectionList->Items()->Item(lines / 2)->SetSelected(true);
        state.ResumeTiming();
        dialog->btnRemoveClick();
        responses = 0;
        while (dialog->Responses()->FindResponseByName("ORDERABLE", responses + 1)) ++responses;
    }
    if (zelt::fODBBank::uSelectedItems.Count() != lines - 1) state.SkipWithError("the line was not removed");
    state.counters["orderables"] = responses;
    dialog->SetAbortOrder(true);
}
BENCHMARK(BM_RemoveFromSelectionList)->Arg(100)->Arg(200)->ArgName("lines")->Unit(benchmark::kMillisecond);

}  // namespace
