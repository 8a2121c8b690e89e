/*
 * Runs the dialog that adds, edits, comments on or removes one problem, plus a small dialog for
 * typing a problem name. Setup chooses the mode from Reason, fills FLines with defaults or the
 * stored problem, parses them into ProbRec and shows the result. OK builds a new ProbRec from the
 * same FLines, copies the controls into it and files it. Comments are list rows, with
 * FCommentRemoved running parallel and the first FOldComments rows matching the record's comments
 * by index. Filing and quitting both end in Close.
 */
#include "encounter/fProbEdt.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "encounter/fProbCmt.h"
#include "encounter/rProbs.h"
#include "encounter/uProbs.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "encounter/fProbLex.h"
#include "encounter/fProbs.h"
#include "encounter/rServiceSearch.h"
#include "encounter/rVOK.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The constructor of the one static object makes the registration while the program starts, before
// any dialog of this type is created.
struct TRegisterProblemDialog {
    TRegisterProblemDialog() { SpecifyFormIsNotADialog("TfrmdlgProb"); }
} RegisterProblemDialog;

// Makes Form both owner and parent. Controls inside the treatment group use ui::Place instead, as
// their parent is gbTreat.
template <class T>
T* Place(TfrmdlgProb* Form, const char* Name, int Left, int Top, int Width, int Height) {
    T* control = rtl::Create<T>(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

// The shape of one default line: NEW, the field number, then the value, which is often itself
// internal ^ external.
std::string Line(const std::string& Field, const std::string& Value) { return "NEW" + v + Field + v + Value; }

}  // namespace

TfrmdlgProb::TfrmdlgProb(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmdlgProb");
    SetBorderStyle(ui::bsNone);
    SetClientSize(560, 420);
    lblAct = Place<ui::TLabel>(this, "lblAct", 8, 6, 120, 16);
    edProb = Place<ui::TEdit>(this, "edProb", 8, 24, 430, 21);
    edProb->SetReadOnly(true);
    edProb->SetHint("Problem Name");
    edProb->OnChange = [this](rtl::TObject*) { fChanged = true; };
    bbChangeProb = Place<ui::TButton>(this, "bbChangeProb", 446, 22, 102, 25);
    bbChangeProb->SetCaption("Change problem...");
    bbChangeProb->OnClick = [this](rtl::TObject*) {
        // Keeps an exception from leaving the click handler; the application's own handler reports
        // it.
        try {
            bbChangeProbClick();
        } catch (...) {
            if (ui::Application) ui::Application->HandleException(this);
        }
    };
    rgStatus = Place<ui::TRadioGroup>(this, "rgStatus", 8, 54, 130, 64);
    rgStatus->SetCaption("Status");
    rgStatus->Items()->Add("Active");
    rgStatus->Items()->Add("Inactive");
    // in the status group Return files the problem
    rgStatus->OnEnter = [this](rtl::TObject*) { bbFile->SetDefault(true); };
    // Status drives two other controls. Inactive stamps today as the resolved date and hides the
    // immediacy; Active empties the date and shows the immediacy again.
    rgStatus->OnClick = [this](rtl::TObject*) {
        const bool inactive = rgStatus->ItemIndex() == 1;
        edResDate->SetText(inactive ? rtl::DateToStr(rtl::Date()) : std::string());
        rgImmediacy->SetVisible(!inactive);
        fChanged = true;
    };
    rgImmediacy = Place<ui::TRadioGroup>(this, "rgImmediacy", 146, 54, 130, 80);
    rgImmediacy->SetCaption("Immediacy");
    rgImmediacy->Items()->Add("Acute");
    rgImmediacy->Items()->Add("Chronic");
    rgImmediacy->Items()->Add("<unknown>");
    // Index 2 is "<unknown>". Setup and bbOKClick rely on this order of the items: 0 acute, 1
    // chronic, 2 unknown.
    rgImmediacy->SetItemIndex(2);
    rgImmediacy->OnClick = [this](rtl::TObject*) { fChanged = true; };
    lblOnset = Place<ui::TLabel>(this, "lblOnset", 290, 58, 90, 16);
    lblOnset->SetCaption("Date of Onset:");
    edOnset = Place<ui::TEdit>(this, "edOnset", 384, 54, 164, 21);
    edOnset->SetText("Today");
    edOnset->OnChange = [this](rtl::TObject*) { fChanged = true; };
    lblOnset->SetFocusControl(edOnset);
    lblProv = Place<ui::TLabel>(this, "lblProv", 290, 84, 90, 16);
    lblProv->SetCaption("Resp Provider:");
    cbProv = Place<TQBComboBox>(this, "cbProv", 384, 80, 164, 21);
    cbProv->SetLongList(true);
    cbProv->SetPieces("2,3");
    cbProv->SetLookupPiece(2);
    cbProv->SetCaption("Resp Provider");
    lblProv->SetFocusControl(cbProv);
    cbProv->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cbProv->ForDataUse(SubSetOfProviders(StartFrom, Direction));
    };
    lblLoc = Place<ui::TLabel>(this, "lblLoc", 290, 110, 90, 16);
    lblLoc->SetCaption("Clinic:");
    cbLoc = Place<TQBComboBox>(this, "cbLoc", 384, 106, 164, 21);
    cbLoc->SetLongList(true);
    cbLoc->SetPieces("2");
    cbLoc->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cbLoc->ForDataUse(SubSetOfClinics(StartFrom, Direction));
    };
    // Takes the same place as cbLoc. Setup shows one of the two, and bbOKClick reads a value only
    // from the visible one.
    cbServ = Place<TQBComboBox>(this, "cbServ", 384, 106, 164, 21);
    cbServ->SetLongList(true);
    cbServ->SetPieces("2");
    cbServ->SetCaption("Service");
    cbServ->SetVisible(false);
    cbServ->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cbServ->ForDataUse(ServiceSearch(StartFrom, Direction, false));
    };
    for (TQBComboBox* combo : {cbProv, cbLoc, cbServ}) {
        combo->OnChange = [this](rtl::TObject*) { fChanged = true; };
        // Return opens the list, any other key closes it
        combo->OnKeyDown = [combo](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key == ui::VK_RETURN && !combo->DroppedDown()) {
                combo->SetDroppedDown(true);
                // Zeroing Key swallows the Return that opened the list. With the list already
                // open, Return passes through untouched, and the up and down arrows do not close
                // the list.
                Key = 0;
            } else if (Key != ui::VK_RETURN && Key != ui::VK_UP && Key != ui::VK_DOWN && combo->DroppedDown()) {
                combo->SetDroppedDown(false);
            }
        };
        combo->OnMouseClick = [combo](rtl::TObject*) { combo->SetDroppedDown(false); };
    }

    gbTreat = Place<ui::TGroupBox>(this, "gbTreat", 8, 140, 540, 104);
    gbTreat->SetCaption("Treatment Factors");
    static const char* const Captions[FactorCount] = {"Service Connected ", "Radiation ", "Agent Orange ",
                                                      "Southwest Asia Conditions", "Head and/or Neck Cancer", "MST",
                                                      "Shipboard Hazard and Defense", "Camp Vuvedev"};
    // Both arrays are indexed by factor and must keep the order of the tf constants, which
    // PatientFactor, RecordFactor and SetRecordFactor switch on.
    static const char* const Names[FactorCount] = {"SC", "RAD", "AO", "ENV", "HNC", "MST", "SHD", "CL"};
    for (int column = 0; column < 2; ++column) {
        auto* heading = ui::Place<ui::TLabel>(this, gbTreat, column == 0 ? "lblYesNo" : "lblYesNo2",
                                              8 + column * 268, 16, 40, 13);
        heading->SetCaption("Yes No");
    }
    for (int f = 0; f < FactorCount; ++f) {
        // Four factors to a column. Factor 5 lands in the second column, second row: left 8 + 268
        // = 276, top 32 + 17 = 49.
        const int left = 8 + (f / 4) * 268, top = 32 + (f % 4) * 17;
        ckYes[f] = ui::Place<ui::TCheckBox>(this, gbTreat, (std::string("ckY") + Names[f]).c_str(), left, top, 20, 17);
        ckYes[f]->SetCaption("");
        ckNo[f] = ui::Place<ui::TCheckBox>(this, gbTreat, (std::string("ckN") + Names[f]).c_str(), left + 22, top,
                                           236, 17);
        ckNo[f]->SetCaption(Captions[f]);
        // The lambda copies f and yes, so each box remembers its own factor and side after the
        // loops have ended.
        for (bool yes : {true, false}) {
            ui::TCheckBox* box = yes ? ckYes[f] : ckNo[f];
            box->SetEnabled(false);
            box->OnClick = [this, f, yes](rtl::TObject*) { TreatmentClick(f, yes); };
        }
    }
    // the Camp Vuvedev pair only where that condition is in use
    ckYes[tfCL]->SetVisible(IsVuvedevActive);
    ckNo[tfCL]->SetVisible(IsVuvedevActive);

    lstComments = Place<TQBListBox>(this, "lstComments", 8, 250, 540, 96);
    lstComments->SetPieces("1,2");
    lstComments->SetCaption("Comments");
    lstComments->OnClick = [this](rtl::TObject*) {
        const bool selected = lstComments->ItemIndex() >= 0;
        // The Add button's state stands for whether comments may be edited at all. Setup turns it
        // off for comments it must not touch, and a selection then cannot turn Edit or Remove back
        // on.
        bbEditComment->SetEnabled(selected && bbAddComment->Enabled());
        bbRemoveComment->SetEnabled(selected && bbAddComment->Enabled() && (Reason == 'A' || Reason == 'E'));
        fChanged = true;
    };
    bbAddComment = Place<ui::TButton>(this, "bbAddComment", 8, 352, 110, 25);
    bbAddComment->SetCaption("Add comment");
    bbAddComment->SetHint("Add a new comment");
    bbAddComment->OnClick = [this](rtl::TObject*) {
        const std::string answer = NewComment();
        // "0^Cancelled" yields 0 and is dropped, and so is an accepted but empty text.
        if (std::atoi(Piece(answer, '^', 1).c_str()) > 0 && !Piece(answer, '^', 3).empty())
            AddComment(Piece(answer, '^', 3));
    };
    bbEditComment = Place<ui::TButton>(this, "bbEditComment", 124, 352, 110, 25);
    bbEditComment->SetCaption("Edit comment");
    bbEditComment->SetHint("Edit selected comment");
    bbEditComment->SetEnabled(false);
    bbEditComment->OnClick = [this](rtl::TObject*) {
        const int index = lstComments->ItemIndex();
        if (index < 0) return;
        // The zelt:: prefix is needed because the member EditComment hides the free function. The
        // row's text is moved to piece 2 of a string with an empty first piece, where the free
        // function looks for the preset.
        EditComment(index, zelt::EditComment("^" + Piece(lstComments->Items()->Strings(index), '^', 2)));
    };
    bbRemoveComment = Place<ui::TButton>(this, "bbRemoveComment", 240, 352, 110, 25);
    bbRemoveComment->SetCaption("Remove comment");
    bbRemoveComment->SetHint("Remove selected comment");
    bbRemoveComment->SetEnabled(false);
    // Without a selection the index is -1, which RemoveComment ignores.
    bbRemoveComment->OnClick = [this](rtl::TObject*) { RemoveComment(lstComments->ItemIndex()); };
    bbQuit = Place<ui::TButton>(this, "bbQuit", 392, 388, 75, 25);
    bbQuit->SetCaption("Cancel");
    bbQuit->SetHint("Cancel problem update...");
    bbQuit->OnClick = [this](rtl::TObject*) { bbQuitClick(); };
    bbFile = Place<ui::TButton>(this, "bbFile", 473, 388, 75, 25);
    bbFile->SetCaption("OK");
    bbFile->SetHint("Submit problem update...");
    bbFile->OnClick = [this](rtl::TObject*) {
        try {
            bbOKClick();
        } catch (...) {
            if (ui::Application) ui::Application->HandleException(this);
        }
    };
    // carried, never shown
    ckVerify = Place<ui::TCheckBox>(this, "ckVerify", 8, 388, 120, 17);
    ckVerify->SetCaption("Problem Verified");
    ckVerify->SetVisible(false);
    edRecDate = Place<ui::TEdit>(this, "edRecDate", 130, 388, 60, 21);
    edResDate = Place<ui::TEdit>(this, "edResDate", 194, 388, 60, 21);
    // These three edits hold the record's dates between Setup and OK. BadDates still checks the
    // first two, although the user cannot see them.
    edUpdate = Place<ui::TEdit>(this, "edUpdate", 258, 388, 60, 21);
    for (ui::TEdit* edit : {edRecDate, edResDate, edUpdate}) {
        edit->SetVisible(false);
        edit->OnChange = [this](rtl::TObject*) { fChanged = true; };
    }
}

