// The Labs tab's part of the alert walk: the result of the alerted lab order, or the default view
// when the alert names no order.
#include "labs/fLabs.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WebBrowser.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The host's answer for an order that has no result yet.
constexpr const char* NoOrderResults = "No results are available for this order.";

bool LabFollowUp(int FollowUp) {
    switch (FollowUp) {
        case 3: case 14: case 32: case 44: case 57: case 68: return true;
        default: return false;
    }
}

bool HoldsResult(const rtl::TStrings& Lines) {
    bool text = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (Lines[i] == NoOrderResults) return false;
        if (!rtl::Trim(Lines[i]).empty()) text = true;
    }
    return text;
}

}  // namespace

void TfrmLabs::ProcessNotifications() {
    if (!Notifications || !Notifications->NotifyItem()) return;
    const int followUp = Notifications->FollowUp();
    const std::string orderNumber = Piece(Notifications->AlertData(), '@', 1);
    ui::TTreeNode* first = tvReports->Items()->GetFirstNode();
    if (rtl::StrToIntDef(orderNumber, 0) <= 0) {
        SelectDefaultDate();
        if (first) {
            tvReports->SetSelected(first);
            tvReportsClick(tvReports);
        }
        if (LabFollowUp(followUp)) Notifications->Delete();
        return;
    }

    if (ui::TTreeNode* selected = tvReports->Selected()) {
        const std::string text = selected->Text();
        for (const char* kind : {"Microbiology", "Anatomic Pathology", "Cytology", "Electron Microscopy",
                                 "Surgical Pathology"})
            if (text.find(kind) != std::string::npos) {
                lvReports->SetVisible(false);
                pnlRightMiddle->SetVisible(false);
                break;
            }
    }
    if (first) tvReports->SetSelected(first);
    DisplayHeading("");
    lstDates->SetItemIndex(-1);
    Memo1->SetVisible(false);
    // the footer, and the date label and list (or the date buttons)
    CommonComponentVisible(false, false, false, false, false, true, false, false, true, true, true, false);
    pnlButtons->SetVisible(false);
    WebBrowser->SetVisible(false);
    memLab->SetVisible(true);
    memLab->BringToFront();
    memLab->Clear();
    uLocalReportData.Clear();
    uRemoteReportData.Clear();
    if (RemoteSites)
        for (const auto& site : RemoteSites->SiteList()) site->LabClear();
    if (const TReportTreeObject* record = first ? NodeRecord(first) : nullptr) {
        uRptID = record->ID;
        uLabRepID = record->ID;
        uReportType = record->RptType;
        uQualifier = record->Qualifier;
        uQualifierType = rtl::StrToIntDef(Piece(record->Qualifier, ';', 4), 0);
    }
    rtl::TStringList result;
    result.Assign(&ResultOrder(orderNumber));
    memLab->Lines()->Assign(&result);
    memLab->SetSelStart(0);
    lblTitle->SetCaption(Notifications->Text());
    // an order whose result could not be shown keeps its alert, to be read when the result is in
    if (LabFollowUp(followUp) && HoldsResult(result)) Notifications->Delete();
}

}  // namespace zelt
