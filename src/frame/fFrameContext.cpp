// The main window's patient context link: joined as a participant of the shared context, it
// proposes the chart's patient changes, is surveyed before others change the patient and follows
// them, and may be broken and rejoined by the user.
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "foundation/QBSystem.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "frame/fFrame.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* IconLinked = "BMP_CCOW_LINKED";
constexpr const char* IconChanging = "BMP_CCOW_CHANGING";
constexpr const char* IconBroken = "BMP_CCOW_BROKEN";
constexpr const char* NoPatientText = "No patient is currently selected.";
constexpr const char* PatientNameItem = "Patient.co.PatientName";

// The suffix keeps test accounts apart from production in the shared context, because the item
// names themselves differ. With no User the account counts as production and the suffix is empty.
std::string TestSuffix(bool Upper) {
    if (!User || User->IsProductionAccount()) return "";
    return Upper ? "_TEST" : "_test";
}

// The station number is part of the item name, so a DFN is read back only under the station that
// published it. Station 500 on a test account gives "Patient.id.MRN.DFN_500_TEST", on a production
// account "Patient.id.MRN.DFN_500".
std::string StationDFNItem() { return "Patient.id.MRN.DFN_" + (User ? User->StationNumber() : "") + TestSuffix(true); }
std::string NationalIDItem() { return "Patient.id.MRN.NationalIDNumber" + TestSuffix(true); }

// family name + "^" + given name + "^^^^", from "FAMILY,GIVEN".
std::string ContextPatientName(const std::string& Name) {
    // "FAMILY,GIVEN" becomes "FAMILY^GIVEN^^^^". CheckForDifferentPatient compares this exact text
    // with the context's name, so publishing and comparing must both go through this function.
    return Piece(Name, ',', 1) + "^" + Piece(Name, ',', 2) + "^^^^";
}

// Rejects both ways FindBestCCOWDFN reports no patient: an empty string falls back to 0, and "-1"
// is below zero.
bool IsPositiveNumber(const std::string& Text) { return rtl::StrToIntDef(Text, 0) > 0; }

}  // namespace

// FCCOWShownIcon follows each call, while FCCOWIconName keeps the last settled state, linked or
// broken. A name that is neither linked nor changing gets the broken hint.
void TfrmFrame::SetCCOWIcon(const std::string& IconName) {
    FCCOWShownIcon = IconName;
    if (IconName == IconLinked) {
        pnlCCOW->SetHint("Clinical Link On");
    } else if (IconName == IconChanging) {
        pnlCCOW->SetHint("Clinical link changing");
    } else {
        pnlCCOW->SetHint("Clinical link broken");
    }
    // the changing icon is passing: a cancel shows the one before it again
    if (IconName != IconChanging) FCCOWIconName = IconName;
}

void TfrmFrame::StartCCOWContextor() {
    // Built as a lambda because a failed join discards the contextor together with its handlers,
    // so the second attempt needs a new object wired the same way.
    auto makeContextor = [this] {
        ctxContextor = rtl::NewContextor();
        ctxContextor->OnPending = [this](const rtl::TContextItemCollection& Items) { ctxContextorPending(Items); };
        ctxContextor->OnCommitted = [this] { ctxContextorCommitted(); };
        ctxContextor->OnCanceled = [this] { ctxContextorCanceled(); };
    };
    makeContextor();
    CCOWBusy = false;
    FCCOWInstalled = true;
    CCOWDrivedChange = false;
    try {
        ctxContextor->Run("ZELTChart", "", true, "Patient");
        return;
    } catch (const rtl::EContextManagerError&) {
        // another instance holds the name: this one joins as a second instance
    }
    ctxContextor.reset();
    makeContextor();
    try {
        ctxContextor->Run("ZELTChart#", "", true, "Patient");
    } catch (const rtl::EContextManagerError&) {
        // With the flag down, UpdateCCOWContext does nothing and AllowCCOWContextChange agrees at
        // once, so patients can still be chosen without a link.
        FCCOWInstalled = false;
        ctxContextor.reset();
        pnlCCOW->SetVisible(false);
        mnuFileResumeContext->SetVisible(false);
        mnuFileBreakContext->SetVisible(false);
        return;
    }
    mnuFileResumeContext->SetVisible(true);
    mnuFileBreakContext->SetVisible(true);
    // FORCE leaves the second instance joined, with only Break on offer. Otherwise it starts
    // suspended and follows no patient until the user resumes the link.
    if (ParamSearch("CCOW") == "FORCE") {
        mnuFileResumeContext->SetEnabled(false);
        mnuFileBreakContext->SetEnabled(true);
    } else {
        ctxContextor->Suspend();
        mnuFileResumeContext->SetEnabled(true);
        mnuFileBreakContext->SetEnabled(false);
        SetCCOWIcon(IconBroken);
    }
}

