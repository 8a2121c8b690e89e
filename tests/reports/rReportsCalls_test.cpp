// The report area's server calls against the in-process host: the parameters each sends in its
// order (read back from the host's call log), the sections of the report lists and their cache,
// the qualifier forms, the remote-data calls and the reformatted lists.
#include <gtest/gtest.h>

#include "frame/ViewersFixture.h"
#include "platform/rtl/SysUtils.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// The report lists are cached outside the fixture, so they are released before and after each
// test. Otherwise a test that sets its own reply could be given the lists another test had loaded.
// The patient is selected here because the calls send the current patient's DFN.
class ReportCallsTest : public ViewersTest {
protected:
    ReportCallsTest() {
        FHost.DataStore().LoadFixture("demo_reports");
        ReleaseReportLists();
        SelectPatient("100001");
    }
    ~ReportCallsTest() override { ReleaseReportLists(); }

    // The literals (or list values) of the last call of that name.
    Lines SentTo(const std::string& Name) const {
        Lines sent;
        for (const devserver::CallRecord& call : FHost.Calls()) {
            if (call.Name != Name) continue;
            // Cleared at each match, so the last call of the name wins. The result is also empty
            // when the name was never called, so an empty result alone does not prove that a call
            // was made.
            sent.clear();
            for (const devserver::Param& p : call.Params) sent.push_back(p.Value);
        }
        return sent;
    }
    int CallsOf(const std::string& Name) const {
        int count = 0;
        // The comparison counts as 0 or 1, so the sum is the number of calls with exactly this
        // name.
        for (const devserver::CallRecord& call : FHost.Calls()) count += call.Name == Name;
        return count;
    }
    // Answers Name with fixed lines.
    void Answer(const std::string& Name, Lines Reply) {
        // The lines are captured by value because the handler runs later, after this function's
        // parameter is gone.
        FHost.On(Name, [Reply](const devserver::Request&) { return devserver::Reply::Lines(Reply); });
    }
    static Lines Of(const rtl::TStrings& List) {
        Lines lines;
        for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
        return lines;
    }
    // Relative dates such as T-30 depend on the current day, so the expected text is worked out
    // when the test runs and not written as a fixed date.
    static std::string WQ(const std::string& Relative) { return rtl::FloatToStr(StrToWQDateTime(Relative)); }
};

}  // namespace

// The first letter of the qualifier chooses the parameter that is filled: d the days, h the type
// and i the exam. Any other text, or none, leaves all three empty. In d30;50 the 30 goes to the
// days, while the 50 is added to the report's own parameter as ;;;50.
TEST_F(ReportCallsTest, ReportTextSendsTheQualifierAsItsParts) {
    Answer("ZZ REPORT", {"text"});
    struct Case {
        const char* qualifier;
        const char* tag;
        Lines sent;   // after the DFN: report, type, days, exam (dates checked below)
    } cases[] = {
        {"d30;50", "TAG", {"QB_X:X~TAG;;;50", "", "30", ""}},
        {"d7", "TAG", {"QB_X:X~TAG", "", "7", ""}},
        {"h7:BRIEF CLINICAL", "", {"QB_X:X~", "7:BRIEF CLINICAL", "", ""}},
        {"i3240105.1", "", {"QB_X:X~", "", "", "3240105.1"}},
        {"x", "A;B", {"QB_X:X~A;B", "", "", ""}},
        {"", "", {"QB_X:X~", "", "", ""}},
    };
    for (const Case& c : cases) {
        rtl::TStringList text;
        LoadReportText(&text, "QB_X:X", c.qualifier, c.tag, "ZZ REPORT");
        EXPECT_EQ(Of(text), Lines{"text"});
        Lines sent = SentTo("ZZ REPORT");
        // Must hold before the lines below, which take elements 1 to 4 as a range and then index
        // up to 6.
        ASSERT_EQ(sent.size(), 7u) << c.qualifier;
        EXPECT_EQ(sent[0], "100001");
        EXPECT_EQ(Lines(sent.begin() + 1, sent.begin() + 5), c.sent) << c.qualifier;
        // None of these qualifiers names a date range, so both dates go out as 0.
        EXPECT_EQ(sent[5], "0") << c.qualifier;
        EXPECT_EQ(sent[6], "0") << c.qualifier;
    }
}

