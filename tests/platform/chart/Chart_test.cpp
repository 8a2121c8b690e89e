// The chart control: its texts and fonts reach the Qt chart, and series join and leave it.
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <memory>

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QXYSeries>
#include <QtCharts/QValueAxis>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"

using namespace ui;

namespace {

// Checks that a chart's texts, fonts, pointer shapes and series reach the Qt chart that draws it.
// The fixture makes a form with one 500 by 300 chart but does not show it, so each test decides
// whether its settings come before or after the window exists. After that, results are read from
// the Qt chart through View() and Axis(), which ask the widget anew on each call.
struct TChartFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TChart* Chart = nullptr;
    TChartFixture() {
        Form->SetClientSize(500, 300);
        Chart = rtl::Create<TChart>(Form.get());
        Chart->SetParent(Form.get());
        Chart->SetBounds(0, 0, 500, 300);
    }
    QChart* View() { return static_cast<QChartView*>(WidgetOf(Chart))->chart(); }
    QValueAxis* Axis(Qt::Alignment Where) {
        // Relies on the left axis being first in the Qt chart's list and the bottom axis second.
        // An alignment other than AlignLeft gets the bottom axis. The cast is unchecked and fits
        // axes not switched to date-time.
        return static_cast<QValueAxis*>(View()->axes(Qt::Horizontal | Qt::Vertical).at(Where == Qt::AlignLeft ? 0 : 1));
    }
};

}  // namespace

TEST(Chart, TextsAndFontsReachTheView) {
    TChartFixture f;
    f.Form->Show();
    f.Chart->Title()->SetText("Potassium");
    f.Chart->Title()->Font()->SetSize(12);
    f.Chart->Legend()->Font()->SetSize(9);
    f.Chart->LeftAxis()->Title()->SetText("mmol/L");
    f.Chart->LeftAxis()->Title()->Font()->SetSize(10);
    f.Chart->LeftAxis()->LabelsFont()->SetSize(7);
    f.Chart->BottomAxis()->Title()->SetText("Date");
    f.Chart->BottomAxis()->LabelsFont()->SetSize(11);
    QChart* view = f.View();
    EXPECT_EQ(view->title(), "Potassium");
    // Sizes are set in points and arrive as pixels at 96 per inch, rounded to the nearest: 12 * 96
    // / 72 = 16. Likewise 10 gives 13.3, so 13; 7 gives 9.3, so 9; and 11 gives 14.7, so 15.
    EXPECT_EQ(view->titleFont().pixelSize(), 16);
    EXPECT_EQ(view->legend()->font().pixelSize(), 12);
    EXPECT_EQ(f.Axis(Qt::AlignLeft)->titleText(), "mmol/L");
    EXPECT_EQ(f.Axis(Qt::AlignLeft)->titleFont().pixelSize(), 13);
    EXPECT_EQ(f.Axis(Qt::AlignLeft)->labelsFont().pixelSize(), 9);
    EXPECT_EQ(f.Axis(Qt::AlignBottom)->titleText(), "Date");
    EXPECT_EQ(f.Axis(Qt::AlignBottom)->labelsFont().pixelSize(), 15);
    // hidden parts
    f.Chart->Title()->SetVisible(false);
    f.Chart->Legend()->SetVisible(false);
    f.Chart->LeftAxis()->SetVisible(false);
    // A hidden title is passed on as an empty text, while the legend and the axes are hidden as
    // objects.
    EXPECT_EQ(view->title(), "");
    EXPECT_FALSE(view->legend()->isVisible());
    EXPECT_FALSE(f.Axis(Qt::AlignLeft)->isVisible());
    EXPECT_TRUE(f.Axis(Qt::AlignBottom)->isVisible());
}

TEST(Chart, SettingsMadeBeforeTheWindowExistsAreShown) {
    TChartFixture f;
    auto* series = rtl::Create<TChartSeries>(f.Form.get());
    // Joins before it has a title or marks, so the settings that follow must still be found when
    // the window is shown.
    series->SetParentChart(f.Chart);
    series->SetTitle("Ref High 5.1");
    series->Marks()->SetVisible(true);
    series->Marks()->Font()->SetSize(10);
    f.Chart->Title()->SetText("Lab Test");
    f.Form->Show();
    QChart* view = f.View();
    EXPECT_EQ(view->title(), "Lab Test");
    ASSERT_EQ(view->series().size(), 1);
    auto* line = static_cast<QLineSeries*>(view->series().at(0));
    EXPECT_EQ(line->name(), "Ref High 5.1");
    EXPECT_TRUE(line->pointLabelsVisible());
    // Ten points are 13 pixels, by the same conversion as for the titles.
    EXPECT_EQ(line->pointLabelsFont().pixelSize(), 13);
}

