// The reminder tree against the in-process host: the folder choice read once and written only
// when it changes, the filing of reminders by status and folder, the restore rules, the pictures,
// the popup rules, the reminder menu built and rebuilt in place with its caches, the report boxes'
// titles, and reference pages opened only for web addresses.
#include <gtest/gtest.h>

#include <memory>

#include "RemindersFixture.h"
#include "controls/QBCtrlsMenus.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "reminders/uReminders.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Records what would have been started instead of starting it.
class RecordingLauncher : public rtl::IProcessLauncher {
public:
    // Joins program and arguments with blanks into one line that a test can search, and returns
    // true so the caller takes the start as successful. The process id is not filled in.
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t*) override {
        std::string line = Program;
        for (const std::string& a : Arguments) line += " " + a;
        Started.push_back(line);
        return true;
    }
    Strings Started;
};

class ReminderTreeTest : public RemindersTest {
protected:
    // The reminder data outlives a single test, so it is reset first; otherwise a folder choice or
    // list from an earlier test would shape this tree. The form owns the tree, and the bounds give
    // its rows real positions for the popup tests.
    ReminderTreeTest() {
        ResetReminderTreeData();
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 400, 600);
        FTree = rtl::Create<TQBTreeView>(FForm.get());
        FTree->SetParent(FForm.get());
        FTree->SetBounds(0, 0, 400, 600);
    }
    // The form goes first and takes the tree with it, so the data is reset when no tree of this
    // test is left.
    ~ReminderTreeTest() override {
        FForm.reset();
        ResetReminderTreeData();
    }

    // Evaluations put straight into the list: IEN, status and dialog flag.
    static void Evaluated(const std::string& Ien, const std::string& Name, const std::string& Status,
                          const std::string& Dialog = "0", const std::string& Due = "") {
        // Fills the caret pieces in the order IEN, name, due date, last date, priority, status,
        // dialog flag. The last date stays empty and the priority is 2, so tests that need others
        // add the whole line themselves.
        EvaluatedReminders->Add(Ien + "^" + Name + "^" + Due + "^^2^" + Status + "^" + Dialog);
    }

    // "name" of each node, indented by level, in tree order.
    Strings Outline() const {
        Strings lines;
        for (ui::TTreeNode* node = FTree->Items()->GetFirstNode(); node; node = node->GetNext())
            lines.push_back(std::string(2 * node->Level(), ' ') + node->Text());
        return lines;
    }
    // Matches the first piece of the node data: "C" with a folder or category number, such as
    // "C-2" for Due, or "R" with a reminder's IEN. Gives null when no node has it. A reminder
    // filed in several folders has several nodes with the same ID; to pick one of them, search by
    // its path instead.
    TQBTreeNode* Find(const std::string& Id) const {
        return static_cast<TQBTreeNode*>(FTree->FindPieceNode(Id, 1));
    }

    std::unique_ptr<ui::TForm> FForm;
    TQBTreeView* FTree = nullptr;
};

// A reminder open in a dialog, busy or not.
class OpenReminder : public TReminder {
public:
    // Busy is fixed at construction and answered through Processing, which lets a test choose
    // between a reminder being worked on and one merely open. AddData contributes nothing.
    OpenReminder(const std::string& Data, bool Busy) : TReminder(Data), FBusy(Busy) {}
    bool Processing() const override { return FBusy; }
    int AddData(rtl::TStrings*, bool, bool) override { return 0; }
    bool FBusy;
};

// Lists one level only; a submenu has to be passed itself. A disabled entry is marked " (off)", so
// one comparison covers both text and state.
Strings Captions(ui::TMenuItem* Item) {
    Strings captions;
    for (int i = 0; i < Item->Count(); ++i)
        captions.push_back(Item->Items(i)->Caption() + (Item->Items(i)->Enabled() ? "" : " (off)"));
    return captions;
}

}  // namespace

