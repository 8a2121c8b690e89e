// The primary encounter provider question.
#include "encounter/fVOKProvider.h"

#include "controls/QBCtrls.h"
#include "encounter/fVisitType.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TfrmVOKProvider::TfrmVOKProvider(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmVOKProvider");
    SetCaption("Primary Encounter Provider");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poScreenCenter);
    SetClientSize(340, 250);
    lblMsg = ui::Place<ui::TStaticText>(this, this, "lblMsg", 8, 8, 324, 34);
    lblMsg->SetAlignment(ui::taCenter);
    lblMsg->SetCaption("Primary Provider for this Encounter");
    btnYes = ui::Place<ui::TButton>(this, this, "btnYes", 20, 48, 90, 25);
    btnYes->SetCaption("&Yes");
    btnYes->SetDefault(true);
    // Yes and No have no click handlers: their modal results close the form. SelectMode later
    // swaps these results for mrOk and mrCancel, which is how RunNoPrimaryVOKProvider tells a
    // confirmed candidate from a pick in the list.
    btnYes->SetModalResult(ui::mrYes);
    btnNo = ui::Place<ui::TButton>(this, this, "btnNo", 125, 48, 90, 25);
    btnNo->SetCaption("&No");
    btnNo->SetCancel(true);
    btnNo->SetModalResult(ui::mrNo);
    btnSelect = ui::Place<ui::TButton>(this, this, "btnSelect", 230, 48, 90, 25);
    btnSelect->SetCaption("&Select Primary");
    cboPrimary = rtl::Create<TQBComboBox>(this);
    cboPrimary->SetName("cboPrimary");
    cboPrimary->SetParent(this);
    cboPrimary->SetStyle(qbcsSimple);
    cboPrimary->SetBounds(8, 82, 324, 160);
    cboPrimary->SetCaption("Primary Provider for this Encounter");
    cboPrimary->SetPieces("2,3");
    cboPrimary->SetLookupPiece(2);
    cboPrimary->SetLongList(true);
    cboPrimary->SetListItemsOnly(true);
    cboPrimary->SetSynonymChars("<>");
    cboPrimary->SetVisible(false);
    btnSelect->OnClick = [this](rtl::TObject*) { SelectMode(); };
    cboPrimary->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        ListEncounterProviders(cboPrimary, FVOKData, StartFrom, Direction);
    };
    cboPrimary->OnChange = [this](rtl::TObject* Sender) { cboPrimaryChange(Sender); };
    // The form is scaled first, so that its height is then cut at the combo box's final top edge.
    ResizeAnchoredFormToFont(this);
    // the combo box stays out of sight until the user asks to select
    SetClientHeight(cboPrimary->Top());
}

TfrmVOKProvider::~TfrmVOKProvider() = default;

// Turns the question into a list choice, one way only: FSelecting makes a second call do nothing,
// and nothing turns the form back. FVOKData must be set before this, because the list's data
// request passes it on.
void TfrmVOKProvider::SelectMode() {
    if (FSelecting) return;
    FSelecting = true;
    SetClientHeight(cboPrimary->Top() + cboPrimary->Height() + 5);
    cboPrimary->SetVisible(true);
    btnSelect->SetVisible(false);
    btnYes->SetCaption("&OK");
    btnYes->SetModalResult(ui::mrOk);
    btnNo->SetCaption("&Cancel");
    btnNo->SetModalResult(ui::mrCancel);
    const std::string text = "Please Select the Primary Provider for this Encounter.";
    lblMsg->SetCaption(text);
    cboPrimary->SetCaption(text);
    cboPrimary->InitLongList(User ? User->Name() : std::string());
    // With ForceSelect this runs before ShowModal, when the form is not yet visible, so the focus
    // is moved only after a click on the Select button.
    if (Visible() && cboPrimary->CanFocus()) cboPrimary->SetFocus();
}

// Refuses a provider by clearing the selection after showing the reason. Category 'E' skips the
// check, matching ListEncounterProviders, which does not filter by person class for it.
void TfrmVOKProvider::cboPrimaryChange(rtl::TObject*) {
    const int index = cboPrimary->ItemIndex();
    if (index < 0 || !FVOKData || FVOKData->FEncSvcCat == 'E') return;
    const std::string reason = InvalidVOKProviderTxt(cboPrimary->ItemIEN(), FVOKData->PersonClassDate());
    if (reason.empty()) return;
    InfoBox(cboPrimary->DisplayText(index) + reason, "Invalid Provider", ui::MB_OK);
    cboPrimary->SetItemIndex(-1);
}

ui::TModalResult TfrmVOKProvider::AskUser(bool ForceSelect) {
    if (ForceSelect) {
        SelectMode();
        return ShowModal();
    }
    const size_t who = FUseDefault ? 1 : 0;
    // An empty candidate slot answers mrAbort without opening a window, so the caller can go on to
    // the other candidate.
    if (FIEN[who] == 0) return ui::mrAbort;
    std::string text;
    if (User && FIEN[who] == User->RUR())
        text = "Are You, " + FName[who] + "," + " the Primary Provider for this Encounter?";
    else
        text = "Is " + FName[who] + " the Primary Provider for this Encounter?";
    lblMsg->SetCaption(text);
    cboPrimary->SetCaption(text);
    return ShowModal();
}

bool RunNoPrimaryVOKProvider(TVOKProviderList& AProviders, TVOKData& VOKData) {
    // The default is tried first, and the user is asked only if that leaves the list without a
    // primary provider.
    if (AProviders.PrimaryIEN() == 0) SetDefaultProvider(AProviders, VOKData);
    if (AProviders.PrimaryIEN() != 0) return false;
    auto form = rtl::CreateUnique<TfrmVOKProvider>(nullptr);
    form->FVOKData = &VOKData;
    form->FIEN[0] = AProviders.PendingIEN(false);
    form->FName[0] = AProviders.PendingName(false);
    form->FIEN[1] = AProviders.PendingIEN(true);
    form->FName[1] = AProviders.PendingName(true);
    ui::TModalResult answer;
    if (form->FIEN[0] != 0 || form->FIEN[1] != 0) {
        form->FUseDefault = true;
        answer = form->AskUser(false);
        // The default provider is asked about first, then the pending user. With FIEN {25, 0} the
        // first call returns mrAbort unseen and 25 is asked about; with {25, 25} a No is final, as
        // the same person is not offered twice. Once the user has gone to the list, the answer is
        // mrOk or mrCancel and no second question follows.
        if ((answer == ui::mrAbort || answer == ui::mrNo) && form->FIEN[0] != form->FIEN[1]) {
            form->FUseDefault = false;
            answer = form->AskUser(false);
        }
    } else {
        answer = form->AskUser(true);
    }
    if (answer == ui::mrYes) {
        // FUseDefault still points at the candidate of the last question, so it names the one the
        // Yes belongs to.
        const size_t who = form->FUseDefault ? 1 : 0;
        AProviders.AddProvider(std::to_string(form->FIEN[who]), form->FName[who], true);
    } else if (answer == ui::mrOk) {
        const int index = form->cboPrimary->ItemIndex();
        // OK with nothing selected, which includes a provider cboPrimaryChange has just refused,
        // adds nobody, and the function then returns true.
        if (index >= 0) {
            const std::string line = form->cboPrimary->Items()->Strings(index);
            AProviders.AddProvider(Piece(line, '^', 1), Piece(line, '^', 2), true);
        }
    }
    return AProviders.PrimaryIEN() == 0;
}

}  // namespace zelt
