// The graph window against the in-process host through the modal and message handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "GraphsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Fixture that owns the session's graph data and the window under test. The constructor loads the
// user's settings, selects the patient and empties the patient's lists, and Open then builds the
// window. Tests change the shared Gtsl lists or the host's answers, drive the window through its
// own handlers, and read back its lists, charts and recorded calls.
class GraphWindow : public GraphsTest {
protected:
    // Both arguments go to the base fixture, which is built before FData. The calls made while
    // preparing the user and patient are forgotten last, so a test counts only what its window
    // asks for.
    explicit GraphWindow(const std::string& Codes = PhysicianCodes, bool WithGraphs = true)
        : GraphsTest(Codes, WithGraphs), FData(std::make_unique<TfrmGraphData>(nullptr)) {
        FData->GraphDataOnUser();
        SelectPatient("100001");
        FData->ClearPtData();
        ForgetCalls();
    }
    // A window that fails its setup is returned at once, neither initialized nor shown. Otherwise
    // the context item is set before Show. The new window is built before the assignment destroys
    // an old one, so a test that opens twice resets FForm in between.
    TfrmGraphs& Open(const std::string& Context = "") {
        FForm = std::make_unique<TfrmGraphs>(nullptr);
        if (FForm->SetupFailed()) return *FForm;
        FForm->SetFloating(true);
        FForm->Initialize();
        FForm->ContextItem = Context;
        FForm->Show();
        return *FForm;
    }
    // Joins the caption and the first subitem, the type's name, so that two lists can be compared
    // whole, order included.
    std::vector<std::string> Rows(const ui::TListView* List) const {
        std::vector<std::string> rows;
        for (int i = 0; i < List->Items()->Count(); ++i)
            rows.push_back(List->Items()->Item(i)->Caption() + "|" + List->Items()->Item(i)->SubItems()->Strings(0));
        return rows;
    }
    std::unique_ptr<TfrmGraphData> FData;
    // Members are destroyed in reverse order, so the window goes before the data form declared
    // above it.
    std::unique_ptr<TfrmGraphs> FForm;
};

// Returns the first row with exactly this caption, or null. Tests use the null to show that an
// item is not listed.
ui::TListItem* RowNamed(const ui::TListView* List, const std::string& Caption) {
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Item(i)->Caption() == Caption) return List->Items()->Item(i);
    return nullptr;
}

// The captions are sorted here, so expectations are written alphabetically and do not depend on
// how the list view orders its rows.
std::vector<std::string> SelectedCaptions(const ui::TListView* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Item(i)->Selected()) rows.push_back(List->Items()->Item(i)->Caption());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the section's selection and reports it through a single click once every row is set, so
// the limit check and the charts see the complete selection. A missing caption fails the
// assertion, which leaves only this helper: no click is made, and the calling test goes on.
void Select(TfrmGraphs& Form, TfrmGraphs::TSection& S, const std::vector<std::string>& Captions) {
    S.lvwItems->ClearSelection();
    for (const std::string& caption : Captions) {
        ui::TListItem* row = RowNamed(S.lvwItems, caption);
        ASSERT_NE(row, nullptr) << caption;
        row->SetSelected(true);
    }
    Form.lvwItemsClick(S);
}

// Finds a view by its kind in piece 1 and its name in piece 2, as several kinds share one list.
// Returns -1 when there is none. Header entries have an empty kind, so a search for a real kind
// passes over them.
int ViewRow(const TfrmGraphs::TSection& S, const std::string& Kind, const std::string& Name) {
    for (int i = 0; i < S.lstViews->Items()->Count(); ++i)
        if (Piece(S.lstViews->Items()->Strings(i), '^', 1) == Kind && Piece(S.lstViews->Items()->Strings(i), '^', 2) == Name)
            return i;
    return -1;
}

// The row and ViewsTag are both set before ViewsChange runs, because the handler is given nothing
// but the section.
void ApplyView(TfrmGraphs& Form, TfrmGraphs::TSection& S, const std::string& Kind, const std::string& Name) {
    const int row = ViewRow(S, Kind, Name);
    ASSERT_GE(row, 0) << Kind << " " << Name;
    S.lstViews->SetItemIndex(row);
    S.ViewsTag = 0;
    Form.ViewsChange(S);
}

// Only series shown in the legend count, so helpers such as the diastolic half, the mean and the
// invisible room above a bar are left out. Reference lines do appear in the legend and are
// returned.
std::vector<std::string> SeriesTitles(const ui::TChart* Chart) {
    std::vector<std::string> titles;
    for (int i = 0; i < Chart->SeriesCount(); ++i)
        if (Chart->Series(i)->ShowInLegend()) titles.push_back(Chart->Series(i)->Title());
    return titles;
}

// Opening must fill both sections alike from the user's sources, the host's date ranges and the
// saved views. The items come from the fast cache in one call, so no separate request for items is
// made.
TEST_F(GraphWindow, OpensWithTheSettingsSourcesTheHostsRangesAndTheViews) {
    TfrmGraphs& form = Open();
    ASSERT_FALSE(form.SetupFailed());
    EXPECT_TRUE(FBoxes.empty());
    // the physician's own setting: labs and vitals
    EXPECT_EQ(form.Sources().Count(), 2);
    EXPECT_EQ(form.Sources().Strings(0), "63^Lab Tests^1");
    EXPECT_EQ(form.Sources().Strings(1), "120.5^Vitals^1");
    EXPECT_EQ(form.cboDateRange->Items()->Count(), 9);
    EXPECT_EQ(Piece(form.cboDateRange->Items()->Strings(0), '^', 2), "Date Range...");
    // the views: headers of 65 characters, personal and public views and lab groups in both lists
    EXPECT_GE(ViewRow(form.FTop, "-1", "My Vitals"), 0);
    EXPECT_GE(ViewRow(form.FTop, "-2", "Renal Function"), 0);
    EXPECT_GE(ViewRow(form.FTop, "-3", "Renal"), 0);
    EXPECT_EQ(form.FTop.lstViews->Items()->Count(), form.FBottom.lstViews->Items()->Count());
    // Entry 0 is a header: its empty first piece is what tells it from a view that can be applied.
    const std::string header = form.FTop.lstViews->Items()->Strings(0);
    EXPECT_EQ(Piece(header, '^', 1), "");
    EXPECT_EQ(Piece(header, '^', 2).size(), 65u);
    EXPECT_EQ(Piece(header, '^', 2).rfind("____[Personal Views]", 0), 0u);
    // the fast cache fed the items: labs and vitals, not the medications the setting leaves out
    EXPECT_EQ(CallsOf("QBWGRPC FASTITEM").size(), 1u);
    EXPECT_NE(RowNamed(form.FTop.lvwItems, "Creatinine"), nullptr);
    EXPECT_NE(RowNamed(form.FTop.lvwItems, "Blood Pressure"), nullptr);
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Metformin 500mg Tab"), nullptr);
    EXPECT_EQ(Rows(form.FTop.lvwItems), Rows(form.FBottom.lvwItems));
    EXPECT_TRUE(CallsOf("QBWGRPC ITEMS").empty());
}