TEST_F(ReminderTreeTest, TheFolderChoiceIsReadOnceAndWrittenOnlyWhenItChanges) {
    // the physician's stored choice is Due, Applicable and Other Categories
    EXPECT_EQ(GetRemFolders(), (TRemFolders{rfDue, rfApplicable, rfOther}));
    EXPECT_EQ(GetRemFolders(), (TRemFolders{rfDue, rfApplicable, rfOther}));
    EXPECT_EQ(CallsOf("QBQQKY GET FOLDERS").size(), 1u);

    // The same set as the one read, so nothing is sent.
    SetRemFolders({rfDue, rfApplicable, rfOther});
    EXPECT_TRUE(CallsOf("QBQQKY SET FOLDERS").empty());

    SetRemFolders({rfOther, rfEvaluated, rfDue});
    ASSERT_EQ(CallsOf("QBQQKY SET FOLDERS").size(), 1u);
    // The letters are written in a fixed order, whatever order the caller names the folders in:
    // Other, Evaluated, Due goes out as "DEO".
    EXPECT_EQ(Literals(CallsOf("QBQQKY SET FOLDERS")[0]), Strings{"DEO"});
    // it is the user's own parameter: read back by a fresh start
    ResetReminderTreeData();
    EXPECT_EQ(GetRemFolders(), (TRemFolders{rfDue, rfEvaluated, rfOther}));
}

// Each letter switches on one folder: D, A, N, E and O. Their order does not matter and other
// characters are skipped, so "x;O,A" gives Applicable and Other Categories.
TEST_F(ReminderTreeTest, AnEmptyReplyShowsNoFolderAndLettersCountAnywhere) {
    const std::pair<std::string, TRemFolders> cases[] = {
        {"", {}}, {"N", {rfNotApplicable}}, {"x;O,A", {rfApplicable, rfOther}}, {"EDNAO", {rfDue, rfApplicable, rfNotApplicable, rfEvaluated, rfOther}}};
    for (const auto& [reply, folders] : cases) {
        // The choice is read once and then kept, so without this reset the second case would still
        // see the first reply.
        ResetReminderTreeData();
        Answer("QBQQKY GET FOLDERS", reply);
        EXPECT_EQ(GetRemFolders(), folders) << reply;
    }
}

// Statuses 1, 3 and 4 all count as due and share picture 2. Statuses 0 and 2 do not, and with only
// D and E chosen they appear just under All Evaluated, with pictures 3 and 4. A reminder that is
// due is listed in both folders.
TEST_F(ReminderTreeTest, RemindersAreFiledByStatusUnderTheChosenFoldersWithTheirPictures) {
    Answer("QBQQKY GET FOLDERS", "DE");
    Evaluated("601", "Flu", "1", "1", "3261201");
    Evaluated("607", "Hepatitis", "3");
    Evaluated("606", "Mood Follow-up", "4");
    Evaluated("608", "Blood Pressure", "0");
    Evaluated("603", "Mammogram", "2");
    BuildReminderTree(FTree);
    EXPECT_EQ(Outline(), (Strings{"Due", "  Flu", "  Hepatitis", "  Mood Follow-up", "All Evaluated", "  Flu",
                                  "  Hepatitis", "  Mood Follow-up", "  Blood Pressure", "  Mammogram"}));
    // the first build opens Due
    EXPECT_TRUE(Find("C-2")->Expanded());
    EXPECT_FALSE(Find("C-5")->Expanded());

    struct Case {
        const char* Id;
        int Image;
    };
    for (const Case& c : {Case{"C-2", 1}, Case{"C-5", 0}, Case{"R601", 2}, Case{"R607", 2}, Case{"R606", 2},
                          Case{"R608", 3}, Case{"R603", 4}}) {
        ui::TTreeNode* node = Find(c.Id);
        ASSERT_NE(node, nullptr) << c.Id;
        EXPECT_EQ(node->ImageIndex(), c.Image) << c.Id;
        // Both indexes have to agree, or a row would change its picture when selected.
        EXPECT_EQ(node->SelectedIndex(), c.Image) << c.Id;
    }
    // the dialog overlay, and the processed one once the reminder was finished
    EXPECT_EQ(Find("R601")->OverlayIndex(), 0);
    // -1 means no overlay, as the dialog flag of this reminder is "0".
    EXPECT_EQ(Find("R608")->OverlayIndex(), -1);
    ProcessedReminders->Add("601^Flu");
    BuildReminderTree(FTree);
    EXPECT_EQ(Find("R601")->OverlayIndex(), 1);

    // the ten pieces: dates formatted, the priority made 2, the build index
    const std::string data = Find("R601")->StringData();
    // The host date counts years from 1700, so 3261201 is 1700 + 326 = 2026, month 12, day 01.
    // Piece 9 is empty because no last date was given.
    EXPECT_EQ(Piece(data, '^', 8), "12/01/2026");
    EXPECT_EQ(Piece(data, '^', 9), "");
    EXPECT_EQ(Piece(data, '^', 5), "2");
    EXPECT_EQ(Piece(data, '^', 10), "1");
}

