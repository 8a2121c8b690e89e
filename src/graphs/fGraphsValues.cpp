// The graph window's values: what a plotted value says, the hint over it, the listings and details
// of clicked values and legends, and the view-definition text.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "graphs/rGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns a plotted point back into words from the data line stored for it, and shows them as a
// hint, a listing or a report. ValueText builds one "^"-separated text that FormatHint,
// SeriesClicks, mnuPopGraphDetailsClick and ItemDateRange read by piece number, so its layout
// can't change alone. A press goes through chartBaseMouseDown, which records the section in FClick
// for the click handlers and popup commands that follow. A mouse move notes the place and starts a
// timer, whose handler shows the hint in one window shared by the program.
constexpr int NoHint = 9999999;
constexpr const char* ListingNote = "Note: Listing displays limited data, view details for more information.";

// The hint window of the graph windows and whether a press stopped it.
ui::THintWindow* GHintWin = nullptr;
// Cleared again by the next move onto a value or the next run of the hint timer.
bool FHintStop = false;

// Holds the hint window for the application and forgets it when the application frees both as
// the program ends, before the graph windows it may outlive.
class THintWindowKeeper : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    // ReleaseHint and InactivateHint test GHintWin for null, so a form that goes after the
    // application can still call them.
    ~THintWindowKeeper() override { GHintWin = nullptr; }
};

std::string DFN() { return Patient ? Patient->DFN() : ""; }
std::string PatientName() { return Patient ? Patient->Name() : ""; }

std::string LongDate(double Value) { return rtl::FormatDateTime("mmm d, yyyy  h:nn am/pm", Value); }
// Midnight comes out as " 00:00", the text that ItemDateRange strips so that a day without a time
// shows no clock.
std::string ShortDate(double Value) { return rtl::FormatDateTime("mm/dd/yy hh:nn", Value); }

// Searches from the start after each cut until nothing is found. Part must not be empty, since an
// empty text is found everywhere and the loop would not end.
std::string Without(std::string Text, const std::string& Part) {
    for (size_t at; (at = Text.find(Part)) != std::string::npos;) Text.erase(at, Part.size());
    return Text;
}

// Padding never shortens a line.
std::string PadTo(std::string Text, int Width) {
    // Width can be negative, as when AllTypeDate takes a long value off its column; the signed
    // comparison then leaves the text alone.
    if (static_cast<int>(Text.size()) < Width) Text.append(static_cast<size_t>(Width - static_cast<int>(Text.size())), ' ');
    return Text;
}

// Untitled series and reference lines have no result to tell, so the hint and ItemDateRange pass
// over them.
bool SkippedForHint(const std::string& Title) {
    return Title.empty() || Title.rfind("Ref Low", 0) == 0 || Title.rfind("Ref High", 0) == 0;
}

// The type's name from its line.
std::string TypeName(const std::string& aTypeString) { return MixedCase(Piece(aTypeString, '^', 2)); }

// Lines of these types can have an end as well as a start, so GetData tests them for overlap with
// the date range and not by their start alone.
bool SpanType(const std::string& aType) {
    for (const char* type : {"52", "55", "55YQZ", "9999911", "405", "9000010"})
        if (rtl::UpperCase(aType) == type) return true;
    return false;
}

double DayOf(double Value) { return std::floor(Value); }

double WQOf(double Value) { return DateTimeToWQDateTime(Value); }

// The value's dates: a span's start and end, else the point's date twice.
void PointDates(const ui::TChartSeries* aSeries, int ValueIndex, const std::string& Line, double& Date1, double& Date2) {
    // The plotted x value is the answer when there is no line or its start can't be read.
    Date1 = Date2 = aSeries->XValue(ValueIndex);
    rtl::TDateTime start = 0, stop = 0;
    if (Line.empty() || !GraphWQToDateTime(WQCorrectedDate(Piece(Line, '^', 3)), start)) return;
    Date1 = Date2 = start;
    // An end that is missing, unreadable or not after the start leaves both dates equal, which
    // ValueDates shows as a single date.
    if (!Piece(Line, '^', 4).empty() && GraphWQToDateTime(WQCorrectedDate(Piece(Line, '^', 4)), stop) && stop > start)
        Date2 = stop;
}

}  // namespace

// ---- free rules

void LabNameResults(const std::string& astring, std::string& labname, std::string& labresult) {
    // Reads the type 63 text of ValueText, where OtherInfo has put the item in piece 7, the result
    // in 9, the specimen in 11, the range as "low!high" in 12 and the units in 13.
    labresult = Piece(astring, '^', 9) + " " + Piece(astring, '^', 10) + "    " + Piece(astring, '^', 13);
    const std::string range = Piece(astring, '^', 12);
    // Missing limits arrive as a lone "!", so a range is shown only when it is longer than one
    // character.
    if (range.size() > 1) labresult += "    [" + Piece(range, '!', 1) + "-" + Piece(range, '!', 2) + "]";
    labname = Piece(astring, '^', 4);
    // An item ending in ".0" mixes specimens, so "Glucose*" turns into "Glucose (serum)" with the
    // specimen of this very result.
    if (Piece(Piece(astring, '^', 7), '.', 2) == "0")
        labname = Piece(labname, '*', 1) + " (" + rtl::LowerCase(Piece(astring, '^', 11)) + ")";
}

// Takes the lines whose first piece is "~~~" out of the list. It runs backwards because a deletion
// moves the later lines up.
void NotifyApps(rtl::TStrings& aList) {
    for (int i = aList.Count() - 1; i >= 0; --i)
        if (Piece(aList.Strings(i), '^', 1) == "~~~") aList.Delete(i);
}

