// The laboratory's server calls against the demo host: the order of every call's parameters,
// the guard of views without a procedure, copies that a later call leaves alone, the test groups
// that only their owner changes, the patch check asked once and the date buttons' check.
#include <gtest/gtest.h>

#include <functional>

#include "ReportPagesFixture.h"
#include "foundation/QZUtils.h"
#include "labs/rLabs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

// Each test starts and ends with the patch check reset, because its answer is kept outside the
// fixture. Without the reset an earlier test's answer would carry over, and the count of one patch
// question further down would depend on which tests ran before.
class LabCallsTest : public ReportPagesTest {
protected:
    LabCallsTest() {
        FHost.DataStore().LoadFixture("demo_labs");
        ResetLabPatchCheck();
    }
    ~LabCallsTest() override { ResetLabPatchCheck(); }
    // The last call's name and its parameters (a list shown as its values joined by "|").
    std::pair<std::string, Lines> LastCall() const {
        // The log is held in a local so that the reference to its last record stays valid until
        // the return. A call must already have been made, since back() on an empty log is
        // undefined.
        const auto calls = FHost.Calls();
        const devserver::CallRecord& call = calls.back();
        Lines params;
        for (const devserver::Param& p : call.Params) {
            if (p.Type != devserver::ParamType::List) {
                params.push_back(p.Value);
                continue;
            }
            std::string joined;
            // The key of each list entry is dropped and only its value is kept. The entries
            // 1^SODIUM and 2^POTASSIUM become [1^SODIUM|2^POTASSIUM], and an empty list becomes
            // [], so a list can be told from a plain empty parameter.
            for (const auto& entry : p.List) joined += (joined.empty() ? "" : "|") + entry.second;
            params.push_back("[" + joined + "]");
        }
        return {call.Name, params};
    }
};

