// The Reports and Labs tabs in the alert walk: each follow-up opens its report and row (or the lab
// order's result) and the alert goes from the physician's queue only once its record was shown;
// the tab's report searches, the text's popup and copy monitor, and its splitters.
#include <gtest/gtest.h>

#include "ReportPagesFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/rReports.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Walks alerts through the Reports and Labs tabs and checks what the page shows and whether the
// alert is still queued. A walk puts one alert in the global notifications, marks the frame as
// being in alert context and displays the page, which then finds the report and the row. The
// verdict is read from the store's recipient rows, so an alert counts as gone only when the host
// has dropped it. Later tests leave the walk and work on the page's text, popup menu and splitters
// directly.
const char* const NotFound = "Alert Item Not Found: The item of this alert was not found in the report.";

// The tree's definition lines as the host sends them, for the searches.
devserver::Reply Tree(const Lines& Definitions) {
    // The heading and end mark are added here, so an empty argument still gives a well-formed tree
    // with no reports in it.
    Lines lines{"[REPORT LIST]"};
    lines.insert(lines.end(), Definitions.begin(), Definitions.end());
    lines.push_back("$$END");
    return devserver::Reply::Lines(lines);
}

// A Reports tab whose imaging reports list fixed exams: the exam's ID is the first sub-item.
class TImagingFixtureReports : public TfrmReports {
public:
    using TfrmReports::TfrmReports;
    int ImagingRuns = 0;

protected:
    void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) override {
        // A code that is no number becomes 0 and goes to the real dispatch with the other reports;
        // only 3 is answered from the fixed list.
        if (rtl::StrToIntDef(ReportCode, 0) != 3) {
            TfrmReports::DispatchReport(Node, ReportCode);
            return;
        }
        ++ImagingRuns;
        // The first four IDs are the targets of the store's imaging alerts, the last that of the
        // follow-up 67 test. They differ in form, with and without a decimal part, so the row must
        // be matched by its full ID.
        for (const char* id : {"i6979887.8891-1041", "i6969-202", "i6979894.8588-1020", "i6979889.8890-1032", "i7011-9"}) {
            ui::TListItem* row = lvReports->Items()->Add();
            row->SetCaption("KESTREL VALE");
            row->SubItems()->Add(id);
            row->SubItems()->Add(std::string("exam ") + id);
        }
    }
};

}  // namespace

class ReportAlerts : public ReportPagesTest {
protected:
    ReportAlerts() {
        SelectPatient(Evershed);
        // The notifications are a global that may already exist. Only an object made here is
        // released by the destructor; one found in place is just emptied.
        if (!Notifications) {
            Notifications = std::make_unique<TNotifications>();
            FOwnNotifications = true;
        }
    }
    ~ReportAlerts() override {
        FFrame.Source = 0;
        if (Notifications) Notifications->Clear();
        if (FOwnNotifications) Notifications.reset();
        // The page goes before the window it sits in, so that the window does not take the page
        // with it and leave this pointer dangling.
        if (FImaging) ui::FreeComponent(FImaging);
        if (FImagingHolder) ui::FreeComponent(FImagingHolder);
    }

    static constexpr const char* Evershed = "100008";

