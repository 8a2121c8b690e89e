// The report tabs' remote queries: started for the patient's other facilities, polled by the
// tab's timer, and shown on one site tab each.
#include <algorithm>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WebBrowser.h"
#include "platform/ui/TreeView.h"
#include "reports/fReportPage.h"
#include "reports/rReports.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

TReportFrameLinks ReportFrameLinks;

namespace {

constexpr int MaxPolls = 90;

bool Begins(const std::string& Text, const std::string& Start) { return Text.rfind(Start, 0) == 0; }

}  // namespace

// The site's fields of this tab's side.
std::string& TfrmReportPage::SiteHandle(TRemoteSite& Site) const {
    return IsLabs() ? Site.LabRemoteHandle : Site.RemoteHandle;
}
std::string& TfrmReportPage::SiteStatus(TRemoteSite& Site) const {
    return IsLabs() ? Site.LabQueryStatus : Site.QueryStatus;
}
rtl::TStringList& TfrmReportPage::SiteData(TRemoteSite& Site) const { return IsLabs() ? Site.LabData : Site.Data; }

void TfrmReportPage::ClearSite(TRemoteSite& Site) const {
    // a query left running would otherwise be polled for the next report and fill it
    SiteHandle(Site).clear();
    if (IsLabs()) Site.LabClear();
    else Site.ReportClear();
}

void TfrmReportPage::StartRemote(const std::string& Item, const std::string& Qualifier) {
    GoRemote(uRemoteReportData, Item, FCurrent.QUXK, FCurrent.ZUQ, uHState, uReportRPC, Qualifier);
}

void TfrmReportPage::BuildRemoteTabs() {
    rtl::TStrings* tabs = TabControl1->Tabs();
    tabs->Clear();
    if (!RemoteSites) return;
    bool any = false;
    for (const auto& site : RemoteSites->SiteList()) any = any || site->Selected();
    if (!any) return;
    tabs->Add("Local");
    for (const auto& site : RemoteSites->SiteList())
        if (site->Selected()) tabs->AddObject(site->SiteName, site.get());
    TabControl1->SetTabIndex(0);
}

