// The host's graph procedures through the graph server calls: who may change the public
// setting and views, storing and deleting views, and what a patient's graph data hold.
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "graphs/rGraphs.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// A null list comes back as an empty vector, so a comparison with empty doesn't tell the two
// apart.
std::vector<std::string> LinesOf(const rtl::TStrings* list) {
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->Count(); ++i) lines.push_back(list->Strings(i));
    return lines;
}

std::unique_ptr<rtl::TStringList> ListOf(const std::vector<std::string>& lines) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const std::string& line : lines) list->Add(line);
    return list;
}

class HostGraphs : public GraphsTest {
protected:
    // The codes are passed on so that a derived fixture can sign on as another user.
    explicit HostGraphs(const std::string& Codes = PhysicianCodes) : GraphsTest(Codes) {}
    // Reads the store directly, past the server calls under test. Owner "0" is the public setting,
    // otherwise it is the user's number; a setting that isn't there reads as "".
    std::string Stored(const std::string& Owner) {
        return FHost.DataStore().QueryValue("SELECT setting FROM graph_setting WHERE owner = " + Owner).value_or("");
    }
};

class NurseHostGraphs : public HostGraphs {
protected:
    NurseHostGraphs() : HostGraphs(NurseCodes) {}
};

TEST_F(NurseHostGraphs, RefusesPublicChangesFromAUserWhoIsNoPublicEditor) {
    EXPECT_FALSE(rpcPublicEdit());
    // The setting and the number of views are taken before the refused calls, so the checks below
    // show that a refusal also left the store alone.
    const std::string publicSetting = Stored("0");
    const int views = std::stoi(*FHost.DataStore().QueryValue("SELECT count(*) FROM graph_view"));
    const auto items = ListOf({"63~1~|"});
    EXPECT_THROW(rpcSetGraphSettings("63|A|0|5|90|0|100|1000|8|8|", "1"), rtl::Exception);
    EXPECT_THROW(rpcSetGraphProfile("RENAL FUNCTION", "1", *items), rtl::Exception);
    EXPECT_THROW(rpcDeleteGraphProfile("RENAL FUNCTION", "1"), rtl::Exception);
    EXPECT_EQ(Stored("0"), publicSetting);
    EXPECT_EQ(std::stoi(*FHost.DataStore().QueryValue("SELECT count(*) FROM graph_view")), views);
    // One message for each of the three refused calls; the permitted calls that follow are made
    // with "0" for the user's own.
    ASSERT_EQ(FServerErrors.size(), 3u);
    EXPECT_NE(FServerErrors[0].find("You may not change public graph settings or views."), std::string::npos);

    // his own setting and views are his to change
    rpcSetGraphSettings("63|C|0|5|90||100|1000|8|8|", "0");
    EXPECT_EQ(Stored("1202"), "63|C|0|5|90||100|1000|8|8|");
    rpcSetGraphProfile("MY LABS", "0", *items);
    EXPECT_EQ(LinesOf(rpcGetGraphProfiles("MY LABS", "0", 0, 0).get()), (std::vector<std::string>{"63~1~|"}));
}

TEST_F(HostGraphs, StoresAViewSentInListLinesAndDeletesIt) {
    // The view is split over two lines to show that the host joins them: it comes back as a single
    // line of four items, in the order sent.
    const auto items = ListOf({"63~1~|63~2~|0~120.5~|", "50.605~301~|"});
    rpcSetGraphProfile("Team Board", "1", *items);
    // Stored as "Team Board" but asked for in capitals, so the lookup has to ignore case.
    EXPECT_EQ(LinesOf(rpcGetGraphProfiles("TEAM BOARD", "1", 0, 0).get()),
              (std::vector<std::string>{"63~1~|63~2~|0~120.5~|50.605~301~|"}));
    // With 1 as the third argument the same view comes back one item to a line with its name
    // added: "63~1~|" becomes "63^1^Sodium".
    EXPECT_EQ(LinesOf(rpcGetGraphProfiles("TEAM BOARD", "1", 1, 0).get()),
              (std::vector<std::string>{"63^1^Sodium", "63^2^Potassium", "0^120.5^Vitals",
                                        "50.605^301^Oral Hypoglycemic Agents"}));
    // Here "1" in place of a view name asks for the names of the public views, which keep the case
    // they were stored in.
    const std::vector<std::string> names = LinesOf(rpcGetGraphProfiles("1", "1", 0, 0).get());
    EXPECT_NE(std::find(names.begin(), names.end(), "Team Board"), names.end());

    rpcDeleteGraphProfile("TEAM BOARD", "1");
    EXPECT_TRUE(LinesOf(rpcGetGraphProfiles("TEAM BOARD", "1", 0, 0).get()).empty());
    // the personal view of a public view's name stays
    rpcDeleteGraphProfile("RENAL FUNCTION", "1");
    EXPECT_EQ(LinesOf(rpcGetGraphProfiles("RENAL FUNCTION", "0", 0, 0).get()), (std::vector<std::string>{"63~3~|"}));
    EXPECT_TRUE(FServerErrors.empty());
}

TEST_F(HostGraphs, RefusesViewNamesOutsideTheRules) {
    const auto items = ListOf({"63~1~|"});
    // The first two names are 2 and 31 characters long. The others contain ^, | or ~, which
    // separate the parts of view and data lines and would split a name.
    for (const char* name : {"AB", "A NAME OF THIRTY-ONE CHARACTERS", "A^B", "A|BC", "A~BC"}) {
        // Emptied for each name, so the count of one below means this name alone caused exactly
        // one message.
        FServerErrors.clear();
        EXPECT_THROW(rpcSetGraphProfile(name, "0", *items), rtl::Exception) << name;
        EXPECT_EQ(FServerErrors.size(), 1u) << name;
    }
}

