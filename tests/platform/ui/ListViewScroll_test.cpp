// The list view's scroll bars: shown as the rows and columns need them, moved by the wheel, by
// dragging and clicking them and by the keys, and the room they leave the rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// A report view of Rows rows in a view Height pixels high, its columns of the widths given.
struct TScrollFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TListView* View = nullptr;
    TScrollFixture(int Rows, int Height, std::initializer_list<int> Widths = {100, 100}, int Width = 300) {
        Form->SetClientSize(500, 500);
        View = rtl::Create<TListView>(Form.get());
        View->SetParent(Form.get());
        View->SetBounds(0, 0, Width, Height);
        View->SetViewStyle(vsReport);
        for (int w : Widths) View->Columns()->Add()->SetWidth(w);
        for (int i = 0; i < Rows; ++i) View->Items()->Add()->SetCaption("row " + std::to_string(i));
        Form->Show();
    }
    // The view's bar of that orientation.
    QScrollBar* Bar(Qt::Orientation Orientation) const {
        for (QScrollBar* bar : WidgetOf(View)->findChildren<QScrollBar*>())
            if (bar->orientation() == Orientation) return bar;
        return nullptr;
    }
    QScrollBar* Vert() const { return Bar(Qt::Vertical); }
    // Where a part of the vertical bar lies, in the view's client coordinates.
    QRect BarPart(QStyle::SubControl Part) const {
        QScrollBar* bar = Vert();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, Part, bar).translated(bar->pos());
    }
    // The mouse through the window, as the user's, from the window system: the widget pressed
    // keeps the moves that follow until the release, wherever they go, and a press gives the
    // focus as the toolkit gives it for a click.
    void WindowMouse(QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) const {
        QWidget* widget = WidgetOf(View);
        QWindow* window = widget->window()->windowHandle();
        const QPointF local = widget->mapTo(widget->window(), At);
        const QPointF global = widget->mapToGlobal(At);
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, local, global, button, Buttons, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(window, &event);
    }
    void WindowClick(QPoint At) const {
        WindowMouse(QEvent::MouseButtonPress, At, Qt::LeftButton);
        WindowMouse(QEvent::MouseButtonRelease, At, Qt::NoButton);
    }
    void Wheel(int Delta) const {
        QWidget* widget = WidgetOf(View);
        const QPointF at(20, 40);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
};

}  // namespace

TEST(ListViewScrolling, TheVerticalBarShowsWhenTheRowsDoNotFitWithTheirRangeAndPage) {
    struct Case {
        int Rows, Height;
    };
    // heights of whole rows below the header, of a part row more, and of less than a row
    const Case cases[] = {{0, 120}, {3, 120}, {5, 90}, {5, 91}, {6, 90}, {20, 120}, {100, 300}, {40, 17}};
    for (const auto& c : cases) {
        TScrollFixture f(c.Rows, c.Height);
        const int rowsRoom = (c.Height - f.View->HeaderHeight()) / f.View->RowHeight();
        const bool needed = c.Rows > rowsRoom;
        const std::string label = std::to_string(c.Rows) + " rows in " + std::to_string(c.Height) + " pixels";
        QScrollBar* bar = f.Vert();
        ASSERT_NE(bar, nullptr) << label;
        EXPECT_EQ(bar->isVisible(), needed) << label;
        EXPECT_FALSE(f.Bar(Qt::Horizontal)->isVisible()) << label << ": the columns fit";
        EXPECT_EQ(f.View->ClientWidth(), needed ? 300 - SystemScrollBarWidth() : 300) << label;
        EXPECT_EQ(f.View->ClientHeight(), c.Height) << label;
        EXPECT_EQ(f.View->VisibleRowCount(), rowsRoom) << label;
        if (needed) {
            EXPECT_EQ(bar->minimum(), 0) << label;
            EXPECT_EQ(bar->maximum(), c.Rows - rowsRoom) << label;
            EXPECT_EQ(bar->pageStep(), std::max(1, rowsRoom)) << label;
            EXPECT_EQ(bar->x(), 300 - SystemScrollBarWidth()) << label;
            EXPECT_EQ(bar->height(), c.Height) << label;
        }
    }
}

