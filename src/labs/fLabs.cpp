// The labs page: its tree, and the lab reports it runs.
#include "labs/fLabs.h"

#include <array>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "labs/rLabs.h"
#include "platform/ui/PageControl.h"
#include "reports/rReports.h"
#include "session/uCore.h"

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
    if (IChartFrame* frame = ChartFrame()) frame->SetStatusPanelText(1, "");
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
        case 2:
            SelectReportRange(Node);
            return;
        case 5: case 6:
            RunRangeKind(Node);
            return;
        default:
            uQualifierType = 0;
            RunTextReport(Node, "L:" + Node.ID, "", false);
            lstQualifier->SetCaption(lblQualifier->Caption());
            return;
    }
}

void TfrmLabs::GoRemoteOld(rtl::TStrings& Dest, const std::string&, double ADate2, double ADate1,
                           const std::string& ASection, const std::string& ADaysBack, const std::string& AHSType,
                           const std::string& ARpc, const std::string& AReportID, const std::string& AItem) {
    Dest.Clear();
    if (!RemoteSites) return;
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    auto dateText = [](double Value) { return Value > 0 ? FormatWQDateTime("mm/dd/yyyy", Value) : std::string(); };
    FOldLabQueries = true;
    for (const auto& own : RemoteSites->SiteList()) {
        TRemoteSite& site = *own;
        if (!site.Selected()) continue;
        site.LabData.Clear();
        if (site.SiteID.rfind("200HD", 0) == 0 || site.SiteID == "200") {
            site.LabRemoteHandle.clear();
            site.LabQueryStatus = "1^Not Included";
            UpdateRemoteStatus(site.SiteID, "NOT INCLUDED");
            TabControl1Change(TabControl1);
            continue;
        }
        const std::string key = "Lab" + dfn + ";" + (Patient ? Patient->ICN() : std::string()) + "^L:" + AItem + "^" +
                                AReportID + "^^" + ARpc + "^" + AHSType + "^" + ADaysBack + "^" + ASection + "^" +
                                dateText(ADate1) + "^" + dateText(ADate2) + "^" + site.SiteID;
        site.CurrentLabQuery = key;
        std::string cached;
        if (RemoteReports)
            for (const auto& report : RemoteReports->ReportList())
                if (report->Report == key) cached = report->Handle;
        if (!cached.empty()) {
            GetRemoteData(&site.LabData, cached, AItem);
            site.LabQueryStatus = "1^Done";
            UpdateRemoteStatus(site.SiteID, "Done");
            TabControl1Change(TabControl1);
            continue;
        }
        rtl::TStringList reply;
        const int report = rtl::StrToIntDef(AReportID, 0);
        if (report == 1)
            RemoteLabReports(&reply, dfn, "L:" + AItem, ARpc, site.SiteID, AHSType, ADaysBack, ASection, ADate1, ADate2);
        else if (report == 2)
            RemoteLabCumulative(&reply, dfn, rtl::StrToIntDef(ADaysBack, 0), ARpc, site.SiteID, ADate2, ADate1);
        else if (report == 3)
            RemoteLabInterim(&reply, dfn, site.SiteID, ARpc, ADate1, ADate2);
        else if (report == 4)
            RemoteLabMicro(&reply, dfn, site.SiteID, ARpc, ADate1, ADate2);
        else
            RemoteLab(&reply, dfn, "L:" + AItem, ARpc, site.SiteID, AHSType, ADaysBack, ASection, ADate1, ADate2);
        if (reply.Count() > 0 && !reply[0].empty()) {
            site.LabRemoteHandle = reply[0];
            site.LabQueryStatus = "0^initialization...";
            UpdateRemoteStatus(site.SiteID, "Initialization");
            Timer1->SetEnabled(true);
            StatusText("Retrieving reports from " + site.SiteName + "...");
        } else {
            site.LabQueryStatus = "-1^Communication error";
            UpdateRemoteStatus(site.SiteID, "Communication error");
        }
    }
}

}  // namespace zelt
