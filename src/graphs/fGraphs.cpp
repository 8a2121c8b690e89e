// The graph window: its controls, the saved layout, loading the items and the date ranges,
// selecting items and views, settings and split views.
#include "graphs/fGraphs.h"

#include <algorithm>
#include <deque>
#include <set>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphProfiles.h"
#include "graphs/fGraphSettings.h"
#include "graphs/rGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

constexpr const char* VisibilityWarning =
    "Due to number of items and size restrictions on your display, all items may not be visible.";
constexpr const char* SpecialWarning = "Warning: You are using graph settings with a Special Function.";
constexpr const char* MergedWarning = "Warning: *Lab test results may have different reference ranges.";

std::string DFN() { return Patient ? Patient->DFN() : ""; }

// Builds a heading entry for the view lists. The first caret piece is empty, which is how
// ViewsChange tells a heading from a view, and the third is "0", which makes AssignProfile blank
// the View column. "Lab Groups]" becomes "^____[Lab Groups]____...^0", with the middle piece
// padded or cut to exactly 65 characters.
std::string ViewHeader(const std::string& Caption) {
    const std::string shown = "____[" + Caption.substr(0, 60) + std::string(65, '_');
    return "^" + shown.substr(0, 65) + "^0";
}

// The row must already carry its TGraphItem, as AddRow and CopyRows arrange; callers dereference
// the result without a null test.
TGraphItem* ItemOf(const ui::TListItem* Row) { return static_cast<TGraphItem*>(Row->Data()); }

// The identity of a row as "TYPE^ITEM" in capitals, taken from the stored values and not from the
// shown text. Selections, the GtslCheck marks and the data requests use this form, so both halves
// must stay upper case for the plain string comparisons to match.
std::string KeyOf(const ui::TListItem* Row) {
    const std::string& values = ItemOf(Row)->Values;
    return rtl::UpperCase(Piece(values, '^', 1) + "^" + Piece(values, '^', 2));
}

// Compares the first two caret pieces of each list line with Line, case included. Line must
// therefore be a bare two-piece key such as "63^5"; a third piece in the list line, like the "*"
// mark in GtslCheck, does not prevent a match.
bool HasLine(const rtl::TStrings& List, const std::string& Line) {
    for (int i = 0; i < List.Count(); ++i)
        if (Piece(List.Strings(i), '^', 1) + "^" + Piece(List.Strings(i), '^', 2) == Line) return true;
    return false;
}

// Owns the TGraphItem objects that list rows point to with raw pointers. A bottom row shares the
// pointer of the top row it was copied from, so an entry has to outlive both rows; clearing a list
// view does not free it. A deque of unique_ptr keeps the objects at fixed addresses while more are
// added.
std::deque<std::unique_ptr<TGraphItem>>& RowItems() {
    static std::deque<std::unique_ptr<TGraphItem>> items;
    return items;
}

}  // namespace

// ---- creation

TfrmGraphs::TfrmGraphs(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmGraphs");
    SetCaption("Graphing");
    SetClientSize(960, 640);

    pnlHeader = Place<ui::TPanel>(this, this, "pnlHeader", 0, 0, 960, 24);
    pnlHeader->SetAlign(ui::alTop);
    pnlHeader->SetBevelOuter(ui::bvNone);
    pnlHeader->SetCaption("");
    pnlInfo = Place<ui::TPanel>(this, pnlHeader, "pnlInfo", 0, 0, 960, 24);
    pnlInfo->SetAlign(ui::alClient);
    pnlInfo->SetColor(ui::clCream);
    pnlInfo->SetCaption("Select multiple items using Ctrl-click or Shift-click.");
    // The message strip starts hidden and InfoMessage switches the panel and its parent together,
    // since showing one without the other would leave the text invisible or an empty band.
    pnlHeader->SetVisible(false);
    pnlInfo->SetVisible(false);

    pnlFooter = Place<ui::TPanel>(this, this, "pnlFooter", 0, 604, 960, 36);
    pnlFooter->SetAlign(ui::alBottom);
    pnlFooter->SetBevelOuter(ui::bvNone);
    pnlFooter->SetCaption("");
    lblDateRange = Place<ui::TLabel>(this, pnlFooter, "lblDateRange", 8, 10, 76, 16);
    lblDateRange->SetCaption("Date &Range:");
    cboDateRange = Place<TQBComboBox>(this, pnlFooter, "cboDateRange", 88, 6, 200, 21);
    cboDateRange->SetStyle(qbcsDropDown);
    cboDateRange->SetPieces("2");
    lblDateRange->SetFocusControl(cboDateRange);
    chkDualViews = Place<ui::TCheckBox>(this, pnlFooter, "chkDualViews", 300, 8, 100, 20);
    chkDualViews->SetCaption("S&plit Views");
    btnGraphSelections = Place<ui::TButton>(this, pnlFooter, "btnGraphSelections", 560, 5, 120, 25);
    btnGraphSelections->SetCaption("Select/&Define...");
    btnChangeSettings = Place<ui::TButton>(this, pnlFooter, "btnChangeSettings", 686, 5, 100, 25);
    btnChangeSettings->SetCaption("&Settings...");
    btnClose = Place<ui::TButton>(this, pnlFooter, "btnClose", 876, 5, 76, 25);
    pnlFooter->OnResize = [this](rtl::TObject*) { LayoutFooter(); };
    btnClose->SetCaption("Close");
    btnClose->SetCancel(true);

    pnlMain = Place<ui::TPanel>(this, this, "pnlMain", 0, 24, 960, 580);
    pnlMain->SetAlign(ui::alClient);
    pnlMain->SetBevelOuter(ui::bvNone);
    pnlMain->SetCaption("");
    // The bottom section and the splitter are docked to the lower edge and the top section takes
    // what is left. A bottom height of 1 is the collapsed state, the same value chkDualViewsClick
    // sets when split views are turned off.
    BuildSection(FBottom, pnlMain, "bottom");
    FBottom.pnl->SetAlign(ui::alBottom);
    FBottom.pnl->SetHeight(1);
    splGraphs = Place<ui::TSplitter>(this, pnlMain, "splGraphs", 0, 570, 960, 4);
    splGraphs->SetAlign(ui::alBottom);
    splGraphs->SetHeight(4);
    BuildSection(FTop, pnlMain, "top");
    FTop.pnl->SetAlign(ui::alClient);
    // Each section is bound to its own pair of shared lists. SelCopy carries the selected items
    // across a rebuild of the rows, so these pointers must be set before the first
    // cboDateRangeChange, which writes through them.
    FTop.SelCopy = GtslSelCopyTop;
    FTop.SelPrev = GtslSelPrevTopFloat;
    FBottom.SelCopy = GtslSelCopyBottom;
    FBottom.SelPrev = GtslSelPrevBottomFloat;

    // the sections come first from the keyboard, the top one before the bottom, each with its
    // item list before its views; the footer's date range and buttons follow
    pnlMain->SetTabOrder(0);
    pnlFooter->SetTabOrder(1);
    FTop.pnl->SetTabOrder(0);
    FBottom.pnl->SetTabOrder(1);
    SetActiveControl(FTop.pc);
    cboDateRange->OnChange = [this](rtl::TObject*) { cboDateRangeChange(); };
    // The flag lets code tick the box to match the screen without running the click handler, which
    // would reset the bottom height to half the panel or to 1.
    chkDualViews->OnClick = [this](rtl::TObject*) {
        if (!FQuietDualViews) chkDualViewsClick();
    };
    btnChangeSettings->OnClick = [this](rtl::TObject*) { btnChangeSettingsClick(); };
    btnGraphSelections->OnClick = [this](rtl::TObject*) { btnGraphSelectionsClick(); };
    btnClose->OnClick = [this](rtl::TObject*) { Close(); };
    // A drag of the splitter decides the state of the check box: a bottom height over 3 counts as
    // split, so 200 ticks the box and the collapsed 1 clears it. The quiet flag is held around
    // SetChecked so that the height the user just chose is kept.
    splGraphs->OnMoved = [this](rtl::TObject*) {
        FQuietDualViews = true;
        chkDualViews->SetChecked(FBottom.pnl->Height() > 3);
        FQuietDualViews = false;
        if (OnDualViewsChanged) OnDualViewsChanged();
    };
    BuildPopup();
    FormCreate();
    SyncMenuChecks();
}

TfrmGraphs::~TfrmGraphs() {
    // The layout is written here just when it was read before: FCreate is cleared by the first
    // DoShow right before GetSize, so a window that was not shown does not overwrite the saved
    // layout with its initial sizes.
    ReleaseHint();
    // freed as the program ends, after its connection went: the layout was saved at the close
    if (!FSetupFailed && !FCreate && RPCBrokerV && RPCBrokerV->Connected()) SetSize();
    if (OnDestroyed) OnDestroyed();
}

// Works from right to left, each button placed from the one before it, so the order of the three
// lines matters. At a client width of 960 the right edge is 952, which gives 952-76=876 for Close,
// 876-90-100=686 for Settings and 686-6-120=560 for Select/Define.
void TfrmGraphs::LayoutFooter() {
    // the buttons keep to the right-hand edge of the window
    const int right = ClientWidth() - 8;
    btnClose->SetLeft(right - btnClose->Width());
    btnChangeSettings->SetLeft(btnClose->Left() - 90 - btnChangeSettings->Width());
    btnGraphSelections->SetLeft(btnChangeSettings->Left() - 6 - btnGraphSelections->Width());
}

