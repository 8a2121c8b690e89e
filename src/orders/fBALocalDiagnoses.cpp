/*
 * Lets the user choose up to four diagnoses for a consult order, one of them primary, and mark
 * them for the problem list or the personal list. BuildForm gathers the offered diagnoses of
 * several sources into one list with header lines, from which the sections and their codes are
 * shown. A click on a code or a lexicon lookup adds a grid row, whose caption holds the PL/PD
 * marks made with the check boxes. OK writes the rows to BAConsultDxList, which BuildForm reads
 * when the form is next made, and then files the marked rows. The offered lines and the hold lists
 * live outside the form and outlast it.
 */
#include "orders/fBALocalDiagnoses.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fODConsult.h"
#include "orders/UBACore.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Limits both the rows taken over from BAConsultDxList and the rows a user can add.
constexpr int MaxDx = 4;
// Both header texts are also keys: BuildForm compares section names with them to fill the hold
// lists, and the drawing code to choose bold type.
constexpr const char* ProblemHeader = "Problem List Items";
constexpr const char* PersonalHeader = "Personal Diagnoses List Items";

// Every offered line with its section headers, in choice form (code ^ description [^ mark]).
rtl::TStringList& BADiagnosis() {
    static rtl::TStringList list;
    return list;
}
// The problem-list and personal-list diagnoses in grid form (description:code).
rtl::TStringList ProblemDxHoldList, PersonalDxHoldList;
// code ^ lexicon IEN of the diagnoses found in the lexicon.
rtl::TStringList lexIENHoldList;
// True only while btnRemoveClick runs; lvDxGridClick then returns at once, so it does not work on
// rows that are being deleted.
bool deleteDX = false;
std::string FDxSection;

// Grid text is description:code, so "Hypertension:401.9" gives "401.9". A colon inside the
// description would shift the pieces, which is why lbDiagnosisClick replaces colons first.
std::string CodeOfGrid(const std::string& GridText) { return Piece(GridText, ':', 2); }

// Only the code after the colon is compared, so differences in the description do not matter.
bool OnList(const rtl::TStringList& List, const std::string& Code) {
    for (int i = 0; i < List.Count(); ++i)
        if (Piece(List[i], ':', 2) == Code) return true;
    return false;
}

std::string Replaced(std::string S, char From, char To) {
    std::replace(S.begin(), S.end(), From, To);
    return S;
}

std::string WithoutBlanks(std::string S) {
    S.erase(std::remove(S.begin(), S.end(), ' '), S.end());
    return S;
}

// The cast to a whole number leaves the text without a decimal part.
std::string Today() { return std::to_string(static_cast<int64_t>(WQToday())); }

// A grid row holds the role in subitem 0 and the diagnosis in subitem 1, while its caption holds
// the PL/PD mark. A row with too few subitems gives an empty string instead of an index error.
std::string Dx(ui::TListItem* Row) { return Row->SubItems()->Count() > 1 ? Row->SubItems()->Strings(1) : ""; }
std::string Role(ui::TListItem* Row) { return Row->SubItems()->Count() > 0 ? Row->SubItems()->Strings(0) : ""; }
void SetRole(ui::TListItem* Row, const std::string& Value) {
    if (Row->SubItems()->Count() == 0) Row->SubItems()->Add(Value);
    else Row->SubItems()->Put(0, Value);
}

}  // namespace

std::string InactiveCodesWarning(int Count) {
    return "There are " + std::to_string(Count) + " active problem(s) flagged with a \"#\" as having\r\n" +
           "inactive ICD codes as of today's date.  Please correct these\r\n" +
           "problems via the Problems Tab - Change\" option.";
}