    // An alert is deleted for a user by removing the recipient row, so the count for user 1201
    // tells whether it still waits. The count comes back as text, and a missing value is read as
    // none.
    bool Queued(const std::string& Xqaid) {
        return FHost.DataStore()
                   .QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE xqaid = ?1 AND user_ien = 1201", {Xqaid})
                   .value_or("0") != "0";
    }
    // Makes the alert the one being processed and shows the page in alert context, as the main
    // window does.
    void Walk(TfrmReportPage* Page, int FollowUp, const std::string& Xqaid, const std::string& Text = "Alert") {
        // Anything left from an earlier walk is dropped first, so that Next() arrives at the alert
        // added here.
        Notifications->Clear();
        // The entry is the patient's name and the message, then "^" and the alert's ID, as in
        // "EVERSHED,CORMAC:Alert^QB,100008,70;1201;1".
        Notifications->Add(Evershed, FollowUp, "EVERSHED,CORMAC:" + Text + "^" + Xqaid);
        Notifications->Next();
        // The source must be set before the page is displayed, as the page asks the frame for it;
        // it is put back afterwards so that a later plain DisplayPage() is no alert walk.
        FFrame.Source = CC_NOTIFICATION;
        Page->DisplayPage();
        FFrame.Source = 0;
    }
    // An alert of the store's kind made for the test.
    void AddAlert(const std::string& Xqaid, int FollowUp, const std::string& Data) {
        // Two rows are needed: the alert with its data, and the recipient row below, which is the
        // one Queued() looks at.
        FHost.DataStore().Execute(
            "INSERT INTO alert (xqaid, dfn, follow_up, message, data, created_at) VALUES (?1, 100008, ?2, 'Test alert',"
            " ?3, datetime('now'))",
            {Xqaid, FollowUp, Data});
        FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {Xqaid});
    }
    static std::string SelectedSubItem(TfrmReportPage* Page, int Index) {
        ui::TListItem* row = Page->lvReports->Selected();
        // No selected row and a row with too few sub-items both give an empty string, so a failed
        // search shows as a wrong ID and not as a crash.
        if (!row || Index >= row->SubItems()->Count()) return "";
        return (*row->SubItems())[Index];
    }
    TImagingFixtureReports* ImagingReports() {
        if (!FImaging) {
            // the fixture's imaging report opens the tree, ahead of any the demo holds
            FHost.DataStore().Execute(
                "INSERT INTO report_definition (tab, seq, line) VALUES ('REPORTS', -1,"
                " 'QB_IMGX^Imaging Exams^;;;3^^^^^R^0^QBWRP REPORT TEXT^140')");
            // The lists may have been read before the row was added; dropping them makes the page
            // created below load the new definition.
            ReleaseReportLists();
            FImagingHolder = rtl::Create<ui::TForm>(ui::Application);
            FImagingHolder->SetBounds(0, 0, 1000, 640);
            FImagingHolder->Show();
            FImaging = rtl::Create<TImagingFixtureReports>(ui::Application);
            FImaging->SetParent(FImagingHolder);
            FImaging->SetAlign(ui::alClient);
            FImaging->Show();
        }
        return FImaging;
    }

private:
    bool FOwnNotifications = false;
    TImagingFixtureReports* FImaging = nullptr;
    ui::TForm* FImagingHolder = nullptr;
};

// Pure parsing, with no page or host. Imaging data such as "6969~201" become "i6969-201", and
// "RA/7011/9/x" becomes "i7011-9" with the rest ignored. For follow-up 71 the part before "^"
// chooses the report: "SP^SP 26 14" gives "QB_SP" and the ID "SP 26 14".
TEST(ReportAlertTargets, EachFollowUpNamesItsReportItsIDAndTheSubItemHoldingIt) {
    struct Case {
        int FollowUp;
        std::string Data;
        int QualType;
        std::string ReportID, ID;
        int SubItem;
    };
    const Case cases[] = {
        {22, "6969~201", 3, "", "i6969-201", 0},
        {25, "6969~202~x", 3, "", "i6969-202", 0},
        {53, "6969~203", 3, "", "i6969-203", 0},
        {44, "0~6968~205@JX|205@JX", 3, "", "i6968-205", 0},
        {67, "RA/7011/9/x", 3, "", "i7011-9", 0},
        {69, "6979~301", 0, "QB_R18", "i6979-301", 8},
        {70, "CY^CY 26 3", 0, "QB_CY", "CY 26 3", 3},
        {71, "SP^SP 26 14", 0, "QB_SP", "SP 26 14", 3},
        {71, "CY^CY 26 3", 0, "QB_CY", "CY 26 3", 3},
        {71, "EM^EM 26 1", 0, "QB_EM", "EM 26 1", 3},
        {71, "APR^17", 0, "QB_APR", "17", 0},
        {3, "6991@", 0, "", "", 0},   // not the Reports tab's: its first report
    };
    for (const Case& c : cases) {
        const TReportAlertTarget target = ReportAlertTarget(c.FollowUp, c.Data);
        EXPECT_EQ(target.QualType, c.QualType) << c.FollowUp << " " << c.Data;
        EXPECT_EQ(target.ReportID, c.ReportID) << c.FollowUp << " " << c.Data;
        EXPECT_EQ(target.ID, c.ID) << c.FollowUp << " " << c.Data;
        EXPECT_EQ(target.SubItem, c.SubItem) << c.FollowUp << " " << c.Data;
    }
}

