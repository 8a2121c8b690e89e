// The host's surgery procedures against the demo cases of ASHFORD,MIRA J: the case list with its
// reports, one case, the non-O.R. flag and the saved views.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// GoogleTest builds a new fixture object for each test, so the constructor loads the demo data
// afresh and the views and documents saved by one test do not reach the next.
class SurgeryCalls : public ::testing::Test {
protected:
    SurgeryCalls() {
        host.store.LoadFixture("demo_documents");
        host.store.LoadFixture("demo_surgery");
    }
    DemoDispatch host;
};

TEST_F(SurgeryCalls, ListGivesCasesNewestFirstEachFollowedByItsReports) {
    const Result r = host.Call(Tallis, "QBWXV LIST", {L("100001"), L(""), L(""), L("1"), L("0")});
    ASSERT_FALSE(r.IsError) << r.Body;
    std::vector<std::string> cases;
    // Piece 10 tells the two kinds of line apart: a report or addendum names its case there, as in
    // "7304;XVF(", while a case leaves it empty.
    for (const std::string& line : r.Lines)
        if (PieceOf(line, 10).empty()) cases.push_back(PieceOf(line, 1));
    EXPECT_EQ(cases, (std::vector<std::string>{"7301", "7302", "7303", "7304", "7305"}));
    // a case: surgeon IEN;name, the non-O.R. mark, children mark and the context as parent
    const std::string c7304 = r.Lines[std::find_if(r.Lines.begin(), r.Lines.end(), [](const std::string& l) {
                                           return PieceOf(l, 1) == "7304";
                                       }) - r.Lines.begin()];
    EXPECT_EQ(PieceOf(c7304, 4), "1211;OSTROVA,LENKA");
    EXPECT_EQ(PieceOf(c7304, 6), "1");
    EXPECT_EQ(PieceOf(c7304, 13), "+");
    EXPECT_EQ(PieceOf(c7304, 14), "1");
    // its report with images and an addendum, then the addendum under the report
    bool report = false, addendum = false;
    // Piece 14 holds the parent, which makes a tree: 4855 sits under 4854, 4854 under case 7304,
    // and the case under context 1. Piece 10 names the case at both document levels.
    for (const std::string& line : r.Lines) {
        if (PieceOf(line, 1) == "4854") {
            report = true;
            EXPECT_EQ(PieceOf(line, 10), "7304;XVF(");
            EXPECT_EQ(PieceOf(line, 11), "2");
            EXPECT_EQ(PieceOf(line, 13), "+");
            EXPECT_EQ(PieceOf(line, 14), "7304");
            EXPECT_EQ(PieceOf(line, 5), "1211;OSTROVA,LENKA;OSTROVA,LENKA");
        }
        if (PieceOf(line, 1) == "4855") {
            addendum = true;
            EXPECT_EQ(PieceOf(line, 2), "Addendum to ENDOSCOPY PROCEDURE REPORT");
            EXPECT_EQ(PieceOf(line, 10), "7304;XVF(");
            EXPECT_EQ(PieceOf(line, 14), "4854");
        }
    }
    // The checks above run only if their line turns up, so without these flags a list lacking both
    // documents would pass.
    EXPECT_TRUE(report && addendum);
}

