// The graph window's popup menu: what opening it enables and names after presses and clicks,
// and the commands that rearrange the sections and change the look.
#include <gtest/gtest.h>

#include "GraphWindowFixture.h"
#include "platform/chart/Chart.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Drives the graph window the way a user would and checks its popup menu. Most tests open a
// window, select rows by caption in the top or bottom section, and call the chart handlers with a
// press, often followed by a click on a series or legend. The menu is then opened through a
// handler that takes the place of the real popup, notes how the items look and may pick one. The
// checks compare those notes, the selections, the charts and the settings with what is expected.
// Handlers and hooks set through statics outlive a form, so the tests that set them put them back
// before they end.
class GraphPopup : public GraphWindowTest {
protected:
    // Opens the menu as the user would; Choose names the item clicked (empty: none). The items'
    // captions and states are kept as the menu showed them.
    void OpenMenu(const std::string& Choose = "") {
        // The handler ignores the coordinates, so the corner of the screen serves for all
        // openings.
        OpenMenuWith([this] { FForm->mnuPopGraphStuff->Popup(0, 0); }, Choose);
    }
    // Takes the opening action as a function, so a test can bring the menu up by a key press as
    // well as by Popup. FShown is cleared first, which means it describes the latest opening
    // alone. Open has to show the menu before it returns, because the previous handler is put back
    // straight afterwards.
    void OpenMenuWith(const std::function<void()>& Open, const std::string& Choose = "") {
        FShown.clear();
        // Setting a handler hands back the one before it, which is kept for the restore. Choose is
        // captured by value and the fixture by pointer, so the lambda can fill FShown.
        ui::TPopupMenuHandler old = ui::SetPopupMenuHandler([this, Choose](ui::TPopupMenu& Menu, int, int) {
            ui::TMenuItem* chosen = nullptr;
            for (int i = 0; i < Menu.Items()->Count(); ++i) {
                ui::TMenuItem* item = Menu.Items()->Items(i);
                // States are noted before the chosen item is returned, so they show the menu as it
                // opened and not what the command changed. Just the items directly under the
                // menu's root are walked.
                FShown[item->Name()] = {item->Caption(), item->Enabled(), item->Visible(), item->Checked()};
                // With no item of that name, chosen stays null and the menu closes without a
                // command.
                if (item->Name() == Choose) chosen = item;
            }
            return chosen;
        });
        Open();
        ui::SetPopupMenuHandler(old);
    }
    // The defaults matter: reading FShown with a name the menu did not hold creates an entry with
    // an empty caption and all three flags false. A check on a caption or on a true flag therefore
    // also proves that the item was there.
    struct Shown {
        std::string Caption;
        bool Enabled = false, Visible = false, Checked = false;
    };
    // Keyed by the component name of the item, as captions change with what was clicked.
    std::map<std::string, Shown> FShown;
};