void TfrmFrame::HandleCCOWError(const std::string&) {
    // the manager's own text means nothing to the user
    InfoBox("ZELT was unable to communicate with the CCOW Context Vault" + std::string(CRLF) +
                "CCOW patient synchronization will be unavailable for the remainder of this session.",
            "CCOW Error", ui::MB_ICONSTOP);
    // From here on the link counts as absent: later calls skip the manager, and both menu items
    // stay visible but disabled.
    FCCOWInstalled = false;
    SetCCOWIcon(IconBroken);
    mnuFileResumeContext->SetVisible(true);
    mnuFileResumeContext->SetEnabled(false);
    mnuFileBreakContext->SetVisible(true);
    mnuFileBreakContext->SetEnabled(false);
    // The handler returns normally, so this flag is how callers learn of the failure. They clear
    // it before talking to the manager and test it after their catch blocks.
    FCCOWError = true;
}

// Resolves the context's patient to a local DFN, trying the national identifier before the
// station's own item. The result may be empty or "-1", so a caller must check it before using it
// as a patient.
std::string TfrmFrame::FindBestCCOWDFN() {
    std::string dfn;  // stays empty when the context holds no patient item
    if (!User || !ctxContextor) return dfn;
    FCCOWError = false;
    rtl::TContextItemCollection context;
    try {
        context = ctxContextor->CurrentContext();
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
        HideEverything(NoPatientText);
        return "";
    }
    if (context.Present(NationalIDItem())) {
        dfn = GetDFNFromICN(context.ValueOf(NationalIDItem()));
        // A "-1" from the lookup does not end the search: the station item is tried next and
        // replaces it if present. Without that item "-1" itself is returned.
        if (dfn != "-1") return dfn;
    }
    if (context.Present(StationDFNItem())) dfn = context.ValueOf(StationDFNItem());
    return dfn;
}

// Makes the chart follow the context. It is used after a commit by another program, on rejoining,
// before patient selection, and to return to the context's patient when a proposed change is
// cancelled.
void TfrmFrame::UpdateCCOWContext() {
    if (!FCCOWInstalled) return;
    FDoNotChangeEncWindow = false;
    const std::string ptDFN = FindBestCCOWDFN();
    if (!IsPositiveNumber(ptDFN)) {
        HideEverything(NoPatientText);
        return;
    }
    // The same patient needs no reload, and leaving here keeps the current encounter, which the
    // steps below would clear.
    if (ptDFN == Patient->DFN()) return;
    Patient->SetDFN(ptDFN);
    // The name can be tested only after SetDFN has switched the patient, so on this path Patient
    // already holds the new DFN while the chart is hidden.
    if (Patient->Name() == "-1") {
        HideEverything(NoPatientText);
        return;
    }
    ShowEverything();
    // Cleared before seeding, so that the previous patient's visit and provider do not carry over
    // to the new one.
    Encounter->Clear();
    SeedEncounterFromInpatientStay();
    if (User->IsProvider()) Encounter->SetProvider(User->RUR());
    if (!FFirstLoad) SetupPatient();
    // Must run before NextTab is read below.
    DetermineNextTab();
    tabPage->SetTabIndex(PageIDToTab(NextTab));
    tabPageChange(tabPage);
}

