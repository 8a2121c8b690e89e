// The checker window.
#include "documents/fSpellCheck.h"

#include "chart/uInit.h"
#include "documents/fSpellOptions.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace {

// Shows the problems a worker finds in a text one at a time and turns the user's answers into
// changes on the shared session. Prepare ties the window to session and worker; Next marks the
// window busy and asks for the next problem, and WorkerReport receives the outcome. Most answer
// buttons change the session and call Next again, which closes the loop. It ends with mrOk once
// the session is completed, or through CancelCheck on Cancel, timeout or an engine error that is
// not retried.
constexpr const char* CRLF = "\r\n";

}  // namespace

TfrmSpellCheck::TfrmSpellCheck(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSpellCheck");
    SetCaption("Spelling");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(496, 380);

    lblProblem = ui::Place<ui::TLabel>(this, this, "lblProblem", 8, 8, 370, 13);
    lblProblem->SetCaption("Not in Dictionary:");
    memText = ui::Place<ui::TMemo>(this, this, "memText", 8, 24, 370, 150);
    memText->SetReadOnly(true);
    memText->SetWordWrap(true);
    memText->SetScrollBars(ui::ssVertical);
    memText->SetHideSelection(false);

    lblChange = ui::Place<ui::TLabel>(this, this, "lblChange", 8, 182, 370, 13);
    lblChange->SetCaption("Change to:");
    edtChange = ui::Place<ui::TEdit>(this, this, "edtChange", 8, 198, 370, 21);
    // Shares its place with edtChange; ShowProblem makes one of the two visible, the memo for
    // grammar and the edit box for spelling.
    memSentence = ui::Place<ui::TMemo>(this, this, "memSentence", 8, 198, 370, 60);
    memSentence->SetWordWrap(true);
    memSentence->SetVisible(false);
    lblChange->SetFocusControl(edtChange);

    lblSuggestions = ui::Place<ui::TLabel>(this, this, "lblSuggestions", 8, 266, 370, 13);
    lblSuggestions->SetCaption("Suggestions:");
    lstSuggestions = ui::Place<ui::TListBox>(this, this, "lstSuggestions", 8, 282, 370, 70);
    lstSuggestions->OnClick = [this](rtl::TObject* Sender) { lstSuggestionsClick(Sender); };
    lstSuggestions->OnDblClick = [this](rtl::TObject* Sender) { btnChangeClick(Sender); };
    lblSuggestions->SetFocusControl(lstSuggestions);

    lblStatus = ui::Place<ui::TLabel>(this, this, "lblStatus", 8, 360, 370, 13);

    struct TButtonLine {
        ui::TButton** Button;
        const char* Name;
        const char* Caption;
        int Top;
        void (TfrmSpellCheck::*Click)(rtl::TObject*);
    } buttons[] = {
        {&btnIgnoreOnce, "btnIgnoreOnce", "Ignore Once", 24, &TfrmSpellCheck::btnIgnoreOnceClick},
        {&btnIgnoreAll, "btnIgnoreAll", "Ignore All", 54, &TfrmSpellCheck::btnIgnoreAllClick},
        {&btnAddToDictionary, "btnAddToDictionary", "Add to Dictionary", 84, &TfrmSpellCheck::btnAddToDictionaryClick},
        {&btnChange, "btnChange", "Change", 196, &TfrmSpellCheck::btnChangeClick},
        {&btnChangeAll, "btnChangeAll", "Change All", 226, &TfrmSpellCheck::btnChangeAllClick},
        {&btnSuggest, "btnSuggest", "Suggest", 282, &TfrmSpellCheck::btnSuggestClick},
        {&btnOptions, "btnOptions", "Options...", 316, &TfrmSpellCheck::btnOptionsClick},
        {&btnCancel, "btnCancel", "Cancel", 348, &TfrmSpellCheck::btnCancelClick},
    };
    for (const TButtonLine& line : buttons) {
        ui::TButton* button = ui::Place<ui::TButton>(this, this, line.Name, 388, line.Top, 100, 25);
        button->SetCaption(line.Caption);
        // Copied because the table is local to the constructor, while the handler that captures
        // the pointer lives as long as the button.
        auto click = line.Click;
        button->OnClick = [this, click](rtl::TObject* Sender) { (this->*click)(Sender); };
        *line.Button = button;
    }
    btnChange->SetDefault(true);
    btnCancel->SetCancel(true);

    tmrMain = rtl::Create<ui::TTimer>(this);
    tmrMain->SetName("tmrMain");
    tmrMain->SetInterval(1000);
    tmrMain->OnTimer = [this](rtl::TObject* Sender) { tmrMainTimer(Sender); };
    // Closing the window any way but by reaching the end leaves the text as it was.
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) {
        if (!FCompleted && FThread) FThread->Stop();
    };
}

// The worker's callback captures this window, so it has to be cleared before the window is gone.
TfrmSpellCheck::~TfrmSpellCheck() { DetachWorker(); }