// ProbRec was built on a pointer to FLines, so it is released here, before the members are
// destroyed in whatever order they are declared.
TfrmdlgProb::~TfrmdlgProb() { ProbRec.reset(); }

// Setup only notes the control in FInitialFocus; the focus moves when the message arrives, and
// only if the control can take it by then. The message is not passed on to the base class.
void TfrmdlgProb::WndProc(ui::TMessage& Message) {
    if (Message.Msg == UM_TAKEFOCUS) {
        if (FInitialFocus && FInitialFocus->CanFocus()) FInitialFocus->SetFocus();
        return;
    }
    TfrmBase508Form::WndProc(Message);
}

void TfrmdlgProb::DefaultLines(rtl::TStringList& Lines) const {
    const std::string& s = subjProb;
    std::string icd = Piece(s, '^', 3);
    if (icd.find("ICD-9-CM") != std::string::npos) {
        // Cuts the code out of a text such as "(ICD-9-CM 250.00)": the blank is at 9 and the
        // bracket at 16, so 6 characters from 10 give "250.00". Without a closing bracket the rest
        // of the text is taken, and without a blank the code is empty.
        const size_t blank = icd.find(' ');
        icd = blank == std::string::npos ? std::string() : icd.substr(blank + 1, icd.find(')', blank) - blank - 1);
    }
    const std::string provider =
        Encounter ? std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName() : std::string("^");
    // Only a user whose transcriptions need verifying, and who is not a prime user, gets "T".
    // Without a PLUser it is "P".
    const bool verified = !(PLUser && PLUser->usVerifyTranscribed) || (PLUser && PLUser->usPrimeUser);
    // Floor drops the fraction, so field 80201 carries a whole number; 0 stands for no encounter
    // and leaves the field empty.
    const double when = Encounter ? std::floor(Encounter->DateTime()) : 0;
    Lines.Add(Line(".01", Piece(s, '^', 4).empty() ? "^" : Piece(s, '^', 4) + "^" + icd));
    // Piece 2 may carry the search text after a bar: "Cough|cou" gives "Cough" here, and Setup
    // takes "cou" into FSearchString.
    Lines.Add(Line(".05", "^" + Piece(Piece(s, '^', 2), '|', 1)));
    Lines.Add(Line(".08", TPLPt::Today()));
    Lines.Add(Line(".12", "A^ACTIVE"));
    Lines.Add(Line(".13", ""));
    Lines.Add(Line("1.01", Piece(s, '^', 1) + "^" + Piece(Piece(s, '^', 2), '|', 1)));
    Lines.Add(Line("1.02", verified ? "P" : "T"));
    for (const char* field : {"1.03", "1.04", "1.05"}) Lines.Add(Line(field, provider));
    Lines.Add(Line("1.06", PLUser ? PLUser->usService : std::string()));
    Lines.Add(Line("1.07", ""));
    Lines.Add(Line("1.08", ""));
    Lines.Add(Line("1.09", TPLPt::Today()));
    // Treatment factors start at NO; 1.19 follows the same rule as the Camp Vuvedev boxes and
    // exists only while that condition is in use.
    for (const char* field : {"1.1", "1.11", "1.12", "1.13"}) Lines.Add(Line(field, "0^NO"));
    Lines.Add(Line("1.14", ""));
    for (const char* field : {"1.15", "1.16", "1.17", "1.18"}) Lines.Add(Line(field, "0^NO"));
    if (IsVuvedevActive) Lines.Add(Line("1.19", "0^NO"));
    if (!Piece(s, '^', 6).empty()) Lines.Add(Line("80001", Piece(s, '^', 6) + "^" + Piece(s, '^', 6)));
    if (!Piece(s, '^', 7).empty())
        Lines.Add(Line("80002", Piece(Piece(s, '^', 7), '|', 1) + "^" + Piece(Piece(s, '^', 7), '|', 1)));
    Lines.Add(Line("80201", when > 0 ? std::to_string(static_cast<long long>(when)) + "^" +
                                           FormatWQDateTime("mmm dd yyyy", when)
                                     : std::string()));
    // Falls back to ICD-10-CM when there is no encounter to ask.
    Lines.Add(Line("80202", Encounter ? Encounter->GetICDVersion() : std::string("10D^ICD-10-CM")));
}

