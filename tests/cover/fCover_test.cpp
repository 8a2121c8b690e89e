// The cover sheet page against the demo store: the display's calls and waiting lines, the two
// polls, the stop only while polling, a panel that fails alone, the panel ID deciding, the
// reminders panel, signed orders, the flags box, the indicators and the page's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CoverFixture.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "cover/rCover.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "encounter/uVitals.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Buttons.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using CoverPage = CoverTest;

// Gives the text as the list draws it, with tabs between columns. Lines from the fixture gives the
// stored line with all its pieces, so a check must choose the one it means.
std::vector<std::string> Shown(TQBListBox* List) {
    std::vector<std::string> shown;
    for (int i = 0; i < List->Items()->Count(); ++i) shown.push_back(List->DisplayText(i));
    return shown;
}

TEST_F(CoverPage, TheDisplayStartsTheJobLoadsTheForegroundAndPollsTwiceUntilDone) {
    SelectPatient(Ashford);
    // Sign-on and set-up have already made calls, so only names after this position belong to the
    // display.
    const size_t before = FHost.Calls().size();
    TfrmCover* page = ShowPage();
    const std::vector<std::string> names = Names(before);
    // START, the definitions, then one call per foreground panel
    std::vector<std::string> cover;
    // Keeps three families of calls and drops others made during a display, such as the header
    // indicators, whose place in the order is not checked here.
    for (const std::string& name : names)
        if (name.rfind("QBWCV", 0) == 0 || name.rfind("QBQQPL", 0) == 0 || name.rfind("QBWXZ", 0) == 0) cover.push_back(name);
    // The order is part of the contract: the reply to START decides which panels load in the
    // foreground, the definitions then say what each panel calls, and only after both can the
    // panels be filled.
    EXPECT_EQ(cover, (std::vector<std::string>{"QBWCV START", "QBWCV1 COVERSHEET LIST", "QBQQPL LIST",
                                               "QBWCV ALLERGIES", "QBWCV MEDS"}));
    const auto start = Literals(CallsOf("QBWCV START").at(0));
    ASSERT_EQ(start.size(), 6u);
    EXPECT_EQ(start[0], Ashford);
    // The handle identifies the job on the host together with the patient and the second
    // parameter. It must be exactly eight hexadecimal digits in capitals, because the host refuses
    // any other form.
    EXPECT_EQ(start[2], page->WindowHandleText());
    EXPECT_EQ(start[2].size(), 8u);
    EXPECT_EQ(start[2].find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(start[3], "11");
    EXPECT_EQ(start[4], "");    // reminders not loaded yet
    EXPECT_EQ(start[5], "1");   // interactive reminders
    EXPECT_EQ(page->lbl_1->Caption(), "Active Problems");
    EXPECT_EQ(page->lst_1->Tag(), 10);
    EXPECT_TRUE(FFrame.Bar.mnuFilePrintSetup->Enabled());
    // the background panels wait, and so does the poll
    for (TQBListBox* list : {page->lst_3, page->lst_6, page->lst_7, page->lst_8})
        EXPECT_EQ(Lines(list->Items()), (std::vector<std::string>{"0^Retrieving in background..."})) << list->Name();
    // LoadingForDFN names the patient whose job is still running and turns empty once the host
    // reports it done, so it serves as the sign that a stop would be needed.
    EXPECT_EQ(page->LoadingForDFN(), Ashford);
    EXPECT_TRUE(page->timPoll->Enabled());
    EXPECT_LE(page->timPoll->Interval(), 50u) << "the first poll comes at once";

    // Calls the timer's handler directly, so the test does not depend on real time passing.
    page->timPoll->Timer();
    EXPECT_TRUE(page->timPoll->Enabled());
    EXPECT_LE(page->timPoll->Interval(), 50u) << "a poll that brought lists is followed at once";
    page->timPoll->Timer();
    EXPECT_FALSE(page->timPoll->Enabled());
    EXPECT_EQ(page->LoadingForDFN(), "");
    auto polls = CallsOf("QBWCV POLL");
    ASSERT_EQ(polls.size(), 2u);
    // A poll repeats the first three parameters of START unchanged; a difference in any of them
    // would address another job.
    EXPECT_EQ(Literals(polls[1]), (std::vector<std::string>{Ashford, start[1], start[2]}));
    for (TQBListBox* list : {page->lst_3, page->lst_5, page->lst_6, page->lst_7, page->lst_8})
        EXPECT_NE(Lines(list->Items()).at(0).rfind("0^", 0), 0u) << list->Name() << " " << Lines(list->Items()).at(0);
    // complete: a patient change sends no stop
    page->ClearPtData();
    EXPECT_TRUE(CallsOf("QBWCV STOP").empty());
    for (ui::TPanel* panel : {page->pnl_1, page->pnl_5, page->pnl_8}) EXPECT_FALSE(panel->Visible());
}

// One poll of the two has run, so the job is unfinished when the patient is cleared. The stop
// carries the same three values as the start, and clearing a second time must find nothing left to
// stop.
TEST_F(CoverPage, APatientChangeWhilePollingStopsTheJobOnce) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->ClearPtData();
    auto stops = CallsOf("QBWCV STOP");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(Literals(stops[0]), (std::vector<std::string>{Ashford, Literals(CallsOf("QBWCV START").at(0))[1],
                                                            page->WindowHandleText()}));
    EXPECT_FALSE(page->timPoll->Enabled());
    page->ClearPtData();
    EXPECT_EQ(CallsOf("QBWCV STOP").size(), 1u);
}

