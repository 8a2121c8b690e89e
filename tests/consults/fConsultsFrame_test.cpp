// The consults page in the main window: a consult alert of the alert walk opens the tab on its
// request, against the host's demo store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "consults/fConsults.h"
#include "documents/fNotes.h"
#include "documents/fIconLegend.h"
#include "documents/fNoteProps.h"
#include "platform/ui/ComCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "reminders/fReminderDialog.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/fDrawers.h"

namespace zelt::test {
namespace {

// Base class members exist before this constructor runs, so the demo sets go into the host's store
// before a test body calls Start. Each test then signs in to a window whose patient already has
// documents, templates and consults.
class ConsultsInTheWindow : public MainWindow {
protected:
    ConsultsInTheWindow() {
        FHost.DataStore().LoadFixture("demo_viewers");
        FHost.DataStore().LoadFixture("demo_documents");
        FHost.DataStore().LoadFixture("demo_templates");
        FHost.DataStore().LoadFixture("demo_consults");
        FHost.DataStore().LoadFixture("demo_consult_requests");
    }
};

TEST_F(ConsultsInTheWindow, AConsultAlertOfTheWalkOpensTheConsultsTabOnItsRequestAndNote) {
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmConsults, nullptr);
    // One ID ties together the store's alert row, its recipient row, the queued item and the last
    // query. If they differed, the closing count would look at another alert.
    const std::string xqaid = "QB,100008,23;1201;77";
    // In the data field the number before the bar is the request and the part after it is the
    // result note. Here 901 must end up selected, and note 4720's echo text must be in the memo.
    FHost.DataStore().Execute("INSERT INTO alert (xqaid, dfn, follow_up, message, data, created_at) VALUES"
                              " (?1, 100008, 23, 'Consult completed', '901|4720;DNX(8925,', datetime('now'))",
                              {xqaid});
    FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {xqaid});
    // Emptying the queue first makes the item added next the one that the walk steps to.
    Notifications->Clear();
    // The queued text is patient, colon, message, then a caret and the alert ID. The message part
    // comes back below as the heading "Consult completed".
    Notifications->Add("100008", 23, "EVERSHED,CORMAC:Consult completed^" + xqaid);
    FFrame->SetUpNextButton();
    FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    // the walk shows the tab by a posted message
    ASSERT_TRUE(ui::test::WaitFor([&] { return CountOf("QBQQCN FIND CONSULT") > 0 && CountOf("DNX GET RECORD TEXT") > 0; }))
        << Log();
    EXPECT_EQ(ShownPage(), CT_CONSULTS);
    EXPECT_EQ(frmConsults->lblConsults->Caption(), "Consult completed");
    ui::TTreeNode* consult = frmConsults->tvConsults->Selected();
    // Parent() and StringData() are read from this node next, so a missing selection has to end
    // the test here.
    ASSERT_NE(consult, nullptr);
    EXPECT_EQ(consult->Parent()->Text(), "Alerted Consult");
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(consult)->StringData(), '^', 1), "901");
    EXPECT_NE(frmConsults->memConsult->Lines()->Text().find("Echo: normal left ventricular function."), std::string::npos);
    EXPECT_EQ(CountOf("QBQQCN2 GET CONTEXT"), 1u) << "the saved view is read, but the alert is shown in its place";
    // Together with the single context read above, no list call shows that the saved view was not
    // loaded first and then replaced by the alert.
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u);
    // Showing the alert also deletes it from the host, so no row with this ID is left.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert WHERE xqaid = ?1", {xqaid}).value_or(""), "0");
}

