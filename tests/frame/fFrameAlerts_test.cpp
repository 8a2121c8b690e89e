// The alert walk of the main window: queued alerts walked patient by patient, each on the page its
// follow-up names, with Next, removal, renewal and forwarding, and the notifications viewer opened
// during a walk; checked against the host's calls.
#include <gtest/gtest.h>

#include "FrameWindow.h"
#include "foundation/uConst.h"
#include "frame/fAlertWalk.h"
#include "frame/fViewNotifications.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Drives the walk through queued alerts and judges it by the page shown, the current patient, the
// current alert and the calls the host received. The first two tests call the mapping functions
// directly; the others use the AlertWalk fixture, whose host gives canned answers. Such a test
// queues alerts, starts the walk as patient selection does, and moves on through the frame's click
// handlers. Notifications holds the queue and the current alert while Patient and Encounter follow
// it, so a refused step must leave them in agreement. Scoped handlers answer message boxes and
// modal forms, so no test waits for a user.
TEST(AlertWalkPages, FollowUpCodesOpenTheirPages) {
    struct Case {
        int followUp;
        const char* alertData;
        int page;
    };
    // Follow-up 44 has no page of its own: the text after the @ in its data decides, so 7|X@KJYQ
    // opens consults, and an unlisted or absent text falls back to the cover sheet. Codes without
    // a mapping give CT_UNKNOWN instead, which lets the caller tell them from a real cover sheet
    // alert.
    const Case cases[] = {
        {3, "", CT_LABS},        {68, "", CT_LABS},          {12, "", CT_ORDERS},      {73, "", CT_ORDERS},
        {79, "", CT_ORDERS},     {22, "", CT_REPORTS},       {71, "", CT_REPORTS},     {23, "", CT_CONSULTS},
        {902, "", CT_CONSULTS},  {80, "", CT_NOTES},         {903, "", CT_NOTES},      {901, "", CT_DCSUMM},
        {904, "", CT_SURGERY},   {67, "", CT_COVER},         {44, "7|X@RARA", CT_LABS},
        {44, "7|X@KJYQ", CT_CONSULTS}, {44, "7|X@JX", CT_REPORTS}, {44, "7|X@ZZ", CT_COVER},
        {44, "", CT_COVER},      {0, "", CT_UNKNOWN},        {555, "", CT_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlertPageOf(c.followUp, c.alertData), c.page) << c.followUp << " " << c.alertData;
}

// The text returned serves twice: empty means the alert can't be removed by hand, otherwise it
// names the alert in the confirmation, as in "Your Unsigned Orders alert".
TEST(AlertWalkPages, OnlySomeOrderAlertsAreRemovedByHand) {
    EXPECT_EQ(RemovableAlertType(6), "Flagged Orders (for clarification)");
    EXPECT_EQ(RemovableAlertType(12), "Unsigned Orders");
    EXPECT_EQ(RemovableAlertType(47), "Expiring Medications");
    EXPECT_EQ(RemovableAlertType(72), "Expiring Medications");
    EXPECT_EQ(RemovableAlertType(48), "Unverified Medication Order");
    EXPECT_EQ(RemovableAlertType(59), "Unverified Order");
    EXPECT_EQ(RemovableAlertType(64), "Flagged Orderable Item (INPT)");
    EXPECT_EQ(RemovableAlertType(65), "Flagged Orderable Item (OUTPT)");
    for (int code : {3, 73, 80, 904}) EXPECT_EQ(RemovableAlertType(code), "") << code;
}

class AlertWalk : public FrameWindowTest {
protected:
    AlertWalk() {
        AddPatient({"7", "OAK,OLIVE", "", false});
        AddPatient({"8", "PINE,PETER", "", true});
        Answer("VX SENSITIVE RECORD ACCESS", {"0"});
        // No alert data by default; tests about routing by data replace this answer before they
        // start the walk.
        Answer("QBWORB GETDATA", {""});
        FHost.On("QBB DELETE ALERT", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
        FHost.On("QBB RENEW ALERT", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
        // Stands in for the selection dialog: it counts its calls and cancels, so FSelections
        // tells how often the walk fell back to patient selection without a new patient being
        // chosen.
        SetSelectPatient([this](bool, int, bool& Cancelled) {
            ++FSelections;
            Cancelled = true;
        });
        MakeFrame();
    }

    // Joins text and XQAID into the single string the queue takes. The host's delete and renew
    // calls are later counted by XQAID, so alerts within a test need different ones.
    void Queue(const std::string& DFN, int FollowUp, const std::string& Text, const std::string& XQAID) {
        Notifications->Add(DFN, FollowUp, Text + "^" + XQAID);
    }
    // The walk as patient selection starts it.
    void StartWalk() {
        FFrame->SetUpNextButton();
        // The sender matters: with mnuFileOpen the first patient is shown without a sensitive
        // record call, while later steps to another patient make one.
        FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    }
    // Panel 1 shows the alert without its patient: "OAK,OLIVE (O2345): Unsigned orders" leaves "
    // Unsigned orders", leading space included.
    std::string StatusText() const { return FFrame->stsArea->Panels()->Items(1)->Text(); }

    int FSelections = 0;
    // The notes tab answers a note alert whose data names no note (these alerts carry none);
    // any other box is as unexpected as without this.
    ui::TMessageBoxHandlerScope FNoteAlertBox{[](const ui::TMessageBoxRequest& Request) {
        // Any other caption fails the test, yet the box is still answered with its first button so
        // that the run can finish. Tests that expect boxes of their own put up a handler in their
        // body.
        if (Request.Caption != "Unable to Process Alert")
            ADD_FAILURE() << "Unexpected message box \"" << Request.Caption << "\": " << Request.Text;
        return Request.Buttons.front();
    }};
};

TEST_F(AlertWalk, WalksPatientByPatientOpeningEachFollowUpsPage) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;3260101.1");
    Queue("7", 3, "OAK,OLIVE (O2345): Abnormal labs", "QB,7,3;42;3260101.2");
    Queue("8", 80, "PINE,PETER (P2345): Note to sign", "QB,8,80;42;3260101.3");
    StartWalk();
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_EQ(ShownPage(), CT_ORDERS);
    EXPECT_EQ(StatusText(), " Unsigned orders");
    EXPECT_EQ(FFrame->ChangeSource(), 2);
    EXPECT_TRUE(FFrame->mnuFileNotifRemove->Enabled());
    EXPECT_EQ(CallCount("VX SENSITIVE RECORD ACCESS"), 0);  // patient selection checked it already
    // Taken after the first patient has loaded, so that the next step can be shown to add no
    // further select call.
    const int selects = CallCount("QBWPT SELECT");

    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(ShownPage(), CT_LABS);
    // Follow-up 3 has no removable type, so the menu item goes off again after having been on for
    // 12.
    EXPECT_FALSE(FFrame->mnuFileNotifRemove->Enabled());
    EXPECT_EQ(CallCount("QBWPT SELECT"), selects);  // the same patient is not loaded again

    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_EQ(ShownPage(), CT_NOTES);
    // Unlike the first patient, this one was reached by the walk itself and has not been through
    // selection's check, so the host is asked once.
    EXPECT_EQ(CallCount("VX SENSITIVE RECORD ACCESS", "8"), 1);
    EXPECT_TRUE(Encounter->Inpatient());
    EXPECT_EQ(Encounter->Location(), 12);
    EXPECT_EQ(Encounter->Provider(), 42);
    EXPECT_GE(FlaggedPTList->IndexOf("8"), 0);

    // The third alert was the last, so this step has nothing to show and must end the walk.
    FFrame->mnuFileNextClick(FFrame->mnuFileNext);
    EXPECT_FALSE(Notifications->Active());
    EXPECT_EQ(FSelections, 1);  // no alert left: patient selection opens
}

TEST_F(AlertWalk, TheNextButtonSitsOnTheStatusBarAndTheWindowKeepsItsLayout) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;3260101.1");
    Queue("7", 3, "OAK,OLIVE (O2345): Abnormal labs", "QB,7,3;42;3260101.2");
    // the window's parts as they stand before a walk
    const auto layout = [this] {
        std::vector<std::string> parts;
        for (int i = 0; i < FFrame->ControlCount(); ++i) {
            ui::TControl* c = FFrame->Controls(i);
            // The button is left out of the snapshot, as are hidden parts; otherwise the lists
            // with and without it could never be equal.
            if (!c->Visible() || c->Name() == "NextButton") continue;
            const ui::TRect r = c->BoundsRect();
            parts.push_back(c->Name() + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
                            std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
        }
        const ui::TRect client = FFrame->ClientRect();
        parts.push_back("client " + std::to_string(client.Width()) + "x" + std::to_string(client.Height()));
        return parts;
    };
    StartWalk();
    EXPECT_EQ(ShownPage(), CT_ORDERS);
    auto* next = dynamic_cast<ui::TControl*>(FFrame->FindComponent("NextButton"));
    // Fatal on purpose, because the loop below uses the pointer.
    ASSERT_NE(next, nullptr);
    // Round 0 looks at the orders page, round 1 at the labs page after the click that ends round
    // 0. The click ending round 1 finds no alert left and lands in the stubbed selection.
    for (int step = 0; step < 2; ++step) {
        // the same window with and without the button
        next->SetVisible(false);
        const std::vector<std::string> without = layout();
        next->SetVisible(true);
        EXPECT_FALSE(FFrame->VertScrollBar()->IsScrollBarVisible()) << step;
        EXPECT_FALSE(FFrame->HorzScrollBar()->IsScrollBarVisible()) << step;
        EXPECT_EQ(layout(), without) << step;
        EXPECT_EQ(FFrame->ClientWidth(), FFrame->stsArea->Width()) << step;
        // on the status bar's third panel, clear of the tab strip
        const ui::TPoint at = next->ClientToScreen({0, 0});
        const ui::TPoint bar = FFrame->stsArea->ClientToScreen({0, 0});
        EXPECT_GE(at.Y, bar.Y) << step;
        EXPECT_LE(at.Y + next->Height(), bar.Y + FFrame->stsArea->Height()) << step;
        // Positions are compared in screen coordinates, which hold whatever parent the button has.
        // Its left edge must be where the third panel begins, at the widths of panels 0 and 1
        // added together.
        EXPECT_EQ(at.X - bar.X, FFrame->stsArea->Panels()->Items(0)->Width() + FFrame->stsArea->Panels()->Items(1)->Width());
        const ui::TPoint tabs = FFrame->tabPage->ClientToScreen({0, 0});
        EXPECT_GE(at.Y, tabs.Y + FFrame->tabPage->Height()) << "the tab strip stays in view";
        // a larger window keeps the button on the status bar
        FFrame->SetBounds(FFrame->Left(), FFrame->Top(), FFrame->Width() + 40, FFrame->Height() + 60);
        // Back to the first size, so the next round repeats the position checks on a window that
        // has been resized both ways.
        FFrame->SetBounds(FFrame->Left(), FFrame->Top(), FFrame->Width() - 40, FFrame->Height() - 60);
        FFrame->NextButtonClick(nullptr);
    }
}

TEST_F(AlertWalk, UnknownFollowUpsAndAMissingSurgeryTabShowTheirMessageAndTheCoverSheet) {
    Queue("7", 555, "OAK,OLIVE (O2345): Something new", "QB,7,555;42;1");
    Queue("7", 904, "OAK,OLIVE (O2345): Surgery report", "QB,7,904;42;2");
    std::vector<std::string> captions;
    // Neither caption is the one the fixture's handler accepts, so this test collects the boxes
    // itself and later compares them in order, one for each alert.
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        captions.push_back(Request.Caption);
        return ui::mrOk;
    });
    StartWalk();
    EXPECT_EQ(ShownPage(), CT_COVER);
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(ShownPage(), CT_COVER);
    EXPECT_EQ(captions, (std::vector<std::string>{"Follow Up Action Not Implemented", "Surgery Tab Not Available"}));
}