TEST_F(SurgeryCalls, ListKeepsTheNewestCasesUnderAMaximumAndWithinTheDates) {
    const Result two = host.Call(Tallis, "QBWXV LIST", {L("100001"), L(""), L(""), L("1"), L("2")});
    int cases = 0;
    // Adds 1 for each case line and 0 for a report line, so the maximum of 2 is measured in cases,
    // however many reports come with them.
    for (const std::string& line : two.Lines) cases += PieceOf(line, 10).empty();
    EXPECT_EQ(cases, 2);
    // a date range reaching back 100 days takes in the two newest cases only
    const std::string early = host.Value("SELECT (strftime('%Y', 'now', 'localtime', '-100 days') - 1700) || "
                                         "strftime('%m%d', 'now', 'localtime', '-100 days')");
    // The start date is the year less 1700 followed by month and day, so 15 March 2025 is 3250315.
    // It is worked out from today's date, and the end date is left empty.
    const Result ranged = host.Call(Tallis, "QBWXV LIST", {L("100001"), L(early), L(""), L("1"), L("0")});
    ASSERT_FALSE(ranged.IsError) << early << " " << ranged.Body;
    cases = 0;
    for (const std::string& line : ranged.Lines) cases += PieceOf(line, 10).empty();
    EXPECT_EQ(cases, 2);
    // a patient without cases: no lines
    const Result none = host.Call(Tallis, "QBWXV LIST", {L("100008"), L(""), L(""), L("1"), L("0")});
    // Having no cases is an ordinary answer with an empty body, not an error.
    EXPECT_FALSE(none.IsError);
    EXPECT_EQ(none.Body, "");
}

