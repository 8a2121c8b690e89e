/*
 * Builds the outpatient form and keeps the controls and the order's responses in step. Edits go
 * through ControlChange, which rewrites the responses from the controls; a changed, copied or
 * quick order goes the other way, through SetupDialog, RestoreQuickOrder and SetInstructions.
 * FLoading and FChanging hold ControlChange back while controls are being filled, so a half-filled
 * form does not overwrite the order. FComplex tells which dose layout is shown; in the complex one
 * the dose responses belong to the complex dose editor and ControlChange leaves them alone.
 */
#include "orderdialogs/fODMedOut.h"

#include <algorithm>
#include <initializer_list>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedComplex.h"
#include "orders/rODBase.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The prompts ControlChange clears before it writes a simple dose. DAYS is among them although the
// simple layout has no field for it: it is cleared and not written back, so a day count does not
// linger after a complex dose becomes a simple one.
constexpr const char* DosePrompts[] = {"INSTR", "MISC", "ROUTE", "SCHEDULE", "DAYS"};

ui::TLabel* LabelAt(TfrmODMedOut* Form, const char* Name, const char* Caption, int X, int Y, int W = 80) {
    auto* label = ui::Place<ui::TLabel>(Form, Form, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

}  // namespace

// FLoading stays true until the last line here, so change events raised while the controls get
// their first values write no responses. When CreateDialog refuses, the early return leaves it
// true and ControlChange keeps doing nothing.
TfrmODMedOut::TfrmODMedOut(rtl::TComponent* AOwner) : TfrmODMedOld(AOwner, 'O') {
    SetName("frmODMedOut");
    SetCaption("Outpatient Medication Order");
    lblDosage = LabelAt(this, "lblDosage", "TAKE", 288, 52, 160);
    cboInstructions = ui::Place<TQBComboBox>(this, this, "cboInstructions", 288, 68, 100, 21);
    cboInstructions->SetStyle(qbcsDropDown);
    cboInstructions->SetMaxLength(80);
    cboInstructions->SetCaption("Instructions");
    cboInstructions->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    btnUnits = ui::Place<ui::TButton>(this, this, "btnUnits", 390, 68, 60, 21);
    btnUnits->SetCaption("TABLET(S)");
    btnUnits->OnClick = [this](rtl::TObject*) { btnUnitsClick(); };
    popUnits = new ui::TPopupMenu(this);
    popUnits->SetName("popUnits");
    lblRoute->SetBounds(456, 52, 120, 13);
    cboRoute->SetBounds(456, 68, 136, 21);
    // Lies over the dosage, units and route controls (288 to 592 across, 52 to 108 down), so the
    // two must not show together; SetSimple and SetComplex switch between them.
    memComplex = ui::Place<ui::TMemo>(this, this, "memComplex", 288, 52, 304, 56);
    memComplex->SetReadOnly(true);
    memComplex->SetVisible(false);
    lblSchedule->SetBounds(288, 100, 120, 13);
    cboSchedule->SetBounds(288, 116, 160, 21);
    cmdComplex = ui::Place<ui::TButton>(this, this, "cmdComplex", 456, 114, 136, 25);
    cmdComplex->SetCaption("Complex Dose...");
    cmdComplex->OnClick = [this](rtl::TObject*) { cmdComplexClick(); };

    lblQuantity = LabelAt(this, "lblQuantity", "Quantity", 288, 148);
    txtQuantity = ui::Place<ui::TEdit>(this, this, "txtQuantity", 288, 164, 70, 21);
    txtQuantity->OnEnter = [this](rtl::TObject*) { txtQuantityEnter(); };
    lblRefills = LabelAt(this, "lblRefills", "Refills", 366, 148);
    txtRefills = ui::Place<ui::TEdit>(this, this, "txtRefills", 366, 164, 40, 21);
    txtRefills->SetText("0");
    spnRefills = ui::Place<ui::TUpDown>(this, this, "spnRefills", 406, 164, 16, 21);
    spnRefills->SetMin(0);
    // 11 is the limit until a dispense drug brings its own through SetMaxRefills; ResetOnMedChange
    // puts it back.
    spnRefills->SetMax(11);
    spnRefills->SetAssociate(txtRefills);
    lblPickup = LabelAt(this, "lblPickup", "Pick Up", 430, 148);
    cboPickup = ui::Place<TQBComboBox>(this, this, "cboPickup", 430, 164, 162, 21);
    cboPickup->SetStyle(qbcsDropDown);
    cboPickup->SetListItemsOnly(true);
    cboPickup->SetPieces("2");
    cboPickup->SetCaption("Pick Up");
    lblSC = LabelAt(this, "lblSC", "SC? Y/N", 288, 196);
    cboSC = ui::Place<TQBComboBox>(this, this, "cboSC", 288, 212, 70, 21);
    cboSC->SetStyle(qbcsDropDown);
    cboSC->SetListItemsOnly(true);
    cboSC->SetPieces("2");
    cboSC->SetCaption("SC? Y/N");
    cboSC->OnEnter = [this](rtl::TObject*) { cboSCEnter(); };
    lblPriority->SetBounds(366, 196, 120, 13);
    cboPriority->SetBounds(366, 212, 226, 21);
    lblComments->SetBounds(288, 244, 120, 13);
    memComments->SetBounds(288, 260, 304, 56);
    memComments->OnEnter = [this](rtl::TObject*) { memCommentsEnter(); };
    lblSIG = LabelAt(this, "lblSIG", "SIG", 288, 322, 30);
    lblSIG->SetVisible(false);
    txtSIG = ui::Place<ui::TEdit>(this, this, "txtSIG", 320, 320, 272, 21);
    txtSIG->SetColor(ui::clInfoBk);
    txtSIG->SetVisible(false);
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{txtQuantity, txtRefills})
        static_cast<ui::TEdit*>(c)->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    for (TQBComboBox* c : {cboPickup, cboSC}) c->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    // Tab order follows this list and not the order of creation, since some of the controls were
    // made by the base class before the others. A new control has to be put in at its place here.
    int order = 0;
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{
             cboMedication, cboMedAlt, cboDispense, cboInstructions, btnUnits, cboRoute, cboSchedule, cmdComplex,
             txtQuantity, txtRefills, cboPickup, cboSC, cboPriority, memComments, txtSIG, cmdAccept, cmdQuit,
             pnlMessage})
        c->SetTabOrder(order++);

    if (!CreateDialog("XZY", "XZY OERR", ODForMedOut)) return;
    InitDialog();
    FCtrlInits->SetControl(cboPickup, "Pickup");
    PreserveControl(cboPickup);
    FLoading = false;
}

