// Remote-site queries of the report tabs for EVERSHED,CORMAC, whose facilities answer fast,
// slowly or not at all, with a central repository and a defence site among them: the queries
// started and left out, the poll run by its timer's event, the site tabs, the statuses in the
// main window's location list, the time-out, the reuse of finished queries and a context change.
#include <gtest/gtest.h>

#include <memory>
#include <cstdlib>
#include <filesystem>

#include "ReportPagesFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/reports/RemoteSitesForTest.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {
// Path of the report in the tab's tree, with '>' between the levels; the tests hand it to Run.
constexpr const char* Diagnoses = "Date Range Reports>Discharge Diagnoses";
}

// Fixture with one patient and that patient's remote sites. The tests take site objects through
// Site, the main window's list through Location and the tab contents through TabText, so the three
// views of one query can be checked against each other.
class RemoteReportsTest : public ReportPagesTest {
protected:
    // The patient is selected before the sites are built, and both get the same number, 100008, so
    // the sites belong to the patient whose reports are run.
    RemoteReportsTest() {
        SelectPatient("100008");
        FSites = std::make_unique<TRemoteSitesForTest>("100008");
    }
    // A destructor's body runs before the members are destroyed. The pages, whose tabs hold
    // pointers to site objects, therefore go while FSites still exists.
    ~RemoteReportsTest() override {
        FreePages();
    }
    TRemoteSite* Site(const std::string& ID) { return FSites->Site(ID); }
    // Looks for the row whose first '^' piece is the station and returns its fourth piece, the
    // status shown. "?" means there is no such row, which keeps a missing site apart from one with
    // an empty status.
    std::string Location(const std::string& ID) {
        for (int i = 0; i < FSites->Locations()->Items()->Count(); ++i)
            if (Piece((*FSites->Locations()->Items())[i], '^', 1) == ID) return Piece((*FSites->Locations()->Items())[i], '^', 4);
        return "?";
    }
    // What the tab of the site shows.
    std::string TabText(TfrmReportPage* Page, const std::string& ID) {
        // A tab is found by the site object stored with it, not by its caption. The local tab
        // carries none of these objects, so TabText cannot return it.
        for (int i = 0; i < Page->TabControl1->Tabs()->Count(); ++i)
            if (Page->TabControl1->Tabs()->Objects(i) == Site(ID)) {
                // The change handler is called directly, so the reading does not depend on
                // SetTabIndex raising the event. The page stays on this tab afterwards.
                Page->TabControl1->SetTabIndex(i);
                Page->TabControl1Change(Page->TabControl1);
                return Text(Page);
            }
        return "?";
    }
    TfrmReports* Shown() {
        TfrmReports* page = Reports();
        page->DisplayPage();
        return page;
    }
    std::unique_ptr<TRemoteSitesForTest> FSites;
};

// Five sites are selected, and two of them are answered without a call. The query itself is
// asynchronous: a start call gives a handle, and the poll uses that handle later.
TEST_F(RemoteReportsTest, QueriesStartAtTheSitesThatMayAnswerAndTheRestAreLeftOut) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), 3);
    const Lines sent = SentTo("JQW REMOTE RPC");
    // Index 0 of these parameters is the station, 1 the procedure to run there, 3 the patient and
    // 4 the report.
    EXPECT_EQ(sent[1], "QBWRP REPORT TEXT");
    // The patient travels as two identifiers joined by ';'. The Labs tab's older query sends the
    // bare 100008 in the same place.
    EXPECT_EQ(sent[3], "100008;9990100008V000056");
    EXPECT_EQ(sent[4], "QB_DDX:DISCHARGE DIAGNOSES;1~");
    EXPECT_TRUE(page->Timer1->Enabled());
    EXPECT_EQ(page->Timer1->Interval(), 3000u);
    EXPECT_TRUE(page->TabControl1->Visible());
    // One local tab and five site tabs: the sites left out keep a tab too, which shows why they
    // have no data.
    EXPECT_EQ(page->TabControl1->Tabs()->Count(), 6);
    // A handle that is not empty marks a query still to be polled. The first piece of the status
    // is 0 while it runs, 1 when it is finished and -1 when it failed.
    for (const char* id : {"611", "615", "619"}) {
        EXPECT_FALSE(Site(id)->RemoteHandle.empty()) << id;
        EXPECT_EQ(Site(id)->QueryStatus, "0^initialization...") << id;
        EXPECT_EQ(Location(id), "initialization") << id;
    }
    // A site left out gets the finished status at once, and a notice takes the place of its data.
    // The location list says NOT INCLUDED, so the user can tell this from a real answer.
    EXPECT_EQ(Site("200HD")->QueryStatus, "1^Done");
    EXPECT_EQ(Site("200HD")->Data[0], "<No ZUQ Data Included> - Use \"ZUQ Reports\" menu for ZUQ Data.");
    EXPECT_EQ(Location("200HD"), "NOT INCLUDED");
    EXPECT_EQ(Site("200")->Data[0], "<No DOD Data> - Use \"Dept. of Defense Reports\" Menu to retrieve data from DOD.");
    // the local tab has the local text
    EXPECT_NE(Text(page).find("Unstable angina"), std::string::npos) << Text(page);
    EXPECT_EQ(TabText(page, "200"), Site("200")->Data[0]);
}

