// The forward dialog.
#include "frame/fAlertForward.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

// Set by ForwardAlertTo before the dialog is shown and read by cmdOKClick for each recipient, so
// it must not change while the dialog is open.
std::string XQAID;

namespace {

// Limits the text as typed. cmdOKClick turns each line break into a single space, so the flattened
// comment is never longer than this.
constexpr int MaxCommentLength = 180;

}  // namespace

// Builds the controls in code and ties them to the handlers. Add, Remove and Remove All start
// disabled; cboSrcListChange and DstListChange enable them once there is something to act on.
TfrmAlertForward::TfrmAlertForward(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmAlertForward");
    SetCaption("Forward Alert");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 400);
    memAlert = Place<ui::TMemo>(this, this, "memAlert", 8, 8, 504, 44);
    memAlert->SetReadOnly(true);
    // ForwardAlertTo puts the memo back into the tab order when a screen reader is active.
    memAlert->SetTabStop(false);
    SrcLabel = Place<ui::TLabel>(this, this, "SrcLabel", 8, 58, 300, 16);
    SrcLabel->SetCaption("Select one or more names to receive forwarded alert");
    cboSrcList = Place<TQBComboBox>(this, this, "cboSrcList", 8, 76, 220, 200);
    cboSrcList->SetStyle(qbcsSimple);
    cboSrcList->SetLongList(true);
    cboSrcList->SetPieces("2,3");
    cboSrcList->SetListItemsOnly(true);
    cboSrcList->SetCaption(SrcLabel->Caption());
    // Persons are fetched in portions as the list asks for them, starting at StartFrom and going
    // in the given direction.
    cboSrcList->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboSrcList->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboSrcList->OnChange = [this](rtl::TObject*) { cboSrcListChange(); };
    // A mouse click on a name adds it directly, without the Add button.
    cboSrcList->OnMouseClick = [this](rtl::TObject*) { btnAddAlertClick(); };
    cboSrcList->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            btnAddAlertClick();
            // Zeroed to mark the Enter press as used up.
            Key = 0;
        }
    };
    btnAddAlert = Place<ui::TButton>(this, this, "btnAddAlert", 236, 110, 75, 25);
    btnAddAlert->SetCaption("&Add");
    btnAddAlert->SetEnabled(false);
    btnAddAlert->OnClick = [this](rtl::TObject*) { btnAddAlertClick(); };
    btnRemoveAlertFwrd = Place<ui::TButton>(this, this, "btnRemoveAlertFwrd", 236, 140, 75, 25);
    btnRemoveAlertFwrd->SetCaption("&Remove");
    btnRemoveAlertFwrd->SetEnabled(false);
    btnRemoveAlertFwrd->OnClick = [this](rtl::TObject*) { btnRemoveAlertFwrdClick(); };
    btnRemoveAllAlertFwrd = Place<ui::TButton>(this, this, "btnRemoveAllAlertFwrd", 236, 170, 75, 25);
    btnRemoveAllAlertFwrd->SetCaption("R&emove All");
    btnRemoveAllAlertFwrd->SetEnabled(false);
    btnRemoveAllAlertFwrd->OnClick = [this](rtl::TObject*) { btnRemoveAllAlertFwrdClick(); };
    DstLabel = Place<ui::TLabel>(this, this, "DstLabel", 320, 58, 192, 16);
    DstLabel->SetCaption("Currently selected recipients");
    DstList = Place<TQBListBox>(this, this, "DstList", 320, 76, 192, 200);
    DstList->SetMultiSelect(true);
    // Only the name is displayed, but each item holds the whole line, so the id in piece 1 stays
    // available for the duplicate test and for sending.
    DstList->SetPieces("2");
    DstList->SetCaption("Currently selected recipients");
    DstList->OnChange = [this](rtl::TObject*) { DstListChange(); };
    DstList->OnClick = [this](rtl::TObject*) { DstListChange(); };
    lblComment = Place<ui::TLabel>(this, this, "lblComment", 8, 282, 100, 16);
    lblComment->SetCaption("Comment");
    memComment = Place<ui::TMemo>(this, this, "memComment", 8, 300, 504, 60);
    memComment->SetMaxLength(MaxCommentLength);
    cmdOK = Place<ui::TButton>(this, this, "cmdOK", 356, 368, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 437, 368, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);
}

void TfrmAlertForward::cboSrcListChange() { btnAddAlert->SetEnabled(cboSrcList->ItemIndex() >= 0); }

