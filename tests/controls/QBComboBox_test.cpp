// The combo box driven by typing: auto-completion, Backspace, unique completion, list items only,
// the characters needed, the key pause on a manual timer clock, long-list paging, the drop-down,
// the check-box mode and the form's hints while a drop-down is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/WindowTimers.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Window timers run on the manual clock for the test's life.
struct TManualClock {
    // The setting is static, not tied to one form, so the destructor must switch it back;
    // otherwise timers in later tests would wait for an Advance that never comes.
    TManualClock() { ui::TWindowTimerClock::SetManual(true); }
    ~TManualClock() { ui::TWindowTimerClock::SetManual(false); }
};

struct TComboForm {
    // Declared before Form, so it is destroyed after it: the form and its combo, with any timer
    // still running, are gone before the real clock returns.
    TManualClock Clock;
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBComboBox* Combo = nullptr;
    int Changes = 0;

    explicit TComboForm(const std::vector<std::string>& Rows = {},
                        TQBComboStyle Style = qbcsSimple) {
        Form->SetBounds(0, 0, 400, 300);
        Combo = rtl::Create<TQBComboBox>(Form.get());
        Combo->SetParent(Form.get());
        Combo->SetStyle(Style);
        Combo->SetBounds(10, 10, 200, 150);
        for (const auto& row : Rows) Combo->Items()->Add(row);
        // Hooked up last, so filling the list is not counted in Changes. The handler captures
        // this, so a TComboForm must stay where it was built.
        Combo->OnChange = [this](rtl::TObject*) { ++Changes; };
    }
    void Show() {
        Form->Show();
        Combo->EditBox()->SetFocus();
        ui::Application->ProcessMessages();
    }
    void Type(const std::string& Text) { ui::test::TypeText(Combo->EditBox(), Text); }
    std::string Selected() const { return Combo->SelText(); }
};

// A server list paged from a sorted array: "IEN^NAME" rows, pages of 10 after or before a key.
struct TPagedNames {
    std::vector<std::string> Rows;
    std::vector<std::string> Starts;
    // Twenty-six letters with eight endings make 208 rows, numbered from 1 in the order they are
    // built, such as 150^SMITH and 208^ZYTHE.
    explicit TPagedNames() {
        int ien = 1;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            for (const char* rest : {"ABLE", "ACK", "EAN", "ILL", "ITH", "MITH", "OLE", "YTHE"})
                Rows.push_back(std::to_string(ien++) + "^" + std::string(1, letter) + rest);
        // The order is by name, not by whole row, because paging compares names; as whole rows,
        // "10^" would come before "2^".
        std::sort(Rows.begin(), Rows.end(), [](const std::string& a, const std::string& b) {
            return QBCtrls::Piece(a, '^', 2) < QBCtrls::Piece(b, '^', 2);
        });
    }
    void Attach(TQBComboBox* Combo) {
        Combo->OnNeedData = [this, Combo](rtl::TObject*, const std::string& Start, int Direction,
                                          int) {
            // The start is recorded as it came, before the upper-casing, so a test can check the
            // exact key the combo sent.
            Starts.push_back(Start);
            const std::string key = rtl::UpperCase(Start);
            std::vector<std::string> page;
            // A forward page holds the first ten names after the key, the key itself excluded.
            // "SMH~" gives SMITH first, since "~" sorts after the letters.
            if (Direction > 0) {
                for (const auto& row : Rows)
                    if (QBCtrls::Piece(row, '^', 2) > key && page.size() < 10) page.push_back(row);
            } else {
                // A backward page starts with the name nearest the key and runs down, so its rows
                // arrive in descending order. An empty key means starting from the last name.
                for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
                    if ((key.empty() || QBCtrls::Piece(*it, '^', 2) < key) && page.size() < 10)
                        page.push_back(*it);
            }
            Combo->ForDataUse(page);
        };
    }
};

}  // namespace

TEST(QBComboBox, TypingCompletesToTheFirstRowWithTheRestSelected) {
    TComboForm f({"1^RED", "2^ROSE", "3^BLUE"});
    f.Combo->SetPieces("2");
    f.Show();
    f.Type("R");
    EXPECT_EQ(f.Combo->Text(), "RED");
    EXPECT_EQ(f.Selected(), "ED");
    EXPECT_EQ(f.Combo->SelStart(), 1);
    EXPECT_EQ(f.Combo->ItemID(), "1");
    // The o replaces the selected "ED", so the search is for "Ro". Matching ignores case and the
    // text takes the row's own spelling.
    f.Type("o");
    EXPECT_EQ(f.Combo->Text(), "ROSE");
    EXPECT_EQ(f.Selected(), "SE");
    EXPECT_EQ(f.Combo->ItemID(), "2");
    EXPECT_EQ(f.Changes, 2);
}