TEST_F(AlertWalk, SurgeryAlertsOpenTheSurgeryTabWhereItExists) {
    // Replaces the fixture's window, which has no surgery tab, with one that has it; the same
    // alert then opens its page and raises no message.
    MakeFrame(true);
    Queue("7", 904, "OAK,OLIVE (O2345): Surgery report", "QB,7,904;42;2");
    StartWalk();
    EXPECT_EQ(ShownPage(), CT_SURGERY);
}

TEST_F(AlertWalk, APackageAlertIsRoutedByItsAlertDataAndAnOrderAlertWithoutDataIsDeleted) {
    // Only the part after the @ should route the alert: RARA leads to the labs page whatever
    // stands before it.
    Answer("QBWORB GETDATA", {"7|LAB@RARA"});
    Queue("7", 44, "OAK,OLIVE (O2345): Imaging result", "QB,7,44;42;1");
    StartWalk();
    EXPECT_EQ(ShownPage(), CT_LABS);

    Answer("QBWORB GETDATA", {""});
    // Empties the first walk's queue so that the second StartWalk begins with the order alert.
    Notifications->Clear();
    Queue("7", 73, "OAK,OLIVE (O2345): Order check", "QB,7,73;42;2");
    StartWalk();
    EXPECT_EQ(ShownPage(), CT_ORDERS);
    // With no data there is no order to follow up, so showing the alert also deletes it at the
    // host, under its own XQAID.
    EXPECT_EQ(CallCount("QBB DELETE ALERT", "QB,7,73;42;2"), 1);
}

