// The reminder lists: what applies at a location and its evaluation against the demo store, the
// batching of evaluation requests, the notification of observers once per change, the location
// rules, and the faults mended (a failed load is tried again, a missing evaluation is no "Not
// Applicable").
#include <gtest/gtest.h>

#include "RemindersFixture.h"
#include "foundation/QZUtils.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// Counts the notifications it gets.
struct Observer {
    // Starts at zero, but registration itself notifies, so a registered observer reads 1 before
    // any list has changed.
    int Count = 0;
    void Changed(rtl::TObject*) { ++Count; }
    // Each call builds a new value from this object and Changed. Removal is passed such a fresh
    // value, so it has to match on object and function. The value holds a plain pointer to the
    // observer, which must therefore stay alive until it is removed.
    TNotifyMethod Method() { return TNotifyMethod(this, &Observer::Changed); }
};

// A reminder in a dialog, with the processing state a test gives it.
class TestReminder : public TReminder {
public:
    // Data_ is the number AddData returns, not reminder text. The text goes to the base class,
    // which takes IEN and priority from it.
    TestReminder(const std::string& Data, bool Processing, int Data_) : TReminder(Data), FProcessing(Processing), FData(Data_) {}
    bool Processing() const override { return FProcessing; }
    // Adds one line and returns a fixed number, so a caller's line count and the sum of the
    // results can be told apart.
    int AddData(rtl::TStrings* Lst, bool, bool) override {
        Lst->Add(GetIEN());
        return FData;
    }
    bool FProcessing;
    int FData;
};

class ReminderListsTest : public RemindersTest {
protected:
    ReminderListsTest() { NotifyWhenRemindersChange(FObserver.Method()); }
    // Runs before the base class's destructor and before FObserver is destroyed, so no later
    // change can call a dead observer. The empty maker drops the lambda a test may have installed,
    // which would otherwise carry over into the next test.
    ~ReminderListsTest() override {
        RemoveNotifyRemindersChange(FObserver.Method());
        SetReminderMaker({});
    }
    // Gives piece 6 of the evaluated line. A dash means the reminder has no line at all, which
    // keeps that apart from a line whose status is empty.
    std::string StatusOf(const std::string& Ien) const {
        const int index = EvaluatedReminders->IndexOfPiece(Ien);
        return index < 0 ? "-" : Piece(EvaluatedReminders->Strings(index), '^', 6);
    }
    Observer FObserver;
};

}  // namespace

TEST_F(ReminderListsTest, AnObserverIsToldAtOnceWhenItRegisters) {
    EXPECT_EQ(FObserver.Count, 1);
    Observer second;
    NotifyWhenRemindersChange(second.Method());
    EXPECT_EQ(second.Count, 1);
    EXPECT_EQ(FObserver.Count, 1);
    // The second observer is a local, so it has to be taken off before the test returns.
    RemoveNotifyRemindersChange(second.Method());
}

TEST_F(ReminderListsTest, TheDemoPatientsRemindersLoadAndEvaluateAgainstTheStore) {
    SelectPatient(Ashford, 11);
    StartupReminders();
    EXPECT_TRUE(RemindersStarted);
    EXPECT_EQ(LastReminderLocation, 11);
    // the system's list, the ward's and the physician's, each reminder once
    struct Case {
        const char* ien;
        const char* status;
    } cases[] = {{"601", "1"}, {"602", "0"}, {"603", "1"}, {"604", "0"}, {"605", "1"}, {"608", "0"},
                 {"610", "1"}, {"611", "1"}, {"606", "4"}, {"607", "3"}};
    for (const Case& c : cases) EXPECT_EQ(StatusOf(c.ien), c.status) << c.ien;
    // Equals the number of cases above, so reminders with status 3 and 4 count among the active
    // ones too and a reminder found in several lists is not doubled.
    EXPECT_EQ(ActiveReminders->Count(), 10);
    // One line with status 1 is enough for rsDue, whatever the others say.
    EXPECT_EQ(GetReminderStatus(), rsDue);
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER EVALUATION").size(), 1u);
    // The ten were evaluated in the foreground by the one request, so nothing is left for the
    // background.
    EXPECT_FALSE(RemindersEvaluatingInBackground());
    EXPECT_GT(OtherReminders->Count(), 0);
    EXPECT_EQ(ReminderName(610), "Fall Risk Screen");

    // The second patient is seen at the same location 11. Clearing puts the last location back to
    // -2; without that the location would count as loaded already.
    ClearReminderData();
    SelectPatient(Brandvold, 11);
    StartupReminders();
    EXPECT_EQ(StatusOf("601"), "0");
    EXPECT_EQ(StatusOf("603"), "2");   // a man
    EXPECT_EQ(StatusOf("602"), "2");   // past the age
    // rsApplicable needs at least one status 0 and no status 1, as a single due reminder would
    // win.
    EXPECT_EQ(GetReminderStatus(), rsApplicable);
    // a current reminder stays in the active list with its evaluation, whatever the status
    EXPECT_EQ(Piece(ActiveReminders->Strings(ActiveReminders->IndexOfPiece("603")), '^', 6), "2");
}