// Creates the controls of one section and wires their events. The handlers capture S by reference,
// so the section passed in must be a member that lives as long as the controls and is not moved.
// Name is kept too, because DisplayData is told by that text which section to draw.
void TfrmGraphs::BuildSection(TSection& S, ui::TWinControl* Parent, const std::string& Name) {
    const std::string cap = Name == "top" ? "Top" : "Bottom";
    // Puts the section between the two parts of a control name, so that the sections' controls
    // differ: "pnlItems" and "Info" give "pnlItemsTopInfo" in the top section and
    // "pnlItemsBottomInfo" in the bottom one.
    auto name = [&cap](const char* Kind, const char* Tail = "") { return std::string(Kind) + cap + Tail; };
    S.Name = Name;
    S.pnl = Place<ui::TPanel>(this, Parent, name("pnl").c_str(), 0, 0, 960, 280);
    S.pnl->SetBevelOuter(ui::bvNone);
    S.pnl->SetCaption("");
    S.pnlItems = Place<ui::TPanel>(this, S.pnl, name("pnlItems").c_str(), 0, 0, 280, 280);
    S.pnlItems->SetAlign(ui::alLeft);
    S.pnlItems->SetBevelOuter(ui::bvNone);
    S.pnlItems->SetCaption("");
    S.pnlItems->SetTabOrder(0);
    auto* info = Place<ui::TPanel>(this, S.pnlItems, name("pnlItems", "Info").c_str(), 0, 0, 280, 24);
    info->SetAlign(ui::alTop);
    info->SetBevelOuter(ui::bvNone);
    info->SetCaption("");
    S.chkItems = Place<ui::TCheckBox>(this, info, name("chkItems").c_str(), 150, 2, 128, 20);
    S.chkItems->SetCaption("Individual Graphs");
    S.chkItems->SetChecked(true);
    S.pc = Place<ui::TPageControl>(this, S.pnlItems, name("pc").c_str(), 0, 24, 280, 256);
    S.pc->SetAlign(ui::alClient);
    S.tsItems = rtl::Create<ui::TTabSheet>(this);
    S.tsItems->SetName(name("ts", "Items"));
    S.tsItems->SetPageControl(S.pc);
    S.tsItems->SetCaption("Items");
    S.tsViews = rtl::Create<ui::TTabSheet>(this);
    S.tsViews->SetName(name("ts", "Views"));
    S.tsViews->SetPageControl(S.pc);
    S.tsViews->SetCaption("Views");
    S.tsCustom = rtl::Create<ui::TTabSheet>(this);
    S.tsCustom->SetName(name("ts", "Custom"));
    S.tsCustom->SetPageControl(S.pc);
    S.tsCustom->SetCaption("Custom");
    S.tsCustom->SetTabVisible(false);
    S.lvwItems = Place<ui::TListView>(this, S.tsItems, name("lvwItems").c_str(), 0, 0, 272, 220);
    S.lvwItems->SetAlign(ui::alClient);
    S.lvwItems->SetViewStyle(ui::vsReport);
    S.lvwItems->SetMultiSelect(true);
    S.lvwItems->SetRowSelect(true);
    S.lvwItems->SetReadOnly(true);
    S.lvwItems->SetHideSelection(false);
    // The order of the columns is relied on elsewhere. Column 0 is the row's caption and column n
    // is sub-item n-1, so View is column 2 for sorting and sub-item 1 for AssignProfile and
    // AutoSelect. AddRow fills the sub-items in this order, and the layout stores the widths of
    // the first four.
    const std::pair<const char*, int> columns[] = {
        {"Item", 123}, {"Type", 74}, {"View", 49}, {"Classification", 62}, {"Remote Location", 185}};
    for (const auto& [caption, width] : columns) {
        ui::TListColumn* column = S.lvwItems->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    S.lstViews = Place<TQBListBox>(this, S.tsViews, name("lstViews").c_str(), 0, 0, 272, 140);
    S.lstViews->SetAlign(ui::alClient);
    S.lstViews->SetPieces("2");
    S.memViews = Place<ui::TMemo>(this, S.tsViews, name("memViews").c_str(), 0, 140, 272, 80);
    S.memViews->SetAlign(ui::alBottom);
    S.memViews->SetReadOnly(true);
    S.memViews->SetColor(ui::clCream);
    S.memViews->Lines()->SetText("View Definition");
    auto* spl = Place<ui::TSplitter>(this, S.pnl, name("splItems").c_str(), 280, 0, 4, 280);
    spl->SetAlign(ui::alLeft);
    spl->SetWidth(4);
    S.pnlScrollBase = Place<ui::TPanel>(this, S.pnl, name("pnlScroll", "Base").c_str(), 284, 0, 676, 280);
    S.pnlScrollBase->SetAlign(ui::alClient);
    S.pnlScrollBase->SetBevelOuter(ui::bvNone);
    S.pnlScrollBase->SetCaption("");
    S.pnlDateline = Place<ui::TPanel>(this, S.pnlScrollBase, name("pnlDateline").c_str(), 0, 250, 676, 30);
    S.pnlDateline->SetAlign(ui::alBottom);
    S.pnlDateline->SetBevelOuter(ui::bvNone);
    S.pnlDateline->SetCaption("");
    S.pnlDateline->SetVisible(false);
    S.chartDateline = Place<ui::TChart>(this, S.pnlDateline, name("chartDateline").c_str(), 0, 0, 676, 30);
    S.chartDateline->SetAlign(ui::alClient);
    S.chartDateline->BottomAxis()->SetDateTime(true);
    S.chartDateline->BottomAxis()->SetDateTimeFormat("M/d/yyyy");
    S.chartDateline->LeftAxis()->SetVisible(false);
    S.chartDateline->OnZoom = [this, &S](rtl::TObject*) { ChartOnZoom(S.chartDateline); };
    S.chartDateline->OnUndoZoom = [this, &S](rtl::TObject*) { ChartOnUndoZoom(S.chartDateline); };
    BindChart(S.chartDateline);
    S.scrl = Place<ui::TScrollBox>(this, S.pnlScrollBase, name("scrl").c_str(), 0, 0, 676, 250);
    S.scrl->SetAlign(ui::alClient);
    BuildKeyProxy(S);

    S.lvwItems->OnClick = [this, &S](rtl::TObject*) { lvwItemsClick(S); };
    S.lvwItems->OnKeyDown = [this, &S](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        if (Key == ui::VK_F10 && Shift == ui::ssShift) {
            Key = 0;
            PopupFromKeys(S);
            return;
        }
        // The click record and the menu caption are filled in first because the removal runs
        // through the popup menu's own handler, as if the item had been picked there. A row that
        // has the focus but is not selected is left alone.
        if (Key == ui::VK_DELETE && Shift == ui::TShiftState() && S.lvwItems->ItemFocused()) {
            // Delete takes the focused item off the graph (when there is no zoom to go back from)
            Key = 0;
            FClick.Section = &S;
            FClick.ItemName = S.lvwItems->ItemFocused()->Caption();
            mnuPopGraphRemove->SetCaption("Remove - " + FClick.ItemName);
            if (S.lvwItems->ItemFocused()->Selected()) mnuPopGraphRemoveClick();
            return;
        }
        // a key that moves or extends the selection draws as a click does
        if (Key == ui::VK_SPACE || Key == ui::VK_UP || Key == ui::VK_DOWN || Key == ui::VK_PRIOR || Key == ui::VK_NEXT)
            FArrowKeys.insert(&S);
    };
    // Drawing waits for the key to come up. While an arrow key is held down it repeats, but the
    // set holds the section once, so the charts are drawn one time at the end. Nothing is drawn
    // while lvwItemsClick is putting back an earlier selection.
    S.lvwItems->OnKeyUp = [this, &S](rtl::TObject*, ui::Word&, ui::TShiftState) {
        if (!FArrowKeys.erase(&S) || S.Clicking) return;
        if (S.lvwItems->SelCount() > 0) lvwItemsClick(S);
    };
    S.lvwItems->OnColumnClick = [this, &S](rtl::TObject*, ui::TListColumn* Column) {
        for (int i = 0; i < S.lvwItems->Columns()->Count(); ++i)
            if (S.lvwItems->Columns()->Items(i) == Column) ColumnClick(S, i);
    };
    // Sorts by the section's SortCol and SortAscending and ignores the column argument, so both
    // must be set before AlphaSort is called. The comparison is by text and case-sensitive, also
    // for numbers; a sub-item that is not there counts as empty.
    S.lvwItems->OnCompare = [&S](rtl::TObject*, ui::TListItem* A, ui::TListItem* B, int, int& Compare) {
        auto text = [&S](ui::TListItem* Row) {
            if (S.SortCol == 0) return Row->Caption();
            return S.SortCol - 1 < Row->SubItems()->Count() ? Row->SubItems()->Strings(S.SortCol - 1) : std::string();
        };
        const std::string a = text(A), b = text(B);
        Compare = a < b ? -1 : a > b ? 1 : 0;
        if (!S.SortAscending) Compare = -Compare;
    };
    // A ViewsTag of 9999999 makes ViewsChange ignore the list, which is wanted while the list is
    // refilled or after items were picked by hand. Entering or clicking the list lifts that block.
    S.lstViews->OnEnter = [&S](rtl::TObject*) { S.ViewsTag = 0; };
    S.lstViews->OnClick = [this, &S](rtl::TObject*) {
        S.ViewsTag = 0;
        ViewsChange(S);
    };
    S.chkItems->OnClick = [this, &S](rtl::TObject*) { chkItemsClick(S); };
    // Keeps the item panes of the two sections equally wide, so that the charts above and below
    // start at the same horizontal position.
    spl->OnMoved = [this, &S](rtl::TObject*) { Other(S).pnlItems->SetWidth(S.pnlItems->Width()); };
    S.pnlScrollBase->OnResize = [this, &S](rtl::TObject*) { BaseResize(S); };
}

// Without a setting it stops early and leaves FGraphSetting null. DoShow, DoClose, Initialize and
// the destructor test FSetupFailed for this, and the handlers that can still be reached test the
// pointer.
void TfrmGraphs::FormCreate() {
    const std::string setting = GetCurrentSetting();
    if (setting.empty()) {
        InfoBox("ZELT is not configured for graphing.", "", ui::MB_OK);
        FSetupFailed = true;
        return;
    }
    FGraphSetting = GraphSettingsInit(setting);
    FWQToday = WQToday();
    // The part of the setting before the first bar lists the source types, separated by
    // semicolons; the loop ends at the first empty piece. "52;63|..." gives two sources, lines
    // that begin with "52^" and "63^", hold the type's name and end in "^1", meaning displayed.
    const std::string types = Piece(setting, '|', 1);
    for (int i = 1;; ++i) {
        const std::string type = Piece(types, ';', i);
        if (type.empty()) break;
        const std::string line = type + "^" + FileNameX(type) + "^1";
        FSources.Add(line);
        FSourcesDefault.Add(line);
    }
    LoadDateRange();
    FillViews();
    FTop.pc->SetActivePage(FTop.tsItems);
    FBottom.pc->SetActivePage(FBottom.tsItems);
}

// Fills the date range box and reads three extra values from the last line: the names of the views
// to open with in pieces 8 and 9, and the starting position in piece 1. The built-in ranges make
// sure there is a last line. Theirs begins with "8", which is also its own index since "S" stands
// at 0, so it selects "All Results". A missing or too large position selects the last entry.
void TfrmGraphs::LoadDateRange() {
    cboDateRange->Items()->Clear();
    TGraphLines ranges = rpcGetGraphDateRange("QB_GRAPHS");
    if (ranges->Count() == 0)
        for (const char* line : {"S^Date Range...", "1^Today", "2^One Week", "3^Two Weeks", "4^One Month",
                                 "5^Six Months", "6^One Year", "7^Two Years", "8^All Results"})
            ranges->Add(line);
    for (int i = 0; i < ranges->Count(); ++i) cboDateRange->Items()->Add(ranges->Strings(i));
    const std::string last = ranges->Strings(ranges->Count() - 1);
    FTop.ViewHint = Piece(last, '^', 8);
    FBottom.ViewHint = Piece(last, '^', 9);
    const int position = rtl::StrToIntDef(Piece(last, '^', 1), 9999999);
    cboDateRange->SetItemIndex(position != 9999999 && position < cboDateRange->Items()->Count()
                                   ? position
                                   : cboDateRange->Items()->Count() - 1);
}

// Writes to the top list and adds no heading for an empty group. An entry is
// "Kind^name^definition"; where the line holds a name alone the third piece is empty, and
// ViewsChange then fetches the definition when the view is chosen.
void TfrmGraphs::AddViews(const std::string& Header, const std::string& Kind, const rtl::TStrings& Lines) {
    if (Lines.Count() == 0) return;
    FTop.lstViews->Items()->Add(ViewHeader(Header));
    for (int i = 0; i < Lines.Count(); ++i) FTop.lstViews->Items()->Add(Kind + "^" + Lines.Strings(i) + "^");
}

// Rebuilds the view lists in the order temporary, personal, public, lab groups. The bottom list is
// copied from the finished top one, so an index means the same view in both;
// btnGraphSelectionsClick depends on this when it applies one position to both sections.
void TfrmGraphs::FillViews() {
    for (TSection* s : {&FTop, &FBottom}) {
        // Blocks ViewsChange while the entries are replaced, so that a change of selection in a
        // half-filled list does not redraw the charts.
        s->ViewsTag = 9999999;
        s->lstViews->Items()->Clear();
    }
    const std::int64_t user = User ? User->RUR() : 0;
    TGraphLines personal = rpcGetGraphProfiles("1", "0", 0, user);
    personal->Sort();
    TGraphLines publicViews = rpcGetGraphProfiles("1", "1", 0, 0);
    publicViews->Sort();
    // Lines whose first piece is "-999" are not views. A list made up of one such line is treated
    // as empty, and others are dropped from the copy.
    if (GtslViews && GtslViews->Count() > 0 &&
        !(GtslViews->Count() == 1 && Piece(GtslViews->Strings(0), '^', 1) == "-999")) {
        rtl::TStringList temporary;
        for (int i = 0; i < GtslViews->Count(); ++i)
            if (Piece(GtslViews->Strings(i), '^', 1) != "-999") temporary.Add(GtslViews->Strings(i));
        AddViews("Temporary Views]", "-888", temporary);
    }
    AddViews("Personal Views]", "-1", *personal);
    AddViews("Public Views]", "-2", *publicViews);
    TGraphLines groups = rpcTestGroups(user);
    groups->Sort();
    if (groups->Count() > 0) {
        FTop.lstViews->Items()->Add(ViewHeader("Lab Groups]"));
        for (int i = 0; i < groups->Count(); ++i) {
            const std::string line = groups->Strings(i);
            // The server's order of ID and name is turned round so that the name is in piece 2, as
            // in the other entries. For user 5, "12^CHEM" becomes "-3^CHEM^12^5"; CheckProfile
            // reads the group from piece 3 and the user from piece 4.
            FTop.lstViews->Items()->Add("-3^" + Piece(line, '^', 2) + "^" + Piece(line, '^', 1) + "^" +
                                        std::to_string(user));
        }
    }
    for (int i = 0; i < FTop.lstViews->Items()->Count(); ++i)
        FBottom.lstViews->Items()->Add(FTop.lstViews->Items()->Strings(i));
}

// ---- showing, the layout, closing

void TfrmGraphs::DoShow() {
    TfrmBase508Form::DoShow();
    if (FSetupFailed) return;
    StayOnTop();
    if (!FFloating) {
        pnlFooter->SetVisible(false);
    } else {
        // Starts unsplit. On the first show GetSize follows and splits the window again if a
        // bottom height was saved, so this must stay ahead of it.
        SetDualViews(false);
    }
    if (FCreate) {
        FCreate = false;
        GetSize();
    }
    LayoutFooter();
    if (ContextItem.size() < 2) DateDefaults();
    else cboDateRange->SetItemIndex(std::min(8, cboDateRange->Items()->Count() - 1));
    // The range has to be applied before CheckContext, because this call rebuilds the rows and a
    // selection made earlier would be on rows that are gone. With a context item the range was set
    // to index 8, or the last one in a shorter list, in place of the user's default.
    cboDateRangeChange();
    CheckContext();
    // a view the window was opened with stays the top section's view
    lvwItemsClick(FTop, false);
    if (FTop.lvwItems->Items()->Count() == 0) FTop.lstViews->SetItemIndex(-1);
    ChangeStyle();
    if (!mnuPopGraphViewDefinition->Checked()) mnuPopGraphViewDefinitionClick();
    FCustomChecked = false;
    for (TSection* s : {&FTop, &FBottom}) s->tsCustom->SetTabVisible(false);
}

void TfrmGraphs::DoClose(ui::TCloseAction& Action) {
    TfrmBase508Form::DoClose(Action);
    if (FSetupFailed) return;
    SetSize();
    InactivateHint();
    if (OnClosed) OnClosed();
}

// Picks the default range by its ID, with a different default for inpatients; without a patient
// the outpatient one is used. If the ID is not in the list, the last entry is chosen.
void TfrmGraphs::DateDefaults() {
    if (!FGraphSetting) return;
    const std::string wanted =
        Patient && Patient->Inpatient() ? FGraphSetting->DateRangeInpatient : FGraphSetting->DateRangeOutpatient;
    for (int i = 0; i < cboDateRange->Items()->Count(); ++i)
        if (Piece(cboDateRange->Items()->Strings(i), '^', 1) == wanted) {
            cboDateRange->SetItemIndex(i);
            return;
        }
    cboDateRange->SetItemIndex(cboDateRange->Items()->Count() - 1);
}

// Selects the items the window was opened for. The context is copied and cleared at once, so that
// it works for one show and a later one does not select it again. The specimen part of a row's
// item is ignored: context "63^5" selects both "63^5.1" and "63^5.2".
bool TfrmGraphs::CheckContext() {
    const std::string context = ContextItem;
    ContextItem.clear();
    if (context.size() < 2) return false;
    const std::string type = rtl::UpperCase(Piece(context, '^', 1)), item = rtl::UpperCase(Piece(context, '^', 2));
    FBottom.lvwItems->ClearSelection();
    lvwItemsClick(FBottom);
    FTop.lvwItems->ClearSelection();
    ui::TListItem* last = nullptr;
    for (int i = 0; i < FTop.lvwItems->Items()->Count(); ++i) {
        ui::TListItem* row = FTop.lvwItems->Items()->Item(i);
        const std::string key = KeyOf(row);
        if (Piece(key, '^', 1) == type && Piece(Piece(key, '^', 2), '.', 1) == item) {
            row->SetSelected(true);
            row->SetFocused(true);
            last = row;
        }
    }
    // Drops the selection remembered from before, so that the next SelReset does not add old items
    // to those chosen by the context. The charts of the top section are drawn by the caller
    // afterwards.
    GtslSelCopyTop->Clear();
    if (last && last->Index() > 0) last->MakeVisible();
    return FTop.lvwItems->SelCount() > 0;
}

// Restores what SetSize stored, lines such as "FBOTTOM^240". Names start with F for the floating
// window and R otherwise, so each form has its own layout and skips the other's lines. A value of
// one character is passed over, which is how "FBOTTOM^0" leaves the window unsplit.
void TfrmGraphs::GetSize() {
    TGraphLines lines = rpcGetGraphSizing();
    const std::string prefix = FFloating ? "F" : "R";
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string name = Piece(lines->Strings(i), '^', 1), value = Piece(lines->Strings(i), '^', 2);
        if (value.size() <= 1) continue;
        int n[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j) n[j] = std::max(0, rtl::StrToIntDef(Piece(value, ',', j + 1), 0));
        if (FFloating && name == "FBOUNDS") {
            if (value == "0,0,0,0") {
                SetWindowState(ui::wsMaximized);
                continue;
            }
            // Zero, a missing number or a negative one keeps the current value of that side. The
            // stored figures are left, top, width and height, so "100,50,800,600" gives a
            // rectangle from 100,50 to 900,650. Four zeros were handled above as the mark of a
            // maximized window.
            ui::TRect r = ui::Rect(n[0] > 0 ? n[0] : Left(), n[1] > 0 ? n[1] : Top(), 0, 0);
            r.Right = r.Left + (n[2] > 0 ? n[2] : Width());
            r.Bottom = r.Top + (n[3] > 0 ? n[3] : Height());
            // a window saved on a screen that is gone comes back within reach
            ForceInsideWorkArea(r);
            SetBounds(r.Left, r.Top, r.Width(), r.Height());
            continue;
        }
        if (name == prefix + "WIDTH" && n[0] > 0) {
            FTop.pnlItems->SetWidth(n[0]);
            FBottom.pnlItems->SetWidth(n[0]);
        } else if (name == prefix + "BOTTOM" && n[0] > 0) {
            // Splitting first sets the bottom to half the panel, so the saved height has to be
            // applied after it.
            SetDualViews(true);
            FBottom.pnl->SetHeight(n[0]);
        } else if (name == prefix + "COLUMN" || name == prefix + "BCOLUMN") {
            ui::TListView* list = name == prefix + "COLUMN" ? FTop.lvwItems : FBottom.lvwItems;
            for (int j = 0; j < 4; ++j)
                if (n[j] > 0) list->Columns()->Items(j)->SetWidth(n[j]);
        }
    }
}