TEST_F(RemoteReportsTest, ThePollFillsTheTabsOneByOneAndAFailureKeepsTheHostsWords) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    // Until data arrive, the tab shows a fixed text followed by the second piece of the status.
    EXPECT_EQ(TabText(page, "615"), "Retrieving data... initialization...");
    // The test calls the timer's handler itself, so one call is one poll and no real time passes.
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Site("611")->QueryStatus, "1^Done");
    // Fetching the result clears the handle, which takes the site out of the following polls.
    EXPECT_TRUE(Site("611")->RemoteHandle.empty());
    EXPECT_EQ(Location("611"), "Done");
    EXPECT_NE(TabText(page, "611").find("ruled out for infarction"), std::string::npos);
    EXPECT_EQ(Location("615"), "Query in progress");
    // The counter goes up by one for each site found still running, not once a tick: here 615 and
    // 619 make it 2.
    EXPECT_EQ(page->uRemoteCount, 2);
    // each site handled steps the interval: 3000 to 4000, then 5000
    EXPECT_EQ(page->Timer1->Interval(), 5000u);
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Site("619")->QueryStatus, "-1^Remote site not responding");
    EXPECT_TRUE(Site("619")->RemoteHandle.empty()) << "a failed query is not polled on";
    EXPECT_EQ(Location("619"), "Remote site not responding");
    EXPECT_EQ(TabText(page, "619"), "Remote data transmission error: Remote site not responding");
    // CallsOf adds up over the whole test, so the count before the tick is kept and the difference
    // checked.
    const int checks = CallsOf("JQW REMOTE STATUS CHECK");
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(CallsOf("JQW REMOTE STATUS CHECK"), checks + 1) << "only the slow site is asked";
    EXPECT_TRUE(page->Timer1->Enabled());
    // The slow site answers on the fourth tick. With it the last handle is gone, and the timer is
    // switched off.
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Site("615")->QueryStatus, "1^Done");
    EXPECT_NE(TabText(page, "615").find("Atrial fibrillation"), std::string::npos);
    EXPECT_FALSE(page->Timer1->Enabled()) << "no query left";
}

TEST_F(RemoteReportsTest, SitesStillRunningShareOneCounterAndTimeOutTogether) {
    // With the outcome 'never' both sites stay in progress, 619 as well, which fails on the second
    // tick in the normal plan. The change is made before the queries start.
    FHost.DataStore().Execute("UPDATE remote_plan SET outcome = 'never' WHERE station IN ('615', '619')");
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    // Two running sites add 2 a tick, so 45 ticks give exactly 90, which is still within the
    // limit. The next tick passes it, and both sites time out in that same tick.
    for (int tick = 1; tick <= 45; ++tick) page->Timer1Timer(page->Timer1);
    EXPECT_EQ(page->uRemoteCount, 90);
    EXPECT_EQ(Site("615")->QueryStatus, "0^Query in progress");
    EXPECT_TRUE(page->Timer1->Enabled());
    page->Timer1Timer(page->Timer1);
    // A time-out ends like a failure reported by the host: a -1 status, the words in the list, no
    // handle and no further polling.
    for (const char* id : {"615", "619"}) {
        EXPECT_EQ(Site(id)->QueryStatus, "-1^Timed out") << id;
        EXPECT_EQ(Location(id), "Timed out") << id;
        EXPECT_TRUE(Site(id)->RemoteHandle.empty()) << id;
    }
    EXPECT_FALSE(page->Timer1->Enabled());
    EXPECT_EQ(TabText(page, "619"), "Remote data transmission error: Timed out");
}

