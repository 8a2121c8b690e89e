// What the graph window's values say: value texts of each kind, the hint driven by its timer, and
// the listings and details with the host's calls.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphWindowFixture.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

using GraphValues = GraphWindowTest;

// Looks through the section's charts in order and returns the first one holding a series with
// exactly this title, or null when none has it. The match is on the series title, not the row's
// caption: the row "Creatinine" is drawn as "Creatinine (serum)".
ui::TChart* ChartOf(TfrmGraphs::TSection& S, const std::string& Title) {
    for (ui::TChart* chart : S.Charts)
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (chart->Series(i)->Title() == Title) return chart;
    return nullptr;
}

// A null Chart ends the loop before it is touched, so a miss in ChartOf passes through as null and
// one ASSERT_NE on the series covers both lookups.
ui::TChartSeries* SeriesOf(ui::TChart* Chart, const std::string& Title) {
    for (int i = 0; Chart && i < Chart->SeriesCount(); ++i)
        if (Chart->Series(i)->Title() == Title) return Chart->Series(i);
    return nullptr;
}

// Compares the value text with the raw line behind the same point. Pieces count from 1 and are
// parted by '^'. The result must stand in pieces 5 and 9, and the item's title in piece 4. Most
// expectations are read from PointLine, so they hold whatever date and number the first result
// has.
TEST_F(GraphValues, ALabValueSaysItsTestResultFlagRangeAndUnits) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine"});
    ui::TChart* chart = ChartOf(form.FTop, "Creatinine (serum)");
    ui::TChartSeries* series = SeriesOf(chart, "Creatinine (serum)");
    ASSERT_NE(series, nullptr);
    std::string text;
    form.ValueText(chart, series, text, 0);
    // The type comes padded with blanks, here "63" and two more characters. Code that compares it
    // with a bare type has to trim it first.
    EXPECT_EQ(Piece(text, '^', 1), "63  ");
    EXPECT_EQ(Piece(text, '^', 2), "Lab Tests");
    EXPECT_EQ(Piece(text, '^', 4), "Creatinine (serum)");
    const std::string& line = form.PointLine(series, 0);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(Piece(text, '^', 5), Piece(line, '^', 5));  // the result as the host sent it
    EXPECT_EQ(Piece(text, '^', 9), Piece(line, '^', 5));
    EXPECT_EQ(Piece(text, '^', 7), Piece(line, '^', 2));
    // The two limits share one piece, joined by '!'. LabNameResults below turns the same pair into
    // "[0.7-1.4]".
    EXPECT_EQ(Piece(text, '^', 12), "0.7!1.4");  // her limits at 68
    rtl::TDateTime at = 0;
    // The raw date goes through WQCorrectedDate before it is converted, and both date texts below
    // are formatted from that one value: a long form in piece 3 and a short one in piece 6.
    ASSERT_TRUE(GraphWQToDateTime(WQCorrectedDate(Piece(line, '^', 3)), at));
    EXPECT_EQ(Piece(text, '^', 3), rtl::FormatDateTime("mmm d, yyyy  h:nn am/pm", at));
    EXPECT_EQ(Piece(text, '^', 6), rtl::FormatDateTime("mm/dd/yy hh:nn", at));
    std::string name, result;
    LabNameResults(text, name, result);
    EXPECT_EQ(name, "Creatinine (serum)");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The blank added to the result keeps "1.0" from matching the start of "1.05".
    EXPECT_EQ(result.rfind(Piece(line, '^', 5) + " ", 0), 0u);
    EXPECT_NE(result.find("[0.7-1.4]"), std::string::npos);
}