TEST_F(ReportCallsTest, ARangeGivenBackwardsFetchesTheOrderedRange) {
    Answer("ZZ REPORT", {"text"});
    rtl::TStringList text;
    // A qualifier of two dates and a number is a range. The number, 10, is added to the report
    // parameter in the same way as the 50 of d30;50.
    LoadReportText(&text, "QB_X:X", "T-30;T;10", "TAG", "ZZ REPORT");
    const Lines ordered = SentTo("ZZ REPORT");
    LoadReportText(&text, "QB_X:X", "T;T-30;10", "TAG", "ZZ REPORT");
    const Lines reversed = SentTo("ZZ REPORT");
    EXPECT_EQ(ordered, reversed);
    ASSERT_EQ(ordered.size(), 7u);
    EXPECT_EQ(ordered[1], "QB_X:X~TAG;;;10");
    EXPECT_EQ(ordered[5], WQ("T-30"));
    EXPECT_EQ(ordered[6], WQ("T"));
    // Equality of the two calls alone would also hold if both were sent backwards, so the order is
    // checked as numbers too.
    EXPECT_LT(std::stod(ordered[5]), std::stod(ordered[6]));
}

TEST_F(ReportCallsTest, ADefinitionWithoutAProcedureSaysSoAndCallsNothing) {
    const size_t before = FHost.Calls().size();
    rtl::TStringList text;
    // The old line must be gone afterwards, which shows that the message replaces the list's
    // content and is not added to it.
    text.Add("old");
    LoadReportText(&text, "QB_X:X", "", "", "");
    EXPECT_EQ(Of(text), (Lines{"RPC is missing from report definition (file 101.24).", "Please contact Technical Support."}));
    EXPECT_EQ(FHost.Calls().size(), before);
}

TEST_F(ReportCallsTest, ReportListsAreCutIntoSectionsAndAskedOnce) {
    Answer("QBWRP REPORT LISTS", {"[DATE RANGES]", "d7^ONE WEEK", "d30^ONE MONTH", "$$END", "[REPORT LIST]",
                                  "QB_DS^DISCHARGE SUMMARY", "$$END"});
    rtl::TStringList dates, types;
    ListReportDateRanges(&dates);
    ListHealthSummaryTypes(&types);
    // With 1 the types are listed from the cached reply. With 0, further down, the caller's list
    // is left as it was.
    HealthSummaryCheck(&types, "1");
    ListReportDateRanges(&dates);
    // Only the label changes case: d7^ONE WEEK becomes d7^One Week, and the code before the caret
    // stays the same.
    EXPECT_EQ(Of(dates), (Lines{"d7^One Week", "d30^One Month"}));
    EXPECT_TRUE(Of(types).empty());   // the reply had no such section
    EXPECT_EQ(CallsOf("QBWRP REPORT LISTS"), 1);
    rtl::TStringList untouched;
    untouched.Add("kept");
    HealthSummaryCheck(&untouched, "0");
    EXPECT_EQ(Of(untouched), Lines{"kept"});
}

TEST_F(ReportCallsTest, AFailedLoadOfTheListsIsAskedAgain) {
    FHost.On("QBWRP REPORT LISTS", [](const devserver::Request&) { return devserver::Reply::Error("busy"); });
    rtl::TStringList dates;
    // An error reply must not count as loaded. If the failed attempt were cached, the next request
    // would find no ranges and the host would not be asked a second time.
    EXPECT_ANY_THROW(ListReportDateRanges(&dates));
    FServerErrors.clear();
    Answer("QBWRP REPORT LISTS", {"[DATE RANGES]", "d1^TODAY", "$$END"});
    ListReportDateRanges(&dates);
    EXPECT_EQ(Of(dates), Lines{"d1^Today"});
    EXPECT_EQ(CallsOf("QBWRP REPORT LISTS"), 2);
}

// Section [A] ends at its mark, while [B] has none and runs to the last line. A section that is
// not in the reply gives an empty list and no error. The mixed flag turns TWO LINES into Two Lines
// and leaves three as it is.
TEST_F(ReportCallsTest, SectionExtractionStopsAtTheEndMarkOrTheReplysEnd) {
    rtl::TStringList reply;
    for (const char* line : {"[A]", "one", "$$END", "[B]", "TWO LINES", "three"}) reply.Add(line);
    struct Case {
        const char* section;
        bool mixed;
        Lines want;
    } cases[] = {
        {"[A]", false, {"one"}},
        {"[B]", false, {"TWO LINES", "three"}},
        {"[B]", true, {"Two Lines", "three"}},
        {"[C]", false, {}},
    };
    for (const Case& c : cases) {
        rtl::TStringList dest;
        ExtractReportSection(&reply, c.section, c.mixed, &dest);
        EXPECT_EQ(Of(dest), c.want) << c.section;
    }
}