// Clears the form's pointers to the active chart, the clicked chart and the clicked series when
// they belong to S. Call it while the charts still exist, since their series are read for the
// comparison.
void TfrmGraphs::ForgetCharts(TSection& S) {
    std::vector<const ui::TChart*> charts(S.Charts.begin(), S.Charts.end());
    charts.push_back(S.chartDateline);
    for (const ui::TChart* chart : charts) {
        if (FActiveGraph == chart) {
            // Stops the timer and hides the hint, which was placed by a point of this chart.
            InactivateHint();
            FActiveGraph = nullptr;
            FOnSeries = FOnValue = NoHint;
        }
        if (FGraphClick == chart) FGraphClick = nullptr;
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (FGraphSeries == chart->Series(i)) {
                FGraphSeries = nullptr;
                FGraphValueIndex = -1;
            }
    }
}

// ---- the data line of each plotted value

const std::string& TfrmGraphs::PointLine(const ui::TChartSeries* aSeries, int ValueIndex) const {
    // The answer is a reference, so the empty one has to outlive the call. A reference to a real
    // line holds only until SetPointLine next grows that series' lines.
    static const std::string none;
    const auto found = FPointLines.find(aSeries);
    if (found == FPointLines.end() || ValueIndex < 0 || ValueIndex >= static_cast<int>(found->second.size())) return none;
    return found->second[static_cast<size_t>(ValueIndex)];
}

// Points may be set in any order: the lines grow up to the index and gaps stay empty, which reads
// as having no data line. ValueIndex must not be negative.
void TfrmGraphs::SetPointLine(const ui::TChartSeries* aSeries, int ValueIndex, const std::string& Line) {
    std::vector<std::string>& lines = FPointLines[aSeries];
    if (static_cast<int>(lines.size()) <= ValueIndex) lines.resize(static_cast<size_t>(ValueIndex) + 1);
    lines[static_cast<size_t>(ValueIndex)] = Line;
}

// ---- value texts

std::string TfrmGraphs::CheckMedNum(const std::string& aType, ui::TChartSeries* aSeries, int ValueIndex) const {
    const std::string type = rtl::UpperCase(aType);
    if (type != "52" && type != "55" && type != "55YQZ") return aType;
    // on a span the bar's height tells the kind of medication
    const double height = aSeries->YValue(ValueIndex);
    // These are the heights of GanttHeight. Any other height keeps the type that was passed in.
    if (height == 15) return "52";
    if (height == 12) return "55";
    if (height == 9) return "55YQZ";
    return aType;
}

void TfrmGraphs::ValueDates(ui::TChartSeries* aSeries, int ValueIndex, std::string& Long, std::string& Short) {
    double date1 = 0, date2 = 0;
    PointDates(aSeries, ValueIndex, PointLine(aSeries, ValueIndex), date1, date2);
    Long = LongDate(date1);
    Short = ShortDate(date1);
    // Equal dates mean a point or a span without a usable end, and are written once.
    if (date2 != date1) {
        Long += " - " + LongDate(date2);
        Short += " - " + ShortDate(date2);
    }
}

// Types 63 and 120.5 give one piece and other types three. That moves the short date in
// ValueText's result from piece 6 to piece 8, which ItemDateRange allows for when it picks the
// date.
std::string TfrmGraphs::ResultValue(ui::TChartSeries* aSeries, int ValueIndex, const std::string& aType) {
    const std::string& line = PointLine(aSeries, ValueIndex);
    const std::string type = rtl::UpperCase(aType);
    if (type == "63" || type == "120.5") {
        // the point's own reading, as the host sent it: a blood pressure whole, a number unrounded
        if (!line.empty()) return rtl::Trim(Piece(line, '^', 5));
        return rtl::FloatToStr(aSeries->YValue(ValueIndex));
    }
    return MixedCase(Piece(line, '^', 5)) + "^" + MixedCase(Piece(line, '^', 6)) + "^" + Piece(line, '^', 7);
}

// ValueText appends these seven pieces to the six of a type 63 text, so they become pieces 7 to 13
// there. LabNameResults and ItemDateRange depend on that order.
std::string TfrmGraphs::OtherInfo(ui::TChartSeries* aSeries, int ValueIndex) {
    const std::string& line = PointLine(aSeries, ValueIndex);
    if (line.empty()) return "";
    std::string range = Piece(line, '^', 10), units = Piece(line, '^', 11);
    if (range.empty()) {
        // the limits of the test and specimen, as the chart's reference lines use them
        const std::string title = TitleInfo("63", rtl::UpperCase(Piece(line, '^', 2)), "");
        range = Piece(title, '^', 5) + "!" + Piece(title, '^', 6);
        // The result's own units win even where the range had to come from the test.
        if (units.empty()) units = rtl::Trim(Piece(title, '^', 7));
    }
    return Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + "^" + Piece(line, '^', 5) + "^" + Piece(line, '^', 6) +
           "^" + Piece(line, '^', 8) + "^" + range + "^" + units;
}

