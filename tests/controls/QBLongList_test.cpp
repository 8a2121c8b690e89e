// Long lists against a sorted array that pages both ways: start keys, the short list above the
// paged rows, trimming, thumb positions, prefix search, and rows that stay in order and in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// A server list: "IEN^NAME" rows in name order, paged as the host pages them.
struct TSortedSource {
    // Rows must stay in ascending name order for a keyed request: Page stops at the first PageSize
    // matches, and LongPartIsASlice compares against this order. A test that replaces them takes
    // over that duty, unless it asks with the empty key only.
    std::vector<std::string> Rows;
    // Page reads this at each request, so a test can change it between two requests to make the
    // next page larger or smaller.
    size_t PageSize = 10;
    bool NearestFirst = true;  // backwards pages come nearest first (descending)
    // One request as the list made it. The tests compare these fields with the start key,
    // direction and insert row they expect.
    struct TCall {
        std::string Start;
        int Direction;
        int InsertAt;
    };
    // Grows by one per request, in order. The tests use its size to prove that a step did or did
    // not go back to the source.
    std::vector<TCall> Calls;

    // Names spread over the alphabet: APATIENT000 .. ZPATIENTnnn.
    explicit TSortedSource(int PerLetter) {
        // Numbered across the letters and starting at 1, so each row is unique and the row at
        // index i carries i + 1.
        int ien = 1;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            for (int i = 0; i < PerLetter; ++i) {
                char number[8];
                // The zero padding makes text order equal number order, PATIENT009 before
                // PATIENT010. That holds up to 1000 names per letter; a fourth digit would sort
                // out of turn.
                std::snprintf(number, sizeof number, "%03d", i);
                Rows.push_back(std::to_string(ien++) + "^" + std::string(1, letter) + "PATIENT" + number);
            }
    }
    static std::string Name(const std::string& Row) { return QBCtrls::Piece(Row, '^', 2); }

    // Returns at most PageSize rows strictly beyond Start, which is excluded itself. An empty
    // Start excludes nothing, so it means the first page going forwards and the last page going
    // backwards. Past either end the page is empty.
    std::vector<std::string> Page(const std::string& Start, int Direction) const {
        std::vector<std::string> page;
        // The generated names are upper case, so a key such as "smitg~" finds the same rows as
        // "SMITG~".
        const std::string key = rtl::UpperCase(Start);
        if (Direction > 0) {
            for (const auto& row : Rows)
                if (key.empty() || Name(row) > key) {
                    page.push_back(row);
                    if (page.size() == PageSize) break;
                }
        } else {
            // Walks from the end, so the page holds the rows closest to the key. Scanning from the
            // front would return the start of the source instead.
            for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
                if (key.empty() || Name(*it) < key) {
                    page.push_back(*it);
                    if (page.size() == PageSize) break;
                }
            // Same rows, other order: this lets a test check that the list copes with a backwards
            // page in ascending order too.
            if (!NearestFirst) std::reverse(page.begin(), page.end());
        }
        return page;
    }
    // The handler keeps plain pointers to this source and to the list, so the source must stay at
    // the same address for as long as the list can ask for rows.
    void Attach(TQBListBox* List) {
        List->OnNeedData = [this, List](rtl::TObject*, const std::string& Start, int Direction, int InsertAt) {
            // Recorded before the rows are handed over, so the call is on file even when the page
            // turns out empty.
            Calls.push_back({Start, Direction, InsertAt});
            // The rows must be handed over from inside the handler: NoHandlerLoadsNothing shows
            // that the list ignores rows given outside a request.
            List->ForDataUse(Page(Start, Direction));
        };
    }
    int IndexOfName(const std::string& Name) const {
        for (size_t i = 0; i < Rows.size(); ++i)
            if (TSortedSource::Name(Rows[i]) == Name) return static_cast<int>(i);
        return -1;
    }
};

