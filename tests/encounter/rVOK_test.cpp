// The encounter server calls as the host receives them: parameters in order, the one-entry caches
// and the once-per-run answers, the reply rules, and the replies that are no numbers.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "broker/QBNet.h"
#include "encounter/rVOK.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/Strings.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// Some tests let the demo host answer from its data, others replace a procedure's reply with
// Answer to reach replies the demo data does not give.
class VOKCallsTest : public EncounterTest {
protected:
    // Answers the procedure with a fixed text.
    void Answer(const std::string& Name, const std::string& Text) {
        // The text is captured by value because the handler runs later, when the parameter is
        // gone. A later Answer for the same name takes the place of the earlier one, which the
        // loops over replies depend on.
        FHost.On(Name, [Text](const Request&) { return Reply::Text(Text); });
    }
};

}  // namespace

TEST_F(VOKCallsTest, TheAskingRuleIsAskedAgainOnlyWhenUserOrLocationChange) {
    EXPECT_EQ(GetAskVOK(23), apAlways);   // the cardiology clinic, from the demo store
    EXPECT_EQ(GetAskVOK(23), apAlways);
    EXPECT_EQ(GetAskVOK(26), apNever);
    EXPECT_EQ(GetAskVOK(23), apAlways);   // only the last answer is kept
    auto calls = CallsOf("QBWVOK ASKVOK");
    // Four questions, three calls: the repeated 23 is answered from memory, 26 overwrites it, and
    // so the last 23 has to be asked again.
    ASSERT_EQ(calls.size(), 3u);
    // The user goes first, then the location, since the rule can differ for either.
    EXPECT_EQ(Literals(calls[0]), (Strings{"1201", "23"}));
    EXPECT_EQ(Literals(calls[1]), (Strings{"1201", "26"}));
}

TEST_F(VOKCallsTest, LocationCachesCallOncePerLocationAndTheOnceAnswersOncePerRun) {
    EXPECT_TRUE(ForceVOKEntry(23));
    EXPECT_TRUE(ForceVOKEntry(23));
    EXPECT_FALSE(ForceVOKEntry(26));
    EXPECT_TRUE(AutoCheckout(21));
    EXPECT_TRUE(AutoCheckout(21));
    EXPECT_TRUE(AutoSelectVisit(21));
    EXPECT_FALSE(AutoSelectVisit(22));
    EXPECT_EQ(GetLocSecondaryVisitCode(0), "D");   // the start key: no call
    EXPECT_EQ(GetLocSecondaryVisitCode(21), "I");
    EXPECT_EQ(GetLocSecondaryVisitCode(21), "I");
    EXPECT_EQ(GetLocSecondaryVisitCode(31), "D");
    EXPECT_TRUE(GAFOK());
    EXPECT_TRUE(GAFOK());
    EXPECT_TRUE(MHTestsOK());
    EXPECT_FALSE(AnytimeEncounters());
    EXPECT_FALSE(AnytimeEncounters());
    EXPECT_EQ(GAFURL(), "http://localhost/gaf-reference.html");
    EXPECT_EQ(GAFURL(), "http://localhost/gaf-reference.html");
    // The counts follow from the calls above: 23 and 26 for the forced entry, 21 alone for the
    // checkout, 21 and 22 for the visit type, 21 and 31 for the clinic question. The answers
    // without a location were asked once.
    EXPECT_EQ(CallsOf("QBWVOK FORCE").size(), 2u);
    EXPECT_EQ(Literals(CallsOf("QBWVOK FORCE")[0]), (Strings{"1201", "23"}));
    EXPECT_EQ(CallsOf("QBWVOK ALWAYS CHECKOUT").size(), 1u);
    EXPECT_EQ(CallsOf("QBWVOK AUTO VISIT TYPE SELECT").size(), 2u);
    EXPECT_EQ(CallsOf("QBWVOK ISCLINIC").size(), 2u);
    EXPECT_EQ(CallsOf("QBWVOK GAFOK").size(), 1u);
    EXPECT_EQ(CallsOf("QBWVOK ANYTIME").size(), 1u);
    EXPECT_EQ(CallsOf("QBWVOK GAFURL").size(), 1u);
    // Forgets the kept answers. Without it the next question about a location could still be
    // answered from an earlier one.
    ResetVOKCaches();
    EXPECT_TRUE(ForceVOKEntry(23));
    EXPECT_EQ(CallsOf("QBWVOK FORCE").size(), 3u);
}

