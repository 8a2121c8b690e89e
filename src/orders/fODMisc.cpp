/*
 * Builds two order entry dialogs on a shared base form. In both, an edit in a control reaches
 * ControlChange, which carries the controls' contents into FResponses and shows the resulting
 * order text in memOrder. Setup runs the other way, from stored answers into the controls, and
 * FChanging is raised meanwhile so that half-loaded controls are not written back. Validate
 * appends its messages to those of the base, and the controls must exist before InitDialog runs,
 * as it uses them.
 */
#include "orders/fODMisc.h"

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// The form is both owner and parent of the label, so it goes with the form. The size is fixed at
// 120 by 13; a longer caption needs a SetWidth afterwards, as lblText gets.
ui::TLabel* LabelAt(ui::TCustomForm* Form, const char* Name, const char* Caption, int X, int Y) {
    auto* label = ui::Place<ui::TLabel>(Form, Form, Name, X, Y, 120, 13);
    label->SetCaption(Caption);
    return label;
}

}  // namespace

// ---- Patient care order

TfrmODMisc::TfrmODMisc(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODMisc");
    SetCaption("Patient Care Order");
    lblCare = LabelAt(this, "lblCare", "Patient Care", 8, 8);
    cboCare = ui::Place<TQBComboBox>(this, this, "cboCare", 8, 24, 250, 150);
    cboCare->SetStyle(qbcsSimple);
    cboCare->SetLongList(true);
    cboCare->SetPieces("2");
    cboCare->SetCaption("Patient Care");
    // Connected before InitDialog starts the long list, so that a request for items made from then
    // on has a handler.
    cboCare->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboCareNeedData(From, Direction);
    };
    // The care item is taken over on leaving the box or on a mouse click, so moving through the
    // list by keyboard does not rebuild the order at each step.
    cboCare->OnExit = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    cboCare->OnMouseClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblComment = LabelAt(this, "lblComment", "Instructions", 268, 8);
    txtComment = ui::Place<TCaptionEdit>(this, this, "txtComment", 268, 24, 244, 21);
    txtComment->SetCaption("Instructions");
    txtComment->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStart = LabelAt(this, "lblStart", "Start Date/Time", 268, 56);
    calStart = ui::Place<TQBDateBox>(this, this, "calStart", 268, 72, 140, 21);
    calStart->SetCaption("Start Date/Time");
    calStart->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStop = LabelAt(this, "lblStop", "Stop Date/Time", 268, 104);
    calStop = ui::Place<TQBDateBox>(this, this, "calStop", 268, 120, 140, 21);
    calStop->SetCaption("Stop Date/Time");
    calStop->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    SetFillerID("QB");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("QB GXMISC GENERAL");
    StatusText("Loading Default Values");
    // A virtual call inside a constructor runs this class's version, never that of a class derived
    // from it.
    InitDialog();
    // Comes after InitDialog as the default start. ControlChange passes the box's text on as it
    // stands, so the answer is the word and not a computed time.
    calStart->SetText("Now");
    StatusText("");
    // With a screen reader running, the order text joins the tab order so that it can be reached
    // by keyboard.
    if (ScreenReaderSystemActive()) memOrder->SetTabStop(true);
}

void TfrmODMisc::cboCareNeedData(const std::string& StartFrom, int Direction) {
    cboCare->ForDataUse(SubSetOfOrderItems(StartFrom, Direction, "S.NURS", FResponses->QuickOrder()));
}

void TfrmODMisc::InitDialog() {
    TfrmODBase::InitDialog();
    cboCare->InitLongList("");
    txtComment->SetText("");
}

void TfrmODMisc::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        // ControlChange begins by clearing all answers. Were it to run while the instructions are
        // being loaded, START and STOP would be gone before their own boxes had been filled.
        FChanging = true;
        FResponses->SetControl(cboCare, "ORDERABLE", 1);
        FResponses->SetControl(txtComment, "COMMENT", 1);
        FResponses->SetControl(calStart, "START", 1);
        FResponses->SetControl(calStop, "STOP", 1);
        FChanging = false;
    }
    // Runs for every action, once the flag is down, so the answers and the order text match the
    // controls whether they were loaded or hold defaults.
    ControlChange();
    if (!ScreenReaderSystemActive() && FocusableWhenShown(txtComment)) SetActiveControl(txtComment);
}

// Rebuilds the answers from nothing on each change, so a box that was emptied simply contributes
// no answer. The sender is ignored, which lets SetupDialog call this without one.
void TfrmODMisc::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    FResponses->Clear();
    // Only a positive ItemIEN counts as a chosen item; Validate applies the same test, so an order
    // without ORDERABLE is also refused there.
    if (cboCare->ItemIEN() > 0) FResponses->Update("ORDERABLE", 1, cboCare->ItemID(), cboCare->DisplayText(cboCare->ItemIndex()));
    if (!txtComment->Text().empty()) FResponses->Update("COMMENT", 1, txtComment->Text(), txtComment->Text());
    if (!calStart->Text().empty()) FResponses->Update("START", 1, calStart->Text(), calStart->Text());
    if (!calStop->Text().empty()) FResponses->Update("STOP", 1, calStop->Text(), calStop->Text());
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODMisc::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    if (cboCare->ItemIEN() <= 0) AddMessageLine(AnErrMsg, "A patient care item must be selected.");
    AddStartStopMessages(AnErrMsg, calStart, calStop);
}