TEST_F(RemoteReportsTest, AFinishedQueryIsReusedForTheSameReport) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    // Four ticks end the three queries: 611 on the first, 619 with its failure on the second and
    // 615 on the fourth.
    for (int tick = 0; tick < 4; ++tick) page->Timer1Timer(page->Timer1);
    // Just the two successful queries are kept for reuse; the failed one is not, so it can be
    // asked again.
    ASSERT_EQ(RemoteReports->Count(), 2);
    const int started = CallsOf("JQW REMOTE RPC"), fetched = CallsOf("JQW REMOTE GETDATA");
    Run(page, Diagnoses);
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), started + 1) << "only the failed site is asked again";
    EXPECT_EQ(SentTo("JQW REMOTE RPC")[0], "619");
    // Reuse saves the query, not the transfer: the data of the two finished sites are fetched
    // again through their stored handles.
    EXPECT_EQ(CallsOf("JQW REMOTE GETDATA"), fetched + 2);
    EXPECT_EQ(Site("611")->QueryStatus, "1^Done");
    EXPECT_NE(TabText(page, "615").find("Atrial fibrillation"), std::string::npos);
}

TEST_F(RemoteReportsTest, ASurveyedContextChangeIsRefusedAndACommitAbortsTheQueries) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    bool surveyed = true;
    // The lambda captures the local variable by reference, so setting surveyed to false below
    // changes the answer without a new link.
    ReportFrameLinks.ContextSurveyed = [&surveyed] { return surveyed; };
    std::string why;
    EXPECT_FALSE(page->AllowContextChange(why));
    EXPECT_EQ(why, "A remote data query in progress will be aborted.");
    surveyed = false;
    // The string works in both directions: it brings the word COMMIT in here, and it carried the
    // reason for the refusal out above.
    why = "COMMIT";
    EXPECT_TRUE(page->AllowContextChange(why));
    EXPECT_FALSE(page->Timer1->Enabled());
    // An abort ends all three queries with a -1 status. The list uses its own wording, Query
    // Aborted, where the status says Aborted.
    for (const char* id : {"611", "615", "619"}) {
        EXPECT_EQ(Site(id)->QueryStatus, "-1^Aborted") << id;
        EXPECT_EQ(Location(id), "Query Aborted") << id;
    }
    // without running queries a change is allowed at once
    why.clear();
    EXPECT_TRUE(page->AllowContextChange(why));
}

TEST_F(RemoteReportsTest, WithoutSelectedSitesNoTabsShowAndNothingIsAsked) {
    // The sites are deselected before the page is shown and the report run, so no query can have
    // started.
    for (const auto& site : RemoteSites->SiteList()) site->SetSelected(false);
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    EXPECT_FALSE(page->TabControl1->Visible());
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), 0);
    EXPECT_NE(Text(page).find("Unstable angina"), std::string::npos);
    // one site gives a tab besides the local one
    Site("611")->SetSelected(true);
    Run(page, Diagnoses);
    EXPECT_TRUE(page->TabControl1->Visible());
    EXPECT_EQ(page->TabControl1->Tabs()->Count(), 2);
}