TEST_F(VOKCallsTest, TheVisitCategoryIsKeptByCategoryLocationAndInpatientFlag) {
    EXPECT_EQ(GetVisitCat('A', 21, false), 'A');
    EXPECT_EQ(GetVisitCat('A', 21, false), 'A');
    // The flag is part of the key: the same category and location must not return the 'A' kept for
    // an outpatient.
    EXPECT_EQ(GetVisitCat('A', 21, true), 'I');
    EXPECT_EQ(GetVisitCat('A', 11, false), 'H');   // a ward
    auto calls = CallsOf("QBWVOK GETSVC");
    // The second question was a repeat, so calls[1] is the inpatient one, with its flag sent as
    // "1".
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(Literals(calls[1]), (Strings{"A", "21", "1"}));
    // Category E at location 22 has not been asked before, so the empty reply is really read and
    // not hidden by a kept answer.
    Answer("QBWVOK GETSVC", "");
    EXPECT_EQ(GetVisitCat('E', 22, false), 'E');   // an empty reply keeps the initial category
}

TEST_F(VOKCallsTest, ExactlyOneCountsAsYesAndZeroAsCancelled) {
    struct Case {
        std::string reply;
        // The two columns are not opposites: an empty reply is neither yes nor cancelled. "1^x"
        // and "01" show that the whole text is compared, with no piece taken and no number read.
        bool yes;
        bool cancelled;
    } cases[] = {{"1", true, false}, {"0", false, true}, {"", false, false}, {"1^x", false, false}, {"01", false, false}};
    for (const Case& c : cases) {
        Answer("QBWVOK1 NONCOUNT", c.reply);
        Answer("QBWVOK CXNOSHOW", c.reply);
        Answer("QBWVOK ACTIVE CODE", c.reply);
        // The arguments stay the same through all five replies, so the loop also shows that these
        // three answers are not kept between calls.
        EXPECT_EQ(IsNonCountClinic(33), c.yes) << c.reply;
        EXPECT_EQ(IsActiveICDCode("E11.9", 3261231), c.yes) << c.reply;
        EXPECT_EQ(IsCancelOrNoShow(4004), c.cancelled) << c.reply;
    }
    // The caller gave no code system; ICD is filled in.
    EXPECT_EQ(Literals(CallsOf("QBWVOK ACTIVE CODE")[0]), (Strings{"E11.9", "ICD", "3261231"}));
}

TEST_F(VOKCallsTest, RepliesThatAreNoNumbersFallBackInsteadOfFailing) {
    struct Case {
        std::string reply;
        bool active;
        int freq;
    } cases[] = {{"1", true, 1}, {"0", false, 0}, {"", false, 0}, {"yes", false, 0}, {"12", false, 12}};
    // The two functions read the same reply differently: 12 is a usable frequency but does not
    // mean active, for which the number must be 1. Empty text and "yes" both become 0.
    for (const Case& c : cases) {
        Answer("QBWVOK ACTIVE PROV", c.reply);
        Answer("QBWLEX GETFREQ", c.reply);
        Answer("QBWVOK HASVISIT", c.reply);
        EXPECT_EQ(CheckActivePerson("1201", 3261231.1030), c.active) << c.reply;
        EXPECT_EQ(GetFreqOfText("diab"), c.freq) << c.reply;
    }
    // A visit number has its own fallback, -1, which stays distinct from a reply of 0.
    Answer("QBWVOK HASVISIT", "x");
    EXPECT_EQ(HasVisit(0, 21, 3261231.1), -1);
    // Location 99 has not been asked in this test, so the unreadable reply reaches the conversion
    // and gives the default rule.
    Answer("QBWVOK ASKVOK", "many");
    EXPECT_EQ(GetAskVOK(99), apPrimaryNeeded);
    // The time is passed as a number, so 3261231.1030 goes out without its last zero.
    EXPECT_EQ(Literals(CallsOf("QBWVOK ACTIVE PROV")[0]), (Strings{"1201", "3261231.103"}));
}

