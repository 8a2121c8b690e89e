// The surgery page in the main window against the host's demo cases of ASHFORD,MIRA J, signed on as
// TALLIS,MAREN: her saved view grouped by type, a case and a report chosen (and broadcast), the
// details, the custom view's OK and Cancel, the view labels, a patient without cases, and a
// screenshot grouped by surgeon with a report shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "SurgeryPageFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "surgery/fSurgery.h"
#include "surgery/fSurgeryView.h"
#include "surgery/rSurgery.h"
#include "surgery/uCaseTree.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

TEST_F(SurgeryPage, TheFirstDisplayListsTheCasesInTheUsersSavedView) {
    ShowSurgery();
    EXPECT_GE(CountOf("QBWXV GET SURG CONTEXT"), 1u);
    EXPECT_GE(CountOf("QBWXV LIST"), 1u);
    EXPECT_EQ(Page().lblCases->Caption(), "Last 100 Surgery Cases");
    EXPECT_EQ(Page().tvSurgery->Caption(), "Last 100 Surgery Cases");
    const Lines shape = Shape();
    ASSERT_GE(shape.size(), 3u);
    EXPECT_EQ(shape[0], "Surgery Cases by Type");
    Lines groups;
    // Keeps the nodes of the first level, those with exactly one dot: ".Operations" passes, while
    // the top node has no dot and a case under a group has two. The size check comes first so that
    // the second character exists.
    for (const std::string& s : shape)
        if (s.size() > 1 && s[0] == '.' && s[1] != '.') groups.push_back(s);
    EXPECT_EQ(groups, (Lines{".Non-OR Procedures", ".Operations"}));
    EXPECT_EQ(Node("7304")->Parent()->Text(), "Non-OR Procedures");
    EXPECT_EQ(Node("7302")->Parent()->Text(), "Operations");
    EXPECT_EQ(Node("7304")->ImageIndex(), IMG_SURG_NON_OR_CASE_SHUT);
    EXPECT_EQ(Node("4855")->Parent(), Node("4854"));
    // The count belongs to the case; the report 4854 has one of its own, which the broadcast in
    // the next test carries.
    EXPECT_EQ(CaseTreeObject(Node("7304"))->ImageCount, 3);
}

TEST_F(SurgeryPage, ACaseShowsItsLineAndAReportItsTextEachBroadcast) {
    ShowSurgery();
    Select("7302");
    // Compares from the first double space on, so what stands before it in the title is left open.
    EXPECT_EQ(Page().lblTitle->Caption().substr(Page().lblTitle->Caption().find("  ")),
              "  CHOLECYSTECTOMY, LAPAROSCOPIC, OSTROVA,LENKA, Case #: 7302");
    // A case is no report: nothing is chosen in the list of reports, and so there are no details
    // to show.
    EXPECT_EQ(Page().lstNotes->ItemIndex(), -1);
    EXPECT_FALSE(Page().mnuViewDetail->Enabled());
    // A case is broadcast as SUR with its own number, a report as DNX with the report's.
    ASSERT_TRUE(LastEventIs("RPT^ZELT^100001^SUR^7302"));

    Select("4854");
    EXPECT_NE(Page().memSurgery->Lines()->Text().find("Colonoscopy to the caecum"), std::string::npos);
    EXPECT_NE(Page().lblTitle->Caption().find("ENDOSCOPY PROCEDURE REPORT (#4854)"), std::string::npos);
    EXPECT_EQ(Page().lstNotes->ItemID(), "4854");
    ASSERT_TRUE(LastEventIs("RPT^ZELT^100001^DNX^4854^"));
    EXPECT_EQ(FEvents.Events().back(), "RPT^ZELT^100001^DNX^4854^^^^^^^^2") << "with the report's image count";

    // the details, and back to the text
    ASSERT_TRUE(Page().mnuViewDetail->Enabled());
    // The item works as a switch: the first click fetches the details from the host, the second
    // brings the report's text back.
    Page().mnuViewDetail->Click();
    EXPECT_TRUE(Page().mnuViewDetail->Checked());
    EXPECT_EQ(CountOf("DNX DETAILED DISPLAY"), 1u);
    Page().mnuViewDetail->Click();
    EXPECT_NE(Page().memSurgery->Lines()->Text().find("Colonoscopy to the caecum"), std::string::npos);
}

