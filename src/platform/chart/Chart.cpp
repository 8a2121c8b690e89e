// The chart control's texts, fonts and series, mirrored onto a Qt chart view.
#include "platform/chart/Chart.h"

#include <algorithm>

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include <QClipboard>
#include <QFontMetrics>
#include <QDateTime>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QPainterPath>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "platform/rtl/DateTime.h"

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// A font whose changes are reported by Notify.
std::unique_ptr<TFont> WatchedFont(std::function<void()> Notify) {
    // The callers' Notify captures their own address, so the object that holds the font must stay
    // where it was built for as long as the font lives.
    auto font = std::make_unique<TFont>();
    font->OnChange = [Notify = std::move(Notify)](rtl::TObject*) { Notify(); };
    return font;
}

// A pointer's image, centred in a square of its larger side; made once for each look.
const QImage& PointerImage(TSeriesPointerStyle Style, int Width, int Height, const QColor& Color) {
    // std::map leaves its elements in place when others are inserted, and none is erased here, so
    // a returned reference stays good while further looks are added.
    static std::map<std::tuple<int, int, int, QRgb>, QImage> made;
    const auto key = std::make_tuple(static_cast<int>(Style), Width, Height, Color.rgba());
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    // A pointer 8 wide and 4 high gives a square of 8 with its box at (0, 2). ChartChanged sets
    // the marker size to the same larger side, so the two must change together. The 1 keeps the
    // image from being empty.
    const int side = std::max({Width, Height, 1});
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((side - Width) / 2.0, (side - Height) / 2.0, Width, Height);
    // Half a pixel in from each side keeps the one-pixel outline within the image; on the box
    // itself its outer half would be cut off.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Color.darker(140), 1));
    painter.setBrush(Color);
    const QPointF c = inner.center();
    switch (Style) {
    case psRectangle: painter.drawRect(inner); break;
    case psCircle: painter.drawEllipse(inner); break;
    case psTriangle:
        painter.drawPolygon(QPolygonF({QPointF(c.x(), inner.top()), inner.bottomRight(), inner.bottomLeft()}));
        break;
    case psDownTriangle:
        painter.drawPolygon(QPolygonF({inner.topLeft(), inner.topRight(), QPointF(c.x(), inner.bottom())}));
        break;
    case psDiamond:
        painter.drawPolygon(QPolygonF({QPointF(c.x(), inner.top()), QPointF(inner.right(), c.y()),
                                       QPointF(c.x(), inner.bottom()), QPointF(inner.left(), c.y())}));
        break;
    case psCross:
    case psDiagCross:
    case psStar:
        // These shapes are strokes with nothing to fill, so they take the plain colour and a
        // thicker pen. psStar passes both tests below and gets the upright and the diagonal lines
        // together.
        painter.setPen(QPen(Color, 1.5));
        if (Style != psDiagCross) {
            painter.drawLine(QPointF(c.x(), inner.top()), QPointF(c.x(), inner.bottom()));
            painter.drawLine(QPointF(inner.left(), c.y()), QPointF(inner.right(), c.y()));
        }
        if (Style != psCross) {
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
        }
        break;
    case psSmallDot:
        // The dot has no outline, so it fills the whole box rather than the inner one.
        painter.setPen(Qt::NoPen);
        painter.drawRect(box);
        break;
    }
    // The painter has to let go of the image before it is moved into the map.
    painter.end();
    return made.emplace(key, std::move(image)).first->second;
}

// The labels of a chart's points, laid out and painted only when the chart is drawn.
class MarksItem : public QGraphicsRectItem {
public:
    // Fonts, colours and position are resolved when UpdateShapes fills the list, so painting does
    // not go back to the series. Point is in the chart's coordinates.
    struct Label {
        QPointF Point;
        QString Text;
        QFont Font;
        int Arrow;
        QColor Fill, Frame;
    };
    using QGraphicsRectItem::QGraphicsRectItem;
    std::vector<Label> Labels;
    // Where a label is drawn, in the chart's coordinates.
    static QRectF Box(const Label& L) {
        const QFontMetricsF metrics(L.Font);
        const double width = metrics.horizontalAdvance(L.Text) + 4, height = metrics.height() + 2;
        // With the point at 100 and a height of 16, an arrow of 8 puts the top at 76 and the lower
        // edge at 92, 8 above the point. An arrow of -8 puts the top at 108, below the point.
        const double top = L.Arrow >= 0 ? L.Point.y() - L.Arrow - height : L.Point.y() - L.Arrow;
        return QRectF(L.Point.x() - width / 2, top, width, height);
    }
    void paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        for (const Label& label : Labels) {
            const QRectF box = Box(label);
            // A fully transparent frame colour stands for no frame. UpdateShapes passes it for
            // clNone.
            Painter->setPen(label.Frame.alpha() ? QPen(label.Frame) : QPen(Qt::NoPen));
            Painter->setBrush(label.Fill);
            Painter->drawRect(box);
            Painter->setFont(label.Font);
            Painter->setPen(Qt::black);
            Painter->drawText(box, Qt::AlignCenter, label.Text);
        }
    }
};

// A date-time (days since 30 December 1899, local) as the date-time axis counts it.
qint64 AxisMSecs(double Value) {
    int y = 1899, m = 12, d = 30, h = 0, n = 0, sec = 0, ms = 0;
    try {
        rtl::DecodeDateTime(Value, y, m, d, h, n, sec, ms);
    } catch (const rtl::Exception&) {
        // A value that cannot be decoded is placed at the start of 1970 (UTC), so one bad point
        // does not stop the drawing.
        return 0;
    }
    // The local hour's start is looked up once: each lookup asks the system's time zone afresh,
    // and a chart of many points redrawn would ask it for every point.
    static std::unordered_map<qint64, qint64> hourStarts;
    // The key is the date and hour written as digits: 5 March 2024, 14 h becomes 2024030514. It
    // differs for every local hour, so hours cannot share an entry.
    const qint64 hourKey = (static_cast<qint64>(y) * 10000 + m * 100 + d) * 100 + h;
    auto found = hourStarts.find(hourKey);
    if (found == hourStarts.end()) {
        // Emptying the table costs no more than fresh lookups, and it keeps a long run over many
        // dates from growing it without end.
        if (hourStarts.size() > 200000) hourStarts.clear();
        found = hourStarts.emplace(hourKey, QDateTime(QDate(y, m, d), QTime(h, 0)).toMSecsSinceEpoch()).first;
    }
    // The rest of the hour is plain arithmetic: 30 minutes, 15 seconds and 250 ms add 1815250 to
    // the hour's start.
    return found->second + (static_cast<qint64>(n) * 60 + sec) * 1000 + ms;
}

// Reach of a point under the mouse in each direction, used by PointAt: 4 pixels either way make a
// square of 9 by 9 around the point.
constexpr int HitPixels = 4;

}  // namespace

// --- parts ---------------------------------------------------------------------------------------

TChartTitle::TChartTitle(TCustomChart* AChart)
    : FChart(AChart), FFont(WatchedFont([this] { FChart->ChartChanged(); })) {}