// Finds a text result by chart tag, series number and value number. Series tags are offset by
// 9999999 and the list counts values from 1, so a tag of 10000002 with index 0 looks for series 3,
// value 1. The thirteen pieces stand where a type 63 text of ValueText has them, so LabNameResults
// can read both. No entry gives an empty string.
std::string TfrmGraphs::NonNumText(ui::TChart* Sender, ui::TChartSeries* aSeries, int ValueIndex) {
    for (int i = 0; i < GtslNonNum->Count(); ++i) {
        const std::string& entry = GtslNonNum->Strings(i);
        if (Piece(entry, '^', 2) != std::to_string(Sender->Tag()) ||
            Piece(entry, '^', 3) != std::to_string(aSeries->Tag() - 9999999) ||
            Piece(entry, '^', 4) != std::to_string(ValueIndex + 1))
            continue;
        const std::string type = Piece(entry, '^', 9), item = Piece(entry, '^', 10), value = Piece(entry, '^', 13);
        const std::string specimen = Piece(entry, '^', 16);
        std::string name = MixedCase(Piece(entry, '^', 6));
        // The specimen is added only where the name doesn't mention it yet, compared without
        // regard to case.
        if (!specimen.empty() && rtl::LowerCase(name).find(rtl::LowerCase(specimen)) == std::string::npos)
            name += " (" + rtl::LowerCase(specimen) + ")";
        rtl::TDateTime at = aSeries->XValue(ValueIndex);
        return type + "  ^" + TypeName(TypeString(type, true)) + "^" + LongDate(at) + "^" + name + "^" + value +
               "^" + ShortDate(at) + "^" + item + "^" + Piece(entry, '^', 11) + "^" + value + "^" +
               Piece(entry, '^', 14) + "^" + specimen + "^" + Piece(entry, '^', 18) + "^" + Piece(entry, '^', 19);
    }
    return "";
}

// Pieces are type, type name, long date, title, value, short date, with two more value pieces
// before the short date for types other than 63 and 120.5. An empty Result means there is nothing
// to show, which callers test first. A title missing from the item list gives the title alone, in
// piece 4.
void TfrmGraphs::ValueText(ui::TChart* Sender, ui::TChartSeries* aSeries, std::string& Result, int ValueIndex) {
    Result.clear();
    if (!Sender || !aSeries || ValueIndex < 0 || ValueIndex >= aSeries->Count()) return;
    bool found = false;
    // The series may be one remembered from an earlier press, so it is accepted only if it is
    // among Sender's own.
    for (int i = 0; i < Sender->SeriesCount() && !found; ++i) found = Sender->Series(i) == aSeries;
    if (!found) return;
    if (aSeries->Title() == "(non-numeric)") {
        Result = NonNumText(Sender, aSeries, ValueIndex);
        return;
    }
    std::string typeitem;
    int position = -1;
    ItemCheck(FTop.lvwItems, aSeries->Title(), typeitem, position);
    if (position < 0) {
        Result = "^^^" + aSeries->Title();
        return;
    }
    std::string type = Piece(typeitem, '^', 1);
    // A series can be drawn under an item of another type; its Identifier then decides, and
    // CheckMedNum refines the type only after that.
    if (!aSeries->Identifier().empty() && rtl::UpperCase(aSeries->Identifier()) != rtl::UpperCase(type))
        type = aSeries->Identifier();
    type = CheckMedNum(type, aSeries, ValueIndex);
    // the reference lines of a test carry no value
    if (type == "63" && aSeries->Dashed()) return;
    std::string longDate, shortDate;
    ValueDates(aSeries, ValueIndex, longDate, shortDate);
    // The blanks after the type are part of the text, which is why readers trim piece 1 before
    // comparing it.
    Result = type + "  ^" + TypeName(TypeString(type, true)) + "^" + longDate + "^" + aSeries->Title() + "^" +
             ResultValue(aSeries, ValueIndex, type) + "^" + shortDate;
    if (type == "63") Result += "^" + OtherInfo(aSeries, ValueIndex);
}

// ---- the hint

ui::THintWindow* TfrmGraphs::HintWindow() {
    // one for the program: it lives as long as the application that shows it
    if (!GHintWin && ui::Application) {
        GHintWin = rtl::Create<ui::THintWindow>(rtl::Create<THintWindowKeeper>(ui::Application));
        GHintWin->SetColor(ui::clInfoBk);
    }
    return GHintWin;
}

void TfrmGraphs::ReleaseHint() {
    // Looks at the global and doesn't call HintWindow(), so that hiding a hint never creates the
    // window.
    if (GHintWin && GHintWin->Showing()) GHintWin->ReleaseHandle();
}

void TfrmGraphs::InactivateHint() {
    // Left running, the timer could bring the hint back while the mouse still rests on the value.
    if (timHintPause) timHintPause->SetEnabled(false);
    ReleaseHint();
}

// Replaces the text of ValueText by the lines to show. Piece 9 of the type line is the pattern,
// with bars between lines and tildes between labels: "Test:~Result:" with the info "Glucose~95"
// gives "Test: Glucose  Result: 95".
void TfrmGraphs::FormatHint(std::string& astring) {
    const std::string type = rtl::Trim(Piece(astring, '^', 1));
    const std::string format = Piece(TypeString(type, true), '^', 9);
    std::string info = Piece(astring, '^', 4) + "~" + Piece(astring, '^', 5);
    if (type == "63") {
        std::string name, result;
        LabNameResults(astring, name, result);
        info = name + "~" + result;
    }
    std::string text = Piece(astring, '^', 4) + "  " + Without(Piece(astring, '^', 3), " 00:00");
    for (int line = 1;; ++line) {
        const std::string labels = Piece(format, '|', line);
        if (labels.empty()) break;
        std::string shown;
        // each label of a line takes the value info's piece at its own place
        for (int label = 1;; ++label) {
            // the cache holds type lines in mixed case: a label after a blank keeps its capital
            const std::string caption = rtl::Trim(Piece(labels, '~', label));
            if (caption.empty()) break;
            if (!shown.empty()) shown += "  ";
            shown += caption + " " + Piece(info, '~', label);
        }
        text += "\n" + shown;
    }
    astring = text;
}