TEST_F(GraphPopup, WithNothingSelectedOnlyTheCommandsWithoutASelectionAreOffered) {
    TfrmGraphs& form = Open();
    form.FTop.lvwItems->ClearSelection();
    // The list's click handler is called by hand after the selection is cleared in code, so that
    // the window takes in the empty selection before the menu opens.
    form.lvwItemsClick(form.FTop);
    OpenMenu();
    // The bare captions are the forms used when there is neither a section nor an item to name.
    // Later tests see the same items with a section or an item added.
    EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, "Move");
    EXPECT_EQ(FShown["mnuPopGraphRemove"].Caption, "Remove");
    EXPECT_EQ(FShown["mnuPopGraphDetails"].Caption, "Details...");
    EXPECT_EQ(FShown["mnuPopGraphValueMarks"].Caption, "Values - ");
    for (const char* off : {"mnuPopGraphIsolate", "mnuPopGraphRemove", "mnuPopGraphDetails", "mnuPopGraphValueMarks",
                            "mnuPopGraphSwap", "mnuPopGraphReset", "mnuPopGraphCopy", "mnuPopGraphPrint",
                            "mnuPopGraphZoomBack"})
        EXPECT_FALSE(FShown[off].Enabled) << off;
    // These four work on the window or on the item lists as a whole, so they need no selected
    // item.
    for (const char* on : {"mnuPopGraphExport", "mnuPopGraphSplit", "mnuPopGraphStayOnTop", "mnuPopGraphViewDefinition"})
        EXPECT_TRUE(FShown[on].Enabled) << on;
    // the hidden commands stay hidden; the short cuts are the menu's
    for (const char* hidden : {"mnuPopGraphDualViews", "mnuPopGraphSeparate1", "mnuPopGraphLegend", "mnuPopGraphSort",
                               "mnuPopGraphClear", "mnuPopGraphGradient", "mnuPopGraphHints", "mnuPopGraphHorizontal",
                               "mnuCustom", "mnuMHasNumeric1", "mnuGraphData", "mnuPopGraphToday", "mnutest", "N3"})
        EXPECT_FALSE(FShown[hidden].Visible) << hidden;
    // Insert and Delete are compared through their text form, while Copy is compared as the
    // combined key value.
    EXPECT_EQ(ui::ShortCutToText(form.mnuPopGraphReset->ShortCut()), ui::ShortCutToText(ui::VK_INSERT));
    EXPECT_EQ(ui::ShortCutToText(form.mnuPopGraphZoomBack->ShortCut()), ui::ShortCutToText(ui::VK_DELETE));
    EXPECT_EQ(form.mnuPopGraphCopy->ShortCut(), ui::scCtrl | 'C');
}

// A press alone, with no click on a series after it, makes the menu speak for the whole section
// that owns the chart.
TEST_F(GraphPopup, APressInASectionOffersToMoveAndRemoveAllItsSelections) {
    TfrmGraphs& form = Open();
    form.SetDualViews(true);
    Select(form.FTop, {"Creatinine"});
    Select(form.FBottom, {"Pulse"});
    struct Case { TfrmGraphs::TSection* S; const char* Move; const char* Remove; };
    // The bottom section comes first, so the press in the top one must replace what the first
    // press left behind; otherwise the second menu would still offer to move things to the top.
    const Case cases[] = {{&form.FBottom, "Move all selections to top", "Remove all selections from bottom"},
                          {&form.FTop, "Move all selections to bottom", "Remove all selections from top"}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.S->Charts.empty());
        // Nothing but the chart is passed to the handler, so the section has to be found from the
        // chart itself.
        form.chartBaseMouseDown(c.S->Charts.front(), ui::mbRight, 0, 1, 1);
        OpenMenu();
        EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, c.Move);
        EXPECT_EQ(FShown["mnuPopGraphRemove"].Caption, c.Remove);
        EXPECT_TRUE(FShown["mnuPopGraphIsolate"].Enabled && FShown["mnuPopGraphRemove"].Enabled);
        EXPECT_TRUE(FShown["mnuPopGraphDetails"].Enabled);
        // Labels belong to the values of one series, and a press in a section has not named one
        // yet.
        EXPECT_FALSE(FShown["mnuPopGraphValueMarks"].Enabled);
        EXPECT_TRUE(FShown["mnuPopGraphSwap"].Enabled && FShown["mnuPopGraphPrint"].Enabled);
    }
}