// The false tells the base fixture to leave the site without its graph setting, which makes the
// window's setup fail.
class UnconfiguredGraphWindow : public GraphWindow {
protected:
    UnconfiguredGraphWindow() : GraphWindow(PhysicianCodes, false) {}
};

TEST_F(UnconfiguredGraphWindow, ASiteWithoutASettingSaysSoAndIsDiscarded) {
    TfrmGraphs& form = Open();
    EXPECT_TRUE(form.SetupFailed());
    EXPECT_EQ(FBoxes, (std::vector<std::string>{": ZELT is not configured for graphing."}));
    FForm.reset();
    // a window that could not be set up writes no layout
    EXPECT_TRUE(CallsOf("QBWGRPC SETSIZE").empty());
}

// Runs the layout through a full round: change it, close, read the call that stores it, then open
// again. The second half alters only the stored bounds, so every other size must come back as it
// was left.
TEST_F(GraphWindow, TheLayoutIsWrittenAtCloseAndReadBackWithinTheScreen) {
    TfrmGraphs& form = Open();
    form.FTop.pnlItems->SetWidth(300);
    form.SetDualViews(true);
    // The height is set after the split is opened, because opening the split gives the bottom
    // section a height of its own.
    form.FBottom.pnl->SetHeight(200);
    form.FTop.lvwItems->Columns()->Items(0)->SetWidth(150);
    ForgetCalls();
    form.Close();
    const auto sizes = CallsOf("QBWGRPC SETSIZE");
    ASSERT_EQ(sizes.size(), 1u);
    std::vector<std::string> lines;
    for (const auto& [subscript, value] : sizes[0].Params.at(0).List) lines.push_back(value);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("FBOUNDS^", 0), 0u);
    EXPECT_EQ(lines[1], "FWIDTH^300");
    EXPECT_EQ(lines[2], "FBOTTOM^200");
    // One entry holds all the column widths: the 150 set above, then the other three columns,
    // which were not touched.
    EXPECT_EQ(lines[3], "FCOLUMN^150,74,49,62");
    EXPECT_EQ(Piece(lines[4], '^', 1), "FBCOLUMN");
    // The first window is gone before the stored bounds are changed, so nothing it does at its end
    // can write over them.
    FForm.reset();

    // the window was last on a screen far to the right: it comes back within this one's work area
    FHost.DataStore().Execute("UPDATE graph_size SET value = '5000,4000,700,500' WHERE user_ien = 1201 AND name = 'FBOUNDS'");
    TfrmGraphs& again = Open();
    EXPECT_EQ(again.FTop.pnlItems->Width(), 300);
    // Only one width is stored, and both sections take it.
    EXPECT_EQ(again.FBottom.pnlItems->Width(), 300);
    EXPECT_TRUE(again.chkDualViews->Checked());
    EXPECT_EQ(again.FBottom.pnl->Height(), 200);
    EXPECT_EQ(again.FTop.lvwItems->Columns()->Items(0)->Width(), 150);
    // The size is kept and only the place gives way: a left edge of 5000 with a width of 700 would
    // end at 5700, so the window is moved until its right and bottom edges lie within the work
    // area.
    EXPECT_EQ(again.Width(), 700);
    EXPECT_LE(again.btnClose->Left() + again.btnClose->Width(), again.ClientWidth()) << "Close within reach";
    const ui::TRect area = ui::Screen->WorkAreaRect();
    EXPECT_LE(again.Left() + again.Width(), area.Right);
    EXPECT_LE(again.Top() + again.Height(), area.Bottom);
    EXPECT_GE(again.Left(), area.Left);
}

// An empty answer to FASTDATA stands for a failed cache. The window then stops before FASTLABS but
// keeps the item list it already has, and fetches the data of an item when it is chosen.
TEST_F(GraphWindow, AFastCacheThatFailsIsLeftForTheItemsOfEachType) {
    // The answer is arranged before Open because the window asks for the cache while it opens.
    AnswerLines("QBWGRPC FASTDATA", {});
    TfrmGraphs& form = Open();
    EXPECT_EQ(CallsOf("QBWGRPC FASTITEM").size(), 1u);
    EXPECT_EQ(CallsOf("QBWGRPC FASTDATA").size(), 1u);
    EXPECT_TRUE(CallsOf("QBWGRPC FASTLABS").empty());
    // all or nothing: the data come item by item as they are chosen, and the cache is not asked again
    EXPECT_EQ(CallsOf("QBWGRPC ITEMS").size(), 0u) << "the fast items stay in the cache";
    ForgetCalls();
    Select(form, form.FTop, {"Creatinine"});
    EXPECT_TRUE(CallsOf("QBWGRPC FASTITEM").empty());
    // One call for the one chosen item, named by its type and number.
    ASSERT_EQ(CallsOf("QBWGRPC ITEMDATA").size(), 1u);
    EXPECT_EQ(CallsOf("QBWGRPC ITEMDATA")[0].Params.at(0).Value, "63^3");
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    EXPECT_GT(form.FTop.Charts[0]->Series(0)->Count(), 0);
}

TEST_F(GraphWindow, TheDateRangeDecidesWhichItemsAreListed) {
    TfrmGraphs& form = Open();
    // Picks a range by the number in its first piece and not by its place in the list, runs the
    // change handler, and returns how many items are then listed. -1 means the list has no such
    // range.
    auto rangeAt = [&](const std::string& number) {
        for (int i = 0; i < form.cboDateRange->Items()->Count(); ++i)
            if (Piece(form.cboDateRange->Items()->Strings(i), '^', 1) == number) {
                form.cboDateRange->SetItemIndex(i);
                form.cboDateRangeChange();
                return form.FTop.lvwItems->Items()->Count();
            }
        return -1;
    };
    // The three calls run from left to right, so today's range is the one still in force when
    // WQStartDate is checked against WQToday below.
    const int all = rangeAt("8"), year = rangeAt("6"), today = rangeAt("1");
    EXPECT_GT(all, 0);
    EXPECT_LE(year, all);
    EXPECT_LT(today, all);
    EXPECT_DOUBLE_EQ(form.Setting()->WQStartDate, WQToday());
    // a selection made under one range comes back under the next where its item is listed
    rangeAt("8");
    Select(form, form.FTop, {"Creatinine", "Pulse"});
    // Changing the range fills the list again, so these rows are new ones and the selection must
    // have been carried over by item.
    rangeAt("6");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine", "Pulse"}));
}