TEST_F(ReportAlerts, TheSearchesFindTheUpperNodeInIndexOrderAndMatchTheIDExactly) {
    // This answer replaces the demo tree, so the positions checked below depend on these lines
    // alone. Two reports of type 3 and two IDs that begin alike are there to tempt the searches.
    FHost.On("QBWRP3 EXPAND COLUMNS", [](const devserver::Request&) {
        return Tree({"QB_TXT^Text^;;;0^^^^^R^0^QBWRP REPORT TEXT^1", "[PARENT START]^QB_F^Folder^^^^^^M^0",
                     "QB_CYL^Cytology Lab^T-30;T;;6^^^^^V^0^QBWRP REPORT TEXT^2",
                     "QB_IMG1^Imaging One^;;;3^^^^^R^0^QBWRP REPORT TEXT^3", "[PARENT END]",
                     "QB_CY^Cytology^T-30;T;;6^^^^^V^0^QBWRP REPORT TEXT^4",
                     "QB_IMG2^Imaging Two^;;;3^^^^^R^0^QBWRP REPORT TEXT^5"});
    });
    TfrmReports* page = Reports();
    page->LoadTreeView();
    auto caption = [page](int Index) { return page->tvReports->Items()->Item(Index)->Text(); };
    struct Case {
        std::string ReportID;
        bool Found;
        std::string Caption;
    };
    const Case byID[] = {
        {"QB_CY", true, "Cytology"},          // not the "QB_CYL" above it
        {"QB_CYL", true, "Cytology Lab"},
        {"QB_C", false, ""},
        {"qb_cy", false, ""},                 // the IDs are kept upper-case
        {"QB_CY:CYTOLOGY", false, ""},        // the code before the ":" only
        {"QB_F", true, "Folder"},
    };
    for (const Case& c : byID) {
        int index = -1;
        // The overload taking a string searches by ID, the one taking a number by the report's
        // type.
        EXPECT_EQ(page->FindReport(c.ReportID, index), c.Found) << c.ReportID;
        if (c.Found) {
            EXPECT_EQ(caption(index), c.Caption) << c.ReportID;
        }
    }
    int index = -1;
    ASSERT_TRUE(page->FindReport(3, index));
    EXPECT_EQ(caption(index), "Imaging One") << "the upper of the two, inside its folder";
    // Counted over the whole tree from 0: Text, Folder, Cytology Lab, Imaging One. The folder
    // takes a place of its own, while the "[PARENT END]" line takes none.
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(page->FindReport(0, index));
    EXPECT_EQ(caption(index), "Text");
    // A type the tree does not hold is reported by the return value, so index means nothing after
    // false.
    EXPECT_FALSE(page->FindReport(19, index));
}

