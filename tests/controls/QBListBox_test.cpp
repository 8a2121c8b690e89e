// The control library's list box: pieces and tab stops, IDs, references, check states, the
// keyboard and the mouse, synonyms, and the two lists kept in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Every test builds its own TListForm, so no setting, selection or handler carries over to the
// next one. List is a plain pointer to a control created with Form as owner and parent, so it may
// be used only while Form lives.
struct TListForm {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBListBox* List = nullptr;
    TListForm() {
        Form->SetBounds(0, 0, 400, 300);
        List = rtl::Create<TQBListBox>(Form.get());
        // The sizes matter to the item tip tests: a list 200 wide in a form 400 wide leaves room
        // for a tip that is wider than the list but still fits in the form.
        List->SetBounds(10, 10, 200, 160);
        List->SetParent(Form.get());
    }
    // Kept apart from the constructor so that a test can set styles, rows and handlers first and
    // choose when the list gets the focus. The list can take the focus only once the form is
    // shown, hence the order.
    void Show() {
        Form->Show();
        List->SetFocus();
    }
    // Rows go in through Items(), as full delimited strings. What the list shows is derived from
    // them by the pieces and the delimiter.
    void Fill(std::initializer_list<const char*> Rows) {
        for (const char* row : Rows) List->Items()->Add(row);
    }
};

}  // namespace

TEST(QBListBox, ShowsChosenPiecesWithTabsOrBlanks) {
    struct Case {
        const char* Pieces;
        const char* Tabs;
        const char* Item;
        const char* Shown;
    };
    // Pieces count from 1: in "12^RED^BLUE" piece 1 is "12", 2 is "RED" and 3 is "BLUE". With tab
    // stops the chosen pieces are joined by a tab, without them by one blank.
    const Case cases[] = {
        {"2,3", "10,20", "12^RED^BLUE", "RED\tBLUE"},
        {"2,3", "", "12^RED^BLUE", "RED BLUE"},
        {"2,3", "10,20", "12^RED", "RED"},        // no trailing separator
        {"", "", "12^RED^BLUE", "12^RED^BLUE"},   // no pieces: the whole string
        {"3,2", "", "12^RED^BLUE", "BLUE RED"},   // in the order given
        {"2", "", "12^ RED \x01", " RED"},        // trailing blanks and control characters go
    };
    for (const auto& c : cases) {
        TListForm f;
        f.List->SetTabPositions(c.Tabs);
        f.List->SetPieces(c.Pieces);
        f.List->Items()->Add(c.Item);
        EXPECT_EQ(f.List->DisplayText(0), c.Shown) << c.Pieces << " / " << c.Tabs << " / " << c.Item;
        EXPECT_EQ(f.List->Items()->Strings(0), c.Item) << "Items keep the full string";
    }
}

TEST(QBListBox, ChangingPiecesRedisplaysRowsKeepingTheirRecords) {
    TListForm f;
    f.List->SetCheckBoxes(true);
    f.Fill({"1^ONE^uno", "2^TWO^dos"});
    // Row 1 gets a reference and state 2 (grayed) before the pieces change, so the checks below
    // show that rebuilding the shown text leaves both in place.
    f.List->SetReferences(1, std::string("ref"));
    f.List->SetCheckedState(1, 2);
    f.List->SetPieces("3");
    EXPECT_EQ(f.List->DisplayText(1), "dos");
    EXPECT_EQ(f.List->References(1), TQBVariant(std::string("ref")));
    EXPECT_EQ(f.List->CheckedState(1), 2);
    // With ';' as delimiter "1^ONE^uno" is one single piece, so asking for piece 3 gives an empty
    // text rather than the whole string.
    f.List->SetDelimiter(';');
    EXPECT_EQ(f.List->DisplayText(0), "") << "no third piece by ';'";
}

TEST(QBListBox, IdAndIenOfTheSelectedRow) {
    TListForm f;
    f.List->SetPieces("2");
    // The rows cover an ID that is not a number, one with a leading zero, and one too large for 32
    // bits, which is why the IEN is compared as a 64-bit value.
    f.Fill({"12^RED^BLUE", "ABC^RED", "012^RED", "99999999999^BIG"});
    struct Case {
        int Row;
        const char* Id;
        std::int64_t Ien;
    };
    // ItemID gives the first piece as written and ItemIEN its number: "012" stays "012" but counts
    // as 12, and "ABC" counts as 0. Row -1 means no selection and gives an empty ID and 0.
    const Case cases[] = {{0, "12", 12}, {1, "ABC", 0}, {2, "012", 12}, {3, "99999999999", 99999999999LL}, {-1, "", 0}};
    for (const auto& c : cases) {
        f.List->SetItemIndex(c.Row);
        EXPECT_EQ(f.List->ItemID(), c.Id) << c.Row;
        EXPECT_EQ(f.List->ItemIEN(), c.Ien) << c.Row;
    }
    // IEN takes a row number and answers 0 for a row that does not exist, where References raises
    // an exception.
    EXPECT_EQ(f.List->IEN(7), 0) << "out of range";
}