void TChartTitle::SetText(const std::string& Value) {
    // ChartChanged builds the series afresh, so an unchanged text is worth stopping here.
    if (Value == FText) return;
    FText = Value;
    FChart->ChartChanged();
}

void TChartTitle::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FChart->ChartChanged();
}

TChartAxis::TChartAxis(TCustomChart* AChart)
    : FChart(AChart),
      FTitle(std::make_unique<TChartTitle>(AChart)),
      FLabelsFont(WatchedFont([this] { FChart->ChartChanged(); })) {}

void TChartAxis::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetLabelsVisible(bool Value) {
    if (Value == FLabelsVisible) return;
    FLabelsVisible = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetLabelsColor(TColor Value) {
    FLabelsColor = Value;
    FChart->ChartChanged();
}

void TChartGradient::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    // A gradient touches the background alone, so ApplyLook is enough and the series are not
    // rebuilt.
    FChart->ApplyLook();
}

void TChartGradient::SetColors(TColor AStart, TColor AEnd) {
    FStartColor = AStart;
    FEndColor = AEnd;
    FChart->ApplyLook();
}

void TChartAxis::SetAutomatic(bool Value) {
    if (Value == FAutomatic) return;
    // The fixed limits are kept while the axis is automatic. Switching back to false brings the
    // last ones into use again.
    FAutomatic = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetMinMax(double AMin, double AMax) {
    // Limits may come in either order: SetMinMax(10, 2) stores 2 and 10. The mapping to pixels
    // divides by maximum minus minimum and needs it positive.
    if (AMin > AMax) std::swap(AMin, AMax);
    FMinimum = AMin;
    FMaximum = AMax;
    // Giving limits also ends automatic scaling. There is no test for equal values, because the
    // same limits can still change the mode.
    FAutomatic = false;
    FChart->ChartChanged();
}

// ChartChanged, UpdateShapes and the hit tests all take the shown span from here, which keeps what
// is drawn and what is clicked in step. In automatic mode the span is worked out from the series
// at each call.
void TChartAxis::Range(double& AMin, double& AMax) const {
    if (!FAutomatic) {
        AMin = FMinimum;
        AMax = FMaximum;
        return;
    }
    FChart->AxisExtent(FHorizontal, AMin, AMax);
}

void TChartAxis::SetDateTime(bool Value) {
    if (Value == FDateTime) return;
    FDateTime = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetDateTimeFormat(const std::string& Value) {
    FDateTimeFormat = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetExactDateTime(bool Value) {
    FExactDateTime = Value;
    FChart->ChartChanged();
}

void TChartAxis::SetIncrement(double Value) {
    FIncrement = Value;
    FChart->ChartChanged();
}

int TChartAxis::TickCount() const {
    double lo = 0, hi = 0;
    Range(lo, hi);
    // A horizontal label is given 80 pixels and a vertical one 40. An axis on a chart 400 wide has
    // room for 400 / 80 + 1 = 6 labels; a tiny chart still gets 2, one for each end.
    const int room = std::max(2, (FHorizontal ? FChart->Width() / 80 : FChart->Height() / 40) + 1);
    if (FIncrement <= 0) return std::min(5, room);
    // one label per increment, as many as there is room for
    const int wanted = static_cast<int>(std::floor((hi - lo) / FIncrement + 1e-9)) + 1;
    // From 0 to 10 with an increment of 2, five steps make 6 labels; on a chart 240 wide they are
    // cut to 4. The 1e-9 above keeps a quotient such as 4.9999999999 from losing a label to
    // rounding.
    return std::clamp(wanted, 2, room);
}

TChartLegend::TChartLegend(TCustomChart* AChart)
    : FChart(AChart), FFont(WatchedFont([this] { FChart->ChartChanged(); })) {}

void TChartLegend::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FChart->ChartChanged();
}

void TChartLegend::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    FChart->ChartChanged();
}

// A font change goes through the series rather than the chart, because the series may not be on a
// chart yet; Changed() copes with that.
TSeriesMarks::TSeriesMarks(TChartSeries* ASeries)
    : FSeries(ASeries), FFont(WatchedFont([this] { FSeries->Changed(); })) {}

void TSeriesMarks::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FSeries->Changed();
}

void TSeriesMarks::SetArrowLength(int Value) {
    FArrowLength = Value;
    FSeries->Changed();
}

void TSeriesMarks::SetColor(TColor Value) {
    FColor = Value;
    FSeries->Changed();
}

void TSeriesMarks::SetFrameColor(TColor Value) {
    FFrameColor = Value;
    FSeries->Changed();
}

std::string TChartSeries::MarkText(int ValueIndex) const {
    if (ValueIndex < 0 || ValueIndex >= Count()) return "";
    // as the chart writes a value: without trailing zeros
    std::string text = QString::number(YValue(ValueIndex), 'g', 10).toStdString();
    // The handler may rewrite the text, and an empty result makes UpdateShapes leave the label
    // out. The cast is needed because the handler takes a series it may change, while this method
    // is const.
    if (OnGetMarkText) OnGetMarkText(const_cast<TChartSeries*>(this), ValueIndex, text);
    return text;
}

// --- series --------------------------------------------------------------------------------------

TChartSeries::TChartSeries(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner), FMarks(std::make_unique<TSeriesMarks>(this)) {}

TChartSeries::~TChartSeries() {
    // The chart holds plain pointers to its series, so a series has to take itself off the list
    // before it goes.
    if (FParentChart) FParentChart->RemoveSeries(this);
}

void TChartSeries::SetParentChart(TCustomChart* Value) {
    if (Value == FParentChart) return;
    // The old chart drops the series before the new one takes it, so it is on one list at a time.
    // The pointer is set before AddSeries, since that call already redraws the new chart.
    if (FParentChart) FParentChart->RemoveSeries(this);
    FParentChart = Value;
    if (FParentChart) FParentChart->AddSeries(this);
}

void TChartSeries::SetTitle(const std::string& Value) {
    if (Value == FTitle) return;
    FTitle = Value;
    Changed();
}

int TChartSeries::AddXY(double X, double Y) {
    // FPoints and FEnds run in parallel, one entry in each per point. A plain point ends where it
    // starts, which lets EndValue and AxisExtent use one index for both.
    FPoints.emplace_back(X, Y);
    FEnds.push_back(X);
    Changed();
    return Count() - 1;
}

int TChartSeries::AddGantt(double Start, double End, double Y) {
    FPoints.emplace_back(Start, Y);
    // A span that ends before it starts is stored with no length: start 5 and end 3 keep 5 as the
    // end.
    FEnds.push_back(std::max(Start, End));
    Changed();
    return Count() - 1;
}

// A wrong index throws std::out_of_range. A negative one becomes a huge number in the cast and is
// caught in the same way.
double TChartSeries::EndValue(int Index) const { return FEnds.at(static_cast<size_t>(Index)); }

