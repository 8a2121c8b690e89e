// links: zelt_chart zelt_testhost
// The reminder tree of n evaluated reminders in n/10 categories under all five folders: building
// it, and the Available Reminders window's rebuild of tree and rows on a change of the lists. The
// time should grow linearly: twice the reminders in at most about 2.2 times the time, and one
// rebuild of 2,000 reminders should stay under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "platform/ui/Forms.h"
#include "reminders/fReminderTree.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// One signed-on session over the demo store for the whole run, with every folder shown.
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
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        zelt::SetRemFolders({zelt::rfDue, zelt::rfApplicable, zelt::rfNotApplicable, zelt::rfEvaluated, zelt::rfOther});
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

// n evaluations of every status, and n/10 categories holding the reminders ten by ten.
void FillLists(int Reminders) {
    zelt::EvaluatedReminders->Clear();
    zelt::OtherReminders->Clear();
    const char* const statuses[] = {"1", "0", "2", "3", "0"};
    for (int i = 0; i < Reminders; ++i) {
        const std::string ien = std::to_string(10000 + i);
        const std::string due = std::to_string(3260101 + (i % 12) * 100 + i % 28);
        zelt::EvaluatedReminders->Add(ien + "^Reminder " + std::to_string(i) + "^" + due + "^" +
                                      std::to_string(3250101 + i % 28) + "^" + std::to_string(1 + i % 3) + "^" +
                                      statuses[i % 5] + "^" + std::to_string(i % 2));
    }
    for (int c = 0; c < Reminders / 10; ++c) {
        const std::string cat = std::to_string(90000 + c);
        zelt::OtherReminders->Add(cat + "^C^Category " + std::to_string(c) + "^^^");
        for (int k = 0; k < 10; ++k) {
            const std::string ien = std::to_string(10000 + c * 10 + k);
            zelt::OtherReminders->Add(ien + "^R^Reminder " + std::to_string(c * 10 + k) + "^" + cat + "^" + ien + "^1");
        }
    }
}

void BuildTree(benchmark::State& state) {
    Host();
    const int reminders = static_cast<int>(state.range(0));
    FillLists(reminders);
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 600);
    auto* tree = rtl::Create<zelt::TQBTreeView>(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 400, 600);
    zelt::BuildReminderTree(tree);
    for (auto _ : state) zelt::BuildReminderTree(tree);
    state.SetComplexityN(reminders);
    state.counters["nodes"] = tree->Items()->Count();
}

// The window's answer to a change of the lists: the tree rebuilt and the rows beside it.
void WindowRebuild(benchmark::State& state) {
    Host();
    const int reminders = static_cast<int>(state.range(0));
    FillLists(reminders);
    zelt::RemindersStarted = zelt::InitialRemindersLoaded = true;
    zelt::ViewReminderTree();
    zelt::TfrmReminderTree* form = zelt::frmReminderTree;
    for (ui::TTreeNode* node = form->tvRem->Items()->GetFirstNode(); node; node = node->getNextSibling())
        node->Expand(false);
    for (auto _ : state) form->RemindersChanged(nullptr);
    state.SetComplexityN(reminders);
    state.counters["rows"] = form->lbRem->Items()->Count();
    ui::FreeComponent(form);
}

}  // namespace

BENCHMARK(BuildTree)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowRebuild)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