TEST(QBComboBox, UniqueAutoCompleteWaitsForOneRow) {
    TComboForm f({"RED", "ROSE", "BLUE"});
    f.Combo->SetUniqueAutoComplete(true);
    f.Show();
    f.Type("R");
    EXPECT_EQ(f.Combo->Text(), "R");
    EXPECT_EQ(f.Selected(), "");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    f.Type("E");
    EXPECT_EQ(f.Combo->Text(), "RED");
    EXPECT_EQ(f.Selected(), "D");
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
}

TEST(QBComboBox, ListItemsOnlyRefusesAKeyThatMatchesNothing) {
    TComboForm f({"RED", "ROSE"});
    f.Combo->SetListItemsOnly(true);
    f.Show();
    f.Type("R");
    const int changesAfterR = f.Changes;
    // The X would make "RX", which no row starts with. The key is undone as a whole: text,
    // selection and row stay as they were and no change is raised.
    f.Type("X");
    EXPECT_EQ(f.Combo->Text(), "RED");
    EXPECT_EQ(f.Selected(), "ED");
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
    EXPECT_EQ(f.Changes, changesAfterR);
}

TEST(QBComboBox, FreeTextKeepsWhatMatchesNothing) {
    TComboForm f({"RED", "ROSE"});
    f.Show();
    f.Type("RX");
    EXPECT_EQ(f.Combo->Text(), "RX");
    EXPECT_EQ(f.Combo->SelStart(), 2);
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
}

TEST(QBComboBox, BackspaceRemovesTheCompletionAndTheLastTypedCharacter) {
    TComboForm f({"ROSE", "RUBY"});
    f.Show();
    f.Type("RO");
    ASSERT_EQ(f.Combo->Text(), "ROSE");
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_BACK);
    // "SE" and then "O" went; the single R left matches the first R row again
    EXPECT_EQ(f.Combo->SelStart(), 1);
    EXPECT_EQ(f.Combo->Text(), "ROSE");
    EXPECT_EQ(f.Selected(), "OSE");
    // The selected "OSE" and the R before it go together, so nothing is left to search with and no
    // row may stay selected.
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_BACK);
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
}

TEST(QBComboBox, CharsNeedMatchHoldsTheSearchBackAndStaysInItsRange) {
    TComboForm f({"SMITH", "SMYTHE"});
    f.Combo->SetCharsNeedMatch(3);
    f.Show();
    f.Type("SM");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "SM");
    f.Type("I");
    EXPECT_EQ(f.Combo->Text(), "SMITH");
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
    // Values outside 1 to 15 are moved to the nearer end rather than refused: 0 and -4 become 1,
    // 20 becomes 15, and 7 is kept.
    for (auto [given, kept] : {std::pair{0, 1}, {20, 15}, {-4, 1}, {7, 7}}) {
        f.Combo->SetCharsNeedMatch(given);
        EXPECT_EQ(f.Combo->CharsNeedMatch(), kept) << given;
    }
}

TEST(QBComboBox, SettingTextMatchesOnlyWhenAutoCompleteIsAsked) {
    TComboForm f({"RED", "ROSE"});
    f.Combo->SetText("RED");
    EXPECT_EQ(f.Combo->Text(), "RED");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    f.Combo->SetTextAutoComplete("ROSE");
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    EXPECT_EQ(f.Combo->Text(), "ROSE");

    TComboForm only({"RED", "ROSE"});
    only.Combo->SetListItemsOnly(true);
    // SetText looks for no row, and with list items only no free text may stand, so even the exact
    // text of a row ends up empty.
    only.Combo->SetText("RED");
    EXPECT_EQ(only.Combo->Text(), "");
    EXPECT_EQ(only.Combo->ItemIndex(), -1);
}

TEST(QBComboBox, ItemIndexShowsTheRowWhollySelected) {
    TComboForm f({"1^RED", "2^ROSE"});
    f.Combo->SetPieces("2");
    f.Combo->SetItemIndex(1);
    EXPECT_EQ(f.Combo->Text(), "ROSE");
    EXPECT_EQ(f.Selected(), "ROSE");
    EXPECT_EQ(f.Combo->ItemIEN(), 2);
    f.Combo->SetItemIndex(-1);
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_EQ(f.Combo->SelectByID("1"), 0);
    EXPECT_EQ(f.Combo->Text(), "RED");
    // Choosing a row from code, by index or by ID, raises no OnChange, so a caller can set the
    // combo up without running its own handler.
    EXPECT_EQ(f.Changes, 0);
}

