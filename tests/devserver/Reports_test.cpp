// The host's report procedures over the demo hospital: the report lists' sections, the two trees,
// report texts by patient, report and summary type, the checks on their parameters, and the
// lookup mode kept per user.
#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver::test {

namespace {

class ReportsHost : public testing::Test {
protected:
    ReportsHost() {
        demo.store.LoadFixture("demo_reports");
        // the rows the written summaries read
        for (const char* fixture : {"demo_cover", "demo_viewers"}) demo.store.LoadFixture(fixture);
    }

    Result Text(const std::string& dfn, const std::string& report, const std::string& type = "",
                const std::string& days = "", const std::string& start = "0", const std::string& stop = "0") {
        return demo.Call(Tallis, "QBWRP REPORT TEXT", {L(dfn), L(report), L(type), L(days), L(""), L(start), L(stop)});
    }

    DemoDispatch demo;
};

}  // namespace

TEST_F(ReportsHost, ReportListsHoldTheirThreeSectionsEachEnded) {
    Result lists = demo.Call(Tallis, "QBWRP REPORT LISTS");
    ASSERT_FALSE(lists.IsError) << lists.Body;
    std::vector<std::string> headers;
    int ends = 0;
    for (const std::string& line : lists.Lines) {
        if (!line.empty() && line.front() == '[') headers.push_back(line);
        ends += line == "$$END";
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"[DATE RANGES]", "[HEALTH SUMMARY TYPES]", "[REPORT LIST]"}));
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(lists.Line(1), "dS^DATE RANGE...");
}

TEST_F(ReportsHost, TreesNestTheirFoldersAndBalanceThem) {
    for (const char* tab : {"REPORTS", "LABS"}) {
        Result tree = demo.Call(Tallis, "QBWRP3 EXPAND COLUMNS", {L(tab)});
        ASSERT_FALSE(tree.IsError) << tree.Body;
        ASSERT_GE(tree.Lines.size(), 3u);
        EXPECT_EQ(tree.Lines.front(), "[REPORT LIST]");
        EXPECT_EQ(tree.Lines.back(), "$$END");
        int depth = 0, deepest = 0;
        for (const std::string& line : tree.Lines) {
            if (PieceOf(line, 1) == "[PARENT START]") deepest = std::max(deepest, ++depth);
            if (PieceOf(line, 1) == "[PARENT END]") --depth;
            EXPECT_GE(depth, 0) << tab;
        }
        EXPECT_EQ(depth, 0) << tab;
        if (std::string(tab) == "REPORTS") { EXPECT_EQ(deepest, 3); }
    }
    EXPECT_TRUE(demo.Call(Tallis, "QBWRP3 EXPAND COLUMNS", {L("NOTES")}).IsError);
}

TEST_F(ReportsHost, ReportTextsAreThePatientsOwn) {
    Result mine = Text("100001", "QB_DS:DISCHARGE SUMMARY~");
    ASSERT_FALSE(mine.IsError) << mine.Body;
    EXPECT_EQ(mine.Line(0).rfind("Discharge Summary", 0), 0u);
    EXPECT_NE(mine.Body.find("pneumonia"), std::string::npos);
    Result other = Text("100002", "QB_DS:DISCHARGE SUMMARY~");
    EXPECT_NE(other.Body.find("wrist"), std::string::npos);
    EXPECT_EQ(other.Body.find("pneumonia"), std::string::npos);
    EXPECT_TRUE(Text("100003", "QB_DS:DISCHARGE SUMMARY~").Lines.empty());
    EXPECT_NE(Text("100001", "L:QB_LCH:CHEMISTRY PANEL~").Body.find("POTASSIUM"), std::string::npos);
}

