/*
 * Builds the unit-dose form of the shared medication dialog, adding a typed dosage to the controls
 * that TfrmODMedOld creates. When a medication is chosen, the base class calls ResetOnMedChange
 * and then SetOnOISelect to refill the fields that depend on it, and ControlChange rewrites the
 * responses and the order text. A changed, copied or quick order runs the other way, from
 * responses into controls. FChanging holds ControlChange back while fields are being filled, and
 * FAbortOrder stops the work once ordering has been refused.
 */
#include "orderdialogs/fODMedIn.h"

#include <algorithm>
#include <cctype>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rODBase.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODMedIn::TfrmODMedIn(rtl::TComponent* AOwner) : TfrmODMedOld(AOwner, 'U') {
    SetName("frmODMedIn");
    SetCaption("Inpatient Medication Order");
    lblDosage = ui::Place<ui::TLabel>(this, this, "lblDosage", 288, 52, 120, 13);
    lblDosage->SetCaption("Dosage");
    txtDosage = ui::Place<ui::TEdit>(this, this, "txtDosage", 288, 68, 150, 21);
    txtDosage->SetMaxLength(20);
    txtDosage->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblRoute->SetBounds(446, 52, 120, 13);
    cboRoute->SetBounds(446, 68, 146, 21);
    lblSchedule->SetBounds(288, 100, 120, 13);
    cboSchedule->SetBounds(288, 116, 150, 21);
    lblPriority->SetBounds(446, 100, 120, 13);
    cboPriority->SetBounds(446, 116, 146, 21);
    lblComments->SetBounds(288, 148, 120, 13);
    memComments->SetBounds(288, 164, 304, 60);
    // Tab order follows this list, so cboMedication gets 0, cboMedAlt 1 and txtDosage 3. The two
    // medication combos sit side by side because one replaces the other on screen.
    int order = 0;
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{cboMedication, cboMedAlt, cboDispense, txtDosage,
                                                                       cboRoute, cboSchedule, cboPriority, memComments,
                                                                       cmdAccept, cmdQuit, pnlMessage})
        c->SetTabOrder(order++);
    // InitDialog fills the combos from the defaults that CreateDialog loads, so it must come
    // second and is skipped after a refusal.
    if (!CreateDialog("XZU", "XZQ QB PAT OE", ODForMedIn)) return;
    InitDialog();
}

void TfrmODMedIn::InitDialog() {
    if (FAbortOrder) return;
    TfrmODMedOld::InitDialog();
    StartMedicationList("Initializing Long List");
}

void TfrmODMedIn::ResetOnMedChange() {
    cboDispense->Items()->Clear();
    cboDispense->SetText("");
    txtDosage->SetText("");
    cboRoute->Items()->Clear();
    cboRoute->SetText("");
    memComments->Clear();
    memOrder->Clear();
    // Schedules are loaded once in InitDialog and not per medication, so their items are not
    // cleared here as the drugs and routes are.
    ResetControl(cboSchedule);
}

void TfrmODMedIn::SetOnOISelect() {
    FLastMedID = FMedCombo->ItemID();
    // The item's own values must be loaded before the SetControl calls below can read them.
    FCtrlInits->LoadOrderItem(&OIForMedIn(MedIEN()));
    FCtrlInits->SetControl(cboDispense, "Dispense");
    // A single dispense drug is taken at once; with two or more the user has to choose.
    if (cboDispense->Items()->Count() == 1) cboDispense->SetItemIndex(0);
    FCtrlInits->SetControl(txtDosage, "Instruct");
    FCtrlInits->SetControl(cboRoute, "Route");
    if (cboRoute->Items()->Count() == 1) cboRoute->SetItemIndex(0);
    if (const TCtrlInit* schedule = FCtrlInits->FindInitByName("DefSched"); schedule && !schedule->ListID.empty())
        SelectScheduleText(schedule->ListID);
    OrderMessage(FCtrlInits->TextOf("Message"));
}

void TfrmODMedIn::RestoreQuickOrder() {
    SelectDispenseFromResponses();
    txtDosage->SetText(FResponses->IValueFor("INSTR", 1));
    SelectRouteFromResponses(1);
    // Without a saved schedule, the default one set by SetOnOISelect stays.
    if (const std::string schedule = FResponses->IValueFor("SCHEDULE", 1); !schedule.empty())
        SelectScheduleText(schedule);
    SetCommentText(FResponses->EValueFor("COMMENT", 1));
    SelectPriorityFromResponses();
}

void TfrmODMedIn::SetupDialog(int OrderAction, const std::string& ID) {
    if (FAbortOrder) return;
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        // Each field filled below would otherwise rewrite the responses still being read; one
        // ControlChange at the end writes them all.
        FChanging = true;
        RestoreMedicationAndDrug();
        RestoreQuickOrder();
        // RestoreMedicationAndDrug has already switched FMedCombo to cboMedAlt, so this locks the
        // combo that is showing.
        if (OrderAction == OA_CHANGE && OrderIsReleased(FResponses->EditOrder())) FMedCombo->SetEnabled(false);
        FChanging = false;
        ControlChange(this);
    }
    if (OrderAction != OA_CHANGE && FocusableWhenShown(FMedCombo)) SetActiveControl(FMedCombo);
}

void TfrmODMedIn::ControlChange(rtl::TObject*) {
    if (FChanging || FAbortOrder) return;
    WriteCommonResponses();
    const std::string dosage = txtDosage->Text();
    WriteResponse("INSTR", dosage, dosage);
    WriteRouteResponse();
    const std::string schedule = cboSchedule->Text();
    WriteResponse("SCHEDULE", schedule, schedule);
    ShowOrderText();
}

void TfrmODMedIn::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    ValidateMedication(AnErrMsg);
    const std::string dosage = txtDosage->Text();
    if (dosage.empty()) AddMessageLine(AnErrMsg, "Dosage must be entered.");
    if (dosage.find('&') != std::string::npos)
        AddMessageLine(AnErrMsg, "Dosage may not contain the ampersand (&) character.");
    ValidateRoute(AnErrMsg);
    ValidateScheduleEntered(AnErrMsg);
    ValidateScheduleText(AnErrMsg, "Schedule cannot be Q0.");
    // A dosage needs at least one letter: "2" is refused and "500 mg" passes. An empty one has
    // already been reported above.
    if (!dosage.empty() && std::none_of(dosage.begin(), dosage.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        AddMessageLine(AnErrMsg, "Dosage must be the amount given, not simply the number of units.");
    if (!OrderForInpatient() && !MedTypeIsIV(MedIEN()))
        AddMessageLine(AnErrMsg, "This patient has not been admitted.  Only IV orders may be entered.");
}

}  // namespace zelt
