// The main window against the host's demo store: sign-on and the version check, the first patient
// chosen, the header filled, every tab shown, a patient change the review refuses, order events,
// the time-out and an orderly exit whose steps are checked in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "FrameFixture.h"
#include "MainWindowFixture.h"
#include "broker/EBrokerError.h"
#include "broker/QBNet.h"
#include "chart/fTimeout.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "chart/uTimerClock.h"
#include "controls/QBCtrls.h"
#include "devserver/server/CallLog.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNotes.h"
#include "documents/uSpell.h"
#include "encounter/fProbs.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "frame/fFrame.h"
#include "frame/fPtSelMsg.h"
#include "orderdialogs/fMeds.h"
#include "orders/fOrders.h"
#include "orders/uOrders.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReportPage.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "surgery/rSurgery.h"
#include "consults/fConsults.h"
#include "templates/drawers/fDrawers.h"

namespace zelt::test {

// The user's name is put in mixed case, and two spaces part it from the host in brackets. With an
// empty name the space after the colon and those two stay, which makes the three spaces expected
// before "(DEVHOST)".
TEST(MainWindowTexts, TheCaptionAndTheIncompatibilityMessage) {
    EXPECT_EQ(InUseCaption("QUILLER,JONAS", "127.0.0.1"), "Ostrel ZELT in use by: Quiller,Jonas  (127.0.0.1)");
    EXPECT_EQ(InUseCaption("", "DEVHOST"), "Ostrel ZELT in use by:   (DEVHOST)");
    // The text is four lines joined by CR LF with none at the end. The last argument goes in
    // unchanged as the closing line, so the advice to the user is up to the caller.
    EXPECT_EQ(VersionMismatchText("1.0.0.0", "1.0.0.0", "0.9.0.0", "It is strongly recommended that you upgrade."),
              "This is version 1.0.0.0 of ZELTChart.exe.\r\n1.0.0.0 version server is required.\r\n"
              "The running server version is 0.9.0.0.\r\nIt is strongly recommended that you upgrade.");
}

// The first patient of the demo store, as the nurse signs on and chooses her: the run that the
// tests below take apart, one behaviour each.
TEST_F(MainWindow, SignOnStartsTheSessionWithTheCodesWipedAndTheVersionsAgreed) {
    // The first argument holds both sign-on codes with a semicolon between them. The second is the
    // DFN that the first patient selection answers with; an empty one stands for a cancelled
    // selection, as the tests of a cancelled start use it.
    Start("quiller12;jonas.1202", "100001");
    // sign-on and the session
    EXPECT_EQ(FFrame->Caption(), "Ostrel ZELT in use by: Quiller,Jonas  (127.0.0.1)");
    EXPECT_EQ(RPCBrokerV->CurrentContext(), ChartContext);
    EXPECT_TRUE(RPCBrokerV->AccessVerifyCodes().empty()) << "the codes are wiped once used";
    // The second half of the codes is looked for in the text of the whole host log, so a call that
    // carried it in clear in any parameter would fail here.
    EXPECT_EQ(Log().find("jonas.1202"), std::string::npos) << "codes never reach the log";
    EXPECT_EQ(CountOf("QBWU VERSRV"), 1u);
    // This call belongs to the path where the versions differ. The test of a newer host expects it
    // exactly once, so the two tests together pin down when it is made.
    EXPECT_EQ(CountOf("QBWU DEFAULT DIVISION"), 0u) << "the versions agree";
    EXPECT_TRUE(IsVuvedevActive) << "the demo host has the patch";
    // The streamed text is evaluated only when the expectation fails, that is when there is at
    // least one box. Indexing the first element is therefore valid here although the list is
    // normally empty.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes[0].Caption << ": " << FBoxes[0].Text;
    // An ASSERT and not an EXPECT, because the next check indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(FSelections.size(), 1u);
    EXPECT_TRUE(FSelections[0]) << "the selection offers the alerts";
    EXPECT_TRUE(FFrame->Enabled());
}

TEST_F(MainWindow, AStatusTextReachesTheFirstPanelAtOnce) {
    Start("quiller12;jonas.1202", "100001");
    // a status text reaches the first panel at once
    const char* status = "Looking for unsigned orders...";
    // The message carries a bare pointer to the text. SendMessage returns after the message has
    // been handled, so the panel can be read on the next line without waiting.
    ui::SendMessage(FFrame->Handle(), UM_STATUSTEXT, 0, reinterpret_cast<ui::LPARAM>(status));
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(0)->Text(), status);
}

TEST_F(MainWindow, TheTabsComeInTheirOrderWithTheUsersInitialTabShown) {
    Start("quiller12;jonas.1202", "100001");
    // the tabs in their order, the user's initial tab (orders) shown
    const std::vector<std::string> tabs = {"Cover Sheet", "Problems", "Meds",     "Orders", "Notes",
                                           "Consults",    "Surgery",  "D/C Summ", "Labs",   "Reports"};
    EXPECT_EQ(Tabs(), tabs);
    // A tab's position on the strip and its page's ID are different numbers: where the site hides
    // Surgery, the later tabs move up by one. TabToPageID has to stand between the two wherever a
    // position is compared with a CT_ constant.
    EXPECT_EQ(FFrame->TabToPageID(FFrame->tabPage->TabIndex()), CT_ORDERS);
    // LastPage is dereferenced below, so a missing page has to end the test here.
    ASSERT_NE(FFrame->LastPage(), nullptr);
    EXPECT_EQ(FFrame->LastPage(), FFrame->PageOfID(CT_ORDERS));
    EXPECT_TRUE(FFrame->LastPage()->Visible());
    EXPECT_TRUE(FFrame->mnuChartSurgery->Visible());
}

TEST_F(MainWindow, TheHeaderShowsThePatientAndHerFlagPopsUp) {
    Start("quiller12;jonas.1202", "100001");
    // the header
    EXPECT_EQ(Patient->DFN(), "100001");
    // The name and the status are joined with nothing between them, so any space the user sees
    // comes from one of the two strings.
    EXPECT_EQ(FFrame->lblPtName->Caption(), Patient->Name() + Patient->Status());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". The same idiom serves for the other captions whose tail is not fixed.
    EXPECT_EQ(FFrame->lblPtName->Caption().rfind("ASHFORD,MIRA J", 0), 0u) << FFrame->lblPtName->Caption();
    EXPECT_EQ(FFrame->lblPtSSN->Caption(), Patient->SSN());
    // Only the birth date and the opening bracket are compared. The age that follows depends on
    // the day the test runs.
    EXPECT_EQ(FFrame->lblPtAge->Caption().rfind("Mar 14,1958 (", 0), 0u) << FFrame->lblPtAge->Caption();
    // The panel's own caption repeats its three labels with single spaces between them, so a
    // change to one of the labels has to be carried into the panel too.
    EXPECT_EQ(FFrame->pnlPatient->Caption(),
              FFrame->lblPtName->Caption() + " " + FFrame->lblPtSSN->Caption() + " " + FFrame->lblPtAge->Caption());
    EXPECT_EQ(FFrame->lblPtPostings->Caption(), "Postings");
    EXPECT_EQ(FFrame->lblPtCWAD->Caption(), "CA");
    EXPECT_NE(FFrame->lblPtCare->Caption(), "Primary Care Team Unassigned") << "the patient has a team";
    EXPECT_NE(FFrame->lblPtCare->Caption().find(" / "), std::string::npos) << FFrame->lblPtCare->Caption();
    EXPECT_EQ(FFrame->lblPtAttending->Caption().rfind("(Inpatient) Attending:  ", 0), 0u)
        << FFrame->lblPtAttending->Caption();
    EXPECT_FALSE(FFrame->lblPtLocation->Caption().empty());
    EXPECT_EQ(FFrame->pnlVisit->Caption(), FFrame->lblPtLocation->Caption() + "\r\n" + FFrame->lblPtProvider->Caption());
    EXPECT_FALSE(FFrame->pnlNoPatientSelected->Visible());
    // her behavioural flag pops up as she is shown
    EXPECT_EQ(FWindows, std::vector<std::string>{"Patient Record Flags"});
    EXPECT_EQ(FFrame->lblFlag->Font()->Color(), ui::clMaroon);
    EXPECT_TRUE(FFrame->pnlFlag->Enabled());
}

TEST_F(MainWindow, EveryTabIsShownInTurnAndCtrlTabWrapsAround) {
    Start("quiller12;jonas.1202", "100001");
    // every tab shown in turn, and Ctrl+Tab wrapping from the last to the first
    const std::vector<std::string> tabs = {"Cover Sheet", "Problems", "Meds",     "Orders", "Notes",
                                           "Consults",    "Surgery",  "D/C Summ", "Labs",   "Reports"};
    for (int index = 0; index < static_cast<int>(tabs.size()); ++index) {
        // The index is set and the change handler then called directly. LastPage is checked at
        // once afterwards, while the page's display is waited for, since it may come later through
        // the message queue.
        FFrame->tabPage->SetTabIndex(index);
        FFrame->tabPageChange(FFrame->tabPage);
        TfrmPage* page = FFrame->PageOfID(FFrame->TabToPageID(index));
        ASSERT_NE(page, nullptr) << tabs[index];
        EXPECT_EQ(FFrame->LastPage(), page) << tabs[index];
        EXPECT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > 0; })) << tabs[index] << " was not displayed";
        EXPECT_TRUE(page->Visible()) << tabs[index];
        // All ten pages are looked up and dereferenced, so the demo site has to show the surgery
        // page. Exactly one page may be visible at a time; a page left up under the new one would
        // be caught here.
        for (int other : {CT_COVER, CT_PROBLEMS, CT_MEDS, CT_ORDERS, CT_NOTES, CT_CONSULTS, CT_SURGERY, CT_DCSUMM,
                          CT_LABS, CT_REPORTS})
            if (FFrame->PageOfID(other) != page) { EXPECT_FALSE(FFrame->PageOfID(other)->Visible()) << tabs[index]; }
    }
    // The loop left the strip on its last tab, position 9. Ctrl+Tab should go from 9 to 0, and
    // Ctrl+Shift+Tab from 0 back to 9, so both ends of the strip are covered.
    ui::test::PressKey(FFrame->tabPage, ui::VK_TAB, ui::ssCtrl, "");
    EXPECT_EQ(FFrame->tabPage->TabIndex(), 0) << "Ctrl+Tab on the last tab goes to the first";
    ui::test::PressKey(FFrame->tabPage, ui::VK_TAB, ui::ssCtrl | ui::ssShift, "");
    EXPECT_EQ(FFrame->tabPage->TabIndex(), static_cast<int>(tabs.size()) - 1);
}

