// The consults page against the in-process host: the saved default view on first display, the
// views' trees and headings, a request's details, documents and medicine results, headings, an
// empty view, an unknown request, saving the default view, order notices, a patient change and
// Edit/Resubmit of a cancelled request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ConsultsFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "consults/fConsultAct.h"
#include "consults/fConsults.h"
#include "consults/fEditConsult.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FindDialogs.h"
#include "reports/fRptBox.h"
#include "chart/uChartFrame.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "platform/rtl/Strings.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/fDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keyboard.h"

using namespace zelt;
using zelt::test::Lines;

namespace {

// The page under test stands alone, without a main window. Message boxes are answered with FAnswer
// and recorded in FBoxes, and the helpers read trees by the ID in a node's first caret piece. A
// test picks the moment of the first view by calling DisplayPage.
class ConsultsPage : public zelt::test::ConsultsTest {
protected:
    ConsultsPage()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return FAnswer;
          }) {
        // The page is created and shown here, but no list is loaded yet. The tests about notices
        // that arrive before the first view depend on that.
        FPage = rtl::CreateUnique<TfrmConsults>(nullptr);
        FPage->SetBounds(0, 0, 900, 600);
        FPage->Show();
    }

    // Each consult tree row as depth dots and text, with its image.
    Lines Rows(TQBTreeView* Tree) const {
        // GetNext walks depth first through children as well, so the rows come out in display
        // order. An open status group at level 1 reads ".  Active |2": one dot, its text, then its
        // picture.
        Lines rows;
        for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
            rows.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text() + "|" +
                           std::to_string(n->ImageIndex()));
        return rows;
    }
    ui::TTreeNode* NodeOf(TQBTreeView* Tree, const std::string& ID) const {
        // The whole first piece has to match, so a document is found by "4720;DNX(8925," and not
        // by "4720". Null means that the tree has no such row.
        for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
            if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == ID) return n;
        return nullptr;
    }
    void Select(TQBTreeView* Tree, const std::string& ID) {
        ui::TTreeNode* node = NodeOf(Tree, ID);
        // A failed assertion leaves this helper but not the test that called it. The ID in the
        // message tells which row was missing.
        ASSERT_NE(node, nullptr) << ID;
        // Changing the selection is what makes the page fetch and show the row, so no click is
        // needed.
        Tree->SetSelected(node);
    }
    std::string Memo() const { return FPage->memConsult->Lines()->Text(); }
    // Counts the calls of one name among those sent since the last ForgetSent. Tests either forget
    // first or compare with a count taken before the step.
    size_t CountOf(const std::string& Name) const {
        const Lines names = SentNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), Name));
    }

    // Yes is the answer unless a test changes it, which it may do between two clicks because the
    // handler reads the field at each box.
    ui::TModalResult FAnswer = ui::mrYes;
    Lines FBoxes;
    // The handler uses FAnswer and FBoxes, so it is declared after them. FPage comes last and is
    // therefore destroyed first, while boxes are still being answered.
    ui::TMessageBoxHandlerScope FBoxScope;
    std::unique_ptr<TfrmConsults> FPage;
};

TEST_F(ConsultsPage, TheFirstDisplayAppliesTheUsersSavedView) {
    FPage->DisplayPage();
    const Lines names = SentNames();
    const auto context = std::find(names.begin(), names.end(), "QBQQCN2 GET CONTEXT");
    ASSERT_NE(context, names.end());
    // The search starts at the context call and not at the beginning, so it passes only if the
    // list was asked for after the saved view was read.
    EXPECT_NE(std::find(context, names.end(), "QBQQCN LIST"), names.end());
    EXPECT_EQ(FPage->ViewContext(), CC_CUSTOM);
    EXPECT_EQ(FPage->lblConsults->Caption(), "Default List");
    EXPECT_EQ(FPage->tvConsults->Caption(), "Default List");
    const Lines rows = Rows(FPage->tvConsults);
    // One top row and seven status groups make 8, the least that the checks below need. It also
    // guards the access to rows[0].
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[0], "Custom List by Status|0");
    // the status groups in key order, each with its requests
    Lines groups;
    // Exactly one leading dot marks a group: ".  Active |2" is taken, while a request under it
    // begins with two dots. The size test protects r[1].
    for (const std::string& r : rows)
        if (r.size() > 1 && r[0] == '.' && r[1] != '.') groups.push_back(r);
    // expanded, so with the open picture
    EXPECT_EQ(groups, (Lines{".  Active |2", ".  Completed |2", ".  Discontinued |2", ".  Pending |2",
                             ".  Partial Results |2", ".  Scheduled |2", ".  Cancelled |2"}));
    // the first request is shown
    ui::TTreeNode* selected = FPage->tvConsults->Selected();
    ASSERT_NE(selected, nullptr);
    // Pictures above 2 belong to requests, so the selection has gone past the top row and the
    // group to a request.
    EXPECT_GT(selected->ImageIndex(), 2);
    EXPECT_NE(Memo().find("Order Information"), std::string::npos);
}

TEST_F(ConsultsPage, TheWholeListShowsEveryRequestWithItsTypesPicture) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    EXPECT_EQ(FPage->lblConsults->Caption(), "All Consults");
    const Lines rows = Rows(FPage->tvConsults);
    // The heading and ten requests, with no status groups between them.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "  All consults |0");
    struct Case {
        const char* IEN;
        int Image;
    };
    // The picture depends on the kind of request and not on the row, so 905 and 910 share picture
    // 6.
    const Case cases[] = {{"901", 3}, {"904", 7}, {"905", 6}, {"909", 8}, {"910", 6}};
    for (const Case& c : cases) {
        ui::TTreeNode* node = NodeOf(FPage->tvConsults, c.IEN);
        ASSERT_NE(node, nullptr) << c.IEN;
        EXPECT_EQ(node->ImageIndex(), c.Image) << c.IEN;
        // In this view a request hangs directly under the heading, whereas the saved view puts a
        // status group between.
        EXPECT_EQ(node->Parent(), FPage->tvConsults->Items()->GetFirstNode());
    }
}

