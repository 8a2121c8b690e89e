// What the session objects show and tell the main window: the sensitive-record boxes, the notice of
// a visit put back, the status text while unsigned orders are looked for, the order-lock panel.
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "broker/QBNet.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Keeps every message box and answers it with Answer.
class TBoxes {
public:
    // Each request is copied into FShown before the fixed answer goes back, so a test can look at
    // a box after the call that showed it has returned. The handler captures this, so the object
    // has to stay where it was built.
    explicit TBoxes(ui::TModalResult Answer)
        : FScope([this, Answer](const ui::TMessageBoxRequest& request) {
              FShown.push_back(request);
              return Answer;
          }) {}
    std::vector<ui::TMessageBoxRequest> FShown;

private:
    // Declared after FShown on purpose: members are built in order and destroyed in reverse, so
    // the vector exists for as long as the scope does.
    ui::TMessageBoxHandlerScope FScope;
};

// A main window that keeps the status texts it is sent and has the order-lock panel.
class MainWindowTest : public SessionTest {
protected:
    MainWindowTest() {
        // The form is made through Application because the code under test finds its window as
        // Application->MainForm().
        FMain = ui::Application->CreateForm<ui::TForm>();
        FMain->SetName("frmTestMain");
        // LParam carries a pointer to the text. It is copied into FStatusTexts during the message,
        // so nothing here depends on how long the sender keeps its buffer.
        FMain->SetMessageHandler(UM_STATUSTEXT, [this](ui::TMessage& message) {
            FStatusTexts.push_back(reinterpret_cast<const char*>(message.LParam));
        });
        // The result is dropped. The call is there so that the window has its handle before a test
        // sends it a message.
        FMain->Handle();
        FStatusBar = rtl::Create<ui::TStatusBar>(FMain);
        FStatusBar->SetName("stsArea");
        FStatusBar->SetParent(FMain);
        // Each panel's text carries its own index, so a test can tell which one was emptied. Six
        // panels leave a neighbour on both sides of index 4, the order-lock panel.
        for (int i = 0; i < 6; ++i) FStatusBar->Panels()->Add()->SetText("panel " + std::to_string(i));
    }
    ~MainWindowTest() override {
        // Release leaves the destruction to the message loop, so the messages are run here. A form
        // left over would still be the main form in the next test, and one test below needs there
        // to be none.
        FMain->Release();
        ui::Application->ProcessMessages();
    }

    ui::TForm* FMain;
    ui::TStatusBar* FStatusBar;
    Lines FStatusTexts;
};

// Checks what the other window tests rest on: if FMain were not the main form, status texts and
// panel changes would never reach it.
TEST_F(MainWindowTest, TheTestWindowIsTheMainWindow) {
    ASSERT_EQ(ui::Application->MainForm(), FMain);
}

// ---- The sensitive-record check

