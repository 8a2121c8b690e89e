/*
 * Asks whether copied or transferred medication orders go out at once or wait for a release event,
 * and turns the answer into a TOrderDelayEvent. SetDelayEventForMed builds the dialog, fits its
 * captions and choices to the limit, runs it modally and then reads the radio buttons and the
 * event list. An immediate release is prepared by cmdOKClick in FDelayEvent; a delayed one is
 * built from the selected list line once the dialog has closed. FOKPressed tells OK from Cancel,
 * and the global frmMedCopy points to the form while the function runs.
 */
#include "orders/fMedCopy.h"

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fReleaseChoice.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

TfrmMedCopy* frmMedCopy = nullptr;

TfrmMedCopy::TfrmMedCopy(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmMedCopy");
    SetCaption("Copy Medication Orders");
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(452, 150);
    FDelayEvent.EventType = '\0';
    FDelayEvent.EventIFN = 0;

    PlaceCopyDialogTop(this, "pnlInpatient",
                       "  Use Admit: if patient is newly admitted to the hospital or nursing home.",
                       "  Use Transfer: if inpatient will move from one ward or treating team to another.",
                       pnlTop, lblPtInfo, pnlInpatient, lblInstruction, lblInstruction2, pnlMiddle, grpChoice);
    radDelayed = ui::Place<ui::TRadioButton>(this, grpChoice, "radDelayed", 10, 40, 260, 17);
    radDelayed->SetCaption("&Delay release of copied orders until");
    radRelease = ui::Place<ui::TRadioButton>(this, grpChoice, "radRelease", 10, 16, 260, 17);
    radRelease->SetCaption("&Release copied orders immediately");
    PlaceChoiceButtons(this, grpChoice, cmdOK, cmdCancel);
    fraEvntDelayList = PlaceEventList(this, 112, [this](rtl::TObject* Sender) { cmdOKClick(Sender); });
    // Checked before the OnClick handlers are assigned below, so radReleaseClick does not run
    // while the form is still being built; the AdjustHeight at the end of the constructor does the
    // layout instead.
    radRelease->SetChecked(true);

    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    radRelease->OnClick = [this](rtl::TObject* Sender) { radReleaseClick(Sender); };
    radDelayed->OnClick = [this](rtl::TObject* Sender) { radDelayedClick(Sender); };
    // The message takes the same path as the OK button, including the refusal test on the chosen
    // event.
    SetMessageHandler(UM_STILLDELAY, [this](ui::TMessage&) { cmdOKClick(); });

    pnlInpatient->SetVisible(Patient && Patient->Inpatient());
    AdjustHeight();
}

void TfrmMedCopy::AdjustHeight() {
    FitCopyDialog(this, pnlTop, lblPtInfo, pnlInpatient, lblInstruction, lblInstruction2, pnlMiddle, fraEvntDelayList);
}

void TfrmMedCopy::cmdOKClick(rtl::TObject*) {
    const double today = WQToday();
    if (radDelayed->Checked()) {
        // A refused event leaves the dialog open with FOKPressed untouched, so the user can choose
        // another event or cancel.
        if (fraEvntDelayList->ChosenEventRefused()) return;
    } else if (radRelease->Checked()) {
        // The caption decides the event, so its wording matters: "Release copied orders
        // immediately" gives type 'C' with no effective time, "Release transferred orders
        // immediately" gives type 'D' effective today. SetDelayEventForMed writes this caption
        // from ARadioText, and a text with neither "copied" nor "transfer" would leave FDelayEvent
        // as the constructor set it.
        if (radRelease->Caption().find("copied") != std::string::npos) {
            ImmdCopyAct = true;
            FDelayEvent.EventType = 'C';
            FDelayEvent.Specialty = 0;
            FDelayEvent.Effective = 0;
        } else if (radRelease->Caption().find("transfer") != std::string::npos) {
            FDelayEvent.EventType = 'D';
            FDelayEvent.Specialty = 0;
            FDelayEvent.Effective = today;
        }
    }
    FOKPressed = true;
    Close();
}

void TfrmMedCopy::cmdCancelClick(rtl::TObject*) {
    FOKPressed = false;
    Close();
}

