// The main window's part in graphing: the user's graph data read after sign-on, the patient's
// graph lists rebuilt on a patient change with the host's fast cache, and that cache stopped when
// the window closes; nothing of it at a site where graphing is not configured.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "devserver/server/CallLog.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "labs/fLabs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"

namespace zelt::test {
namespace {

// Keeps just the values, in the order sent, so a call can be compared with a plain list such as
// {"100001", "0"}.
std::vector<std::string> Literals(const devserver::CallRecord& Call) {
    std::vector<std::string> values;
    for (const auto& param : Call.Params) values.push_back(param.Value);
    return values;
}

class MainWindowGraphs : public MainWindow {
protected:
    // From is an index into the host's whole call log. Taking the log's size before an action and
    // passing it here leaves just the calls made from that action on; with nothing logged since,
    // the result is empty.
    std::vector<std::vector<std::string>> Sent(const std::string& Name, int From = 0) const {
        std::vector<std::vector<std::string>> sent;
        const auto calls = FHost.Calls();
        for (size_t i = static_cast<size_t>(From); i < calls.size(); ++i)
            if (calls[i].Name == Name) sent.push_back(Literals(calls[i]));
        return sent;
    }
};

TEST_F(MainWindowGraphs, SignOnAndPatientChangesFillTheGraphCacheAndExitStopsIt) {
    // The fixtures go in before Start because sign-on itself reads the graph settings and lists.
    for (const char* fixture : {"demo_labs", "demo_graphs"}) FHost.DataStore().LoadFixture(fixture);
    Start("tallis12;maren.1201", "100001", "610");
    const int settings = IndexOf("QBWGRPC GETPREF");
    ASSERT_GE(settings, 0) << Log();
    EXPECT_GT(IndexOf("QBWGRPC ALLVIEWS", settings), IndexOf("QBWGRPC TESTSPEC", settings)) << Log();
    // The first request carries 0 in place of a patient, and the last one carries the patient
    // opened at sign-on.
    EXPECT_EQ(Sent("QBWGRPC TYPES").front(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Sent("QBWGRPC TYPES").back(), (std::vector<std::string>{"100001", "0"}));
    // The two values are the patient to cache and the one before. Over this test they run {100001,
    // empty} at sign-on, {100004, 100001} on the change and {0, 100004} on closing, so each
    // request names the patient of the one before it.
    EXPECT_EQ(Sent("QBWGRPC FASTTASK"), (std::vector<std::vector<std::string>>{{"100001", ""}}));
    ASSERT_NE(GtslTypes, nullptr);
    EXPECT_GT(GtslTypes->Count(), 0);

    // Marks the end of the log so far, so that the next checks leave out the sign-on calls.
    const int change = static_cast<int>(FHost.Calls().size());
    // The choice is set before the menu handler runs, since the handler does the whole patient
    // change before it returns.
    FChoose = "100004";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(Sent("QBWGRPC TYPES", change), (std::vector<std::vector<std::string>>{{"100004", "0"}}));
    EXPECT_EQ(Sent("QBWGRPC FASTTASK", change), (std::vector<std::vector<std::string>>{{"100004", "100001"}}));
    EXPECT_EQ(CountOf("QBWGRPC GETPREF"), 1u) << "the user's graph data are read once";

    const int exit = static_cast<int>(FHost.Calls().size());
    FFrame->Close();
    // A 0 as the new patient is the stop request; the second value still names the patient whose
    // cache is running.
    EXPECT_EQ(Sent("QBWGRPC FASTTASK", exit), (std::vector<std::vector<std::string>>{{"0", "100004"}}));
}

TEST_F(MainWindowGraphs, ToolsGraphingOpensTheFloatingWindowAndFollowsThePatient) {
    for (const char* fixture : {"demo_labs", "demo_graphs"}) FHost.DataStore().LoadFixture(fixture);
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_TRUE(FFrame->mnuToolsGraphing->Enabled());
    EXPECT_EQ(FFrame->mnuToolsGraphing->ShortCut(), ui::scCtrl | 'G');
    FFrame->mnuToolsGraphing->Click();
    ASSERT_NE(FFrame->GraphFloat, nullptr) << Log();
    // Kept so that the pointer can be compared after the window is closed and opened again.
    TfrmGraphs* window = FFrame->GraphFloat;
    EXPECT_EQ(window->Caption(), "ZELT Graphing - Patient: Ashford,Mira J");
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(FFrame->GraphFloatActive());
    EXPECT_GE(IndexOf("QBWGRPC FASTITEM"), 0) << Log();

    // the same patient: the window is shown again, not rebuilt
    window->Close();
    // Closing ends the active state but leaves GraphFloat pointing at the window, which the next
    // click shows again.
    EXPECT_FALSE(FFrame->GraphFloatActive());
    FFrame->mnuToolsGraphing->Click();
    EXPECT_EQ(FFrame->GraphFloat, window);
    EXPECT_TRUE(FFrame->GraphFloatActive());

    // a context from another page selects its test
    FFrame->mnuToolsGraphing->SetHint("63^3");
    FFrame->mnuToolsGraphing->Click();
    ASSERT_EQ(FFrame->GraphFloat->FTop.lvwItems->SelCount(), 1);
    EXPECT_EQ(FFrame->GraphFloat->FTop.lvwItems->Selected()->Caption(), "Creatinine");
    EXPECT_EQ(FFrame->mnuToolsGraphing->Hint(), "");

    // the Labs tab opens it through the main window on the test of a result row
    window->Close();
    // The hook is tested for being set before it is called, as calling an empty std::function
    // throws.
    ASSERT_TRUE(TfrmLabs::GraphingConfigured && TfrmLabs::GraphingConfigured());
    // A full result row is passed here, where the hint held just two pieces. The row starts with
    // 63^1 and the selected item becomes Sodium.
    TfrmLabs::OpenGraphing("63^1^01/02/2027 07:00^^SODIUM^138^^mmol/L^135-145");
    ASSERT_NE(FFrame->GraphFloat, nullptr);
    EXPECT_TRUE(FFrame->GraphFloat->Visible());
    // A count of 1 also shows that the earlier choice, Creatinine, was replaced and not added to.
    ASSERT_EQ(FFrame->GraphFloat->FTop.lvwItems->SelCount(), 1);
    EXPECT_EQ(FFrame->GraphFloat->FTop.lvwItems->Selected()->Caption(), "Sodium");

    // a patient change re-initialises the open window for the new patient
    FChoose = "100004";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    ASSERT_NE(FFrame->GraphFloat, nullptr);
    // This panel's hint holds the number of the patient whose graph data are loaded.
    EXPECT_EQ(frmGraphData->pnlData->Hint(), "100004");
    // rfind from position 0 matches at the start alone, so this tests the prefix and leaves the
    // new patient's name open.
    EXPECT_EQ(FFrame->GraphFloat->Caption().rfind("ZELT Graphing - Patient: ", 0), 0u);
    EXPECT_EQ(FFrame->GraphFloat->Caption().find("Ashford"), std::string::npos);
    FFrame->Close();
}

TEST_F(MainWindowGraphs, ASiteWithoutGraphingOnlyAsksForTheSettings) {
    // No fixtures are loaded first, and that is what makes this a site without graphing.
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_FALSE(FFrame->mnuToolsGraphing->Enabled());
    EXPECT_EQ(CountOf("QBWGRPC GETPREF"), 1u) << Log();
    EXPECT_EQ(CountOf("QBWGRPC PUBLIC"), 0u);
    EXPECT_EQ(CountOf("QBWGRPC FASTTASK"), 0u);
    EXPECT_EQ(Sent("QBWGRPC TYPES"), (std::vector<std::vector<std::string>>{{"0", "0"}})) << "none for the patient";
    FFrame->Close();
    // No cache was started for the patient, so closing has none to stop and sends no request.
    EXPECT_EQ(CountOf("QBWGRPC FASTTASK"), 0u);
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(MainWindowGraphs, AFailedStopRequestDoesNotKeepTheWindowOpen) {
    for (const char* fixture : {"demo_labs", "demo_graphs"}) FHost.DataStore().LoadFixture(fixture);
    Start("tallis12;maren.1201", "100001", "610");
    // The failing answer is installed after Start, so the request made at sign-on is not affected
    // and just the stop request on closing meets the error.
    FHost.On("QBWGRPC FASTTASK", [](const devserver::Request&) { return devserver::Reply::Error("The cache is busy"); });
    const int exit = static_cast<int>(FHost.Calls().size());
    FFrame->Close();
    EXPECT_FALSE(FFrame->Visible());
    // Shows that the stop was really tried and failed, and not left out.
    EXPECT_GE(IndexOf("QBWGRPC FASTTASK", exit), 0) << Log();
    ASSERT_NE(frmGraphData, nullptr);
    EXPECT_FALSE(frmGraphData->Visible());
}

TEST_F(MainWindowGraphs, LeavingTheProgramTakesTheGraphHintAway) {
    int earlier = 0;
    // Set before Start, so that the main window finds a handler already in place when it installs
    // its own and has to keep calling it.
    ui::Application->OnDeactivate = [&earlier](rtl::TObject*) { ++earlier; };
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_TRUE(ui::Application->OnDeactivate);
    ui::THintWindow* hint = TfrmGraphs::HintWindow();
    ASSERT_NE(hint, nullptr);
    hint->ActivateHint(ui::Rect(10, 10, 120, 40), "Pulse  Jan 7, 2026");
    // Raised by hand in place of a real switch to another program.
    ui::Application->OnDeactivate(nullptr);
    EXPECT_FALSE(hint->Showing());
    EXPECT_EQ(earlier, 1) << "the earlier handler is called too";
    FFrame->Close();
    FFrame.reset();
    // The handler holds a reference to the local counter, while Application outlives the test. It
    // is cleared after the window is freed, so that no handler is left pointing at a variable that
    // is gone.
    ui::Application->OnDeactivate = nullptr;
}

}  // namespace
}  // namespace zelt::test