TEST_F(RemoteReportsTest, RepositoryReportsAskOnlyTheRepositoryAndOnlyWhileItIsOn) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    const int started = CallsOf("JQW REMOTE RPC");
    // The repository's site is deselected and its line, index 2 of the list, unchecked, so that
    // the checks below can hold only if GoRemote selects and checks it again.
    Site("200HD")->SetSelected(false);
    FSites->Locations()->SetChecked(2, false);
    std::vector<std::string> boxes;
    {
        ui::TMessageBoxHandlerScope box([&boxes](const ui::TMessageBoxRequest& r) {
            boxes.push_back(r.Caption + ": " + r.Text);
            return ui::mrOk;
        });
        rtl::TStringList dest;
        // The same call is made twice, and just the host setting changes in between. The first
        // ends in a message with no query; the second asks the repository.
        page->GoRemote(dest, "QB_JYAL:ALLERGIES", "", "1", "", "QBWRP REPORT TEXT", "d30");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("remote data web viewer"), std::string::npos) << boxes[0];
        EXPECT_EQ(CallsOf("JQW REMOTE RPC"), started) << "nothing asked while the repository is off";
        FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('repository on', '1')");
        page->GoRemote(dest, "QB_JYAL:ALLERGIES", "", "1", "", "QBWRP REPORT TEXT", "d30");
    }
    EXPECT_EQ(boxes.size(), 1u) << "the Reports tab goes on without a message";
    EXPECT_TRUE(Site("200HD")->Selected());
    EXPECT_TRUE(FSites->Locations()->Checked(2)) << "the repository's line is checked";
    // One query more, sent to 200HD. The ordinary site 611 is selected too, but it gets a notice
    // instead of a query.
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), started + 1);
    EXPECT_EQ(SentTo("JQW REMOTE RPC")[0], "200HD");
    EXPECT_EQ(Site("611")->Data[0], "<No ZUQ Data> This site is not a source for ZUQ Data.");
    // allergies always ask the whole span, whatever range was chosen
    EXPECT_EQ(Piece(Site("200HD")->CurrentReportQuery, '^', 9), HostDateText(StrToWQDateTime("T-50000")));
    EXPECT_EQ(Piece(Site("200HD")->CurrentReportQuery, '^', 13), "1");
    EXPECT_EQ(Piece(Site("200HD")->CurrentReportQuery, '^', 12), ";;;99999");
}

TEST_F(RemoteReportsTest, ADirectReportIsAnsweredAtOnceOrMarkedACommunicationError) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    // With this set, GoRemote sends the same report through the direct procedure, which returns
    // the answer in the call itself and needs no poll.
    page->uDirect = "1";
    rtl::TStringList dest;
    page->GoRemote(dest, "QB_DDX:DISCHARGE DIAGNOSES", "", "", "", "QBWRP REPORT TEXT", "d30");
    EXPECT_EQ(CallsOf("JQW DIRECT RPC"), 3);
    EXPECT_EQ(Site("611")->QueryStatus, "1^Done");
    EXPECT_NE(Site("611")->Data.Text().find("ruled out for infarction"), std::string::npos);
    EXPECT_EQ(Site("619")->QueryStatus, "-1^Communication error");
    EXPECT_EQ(Site("619")->Data[0], "<ERROR>- Unable to communicate with Remote site");
    EXPECT_EQ(Location("619"), "Communication error");
    // Run had left handles at three sites. The direct pass has to clear them, or the timer would
    // go on polling the earlier queries.
    for (const auto& site : RemoteSites->SiteList()) EXPECT_TRUE(site->RemoteHandle.empty()) << site->SiteID;
    const int checks = CallsOf("JQW REMOTE STATUS CHECK");
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(CallsOf("JQW REMOTE STATUS CHECK"), checks) << "nothing to poll";
    // A tick that finds no handle switches the timer off without asking the host.
    EXPECT_FALSE(page->Timer1->Enabled());
}

TEST_F(RemoteReportsTest, ATableReportTakesEachSitesRowsAsTheyArriveAndShowsTheSiteColumn) {
    // The definition is stored before the page is shown, so the tree built from the definitions
    // contains the new table report.
    FHost.DataStore().Execute(
        "INSERT INTO report_definition (tab, seq, line) VALUES ('REPORTS', 40,"
        " 'QB_RLT^Remote Lab Table^T-365;T;;5^;TABLE^^^1^V^0^QBWRP REPORT TEXT^113^3:2')");
    // A row's cells are joined by '^', and the first is the site, which becomes the item's caption
    // in the list.
    FHost.DataStore().Execute(
        "UPDATE remote_plan SET body = 'ALDER^01/02/2026 08:00^SODIUM^140^' WHERE station = '611'");
    FHost.DataStore().Execute(
        "UPDATE remote_plan SET body = 'Report not available at this time.' WHERE station = '615'");
    FHost.DataStore().Execute(
        "INSERT INTO report_text (dfn, report_id, hs_type, entered_at, body) VALUES (100008, 'QB_RLT:REMOTE LAB TABLE',"
        " '', datetime('now', 'localtime', '-3 days'), 'KESTREL VALE^12/01/2026 07:00^SODIUM^138^')");
    TfrmReports* page = Shown();
    Run(page, "Remote Lab Table");
    EXPECT_GT(page->lvReports->Columns()->Items(0)->Width(), 0) << "the site column, with remote tabs";
    ASSERT_EQ(page->lvReports->Items()->Count(), 1);
    EXPECT_EQ(page->lvReports->Items()->Item(0)->Caption(), "KESTREL VALE");
    page->Timer1Timer(page->Timer1);
    ASSERT_EQ(page->lvReports->Items()->Count(), 2) << "the fast site's row joins the local one";
    EXPECT_EQ(page->lvReports->Items()->Item(1)->Caption(), "ALDER");
    // Three more ticks make four in all, the point at which the slow site answers.
    for (int tick = 0; tick < 3; ++tick) page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Location("615"), "Report not available");
    EXPECT_EQ(page->lvReports->Items()->Count(), 2) << "an unavailable report adds no row";
}

