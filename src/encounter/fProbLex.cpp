/*
 * Runs the lexicon search for a problem and hands the outcome to the problems page. A search goes
 * from the edit box through processSearch into the tree, and OK or a double-click passes the
 * selected node to Deliver; when no term fits, SaveFreetext asks first and FreetextProblem builds
 * the record instead. TriedExtend and FExtendOffered remember how far the user has got, which
 * decides what OK does without a usable selection. FI10Active and FSuppressCodes govern which
 * codes are shown, and PLProblem holds the result after the dialog closes.
 */
#include "encounter/fProbLex.h"

#include <algorithm>

#include "chart/uInit.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/mTreeGrid.h"
#include "encounter/fProbFreetext.h"
#include "encounter/fLexLookup.h"
#include "encounter/fProbs.h"
#include "encounter/fVOKLex.h"
#include "encounter/rProbs.h"
#include "encounter/rVOK.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// bbSearchClick clears this and bbExtendSearchClick sets it, both before they call processSearch.
// bbOKClick reads it to choose between advising a wider search and offering free text.
bool TriedExtend = false;

namespace {

const char* const CRLF = "\r\n";
constexpr int MinWidth = LexMinWidth;
constexpr int MinHeight = LexMinHeight;
// Compared with the whole status line of a reply, and used again to recognise the caption built
// from it, so the text has to match exactly.
const char* const CodeSearchFailed = "Code search failed";

ui::TButton* NewButton(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Left, int Width,
                       const std::string& Caption, const std::string& Hint) {
    auto* button = ui::Place<ui::TButton>(Owner, Parent, Name, Left, 6, Width, 25);
    button->SetCaption(Caption);
    button->SetHint(Hint);
    button->SetShowHint(true);
    return button;
}

// Cuts a term at the first blank followed by an asterisk: "Asthma *" becomes "Asthma". Text
// without that pair comes back unchanged.
std::string BeforeMarker(const std::string& Text) {
    const size_t star = Text.find(" *");
    return star == std::string::npos ? Text : Text.substr(0, star);
}

}  // namespace