// The functions do not agree on the order of their own arguments: Cumulative takes the end date
// before the start date, Interim the start first. What is sent differs as well, since most calls
// send the end first while the two Reports calls send the start first. The table therefore pairs
// each call with the exact list expected from it.
TEST_F(LabCallsTest, EveryCallSendsItsParametersInItsOrder) {
    rtl::TStringList tests, dest;
    tests.Add("1^SODIUM");
    tests.Add("2^POTASSIUM");
    // The two dates have different values, so a call that swaps them fails the comparison instead
    // of passing unnoticed.
    const double end = 3261231.2359, start = 3261201;
    const std::string dfn = "100001";
    struct Case {
        const char* what;
        // std::function lets lambdas with and without captures share one table. Those that capture
        // by reference use dest, tests, dfn and the dates, which must stay in scope until the loop
        // has run.
        std::function<void()> call;
        const char* rpc;
        Lines params;
    } cases[] = {
        {"AtomicTests", [] { AtomicTests("SOD", 1); }, "QBWZWR ATOMICS", {"SOD", "1"}},
        {"Specimens", [] { Specimens("", -1); }, "QBWZWR SPEC", {"", "-1"}},
        {"AllTests", [] { AllTests("A", 1); }, "QBWZWR ALLTESTS", {"A", "1"}},
        {"ChemTest", [] { ChemTest("A", 1); }, "QBWZWR CHEMTEST", {"A", "1"}},
        {"Users", [] { Users("", 1); }, "QBWZWR USERS", {"", "1"}},
        {"TestGroups", [] { TestGroups(1201); }, "QBWZWR TG", {"1201"}},
        {"ATestGroup", [] { ATestGroup(1, 1201); }, "QBWZWR ATG", {"1", "1201"}},
        {"ATest", [] { ATest(20); }, "QBWZWR ATESTS", {"20"}},
        {"Cumulative", [&] { Cumulative(&dest, dfn, 30, end, start, "QBWZWR CUMULATIVE"); }, "QBWZWR CUMULATIVE",
         {"100001", "30", "3261231.2359", "3261201"}},
        {"Interim", [&] { Interim(&dest, dfn, "QBWZWR INTERIM", start, end); }, "QBWZWR INTERIM",
         {"100001", "3261231.2359", "3261201"}},
        {"Micro", [&] { Micro(&dest, dfn, "QBWZWR MICRO", start, end); }, "QBWZWR MICRO",
         {"100001", "3261231.2359", "3261201"}},
        {"Reports", [&] { zelt::Reports(&dest, dfn, "L:9", "", "30", "", end, start, "QBWRP REPORT TEXT"); },
         "QBWRP REPORT TEXT", {"100001", "L:9", "", "30", "", "3261201", "3261231.2359"}},
        {"InterimSelect", [&] { InterimSelect(dfn, tests, start, end); }, "QBWZWR INTERIMS",
         {"100001", "3261231.2359", "3261201", "[1^SODIUM|2^POTASSIUM]"}},
        {"InterimGrid", [&] { InterimGrid(dfn, -1, 1, end); }, "QBWZWR INTERIMG", {"100001", "3261231.2359", "-1", "1"}},
        {"Worksheet", [&] { Worksheet(dfn, "72", tests, start, end); }, "QBWZWR GRID",
         {"100001", "3261231.2359", "3261201", "72", "[1^SODIUM|2^POTASSIUM]"}},
        {"GetChart", [&] { GetChart(dfn, "72", "2", start, end); }, "QBWZWR CHART",
         {"100001", "3261231.2359", "3261201", "72", "2"}},
        {"TestInfo", [] { TestInfo("2^POTASSIUM"); }, "QBWZWR INFO", {"2^POTASSIUM"}},
        {"RemoteLabCumulative", [&] { RemoteLabCumulative(&dest, dfn, 30, "QBWZWR CUMULATIVE", "611", end, start); },
         "JQW REMOTE RPC", {"611", "QBWZWR CUMULATIVE", "", "100001", "30", "3261231.2359", "3261201"}},
        {"RemoteLabInterim", [&] { RemoteLabInterim(&dest, dfn, "611", "QBWZWR INTERIM", start, end); },
         "JQW REMOTE RPC", {"611", "QBWZWR INTERIM", "", "100001", "3261231.2359", "3261201"}},
        {"RemoteLabMicro", [&] { RemoteLabMicro(&dest, dfn, "611", "QBWZWR MICRO", start, end); }, "JQW REMOTE RPC",
         {"611", "QBWZWR MICRO", "", "100001", "3261231.2359", "3261201"}},
        {"RemoteLabReports",
         [&] { RemoteLabReports(&dest, dfn, "L:9", "QBWRP REPORT TEXT", "611", "", "30", "", start, end); },
         "JQW REMOTE RPC", {"611", "QBWRP REPORT TEXT", "", "100001", "L:9;1", "", "30", "", "3261201", "3261231.2359"}},
    };
    for (const Case& c : cases) {
        c.call();
        // Only the newest record is read, so the call under test has to be the last one its
        // function makes.
        const auto [rpc, params] = LastCall();
        EXPECT_EQ(rpc, c.rpc) << c.what;
        EXPECT_EQ(params, c.params) << c.what;
    }
}

TEST_F(LabCallsTest, AViewWithoutItsProcedureSaysSoAndCallsNothing) {
    rtl::TStringList dest;
    // The count is taken before the first view runs, so the comparison at the end covers
    // Cumulative, Interim and Micro together.
    const size_t calls = FHost.Calls().size();
    Cumulative(&dest, "100001", 30, 0, 0, "");
    EXPECT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest[0], "RPC is missing from report definition (file 101.24).");
    EXPECT_EQ(dest[1], "Please contact Technical Support.");
    // Interim and Micro share one signature, which lets their addresses stand in one list.
    // Cumulative also takes a number of days and is therefore called on its own above.
    for (auto* view : {&Interim, &Micro}) {
        // Emptied first, so that the two lines counted below come from this view and not from the
        // one before.
        dest.Clear();
        view(&dest, "100001", "", 0, 0);
        EXPECT_EQ(dest.Count(), 2);
    }
    EXPECT_EQ(FHost.Calls().size(), calls);
}