namespace {

// One call: the location is a clinic.
bool IsClinicLocation(int Location) { return sCallV("QBIMO ISCLOC", {Location}) == "1"; }

// The date of interest of the codes: now for a visit of category E or H, else the encounter's.
double DateOfInterest() {
    // Without an encounter there is no category to look at, so the codes are judged as of now.
    if (!Encounter) return WQNow();
    const char category = Encounter->VisitCategory();
    return category == 'E' || category == 'H' ? WQNow() : Encounter->DateTime();
}

// Whether the factor applies to this patient, which decides if its pair of boxes is enabled.
// Without patient data none applies. The default branch serves tfCL, so a new factor needs its own
// case here and in the two switches below.
bool PatientFactor(int Factor) {
    if (!PLPt) return false;
    switch (Factor) {
        case TfrmdlgProb::tfSC: return PLPt->PtServiceConnected;
        case TfrmdlgProb::tfRAD: return PLPt->PtRadiation;
        case TfrmdlgProb::tfAO: return PLPt->PtAgentOrange;
        case TfrmdlgProb::tfENV: return PLPt->PtEnvironmental;
        case TfrmdlgProb::tfHNC: return PLPt->PtHNC;
        case TfrmdlgProb::tfMST: return PLPt->PtMST;
        case TfrmdlgProb::tfSHD: return PLPt->PtSHAD;
        default: return PLPt->PtCL && IsVuvedevActive;
    }
}

std::string RecordFactor(const TProbRec& Record, int Factor) {
    switch (Factor) {
        case TfrmdlgProb::tfSC: return Record.SCProblem();
        case TfrmdlgProb::tfRAD: return Record.RADProblem();
        case TfrmdlgProb::tfAO: return Record.AOProblem();
        case TfrmdlgProb::tfENV: return Record.ENVProblem();
        case TfrmdlgProb::tfHNC: return Record.HNCProblem();
        case TfrmdlgProb::tfMST: return Record.MSTProblem();
        case TfrmdlgProb::tfSHD: return Record.SHADProlem();
        default: return Record.CLProblem();
    }
}

// The writing counterpart of RecordFactor; the two must pair the same factor with the same
// property, or a value would be shown from one and filed into another.
void SetRecordFactor(TProbRec& Record, int Factor, const std::string& Value) {
    switch (Factor) {
        case TfrmdlgProb::tfSC: Record.SetSCProblem(Value); break;
        case TfrmdlgProb::tfRAD: Record.SetRADProblem(Value); break;
        case TfrmdlgProb::tfAO: Record.SetAOProblem(Value); break;
        case TfrmdlgProb::tfENV: Record.SetENVProblem(Value); break;
        case TfrmdlgProb::tfHNC: Record.SetHNCProblem(Value); break;
        case TfrmdlgProb::tfMST: Record.SetMSTProblem(Value); break;
        case TfrmdlgProb::tfSHD: Record.SetSHADProblem(Value); break;
        default: Record.SetCLProblem(Value); break;
    }
}

}  // namespace