// Creates the controls and their handlers, then fills them through BuildForm, which must come last
// because it writes to nearly every control made here.
TfrmBALocalDiagnoses::TfrmBALocalDiagnoses(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmBALocalDiagnoses");
    SetCaption("Assign Diagnoses to Order(s)");
    SetPosition(ui::poScreenCenter);
    SetClientSize(640, 560);
    lblPatientName = ui::Place<ui::TLabel>(this, this, "lblPatientName", 8, 6, 620, 16);
    lbOrders = ui::Place<TQBListBox>(this, this, "lbOrders", 8, 24, 624, 70);
    lbOrders->SetShowHint(true);
    // the whole text of the order under the mouse, as a row may be cut off
    lbOrders->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) {
        const int item = lbOrders->ItemAtPos(ui::TPoint{X, Y}, true);
        // The hint is set again only when the mouse reaches another row; below the last row the
        // index is negative and the hint becomes empty.
        if (item == FLastHintItemNum) return;
        FLastHintItemNum = item;
        lbOrders->SetHint(item >= 0 ? lbOrders->Items()->Strings(item) : std::string());
    };
    auto* lblSection = ui::Place<ui::TLabel>(this, this, "lblDiagnosisSection", 8, 102, 200, 16);
    lblSection->SetCaption("Diagnosis Section");
    auto* lblCodes = ui::Place<ui::TLabel>(this, this, "lblDiagnosisCodes", 216, 102, 200, 16);
    lblCodes->SetCaption("Diagnosis Codes");
    lbSections = ui::Place<TQBListBox>(this, this, "lbSections", 8, 120, 200, 190);
    // A section item is index ^ name ^ shown text. Only the third piece is displayed, while the
    // click handlers look the section up by the second.
    lbSections->SetPieces("3");
    lbSections->SetStyle(ui::lbOwnerDrawFixed);
    lbSections->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        ui::TCanvas* canvas = lbSections->Canvas();
        canvas->Font()->SetSize(MainFontSize());
        const std::string shown = Piece(lbSections->Items()->Strings(Index), '^', 3);
        const bool bold = shown == ProblemHeader || shown == PersonalHeader || shown == "Encounter Form Diagnoses";
        // The style is set for each row, plain ones included, because the canvas font would
        // otherwise stay bold after a header was drawn.
        canvas->Font()->SetStyle(bold ? ui::TFontStyles(ui::fsBold) : ui::TFontStyles(0));
        canvas->FillRect(Rect);
        canvas->TextOut(Rect.Left + 2, Rect.Top + 1, shown);
    };
    lbSections->OnClick = [this](rtl::TObject*) { lbSectionsClick(); };
    btnOther = ui::Place<ui::TButton>(this, this, "btnOther", 8, 316, 200, 25);
    btnOther->SetCaption("Other &Diagnosis");
    btnOther->OnClick = [this](rtl::TObject*) { btnOtherClick(); };
    lbDiagnosis = ui::Place<TQBListBox>(this, this, "lbDiagnosis", 216, 120, 416, 221);
    lbDiagnosis->SetPieces("1,2,3");
    lbDiagnosis->OnClick = [this](rtl::TObject*) { lbDiagnosisClick(); };
    gbProvDiag = ui::Place<ui::TGroupBox>(this, this, "gbProvDiag", 8, 348, 624, 170);
    gbProvDiag->SetCaption("Provisional Diagnosis");
    lvDxGrid = ui::Place<ui::TListView>(this, gbProvDiag, "lvDxGrid", 8, 18, 466, 144);
    lvDxGrid->SetViewStyle(ui::vsReport);
    lvDxGrid->SetColor(ui::clInfoBk);
    lvDxGrid->SetReadOnly(true);
    lvDxGrid->SetRowSelect(true);
    lvDxGrid->SetMultiSelect(true);
    for (auto [caption, width] : {std::pair{"Add To PL/PD", 80}, std::pair{"Primary", 80},
                                  std::pair{"Diagnosis for Selected Orders", 300}}) {
        ui::TListColumn* column = lvDxGrid->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    lvDxGrid->OnClick = [this](rtl::TObject*) { lvDxGridClick(); };
    cbAddToPL = ui::Place<ui::TCheckBox>(this, gbProvDiag, "cbAddToPL", 482, 18, 138, 20);
    cbAddToPL->SetCaption("Add To Problem List");
    // Setting a box from code can raise its click event too. The FSettingBox test lets only clicks
    // of the user change the captions of the selected rows.
    cbAddToPL->OnClick = [this](rtl::TObject*) {
        if (!FSettingBox) cbAddToPLClick();
    };
    cbAddToPDList = ui::Place<ui::TCheckBox>(this, gbProvDiag, "cbAddToPDList", 482, 42, 138, 20);
    cbAddToPDList->SetCaption("Add to Personal Dx List");
    cbAddToPDList->OnClick = [this](rtl::TObject*) {
        if (!FSettingBox) cbAddToPDListClick();
    };
    auto button = [this](const char* Name, const char* Caption, int Left, int Top) {
        auto* b = ui::Place<ui::TButton>(this, this, Name, Left, Top, 75, 25);
        b->SetCaption(Caption);
        return b;
    };
    btnPrimary = button("btnPrimary", "&Primary", 512, 420);
    // The button is created on the form and then moved into the group box, so its bounds are set
    // again relative to the new parent. The same goes for Remove and Select All.
    btnPrimary->SetParent(gbProvDiag);
    btnPrimary->SetBounds(482, 70, 75, 25);
    btnPrimary->OnClick = [this](rtl::TObject*) { btnPrimaryClick(); };
    btnRemove = button("btnRemove", "&Remove", 0, 0);
    btnRemove->SetParent(gbProvDiag);
    btnRemove->SetBounds(482, 100, 75, 25);
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    btnSelectAll = button("btnSelectAll", "&Select All", 0, 0);
    btnSelectAll->SetParent(gbProvDiag);
    btnSelectAll->SetBounds(482, 130, 75, 25);
    btnSelectAll->OnClick = [this](rtl::TObject*) { btnSelectAllClick(); };
    btnOK = button("btnOK", "&OK", 476, 526);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = button("btnCancel", "&Cancel", 557, 526);
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](rtl::TObject*) { btnCancelClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
    OnActivate = [this](rtl::TObject*) { FormActivate(); };
    BuildForm();
}