// The category lines hold ID, kind (C or R), name, parent ID, reminder IEN and dialog flag. An
// empty parent puts the line directly under Other Categories; "703^C^Screening^701^^" goes below
// 701. The reminder keeps the name from this list here, although the evaluation calls it "Flu".
TEST_F(ReminderTreeTest, OtherCategoriesKeepTheEvaluationOrShowTheReminderUnevaluated) {
    Answer("QBQQKY GET FOLDERS", "DO");
    Evaluated("601", "Flu", "1");
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^1");
    OtherReminders->Add("703^C^Screening^701^^");
    OtherReminders->Add("604^R^Tobacco Use Screen^703^604^0");
    OtherReminders->Add("702^C^Mental Health^^^");
    BuildReminderTree(FTree);
    EXPECT_EQ(Outline(), (Strings{"Due", "  Flu", "Other Categories", "  Preventive Care", "    Influenza Immunization",
                                  "    Screening", "      Tobacco Use Screen", "  Mental Health"}));
    // The full path, from the node up to its folder, picks the copy under Other Categories; the
    // plain "R601" would also fit the one under Due.
    ui::TTreeNode* flu = FTree->FindPieceNode("R601;C701;C-6", 1, ';');
    ASSERT_NE(flu, nullptr);
    EXPECT_EQ(flu->ImageIndex(), 2);  // due there too
    // The picture comes from the evaluation, but the dialog flag comes from the category line: the
    // evaluation says "0" for this reminder and the category line "1".
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(flu)->StringData(), '^', 7), "1");
    EXPECT_EQ(Find("R604")->ImageIndex(), 5);  // never evaluated
}

// The selection is restored in two steps: first by the full path, then by the ID alone if that
// path is gone. Comparing the whole path afterwards shows which folder the selected node really
// sits in, which the plain ID could not tell.
TEST_F(ReminderTreeTest, ARebuildKeepsTheSelectionByPathThenByIdAndTheExpandedFolders) {
    Answer("QBQQKY GET FOLDERS", "DA");
    Evaluated("601", "Flu", "1");
    Evaluated("608", "Blood Pressure", "0");
    BuildReminderTree(FTree);
    Find("C-3")->Expand(false);
    FTree->SetSelected(Find("R601"));

    // still in the same place
    BuildReminderTree(FTree);
    ASSERT_NE(FTree->Selected(), nullptr);
    EXPECT_EQ(FTree->GetNodeID(FTree->Selected(), 1, ';'), "R601;C-2");
    EXPECT_TRUE(Find("C-3")->Expanded());

    // moved to another folder: found again by its plain ID
    EvaluatedReminders->SetStrPiece(EvaluatedReminders->IndexOfPiece("601"), 6, "0");
    BuildReminderTree(FTree);
    ASSERT_NE(FTree->Selected(), nullptr);
    EXPECT_EQ(FTree->GetNodeID(FTree->Selected(), 1, ';'), "R601;C-3");
    EXPECT_TRUE(Find("C-3")->Expanded());
}

