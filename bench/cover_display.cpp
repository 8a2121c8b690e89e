// links: zelt_chart zelt_testhost
// From a patient change to the cover sheet's foreground panels filled, against the demo host on
// loopback: the old patient's data cleared, the reminders forgotten as a patient change does, and
// the page shown for ASHFORD,MIRA J. Counts the calls the display made, and the cover sheet's own
// among them (START, the definitions and one per foreground panel). Goal: under 150 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "broker/QBNet.h"
#include "chart/fPage.h"
#include "cover/fCover.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "reminders/uReminders.h"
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

// One signed-on session over the demo store for the whole run.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        for (const char* fixture : {"demo", "demo_viewers", "demo_documents", "demo_labs", "demo_encounter",
                                    "demo_reminders", "demo_cover"})
            made->DataStore().LoadFixture(fixture);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetLocation(11);
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

bool IsCoverCall(const std::string& Name) {
    for (const char* name : {"QBWCV START", "QBWCV1 COVERSHEET LIST", "QBQQPL LIST", "QBWCV ALLERGIES",
                             "QBWCV MEDS", "QBQQPP LIST", "QBWCV LABS", "QBWCV VITALS", "QBWCV VISITS",
                             "QBQQKYJW REMINDERS APPLICABLE", "QBQQKY REMINDERS LIST"})
        if (Name == name) return true;
    return false;
}

void PatientChangeToForegroundFilled(benchmark::State& state) {
    devserver::TestHost& host = Host();
    static TBenchFrame frame;
    zelt::SetChartFrame(&frame);
    auto* page = rtl::Create<zelt::TfrmCover>(ui::Application);
    page->SetBounds(0, 0, 1000, 640);
    page->Show();
    page->DisplayPage();
    double calls = 0, coverCalls = 0;
    for (auto _ : state) {
        page->ClearPtData();
        zelt::ClearReminderData();
        const size_t before = host.Calls().size();
        page->DisplayPage();
        state.PauseTiming();
        const auto made = host.Calls();
        calls = static_cast<double>(made.size() - before);
        coverCalls = 0;
        for (size_t i = before; i < made.size(); ++i) coverCalls += IsCoverCall(made[i].Name) ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["server_calls"] = calls;
    state.counters["cover_calls"] = coverCalls;
    page->ClearPtData();
    ui::FreeComponent(page);
    zelt::SetChartFrame(nullptr);
}
BENCHMARK(PatientChangeToForegroundFilled)->Unit(benchmark::kMillisecond);

// From the same patient change to the background panels (vitals, visits, labs ...) filled, with
// the page's own poll timer running as on the desktop. Beside it, the time the polls themselves
// took (the host's work and the filling); the rest is waiting for the timer. Goal: the panels
// filled within the 150 ms a page has after a patient change.
constexpr double BackgroundBudgetMs = 150;

void PatientChangeToBackgroundFilled(benchmark::State& state) {
    devserver::TestHost& host = Host();
    static TBenchFrame frame;
    zelt::SetChartFrame(&frame);
    auto* page = rtl::Create<zelt::TfrmCover>(ui::Application);
    page->SetBounds(0, 0, 1000, 640);
    page->Show();
    page->DisplayPage();
    double totalMs = 0, pollMs = 0, polls = 0;
    int64_t runs = 0;
    auto polled = [&host] {
        size_t n = 0;
        for (const auto& call : host.Calls()) n += call.Name == "QBWCV POLL" ? 1 : 0;
        return n;
    };
    for (auto _ : state) {
        page->ClearPtData();
        zelt::ClearReminderData();
        const size_t pollsBefore = polled();
        const auto started = std::chrono::steady_clock::now();
        page->DisplayPage();
        const auto until = started + std::chrono::seconds(30);
        while (page->timPoll->Enabled() && std::chrono::steady_clock::now() < until) {
            ui::Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const auto filled = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(filled - started).count();
        ++runs;
        state.PauseTiming();
        if (!page->LoadingForDFN().empty()) state.SkipWithError("the background panels were not filled");
        polls = static_cast<double>(polled() - pollsBefore);
        // the polls' own time: the same number of polls run back to back for a new job
        page->ClearPtData();
        zelt::ClearReminderData();
        page->DisplayPage();
        const auto polling = std::chrono::steady_clock::now();
        for (int i = 0; i < static_cast<int>(polls) && page->timPoll->Enabled(); ++i) page->timPoll->Timer();
        pollMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - polling).count();
        state.ResumeTiming();
    }
    const double meanMs = runs ? totalMs / static_cast<double>(runs) : 0;
    state.counters["polls"] = polls;
    state.counters["poll_work_ms"] = runs ? pollMs / static_cast<double>(runs) : 0;
    state.counters["share_of_budget"] = meanMs / BackgroundBudgetMs;
    state.counters["within_budget"] = meanMs <= BackgroundBudgetMs ? 1 : 0;
    page->ClearPtData();
    ui::FreeComponent(page);
    zelt::SetChartFrame(nullptr);
}
BENCHMARK(PatientChangeToBackgroundFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