TEST_F(ReminderListsTest, ARemindersEvaluationIsAppliedToTheListsAsTheStatusSays) {
    // The result says whether the lists changed. Status 2 puts a new reminder in the evaluated
    // list only; sending the same line again changes nothing and gives false.
    EXPECT_TRUE(ReminderEvaluated("12^Flu^^^2^2"));
    EXPECT_GE(EvaluatedReminders->IndexOfPiece("12"), 0);
    EXPECT_LT(ActiveReminders->IndexOfPiece("12"), 0);
    EXPECT_FALSE(ReminderEvaluated("12^Flu^^^2^2"));
    // Status 1 brings the reminder into the active list. When it goes back to 2 the line stays
    // there and only its piece 6 changes.
    EXPECT_TRUE(ReminderEvaluated("12^Flu^^^2^1"));
    EXPECT_GE(ActiveReminders->IndexOfPiece("12"), 0);
    // an active line is updated whatever the status
    EXPECT_TRUE(ReminderEvaluated("12^Flu^^^2^2"));
    EXPECT_EQ(Piece(ActiveReminders->Strings(ActiveReminders->IndexOfPiece("12")), '^', 6), "2");
    // A line whose IEN is not a positive number gives true here, yet the evaluated list does not
    // grow. Only the empty line gives false.
    struct Case {
        const char* data;
        bool result;
    } bad[] = {{"0^Zero^^^2^1", true}, {"abc^Name^^^2^1", true}, {"-4^Minus^^^2^1", true}, {"", false}};
    const int evaluated = EvaluatedReminders->Count();
    for (const Case& c : bad) EXPECT_EQ(ReminderEvaluated(c.data), c.result) << c.data;
    EXPECT_EQ(EvaluatedReminders->Count(), evaluated);
    // The second argument carries an earlier result along, so true stays true even when the line
    // itself changes nothing. This lets a loop over several lines end with one answer.
    EXPECT_TRUE(ReminderEvaluated("", true));
}

TEST_F(ReminderListsTest, AnEvaluationTakesAFinishedReminderOffTheProcessedList) {
    // This line has two pieces and the evaluation below has six, so the removal cannot depend on
    // equal lines.
    ProcessedReminders->Add("601^Influenza Immunization");
    ReminderEvaluated("601^Influenza Immunization^^^1^1");
    EXPECT_EQ(ProcessedReminders->Count(), 0);
}

TEST_F(ReminderListsTest, EachQueuedIenIsSentOnceAndAnEvaluationAlwaysNotifies) {
    SelectPatient(Ashford);
    ReminderEvaluated("604^Tobacco Use Screen^^^2^0");
    // Five entries shrink to two. 601 comes three times, once with a different second piece, and
    // counts by its IEN alone; 604 is dropped because it has an evaluation when the queue is
    // checked.
    for (const char* line : {"601", "603^Mammogram", "601^x", "604", "601"}) ReminderCallList->Add(line);
    FHost.On("QBQQKYJW REMINDER EVALUATION", [](const Request&) {
        return Reply::Lines({"601^Influenza Immunization^^^1^1^1", "603^Mammogram^^^2^1^0"});
    });
    ReminderEvaluated("601^Influenza Immunization^^^1^1^1");
    ReminderEvaluated("603^Mammogram^^^2^1^0");
    // Clearing leaves 601 and 603 without an evaluation, so they must be asked for again. Only 604
    // is put back, which is why it is the one left out of the request.
    EvaluatedReminders->Clear();   // evaluated before, but the evaluations are gone again
    ReminderEvaluated("604^Tobacco Use Screen^^^2^0");
    // Taken after the preparation, since the evaluations above may notify as well.
    const int before = FObserver.Count;
    CheckReminders();
    auto calls = CallsOf("QBQQKYJW REMINDER EVALUATION");
    ASSERT_EQ(calls.size(), 1u);
    // The IENs are numbered from 1 in the order in which they were first queued.
    EXPECT_EQ(ListOf(calls[0], 1), (Strings{"1=601", "2=603"}));
    EXPECT_EQ(ReminderCallList->Count(), 0);
    EXPECT_GE(FObserver.Count, before + 1);
    // The reply above has stored an evaluation for 601, so queuing it again leaves nothing to ask.
    ReminderCallList->Add("601");
    CheckReminders();
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER EVALUATION").size(), 1u);   // all evaluated: nothing sent
}