TEST_F(CoverPage, AFailedPollSaysSoInTheWaitingPanelsOnceAndStopsPolling) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    // Set after the page is shown, so the start succeeds and only the poll fails.
    AnswerError("QBWCV POLL", "The background job ended.");
    page->timPoll->Timer();
    EXPECT_EQ(FServerErrors.size(), 1u);
    EXPECT_FALSE(page->timPoll->Enabled());
    // Panels still waiting get a message built from their own title, while panels that already
    // have lines keep them.
    EXPECT_EQ(Lines(page->ListOfID(80)->Items()),
              (std::vector<std::string>{"0^Appointments/Visits/Admissions could not be loaded"}));
    EXPECT_EQ(Shown(page->ListOfID(10)).size(), 5u);   // a foreground panel keeps its lines
    // The failed poll ended the polling but the host never said the job was done, so a stop still
    // goes out with the patient change.
    page->ClearPtData();
    EXPECT_EQ(CallsOf("QBWCV STOP").size(), 1u);
}

TEST_F(CoverPage, AnEmptyForegroundReplyPutsAllButAllergiesInTheBackground) {
    SelectPatient(Underhill);
    // An empty reply lists no foreground panel. Allergies are loaded at once all the same, and the
    // other seven wait for the poll.
    Answer("QBWCV START", {""});
    TfrmCover* page = ShowPage();
    EXPECT_EQ(Shown(page->lst_2), (std::vector<std::string>{"No Known Allergies"}));
    for (TQBListBox* list : {page->lst_1, page->lst_3, page->lst_4, page->lst_5, page->lst_6, page->lst_7, page->lst_8})
        EXPECT_EQ(Lines(list->Items()), (std::vector<std::string>{"0^Retrieving in background..."})) << list->Name();
    EXPECT_TRUE(page->timPoll->Enabled());
    // a poll without "~Done" of 1 keeps the timer; a section without items says so, one that did
    // not come leaves its panel waiting
    Answer("QBWCV POLL", {"~VSIT", "~Done=0"});
    // The reply has a section for visits without lines and none for vitals. Visits therefore
    // change to "No data found" while vitals keep the waiting line, so an empty section and an
    // absent one must be told apart.
    page->timPoll->Timer();
    EXPECT_TRUE(page->timPoll->Enabled());
    EXPECT_EQ(Lines(page->lst_8->Items()), (std::vector<std::string>{"0^No data found"}));
    EXPECT_EQ(Lines(page->lst_7->Items()), (std::vector<std::string>{"0^Retrieving in background..."}));
    EXPECT_LE(page->timPoll->Interval(), 50u) << "the host had a list ready: the next poll comes at once";
    // a host with nothing new is asked again only after the full interval, and at once after that
    // when it has a list again
    Answer("QBWCV POLL", {"~Done=0"});
    page->timPoll->Timer();
    EXPECT_TRUE(page->timPoll->Enabled());
    // The interval depends on the last poll alone: 2600 when it brought no section, at most 50
    // when it brought one, even an empty one. This keeps an idle host from being asked in a tight
    // loop.
    EXPECT_EQ(page->timPoll->Interval(), 2600u);
    Answer("QBWCV POLL", {"~VITL", "~Done=0"});
    page->timPoll->Timer();
    EXPECT_LE(page->timPoll->Interval(), 50u);
    EXPECT_EQ(Lines(page->lst_7->Items()), (std::vector<std::string>{"0^No data found"}));
}

TEST_F(CoverPage, EmptyForegroundListsSayThereIsNoData) {
    SelectPatient(Underhill);
    // All four panels are foreground here, so their empty lists come from their own calls and not
    // from a poll. Medications have a text of their own for this.
    Answer("QBWCV START", {"10;20;40;60;"});
    TfrmCover* page = ShowPage();
    EXPECT_EQ(Lines(page->lst_1->Items()), (std::vector<std::string>{"0^No data found"}));
    EXPECT_EQ(Shown(page->lst_4), (std::vector<std::string>{"No active medications found"}));
    EXPECT_EQ(Lines(page->lst_6->Items()), (std::vector<std::string>{"0^No data found"}));
}