// The first selection just reaches the limit of two and becomes the one to return to. The third
// item exceeds it: a message appears and the earlier pair is selected again, not a part of the new
// choice.
TEST_F(GraphWindow, MoreItemsThanTheLimitAreRefusedAndTheLastSelectionComesBack) {
    TfrmGraphs& form = Open();
    form.Setting()->MaxSelect = 2;
    Select(form, form.FTop, {"Creatinine", "Pulse"});
    // Boxes from the steps before are dropped, so the comparison below sees only the refusal.
    FBoxes.clear();
    Select(form, form.FTop, {"Creatinine", "Pulse", "Sodium"});
    EXPECT_EQ(FBoxes, (std::vector<std::string>{": Too many items to graph"}));
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine", "Pulse"}));
}

// Applies one view of each kind. The rows that belong to the view get its name in their second
// subitem and are selected, while the others have that subitem empty. The two sections apply their
// views separately.
TEST_F(GraphWindow, ViewsSelectTheirItems) {
    TfrmGraphs& form = Open();
    // a public view of three lab tests
    ApplyView(form, form.FTop, "-2", "Renal Function");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine", "Potassium", "Sodium"}));
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Sodium")->SubItems()->Strings(1), "Renal Function");
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Pulse")->SubItems()->Strings(1), "");
    // a personal view of a whole type
    ApplyView(form, form.FTop, "-1", "My Vitals");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems).size(), 7u);
    // a lab group: its tests with any specimen
    ApplyView(form, form.FBottom, "-3", "Renal");
    // Checked before the loop, which would pass without testing anything if no row were selected.
    EXPECT_FALSE(SelectedCaptions(form.FBottom.lvwItems).empty());
    for (const std::string& test : SelectedCaptions(form.FBottom.lvwItems))
        EXPECT_EQ(RowNamed(form.FBottom.lvwItems, test)->SubItems()->Strings(0), "Lab Tests") << test;
    // a taxonomy is expanded by the host into its problems, listed over all her results
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    ApplyView(form, form.FTop, "-1", "Kidney Problems");
    EXPECT_EQ(CallsOf("QBWGRPC TAX").size(), 1u);
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Chronic Kidney Disease Stage 3"), nullptr);
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Chronic Kidney Disease Stage 3")->SubItems()->Strings(1), "Kidney Problems");
    // a header entry selects nothing
    form.FTop.lstViews->SetItemIndex(0);
    form.FTop.ViewsTag = 0;
    form.ViewsChange(form.FTop);
    // Choosing a header does more than nothing: it also removes the selection left by the view
    // before it.
    EXPECT_TRUE(SelectedCaptions(form.FTop.lvwItems).empty());
    EXPECT_EQ(form.FTop.memViews->Lines()->Strings(0), "View Definition");
}

// The view has three tests and the limit is two. Unlike too many rows picked by hand, this does
// not bring back an earlier selection. The rows still get the view's name, so the user can see
// what it contains.
TEST_F(GraphWindow, AViewLargerThanTheLimitSelectsNothing) {
    TfrmGraphs& form = Open();
    form.Setting()->MaxSelect = 2;
    ApplyView(form, form.FTop, "-2", "Renal Function");
    EXPECT_TRUE(SelectedCaptions(form.FTop.lvwItems).empty());
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Sodium")->SubItems()->Strings(1), "Renal Function");
}

// The bottom section is always there. Closed, it is one pixel high; open, it takes half of
// pnlMain. Closing it must also drop its selection and its charts, so nothing stays drawn in the
// hidden part.
TEST_F(GraphWindow, SplitViewsOpenAndCloseTheBottomSection) {
    TfrmGraphs& form = Open();
    EXPECT_FALSE(form.chkDualViews->Checked());
    EXPECT_EQ(form.FBottom.pnl->Height(), 1);
    form.chkDualViews->SetChecked(true);
    EXPECT_EQ(form.FBottom.pnl->Height(), form.pnlMain->Height() / 2);
    Select(form, form.FBottom, {"Pulse"});
    EXPECT_EQ(form.FBottom.Charts.size(), 1u);
    form.chkDualViews->SetChecked(false);
    EXPECT_EQ(form.FBottom.pnl->Height(), 1);
    EXPECT_TRUE(SelectedCaptions(form.FBottom.lvwItems).empty());
    EXPECT_TRUE(form.FBottom.Charts.empty());
}

