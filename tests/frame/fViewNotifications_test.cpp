// The patient notifications viewer: its alerts read from the host's lines, the pages, what may be
// processed or deferred, what processing queues or deletes, and deferral with the list reloaded.
#include <gtest/gtest.h>

#include "FrameWindow.h"
#include "frame/fDeferDialog.h"
#include "frame/fViewNotifications.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Pieces are split by ^: info flag, patient, location, urgency, date/time, message, forwarder,
// alert ID, two pieces left empty here, then 1 or 0 for whether the alert is the user's own. The
// ID carries data too: processing "QB,7,3;42;9" yields patient 7 and follow-up 3.
constexpr const char* OwnLab = "^OAK,OLIVE (O2345)^3 WEST^HIGH^01/02/2026@10:30^New lab result^^QB,7,3;42;9^^^1";
constexpr const char* OthersOrder = "^OAK,OLIVE (O2345)^3 WEST^^01/03/2026@08:05^Order flagged^SMITH,AL^QB,7,6;51;1^^^0";
constexpr const char* OwnInfo = "I^OAK,OLIVE (O2345)^^LOW^01/04/2026@23:59^Discharged^^QB,7,99;42;2^^^1";

TEST(SMARTAlert, ReadsTheHostsLineByPiece) {
    TSMARTAlert alert(OthersOrder);
    EXPECT_EQ(alert.PatientName(), "OAK,OLIVE (O2345)");
    EXPECT_EQ(alert.Location(), "3 WEST");
    EXPECT_EQ(alert.AlertDateTimeAsString(), "01/03/2026@08:05");
    EXPECT_EQ(alert.ForwardedBy(), "SMITH,AL");
    EXPECT_EQ(alert.AlertID(), "QB,7,6;51;1");
    EXPECT_FALSE(alert.IsOwner());
    EXPECT_EQ(alert.IsOwnerAsString(), "No");
    EXPECT_FALSE(alert.IsInfoOnly());
    // The record ID joins patient and message with ": " and adds the alert ID after a ^, so the ID
    // can still be split off from the readable part.
    EXPECT_EQ(alert.RecordID(), "OAK,OLIVE (O2345): Order flagged^QB,7,6;51;1");
    // Empty fields keep their labels, so Info and Urgency appear here with nothing after them. The
    // alert ID and the owner flag are not part of the text.
    EXPECT_EQ(alert.AsText(),
              "Patient: OAK,OLIVE (O2345)\r\nInfo: \r\nLocation: 3 WEST\r\nUrgency: \r\n"
              "Alert Date/Time: 01/03/2026@08:05\r\nMessage: Order flagged\r\nForwarded By: SMITH,AL");
    // An "I" in the first piece marks the alert as information only; ownership is read separately,
    // from the last piece.
    TSMARTAlert info(OwnInfo);
    EXPECT_TRUE(info.IsInfoOnly());
    EXPECT_TRUE(info.IsOwner());
    TSMARTAlert shortLine("^ELM,ED");  // padded with empty pieces
    EXPECT_EQ(shortLine.PatientName(), "ELM,ED");
    EXPECT_EQ(shortLine.AlertID(), "");
    EXPECT_FALSE(shortLine.IsOwner());
}

TEST(SMARTAlert, TheMessageColumnTakesWhatTheOthersLeave) {
    // The six other columns take 40+100+75+120+150+50 = 535, and 5 more are held back, so a width
    // of 700 leaves 160 for Message.
    EXPECT_EQ(TSMARTAlert::GetListViewColumns(700),
              "40:Info,100:Location,75:Urgency,120:Alert Date/Time,160:Message,150:Forwarded By,50:Mine");
}

