// The chart control: a title, a legend, a left and a bottom axis and its series, each text with a
// font of its own, shown with Qt Charts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class QChart;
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

private:
    TCustomChart* FChart;
    std::unique_ptr<TChartTitle> FTitle;
    std::unique_ptr<TFont> FLabelsFont;
    bool FVisible = true;
};

class TChartLegend {
public:
    explicit TChartLegend(TCustomChart* AChart);
    TFont* Font() const { return FFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    TCustomChart* FChart;
    std::unique_ptr<TFont> FFont;
    bool FVisible = true;
};

class TChartSeries;

// The value labels a series writes at its points.
class TSeriesMarks {
public:
    explicit TSeriesMarks(TChartSeries* ASeries);
    TFont* Font() const { return FFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    TChartSeries* FSeries;
    std::unique_ptr<TFont> FFont;
    bool FVisible = false;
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

private:
    friend class TCustomChart;
    friend class TSeriesMarks;
    void Changed();

    TCustomChart* FParentChart = nullptr;
    std::string FTitle;
    std::unique_ptr<TSeriesMarks> FMarks;
};

class TCustomChart : public TWinControl {
public:
    explicit TCustomChart(rtl::TComponent* AOwner);
    ~TCustomChart() override;
    TChartTitle* Title() const { return FTitle.get(); }
    TChartLegend* Legend() const { return FLegend.get(); }
    TChartAxis* LeftAxis() const { return FLeftAxis.get(); }
    TChartAxis* BottomAxis() const { return FBottomAxis.get(); }
    int SeriesCount() const { return static_cast<int>(FSeries.size()); }
    TChartSeries* Series(int Index) const { return FSeries.at(static_cast<size_t>(Index)); }

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void DestroyView() override;

private:
    friend class TChartTitle;
    friend class TChartAxis;
    friend class TChartLegend;
    friend class TChartSeries;
    // Something shown changed: the widget follows.
    void ChartChanged();
    void AddSeries(TChartSeries* ASeries);
    void RemoveSeries(TChartSeries* ASeries);

    std::unique_ptr<TChartTitle> FTitle;
    std::unique_ptr<TChartLegend> FLegend;
    std::unique_ptr<TChartAxis> FLeftAxis;
    std::unique_ptr<TChartAxis> FBottomAxis;
    std::vector<TChartSeries*> FSeries;
    QChart* FChartView = nullptr;
    QValueAxis* FLeftView = nullptr;
    QValueAxis* FBottomView = nullptr;
};

class TChart : public TCustomChart {
public:
    using TCustomChart::TCustomChart;
};

}  // namespace ui
