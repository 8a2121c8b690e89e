// The patient context link of the main window: with a second participant in this process, and
// with a second program sharing the context over the test's own bus; proposals, surveys, follows,
// break and rejoin, and the link during the alert walk, checked against the host's calls.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameWindow.h"
#include "foundation/uConst.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "platform/context/DBusContext.h"
#include "platform/context/SharedContext.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The test's bus may start the manager program from the build's service file.
[[maybe_unused]] const int ServiceFolder = setenv("ZELT_TEST_BUS_SERVICES", ZELT_CONTEXT_SERVICE_DIR, 1);

using rtl::TContextItemCollection;

// The two records differ only in their last piece, 1 against 0. With 0 the frame adds _TEST to the
// names of its identifier items, so that test and production patients can't be mistaken for each
// other in a shared context.
constexpr const char* ProductionUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^ZZ.ORG^0^180^1^0^0^0^0^^1^1^500^0^1";
constexpr const char* TestAccountUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^ZZ.ORG^0^180^1^0^0^0^0^^1^1^500^0^0";

// A new participant for each call. Those made in this process meet at
// rtl::InProcessContextManager(), which lets a test's own participant and the chart see each
// other's changes.
std::unique_ptr<rtl::IContextor> LocalContextor() { return std::make_unique<rtl::TLocalContextor>(); }

TContextItemCollection PatientItems(const std::string& DFN, const std::string& Name, const std::string& ICN = "") {
    TContextItemCollection items;
    items.SetValue("Patient.co.PatientName", Name);
    items.SetValue("Patient.id.MRN.DFN_500", DFN);
    // Without an ICN the item is left out rather than set empty, the same shape the chart proposes
    // for a patient who has none.
    if (!ICN.empty()) items.SetValue("Patient.id.MRN.NationalIDNumber", ICN);
    return items;
}

// Another program's participant in this process: records its surveys and may object.
struct TViewer {
    // The handler is set before Run, so no survey can come in unrecorded. It holds this object's
    // address, so a TViewer must stay where it was made and not be copied.
    explicit TViewer(const std::string& Name = "ImagingViewer") {
        Contextor.OnPending = [this](const TContextItemCollection& Items) {
            Surveys.push_back(Items);
            // Silence counts as consent: only a text in Objection turns the survey into one that
            // needs a decision.
            if (!Objection.empty()) Contextor.SetSurveyResponse(Objection);
        };
        Contextor.Run(Name, "", true, "Patient");
    }
    // Proposes a patient as the user of this program would.
    int Propose(const TContextItemCollection& Items) {
        // Every change is a pair of start and end. The end carries the items, runs the survey of
        // the other participants and returns its outcome, such as urCommit or urCancel.
        Contextor.StartContextChange();
        return Contextor.EndContextChange(true, Items);
    }
    rtl::TLocalContextor Contextor;
    std::vector<TContextItemCollection> Surveys;
    std::string Objection;
};

class ContextLink : public FrameWindowTest {
protected:
    ContextLink() {
        rtl::SetContextorFactory(LocalContextor);
        AddPatient({"7", "OAK,OLIVE", "1001V7", false});
        AddPatient({"8", "PINE,PETER", "", true});
        // The host knows a single ICN, that of patient 7, and answers -1 for any other. Tests use
        // this to tell a match by ICN from one by station number.
        FHost.On("QZFCTFU CONVERT ICN TO DFN", [](const devserver::Request& Request) {
            const std::string icn = Request.Params.empty() ? "" : Request.Params[0].Value;
            return devserver::Reply::Text(icn == "1001V7" ? "7" : "-1");
        });
        Answer("VX SENSITIVE RECORD ACCESS", {"0"});
        Answer("QBWORB GETDATA", {""});
    }
    ~ContextLink() override {
        // Order matters. A decision may refer to locals of the finished test, so it goes first;
        // the frame then leaves the context before the factory behind its participant is
        // withdrawn.
        rtl::SetSurveyDecision({});
        FreeFrame();
        rtl::SetContextorFactory(nullptr);
    }
    // The window joined to the shared context, showing DFN, which the context then holds.
    void StartLinked(const std::string& DFN, const std::string& UserInfo = ProductionUser) {
        MakeFrame(false, UserInfo);
        FFrame->StartCCOWContextor();
        ASSERT_TRUE(FFrame->CCOWInstalled());
        ShowPatient(DFN);
        int response = 0;
        ASSERT_TRUE(FFrame->AllowCCOWContextChange(response, DFN));
    }
    // Asks the manager rather than the window, so a test can see the two disagree. It reads the
    // production name and so finds nothing for a test account's proposal.
    std::string ContextDFN() const {
        return rtl::InProcessContextManager().CurrentContext().ValueOf("Patient.id.MRN.DFN_500");
    }
};

