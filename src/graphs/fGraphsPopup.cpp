// The graph window's popup menu: its items, what opening it enables and names, and the commands
// that move, remove, swap and split the selections and change the look of the charts.
#include <algorithm>

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphOthers.h"
#include "graphs/fGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// A hook for whoever manages the floating windows. While it is empty, mnuPopGraphStayOnTopClick
// sets the form style itself.
std::function<void(ui::TCustomForm*, bool)> TfrmGraphs::MarkStayOnTop;

namespace {

// The removal Delete on a chart asks for, run after the key.
constexpr ui::UINT UM_GRAPHREMOVE = ui::WM_USER + 120;

// The upper-case "type^item" of a row, by which the same item is found in the other section's
// list. The row must carry its TGraphItem.
std::string KeyOf(const ui::TListItem* Row) {
    const std::string& values = static_cast<TGraphItem*>(Row->Data())->Values;
    return rtl::UpperCase(Piece(values, '^', 1) + "^" + Piece(values, '^', 2));
}

// Selects every row of the list whose key's type and item are those given.
void SelectItem(ui::TListView* aListView, const std::string& typeitem) {
    for (int i = 0; i < aListView->Items()->Count(); ++i)
        if (KeyOf(aListView->Items()->Item(i)) == rtl::UpperCase(typeitem)) aListView->Items()->Item(i)->SetSelected(true);
}

// Cuts a caption to its opening words, so "Move all selections to bottom" and "Move all selections
// to top" both give "Move all selections" for a count of 3.
std::string FirstWords(const std::string& Text, int Count) {
    std::string words;
    for (int i = 1; i <= Count; ++i) words += (i > 1 ? " " : "") + Piece(Text, ' ', i);
    return words;
}

}  // namespace

// ---- the menu

