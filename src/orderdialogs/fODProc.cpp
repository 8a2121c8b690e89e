/*
 * Builds a procedure order: the procedure or quick order picked in the list settles the services
 * offered, the reason text and the diagnosis prompting, and ControlChange then writes the fields
 * into FResponses and rebuilds the order text from it. FResponses is the shared store: setup and
 * quick orders flow from it into the controls, and edits flow back. FChanging marks the first
 * direction and blocks the second, so it has to be dropped before the closing ControlChange.
 * ProcIEN and ProcPointer read the selected row at each call, so services and prerequisites depend
 * on the current selection. Refused prerequisites or a cancelled template can end the order
 * through AbortAndClose.
 */
#include "orderdialogs/fODProc.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "consults/rConsults.h"
#include "consults/rConsultsServices.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fPrerequisites.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

}  // namespace

TfrmODProc::TfrmODProc(rtl::TComponent* AOwner) : TfrmODConsultBase(AOwner) {
    SetName("frmODProc");
    SetCaption("Order a Procedure");
    SetClientSize(590, 442);
    pnlCombatVet = ui::Place<ui::TPanel>(this, this, "pnlCombatVet", 0, 0, 590, 20);
    txtCombatVet = ui::Place<ui::TStaticText>(this, pnlCombatVet, "txtCombatVet", 4, 3, 580, 15);
    // The returned offset is where the fields begin, and the rest of the layout is counted from
    // it. With top at 20, row is 304, bottom is 444 and the client height becomes 514.
    const int top = ShowCombatVetBand(pnlCombatVet, txtCombatVet);

    lblProc = LabelAt(this, "lblProc", "Procedure", 8, top + 6);
    cboProc = ui::Place<TQBComboBox>(this, this, "cboProc", 8, top + 22, 280, 140);
    cboProc->SetStyle(qbcsSimple);
    cboProc->SetLongList(true);
    cboProc->SetPieces("2");
    cboProc->SetListItemsOnly(true);
    cboProc->SetSynonymChars("<>");
    cboProc->SetCaption("Procedure");
    cboProc->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboProc->ForDataUse(SubSetOfProcedures(From, Direction));
    };
    // Click, exit and Enter all lead to cboProcSelect, often for the same choice. It compares the
    // ID with FLastProcID, so the repeats do nothing.
    cboProc->OnMouseClick = [this](rtl::TObject*) { cboProcSelect(); };
    cboProc->OnExit = [this](rtl::TObject*) { cboProcSelect(); };
    cboProc->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) cboProcSelect();
    };
    lblService = LabelAt(this, "lblService", "Service to perform this procedure", 300, top + 6, 260);
    cboService = ui::Place<TQBComboBox>(this, this, "cboService", 300, top + 22, 282, 21);
    cboService->SetStyle(qbcsDropDown);
    cboService->SetPieces("2");
    cboService->SetCaption("Service to perform this procedure");
    cboService->SetEnabled(false);
    cboService->OnChange = [this](rtl::TObject*) { cboServiceChange(); };

    PlaceReasonBox(top + 168, 110);

    const int row = top + 284;
    PlaceRequestFields(row);
    servicelbl508 = ui::Place<ui::TStaticText>(this, this, "servicelbl508", 300, top + 46, 282, 17);
    servicelbl508->SetVisible(false);

    const int bottom = row + 140;
    memOrder->SetBounds(8, bottom, 400, 60);
    pnlMessage->SetBounds(8, bottom, 400, 60);
    cmdAccept->SetBounds(420, bottom + 4, 76, 25);
    cmdQuit->SetBounds(506, bottom + 4, 76, 25);
    SetClientHeight(bottom + 70);

    SetAllowQuickOrder(true);
    SetFillerID("KJYQ");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("KJYQQB REQUEST");
    StatusText("Loading Default Values");
    // The defaults have to be in place before InitDialog, which takes the "ShortList" rows from
    // FDefaults.
    FDefaults.Assign(&ODForProcedures());
    FCtrlInits->LoadDefaults(&FDefaults);
    ReadServerVariables();
    txtAttn->InitLongList("");
    PreserveControl(calEarliest);
    PreserveControl(txtAttn);
    PreserveControl(cboProc);
    InitDialog();
    StatusText("");
}

TfrmODProc::~TfrmODProc() = default;