// A form with one long list, ten item heights tall, fed by a sorted source. The form owns the
// list, so List is a plain pointer that is valid only while Form lives.
struct TLongForm {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBListBox* List = nullptr;
    TSortedSource Source;
    explicit TLongForm(int PerLetter = 20) : Source(PerLetter) {
        Form->SetBounds(0, 0, 400, 300);
        List = rtl::Create<TQBListBox>(Form.get());
        List->SetBounds(10, 10, 220, 10 * List->ItemHeight());
        List->SetParent(Form.get());
        // Displays the name piece, so DisplayText gives "APATIENT000" where Items gives
        // "1^APATIENT000".
        List->SetPieces("2");
        List->SetLongList(true);
        Source.Attach(List);
    }
    // The rows below the short list, as raw strings with their number, so two rows of the same
    // name would still differ.
    std::vector<std::string> LongPart() const {
        std::vector<std::string> rows;
        for (int i = List->ShortCount(); i < List->Count(); ++i) rows.push_back(List->Items()->Strings(i));
        return rows;
    }
    // The paged rows are one unbroken, ascending stretch of the source.
    ::testing::AssertionResult LongPartIsASlice() const {
        std::vector<std::string> rows = LongPart();
        // No paged rows counts as success, so a test that needs rows has to check the count as
        // well.
        if (rows.empty()) return ::testing::AssertionSuccess();
        auto first = std::find(Source.Rows.begin(), Source.Rows.end(), rows.front());
        if (first == Source.Rows.end()) return ::testing::AssertionFailure() << "unknown row " << rows.front();
        // Has to come before the loop, which would otherwise step past the end of the source.
        if (Source.Rows.end() - first < static_cast<long>(rows.size()))
            return ::testing::AssertionFailure() << "more rows than the source holds after " << rows.front();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] != *(first + static_cast<long>(i)))
                return ::testing::AssertionFailure() << "row " << i << " is " << rows[i] << ", not " << *(first + static_cast<long>(i));
        return ::testing::AssertionSuccess();
    }
    // Goes through the scroll bar as a user's scroll would. Position matters to the scPosition
    // tests; the line and page tests leave it at the default.
    void Scroll(ui::TScrollCode Code, int Position = 50) { List->ScrollBar()->Scroll(Code, Position); }
};

}  // namespace

// The start key is the text with its last character stepped back by one and "~" added: "SMITH"
// gives "SMITG~". It sorts after names that continue SMITG with letters and before SMITH itself,
// so a source that returns rows strictly after the key still includes an exact match.
TEST(QBLongList, InitLongListAsksFromTheKeyJustBefore) {
    struct Case {
        std::vector<std::string> Short;
        std::string Text;
        bool CaseChanged;
        int LookupPiece;
        std::string WantKey;
    };
    // With CaseChanged false the key keeps the typed case. "A" steps back to "@", the character
    // before it. "JON" matches the short row JONES, ANN, so the key comes from that row's piece 3:
    // KPATIENT becomes "KPATIENS~". Empty text stays an empty key.
    const Case cases[] = {
        {{}, "SMITH", true, 0, "SMITG~"},
        {{"1^TOP ONE", "2^TOP TWO"}, "smith", true, 0, "SMITG~"},
        {{"1^TOP ONE"}, "smith", false, 0, "smitg~"},
        {{"1^TOP ONE"}, "", true, 0, ""},
        {{"5^JONES, ANN^KPATIENT"}, "JON", true, 3, "KPATIENS~"},  // the short row's lookup piece
        {{}, "A", true, 0, "@~"},
    };
    for (const auto& c : cases) {
        TLongForm f;
        f.List->SetCaseChanged(c.CaseChanged);
        f.List->SetLookupPiece(c.LookupPiece);
        for (const auto& row : c.Short) f.List->Items()->Add(row);
        ASSERT_EQ(f.List->ShortCount(), static_cast<int>(c.Short.size()));
        f.List->InitLongList(c.Text);
        ASSERT_EQ(f.Source.Calls.size(), 1u) << c.Text;
        EXPECT_EQ(f.Source.Calls[0].Start, c.WantKey) << c.Text;
        EXPECT_EQ(f.Source.Calls[0].Direction, 1) << c.Text;
        EXPECT_EQ(f.Source.Calls[0].InsertAt, f.List->ShortCount()) << c.Text;
        // With a text the first paged row goes to the top and the short rows lie above it; with no
        // text the view starts at row 0, the short list.
        EXPECT_EQ(f.List->TopIndex(), c.Text.empty() ? 0 : f.List->ShortCount()) << c.Text;
        EXPECT_TRUE(f.LongPartIsASlice()) << c.Text;
        EXPECT_EQ(f.List->Count() - f.List->ShortCount(), 10) << c.Text;
    }
}