TEST(QBListBox, SelectByIdIsExactSelectByIenIsNumeric) {
    TListForm f;
    // The order of the rows tells the two searches apart: by number, 12 already matches "012" in
    // row 0, while the text "12" matches only row 1.
    f.Fill({"012^RED", "12^GREEN"});
    EXPECT_EQ(f.List->SelectByIEN(12), 0);
    EXPECT_EQ(f.List->SelectByID("12"), 1);
    EXPECT_EQ(f.List->SelectByID("0012"), -1);
    EXPECT_EQ(f.List->SelectByIEN(5), -1);
    EXPECT_EQ(f.List->SetExactByIEN(12, "12^GREEN"), 1);
    // SetExactByIEN needs both the number and the shown text to fit. No pieces are set, so the
    // text is the whole string: row 0 has the number 12 but reads "012^RED", and row 1 reads
    // "12^GREEN", so neither matches "12^RED".
    EXPECT_EQ(f.List->SetExactByIEN(12, "12^RED"), -1);
}

TEST(QBListBox, TabPositionsMustAscend) {
    TListForm f;
    f.List->SetTabPositions("10,20");
    EXPECT_THROW(f.List->SetTabPositions("10,5"), rtl::Exception);
    // Equal stops are refused as well as falling ones: each stop must lie strictly beyond the one
    // before it.
    EXPECT_THROW(f.List->SetTabPositions("10,10"), rtl::Exception);
    EXPECT_EQ(f.List->TabPositions(), "10,20") << "the previous stops stay";
    // The order is judged by size without the sign: -20 may follow 10 because 20 is more than 10.
    // The sign is kept in the stored stops and in the pixel values.
    f.List->SetTabPositions("10,-20");
    EXPECT_EQ(f.List->TabPositions(), "10,-20");
    // Stops are counted in characters by default, so each is multiplied by the font's character
    // width. With SetTabPosInPixels(true) the numbers are taken as they stand, and a blank after
    // the comma does no harm.
    int w = QBCtrls::FontWidthPixel(f.List->Font());
    EXPECT_EQ(f.List->TabPixels(), (std::vector<int>{10 * w, -20 * w}));
    f.List->SetTabPosInPixels(true);
    f.List->SetTabPositions("40, 90");
    EXPECT_EQ(f.List->TabPixels(), (std::vector<int>{40, 90}));
}

TEST(QBListBox, ReferencesAndObjects) {
    TListForm f;
    f.Fill({"1^A", "2^B"});
    EXPECT_EQ(f.List->References(0), TQBVariant{}) << "unassigned at first";
    // AddReference returns the new row's index, here 2. The insertion at row 0 then pushes that
    // row to 3, which is why the search below expects at + 1.
    int at = f.List->AddReference("3^C", std::int64_t{77});
    f.List->InsertReference(0, "0^Z", std::string("zero"));
    EXPECT_EQ(f.List->IndexOfReference(std::int64_t{77}), at + 1);
    EXPECT_EQ(f.List->IndexOfReference(std::string("zero")), 0);
    // No row holds a boolean, and neither the number 77, the text "zero" nor an unassigned
    // reference counts as equal to true.
    EXPECT_EQ(f.List->IndexOfReference(true), -1);
    EXPECT_THROW(f.List->References(-1), rtl::Exception);
    // Count() is the first index past the last row, so this checks the upper limit exactly, as -1
    // checks the lower one.
    EXPECT_THROW(f.List->References(f.List->Count()), rtl::Exception);
    rtl::TObject marker;
    // The rows are now Z, A, B, C, so the marker sits on A in row 1. Deleting Z makes A row 0, and
    // the marker must be found there.
    f.List->Items()->SetObjects(1, &marker);
    EXPECT_EQ(f.List->Items()->Objects(1), &marker);
    f.List->Items()->Delete(0);
    EXPECT_EQ(f.List->Items()->Objects(0), &marker) << "the record moves with its row";
}