TEST_F(ContextLink, TheChartsPatientIsProposedWithItsNameStationNumberAndICN) {
    TViewer viewer;
    StartLinked("7");
    ASSERT_EQ(viewer.Surveys.size(), 1u);
    const TContextItemCollection& items = viewer.Surveys[0];
    EXPECT_EQ(items.Count(), 3);
    // The host's OAK,OLIVE goes out as six pieces divided by ^, of which only family and given
    // name are filled.
    EXPECT_EQ(items.ValueOf("Patient.co.PatientName"), "OAK^OLIVE^^^^");
    EXPECT_EQ(items.ValueOf("Patient.id.MRN.DFN_500"), "7");
    EXPECT_EQ(items.ValueOf("Patient.id.MRN.NationalIDNumber"), "1001V7");
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");
    EXPECT_EQ(FFrame->pnlCCOW->Hint(), "Clinical Link On");
    EXPECT_FALSE(FFrame->mnuFileResumeContext->Enabled());
    EXPECT_TRUE(FFrame->mnuFileBreakContext->Enabled());
}

TEST_F(ContextLink, ATestAccountProposesTheTestNamesAndAPatientWithoutICNTwoItems) {
    TViewer viewer;
    StartLinked("8", TestAccountUser);
    ASSERT_EQ(viewer.Surveys.size(), 1u);
    const TContextItemCollection& items = viewer.Surveys[0];
    // Patient 8 has no ICN, so only the name and the station number go out, the latter under its
    // _TEST name.
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.ValueOf("Patient.id.MRN.DFN_500_TEST"), "8");
    EXPECT_FALSE(items.Present("Patient.id.MRN.DFN_500"));
    EXPECT_FALSE(items.Present("Patient.id.MRN.NationalIDNumber_TEST"));
}

TEST_F(ContextLink, AnotherProgramsChangeOfPatientIsSurveyedThenFollowed) {
    StartLinked("7");
    TViewer viewer;
    EXPECT_EQ(viewer.Propose(PatientItems("8", "PINE^PETER^^^^")), rtl::urCommit);
    EXPECT_EQ(Patient->DFN(), "8");
    // The change passes the chart twice, as a survey and then as a commit, yet the patient may be
    // loaded only once, by the commit.
    EXPECT_EQ(CallCount("QBWPT SELECT", "8"), 1);
    EXPECT_TRUE(FFrame->CCOWDrivedChange);
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");
    EXPECT_TRUE(Encounter->Inpatient());  // the inpatient's ward is the visit
    EXPECT_EQ(Encounter->Location(), 12);
}

TEST_F(ContextLink, TheICNIsFoundFirstAndAnUnknownICNFallsBackToTheStationNumber) {
    StartLinked("8");
    TViewer viewer;
    // The two identifiers disagree on purpose: the DFN says 8, the ICN belongs to 7. Starting from
    // patient 8, an end at 7 can only come from the ICN.
    viewer.Propose(PatientItems("8", "OAK^OLIVE^^^^", "1001V7"));
    EXPECT_EQ(Patient->DFN(), "7");  // the host knows the ICN: its patient wins
    viewer.Propose(PatientItems("8", "PINE^PETER^^^^", "999V9"));
    EXPECT_EQ(Patient->DFN(), "8");  // "-1" for the ICN: the station's number is used
    EXPECT_EQ(CallCount("QZFCTFU CONVERT ICN TO DFN", "999V9"), 2);  // surveyed, then followed
}

