/*
 * Edits the user's personal diagnosis codes in a modal dialog with two feeding lists and one
 * target list. BuildForm fills DxList from two host calls. ListSection then shows one section of
 * DxList at a time. Add, Other and Remove change only the personal list on screen and record each
 * change in newDxLst or delDxLst; btnOKClick sends those two to the host and btnCancelClick drops
 * them. The pending lists live at file scope rather than in the form, so every path that ends or
 * starts an edit clears them.
 */
#include "orders/fBAOptionsDiagnoses.h"

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/UBACore.h"
#include "orders/fBALocalDiagnoses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The offered lines with section headers, the problems' reply, and the pending changes: codes
// (or code ^ lexicon IEN) to add and codes to remove.
rtl::TStringList DxList, Problems, newDxLst, delDxLst;
// The text of the last lexicon pick, description then code, kept for the message that turns down
// an inactive code.
std::string BADxCode;

// The cast keeps the date a whole number, so the text sent to the host has no decimal part.
std::string Today() { return std::to_string(static_cast<int64_t>(WQToday())); }

// The date against which every code here is checked for being active; 0 when there is no
// encounter.
double EncounterDate() { return Encounter ? Encounter->DateTime() : 0; }

// A code as the host knows it: without the inactive mark and the blanks before it.
std::string BareCode(const std::string& Code) {
    // Taking the piece before the first # leaves the padding blanks, which the two loops then
    // trim: "250.00    #" becomes "250.00    " and then "250.00". A code without a mark comes
    // through unchanged apart from outer blanks.
    std::string code = Piece(Code, '#', 1);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    while (!code.empty() && code.front() == ' ') code.erase(0, 1);
    return code;
}

// Sorts on the whole stored line, not on the pieces shown. Diagnosis rows begin with the
// description and so sort by it, while personal rows begin with the code and sort by that. The
// list is emptied and refilled from text alone, so row numbers taken before the call no longer
// hold.
void SortedList(TQBListBox* List) {
    rtl::TStringList items;
    for (int i = 0; i < List->Count(); ++i) items.Add(List->Items()->Strings(i));
    items.Sort();
    List->Clear();
    for (int i = 0; i < items.Count(); ++i) List->Items()->Add(items[i]);
}

}  // namespace

