/*
 * Runs the modal choice between releasing new orders at once and delaying them until an event.
 * ShowDelayedEventsTreatingSepecialty builds and primes the form, shows it, then reads the outcome
 * from the form's flags and event list and turns the picked line into the caller's event and
 * dialog list. The OK and Cancel handlers set OKPressed and close; the release-now handler reports
 * through FImmediatelyRelease instead. Clicking the delay choice fills the event list and sets the
 * tag on grpChoice, without which OK is refused.
 */
#include "orders/fOrdersTS.h"

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fReleaseChoice.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

TfrmOrdersTS* frmOrdersTS = nullptr;

namespace {

constexpr const char* NoSelection = "No Selection Made";

}  // namespace

TfrmOrdersTS::TfrmOrdersTS(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    FAutoSizeDisabled = true;
    SetName("frmOrdersTS");
    SetCaption("Release Orders");
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(452, 400);
    Constraints()->SetMinWidth(310);
    Constraints()->SetMinHeight(365);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 452, 110);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblPtInfo = ui::Place<ui::TLabel>(this, pnlTop, "lblPtInfo", 8, 6, 436, 30);
    pnldif = ui::Place<ui::TPanel>(this, pnlTop, "pnldif", 8, 42, 436, 60);
    pnldif->SetBevelOuter(ui::bvNone);
    lblInstruction = ui::Place<ui::TLabel>(this, pnldif, "lblInstruction", 28, 4, 404, 26);
    lblInstruction->SetCaption("Use Admit: if patient is newly admitted to the hospital or nursing home.");
    WrapToWidth(lblInstruction, 404);
    lblInstruction2 = ui::Place<ui::TLabel>(this, pnldif, "lblInstruction2", 28, 32, 404, 26);
    lblInstruction2->SetCaption("Use Transfer: if inpatient will move from one ward or treating team to another.");
    WrapToWidth(lblInstruction2, 404);
    PlaceHintsIcon(this, pnldif);

    grpChoice = ui::Place<ui::TGroupBox>(this, this, "grpChoice", 8, 112, 436, 66);
    radReleaseNow = ui::Place<ui::TRadioButton>(this, grpChoice, "radReleaseNow", 10, 16, 260, 17);
    radReleaseNow->SetCaption("  &Release new orders immediately");
    radReleaseNow->SetEnabled(false);
    radDelayed = ui::Place<ui::TRadioButton>(this, grpChoice, "radDelayed", 10, 40, 260, 17);
    radDelayed->SetCaption("  &Delay release of new order(s) until");
    PlaceChoiceButtons(this, grpChoice, cmdOK, cmdCancel);
    fraEvntDelayList = PlaceEventList(this, 184, [this](rtl::TObject* Sender) { cmdOKClick(Sender); });

    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    radReleaseNow->OnClick = [this](rtl::TObject* Sender) { radReleaseNowClick(Sender); };
    radDelayed->OnClick = [this](rtl::TObject* Sender) { radDelayedClick(Sender); };
    CloseOnMatchedCancel(this, fraEvntDelayList, OKPressed);
    SetMessageHandler(UM_STILLDELAY, [this](ui::TMessage&) { StillDelay(); });
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };
}

void TfrmOrdersTS::Refuse(const std::string& Text) { InfoBox(Text, NoSelection, ui::MB_OK); }

void TfrmOrdersTS::cmdOKClick(rtl::TObject*) {
    const int index = fraEvntDelayList->mlstEvents->ItemIndex();
    // The tag stays 0 until radDelayedClick has run once, so 0 means the event list was never
    // offered. This test comes first because the later ones judge a row of that list.
    if (grpChoice->Tag() == 0) {
        Refuse("A release event has not been selected.");
        return;
    }
    if (radDelayed->Checked() && index < 0) {
        Refuse("A release event must be selected.");
        return;
    }
    if (index >= 0 && !IsEventLine((*fraEvntDelayList->mlstEvents->Items())[index])) {
        Refuse("Invalid release event selected.");
        return;
    }
    // CheckMatch can end in a cancelled match, reported in FMatchedCancel; the dialog then still
    // closes, but as not confirmed. Without a picked row only an unchecked radDelayed gets this
    // far, and there is nothing to match.
    if (index >= 0) {
        fraEvntDelayList->CheckMatch();
        OKPressed = !fraEvntDelayList->FMatchedCancel;
    } else {
        OKPressed = true;
    }
    Close();
}

// Confirms the dialog on UM_STILLDELAY. It repeats the first two refusals of cmdOKClick but skips
// IsEventLine and CheckMatch, so the event is accepted without another match check.
void TfrmOrdersTS::StillDelay() {
    if (grpChoice->Tag() == 0) {
        Refuse("A release event has not been selected.");
        return;
    }
    if (radDelayed->Checked() && fraEvntDelayList->mlstEvents->ItemIndex() < 0) {
        Refuse("A release event must be selected.");
        return;
    }
    OKPressed = true;
    Close();
}