TEST_F(ContextLink, AContextWithoutAPatientItemLeavesNoPatientSelected) {
    StartLinked("7");
    TViewer viewer;
    TContextItemCollection items;
    // A name alone identifies nobody, so no DFN can be found and the chart must not go on showing
    // the previous patient.
    items.SetValue("Patient.co.PatientName", "NOBODY^NO^^^^");
    viewer.Propose(items);
    EXPECT_EQ(FFrame->FindBestCCOWDFN(), "");
    EXPECT_TRUE(FFrame->NoPatientSelected());
    EXPECT_EQ(FFrame->pnlNoPatientSelected->Caption(), "No patient is currently selected.");
}

TEST_F(ContextLink, APatientTheHostDoesNotKnowLeavesNoPatientSelected) {
    StartLinked("7");
    TViewer viewer;
    // Patient 99 was never added to the host. The chart tries to select it once and then shows the
    // empty state rather than staying on patient 7, whom the context has left.
    viewer.Propose(PatientItems("99", "GONE^GARY^^^^"));
    EXPECT_EQ(CallCount("QBWPT SELECT", "99"), 1);
    EXPECT_TRUE(FFrame->NoPatientSelected());
    EXPECT_EQ(FFrame->pnlNoPatientSelected->Caption(), "No patient is currently selected.");
}

TEST_F(ContextLink, OnlyTheNameDifferingCountsAsAnotherPatient) {
    StartLinked("7");
    // Begins as true, so a false afterwards proves that the call wrote it.
    bool changed = true;
    FFrame->CheckForDifferentPatient(PatientItems("7", "OAK^OLIVE^^^^"), changed);
    EXPECT_FALSE(changed);
    // The number still matches patient 7. The differing given name alone is enough to report
    // another patient.
    FFrame->CheckForDifferentPatient(PatientItems("7", "OAK^OLIVIA^^^^"), changed);
    EXPECT_TRUE(changed);
}

TEST_F(ContextLink, UnsignedWorkIsAnObjectionAnsweredAtOnceAndACancelKeepsThePatient) {
    StartLinked("7");
    Answer("QBWOR UNSIGN", {});
    Answer("DNX UNLOCK RECORD", {"1"});
    Answer("DNX GET REQUEST", {"0"});
    // A document that needs a signature is what the chart objects with when it is surveyed.
    Changes->Add(CH_DOC, "501", "Progress note", "", CH_SIGN_YES);
    std::vector<std::string> seen;
    // Plays the user of the proposing program, who is shown the collected reasons. Keeping them
    // shows that the chart's text reached that user, and urCancel then calls the change off for
    // every participant.
    rtl::SetSurveyDecision([&](const std::vector<std::string>& Reasons) {
        seen = Reasons;
        return rtl::urCancel;
    });
    TViewer viewer;
    EXPECT_EQ(viewer.Propose(PatientItems("8", "PINE^PETER^^^^")), rtl::urCancel);
    EXPECT_EQ(seen, std::vector<std::string>{"Items will be left unsigned."});
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_EQ(Changes->Documents().size(), 1u);
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");  // the canceled change shows the icon before it
}

TEST_F(ContextLink, ABusyWindowStillAnswersTheSurveyAtOnce) {
    StartLinked("7");
    // Set by hand to imitate a window in the middle of a change. The survey must be answered all
    // the same, since the proposing program waits for it.
    FFrame->CCOWBusy = true;
    TViewer viewer;
    EXPECT_EQ(viewer.Propose(PatientItems("8", "PINE^PETER^^^^")), rtl::urCommit);
    EXPECT_EQ(Patient->DFN(), "8");
}