TEST(QBComboBox, LongListSearchesOnceAfterTheKeyPause) {
    TComboForm f;
    TPagedNames names;
    f.Combo->SetPieces("2");
    f.Combo->SetLongList(true);
    names.Attach(f.Combo);
    f.Show();
    // Requests made while the combo was set up and shown are dropped, so the counts below come
    // from the typing alone.
    names.Starts.clear();
    f.Type("SMI");
    // front() is evaluated only if the expectation fails, and then the list is not empty.
    EXPECT_TRUE(names.Starts.empty()) << "searched before the pause: " << names.Starts.front();
    EXPECT_TRUE(f.Combo->ChangePending());
    EXPECT_TRUE(f.Combo->KeyTimerActive());
    ui::TWindowTimerClock::Advance(KEY_TIMER_DELAY - 1);
    EXPECT_TRUE(names.Starts.empty());
    ui::TWindowTimerClock::Advance(1);
    ASSERT_EQ(names.Starts.size(), 1u);
    EXPECT_EQ(names.Starts[0], "SMH~");
    EXPECT_EQ(f.Combo->Text(), "SMITH");
    EXPECT_EQ(f.Selected(), "TH");
    EXPECT_FALSE(f.Combo->KeyTimerActive());
    EXPECT_FALSE(f.Combo->ChangePending());
}

TEST(QBComboBox, EachKeyReleaseStartsThePauseAgain) {
    TComboForm f;
    TPagedNames names;
    f.Combo->SetPieces("2");
    f.Combo->SetLongList(true);
    names.Attach(f.Combo);
    f.Show();
    names.Starts.clear();
    f.Type("J");
    ui::TWindowTimerClock::Advance(400);
    f.Type("E");
    // Counted from the J this is 800. The E at 400 started the pause again, so nothing has been
    // sent yet; the one search goes out by 900, and it is for "JE", not for "J".
    ui::TWindowTimerClock::Advance(400);
    EXPECT_TRUE(names.Starts.empty());
    ui::TWindowTimerClock::Advance(100);
    ASSERT_EQ(names.Starts.size(), 1u);
    EXPECT_EQ(names.Starts[0], "JD~");
    EXPECT_EQ(f.Combo->Text(), "JEAN");
}

TEST(QBComboBox, EnterSettlesAPendingSearchAtOnce) {
    TComboForm f;
    TPagedNames names;
    f.Combo->SetPieces("2");
    f.Combo->SetLongList(true);
    names.Attach(f.Combo);
    f.Show();
    f.Type("KO");
    // The clock is not advanced in this test, so it is Enter that runs the search for "KO" before
    // the pause is over.
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_RETURN);
    EXPECT_EQ(f.Combo->Text(), "KOLE");
    EXPECT_FALSE(f.Combo->ChangePending());
}

TEST(QBComboBox, KeyPauseEventOfAnOrdinaryList) {
    TComboForm f({"RED"});
    int pauses = 0;
    // A handler here is enough to run the key timer on an ordinary list. The timer serves the
    // event alone; matching does not wait for it.
    f.Combo->OnKeyPause = [&](rtl::TObject*) { ++pauses; };
    f.Show();
    f.Type("R");
    EXPECT_EQ(f.Combo->Text(), "RED");  // an ordinary list matches at once
    EXPECT_EQ(pauses, 0);
    ui::TWindowTimerClock::Advance(KEY_TIMER_DELAY);
    EXPECT_EQ(pauses, 1);
    ui::TWindowTimerClock::Advance(5 * KEY_TIMER_DELAY);
    EXPECT_EQ(pauses, 1);  // it fires once per pause
}

TEST(QBComboBox, WithoutALongListOrPauseEventNoTimerRuns) {
    TComboForm f({"RED"});
    f.Show();
    f.Type("R");
    EXPECT_FALSE(f.Combo->KeyTimerActive());
}

