// The reminder server calls as the host receives them: parameters in order, the list layouts,
// the answers kept per run, and the reading of the replies.
#include <gtest/gtest.h>

#include <functional>

#include "RemindersFixture.h"
#include "broker/QBNet.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// Every test here starts with the patient Ashford selected at location 23, so the Ashford and "23"
// in the expected parameters come from this constructor and not from arguments of the calls. Tests
// then read what was sent with CallsOf, Literals and ListOf. A test that needs another location,
// user or patient replaces the global object itself.
class ReminderCallsTest : public RemindersTest {
protected:
    ReminderCallsTest() { SelectPatient(Ashford, 23); }
};

}  // namespace

TEST_F(ReminderCallsTest, ListCallsSendPatientAndLocationAndTheEvaluationAListOfIens) {
    GetCurrentReminders();
    rtl::TStringList other;
    GetOtherReminders(&other);
    // The two entries differ on purpose: one carries a name after the number, the other is a bare
    // number. Both must go out as their first piece, numbered from 1, so "601^Influenza
    // Immunization" becomes "1=601" and "603" becomes "2=603".
    rtl::TStringList request;
    request.Add("601^Influenza Immunization");
    request.Add("603");
    const TReplyLines evaluated = EvaluateReminders(&request);
    // The size is asserted, not merely expected, because the next check indexes element 0 and an
    // empty vector would make that undefined.
    ASSERT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 1u);
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW REMINDERS UNEVALUATED")[0]), (Strings{Ashford, "23"}));
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW REMINDER CATEGORIES")[0]), (Strings{Ashford, "23"}));
    const auto evaluation = CallsOf("QBQQKYJW REMINDER EVALUATION");
    ASSERT_EQ(evaluation.size(), 1u);
    EXPECT_EQ(evaluation[0].Params[0].Value, Ashford);
    EXPECT_EQ(ListOf(evaluation[0], 1), (Strings{"1=601", "2=603"}));
    ASSERT_EQ(evaluated.size(), 2u);
    // 27 is the length of "601^Influenza Immunization^", closing caret included. Only this start
    // is compared, so whatever the demo store puts after the name may change without breaking the
    // test.
    EXPECT_EQ(evaluated[0].substr(0, 27), "601^Influenza Immunization^");
    EXPECT_FALSE(other.Count() == 0);
}

// An empty reply must not give an empty result: the caller gets back the number it passed, here
// "601". The request still has the list form, with a single entry numbered 1.
TEST_F(ReminderCallsTest, ASingleEvaluationWithoutAReplyLineGivesTheIen) {
    FHost.On("QBQQKYJW REMINDER EVALUATION", [](const Request&) { return Reply::Lines({}); });
    EXPECT_EQ(EvaluateReminder("601"), "601");
    EXPECT_EQ(ListOf(CallsOf("QBQQKYJW REMINDER EVALUATION")[0], 1), (Strings{"1=601"}));
}

// The reply has to be exactly one line holding exactly "1". Two lines of "1" count as inactive,
// and so does " 1", which shows that the line is compared without trimming.
TEST_F(ReminderCallsTest, RemindersAreActiveOnlyForTheOneLineOne) {
    struct Case {
        Strings reply;
        bool active;
    } cases[] = {{{"1"}, true}, {{"1", "1"}, false}, {{"0"}, false}, {{}, false}, {{" 1"}, false}};
    for (const Case& c : cases) {
        // The handler captures its case by value because it is stored in the fixture's host, which
        // outlives the local array. Setting it again under the same name replaces the answer of
        // the previous round.
        FHost.On("QBQQKY NEW REMINDERS ACTIVE", [c](const Request&) { return Reply::Lines(c.reply); });
        EXPECT_EQ(GetRemindersActive(), c.active) << testing::PrintToString(c.reply);
    }
}