TEST_F(MainWindow, APatientChangeTheReviewRefusesKeepsTheUnsignedWorkAndItsLocks) {
    Start("quiller12;jonas.1202", "100001");
    // a patient change the review refuses: the same unsigned work back, its locks kept
    AddLockedNote();
    // The ID is that of the note locked just before, so the unsigned item and the lock concern the
    // same document. Without an unsigned item there would be nothing to review on the patient
    // change.
    Changes->Add(CH_DOC, "3001", "Nursing note", "Progress Notes", CH_SIGN_YES);
    // Loading the first patient has already made such calls, so the later check compares with this
    // count and not with zero.
    const size_t sharesBefore = CountOf("QBWPT SHARE");
    // With this the review answers that the change may not go on. The next patient is set up all
    // the same, so that a change that wrongly went ahead would show as a new DFN.
    FReviewAnswer = false;
    FChoose = "100002";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    // One entry is recorded for each review. Its value tells whether the review was run for a
    // time-out: false here, and true in the inactivity test.
    ASSERT_EQ(FReviews.size(), 1u) << "the patient's unsigned order asks for a review";
    EXPECT_FALSE(FReviews[0]);
    // The review comes before the patient selection. After a refusal the selection is not opened
    // at all, so the count stays at the one from the start.
    EXPECT_EQ(FSelections.size(), 1u) << "no selection after a refusal";
    EXPECT_EQ(Patient->DFN(), "100001");
    // The work has to come back as it was: one document and no duplicate, with the ID, signature
    // state and group name it was added with.
    ASSERT_EQ(Changes->Documents().size(), 1u);
    EXPECT_EQ(Changes->Documents()[0]->ID, "3001");
    EXPECT_EQ(Changes->Documents()[0]->SignState, CH_SIGN_YES);
    EXPECT_EQ(Changes->Documents()[0]->GroupName, "Progress Notes");
    EXPECT_EQ(CountOf("DNX UNLOCK RECORD"), 0u) << "the document is still being edited:\n" << Log();
    // LockedBy gives the number of the user who holds the note, here the signed-on nurse's, and 0
    // once the lock is released, as the exit test expects.
    EXPECT_EQ(LockedBy(3001), 1202) << "the note's lock is kept";
    EXPECT_EQ(CountOf("QBWPT SHARE"), sharesBefore);
    // The patient panel has to be usable again after the refusal, or the user could not start
    // another change from it.
    EXPECT_TRUE(FFrame->pnlPatient->Enabled());
}

TEST_F(MainWindow, TheOrderlyExitSendsEndLastThenUnlocksClearsTheFlagsAndSaves) {
    Start("quiller12;jonas.1202", "100001");
    // the patient change the review refuses, as above: the note stays locked for the exit
    AddLockedNote();
    Changes->Add(CH_DOC, "3001", "Nursing note", "Progress Notes", CH_SIGN_YES);
    FReviewAnswer = false;
    FChoose = "100002";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);

    // the orderly exit: the review allows it, "END" goes out last, the work is unlocked, the flags
    // cleared and the preferences saved, in that order
    FReviewAnswer = true;
    // The searches below start from this position in the list of host calls. Calls of the same
    // name made at sign-on or during the refused change cannot then be taken for steps of the
    // exit.
    const int exitFrom = static_cast<int>(FHost.Calls().size());
    FFrame->Close();
    EXPECT_FALSE(FFrame->Visible());
    // Two reviews in all: the refused patient change and the exit itself.
    EXPECT_EQ(FReviews.size(), 2u);
    const int unlock = IndexOf("DNX UNLOCK RECORD", exitFrom);
    const int clearFlag = IndexOf("QBPRF CLEAR", exitFrom);
    const int saveFont = IndexOf("QBWCH SAVFONT", exitFrom);
    const int saveSizes = IndexOf("QBWCH SAVEALL", exitFrom);
    // IndexOf gives a negative number when there is no such call, so the start of the chain is
    // first shown to exist.
    EXPECT_GE(unlock, 0) << Log();
    EXPECT_EQ(LockedBy(3001), 0) << "released on the way out";
    // Each step is compared with the one before it. As the unlock is at 0 or more, a step that was
    // never sent has a negative index and fails its own comparison, so the chain proves both
    // presence and order.
    EXPECT_GT(clearFlag, unlock) << Log();
    EXPECT_GT(saveFont, clearFlag) << Log();
    EXPECT_GT(saveSizes, saveFont) << Log();
    const auto codes = FEvents.Codes();
    // At least BEG, XPT and END are expected. The ASSERT also keeps front() and back() below from
    // being called on an empty list.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), "BEG") << FEvents.Events().front();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "XPT"), codes.end());
    EXPECT_EQ(codes.back(), "END");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "END"), 1);
    // CallsBefore holds, for each event, how many host calls had been made when it went out. A
    // call at index 40 has 40 calls before it, so a count of at most 40 means the unlock had not
    // yet been sent when "END" left.
    EXPECT_LE(FEvents.CallsBefore().back(), static_cast<size_t>(unlock)) << "\"END\" goes out before the saves";
    // Each unexpected box is reported with its text first, so a failure says what was shown and
    // not just that the list was not empty.
    for (const auto& box : FBoxes) ADD_FAILURE() << box.Caption << ": " << box.Text;
    const auto events = FEvents.Events();
    const auto xpt = std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("XPT^", 0) == 0; });
    ASSERT_NE(xpt, events.end());
    // The carets on both sides make the DFN and the SSN match as whole fields, so a longer number
    // that merely contains one of them does not pass.
    EXPECT_NE(xpt->find("^100001^" + Patient->SSN() + "^"), std::string::npos) << *xpt;
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(MainWindow, ATabSwitchPutsTheFocusInThePage) {
    // the page's own active control when it has one, else its first control; not the tab strip
    Start("quiller12;jonas.1202", "100001");
    // There may be no focused control at all, so the failure text falls back to a word instead of
    // reading a name through a null pointer.
    auto focusName = [] {
        return ui::Screen->ActiveControl() ? ui::Screen->ActiveControl()->Name() : std::string("nothing");
    };
    for (int id : {CT_PROBLEMS, CT_ORDERS, CT_NOTES, CT_LABS}) {
        TfrmPage* page = FFrame->PageOfID(id);
        ASSERT_NE(page, nullptr);
        // The count is taken before the switch. Orders has already been displayed as the initial
        // tab, so waiting for a count above 0 would end before the switch had taken effect.
        const int shown = page->DisplayCount;
        FFrame->SetActiveTab(id);
        ASSERT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > shown; })) << id;
        // The focus is waited for separately, because the page can count as displayed before the
        // focus has moved into it.
        EXPECT_TRUE(ui::test::WaitFor([&] { return page->ContainsControl(ui::Screen->ActiveControl()); }))
            << "page " << id << ": the focus is on " << focusName();
    }
}

TEST_F(MainWindow, ComingBackFromAnotherWindowKeepsTheFocusWhereTheUserLeftIt) {
    Start("quiller12;jonas.1202", "100001");
    FFrame->SetActiveTab(CT_ORDERS);
    TfrmPage* page = FFrame->PageOfID(CT_ORDERS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > 0; }));
    // A search from null gives the page's first control in tab order, and a search from that one
    // gives the next. The second is used because a window that simply focused the page's first
    // control on return would otherwise pass unnoticed.
    ui::TWinControl* first = page->FindNextControl(nullptr, true, true, false);
    ui::TWinControl* later = page->FindNextControl(first, true, true, false);
    ASSERT_NE(later, nullptr);
    ASSERT_NE(later, first);
    later->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveControl() == later; }));
    // The second form has no owner and is freed by the unique pointer at the end of the test, so
    // it must not be handed to an owner as well.
    auto other = rtl::CreateUnique<ui::TForm>(nullptr);
    other->SetCaption("Another window");
    other->Show();
    other->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == other.get(); }));
    FFrame->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return FFrame->Active(); }));
    // The frame's own record of its active control has to be right as soon as it is active. The
    // screen's focus is checked after it with a wait, since it may follow a moment later.
    EXPECT_EQ(FFrame->ActiveControl(), later) << later->Name();
    EXPECT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveControl() == later; }));
}

TEST_F(MainWindow, ChoosingTheSamePatientAgainDoesNotReloadTheChart) {
    Start("quiller12;jonas.1202", "100001");
    // Both counts are taken after the first load, so any growth must come from choosing the
    // patient a second time.
    const size_t shares = CountOf("QBWPT SHARE");
    const size_t selects = CountOf("QBWPT SELECT");
    // The patient chosen is still the one from the start. The selection does open again, hence two
    // selections, but the same DFN coming back must lead to neither call.
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(FSelections.size(), 2u);
    EXPECT_EQ(CountOf("QBWPT SHARE"), shares);
    EXPECT_EQ(CountOf("QBWPT SELECT"), selects);
    EXPECT_EQ(FFrame->lblPtCWAD->Caption(), "CA");

    // another patient clears the header and fills it anew
    FChoose = "100002";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(Patient->DFN(), "100002");
    EXPECT_EQ(FFrame->lblPtName->Caption().rfind("ASHFORD,MYRA", 0), 0u) << FFrame->lblPtName->Caption();
    EXPECT_EQ(FFrame->lblPtPostings->Caption(), "No Postings");
    EXPECT_EQ(FFrame->lblPtCWAD->Caption(), "");
    EXPECT_EQ(FFrame->lblPtAttending->Caption(), "") << "an outpatient has no attending";
    // The count was unchanged after the same patient was chosen, so this one extra call belongs to
    // the real change.
    EXPECT_EQ(CountOf("QBWPT SHARE"), shares + 1);
}

TEST_F(MainWindow, CancellingTheFirstSelectionEndsTheProgramAsAStartedSession) {
    Start("quiller12;jonas.1202", "");
    // The window may close after Start has returned, so this is waited for before the events are
    // counted.
    EXPECT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }));
    // No patient was ever shown, so no XPT stands between the two. The session still counts as
    // started, and so it sends "END" and saves the preferences once.
    EXPECT_EQ(FEvents.Codes(), (std::vector<std::string>{"BEG", "END"}));
    EXPECT_EQ(CountOf("QBWCH SAVEALL"), 1u);
    EXPECT_EQ(CountOf("QBWPT SELECT"), 0u);
}