TEST_F(VOKCallsTest, TheHostKnowsWhoHasAnActivePersonClass) {
    // No reply is replaced in this test: the expectations rest on the demo host's own users, keys
    // and person classes.
    EXPECT_TRUE(CheckActivePerson("1201", 3261231));
    EXPECT_FALSE(CheckActivePerson("1219", 3261231));   // a provider whose class starts next year
    EXPECT_FALSE(CheckActivePerson("1217", 3261231));   // inactive
    EXPECT_TRUE(IsUserAProvider(1201, 3261231));
    EXPECT_FALSE(IsUserAProvider(1202, 3261231));   // the nurse holds no provider key
    // The same nurse passes here, so the two provider questions cannot stand in for each other.
    EXPECT_TRUE(IsUserAUSRProvider(1202, 3261231));
    EXPECT_FALSE(IsUserAProvider(1219, 3261231));
    // A user who is a provider is offered as the default. The nurse is not one, so location 21
    // gives its own provider, and location 22, which has none, gives "0^".
    EXPECT_EQ(Piece(DefaultProvider(21, 1201, 3261231, 0), '^', 2), "TALLIS,MAREN");
    EXPECT_EQ(DefaultProvider(21, 1202, 3261231, 0), "1212^FAIRWEATHER,CALLUM");
    EXPECT_EQ(DefaultProvider(22, 1202, 3261231, 0), "0^");
    EXPECT_EQ(Literals(CallsOf("DNX GET DEFAULT PROVIDER")[0]), (Strings{"21", "1201", "3261231", "0"}));
}

TEST_F(VOKCallsTest, TextsKnownToCarryNoCPTCodeAreTakenOutAndNotAskedAgain) {
    // Plays the host by returning every text it was sent as "text=0" or "text=1", with ICD as the
    // one text that has no CPT code.
    FHost.On("QBWVOK HASCPT", [](const Request& r) {
        Strings lines;
        for (const auto& [subscript, value] : r.Params.at(0).List) lines.push_back(value + "=" + (value == "ICD" ? "0" : "1"));
        return Reply::Lines(lines);
    });
    rtl::TStringList list;
    list.Add("ICD");
    EXPECT_FALSE(DataHasCPTCodes(&list));
    ASSERT_EQ(CallsOf("QBWVOK HASCPT").size(), 1u);
    // The list is sent with subscripts that count from 1.
    EXPECT_EQ(CallsOf("QBWVOK HASCPT")[0].Params[0].List, (std::vector<std::pair<std::string, std::string>>{{"1", "ICD"}}));
    EXPECT_FALSE(DataHasCPTCodes(&list));   // known as "0": taken out, no call
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CallsOf("QBWVOK HASCPT").size(), 1u);
    // ICD was removed from the list by the previous call, so it has to be added again to stand
    // beside an unknown text.
    list.Add("ICD");
    list.Add("PROC");
    EXPECT_TRUE(DataHasCPTCodes(&list));
    EXPECT_EQ(CallsOf("QBWVOK HASCPT").size(), 2u);
    // ICD is already known as "0" and is taken out before sending, which leaves PROC as the single
    // entry.
    EXPECT_EQ(CallsOf("QBWVOK HASCPT")[1].Params[0].List.size(), 1u);   // only the unknown text
    // With PROC alone and known as "1", the answer is yes without a third call. A kept yes counts
    // just as a kept no does.
    list.Clear();
    list.Add("PROC");
    EXPECT_TRUE(DataHasCPTCodes(&list));   // known as "1"
    EXPECT_EQ(CallsOf("QBWVOK HASCPT").size(), 2u);
}

TEST_F(VOKCallsTest, TheLexiconCallsSendTheirCodeSystems) {
    FHost.On("QBWVOK4 LEX", [](const Request&) { return Reply::Lines({"1^a", "2^b"}); });
    FHost.On("QBWLEX GETI10DX", [](const Request&) { return Reply::Lines({"3^c"}); });
    Answer("QBWVOK LEXCODE", "E11.9^x");
    rtl::TStringList dest;
    // For diagnoses the last argument chooses the procedure: false goes to the general search with
    // two lines, true to the ICD-10 search with one. The count of 1 afterwards also shows that the
    // list is replaced and not added to.
    ListLexicon(&dest, "diab", LX_ICD, 3261231, true, false);
    EXPECT_EQ(dest.Count(), 2);
    ListLexicon(&dest, "diab", LX_ICD, 3261231, true, true);
    EXPECT_EQ(dest.Count(), 1);
    ListLexicon(&dest, "knee", LX_CPT, 3261231, false, true);
    ListLexicon(&dest, "x", 99, 3261231, false, false);
    auto lex = CallsOf("QBWVOK4 LEX");
    // The searches for "diab", "knee" and "x"; the ICD-10 search in between went elsewhere.
    ASSERT_EQ(lex.size(), 3u);
    EXPECT_EQ(Literals(lex[0]), (Strings{"diab", "ICD", "3261231", "1", "1"}));
    EXPECT_EQ(Literals(lex[1]), (Strings{"knee", "CHP", "3261231", "0", "1"}));
    // An unknown code system does not stop the search: it is sent with an empty system.
    EXPECT_EQ(Literals(lex[2])[1], "");
    EXPECT_EQ(Literals(CallsOf("QBWLEX GETI10DX")[0]), (Strings{"diab", "3261231"}));
    // Just the first piece of the reply "E11.9^x" is returned.
    EXPECT_EQ(LexiconToCode(77, LX_SCT, 3261231), "E11.9");
    EXPECT_EQ(Literals(CallsOf("QBWVOK LEXCODE")[0]), (Strings{"77", "KJWZ", "3261231"}));
}