TEST(QBLongList, ThumbAtTheBottomLoadsTheEndInOrder) {
    // The paged rows must end up ascending whichever way round the source delivers a backwards
    // page.
    for (bool nearestFirst : {true, false}) {
        TLongForm f;
        f.Source.NearestFirst = nearestFirst;
        f.List->InitLongList("");
        f.Scroll(ui::scPosition, 100);
        ASSERT_EQ(f.Source.Calls.size(), 2u);
        EXPECT_EQ(f.Source.Calls[1].Start, "");
        EXPECT_EQ(f.Source.Calls[1].Direction, -1);
        // Ten is the source's default page size. The rows loaded from the start must be gone,
        // since the two stretches do not touch.
        std::vector<std::string> want(f.Source.Rows.end() - 10, f.Source.Rows.end());
        EXPECT_EQ(f.LongPart(), want) << "nearest first: " << nearestFirst;
        // The last page fills the view; the maximum covers a list with fewer rows than one view.
        EXPECT_EQ(f.List->TopIndex(), std::max(0, f.List->Count() - f.List->LargeChange()));
        EXPECT_EQ(f.List->ScrollBar()->Position(), 100);
    }
}

TEST(QBLongList, LineDownNearTheEndAsksForTheRowsAfterTheLast) {
    TLongForm f;
    f.List->InitLongList("");
    // A precondition: this tests the request made when the loaded rows run short below the view,
    // so a much larger first page would make it meaningless.
    ASSERT_LT(f.List->Count() - 1, 2 * f.List->LargeChange()) << "fewer than two pages are loaded";
    int countBefore = f.List->Count();
    std::string last = f.List->DisplayText(countBefore - 1);
    f.Scroll(ui::scLineDown);
    ASSERT_EQ(f.Source.Calls.size(), 2u);
    // The key is the last row's name unchanged, not stepped back, because the source already
    // leaves the key's own row out.
    EXPECT_EQ(f.Source.Calls[1].Start, last);
    EXPECT_EQ(f.Source.Calls[1].Direction, 1);
    EXPECT_EQ(f.Source.Calls[1].InsertAt, countBefore);
    EXPECT_EQ(f.List->TopIndex(), 1);
    EXPECT_TRUE(f.LongPartIsASlice());
}

TEST(QBLongList, BackwardsPageEndingAtTheFirstRowAddsNothing) {
    TLongForm f;
    f.List->InitLongList("MPATIENT");
    std::vector<std::string> before = f.LongPart();
    ASSERT_FALSE(before.empty());
    // Replaces the source's handler with a page whose last row is the first one already loaded.
    // The list must drop the whole page, including the unknown LPATIENT999 before it.
    f.List->OnNeedData = [&](rtl::TObject*, const std::string&, int Direction, int) {
        EXPECT_EQ(Direction, -1);
        f.List->ForDataUse(std::vector<std::string>{"999^LPATIENT999", before.front()});
    };
    f.Scroll(ui::scLineUp);
    EXPECT_EQ(f.LongPart(), before);
}

TEST(QBLongList, PagingBothWaysKeepsOneUnbrokenWindow) {
    TLongForm f(120);  // 3,120 rows
    // Small pages against 3,120 rows make the list join many pages and trim at both ends; the
    // slice check after each step catches a gap, a repeat or a wrong order at once.
    f.Source.PageSize = 40;
    f.List->InitLongList("");
    int maxRows = 0;
    for (int i = 0; i < 200; ++i) {
        f.Scroll(ui::scPageDown);
        ASSERT_TRUE(f.LongPartIsASlice()) << "page down " << i;
        maxRows = std::max(maxRows, f.List->Count());
    }
    std::string topBefore = f.List->DisplayText(f.List->TopIndex());
    for (int i = 0; i < 200; ++i) {
        f.Scroll(ui::scPageUp);
        ASSERT_TRUE(f.LongPartIsASlice()) << "page up " << i;
        maxRows = std::max(maxRows, f.List->Count());
    }
    EXPECT_NE(topBefore, f.List->DisplayText(f.List->TopIndex()));
    EXPECT_EQ(f.List->DisplayText(0), "APATIENT000") << "back at the start of the list";
    // The bound is 1,000 rows plus two pages of 40, so 1,080 here.
    EXPECT_LE(maxRows, 1000 + 2 * static_cast<int>(f.Source.PageSize)) << "the window is trimmed";
}