TEST_F(SessionTest, SensitiveRecordBoxes) {
    // One row is one call of AllowAccessToSensitivePatient. The first line of reply is the host's
    // code and the lines after it are the text for the box.
    struct Case {
        Lines reply;
        bool walkingAlerts;
        ui::TModalResult answer;
        bool allowed;
        const char* caption;   // '' when no box is shown
        const char* text;
        std::vector<ui::TModalResult> buttons;
        ui::TMsgDlgType icon;
        Lines sentAfter;       // calls after the check itself
    };
    // Code 0 lets the user in silently, 1 informs and lets in, 2 asks, 3 and 7 refuse, and an
    // empty reply counts as a failure and refuses. Text lines each end in CR LF, so the question
    // after code 2 stands below a blank line. Answering Yes sends the bulletin; answering No sends
    // nothing.
    const Case cases[] = {
        {{}, false, ui::mrOk, false, "Error", "Unable to perform sensitive record checks",
         {ui::mrOk}, ui::mtCustom, {}},
        {{"0"}, false, ui::mrOk, true, "", "", {}, ui::mtCustom, {}},
        {{"1", "RESTRICTED RECORD", "Access is logged."}, false, ui::mrOk, true, "Restricted Record",
         "RESTRICTED RECORD\r\nAccess is logged.\r\n", {ui::mrOk}, ui::mtCustom, {}},
        {{"2", "EMPLOYEE RECORD"}, false, ui::mrYes, true, "Restricted Record",
         "EMPLOYEE RECORD\r\n\r\nDo you want to continue processing this patient record?",
         {ui::mrYes, ui::mrNo}, ui::mtWarning, {"VX SENSITIVE RECORD BULLETIN(5)"}},
        {{"2", "EMPLOYEE RECORD"}, false, ui::mrNo, false, "Restricted Record",
         "EMPLOYEE RECORD\r\n\r\nDo you want to continue processing this patient record?",
         {ui::mrYes, ui::mrNo}, ui::mtWarning, {}},
        {{"3", "NO ACCESS"}, false, ui::mrOk, false, "Access Denied", "NO ACCESS\r\n", {ui::mrOk},
         ui::mtCustom, {}},
        // during the alert walk: the alert's text and caption, and a denial deletes it for this user
        {{"7", "NO ACCESS"}, true, ui::mrOk, false, "NEXT NOTIFICATION:  Access Denied",
         "NT:Note to sign\r\n\r\nNO ACCESS\r\n", {ui::mrOk}, ui::mtCustom,
         {"QBB DELETE ALERT(DNX,5,900;42;3140512,1)"}},
        {{}, true, ui::mrOk, false, "NEXT NOTIFICATION:  Error",
         "NT:Note to sign\r\n\r\nUnable to perform sensitive record checks", {ui::mrOk}, ui::mtCustom, {}},
        {{"2", "EMPLOYEE RECORD"}, true, ui::mrNo, false, "NEXT NOTIFICATION:  Restricted Record",
         "NT:Note to sign\r\n\r\nEMPLOYEE RECORD\r\n\r\nDo you want to continue processing this patient record?",
         {ui::mrYes, ui::mrNo}, ui::mtWarning, {}},
    };
    Answer("VX SENSITIVE RECORD BULLETIN", {"1"});
    Answer("QBB DELETE ALERT", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + (c.reply.empty() ? "" : c.reply[0]));
        // Notifications is shared by the whole program. A new queue per row keeps the alert of one
        // row from changing the captions of the next.
        Notifications = std::make_unique<TNotifications>();
        if (c.walkingAlerts) {
            Notifications->Add("5", 0, "NT:Note to sign^DNX,5,900;42;3140512");
            // Add alone leaves no alert current, so Next has to step onto it. The part before the
            // caret then heads the box text, and the part after it is the ID used for the
            // deletion.
            Notifications->Next();
        }
        Answer("VX SENSITIVE RECORD ACCESS", c.reply);
        // Drops the calls of the row before, which would otherwise stand in front of the expected
        // ones.
        ForgetSent();
        TBoxes boxes(c.answer);
        int status = 99;
        EXPECT_EQ(AllowAccessToSensitivePatient("5", status), c.allowed);
        // The order counts: the check comes first, then the bulletin or the deletion that follows
        // from its outcome.
        Lines sent = {"VX SENSITIVE RECORD ACCESS(5)"};
        sent.insert(sent.end(), c.sentAfter.begin(), c.sentAfter.end());
        EXPECT_EQ(Sent(), sent);
        if (!*c.caption) {
            EXPECT_TRUE(boxes.FShown.empty());
            continue;
        }
        // Stops the test here when the count is wrong, because the next line indexes the first
        // box.
        ASSERT_EQ(boxes.FShown.size(), 1u);
        const ui::TMessageBoxRequest& box = boxes.FShown[0];
        EXPECT_EQ(box.Caption, c.caption);
        EXPECT_EQ(box.Text, c.text);
        EXPECT_EQ(box.Buttons, c.buttons);
        EXPECT_EQ(box.Type, c.icon);
        EXPECT_TRUE(box.Topmost);
        // Two buttons mean the Yes/No question. Its default is No, so pressing Enter does not open
        // the record.
        if (c.buttons.size() == 2) {
            EXPECT_EQ(box.DefaultButton, ui::mrNo);
        }
    }
}

// ---- The visit put back

TEST_F(SessionTest, PuttingBackTheSavedVisitCanShowItsReason) {
    Encounter = std::make_unique<TEncounter>();
    // The saved values are set directly instead of through CreateSaved, so no location name has to
    // be fetched and the test can expect no host calls at all.
    SavedEncounterLoc = 31;
    SavedEncounterLocName = "EYE CLINIC";
    SavedEncounterText = "EYE May 12,14 09:00";
    // Host dates count years from 1700: 3140512.09 is 314 + 1700 = 2014, May 12, with .09 for
    // 09:00.
    SavedEncounterDateTime = 3140512.09;
    SavedEncounterVisitCat = 'A';
    SavedEncounterReason = "The visit is back to the eye clinic.";
    TBoxes boxes(ui::mrOk);
    Encounter->SwitchToSaved(true);
    ASSERT_EQ(boxes.FShown.size(), 1u);
    EXPECT_EQ(boxes.FShown[0].Caption, "Notice");
    EXPECT_EQ(boxes.FShown[0].Text, "The visit is back to the eye clinic.");
    EXPECT_EQ(boxes.FShown[0].Type, ui::mtInformation);
    EXPECT_EQ(Encounter->Location(), 31);
    EXPECT_EQ(Encounter->DateTime(), 3140512.09);
    // Location 0 is what marks that nothing is saved, which is why the second switch does nothing.
    EXPECT_EQ(SavedEncounterLoc, 0);
    // nothing saved any more: no notice, even when asked for one
    Encounter->SwitchToSaved(true);
    EXPECT_EQ(boxes.FShown.size(), 1u);
    EXPECT_EQ(Sent(), Lines{});
}

