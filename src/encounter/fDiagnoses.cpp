// The diagnoses page.
#include "encounter/fDiagnoses.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVOKLex.h"
#include "encounter/rProbs.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns checked code lines into encounter diagnoses, keeps one row primary and marks rows for the
// problem list. A check enters CodeLineChecked, which may ask the lexicon for another code,
// rewrite the line and file the change through UpdateProblem before the base handler sees the
// check; a cancelled lookup or a duplicate takes the check back. FUpdatingGrid is the shared guard
// that keeps the page's own check changes out of those lookups. Once a check or a removal is done,
// EnsurePrimaryDiag runs, so that a grid with rows has a primary one.
const bool Registered = (SpecifyFormIsNotADialog("TfrmDiagnoses"), true);
const char* const CRLF = "\r\n";
const char* const ProblemSection = "Problem List Items";
const char* const AddToPLMessage =
    "Addition of a diagnosis to the problem list requires a SNOMED CT code. Please select the SNOMED CT concept "
    "which best describes the diagnosis.";
const char* const InactiveICDMessage =
    "This problem references an ICD code that is not active as of the date of this encounter. Please update the ICD "
    "Diagnosis.";
const char* const VagueICDMessage = "Please enter a more specific ICD Diagnosis for this problem.";
const char* const ProblemSCTMessage =
    "You've selected to update a problem from the Problem List which now requires a SNOMED CT code. Please enter a "
    "SNOMED CT equivalent term which best describes the diagnosis.";
const char* const InactiveSCTMessage =
    "This problem references a SNOMED CT code that is not active as of the date of this encounter. Please update the "
    "SNOMED CT code.";

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// Without an encounter this is false, so the SNOMED CT lookups that depend on it are skipped.
bool ICD10Coding() { return Encounter && Piece(Encounter->GetICDVersion(), '^', 1) == "10D"; }

// The SNOMED CT code of a text that ends "(SCT code)": before the first ")", after the first "(",
// the second blank-separated word.
std::string SCTCodeOf(const std::string& Text) {
    if (!Contains(Text, "SCT") && !Contains(Text, "SNOMED")) return {};
    // "Type 2 diabetes (SCT 44054006)" is cut to "Type 2 diabetes (SCT 44054006", then to "SCT
    // 44054006", whose second word is the code. A text without "(" gives an empty part and so an
    // empty code.
    std::string part = Text.substr(0, Text.find(')'));
    const size_t open = part.find('(');
    part = open == std::string::npos ? std::string() : part.substr(open + 1);
    return Piece(rtl::Trim(part), ' ', 2);
}

// The SNOMED CT part of a problem update from a lookup result.
std::string SCTPart(const std::string& Result) {
    // The code goes in twice because UpdateProblem reads piece 1 as the internal value, piece 2 as
    // the external one and piece 3 as the name: "x^Diabetes^44054006" becomes
    // "44054006^44054006^Diabetes".
    return Piece(Result, '^', 3) + "^" + Piece(Result, '^', 3) + "^" + Piece(Result, '^', 2);
}

}  // namespace

std::string ExtractCode(const std::string& Text, const std::string& CodeSystem) {
    std::string marker;
    // Any other code system leaves the marker empty, which ends in an empty result. For "ICD" the
    // text itself decides between the two markers.
    if (CodeSystem == "SCT") marker = "SCT";
    else if (CodeSystem == "ICD") marker = Contains(Text, "ICD-10") ? "ICD-10-CM" : "ICD-9-CM";
    const size_t at = marker.empty() ? std::string::npos : Text.find(marker);
    if (at == std::string::npos) return {};
    // Skips the marker and the one character after it. In "Diabetes mellitus (SCT 44054006)" the
    // marker is at 19, the code starts at 23 and the ")" at 31 ends it, which leaves eight digits.
    const size_t start = at + (CodeSystem == "SCT" ? 4 : marker.size() + 1);
    // A text that ends right after its marker has no code; substr would throw for a start beyond
    // the end.
    if (start >= Text.size()) return {};
    const size_t close = Text.find(')', start);
    return Text.substr(start, close == std::string::npos ? std::string::npos : close - start);
}