TEST_F(LabCallsTest, ResultsAreCopiesThatALaterCallLeavesAlone) {
    TLabLines info = TestInfo("2^POTASSIUM");
    // The second call is made before the first result is read. If both results shared one buffer,
    // the checks on info would find chart lines.
    TLabLines chart = GetChart("100001", "72", "2", 0, 0);
    ASSERT_GT(info->Count(), 0);
    EXPECT_EQ((*info)[0], "POTASSIUM");
    EXPECT_EQ(Piece((*chart)[0], '^', 1), "12") << "a value every two months over two years";
    // The header's first piece gives the number of values, 12 here. The comment follows the
    // values, which makes 14 lines in all.
    EXPECT_EQ(chart->Count(), 1 + 12 + 1) << "the header, the values and the one comment";
    EXPECT_EQ((*info)[0], "POTASSIUM");
    // a page of tests in mixed case
    TLabLines page = AtomicTests("", 1);
    ASSERT_GT(page->Count(), 0);
    EXPECT_EQ((*page)[0], "3^Creatinine");
    TLabLines panel = ATest(20);
    EXPECT_EQ(panel->Count(), 4);
    EXPECT_EQ((*panel)[0], "1^Sodium");
}

TEST_F(LabCallsTest, TheMostRecentGridAndTheNewestAndOldestDates) {
    TLabLines grid = InterimGrid("100001", 1, 1, 0);   // the newest: the one before no date
    ASSERT_GT(grid->Count(), 1);
    EXPECT_EQ(Piece((*grid)[0], '^', 2), "CH");
    const int results = std::stoi(Piece((*grid)[0], '^', 1));
    EXPECT_EQ(results, 7) << "the newest draw: panel and blood count";
    EXPECT_EQ(Piece((*grid)[0], '^', 9), "1");
    // Stays false both when no potassium line is found and when the line is there without its H,
    // so the one check below covers both cases.
    bool potassiumHigh = false;
    for (int i = 1; i <= results; ++i)
        if (Piece((*grid)[i], '^', 2) == "POTASSIUM") potassiumHigh = Piece((*grid)[i], '^', 4) == "H";
    EXPECT_TRUE(potassiumHigh);
    EXPECT_EQ((*grid)[grid->Count() - 1], "Specimen slightly haemolysed.");
    std::string newest, oldest;
    GetNewestOldest("100001", newest, oldest);
    EXPECT_EQ(Piece((*grid)[0], '^', 3), newest);
    // Compared as numbers, because comparing text would go by characters and not by the size of
    // the dates.
    EXPECT_LT(std::stod(oldest), std::stod(newest));
    const TSpecimenDefaults defaults = SpecimenDefaults();
    EXPECT_EQ(defaults.Blood, "70");
    EXPECT_EQ(defaults.Plasma, "73");
}

TEST_F(LabCallsTest, OnlyTheOwnerChangesOrDeletesATestGroup) {
    rtl::TStringList tests;
    tests.Add("4^GLUCOSE");
    UTGReplace(tests, 1);   // TALLIS,MAREN's own
    TLabLines mine = ATestGroup(1, 1201);
    ASSERT_EQ(mine->Count(), 1);
    // The test was sent as GLUCOSE and is read back as Glucose, so the comparison is with the name
    // as the lookup shows it, not with the text that was sent.
    EXPECT_EQ((*mine)[0], "4^Glucose");
    // another user's group is refused by the host, whatever the client enabled
    EXPECT_ANY_THROW(UTGReplace(tests, 3));
    EXPECT_ANY_THROW(UTGDelete(3));
    // This check ends the test when it fails, since the next two lines index both entries.
    ASSERT_EQ(FServerErrors.size(), 2u);
    EXPECT_NE(FServerErrors[0].find("QBWZWR UTGR: the test group is not one of the user's own."), std::string::npos);
    EXPECT_NE(FServerErrors[1].find("QBWZWR UTGD: the test group is not one of the user's own."), std::string::npos);
    FServerErrors.clear();
    EXPECT_EQ(ATestGroup(3, 1204)->Count(), 1);
    UTGAdd(tests);
    // The counts depend on the fixture's groups: the new group brings this user's list to three,
    // and deleting group 1 brings it down to two.
    EXPECT_EQ(TestGroups(1201)->Count(), 3);
    UTGDelete(1);
    EXPECT_EQ(TestGroups(1201)->Count(), 2);
}