// The point belongs to the systolic series, yet the text must give the whole reading, slash
// included. The rest covers a series the chart does not own, which empties the text, and an owned
// series whose title matches no listed item, which leaves only the title.
TEST_F(GraphValues, ABloodPressureSaysTheWholeReadingAndAnUnknownSeriesNothing) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Blood Pressure"});
    ui::TChart* chart = form.FTop.Charts.front();
    ui::TChartSeries* systolic = chart->Series(0);
    std::string text;
    form.ValueText(chart, systolic, text, 0);
    EXPECT_EQ(Piece(text, '^', 5), Piece(form.PointLine(systolic, 0), '^', 5));
    EXPECT_NE(Piece(text, '^', 5).find('/'), std::string::npos);
    // a series of another chart is none of this one's
    ui::TChart other(nullptr);
    ui::TChartSeries stray(nullptr);
    stray.SetParentChart(&other);
    stray.AddXY(1, 1);
    form.ValueText(chart, &stray, text, 0);
    EXPECT_EQ(text, "");
    // an item no longer listed
    stray.SetParentChart(chart);
    stray.SetTitle("Gone");
    // The title alone fills piece 4 and the three pieces before it are empty, so a caller can
    // still name the series though it has no type, kind or date to show.
    form.ValueText(chart, &stray, text, 0);
    EXPECT_EQ(text, "^^^Gone");
    // The stray is a local, while the chart is reached through the form and outlives this body, so
    // the link between them is undone before the stray goes.
    stray.SetParentChart(nullptr);
}

// Both added readings carry the same timestamp, so a lookup by time would find one line for both
// points. Getting 71 and 93 back shows that the text follows the point's index.
TEST_F(GraphValues, TwoReadingsInOneMinuteEachSayTheirOwnValue) {
    TfrmGraphs& form = Open();
    const ui::TListItem* pulse = RowNamed(form.FTop.lvwItems, "Pulse");
    ASSERT_NE(pulse, nullptr);
    // The item number comes from the listed row's own data, piece 2 of its values, so the lines
    // added below belong to the pulse the window lists.
    const std::string item = Piece(static_cast<TGraphItem*>(pulse->Data())->Values, '^', 2);
    const double now = std::floor(WQToday()) + 0.1030;
    // The two lines differ only in piece 5, the reading. They must be in GtslData before Select,
    // because the chart is filled from that list when the item is chosen.
    GtslData->Add("120.5^" + item + "^" + rtl::FloatToStr(now) + "^^71^/min");
    GtslData->Add("120.5^" + item + "^" + rtl::FloatToStr(now) + "^^93^/min");
    Select(form.FTop, {"Pulse"});
    ui::TChart* chart = form.FTop.Charts.front();
    ui::TChartSeries* series = SeriesOf(chart, "Pulse");
    std::vector<std::string> values;
    for (int i = 0; i < series->Count(); ++i) {
        std::string text;
        form.ValueText(chart, series, text, i);
        // The same FloatToStr wrote the date into the added lines, so comparing the texts picks
        // out exactly those points among the patient's other readings.
        if (Piece(form.PointLine(series, i), '^', 3) == rtl::FloatToStr(now)) values.push_back(Piece(text, '^', 5));
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"71", "93"}));
}

// The series says "52" throughout and only the bar's height changes. Heights 12 and 9 must
// override that with "55" and "55YQZ", 15 agrees with it, and 20 stands for no kind, so the
// series' own "52" is kept.
TEST_F(GraphValues, MedicationsTakeTheirKindFromTheBarsHeight) {
    TfrmGraphs& form = Open();
    const ui::TListItem* med = EventRow(form.FTop.lvwItems);
    ASSERT_NE(med, nullptr);
    ui::TChart chart(nullptr);
    ui::TChartSeries series(nullptr);
    series.SetParentChart(&chart);
    // The caption of a listed row is used as the title because a title that matches no item would
    // give a text with an empty type.
    series.SetTitle(med->Caption());
    series.SetIdentifier("52");  // drawn as outpatient medication
    const std::pair<double, const char*> bars[] = {{15, "52"}, {12, "55"}, {9, "55YQZ"}, {20, nullptr}};
    for (const auto& [height, type] : bars) {
        // Clearing first keeps the current bar at index 0, the index passed to ValueText.
        series.Clear();
        series.AddXY(45000, height);
        std::string text;
        form.ValueText(&chart, &series, text, 0);
        EXPECT_EQ(rtl::Trim(Piece(text, '^', 1)), type ? type : "52") << height;
    }
    series.SetParentChart(nullptr);
}