TEST_F(ConsultsPage, ARequestShowsItsDetailDocumentsAndMedicineResults) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    EXPECT_NE(Memo().find("New atrial fibrillation, rate 130."), std::string::npos);
    // Only the part from "(a)" on is compared. What the caption has before that mark is left open.
    EXPECT_EQ(FPage->lblTitle->Caption().substr(FPage->lblTitle->Caption().find("(a)")), "(a) CARDIOLOGY Cons Consult #: 901");
    const Lines notes = Rows(FPage->tvCsltNotes);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0].substr(0, notes[0].find('|')), "Related Documents");
    // The heading and two rows under it.
    EXPECT_EQ(notes.size(), 3u);
    // reading a note shows its text
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    EXPECT_NE(Memo().find("Echo: normal left ventricular function."), std::string::npos);
    EXPECT_NE(FPage->lblTitle->Caption().find("CARDIOLOGY CONSULT NOTE (#4720)"), std::string::npos);

    Select(FPage->tvConsults, "905");
    const Lines results = Rows(FPage->tvCsltNotes);
    // The size is asserted before rows are read. Request 905 has a heading and one result.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], "Medicine Results|0");
    Select(FPage->tvCsltNotes, "7101;WKZQ(691.5,");
    EXPECT_NE(Memo().find("Left ventricle: normal size, ejection fraction 55%."), std::string::npos);
    // A note's title joins its location and author with a comma and a space, so finding none shows
    // that those parts were left out for a result.
    EXPECT_EQ(FPage->lblTitle->Caption().find(", "), std::string::npos) << "a result names no location or author";
}

TEST_F(ConsultsPage, UpAndDownInTheTreeShowTheConsultTheyReachOtherKeysShowNothing) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    ui::TTreeNode* first = FPage->tvConsults->Selected();
    ASSERT_NE(first->getNextSibling(), nullptr);
    FPage->tvConsults->SetFocus();
    // Selecting 901 has already fetched a request, so the arrow keys are measured against this
    // count.
    const size_t before = CountOf("QBQQCN GET CONSULT");
    ui::test::PressKey(FPage->tvConsults, ui::VK_DOWN);
    ASSERT_EQ(FPage->tvConsults->Selected(), first->getNextSibling());
    // The ID is read from the sibling node, so the test does not depend on which request follows
    // 901 in the demo data.
    const std::string next = Piece(static_cast<TQBTreeNode*>(first->getNextSibling())->StringData(), '^', 1);
    // Exactly one more fetch: a key press must not load the request twice, for instance once for
    // the key and once for the change of selection.
    EXPECT_EQ(CountOf("QBQQCN GET CONSULT"), before + 1);
    EXPECT_NE(FPage->lblTitle->Caption().find("Consult #: " + next), std::string::npos) << FPage->lblTitle->Caption();
    ui::test::PressKey(FPage->tvConsults, ui::VK_UP);
    EXPECT_EQ(FPage->tvConsults->Selected(), first);
    EXPECT_EQ(CountOf("QBQQCN GET CONSULT"), before + 2);
    EXPECT_NE(FPage->lblTitle->Caption().find("Consult #: 901"), std::string::npos);
    // a consult has no rows to open
    ui::test::PressKey(FPage->tvConsults, ui::VK_RIGHT);
    EXPECT_EQ(FPage->tvConsults->Selected(), first);
    // Right leaves both the selection and the count alone, so the request shown is not fetched
    // again.
    EXPECT_EQ(CountOf("QBQQCN GET CONSULT"), before + 2);
}

namespace {
// A main window in the middle of a patient change.
class TChangingPatientFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    // This answer is what keeps the page from asking for a list in the test below.
    bool ContextChanging() const override { return true; }
};
}  // namespace

TEST_F(ConsultsPage, WhileTheWindowChangesPatientsAViewLoadsNoList) {
    FPage->DisplayPage();
    TChangingPatientFrame frame;
    IChartFrame* previous = ChartFrame();
    SetChartFrame(&frame);
    // The frame is a local object, so the global pointer must not outlive it. The guard is
    // declared after the frame and so runs before it is destroyed, even when an assertion ends the
    // test early.
    rtl::TScopeExit restore([previous] { SetChartFrame(previous); });
    const size_t before = CountOf("QBQQCN LIST");
    FPage->mnuViewAll->Click();
    EXPECT_EQ(CountOf("QBQQCN LIST"), before);
    EXPECT_EQ(FPage->lblConsults->Caption(), "All Consults") << "the view is taken, to be loaded for the next patient";
}

TEST_F(ConsultsPage, DisplaySF513ShowsTheHostsFormFromItsFirstDashWithoutAPrintButton) {
    RegisterReportBox();
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "904");
    std::string caption, text;
    // Starts as true so that the check for a missing Print button fails if the handler never ran.
    bool printable = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // The cast to a reference throws if some other form opens, so a wrong dialog can't pass
        // unnoticed.
        auto& box = dynamic_cast<TfrmReportBox&>(Form);
        caption = box.Caption();
        text = box.memReport->Text();
        printable = box.cmdPrint->Visible();
        return ui::mrCancel;
    });
    FPage->mnuActDisplaySF513->Click();
    EXPECT_NE(caption.find("Consult #: 904"), std::string::npos) << caption;
    EXPECT_FALSE(printable);
    // An empty text has to stop the test before its first character is read.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '-') << "the host's first line begins at its first dash: " << text.substr(0, 60);
    // The heading with the request's number stands before the first dash on the host's first line,
    // so it must have been cut away.
    EXPECT_EQ(text.find("Consult 904"), std::string::npos);
    EXPECT_NE(text.find("PULMONARY"), std::string::npos);
}

TEST_F(ConsultsPage, AContextChangeClosesTheFindDialogAndIsAllowed) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    // The popup works on the control it was opened on. Setting that control and calling the popup
    // handler takes the place of a right click, and Find is enabled by that handler.
    FPage->popNoteMemo->SetPopupComponent(FPage->memConsult);
    FPage->popNoteMemoPopup();
    FPage->popNoteMemoFind->Click();
    // The dialog has to be open now, otherwise finding it closed after the context change would
    // show nothing.
    ASSERT_TRUE(FPage->dlgFindText->Showing());
    std::string whyNot;
    EXPECT_TRUE(FPage->AllowContextChange(whyNot));
    EXPECT_EQ(whyNot, "");
    EXPECT_FALSE(FPage->dlgFindText->Showing()) << "it would search another patient's consult";
}