TEST(QBLongList, TrimsAboveAThousandRowsAndKeepsTheTopRow) {
    TLongForm f(60);  // 1,560 rows
    f.Source.PageSize = 1200;
    f.List->InitLongList("");
    ASSERT_EQ(f.List->Count(), 1200);
    // Puts the view close to the end of the loaded rows, so that the page down below needs a
    // request.
    f.List->SetTopIndex(1200 - f.List->LargeChange() - 2);
    int top = f.List->TopIndex();
    // Remembered by text, because trimming rows above the top changes the row's index. With the
    // top at 1200 - LargeChange - 2 this is row 1198, TPATIENT058.
    std::string expectTop = f.List->DisplayText(top + f.List->LargeChange());
    // The next page brings at most 50 rows. Without trimming the count could not fall below 1,200,
    // which is what the check after the scroll relies on.
    f.Source.PageSize = 50;
    f.Scroll(ui::scPageDown);
    EXPECT_LT(f.List->Count(), 1200) << "rows above the top went before the request";
    EXPECT_EQ(f.List->DisplayText(f.List->TopIndex()), expectTop);
    EXPECT_TRUE(f.LongPartIsASlice());
}

TEST(QBLongList, ThumbFollowsTheTopRow) {
    struct Case {
        const char* Key;  // InitLongList text
        int Thumb;
    };
    const Case cases[] = {
        {"APATIENT000", 8},  // first key at or after APATIENT: ARE
        {"MPATIENT000", 61}, // MUD
        {"ZPATIENT000", 99}, // ZYM
    };
    for (const auto& c : cases) {
        TLongForm f;
        f.List->InitLongList(c.Key);
        EXPECT_EQ(f.List->DisplayText(f.List->TopIndex()), c.Key);
        EXPECT_EQ(f.List->ScrollBar()->Position(), c.Thumb) << c.Key;
    }
    TLongForm withShort;
    // A top row in the short list has no place in the server's alphabet, so the thumb stays at 0.
    withShort.List->Items()->Add("1^RECENT");
    withShort.List->InitLongList("");
    EXPECT_EQ(withShort.List->ScrollBar()->Position(), 0) << "top row in the short list";
}

TEST(QBLongList, ThumbPositionsJumpIntoTheAlphabet) {
    struct Case {
        int Position;
        std::string Key;
        int Direction;
        int Thumb;  // between the ends the thumb then follows the top row
    };
    // Position 55 asks after "MAG"; the first row is MPATIENT000, whose thumb is 61. Position 98
    // asks after "WRO", which WPATIENT sorts before, so XPATIENT000 comes first and the thumb
    // moves to 99. Position 1 asks after a blank, which sorts before the letters, and lands on
    // APATIENT000 at 8.
    const Case cases[] = {
        {0, "", 1, 0}, {1, " ", 1, 8}, {55, "MAG", 1, 61}, {98, "WRO", 1, 99}, {100, "", -1, 100}};
    for (const auto& c : cases) {
        TLongForm f;
        f.List->Items()->Add("1^RECENT");
        f.List->InitLongList("");
        f.Scroll(ui::scPosition, c.Position);
        ASSERT_EQ(f.Source.Calls.size(), 2u);
        EXPECT_EQ(f.Source.Calls[1].Start, c.Key) << c.Position;
        EXPECT_EQ(f.Source.Calls[1].Direction, c.Direction) << c.Position;
        // Row 0 is the short row RECENT, so a jump between the ends puts row 1, the first paged
        // row, on top. Position 0 shows the short list again, and 100 shows the last page.
        int wantTop = c.Position == 0 ? 0 : c.Position == 100 ? std::max(0, f.List->Count() - f.List->LargeChange()) : 1;
        EXPECT_EQ(f.List->TopIndex(), wantTop) << c.Position;
        EXPECT_EQ(f.List->FocusIndex(), wantTop) << c.Position;
        EXPECT_EQ(f.List->ScrollBar()->Position(), c.Thumb) << c.Position;
        EXPECT_TRUE(f.LongPartIsASlice()) << c.Position;
    }
}