TEST_F(ContextLink, AUserWhoLogsOffInAnotherProgramClosesTheChart) {
    StartLinked("7");
    // Widened so that changes to the user reach the chart too, besides those to the patient.
    FFrame->Contextor()->SetNotificationFilter("Patient;User");
    RPCBrokerV->SetContextor(FFrame->Contextor());
    // Tells the broker which user the context holds, so that a later change of that item can be
    // recognised as concerning this session.
    RPCBrokerV->CCOWsetUser("MOSS,ADA", "TOKEN42", FFrame->Contextor(), "1042", "ZZ.ORG");
    int closes = 0;
    // Counts the attempt to close and refuses it, so the window is still there for the checks
    // below and for the fixture to free.
    FFrame->OnCloseQuery = [&](rtl::TObject*, bool& CanClose) {
        ++closes;
        CanClose = false;  // the test keeps its window
    };
    TViewer signOn("SignOnPanel");
    TContextItemCollection loggedOff;
    loggedOff.SetValue("user.id.logon.ostrellogon", "");
    EXPECT_EQ(signOn.Propose(loggedOff), rtl::urCommit);
    // The broker must let go of the frame's participant before the fixture's destructor frees the
    // frame.
    RPCBrokerV->SetContextor(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Patient->DFN(), "7");
}

TEST_F(ContextLink, AChangeFromTheContextCancelsTheModalFormInFront) {
    StartLinked("7");
    TViewer viewer;
    auto dialog = rtl::CreateUnique<ui::TForm>(nullptr);
    dialog->SetName("frmOrderDialog");
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        // The change arrives while the dialog is running. The handler then passes on the form's
        // own result, so mrCancel can only have been set by the chart as it followed the context.
        viewer.Propose(PatientItems("8", "PINE^PETER^^^^"));
        return Form.ModalResult();
    });
    EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
    EXPECT_EQ(Patient->DFN(), "8");
}

TEST_F(ContextLink, AWindowHandleRequestIsAnsweredWithTheMainWindowsHandle) {
    StartLinked("7");
    TContextItemCollection items = PatientItems("7", "OAK^OLIVE^^^^");
    items.SetValue("[hds_med_domain]request.id.name", "GetWindowHandle");
    items.SetValue("patient.id.mrn.dfn_500", "7");
    std::string reason;
    FFrame->CheckHyperlinkResponse(items, reason);
    EXPECT_EQ(reason, "!@#$" + std::to_string(FFrame->Handle()) + ":0:");
    items.SetValue("[hds_med_domain]request.id.name", "Other");
    // The same string is passed in again, still holding the first reply. Any other request must
    // clear it, or the old handle would be sent as an answer.
    FFrame->CheckHyperlinkResponse(items, reason);
    EXPECT_EQ(reason, "");
}

TEST_F(ContextLink, BreakingAndRejoiningTheLink) {
    StartLinked("7");
    // A break suspends the participant but keeps it, which is why resuming is offered in the menu
    // and breaking no longer is.
    FFrame->mnuFileBreakContextClick(nullptr);
    EXPECT_EQ(FFrame->Contextor()->State(), rtl::csSuspended);
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_BROKEN");
    EXPECT_EQ(FFrame->pnlCCOW->Hint(), "Clinical link broken");
    EXPECT_TRUE(FFrame->mnuFileResumeContext->Enabled());
    EXPECT_FALSE(FFrame->mnuFileBreakContext->Enabled());

    TViewer viewer;
    viewer.Propose(PatientItems("8", "PINE^PETER^^^^"));
    EXPECT_EQ(Patient->DFN(), "7");  // a broken link does not follow
    // Takes the direction from context to chart: the others moved to 8 during the break, and the
    // chart catches up.
    FFrame->mnuFileResumeContextGetClick(nullptr);  // "Use existing context"
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");
    EXPECT_FALSE(FFrame->mnuFileResumeContext->Enabled());

    FFrame->mnuFileBreakContextClick(nullptr);
    // Moves the context to 7 while the chart shows 8, so that the next step has a difference to
    // settle the other way round.
    viewer.Propose(PatientItems("7", "OAK^OLIVE^^^^", "1001V7"));
    FFrame->mnuFileResumeContextSetClick(nullptr);  // "Set new context": the chart's patient goes out
    EXPECT_EQ(Patient->DFN(), "8");
    // The chart's 8 has replaced the viewer's 7, the opposite of what the get command did above.
    EXPECT_EQ(ContextDFN(), "8");
    EXPECT_EQ(FFrame->Contextor()->State(), rtl::csParticipating);
}