TEST_F(CoverPage, APanelWhoseCallFailsSaysSoAndTheOthersAndThePollGoOn) {
    SelectPatient(Ashford);
    // The problem list is the first foreground call, so its failure would cut off everything after
    // it if it were not held to its own panel.
    AnswerError("QBQQPL LIST", "The problem list is being rebuilt.");
    TfrmCover* page = ShowPage();
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("The problem list is being rebuilt."), std::string::npos);
    EXPECT_EQ(Lines(page->lst_1->Items()), (std::vector<std::string>{"0^Active Problems could not be loaded"}));
    EXPECT_TRUE(page->pnl_8->Visible());
    // A line beginning with "0^" is a message; its absence shows that real allergies were loaded
    // after the failure.
    EXPECT_NE(Lines(page->lst_2->Items()).at(0).rfind("0^", 0), 0u);   // allergies came after it
    EXPECT_EQ(page->LoadingForDFN(), Ashford);
    EXPECT_TRUE(page->timPoll->Enabled());
}

TEST_F(CoverPage, ThePanelIDNotTheSlotDecidesAndSlotsWithoutALineStayHidden) {
    SelectPatient(Galloway);
    Answer("QBWCV START", {"40;10;"});
    Answer("QBWCV1 COVERSHEET LIST", {"40^Active Medications^^^^QBWCV MEDS^^^^^^^^35^2,4^QBWXZ DETAIL^55",
                                      "10^Active Problems^^^^QBQQPL LIST^1^^^^^A^^^2^QBQQPL DETAIL^9000011"});
    TfrmCover* page = ShowPage();
    // Slots are given out in the order of the definition lines, so medications, defined first,
    // take slot 1 although problems have the lower ID. Code that needs a certain panel must look
    // it up by ID.
    EXPECT_EQ(page->lst_1->Tag(), 40);
    EXPECT_EQ(page->lbl_1->Caption(), "Active Medications");
    // in the reverse of the host's order
    EXPECT_EQ(Shown(page->lst_1), (std::vector<std::string>{"Clin Meds  Cyanocobalamin 1000mcg/Ml Inj\tActive",
                                                            "Non-Qz  Fish Oil 1000mg Cap\tActive",
                                                            "Warfarin 5mg Tab\tActive"}));
    EXPECT_EQ(page->lst_2->Tag(), 10);
    for (ui::TPanel* panel : {page->pnl_3, page->pnl_4, page->pnl_5, page->pnl_6, page->pnl_7, page->pnl_8})
        EXPECT_FALSE(panel->Visible()) << panel->Name();
    // Both defined panels were named as foreground in the reply to START. Nothing is left for the
    // background, so polling never begins.
    EXPECT_EQ(page->LoadingForDFN(), "");
    EXPECT_FALSE(page->timPoll->Enabled());
}

TEST_F(CoverPage, DefinitionLinesBeyondTheEighthAreIgnored) {
    SelectPatient(Underhill);
    // Eight equal lines fill the eight slots, and the ninth is overwritten with a panel of its own
    // ID so that any trace of it can be recognised.
    std::vector<std::string> lines(9, "20^Allergies^^^^QBWCV ALLERGIES^^^^^^^^^2^^");
    lines[8] = "90^Extra^^^^QBWCV EXTRA";
    Answer("QBWCV1 COVERSHEET LIST", lines);
    TfrmCover* page = ShowPage();
    EXPECT_TRUE(page->pnl_8->Visible());
    EXPECT_TRUE(CallsOf("QBWCV EXTRA").empty());
    // An ID without a slot gives null, so callers have to check the result before using it.
    EXPECT_EQ(page->ListOfID(90), nullptr);
}

TEST_F(CoverPage, ProblemsAndDatesAreShapedByTheirDefinition) {
    SelectPatient(Ashford);
    Answer("QBWCV START", {"10;60;"});
    Answer("QBQQPL LIST", {"1^HYPERTENSION (ICD-10-CM I10)", "2^copd-chronic (ICD-10-CM J44.9)^^^^^^^^^^^^^^^1"});
    Answer("QBWCV LABS", {"1;3261230^SODIUM^3261230.0700^140", "2;3261229^POTASSIUM^SUMMER^4.1"});
    Answer("QBWCV1 COVERSHEET LIST", {"10^Active Problems^^^^QBQQPL LIST^1^1^^^^A^^^2^QBQQPL DETAIL^9000011",
                                      "60^Labs^^^^QBWCV LABS^^^^^3^^^34^2,3^QBWCV LAB DETAIL^63"});
    TfrmCover* page = ShowPage();
    // mixed case, the code again in capitals, the piece-17 text before "-" too; reversed
    EXPECT_EQ(Shown(page->lst_1), (std::vector<std::string>{"COPD-Chronic (ICD-10-CM J44.9)",
                                                            "Hypertension (ICD-10-CM I10)"}));
    // The detail call named in the definition is added to each stored line, so a line carries with
    // it what a click has to run.
    EXPECT_EQ(Piece(Lines(page->lst_1->Items())[0], '^', 12), "QBQQPL DETAIL");
    // The date 3261230.0700 reads as year 1700 + 326 = 2026, month 12, day 30, at 07:00. A value
    // that is no date, such as SUMMER, is shown as it stands. This definition leaves the case and
    // the order of the lines alone.
    EXPECT_EQ(Shown(page->lst_2), (std::vector<std::string>{"SODIUM\tDec 30,2026 07:00", "POTASSIUM\tSUMMER"}));
    EXPECT_EQ(Literals(CallsOf("QBQQPL LIST").back())[0], Ashford);   // no encounter time: the DFN alone
}