// Covers items drawn apart: titles, units, reference lines, a shared left edge and a shared time
// frame. It ends with the same two items drawn together on one chart. Each Select makes the charts
// anew, so chart pointers are fetched again after it.
TEST_F(GraphWindow, ChartsShowTheSelectedItemsAloneOrTogether) {
    TfrmGraphs& form = Open();
    Select(form, form.FTop, {"Creatinine", "Blood Pressure"});
    ASSERT_EQ(form.FTop.Charts.size(), 2u);
    // A chart's Tag is the index of its item's row, so the lab chart is recognised whichever of
    // the two comes first.
    const ui::TChart* lab = form.FTop.Charts[0]->Tag() == RowNamed(form.FTop.lvwItems, "Creatinine")->Index()
                                ? form.FTop.Charts[0] : form.FTop.Charts[1];
    const ui::TChart* bp = lab == form.FTop.Charts[0] ? form.FTop.Charts[1] : form.FTop.Charts[0];
    EXPECT_EQ(SeriesTitles(lab)[0], "Creatinine (serum)");
    EXPECT_EQ(lab->LeftAxis()->Title()->Text(), "mg/dl");
    // dashed reference lines at the test's limits for this 68-year-old
    std::vector<std::string> refs;
    // Only the reference lines are dashed, which is how they are told apart from the data.
    for (int i = 0; i < lab->SeriesCount(); ++i)
        if (lab->Series(i)->Dashed()) refs.push_back(lab->Series(i)->Title());
    EXPECT_EQ(refs, (std::vector<std::string>{"Ref Low 0.7", "Ref High 1.4"}));
    // blood pressure: systolic in the legend, diastolic beside it
    ASSERT_GE(bp->SeriesCount(), 2);
    EXPECT_EQ(bp->Series(0)->Title(), "Blood Pressure");
    EXPECT_EQ(bp->Series(0)->Count(), bp->Series(1)->Count());
    // Series 0 is the systolic half and series 1 the diastolic, point for point, so the first
    // value must be the larger.
    EXPECT_GT(bp->Series(0)->YValue(0), bp->Series(1)->YValue(0));
    // the look of the settings: a gradient unless the background is clear, dates or none
    for (const auto& [gradient, clear, dates] : {std::tuple{true, false, true}, std::tuple{true, true, false},
                                                 std::tuple{false, false, true}}) {
        form.Setting()->Gradient = gradient;
        form.Setting()->ClearBackground = clear;
        form.Setting()->Dates = dates;
        // The changed settings take effect when charts are made, hence the new selection on each
        // pass. From here on lab and bp point to charts that have been replaced, and they are set
        // again after the loop.
        Select(form, form.FTop, {"Creatinine", "Blood Pressure"});
        const ui::TChart* c = form.FTop.Charts[0];
        EXPECT_EQ(c->Gradient()->Visible(), gradient && !clear) << gradient << clear;
        EXPECT_EQ(c->Color(), clear ? ui::clWindow : ui::clBtnFace);
        EXPECT_EQ(c->BottomAxis()->LabelsVisible(), dates);
        // Without dates the bottom margin is set to 0, as there are no labels to leave room for.
        // With dates it stays at -1.
        EXPECT_EQ(c->MarginBottom(), dates ? -1 : 0);
    }
    lab = form.FTop.Charts[0]->Tag() == RowNamed(form.FTop.lvwItems, "Creatinine")->Index() ? form.FTop.Charts[0]
                                                                                              : form.FTop.Charts[1];
    bp = lab == form.FTop.Charts[0] ? form.FTop.Charts[1] : form.FTop.Charts[0];
    // one left edge for both, so that their times line up
    ASSERT_TRUE(ui::test::WaitFor([&] { return form.FTop.Charts[0]->PlotLeft() > 0; }));
    form.Setting()->Dates = true;
    Select(form, form.FTop, {"Creatinine", "Platelets", "Blood Pressure"});
    ASSERT_EQ(form.FTop.Charts.size(), 3u);
    // lined up once the window is idle again
    EXPECT_TRUE(ui::test::WaitFor([&] {
        // The first chart's edge is the measure for the others. An edge of 0 or less means that
        // the chart has not been laid out yet, so the wait goes on.
        const int edge = form.FTop.Charts[0]->PlotLeft();
        for (ui::TChart* c : form.FTop.Charts)
            if (edge <= 0 || c->PlotLeft() != edge) return false;
        return true;
    }));
    // Three charts have replaced the two, so both pointers are looked up once more before the axes
    // are compared.
    Select(form, form.FTop, {"Creatinine", "Blood Pressure"});
    lab = form.FTop.Charts[0]->Tag() == RowNamed(form.FTop.lvwItems, "Creatinine")->Index() ? form.FTop.Charts[0]
                                                                                              : form.FTop.Charts[1];
    bp = lab == form.FTop.Charts[0] ? form.FTop.Charts[1] : form.FTop.Charts[0];
    // one time frame for both
    EXPECT_DOUBLE_EQ(lab->BottomAxis()->Minimum(), bp->BottomAxis()->Minimum());
    EXPECT_DOUBLE_EQ(lab->BottomAxis()->Maximum(), bp->BottomAxis()->Maximum());

    // Unchecking chkItems puts both items on one chart. The titles are those in the legend, so the
    // check also shows that the reference lines have no entries there when items share a chart.
    form.FTop.chkItems->SetChecked(false);
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    EXPECT_EQ(SeriesTitles(form.FTop.Charts[0]), (std::vector<std::string>{"Blood Pressure", "Creatinine (serum)"}));
    EXPECT_FALSE(form.FTop.pnlDateline->Visible());
}

// All four Troponin results are texts, so there is no scale to draw them on. The section must
// invent one, put each text at its lower or upper edge, caption both edges, and keep the original
// wording as the point's mark.
TEST_F(GraphWindow, TextResultsStandInARowAtTheChartsEdges) {
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    Select(form, form.FTop, {"Troponin I"});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    const ui::TChart* chart = form.FTop.Charts[0];
    const ui::TChartSeries* texts = nullptr;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        if (chart->Series(i)->Title() == "(non-numeric)") texts = chart->Series(i);
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->Count(), 4);  // "<0.01", "pending", "hemolyzed" and ">50.0"
    // no numbers: the values run 0 to 1 with a step of room above; ">50.0" stands at the top, the
    // others at the bottom
    std::vector<double> levels;
    for (int i = 0; i < texts->Count(); ++i) levels.push_back(texts->YValue(i));
    std::sort(levels.begin(), levels.end());
    // Three results stand at 0. Only ">50.0" goes to the top, at 1 plus a step of 0.03, which is
    // also the axis maximum, so the row lies exactly on the edge.
    EXPECT_EQ(levels, (std::vector<double>{0, 0, 0, 1.03}));
    EXPECT_DOUBLE_EQ(chart->LeftAxis()->Minimum(), 0);
    EXPECT_DOUBLE_EQ(chart->LeftAxis()->Maximum(), 1.03);
    // each edge's row is captioned at the left end of the frame
    for (const char* id : {"serNonNumBottom", "serNonNumTop"}) {
        // The caption at each edge is a series of its own with a single point. It is found by its
        // identifier and anchored at the axis minimum, so it stays at the left end whatever dates
        // the results have.
        const ui::TChartSeries* label = nullptr;
        for (int i = 0; i < chart->SeriesCount(); ++i)
            if (chart->Series(i)->Identifier() == id) label = chart->Series(i);
        ASSERT_NE(label, nullptr) << id;
        ASSERT_EQ(label->Count(), 1) << id;
        EXPECT_EQ(label->MarkText(0), "free-text values:");
        EXPECT_EQ(label->Marks()->ArrowLength(), -11);
        EXPECT_DOUBLE_EQ(label->XValue(0), chart->BottomAxis()->Minimum()) << id;
        EXPECT_DOUBLE_EQ(label->YValue(0), std::string(id) == "serNonNumTop" ? 1.03 : 0) << id;
    }
    std::vector<std::string> results;
    // GtslNonNum is shared by both sections, so piece 7 is used to keep the entries of the top
    // one. Piece 13 holds the result's text.
    for (int i = 0; i < GtslNonNum->Count(); ++i)
        if (Piece(GtslNonNum->Strings(i), '^', 7) == "top") results.push_back(Piece(GtslNonNum->Strings(i), '^', 13));
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"<0.01", ">50.0", "hemolyzed", "pending"}));
    // no values to write up the side: its labels give their room to the plot
    EXPECT_FALSE(chart->LeftAxis()->LabelsVisible());
    EXPECT_EQ(chart->MarginLeft(), PadLeftNonNumeric(form.FTop.pnlScrollBase->Width()));
    // each is labelled with its own result
    std::vector<std::string> marks;
    for (int i = 0; i < texts->Count(); ++i) marks.push_back(texts->MarkText(i));
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, results);
}