void TChartSeries::Clear() {
    if (FPoints.empty()) return;
    FPoints.clear();
    // Both lists are emptied together, or later points would be paired with old ends.
    FEnds.clear();
    Changed();
}

void TChartSeries::SetKind(TSeriesKind Value) {
    FKind = Value;
    Changed();
}

void TChartSeries::SetBarStyle(TBarStyle Value) {
    FBarStyle = Value;
    Changed();
}

void TChartSeries::SetBarWidth(int Value) {
    // The width is in pixels: UpdateShapes uses it without scaling, so a zoom does not widen the
    // bars.
    FBarWidth = std::clamp(Value, 1, 100);
    Changed();
}

void TChartSeries::SetOrigin(double Value) {
    FOrigin = Value;
    Changed();
}

void TChartSeries::SetSeriesColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TChartSeries::SetPointerVisible(bool Value) {
    FPointerVisible = Value;
    Changed();
}

void TChartSeries::SetPointerStyle(TSeriesPointerStyle Value) {
    FPointerStyle = Value;
    Changed();
}

void TChartSeries::SetPointerSize(int AWidth, int AHeight) {
    // The size is used for the pointer image of a line, and the height also as the thickness of a
    // span. At least 1 keeps both visible.
    FPointerWidth = std::clamp(AWidth, 1, 64);
    FPointerHeight = std::clamp(AHeight, 1, 64);
    Changed();
}

void TChartSeries::SetShowInLegend(bool Value) {
    FShowInLegend = Value;
    Changed();
}

void TChartSeries::SetDashed(bool Value) {
    FDashed = Value;
    Changed();
}

void TChartSeries::SetActive(bool Value) {
    FActive = Value;
    Changed();
}

void TChartSeries::SetLinesVisible(bool Value) {
    FLinesVisible = Value;
    Changed();
}

void TChartSeries::Changed() {
    // A series without a chart just stores its values; they are drawn when SetParentChart puts it
    // on one.
    if (FParentChart) FParentChart->ChartChanged();
}

// --- chart ---------------------------------------------------------------------------------------

TCustomChart::TCustomChart(rtl::TComponent* AOwner)
    : TWinControl(AOwner),
      FTitle(std::make_unique<TChartTitle>(this)),
      FLegend(std::make_unique<TChartLegend>(this)),
      FLeftAxis(std::make_unique<TChartAxis>(this)),
      FBottomAxis(std::make_unique<TChartAxis>(this)),
      FGradient(std::make_unique<TChartGradient>(this)) {
    // The flag decides whether Range measures X or Y values and how much room TickCount allows a
    // label, so it is set before the first redraw.
    FBottomAxis->FHorizontal = true;
    SetBounds(0, 0, 400, 250);
}

TCustomChart::~TCustomChart() {
    *FAlive = false;
    // series that outlive the chart (or that the base frees later as owned components) let it go
    for (TChartSeries* series : FSeries) series->FParentChart = nullptr;
    // With their parent pointers cleared above, the series' destructors no longer call
    // RemoveSeries on a chart that is gone.
    FSeries.clear();
}

void TCustomChart::AddSeries(TChartSeries* ASeries) {
    // The order of this list is the drawing order: later series are painted over earlier ones, and
    // MarkAt searches from the end for that reason.
    FSeries.push_back(ASeries);
    ChartChanged();
}

void TCustomChart::RemoveSeries(TChartSeries* ASeries) {
    // A series that is not on the list changes nothing here. Its own FParentChart is left as it
    // is, so the caller has to set it, as SetParentChart does.
    FSeries.erase(std::remove(FSeries.begin(), FSeries.end(), ASeries), FSeries.end());
    ChartChanged();
}

QWidget* TCustomChart::CreateView(QWidget* ParentWidget) {
    auto* view = new QChartView(ParentWidget);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);   // the viewport is the control's client area
    view->setRenderHint(QPainter::Antialiasing);
    FChartView = new QChart();
    view->setChart(FChartView);  // the view owns the chart
    // The left axis shows numbers in every mode and is made once for each view. The bottom one
    // depends on the axis kind and is made in ChartChanged.
    FLeftView = new QValueAxis();
    FChartView->addAxis(FLeftView, Qt::AlignLeft);
    // The handlers below hold a weak reference to this flag and test it before they touch the
    // control, since a queued call can arrive after the control or its view has been let go.
    std::weak_ptr<bool> alive = FAlive;
    QObject::connect(FChartView, &QChart::plotAreaChanged, FChartView, [this, alive](const QRectF&) {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        UpdateWall();
        // the shapes and labels are placed once the layout has settled, not at each of its steps,
        // and only when the plot did move
        const QRectF plot = FChartView->plotArea();
        // FShapesPlot is the plot UpdateShapes last worked with. Equal means the shapes already
        // stand in the right place.
        if (plot == QRectF(FShapesPlot[0], FShapesPlot[1], FShapesPlot[2], FShapesPlot[3])) return;
        // One pending call serves the moves that come before it runs: five steps of a layout lead
        // to one UpdateShapes.
        if (FShapesQueued) return;
        FShapesQueued = true;
        QMetaObject::invokeMethod(
            FChartView,
            [this, alive] {
                if (auto flag = alive.lock(); !flag || !*flag) return;
                // Cleared before the update, so that a plot change set off by it can queue another
                // call.
                FShapesQueued = false;
                UpdateShapes();
            },
            Qt::QueuedConnection);
    });
    return view;
}

void TCustomChart::InitView() {
    TWinControl::InitView();
    // Texts, fonts and points set before there was a view were just stored, because ChartChanged
    // returns without a Qt chart. This call brings them onto the new one.
    ChartChanged();
}

void TCustomChart::DestroyView() {
    *FAlive = false;   // the view's chart answers to no one now
    // The next view gets a flag of its own. Handlers of the old view still refer to the old flag
    // and stay silent.
    FAlive = std::make_shared<bool>(true);
    // The pointers are dropped before the base class destroys the view, so a redraw reached during
    // the teardown finds no chart and returns.
    FChartView = nullptr;
    FLeftView = nullptr;
    FBottomView = nullptr;
    TWinControl::DestroyView();
}

