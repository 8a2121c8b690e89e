// The notes page: its tree for the demo patient, reading a note and a group, the View menu in the
// main menu and its views, the text search, sorting, details, the splitters and their settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "NotesPageFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "documents/fNoteST.h"
#include "documents/fNotesBA.h"
#include "foundation/uConst.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Works the notes tab for the demo patient through its tree, list, menus and dialogs, and compares
// captions, row order and the calls the host received. ShowNotes opens the page, menu clicks
// change the view, and a text search narrows the view that is current. The modal handler logs the
// caption of each window and then lets FDialog answer it, or cancels it when none is set. The
// host's call log grows throughout a test, so checks look at its last entry or at what was added
// after a remembered size.
class NotesTab : public NotesPage {
protected:
    // The dialogs the views open: a test sets the answer per dialog class; others are cancelled.
    std::function<ui::TModalResult(ui::TCustomForm&)> FDialog;
    // Captions in the order the windows opened, cancelled ones included. Tests clear the list
    // before an action to see only the windows that action opens.
    std::vector<std::string> FDialogs;
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        FDialogs.push_back(Form.Caption());
        return FDialog ? FDialog(Form) : ui::mrCancel;
    }};

    // Keeps each tree line up to its first space, so the dots that show the depth stay. In
    // "..4707" the two dots place the entry one level below ".4705".
    std::vector<std::string> IDs() const {
        std::vector<std::string> out;
        for (const std::string& line : Shape()) out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
};

TEST_F(NotesTab, ListsUnsignedAndUncosignedFirstThenTheViewAndShowsTheFirstUnsignedNote) {
    ShowNotes();
    // The unsigned group 2 and the uncosigned group 3 come before the view's own group 1. Note
    // 4709 is listed twice, under 3 and again under 1, while 4707 and 4706 are nested below 4705.
    EXPECT_EQ(IDs(), (Lines{"2", ".4708", "3", ".4709", "1", ".4709", ".4705", "..4707", "..4706", ".4004", ".4704",
                            ".4710", ".4702", "..4703", ".4711", ".4701"}));
    EXPECT_EQ(Page().stNotes->Caption(), "Last 100 Signed Notes (Total: 11)");
    // the first unsigned note is shown with its title line
    EXPECT_EQ(Page().lstNotes->ItemID(), "4708");
    EXPECT_NE(Page().stTitle->Caption().find("\tHOSPITALIST PROGRESS NOTE, 3 NORTH MEDICINE, TALLIS,MAREN  ("),
              std::string::npos)
        << Page().stTitle->Caption();
    EXPECT_NE(NoteText().find("A/P: (to be completed)"), std::string::npos);
    // A list with exactly one element also proves that the total was asked for only once while the
    // page opened.
    EXPECT_EQ(FirstParams("QBCNOTE GET TOTAL"), (Lines{NotesPatient}));
}

TEST_F(NotesTab, ChoosingANoteFetchesItsTextAndBroadcastsItWithItsImageCount) {
    ShowNotes();
    Select("4704");
    EXPECT_NE(NoteText().find("Left shin ulcer photographed"), std::string::npos);
    // Opening the page has already fetched the first unsigned note, so only the last call belongs
    // to this selection.
    EXPECT_EQ(FirstParams("DNX GET RECORD TEXT").back(), "4704");
    // the broadcast goes out after the note shows: wait for the chosen note's, not the first one's
    const auto chosenSent = [this] {
        // One copy of the events is taken for both the empty check and the comparison. The caret
        // after 4704 in the prefix keeps a longer number from matching.
        const Lines events = FEvents.Events();
        return !events.empty() && events.back().rfind("RPT^ZELT^100001^DNX^4704^", 0) == 0;
    };
    ASSERT_TRUE(ui::test::WaitFor(chosenSent)) << (FEvents.Events().empty() ? "" : FEvents.Events().back());
    EXPECT_EQ(FEvents.Events().back(), "RPT^ZELT^100001^DNX^4704^^^^^^^^2") << "piece 10 carries the note's image count";
    EXPECT_FALSE(Page().lvNotes->Visible());
}

