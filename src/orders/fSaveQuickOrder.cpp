/*
 * Runs one modal dialog for two jobs: naming and saving an order's responses as a quick order, and
 * editing a common list on its own. The list box holds the working copy as "IEN^name" rows;
 * renaming, deleting and moving change only those rows, and the whole list goes to the host after
 * OK. While a new quick order is being saved, a row with IEN -1 stands for it and follows the name
 * box, until SaveAsQuickOrder swaps in the number obtained from the save. EditCommonList adds no
 * such row and disables the name box, which is how the OK step tells the two jobs apart.
 */
#include "orders/fSaveQuickOrder.h"

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/fRename.h"
#include "foundation/QBFn.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

constexpr const char* DuplicateName =
    "There is already a quick order with that name.\r\nPlease either delete the original or enter a different name.";

// The name is piece 2 of a row: "57^ASPIRIN" gives "ASPIRIN".
std::string NameOf(const std::string& Line) { return Piece(Line, '^', 2); }

}  // namespace

std::string GetQuickName(const std::string& CRC) { return sCallV("QBWDXQ GETQNAM", {CRC}); }

void LoadQuickListForOD(rtl::TStrings* Dest, int DGroup) { tCallV(Dest, "QBWDXQ GETQLST", {DGroup}); }

// Sends the complete list in its present order rather than the single changes, so the rows must
// first be loaded for the same display group.
void SaveQuickListForOD(const rtl::TStrings* Src, int DGroup) { CallV("QBWDXQ PUTQLST", {DGroup, Src}); }