void TCustomChart::AxisExtent(bool Horizontal, double& AMin, double& AMax) const {
    bool any = false;
    for (const TChartSeries* series : FSeries) {
        if (!series->Active()) continue;
        // The first value sets both ends, so the range is not stretched to include whatever the
        // caller passed in. Values 5 and 8 give 5 to 8.
        auto take = [&](double v) {
            if (!any) AMin = AMax = v;
            AMin = std::min(AMin, v);
            AMax = std::max(AMax, v);
            any = true;
        };
        for (size_t i = 0; i < series->FPoints.size(); ++i) {
            take(Horizontal ? series->FPoints[i].first : series->FPoints[i].second);
            // a span reaches to its end, a bar down to its origin
            if (Horizontal && series->Kind() == skGantt) take(series->FEnds[i]);
            // Bars of 5 and 8 with an origin of 0 give 0 to 8; without the origin the lowest bar
            // would have no height on the plot.
            if (!Horizontal && series->Kind() == skBar) take(series->Origin());
        }
    }
    if (!any) {
        // With no active point there is still a span to divide by, so an empty chart shows 0 to 1.
        AMin = 0;
        AMax = 1;
        return;
    }
    // Equal values would make a range of no width. A single 5 becomes 4 to 6, and a single date
    // gets half a day on either side.
    if (AMax - AMin < 1e-9) {
        AMin -= Horizontal && FBottomAxis->DateTime() ? 0.5 : 1;
        AMax += Horizontal && FBottomAxis->DateTime() ? 0.5 : 1;
    }
    if (FZoomPercent > 0 && FZoomPercent != 100) {
        // At 200 percent a range of 0 to 10 has a pad of -2.5 and shrinks to 2.5 to 7.5. At 50
        // percent the pad is 5 and it grows to -5 to 15. The middle stays where it is.
        const double pad = (AMax - AMin) * (100.0 / FZoomPercent - 1) / 2;
        AMin -= pad;
        AMax += pad;
    }
}

// The four results are written on success alone. Depth3D and ChartChanged rely on this: they fill
// in the control's size first and keep it when there is no usable plot yet.
bool TCustomChart::PlotRect(double& Left, double& Top, double& Width, double& Height) const {
    auto* view = qobject_cast<QChartView*>(View());
    if (!FChartView || !view || view->chart() != FChartView) return false;
    const QRectF plot = FChartView->plotArea();
    if (plot.width() <= 1 || plot.height() <= 1) return false;
    // The plot is known in the chart's coordinates. It goes through the scene to the view's
    // pixels, which are the ones the mouse methods compare with.
    const QPointF topLeft = view->mapFromScene(FChartView->mapToScene(plot.topLeft()));
    Left = topLeft.x();
    Top = topLeft.y();
    Width = plot.width();
    Height = plot.height();
    return true;
}

int TCustomChart::Depth3D() const {
    if (!FView3D) return 0;
    double l = 0, t = 0, w = Width(), h = Height();
    PlotRect(l, t, w, h);
    // The depth follows the shorter side: a plot of 300 by 200 at 30 percent gives 200 * 30 / 200
    // = 30 pixels. With the 3D look on it is at least 2, so it can be seen.
    return std::max(2, static_cast<int>(std::min(w, h) * F3DPercent / 200));
}

void TCustomChart::UpdateWall() {
    auto* view = qobject_cast<QChartView*>(View());
    if (!FChartView || !FChartView->scene() || !view || view->chart() != FChartView) return;
    // the wall is found again each time: the chart owns it and may have let it go
    QGraphicsRectItem* wall = nullptr;
    for (QGraphicsItem* item : FChartView->childItems())
        if (item->data(0).toString() == QLatin1String("wall3d")) wall = static_cast<QGraphicsRectItem*>(item);
    const int depth = Depth3D();
    if (!wall) {
        // A chart that was never 3D gets no wall. One that was keeps its wall hidden below and
        // shows it again later.
        if (depth == 0) return;
        wall = new QGraphicsRectItem(FChartView);
        wall->setData(0, QStringLiteral("wall3d"));
        // Below the chart's other parts, so that the grid and the series are painted over it.
        wall->setZValue(-1);
        wall->setPen(QPen(QColor(160, 160, 160)));
        wall->setBrush(QColor(235, 235, 235));
    }
    wall->setVisible(depth > 0);
    if (depth > 0) wall->setRect(FChartView->plotArea().translated(depth, -depth));
}

void TCustomChart::EndUpdate() {
    // Updates can be nested, and the outermost EndUpdate does the one redraw, if anything changed
    // meanwhile. The first test keeps an unmatched call from taking the count below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        ChartChanged();
    }
}