TEST_F(CoverPage, TheRemindersPanelFollowsTheReminderLists) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    TQBListBox* reminders = page->ListOfID(50);
    ASSERT_NE(reminders, nullptr);
    EXPECT_TRUE(RemindersStarted);
    // Both controls are put in the state opposite to the expected one, so the checks after the
    // polls can pass only if the page has written them.
    FFrame.Bar.anmtRemSearch->SetVisible(true);
    FFrame.Bar.imgReminder->SetVisible(false);
    page->timPoll->Timer();
    page->timPoll->Timer();
    ASSERT_GT(reminders->Items()->Count(), 0);
    for (const std::string& line : Lines(reminders->Items())) {
        // Piece 6 is the reminder's status, and only 1, 3 and 4 are shown. A reminder with status
        // 0 is left out of the panel.
        const std::string status = Piece(line, '^', 6);
        EXPECT_TRUE(status == "1" || status == "3" || status == "4") << line;
    }
    EXPECT_FALSE(FFrame.Bar.anmtRemSearch->Visible());
    EXPECT_TRUE(FFrame.Bar.imgReminder->Visible());

    // the states of the panel, straight from the lists
    struct Case {
        std::vector<std::string> active;
        bool started;
        std::vector<std::string> want;
    };
    // Status 1 shows its due date, 3 the word "Error" and 4 "CNBD" in place of the date. When
    // nothing is left to show, the panel says so only if the reminders have been started;
    // otherwise it stays blank, since the answer is not yet known.
    const Case cases[] = {
        {{"1^A^3261230^^2^1^0", "2^B^^^2^0^0", "3^C^^^2^3^0", "4^D^^^2^4^0"},
         true,
         {"1^A^Dec 30,26^^2^1^0", "3^C^Error^^2^3^0", "4^D^CNBD^^2^4^0"}},
        {{"2^B^^^2^0^0"}, true, {"0^No reminders due"}},
        {{"2^B^^^2^0^0"}, false, {}},
    };
    for (const Case& c : cases) {
        ActiveReminders->Clear();
        for (const std::string& line : c.active) ActiveReminders->Add(line);
        RemindersStarted = c.started;
        // The lists are filled by hand, so the change handler has to be called to make the panel
        // follow them.
        page->RemindersChange(nullptr);
        EXPECT_EQ(Lines(reminders->Items()), c.want);
    }
}

TEST_F(CoverPage, RemindersAlreadyLoadedAreNotAssembledAgainAndShowAtOnce) {
    SelectPatient(Ashford);
    ASSERT_TRUE(InteractiveRemindersActive());
    // Marks the lists as loaded before the page exists, which is the state in which the page tells
    // the host to leave the reminders out of its job.
    InitialRemindersLoaded = true;
    ActiveReminders->Clear();
    ActiveReminders->Add("601^FLU SHOT^3261230^^2^1^1");
    TfrmCover* page = ShowPage();
    // The fifth parameter names the panels the host need not assemble. It is empty when the
    // reminders still have to be loaded.
    EXPECT_EQ(Literals(CallsOf("QBWCV START").at(0))[4], "50;");
    // never "Retrieving in background...": the lists are shown, then evaluated again in the foreground
    const std::vector<std::string> shown = Lines(page->ListOfID(50)->Items());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].rfind("601^", 0), 0u) << shown[0];
    page->timPoll->Timer();
    page->timPoll->Timer();
    EXPECT_EQ(Lines(page->ListOfID(50)->Items()), shown);
}