TEST(QBListBox, SpaceCyclesCheckStates) {
    struct Case {
        bool AllowGrayed;
        int Start;
        std::vector<int> After;  // state after each press
    };
    // With gray allowed Space goes from unchecked (0) to grayed (2), then checked (1), then back
    // to 0. Without it the press only switches between 0 and 1, and a grayed row falls to 0.
    const Case cases[] = {
        {true, 0, {2, 1, 0}},
        {false, 0, {1, 0}},
        {false, 2, {0}},  // grayed through CheckedString becomes unchecked
    };
    for (const auto& c : cases) {
        TListForm f;
        f.List->SetCheckBoxes(true);
        f.List->SetAllowGrayed(c.AllowGrayed);
        f.Fill({"1^A", "2^B"});
        // Turns the start state into its digit, such as 2 into "2". A string of one digit sets the
        // state of row 0. This runs before the handler is attached, so it adds nothing to the
        // notices.
        f.List->SetCheckedString(std::string(1, static_cast<char>('0' + c.Start)));
        std::vector<int> notices;
        f.List->OnClickCheck = [&](rtl::TObject*, int Index) { notices.push_back(Index); };
        f.Show();
        // Space acts on the focus row, and choosing row 0 moves the focus row there.
        f.List->SetItemIndex(0);
        std::vector<int> got;
        for (size_t i = 0; i < c.After.size(); ++i) {
            ui::test::PressKey(f.List, ui::VK_SPACE);
            got.push_back(f.List->CheckedState(0));
        }
        EXPECT_EQ(got, c.After) << c.AllowGrayed << " from " << c.Start;
        // Expects one notice for each press, each naming row 0: the vector holds as many zeros as
        // there were presses.
        EXPECT_EQ(notices, std::vector<int>(c.After.size(), 0));
    }
}

TEST(QBListBox, CheckedStringReadsAndWritesOneDigitPerRow) {
    TListForm f;
    f.Fill({"1^A", "2^B", "3^C", "4^D"});
    EXPECT_EQ(f.List->CheckedString(), "") << "empty without check boxes";
    // The states are written while the check boxes are still off and are read back once they are
    // on. "1x2" becomes "1020": the x counts as 0, and so does row 3, for which the string has no
    // digit.
    f.List->SetCheckedString("1x2");
    f.List->SetCheckBoxes(true);
    EXPECT_EQ(f.List->CheckedString(), "1020");
    EXPECT_TRUE(f.List->Checked(0));
    EXPECT_FALSE(f.List->Checked(2)) << "grayed is not checked";
    EXPECT_FALSE(f.List->Checked(-1));
    EXPECT_EQ(f.List->CheckedState(9), 2) << "a row without record reads grayed";
    int notices = 0;
    // Changes made from code notify too, but only when the state really changes. Of the three
    // calls below only the one for row 2 does so, taking "1020" to "1010".
    f.List->OnClickCheck = [&](rtl::TObject*, int) { ++notices; };
    f.List->SetChecked(0, true);   // already checked: nothing
    f.List->SetChecked(2, true);   // grayed to checked
    f.List->SetCheckedState(3, 0); // unchanged
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(f.List->CheckedString(), "1010");
}

// Each of the two settings switches the other off instead of raising, so the one set last wins.
// Check boxes also need an owner-drawn style: turning them on sets that style, and going back to
// the standard style turns them off.
TEST(QBListBox, MultiSelectAndCheckBoxesExcludeEachOther) {
    TListForm f;
    f.List->SetCheckBoxes(true);
    EXPECT_EQ(f.List->Style(), ui::lbOwnerDrawFixed);
    f.List->SetMultiSelect(true);
    EXPECT_FALSE(f.List->CheckBoxes());
    f.List->SetCheckBoxes(true);
    EXPECT_FALSE(f.List->MultiSelect());
    f.List->SetStyle(ui::lbStandard);
    EXPECT_FALSE(f.List->CheckBoxes()) << "the standard style has no check boxes";
}

TEST(QBListBox, ClickOnTheCheckColumnToggles) {
    TListForm f;
    f.List->SetCheckBoxes(true);
    f.Fill({"1^A", "2^B"});
    f.Show();
    int h = f.List->ItemHeight();
    // x = 5 falls on the check box, and h + h / 2 is the middle of row 1. The clicks at x = 100
    // and h / 2 fall on the text of row 0.
    ui::test::ClickMouse(f.List, 5, h + h / 2);
    EXPECT_EQ(f.List->CheckedState(1), 1);
    ui::test::ClickMouse(f.List, 100, h / 2);
    EXPECT_EQ(f.List->CheckedState(0), 0) << "beside the box only with CheckEntireLine";
    f.List->SetCheckEntireLine(true);
    ui::test::ClickMouse(f.List, 100, h / 2);
    EXPECT_EQ(f.List->CheckedState(0), 1);
}