// An expanded node is remembered as its path from itself up to the folder, joined by ";", with "^"
// between the paths. Screening inside Preventive Care is therefore "C703;C701;C-6". The parents
// come before their children in the list.
TEST_F(ReminderTreeTest, ARebuildReopensNestedCategoriesByTheirPathsAndKeepsTheTopRow) {
    Answer("QBQQKY GET FOLDERS", "DO");
    Evaluated("601", "Flu", "1");
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("703^C^Screening^701^^");
    OtherReminders->Add("604^R^Tobacco Use Screen^703^604^0");
    OtherReminders->Add("705^C^Empty Nested^703^^");
    OtherReminders->Add("702^C^Mental Health^^^");
    OtherReminders->Add("606^R^Depression Screen^702^606^0");
    BuildReminderTree(FTree);
    Find("C-6")->Expand(false);
    Find("C701")->Expand(false);
    Find("C703")->Expand(false);
    // The first build opened Due, so closing it here shows that a later build keeps the user's
    // state and does not open it again.
    Find("C-2")->Collapse(false);
    FTree->SetSelected(Find("R604"));
    EXPECT_EQ(FTree->GetExpandedIDStr(1, ';'), "C-6^C701;C-6^C703;C701;C-6");

    BuildReminderTree(FTree);
    EXPECT_EQ(FTree->GetExpandedIDStr(1, ';'), "C-6^C701;C-6^C703;C701;C-6");
    for (const char* id : {"C-2", "C702"}) EXPECT_FALSE(Find(id)->Expanded()) << id;
    // the reopened categories show the open picture, the others the closed one
    for (const auto& [id, image] : {std::pair<const char*, int>{"C-6", 1}, {"C701", 1}, {"C703", 1}, {"C702", 0},
                                    {"C705", 0}, {"C-2", 0}})
        EXPECT_EQ(Find(id)->ImageIndex(), image) << id;
    ASSERT_NE(FTree->Selected(), nullptr);
    EXPECT_EQ(FTree->GetNodeID(FTree->Selected(), 1, ';'), "R604;C703;C701;C-6");

    // a path whose category moved is not opened elsewhere: Screening now sits under Mental Health
    OtherReminders->Clear();
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^1");
    OtherReminders->Add("702^C^Mental Health^^^");
    // Only the parent piece differs from before. The saved path was "C703;C701;C-6" and the
    // category is now at "C703;C702;C-6", so the two do not match and it stays closed.
    OtherReminders->Add("703^C^Screening^702^^");
    OtherReminders->Add("604^R^Tobacco Use Screen^703^604^0");
    // With nothing selected, only the saved paths can open categories; finding the old selection
    // again by its ID might otherwise open Screening.
    FTree->SetSelected(nullptr);
    BuildReminderTree(FTree);
    EXPECT_EQ(FTree->GetExpandedIDStr(1, ';'), "C-6^C701;C-6");
    EXPECT_FALSE(Find("C703")->Expanded());
    // the top row is found again by its path (a tree one row high scrolls to any row)
    FTree->SetHeight(20);
    FTree->SetTopItem(Find("C702"));
    // Stops the test if scrolling had no effect, since the check after the rebuild would then
    // prove nothing.
    ASSERT_EQ(FTree->TopItem(), Find("C702"));
    BuildReminderTree(FTree);
    EXPECT_EQ(FTree->TopItem(), Find("C702"));
}

// Priorities 1 and 3 are kept and other values, such as 7, become 2. Pieces 8 and 9 are added as
// readable dates, without the time: "3261201.1030" shows as 12/01/2026. Two reminders with equal
// dates have to get equal text. Piece 10 counts the reminders in build order.
TEST_F(ReminderTreeTest, TheTenPiecesKeepPriorities1And3AndFormatSharedDatesAlike) {
    Answer("QBQQKY GET FOLDERS", "D");
    EvaluatedReminders->Add("601^Flu^3261201^3251115^1^1^0");
    EvaluatedReminders->Add("602^Colon^3261201^3251115^3^1^0");
    EvaluatedReminders->Add("603^Lipids^3261201.1030^^7^1^0");
    BuildReminderTree(FTree);
    struct Case {
        const char* Id;
        const char* Priority;
        const char* Due;
        const char* Last;
        const char* Index;
    };
    for (const Case& c : {Case{"R601", "1", "12/01/2026", "11/15/2025", "1"},
                          Case{"R602", "3", "12/01/2026", "11/15/2025", "2"},
                          Case{"R603", "2", "12/01/2026", "", "3"}}) {
        const std::string data = Find(c.Id)->StringData();
        EXPECT_EQ(Piece(data, '^', 5), c.Priority) << c.Id;
        EXPECT_EQ(Piece(data, '^', 8), c.Due) << c.Id;
        EXPECT_EQ(Piece(data, '^', 9), c.Last) << c.Id;
        EXPECT_EQ(Piece(data, '^', 10), c.Index) << c.Id;
        EXPECT_EQ(Piece(data, '^', 2), Find(c.Id)->Text()) << c.Id;
        // The raw host date in piece 3 has to survive next to the formatted one in piece 8. The
        // substr removes the "R", as the evaluated list is keyed by the bare IEN.
        EXPECT_EQ(Piece(data, '^', 3), Piece(EvaluatedReminders->Strings(EvaluatedReminders->IndexOfPiece(
                                                 std::string(c.Id).substr(1))), '^', 3)) << c.Id;
    }
}

