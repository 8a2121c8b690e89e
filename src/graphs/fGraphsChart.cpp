// The graph window's charts: one per item or one for all, the series of each kind of data, one
// time frame for every chart, the zoom applied to all of them and its history.
#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* VisibilityWarning =
    "Due to number of items and size restrictions on your display, all items may not be visible.";
constexpr const char* SpecialWarning = "Warning: You are using graph settings with a Special Function.";
constexpr const char* MergedWarning = "Warning: *Lab test results may have different reference ranges.";
constexpr const char* MultipleWarning = "Warning: Items have multiple occurrences at the same time.";

// Relies on the row's Data pointer being a TGraphItem, as the cast is not checked. The reference
// points into that object, so it must not be kept once the row's data may have been freed.
const std::string& ValuesOf(const ui::TListItem* Row) { return static_cast<TGraphItem*>(Row->Data())->Values; }

// Rows come back in list order, whatever order the user picked them in. That order decides the
// stacking of charts, the colours and which row counts as the first. The pointers belong to the
// list and hold until its rows change.
std::vector<ui::TListItem*> Selected(ui::TListView* List) {
    std::vector<ui::TListItem*> rows;
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Item(i)->Selected()) rows.push_back(List->Items()->Item(i));
    return rows;
}

std::string Shown(rtl::TDateTime Value) { return rtl::FormatDateTime("mmm d, yyyy  h:nn am/pm", Value); }

}  // namespace

// Looks up by the part of the item before its first ".", so the split tests 5.1 and 5.2 and the
// merged 5.0 share the entry of test 5. The first line with that test and specimen wins. The
// outputs are cleared first, so a test without an entry yields three empty strings and not the
// caller's old values.
void RefUnits(const std::string& aItem, const std::string& aSpec, std::string& Units, std::string& High,
              std::string& Low) {
    Units.clear();
    High.clear();
    Low.clear();
    const std::string test = Piece(aItem, '.', 1);
    for (int i = 0; i < GtslTestSpec->Count(); ++i) {
        const std::string line = GtslTestSpec->Strings(i);
        if (Piece(line, '^', 1) != test || Piece(line, '^', 2) != aSpec) continue;
        // With no patient the conditions of a "$S(" limit are resolved for sex ' ' and age 0.
        const char sex = Patient ? Patient->Sex() : ' ';
        const int age = Patient ? Patient->Age() : 0;
        Low = Piece(line, '^', 3);
        High = Piece(line, '^', 4);
        if (Low.rfind("$S(", 0) == 0) Low = SelectRef(Low, sex, age);
        if (High.rfind("$S(", 0) == 0) High = SelectRef(High, sex, age);
        Units = Piece(line, '^', 8);
        return;
    }
}

// ---- drawing a section

void TfrmGraphs::FreeCharts(TSection& S) {
    // Has to come first: the clicked and pointed-at charts are let go here while the pointers to
    // them still lead to live objects.
    ForgetCharts(S);
    // FPointLines is keyed by the series' address, so its entries go before the series do. An
    // entry left behind could be picked up by a new series created at the same address, which
    // would then show another value's data line.
    for (const ui::TChart* chart : S.Charts)
        for (int i = 0; i < chart->SeriesCount(); ++i) FPointLines.erase(chart->Series(i));
    for (int i = 0; i < S.chartDateline->SeriesCount(); ++i) FPointLines.erase(S.chartDateline->Series(i));
    for (ui::TChart* chart : S.Charts) delete chart;
    S.Charts.clear();
    while (S.chartDateline->SeriesCount() > 0) delete S.chartDateline->Series(0);
}

// Redraws one section from its selected rows; a name other than "top" means the bottom section.
// With a selection the order is fixed: free the old charts, drop the section's old text results,
// index the data, build, style, and then show.
void TfrmGraphs::DisplayData(const std::string& aSection) {
    if (!FGraphSetting) return;
    TSection& S = aSection == "top" ? FTop : FBottom;
    SetFontSize(S.chkItems->Font()->Size());
    S.mem->SetVisible(false);
    if (S.lvwItems->SelCount() > 0) {
        FreeCharts(S);
        // kept in one pass: deleting line by line moves the rest of the list each time
        rtl::TStringList kept;
        // GtslNonNum holds the text results of both sections, told apart by piece 7. The ones of
        // the other section are kept because its charts are not rebuilt here. Without this step,
        // each redraw would add this section's results a second time.
        for (int i = 0; i < GtslNonNum->Count(); ++i)
            if (Piece(GtslNonNum->Strings(i), '^', 7) != S.Name) kept.AddObject(GtslNonNum->Strings(i), GtslNonNum->Objects(i));
        if (kept.Count() != GtslNonNum->Count()) GtslNonNum->Assign(&kept);
        IndexData();
        const std::vector<ui::TListItem*> rows = Selected(S.lvwItems);
        const std::string type = rtl::UpperCase(Piece(ValuesOf(rows.front()), '^', 1));
        // every chart of the section is shown once, when it is complete (each begins updating
        // when it is made)
        S.chartDateline->BeginUpdate();
        // One selected row of type 63 or 120.5 gets a chart of its own even when the box is not
        // checked. As MakeSeparate asks for reference lines, such an item is shown with its
        // limits.
        if (S.chkItems->Checked() || (rows.size() == 1 && (type == "63" || type == "120.5"))) MakeSeparate(S);
        else MakeTogether(S);
        DisplayDataInfo(S);
        // Ends the update that MakeChart began on each chart. While FHoldCharts is above 0 the
        // updates stay open, and the code that raised it has to end them and ask for the line-up.
        // The date line began its update here, so it is ended here either way.
        if (FHoldCharts == 0)
            for (ui::TChart* chart : S.Charts) chart->EndUpdate();
        S.chartDateline->EndUpdate();
        if (FHoldCharts == 0) LineUp(S);
        return;
    }
    FreeCharts(S);
    S.pnlDateline->SetVisible(false);
    // With nothing selected here, the other section may be drawn instead. FFirstClick flips on
    // each such call, so this is tried on every second one unless ZoomBack has set the flag again.
    // A section that shows just its date line also has an empty Charts and is redrawn as well.
    if (FFirstClick) {
        FFirstClick = false;
        TSection& other = Other(S);
        if (other.lvwItems->SelCount() > 0 && other.Charts.empty()) DisplayData(other.Name);
    } else {
        FFirstClick = true;
    }
}

// Picks the one message of the info panel. The special-function warning replaces the one about
// crowding, and the merged-lab warning is added to whichever stands.
void TfrmGraphs::DisplayDataInfo(TSection& S) {
    ChangeStyle();
    // Crowding starts at the eleventh selected row sharing a chart. Separate charts do not count,
    // since they scroll.
    auto crowded = [](const TSection& T) { return T.lvwItems->SelCount() > 10 && !T.chkItems->Checked(); };
    std::string text;
    if (crowded(FTop) || crowded(FBottom)) text = VisibilityWarning;
    if (SpecialFunction > 0) text = SpecialWarning;
    if (MergedLabsSelected() && text.find(MergedWarning) == std::string::npos)
        text = text.empty() ? MergedWarning : text + " " + MergedWarning;
    // With no warning to show, the panel is hidden unless it carries the multiple-occurrence
    // warning (FWarning) or a zoomed range (FZoomInfo), both of which were put there by other
    // methods.
    if (!text.empty()) InfoMessage(text, ui::clCream, true);
    else if (!FWarning && FZoomInfo.empty()) InfoMessage("", ui::clCream, false);
    // the keyboard scrolls charts that do not all fit
    S.mem->SetVisible(static_cast<int>(S.Charts.size()) > FGraphSetting->MaxGraphs ||
                      S.scrl->ClientHeight() < FGraphSetting->MinGraphHeight);
}