TfrmBAOptionsDiagnoses::TfrmBAOptionsDiagnoses(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmBAOptionsDiagnoses");
    FAutoSizeDisabled = true;   // the panels align, and the splitters' widths stay when resized
    SetCaption("Personal Diagnoses List");
    Constraints()->SetMinWidth(200);
    Constraints()->SetMinHeight(100);
    SetClientSize(600, 410);
    // the title above, the buttons below, and between them the three lists side by side: the
    // two on the left are widened by their splitters, the personal list takes the rest
    auto* pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 600, 26);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblTitle = ui::Place<ui::TStaticText>(this, pnlTop, "lblTitle", 8, 6, 300, 16);
    lblTitle->SetCaption("Personal Diagnoses List");
    auto* pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 370, 600, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlMain = ui::Place<ui::TPanel>(this, this, "pnlMain", 0, 26, 600, 344);
    pnlMain->SetAlign(ui::alClient);
    pnlMain->SetBevelOuter(ui::bvNone);
    pnlMain->SetBorderWidth(8);
    pnlMain->Constraints()->SetMinWidth(576);
    pnlMain->Constraints()->SetMinHeight(344);
    // a column: its header over its list, the header's one section as wide as the list
    auto column = [this](const char* Name, ui::TAlign Align, int Left, int Width, ui::THeaderControl*& Header,
                         const char* HeaderName, const char* Text, TQBListBox*& List, const char* ListName) {
        // The panel is placed inside pnlMain and the header and list inside the panel, so moving a
        // splitter resizes a column as a whole. Header and List are references to the form's
        // fields, which this call fills in.
        auto* panel = ui::Place<ui::TPanel>(this, pnlMain, Name, Left, 0, Width, 334);
        panel->SetAlign(Align);
        panel->SetBevelOuter(ui::bvNone);
        Header = ui::Place<ui::THeaderControl>(this, panel, HeaderName, 0, 0, Width, 20);
        Header->SetAlign(ui::alTop);
        ui::THeaderSection* section = Header->Sections()->Add();
        section->SetText(Text);
        section->SetWidth(Width);
        List = ui::Place<TQBListBox>(this, panel, ListName, 0, 20, Width, 314);
        List->SetAlign(ui::alClient);
        // The handler outlives this call, so it captures copies of the two pointers and not the
        // reference parameters. It keeps the header section as wide as the list after a splitter
        // has moved.
        panel->OnResize = [Header, List = List](rtl::TObject*) {
            if (Header->Sections()->Count() > 0) Header->Sections()->Items(0)->SetWidth(List->Width());
        };
        return panel;
    };
    // The left edges follow from the widths: 8 + 150 puts the first splitter at 158, its 4 pixels
    // put the next column at 162, and 162 + 190 puts the second splitter at 352. The buttons take
    // 356 to 440, and the personal list fills what is left. A changed width has to be carried
    // through the later positions.
    pnlSections = column("pnlSections", ui::alLeft, 8, 150, hdrSections, "hdrSections", "Diagnoses Sections", lbSections,
                         "lbSections");
    splSections = ui::Place<ui::TSplitter>(this, pnlMain, "splSections", 158, 0, 4, 334);
    splSections->SetAlign(ui::alLeft);
    pnlDiagnosis = column("pnlDiagnosis", ui::alLeft, 162, 190, hdrDiagnosis, "hdrDiagnosis", "Diagnoses to add",
                          lbDiagnosis, "lbDiagnosis");
    splDiagnosis = ui::Place<ui::TSplitter>(this, pnlMain, "splDiagnosis", 352, 0, 4, 334);
    splDiagnosis->SetAlign(ui::alLeft);
    auto* pnlButtons = ui::Place<ui::TPanel>(this, pnlMain, "pnlButtons", 356, 0, 84, 334);
    pnlButtons->SetAlign(ui::alLeft);
    pnlButtons->SetBevelOuter(ui::bvNone);
    pnlPersonal = column("pnlPersonal", ui::alClient, 440, 152, hdrPersonal, "hdrPersonal", "Diagnoses Codes",
                         lbPersonalDx, "lbPersonalDx");
    hdrPersonal->OnSectionClick = [this](ui::THeaderControl*, ui::THeaderSection*) { SortPersonal(); };
    // Rows hold three pieces, line number in DxList, real section name and shown name; just the
    // third is displayed, and the handlers look sections up by the second.
    lbSections->SetPieces("3");
    lbSections->OnClick = [this](rtl::TObject*) { lbSectionsClick(); };
    lbSections->OnEnter = [this](rtl::TObject*) { lbSectionsEnter(); };
    lbDiagnosis->SetPieces("1,2,3");
    lbDiagnosis->SetMultiSelect(true);
    lbDiagnosis->OnClick = [this](rtl::TObject*) { lbDiagnosisClick(); };
    // Both events lead to the same handler, so the Add button follows the selection whichever of
    // them reports the change.
    lbDiagnosis->OnChange = [this](rtl::TObject*) { lbDiagnosisClick(); };
    lbDiagnosis->OnEnter = [this](rtl::TObject*) { lbDiagnosisEnter(); };
    btnAdd = ui::Place<ui::TButton>(this, pnlButtons, "btnAdd", 4, 94, 75, 25);
    btnAdd->SetCaption("&Add");
    btnAdd->SetEnabled(false);
    btnAdd->OnClick = [this](rtl::TObject*) { btnAddClick(); };
    btnRemove = ui::Place<ui::TButton>(this, pnlButtons, "btnRemove", 4, 134, 75, 25);
    btnRemove->SetCaption("&Remove");
    btnRemove->SetEnabled(false);
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    // Rows are stored as code ^ description but shown with the description first. Code that reads
    // a row must use the stored order, where piece 1 is the code.
    lbPersonalDx->SetPieces("2,1,3");
    lbPersonalDx->SetMultiSelect(true);
    lbPersonalDx->SetColor(ui::clInfoBk);
    lbPersonalDx->OnClick = [this](rtl::TObject*) { lbPersonalDxClick(); };
    btnOther = ui::Place<ui::TButton>(this, pnlBottom, "btnOther", 8, 8, 120, 25);
    btnOther->SetCaption("Other &Diagnoses");
    btnOther->OnClick = [this](rtl::TObject*) { btnOtherClick(); };
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 436, 8, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetEnabled(false);
    btnOK->SetAnchors(ui::akRight | ui::akTop);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 517, 8, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akTop);
    btnCancel->OnClick = [this](rtl::TObject*) { btnCancelClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
    OnActivate = [this](rtl::TObject*) { FormActivate(); };
    // Comes last because it fills list boxes and sets a button that must already have been
    // created.
    BuildForm();
}

