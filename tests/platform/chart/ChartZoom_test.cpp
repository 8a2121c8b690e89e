// The chart control's points, date-time axis, 3D look, zoom, hit tests and copies, read from the
// layer and from the Qt chart behind it.
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/QtBridge.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Builds a shown 600 by 360 form holding a chart with a four-point series and a dashed reference
// line, and checks that what is set on the control arrives in the Qt chart behind it. Each test
// makes its own fixture, changes the control, then reads back either the control's own answers or
// the Qt objects reached through View() and Line(). Tests that need pixel positions first wait for
// LaidOut(), since a point has no place before the chart is laid out. Mouse input goes to the
// view's viewport as Qt events, so it takes the same path as a user's.
struct TLabChart {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    // The form is the owner given to each Create, so these plain pointers last as long as Form and
    // are not deleted here.
    TChart* Chart = nullptr;
    TChartSeries* Test = nullptr;
    TChartSeries* High = nullptr;
    // Days are the unit, so the added 0.25 is six hours: the first point stands at 06:00 on 5
    // January 2026. A time other than midnight shows that the time of day survives the conversion
    // to Qt.
    rtl::TDateTime First = rtl::EncodeDate(2026, 1, 5) + 0.25;
    TLabChart() {
        Form->SetClientSize(600, 360);
        Chart = rtl::Create<TChart>(Form.get());
        Chart->SetParent(Form.get());
        Chart->SetBounds(0, 0, 600, 360);
        Chart->BottomAxis()->SetDateTime(true);
        Test = rtl::Create<TChartSeries>(Form.get());
        // The two spaces are deliberate data: a test compares the Qt series' name with this exact
        // text.
        Test->SetTitle("Potassium  (Serum)");
        Test->SetParentChart(Chart);
        High = rtl::Create<TChartSeries>(Form.get());
        High->SetTitle("Ref High 5.1");
        High->SetDashed(true);
        High->SetParentChart(Chart);
        // The extremes 3.9 and 5.6 are the left axis' automatic range in the tests below, so
        // changing a value here changes their numbers.
        const double values[] = {4.1, 4.6, 5.6, 3.9};
        // The points stand ten days apart, at days 0, 10, 20 and 30 after First.
        for (int i = 0; i < 4; ++i) Test->AddXY(First + i * 10, values[i]);
        // The reference line covers the same 30 days, and 5.1 lies between 3.9 and 5.6, so it
        // widens neither axis.
        High->AddXY(First, 5.1);
        High->AddXY(First + 30, 5.1);
        Form->Show();
    }
    // The cast is unchecked: it relies on the chart control's widget being a QChartView.
    QChartView* View() { return static_cast<QChartView*>(WidgetOf(Chart)); }
    // Index counts the Qt chart's series, not the control's. The two orders agree in the flat
    // view, but in the 3D look index 0 is a depth copy. An index past the end is not handled, so
    // tests assert the size first where it matters.
    QLineSeries* Line(int Index) { return static_cast<QLineSeries*>(View()->chart()->series().at(Index)); }
    // laid out: a point can be placed
    bool LaidOut() {
        TPoint where{};
        // PointPosition returns false until the point can be placed, so its result serves as the
        // condition to wait for; the position itself is dropped.
        return ui::test::WaitFor([&] { return Chart->PointPosition(Test, 0, where); });
    }
};

// Goes through calendar fields and local time instead of multiplying days by a constant, so a
// change of daylight saving between two dates does not shift the result. First becomes 2026, 1, 5,
// 6, 0, 0, 0 and then that local moment in milliseconds.
qint64 MSecs(rtl::TDateTime Value) {
    int y, m, d, h, n, s, ms;
    rtl::DecodeDateTime(Value, y, m, d, h, n, s, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms)).toMSecsSinceEpoch();
}

}  // namespace