std::unique_ptr<TBADxRecord> TfrmBALocalDiagnoses::LoadTempRec(const std::string& OrderID) {
    // The zelt:: qualifier picks the free function; without it this method would call itself
    // without end.
    return zelt::LoadTempRec(OrderID);
}

void TfrmBALocalDiagnoses::Enter(int CallerCode, const rtl::TStrings*) {
    (void)CallerCode;   // the consult order dialog is the one caller: the form works on its list
    auto form = rtl::CreateUnique<TfrmBALocalDiagnoses>(ui::Application);
    frmBALocalDiagnoses = form.get();
    // The guard is declared after the form, so it runs first and the global pointer is cleared
    // before the form is destroyed, also when ShowModal throws.
    rtl::TScopeExit clear([] { frmBALocalDiagnoses = nullptr; });
    form->ShowModal();
}

// Loads the grid from BAConsultDxList, collects the offered diagnoses, and derives from them the
// section list and the two hold lists. The derived parts depend on the finished list, so new
// sources have to be added before the sections are built.
void TfrmBALocalDiagnoses::BuildForm() {
    inactiveCodes = 0;
    lblPatientName->SetCaption((Patient ? Patient->Name() : std::string()) + " Selected Orders");
    lvDxGrid->ClearSelection();
    // the diagnoses already chosen, primary first
    for (int i = 0; i < BAConsultDxList.Count() && i < MaxDx; ++i) {
        const std::string line = BAConsultDxList[i];
        // Blank lines after the first make no row, but the first line makes one even when it is
        // empty, with an empty role.
        if (i > 0 && line.size() <= 1) continue;
        ui::TListItem* row = lvDxGrid->Items()->Add();
        // The role comes from the position, not from the line's own first piece. This works
        // because btnOKClick sorts the list, which puts "Primary^..." before "Secondary^...".
        row->SubItems()->Add(i == 0 ? (line.empty() ? "" : "Primary") : "Secondary");
        row->SubItems()->Add(Piece(line, '^', 2));
    }
    rtl::TStringList& offered = BADiagnosis();
    // The list is static and still holds the lines of the previous form, so it is emptied before
    // it is filled again.
    offered.Clear();
    rtl::TStringList form;
    tCallV(&form, "QBWVOK DIAG", {Encounter ? Encounter->Location() : 0, Today()});
    // The first line of the form reply leads the list, while its remaining lines are added at the
    // very end, after the encounter's diagnoses.
    if (form.Count() > 0) offered.Add(form[0]);
    rtl::TStringList problems;
    tCallV(&problems, "QBWVOK ACTPROB", {Patient ? Patient->DFN() : std::string(), Today()});
    if (problems.Count() > 0) {
        offered.Add(std::string("^") + ProblemHeader);
        const int today = static_cast<int>(WQToday());
        for (int i = 1; i < problems.Count(); ++i) {
            const std::string line = problems[i];
            const std::string code = Piece(line, '^', 3), description = Piece(line, '^', 2);
            const std::string ends = Piece(line, '^', 10);
            if (Piece(line, '^', 11) == "#") {
                offered.Add(code + "^" + description + "^#");
                // Only problems that the host flagged are counted for the warning of FormActivate.
                // Those marked below because of their end date are not.
                ++inactiveCodes;
            } else if (ends.empty() || rtl::StrToIntDef(Piece(ends, '.', 1), 0) > today) {
                offered.Add(AttachPLTFactorsToDx(line));
            } else {
                offered.Add(code + "^" + description + "^#");
            }
        }
    }
    std::unique_ptr<rtl::TStringList> personal = rpcGetPersonalDxList(User ? User->RUR() : 0);
    std::vector<std::string> mine;
    for (int i = 0; i < personal->Count(); ++i) mine.push_back((*personal)[i]);
    // Sorted by description without regard to case; entries with equal descriptions keep the order
    // of the reply.
    std::stable_sort(mine.begin(), mine.end(), [](const std::string& a, const std::string& b) {
        return rtl::CompareText(Piece(a, '^', 2), Piece(b, '^', 2)) < 0;
    });
    if (mine.empty()) {
        // The leading "^" makes this message a section title with no lines below it. As it differs
        // from PersonalHeader, the personal hold list stays empty.
        offered.Add("^NO Personal Diagnoses Available");
    } else {
        offered.Add(std::string("^") + PersonalHeader);
        for (const std::string& line : mine) offered.Add(Piece(line, '^', 1) + "^" + Piece(line, '^', 2));
    }
    const rtl::TStringList& encounter = BAPCEDiagList();
    for (int i = 0; i < encounter.Count(); ++i) {
        const std::string line = encounter[i];
        // Header lines, which start with "^", are kept whole; diagnosis lines are cut to code and
        // description.
        offered.Add(line.rfind('^', 0) == 0 ? line : Piece(line, '^', 1) + "^" + Piece(line, '^', 2));
    }
    for (int i = 1; i < form.Count(); ++i) offered.Add(form[i]);
    // the sections
    lbSections->Clear();
    for (int i = 0; i < offered.Count(); ++i) {
        const std::string line = offered[i];
        // An empty first piece is what marks a header, here and in ListSection, so a diagnosis
        // line must have a code.
        if (line.rfind('^', 0) != 0) continue;
        const std::string name = Piece(line, '^', 2);
        lbSections->Items()->Add(std::to_string(i) + "^" + name + "^" + (name.empty() ? "<No Section Name>" : name));
    }
    lbOrders->Clear();
    for (int i = 0; i < BAtmpOrderList.Count(); ++i)
        lbOrders->Items()->Add(rtl::StringReplace(BAtmpOrderList[i], "\r\n", "  ", rtl::rfReplaceAll));
    ProblemDxHoldList.Clear();
    PersonalDxHoldList.Clear();
    // Walks the offered lines and remembers which header was passed last. A header other than the
    // two known ones sets None, so encounter diagnoses do not get into the hold lists.
    enum { None, InProblems, InPersonal } part = None;
    for (int i = 0; i < offered.Count(); ++i) {
        const std::string line = offered[i];
        if (line.rfind('^', 0) == 0) {
            const std::string name = Piece(line, '^', 2);
            part = name == ProblemHeader ? InProblems : name == PersonalHeader ? InPersonal : None;
            if (part == InProblems && lbSections->Count() > 0) lbSections->SetItemIndex(0);
            continue;
        }
        if (part == InProblems) {
            if (line.find(')') != std::string::npos) {
                // Turning the parentheses into "^" cuts off what they enclose: "401.9^Chest pain
                // (SC)" becomes "401.9^Chest pain ^SC^" and is stored as "Chestpain:401.9". Losing
                // the blanks does no harm, since OnList compares only the code.
                const std::string split = Replaced(Replaced(line, '(', '^'), ')', '^');
                ProblemDxHoldList.Add(WithoutBlanks(Piece(split, '^', 2) + ":" + Piece(split, '^', 1)));
            } else {
                ProblemDxHoldList.Add(Piece(line, '^', 2) + ":" + Piece(line, '^', 1));
            }
        } else if (part == InPersonal) {
            PersonalDxHoldList.Add(Piece(line, '^', 2) + ":" + Piece(line, '^', 1));
        }
    }
    cbAddToPL->SetChecked(false);
    cbAddToPL->SetEnabled(false);
    cbAddToPDList->SetChecked(false);
    cbAddToPDList->SetEnabled(false);
    lvDxGrid->ClearSelection();
}