TEST(ListViewScrolling, RowsAddedOrRemovedLaterShowOrHideTheBar) {
    TScrollFixture f(3, 120);
    QScrollBar* bar = f.Vert();
    EXPECT_FALSE(bar->isVisible());
    for (int i = 0; i < 20; ++i) f.View->Items()->Add()->SetCaption("more");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 23 - f.View->VisibleRowCount());
    f.View->Scroll(0, 1000);
    EXPECT_EQ(f.View->TopIndex(), 23 - f.View->VisibleRowCount());
    EXPECT_EQ(bar->value(), f.View->TopIndex());
    while (f.View->Items()->Count() > 4) f.View->Items()->Delete(f.View->Items()->Count() - 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(f.View->TopIndex(), 0) << "the rows that fit show from the first";
    f.View->Items()->Clear();
    EXPECT_EQ(f.View->TopItem(), nullptr);
}

TEST(ListViewScrolling, TheWheelScrollsByThePlatformsLinesAndMovesTheTopItem) {
    const int platformLines = QApplication::wheelScrollLines();
    struct Case {
        int Lines;
        std::vector<int> Deltas;
        int Top;  // -1: a page
    };
    const Case cases[] = {
        {platformLines, {-120}, platformLines},
        {3, {-120, -120}, 6},
        {5, {-120}, 5},
        {3, {-120, -120, 120}, 3},                // back up a notch
        {3, {-60, -60}, 3},                       // a fine wheel's half notches make one
        {3, {-40}, 0},                            // less than a notch: nothing yet
        {3, {120}, 0},                            // above the first row: stays there
        {3, std::vector<int>(20, -120), 50},      // at most to the last page
        {50, {-120}, -1},                         // never more than a page at a time
    };
    for (const auto& c : cases) {
        QApplication::setWheelScrollLines(c.Lines);
        TScrollFixture f(50, 136);
        const int visible = f.View->VisibleRowCount();
        ASSERT_GT(visible, 3);
        for (int delta : c.Deltas) f.Wheel(delta);
        const int want = std::min(c.Top < 0 ? visible : c.Top, 50 - visible);
        EXPECT_EQ(f.View->TopIndex(), want) << c.Lines << " lines, " << c.Deltas.size() << " turns";
        EXPECT_EQ(f.View->TopItem(), f.View->Items()->Item(want));
        EXPECT_EQ(f.Vert()->value(), want) << "the bar follows";
        EXPECT_EQ(f.View->GetItemAt(20, f.View->HeaderHeight() + 2), f.View->Items()->Item(want))
            << "the first row under the header shows the top item";
    }
    QApplication::setWheelScrollLines(platformLines);
}