class NotificationsViewer : public FrameWindowTest {
protected:
    NotificationsViewer() {
        AddPatient({"7", "OAK,OLIVE", "", false});
        MakeFrame();
        ShowPatient("7");
        Page({"3^1", OwnLab, OthersOrder, OwnInfo});
        FHost.On("QBB DELETE ALERT", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
        // Reads FDeferReply through this at each call, so a test can change the host's answer
        // after the fixture is built.
        FHost.On("QBB3UTL DEFER", [this](const devserver::Request&) { return devserver::Reply::Text(FDeferReply); });
        FViewer = rtl::CreateUnique<TfrmViewNotifications>(nullptr);
        // The width is set before BuildColumns because the Message column is computed from it.
        FViewer->clvNotifications->SetWidth(700);
        FViewer->BuildColumns();
    }
    // Sets the answer for the page loads that follow. Its first line is a header, with the page
    // count in the second piece; the alerts come after it.
    void Page(const Lines& Reply) { Answer("QBB3UTL NOTIFPG", Reply); }
    // Replaces the whole selection, so an empty list clears it, then calls UpdateActions so that
    // the buttons reflect the new rows before a test checks them.
    void Select(std::initializer_list<int> Rows) {
        for (int i = 0; i < FViewer->clvNotifications->Items()->Count(); ++i)
            FViewer->clvNotifications->Items()->Item(i)->SetSelected(false);
        for (int row : Rows) FViewer->clvNotifications->Items()->Item(row)->SetSelected(true);
        FViewer->UpdateActions();
    }
    std::unique_ptr<TfrmViewNotifications> FViewer;
    std::string FDeferReply = "1";
};

TEST_F(NotificationsViewer, ColumnsAndItemsFollowTheHostsPage) {
    FViewer->loadPage(1);
    ASSERT_EQ(FViewer->clvNotifications->Columns()->Count(), 7);
    // 540 is the 535 of the fixed columns plus the 5 held back.
    EXPECT_EQ(FViewer->clvNotifications->Columns()->Items(4)->Width(), FViewer->clvNotifications->Width() - 540);
    EXPECT_EQ(FViewer->clvNotifications->Columns()->Items(6)->Caption(), "Mine");
    EXPECT_EQ(FViewer->clvNotifications->Columns()->Items(4)->Caption(), "Message");
    ASSERT_EQ(FViewer->clvNotifications->Items()->Count(), 3);
    ui::TListItem* first = FViewer->clvNotifications->Items()->Item(0);
    EXPECT_EQ(first->Caption(), "");
    // The caption fills column 0, so subitem n belongs to column n + 1: subitem 3 is Message and
    // subitem 5 is Mine.
    EXPECT_EQ(first->SubItems()->Strings(3), "New lab result");
    EXPECT_EQ(first->SubItems()->Strings(5), "Yes");
    EXPECT_EQ(CallCount("QBB3UTL NOTIFPG", "7"), 1);
}

TEST_F(NotificationsViewer, ThePageCountComesFromTheFirstLine) {
    struct Case {
        const char* first;
        int page;
        const char* label;
        bool forward;
        bool back;
    };
    // The host's answer doesn't say which page it is, so the label takes that from loadPage's
    // argument. A page count that is missing or not a number falls back to the current page, which
    // turns off Next and Last; Prev and First depend on the page being past 1.
    const Case cases[] = {
        {"45^3", 1, "Page 1 of 3", true, false},
        {"45^3", 3, "Page 3 of 3", false, true},
        {"45", 2, "Page 2 of 2", false, true},   // no page count: the current page is the last
        {"45^x", 1, "Page 1 of 1", false, false},
    };
    for (const Case& c : cases) {
        Page({c.first, OwnLab});
        FViewer->loadPage(c.page);
        EXPECT_EQ(FViewer->lblCurrentPage->Caption(), c.label) << c.first;
        EXPECT_EQ(FViewer->btnNext->Enabled(), c.forward) << c.first;
        EXPECT_EQ(FViewer->btnLast->Enabled(), c.forward) << c.first;
        EXPECT_EQ(FViewer->btnPrev->Enabled(), c.back) << c.first;
        EXPECT_EQ(FViewer->btnFirst->Enabled(), c.back) << c.first;
    }
}

TEST_F(NotificationsViewer, OnlyOneOfTheUsersOwnAlertsMayBeProcessedOrDeferred) {
    FViewer->loadPage(1);
    Select({0});
    EXPECT_TRUE(FViewer->btnProcess->Enabled());
    EXPECT_TRUE(FViewer->btnDefer->Enabled());
    // Both rows are the user's own, so it is the number selected that disables the buttons.
    Select({0, 2});
    EXPECT_FALSE(FViewer->btnProcess->Enabled());
    EXPECT_FALSE(FViewer->btnDefer->Enabled());
    Select({1});  // another user's alert
    EXPECT_FALSE(FViewer->btnProcess->Enabled());
    EXPECT_FALSE(FViewer->btnDefer->Enabled());
    Select({});
    EXPECT_FALSE(FViewer->btnProcess->Enabled());
}

TEST_F(NotificationsViewer, AnInformationAlertIsDeletedAndNothingIsWalked) {
    // ShowPatientNotifications makes its own viewer, so the fixture's is dropped first and the
    // handler below works on the form it is given.
    FViewer.reset();
    Notifications->Add("8", 3, "stale^QB,8,3;42;1");
    // The first Next moves to the single entry and the second runs past it. The walk is then
    // inactive while the list may still hold the stale entry, which is what the last check relies
    // on.
    Notifications->Next();
    Notifications->Next();  // a walk that has ended
    ASSERT_FALSE(Notifications->Active());
    int walks = 0;
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& viewer = dynamic_cast<TfrmViewNotifications&>(Form);
        // Row 2 is OwnInfo. The handler never calls loadPage, so the list must already be filled
        // by the time the form is shown.
        viewer.clvNotifications->Items()->Item(2)->SetSelected(true);
        viewer.UpdateActions();
        viewer.acProcessExecute(nullptr);
        return viewer.ModalResult();
    });
    // Deleting an information alert queues nothing, so the result is false and the callback that
    // would start a walk isn't run.
    EXPECT_FALSE(ShowPatientNotifications([&](rtl::TObject*) { ++walks; }));
    EXPECT_EQ(walks, 0);
    EXPECT_EQ(CallCount("QBB DELETE ALERT", "QB,7,99;42;2"), 1);
    EXPECT_TRUE(Notifications->List().empty());  // opened without a walk: the old queue went
}