// An unattended run asks to close on a timer, which can come due while the window is already
// closing itself (the first selection cancelled): the session ends once, not once per request.
TEST_F(MainWindow, ACloseAskedForAfterTheWindowClosedEndsNothingAgain) {
    Start("quiller12;jonas.1202", "");
    ASSERT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }));
    // The window is hidden but not yet destroyed, so its handle still takes messages. This is the
    // late close request, and it must find the session already ended.
    ui::SendMessage(FFrame->Handle(), ui::WM_CLOSE, 0, 0);
    EXPECT_EQ(FEvents.Codes(), (std::vector<std::string>{"BEG", "END"}));
    EXPECT_EQ(CountOf("QBWCH SAVEALL"), 1u) << Log();

    // with a patient chosen: the unsigned work is reviewed once and the preferences saved once
    Restart();
    Start("quiller12;jonas.1202", "100001");
    FFrame->Close();
    ASSERT_FALSE(FFrame->Visible());
    // These baselines are taken after the first close, so they include its own review, save and
    // flag clearing. Equality afterwards means that the second request added none of them.
    const size_t reviews = FReviews.size();
    const size_t saves = CountOf("QBWCH SAVEALL");
    const size_t flagsCleared = CountOf("QBPRF CLEAR");
    ui::SendMessage(FFrame->Handle(), ui::WM_CLOSE, 0, 0);
    EXPECT_EQ(FReviews.size(), reviews);
    EXPECT_EQ(CountOf("QBWCH SAVEALL"), saves) << Log();
    EXPECT_EQ(CountOf("QBPRF CLEAR"), flagsCleared) << Log();
    const auto codes = FEvents.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "END"), 2) << "one for each session";
}

TEST_F(MainWindow, TheApplicationsEventsAreTheWindowsWhileItLivesAndGoBackAfter) {
    // Both handlers are put in a known state before the window is made: one empty and one set. The
    // window has to remember them both, call the one that was set, and put both back when it goes.
    ui::Application->OnMessage = nullptr;
    int earlier = 0;
    ui::Application->OnActivate = [&](rtl::TObject*) { ++earlier; };
    Start("quiller12;jonas.1202", "100001");
    ASSERT_TRUE(ui::Application->OnMessage);
    ASSERT_TRUE(ui::Application->OnActivate);
    const int before = earlier;
    ui::Application->OnActivate(nullptr);
    EXPECT_EQ(earlier, before + 1) << "the earlier handler is called too";
    EXPECT_TRUE(FFrame->JustEnteredApp());
    FFrame->Close();
    // The window object itself is destroyed here, not just closed. A handler left behind would
    // then refer to a freed window.
    FFrame.reset();
    EXPECT_FALSE(ui::Application->OnMessage);
    ASSERT_TRUE(ui::Application->OnActivate);
    const int after = earlier;
    ui::Application->OnActivate(nullptr);  // the earlier handler again, without the freed window
    EXPECT_EQ(earlier, after + 1);
    // The handler holds a reference to a local counter, so it has to be removed before the test
    // returns.
    ui::Application->OnActivate = nullptr;
}

TEST_F(MainWindow, AReportsOnlyUserSeesTheReportsTabAlone) {
    Start("halvorsen12;elke.1204", "100013");
    for (const auto& box : FBoxes) ADD_FAILURE() << box.Caption << ": " << box.Text;
    // The checks below need a chart that has come up fully. When this user's start has stopped
    // earlier, the test is skipped after any boxes have been reported.
    if (FFrame->CreateProgress() != CreateProgressStarted) GTEST_SKIP() << "the reviewer cannot start";
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Reports"});
    EXPECT_EQ(FFrame->LastPage(), FFrame->PageOfID(CT_REPORTS));
    ASSERT_FALSE(FSelections.empty());
    // The recorded flag tells whether the selection offered alerts. The nurse's first selection
    // records true, so the two tests cover both values.
    EXPECT_FALSE(FSelections[0]) << "no alerts for a reports-only user";
    EXPECT_FALSE(FFrame->mnuView->Visible());
    EXPECT_FALSE(FFrame->mnuFileReview->Visible());
    EXPECT_FALSE(FFrame->mnuEditUndo->Visible());
    EXPECT_TRUE(FFrame->mnuEditPref->Visible());
    EXPECT_EQ(FFrame->pnlVisit->Hint(), "Provider/Location");
}

TEST_F(MainWindow, OrderEventsReachThePagesAndGoOutWithTheirCodes) {
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        int Action;
        const char* Code;  // "" for none
    };
    const Case cases[] = {{ORDER_NEW, "NW"}, {ORDER_DC, "DC"}, {ORDER_RENEW, "RN"}, {ORDER_HOLD, "HD"},
                          {ORDER_EDIT, "XX"}, {ORDER_ACT, "AC"}, {11, ""}};
    // The order lives on the stack and goes into the message as a bare pointer. That is valid
    // because SendMessage does not return until the window has finished with it.
    TOrder order;
    order.ID = "5005;1";
    for (const auto& c : cases) {
        const size_t before = FEvents.Events().size();
        const size_t postings = CountOf("QBWPT CWAD");
        // An exception is caught here so that the failure can also name the boxes shown up to that
        // moment, which often hold the reason.
        try {
            ui::SendMessage(FFrame->Handle(), UM_NEWORDER, c.Action, reinterpret_cast<ui::LPARAM>(&order));
        } catch (const rtl::Exception& e) {
            for (const auto& box : FBoxes) ADD_FAILURE() << box.Caption << ": " << box.Text;
            FAIL() << e.Message();
        }
        // Notifications are buffered, so the buffer is flushed before the calls are counted or the
        // lack of an event is judged.
        FlushNotifierBuffer();
        EXPECT_EQ(CountOf("QBWPT CWAD"), postings + 1) << c.Action << ": the postings are asked again";
        const auto events = FEvents.Events();
        if (*c.Code) {
            // Events leave from a worker thread, so the new one is waited for. Without the wait,
            // back() could still give the event of the case before.
            ASSERT_TRUE(ui::test::WaitFor([&] { return FEvents.Events().size() > before; })) << c.Action;
            // The fields are the kind of event, the program, the DFN, the action's code and the
            // order's ID. ORDER_NEW thus gives "ORD^ZELT^100001^NW^5005;1".
            EXPECT_EQ(FEvents.Events().back(), std::string("ORD^ZELT^100001^") + c.Code + "^5005;1") << c.Action;
        } else {
            EXPECT_EQ(events.size(), before) << "action " << c.Action << " sends no event";
        }
    }
}

TEST_F(MainWindow, ABrokerTimeOutKeepsTheSessionALostConnectionEndsItInOrder) {
    Start("quiller12;jonas.1202", "100001");
    // a call that timed out on a connection that is still up: told once, the chart stays
    // the patient's event goes out from the worker thread: it is awaited, not assumed
    ASSERT_TRUE(ui::test::WaitFor([&] {
        const auto codes = FEvents.Codes();
        return std::find(codes.begin(), codes.end(), "XPT") != codes.end();
    }));
    // The broker is still connected at this point, so the error costs one message box and nothing
    // else. The second half of the test raises the same class of error with the connection marked
    // as gone.
    FFrame->AppException(FFrame.get(), EBrokerError("The call timed out.", "receive", 10060, "WSAETIMEDOUT"));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_TRUE(FFrame->Visible());
    FlushNotifierBuffer();
    ASSERT_FALSE(FEvents.Codes().empty());
    EXPECT_EQ(FEvents.Codes().back(), "XPT") << "no END yet";

    // the connection gone: the session ends in order, with "END", without waiting on the review
    FBoxes.clear();
    // The broker is marked as disconnected before the error is reported, so the handler finds a
    // connection that is already gone and ends the session instead of just telling the user.
    RPCBrokerV->SetConnected(false);
    FFrame->AppException(FFrame.get(), EBrokerError("The connection was reset.", "receive", 10054, "WSAECONNRESET"));
    EXPECT_FALSE(FFrame->Visible());
    EXPECT_EQ(FEvents.Codes().back(), "END");
}

TEST_F(MainWindow, AfterAnInactivityTimeOutTheChartClosesWithoutWaitingOnAMessageBox) {
    // The test moves this clock by hand, so a time-out that takes minutes is reached without real
    // waiting. It is set up before Start, ahead of the session's own timers.
    TTestTimerClock clock;
    Start("quiller12;jonas.1202", "100001");
    AddLockedNote();
    Changes->Add(CH_DOC, "3001", "Nursing note", "Progress Notes", CH_SIGN_YES);
    // the countdown runs out with no one there
    ui::TModalHandlerScope countdown([&](ui::TCustomForm& Form) {
        // The countdown is the one modal form expected here. Any other form fails the test and is
        // named by its caption.
        EXPECT_NE(dynamic_cast<TfrmTimeout*>(&Form), nullptr) << Form.Caption();
        // The clock goes on a second at a time until the countdown closes itself by setting a
        // result. The limit of 600000 ms, or 600 steps, keeps a countdown that never closes from
        // looping for ever.
        const uint64_t shownAt = clock.Now();
        while (Form.ModalResult() == ui::mrNone && clock.Now() - shownAt < 600000) clock.Advance(1000);
        return Form.ModalResult();
    });
    // Any box is a failure, since no one is there to answer it. A button is still returned, so the
    // run goes on to its end and reports the failure instead of hanging.
    FAnswer = [](const ui::TMessageBoxRequest& Box) {
        ADD_FAILURE() << "a box waited after the time-out: " << Box.Caption << ": " << Box.Text;
        return Box.Buttons.front();
    };
    // DTIME is in seconds and the clock in milliseconds. With a DTIME of 300 the clock moves by
    // 301000, one second beyond the limit, so the time-out is passed and not merely reached.
    clock.Advance(static_cast<uint64_t>(User->DTIME()) * 1000 + 1000);
    EXPECT_TRUE(TimedOut());
    EXPECT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }));
    ASSERT_FALSE(FReviews.empty()) << "the unsigned work is reviewed for the time-out";
    // True marks a review run for the time-out, unlike the ordinary patient change, which records
    // false.
    EXPECT_TRUE(FReviews.back());
    EXPECT_EQ(FEvents.Codes().back(), "END");
    EXPECT_GE(IndexOf("DNX UNLOCK RECORD"), 0) << Log();
    EXPECT_GE(IndexOf("QBWCH SAVEALL"), 0) << Log();
}

