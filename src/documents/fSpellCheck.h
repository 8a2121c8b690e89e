// The checker window: one modal window over a copy of the text, showing one problem at a time
// while the worker looks for the next. The control's text changes only after a completed check.
#pragma once

#include <string>

#include "documents/uSpell.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmSpellCheck : public TfrmBase508Form {
public:
    explicit TfrmSpellCheck(rtl::TComponent* AOwner);
    ~TfrmSpellCheck() override;

    ui::TLabel* lblProblem;
    ui::TMemo* memText;
    ui::TLabel* lblChange;
    ui::TEdit* edtChange;
    ui::TMemo* memSentence;
    ui::TLabel* lblSuggestions;
    ui::TListBox* lstSuggestions;
    ui::TLabel* lblStatus;
    ui::TButton* btnIgnoreOnce;
    ui::TButton* btnIgnoreAll;
    ui::TButton* btnAddToDictionary;
    ui::TButton* btnChange;
    ui::TButton* btnChangeAll;
    ui::TButton* btnSuggest;
    ui::TButton* btnOptions;
    ui::TButton* btnCancel;
    ui::TTimer* tmrMain;

    // The walk and its worker; the worker's reports come to this window from now on.
    void Prepare(TSpellCheckSession* Session, TSpellCheckThread* Thread);

    // The worker is looking for the next problem.
    bool Busy() const { return FBusy; }
    // A problem is on show and waits for the user's answer.
    bool ProblemShown() const { return !FBusy && FSession && FSession->Problem().Kind != TSpellProblemKind::None; }
    bool Completed() const { return FCompleted; }
    bool EndedByError() const { return FEndedByError; }
    bool EndedByTimeout() const { return FEndedByTimeout; }

    // Ends the check as not completed and closes the window.
    void CancelCheck();
    // The worker is going away: no more reports, no more requests.
    void DetachWorker();
    void Refocus();

    void btnIgnoreOnceClick(rtl::TObject* Sender);
    void btnIgnoreAllClick(rtl::TObject* Sender);
    void btnAddToDictionaryClick(rtl::TObject* Sender);
    void btnChangeClick(rtl::TObject* Sender);
    void btnChangeAllClick(rtl::TObject* Sender);
    void btnSuggestClick(rtl::TObject* Sender);
    void btnOptionsClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);
    void lstSuggestionsClick(rtl::TObject* Sender);
    void tmrMainTimer(rtl::TObject* Sender);

private:
    void WorkerReport(TSpellReport Report, const std::string& Detail);
    void ShowProblem();
    void ShowSuggestions();
    void SetBusy(bool Value);
    void Next();
    void ShowEngineError(bool Grammar, const std::string& Detail);

    TSpellCheckSession* FSession = nullptr;
    TSpellCheckThread* FThread = nullptr;
    bool FBusy = false;
    bool FCompleted = false;
    bool FEndedByError = false;
    bool FEndedByTimeout = false;
    int FShownVersion = -1;
};

}  // namespace zelt