// Puts the work off to a timer because the plots' left edges are known only after layout. The
// timer is made at the first call and owned by the form. Several calls before it fires end in a
// single pass.
void TfrmGraphs::LineUp(TSection& S) {
    (void)S;  // both sections are lined up together
    if (!FLineUpTimer) {
        FLineUpTimer = rtl::Create<ui::TTimer>(this);
        FLineUpTimer->SetInterval(1);
        FLineUpTimer->OnTimer = [this](rtl::TObject*) { LineUpNow(); };
    }
    FLineUpTimer->SetEnabled(true);
}

void TfrmGraphs::LineUpNow() {
    // Switched off before the work, which makes the repeating timer fire once per request.
    if (FLineUpTimer) FLineUpTimer->SetEnabled(false);
    for (TSection* s : {&FTop, &FBottom}) {
        std::vector<ui::TCustomChart*> charts(s->Charts.begin(), s->Charts.end());
        // The date line takes part only while it is visible. Each section is lined up by itself,
        // and one chart alone has nothing to be lined up with.
        if (s->pnlDateline->Visible()) charts.push_back(s->chartDateline);
        if (charts.size() > 1) ui::TCustomChart::AlignLeftEdges(charts);
    }
}

// Restacks separate charts with the same height rule as MakeSeparate, so the two must be changed
// together. With 5 charts, MaxGraphs 3 and a client height of 600, n is 3 and each chart is 200
// high; the five take 1000 and the box scrolls. A larger MinGraphHeight wins over the 200. The
// inner max keeps a MaxGraphs of 0 from dividing by zero.
void TfrmGraphs::BaseResize(TSection& S) {
    if (!FGraphSetting || S.Charts.empty() || S.Charts.size() == 1) return;
    const int n = std::min<int>(static_cast<int>(S.Charts.size()), std::max(1, FGraphSetting->MaxGraphs));
    const int height = std::max(FGraphSetting->MinGraphHeight, S.scrl->ClientHeight() / n);
    int top = 0;
    for (ui::TChart* chart : S.Charts) {
        chart->SetBounds(0, top, S.scrl->ClientWidth(), height);
        top += height;
    }
    LineUp(S);
}

// ---- charts

ui::TChart* TfrmGraphs::MakeChart(TSection& S, ui::TWinControl* Parent) {
    // Returns a chart whose update is still open, to be ended by DisplayData once the section is
    // complete. The caller gives it its bounds and must add it to S.Charts, since FreeCharts, the
    // styling and the time frame reach charts through that list.
    auto* chart = rtl::Create<ui::TChart>(this);
    chart->SetParent(Parent);
    chart->BeginUpdate();  // shown when its section is complete
    chart->SetChart3DPercent(10);
    chart->Legend()->SetColor(ui::clCream);
    chart->Gradient()->SetColors(ui::clWindow, ui::clGradientActiveCaption);
    chart->BottomAxis()->SetDateTime(true);
    chart->BottomAxis()->SetDateTimeFormat("M/d/yy");
    chart->SetAllowZoom(FGraphSetting->HorizontalZoom);
    chart->OnZoom = [this, chart](rtl::TObject*) { ChartOnZoom(chart); };
    chart->OnUndoZoom = [this, chart](rtl::TObject*) { ChartOnUndoZoom(chart); };
    BindChart(chart);
    (void)S;
    return chart;
}

// Packs an item's description as type^item^caption^specimen^low^high^units^. MakeLineSeries reads
// the specimen and limits from pieces 4 to 6, and the chart builders take the axis title from
// piece 7. For types other than 63 the last four are empty. typeitem must be in capitals, as it is
// compared with capitals.
std::string TfrmGraphs::TitleInfo(const std::string& filetype, const std::string& typeitem, const std::string& caption) {
    std::string specimen, low, high, units;
    if (filetype == "63") {
        for (int i = 0; i < GtslData->Count(); ++i) {
            const std::string line = GtslData->Strings(i);
            if (Piece(line, '^', 1) != "63" || rtl::UpperCase(Piece(line, '^', 2)) != typeitem) continue;
            specimen = Piece(line, '^', 8);
            // A line that carries its own range wins over the test specifications. A piece 10 of
            // "3.5!5.1" gives low 3.5 and high 5.1, with the units in piece 11. Without it,
            // RefUnits looks the test up by the specimen in piece 7.
            if (Piece(line, '^', 10).empty()) {
                RefUnits(typeitem, Piece(line, '^', 7), units, high, low);
                units = rtl::LowerCase(units);
            } else {
                low = Piece(Piece(line, '^', 10), '!', 1);
                high = Piece(Piece(line, '^', 10), '!', 2);
                units = Piece(line, '^', 11);
            }
            if (units.empty()) units = "  ";
            // The first line of the test settles specimen, range and units for the whole series;
            // LabData splits a test whose lines differ in these.
            break;
        }
        // A merged test (item ending in .0) mixes specimens that may have different ranges, so no
        // single specimen or limit is named for it. The units stay.
        if (Piece(typeitem, '.', 2) == "0") specimen = low = high = "";
    }
    return filetype + "^" + typeitem + "^" + caption + "^" + specimen + "^" + low + "^" + high + "^" + units + "^";
}

void TfrmGraphs::IndexData() {
    // one walk over the data for the whole section, not one per item
    FDataByKey.clear();
    for (int i = 0; i < GtslData->Count(); ++i) {
        const std::string& line = GtslData->Strings(i);
        const std::string type = rtl::UpperCase(Piece(line, '^', 1)), item = rtl::UpperCase(Piece(line, '^', 2));
        // a merged lab test has its own copies of its specimens' lines (test.0)
        FDataByKey[type + "^" + item].push_back(i);
    }
    // The count is what ItemData compares to notice that GtslData has changed. Replacing lines
    // without changing their number is not noticed, so such a change needs a new call of IndexData
    // before drawing.
    FDataIndexed = GtslData->Count();
}

// Collects an item's lines within the date range, in the order of GtslData. The type and item must
// be in capitals to match the index keys. An item without data leaves Lines empty.
void TfrmGraphs::ItemData(const std::string& filetype, const std::string& typeitem, std::vector<std::string>& Lines) {
    Lines.clear();
    if (FDataIndexed != GtslData->Count()) IndexData();  // the data grew since the section began
    const double start = FGraphSetting->WQStartDate, stop = FGraphSetting->WQStopDate;
    const auto found = FDataByKey.find(filetype + "^" + typeitem);
    if (found == FDataByKey.end()) return;
    for (int i : found->second) {
        if (i >= GtslData->Count()) break;
        const std::string& line = GtslData->Strings(i);
        // Dates are compared as WQ numbers, without turning them into date-times. An until below 0
        // marks a line with no stop. For a range of 3240101 to 3240201, a span from 3231215 to
        // 3240110 is taken because it reaches into the range, while a point at 3231215 is not. A
        // line whose start is not a number is passed over.
        double at = 0, until = -1;
        if (!GraphNumber(WQCorrectedDate(Piece(line, '^', 3)), at)) continue;
        GraphNumber(Piece(line, '^', 4), until);
        // a span counts when it overlaps the range; a point when it lies in it
        if (until >= 0 ? (at <= stop && until >= start) : (at >= start && at <= stop)) Lines.push_back(line);
    }
}

