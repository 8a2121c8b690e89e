// The checker window's fixture: a memo on a form, the test folder's dictionaries, a personal
// word list of the test's own, and every message box recorded (and answered) as it comes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/fSpellCheck.h"
#include "documents/uSpell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

inline const std::string SpellData = ZELT_SPELL_DATA;
inline const std::string SpellTitle = "ZELT Spelling Test";

class SpellWindow : public testing::Test {
protected:
    using Lines = std::vector<std::string>;

    SpellWindow();
    ~SpellWindow() override;

    TSpellDictionaries Dictionaries() const;
    void SetLines(const Lines& Text);
    Lines MemoLines() const;

    // Runs the check with Drive answering the checker window; other modal windows go to Other.
    void Check(bool Spelling, const std::function<void(TfrmSpellCheck&)>& Drive,
               const std::function<ui::TModalResult(ui::TCustomForm&)>& Other = {});
    // Waits until a problem is on show; false when the check ended instead.
    static bool NextProblem(TfrmSpellCheck& W);
    static bool Ended(TfrmSpellCheck& W);
    static std::string Marked(TfrmSpellCheck& W) { return W.memText->SelText(); }

    std::filesystem::path FPersonal;
    std::string FOldTitle;
    ui::TForm* FForm = nullptr;
    ui::TMemo* FMemo = nullptr;
    std::unique_ptr<ui::TMessageBoxHandlerScope> FBoxes;
    // Answers a message box; without it the first button.
    std::function<ui::TModalResult(const ui::TMessageBoxRequest&)> FAnswer;
    Lines FShown;  // caption ": " text
    std::vector<ui::TMessageBoxRequest> FRequests;
    int FWindows = 0;  // checker windows the last Check showed
};

}  // namespace zelt::test