void TfrmODMedOut::InitDialog() {
    if (FAbortOrder) return;
    TfrmODMedOld::InitDialog();
    // The list has to be filled before SetAskSC, which may select one of its entries.
    FCtrlInits->SetControl(cboSC, "SCStatus");
    SetAskSC();
    StartMedicationList("Retrieving List of Medications");
    SetSimple();
}

// ---- The medication and its dose fields

void TfrmODMedOut::ResetOnMedChange() {
    // Clears what belonged to the previous medication. The unit caption must go too, because
    // SetSimple shows the units button for any caption that is not empty. The refill limit returns
    // to 11 here because SetMaxRefills leaves it as it is when a drug carries no limit.
    cboDispense->Items()->Clear();
    cboDispense->SetText("");
    cboInstructions->Items()->Clear();
    cboInstructions->SetText("");
    btnUnits->SetCaption("");
    ResetControl(cboRoute);
    ResetControl(cboSchedule);
    txtQuantity->SetText("");
    spnRefills->SetMax(11);
    txtRefills->SetText("0");
    spnRefills->SetPosition(0);
    memComments->Clear();
    memOrder->Clear();
}

// Loads the medication's own lists into FCtrlInits first; the SetControl calls and lookups after
// it read from them. A dispense or route list with exactly one entry is chosen for the user, while
// a longer one waits for a choice. Without a verb text the dose label reads "Amount", and without
// a default schedule the schedule is left alone.
void TfrmODMedOut::SetOnOISelect() {
    FLastMedID = FMedCombo->ItemID();
    FCtrlInits->LoadOrderItem(&OIForMedOut(MedIEN()));
    FCtrlInits->SetControl(cboDispense, "Dispense");
    if (cboDispense->Items()->Count() == 1) cboDispense->SetItemIndex(0);
    const TCtrlInit* verb = FCtrlInits->FindInitByName("Verb");
    lblDosage->SetCaption(verb && !verb->Text.empty() ? verb->Text : "Amount");
    FCtrlInits->SetControl(cboInstructions, "Instruct");
    SetupNouns();
    FCtrlInits->SetControl(cboRoute, "Route");
    if (cboRoute->Items()->Count() == 1) cboRoute->SetItemIndex(0);
    if (const TCtrlInit* schedule = FCtrlInits->FindInitByName("DefSched"); schedule && !schedule->ListID.empty())
        SelectScheduleText(schedule->ListID);
    OrderMessage(FCtrlInits->TextOf("Message"));
}