// The list is both input and output: the numbers go in and each line comes back as number^status.
// An empty list must return before any call is made and stay empty.
TEST_F(ReminderCallsTest, DialogStatusSendsTheIensAsSubscriptsAndNothingForAnEmptyList) {
    rtl::TStringList none;
    GetDialogStatus(&none);
    EXPECT_TRUE(CallsOf("QBQQKYJW DIALOG ACTIVE").empty());
    EXPECT_EQ(none.Count(), 0);
    rtl::TStringList iens;
    iens.Add("601");
    iens.Add("602");
    GetDialogStatus(&iens);
    ASSERT_EQ(CallsOf("QBQQKYJW DIALOG ACTIVE").size(), 1u);
    // Here the numbers are the subscripts and the values are empty, unlike the evaluation call,
    // where the subscripts count from 1 and the numbers are the values.
    EXPECT_EQ(ListOf(CallsOf("QBQQKYJW DIALOG ACTIVE")[0], 0), (Strings{"601=", "602="}));
    ASSERT_EQ(iens.Count(), 2);
    EXPECT_EQ(iens[0], "601^1");   // from the demo store
    EXPECT_EQ(iens[1], "602^0");
}

TEST_F(ReminderCallsTest, MentalHealthAnswersGoInChunksOfTwoHundredWithTheDateInItsShortestForm) {
    FHost.On("QBQQKYJW MENTAL HEALTH SAVE", [](const Request&) { return Reply::Lines({}); });
    // The answer text is 401 characters long, so it splits into 200, 200 and 1: "R1" holds the
    // a's, "R2" the b's and "R3" the single c. A chunk limit that was off by one would move a
    // letter into the wrong chunk and show up here.
    SaveMentalHealthTest("MOOD9", 3261231.1405, 1201, std::string(200, 'a') + std::string(200, 'b') + "c");
    // With no answers at all the list still carries "R1" with an empty value, so the host receives
    // the same set of keys. The date has no time part and must go out without a decimal point.
    SaveMentalHealthTest("MOOD2", 3261231, 1201, "");
    const auto calls = CallsOf("QBQQKYJW MENTAL HEALTH SAVE");
    ASSERT_EQ(calls.size(), 2u);
    // The subscripts include their own quotation marks, since they are string subscripts on the
    // wire. "DFN" is filled from the selected patient; the caller passes only instrument, date,
    // staff number and answers.
    EXPECT_EQ(ListOf(calls[0], 0),
              (Strings{"\"DFN\"=100001", "\"CODE\"=MOOD9", "\"ADATE\"=3261231.1405", "\"STAFF\"=1201",
                       "\"R1\"=" + std::string(200, 'a'), "\"R2\"=" + std::string(200, 'b'), "\"R3\"=c"}));
    EXPECT_EQ(ListOf(calls[1], 0),
              (Strings{"\"DFN\"=100001", "\"CODE\"=MOOD2", "\"ADATE\"=3261231", "\"STAFF\"=1201", "\"R1\"="}));
}