// The reminders the panel shows after the background polls are those due at the encounter's
// location, and with nothing changed every later evaluation (a reload of the lists, the page
// anew, the patient chosen again) shows the same.
TEST_F(CoverPage, TheRemindersReadTheSameAtEveryEvaluationWithNothingChanged) {
    SelectPatient(Ashford);
    ASSERT_TRUE(InteractiveRemindersActive());
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    ASSERT_TRUE(page->LoadingForDFN().empty());
    const std::vector<std::string> first = Lines(page->ListOfID(50)->Items());
    // the ward's own reminders (its fall risk screen) among them, as the chart evaluates them there
    rtl::TStringList due;
    // Asks the host directly with location 11, the default of SelectPatient, so the panel and this
    // reply are about the same place.
    tCallV(&due, "QBQQKYJW REMINDERS APPLICABLE", {std::string(Ashford), int64_t{11}});
    std::vector<std::string> wanted;
    for (const std::string& line : Lines(&due))
        if (Piece(line, '^', 6) == "1") wanted.push_back(Piece(line, '^', 1));
    std::vector<std::string> shownIENs;
    for (const std::string& line : first) shownIENs.push_back(Piece(line, '^', 1));
    // Every reminder the host calls due must be in the panel; the panel may hold others with
    // status 3 or 4 as well.
    for (const std::string& ien : wanted)
        EXPECT_NE(std::find(shownIENs.begin(), shownIENs.end(), ien), shownIENs.end()) << ien;
    // The loop above would pass with an empty reply, so one reminder that belongs to the ward is
    // asked for by its number.
    EXPECT_NE(std::find(shownIENs.begin(), shownIENs.end(), "610"), shownIENs.end());

    // Loads the lists again without touching the page, which has to follow through its change
    // handler.
    ResetReminderLoad();
    EXPECT_EQ(Lines(page->ListOfID(50)->Items()), first) << "after the lists were loaded again";

    page->ClearPtData();
    // Without this the new display would take the lists as already loaded and leave them out of
    // the job, and the background route would not be tried a second time.
    InitialRemindersLoaded = false;
    page->DisplayPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    EXPECT_EQ(Lines(page->ListOfID(50)->Items()), first) << "after the page started anew";

    page->ClearPtData();
    // Cleared between the two patients, so the lists shown afterwards must have been loaded again
    // and cannot be left over.
    ClearReminderData();
    SelectPatient(Ashford);
    page->DisplayPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    EXPECT_EQ(Lines(page->ListOfID(50)->Items()), first) << "after the patient was chosen again";
}

TEST_F(CoverPage, TheHostKeepsOneJobPerPatientAddressAndWindow) {
    SelectPatient(Ashford);
    // Polls the host without any page, so the job's behaviour is seen apart from the timer and the
    // lists.
    auto poll = [](const std::string& Handle) {
        rtl::TStringList reply;
        tCallV(&reply, "QBWCV POLL", {std::string(Ashford), "10.0.0.1", Handle});
        return Lines(&reply);
    };
    auto done = [](const std::vector<std::string>& Reply) {
        return std::find(Reply.begin(), Reply.end(), "~Done=1") != Reply.end();
    };
    // Two windows start jobs for one patient and one address. Only the handle differs, so it alone
    // has to keep the jobs apart.
    for (const char* handle : {"0000000A", "0000000B"})
        EXPECT_EQ(sCallV("QBWCV START", {std::string(Ashford), "10.0.0.1", std::string(handle), int64_t{11}, "", true}),
                  "10;20;40;");
    const auto first = poll("0000000A");
    EXPECT_FALSE(done(first));
    EXPECT_NE(std::find(first.begin(), first.end(), "~CWAD"), first.end());
    EXPECT_TRUE(done(poll("0000000A")));
    EXPECT_FALSE(done(poll("0000000B")));   // the other window's job is on its first poll
    CallV("QBWCV STOP", {std::string(Ashford), "10.0.0.1", "0000000B"});
    // A job that was stopped answers with "~Done=1" and no sections, so a poll that comes late
    // still ends the polling.
    EXPECT_EQ(poll("0000000B"), (std::vector<std::string>{"~Done=1"}));
    // a handle that is not 8 hexadecimal digits is refused
    EXPECT_THROW(CallV("QBWCV POLL", {std::string(Ashford), "10.0.0.1", "abc"}), rtl::EAbort);
    // The refused call both throws and reaches the error recorder, and it is the only one of this
    // test that does.
    EXPECT_EQ(FServerErrors.size(), 1u);
}

TEST_F(CoverPage, SignedOrdersReloadAllergiesPostingsMedicationsAndProblems) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    const size_t before = FHost.Calls().size();
    // A new order that is not signed must cause no call at all; only the signing reloads the
    // panels.
    page->NotifyOrder(ORDER_NEW, nullptr);
    EXPECT_EQ(FHost.Calls().size(), before);
    // Changes the stored data behind the page's back, so the medication can disappear from the
    // panel only if the list was fetched again.
    FHost.DataStore().Execute("UPDATE medication SET status = 'DISCONTINUED' WHERE id = '502U;I'");
    page->NotifyOrder(ORDER_SIGN, nullptr);
    const std::vector<std::string> names = Names(before);
    for (const char* name : {"QBQQPP LIST", "QBWCV MEDS", "QBQQPL LIST"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string& line : Lines(page->ListOfID(40)->Items())) EXPECT_EQ(line.find("Lisinopril"), std::string::npos);
}