void TfrmGraphs::chartBaseMouseMove(ui::TChart* Sender, ui::TShiftState, int X, int Y) {
    // Stored before any return, because the timer handler looks up the point from this place and
    // chart.
    FX = X;
    FY = Y;
    FActiveGraph = Sender;
    // A visible hint is left to the timer, which is still running and hides or replaces it once
    // the mouse is off its value.
    if (GHintWin && GHintWin->Showing()) return;
    bool onValue = false, onLegend = false;
    for (int i = 0; i < Sender->SeriesCount() && !onValue; ++i) {
        ui::TChartSeries* series = Sender->Series(i);
        if (SkippedForHint(series->Title())) continue;
        int index = -1;
        ui::TChartSeries* hit = nullptr;
        // The point itself or its mark will do, but the hit has to be this series, so the ones
        // skipped above can't start the timer.
        onValue = (Sender->PointAt(X, Y, hit, index) && hit == series) || (Sender->MarkAt(X, Y, hit, index) && hit == series);
    }
    onLegend = !onValue && Sender->LegendAt(X, Y);
    if (!onValue) {
        timHintPause->SetEnabled(false);
        ReleaseHint();
        Sender->SetCursor(onLegend ? ui::crHandPoint : ui::crDefault);
        return;
    }
    // A new move onto a value lifts the stop that a press had set.
    FHintStop = false;
    Sender->SetCursor(ui::crHandPoint);
    timHintPause->SetEnabled(true);
}

void TfrmGraphs::timHintPauseTimer() {
    // After a press this run only tidies up: it ends the timer, hides the hint and clears the
    // flag.
    if (FHintStop || !FActiveGraph) {
        timHintPause->SetEnabled(false);
        ReleaseHint();
        FHintStop = false;
        return;
    }
    ui::TChartSeries* series = nullptr;
    int index = -1;
    // Off the point itself, its mark still counts as the value.
    if (!FActiveGraph->PointAt(FX, FY, series, index)) FActiveGraph->MarkAt(FX, FY, series, index);
    if (!series) {
        if (FOnSeries != NoHint || FOnValue != NoHint) {
            FOnSeries = FOnValue = NoHint;
            timHintPause->SetEnabled(false);
            ReleaseHint();
        }
        return;
    }
    int seriesNumber = 0;
    for (int i = 0; i < FActiveGraph->SeriesCount(); ++i)
        if (FActiveGraph->Series(i) == series) seriesNumber = i;
    // The mouse may go straight from one value to the next. Hiding the old hint lets the check for
    // a visible one further down pass, so the new hint appears in the same run.
    if (seriesNumber != FOnSeries || index != FOnValue) ReleaseHint();
    const std::string& title = series->Title();
    // The first two titles are label rows that LabelClicks treats as commands, not results.
    if (title == "** comments" || title == "free-text values:" || SkippedForHint(title)) return;
    if (GHintWin && GHintWin->Showing()) return;
    std::string text;
    ValueText(FActiveGraph, series, text, index);
    if (text.empty()) return;
    FormatHint(text);
    const int screenWidth = ui::Screen ? ui::Screen->Width() : 1024;
    // Creates the window on first use and fails only without an application; the lines below then
    // use the global directly.
    if (!HintWindow()) return;
    ui::TRect r = GHintWin->CalcHintRect(screenWidth, text);
    const ui::TPoint at = FActiveGraph->ClientToScreen(ui::TPoint{FX, FY});
    r = ui::Rect(at.X, at.Y + 20, at.X + r.Width() + 3, at.Y + 20 + r.Height());
    GHintWin->ActivateHint(r, text);
    // Recorded only once the hint is up, so the next run can tell whether it still fits the value
    // under the mouse.
    FOnSeries = seriesNumber;
    FOnValue = index;
}

// ---- presses and clicks

void TfrmGraphs::chartBaseMouseDown(ui::TChart* Sender, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
    FHintStop = true;
    InactivateHint();
    // Each press starts with nothing hit. If no mark, point or legend changes this, the details
    // command reports the section's selected items.
    FClick.Kind = ckNone;
    FClick.DetailsCaption.clear();
    FClick.ValueNumber = 0;
    FGraphClick = Sender;
    Sender->LeftAxis()->Range(FYMinValue, FYMaxValue);
    // A chart counts as top unless the bottom panel is among its parents.
    TSection* section = &FTop;
    for (const ui::TControl* c = Sender; c; c = c->Parent())
        if (c == FBottom.pnl) section = &FBottom;
    FClick.Section = section;
    // These captions speak of the whole section; RightClickCaptions replaces them when a single
    // item was hit.
    if (section == &FTop) {
        mnuPopGraphIsolate->SetCaption("Move all selections to bottom");
        mnuPopGraphRemove->SetCaption("Remove all selections from top");
    } else {
        mnuPopGraphIsolate->SetCaption("Move all selections to top");
        mnuPopGraphRemove->SetCaption("Remove all selections from bottom");
    }
    if (Button == ui::mbLeft) FMouseDown = true;
    ui::TChartSeries* series = nullptr;
    int index = -1;
    // Only marks are handled at the press. Points themselves arrive through chartBaseClickSeries.
    if (!Sender->MarkAt(X, Y, series, index)) return;
    // Tells chartBaseClickSeries that this press has been dealt with, or the same press could open
    // a second report.
    FOnMark = true;
    FGraphSeries = series;
    FGraphValueIndex = index;
    FClick.Kind = ckPoint;
    PointDates(series, index, PointLine(series, index), FDate1, FDate2);
    LabelClicks(Sender, series, index, Button);
    FMouseDown = false;
    // Zooming stays off until chartBaseMouseUp sets it back from the graph setting.
    Sender->SetAllowZoom(false);
}