// Only lets go of the worker: it is neither stopped nor deleted here. With FThread null, Next does
// nothing and CancelCheck skips the stop.
void TfrmSpellCheck::DetachWorker() {
    if (FThread) FThread->OnReport = nullptr;
    FThread = nullptr;
}

// Both pointers are borrowed and must stay valid while the window uses them. The check itself
// starts with Next, not here.
void TfrmSpellCheck::Prepare(TSpellCheckSession* Session, TSpellCheckThread* Thread) {
    FSession = Session;
    FThread = Thread;
    FThread->OnReport = [this](TSpellReport Report, const std::string& Detail) { WorkerReport(Report, Detail); };
    SetCaption(Session->SpellCheck() ? "Spelling" : "Grammar");
    memText->SetText(Session->Text());
    // Remembered so that ShowProblem reloads the memo only after a change to the text.
    FShownVersion = Session->TextVersion();
    btnSuggest->SetVisible(false);
    SetBusy(true);
}

void TfrmSpellCheck::SetBusy(bool Value) {
    FBusy = Value;
    bool grammar = FSession && FSession->Problem().Kind == TSpellProblemKind::Grammar;
    for (ui::TButton* b : {btnIgnoreOnce, btnChange, btnOptions}) b->SetEnabled(!Value);
    // These three act on a word, so they stay off for a grammar problem. btnCancel is in neither
    // list and remains usable during a check.
    for (ui::TButton* b : {btnIgnoreAll, btnAddToDictionary, btnChangeAll}) b->SetEnabled(!Value && !grammar);
    btnSuggest->SetEnabled(!Value);
    lblStatus->SetCaption(Value ? "Checking..." : "");
}

void TfrmSpellCheck::Next() {
    if (!FThread) return;
    // Set before the request, so that a report arriving at once is not overwritten by the busy
    // state.
    SetBusy(true);
    FThread->RequestNext();
}

void TfrmSpellCheck::WorkerReport(TSpellReport Report, const std::string& Detail) {
    switch (Report) {
        case TSpellReport::Found:
            // The problem is put on show first, so the buttons come on only when the window
            // displays what they will act on.
            ShowProblem();
            SetBusy(false);
            break;
        case TSpellReport::Finished:
            FBusy = false;
            // A finish without completion sets no modal result here, and the text is not reported
            // as accepted.
            if (FSession->Completed()) {
                FCompleted = true;
                SetModalResult(ui::mrOk);
            }
            break;
        case TSpellReport::SpellingUnavailable:
            ShowEngineError(false, Detail);
            break;
        case TSpellReport::GrammarUnavailable:
            ShowEngineError(true, Detail);
            break;
    }
}

void TfrmSpellCheck::ShowEngineError(bool Grammar, const std::string& Detail) {
    FBusy = false;
    std::string text = std::string("An error has occured.") + CRLF +
                       (Grammar ? "Grammar checking is unavailable." : "Spell checking is unavailable.") + CRLF +
                       (Detail.empty() ? "No further details are available." : Detail) + CRLF +
                       "Would you like to try again?";
    // Retry asks the worker again through Next, which restores the busy state; the other answer
    // ends the check, with FEndedByError set before the window is cancelled.
    if (InfoBox(text, "Error", ui::MB_ICONERROR | ui::MB_RETRYCANCEL) == ui::IDRETRY) {
        Next();
        return;
    }
    FEndedByError = true;
    CancelCheck();
}

void TfrmSpellCheck::ShowProblem() {
    const TSpellProblem& p = FSession->Problem();
    const std::string& text = FSession->Text();
    if (FSession->TextVersion() != FShownVersion) {
        memText->SetText(text);
        FShownVersion = FSession->TextVersion();
    }
    // The problem is given as offsets in the string, the memo selects by characters. If one
    // two-byte letter stands before a problem at offset 4, the selection starts at 3.
    memText->SetSelStart(rtl::CharCount(text, 0, p.Start));
    memText->SetSelLength(rtl::CharCount(text, p.Start, p.Start + p.Length));
    bool grammar = p.Kind == TSpellProblemKind::Grammar;
    lblProblem->SetCaption(grammar ? "Possible grammatical error:" : "Not in Dictionary:");
    lblChange->SetCaption(grammar ? "Sentence:" : "Change to:");
    edtChange->SetVisible(!grammar);
    memSentence->SetVisible(grammar);
    // The cast gives both branches a common type, as a memo pointer and an edit pointer have none
    // of their own.
    lblChange->SetFocusControl(grammar ? static_cast<ui::TWinControl*>(memSentence) : edtChange);
    btnIgnoreOnce->SetCaption(grammar ? "Ignore" : "Ignore Once");
    btnSuggest->SetVisible(!grammar && !FSession->Options()[usSuggestSpellingCorrections]);
    if (grammar) {
        memSentence->SetText(p.Text);
        lblSuggestions->SetCaption("Words that could not be linked:");
        lstSuggestions->Items()->Clear();
        for (const std::string& w : p.UnlinkedWords) lstSuggestions->Items()->Add(w);
        // Needed because ShowSuggestions may have disabled the list for an earlier word without
        // suggestions.
        lstSuggestions->SetEnabled(true);
    } else {
        ShowSuggestions();
    }
}