TEST_F(NotesTab, ChoosingAGroupListsItsNotesAndShowsTheFirst) {
    ShowNotes();
    Select("1");
    EXPECT_TRUE(Page().lvNotes->Visible());
    EXPECT_EQ(Page().lvNotes->ItemIndex(), 0) << "the first row is shown";
    ASSERT_GT(Page().lvNotes->Items()->Count(), 5);
    // newest first, by the hidden date column; the mark sits on Date
    EXPECT_EQ(Page().ColumnImage(0), IMG_DESCENDING);
    // SubItems leaves out the first column, so index 5 is column 6, which holds the note number.
    // The newest note, 4709, heads the list.
    EXPECT_EQ((*Page().lvNotes->Items()->Item(0)->SubItems())[5], "4709");
    // the demo physician's view shows subjects: title and subject a fifth of the width each
    ASSERT_TRUE(Page().CurrentContext().ShowSubject);
    EXPECT_EQ(Page().lvNotes->Columns()->Items(1)->Width(), Page().lvNotes->ClientWidth() / 5);
    EXPECT_EQ(Page().lvNotes->Columns()->Items(2)->Width(), Page().lvNotes->ClientWidth() / 5);
    // A click on the column already sorted by reverses its direction, which brings the oldest
    // note, 4701, to the top.
    Page().lvNotesColumnClick(0);
    EXPECT_EQ(Page().ColumnImage(0), IMG_ASCENDING);
    EXPECT_EQ((*Page().lvNotes->Items()->Item(0)->SubItems())[5], "4701");
    // A newly chosen column starts ascending and takes the mark away from Date. Column 3 is read
    // below as SubItems index 2.
    Page().lvNotesColumnClick(3);  // author
    EXPECT_EQ(Page().ColumnImage(0), IMG_NONE);
    EXPECT_EQ(Page().ColumnImage(3), IMG_ASCENDING);
    EXPECT_EQ(Page().CurrentContext().SortBy, "A");
    EXPECT_EQ((*Page().lvNotes->Items()->Item(0)->SubItems())[2].substr(0, 5), "Quill");
}

TEST_F(NotesTab, TheViewMenuJoinsTheMainMenuWhileTheTabShows) {
    ShowNotes();
    ui::TMainMenu* menu = FFrame->Menu();
    // Fetches the top items again on each call, so the same helper sees the menu before and after
    // the tab changes. It compares pointers because the page and the frame each have their own
    // mnuView.
    auto shown = [&](ui::TMenuItem* Item) {
        const std::vector<ui::TMenuItem*> top = menu->TopItems();
        return std::find(top.begin(), top.end(), Item) != top.end();
    };
    EXPECT_TRUE(shown(Page().mnuView));
    EXPECT_FALSE(shown(FFrame->mnuView));
    EXPECT_EQ(Page().mnuChartSurgery->Visible(), FFrame->TabExists(CT_SURGERY));
    FFrame->SetActiveTab(CT_COVER);
    // The page change may finish after SetActiveTab returns, so the menu is looked at only once
    // the cover page is showing.
    ASSERT_TRUE(ui::test::WaitFor([&] { return ShownPage() == CT_COVER; }));
    EXPECT_FALSE(shown(Page().mnuView));
    EXPECT_TRUE(shown(FFrame->mnuView));
}

TEST_F(NotesTab, CannedViewsSetTheirCaptions) {
    ShowNotes();
    Page().mnuViewAll->Click();
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)");
    Page().mnuViewUnsigned->Click();
    // The total stays at 11 although this view lists only two notes, so it does not count the rows
    // shown.
    EXPECT_EQ(Page().stNotes->Caption(), "All Unsigned Notes for TALLIS,MAREN (Total: 11)");
    EXPECT_EQ(IDs(), (Lines{"3", ".4709", "2", ".4708"}));
    Page().mnuViewUncosigned->Click();
    EXPECT_EQ(Page().stNotes->Caption(), "All Uncosigned Notes for TALLIS,MAREN (Total: 11)");
}

TEST_F(NotesTab, AnAuthorViewCancelledKeepsTheViewAndConfirmedListsTheAuthorsNotes) {
    ShowNotes();
    // Leaves the opening view first, so the caption checked after the cancel could not come from a
    // fall back to "Last 100 Signed Notes".
    Page().mnuViewAll->Click();
    FDialogs.clear();
    Page().mnuViewByAuthor->Click();
    EXPECT_EQ(FDialogs, (Lines{"List Signed Notes by Author"}));
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)");
    FDialog = [](ui::TCustomForm& Form) {
        // A cast to a reference throws if a different window opens, so a wrong dialog cannot pass
        // unnoticed. The result fields are filled in directly instead of working the controls.
        auto& dialog = dynamic_cast<TfrmNotesByAuthor&>(Form);
        dialog.FChanged = true;
        dialog.FAuthor = 1202;
        dialog.FAuthorName = "QUILLER,JONAS";
        return ui::mrOk;
    };
    Page().mnuViewByAuthor->Click();
    EXPECT_EQ(Page().CurrentContext().Status, "4");
    EXPECT_EQ(Page().CurrentContext().Author, 1202);
    EXPECT_NE(Page().stNotes->Caption().find("Signed Notes for "), std::string::npos) << Page().stNotes->Caption();
    EXPECT_NE(std::find(IDs().begin(), IDs().end(), ".4704"), IDs().end());
}