TEST(QBListBox, HomeEndAndArrowsMoveTheFocusRow) {
    TListForm f;
    for (int i = 0; i < 10; ++i) f.List->Items()->Add(std::to_string(i) + "^ROW " + std::to_string(i));
    f.Show();
    struct Step {
        ui::Word Key;
        int Focus;
    };
    // Right moves like Down and Left like Up. The last Up is pressed on row 0 and must stay there
    // instead of wrapping round to row 9.
    const Step steps[] = {{ui::VK_END, 9}, {ui::VK_HOME, 0}, {ui::VK_DOWN, 1}, {ui::VK_RIGHT, 2},
                          {ui::VK_UP, 1},  {ui::VK_LEFT, 0}, {ui::VK_UP, 0}};
    for (const auto& s : steps) {
        ui::test::PressKey(f.List, s.Key);
        EXPECT_EQ(f.List->FocusIndex(), s.Focus) << "key " << s.Key;
        EXPECT_EQ(f.List->ItemIndex(), s.Focus) << "the selection follows without HideSelection";
    }
    // The steps end on row 0, so Page Down should land on row LargeChange(), or on the last row,
    // 9, when a page reaches beyond the list.
    int page = f.List->LargeChange();
    ui::test::PressKey(f.List, ui::VK_NEXT);
    EXPECT_EQ(f.List->FocusIndex(), std::min(9, page));
}

TEST(QBListBox, KeysOnAnEmptyListTouchNoRow) {
    TListForm f;
    f.List->SetCheckBoxes(true);
    int changes = 0;
    f.List->OnChange = [&](rtl::TObject*) { ++changes; };
    f.Show();
    // With no rows there is nothing to move to, check or choose: both indexes must stay -1 after
    // each key, and OnChange must not fire even for Return and Space.
    for (ui::Word key : {ui::VK_HOME, ui::VK_END, ui::VK_RETURN, ui::VK_SPACE, ui::VK_DOWN}) {
        ui::test::PressKey(f.List, key);
        EXPECT_EQ(f.List->FocusIndex(), -1) << "key " << key;
        EXPECT_EQ(f.List->ItemIndex(), -1) << "key " << key;
    }
    EXPECT_EQ(changes, 0);
}

TEST(QBListBox, ReturnChoosesTheFocusRowAndNotifies) {
    TListForm f;
    f.Fill({"1^A", "2^B", "3^C"});
    f.List->SetHideSelection(true);
    // The handlers are attached before the focus row is set and the form is shown, so the counts
    // cover those steps as well as the key: in all one click and one change.
    int clicks = 0, changes = 0;
    f.List->OnClick = [&](rtl::TObject*) { ++clicks; };
    f.List->OnChange = [&](rtl::TObject*) { ++changes; };
    f.List->SetFocusIndex(2);
    EXPECT_EQ(f.List->ItemIndex(), -1) << "with HideSelection and no focus the selection stays";
    f.Show();
    ui::test::PressKey(f.List, ui::VK_RETURN);
    EXPECT_EQ(f.List->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
}

TEST(QBListBox, RightClickSelectsTheRowUnderTheMouse) {
    TListForm f;
    f.Fill({"1^A", "2^B"});
    f.Show();
    int h = f.List->ItemHeight();
    // y = h + 2 lies just inside row 1. The same click is made with RightClickSelect off and then
    // on, so only the setting can explain the different result.
    ui::test::ClickMouse(f.List, 20, h + 2, ui::mbRight);
    EXPECT_EQ(f.List->ItemIndex(), -1) << "only with RightClickSelect";
    f.List->SetRightClickSelect(true);
    ui::test::ClickMouse(f.List, 20, h + 2, ui::mbRight);
    EXPECT_EQ(f.List->ItemIndex(), 1);
    // With two rows, 5 * h is well below the last one. Such a click does not leave the old
    // selection alone but sets it to -1.
    ui::test::ClickMouse(f.List, 20, 5 * h, ui::mbRight);
    EXPECT_EQ(f.List->ItemIndex(), -1) << "below the rows the selection is cleared";
}

TEST(QBListBox, OnChangeOnlyWhenTheSelectionMoves) {
    TListForm f;
    f.Fill({"1^A", "2^B"});
    std::vector<int> seen;
    // The handler reads ItemIndex itself, so the test also shows that the new selection is already
    // in place when OnChange fires. Choosing row 1 a second time adds no entry.
    f.List->OnChange = [&](rtl::TObject*) { seen.push_back(f.List->ItemIndex()); };
    f.List->SetItemIndex(1);
    f.List->SetItemIndex(1);
    f.List->SetItemIndex(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(f.List->FocusIndex(), 0) << "a selection moves the focus row";
}

TEST(QBListBox, HideSynonymsOnlyInLongLists) {
    TListForm f;
    EXPECT_THROW(f.List->SetHideSynonyms(true), rtl::Exception);
    f.List->SetLongList(true);
    f.List->SetSynonymChars("");
    // Hiding needs characters to look for, so switching it on while they are empty puts "<>" in.
    // It also sets the variable owner-drawn style, because hidden rows need a height of their own;
    // choosing the fixed style therefore ends the hiding.
    f.List->SetHideSynonyms(true);
    EXPECT_EQ(f.List->SynonymChars(), "<>") << "empty synonym characters become <>";
    EXPECT_EQ(f.List->Style(), ui::lbOwnerDrawVariable);
    f.List->SetStyle(ui::lbOwnerDrawFixed);
    EXPECT_FALSE(f.List->HideSynonyms());
}

TEST(QBListBox, SynonymRowsHaveNoHeight) {
    TListForm f;
    f.List->SetLongList(true);
    f.List->SetPieces("2");
    // The handler can overrule the list's own finding: "KEEP <ME>" has both characters and would
    // be hidden, but IsSynonym is set back to false.
    f.List->OnSynonymCheck = [](rtl::TObject*, const std::string& Text, bool& IsSynonym) {
        if (Text.find("KEEP") != std::string::npos) IsSynonym = false;
    };
    // Both characters must be present for a row to count as a synonym. "ASA <ASPIRIN>" is hidden,
    // while "ONLY <ONE" lacks the closing one and stays visible.
    f.Fill({"1^ASPIRIN", "1^ASA <ASPIRIN>", "2^KEEP <ME>", "3^ONLY <ONE"});
    f.List->SetHideSynonyms(true);
    std::vector<bool> hidden;
    // A hidden row is still in the list and still counted; it merely has height 0.
    for (int i = 0; i < f.List->Count(); ++i) hidden.push_back(f.List->LBGetItemHeight(i) == 0);
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, false}));
    // Here hiding is already on, so emptying the characters switches it off. In the test above
    // they were emptied first, and switching hiding on filled them in again: the order of the two
    // calls decides.
    f.List->SetSynonymChars("");
    EXPECT_FALSE(f.List->HideSynonyms()) << "empty characters switch hiding off";
}