TEST_F(MainWindow, TheMainWindowWithADemoPatientIsSavedAsAPicture) {
    Start("quiller12;jonas.1202", "100001");
    // A fixed size makes the picture and the layout check independent of the user's saved bounds
    // and of the screen.
    FFrame->SetBounds(0, 0, 1024, 700);
    FFrame->SetActiveTab(CT_COVER);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const std::string file = (std::filesystem::current_path() / "main-window.png").string();
    // A picture left by an earlier run would satisfy the check that the file exists, so it is
    // removed first.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
    // the header's panels lie side by side within the toolbar, none over another
    std::vector<ui::TControl*> panels = {FFrame->pnlPatient, FFrame->pnlVisit, FFrame->pnlPrimaryCare,
                                         FFrame->pnlPostings, FFrame->pnlRemoteData};
    for (size_t i = 0; i < panels.size(); ++i) {
        EXPECT_GT(panels[i]->Width(), 0) << panels[i]->Name();
        EXPECT_LE(panels[i]->Left() + panels[i]->Width(), FFrame->pnlToolbar->Width()) << panels[i]->Name();
        // Starting after the current panel visits each pair once: five panels make ten pairs.
        for (size_t j = i + 1; j < panels.size(); ++j) {
            // Two panels are apart when the right edge of one is at or before the left edge of the
            // other. Touching is allowed: a panel at 0 with a width of 200 and its neighbour at
            // 200 pass, while a neighbour at 199 fails.
            const bool apart = panels[i]->Left() + panels[i]->Width() <= panels[j]->Left() ||
                               panels[j]->Left() + panels[j]->Width() <= panels[i]->Left();
            EXPECT_TRUE(apart) << panels[i]->Name() << " and " << panels[j]->Name();
        }
    }
}

TEST_F(MainWindow, TheFirstPageShownFollowsTheUsersInitialTabAndTheTabsTheSiteShows) {
    struct Case {
        const char* Name;
        const char* SurgeryTab;
        int InitialTab;
        int Shown;
    };
    const Case cases[] = {
        {"the orders tab", "1", CT_ORDERS, CT_ORDERS},
        {"the surgery tab where the site shows it", "1", CT_SURGERY, CT_SURGERY},
        {"the surgery tab where the site does not show it", "0", CT_SURGERY, CT_COVER},
        {"no initial tab", "1", -1, CT_COVER},
        {"a tab that does not exist", "1", 5, CT_COVER},
    };
    for (const auto& c : cases) {
        // The site's setting and the user's tabs are put in place before sign-on, because the tabs
        // and the first page are decided while the session starts.
        SetSetting("surgery tab", c.SurgeryTab);
        SetUserTabs(c.InitialTab, false);
        Start("quiller12;jonas.1202", "100001");
        EXPECT_EQ(ShownPage(), c.Shown) << c.Name;
        EXPECT_EQ(FFrame->LastPage(), FFrame->PageOfID(c.Shown)) << c.Name;
        const bool surgery = std::string(c.SurgeryTab) == "1";
        EXPECT_EQ(FFrame->TabExists(CT_SURGERY), surgery) << c.Name;
        EXPECT_EQ(FFrame->mnuChartSurgery->Visible(), surgery) << c.Name;
        // Hiding Surgery takes away one tab and leaves the other nine in their order.
        EXPECT_EQ(Tabs().size(), surgery ? 10u : 9u) << c.Name;
        if (!surgery) {
            // Ctrl+Tab from Consults goes on to the discharge summaries
            FFrame->SetActiveTab(CT_CONSULTS);
            ui::test::PressKey(FFrame->tabPage, ui::VK_TAB, ui::ssCtrl, "");
            // Surgery would stand between the two pages. The step must follow the tabs that are
            // really on the strip and not the full list of pages.
            EXPECT_EQ(ShownPage(), CT_DCSUMM) << c.Name;
        }
        Restart();
    }
}

TEST_F(MainWindow, AfterAPatientChangeTheUserGetsTheInitialTabOrTheLastOneChosen) {
    for (bool useLastTab : {false, true}) {
        SetUserTabs(CT_COVER, useLastTab);
        Start("quiller12;jonas.1202", "100001");
        // On the second pass the user keeps the last tab, but that rule is for patient changes.
        // The first load of a session still goes to the initial tab.
        EXPECT_EQ(ShownPage(), CT_COVER) << "first load";
        FFrame->mnuChartLabs->Click();
        EXPECT_EQ(ShownPage(), CT_LABS);
        // The last tab chosen is recorded in both passes. Only the user's setting decides whether
        // a patient change makes use of it.
        EXPECT_EQ(LastTab, CT_LABS);
        FChoose = "100002";
        FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
        ASSERT_EQ(Patient->DFN(), "100002");
        EXPECT_EQ(ShownPage(), useLastTab ? CT_LABS : CT_COVER) << useLastTab;
        Restart();
    }
}

// The demo nurse opens on Orders, his initial tab: from Notes a patient change goes back there
// unless he keeps the last tab; a refresh of the same patient stays on Notes either way.
TEST_F(MainWindow, TheNursesPatientChangeFromNotesShowsHisInitialTabUnlessHeKeepsTheLastOne) {
    struct Case {
        const char* Name;
        bool UseLastTab;
        bool Refresh;
        int Shown;
    };
    const Case cases[] = {
        {"a new patient, his own settings", false, false, CT_ORDERS},
        {"a new patient, the last tab kept", true, false, CT_NOTES},
        {"a refresh, his own settings", false, true, CT_NOTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.UseLastTab) SetUserTabs(CT_ORDERS, true);
        Start("quiller12;jonas.1202", "100001");
        EXPECT_EQ(ShownPage(), CT_ORDERS) << "first load";
        FFrame->mnuChartNotes->Click();
        ASSERT_EQ(ShownPage(), CT_NOTES);
        // A refresh loads the same patient again, so the DFN must not change. Its expected page is
        // Notes, where the user already is, although his initial tab is Orders.
        if (c.Refresh) {
            FFrame->mnuFileRefresh->Click();
            EXPECT_EQ(Patient->DFN(), "100001");
        } else {
            FChoose = "100020";
            FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
            EXPECT_EQ(Patient->DFN(), "100020");
        }
        EXPECT_EQ(ShownPage(), c.Shown);
        Restart();
    }
}

TEST_F(MainWindow, ANewerHostMayBeUsedWhenTheSiteAllowsItAndTheUserSaysYes) {
    SetSetting("chart version", "1.0.1.0");
    SetSetting("version mismatch allowed", "1");
    Start("quiller12;jonas.1202", "100001");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Client Specifications Mismatch");
    EXPECT_EQ(FBoxes[0].Text, "Proceed with mismatched Client and Server versions?");
    // The start on matching versions expects none of these calls, so this single one comes from
    // handling the mismatch.
    EXPECT_EQ(CountOf("QBWU DEFAULT DIVISION"), 1u);
    EXPECT_EQ(Patient->DFN(), "100001");
    EXPECT_NE(FFrame->LastPage(), nullptr);
}

TEST_F(MainWindow, TheInformationItemsAndTheHeaderPanelsOpenTheirWindows) {
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        const char* Name;
        std::function<void()> Open;
        const char* Window;
    };
    const Case cases[] = {
        {"demographics item", [&] { FFrame->mnuViewDemo->Click(); }, "Patient Inquiry"},
        {"patient panel", [&] { FFrame->pnlPatient->Click(); }, "Patient Inquiry"},
        {"primary care item", [&] { FFrame->mnuViewPrimaryCare->Click(); }, "Primary Care"},
        {"primary care panel", [&] { FFrame->lblPtCare->Click(); }, "Primary Care"},
        {"flags item", [&] { FFrame->mnuViewFlags->Click(); }, "Patient Record Flags"},
        {"postings item", [&] { FFrame->mnuViewPostings->Click(); }, "Patient Postings"},
        {"postings panel", [&] { FFrame->pnlPostings->Click(); }, "Patient Postings"},
        {"about item", [&] { FFrame->mnuHelpAbout->Click(); }, "About ZELT"},
    };
    for (const auto& c : cases) {
        // The list is emptied for each case, and first of all of the flag window that popped up
        // with the patient. The exact comparison below then sees just the window this case opens.
        FWindows.clear();
        ui::Application->ProcessMessages();  // windows released by the last case go
        c.Open();
        EXPECT_EQ(FWindows, std::vector<std::string>{c.Window}) << c.Name;
        // Patient selection and the patient panel have to be available again once the information
        // window has closed; one left disabled would lock the user into the current patient.
        EXPECT_TRUE(FFrame->mnuFileOpen->Enabled()) << c.Name << ": patient selection is back";
        EXPECT_TRUE(FFrame->pnlPatient->Enabled()) << c.Name;
    }
    EXPECT_EQ(Patient->DFN(), "100001") << "closing the inquiry keeps the patient";
    // One selection, the one at the start: none of the windows may lead into choosing a patient.
    EXPECT_EQ(FSelections.size(), 1u);
}

TEST_F(MainWindow, TheInformationItemsAreSetAsTheirSubmenuOpensOnEveryPage) {
    // The header's state when the user opens the submenu counts, not when the page was shown.
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        int Page;
        const char* Submenu;
    };
    const Case cases[] = {
        {CT_COVER, "Info&rmation"}, {CT_ORDERS, "Information"}, {CT_NOTES, "Information"}, {CT_PROBLEMS, "Information"}};
    // The answer has three values so that a missing item is not mistaken for a disabled one: 1 is
    // enabled, 0 is disabled and -1 is not in the menu.
    auto enabled = [](const std::vector<std::pair<std::string, bool>>& Items, const std::string& Caption) {
        for (const auto& [caption, on] : Items)
            if (caption == Caption) return on ? 1 : 0;
        return -1;  // not shown
    };
    for (const auto& c : cases) {
        TfrmPage* page = FFrame->PageOfID(c.Page);
        ASSERT_NE(page, nullptr) << c.Page;
        const int shown = page->DisplayCount;
        FFrame->SetActiveTab(c.Page);
        ASSERT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > shown; })) << c.Page;
        for (bool patient : {false, true}) {
            // The two panels are set to opposite states, and the second pass swaps them. An item
            // that kept an old state, or followed the wrong panel, fails in one of the passes. The
            // page is not shown again in between, so the state must be read as the submenu opens.
            FFrame->pnlPatient->SetEnabled(patient);
            FFrame->pnlReminders->SetEnabled(!patient);
            const auto items = ui::test::OpenSubMenuInMenuBar(FFrame.get(), "&View", c.Submenu);
            ASSERT_EQ(items.size(), 9u) << "page " << c.Page;
            EXPECT_EQ(enabled(items, "De&mographics..."), patient ? 1 : 0) << "page " << c.Page;
            EXPECT_EQ(enabled(items, "&Reminders..."), patient ? 0 : 1) << "page " << c.Page;
        }
    }
    // The panel is put back to enabled, as the header has it for a chosen patient.
    FFrame->pnlPatient->SetEnabled(true);
}