// Proposes the patient that Patient already holds, so the caller has to switch Patient first; the
// DFN argument is not used. True means the caller may go on, either because the change was
// committed or because there is no link. Response is written only when EndContextChange returns,
// so callers initialise it.
bool TfrmFrame::AllowCCOWContextChange(int& Response, const std::string&) {
    if (!FCCOWInstalled || !ctxContextor) return true;
    FCCOWError = false;
    SetCCOWIcon(IconChanging);
    try {
        ctxContextor->StartContextChange();
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
    }
    if (FCCOWError) return false;
    rtl::TContextItemCollection items;
    items.SetValue(PatientNameItem, ContextPatientName(Patient->Name()));
    items.SetValue(StationDFNItem(), Patient->DFN());
    // A patient without a national identifier is published by station DFN alone, rather than with
    // an empty item that FindBestCCOWDFN would look up first.
    if (!Patient->ICN().empty()) items.SetValue(NationalIDItem(), Patient->ICN());
    try {
        Response = ctxContextor->EndContextChange(true, items);
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
    }
    if (FCCOWError) {
        HideEverything(NoPatientText);
        return false;
    }
    switch (Response) {
        case rtl::urCommit:
            mnuFileResumeContext->SetEnabled(false);
            mnuFileBreakContext->SetEnabled(true);
            SetCCOWIcon(IconLinked);
            return true;
        // The link stays up, but Patient still holds the refused patient. SetUpChosenPatient goes
        // back to the context's patient after this answer.
        case rtl::urCancel:
            mnuFileResumeContext->SetEnabled(false);
            mnuFileBreakContext->SetEnabled(true);
            SetCCOWIcon(FCCOWIconName);
            return false;
        // The user keeps the chosen patient outside the context, so the chart is set up here
        // although the result is false.
        case rtl::urBreak:
            mnuFileResumeContext->SetEnabled(true);
            mnuFileBreakContext->SetEnabled(false);
            SetCCOWIcon(IconBroken);
            SeedEncounterFromInpatientStay();
            if (User->IsProvider()) Encounter->SetProvider(User->RUR());
            SetupPatient();
            tabPage->SetTabIndex(PageIDToTab(User->InitialTab()));
            tabPageChange(tabPage);
            return false;
        default:
            return false;
    }
}

// The DFN comes from the manager's current context through FindBestCCOWDFN, and only the name
// comes from Items. A difference in either one counts as a change. FindBestCCOWDFN handles its own
// manager errors, so callers must also look at FCCOWError.
void TfrmFrame::CheckForDifferentPatient(const rtl::TContextItemCollection& Items, bool& PtChanged) {
    PtChanged = false;
    if (!Patient) return;
    const std::string dfn = FindBestCCOWDFN();
    const std::string name = Items.ValueOf(PatientNameItem);
    PtChanged = !(dfn == Patient->DFN() && name == ContextPatientName(Patient->Name()));
}

void TfrmFrame::CheckForDifferentUser(const rtl::TContextItemCollection& Items, bool& UserChanged) {
    UserChanged = false;
    if (!User || !RPCBrokerV) return;
    UserChanged = RPCBrokerV->IsUserContextPending(Items);
}

// Answers a request for the window handle, and only when the items name a patient of this station.
// The value of that item is not examined. A handle of 1234 gives "!@#$1234:0:"; in other cases the
// reason stays empty.
void TfrmFrame::CheckHyperlinkResponse(const rtl::TContextItemCollection& Items, std::string& HyperlinkReason) {
    HyperlinkReason.clear();
    const std::string station = User ? User->StationNumber() : std::string();
    if (Items.ValueOf("[hds_med_domain]request.id.name") != "GetWindowHandle") return;
    if (!Items.Present("patient.id.mrn.dfn_" + station + TestSuffix(false))) return;
    HyperlinkReason = "!@#$" + std::to_string(Handle()) + ":0:";
}