TEST_F(ContextLink, AFailedCallSwitchesTheLinkOffForTheSessionWithOneMessage) {
    StartLinked("7");
    TViewer viewer;
    // Started and left open, it holds the context's single change, so the chart's own attempt
    // fails as a call instead of being voted down.
    viewer.Contextor.StartContextChange();  // a change under way elsewhere: the chart's is refused
    std::vector<std::string> captions;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        captions.push_back(Request.Caption);
        return ui::mrOk;
    });
    int response = 0;
    EXPECT_FALSE(FFrame->AllowCCOWContextChange(response, "8"));
    // Ends the open change without applying it. The link must stay off even though the context is
    // free again.
    viewer.Contextor.EndContextChange(false);
    EXPECT_EQ(captions, std::vector<std::string>{"CCOW Error"});
    EXPECT_FALSE(FFrame->CCOWInstalled());
    EXPECT_TRUE(FFrame->CCOWError());
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_BROKEN");
    EXPECT_FALSE(FFrame->mnuFileResumeContext->Enabled());
    EXPECT_FALSE(FFrame->mnuFileBreakContext->Enabled());
    // With the link off the answer is yes without a proposal, as a lost context must not stop the
    // user from changing patients.
    EXPECT_TRUE(FFrame->AllowCCOWContextChange(response, "8"));  // off: changes no longer go out
}

TEST_F(ContextLink, ASecondInstanceJoinsUnderItsOwnNameAndStartsBroken) {
    // Occupies the chart's usual name and has to live through the test, or the window would find
    // the name free and join linked.
    rtl::TLocalContextor first;
    first.Run("ZELTChart", "", true, "Patient");
    MakeFrame();
    FFrame->StartCCOWContextor();
    EXPECT_TRUE(FFrame->CCOWInstalled());
    EXPECT_EQ(FFrame->Contextor()->State(), rtl::csSuspended);
    EXPECT_TRUE(FFrame->mnuFileResumeContext->Visible());
    EXPECT_TRUE(FFrame->mnuFileResumeContext->Enabled());
    EXPECT_FALSE(FFrame->mnuFileBreakContext->Enabled());
}

TEST_F(ContextLink, WithoutAManagerTheLinkIsHidden) {
    // Undoes the fixture's factory, so the frame gets no participant at all. This is told apart
    // from a failed link: there the broken icon stays in view, here the panel and menu items
    // disappear.
    rtl::SetContextorFactory(nullptr);
    MakeFrame();
    FFrame->StartCCOWContextor();
    EXPECT_FALSE(FFrame->CCOWInstalled());
    EXPECT_FALSE(FFrame->pnlCCOW->Visible());
    EXPECT_FALSE(FFrame->mnuFileResumeContext->Visible());
    EXPECT_FALSE(FFrame->mnuFileBreakContext->Visible());
}

// ---- patient selection with the link

class SelectionWithLink : public ContextLink {
protected:
    SelectionWithLink() {
        // Replaces the selection dialog. An empty FChoose plays a user who cancels; otherwise the
        // patient is set at once, before the frame has asked the context, as the cancelled
        // proposal below relies on.
        SetSelectPatient([this](bool, int, bool& Cancelled) {
            ++FSelections;
            Cancelled = FChoose.empty();
            if (!Cancelled) Patient->SetDFN(FChoose);
        });
    }
    std::string FChoose;
    int FSelections = 0;
};

TEST_F(SelectionWithLink, TheChosenPatientIsProposedToTheContext) {
    StartLinked("7");
    TViewer viewer;
    FChoose = "8";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(FSelections, 1);
    // The viewer joined after StartLinked, so this one survey is the selection's own proposal.
    ASSERT_EQ(viewer.Surveys.size(), 1u);
    EXPECT_EQ(viewer.Surveys[0].ValueOf("Patient.id.MRN.DFN_500"), "8");
    EXPECT_EQ(ContextDFN(), "8");
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");
}

