/*
 * Releases unsigned orders to their services. The dialog settles the nature, has every order
 * validated for it and asks for the signature code; only then does ExecuteReleaseOrders send all
 * the orders as one list. The steps after sending build on each other: the print location is
 * settled, the reply reported, lab changes shown, the orders printed and nurse consults passed to
 * billing. The row measuring and drawing functions are shared with other order lists and must
 * agree with each other on indent and tab width.
 */
#include "orders/fOrdersRelease.h"

#include <algorithm>

#include "broker/MFunStr.h"
#include "broker/Trpcb.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fClinicWardMeds.h"
#include "orders/UBACore.h"
#include "orders/fPrintLocation.h"
#include "orders/fSignItem.h"
#include "orders/rODLab.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

int OrderRowTextHeight(ui::TCanvas* Canvas, const std::string& Line, ui::TRect Bounds) {
    // Tabs are widened exactly as in DrawOrderRow; a different width would wrap the text
    // differently and the measured height would no longer fit what is drawn.
    const std::string text = rtl::StringReplace(Line, "\t", "        ", rtl::rfReplaceAll);
    return Canvas->DrawText(text, Bounds, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

void DrawOrderRow(ui::TCanvas* Canvas, const std::string& Line, ui::TRect Rect) {
    DrawRowRule(Canvas, Rect);
    ui::TRect textRect = Rect;
    textRect.Left += 2;
    const std::string text = rtl::StringReplace(Line, "\t", "        ", rtl::rfReplaceAll);
    Canvas->DrawText(text, textRect, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

void SetUpOrderTextList(ui::TListBox* List) {
    List->SetStyle(ui::lbOwnerDrawVariable);
    List->OnMeasureItem = [List](ui::TWinControl*, int Index, int& Height) {
        // This height stands when the index names no row.
        Height = 15;
        if (Index < 0 || Index >= List->Count()) return;
        ui::TRect rect = List->ItemRect(Index);
        // The same two-pixel indent as in DrawOrderRow, so that both wrap at the same width.
        rect.Left += 2;
        // When the list gives no usable width for the row, its full width is used instead of
        // wrapping into nothing.
        if (rect.Right <= rect.Left) rect.Right = List->Width();
        ui::TCanvas* canvas = List->Canvas();
        canvas->Font()->Assign(List->Font());
        Height = OrderRowTextHeight(canvas, List->Items()->Strings(Index), rect);
        // Heights under 13, as for an empty text, are raised to the default of 15.
        if (Height < 13) Height = 15;
    };
    List->OnDrawItem = [List](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        ui::TCanvas* canvas = List->Canvas();
        // The brush belongs to the list's canvas and is shared by all rows, so its colour is put
        // back after drawing.
        const ui::TColor brush = canvas->Brush()->Color();
        DrawOrderRow(canvas, List->Items()->Strings(Index), Rect);
        canvas->Brush()->SetColor(brush);
    };
}

int ClinicMedicationPrintLocation(const rtl::TStrings* SentLines) {
    int printLoc = 0;
    IChartFrame* frame = ChartFrame();
    // After an inactivity timeout nobody is there to answer, so no question is asked and the
    // location stays 0.
    if (!(frame && frame->InactivityTimedOut()) && Patient && Encounter) {
        // A remembered temporary encounter goes before the current one when its location is valid
        // for the patient.
        if (TempEncounterLoc > 0 && IsValidIMOLoc(TempEncounterLoc, Patient->DFN()))
            TfrmClinicWardMeds::ClinicOrWardLocation(SentLines, TempEncounterLoc, printLoc, TempEncounterLocName);
        else if (IsValidIMOLoc(Encounter->Location(), Patient->DFN()) &&
                 TfrmClinicWardMeds::rpcIsPatientOnWard(Patient->DFN()) && !Patient->Inpatient())
            TfrmClinicWardMeds::ClinicOrWardLocation(SentLines, Encounter->Location(), printLoc,
                                                     Encounter->LocationName());
    }
    // Forgotten on every path, even when no question was asked, so it cannot affect the next batch
    // of orders.
    TempEncounterLoc = 0;
    TempEncounterLocName.clear();
    return printLoc;
}

TfrmReleaseOrders::TfrmReleaseOrders(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmReleaseOrders");
    SetCaption("Release Orders to Service(s)");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(480, 320);
    Panel2 = ui::Place<ui::TPanel>(this, this, "Panel2", 0, 250, 480, 70);
    Panel2->SetAlign(ui::alBottom);
    Panel2->SetBevelOuter(ui::bvNone);
    grpRelease = ui::Place<ui::TGroupBox>(this, Panel2, "grpRelease", 8, 4, 300, 60);
    grpRelease->SetCaption("Nature of Orders");
    radVerbal = ui::Place<ui::TRadioButton>(this, grpRelease, "radVerbal", 8, 24, 90, 20);
    radVerbal->SetCaption("&Verbal");
    radPhone = ui::Place<ui::TRadioButton>(this, grpRelease, "radPhone", 104, 24, 90, 20);
    radPhone->SetCaption("&Telephone");
    radPolicy = ui::Place<ui::TRadioButton>(this, grpRelease, "radPolicy", 200, 24, 90, 20);
    radPolicy->SetCaption("&Policy");
    cmdOK = ui::Place<ui::TButton>(this, Panel2, "cmdOK", 318, 36, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, Panel2, "cmdCancel", 398, 36, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    Panel1 = ui::Place<ui::TPanel>(this, this, "Panel1", 0, 0, 480, 250);
    Panel1->SetAlign(ui::alClient);
    Panel1->SetBevelOuter(ui::bvNone);
    Label1 = ui::Place<ui::TLabel>(this, Panel1, "Label1", 8, 6, 400, 16);
    Label1->SetCaption("The following orders will be released -");
    lstOrders = ui::Place<TCaptionListBox>(this, Panel1, "lstOrders", 8, 24, 464, 220);
    lstOrders->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lstOrders->SetCaption("The following orders will be released ");
    SetUpOrderTextList(lstOrders);
    Panel1->OnResize = [this](rtl::TObject*) { lstOrders->Invalidate(); };
    // a nurse who is the encounter's provider releases by policy
    if (Encounter && User && Encounter->Provider() == User->RUR()) {
        radPolicy->SetChecked(true);
        FNature = "I";
    } else {
        radVerbal->SetChecked(true);
        FNature = "V";
    }
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

void TfrmReleaseOrders::cmdOKClick() {
    // The letters are "P" for telephone, "I" for policy and "V" for verbal, the last also when no
    // button is checked. The choice made in the constructor is only the starting value.
    FNature = radPhone->Checked() ? "P" : radPolicy->Checked() ? "I" : "V";
    FSigSts = "2";
    // The group is hidden when every order has signature state 3. Nature and status are then fixed
    // at "E" and "3", whatever the radio buttons hold. With the group shown, policy goes out with
    // status "1", verbal and telephone with "2".
    if (!grpRelease->Visible()) {
        FNature = "E";
        FSigSts = "3";
    }
    if (FNature == "I") FSigSts = "1";
    StatusText("Validating Release...");
    // All or nothing: the first order with a reason against it ends the attempt with the dialog
    // still open, and nothing has been sent. An empty reason means the order may be released.
    for (TOrder* order : FOrderList) {
        std::string why;
        ValidateOrderActionNature(order->ID, "RS", FNature, why);
        if (why.empty()) continue;
        // The plain message is shown only when IsInvalidActionWarning has not dealt with the
        // order.
        if (!IsInvalidActionWarning(order->Text, order->ID))
            InfoBox(order->Text + "\r\n\r\n- cannot be released to the service(s).\r\n\r\nReason: " + why,
                    "Unable to Release Orders", ui::MB_OK);
        StatusText("");
        return;
    }
    StatusText("");
    if (grpRelease->Visible()) {
        SignatureForItem(Font()->Size(), "Enter your electronic signature to release these orders.",
                         "Electronic Signature", ESCode);
        // No code, no release: the dialog stays open and OKPressed stays false. With the group
        // hidden no code is asked for and ESCode remains empty.
        if (ESCode.empty()) return;
    }
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

bool ExecuteReleaseOrders(const TOrderRefs& SelectedList) {
    rtl::TScopeExit unlock([&SelectedList] { UnlockOrders(SelectedList); });
    if (SelectedList.empty()) return false;
    auto dialog = rtl::CreateUnique<TfrmReleaseOrders>(nullptr);
    TfrmReleaseOrders* form = dialog.get();
    ResizeFormToFont(form);
    form->FOrderList = SelectedList;
    for (TOrder* order : SelectedList) form->lstOrders->Items()->Add(order->Text);
    // One order in another state is enough to keep the nature choice for the whole list.
    if (std::all_of(SelectedList.begin(), SelectedList.end(), [](TOrder* o) { return o->Signature == 3; }))
        form->grpRelease->SetVisible(false);
    form->ShowModal();
    if (!form->OKPressed) return false;
    std::string ESCode = form->ESCode;
    // Wipes this copy of the code on every way out, also when sending throws.
    rtl::TScopeExit wipe([&ESCode] { WipeText(ESCode); });
    rtl::TStringList sendList;
    // One line an order: ID, signature status, a fixed 1 and the nature, such as "123;1^2^1^V".
    for (TOrder* order : SelectedList) sendList.Add(order->ID + "^" + form->FSigSts + "^1^" + form->FNature);
    StatusText("Sending Orders to Service(s)...");
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    SendOrders(&sendList, ESCode);
    // Has to follow SendOrders, since it reads the reply lines that sending leaves in the list.
    const int printLoc = ClinicMedicationPrintLocation(&sendList);
    ReportSendReply(sendList, SelectedList, true);
    StatusText("");
    rtl::TStringList changed;
    CheckForChangeFromLCtoWCOnRelease(&changed, Encounter ? Encounter->Location() : 0, &sendList);
    if (changed.Count() > 0) ReportBox(&changed, "Changed Orders", true);
    // Printing takes the nature as a single character; an empty one counts as verbal.
    PrintOrdersOnSignRelease(&sendList, form->FNature.empty() ? 'V' : form->FNature[0], printLoc, "");
    // the consult orders a nurse provider wrote go to billing once they are released
    if (BANurseConsultOrders.Count() > 0 && rpcGetBAMasterSwStatus()) {
        // Emptied after saving, so the next release does not send the same consults again.
        rpcSaveNurseConsultOrder(BANurseConsultOrders);
        BANurseConsultOrders.Clear();
    }
    return true;
}

}  // namespace zelt