void TCustomChart::ChartChanged() {
    if (FUpdateCount > 0) {
        // The change is remembered rather than lost. A loop of a thousand AddXY calls between
        // BeginUpdate and EndUpdate then rebuilds the chart once.
        FChangedWhileUpdating = true;
        return;
    }
    // No view yet means nothing to draw on; InitView calls again once there is one.
    if (!FChartView || InDestruction()) return;
    FChartView->setTitle(FTitle->Visible() ? ToQ(FTitle->Text()) : QString());
    FChartView->setTitleFont(ToQFont(*FTitle->Font()));
    FChartView->legend()->setFont(ToQFont(*FLegend->Font()));
    FChartView->legend()->setVisible(FLegend->Visible());
    FChartView->legend()->setBrush(QBrush(ToQColor(FLegend->Color())));
    FChartView->legend()->setBackgroundVisible(true);
    // zooming animates the axes; the series are built afresh on each change and are not animated
    FChartView->setAnimationOptions(FAnimatedZoom ? QChart::GridAxisAnimations : QChart::NoAnimation);
    // This deletes the Qt series of the last round. The colours noted for them go too and are
    // collected again as the new ones are added.
    FChartView->removeAllSeries();
    FShownColors.clear();
    // the bottom axis is a date-time axis or a value axis by its kind
    const bool dates = FBottomAxis->DateTime();
    if (!FBottomView || (qobject_cast<QDateTimeAxis*>(FBottomView) != nullptr) != dates) {
        if (FBottomView) {
            // removeAxis hands the axis back to the caller, so it has to be deleted here.
            FChartView->removeAxis(FBottomView);
            delete FBottomView;
        }
        FBottomView = dates ? static_cast<QAbstractAxis*>(new QDateTimeAxis()) : new QValueAxis();
        FChartView->addAxis(FBottomView, Qt::AlignBottom);
    }
    const std::pair<TChartAxis*, QAbstractAxis*> axes[] = {{FLeftAxis.get(), FLeftView},
                                                           {FBottomAxis.get(), FBottomView}};
    for (const auto& [axis, view] : axes) {
        view->setVisible(axis->Visible());
        view->setTitleText(axis->Title()->Visible() ? ToQ(axis->Title()->Text()) : QString());
        view->setTitleFont(ToQFont(*axis->Title()->Font()));
        view->setLabelsFont(ToQFont(*axis->LabelsFont()));
        view->setLabelsVisible(axis->LabelsVisible());
        // clNone is a marker for no colour of its own and has no shade to convert.
        if (axis->LabelsColor() != clNone) view->setLabelsColor(ToQColor(axis->LabelsColor()));
    }
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    FBottomAxis->Range(xMin, xMax);
    FLeftAxis->Range(yMin, yMax);
    if (auto* dateAxis = qobject_cast<QDateTimeAxis*>(FBottomView)) {
        dateAxis->setFormat(ToQ(FBottomAxis->DateTimeFormat()));
        // Qt's date axis counts milliseconds since 1970. Limits and points must go through the
        // same AxisMSecs, or the lines would lie far outside the range.
        dateAxis->setRange(QDateTime::fromMSecsSinceEpoch(AxisMSecs(xMin)), QDateTime::fromMSecsSinceEpoch(AxisMSecs(xMax)));
        dateAxis->setTickCount(FBottomAxis->TickCount());
    } else if (auto* valueAxis = qobject_cast<QValueAxis*>(FBottomView)) {
        valueAxis->setRange(xMin, xMax);
    }
    FLeftView->setRange(yMin, yMax);
    auto xOf = [dates](double X) { return dates ? static_cast<double>(AxisMSecs(X)) : X; };
    // the 3D look: each series again behind itself, a depth to the right and up
    const int depth = Depth3D();
    // The size of the control stands in until the plot has been laid out. The 1 guards the
    // divisions below when the control has no size.
    double l = 0, t = 0, w = std::max(1, Width()), h = std::max(1, Height());
    PlotRect(l, t, w, h);
    // The shift is turned from pixels into axis units: a depth of 10 on a plot 400 wide showing 0
    // to 8 gives dx = 0.2. The shadow so stays 10 pixels away at any zoom.
    const double dx = depth * (xMax - xMin) / w, dy = depth * (yMax - yMin) / h;
    auto addLine = [&](TChartSeries* series, bool Shadow) {
        // one line series for every kind: its pointers are painted as images, where a scatter
        // series would make a graphics item of each point
        QXYSeries* line = new QLineSeries();
        // bars and spans are shapes of their own; their line series is only their legend entry
        if (series->Kind() == skLine)
            for (const auto& [x, y] : series->FPoints)
                line->append(xOf(Shadow ? x + dx : x), Shadow ? y + dy : y);
        QPen pen = line->pen();
        if (series->SeriesColor() != clNone) pen.setColor(ToQColor(series->SeriesColor()));
        if (Shadow) pen.setColor(pen.color().lighter(160));
        // Without a line the pen is off, but the pointers are images and still show.
        pen.setStyle(!series->LinesVisible() ? Qt::NoPen : series->Dashed() ? Qt::DashLine : Qt::SolidLine);
        pen.setWidth(series->Dashed() ? 1 : 2);
        line->setPen(pen);
        if (series->SeriesColor() != clNone) line->setColor(pen.color());
        const bool pointers = series->PointerVisible() && !Shadow && series->Kind() == skLine;
        line->setPointsVisible(pointers);
        line->setName(Shadow ? QString() : ToQ(series->Title()));
        // Qt's own labels are for the plain case. Where OwnMarks is true, UpdateShapes paints the
        // labels, and leaving these on would write each one twice.
        line->setPointLabelsVisible(series->Marks()->Visible() && !Shadow && !OwnMarks(series));
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        line->setPointLabelsFont(ToQFont(*series->Marks()->Font()));
        FChartView->addSeries(line);
        // An axis can be attached only after both it and the series are on the chart, so this
        // follows addSeries.
        line->attachAxis(FBottomView);
        line->attachAxis(FLeftView);
        // the colour is the chart's own choice once the series is on it, where it has none
        if (!Shadow) FShownColors.emplace_back(series, line->color().rgba());
        if (pointers) {
            // The larger side matches the square PointerImage makes. The image takes the line's
            // colour, which is final only after addSeries.
            line->setMarkerSize(std::max(series->PointerWidth(), series->PointerHeight()));
            line->setLightMarker(
                PointerImage(series->PointerStyle(), series->PointerWidth(), series->PointerHeight(), line->color()));
        }
        const bool inLegend = series->ShowInLegend() && !Shadow;
        // A shadow has no name and would leave a blank entry in the legend. Series that do not
        // want to be listed are hidden in the same way.
        for (QLegendMarker* marker : FChartView->legend()->markers(line)) marker->setVisible(inLegend);
    };
    // The shadows go on first, so that the real lines are painted over them.
    if (depth > 0)
        for (TChartSeries* series : FSeries)
            if (series->Active() && series->Kind() == skLine) addLine(series, true);
    for (TChartSeries* series : FSeries) {
        if (!series->Active()) continue;
        addLine(series, false);
    }
    UpdateWall();
    // This has to follow the loop above: the shapes take their colours from FShownColors, which
    // addLine fills.
    UpdateShapes();
    ApplyLook();
}

void TCustomChart::SetMargins(int ALeft, int ATop, int ARight, int ABottom) {
    // Margins are percentages of the control's size. A negative one stands for Qt's standard
    // margin; ApplyLook turns them into pixels.
    FMargins[0] = ALeft;
    FMargins[1] = ATop;
    FMargins[2] = ARight;
    FMargins[3] = ABottom;
    ApplyLook();
}

void TCustomChart::Resize() {
    TWinControl::Resize();
    // margins are parts of the size
    ApplyLook();
}

void TCustomChart::ColorChanged() {
    TWinControl::ColorChanged();
    // From the first colour change on, the control's own colour is used. Until then the background
    // is the one the Qt theme gave the chart.
    FOwnColor = true;
    ApplyLook();
}

void TCustomChart::ApplyLook() {
    if (!FChartView || InDestruction()) return;
    if (!FThemeKnown) {
        // The theme's background is read once, before the first brush set below replaces it; later
        // there would be nothing left to read it from.
        FThemeBackground = FChartView->backgroundBrush().color().rgba();
        FThemeKnown = true;
    }
    QBrush background;
    if (FGradient->Visible()) {
        // The gradient is given in pixels from top to bottom, so it has to be made again when the
        // height changes, as Resize does.
        QLinearGradient gradient(0, 0, 0, std::max(1, Height()));
        gradient.setColorAt(0, ToQColor(FGradient->StartColor()));
        gradient.setColorAt(1, ToQColor(FGradient->EndColor()));
        background = QBrush(gradient);
    } else {
        background = QBrush(FOwnColor ? ToQColor(Color()) : QColor::fromRgba(FThemeBackground));
    }
    // a background set again repaints the chart
    if (FChartView->backgroundBrush() != background) FChartView->setBackgroundBrush(background);
    const QMargins standard(20, 20, 20, 20);  // the Qt chart's own
    // On a control 400 wide, 10 percent gives 40 pixels, 0 gives none and -1 gives the standard
    // 20.
    auto part = [](int Percent, int Size, int Standard) { return Percent < 0 ? Standard : Size * Percent / 100; };
    // FLeftExtra is what AlignLeftEdges added. It is kept apart from the percentage, so a new size
    // or new margins do not wipe it out.
    const QMargins margins(part(FMargins[0], Width(), standard.left()) + FLeftExtra, part(FMargins[1], Height(), standard.top()),
                           part(FMargins[2], Width(), standard.right()), part(FMargins[3], Height(), standard.bottom()));
    // New margins make Qt lay the chart out again, which moves the plot and so its shapes. Equal
    // margins are skipped to spare that.
    if (FChartView->margins() != margins) FChartView->setMargins(margins);
}

int TCustomChart::PlotLeft() {
    // In the middle of a batch of updates the Qt chart lags behind the stored values, so its edge
    // would be out of date. -1 stands for an unknown edge.
    if (!FChartView || FUpdateCount > 0) return -1;
    // A change may have left the layout waiting; activating it now makes the plot area current
    // before it is measured.
    if (FChartView->layout()) FChartView->layout()->activate();
    double l = 0, t = 0, w = 0, h = 0;
    return PlotRect(l, t, w, h) ? static_cast<int>(std::lround(l)) : -1;
}