// A date with seconds such as 3261231.235959 has 13 significant digits. Default stream formatting
// keeps six and would turn even the plain date 3261231 into 3.26123e+06, so the text has to be
// exact, yet without padding zeros or a trailing point.
TEST_F(ReminderCallsTest, DateTimesOnTheWireTakeTheirShortestExactDecimalForm) {
    struct Case {
        double value;
        const char* wire;
    } cases[] = {{3261231, "3261231"}, {3261231.1405, "3261231.1405"}, {3261231.1, "3261231.1"},
                 {3261231.235959, "3261231.235959"}, {0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(WQDateTimeWireText(c.value), c.wire);
}

// The second subscript is a running count over the whole list and does not restart for a new first
// piece: "7^a^b" gives "7,1=a^b" and "9^c" gives "9,2=c". Entry 0 carries the patient and the
// visit string joined by a caret.
TEST_F(ReminderCallsTest, GeneralFindingsAreNumberedAcrossLinesAndOnlyMinusOneIsAFailure) {
    struct Case {
        const char* reply;
        bool shown;
    } cases[] = {{"1", false}, {"", false}, {"OK", false}, {"-1^No visit for the findings", true}};
    for (const Case& c : cases) {
        // Boxes accumulate over the whole test, so they are cleared for each reply; otherwise a
        // case that expects none could see those of an earlier one.
        FBoxes.clear();
        Answer("KYJWRPCG GENFUPD", c.reply);
        rtl::TStringList lines;
        lines.Add("7^a^b");
        lines.Add("9^c");
        SaveGenFindingData(&lines, "100001", "23;3261231;A");
        const auto calls = CallsOf("KYJWRPCG GENFUPD");
        // The host's record of calls grows with each round, so the latest call is taken from the
        // back.
        EXPECT_EQ(ListOf(calls.back(), 0), (Strings{"0=100001^23;3261231;A", "7,1=a^b", "9,2=c"}));
        if (c.shown)
            EXPECT_EQ(FBoxes, (Strings{"Error in General Findings: No visit for the findings"}));
        else
            EXPECT_TRUE(FBoxes.empty()) << c.reply;
    }
}

// The first reply piece decides whether there is a result at all, the second is that result, and
// the fifth decides whether the user is asked. So "0^x^Caption^Q^1" gives nothing despite its last
// piece, while "1^R2^Caption^Q^0" returns "R2" without a box. In the question text each "~"
// becomes a line break.
TEST_F(ReminderCallsTest, TheGecQuestionIsAskedOnlyWhenTheReplySaysSo) {
    struct Case {
        const char* reply;
        int answer;
        const char* result;
        Strings boxes;
        const char* finished;   // "" when not sent
    } cases[] = {
        {"0^x^Caption^Q^1", 0, "", {}, ""},
        {"1^R2^Caption^Q^0", 0, "R2", {}, ""},
        {"1^R3^Referral^First line~Second line^1", ui::IDYES, "R3", {"Referral: First line\r\nSecond line"}, "1"},
        {"1^R4^Referral^Only^1", ui::IDNO, "R4", {"Referral: Only"}, "0"},
    };
    // Set explicitly because the expected dialog parameters at the end include the encounter's
    // visit string, which has to be the same one during the calls and at that check.
    Encounter->SetLocation(23);
    for (const Case& c : cases) {
        FBoxes.clear();
        FBoxAnswer = c.answer;
        // Calls are never cleared between cases, so whether this case sent the follow-up call is
        // judged by the difference from this count.
        const size_t before = CallsOf("QBQQKYJW GEC FINISHED?").size();
        Answer("QBQQKYJW GEC DIALOG", c.reply);
        EXPECT_EQ(CheckGECValue("601", 77), c.result) << c.reply;
        EXPECT_EQ(FBoxes, c.boxes) << c.reply;
        const auto finished = CallsOf("QBQQKYJW GEC FINISHED?");
        // Tests the first character, so the empty string in the table stands for "no follow-up
        // call". Otherwise a Yes sends "1" and a No sends "0", each after the patient.
        if (*c.finished) {
            ASSERT_EQ(finished.size(), before + 1) << c.reply;
            EXPECT_EQ(Literals(finished.back()), (Strings{Ashford, c.finished}));
        } else {
            EXPECT_EQ(finished.size(), before) << c.reply;
        }
    }
    const auto dialog = CallsOf("QBQQKYJW GEC DIALOG");
    // The order is dialog, patient, visit string and then the second argument, which goes out as
    // plain text.
    EXPECT_EQ(Literals(dialog[0]), (Strings{"601", Ashford, Encounter->VisitStr(), "77"}));
}

TEST_F(ReminderCallsTest, MentalHealthResultTextJoinsLinesAndShowsTheInformationPieceByPiece) {
    FHost.On("QBQQKYJW MHDLL", [](const Request&) {
        // Marked lines sit between ordinary ones to show that they are lifted out without breaking
        // the text: "second" and "third" still end up next to each other. In the joined text
        // "First." is followed by two blanks and "second" by one, and the padding around "second"
        // is gone.
        return Reply::Lines({"First.", "  second  ", "[INFOTEXT]Check a^Check b", "[LINK]^item^type^value", "third"});
    });
    rtl::TStringList groups, scores, links;
    groups.Add("G1");
    groups.Add("G2");
    scores.Add("S1");
    std::string text;
    GetMHResultText(text, &groups, &scores, "55", &links);
    EXPECT_EQ(text, "First.  second third");
    // The pieces after the marker become the lines of the box, and none of them enters the result
    // text. A link line goes to the caller's list instead, without its marker.
    EXPECT_EQ(FBoxes, (Strings{"Attention Needed: Check a\r\nCheck b"}));
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links[0], "item^type^value");
    const auto call = CallsOf("QBQQKYJW MHDLL").at(0);
    EXPECT_EQ(call.Params[0].Value, Ashford);
    // Both lists travel in one list parameter, told apart by the first subscript, and each is
    // numbered from 1 on its own.
    EXPECT_EQ(ListOf(call, 1), (Strings{"\"RESULTS\",1=G1", "\"RESULTS\",2=G2", "\"SCORES\",1=S1"}));
    EXPECT_EQ(call.Params[2].Value, "55");
}

TEST_F(ReminderCallsTest, OncePerRunAnswersAreAskedOnceAndDefaultLocationsOncePerUser) {
    Answer("QBQQKY REM INSERT AT CURSOR", "1");
    // The answer "0" must be kept as well as "1". A cache that took "no" to mean "not asked yet"
    // would send this call twice and fail the count below.
    Answer("QBQQKY NEW COVER SHEET ACTIVE", "0");
    Answer("QBQQKY GET DEF LOCATIONS", "23^CARDIOLOGY CLINIC");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(InsertRemTextAtCursor());
        EXPECT_FALSE(NewRemCoverSheetListActive());
        EXPECT_EQ(GetDefLocations().Count(), 1);
    }
    EXPECT_EQ(CallsOf("QBQQKY REM INSERT AT CURSOR").size(), 1u);
    EXPECT_EQ(CallsOf("QBQQKY NEW COVER SHEET ACTIVE").size(), 1u);
    EXPECT_EQ(CallsOf("QBQQKY GET DEF LOCATIONS").size(), 1u);
    // The default locations are kept by user and not by TUser object, so a new object for the same
    // user must not cause a second call.
    User = std::make_unique<TUser>();   // the same user signed on again
    GetDefLocations();
    EXPECT_EQ(CallsOf("QBQQKY GET DEF LOCATIONS").size(), 1u);
    // Forgets the kept answers, which otherwise last for the whole run. The next question
    // therefore goes to the host again and the count rises from 1 to 2.
    ResetReminderCallCaches();
    EXPECT_TRUE(InsertRemTextAtCursor());
    EXPECT_EQ(CallsOf("QBQQKY REM INSERT AT CURSOR").size(), 2u);
}