void TfrmBALocalDiagnoses::FormShow() {
    if (lbSections->Count() == 0) return;
    lbSections->SetSelected(0, false);
    // Fills the code list for the first section, so the form does not open with a section list and
    // no codes beside it.
    ListSection(Piece(lbSections->Items()->Strings(0), '^', 2));
}

void TfrmBALocalDiagnoses::FormActivate() {
    // BAFWarningShown lives outside the form, so neither a later activation nor a newly made form
    // repeats the warning while it is set.
    if (inactiveCodes <= 0 || BAFWarningShown) return;
    InfoBox(InactiveCodesWarning(inactiveCodes), "Inactive ICD Codes Found", ui::MB_ICONWARNING | ui::MB_OK);
    BAFWarningShown = true;
}

// Shows the lines between the named header and the next one. An unknown name leaves the code list
// empty.
void TfrmBALocalDiagnoses::ListSection(const std::string& Name) {
    lbDiagnosis->Clear();
    const rtl::TStringList& offered = BADiagnosis();
    int start = -1;
    for (int i = 0; i < offered.Count() && start < 0; ++i)
        if (Piece(offered[i], '^', 2) == Name) start = i;
    if (start < 0) return;
    for (int i = start + 1; i < offered.Count(); ++i) {
        const std::string line = offered[i];
        if (Piece(line, '^', 1).empty()) break;
        // The first two pieces change places: "401.9^Hypertension" is listed as
        // "Hypertension^401.9^" plus the mark, and lbDiagnosisClick reads the pieces in that
        // order.
        lbDiagnosis->Items()->Add(Piece(line, '^', 2) + "^" + Piece(line, '^', 1) + "^" + std::string(8, ' ') +
                                  Piece(line, '^', 3));
    }
}