void TCustomChart::AlignLeftEdges(const std::vector<TCustomChart*>& Charts) {
    // each chart's own edge is where it stands less what was added; only a chart whose share
    // changes is laid out again
    int edge = -1;
    std::vector<int> own;
    for (TCustomChart* chart : Charts) {
        const int left = chart->PlotLeft();
        // A left edge at 70 with 20 already added counts as 50. Without the subtraction each call
        // would add to the last one and the charts would creep to the right.
        own.push_back(left < 0 ? -1 : left - chart->FLeftExtra);
        edge = std::max(edge, own.back());
    }
    if (edge < 0) return;
    for (size_t i = 0; i < Charts.size(); ++i) {
        // With own edges of 50 and 70 the common edge is 70: the first chart gets 20 extra, the
        // second 0. A second call finds the same numbers and changes nothing. Charts without a
        // known edge are left alone.
        if (own[i] < 0 || Charts[i]->FLeftExtra == edge - own[i]) continue;
        Charts[i]->FLeftExtra = edge - own[i];
        Charts[i]->ApplyLook();
    }
}

void TCustomChart::UpdateShapes() {
    if (!FChartView) return;
    // The old items go before any early return, so none remains in a stale place. childItems()
    // gives a copy of the list, so deleting while going through it is fine. Each shape is a child
    // of the "shapes" item and goes with it.
    for (QGraphicsItem* item : FChartView->childItems())
        if (item->data(0).toString() == QLatin1String("shapes") || item->data(0).toString() == QLatin1String("marks"))
            delete item;
    const QRectF plot = FChartView->plotArea();
    // The plot is noted even when it is too small to draw in, because the plotAreaChanged handler
    // compares with it to decide whether to queue a new update.
    FShapesPlot[0] = plot.x();
    FShapesPlot[1] = plot.y();
    FShapesPlot[2] = plot.width();
    FShapesPlot[3] = plot.height();
    if (plot.width() <= 1 || plot.height() <= 1) return;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    FBottomAxis->Range(xMin, xMax);
    FLeftAxis->Range(yMin, yMax);
    // With no span the mapping below would divide by zero.
    if (xMax - xMin <= 0 || yMax - yMin <= 0) return;
    auto px = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); };
    // Pixels grow downwards and values upwards, hence yMax - y. With the plot's top at 20, a
    // height of 200 and a range of 0 to 10, the value 10 lies at 20, 2.5 at 170 and 0 at 220.
    auto py = [&](double y) { return plot.top() + (yMax - y) / (yMax - yMin) * plot.height(); };
    QGraphicsRectItem* shapes = nullptr;
    for (TChartSeries* series : FSeries) {
        if (!series->Active() || series->Kind() == skLine || series->FPoints.empty()) continue;
        if (!shapes) {
            // clipped to the plot, so a zoom shows only what lies inside
            shapes = new QGraphicsRectItem(plot, FChartView);
            shapes->setData(0, QStringLiteral("shapes"));
            shapes->setPen(Qt::NoPen);
            shapes->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        }
        // Used when no colour was noted for the series; otherwise the shape matches its legend
        // entry.
        QColor color(Qt::darkBlue);
        for (const auto& [shown, rgba] : FShownColors)
            if (shown == series) color = QColor::fromRgba(rgba);
        for (size_t i = 0; i < series->FPoints.size(); ++i) {
            const auto& [x, y] = series->FPoints[i];
            QPainterPath path;
            if (series->Kind() == skGantt) {
                const double half = series->PointerHeight() / 2.0;
                // The pointer's height is the thickness of the span, centred on its Y value. The
                // width is at least one pixel, so a span without length still shows.
                path.addRect(QRectF(QPointF(px(x), py(y) - half), QPointF(std::max(px(series->FEnds[i]), px(x) + 1), py(y) + half)));
            } else {
                const double half = series->BarWidth() / 2.0, left = px(x) - half, right = px(x) + half;
                const double top = py(y), bottom = py(series->Origin());
                // For a value below the origin, top is the lower of the two on screen. The
                // rectangle needs them sorted, while the pointed shapes below use them unsorted so
                // that they turn over with the sign.
                const QRectF box(QPointF(left, std::min(top, bottom)), QPointF(right, std::max(top, bottom)));
                switch (series->BarStyle()) {
                case bsRectangle: path.addRect(box); break;
                case bsEllipse: path.addEllipse(box); break;
                case bsPyramid:
                    // The tip is at the value and the base at the origin, so a bar below its
                    // origin points down.
                    path.addPolygon(QPolygonF({QPointF(px(x), top), QPointF(right, bottom), QPointF(left, bottom)}));
                    path.closeSubpath();
                    break;
                case bsInvPyramid:
                    path.addPolygon(QPolygonF({QPointF(left, top), QPointF(right, top), QPointF(px(x), bottom)}));
                    path.closeSubpath();
                    break;
                case bsArrow: {
                    // a shaft with a head at the value's end
                    const double head = std::min(box.height(), half * 2);
                    // dir leads from the tip towards the origin. With the tip at 50, the origin at
                    // 150 and a head of 20, the head ends at 70; with the two swapped it ends at
                    // 130.
                    const double dir = top <= bottom ? 1 : -1;
                    path.moveTo(px(x), top);
                    path.lineTo(right, top + dir * head);
                    path.lineTo(px(x) + half / 2, top + dir * head);
                    path.lineTo(px(x) + half / 2, bottom);
                    path.lineTo(px(x) - half / 2, bottom);
                    path.lineTo(px(x) - half / 2, top + dir * head);
                    path.lineTo(left, top + dir * head);
                    path.closeSubpath();
                    break;
                }
                }
            }
            // As a child of shapes the item is clipped to the plot, and the chart's clean-up at
            // the next update reaches it through its parent.
            auto* item = new QGraphicsPathItem(path, shapes);
            item->setPen(QPen(color.darker(140), 1));
            item->setBrush(color);
        }
    }
    // the labels the chart writes itself, above each point by the arrow's length (below when
    // negative), over the plot's edges where they must; one item paints them all when shown
    MarksItem* marks = nullptr;
    for (TChartSeries* series : FSeries) {
        if (!series->Active() || !series->Marks()->Visible() || !OwnMarks(series)) continue;
        if (!marks) {
            // labels reach a little past the plot, never past the chart
            marks = new MarksItem(plot.adjusted(-40, -30, 40, 30).intersected(FChartView->rect()), FChartView);
            marks->setData(0, QStringLiteral("marks"));
            // Above the series and their shapes, so that a bar does not cover its label.
            marks->setZValue(10);
        }
        const QFont font = ToQFont(*series->Marks()->Font());
        // clNone becomes a transparent fill, which paints nothing behind the text.
        const QColor fill = series->Marks()->Color() == clNone ? QColor(Qt::transparent) : ToQColor(series->Marks()->Color());
        const QColor frame =
            series->Marks()->FrameColor() == clNone ? QColor(Qt::transparent) : ToQColor(series->Marks()->FrameColor());
        for (int i = 0; i < series->Count(); ++i) {
            const std::string text = series->MarkText(i);
            if (text.empty()) continue;
            const double x = series->XValue(i), y = series->YValue(i);
            // Labels are not clipped to the plot as the shapes are. Points outside the shown range
            // are left out here, or their labels would appear over the margins after a zoom.
            if (x < xMin || x > xMax || y < yMin || y > yMax) continue;
            marks->Labels.push_back({QPointF(px(x), py(y)), ToQ(text), font, series->Marks()->ArrowLength(), fill, frame});
        }
    }
}