TEST(QBComboBox, DropDownShowsAtMostTheRowsOrThreeOfALongList) {
    TComboForm f({"RED", "ROSE"}, qbcsDropDown);
    f.Show();
    const int h = f.Combo->ListBox()->ItemHeight();
    f.Combo->SetDropDownCount(8);
    f.Combo->SetDroppedDown(true);
    EXPECT_TRUE(f.Combo->DropPanel()->Visible());
    EXPECT_EQ(f.Combo->ListBox()->Height(), 2 * h + 5);
    f.Combo->SetDroppedDown(false);
    EXPECT_FALSE(f.Combo->DropPanel()->Visible());

    TComboForm l({}, qbcsDropDown);
    TPagedNames names;
    l.Combo->SetLongList(true);
    l.Combo->SetPieces("2");
    names.Attach(l.Combo);
    l.Show();
    // A long list drops down at least three rows high, so a count of 1 still gives three rows plus
    // 5 pixels. The property itself keeps the 1.
    l.Combo->SetDropDownCount(1);
    l.Combo->SetDroppedDown(true);
    EXPECT_EQ(l.Combo->ListBox()->Height(), 3 * l.Combo->ListBox()->ItemHeight() + 5);
    l.Combo->SetDropDownCount(0);  // ignored
    EXPECT_EQ(l.Combo->DropDownCount(), 1);
}

TEST(QBComboBox, DropDownStyleIsOneEditHigh) {
    TComboForm f({"RED"}, qbcsDropDown);
    const int e = QBCtrls::FontHeightPixel(f.Combo->Font()) + 8;
    EXPECT_EQ(f.Combo->Height(), e);
    EXPECT_EQ(f.Combo->EditBox()->Height(), e);
    ASSERT_NE(f.Combo->DropButton(), nullptr);
    EXPECT_EQ(f.Combo->DropButton()->Width(), 13);
    // The button is 13 wide and begins 18 before the edit's right end, which leaves 5 pixels
    // beyond it.
    EXPECT_EQ(f.Combo->DropButton()->Left(), f.Combo->EditBox()->Width() - 18);
    // The simple style has no button and takes the list box back as the combo's own child, so
    // DropButton() must be read again after a change of style.
    f.Combo->SetStyle(qbcsSimple);
    EXPECT_EQ(f.Combo->DropButton(), nullptr);
    EXPECT_EQ(f.Combo->ListBox()->Parent(), f.Combo);
}

TEST(QBComboBox, ArrowKeysOpenTheDropDownAndMoveTheRow) {
    TComboForm f({"RED", "ROSE", "RUBY"}, qbcsDropDown);
    int drops = 0, closes = 0;
    f.Combo->OnDropDown = [&](rtl::TObject*) { ++drops; };
    f.Combo->OnDropDownClose = [&](rtl::TObject*) { ++closes; };
    f.Show();
    // The first Down does two things, opening the list and taking row 0; the next one moves by a
    // row.
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_DOWN);
    EXPECT_TRUE(f.Combo->DroppedDown());
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
    EXPECT_EQ(f.Combo->Text(), "RED");
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_DOWN);
    EXPECT_EQ(f.Combo->Text(), "ROSE");
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_UP);
    EXPECT_EQ(f.Combo->Text(), "RED");
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_RETURN);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(closes, 1);
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_F4);
    EXPECT_TRUE(f.Combo->DroppedDown());
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_F4);
    EXPECT_FALSE(f.Combo->DroppedDown());
}

TEST(QBComboBox, AClickOnARowOfTheDropDownTakesItAndCloses) {
    TComboForm f({"RED", "ROSE", "RUBY"}, qbcsDropDown);
    int clicks = 0;
    f.Combo->OnClick = [&](rtl::TObject*) { ++clicks; };
    f.Show();
    f.Combo->SetDroppedDown(true);
    TQBListBox* list = f.Combo->ListBox();
    const int h = list->ItemHeight();
    // The y is the middle of the second row: with rows 16 high, 16 + 8 = 24 falls in row 1, ROSE.
    ui::test::ClickMouse(list, 10, h + h / 2);
    EXPECT_EQ(f.Combo->Text(), "ROSE");
    EXPECT_EQ(f.Selected(), "ROSE");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.Changes, 1);
    EXPECT_FALSE(f.Combo->DroppedDown());
}