TEST_F(ConsultsPage, AResultNotesAddendumHangsUnderItsNoteAndReadsOnItsOwn) {
    // The new document 4791 copies its patient, kind, title and visit from note 4720. It differs
    // in its author, its times two hours later, its own text, and addendum_to, which names 4720.
    // It is inserted before the first view so that the list already includes it.
    FHost.DataStore().Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
        " visit_at, visit_category, subject, images, addendum_to, entered_at, signed_at, text)"
        " SELECT 4791, dfn, kind, title, title_ien, 1201, datetime(written_at, '+2 hours'), 'COMPLETED',"
        " location_ien, visit_at, visit_category, '', 0, 4720, datetime(written_at, '+2 hours'),"
        " datetime(written_at, '+2 hours'), 'Rate now 80 on metoprolol.' FROM document WHERE ien = 4720",
        {});
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    ui::TTreeNode* note = NodeOf(FPage->tvCsltNotes, "4720;DNX(8925,");
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->Count(), 1) << "the addendum hangs under its note";
    ui::TTreeNode* addendum = note->Item(0);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(addendum)->StringData(), '^', 1), "4791;DNX(8925,");
    EXPECT_EQ(note->ImageIndex(), IMG_PARENT);
    EXPECT_EQ(addendum->ImageIndex(), IMG_ADDENDUM);
    // Collapsing and expanding swaps the picture of a status group between 1 and 2. Doing both
    // here shows that a note with addenda is left out of that swap.
    note->Collapse(false);
    note->Expand(false);
    EXPECT_EQ(note->ImageIndex(), IMG_PARENT) << "a note with addenda keeps its picture open or shut";
    // The child is the same node as before, so opening the branch again has not rebuilt it.
    EXPECT_EQ(note->Item(0), addendum);
    FPage->tvCsltNotes->SetSelected(addendum);
    EXPECT_NE(Memo().find("Rate now 80 on metoprolol."), std::string::npos);
    // The addendum is shown without its parent's text, although it hangs under that note.
    EXPECT_EQ(Memo().find("Echo: normal left ventricular function."), std::string::npos);
}

TEST_F(ConsultsPage, ARequestWithoutDocumentsAndAHeadingShowNothingElse) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "903");
    // A single row with picture -1 takes the place of the "Related Documents" heading and its
    // notes.
    EXPECT_EQ(Rows(FPage->tvCsltNotes), (Lines{"No related documents found|-1"}));
    // The first node is the list's heading. Selecting it must clear the text, the title and the
    // document tree left by request 903.
    FPage->tvConsults->SetSelected(FPage->tvConsults->Items()->GetFirstNode());
    EXPECT_EQ(Memo(), "");
    EXPECT_EQ(FPage->lblTitle->Caption(), "");
    EXPECT_EQ(FPage->tvCsltNotes->Items()->Count(), 0);
}

TEST_F(ConsultsPage, AnEmptyViewNamesItselfAndDisablesTheActionMenu) {
    // The patient is changed before the first view, so the page loads lists for someone without
    // consults.
    Patient->SetDFN("100001");
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    EXPECT_EQ(Rows(FPage->tvConsults), (Lines{"  No Matching Consults Found |0"}));
    FPage->lstConsults->SetItemIndex(0);
    // The placeholder row can be selected like a request, but its ID is -1, which tells the page
    // that there is nothing to fetch.
    EXPECT_EQ(FPage->lstConsults->ItemIEN(), -1);
    FPage->lstConsultsClick();
    EXPECT_NE(Memo().find("No consults were found which met the criteria specified: "), std::string::npos);
    EXPECT_NE(Memo().find("All Consults"), std::string::npos);
    EXPECT_FALSE(FPage->mnuAction->Enabled());
}

TEST_F(ConsultsPage, ARequestTheHostNoLongerHasIsAnInvalidRecord) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    // Activity rows refer to the request by consult_ien, so they go first. The tree was filled
    // before the deletion and still offers 906, which the host can no longer find.
    FHost.DataStore().Execute("DELETE FROM consult_activity WHERE consult_ien = 906", {});
    FHost.DataStore().Execute("DELETE FROM consult WHERE ien = 906", {});
    Select(FPage->tvConsults, "906");
    EXPECT_EQ(FPage->lblTitle->Caption(), "Invalid consult record");
    EXPECT_NE(Memo().find("Unable to retrieve the information for this consult."), std::string::npos);
}

TEST_F(ConsultsPage, SavingTheViewAsDefaultAsksFirstAndTheHostKeepsIt) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    FAnswer = ui::mrNo;
    FPage->mnuViewSaveAsDefault->Click();
    EXPECT_EQ(FBoxes, (Lines{"Confirmation: Replace current defaults?"}));
    // After No the stored context still has the S in its fifth piece. After Yes it is ";;;;;0",
    // with that piece empty, as the whole list has no grouping.
    EXPECT_EQ(Query("SELECT context FROM consult_view WHERE user_ien = 1201"), ";;;;S;0");
    FAnswer = ui::mrYes;
    FPage->mnuViewSaveAsDefault->Click();
    EXPECT_EQ(Query("SELECT context FROM consult_view WHERE user_ien = 1201"), ";;;;;0");
    EXPECT_EQ(FPage->lblConsults->Caption(), "Default List");
    // returning to the default view applies what was saved
    FPage->mnuViewReturnToDefault->Click();
    // The first display came from a custom context. Returning to the default now gives the plain
    // whole list, so the page has read the new context from the host.
    EXPECT_EQ(FPage->ViewContext(), CC_ALL);
    EXPECT_EQ(Rows(FPage->tvConsults).size(), 11u);
}

TEST_F(ConsultsPage, OnlyNewAndSignedOrdersReloadTheListAndTheRequestStaysSelected) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "904");
    struct Case {
        int Action;
        size_t Reloads;
    };
    // Action 2 is neither new nor signed and must cause no list call, yet the selection and the
    // text have to stay as they are in that case too.
    const Case cases[] = {{ORDER_NEW, 1}, {ORDER_SIGN, 1}, {2, 0}};
    for (const Case& c : cases) {
        // Forgetting the calls in each round lets Reloads be an exact number and not a running
        // total.
        ForgetSent();
        FPage->NotifyOrder(c.Action, nullptr);
        EXPECT_EQ(CountOf("QBQQCN LIST"), c.Reloads) << "action " << c.Action;
        // A reload builds the rows again, so the selected node is asked for in each round and not
        // kept from the one before.
        ui::TTreeNode* selected = FPage->tvConsults->Selected();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1), "904") << "action " << c.Action;
        EXPECT_NE(Memo().find("PULMONARY"), std::string::npos);
    }
}

TEST_F(ConsultsPage, NoOrderNoticeIsHeardBeforeTheFirstView) {
    // DisplayPage has not been called, so the page has no view that it could reload.
    FPage->NotifyOrder(ORDER_NEW, nullptr);
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u);
}