// The counterpart of GetSize; names, prefixes and the order of the numbers must agree with it. An
// unsplit window stores a bottom height of 0 in place of the panel's collapsed height, and a
// maximized one stores zeros for its bounds.
void TfrmGraphs::SetSize() {
    rtl::TStringList values;
    const std::string prefix = FFloating ? "F" : "R";
    if (FFloating) {
        if (WindowState() == ui::wsMaximized) values.Add("FBOUNDS^0,0,0,0");
        else
            values.Add("FBOUNDS^" + std::to_string(Left()) + "," + std::to_string(Top()) + "," + std::to_string(Width()) +
                       "," + std::to_string(Height()));
    }
    values.Add(prefix + "WIDTH^" + std::to_string(FTop.pnlItems->Width()));
    values.Add(prefix + "BOTTOM^" + std::to_string(chkDualViews->Checked() ? FBottom.pnl->Height() : 0));
    auto widths = [](ui::TListView* List) {
        std::string text;
        for (int j = 0; j < 4; ++j) text += (j ? "," : "") + std::to_string(List->Columns()->Items(j)->Width());
        return text;
    };
    values.Add(prefix + "COLUMN^" + widths(FTop.lvwItems));
    values.Add(prefix + "BCOLUMN^" + widths(FBottom.lvwItems));
    try {
        rpcSetGraphSizing(values);
    } catch (const std::exception&) {
        // the layout is a convenience: a window closing after the connection went stays closable
    }
}