TEST_F(MainWindow, TheUsersMaximiseOrRestoreRefitsTheListsAndACosignerBoxTakesTheCommand) {
    Start("quiller12;jonas.1202", "100001");
    // Leaves early when the page is already up, because the wait needs a new display of it and
    // could otherwise run out. An ASSERT in here ends just this lambda and not the test around it.
    auto show = [&](int Id) {
        if (ShownPage() == Id) return;
        TfrmPage* page = FFrame->PageOfID(Id);
        ASSERT_NE(page, nullptr) << Id;
        const int shown = page->DisplayCount;
        FFrame->SetActiveTab(Id);
        ASSERT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > shown; })) << Id;
    };
    show(CT_PROBLEMS);
    show(CT_ORDERS);
    ASSERT_NE(frmOrders, nullptr);
    ASSERT_NE(frmProblems, nullptr);
    std::vector<ui::WPARAM> toNotes;
    // The page's handler now records the command and does nothing more. It refers to a local list,
    // so the scope guard after it has to take it away before that list is gone.
    frmNotes->SetMessageHandler(ui::WM_SYSCOMMAND, [&](ui::TMessage& Message) { toNotes.push_back(Message.WParam); });
    rtl::TScopeExit notesAgain([] { frmNotes->SetMessageHandler(ui::WM_SYSCOMMAND, nullptr); });
    // the first column as a user's drag left it is fitted to the list again
    struct TCase {
        int Page;
        ui::TWindowState State;
        ui::THeaderControl* Header;
    };
    const TCase cases[] = {{CT_ORDERS, ui::wsMaximized, frmOrders->hdrOrders},
                           {CT_PROBLEMS, ui::wsNormal, frmProblems->hdrProbList}};
    for (const TCase& c : cases) {
        show(c.Page);
        // The column is made 3 wide, far too narrow for a fitted one, so any other width
        // afterwards shows that the list was fitted again.
        c.Header->Sections()->Items(1)->SetWidth(3);
        // Orders is checked on maximising and Problems on restoring, so each case is a real change
        // of state. The window ends up restored, which is the state the second half starts from.
        ui::test::UserSetsWindowState(FFrame.get(), c.State);
        EXPECT_TRUE(ui::test::WaitFor([&] { return c.Header->Sections()->Items(1)->Width() != 3; })) << c.Page;
    }
    EXPECT_TRUE(toNotes.empty()) << "the notes page's focus is in no cosigner box";
    // With the focus in (or inside) a cosigner box of the notes or consults page, or an attending
    // box of the discharge summaries' page, the command goes to that page instead; a box of the
    // other name leaves it to the main window. The boxes live in dialogs, so a box placed on the
    // page stands in for them.
    std::vector<ui::WPARAM> handled;
    TfrmFrame* frame = FFrame.get();
    // The command is recorded and then handed on to the window's own method, so the window behaves
    // as before while the test can see what reached it. Without the forwarding neither the change
    // of size nor the passing on to a page would happen.
    frame->SetMessageHandler(ui::WM_SYSCOMMAND, [&handled, frame](ui::TMessage& Message) {
        handled.push_back(Message.WParam);
        frame->WMSysCommand(Message);
    });
    // the frame's own handler again however the test ends: a command may still be on its way
    rtl::TScopeExit frameAgain([frame] {
        // This guard is made after the recorded list and so runs before the list is destroyed. It
        // puts in a handler without the recording, so a late command does not write to a list that
        // is gone.
        frame->SetMessageHandler(ui::WM_SYSCOMMAND, [frame](ui::TMessage& Message) { frame->WMSysCommand(Message); });
    });
    struct TBoxCase {
        int Page;
        const char* Box;
        bool ToPage;
    };
    // Both box names are tried on all three pages. The match is on page and name together:
    // "cboCosigner" counts on Notes and Consults, "cboAttending" on the discharge summaries alone.
    const TBoxCase boxes[] = {{CT_NOTES, "cboCosigner", true},   {CT_CONSULTS, "cboCosigner", true},
                              {CT_DCSUMM, "cboAttending", true}, {CT_NOTES, "cboAttending", false},
                              {CT_CONSULTS, "cboAttending", false}, {CT_DCSUMM, "cboCosigner", false}};
    ui::TWindowState state = ui::wsNormal;
    for (const TBoxCase& c : boxes) {
        show(c.Page);
        TfrmPage* page = FFrame->PageOfID(c.Page);
        std::vector<ui::WPARAM> toPage;
        page->SetMessageHandler(ui::WM_SYSCOMMAND, [&toPage](ui::TMessage& Message) { toPage.push_back(Message.WParam); });
        // Declared after the list its handler writes to, so it is undone first on the way out of
        // each pass, also when an ASSERT ends the test early.
        rtl::TScopeExit pageAgain([page] { page->SetMessageHandler(ui::WM_SYSCOMMAND, nullptr); });
        // The panel carries the name that is looked for, while the focus goes to an edit inside
        // it. The search therefore has to look at the parents of the focused control and not at
        // that control alone.
        auto* box = ui::Place<ui::TPanel>(page, page, c.Box, 4, 4, 160, 30);
        auto* edit = ui::Place<ui::TEdit>(box, box, "edtInBox", 2, 2, 120, 21);
        edit->SetFocus();
        ASSERT_TRUE(ui::test::WaitFor([&] { return FFrame->ActiveControl() == edit; })) << c.Page << " " << c.Box;
        // The state is flipped in each case, starting from restored: maximise, restore, maximise
        // and so on. Asking for the state the window already has might send no command.
        state = state == ui::wsMaximized ? ui::wsNormal : ui::wsMaximized;
        const ui::WPARAM command = state == ui::wsMaximized ? ui::SC_MAXIMIZE : ui::SC_RESTORE;
        handled.clear();
        ui::test::UserSetsWindowState(FFrame.get(), state);
        ASSERT_TRUE(ui::test::WaitFor([&] { return !handled.empty(); })) << c.Page << " " << c.Box;
        // What is still in the queue is handled before the exact comparison, so a command that
        // arrives twice, or reaches the page late, is seen.
        ui::Application->ProcessMessages();
        EXPECT_EQ(handled, std::vector<ui::WPARAM>{command}) << c.Page << " " << c.Box;
        // The command passes through the window's handler in all the cases; what differs is
        // whether the page is given it as well.
        EXPECT_EQ(toPage, c.ToPage ? std::vector<ui::WPARAM>{command} : std::vector<ui::WPARAM>{})
            << c.Page << " " << c.Box;
        // Each page takes part twice with boxes of different names, so the box is removed before
        // the next case. The edit inside it goes with it.
        ui::FreeComponent(box);
    }
}

TEST_F(MainWindow, TheRemoteDataPanelNamesThePatientsOtherFacilities) {
    // These rows are in place before sign-on. They give patient 100002 one source that the web
    // viewer alone shows, for the last part of the test.
    FHost.DataStore().Execute("INSERT INTO remote_site (station, name) VALUES ('200NDOD', 'PARTNER RECORDS')", {});
    FHost.DataStore().Execute(
        "INSERT INTO patient_site (dfn, station, last_seen) VALUES (100002, '200NDOD', datetime('now', '-3 days'))", {});
    SetSetting("auto remote data", "1");
    SetSetting("hl7 link", "1");
    Start("quiller12;jonas.1202", "100008");
    // two facilities: the list offers them all, and the first is fetched at once
    EXPECT_TRUE(FFrame->lblTAZQ->Enabled());
    EXPECT_EQ(FFrame->lblTAZQ->Caption(), "Remote Data");
    EXPECT_EQ(FFrame->pnlTAZQ->Hint(), "Click to display other facilities having data for this patient.");
    // Three rows for two facilities, because row 0 stands for all of them. Facilities therefore
    // start at row 1, and row 1 in the list corresponds to site 0 in RemoteSites.
    ASSERT_EQ(FFrame->lstTAZQLocations->Items()->Count(), 3);
    EXPECT_EQ((*FFrame->lstTAZQLocations->Items())[0], "0^All Available Sites");
    EXPECT_EQ(Piece((*FFrame->lstTAZQLocations->Items())[1], '^', 2), "Alder Crossing Medical Center") << "in mixed case, as the session keeps the names";
    EXPECT_TRUE(FFrame->lstTAZQLocations->Checked(1));
    EXPECT_FALSE(FFrame->lstTAZQLocations->Checked(2));
    // The tick in the list and the selected flag of the site are kept in two places and have to
    // agree, so both are checked for both facilities.
    ASSERT_EQ(RemoteSites->Count(), 2);
    EXPECT_TRUE(RemoteSites->Sites(0)->Selected());
    EXPECT_FALSE(RemoteSites->Sites(1)->Selected());
    EXPECT_EQ(CountOf("QBWTAZQ CHECKLINK"), 1u);
    // the report tabs' remote queries report into this list, and no context change is surveyed
    ASSERT_TRUE(ReportFrameLinks.Locations && ReportFrameLinks.ContextSurveyed);
    EXPECT_EQ(ReportFrameLinks.Locations(), FFrame->lstTAZQLocations);
    EXPECT_FALSE(ReportFrameLinks.ContextSurveyed());
    // a page's status text goes into the bar's panel; a panel the bar lacks is ignored
    FFrame->SetStatusPanelText(1, "from a page");
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(1)->Text(), "from a page");
    // An index equal to the count is the first one beyond the last panel, the nearest value the
    // guard has to turn away.
    FFrame->SetStatusPanelText(FFrame->stsArea->Panels()->Count(), "nowhere");
    // the panel opens and closes the list
    FFrame->mnuViewRemoteData->Click();
    EXPECT_TRUE(FFrame->lstTAZQLocations->Visible());
    EXPECT_EQ(FFrame->pnlTAZQ->Hint(), "Click to close list.");
    FFrame->pnlTAZQ->Click();
    EXPECT_FALSE(FFrame->lstTAZQLocations->Visible());
    // Alt+R anywhere in the window does the same
    ui::test::PressKey(FFrame->tabPage, 'R', ui::ssAlt, "");
    EXPECT_TRUE(FFrame->lstTAZQLocations->Visible());
    ui::test::PressKey(FFrame->tabPage, 'R', ui::ssAlt, "");
    EXPECT_FALSE(FFrame->lstTAZQLocations->Visible());
    // a tab change puts the list away
    FFrame->mnuViewRemoteData->Click();
    FFrame->SetActiveTab(CT_LABS);
    EXPECT_FALSE(FFrame->lstTAZQLocations->Visible());

    // none: the panel is off with the host's reason
    FChoose = "100001";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_FALSE(FFrame->lblTAZQ->Enabled());
    EXPECT_EQ(FFrame->pnlTAZQ->Hint(), "No remote data exists for this patient.");
    // The rows of the patient before are gone, so no facility of hers can be chosen for this one.
    EXPECT_EQ(FFrame->lstTAZQLocations->Items()->Count(), 0);

    // only a source the web viewer shows: the web panel alone is live
    FChoose = "100002";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_FALSE(FFrame->lblTAZQ->Enabled());
    EXPECT_EQ(FFrame->pnlOstrelWeb->Hint(),
              "Click to go to OstrelWeb to see data from other facilities for this patient (includes Non-QZ data).");
    EXPECT_EQ(FFrame->lblOstrelWeb->Font()->Color(), ui::clBlue);
}