TEST(QBComboBox, CheckedRowsShowInRowOrderAndCancelRestoresThem) {
    TComboForm f({"RED", "GREEN", "BLUE"}, qbcsDropDown);
    f.Combo->SetCheckBoxes(true);
    EXPECT_TRUE(f.Combo->ListItemsOnly());
    f.Show();
    f.Combo->SetDroppedDown(true);
    // The string has one digit per row in row order, so the "010" further down means GREEN alone.
    f.Combo->ListBox()->SetCheckedString("000");
    f.Combo->SetChecked(2, true);
    f.Combo->SetChecked(0, true);
    EXPECT_EQ(f.Combo->Text(), "RED, BLUE");
    // The first argument tells OK from Cancel. Cancel takes back the checks made in the open list
    // and raises no change, while OK keeps them and raises a single one.
    f.Combo->DropPanelBtnPressed(false, true);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->CheckedString(), "000");
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_EQ(f.Changes, 0);

    f.Combo->SetDroppedDown(true);
    f.Combo->SetChecked(1, true);
    f.Combo->DropPanelBtnPressed(true, true);
    EXPECT_EQ(f.Combo->CheckedString(), "010");
    EXPECT_EQ(f.Combo->Text(), "GREEN");
    EXPECT_EQ(f.Changes, 1);

    // The handler gets the list box as Sender, not the combo, so it must not cast it to
    // TQBComboBox. Its text shows without another row being checked.
    f.Combo->SetOnCheckedText([](rtl::TObject* Sender, int NumChecked, std::string& Text) {
        EXPECT_NE(dynamic_cast<TQBListBox*>(Sender), nullptr);
        Text = std::to_string(NumChecked) + " chosen";
    });
    EXPECT_EQ(f.Combo->Text(), "1 chosen");
}

TEST(QBComboBox, CheckBoxDropDownHasOKAndCancelBelowTheRows) {
    TComboForm f({"RED", "GREEN"}, qbcsDropDown);
    f.Combo->SetCheckBoxes(true);
    f.Show();
    f.Combo->SetDroppedDown(true);
    TQBDropPanel* panel = f.Combo->DropPanel();
    ASSERT_NE(panel->OKButton(), nullptr);
    ASSERT_NE(panel->CancelButton(), nullptr);
    EXPECT_EQ(panel->Height(), f.Combo->ListBox()->Height() + CheckComboBtnHeight);
    EXPECT_EQ(panel->OKButton()->Caption(), "OK");
    EXPECT_EQ(panel->CancelButton()->Left(), panel->Width() / 2);
    f.Combo->SetChecked(0, true);
    panel->OKButton()->Click();
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Changes, 1);
    // The buttons go away with the check boxes while the panel stays, so button pointers must not
    // be kept across this call.
    f.Combo->SetCheckBoxes(false);
    EXPECT_EQ(panel->OKButton(), nullptr);
}

TEST(QBComboBox, ToggleInASimpleCheckComboChangesAtOnce) {
    TComboForm f({"RED", "GREEN"});
    f.Combo->SetCheckBoxes(true);
    f.Show();
    // Space toggles the current row, so one has to be chosen first, and that choice is not
    // counted. Without a drop-down there is no OK to wait for, so the toggle itself raises the
    // change.
    f.Combo->SetItemIndex(1);
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_SPACE);
    EXPECT_TRUE(f.Combo->Checked(1));
    EXPECT_EQ(f.Combo->Text(), "GREEN");
    EXPECT_EQ(f.Changes, 1);
}

TEST(QBComboBox, HintsComeBackToEachControlEvenWithoutNames) {
    TComboForm f({"RED", "ROSE"}, qbcsDropDown);
    auto* first = rtl::Create<ui::TButton>(f.Form.get());
    auto* second = rtl::Create<ui::TButton>(f.Form.get());
    // Neither button is given a name. Hints kept by name would overwrite each other, and the two
    // buttons could not both get their own back.
    first->SetParent(f.Form.get());
    second->SetParent(f.Form.get());
    first->SetHint("First");
    second->SetHint("Second");
    f.Form->SetHint("The form");
    f.Show();
    f.Combo->SetDroppedDown(true);
    ui::test::MouseMove(f.Combo->ListBox(), 5, 5);
    EXPECT_EQ(first->Hint(), "");
    EXPECT_EQ(second->Hint(), "");
    EXPECT_EQ(f.Form->Hint(), "");
    f.Combo->SetDroppedDown(false);
    EXPECT_EQ(first->Hint(), "First");
    EXPECT_EQ(second->Hint(), "Second");
    EXPECT_EQ(f.Form->Hint(), "The form");
}