TEST_F(NotificationsViewer, AProcessedAlertIsQueuedWithItsPatientFollowUpAndRecord) {
    FViewer->loadPage(1);
    Select({0});
    FViewer->acProcessExecute(nullptr);
    EXPECT_EQ(FViewer->ModalResult(), ui::mrOk);
    ASSERT_EQ(FViewer->Queued().size(), 1u);
    const auto& queued = FViewer->Queued()[0];
    EXPECT_EQ(queued.DFN, "7");
    EXPECT_EQ(queued.FollowUp, 3);
    EXPECT_EQ(queued.RecordID, "OAK,OLIVE (O2345): New lab result^QB,7,3;42;9");
    // The highlight section is the alert's own date/time piece.
    EXPECT_EQ(queued.HighLightSection, "01/02/2026@10:30");
}

TEST_F(NotificationsViewer, AlertsOfOtherPackagesAreReportedOrAskedOfTheHost) {
    Page({"3^1", "^OAK,OLIVE (O2345)^^^01/02/2026@10:30^Lab error^^DNXERR,7;1^^^1",
          "^OAK,OLIVE (O2345)^^^01/02/2026@10:30^Other^^ZZ,7;1^^^1",
          "^OAK,OLIVE (O2345)^^^01/02/2026@10:30^Result^^DNX,7;2^^^1"});
    // This ID, "DNX,7;2", has no follow-up in it, so the host is asked: 44 comes from the start of
    // the third piece, "44;5", and that whole piece is also appended to the record ID.
    Answer("DNX GET ALERT INFO", {"x^7^44;5^"});
    FViewer->loadPage(1);
    std::vector<std::string> captions;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        captions.push_back(Request.Caption);
        return ui::mrOk;
    });
    for (int row : {0, 1, 2}) {
        Select({row});
        FViewer->acProcessExecute(nullptr);
    }
    // Two captions for three rows: the DNXERR and ZZ alerts each show a box and queue nothing,
    // while the DNX alert is queued without one.
    EXPECT_EQ(captions, (std::vector<std::string>{"Unable to Process Alert", "OAK,OLIVE (O2345): Other"}));
    ASSERT_EQ(FViewer->Queued().size(), 1u);
    EXPECT_EQ(FViewer->Queued()[0].DFN, "7");
    EXPECT_EQ(FViewer->Queued()[0].FollowUp, 44);
    EXPECT_EQ(FViewer->Queued()[0].RecordID, "OAK,OLIVE (O2345): Result^DNX,7;2^^44;5");
}

TEST_F(NotificationsViewer, ADeferredAlertLeavesTheListWhichIsReadAgain) {
    FViewer->loadPage(1);
    Select({0});
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        EXPECT_EQ(Form.Caption(), "Defer Patient Notification");
        return ui::mrOk;
    });
    // Must be set before acDeferExecute, which reloads the list itself. The two NOTIFPG calls
    // counted below are the first load and that reload.
    Page({"2^1", OthersOrder, OwnInfo});  // the host no longer lists it
    FViewer->acDeferExecute(nullptr);
    EXPECT_EQ(CallCount("QBB3UTL DEFER", std::to_string(User->RUR())), 1);
    EXPECT_EQ(CallCount("QBB3UTL NOTIFPG"), 2);
    EXPECT_EQ(FViewer->clvNotifications->Items()->Count(), 2);
}

TEST_F(NotificationsViewer, AFailedOrCancelledDeferralSaysSo) {
    FViewer->loadPage(1);
    Select({0});
    std::vector<std::string> texts;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        texts.push_back(Request.Text);
        return ui::mrOk;
    });
    {
        // Each modal handler has its own block so that the cancelling one is gone before the
        // accepting one is installed; the message box handler spans both.
        ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrCancel; });
        FViewer->acDeferExecute(nullptr);
    }
    // A reply starting with 0 is a refusal, and its second piece is the text shown to the user.
    FDeferReply = "0^The alert is no longer pending.";
    {
        ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrOk; });
        FViewer->acDeferExecute(nullptr);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Deferral cancelled", "The alert is no longer pending."}));
    // The single call is the refused one; cancelling the dialog never reaches the host. In both
    // cases the three rows stay listed.
    EXPECT_EQ(CallCount("QBB3UTL DEFER"), 1);
    EXPECT_EQ(FViewer->clvNotifications->Items()->Count(), 3);
}

}  // namespace
}  // namespace zelt::test