TEST_F(HostGraphs, APatientsGraphDataAreWhatTheTabsHold) {
    const std::vector<std::string> types = LinesOf(rpcGetTypes("100001", "0").get());
    std::vector<std::string> ids;
    for (const std::string& line : types) ids.push_back(Piece(line, '^', 1));
    // Checks that these types are among those returned; further types don't fail the test.
    for (const char* id : {"63", "120.5", "55", "50.605", "9000011"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    const std::vector<std::string> items = LinesOf(rpcGetItems("63", "100001").get());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(Piece(items[0], '^', 1), "63");
    const std::string sodium = "63^1";
    const auto data = rpcGetItemData(sodium, "", "100001");
    // The expected number is counted in the store rather than written down, so the test holds when
    // the demo results change: one data line for each result of test 1 in section CH.
    const int draws = std::stoi(*FHost.DataStore().QueryValue(
        "SELECT count(*) FROM lab_result WHERE dfn = 100001 AND test = 1 AND section = 'CH'"));
    EXPECT_EQ(data->Count(), draws);
    EXPECT_EQ(Pieces(data->Strings(0), '^', 1, 2), sodium);

    // the range's bounds in either order
    const auto forwards = LinesOf(rpcDateItem(3000101, 3991231, "63", "100001").get());
    // Needed for the next check, which two empty lists would also pass.
    EXPECT_FALSE(forwards.empty());
    EXPECT_EQ(LinesOf(rpcDateItem(3991231, 3000101, "63", "100001").get()), forwards);
    // A range without results gives an empty list, not an error.
    EXPECT_TRUE(LinesOf(rpcDateItem(2000101, 2000102, "63", "100001").get()).empty());

    // her earlier courses of a drug no longer on her lists: one item, a span per course
    const std::vector<std::string> meds = LinesOf(rpcGetItems("55", "100001").get());
    // The first two pieces are compared in capitals, so the case in which the host writes the item
    // doesn't matter.
    EXPECT_NE(std::find_if(meds.begin(), meds.end(),
                           [](const std::string& line) { return rtl::UpperCase(Pieces(line, '^', 1, 2)) == "55^9501C;I"; }),
              meds.end());
    const std::vector<std::string> courses = LinesOf(rpcGetItemData("55^9501C;I", "", "100001").get());
    ASSERT_EQ(courses.size(), 2u);
    for (const std::string& course : courses) {
        // Pieces 3 and 4 are the start and end of a course. A missing end reads as 0 and fails the
        // comparison, so both courses must have been closed.
        EXPECT_LT(rtl::StrToFloatDef(Piece(course, '^', 3), 0), rtl::StrToFloatDef(Piece(course, '^', 4), 0)) << course;
    }
    EXPECT_EQ(rtl::UpperCase(Piece(courses[0], '^', 5)), "EXPIRED");

    // a note is graphed by its title
    const std::vector<std::string> notes = LinesOf(rpcGetItems("8925", "100001").get());
    ASSERT_FALSE(notes.empty());
    // The item's identifier in piece 2 and the title in piece 4 must be the same text apart from
    // case.
    EXPECT_EQ(rtl::UpperCase(Piece(notes[0], '^', 2)), rtl::UpperCase(Piece(notes[0], '^', 4)));
    // StrToIntDef gives the default -1 for text that is no whole number, so getting -1 back shows
    // that the identifier isn't numeric.
    EXPECT_EQ(rtl::StrToIntDef(Piece(notes[0], '^', 2), -1), -1) << "not the document's number";

    // Starts as true so that the false expected for patient 100004 can only come from the call.
    bool ok = true;
    rtl::TStringList labs;
    rpcFastLabs("100004", &labs, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(labs.Count(), 0);
    // The same list and flag are used again, so this call has to turn the flag back to true and
    // fill the list. Its count covers all of the patient's CH results, not those of one test.
    rpcFastLabs("100001", &labs, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(labs.Count(), std::stoi(*FHost.DataStore().QueryValue(
                                "SELECT count(*) FROM lab_result WHERE dfn = 100001 AND section = 'CH'")));
}

TEST_F(HostGraphs, TestLimitsThatDependOnSexOrAgeComeAsExpressions) {
    const std::vector<std::string> limits = LinesOf(rpcGetTestSpec().get());
    // Finds a line by its first two pieces. An unknown key gives "", which then shows up as a
    // plain mismatch in the comparisons below.
    auto line = [&limits](const std::string& key) {
        for (const std::string& limit : limits)
            if (Pieces(limit, '^', 1, 2) == key) return limit;
        return std::string();
    };
    EXPECT_EQ(line("1^72"), "1^72^135^145^^^^mmol/L");
    // Pieces 3 and 4 are the low and high limits. $S takes the value after the first condition
    // that holds, and 1 always holds, so it serves as the otherwise case: "M" gives 13.5 to 17.5,
    // any other sex 12.0 to 16.0.
    EXPECT_EQ(line("6^70"), "6^70^$S(SEX=\"M\":13.5,1:12.0)^$S(SEX=\"M\":17.5,1:16.0)^^^^g/dL");
    // The comparison is strict: at age 65 the limits are 0.7 to 1.4, at 64 still 0.6 to 1.2.
    EXPECT_EQ(line("3^72"), "3^72^$S(AGE>64:0.7,1:0.6)^$S(AGE>64:1.4,1:1.2)^^^^mg/dL");
}

}  // namespace
}  // namespace zelt::test