// ---- loading

void TfrmGraphs::Initialize() {
    // Loads a patient's items and draws both sections. The order is fixed: InitialData fills
    // GtslItems, the rows are made from that, and the views are applied to the rows. A report can
    // name a view for the top and one for the bottom section, which then take the place of item
    // selections.
    if (FSetupFailed) return;
    InitialData();
    LoadListView(*GtslItems);
    if (ReportIEN > 0) {
        const std::string views = MixedCase(rpcReportParams(ReportIEN));
        if (views.size() > 1) {
            for (TSection* s : {&FTop, &FBottom}) {
                s->lstViews->SetItemIndex(-1);
                s->lvwItems->ClearSelection();
            }
            // The remembered selections go as well, since the next date range change would
            // otherwise select those items on top of the report's views.
            for (rtl::TStringList* list : {GtslSelCopyTop, GtslSelPrevTopFloat, GtslSelCopyBottom, GtslSelPrevBottomFloat})
                list->Clear();
            // Selects the first entry with exactly this name and lifts the ViewsTag block, so that
            // the ViewsChange call further down takes effect. An unknown name leaves the list
            // without a selection, and that section is then drawn from its selected items.
            auto select = [](TSection& S, const std::string& Name) {
                for (int i = 0; i < S.lstViews->Items()->Count(); ++i)
                    if (Piece(S.lstViews->Items()->Strings(i), '^', 2) == Name) {
                        S.lstViews->SetItemIndex(i);
                        S.ViewsTag = 0;
                        return;
                    }
            };
            select(FTop, Piece(views, '^', 1));
            if (!Piece(views, '^', 2).empty()) {
                SetDualViews(true);
                select(FBottom, Piece(views, '^', 2));
            }
        }
    }
    for (TSection* s : {&FTop, &FBottom}) {
        if (s->lstViews->ItemIndex() < 0) lvwItemsClick(*s);
        else ViewsChange(*s);
    }
    if (ReportIEN > 0) {
        // Cleared before the range change so that the report's views are applied once.
        ReportIEN = 0;
        cboDateRangeChange();
    }
}

// Resets the state that belongs to one patient and loads the item lists. Types are turned to
// capitals here because HSAbbrev and the loop below compare them without changing case.
void TfrmGraphs::InitialData() {
    WQTimestamp = rtl::FloatToStr(WQNow());
    for (int i = 0; i < GtslTypes->Count(); ++i) {
        std::string line = GtslTypes->Strings(i);
        SetPiece(line, '^', 1, rtl::UpperCase(Piece(line, '^', 1)));
        GtslTypes->SetStrings(i, line);
    }
    SpecialFunction = 0;
    for (TSection* s : {&FTop, &FBottom}) {
        s->ViewsTag = 0;
        s->ViewPosition = 0;
        s->lstViews->SetItemIndex(-1);
    }
    if (frmGraphData) frmGraphData->pnlData->SetHint(DFN());
    FPrevEvent.clear();
    FWarning = false;
    // The failure flag is cleared with the others: Switch refuses to try the fast cache again
    // while it is set, and it should be tried anew for this patient.
    FFastItems = FFastData = FFastLabs = FFastTrack = FFastFailed = false;
    if (GraphTurboOn()) Switch();
    // Runs when the cache gave no items. A type is asked for if it is among the sources, whether
    // or not it is displayed at the moment, so turning a hidden source on later needs no further
    // item request.
    if (GtslItems->Count() == 0)
        for (int i = 0; i < GtslTypes->Count(); ++i) {
            const std::string type = Piece(GtslTypes->Strings(i), '^', 1);
            bool loaded = FFastItems;
            for (int j = 0; !loaded && j < FSources.Count(); ++j)
                loaded = rtl::UpperCase(Piece(FSources.Strings(j), '^', 1)) == type;
            if (!loaded) continue;
            TGraphLines items = rpcGetItems(type, DFN());
            GtslItems->AddStrings(items.get());
        }
}