TEST_F(GraphValues, AnEventSaysItsLinesPiecesAndATextResultItsText) {
    TfrmGraphs& form = Open();
    ui::TListItem* med = EventRow(form.FTop.lvwItems);
    ASSERT_NE(med, nullptr);
    // With chkItems checked each item gets a chart of its own, so the medication's series is found
    // on the section's first chart.
    form.FTop.chkItems->SetChecked(true);
    Select(form.FTop, {med->Caption()});
    ui::TChart* chart = form.FTop.Charts.front();
    ui::TChartSeries* series = chart->Series(0);
    std::string text;
    form.ValueText(chart, series, text, 0);
    const std::string& line = form.PointLine(series, 0);
    EXPECT_EQ(Piece(text, '^', 5), MixedCase(Piece(line, '^', 5)));
    EXPECT_EQ(Piece(text, '^', 7), Piece(line, '^', 7));
    EXPECT_FALSE(Piece(text, '^', 8).empty());  // the short date moved behind the value's pieces

    Select(form.FTop, {"Troponin I"});
    chart = form.FTop.Charts.front();
    // Text results are gathered in a series titled "(non-numeric)" and not under the item's name.
    // ValueText must still find the lab type and the single result behind each of its points.
    ui::TChartSeries* texts = SeriesOf(chart, "(non-numeric)");
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> results;
    for (int i = 0; i < texts->Count(); ++i) {
        form.ValueText(chart, texts, text, i);
        EXPECT_EQ(Piece(text, '^', 1), "63  ");
        results.push_back(Piece(text, '^', 5));
    }
    std::sort(results.begin(), results.end());
    // Sorted by character code: '<' comes before '>', and both before the letters.
    EXPECT_EQ(results, (std::vector<std::string>{"<0.01", ">50.0", "hemolyzed", "pending"}));
}

// Walks the hint through its life: a mouse move arms the timer, the timer's tick shows or hides
// the hint, and a press stops both. The test calls Timer() itself, so it never waits for real time
// to pass.
TEST_F(GraphValues, TheHintShowsAfterAPauseMovesWithTheValueAndGoesOffIt) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Pulse"});
    ui::TChart* chart = form.FTop.Charts.front();
    // Pending messages are handled first, as the mouse positions below are pixels taken from the
    // chart's layout.
    ui::Application->ProcessMessages();
    ui::TChartSeries* series = SeriesOf(chart, "Pulse");
    ASSERT_GE(series->Count(), 2);
    ui::TPoint first{}, second{};
    ASSERT_TRUE(chart->PointPosition(series, 0, first));
    ASSERT_TRUE(chart->PointPosition(series, series->Count() - 1, second));
    form.chartBaseMouseMove(chart, 0, first.X, first.Y);
    EXPECT_TRUE(form.timHintPause->Enabled());
    EXPECT_EQ(form.timHintPause->Interval(), 100u);
    form.timHintPause->Timer();
    ui::THintWindow* hint = TfrmGraphs::HintWindow();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->Showing());
    std::string text;
    form.ValueText(chart, series, text, 0);
    const std::string firstHint = hint->Caption();
    EXPECT_EQ(firstHint.rfind("Pulse  ", 0), 0u);
    EXPECT_NE(firstHint.find("\nVital: Pulse  Reading: " + Piece(text, '^', 5)), std::string::npos) << firstHint;
    const ui::TPoint screen = chart->ClientToScreen(first);
    EXPECT_EQ(hint->BoundsRect().Top, screen.Y + 20);
    // another value replaces it
    form.timHintPause->SetEnabled(true);
    form.chartBaseMouseMove(chart, 0, second.X, second.Y);  // a hint shows: only the place is kept
    // The timer runs twice before anything is checked, so the test asks only that the hint has
    // settled on the second point, not at which tick its text changed.
    form.timHintPause->Timer();
    form.timHintPause->Timer();
    EXPECT_TRUE(hint->Showing());
    form.ValueText(chart, series, text, series->Count() - 1);
    EXPECT_NE(hint->Caption().find("Reading: " + Piece(text, '^', 5)), std::string::npos);
    // FOnValue holds the index of the value being hinted. Once the mouse is off every value it
    // goes back to 9999999.
    EXPECT_EQ(form.FOnValue, series->Count() - 1);
    // off every value it goes, and the record is reset
    form.chartBaseMouseMove(chart, 0, 0, 0);
    form.timHintPause->Timer();
    EXPECT_FALSE(hint->Showing());
    EXPECT_EQ(form.FOnValue, 9999999);
    // a press stops it too
    form.chartBaseMouseMove(chart, 0, first.X, first.Y);
    form.chartBaseMouseDown(chart, ui::mbLeft, 0, 0, 0);
    EXPECT_FALSE(form.timHintPause->Enabled());
    EXPECT_FALSE(hint->Showing());
}

