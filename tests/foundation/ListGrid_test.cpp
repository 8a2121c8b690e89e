// A list box drawn as a grid under a header control: rows painted with their lines, and cell texts
// kept inside their columns; read back from a picture of the window.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

constexpr int kRowHeight = 20;

// Three rows of two columns (100 and 80 wide) under a header; row 1 selected. Each row shows
// TextOf(row, column).
class ListGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetClientSize(260, 180);
        form->SetColor(ui::clWhite);
        header = rtl::Create<ui::THeaderControl>(form.get());
        header->SetBounds(0, 0, 260, 17);
        header->SetParent(form.get());
        header->Sections()->Add()->SetWidth(100);
        header->Sections()->Add()->SetWidth(80);
        list = rtl::Create<ui::TListBox>(form.get());
        list->SetBounds(0, 20, 260, 3 * kRowHeight + 4);  // the rows and the list's frame
        list->SetParent(form.get());
        list->SetStyle(ui::lbOwnerDrawFixed);
        list->SetItemHeight(kRowHeight);
        list->SetColor(ui::clWhite);
        list->Font()->SetColor(ui::clBlack);
        for (int i = 0; i < 3; ++i) list->Items()->Add("row");
        // the focus is elsewhere, so that no focus rectangle is drawn over the rows
        focus = rtl::Create<ui::TEdit>(form.get());
        focus->SetBounds(0, 150, 100, 21);
        focus->SetParent(form.get());
        list->SetItemIndex(1);
        list->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect, ui::TOwnerDrawState State) {
            ListGridDrawLines(list, header, Index, State);
            for (int column = 0; column < 2; ++column)
                ListGridDrawCell(list, header, Index, column, TextOf(Index, column), WordWrap);
        };
    }

    // Takes a picture of the form and reads the list's pixels from it.
    void Capture() {
        form->Show();
        focus->SetFocus();
        // test processes run side by side: a file of this process's own
        const std::string file = testing::TempDir() + "ListGrid_" + std::to_string(::getpid()) + ".png";
        ASSERT_TRUE(ui::test::SaveScreenshot(form.get(), file));
        picture.LoadFromFile(file);
        std::filesystem::remove(file);
        // the list's frame is found where its selected row's fill begins, at its client area's left
        const ui::TPoint listOrigin = list->ClientToScreen({0, 0});
        const ui::TPoint formOrigin = form->ClientToScreen({0, 0});
        const int left = listOrigin.X - formOrigin.X, top = listOrigin.Y - formOrigin.Y;
        const ui::TRect selected = list->ItemRect(1);
        const int y = top + (selected.Top + selected.Bottom) / 2;
        const ui::TColor highlight = ui::ColorToRGB(ui::clHighlight);
        int x = left + 10;
        ASSERT_EQ(picture.Pixel(x, y), highlight);
        while (picture.Pixel(x - 1, y) == highlight) --x;
        const int frame = x - left;
        ASSERT_GE(frame, 0);
        ASSERT_LE(frame, 3);
        origin = {left + frame, top + frame};
    }
    ui::TColor At(int X, int Y) { return picture.Pixel(origin.X + X, origin.Y + Y); }
    // Whether anything but the background shows in the list's columns X1 to X2 of row Row.
    bool Inked(int Row, int X1, int X2, ui::TColor Background) {
        for (int y = Row * kRowHeight + 1; y < (Row + 1) * kRowHeight - 1; ++y)
            for (int x = X1; x < X2; ++x)
                if (At(x, y) != Background) return true;
        return false;
    }

    std::function<std::string(int, int)> TextOf = [](int, int) { return std::string(); };
    bool WordWrap = false;
    std::unique_ptr<ui::TForm> form;
    ui::THeaderControl* header = nullptr;
    ui::TListBox* list = nullptr;
    ui::TEdit* focus = nullptr;
    ui::TBitmap picture;
    ui::TPoint origin{};
};

}  // namespace

