// links: zelt_chart zelt_testhost zelt_bench_uimain
// Showing the medications tab: 50 and 500 medications, each with long instructions of several
// lines, read from the host's reply, filled into the three lists and every row measured. The time
// should grow linearly: ten times the medications in at most about eleven times the time. A display
// asks the host for the list once ("active_calls").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/uChartFrame.h"
#include "orderdialogs/fMeds.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

class TBenchFrame : public zelt::IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
};

// The reply for Count medications: a quarter inpatient (every other one an infusion), a tenth
// outside, the rest prescriptions, each with a long sig over three lines.
std::vector<std::string> ActiveReply(int Count) {
    std::vector<std::string> lines = {"1^Active and recently expired or discontinued (since JAN 01,2026)"};
    for (int i = 0; i < Count; ++i) {
        const std::string n = std::to_string(7000 + i);
        const bool inpatient = i % 4 == 0, outside = !inpatient && i % 10 == 1;
        const std::string marker = inpatient ? (i % 8 == 0 ? "~IV" : "~UD:3 NORTH MEDICINE") : outside ? "~YQ" : "~OP";
        const std::string kind = inpatient ? "U;I" : outside ? "N;O" : "R;O";
        lines.push_back(marker + "^" + n + kind + "^DRUG " + n + "^^3270601^" + std::to_string(i % 6) + "^^^" + n +
                        ";1^ACTIVE^3261201");
        lines.push_back(" DRUG " + n + " TAB 40MG");
        lines.push_back("\\TAKE ONE TABLET BY MOUTH TWICE A DAY WITH FOOD AND A FULL GLASS OF WATER, AVOID "
                        "GRAPEFRUIT JUICE AND REPORT ANY UNUSUAL BLEEDING OR BRUISING TO YOUR PROVIDER");
        lines.push_back(i % 8 == 0 ? "\\in SODIUM CHLORIDE 0.9% 1000 ML 100 ml/hr" : "\\Quantity: 60 Refills: 5");
    }
    return lines;
}

devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100010");
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

void BM_ShowMedicationsTab(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> reply = ActiveReply(count);
    host.On("QBWXZ ACTIVE", [&reply](const devserver::Request&) { return devserver::Reply::Lines(reply); });
    static TBenchFrame frame;
    zelt::SetChartFrame(&frame);
    auto* page = rtl::Create<zelt::TfrmMeds>(ui::Application);
    page->SetBounds(0, 0, 1100, 700);
    page->Show();
    double calls = 0;
    for (auto _ : state) {
        const size_t before = host.Calls().size();
        page->DisplayPage();
        state.PauseTiming();
        calls = 0;
        const auto made = host.Calls();
        for (size_t i = before; i < made.size(); ++i) calls += made[i].Name == "QBWXZ ACTIVE" ? 1 : 0;
        if (page->uMedListIn.Count() + page->uMedListOut.Count() + page->uMedListNonQZ.Count() != count)
            state.SkipWithError("the lists do not hold every medication");
        state.ResumeTiming();
    }
    state.counters["active_calls"] = calls;
    state.SetItemsProcessed(state.iterations() * count);
    page->ClearPtData();
    ui::FreeComponent(page);
    zelt::SetChartFrame(nullptr);
}
BENCHMARK(BM_ShowMedicationsTab)->Arg(50)->Arg(500)->ArgNames({"medications"})->Unit(benchmark::kMillisecond);

}  // namespace