void TfrmGraphs::BuildPopup() {
    // Builds the menu, the hint timer and the handler of the posted removal. Items the user does
    // not see are created as well, so SyncMenuChecks can set their marks without testing for
    // missing ones.
    mnuPopGraphStuff = rtl::Create<ui::TPopupMenu>(this);
    mnuPopGraphStuff->SetName("mnuPopGraphStuff");
    // Items appear in the order of these calls, and the form owns them. One made without a command
    // keeps an empty OnClick.
    auto item = [this](const char* Name, const char* Caption, std::function<void()> Command = nullptr) {
        auto* result = rtl::Create<ui::TMenuItem>(this);
        result->SetName(Name);
        result->SetCaption(Caption);
        if (Command) result->OnClick = [Command = std::move(Command)](rtl::TObject*) { Command(); };
        mnuPopGraphStuff->Items()->Add(result);
        return result;
    };
    // Hides an item and, on request, disables it too.
    auto hidden = [](ui::TMenuItem* Item, bool Disabled = false) {
        Item->SetVisible(false);
        if (Disabled) Item->SetEnabled(false);
        return Item;
    };
    mnuPopGraphDetails = item("mnuPopGraphDetails", "Details...", [this] { mnuPopGraphDetailsClick(mnuPopGraphDetails); });
    mnuPopGraphDetails->SetEnabled(false);
    mnuPopGraphValueMarks = item("mnuPopGraphValueMarks", "Values...", [this] { mnuPopGraphValueMarksClick(); });
    mnuPopGraphValueMarks->SetEnabled(false);
    mnuPopGraphViewDefinition =
        item("mnuPopGraphViewDefinition", "View Definition...", [this] { mnuPopGraphViewDefinitionClick(); });
    mnuPopGraphDefineViews = item("mnuPopGraphDefineViews", "Select/Define...", [this] { btnGraphSelectionsClick(); });
    mnuPopGraphChangeViews = item("mnuPopGraphChangeViews", "Settings...", [this] { btnChangeSettingsClick(); });
    item("N4", "-");
    mnuPopGraphReset = item("mnuPopGraphReset", "Reset Display", [this] { mnuPopGraphResetClick(); });
    mnuPopGraphReset->SetShortCut(ui::VK_INSERT);
    mnuPopGraphZoomBack = item("mnuPopGraphZoomBack", "Zoom Back", [this] { mnuPopGraphZoomBackClick(); });
    // Shares the Delete key with ChartKeyDown. The item starts disabled, as there is no zoom to go
    // back from yet.
    mnuPopGraphZoomBack->SetShortCut(ui::VK_DELETE);
    mnuPopGraphZoomBack->SetEnabled(false);
    mnuPopGraphSplit = item("mnuPopGraphSplit", "Split Numerics/Events", [this] { mnuPopGraphSplitClick(); });
    mnuPopGraphSwap = item("mnuPopGraphSwap", "Swap", [this] { mnuPopGraphSwapClick(); });
    mnuPopGraphIsolate = item("mnuPopGraphIsolate", "Move", [this] { mnuPopGraphIsolateClick(); });
    mnuPopGraphIsolate->SetEnabled(false);
    mnuPopGraphRemove = item("mnuPopGraphRemove", "Remove", [this] { mnuPopGraphRemoveClick(); });
    mnuPopGraphRemove->SetEnabled(false);
    item("N1", "-");
    mnuPopGraphStayOnTop = item("mnuPopGraphStayOnTop", "Stay on Top", [this] { mnuPopGraphStayOnTopClick(); });
    mnuPopGraphDualViews = hidden(item("mnuPopGraphDualViews", "Dual Views", [this] { mnuPopGraphDualViewsClick(); }));
    mnuPopGraphSeparate1 =
        hidden(item("mnuPopGraphSeparate1", "Individual Graphs", [this] { mnuPopGraphSeparate1Click(); }));
    // Commands that flip a single setting share one handler and pass the member to flip, so
    // another such option needs no method of its own.
    mnuPopGraph3D = item("mnuPopGraph3D", "3D", [this] { mnuPopGraphToggle(&TGraphSetting::View3D); });
    mnuPopGraphLegend =
        hidden(item("mnuPopGraphLegend", "Legend", [this] { mnuPopGraphToggle(&TGraphSetting::Legend); }));
    mnuPopGraphValues = item("mnuPopGraphValues", "Values", [this] { mnuPopGraphToggle(&TGraphSetting::Values); });
    mnuPopGraphFixed =
        hidden(item("mnuPopGraphFixed", "Fixed Date Range", [this] { mnuPopGraphToggle(&TGraphSetting::FixedDateRange); }));
    mnuPopGraphVertical = item("mnuPopGraphVertical", "Vertical Zoom", [this] { mnuPopGraphZoomClick(false); });
    mnuPopGraphHorizontal =
        hidden(item("mnuPopGraphHorizontal", "Horizontal Zoom", [this] { mnuPopGraphZoomClick(true); }));
    mnuPopGraphLines = hidden(item("mnuPopGraphLines", "Lines", [this] { mnuPopGraphToggle(&TGraphSetting::Lines); }));
    mnuPopGraphDates = hidden(item("mnuPopGraphDates", "Dates", [this] { mnuPopGraphToggle(&TGraphSetting::Dates); }));
    mnuPopGraphSort = hidden(item("mnuPopGraphSort", "Sort by Type", [this] { mnuPopGraphSortClick(); }));
    mnuPopGraphClear = hidden(item("mnuPopGraphClear", "Clear Background", [this] { mnuPopGraphClearClick(); }));
    mnuPopGraphGradient = hidden(item("mnuPopGraphGradient", "Gradient", [this] { mnuPopGraphGradientClick(); }));
    mnuPopGraphHints = hidden(item("mnuPopGraphHints", "Hints"));  // no command of its own
    mnuPopGraphMergeLabs = item("mnuPopGraphMergeLabs", "Merge Labs", [this] { mnuPopGraphMergeLabsClick(); });
    item("N2", "-");
    mnuPopGraphCopy = item("mnuPopGraphCopy", "Copy", [this] { CopyGraphs(); });
    mnuPopGraphCopy->SetShortCut(ui::scCtrl | 'C');
    mnuPopGraphExport = item("mnuPopGraphExport", "Export Data...", [this] { ExportData(); });
    mnuPopGraphPrint = item("mnuPopGraphPrint", "Print...", [this] { PrintGraphs(); });
    hidden(item("N3", "-"));
    mnutest = hidden(item("mnutest", "testing"), true);
    mnuFunctions1 = hidden(item("mnuFunctions1", "Functions"), true);
    for (const char* caption : {"Inverse Values", "Standard Deviations"}) {
        auto* function = rtl::Create<ui::TMenuItem>(this);
        function->SetCaption(caption);
        mnuFunctions1->Add(function);
    }
    mnuCustom = hidden(item("mnuCustom", "Custom", [this] {
                           // The click changes FCustomChecked, so the mark is read from it
                           // afterwards.
                           mnuCustomClick();
                           mnuCustom->SetChecked(FCustomChecked);
                       }),
                       true);
    mnuMHasNumeric1 = hidden(item("mnuMHasNumeric1", "MH as Numeric", [this] { DialogGraphOthers(Font()->Size()); }), true);
    mnuGraphData = hidden(item("mnuGraphData", "Show Graph Data...", [] {
                              // The data window may not exist, in which case the command does
                              // nothing.
                              if (frmGraphData) frmGraphData->Show();
                          }),
                          true);
    mnuPopGraphToday = hidden(item("mnuPopGraphToday", "Reset Today...", [this] { mnuPopGraphTodayClick(); }), true);
    mnuTestCount = hidden(item("mnuTestCount", "test count"), true);
    mnuPopGraphStuff->OnPopup = [this](rtl::TObject*) { mnuPopGraphStuffPopup(); };
    SetPopupMenu(mnuPopGraphStuff);

    timHintPause = rtl::Create<ui::TTimer>(this);
    timHintPause->SetName("timHintPause");
    // Created idle; until something enables it, no tick reaches timHintPauseTimer.
    timHintPause->SetEnabled(false);
    timHintPause->SetInterval(100);
    timHintPause->OnTimer = [this](rtl::TObject*) { timHintPauseTimer(); };
    // The posted removal runs the same command as the menu item, so what ChartKeyDown left in
    // FClick and in the caption decides what goes.
    SetMessageHandler(UM_GRAPHREMOVE, [this](ui::TMessage&) { mnuPopGraphRemoveClick(); });
    // Comes last because it writes to items created throughout this method.
    SyncMenuChecks();
}