// Returns false, after telling the user, when there are no lines to build a record from; ProbRec
// is then not built and most controls are not filled. Any Reason other than A, E or C is treated
// as a removal in the caption.
bool TfrmdlgProb::Setup() {
    static const char* const Acts[] = {"Adding", "Editing:", "Comment Edit", "Remove Problem:"};
    lblAct->SetCaption(Reason == 'A' ? Acts[0] : Reason == 'E' ? Acts[1] : Reason == 'C' ? Acts[2] : Acts[3]);
    // the label names the problem's edit for screen readers
    edProb->SetHint(lblAct->Caption());
    // Only adding and editing open the problem's own fields. A comment edit or a removal leaves
    // them readable but disabled.
    const bool full = Reason == 'A' || Reason == 'E';
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{cbProv, cbLoc, cbServ, bbRemoveComment, rgStatus,
                                                                      rgImmediacy, edOnset, edRecDate, edResDate})
        control->SetEnabled(full);
    if (Reason == 'R') bbFile->SetCaption("Remove");
    edProb->SetText(Piece(Piece(subjProb, '^', 2), '|', 1));
    if (!Piece(subjProb, '|', 2).empty()) FSearchString = Piece(subjProb, '|', 2);
    FLines.Clear();
    if (Reason == 'A') {
        // FLines outlives this call: bbOKClick parses it again, so it has to stay as loaded.
        DefaultLines(FLines);
    } else {
        problemIFN = Piece(subjProb, '^', 1);
        EditLoad(&FLines, problemIFN);
    }
    if (FLines.Count() == 0) {
        InfoBox("No Data on Host for problem " + problemIFN, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return false;
    }
    ProbRec = std::make_unique<TProbRec>(&FLines);
    ProbRec->fPIFN = problemIFN;
    edOnset->SetText(ProbRec->DateOnsetStr());
    // Anything but "A", an empty status included, is shown as inactive, and bbOKClick would file
    // it as "I".
    if (ProbRec->GetStatus() != "A") {
        rgStatus->SetItemIndex(1);
        rgImmediacy->SetVisible(false);
    } else {
        rgStatus->SetItemIndex(0);
        rgImmediacy->SetVisible(true);
    }
    const std::string priority = ProbRec->GetPriority();
    rgImmediacy->SetItemIndex(priority == "A" ? 0 : priority == "C" ? 1 : 2);
    // a group is a tab stop only while nothing in it is chosen; its button is otherwise
    rgStatus->SetTabStop(rgStatus->ItemIndex() < 0);
    rgImmediacy->SetTabStop(rgImmediacy->ItemIndex() < 0);
    edRecDate->SetText(ProbRec->fRecordDate->extern_);
    edUpdate->SetText(ProbRec->DateModStr());
    // Filled after the status, because the click handler of rgStatus writes to this edit and could
    // replace the stored resolved date.
    edResDate->SetText(ProbRec->fResolveDate->extern_);
    edUpdate->SetEnabled(false);
    for (int f = 0; f < FactorCount; ++f) {
        // In a comment edit or a removal every pair is disabled and blank. bbOKClick skips
        // disabled pairs, so the blanks do not reach the record.
        const bool applies = (Reason != 'C' && Reason != 'R') && PatientFactor(f);
        ckYes[f]->SetEnabled(applies);
        ckNo[f]->SetEnabled(applies);
        ShowFactor(f, applies ? RecordFactor(*ProbRec, f) : std::string());
    }
    const int64_t provider = Encounter ? Encounter->Provider() : 0;
    // The encounter's provider is preset only with the PROVIDER key. Otherwise the box starts
    // without a choice, and OK asks for one.
    if (provider > 0 && PersonHasKey(provider, "PROVIDER")) {
        cbProv->InitLongList(Encounter->ProviderName());
        cbProv->SelectByIEN(provider);
    } else {
        cbProv->InitLongList("");
    }
    const bool inpatient = Encounter && Encounter->Inpatient();
    cbServ->SetVisible(inpatient);
    cbLoc->SetVisible(!inpatient);
    lblLoc->SetCaption(inpatient ? "Service:" : "Clinic:");
    if (inpatient) {
        cbServ->InitLongList("");
    } else {
        const int location = Encounter ? Encounter->Location() : 0;
        // For a new problem the encounter's location is taken as it is, and the server is not
        // asked. In the other modes it is preset only if the server calls it a clinic.
        if (location > 0 && (Reason == 'A' || IsClinicLocation(location))) {
            cbLoc->InitLongList(Encounter->LocationName());
            cbLoc->SelectByIEN(location);
        } else {
            cbLoc->InitLongList("");
        }
        // Piece 1 before the colon turns the label "Clinic:" into the caption "Clinic".
        cbLoc->SetCaption(Piece(lblLoc->Caption(), ':', 1));
    }
    lstComments->Clear();
    // Emptied together with the list and then grown by one flag per row; the two must keep the
    // same length, as OK reads the flags by row number.
    FCommentRemoved.clear();
    for (const auto& comment : ProbRec->fComments) {
        lstComments->Items()->Add(comment->ExtDateAdd() + "^" + comment->Narrative + "^" + comment->AuthorID);
        FCommentRemoved.push_back(false);
    }
    // The boundary between stored and new comments: rows below it change the record's comments,
    // and rows from it on are added.
    FOldComments = ProbRec->CommentCount();
    // Comments in this format cannot be changed here, and the hint gives the record's reason.
    // Turning off Add also keeps the list's click handler from enabling the other two buttons.
    if (ProbRec->CmtIsXHTML()) {
        for (ui::TButton* button : {bbAddComment, bbEditComment, bbRemoveComment}) button->SetEnabled(false);
        lstComments->SetHint(ProbRec->CmtNoEditReason());
    } else {
        bbAddComment->SetEnabled(true);
        lstComments->SetHint("");
    }
    const bool needNoVerify = !(PLUser && PLUser->usVerifyTranscribed) || (PLUser && PLUser->usPrimeUser);
    // A new problem uses the same rule as field 1.02 in DefaultLines. The box is hidden, so it
    // only carries the condition through to OK.
    ckVerify->SetChecked(Reason == 'A' ? needNoVerify : ProbRec->GetCondition() == "P");
    // Comes after the fills above, since the handlers of those controls raise the flag. A new
    // problem counts as changed from the start, so quitting asks first.
    fChanged = Reason == 'A';
    FInitialFocus = rgStatus;
    if (ScreenReaderSystemActive()) HandleQZ508Caption();
    return true;
}