TEST(QBListBox, CaptionIsTheDynamicProperty) {
    TListForm f;
    EXPECT_EQ(f.List->Caption(), "");
    f.List->SetCaption("Patients");
    EXPECT_EQ(f.List->Caption(), "Patients");
    EXPECT_TRUE(f.List->SupportsDynamicProperty(DynaPropAccesibilityCaption));
    EXPECT_EQ(f.List->GetDynamicProperty(DynaPropAccesibilityCaption), "Patients");
    // A property number the list does not know is reported as unsupported, and reading it gives an
    // empty string rather than an exception.
    EXPECT_FALSE(f.List->SupportsDynamicProperty(2));
    EXPECT_EQ(f.List->GetDynamicProperty(2), "");
}

TEST(QBListBox, VerificationFindsListsOutOfStep) {
    TListForm f;
    f.List->SetPieces("2");
    f.Fill({"1^Alpha", "2^Beta"});
    // With verification on, reading a full string first compares the plain texts with what the
    // full strings should show.
    f.List->Items()->SetVerification(true);
    EXPECT_EQ(f.List->Items()->Strings(1), "2^Beta");
    // a row changed behind the full strings' back, in letter case only: mended silently
    f.List->Items()->PlainText->SetStrings(0, "ALPHA");
    EXPECT_NO_THROW(f.List->Items()->Strings(0));
    EXPECT_EQ(f.List->DisplayText(0), "Alpha");
    f.List->Items()->PlainText->SetStrings(1, "Gamma");
    try {
        // Row 0 is in step again, yet reading it raises because of row 1: the check covers the
        // whole list, not just the row asked for. "Gamma" differs from "Beta" by more than letter
        // case, so it is not mended.
        f.List->Items()->Strings(0);
        FAIL() << "out of step lists must raise";
    } catch (const rtl::Exception& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("QB strings are out of sync with plain text strings :"), std::string::npos) << text;
        EXPECT_NE(text.find("PlainText[1]: Gamma"), std::string::npos) << text;
        EXPECT_NE(text.find("QBStrings[1]: 2^Beta"), std::string::npos) << text;
    }
}

TEST(QBListBox, PrefixSearchOfAnOrdinaryList) {
    TListForm f;
    f.List->SetPieces("2");
    f.Fill({"1^Baker", "2^Adams", "3^bailey"});
    struct Case {
        const char* Text;
        int Want;
    };
    // The search looks at the shown text, ignores letter case and takes the first row that fits:
    // "ba" finds Baker before bailey, and "BAI" finds only bailey. The cases share one list, so
    // "z" also shows that a failed search clears the selection left by "ad". An empty text matches
    // nothing.
    const Case cases[] = {{"ba", 0}, {"BAI", 2}, {"ad", 1}, {"z", -1}, {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.List->SelectString(c.Text), c.Want) << c.Text;
        EXPECT_EQ(f.List->ItemIndex(), c.Want) << c.Text;
        EXPECT_EQ(f.List->FocusIndex(), c.Want) << c.Text;
    }
}