// Returns the dialog to an empty order, both at construction and when StartOver rejects a
// procedure. FChanging is held while the fields are cleared so that ControlChange does not act on
// a half-cleared form.
void TfrmODProc::InitDialog() {
    TfrmODBase::InitDialog();
    FChanging = true;
    // Forgetting the last ID lets the same procedure be picked again after a reset; otherwise
    // cboProcSelect would take it for a repeat.
    FLastProcID.clear();
    cboProc->Items()->Clear();
    rtl::TStringList quick;
    ExtractItems(&quick, &FDefaults, "ShortList");
    for (int i = 0; i < quick.Count(); ++i) cboProc->Items()->Add(quick[i]);
    // The short list stays above the separator, and the long list, fetched through OnNeedData,
    // follows below it.
    cboProc->InsertSeparator();
    cboProc->InitLongList("");
    SetCategory(OrderForInpatient());
    FCtrlInits->SetControl(calEarliest, "EarliestDate");
    txtAttn->SetItemIndex(-1);
    memOrder->Clear();
    memReason->Clear();
    cboService->Items()->Clear();
    cboService->SetEnabled(false);
    cboProc->SetEnabled(true);
    cboProc->Font()->SetColor(ui::clWindowText);
    FChanging = false;
    SetProvDiagPromptingMode();
    if (FocusableWhenShown(cboProc)) SetActiveControl(cboProc);
    if (calEarliest->Text() == "T") calEarliest->SetText("TODAY");
}

// A positive KJYQNOAT disables and greys the attention field. KJYQREAF is only stored here;
// SetupReasonForRequest uses it later. SetupDialog reads both again after the base setup.
void TfrmODProc::ReadServerVariables() {
    const bool noAttention = rtl::StrToIntDef(GetKeyVariable("KJYQNOAT"), 0) > 0;
    txtAttn->SetEnabled(!noAttention);
    lblAttn->SetEnabled(!noAttention);
    txtAttn->Font()->SetColor(noAttention ? ui::clGrayText : ui::clWindowText);
    txtAttn->SetColor(noAttention ? ui::clBtnFace : ui::clWindow);
    KJYQREAF = GetKeyVariable("KJYQREAF");
}

// Takes the fourth "^" piece of the selected row, or an empty string when nothing is selected. A
// row "7^Name^^34;X" gives "34;X", from which ProcIEN takes 34.
std::string TfrmODProc::ProcPointer() const {
    const int index = cboProc->ItemIndex();
    return index < 0 ? std::string() : Piece((*cboProc->Items())[index], '^', 4);
}

// 0 stands for no usable procedure, whether nothing is selected or the piece is not a number.
// ControlChange and Validate both rely on that.
int TfrmODProc::ProcIEN() const { return rtl::StrToIntDef(Piece(ProcPointer(), ';', 1), 0); }

void TfrmODProc::FillServices() {
    cboService->Items()->Clear();
    const rtl::TStrings& services = GetProcedureServices(ProcIEN());
    for (int i = 0; i < services.Count(); ++i) cboService->Items()->Add(services[i]);
    // A sole service is chosen at once. With several, this method selects none, and callers read
    // the negative index as the sign to open the box to the user.
    if (cboService->Items()->Count() == 1) cboService->SetItemIndex(0);
}

// Keeps the procedure fixed once an order's answers have been loaded for it. InitDialog lifts the
// lock.
void TfrmODProc::LockProcedure() {
    cboProc->SetEnabled(false);
    cboProc->Font()->SetColor(ui::clGrayText);
}