TEST_F(CoverPage, TheFlagsBoxShowsOnlyForAPatientWithFlags) {
    SelectPatient(Ashford);
    // The flag state is global and read during the display, so it is set before the page is shown
    // and emptied again at the end for the tests that follow.
    HasFlag = true;
    FlagList = std::make_unique<rtl::TStringList>();
    FlagList->Add("701^BEHAVIORAL");
    TfrmCover* page = ShowPage();
    EXPECT_TRUE(page->pnlFlag->Visible());
    // The list shows the second piece; the number before it stays in the stored line.
    EXPECT_EQ(Shown(page->lstFlag), (std::vector<std::string>{"BEHAVIORAL"}));
    page->ClearPtData();
    HasFlag = false;
    FlagList->Clear();
    page->DisplayPage();
    EXPECT_FALSE(page->pnlFlag->Visible());
    FlagList.reset();
}

TEST_F(CoverPage, EachIndicatorLayout) {
    struct Case {
        const char* dfn;
        bool insurance, portal;
        const char* portalCaption;
        const char* insuranceHint;
        const char* portalHint;
    };
    const Case cases[] = {
        {Ashford, true, true, "TKQ", "Kestrel Mutual Health Plan (active)", "Registered for the patient portal"},
        {Galloway, true, false, "", "Vale County Medical Assistance (active)", "No MyTarvolin data"},
        {Tremayne, false, true, "TKQ", "No active insurance", "Registered for the patient portal"},
        {Myra, false, false, "", "No active insurance", "No MyTarvolin data"},
    };
    // The page is never shown. UpdateQZAButton needs only the patient and the chart frame's
    // controls, and storing the page in FPage leaves its freeing to the fixture.
    TfrmCover* page = rtl::Create<TfrmCover>(ui::Application);
    FPage = page;
    const TCoverBarControls& bar = FFrame.Bar;
    // One page serves all four patients in turn, so each layout has to undo what the one before it
    // hid or resized.
    for (const Case& c : cases) {
        SelectPatient(c.dfn);
        page->UpdateQZAButton();
        EXPECT_EQ(PtIsQZA, c.insurance) << c.dfn;
        EXPECT_EQ(PtIsTKQ, c.portal) << c.dfn;
        EXPECT_EQ(bar.paQZA->Visible(), c.insurance || c.portal) << c.dfn;
        EXPECT_EQ(bar.laQZA2->Hint(), c.insuranceHint) << c.dfn;
        EXPECT_EQ(bar.laTKQ->Hint(), c.portalHint) << c.dfn;
        EXPECT_EQ(bar.laTKQ->Caption(), c.portalCaption) << c.dfn;
        // Read after the update, because the layout for insurance alone changes the panel's
        // height.
        const int client = bar.paQZA->ClientHeight();
        if (c.insurance && c.portal) {
            // With both indicators the two buttons share the panel with one pixel between them. A
            // client height of 44 gives 44 / 2 - 1 = 21 for the upper one, and the lower one
            // starts 22 pixels below the upper one's top.
            EXPECT_EQ(bar.laTKQ->Height(), client / 2 - 1);
            EXPECT_EQ(bar.laQZA2->Top(), bar.laTKQ->Top() + bar.laTKQ->Height() + 1);
            EXPECT_EQ(bar.laQZA2->Width(), bar.paQZA->Width() - 1);
        } else if (c.portal) {
            EXPECT_EQ(bar.laTKQ->Height(), client - 1);
            EXPECT_FALSE(bar.laQZA2->Visible());
        } else if (c.insurance) {
            // The panel is taken from its neighbour's height, 44 - 2 = 42, and the single button
            // fills its client area except for one pixel.
            EXPECT_EQ(bar.paQZA->Height(), bar.pnlPrimaryCare->Height() - 2);
            EXPECT_EQ(bar.laQZA2->Height(), bar.paQZA->ClientHeight() - 1);
            EXPECT_FALSE(bar.laTKQ->Visible());
        }
    }
    // Holds the patient of the latest update, which shows whom the global indicator values belong
    // to.
    EXPECT_EQ(QZA_DFN, Myra);
}