std::vector<std::pair<std::string, TRect>> TCustomChart::OwnMarksShown() const {
    std::vector<std::pair<std::string, TRect>> shown;
    auto* view = qobject_cast<QChartView*>(View());
    if (!FChartView || !view) return shown;
    for (QGraphicsItem* item : FChartView->childItems()) {
        // UpdateShapes puts this tag on a MarksItem and on nothing else, which the cast below
        // depends on.
        if (item->data(0).toString() != QLatin1String("marks")) continue;
        for (const MarksItem::Label& label : static_cast<MarksItem*>(item)->Labels) {
            const QRectF box = MarksItem::Box(label);
            const QPoint topLeft = view->mapFromScene(FChartView->mapToScene(box.topLeft()));
            const QPoint bottomRight = view->mapFromScene(FChartView->mapToScene(box.bottomRight()));
            shown.emplace_back(label.Text.toStdString(), TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
        }
    }
    return shown;
}

// True when the chart paints the labels itself. Qt's point labels are used just for line series
// with the plain value, an arrow length of 8 and neither fill nor frame; anything beyond that goes
// to MarksItem.
bool TCustomChart::OwnMarks(const TChartSeries* ASeries) {
    return ASeries->Kind() != skLine || ASeries->OnGetMarkText || ASeries->Marks()->ArrowLength() != 8 ||
           ASeries->Marks()->Color() != clNone || ASeries->Marks()->FrameColor() != clNone;
}

// Repeats the mapping of UpdateShapes in the view's pixels, so a change to a shape's size or place
// has to be made in both. ValueIndex is written on a hit alone.
bool TCustomChart::ShapeAt(const TChartSeries* ASeries, int X, int Y, int& ValueIndex) const {
    double l = 0, t = 0, w = 0, h = 0;
    if (!ASeries || ASeries->Kind() == skLine || !PlotRect(l, t, w, h)) return false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    FBottomAxis->Range(xMin, xMax);
    FLeftAxis->Range(yMin, yMax);
    if (xMax - xMin <= 0 || yMax - yMin <= 0) return false;
    auto px = [&](double x) { return l + (x - xMin) / (xMax - xMin) * w; };
    auto py = [&](double y) { return t + (yMax - y) / (yMax - yMin) * h; };
    // the last drawn lies on top
    for (int i = ASeries->Count() - 1; i >= 0; --i) {
        const double x = ASeries->XValue(i), y = ASeries->YValue(i);
        if (ASeries->Kind() == skGantt) {
            const double half = std::max(ASeries->PointerHeight() / 2.0, 1.0);
            // One pixel is allowed on either side, and the half height is at least 1, so thin or
            // very short spans can still be clicked.
            if (X >= px(x) - 1 && X <= std::max(px(ASeries->EndValue(i)), px(x) + 1) + 1 && std::abs(Y - py(y)) <= half) {
                ValueIndex = i;
                return true;
            }
        } else {
            const double half = ASeries->BarWidth() / 2.0 + 1;
            // Sorted, because a value below the origin lies lower on screen. The test uses the
            // bar's whole box, even for an ellipse, pyramid or arrow.
            const double top = std::min(py(y), py(ASeries->Origin())), bottom = std::max(py(y), py(ASeries->Origin()));
            if (std::abs(X - px(x)) <= half && Y >= top - 1 && Y <= bottom + 1) {
                ValueIndex = i;
                return true;
            }
        }
    }
    return false;
}

// ---- 3D, zoom, hit tests, images

void TCustomChart::SetView3D(bool Value) {
    if (Value == FView3D) return;
    FView3D = Value;
    ChartChanged();
}

void TCustomChart::SetChart3DPercent(int Value) {
    F3DPercent = std::clamp(Value, 1, 100);
    ChartChanged();
}

void TCustomChart::SetAnimatedZoom(bool Value) {
    FAnimatedZoom = Value;
    ChartChanged();
}

void TCustomChart::ZoomRect(const TRect& Rect) {
    double l = 0, t = 0, w = 0, h = 0;
    // Without a plot the pixels cannot be turned into values, so the request is dropped and OnZoom
    // is not called.
    if (!PlotRect(l, t, w, h)) return;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    FBottomAxis->Range(xMin, xMax);
    FLeftAxis->Range(yMin, yMax);
    // The inverse of the mapping used for drawing. With the plot at 50, a width of 200 and a range
    // of 0 to 10, the pixel 100 gives 2.5.
    auto xAt = [&](double px) { return xMin + (px - l) / w * (xMax - xMin); };
    auto yAt = [&](double py) { return yMax - (py - t) / h * (yMax - yMin); };
    // The rectangle is cut to the plot first. The fields are written directly rather than through
    // SetMinMax, so that the chart is redrawn once, after both axes have changed.
    FBottomAxis->FMinimum = xAt(std::max<double>(Rect.Left, l));
    FBottomAxis->FMaximum = xAt(std::min<double>(Rect.Right, l + w));
    // The rectangle's lower edge gives the minimum, since values grow upwards.
    FLeftAxis->FMinimum = yAt(std::min<double>(Rect.Bottom, t + h));
    FLeftAxis->FMaximum = yAt(std::max<double>(Rect.Top, t));
    FBottomAxis->FAutomatic = false;
    FLeftAxis->FAutomatic = false;
    ChartChanged();
    if (OnZoom) OnZoom(this);
}

void TCustomChart::UndoZoom() {
    // Range works the limits out from the series again, so there is no earlier zoom to restore:
    // one call undoes any number of them.
    FBottomAxis->FAutomatic = true;
    FLeftAxis->FAutomatic = true;
    ChartChanged();
    if (OnUndoZoom) OnUndoZoom(this);
}

void TCustomChart::ZoomPercent(int Percent) {
    // The percentage is applied in AxisExtent, so it shows on automatic axes; one with fixed
    // limits keeps them.
    FZoomPercent = std::clamp(Percent, 1, 1000);
    ChartChanged();
}

bool TCustomChart::PointPosition(const TChartSeries* ASeries, int ValueIndex, TPoint& Where) const {
    double l = 0, t = 0, w = 0, h = 0;
    // Where is left as it was when the series, the index or the plot is not usable.
    if (!ASeries || ValueIndex < 0 || ValueIndex >= ASeries->Count() || !PlotRect(l, t, w, h)) return false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    FBottomAxis->Range(xMin, xMax);
    FLeftAxis->Range(yMin, yMax);
    if (xMax - xMin <= 0 || yMax - yMin <= 0) return false;
    Where.X = static_cast<int>(std::lround(l + (ASeries->XValue(ValueIndex) - xMin) / (xMax - xMin) * w));
    Where.Y = static_cast<int>(std::lround(t + (yMax - ASeries->YValue(ValueIndex)) / (yMax - yMin) * h));
    return true;
}

bool TCustomChart::PointAt(int X, int Y, TChartSeries*& ASeries, int& ValueIndex) const {
    for (TChartSeries* series : FSeries) {
        if (!series->Active()) continue;
        // Bars and spans are hit anywhere on their shape. A line is hit near its points, not along
        // the stretches between them.
        if (series->Kind() != skLine) {
            if (ShapeAt(series, X, Y, ValueIndex)) {
                ASeries = series;
                return true;
            }
            continue;
        }
        for (int i = 0; i < series->Count(); ++i) {
            TPoint where{};
            if (PointPosition(series, i, where) && std::abs(where.X - X) <= HitPixels &&
                std::abs(where.Y - Y) <= HitPixels) {
                ASeries = series;
                ValueIndex = i;
                return true;
            }
        }
    }
    // On a miss both results are reset, so a caller does not go on with an old series or index.
    ASeries = nullptr;
    ValueIndex = -1;
    return false;
}

bool TCustomChart::MarkRect(const TChartSeries* ASeries, int ValueIndex, TRect& Where) const {
    TPoint at{};
    // Hidden series and series without marks have no label to hit, so MarkAt can pass any series
    // here without testing it first.
    if (!ASeries || !ASeries->Active() || !ASeries->Marks()->Visible() || !PointPosition(ASeries, ValueIndex, at))
        return false;
    // the label is the value, centred over the point's marker, as the chart writes it
    const QFontMetrics metrics(ToQFont(*ASeries->Marks()->Font()));
    const QRect text = metrics.boundingRect(QString::number(ASeries->YValue(ValueIndex)));
    const int bottom = at.Y - 9 / 2 - 1;
    Where = Rect(at.X - text.width() / 2 - 2, bottom - text.height() - 2, at.X + (text.width() + 1) / 2 + 2, bottom + 1);
    return true;
}

bool TCustomChart::MarkAt(int X, int Y, TChartSeries*& ASeries, int& ValueIndex) const {
    // From the last series to the first, because a later one is drawn on top and its label should
    // win where two overlap.
    for (auto series = FSeries.rbegin(); series != FSeries.rend(); ++series)
        for (int i = 0; i < (*series)->Count(); ++i) {
            TRect where{};
            if (MarkRect(*series, i, where) && X >= where.Left && X <= where.Right && Y >= where.Top &&
                Y <= where.Bottom) {
                ASeries = *series;
                ValueIndex = i;
                return true;
            }
        }
    ASeries = nullptr;
    ValueIndex = -1;
    return false;
}

namespace {

// The legend entry (its marker and text) of a series, in scene coordinates.
QRectF LegendEntry(QChart* Chart, const QString& Title) {
    // An empty title has to stop here: it would match the first blank text item in the legend.
    if (!Chart || !Chart->legend()->isVisible() || Title.isEmpty()) return {};
    // Qt gives no direct way from a series to its entry's place, so the legend's items are
    // searched level by level for the title's text.
    QList<QGraphicsItem*> pending = Chart->legend()->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeFirst();
        pending.append(item->childItems());
        QString text;
        if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) text = rich->toPlainText();
        else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = simple->text();
        // the legend writes its titles as rich text, which folds runs of blanks
        if (text.simplified() != Title.simplified() || !item->isVisible()) continue;
        // The text's parent holds the whole entry, so its rectangle takes in the coloured marker
        // and not just the words.
        QGraphicsItem* entry = item->parentItem() ? item->parentItem() : item;
        return entry->sceneBoundingRect();
    }
    return {};
}

}  // namespace