TfrmDiagnoses::TfrmDiagnoses(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {
    (void)Registered;
    SetName("frmDiagnoses");
    FTabName = CT_DiagNm;
    // The factory makes each row a TVOKDiag. The static_casts of GridItem throughout this page
    // rely on that, so a different row type here would break them.
    SetKind("POV", [] { return std::make_unique<TVOKDiag>(); }, ListDiagnosisCodes);
    lblSection->SetCaption("Diagnoses Section");
    lbSection->SetCaption("Diagnoses Section");
    btnOther->SetCaption("Other Diagnosis...");
    btnOther->SetTag(LX_ICD);
    // Must agree with the three stops that FormResize puts in FSectionTabs.
    FSectionTabCount = 3;
    lbxSection->SetPieces("2,3");
    SetGridColumns("Selected Diagnoses", {{"Add to PL", 60}, {"Primary", 70}, {"Selected Diagnoses", 0}});

    cmdDiagPrimary = ui::Place<ui::TButton>(this, pnlDetails, "cmdDiagPrimary", 4, 8, 75, 25);
    cmdDiagPrimary->SetCaption("Primary");
    cmdDiagPrimary->SetEnabled(false);
    ckbDiagProb = ui::Place<ui::TCheckBox>(this, pnlDetails, "ckbDiagProb", 90, 8, 160, 34);
    ckbDiagProb->SetCaption("Add to Problem list");
    // The grayed state shows a selection in which some rows are flagged and others are not;
    // UpdateControls sets it.
    ckbDiagProb->SetAllowGrayed(true);
    ckbDiagProb->SetEnabled(false);

    cmdDiagPrimary->OnClick = [this](rtl::TObject* Sender) { cmdDiagPrimaryClick(Sender); };
    ckbDiagProb->OnClick = [this](rtl::TObject* Sender) { ckbDiagProbClicked(Sender); };
    lbxSection->OnClickCheck = [this](rtl::TObject*, int Index) { CodeLineChecked(Index); };
    btnRemove->OnClick = [this](rtl::TObject*) { RemoveClicked(); };
    lbxSection->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        DrawCodeLine(Index, Rect, State);
    };
}

// Paints the whole row itself: background, check image, text and code. FormResize decides where
// the code column starts, through FSectionTabs[1].
void TfrmDiagnoses::DrawCodeLine(int Index, ui::TRect Rect, ui::TOwnerDrawState) {
    ui::TCanvas* canvas = lbxSection->Canvas();
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= lbxSection->Items()->Count()) return;
    const int state = lbxSection->CheckedState(Index);
    // Flat check images follow the plain ones at an offset of 9, so state 2 draws image 2 or, when
    // flat, image 11.
    const int image = lbxSection->FlatCheckBoxes() ? 9 + state : state;
    canvas->Draw(Rect.Left + 2, Rect.Top + (Rect.Height() - QBCtrls::QBCB_IMAGE_SIZE) / 2,
                 QBCtrls::GetQBCBBitmap(image, lbxSection->BlackColorMode()));
    const std::string line = lbxSection->Items()->Strings(Index);
    // The floor of 28 keeps the text rectangle from turning inside out: the text runs from 18 to
    // codeLeft - 10, which at the floor is 18 as well, an empty width rather than a negative one.
    const int codeLeft = std::max(Rect.Left + 28, Rect.Left + FSectionTabs[1]);
    const ui::TBrushStyle brush = canvas->Brush()->Style();
    // A clear brush lets the text go over the background already filled; the earlier style is put
    // back at the end because the canvas is shared by all rows.
    canvas->Brush()->SetStyle(ui::bsClear);
    const ui::UINT format = ui::DT_SINGLELINE | ui::DT_VCENTER | ui::DT_NOPREFIX | ui::DT_WORD_ELLIPSIS;
    ui::TRect text{Rect.Left + 18, Rect.Top, codeLeft - 10, Rect.Bottom};
    canvas->DrawText(Piece(line, '^', 2), text, format);
    ui::TRect code{codeLeft, Rect.Top, Rect.Right, Rect.Bottom};
    canvas->DrawText(Piece(line, '^', 3), code, format);
    canvas->Brush()->SetStyle(brush);
}

TfrmDiagnoses::~TfrmDiagnoses() = default;

void TfrmDiagnoses::LookupOther(std::string& Code) { LexiconLookup(Code, LX_ICD); }