// The hint and the click both remember a chart and series of the old selection. A new selection
// frees those objects, so the remembered pointers must be null afterwards, and the two handlers
// called at the end must cope with that.
TEST_F(GraphValues, ChartsMadeAnewLetTheHintAndTheClickGo) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Pulse"});
    ui::TChart* chart = form.FTop.Charts.front();
    ui::Application->ProcessMessages();
    ui::TPoint at{};
    ASSERT_TRUE(chart->PointPosition(chart->Series(0), 0, at));
    form.chartBaseMouseMove(chart, 0, at.X, at.Y);
    form.timHintPause->Timer();
    ASSERT_TRUE(TfrmGraphs::HintWindow()->Showing());
    form.chartBaseClickSeries(chart, chart->Series(0), 0, ui::mbRight, 0, at.X, at.Y);
    Select(form.FTop, {"Creatinine"});  // the pulse chart is freed
    EXPECT_EQ(form.FGraphClick, nullptr);
    EXPECT_EQ(form.FGraphSeries, nullptr);
    EXPECT_FALSE(TfrmGraphs::HintWindow()->Showing());
    form.timHintPause->Timer();  // nothing left to point at
    form.mnuPopGraphValueMarksClick();
    EXPECT_FALSE(TfrmGraphs::HintWindow()->Showing());
}

// With FClick.Kind at ckNone the command works on the selected rows and not on a clicked point. It
// makes one call that carries both items in a list parameter, and one report comes back.
TEST_F(GraphValues, DetailsOfTheSelectionAskTheHostAndShowItsReport) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine", "Pulse"});
    ForgetCalls();
    form.FClick.Kind = TfrmGraphs::ckNone;
    form.mnuPopGraphDetailsClick(nullptr);
    const auto calls = CallsOf("QBWGRPC DETAIL");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_GE(calls[0].Params.size(), 4u);
    std::vector<std::string> items;
    for (const auto& entry : calls[0].Params[3].List) items.push_back(entry.second);
    std::sort(items.begin(), items.end());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rfind("120.5^", 0), 0u);
    EXPECT_EQ(items[1], "63^3");  // a lab test by its test number alone
    ASSERT_EQ(FReports.size(), 1u);
    EXPECT_EQ(FReports[0].Title, "Graph results on " + Patient->Name());
    EXPECT_FALSE(FReports[0].Lines.empty());
}