TEST(ChartData, PointsAndTheDateTimeAxisReachTheQtChart) {
    TLabChart f;
    QChart* chart = f.View()->chart();
    // An assertion, not an expectation, because Line(0) and Line(1) below would index past the
    // end.
    ASSERT_EQ(chart->series().size(), 2);
    QLineSeries* test = f.Line(0);
    ASSERT_EQ(test->count(), 4);
    EXPECT_EQ(test->at(2).y(), 5.6);
    // With a date-time axis the Qt points carry milliseconds since the epoch as x, not the day
    // numbers given to AddXY.
    EXPECT_EQ(static_cast<qint64>(test->at(0).x()), MSecs(f.First));
    EXPECT_EQ(test->name(), "Potassium  (Serum)");
    EXPECT_EQ(f.Line(1)->pen().style(), Qt::DashLine);
    // The cast yields null for an axis of another class, so the next check also proves that
    // SetDateTime chose the axis type.
    auto* bottom = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).at(0));
    ASSERT_NE(bottom, nullptr);
    // automatic: the series' extent
    EXPECT_EQ(bottom->min().toMSecsSinceEpoch(), MSecs(f.First));
    EXPECT_EQ(bottom->max().toMSecsSinceEpoch(), MSecs(f.First + 30));
    auto* left = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
    // The range runs exactly from the lowest to the highest value, with no margin added.
    EXPECT_DOUBLE_EQ(left->min(), 3.9);
    EXPECT_DOUBLE_EQ(left->max(), 5.6);
    // a set range, labels a day apart when there is room
    f.Chart->BottomAxis()->SetMinMax(f.First + 10, f.First + 14);
    f.Chart->BottomAxis()->SetExactDateTime(true);
    f.Chart->BottomAxis()->SetIncrement(1);
    f.Chart->BottomAxis()->SetDateTimeFormat("M/d/yy");
    // Asked for again instead of using the earlier pointer, so the checks read the axis that the
    // chart has now.
    bottom = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).at(0));
    EXPECT_EQ(bottom->min().toMSecsSinceEpoch(), MSecs(f.First + 10));
    // Day 10 to day 14 in steps of one day gives ticks at 10, 11, 12, 13 and 14: five, as both
    // ends count.
    EXPECT_EQ(bottom->tickCount(), 5);
    EXPECT_EQ(bottom->format(), "M/d/yy");
    // SetMinMax alone switched the axis off automatic; no separate call did.
    EXPECT_FALSE(f.Chart->BottomAxis()->Automatic());
    // zoom to a percentage leaves a margin around the automatic range
    f.Chart->BottomAxis()->SetAutomatic(true);
    f.Chart->ZoomPercent(50);
    double lo = 0, hi = 0;
    f.Chart->LeftAxis()->Range(lo, hi);
    // The automatic range is 5.6 - 3.9 = 1.7 high. At 50 percent twice that is shown, 3.4, so half
    // of 1.7 is added on each side: 3.05 to 6.45.
    EXPECT_NEAR(lo, 3.9 - 0.85, 1e-9);
    EXPECT_NEAR(hi, 5.6 + 0.85, 1e-9);
    // the legend, the marks, what the legend leaves out and what is not drawn
    f.Chart->Legend()->SetColor(clCream);
    f.Chart->LeftAxis()->Title()->SetText("mmol/L");
    f.Test->Marks()->SetVisible(true);
    f.High->SetShowInLegend(false);
    EXPECT_EQ(chart->legend()->brush().color(), ToQColor(clCream));
    EXPECT_EQ(chart->axes(Qt::Vertical).at(0)->titleText(), "mmol/L");
    EXPECT_TRUE(f.Line(0)->pointLabelsVisible());
    // The marker is hidden, not removed, which is why at(0) still finds one.
    EXPECT_FALSE(chart->legend()->markers(f.Line(1)).at(0)->isVisible());
    // Comes last, because an inactive series is taken out of the Qt chart and Line(1) would no
    // longer exist.
    f.High->SetActive(false);
    EXPECT_EQ(chart->series().size(), 1);
}

TEST(ChartData, TheThreeDLookDrawsEachSeriesAgainInDepthBehindAWall) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    // The flat view has no depth; the value becomes positive only with the percentage and View3D
    // both set.
    EXPECT_EQ(f.Chart->Depth3D(), 0);
    f.Chart->SetChart3DPercent(10);
    f.Chart->SetView3D(true);
    EXPECT_GT(f.Chart->Depth3D(), 0);
    QChart* chart = f.View()->chart();
    // Two series and two copies. The copies need to come first in the list, since later series are
    // drawn over earlier ones.
    ASSERT_EQ(chart->series().size(), 4) << "a depth copy of each series";
    // The empty name tells a copy from its original, whose title would be here.
    EXPECT_TRUE(chart->series().at(0)->name().isEmpty());
    auto* depth = static_cast<QLineSeries*>(chart->series().at(0));
    // The original's first value is 4.1, so a larger y shows that the copy is shifted upwards.
    EXPECT_GT(depth->at(0).y(), 4.1) << "up, and to the right";
    // The wall has no accessor here; it is found among the chart's child items by the text kept
    // under data key 0.
    bool wall = false;
    for (QGraphicsItem* item : chart->childItems())
        wall = wall || (item->data(0).toString() == "wall3d" && item->isVisible());
    EXPECT_TRUE(wall);
    f.Chart->SetView3D(false);
    // Leaving the 3D look takes the copies away again, so Line() indexes the originals once more.
    EXPECT_EQ(chart->series().size(), 2);
}