// Appends the primary flag to a new row's string: "^1" while the grid is still empty, "^0" after
// that, so the first diagnosis starts as primary.
void TfrmDiagnoses::UpdateNewItemStr(std::string& X) { X += GridCount() == 0 ? "^1" : "^0"; }

// Does nothing when the grid is empty or a row is already primary. Otherwise the last row is made
// primary and becomes the sole selected one, which matters to callers that rely on the user's
// selection.
void TfrmDiagnoses::EnsurePrimaryDiag() {
    if (GridCount() == 0) return;
    for (int i = 0; i < GridCount(); ++i)
        if (static_cast<TVOKDiag*>(GridItem(i))->Primary) return;
    const int last = GridCount() - 1;
    lstRenameMe->ClearSelection();
    lstRenameMe->Items()->Item(last)->SetSelected(true);
    static_cast<TVOKDiag*>(GridItem(last))->Primary = true;
    GridChanged();
}

void TfrmDiagnoses::cmdDiagPrimaryClick(rtl::TObject*) {
    const int first = GetGridIndex();
    if (first < 0) return;
    // One pass sets the chosen row and clears the others, so two primary rows can't remain. Only
    // the row from GetGridIndex counts, even if more are selected.
    for (int i = 0; i < GridCount(); ++i) static_cast<TVOKDiag*>(GridItem(i))->Primary = i == first;
    GridChanged();
}

// Compares a diagnosis with each entry of FProblems by code, by SNOMED CT code and by name; one
// match is enough. The name is the entry's text up to its first "(", without trailing blanks, so
// "Asthma (SCT 195967001)" is compared as "Asthma".
bool TfrmDiagnoses::isProblem(const TVOKDiag& Diag) const {
    for (int i = 0; i < FProblems->Count(); ++i) {
        const std::string line = FProblems->Strings(i);
        const std::string code = Piece(line, '^', 1);
        std::string text = Piece(line, '^', 2);
        const std::string sct = SCTCodeOf(text);
        if (const size_t open = text.find('('); open != std::string::npos) text = text.substr(0, open);
        text = rtl::TrimRight(text);
        if (OccursWithin(Diag.Code, code) || OccursWithin(sct, Diag.Narrative) || OccursWithin(text, Diag.Narrative))
            return true;
    }
    return false;
}

// The reverse of isProblem: takes a code line, with the code in piece 1 and the text in piece 2,
// and looks for it in the grid rows, whose diagnosis text is piece 3.
bool TfrmDiagnoses::isEncounterDx(const std::string& Problem) const {
    const std::string code = Piece(Problem, '^', 1);
    const std::string text = Piece(Problem, '^', 2);
    for (int i = 0; i < GridCount(); ++i) {
        const std::string dx = Piece(lstRenameMe->Get(i), '^', 3);
        const std::string sct = ExtractCode(dx, "SCT");
        if (OccursWithin(code, dx) || OccursWithin(sct, text) || OccursWithin(dx, text)) return true;
    }
    return false;
}

void TfrmDiagnoses::UpdateControls() {
    TfrmVOKBaseMain::UpdateControls();
    if (Updating()) return;
    // Setting the check box state below can run ckbDiagProbClicked, which returns at once while an
    // update is open. Without this bracket a mere change of selection could alter the rows' flags.
    BeginUpdate();
    const int selected = lstRenameMe->SelCount();
    cmdDiagPrimary->SetEnabled(selected == 1);
    int problems = 0, adding = 0;
    for (int i = 0; i < GridCount(); ++i) {
        if (!RowSelected(i)) continue;
        const auto* diag = static_cast<const TVOKDiag*>(GridItem(i));
        if (diag->Category == ProblemSection || isProblem(*diag)) ++problems;
        if (diag->AddProb) ++adding;
    }
    // At least one selected row must not be a problem yet. With three rows selected and one of
    // them a problem, 1 < 3 enables the box; with no selection, 0 < 0 disables it.
    const bool enabled = problems < selected;
    ckbDiagProb->SetEnabled(enabled);
    if (!enabled) ckbDiagProb->SetState(ui::cbUnchecked);
    else if (adding == selected) ckbDiagProb->SetState(ui::cbChecked);
    else if (adding > 0) ckbDiagProb->SetState(ui::cbGrayed);
    else ckbDiagProb->SetState(ui::cbUnchecked);
    EndUpdate();
}