TEST(QBListBox, ItemTipLiesOverTheRowAsWideAsItsText) {
    TListForm f;
    f.List->SetPieces("2");
    const std::string longText(120, 'W');
    // The joined string is a temporary, but it lives until this statement ends, so its c_str()
    // stays valid while Fill adds the rows.
    f.Fill({"1^SHORT", ("2^" + longText).c_str()});
    f.List->SetShowHint(false);  // no hint pause: the tip shows at once
    f.Show();
    int h = f.List->ItemHeight();
    ui::test::MouseMove(f.List, 30, h + 2);
    EXPECT_EQ(f.List->TipItem(), 1);
    EXPECT_EQ(f.List->ItemTipText(), longText);
    // The tip's rectangle is in the form's coordinates, not the list's, so row 1 begins at the
    // list's Top plus one row height.
    ui::TRect tip = f.List->ItemTipRect();
    EXPECT_EQ(tip.Top, f.List->Top() + h);
    EXPECT_EQ(tip.Height(), h);
    EXPECT_GT(tip.Width(), f.List->ClientWidth()) << "wider than the list for a long text";
    EXPECT_EQ(tip.Left, 0) << "wider than the form: from its left edge";

    ui::test::MouseMove(f.List, 30, 2);
    EXPECT_EQ(f.List->TipItem(), 0);
    EXPECT_EQ(f.List->ItemTipRect().Left, f.List->Left()) << "a short row: the list's own width";
    EXPECT_EQ(f.List->ItemTipRect().Width(), f.List->ClientWidth());

    ui::test::MouseMove(f.List, 30, 6 * h);
    EXPECT_EQ(f.List->TipItem(), -1) << "no row under the mouse";

    // This row needs a text wider than the list but narrower than the form. Its width depends on
    // the font, so the two ASSERT lines check that before the placement is judged.
    f.List->Items()->Add("3^" + std::string(22, 'W'));
    ui::test::MouseMove(f.List, 30, 2 * h + 2);
    tip = f.List->ItemTipRect();
    ASSERT_GT(tip.Width(), f.List->ClientWidth());
    ASSERT_LT(tip.Width(), f.Form->ClientWidth());
    EXPECT_LE(tip.Right, f.Form->ClientWidth()) << "moved left to end at the form's edge";
    EXPECT_GE(tip.Left, 0);
}

// The tip lies over the row under the mouse: a click there is the list's, on that row (the tip
// took it, and the list beneath ignored every click while the mouse stayed over it).
TEST(QBListBox, AClickOnTheItemTipChoosesItsRowInTheList) {
    TListForm f;
    f.Fill({"1^ONE", "2^TWO", "3^THREE"});
    f.List->SetShowHint(false);  // no hint pause: the tip shows at once
    int clicks = 0;
    f.List->OnClick = [&](rtl::TObject*) { ++clicks; };
    f.Show();
    const int h = f.List->ItemHeight();
    ui::test::MouseMove(f.List, 30, h + 2);
    ASSERT_EQ(f.List->TipItem(), 1);
    const ui::TRect tip = f.List->ItemTipRect();
    // The point is taken from the tip's own rectangle and the click is given to the form, not
    // directly to the list, so it meets whatever lies on top there.
    ui::test::ClickInWindow(f.Form.get(), tip.Left + 20, tip.Top + h / 2);
    EXPECT_EQ(f.List->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.List->TipItem(), -1) << "the press hides the tip";
}

TEST(QBListBox, ItemTipHides) {
    struct Case {
        const char* What;
        std::function<void(TListForm&)> Do;
    };
    const Case cases[] = {
        {"mouse press", [](TListForm& f) { ui::test::MouseDown(f.List, 30, 2); }},
        {"key", [](TListForm& f) { ui::test::PressKey(f.List, ui::VK_SHIFT); }},
        {"leaving", [](TListForm& f) { f.List->Perform(ui::WM_CANCELMODE, 0, 0); }},
        {"tips off", [](TListForm& f) {
             f.List->SetItemTipEnable(false);
             ui::test::MouseMove(f.List, 30, 3);
             f.List->HideItemTip();
         }},
    };
    for (const auto& c : cases) {
        TListForm f;
        f.Fill({"1^ONE", "2^TWO"});
        f.List->SetShowHint(false);
        f.Show();
        ui::test::MouseMove(f.List, 30, 2);
        // The tip must be showing before the action runs; otherwise the checks for a hidden tip
        // would pass without testing anything.
        ASSERT_EQ(f.List->TipItem(), 0) << c.What;
        c.Do(f);
        EXPECT_EQ(f.List->TipItem(), -1) << c.What;
        EXPECT_EQ(f.List->ItemTipText(), "") << c.What;
    }
}