void TfrmAlertForward::btnAddAlertClick() {
    const int index = cboSrcList->ItemIndex();
    if (index < 0) return;
    const std::string line = cboSrcList->Items()->Strings(index);
    const std::string id = Piece(line, '^', 1);
    // A line such as "^---" has no id and cannot be a recipient.
    if (id.empty()) return;
    // Duplicates are found by id, not by name, so two persons with the same name can both be
    // added.
    if (DstList->SelectByID(id) >= 0) {
        InfoBox("You have already selected that recipient.", "Error adding recipient",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    DstList->Items()->Add(line);
    if (ScreenReaderSystemActive())
        GetScreenReader()->Speak(Piece(line, '^', 2) + " Added to " + DstLabel->Caption());
    // Called directly so that Remove All becomes enabled once the first recipient is in the list.
    DstListChange();
}

void TfrmAlertForward::btnRemoveAlertFwrdClick() {
    // Runs from the end because a deletion shifts the later items down. With items 1 and 2
    // selected, deleting 1 first would move 2 into its place and a forward loop would step past
    // it.
    for (int i = DstList->Items()->Count() - 1; i >= 0; --i) {
        if (!DstList->Selected(i)) continue;
        const std::string name = Piece(DstList->Items()->Strings(i), '^', 2);
        DstList->Items()->Delete(i);
        // While everything is being removed the single names are not spoken;
        // btnRemoveAllAlertFwrdClick announces the clearing once instead.
        if (!RemovingAll && ScreenReaderSystemActive())
            GetScreenReader()->Speak(name + " Removed from " + DstLabel->Caption());
    }
    DstListChange();
}

// Selects every recipient and lets the ordinary removal do the work. RemovingAll must be set
// before that call and reset after it, or later single removals would go unannounced.
void TfrmAlertForward::btnRemoveAllAlertFwrdClick() {
    RemovingAll = true;
    for (int i = 0; i < DstList->Items()->Count(); ++i) DstList->SetSelected(i, true);
    btnRemoveAlertFwrdClick();
    RemovingAll = false;
    if (ScreenReaderSystemActive()) GetScreenReader()->Speak(DstLabel->Caption() + " Cleared");
}

void TfrmAlertForward::DstListChange() {
    const int count = DstList->Items()->Count();
    const int selected = count > 0 ? DstList->SelCount() : 0;
    if (selected == 1 && count > 0 && Piece(DstList->Items()->Strings(0), '^', 1).empty()) {
        btnRemoveAlertFwrd->SetEnabled(false);
        btnRemoveAllAlertFwrd->SetEnabled(false);
    } else {
        // Remove needs a selection, Remove All just a non-empty list: with three recipients and
        // none selected, only Remove All is enabled.
        btnRemoveAlertFwrd->SetEnabled(selected > 0);
        btnRemoveAllAlertFwrd->SetEnabled(count > 0);
    }
    ui::TWinControl* focused = ActiveControl();
    // With nothing selected, Remove has just been disabled, so focus resting on either remove
    // button moves to Add, provided Add can take it.
    if (selected == 0 && (focused == btnRemoveAlertFwrd || focused == btnRemoveAllAlertFwrd) &&
        btnAddAlert->CanFocus())
        btnAddAlert->SetFocus();
}

void TfrmAlertForward::cmdOKClick() {
    std::string comment = memComment->Text();
    // the host keeps the comment as one line
    std::string flat;
    // Folds line breaks into spaces, counting a carriage return and line feed pair as one break:
    // "a\r\nb\nc" becomes "a b c".
    for (size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] == '\r') {
            if (i + 1 < comment.size() && comment[i + 1] == '\n') ++i;
            flat += ' ';
        } else if (comment[i] == '\n') {
            flat += ' ';
        } else {
            flat += comment[i];
        }
    }
    // Each recipient gets a separate ForwardAlert call with the same comment. Lines without an id
    // are skipped.
    for (int i = 0; i < DstList->Items()->Count(); ++i) {
        const std::string recipient = Piece(DstList->Items()->Strings(i), '^', 1);
        if (recipient.empty()) continue;
        ForwardAlert(XQAID, recipient, "A", flat);
    }
    SetModalResult(ui::mrOk);
}

bool ForwardAlertTo(const std::string& Alert) {
    auto* form = rtl::Create<TfrmAlertForward>(ui::Application);
    ResizeFormToFont(form);
    form->memAlert->SetText(Piece(Alert, '^', 2));
    // Must be set before ShowModal, because cmdOKClick runs inside that call.
    XQAID = Piece(Alert, '^', 1);
    if (ScreenReaderSystemActive()) form->memAlert->SetTabStop(true);
    form->cboSrcList->InitLongList("");
    form->ShowModal();
    // The form is owned by the application object, so it is freed here rather than staying alive
    // after each use.
    ui::FreeComponent(form);
    return true;
}

}  // namespace zelt
