/*
 * Confirms a list of orders as signed on chart, sends them to the host and prints what follows
 * from the release. ExecuteOnChartOrders fills and shows the form, then passes one send list
 * through sending, reply, change report and printing. The orders are unlocked at the end whatever
 * the outcome.
 */
#include "orders/fOrdersOnChart.h"

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fOrdersRelease.h"
#include "orders/rODLab.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

TfrmOnChartOrders::TfrmOnChartOrders(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOnChartOrders");
    SetCaption("Signature on Chart");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(480, 300);
    Panel1 = ui::Place<ui::TPanel>(this, this, "Panel1", 0, 260, 480, 40);
    Panel1->SetAlign(ui::alBottom);
    Panel1->SetBevelOuter(ui::bvNone);
    cmdOK = ui::Place<ui::TButton>(this, Panel1, "cmdOK", 318, 8, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, Panel1, "cmdCancel", 398, 8, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    Panel2 = ui::Place<ui::TPanel>(this, this, "Panel2", 0, 0, 480, 260);
    Panel2->SetAlign(ui::alClient);
    Panel2->SetBevelOuter(ui::bvNone);
    Label1 = ui::Place<ui::TLabel>(this, Panel2, "Label1", 8, 6, 460, 16);
    Label1->SetCaption("The following orders will be marked 'Signed on Chart' and released -");
    lstOrders = ui::Place<TCaptionListBox>(this, Panel2, "lstOrders", 8, 24, 464, 230);
    lstOrders->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lstOrders->SetCaption("The following orders will be marked 'Signed on Chart' and released ");
    SetUpOrderTextList(lstOrders);
    Panel2->OnResize = [this](rtl::TObject*) { lstOrders->Invalidate(); };
    cmdOK->OnClick = [this](rtl::TObject*) {
        OKPressed = true;
        SetModalResult(ui::mrOk);
    };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

bool ExecuteOnChartOrders(const TOrderRefs& SelectedList) {
    // Declared first and so run last: the locks hold until printing is over, and are also released
    // after Cancel or an error.
    rtl::TScopeExit unlock([&SelectedList] { UnlockOrders(SelectedList); });
    if (SelectedList.empty()) return false;
    auto dialog = rtl::CreateUnique<TfrmOnChartOrders>(nullptr);
    TfrmOnChartOrders* form = dialog.get();
    ResizeFormToFont(form);
    for (TOrder* order : SelectedList) form->lstOrders->Items()->Add(order->Text);
    form->ShowModal();
    if (!form->OKPressed) return false;
    rtl::TStringList sendList;
    // An order with id 123;1 is sent as "123;1^0^1^W".
    for (TOrder* order : SelectedList) sendList.Add(order->ID + "^0^1^W");
    StatusText("Sending Orders to Service(s)...");
    // Covers an error while sending or reporting; otherwise the status line would keep its text.
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    // The list goes in by pointer and the later steps read the same one, so they work on whatever
    // this call leaves in it.
    SendOrders(&sendList, "");
    const int printLoc = ClinicMedicationPrintLocation(&sendList);
    ReportSendReply(sendList, SelectedList, false);
    // Cleared here already, so the text is gone while a report box may stay open.
    StatusText("");
    rtl::TStringList changed;
    // Without an encounter, location 0 is passed.
    CheckForChangeFromLCtoWCOnRelease(&changed, Encounter ? Encounter->Location() : 0, &sendList);
    if (changed.Count() > 0) ReportBox(&changed, "Changed Orders", true);
    PrintOrdersOnSignRelease(&sendList, 'W', printLoc, "");
    return true;
}

}  // namespace zelt