TEST(Chart, SeriesJoinAndLeaveTheChart) {
    TChartFixture f;
    f.Form->Show();
    auto* first = rtl::Create<TChartSeries>(f.Form.get());
    auto* second = rtl::Create<TChartSeries>(f.Form.get());
    // Owner and chart are separate relations: the form frees the series, the parent chart only
    // shows it.
    first->SetParentChart(f.Chart);
    second->SetParentChart(f.Chart);
    ASSERT_EQ(f.Chart->SeriesCount(), 2);
    EXPECT_EQ(f.Chart->Series(1), second);
    EXPECT_EQ(f.View()->series().size(), 2);
    FreeComponent(first);  // a freed series leaves the chart
    ASSERT_EQ(f.Chart->SeriesCount(), 1);
    // The remaining series moves up to index 0, so indexes are not stable once a series leaves.
    EXPECT_EQ(f.Chart->Series(0), second);
    EXPECT_EQ(f.View()->series().size(), 1);
    // Leaving by a null parent does not free the series; it is used again below.
    second->SetParentChart(nullptr);
    EXPECT_EQ(f.Chart->SeriesCount(), 0);
    EXPECT_EQ(f.View()->series().size(), 0);
    // a chart freed before its series lets them go
    auto* other = rtl::Create<TChart>(f.Form.get());
    second->SetParentChart(other);
    FreeComponent(other);
    // The form still owns this series, so it outlives the chart and must not keep a pointer to it.
    EXPECT_EQ(second->ParentChart(), nullptr);
    // and one that owns its series frees them with itself
    auto* owning = rtl::Create<TChart>(f.Form.get());
    // Here the chart is both owner and parent, so the series is freed, and leaves, while its chart
    // is itself being freed.
    auto* owned = rtl::Create<TChartSeries>(owning);
    owned->SetParentChart(owning);
    EXPECT_NO_THROW(FreeComponent(owning));
}

TEST(Chart, PointersAreDrawnInTheirStyleAndSize) {
    TChartFixture f;
    f.Form->Show();
    auto* series = rtl::Create<TChartSeries>(f.Form.get());
    series->SetParentChart(f.Chart);
    series->SetSeriesColor(clRed);
    series->AddXY(1, 1);
    series->AddXY(2, 3);
    // Reads the series from the chart on each call, so every check sees the image for the latest
    // settings.
    auto marker = [&f]() { return static_cast<QXYSeries*>(f.View()->series().at(0))->lightMarker(); };
    // Counts a pixel as drawn when it is more than half opaque, so faint smoothed edges do not.
    auto filled = [](const QImage& image, int X, int Y) { return qAlpha(image.pixel(X, Y)) > 128; };
    // each shape by the pixels that tell it from the others: in 11 by 11, the top middle, the top
    // left corner, the bottom middle and the bottom left corner, the middle of the left edge
    struct Case {
        // One row is a style and its five answers. A circle fills the three edge middles but
        // neither corner; an upright triangle fills the top middle and the bottom left corner, but
        // not the middle of the left edge.
        TSeriesPointerStyle style;
        bool topMiddle, topLeft, bottomMiddle, bottomLeft, leftMiddle;
    } cases[] = {
        {psRectangle, true, true, true, true, true},      {psCircle, true, false, true, false, true},
        {psTriangle, true, false, true, true, false},     {psDownTriangle, true, true, true, false, false},
        {psCross, true, false, true, false, true},        {psDiagCross, false, true, false, true, false},
        {psStar, true, true, true, true, true},           {psDiamond, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        series->SetPointerStyle(c.style);
        series->SetPointerSize(11, 11);
        const QImage image = marker();
        // Must hold before pixels are read, as the probes assume 11 by 11. The odd size gives a
        // true middle at 5, and the probes at 1 and 9 stay one pixel inside the border.
        ASSERT_EQ(image.size(), QSize(11, 11)) << c.style;
        EXPECT_EQ(filled(image, 5, 1), c.topMiddle) << c.style;
        EXPECT_EQ(filled(image, 1, 1), c.topLeft) << c.style;
        EXPECT_EQ(filled(image, 5, 9), c.bottomMiddle) << c.style;
        EXPECT_EQ(filled(image, 1, 9), c.bottomLeft) << c.style;
        EXPECT_EQ(filled(image, 1, 5), c.leftMiddle) << c.style;
    }
    // the small dot: a short upright stroke
    series->SetPointerStyle(psSmallDot);
    series->SetPointerSize(2, 10);
    const QImage dot = marker();
    // The image is square, with the larger side for both, and the two-pixel stroke is centred in
    // it, at columns 4 and 5.
    ASSERT_EQ(dot.size(), QSize(10, 10));
    // The top of one column and the bottom of the other show the stroke's full width and height.
    EXPECT_TRUE(filled(dot, 4, 0) && filled(dot, 5, 9));
    EXPECT_FALSE(filled(dot, 1, 5) || filled(dot, 8, 5));
    // points without lines: the line is not drawn, the pointers are; hidden pointers draw nothing
    series->SetLinesVisible(false);
    auto* line = static_cast<QXYSeries*>(f.View()->series().at(0));
    EXPECT_EQ(line->pen().style(), Qt::NoPen);
    EXPECT_TRUE(line->pointsVisible());
    series->SetPointerVisible(false);
    line = static_cast<QXYSeries*>(f.View()->series().at(0));
    EXPECT_FALSE(line->pointsVisible());
    // With hidden pointers the marker image is taken away as well, not just switched off.
    EXPECT_TRUE(line->lightMarker().isNull());
}