// Ties a chart's events to the window's shared handlers. Each handler is given the chart, so one
// set serves all the charts of both sections.
void TfrmGraphs::BindChart(ui::TChart* aChart) {
    aChart->OnMouseDown = [this, aChart](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
        chartBaseMouseDown(aChart, Button, Shift, X, Y);
    };
    aChart->OnMouseUp = [this, aChart](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
        chartBaseMouseUp(aChart, Button, Shift, X, Y);
    };
    aChart->OnMouseMove = [this, aChart](rtl::TObject*, ui::TShiftState Shift, int X, int Y) {
        chartBaseMouseMove(aChart, Shift, X, Y);
    };
    aChart->OnClickSeries = [this](ui::TCustomChart* Sender, ui::TChartSeries* Series, int ValueIndex,
                                   ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
        chartBaseClickSeries(static_cast<ui::TChart*>(Sender), Series, ValueIndex, Button, Shift, X, Y);
    };
    aChart->OnClickLegend = [this](ui::TCustomChart* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                   int Y) { chartBaseClickLegend(static_cast<ui::TChart*>(Sender), Button, Shift, X, Y); };
    // The chart goes in as the sender where the menu command passes its own item, which lets the
    // handler tell the two apart.
    aChart->OnDblClick = [this, aChart](rtl::TObject*) { mnuPopGraphDetailsClick(aChart); };
    aChart->OnKeyDown = [this, aChart](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        ChartKeyDown(aChart, Key, Shift);
    };
}

// Climbs from the control through its parents until it meets the bottom panel. Anything else, a
// null control included, counts as the top section.
TfrmGraphs::TSection& TfrmGraphs::SectionOf(const ui::TControl* aControl) {
    for (const ui::TControl* c = aControl; c; c = c->Parent())
        if (c == FBottom.pnl) return FBottom;
    return FTop;
}

// Handles two keys, Shift+F10 for the popup menu and a plain Delete for the removal. Other keys,
// and Delete with a modifier, pass through unchanged.
void TfrmGraphs::ChartKeyDown(ui::TChart* aChart, ui::Word& Key, ui::TShiftState Shift) {
    TSection& S = SectionOf(aChart);
    if (Key == ui::VK_F10 && Shift == ui::ssShift) {
        Key = 0;
        PopupFromKeys(S, aChart);
        return;
    }
    if (Key != ui::VK_DELETE || Shift != 0) return;
    // Delete (with no zoom to go back from) takes the chart's item off the graph, once its key
    // is done: the chart itself goes with it
    Key = 0;
    for (int i = 0; i < aChart->SeriesCount(); ++i) {
        const ui::TChartSeries* series = aChart->Series(i);
        // Passes over series that do not stand for an item: those kept out of the legend, those
        // without a title and those whose title begins with "Ref ".
        if (!series->ShowInLegend() || series->Title().empty() || series->Title().rfind("Ref ", 0) == 0) continue;
        std::string typeitem;
        int position = -1;
        ItemCheck(S.lvwItems, series->Title(), typeitem, position);
        // A title that matches no row is not the end of the search; the next series of the chart
        // may name one.
        if (position < 0) continue;
        FClick.Section = &S;
        // The row's caption is stored, not the series title, because the two can differ and
        // mnuPopGraphRemoveClick searches the rows for this name again.
        FClick.ItemName = S.lvwItems->Items()->Item(position)->Caption();
        // Any caption other than "Remove all selections from ..." makes the remove command take
        // out the single item in FClick.
        mnuPopGraphRemove->SetCaption("Remove - " + FClick.ItemName);
        if (S.lvwItems->Items()->Item(position)->Selected()) ui::PostMessage(Handle(), UM_GRAPHREMOVE, 0, 0);
        return;
    }
}