TEST_F(SelectionWithLink, ACancelledProposalGoesBackToTheContextsPatient) {
    StartLinked("7");
    TViewer viewer;
    viewer.Objection = "An image is being read.";
    rtl::SetSurveyDecision([](const std::vector<std::string>&) { return rtl::urCancel; });
    FChoose = "8";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(ContextDFN(), "7");
    // The stub had already set patient 8, so the chart had to go back to 7 and not merely stay
    // there.
    EXPECT_EQ(Patient->DFN(), "7");
}

TEST_F(SelectionWithLink, AtStartUpTheContextsPatientIsTakenWithoutTheSelectionDialog) {
    {
        // Leaves the context at the end of the block, but the patient it proposed remains there
        // for the chart to find.
        TViewer viewer;
        viewer.Propose(PatientItems("8", "PINE^PETER^^^^"));
    }
    MakeFrame();
    FFrame->StartCCOWContextor();
    // Marks the start-up case, in which the context's patient is taken over in place of the
    // dialog. The flag works once: opening clears it, so a later open shows the selection.
    FFrame->SetCCOWJustJoined(true);
    // The sender is the frame itself and not the menu item, the way the call comes at start-up.
    FFrame->mnuFileOpenClick(FFrame.get());
    EXPECT_EQ(FSelections, 0);
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_FALSE(FFrame->CCOWJustJoined());
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_LINKED");
}

// ---- the link during the alert walk

class ContextDuringWalk : public ContextLink {
protected:
    // Leaves the walk on patient 7's order alert with patient 8's lab alert waiting. FViewer
    // exists before this body runs, so it is surveyed from the first proposal on.
    ContextDuringWalk() {
        StartLinked("7");
        Answer("QBWOR UNSIGN", {});
        Answer("DNX UNLOCK RECORD", {"1"});
        Answer("DNX GET REQUEST", {"0"});
        // the walk's alerts are the test's own: the Labs tab deletes the lab alert it shows
        Answer("QBB DELETE ALERT", {"1"});
        // The location and the note mark patient 7's state. After a cancelled step both must be
        // found again, which a plain reload of the patient would not show.
        Encounter->SetLocation(33);
        Changes->Add(CH_DOC, "501", "Progress note", "", CH_SIGN_NA);
        Notifications->Add("7", 12, "OAK,OLIVE (O2345): Unsigned orders^QB,7,12;42;1");
        Notifications->Add("8", 3, "PINE,PETER (P2345): Abnormal labs^QB,8,3;42;2");
        FFrame->SetUpNextButton();
        FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
        // Set last, so that it meets only the step to patient 8 and not the proposals made while
        // the walk was set up.
        FViewer.Objection = "An image is being read.";
    }
    TViewer FViewer;
};

// By the time the context says no, the walk has already turned to the next alert, so patient,
// encounter, changes, alert and page must go back together. Otherwise one patient's alert would
// stand over another's chart.
TEST_F(ContextDuringWalk, ACancelReturnsToThePreviousPatientWholeAndKeepsItsAlert) {
    rtl::SetSurveyDecision([](const std::vector<std::string>&) { return rtl::urCancel; });
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_EQ(Patient->Name(), "OAK,OLIVE");
    EXPECT_EQ(Encounter->Location(), 33);
    EXPECT_EQ(Changes->Documents().size(), 1u);
    EXPECT_EQ(Notifications->DFN(), "7");
    EXPECT_EQ(Notifications->FollowUp(), 12);
    EXPECT_EQ(ContextDFN(), "7");
    EXPECT_EQ(ShownPage(), CT_ORDERS);
}

TEST_F(ContextDuringWalk, ABreakGoesOnWithTheAlertUnderItsOwnPatient) {
    // A break accepts the chart's change for the chart alone: it leaves the link and moves on to
    // patient 8.
    rtl::SetSurveyDecision([](const std::vector<std::string>&) { return rtl::urBreak; });
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(FFrame->Contextor()->State(), rtl::csSuspended);
    EXPECT_EQ(FFrame->CCOWShownIcon(), "BMP_CCOW_BROKEN");
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_EQ(Notifications->DFN(), "8");
    EXPECT_EQ(ShownPage(), CT_LABS);
    EXPECT_EQ(ContextDFN(), "7");  // the others keep their patient
}