TEST_F(ReminderListsTest, AnEvaluationThatChangesNothingStillNotifiesOnce) {
    SelectPatient(Ashford);
    ReminderEvaluated("604^Tobacco Use Screen^^^2^0");
    // 601 has no evaluation, so a request does go out. The reply deliberately speaks of 604
    // instead, repeating the stored line twice, so that neither line changes a list.
    ReminderCallList->Add("601");
    FHost.On("QBQQKYJW REMINDER EVALUATION", [](const Request&) {
        return Reply::Lines({"604^Tobacco Use Screen^^^2^0", "604^Tobacco Use Screen^^^2^0"});
    });
    const int before = FObserver.Count;
    CheckReminders();
    // Exactly one: the notification belongs to the finished request, not to its lines or to a
    // change in them.
    EXPECT_EQ(FObserver.Count, before + 1);
}

TEST_F(ReminderListsTest, ALocationIsLoadedOnceUntilTheLoadIsReset) {
    SelectPatient(Ashford, 11);
    // Set by hand because LoadReminderData does nothing before the start, and StartupReminders
    // would add a load of its own to the count.
    RemindersStarted = true;
    LoadReminderData();
    LoadReminderData();
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 1u);
    // The reset loads again by itself: the second request appears without another call of
    // LoadReminderData.
    ResetReminderLoad();
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 2u);
    // a new location asks only for what was not evaluated yet
    Encounter->SetLocation(23);
    LoadReminderData();
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 3u);
    // Still one after three loads. The reset and the new location found the evaluations from the
    // first load and did not ask for them again.
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER EVALUATION").size(), 1u);
}

TEST_F(ReminderListsTest, NothingLoadsUntilRemindersAreStartedAndInTheBackgroundNothingIsQueued) {
    SelectPatient(Ashford, 11);
    LoadReminderData();
    EXPECT_TRUE(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").empty());
    RemindersStarted = true;
    CoverSheetRemindersInBackground = true;
    // The list is fetched and the active reminders are filled in, but they are neither evaluated
    // nor queued. That is the state RemindersEvaluatingInBackground reports as true.
    LoadReminderData(true);
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 1u);
    EXPECT_TRUE(CallsOf("QBQQKYJW REMINDER EVALUATION").empty());
    EXPECT_EQ(ReminderCallList->Count(), 0);
    EXPECT_GT(ActiveReminders->Count(), 0);
    EXPECT_TRUE(RemindersEvaluatingInBackground());
}

TEST_F(ReminderListsTest, AFailedLoadLeavesTheLocationToBeLoadedAgain) {
    SelectPatient(Ashford, 11);
    RemindersStarted = true;
    FHost.On("QBQQKYJW REMINDER CATEGORIES", [](const Request&) { return Reply::Error("the categories are away"); });
    const int before = FObserver.Count;
    EXPECT_ANY_THROW(LoadReminderData());
    // -2 stands for no loaded location. Had 11 been kept, the next load for it would be skipped
    // and the lists would stay incomplete.
    EXPECT_EQ(LastReminderLocation, -2);
    EXPECT_EQ(FObserver.Count, before + 1);   // the bracket closed: what was applied is shown
    EXPECT_EQ(FServerErrors.size(), 1u);
    // The expected error has been counted, so it is taken off before the load is tried again.
    FServerErrors.clear();
    FHost.On("QBQQKYJW REMINDER CATEGORIES", [](const Request&) { return Reply::Lines({"701^C^Preventive Care^^^"}); });
    LoadReminderData();
    EXPECT_EQ(LastReminderLocation, 11);
    // One request from the failed load and one from the retry: the first load had already asked
    // for this list when the categories failed, and the retry starts from the beginning.
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 2u);
}