void TfrmBAOptionsDiagnoses::BuildForm() {
    inactiveCodes = 0;
    // These lists outlast the form, so changes left from an earlier dialog would otherwise be sent
    // with this one's.
    newDxLst.Clear();
    delDxLst.Clear();
    SetCaption("Personal Diagnoses List for " + (User ? User->Name() : std::string()));
    DxList.Clear();
    rtl::TStringList form;
    tCallV(&form, "QBWVOK DIAG", {Encounter ? Encounter->Location() : 0, Today()});
    // DxList is built in a fixed order: the form's first line, then the problems under a header of
    // their own, then the rest of the form. ListSection relies on each header standing directly
    // above its codes.
    if (form.Count() > 0) DxList.Add(form[0]);
    Problems.Clear();
    tCallV(&Problems, "QBWVOK ACTPROB", {Patient ? Patient->DFN() : std::string(), Today()});
    if (Problems.Count() > 0) {
        DxList.Add("^Problem List Items");
        const int today = static_cast<int>(WQToday());
        // Starts at 1 because the first line of the reply is not treated as a problem.
        for (int i = 1; i < Problems.Count(); ++i) {
            const std::string line = Problems[i];
            const std::string ends = Piece(line, '^', 10);
            // A problem is inactive when piece 11 is # or when its end date in piece 10 has come.
            // The time after the point is cut off first: with today as 3240115, an end of
            // 3240110.0930 is compared as 3240110 and counts as ended, and so does an end dated
            // today. An empty end date never marks a problem.
            const bool inactive = Piece(line, '^', 11) == "#" ||
                                  (!ends.empty() && rtl::StrToIntDef(Piece(ends, '.', 1), 0) <= today);
            // Turns the problem's pieces round into code ^ description, the layout ListSection
            // expects of every line that is not a header.
            DxList.Add(Piece(line, '^', 3) + "^" + Piece(line, '^', 2) + (inactive ? "^#" : ""));
        }
    }
    for (int i = 1; i < form.Count(); ++i) DxList.Add(form[i]);
    lbSections->Clear();
    for (int i = 0; i < DxList.Count(); ++i) {
        const std::string line = DxList[i];
        // Searching backwards from position 0 can match only at the start, so this tests whether
        // the line begins with ^. Such a line has no code in piece 1 and is a section header.
        if (line.rfind('^', 0) != 0) continue;
        const std::string name = Piece(line, '^', 2);
        lbSections->Items()->Add(std::to_string(i) + "^" + name + "^" + (name.empty() ? "<No Section Name>" : name));
    }
    lbPersonalDx->Clear();
    std::unique_ptr<rtl::TStringList> personal = rpcGetPersonalDxList(User ? User->RUR() : 0);
    for (int i = 0; i < personal->Count(); ++i) {
        const std::string line = (*personal)[i];
        const std::string code = Piece(line, '^', 1);
        // An inactive code gets its mark inside piece 1, so the mark is part of what later reads
        // of that piece return. btnRemoveClick strips it again with BareCode.
        lbPersonalDx->Items()->Add(IsICD9CodeActive(code, "ICD", EncounterDate())
                                       ? line
                                       : code + "  #^" + Piece(line, '^', 2));
    }
    SortedList(lbPersonalDx);
    btnOK->SetEnabled(false);
}

void TfrmBAOptionsDiagnoses::FormShow() {
    // Fills the diagnosis list from the first section without waiting for a click. This also
    // counts that section's inactive codes, which FormActivate reads.
    if (lbSections->Count() > 0) ListSection(Piece(lbSections->Items()->Strings(0), '^', 2));
    if (lbSections->CanFocus()) lbSections->SetFocus();
}

void TfrmBAOptionsDiagnoses::FormActivate() {
    // BAFWarningShown is set after the message, so later activations and later dialogs stay quiet.
    if (inactiveCodes <= 0 || BAFWarningShown) return;
    InfoBox(InactiveCodesWarning(inactiveCodes), "Inactive ICD Codes Found", ui::MB_ICONWARNING | ui::MB_OK);
    BAFWarningShown = true;
}