TEST_F(ConsultsInTheWindow, AResultNoteBeingWrittenHostsTheReminderDialogUntilItCloses) {
    std::string boxes;
    // Each message box is answered with its first button so that none waits for a user. The
    // collected text is printed when a later check on EditingIndex fails.
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        boxes += Request.Caption + ": " + Request.Text + "|";
        return Request.Buttons.front();
    });
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        boxes += "[" + Form.Caption() + "]";
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
            // A title is picked only where the form has none yet, as an ItemIEN of 0 or less means
            // no choice. A title already offered is kept.
            if (props->cboNewTitle->ItemIEN() <= 0) props->cboNewTitle->SelectByIEN(1006);
            props->cmdOK->Click();
            return ui::mrNone;
        }
        return ui::mrCancel;
    });
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmConsults, nullptr);
    FFrame->SetActiveTab(CT_CONSULTS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmConsults->DisplayCount > 0 && frmConsults->Visible(); }));
    frmConsults->mnuViewAll->Click();
    ui::TTreeNode* consult = frmConsults->tvConsults->FindPieceNode("903", 1, '\0', nullptr);
    ASSERT_NE(consult, nullptr);
    frmConsults->tvConsults->SetSelected(consult);
    // not while nothing is written here
    ViewRemDlgFromForm(frmConsults, nullptr, nullptr, true, false);
    // The dialog may open for a page that is not editing. The form is recorded in RemForm, but
    // Finish stays disabled because there is no note to write into.
    EXPECT_EQ(RemForm.Form, frmConsults);
    ASSERT_NE(frmRemDlgWindow, nullptr);
    EXPECT_FALSE(frmRemDlgWindow->btnFinish->Enabled()) << "no result note is being written";
    KillReminderDialog(nullptr);
    // Resetting RemForm after the dialog is closed keeps values of the first opening from
    // satisfying the checks made after the second.
    RemForm = TRemForm{};

    // The modal handler supplies a title and nothing more, so the encounter's place, time and
    // category are set before Complete Consult starts the note.
    Encounter->SetLocation(11);
    Encounter->SetDateTime(WQNow());
    Encounter->SetVisitCategory('A');
    frmConsults->mnuActComplete->Click();
    // EditingIndex is a position in the list, so 0 is a note being edited, while -1, expected
    // after the save, means none.
    ASSERT_EQ(frmConsults->EditingIndex(), 0) << boxes;
    ViewRemDlgFromForm(frmConsults, nullptr, nullptr, true, false);
    ASSERT_NE(frmRemDlgWindow, nullptr);
    EXPECT_EQ(RemForm.Form, frmConsults);
    EXPECT_EQ(RemForm.NewNoteRE, frmConsults->memResults) << "Finish writes into the result note";
    EXPECT_EQ(RemForm.VOKObj, frmConsults->EditVOK());
    EXPECT_EQ(RemForm.DrawerReminderTV, frmConsults->GetDrawers()->tvReminders);
    EXPECT_TRUE(frmRemDlgWindow->btnFinish->Enabled());
    // the empty note saved is deleted and closed: its dialog goes with it
    bool saved = false;
    frmConsults->SaveCurrentNote(saved);
    EXPECT_EQ(frmConsults->EditingIndex(), -1) << boxes;
    // The global pointer itself must be null again, since other code tests it to learn whether a
    // dialog is open.
    EXPECT_EQ(frmRemDlgWindow, nullptr);
}

TEST_F(ConsultsInTheWindow, ARequestWhoseNoteTheNotesTabIsEditingIsNotTakenHere) {
    std::vector<std::string> boxes;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        boxes.push_back(Request.Caption + ": " + Request.Text);
        return Request.Buttons.front();
    });
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        boxes.push_back("[" + Form.Caption() + "]");
        return ui::mrCancel;
    });
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmNotes, nullptr);
    ASSERT_NE(frmConsults, nullptr);
    // her unsigned answer to 901 is open on the notes tab
    FFrame->SetActiveTab(CT_NOTES);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmNotes->Visible(); }));
    ui::TTreeNode* note = nullptr;
    ASSERT_TRUE(ui::test::WaitFor([&] { return (note = frmNotes->tvNotes->FindPieceNode("4002", 1, '\0', nullptr)); }))
        << "the notes tab lists her unsigned note";
    frmNotes->tvNotes->SetSelected(note);
    frmNotes->mnuActEdit->Click();
    ASSERT_GE(frmNotes->EditingIndex(), 0);
    // This asks by request 901, with 0 passed as the first argument. The conflict must really
    // exist, or the refusal checked below would prove nothing.
    ASSERT_TRUE(frmNotes->ActiveEditOf(0, 901));
    FFrame->SetActiveTab(CT_CONSULTS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmConsults->DisplayCount > 0 && frmConsults->Visible(); }));
    frmConsults->mnuViewAll->Click();
    // ASSERT_NE leaves just the lambda when it fails. The test is marked as failed with the IEN
    // shown, but its body goes on.
    auto select = [&](const char* IEN) {
        ui::TTreeNode* consult = frmConsults->tvConsults->FindPieceNode(IEN, 1, '\0', nullptr);
        ASSERT_NE(consult, nullptr) << IEN;
        frmConsults->tvConsults->SetSelected(consult);
    };
    select("901");
    // Boxes raised while the request was being selected are dropped, so the exact comparison below
    // covers the Add Comment click alone.
    boxes.clear();
    // Editing the note may already have locked an order, so the count before the click is the base
    // for the comparison.
    const size_t locks = CountOf("QBWDX LOCK ORDER");
    frmConsults->mnuActAddComment->Click();
    // The modal handler would add a bracketed caption to the same list. Equality with one entry
    // therefore rules out a dialog as well as a second message.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Unable to access record: This record is locked by an action underway on the Notes tab"}))
        << "no tracking dialog either";
    EXPECT_EQ(CountOf("QBWDX LOCK ORDER"), locks) << "the request's order is not asked for";
    // An empty OrderID means that the page holds no order lock after the refusal.
    EXPECT_TRUE(frmConsults->OrderID().empty());
    // another request is free
    select("903");
    boxes.clear();
    frmConsults->mnuActAddComment->Click();
    EXPECT_EQ(boxes, (std::vector<std::string>{"[Add Comment to Consult]"}));
}