void TfrmGraphs::chartBaseMouseUp(ui::TChart* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
    Sender->SetAllowZoom(FGraphSetting->HorizontalZoom);
    // a label press that no series click followed leaves nothing to skip
    FOnMark = false;
}

void TfrmGraphs::chartBaseClickSeries(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex,
                                      ui::TMouseButton Button, ui::TShiftState, int, int) {
    if (FOnMark) {
        // Used up at once, so that the next click on a point counts again.
        FOnMark = false;
        return;
    }
    FHintStop = true;
    InactivateHint();
    FGraphClick = Sender;
    FGraphSeries = Series;
    FGraphValueIndex = ValueIndex;
    FClick.Kind = ckPoint;
    // Has to come before SeriesClicks, whose captions and listing take their days from FDate1 and
    // FDate2.
    PointDates(Series, ValueIndex, PointLine(Series, ValueIndex), FDate1, FDate2);
    Sender->SetAllowZoom(false);
    SeriesClicks(Sender, Series, ValueIndex, Button);
}

// Words the popup commands for one item. The hint of mnuPopGraphIsolate is data too:
// mnuPopGraphDetailsClick looks the item up by it and OneDayTypeDetails puts it in the title, so
// it has to stay the bare name.
void TfrmGraphs::RightClickCaptions(ui::TChartSeries* Series, int ValueIndex) {
    std::string name = Piece(Series->Title(), '^', 1);
    if (Series->Title() == "(non-numeric)")
        for (int i = 0; i < GtslNonNum->Count(); ++i)
            if (Piece(GtslNonNum->Strings(i), '^', 3) == std::to_string(Series->Tag() - 9999999) &&
                Piece(GtslNonNum->Strings(i), '^', 7) == (FClick.Section ? FClick.Section->Name : "top")) {
                // The title only says "(non-numeric)", so the item's name comes from the first
                // entry with this series number in the clicked section.
                name = Piece(GtslNonNum->Strings(i), '^', 6);
                break;
            }
    const bool top = FClick.Section != &FBottom;
    mnuPopGraphIsolate->SetEnabled(true);
    mnuPopGraphIsolate->SetCaption("Move - " + name + (top ? " - from Top to Bottom" : " - from Bottom to Top"));
    FClick.DetailsCaption = "Details - for " + name + " for " + LongDate(FDate1);
    // Counted from 1, as chartBaseMouseDown uses 0 for no value.
    FClick.ValueNumber = ValueIndex + 1;
    FClick.ItemName = name;
    mnuPopGraphIsolate->SetHint(name);
    mnuPopGraphRemove->SetEnabled(true);
    mnuPopGraphRemove->SetCaption("Remove - " + name);
    mnuPopGraphDetails->SetCaption("Details - " + name);
    mnuPopGraphValueMarks->SetCaption("Values - " + name + (Series->Marks()->Visible() ? " - turn off" : " - turn on"));
    mnuPopGraphValueMarks->SetEnabled(true);
}

// The right button only prepares the popup. The left one lists the results of the same type on the
// point's days, headed by the clicked result; a series without a value text, such as a reference
// line, does nothing.
void TfrmGraphs::SeriesClicks(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button) {
    if (Button == ui::mbRight) {
        RightClickCaptions(Series, ValueIndex);
        return;
    }
    if (Button != ui::mbLeft) return;
    std::string text;
    ValueText(Sender, Series, text, ValueIndex);
    if (text.empty()) return;
    text = Without(text, " 00:00");
    const std::string first = Piece(text, '^', 2) + "  " + Piece(text, '^', 3);
    std::string second = Piece(text, '^', 4) + "  " + Piece(text, '^', 5);
    if (rtl::Trim(Piece(text, '^', 1)) == "63") {
        std::string name, result;
        LabNameResults(text, name, result);
        second = name + "  " + result;
    }
    // The order of the two dates doesn't matter, since AllTypeDate sorts them.
    AllTypeDate(rtl::Trim(Piece(text, '^', 1)), Piece(text, '^', 2), FDate2, FDate1, second, first);
}

void TfrmGraphs::LabelClicks(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button) {
    const std::string& name = Series->Title();
    if (name == "** comments") {
        if (Button != ui::mbLeft) return;
        // Without a point the details command falls back to the selected items of the section,
        // which is what a click on the comments label shows.
        FClick.Kind = ckNone;
        mnuPopGraphDetailsClick(nullptr);
        return;
    }
    if (name == "free-text values:") {
        if (Button != ui::mbLeft) return;
        // every text row of the chart follows the first one's labels
        bool shown = false, first = true;
        for (int i = 0; i < Sender->SeriesCount(); ++i) {
            ui::TChartSeries* series = Sender->Series(i);
            if (series->Title() != "(non-numeric)") continue;
            // The first row's state is turned round and given to the rest, so rows that differed
            // end up alike.
            if (first) shown = !series->Marks()->Visible();
            first = false;
            series->Marks()->SetVisible(shown);
        }
        return;
    }
    // Any button other than the right one is treated as the left here.
    if (Button == ui::mbRight) RightClickCaptions(Series, ValueIndex);
    else SeriesClicks(Sender, Series, ValueIndex, ui::mbLeft);
}