TEST(ChartData, ZoomAndUndoFireTheirEventsAndRestoreTheAxes) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    int zooms = 0, undos = 0;
    f.Chart->OnZoom = [&](rtl::TObject*) { ++zooms; };
    f.Chart->OnUndoZoom = [&](rtl::TObject*) { ++undos; };
    TPoint a{}, b{};
    // The positions of days 10 and 20 are taken before any zoom, and the drags below are built
    // from them.
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 1, a));
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 2, b));
    // a drag down and to the right with the left button, through the Qt view
    f.Chart->SetAllowZoom(true);
    QWidget* target = f.View()->viewport();
    // sendEvent delivers at once, so the handlers have run when this returns and the event may
    // live on the stack. Type says what happened, while Buttons holds what is still down: the left
    // button on a press, none on a release.
    auto press = [&](QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
        QMouseEvent e(Type, QPointF(At), target->mapToGlobal(QPointF(At)), Qt::LeftButton, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };
    // Starts 10 pixels left of point 1 and ends 10 pixels right of point 2, so the frame takes in
    // those two points and leaves out points 0 and 3.
    press(QEvent::MouseButtonPress, QPoint(a.X - 10, 20), Qt::LeftButton);
    press(QEvent::MouseButtonRelease, QPoint(b.X + 10, 300), Qt::NoButton);
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(f.Chart->BottomAxis()->Automatic());
    EXPECT_TRUE(f.Chart->Zoomed());
    // The new limits depend on how pixels map to time, so they are checked as intervals: the
    // minimum lies between days 0 and 10, the maximum between days 20 and 30.
    EXPECT_LT(f.Chart->BottomAxis()->Minimum(), f.Test->XValue(1));
    EXPECT_GT(f.Chart->BottomAxis()->Minimum(), f.Test->XValue(0));
    EXPECT_GT(f.Chart->BottomAxis()->Maximum(), f.Test->XValue(2));
    EXPECT_LT(f.Chart->BottomAxis()->Maximum(), f.Test->XValue(3));
    // dragging up and left undoes it
    press(QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton);
    // Ends 200 pixels left of and 200 above the press; the direction makes it an undo, and no
    // second zoom is counted.
    press(QEvent::MouseButtonRelease, QPoint(200, 100), Qt::NoButton);
    EXPECT_EQ(undos, 1);
    EXPECT_TRUE(f.Chart->BottomAxis()->Automatic());
    EXPECT_FALSE(f.Chart->Zoomed());
    // without AllowZoom a drag does nothing
    f.Chart->SetAllowZoom(false);
    // The same drag that zoomed before, so only the AllowZoom setting can explain that the count
    // stays at 1.
    press(QEvent::MouseButtonPress, QPoint(a.X - 10, 20), Qt::LeftButton);
    press(QEvent::MouseButtonRelease, QPoint(b.X + 10, 300), Qt::NoButton);
    EXPECT_EQ(zooms, 1);
}