TEST_F(MainWindow, WithTheHL7LinkDownNoRemoteSiteIsSelected) {
    SetSetting("auto remote data", "1");
    SetSetting("hl7 link", "0");
    Start("quiller12;jonas.1202", "100008");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Remote Data Error");
    EXPECT_EQ(FBoxes[0].Text, "Local HL7 TCP Link is down.\r\nUnable to retrieve remote data.");
    // The facilities are still found and listed, but with the link down the first one is neither
    // ticked nor selected, unlike in the same start with the link up.
    EXPECT_FALSE(FFrame->lstTAZQLocations->Checked(1));
    ASSERT_EQ(RemoteSites->Count(), 2);
    EXPECT_FALSE(RemoteSites->Sites(0)->Selected());
}


TEST_F(MainWindow, AnErrorNothingElseCaughtIsShownAndTheSessionGoesOn) {
    Start("quiller12;jonas.1202", "100001");
    // The expected text is a prefix, since more may follow it, such as the details after "RPC
    // Info: ". An empty one means that the error has to pass without any box.
    struct Case {
        const char* Name;
        std::function<void()> Raise;
        const char* Said;  // "" for no box
    };
    const Case cases[] = {
        {"range error", [] { throw rtl::ERangeError("Range check error"); }, "Range check error\r\nCreateProgress: 99\r\nRPC Info: "},
        {"another error", [] { throw rtl::Exception("Something else went wrong"); }, "Something else went wrong"},
        {"an abort", [] { throw rtl::EAbort("Operation aborted"); }, ""},
    };
    for (const auto& c : cases) {
        FBoxes.clear();
        try {
            c.Raise();
        } catch (const rtl::Exception& e) {
            FFrame->AppException(FFrame.get(), e);
        }
        if (*c.Said) {
            ASSERT_EQ(FBoxes.size(), 1u) << c.Name;
            EXPECT_EQ(FBoxes[0].Text.rfind(c.Said, 0), 0u) << c.Name << ": " << FBoxes[0].Text;
        } else {
            EXPECT_TRUE(FBoxes.empty()) << c.Name;
        }
        EXPECT_TRUE(FFrame->Visible()) << c.Name;
    }
}


TEST_F(MainWindow, WithNoSavedBoundsTheWindowTakesTheScreensWorkArea) {
    // it opened at a fixed size in the middle of the screen, cutting off the header and columns
    // of a large screen (or leaving a small one)
    ResetSizes();
    Start("quiller12;jonas.1202", "100001");
    const ui::TRect work = ui::Screen->WorkAreaRect();
    EXPECT_EQ(FFrame->BoundsRect(), work);
    // The window fills the work area by its bounds and is not maximised, so the user can still
    // move and size it straight away.
    EXPECT_EQ(FFrame->WindowState(), ui::wsNormal);
}

TEST_F(MainWindow, TheUsersSizesComeBackAtTheNextStartWithinTheirLimits) {
    ResetSizes();
    Start("quiller12;jonas.1202", "100001");
    FFrame->SetBounds(10, 20, 900, 650);
    ASSERT_NE(frmMeds, nullptr);
    // This value belongs to the patient selection's splitter but is held by the main window, so it
    // outlives the selection dialog and is saved together with the window's sizes.
    FFrame->EnduringPtSelSplitterPos = 222;
    const int statusWidth = FFrame->stsArea->Panels()->Items(0)->Width();
    FFrame->mnuFontSize[2]->Click();  // 12 pt
    EXPECT_TRUE(FFrame->mnuFontSize[2]->Checked());
    EXPECT_GT(FFrame->stsArea->Panels()->Items(0)->Width(), statusWidth) << "the status text grows with the font";
    EXPECT_EQ(FFrame->lblPtName->Font()->Size(), 12);
    EXPECT_EQ(FFrame->tabPage->Font()->Size(), 12);
    // Ending the session is what sends the sizes, so the calls are read after this. The host and
    // its stored settings live on for the next start.
    Restart();
    const auto saves = FHost.Calls();
    // The search runs from the end, so it finds the latest save and not one from an earlier exit.
    const auto saved = std::find_if(saves.rbegin(), saves.rend(), [](const auto& r) { return r.Name == "QBWCH SAVEALL"; });
    ASSERT_NE(saved, saves.rend());
    const std::string line = devserver::FormatCallRecord(*saved);
    // A saved bound is "B", the name of the form or control and four numbers, here left, top,
    // width and height. The splitter below uses just the first of the four and leaves the others
    // at 0.
    EXPECT_NE(line.find("\"B^frmFrame^10,20,900,650\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"B^frmPtSel.sptVert^222,0,0,0\""), std::string::npos) << line;
    EXPECT_NE(line.find("B^frmMedsSplit^"), std::string::npos) << line;
    const auto font = std::find_if(saves.rbegin(), saves.rend(), [](const auto& r) { return r.Name == "QBWCH SAVFONT"; });
    ASSERT_NE(font, saves.rend());
    EXPECT_NE(devserver::FormatCallRecord(*font).find("\"12\""), std::string::npos);
    // split sizes saved on a taller screen than this one: more than the page has (the page itself
    // shares out a lower area taller than itself at once, so they come from the host)
    FHost.DataStore().Execute("UPDATE parameter SET value = '5000,4000,0,0' WHERE instance = 'frmMedsSplit'");

    Start("quiller12;jonas.1202", "100001");
    EXPECT_EQ(FFrame->Left(), 10);
    EXPECT_EQ(FFrame->Top(), 20);
    EXPECT_EQ(FFrame->Width(), 900);
    EXPECT_EQ(FFrame->Height(), 650);
    EXPECT_EQ(FFrame->EnduringPtSelSplitterPos, 222);
    EXPECT_TRUE(FFrame->mnuFontSize[2]->Checked());
    EXPECT_EQ(FFrame->Font()->Size(), 12);
    // the medications page's panels are cut to what the page can hold
    EXPECT_EQ(frmMeds->pnlBottom->Height(), frmMeds->Height() - 50);
    EXPECT_EQ(frmMeds->pnlMedIn->Height(), frmMeds->pnlBottom->Height() - 50);
}


TEST_F(MainWindow, TheOtherPagesDrawerSizesAreWrittenBackAsTheyWereLoaded) {
    ResetSizes();
    FHost.DataStore().Execute(
        "INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
        " ('USR.1202', 'QBWCH BOUNDS', 'frmDrawersSplitters', '180,210,240,270')");
    Start("quiller12;jonas.1202", "100001");
    ASSERT_NE(frmNotes, nullptr);
    // The four numbers are shared by several pages' drawers, and the notes page has the first. The
    // others are not used by this page but must survive the round trip.
    EXPECT_EQ(frmNotes->Drawers->LastOpenSize(), 180);
    frmNotes->Drawers->SetLastOpenSize(190);
    Restart();
    const auto saves = FHost.Calls();
    const auto saved = std::find_if(saves.rbegin(), saves.rend(), [](const auto& r) { return r.Name == "QBWCH SAVEALL"; });
    ASSERT_NE(saved, saves.rend());
    const std::string line = devserver::FormatCallRecord(*saved);
    // Just the first number has changed. The other three go back as they came, so saving does not
    // wipe out the sizes of the other pages.
    EXPECT_NE(line.find("\"B^frmDrawersSplitters^190,210,240,270\""), std::string::npos) << line;
}