TEST_F(GraphPopup, ARightClickOnAPointOrALegendNamesTheItem) {
    TfrmGraphs& form = Open();
    form.SetDualViews(true);
    Select(form.FBottom, {"Creatinine"});
    ui::TChart* chart = form.FBottom.Charts.front();
    ui::TChartSeries* series = chart->Series(0);
    ASSERT_GT(series->Count(), 0);
    // The press comes before the click, as with a real mouse. The press settles the section and
    // the click on the series then narrows the menu to one item.
    form.chartBaseMouseDown(chart, ui::mbRight, 0, 1, 1);
    form.chartBaseClickSeries(chart, series, 0, ui::mbRight, 0, 1, 1);
    OpenMenu();
    EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, "Move - Creatinine (serum) - from Bottom to Top");
    EXPECT_EQ(FShown["mnuPopGraphRemove"].Caption, "Remove - Creatinine (serum)");
    EXPECT_EQ(FShown["mnuPopGraphDetails"].Caption, "Details - Creatinine (serum)");
    // The ending depends on whether the labels are showing now, so it is worked out from the
    // series instead of being fixed: visible labels give "turn off", hidden ones "turn on".
    EXPECT_EQ(FShown["mnuPopGraphValueMarks"].Caption,
              std::string("Values - Creatinine (serum)") + (series->Marks()->Visible() ? " - turn off" : " - turn on"));
    for (const char* on : {"mnuPopGraphIsolate", "mnuPopGraphRemove", "mnuPopGraphDetails", "mnuPopGraphValueMarks"})
        EXPECT_TRUE(FShown[on].Enabled) << on;
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // beginning of the text. What follows the last "for" is left open.
    EXPECT_EQ(form.FClick.DetailsCaption.rfind("Details - for Creatinine (serum) for ", 0), 0u);
    // The click passed index 0 and the window holds number 1, so values are numbered from one
    // here.
    EXPECT_EQ(form.FClick.ValueNumber, 1);

    // a legend entry of an individual graph names the item, but has no value to label
    form.chartBaseMouseDown(chart, ui::mbRight, 0, 1, 1);
    // The fresh press before this click drops the series named earlier. Without that, the values
    // item would still carry the caption from the click on the point.
    form.chartBaseClickLegend(chart, ui::mbRight, 0, 1, 1);
    OpenMenu();
    EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, "Move - Creatinine (serum) - from Bottom to Top");
    EXPECT_EQ(FShown["mnuPopGraphValueMarks"].Caption, "Values - ");
    EXPECT_FALSE(FShown["mnuPopGraphValueMarks"].Enabled);
    // Here the whole text is compared, since a legend click adds no further "for" part to the
    // caption.
    EXPECT_EQ(form.FClick.DetailsCaption, "Details - for Creatinine (serum)");

    // in one chart of all items the legend offers the whole section
    form.FBottom.chkItems->SetChecked(false);
    // Clearing the box rebuilds the section's charts, so the chart has to be fetched again; the
    // earlier pointer must not be used after this.
    chart = form.FBottom.Charts.front();
    form.chartBaseMouseDown(chart, ui::mbRight, 0, 1, 1);
    form.chartBaseClickLegend(chart, ui::mbRight, 0, 1, 1);
    OpenMenu();
    EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, "Move all selections to top");
    EXPECT_EQ(FShown["mnuPopGraphRemove"].Caption, "Remove all selections from bottom");
}