// Brings the marks in line with the settings. It returns early while the settings or the menu do
// not exist yet, so it can be called during construction.
void TfrmGraphs::SyncMenuChecks() {
    if (!FGraphSetting || !mnuPopGraphStuff) return;
    const TGraphSetting& s = *FGraphSetting;
    const std::pair<ui::TMenuItem*, bool> checks[] = {
        {mnuPopGraph3D, s.View3D},         {mnuPopGraphLegend, s.Legend},       {mnuPopGraphValues, s.Values},
        {mnuPopGraphFixed, s.FixedDateRange}, {mnuPopGraphVertical, s.VerticalZoom},
        {mnuPopGraphHorizontal, s.HorizontalZoom}, {mnuPopGraphLines, s.Lines}, {mnuPopGraphDates, s.Dates},
        {mnuPopGraphSort, s.SortColumn == 1}, {mnuPopGraphClear, s.ClearBackground},
        {mnuPopGraphGradient, s.Gradient}, {mnuPopGraphHints, s.Hints},     {mnuPopGraphMergeLabs, s.MergeLabs}};
    for (const auto& [menuItem, checked] : checks) menuItem->SetChecked(checked);
    mnuPopGraphDualViews->SetChecked(chkDualViews->Checked());
}

// Decides what the menu offers from the last press, as kept in FClick and in the captions of the
// move and remove items.
void TfrmGraphs::mnuPopGraphStuffPopup() {
    const bool anySelected = FTop.lvwItems->SelCount() > 0 || FBottom.lvwItems->SelCount() > 0;
    // A press that hit no value, or one made when nothing is selected, names no item, so its
    // caption is dropped and the general branch below applies.
    if (FClick.ValueNumber == 0 || !anySelected) FClick.DetailsCaption.clear();
    if (!FClick.DetailsCaption.empty()) {
        mnuPopGraphIsolate->SetEnabled(true);
        mnuPopGraphRemove->SetEnabled(true);
        mnuPopGraphDetails->SetEnabled(true);
        // A legend press names an item but no series to mark, so the values command stays off for
        // it.
        mnuPopGraphValueMarks->SetEnabled(FClick.Kind != ckLegend);
    } else {
        // The caption doubles as state. "Move all selections to bottom" remains usable, while a
        // leftover such as "Move - Glucose" falls back to a disabled "Move". The hotkey mark is
        // stripped first because it would spoil the comparison.
        if (FirstWords(ui::StripHotkey(mnuPopGraphIsolate->Caption()), 3) == "Move all selections") {
            mnuPopGraphIsolate->SetEnabled(true);
        } else {
            mnuPopGraphIsolate->SetCaption("Move");
            mnuPopGraphIsolate->SetEnabled(false);
        }
        // The same rule as for the move item: a caption for all selections stays in force, one for
        // a single item is withdrawn.
        if (FirstWords(ui::StripHotkey(mnuPopGraphRemove->Caption()), 3) == "Remove all selections") {
            mnuPopGraphRemove->SetEnabled(true);
        } else {
            mnuPopGraphRemove->SetCaption("Remove");
            mnuPopGraphRemove->SetEnabled(false);
        }
        mnuPopGraphDetails->SetCaption("Details...");
        mnuPopGraphDetails->SetEnabled(anySelected);
        mnuPopGraphValueMarks->SetCaption("Values - ");
        mnuPopGraphValueMarks->SetEnabled(false);
    }
    mnuPopGraphSwap->SetEnabled(anySelected);
    // These commands need a selection just as the swap does, so they take over its state.
    for (ui::TMenuItem* follower : {mnuPopGraphReset, mnuPopGraphCopy, mnuPopGraphPrint})
        follower->SetEnabled(mnuPopGraphSwap->Enabled());
    mnuPopGraphStayOnTop->SetEnabled(Floating());
}

// Opens the menu without a mouse. It fills in what a mouse press would have recorded, so
// mnuPopGraphStuffPopup and the commands work the same way afterwards.
void TfrmGraphs::PopupFromKeys(TSection& S, ui::TChart* aChart) {
    // as a press in the section leaves it, with no value under the mouse
    FClick.Section = &S;
    FClick.Kind = ckNone;
    FClick.DetailsCaption.clear();
    FClick.ValueNumber = 0;
    // Without a given chart the section's first one stands in; a section with no charts leaves
    // null, and the menu opens over the list instead.
    FGraphClick = aChart ? aChart : S.Charts.empty() ? nullptr : S.Charts.front();
    const bool top = &S == &FTop;
    // These texts are compared word for word by the move and remove commands, built there from the
    // section's Name. They must be changed together.
    mnuPopGraphIsolate->SetCaption(top ? "Move all selections to bottom" : "Move all selections to top");
    mnuPopGraphRemove->SetCaption(top ? "Remove all selections from top" : "Remove all selections from bottom");
    ui::TWinControl* at = FGraphClick ? static_cast<ui::TWinControl*>(FGraphClick) : S.lvwItems;
    // Half across and a third down: a control of 300 by 150 opens the menu at 150, 50 within it.
    const ui::TPoint where = at->ClientToScreen(ui::TPoint{at->Width() / 2, at->Height() / 3});
    mnuPopGraphStuff->SetPopupComponent(at);
    mnuPopGraphStuff->Popup(where.X, where.Y);
}

