// The checker window's fixture.
#include "SpellWindowFixture.h"

#include <unistd.h>

#include "support/ui/UiTestSupport.h"

namespace zelt::test {

SpellWindow::SpellWindow() {
    // The process ID in the name keeps test processes that run side by side from sharing one word
    // list.
    FPersonal = std::filesystem::temp_directory_path() / ("zelt-window-" + std::to_string(::getpid()) + ".dic");
    std::filesystem::remove(FPersonal);
    SetSpellDictionaries(Dictionaries());
    SpellCheckerSettings = "";
    FOldTitle = ui::Application->Title();
    ui::Application->SetTitle(SpellTitle);
    FForm = rtl::Create<ui::TForm>(ui::Application);
    FMemo = ui::Place<ui::TMemo>(FForm, FForm, "memNote", 0, 0, 300, 200);
    // The box is recorded before FAnswer runs, so an answer can already find the current request
    // at the back of FRequests.
    FBoxes = std::make_unique<ui::TMessageBoxHandlerScope>([this](const ui::TMessageBoxRequest& R) {
        FShown.push_back(R.Caption + ": " + R.Text);
        FRequests.push_back(R);
        if (FAnswer) return FAnswer(R);
        return R.Buttons.front();
    });
}

// The box handler captures this and goes first. The title, dictionaries and settings are shared by
// the whole process, so they are put back for the next test.
SpellWindow::~SpellWindow() {
    FBoxes.reset();
    ui::FreeComponent(FForm);
    ui::Application->SetTitle(FOldTitle);
    SetSpellDictionaries({});
    SpellCheckerSettings = "";
    std::filesystem::remove(FPersonal);
}

TSpellDictionaries SpellWindow::Dictionaries() const {
    return {SpellData + "/dict/test.aff", SpellData + "/dict/test.dic", FPersonal.string(), SpellData + "/grammar",
            "tiny", 1};
}

void SpellWindow::SetLines(const Lines& Text) {
    rtl::TStringList list;
    for (const std::string& line : Text) list.Add(line);
    FMemo->Lines()->Assign(&list);
}

SpellWindow::Lines SpellWindow::MemoLines() const {
    Lines out;
    for (int i = 0; i < FMemo->Lines()->Count(); ++i) out.push_back(FMemo->Lines()->Strings(i));
    return out;
}

// The spelling or grammar call returns only when the check is over; Drive and Other run inside it,
// from the modal handler. FWindows is set afterwards, so during Drive it still holds the count of
// the previous Check.
void SpellWindow::Check(bool Spelling, const std::function<void(TfrmSpellCheck&)>& Drive,
                        const std::function<ui::TModalResult(ui::TCustomForm&)>& Other) {
    int windows = 0;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        if (auto* checker = dynamic_cast<TfrmSpellCheck*>(&Form)) {
            ++windows;
            EXPECT_TRUE(SpellCheckInProgress());
            Drive(*checker);
            // The window's result is whatever Drive left in ModalResult, so Drive has to see the
            // check through to its end.
            return checker->ModalResult();
        }
        if (Other) return Other(Form);
        ADD_FAILURE() << "Unexpected window " << Form.Caption();
        return ui::mrCancel;
    });
    if (Spelling)
        SpellCheckForControl(FMemo);
    else
        GrammarCheckForControl(FMemo);
    FWindows = windows;
    EXPECT_FALSE(SpellCheckInProgress());
}

// The worker loads the engines and looks for the next problem: on a busy machine that can take a
// while, so the waits are long (they end as soon as the window answers).
constexpr int WorkerWaitMs = 30000;

bool SpellWindow::NextProblem(TfrmSpellCheck& W) {
    // Waiting for the modal result as well lets a check with no further problem return at once
    // instead of using up the 30 seconds. A timeout is recorded as a failure here, while Ended
    // only reports it through its result.
    EXPECT_TRUE(ui::test::WaitFor([&] { return W.ProblemShown() || W.ModalResult() != ui::mrNone; }, WorkerWaitMs));
    return W.ProblemShown();
}

bool SpellWindow::Ended(TfrmSpellCheck& W) {
    return ui::test::WaitFor([&] { return W.ModalResult() != ui::mrNone; }, WorkerWaitMs);
}

}  // namespace zelt::test