// The times of day are cut off: 46000.25 becomes day 46000, and 46003.75 becomes 46003 plus one,
// 46004, so the whole later day lies inside the span. The report's title names the later day
// itself, 46003.
TEST_F(GraphValues, ADaysDetailsRunFromTheEarlierDayToTheDayAfterTheLater) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine"});
    ui::TChart* chart = form.FTop.Charts.front();
    form.chartBaseMouseDown(chart, ui::mbRight, 0, 1, 1);
    form.chartBaseClickSeries(chart, chart->Series(0), 0, ui::mbRight, 0, 1, 1);
    // a span stored start then end, three days apart
    form.FDate1 = 46000.25;
    form.FDate2 = 46003.75;
    // Forgetting the calls here, after the press and the click, leaves only those made by the menu
    // command.
    ForgetCalls();
    form.mnuPopGraphDetailsClick(nullptr);
    const auto calls = CallsOf("QBWGRPC DETAILS");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Params[1].Value, rtl::FloatToStr(DateTimeToWQDateTime(46000)));
    EXPECT_EQ(calls[0].Params[2].Value, rtl::FloatToStr(DateTimeToWQDateTime(46004)));
    EXPECT_EQ(calls[0].Params[3].Value.rfind("63^3", 0), 0u);
    ASSERT_EQ(FReports.size(), 1u);
    EXPECT_EQ(FReports[0].Title, "Lab Tests: Creatinine (serum) on " + Patient->Name() + " for " +
                                     rtl::FormatDateTime("mmm d, yyyy", 46003));
}

// One click must give a listing of the whole type for the day of the clicked point. The day is the
// floor of the point's X value, since the fraction is the time.
TEST_F(GraphValues, ALeftClickListsTheTypesOccurrencesOfThatDay) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine"});
    ui::TChart* chart = form.FTop.Charts.front();
    ui::TChartSeries* series = chart->Series(0);
    form.chartBaseClickSeries(chart, series, 0, ui::mbLeft, 0, 1, 1);
    ASSERT_EQ(FReports.size(), 1u);
    const CapturedReport& report = FReports[0];
    EXPECT_EQ(report.Title, "Lab Test occurrences for " + rtl::FormatDateTime("mmm d, yyyy", std::floor(series->XValue(0))));
    ASSERT_GE(report.Lines.size(), 8u);
    EXPECT_EQ(report.Lines[0], "Note: Listing displays limited data, view details for more information.");
    EXPECT_EQ(report.Lines[2].rfind("Lab Tests  ", 0), 0u);
    EXPECT_EQ(report.Lines[3].rfind("Creatinine (serum)  ", 0), 0u);
    EXPECT_EQ(report.Lines[5], "All " + report.Title + ":");
    // the value stands before column 42, its units after 47, its range after 57
    std::string first;
    // Each match overwrites the variable, so the last Creatinine line of the listing is the one
    // measured below.
    for (size_t i = 7; i < report.Lines.size(); ++i)
        if (report.Lines[i].find("Creatinine") != std::string::npos) first = report.Lines[i];
    EXPECT_GE(first.size(), 58u);
    // Worked out for "1.0", three characters long: the name is padded to 42 - 3 = 39 characters, a
    // blank follows at index 39, and the value starts at index 40.
    EXPECT_EQ(first.find("1.0"), 42u - 3 + 1);  // padded to 42 less its length, then a blank
    EXPECT_NE(first.find("0.7 - 1.4"), std::string::npos) << first;
}

TEST_F(GraphValues, ALegendClickListsTheChartsValuesAndBloodPressureOnce) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Blood Pressure"});
    ui::TChart* chart = form.FTop.Charts.front();
    form.chartBaseClickLegend(chart, ui::mbLeft, 0, 1, 1);
    ASSERT_EQ(FReports.size(), 1u);
    const CapturedReport& report = FReports[0];
    EXPECT_EQ(report.Title, "Selected Items from Graph");
    EXPECT_EQ(report.Lines[0], "Note: Listing displays limited data, view details for more information.");
    EXPECT_EQ(report.Lines[2].rfind("Date Range: ", 0), 0u);
    EXPECT_EQ(report.Lines[5], "     Vitals");
    int readings = 0;
    // The comparison binds tighter than +=, so each line adds 1 when it starts with the label and
    // 0 otherwise.
    for (const std::string& line : report.Lines) readings += line.rfind("Blood Pressure:  ", 0) == 0;
    EXPECT_EQ(readings, chart->Series(0)->Count());  // the diastolic half is not listed again
}