TfrmPLLex::TfrmPLLex(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPLLex");
    SetCaption("Problem List  Lexicon Search");
    SetBorderStyle(ui::bsSizeable);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(MinWidth, MinHeight);
    Constraints()->SetMinWidth(MinWidth);
    Constraints()->SetMinHeight(MinHeight);

    pnlSearch = NewLexPanel(this, this, "pnlSearch", ui::alTop, 56);
    lblSearch = ui::Place<ui::TLabel>(this, pnlSearch, "lblSearch", 8, 6, 400, 16);
    lblSearch->SetCaption("Enter Term to Search:");
    ebLex = ui::Place<TCaptionEdit>(this, pnlSearch, "ebLex", 8, 26, 520, 21);
    ebLex->SetCaption("Enter Term to Search");
    ebLex->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    lblSearch->SetFocusControl(ebLex);
    bbSearch = ui::Place<ui::TButton>(this, pnlSearch, "bbSearch", 536, 25, 96, 23);
    bbSearch->SetCaption("&Search");
    bbSearch->SetHint("Search Problem List Subset of SNOMED CT");
    bbSearch->SetShowHint(true);
    bbSearch->SetDefault(true);
    bbSearch->SetAnchors(ui::akTop | ui::akRight);

    PlaceLexStatus(this, lblStatus, pnlButtons);
    bbExtendSearch = NewButton(this, pnlButtons, "bbExtendSearch", 8, 110, "&Extend Search",
                               "Search SNOMED CT Clinical Findings Hierarchy...");
    bbExtendSearch->SetVisible(false);
    bbExtendSearch->SetEnabled(false);
    bbFreetext = NewButton(this, pnlButtons, "bbFreetext", 124, 120, "&Freetext Problem", "");
    bbFreetext->SetVisible(false);
    bbFreetext->SetEnabled(false);
    bbOK = NewButton(this, pnlButtons, "bbOK", MinWidth - 168, 75, "&OK", "Accept selected term.");
    bbOK->SetEnabled(false);
    bbOK->SetAnchors(ui::akTop | ui::akRight);
    bbCan = NewButton(this, pnlButtons, "bbCan", MinWidth - 84, 75, "&Cancel", "Cancel Lexicon Search");
    bbCan->SetCancel(true);
    bbCan->SetAnchors(ui::akTop | ui::akRight);

    PlaceLexList(this, "Problem", [this] { SelectionChanged(); }, pnlList, lblSelect, tgfLex);
    tgfLex->SetTargetTitle("ICD-10-CM:  ");
    tgfLex->SetHorizPanelSpace(8);
    tgfLex->SetVertPanelSpace(4);

    // the user's setting that hides codes: the page's settings when it has them
    if (PLUser) {
        FSuppressCodes = PLUser->usSuppressCodes;
    } else {
        rtl::TStringList user;
        InitUser(&user, User ? User->RUR() : 0);
        FSuppressCodes = TPLUserParams(&user, Patient && Patient->Inpatient()).usSuppressCodes;
    }
    PLProblem.clear();
    // Has to follow PlaceLexList, because it writes titles and column settings into tgfLex.
    SetICDVersion();

    bbSearch->OnClick = [this](rtl::TObject*) { bbSearchClick(); };
    bbExtendSearch->OnClick = [this](rtl::TObject*) { bbExtendSearchClick(); };
    bbOK->OnClick = [this](rtl::TObject*) { bbOKClick(); };
    bbFreetext->OnClick = [this](rtl::TObject*) { bbFreetextClick(); };
    bbCan->OnClick = [this](rtl::TObject*) { bbCanClick(); };
    ebLex->OnChange = [this](rtl::TObject*) { ebLexChange(); };
    // Return starts the search directly, and setting Key to 0 marks the keystroke as handled.
    // Another key wipes the old status text.
    ebLex->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            Key = 0;
            bbSearchClick();
        } else {
            lblStatus->SetCaption("");
        }
    };
    tgfLex->tv->OnEnter = [this](rtl::TObject*) { SelectionChanged(); };
    tgfLex->tv->OnExit = [this](rtl::TObject*) { SelectionChanged(); };
    // A double-click that leaves no node selected does nothing. Otherwise it takes the same path
    // as OK, including the question about unmapped terms.
    tgfLex->tv->OnDblClick = [this](rtl::TObject*) {
        if (!tgfLex->SelectedNode()) return;
        bbOK->SetEnabled(true);
        bbOKClick();
    };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

// Splits the version into system and name: "10D^ICD-10-CM" gives the column title "ICD-10-CM:  "
// and turns FI10Active on. Every system other than "ICD" takes that branch, and so does a session
// without an encounter. FContinueNOS is filled only for "ICD", which suffices because bbOKClick
// uses it only while FI10Active is false.
void TfrmPLLex::SetICDVersion() {
    FICDVersion = Encounter ? Encounter->GetICDVersion() : "10D^ICD-10-CM";
    tgfLex->SetTargetTitle(Piece(FICDVersion, '^', 2) + ":  ");
    if (Piece(FICDVersion, '^', 1) != "ICD") {
        FProblemNOS = "R69.";
        FI10Active = true;
        tgfLex->SetShowTargetCode(false);
    } else {
        FProblemNOS = "799.9";
        FI10Active = false;
        tgfLex->SetShowTargetCode(true);
        FContinueNOS =
            "The term you selected is not yet mapped to an ICD-9-CM code. If you select this term, an ICD-9-CM code "
            "of 799.9 will be entered into the system and your selected term will be sent for review to be mapped "
            "to an ICD-9-CM code. Until that process is completed, you will not be able to choose your selected term "
            "from the Encounter Form pick list.";
        FContinueNOS += std::string(CRLF) + CRLF + "Use ";
    }
}