TEST_F(ReportAlerts, AnEmptyTreeHoldsNoReport) {
    FHost.On("QBWRP3 EXPAND COLUMNS", [](const devserver::Request&) { return Tree({}); });
    TfrmReports* page = Reports();
    page->LoadTreeView();
    int index = -1;
    EXPECT_FALSE(page->FindReport(3, index));
    EXPECT_FALSE(page->FindReport("QB_CY", index));
    // an alert then opens nothing and stays
    AddAlert("QB,100008,70;1201;9", 70, "CY^CY 26 3");
    Walk(page, 70, "QB,100008,70;1201;9");
    EXPECT_TRUE(Queued("QB,100008,70;1201;9"));
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReportAlerts, ATableAlertOpensItsReportSelectsItsRowAndGoesFromTheQueue) {
    struct Case {
        int FollowUp;
        std::string Xqaid, Report, ID;
        int SubItem;
        std::string Shown;
    };
    const Case cases[] = {
        {70, "QB,100008,70;1201;1", "QB_CY:CYTOLOGY", "CY 26 3", 3, "Negative for malignant cells."},
        {71, "QB,100008,71;1201;1", "QB_SP:SURGICAL PATHOLOGY", "SP 26 14", 3, "Margins clear."},
    };
    TfrmReports* page = Reports();
    for (const Case& c : cases) {
        ASSERT_TRUE(Queued(c.Xqaid)) << c.Xqaid;
        // The same page serves both alerts, so the second walk must also replace the first one's
        // report, row and text.
        Walk(page, c.FollowUp, c.Xqaid);
        EXPECT_EQ(page->uRptID, c.Report) << c.Xqaid;
        // Exactly one row: a selection kept from the earlier walk would make it two in a list that
        // allows several.
        EXPECT_EQ(page->lvReports->SelCount(), 1) << c.Xqaid;
        EXPECT_EQ(SelectedSubItem(page, c.SubItem), c.ID) << c.Xqaid;
        EXPECT_NE(page->memText->Text().find(c.Shown), std::string::npos) << c.Xqaid << ": " << page->memText->Text();
        EXPECT_FALSE(Queued(c.Xqaid)) << c.Xqaid;
    }
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReportAlerts, AnAlertWhoseRecordTheReportDoesNotListStaysAndTheUserIsTold) {
    TfrmReports* page = Reports();
    // the sputum is older than the cytology table's two years
    Walk(page, 70, "QB,100008,70;1201;2");
    EXPECT_EQ(page->uRptID, "QB_CY:CYTOLOGY");
    EXPECT_EQ(page->lvReports->Items()->Count(), 1);
    EXPECT_EQ(page->lvReports->SelCount(), 0);
    EXPECT_TRUE(Queued("QB,100008,70;1201;2"));
    EXPECT_EQ(FBoxes, (std::vector<std::string>{NotFound}));
    // a record the host lists no more
    FBoxes.clear();
    // Here the ID is well formed but no accession in the store has it, unlike the first case,
    // where the record exists outside the report's dates.
    AddAlert("QB,100008,70;1201;7", 70, "CY^CY 26 99");
    Walk(page, 70, "QB,100008,70;1201;7");
    EXPECT_EQ(page->uRptID, "QB_CY:CYTOLOGY");
    EXPECT_TRUE(Queued("QB,100008,70;1201;7"));
    EXPECT_EQ(FBoxes, (std::vector<std::string>{NotFound}));
}

TEST_F(ReportAlerts, AnAlertForAReportTheTreeLacksStaysUntouched) {
    TfrmReports* page = Reports();
    // The data name "QB_EM", for which the tree has no report. This ends earlier than a missing
    // row: no report is run and no message is shown.
    AddAlert("QB,100008,71;1201;8", 71, "EM^EM 26 1");
    Walk(page, 71, "QB,100008,71;1201;8");
    EXPECT_TRUE(Queued("QB,100008,71;1201;8"));
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0) << "no report ran";
}

TEST_F(ReportAlerts, TheInformationalPathologyAlertIsExplainedAndDeletedWithoutAReport) {
    TfrmReports* page = Reports();
    // With a table already visible, the checks that the table part and its splitter are hidden
    // prove that the second walk hid them.
    Walk(page, 70, "QB,100008,70;1201;1");   // a table on show first
    ASSERT_TRUE(page->pnlRightMiddle->Visible());
    FBoxes.clear();
    // Counted after the first walk, so that only a text fetched for the informational alert would
    // change the number.
    const int fetched = CallsOf("QBWRP REPORT TEXT");
    Walk(page, 71, "QB,100008,71;1201;2");
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Unable to Process as Action Alert: This alert was generated in a v26 environment as an "
                          "informational alert and\r\ntherefore cannot be processed as an action alert in a v27 "
                          "environment."}));
    EXPECT_EQ(page->memText->Text(),
              "Unable to Process as an Action Alert. In order to view the associated Anatomic Pathology report, please "
              "manually\r\nlocate the appropriate report under the Anatomic Pathology section (also found under "
              "Laboratory, Clinical Reports).");
    EXPECT_FALSE(page->pnlRightMiddle->Visible());
    EXPECT_FALSE(page->sptHorzRight->Visible());
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetched);
    // It is deleted although no record was shown: the explanation is all this alert can ever give.
    EXPECT_FALSE(Queued("QB,100008,71;1201;2"));
}