void TfrmGraphs::Switch() {
    // a cache that failed stays off for this patient's data
    if (FFastTrack || FFastFailed) return;
    // Each of the three cache calls depends on the success of the one before it. The results are
    // received in local lists and copied to the shared ones on success, so a failed call does not
    // empty what is already there.
    rtl::TStringList items, data, labs;
    if (!FFastItems) rpcFastItems(DFN(), &items, FFastItems);
    if (FFastItems && items.Count() > 0) GtslItems->Assign(&items);
    if (FFastItems) rpcFastData(DFN(), &data, FFastData);
    if (FFastData) GtslData->Assign(&data);
    if (FFastData) rpcFastLabs(DFN(), &labs, FFastLabs);
    if (FFastLabs) FastLab(labs);
    FFastTrack = FFastItems && FFastData && FFastLabs;
    if (!FFastTrack) {
        // all or nothing: a part of the cache would hide the items the rest lacks
        FFastItems = FFastData = FFastLabs = false;
        FFastFailed = true;
        return;
    }
    // the marks of the tests split by specimen stay
    rtl::TStringList marks;
    for (int i = 0; i < GtslCheck->Count(); ++i)
        if (Piece(GtslCheck->Strings(i), '^', 3) == "*") marks.Add(GtslCheck->Strings(i));
    GtslCheck->Assign(&marks);
    // Marks each item with cached data as loaded. GtslData can hold many lines for one item, so
    // the key is looked up first and added once.
    for (int i = 0; i < GtslData->Count(); ++i) {
        const std::string key = rtl::UpperCase(Piece(GtslData->Strings(i), '^', 1) + "^" + Piece(GtslData->Strings(i), '^', 2));
        if (!HasLine(*GtslCheck, key)) GtslCheck->Add(key);
    }
}


// Returns the whole line of a type, so callers cut out the piece they need; the general list is
// searched before the patient's own. An unknown type gives an empty string, and FileNameX then
// gives an empty name.
std::string TfrmGraphs::TypeString(const std::string& filenum, bool PatientTypesToo) const {
    // the lists keep their types in capitals; a type asked in small letters is the same type
    const std::string wanted = rtl::UpperCase(filenum);
    for (const rtl::TStringList* list : {GtslAllTypes, PatientTypesToo ? GtslTypes : nullptr})
        for (int i = 0; list && i < list->Count(); ++i)
            if (rtl::UpperCase(Piece(list->Strings(i), '^', 1)) == wanted) return list->Strings(i);
    return "";
}

std::string TfrmGraphs::FileNameX(const std::string& filenum) const { return Piece(TypeString(filenum), '^', 2); }

std::string TfrmGraphs::ItemName(const std::string& filenum, const std::string& itemnum) const {
    const std::string key = rtl::UpperCase(filenum + "^" + itemnum);
    for (int i = 0; i < GtslItems->Count(); ++i)
        if (rtl::UpperCase(Pieces(GtslItems->Strings(i), '^', 1, 2)) == key) return Piece(GtslItems->Strings(i), '^', 4);
    return "";
}

bool TfrmGraphs::HSAbbrev(const std::string& aType) const {
    for (int i = 0; i < GtslTypes->Count(); ++i)
        if (Piece(GtslTypes->Strings(i), '^', 1) == aType) return !Piece(GtslTypes->Strings(i), '^', 8).empty();
    return false;
}

// The class list is fetched on the first call and kept. The class is matched on piece 2, and an
// unknown one gives an empty string, not the "Drug - " prefix alone.
std::string TfrmGraphs::DCName(const std::string& aDCien) {
    if (GtslDrugClass->Count() == 0) {
        TGraphLines classes = rpcClass("50.605");
        GtslDrugClass->Assign(classes.get());
    }
    for (int i = 0; i < GtslDrugClass->Count(); ++i)
        if (Piece(GtslDrugClass->Strings(i), '^', 2) == aDCien) return "Drug - " + Piece(GtslDrugClass->Strings(i), '^', 3);
    return "";
}

bool TfrmGraphs::TypeIsDisplayed(const std::string& itemtype) const {
    for (int i = 0; i < FSources.Count(); ++i)
        if (rtl::UpperCase(Piece(FSources.Strings(i), '^', 1)) == rtl::UpperCase(itemtype))
            return Piece(FSources.Strings(i), '^', 3) == "1";
    return false;
}

// Adds one row from an item line, or returns null when ItemListed rejects the item under the
// current MergeLabs choice. An index outside the list appends the row. The View text is left empty
// for AssignProfile to fill.
ui::TListItem* TfrmGraphs::AddRow(ui::TListView* aListView, const std::string& Line, int Index) {
    const std::string type = Piece(Line, '^', 1), item = Piece(Line, '^', 2);
    if (!ItemListed(type, item, FGraphSetting->MergeLabs)) return nullptr;
    ui::TListItem* row = Index >= 0 && Index <= aListView->Items()->Count() ? aListView->Items()->Insert(Index)
                                                                           : aListView->Items()->Add();
    row->SetCaption(Piece(Line, '^', 4));
    row->SubItems()->Add(FileNameX(type));
    row->SubItems()->Add("");
    row->SubItems()->Add(Piece(Line, '^', 8));
    row->SubItems()->Add("");
    RowItems().push_back(std::make_unique<TGraphItem>());
    // Pieces 3 and 4 of the line are left out, so the later ones move up: piece 8, the
    // classification, becomes piece 6 of Values. AssignProfile reads it there.
    RowItems().back()->Values = type + "^" + item + "^" + Pieces(Line, '^', 5, 9);
    row->SetData(RowItems().back().get());
    return row;
}

// Makes the bottom list a copy of the top one, row by row, sharing the item data. The new rows are
// unselected, so a caller that wants to keep the bottom selection must save it with SelCopy and
// restore it with SelReset.
void TfrmGraphs::CopyRows() {
    FBottom.lvwItems->Items()->BeginUpdate();
    FBottom.lvwItems->Items()->Clear();
    for (int i = 0; i < FTop.lvwItems->Items()->Count(); ++i) {
        const ui::TListItem* from = FTop.lvwItems->Items()->Item(i);
        ui::TListItem* row = FBottom.lvwItems->Items()->Add();
        row->SetCaption(from->Caption());
        row->SubItems()->Assign(from->SubItems());
        row->SetData(from->Data());
    }
    FBottom.lvwItems->Items()->EndUpdate();
}

void TfrmGraphs::LoadListView(const rtl::TStrings& aList) {
    FTop.lvwItems->Items()->BeginUpdate();
    FTop.lvwItems->Items()->Clear();
    FBottom.lvwItems->Items()->Clear();
    for (int i = 0; i < aList.Count(); ++i) AddRow(FTop.lvwItems, aList.Strings(i));
    FTop.lvwItems->Items()->EndUpdate();
    CopyRows();
    for (TSection* s : {&FTop, &FBottom}) SortRows(*s);
}

// Sorts by name and then, if the setting has a sort column, by that column. SortedPlain records
// that the rows are still in name order and saves a repeated sort; it must be set to false when
// rows were replaced, as SortListView does.
void TfrmGraphs::SortRows(TSection& S) {
    if (!S.SortedPlain) {
        S.SortCol = 0;
        S.SortAscending = true;
        S.lvwItems->AlphaSort();
        S.SortedPlain = true;
    }
    if (FGraphSetting->SortColumn > 0) {
        S.SortCol = FGraphSetting->SortColumn;
        S.SortAscending = true;
        S.lvwItems->AlphaSort();
        S.SortedPlain = false;
    }
}

void TfrmGraphs::ColumnClick(TSection& S, int Column) {
    S.SortAscending = Column == S.SortCol ? !S.SortAscending : true;
    S.SortCol = Column;
    S.lvwItems->AlphaSort();
}

// Rebuilds the rows for a time frame. At positions 1 to 8 the server is asked about the five
// listed types and the rest are judged here by the date in piece 6 of the item line, which saves a
// request per type. For a range the user entered, or no selection, the server is asked about each
// displayed type.
void TfrmGraphs::FilterListView(double newestdate, double oldestdate) {
    FTop.lvwItems->Items()->BeginUpdate();
    FTop.lvwItems->Items()->Clear();
    const int position = cboDateRange->ItemIndex();
    std::set<std::string> serverFiltered;
    if (position >= 1 && position <= 8) {
        for (const char* type : {"405", "52", "55", "55YQZ", "9999911"}) {
            serverFiltered.insert(type);
            if (TypeIsDisplayed(type)) DateRangeItems(type, newestdate, oldestdate);
        }
        for (int i = 0; i < GtslItems->Count(); ++i) {
            const std::string line = GtslItems->Strings(i);
            const std::string type = rtl::UpperCase(Piece(line, '^', 1));
            if (serverFiltered.count(type) || !TypeIsDisplayed(type)) continue;
            // An item without a readable date keeps this very low value and so falls outside a
            // range with a later start. Both limits are exclusive: an item dated exactly at the
            // start or the end is not listed.
            double date = -9999999;
            if (!GraphNumber(Piece(line, '^', 6), date)) date = -9999999;
            if (date > oldestdate && date < newestdate) AddRow(FTop.lvwItems, line);
        }
    } else {
        for (int i = 0; i < GtslAllTypes->Count(); ++i) {
            const std::string type = Piece(GtslAllTypes->Strings(i), '^', 1);
            if (TypeIsDisplayed(type)) DateRangeItems(type, newestdate, oldestdate);
        }
    }
    FTop.lvwItems->Items()->EndUpdate();
    CopyRows();
    SortListView();
}