// These queries keep their state in LabQueryStatus and LabData, apart from the Reports tab's
// QueryStatus, Data and RemoteHandle of the same site objects.
TEST_F(RemoteReportsTest, TheLabsTabsOlderQueriesGoByTheRemoteReportNumber) {
    TfrmLabs* page = Labs();
    page->DisplayPage();
    rtl::TStringList dest;
    page->GoRemoteOld(dest, "", 0, 0, "1", "9999", "0", "QBWZWR CUMULATIVE", "2", "21");
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), 3);
    EXPECT_EQ(SentTo("JQW REMOTE RPC"), (Lines{"619", "QBWZWR CUMULATIVE", "", "100008", "9999", "0", "0"}));
    EXPECT_EQ(Site("200HD")->LabQueryStatus, "1^Not Included");
    EXPECT_EQ(Site("200")->LabQueryStatus, "1^Not Included");
    EXPECT_EQ(Location("200"), "NOT INCLUDED");
    EXPECT_EQ(Site("611")->LabQueryStatus, "0^initialization...");
    EXPECT_EQ(Location("611"), "Initialization");
    EXPECT_TRUE(Site("611")->RemoteHandle.empty()) << "the lab side only";
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Site("611")->LabQueryStatus, "1^Done");
    EXPECT_NE(Site("611")->LabData.Text().find("ruled out for infarction"), std::string::npos);
    ASSERT_EQ(RemoteReports->Count(), 1);
    // The key of a stored query holds the tab, patient, report number 21, procedure, parameters
    // and station. A difference in one of them makes it another query, so it is asked anew.
    EXPECT_EQ(RemoteReports->ReportList()[0]->Report, "Lab100008;9990100008V000056^L:21^2^^QBWZWR CUMULATIVE^0^9999^1^^^611");
    // the same query again is answered from the finished one
    page->GoRemoteOld(dest, "", 0, 0, "1", "9999", "0", "QBWZWR CUMULATIVE", "2", "21");
    // Three calls from the first round and two from the second: 615 and 619 had not finished after
    // one tick, so they are asked again.
    EXPECT_EQ(CallsOf("JQW REMOTE RPC"), 5) << "611 is not asked again";
    EXPECT_EQ(Site("611")->LabQueryStatus, "1^Done");
    // by report number: microbiology sends the dates, latest first
    page->GoRemoteOld(dest, "", 3261231, 3261201, "1", "30", "0", "QBWZWR MICRO", "4", "9");
    EXPECT_EQ(SentTo("JQW REMOTE RPC"), (Lines{"619", "QBWZWR MICRO", "", "100008", "3261231", "3261201"}));
}

TEST_F(RemoteReportsTest, AScreenshotOfTheRemoteSiteTabs) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    page->Timer1Timer(page->Timer1);
    // Called for its side effect: it leaves the page on the tab of 611, which has its data after
    // one tick. The text returned is not needed.
    TabText(page, "611");
    ui::Application->ProcessMessages();  // what is pending is drawn first
    // the offscreen run and its re-run on a display may go at once: each writes its own file
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    // With the variable unset or "offscreen" the suffix is empty; with "xcb", for example, the
    // file name ends in "-xcb.png".
    const std::string suffix = platform && std::string(platform) != "offscreen" ? std::string("-") + platform : "";
    const std::string file = (std::filesystem::current_path() / ("reports-remote-tabs" + suffix + ".png")).string();
    // A file from an earlier run is removed first, so the size check below can pass only on a
    // picture written now.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(page, file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace zelt::test
