/*
 * Writes a vital sign order from five controls: measurement, schedule, start, stop and
 * instructions. Each control's change event runs ControlChange, which rebuilds the whole set of
 * responses and the order text from what the controls hold at that moment. SetupDialog goes the
 * other way and fills the controls from the responses of an existing or quick order. FChanging
 * keeps the two directions apart: while it is set, ControlChange does nothing.
 */
#include "orderdialogs/fODVitals.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

ui::TLabel* LabelAt(ui::TCustomForm* Form, const char* Name, const char* Caption, int X, int Y, int W = 160) {
    auto* label = ui::Place<ui::TLabel>(Form, Form, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

TQBComboBox* ListAt(ui::TCustomForm* Form, const char* Name, const char* Caption, int X, int Y, int W, int H,
                    const char* Pieces) {
    auto* combo = ui::Place<TQBComboBox>(Form, Form, Name, X, Y, W, H);
    combo->SetStyle(qbcsSimple);
    // Text outside the list is allowed, which the schedule box relies on. A measurement typed this
    // way has no IEN, so ControlChange leaves it out and Validate rejects it.
    combo->SetListItemsOnly(false);
    combo->SetPieces(Pieces);
    combo->SetCaption(Caption);
    return combo;
}

}  // namespace

TfrmODVitals::TfrmODVitals(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODVitals");
    SetCaption("Vital Measurement Order");
    SetClientSize(520, 300);
    lblMeasurement = LabelAt(this, "lblMeasurement", "Measurement", 8, 8);
    cboMeasurement = ListAt(this, "cboMeasurement", "Measurement", 8, 24, 200, 150, "2");
    lblSchedule = LabelAt(this, "lblSchedule", "Schedule", 216, 8);
    cboSchedule = ListAt(this, "cboSchedule", "Schedule", 216, 24, 120, 150, "1");
    lblStart = LabelAt(this, "lblStart", "Start", 344, 8);
    calStart = ui::Place<TQBDateBox>(this, this, "calStart", 344, 24, 168, 21);
    calStart->SetCaption("Start Date");
    lblStop = LabelAt(this, "lblStop", "Stop", 344, 56);
    calStop = ui::Place<TQBDateBox>(this, this, "calStop", 344, 72, 168, 21);
    calStop->SetCaption("Stop Date");
    lblComment = LabelAt(this, "lblComment", "Additional Instructions", 8, 182, 200);
    txtComment = ui::Place<TCaptionEdit>(this, this, "txtComment", 8, 198, 504, 21);
    txtComment->SetCaption("Additional Instructions");
    memOrder->SetBounds(8, 230, 420, 62);
    cmdAccept->SetBounds(436, 230, 76, 25);
    cmdQuit->SetBounds(436, 262, 76, 25);

    cboMeasurement->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    cboSchedule->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    calStart->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    calStop->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    txtComment->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    SetFillerID("QB");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("KJYXQB");
    StatusText("Loading Default Values");
    // The defaults must be loaded before InitDialog, which fills the measurement and schedule
    // lists from FCtrlInits.
    FCtrlInits->LoadDefaults(&ODForVitals());
    InitDialog();
    StatusText("");
}

void TfrmODVitals::InitDialog() {
    TfrmODBase::InitDialog();
    // The earlier value is put back at the end rather than false, so a caller that has already
    // silenced changes stays silenced.
    const bool was = FChanging;
    FChanging = true;
    txtComment->SetText("");
    // the base cleared the boxes; a measurement starts now unless the user says otherwise
    calStart->SetText("Now");
    FCtrlInits->SetControl(cboMeasurement, "Measurements");
    FCtrlInits->SetControl(cboSchedule, "Schedules");
    FChanging = was;
    if (FocusableWhenShown(cboMeasurement)) SetActiveControl(cboMeasurement);
}

void TfrmODVitals::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    // For any other action the controls keep what initialisation put there and no responses are
    // read into them.
    if (OrderAction != OA_CHANGE && OrderAction != OA_COPY && OrderAction != OA_QUICK) return;
    // Without this flag the first box filled would fire ControlChange, whose Clear would drop the
    // responses that the following lines still have to read.
    FChanging = true;
    FResponses->SetControl(cboMeasurement, "ORDERABLE", 1);
    FResponses->SetControl(cboSchedule, "SCHEDULE", 1);
    FResponses->SetControl(calStart, "START", 1);
    FResponses->SetControl(calStop, "STOP", 1);
    FResponses->SetControl(txtComment, "COMMENT", 1);
    FChanging = false;
    // One explicit call replaces the events held back above, so responses and order text match the
    // loaded controls.
    ControlChange();
}

void TfrmODVitals::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    // Starting from nothing means that a box the user has emptied leaves no old response behind.
    FResponses->Clear();
    if (cboMeasurement->ItemIEN() > 0)
        FResponses->Update("ORDERABLE", 1, cboMeasurement->ItemID(), cboMeasurement->Text());
    // the schedule goes as typed or chosen, not by an ID
    if (!cboSchedule->Text().empty()) FResponses->Update("SCHEDULE", 1, cboSchedule->Text(), cboSchedule->Text());
    // Dates are stored as the text in the box, so "Now" goes into the order as that word and not
    // as a time fixed while the dialog is open.
    if (!calStart->Text().empty()) FResponses->Update("START", 1, calStart->Text(), calStart->Text());
    if (!calStop->Text().empty()) FResponses->Update("STOP", 1, calStop->Text(), calStop->Text());
    if (!txtComment->Text().empty()) FResponses->Update("COMMENT", 1, txtComment->Text(), txtComment->Text());
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODVitals::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    // The test is on the IEN, not on the text, so words typed into the box without choosing a
    // measurement do not pass.
    if (cboMeasurement->ItemIEN() <= 0) AddMessageLine(AnErrMsg, "A measurement must be selected.");
    AddStartStopMessages(AnErrMsg, calStart, calStop);
}

}  // namespace zelt