void TfrmBALocalDiagnoses::lbSectionsClick() {
    int index = -1;
    for (int i = 0; i < lbSections->Count() && index < 0; ++i)
        if (lbSections->Selected(i)) index = i;
    // A selected row takes precedence; the item index serves when no row is reported as selected.
    if (index < 0) index = lbSections->ItemIndex();
    if (index < 0) return;
    // The boxes describe the selected grid rows, so they are switched off together with the
    // selection. The marks already in the row captions remain.
    lvDxGrid->ClearSelection();
    for (ui::TCheckBox* box : {cbAddToPL, cbAddToPDList}) {
        SetBoxChecked(box, false);
        box->SetEnabled(false);
    }
    FDxSection = Piece(lbSections->Items()->Strings(index), '^', 2);
    ListSection(FDxSection);
}

// The code alone decides, so the same code under another description counts as a duplicate.
bool TfrmBALocalDiagnoses::HasCode(const std::string& Code) const {
    for (int i = 0; i < lvDxGrid->Items()->Count(); ++i)
        if (CodeOfGrid(Dx(lvDxGrid->Items()->Item(i))) == Code) return true;
    return false;
}

// Adds a row unless the grid is full, in which case it shows a message and leaves the rows alone.
// Nothing is returned, so a caller that must know compares the row count before and after.
void TfrmBALocalDiagnoses::AddToGrid(const std::string& GridText) {
    if (lvDxGrid->Items()->Count() >= MaxDx) {
        lvDxGrid->ClearSelection();
        ui::ShowMessage("A maximum of 4 diagnosis can be selected");
        return;
    }
    // The first row of an empty grid becomes Primary and later ones Secondary, so adding a row
    // does not create a second primary.
    const bool first = lvDxGrid->Items()->Count() == 0;
    if (!first) lvDxGrid->ClearSelection();
    ui::TListItem* row = lvDxGrid->Items()->Add();
    row->SubItems()->Add(first ? "Primary" : "Secondary");
    row->SubItems()->Add(GridText);
}