TEST_F(ConsultsPage, APatientChangeClearsThePage) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    FPage->ClearPtData();
    EXPECT_EQ(FPage->tvConsults->Items()->Count(), 0);
    EXPECT_EQ(FPage->tvCsltNotes->Items()->Count(), 0);
    EXPECT_EQ(FPage->lstConsults->Items()->Count(), 0);
    EXPECT_EQ(FPage->lstNotes->Items()->Count(), 0);
    EXPECT_EQ(Memo(), "");
    // The record of the current request is shared outside the page, so it has to be cleared along
    // with the controls.
    EXPECT_EQ(ConsultRec.IEN, 0);
}

TEST_F(ConsultsPage, Screenshot) {
    FPage->DisplayPage();
    Select(FPage->tvConsults, "905");
    const std::string file = (std::filesystem::current_path() / "consults-grouped.png").string();
    // A picture left by an earlier run is removed first, so that finding the file proves that this
    // run wrote it.
    std::filesystem::remove(file);
    EXPECT_TRUE(ui::test::SaveScreenshot(FPage.get(), file) && std::filesystem::exists(file));
}

}  // namespace

namespace {

TEST_F(ConsultsPage, ANoteReadShowsItsEncounterAndAMedicineResultNone) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    EXPECT_FALSE(FPage->memVOKShow->Visible()) << "the request itself has no encounter shown";
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    // The encounter pane must be showing before its text counts for anything.
    ASSERT_TRUE(FPage->memVOKShow->Visible());
    EXPECT_NE(FPage->memVOKShow->Lines()->Text().find("Unspecified atrial fibrillation"), std::string::npos)
        << FPage->memVOKShow->Lines()->Text();
    Select(FPage->tvConsults, "905");
    Select(FPage->tvCsltNotes, "7101;WKZQ(691.5,");
    // Note 4720 had opened the pane, so this also checks that a medicine result closes it again.
    EXPECT_FALSE(FPage->memVOKShow->Visible());
}

}  // namespace

namespace {

TEST_F(ConsultsPage, TheNewOrderMessageReloadsOnlyOnceAViewIsChosen) {
    // SendMessage returns after the message has been handled, so the calls can be counted at once
    // without waiting.
    ui::SendMessage(FPage->Handle(), UM_NEWORDER, ORDER_SIGN, 0);
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u);
    FPage->DisplayPage();
    // The first view asks for a list itself, and that call must not be counted as the message's
    // reload.
    ForgetSent();
    // sent with no order, as the signing of a note sends it
    ui::SendMessage(FPage->Handle(), UM_NEWORDER, ORDER_SIGN, 0);
    EXPECT_EQ(CountOf("QBQQCN LIST"), 1u);
}

TEST_F(ConsultsPage, TheTreePopupExpandsAndCollapsesTheTreeItWasOpenedOn) {
    FPage->DisplayPage();
    TQBTreeView* tree = FPage->tvConsults;
    // The same popup serves more than one tree, so it has to be told which one it was opened on
    // before an item is clicked.
    FPage->popNoteList->SetPopupComponent(tree);
    FPage->popNoteListCollapseAll->Click();
    ui::TTreeNode* top = tree->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->Expanded());
    // With the tree shut, the selection moves to the top row. That is a heading, which is why the
    // text and title are empty below.
    EXPECT_EQ(tree->Selected(), top);
    EXPECT_EQ(Memo(), "");
    EXPECT_EQ(FPage->lblTitle->Caption(), "");
    // the selected node's whole branch opens, and closes again
    FPage->popNoteListExpandSelected->Click();
    ASSERT_NE(top->getFirstChild(), nullptr);
    EXPECT_TRUE(top->Expanded());
    EXPECT_TRUE(top->getFirstChild()->Expanded());
    EXPECT_EQ(top->getFirstChild()->ImageIndex(), 2) << "an open group shows the open picture";
    FPage->popNoteListCollapseSelected->Click();
    EXPECT_FALSE(top->Expanded());
    // The group under the top node is shut as well, so the command goes down the branch and does
    // not just close its top.
    EXPECT_FALSE(top->getFirstChild()->Expanded());
    EXPECT_EQ(top->getFirstChild()->ImageIndex(), 1);
    FPage->popNoteListExpandAll->Click();
    EXPECT_TRUE(top->getFirstChild()->Expanded());
}

}  // namespace

namespace {

TEST_F(ConsultsPage, TheDrawersWaitBelowTheNoteTreeHiddenWhileNothingIsEdited) {
    TfrmDrawers* drawers = FPage->GetDrawers();
    ASSERT_NE(drawers, nullptr);
    EXPECT_EQ(drawers->Parent(), FPage->pnlAction);
    EXPECT_EQ(drawers->Align(), ui::alBottom);
    EXPECT_EQ(drawers->Splitter(), FPage->splDrawers);
    EXPECT_EQ(drawers->DefTempPiece(), 2);
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    EXPECT_FALSE(drawers->Visible()) << "a note read offers no drawer";
    // The new size has to reach the drawers even while they are hidden, or they would appear later
    // with the old font.
    FPage->SetFontSize(12);
    EXPECT_EQ(drawers->Font()->Size(), 12);
}

TEST_F(ConsultsPage, TheConsultListTakesHalfTheLeftSide) {
    // Two heights show that the split follows a resize. The half is an integer division, so a left
    // side of odd height gives the list the smaller part.
    for (int height : {600, 451}) {
        FPage->SetBounds(0, 0, 900, height);
        EXPECT_EQ(FPage->pnlConsultList->Height(), FPage->pnlLeft->Height() / 2) << height;
    }
}

}  // namespace