void TfrmMedCopy::radDelayedClick(rtl::TObject*) {
    if (!radDelayed->Checked()) return;
    // Without a user the lookup gets an empty string, and an answer that is not a number becomes
    // 0. The default is set before the list is displayed.
    fraEvntDelayList->FUserDefaultEvent =
        rtl::StrToIntDef(GetDefaultEvt(User ? std::to_string(User->RUR()) : std::string()), 0);
    fraEvntDelayList->DisplayEvntDelayList();
    if (fraEvntDelayList->mlstEvents->Items()->Count() > 0) {
        fraEvntDelayList->SetVisible(true);
    } else {
        InfoBox("If you're writing medication orders to transfer these from Inpatient to Outpatient, please use the"
                " 'release immediately' choice.  These will be readied in advance by Pharmacy for the patient's"
                " expected discharge date.",
                ui::Application ? ui::Application->Title() : std::string(), ui::MB_OK);
        // With no event to wait for, the choice falls back to immediate release, so OK cannot be
        // pressed on a delay that has nothing to select.
        radRelease->SetChecked(true);
    }
    AdjustHeight();
}

void TfrmMedCopy::radReleaseClick(rtl::TObject*) {
    if (!radRelease->Checked()) return;
    fraEvntDelayList->SetVisible(false);
    AdjustHeight();
}

// Limit 'C' returns at once without a dialog. Otherwise false means cancelled, nothing selected,
// or the new event's own dialog not completed. IsNewEvent is written only when a delayed event
// succeeds, so the caller must give it a starting value.
bool SetDelayEventForMed(const std::string& ARadioText, TOrderDelayEvent& AnEvent, bool& IsNewEvent, char ALimit) {
    if (ALimit == 'C') {
        AnEvent.EventType = 'C';
        AnEvent.Specialty = 0;
        AnEvent.Effective = 0;
        return true;
    }
    auto form = rtl::CreateUnique<TfrmMedCopy>(nullptr);
    frmMedCopy = form.get();
    TfraEvntDelayList* frame = form->fraEvntDelayList;
    // Declared after the form, so it runs before the form is destroyed and the frame is still
    // alive for ResetProperty. It also clears the global on each return path below.
    rtl::TScopeExit cleanup([&] {
        frame->ResetProperty();
        frmMedCopy = nullptr;
    });
    const bool inpatient = Patient && Patient->Inpatient();
    // An outpatient's orders bound for inpatient can only be delayed, so the immediate choice is
    // disabled as well as unselected.
    if (ALimit == 'A' && !inpatient) {
        form->radDelayed->SetChecked(true);
        form->radRelease->SetEnabled(false);
    }
    ResizeFormToFont(form.get());
    WrapToWidth(form->lblPtInfo, 436, EventPatientLine("at", "  ", "   "));
    frame->FEvntLimit = ALimit;
    if (ARadioText.find("transfer") != std::string::npos) form->SetCaption("Transfer Medication Orders");
    form->radRelease->SetCaption("Release " + ARadioText + " orders immediately");
    form->radDelayed->SetCaption("Delay release of " + ARadioText + " orders until");
    if (ALimit == 'D') form->pnlInpatient->SetVisible(false);
    // The height is fitted again because the font, the wrapped patient line, the captions and the
    // inpatient panel may have changed since the constructor did it.
    form->AdjustHeight();
    form->ShowModal();
    if (!form->FOKPressed) return false;

    if (form->radRelease->Checked()) {
        // Set on each immediate release, so a copy or an 'A' transfer resets a true value left by
        // an earlier 'D' transfer.
        XfInToOutNow = ALimit == 'D';
        AnEvent = form->FDelayEvent;
        AnEvent.TheParent = std::make_shared<TParentEvent>();
        return true;
    }
    if (!form->radDelayed->Checked()) return false;
    const int index = frame->mlstEvents->ItemIndex();
    if (index < 0) return false;
    const std::string line = (*frame->mlstEvents->Items())[index];
    DelayEventFromLine(line, AnEvent, false, true, frame->orDateBox->WQDateTime());
    bool isNew = false;
    // Giving up here returns false although AnEvent has already been passed for filling, so the
    // caller should not use AnEvent after a false result.
    if (!OpenDefaultDialogOfNewEvent(line, AnEvent, isNew)) return false;
    IsNewEvent = isNew;
    MakeSurePtEventExists(AnEvent);
    OrdersTabShowSelectedSheet();
    return true;
}

}  // namespace zelt