// Setting handled to true is how the handler says that no menu is to open, and the tree's
// PopupMenu is then null as well. The cases run on one tree, so a menu set by one click must not
// linger for the next.
TEST_F(ReminderTreeTest, ThePopupOpensNoMenuOnEmptySpaceOtherCategoriesOrAChildlessCategory) {
    Answer("QBQQKY GET FOLDERS", "DO");
    Evaluated("601", "Flu", "1");
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^1");
    OtherReminders->Add("702^C^Mental Health^^^");
    BuildReminderTree(FTree);
    // Categories start closed, and a row inside a closed one has no usable rectangle to click on.
    FTree->FullExpand();
    auto popupAt = [this](ui::TTreeNode* Node) {
        // Far below the tree's height of 600, so no row can be hit there; a node replaces the
        // point with the middle of its own row.
        ui::TPoint at{300, 2000};
        if (Node) {
            const ui::TRect r = Node->DisplayRect(true);
            at = {r.Left + 2, (r.Top + r.Bottom) / 2};
        }
        bool handled = false;
        RemContextPopup(FTree, at, handled);
        return std::make_pair(handled, FTree->PopupMenu());
    };
    FTree->SetSelected(Find("R601"));
    auto [handledEmpty, menuEmpty] = popupAt(nullptr);
    EXPECT_TRUE(handledEmpty);
    EXPECT_EQ(menuEmpty, nullptr);
    // A click on empty space leaves the selection as it was.
    EXPECT_EQ(FTree->Selected(), Find("R601"));

    for (const char* id : {"C-6", "C702"}) {
        auto [handled, menu] = popupAt(Find(id));
        EXPECT_TRUE(handled) << id;
        EXPECT_EQ(menu, nullptr) << id;
    }
    auto [handledCat, menuCat] = popupAt(Find("C701"));
    EXPECT_FALSE(handledCat);
    ASSERT_EQ(menuCat, ReminderCategoryMenu());
    EXPECT_EQ(menuCat->Items()->Items(0)->Caption(), "Evaluate Category Reminders");
    // The menu entry carries the node pointer in its Tag, so it is valid only while that node
    // exists and is set anew by each popup.
    EXPECT_EQ(menuCat->Items()->Items(0)->Tag(), reinterpret_cast<long long>(Find("C701")));

    auto [handledRem, menuRem] = popupAt(Find("R601"));
    EXPECT_FALSE(handledRem);
    ASSERT_EQ(menuRem, ReminderMenu(FTree));
    // The reminder menu receives the node's data string, and its entries are built from that.
    EXPECT_EQ(ReminderMenu(FTree)->Data(), Find("R601")->StringData());
    // the window's tree (tag 999) has a menu of its own
    FTree->SetTag(999);
    EXPECT_NE(ReminderMenu(FTree), menuRem);
}

TEST_F(ReminderTreeTest, TheMenuIsBuiltFromTheHostAndRebuiltInPlaceWithTheCachesAskedOnce) {
    LoadURLMon();
    User = std::make_unique<TUser>();
    SelectPatient(Ashford);
    auto menu = rtl::CreateUnique<TQBPopupMenu>(nullptr);
    // With the fourth argument true the menu offers Evaluate Reminder; the later builds pass
    // false, and the second one lists no such entry.
    ReminderMenuBuilder(menu->Items(), "R601^Influenza Immunization", false, true, false);
    EXPECT_EQ(Captions(menu->Items()),
              (Strings{"Clinical Maintenance", "Education Topic Definition", "Reminder Inquiry", "Reference Information",
                       "-", "Evaluate Reminder", "-", "Reminder Icon Legend"}));
    // a topic with subtopics is a submenu whose first entry is the topic itself
    ui::TMenuItem* edu = menu->Items()->Items(1);
    ASSERT_EQ(edu->Count(), 1);
    EXPECT_EQ(edu->Items(0)->Caption(), "Immunizations");
    // An entry that only opens a submenu has Tag 0. The topic's own number, 801, is on the first
    // entry inside, which is the one to click for its text.
    EXPECT_EQ(edu->Items(0)->Tag(), 0);
    EXPECT_EQ(Captions(edu->Items(0)), (Strings{"Immunizations", "-", "Influenza Vaccine", "Vaccine Safety"}));
    EXPECT_EQ(edu->Items(0)->Items(0)->Tag(), 801);
    // the untitled page shows its long address cut to 57 characters
    ui::TMenuItem* web = menu->Items()->Items(3);
    ASSERT_EQ(web->Count(), 2);
    EXPECT_EQ(web->Items(0)->Caption(), "Immunization Guidance");
    const std::string address = "https://immunization.example.org/schedules/adults/influenza-and-pneumococcal-2026";
    EXPECT_EQ(web->Items(1)->Caption(), address.substr(0, 57) + "...");
    // The Tag is the page's index plus one, so 1 has to be taken off before the address is looked
    // up.
    EXPECT_EQ(GetWebPageAddress(static_cast<int>(web->Items(1)->Tag()) - 1), address);
    EXPECT_EQ(menu->Items()->Items(0)->Tag(), 601);
    EXPECT_EQ(dynamic_cast<TQBMenuItem*>(menu->Items()->Items(0))->Data(), "R601^Influenza Immunization");

    // rebuilt for another reminder: the same items, fewer of them, the caches asked once each
    std::vector<ui::TMenuItem*> before;
    // Keeps the item pointers so the loop after the rebuild can show that the same objects were
    // reused, not replaced by new ones with equal captions. The first menu has eight entries and
    // the second six.
    for (int i = 0; i < menu->Items()->Count(); ++i) before.push_back(menu->Items()->Items(i));
    ReminderMenuBuilder(menu->Items(), "R608^Blood Pressure Check", false, false, false);
    EXPECT_EQ(Captions(menu->Items()), (Strings{"Clinical Maintenance", "Education Topic Definition (off)",
                                                "Reminder Inquiry", "Reference Information (off)", "-",
                                                "Reminder Icon Legend"}));
    for (int i = 0; i < menu->Items()->Count(); ++i) EXPECT_EQ(menu->Items()->Items(i), before[i]) << i;
    ReminderMenuBuilder(menu->Items(), "R601^Influenza Immunization", true, false, false);
    // Three menus were built but only two calls were made, because the third is for 601 again and
    // is answered from the cache.
    EXPECT_EQ(CallsOf("QBQQKYJW EDUCATION SUMMARY").size(), 2u);  // 601 and 608
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER WEB").size(), 2u);
    EXPECT_EQ(CallsOf("QBQQKYJW EDUCATION SUBTOPICS").size(), 3u);  // 801, 802, 803

    // no reminder: only the legend
    ReminderMenuBuilder(menu->Items(), "Rxyz^", false, false, false);
    EXPECT_EQ(Captions(menu->Items()), (Strings{"-", "Reminder Icon Legend"}));
}