// Three extras in turn: the comment note appears only for a test with a commented result, the mean
// is active only once a reading has one, and a fixed range stretches the time axis beyond the
// data.
TEST_F(GraphWindow, CommentsMeansAndAFixedRangeGetSeriesOfTheirOwn) {
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    // her potassium has a commented result: the chart says so at its right end
    Select(form, form.FTop, {"Potassium"});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    // Matches identifier and title together and returns null when no series has both. The cast is
    // needed because every return in a lambda with a deduced type must have the same type, and a
    // bare nullptr has a different one.
    auto find = [](const ui::TChart* Chart, const std::string& Identifier, const std::string& Title) {
        for (int i = 0; i < Chart->SeriesCount(); ++i)
            if (Chart->Series(i)->Identifier() == Identifier && Chart->Series(i)->Title() == Title) return Chart->Series(i);
        return static_cast<ui::TChartSeries*>(nullptr);
    };
    const ui::TChartSeries* note = find(form.FTop.Charts[0], "serComments", "** comments");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(form.FTop.Charts[0]->Hint(), "1");
    ASSERT_EQ(note->Count(), 1);
    EXPECT_EQ(note->MarkText(0), "** comments");
    EXPECT_EQ(note->Marks()->ArrowLength(), -24);
    Select(form, form.FTop, {"Sodium"});
    EXPECT_EQ(find(form.FTop.Charts[0], "serComments", "** comments"), nullptr);
    // a reading with a mean draws the mean series; without one it stays off
    Select(form, form.FTop, {"Blood Pressure"});
    const ui::TChartSeries* mean = nullptr;
    // Two series share the title "Blood Pressure" and stay out of the legend. The loop keeps the
    // last match, which is the mean, as the diastolic half comes earlier.
    for (int i = 0; i < form.FTop.Charts[0]->SeriesCount(); ++i)
        if (form.FTop.Charts[0]->Series(i)->Title() == "Blood Pressure" && !form.FTop.Charts[0]->Series(i)->ShowInLegend())
            mean = form.FTop.Charts[0]->Series(i);  // the last of the two hidden ones
    ASSERT_NE(mean, nullptr);
    EXPECT_FALSE(mean->Active());
    const std::string at = rtl::FloatToStr(WQDateTimeOffsetBy(WQToday(), -1) + 0.1);
    // The reading has three parts, and the third is the mean: 126/84/98 must give one point at 98.
    // The date is yesterday's, counted from WQToday, so the reading stays within the range
    // whenever the test runs.
    GtslData->Add("120.5^BP^" + at + "^^126/84/98");
    // Sodium takes the chart's place for a moment, so that the blood pressure chart made next is
    // built with the line just added.
    Select(form, form.FTop, {"Sodium"});
    Select(form, form.FTop, {"Blood Pressure"});
    // Reset because the old chart is gone and the loop assigns only on a match. Otherwise a failed
    // search would leave a pointer to a freed series.
    mean = nullptr;
    for (int i = 0; i < form.FTop.Charts[0]->SeriesCount(); ++i)
        if (form.FTop.Charts[0]->Series(i)->Title() == "Blood Pressure" && !form.FTop.Charts[0]->Series(i)->ShowInLegend())
            mean = form.FTop.Charts[0]->Series(i);
    ASSERT_NE(mean, nullptr);
    EXPECT_TRUE(mean->Active());
    ASSERT_EQ(mean->Count(), 1);
    EXPECT_EQ(mean->YValue(0), 98);
    // a fixed date range: the chart spans the whole year whatever its data
    form.Setting()->FixedDateRange = true;
    form.cboDateRange->SetItemIndex(6);  // one year
    form.cboDateRangeChange();
    Select(form, form.FTop, {"Creatinine"});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    rtl::TDateTime start = 0;
    ASSERT_TRUE(GraphWQToDateTime(rtl::FloatToStr(form.Setting()->WQStartDate), start));
    // 1.0 / 1440 is one minute as a part of a day, the tolerance for the start of the axis.
    EXPECT_LE(form.FTop.Charts[0]->BottomAxis()->Minimum(), start + 1.0 / 1440);
    form.Setting()->FixedDateRange = false;
    Select(form, form.FTop, {"Sodium"});
    Select(form, form.FTop, {"Creatinine"});
    // With the range no longer fixed, the axis begins near the first result, more than a day after
    // the start of the year's range.
    EXPECT_GT(form.FTop.Charts[0]->BottomAxis()->Minimum(), start + 1);
}

// A zoom on one chart must reach the second chart of its own section and the chart in the other
// section as well. It leaves one entry in the history, and ZoomBack uses that entry up to restore
// the frame that was there before.
TEST_F(GraphWindow, OneZoomAppliesToEveryChart) {
    TfrmGraphs& form = Open();
    form.SetDualViews(true);
    Select(form, form.FTop, {"Creatinine", "Sodium"});
    Select(form, form.FBottom, {"Pulse"});
    ASSERT_EQ(form.FTop.Charts.size(), 2u);
    ui::TChart* chart = form.FTop.Charts[0];
    const double low = chart->BottomAxis()->Minimum(), high = chart->BottomAxis()->Maximum();
    // The new frame is the second quarter of the old one: a frame from 0 to 100 would become 25 to
    // 50.
    const double small = low + (high - low) / 4, big = low + (high - low) / 2;
    chart->BottomAxis()->SetMinMax(small, big);
    // The handler is called by hand after the axis is set, in the order it meets them in a real
    // zoom: the chart already shows the new frame and the others follow it.
    chart->OnZoom(chart);
    for (const ui::TChart* c : {form.FTop.Charts[1], form.FBottom.Charts[0]}) {
        EXPECT_DOUBLE_EQ(c->BottomAxis()->Minimum(), small);
        EXPECT_DOUBLE_EQ(c->BottomAxis()->Maximum(), big);
    }
    EXPECT_EQ(form.ZoomHistory().size(), 1u);
    EXPECT_EQ(form.pnlInfo->Caption().rfind("Zoomed Date Range: ", 0), 0u);
    EXPECT_TRUE(form.pnlInfo->Visible());
    // back to the whole frame
    form.ZoomBack();
    EXPECT_TRUE(form.ZoomHistory().empty());
    // The value was read from a chart of the top section, so this also holds the two sections to
    // one common frame.
    EXPECT_DOUBLE_EQ(form.FBottom.Charts[0]->BottomAxis()->Minimum(), low);
    EXPECT_FALSE(form.pnlInfo->Visible());
}

TEST_F(GraphWindow, AContextItemOpensTheWindowOnThatTest) {
    TfrmGraphs& form = Open("63^3");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine"}));
    EXPECT_EQ(form.FTop.Charts.size(), 1u);
    // The context item is used once and then emptied, so it cannot replace a later selection.
    EXPECT_TRUE(form.ContextItem.empty());
}