TEST_F(ReminderListsTest, ASingleEvaluationSaysTheStatusAndAMissingOneKeepsTheStoredLine) {
    SelectPatient(Ashford, 11);
    EvalReminder(603);
    EXPECT_EQ(FBoxes, (Strings{"Mammogram Evaluation: Mammogram is Due."}));
    FBoxes.clear();
    const int index = EvaluatedReminders->IndexOfPiece("603");
    ActiveReminders->Add(EvaluatedReminders->Strings(index));
    // A copy of the text, so the comparison below still has the old line if the list entry is
    // replaced or removed.
    const std::string stored = EvaluatedReminders->Strings(index);
    // An empty reply carries no line for 603. It must not be read as a status, so the user is told
    // and both lists keep what they had.
    FHost.On("QBQQKYJW REMINDER EVALUATION", [](const Request&) { return Reply::Lines({}); });
    EvalReminder(603);
    EXPECT_EQ(FBoxes, (Strings{"Mammogram Evaluation: Mammogram could not be evaluated."}));
    EXPECT_EQ(EvaluatedReminders->Strings(EvaluatedReminders->IndexOfPiece("603")), stored);
    EXPECT_GE(ActiveReminders->IndexOfPiece("603"), 0);
    FBoxes.clear();
    // With no name to be found, the word Reminder takes its place in both title and message.
    EvalReminder(999);   // unknown to the store and to the lists
    EXPECT_EQ(FBoxes, (Strings{"Reminder Evaluation: Reminder could not be evaluated."}));
    FBoxes.clear();
    // An IEN of 0 names no reminder, so no message is shown.
    EvalReminder(0);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReminderListsTest, TheStatusIsDueBeforeApplicableBeforeOtherAndElseUnknown) {
    struct Case {
        Strings statuses;
        // In the first case with several statuses the due one comes last, so the order of the
        // lines must not matter. Statuses 3, 4 and empty decide nothing by themselves and leave
        // rsUnknown.
        TReminderStatus status;
    } cases[] = {{{}, rsUnknown},           {{"0", "2", "1"}, rsDue}, {{"2", "0"}, rsApplicable},
                 {{"2"}, rsNotApplicable}, {{"3", "4"}, rsUnknown}, {{""}, rsUnknown}};
    for (const Case& c : cases) {
        EvaluatedReminders->Clear();
        // The IENs count from 1 to keep the lines distinct. For 0, 2, 1 the lines are 1^R^^^2^0,
        // 2^R^^^2^2 and 3^R^^^2^1, and the third makes the result rsDue.
        for (size_t i = 0; i < c.statuses.size(); ++i)
            EvaluatedReminders->Add(std::to_string(i + 1) + "^R^^^2^" + c.statuses[i]);
        EXPECT_EQ(GetReminderStatus(), c.status) << testing::PrintToString(c.statuses);
    }
}

TEST_F(ReminderListsTest, NoneOnlyWhenTheLoadForThisLocationFoundNoReminders) {
    // Both replies have to be empty, as reminders from either request would rule out rsNone.
    Answer("QBQQKYJW REMINDERS UNEVALUATED", "");
    Answer("QBQQKYJW REMINDER CATEGORIES", "");
    SelectPatient(Ashford, 11);
    ClearReminderData();  // whatever a location change loaded before
    EXPECT_EQ(GetReminderStatus(), rsUnknown) << "not loaded yet";
    StartupReminders();
    ASSERT_EQ(ActiveReminders->Count(), 0);
    // rsNone takes empty lists together with a load that completed for this location. The steps
    // below break one of these conditions at a time, and each falls back to rsUnknown.
    EXPECT_EQ(GetReminderStatus(), rsNone);
    OtherReminders->Add("C12^Other Category");
    EXPECT_EQ(GetReminderStatus(), rsUnknown) << "other reminders may still be chosen";
    OtherReminders->Clear();
    // Piece 6 is empty, so this active reminder has no status yet.
    ActiveReminders->Add("601^Influenza Immunization^^^^");
    EXPECT_EQ(GetReminderStatus(), rsUnknown) << "one not yet evaluated";
    ActiveReminders->Clear();
    LastReminderLocation = -2;  // as a load that failed leaves it
    EXPECT_EQ(GetReminderStatus(), rsUnknown) << "a failed load is no load";
}

