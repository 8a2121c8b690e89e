// The chart control's texts, fonts and series, mirrored onto a Qt chart view.
#include "platform/chart/Chart.h"

#include <algorithm>

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// A font whose changes are reported by Notify.
std::unique_ptr<TFont> WatchedFont(std::function<void()> Notify) {
    auto font = std::make_unique<TFont>();
    font->OnChange = [Notify = std::move(Notify)](rtl::TObject*) { Notify(); };
    return font;
}

}  // namespace

// --- parts ---------------------------------------------------------------------------------------

TChartTitle::TChartTitle(TCustomChart* AChart)
    : FChart(AChart), FFont(WatchedFont([this] { FChart->ChartChanged(); })) {}

void TChartTitle::SetText(const std::string& Value) {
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

TChartLegend::TChartLegend(TCustomChart* AChart)
    : FChart(AChart), FFont(WatchedFont([this] { FChart->ChartChanged(); })) {}

void TChartLegend::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FChart->ChartChanged();
}

TSeriesMarks::TSeriesMarks(TChartSeries* ASeries)
    : FSeries(ASeries), FFont(WatchedFont([this] { FSeries->Changed(); })) {}

void TSeriesMarks::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FSeries->Changed();
}

// --- series --------------------------------------------------------------------------------------

TChartSeries::TChartSeries(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner), FMarks(std::make_unique<TSeriesMarks>(this)) {}

TChartSeries::~TChartSeries() {
    if (FParentChart) FParentChart->RemoveSeries(this);
}

void TChartSeries::SetParentChart(TCustomChart* Value) {
    if (Value == FParentChart) return;
    if (FParentChart) FParentChart->RemoveSeries(this);
    FParentChart = Value;
    if (FParentChart) FParentChart->AddSeries(this);
}

void TChartSeries::SetTitle(const std::string& Value) {
    if (Value == FTitle) return;
    FTitle = Value;
    Changed();
}

void TChartSeries::Changed() {
    if (FParentChart) FParentChart->ChartChanged();
}

// --- chart ---------------------------------------------------------------------------------------

TCustomChart::TCustomChart(rtl::TComponent* AOwner)
    : TWinControl(AOwner),
      FTitle(std::make_unique<TChartTitle>(this)),
      FLegend(std::make_unique<TChartLegend>(this)),
      FLeftAxis(std::make_unique<TChartAxis>(this)),
      FBottomAxis(std::make_unique<TChartAxis>(this)) {
    SetBounds(0, 0, 400, 250);
}

TCustomChart::~TCustomChart() {
    // series that outlive the chart (or that the base frees later as owned components) let it go
    for (TChartSeries* series : FSeries) series->FParentChart = nullptr;
    FSeries.clear();
}

void TCustomChart::AddSeries(TChartSeries* ASeries) {
    FSeries.push_back(ASeries);
    ChartChanged();
}

void TCustomChart::RemoveSeries(TChartSeries* ASeries) {
    FSeries.erase(std::remove(FSeries.begin(), FSeries.end(), ASeries), FSeries.end());
    ChartChanged();
}

QWidget* TCustomChart::CreateView(QWidget* ParentWidget) {
    auto* view = new QChartView(ParentWidget);
    view->setFocusPolicy(Qt::NoFocus);
    FChartView = new QChart();
    view->setChart(FChartView);  // the view owns the chart
    FLeftView = new QValueAxis();
    FBottomView = new QValueAxis();
    FChartView->addAxis(FLeftView, Qt::AlignLeft);
    FChartView->addAxis(FBottomView, Qt::AlignBottom);
    return view;
}

void TCustomChart::InitView() {
    TWinControl::InitView();
    ChartChanged();
}

void TCustomChart::DestroyView() {
    FChartView = nullptr;
    FLeftView = nullptr;
    FBottomView = nullptr;
    TWinControl::DestroyView();
}

void TCustomChart::ChartChanged() {
    if (!FChartView || InDestruction()) return;
    FChartView->setTitle(FTitle->Visible() ? ToQ(FTitle->Text()) : QString());
    FChartView->setTitleFont(ToQFont(*FTitle->Font()));
    FChartView->legend()->setFont(ToQFont(*FLegend->Font()));
    FChartView->legend()->setVisible(FLegend->Visible());
    const std::pair<TChartAxis*, QValueAxis*> axes[] = {{FLeftAxis.get(), FLeftView},
                                                        {FBottomAxis.get(), FBottomView}};
    for (const auto& [axis, view] : axes) {
        view->setVisible(axis->Visible());
        view->setTitleText(axis->Title()->Visible() ? ToQ(axis->Title()->Text()) : QString());
        view->setTitleFont(ToQFont(*axis->Title()->Font()));
        view->setLabelsFont(ToQFont(*axis->LabelsFont()));
    }
    FChartView->removeAllSeries();
    for (TChartSeries* series : FSeries) {
        auto* line = new QLineSeries();
        line->setName(ToQ(series->Title()));
        line->setPointLabelsVisible(series->Marks()->Visible());
        line->setPointLabelsFont(ToQFont(*series->Marks()->Font()));
        FChartView->addSeries(line);
        line->attachAxis(FBottomView);
        line->attachAxis(FLeftView);
    }
}

}  // namespace ui