// Adds the rows for the items the server reports in the range. Repeated answers are skipped, so an
// item gets its rows once. For lab tests the answer names the test alone, so "5" also brings in
// "5.1" and "5.2", the rows of a test split by specimen. Items missing from GtslItems are not
// shown.
void TfrmGraphs::DateRangeItems(const std::string& filenum, double newestdate, double oldestdate) {
    TGraphLines answer = rpcDateItem(newestdate, oldestdate, filenum, DFN());
    const std::string type = rtl::UpperCase(filenum);
    std::set<std::string> done;
    for (int i = 0; i < answer->Count(); ++i) {
        const std::string wanted = rtl::UpperCase(Piece(answer->Strings(i), '^', 2));
        if (!done.insert(wanted).second) continue;
        for (int j = 0; j < GtslItems->Count(); ++j) {
            const std::string line = GtslItems->Strings(j);
            if (rtl::UpperCase(Piece(line, '^', 1)) != type) continue;
            const std::string item = rtl::UpperCase(Piece(line, '^', 2));
            if (item == wanted || (type == "63" && Piece(item, '.', 1) == wanted && item != wanted)) AddRow(FTop.lvwItems, line);
        }
    }
}

void TfrmGraphs::SortListView() {
    for (TSection* s : {&FTop, &FBottom}) {
        s->SortedPlain = false;
        SortRows(*s);
        if (s->lstViews->ItemIndex() > 1) {
            AssignProfile(s->lstViews->Items()->Strings(s->lstViews->ItemIndex()), *s);
            // Coming from another column, the first call sorts the View column ascending and the
            // second turns it round, which puts the rows that belong to the view above those with
            // an empty cell.
            ColumnClick(*s, 2);
            ColumnClick(*s, 2);
            s->SortedPlain = false;
        }
    }
}

// Applies the chosen range: the selections are saved, the rows rebuilt and the selections put
// back, in that order, because FilterListView throws away the rows that hold them. Other methods
// also call this when the displayed sources or the settings have changed.
void TfrmGraphs::cboDateRangeChange() {
    if (!FGraphSetting) return;
    SelCopy(FTop);
    SelCopy(FBottom);
    std::string entry;
    const int index = cboDateRange->ItemIndex();
    if (index >= 0 && Piece(cboDateRange->Items()->Strings(index), '^', 1) == "S") {
        TQBDateRangeDlg dialog(this);
        dialog.SetInstruction("Enter a date range -");
        dialog.SetLabelStart("Begin Date");
        dialog.SetLabelStop("End Date");
        dialog.SetFormat("mmm d,yy@hh:nn");
        if (dialog.Execute() && !dialog.TextOfStart().empty() && !dialog.TextOfStop().empty()) {
            // The new entry has an empty first piece, the text in piece 2, the relative dates in
            // piece 5 and the start and stop in pieces 6 and 7. It goes to the end of the list;
            // after the nine built-in ranges that is index 9, so FilterListView treats it as an
            // entered range.
            entry = "^" + rtl::UpperCase(dialog.TextOfStart()) + " to " + rtl::UpperCase(dialog.TextOfStop()) + "^^^" +
                    dialog.RelativeStart() + ";" + dialog.RelativeStop() + "^" + rtl::FloatToStr(dialog.WQDateStart()) +
                    "^" + rtl::FloatToStr(dialog.WQDateStop());
            cboDateRange->Items()->Add(entry);
            cboDateRange->SetItemIndex(cboDateRange->Items()->Count() - 1);
        } else {
            cboDateRange->SetItemIndex(-1);
        }
    }
    const int position = cboDateRange->ItemIndex();
    const std::string selected = entry.empty() && position >= 0 ? cboDateRange->Items()->Strings(position) : entry;
    // The limits in force are passed in as the starting values and whatever DateStepsFor leaves in
    // them is stored. Note the order in the FilterListView call below: the newest date comes
    // first.
    double start = FGraphSetting->WQStartDate, stop = FGraphSetting->WQStopDate;
    DateStepsFor(selected, position, FWQToday, start, stop);
    FGraphSetting->WQStartDate = start;
    FGraphSetting->WQStopDate = stop;
    FilterListView(stop, start);
    SelReset(FTop);
    SelReset(FBottom);
    // both sections share one time frame: each chart is shown once, after both are drawn
    ++FHoldCharts;
    for (TSection* s : {&FTop, &FBottom}) {
        for (ui::TChart* chart : s->Charts) chart->BeginUpdate();
        s->chartDateline->BeginUpdate();
    }
    // Ends the hold on the charts when the method is left, also by an exception, so that they do
    // not stay frozen. The counter is lowered first, and LineUp runs for a section after its
    // charts are released.
    rtl::TScopeExit shown([this] {
        --FHoldCharts;
        for (TSection* s : {&FTop, &FBottom}) {
            for (ui::TChart* chart : s->Charts) chart->EndUpdate();
            s->chartDateline->EndUpdate();
            LineUp(*s);
        }
    });
    DisplayData("top");
    DisplayData("bottom");
}

// ---- selecting

std::vector<std::string> TfrmGraphs::SelectedKeys(const TSection& S) const {
    std::vector<std::string> keys;
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (S.lvwItems->Items()->Item(i)->Selected()) keys.push_back(KeyOf(S.lvwItems->Items()->Item(i)));
    return keys;
}

// Appends the stored values, not row pointers, since the rows are about to be replaced. The list
// is not cleared here; SelReset empties it after use.
void TfrmGraphs::SelCopy(TSection& S) {
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (S.lvwItems->Items()->Item(i)->Selected()) S.SelCopy->Add(ItemOf(S.lvwItems->Items()->Item(i))->Values);
}

// Selects the rows that match the saved items and then empties the list. Lab tests match on the
// number before the point, so a test saved as "63^5" is found again as "63^5.1" after it was
// split; a saved "5.1" likewise selects its sibling "5.2".
void TfrmGraphs::SelReset(TSection& S) {
    if (S.SelCopy->Count() == 0) return;
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i) {
        ui::TListItem* row = S.lvwItems->Items()->Item(i);
        const std::string key = rtl::UpperCase(Pieces(ItemOf(row)->Values, '^', 1, 3));
        for (int j = 0; j < S.SelCopy->Count(); ++j) {
            const std::string wanted = rtl::UpperCase(Pieces(S.SelCopy->Strings(j), '^', 1, 3));
            const bool lab = Piece(key, '^', 1) == "63" && Piece(wanted, '^', 1) == "63" &&
                             Piece(Piece(key, '^', 2), '.', 1) == Piece(Piece(wanted, '^', 2), '.', 1);
            if (key == wanted || lab) {
                row->SetSelected(true);
                break;
            }
        }
    }
    S.SelCopy->Clear();
}

// Entry point for a changed selection; it enforces MaxSelect before anything is loaded or drawn.
// Over the limit, the selection goes back to the rows of the last accepted one, which are kept as
// positions and checked against the row count because the list may have become shorter.
void TfrmGraphs::lvwItemsClick(TSection& S, bool FromList) {
    if (!FGraphSetting) return;
    FFirstClick = true;
    if (!FFastTrack && GraphTurboOn()) Switch();
    if (S.lvwItems->SelCount() > FGraphSetting->MaxSelect) {
        // Tells the key-up handler to stay out while the selection is cleared and restored and the
        // message is open.
        S.Clicking = true;
        S.lvwItems->ClearSelection();
        InfoBox("Too many items to graph", "", ui::MB_OK);
        for (int position : S.PrevPositions)
            if (position < S.lvwItems->Items()->Count()) S.lvwItems->Items()->Item(position)->SetSelected(true);
        S.Clicking = false;
        return;
    }
    S.PrevPositions.clear();
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (S.lvwItems->Items()->Item(i)->Selected()) S.PrevPositions.push_back(i);
    ItemsClick(S, FromList);
}

void TfrmGraphs::ItemsClick(TSection& S, bool FromList) {
    // the charts are made anew; the keyboard stays where it was
    ui::TWinControl* focused = ActiveControl() && ActiveControl()->Focused() ? ActiveControl() : nullptr;
    // a chart is made anew with the rest: its section's items take the keyboard instead
    if (dynamic_cast<ui::TChart*>(focused)) focused = S.lvwItems;
    rtl::TScopeExit keepFocus([this, focused] {
        if (focused && focused->Focused() == false && focused->CanFocus()) focused->SetFocus();
    });
    FWarning = false;
    // Noted before drawing, because the zoom is applied again afterwards to the new charts. With a
    // single item selected in the whole window there is nothing to keep in step, and the zoom
    // history is dropped.
    const bool retainZoom = GtslZoomHistoryFloat->Count() > 0;
    if (S.lvwItems->SelCount() > 0) CheckExpandedLabs(S);
    // Items picked by hand replace a view, so the view is deselected and blocked. Calls made on
    // behalf of a view pass false to keep it.
    if (FromList) {
        S.ViewsTag = 9999999;
        S.lstViews->SetItemIndex(-1);
        S.SelCopy->Clear();
    }
    TSection& other = Other(S);
    // The shared time limits start as 0 and 9999999, reversed on purpose so that the first real
    // date replaces both. If the other section has items, the limits fall back to its own: with
    // highs of 300 here and 200 there, the shared high drops to 200. This section's limits are
    // reset after the comparison, which still needs the old ones.
    if (other.lvwItems->SelCount() == 0) {
        FGraphSetting->HighTime = 0;
        FGraphSetting->LowTime = 9999999;
    } else if (other.HighTime != 0) {
        if (other.HighTime < S.HighTime) FGraphSetting->HighTime = other.HighTime;
        if (other.LowTime > S.LowTime) FGraphSetting->LowTime = other.LowTime;
    }
    S.HighTime = 0;
    S.LowTime = 9999999;
    CheckToAddData(S, "SELECT");
    DisplayData(S.Name);
    if (S.lvwItems->SelCount() == 1 && other.lvwItems->SelCount() == 0) {
        GtslZoomHistoryFloat->Clear();
    } else if (retainZoom && GtslZoomHistoryFloat->Count() > 0) {
        const std::string last = GtslZoomHistoryFloat->Strings(GtslZoomHistoryFloat->Count() - 1);
        ZoomAll(rtl::StrToFloatDef(Piece(last, '^', 1), 0), rtl::StrToFloatDef(Piece(last, '^', 2), 0), false);
    }
    FWarning = false;
}