// Widens two frames at once, the one kept in the settings and the section's own, and never narrows
// them. The section's starting values of 0 and 9999999 let the first date set both ends. A date
// that is drawn but not passed through here may fall outside the visible axis.
void TfrmGraphs::HighLow(TSection& S, rtl::TDateTime At) {
    if (At > FGraphSetting->HighTime) FGraphSetting->HighTime = At;
    if (At < FGraphSetting->LowTime) FGraphSetting->LowTime = At;
    if (At > S.HighTime) S.HighTime = At;
    if (At < S.LowTime) S.LowTime = At;
}

// Draws one numeric item from a TitleInfo string. Numbers become points, while other results are
// put into GtslNonNum for MakeOtherSeries, which must run after the last line series of the chart
// has been made. RefLines asks for the limits as dashed lines.
void TfrmGraphs::MakeLineSeries(ui::TChart* aChart, const std::string& aTitle, TSection& S, bool RefLines) {
    aChart->BeginUpdate();
    rtl::TScopeExit shown([aChart] { aChart->EndUpdate(); });
    const std::string filetype = Piece(aTitle, '^', 1), typeitem = Piece(aTitle, '^', 2);
    const std::string specimen = rtl::LowerCase(Piece(aTitle, '^', 4));
    std::string lowText = Piece(aTitle, '^', 5), highText = Piece(aTitle, '^', 6);
    double low = 0, high = 0;
    const bool hasLow = GraphNumber(lowText, low), hasHigh = GraphNumber(highText, high);
    // The count runs through the whole section, not the chart, so separate charts differ in colour
    // and shape as well. Blood pressure uses one number for its three series, which gives them the
    // same look.
    const int n = S.SeriesCount++;
    auto* series = rtl::Create<ui::TChartSeries>(aChart);
    series->SetParentChart(aChart);
    std::string title = Piece(aTitle, '^', 3);
    if (!specimen.empty() && rtl::LowerCase(title).find(specimen) == std::string::npos) title += " (" + specimen + ")";
    if (SpecialFunction == 2) title = "Inverse " + title;
    series->SetTitle(title);
    series->SetIdentifier(filetype);
    series->SetSeriesColor(NextColor(n));
    series->SetPointerStyle(NextPointerStyle(n + 1));
    series->SetLinesVisible(FGraphSetting->Lines);
    // The tag is the series' position in the chart. It is written into the text results below, and
    // MakeNonNumerics uses it to find the owner again, so no series may be removed or moved before
    // then.
    series->SetTag(aChart->SeriesCount() - 1);
    series->Marks()->SetVisible(FGraphSetting->Values);
    const bool bloodPressure = rtl::UpperCase(Piece(aTitle, '^', 3)) == "BLOOD PRESSURE";
    ui::TChartSeries *diastolic = nullptr, *mean = nullptr;
    // The main series holds the systolic values and is the one in the legend. Diastolic and mean
    // get the same title, colour and pointer but stay out of the legend, so the reading appears
    // there once.
    if (bloodPressure) {
        diastolic = rtl::Create<ui::TChartSeries>(aChart);
        diastolic->SetParentChart(aChart);
        diastolic->SetTitle("Blood Pressure");
        diastolic->SetIdentifier(filetype);
        diastolic->SetSeriesColor(NextColor(n));
        diastolic->SetPointerStyle(series->PointerStyle());
        diastolic->SetShowInLegend(false);
        diastolic->SetLinesVisible(FGraphSetting->Lines);
        // the mean is drawn only where readings give one
        mean = rtl::Create<ui::TChartSeries>(aChart);
        mean->SetParentChart(aChart);
        mean->SetTitle("Blood Pressure");
        mean->SetIdentifier(filetype);
        mean->SetSeriesColor(NextColor(n));
        mean->SetPointerStyle(series->PointerStyle());
        mean->SetShowInLegend(false);
        mean->SetLinesVisible(FGraphSetting->Lines);
        mean->SetActive(false);
    }
    std::vector<std::string> lines;
    ItemData(filetype, typeitem, lines);
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<rtl::TDateTime> textTimes;
    std::vector<std::string> textLines;  // the whole data line of each
    std::vector<std::pair<double, double>> points;
    // These point into lines, which must therefore stay unchanged until the points have been
    // added.
    std::vector<const std::string*> pointLines;  // the data line of each point
    int comments = 0;
    bool fixedKept = false;
    double fixedValue = 0;
    // The lines are walked from last to first, so fixedValue comes from the last usable line and
    // the text results are numbered from that end too.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        rtl::TDateTime at = 0;
        if (!GraphWQToDateTime(WQCorrectedDate(Piece(*it, '^', 3)), at)) continue;
        HighLow(S, at);
        if (rtl::StrToIntDef(Piece(*it, '^', 9), 0) > 0) ++comments;
        const std::string value = rtl::Trim(Piece(*it, '^', 5));
        if (bloodPressure) {
            const TBPValue bp = BPParts(value);
            if (bp.HasSystolic) {
                points.emplace_back(at, bp.Systolic);
                pointLines.push_back(&*it);
            }
            if (bp.HasDiastolic) SetPointLine(diastolic, diastolic->AddXY(at, bp.Diastolic), *it);
            if (bp.HasMean) {
                SetPointLine(mean, mean->AddXY(at, bp.Mean), *it);
                mean->SetActive(true);
            }
            if (!fixedKept) fixedValue = 100;
            fixedKept = true;
            continue;
        }
        double number = 0;
        if (GraphNumber(value, number)) {
            // Standard deviations need both limits. An item lacking one is drawn with its plain
            // numbers even though the special function is on.
            if (SpecialFunction == 1 && hasLow && hasHigh) number = StdDevValue(number, low, high);
            else if (SpecialFunction == 2) number = InverseValue(number);
            if (!fixedKept) fixedValue = SpecialFunction > 0 ? 0 : number;
            fixedKept = true;
            points.emplace_back(at, number);
            pointLines.push_back(&*it);
        } else if (!value.empty()) {
            texts.emplace_back(Piece(*it, '^', 3), value);
            textTimes.push_back(at);
            textLines.push_back(*it);
        }
    }
    // Sorts positions instead of the points, so that each point keeps its place in pointLines. The
    // order is time and then value: readings of 5 and 3 at the same time are added as 3, then 5.
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&points](size_t a, size_t b) { return points[a] < points[b]; });
    // two readings in one minute stay two points, each with its own line
    for (size_t i : order) SetPointLine(series, series->AddXY(points[i].first, points[i].second), *pointLines[i]);
    // Once the values are standard deviations, limits in the original units would be meaningless
    // on the axis, so the reference lines are drawn at -2 and 2. hasLow and hasHigh still say
    // whether the item had limits at all.
    if (SpecialFunction == 1 && hasLow && hasHigh) {
        lowText = "-2";
        highText = "2";
    } else if (SpecialFunction == 2) {
        RefLines = false;
    }
    // results that are not numbers are kept for the chart's rows of text results, made once every
    // series of the chart is there
    for (size_t i = 0; i < texts.size(); ++i) {
        // Layout: time, chart tag, series tag, running number, stack offset, title, section, an
        // empty piece, then the whole data line. Piece k of the data line is thus piece k + 8
        // here, which puts the result (5) at 13. The offset is 0 until MakeNonNumerics works it
        // out.
        std::string entry = rtl::FloatToStr(textTimes[i]) + "^" + std::to_string(aChart->Tag()) + "^" +
                            std::to_string(series->Tag()) + "^" + std::to_string(i + 1) + "^0^" + title + "^" +
                            S.Name + "^^" + textLines[i];
        if (filetype == "63") SetRefNonNum(entry);
        GtslNonNum->Add(entry);
    }
    // a single value without limits is kept off the chart's edges
    if (points.size() == 1 && !hasLow && !hasHigh && !bloodPressure) {
        // Invisible points above and below give the axis some height. A value of 7.4 has the whole
        // part 7 and gets points at 6 and 8; 0.6 has the whole part 0 and gets 0 and 1.2.
        auto* blank = rtl::Create<ui::TChartSeries>(aChart);
        blank->SetParentChart(aChart);
        blank->SetShowInLegend(false);
        blank->SetPointerVisible(false);
        blank->SetLinesVisible(false);
        const double v = points.front().second;
        const double whole = std::trunc(v);
        blank->AddXY(points.front().first, whole == 0 ? 0 : whole - 1);
        blank->AddXY(points.front().first, whole == 0 ? 2 * v : whole + 1);
        blank->SetSeriesColor(ui::clWhite);
    }
    // The lines run one day past the section's frame on both sides, so they cross the plot fully.
    // HighLow is not called for them, which keeps that extra day out of the time frame. An empty
    // section (HighTime 0) gets none. The "Ref " title and the dashes are how ChartStyle and
    // DataSeries recognise them.
    if (RefLines && (hasLow || hasHigh) && S.HighTime > 0) {
        for (const bool isLow : {true, false}) {
            const std::string& text = isLow ? lowText : highText;
            double value = 0;
            if (!(isLow ? hasLow : hasHigh) || !GraphNumber(text, value)) continue;
            auto* ref = rtl::Create<ui::TChartSeries>(aChart);
            ref->SetParentChart(aChart);
            ref->SetTitle((isLow ? "Ref Low " : "Ref High ") + text);
            ref->SetDashed(true);
            ref->SetPointerVisible(false);
            ref->SetSeriesColor(NextColor(n));
            ref->AddXY(S.LowTime - 1, value);
            ref->AddXY(S.HighTime + 1, value);
        }
    }
    // Two invisible points hold the value axis open from 0 to 10, so pain scores are seen against
    // the same scale whatever their own spread.
    if (rtl::UpperCase(title) == "PAIN") {
        auto* blank = rtl::Create<ui::TChartSeries>(aChart);
        blank->SetParentChart(aChart);
        blank->SetShowInLegend(false);
        blank->SetLinesVisible(false);
        blank->SetPointerVisible(false);
        blank->SetSeriesColor(ui::clWhite);
        blank->AddXY(S.LowTime - 1, 0);
        blank->AddXY(S.LowTime - 1, 10);
    }
    // a fixed date range: the chart spans the whole range, whatever its data
    rtl::TDateTime fixedStart = 0, fixedStop = 0;
    // Needs at least one plotted number, whose value the two invisible border points take so that
    // they do not stretch the value axis. Passing both ends to HighLow is what widens the time
    // frame. A start of 2500101 is left out.
    if (FGraphSetting->FixedDateRange && fixedKept && FGraphSetting->WQStartDate != 2500101 &&
        GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStartDate), fixedStart) &&
        GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStopDate), fixedStop)) {
        auto* border = rtl::Create<ui::TChartSeries>(aChart);
        border->SetParentChart(aChart);
        border->SetShowInLegend(false);
        border->SetLinesVisible(false);
        border->SetPointerVisible(false);
        border->AddXY(fixedStop, fixedValue);
        border->AddXY(fixedStart, fixedValue);
        HighLow(S, fixedStart);
        HighLow(S, fixedStop);
    }
    // results with comments: a label at the chart's right end says so (made with the chart's others)
    if (comments > 0) aChart->SetHint(std::to_string(comments));
}