// Relies on the section that chartBaseMouseDown stored in FClick, with the top one as the default.
// Other buttons than the right list the whole chart; the right one words the popup for an item or
// for the section.
void TfrmGraphs::chartBaseClickLegend(ui::TChart* Sender, ui::TMouseButton Button, ui::TShiftState, int, int) {
    FGraphClick = Sender;
    FClick.Kind = ckLegend;
    if (Button != ui::mbRight) {
        ItemDateRange(Sender);
        return;
    }
    mnuPopGraphIsolate->SetEnabled(true);
    TSection& S = FClick.Section ? *FClick.Section : FTop;
    ui::TChartSeries* first = nullptr;
    // The first titled series shown in the legend gives its name to the popup commands.
    for (int i = 0; i < Sender->SeriesCount() && !first; ++i)
        if (Sender->Series(i)->ShowInLegend() && !Sender->Series(i)->Title().empty()) first = Sender->Series(i);
    if (S.chkItems->Checked() && first) {
        RightClickCaptions(first, 0);
        // Must follow RightClickCaptions, which words the caption for a single value and its date.
        // A legend has neither, so the caption is cut to the item and the command for value marks
        // is turned off.
        FClick.DetailsCaption = "Details - for " + FClick.ItemName;
        FClick.ValueNumber = 1;
        mnuPopGraphValueMarks->SetCaption("Values - ");
        mnuPopGraphValueMarks->SetEnabled(false);
        return;
    }
    const bool top = &S == &FTop;
    mnuPopGraphIsolate->SetCaption(top ? "Move all selections to bottom" : "Move all selections to top");
    mnuPopGraphRemove->SetCaption(top ? "Remove all selections from top" : "Remove all selections from bottom");
}

// ---- details and listings

void TfrmGraphs::ShowReport(const rtl::TStrings& Lines, const std::string& Title) { ReportBox(&Lines, Title, true); }

// After a click on a point this reports that item for its days; otherwise it reports the rows
// selected in the section's list over the graph's date range.
void TfrmGraphs::mnuPopGraphDetailsClick(rtl::TObject* Sender) {
    // Runs on every way out, early returns included, so the press is always ended. A null Sender,
    // as LabelClicks passes, simply skips the zoom step.
    rtl::TScopeExit after([this, Sender] {
        FMouseDown = false;
        if (auto* chart = dynamic_cast<ui::TChart*>(Sender)) chart->SetAllowZoom(false);
    });
    if (FClick.Kind == ckPoint) {
        std::string typeitem;
        int position = -1;
        ItemCheck(FTop.lvwItems, mnuPopGraphIsolate->Hint(), typeitem, position);
        if (position < 0) return;
        const std::string type = Piece(typeitem, '^', 1);
        // Types that HSAbbrev accepts get their report through rpcDetailDay; the others get a
        // listing made from the graph's data.
        if (HSAbbrev(type)) {
            OneDayTypeDetails(typeitem);
            return;
        }
        // ForgetCharts may have cleared both since the press.
        if (!FGraphClick || !FGraphSeries) return;
        std::string text;
        ValueText(FGraphClick, FGraphSeries, text, FGraphValueIndex);
        text = Without(text, " 00:00");
        std::string second = Piece(text, '^', 4) + "  " + Piece(text, '^', 5);
        if (type == "63") {
            std::string name, result;
            LabNameResults(text, name, result);
            second = name + "  " + result;
        }
        AllTypeDate(type, Piece(text, '^', 2), FDate2, FDate1, second, Piece(text, '^', 2) + "  " + Piece(text, '^', 3));
        return;
    }
    TSection& S = FClick.Section ? *FClick.Section : FTop;
    std::vector<std::string> keys;
    // The cast below is unchecked, so the Data of each row must be a TGraphItem.
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (S.lvwItems->Items()->Item(i)->Selected())
            keys.push_back(static_cast<TGraphItem*>(S.lvwItems->Items()->Item(i)->Data())->Values);
    if (!keys.empty()) AllDetails(keys, WQOf(FGraphSetting->LowTime), WQOf(FGraphSetting->HighTime));
}

// The host report is used only if HSAbbrev accepts the type of each key. A single other type sends
// the request to ItemDateRange, which lists the clicked chart and not the keys.
void TfrmGraphs::AllDetails(const std::vector<std::string>& aTempList, double aDate2, double aDate1) {
    rtl::TStringList items;
    bool reported = true;
    for (const std::string& key : aTempList) {
        const std::string type = Piece(key, '^', 1);
        // The number after the point comes from SplitLabTest, so the request names the test alone:
        // "63^175.2" becomes "63^175".
        items.Add(type == "63" ? "63^" + Piece(Piece(key, '^', 2), '.', 1) : key);
        reported = reported && HSAbbrev(type);
    }
    if (!reported) {
        ItemDateRange(FGraphClick);
        return;
    }
    TGraphLines text = rpcDetailSelected(DFN(), std::min(aDate2, aDate1), std::max(aDate2, aDate1), items, true);
    NotifyApps(*text);
    ShowReport(*text, "Graph results on " + PatientName());
}

// Takes its days from FDate1 and FDate2 and the item name from the hint of mnuPopGraphIsolate, so
// all three must be set before the call.
void TfrmGraphs::OneDayTypeDetails(const std::string& aTypeItem) {
    // the earlier date's day up to the day after the later one, whichever way the span was stored
    const double from = DayOf(std::min(FDate1, FDate2)), until = DayOf(std::max(FDate1, FDate2));
    rtl::TStringList text;
    rpcDetailDay(&text, DFN(), WQOf(from), WQOf(until + 1), aTypeItem, true);
    NotifyApps(text);
    const std::string type = Piece(aTypeItem, '^', 1);
    ShowReport(text, TypeName(TypeString(type, true)) + ": " + mnuPopGraphIsolate->Hint() + " on " + PatientName() + " for " +
                         rtl::FormatDateTime("mmm d, yyyy", until));
}