TEST_F(LabCallsTest, ThePatchIsAskedOnceAndTheDateButtonsOnlyWhereKnown) {
    EXPECT_TRUE(LabPatchInstalled());
    EXPECT_TRUE(LabPatchInstalled());
    // Two questions lead to one host call, because the first answer is kept until
    // ResetLabPatchCheck.
    EXPECT_EQ(CallsOf("QBWU PATCH"), 1);
    EXPECT_FALSE(UseRadioButtons());
    EXPECT_EQ(CallsOf("JQW ARE RPCS AVAILABLE"), 1);
    // The same question gives true once the setting is stored, with no reset in between. Unlike
    // the patch answer, this one is not kept by the client.
    FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('report date buttons', '1')");
    EXPECT_TRUE(UseRadioButtons());
    // a host that does not know the question is not asked it
    FHost.On("JQW ARE RPCS AVAILABLE", [](const devserver::Request&) { return devserver::Reply::Lines({"0"}); });
    // Earlier calls in this test have already asked the host, so the count is compared with its
    // value at this point and not with zero.
    const int asked = CallsOf("QBWRP1A RADIO");
    EXPECT_FALSE(UseRadioButtons());
    EXPECT_EQ(CallsOf("QBWRP1A RADIO"), asked);
}

TEST_F(LabCallsTest, PrintingUsesTheRemoteHandleOnlyForAFinishedQuery) {
    // RemoteReports is a global that the handle lookup searches, so the test fills it here and
    // releases it at the end to keep the entry out of later tests.
    RemoteReports = std::make_unique<TRemoteReportList>();
    const std::string query = "Lab100001;^L:9^^^QBWRP REPORT TEXT^^^^3261201^3261231^611^";
    RemoteReports->Add(query, "77");
    rtl::TStringList handles, tests;
    RemoteLabHandle(&handles, query, "611");
    ASSERT_EQ(handles.Count(), 1);
    // The entry joins the site, the handle stored with the query and the query's two dates: 611,
    // 77, 3261201 and 3261231.
    EXPECT_EQ(handles[0], "611^77^3261201^3261231");
    RemoteLabHandle(&handles, "Lab100001;^other", "611");
    // The list held one entry before this call, so a count of zero shows that the lookup empties
    // it even when the query is unknown.
    EXPECT_EQ(handles.Count(), 0);
    RemoteLabHandle(&handles, query, "");
    // The query is known here, yet without a site no handle is given.
    EXPECT_EQ(handles.Count(), 0);
    FHost.On("QBWRP PRINT LAB REMOTE", [](const devserver::Request&) { return devserver::Reply::Text("1^Device busy"); });
    FHost.On("QBWRP PRINT LAB REPORTS", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    std::string error;
    PrintLabsToDevice("9", 30, "100001", query, "611", 3261231, 3261201, error, tests, "44;P1");
    EXPECT_EQ(error, "Device busy");
    // With a handle found, the print goes to the remote procedure: the handle list takes the last
    // place, and neither the days nor the dates are sent as parameters of their own. The text
    // after the caret in the reply 1^Device busy becomes the error.
    EXPECT_EQ(LastCall().second, (Lines{"44;P1", "100001", "9", "[611^77^3261201^3261231]"}));
    PrintLabsToDevice("9", 30, "100001", "", "", 3261231, 3261201, error, tests, "44;P1");
    // The error still held Device busy from the print before, so a reply of 0 must clear it.
    EXPECT_EQ(error, "");
    // Without a query the local procedure is used. It gets the days, the empty test list and then
    // the dates with the start first, although the function takes the end first.
    EXPECT_EQ(LastCall().second, (Lines{"44;P1", "100001", "9", "30", "[]", "3261201", "3261231"}));
    RemoteReports.reset();
}

}  // namespace zelt::test