// Must follow all MakeLineSeries calls of the chart: the text results take their place from the
// extent of the finished series. The chart's hint is used as a mark that results have comments. In
// a shared chart the last item with comments overwrites it, and just its presence is read.
void TfrmGraphs::MakeOtherSeries(ui::TChart* aChart, TSection& S) {
    if (GtslNonNum->Count() > 0) MakeNonNumerics(aChart, S);
    if (!aChart->Hint().empty()) MakeComments(aChart);
}

namespace {

// The series that SeriesForLabels places. They are kept out of the value extent because their own
// position is derived from it; counting them would let each call move the next one's result.
bool LabelSeries(const ui::TChartSeries* aSeries) {
    const std::string& id = aSeries->Identifier();
    return id == "serNonNumBottom" || id == "serNonNumTop" || id == "serComments";
}

// A series a user reads values from: in the legend, not a reference line, with points.
bool DataSeries(const ui::TChartSeries* aSeries) {
    return aSeries->ShowInLegend() && !aSeries->Dashed() && aSeries->Count() > 0 && !LabelSeries(aSeries) &&
           aSeries->Title() != "(non-numeric)";
}

// The lowest and highest values of the chart's own series; false when none has a point.
bool ValueExtent(const ui::TChart* aChart, double& Low, double& High) {
    // When there is no point, Low and High keep what the caller put in them, so callers set usable
    // defaults first. Reference lines and the invisible helper points do count, which leaves room
    // for them on the axis.
    bool any = false;
    for (int i = 0; i < aChart->SeriesCount(); ++i) {
        const ui::TChartSeries* series = aChart->Series(i);
        if (LabelSeries(series) || series->Title() == "(non-numeric)") continue;
        for (int j = 0; j < series->Count(); ++j) {
            const double y = series->YValue(j);
            Low = any ? std::min(Low, y) : y;
            High = any ? std::max(High, y) : y;
            any = true;
        }
    }
    return any;
}

}  // namespace

