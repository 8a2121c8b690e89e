// The host's report procedures over the demo hospital: the report lists' sections, the two trees,
// report texts by patient, report and summary type, the checks on their parameters, and the
// lookup mode kept per user.
#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver::test {

namespace {

// Each test gets its own fixture object with the rows loaded anew, so settings saved or rows
// deleted in one test do not reach another.
class ReportsHost : public testing::Test {
protected:
    ReportsHost() {
        demo.store.LoadFixture("demo_reports");
        // the rows the written summaries read
        for (const char* fixture : {"demo_cover", "demo_viewers"}) demo.store.LoadFixture(fixture);
    }

    // Passes the parameters in the procedure's fixed order. The fifth, which picks a single exam,
    // is always empty here, so the imaging test below builds its own call. With the defaults no
    // type is named and no day or date limit applies.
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
        // Collected in the order they come, so the comparison below checks the sequence of the
        // sections as well as their names.
        if (!line.empty() && line.front() == '[') headers.push_back(line);
        // The comparison adds 1 for each closing line and 0 for the others.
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
        // Has to stop the test here, because front() and back() on an empty list are undefined.
        ASSERT_GE(tree.Lines.size(), 3u);
        EXPECT_EQ(tree.Lines.front(), "[REPORT LIST]");
        EXPECT_EQ(tree.Lines.back(), "$$END");
        int depth = 0, deepest = 0;
        for (const std::string& line : tree.Lines) {
            // Counts the folder before comparing, so a folder at the top level has depth 1.
            if (PieceOf(line, 1) == "[PARENT START]") deepest = std::max(deepest, ++depth);
            if (PieceOf(line, 1) == "[PARENT END]") --depth;
            // Checked after every line: an end that comes before its start would still bring the
            // total to 0, but passes through -1 on the way.
            EXPECT_GE(depth, 0) << tab;
        }
        EXPECT_EQ(depth, 0) << tab;
        if (std::string(tab) == "REPORTS") { EXPECT_EQ(deepest, 3); }
    }
    // An unknown tab is an error, not an empty tree.
    EXPECT_TRUE(demo.Call(Tallis, "QBWRP3 EXPAND COLUMNS", {L("NOTES")}).IsError);
}

// The same report is asked for several patients, and each text is checked for a word of its own.
// The second must also lack the first one's word, which would show up if the patient were ignored.
TEST_F(ReportsHost, ReportTextsAreThePatientsOwn) {
    Result mine = Text("100001", "QB_DS:DISCHARGE SUMMARY~");
    ASSERT_FALSE(mine.IsError) << mine.Body;
    // rfind() with position 0 can only match at the start, so this tests how the line begins.
    EXPECT_EQ(mine.Line(0).rfind("Discharge Summary", 0), 0u);
    EXPECT_NE(mine.Body.find("pneumonia"), std::string::npos);
    Result other = Text("100002", "QB_DS:DISCHARGE SUMMARY~");
    EXPECT_NE(other.Body.find("wrist"), std::string::npos);
    EXPECT_EQ(other.Body.find("pneumonia"), std::string::npos);
    // A patient without such a summary gets a reply with no lines.
    EXPECT_TRUE(Text("100003", "QB_DS:DISCHARGE SUMMARY~").Lines.empty());
    EXPECT_NE(Text("100001", "L:QB_LCH:CHEMISTRY PANEL~").Body.find("POTASSIUM"), std::string::npos);
}