namespace {

// An alert of the walk for EVERSHED,CORMAC: the host's row and the queue's item.
class ConsultAlerts : public ConsultsPage {
protected:
    // The queue is a global that may or may not exist already. It is created only when missing,
    // FOwnNotifications remembers that, and the queue starts out empty in both cases.
    ConsultAlerts() {
        if (!Notifications) {
            Notifications = std::make_unique<TNotifications>();
            FOwnNotifications = true;
        }
        Notifications->Clear();
    }
    ~ConsultAlerts() override {
        // A queue made here is destroyed here. One that was there before is emptied and stays with
        // its owner.
        if (FOwnNotifications) Notifications.reset();
        else Notifications->Clear();
    }
    // Puts one alert both on the host and in the queue, then steps to it, so that
    // ProcessNotifications finds it as the current one. RecordTail follows the alert ID:
    // "^^903;901" makes "903;901" the fourth caret piece of the queued item, the follow-up and
    // then the request.
    void Queue(int FollowUp, const std::string& XQAID, const std::string& Text, const std::string& Data,
               const std::string& RecordTail = "", const std::string& HighLight = "") {
        FHost.DataStore().Execute("INSERT INTO alert (xqaid, dfn, follow_up, message, data, created_at) VALUES"
                                  " (?1, 100008, ?2, ?3, ?4, datetime('now', 'localtime'))",
                                  {XQAID, std::to_string(FollowUp), Text, Data});
        FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {XQAID});
        Notifications->Add("100008", FollowUp, "EVERSHED,CORMAC:" + Text + "^" + XQAID + RecordTail, HighLight);
        Notifications->Next();
    }
    // True while the host still has the alert's row. Showing an alert may delete it, and the tests
    // tell the two outcomes apart with this.
    bool Kept(const std::string& XQAID) {
        return Query("SELECT COUNT(*) FROM alert WHERE xqaid = '" + XQAID + "'") == "1";
    }
    std::string SelectedID(TQBTreeView* Tree) const {
        // With nothing selected the ID is empty, which matches the empty Note in the case table.
        ui::TTreeNode* node = Tree->Selected();
        return node ? Piece(static_cast<TQBTreeNode*>(node)->StringData(), '^', 1) : "";
    }
    bool FOwnNotifications = false;
};

TEST_F(ConsultAlerts, EachKindOfAlertShowsItsConsultAloneAndOpensItsNote) {
    struct Case {
        const char* Name;
        int FollowUp;
        const char* XQAID;
        const char* Data;
        const char* Tail;  // the record ID after the alert's ID
        const char* Consult;
        const char* Note;   // the note selected, "" for none
        const char* Shown;  // in the text shown
        bool Deleted;
    };
    // The request is found in different places. It stands alone in "903", before the bar in
    // "901|4720;DNX(8925,", and after the bar in "LAB|905;1@KJYQ". For the addendum the data holds
    // the note and the tail "^^903;901" names request 901. Follow-up 902 is the one case here
    // whose alert stays on the host.
    const Case cases[] = {
        {"a new request", 27, "QB,100008,27;1201;91", "903", "", "903", "", "Iron deficiency", true},
        {"a result", 23, "QB,100008,23;1201;92", "901|4720;DNX(8925,", "", "901", "4720;DNX(8925,",
         "Echo: normal left ventricular function.", true},
        {"Sig Findings", 23, "QB,100008,23;1201;93", "904", "", "904", "", "PULMONARY", true},
        {"a note to the request", 66, "QB,100008,66;1201;94", "901|4720;DNX(8925,", "", "901", "4720;DNX(8925,",
         "Echo: normal left ventricular function.", true},
        {"a package's alert", 44, "QB,100008,44;1201;95", "LAB|905;1@KJYQ", "", "905", "", "CARDIOLOGY", true},
        {"an addendum to a result", 903, "DNXADD,4720,1201;96", "4720", "^^903;901", "901", "4720;DNX(8925,",
         "Echo: normal left ventricular function.", true},
        {"another follow-up", 902, "QB,100008,902;1201;97", "904", "", "904", "", "PULMONARY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Queue(c.FollowUp, c.XQAID, "Alert " + std::string(c.Name), c.Data, c.Tail);
        FPage->ProcessNotifications();
        const Lines rows = Rows(FPage->tvConsults);
        // The heading and the one request: the alert takes the place of the list and is not added
        // to it.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], "Alerted Consult|0");
        EXPECT_EQ(SelectedID(FPage->tvConsults), c.Consult);
        // The page remembers which request the alert has brought up, until another view is chosen.
        EXPECT_EQ(FPage->CurrNotifIEN(), std::stoi(c.Consult));
        EXPECT_EQ(FPage->lblConsults->Caption(), "Alert " + std::string(c.Name));
        EXPECT_EQ(FPage->tvConsults->Caption(), FPage->lblConsults->Caption());
        EXPECT_EQ(SelectedID(FPage->tvCsltNotes), c.Note);
        EXPECT_NE(Memo().find(c.Shown), std::string::npos) << Memo();
        EXPECT_EQ(Kept(c.XQAID), !c.Deleted);
        // The queue is emptied so that Next in the following round reaches that round's alert.
        Notifications->Clear();
    }
    // the next view ends the alert's hold on the page
    FPage->mnuViewAll->Click();
    EXPECT_EQ(FPage->CurrNotifIEN(), 0);
    EXPECT_EQ(Rows(FPage->tvConsults).size(), 11u);
}

TEST_F(ConsultAlerts, ANoteTheRequestDoesNotListIsShownUnderItsOwnHeading) {
    // The alert's data is a whole document row with caret pieces, not just an ID. The page can
    // build the tree row from it without the request's own document list.
    const std::string line = "4720;DNX(8925,^CARDIOLOGY CONSULT NOTE^3261230.1^EVERSHED,CORMAC^1210;ODUYA,KWAME^CCU";
    // Note 4720 belongs to request 901, but the tail names 903, which has no documents. The note
    // therefore can't be found in the list and gets its own heading.
    Queue(903, "DNXADD,4720,1201;98", "Addendum added", line, "^^903;903");
    FPage->ProcessNotifications();
    EXPECT_EQ(SelectedID(FPage->tvConsults), "903");
    const Lines notes = Rows(FPage->tvCsltNotes);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "Alerted Note|0");
    EXPECT_EQ(SelectedID(FPage->tvCsltNotes), "4720;DNX(8925,");
    EXPECT_NE(Memo().find("Echo: normal left ventricular function."), std::string::npos) << Memo();
}

// The demo's document alerts as the alert list queues them: the request from the host's
// document data, the note from the alert's own data.
TEST_F(ConsultAlerts, TheHostsDocumentAlertsOpenTheRequestAndTheNoteTheyName) {
    struct Case {
        const char* XQAID;
        const char* Consult;
        const char* Note;
        bool Deleted;
    };
    const Case cases[] = {{"DNX,4002,1201;1", "901", "4002", false}, {"DNXADD,4796,1201;1", "909", "4796", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.XQAID);
        const std::string info = GetDNXAlertInfo(c.XQAID);
        // The third caret piece of the host's answer holds the follow-up and the request, joined
        // by a semicolon. Its first part becomes the follow-up number, and the whole piece goes on
        // as the fourth piece of the queued item.
        const std::string data = Piece(info, '^', 3);
        Notifications->Add(Piece(info, '^', 2), std::stoi(Piece(data, ';', 1)),
                           "EVERSHED,CORMAC:A note alert^" + std::string(c.XQAID) + "^^" + data);
        Notifications->Next();
        FPage->ProcessNotifications();
        EXPECT_EQ(SelectedID(FPage->tvConsults), c.Consult);
        // The table gives the bare document number, so the selected ID is cut at its semicolon
        // before the two are compared.
        EXPECT_EQ(Piece(SelectedID(FPage->tvCsltNotes), ';', 1), c.Note);
        // The alert for note 4002 stays on the host after it has been shown, while the one for
        // addendum 4796 is deleted.
        EXPECT_EQ(Kept(c.XQAID), !c.Deleted);
        Notifications->Clear();
    }
}