TEST_F(ReportsHost, HealthSummariesAreToldByTheirType) {
    EXPECT_NE(Text("100001", "1~", "7:BRIEF CLINICAL").Body.find("BRIEF CLINICAL"), std::string::npos);
    EXPECT_NE(Text("100001", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("PENICILLIN"), std::string::npos);
    EXPECT_NE(Text("100001", "1~", "8").Body.find("MEDICATIONS"), std::string::npos);
    EXPECT_TRUE(Text("100001", "1~", "9:LABORATORY SUMMARY").Lines.empty());
}

// The summaries read as the cover sheet does: they are written from the same rows.
TEST_F(ReportsHost, TheSummariesAreWrittenFromThePatientsOwnRecord) {
    demo.store.LoadFixture("demo_encounter");  // the vitals
    const std::string brief = Text("100001", "1~", "7:BRIEF CLINICAL").Body;
    const std::vector<SqlRow> problems =
        demo.store.Query("SELECT narrative FROM problem WHERE dfn = 100001 AND status = 'A' AND removed = 0");
    ASSERT_FALSE(problems.empty());
    for (const SqlRow& problem : problems)
        EXPECT_NE(brief.find(problem[0].value_or("?")), std::string::npos) << " missing from " << brief;
    EXPECT_NE(brief.find("METFORMIN 500MG TAB"), std::string::npos) << brief;
    EXPECT_EQ(brief.find("CEFTRIAXONE"), std::string::npos) << "a discontinued medication is not active";
    const std::string bp = demo.Value("SELECT value FROM vital_measurement WHERE dfn = 100001 AND code = 'BP'"
                                      " ORDER BY taken_at DESC LIMIT 1");
    EXPECT_NE(brief.find("BP " + bp), std::string::npos) << brief;
    // JESSUP,WILHELMINA's allergy and signed notes are hers in the reports too
    for (const char* fixture : {"demo_orderchecks", "demo_notif"}) demo.store.LoadFixture(fixture);
    EXPECT_NE(Text("100013", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("PENICILLIN"), std::string::npos);
    const Result notes = Text("100013", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "0", "0");
    ASSERT_FALSE(notes.Lines.empty());
    EXPECT_NE(notes.Body.find("HOSPITALIST PROGRESS NOTE"), std::string::npos) << notes.Body;
    EXPECT_EQ(notes.Body.find("unsigned"), std::string::npos) << "an unsigned note is no part of the record yet";
    // a patient with nothing on file says so
    EXPECT_NE(Text("100062", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("No known allergies"), std::string::npos);
    EXPECT_NE(Text("100010", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("No allergy assessment"), std::string::npos);
}

TEST_F(ReportsHost, DaysBackAndDatesLimitTheTexts) {
    EXPECT_FALSE(Text("100001", "QB_DS:DISCHARGE SUMMARY~", "", "60").Lines.empty());
    EXPECT_TRUE(Text("100001", "QB_DS:DISCHARGE SUMMARY~", "", "7").Lines.empty());
    const std::string today = demo.Value("SELECT date('now', 'localtime')");
    const std::string wqToday = std::to_string(std::stoi(today.substr(0, 4)) - 1700) + today.substr(5, 2) + today.substr(8, 2);
    EXPECT_FALSE(Text("100001", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "2000101", wqToday).Lines.empty());
    EXPECT_TRUE(Text("100001", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "2000101", "2000102").Lines.empty());
}

TEST_F(ReportsHost, BadParametersAreRefused) {
    struct Case {
        std::vector<Param> params;
    } cases[] = {
        {{L("abc"), L("QB_DS:DISCHARGE SUMMARY~")}},
        {{L("100001"), L("~TAG")}},
        {{L("100001"), L("QB_DS:X~"), L(""), L("7; DROP")}},
        {{L("100001"), L("QB_DS:X~"), L(""), L(""), L(""), L("yesterday"), L("0")}},
    };
    for (const Case& c : cases) EXPECT_TRUE(demo.Call(Tallis, "QBWRP REPORT TEXT", c.params).IsError);
    EXPECT_TRUE(demo.Call(Tallis, "QBWRP2 SAVLKUP", {L("5")}).IsError);
}

TEST_F(ReportsHost, TheLookupModeIsKeptPerUser) {
    EXPECT_EQ(demo.Call(Tallis, "QBWRP2 GETLKUP").Line(0), "0");
    ASSERT_FALSE(demo.Call(Tallis, "QBWRP2 SAVLKUP", {L("2")}).IsError);
    EXPECT_EQ(demo.Call(Tallis, "QBWRP2 GETLKUP").Line(0), "2");
    EXPECT_EQ(demo.Call(Quiller, "QBWRP2 GETLKUP").Line(0), "0");
    EXPECT_EQ(demo.Call(Tallis, "QBWTAZQ AUTORDV").Line(0), "0");
    EXPECT_FALSE(demo.Call(Tallis, "JQW DEFERRED CLEARALL").IsError);
}

}  // namespace devserver::test