TEST(ChartData, HitTestsFindThePointAndTheLegendEntryUnderTheMouse) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    TPoint where{};
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 2, where));
    TChartSeries* series = nullptr;
    int index = -1;
    // Two pixels off in each direction still count as the point; 30 pixels off, below, do not.
    EXPECT_TRUE(f.Chart->PointAt(where.X + 2, where.Y - 2, series, index));
    EXPECT_EQ(series, f.Test);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(f.Chart->PointAt(where.X + 30, where.Y + 30, series, index));
    // The legend entry's place is waited for too, and where is reused: from here it is the entry's
    // position, no longer the point's.
    ASSERT_TRUE(ui::test::WaitFor([&] { return f.Chart->LegendPosition(f.High, where); }));
    EXPECT_EQ(f.Chart->LegendAt(where.X, where.Y), f.High);
    EXPECT_EQ(f.Chart->LegendAt(5, 350), nullptr);
    // a click reports the series, the point and the button
    TChartSeries* clicked = nullptr;
    int clickedIndex = -1;
    // Starts as the left button so that finding mbRight below proves the handler set it.
    TMouseButton button = mbLeft;
    f.Chart->OnClickSeries = [&](TCustomChart*, TChartSeries* s, int i, TMouseButton b, TShiftState, int, int) {
        clicked = s;
        clickedIndex = i;
        button = b;
    };
    int legendClicks = 0;
    f.Chart->OnClickLegend = [&](TCustomChart*, TMouseButton, TShiftState, int, int) { ++legendClicks; };
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 3, where));
    QWidget* target = f.View()->viewport();
    // A press alone is sent: the series click is reported without waiting for a release.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(where.X, where.Y), target->mapToGlobal(QPointF(where.X, where.Y)),
                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
    EXPECT_EQ(clicked, f.Test);
    EXPECT_EQ(clickedIndex, 3);
    EXPECT_EQ(button, mbRight);
    ASSERT_TRUE(f.Chart->LegendPosition(f.Test, where));
    QMouseEvent l(QEvent::MouseButtonPress, QPointF(where.X, where.Y), target->mapToGlobal(QPointF(where.X, where.Y)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &l);
    // Exactly one also shows that the earlier click on a point was not reported as a legend click.
    EXPECT_EQ(legendClicks, 1);
}

TEST(ChartData, TheCopiedImageIsTheChart) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    f.Chart->CopyToClipboardBitmap();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), f.View()->size());
    TBitmap drawn;
    f.Chart->PaintTo(drawn);
    EXPECT_EQ(drawn.Width(), 600);
    EXPECT_EQ(drawn.Height(), 360);
    // QImage treats images of different formats as unequal, so the copy is converted to the
    // bitmap's format before comparing.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_ARGB32), drawn.Data().Image) << "the same picture";
    // and it shows the series: the line's colour is in it
    const QColor line = f.Line(0)->color();
    // Smoothed edges blend with the background, so the search wants one pixel of the line's exact
    // colour. Both loops stop at the first match.
    bool found = false;
    for (int y = 0; y < copied.height() && !found; y += 1)
        for (int x = 0; x < copied.width() && !found; ++x) found = copied.pixelColor(x, y) == line;
    EXPECT_TRUE(found);
}

namespace {

TEST(ChartData, ChangesWhileUpdatingAreShownOnceAtTheEnd) {
    TLabChart f;
    ASSERT_EQ(f.View()->chart()->series().size(), 2);
    // Two beginnings need two ends: the first EndUpdate leaves the chart held, the second shows
    // everything.
    f.Chart->BeginUpdate();
    f.Chart->BeginUpdate();
    auto* added = rtl::Create<TChartSeries>(f.Form.get());
    added->SetParentChart(f.Chart);
    for (int i = 0; i < 50; ++i) added->AddXY(f.First + i, i);
    // A change to a series already shown is held back as well, not just the new series and its
    // points.
    f.Test->SetLinesVisible(false);
    EXPECT_EQ(f.View()->chart()->series().size(), 2) << "nothing shown while updating";
    f.Chart->EndUpdate();
    EXPECT_EQ(f.View()->chart()->series().size(), 2) << "the outer update still holds";
    f.Chart->EndUpdate();
    ASSERT_EQ(f.View()->chart()->series().size(), 3);
    // The new series joined last, so it is at index 2, with all of its 50 points.
    EXPECT_EQ(static_cast<QXYSeries*>(f.View()->chart()->series().at(2))->count(), 50);
    // a series without lines is drawn as its points alone
    EXPECT_EQ(static_cast<QXYSeries*>(f.View()->chart()->series().at(0))->pen().style(), Qt::NoPen);
    // Hiding lines concerns one series: the reference line keeps its pen.
    EXPECT_NE(static_cast<QXYSeries*>(f.View()->chart()->series().at(1))->pen().style(), Qt::NoPen);
    // an end without a beginning changes nothing
    f.Chart->EndUpdate();
    EXPECT_EQ(f.View()->chart()->series().size(), 3);
}

}  // namespace