bool TCustomChart::LegendPosition(const TChartSeries* ASeries, TPoint& Where) const {
    if (!ASeries || !ASeries->ShowInLegend() || !FChartView) return false;
    const QRectF entry = LegendEntry(FChartView, ToQ(ASeries->Title()));
    // Covers a hidden legend, a series without a title and a title that was not found, since
    // LegendEntry gives an empty rectangle for each.
    if (entry.isEmpty()) return false;
    auto* view = qobject_cast<QChartView*>(View());
    if (!view) return false;
    const QPoint centre = view->mapFromScene(entry.center());
    Where = {centre.x(), centre.y()};
    return true;
}

TChartSeries* TCustomChart::LegendAt(int X, int Y) const {
    auto* view = qobject_cast<QChartView*>(View());
    if (!FChartView || !view) return nullptr;
    // LegendEntry answers in scene coordinates, so the mouse position is brought there once,
    // before the loop.
    const QPointF scene = view->mapToScene(QPoint(X, Y));
    for (TChartSeries* series : FSeries) {
        if (!series->Active() || !series->ShowInLegend()) continue;
        if (LegendEntry(FChartView, ToQ(series->Title())).contains(scene)) return series;
    }
    return nullptr;
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    TChartSeries* series = nullptr;
    int index = -1;
    // A point comes before the legend, and either ends the method. A press on one of them so does
    // not start a zoom, even if no handler is set.
    if (PointAt(X, Y, series, index)) {
        if (OnClickSeries) OnClickSeries(this, series, index, Button, Shift, X, Y);
        return;
    }
    if (LegendAt(X, Y)) {
        if (OnClickLegend) OnClickLegend(this, Button, Shift, X, Y);
        return;
    }
    if (Button == mbLeft && FAllowZoom) {
        // Nothing is zoomed yet: the start is kept, and MouseUp decides by the direction of the
        // drag.
        FDragging = true;
        FDragStart = {X, Y};
    }
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDragging && Button == mbLeft) {
        FDragging = false;
        // Down and to the right zooms in, up and to the left undoes it, and other directions do
        // nothing. Both ways need more than 2 pixels: from (100, 100), a release at (103, 103)
        // zooms and one at (102, 150) does not. An ordinary click is so left alone.
        if (X > FDragStart.X + 2 && Y > FDragStart.Y + 2) ZoomRect({FDragStart.X, FDragStart.Y, X, Y});
        else if (X < FDragStart.X - 2 && Y < FDragStart.Y - 2) UndoZoom();
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomChart::PaintTo(TBitmap& Bitmap) {
    QWidget* view = View();
    if (!view) return;
    // The grab is brought to one fixed 32-bit format, so the bitmap's pixel layout does not depend
    // on the screen. Without a view the bitmap keeps its old content.
    Bitmap.Data().Image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void TCustomChart::CopyToClipboardBitmap() {
    QWidget* view = View();
    // Without a view the clipboard is left as it was.
    if (!view) return;
    QGuiApplication::clipboard()->setImage(view->grab().toImage());
}

}  // namespace ui
