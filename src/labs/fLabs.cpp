// The labs page: its tree, and the lab reports it runs.
#include "labs/fLabs.h"

#include <array>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/uConst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "reports/rReports.h"

namespace zelt {

TfrmLabs* frmLabs = nullptr;

namespace {

struct TRegisterLabs {
    TRegisterLabs() { SpecifyFormIsNotADialog("TfrmLabs"); }
} RegisterLabs;

// The lab views with layouts of their own, which come with the lab views' work.
bool IsLabView(const std::string& ID) {
    static const std::array<const char*, 11> views = {
        "1:MOST RECENT", "4:SELECTED TESTS BY DATE", "5:WORKSHEET", "6:GRAPH", "9:MICROBIOLOGY",
        "20:ANATOMIC PATHOLOGY", "2:BLOOD BANK", "10:LAB STATUS", "3:ALL TESTS BY DATE", "21:CUMULATIVE",
        "27:AUTOPSY"};
    for (const char* view : views)
        if (ID == view) return true;
    return false;
}

}  // namespace

TfrmLabs::TfrmLabs(rtl::TComponent* AOwner) : TfrmReportPage(AOwner, true) {
    SetName("frmLabs");
    SetCaption("Laboratory Results Page");
    SetPageID(CT_LABS);
    memLab = FReportText;
    PopupMenu3 = FTextMenu;
    frmLabs = this;
}

TfrmLabs::~TfrmLabs() {
    if (frmLabs == this) frmLabs = nullptr;
}

void TfrmLabs::ListTreeLines(rtl::TStrings* Dest) { ListLabReports(Dest); }

void TfrmLabs::ReportChosen() {
    ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
    auto* bar = main ? dynamic_cast<ui::TStatusBar*>(main->FindComponent("stsArea")) : nullptr;
    if (bar && bar->Panels()->Count() > 1) bar->Panels()->Items(1)->SetText("");
}

void TfrmLabs::DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) {
    if (uReportType == "M") {
        HideQualifierPanel();
        memLab->Clear();
        sptVert->SetVisible(true);
        SizeRightTopToTitle();
        memLab->SetAlign(ui::alClient);
        return;
    }
    uQualifierType = rtl::StrToIntDef(ReportCode, 0);
    switch (uQualifierType) {
        case 0:
            memLab->Clear();
            SizeRightTopToTitle();
            if (IsLabView(Node.ID)) return;
            RunTextReport(Node, "L:" + Node.ID, ReportCode, true);
            uPrevReportNode = tvReports->Selected();
            return;
        case 1:
            HideQualifierPanel();
            return;
        case 2: case 5: case 6:
            return;   // date-range reports come with the date ranges
        default:
            uQualifierType = 0;
            RunTextReport(Node, "L:" + Node.ID, "", false);
            lstQualifier->SetCaption(lblQualifier->Caption());
            return;
    }
}

}  // namespace zelt
