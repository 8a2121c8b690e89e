// The session's graph cache: the settings and user-wide lists loaded after sign-on, a patient
// change, the stop request at close, and the answers about views and lab groups.
#include <gtest/gtest.h>

#include <memory>

#include "GraphsFixture.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Checks the graph cache from both sides: the calls the host records, and the global lists and
// settings left behind. Constructing TfrmGraphData reads the settings and GraphDataOnUser then
// loads the user-wide lists, so tests that need both begin with Open. ClearPtData follows
// SelectPatient and acts on the patient selected by then. ForgetCalls draws the line between setup
// and the step under test. The view and lab group questions read GtslAllViews, which HoldViews can
// replace with known lines.
std::vector<std::string> Values(const devserver::CallRecord& call) {
    std::vector<std::string> values;
    for (const auto& param : call.Params) values.push_back(param.Value);
    return values;
}

// A null list reads as an empty one, so a missing answer fails as a plain difference in the
// comparison and does not crash the test.
std::vector<std::string> LinesOf(const rtl::TStrings* list) {
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->Count(); ++i) lines.push_back(list->Strings(i));
    return lines;
}

// The form is not made in the constructor, so a test can change the host's answers before the
// settings are read. Codes and WithGraphs go on to GraphsTest unchanged.
class GraphData : public GraphsTest {
protected:
    explicit GraphData(const std::string& Codes = PhysicianCodes, bool WithGraphs = true)
        : GraphsTest(Codes, WithGraphs) {}
    void Open() {
        FForm = std::make_unique<TfrmGraphData>(nullptr);
        FForm->GraphDataOnUser();
    }
    // Views as the cache holds them, for the view questions.
    static void HoldViews(const std::vector<std::string>& Lines) {
        // Sign-on has already filled this list, so it is emptied first; otherwise the host's own
        // views would mix with the test's lines.
        GtslAllViews->Clear();
        for (const std::string& line : Lines) GtslAllViews->Add(line);
    }
    std::unique_ptr<TfrmGraphData> FForm;
};

TEST_F(GraphData, SignOnLoadsTheSettingsThenTheUsersTypesViewsAndGroups) {
    Open();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"QBWGRPC GETPREF", "QBWGRPC PUBLIC", "QBWGRPC TYPES",
                                                     "QBWGRPC TESTSPEC", "QBWGRPC ALLVIEWS", "QBWGRPC ALLVIEWS",
                                                     "QBWGRPC ALLVIEWS"}));
    // No patient is selected yet, so the first parameter is "0". After a patient change the same
    // call carries the patient's number.
    EXPECT_EQ(Values(CallsOf("QBWGRPC TYPES").at(0)), (std::vector<std::string>{"0", "0"}));
    const auto views = CallsOf("QBWGRPC ALLVIEWS");
    // The first parameter is the kind of view: -2 public, -1 personal, -3 lab groups. Public views
    // are asked for with user 0, the other two with the signed-on user, 1201.
    EXPECT_EQ(Values(views.at(0)), (std::vector<std::string>{"-2", "0"}));
    EXPECT_EQ(Values(views.at(1)), (std::vector<std::string>{"-1", "1201"}));
    EXPECT_EQ(Values(views.at(2)), (std::vector<std::string>{"-3", "1201"}));

    // the personal line takes the site's bound of selected items; the site allows the cache
    EXPECT_EQ(GetPublicSetting(), "63;120.5;55;52|BCEFGHJKLN|1|5|90|1|100|1000|8|8|");
    // Settings are pieces between "|". The eighth is the bound, 1000 in both lines, while the
    // personal line keeps its own seventh piece, 50 against the site's 100.
    EXPECT_EQ(GetPersonalSetting(), "63;120.5|CEFGJKL|0|4|120||50|1000|6|4|");
    EXPECT_EQ(GetCurrentSetting(), GetPersonalSetting());
    EXPECT_TRUE(GraphPublicEditor());
    EXPECT_TRUE(GraphActivity()->TurboOn);
    EXPECT_TRUE(GraphTurboOn()) << "the host keeps a fast cache";

    ASSERT_GT(GtslAllTypes->Count(), 0);
    EXPECT_EQ(Piece(GtslAllTypes->Strings(0), '^', 1), "63");
    EXPECT_EQ(Piece(GtslAllTypes->Strings(0), '^', 2), "Lab Tests");
    EXPECT_GT(GtslTestSpec->Count(), 0);
    // public views, then the user's own, then his lab groups
    const std::vector<std::string> all = LinesOf(GtslAllViews);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(Piece(all.front(), '^', 1), "-2");
    EXPECT_EQ(Piece(all.back(), '^', 1), "-3");
    EXPECT_TRUE(FServerErrors.empty());
}