TEST_F(ReportAlerts, AnImagingAlertOpensTheFirstImagingReportAndItsExam) {
    // The fixture page is needed because imaging alerts name a report type, 3, and no report ID;
    // its definition stands first in the tree and is therefore the one found.
    TImagingFixtureReports* page = ImagingReports();
    struct Case {
        int FollowUp;
        std::string Xqaid, ID;
    };
    const Case cases[] = {
        {22, "QB,100008,22;1201;1", "i6979887.8891-1041"},
        {25, "QB,100008,25;1201;1", "i6969-202"},
        {53, "QB,100008,53;1201;1", "i6979894.8588-1020"},
        {44, "QB,100008,44;1201;1", "i6979889.8890-1032"},
    };
    for (const Case& c : cases) {
        Walk(page, c.FollowUp, c.Xqaid);
        EXPECT_EQ(page->uRptID, "QB_IMGX:IMAGING EXAMS") << c.Xqaid;
        EXPECT_EQ(SelectedSubItem(page, 0), c.ID) << c.Xqaid;
        EXPECT_FALSE(Queued(c.Xqaid)) << c.Xqaid;
    }
    // One run for each of the four alerts: the report is run again for the next alert, even though
    // it is already on show.
    EXPECT_EQ(page->ImagingRuns, 4);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReportAlerts, FollowUp67IsReachedByADirectCallAlone) {
    TImagingFixtureReports* page = ImagingReports();
    // The page is displayed once outside alert context, so that the tree is loaded before the
    // direct call searches it.
    page->DisplayPage();
    AddAlert("QB,100008,67;1201;9", 67, "RA/7011/9");
    Notifications->Clear();
    Notifications->Add(Evershed, 67, "EVERSHED,CORMAC:Imaging^QB,100008,67;1201;9");
    Notifications->Next();
    // Called without the frame's alert source, which DisplayPage() would need, so this covers the
    // handling itself and not the way to it.
    page->ProcessNotifications();
    EXPECT_EQ(SelectedSubItem(page, 0), "i7011-9");
    EXPECT_FALSE(Queued("QB,100008,67;1201;9"));
}

// With no target of its own the alert falls back to the first node, and that counts as handled.
TEST_F(ReportAlerts, AFollowUpOfAnotherTabRunsTheFirstReportAndIsDeleted) {
    TfrmReports* page = Reports();
    AddAlert("QB,100008,3;1201;9", 3, "");
    Walk(page, 3, "QB,100008,3;1201;9");
    EXPECT_EQ(page->tvReports->Selected(), page->tvReports->Items()->GetFirstNode());
    EXPECT_FALSE(Queued("QB,100008,3;1201;9"));
}

TEST_F(ReportAlerts, ALabAlertWithAnOrderShowsItsResultUnderTheAlertsText) {
    TfrmLabs* page = Labs();
    Walk(page, 14, "QB,100008,14;1201;1", "Critical lab TROPONIN I 0.48 H*");
    // The parameters are the patient and the order number, which is sent twice.
    EXPECT_EQ(SentTo("QBWOR RESULT"), (Lines{Evershed, "6991", "6991"}));
    EXPECT_NE(page->memLab->Text().find("TROPONIN I   0.48 H*"), std::string::npos) << page->memLab->Text();
    EXPECT_EQ(page->memLab->SelStart(), 0);
    EXPECT_EQ(page->lblTitle->Caption(), "Critical lab TROPONIN I 0.48 H*");
    EXPECT_EQ(page->tvReports->Selected(), page->tvReports->Items()->GetFirstNode());
    // No date range is selected, since the text on show belongs to one order and not to a range.
    EXPECT_EQ(page->lstDates->ItemIndex(), -1);
    EXPECT_EQ(page->uRptID, "1:MOST RECENT");
    EXPECT_FALSE(page->grdLab->Visible());
    EXPECT_TRUE(page->pnlFooter->Visible());
    EXPECT_FALSE(Queued("QB,100008,14;1201;1"));
}