// Each row names the call expected on the wire, the function that makes it and its literal
// parameters. The flag of GetDialogInfo picks between two differently named calls, the flag of
// GetDialogPrompts is sent as "1", and GetProgressNoteHeader takes no argument but sends the
// location chosen in the constructor.
TEST_F(ReminderCallsTest, CallsWithTheirParametersInOrder) {
    struct Case {
        const char* name;
        std::function<void()> call;
        Strings literals;
    };
    const Case cases[] = {
        {"QBQQKYJW REMINDER INQUIRY", [] { ReminderInquiry(601); }, {"601"}},
        {"QBQQKY SET FOLDERS", [] { SetReminderFolders("DAN"); }, {"DAN"}},
        {"QBQQKYJW EDUCATION SUMMARY", [] { GetEducationTopicsForReminder(601); }, {"601"}},
        {"QBQQKYJW EDUCATION SUBTOPICS", [] { GetEducationSubtopics(9); }, {"9"}},
        {"QBQQKYJW EDUCATION TOPIC", [] { EducationTopicDetail(9); }, {"9"}},
        {"QBQQKYJW REMINDER DIALOG", [] { GetDialogInfo("601", true); }, {"601", Ashford}},
        {"KYJW REMINDER DIALOG (DNX)", [] { GetDialogInfo("88", false); }, {"88", Ashford}},
        {"QBQQKYJW DIALOG PROMPTS", [] { GetDialogPrompts("5", true, "HF", "601"); }, {"5", "1", "HF", "601"}},
        {"QBQQKYJW PROGRESS NOTE HEADER", [] { GetProgressNoteHeader(); }, {"23"}},
        {"KYJWRPCC PROMPTVL", [] { getLinkPromptValue("v", "i", "l", "t", "o"); }, {"v", "i", "l", "t", "o"}},
        {"QBQQKYJW MST UPDATE", [] { SaveMSTDataFromReminder("3261231", "Y", "1201", "r", "f", "HF"); },
         {Ashford, "3261231", "Y", "1201", "r", "f", "HF"}},
        {"QBQQKY LVREMLST", [] { GetCoverSheetLevelData("SYS", "N"); }, {"SYS", "N"}},
        {"KYJW REMINDER CATEGORY", [] { GetCategoryItems(701); }, {"701"}},
    };
    for (const Case& c : cases) {
        // An empty reply is enough, since only the request is checked. It also means that each of
        // these functions has to cope with a reply that has no lines.
        FHost.On(c.name, [](const Request&) { return Reply::Lines({}); });
        c.call();
        const auto calls = CallsOf(c.name);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(Literals(calls[0]), c.literals) << c.name;
    }
}