void TfrmPLLex::FormShow() {
    if (ebLex->CanFocus()) ebLex->SetFocus();
    // Each showing starts without a request for a new term; the free-text dialog sets this again
    // when the user answers Yes.
    RequestKZQY = false;
    // Settles the code columns after SetICDVersion has made its own choice. Suppression hides both
    // columns; without it the term's code is shown, and the target code only when FI10Active is
    // false.
    if (FSuppressCodes) {
        tgfLex->SetShowCode(false);
        tgfLex->SetShowTargetCode(false);
    } else {
        tgfLex->SetShowCode(true);
        tgfLex->SetShowTargetCode(!FI10Active);
    }
    tgfLex->SetShowDescription(true);
    FitLexStatus(lblStatus);
    CenterForm(MinWidth);
}

void TfrmPLLex::CenterForm(int Width) { CenterLexForm(this, tgfLex, pnlList, Width); }

void TfrmPLLex::SetClientWidthForTerms() { FitLexFormToTerms(this, tgfLex, pnlList); }

void TfrmPLLex::SetDefault(ui::TButton* Button) {
    for (ui::TButton* b : {bbSearch, bbOK, bbCan}) b->SetDefault(b == Button);
}

// Empties the tree, applies the column settings again and returns the form to its minimum width,
// since an earlier result may have widened it to fit its terms.
void TfrmPLLex::ClearResults() {
    if (tgfLex->tv->Items()->Count() > 0) {
        tgfLex->ClearData();
        tgfLex->SetShowCode(!FSuppressCodes);
        tgfLex->SetShowTargetCode(!FSuppressCodes && !FI10Active);
        tgfLex->SetShowDescription(true);
    }
    lblStatus->SetCaption("");
    CenterForm(MinWidth);
}

// Any edit makes the shown results stale. Emptying the tree and disabling OK keeps a term found
// for the old text from being delivered together with the new text.
void TfrmPLLex::ebLexChange() {
    bbSearch->SetDefault(true);
    bbOK->SetDefault(false);
    bbExtendSearch->SetEnabled(false);
    bbExtendSearch->SetVisible(false);
    bbFreetext->SetEnabled(false);
    bbFreetext->SetVisible(false);
    bbOK->SetEnabled(false);
    ClearResults();
}

void TfrmPLLex::bbSearchClick() {
    TriedExtend = false;
    bbFreetext->SetVisible(false);
    bbFreetext->SetEnabled(false);
    processSearch(false);
}

void TfrmPLLex::bbExtendSearchClick() {
    TriedExtend = true;
    processSearch(true);
    // Comes after the search because processSearch enables this button again when it has found
    // terms.
    bbExtendSearch->SetEnabled(false);
    bbSearch->SetEnabled(true);
    // Free text is offered once the extended search has really run. The comparison rebuilds the
    // caption processSearch writes on failure, "Code search failed by Extended Search.", so both
    // places must change together.
    if (!rtl::Trim(ebLex->Text()).empty() &&
        lblStatus->Caption() != std::string(CodeSearchFailed) + " by Extended Search.") {
        bbFreetext->SetVisible(true);
        bbFreetext->SetEnabled(true);
    }
}