// Any value other than "1" or "0", such as an empty one, leaves both boxes clear.
void TfrmdlgProb::ShowFactor(int Factor, const std::string& Value) {
    ckYes[Factor]->SetChecked(Value == "1");
    ckNo[Factor]->SetChecked(Value == "0");
}

// Unchecking Yes on radiation checks No, so such a pair always ends with one box checked after a
// click. For service connection, unchecking Yes leaves both clear. If setting the partner calls
// this again, that call finds the pair already settled.
void TfrmdlgProb::TreatmentClick(int Factor, bool YesBox) {
    fChanged = true;
    ui::TCheckBox* clicked = YesBox ? ckYes[Factor] : ckNo[Factor];
    ui::TCheckBox* partner = YesBox ? ckNo[Factor] : ckYes[Factor];
    // service connection may be left unknown; every other factor is yes or no
    if (Factor == tfSC) {
        if (clicked->Checked()) partner->SetChecked(false);
    } else {
        partner->SetChecked(!clicked->Checked());
    }
}

// The reverse of ShowFactor: "1", "0", or empty when neither box is checked.
std::string TfrmdlgProb::FactorValue(int Factor) const {
    if (ckYes[Factor]->Checked()) return "1";
    if (ckNo[Factor]->Checked()) return "0";
    return {};
}

void TfrmdlgProb::AddComment(const std::string& Text) {
    // A row is date ^ text ^ user. The list displays the first two pieces, and OK reads the text
    // from piece 2 and the user from piece 3.
    lstComments->Items()->Add(FormatWQDateTime("mmm dd yyyy", WQNow()) + "^" + Text + "^" +
                              std::to_string(User ? User->RUR() : 0));
    FCommentRemoved.push_back(false);
    fChanged = true;
}