// Each case selects rows, right-clicks in one section and chooses the move command. A moved item
// joins what is already selected on the other side: with Creatinine on top and Pulse and Sodium
// below, moving Pulse up leaves Creatinine and Pulse on top and Sodium below.
TEST_F(GraphPopup, MoveTakesOneItemOrAllSelectionsToTheOtherSection) {
    struct Case {
        bool FromBottom, All;
        std::vector<std::string> Top, Bottom;
    };
    // The first two cases start from Creatinine and Pulse on top with nothing below. Moving all
    // empties the top, while moving one takes Pulse and leaves Creatinine.
    const Case cases[] = {
        {false, true, {}, {"Creatinine", "Pulse"}},
        {false, false, {"Creatinine"}, {"Pulse"}},
        {true, false, {"Creatinine", "Pulse"}, {"Sodium"}},  // looked up in the bottom list
    };
    for (const Case& c : cases) {
        TfrmGraphs& form = Open();
        form.SetDualViews(true);
        Select(form.FTop, c.FromBottom ? std::vector<std::string>{"Creatinine"} : std::vector<std::string>{"Creatinine", "Pulse"});
        Select(form.FBottom, c.FromBottom ? std::vector<std::string>{"Pulse", "Sodium"} : std::vector<std::string>{});
        TfrmGraphs::TSection& from = c.FromBottom ? form.FBottom : form.FTop;
        ASSERT_FALSE(from.Charts.empty());
        ui::TChart* chart = from.Charts.front();
        // The press may land on a chart other than the one for Pulse. That is enough for moving
        // everything, because it only has to tell the section.
        form.chartBaseMouseDown(chart, ui::mbRight, 0, 1, 1);
        if (!c.All) {
            ui::TChart* pulse = nullptr;
            // Each selected item has a chart of its own here, so the wanted one is found by the
            // title of its first series and not by its position.
            for (ui::TChart* each : from.Charts)
                if (each->Series(0)->Title() == "Pulse") pulse = each;
            ASSERT_NE(pulse, nullptr);
            form.chartBaseClickSeries(pulse, pulse->Series(0), 0, ui::mbRight, 0, 1, 1);
        }
        OpenMenu("mnuPopGraphIsolate");
        EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), c.Top) << c.FromBottom << c.All;
        EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), c.Bottom) << c.FromBottom << c.All;
        // Both sections stay in view even when the move has emptied one of them.
        EXPECT_TRUE(form.chkDualViews->Checked());
        // The command uses up the click it acted on, so the item is greyed until another press or
        // click names something.
        EXPECT_FALSE(form.mnuPopGraphIsolate->Enabled());
    }
}

// Both rounds press on the chart of Pulse; the click on its series is what turns removing the
// section's two selections into removing Pulse alone.
TEST_F(GraphPopup, RemoveTakesOneItemOrAllSelectionsOffTheSection) {
    for (const bool all : {true, false}) {
        TfrmGraphs& form = Open();
        Select(form.FTop, {"Creatinine", "Pulse"});
        ui::TChart* pulse = nullptr;
        for (ui::TChart* each : form.FTop.Charts)
            if (each->Series(0)->Title() == "Pulse") pulse = each;
        ASSERT_NE(pulse, nullptr);
        form.chartBaseMouseDown(pulse, ui::mbRight, 0, 1, 1);
        if (!all) form.chartBaseClickSeries(pulse, pulse->Series(0), 0, ui::mbRight, 0, 1, 1);
        OpenMenu("mnuPopGraphRemove");
        EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), all ? std::vector<std::string>{} : std::vector<std::string>{"Creatinine"});
        // Two charts stood here before. Removing all leaves none, removing Pulse leaves the one
        // for Creatinine.
        EXPECT_EQ(form.FTop.Charts.size(), all ? 0u : 1u);
        EXPECT_FALSE(form.mnuPopGraphRemove->Enabled());
    }
}

TEST_F(GraphPopup, SwapExchangesTheSelectionsTheBoxesAndTheHeights) {
    TfrmGraphs& form = Open();
    form.SetDualViews(true);
    Select(form.FTop, {"Creatinine", "Sodium"});
    Select(form.FBottom, {"Pulse"});
    // The top box stays checked, so the two boxes differ and an exchange can be told from leaving
    // them as they were.
    form.FBottom.chkItems->SetChecked(false);
    // The heights have to be read before the command, since the expected value is worked out from
    // them.
    const int mainHeight = form.pnlMain->Height(), bottomHeight = form.FBottom.pnl->Height();
    OpenMenu("mnuPopGraphSwap");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Pulse"}));
    EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), (std::vector<std::string>{"Creatinine", "Sodium"}));
    EXPECT_FALSE(form.FTop.chkItems->Checked());
    EXPECT_TRUE(form.FBottom.chkItems->Checked());
    // The bottom panel takes the height the top had. With a main panel of 600 and a bottom of 200,
    // it would become 400.
    EXPECT_EQ(form.FBottom.pnl->Height(), mainHeight - bottomHeight);
    // The swap goes through a list shared outside the form, which must be left empty for the next
    // use.
    EXPECT_EQ(GtslScratchSwap->Count(), 0);
    // The checked box came down with the two items, so each of them gets a chart of its own.
    EXPECT_EQ(form.FBottom.Charts.size(), 2u);
}