TEST(QBListBox, ItemTipFollowsTheFocusRowFromTheKeyboard) {
    TListForm f;
    f.Fill({"1^ONE", "2^TWO", "3^THREE"});
    f.Show();
    // Nothing is chosen at first, so the first Down goes to row 0 and the second to row 1, whose
    // whole string is the tip's text.
    ui::test::PressKey(f.List, ui::VK_DOWN);
    ui::test::PressKey(f.List, ui::VK_DOWN);
    // After a key the tip is posted rather than shown within the key press, so the test has to
    // wait for it.
    ASSERT_TRUE(ui::test::WaitFor([&] { return f.List->TipItem() == f.List->FocusIndex(); }));
    EXPECT_EQ(f.List->ItemTipText(), "2^TWO");
    f.List->SetItemTipEnable(false);
    ui::test::PressKey(f.List, ui::VK_UP);
    // Lets posted messages arrive before the check, so that a tip still on its way would be
    // noticed.
    ui::Application->ProcessMessages();
    EXPECT_EQ(f.List->TipItem(), -1) << "the key hid it and none is posted with tips off";
}

// The tip lies over the row, so it takes the row's look: in a multi-select list the arrow keys
// move only the focus, and a row looks chosen only once Space has chosen it.
TEST(QBListBox, ItemTipLooksSelectedOnlyOverASelectedRow) {
    struct Step {
        ui::Word Key;
        int Row;
        bool Selected;
    };
    struct Case {
        const char* What;
        bool MultiSelect;
        std::vector<Step> Steps;
    };
    // In the multi-select case Space chooses row 0. Moving to row 1 gives a tip that does not look
    // selected, and going back to row 0 gives one that does, since the choice stayed with the row.
    // End moves to row 2, which was never chosen.
    const Case cases[] = {
        {"single: the arrows choose", false, {{ui::VK_DOWN, 0, true}, {ui::VK_DOWN, 1, true}, {ui::VK_UP, 0, true}}},
        {"multi: the arrows only move", true,
         {{ui::VK_DOWN, 0, false}, {ui::VK_SPACE, 0, true}, {ui::VK_DOWN, 1, false}, {ui::VK_UP, 0, true},
          {ui::VK_END, 2, false}}},
    };
    for (const auto& c : cases) {
        TListForm f;
        f.List->SetMultiSelect(c.MultiSelect);
        f.Fill({"1^ONE", "2^TWO", "3^THREE"});
        f.Show();
        for (const Step& step : c.Steps) {
            ui::test::PressKey(f.List, step.Key);
            if (step.Key == ui::VK_SPACE) {
                // Space chooses without moving: the tip comes back with the next move
                EXPECT_TRUE(f.List->Selected(step.Row)) << c.What;
                continue;
            }
            ASSERT_TRUE(ui::test::WaitFor([&] { return f.List->TipItem() == step.Row; })) << c.What << " row " << step.Row;
            EXPECT_EQ(f.List->ItemTipSelected(), step.Selected) << c.What << " row " << step.Row;
        }
    }
}

TEST(QBListBox, MendingAShownTextKeepsTheRowsRecordAndPlace) {
    TListForm f;
    f.List->SetLongList(true);
    f.List->SetPieces("2");
    f.Fill({"1^Alpha", "2^Beta"});
    f.List->SetReferences(0, std::int64_t{5});
    f.List->Items()->SetVerification(true);
    // "ALPHA" differs from "Alpha" in letter case only, so the next read puts the shown text
    // right. The row must keep its reference, and ShortCount must still be the two rows filled in.
    f.List->Items()->PlainText->SetStrings(0, "ALPHA");
    EXPECT_EQ(f.List->Items()->Strings(0), "1^Alpha");
    EXPECT_EQ(f.List->DisplayText(0), "Alpha");
    EXPECT_EQ(f.List->References(0), TQBVariant(std::int64_t{5}));
    EXPECT_EQ(f.List->ShortCount(), 2);
    // Changing a row through Items() updates the full string and the shown text together, so
    // verification finds nothing to object to.
    f.List->Items()->SetStrings(1, "2^Gamma");
    EXPECT_EQ(f.List->DisplayText(1), "Gamma");
    EXPECT_EQ(f.List->Count(), 2);
}

