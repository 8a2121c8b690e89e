// links: zelt_chart zelt_testhost
// The review of the session's unsigned work for N orders: opening it (the lists built, each
// order asked of a host on loopback whether it is a controlled substance or pending a hold, the
// treatment factors asked once, the columns drawn) and closing it with Cancel; calls per opening
// are counted and should grow linearly with N, as should the time (500 orders within twelve
// times 50). Then the factor columns of a 300-row list drawn and scrolled through.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "orders/fReview.h"
#include "orders/uSignItems.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// One signed-on session over the demo store for the whole run; the orders of the bench exist
// only in the host's answers.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->On("QBDEA CSVALUE", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
        made->On("QBDEA PNDHLD", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
        made->On("QBWD1 SIG4ANY", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
        made->On("QBWDBA1 SCLST", [](const devserver::Request& request) {
            std::vector<std::string> lines;
            for (const auto& [subscript, id] : request.Params[1].List) lines.push_back(id + "^SC;^CV;1");
            return devserver::Reply::Lines(lines);
        });
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100013");
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

void FillChanges(int Count) {
    zelt::Changes->Forget();
    for (int order = 1; order <= Count; ++order)
        zelt::Changes->Add(zelt::CH_ORD, std::to_string(90000 + order) + ";1",
                           "ORDER " + std::to_string(order) + " TAB 5MG\r\nGive: 5MG PO QPM with the evening meal",
                           order % 3 == 0 ? "Other Unsigned" : "", zelt::CH_SIGN_YES);
}

void OpenReview(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    ui::TModalHandlerScope cancel([](ui::TCustomForm&) { return ui::mrCancel; });
    size_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zelt::SigItems().Clear();
        FillChanges(count);
        const size_t before = host.Calls().size();
        state.ResumeTiming();
        benchmark::DoNotOptimize(zelt::TfrmReview::ReviewChanges(false, false));
        state.PauseTiming();
        calls = host.Calls().size() - before;
        state.ResumeTiming();
    }
    state.counters["calls"] = static_cast<double>(calls);
    state.SetComplexityN(count);
}

// The 300 rows of a review's list with their factor boxes: drawing the list (grabbed, so that
// every row shown is painted) at each position of its scroll range.
void DrawAndScrollFactorColumns(benchmark::State& state) {
    Host();
    constexpr int Rows = 300;
    zelt::SigItems().Clear();
    FillChanges(Rows);
    auto form = rtl::CreateUnique<zelt::TfrmReview>(nullptr);
    form->SetBounds(0, 0, 760, 720);
    form->BuildFullList();
    form->Show();
    zelt::TCaptionCheckListBox* list = form->lstReview;
    for (auto _ : state) {
        for (int top = 0; top < list->Count(); top += 20) {
            list->SetTopIndex(top);
            benchmark::DoNotOptimize(ui::WidgetOf(list)->grab());
        }
    }
    benchmark::DoNotOptimize(zelt::SigItems().StsCount());
    form->Hide();
}

}  // namespace

BENCHMARK(OpenReview)->Arg(50)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAndScrollFactorColumns)->Unit(benchmark::kMillisecond);