namespace {

TEST(ChartData, AValueLabelIsHitAboveItsPointOnlyWhileTheLabelsShow) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    TPoint where{};
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 1, where));
    TChartSeries* series = nullptr;
    int index = -1;
    TRect label{};
    // With the labels hidden there is no rectangle to give, and the spot just above the point hits
    // nothing.
    EXPECT_FALSE(f.Chart->MarkRect(f.Test, 1, label));
    EXPECT_FALSE(f.Chart->MarkAt(where.X, where.Y - 10, series, index));
    f.Test->Marks()->SetVisible(true);
    ASSERT_TRUE(f.Chart->MarkRect(f.Test, 1, label));
    EXPECT_LT(label.Bottom, where.Y);  // over the pointer, not on it
    EXPECT_LE(label.Left, where.X);
    EXPECT_GE(label.Right, where.X);
    // Aims at the middle of the label's height, so the check does not depend on the font's size.
    EXPECT_TRUE(f.Chart->MarkAt(where.X, (label.Top + label.Bottom) / 2, series, index));
    EXPECT_EQ(series, f.Test);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(f.Chart->MarkAt(where.X, where.Y + 20, series, index));
    // The hit before had set series to f.Test; a miss clears it, so callers do not keep a stale
    // one.
    EXPECT_EQ(series, nullptr);
}

}  // namespace

TEST(ChartData, BarsAndSpansAreShapesOverThePlotWithHitTestsOfTheirOwn) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    // Joins after the two lines, so the bars are the Qt chart's series 2 and the spans series 3.
    auto* bars = rtl::Create<TChartSeries>(f.Form.get());
    bars->SetTitle("Warfarin");
    bars->SetKind(skBar);
    bars->SetBarStyle(bsPyramid);
    bars->SetParentChart(f.Chart);
    bars->AddXY(f.First + 5, 4);
    auto* spans = rtl::Create<TChartSeries>(f.Form.get());
    spans->SetTitle("Heparin");
    spans->SetKind(skGantt);
    // Nine wide and twelve high. The span is centred on its value, so it reaches about 6 pixels up
    // and down: 5 below is a hit in the table, 12 below is not.
    spans->SetPointerSize(9, 12);
    spans->SetParentChart(f.Chart);
    // Ends at day 40, ten days after the last line point, which makes the axis check below depend
    // on the span's end.
    spans->AddGantt(f.First + 12, f.First + 40, 2);
    // the span's end widens the time axis; the bar reaches down to its origin
    double low = 0, high = 0;
    f.Chart->BottomAxis()->Range(low, high);
    EXPECT_GE(high, f.First + 40);
    f.Chart->LeftAxis()->Range(low, high);
    // The lowest value in any series is the span's 2, so a limit at or below 0 can come only from
    // the bar's origin.
    EXPECT_LE(low, 0);
    // a legend entry each, no line points: the shapes are graphics items clipped to the plot
    ASSERT_EQ(f.View()->chart()->series().size(), 4);
    // The Qt series stays empty and exists for its legend entry.
    EXPECT_EQ(f.Line(2)->count(), 0);
    EXPECT_EQ(f.Line(3)->count(), 0);
    QGraphicsItem* shapes = nullptr;
    for (QGraphicsItem* item : f.View()->chart()->childItems())
        if (item->data(0).toString() == "shapes") shapes = item;
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->childItems().size(), 2);
    // Without clipping, a shape reaching past a zoomed range would be painted over the axes.
    EXPECT_TRUE(shapes->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    // hits: inside the span anywhere along it, the bar anywhere up its height
    TPoint start{}, top{};
    // For a span PointPosition gives its start, for a bar its top; the offsets in the table count
    // from these.
    ASSERT_TRUE(f.Chart->PointPosition(spans, 0, start));
    ASSERT_TRUE(f.Chart->PointPosition(bars, 0, top));
    TChartSeries* series = nullptr;
    int index = -1;
    // A null want means a miss. The spans are tried along their length, beyond half their height
    // and before their start; the bar below its top, beside it and above it.
    struct Case {
        int x, y;
        TChartSeries* want;
    } cases[] = {{start.X + 40, start.Y, spans},  {start.X + 40, start.Y + 5, spans}, {start.X + 40, start.Y + 12, nullptr},
                 {start.X - 10, start.Y, nullptr}, {top.X, top.Y + 20, bars},          {top.X + 2, top.Y + 1, bars},
                 {top.X + 12, top.Y + 20, nullptr}, {top.X, top.Y - 12, nullptr}};
    for (const Case& c : cases) {
        const bool hit = f.Chart->PointAt(c.x, c.y, series, index);
        // On a miss series may hold anything, so null is compared in its place. The printed
        // offsets count from the span's start, for the bar's cases too.
        EXPECT_EQ(hit ? series : nullptr, c.want) << c.x - start.X << "," << c.y - start.Y;
        if (hit) {
            EXPECT_EQ(index, 0);
        }
    }
    // a zoom places the shapes again
    const QRectF before = shapes->childItems().at(1)->boundingRect();
    // boundingRect() is in the item's own coordinates, so moving an item would not alter it: the
    // check needs shapes whose geometry was made anew for the range.
    f.Chart->BottomAxis()->SetMinMax(f.First + 10, f.First + 20);
    for (QGraphicsItem* item : f.View()->chart()->childItems())
        if (item->data(0).toString() == "shapes") shapes = item;
    EXPECT_NE(shapes->childItems().at(1)->boundingRect(), before);
}