// A test with several specimens has one row per specimen, or a single row marked with '*' when
// MergeLabs is on. Both forms sit in the session's data, so the lists and the value listing must
// each show one form and leave out the other.
TEST_F(GraphWindow, ALabTestUnderTwoSpecimensIsListedOncePerSpecimenAndOnceMerged) {
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    // the fast cache split her glucose: serum and urine apart; the merged row waits for Merge Labs
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose"), nullptr);
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Glucose (serum)"), nullptr);
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Glucose (urine)"), nullptr);
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose*"), nullptr);
    ASSERT_NE(RowNamed(form.FBottom.lvwItems, "Glucose (urine)"), nullptr);
    Select(form, form.FTop, {"Glucose (urine)"});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    const ui::TChart* chart = form.FTop.Charts[0];
    // the urine's own range: 5 and 30 drawn, "trace" among the text results
    EXPECT_EQ(SeriesTitles(chart), (std::vector<std::string>{"Glucose (urine)", "Ref Low 0", "Ref High 15"}));
    EXPECT_EQ(chart->Series(0)->Count(), 2);
    // the values of the window list each specimen's lines once, not the merged copies
    rtl::TStringList values;
    form.TempData(values, "63", 2500101, 9999999);
    int urine = 0, merged = 0;
    for (int i = 0; i < values.Count(); ++i) {
        // A split test has its specimen behind the test number, and "4.0" is the merged copy. It
        // also begins with "4.", so it is counted separately from the specimens' lines.
        if (Piece(values.Strings(i), '^', 2) == "4.0") ++merged;
        if (Piece(values.Strings(i), '^', 2).rfind("4.", 0) == 0 && Piece(values.Strings(i), '^', 3) == "Trace") ++urine;
    }
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(urine, 1);
    // with Merge Labs one row draws both specimens
    form.Setting()->MergeLabs = true;
    // The changed setting reaches the list only when the list is filled again, and the range
    // handler does that.
    form.cboDateRangeChange();
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose (urine)"), nullptr);
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Glucose*"), nullptr);
    Select(form, form.FTop, {"Glucose*"});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    EXPECT_EQ(form.FTop.Charts[0]->Series(0)->Count(), 14);  // twelve serum and two numeric urine results
    EXPECT_NE(form.pnlInfo->Caption().find("Warning: *Lab test results may have different reference ranges."),
              std::string::npos);
}

// Without the cache the window cannot know the specimens until the data arrive. The click on
// "Glucose" fetches them, replaces the row by one for each specimen in both sections, and carries
// the selection over to the new rows in the clicked section alone.
TEST_F(GraphWindow, ALabTestFetchedOnItsClickIsSplitAndItsRowsSelected) {
    AnswerLines("QBWGRPC FASTDATA", {});  // no fast cache: the data come with the click
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Glucose"), nullptr);
    ForgetCalls();
    Select(form, form.FTop, {"Glucose"});
    ASSERT_EQ(CallsOf("QBWGRPC ITEMDATA").size(), 1u);
    EXPECT_EQ(CallsOf("QBWGRPC ITEMDATA")[0].Params.at(0).Value, "63^4");
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose"), nullptr);
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Glucose (serum)", "Glucose (urine)"}));
    EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), std::vector<std::string>{});
    ASSERT_NE(RowNamed(form.FBottom.lvwItems, "Glucose (serum)"), nullptr);
    EXPECT_EQ(form.FTop.Charts.size(), 2u);
    // the test is marked as split and its rows are not fetched again
    bool marked = false;
    // The third piece '*' is the mark for a split test. It sits in the list of items already
    // fetched, which is why the next click makes no call.
    for (int i = 0; i < GtslCheck->Count(); ++i) marked = marked || GtslCheck->Strings(i) == "63^4^*";
    EXPECT_TRUE(marked);
    ForgetCalls();
    Select(form, form.FTop, {"Glucose (urine)"});
    EXPECT_TRUE(CallsOf("QBWGRPC ITEMDATA").empty());
    // a row of the whole test chosen again is taken as its specimens' rows (or the merged one)
    for (bool merge : {false, true}) {
        form.Setting()->MergeLabs = merge;
        // The whole test's row is put back by hand after it was split. Choosing it must bring in
        // the rows that MergeLabs calls for, while the row itself stays selected.
        GtslItems->Add("63^4^^Glucose^LAB TESTS^" + rtl::FloatToStr(WQToday()));
        form.cboDateRangeChange();
        Select(form, form.FTop, {"Glucose"});
        const std::vector<std::string> want =
            merge ? std::vector<std::string>{"Glucose", "Glucose*"}
                  : std::vector<std::string>{"Glucose", "Glucose (serum)", "Glucose (urine)"};
        EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), want) << merge;
        // Runs backwards because a deletion moves the later entries down by one. It also clears
        // the added row, so the second pass starts from the same list as the first.
        for (int i = GtslItems->Count() - 1; i >= 0; --i)
            if (Pieces(GtslItems->Strings(i), '^', 1, 2) == "63^4") GtslItems->Delete(i);
    }
}

// The limit counts rows and not tests: "My Diabetes" names one test, but its serum and urine rows
// make two, above a limit of one. Both rows are marked with the view's name, and they are selected
// only after the limit is raised.
TEST_F(GraphWindow, AViewOverTheLimitCountsEverySpecimenOfItsTest) {
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    // her glucose view: one test, but two rows under a limit of one
    form.Setting()->MaxSelect = 1;
    ApplyView(form, form.FTop, "-1", "My Diabetes");
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose (urine)")->SubItems()->Strings(1), "My Diabetes");
    EXPECT_EQ(RowNamed(form.FTop.lvwItems, "Glucose (serum)")->SubItems()->Strings(1), "My Diabetes");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), std::vector<std::string>{});
    form.Setting()->MaxSelect = 50;
    ApplyView(form, form.FTop, "-1", "My Diabetes");
    const std::vector<std::string> selected = SelectedCaptions(form.FTop.lvwItems);
    EXPECT_EQ(selected, (std::vector<std::string>{"Glucose (serum)", "Glucose (urine)"}));
}

// The same window under the nurse's codes, which change the user signed on and with it the setting
// the window reads.
class NurseGraphWindow : public GraphWindow {
protected:
    NurseGraphWindow() : GraphWindow(NurseCodes) {}
};