// The report is "1~" each time and the type parameter picks the content. It may be a number with
// its name, as "7:BRIEF CLINICAL", or the number alone, as "8".
TEST_F(ReportsHost, HealthSummariesAreToldByTheirType) {
    EXPECT_NE(Text("100001", "1~", "7:BRIEF CLINICAL").Body.find("BRIEF CLINICAL"), std::string::npos);
    EXPECT_NE(Text("100001", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("PENICILLIN"), std::string::npos);
    EXPECT_NE(Text("100001", "1~", "8").Body.find("MEDICATIONS"), std::string::npos);
    EXPECT_TRUE(Text("100001", "1~", "9:LABORATORY SUMMARY").Lines.empty());
}

// The summaries read as the cover sheet does: they are written from the same rows.
TEST_F(ReportsHost, TheSummariesAreWrittenFromThePatientsOwnRecord) {
    // Must come before the text is asked for, since the blood pressure checked below is read from
    // these rows.
    demo.store.LoadFixture("demo_encounter");  // the vitals
    const std::string brief = Text("100001", "1~", "7:BRIEF CLINICAL").Body;
    // Only active problems that were not removed are expected in the summary. Reading them from
    // the store keeps the test right when the demo rows change.
    const std::vector<SqlRow> problems =
        demo.store.Query("SELECT narrative FROM problem WHERE dfn = 100001 AND status = 'A' AND removed = 0");
    // With no rows the loop below would check nothing and still pass.
    ASSERT_FALSE(problems.empty());
    for (const SqlRow& problem : problems)
        EXPECT_NE(brief.find(problem[0].value_or("?")), std::string::npos) << " missing from " << brief;
    EXPECT_NE(brief.find("METFORMIN 500MG TAB"), std::string::npos) << brief;
    EXPECT_EQ(brief.find("CEFTRIAXONE"), std::string::npos) << "a discontinued medication is not active";
    // The newest reading only; the summary has to show this value right after "BP ".
    const std::string bp = demo.Value("SELECT value FROM vital_measurement WHERE dfn = 100001 AND code = 'BP'"
                                      " ORDER BY taken_at DESC LIMIT 1");
    EXPECT_NE(brief.find("BP " + bp), std::string::npos) << brief;
    // JESSUP,WILHELMINA's allergy and signed notes are hers in the reports too
    for (const char* fixture : {"demo_orderchecks", "demo_notif"}) demo.store.LoadFixture(fixture);
    EXPECT_NE(Text("100013", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("PENICILLIN"), std::string::npos);
    const Result notes = Text("100013", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "0", "0");
    // An empty report would satisfy the check for missing unsigned notes, so there must be lines
    // first.
    ASSERT_FALSE(notes.Lines.empty());
    EXPECT_NE(notes.Body.find("HOSPITALIST PROGRESS NOTE"), std::string::npos) << notes.Body;
    EXPECT_EQ(notes.Body.find("unsigned"), std::string::npos) << "an unsigned note is no part of the record yet";
    // a patient with nothing on file says so
    EXPECT_NE(Text("100062", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("No known allergies"), std::string::npos);
    // An assessment that found no allergies and one that was never made are told apart, each shown
    // by a different patient.
    EXPECT_NE(Text("100010", "1~", "1:ADVERSE REACTIONS/ALLERGIES").Body.find("No allergy assessment"), std::string::npos);
}

// The same summary comes back for 60 days and not for 7, so the demo one must lie between those
// two ages.
TEST_F(ReportsHost, DaysBackAndDatesLimitTheTexts) {
    EXPECT_FALSE(Text("100001", "QB_DS:DISCHARGE SUMMARY~", "", "60").Lines.empty());
    EXPECT_TRUE(Text("100001", "QB_DS:DISCHARGE SUMMARY~", "", "7").Lines.empty());
    const std::string today = demo.Value("SELECT date('now', 'localtime')");
    // The host's dates count years from 1700: 2024-03-05 gives 324, then "03" and "05", so
    // "3240305". The "2000101" used below is 1 January 1900 in the same form.
    const std::string wqToday = std::to_string(std::stoi(today.substr(0, 4)) - 1700) + today.substr(5, 2) + today.substr(8, 2);
    EXPECT_FALSE(Text("100001", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "2000101", wqToday).Lines.empty());
    // A range of two days in 1900 holds no note, so the dates do limit the text when no days are
    // given.
    EXPECT_TRUE(Text("100001", "QB_PN:PROGRESS NOTES SUMMARY~", "", "", "2000101", "2000102").Lines.empty());
}

// Covers a patient that is not a number, a report with nothing before the "~", a day count with
// text after the digits and a start date given as a word. Each must be answered with an error, not
// with an empty report.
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
    // 5 is no lookup mode, while the next test saves 2 without an error.
    EXPECT_TRUE(demo.Call(Tallis, "QBWRP2 SAVLKUP", {L("5")}).IsError);
}

TEST_F(ReportsHost, TheLookupModeIsKeptPerUser) {
    // Before anything is saved the answer is "0", not an empty line.
    EXPECT_EQ(demo.Call(Tallis, "QBWRP2 GETLKUP").Line(0), "0");
    ASSERT_FALSE(demo.Call(Tallis, "QBWRP2 SAVLKUP", {L("2")}).IsError);
    EXPECT_EQ(demo.Call(Tallis, "QBWRP2 GETLKUP").Line(0), "2");
    // Quiller still gets the starting value, so the mode saved by Tallis was not stored for
    // everyone.
    EXPECT_EQ(demo.Call(Quiller, "QBWRP2 GETLKUP").Line(0), "0");
    EXPECT_EQ(demo.Call(Tallis, "QBWTAZQ AUTORDV").Line(0), "0");
    EXPECT_FALSE(demo.Call(Tallis, "JQW DEFERRED CLEARALL").IsError);
}

TEST_F(ReportsHost, ImagingExamsComeInTheListsPiecesWithTheirSets) {
    Result exams = demo.Call(Tallis, "QBWJX IMAGING EXAMS1", {L("100008")});
    ASSERT_FALSE(exams.IsError) << exams.Body;
    // Stops the test on a wrong count, because the table below indexes lines up to 6.
    ASSERT_EQ(exams.Lines.size(), 8u);
    struct Case {
        size_t line;
        int piece;
        const char* value;
    } cases[] = {
        {0, 1, "KESTREL VALE"},    {0, 2, "6979887.8891-1041"}, {0, 4, "CHEST 2 VIEWS PA&LAT"}, {0, 5, "1041"},
        {0, 6, "COMPLETE"},        {0, 7, "Y"},            {0, 9, "~GENERAL RADIOLOGY"},   {0, 15, "Y"},
        {0, 16, ""},               {0, 17, ""},            {1, 7, ""},                     {1, 16, "1"},
        {1, 17, "SPINE SERIES"},   {3, 16, "2"},           {3, 17, "CT CHEST ABDOMEN PELVIS W CONT"},
        {6, 15, "N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieceOf(exams.Lines[c.line], c.piece), c.value) << "line " << c.line << " piece " << c.piece;
    // the date-time as the host writes its dates: a day and a time after the point
    EXPECT_NE(PieceOf(exams.Lines[0], 3).find('.'), std::string::npos) << exams.Lines[0];
    // A patient without exams gets no lines, while a patient that is not a number is an error.
    EXPECT_TRUE(demo.Call(Tallis, "QBWJX IMAGING EXAMS1", {L("100001")}).Lines.empty());
    EXPECT_TRUE(demo.Call(Tallis, "QBWJX IMAGING EXAMS1", {L("x")}).IsError);
}

TEST_F(ReportsHost, AnExamsReportIsFoundByItsExamAndCase) {
    // Fills the fifth parameter, which Text() leaves empty, with the exam, a "#" and the case
    // number.
    auto examText = [this](const std::string& exam) {
        return demo.Call(Tallis, "QBWRP REPORT TEXT",
                         {L("100008"), L("QB_R18:IMAGING~"), L(""), L(""), L(exam), L("0"), L("0")});
    };
    EXPECT_EQ(examText("6979912.8489-1007#1007").Line(0), "Exam: ANKLE 3+ VIEWS LEFT           Case 1007");
    // The case after the "#" has to belong to the exam before it. A mismatch, or nothing after the
    // "#", gives no lines.
    EXPECT_TRUE(examText("6979912.8489#1001").Lines.empty()) << "another exam's case";
    EXPECT_TRUE(examText("6979912.8489#").Lines.empty());
    // Names another patient together with an exam of 100008; the exam must not be found through
    // its number alone.
    EXPECT_TRUE(demo.Call(Tallis, "QBWRP REPORT TEXT",
                          {L("100001"), L("QB_R18:IMAGING~"), L(""), L(""), L("6979912.8489#1007"), L("0"), L("0")})
                    .Lines.empty())
        << "another patient's exam";
}

TEST_F(ReportsHost, TheImagingListSettingsAreTheUsersElseTheSites) {
    // No row of the user's own exists yet, so this is the site's setting.
    EXPECT_EQ(demo.Call(Tallis, "QBWTPD GETIMG").Line(0), "T-730^T^100^3");
    // 1201 is Tallis: the next call by that user gives this value, while Quiller still gets the
    // site's.
    demo.store.Execute("INSERT INTO report_imaging_setting (user_ien, value) VALUES (1201, 'T-365^T^20^3')");
    EXPECT_EQ(demo.Call(Tallis, "QBWTPD GETIMG").Line(0), "T-365^T^20^3");
    EXPECT_EQ(demo.Call(Quiller, "QBWTPD GETIMG").Line(0), "T-730^T^100^3");
    // Removes every row, the site's included, after which the answer is an empty line. The
    // fallback therefore comes from this table and is not built into the host.
    demo.store.Execute("DELETE FROM report_imaging_setting");
    EXPECT_EQ(demo.Call(Tallis, "QBWTPD GETIMG").Line(0), "");
}

}  // namespace devserver::test