TEST(QBLongList, PrefixSearchLoadsOnlyOutsideTheWindow) {
    TLongForm f;
    f.Source.PageSize = 60;
    // Sixty rows at twenty a letter load CPATIENT000 to EPATIENT019, so the first search below is
    // inside the window and XPAT is outside.
    f.List->InitLongList("CPATIENT");
    ASSERT_EQ(f.Source.Calls.size(), 1u);
    EXPECT_EQ(f.List->SelectString("cpatient005"), f.List->ShortCount() + 5);
    EXPECT_EQ(f.Source.Calls.size(), 1u) << "inside the window: no request";
    int hit = f.List->SelectString("XPAT");
    ASSERT_EQ(f.Source.Calls.size(), 2u);
    EXPECT_EQ(f.Source.Calls[1].Start, "XPAS~");
    ASSERT_GE(hit, 0);
    EXPECT_EQ(f.List->DisplayText(hit), "XPATIENT000");
    EXPECT_EQ(f.List->ItemIndex(), hit);
    EXPECT_EQ(f.List->TopIndex(), hit);
    // No name starts with QQQ, so the search fails even after asking the source. A failed or empty
    // search also leaves no focus row, as the last check shows.
    EXPECT_EQ(f.List->SelectString("QQQ"), -1);
    EXPECT_EQ(f.List->SelectString(""), -1);
    EXPECT_EQ(f.List->FocusIndex(), -1);
}

TEST(QBLongList, ShortListMatchesOnlyWhileTheThumbIsAtTheTop) {
    struct Case {
        int Thumb;
        const char* Text;
        bool InShort;
    };
    // The same text ZEB finds the short row at thumb 0 and misses it at 50. The third case shows
    // that a thumb at the top does not force a short match.
    const Case cases[] = {{0, "ZEB", true}, {50, "ZEB", false}, {0, "BPATIENT001", false}};
    for (const auto& c : cases) {
        TLongForm f;
        f.List->Items()->Add("1^ZEBRA,RECENT");
        f.List->InitLongList("");
        // Thumb 0 needs no scroll, since InitLongList with no text leaves it there.
        if (c.Thumb) f.Scroll(ui::scPosition, c.Thumb);
        // Asked before SelectString, which may load rows and move the thumb and so change the
        // answer. A result of -1 counts as not in the short list, like a paged row.
        EXPECT_EQ(f.List->GetStringIndex(c.Text) == 0, c.InShort) << c.Thumb << " " << c.Text;
        int hit = f.List->SelectString(c.Text);
        EXPECT_EQ(hit == 0, c.InShort) << c.Thumb << " " << c.Text << " -> " << hit;
    }
}

TEST(QBLongList, ShortListSeparatorAndClearTop) {
    TLongForm f;
    f.List->InsertSeparator();
    EXPECT_EQ(f.List->Count(), 0) << "no separator under an empty short list";
    f.List->Items()->Add("1^ONE");
    f.List->Items()->Add("2^TWO");
    f.List->InsertSeparator();
    // Two short rows plus the two that the separator adds: the line itself and a blank row after
    // it.
    EXPECT_EQ(f.List->ShortCount(), 4);
    EXPECT_EQ(f.List->Items()->Strings(2), LLS_SEPARATOR);
    EXPECT_EQ(f.List->Items()->Strings(3), "^ ");
    f.List->InitLongList("");
    f.List->Items()->Add("3^THREE");  // after the paging started: still the short list's
    EXPECT_EQ(f.List->ShortCount(), 5);
    EXPECT_EQ(f.List->Items()->Strings(4), "3^THREE");
    // Count lies past the paged rows, but rows put in from outside belong to the short list, so
    // this one lands at index 5, right after THREE. The display text has to move with it.
    f.List->Items()->Insert(f.List->Count(), "4^FOUR");  // beyond the short list: moved to its end
    EXPECT_EQ(f.List->Items()->Strings(5), "4^FOUR");
    EXPECT_EQ(f.List->DisplayText(5), "FOUR");
    std::vector<std::string> paged = f.LongPart();
    // Removes the short rows with their separator and leaves the paged rows as they were.
    f.List->ClearTop();
    EXPECT_EQ(f.List->ShortCount(), 0);
    EXPECT_EQ(f.LongPart(), paged);
}