void TfrmdlgProb::EditComment(int Index, const std::string& Answer) {
    // A cancelled answer starts with 0 and leaves the row as it was. For an accepted one,
    // "1^date^text^55", pieces 2 to 4 give "date^text^55", which is again the shape of a row.
    if (Index < 0 || Index >= lstComments->Count() || std::atoi(Piece(Answer, '^', 1).c_str()) <= 0) return;
    // the edited comment is the editing user's, of the edit's date
    lstComments->Items()->SetStrings(Index, Pieces(Answer, '^', 2, 4));
    fChanged = true;
}

void TfrmdlgProb::RemoveComment(int Index) {
    if (Index < 0 || Index >= static_cast<int>(FCommentRemoved.size())) return;
    // the line keeps its text on screen; the flag, not the text, marks it removed
    FCommentRemoved[static_cast<size_t>(Index)] = true;
    fChanged = true;
}

// True means do not file, and the user has been told why. It stops at the first bad date, and
// blank dates pass.
bool TfrmdlgProb::BadDates() {
    auto format = [](const std::string& Name) {
        InfoBox("Dates must be in format m/d/yy, m/d/yyyy, m/d, m/yyyy, yyyy, T+d or T-d\r\n" + Name +
                    " is formatted improperly.\r\n     Please check the other dates as well.",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    };
    const std::pair<ui::TEdit*, const char*> dates[] = {{edRecDate, "Recorded"}, {edResDate, "Resolved"},
                                                        {edOnset, "Onset"}};
    for (const auto& [edit, name] : dates)
        if (!rtl::Trim(edit->Text()).empty() && DateStringOK(edit->Text()) == "ERROR") return format(name);
    const std::string onset = edOnset->Text();
    if (!rtl::Trim(onset).empty() && StrToWQDateTime(onset) > WQNow()) {
        InfoBox("Onset dates in the future are not allowed.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    }
    for (int i = 0; i < lstComments->Count(); ++i) {
        const std::string line = lstComments->Items()->Strings(i);
        // Rows without text are skipped, as there is no comment for the date to belong to.
        if (!Piece(line, '^', 2).empty() && DateStringOK(Piece(line, '^', 1)) == "ERROR")
            return format("Comment #" + std::to_string(i));
    }
    return false;
}

// Runs twice for one change: at once on the record in hand, and again in bbOKClick on the fresh
// record, which has been parsed from the unchanged FLines and knows nothing of it.
void TfrmdlgProb::ApplyChangedProblem(TProbRec& Record) const {
    const std::string& p = FChangedProblem;
    // The bar is split off first, so the search text behind it cannot end up in a ^ piece.
    auto piece = [&p](int n) { return Piece(Piece(p, '|', 1), '^', n); };
    Record.fProblem->DHCPtoKeyVal(piece(1) + "^" + piece(2));
    // Code id and code text stand in the order 4, 3 here, as field .01 in DefaultLines also takes
    // them.
    Record.fDiagnosis->DHCPtoKeyVal(piece(4) + "^" + piece(3));
    Record.fNarrative->DHCPtoKeyVal("^" + piece(2));
    Record.fSCTConcept->DHCPtoKeyVal(piece(6) + "^" + piece(6));
    Record.fSCTDesignation->DHCPtoKeyVal(piece(7) + "^" + piece(7));
    Record.SetCodeDateStr("T");
    // "ICD-9-CM" in piece 8 gives "ICD^ICD-9-CM"; any other system is filed under 10D.
    Record.fCodeSystem->DHCPtoKeyVal((piece(8) == "ICD-9-CM" ? "ICD^" : "10D^") + piece(8));
}

void TfrmdlgProb::bbChangeProbClick() {
    std::string problem;
    // Two sources, one format. The lexicon dialog leaves its choice in the global PLProblem, while
    // typed text is built into the same pieces: "Back pain" becomes "^Back pain^799.9^", with no
    // problem id and no code id.
    if (PLUser && PLUser->usUseLexicon) {
        auto form = rtl::CreateUnique<TfrmPLLex>(this);
        ResizeFormToFont(form.get());
        form->ShowModal();
        problem = PLProblem;
        // the page leaves the problem alone while this dialog is open; nothing else may take it
        PLProblem.clear();
    } else {
        auto form = rtl::CreateUnique<TfrmProbName>(this);
        if (form->ShowModal() == ui::mrOk && !rtl::Trim(form->edName->Text()).empty())
            problem = "^" + rtl::Trim(form->edName->Text()) + "^799.9^";
    }
    // Cancelling either dialog, or typing only blanks, ends here with the problem as it was.
    if (problem.empty()) return;
    if (!Piece(problem, '|', 2).empty()) FSearchString = Piece(problem, '|', 2);
    const std::string text = Piece(Piece(problem, '|', 1), '^', 2);
    if (frmProblems &&
        frmProblems->HighlightDuplicate(problem,
                                        text + "\r\n\r\nThis problem would be a duplicate.\r\n"
                                               "Return to the list and see the highlighted problem.",
                                        "CHANGE", false))
        return;
    // Stored only after the duplicate check has passed, because every later OK applies whatever
    // this holds.
    FChangedProblem = problem;
    if (ProbRec) ApplyChangedProblem(*ProbRec);
    fChanged = true;
    edProb->SetText(text);
}

void TfrmdlgProb::bbOKClick() {
    const double date = DateOfInterest();
    if (frmProblems) frmProblems->lstProbList->SetTabStop(true);
    // A removal needs neither. For the other modes the provider must be a real choice with a
    // positive id, not just text in the box.
    if (Reason != 'R' && (rgStatus->ItemIndex() < 0 || cbProv->ItemIEN() <= 0)) {
        InfoBox("Status and Responsible Provider are required.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    // a fresh record at each OK: a second OK after a refusal sends each new comment once
    ProbRec = std::make_unique<TProbRec>(&FLines);
    ProbRec->fPIFN = problemIFN;
    ProbRec->fEntBy->DHCPtoKeyVal(std::to_string(User ? User->RUR() : 0) + "^" + (User ? User->Name() : ""));
    if (Encounter)
        ProbRec->fRecBy->DHCPtoKeyVal(std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName());
    // Must precede the code checks below, so that they judge the newly chosen codes and not the
    // ones being replaced.
    if (!FChangedProblem.empty()) ApplyChangedProblem(*ProbRec);
    // Stored problems may carry codes that have since gone inactive, so both are tested as of the
    // date of interest. Adding and removing skip the test. The SNOMED CT code is tested only when
    // there is one.
    if (Reason == 'C' || Reason == 'E') {
        if (!IsActiveICDCode(ProbRec->fDiagnosis->extern_, date)) {
            InfoBox("This problem references an inactive ICD-9-CM code.\r\nThe code must be updated using the "
                    "'Change'\r\nbutton before it can be saved",
                    "Inactive ICD-9-CM Code", ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        const std::string sctConcept = ProbRec->fSCTConcept->intern;
        if (!sctConcept.empty() && !IsActiveSCTCode(sctConcept, date)) {
            InfoBox("This problem references an inactive SNOMED CT code.\r\nThe code must be updated using the "
                    "'Change'\r\nbutton before it can be saved",
                    "Inactive SNOMED CT Code", ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
    }
    if (BadDates()) return;
    ui::TCursor oldCursor = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    // From here on each return, the refusals included, puts the old cursor back.
    rtl::TScopeExit restore([oldCursor] {
        if (ui::Screen) ui::Screen->SetCursor(oldCursor);
    });
    ProbRec->SetCondition(ckVerify->Checked() ? "P" : "T");
    ProbRec->SetStatus(rgStatus->ItemIndex() == 1 ? "I" : "A");
    // Unknown goes out as "@", and Setup shows anything other than A or C as unknown.
    ProbRec->SetPriority(rgImmediacy->ItemIndex() == 0 ? "A" : rgImmediacy->ItemIndex() == 1 ? "C" : "@");
    ProbRec->SetOnsetDatStr(edOnset->Text());
    ProbRec->SetResDatStr(edResDate->Text());
    ProbRec->SetRecDatStr(edRecDate->Text());
    // An untouched problem keeps its modification date; any change, or a missing date, makes it
    // "T".
    ProbRec->SetModDatStr(!fChanged && !edUpdate->Text().empty() ? edUpdate->Text() : "T");
    // each factor only from a pair that is offered: a disabled pair keeps what the problem had
    for (int f = 0; f < FactorCount; ++f)
        if (ckYes[f]->Enabled()) SetRecordFactor(*ProbRec, f, FactorValue(f));
    const int provider = cbProv->ItemIndex();
    ProbRec->fRespProv->DHCPtoKeyVal(provider >= 0 ? Pieces(cbProv->Items()->Strings(provider), '^', 1, 2) : "0^");
    // A hidden box counts as no choice, so of clinic and service at most one is filed and the
    // other goes out as "^".
    const int clinic = cbLoc->Visible() ? cbLoc->ItemIndex() : -1;
    ProbRec->fClinic->DHCPtoKeyVal(clinic >= 0 ? Pieces(cbLoc->Items()->Strings(clinic), '^', 1, 2) : "^");
    const int service = cbServ->Visible() ? cbServ->ItemIndex() : -1;
    ProbRec->fService->DHCPtoKeyVal(service >= 0 ? Pieces(cbServ->Items()->Strings(service), '^', 1, 2) : "^");
    if (RequestKZQY) {
        ProbRec->fKZQYRequested->DHCPtoKeyVal("1^True");
        if (!KZQYComment.empty()) ProbRec->fKZQYComment->DHCPtoKeyVal(KZQYComment + "^" + KZQYComment);
    }
    const int lines = lstComments->Count();
    for (int i = 0; i < lines; ++i) {
        const std::string line = lstComments->Items()->Strings(i);
        const bool removed = FCommentRemoved[static_cast<size_t>(i)];
        // With two stored comments and four rows, where row 3 is flagged: rows 0 and 1 overwrite
        // the record's comments, row 2 is added and row 3 is skipped. A flagged stored comment
        // stays in the record with its narrative emptied.
        if (i < FOldComments && Reason != 'R') {
            TComment& comment = *ProbRec->fComments[static_cast<size_t>(i)];
            if (removed) {
                comment.Narrative.clear();
            } else {
                comment.Narrative = Piece(line, '^', 2);
                comment.AuthorID = Piece(line, '^', 3);
            }
        } else if (i >= FOldComments && !removed && !Piece(line, '^', 2).empty()) {
            ProbRec->AddNewComment(Piece(line, '^', 2));
        }
    }
    rtl::TStringList reply;
    const std::string facility = PLPt ? PLPt->PtQZMC : std::string();
    if (Reason == 'A') {
        AddSave(&reply, PLPt ? PLPt->GetKJWDFN(Patient ? Patient->DFN() : "", Patient ? Patient->Name() : "") : "",
                facility, ProbRec->GetFilerObject(), FSearchString, pProviderID);
    } else if (Reason == 'R') {
        std::string comment;
        // A removal takes one comment only. The search runs backwards, so the latest new one that
        // is neither flagged nor empty wins; stored comments are never sent.
        for (int i = lines - 1; i >= FOldComments && comment.empty(); --i)
            if (!FCommentRemoved[static_cast<size_t>(i)]) comment = Piece(lstComments->Items()->Strings(i), '^', 2);
        ProblemDelete(&reply, ProbRec->fPIFN, facility, comment, User ? User->RUR() : 0);
    } else {
        EditSave(&reply, problemIFN, facility, PLUser && PLUser->usPrimeUser ? "1" : "", FSearchString,
                 ProbRec->GetFilerObject(), User ? User->RUR() : 0);
    }
    // Must come before the look at reply[0], which needs at least one line. Both refusals leave
    // the dialog open with its entries for another try.
    if (reply.Count() == 0) {
        InfoBox("Broker time out filing on Host. Try again in a moment or cancel", "Information", ui::MB_OK);
        return;
    }
    if (reply[0] != "1") {
        InfoBox("Unable to lock record for filing on Host. Try again in a moment or cancel", "Information", ui::MB_OK);
        return;
    }
    fChanged = true;
    if (Changes) Changes->SetRefreshCoverPL(true);
    // Has to run before Close, which discards the ProbRec that the request reads the responsible
    // provider from.
    if (RequestKZQY) SendTermRequest();
    // Cleared once filed, so that the next problem does not send a request of its own accord.
    RequestKZQY = false;
    Close(true);
}

// For screen readers: a disabled box cannot take the focus, so its caption moves to a label that
// can. The first pass makes the label, and later passes find the box in QZ508Captions and swap
// between the two. The Yes boxes have no caption and the hidden pair is not visible, so neither
// gets a label.
void TfrmdlgProb::HandleQZ508Caption() {
    for (int f = 0; f < FactorCount; ++f) {
        for (ui::TCheckBox* box : {ckYes[f], ckNo[f]}) {
            auto known = QZ508Captions.find(box);
            if (known != QZ508Captions.end()) {
                TReaderCaption& entry = known->second;
                if (box->Enabled()) {
                    box->SetCaption(entry.Caption);
                    box->SetWidth(entry.Width);
                    entry.Label->SetVisible(false);
                } else {
                    box->SetCaption("");
                    box->SetWidth(20);
                    entry.Label->SetVisible(true);
                }
            } else if (!box->Enabled() && box->Visible() && !rtl::Trim(box->Caption()).empty()) {
                // Caption and width are saved before the next lines blank and shrink the box; they
                // are restored from here if the box is enabled later.
                TReaderCaption entry{box->Caption(), box->Width(), nullptr};
                box->SetWidth(20);
                box->SetCaption("");
                entry.Label = ui::Place<ui::TStaticText>(this, box->Parent(), "", box->Left() + 15, box->Top(),
                                                         entry.Width, box->Height());
                // Trimmed first, so "Radiation " reads "Radiation disabled".
                entry.Label->SetCaption(rtl::Trim(entry.Caption) + " disabled");
                entry.Label->SetTabOrder(box->TabOrder());
                entry.Label->SetTabStop(true);
                QZ508Captions[box] = entry;
            }
        }
    }
}

// Does nothing with the name itself: the caller reads edName after mrOk, trims it and ignores a
// blank one.
TfrmProbName::TfrmProbName(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmProbName");
    SetCaption("Change problem");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(360, 86);
    lblName = ui::Place<ui::TLabel>(this, this, "lblName", 8, 8, 344, 13);
    lblName->SetCaption("Enter new problem name: ");
    edName = ui::Place<ui::TEdit>(this, this, "edName", 8, 26, 344, 21);
    lblName->SetFocusControl(edName);
    bbOK = ui::Place<ui::TButton>(this, this, "bbOK", 196, 54, 75, 25);
    bbOK->SetCaption("OK");
    bbOK->SetDefault(true);
    bbOK->SetModalResult(ui::mrOk);
    bbCancel = ui::Place<ui::TButton>(this, this, "bbCancel", 277, 54, 75, 25);
    bbCancel->SetCaption("Cancel");
    bbCancel->SetCancel(true);
    bbCancel->SetModalResult(ui::mrCancel);
}

// The request that the free text typed become a lexicon term; the problem stands even when the
// request cannot go out.
void TfrmdlgProb::SendTermRequest() {
    const std::string name = Patient ? Patient->Name() : std::string();
    const std::string ssn = Patient ? Patient->SSN() : std::string();
    // The name is followed by its first letter and the last four digits: "X,Y" with 000456789
    // gives "X,Y (X6789)". A number of four characters or fewer is used whole.
    const std::string patient = name + " (" + name.substr(0, 1) + (ssn.size() > 4 ? ssn.substr(ssn.size() - 4) : ssn) + ")";
    const std::string reply =
        ProblemKZQYBulletin(FSearchString, Piece(ProbRec->fRespProv->GetDHCPField(), '^', 1), patient, KZQYComment);
    if (Piece(reply, '^', 1) != "1")
        InfoBox("Your KZQY Request bulletin for " + FSearchString + " could not be generated: \r\n\r\n" +
                    Piece(reply, '^', 2) + "\r\n\r\nPlease contact IRM.",
                "Bulletin Failed!", ui::MB_OK | ui::MB_ICONERROR);
}

void TfrmdlgProb::bbQuitClick() {
    // The question comes only when something has changed and the dialog is not silent. FCanQuit
    // keeps the answer, and No leaves everything open as it was.
    FCanQuit = !fChanged || FSilent ||
               InfoBox("Discard changes?", "Add/Edit a Problem", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
    if (FCanQuit) Close(false);
}

void TfrmdlgProb::Close(bool Filed) {
    // The callback comes last, so it finds the dialog already hidden and its record gone; Filed
    // tells it whether the problem was saved.
    ProbRec.reset();
    SetVisible(false);
    if (OnClosed) OnClosed(Filed);
}

}  // namespace zelt