// Lists the results of one type from the earlier day to the later one, below the two lines that
// describe the clicked value. The dates may come in either order.
void TfrmGraphs::AllTypeDate(const std::string& aType, const std::string& aTypeName, double aDate2, double aDate,
                             const std::string& secondline, const std::string& firstline) {
    const ui::TCursor cursor = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    FPointClick = true;
    // Puts the cursor and FPointClick back even if loading the data or showing the report throws.
    rtl::TScopeExit restore([this, cursor] {
        if (ui::Screen) ui::Screen->SetCursor(cursor);
        FPointClick = false;
    });
    const double first = DayOf(std::min(aDate, aDate2)), last = DayOf(std::max(aDate, aDate2));
    // The end is the last moment of the last day: 15 January 2024 gives 3240115.23595959, so
    // results late that day still count.
    const double from = WQOf(first), to = std::floor(WQOf(last)) + 0.23595959;
    CheckToAddData(FTop, aType);
    rtl::TStringList found;
    TempData(found, aType, from, to);
    std::vector<std::string> lines;
    for (int i = 0; i < found.Count(); ++i) lines.push_back(found[i]);
    // Sorted as text and then walked from the back, so the listing runs in descending order.
    std::sort(lines.begin(), lines.end());
    rtl::TStringList listing;
    const bool lab = rtl::UpperCase(aType) == "63";
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!lab) {
            listing.Add(PadTo(Piece(*line, '^', 4) + "   " + Piece(*line, '^', 5), 40) + " " + Piece(*line, '^', 3));
            continue;
        }
        std::string name = Piece(*line, '^', 5);
        // The same renaming as in LabNameResults, but on lines from TempData, where name and
        // specimen stand in other pieces.
        if (Piece(Piece(*line, '^', 2), '.', 2) == "0")
            name = Piece(name, '*', 1) + " (" + rtl::LowerCase(Piece(*line, '^', 8)) + ")";
        const std::string value = Piece(*line, '^', 3);
        std::string range = Piece(*line, '^', 10), units = Piece(*line, '^', 11);
        if (range.empty()) {
            // the test's limits and units where the result came without them
            const std::string title = TitleInfo("63", rtl::UpperCase(Piece(*line, '^', 2)), "");
            range = Piece(title, '^', 5) + "!" + Piece(title, '^', 6);
            if (units.empty()) units = rtl::Trim(Piece(title, '^', 7));
        }
        // The column gives up the value's length, so values line up on the right: one of 3
        // characters leaves 39 for date and name and ends at column 43. A longer name pushes it
        // out.
        std::string text = PadTo(Piece(*line, '^', 4) + "   " + name, 42 - static_cast<int>(value.size()));
        text += " " + value + " " + Piece(*line, '^', 6);
        text = PadTo(text, 47) + " " + units;
        text = PadTo(text, 57) + " " + (range == "!" || range.empty() ? "" : Piece(range, '!', 1) + " - " + Piece(range, '!', 2));
        listing.Add(text);
    }
    std::string name = aTypeName;
    // Makes the heading singular, "Allergies" to "Allergy" and "Visits" to "Visit". The longer
    // ending is tried first, or the plain "s" rule would leave "Allergie".
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "ies") == 0) name = name.substr(0, name.size() - 3) + "y";
    else if (!name.empty() && name.back() == 's') name.pop_back();
    std::string title = name + " occurrences for " + rtl::FormatDateTime("mmm d, yyyy", first);
    if (last != first) title += " - " + rtl::FormatDateTime("mmm d, yyyy", last);
    rtl::TStringList report;
    for (const std::string& line : {std::string(ListingNote), std::string(), firstline, secondline, std::string(),
                                    "All " + title + ":", std::string()})
        report.Add(line);
    report.AddStrings(&listing);
    ShowReport(report, title);
}

// Lists the values of one chart, series by series, under the date range in use. Each line is
// rebuilt from ValueText, so listing, hint and click agree on names and values.
void TfrmGraphs::ItemDateRange(ui::TChart* Sender) {
    if (!Sender) return;
    rtl::TStringList report;
    const int range = cboDateRange->ItemIndex();
    report.Add("Date Range: " + (range >= 0 ? Piece(cboDateRange->Items()->Strings(range), '^', 2) : std::string()));
    report.Add("Selected Items from " + rtl::FormatDateTime("mm/dd/yy", FGraphSetting->LowTime) + " to " +
               rtl::FormatDateTime("mm/dd/yy", FGraphSetting->HighTime));
    report.Add("");
    std::string typeName;
    bool bloodPressure = false, any = false;
    for (int i = 0; i < Sender->SeriesCount(); ++i) {
        ui::TChartSeries* series = Sender->Series(i);
        if (SkippedForHint(series->Title()) || series->Count() == 0) continue;
        // Once one series of this title has been listed, further ones are skipped, because each
        // reading is already shown whole.
        if (series->Title() == "Blood Pressure" && bloodPressure) continue;
        for (int j = 0; j < series->Count(); ++j) {
            std::string text;
            ValueText(Sender, series, text, j);
            if (text.empty() || Piece(text, '^', 4).empty()) continue;
            // Series of one type that follow each other share a heading.
            if (j == 0 && Piece(text, '^', 2) != typeName) {
                typeName = Piece(text, '^', 2);
                report.Add("     " + typeName);
            }
            const std::string type = rtl::Trim(Piece(text, '^', 1));
            std::string line;
            if (type == "63") {
                std::string name, result;
                LabNameResults(text, name, result);
                const std::string value = Piece(text, '^', 5);
                // As in AllTypeDate, the name column shrinks by the value's length to keep the
                // values flush right.
                line = PadTo(name, 29 - static_cast<int>(value.size())) + " " + value + " " + Piece(text, '^', 10);
                line = PadTo(line, 34) + " " + Piece(text, '^', 13);
                const std::string limits = Piece(text, '^', 12);
                line = PadTo(line, 44) + " " + (limits.size() > 1 ? Piece(limits, '!', 1) + " - " + Piece(limits, '!', 2) : "");
                line = PadTo(line, 58) + " " + Without(Piece(text, '^', 6), " 00:00");
            } else {
                // The date is piece 6 for 120.5 and piece 8 for the rest, whose value takes up
                // three pieces.
                const std::string date = Piece(text, '^', type == "120.5" ? 6 : 8);
                line = PadTo(Piece(text, '^', 4) + ":  " + Piece(text, '^', 5), 54) + " " + Without(date, " 00:00");
                if (type == "120.5" && series->Title() == "Blood Pressure") bloodPressure = true;
            }
            if (rtl::Trim(Piece(text, '^', type == "63" ? 6 : (type == "120.5" ? 6 : 8))).empty())
                line += " ** Please check results for this item by viewing Details. **";
            report.Add(line);
            any = true;
        }
    }
    // With no value listed no report opens, although the heading lines are already there.
    if (!any) return;
    // Both go in at the front, so they are added in reverse: the note ends up first and the blank
    // line below it.
    report.Insert(0, "");
    report.Insert(0, ListingNote);
    ShowReport(report, "Selected Items from Graph");
}