TEST_F(MainWindow, TheEditMenuFollowsTheFocusedEditControl) {
    Start("quiller12;jonas.1202", "100001");
    FFrame->SetActiveTab(CT_COVER);
    auto* memo = rtl::Create<ui::TMemo>(FFrame->PageOfID(CT_COVER));
    memo->SetParent(FFrame->PageOfID(CT_COVER));
    memo->SetBounds(10, 10, 200, 80);
    memo->Lines()->Add("Resting comfortably.");
    memo->SelectAll();
    // Whether Paste is enabled depends on there being text on the clipboard, so the test puts some
    // there itself and does not rely on what an earlier program left.
    memo->CopyToClipboard();  // something to paste
    ASSERT_TRUE(ui::ClipboardHasText());
    struct Case {
        const char* Name;
        bool ReadOnly;
        int Selected;
        bool Cut, Paste;
    };
    const Case cases[] = {
        {"editable, nothing selected", false, 0, false, true},
        {"editable, text selected", false, 7, true, true},
        {"read-only, text selected", true, 7, true, false},
        {"read-only, nothing selected", true, 0, false, false},
    };
    for (const auto& c : cases) {
        memo->SetReadOnly(c.ReadOnly);
        memo->SetFocus();
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveControl() == memo; })) << c.Name;
        memo->SetSelStart(0);
        memo->SetSelLength(c.Selected);
        // The items are set as the Edit menu opens, so it is clicked after each change to the memo
        // and before the items are read.
        FFrame->mnuEdit->Click();
        EXPECT_EQ(FFrame->mnuEditCut->Enabled(), c.Cut) << c.Name;
        // Copy is expected to match Cut in all four cases: both follow the selection, and a
        // read-only memo does not change that. Paste follows the read-only flag instead.
        EXPECT_EQ(FFrame->mnuEditCopy->Enabled(), c.Cut) << c.Name;
        EXPECT_EQ(FFrame->mnuEditPaste->Enabled(), c.Paste) << c.Name;
        EXPECT_FALSE(FFrame->mnuEditUndo->Enabled()) << c.Name << ": nothing to undo";
        EXPECT_FALSE(FFrame->mnuEditRedo->Enabled()) << c.Name << ": nothing to redo";
    }
    // Ctrl+Z in a read-only memo with nothing to undo
    ui::test::PressKey(memo, 'Z', ui::ssCtrl);
    FFrame->mnuEdit->Click();
    EXPECT_FALSE(FFrame->mnuEditUndo->Enabled());
    // typing can be undone from the menu, then redone; Undo waits while there is a redo
    memo->SetReadOnly(false);
    // The caret goes to the end with nothing selected, so typing adds to the text. With a
    // selection it would replace it, and the text before and after would differ in more than the
    // added words.
    memo->SetSelStart(static_cast<int>(memo->Text().size()));
    memo->SetSelLength(0);
    const std::string before = memo->Text();
    ui::test::TypeText(memo, " Eating.");
    const std::string typed = memo->Text();
    ASSERT_NE(typed, before);
    FFrame->mnuEdit->Click();
    EXPECT_TRUE(FFrame->mnuEditUndo->Enabled());
    EXPECT_FALSE(FFrame->mnuEditRedo->Enabled());
    // Typing may be kept as several undo steps, so Undo is clicked until the menu no longer offers
    // it, reopening the menu each time to refresh the item. The limit of 20 stops the loop should
    // the item stay enabled.
    for (int guard = 0; FFrame->mnuEditUndo->Enabled() && guard < 20; ++guard) {
        FFrame->mnuEditUndo->Click();
        FFrame->mnuEdit->Click();
    }
    EXPECT_EQ(memo->Text(), before);
    EXPECT_TRUE(FFrame->mnuEditRedo->Enabled());
    EXPECT_FALSE(FFrame->mnuEditUndo->Enabled()) << "a redo is waiting";
    for (int guard = 0; FFrame->mnuEditRedo->Enabled() && guard < 20; ++guard) {
        FFrame->mnuEditRedo->Click();
        FFrame->mnuEdit->Click();
    }
    EXPECT_EQ(memo->Text(), typed);
    // no edit control focused: nothing to act on
    FFrame->tabPage->SetFocus();
    ui::test::WaitFor([&] { return ui::Screen->ActiveControl() != memo; });
    FFrame->mnuEdit->Click();
    for (ui::TMenuItem* item : {FFrame->mnuEditUndo, FFrame->mnuEditRedo, FFrame->mnuEditCut, FFrame->mnuEditCopy,
                                FFrame->mnuEditPaste})
        EXPECT_FALSE(item->Enabled()) << item->Name();
}


TEST_F(MainWindow, WhatTheHostSaysAboutThePatientIsShownBesideTheChartAndGoesWithThePatient) {
    Start("quiller12;jonas.1202", "100010");
    EXPECT_TRUE(FBoxes.empty()) << "no box waits for the user";
    ASSERT_NE(frmPtSelMsg, nullptr);
    EXPECT_TRUE(frmPtSelMsg->Visible());
    const std::string text = frmPtSelMsg->memMessages->Text();
    const size_t means = text.find("MEANS TEST REQUIRED"), legacy = text.find("archived system");
    EXPECT_NE(means, std::string::npos) << text;
    EXPECT_NE(legacy, std::string::npos) << text;
    // The order is read from the positions of the two texts within the single message window.
    EXPECT_LT(means, legacy) << "the means test first, the legacy data after it";

    FChoose = "100001";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    ui::Application->ProcessMessages();
    // The message window may have been freed or just hidden; either will do. The null check comes
    // first so that a freed window is not asked whether it is visible.
    EXPECT_TRUE(frmPtSelMsg == nullptr || !frmPtSelMsg->Visible()) << "cleared with the patient";
}

TEST_F(MainWindow, ARefreshReloadsThePatientAndFollowsADischarge) {
    Start("quiller12;jonas.1202", "100001");
    ASSERT_TRUE(Patient->Inpatient());
    // The visit is set up as an inpatient one at the patient's ward, so that the refresh has
    // something to undo. Left alone, the visit would go on naming the ward after the discharge.
    Encounter->SetInpatient(true);
    Encounter->SetLocation(Patient->Location());
    const size_t selects = CountOf("QBWPT SELECT");
    // The discharge happens on the host alone: ward, bed and admission date are emptied while the
    // chart still shows an inpatient. The refresh is what brings the news over.
    FHost.DataStore().Execute("UPDATE patient SET ward_ien = NULL, room_bed = NULL, admitted_at = NULL WHERE dfn = 100001", {});
    FFrame->mnuFileRefresh->Click();
    EXPECT_EQ(FSelections.size(), 1u) << "a refresh asks for no patient";
    EXPECT_EQ(CountOf("QBWPT SELECT"), selects + 1);
    EXPECT_FALSE(Patient->Inpatient());
    EXPECT_FALSE(Encounter->Inpatient());
    EXPECT_EQ(Encounter->Location(), 0);
    EXPECT_EQ(FFrame->lblPtName->Caption(), Patient->Name() + Patient->Status());
    EXPECT_EQ(FFrame->lblPtName->Caption().find("INPATIENT"), std::string::npos) << FFrame->lblPtName->Caption();
    EXPECT_EQ(Patient->DFN(), "100001");
}

TEST_F(MainWindow, TheCopyBufferIsSavedLineByLineAndLoadedBack) {
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;  // name=value
        std::vector<std::string> Sent;   // subscript=value, as the host keeps them; empty: no call
    };
    // Read back as the monitor reads the buffer: the count, each item's line, its text lines.
    const Case cases[] = {
        {"no total: nothing is sent", {"1,0=abc"}, {}},
        {"a total that is no number", {"TotalBufferToSave=x", "1,0=abc"}, {}},
        {"a line in parts",
         {"TotalBufferToSave=1", "1,0=3001^3240115.1^77;8925^QB^ZELT", "1,-1=2", "1,1,-1=-1", "1,1=first\tpart", "1,2,-1=2",
          "1,2,1=a", "1,2,2=b"},
         {"(0,0)=1", "(1,0)=3240115.1^3001^QB^77;8925^3^ZELT", "(1,1)=first   part", "(1,2)=a", "(1,3)=b"}},
        {"a line counted 0 sends only its heading",
         {"TotalBufferToSave=1", "1,0=h", "1,-1=0", "1,1=dropped"},
         {"(0,0)=1", "(1,0)=^h^^^0^"}},
        {"a part without its count is sent itself",
         {"TotalBufferToSave=1", "1,0=h", "1,-1=1", "1,1=whole"},
         {"(0,0)=1", "(1,0)=^h^^^1^", "(1,1)=whole"}},
    };
    for (const auto& c : cases) {
        const size_t before = CountOf("QBWDNX SVCOPY");
        rtl::TStringList save, returned;
        for (const std::string& line : c.Lines) save.Add(line);
        FFrame->SaveBuffer(FFrame->CopyApplicationMonitor, &save, &returned);
        // Where nothing should be sent, it is the number of calls that proves it. There is nothing
        // new to read back, so the rest of the case is skipped.
        if (c.Sent.empty()) {
            EXPECT_EQ(CountOf("QBWDNX SVCOPY"), before) << c.Name;
            continue;
        }
        ASSERT_EQ(CountOf("QBWDNX SVCOPY"), before + 1) << c.Name;
        EXPECT_EQ(returned.Count(), 1) << c.Name;
        // The lines are read back through the window's own loader and compared in order, so both
        // directions are checked against what the host really keeps.
        rtl::TStringList loaded;
        FFrame->LoadBuffer(FFrame->CopyApplicationMonitor, &loaded, true);
        std::vector<std::string> lines;
        for (int i = 0; i < loaded.Count(); ++i) lines.push_back(loaded[i]);
        EXPECT_EQ(lines, c.Sent) << c.Name;
        EXPECT_EQ(FFrame->CopyApplicationMonitor->UserRur, 1202);
    }
}

TEST_F(MainWindow, ASessionsCopiesAreStoredAtExitAndLoadedByTheNextSession) {
    Start("quiller12;jonas.1202", "100001");
    TCopyApplicationMonitor* monitor = FFrame->CopyApplicationMonitor;
    ASSERT_NE(monitor, nullptr);
    // A few lines, as the demo settings track them.
    monitor->CopyToCopyPasteClipboard(
        "Plan: continue the current dose and review in two weeks.\r\nCall the clinic if the pain comes back"
        " or the swelling grows.\r\nBring the list of medicines to the next visit.",
        "Flags;DOE,JOHN", -1);
    // An entry in the buffer shows that the text was long enough to be tracked. Its first stored
    // line is the mark by which the copy is found again in the next session.
    const auto copied = monitor->Buffer();
    ASSERT_FALSE(copied.empty());
    const std::string text = copied.back().CopiedText.front();
    const size_t saves = CountOf("QBWDNX SVCOPY");
    Restart();
    EXPECT_EQ(CountOf("QBWDNX SVCOPY"), saves + 1);
    Start("quiller12;jonas.1202", "100001");
    monitor = FFrame->CopyApplicationMonitor;
    // Signing on does not fetch the stored copies. They are loaded when the first copy of the
    // session is made, which is why one follows before the buffer is searched.
    EXPECT_FALSE(monitor->LoadedBuffer());
    monitor->CopyToCopyPasteClipboard("a short copy", "8925", 5);
    const auto loaded = monitor->Buffer();
    // An entry without text is passed over first, since front() may not be called on an empty
    // list.
    const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const TZeltClipboard& e) {
        return !e.CopiedText.empty() && e.CopiedText.front() == text;
    });
    ASSERT_NE(found, loaded.end());
    // The package comes back in capitals although it was copied as "Flags;DOE,JOHN", so a
    // comparison with a stored name must allow for that.
    EXPECT_EQ(found->CopiedFromPackage, "FLAGS;DOE,JOHN");
    EXPECT_EQ(found->CopiedFromIEN, -1);
    // A loaded entry is already on the host. Were it marked for saving, each exit would store it
    // again.
    EXPECT_FALSE(found->SaveToTheBuffer);
}