TEST_F(AlertWalk, RemovingTheLastAlertEndsTheWalkWithoutAsking) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    StartWalk();
    std::vector<std::string> captions;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        captions.push_back(Request.Caption);
        EXPECT_NE(Request.Text.find("Your Unsigned Orders alert for OAK,OLIVE will be deleted!"), std::string::npos);
        return ui::mrYes;
    });
    FFrame->mnuFileNotifRemoveClick(nullptr);
    // Exactly one box: the question whether to stop is put only while further alerts wait, and
    // here none do.
    EXPECT_EQ(captions, std::vector<std::string>{"Remove Current Alert"});
    EXPECT_EQ(CallCount("QBB DELETE ALERT", "QB,7,12;42;1"), 1);
    EXPECT_FALSE(Notifications->Active());
    EXPECT_FALSE(FFrame->mnuFileNext->Enabled());
    EXPECT_FALSE(FFrame->mnuFileNotifRemove->Enabled());
}

TEST_F(AlertWalk, AfterARemovalTheUserMayGoOnWithTheNextAlert) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    Queue("7", 3, "OAK,OLIVE (O2345): Abnormal labs", "QB,7,3;42;2");
    StartWalk();
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        // Two questions arrive in turn. The removal is confirmed, and any other box, here the one
        // about stopping, gets No, which carries the walk to the lab alert.
        return Request.Caption == "Remove Current Alert" ? ui::mrYes : ui::mrNo;  // No: do not stop
    });
    FFrame->mnuFileNotifRemoveClick(nullptr);
    EXPECT_TRUE(Notifications->Active());
    EXPECT_EQ(Notifications->FollowUp(), 3);
    EXPECT_EQ(ShownPage(), CT_LABS);
}