// Both courses must land in one series of spans, each point holding its own start and end. The
// dates are counted back from today: 40 to 30 days ago, then 10 to 2 days ago, so the spans do not
// overlap.
TEST_F(NurseGraphWindow, AMedicationsSpansAreOneGanttSeriesHitAlongTheirLength) {
    TfrmGraphs& form = Open();
    // the site's setting graphs inpatient medications; two courses of one drug
    const double today = WQToday();
    const std::string start1 = rtl::FloatToStr(WQDateTimeOffsetBy(today, -40) + 0.08);
    const std::string stop1 = rtl::FloatToStr(WQDateTimeOffsetBy(today, -30) + 0.08);
    const std::string start2 = rtl::FloatToStr(WQDateTimeOffsetBy(today, -10) + 0.08);
    const std::string stop2 = rtl::FloatToStr(WQDateTimeOffsetBy(today, -2) + 0.08);
    // The item line, its two data lines and the entry in GtslCheck share the key "55^9001", and
    // that ties them together. The item line carries the latest stop as its date.
    GtslItems->Add("55^9001^" + stop2 + "^HEPARIN 5000 UNIT/ML INJ^INPATIENT MEDS^" + stop2);
    GtslData->Add("55^9001^" + start1 + "^" + stop1 + "^EXPIRED");
    GtslData->Add("55^9001^" + start2 + "^" + stop2 + "^ACTIVE");
    GtslCheck->Add("55^9001");
    AnswerLines("QBWGRPC DATEITEM", {"55^9001"});  // the host finds the drug in the range
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    ui::TListItem* row = RowNamed(form.FTop.lvwItems, "HEPARIN 5000 UNIT/ML INJ");
    ASSERT_NE(row, nullptr);
    Select(form, form.FTop, {row->Caption()});
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    const ui::TChart* chart = form.FTop.Charts[0];
    const ui::TChartSeries* spans = nullptr;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        if (chart->Series(i)->Kind() == ui::skGantt) spans = chart->Series(i);
    ASSERT_NE(spans, nullptr);
    EXPECT_EQ(spans->Title(), "HEPARIN 5000 UNIT/ML INJ");
    ASSERT_EQ(spans->Count(), 2);
    EXPECT_EQ(spans->PointerHeight(), 12);
    // alone on its chart the first series' spans stand low, under invisible room up to 100
    EXPECT_EQ(spans->YValue(0), -6);
    bool roomAbove = false;
    for (int i = 0; i < chart->SeriesCount(); ++i) {
        const ui::TChartSeries* s = chart->Series(i);
        // Looks for the helper series that makes the room: no legend entry, no visible pointer,
        // and a point at 100. The spans themselves are excluded first.
        if (s != spans && !s->ShowInLegend() && !s->PointerVisible() && s->Count() > 0) roomAbove = s->YValue(0) == 100;
    }
    EXPECT_TRUE(roomAbove);
    // no value axis: its room kept as a margin, so the dates line up with the other charts'
    EXPECT_FALSE(chart->LeftAxis()->Visible());
    EXPECT_EQ(chart->MarginLeft(), PadLeftEvent(form.FTop.pnlScrollBase->Width()));
    rtl::TDateTime from = 0, to = 0;
    // Both conversions must succeed before the values are used, as each writes its result into its
    // argument.
    ASSERT_TRUE(GraphWQToDateTime(start1, from) && GraphWQToDateTime(stop1, to));
    EXPECT_DOUBLE_EQ(spans->XValue(0), from);
    EXPECT_DOUBLE_EQ(spans->EndValue(0), to);
    // the frame holds both courses whole
    EXPECT_LE(chart->BottomAxis()->Minimum(), from);
    // The variable is reused for the second course's end, the latest moment the axis has to reach.
    ASSERT_TRUE(GraphWQToDateTime(stop2, to));
    EXPECT_GE(chart->BottomAxis()->Maximum(), to);
}

// When the charts do not fit, the section's mem control is visible and takes the keys that scroll
// them. The rest checks two things that must not follow the general rule: the date lines' font
// when the window's size changes, and the Custom tabs, which stay hidden until asked for.
TEST_F(GraphWindow, TheKeyboardScrollsChartsThatDoNotFitAndTheCustomTabsStayHidden) {
    TfrmGraphs& form = Open();
    // One graph to a view and at least 200 pixels for each, so three charts need more height than
    // the scroll box has.
    form.Setting()->MaxGraphs = 1;
    form.Setting()->MinGraphHeight = 200;
    Select(form, form.FTop, {"Creatinine", "Sodium", "Potassium"});
    ASSERT_EQ(form.FTop.Charts.size(), 3u);
    ASSERT_TRUE(form.FTop.mem->Visible());
    ui::TControlScrollBar* bar = form.FTop.scrl->VertScrollBar();
    ASSERT_GT(bar->Range(), form.FTop.scrl->ClientHeight());
    // The furthest position is the range less the part in view. Every step below is held to it.
    const int last = bar->Range() - form.FTop.scrl->ClientHeight();
    // The steps run in this order and each starts where the last one ended. Up at the top stays at
    // 0, a page goes one view down or to the end, Down at the end stays there, and after Home a
    // single Down moves by one increment.
    struct Step {
        ui::Word key;
        int position;
    } steps[] = {{ui::VK_UP, 0},    {ui::VK_NEXT, std::min(last, form.FTop.scrl->ClientHeight())},
                 {ui::VK_END, last}, {ui::VK_DOWN, last},
                 {ui::VK_HOME, 0},  {ui::VK_DOWN, std::min(last, bar->Increment())}};
    for (const Step& step : steps) {
        // The handler takes the key by reference and sets it to 0 when it has used it. A key it
        // does not know, such as 'A' below, comes back unchanged.
        ui::Word key = step.key;
        form.memKeyDown(form.FTop, key);
        EXPECT_EQ(bar->Position(), step.position) << step.key;
        EXPECT_EQ(key, 0) << step.key;
    }
    ui::Word other = 'A';
    form.memKeyDown(form.FTop, other);
    EXPECT_EQ(other, 'A');
    // one chart fits: no proxy
    Select(form, form.FTop, {"Creatinine"});
    EXPECT_FALSE(form.FTop.mem->Visible());
    // the date lines keep 8 points whatever the window's size
    form.SetFontSize(14);
    EXPECT_EQ(form.FTop.chartDateline->BottomAxis()->LabelsFont()->Size(), 8);
    EXPECT_EQ(form.FBottom.chartDateline->Legend()->Font()->Size(), 8);
    // Custom: hidden at first, shown and hidden by its item
    EXPECT_FALSE(form.FTop.tsCustom->TabVisible());
    form.mnuCustomClick();
    EXPECT_TRUE(form.FTop.tsCustom->TabVisible() && form.FBottom.tsCustom->TabVisible());
    form.mnuCustomClick();
    EXPECT_FALSE(form.FTop.tsCustom->TabVisible() || form.FBottom.tsCustom->TabVisible());
    // the popup's hidden (and disabled) item is the same command, its check following the tabs
    form.mnuCustom->OnClick(form.mnuCustom);
    EXPECT_TRUE(form.FTop.tsCustom->TabVisible());
    EXPECT_TRUE(form.mnuCustom->Checked());
    form.mnuCustom->OnClick(form.mnuCustom);
    EXPECT_FALSE(form.FTop.tsCustom->TabVisible());
    EXPECT_FALSE(form.mnuCustom->Checked());
}