TEST_F(ReportAlerts, ALabAlertWhoseOrderHasNoResultYetStays) {
    TfrmLabs* page = Labs();
    // The reply's "no results" text is displayed, but it is not a result, so the alert must stay
    // until there is one.
    Walk(page, 68, "QB,100008,68;1201;1", "Lab order results MAGNESIUM");
    EXPECT_NE(page->memLab->Text().find("No results are available for this order."), std::string::npos);
    EXPECT_TRUE(Queued("QB,100008,68;1201;1"));
}

TEST_F(ReportAlerts, ALabAlertWithoutAnOrderShowsTheDefaultViewByThePatientsStatus) {
    TfrmLabs* page = Labs();
    page->DisplayPage();
    // Starts from a range that is neither of the two defaults, so that the index checked later has
    // to come from the walk.
    page->lstDates->SetItemIndex(0);
    struct Case {
        int FollowUp;
        std::string Xqaid, Data;
    };
    const Case cases[] = {
        {3, "QB,100008,3;1201;9", ""},
        {44, "QB,100008,44;1201;2", "0|1@RARA"},
        {57, "QB,100008,57;1201;9", "x@"},
        {32, "QB,100008,32;1201;9", "0@"},   // reached by a direct call only
    };
    for (const Case& c : cases) {
        // An alert the store already queues is used as it is; adding it again would give the same
        // ID twice.
        if (!Queued(c.Xqaid)) AddAlert(c.Xqaid, c.FollowUp, c.Data);
        page->lstDates->SetItemIndex(0);
        Walk(page, c.FollowUp, c.Xqaid);
        // The default range depends on the patient: place 2 in the list for an inpatient, 4 for an
        // outpatient. Reading the status here keeps the test right for either.
        EXPECT_EQ(page->lstDates->ItemIndex(), Patient->Inpatient() ? 2 : 4) << c.Xqaid;
        EXPECT_EQ(page->tvReports->Selected(), page->tvReports->Items()->GetFirstNode()) << c.Xqaid;
        EXPECT_EQ(page->uRptID, "1:MOST RECENT") << c.Xqaid;
        EXPECT_FALSE(Queued(c.Xqaid)) << c.Xqaid;
    }
    // Data that are empty, or whose part before "@" is "0|1", "x" or "0", name no order, so no
    // result is ever asked for.
    EXPECT_EQ(CallsOf("QBWOR RESULT"), 0);
}

TEST_F(ReportAlerts, ALabAlertOfAnotherFollowUpIsNotDeleted) {
    TfrmLabs* page = Labs();
    AddAlert("QB,100008,22;1201;9", 22, "6991@");
    // The order's result is shown as for the lab follow-ups, yet the alert remains: on this tab
    // the follow-up decides about the deletion, not only what was displayed.
    Walk(page, 22, "QB,100008,22;1201;9");
    EXPECT_NE(page->memLab->Text().find("TROPONIN I"), std::string::npos);
    EXPECT_TRUE(Queued("QB,100008,22;1201;9"));
}

class ReportText : public ReportAlerts {
protected:
    class TCopyingFrame : public TTestFrame {
    public:
        // Borrowed, not owned: the test keeps the monitor and must let it outlive the page.
        TCopyApplicationMonitor* Monitor = nullptr;
        TCopyApplicationMonitor* CopyMonitor() const override { return Monitor; }
    };
};

TEST_F(ReportText, ACopyOfTheReportTextIsRecordedWithTheHeadingAndThePatient) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    TCopyingFrame frame;
    frame.Monitor = monitor.get();
    // The frame is exchanged before Reports() makes the page, so the page is built with the
    // monitor already within reach.
    SetChartFrame(&frame);
    TfrmReports* page = Reports();
    EXPECT_EQ(page->ReadOnlyMonitor->MonitorObject(), page->memText);
    EXPECT_EQ(page->ReadOnlyMonitor->RelatedPackage, "8925");
    page->DisplayPage();
    Run(page, "Pathology>Cytology");
    page->lvReports->SetSelected(page->lvReports->Items()->Item(0));
    // The selection below takes 60 characters, so the text must be longer than that for the copy
    // to be a true part of it.
    ASSERT_GT(page->memText->Text().size(), 60u);
    page->memText->SetSelStart(0);
    page->memText->SetSelLength(60);
    page->Copy1->Click();
    // The shared frame goes back before the local one leaves scope, as the global would otherwise
    // point to a dead object.
    SetChartFrame(&FFrame);
    const std::vector<TZeltClipboard> buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 1u);
    // The source is the report's heading and the patient's name joined by ";". A report text has
    // no entry number of its own, hence the -1 below.
    EXPECT_EQ(buffer[0].CopiedFromPackage, "CYTOLOGY;EVERSHED,CORMAC");
    EXPECT_EQ(buffer[0].CopiedFromIEN, -1);
    EXPECT_EQ(page->ReadOnlyMonitor->ItemIEN(), -1);
    FreePages();   // before the monitor it was lent
}