// Mood and Sleep lists Sleep Hygiene, which lists Mood and Sleep again. Following such a pair
// without a stop would nest submenus endlessly, so the repeated topic becomes a plain entry.
TEST_F(ReminderTreeTest, TopicsThatHoldEachOtherAreFollowedOnce) {
    auto menu = rtl::CreateUnique<TQBPopupMenu>(nullptr);
    ReminderMenuBuilder(menu->Items(), "R605^Mood Screen", false, false, false);
    ui::TMenuItem* edu = menu->Items()->Items(1);
    ASSERT_EQ(edu->Count(), 1);
    ui::TMenuItem* mood = edu->Items(0);
    EXPECT_EQ(Captions(mood), (Strings{"Mood and Sleep", "-", "Sleep Hygiene"}));
    // Index 2, because entry 0 is the topic itself and entry 1 the separator.
    ui::TMenuItem* sleep = mood->Items(2);
    EXPECT_EQ(Captions(sleep), (Strings{"Sleep Hygiene", "-", "Mood and Sleep"}));
    EXPECT_EQ(sleep->Items(2)->Count(), 0);  // not followed a second time
    // As it has no submenu, the repeated topic carries its own number, not 0, and can still be
    // clicked.
    EXPECT_EQ(sleep->Items(2)->Tag(), 805);
}

TEST_F(ReminderTreeTest, TheViewFoldersShowTheirTicksAndAClickTogglesTheFolder) {
    auto item = rtl::CreateUnique<TQBMenuItem>(nullptr);
    SetReminderMenuSelectRoutine(item.get());
    item->SetData("C-2^Due");
    // The click fills the submenu from the data string. "C-2" is a folder, not a reminder, so only
    // the view folders and the legend appear.
    item->Click();
    EXPECT_EQ(Captions(item.get()), (Strings{"-", "Due", "Applicable", "Not Applicable", "All Evaluated",
                                             "Other Categories", "-", "Reminder Icon Legend"}));
    auto* due = dynamic_cast<TQBMenuItem*>(item->Items(1));
    auto* notAppl = dynamic_cast<TQBMenuItem*>(item->Items(3));
    EXPECT_EQ(due->ImageIndex(), 1);
    EXPECT_TRUE(due->Checked());
    EXPECT_EQ(notAppl->ImageIndex(), 4);
    EXPECT_FALSE(notAppl->Checked());
    notAppl->Click();
    EXPECT_EQ(GetRemFolders(), (TRemFolders{rfDue, rfApplicable, rfNotApplicable, rfOther}));
    // The ticks are set while the entries are built, so a second click is needed before the new
    // state shows: Not Applicable goes from picture 4 to 5.
    item->Click();
    EXPECT_EQ(dynamic_cast<TQBMenuItem*>(item->Items(3))->ImageIndex(), 5);
    item->Items(1)->Click();
    EXPECT_EQ(GetRemFolders(), (TRemFolders{rfApplicable, rfNotApplicable, rfOther}));
    ASSERT_EQ(CallsOf("QBQQKY SET FOLDERS").size(), 2u);
    // Each toggle is saved at once. The first write added Not Applicable, and this second one no
    // longer has the D of the folder just switched off.
    EXPECT_EQ(Literals(CallsOf("QBQQKY SET FOLDERS")[1]), Strings{"ANO"});
}

