// The host's discharge summaries: their lists by view, a summary created for an admission and the
// one-per-admission rule, drafts, verification and the attending, the admissions' summary states,
// the stored view and the summary calls of their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"
#include "SignonSupport.h"

namespace devserver {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// gtest builds a new fixture object for each test, so the three data sets are loaded again before
// each one. The tests call procedures through the dispatch table and then check the effect either
// through another call or directly in the store.
class SummaryCalls : public ::testing::Test {
protected:
    SummaryCalls() {
        host.store.LoadFixture("demo_viewers");
        host.store.LoadFixture("demo_documents");
        host.store.LoadFixture("demo_dcsumm");
    }
    // Builds a new session for each call, so whatever carries over between calls lies in
    // host.store. The connection number stays 1, which makes a lock and the update after it come
    // from the same connection.
    Result Tallis1(const std::string& name, std::vector<Param> params = {}) {
        Session session;
        session.Connection = 1;
        session.User = Tallis;
        session.Division = "610";
        session.Context = ChartContext;
        return ResultOf(Dispatch(host.table, {name, "0", std::move(params)}, session, host.store));
    }
    std::vector<std::string> Iens(const Result& r) {
        std::vector<std::string> iens;
        for (const std::string& line : r.Lines) iens.push_back(PieceOf(line, 1));
        return iens;
    }
    // The first parameter, 244, selects the summaries; the view test repeats the call with 3 and
    // expects an empty list. The context number picks the view by status.
    Result List(const char* dfn, int context) {
        return Tallis1("DNX DOCUMENTS BY CONTEXT", {L("244"), L(std::to_string(context)), L(dfn), L(""), L(""),
                                                   L("0"), L("0"), L("D"), L("1")});
    }
    std::string Admitted(const char* admission) {
        return host.Value("SELECT admitted_at FROM admission WHERE ien = ?1", {std::string(admission)});
    }
    // A new summary for the admission, with the attending as expected cosigner.
    Result Create(const char* dfn, const char* title, const std::string& admittedWQ) {
        // The admission is named by its admission time in .07, not by its IEN. Field 1202 is the
        // author, 1208 the expected cosigner and 1209 the attending; 1506 is 1 because a cosigner
        // is given. The reply is the new IEN alone, or "0^" and the reason for a refusal.
        return Tallis1("DNX CREATE RECORD",
                       {L(dfn), L(title), L(""), L(""), L(""),
                        M({{".07", admittedWQ}, {".09", "R"}, {"1202", "1201"}, {"1208", "1211"}, {"1506", "1"},
                           {"1209", "1211"}}),
                        L(""), L("1")});
    }
    std::string Field(const std::string& ien, const char* column) {
        // A column name cannot be a bound parameter, so it is joined into the SQL, while the IEN
        // is bound. COALESCE makes an unset column read as empty text.
        return host.Value(std::string("SELECT COALESCE(") + column + ", '') FROM document WHERE ien = ?1", {ien});
    }

    DemoDispatch host;
};

TEST_F(SummaryCalls, EachViewListsTheSummariesOfItsStatus) {
    struct Case { const char* dfn; int context; Lines iens; };
    // The IENs are compared in order, so the sorting is tested too. Views may overlap: 4804 is
    // both among the signed and among those awaiting cosignature.
    const Case cases[] = {
        {"100002", 1, {"4805", "4808", "4804", "4803"}},  // signed; the addendum under its parent
        {"100002", 2, {"4807", "4806"}},                  // hers unsigned, the draft among them
        {"100002", 3, {"4804"}},                          // waiting for her cosignature
        {"100002", 4, {"4803"}},                          // signed by her
        {"100004", 2, {"4802"}},
        {"100004", 3, {"4003"}},
    };
    for (const Case& c : cases) {
        Result listed = List(c.dfn, c.context);
        ASSERT_FALSE(listed.IsError) << listed.Body;
        EXPECT_EQ(Iens(listed), c.iens) << c.dfn << " context " << c.context;
    }
    const std::string line = List("100004", 3).Line(0);
    EXPECT_EQ(PieceOf(line, 8).rfind("Adm: ", 0), 0u) << line;
    EXPECT_EQ(PieceOf(line, 9).rfind("Dis: ", 0), 0u) << line;
    // Piece 9 holds a display text and a date separated by a semicolon; that date must equal the
    // line's own date in piece 3.
    EXPECT_EQ(PieceOf(PieceOf(line, 9), 2, ';'), PieceOf(line, 3)) << "the reference date is the discharge";
    EXPECT_TRUE(Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("1"), L("100002"), L(""), L(""), L("0"), L("0"),
                                                     L("D"), L("1")})
                    .Lines.empty())
        << "the notes' list holds no summary";
}