// One GETPREF reply and what must follow from it. The reply's lines are the personal setting, the
// public setting and the host's answer about its cache, in that order.
struct LoadCase {
    const char* name;
    std::vector<std::string> reply;
    const char* personal;
    const char* publicSetting;
    bool turboOn, cache;
};

TEST_F(GraphData, LoadsTheSettingsByTheSitesRules) {
    // The sixth piece switches the cache and the eighth is the bound. In the third case the
    // personal 9999 gives way to the site's 300, while the seventh piece stays 20. In the last two
    // the sixth piece becomes 0, once because the site has 0 there and once because the host
    // answers -1, which also leaves Cache false.
    const LoadCase cases[] = {
        {"no reply", {}, "", "", false, false},
        {"no personal line", {"", "63|AB|0|5|90||100|300|8|8|", "1"}, "63|AB|0|5|90||100|300|8|8|",
         "63|AB|0|5|90||100|300|8|8|", false, true},
        {"the site's bound and cache", {"52|C|0|5|90||20|9999|8|8|", "63|N|0|5|90||100|300|8|8|", "1"},
         "52|C|0|5|90||20|300|8|8|", "63|N|0|5|90||100|300|8|8|", true, true},
        {"the site turns the cache off", {"52|C|0|5|90||20||8|8|", "63|N|0|5|90|0|100|300|8|8|", "1"},
         "52|C|0|5|90|0|20|300|8|8|", "63|N|0|5|90|0|100|300|8|8|", false, true},
        {"the host has no cache", {"52|C|0|5|90|1|20||8|8|", "63|N|0|5|90||100|300|8|8|", "-1^none"},
         "52|C|0|5|90|0|20|300|8|8|", "63|N|0|5|90||100|300|8|8|", false, false},
    };
    for (const auto& c : cases) {
        // The reply has to be in place before the form is made, since the constructor alone asks
        // for the settings; GraphDataOnUser is not called in this test.
        AnswerLines("QBWGRPC GETPREF", c.reply);
        ForgetCalls();
        // Without this reset the assignment below would build the new form first and destroy the
        // old one afterwards, so the old destructor would run after the new settings were loaded.
        FForm.reset();
        FForm = std::make_unique<TfrmGraphData>(nullptr);
        EXPECT_EQ(GetPersonalSetting(), c.personal) << c.name;
        EXPECT_EQ(GetCurrentSetting(), c.personal) << c.name;
        EXPECT_EQ(GetPublicSetting(), c.publicSetting) << c.name;
        EXPECT_EQ(GraphActivity()->TurboOn, c.turboOn) << c.name;
        EXPECT_EQ(GraphActivity()->Cache, c.cache) << c.name;
        // An empty GETPREF reply ends the loading early: the PUBLIC call is not made at all.
        EXPECT_EQ(CallsOf("QBWGRPC PUBLIC").size(), c.reply.empty() ? 0u : 1u) << c.name;
    }
}