TEST_F(ContextDuringWalk, AnAcceptedChangeMovesTheWalkAndTheContextOn) {
    // Without an objection the survey passes with no decision asked, so the test needs no decision
    // handler.
    FViewer.Objection.clear();
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_EQ(ContextDFN(), "8");
    EXPECT_EQ(ShownPage(), CT_LABS);
}

// ---- a second program over the bus

class ContextWithAnotherProgram : public FrameWindowTest {
protected:
    ContextWithAnotherProgram() {
        rtl::SetContextorFactory(rtl::NewDBusContextor);
        AddPatient({"7", "OAK,OLIVE", "", false});
        AddPatient({"8", "PINE,PETER", "", false});
        MakeFrame();
        FFrame->StartCCOWContextor();
        ShowPatient("7");
        int response = 0;
        // The result is left unread here, since a constructor can't use ASSERT. Each test begins
        // by checking that the link is installed.
        FFrame->AllowCCOWContextChange(response, "7");
    }
    ~ContextWithAnotherProgram() override {
        FreeFrame();
        rtl::SetContextorFactory(nullptr);
    }
    // Runs the other program proposing DFN; its output once it has ended.
    std::string RunOther(const std::string& DFN, const std::string& Name, const std::string& Decision) {
        // Start hands over the participant's name, the patient, and how its user will decide if
        // the chart objects. The output is read only after the program has ended, so it is
        // complete.
        rtl::TProcess other;
        EXPECT_TRUE(other.Start(ZELT_CONTEXT_PARTICIPANT, {"ImagingViewer", DFN, Name, Decision}));
        // the chart answers its survey from this program's event loop
        EXPECT_TRUE(ui::test::WaitFor([&] { return !other.Running(); }, 20000));
        return other.ReadOutput();
    }
};

TEST_F(ContextWithAnotherProgram, ItChangesThePatientAndTheChartFollows) {
    ASSERT_TRUE(FFrame->CCOWInstalled());
    const std::string output = RunOther("8", "PINE^PETER^^^^", "commit");
    // The other program prints the outcome as a number: 1 here after a commit, 2 in the cancel
    // test below.
    EXPECT_NE(output.find("response=1"), std::string::npos) << output;
    // The commit reaches the chart as a message of its own and may come after the other program
    // has gone, so the patient is waited for.
    EXPECT_TRUE(ui::test::WaitFor([] { return Patient->DFN() == "8"; }));
    EXPECT_EQ(CallCount("QBWPT SELECT", "8"), 1);
}

TEST_F(ContextWithAnotherProgram, ItsUserIsToldOfTheChartsUnsignedWorkAndMayCancel) {
    ASSERT_TRUE(FFrame->CCOWInstalled());
    Answer("QBWOR UNSIGN", {});
    Answer("DNX UNLOCK RECORD", {"1"});
    Answer("DNX GET REQUEST", {"0"});
    Changes->Add(CH_DOC, "501", "Progress note", "", CH_SIGN_YES);
    // the cancel's notice follows the answer: the chart is judged once it has come
    rtl::IContextor* contextor = FFrame->Contextor();
    bool cancelled = false;
    auto canceled = contextor->OnCanceled;
    // Wraps the chart's handler and runs it first, so once the flag is set the chart has finished
    // dealing with the cancel. It is in place before the other program starts, or the notice could
    // be missed.
    contextor->OnCanceled = [&cancelled, canceled] {
        if (canceled) canceled();
        cancelled = true;
    };
    const std::string output = RunOther("8", "PINE^PETER^^^^", "cancel");
    EXPECT_TRUE(ui::test::WaitFor([&] { return cancelled; }));
    // The wrapper refers to a local flag while the participant lives until the fixture frees the
    // frame, so the chart's own handler is put back.
    contextor->OnCanceled = canceled;
    EXPECT_NE(output.find("reason=Items will be left unsigned."), std::string::npos) << output;
    EXPECT_NE(output.find("response=2"), std::string::npos) << output;
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_EQ(Changes->Documents().size(), 1u);
}

}  // namespace
}  // namespace zelt::test