// Fills the units menu and divides the space left of the route combo between the instructions and
// the units button. With the combos at 288 and 456, a menu Tag of 60 gives a button 69 wide at 384
// and instructions 96 wide. The cap of right - left - 40 keeps at least 40 for the instructions.
// With no nouns the button is hidden and the instructions widen to 162.
void TfrmODMedOut::SetupNouns() {
    FCtrlInits->SetPopupMenu(
        popUnits,
        [this](rtl::TObject* Sender) {
            if (auto* item = dynamic_cast<ui::TMenuItem*>(Sender)) UnitClick(item->Caption());
        },
        "Nouns");
    const int left = cboInstructions->Left();
    if (popUnits->Items()->Count() == 0) {
        btnUnits->SetVisible(false);
        cboInstructions->SetWidth(cboRoute->Left() - 6 - left);
        return;
    }
    const int right = cboRoute->Left() - 3;
    const int width = std::min(static_cast<int>(popUnits->Tag()) + 9, right - left - 40);
    btnUnits->SetBounds(right - width, cboInstructions->Top(), width, cboInstructions->Height());
    cboInstructions->SetWidth(btnUnits->Left() - left);
    btnUnits->SetCaption(popUnits->Items()->Items(0)->Caption());
    // A medication's nouns may be set up while the complex layout shows; the button must then stay
    // hidden under the memo.
    btnUnits->SetVisible(!FComplex);
}

void TfrmODMedOut::btnUnitsClick() {
    // Popup takes screen coordinates, so the button's lower left corner is converted from the
    // form's.
    const ui::TPoint below = ClientToScreen({btnUnits->Left(), btnUnits->Top() + btnUnits->Height()});
    popUnits->Popup(below.X, below.Y);
}

void TfrmODMedOut::UnitClick(const std::string& ANoun) {
    btnUnits->SetCaption(ANoun);
    // The button has no change event, so the new unit reaches the responses only through this
    // call.
    ControlChange(btnUnits);
}

void TfrmODMedOut::SetSimple() {
    FComplex = false;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDosage, lblRoute, lblSchedule, cboInstructions,
                                                               cboRoute, cboSchedule})
        c->SetVisible(true);
    // A restored order can bring a unit although the menu has no nouns; the caption alone is then
    // enough to show the button. ControlChange writes the unit only while the button is visible.
    btnUnits->SetVisible(popUnits->Items()->Count() > 0 || !btnUnits->Caption().empty());
    memComplex->SetVisible(false);
    cmdComplex->SetCaption("Complex Dose...");
}