TEST_F(ConsultAlerts, ACompletedRequestShowsItsResultsUnlessACommentWasAdded) {
    // The status is set in the store before the page reads the request, so the alert meets it as
    // completed.
    FHost.DataStore().Execute("UPDATE consult SET status = 'COMPLETE' WHERE ien = 905", {});
    Queue(902, "QB,100008,902;1201;81", "Consult completed", "905");
    FPage->ProcessNotifications();
    EXPECT_NE(Memo().find("ECHOCARDIOGRAM"), std::string::npos) << Memo();
    EXPECT_EQ(Memo().find("Order Information"), std::string::npos) << "the results, not the details";
    Notifications->Clear();
    // Follow-up and request are the same as before and just the message differs. The wording alone
    // therefore makes the page show the details in place of the results.
    Queue(902, "QB,100008,902;1201;82", "Comment added to consult", "905");
    FPage->ProcessNotifications();
    EXPECT_NE(Memo().find("Order Information"), std::string::npos) << Memo();
}

TEST_F(ConsultAlerts, TheAddedCommentTheAlertNamesIsMarkedInRed) {
    // The activity's time, 10:15 on 12/30/2026, is what the alert points to. The queue item has it
    // as "12/30/2026@10:15", and the text shown has it as "12/30/26 10:15".
    FHost.DataStore().Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien, comment) VALUES"
                              " (904, 'ADDED COMMENT', '2026-12-30 10:15:00', 1210, 'Bring the old films.')",
                              {});
    Queue(63, "QB,100008,63;1201;83", "Comment added to consult", "904", "", "12/30/2026@10:15");
    FPage->ProcessNotifications();
    const std::string memo = Memo();
    // the activity's line (the last action above it names the comment too)
    const size_t at = memo.find("12/30/26 10:15");
    ASSERT_NE(at, std::string::npos) << memo;
    // The last "ADDED COMMENT" before the time must stand right after a line break, so it begins
    // that line. On the first line rfind gives npos, and adding 1 wraps to 0, which is still the
    // line's start.
    EXPECT_EQ(memo.rfind("ADDED COMMENT", at), memo.rfind('\n', at) + 1) << memo;
    EXPECT_EQ(FPage->memConsult->SelLength(), 0) << "the mark stays, the selection goes";
    // where the comment's line starts, a line break counting one
    rtl::TStrings* lines = FPage->memConsult->Lines();
    // Positions in the memo count characters and not bytes, hence Utf8Length, with 1 added for
    // each line break. Two lines of 5 and 8 characters ahead of the comment would give 5 + 1 + 8 +
    // 1 = 15.
    int start = 0;
    for (int i = 0; i < lines->Count() && lines->Strings(i).find("12/30/26 10:15") == std::string::npos; ++i)
        start += rtl::Utf8Length(lines->Strings(i)) + 1;
    // Three characters inside the line are selected, away from its edge, so the colour read is
    // that of the marked text.
    FPage->memConsult->SetSelStart(start + 2);
    FPage->memConsult->SetSelLength(3);
    EXPECT_EQ(FPage->memConsult->SelAttributes()->BackColor(), ui::clRed);
    FPage->memConsult->SetSelStart(0);
    FPage->memConsult->SetSelLength(3);
    EXPECT_NE(FPage->memConsult->SelAttributes()->BackColor(), ui::clRed) << "only the comment's line";
    EXPECT_FALSE(Kept("QB,100008,63;1201;83"));
}

}  // namespace

namespace {

TEST_F(ConsultsPage, TheHeadingsPopupChoosesTheViewsAsTheViewMenuDoes) {
    EXPECT_EQ(FPage->lblConsults->PopupMenu(), FPage->popConsultList);
    FPage->DisplayPage();
    struct Case {
        ui::TMenuItem* Pop;
        ui::TMenuItem* Menu;
    };
    // Each popup item is paired with the View menu item that it stands for. Caption and Tag must
    // agree so that both ways lead to the same view.
    const Case cases[] = {{FPage->popConsultAll, FPage->mnuViewAll},
                          {FPage->popConsultStatus, FPage->mnuViewByStatus},
                          {FPage->popConsultService, FPage->mnuViewByService},
                          {FPage->popConsultDates, FPage->mnuViewByDate},
                          {FPage->popConsultCustom, FPage->mnuViewCustom}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.Pop->Caption(), c.Menu->Caption());
        EXPECT_EQ(c.Pop->Tag(), c.Menu->Tag());
    }
    FPage->popConsultAll->Click();
    EXPECT_EQ(FPage->ViewContext(), CC_ALL);
    EXPECT_EQ(FPage->lblConsults->Caption(), "All Consults");
    EXPECT_EQ(Rows(FPage->tvConsults).size(), 11u);
    // a view asked for and cancelled lists nothing again
    std::vector<std::string> asked;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        asked.push_back(Form.Caption());
        return ui::mrCancel;
    });
    // The whole list was loaded a moment ago. Forgetting that call lets the zero below speak for
    // the cancelled view alone.
    ForgetSent();
    FPage->popConsultService->Click();
    // The dialog did open, so the missing list call comes from cancelling it and not from a click
    // without effect.
    EXPECT_EQ(asked, (std::vector<std::string>{"List Consults by Service"}));
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u);
}

}  // namespace