// Works in two passes over this chart's entries of GtslNonNum. The first gathers them and stacks
// results that fall on the same time; the second draws one row of labelled points per line series.
// rows, texts and stack.Offsets share one index throughout.
void TfrmGraphs::MakeNonNumerics(ui::TChart* aChart, TSection& S) {
    const std::string tag = std::to_string(aChart->Tag());
    GtslNonNumDates->Clear();
    std::vector<int> rows;          // this chart's lines of GtslNonNum
    std::vector<std::string> listed;  // the line series with text results, in the order met
    std::vector<std::pair<std::string, std::string>> texts;
    for (int i = 0; i < GtslNonNum->Count(); ++i) {
        const std::string& entry = GtslNonNum->Strings(i);
        // The chart's tag is the list position of its row when charts are separate, so the section
        // and tag together pick out the entries of this chart.
        if (Piece(entry, '^', 7) != S.Name || Piece(entry, '^', 2) != tag) continue;
        rows.push_back(i);
        texts.emplace_back(Piece(entry, '^', 1), Piece(entry, '^', 13));
        const std::string index = Piece(entry, '^', 3);
        if (std::find(listed.begin(), listed.end(), index) == listed.end()) listed.push_back(index);
    }
    if (rows.empty()) return;
    const TNonNumStack stack = StackNonNum(texts);
    std::map<std::string, int> lastAt;  // date-time and edge: the last offset there
    bool bottom = false, top = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string entry = GtslNonNum->Strings(rows[i]);
        // Stores the offset in the entry itself, in place, so the positions in rows stay valid.
        SetPiece(entry, '^', 5, std::to_string(stack.Offsets[i]));
        GtslNonNum->SetStrings(rows[i], entry);
        const bool isTop = !texts[i].second.empty() && texts[i].second[0] == '>';
        (isTop ? top : bottom) = true;
        lastAt[texts[i].first + (isTop ? ";t" : ";b")] = stack.Offsets[i];
    }
    for (const auto& [at, offset] : lastAt) GtslNonNumDates->Add(at + "^" + std::to_string(offset));
    for (const bool isTop : {false, true}) {
        if (!(isTop ? top : bottom)) continue;
        // Made without a point. SeriesForLabels adds one at the left end when the time frame is
        // set and moves it with each zoom.
        auto* label = rtl::Create<ui::TChartSeries>(aChart);
        label->SetParentChart(aChart);
        label->SetIdentifier(isTop ? "serNonNumTop" : "serNonNumBottom");
        label->SetTitle("free-text values:");
        label->SetShowInLegend(false);
        label->SetLinesVisible(false);
        label->SetPointerVisible(false);
        label->Marks()->SetArrowLength(-11);
        label->Marks()->SetVisible(true);
        label->OnGetMarkText = [](ui::TChartSeries* Sender, int, std::string& Text) { Text = Sender->Title(); };
    }
    bool numeric = false;
    for (int i = 0; i < aChart->SeriesCount() && !numeric; ++i) numeric = DataSeries(aChart->Series(i));
    // The extent of 0 to 1 is handed to NonNumAxis when the chart has no numbers of its own.
    double low = 0, high = 1;
    if (numeric) ValueExtent(aChart, low, high);
    const TNonNumAxis axis = NonNumAxis(numeric, low, high, stack);
    aChart->LeftAxis()->SetMinMax(axis.Minimum, axis.Maximum);
    if (!numeric) {
        // text results alone: the axis is spanned by invisible points, and has no values to write
        auto* span = rtl::Create<ui::TChartSeries>(aChart);
        span->SetParentChart(aChart);
        span->SetShowInLegend(false);
        span->SetLinesVisible(false);
        span->SetPointerVisible(false);
        const double at = rtl::StrToFloatDef(texts.front().first, 0);
        span->AddXY(at, axis.Minimum);
        span->AddXY(at, axis.Maximum);
        aChart->LeftAxis()->SetLabelsVisible(false);
        aChart->SetMargins(PadLeftNonNumeric(FTop.pnlScrollBase->Width()), -1, -1, -1);
    }
    // a row of points per line series, each labelled with its result
    const int count = aChart->SeriesCount();
    // Positions below count still lead to the line series, because the new series are added behind
    // them. The owner gives its colour and pointer, so a text result can be matched with its item.
    for (const std::string& index : listed) {
        const int at = rtl::StrToIntDef(index, -1);
        if (at < 0 || at >= count) continue;
        const ui::TChartSeries* owner = aChart->Series(at);
        auto* free = rtl::Create<ui::TChartSeries>(aChart);
        free->SetParentChart(aChart);
        free->SetTitle("(non-numeric)");
        free->SetIdentifier(owner->Identifier());
        free->SetSeriesColor(owner->SeriesColor());
        free->SetPointerStyle(owner->PointerStyle());
        free->SetLinesVisible(false);
        free->SetShowInLegend(false);
        // Keeps these tags apart from those of the line series, which are plain positions.
        free->SetTag(at + 9999999);
        std::vector<std::string> results;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string& entry = GtslNonNum->Strings(rows[i]);
            if (Piece(entry, '^', 3) != index) continue;
            const double when = rtl::StrToFloatDef(Piece(entry, '^', 1), -9999999);
            if (when == -9999999) break;
            // the whole data line follows the eighth piece
            size_t from = 0;
            // Steps over eight separators, which leaves from at the start of piece 9, the first
            // piece of the original data line. An entry with fewer separators gives an empty line.
            for (int k = 0; k < 8 && from != std::string::npos; ++k) {
                from = entry.find('^', from);
                if (from != std::string::npos) ++from;
            }
            const std::string line = from == std::string::npos ? "" : entry.substr(from);
            SetPointLine(free, free->AddXY(when, axis.Level(texts[i].second[0] == '>', stack.Offsets[i])), line);
            results.push_back(Piece(entry, '^', 13));
        }
        // The texts are copied into the handler, as the local list is gone by the time the chart
        // asks for them. An index outside the list gives an empty label.
        free->OnGetMarkText = [results](ui::TChartSeries*, int ValueIndex, std::string& Text) {
            Text = ValueIndex >= 0 && ValueIndex < static_cast<int>(results.size()) ? results[ValueIndex] : "";
        };
        free->Marks()->SetVisible(true);
    }
}

// A chart gets one marker at most, however many of its items have comments. Its point is added
// later by SeriesForLabels.
void TfrmGraphs::MakeComments(ui::TChart* aChart) {
    for (int i = 0; i < aChart->SeriesCount(); ++i)
        if (aChart->Series(i)->Identifier() == "serComments") return;
    auto* note = rtl::Create<ui::TChartSeries>(aChart);
    note->SetParentChart(aChart);
    note->SetIdentifier("serComments");
    note->SetTitle("** comments");
    note->SetShowInLegend(false);
    note->SetLinesVisible(false);
    note->SetPointerVisible(false);
    note->Marks()->SetArrowLength(-24);
    note->Marks()->SetVisible(true);
    note->OnGetMarkText = [](ui::TChartSeries* Sender, int, std::string& Text) { Text = Sender->Title(); };
}

// The label series stand at the ends of what is shown: the rows' captions at the left, the
// comments' marker near the right; they follow every change of the time frame.
void TfrmGraphs::SeriesForLabels(ui::TChart* aChart, double Small, double Big) {
    // The comments' marker stands 7 percent of the frame in from the right: in a frame of 100
    // days, 7 days before its end.
    const double pad = (Big - Small) * 0.07;
    double lowest = 0, highest = 0;
    ValueExtent(aChart, lowest, highest);
    double axisMin = lowest, axisMax = highest;
    // An axis with set limits may reach beyond the values, as it does with text results, so the
    // captions go by the axis there.
    if (!aChart->LeftAxis()->Automatic()) {
        axisMin = aChart->LeftAxis()->Minimum();
        axisMax = aChart->LeftAxis()->Maximum();
    }
    for (int i = 0; i < aChart->SeriesCount(); ++i) {
        ui::TChartSeries* series = aChart->Series(i);
        const std::string& id = series->Identifier();
        if (id == "serNonNumBottom") {
            // Cleared each time so that the caption moves with the frame instead of leaving a copy
            // at its old place. The level is held at 0 or above.
            series->Clear();
            series->AddXY(Small, std::max(0.0, std::min(axisMin, lowest)));
        } else if (id == "serNonNumTop") {
            series->Clear();
            series->AddXY(Small, std::max(axisMax, highest));
        } else if (id == "serComments" && !aChart->Hint().empty()) {
            // With just two series and a single value in the first, the marker goes one step
            // lower, off the value itself: for a value of 5 it stands at 4.
            const bool twoAndOne = aChart->SeriesCount() == 2 && aChart->Series(0)->Count() == 1;
            series->Clear();
            series->AddXY(Big - pad, std::max(0.0, twoAndOne ? lowest - 1 : lowest));
        } else {
            continue;
        }
        series->Marks()->SetVisible(true);
    }
}