void TfrmDiagnoses::ckbDiagProbClicked(rtl::TObject*) {
    if (Updating()) return;
    // Anything but a full check, the grayed state included, counts as off and clears the flag of
    // the selected rows.
    const bool checked = ckbDiagProb->State() == ui::cbChecked;
    for (int i = 0; i < GridCount(); ++i) {
        if (!RowSelected(i)) continue;
        auto* diag = static_cast<TVOKDiag*>(GridItem(i));
        // Rows that are already problems stay unflagged even in a mixed selection, so they aren't
        // added a second time.
        diag->AddProb = checked && !isProblem(*diag) && diag->Category != ProblemSection;
        if (!diag->AddProb || !ICD10Coding() || Contains(diag->Narrative, "SCT") || Contains(diag->Narrative, "SNOMED"))
            continue;
        std::string code;
        LexiconLookup(code, LX_SCT, 0, false, diag->Narrative, AddToPLMessage);
        // A code in piece 1 or piece 3 means that a term was chosen, and its text replaces the
        // narrative. With neither, the choice was given up and the remaining rows aren't asked
        // about.
        if (!Piece(code, '^', 1).empty() || !Piece(code, '^', 3).empty()) {
            diag->Narrative = Piece(code, '^', 2);
        } else {
            // unchecking runs this handler again, which takes the flag off the selected rows
            ckbDiagProb->SetState(ui::cbUnchecked);
            break;
        }
    }
    GridChanged();
}

// Takes a check back without starting the lookups again. The guard is restored to its former
// value, not simply cleared, because a caller may already have set it.
void TfrmDiagnoses::Uncheck(int Index) {
    const bool wasUpdating = FUpdatingGrid;
    FUpdatingGrid = true;
    lbxSection->SetChecked(Index, false);
    FUpdatingGrid = wasUpdating;
}

void TfrmDiagnoses::SetLine(int Index, const std::string& Line, bool Checked) {
    const bool wasUpdating = FUpdatingGrid;
    FUpdatingGrid = true;
    lbxSection->Items()->Put(Index, Line);
    // Passing through the opposite state makes the last call a real change even if the line
    // already had the wanted state.
    lbxSection->SetChecked(Index, !Checked);
    lbxSection->SetChecked(Index, Checked);
    FUpdatingGrid = wasUpdating;
}

// Ends a re-coding. The guard has to be cleared before the base handler runs, since the re-coding
// branches leave it set, and the primary check comes last because the row must be in the grid by
// then.
void TfrmDiagnoses::FinishCheck(int Index) {
    FUpdatingGrid = false;
    lbxSectionClickCheck(lbxSection, Index);
    EnsurePrimaryDiag();
}