TEST_F(SurgeryPage, TheTextPopupCopiesTheSelectionAndFindsInTheReport) {
    ShowSurgery();
    Select("4854");
    // Without a selection there is nothing to copy, yet the text can still be searched.
    Page().memSurgery->SetSelLength(0);
    Page().popNoteMemoPopup();
    EXPECT_FALSE(Page().popNoteMemoCopy->Enabled());
    EXPECT_TRUE(Page().popNoteMemoFind->Enabled());
    // Positions count from 0, so the selection leaves out the first character; 11 is the length of
    // "LOCAL TITLE".
    Page().memSurgery->SetSelStart(1);
    Page().memSurgery->SetSelLength(11);
    Page().popNoteMemoPopup();
    ASSERT_TRUE(Page().popNoteMemoCopy->Enabled());
    Page().popNoteMemoCopy->Click();
    EXPECT_EQ(Page().memSurgery->SelText(), "LOCAL TITLE");
    EXPECT_EQ(ui::Clipboard()->AsText(), "LOCAL TITLE");
    Select("7302");
    Page().popNoteMemoPopup();
    EXPECT_FALSE(Page().popNoteMemoFind->Enabled()) << "a case shows no text to search";
}

TEST_F(SurgeryPage, TheCustomViewByItsDialogAndItsCancelThatKeepsTheView) {
    ShowSurgery();
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        auto* form = dynamic_cast<TfrmSurgeryView*>(&Form);
        // Any other window fails the test with its caption, where a plain cancel would hide that
        // the wrong dialog had opened.
        if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
        form->cboGroupBy->SetItemIndex(2);  // surgeon
        form->cmdOK->Click();
        return ui::mrNone;
    });
    Page().mnuViewCustom->Click();
    EXPECT_EQ(Shape()[0], "Surgery Cases by Surgeon");
    EXPECT_EQ(Node("7303")->Parent()->Text(), "Tallis,Maren");
    EXPECT_EQ(Page().CurrentContext().GroupBy, "S");

    // Taken after the first reload, so that only a reload caused by Cancel could change it.
    const size_t lists = CountOf("QBWXV LIST");
    {
        // Takes over from the outer handler until the block ends, and presses Cancel without
        // touching the fields.
        ui::TModalHandlerScope cancel([](ui::TCustomForm& Form) {
            dynamic_cast<TfrmSurgeryView&>(Form).cmdCancel->Click();
            return ui::mrNone;
        });
        Page().mnuViewCustom->Click();
    }
    EXPECT_EQ(CountOf("QBWXV LIST"), lists) << "Cancel reloads nothing";
    EXPECT_EQ(Page().CurrentContext().GroupBy, "S");
    EXPECT_EQ(Shape()[0], "Surgery Cases by Surgeon");
}

TEST_F(SurgeryPage, APatientWithoutCasesShowsTheTopNodeAlone) {
    ShowSurgery("100008");
    // The top node is there even without cases, which is also what lets the wait in ShowSurgery
    // end.
    EXPECT_EQ(Shape(), (Lines{"Surgery Cases by Type"}));
    EXPECT_EQ(Page().memSurgery->Lines()->Text(), "");
}

TEST_F(SurgeryPage, AReportAlertShowsTheReportUnderItsCaseAloneAndIsTakenOff) {
    // Started without ShowSurgery, because opening the tab there would load the whole list, and
    // the test has to show that the alert loads its one case alone.
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_NE(frmSurgery, nullptr);
    // The second piece is the report to open and the third starts with the user it is meant for,
    // 1201.
    const std::string xqaid = "DNXID,4853,1201;1";
    Notifications->Clear();
    // The message stands between the colon and the '^' and becomes the caption above the tree; the
    // alert's ID follows the '^'.
    Notifications->Add("100001", 904, "ASHFORD,MIRA J:Unsigned operation report to sign^" + xqaid);
    FFrame->SetUpNextButton();
    FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    // Waits for both calls, since the case and the report's text are fetched separately and the
    // checks below need the two of them.
    ASSERT_TRUE(ui::test::WaitFor([&] { return CountOf("QBWXV ONECASE") > 0 && CountOf("DNX GET RECORD TEXT") > 0; }))
        << Log();
    EXPECT_EQ(ShownPage(), CT_SURGERY);
    EXPECT_EQ(Page().lblCases->Caption(), "Unsigned operation report to sign");
    ui::TTreeNode* report = Page().tvSurgery->Selected();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(report)->StringData(), '^', 1), "4853");
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(report->Parent())->StringData(), '^', 1), "7303");
    EXPECT_EQ(Node("7302"), nullptr) << "the alerted case alone";
    EXPECT_NE(Page().memSurgery->Lines()->Text().find("Open repair of right inguinal hernia"), std::string::npos);
    EXPECT_EQ(CountOf("QBWXV LIST"), 0u);
    // Once handled, the alert must be gone from the host too, or it would come up again.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert WHERE xqaid = ?1", {xqaid}).value_or(""), "0");
}