void TfrmFrame::ctxContextorPending(const rtl::TContextItemCollection& Items) {
    // The survey is answered at once: the manager holds the other programs while it waits, and a
    // busy window or an active extension is answered as an objection instead of a silent wait.
    FCCOWError = false;
    bool ptChanged = false, userChanged = false;
    try {
        CheckForDifferentPatient(Items, ptChanged);
        CheckForDifferentUser(Items, userChanged);
    } catch (const rtl::Exception& E) {
        HandleCCOWError(E.Message());
    }
    if (FCCOWError) {
        HideEverything(NoPatientText);
        return;
    }
    std::string reason;
    // The pages are asked only if the patient or the user would change; other context changes pass
    // without disturbing them.
    if (ptChanged || userChanged) {
        FCCOWContextChanging = true;
        SetCCOWIcon(IconChanging);
        AllowContextChangeAll(reason);
    }
    std::string hyperlinkReason;
    CheckHyperlinkResponse(Items, hyperlinkReason);
    reason = hyperlinkReason + reason;
    // Tested first, so an active extension replaces the whole reason, including a window handle
    // answer, with a sentence the user can read.
    if (reason.find("COM_OBJECT_ACTIVE") != std::string::npos) {
        ctxContextor->SetSurveyResponse("A program working with this chart is still active.");
    } else if (reason.empty()) {
        SetCCOWIcon(IconLinked);
    } else {
        ctxContextor->SetSurveyResponse(reason);
    }
    FCCOWContextChanging = false;
}

void TfrmFrame::ctxContextorCommitted() {
    FCCOWError = false;
    bool ptChanged = false;
    try {
        // The user has been cleared from the context: one was defined before, and the current
        // context no longer names any. The window then closes if the pages agree, and otherwise
        // the patient check goes on.
        if (RPCBrokerV && RPCBrokerV->WasUserDefined() && RPCBrokerV->IsUserCleared() &&
            !ctxContextor->CurrentContext().Present("user.co.name")) {
            std::string reason = "COMMIT";
            if (AllowContextChangeAll(reason)) {
                Close();
                return;
            }
        }
        CheckForDifferentPatient(ctxContextor->CurrentContext(), ptChanged);
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
    }
    if (FCCOWError) {
        HideEverything(NoPatientText);
        return;
    }
    if (!ptChanged) return;
    CCOWDrivedChange = true;
    if (ui::Screen) {
        for (int i = 0; i < ui::Screen->FormCount(); ++i) {
            ui::TCustomForm* form = ui::Screen->Forms(i);
            // Cancels only the leading run of named modal forms and stops at the first form that
            // is not one. With two dialogs listed ahead of the main window, both get mrCancel and
            // the window is left alone.
            if (!form->Modal() || form->Name().empty()) break;
            form->SetModalResult(ui::mrCancel);
        }
    }
    std::string reason = "COMMIT";
    if (AllowContextChangeAll(reason)) UpdateCCOWContext();
    SetCCOWIcon(IconLinked);
}

void TfrmFrame::ctxContextorCanceled() { SetCCOWIcon(FCCOWIconName); }

void TfrmFrame::mnuFileBreakContextClick(rtl::TObject*) {
    SetCCOWIcon(IconChanging);
    try {
        ctxContextor->Suspend();
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
        // Returning here keeps both menu items disabled, as HandleCCOWError left them; the lines
        // below would offer Resume again.
        return;
    }
    SetCCOWIcon(IconBroken);
    mnuFileResumeContext->SetEnabled(true);
    mnuFileBreakContext->SetEnabled(false);
}

