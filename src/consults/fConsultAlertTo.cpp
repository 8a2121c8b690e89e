// The "Send Alert" dialog.
#include "consults/fConsultAlertTo.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

// Lets the user collect extra people to alert and hands them back as one string. Names come in
// batches from the host into the left box; AddSelected copies the selected line to the right list
// and RemoveSelected takes one off again. cmdOKClick turns that list into FRecipients and sets
// FChanged, which SelectRecipients carries over to the caller's TRecipientList once the modal run
// ends.
TfrmConsultAlertsTo::TfrmConsultAlertsTo(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmConsultAlertsTo");
    SetCaption("Send Alert");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 270);
    lblSrcList = Place<ui::TLabel>(this, this, "lblSrcList", 8, 8, 180, 16);
    lblSrcList->SetCaption("Select or enter name");
    cboSrcList = Place<TQBComboBox>(this, this, "cboSrcList", 8, 26, 180, 200);
    cboSrcList->SetStyle(qbcsSimple);
    cboSrcList->SetLongList(true);
    cboSrcList->SetPieces("2,3");
    cboSrcList->SetCaption(lblSrcList->Caption());
    lblSrcList->SetFocusControl(cboSrcList);
    cboSrcList->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboSrcList->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboSrcList->OnMouseClick = [this](rtl::TObject*) { AddSelected(); };
    // Return adds the current name instead of finishing the dialog. Key is passed by reference,
    // and setting it to 0 marks the keystroke as handled.
    cboSrcList->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN) return;
        AddSelected();
        Key = 0;
    };
    cmdAdd = Place<ui::TButton>(this, this, "cmdAdd", 196, 80, 60, 25);
    cmdAdd->SetCaption("Add");
    cmdAdd->OnClick = [this](rtl::TObject*) { AddSelected(); };
    cmdRemove = Place<ui::TButton>(this, this, "cmdRemove", 196, 112, 60, 25);
    cmdRemove->SetCaption("Remove");
    cmdRemove->OnClick = [this](rtl::TObject*) { RemoveSelected(); };
    lblDstList = Place<ui::TLabel>(this, this, "lblDstList", 264, 8, 168, 16);
    lblDstList->SetCaption("Currently selected recipients");
    DstList = Place<TQBListBox>(this, this, "DstList", 264, 26, 168, 200);
    DstList->SetPieces("2");
    DstList->SetCaption(lblDstList->Caption());
    // A click on a chosen recipient takes it off at once, by the same method the Remove button
    // uses.
    DstList->OnClick = [this](rtl::TObject*) { RemoveSelected(); };
    cmdOK = Place<ui::TButton>(this, this, "cmdOK", 276, 236, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 357, 236, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) {
        FChanged = false;
        Close();
    };
}

// Copies the whole line, so that the number in its first piece is still there for cmdOKClick.
// Duplicates are judged by that number, not by name, so two people with the same name can both be
// added.
void TfrmConsultAlertsTo::AddSelected() {
    const int index = cboSrcList->ItemIndex();
    if (index < 0) return;
    const std::string line = cboSrcList->Items()->Strings(index);
    const std::string id = Piece(line, '^', 1);
    if (id.empty()) return;
    for (int i = 0; i < DstList->Items()->Count(); ++i)
        if (Piece(DstList->Items()->Strings(i), '^', 1) == id) return;
    DstList->Items()->Add(line);
}

void TfrmConsultAlertsTo::RemoveSelected() {
    const int index = DstList->ItemIndex();
    if (index >= 0) DstList->Items()->Delete(index);
}

// An empty list is refused with the dialog kept open. Recipients 11, 22 and 33 in list order give
// "33;22;11;", with a semicolon after the last one too.
void TfrmConsultAlertsTo::cmdOKClick() {
    if (DstList->Items()->Count() == 0) {
        InfoBox("Select recipients or press Cancel.", "No Recipients Selected", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FChanged = true;
    // each one goes in front of those before it
    for (int i = 0; i < DstList->Items()->Count(); ++i)
        FRecipients = Piece(DstList->Items()->Strings(i), '^', 1) + ";" + FRecipients;
    Close();
}

void SelectRecipients(int /*FontSize*/, int ActionType, TRecipientList& RecipientList) {
    auto form = rtl::CreateUnique<TfrmConsultAlertsTo>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->FActionType = ActionType;
    form->cboSrcList->InitLongList("");
    form->ShowModal();
    // Appended, so recipients from earlier runs on the same list stay. After Cancel FRecipients is
    // empty: the string is unchanged and only Changed becomes false.
    RecipientList.Recipients += form->FRecipients;
    RecipientList.Changed = form->FChanged;
}

}  // namespace zelt