TEST_F(ReportCallsTest, TheTreesComeFromTheHostWithTheirNestingLinesInCase) {
    rtl::TStringList reports, labs;
    ListReports(&reports);
    ListLabReports(&labs);
    ASSERT_GT(reports.Count(), 10);
    // each line is cut to its first 20 pieces, so shorter lines come padded to them
    EXPECT_EQ(reports[0], "[PARENT START]^QB_CLIN^Clinical Reports^^^^^^M^0" + std::string(10, '^'));
    // The host's line has 11 pieces, so nine more carets bring it to 20. The report line above has
    // 10 pieces and gets ten.
    EXPECT_EQ(Of(labs)[0], "1^Most Recent^;;;0^^^^^R^0^^1" + std::string(9, '^'));
    // Both trees use the same procedure. The labs were asked for last, so LABS is the parameter
    // found.
    EXPECT_EQ(SentTo("QBWRP3 EXPAND COLUMNS"), Lines{"LABS"});
    Answer("QBWRP3 EXPAND COLUMNS", {"[REPORT LIST]", "1^2^3^4^5^6^7^8^9^10^11^12^13^14^15^16^17^18^19^20^21^22", "$$END"});
    // The tree was already loaded once in this test, yet the new reply is used, so the trees are
    // not cached as the report lists are. Of its 22 pieces the last two are cut off.
    ListReports(&reports);
    EXPECT_EQ(Of(reports), Lines{"1^2^3^4^5^6^7^8^9^10^11^12^13^14^15^16^17^18^19^20"});
}

TEST_F(ReportCallsTest, RemoteQueriesSendTheSiteThePatientAndTheRemoteParameter) {
    Answer("JQW REMOTE RPC", {"H123"});
    Answer("JQW DIRECT RPC", {"direct data"});
    rtl::TStringList dest;
    RemoteQuery(&dest, "660", "QB_DS:DS", "TAG", "QBWRP REPORT TEXT", "7:BRIEF", "30", "", 3240101, 3240131.2359);
    EXPECT_EQ(Of(dest), Lines{"H123"});
    // Without an ICN the expected patient parameter would be just the DFN and a semicolon, and the
    // test would not show that the ICN is sent.
    ASSERT_FALSE(Patient->ICN().empty());
    // Three values change on their way out: the patient goes as DFN;ICN, the report gets ;1 in
    // front of its tag, and the colon in 7:BRIEF becomes a semicolon.
    const Lines want = {"660", "QBWRP REPORT TEXT", "0", "100001;" + Patient->ICN(), "QB_DS:DS;1~TAG", "7;BRIEF",
                        "30", "", "3240101", "3240131.2359"};
    EXPECT_EQ(SentTo("JQW REMOTE RPC"), want);
    DirectQuery(&dest, "660", "QB_DS:DS", "TAG", "QBWRP REPORT TEXT", "7:BRIEF", "30", "", 3240101, 3240131.2359);
    // The direct call sends the same ten parameters and differs only in its procedure. Its reply
    // is the data, where the remote query above got back the handle H123.
    EXPECT_EQ(SentTo("JQW DIRECT RPC"), want);
    EXPECT_EQ(Of(dest), Lines{"direct data"});
}

// No lines and a single empty line both count as no data. Two empty lines are passed on unchanged,
// so it is not enough that all the text is blank.
TEST_F(ReportCallsTest, EmptyRemoteDataReadsNoDataFound) {
    struct Case {
        Lines reply;
        Lines want;
    } cases[] = {
        {{}, {"No data found."}},
        {{""}, {"No data found."}},
        {{"", ""}, {"", ""}},
        {{"a"}, {"a"}},
    };
    for (const Case& c : cases) {
        Answer("JQW REMOTE GETDATA", c.reply);
        rtl::TStringList dest;
        GetRemoteData(&dest, "H1", "item");
        EXPECT_EQ(Of(dest), c.want);
        EXPECT_EQ(SentTo("JQW REMOTE GETDATA"), Lines{"H1"});   // the item is not sent
    }
}