void TfrmBAOptionsDiagnoses::ListSection(const std::string& Name) {
    lbDiagnosis->Clear();
    int start = -1;
    // The search stops at the first header whose name matches; when there is none, start stays -1
    // and the list is left empty.
    for (int i = 0; i < DxList.Count() && start < 0; ++i)
        if (DxList[i].rfind('^', 0) == 0 && Piece(DxList[i], '^', 2) == Name) start = i;
    if (start >= 0)
        for (int i = start + 1; i < DxList.Count(); ++i) {
            const std::string line = DxList[i];
            const std::string code = Piece(line, '^', 1);
            // A line without a code is the next section's header, or a blank line, and ends this
            // section.
            if (code.empty()) break;
            // The description goes first so that the list sorts by it. The code becomes piece 2,
            // and an inactive code carries its # there.
            std::string item = Piece(line, '^', 2) + "^" + code;
            if (!IsICD9CodeActive(code, "ICD", EncounterDate())) {
                item += "    #";
                ++inactiveCodes;
            }
            lbDiagnosis->Items()->Add(item);
        }
    SortedList(lbDiagnosis);
    // The refilled list has nothing selected, so there is nothing to add yet.
    btnAdd->SetEnabled(false);
}

void TfrmBAOptionsDiagnoses::lbSectionsClick() {
    const int index = lbSections->ItemIndex();
    if (index >= 0) ListSection(Piece(lbSections->Items()->Strings(index), '^', 2));
}

void TfrmBAOptionsDiagnoses::lbSectionsEnter() {
    // Gives keyboard users a current row on entry but leaves an existing choice alone.
    if (lbSections->Count() > 0 && lbSections->ItemIndex() < 0) lbSections->SetItemIndex(0);
}

void TfrmBAOptionsDiagnoses::lbDiagnosisClick() {
    btnAdd->SetEnabled(lbDiagnosis->Count() > 0 && lbDiagnosis->SelCount() > 0);
}

void TfrmBAOptionsDiagnoses::lbDiagnosisEnter() {
    if (lbDiagnosis->Count() > 0 && lbDiagnosis->SelCount() == 0) lbDiagnosis->SetSelected(0, true);
    // Called directly so that Add is right on entry, even if selecting a row in code raises no
    // event.
    lbDiagnosisClick();
}

void TfrmBAOptionsDiagnoses::lbPersonalDxClick() { btnRemove->SetEnabled(lbPersonalDx->SelCount() > 0); }

// Compares piece 1 exactly, including any inactive mark in it. Because added rows go into this
// list at once, it also finds codes not yet sent to the host.
bool TfrmBAOptionsDiagnoses::OnPersonalList(const std::string& Code) const {
    for (int i = 0; i < lbPersonalDx->Count(); ++i)
        if (Piece(lbPersonalDx->Items()->Strings(i), '^', 1) == Code) return true;
    return false;
}

// OK is available only while a change is pending, so this must run after each step that alters
// newDxLst or delDxLst.
void TfrmBAOptionsDiagnoses::UpdateOK() { btnOK->SetEnabled(newDxLst.Count() > 0 || delDxLst.Count() > 0); }

void TfrmBAOptionsDiagnoses::btnAddClick() {
    for (int i = 0; i < lbDiagnosis->Count(); ++i) {
        if (!lbDiagnosis->Selected(i)) continue;
        const std::string item = lbDiagnosis->Items()->Strings(i);
        const std::string code = Piece(item, '^', 2);
        // Each accepted row joins the personal list within the loop, so a second selected row with
        // the same code is skipped here too.
        if (OnPersonalList(code)) continue;
        if (!IsICD9CodeActive(code, "ICD", EncounterDate())) {
            InfoBox("The diagnosis code (" + BareCode(code) + ") is not active as of today's date,\r\nPlease select another.",
                    "#", ui::MB_ICONWARNING | ui::MB_OK);
            continue;
        }
        // The pending entry and the visible row are added together; btnRemoveClick depends on
        // finding both under the same code.
        newDxLst.Add(code);
        lbPersonalDx->Items()->Add(code + "^" + Piece(item, '^', 1));
    }
    SortedList(lbPersonalDx);
    btnAdd->SetEnabled(false);
    for (int i = 0; i < lbDiagnosis->Count(); ++i) lbDiagnosis->SetSelected(i, false);
    UpdateOK();
}