// Refills GtslTemp with the lines of one item that fall in the graph's date range. GtslData is
// walked from the back, so the lines come out in reverse order.
void TfrmGraphs::GetData(const std::string& aString) {
    GtslTemp->Clear();
    const std::string key = rtl::UpperCase(Piece(aString, '^', 1) + "^" + Piece(aString, '^', 2));
    const std::string type = rtl::UpperCase(Piece(aString, '^', 1));
    rtl::TDateTime low = 0, high = 0;
    GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStartDate), low);
    GraphWQToDateTime(rtl::FloatToStr(FGraphSetting->WQStopDate), high);
    for (int i = GtslData->Count() - 1; i >= 0; --i) {
        const std::string& line = GtslData->Strings(i);
        if (rtl::UpperCase(Piece(line, '^', 1) + "^" + Piece(line, '^', 2)) != key) continue;
        double at = 0, until = 0;
        // A month or day of 00 is set to 01 before the comparison; a line whose start is still no
        // number is left out.
        if (!GraphNumber(WQCorrectedDate(Piece(line, '^', 3)), at)) continue;
        if (SpanType(type)) {
            const bool hasEnd = GraphNumber(Piece(line, '^', 4), until) && until > 0;
            const bool starts = at >= FGraphSetting->WQStartDate && at <= FGraphSetting->WQStopDate;
            // Keeps a span that began before the range but reaches into it: 3231201 to 3240110
            // counts for a range from 3240101 to 3240131. Ends on the limits count here, while
            // single points must lie strictly inside.
            const bool overlaps = hasEnd && at <= FGraphSetting->WQStopDate && until >= FGraphSetting->WQStartDate;
            if (starts || overlaps) GtslTemp->Add(line);
        } else if (at > FGraphSetting->WQStartDate && at < FGraphSetting->WQStopDate) {
            // For these two types only the first four pieces are passed on.
            GtslTemp->Add(type == "63MI" || type == "63AP" ? Pieces(line, '^', 1, 4) : line);
        }
    }
}

// Writes a view's name, kind and contents to the memo. A kind other than -3, -2 and -1 is
// temporary and carries its parts in the profile from piece 4 on; the others are looked up by name
// in GtslAllViews.
void TfrmGraphs::ViewDefinition(const std::string& profile, ui::TMemo* amemo) {
    const std::string kind = Piece(profile, '^', 1), name = Piece(profile, '^', 2);
    const std::string kindName = kind == "-3"   ? "Lab Group"
                                 : kind == "-2" ? "Public View"
                                 : kind == "-1" ? "Personal View"
                                                : "Temporary View";
    amemo->Lines()->Clear();
    amemo->Lines()->Add(name + " [" + kindName + "]:");
    if (kindName == "Temporary View") {
        for (int i = 4;; ++i) {
            const std::string part = Piece(profile, '^', i);
            if (part.empty()) break;
            amemo->Lines()->Add("  " + part);
        }
        return;
    }
    // Found in a first pass over the "V" lines, since the contents are tied to the view's number
    // and not to its name.
    std::string number;
    for (int i = 0; i < GtslAllViews->Count(); ++i) {
        const std::string& line = GtslAllViews->Strings(i);
        if (Piece(line, '^', 2) == "V" && Piece(line, '^', 1) == kind && rtl::UpperCase(Piece(line, '^', 4)) == rtl::UpperCase(name)) {
            number = Piece(line, '^', 3);
            break;
        }
    }
    // A view that isn't in the list leaves the heading alone in the memo.
    if (number.empty()) return;
    for (int i = 0; i < GtslAllViews->Count(); ++i) {
        const std::string& line = GtslAllViews->Strings(i);
        // The kind is compared along with the number, so a view of another kind with the same
        // number adds nothing here.
        if (Piece(line, '^', 1) == kind && Piece(line, '^', 2) == "C" && Piece(line, '^', 3) == number)
            amemo->Lines()->Add("   " + Piece(line, '^', 4));
    }
}

}  // namespace zelt