// Sorts a newly checked line into one of these cases, in this order: inactive or vague ICD code,
// inactive SNOMED CT code, problem without a SNOMED CT code, duplicate, plain diagnosis. A line
// carries code, text, shown code, flags, problem and SNOMED CT code in pieces 1 to 6.
void TfrmDiagnoses::CodeLineChecked(int Index) {
    // Unchecking, closing and the page's own updates need no lookup and go straight to the base
    // handler.
    if (FUpdatingGrid || FClosing || Index < 0 || Index >= lbxSection->Items()->Count() || !lbxSection->Checked(Index)) {
        lbxSectionClickCheck(lbxSection, Index);
        if (!FUpdatingGrid) EnsurePrimaryDiag();
        return;
    }
    const std::string line = lbxSection->Items()->Strings(Index);
    const std::string flags = Piece(line, '^', 4);
    const std::string code = Piece(line, '^', 1);
    const std::string text = Piece(line, '^', 2);
    const std::string problem = Piece(line, '^', 5);
    // The lookup starts from what follows the first "#": "Pain # low back" searches for "low
    // back".
    const std::string input =
        Contains(text, "#") ? rtl::TrimLeft(text.substr(text.find('#') + 1)) : text;
    auto lookup = [](int App, const std::string& Input, const std::string& Message) {
        // Starts empty, so a lookup that fills nothing in reads as no choice in the tests below.
        std::string result;
        LexiconLookup(result, App, 0, true, Input, Message, false);
        return result;
    };
    if (flags == "#" || Contains(code, "799.9") || Contains(code, "R69")) {
        const std::string icd = lookup(LX_ICD, input, flags == "#" ? InactiveICDMessage : VagueICDMessage);
        if (Piece(icd, '^', 1).empty()) return Uncheck(Index);
        // the flags go with the old code; the problem stays the line's
        std::string recoded = Piece(icd, '^', 1) + "^" + Piece(icd, '^', 2) + "^" + Piece(icd, '^', 1) + "^^" + problem;
        FUpdatingGrid = true;
        SetLine(Index, recoded, true);
        if (!problem.empty()) {
            std::string sct;
            if (!Contains(Piece(icd, '^', 2), "SCT") && ICD10Coding()) {
                const std::string result = lookup(LX_SCT, input, ProblemSCTMessage);
                if (Piece(result, '^', 3).empty()) {
                    // Giving up the second lookup undoes the first as well: the line gets its old
                    // content back, unchecked. UpdateProblem hasn't run yet, so nothing is filed
                    // for the problem.
                    SetLine(Index, line, false);
                    FUpdatingGrid = false;
                    return;
                }
                SetPiece(recoded, '^', 2, Piece(result, '^', 2));
                SetLine(Index, recoded, true);
                sct = SCTPart(result);
            }
            UpdateProblem(problem,
                          Piece(icd, '^', 3) + "^" + Piece(icd, '^', 1) + "^" + Piece(icd, '^', 2) + "^" +
                              Piece(icd, '^', 4),
                          sct);
        }
        return FinishCheck(Index);
    }
    // "$" asks for a SNOMED CT term alone, "#$" for an ICD code too. Both answers are collected
    // before the line changes, so a cancel at either point needs no more than Uncheck.
    if (flags == "$" || flags == "#$") {
        const std::string sct = lookup(LX_SCT, "", InactiveSCTMessage);
        if (Piece(sct, '^', 3).empty()) return Uncheck(Index);
        std::string icd;
        if (flags == "#$") {
            icd = lookup(LX_ICD, "", InactiveICDMessage);
            if (Piece(icd, '^', 1).empty()) return Uncheck(Index);
        }
        FUpdatingGrid = true;
        if (flags == "$") {
            std::string recoded = line;
            SetPiece(recoded, '^', 2, Piece(sct, '^', 2));
            SetLine(Index, recoded, true);
            if (!problem.empty()) UpdateProblem(problem, "", SCTPart(sct));
        } else {
            SetLine(Index, Piece(icd, '^', 1) + "^" + Piece(sct, '^', 2) + "^" + Piece(icd, '^', 1) + "^^" + problem,
                    true);
            if (!problem.empty())
                UpdateProblem(problem,
                              Piece(icd, '^', 3) + "^" + Piece(icd, '^', 1) + "^" + Piece(icd, '^', 2) + "^" +
                                  Piece(icd, '^', 4),
                              SCTPart(sct));
        }
        return FinishCheck(Index);
    }
    // a problem the host lists with its SNOMED CT code (piece 6) has one, though its text names none
    if (GetCat() == ProblemSection && ICD10Coding() && !Contains(text, "SCT") && Piece(line, '^', 6).empty()) {
        const std::string sct = lookup(LX_SCT, "", ProblemSCTMessage);
        if (Piece(sct, '^', 3).empty()) return Uncheck(Index);
        std::string recoded = line;
        SetPiece(recoded, '^', 2, Piece(sct, '^', 2));
        FUpdatingGrid = true;
        SetLine(Index, recoded, true);
        if (!problem.empty()) UpdateProblem(problem, "", SCTPart(sct));
        return FinishCheck(Index);
    }
    // Lines that were re-coded above have already returned, so the duplicate test applies to lines
    // taken as they are.
    if (isEncounterDx(line)) {
        InfoBox("The problem that you've selected is already included in the list of diagnoses for this encounter. "
                "No need to select it again...",
                "Redundant Diagnosis: " + text, ui::MB_ICONWARNING | ui::MB_OK);
        return Uncheck(Index);
    }
    lbxSectionClickCheck(lbxSection, Index);
    EnsurePrimaryDiag();
}