TEST_F(VOKCallsTest, ASnomedSearchFindsTheMoreSpecificTermsByTheirOwnWords) {
    // Collects the second piece of each line, the term's text, so the comparisons do not depend on
    // the codes of the demo terms.
    const auto texts = [](const std::string& Search) {
        rtl::TStringList dest;
        ListLexicon(&dest, Search, LX_SCT, 3261231, false, true);
        std::vector<std::string> found;
        for (int i = 0; i < dest.Count(); ++i) found.push_back(Piece(dest[i], '^', 2));
        return found;
    };
    // under "Hypertensive disorder", which does not read "hypertension"
    EXPECT_EQ(texts("hypertension"), (std::vector<std::string>{"Benign essential hypertension", "Essential hypertension"}));
    // a broader term that is found lists its own when opened: they are not found twice
    EXPECT_EQ(texts("headache"), (std::vector<std::string>{"Headache"}));
    // The broader term matches this time, so the hypertension terms below it are left for when it
    // is opened.
    EXPECT_EQ(texts("hypertensive"), (std::vector<std::string>{"Hypertensive disorder"}));
}

TEST_F(VOKCallsTest, TheConditionsReadTheCampGroupOnlyWhileItIsSwitchedOn) {
    SelectPatient("100008");   // a combat veteran
    Encounter->SetDateTime(3261231.1);
    SetRPCEncLocation(21);
    // Groups are separated by semicolons, each holding allowed and default. The first is read as
    // SC, the seventh as CV, allowed but not default, and the ninth as CL.
    Answer("QBWVOK SCSEL", "1^1;0^0;0^0;0^0;0^0;0^0;1^0;0^0;1^1");
    // The switch is global. Its value is saved here and put back before the expectations, so other
    // tests see it unchanged.
    const bool saved = IsVuvedevActive;
    IsVuvedevActive = false;
    TSCConditions off = EligbleConditions();
    // Same reply, other switch: the ninth group counts now, while before it was ignored although
    // the host had sent "1^1".
    IsVuvedevActive = true;
    TSCConditions on = EligbleConditions();
    IsVuvedevActive = saved;
    EXPECT_TRUE(off.SCAllow && off.SCDflt && off.CVAllow);
    EXPECT_FALSE(off.CVDflt || off.AOAllow || off.CLAllow || off.CLDflt);
    EXPECT_TRUE(on.CLAllow && on.CLDflt);
    EXPECT_EQ(Literals(CallsOf("QBWVOK SCSEL")[0]), (Strings{"100008", "3261231.1", "21"}));
}

TEST_F(VOKCallsTest, TheHostAsksTheConditionsOfServiceConnectedAndCombatPatients) {
    SelectPatient("100008");
    // An encounter without a date still gets its conditions, because these depend on the patient's
    // record.
    Encounter->SetDateTime(0);
    TSCConditions cv = EligbleConditions();
    EXPECT_TRUE(cv.CVAllow);
    EXPECT_TRUE(cv.CVDflt);
    SelectPatient("100001");   // service connected, 30 per cent
    TSCConditions sc = EligbleConditions();
    EXPECT_TRUE(sc.SCAllow);
    EXPECT_FALSE(sc.CVAllow);
    rtl::TStringList lines;
    ListSCDisabilities(&lines);
    // Stops the test before lines[0] is read from an empty list.
    ASSERT_GE(lines.Count(), 1);
    EXPECT_EQ(lines[0], "Service Connected: 30%");
}