TEST_F(SurgeryPage, AnAlertWithoutAReportIsRefusedAndLoadsNothing) {
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_NE(frmSurgery, nullptr);
    Lines boxes;
    ui::TMessageBoxHandlerScope boxScope([&](const ui::TMessageBoxRequest& Request) {
        boxes.push_back(Request.Caption);
        return ui::mrOk;
    });
    // Two kinds of data that name no report: a zero and a word that is no number.
    for (const char* data : {"0", "report"}) {
        const std::string xqaid = std::string("DNXID,") + data + ",1201;1";
        // The alert and its recipient are stored at the host as well, so that only the data is
        // wrong and not the alert itself.
        FHost.DataStore().Execute("INSERT INTO alert (xqaid, dfn, follow_up, message, data, created_at) VALUES"
                                  " (?1, 100001, 904, 'Surgery report', ?2, datetime('now'))",
                                  {xqaid, std::string(data)});
        FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {xqaid});
        Notifications->Clear();
        Notifications->Add("100001", 904, "ASHFORD,MIRA J:Surgery report^" + xqaid);
        FFrame->SetUpNextButton();
        FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
        ASSERT_TRUE(ui::test::WaitFor([&] { return !boxes.empty(); })) << data;
        EXPECT_EQ(boxes, (Lines{"Unable to Process Alert"})) << data;
        // Emptied for the next round, whose wait would otherwise end at once on the old box.
        boxes.clear();
    }
    EXPECT_EQ(CountOf("QBWXV ONECASE"), 0u);
}

TEST_F(SurgeryPage, TheTreeTurnsBackToItsLeftEdgeWhenANodeIsChosenOrOpened) {
    ShowSurgery();
    Page().pnlLeft->SetWidth(90);  // the captions run past the tree's right edge
    Page().tvSurgery->FullExpand();
    // Makes sure that there is something to scroll; with a tree that fits, the position would be 0
    // anyway and the checks below would prove nothing.
    ASSERT_GT(Page().tvSurgery->HorzScrollRange(), 0);
    Page().tvSurgery->SetHorzScrollPos(40);
    ASSERT_GT(Page().tvSurgery->HorzScrollPosition(), 0);
    Select("4854");
    EXPECT_EQ(Page().tvSurgery->HorzScrollPosition(), 0) << "a report chosen";
    Page().tvSurgery->SetHorzScrollPos(40);
    Node("7302")->Collapse(false);
    // Set again after the collapse, so that the return to 0 can only come from opening the case.
    Page().tvSurgery->SetHorzScrollPos(40);
    Node("7302")->Expand(false);
    EXPECT_EQ(Page().tvSurgery->HorzScrollPosition(), 0) << "a case opened";
}

// Needs no window, as the label is worked out from the context alone.
TEST(SurgeryTreeLabel, SaysTheNumberAndTheView) {
    struct Case {
        int MaxDocs;
        const char* Status;
        const char* Begin;
        const char* End;
        const char* Label;
    };
    // A MaxDocs of 0 gives "All", another number "Last" and that number. The dates count only with
    // status 5: they are shown in capitals, and a missing end becomes TODAY. With both missing
    // just a blank is added, hence the space at the end. Status 6 gives "Custom List" whatever the
    // rest says.
    const Case cases[] = {
        {0, "1", "", "", "All Surgery Cases"},
        {100, "0", "", "", "Last 100 Surgery Cases"},
        {20, "5", "t-30", "t", "Last 20 Surgery Cases from T-30 to T"},
        {0, "5", "t-30", "", "All Surgery Cases from T-30 to TODAY"},
        {0, "5", "", "", "All Surgery Cases "},
        {5, "6", "t-30", "t", "Custom List"},
        {5, "", "", "", "Last 5 Surgery Cases"},
    };
    for (const Case& c : cases) {
        TSurgCaseContext context;
        context.MaxDocs = c.MaxDocs;
        context.Status = c.Status;
        context.BeginDate = c.Begin;
        context.EndDate = c.End;
        EXPECT_EQ(TfrmSurgery::SetSurgTreeLabel(context), c.Label) << c.Status << " " << c.MaxDocs;
    }
}

TEST_F(SurgeryPage, Screenshot) {
    ShowSurgery();
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        // The cast to a reference throws if another window opens, so the picture cannot be taken
        // of the wrong view unnoticed.
        auto& form = dynamic_cast<TfrmSurgeryView&>(Form);
        form.cboGroupBy->SetItemIndex(2);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    Page().mnuViewCustom->Click();
    Page().tvSurgery->FullExpand();
    Select("4851");
    const std::string file = (std::filesystem::current_path() / "surgery-by-surgeon.png").string();
    // A picture left by an earlier run would satisfy the check below, so it goes first; removing a
    // file that is not there does no harm.
    std::filesystem::remove(file);
    EXPECT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file) && std::filesystem::exists(file));
}

}  // namespace
}  // namespace zelt::test