void TfrmODMedOut::SetComplex() {
    FComplex = true;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDosage, lblRoute, lblSchedule, cboInstructions,
                                                               btnUnits, cboRoute, cboSchedule})
        c->SetVisible(false);
    memComplex->SetVisible(true);
    cmdComplex->SetCaption("Change Dose...");
}

// Shows the doses held in the responses, choosing the layout by the number of INSTR instances:
// none or one gives the simple fields, more give the memo with one line for each. An instance with
// "1", "TABLET", "ORAL", "BID" and 5 days reads "1 TABLET ORAL BID 5 day(s)".
void TfrmODMedOut::SetInstructions() {
    // The earlier value is put back at the end, not false, because SetupDialog calls this in the
    // middle of its own restore and still needs ControlChange held back.
    const bool changing = FChanging;
    FChanging = true;
    const int count = FResponses->InstanceCount("INSTR");
    if (count <= 1) {
        // A single dose need not be instance 1, for example after rows were removed, so its number
        // is looked up. With no INSTR at all, instance 1 is used to find the unit, route and
        // schedule.
        const int inst = count == 0 ? 1 : FResponses->NextInstance("INSTR", 0);
        cboInstructions->SetItemIndex(-1);
        if (count == 0) {
            cboInstructions->SetText("");
            if (const TResponse* unit = FResponses->FindResponseByName("MISC", inst)) btnUnits->SetCaption(unit->EValue);
        } else {
            cboInstructions->SetText(FResponses->IValueFor("INSTR", inst));
            if (const TResponse* unit = FResponses->FindResponseByName("MISC", inst)) btnUnits->SetCaption(unit->IValue);
        }
        SelectRouteFromResponses(inst);
        SelectScheduleText(FResponses->IValueFor("SCHEDULE", inst));
        SetSimple();
    } else {
        memComplex->Clear();
        for (int inst = FResponses->NextInstance("INSTR", 0); inst > 0; inst = FResponses->NextInstance("INSTR", inst)) {
            std::string line;
            // Empty values are skipped, so a row without a route leaves no double space.
            for (const char* prompt : {"INSTR", "MISC", "ROUTE", "SCHEDULE"})
                if (const std::string value = FResponses->EValueFor(prompt, inst); !value.empty())
                    line += (line.empty() ? "" : " ") + value;
            if (const std::string days = FResponses->EValueFor("DAYS", inst); !days.empty())
                line += " " + days + " day(s)";
            memComplex->Lines()->Add(line);
        }
        SetComplex();
    }
    FChanging = changing;
    ShowOrderText();
}

void TfrmODMedOut::cmdComplexClick() {
    if (MedIEN() <= 0) {
        InfoBox("Medication must be entered.", "Error", ui::MB_OK);
        return;
    }
    // the simple dose shown is the editor's first row
    ControlChange(cmdComplex);
    // On false the form keeps its layout and doses. Otherwise the rows are read back, and if one
    // dose or none remains SetInstructions returns to the simple layout, after which ControlChange
    // writes the dose from the controls again.
    if (!ExecuteComplexDose(FCtrlInits.get(), FResponses.get())) return;
    SetInstructions();
    ControlChange(cmdComplex);
}

// ---- Dispense drug, refills and service connection

std::string TfrmODMedOut::DispenseMessageText(int Drug) const { return DispenseMessage(Drug) + "\r\n"; }

// Takes the limit from the sixth piece of the drug's line. With a limit of 5, a typed 9 is lowered
// to 5 in both the edit and the spin control, while a typed 3 stays. A limit that is not a number
// counts as 11, and an empty one changes nothing.
void TfrmODMedOut::SetMaxRefills() {
    const std::string limit = Piece(DrugLine(), '^', 6);
    if (limit.empty()) return;
    const int maximum = rtl::StrToIntDef(limit, 11);
    spnRefills->SetMax(maximum);
    if (rtl::StrToIntDef(txtRefills->Text(), 0) > maximum) {
        txtRefills->SetText(std::to_string(maximum));
        spnRefills->SetPosition(maximum);
    }
}