void TfrmOrdersTS::cmdCancelClick(rtl::TObject*) {
    OKPressed = false;
    Close();
}

void TfrmOrdersTS::radReleaseNowClick(rtl::TObject*) {
    // F1stClick is true from construction until just before ShowModal, so button changes made
    // while the form is being set up do not raise the question.
    if (!radReleaseNow->Checked() || F1stClick) return;
    if (InfoBox("Would you like to close this window and return to the Orders Tab?", "Confirmation",
                ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK) {
        // Release now leaves with OKPressed false; FImmediatelyRelease alone carries the answer,
        // and the caller must test it before OKPressed or the choice would look like a Cancel.
        FImmediatelyRelease = true;
        OKPressed = false;
        Close();
        return;
    }
    // Declining the question goes back to delaying: the old rows and their selection are dropped,
    // and radDelayedClick is what fills the list again.
    fraEvntDelayList->mlstEvents->Clear();
    FImmediatelyRelease = false;
    radDelayed->SetChecked(true);
}

void TfrmOrdersTS::radDelayedClick(rtl::TObject*) {
    if (!radDelayed->Checked()) return;
    grpChoice->SetTag(1);
    fraEvntDelayList->SetVisible(true);
    fraEvntDelayList->DisplayEvntDelayList();
}

bool ShowDelayedEventsTreatingSepecialty(const std::string& ACaption, TOrderDelayEvent& AnEvent,
                                         rtl::TStringList& ADlgLst, bool& IsRealeaseNow, char AnLimitEvtType) {
    auto form = rtl::CreateUnique<TfrmOrdersTS>(nullptr);
    frmOrdersTS = form.get();
    TfraEvntDelayList* frame = form->fraEvntDelayList;
    // Declared after the form, so it runs before the form is destroyed, while frame still points
    // into it. It also resets frmOrdersTS when ShowModal throws.
    rtl::TScopeExit cleanup([&] {
        form->FImmediatelyRelease = false;
        form->FCurrSpecialty.clear();
        frame->ResetProperty();
        frmOrdersTS = nullptr;
    });
    form->FCurrSpecialty = Piece(GetCurrentSpec(), '^', 1);
    frame->FUserDefaultEvent = rtl::StrToIntDef(GetDefaultEvt(User ? std::to_string(User->RUR()) : std::string()), 0);
    SetFormPosition(form.get());
    if (!ACaption.empty()) form->radDelayed->SetCaption(ACaption);
    ResizeFormToFont(form.get());
    WrapToWidth(form->lblPtInfo, 436, EventPatientLine("on", "", ""));
    form->pnldif->SetVisible(Patient && Patient->Inpatient());
    // Only A, D, M, O and T pass as a limit; 'T' is kept, while 'X' becomes '\0', the same value
    // as the default argument.
    frame->FEvntLimit = std::string("ADMOT").find(AnLimitEvtType) != std::string::npos && AnLimitEvtType != '\0'
                            ? AnLimitEvtType
                            : '\0';
    // With an event to preselect, release now stays disabled as the constructor left it; only a
    // call without one may offer both choices.
    if (AnEvent.EventIFN > 0) {
        frame->FDefaultEvent = AnEvent.EventIFN;
    } else {
        form->radReleaseNow->SetEnabled(true);
        form->radReleaseNow->SetChecked(false);
        form->radDelayed->SetChecked(false);
    }
    form->radDelayed->SetChecked(true);
    form->F1stClick = false;
    form->ShowModal();

    // This is the one path that writes IsRealeaseNow, so on the others it keeps the value the
    // caller gave it. The event is emptied as well, leaving no delay behind.
    if (form->FImmediatelyRelease) {
        IsRealeaseNow = true;
        AnEvent.EventIFN = 0;
        AnEvent.EventName.clear();
        AnEvent.Specialty = 0;
        AnEvent.Effective = 0;
        return false;
    }
    const int index = frame->mlstEvents->ItemIndex();
    if (!form->OKPressed || !form->radDelayed->Checked() || index < 0) return false;
    const std::string line = (*frame->mlstEvents->Items())[index];
    DelayEventFromLine(line, AnEvent, true, false, frame->orDateBox->WQDateTime());
    ADlgLst.Clear();
    // A positive number in ParentDlg wins over the line's fifth piece. With ParentDlg "0", fifth
    // piece "12" and sixth piece "34", the list becomes "12" and "34^SET"; the suffix marks the
    // order set entry.
    if (rtl::StrToIntDef(AnEvent.TheParent->ParentDlg, 0) > 0)
        ADlgLst.Add(AnEvent.TheParent->ParentDlg);
    else if (!Piece(line, '^', 5).empty())
        ADlgLst.Add(Piece(line, '^', 5));
    if (!Piece(line, '^', 6).empty()) ADlgLst.Add(Piece(line, '^', 6) + "^SET");
    return true;
}

}  // namespace zelt