TEST_F(ListGridTest, RowsArePaintedWithABottomLineAndColumnLines) {
    Capture();
    const ui::TColor silver = ui::ColorToRGB(ui::clSilver);
    const ui::TColor white = ui::ColorToRGB(ui::clWhite);
    const ui::TColor highlight = ui::ColorToRGB(ui::clHighlight);
    ASSERT_NE(highlight, white);
    for (int row = 0; row < 3; ++row) {
        const int middle = row * kRowHeight + kRowHeight / 2;
        const ui::TColor fill = row == 1 ? highlight : white;
        EXPECT_EQ(At(50, middle), fill) << row;
        EXPECT_EQ(At(150, middle), fill) << row;
        EXPECT_EQ(At(230, middle), fill) << row;  // past the last section: still the row
        // the bottom line, across the whole row
        EXPECT_EQ(At(5, (row + 1) * kRowHeight - 1), silver) << row;
        EXPECT_EQ(At(250, (row + 1) * kRowHeight - 1), silver) << row;
        // a line at each section's right edge less 2
        EXPECT_EQ(At(98, middle), silver) << row;
        EXPECT_EQ(At(178, middle), silver) << row;
        EXPECT_EQ(At(99, middle), fill) << row;
        EXPECT_EQ(At(97, middle), fill) << row;
    }
}

TEST_F(ListGridTest, CellTextStaysInsideItsColumn) {
    const std::string wide(60, 'W');
    TextOf = [wide](int Row, int Column) { return Row == 0 && Column == 0 ? wide : std::string(); };
    Capture();
    const ui::TColor white = ui::ColorToRGB(ui::clWhite);
    EXPECT_TRUE(Inked(0, 2, 96, white));
    EXPECT_FALSE(Inked(0, 0, 2, white));       // two pixels in from the column's left
    EXPECT_FALSE(Inked(0, 96, 98, white));     // cut at the section's width less 6
    EXPECT_FALSE(Inked(0, 99, 178, white));    // nothing reaches the next column
    EXPECT_FALSE(Inked(2, 0, 98, white));
}

TEST_F(ListGridTest, TextGoesIntoTheColumnOfItsSection) {
    TextOf = [](int Row, int Column) { return Row == 2 && Column == 1 ? std::string("&Stop") : std::string(); };
    Capture();
    const ui::TColor white = ui::ColorToRGB(ui::clWhite);
    EXPECT_FALSE(Inked(2, 0, 98, white));
    EXPECT_TRUE(Inked(2, 102, 176, white));
    EXPECT_FALSE(Inked(2, 179, list->Width() - 4, white));  // inside the frame
    // "&" is drawn as a character, not taken as an accelerator mark: the text reaches as far as
    // "&Stop" is wide, further than "Stop" alone
    ui::TCanvas canvas;
    canvas.SetFont(list->Font());
    int right = 0;
    for (int x = 102; x < 176; ++x)
        if (Inked(2, x, x + 1, white)) right = x;
    EXPECT_GT(right, 102 + canvas.TextWidth("Stop") + 2);
    EXPECT_LT(right, 102 + canvas.TextWidth("&Stop") + 2);
}

TEST_F(ListGridTest, WordWrapBreaksTheTextOntoTheRowsNextLine) {
    // two words that do not fit side by side in 80 - 6 pixels: wrapped, the second goes below
    TextOf = [](int Row, int Column) { return Row == 0 && Column == 1 ? std::string("Metformin Lisinopril") : std::string(); };
    list->SetItemHeight(40);
    list->SetHeight(3 * 40 + 4);
    WordWrap = true;
    Capture();
    ui::TCanvas canvas;
    canvas.SetFont(list->Font());
    ASSERT_GT(canvas.TextWidth("Metformin Lisinopril"), 74);
    const int line = canvas.TextHeight("X");
    const ui::TColor white = ui::ColorToRGB(ui::clWhite);
    bool secondLineInked = false;
    for (int y = line + 1; y < 2 * line && y < 39; ++y)
        for (int x = 102; x < 176; ++x)
            if (At(x, y) != white) secondLineInked = true;
    EXPECT_TRUE(secondLineInked);

    // without wrapping the same text stays on its first line
    WordWrap = false;
    list->Invalidate();
    Capture();
    bool below = false;
    for (int y = line + 1; y < 39; ++y)
        for (int x = 102; x < 176; ++x)
            if (At(x, y) != white) below = true;
    EXPECT_FALSE(below);
}