TEST_F(VOKCallsTest, TheGAFListsUseQuotedNamedSubscriptsAndNothingIsSentWithoutGAF) {
    SelectPatient("100001");
    FHost.On("QBWVOK LOADGAF", [](const Request&) { return Reply::Lines({"55^3261201^1213"}); });
    FHost.On("QBWVOK SAVEGAF", [](const Request&) { return Reply::Lines({"1"}); });
    RecentGAFScores(5);
    // The scores are not returned; the caller reads them from the broker's results, which the next
    // call may replace.
    EXPECT_EQ(RPCBrokerV->Results()[0], "55^3261201^1213");
    EXPECT_TRUE(SaveGAFScore(61, 3261231, 1213));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The quotation marks belong to the subscripts: they are sent as part of the name, not added
    // by the comparison.
    EXPECT_EQ(CallsOf("QBWVOK LOADGAF")[0].Params[0].List, (Pairs{{"\"DFN\"", "100001"}, {"\"LIMIT\"", "5"}}));
    EXPECT_EQ(CallsOf("QBWVOK SAVEGAF")[0].Params[0].List,
              (Pairs{{"\"DFN\"", "100001"}, {"\"GAF\"", "61"}, {"\"DATE\"", "3261231"}, {"\"STAFF\"", "1213"}}));
    // Saving counts as done when the host confirms it; a reply without lines is a failure.
    FHost.On("QBWVOK SAVEGAF", [](const Request&) { return Reply::Lines({}); });
    EXPECT_FALSE(SaveGAFScore(61, 3261231, 1213));

    // The saves above have already kept a yes to the GAF question. It must be forgotten, or the
    // "0" set next would not be asked for.
    ResetVOKCaches();
    Answer("QBWVOK GAFOK", "0");
    const size_t before = FHost.Calls().size();
    EXPECT_FALSE(SaveGAFScore(61, 3261231, 1213));
    RecentGAFScores(5);
    // Location 25 is a mental health clinic in the demo data, so the no comes from the GAF answer
    // and not from the location.
    EXPECT_FALSE(MHClinic(25));
    // The first save asks whether GAF is on, the no is kept, and all three functions stop there.
    EXPECT_EQ(FHost.Calls().size(), before + 1);   // only the GAF question itself
}

TEST_F(VOKCallsTest, WorkloadIsAskedByCategoryAndTheDocumentParameters) {
    // Piece 15 asks for exposures and piece 16 for workload. In the third row both are 0 and the
    // stand-alone visit brings the prompt; in the last the category H prevents it although piece
    // 16 is 1 and the visit stands alone.
    struct Case {
        std::string params;
        char cat;
        bool standAlone;
        bool prompt;
        bool exposures;
    } cases[] = {
        {"1^1^0^0^0^0^0^0^0^^^^^0^0^1", 'A', false, true, false},
        {"1^1^0^0^0^0^0^0^0^^^^^0^1^0", 'A', false, false, true},
        {"1^1^0^0^0^0^0^0^0^^^^^0^0^0", 'I', true, true, false},
        {"1^1^0^0^0^0^0^0^0^^^^^1^0^1", 'T', true, false, false},   // piece 14 suppresses it
        {"1^1^0^0^0^0^0^0^0^^^^^0^0^1", 'H', true, false, false},
    };
    for (const Case& c : cases) {
        Answer("DNX GET DOCUMENT PARAMETERS", c.params);
        // The note and title stay the same while the parameters change from row to row, so they
        // have to be fetched anew for every question.
        EXPECT_EQ(PromptForWorkload(4004, 10, c.cat, c.standAlone), c.prompt) << c.params << c.cat;
        EXPECT_EQ(RequireExposures(0, 10), c.exposures) << c.params;
    }
    auto calls = CallsOf("DNX GET DOCUMENT PARAMETERS");
    ASSERT_FALSE(calls.empty());
    // With a note its number is sent alone and title 10 is left out. Without one, a 0 holds the
    // first place and the title follows.
    EXPECT_EQ(Literals(calls[0]), (Strings{"4004"}));
    EXPECT_EQ(Literals(calls[1]), (Strings{"0", "10"}));
}