TEST_F(ReportText, ThePopupFocusesTheTextAndNeverTakesUnFreezeAway) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Clinical Reports>Progress Notes Summary");
    page->memText->SetText("Line one of the report\r\nLine two of the report");
    // Focus is moved to the tree first, because the popup treats a text without focus differently:
    // it focuses it and drops the selection made here.
    page->tvReports->SetFocus();
    page->memText->SetSelStart(5);
    page->memText->SetSelLength(8);
    page->UnFreezeText1->SetEnabled(true);
    // The handler is called directly, so no menu opens and the test does not wait for one.
    page->PopupMenu1->OnPopup(page->PopupMenu1);
    EXPECT_TRUE(page->memText->Focused());
    EXPECT_EQ(page->memText->SelStart(), 0) << "the caret goes to the start";
    EXPECT_FALSE(page->FreezeText1->Enabled());
    EXPECT_TRUE(page->UnFreezeText1->Enabled()) << "the popup does not disable it";
    // from the text itself the selection stays and can be frozen
    page->memText->SetSelStart(5);
    page->memText->SetSelLength(8);
    page->UnFreezeText1->SetEnabled(false);
    // A visible Memo1 is what lets the popup turn UnFreeze on, from the disabled state set just
    // above.
    page->Memo1->SetVisible(true);
    page->PopupMenu1->OnPopup(page->PopupMenu1);
    EXPECT_EQ(page->memText->SelLength(), 8);
    EXPECT_TRUE(page->FreezeText1->Enabled());
    EXPECT_TRUE(page->UnFreezeText1->Enabled());
}

TEST_F(ReportText, TheTablePartKeepsFiftyPixelsAndTheGraphViewsHeaderGoesBackTo80) {
    TfrmReports* page = Reports();
    // Both names stand for one splitter, so the limit checked below holds under either.
    ASSERT_EQ(page->sptHorzRight, page->sptVert);
    // The height given is the larger of the one asked for and 50: 49 is raised to 50, while 51
    // stays. The resize is corrected and never refused.
    for (const auto& [asked, given] : std::vector<std::pair<int, int>>{{10, 50}, {49, 50}, {50, 50}, {51, 51}, {300, 300}}) {
        int size = asked;
        bool accept = true;
        page->sptHorzRight->OnCanResize(page->sptHorzRight, size, accept);
        EXPECT_EQ(size, given) << asked;
        EXPECT_TRUE(accept);
    }
    // without the graph views there is nothing to size
    ASSERT_TRUE(page->sptHorz->OnMoved);
    // The panel may not exist yet at this point; the handler looks it up and must cope with
    // finding none.
    page->sptHorz->OnMoved(page->sptHorz);
    if (!page->FindComponent("pnlTopViews")) {
        // The page is made the owner, so FindComponent() on the page can find the panel by its
        // name and the page frees it.
        ui::TPanel* views = rtl::Create<ui::TPanel>(page);
        views->SetName("pnlTopViews");
        views->SetParent(page->pnlLeft);
    }
    auto* views = dynamic_cast<ui::TControl*>(page->FindComponent("pnlTopViews"));
    ASSERT_NE(views, nullptr);
    // Any height other than 80 would do; 3 makes it plain that the handler restored the panel.
    views->SetHeight(3);
    page->sptHorz->OnMoved(page->sptHorz);
    EXPECT_EQ(views->Height(), 80);
}

}  // namespace zelt::test