TEST_F(MainWindow, TheCopyMonitorsSettingsComeFromTheHostWithTheirFallbacks) {
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        // The number of words and the background limit share one setting with a caret between
        // them. A limit that is missing or is not a number becomes -1, and a word count that is
        // not a number becomes 0.
        const char* Words;
        const char* Percent;
        const char* Display;
        double NumberOfWords;
        int BackGroundLimit;
        double PercentToVerify;
        bool DisplayPaste, Bold, Italic, Underline, Highlight;
        int Colour;
    };
    const Case cases[] = {
        {"15^500", ".2", "1,0,1,1,255", 15, 500, 20, true, true, false, true, true, 255},
        {"many^few", "lots", "0,1,0,0,red", 0, -1, 0, true, false, true, false, false, 0x00FFFF},
        {"8", "1", "-1", 8, -1, 100, false, false, false, false, true, 0},
    };
    // In the first case ".2" becomes 20 percent, and "1,0,1,1,255" is read as bold, italic,
    // underline, highlight and colour. In the second "red" is not a number, so the colour falls
    // back to 0x00FFFF. In the third "-1" turns the display off and leaves the style, highlight
    // and colour as they were.
    for (const auto& c : cases) {
        SetSetting("copy words", c.Words);
        SetSetting("copy percent", c.Percent);
        SetSetting("copy display", c.Display);
        // Each load starts from what the window configured.
        TCopyApplicationMonitor& p = *FFrame->CopyApplicationMonitor;
        // These values are set again for each case because LoadProperties may leave some of them
        // alone. With "-1" the highlight and the colour 0 seen afterwards are the ones set here,
        // and without the reset they would come from the case before.
        p.DisplayPaste = true;
        p.MatchStyle = 0;
        p.MatchHighlight = true;
        p.HighlightColor = 0;
        FFrame->LoadProperties(&p);
        EXPECT_DOUBLE_EQ(p.NumberOfWordsToBegin, c.NumberOfWords) << c.Words;
        EXPECT_EQ(p.BackGroundLimit, c.BackGroundLimit) << c.Words;
        EXPECT_DOUBLE_EQ(p.PercentToVerify, c.PercentToVerify) << c.Percent;
        EXPECT_EQ(p.DisplayPaste, c.DisplayPaste) << c.Display;
        EXPECT_EQ((p.MatchStyle & msBold) != 0, c.Bold) << c.Display;
        EXPECT_EQ((p.MatchStyle & msItalic) != 0, c.Italic) << c.Display;
        EXPECT_EQ((p.MatchStyle & msUnderline) != 0, c.Underline) << c.Display;
        EXPECT_EQ(p.MatchHighlight, c.Highlight) << c.Display;
        EXPECT_EQ(p.HighlightColor, c.Colour) << c.Display;
    }
}


TEST_F(MainWindow, TheSpellingCheckersSettingsAreKeptWithTheUsersSizes) {
    ResetSizes();
    Start("quiller12;jonas.1202", "100001");
    SpellCheckerSettings = "FTFTFTFTFTF";
    Restart();
    const auto saves = FHost.Calls();
    const auto saved = std::find_if(saves.rbegin(), saves.rend(), [](const auto& r) { return r.Name == "QBWCH SAVEALL"; });
    ASSERT_NE(saved, saves.rend());
    EXPECT_NE(devserver::FormatCallRecord(*saved).find("\"C^SpellCheckerSettings^FTFTFTFTFTF\""), std::string::npos);

    // The variable outlives the session, so it is emptied first. The value seen after the next
    // start must then have come from the host and cannot be a leftover.
    SpellCheckerSettings.clear();
    Start("quiller12;jonas.1202", "100001");
    EXPECT_EQ(SpellCheckerSettings, "FTFTFTFTFTF");
}

TEST_F(MainWindow, WhileASpellingCheckRunsThePatientCannotChange) {
    Start("quiller12;jonas.1202", "100001");
    auto memo = rtl::CreateUnique<ui::TMemo>(nullptr);
    memo->SetText("The patiant rests.");
    std::string reason;
    bool allowed = true;
    // This stands in for the checker's dialog and runs while the check is under way. That is the
    // moment at which the window is asked whether the patient may change; the cancel then ends the
    // check.
    ui::TModalHandlerScope checker([&](ui::TCustomForm&) {
        allowed = FFrame->AllowContextChangeAll(reason);
        return ui::mrCancel;
    });
    // A box the check shows on its way out is answered with its first button, so the test does not
    // wait for a user.
    ui::TMessageBoxHandlerScope closing([](const ui::TMessageBoxRequest& Box) { return Box.Buttons.front(); });
    SpellCheckForControl(memo.get());
    EXPECT_FALSE(allowed);
    EXPECT_EQ(reason, "COM_OBJECT_ACTIVE");
    EXPECT_FALSE(SpellCheckInProgress());
    // The old reason is cleared so that a refusal after the check would show its own. The block
    // has to end with the check, or the user could not change patients again.
    reason.clear();
    EXPECT_TRUE(FFrame->AllowContextChangeAll(reason)) << reason;
}

TEST_F(MainWindow, TheConsultsDrawersOpenSizeIsTheSecondValueReadAndWrittenBack) {
    ResetSizes();
    FHost.DataStore().Execute(
        "INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
        " ('USR.1202', 'QBWCH BOUNDS', 'frmDrawersSplitters', '180,210,240,270')");
    Start("quiller12;jonas.1202", "100001");
    ASSERT_NE(frmConsults, nullptr);
    // Notes uses the first of the four saved numbers and Consults the second, so this must be 210
    // and not 180. On saving, 225 replaces just that number.
    EXPECT_EQ(frmConsults->GetDrawers()->LastOpenSize(), 210);
    frmConsults->GetDrawers()->SetLastOpenSize(225);
    Restart();
    const auto saves = FHost.Calls();
    const auto saved = std::find_if(saves.rbegin(), saves.rend(), [](const auto& r) { return r.Name == "QBWCH SAVEALL"; });
    ASSERT_NE(saved, saves.rend());
    const std::string line = devserver::FormatCallRecord(*saved);
    EXPECT_NE(line.find("\"B^frmDrawersSplitters^180,225,240,270\""), std::string::npos) << line;
}

TEST_F(MainWindow, AHeaderPanelTheFocusEntersShowsItAndLosesItWhenTheFocusLeaves) {
    // Tab reaches the header's panels: each shows a raised inner bevel while it has the focus; the
    // flag panel trades its raised outer bevel for an inner one, three pixels wide
    Start("quiller12;jonas.1202", "100001");
    struct Case {
        ui::TPanel* Panel;
        ui::TPanelBevel Inner, Outer;
        int Width;
    };
    // The outer bevels are read while the table is built, before any panel has had the focus. For
    // the first four they are expected to stay the same, so the expected value is simply the
    // current one.
    const Case cases[] = {
        {FFrame->pnlPatient, ui::bvRaised, FFrame->pnlPatient->BevelOuter(), 1},
        {FFrame->pnlVisit, ui::bvRaised, FFrame->pnlVisit->BevelOuter(), 1},
        {FFrame->pnlPrimaryCare, ui::bvRaised, FFrame->pnlPrimaryCare->BevelOuter(), 1},
        {FFrame->pnlPostings, ui::bvRaised, FFrame->pnlPostings->BevelOuter(), 1},
        {FFrame->pnlFlag, ui::bvRaised, ui::bvNone, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Panel->Name());
        const ui::TPanelBevel outer = c.Panel->BevelOuter();
        // The flag panel can take the focus because this patient has a flag; with a patient who
        // has none, the case could not run.
        ASSERT_TRUE(c.Panel->CanFocus());
        c.Panel->SetFocus();
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveControl() == c.Panel; }));
        EXPECT_EQ(c.Panel->BevelInner(), c.Inner);
        EXPECT_EQ(c.Panel->BevelOuter(), c.Outer);
        EXPECT_EQ(c.Panel->BevelWidth(), c.Width);
        // The focus goes to the tab strip, outside the header, so the panel's change back is seen
        // by itself and not mixed with another panel gaining the focus.
        FFrame->tabPage->SetFocus();
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveControl() == FFrame->tabPage; }));
        EXPECT_EQ(c.Panel->BevelInner(), ui::bvNone);
        // The flag panel has to return to its raised outer bevel and a width of 2, from none and 3
        // while it had the focus. The other panels keep the outer bevel they had before.
        EXPECT_EQ(c.Panel->BevelOuter(), c.Panel == FFrame->pnlFlag ? ui::bvRaised : outer);
        if (c.Panel == FFrame->pnlFlag) {
            EXPECT_EQ(c.Panel->BevelWidth(), 2);
        }
    }
}

TEST_F(MainWindow, EachPageSharesNoAcceleratorWithTheWindowOrItsMenuBar) {
    // Alt+letter goes to the window's controls before its menu bar: a page's caption marked with a
    // menu's letter would take that menu from the keyboard
    Start("quiller12;jonas.1202", "100001");
    for (int id : {CT_COVER, CT_PROBLEMS, CT_MEDS, CT_ORDERS, CT_NOTES, CT_CONSULTS, CT_LABS, CT_REPORTS}) {
        SCOPED_TRACE("page " + std::to_string(id));
        TfrmPage* page = FFrame->PageOfID(id);
        ASSERT_NE(page, nullptr);
        const int shown = page->DisplayCount;
        FFrame->SetActiveTab(id);
        ASSERT_TRUE(ui::test::WaitFor([&] { return page->DisplayCount > shown; }));
        // This looks for letters used twice among the window's controls, the shown page's
        // included. The loop after it compares those letters with the menu bar, which is a
        // separate set.
        EXPECT_EQ(ui::test::SharedAccelerators(FFrame.get()), std::vector<std::string>{});
        const auto letters = ui::test::Accelerators(FFrame.get());
        for (ui::TMenuItem* item : FFrame->Menu()->TopItems()) {
            // A hidden top menu cannot be reached by its letter, so a control may use that letter.
            if (!item->Visible()) continue;
            const std::string caption = item->Caption();
            const size_t mark = caption.find('&');
            ASSERT_NE(mark, std::string::npos) << caption;
            // The letter after the mark is looked up in upper case, as the map's keys are. The
            // cast to unsigned char is needed because toupper is undefined for negative values,
            // which a plain char can hold.
            const auto found = letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(caption[mark + 1]))));
            // The text behind the iterator is read only when the expectation fails, that is when a
            // control was found, so the end iterator is never dereferenced.
            EXPECT_TRUE(found == letters.end()) << caption << " is also " << found->second.front();
        }
    }
}

}  // namespace zelt::test