TEST_F(CoverPage, AnIndicatorCallWithoutALineCountsAsNone) {
    SelectPatient(Ashford);
    // A reply with no lines at all, unlike one whose first line is "0". The page must store a "0"
    // itself, so that code reading the first entry of QZAFlag finds one.
    Answer("QBQZA QZA", {});
    Answer("QBWTKQ TKQ", {});
    TfrmCover* page = rtl::Create<TfrmCover>(ui::Application);
    FPage = page;
    page->UpdateQZAButton();
    EXPECT_FALSE(PtIsQZA);
    EXPECT_FALSE(PtIsTKQ);
    ASSERT_GT(QZAFlag.Count(), 0);
    EXPECT_EQ(QZAFlag[0], "0");
    EXPECT_FALSE(FFrame.Bar.paQZA->Visible());
}

TEST_F(CoverPage, ClosingThePageWhilePollingStopsTheJob) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    // Taken before the page is freed, since the stop call can be compared with it only afterwards.
    const std::string handle = page->WindowHandleText();
    ui::FreeComponent(page);
    // The fixture's destructor frees FPage if it is set, so leaving the old pointer here would
    // free the page twice.
    FPage = nullptr;
    auto stops = CallsOf("QBWCV STOP");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(Literals(stops[0])[2], handle);
}

TEST_F(CoverPage, TheSplittersKeepFiftyPixelsAndTheFlagsSplitterDoesNot) {
    SelectPatient(Underhill);
    TfrmCover* page = ShowPage();
    for (ui::TSplitter* splitter : {page->sptTop, page->sptBottom, page->sptTopLeft, page->sptTopRight, page->sptMiddle,
                                    page->sptBottomLeft, page->sptBottomRight}) {
        // The handler must exist before it is called below; an empty one would end the test with
        // an exception and no splitter name.
        ASSERT_TRUE(splitter->OnCanResize) << splitter->Name();
        int size = 12;
        bool accept = true;
        // The size is passed by reference and raised in place: 12 becomes 50, while 80 is above
        // the minimum and comes back unchanged.
        splitter->OnCanResize(splitter, size, accept);
        EXPECT_EQ(size, 50) << splitter->Name();
        size = 80;
        splitter->OnCanResize(splitter, size, accept);
        EXPECT_EQ(size, 80) << splitter->Name();
    }
    // The flags box may be made smaller than fifty pixels, so its splitter has no handler.
    EXPECT_FALSE(page->sptFlag->OnCanResize);
}

TEST_F(CoverPage, ReturningToThePageRefillsTheProblemsWhenAskedAndTheFontReachesPostings) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    if (!Changes) Changes = std::make_unique<TChanges>();
    // Makes one problem inactive in the store, so a refilled list can be told from the old one by
    // the missing Hypertension line.
    FHost.DataStore().Execute("UPDATE problem SET status = 'I' WHERE ien = 7002");
    const size_t before = CallsOf("QBQQPL LIST").size();
    page->FormShow(page);
    EXPECT_EQ(CallsOf("QBQQPL LIST").size(), before);   // nothing asked for
    // The request is used up by the next show: the list is fetched once and the mark is cleared,
    // so showing the page again costs no further call.
    Changes->SetRefreshCoverPL(true);
    page->FormShow(page);
    EXPECT_EQ(CallsOf("QBQQPL LIST").size(), before + 1);
    EXPECT_FALSE(Changes->RefreshCoverPL());
    for (const std::string& line : Lines(page->lst_1->Items())) EXPECT_EQ(line.find("Hypertension"), std::string::npos);
    page->SetFontSize(12);
    EXPECT_EQ(page->ListOfID(30)->Font()->Size(), 12);
}

TEST_F(CoverPage, AVitalsClickOpensTheVitalsViewAndReloadsThePage) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    // Vitals come with the background job, so both polls must run before there is a line to click.
    page->timPoll->Timer();
    page->timPoll->Timer();
    TQBListBox* vitals = page->ListOfID(70);
    ASSERT_NE(vitals, nullptr);
    vitals->SetItemIndex(0);
    page->CoverItemClick(vitals);
    // no vitals library in the tests: the view says so, and the page starts anew
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Error: Can't find library", 0), 0u) << FBoxes[0];
    // The second START is the page being displayed again after the view has closed, even though
    // the view could not open. The list must be enabled again and the new job must be polling.
    EXPECT_EQ(CallsOf("QBWCV START").size(), 2u);
    EXPECT_TRUE(vitals->Enabled());
    EXPECT_EQ(page->LoadingForDFN(), Ashford);
}

// The vitals line of a code in the panel: its value and unit, "" when the panel has none.
std::string PanelVital(TfrmCover* Page, const std::string& Code) {
    // The code is piece 1 and the value with its unit is piece 3. The panel has to exist, so the
    // caller asserts on ListOfID(70) before using this.
    const rtl::TStrings* items = Page->ListOfID(70)->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (Piece((*items)[i], '^', 1) == Code) return Piece((*items)[i], '^', 3);
    return "";
}