void TfrmODProc::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    ReadServerVariables();
    // Other actions have no earlier answers to restore, so they stop after the base setup and the
    // server variables.
    if (OrderAction != OA_CHANGE && OrderAction != OA_COPY && OrderAction != OA_QUICK) return;
    // Held through the whole restore. A ControlChange in the middle would write fields not yet
    // filled over the stored answers that are still to be read.
    FChanging = true;
    FResponses->SetControl(cboProc, "ORDERABLE", 1);
    if (cboProc->ItemIndex() < 0) {
        FChanging = false;
        return;
    }
    // Recording the restored ID keeps a later exit from the box from counting as a new choice,
    // which would clear FResponses.
    FLastProcID = cboProc->ItemID();
    FillServices();
    const std::string category = FResponses->IValueFor("CLASS", 1);
    SetCategory(category == "I");
    TakeRequestResponses();
    LockProcedure();
    const std::string service = FResponses->IValueFor("SERVICE", 1);
    if (!service.empty()) cboService->SelectByID(Piece(service, '^', 1));
    // The box opens only if neither a sole service nor the stored SERVICE answer has selected one,
    // so this must follow both steps.
    cboService->SetEnabled(cboService->ItemIndex() < 0);
    // Prerequisites are shown for a copy or a quick order but not for a change. Declining them
    // ends the order.
    if (OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        rtl::TStringList text;
        text.Assign(&GetServicePrerequisites(ProcPointer()));
        if (text.Count() > 0 &&
            !DisplayPrerequisites(&text, "Procedure Prerequisites - " + cboProc->DisplayText(cboProc->ItemIndex())))
            return AbortAndClose();
    }
    SetProvDiagPromptingMode();
    GetProvDxandValidateCode();
    // The flag is cleared first so that the tests below report a cancel from this loading and not
    // from an earlier one.
    SetTemplateDialogCanceled(false);
    FResponses->SetControl(memReason, "COMMENT", 1);
    if (WasTemplateDialogCanceled() || FAbortOrder) return AbortAndClose();
    SetupReasonForRequest(OrderAction);
    // Tested again because SetupReasonForRequest may itself run a template, when a quick order
    // arrives with an empty reason.
    if (WasTemplateDialogCanceled()) return AbortAndClose();
    // Must come before ControlChange, which returns at once while FChanging is set.
    FChanging = false;
    OrderMessage(ConsultMessage(ProcIEN()));
    ControlChange();
}

// Some callers arrive with FChanging set, so it is dropped here. Setup can fail before the form is
// showing; then there is nothing to close, and FAbortOrder alone carries the result.
void TfrmODProc::AbortAndClose() {
    FChanging = false;
    memOrder->Clear();
    FAbortOrder = true;
    if (Visible()) Close();
}