// Draws one item without a value line, as bars, spans or short strokes depending on GraphType. An
// item can yield two series, one for spans and one for points, each made when its first line turns
// up; an item without usable dates makes none.
void TfrmGraphs::MakeEventSeries(ui::TChart* aChart, const std::string& aTitle, int GraphType, TSection& S) {
    aChart->BeginUpdate();
    rtl::TScopeExit shown([aChart] { aChart->EndUpdate(); });
    const std::string filetype = Piece(aTitle, '^', 1), typeitem = Piece(aTitle, '^', 2);
    const int n = S.SeriesCount++;
    std::vector<std::string> lines;
    ItemData(filetype, typeitem, lines);
    const bool readings = filetype == "9999911";
    // Spreads items over the height so they do not cover each other. For kinds other than 8 and 3,
    // n = 0 gives 25, n = 15 gives 10 and n = 16 starts again at 25. Visits use a whole-number
    // division: the first sixteen series stand on 0, the next sixteen on 1.
    const double level = GraphType == 8   ? GanttLevel(n, aChart == S.chartDateline || readings)
                         : GraphType == 3 ? n / 16
                                          : 25 - (n % 16);
    // Legend is true for the first series an item makes, so an item with both spans and points has
    // one legend entry.
    auto make = [&](bool Legend) {
        auto* series = rtl::Create<ui::TChartSeries>(aChart);
        series->SetParentChart(aChart);
        series->SetTitle(Piece(aTitle, '^', 3));
        series->SetIdentifier(filetype);
        series->SetSeriesColor(NextColor(n));
        series->SetShowInLegend(Legend);
        series->Marks()->SetVisible(FGraphSetting->Values);
        series->OnGetMarkText = [](ui::TChartSeries* Sender, int, std::string& Text) { Text = Sender->Title(); };
        return series;
    };
    // invisible points keep bars and spans clear of the chart's top, and a fixed range whole; made
    // after the item's own series, which stay the chart's first
    auto helpers = [&](rtl::TDateTime At) {
        auto* helper = rtl::Create<ui::TChartSeries>(aChart);
        helper->SetParentChart(aChart);
        helper->SetShowInLegend(false);
        helper->SetLinesVisible(false);
        helper->SetPointerVisible(false);
        helper->AddXY(At, 100);
        if (readings && GraphType == 8) helper->AddXY(At, 0);
        rtl::TDateTime fixedStart = 0, fixedStop = 0;
        if (FGraphSetting->FixedDateRange && FGraphSetting->WQStartDate != 2500101 &&
            GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStartDate), fixedStart) &&
            GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStopDate), fixedStop)) {
            helper->AddXY(fixedStop, 0);
            helper->AddXY(fixedStart, 0);
            HighLow(S, fixedStart);
            HighLow(S, fixedStop);
        }
    };
    const bool spanKind = GraphType == 8 || GraphType == 3;
    ui::TChartSeries *points = nullptr, *spans = nullptr;
    bool first = true;
    rtl::TDateTime firstAt = -1;
    for (const std::string& line : lines) {
        rtl::TDateTime at = 0, until = 0;
        if (!GraphWQToDateTime(WQCorrectedDate(Piece(line, '^', 3)), at)) continue;
        HighLow(S, at);
        if (firstAt < 0) firstAt = at;
        // A line is a span only if it stops after it starts. With a missing, equal or earlier stop
        // it is drawn as a point, even for the span kinds.
        const bool span = spanKind && GraphWQToDateTime(WQCorrectedDate(Piece(line, '^', 4)), until) && until > at;
        if (span) {
            HighLow(S, until);
            if (!spans) {
                spans = make(first);
                spans->SetKind(ui::skGantt);
                spans->SetPointerSize(9, GraphType == 3 ? VisitGanttHeight(filetype, n) : GanttHeight(filetype));
                first = false;
            }
            SetPointLine(spans, spans->AddGantt(at, until, level), line);
            continue;
        }
        // Compares the first ten characters of the dates, which reach to the hour: 3240115.0830
        // and 3240115.0845 both begin with 3240115.08 and raise the warning. A date without a time
        // has seven characters and never does. FWarning keeps DisplayDataInfo from hiding the
        // message afterwards.
        if (GraphType == 2 && FPrevEvent.size() >= 10 && Piece(line, '^', 3).substr(0, 10) == FPrevEvent.substr(0, 10)) {
            FWarning = true;
            InfoMessage(MergedLabsSelected() ? std::string(MultipleWarning) + " " + MergedWarning : MultipleWarning,
                        ui::clCream, true);
        }
        FPrevEvent = Piece(line, '^', 3);
        if (!points) {
            points = make(first);
            points->SetLinesVisible(false);
            if (GraphType == 2) {
                points->SetKind(ui::skBar);
                points->SetBarStyle(NextBarStyle(n + 1));
                points->SetBarWidth(7);
                points->SetOrigin(0);
            } else {
                // events stand as short upright strokes
                points->SetPointerStyle(ui::psSmallDot);
                points->SetPointerSize(2, 10);
            }
            first = false;
        }
        double y = level;
        if (GraphType == 4) {
            // a point item's number is drawn at its value, its text results on the item's own level
            if (!GraphNumber(rtl::Trim(Piece(line, '^', 5)), y)) y = TempCheck(filetype + "^" + typeitem);
        }
        SetPointLine(points, points->AddXY(at, y), line);
    }
    // Skipped when no line had a usable date, since the helper points need a time to stand at.
    if ((spanKind || GraphType == 2) && firstAt >= 0) helpers(firstAt);
}

// The levels follow the order in which items first ask: the first gets 1, the second 2, and the
// first gets 1 again on its next text result. MakeTogether clears the list, so numbering starts
// anew with each shared drawing.
int TfrmGraphs::TempCheck(const std::string& aTypeItem) {
    const std::string key = rtl::UpperCase(aTypeItem);
    const int found = GtslTempCheck->IndexOf(key);
    if (found >= 0) return found + 1;
    GtslTempCheck->Add(key);
    return GtslTempCheck->Count();
}