TEST(QBListBox, RowsAreDrawnThroughTheBeforeDrawEvent) {
    TListForm f;
    f.List->SetCheckBoxes(true);
    f.List->SetTabPositions("8");
    f.List->SetPieces("2,3");
    f.Fill({"1^A^x", "2^B^y", "3^C^z"});
    std::vector<int> drawn;
    f.List->OnBeforeDraw = [&](rtl::TObject*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        drawn.push_back(Index);
        EXPECT_EQ(Rect.Height(), f.List->ItemHeight());
    };
    f.Show();
    f.List->SetItemIndex(1);
    // Drawing happens as messages are handled, so the test waits for it. Three entries may include
    // the same row twice, which is why row 2 is looked for separately.
    ASSERT_TRUE(ui::test::WaitFor([&] { return drawn.size() >= 3; }));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
    EXPECT_TRUE(ui::test::SaveScreenshot(f.Form.get(), testing::TempDir() + "qblistbox.png"));
}

TEST(QBListBox, HideSelectionKeepsTheFocusRowWhileAway) {
    TListForm f;
    auto* other = rtl::Create<ui::TButton>(f.Form.get());
    other->SetBounds(250, 10, 75, 25);
    other->SetParent(f.Form.get());
    f.Fill({"1^A", "2^B", "3^C"});
    f.List->SetHideSelection(true);
    f.Show();
    f.List->SetItemIndex(2);
    // Moving the focus to the button hides the selection but leaves the focus row at 2, and from
    // that the selection is restored when the list is entered again.
    other->SetFocus();
    EXPECT_EQ(f.List->ItemIndex(), -1) << "hidden while the focus is away";
    EXPECT_EQ(f.List->FocusIndex(), 2);
    f.List->SetFocus();
    EXPECT_EQ(f.List->ItemIndex(), 2) << "shown again on coming back";
}

TEST(QBListBox, AMultiSelectListEnteredWithAChosenRowMovesOnFromIt) {
    // a row chosen before the list is entered (or by its enter event) is where the arrows start;
    // without one the first Down goes to the first row
    struct Case {
        int Chosen;  // -1: none
        int AfterDown;
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{-1, 0}}) {
        SCOPED_TRACE(c.Chosen);
        TListForm f;
        auto* other = rtl::Create<ui::TButton>(f.Form.get());
        other->SetBounds(250, 10, 75, 25);
        other->SetParent(f.Form.get());
        f.List->SetMultiSelect(true);
        f.Fill({"1^A", "2^B", "3^C", "4^D"});
        // Shows only the form, because f.Show() would enter the list at once. The button holds the
        // focus while the row is chosen, so the list is entered with its choice already made.
        f.Form->Show();
        other->SetFocus();
        if (c.Chosen >= 0) f.List->SetSelected(c.Chosen, true);
        f.List->SetFocus();
        ui::test::PressKey(f.List, ui::VK_DOWN);
        EXPECT_EQ(f.List->FocusIndex(), c.AfterDown);
    }
    // the enter event's choice counts too
    TListForm f;
    f.List->SetMultiSelect(true);
    f.Fill({"1^A", "2^B", "3^C"});
    // The handler runs while the list is being entered and chooses row 0, so the first Down must
    // go to row 1; with no choice it would go to row 0.
    f.List->OnEnter = [&f](rtl::TObject*) {
        if (f.List->SelCount() == 0) f.List->SetSelected(0, true);
    };
    f.Show();
    ui::test::PressKey(f.List, ui::VK_DOWN);
    EXPECT_EQ(f.List->FocusIndex(), 1);
}

TEST(QBListBox, FirstItemTipWaitsForTheHintPauseThenFollowsTheMouse) {
    TListForm f;
    f.Fill({"1^ONE", "2^TWO", "3^THREE"});
    f.Show();
    // The hint pause belongs to the application object shared by the tests, so it is saved here
    // and put back at the end. The checks in between are EXPECTs, which do not leave the test
    // early, so the old value is restored even when one fails.
    int pause = ui::Application->HintPause();
    ui::Application->SetHintPause(20);
    int h = f.List->ItemHeight();
    ui::test::MouseMove(f.List, 30, 2);
    EXPECT_EQ(f.List->TipItem(), -1) << "not before the pause";
    EXPECT_TRUE(ui::test::WaitFor([&] { return f.List->TipItem() == 0; }));
    ui::test::MouseMove(f.List, 30, h + 2);
    EXPECT_EQ(f.List->TipItem(), 1) << "then from row to row without waiting";
    // Going below the client area ends the run of tips, so coming back to row 0 counts as a first
    // tip and has to wait for the pause again.
    ui::test::MouseMove(f.List, 30, f.List->ClientHeight() + 5);
    EXPECT_EQ(f.List->TipItem(), -1) << "leaving the rows hides it";
    ui::test::MouseMove(f.List, 30, 2);
    EXPECT_EQ(f.List->TipItem(), -1) << "and the next tip waits again";
    ui::Application->SetHintPause(pause);
}