// Starts with the sections the wrong way round, the event on top and the lab and vital below, so
// that the split has to move things in both directions.
TEST_F(GraphPopup, SplitPutsLabsAndVitalsOnTopAndTheEventsBelow) {
    TfrmGraphs& form = Open();
    const ui::TListItem* med = EventRow(form.FTop.lvwItems);
    ASSERT_NE(med, nullptr);
    // The caption is copied out as text, so that nothing later depends on the row still being
    // there.
    const std::string medName = med->Caption();
    form.SetDualViews(true);
    Select(form.FTop, {medName});
    Select(form.FBottom, {"Creatinine", "Pulse"});
    OpenMenu("mnuPopGraphSplit");
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine", "Pulse"}));
    EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), (std::vector<std::string>{medName}));
    // The upper items are drawn in a chart each, the events below share one.
    EXPECT_TRUE(form.FTop.chkItems->Checked());
    EXPECT_FALSE(form.FBottom.chkItems->Checked());
}

TEST_F(GraphPopup, SortByTypeTwiceComesBackToTheItemOrder) {
    TfrmGraphs& form = Open();
    // Captions are read from the top list and types from the bottom one, so the test covers the
    // order of both lists.
    auto captions = [&form] {
        std::vector<std::string> rows;
        for (int i = 0; i < form.FTop.lvwItems->Items()->Count(); ++i) rows.push_back(form.FTop.lvwItems->Items()->Item(i)->Caption());
        return rows;
    };
    auto types = [&form] {
        std::vector<std::string> rows;
        for (int i = 0; i < form.FBottom.lvwItems->Items()->Count(); ++i)
            rows.push_back(form.FBottom.lvwItems->Items()->Item(i)->SubItems()->Strings(0));
        return rows;
    };
    std::vector<std::string> plain = captions();
    // The expected item order is made by sorting the captions here, independently of the order the
    // list had on opening.
    std::sort(plain.begin(), plain.end());
    // Sets a known starting column, as the command switches between 0 and 1.
    form.Setting()->SortColumn = 0;
    form.mnuPopGraphSortClick();
    EXPECT_EQ(form.Setting()->SortColumn, 1);
    EXPECT_TRUE(form.mnuPopGraphSort->Checked());
    const std::vector<std::string> byType = types();
    // Rows of equal type may stand next to each other; the check asks for no falling step, not for
    // distinct types.
    EXPECT_TRUE(std::is_sorted(byType.begin(), byType.end()));
    EXPECT_NE(captions(), plain);  // her items are of more than one type
    form.mnuPopGraphSortClick();
    EXPECT_EQ(form.Setting()->SortColumn, 0);
    EXPECT_FALSE(form.mnuPopGraphSort->Checked());
    EXPECT_EQ(captions(), plain);
}