TEST_F(ReminderTreeTest, TheReportBoxesAreTitledByReminderAndTopic) {
    SelectPatient(Ashford);
    Evaluated("601", "Influenza Immunization", "1");
    Strings titles;
    Strings firstLines;
    // The report boxes are modal, so the handler notes what each one shows and closes it with
    // mrCancel; without it the clicks would wait for a user. It has to stay in scope until the
    // last click.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto* box = dynamic_cast<TfrmReportBox*>(&Form);
        // EXPECT with a separate null check, because ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_NE(box, nullptr);
        if (box) {
            titles.push_back(box->Caption());
            firstLines.push_back(box->memReport->Lines()->Strings(0));
        }
        return ui::mrCancel;
    });
    auto menu = rtl::CreateUnique<TQBPopupMenu>(nullptr);
    ReminderMenuBuilder(menu->Items(), "R601^Influenza Immunization", false, false, false);
    menu->Items()->Items(0)->Click();
    menu->Items()->Items(2)->Click();
    menu->Items()->Items(1)->Items(0)->Items(2)->Click();  // Influenza Vaccine
    EXPECT_EQ(titles, (Strings{"Clinical Maintenance: Influenza Immunization", "Reminder Inquiry: Influenza Immunization",
                               "Education Topic: Influenza Vaccine"}));
    EXPECT_EQ(firstLines, (Strings{"--STATUS--  --DUE DATE--  --LAST DONE--", "REMINDER DEFINITION INQUIRY",
                                   "Education Topic: Influenza Vaccine"}));
    // interactive reminders are on in the demo: the detail comes from the interactive call
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER DETAIL").size(), 1u);
}

TEST_F(ReminderTreeTest, OnlyWebAddressesAreOpenedFromTheReferencePages) {
    LoadURLMon();
    User = std::make_unique<TUser>();
    RecordingLauncher launcher;
    rtl::SetProcessLauncher(&launcher);
    auto menu = rtl::CreateUnique<TQBPopupMenu>(nullptr);
    ReminderMenuBuilder(menu->Items(), "R604^Tobacco Use Screen", false, false, false);
    // The pages of two reminders are loaded in turn, so each click has to reach its own address
    // through the Tag even though another reminder's pages were read in between.
    ReminderMenuBuilder(menu->Items(), "R601^Influenza Immunization", false, false, false);
    menu->Items()->Items(3)->Items(0)->Click();
    ReminderMenuBuilder(menu->Items(), "R604^Tobacco Use Screen", false, false, false);
    ASSERT_EQ(menu->Items()->Items(3)->Count(), 1);
    EXPECT_EQ(menu->Items()->Items(3)->Items(0)->Caption(), "Local Notes");
    // This click must start nothing: the page is listed like the others, but the launcher still
    // holds only the one start from before.
    menu->Items()->Items(3)->Items(0)->Click();
    rtl::SetProcessLauncher(nullptr);
    ASSERT_EQ(launcher.Started.size(), 1u);
    EXPECT_NE(launcher.Started[0].find("https://immunization.example.org/guidance"), std::string::npos);
}