TEST_F(SurgeryCalls, OneCaseOfAReportOrAddendumAndTheNonORFlag) {
    // The first is a report and the second its addendum. Asking by either must lead to the same
    // case, with the case line first and three lines in all.
    for (const char* doc : {"4854", "4855"}) {
        const Result r = host.Call(Tallis, "QBWXV ONECASE", {L(doc)});
        ASSERT_FALSE(r.IsError) << r.Body;
        ASSERT_EQ(r.Lines.size(), 3u) << doc;
        EXPECT_EQ(PieceOf(r.Line(0), 1), "7304");
    }
    EXPECT_TRUE(host.Call(Tallis, "QBWXV ONECASE", {L("4701")}).IsError);  // a progress note
    EXPECT_EQ(host.Call(Tallis, "QBWXV IS NON-OR PROCEDURE", {L("7304")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWXV IS NON-OR PROCEDURE", {L("7302")}).Body, "0");
    // An unknown case is an error, so callers can tell it from the "0" of a case that exists but
    // lacks the mark.
    EXPECT_TRUE(host.Call(Tallis, "QBWXV IS NON-OR PROCEDURE", {L("9999")}).IsError);
}

TEST_F(SurgeryCalls, SavedViewIsTheUsersOwn) {
    // The demo data holds a saved view for this user and none for the other, whose answer is an
    // empty body.
    EXPECT_EQ(host.Call(Tallis, "QBWXV GET SURG CONTEXT", {L(Tallis)}).Body, ";;1;T;100;0");
    EXPECT_EQ(host.Call(Quiller, "QBWXV GET SURG CONTEXT", {L(Quiller)}).Body, "");
    // The user asked about must be the caller: the same request succeeds above when its owner
    // makes it.
    EXPECT_TRUE(host.Call(Quiller, "QBWXV GET SURG CONTEXT", {L(Tallis)}).IsError);
    // Saving passes no user, so the view goes to whoever calls. The next line reads it back
    // unchanged under that user's own number.
    EXPECT_EQ(host.Call(Quiller, "QBWXV SAVE SURG CONTEXT", {L("T-30;T;5;S;20;1")}).Body, "1");
    EXPECT_EQ(host.Call(Quiller, "QBWXV GET SURG CONTEXT", {L(Quiller)}).Body, "T-30;T;5;S;20;1");
    // A view has six pieces separated by semicolons; this one has two and is refused.
    EXPECT_TRUE(host.Call(Quiller, "QBWXV SAVE SURG CONTEXT", {L("T-30;T")}).IsError);
}

TEST_F(SurgeryCalls, TitleListsFollowTheReportClass) {
    const Result nonOR =
        host.Call(Tallis, "DNX LONG LIST SURGERY TITLES", {L(""), L("1"), L("PROCEDURE REPORT (NON-O.R.)")});
    const Result operations = host.Call(Tallis, "DNX LONG LIST SURGERY TITLES", {L(""), L("1"), L("SURGICAL REPORTS")});
    // Compares the whole first piece of each line, so a number that merely appears elsewhere in a
    // title cannot match.
    auto has = [](const Result& r, const char* ien) {
        return std::any_of(r.Lines.begin(), r.Lines.end(), [&](const std::string& l) { return PieceOf(l, 1) == ien; });
    };
    // Each title is looked for in both lists, because a procedure that ignored the class and
    // returned every title would pass the positive checks alone.
    EXPECT_TRUE(has(nonOR, "1032"));
    EXPECT_FALSE(has(nonOR, "1014"));
    EXPECT_TRUE(has(operations, "1014"));
    EXPECT_FALSE(has(operations, "1032"));
}

TEST_F(SurgeryCalls, AReportCreatedForACaseIsListedUnderItAndSoIsItsAddendum) {
    // The 1405 entry ties the new document to its case, in the same form the list gives back in
    // piece 10. On success the body is the new document's number, used below as a key.
    const Result created = host.Call(
        Tallis, "DNX CREATE RECORD",
        {L("100001"), L("1014"), L(""), L(""), L(""),
         M({{"1202", "1201"}, {"1301", "3261230.09"}, {"1205", "12"}, {"1405", "7301;XVF("}}), L("12;3261228.094;H"),
         L("1")});
    ASSERT_FALSE(created.IsError) << created.Body;
    const std::string ien = created.Body;
    EXPECT_EQ(host.Value("SELECT kind || ' ' || surgery_case_ien FROM document WHERE ien = ?1", {ien}), "18 7301");
    // A maximum of 1 leaves only the newest case, 7301, so the whole answer can be compared: the
    // case under context 1, then the new report under 7301.
    const Result list = host.Call(Tallis, "QBWXV LIST", {L("100001"), L(""), L(""), L("1"), L("1")});
    std::vector<std::string> ids;
    for (const std::string& line : list.Lines) ids.push_back(PieceOf(line, 1) + ">" + PieceOf(line, 14));
    EXPECT_EQ(ids, (std::vector<std::string>{"7301>1", ien + ">7301"}));
    // an addendum to a signed report may name its case and no other; it is listed under the report
    EXPECT_EQ(PieceOf(host.Call(Tallis, "DNX CREATE ADDENDUM RECORD",
                                {L("4851"), M({{"1202", "1201"}, {"1301", "3261230.1"}, {"1405", "7301;XVF("}})})
                          .Body,
                      1),
              "0");
    // Report 4851 belongs to case 7302. The same request naming 7301 was answered with "0" in its
    // first piece; naming the report's own case goes through.
    const Result addendum = host.Call(Tallis, "DNX CREATE ADDENDUM RECORD",
                                      {L("4851"), M({{"1202", "1201"}, {"1301", "3261230.1"}, {"1405", "7302;XVF("}})});
    ASSERT_FALSE(addendum.IsError) << addendum.Body;
    // This procedure can refuse in an ordinary body starting "0^" without setting IsError, so both
    // have to be checked before the body is used as a document number.
    ASSERT_NE(addendum.Body.rfind("0^", 0), 0u) << addendum.Body;
    // The addendum gets the same kind, 18, as the report created above, and addendum_to points at
    // the report, not at the case.
    EXPECT_EQ(host.Value("SELECT kind || ' ' || addendum_to FROM document WHERE ien = ?1", {addendum.Body}), "18 4851");
    const Result one = host.Call(Tallis, "QBWXV ONECASE", {L(addendum.Body)});
    // All three pieces must match on one line: the new document itself, its parent report 4851 and
    // the case 7302 it took over from the request.
    EXPECT_TRUE(std::any_of(one.Lines.begin(), one.Lines.end(), [&](const std::string& l) {
        return PieceOf(l, 1) == addendum.Body && PieceOf(l, 14) == "4851" && PieceOf(l, 10) == "7302;XVF(";
    })) << one.Body;
    // a report names no other patient's case
    EXPECT_TRUE(host.Call(Tallis, "DNX CREATE RECORD",
                          {L("100008"), L("1014"), L(""), L(""), L(""),
                           M({{"1202", "1201"}, {"1301", "3261230.09"}, {"1405", "7301;XVF("}}), L(""), L("1")})
                    .IsError);
}

}  // namespace
}  // namespace devserver