TEST_F(ReminderCallsTest, TheDetailCallFollowsWhetherRemindersAreInteractive) {
    FHost.On("QBQQKYJW REMINDER DETAIL", [](const Request&) { return Reply::Lines({"interactive"}); });
    FHost.On("QBQQKY REMINDER DETAIL", [](const Request&) { return Reply::Lines({"plain"}); });
    // Marking the check as done makes the status set below count as the answer, so the test can
    // switch between the two calls directly. Both calls take the patient first and the reminder
    // second, whichever is chosen.
    InteractiveRemindersActiveChecked = true;
    InteractiveRemindersActiveStatus = true;
    EXPECT_EQ(DetailReminder(601), (Strings{"interactive"}));
    InteractiveRemindersActiveStatus = false;
    EXPECT_EQ(DetailReminder(601), (Strings{"plain"}));
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW REMINDER DETAIL").at(0)), (Strings{Ashford, "601"}));
    EXPECT_EQ(Literals(CallsOf("QBQQKY REMINDER DETAIL").at(0)), (Strings{Ashford, "601"}));
}

TEST_F(ReminderCallsTest, WithoutWebAccessNoReferencePagesAreAskedFor) {
    FHost.On("QBQQKYJW REMINDER WEB", [](const Request&) { return Reply::Lines({"1^^http://localhost/flu^Flu"}); });
    EXPECT_EQ(GetReminderWebPages("601"), (Strings{"1^^http://localhost/flu^Flu"}));
    FHost.DataStore().Execute("UPDATE user_chart SET no_web = 1 WHERE user_ien = 1201");
    // The user object has to be built again for the changed row to take effect. The assertion
    // after it makes sure the precondition holds before the empty result is given any meaning.
    User = std::make_unique<TUser>();
    ASSERT_FALSE(User->WebAccess());
    EXPECT_TRUE(GetReminderWebPages("601").empty());
    // Still the one call made while access was allowed, so the refusal happens on the chart's side
    // before anything is sent.
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER WEB").size(), 1u);
}

// Each refusal must reach the caller as an exception and leave exactly one server error. The
// errors are cleared between the steps so that every count belongs to its own call.
TEST_F(ReminderCallsTest, TheHostRefusesBadReminderNumbersAndTheInstrumentCallsOutsideTheirContext) {
    rtl::TStringList request;
    request.Add("60x");
    EXPECT_ANY_THROW(EvaluateReminders(&request));
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("is no number"), std::string::npos) << FServerErrors[0];
    FServerErrors.clear();
    EXPECT_ANY_THROW(CallV("ZMHI QUESTIONS", {"MOOD2"}));   // the chart's context does not allow it
    EXPECT_EQ(FServerErrors.size(), 1u);
    FServerErrors.clear();
    Patient = std::make_unique<TPatient>();   // no patient chosen
    EXPECT_ANY_THROW(GetCurrentReminders());
    EXPECT_EQ(FServerErrors.size(), 1u);
    FServerErrors.clear();
}

TEST_F(ReminderCallsTest, ListsToSaveGoAsNumberedListParameters) {
    FHost.On("QBQQKY SAVELVL", [](const Request&) { return Reply::Lines({}); });
    FHost.On("QBQQKYJW WOMEN HEALTH SAVE", [](const Request&) { return Reply::Lines({}); });
    rtl::TStringList data;
    data.Add("L^601^10");
    data.Add("L^602^20");
    SetCoverSheetLevelData("USR.1201", "N", &data);
    const auto save = CallsOf("QBQQKY SAVELVL").at(0);
    EXPECT_EQ(save.Params[0].Value, "USR.1201");
    EXPECT_EQ(save.Params[1].Value, "N");
    EXPECT_EQ(ListOf(save, 2), (Strings{"1=L^601^10", "2=L^602^20"}));
    // A null list sends nothing, which the next check proves before the same function is called
    // with real lines.
    SaveWomenHealthData(nullptr);
    EXPECT_TRUE(CallsOf("QBQQKYJW WOMEN HEALTH SAVE").empty());
    SaveWomenHealthData(&data);
    EXPECT_EQ(ListOf(CallsOf("QBQQKYJW WOMEN HEALTH SAVE").at(0), 0), (Strings{"1=L^601^10", "2=L^602^20"}));
}