// Category 701 holds reminders 601 and 602 and the subcategory 703. Reminder 604 sits one level
// deeper, so it is neither sent nor evaluated.
TEST_F(ReminderTreeTest, ACategoryEvaluatesItsDirectRemindersOnly) {
    SelectPatient(Ashford);
    Answer("QBQQKY GET FOLDERS", "O");
    OtherReminders->Add("701^C^Preventive Care^^^");
    OtherReminders->Add("601^R^Influenza Immunization^701^601^1");
    OtherReminders->Add("602^R^Colorectal Cancer Screen^701^602^0");
    OtherReminders->Add("703^C^Screening^701^^");
    OtherReminders->Add("604^R^Tobacco Use Screen^703^604^0");
    BuildReminderTree(FTree);
    ui::TMenuItem* item = ReminderCategoryMenu()->Items()->Items(0);
    // Sets the Tag the way the popup does, since the click finds the category's node through it.
    item->SetTag(reinterpret_cast<long long>(Find("C701")));
    item->Click();
    const auto calls = CallsOf("QBQQKYJW REMINDER EVALUATION");
    ASSERT_EQ(calls.size(), 1u);
    // The reminders go to the host as a list numbered from 1, all in a single call.
    EXPECT_EQ(ListOf(calls[0], 1), (Strings{"1=601", "2=602"}));
    // The results are merged into the evaluated list; a negative index means that the IEN is not
    // there.
    EXPECT_GE(EvaluatedReminders->IndexOfPiece("601"), 0);
    EXPECT_LT(EvaluatedReminders->IndexOfPiece("604"), 0);
}

// The three cases differ in node and state: 601 already has a node under Due and just turns bold,
// 605 has none and is busy, so it goes under In Process, and 608 has none and is not busy, so it
// is filed by its status 0 under Applicable.
TEST_F(ReminderTreeTest, AReminderInADialogIsBoldAndWithoutItsNodeGoesUnderInProcessAtTheTop) {
    Answer("QBQQKY GET FOLDERS", "DA");
    Evaluated("601", "Flu", "1");
    RemindersInProcess->AddObject("601", new OpenReminder("R601^Flu^^^2^1^1", true));
    RemindersInProcess->AddObject("605", new OpenReminder("R605^Mood Screen^^^1^2^1", true));
    RemindersInProcess->AddObject("608", new OpenReminder("R608^Blood Pressure^^^2^0^0", false));
    BuildReminderTree(FTree);
    EXPECT_EQ(Outline(), (Strings{"In Process", "  Mood Screen", "Due", "  Flu", "Applicable", "  Blood Pressure"}));
    // The folder has all ten pieces like the other nodes; its priority is 2 and its build index 0.
    EXPECT_EQ(Find("C-7")->StringData(), "C-7^In Process^^^2^^^^^0");
    EXPECT_TRUE(Find("R601")->Bold());
    EXPECT_TRUE(Find("R605")->Bold());
    EXPECT_FALSE(Find("R608")->Bold());
    // with the Applicable folder hidden the lost reminder is not shown at all
    ResetReminderTreeData();
    Answer("QBQQKY GET FOLDERS", "D");
    BuildReminderTree(FTree);
    EXPECT_EQ(Find("R608"), nullptr);
}

TEST_F(ReminderTreeTest, ARightClickOnAReminderRowOpensItsMenuThroughTheTreesPopupEvent) {
    LoadURLMon();
    User = std::make_unique<TUser>();
    Answer("QBQQKY GET FOLDERS", "D");
    Evaluated("601", "Influenza Immunization", "1");
    BuildReminderTree(FTree);
    FForm->Show();
    Strings offered;
    // Takes the place of showing the menu. The entries are filled in OnPopup, so it has to be
    // called before the captions are read; returning null means that nothing was chosen.
    ui::TPopupMenuHandler previous = ui::SetPopupMenuHandler([&](ui::TPopupMenu& Menu, int, int) -> ui::TMenuItem* {
        if (Menu.OnPopup) Menu.OnPopup(&Menu);
        offered = Captions(Menu.Items());
        return nullptr;
    });
    const ui::TRect r = Find("R601")->DisplayRect(true);
    ui::test::ContextMenu(FTree, r.Left + 4, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(FTree->Selected(), Find("R601"));
    EXPECT_EQ(offered, (Strings{"Clinical Maintenance", "Education Topic Definition", "Reminder Inquiry",
                                "Reference Information", "-", "Evaluate Reminder", "-", "Reminder Icon Legend"}));
    // empty space: no menu at all
    offered.clear();
    // Inside the tree's 600 pixels but below its two rows, so the click reaches the tree without
    // hitting a node.
    ui::test::ContextMenu(FTree, 200, 500);
    EXPECT_TRUE(offered.empty());
    // The handler refers to a local variable of this test, so the earlier one is put back before
    // that variable goes away.
    ui::SetPopupMenuHandler(previous);
}

}  // namespace zelt::test