TEST_F(ReminderListsTest, ClearingNotifiesOnlyWhenSomethingWasShown) {
    int before = FObserver.Count;
    ClearReminderData();
    EXPECT_EQ(FObserver.Count, before);
    // Status 1 puts the reminder in both the evaluated and the active list, yet clearing the two
    // tells the observer only once.
    ReminderEvaluated("601^Influenza Immunization^^^1^1");
    RemindersStarted = true;
    LastReminderLocation = 11;
    before = FObserver.Count;
    ClearReminderData();
    EXPECT_EQ(FObserver.Count, before + 1);
    EXPECT_FALSE(RemindersStarted);
    EXPECT_EQ(LastReminderLocation, -2);
    EXPECT_EQ(EvaluatedReminders->Count(), 0);
    // evaluations alone decide the header's status: clearing them is told too
    ReminderEvaluated("602^Colorectal Cancer Screen^^^2^2");
    // Status 2 kept the reminder out of the active list, so the notification below can only come
    // from the evaluated one.
    ASSERT_EQ(ActiveReminders->Count(), 0);
    before = FObserver.Count;
    ClearReminderData();
    EXPECT_EQ(FObserver.Count, before + 1);
}

TEST_F(ReminderListsTest, ABracketNotifiesOnceThroughTheActiveListAlsoForOtherCategoriesOnly) {
    int before = FObserver.Count;
    BeginReminderUpdate();
    // Only the other list changes inside this bracket; the active list stays as it was, and the
    // observer must be told all the same.
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^1");
    EndReminderUpdate(false);
    EXPECT_EQ(FObserver.Count, before + 1);
    before = FObserver.Count;
    BeginReminderUpdate();
    // False leaves the decision to what changed inside the bracket, and here nothing did.
    EndReminderUpdate(false);
    EXPECT_EQ(FObserver.Count, before);
    BeginReminderUpdate();
    BeginReminderUpdate();   // nested: one notification at the outer end
    ActiveReminders->Add("601^Influenza Immunization");
    EndReminderUpdate(false);
    EXPECT_EQ(FObserver.Count, before);
    EndReminderUpdate(false);
    EXPECT_EQ(FObserver.Count, before + 1);
    BeginReminderUpdate();
    // True asks for the notification even though the bracket was empty. The count goes from before
    // + 1 to before + 2.
    EndReminderUpdate(true);
    EXPECT_EQ(FObserver.Count, before + 2);
}

TEST_F(ReminderListsTest, TheEncountersLocationChangeReloadsTheLists) {
    // the encounter made from here on hands its changes to the reminder lists
    AddToNotifyWhenCreated<TEncounter>(LocationChanged);
    // Replaced after the handler was added, since only an encounter created later receives it.
    Encounter = std::make_unique<TEncounter>();
    SelectPatient(Ashford, 11);
    StartupReminders();
    // The request comes from the start alone: setting location 11 beforehand loaded nothing, as
    // reminders were not started yet.
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDERS UNEVALUATED").size(), 1u);
    // No call of LoadReminderData follows. The encounter's own notification has to cause the
    // second request, with the patient and the new location as its parameters.
    Encounter->SetLocation(23);
    const auto calls = CallsOf("QBQQKYJW REMINDERS UNEVALUATED");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Literals(calls[1]), (Strings{Ashford, "23"}));
    EXPECT_EQ(LastReminderLocation, 23);
}