// Gives each selected row a chart of its own, stacked from the top in list order, and hides the
// date line because events get their own charts too. The time frame is set last, when all the
// charts have reported their dates.
void TfrmGraphs::MakeSeparate(TSection& S) {
    FreeCharts(S);
    S.SeriesCount = 0;
    S.pnlDateline->SetVisible(false);
    int lineCount = 0, otherCount = 0;
    int top = 0;
    const std::vector<ui::TListItem*> rows = Selected(S.lvwItems);
    // The height is shared out among at most MaxGraphs charts; further ones are placed below and
    // reached by scrolling. The rule is the one in BaseResize.
    const int n = std::min<int>(static_cast<int>(rows.size()), std::max(1, FGraphSetting->MaxGraphs));
    const int height = std::max(FGraphSetting->MinGraphHeight, S.scrl->ClientHeight() / std::max(1, n));
    for (ui::TListItem* row : rows) {
        const std::string filetype = rtl::UpperCase(Piece(ValuesOf(row), '^', 1));
        const std::string typeitem = rtl::UpperCase(Piece(ValuesOf(row), '^', 2));
        const int graphtype = GraphTypeNumOf(filetype, *GtslAllTypes);
        const std::string title = TitleInfo(filetype, typeitem, row->Caption());
        ui::TChart* chart = MakeChart(S, S.scrl);
        // Must be set before the series are made, because MakeLineSeries writes the tag into its
        // text results and MakeNonNumerics looks them up by it.
        chart->SetTag(row->Index());
        chart->SetBounds(0, top, S.scrl->ClientWidth(), height);
        chart->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
        top += height;
        S.Charts.push_back(chart);
        if (graphtype == 1) {
            chart->LeftAxis()->Title()->SetText(SpecialFunction == 1   ? "StdDev"
                                                : SpecialFunction == 2 ? "1/" + Piece(title, '^', 7)
                                                                       : Piece(title, '^', 7));
            MakeLineSeries(chart, title, S, true);
            MakeOtherSeries(chart, S);
            ++lineCount;
        } else {
            // events have no values: the room of the value axis is kept, so the dates line up
            chart->LeftAxis()->SetVisible(false);
            chart->SetMargins(PadLeftEvent(FTop.pnlScrollBase->Width()), -1, -1, -1);
            // a point item drawn alone becomes bars
            MakeEventSeries(chart, title, graphtype == 4 ? 2 : graphtype, S);
            ++otherCount;
        }
    }
    // Adds a day on each side where the data could leave a frame without width. A single result at
    // day 45000 is shown from 44999 to 45001. A HighTime of 0 means nothing dated was drawn, and
    // then there is no frame to widen.
    if (FGraphSetting->HighTime == FGraphSetting->LowTime || lineCount == 1 || (otherCount == 1 && lineCount == 0)) {
        if (S.HighTime > 0) {
            S.HighTime += 1;
            S.LowTime -= 1;
        }
    }
    AdjustTimeframe(S);
}

// Puts the items of kind 1 on one shared chart and all others on the date line. Either part can be
// missing, and chart stays null when no item is of kind 1.
void TfrmGraphs::MakeTogether(TSection& S) {
    FreeCharts(S);
    S.SeriesCount = 0;
    // Starts the levels of text results at 1 again for the items about to be drawn.
    GtslTempCheck->Clear();
    const std::vector<ui::TListItem*> rows = Selected(S.lvwItems);
    int lines = 0, others = 0;
    for (ui::TListItem* row : rows)
        (GraphTypeNumOf(rtl::UpperCase(Piece(ValuesOf(row), '^', 1)), *GtslAllTypes) == 1 ? lines : others)++;
    S.chkItems->SetChecked(false);
    ui::TChart* chart = nullptr;
    if (lines > 0) {
        chart = MakeChart(S, S.scrl);
        chart->SetBounds(0, 0, S.scrl->ClientWidth(), S.scrl->ClientHeight());
        chart->SetAlign(ui::alClient);
        chart->LeftAxis()->Title()->SetText(SpecialFunction == 1 ? "StdDev" : " ");
        S.Charts.push_back(chart);
    }
    bool singleLab = false;
    {
        int labs = 0;
        bool vitals = false;
        for (ui::TListItem* row : rows) {
            const std::string type = rtl::UpperCase(Piece(ValuesOf(row), '^', 1));
            if (type == "63") ++labs;
            if (type == "120.5") vitals = true;
        }
        // True for exactly one item of type 63 with none of type 120.5. Its limits can then be
        // drawn beside the events without being taken for another item's.
        singleLab = labs == 1 && !vitals;
    }
    for (ui::TListItem* row : rows) {
        const std::string filetype = rtl::UpperCase(Piece(ValuesOf(row), '^', 1));
        const std::string typeitem = rtl::UpperCase(Piece(ValuesOf(row), '^', 2));
        const int graphtype = GraphTypeNumOf(filetype, *GtslAllTypes);
        if (graphtype == 1) {
            const std::string title = TitleInfo(filetype, typeitem, row->Caption());
            // chart is set here, since a row of kind 1 was counted in lines above. The axis takes
            // this item's units unless it shows standard deviations.
            if (others > 0 && SpecialFunction != 1) chart->LeftAxis()->Title()->SetText(Piece(title, '^', 7));
            MakeLineSeries(chart, title, S, SpecialFunction == 1 || (others > 0 && singleLab));
        } else {
            S.chartDateline->LeftAxis()->SetAutomatic(true);
            MakeEventSeries(S.chartDateline, filetype + "^" + typeitem + "^" + row->Caption(), graphtype, S);
        }
    }
    if (chart) MakeOtherSeries(chart, S);
    if (others > 0) {
        // Beside a line chart the date line gets half of the height, and on its own it gets all of
        // it.
        S.pnlDateline->SetHeight(lines > 0 ? S.pnlScrollBase->Height() / 2 : S.pnlScrollBase->Height());
        S.pnlDateline->SetVisible(true);
    } else {
        S.pnlDateline->SetVisible(false);
    }
    if (chart && SpecialFunction == 1) chart->LeftAxis()->Title()->SetText("StdDev");
    if (static_cast<int>(rows.size()) == 1 || S.HighTime == S.LowTime) {
        if (S.HighTime > 0) {
            S.HighTime += 1;
            S.LowTime -= 1;
        }
    }
    AdjustTimeframe(S);
}

// ---- the time frame and the zoom

void TfrmGraphs::AdjustTimeframe(TSection& S) {
    (void)S;
    // every chart of both sections shows the frame of all that is drawn
    double low = 9999999, high = 0;
    // A section counts only if it has something drawn, so dates left over from an emptied section
    // do not stretch the other one.
    for (const TSection* s : {&FTop, &FBottom})
        if (s->HighTime > 0 && (!s->Charts.empty() || s->chartDateline->SeriesCount() > 0)) {
            low = std::min(low, s->LowTime);
            high = std::max(high, s->HighTime);
        }
    if (high == 0) return;
    rtl::TDateTime start = 0, stop = 0;
    // The range can cut the frame but not widen it. With data from day 100 to 200, a start at 150
    // gives 150 to 200, while a start at 50 leaves 100 to 200.
    if (FGraphSetting->WQStartDate > 2500101 && GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStartDate), start) &&
        start > low && start < high)
        low = start;
    if (GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStopDate), stop) && stop < high && stop > low) high = stop;
    // Keeps the user's zoom when a section is redrawn. Ends that cannot be read fall back to the
    // frame worked out above.
    if (GtslZoomHistoryFloat->Count() > 0) {
        const std::string last = GtslZoomHistoryFloat->Strings(GtslZoomHistoryFloat->Count() - 1);
        low = rtl::StrToFloatDef(Piece(last, '^', 1), low);
        high = rtl::StrToFloatDef(Piece(last, '^', 2), high);
    }
    for (TSection* s : {&FTop, &FBottom}) {
        for (ui::TChart* chart : s->Charts) SizeDates(chart, low, high);
        SizeDates(s->chartDateline, low, high);
    }
}

