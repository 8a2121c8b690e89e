// The small document dialogs through the modal handler against the in-process host: the deletion
// reason, the boilerplate choice, the interdisciplinary parent with the host's refusal, and the
// author and date range of the signed-note views, each with the answer it gives.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DocDialogsFixture.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteDR.h"
#include "documents/fNoteIDParents.h"
#include "documents/fNotesBA.h"
#include "documents/fNotesBD.h"
#include "documents/fNotesBP.h"
#include "documents/uDocTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

TEST_F(DocDialogs, ADocumentThatNeedsNoReasonAsksNothing) {
    const std::string unsigned_ = Ien("status = 'UNSIGNED'");
    // Ien gives '' when no document fits, and std::stoi throws on that, so the check comes first.
    ASSERT_FALSE(unsigned_.empty());
    // the test main fails any window nobody answers
    EXPECT_EQ(SelectDeleteReason(std::stoi(unsigned_)), "");
}

TEST_F(DocDialogs, TheDeletionReasonIsPrivacyAdministrativeOrCancel) {
    const int signed_ = std::stoi(Ien("status = 'COMPLETED'"));
    struct Case {
        int Choice;  // 0 none, 1 privacy, 2 administrative
        bool Ok;
        const char* Want;
    };
    // Cancel wins over a choice already made: {1, false} selects privacy and still gives CANCEL.
    const Case cases[] = {{1, true, "P"}, {2, true, "A"}, {1, false, "CANCEL"}, {0, false, "CANCEL"}};
    for (const Case& c : cases) {
        // The handler takes the place of the user while SelectDeleteReason runs the dialog: it
        // gets the open form, sets the choice and clicks. It returns mrNone because the button
        // clicked has already decided the result.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNoteDelReason>(Form);
            EXPECT_EQ(form.Caption(), "Reason for Deletion");
            if (c.Choice == 1) form.radPrivacy->SetChecked(true);
            if (c.Choice == 2) form.radAdmin->SetChecked(true);
            (c.Ok ? form.cmdOK : form.cmdCancel)->Click();
            return ui::mrNone;
        });
        EXPECT_EQ(SelectDeleteReason(signed_), c.Want) << c.Choice << c.Ok;
    }
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(DocDialogs, OKWithoutAReasonKeepsTheDialogOpen) {
    const int signed_ = std::stoi(Ien("status = 'COMPLETED'"));
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNoteDelReason>(Form);
        form.cmdOK->Click();
        EXPECT_EQ(FBoxes, (std::vector<std::string>{
                              "Reason Required: A reason must be selected, otherwise press cancel."}));
        // The refused click must leave OKPressed false and the form usable, as the same form then
        // accepts the second OK.
        EXPECT_FALSE(form.OKPressed);
        form.radAdmin->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(SelectDeleteReason(signed_), "A");
}

TEST_F(DocDialogs, TheBoilerplateChoiceAndEscapeIgnoring) {
    struct Case {
        int Choice;  // 0 ignore, 1 append, 2 replace
        bool Escape;
        int Want;
    };
    // Escape means ignore whatever is chosen: {2, true} selects replace and still answers 0. The
    // key goes to radReplace in both Escape rows, also when append is the chosen one.
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {2, true, 0}, {1, true, 0}};
    rtl::TStringList text;
    text.Add("S: boilerplate");
    for (const Case& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotesBP>(Form);
            EXPECT_EQ(form.Caption(), "Boilerplate Text");
            EXPECT_TRUE(form.radIgnore->Checked());
            if (c.Choice == 1) form.radAppend->SetChecked(true);
            if (c.Choice == 2) form.radReplace->SetChecked(true);
            if (c.Escape)
                ui::test::KeyUp(form.radReplace, ui::VK_ESCAPE);
            else
                form.cmdClose->Click();
            return ui::mrNone;
        });
        EXPECT_EQ(QueryBoilerPlate(&text), c.Want) << c.Choice << c.Escape;
    }
}

TEST_F(DocDialogs, ThePreviewShowsTheBoilerplateWithoutPrinting) {
    rtl::TStringList text;
    text.Add("S: boilerplate line");
    std::vector<std::string> shown;
    // Runs twice, one call inside the other: first with the boilerplate dialog, whose
    // cmdPreview->Click() opens the report box and so enters the handler again before the click
    // returns. The report box must be recognised first, since As would throw on it.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            shown.push_back(box->Caption());
            shown.push_back(box->cmdPrint->Visible() ? "print" : "no print");
            box->Close();
            return ui::mrNone;
        }
        auto& form = As<TfrmNotesBP>(Form);
        form.cmdPreview->Click();
        form.cmdClose->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(QueryBoilerPlate(&text), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Boilerplate Text Preview", "no print"}));
}