// ---- rows by name

void TfrmGraphs::ItemCheck(ui::TListView* aListView, const std::string& aItemName, std::string& aTypeItem, int& aNum) {
    // Both results are reset first, so a caller can rely on -1 and an empty key when no row
    // matches. The exact name is tried before the shortened one, which lets a row whose own
    // caption has brackets win.
    aNum = -1;
    aTypeItem.clear();
    auto find = [&](const std::string& Name) {
        for (int i = 0; i < aListView->Items()->Count(); ++i) {
            const ui::TListItem* row = aListView->Items()->Item(i);
            if (row->Caption() != Name) continue;
            aNum = i;
            aTypeItem = KeyOf(row);
            return true;
        }
        return false;
    };
    if (find(aItemName)) return;
    // "Glucose (Blood)" is listed as Glucose
    const size_t open = aItemName.rfind('(');
    // Without a bracket there is nothing to shorten, and one at the very start would make the
    // length below wrap round.
    if (open == std::string::npos || open == 0) return;
    // Cuts off the blank before the bracket as well: in "Glucose (Blood)" the bracket is at 8, so
    // the first 7 characters remain.
    find(aItemName.substr(0, open - 1));
}

// Scrolls to the lowest selected row, as the search runs from the end. A list without selections
// keeps its place.
void TfrmGraphs::PositionSelections(ui::TListView* aListView) {
    if (aListView->SelCount() == 0) return;
    for (int i = aListView->Items()->Count() - 1; i >= 0; --i)
        if (aListView->Items()->Item(i)->Selected()) {
            aListView->Items()->Item(i)->MakeVisible();
            return;
        }
    if (aListView->Items()->Count() > 0) aListView->Items()->Item(0)->MakeVisible();
}

// ---- moving, removing, swapping and splitting

void TfrmGraphs::mnuPopGraphIsolateClick() {
    // Moves one item, or all selections, to the other section. The caption decides which, and
    // nothing is drawn until both lists hold their final selections.
    FFirstClick = true;
    // The selections are about to differ from any chosen view, so neither list of views keeps one
    // marked.
    FTop.lstViews->SetItemIndex(-1);
    FBottom.lstViews->SetItemIndex(-1);
    TSection& source = FClick.Section ? *FClick.Section : FTop;
    TSection& target = Other(source);
    if (source.lvwItems->SelCount() == 0) return;
    if (ui::StripHotkey(mnuPopGraphIsolate->Caption()) == "Move all selections to " + target.Name) {
        for (int i = 0; i < source.lvwItems->Items()->Count(); ++i) {
            ui::TListItem* row = source.lvwItems->Items()->Item(i);
            if (!row->Selected()) continue;
            // The target's row is found by key, as the two lists need not have the item at the
            // same index. An item the target does not list is still deselected in the source.
            SelectItem(target.lvwItems, KeyOf(row));
            row->SetSelected(false);
        }
    } else {
        std::string typeitem;
        int position = -1;
        ItemCheck(source.lvwItems, FClick.ItemName, typeitem, position);
        // The name from the last press matches no row any more, so there is nothing to move.
        if (position < 0) return;
        SelectItem(target.lvwItems, typeitem);
        source.lvwItems->Items()->Item(position)->SetSelected(false);
    }
    // The target may be the hidden section; dual views are turned on so that the moved items can
    // be seen.
    SetDualViews(true);
    ChangeStyle();
    ItemsClick(source, true);
    ItemsClick(target, true);
    mnuPopGraphIsolate->SetEnabled(false);
}

// Runs from the menu and from the message ChartKeyDown posts. It deselects either the whole
// section or the one item named in FClick, then redraws both sections.
void TfrmGraphs::mnuPopGraphRemoveClick() {
    FFirstClick = true;
    TSection& S = FClick.Section ? *FClick.Section : FTop;
    S.lstViews->SetItemIndex(-1);
    if (S.lvwItems->SelCount() == 0) return;
    if (ui::StripHotkey(mnuPopGraphRemove->Caption()) == "Remove all selections from " + S.Name) {
        S.lvwItems->ClearSelection();
    } else {
        std::string typeitem;
        int position = -1;
        ItemCheck(S.lvwItems, FClick.ItemName, typeitem, position);
        if (position < 0) return;
        S.lvwItems->Items()->Item(position)->SetSelected(false);
    }
    ItemsClick(FTop, true);
    ItemsClick(FBottom, true);
    mnuPopGraphRemove->SetEnabled(false);
    // Drops any zoom too, since it was chosen for the charts as they were before the removal.
    mnuPopGraphResetClick();
}