void TfrmReportPage::GoRemote(rtl::TStrings& Dest, const std::string& AItem, const std::string& aQUXK,
                              const std::string& aZUQ, const std::string& AHSTag, const std::string& ARpc,
                              const std::string& AQualifier) {
    Dest.Clear();
    if (!RemoteSites) return;
    FOldLabQueries = false;
    std::string qualifier = AQualifier, hsTag = AHSTag;
    if (aZUQ == "1") {
        if (ZUQActive() == "0") {
            if (IsLabs())
                InfoBox("The ZUQ is currently inactive.\r\nUnable to retrieve ZUQ data at this time.", "ZUQ Error",
                        ui::MB_OK);
            else
                InfoBox("The ZUQ is currently inactive in ZELT. Please view this report in the remote data web viewer.",
                        "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
            return;
        }
        if (IsLabs())
            InfoBox("Please view this report in the remote data web viewer.", "Information",
                    ui::MB_OK | ui::MB_ICONINFORMATION);
    }
    const std::string reportID = Piece(AItem, ':', 1);
    if (reportID == "QB_JYAL" || reportID == "QB_JYRX" || (reportID == "QB_JYVS" && Begins(qualifier, ";")))
        qualifier = "T-50000;T+50000;99999";
    if (Begins(qualifier, "d"))
        qualifier = "T-" + Piece(qualifier.substr(1), ';', 1) + ";T;" + Piece(qualifier, ';', 2) + ";" +
                    Piece(qualifier, ';', 3);
    std::string hsType, daysBack, examID;
    double date1 = 0, date2 = 0;
    if (Begins(qualifier, "T")) {
        std::string start = Piece(qualifier, ';', 1), stop = Piece(qualifier, ';', 2);
        if (start == "T-0") start = "T";
        if (start == "T" && stop == "T") stop = "T+1";
        date1 = StrToWQDateTime(start);
        date2 = StrToWQDateTime(stop);
        if (date1 > date2) std::swap(date1, date2);
        if (!Piece(qualifier, ';', 3).empty()) SetPiece(hsTag, ';', 4, Piece(qualifier, ';', 3));
    } else if (Begins(qualifier, "h")) {
        hsType = qualifier.substr(1);
    } else if (Begins(qualifier, "i")) {
        examID = qualifier.substr(1);
    }
    const bool table = !Piece(uHState, ';', 2).empty();
    const std::string kindMark = uQualifierType == 6 ? "2^" : "";
    auto notIncluded = [&](TRemoteSite& Site, const std::string& Words, const std::string& Line) {
        SiteStatus(Site) = "1^Not Included";
        UpdateRemoteStatus(Site.SiteID, Words);
        SiteHandle(Site).clear();
        SiteStatus(Site) = "1^Done";
        if (!Line.empty()) SiteData(Site).Add(kindMark + Line);
    };
    const std::string patient = (Patient ? Patient->DFN() : std::string()) + ";" + (Patient ? Patient->ICN() : std::string());
    int index = 0;
    for (const auto& own : RemoteSites->SiteList()) {
        TRemoteSite& site = *own;
        ++index;
        if (aZUQ == "1" && Begins(site.SiteID, "200HD")) {
            site.SetSelected(true);
            if (ReportFrameLinks.Locations) {
                if (TQBListBox* list = ReportFrameLinks.Locations(); list && index < list->Items()->Count())
                    list->SetChecked(index, true);
            }
        }
        if (!site.Selected()) continue;
        ClearSite(site);
        if (Begins(site.SiteID, "200HD") && aZUQ != "1") {
            notIncluded(site, "NOT INCLUDED", "<No ZUQ Data Included> - Use \"ZUQ Reports\" menu for ZUQ Data.");
        } else if (aZUQ == "1" && !Begins(site.SiteID, "200HD")) {
            notIncluded(site, "NOT INCLUDED", "<No ZUQ Data> This site is not a source for ZUQ Data.");
        } else if (Begins(site.SiteID, "200N")) {
            notIncluded(site, "NOT INCLUDED - use the remote data web viewer for this site's data", "");
        } else if (Begins(site.SiteID, "200") && !Begins(site.SiteID, "200HD") && aQUXK != "1") {
            notIncluded(site, "NOT INCLUDED",
                        "<No DOD Data> - Use \"Dept. of Defense Reports\" Menu to retrieve data from DOD.");
        } else {
            const std::string key = "Report" + patient + "^" + AItem + "^^^" + ARpc + "^" + hsType + "^" + daysBack +
                                    "^" + examID + "^" + HostDateText(date1) + "^" + HostDateText(date2) + "^" +
                                    site.SiteID + "^" + hsTag + "^" + aZUQ;
            site.CurrentReportQuery = key;
            std::string cached;
            if (RemoteReports)
                for (const auto& report : RemoteReports->ReportList())
                    if (report->Report == key) cached = report->Handle;
            auto communicationError = [&] {
                SiteStatus(site) = "-1^Communication error";
                UpdateRemoteStatus(site.SiteID, "Communication error");
                SiteData(site).Clear();
                SiteData(site).Add(kindMark + "<ERROR>- Unable to communicate with Remote site");
            };
            if (!cached.empty()) {
                GetRemoteData(&SiteData(site), cached, AItem);
                SiteStatus(site) = "1^Done";
                UpdateRemoteStatus(site.SiteID, "Done");
                if (table) LoadListView(SiteData(site));
            } else if (uDirect != "1") {
                rtl::TStringList reply;
                RemoteQuery(&reply, site.SiteID, AItem, hsTag, ARpc, hsType, daysBack, examID, date1, date2);
                if (reply.Count() > 0 && !reply[0].empty()) {
                    SiteHandle(site) = reply[0];
                    SiteStatus(site) = "0^initialization...";
                    UpdateRemoteStatus(site.SiteID, "initialization");
                    Timer1->SetEnabled(true);
                    StatusText("Retrieving reports from " + site.SiteName + "...");
                } else {
                    communicationError();
                }
            } else {
                StatusText("Retrieving reports from " + site.SiteName + "...");
                SiteStatus(site) = "1^Direct Call";
                DirectQuery(&SiteData(site), site.SiteID, AItem, hsTag, ARpc, hsType, daysBack, examID, date1, date2);
                if (SiteData(site).Count() > 0 && Begins(SiteData(site)[0], "-1")) {
                    communicationError();
                } else {
                    SiteStatus(site) = "1^Done";
                    UpdateRemoteStatus(site.SiteID, "Done");
                    if (table) LoadListView(SiteData(site));
                }
                StatusText("");
            }
        }
    }
    Timer1->SetInterval(3000);
    uRemoteCount = 0;
}

void TfrmReportPage::Timer1Timer(rtl::TObject*) {
    if (!RemoteSites) return;
    const unsigned startInterval = Timer1->Interval();
    const bool table = !Piece(uHState, ';', 2).empty();
    auto step = [this, startInterval] {
        const unsigned interval = IsLabs() ? startInterval : Timer1->Interval();
        if (interval < 3001) Timer1->SetInterval(4000);
        else if (interval <= 4000) Timer1->SetInterval(5000);
    };
    for (const auto& own : RemoteSites->SiteList()) {
        TRemoteSite& site = *own;
        if (!site.Selected() || SiteHandle(site).empty()) continue;
        const std::string status = GetRemoteStatus(SiteHandle(site));
        SiteStatus(site) = status;
        UpdateRemoteStatus(site.SiteID, Piece(status, '^', 2));
        const std::string state = Piece(status, '^', 1);
        if (state == "-1") {
            // the host gave the query up: its words stand, and it is not asked again
            SiteHandle(site).clear();
            StatusText("");
            TabControl1Change(TabControl1);
        } else if (state != "1") {
            ++uRemoteCount;
            if (uRemoteCount <= MaxPolls) {
                StatusText((IsLabs() ? "Retrieving Lab data from " : "Retrieving reports from ") + site.SiteName + "...");
            } else {
                SiteHandle(site).clear();
                SiteStatus(site) = "-1^Timed out";
                UpdateRemoteStatus(site.SiteID, "Timed out");
                StatusText("");
                TabControl1Change(TabControl1);
            }
        } else {
            const std::string handle = SiteHandle(site);
            if (!IsLabs() && Piece(site.CurrentReportQuery, '^', 13) == "1") {
                rtl::TStringList ignored;
                ModifyZUQData(&ignored, handle, Piece(Piece(site.CurrentReportQuery, '^', 2), ':', 1));
            }
            const std::string& key = FOldLabQueries ? site.CurrentLabQuery : site.CurrentReportQuery;
            GetRemoteData(&SiteData(site), handle, Piece(key, '^', 2));
            if (RemoteReports) RemoteReports->Add(key, handle);
            SiteHandle(site).clear();
            TabControl1Change(TabControl1);
            if (table) {
                uRemoteReportData.Assign(&SiteData(site));
                const std::string first = uRemoteReportData.Count() > 0 ? uRemoteReportData[0] : std::string();
                if (first == "Report not available at this time.") UpdateRemoteStatus(site.SiteID, "Report not available");
                else if (Begins(first, "-1")) UpdateRemoteStatus(site.SiteID, "Communication failure");
                else LoadListView(uRemoteReportData);
            }
        }
        step();
    }
    if (!Timer1->Enabled()) return;
    bool running = false, selected = false;
    for (const auto& site : RemoteSites->SiteList()) {
        running = running || (site->Selected() && !SiteHandle(*site).empty());
        selected = selected || site->Selected();
    }
    if (!running) {
        Timer1->SetEnabled(false);
        StatusText("");
    }
    if (!selected) {
        Timer1->SetEnabled(false);
        StatusText("");
        TabControl1Change(TabControl1);
    }
}

namespace {

// Lines up to "[REPORT TEXT]" of a text that begins "[HIDDEN TEXT]" are its headings (each its
// line number ^ its words), not report; Headings gets them in mixed case.
std::string ShownText(const rtl::TStrings& Data, rtl::TStrings* Headings) {
    int from = 0;
    if (Data.Count() > 0 && Begins(Data[0], "[HIDDEN TEXT]")) {
        from = Data.Count();
        for (int i = 1; i < Data.Count(); ++i) {
            if (Data[i] == "[REPORT TEXT]") {
                from = i + 1;
                break;
            }
            if (Headings) Headings->Add(MixedCase(Data[i]));
        }
    }
    std::string text;
    for (int i = from; i < Data.Count(); ++i) {
        if (i > from) text += "\r\n";
        text += Data[i];
    }
    return text;
}

}  // namespace

void TfrmReportPage::TabControl1Change(rtl::TObject*) {
    if (!(uQualifierType == 6 && !uHState.empty())) FReportText->Clear();
    lstHeaders->Clear();
    uHTMLDoc.clear();
    if (WebBrowser->Visible()) BlankWeb();
    if (!Piece(uHState, ';', 2).empty()) return;
    const int index = TabControl1->TabIndex();
    std::string text;
    if (index < 1) {
        const ui::TTreeNode* node = tvReports->Selected();
        if (node && node->Text() == "Imaging (local only)") text.clear();
        else if (uLocalReportData.Count() == 0) text = uReportInstruction;
        else text = ShownText(uLocalReportData, lstHeaders->Items());
    } else {
        auto* site = dynamic_cast<TRemoteSite*>(TabControl1->Tabs()->Objects(index));
        if (!site) return;
        const std::string status = SiteStatus(*site);
        if (status == "1^Done") text = ShownText(SiteData(*site), lstHeaders->Items());
        else if (Piece(status, '^', 1) == "-1") text = "Remote data transmission error: " + Piece(status, '^', 2);
        else if (Piece(status, '^', 1) == "0") text = "Retrieving data... " + Piece(status, '^', 2);
        else if (status.empty()) text = uReportInstruction;
    }
    FReportText->SetText(text);
    FReportText->SetSelStart(0);
    const bool headings = lstHeaders->Items()->Count() > 0;
    lstHeaders->SetVisible(headings);
    lblHeaders->SetVisible(headings);
    lstHeaders->SetTabStop(headings);
    if (headings) {
        pnlLeftBottom->SetVisible(true);
        Splitter1->SetVisible(true);
    }
    if (WebBrowser->Visible()) BuildHtmlDocument(text);
}

void TfrmReportPage::UpdateRemoteStatus(const std::string& aSiteID, const std::string& aStatus) {
    if (uUpdateStat || !ReportFrameLinks.Locations) return;
    TQBListBox* list = ReportFrameLinks.Locations();
    if (!list) return;
    uUpdateStat = true;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        const std::string line = (*list->Items())[i];
        if (Piece(line, '^', 1) != aSiteID) continue;
        const bool checked = list->Checked(i);
        list->Items()->Put(i, Pieces(line, '^', 1, 3) + "^" + aStatus);
        list->SetChecked(i, checked);
    }
    uUpdateStat = false;
}