void TfrmBALocalDiagnoses::lbDiagnosisClick() {
    const int index = lbDiagnosis->ItemIndex();
    if (index < 0) return;
    // The colon separates description and code in the grid, so one in the description must go
    // first: "Pain: chest^786.50" becomes "Pain  chest:786.50".
    const std::string item = Replaced(lbDiagnosis->Items()->Strings(index), ':', ' ');
    const std::string text = Piece(item, '^', 1) + ":" + Piece(item, '^', 2);
    const std::string code = Piece(item, '^', 2);
    // The code is checked for the encounter's date and time, or for 0 without an encounter. A code
    // that fails leaves the grid as it was.
    if (!IsICD9CodeActive(code, "ICD", Encounter ? Encounter->DateTime() : 0)) {
        InfoBox("The diagnosis code (" + code + ") is not active as of today's date,\r\nPlease select another.",
                "Inactive Code", ui::MB_ICONWARNING | ui::MB_OK);
        return;
    }
    if (HasCode(code)) {
        lvDxGrid->ClearSelection();
        // The last index is valid here because HasCode has just found at least one row.
        lvDxGrid->Items()->Item(lvDxGrid->Items()->Count() - 1)->SetSelected(true);
        InfoBox("Diagnosis (" + code + ") has already been selected.", "Duplicate Diagnosis.", ui::MB_ICONINFORMATION);
        return;
    }
    AddToGrid(text);
    // AddToGrid selects no row, so with nothing selected the boxes end up cleared and disabled
    // until a row is clicked.
    UpdateBoxesFor(text);
}

void TfrmBALocalDiagnoses::btnOtherClick() {
    lvDxGrid->ClearSelection();
    BAPersonalDX = true;
    std::string answer;
    LexiconLookup(answer, LX_ICD, 0);
    if (answer.empty()) return;   // the mark stays, as after any cancelled lookup
    BAPersonalDX = false;
    // The answer has the form code ^ description ^ lexicon IEN; the grid text turns the first two
    // around.
    const std::string code = Piece(answer, '^', 1);
    const std::string text = Piece(answer, '^', 2) + ":" + code;
    if (!HasCode(code)) {
        const int before = lvDxGrid->Items()->Count();
        AddToGrid(text);
        // The IEN is kept only if the row was really added, as AddToGrid refuses a fifth one.
        // btnOKClick later looks it up by code for the personal list.
        if (lvDxGrid->Items()->Count() > before) lexIENHoldList.Add(code + "^" + Piece(answer, '^', 3));
    }
    UpdateBoxesFor(text);
}

// Keeps the rule that a grid with rows has a primary: if no row has the role, the first row gets
// it. An existing primary is left where it is.
void TfrmBALocalDiagnoses::EnsurePrimary() {
    ui::TListItems* rows = lvDxGrid->Items();
    if (rows->Count() == 0) return;
    for (int i = 0; i < rows->Count(); ++i)
        if (Role(rows->Item(i)) == "Primary") return;
    SetRole(rows->Item(0), "Primary");
}

void TfrmBALocalDiagnoses::btnPrimaryClick() {
    ui::TListItems* rows = lvDxGrid->Items();
    if (rows->Count() == 0) return;
    bool primary = false;
    for (int i = 0; i < rows->Count(); ++i) {
        ui::TListItem* row = rows->Item(i);
        if (!row->Selected()) {
            SetRole(row, "Secondary");
        } else if (!primary) {
            SetRole(row, "Primary");
            primary = true;
        }
    }
    // With no row selected the loop has made every row Secondary, so the first row becomes the
    // primary again.
    if (!primary) EnsurePrimary();
}

void TfrmBALocalDiagnoses::btnRemoveClick() {
    deleteDX = true;
    // The guard resets the flag on every way out, since lvDxGridClick would otherwise ignore all
    // later clicks.
    rtl::TScopeExit done([] { deleteDX = false; });
    ui::TListItems* rows = lvDxGrid->Items();
    rows->BeginUpdate();
    // Runs from the end because a deletion moves up the rows behind it. With rows 1 and 2
    // selected, deleting 2 first leaves row 1 in its place.
    for (int i = rows->Count() - 1; i >= 0; --i)
        if (rows->Item(i)->Selected()) rows->Delete(i);
    rows->EndUpdate();
    for (ui::TCheckBox* box : {cbAddToPL, cbAddToPDList}) {
        SetBoxChecked(box, false);
        box->SetEnabled(false);
    }
    lvDxGrid->ClearSelection();
    // The deleted rows may have included the primary, so the role is given out again among those
    // that are left.
    EnsurePrimary();
    if (rows->Count() == 0) displayDXCode.clear();
}

void TfrmBALocalDiagnoses::btnSelectAllClick() {
    ui::TListItems* rows = lvDxGrid->Items();
    // The boxes are tested again for each row because UpdateBoxesFor can disable both, after which
    // the remaining rows are skipped.
    for (int i = 0; i < rows->Count(); ++i)
        if (cbAddToPL->Enabled() || cbAddToPDList->Enabled()) UpdateBoxesFor(Dx(rows->Item(i)));
    lvDxGrid->SelectAll();
    if (lvDxGrid->CanFocus()) lvDxGrid->SetFocus();
}