TEST(QBComboBox, DataRequestsReachTheComboWithTheComboAsSender) {
    TComboForm f;
    rtl::TObject* sender = nullptr;
    std::string start;
    f.Combo->SetLongList(true);
    f.Combo->OnNeedData = [&](rtl::TObject* Sender, const std::string& StartFrom, int, int) {
        sender = Sender;
        start = StartFrom;
    };
    // The 100 characters must be cut to 64 or fewer before they reach the handler. Sender has to
    // be the combo, although the rows are held by its inner list box.
    f.Combo->InitLongList(std::string(100, 'B'));
    EXPECT_EQ(sender, f.Combo);
    EXPECT_LE(start.size(), 64u);
}

TEST(QBComboBox, LeavingTheComboSettlesAPendingSearch) {
    TComboForm f;
    TPagedNames names;
    f.Combo->SetPieces("2");
    f.Combo->SetLongList(true);
    names.Attach(f.Combo);
    auto* other = rtl::Create<ui::TEdit>(f.Form.get());
    other->SetParent(f.Form.get());
    other->SetBounds(10, 200, 100, 21);
    f.Show();
    names.Starts.clear();
    f.Type("MA");
    ASSERT_TRUE(f.Combo->ChangePending());
    // Losing the focus must run the waiting search and stop the timer; otherwise the combo would
    // be left with half-typed text and no row.
    other->SetFocus();
    ui::Application->ProcessMessages();
    EXPECT_FALSE(f.Combo->ChangePending());
    EXPECT_FALSE(f.Combo->KeyTimerActive());
    ASSERT_EQ(names.Starts.size(), 1u);
    // The A goes down by one to "@", the character before it in ASCII, so names from "MA" onward
    // still come after the key.
    EXPECT_EQ(names.Starts[0], "M@~");
    EXPECT_EQ(f.Combo->Text(), "MABLE");
    ui::TWindowTimerClock::Advance(KEY_TIMER_DELAY);
    EXPECT_EQ(names.Starts.size(), 1u);  // the stopped timer searches no more
}

TEST(QBComboBox, KeysInTheOpenDropDownPageALongListOnward) {
    TComboForm f({}, qbcsDropDown);
    TPagedNames names;
    f.Combo->SetPieces("2");
    f.Combo->SetLongList(true);
    // The search for Z returns eight rows, three more than are shown here, so moving to the last
    // one has to scroll the list.
    f.Combo->SetDropDownCount(5);
    names.Attach(f.Combo);
    f.Show();
    f.Type("Z");
    ui::TWindowTimerClock::Advance(KEY_TIMER_DELAY);
    ASSERT_EQ(f.Combo->Text(), "ZABLE");
    const size_t before = names.Starts.size();
    // ZYTHE is seven rows below ZABLE, so twelve presses run past the end. A request made there
    // brings no rows, and the selection must stay on the last one.
    for (int i = 0; i < 12; ++i) ui::test::PressKey(f.Combo->EditBox(), ui::VK_DOWN);
    EXPECT_TRUE(f.Combo->DroppedDown());
    // the Z rows are the last the server has: moving past them asks for more once they end
    EXPECT_GT(names.Starts.size(), before);
    EXPECT_EQ(f.Combo->Text(), "ZYTHE");
    ui::test::PressKey(f.Combo->EditBox(), ui::VK_RETURN);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->ItemID(), QBCtrls::Piece(names.Rows.back(), '^', 1));
}

TEST(QBComboBox, APressOutsideOrTheApplicationsDeactivationClosesTheDropDown) {
    TComboForm f({"RED", "ROSE", "RUBY"}, qbcsDropDown);
    auto* other = rtl::Create<ui::TPanel>(f.Form.get());
    other->SetParent(f.Form.get());
    other->SetBounds(250, 200, 100, 50);
    int closes = 0;
    f.Combo->OnDropDownClose = [&](rtl::TObject*) { ++closes; };
    f.Show();
    f.Combo->SetDroppedDown(true);
    // presses on the combo and in its list keep it open
    ui::test::MouseDown(f.Combo->EditBox(), 5, 5);
    ui::test::MouseUp(f.Combo->EditBox(), 5, 5);
    EXPECT_TRUE(f.Combo->DroppedDown());
    // The press lands on another control, so the combo can close only by watching mouse input
    // beyond its own windows while the list is open.
    ui::test::ClickMouse(other);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(closes, 1);
    ui::test::ClickMouse(other);
    EXPECT_EQ(closes, 1);  // closed, it no longer watches
    f.Combo->SetDroppedDown(true);
    // False stands for the application losing activation, which closes the list. The later call
    // with true must not raise another close.
    ui::CallActivationHooks(false);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(closes, 2);
    ui::CallActivationHooks(true);
    EXPECT_EQ(closes, 2);
}