// A title uses the singular of its type: "Allergies" becomes "Allergy", while the other two only
// lose their "s". NotifyApps then removes the lines whose first piece is "~~~", with or without
// text behind it, and keeps the order of the rest.
TEST_F(GraphValues, ListingsAndTitlesFollowTheirRules) {
    struct Case { const char* Type; const char* Singular; };
    const Case cases[] = {{"Medications", "Medication"}, {"Allergies", "Allergy"}, {"Vitals", "Vital"}};
    TfrmGraphs& form = Open();
    for (const Case& c : cases) {
        // The captured reports pile up, so they are emptied for each case to keep index 0 the
        // report just made.
        FReports.clear();
        form.AllTypeDate("9999", c.Type, 46000, 46000, "second", "first");
        ASSERT_EQ(FReports.size(), 1u);
        EXPECT_EQ(FReports[0].Title, std::string(c.Singular) + " occurrences for " + rtl::FormatDateTime("mmm d, yyyy", 46000));
    }
    rtl::TStringList lines;
    for (const char* line : {"~~~^hidden", "shown", "~~~", "also^shown"}) lines.Add(line);
    NotifyApps(lines);
    EXPECT_EQ(lines.Text(), "shown\r\nalso^shown\r\n");
}

// The format is piece 9 of the type's line. '|' parts the hint's lines and '~' the labels within a
// line. Each line starts again at the value's piece 4: "Score:" takes "Pain Score", " Level:"
// takes piece 5, "7", and "Again:" takes "Pain Score" once more. The name and date go above them.
TEST_F(GraphValues, AHintFollowsItsTypesFormatLineByLine) {
    TfrmGraphs& form = Open();
    GtslAllTypes->Add("9999^Scores^1^^^^^SCR^Score:~ Level:|Again:");
    struct Case { const char* Value; const char* Want; };
    const Case cases[] = {
        {"9999  ^Scores^Mar 3, 2026  8:00 am^Pain Score^7^03/03/26 08:00",
         "Pain Score  Mar 3, 2026  8:00 am\nScore: Pain Score  Level: 7\nAgain: Pain Score"},
        // the midnight time is left out
        {"9999  ^Scores^Mar 3, 2026 00:00^Pain Score^2^", "Pain Score  Mar 3, 2026\nScore: Pain Score  Level: 2\nAgain: Pain Score"},
    };
    for (const Case& c : cases) {
        std::string text = c.Value;
        // FormatHint rewrites its argument in place, so it is given a copy of the case's text.
        form.FormatHint(text);
        EXPECT_EQ(text, c.Want);
    }
}

// A temporary view carries its item names in its own entry, from piece 4 on. A saved view is
// looked up by kind and name in GtslAllViews: its V line gives the number 77 and the C lines with
// that number are its items, so the line numbered 78 is left out.
TEST_F(GraphValues, AViewsDefinitionListsItsItems) {
    TfrmGraphs& form = Open();
    ui::TMemo& memo = *form.FTop.memViews;
    form.ViewDefinition("-888^Mine^^Glucose^Pulse", &memo);
    EXPECT_EQ(memo.Lines()->Text(), "Mine [Temporary View]:\r\n  Glucose\r\n  Pulse\r\n");
    GtslAllViews->Add("-1^V^77^Kidney");
    GtslAllViews->Add("-1^C^77^Creatinine^63^3");
    GtslAllViews->Add("-1^C^78^Other^63^4");
    form.ViewDefinition("-1^Kidney", &memo);
    // The whole text is compared, so this also shows that a definition replaces the one written to
    // the memo before it.
    EXPECT_EQ(memo.Lines()->Text(), "Kidney [Personal View]:\r\n   Creatinine\r\n");
}

}  // namespace
}  // namespace zelt::test