TEST_F(ReportCallsTest, SmallCallsSendTheirParametersInOrder) {
    Answer("JQW REMOTE STATUS CHECK", {"1^Done", "ignored"});
    Answer("QBWRP4 ZUQ MODIFY", {"x"});
    Answer("QBWCH SAVECOL", {"1"});
    Answer("QBWRP COLUMN HEADERS", {"Date^0", "Result^1"});
    Answer("QBWRP2 HS FILE LOOKUP", {"1^ASPIRIN TABLET"});
    Answer("QBWRP2 HS REPORT TEXT", {"summary"});
    // Only the first line of the reply is returned, and the second is dropped.
    EXPECT_EQ(GetRemoteStatus("H9"), "1^Done");
    EXPECT_EQ(SentTo("JQW REMOTE STATUS CHECK"), Lines{"H9"});
    rtl::TStringList dest;
    ModifyZUQData(&dest, "H9", "QB_DS:DS");
    EXPECT_EQ(SentTo("QBWRP4 ZUQ MODIFY"), (Lines{"H9", "QB_DS:DS"}));
    SaveColumnSizes("101^40,0,");
    EXPECT_EQ(SentTo("QBWCH SAVECOL"), Lines{"101^40,0,"});
    ColumnHeaders(&dest, "101");
    EXPECT_EQ(SentTo("QBWRP COLUMN HEADERS"), Lines{"101"});
    EXPECT_EQ(Of(dest), (Lines{"Date^0", "Result^1"}));
    auto page = HSFileLookup("50", "ASP", -1);
    EXPECT_EQ(SentTo("QBWRP2 HS FILE LOOKUP"), (Lines{"50", "ASP", "-1"}));
    EXPECT_EQ(Of(*page), Lines{"1^Aspirin Tablet"});
    rtl::TStringList components;
    components.Add("12^^10^^^^^");
    HSReportText(&dest, &components);
    // SentTo reads only a parameter's plain value, so the component list has to be taken from the
    // call record itself. The components go first and the DFN second.
    const auto calls = FHost.Calls();
    ASSERT_EQ(calls.back().Name, "QBWRP2 HS REPORT TEXT");
    ASSERT_EQ(calls.back().Params.size(), 2u);
    ASSERT_EQ(calls.back().Params[0].List.size(), 1u);
    EXPECT_EQ(calls.back().Params[0].List[0].second, "12^^10^^^^^");
    EXPECT_EQ(calls.back().Params[1].Value, "100001");
}

TEST_F(ReportCallsTest, TheDemoHostAnswersTheLookupModeAndTheRemoteSwitches) {
    EXPECT_EQ(GetAdhocLookup(), 0);
    SetAdhocLookup(2);
    EXPECT_EQ(GetAdhocLookup(), 2);
    EXPECT_EQ(AutoRDV(), "0");
    EXPECT_EQ(ZUQActive(), "0");
    RemoteQueryAbortAll();
    EXPECT_EQ(CallsOf("JQW DEFERRED CLEARALL"), 1);
    Answer("QBWRP2 GETLKUP", {});
    // An empty reply reads as mode 0, although 2 was stored just before.
    EXPECT_EQ(GetAdhocLookup(), 0);
}

TEST(ReportListLines, AreReformattedForTheirListViews) {
    struct Case {
        std::string (*reformat)(const std::string&);
        const char* line;
        const char* want;
    } cases[] = {
        {ImagingExamLine, "660^88^3240105.143^CHEST 2 VIEWS^Complete^Final^Y^x^1~DR ROE,ANN^10^11^12^13^14^15^16^17",
         "660^i88^01/05/2024 14:30^CHEST 2 VIEWS^Final - Abnormal^Dr Roe,Ann^Complete^[+]^15^16^17"},
        {ImagingExamLine, "660^89^3240105^HAND^Complete^Final^N",
         "660^i89^01/05/2024 00:00^HAND^FinalN^^Complete^[+]^^^"},
        {ProcedureLine, "660^77^EKG^4^5^6^7^JAN 5,2024@14:30^Complete", "660^i77^01/05/2024 14:30^EKG^Complete^[+]"},
        {ProcedureLine, "660^78^EKG^4^5^6^7^JAN X,2024@09:00^Complete", "660^i78^^EKG^Complete^[+]"},
        {ProcedureLine, "660^79^EKG^4^5^6^7^^Complete", "660^i79^^EKG^Complete^[+]"},
        {NutrAssessmentLine, "660^x^3240105.1", "660^i3240105.1^3240105.1"},
        {SurgeryReportLine, "660^55^3240105.0930^CHOLECYSTECTOMY^ROE,ANN^+", "660^i55^01/05/2024 09:30^CHOLECYSTECTOMY^ROE,ANN^[+]"},
        {SurgeryReportLine, "660^56^3240105^HERNIA REPAIR^ROE,ANN^", "660^i56^01/05/2024^HERNIA REPAIR^ROE,ANN"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reformat(c.line), c.want) << c.line;
}

TEST_F(ReportCallsTest, ListCallsSendThePatientAndReformatEachLine) {
    // The second line has a day that cannot be read. Its date comes out empty while the line
    // itself is kept and the first one is not affected.
    Answer("QBWWK PATIENT PROCEDURES1", {"660^77^EKG^4^5^6^7^JAN 5,2024@14:30^Complete", "660^78^ECHO^4^5^6^7^JAN Y,2024@1^Pending"});
    rtl::TStringList dest;
    ListProcedures(&dest);
    EXPECT_EQ(SentTo("QBWWK PATIENT PROCEDURES1"), Lines{"100001"});
    EXPECT_EQ(Of(dest), (Lines{"660^i77^01/05/2024 14:30^EKG^Complete^[+]", "660^i78^^ECHO^Pending^[+]"}));
}

}  // namespace zelt::test