TEST_F(GraphData, APatientChangeEmptiesThePatientsListsAndStartsTheHostsCache) {
    Open();
    // The user-wide lists must outlive a patient change, so their sizes are noted here and
    // compared after ClearPtData.
    const int types = GtslAllTypes->Count(), views = GtslAllViews->Count(), limits = GtslTestSpec->Count();
    GtslItems->Add("63^1^^SODIUM");
    GtslZoomHistoryFloat->Add("zoom");
    FForm->pnlData->SetHint("100001");
    SelectPatient("100001");
    ForgetCalls();
    FForm->ClearPtData();
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"QBWGRPC TYPES", "QBWGRPC FASTTASK"}));
    EXPECT_EQ(Values(CallsOf("QBWGRPC TYPES").at(0)), (std::vector<std::string>{"100001", "0"}));
    // The parameters are the new patient and the one cached before. The second is empty here
    // because no patient came earlier.
    EXPECT_EQ(Values(CallsOf("QBWGRPC FASTTASK").at(0)), (std::vector<std::string>{"100001", ""}));
    EXPECT_EQ(GtslItems->Count(), 0);
    EXPECT_EQ(GtslZoomHistoryFloat->Count(), 0);
    EXPECT_EQ(FForm->pnlData->Hint(), "");
    EXPECT_GT(GtslTypes->Count(), 0);
    EXPECT_EQ(GtslAllTypes->Count(), types);
    EXPECT_EQ(GtslAllViews->Count(), views);
    EXPECT_EQ(GtslTestSpec->Count(), limits);
    EXPECT_TRUE(GraphTurboOn());
    // The patient is remembered so that the next FASTTASK can name whose cache it replaces.
    EXPECT_EQ(GraphActivity()->OldDFN, "100001");

    // the next patient's cache replaces the previous one's
    SelectPatient("100004");
    ForgetCalls();
    FForm->ClearPtData();
    EXPECT_EQ(Values(CallsOf("QBWGRPC FASTTASK").at(0)), (std::vector<std::string>{"100004", "100001"}));
    EXPECT_EQ(GraphActivity()->OldDFN, "100004");
}

TEST_F(GraphData, ClosingStopsTheHostsCache) {
    Open();
    SelectPatient("100001");
    FForm->ClearPtData();
    // Close sends its stop request because Cache is set; were it false here, the call count below
    // would say nothing about closing.
    ASSERT_TRUE(GraphActivity()->Cache);
    ForgetCalls();
    FForm->Close();
    ASSERT_EQ(CallsOf("QBWGRPC FASTTASK").size(), 1u);
    // A stop is the same FASTTASK call with "0" in place of a new patient, followed by the patient
    // whose cache ends.
    EXPECT_EQ(Values(CallsOf("QBWGRPC FASTTASK").at(0)), (std::vector<std::string>{"0", "100001"}));
    EXPECT_FALSE(GraphActivity()->Cache);

    // without a cache nothing is sent
    ForgetCalls();
    FForm->Close();
    EXPECT_TRUE(CallNames().empty());
}

class UnconfiguredGraphData : public GraphData {
protected:
    UnconfiguredGraphData() : GraphData(PhysicianCodes, false) {}
};

// With an empty public setting ClearPtData returns without a call and without emptying anything,
// so the line put into GtslItems is still there afterwards.
TEST_F(UnconfiguredGraphData, ASiteWithoutAPublicSettingNeverTouchesThePatientsLists) {
    Open();
    EXPECT_EQ(GetPublicSetting(), "");
    EXPECT_EQ(CallsOf("QBWGRPC PUBLIC").size(), 0u);
    GtslItems->Add("kept");
    SelectPatient("100001");
    ForgetCalls();
    FForm->ClearPtData();
    EXPECT_TRUE(CallNames().empty());
    EXPECT_EQ(GtslItems->Count(), 1);
}