void TfrmGraphs::mnuPopGraphSwapClick() {
    if (FTop.lvwItems->SelCount() == 0 && FBottom.lvwItems->SelCount() == 0) return;
    // The bottom view goes first, then the top one, matching the parameter order of GraphSwap and
    // GraphSwitch.
    GraphSwap(FBottom.lstViews->ItemIndex(), FTop.lstViews->ItemIndex());
}

// Exchanges the sections' look, meaning check boxes and heights, and leaves the exchange of their
// contents to GraphSwitch. The chart areas are hidden meanwhile, so the steps between are not
// seen.
void TfrmGraphs::GraphSwap(int bottomview, int topview) {
    FFirstClick = true;
    for (TSection* s : {&FTop, &FBottom}) s->pnlScrollBase->SetVisible(false);
    SetDualViews(true);
    const bool topChecked = FTop.chkItems->Checked();
    FTop.chkItems->SetChecked(FBottom.chkItems->Checked());
    FBottom.chkItems->SetChecked(topChecked);
    // The bottom section takes the height the top one had, the gap between them aside: of 600, a
    // bottom of 200 becomes 400.
    FBottom.pnl->SetHeight(pnlMain->Height() - FBottom.pnl->Height());
    GraphSwitch(bottomview, topview);
    for (TSection* s : {&FTop, &FBottom}) s->pnlScrollBase->SetVisible(true);
}

// Gives each section what the other showed. An index above 0 carries over as a view; with 0 or -1
// the selected rows are carried over one by one by key.
void TfrmGraphs::GraphSwitch(int bottomview, int topview) {
    GtslScratchSwap->Clear();
    // The top keys have to be saved now, because the top selection is replaced before the bottom
    // section needs them. When a view is passed on it brings its own items, and no keys are kept.
    if (topview <= 0)
        for (const std::string& key : SelectedKeys(FTop)) GtslScratchSwap->Add(key);
    const std::vector<std::string> bottomKeys = SelectedKeys(FBottom);
    if (bottomview > 0) {
        FTop.lstViews->SetItemIndex(bottomview);
        FTop.ViewsTag = 0;
        ViewsChange(FTop);
    } else {
        FTop.lstViews->SetItemIndex(-1);
        FTop.lvwItems->ClearSelection();
        for (const std::string& key : bottomKeys)
            for (int i = 0; i < FTop.lvwItems->Items()->Count(); ++i)
                if (KeyOf(FTop.lvwItems->Items()->Item(i)) == key) {
                    FTop.lvwItems->Items()->Item(i)->SetSelected(true);
                    // One row per key is enough here, unlike SelectItem, which takes every match.
                    break;
                }
        ItemsClick(FTop, true);
    }
    if (topview > 0) {
        FBottom.lstViews->SetItemIndex(topview);
        FBottom.ViewsTag = 0;
        ViewsChange(FBottom);
    } else {
        FBottom.lstViews->SetItemIndex(-1);
        FBottom.lvwItems->ClearSelection();
        // Selects the former top items from the saved keys; the top list already shows the former
        // bottom ones by now.
        for (int j = 0; j < GtslScratchSwap->Count(); ++j)
            for (int i = 0; i < FBottom.lvwItems->Items()->Count(); ++i)
                if (KeyOf(FBottom.lvwItems->Items()->Item(i)) == GtslScratchSwap->Strings(j)) {
                    FBottom.lvwItems->Items()->Item(i)->SetSelected(true);
                    break;
                }
        ItemsClick(FBottom, true);
    }
    GtslScratchSwap->Clear();
}