TEST_F(GraphPopup, TogglesFlipTheirFlagAndClearBackgroundAndGradientExcludeEachOther) {
    TfrmGraphs& form = Open();
    TGraphSetting& s = *form.Setting();
    // Pairs each menu item with a pointer to the setting it flips, so one loop can check them all.
    const std::pair<ui::TMenuItem*, bool TGraphSetting::*> toggles[] = {
        {form.mnuPopGraph3D, &TGraphSetting::View3D},   {form.mnuPopGraphValues, &TGraphSetting::Values},
        {form.mnuPopGraphLegend, &TGraphSetting::Legend}, {form.mnuPopGraphLines, &TGraphSetting::Lines},
        {form.mnuPopGraphDates, &TGraphSetting::Dates},  {form.mnuPopGraphFixed, &TGraphSetting::FixedDateRange},
        {form.mnuPopGraphVertical, &TGraphSetting::VerticalZoom},
        {form.mnuPopGraphHorizontal, &TGraphSetting::HorizontalZoom}};
    for (const auto& [item, flag] : toggles) {
        // The starting value is read, not assumed, so the loop holds whatever the defaults are.
        // Flag and check mark must both turn over.
        const bool before = s.*flag;
        item->Click();
        EXPECT_EQ(s.*flag, !before) << item->Caption();
        EXPECT_EQ(item->Checked(), !before) << item->Caption();
    }
    // The fields are written directly to get a known state in which the first click has something
    // to switch off.
    s.Gradient = true;
    s.ClearBackground = false;
    form.mnuPopGraphClear->Click();
    EXPECT_TRUE(s.ClearBackground);
    EXPECT_FALSE(s.Gradient);
    form.mnuPopGraphGradient->Click();
    EXPECT_TRUE(s.Gradient);
    EXPECT_FALSE(s.ClearBackground);
    // Turning on the gradient must take the mark off the other menu item too, not just clear its
    // setting.
    EXPECT_FALSE(form.mnuPopGraphClear->Checked());
}

TEST_F(GraphPopup, StayOnTopFollowsTheSettingFloatingAndIsOffEmbedded) {
    std::vector<std::pair<ui::TCustomForm*, bool>> marks;
    // The hook stands in for the platform call and records each form with the state asked for. It
    // is static and holds a reference to a local list, so it has to be emptied before the test
    // returns.
    TfrmGraphs::MarkStayOnTop = [&marks](ui::TCustomForm* Form, bool On) { marks.emplace_back(Form, On); };
    TfrmGraphs& floating = Open(true);
    floating.Setting()->StayOnTop = true;
    floating.StayOnTop();
    EXPECT_TRUE(floating.mnuPopGraphStayOnTop->Enabled());
    EXPECT_TRUE(floating.mnuPopGraphStayOnTop->Checked());
    ASSERT_FALSE(marks.empty());
    // The cast gives the pair the same pointer type as the recorded ones, which the comparison
    // needs.
    EXPECT_EQ(marks.back(), std::make_pair(static_cast<ui::TCustomForm*>(&floating), true));
    floating.mnuPopGraphStayOnTop->Click();
    EXPECT_FALSE(floating.Setting()->StayOnTop);
    EXPECT_EQ(marks.back().second, false);

    // Drops the calls of the floating window, so the empty list at the end speaks for the embedded
    // one alone.
    marks.clear();
    TfrmGraphs& embedded = Open(false);
    embedded.Setting()->StayOnTop = true;
    embedded.StayOnTop();
    // The setting is on, yet the embedded window neither offers nor marks the command and makes no
    // call to the hook.
    EXPECT_FALSE(embedded.mnuPopGraphStayOnTop->Enabled());
    EXPECT_FALSE(embedded.mnuPopGraphStayOnTop->Checked());
    EXPECT_TRUE(marks.empty());
    TfrmGraphs::MarkStayOnTop = nullptr;
}

TEST_F(GraphPopup, APrintLetsTheWindowKeptOnTopDownForTheDialog) {
    std::vector<bool> marks;
    TfrmGraphs::MarkStayOnTop = [&marks](ui::TCustomForm*, bool On) { marks.push_back(On); };
    TfrmGraphs& form = Open(true);
    Select(form.FTop, {"Creatinine"});
    form.Setting()->StayOnTop = true;
    form.StayOnTop();
    // Raising the window has already made a call, which would otherwise be counted with those of
    // the print.
    marks.clear();
    std::vector<bool> inDialog;
    // Answers the dialog with false, so it counts as cancelled, and notes the menu's mark while
    // the dialog is up.
    ui::SetPrintDialogHandler([&](ui::TPrintDialog&) {
        inDialog.push_back(form.mnuPopGraphStayOnTop->Checked());
        return false;
    });
    form.PrintGraphs();
    ui::SetPrintDialogHandler(nullptr);
    EXPECT_EQ(inDialog, (std::vector<bool>{false}));
    // One call lowers the window before the dialog and one raises it again after, even though the
    // dialog was cancelled.
    EXPECT_EQ(marks, (std::vector<bool>{false, true}));
    // The user's setting outlasts the print; it is what the window goes back to.
    EXPECT_TRUE(form.Setting()->StayOnTop);
    EXPECT_TRUE(form.mnuPopGraphStayOnTop->Checked());
    TfrmGraphs::MarkStayOnTop = nullptr;
}

