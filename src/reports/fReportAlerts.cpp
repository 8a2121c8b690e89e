// The Reports tab's part of the alert walk: the report an alert leads to, its row, and the
// alert's deletion once that row was shown.
#include "reports/fReports.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// FindReport compares this value with the fourth ';' piece of a node's Qualifier, so an imaging
// alert finds its report by that piece and not by a report ID.
constexpr int ImagingKind = 3;

// "i" + exam + "-" + case: an imaging exam's ID in the exam list.
std::string ImagingID(const std::string& Exam, const std::string& Case) { return "i" + Exam + "-" + Case; }

}  // namespace

// Each follow-up code has its own layout of the alert data, so separator and piece numbers differ
// by case. With code 22 and data "100~7" the ID becomes "i100-7". A code not listed returns the
// target as constructed, with neither report nor ID filled in here.
TReportAlertTarget ReportAlertTarget(int FollowUp, const std::string& AlertData) {
    TReportAlertTarget target;
    const std::string& d = AlertData;
    switch (FollowUp) {
        case 22: case 25: case 53:
            target.QualType = ImagingKind;
            target.ID = ImagingID(Piece(d, '~', 1), Piece(d, '~', 2));
            break;
        case 44:
            target.QualType = ImagingKind;
            // The case number ends at the '@' inside the third piece: "x~100~7@y" gives "i100-7".
            target.ID = ImagingID(Piece(d, '~', 2), Piece(Piece(d, '~', 3), '@', 1));
            break;
        case 67:
            target.QualType = ImagingKind;
            target.ID = ImagingID(Piece(d, '/', 2), Piece(d, '/', 3));
            break;
        case 69:
            target.ReportID = "QB_R18";
            target.ID = ImagingID(Piece(d, '~', 1), Piece(d, '~', 2));
            target.SubItem = 8;
            break;
        case 70:
            target.ReportID = "QB_CY";
            target.ID = Piece(d, '^', 2);
            target.SubItem = 3;
            break;
        // The section names the report as well as the column to search: "CY^123" gives report
        // "QB_CY", ID "123" and SubItem 3, while a section other than CY, EM or SP is searched in
        // SubItem 0.
        case 71: {
            const std::string section = Piece(d, '^', 1);
            target.ReportID = "QB_" + section;
            target.ID = Piece(d, '^', 2);
            target.SubItem = section == "CY" || section == "EM" || section == "SP" ? 3 : 0;
            break;
        }
        default:
            break;
    }
    return target;
}

// The first match in tree order wins, and nodes without a record are passed over. A missing or
// non-numeric piece counts as 0, so QualType must be above 0 or such nodes would match. AnIndex is
// left untouched when the result is false.
bool TfrmReports::FindReport(int QualType, int& AnIndex) const {
    ui::TTreeNodes* nodes = tvReports->Items();
    for (int i = 0; i < nodes->Count(); ++i) {
        const TReportTreeObject* record = NodeRecord(nodes->Item(i));
        if (record && rtl::StrToIntDef(Piece(record->Qualifier, ';', 4), 0) == QualType) {
            AnIndex = nodes->Item(i)->AbsoluteIndex();
            return true;
        }
    }
    return false;
}

// Only the part of the record's ID before the first ':' is compared, so a node with "QB_CY:1"
// answers to "QB_CY".
bool TfrmReports::FindReport(const std::string& ReportID, int& AnIndex) const {
    ui::TTreeNodes* nodes = tvReports->Items();
    for (int i = 0; i < nodes->Count(); ++i) {
        const TReportTreeObject* record = NodeRecord(nodes->Item(i));
        if (record && Piece(record->ID, ':', 1) == ReportID) {
            AnIndex = nodes->Item(i)->AbsoluteIndex();
            return true;
        }
    }
    return false;
}

void TfrmReports::ProcessNotifications() {
    // FInAlert keeps a second walk from starting while this one is running, since the message pump
    // and the dialogs below can let other events in. The scope exit resets it on each way out,
    // exceptions included.
    if (!Notifications || !Notifications->NotifyItem() || FInAlert) return;
    FInAlert = true;
    rtl::TScopeExit done([this] { FInAlert = false; });

    if (uUseRadioButton) {
        pnlDateButtons->SetVisible(true);
        lblQualifier->SetVisible(false);
        lstQualifier->SetVisible(false);
    } else {
        pnlDateButtons->SetVisible(false);
    }

    const int followUp = Notifications->FollowUp();
    const std::string data = Notifications->AlertData();
    // This has to come before ReportAlertTarget, which would take the marker text apart as a
    // section and an ID.
    if (followUp == 71 && data == InformationalPathologyAlert) {
        pnlRightMiddle->SetVisible(false);
        sptVert->SetVisible(false);
        InfoBox("This alert was generated in a v26 environment as an informational alert and\r\n"
                "therefore cannot be processed as an action alert in a v27 environment.",
                "Unable to Process as Action Alert", ui::MB_OK);
        memText->SetText(
            "Unable to Process as an Action Alert. In order to view the associated Anatomic Pathology report, "
            "please manually\r\nlocate the appropriate report under the Anatomic Pathology section (also found "
            "under Laboratory, Clinical Reports).");
        Notifications->Delete();
        return;
    }

    const TReportAlertTarget target = ReportAlertTarget(followUp, data);
    int index = -1;
    bool found = false;
    // QualType goes before ReportID. A target with neither opens the first node of the tree,
    // provided there is one.
    if (target.QualType > 0) found = FindReport(target.QualType, index);
    else if (!target.ReportID.empty()) found = FindReport(target.ReportID, index);
    else if (tvReports->Items()->Count() > 0) {
        found = true;
        index = 0;
    }
    if (!found) return;   // the user's tree lacks the report: the alert stays

    tvReports->SetSelected(tvReports->Items()->Item(index));
    tvReportsClick(tvReports);
    if (ui::Application) ui::Application->ProcessMessages();
    // Without an ID there is no row to look for, so opening the report already settles the alert.
    if (target.ID.empty()) {
        Notifications->Delete();
        return;
    }
    ui::TListItems* rows = lvReports->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        ui::TListItem* row = rows->Item(i);
        const rtl::TStrings* cells = row->SubItems();
        // Rows with too few cells are skipped and not read past their end. The alert is deleted
        // only after a row with exactly this ID was selected.
        if (target.SubItem >= cells->Count() || (*cells)[target.SubItem] != target.ID) continue;
        lvReports->ClearSelection();
        lvReports->SetSelected(row);
        row->MakeVisible();
        Notifications->Delete();
        return;
    }
    // the record lies outside the report's range, or the host lists it no more: the alert is
    // kept until its record can be read
    InfoBox("The item of this alert was not found in the report.", "Alert Item Not Found", ui::MB_OK);
}

}  // namespace zelt