TEST(ChartData, MarkTextsComeFromTheirEventAndStandAtTheirArrowsLength) {
    TLabChart f;
    ASSERT_TRUE(f.LaidOut());
    // without an event a label is the value, written by the Qt chart
    f.High->Marks()->SetVisible(true);
    // The default text is the value itself, and the setting is per series: High's labels show
    // while Test's are still hidden.
    EXPECT_EQ(f.High->MarkText(0), "5.1");
    EXPECT_TRUE(f.Line(1)->pointLabelsVisible());
    // with one, the chart writes the event's texts itself, below the points by 11 pixels
    f.Test->OnGetMarkText = [](TChartSeries*, int ValueIndex, std::string& Text) {
        // Text arrives holding the default and leaves holding the label. Index 0 gets "4.1" and
        // makes "result 1 (4.1)"; index 1 is emptied.
        Text = ValueIndex == 1 ? "" : "result " + std::to_string(ValueIndex + 1) + " (" + Text + ")";
    };
    // The sign picks the side: a negative length puts the label below its point.
    f.Test->Marks()->SetArrowLength(-11);
    f.Test->Marks()->SetColor(clCream);
    f.Test->Marks()->SetVisible(true);
    EXPECT_EQ(f.Test->MarkText(0), "result 1 (4.1)");
    // Qt's own labels are off here, or each point would be labelled twice.
    EXPECT_FALSE(f.Line(0)->pointLabelsVisible());
    // Pairs of text and box in point order, without the empty one: entry 1 is therefore point 2.
    const auto shown = f.Chart->OwnMarksShown();
    std::vector<std::string> texts;
    for (const auto& [text, box] : shown) texts.push_back(text);
    // an empty text writes no label
    EXPECT_EQ(texts, (std::vector<std::string>{"result 1 (4.1)", "result 3 (5.6)", "result 4 (3.9)"}));
    TPoint where{};
    ASSERT_TRUE(f.Chart->PointPosition(f.Test, 0, where));
    const TRect first = shown.at(0).second;
    // The box's top edge stands 11 pixels under the point and its middle is on the point's x, each
    // within 2 pixels for rounding.
    EXPECT_NEAR(first.Top, where.Y + 11, 2);
    EXPECT_NEAR((first.Left + first.Right) / 2, where.X, 2);
    EXPECT_GT(first.Right - first.Left, 20) << "as wide as its text";
    // hidden marks write nothing
    f.Test->Marks()->SetVisible(false);
    EXPECT_TRUE(f.Chart->OwnMarksShown().empty());
}

