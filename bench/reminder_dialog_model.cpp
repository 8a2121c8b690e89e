// links: zelt_chart zelt_testhost
// A reminder dialog of n elements, each with a finding and three prompts: loading it over the
// broker with every element checked (the definition call and one prompts call per element), and
// the note text and encounter lines of all of it. The time should grow linearly: twice the
// elements in at most about 2.2 times the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

int Elements = 0;

// One signed-on session whose host makes up a dialog of Elements elements.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_reminders");
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetDateTime(3261115.143);
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        made->On("QBQQKYJW REMINDER DIALOG", [](const devserver::Request&) {
            std::vector<std::string> lines = {"990^0"};
            for (int i = 0; i < Elements; ++i) {
                const std::string id = std::to_string(100000 + i);
                const std::string dlgID = std::to_string(i / 10 + 1) + (i % 10 ? "." + std::to_string(i % 10) : "");
                lines.push_back("1^" + id + "^" + dlgID + "^S");
                lines.push_back("2^" + id + "^" + dlgID + "^Element " + std::to_string(i) +
                                " of the dialog, with a text long enough to wrap onto a second line of the note.");
            }
            return devserver::Reply::Lines(lines);
        });
        made->On("QBQQKYJW DIALOG PROMPTS", [](const devserver::Request& Request) {
            const std::string id = Request.Params.empty() ? "" : Request.Params[0].Value;
            return devserver::Reply::Lines({"3^^^HF^0^" + id + "^" + id + "^HEALTH FACTOR " + id,
                                            "4^^^COM^0^^^Comment:^1", "4^^^HF_LVL^0^^^Level:",
                                            "4^^^DATE^0^^^Date:"});
        });
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

std::unique_ptr<zelt::TReminder> LoadChecked() {
    zelt::FreeReminderDialogInfo();
    auto reminder = std::make_unique<zelt::TReminder>("R990^Bench Reminder");
    reminder->LoadDialog();
    for (int i = 0; i < reminder->ElementCount(); ++i) reminder->Element(i)->SetChecked(true);
    return reminder;
}

void LoadDialog(benchmark::State& state) {
    Elements = static_cast<int>(state.range(0));
    Host();
    int prompts = 0;
    for (auto _ : state) {
        auto reminder = LoadChecked();
        prompts = 0;
        for (int i = 0; i < reminder->ElementCount(); ++i) prompts += reminder->Element(i)->PromptCount();
    }
    state.SetComplexityN(Elements);
    state.counters["prompts"] = prompts;
}

void TextAndData(benchmark::State& state) {
    Elements = static_cast<int>(state.range(0));
    Host();
    auto reminder = LoadChecked();
    int lines = 0;
    for (auto _ : state) {
        rtl::TStringList text, data;
        reminder->AddText(&text);
        reminder->AddData(&data, false, false);
        reminder->AddData(&data, true, false);
        lines = text.Count() + data.Count();
    }
    state.SetComplexityN(Elements);
    state.counters["lines"] = lines;
}

}  // namespace

BENCHMARK(LoadDialog)->Arg(300)->Arg(600)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(TextAndData)->Arg(300)->Arg(600)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