// Fills the edit box as well as the list, so whatever was typed there is replaced on each call.
void TfrmSpellCheck::ShowSuggestions() {
    const TSpellProblem& p = FSession->Problem();
    lblSuggestions->SetCaption("Suggestions:");
    lstSuggestions->Items()->Clear();
    for (const std::string& s : p.Suggestions) lstSuggestions->Items()->Add(s);
    // An empty list can also mean that suggestions were not yet asked for, hence the test of
    // SuggestionsMade. The list is disabled below, so this row is not offered as a choice.
    if (p.SuggestionsMade && p.Suggestions.empty()) lstSuggestions->Items()->Add("(no suggestions)");
    bool any = !p.Suggestions.empty();
    lstSuggestions->SetEnabled(any);
    if (any) lstSuggestions->SetItemIndex(0);
    // For "teh" with suggestions "the" and "ten" the box gets "the", and the default button
    // applies it; without suggestions the word itself is put there to be edited.
    edtChange->SetText(any ? p.Suggestions.front() : p.Text);
}

void TfrmSpellCheck::btnIgnoreOnceClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    FSession->IgnoreOnce();
    Next();
}

void TfrmSpellCheck::btnIgnoreAllClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    FSession->IgnoreAll();
    Next();
}

void TfrmSpellCheck::btnAddToDictionaryClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    try {
        FSession->AddToDictionary();
    } catch (const rtl::ESpellEngineError& E) {
        // the word stays accepted for this session; the user learns it will not be kept
        InfoBox(E.Message(), "Error", ui::MB_ICONERROR | ui::MB_OK);
    }
    // Reached after a failed save too, so the check moves on either way.
    Next();
}

void TfrmSpellCheck::btnChangeClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    const TSpellProblem& p = FSession->Problem();
    if (p.Kind == TSpellProblemKind::Grammar) {
        // the memo gives the sentence back as its lines; the text keeps them
        std::string edited = memSentence->Text();
        while (!edited.empty() && (edited.back() == '\n' || edited.back() == '\r')) edited.pop_back();
        // With the line ends stripped, an untouched sentence equals the problem's text and counts
        // as ignored, not as a change to itself.
        if (edited == p.Text)
            FSession->IgnoreOnce();
        else
            FSession->Change(edited);
    } else {
        FSession->Change(edtChange->Text());
    }
    Next();
}

void TfrmSpellCheck::btnChangeAllClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    FSession->ChangeAll(edtChange->Text());
    Next();
}

void TfrmSpellCheck::btnSuggestClick(rtl::TObject*) {
    if (!ProblemShown()) return;
    // Works on the problem already on show, so there is no call to Next: the user still has to
    // answer it.
    FSession->MakeSuggestions();
    ShowSuggestions();
}

void TfrmSpellCheck::btnOptionsClick(rtl::TObject*) {
    if (FBusy) return;
    // A copy is edited, so leaving the options dialog without accepting changes nothing in the
    // session.
    TSpellOptions options = FSession->Options();
    if (!ExecuteSpellOptions(options)) return;
    FSession->SetOptions(options);
    if (ProblemShown() && FSession->Problem().Kind == TSpellProblemKind::Spelling) {
        // Suggestions are made only if the option was just needed and the word has none yet; a
        // word already looked up keeps its list.
        if (options[usSuggestSpellingCorrections] && !FSession->Problem().SuggestionsMade) FSession->MakeSuggestions();
        btnSuggest->SetVisible(!options[usSuggestSpellingCorrections]);
        ShowSuggestions();
    }
}

void TfrmSpellCheck::btnCancelClick(rtl::TObject*) { CancelCheck(); }

void TfrmSpellCheck::lstSuggestionsClick(rtl::TObject*) {
    if (!ProblemShown() || FSession->Problem().Kind != TSpellProblemKind::Spelling) return;
    int i = lstSuggestions->ItemIndex();
    // The bounds test also covers the "(no suggestions)" row: its index is 0 while the size is 0.
    if (i >= 0 && i < static_cast<int>(FSession->Problem().Suggestions.size()))
        edtChange->SetText(FSession->Problem().Suggestions[static_cast<size_t>(i)]);
}

void TfrmSpellCheck::tmrMainTimer(rtl::TObject*) {
    if (!TimedOut()) return;
    // Set before cancelling, so the flag is already there when the modal result is.
    FEndedByTimeout = true;
    CancelCheck();
}

// The shared way out for the Cancel button, a timeout and an engine error. Clearing FCompleted
// marks the check as unfinished, and the worker, if still attached, is stopped before the result
// is set.
void TfrmSpellCheck::CancelCheck() {
    FCompleted = false;
    if (FThread) FThread->Stop();
    SetModalResult(ui::mrCancel);
}

void TfrmSpellCheck::Refocus() {
    if (CanFocus()) SetFocus();
}

}  // namespace zelt