TEST_F(DocDialogs, TheParentChooserListsDocumentsNewestFirstAndHearsTheHost) {
    std::unique_ptr<ui::TForm> owner = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(owner.get());
    tree->SetParent(owner.get());
    const std::string older = Ien("status = 'COMPLETED' AND addendum_to IS NULL AND id_parent IS NULL");
    // Ien takes the lowest number that fits, so asking for one above older gives a second,
    // different document. Both are taken from the host's store, because the host is asked about
    // them when OK is clicked.
    const std::string newer =
        Ien("status = 'COMPLETED' AND addendum_to IS NULL AND id_parent IS NULL AND ien > " + older);
    ASSERT_FALSE(newer.empty());
    // Builds a caret-separated document row: piece 1 is the number, 2 the title, 3 the date, 5 the
    // author, 13 the mark for children and 14 the parent. A parent of "1" is given to the two
    // documents that are not below another.
    auto line = [](const std::string& ID, const std::string& Title, const std::string& Date, const std::string& Kids,
                   const std::string& Parent) {
        return ID + "^" + Title + "^" + Date + "^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^^0^^" + Kids +
               "^" + Parent + "^";
    };
    rtl::TStringList source, lines;
    // The older note is added first, so newest first can't come from the order of the input alone.
    // The addendum and the entry under the newer note are there to be left out of the chooser.
    source.Add(line(older, "OLDER NOTE", "3261101.09", "+", "1"));
    source.Add(line("9001", "Addendum to OLDER NOTE", "3261102.09", "", older));
    source.Add(line(newer, "NEWER NOTE", "3261201.09", "", "1"));
    source.Add(line("9002", "ENTRY", "3261202.09", ">", newer));
    TDNXContext context;
    context.Status = "1";
    CreateListItemsForDocumentTree(&lines, &source, 1, "", true, CT_NOTES);
    BuildDocumentTree2(&lines, tree, context, CT_NOTES);
    // the newer one is refused by the host as deleted, then the older one is taken
    FHost.DataStore().Execute("UPDATE document SET status = 'DELETED' WHERE ien = " + newer);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto& form = As<TfrmNoteIDParents>(Form);
        EXPECT_EQ(form.Caption(), "Attach to Interdisciplinary Note");
        EXPECT_EQ(form.lstIDParents->Items()->Count(), 2);
        // GoogleTest's ASSERT macros return without a value and so can't be used in a handler that
        // returns a result; this check keeps the index calls below from running on a short list.
        if (form.lstIDParents->Items()->Count() != 2) return ui::mrCancel;
        EXPECT_EQ(form.lstIDParents->Items()->Strings(0),
                  newer + "^Dec 01,26  NEWER NOTE, 3 NORTH, Tallis,Maren^3261201.09");
        EXPECT_EQ(Piece(form.lstIDParents->Items()->Strings(1), '^', 1), older);
        form.lstIDParents->SetItemIndex(0);
        form.cmdOK->Click();
        EXPECT_EQ(FBoxes, (std::vector<std::string>{"Attachment failed: This document has been deleted."}));
        // The refusal left the dialog open, so a second choice can be made in the same form. The
        // final answer, older, also shows that the refused number isn't kept.
        form.lstIDParents->SetItemIndex(1);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(SelectParentNodeFromList(tree), older);
}

TEST_F(DocDialogs, AParentListWithoutDocumentsCancelsEmpty) {
    std::unique_ptr<ui::TForm> owner = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(owner.get());
    tree->SetParent(owner.get());
    // The rows share one text and differ by image alone: top level, closed group,
    // interdisciplinary children and addendum. None of these counts as a possible parent, so the
    // list stays empty.
    for (int image : {IMG_TOP_LEVEL, IMG_GROUP_SHUT, IMG_ID_CHILD, IMG_ID_CHILD_ADD, IMG_ADDENDUM})
        tree->Items()->Add(nullptr, "row")->SetImageIndex(image);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNoteIDParents>(Form);
        EXPECT_EQ(form.lstIDParents->Items()->Count(), 0);
        form.cmdCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(SelectParentNodeFromList(tree), "");
}

TEST_F(DocDialogs, TheAuthorDialogStartsAtTheUserOrTheContextsAuthor) {
    struct Case {
        int64_t ContextAuthor;
        bool Ascending;
        int64_t Selected;
    };
    // A context author of 0 means none is set, and the dialog then starts at 1201, the user; 1202
    // in the second row is taken as it is.
    const Case cases[] = {{0, true, 1201}, {1202, false, 1202}};
    for (const Case& c : cases) {
        TDNXContext context;
        context.Author = c.ContextAuthor;
        context.TreeAscending = c.Ascending;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotesByAuthor>(Form);
            EXPECT_EQ(form.Caption(), "List Signed Notes by Author");
            EXPECT_EQ(form.cboAuthor->ItemIEN(), c.Selected);
            EXPECT_EQ(form.radSort->ItemIndex(), c.Ascending ? 0 : 1);
            // Set to ascending in both rows, so the second one shows that the answer follows the
            // dialog and not the descending order of the context.
            form.radSort->SetItemIndex(0);
            form.cmdOK->Click();
            return ui::mrNone;
        });
        TAuthorContext answer;
        SelectAuthor(10, context, answer);
        EXPECT_TRUE(answer.Changed);
        EXPECT_EQ(answer.Author, c.Selected);
        EXPECT_FALSE(answer.AuthorName.empty());
        EXPECT_TRUE(answer.Ascending);
    }
}