TEST_F(ReminderListsTest, RemindersInADialogMakeTheProcessingStringAndHandTheirData) {
    // With no reminder being processed the string is a lone caret, not an empty string.
    EXPECT_EQ(ProcessingChangeString(), "^");
    // The maker gets the full text, prefix included, so the comparison is with R605. That reminder
    // alone is not processing; each one hands back 2 from AddData.
    SetReminderMaker([](const std::string& Data) {
        return std::make_unique<TestReminder>(Data, Piece(Data, '^', 1) != "R605", 2);
    });
    const int before = FObserver.Count;
    TReminder* flu = GetReminder("R601^Influenza Immunization^3261231^^1^1");
    ASSERT_NE(flu, nullptr);
    EXPECT_EQ(flu->GetIEN(), "601");
    EXPECT_EQ(flu->GetPriority(), 1);
    // The text is shorter this time, so the open reminder is found by its IEN and no second one is
    // made.
    EXPECT_EQ(GetReminder("R601^Influenza Immunization"), flu);   // the one already open
    GetReminder("R605^Mood Screen^^^x");
    GetReminder("R603^Mammogram");
    // A C entry makes no reminder, so the result is null and nothing joins the list.
    EXPECT_EQ(GetReminder("C701"), nullptr);
    EXPECT_EQ(FObserver.Count, before);   // opening one tells nobody
    EXPECT_EQ(ProcessingChangeString(), "^601^603^");
    // The list is keyed by the IEN without its R. Piece 5 is the priority, and x is not a number,
    // so 2 is used.
    EXPECT_EQ(dynamic_cast<TReminder*>(RemindersInProcess->Objects(RemindersInProcess->IndexOf("605")))->GetPriority(), 2);
    EXPECT_EQ(ReminderName(605), "Mood Screen");
    rtl::TStringList data;
    // Three reminders with one line each and 2 apiece give 3 lines and a sum of 6. 605 is counted
    // too, although it is not processing.
    EXPECT_EQ(GetReminderData(&data), 6);
    EXPECT_EQ(data.Count(), 3);
    // the processing string changes: the observers hear of it
    RemindersInProcess->Delete(RemindersInProcess->IndexOf("603"));
    EXPECT_EQ(FObserver.Count, before + 1);
}

TEST_F(ReminderListsTest, DialogFlagsGoIntoEveryListThatHoldsTheReminder) {
    SelectPatient(Ashford, 11);
    // The last piece is the dialog flag, piece 7 in the active and evaluated lists but piece 6 in
    // the other list. The flags start out opposite to the store's answer, so both directions are
    // seen: 601 goes from 0 to 1, 602 from 1 to 0.
    ActiveReminders->Add("601^Influenza Immunization^^^1^1^0");
    EvaluatedReminders->Add("601^Influenza Immunization^^^1^1^0");
    EvaluatedReminders->Add("602^Colorectal Cancer Screen^^^2^0^1");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^0");
    const int before = FObserver.Count;
    UpdateReminderDialogStatus();
    // 601 stands in three lists but is asked for once.
    EXPECT_EQ(ListOf(CallsOf("QBQQKYJW DIALOG ACTIVE").at(0), 0), (Strings{"601=", "602="}));
    EXPECT_EQ(Piece(ActiveReminders->Strings(0), '^', 7), "1");
    EXPECT_EQ(Piece(EvaluatedReminders->Strings(0), '^', 7), "1");
    EXPECT_EQ(Piece(EvaluatedReminders->Strings(1), '^', 7), "0");
    EXPECT_EQ(Piece(OtherReminders->Strings(0), '^', 6), "1");
    EXPECT_EQ(FObserver.Count, before + 1);
    // The same answer again changes no flag, so nobody is told.
    UpdateReminderDialogStatus();
    EXPECT_EQ(FObserver.Count, before + 1);
}

TEST_F(ReminderListsTest, ProcessedRemindersAreEvaluatedAgainOnRequest) {
    SelectPatient(Ashford, 11);
    // Stored with status 0 so that the 1 from the store shows that a new evaluation arrived.
    ReminderEvaluated("603^Mammogram^^^2^0");
    ProcessedReminders->Add("603^Mammogram^^^2^0");
    const int before = FObserver.Count;
    EvalProcessed();
    // 603 already has an evaluation, which would keep it out of a normal check of the queue.
    // Having been processed, it is sent all the same.
    EXPECT_EQ(ListOf(CallsOf("QBQQKYJW REMINDER EVALUATION").at(0), 1), (Strings{"1=603"}));
    EXPECT_EQ(StatusOf("603"), "1");
    EXPECT_EQ(ProcessedReminders->Count(), 0);
    EXPECT_GE(FObserver.Count, before + 1);
}

}  // namespace zelt::test