void TfrmGraphs::SizeDates(ui::TChart* aChart, double Small, double Big) {
    aChart->BeginUpdate();
    rtl::TScopeExit shown([aChart] { aChart->EndUpdate(); });
    // A day is 1, so 1/1440 is one minute: the least width the axis gets, even when both ends are
    // equal.
    const double span = std::max(Big - Small, 1.0 / 1440);
    aChart->BottomAxis()->SetMinMax(Small, Small + span);
    const std::string format = SizeDatesFormat(static_cast<int64_t>(span), FTop.pnlScrollBase->Width());
    aChart->BottomAxis()->SetVisible(!format.empty());
    // Below one day the labels show times alone, so the day is written as the axis title instead.
    if (!format.empty()) aChart->BottomAxis()->SetDateTimeFormat(span < 1 ? "h:mm" : format);
    aChart->BottomAxis()->Title()->SetText(span < 1 ? rtl::FormatDateTime("mmm d, yyyy", Small) : "");
    // Uses the widened end, so that the labels match what the axis really shows.
    SeriesForLabels(aChart, Small, Small + span);
}

// Sets one date range on all charts and date lines. FromMouse marks a new step by the user, which
// goes into the history; ZoomBack passes false because the step it shows is there already. The
// ends may come in either order.
void TfrmGraphs::ZoomAll(double Small, double Big, bool FromMouse) {
    if (Big < Small) std::swap(Small, Big);
    // Setting the axes must not be taken for a new zoom: while this is true, ChartOnZoom and
    // ChartOnUndoZoom return at once.
    FInZoom = true;
    for (TSection* s : {&FTop, &FBottom}) {
        for (ui::TChart* chart : s->Charts) SizeDates(chart, Small, Big);
        SizeDates(s->chartDateline, Small, Big);
    }
    FInZoom = false;
    if (FromMouse) {
        GtslZoomHistoryFloat->Add(rtl::FloatToStr(Small) + "^" + rtl::FloatToStr(Big));
        if (mnuPopGraphZoomBack) mnuPopGraphZoomBack->SetEnabled(true);
    }
    FZoomInfo = "Zoomed Date Range: " + Shown(Small) + " to " + Shown(Big) + ".";
    InfoMessage(MergedLabsSelected() ? FZoomInfo + " " + MergedWarning : FZoomInfo, ui::clCream, true);
}

void TfrmGraphs::ChartOnZoom(ui::TChart* Sender) {
    if (FInZoom) return;
    // Unless vertical zoom is allowed, the value axis goes back to fitting its data, and only the
    // dates of the zoomed area are used.
    if (!FGraphSetting->VerticalZoom) Sender->LeftAxis()->SetAutomatic(true);
    ZoomAll(Sender->BottomAxis()->Minimum(), Sender->BottomAxis()->Maximum(), true);
}

// Drops all zoom steps and returns to the full frame. Sender is not used, and ZoomBack passes
// null.
void TfrmGraphs::ChartOnUndoZoom(ui::TChart* Sender) {
    if (FInZoom) return;
    (void)Sender;
    // Has to come before AdjustTimeframe, which would otherwise apply the last step again.
    GtslZoomHistoryFloat->Clear();
    FZoomInfo.clear();
    InfoMessage(MergedLabsSelected() ? MergedWarning : "", ui::clCream, MergedLabsSelected());
    FInZoom = true;
    AdjustTimeframe(FTop);
    FInZoom = false;
}

// Goes back one step. With steps A and B stored, B is removed and A is shown; with A alone the
// list becomes empty and the zoom is undone altogether.
void TfrmGraphs::ZoomBack() {
    FFirstClick = true;
    if (GtslZoomHistoryFloat->Count() > 0) GtslZoomHistoryFloat->Delete(GtslZoomHistoryFloat->Count() - 1);
    if (GtslZoomHistoryFloat->Count() == 0) {
        ChartOnUndoZoom(nullptr);
        return;
    }
    const std::string last = GtslZoomHistoryFloat->Strings(GtslZoomHistoryFloat->Count() - 1);
    ZoomAll(rtl::StrToFloatDef(Piece(last, '^', 1), 0), rtl::StrToFloatDef(Piece(last, '^', 2), 0), false);
}

// The list is static and refilled on each call, for all graph windows alike. The reference shows
// the new content after the next call, so copy it if it has to last.
const std::vector<std::string>& TfrmGraphs::ZoomHistory() const {
    static std::vector<std::string> lines;
    lines.clear();
    for (int i = 0; i < GtslZoomHistoryFloat->Count(); ++i) lines.push_back(GtslZoomHistoryFloat->Strings(i));
    return lines;
}

// ---- the look

void TfrmGraphs::ChartStyle(ui::TChart* aChart) {
    aChart->BeginUpdate();
    rtl::TScopeExit shown([aChart] { aChart->EndUpdate(); });
    aChart->SetView3D(FGraphSetting->View3D);
    aChart->SetAllowZoom(FGraphSetting->HorizontalZoom);
    aChart->Legend()->SetVisible(FGraphSetting->Legend);
    aChart->SetColor(FGraphSetting->ClearBackground ? ui::clWindow : ui::clBtnFace);
    aChart->Gradient()->SetVisible(FGraphSetting->Gradient && !FGraphSetting->ClearBackground);
    // without dates the charts above the date line give their labels' room to the plot
    const bool dated = FGraphSetting->Dates || aChart == FTop.chartDateline || aChart == FBottom.chartDateline;
    aChart->BottomAxis()->SetLabelsVisible(dated);
    // A bottom margin of 0 is the sign that the labels' room was given away. When dates come back
    // it is that 0 which is turned into -1 again. The left margin is passed on unchanged because
    // the chart builders set it for charts without a value axis.
    if (!dated) aChart->SetMargins(aChart->MarginLeft(), -1, -1, 0);
    else if (aChart->MarginBottom() == 0) aChart->SetMargins(aChart->MarginLeft(), -1, -1, -1);
    aChart->Legend()->SetColor(FGraphSetting->ClearBackground ? ui::clWindow : ui::clCream);
    for (int i = 0; i < aChart->SeriesCount(); ++i) {
        ui::TChartSeries* series = aChart->Series(i);
        // These marks are the text results themselves, so they stay on even when values are
        // switched off. Reference lines, untitled helper series and the label series are passed
        // over for the same reason: their marks do not depend on the setting.
        if (series->Title() == "(non-numeric)") continue;
        if (series->Title().rfind("Ref ", 0) == 0 || series->Title().empty()) continue;
        if (LabelSeries(series)) continue;
        series->Marks()->SetVisible(FGraphSetting->Values);
    }
}

void TfrmGraphs::ChangeStyle() {
    if (!FGraphSetting) return;
    for (TSection* s : {&FTop, &FBottom}) {
        for (ui::TChart* chart : s->Charts) ChartStyle(chart);
        if (s->pnlDateline->Visible()) ChartStyle(s->chartDateline);
        // Comes after ChartStyle, which may just have turned the legend on; the date line shows
        // none whatever the setting.
        s->chartDateline->Legend()->SetVisible(false);
    }
    SyncMenuChecks();
}

}  // namespace zelt