TEST(ChartData, BackgroundsMarginsAndLabelsReachTheQtChart) {
    TLabChart f;
    QChart* chart = f.View()->chart();
    // Taken from a fresh QChart, so the test holds whatever margins the Qt version in use starts
    // with.
    const QMargins standard = QChart().margins();
    EXPECT_EQ(chart->margins(), standard) << "the chart's own until set";
    const QBrush theme = chart->backgroundBrush();
    // a left margin in percent of the width, none at the bottom, the rest as they were
    f.Chart->SetMargins(10, -1, -1, 0);
    // Ten percent of 600 is 60 pixels. A negative number keeps Qt's own margin, while 0 is a real
    // value and removes it.
    EXPECT_EQ(chart->margins(), QMargins(60, standard.top(), standard.right(), 0));
    f.Chart->SetBounds(0, 0, 400, 360);
    // The percentage is kept, not the pixels: 10 percent of 400 is 40.
    EXPECT_EQ(chart->margins().left(), 40) << "the margin follows the width";
    // a gradient from top to bottom, or a plain colour once one is set
    f.Chart->Gradient()->SetColors(clWhite, clNavy);
    f.Chart->Gradient()->SetVisible(true);
    // gradient() is null for a plain brush, and the next line reads through it, so the test must
    // stop here if it is.
    ASSERT_NE(chart->backgroundBrush().gradient(), nullptr);
    const QGradientStops stops = chart->backgroundBrush().gradient()->stops();
    EXPECT_EQ(stops.front().second, QColor(Qt::white));
    EXPECT_EQ(stops.back().second, ToQColor(clNavy));
    f.Chart->Gradient()->SetVisible(false);
    // Hiding the gradient brings back the brush that the chart had before, not a blank one.
    EXPECT_EQ(chart->backgroundBrush(), theme);
    f.Chart->SetColor(clCream);
    EXPECT_EQ(chart->backgroundBrush().color(), ToQColor(clCream));
    // the left axis' values hidden, the bottom's in a colour of their own
    f.Chart->LeftAxis()->SetLabelsVisible(false);
    f.Chart->BottomAxis()->SetLabelsColor(clRed);
    EXPECT_FALSE(chart->axes(Qt::Vertical).at(0)->labelsVisible());
    // Each axis keeps its own setting: hiding the left labels leaves the bottom ones.
    EXPECT_TRUE(chart->axes(Qt::Horizontal).at(0)->labelsVisible());
    EXPECT_EQ(chart->axes(Qt::Horizontal).at(0)->labelsColor(), QColor(Qt::red));
}

TEST(ChartData, StackedChartsLineUpTheirPlotsLeftEdges) {
    TLabChart f;
    // a second chart whose values are wider, and a third of events without a value axis
    auto* wide = rtl::Create<TChart>(f.Form.get());
    wide->SetParent(f.Form.get());
    wide->SetBounds(0, 0, 600, 360);
    auto* big = rtl::Create<TChartSeries>(f.Form.get());
    big->SetParentChart(wide);
    // Seven-digit labels take more room than those of the first chart and push this plot's left
    // edge to the right.
    big->AddXY(f.First, 1234567.5);
    big->AddXY(f.First + 30, 2345678.5);
    auto* events = rtl::Create<TChart>(f.Form.get());
    events->SetParent(f.Form.get());
    events->SetBounds(0, 0, 600, 360);
    // Without value labels this plot starts further left, so aligning has to move it too.
    events->LeftAxis()->SetVisible(false);
    auto* points = rtl::Create<TChartSeries>(f.Form.get());
    points->SetParentChart(events);
    points->AddXY(f.First, 1);
    ASSERT_TRUE(f.LaidOut());
    // LaidOut() speaks only for the fixture's chart, so the other two are waited for here.
    ASSERT_TRUE(ui::test::WaitFor([&] { return wide->PlotLeft() > 0 && events->PlotLeft() > 0; }));
    // If the edges were equal from the start, the checks after aligning would pass without proving
    // anything.
    ASSERT_NE(f.Chart->PlotLeft(), wide->PlotLeft()) << "the fixture needs edges that differ";
    TCustomChart::AlignLeftEdges({f.Chart, wide, events});
    EXPECT_EQ(f.Chart->PlotLeft(), wide->PlotLeft());
    EXPECT_EQ(events->PlotLeft(), wide->PlotLeft());
    // again after a change: the edges are found afresh
    big->Clear();
    // The wide labels are gone, so the edges differ again and the second call has to bring them
    // back together.
    big->AddXY(f.First, 1);
    TCustomChart::AlignLeftEdges({f.Chart, wide, events});
    EXPECT_EQ(f.Chart->PlotLeft(), wide->PlotLeft());
    EXPECT_EQ(events->PlotLeft(), f.Chart->PlotLeft());
}