void TfrmODProc::StartOver() {
    InfoBox("There are no services defined for this procedure.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    InitDialog();
}

void TfrmODProc::cboProcSelect() {
    if (FChanging || cboProc->ItemIndex() < 0 || cboProc->ItemID().empty()) return;
    // Without this test, leaving the box would clear the responses and replace a reason the user
    // has already typed.
    if (cboProc->ItemID() == FLastProcID) return;
    FLastProcID = cboProc->ItemID();
    FResponses->Clear();
    bool quickLoaded = false;
    // A leading Q marks a quick order: "Q123" loads number 123. The empty ID was turned away
    // above, so there is a first character to read.
    if (FLastProcID[0] == 'Q') {
        FResponses->SetQuickOrder(rtl::StrToIntDef(FLastProcID.substr(1), 0));
        FChanging = true;
        FResponses->SetControl(cboProc, "ORDERABLE", 1);
        FChanging = false;
        // SetControl may have moved the box from the quick order's row to its procedure, so the ID
        // is read again; the old one would make the next exit look like a new choice.
        FLastProcID = cboProc->ItemID();
        // A quick order that brings no answers is handled as a plain procedure from here on.
        quickLoaded = !FResponses->TheList().empty();
    }
    FillServices();
    if (cboService->Items()->Count() == 0) return StartOver();
    if (!quickLoaded) {
        // With one service the index is 0 and the box is disabled; with several and none selected
        // it is -1 and the box is enabled.
        if (ProcIEN() > 0) cboService->SetEnabled(cboService->ItemIndex() < 0);
        rtl::TStringList text;
        text.Assign(&GetServicePrerequisites(ProcPointer()));
        if (text.Count() > 0 &&
            !DisplayPrerequisites(&text, "Procedure Prerequisites - " + cboProc->DisplayText(cboProc->ItemIndex())))
            return AbortAndClose();
        FChanging = true;
        memReason->Lines()->SetText(DefaultReasonForRequest());
        FChanging = false;
        if (WasTemplateDialogCanceled()) return AbortAndClose();
        // The default reason is already in place, so for OA_NEW this call only settles whether the
        // text may be edited.
        SetupReasonForRequest(OA_NEW);
    } else {
        FChanging = true;
        const std::string category = FResponses->IValueFor("CLASS", 1);
        SetCategory(category == "I");
        TakeRequestResponses();
        SetTemplateDialogCanceled(false);
        FResponses->SetControl(memReason, "COMMENT", 1);
        // Here a cancelled template ends the order only if the responses contain objects.
        // SetupDialog is stricter and stops on the cancel alone.
        if (WasTemplateDialogCanceled() && FResponses->OrderContainsObjects()) return AbortAndClose();
        SetupReasonForRequest(OA_QUICK);
        GetProvDxandValidateCode();
        const std::string service = FResponses->IValueFor("SERVICE", 1);
        if (!service.empty()) cboService->SelectByID(Piece(service, '^', 1));
        LockProcedure();
        cboService->SetEnabled(cboService->ItemIndex() < 0);
        FChanging = false;
    }
    SetProvDiagPromptingMode();
    OrderMessage(ConsultMessage(ProcIEN()));
    ControlChange();
}

void TfrmODProc::cboServiceChange() { ControlChange(); }

// Fetches the procedure's default text, expands its objects and passes it through the template
// step. A cancel sets FAbortOrder and returns an empty string, so callers must test the cancel
// flag and not the text: an empty result also comes from having no procedure.
std::string TfrmODProc::DefaultReasonForRequest() {
    SetTemplateDialogCanceled(false);
    if (ProcPointer().empty()) return "";
    rtl::TStringList lines;
    lines.Assign(&GetDefaultReasonForRequest(ProcPointer(), true));
    std::string text = lines.Text();
    bool objects = false;
    ExpandOrderObjects(text, objects);
    std::string docInfo;
    SetTemplateBPHasObjects(false);
    ExecuteTemplateOrBoilerPlate(text, ProcIEN(), TTemplateLinkType::ltProcedure, this,
                                 "Reason for Request: " + cboProc->DisplayText(cboProc->ItemIndex()), docInfo);
    // Objects can turn up in the default text or in the template run after it, and either is
    // enough to mark the order.
    if (objects || TemplateBPHasObjects()) FResponses->SetOrderContainsObjects(true);
    if (WasTemplateDialogCanceled()) {
        FAbortOrder = true;
        return "";
    }
    return text;
}

void TfrmODProc::SetupReasonForRequest(int OrderAction) {
    if (OrderAction == OA_QUICK && ProcIEN() > 0 && memReason->Lines()->Text().empty()) {
        // The earlier value is put back instead of false, because SetupDialog and the quick order
        // path call this while still holding FChanging.
        const bool was = FChanging;
        FChanging = true;
        memReason->Lines()->SetText(DefaultReasonForRequest());
        FChanging = was;
    }
    // A non-empty KJYQREAF overrides the procedure's own rule. The result also depends on the
    // order action, so the same rule can give different answers for a new order and a copy.
    const std::string rule = !KJYQREAF.empty() ? KJYQREAF : ReasonForRequestEditable(ProcPointer());
    ShowReasonEditable(memReason, lblReason, ReasonIsEditable(rule, OrderAction));
}

void TfrmODProc::SetProvDiagPromptingMode() {
    TProvDxControls controls;
    controls.Label = lblProvDiag;
    controls.Field = txtProvDiag;
    controls.Button = cmdLexSearch;
    controls.LabelFollows = true;
    controls.LookupHint = "You must use the \"Lexicon\" button to select a provisional diagnosis for this service.";
    // A positive KJYQNOPD disables the diagnosis controls whatever the procedure asks for, and the
    // prompting rules are not consulted.
    if (rtl::StrToIntDef(GetKeyVariable("KJYQNOPD"), 0) > 0) {
        DisableProvDx(controls);
        return;
    }
    // An empty pointer is passed while no procedure is chosen. The ControlChange that may follow
    // has no effect while FChanging is held, as it is when SetupDialog calls this.
    if (SetProvDxPromptingMode(FProvDx, ProcIEN() > 0 ? ProcPointer() : std::string(), controls)) ControlChange();
}

// Keeps the SERVICE answer and the text of servicelbl508 in step, including when no service is
// selected: the answer is then blanked, not removed.
void TfrmODProc::updateService() {
    if (cboService->ItemIEN() > 0) {
        FResponses->Update("SERVICE", 1, cboService->ItemID(), cboService->Text());
        servicelbl508->SetCaption(cboService->Text());
    } else {
        FResponses->Update("SERVICE", 1, "", "");
        servicelbl508->SetCaption("No service selected.");
    }
}

void TfrmODProc::ControlChange(rtl::TObject*) {
    // While fields are being loaded, or without a procedure, neither the responses nor the order
    // text is touched.
    if (FChanging || ProcIEN() == 0) return;
    if (ProcIEN() > 0)
        FResponses->Update("ORDERABLE", 1, cboProc->ItemID(), OrderableNameOf(cboProc->Text()));
    else
        FResponses->Update("ORDERABLE", 1, "", "");
    updateService();
    // empty answers are left out of a procedure order
    const std::string reason = rtl::TrimRight(memReason->Lines()->Text());
    // The text travels as the second value, with "^WP^" in the place where the other answers put
    // an ID. A reason of trailing blanks alone is trimmed to nothing and removed.
    if (!reason.empty()) FResponses->Update("COMMENT", 1, "^WP^", reason);
    else FResponses->Remove("COMMENT", 1);
    // Unlike the answers below, CLASS is not removed when the category is empty; an earlier value
    // stays.
    if (!cboCategory->ItemID().empty()) FResponses->Update("CLASS", 1, cboCategory->ItemID(), cboCategory->Text());
    if (cboUrgency->ItemIEN() > 0) FResponses->Update("URGENCY", 1, cboUrgency->ItemID(), cboUrgency->Text());
    else FResponses->Remove("URGENCY", 1);
    if (!cboPlace->ItemID().empty()) FResponses->Update("PLACE", 1, cboPlace->ItemID(), cboPlace->Text());
    else FResponses->Remove("PLACE", 1);
    if (txtAttn->ItemIEN() > 0) FResponses->Update("PROVIDER", 1, txtAttn->ItemID(), txtAttn->Text());
    else FResponses->Remove("PROVIDER", 1);
    if (!calEarliest->Text().empty()) FResponses->Update("EARLIEST", 1, calEarliest->Text(), calEarliest->Text());
    else FResponses->Remove("EARLIEST", 1);
    // These two come from FProvDx, not from the text field, and are written even when empty, so
    // clearing the diagnosis also overwrites the old answer.
    FResponses->Update("MISC", 1, FProvDx.Text, FProvDx.Text);
    FResponses->Update("CODE", 1, FProvDx.Code, FProvDx.Code);
    // Comes last because the text is built from the responses, so it has to see all the updates
    // above.
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// Each failed check adds its own line to the base checks' messages, so the user sees the problems
// together and not one at a time.
void TfrmODProc::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    if (ProcIEN() == 0) AddMessageLine(AnErrMsg, "A procedure must be specified.");
    if (cboUrgency->ItemIEN() == 0) AddMessageLine(AnErrMsg, "An urgency must be specified.");
    if (cboPlace->ItemID().empty()) AddMessageLine(AnErrMsg, "A place of consultation must be specified");
    if (!HasVisibleText(memReason->Lines()->Text())) AddMessageLine(AnErrMsg, "A reason for this procedure must be entered.");
    if (cboService->ItemIEN() == 0) AddMessageLine(AnErrMsg, "A service must be selected to perform this procedure.");
    // a diagnosis of blanks is no diagnosis
    if (FProvDx.Reqd == "R" && !HasVisibleText(txtProvDiag->Text())) {
        if (FProvDx.PromptMode == "F") AddMessageLine(AnErrMsg, "A provisional diagnosis must be entered for consults to this service.");
        else AddMessageLine(AnErrMsg, "You must use the \"Lexicon\" button to select a diagnosis for consults to this service.");
    }
    const double earliest = calEarliest->Text().empty() ? 0 : StrToWQDateTime(calEarliest->Text());
    // The casts drop the time of day, so 5.25 and 5 both count as day 5 and a time earlier today
    // still passes. An empty date counts as 0 and gets the same message as a past one.
    if (static_cast<int>(earliest) < static_cast<int>(WQToday()))
        AddMessageLine(AnErrMsg, "Earliest appropriate date must be today or later.");
}

void TfrmODProc::SetFontSize(int FontSize) {
    TfrmODBase::SetFontSize(FontSize);
    memReason->Font()->SetSize(FontSize);
}

}  // namespace zelt