// Both ways of rejoining start alike: the pages agree, then the link is resumed.
bool TfrmFrame::ResumeContextLink() {
    std::string reason;
    // An objection from a page leaves the link suspended and the icon unchanged.
    if (!AllowContextChangeAll(reason)) return false;
    SetCCOWIcon(IconChanging);
    try {
        ctxContextor->Resume();
    } catch (const rtl::EContextManagerError& E) {
        HandleCCOWError(E.Message());
        return false;
    }
    return true;
}

// Rejoins by taking over the context's patient, the opposite of mnuFileResumeContextSetClick.
void TfrmFrame::mnuFileResumeContextGetClick(rtl::TObject*) {
    if (!ResumeContextLink()) return;
    UpdateCCOWContext();
    if (!FNoPatientSelected) {
        SetCCOWIcon(IconLinked);
        mnuFileResumeContext->SetEnabled(false);
        mnuFileBreakContext->SetVisible(true);
        mnuFileBreakContext->SetEnabled(true);
    }
}

// Rejoins by proposing the chart's own patient to the context. Any outcome but agreement ends with
// the link broken again, and the chart is set up in both cases.
void TfrmFrame::mnuFileResumeContextSetClick(rtl::TObject*) {
    if (!ResumeContextLink()) return;
    int response = 0;
    if (AllowCCOWContextChange(response, Patient->DFN())) {
        mnuFileResumeContext->SetEnabled(false);
        mnuFileBreakContext->SetVisible(true);
        mnuFileBreakContext->SetEnabled(true);
        SetCCOWIcon(IconLinked);
    } else {
        mnuFileResumeContext->SetEnabled(true);
        mnuFileBreakContext->SetEnabled(false);
        SetCCOWIcon(IconBroken);
        try {
            // The answer may already have ended participation, so Suspend is called only while
            // still participating.
            if (ctxContextor && ctxContextor->State() == rtl::csParticipating) ctxContextor->Suspend();
        } catch (const rtl::EContextManagerError& E) {
            HandleCCOWError(E.Message());
        }
    }
    SetupPatient();
    tabPage->SetTabIndex(PageIDToTab(User->InitialTab()));
    tabPageChange(tabPage);
}

void TfrmFrame::TakeContextPatientBeforeSelection() {
    if (FCCOWInstalled && ctxContextor && ctxContextor->State() == rtl::csParticipating) {
        UpdateCCOWContext();
        // After an error the broken icon is already showing and must not be covered by the linked
        // one.
        if (!FCCOWError) SetCCOWIcon(IconLinked);
    } else if (FCCOWInstalled) {
        SetCCOWIcon(IconBroken);
    }
}

void TfrmFrame::SetUpChosenPatient(const std::string& SaveDFN) {
    auto setUp = [this] {
        SetupPatient();
        tabPage->SetTabIndex(PageIDToTab(NextTab));
        tabPageChange(tabPage);
    };
    const bool linked = FCCOWInstalled && ctxContextor && ctxContextor->State() == rtl::csParticipating;
    // No proposal is made without a live link, on a refresh, or for the first patient after
    // joining. FCCOWJustJoined works once: it is cleared here, so the next choice is proposed.
    if (!linked || FRefreshing || FCCOWJustJoined) {
        setUp();
        FCCOWJustJoined = false;
        return;
    }
    int response = 0;
    if (AllowCCOWContextChange(response, Patient->DFN())) {
        setUp();
    } else if (response == rtl::urCancel) {
        // With 100 in the context and 200 chosen, Patient holds 200 by now, so UpdateCCOWContext
        // sees a difference and reloads 100.
        UpdateCCOWContext();  // back to the context's patient
    } else {
        if (response == rtl::urBreak && ctxContextor && ctxContextor->State() == rtl::csParticipating)
            Patient->SetDFN(SaveDFN);
        setUp();
    }
}

}  // namespace zelt