// Lookups that find nothing give an empty text, not an error. The lines added here go into lists
// shared by the session, so each is removed again as soon as it has been checked.
TEST_F(GraphWindow, TypesAndItemsAreLookedUpInTheSessionsLists) {
    TfrmGraphs& form = Open();
    EXPECT_EQ(Piece(form.TypeString("63"), '^', 2), "Lab Tests");
    EXPECT_EQ(Piece(form.TypeString("120.5"), '^', 1), "120.5");
    EXPECT_EQ(form.TypeString("77"), "");
    GtslAllTypes->Add("55NVA^NON-VA MEDS^3");
    EXPECT_EQ(form.TypeString("55nva"), "55NVA^NON-VA MEDS^3") << "a type in small letters is the same";
    // Add puts the line at the end, so the last entry is the one to remove.
    GtslAllTypes->Delete(GtslAllTypes->Count() - 1);
    // a type only the patient's list has counts where the caller asks for the patient's types
    GtslTypes->Add("9999901^HOME READINGS^1^^^^^^%s");
    EXPECT_EQ(form.TypeString("9999901"), "");
    // The second argument widens the search to the patient's own types. Without it the same number
    // was not found just above.
    EXPECT_EQ(Piece(form.TypeString("9999901", true), '^', 2), "HOME READINGS");
    GtslTypes->Delete(GtslTypes->Count() - 1);
    EXPECT_TRUE(form.HSAbbrev("63"));
    EXPECT_FALSE(form.HSAbbrev("77"));
    ASSERT_NE(RowNamed(form.FTop.lvwItems, "Creatinine"), nullptr);
    EXPECT_EQ(rtl::UpperCase(form.ItemName("63", "3")), "CREATININE");
    EXPECT_EQ(form.ItemName("63", "999"), "");
}

// The same two problems are drawn in both ways. Together they share the date line, each on a level
// of its own. Apart, each has a chart where its points become bars.
TEST_F(GraphWindow, PointItemsTogetherStandOnLevelsOfTheirOwnAndAloneBecomeBars) {
    // The type is added to the user's setting before Open, because the window reads its sources
    // when it opens. The first '|' piece is the list of types, parted by ';'.
    std::string setting = GetCurrentSetting();
    SetPiece(setting, '|', 1, Piece(setting, '|', 1) + ";9000011");
    SetCurrentSetting(setting);
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    // her problems with an onset: their statuses are texts
    std::vector<std::string> problems;
    for (int i = 0; i < form.FTop.lvwItems->Items()->Count(); ++i)
        if (Piece(static_cast<TGraphItem*>(form.FTop.lvwItems->Items()->Item(i)->Data())->Values, '^', 1) == "9000011")
            problems.push_back(form.FTop.lvwItems->Items()->Item(i)->Caption());
    ASSERT_GE(problems.size(), 2u);
    problems.resize(2);
    form.FTop.chkItems->SetChecked(false);
    Select(form, form.FTop, problems);
    std::vector<const ui::TChartSeries*> drawn;
    for (int i = 0; i < form.FTop.chartDateline->SeriesCount(); ++i)
        if (form.FTop.chartDateline->Series(i)->ShowInLegend()) drawn.push_back(form.FTop.chartDateline->Series(i));
    ASSERT_EQ(drawn.size(), 2u);
    // A set keeps one copy of each level, so its being exactly 1 and 2 shows both that the items
    // differ and that no third level is used.
    std::set<double> levels;
    for (const ui::TChartSeries* series : drawn) {
        // Checked before the first value is read, as an empty series has no point 0.
        ASSERT_GT(series->Count(), 0) << series->Title();
        // every point of an item on one level
        for (int j = 0; j < series->Count(); ++j) EXPECT_EQ(series->YValue(j), series->YValue(0)) << series->Title();
        levels.insert(series->YValue(0));
    }
    EXPECT_EQ(levels, (std::set<double>{1, 2}));
    // drawn apart, each is a chart of bars
    form.FTop.chkItems->SetChecked(true);
    ASSERT_EQ(form.FTop.Charts.size(), 2u);
    for (const ui::TChart* chart : form.FTop.Charts) {
        ASSERT_GT(chart->SeriesCount(), 0);
        EXPECT_EQ(chart->Series(0)->Kind(), ui::skBar) << chart->Series(0)->Title();
    }
}


// Each entry is drawn as a span with a start and an end, not as a single point. The type is first
// added to the setting, and the caption is looked up by type, so the test does not depend on which
// class the patient has.
TEST_F(GraphWindow, ADrugClassIsDrawnAsVisitSpansOfItsOwnHeight) {
    std::string setting = GetCurrentSetting();
    SetPiece(setting, '|', 1, Piece(setting, '|', 1) + ";50.605");
    SetCurrentSetting(setting);
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    std::string caption;
    // The loop ends at the first row of this type, since a filled caption stops it.
    for (int i = 0; i < form.FTop.lvwItems->Items()->Count() && caption.empty(); ++i)
        if (Piece(static_cast<TGraphItem*>(form.FTop.lvwItems->Items()->Item(i)->Data())->Values, '^', 1) == "50.605")
            caption = form.FTop.lvwItems->Items()->Item(i)->Caption();
    ASSERT_FALSE(caption.empty());
    form.FTop.chkItems->SetChecked(false);
    Select(form, form.FTop, {caption});
    const ui::TChartSeries* spans = nullptr;
    for (int i = 0; i < form.FTop.chartDateline->SeriesCount(); ++i)
        if (form.FTop.chartDateline->Series(i)->Kind() == ui::skGantt) spans = form.FTop.chartDateline->Series(i);
    ASSERT_NE(spans, nullptr);
    ASSERT_GT(spans->Count(), 0);
    // the first series: level 0, 26 pixels high
    EXPECT_EQ(spans->YValue(0), 0);
    EXPECT_EQ(spans->PointerHeight(), 26);
    // The start must lie before the end, as a span with equal ends would have no length to draw.
    EXPECT_LT(spans->XValue(0), spans->EndValue(0));
}


// The entry for a text result must itself hold the limits and units of the test and specimen, in
// pieces 18 and 19, because the text has no numeric point to take them from. The limits are again
// joined by '!'.
TEST_F(GraphWindow, ALabTextResultCarriesItsTestsRangeAndUnits) {
    TfrmGraphs& form = Open();
    form.cboDateRange->SetItemIndex(8);
    form.cboDateRangeChange();
    // her urine glucose "trace" among numbers: one text result, with the urine limits
    Select(form, form.FTop, {"Glucose (urine)"});
    std::vector<std::string> texts;
    for (int i = 0; i < GtslNonNum->Count(); ++i)
        if (Piece(GtslNonNum->Strings(i), '^', 13) == "trace") texts.push_back(GtslNonNum->Strings(i));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Piece(texts[0], '^', 18), "0!15");
    EXPECT_EQ(Piece(texts[0], '^', 19), "mg/dL");
    // with numbers beside it, the row stands under their lowest, in room made below it
    ASSERT_EQ(form.FTop.Charts.size(), 1u);
    const ui::TChart* chart = form.FTop.Charts[0];
    const ui::TChartSeries* row = nullptr;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        if (chart->Series(i)->Title() == "(non-numeric)") row = chart->Series(i);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Count(), 1);
    // The text stands on the axis minimum, which has been lowered to make room for it, so it
    // cannot be mistaken for one of the numeric results above. The axis keeps its labels because
    // those numbers still need a scale.
    EXPECT_DOUBLE_EQ(row->YValue(0), chart->LeftAxis()->Minimum());
    EXPECT_EQ(row->MarkText(0), "trace");
    EXPECT_TRUE(chart->LeftAxis()->LabelsVisible());
}

}  // namespace
}  // namespace zelt::test