// The question is open only for a service-connected patient with a chosen drug that requires a
// copay; RequiresCopay is not asked unless the first two hold. The answer starts from the
// percentage: 51 selects entry 1, 50 selects entry 0. Each call sets it anew, so an answer the
// user gave before is replaced.
void TfrmODMedOut::SetAskSC() {
    const int drug = DrugIEN();
    if (Patient && Patient->SrvConn() && drug > 0 && RequiresCopay(drug)) {
        lblSC->Font()->SetColor(ui::clWindowText);
        cboSC->SetEnabled(true);
        cboSC->SetColor(ui::clWindow);
        cboSC->SelectByIEN(Patient->SCPercent() > 50 ? 1 : 0);
    } else {
        lblSC->Font()->SetColor(ui::clGrayText);
        cboSC->SetEnabled(false);
        cboSC->SetColor(ui::clBtnFace);
        // With nothing selected and the combo disabled, ControlChange writes an empty SC value,
        // which removes an earlier answer.
        cboSC->SetItemIndex(-1);
    }
}

void TfrmODMedOut::txtQuantityEnter() {
    if (DrugIEN() > 0) OrderMessage(QuantityMessage(DrugIEN()));
}

void TfrmODMedOut::cboSCEnter() { OrderMessage(RatedDisabilities()); }

// Empties the message, so that the quantity or disability text does not stay up while comments are
// typed.
void TfrmODMedOut::memCommentsEnter() { OrderMessage(""); }

// ---- Restore

void TfrmODMedOut::RestoreQuickOrder() {
    // The dispense drug comes first and the dose after it. An empty QTY response blanks the
    // quantity, but empty REFILLS or PICKUP responses leave the values already on the form.
    SelectDispenseFromResponses();
    SetInstructions();
    txtQuantity->SetText(FResponses->IValueFor("QTY", 1));
    if (const std::string refills = FResponses->IValueFor("REFILLS", 1); !refills.empty()) {
        txtRefills->SetText(refills);
        spnRefills->SetPosition(rtl::StrToIntDef(refills, 0));
    }
    if (const std::string pickup = FResponses->IValueFor("PICKUP", 1); !pickup.empty()) cboPickup->SelectByID(pickup);
    SetCommentText(FResponses->EValueFor("COMMENT", 1));
    SelectPriorityFromResponses();
}

void TfrmODMedOut::SetupDialog(int OrderAction, const std::string& ID) {
    if (FAbortOrder) return;
    TfrmODBase::SetupDialog(OrderAction, ID);
    const bool changeOrCopy = OrderAction == OA_CHANGE || OrderAction == OA_COPY;
    // The start of the earlier order is not carried into the changed or copied one.
    if (changeOrCopy) FResponses->Clear("START", 0);
    if (changeOrCopy || OrderAction == OA_QUICK) {
        // Without this, the first control filled could trigger ControlChange, which would clear
        // the dose responses before SetInstructions had read them. The single call after the
        // restore then writes the order from the complete form.
        FChanging = true;
        RestoreMedicationAndDrug();
        RestoreQuickOrder();
        // an order whose dose never came as instructions: its whole text shows, and the comments
        // hold its sig
        if (changeOrCopy && FResponses->InstanceCount("INSTR") == 0) {
            const std::string order = OrderAction == OA_CHANGE ? FResponses->EditOrder() : FResponses->CopyOrder();
            OrderMessage(TextForOrder(order));
            lblSIG->SetVisible(true);
            txtSIG->SetVisible(true);
            // Taken before the memo is cleared, as both hold the same text. From here
            // ControlChange joins the two again, so leaving it in the memo would put the sig in
            // the order twice.
            txtSIG->SetText(CommentText());
            memComments->Clear();
        }
        // The medication of an order already released can't be exchanged; its other fields stay
        // open.
        if (OrderAction == OA_CHANGE && OrderIsReleased(FResponses->EditOrder())) FMedCombo->SetEnabled(false);
        FChanging = false;
        ControlChange(this);
    }
    if (OrderAction != OA_CHANGE && FocusableWhenShown(FMedCombo)) SetActiveControl(FMedCombo);
}