TfrmSaveQuickOrder::TfrmSaveQuickOrder(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmSaveQuickOrder");
    SetCaption("Add to Common List (Meds, Inpatient)");
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 400);
    lblDisplayName = ui::Place<ui::TLabel>(this, this, "lblDisplayName", 8, 8, 360, 16);
    lblDisplayName->SetCaption("Enter the name that should be used for this quick order.");
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 28, 444, 60);
    memOrder->SetReadOnly(true);
    txtDisplayName = ui::Place<ui::TEdit>(this, this, "txtDisplayName", 8, 94, 444, 21);
    lblDisplayName->SetFocusControl(txtDisplayName);
    lblQuickList = ui::Place<ui::TLabel>(this, this, "lblQuickList", 8, 124, 360, 16);
    lstQuickList = rtl::Create<TQBListBox>(this);
    lstQuickList->SetName("lstQuickList");
    lstQuickList->SetParent(this);
    lstQuickList->SetBounds(8, 144, 360, 210);
    lstQuickList->SetPieces("2");
    lblQuickList->SetFocusControl(lstQuickList);
    // Builds a panel with a speed button filling it. The button is the return value, while the
    // panel comes back through the reference parameter, so one call sets both members.
    auto speedButton = [this](const char* PanelName, const char* Name, int Top, const std::string& Caption,
                              const std::string& Hint, TKeyClickPanel*& Panel) {
        Panel = rtl::Create<TKeyClickPanel>(this);
        Panel->SetName(PanelName);
        Panel->SetParent(this);
        Panel->SetBounds(376, Top, 76, 25);
        Panel->SetCaption(Hint);  // what a screen reader says of the panel
        Panel->SetBevelOuter(ui::bvNone);
        Panel->SetTabStop(true);
        auto* button = rtl::Create<TQBAlignSpeedButton>(this);
        button->SetName(Name);
        button->SetParent(Panel);
        button->SetAlign(ui::alClient);
        button->SetCaption(Caption);
        button->SetHint(Hint);
        button->SetShowHint(true);
        // The handlers run long after this call has ended, so they keep a copy of the pointer
        // instead of referring to the parameter.
        TKeyClickPanel* panel = Panel;
        // The raised edge marks which panel has the keyboard focus.
        panel->OnEnter = [panel](rtl::TObject*) { panel->SetBevelOuter(ui::bvRaised); };
        panel->OnExit = [panel](rtl::TObject*) { panel->SetBevelOuter(ui::bvNone); };
        return button;
    };
    cmdUp = speedButton("pnlUpButton", "cmdUp", 144, "Up", "Display selected medication earlier", pnlUpButton);
    cmdDown = speedButton("pnlDownButton", "cmdDown", 174, "Down", "Display selected medication  later", pnlDownButton);
    cmdRename = ui::Place<ui::TButton>(this, this, "cmdRename", 376, 214, 76, 25);
    cmdRename->SetCaption("Rename");
    cmdDelete = ui::Place<ui::TButton>(this, this, "cmdDelete", 376, 244, 76, 25);
    cmdDelete->SetCaption("Delete");
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 296, 366, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 377, 366, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    txtDisplayName->OnChange = [this](rtl::TObject*) { txtDisplayNameChange(); };
    // the entry moves on the mouse press, with the list's item tips off until the release; the
    // keyboard's Enter or Space on a panel clicks it
    const auto bindMove = [this](ui::TControl* Control, void (TfrmSaveQuickOrder::*Move)()) {
        Control->OnMouseDown = [this, Move](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
            lstQuickList->SetItemTipEnable(false);
            (this->*Move)();
        };
        Control->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
            lstQuickList->SetItemTipEnable(true);
        };
    };
    bindMove(cmdUp, &TfrmSaveQuickOrder::cmdUpClick);
    bindMove(pnlUpButton, &TfrmSaveQuickOrder::cmdUpClick);
    bindMove(cmdDown, &TfrmSaveQuickOrder::cmdDownClick);
    bindMove(pnlDownButton, &TfrmSaveQuickOrder::cmdDownClick);
    pnlUpButton->OnClick = [this](rtl::TObject*) { cmdUpClick(); };
    pnlDownButton->OnClick = [this](rtl::TObject*) { cmdDownClick(); };
    cmdRename->OnClick = [this](rtl::TObject*) { cmdRenameClick(); };
    cmdDelete->OnClick = [this](rtl::TObject*) { cmdDeleteClick(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

// Looked up afresh on each use, because Up, Down and Delete shift the rows and a remembered index
// would go stale.
int TfrmSaveQuickOrder::IndexOfNew() const {
    int found = -1;
    for (int i = 0; i < lstQuickList->Items()->Count(); ++i)
        if (Piece((*lstQuickList->Items())[i], '^', 1) == "-1") found = i;
    return found;
}

void TfrmSaveQuickOrder::txtDisplayNameChange() {
    const std::string name = txtDisplayName->Text();
    const int index = IndexOfNew();
    // An empty box leaves the row with its last text: clearing "A" keeps "-1^A". Without a new
    // row, as before the list is loaded, there is nothing to update.
    if (name.empty() || index < 0) return;
    // The selection may be on another row than the new one, so it is noted before the text is
    // replaced and then put back.
    const int selected = lstQuickList->ItemIndex();
    lstQuickList->Items()->SetStrings(index, "-1^" + name);
    lstQuickList->SetItemIndex(selected);
}

// Changes the selected row only when the rename dialog is confirmed and no other row has the name;
// otherwise the list stays as it was.
void TfrmSaveQuickOrder::cmdRenameClick() {
    const int index = lstQuickList->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstQuickList->Items())[index];
    std::string name = NameOf(line);
    if (!ExecuteRename(name, "Rename Quick Order")) return;
    // Names are compared without regard to case. The row itself is left out, so changing only the
    // case, "aspirin" to "Aspirin", is accepted.
    for (int i = 0; i < lstQuickList->Items()->Count(); ++i)
        if (i != index && rtl::SameText(NameOf((*lstQuickList->Items())[i]), name)) {
            InfoBox(DuplicateName, "Unable to rename quick order", ui::MB_OK | ui::MB_ICONERROR);
            return;
        }
    // The IEN is carried over, so the row still points to the same quick order: "57^Old" becomes
    // "57^New".
    lstQuickList->Items()->SetStrings(index, Piece(line, '^', 1) + "^" + name);
    lstQuickList->SetItemIndex(index);
}

void TfrmSaveQuickOrder::cmdDeleteClick() {
    const int index = lstQuickList->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstQuickList->Items())[index];
    // The new row has to stay, since it is the one that takes the real IEN after the save.
    if (Piece(line, '^', 1) == "-1") {
        InfoBox("A new quick order cannot be deleted.  Press <Cancel> instead.", "Remove Quick Order", ui::MB_OK);
        return;
    }
    if (InfoBox("Remove the following quick order from your list?\r\n\r\n" + NameOf(line), "Remove Quick Order",
                ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        lstQuickList->Items()->Delete(index);
}

// Swaps the selected row with its neighbour, By being -1 or 1; at either end of the list nothing
// happens.
void TfrmSaveQuickOrder::Move(int By) {
    const int index = lstQuickList->ItemIndex();
    const int to = index + By;
    // The test of index is needed besides the range of to: with no selection, index -1 and By 1
    // give to = 0, which would pass as a valid row.
    if (index < 0 || to < 0 || to >= lstQuickList->Items()->Count()) return;
    lstQuickList->Items()->Exchange(index, to);
    // The selection goes along with the entry, so repeated presses keep moving the same one.
    lstQuickList->SetItemIndex(to);
}

void TfrmSaveQuickOrder::cmdUpClick() { Move(-1); }

void TfrmSaveQuickOrder::cmdDownClick() { Move(1); }

void TfrmSaveQuickOrder::cmdOKClick() {
    // A disabled name box means the list alone is being edited, so there is no name to check.
    if (!txtDisplayName->Enabled()) {
        OKPressed = true;
        SetModalResult(ui::mrOk);
        return;
    }
    const std::string name = txtDisplayName->Text();
    if (name.empty()) {
        InfoBox("A name for the quick order must be entered in order to save it.", "Display Name Missing", ui::MB_OK);
        return;
    }
    // every entry but the new one: Up and Down may have moved the new one anywhere
    for (int i = 0; i < lstQuickList->Items()->Count(); ++i) {
        const std::string line = (*lstQuickList->Items())[i];
        // The new row already shows the typed name and would otherwise count as its own duplicate.
        if (Piece(line, '^', 1) == "-1") continue;
        if (rtl::SameText(NameOf(line), name)) {
            InfoBox(DuplicateName, "Unable to save quick order", ui::MB_OK | ui::MB_ICONERROR);
            // Selects the entry that has the name. No modal result is set, so the dialog stays
            // open for another name.
            lstQuickList->SetItemIndex(i);
            return;
        }
    }
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

bool SaveAsQuickOrder(TResponses& ResponseSet) {
    const std::string crc = ResponseSet.OrderCRC();
    // With no answers there is nothing to save, so this ends before the dialog is created.
    if (crc == "FFFFFFFF") {
        InfoBox("No fields have been entered - cannot save as quick order.", "Save as Quick Order", ui::MB_OK);
        return false;
    }
    auto form = rtl::CreateUnique<TfrmSaveQuickOrder>(nullptr);
    ResizeFormToFont(form.get());
    // the group is mapped for listing and saving the quick order only: the dialog's responses
    // keep their own group for the orders accepted later
    const int ownGroup = ResponseSet.DisplayGroup();
    // Runs on every way out, a cancel or an exception during the save included.
    rtl::TScopeExit restore([&] { ResponseSet.SetDisplayGroup(ownGroup); });
    // Clinic IV orders are filed under the IV group. For ClinDisp the name is taken from InptDisp;
    // if that name is "Inpt. Meds", the group becomes InptDisp as well, otherwise only the list's
    // group does, through listGroup below.
    int group = ownGroup == ClinIVDisp ? IVDisp : ownGroup;
    std::string name = NameOfDGroup(group == ClinDisp ? InptDisp : group);
    if (name == "Inpt. Meds") {
        group = InptDisp;
        name = NameOfDGroup(group);
    }
    const int listGroup = group == ClinDisp ? InptDisp : group;
    form->SetCaption("Add Quick Order (" + name + ")");
    form->lblQuickList->SetCaption("Common List for " + name);
    form->lstQuickList->SetCaption(form->lblQuickList->Caption());
    const std::string proposed = GetQuickName(crc);
    form->memOrder->Lines()->SetText(ResponseSet.OrderText());
    form->txtDisplayName->SetText(proposed);
    LoadQuickListForOD(form->lstQuickList->Items(), listGroup);
    // Put in after the list is loaded, at the top and selected. Without a proposed name the row
    // shows a placeholder until the user types one.
    form->lstQuickList->Items()->Insert(0, proposed.empty() ? "-1^<New Quick Order>" : "-1^" + proposed);
    form->lstQuickList->SetItemIndex(0);
    form->SetActiveControl(form->txtDisplayName);
    form->ShowModal();
    // The form outlives ShowModal, so its name box and rows can still be read below.
    if (!form->OKPressed) return false;
    // The mapped group is in force only for the save itself; the responses get their own group
    // back right after it.
    ResponseSet.SetDisplayGroup(group);
    int newIEN = 0;
    ResponseSet.SaveQuickOrder(newIEN, form->txtDisplayName->Text());
    ResponseSet.SetDisplayGroup(ownGroup);
    // The save must come before this, as it supplies the number: with newIEN 812, "-1^Name"
    // becomes "812^Name". The row is searched for because the user may have moved it. Only then is
    // the list sent, so that it holds the real IEN.
    const int index = form->IndexOfNew();
    if (index >= 0) form->lstQuickList->Items()->SetStrings(index, std::to_string(newIEN) + "^" + form->txtDisplayName->Text());
    SaveQuickListForOD(form->lstQuickList->Items(), listGroup);
    return true;
}

// Clinic medications have no list of their own here: ClinDisp opens and saves the list of
// InptDisp, the same one SaveAsQuickOrder uses for them.
bool EditCommonList(int ADisplayGroup) {
    const int group = ADisplayGroup == ClinDisp ? InptDisp : ADisplayGroup;
    auto form = rtl::CreateUnique<TfrmSaveQuickOrder>(nullptr);
    ResizeFormToFont(form.get());
    const std::string name = NameOfDGroup(group);
    form->SetCaption("Edit Common Order List (" + name + ")");
    form->lblQuickList->SetCaption("Common List for " + name);
    form->lstQuickList->SetCaption(form->lblQuickList->Caption());
    form->lblDisplayName->SetEnabled(false);
    // Besides blocking input, this makes cmdOKClick accept the list without asking for a name.
    form->txtDisplayName->SetEnabled(false);
    form->txtDisplayName->SetColor(ui::clBtnFace);
    LoadQuickListForOD(form->lstQuickList->Items(), group);
    // An empty list has no row 0 to select; the edit buttons then do nothing, as each checks for a
    // selection.
    if (form->lstQuickList->Items()->Count() > 0) form->lstQuickList->SetItemIndex(0);
    form->SetActiveControl(form->lstQuickList);
    form->ShowModal();
    if (!form->OKPressed) return false;
    SaveQuickListForOD(form->lstQuickList->Items(), group);
    return true;
}

}  // namespace zelt