// Loads the problem, overwrites what changed and saves it. An empty AICDCode or ASCTCode leaves
// those fields as loaded, so a caller can change one code without touching the other.
void TfrmDiagnoses::UpdateProblem(const std::string& AProblemIEN, const std::string& AICDCode,
                                  const std::string& ASCTCode) {
    rtl::TStringList loaded;
    EditLoad(&loaded, AProblemIEN);
    TProbRec rec(&loaded);
    rec.fPIFN = AProblemIEN;
    if (!AICDCode.empty()) {
        rec.fDiagnosis->intern = Piece(AICDCode, '^', 1);
        rec.fDiagnosis->extern_ = Piece(AICDCode, '^', 2);
        rec.fCodeSystem->DHCPtoKeyVal(Contains(Piece(AICDCode, '^', 4), "10") ? "10D^ICD-10-CM" : "ICD^ICD-9-CM");
    }
    if (!ASCTCode.empty()) {
        rec.fSCTConcept->intern = Piece(ASCTCode, '^', 1);
        rec.fSCTConcept->extern_ = Piece(ASCTCode, '^', 2);
        // the problem's name without the term's code: the problem list shows its codes itself,
        // and a name holding one read "... (SNOMED CT 44054006) (ICD-10-CM ...)"
        rec.fNarrative->DHCPtoKeyVal("^" + Piece(ParseNarrCode(Piece(ASCTCode, '^', 3)), '^', 2));
    }
    rec.fRespProv->DHCPtoKeyVal(std::to_string(Encounter ? Encounter->Provider() : 0) + "^" +
                                (Encounter ? Encounter->ProviderName() : std::string()));
    // The visit's date wins when it is set; otherwise the encounter's date is used, or 0 with no
    // encounter.
    const double date = uEncVOKData && uEncVOKData->VisitDateTime() > 0 ? uEncVOKData->VisitDateTime()
                                                                         : (Encounter ? Encounter->DateTime() : 0);
    rec.SetCodeDateStr(FormatWQDateTime("mm/dd/yy", date));
    rtl::TStringList reply;
    EditSave(&reply, AProblemIEN, User ? User->StationNumber() : std::string(), "1", "", rec.GetFilerObject(),
             User ? User->RUR() : 0);
    // a refused update must not pass as filed
    if (reply.Count() == 0)
        InfoBox("Unable to update record ", "Information", ui::MB_OK);
    else if (reply[0] != "1")
        InfoBox(std::string("Unable to update record: ") + CRLF + " " + (reply.Count() > 1 ? reply[1] : std::string()) +
                    " (" + AProblemIEN + ")",
                "Information", ui::MB_OK);
}

// The removed row may have been the primary one. The grid is synchronized first, so that
// EnsurePrimaryDiag chooses among the rows that are left.
void TfrmDiagnoses::RemoveClicked() {
    btnRemoveClick(btnRemove);
    Sync2Grid();
    EnsurePrimaryDiag();
}

void TfrmDiagnoses::FormResize(rtl::TObject*) {
    // a splitter move lays out by itself; the base's stops are replaced by the page's own
    if (FSplitterMove) {
        FSplitterMove = false;
        return;
    }
    // a list narrower than the code column keeps its stops in order
    const int w = std::max(1, lbxSection->Width() - (10 * MainFontWidth() + ScrollBarWidth() + 18));
    // The second stop is where DrawCodeLine starts the code. With a width of 400, a font width of
    // 7 and a scroll bar of 17, w is 400 - 105 = 295 and the code starts at 297.
    FSectionTabs = {-w, w + 2, w + 4};
    lbxSection->SetTabPositions(SectionString());
}

void TfrmDiagnoses::btnOKClick(rtl::TObject* Sender) {
    TfrmVOKBaseMain::btnOKClick(Sender);
    if (!BILLING_AWARE) return;
    if (!BAVOKDiagList) BAVOKDiagList = std::make_unique<rtl::TStringList>();
    BAVOKDiagList->Clear();
    // The heading has an empty first piece, which sets it apart from the "code^narrative" lines
    // that follow. The list is rebuilt at each OK, so earlier entries don't pile up.
    BAVOKDiagList->Add("^Encounter Form Diagnoses");
    for (int i = 0; i < GridCount(); ++i) BAVOKDiagList->Add(GridItem(i)->Code + "^" + GridItem(i)->Narrative);
}

}  // namespace zelt