TEST_F(VOKCallsTest, TheVisitCallsSendThePatientAndTheVisit) {
    SelectPatient("100001");
    Encounter->SetLocation(21);
    Encounter->SetDateTime(3261231.1);
    Encounter->SetVisitCategory('A');
    FHost.On("QBWVOK GET VISIT", [](const Request&) { return Reply::Lines({}); });
    FHost.On("QBWVOK DELETE", [](const Request&) { return Reply::Text(""); });
    FHost.On("QBWVOK VOK4NOTE", [](const Request&) { return Reply::Lines({"HDR^0^^21;3261231.1;A"}); });
    // An empty reply becomes "0", so the caller gets a number in either case.
    EXPECT_EQ(GetVisitIEN(0), "0");
    // Without a note the visit is found by patient and visit string; with note 4004, below, its
    // number is enough.
    EXPECT_EQ(Literals(CallsOf("QBWVOK GET VISIT")[0]), (Strings{"0", "100001", Encounter->VisitStr()}));
    GetVisitIEN(4004);
    EXPECT_EQ(Literals(CallsOf("QBWVOK GET VISIT")[1]), (Strings{"4004"}));
    DeleteVOK("21;3261231.1;A");
    // Visit first and patient second, the reverse of the order in which a note's data are asked
    // for below.
    EXPECT_EQ(Literals(CallsOf("QBWVOK DELETE")[0]), (Strings{"21;3261231.1;A", "100001"}));
    rtl::TStringList lines;
    LoadVOKDataForNote(&lines, 0, "21;3261231.1;A");
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(Literals(CallsOf("QBWVOK VOK4NOTE")[0]), (Strings{"0", "100001", "21;3261231.1;A"}));
    // A text that is given wins; the code stands in when there is none.
    EXPECT_EQ(GetDiagnosisText("Type 2 diabetes", "E11.9"), "Type 2 diabetes");
    EXPECT_EQ(GetDiagnosisText("", "E11.9"), "E11.9");
}

TEST_F(VOKCallsTest, TheLocationIsKeptForThePickLists) {
    // Location 0 gives false, yet the pick lists then report 0 and not some earlier location.
    EXPECT_FALSE(SetRPCEncLocation(0));
    EXPECT_EQ(VOKRPCEncLocation(), 0);
    EXPECT_TRUE(SetRPCEncLocation(25));
    EXPECT_EQ(VOKRPCEncLocation(), 25);
    EXPECT_TRUE(MHClinic(25));
    EXPECT_FALSE(MHClinic(21));
    EXPECT_TRUE(MHTestAuthorized("BDI"));
    // The caller names just the test; the current user is added as the second parameter.
    EXPECT_EQ(Literals(CallsOf("QBWVOK MH TEST AUTHORIZED")[0]), (Strings{"BDI", "1201"}));
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(EncounterTest, TheHostsDocumentParametersAskForWorkloadOfANoteAndOfATitle) {
    // The note and the titles come from this data set, so it must be loaded before the first
    // question about them.
    FHost.DataStore().LoadFixture("demo_documents");
    SelectPatient("100001");
    EXPECT_TRUE(PromptForWorkload(4004, 0, 'A', false));
    EXPECT_TRUE(PromptForWorkload(0, 1001, 'I', false));
    // The visit category outweighs the stand-alone flag: title 1001 asks for workload with 'I' but
    // not with 'E'.
    EXPECT_FALSE(PromptForWorkload(0, 1001, 'E', true));
    EXPECT_FALSE(RequireExposures(0, 1001));
    EXPECT_FALSE(RequireExposures(4004, 0));
}

}  // namespace zelt::test

namespace zelt::test {

// The demo titles' own questions: a primary-care note asks for exposures as well, a nursing note
// never asks for workload, even for a stand-alone visit.
class TitlePromptsTest : public EncounterTest {
protected:
    // Hands the base class its own choice of data sets, so the documents are there from the start
    // and the test need not load them.
    TitlePromptsTest() : EncounterTest({"demo", "demo_documents", "demo_encounter"}) {}
};

TEST_F(TitlePromptsTest, EachTitleAsksItsOwnEncounterQuestions) {
    SelectPatient("100001");
    struct Case { int title; bool exposures, workloadStandAlone, workloadOther; };
    // Title 1001 asks for workload, 1002 for workload and exposures, 1003 for neither. The title
    // number is added to each expectation, so a failure names its row.
    for (const Case& c : {Case{1001, false, true, true}, Case{1002, true, true, true},
                          Case{1003, false, false, false}}) {
        EXPECT_EQ(RequireExposures(0, c.title), c.exposures) << c.title;
        EXPECT_EQ(PromptForWorkload(0, c.title, 'A', true), c.workloadStandAlone) << c.title;
        EXPECT_EQ(PromptForWorkload(0, c.title, 'A', false), c.workloadOther) << c.title;
    }
}

}  // namespace zelt::test