// Loads the data of items not loaded so far. The argument may be "SELECT", "ALL", a full key like
// "52^12" or a type alone like "52". With the fast cache active there is nothing to fetch.
void TfrmGraphs::CheckToAddData(TSection& S, const std::string& TypeToCheck) {
    if (FFastTrack) return;
    const std::string check = rtl::UpperCase(TypeToCheck);
    if (check == "SELECT" && FTop.lvwItems->SelCount() == 0 && FBottom.lvwItems->SelCount() == 0) return;
    // taken first: a lab test split by specimen changes the rows
    std::vector<std::pair<std::string, std::string>> taken;
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i) {
        ui::TListItem* row = S.lvwItems->Items()->Item(i);
        const std::string key = KeyOf(row);
        if (check == "ALL" || (check == "SELECT" && row->Selected()) || key == check ||
            (Piece(check, '^', 2).empty() && Piece(key, '^', 1) == check))
            taken.emplace_back(key, row->Caption());
    }
    // GtslCheck remembers which items were asked for, so selecting an item again costs no second
    // request. Lab tests go through LabData with a scratch list, which is emptied before the next
    // test is handled.
    for (const auto& [key, caption] : taken) {
        if (HasLine(*GtslCheck, key)) continue;
        GtslCheck->Add(key);
        if (Piece(key, '^', 1) == "63") {
            LabData(key, caption, S.Name, true);
            GtslScratchLab->Clear();
            continue;
        }
        TGraphLines data = rpcGetItemData(key, WQTimestamp, DFN());
        GtslData->AddStrings(data.get());
    }
}

void TfrmGraphs::chkItemsClick(TSection& S) { DisplayData(S.Name); }

// Setting the box fires its click handler when the value changes. If the box already has the value
// no click comes, so the handler is called directly and the panel height is brought into line
// either way.
void TfrmGraphs::SetDualViews(bool Value) {
    if (chkDualViews->Checked() != Value) chkDualViews->SetChecked(Value);  // its click follows
    else chkDualViewsClick();
}

void TfrmGraphs::chkDualViewsClick() {
    if (chkDualViews->Checked()) {
        FBottom.pnl->SetHeight(pnlMain->Height() / 2);
        lvwItemsClick(FTop, false);
    } else {
        // The bottom selection is removed and redrawn before the panel collapses; otherwise the
        // hidden items would go on counting in the shared time limits.
        FBottom.lvwItems->ClearSelection();
        lvwItemsClick(FBottom);
        FBottom.pnl->SetHeight(1);
    }
    // The menu item is tested because the check box exists before the popup menu has been built.
    if (mnuPopGraphDualViews) mnuPopGraphDualViews->SetChecked(chkDualViews->Checked());
    if (OnDualViewsChanged) OnDualViewsChanged();
}

// ---- views

std::string TfrmGraphs::ExpandTax(const std::string& profile) {
    // Replaces the taxonomy parts of a definition by the items they stand for. "52~12~|811.2~7~|"
    // keeps "52~12~|" and asks the server about taxonomy 7; an answer line "9000011;34" adds
    // "9000011~34~|". The first answer line is skipped. A definition without taxonomies comes back
    // unchanged, which CheckProfile uses as its test.
    if (profile.find("811.2~") == std::string::npos) return profile;
    std::string kept;
    rtl::TStringList taxonomies;
    for (int i = 1;; ++i) {
        const std::string part = Piece(profile, '|', i);
        if (part.empty()) break;
        if (part.find("811.2~") == std::string::npos) {
            kept += part + "|";
            continue;
        }
        if (Piece(part, '~', 1) == "0") break;
        taxonomies.Add(Piece(part, '~', 2));
    }
    if (taxonomies.Count() > 0) {
        TGraphLines answer = rpcTaxonomy(false, taxonomies);
        for (int i = 1; i < answer->Count(); ++i) {
            const std::string line = answer->Strings(i);
            kept += Piece(line, ';', 1) + "~" + Piece(line, ';', 2) + "~|";
        }
    }
    return kept;
}

// Makes sure a type needed by a view is displayed. A known source is switched on; an unknown one
// is added and its items are loaded. The flag is set to true on a change and is otherwise left
// alone, so one flag can collect the result of several calls.
void TfrmGraphs::LoadDisplayCheck(const std::string& typeofitem, bool& updated) {
    const std::string type = rtl::UpperCase(typeofitem);
    for (int i = 0; i < FSources.Count(); ++i) {
        std::string line = FSources.Strings(i);
        if (rtl::UpperCase(Piece(line, '^', 1)) != type) continue;
        if (Piece(line, '^', 3) != "1") {
            SetPiece(line, '^', 3, "1");
            FSources.SetStrings(i, line);
            updated = true;
        }
        return;
    }
    // the fast cache holds the type's items already, but it must be displayed for the view to
    // show them
    FSources.Add(type + "^" + FileNameX(type) + "^1");
    if (!FFastTrack) {
        TGraphLines items = rpcGetItems(type, DFN());
        GtslItems->AddStrings(items.get());
    }
    updated = true;
}

// Turns a view entry into "kind^name^definition" with the full definition, and switches on the
// sources it needs. Public and personal views are fetched by name, and a lab group becomes a list
// of tests: test 5 gives "63~5~|". Other kinds already carry their definition. Updated tells the
// caller that the rows must be rebuilt.
void TfrmGraphs::CheckProfile(std::string& aProfile, bool& Updated) {
    const std::string kind = Piece(aProfile, '^', 1), name = Piece(aProfile, '^', 2);
    std::string definition;
    if (kind == "-2" || kind == "-1") {
        rtl::TStrings* lines = kind == "-2" ? GetGraphProfiles(rtl::UpperCase(name), "1", 0, 0)
                                            : GetGraphProfiles(rtl::UpperCase(name), "0", 0, User ? User->RUR() : 0);
        for (int i = 0; lines && i < lines->Count(); ++i) definition += lines->Strings(i);
    } else if (kind == "-3") {
        rtl::TStrings* tests = GetATestGroup(rtl::StrToIntDef(Piece(aProfile, '^', 3), -1),
                                             rtl::StrToInt64Def(Piece(aProfile, '^', 4), 0));
        for (int i = 0; tests && i < tests->Count(); ++i) definition += "63~" + Piece(tests->Strings(i), '^', 1) + "~|";
    } else {
        definition = Piece(aProfile, '^', 3);
    }
    Updated = false;
    definition = rtl::UpperCase(definition);
    const std::string expanded = ExpandTax(definition);
    if (expanded != definition)
        for (const char* type : {"45DX", "45OP", "9000010.07", "9000010.18", "9000011"}) LoadDisplayCheck(type, Updated);
    aProfile = kind + "^" + name + "^" + expanded;
    for (int i = 1;; ++i) {
        const std::string part = Piece(expanded, '|', i);
        if (part.empty()) break;
        // A part names what it needs in three ways: "0~52" stands for the whole of type 52, a part
        // starting with "50.605" is a drug class and needs the four drug types below, and a part
        // such as "63~5" needs its own type.
        const std::string first = Piece(part, '~', 1);
        if (first == "0") LoadDisplayCheck(Piece(part, '~', 2), Updated);
        else if (first == "50.605")
            for (const char* type : {"52", "55", "55YQZ", "53.79"}) LoadDisplayCheck(type, Updated);
        else LoadDisplayCheck(first, Updated);
    }
}

// Writes the view's name into the View column of the rows that belong to it and an empty text into
// the others. The definition "0" of a heading blanks the column, while an empty definition leaves
// it as it is.
void TfrmGraphs::AssignProfile(const std::string& aProfile, TSection& S) {
    const std::string name = Piece(aProfile, '^', 2), definition = rtl::UpperCase(Piece(aProfile, '^', 3));
    if (definition.empty()) return;
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i) {
        ui::TListItem* row = S.lvwItems->Items()->Item(i);
        std::string view;
        if (definition != "0") {
            const std::string& values = ItemOf(row)->Values;
            view = ProfileNameOf(definition, name, Piece(values, '^', 1), Piece(values, '^', 2), Piece(values, '^', 6),
                                 [this](const std::string& ien) { return DCName(ien); });
        }
        row->SubItems()->SetStrings(1, view);
    }
}

// Selects the rows whose View cell is filled, so AssignProfile must have run before. It calls
// ItemsClick directly, past the limit in lvwItemsClick, and therefore tests MaxSelect itself. The
// rows are collected before the old selection is cleared.
void TfrmGraphs::AutoSelect(TSection& S) {
    std::vector<ui::TListItem*> rows;
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (!S.lvwItems->Items()->Item(i)->SubItems()->Strings(1).empty()) rows.push_back(S.lvwItems->Items()->Item(i));
    S.lvwItems->ClearSelection();
    // a view larger than the selection limit selects nothing
    if (static_cast<int>(rows.size()) <= FGraphSetting->MaxSelect)
        for (ui::TListItem* row : rows) row->SetSelected(true);
    ItemsClick(S, false);
}