TEST_F(AlertWalk, ADeclinedSensitiveRecordEndsTheWalk) {
    ShowPatient("7");
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    Queue("8", 3, "PINE,PETER (P2345): Abnormal labs", "QB,8,3;42;2");
    StartWalk();
    Answer("VX SENSITIVE RECORD ACCESS", {"2", "This record is sensitive."});
    ui::TMessageBoxHandlerScope box([](const ui::TMessageBoxRequest&) { return ui::mrNo; });
    FFrame->NextButtonClick(nullptr);
    EXPECT_FALSE(Notifications->Active());
    EXPECT_EQ(FSelections, 1);
}

// The refusal has to come before anything is given up: no record is unlocked, patient 8 is not
// selected at the host, and the alert, the patient and the unsigned note stay as they were.
TEST_F(AlertWalk, APageThatRefusesKeepsThePreviousAlertPatientAndUnsignedWork) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    Queue("8", 3, "PINE,PETER (P2345): Abnormal labs", "QB,8,3;42;2");
    StartWalk();
    Answer("QBWOR UNSIGN", {});
    Changes->Add(CH_DOC, "501", "Progress note", "", CH_SIGN_YES);
    Answer("DNX UNLOCK RECORD", {"1"});
    Answer("DNX GET REQUEST", {"0"});
    // Plays the user who backs out of reviewing the unsigned note, which makes the page refuse the
    // change.
    SetReviewChanges([](bool, bool) { return false; });
    FFrame->NextButtonClick(nullptr);
    SetReviewChanges({});
    EXPECT_EQ(CallCount("DNX UNLOCK RECORD"), 0);
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_EQ(Notifications->FollowUp(), 12);
    EXPECT_EQ(Changes->Documents().size(), 1u);
    EXPECT_EQ(CallCount("QBWPT SELECT", "8"), 0);
}