// Sends the upper-cased text to the lexicon and splits the reply into terms and a closing status
// line. With no terms it either reports a failure, points to the extended search or, if that was
// the one run, offers free text. With terms it fills the tree and selects a match if there is one.
void TfrmPLLex::processSearch(bool Extend) {
    const std::string text = rtl::Trim(ebLex->Text());
    if (text.empty()) {
        InfoBox("Enter a term to search for, then click \"SEARCH\"", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const std::string subset = Extend ? " by Extended Search" : "";
    TLexSearchCursor hourglass;
    if (!StartLexSearch(lblStatus, subset, text)) return;
    const std::string upper = rtl::UpperCase(text);
    const char category = Encounter ? Encounter->VisitCategory() : 'A';
    // Categories E and H search as of now, others as of the encounter's own time. Without an
    // encounter the category is 'A', and the null test picks WQNow() before Encounter could be
    // dereferenced.
    const double date = category == 'E' || category == 'H' || !Encounter ? WQNow() : Encounter->DateTime();
    rtl::TStringList lines;
    ProblemLexiconSearch(&lines, upper, Extend, date);
    // the last line is the status; a reply of that line alone found no terms
    std::string status;
    if (lines.Count() > 0) {
        status = lines[lines.Count() - 1];
        lines.Delete(lines.Count() - 1);
    }
    if (lines.Count() == 0) {
        tgfLex->ClearData();
        bbOK->SetEnabled(false);
        // A failed search says nothing about whether the term exists, so it returns before the
        // free-text offer and leaves the extended search available.
        if (status == CodeSearchFailed) {
            lblStatus->SetCaption(status + subset + ".");
            bbExtendSearch->SetVisible(true);
            bbExtendSearch->SetEnabled(true);
            if (bbCan->CanFocus()) bbCan->SetFocus();
            return;
        }
        lblStatus->SetCaption("No Entries Found " + subset + " for \"" + text + "\"");
        // Nothing is left to widen after an extended search, so the free-text question comes up at
        // once; Yes delivers the record and closes the form.
        if (Extend) {
            if (SaveFreetext()) Deliver(FreetextProblem());
            return;
        }
        bbExtendSearch->SetVisible(true);
        bbExtendSearch->SetEnabled(true);
        bbSearch->SetEnabled(false);
        if (bbExtendSearch->CanFocus()) bbExtendSearch->SetFocus();
        FExtendOffered = true;
        return;
    }
    tgfLex->SetColumnTreeModel(&lines);
    // The first piece of the first line tells a code lookup from a term search. bbOKClick tests
    // the flag too, so a node from a code lookup is not delivered.
    FICDLookup = Piece(lines[0], '^', 1) == "icd";
    if (FICDLookup) {
        // a code lookup shows the code's terms but offers none: the text is there to change
        tgfLex->tv->SetEnabled(false);
        if (ebLex->CanFocus()) ebLex->SetFocus();
        ebLex->SelectAll();
    } else {
        tgfLex->tv->SetEnabled(true);
    }
    SetClientWidthForTerms();
    lblStatus->SetCaption(status + subset + ".");
    bbExtendSearch->SetVisible(true);
    bbExtendSearch->SetEnabled(true);
    if (bbCan->CanFocus() && !FICDLookup) bbCan->SetFocus();
    if (status == CodeSearchFailed) {
        bbOK->SetEnabled(false);
        return;
    }
    // Without a match the first node is only scrolled into view, not chosen, so that the user has
    // to pick a term.
    const bool found = tgfLex->FindNode(text) != nullptr;
    if (found)
        bbOK->SetEnabled(true);
    else if (ui::TTreeNode* first = tgfLex->tv->Items()->GetFirstNode())
        first->MakeVisible();
    if (!FICDLookup) {
        // focusing the tree may select its first node; only the matching term stays selected
        if (tgfLex->tv->CanFocus()) tgfLex->tv->SetFocus();
        if (!found) tgfLex->SetSelectedNode(nullptr);
    } else {
        // Reverses the enabling done above for the extend button and for a matching node, so it
        // has to stay after both.
        bbOK->SetEnabled(false);
        bbExtendSearch->SetEnabled(false);
    }
}

void TfrmPLLex::SelectionChanged() {
    // The tree's enabled state is part of the test because a code lookup disables the tree; a node
    // selected there must not enable OK.
    const bool selected = tgfLex->SelectedNode() != nullptr && tgfLex->tv->Enabled();
    bbOK->SetEnabled(selected);
    if (selected) {
        bbOK->SetDefault(true);
        bbSearch->SetDefault(false);
    }
}

// Builds a record of the same shape as a chosen term, with the typed text after the bar. For
// "asthma" under ICD-10 the result is "1^asthma^R69.^^^^|asthma"; otherwise the third piece is
// 799.9.
std::string TfrmPLLex::FreetextProblem() const {
    const std::string text = rtl::Trim(ebLex->Text());
    return "1^" + text + "^" + (FI10Active ? "R69." : "799.9") + "^^^^|" + text;
}

// Only asks; the callers deliver the record when this returns true. The term is upper-cased for
// the question, while FreetextProblem keeps the case as typed.
bool TfrmPLLex::SaveFreetext() {
    std::unique_ptr<TfrmProbFreetext> form =
        CreateFreetextMessage(rtl::UpperCase(rtl::Trim(ebLex->Text())), FICDVersion);
    return form->ShowModal() == ui::mrYes;
}

// PLProblem is set before the message is posted, because the page handles the message later and
// needs the value in place by then. If the application is ending, the session has timed out or
// there is no page, only the message is skipped; the dialog still closes with mrOk.
void TfrmPLLex::Deliver(const std::string& Problem) {
    PLProblem = Problem;
    if (!(ui::Application && ui::Application->Terminated()) && !TimedOut() && frmProblems)
        ui::PostMessage(frmProblems->Handle(), UM_PLLEX, 0, 0);
    SetModalResult(ui::mrOk);
}

// Delivers the selected term if there is one. Without a usable selection it first explains the
// extended search and reveals its button; once that has been offered or tried, it asks about free
// text instead.
void TfrmPLLex::bbOKClick() {
    TLexTreeNode* node = tgfLex->SelectedNode();
    const bool empty = tgfLex->tv->Items()->Count() == 0;
    if (rtl::Trim(ebLex->Text()).empty() && !node && empty) return;
    if (node && !empty && !FICDLookup) {
        // Applies only to ICD-9 after an extended search, when the node has no code or carries
        // 799.9. No is the default button, and any answer but Yes returns to the list with nothing
        // delivered.
        if (TriedExtend && (node->Code.empty() || node->Code == FProblemNOS) && !FI10Active &&
            InfoBox(FContinueNOS + rtl::UpperCase(node->Text()) + "?", "Unmapped Problem Selected",
                    ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
            return;
        // Works on a copy, so removing the marker from the name in piece 2 leaves the node's own
        // line intact if the user comes back to the tree.
        std::string line = node->ResultLine;
        SetPiece(line, '^', 2, BeforeMarker(Piece(line, '^', 2)));
        Deliver(line + "|" + rtl::Trim(ebLex->Text()));
        return;
    }
    if (!TriedExtend) {
        if (FExtendOffered) {
            if (SaveFreetext()) Deliver(FreetextProblem());
            return;
        }
        if (!empty)
            InfoBox("You must select a valid term to identify your patient's problem. Either click on a term from the "
                    "list, or click on the Extend Search button, to extend your search to include the entire Clinical "
                    "Findings Hierarchy of SNOMED CT.",
                    "Term not selected", ui::MB_OK | ui::MB_ICONINFORMATION);
        else
            InfoBox("A suitable term was not found in the Problem List subset of SNOMED CT. If you'd like to extend "
                    "your search to include the entire Clinical Findings Hierarchy of SNOMED CT, click the Extend "
                    "Search button. ",
                    "Term not found", ui::MB_OK | ui::MB_ICONINFORMATION);
        bbExtendSearch->SetVisible(true);
        bbExtendSearch->SetEnabled(true);
        FExtendOffered = true;
        return;
    }
    bbFreetextClick();
}

void TfrmPLLex::bbFreetextClick() {
    if (SaveFreetext()) Deliver(FreetextProblem());
}

void TfrmPLLex::bbCanClick() {
    // Cancelling leaves no problem behind for whoever reads PLProblem afterwards.
    PLProblem.clear();
    SetModalResult(ui::mrCancel);
}

}  // namespace zelt