void TfrmBAOptionsDiagnoses::btnOtherClick() {
    BAPersonalDX = true;
    BADxCode.clear();
    std::string answer;
    LexiconLookup(answer, LX_ICD, 0);
    if (answer.empty()) return;
    const std::string code = Piece(answer, '^', 1), description = Piece(answer, '^', 2);
    const std::string lexIEN = Piece(answer, '^', 3);
    BADxCode = description + "  " + code;
    if (!OnPersonalList(code)) {
        if (IsICD9CodeActive(code, "ICD", EncounterDate())) {
            lbPersonalDx->Items()->Add(code + "^" + description);
            SortedList(lbPersonalDx);
            // A lexicon pick keeps its entry number as a second piece when it has one. The code
            // stays in piece 1 in both forms, so removal can match either.
            newDxLst.Add(lexIEN.empty() ? code : code + "^" + lexIEN);
        } else {
            InfoBox("The diagnosis code (" + BADxCode + ") is not active as of today's date,\r\nPlease select another.",
                    "#", ui::MB_ICONWARNING | ui::MB_OK);
        }
    }
    BAPersonalDX = false;
    UpdateOK();
}

void TfrmBAOptionsDiagnoses::btnRemoveClick() {
    for (int i = 0; i < lbPersonalDx->Count(); ++i) {
        if (!lbPersonalDx->Selected(i)) continue;
        const std::string code = Piece(lbPersonalDx->Items()->Strings(i), '^', 1);
        // an entry marked inactive goes to the host under its code proper
        delDxLst.Add(BareCode(code));
        // A code added in this dialog is also withdrawn from the pending additions; otherwise OK
        // would delete it and then add it back. One match is enough, since OnPersonalList keeps a
        // code from being added twice.
        for (int n = 0; n < newDxLst.Count(); ++n)
            if (Piece(newDxLst[n], '^', 1) == code) {
                newDxLst.Delete(n);
                break;
            }
    }
    // Runs from the end so that deleting a row does not shift the rows still to be examined.
    for (int i = lbPersonalDx->Count() - 1; i >= 0; --i)
        if (lbPersonalDx->Selected(i)) lbPersonalDx->Items()->Delete(i);
    btnRemove->SetEnabled(false);
    for (int i = 0; i < lbDiagnosis->Count(); ++i) lbDiagnosis->SetSelected(i, false);
    UpdateOK();
}

void TfrmBAOptionsDiagnoses::SortPersonal() { SortedList(lbPersonalDx); }

void TfrmBAOptionsDiagnoses::btnOKClick() {
    const int64_t user = User ? User->RUR() : 0;
    // Removals must go first. A code removed and then added again is in both lists, and sending
    // the additions first would let the removal undo them.
    if (delDxLst.Count() > 0) {
        rpcDeleteFromPersonalDxList(user, delDxLst);
        delDxLst.Clear();
    }
    if (newDxLst.Count() > 0) {
        newDxLst.Sort();
        rpcAddToPersonalDxList(user, newDxLst);
        newDxLst.Clear();
    }
    // Setting the modal result closes the dialog, so it follows both host calls.
    SetModalResult(ui::mrOk);
}

void TfrmBAOptionsDiagnoses::btnCancelClick() {
    newDxLst.Clear();
    delDxLst.Clear();
    SetModalResult(ui::mrCancel);
}

void DialogOptionsDiagnoses(int Top, int Left, int FontSize, int& Action) {
    auto form = rtl::CreateUnique<TfrmBAOptionsDiagnoses>(ui::Application);
    // Set before the dialog opens and not changed by its outcome; the OK handler has already sent
    // any changes by the time ShowModal returns.
    Action = 0;
    if (Top < 0 || Left < 0) {
        form->SetPosition(ui::poScreenCenter);
    } else {
        // The position mode must be the designed one, or the top and left set next would be
        // overridden when the form is shown.
        form->SetPosition(ui::poDesigned);
        form->SetTop(Top);
        form->SetLeft(Left);
    }
    // The font size is set first because the resizing that follows works from the form's font.
    form->Font()->SetSize(FontSize);
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

}  // namespace zelt