// Every change of a box after the form is built goes through here, except the user's own clicks,
// so that the click handlers stay quiet and the row captions are not overwritten.
void TfrmBALocalDiagnoses::SetBoxChecked(ui::TCheckBox* Box, bool Checked) {
    FSettingBox = true;
    rtl::TScopeExit done([this] { FSettingBox = false; });
    Box->SetChecked(Checked);
}

// Decides which boxes can be used for one diagnosis. A code already on a list cannot be added to
// it again, so one found only on the problem list leaves just the personal box enabled.
void TfrmBALocalDiagnoses::UpdateBoxesFor(const std::string& GridText) {
    ui::TListItems* rows = lvDxGrid->Items();
    // If a box is checked and a selected row already carries a mark, the boxes are left alone, so
    // the choice on display is not wiped.
    if (cbAddToPL->Checked() || cbAddToPDList->Checked())
        for (int i = 0; i < rows->Count(); ++i) {
            const std::string caption = rows->Item(i)->Caption();
            if (rows->Item(i)->Selected() &&
                (caption.find("PD") != std::string::npos || caption.find("PL") != std::string::npos))
                return;
        }
    SetBoxChecked(cbAddToPL, false);
    SetBoxChecked(cbAddToPDList, false);
    if (lvDxGrid->SelCount() == 0) {
        cbAddToPL->SetEnabled(false);
        cbAddToPDList->SetEnabled(false);
        return;
    }
    const std::string code = CodeOfGrid(GridText);
    cbAddToPL->SetEnabled(!OnList(ProblemDxHoldList, code));
    cbAddToPDList->SetEnabled(!OnList(PersonalDxHoldList, code));
}

void TfrmBALocalDiagnoses::lvDxGridClick() {
    if (deleteDX) return;
    ui::TListItems* rows = lvDxGrid->Items();
    if (lvDxGrid->SelCount() < 2) {
        // First the boxes are enabled for the selected row's code; the loop after it then restores
        // the checks from the mark in the row's caption. An unmarked row keeps the boxes as
        // UpdateBoxesFor left them.
        for (int i = 0; i < rows->Count(); ++i)
            if (rows->Item(i)->Selected()) UpdateBoxesFor(Dx(rows->Item(i)));
        for (int i = 0; i < rows->Count(); ++i) {
            ui::TListItem* row = rows->Item(i);
            if (!row->Selected()) continue;
            const std::string caption = row->Caption();
            const bool pl = caption == "PL/PD" || caption == "PL", pd = caption == "PL/PD" || caption == "PD";
            if (!pl && !pd) continue;
            const std::string code = CodeOfGrid(Dx(row));
            cbAddToPL->SetEnabled(!OnList(ProblemDxHoldList, code));
            cbAddToPDList->SetEnabled(!OnList(PersonalDxHoldList, code));
            const bool changed = cbAddToPL->Checked() != pl || cbAddToPDList->Checked() != pd;
            SetBoxChecked(cbAddToPL, pl);
            SetBoxChecked(cbAddToPDList, pd);
            if (changed) SetCaptionsFromBoxes();
        }
        return;
    }
    // For several rows a box is enabled only if none of their codes is on that list. With two rows
    // of which one is a known problem, the problem list box is disabled for both. The checks start
    // empty, but the captions keep their marks.
    bool onProblems = false, onPersonal = false;
    for (int i = 0; i < rows->Count(); ++i) {
        if (!rows->Item(i)->Selected()) continue;
        const std::string code = CodeOfGrid(Dx(rows->Item(i)));
        onProblems = onProblems || OnList(ProblemDxHoldList, code);
        onPersonal = onPersonal || OnList(PersonalDxHoldList, code);
    }
    SetBoxChecked(cbAddToPL, false);
    SetBoxChecked(cbAddToPDList, false);
    cbAddToPL->SetEnabled(!onProblems);
    cbAddToPDList->SetEnabled(!onPersonal);
}