TEST(QBLongList, DeletingARowShortensTheShortListOnlyWhenItIsInIt) {
    struct Case {
        int Row;  // from the start; short rows are 0 and 1
        int WantShort;
    };
    // Rows 1 and 2 are the two sides of the border: the last short row and the first paged one.
    // Row 11 is the last of the 2 + 10 rows.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 2}, {11, 2}};
    for (const auto& c : cases) {
        TLongForm f;
        f.List->Items()->Add("1^ONE");
        f.List->Items()->Add("2^TWO");
        f.List->InitLongList("");
        ASSERT_EQ(f.List->Count(), 12);
        f.List->Items()->Delete(c.Row);
        EXPECT_EQ(f.List->ShortCount(), c.WantShort) << "row " << c.Row;
    }
    TLongForm emptied;
    emptied.List->InitLongList("");
    // With no short list, row 0 is a paged row, so the short count has nothing to give up.
    for (int i = 0; i < 3; ++i) emptied.List->Items()->Delete(0);
    EXPECT_EQ(emptied.List->ShortCount(), 0) << "never below zero";
}

TEST(QBLongList, HomeAndEndGoToTheEndsOfTheServerList) {
    TLongForm f;
    f.List->InitLongList("MPATIENT");
    f.Form->Show();
    f.List->SetFocus();
    ui::test::PressKey(f.List, ui::VK_END);
    EXPECT_EQ(f.List->ScrollBar()->Position(), 100);
    EXPECT_EQ(f.List->DisplayText(f.List->FocusIndex()), "ZPATIENT019");
    ui::test::PressKey(f.List, ui::VK_HOME);
    EXPECT_EQ(f.List->ScrollBar()->Position(), 0);
    EXPECT_EQ(f.List->DisplayText(f.List->FocusIndex()), "APATIENT000");
    // Thirty rows down from index 0 is index 30; twenty of them are A names, which leaves
    // BPATIENT010. With ten rows a page, the list has to load more pages on the way.
    for (int i = 0; i < 30; ++i) ui::test::PressKey(f.List, ui::VK_DOWN);
    EXPECT_EQ(f.List->DisplayText(f.List->FocusIndex()), "BPATIENT010") << "the arrows page rows in";
    EXPECT_TRUE(f.LongPartIsASlice());
}

TEST(QBLongList, NoHandlerLoadsNothing) {
    TLongForm f;
    f.List->OnNeedData = nullptr;
    f.List->Items()->Add("1^ONE");
    f.List->InitLongList("SMITH");
    // The count of 1 is the short row alone.
    EXPECT_EQ(f.List->Count(), 1);
    f.List->ForDataUse(std::vector<std::string>{"2^OUTSIDE A REQUEST"});
    EXPECT_EQ(f.List->Count(), 1) << "rows outside a request are not taken";
}

TEST(QBLongList, HiddenSynonymsAreSkippedByTheFocusRow) {
    TLongForm f;
    // These are not in name order, which does no harm here: the empty key takes them as they
    // stand.
    f.Source.Rows = {"1^ASPIRIN", "1^ASA <ASPIRIN>", "2^BENADRYL", "3^CODEINE"};
    f.List->SetHideSynonyms(true);
    f.List->InitLongList("");
    // The hidden synonym still counts as a row and keeps its index, 1.
    ASSERT_EQ(f.List->Count(), 4);
    f.List->SetFocusIndex(0);
    f.List->SetFocusIndex(1);
    // The direction comes from the old focus row: from 0 a move to row 1 goes on to 2, and from 2
    // the same call goes back to 0.
    EXPECT_EQ(f.List->FocusIndex(), 2) << "moving down passes the hidden row";
    f.List->SetFocusIndex(1);
    EXPECT_EQ(f.List->FocusIndex(), 0) << "moving up passes it the other way";
}

