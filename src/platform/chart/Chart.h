// The chart control: a title, a legend, a left and a bottom axis and its series, each text with a
// font of its own, shown with Qt Charts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class QAbstractAxis;
class QChart;
class QGraphicsItem;
class QValueAxis;

namespace ui {

class TCustomChart;

// A text of the chart (its title, an axis's title) with its font.
class TChartTitle {
public:
    explicit TChartTitle(TCustomChart* AChart);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TFont* Font() const { return FFont.get(); }

private:
    TCustomChart* FChart;
    std::string FText;
    bool FVisible = true;
    std::unique_ptr<TFont> FFont;
};

class TChartAxis {
public:
    explicit TChartAxis(TCustomChart* AChart);
    TChartTitle* Title() const { return FTitle.get(); }
    // The font of the values written along the axis.
    TFont* LabelsFont() const { return FLabelsFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // An automatic axis spans its series' values; a set one keeps Minimum to Maximum.
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    // Sets the range and makes the axis manual.
    void SetMinMax(double AMin, double AMax);
    // The range shown: the set one, or the series' extent (padded by the chart's zoom percent).
    void Range(double& AMin, double& AMax) const;
    // Values are date-times (whole days since 30 December 1899), labelled with DateTimeFormat.
    bool DateTime() const { return FDateTime; }
    void SetDateTime(bool Value);
    const std::string& DateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const std::string& Value);
    // Labels at exact multiples of the desired increment (days for a date-time axis).
    bool ExactDateTime() const { return FExactDateTime; }
    void SetExactDateTime(bool Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value);
    // The labels the axis writes for its range and width (tick count and the first label's value).
    int TickCount() const;
    // Whether the values are written along the axis, and in which colour (clNone: the chart's).
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool Value);
    TColor LabelsColor() const { return FLabelsColor; }
    void SetLabelsColor(TColor Value);

private:
    friend class TCustomChart;
    TCustomChart* FChart;
    std::unique_ptr<TChartTitle> FTitle;
    std::unique_ptr<TFont> FLabelsFont;
    bool FVisible = true;
    bool FAutomatic = true;
    double FMinimum = 0, FMaximum = 0;
    bool FDateTime = false;
    std::string FDateTimeFormat = "M/d/yy";
    bool FExactDateTime = false;
    double FIncrement = 0;
    bool FHorizontal = false;
    bool FLabelsVisible = true;
    TColor FLabelsColor = clNone;
};