namespace {

TEST_F(ConsultsPage, TheTextPopupCopiesAndFindsInTheTextShownAndOffersNoWriting) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    ui::TRichEdit* memo = FPage->memConsult;
    EXPECT_EQ(memo->PopupMenu(), FPage->popNoteMemo);
    EXPECT_EQ(FPage->lstNotes->PopupMenu(), FPage->popNoteMemo);
    // Does what a right click would do: it names the control and runs the handler that enables or
    // disables the items. It has to be called again after each change of the selection.
    auto opened = [&](ui::TComponent* On) {
        FPage->popNoteMemo->SetPopupComponent(On);
        FPage->popNoteMemoPopup();
    };
    ui::Clipboard()->SetAsText("");
    memo->SetSelStart(0);
    memo->SetSelLength(0);
    opened(memo);
    EXPECT_FALSE(FPage->popNoteMemoCopy->Enabled()) << "nothing selected";
    EXPECT_TRUE(FPage->popNoteMemoFind->Enabled());
    memo->SetSelLength(7);
    const std::string chosen = memo->SelText();
    ASSERT_EQ(chosen.size(), 7u);
    // With text on the clipboard, Paste would have something to insert. It must be off because the
    // text is for reading, and "elsewhere" also differs from what Copy should leave there.
    ui::Clipboard()->SetAsText("elsewhere");
    opened(memo);
    struct Case {
        ui::TMenuItem* Item;
        bool Enabled;
    };
    // Copy, Add Template and Find leave the shown text alone and are on. The other items are off.
    const Case cases[] = {{FPage->popNoteMemoCopy, true},       {FPage->popNoteMemoCut, false},
                          {FPage->popNoteMemoPaste, false},     {FPage->popNoteMemoAddTemplate, true},
                          {FPage->popNoteMemoFind, true},       {FPage->popNoteMemoReplace, false},
                          {FPage->popNoteMemoReformat, false},  {FPage->popNoteMemoSpell, false},
                          {FPage->popNoteMemoGrammar, false},   {FPage->popNoteMemoPreview, false},
                          {FPage->popNoteMemoInsTemplate, false}, {FPage->popNoteMemoViewCslt, false}};
    for (const Case& c : cases) EXPECT_EQ(c.Item->Enabled(), c.Enabled) << c.Item->Name();
    FPage->popNoteMemoCopy->Click();
    EXPECT_EQ(ui::Clipboard()->AsText(), chosen);
    // the selection becomes a new template's text
    std::string boilerplate;
    // The editor's text is taken while the form is open, and Cancel then closes it without a new
    // template being saved.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        if (auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form)) {
            boilerplate = editor->reBoil->Text();
            editor->btnCancel->Click();
        }
        return ui::mrCancel;
    });
    FPage->popNoteMemoAddTemplate->Click();
    EXPECT_EQ(boilerplate, chosen);
    // opened on the document list, nothing is offered
    opened(FPage->lstNotes);
    // Even the items that were on for the memo have to go off here, so the handler sets the states
    // anew at each opening.
    for (const Case& c : cases) EXPECT_FALSE(c.Item->Enabled()) << c.Item->Name();
}

TEST_F(ConsultsPage, TheOptionsMenuOpensTheTemplateEditorsByTheUsersRights) {
    // The two items get their enabled state when the menu opens, so this runs before they are
    // compared with the drawers' rights.
    FPage->OptionsMenuOpened();
    EXPECT_EQ(FPage->mnuEditTemplates->Enabled(), FPage->GetDrawers()->CanEditTemplates());
    EXPECT_EQ(FPage->mnuEditSharedTemplates->Enabled(), FPage->GetDrawers()->CanEditShared());
    // The click below needs this right. Without the assertion a user lacking it would just show up
    // as an empty list of dialogs.
    ASSERT_TRUE(FPage->mnuEditTemplates->Enabled()) << "the physician edits her own templates";
    std::vector<std::string> opened;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        opened.push_back(Form.Caption());
        if (auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form)) editor->btnCancel->Click();
        return ui::mrCancel;
    });
    FPage->mnuEditTemplates->Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"Template Editor"}));
}

TEST_F(ConsultsPage, TabGoesFromTheTreeToTheTextAndOnToTheDocumentsAndShiftTabBack) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "901");
    FPage->tvConsults->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return FPage->tvConsults->Focused(); }));
    struct Step {
        ui::TWinControl* From;
        ui::TShiftState Shift;
        ui::TWinControl* To;
    };
    // Each step starts at the control that the step before has reached, so the rows depend on
    // their order.
    const Step steps[] = {{FPage->tvConsults, 0, FPage->memConsult},
                          {FPage->memConsult, 0, FPage->tvCsltNotes},
                          {FPage->tvCsltNotes, ui::ssShift, FPage->memConsult},
                          {FPage->memConsult, ui::ssShift, FPage->tvConsults}};
    for (const Step& s : steps) {
        ui::test::PressKey(s.From, ui::VK_TAB, s.Shift);
        EXPECT_TRUE(ui::test::WaitFor([&] { return s.To->Focused(); }))
            << s.From->Name() << (s.Shift ? " Shift+Tab" : " Tab") << " should reach " << s.To->Name();
    }
}

}  // namespace

namespace {

// The order fixtures are loaded after the base class has built the page, but before a test calls
// DisplayPage, so the first list already sees them.
class ConsultsResubmit : public ConsultsPage {
protected:
    ConsultsResubmit() {
        for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_consultorders"})
            FHost.DataStore().LoadFixture(fixture);
    }
};

TEST_F(ConsultsResubmit, EditResubmitSendsACancelledRequestBackAndShowsItAgain) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "903");
    EXPECT_FALSE(FPage->mnuActEditResubmit->Enabled()) << "a pending request";
    Select(FPage->tvConsults, "907");
    ASSERT_TRUE(FPage->mnuActEditResubmit->Enabled()) << "her cancelled request";
    // Lets the handler fill in the edit form once. Another form, or the same one opening a second
    // time, is cancelled.
    bool shown = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* dialog = dynamic_cast<TfrmEditCslt*>(&Form);
        if (!dialog || shown) return ui::mrCancel;
        shown = true;
        EXPECT_EQ(dialog->cboService->Text(), "Physical Therapy");
        dialog->calEarliest->SetText("T+1");
        // Setting the text from code does not leave the field, so the exit handler is called by
        // hand to have "T+1" taken as the earliest date before Accept.
        dialog->calEarliestExit();
        dialog->cmdAccept->Click();
        // Accept sets the form's result, and the handler passes it on so that the page sees how
        // the dialog really ended.
        return dialog->ModalResult();
    });
    ForgetSent();
    FPage->mnuActEditResubmit->Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(CountOf("QBQQCN RESUBMIT"), 1u);
    EXPECT_EQ(CountOf("QBQQCN LIST"), 1u) << "the list again";
    ui::TTreeNode* selected = FPage->tvConsults->Selected();
    ASSERT_NE(selected, nullptr);
    // The list was loaded again after the resubmission, and the page must find its way back to the
    // same request in the new rows.
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1), "907");
    // The status mark in the row's text changes with the reload: "(p)" is the pending request,
    // which also turns Edit/Resubmit off again.
    EXPECT_NE(selected->Text().find("(p)"), std::string::npos) << selected->Text();
    EXPECT_FALSE(FPage->mnuActEditResubmit->Enabled()) << "pending again";
}