// A "V" line opens a view and the "C" lines after it are its components; the third piece is the
// view's number, the last two are type and item. STRAY carries number 5 but stands under view 6,
// so it belongs to neither: view 5 ends at the next "V" line, and view 6 skips a foreign number.
// LAST ONE checks a view that runs to the end of the list.
const std::vector<std::string> CachedViews = {
    "-2^V^1^RENAL^^",     "-2^C^1^SODIUM^63^1",       "-2^C^1^VITALS^120.5^0",
    "-2^V^2^WEIGHTS^^",   "-2^C^2^WEIGHT^120.5^WT",   "-1^V^5^RENAL^^",
    "-1^V^6^ANOTHER^^",   "-1^C^6^GLUCOSE^63^4",       "-1^C^5^STRAY^63^9",
    "-3^V^3^12)DIABETES^^", "-3^C^3^GLUCOSE^63^4",     "-3^C^3^HGB A1C^63^17",
    "-3^V^4^14)RENAL^^",  "-3^C^4^CREATININE^63^3",   "-1^V^7^LAST ONE^^",
    "-1^C^7^PULSE^120.5^PU", "-1^C^7^TEMPERATURE^120.5^TMP",
};

TEST_F(GraphData, AnswersViewQuestionsFromTheCache) {
    Open();
    HoldViews(CachedViews);
    ForgetCalls();
    // Asking for "1" lists view names; other text asks for one view's components, with case
    // ignored. Permission "1" means public and "0" personal. With ext 0 the components come as one
    // line, with ext 1 as a line each. An item of 0 means the whole type and goes first: VITALS,
    // stored as 120.5^0, comes back as "0~120.5~|".
    const struct {
        const char* profiles;
        const char* permission;
        int ext;
        std::vector<std::string> want;
    } cases[] = {
        {"1", "1", 0, {"Renal", "Weights"}},
        {"1", "0", 0, {"Renal", "Another", "Last One"}},
        {"NOWHERE", "0", 0, {}},
        {"renal", "1", 0, {"63~1~|0~120.5~|"}},
        {"renal", "1", 1, {"63^1^Sodium", "0^120.5^Vitals"}},
        // the personal view of the public one's name, which has no components of its own
        {"RENAL", "0", 0, {}},
        {"ANOTHER", "0", 1, {"63^4^Glucose"}},
        {"LAST ONE", "0", 0, {"120.5~PU~|120.5~TMP~|"}},
        {"LAST ONE", "0", 1, {"120.5^Pu^Pulse", "120.5^Tmp^Temperature"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(GetGraphProfiles(c.profiles, c.permission, c.ext, 0)), c.want)
            << c.profiles << " " << c.permission << " " << c.ext;
    // The user's own number must count as the signed-on user, just as 0 does, and not lead to a
    // host call.
    EXPECT_EQ(LinesOf(GetGraphProfiles("WEIGHTS", "1", 0, User->RUR())), (std::vector<std::string>{"120.5~WT~|"}));
    EXPECT_TRUE(CallNames().empty()) << "the signed-on user's views come from the cache";
}

// Both kinds hold a view of this name, so the permission has to decide: "1" finds the public one
// with three tests, "0" the personal one with a single test.
TEST_F(GraphData, APersonalAndAPublicViewOfOneNameStayApart) {
    Open();
    const std::vector<std::string> publicView = LinesOf(GetGraphProfiles("RENAL FUNCTION", "1", 0, 0));
    const std::vector<std::string> personalView = LinesOf(GetGraphProfiles("RENAL FUNCTION", "0", 0, 0));
    EXPECT_EQ(publicView, (std::vector<std::string>{"63~1~|63~2~|63~3~|"}));
    EXPECT_EQ(personalView, (std::vector<std::string>{"63~3~|"}));
}

TEST_F(GraphData, AnotherUsersViewsComeFromTheHost) {
    Open();
    ForgetCalls();
    const std::vector<std::string> views = LinesOf(GetGraphProfiles("1", "0", 0, 1204));
    ASSERT_EQ(CallsOf("QBWGRPC GETVIEWS").size(), 1u);
    // The host gets the four arguments in the order of the call. Its lines come back in the layout
    // of the cache, headings and components together, and not as the bare names the cache gives
    // for "1".
    EXPECT_EQ(Values(CallsOf("QBWGRPC GETVIEWS").at(0)), (std::vector<std::string>{"1", "0", "0", "1204"}));
    EXPECT_EQ(views, (std::vector<std::string>{"-1^V^7^Glucose Watch^^", "-1^C^7^Glucose^63^4", "-3^V^3^3)diabetes^^",
                                               "-3^C^3^Glucose^63^4"}));
}

TEST_F(GraphData, ALabGroupComesFromTheCacheOrForAnotherUserFromTheHost) {
    Open();
    HoldViews(CachedViews);
    ForgetCalls();
    // The group number is read from the name, "12)DIABETES", and not from the view number, which
    // is 3 here. The answer turns each component into item^name.
    EXPECT_EQ(LinesOf(GetATestGroup(12, 0)), (std::vector<std::string>{"4^GLUCOSE", "17^HGB A1C"}));
    EXPECT_EQ(LinesOf(GetATestGroup(14, User->RUR())), (std::vector<std::string>{"3^CREATININE"}));
    // An unknown group of the signed-on user gives an empty list; the host is not asked in its
    // place, as the check below confirms.
    EXPECT_TRUE(LinesOf(GetATestGroup(99, 0)).empty());
    EXPECT_TRUE(CallNames().empty());

    const std::vector<std::string> group = LinesOf(GetATestGroup(3, 1204));
    ASSERT_EQ(CallsOf("QBWZWR ATG").size(), 1u);
    EXPECT_EQ(Values(CallsOf("QBWZWR ATG").at(0)), (std::vector<std::string>{"3", "1204"}));
    EXPECT_EQ(group, (std::vector<std::string>{"4^Glucose"}));
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(GraphData, TheDebugViewShowsEveryListTheSettingsAndTheHostsTestingAnswer) {
    Open();
    FForm->btnTStringListsClick();
    // The click builds a memo and a label for each list, named "mem" and "lbl" plus the list's
    // name, so they are looked up by name. A missing or wrongly typed component casts to null and
    // stops the test here.
    auto* types = dynamic_cast<ui::TMemo*>(FForm->FindComponent("memGtslAllTypes"));
    auto* typesLabel = dynamic_cast<ui::TLabel*>(FForm->FindComponent("lblGtslAllTypes"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(typesLabel, nullptr);
    EXPECT_NE(FForm->FindComponent("memGtslSelPrevBottomReport"), nullptr);
    EXPECT_EQ(types->Lines()->Count(), GtslAllTypes->Count());
    EXPECT_EQ(typesLabel->Caption(), "GtslAllTypes (" + std::to_string(GtslAllTypes->Count()) + ")");
    EXPECT_EQ(FForm->lblPublicSetting->Caption(), "Public: " + GetPublicSetting());
    EXPECT_EQ(FForm->lblPersonalSetting->Caption(), "Personal: " + GetPersonalSetting());

    SelectPatient("100001");
    FForm->ClearPtData();
    // The memos hold copies of the lists. GtslTypes was filled after they were built, so they have
    // to be refreshed before the counts can agree.
    FForm->btnRefreshClick();
    auto* patientTypes = dynamic_cast<ui::TMemo*>(FForm->FindComponent("memGtslTypes"));
    ASSERT_NE(patientTypes, nullptr);
    EXPECT_EQ(patientTypes->Lines()->Count(), GtslTypes->Count());
    EXPECT_GT(patientTypes->Lines()->Count(), 0);

    FForm->btnTestingClick();
    ASSERT_EQ(CallsOf("QBWGRPC TESTING").size(), 1u);
    EXPECT_EQ(Pieces(FForm->memTesting->Lines()->Strings(0), '^', 1, 2), "fast cache^100001");
    FForm->ClearPtData();
    EXPECT_EQ(FForm->memTesting->Lines()->Count(), 0);
    EXPECT_EQ(patientTypes->Lines()->Count(), 0) << "emptied until the next refresh";
}

}  // namespace
}  // namespace zelt::test