TEST(ListViewScrolling, DraggingTheBarAndClickingItsPageMoveTheTopItem) {
    TScrollFixture f(60, 200);
    f.View->SetItemIndex(0);
    const int visible = f.View->VisibleRowCount();
    const int range = 60 - visible;
    // a click below the slider: a page down
    const QRect slider = f.BarPart(QStyle::SC_ScrollBarSlider);
    const QRect groove = f.BarPart(QStyle::SC_ScrollBarGroove);
    const QPoint below(slider.center().x(), slider.bottom() + 10);
    ASSERT_LT(below.y(), groove.bottom());
    int clicks = 0;
    f.View->OnClick = [&](TObject*) { ++clicks; };
    test::ClickMouse(f.View, below.x(), below.y());
    EXPECT_EQ(f.View->TopIndex(), visible);
    EXPECT_EQ(f.View->ItemIndex(), 0) << "a click on the bar selects nothing";
    EXPECT_EQ(clicks, 0);
    // the slider dragged past the end of the groove, back past its start, and to the end again
    const QRect moved = f.BarPart(QStyle::SC_ScrollBarSlider);
    const int x = moved.center().x();
    f.WindowMouse(QEvent::MouseButtonPress, QPoint(x, moved.center().y()), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseMove, QPoint(x, groove.bottom() + 40), Qt::LeftButton);
    EXPECT_EQ(f.View->TopIndex(), range) << "the rows follow the drag";
    EXPECT_EQ(f.View->TopItem(), f.View->Items()->Item(range));
    f.WindowMouse(QEvent::MouseMove, QPoint(x, groove.top() - 40), Qt::LeftButton);
    EXPECT_EQ(f.View->TopIndex(), 0);
    f.WindowMouse(QEvent::MouseMove, QPoint(x, groove.bottom() + 40), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseButtonRelease, QPoint(x, groove.bottom() + 40), Qt::NoButton);
    EXPECT_EQ(f.View->TopIndex(), range);
    EXPECT_EQ(f.View->ItemIndex(), 0);
    EXPECT_EQ(f.View->SelCount(), 1);
    // the slider let go over the rows: no click on a row
    const QRect end = f.BarPart(QStyle::SC_ScrollBarSlider);
    f.WindowMouse(QEvent::MouseButtonPress, end.center(), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseMove, QPoint(30, end.center().y()), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseButtonRelease, QPoint(30, end.center().y()), Qt::NoButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(f.View->ItemIndex(), 0);
    // quick clicks on the bar are no double click on the list
    int doubles = 0;
    f.View->OnDblClick = [&](TObject*) { ++doubles; };
    const QRect start = f.BarPart(QStyle::SC_ScrollBarGroove);
    test::DoubleClickMouse(f.View, start.center().x(), start.top() + 2);
    EXPECT_EQ(doubles, 0);
    EXPECT_LT(f.View->TopIndex(), range) << "they scrolled up";
    test::DoubleClickMouse(f.View, 30, f.View->HeaderHeight() + 4);
    EXPECT_EQ(doubles, 1) << "a double click on a row still is one";
}

TEST(ListViewScrolling, KeysKeepTheFocusedItemInViewAndTheBarFollows) {
    TScrollFixture f(40, 200);
    f.View->SetFocus();
    const int visible = f.View->VisibleRowCount();
    ASSERT_GT(visible, 3);
    struct Step {
        Word Key;
        int Focused, Top;
    };
    const int secondPage = 2 * (visible - 1);
    const Step steps[] = {
        {VK_DOWN, 0, 0},
        {VK_END, 39, 40 - visible},
        {VK_HOME, 0, 0},
        {VK_NEXT, visible - 1, 0},
        {VK_NEXT, secondPage, secondPage - visible + 1},
        {VK_UP, secondPage - 1, secondPage - visible + 1},
        {VK_PRIOR, visible - 2, visible - 2},
    };
    for (const auto& s : steps) {
        test::PressKey(f.View, s.Key);
        ASSERT_NE(f.View->ItemFocused(), nullptr);
        EXPECT_EQ(f.View->ItemFocused()->Index(), s.Focused) << "key " << s.Key;
        EXPECT_EQ(f.View->TopIndex(), s.Top) << "key " << s.Key;
        EXPECT_EQ(f.Vert()->value(), s.Top) << "key " << s.Key;
    }
    // scrolled away by the wheel, the next key brings the focused item back into view
    for (int i = 0; i < 10; ++i) f.Wheel(-120);
    ASSERT_GT(f.View->TopIndex(), visible - 2);
    test::PressKey(f.View, VK_DOWN);
    EXPECT_EQ(f.View->ItemFocused()->Index(), visible - 1);
    EXPECT_EQ(f.View->TopIndex(), visible - 1);
    EXPECT_EQ(f.Vert()->value(), visible - 1);
    // code that scrolls by pixels moves whole rows, a part of a row as one
    f.View->Scroll(0, -1);
    EXPECT_EQ(f.View->TopIndex(), visible - 2);
    f.View->Scroll(0, f.View->RowHeight() + 1);
    EXPECT_EQ(f.View->TopIndex(), visible);
    EXPECT_EQ(f.Vert()->value(), visible);
}

TEST(ListViewScrolling, WithABarTheLastColumnStaysVisibleAndWideColumnsScrollAcross) {
    const int bar = SystemScrollBarWidth();
    // an auto-sized last column fills what the bar leaves
    {
        TScrollFixture f(30, 150, {120});
        f.View->Columns()->Add()->SetAutoSize(true);
        ASSERT_TRUE(f.Vert()->isVisible());
        TListColumn* last = f.View->Columns()->Items(1);
        EXPECT_EQ(last->Width(), 300 - bar - 120);
        EXPECT_EQ(f.View->ItemRect(0).Right, f.View->ClientWidth());
        EXPECT_LE(f.View->ItemRect(0).Right, f.Vert()->x());
        EXPECT_FALSE(f.Bar(Qt::Horizontal)->isVisible());
    }
    // columns wider than the view: a horizontal bar, and the last column reached by it
    {
        TScrollFixture f(30, 150, {150, 150, 120});
        QScrollBar* across = f.Bar(Qt::Horizontal);
        ASSERT_TRUE(across->isVisible());
        ASSERT_TRUE(f.Vert()->isVisible());
        EXPECT_EQ(f.View->ClientWidth(), 300 - bar);
        EXPECT_EQ(f.View->ClientHeight(), 150 - bar);
        EXPECT_EQ(across->maximum(), 420 - (300 - bar));
        EXPECT_EQ(across->pageStep(), 300 - bar);
        EXPECT_EQ(f.Vert()->height(), 150 - bar) << "the bars meet in a corner";
        EXPECT_EQ(f.View->VisibleRowCount(), (150 - bar - f.View->HeaderHeight()) / f.View->RowHeight());
        across->setValue(across->maximum());
        EXPECT_EQ(f.View->HorzScrollPosition(), across->maximum());
        EXPECT_EQ(f.View->ItemRect(0).Right, f.View->ClientWidth()) << "the last column ends at the bar";
        EXPECT_EQ(f.View->ColumnAtPos(f.View->ClientWidth() - 5), 2);
        const int y = f.View->ItemRect(1).Top + 2;
        EXPECT_EQ(f.View->GetItemAt(f.View->ClientWidth() - 5, y), f.View->Items()->Item(1));
        EXPECT_EQ(f.View->GetItemAt(f.View->ClientWidth() + 2, y), nullptr) << "the bar is no row";
        f.View->Scroll(-30, 0);
        EXPECT_EQ(f.View->HorzScrollPosition(), 420 - (300 - bar) - 30);
        EXPECT_EQ(across->value(), f.View->HorzScrollPosition());
        // narrowed to fit, the bar goes and the columns show from their left edge
        f.View->Columns()->Items(0)->SetWidth(20);
        f.View->Columns()->Items(1)->SetWidth(50);
        EXPECT_FALSE(across->isVisible());
        EXPECT_EQ(f.View->HorzScrollPosition(), 0);
        EXPECT_EQ(f.View->ItemRect(0).Left, 0);
    }
    // a horizontal bar alone can leave too little room for the rows: then both show
    {
        TScrollFixture probe(0, 100);
        const int h = probe.View->HeaderHeight() + 5 * probe.View->RowHeight() + bar - 1;
        TScrollFixture f(5, h, {200, 200});
        EXPECT_TRUE(f.Bar(Qt::Horizontal)->isVisible());
        EXPECT_TRUE(f.Vert()->isVisible());
        EXPECT_EQ(f.View->VisibleRowCount(), 4);
    }
}

TEST(ListViewScrolling, APressOnABarLeavesTheFocusWhereItWasAndOneOnTheRowsTakesIt) {
    TScrollFixture f(60, 200, {150, 150, 120});
    auto* edit = rtl::Create<TEdit>(f.Form.get());
    edit->SetParent(f.Form.get());
    edit->SetBounds(0, 300, 100, 24);
    edit->SetFocus();
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == edit; }));
    const int visible = f.View->VisibleRowCount();
    // a page click, a drag of the slider, and a page click across
    const QRect slider = f.BarPart(QStyle::SC_ScrollBarSlider);
    f.WindowClick(QPoint(slider.center().x(), slider.bottom() + 10));
    EXPECT_EQ(f.View->TopIndex(), visible);
    const QRect moved = f.BarPart(QStyle::SC_ScrollBarSlider);
    f.WindowMouse(QEvent::MouseButtonPress, moved.center(), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseMove, QPoint(moved.center().x(), 250), Qt::LeftButton);
    f.WindowMouse(QEvent::MouseButtonRelease, QPoint(moved.center().x(), 250), Qt::NoButton);
    EXPECT_EQ(f.View->TopIndex(), 60 - visible);
    QScrollBar* across = f.Bar(Qt::Horizontal);
    ASSERT_TRUE(across->isVisible());
    f.WindowClick(across->geometry().topRight() + QPoint(-20, across->height() / 2));
    EXPECT_GT(f.View->HorzScrollPosition(), 0);
    EXPECT_EQ(test::KeyboardFocusControl(), edit) << "the bars took the focus";
    EXPECT_EQ(f.View->SelCount(), 0);
    // a click on a row is the list's: the focus and the row
    f.WindowClick(QPoint(30, f.View->ItemRect(f.View->TopIndex() + 1).Top + 3));
    EXPECT_EQ(test::KeyboardFocusControl(), f.View);
    EXPECT_EQ(f.View->ItemIndex(), f.View->TopIndex() + 1);
    // with the list focused, a press on its bar keeps the focus there
    f.WindowClick(QPoint(f.BarPart(QStyle::SC_ScrollBarGroove).center().x(), f.BarPart(QStyle::SC_ScrollBarGroove).top() + 2));
    EXPECT_EQ(test::KeyboardFocusControl(), f.View);
}