TEST_F(NotesTab, TheTextSearchKeepsMatchesAndTheirParentsAndFetchesOnlyDocuments) {
    ShowNotes();
    Page().mnuViewAll->Click();
    FDialog = [](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<TfrmNotesSearchText*>(&Form)) {
            dialog->edtSearchText->SetText("pharmacy");
            dialog->cmdOK->Click();
        }
        return ui::mrOk;
    };
    // Marks how many texts were fetched so far. The entries before this point are erased below,
    // leaving only those of the search and of the note shown after it.
    const size_t before = FirstParams("DNX GET RECORD TEXT").size();
    FDialogs.clear();
    Page().mnuSearchForText->Click();
    EXPECT_EQ(FDialogs, (Lines{"Search for Text (Within Current View)"}));
    const Lines ids = IDs();
    // the entry matches; its interdisciplinary parent stays so the entry keeps its place
    EXPECT_NE(std::find(ids.begin(), ids.end(), "..4707"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), ".4705"), ids.end());
    // A note without the word has to disappear, otherwise a search that filtered nothing would
    // also pass.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), ".4704"), ids.end());
    Lines fetched = FirstParams("DNX GET RECORD TEXT");
    fetched.erase(fetched.begin(), fetched.begin() + static_cast<long>(before));
    // Group rows have small numbers such as 1, 2 and 3 and the demo notes have four digits, so 100
    // separates them. A piece that is not a number makes stoi throw, which fails the test as well.
    for (const std::string& ien : fetched) EXPECT_GT(std::stoi(ien), 100) << "a tree row was fetched as a document";
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes, containing \"pharmacy\" (Total: 11)");
    EXPECT_TRUE(Page().GlobalSearch);
}

TEST_F(NotesTab, AGroupedViewScansNoRootOrGroupRow) {
    ShowNotes();
    // Grouping by "A" puts group rows between the root and the notes, and the scan has to pass
    // over those too.
    TDNXContext grouped;
    grouped.Status = "1";
    grouped.GroupBy = "A";
    grouped.SearchString.clear();
    Page().SetViewContext(grouped);
    ASSERT_NE(IDs().front(), "1") << "the test needs a view whose root is not the first line";
    FDialog = [](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<TfrmNotesSearchText*>(&Form)) {
            dialog->edtSearchText->SetText("ulcer");
            dialog->cmdOK->Click();
        }
        return ui::mrOk;
    };
    const size_t before = FirstParams("DNX GET RECORD TEXT").size();
    Page().mnuSearchForText->Click();
    Lines fetched = FirstParams("DNX GET RECORD TEXT");
    fetched.erase(fetched.begin(), fetched.begin() + static_cast<long>(before));
    for (const std::string& ien : fetched) EXPECT_GT(std::stoi(ien), 100) << ien;
    const Lines ids = IDs();
    // Looks for the number anywhere in the id, because the grouping changes how many dots stand
    // before it.
    EXPECT_NE(std::find_if(ids.begin(), ids.end(), [](const std::string& id) { return id.find("4704") != std::string::npos; }),
              ids.end());
}

TEST_F(NotesTab, TheScanSaysHowManyOfTheNotesItHasScannedAndTheMatchesSoFar) {
    ShowNotes();
    Page().mnuViewAll->Click();
    // every other note the host is asked for matches; the status stands while it is asked
    std::vector<std::string> statuses;
    int asked = 0;
    // Replaces the host's answer for this call. The caption is stored before the reply is made, so
    // each status shows the matches found before that note.
    FHost.On("DNX GET RECORD TEXT", [&](const devserver::Request&) {
        statuses.push_back(Page().stNotes->Caption());
        // Odd calls match and even calls do not: the first reply contains the word, the second
        // does not, the third does again.
        return devserver::Reply::Lines({++asked % 2 ? "a pharmacy visit" : "nothing of it"});
    });
    FDialog = [](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<TfrmNotesSearchText*>(&Form)) {
            dialog->edtSearchText->SetText("pharmacy");
            dialog->cmdOK->Click();
        }
        return ui::mrOk;
    };
    Page().mnuSearchForText->Click();
    // the view's 11 notes, each asked once while its step is shown; the note shown afterwards is
    // asked once more
    ASSERT_EQ(statuses.size(), 12u);
    EXPECT_EQ(statuses[0], "Scanning 1 of 11, 0 matches");
    EXPECT_EQ(statuses[1], "Scanning 2 of 11, 1 match");
    EXPECT_EQ(statuses[2], "Scanning 3 of 11, 1 match");
    // Calls 1, 3, 5, 7 and 9 have matched by now. The eleventh will match too, but its reply has
    // not been given when the status is recorded.
    EXPECT_EQ(statuses[10], "Scanning 11 of 11, 5 matches");
}