TEST_F(ConsultsResubmit, ACancelledResubmissionLeavesTheListAsItWas) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "907");
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) -> ui::TModalResult {
        if (auto* dialog = dynamic_cast<TfrmEditCslt*>(&Form)) dialog->cmdQuit->Click();
        return ui::mrCancel;
    });
    ForgetSent();
    FPage->mnuActEditResubmit->Click();
    EXPECT_EQ(CountOf("QBQQCN RESUBMIT"), 0u);
    // Leaving the dialog changes nothing on the host, so neither a resubmission nor a new list may
    // be sent.
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u) << "the tab does not reload";
}

}  // namespace

namespace {

using zelt::test::Lines;

// The tracking items enabled, in menu order, as their Tags.
std::vector<long long> EnabledTracking(const TfrmConsults& Page) {
    std::vector<long long> tags;
    // The order of this list fixes the order of the Tags returned, which is not numeric: with
    // everything but the administrative item enabled the result is 1, 10, 2, 4, 3, 5, 8.
    for (ui::TMenuItem* it : {Page.mnuActReceive, Page.mnuActSchedule, Page.mnuActDeny, Page.mnuActForward,
                              Page.mnuActDiscontinue, Page.mnuActAddComment, Page.mnuActSigFindings,
                              Page.mnuActAdminComplete})
        if (it->Enabled()) tags.push_back(it->Tag());
    return tags;
}

TEST_F(ConsultsPage, TheTrackingItemsFollowTheUsersLevelAndTheRequestsStatus) {
    struct Case {
        int Level;
        int Status;
        std::vector<long long> Want;  // receive 1, schedule 10, deny 2, forward 4, dc 3, comment 5, sf 8, admin 9
    };
    // Pairs of rows isolate one factor. At status 5, going from level 2 to level 1 leaves only the
    // comment, 5. At level 2, going from status 5 to 6 removes receive, 1. At status 6, going from
    // level 2 to 3 adds administrative completion, 9.
    const Case cases[] = {
        {2, 5, {1, 10, 2, 4, 3, 5, 8}},
        {1, 5, {5}},
        {2, 6, {10, 2, 4, 3, 5, 8}},
        {3, 6, {10, 2, 4, 3, 5, 8, 9}},
        {4, 8, {2, 4, 3, 5, 8, 9}},
        {5, 9, {4, 5, 8}},
        {2, 2, {5, 8}},
        {3, 13, {5}},
        {2, 1, {5}},
    };
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "903");
    EXPECT_TRUE(FPage->mnuActConsultTracking->Enabled());
    for (const Case& c : cases) {
        // The user's level is the first caret piece of the host's answer, so level 2 gives
        // "2^^^0^0^0^0".
        Answer("QBQQCN SET ACT MENUS", {std::to_string(c.Level) + "^^^0^0^0^0"});
        // The status is written straight into the shared record and the menus are worked out
        // again, which covers every pair without a request of that kind in the store.
        ConsultRec.QBStatus = c.Status;
        FPage->SetActionMenus();
        EXPECT_EQ(FPage->MenuAccessRec().UserLevel, c.Level);
        EXPECT_EQ(EnabledTracking(*FPage), c.Want) << "level " << c.Level << " status " << c.Status;
    }
}

TEST_F(ConsultsPage, ReceivingARequestLocksItRecordsTheActionAndShowsItAgain) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "903");
    ASSERT_TRUE(FPage->mnuActReceive->Enabled()) << "her service's pending request";
    int shown = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* dialog = dynamic_cast<TfrmConsultAction*>(&Form);
        if (!dialog) return ui::mrCancel;
        ++shown;
        EXPECT_EQ(dialog->Caption(), "Receive Consult");
        // While the action's dialog is up the tree is disabled, so the user can't move to another
        // request in the middle of it.
        EXPECT_FALSE(FPage->tvConsults->Enabled()) << "the lists wait for the action";
        dialog->memComments->Lines()->SetText("Will see after clinic.");
        dialog->cmdOK->Click();
        // The handler has clicked OK itself and gives no result of its own.
        return ui::mrNone;
    });
    ForgetSent();
    FPage->mnuActReceive->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FBoxes, Lines{});
    const Lines names = SentNames();
    // Gives the place of the first call of that name. The comparisons below need the order looked
    // up before the action is sent, and the list read after it, or the page would show the old
    // status.
    const auto at = [&](const std::string& Name) { return std::find(names.begin(), names.end(), Name) - names.begin(); };
    EXPECT_LT(at("QBQQCN GET ORDER NUMBER"), at("QBQQCN RECEIVE"));
    EXPECT_LT(at("QBQQCN RECEIVE"), at("QBQQCN LIST"));
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 903"), "ACTIVE");
    ui::TTreeNode* selected = FPage->tvConsults->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1), "903");
    EXPECT_TRUE(FPage->tvConsults->Enabled());
    EXPECT_FALSE(FPage->mnuActReceive->Enabled()) << "received now";
    EXPECT_TRUE(FPage->mnuActSchedule->Enabled());
    // The lock was taken for the action. An empty OrderID shows that it was released once the
    // action was done.
    EXPECT_TRUE(FPage->OrderID().empty()) << "the lock given back";
}

TEST_F(ConsultsPage, ACancelledActionLeavesTheListAndGivesTheLockBack) {
    FPage->DisplayPage();
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "903");
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) -> ui::TModalResult {
        // The dialog is left by its own Cancel button, and the page has to undo its preparations:
        // the tree was disabled and the order locked.
        if (auto* dialog = dynamic_cast<TfrmConsultAction*>(&Form)) dialog->cmdCancel->Click();
        return ui::mrCancel;
    });
    ForgetSent();
    FPage->mnuActDeny->Click();
    // Deny would be sent to the host under this name, so a count of zero means that the cancelled
    // action went no further than the dialog.
    EXPECT_EQ(CountOf("QBQQCN DISCONTINUE"), 0u);
    EXPECT_EQ(CountOf("QBQQCN LIST"), 0u);
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 903"), "PENDING");
    EXPECT_TRUE(FPage->tvConsults->Enabled());
}

}  // namespace