TEST_F(SummaryCalls, AdmissionsNameTheirSummaryAndItsState) {
    const Lines stays = Tallis1("QBWPT ADMITLST", {L("100004")}).Lines;
    ASSERT_EQ(stays.size(), 3u);
    // Piece 6 is the summary's IEN and piece 7 its state. Summary 4003, listed above as awaiting
    // cosignature, gives 1; the unsigned 4802 gives 2.
    EXPECT_EQ(PieceOf(stays[0], 4) + " " + PieceOf(stays[0], 6) + " " + PieceOf(stays[0], 7), "DIRECT 4003 1");
    EXPECT_EQ(PieceOf(stays[1], 4) + " " + PieceOf(stays[1], 6) + " " + PieceOf(stays[1], 7), "EMERGENCY 4802 2");
    const Lines none = Tallis1("QBWPT ADMITLST", {L("100001")}).Lines;
    ASSERT_FALSE(none.empty());
    // A stay without a summary has an empty piece 6 and state 0.
    EXPECT_EQ(PieceOf(none[0], 6) + "|" + PieceOf(none[0], 7), "|0");
}

TEST_F(SummaryCalls, ASummaryBelongsToOneAdmissionAndATitleMayAllowOnlyOne) {
    const std::string stay = PieceOf(Tallis1("QBWPT ADMITLST", {L("100004")}).Line(2), 1);  // 4801's, completed
    // Title 2001 is refused on this stay, yet 2004 is accepted on the same one just below, so the
    // limit depends on the title.
    Result second = Create("100004", "2001", stay);
    EXPECT_EQ(second.Body, "0^Only one discharge summary may be written for each admission.");
    Result interim = Create("100004", "2004", stay);
    // A refusal starts with "0^" and so reads as 0. The test must stop there, because the checks
    // below use the whole body as the new IEN.
    ASSERT_GT(std::stoll(PieceOf(interim.Body, 1)), 0) << interim.Body;
    // Admission 8801 was found from the time in .07. The values are joined into one string so that
    // a failure shows them all together.
    EXPECT_EQ(Field(interim.Body, "kind") + " " + Field(interim.Body, "admission_ien") + " " +
                  Field(interim.Body, "status") + " " + Field(interim.Body, "attending_ien") + " " +
                  Field(interim.Body, "cosigner_ien") + " " + Field(interim.Body, "urgency"),
              "12 8801 UNSIGNED 1211 1211 R");
    EXPECT_EQ(Field(interim.Body, "written_at"), host.Value("SELECT discharged_at FROM admission WHERE ien = 8801"))
        << "dated at the discharge";
    // This time, 1 January 2020 at 08:00, matches none of the patient's admissions.
    EXPECT_EQ(Create("100004", "2004", "3200101.08").Body,
              "0^A discharge summary must belong to one of the patient's admissions.");
    const Lines loaded =
        Tallis1("DNX LOAD RECORD FOR EDIT", {L(interim.Body), L(".01;.06;.07;.09;1202;1205;1208;1209;1301;1302;1307;1701")})
            .Lines;
    // The lines come back in the order the fields were requested, so index 4 is 1202, index 3 is
    // .09 and index 7 is 1209. Changing the request list shifts these indexes.
    EXPECT_EQ(loaded[4], "1202^1201^TALLIS,MAREN");
    EXPECT_EQ(PieceOf(loaded[3], 3), "ROUTINE");
    EXPECT_EQ(loaded[7], "1209^1211^OSTROVA,LENKA");
    // A cosigner in 1208 with 1506 at 0 is a contradiction. It comes back as an error, unlike the
    // refusals above, which are ordinary replies starting with "0^".
    EXPECT_TRUE(Tallis1("DNX CREATE RECORD", {L("100004"), L("2004"), L(""), L(""), L(""),
                                              M({{".07", stay}, {"1202", "1201"}, {"1208", "1211"}, {"1506", "0"}}),
                                              L(""), L("1")})
                    .IsError)
        << "1506 must agree with 1208";
}