// The demo host's answers to what the reminder dialogs ask and file.
TEST_F(ReminderCallsTest, TheHostGivesEachClinicsHeadingTheCursorSettingAndTheDefaultLocations) {
    EXPECT_EQ(GetProgressNoteHeader(), "");   // the cardiology clinic has none
    Encounter->SetLocation(21);
    EXPECT_EQ(GetProgressNoteHeader(), "  Primary Care Reminders");
    EXPECT_FALSE(InsertRemTextAtCursor());
    const rtl::TStringList& locations = GetDefLocations();
    EXPECT_EQ((Strings{locations[0], locations[1], locations[2]}), (Strings{"1^21", "2^0", "3^TOWN PHARMACY"}));
    EXPECT_EQ(locations.Count(), 3);
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                              " ('USR.1201', 'QBQQKY REM INSERT AT CURSOR', '1', '1')");
    // The "no" read above is kept for the run, so without this reset the newly inserted user
    // setting would not be seen and the next check would fail.
    ResetReminderCallCaches();
    EXPECT_TRUE(InsertRemTextAtCursor());
}

// With the R prefix, 610 raises the question and 601 does not; the bare "610" is a template's
// dialog and stays silent too. The No given here is filed as "0" for the patient, yet the function
// still returns the result text.
TEST_F(ReminderCallsTest, TheHostAsksTheGeriatricCareQuestionOnlyForItsReminder) {
    FBoxAnswer = ui::IDNO;
    EXPECT_EQ(CheckGECValue("R601", 0), "");
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(CheckGECValue("R610", 0), "GEC REFERRAL");
    EXPECT_EQ(FBoxes, (Strings{"Geriatric Extended Care: Help at home was recorded.\r\nIs the geriatric care referral finished?"}));
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW GEC FINISHED?").at(0)), (Strings{Ashford, "0"}));
    EXPECT_EQ(CheckGECValue("610", 0), "") << "a template's dialog asks nothing";
}

TEST_F(ReminderCallsTest, TheHostFilesResultsAndRefusesMalformedOnes) {
    SaveMSTDataFromReminder("3261115", "Y", "1201", "", "", "HF");
    SaveMSTDataFromReminder("3261115", "", "1201", "A", "21", "XAM");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM mst_status WHERE dfn = 100001"), "2");
    // Each character is the answer to one question, so "11" on this two-question instrument is
    // scored 1 + 1 = 2.
    SaveMentalHealthTest("MOOD2", 3261115.1, 1201, "11");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT score FROM mh_result WHERE dfn = 100001 AND instrument = 'MOOD2'"), "2");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(FServerErrors.empty()) << FServerErrors.front();
    // Each entry spoils its request in its own way: an unknown status, an unknown kind, a date
    // that is no date, an instrument that does not exist, a result code that is not accepted, and
    // a line without its labels.
    const std::vector<std::function<void()>> refused = {
        [] { SaveMSTDataFromReminder("3261115", "maybe", "1201", "", "", "HF"); },
        [] { SaveMSTDataFromReminder("3261115", "Y", "1201", "", "", "POV"); },
        [] { SaveMSTDataFromReminder("someday", "Y", "1201", "", "", "HF"); },
        [] { SaveMentalHealthTest("NO SUCH TEST", 3261115, 1201, "1"); },
        [] {
            rtl::TStringList lines;
            lines.Add("WHIEN:5501^DFN:100001^WHRES:Q^Visit:23;3261115;A");
            SaveWomenHealthData(&lines);
        },
        [] {
            rtl::TStringList lines;
            lines.Add("5501^100001");
            SaveWomenHealthData(&lines);
        },
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        FServerErrors.clear();
        EXPECT_ANY_THROW(refused[i]()) << i;
        EXPECT_EQ(FServerErrors.size(), 1u) << i;
    }
    // The count is still the two rows filed at the start, so a refused call leaves no partial row
    // behind.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM mst_status WHERE dfn = 100001"), "2");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM wh_filed"), "0");
    rtl::TStringList findings;
    findings.Add("699^P9001^9001");
    // A refusal of general findings arrives as a reply starting with -1 and not as a server error,
    // so it shows as a box and throws nothing.
    SaveGenFindingData(&findings, Ashford, "23;3261115;A");
    EXPECT_EQ(FBoxes, (Strings{"Error in General Findings: There is no reminder 699."}));
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM reminder_general_finding"), "0");
}

}  // namespace zelt::test