// Sorts the selections of both sections by type: 63 and 120.5 go to the top, all others to the
// bottom. With nothing selected the layout is left as it is.
void TfrmGraphs::mnuPopGraphSplitClick() {
    if (FTop.lvwItems->SelCount() == 0 && FBottom.lvwItems->SelCount() == 0) return;
    FFirstClick = true;
    for (TSection* s : {&FTop, &FBottom}) s->pnlScrollBase->SetVisible(false);
    SetDualViews(true);
    FTop.lstViews->SetItemIndex(-1);
    FBottom.lstViews->SetItemIndex(-1);
    // The two boxes are set to opposite values whatever they were before, so the split gives the
    // same layout each time.
    FTop.chkItems->SetChecked(true);
    FBottom.chkItems->SetChecked(false);
    FBottom.pnl->SetHeight(pnlMain->Height() - FBottom.pnl->Height());
    // SplitGraphs: the keys of both sections, then both selections cleared
    std::vector<std::string> keys = SelectedKeys(FTop);
    for (const std::string& key : SelectedKeys(FBottom)) keys.push_back(key);
    // Clearing comes after both sets of keys are read, otherwise the selections would be lost.
    // Without it an item could stay selected in the section it is leaving.
    FTop.lvwItems->ClearSelection();
    FBottom.lvwItems->ClearSelection();
    for (const std::string& key : keys) {
        const std::string type = Piece(key, '^', 1);
        // "63^5" and "120.5^8" are selected in the top list, wherever they were selected before.
        SelectItem(type == "63" || type == "120.5" ? FTop.lvwItems : FBottom.lvwItems, key);
    }
    ItemsClick(FTop, true);
    ItemsClick(FBottom, true);
    GtslScratchSwap->Clear();
    for (TSection* s : {&FTop, &FBottom}) s->pnlScrollBase->SetVisible(true);
}

// ---- sorting and the look

void TfrmGraphs::mnuPopGraphSortClick() {
    // Switches between column 1, the sort by type, and 0. Any other column also changes to 1.
    FGraphSetting->SortColumn = FGraphSetting->SortColumn == 1 ? 0 : 1;
    mnuPopGraphSort->SetChecked(FGraphSetting->SortColumn == 1);
    for (TSection* s : {&FTop, &FBottom}) SortRows(*s);
}

// The setting is flipped first because both calls after it read the settings, one for the charts
// and one for the check marks.
void TfrmGraphs::mnuPopGraphToggle(bool TGraphSetting::*Flag) {
    (*FGraphSetting).*Flag = !((*FGraphSetting).*Flag);
    ChangeStyle();
    SyncMenuChecks();
}

void TfrmGraphs::mnuPopGraphClearClick() {
    FGraphSetting->ClearBackground = !FGraphSetting->ClearBackground;
    // A clear background and a gradient exclude each other, so turning one on turns the other off.
    // Both may be off together.
    if (FGraphSetting->ClearBackground) FGraphSetting->Gradient = false;
    ChangeStyle();
    SyncMenuChecks();
    // the rows of text results take the new background
    for (TSection* s : {&FTop, &FBottom}) {
        bool texts = false;
        for (const ui::TChart* chart : s->Charts)
            for (int i = 0; i < chart->SeriesCount() && !texts; ++i) texts = chart->Series(i)->Title() == "(non-numeric)";
        // Only a section holding a "(non-numeric)" series is built again; for the others the
        // change of style is enough.
        if (texts) DisplayData(s->Name);
    }
}

void TfrmGraphs::mnuPopGraphGradientClick() {
    FGraphSetting->Gradient = !FGraphSetting->Gradient;
    // The counterpart of the rule in mnuPopGraphClearClick.
    if (FGraphSetting->Gradient) FGraphSetting->ClearBackground = false;
    ChangeStyle();
    SyncMenuChecks();
}

void TfrmGraphs::mnuPopGraphZoomClick(bool Horizontal) {
    // A reference, so the flip below lands in the settings themselves.
    bool& flag = Horizontal ? FGraphSetting->HorizontalZoom : FGraphSetting->VerticalZoom;
    flag = !flag;
    (Horizontal ? mnuPopGraphHorizontal : mnuPopGraphVertical)->SetChecked(flag);
    // Turning a direction off also undoes the zoom in effect, which might otherwise remain in a
    // direction no longer allowed.
    if (!flag) mnuPopGraphResetClick();
}

void TfrmGraphs::mnuPopGraphMergeLabsClick() {
    FGraphSetting->MergeLabs = !FGraphSetting->MergeLabs;
    // Runs after the flag is flipped, so the lists are refreshed under the new choice; the
    // selections are scrolled into view after that, as their rows may have moved.
    cboDateRangeChange();
    PositionSelections(FTop.lvwItems);
    PositionSelections(FBottom.lvwItems);
    mnuPopGraphMergeLabs->SetChecked(FGraphSetting->MergeLabs);
}

void TfrmGraphs::mnuPopGraphResetClick() {
    FFirstClick = true;
    // Noted before the history is cleared, since afterwards there would be no telling whether a
    // zoom has to be undone.
    const bool zoomed = GtslZoomHistoryFloat->Count() > 0 || !FZoomInfo.empty();
    GtslZoomHistoryFloat->Clear();
    mnuPopGraphZoomBack->SetEnabled(false);
    if (zoomed) ChartOnUndoZoom(nullptr);
    // The top section is refreshed even when there was no zoom, which is why the menu can offer
    // this as a general reset.
    lvwItemsClick(FTop);
}

