/*
 * Asks whether copied orders are released at once or delayed until an event, and settles the
 * destination event. SetViewForCopy runs the dialog; its handlers only record the choice in
 * OKPressed, the radio buttons and the event list, which are read once the dialog has closed.
 * Immediate release returns to the first sheet, while a delay finds or makes the patient event and
 * describes it through the outputs.
 */
#include "orders/fOrdersCopy.h"

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fReleaseChoice.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

// Set only while SetViewForCopy has the dialog open, and null otherwise.
TfrmCopyOrders* frmCopyOrders = nullptr;

TfrmCopyOrders::TfrmCopyOrders(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmCopyOrders");
    SetCaption("Copy Orders");
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(452, 150);

    PlaceCopyDialogTop(this, "pnlInfo",
                       "Use Admit: if patient is newly admitted to the hospital or nursing home.",
                       "Use Transfer: if inpatient will move from one ward or treating team to another.",
                       pnlTop, lblPtInfo, pnlInfo, lblInstruction, lblInstruction2, pnlMiddle, grpChoice);
    radRelease = ui::Place<ui::TRadioButton>(this, grpChoice, "radRelease", 10, 16, 260, 17);
    radRelease->SetCaption("&Release copied orders immediately");
    radEvtDelay = ui::Place<ui::TRadioButton>(this, grpChoice, "radEvtDelay", 10, 40, 260, 17);
    radEvtDelay->SetCaption("&Delay release of copied orders");
    PlaceChoiceButtons(this, grpChoice, cmdOK, cmdCancel);
    fraEvntDelayList = PlaceEventList(this, 112, [this](rtl::TObject* Sender) { cmdOKClick(Sender); });
    // Checked before the click handlers are attached below, so radReleaseClick does not run during
    // construction.
    radRelease->SetChecked(true);

    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    radRelease->OnClick = [this](rtl::TObject* Sender) { radReleaseClick(Sender); };
    radEvtDelay->OnClick = [this](rtl::TObject* Sender) { radEvtDelayClick(Sender); };
    CloseOnMatchedCancel(this, fraEvntDelayList, OKPressed);
    // The message has the same effect as pressing OK, including the check of the chosen event.
    SetMessageHandler(UM_STILLDELAY, [this](ui::TMessage&) { cmdOKClick(); });

    pnlInfo->SetVisible(Patient && Patient->Inpatient());
    AdjustHeight();
}

void TfrmCopyOrders::AdjustHeight() {
    FitCopyDialog(this, pnlTop, lblPtInfo, pnlInfo, lblInstruction, lblInstruction2, pnlMiddle, fraEvntDelayList);
}

void TfrmCopyOrders::cmdOKClick(rtl::TObject*) {
    if (radEvtDelay->Checked()) {
        // A refused event keeps the dialog open, with OKPressed not set.
        if (fraEvntDelayList->ChosenEventRefused()) return;
    } else {
        ImmdCopyAct = true;
        OrdersTabToFirstSheet();
    }
    OKPressed = true;
    Close();
}

void TfrmCopyOrders::cmdCancelClick(rtl::TObject*) {
    OKPressed = false;
    Close();
}

void TfrmCopyOrders::radEvtDelayClick(rtl::TObject*) {
    // Only the button that has become checked may switch the layout.
    if (!radEvtDelay->Checked()) return;
    fraEvntDelayList->SetVisible(true);
    // The default event is set before the list is displayed; anything but a number counts as 0.
    // The height is fitted last, when the list is visible.
    fraEvntDelayList->FUserDefaultEvent =
        rtl::StrToIntDef(GetDefaultEvt(User ? std::to_string(User->RUR()) : std::string()), 0);
    fraEvntDelayList->DisplayEvntDelayList();
    AdjustHeight();
}

void TfrmCopyOrders::radReleaseClick(rtl::TObject*) {
    if (!radRelease->Checked()) return;
    fraEvntDelayList->SetVisible(false);
    AdjustHeight();
}

// Immediate release returns true without touching the outputs, and DoesDestEvtOccur is only ever
// set to true, so the caller must initialise them.
bool SetViewForCopy(bool& IsNewEvent, bool& DoesDestEvtOccur, int& DestPtEvtID, std::string& DestPtEvtName) {
    TOrderDelayEvent event;
    auto form = rtl::CreateUnique<TfrmCopyOrders>(nullptr);
    frmCopyOrders = form.get();
    // Declared after form and so run before the form is destroyed, as ResetProperty still needs
    // its event list.
    rtl::TScopeExit cleanup([&] {
        form->fraEvntDelayList->ResetProperty();
        frmCopyOrders = nullptr;
    });
    ResizeFormToFont(form.get());
    WrapToWidth(form->lblPtInfo, 436, EventPatientLine("at", "", ""));
    form->AdjustHeight();
    form->ShowModal();
    if (form->OKPressed && form->radRelease->Checked()) {
        OrdersTabToFirstSheet();
        return true;
    }
    const int index = form->fraEvntDelayList->mlstEvents->ItemIndex();
    // Cancel, or OK for a delay without a chosen line, ends here with false.
    if (!form->OKPressed || !form->radEvtDelay->Checked() || index < 0) return false;
    const std::string line = (*form->fraEvntDelayList->mlstEvents->Items())[index];
    DelayEventFromLine(line, event, true, true, form->fraEvntDelayList->orDateBox->WQDateTime());

    const int sheetEvent = PtEvtIDOfSheet(event.EventName);
    // An event already completed is reported as it is: no order dialog is opened and no patient
    // event is made.
    if (sheetEvent > 0 && IsCompletedPtEvt(sheetEvent)) {
        DoesDestEvtOccur = true;
        DestPtEvtID = sheetEvent;
        DestPtEvtName = event.EventName;
        IsNewEvent = false;
        return true;
    }
    bool isNew = false;
    if (!OpenDefaultDialogOfNewEvent(line, event, isNew)) return false;
    IsNewEvent = isNew;
    // An event that had to be made here counts as new even if the dialog step left isNew false.
    if (MakeSurePtEventExists(event)) IsNewEvent = true;
    DestPtEvtID = event.PtEventIFN;
    DestPtEvtName = event.EventName;
    // Checked again now that the patient event number is known. A completed event is not reported
    // as new, whatever was found above, and its sheet is not shown.
    if (event.PtEventIFN > 0 && IsCompletedPtEvt(event.PtEventIFN)) {
        DoesDestEvtOccur = true;
        IsNewEvent = false;
    } else {
        OrdersTabShowSelectedSheet();
    }
    return true;
}

}  // namespace zelt