TEST_F(NotesTab, AStoppedSearchSaysSoAndKeepsTheNotesNotScanned) {
    ShowNotes();
    Page().mnuViewAll->Click();
    const size_t notes = Shape().size();
    FDialog = [](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<TfrmNotesSearchText*>(&Form)) {
            dialog->edtSearchText->SetText("zzz");
            dialog->cmdOK->Click();
            SearchTextStopFlag = true;  // pressed before the first note is scanned
        }
        return ui::mrOk;
    };
    Page().mnuSearchForText->Click();
    EXPECT_EQ(Page().stNotes->Caption(), "Search for \"zzz\" was stopped! (Total: 11)");
    // No note contains "zzz", so an unchanged row count shows that notes which were not scanned
    // are kept and not treated as misses.
    EXPECT_EQ(Shape().size(), notes);
    Page().mnuViewAll->Click();
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)") << "the next view is not stopped";
}

TEST_F(NotesTab, DetailsReplaceTheTextAndComeBack) {
    ShowNotes();
    Select("4702");
    Page().mnuViewDetail->Click();
    EXPECT_TRUE(Page().mnuViewDetail->Checked());
    EXPECT_EQ(FirstParams("DNX DETAILED DISPLAY").back(), "4702");
    // The item is a toggle: the second click clears the check mark and brings the note's text
    // back.
    Page().mnuViewDetail->Click();
    EXPECT_FALSE(Page().mnuViewDetail->Checked());
    EXPECT_NE(NoteText().find("Annual review."), std::string::npos);
}

TEST_F(NotesTab, SavingTheDefaultViewAsksAndStoresItOnTheHost) {
    ShowNotes();
    Page().mnuViewAll->Click();
    FAnswer = [](const ui::TMessageBoxRequest& Box) {
        return Box.Caption == "Warning" ? ui::mrYes : ui::mrYes;
    };
    Page().mnuViewSaveAsDefault->Click();
    // Both questions are expected in this order, the warning first and the replacement of the
    // defaults second.
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[1].Text, "Replace current defaults?");
    EXPECT_EQ(Page().DefaultContext().Status, "1");
    EXPECT_EQ(CountOf("QBWDNX SAVE DNX CONTEXT"), 1u);
    // Moves to another view first, so that the return to the default has something to change.
    Page().mnuViewUnsigned->Click();
    Page().mnuViewReturnToDefault->Click();
    EXPECT_EQ(Page().CurrentContext().Status, "1");
}

TEST_F(NotesTab, SplittersKeepTheirLimitsAndTheSettingsComeBack) {
    ShowNotes();
    // A width of 40 is meant to lie below the minimum, and ResizeAll brings the panel back up to
    // that limit.
    Page().pnlLeft->SetWidth(40);
    Page().ResizeAll();
    EXPECT_EQ(Page().pnlLeft->Width(), MIN_DRAWER_WIDTH);
    Page().LoadUserSettings(0, 260, 0, 0);
    int d = 0, h = 0, l = 0, v = 0;
    Page().SaveUserSettings(d, h, l, v);
    EXPECT_EQ(h, 260);
    // The lower splitter may not go further down than leaves MIN_VOK_HEIGHT for the panel beneath
    // it.
    EXPECT_LE(v, Page().ClientHeight() - MIN_VOK_HEIGHT);
    const int drawers = d;
    // Zeros mean no stored value, so the 260 set before and the drawer size read before must both
    // come back unchanged.
    Page().LoadUserSettings(0, 0, 0, 0);  // a 0 keeps each where it is
    Page().SaveUserSettings(d, h, l, v);
    EXPECT_EQ(h, 260);
    EXPECT_EQ(d, drawers);
}

TEST_F(NotesTab, ANoteInProgressHoldsTheChangeUntilItIsSaved) {
    ShowNotes();
    // Sets the editing state directly without creating a note on the host, which is enough for the
    // page to treat the first row as being written.
    Page().SetEditingIndex(0);
    Page().memNewNote->SetText("");
    // the empty note's question is answered No: it stays, and so does the patient
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    std::string why;
    EXPECT_FALSE(Page().AllowContextChange(why));
    // An index of -1 means that nothing is being edited, so the same request now succeeds although
    // FAnswer would still say No.
    Page().SetEditingIndex(-1);
    why.clear();
    EXPECT_TRUE(Page().AllowContextChange(why));
}

TEST_F(NotesTab, Screenshot) {
    ShowNotes();
    Select("1");
    const std::string file = (std::filesystem::current_path() / "notes-tab.png").string();
    // Deletes a picture left by an earlier run, so the size check can only be met by the one saved
    // now.
    std::filesystem::remove(file);
    // Asserted because file_size throws when the file does not exist.
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt::test