// The last entry of the history is the zoom now shown. It is removed and the one before it
// applied: with A, B and C stored, C goes and B is shown. When none remains, the display is reset
// in full.
void TfrmGraphs::mnuPopGraphZoomBackClick() {
    FFirstClick = true;
    if (GtslZoomHistoryFloat->Count() > 0) GtslZoomHistoryFloat->Delete(GtslZoomHistoryFloat->Count() - 1);
    if (GtslZoomHistoryFloat->Count() == 0) {
        mnuPopGraphResetClick();
        return;
    }
    const std::string last = GtslZoomHistoryFloat->Strings(GtslZoomHistoryFloat->Count() - 1);
    // The entry holds the two ends of the range as pieces 1 and 2; an end that cannot be read
    // counts as 0.
    ZoomAll(rtl::StrToFloatDef(Piece(last, '^', 1), 0), rtl::StrToFloatDef(Piece(last, '^', 2), 0), false);
}

void TfrmGraphs::mnuPopGraphViewDefinitionClick() {
    mnuPopGraphViewDefinition->SetChecked(!mnuPopGraphViewDefinition->Checked());
    // The definition memo is folded to a height of 1 rather than hidden. Opened, it takes a third
    // of the tab: a tab 300 high gives 101.
    for (TSection* s : {&FTop, &FBottom})
        s->memViews->SetHeight(mnuPopGraphViewDefinition->Checked() ? s->tsViews->Height() / 3 + 1 : 1);
}

void TfrmGraphs::mnuPopGraphValueMarksClick() {
    if (!FGraphSeries || !FGraphClick) return;
    // The series is looked for among the chart's present ones by address before it is used, so one
    // that has since left the chart is not touched.
    for (int i = 0; i < FGraphClick->SeriesCount(); ++i)
        if (FGraphClick->Series(i) == FGraphSeries) FGraphSeries->Marks()->SetVisible(!FGraphSeries->Marks()->Visible());
}

// ---- staying on top and the hidden commands

void TfrmGraphs::mnuPopGraphStayOnTopClick() {
    // A toggle: the mark is flipped first, and the window and the setting follow it. PrintGraphs
    // relies on this by calling it twice to let the window down and raise it again.
    mnuPopGraphStayOnTop->SetChecked(!mnuPopGraphStayOnTop->Checked());
    if (MarkStayOnTop) MarkStayOnTop(this, mnuPopGraphStayOnTop->Checked());
    else SetFormStyle(mnuPopGraphStayOnTop->Checked() ? ui::fsStayOnTop : ui::fsNormal);
    FGraphSetting->StayOnTop = mnuPopGraphStayOnTop->Checked();
}

// Applies the stored setting to a floating window. An embedded one has the item disabled and
// unchecked, while its setting is left as stored.
void TfrmGraphs::StayOnTop() {
    if (!FGraphSetting) return;
    if (Floating()) {
        mnuPopGraphStayOnTop->SetEnabled(true);
        // Set to the opposite on purpose, as the click below flips it: a setting of true unchecks
        // the item here, and the toggle then checks it and raises the window.
        mnuPopGraphStayOnTop->SetChecked(!FGraphSetting->StayOnTop);
        mnuPopGraphStayOnTopClick();
        return;
    }
    mnuPopGraphStayOnTop->SetEnabled(false);
    mnuPopGraphStayOnTop->SetChecked(false);
}

void TfrmGraphs::mnuPopGraphDualViewsClick() {
    chkDualViews->SetChecked(!chkDualViews->Checked());  // its click follows
    // Read back from the box, so the mark shows the state that resulted from its click.
    mnuPopGraphDualViews->SetChecked(chkDualViews->Checked());
}

void TfrmGraphs::mnuPopGraphSeparate1Click() {
    mnuPopGraphSeparate1->SetChecked(!mnuPopGraphSeparate1->Checked());
    for (TSection* s : {&FTop, &FBottom}) {
        // Changing a box sets off its click, which does the work. A box already in the wanted
        // state would stay silent, so its handler is called directly and both sections are
        // refreshed either way.
        if (s->chkItems->Checked() != mnuPopGraphSeparate1->Checked()) s->chkItems->SetChecked(mnuPopGraphSeparate1->Checked());
        else chkItemsClick(*s);
    }
}

// Lets the user choose the day the window treats as today. Cancelling keeps the former one, and
// the dialog starts from it.
void TfrmGraphs::mnuPopGraphTodayClick() {
    TQBDateTimeDlg dialog(this);
    dialog.SetDateOnly(true);
    dialog.SetWQDateTime(FWQToday);
    if (dialog.Execute()) FWQToday = dialog.WQDateTime();
}

}  // namespace zelt