TEST_F(DocDialogs, TheAuthorDialogRefusesNoAuthorAndCancelAnswersNothing) {
    TDNXContext context;
    context.TreeAscending = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotesByAuthor>(Form);
        form.cboAuthor->SetItemIndex(-1);
        form.cmdOK->Click();
        EXPECT_EQ(FBoxes,
                  (std::vector<std::string>{"Missing Author: Select a progress note author or press Cancel."}));
        // Changed just before Cancel, so the ascending answer below has to come from the context
        // and not from the form.
        form.radSort->SetItemIndex(1);
        form.cmdCancel->Click();
        return ui::mrNone;
    });
    TAuthorContext answer;
    // A value is planted so that the check for 0 proves the answer is cleared on Cancel.
    answer.Author = 77;
    SelectAuthor(10, context, answer);
    EXPECT_FALSE(answer.Changed);
    EXPECT_EQ(answer.Author, 0);
    EXPECT_EQ(answer.AuthorName, "");
    EXPECT_TRUE(answer.Ascending) << "as the context had it";
}

TEST_F(DocDialogs, TheDateRangeIsConvertedByTheHostAndABackwardRangeRefused) {
    struct Case {
        const char* Begin;   // typed
        const char* End;     // nullptr: as the dialog starts
        bool Accepted;
    };
    // A null End leaves the field alone and "" clears it, which gives different ends: today in the
    // first case, 0 in the second. So T-7 with a cleared end begins after its end and is refused,
    // while 0 and 0 pass.
    const Case cases[] = {
        {"T-30", nullptr, true},   // the end starts as "TODAY"
        {"TODAY", "T-1", false},   // begin after end
        {"T-7", "", false},        // a cleared end is 0
        {"", "", true},            // both empty: both 0
    };
    for (const Case& c : cases) {
        // The boxes pile up across the rows, and the comparison below is with the whole list.
        FBoxes.clear();
        TDNXContext context;
        context.TreeAscending = false;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotesByDate>(Form);
            EXPECT_EQ(form.Caption(), "List Signed Notes by Date Range");
            EXPECT_EQ(form.calEndDate->Text(), "TODAY");
            form.calBeginDate->SetText(c.Begin);
            if (c.End) form.calEndDate->SetText(c.End);
            form.cmdOK->Click();
            if (!c.Accepted) {
                EXPECT_EQ(FBoxes, (std::vector<std::string>{
                                      "Error in Date Range: Enter valid beginning and ending dates or press Cancel."}));
                form.cmdCancel->Click();
            }
            return ui::mrNone;
        });
        TNoteDateRange range;
        SelectNoteDateRange(10, context, range);
        EXPECT_EQ(range.Changed, c.Accepted) << c.Begin;
        // After a refusal and Cancel the range must hold nothing typed, not even a begin date that
        // was valid by itself.
        if (!c.Accepted) {
            EXPECT_EQ(range.BeginDate, "");
            EXPECT_EQ(range.WQBeginDate, 0);
            continue;
        }
        EXPECT_EQ(range.BeginDate, c.Begin);
        EXPECT_EQ(range.EndDate, c.End ? c.End : "TODAY");
        if (std::string(c.Begin).empty()) {
            EXPECT_EQ(range.WQBeginDate, 0);
            EXPECT_EQ(range.WQEndDate, 0);
        } else {
            // 3000000 is where the year 2000 starts in the WQ form (300 + 1700). The texts are
            // relative to today, so the test checks a lower bound and the order but no exact date.
            EXPECT_GT(range.WQBeginDate, 3000000);
            EXPECT_LT(range.WQBeginDate, range.WQEndDate);
        }
        EXPECT_FALSE(range.Ascending);
    }
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(DocDialogs, TabbingIntoTheChoicesLandsOnTheChosenOneAndShiftTabLeavesForOK) {
    rtl::TStringList text;
    std::vector<std::string> focused;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotesBP>(Form);
        form.radAppend->SetChecked(true);
        form.cmdPreview->SetFocus();
        // The first Shift+Tab must land on radAppend because it is the chosen one, and the next
        // must leave the whole group at once instead of stepping to another radio button.
        ui::test::PressKeyInWindow(&form, ui::VK_TAB, ui::ssShift);  // back into the choices
        focused.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "");
        ui::test::PressKeyInWindow(&form, ui::VK_TAB, ui::ssShift);  // out of them
        focused.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "");
        form.cmdClose->Click();
        return ui::mrNone;
    });
    // Moving the focus must not change the choice: append is still the answer.
    EXPECT_EQ(QueryBoilerPlate(&text), 1);
    EXPECT_EQ(focused, (std::vector<std::string>{"radAppend", "cmdClose"}));
}

}  // namespace zelt::test