TEST_F(GraphPopup, ViewDefinitionGivesEachMemoAThirdOfItsTab) {
    TfrmGraphs& form = Open();
    EXPECT_TRUE(form.mnuPopGraphViewDefinition->Checked());  // the first show turns it on
    // Switches the definitions off. The memos shrink to a height of 1, not 0.
    form.mnuPopGraphViewDefinitionClick();
    EXPECT_EQ(form.FTop.memViews->Height(), 1);
    EXPECT_EQ(form.FBottom.memViews->Height(), 1);
    // Brings the tab with the memo to the front in both sections, and the lower panel then gets
    // some height, so that the tabs have real sizes to divide.
    for (TfrmGraphs::TSection* s : {&form.FTop, &form.FBottom}) s->pc->SetActivePage(s->tsViews);
    form.FBottom.pnl->SetHeight(300);
    // Lets waiting layout work run before the heights are used.
    ui::Application->ProcessMessages();
    form.mnuPopGraphViewDefinitionClick();
    // Guards the checks that follow: above 30, a third plus one is at least 11, which cannot be
    // mistaken for the collapsed height of 1. The division drops the remainder, so a tab of 100
    // gives 34.
    ASSERT_GT(form.FTop.tsViews->Height(), 30);
    EXPECT_EQ(form.FTop.memViews->Height(), form.FTop.tsViews->Height() / 3 + 1);
    EXPECT_EQ(form.FBottom.memViews->Height(), form.FBottom.tsViews->Height() / 3 + 1);
}

TEST_F(GraphPopup, MergeLabsReloadsTheItems) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine"});
    const bool before = form.Setting()->MergeLabs;
    // Goes through the item's own click, so the wiring from menu to command is tested as well.
    form.mnuPopGraphMergeLabs->Click();
    EXPECT_EQ(form.Setting()->MergeLabs, !before);
    EXPECT_EQ(form.mnuPopGraphMergeLabs->Checked(), !before);
    // the lists were loaded again for the new rule and the selection kept
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine"}));
    EXPECT_EQ(form.FTop.Charts.size(), 1u);
}

TEST_F(GraphPopup, ZoomsGoIntoTheHistoryAndZoomBackWalksIt) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine", "Pulse"});
    ui::TChart* chart = form.FTop.Charts.front();
    // The full range is read before any zoom, because the later limits are fractions of it.
    const double low = chart->BottomAxis()->Minimum(), high = chart->BottomAxis()->Maximum();
    for (const double part : {0.5, 0.25}) {
        // Moves the axis and then raises the zoom event by hand, as a drag with the mouse would.
        // For an axis from 100 to 200 the upper limits are 150 and then 125.
        chart->BottomAxis()->SetMinMax(low, low + (high - low) * part);
        chart->OnZoom(chart);
    }
    EXPECT_EQ(form.ZoomHistory().size(), 2u);
    EXPECT_TRUE(form.mnuPopGraphZoomBack->Enabled());
    form.mnuPopGraphZoomBack->Click();
    EXPECT_EQ(form.ZoomHistory().size(), 1u);
    // Going back once drops the 125 of that example and restores 150. It is read from the last
    // chart although the first one was zoomed, so the charts must share their range.
    EXPECT_NEAR(form.FTop.Charts.back()->BottomAxis()->Maximum(), low + (high - low) * 0.5, 1e-6);
    form.mnuPopGraphZoomBack->Click();
    EXPECT_TRUE(form.ZoomHistory().empty());
    // With the history empty the command is greyed.
    EXPECT_FALSE(form.mnuPopGraphZoomBack->Enabled());
}