// ---- The main window's status bar

class UnsignedOrdersWindowTest : public MainWindowTest {
protected:
    // The answers come before SetDFN because it calls the host at once. A patient has to be
    // chosen, or no unsigned orders are asked for.
    UnsignedOrdersWindowTest() {
        Patient = std::make_unique<TPatient>();
        Answer("QBWPT SELECT", {"OAK,OLIVE^M"});
        Answer("QBWPT1 PRCARE", {});
        Patient->SetDFN("6");
        Answer("QBWORR GETTXT", {"CBC"});
    }
    TChanges FChanges;
};

// The message goes out before the host call and an empty text after it, so the status bar does not
// keep a stale message.
TEST_F(UnsignedOrdersWindowTest, StatusTextWhileLookingForUnsignedOrders) {
    Answer("QBWOR UNSIGN", {"202;1^^Laboratory^0^0"});
    FChanges.AddUnsignedToChanges();
    EXPECT_EQ(FStatusTexts, (Lines{"Looking for unsigned orders...", ""}));
    EXPECT_EQ(FChanges.Orders().size(), 1u);
}

// RequireReview looks for unsigned orders itself. The host error leaves it as EAbort after the
// call layer has shown its box, so the clearing of the status text must also run on the way out of
// an exception.
TEST_F(UnsignedOrdersWindowTest, StatusTextIsClearedWhenTheHostFails) {
    AnswerError("QBWOR UNSIGN", "The orders are locked.");
    EXPECT_THROW(FChanges.RequireReview(), rtl::EAbort);
    EXPECT_EQ(FStatusTexts, (Lines{"Looking for unsigned orders...", ""}));
    ASSERT_EQ(FCallLayerBoxes.size(), 1u);
    EXPECT_NE(FCallLayerBoxes[0].find("The orders are locked."), std::string::npos);
}

// Unlocking empties panel 4 and must leave the other five as they were; comparing the whole bar
// shows both.
TEST_F(MainWindowTest, UnlockingAnOrderEmptiesTheOrderLockPanel) {
    Answer("QBWDX UNLOCK ORDER", {});
    UnlockOrderIfAble("123;1");
    Lines panels;
    for (int i = 0; i < FStatusBar->Panels()->Count(); ++i) panels.push_back(FStatusBar->Panels()->Items(i)->Text());
    EXPECT_EQ(panels, (Lines{"panel 0", "panel 1", "panel 2", "panel 3", "", "panel 5"}));
    EXPECT_EQ(Sent(), Lines{"QBWDX UNLOCK ORDER(123;1)"});
}

// Clear reaches the panel by a chain: unlock document 900, read its request 77;KJY(123, then ask
// for the order number of consult 77, and unlock that order, 4455;1. The last step empties the
// panel.
TEST_F(MainWindowTest, ClearingChangesUnlocksTheConsultOrderAndItsPanel) {
    Answer("DNX UNLOCK RECORD", {});
    Answer("DNX GET REQUEST", {"77;KJY(123,"});
    Answer("QBQQCN GET ORDER NUMBER", {"4455;1"});
    Answer("QBWDX UNLOCK ORDER", {});
    FStatusBar->Panels()->Items(4)->SetText("Locked: 4455;1");
    TChanges changes;
    changes.Add(CH_CON, "900", "consult result", "Consults", CH_SIGN_YES);
    changes.Clear();
    EXPECT_EQ(FStatusBar->Panels()->Items(4)->Text(), "");
    EXPECT_EQ(FStatusBar->Panels()->Items(3)->Text(), "panel 3");
}

// The missing window is asserted first, since a form left by another test would make this pass
// without trying the case. The unlock must still go to the host.
TEST_F(SessionTest, UnlockingAnOrderWithoutAMainWindowOnlyUnlocks) {
    ASSERT_EQ(ui::Application->MainForm(), nullptr);
    Answer("QBWDX UNLOCK ORDER", {});
    UnlockOrderIfAble("123;1");
    EXPECT_EQ(Sent(), Lines{"QBWDX UNLOCK ORDER(123;1)"});
}

}  // namespace
}  // namespace zelt::test