TEST(QBLongList, ItsScrollBarLiesAlongTheRightEdgeAndPages) {
    TLongForm f;
    f.List->InitLongList("");
    f.Form->Show();
    ui::TScrollBar* bar = f.List->ScrollBar();
    ASSERT_NE(bar, nullptr);
    int w = ui::SystemScrollBarWidth();
    // The bar is a sibling of the list, not its child, so the list has to place it in the parent's
    // coordinates and move it along with itself.
    EXPECT_EQ(bar->Parent(), f.List->Parent());
    EXPECT_EQ(bar->BoundsRect(), ui::Bounds(f.List->Left() + f.List->Width() - w - 2, f.List->Top() + 2, w,
                                            f.List->Height() - 4));
    EXPECT_FALSE(bar->TabStop());
    f.List->SetBounds(20, 30, 250, f.List->Height() + 10);
    EXPECT_EQ(bar->Left(), 20 + 250 - w - 2) << "placed again when the list moves";
    EXPECT_EQ(bar->Height(), f.List->Height() - 4);

    ui::test::ClickMouse(bar, w / 2, bar->Height() - 3);  // the arrow at the bottom
    EXPECT_EQ(f.List->TopIndex(), 1);
    EXPECT_EQ(f.Source.Calls.size(), 2u) << "near the end of the loaded rows: the next page";
    EXPECT_TRUE(f.LongPartIsASlice());

    f.List->SetLongList(false);
    EXPECT_EQ(f.List->ScrollBar(), nullptr);
    // Two pages of ten. Switching the long list off removes the bar but not the rows already
    // loaded.
    EXPECT_EQ(f.List->Count(), 20) << "the rows stay";
}

TEST(QBLongList, LinesPassOnlyVisibleRowsWithHiddenSynonyms) {
    auto drug = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "DRUG%02d", i);
        return std::string(name);
    };
    TLongForm f;
    f.Source.Rows.clear();
    for (int i = 0; i < 40; ++i) {
        f.Source.Rows.push_back(std::to_string(i) + "^" + drug(i));
        // "DRUG00X <DRUG00>" sorts between DRUG00 and DRUG01, so visible and hidden rows alternate
        // and drug(i) sits at index 2 * i.
        f.Source.Rows.push_back(std::to_string(i) + "^" + drug(i) + "X <" + drug(i) + ">");
    }
    // Takes all 80 rows in one request, so the scrolls below test the row counting alone and not
    // the paging.
    f.Source.PageSize = 80;
    f.List->SetHideSynonyms(true);
    f.List->InitLongList("");
    const int page = f.List->LargeChange();
    f.Scroll(ui::scLineDown);
    EXPECT_EQ(f.List->DisplayText(f.List->TopIndex()), drug(1)) << "the synonym row between is passed";
    f.Scroll(ui::scPageDown);
    // The top was drug(1), so a page further is drug(1 + page), which is 2 * page indexes down.
    // Counting hidden rows would stop about halfway.
    EXPECT_EQ(f.List->DisplayText(f.List->TopIndex()), drug(1 + page)) << "a page of visible rows";
    f.Scroll(ui::scLineUp);
    EXPECT_EQ(f.List->DisplayText(f.List->TopIndex()), drug(page));
}

TEST(QBLongList, ATypedNameFarBelowTheTopAsksOnlyOnce) {
    TLongForm f(60);
    // Loads the 180 names of A to C and DPATIENT000 to DPATIENT019, so the name searched for is at
    // index 190.
    f.Source.PageSize = 200;
    f.List->InitLongList("");
    ASSERT_EQ(f.Source.Calls.size(), 1u);
    int hit = f.List->SelectString("DPATIENT010");  // inside the window, far below one page
    EXPECT_EQ(f.List->DisplayText(hit), "DPATIENT010");
    EXPECT_EQ(f.List->TopIndex(), hit);
    // Moving the top 190 rows down, close to the end of the loaded rows, must not ask for the next
    // page the way a line down would.
    EXPECT_EQ(f.Source.Calls.size(), 1u) << "no paging on the way to a loaded row";
}
