// The reports page: its tree, and the kinds of report it runs.
#include "reports/fReports.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"

namespace zelt {

TfrmReports* frmReports = nullptr;

namespace {
struct TRegisterReports {
    TRegisterReports() { SpecifyFormIsNotADialog("TfrmReports"); }
} RegisterReports;
}  // namespace

TfrmReports::TfrmReports(rtl::TComponent* AOwner) : TfrmReportPage(AOwner, false) {
    SetName("frmReports");
    SetCaption("Reports Page");
    SetPageID(CT_REPORTS);
    memText = FReportText;
    PopupMenu1 = FTextMenu;
    frmReports = this;
}

TfrmReports::~TfrmReports() {
    if (frmReports == this) frmReports = nullptr;
}

void TfrmReports::PageShown() { uListState = GetAdhocLookup(); }

void TfrmReports::ListTreeLines(rtl::TStrings* Dest) { ListReports(Dest); }

void TfrmReports::DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) {
    if (uReportType == "G") return;   // graph reports come with the graph window
    if (uReportType == "M") {
        HideQualifierPanel();
        SizeRightTopToTitle();
        return;
    }
    uQualifierType = rtl::StrToIntDef(ReportCode, 0);
    switch (uQualifierType) {
        case 0:
            // the ad hoc summary ("h0") comes with its dialog
            if (ReportCode.rfind("h0", 0) == 0) return;
            RunTextReport(Node, Node.ID, ReportCode, true);
            return;
        case 1:   // a folder of health-summary types
            HideQualifierPanel();
            return;
        case 2: case 3: case 4: case 5: case 6: case 19: case 28:
            return;   // date ranges, tables and lists come with their own pages of work
        default:
            uQualifierType = 0;
            RunTextReport(Node, Node.ID, "", false);
            lstQualifier->SetCaption(lblQualifier->Caption());
            return;
    }
}

}  // namespace zelt