TEST_F(CoverPage, StoredVitalsReachThePanelAtOnceEachKindShownOneWay) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    ASSERT_NE(page->ListOfID(70), nullptr);
    // a set as typed: whole numbers, another unit, a pulse without one
    struct Case {
        const char* Code;
        const char* Typed;
        const char* Shown;
    };
    // Each value is shown in one fixed unit whatever was typed: 37 C is 37 * 9 / 5 + 32 = 98.6 F,
    // and 170 CM is 170 / 2.54 = 66.9 IN. A pulse has no unit and keeps its whole number.
    const Case cases[] = {{"WT", "150", "150.0 LB"}, {"TMP", "37", "98.6 F"}, {"HT", "170", "66.9 IN"}, {"PU", "72", "72"}};
    const double at = WQNow();
    rtl::TStringList set;
    AssignVitals2List(&set, at, "11", "", "37", "C", "", "72", "170", "CM", "150", "LB", "");
    // Noted before the store, so that a full restart of the page would show as one START more.
    const size_t starts = CallsOf("QBWCV START").size();
    ASSERT_EQ(ValAndStoreVitals(&set), "True");
    for (const Case& c : cases) EXPECT_EQ(PanelVital(page, c.Code), c.Shown) << c.Code;
    EXPECT_EQ(CallsOf("QBWCV START").size(), starts);   // the panel alone, not the page anew
    // a page no longer shown for a patient is left alone
    page->ClearPtData();
    // With the page cleared, storing the same set may make the store call and nothing else; a
    // reload of the panel would appear as a second name.
    const size_t before = FHost.Calls().size();
    ASSERT_EQ(ValAndStoreVitals(&set), "True");
    EXPECT_EQ(Names(before), (std::vector<std::string>{"QBQQVI2 VITALS VAL & STORE"}));
}

TEST_F(CoverPage, ASavedEncounterReachesTheVisitsPanelAtOnce) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    ASSERT_NE(page->ListOfID(80), nullptr);
    // Compares in capitals because the panel may hold the place in mixed case, and counts matches
    // because the patient can already have visits there.
    const auto visitsAt = [page](const std::string& Place) {
        int found = 0;
        const rtl::TStrings* items = page->ListOfID(80)->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (rtl::UpperCase((*items)[i]).find(Place) != std::string::npos) ++found;
        return found;
    };
    const int before = visitsAt("WOUND CARE CLINIC");
    // a visit at the wound care clinic now, as the encounter form saves it for a new note
    const std::string visit = "26;" + rtl::FloatToStr(static_cast<double>(static_cast<long long>(WQNow() * 10000)) / 10000) + ";A";
    rtl::TStringList lines;
    // The visit string is location, time and category. Its time is cut to four decimals, so
    // 3261230.071559 becomes 3261230.0715, and the DT line below takes the same piece so that the
    // two agree.
    lines.Add("HDR^0^^" + visit);
    lines.Add("VST^DT^" + Piece(visit, ';', 2));
    lines.Add("VST^PT^" + std::string(Ashford));
    lines.Add("VST^HL^26");
    lines.Add("VST^VC^A");
    const size_t starts = CallsOf("QBWCV START").size();
    // Saving alone must make the page reload its visits; the test calls nothing on the page before
    // it counts again.
    SaveVOKData(&lines, 0, 26);
    EXPECT_EQ(visitsAt("WOUND CARE CLINIC"), before + 1) << "the saved visit listed without a refresh";
    EXPECT_EQ(CallsOf("QBWCV START").size(), starts);  // the panel alone, not the page anew
    // a page no longer shown for a patient is left alone
    page->ClearPtData();
    const size_t calls = FHost.Calls().size();
    // For a cleared page the same save makes only its own call, as with the vitals.
    SaveVOKData(&lines, 0, 26);
    EXPECT_EQ(Names(calls), (std::vector<std::string>{"QBWVOK SAVE"}));
}

TEST_F(CoverPage, APictureWithAllEightPanelsFilled) {
    SelectPatient(Ashford);
    TfrmCover* page = ShowPage();
    page->timPoll->Timer();
    page->timPoll->Timer();
    // Goes through the slots by position, so it holds for whatever panel the definitions put in
    // each. A waiting line would count as an item, hence the separate check on the text.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(page->CoverList().CVpln(i)->Visible()) << i;
        EXPECT_GT(page->CoverList().CVlst(i)->Items()->Count(), 0) << i;
        EXPECT_NE(Lines(page->CoverList().CVlst(i)->Items())[0], "0^Retrieving in background...") << i;
    }
    page->Show();
    const std::string file = (std::filesystem::current_path() / "cover-sheet.png").string();
    // Removes the picture of an earlier run, which could otherwise satisfy the size check. A file
    // that is not there is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(page, file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace zelt::test