// ---- Responses and validation

void TfrmODMedOut::ControlChange(rtl::TObject*) {
    // Without a medication nothing is written, and the responses keep what they held.
    if (FChanging || FLoading || FAbortOrder || MedIEN() <= 0) return;
    // Has to precede the sig below: it writes COMMENT from the memo alone, and the write below
    // then replaces that with the sig followed by the memo's text.
    WriteCommonResponses();
    // the sig an order without instructions kept in its comments stays with the order, ahead of
    // what the user adds
    if (txtSIG->Visible() && !txtSIG->Text().empty()) {
        const std::string added = CommentText();
        const std::string comment = added.empty() ? txtSIG->Text() : txtSIG->Text() + "\r\n" + added;
        WriteResponse("COMMENT", "^WP^", comment);
    }
    // the complex layout's doses are the editor's, written per row
    if (!FComplex) {
        for (const char* prompt : DosePrompts) FResponses->Clear(prompt, 0);
        const std::string instructions = cboInstructions->Text();
        WriteResponse("INSTR", instructions, instructions);
        if (btnUnits->Visible()) WriteResponse("MISC", btnUnits->Caption(), btnUnits->Caption());
        WriteRouteResponse();
        WriteResponse("SCHEDULE", cboSchedule->Text(), cboSchedule->Text());
    }
    WriteResponse("QTY", txtQuantity->Text(), txtQuantity->Text());
    WriteResponse("REFILLS", txtRefills->Text(), txtRefills->Text());
    // The empty write is needed: WriteResponse removes the old response first, so a choice taken
    // back does not stay in the order. The same holds for SC.
    if (cboPickup->ItemIndex() >= 0) WriteResponse("PICKUP", cboPickup->ItemID(), cboPickup->Text());
    else WriteResponse("PICKUP", "", "");
    if (cboSC->Enabled() && cboSC->ItemIndex() >= 0) WriteResponse("SC", cboSC->ItemID(), cboSC->Text());
    else WriteResponse("SC", "", "");
    ShowOrderText();
}

// Adds a line to AnErrMsg for each check that fails, so the user sees them together. Instructions
// and route are checked only in the simple layout, where their controls are the source of the
// dose.
void TfrmODMedOut::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    ValidateMedication(AnErrMsg);
    if (!FComplex) {
        const std::string instructions = cboInstructions->Text();
        if (instructions.empty()) AddMessageLine(AnErrMsg, "Instructions must be entered.");
        if (instructions.find('&') != std::string::npos)
            AddMessageLine(AnErrMsg, "Instructions may not contain the ampersand (&) character.");
        // A route may be missing only for a supply, and MedIsSupply is asked only when the route
        // is empty.
        ValidateRoute(AnErrMsg, cboRoute->Text().empty() && MedIsSupply(MedIEN()));
        ValidateScheduleEntered(AnErrMsg);
    }
    if (cboPickup->ItemIndex() < 0 || cboPickup->ItemID().empty())
        AddMessageLine(AnErrMsg, "A method for picking up the medication must be entered.");
    // Blank or non-numeric refills count as 99, which fails against a limit such as 11 instead of
    // passing as 0.
    if (rtl::StrToIntDef(txtRefills->Text(), 99) > spnRefills->Max())
        AddMessageLine(AnErrMsg,
                       "The number of refills must be in the range of 0 through " + std::to_string(spnRefills->Max()));
    ValidateScheduleText(AnErrMsg, "Schedule cannot be Q0");
    // A blank quantity is accepted here; only one that was entered goes to ValidQuantity.
    if (const std::string quantity = rtl::Trim(txtQuantity->Text()); !quantity.empty() && !ValidQuantity(quantity))
        AddMessageLine(AnErrMsg, "Unable to validate quantity.");
}

}  // namespace zelt
