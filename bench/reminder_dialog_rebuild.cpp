// links: zelt_chart zelt_testhost
// One click in the reminder dialog window on a dialog of n elements, each with a finding and
// three prompts, every element checked: the window builds all controls again in its hidden box,
// swaps the boxes and refreshes the note-text and encounter panes. A click should stay well
// under 100 ms at 300 elements, and twice the elements should take at most about 2.2 times as long.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "encounter/uVOK.h"
#include "platform/ui/Forms.h"
#include "reminders/fReminderDialog.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

int Elements = 0;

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
        made->On("QBQQKYJW PROGRESS NOTE HEADER",
                 [](const devserver::Request&) { return devserver::Reply::Text("Clinical Reminder Activity"); });
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

void ClickRebuild(benchmark::State& state) {
    Elements = static_cast<int>(state.range(0));
    Host();
    zelt::InitReminderObjects();
    zelt::FreeReminderDialogInfo();
    zelt::TVOKData encounter;
    encounter.FEncDateTime = 3261115.143;
    encounter.FEncLocation = 11;
    ui::TForm host(nullptr);
    zelt::RemForm = {};
    zelt::RemForm.Form = &host;
    zelt::RemForm.VOKObj = &encounter;
    auto* window = rtl::Create<zelt::TfrmRemDlg>(ui::Application);
    zelt::frmRemDlgWindow = window;
    window->SetBounds(0, 0, 900, 700);
    window->ProcessReminder("R990^Bench Reminder", "R990");
    zelt::TReminderDialog* dialog = window->FReminder;
    {
        dialog->BeginNeedRedraw();
        for (int i = 0; i < dialog->ElementCount(); ++i) dialog->Element(i)->SetChecked(true);
        dialog->EndNeedRedraw(nullptr);
        ui::Application->ProcessMessages();
    }
    int prompts = 0;
    for (int i = 0; i < dialog->ElementCount(); ++i) prompts += dialog->Element(i)->PromptCount();
    bool checked = true;
    for (auto _ : state) {
        // the user's click on the first element's box: the element changes, the window rebuilds
        checked = !checked;
        dialog->BeginTextChanged();
        dialog->BeginNeedRedraw();
        dialog->Element(0)->SetChecked(checked);
        dialog->EndNeedRedraw(nullptr);
        dialog->EndTextChanged(nullptr);
        ui::Application->ProcessMessages();
    }
    state.SetComplexityN(Elements);
    state.counters["prompts"] = prompts;
    state.counters["controls"] = window->VisibleBox()->ControlCount();
    zelt::KillReminderDialog(nullptr);
    zelt::RemForm = {};
}

}  // namespace

BENCHMARK(ClickRebuild)->Arg(300)->Arg(600)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