TEST_F(ConsultsInTheWindow, ShiftTabFromThePatientPanelReachesTheDocumentsWhileTheTabShows) {
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmConsults, nullptr);
    ui::TPanel* panel = FFrame->PatientPanel();
    std::vector<ui::Word> passed;
    // This handler is put on the panel before the tab is shown, because the page has to find it
    // there in order to pass other keys on and to put it back when it is hidden.
    panel->OnKeyDown = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { passed.push_back(Key); };
    FFrame->SetActiveTab(CT_CONSULTS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmConsults->DisplayCount > 0 && frmConsults->Visible(); }));
    panel->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return panel->Focused(); }));
    ui::test::PressKey(panel, ui::VK_TAB, ui::ssShift);
    EXPECT_TRUE(ui::test::WaitFor([&] { return frmConsults->tvCsltNotes->Focused(); }));
    EXPECT_TRUE(passed.empty()) << "Shift+Tab is the page's";
    ui::Word key = ui::VK_F2;
    // The event is called directly, which runs whichever handler is installed now. Key is passed
    // by reference, so it needs a variable.
    panel->OnKeyDown(panel, key, 0);
    EXPECT_EQ(passed, (std::vector<ui::Word>{ui::VK_F2})) << "other keys reach the window's handler";
    // another tab: the window's own handler again
    FFrame->SetActiveTab(CT_NOTES);
    // The page gives the panel back when it is hidden, so the test waits for that before it tries
    // the key again.
    ASSERT_TRUE(ui::test::WaitFor([&] { return !frmConsults->Visible(); }));
    key = ui::VK_TAB;
    panel->OnKeyDown(panel, key, ui::ssShift);
    // The same Shift+Tab that the page kept to itself earlier is now recorded after F2.
    EXPECT_EQ(passed, (std::vector<ui::Word>{ui::VK_F2, ui::VK_TAB}));
}

TEST_F(ConsultsInTheWindow, FilePrintFollowsTheTreeOnAConsultAndIsOffOnAHeading) {
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmConsults, nullptr);
    FFrame->SetActiveTab(CT_CONSULTS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmConsults->DisplayCount > 0 && frmConsults->tvConsults->Selected(); }));
    ui::TTreeNode* consult = frmConsults->tvConsults->Selected();
    // Pictures 0 to 2 belong to headings and groups, and requests use higher numbers. This makes
    // sure that the first selection is a request and not a heading.
    ASSERT_GT(consult->ImageIndex(), 2) << consult->Text();
    EXPECT_TRUE(FFrame->mnuFilePrint->Enabled());
    // The Print item's Tag carries the number of the tab it prints for.
    EXPECT_EQ(FFrame->mnuFilePrint->Tag(), CT_CONSULTS);
    EXPECT_TRUE(FFrame->mnuFilePrintSelectedItems->Enabled());
    ui::TTreeNode* heading = frmConsults->tvConsults->Items()->GetFirstNode();
    frmConsults->tvConsults->SetSelected(heading);
    EXPECT_FALSE(FFrame->mnuFilePrint->Enabled()) << "a heading has no form to print";
    EXPECT_FALSE(FFrame->mnuFilePrintSelectedItems->Enabled());
    // Going back to the request shows that the items follow the selection in both directions and
    // are not just switched off once.
    frmConsults->tvConsults->SetSelected(consult);
    EXPECT_TRUE(FFrame->mnuFilePrint->Enabled());
    EXPECT_TRUE(FFrame->mnuFilePrintSelectedItems->Enabled());
}

TEST_F(ConsultsInTheWindow, TheViewMenuGoesToOtherTabsShowsTheWindowsInformationAndTheConsultIcons) {
    Start("tallis12;maren.1201", "100008", "610");
    ASSERT_NE(frmConsults, nullptr);
    FFrame->SetActiveTab(CT_CONSULTS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return ShownPage() == CT_CONSULTS && frmConsults->DisplayCount > 0; }));
    // Chart Tab names the tabs the window has
    EXPECT_EQ(frmConsults->mnuChartSurgery->Visible(), FFrame->TabExists(CT_SURGERY));
    EXPECT_TRUE(frmConsults->mnuChartNotes->Visible());
    // Information offers what the window's header offers
    frmConsults->mnuViewInformation->Click();
    // The Tag of an Information item is the index that the window is asked about, so each item is
    // compared with the window's answer for that same index.
    for (int i = 0; i < frmConsults->mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = frmConsults->mnuViewInformation->Items(i);
        EXPECT_EQ(item->Enabled(), FFrame->InformationEnabled(static_cast<int>(item->Tag()))) << item->Caption();
    }
    // Icon Legend opens on the consults' pictures
    frmConsults->mnuIconLegend->Click();
    ASSERT_NE(frmIconLegend, nullptr);
    EXPECT_EQ(frmIconLegend->pcIcons->ActivePage(), frmIconLegend->tsConsults);
    // The legend is still open after the click, so the test frees it before it moves to another
    // tab.
    ui::FreeComponent(frmIconLegend);
    frmConsults->mnuChartNotes->Click();
    EXPECT_TRUE(ui::test::WaitFor([&] { return ShownPage() == CT_NOTES; }));
}

}  // namespace
}  // namespace zelt::test