// Applies the chosen view to a section. A heading, known by its empty first piece, clears the
// selection and the charts. For a view, the steps build on each other: get the definition, mark
// the rows, sort the marked ones to the top, then select them.
void TfrmGraphs::ViewsChange(TSection& S) {
    const int index = S.lstViews->ItemIndex();
    if (index < 0 || S.ViewsTag == 9999999) return;
    std::string entry = S.lstViews->Items()->Strings(index);
    if (Piece(entry, '^', 1).empty()) {
        S.HighTime = 0;
        S.LowTime = 9999999;
        S.memViews->Lines()->SetText("View Definition");
        S.lvwItems->ClearSelection();
        DisplayData(S.Name);
        S.ViewsTag = 0;
        return;
    }
    const std::string kind = Piece(entry, '^', 1);
    // A lab group is looked up even though its third piece is filled, because that piece holds the
    // group's ID and not a definition. The completed entry is a local copy; the list keeps the
    // short form, so the definition is fetched again next time.
    if (Piece(entry, '^', 3).empty() || kind == "-3") {
        bool updated = false;
        CheckProfile(entry, updated);
        // Newly displayed types need new rows. This has to come before AssignProfile, since the
        // rebuild would discard the names written into the View column.
        if (updated) cboDateRangeChange();
    }
    S.memViews->Lines()->SetText(Piece(entry, '^', 2) + ":\r\n" + Piece(entry, '^', 3));
    AssignProfile(entry, S);
    S.SortCol = 2;
    S.SortAscending = false;
    S.lvwItems->AlphaSort();
    S.SortedPlain = false;
    AutoSelect(S);
}

// Opens the views waiting in ViewPosition or, if none is set there, the ones named by ViewHint.
// Both are cleared on use, so a view is not forced on the user a second time. Position 0 means
// nothing to do. A waiting bottom view splits the window first.
void TfrmGraphs::ViewSelections() {
    for (TSection* s : {&FBottom, &FTop}) {
        if (s->ViewPosition == 0 && !s->ViewHint.empty())
            for (int i = 0; i < s->lstViews->Items()->Count(); ++i)
                if (Piece(s->lstViews->Items()->Strings(i), '^', 2) == s->ViewHint) {
                    s->ViewPosition = i;
                    break;
                }
        if (s->ViewPosition <= 0) continue;
        if (s == &FBottom && !chkDualViews->Checked()) {
            SetDualViews(true);
        }
        s->lvwItems->ClearSelection();
        s->lstViews->SetItemIndex(s->ViewPosition);
        s->ViewPosition = 0;
        s->ViewHint.clear();
        s->ViewsTag = 0;
        ViewsChange(*s);
    }
}

// Offers the top section's selected items to the dialog in the form of a view definition,
// "type~item~|".
void TfrmGraphs::btnGraphSelectionsClick() {
    rtl::TStringList selections;
    for (const std::string& key : SelectedKeys(FTop)) {
        std::string type = Piece(key, '^', 1), item = Piece(key, '^', 2);
        if (type == "63" && item.find('.') != std::string::npos) {
            // Of a lab test split by specimen, just the row with suffix 1 or 0 is passed on,
            // without the suffix. With "63^5.1" and "63^5.2" selected the dialog gets "63~5~|"
            // once.
            const std::string specimen = Piece(item, '.', 2);
            if (specimen != "1" && specimen != "0") continue;
            item = Piece(item, '.', 1);
        }
        selections.Add(type + "~" + item + "~|");
    }
    int position = FTop.ViewsTag != 9999999 ? FTop.ViewsTag : FBottom.ViewsTag;
    bool ok = false;
    std::string section, profile = "*", name;
    DialogGraphProfiles(ok, false, *FGraphSetting, &selections, true, position, DFN(), section, profile, name);
    if (!ok || section == "neither") return;
    // The lists are refilled first because the positions set below are used as indexes into them.
    FillViews();
    if (section == "bottom" || section == "both") FBottom.ViewPosition = position;
    if (section == "top" || section == "both") FTop.ViewPosition = position;
    ViewSelections();
}

// ---- settings

bool TfrmGraphs::MergedLabsSelected() const {
    // A lab row with the suffix 0, such as "63^5.0", counts as a merged test while MergeLabs is
    // on; one such row in either section is enough.
    if (!FGraphSetting || !FGraphSetting->MergeLabs) return false;
    for (const TSection* s : {&FTop, &FBottom})
        for (const std::string& key : SelectedKeys(*s))
            if (Piece(key, '^', 1) == "63" && Piece(Piece(key, '^', 2), '.', 2) == "0") return true;
    return false;
}

void TfrmGraphs::InfoMessage(const std::string& aCaption, ui::TColor aColor, bool Value) {
    pnlInfo->SetCaption(aCaption);
    pnlInfo->SetColor(aColor);
    pnlInfo->SetVisible(Value);
    pnlHeader->SetVisible(Value);
}

void TfrmGraphs::btnChangeSettingsClick() {
    const int oldFunction = SpecialFunction;
    // A copy of the values that affect the charts, taken before the dialog changes the setting in
    // place. Comparing with it afterwards avoids a rebuild when nothing relevant was changed.
    struct {
        int MaxGraphs, MaxSelect, MinGraphHeight, SortColumn;
        bool MergeLabs, FixedDateRange;
    } before{FGraphSetting->MaxGraphs, FGraphSetting->MaxSelect, FGraphSetting->MinGraphHeight,
             FGraphSetting->SortColumn, FGraphSetting->MergeLabs, FGraphSetting->FixedDateRange};
    // The lower bound for the selection limit is the larger of the two current selections and at
    // least 1: with 4 items selected above and 7 below it is 7.
    FGraphSetting->MaxSelectMin = std::max({FTop.lvwItems->SelCount(), FBottom.lvwItems->SelCount(), 1});
    rtl::TStringList sourcesBefore;
    sourcesBefore.Assign(&FSources);
    bool ok = false;
    std::string settings;
    int conv = SpecialFunction;
    DialogGraphSettings(Font()->Size(), ok, *FGraphSetting, settings, conv, &FSources);
    if (!ok) return;
    if (!settings.empty()) SetCurrentSetting(settings);
    SpecialFunction = conv;
    if (SpecialFunction > 0) InfoMessage(SpecialWarning, ui::clCream, true);
    else InfoMessage("", ui::clCream, false);
    // Comes after the special function message so that both can be shown: the text already in the
    // visible panel is kept and this warning is added to it.
    if (MergedLabsSelected())
        InfoMessage(pnlInfo->Visible() ? pnlInfo->Caption() + " " + MergedWarning : MergedWarning, ui::clCream, true);
    StayOnTop();
    bool update = SpecialFunction != oldFunction;
    for (int i = 0; i < FSources.Count(); ++i) {
        std::string line = FSources.Strings(i);
        if (!line.empty() && line[0] == '*') {
            // A leading "*" piece marks a source added in the dialog. It is removed to restore the
            // usual form, so "*^52^Name^1" becomes "52^Name^1"; the lookups by type need the type
            // in piece 1.
            line = Pieces(line, '^', 2, 4);
            FSources.SetStrings(i, line);
            if (!update && !FFastItems) {
                TGraphLines items = rpcGetItems(Piece(line, '^', 1), DFN());
                GtslItems->AddStrings(items.get());
            }
            update = true;
            continue;
        }
        // Once a rebuild is certain the comparison can be left out, but the loop goes on, because
        // later lines may still carry the mark that has to be removed.
        if (update) continue;
        for (int j = 0; j < sourcesBefore.Count(); ++j) {
            if (Piece(sourcesBefore.Strings(j), '^', 1) != Piece(line, '^', 1)) continue;
            const bool was = Piece(sourcesBefore.Strings(j), '^', 3) != "0" && !Piece(sourcesBefore.Strings(j), '^', 3).empty();
            if (was != (Piece(line, '^', 3) == "1")) update = true;
        }
    }
    if (!update)
        update = before.MaxGraphs != FGraphSetting->MaxGraphs || before.MaxSelect != FGraphSetting->MaxSelect ||
                 before.MinGraphHeight != FGraphSetting->MinGraphHeight ||
                 before.SortColumn != FGraphSetting->SortColumn || before.MergeLabs != FGraphSetting->MergeLabs ||
                 before.FixedDateRange != FGraphSetting->FixedDateRange;
    if (update) cboDateRangeChange();
    // Merging or splitting lab tests changes which rows exist, so the selections are positioned
    // again after the rebuild has produced the new rows.
    if (update && before.MergeLabs != FGraphSetting->MergeLabs) {
        PositionSelections(FTop.lvwItems);
        PositionSelections(FBottom.lvwItems);
    }
    ChangeStyle();
    // A section left without selected items also loses its highlighted view, which would otherwise
    // name a view that is not drawn.
    for (TSection* s : {&FTop, &FBottom})
        if (s->lvwItems->SelCount() == 0) s->lstViews->SetItemIndex(-1);
}

}  // namespace zelt