// ---- Text-only order

TfrmODText::TfrmODText(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODText");
    SetCaption("Text Only Order");
    lblText = LabelAt(this, "lblText", "Enter the text of the order -", 8, 8);
    lblText->SetWidth(240);
    memText = ui::Place<ui::TMemo>(this, this, "memText", 8, 24, 504, 120);
    memText->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStart = LabelAt(this, "lblStart", "Start Date/Time", 8, 156);
    txtStart = ui::Place<TQBDateBox>(this, this, "txtStart", 8, 172, 140, 21);
    txtStart->SetCaption("Start Date/Time");
    txtStart->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStop = LabelAt(this, "lblStop", "Stop Date/Time", 160, 156);
    txtStop = ui::Place<TQBDateBox>(this, this, "txtStop", 160, 172, 140, 21);
    txtStop->SetCaption("Stop Date/Time");
    txtStop->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblOrderSig = LabelAt(this, "lblOrderSig", "Order Sig", 8, 248);
    QZ508CompMemOrder = new TQZ508ComponentAccessibility(this);
    QZ508CompMemOrder->SetComponent(memOrder);
    // Reads the memo when the question is asked, so the answer follows later edits without any
    // update call.
    QZ508CompMemOrder->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = memOrder->Lines()->Text(); };
    // Accept goes through this class's own handler, which calls the base's cmdAcceptClick first
    // and then tidies the text if the dialog stays open.
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptTextClick(Sender); };
    cmdQuit->SetCancel(true);  // Escape quits, from the text too
    SetFillerID("QB");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("QB GXTEXT WORD PROCESSING ORDER");
    InitDialog();
    StatusText("");
}

void TfrmODText::InitDialog() {
    TfrmODBase::InitDialog();
    if (FocusableWhenShown(memText)) SetActiveControl(memText);
}

void TfrmODText::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        // ControlChange removes the answer of any empty box. Run after the text is loaded but
        // before the dates are, it would drop START and STOP while they were still to be read.
        FChanging = true;
        FResponses->SetControl(memText, "COMMENT", 1);
        FResponses->SetControl(txtStart, "START", 1);
        FResponses->SetControl(txtStop, "STOP", 1);
        FChanging = false;
        ControlChange();
    } else {
        // Only an order that was not loaded from stored answers gets this default; a changed,
        // copied or quick order keeps the start it came with, even an empty one.
        txtStart->SetText("NOW");
    }
}

// Treats the three answers one by one, updating or removing each, and leaves other answers in
// FResponses alone, unlike the patient care dialog, which clears them all.
void TfrmODText::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    // an emptied box takes its answer away: a copied order must not keep its old stop date
    const std::string text = memText->Lines()->Text();
    if (!text.empty()) FResponses->Update("COMMENT", 1, "^WP^", rtl::TrimRight(text));
    else FResponses->Remove("COMMENT", 1);
    if (!txtStart->Text().empty()) FResponses->Update("START", 1, txtStart->Text(), txtStart->Text());
    else FResponses->Remove("START", 1);
    if (!txtStop->Text().empty()) FResponses->Update("STOP", 1, txtStop->Text(), txtStop->Text());
    else FResponses->Remove("STOP", 1);
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODText::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    const std::string text = memText->Lines()->Text();
    bool anyText = false;
    // The cast keeps bytes above 127 positive; as signed chars they would compare below the space,
    // and a text made only of such bytes would count as blank.
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') anyText = true;
    if (!anyText) AddMessageLine(AnErrMsg, "Some text must be entered.");
    // An empty box becomes 0, meaning no date, and gives no message; text that converts to 0 or
    // less is reported as unreadable.
    const double start = txtStart->Text().empty() ? 0 : StrToWQDateTime(txtStart->Text());
    const double stop = txtStop->Text().empty() ? 0 : StrToWQDateTime(txtStop->Text());
    if (!txtStart->Text().empty() && start <= 0) AddMessageLine(AnErrMsg, "Unable to interpret start date.");
    if (!txtStop->Text().empty() && stop <= 0) AddMessageLine(AnErrMsg, "Unable to interpret stop date.");
    // Needs a readable stop. A missing or unreadable start is 0 or less here, so it cannot set off
    // this message as well.
    if (stop > 0 && stop < start) AddMessageLine(AnErrMsg, "Stop date must be greater than start date.");
}

void TfrmODText::cmdAcceptTextClick(rtl::TObject* Sender) {
    cmdAcceptClick(Sender);
    // a closed dialog is freed by the messages still to come: it must not run them itself
    if (Closing()) return;
    if (ui::Application) ui::Application->ProcessMessages();
    const std::string text = memText->Lines()->Text();
    size_t first = text.find_first_not_of(" \r\n");
    size_t last = text.find_last_not_of(" \r\n");
    // The tidied text is put back with the flag up, so that a change event from it does not run
    // ControlChange again.
    FChanging = true;
    // Cuts spaces and line breaks at both ends: in "\r\n  Walk daily \r\n" first is 4 and last is
    // 13, which leaves the 10 characters "Walk daily". A text of nothing else has no first
    // position and becomes empty.
    memText->Lines()->SetText(first == std::string::npos ? "" : text.substr(first, last - first + 1));
    FChanging = false;
}

}  // namespace zelt