class TChartLegend {
public:
    explicit TChartLegend(TCustomChart* AChart);
    TFont* Font() const { return FFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

private:
    TCustomChart* FChart;
    std::unique_ptr<TFont> FFont;
    bool FVisible = true;
    TColor FColor = clWindow;
};

// A background running from StartColor at the top to EndColor at the bottom.
class TChartGradient {
public:
    explicit TChartGradient(TCustomChart* AChart) : FChart(AChart) {}
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TColor StartColor() const { return FStartColor; }
    TColor EndColor() const { return FEndColor; }
    void SetColors(TColor AStart, TColor AEnd);

private:
    TCustomChart* FChart;
    bool FVisible = false;
    TColor FStartColor = clWindow, FEndColor = clBtnFace;
};

class TChartSeries;

// The shape drawn at each point of a series.
enum TSeriesPointerStyle {
    psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot
};

// What a series draws: a line through its points, a bar from the origin up to each point, or a
// span from each point's X to its end value at its Y.
enum TSeriesKind { skLine, skBar, skGantt };
enum TBarStyle { bsRectangle, bsPyramid, bsInvPyramid, bsArrow, bsEllipse };

// The value labels a series writes at its points.
class TSeriesMarks {
public:
    explicit TSeriesMarks(TChartSeries* ASeries);
    TFont* Font() const { return FFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Pixels from the point to the label (negative: below it), the label's fill (clNone: none)
    // and its frame's colour (clNone: no frame).
    int ArrowLength() const { return FArrowLength; }
    void SetArrowLength(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value);

private:
    TChartSeries* FSeries;
    std::unique_ptr<TFont> FFont;
    bool FVisible = false;
    int FArrowLength = 8;
    TColor FColor = clNone;
    TColor FFrameColor = clNone;
};

// A series shown on the chart named by ParentChart; it leaves the chart when freed, and the chart
// lets its series go when it is freed first.
class TChartSeries : public rtl::TComponent {
public:
    explicit TChartSeries(rtl::TComponent* AOwner);
    ~TChartSeries() override;
    TCustomChart* ParentChart() const { return FParentChart; }
    void SetParentChart(TCustomChart* Value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    TSeriesMarks* Marks() const { return FMarks.get(); }
    // The label of a point: its value, or what OnGetMarkText makes of it.
    std::string MarkText(int ValueIndex) const;
    std::function<void(TChartSeries* Sender, int ValueIndex, std::string& MarkText)> OnGetMarkText;

    // The points, X along the bottom axis (a date-time there is whole days since 30 December 1899).
    int AddXY(double X, double Y);
    void Clear();
    int Count() const { return static_cast<int>(FPoints.size()); }
    double XValue(int Index) const { return FPoints.at(static_cast<size_t>(Index)).first; }
    double YValue(int Index) const { return FPoints.at(static_cast<size_t>(Index)).second; }
    // clNone: the chart picks one.
    TColor SeriesColor() const { return FColor; }
    void SetSeriesColor(TColor Value);
    bool PointerVisible() const { return FPointerVisible; }
    void SetPointerVisible(bool Value);
    TSeriesPointerStyle PointerStyle() const { return FPointerStyle; }
    void SetPointerStyle(TSeriesPointerStyle Value);
    // The pointer's size in pixels, across and up.
    int PointerWidth() const { return FPointerWidth; }
    int PointerHeight() const { return FPointerHeight; }
    void SetPointerSize(int AWidth, int AHeight);
    bool ShowInLegend() const { return FShowInLegend; }
    void SetShowInLegend(bool Value);
    bool Dashed() const { return FDashed; }
    void SetDashed(bool Value);
    // An inactive series is neither drawn nor counted for the axes.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Without lines only the pointers are drawn (events, helper points).
    bool LinesVisible() const { return FLinesVisible; }
    void SetLinesVisible(bool Value);
    TSeriesKind Kind() const { return FKind; }
    void SetKind(TSeriesKind Value);
    // Bars: their shape, their width in pixels and the value they rise from.
    TBarStyle BarStyle() const { return FBarStyle; }
    void SetBarStyle(TBarStyle Value);
    int BarWidth() const { return FBarWidth; }
    void SetBarWidth(int Value);
    double Origin() const { return FOrigin; }
    void SetOrigin(double Value);
    // A span of a Gantt series, from Start to End at Y (its height is the pointer's).
    int AddGantt(double Start, double End, double Y);
    double EndValue(int Index) const;
    // What the series' owner names it by, and a number of the owner's.
    const std::string& Identifier() const { return FIdentifier; }
    void SetIdentifier(const std::string& Value) { FIdentifier = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

private:
    friend class TCustomChart;
    friend class TSeriesMarks;
    void Changed();

    TCustomChart* FParentChart = nullptr;
    std::string FTitle;
    std::unique_ptr<TSeriesMarks> FMarks;
    std::vector<std::pair<double, double>> FPoints;
    TColor FColor = clNone;
    bool FPointerVisible = true;
    TSeriesPointerStyle FPointerStyle = psCircle;
    TSeriesKind FKind = skLine;
    TBarStyle FBarStyle = bsRectangle;
    int FBarWidth = 7;
    double FOrigin = 0;
    std::vector<double> FEnds;  // a Gantt span's end, by point
    int FPointerWidth = 9, FPointerHeight = 9;
    bool FShowInLegend = true;
    bool FDashed = false;
    bool FActive = true;
    bool FLinesVisible = true;
    std::string FIdentifier;
    int FTag = 0;
};

using TChartClickSeriesEvent = std::function<void(TCustomChart* Sender, TChartSeries* Series, int ValueIndex,
                                                  TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TChartClickLegendEvent =
    std::function<void(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TCustomChart : public TWinControl {
public:
    explicit TCustomChart(rtl::TComponent* AOwner);
    ~TCustomChart() override;
    TChartTitle* Title() const { return FTitle.get(); }
    TChartLegend* Legend() const { return FLegend.get(); }
    TChartAxis* LeftAxis() const { return FLeftAxis.get(); }
    TChartAxis* BottomAxis() const { return FBottomAxis.get(); }
    TChartGradient* Gradient() const { return FGradient.get(); }
    // Room around the plot in percent of the chart's width (left, right) and height (top, bottom);
    // -1 leaves the chart's own.
    void SetMargins(int ALeft, int ATop, int ARight, int ABottom);
    int MarginLeft() const { return FMargins[0]; }
    // The plot's left edge in client pixels, laid out now; -1 while the chart is not shown.
    int PlotLeft();
    // Charts stacked one above another get their plots' left edges at the rightmost of them, so
    // that their times line up.
    static void AlignLeftEdges(const std::vector<TCustomChart*>& Charts);
    int MarginBottom() const { return FMargins[3]; }
    int SeriesCount() const { return static_cast<int>(FSeries.size()); }
    TChartSeries* Series(int Index) const { return FSeries.at(static_cast<size_t>(Index)); }

    // The 3D look: a back wall and each series drawn again behind itself, offset in depth by
    // Chart3DPercent of the plot's size.
    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);
    int Chart3DPercent() const { return F3DPercent; }
    void SetChart3DPercent(int Value);
    // The depth offset in pixels the 3D look uses now (0 when flat).
    int Depth3D() const;

    // Zoom: dragging a rectangle down and right with the left button zooms into it (the axes
    // become manual, OnZoom fires); dragging up and left undoes it (automatic again, OnUndoZoom).
    bool AllowZoom() const { return FAllowZoom; }
    void SetAllowZoom(bool Value) { FAllowZoom = Value; }
    bool AnimatedZoom() const { return FAnimatedZoom; }
    void SetAnimatedZoom(bool Value);
    // Zooms to the client rectangle (pixels) as a drag would.
    void ZoomRect(const TRect& Rect);
    void UndoZoom();
    // Shows the automatic range as Percent of the plot (under 100 leaves a margin).
    void ZoomPercent(int Percent);
    int ZoomPercentValue() const { return FZoomPercent; }
    bool Zoomed() const { return !FBottomAxis->Automatic() || !FLeftAxis->Automatic(); }
    TNotifyEvent OnZoom;
    TNotifyEvent OnUndoZoom;

    // Hit tests in client pixels: the point of a series within a few pixels, the legend entry.
    bool PointAt(int X, int Y, TChartSeries*& ASeries, int& ValueIndex) const;
    TChartSeries* LegendAt(int X, int Y) const;
    // The value label written above a point of a series whose marks are shown; the last series
    // drawn wins, as it lies on top.
    bool MarkAt(int X, int Y, TChartSeries*& ASeries, int& ValueIndex) const;
    // The rectangle (client pixels) of a point's value label; false when it is not shown.
    bool MarkRect(const TChartSeries* ASeries, int ValueIndex, TRect& Where) const;
    // Where a point is drawn (client pixels); false while the chart is not laid out.
    bool PointPosition(const TChartSeries* ASeries, int ValueIndex, TPoint& Where) const;
    // The centre of a series' legend entry; false when it has none on show.
    bool LegendPosition(const TChartSeries* ASeries, TPoint& Where) const;
    // The labels the chart writes itself and their boxes in client pixels, as drawn now.
    std::vector<std::pair<std::string, TRect>> OwnMarksShown() const;
    TChartClickSeriesEvent OnClickSeries;
    TChartClickLegendEvent OnClickLegend;

    // Between BeginUpdate and the matching EndUpdate changes are only noted; EndUpdate shows them
    // at once (a series of many points is drawn once, not after each point).
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // The chart as an image: drawn into Bitmap (sized to the chart), or onto the clipboard.
    void PaintTo(TBitmap& Bitmap);
    void CopyToClipboardBitmap();

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void DestroyView() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void ColorChanged() override;

private:
    friend class TChartTitle;
    friend class TChartAxis;
    friend class TChartLegend;
    friend class TChartGradient;
    friend class TChartSeries;
    // The background and margins, which follow the chart's size.
    void ApplyLook();
    friend class TChartAxis;
    // Something shown changed: the widget follows.
    void ChartChanged();
    void AddSeries(TChartSeries* ASeries);
    void RemoveSeries(TChartSeries* ASeries);

    std::unique_ptr<TChartTitle> FTitle;
    std::unique_ptr<TChartLegend> FLegend;
    std::unique_ptr<TChartAxis> FLeftAxis;
    std::unique_ptr<TChartAxis> FBottomAxis;
    std::unique_ptr<TChartGradient> FGradient;
    int FMargins[4] = {-1, -1, -1, -1};
    // Until a colour is set the chart keeps its theme's background.
    bool FShapesQueued = false;
    double FShapesPlot[4] = {0, 0, 0, 0};  // the plot the shapes were placed on
    int FLeftExtra = 0;  // pixels added to the left margin to line the plot up with others
    bool FOwnColor = false;
    unsigned FThemeBackground = 0;
    bool FThemeKnown = false;
    std::vector<TChartSeries*> FSeries;
    QChart* FChartView = nullptr;
    QValueAxis* FLeftView = nullptr;
    QAbstractAxis* FBottomView = nullptr;
    bool FView3D = false;
    int F3DPercent = 15;
    bool FAllowZoom = false;
    bool FAnimatedZoom = false;
    int FZoomPercent = 100;
    bool FDragging = false;
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
    TPoint FDragStart{};
    void UpdateWall();
    // The bars and spans, drawn as graphics items over the plot; placed again when it moves.
    void UpdateShapes();
    // Labels the chart draws itself: those of bars and spans, those an event writes, those set apart.
    static bool OwnMarks(const TChartSeries* ASeries);
    // The point of a bar or Gantt series whose shape covers the pixel.
    bool ShapeAt(const TChartSeries* ASeries, int X, int Y, int& ValueIndex) const;
    // The colour each series was drawn in (the chart picks one where the series has none).
    std::vector<std::pair<const TChartSeries*, unsigned>> FShownColors;
    // False once the chart is gone: the Qt chart may outlive it and still report its layout.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    // The plot area in client pixels; false before the chart is laid out.
    bool PlotRect(double& Left, double& Top, double& Width, double& Height) const;
    void AxisExtent(bool Horizontal, double& AMin, double& AMax) const;
};

class TChart : public TCustomChart {
public:
    using TCustomChart::TCustomChart;
};

}  // namespace ui