void TfrmReportPage::SelectedRemoteSite(std::string& SiteID, std::string& Query) const {
    SiteID.clear();
    Query.clear();
    const int index = TabControl1->TabIndex();
    if (index <= 0) return;
    if (auto* site = dynamic_cast<TRemoteSite*>(TabControl1->Tabs()->Objects(index))) {
        SiteID = site->SiteID;
        Query = site->CurrentReportQuery;
    }
}

void TfrmReportPage::ShowTabControl() {
    if (TabControl1->Tabs()->Count() < 2) return;
    TabControl1->SetVisible(true);
    TabControl1->SetTabStop(true);
    TabControl1->SetTop(pnlRightTop->Top() + pnlRightTop->Height());
    RightTopHeader(uUseRadioButton ? (FLabs ? 30 : 70) : 0);
}

void TfrmReportPage::HideTabControl() {
    TabControl1->SetVisible(false);
    int size = 0;
    if (uUseRadioButton) {
        const bool selected = tvReports->Selected() != nullptr;
        if (FLabs) size = selected ? 30 : 0;
        else size = selected ? 70 : 45;
    }
    RightTopHeader(size);
}

int TfrmReportPage::RightTopHeader(int MidSize) {
    const int middle = pnlDateButtons->Height();
    int size = MidSize;
    if (size != 0 && size < middle) size = FLabs ? 30 : 42;
    if (FLabs) {
        const int button = rdoDateRange->Height();
        if (button > 20) size += button;
        size += TitleHeight;
    } else {
        const int points = Font()->Size();
        if (points > 10) size += (points / 2) * 3;
        if (points >= 15) size += 10;
        size += TitleHeight;
    }
    const bool tabs = TabControl1->Visible() && TabControl1->Tabs()->Count() > 1;
    if (tabs) size += TabControl1->Height();
    // the date buttons and the site tabs sit below the title row; it takes the rest
    int own = size;
    if (tabs) own -= TabControl1->Height();
    if (pnlDateButtons->Visible()) own -= pnlDateButtons->Height();
    pnlRightTop->SetHeight(std::max(TitleHeight, own));
    return size;
}

bool TfrmReportPage::AllowContextChange(std::string& WhyNot) {
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    if (!Timer1->Enabled()) return result;
    if (ReportFrameLinks.ContextSurveyed && ReportFrameLinks.ContextSurveyed()) {
        WhyNot = "A remote data query in progress will be aborted.";
        return false;
    }
    if (WhyNot == "COMMIT" && RemoteSites) {
        for (const auto& own : RemoteSites->SiteList()) {
            TRemoteSite& site = *own;
            if (!site.Selected() || SiteHandle(site).empty()) continue;
            ClearSite(site);
            SiteStatus(site) = "-1^Aborted";
            if (IsLabs()) TabControl1Change(TabControl1);
            else UpdateRemoteStatus(site.SiteID, "Query Aborted");
        }
        Timer1->SetEnabled(false);
        return true;
    }
    return result;
}

}  // namespace zelt