TEST_F(GraphPopup, DeleteOnTheItemsTakesTheFocusedItemOffTheGraph) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine", "Pulse"});
    // Both rows are selected, so the focus is what singles out Pulse.
    form.FTop.lvwItems->SetItemFocused(RowNamed(form.FTop.lvwItems, "Pulse"));
    ui::Word key = ui::VK_DELETE;
    form.FTop.lvwItems->OnKeyDown(form.FTop.lvwItems, key, 0);
    // The key is passed by reference and set to 0 to show that it has been dealt with.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(SelectedCaptions(form.FTop.lvwItems), (std::vector<std::string>{"Creatinine"}));
    EXPECT_EQ(form.FTop.Charts.size(), 1u);
}

TEST_F(GraphPopup, ShiftF10OnTheItemsOpensThePopupForTheirSection) {
    TfrmGraphs& form = Open();
    Select(form.FTop, {"Creatinine"});
    form.FTop.lvwItems->SetFocus();
    int opened = 0;
    // Counting is enough here, so a small handler replaces the one from the fixture.
    ui::TPopupMenuHandler old = ui::SetPopupMenuHandler([&opened](ui::TPopupMenu&, int, int) {
        ++opened;
        // The cast gives the lambda an item pointer as its return type, which a bare null would
        // not.
        return static_cast<ui::TMenuItem*>(nullptr);
    });
    ui::test::PressKey(form.FTop.lvwItems, ui::VK_F10, ui::ssShift);
    ui::SetPopupMenuHandler(old);
    EXPECT_EQ(opened, 1);
    // The key press has to settle the section just as a mouse press does, and the caption shows
    // that it did.
    EXPECT_EQ(form.mnuPopGraphIsolate->Caption(), "Move all selections to bottom");
    // Delete reaches the items while there is no zoom to go back from
    form.FTop.lvwItems->SetItemFocused(RowNamed(form.FTop.lvwItems, "Creatinine"));
    ui::test::PressKey(form.FTop.lvwItems, ui::VK_DELETE);
    EXPECT_EQ(form.FTop.lvwItems->SelCount(), 0);
}

TEST_F(GraphPopup, KeysOnAChartOpenThePopupAndTakeItsItemOffAfterTheKey) {
    TfrmGraphs& form = Open();
    form.SetDualViews(true);
    Select(form.FBottom, {"Creatinine", "Pulse"});
    ui::TChart* pulse = nullptr;
    for (ui::TChart* each : form.FBottom.Charts)
        if (each->Series(0)->Title() == "Pulse") pulse = each;
    ASSERT_NE(pulse, nullptr);
    ui::Word key = ui::VK_F10;
    // The menu is opened by the key handler itself, so the captions noted are those the key press
    // led to.
    OpenMenuWith([&] { form.ChartKeyDown(pulse, key, ui::ssShift); });
    EXPECT_EQ(key, 0);
    EXPECT_EQ(FShown["mnuPopGraphIsolate"].Caption, "Move all selections to top");
    // The handler has set the variable to 0, so it needs a new value before it can serve as the
    // next key.
    key = ui::VK_DELETE;
    form.ChartKeyDown(pulse, key, 0);
    // the chart lives on until its key is done
    EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), (std::vector<std::string>{"Creatinine", "Pulse"}));
    // Running the waiting messages carries out the removal that the key put off. Only Pulse goes,
    // though the menu before it spoke for the whole section.
    ui::Application->ProcessMessages();
    EXPECT_EQ(SelectedCaptions(form.FBottom.lvwItems), (std::vector<std::string>{"Creatinine"}));
    EXPECT_EQ(form.FBottom.Charts.size(), 1u);
}

}  // namespace
}  // namespace zelt::test