TEST_F(SummaryCalls, ASaveKeepsADraftOrSendsItOnForVerification) {
    struct Case { const char* title; std::vector<std::pair<std::string, std::string>> fields; const char* status; };
    // The status is checked after the update. With .05 set to 3 the summary stays a draft; without
    // it, title 2002 goes on to UNSIGNED and title 2003 to UNVERIFIED. The title parameters read
    // at the end of the test differ in the same way.
    const Case cases[] = {
        {"2002", {{".05", "3"}, {"1202", "1201"}}, "UNRELEASED"},
        {"2002", {{"1202", "1201"}}, "UNSIGNED"},
        {"2003", {{"1202", "1201"}}, "UNVERIFIED"},
    };
    const Lines stays = Tallis1("QBWPT ADMITLST", {L("100002")}).Lines;
    size_t next = 0;
    for (const Case& c : cases) {
        // each case on a stay of its own; 4807's (unreleased) stay already has title 2001 only
        const std::string stay = PieceOf(stays[next++], 1);
        Result created = Create("100002", c.title, stay);
        ASSERT_GT(std::stoll(PieceOf(created.Body, 1)), 0) << created.Body;
        EXPECT_EQ(Tallis1("DNX UPDATE RECORD", {L(created.Body), M(c.fields)}).Body, created.Body);
        EXPECT_EQ(Field(created.Body, "status"), c.status) << c.title;
    }
    EXPECT_EQ(PieceOf(Tallis1("DNX SIGN RECORD", {L("4807"), L("x")}).Body, 1), "1") << "a draft is not signed";
    EXPECT_EQ(Tallis1("DNX GET DOCUMENT PARAMETERS", {L("0"), L("2002")}).Body.substr(0, 9), "2002^1^0^");
    EXPECT_EQ(Tallis1("DNX GET DOCUMENT PARAMETERS", {L("0"), L("2003")}).Body.substr(0, 9), "2003^0^1^");
}

TEST_F(SummaryCalls, TheAttendingChangesWithTheExpectedCosigner) {
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4806")}).Body, "0");
    EXPECT_EQ(Tallis1("DNX UPDATE RECORD", {L("4806"), M({{"1209", "1211"}, {"1208", "1211"}, {"1506", "1"}})}).Body,
              "4806");
    EXPECT_EQ(Field("4806", "attending_ien") + " " + Field("4806", "cosigner_ien"), "1211 1211");
    // An empty 1208 clears the cosigner, and 1506 goes to 0 with it. The expected text "1201 "
    // ends in a space because the second column is now empty.
    EXPECT_EQ(Tallis1("DNX UPDATE RECORD", {L("4806"), M({{"1209", "1201"}, {"1208", ""}, {"1506", "0"}})}).Body,
              "4806");
    EXPECT_EQ(Field("4806", "attending_ien") + " " + Field("4806", "cosigner_ien"), "1201 ");
    EXPECT_EQ(Field("4806", "status"), "UNSIGNED") << "changing the attending releases nothing";
}

TEST_F(SummaryCalls, StoredViewAttendingDischargeAndUrgencies) {
    // Read before anything is saved, this is the view the user starts with. The saved text must
    // then come back exactly as sent, empty pieces included.
    EXPECT_EQ(Tallis1("QBWDNX GET DCSUMM CONTEXT", {L("1201")}).Body, ";;1;;0;0;R;0;0;;;");
    EXPECT_EQ(Tallis1("QBWDNX SAVE DCSUMM CONTEXT", {L(";;2;;50;0;R;1;0;;;")}).Body, "1");
    EXPECT_EQ(Tallis1("QBWDNX GET DCSUMM CONTEXT", {L("1201")}).Body, ";;2;;50;0;R;1;0;;;");
    // Two pieces, where a view has twelve, are refused.
    EXPECT_TRUE(Tallis1("QBWDNX SAVE DCSUMM CONTEXT", {L("1;2")}).IsError);
    EXPECT_TRUE(Tallis1("QBWDNX GET DCSUMM CONTEXT", {L("1202")}).IsError) << "another user's view";
    EXPECT_EQ(PieceOf(Tallis1("QBQPT ATTENDING/PRIMARY", {L("100004")}).Body, 1, ';'), "1211^OSTROVA,LENKA");
    const Lines stays = Tallis1("QBWPT ADMITLST", {L("100004")}).Lines;
    EXPECT_EQ(Tallis1("QBWPT DISCHARGE", {L("100004"), L(PieceOf(stays[0], 1))}).Body, "0") << "still admitted";
    // The discharge time is compared with the one shown in the second line of the signed list, so
    // two procedures must agree on the same stay. Both fixed indexes depend on the order of the
    // demo data.
    EXPECT_EQ(Tallis1("QBWPT DISCHARGE", {L("100004"), L(PieceOf(stays[2], 1))}).Body,
              PieceOf(PieceOf(List("100004", 1).Line(1), 9), 2, ';'));
    EXPECT_EQ(Tallis1("DNX GET DS URGENCIES").Lines, (Lines{"R^ROUTINE", "P^PRIORITY", "S^STAT"}));
}

TEST_F(SummaryCalls, TheVerifyTitleQuestionReadsTheOneSetting) {
    // The value is stored under the QBWOR name but asked for under the QBWQB name, so an answer of
    // 1 shows that both lead to one setting. USR.1201 is the user Tallis1 signs on as.
    host.store.Execute(
        "INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES ('USR.1201', 'QBWOR VERIFY NOTE TITLE', '1', '1')");
    EXPECT_EQ(Tallis1("QBWU PARAM", {L("QBWQB VERIFY NOTE TITLE")}).Body, "1");
}

}  // namespace
}  // namespace devserver