TEST_F(AlertWalk, ANextClickWhileOneIsProcessedIsIgnored) {
    Queue("7", 555, "OAK,OLIVE (O2345): First", "QB,7,555;42;1");
    Queue("7", 12, "OAK,OLIVE (O2345): Second", "QB,7,12;42;2");
    Queue("7", 3, "OAK,OLIVE (O2345): Third", "QB,7,3;42;3");
    FFrame->SetUpNextButton();
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest&) {
        // Arrives while the first click is still inside its message box. Were it obeyed, the walk
        // would stand on alert 12 when the outer click returns, and the user would never see 555
        // properly.
        FFrame->NextButtonClick(nullptr);  // the second click of a double click
        return ui::mrOk;
    });
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Notifications->FollowUp(), 555);
    // The block lasts only as long as the first click, so this one goes on by a single alert.
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Notifications->FollowUp(), 12);
}

TEST_F(AlertWalk, RenewAndForwardActOnTheCurrentAlert) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    StartWalk();
    std::vector<std::string> forwarded;
    // The setter hands back the previous forwarder. It is put back below because this one refers
    // to a local vector.
    TAlertForwarder previous = SetAlertForwarder([&](const std::string& Item) { forwarded.push_back(Item); });
    FFrame->mnuAlertRenewClick(nullptr);
    FFrame->mnuAlertForwardClick(nullptr);
    SetAlertForwarder(previous);
    // Two renewals after one click on each item: forwarding renews the alert as well.
    EXPECT_EQ(CallCount("QBB RENEW ALERT", "QB,7,12;42;1"), 2);
    // The forwarded item has the XQAID first and the text second, the reverse of the order in
    // which Queue joins them.
    EXPECT_EQ(forwarded, std::vector<std::string>{"QB,7,12;42;1^OAK,OLIVE (O2345): Unsigned orders"});
}

// The viewer's page: count ^ pages, then info ^ patient ^ location ^ urgency ^ time ^ message ^
// forwarded by ^ XQAID ^ ^ ^ own.
devserver::Reply ViewerPage(const devserver::Request&) {
    // The row's XQAID names patient 7 and follow-up 3, which is what the walk must show once the
    // row is processed.
    return devserver::Reply::Lines({"1^1", "^OAK,OLIVE (O2345)^3 WEST^HIGH^01/02/2026@10:30^New lab result^^QB,7,3;42;9^^^1"});
}

TEST_F(AlertWalk, TheNotificationsViewerDuringAWalkKeepsTheWalksQueue) {
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    Queue("8", 80, "PINE,PETER (P2345): Note to sign", "QB,8,80;42;2");
    StartWalk();
    FHost.On("QBB3UTL NOTIFPG", ViewerPage);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& viewer = dynamic_cast<TfrmViewNotifications&>(Form);
        viewer.clvNotifications->Items()->Item(0)->SetSelected(true);
        // Brings the viewer's actions in line with the row just selected, as the idle loop would,
        // before the process action is run.
        viewer.UpdateActions();
        viewer.acProcessExecute(nullptr);
        return viewer.ModalResult();
    });
    FFrame->mnuFileViewNotificationsClick(nullptr);
    // the alert picked in the viewer is walked now, and the walk goes on where it was
    EXPECT_EQ(Notifications->FollowUp(), 3);
    EXPECT_EQ(ShownPage(), CT_LABS);
    EXPECT_EQ(Patient->DFN(), "7");
    // The picked alert was put in front of the waiting ones, so the next step reaches alert 80 of
    // the original queue and doesn't return to 12.
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Notifications->FollowUp(), 80);
    EXPECT_EQ(Patient->DFN(), "8");
}

}  // namespace
}  // namespace zelt::test