// Stores the state of both boxes as the caption of each selected row, where btnOKClick later reads
// it. Clearing both boxes empties the caption and so takes back the mark.
void TfrmBALocalDiagnoses::SetCaptionsFromBoxes() {
    const bool pl = cbAddToPL->Checked(), pd = cbAddToPDList->Checked();
    const std::string caption = pl && pd ? "PL/PD" : pl ? "PL" : pd ? "PD" : "";
    ui::TListItems* rows = lvDxGrid->Items();
    for (int i = 0; i < rows->Count(); ++i)
        if (rows->Item(i)->Selected()) rows->Item(i)->SetCaption(caption);
    if (lvDxGrid->CanFocus()) lvDxGrid->SetFocus();
    EnsurePrimary();
}

void TfrmBALocalDiagnoses::cbAddToPLClick() { SetCaptionsFromBoxes(); }
void TfrmBALocalDiagnoses::cbAddToPDListClick() { SetCaptionsFromBoxes(); }

// Saves the choice in three steps: the order's diagnoses, the problem list and the personal list.
// All three read the grid, so the rows are cleared only at the end.
void TfrmBALocalDiagnoses::btnOKClick() {
    ui::TListItems* rows = lvDxGrid->Items();
    if (rows->Count() == 0) {
        BAConsultDxList.Clear();
    } else {
        BAConsultDxList.Clear();
        for (int i = 0; i < rows->Count(); ++i) BAConsultDxList.Add(Role(rows->Item(i)) + "^" + Dx(rows->Item(i)));
        // Sorting puts "Primary" before "Secondary", and BuildForm relies on that when it gives
        // the first line the primary role.
        BAConsultDxList.Sort();
        for (int i = 0; i < rows->Count(); ++i)
            if (Role(rows->Item(i)) == "Primary") displayDXCode = Dx(rows->Item(i));
    }
    consultQuickOrder = false;
    // the problem list; the ill-defined code is never filed
    for (int i = 0; i < rows->Count(); ++i) {
        ui::TListItem* row = rows->Item(i);
        // Matches "PL" as well as "PL/PD"; the search for "PD" further down works the same way, so
        // a row with both marks is filed in both lists.
        if (row->Caption().find("PL") == std::string::npos) continue;
        const std::string dx = Dx(row);
        const std::string code = Piece(dx, ':', 2);
        if (code == "799.9") continue;
        std::unique_ptr<rtl::TStringList> fields = TBAPLRec::BuildProblemListDxEntry(code + "^" + Piece(dx, ':', 1));
        // The text is DFN ^ name ^, or "^^" without a patient, so the number of pieces stays the
        // same.
        const std::string patient = (Patient ? Patient->DFN() + "^" + Patient->Name() : std::string("^")) + "^";
        // One call is made for each marked row. If BAPLPt has not been loaded, its value is sent
        // as an empty string.
        CallV("QBQQPL ADD SAVE", {patient, std::to_string(Encounter ? Encounter->Provider() : 0),
                                  BAPLPt ? BAPLPt->PtQZMC : std::string(),
                                  static_cast<const rtl::TStrings*>(fields.get())});
    }
    // the personal list
    rtl::TStringList codes;
    // Keeps a code that occurs in more than one row from being sent twice.
    std::vector<std::string> seen;
    for (int i = 0; i < rows->Count(); ++i) {
        ui::TListItem* row = rows->Item(i);
        if (row->Caption().find("PD") == std::string::npos) continue;
        const std::string code = CodeOfGrid(Dx(row));
        if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
        seen.push_back(code);
        std::string line = code;
        // A code found through the lexicon is sent as code ^ IEN, the line kept by btnOtherClick;
        // one picked from a section has no such line and goes alone.
        for (int l = 0; l < lexIENHoldList.Count(); ++l)
            if (Piece(lexIENHoldList[l], '^', 1) == code) {
                line = lexIENHoldList[l];
                break;
            }
        codes.Add(line);
    }
    // All personal codes go in a single call, which is left out when no row was marked.
    if (codes.Count() > 0) rpcAddToPersonalDxList(User ? User->RUR() : 0, codes);
    rows->Clear();
    SetModalResult(ui::mrOk);
}

// BAConsultDxList is not touched, so the diagnoses chosen before the form was opened stay. The
// text "DXCANCEL" in displayDXCode is what sets this way out apart from OK.
void TfrmBALocalDiagnoses::btnCancelClick() {
    lvDxGrid->Items()->Clear();
    displayDXCode = "DXCANCEL";
    SetModalResult(ui::mrCancel);
}

}  // namespace zelt
