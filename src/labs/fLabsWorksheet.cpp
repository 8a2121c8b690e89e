// The labs tab's worksheet (a table of chosen tests with one test charted) and the single-test
// graph, with the chart's options and menu.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "labs/fLabs.h"
#include "labs/rLabs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Fetches lab results for a list of tests and draws them as a grid with comments or as a chart of
// one test; a second path fetches and charts a single test. RunWorksheet keeps its reply in
// uWorksheet, and changing the layout or the charted test redraws from that copy without another
// call. RunGraph draws straight from its own reply. Both paths share one chart, its three series
// and memLab, so each resets the axis and the memo before drawing. Whether pnlWorksheet is visible
// decides which check boxes the chart menu works on. A click leaves its target in uPointClicked,
// uClickedDate and the chart's hint for popDetailsClick and the menu.
constexpr const char* NotGraphed = "Results may be available, but cannot be graphed. Please try an alternate view.";
constexpr const char* ZoomHint =
    "To Zoom, hold down the mouse button while dragging an area to be enlarged.\r\n"
    "To Zoom Back drag to the upper left. You can also use the actions on the right mouse button.";

// A missing or non-numeric piece counts as 0, so a short or textual header reads as an empty block
// instead of failing.
int Count(const std::string& Line, int PieceNum) { return rtl::StrToIntDef(Piece(Line, '^', PieceNum), 0); }

// A worksheet date: with its time unless the lab patch says the host sent a day only.
std::string GridDate(const std::string& WQ) {
    const rtl::TDateTime value = WQToDateTime(WQ);
    // A zero date means there is none to show, so the cell stays blank.
    if (value == 0) return "";
    // Fewer than 8 characters is taken as a day without a time. Without the patch such a date
    // still gets its time part, shown as 00:00.
    if (WQ.size() < 8 && LabPatchInstalled()) return rtl::FormatDateTime("mm/dd/yy", value);
    return rtl::FormatDateTime("mm/dd/yy hh:nn", value);
}

// The block the tables show: the whole reply's first block, or the abnormal block after it.
struct TBlock {
    int First = 0;   // the header's line
    int Tests = 0, Collections = 0, Values = 0;
};

TBlock ChosenBlock(const rtl::TStrings& Data, bool Abnormal) {
    TBlock block;
    if (Data.Count() == 0) return block;
    block.Tests = Count(Data[0], 1);
    block.Collections = Count(Data[0], 2);
    block.Values = Count(Data[0], 3);
    const int second = 1 + block.Tests + block.Collections + block.Values;
    // without abnormal values (no block, or one with none) the whole table shows
    const int testSpecimens = Count(Data[0], 4);   // where the blocks end
    // A 0 in piece 4 means the header gives no end for the blocks, so only the reply's length
    // limits the search.
    if (Abnormal && block.Values > 0 && second < Data.Count() && (testSpecimens == 0 || second < testSpecimens) &&
        Count(Data[second], 3) > 0) {
        block.First = second;
        block.Tests = Count(Data[second], 1);
        block.Collections = Count(Data[second], 2);
        block.Values = Count(Data[second], 3);
    }
    return block;
}

// Widths are given for font size 8 and grow in proportion: 60 pixels at size 10 become 75.
int FontScaled(int Pixels) { return static_cast<int>(std::lround(Pixels * static_cast<double>(MainFontSize()) / 8)); }

}  // namespace

// ---- the worksheet

void TfrmLabs::RunWorksheet(double End, double Start) {
    // The view is reset before the call. chkAbnormal in particular must be cleared before HGrid or
    // VGrid runs, because they ask it which block to show.
    chtChart->BottomAxis()->SetAutomatic(true);
    chkZoom->SetChecked(false);
    chkAbnormal->SetChecked(false);
    memLab->Clear();
    pnlChart->SetCaption("");
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    // The specimen's number is the first piece of the label's caption, and with no patient the DFN
    // goes out empty.
    TLabLines reply = Worksheet(dfn, Piece(lblSpecimen->Caption(), '^', 1), *lstTests->Items(), Start, End);
    // The reply is freed when this method ends, so later redraws need this copy.
    uWorksheet.Assign(reply.get());
    grdLab->SetVisible(true);
    if (ragHorV->ItemIndex() == 1) VGrid(uWorksheet);
    else HGrid(uWorksheet);
    // The list must be filled before ragCorGClick runs, since that selects the first entry and
    // charts it when the graph is showing.
    GraphList(uWorksheet);
    GridComments(uWorksheet);
    ragCorGClick(this);
}

void TfrmLabs::HGrid(const rtl::TStrings& Data) {
    // Lays the block out with a row for each collection and a column for each test. Columns 0 and
    // 1 hold the date and specimen, so test t sits in column t + 1 and collection r in row r.
    const TBlock b = ChosenBlock(Data, chkAbnormal->Checked());
    // An empty block still gets one column and one row beyond the fixed ones, which leaves room
    // for the "no results" text.
    grdLab->SetColCount(b.Tests == 0 ? 3 : b.Tests + 2);
    grdLab->SetRowCount(b.Collections == 0 ? 2 : b.Collections + 1);
    grdLab->SetFixedCols(2);
    grdLab->SetFixedRows(1);
    grdLab->SetDefaultColWidth(FontScaled(60));
    grdLab->SetColWidths(0, FontScaled(80));
    // Blanks every cell first, because the reply has lines only for cells with a value and older
    // text would otherwise stay in the gaps.
    for (int r = 0; r < grdLab->RowCount(); ++r)
        for (int c = 0; c < grdLab->ColCount(); ++c) grdLab->SetCells(c, r, "");
    grdLab->SetCells(0, 0, "Date/Time");
    grdLab->SetCells(1, 0, "Specimen");
    for (int t = 1; t <= b.Tests && b.First + t < Data.Count(); ++t)
        grdLab->SetCells(t + 1, 0, Piece(Data[b.First + t], '^', 3));
    if (b.Collections == 0) grdLab->SetCells(0, 1, "no results");
    // The first collection line comes right after the block's tests. The loops also stop at the
    // end of the reply, in case the header promises more lines than arrived.
    const int collections = b.First + b.Tests + 1;
    for (int r = 1; r <= b.Collections && collections + r - 1 < Data.Count(); ++r) {
        const std::string& line = Data[collections + r - 1];
        grdLab->SetCells(0, r, GridDate(Piece(line, '^', 2)));
        grdLab->SetCells(1, r, MixedCase(Piece(line, '^', 4)) + "  " + Piece(line, '^', 5));
    }
    const int values = collections + b.Collections;
    for (int v = 0; v < b.Values && values + v < Data.Count(); ++v) {
        const std::string& line = Data[values + v];
        // A value line names its cell by collection and test number within the block: "2^3^140"
        // goes to row 2, column 4. The check below drops lines with a missing number, which would
        // land on the headings.
        const int row = Count(line, 1), col = Count(line, 2) + 1;
        if (row > 0 && col > 1) grdLab->SetCells(col, row, Piece(line, '^', 3) + " " + Piece(line, '^', 4));
    }
}

void TfrmLabs::VGrid(const rtl::TStrings& Data) {
    // The same block as in HGrid, turned on its side: collection c is column c, and test t is row
    // t + 1 below the date and specimen rows. A change to the reply's layout has to be made in
    // both methods.
    const TBlock b = ChosenBlock(Data, chkAbnormal->Checked());
    grdLab->SetColCount(b.Collections == 0 ? 2 : b.Collections + 1);
    grdLab->SetRowCount(b.Tests == 0 ? 3 : b.Tests + 2);
    grdLab->SetFixedCols(1);
    grdLab->SetFixedRows(2);
    grdLab->SetDefaultColWidth(FontScaled(80));
    grdLab->SetColWidths(0, FontScaled(60));
    for (int r = 0; r < grdLab->RowCount(); ++r)
        for (int c = 0; c < grdLab->ColCount(); ++c) grdLab->SetCells(c, r, "");
    grdLab->SetCells(0, 0, "Date/Time");
    grdLab->SetCells(0, 1, "Specimen");
    for (int t = 1; t <= b.Tests && b.First + t < Data.Count(); ++t)
        grdLab->SetCells(0, t + 1, Piece(Data[b.First + t], '^', 3));
    if (b.Collections == 0) grdLab->SetCells(1, 0, "no results");
    const int collections = b.First + b.Tests + 1;
    for (int c = 1; c <= b.Collections && collections + c - 1 < Data.Count(); ++c) {
        const std::string& line = Data[collections + c - 1];
        grdLab->SetCells(c, 0, GridDate(Piece(line, '^', 2)));
        grdLab->SetCells(c, 1, MixedCase(Piece(line, '^', 4)) + " " + Piece(line, '^', 5));
    }
    const int values = collections + b.Collections;
    for (int v = 0; v < b.Values && values + v < Data.Count(); ++v) {
        const std::string& line = Data[values + v];
        // Here the collection number gives the column and the test number the row, so "2^3^140"
        // goes to column 2, row 4.
        const int col = Count(line, 1), row = Count(line, 2) + 1;
        if (col > 0 && row > 1) grdLab->SetCells(col, row, Piece(line, '^', 3) + " " + Piece(line, '^', 4));
    }
}

void TfrmLabs::GraphList(const rtl::TStrings& Data) {
    // Builds one entry for each chosen test, in the order of lstTests, as "test^name
    // (Specimen)^specimen^units^low^high". WorksheetChart relies on these positions.
    lstTestGraph->Clear();
    if (Data.Count() == 0) return;
    const std::string& header = Data[0];
    // Pieces 4 and 5 bound the test-and-specimen lines; the end line is not included. If piece 4
    // is missing, first is 0 and the loop below never starts.
    const int first = Count(header, 4), end = Count(header, 5);
    for (int i = 0; i < lstTests->Items()->Count(); ++i) {
        const std::string test = lstTests->Items()->Strings(i);
        std::string line = test;
        for (int j = first; j > 0 && j < end && j < Data.Count(); ++j) {
            // The first line for the test wins. A test without one keeps its plain entry, with no
            // specimen, units or limits added.
            if (Piece(Data[j], '^', 1) != Piece(test, '^', 1)) continue;
            line = Piece(test, '^', 1) + "^" + Piece(test, '^', 2) + " (" + MixedCase(Piece(Data[j], '^', 2)) + ")^" +
                   Pieces(Data[j], '^', 3, 6);
            break;
        }
        lstTestGraph->Items()->Add(line);
    }
}

void TfrmLabs::GridComments(const rtl::TStrings& Data) {
    memLab->Clear();
    if (Data.Count() == 0) return;
    // Comments run from the line named in piece 5 to the end of the reply. A missing or too small
    // number becomes 1, so the header itself is never shown but all the text after it is.
    int first = rtl::StrToIntDef(Piece(Data[0], '^', 5), 1);
    if (first < 1) first = 1;
    for (int i = first; i < Data.Count(); ++i) memLab->Lines()->Add(Data[i]);
    // A reply of only a header leaves the memo empty instead of claiming there are no comments.
    if (memLab->Lines()->Count() == 0 && Data.Count() > 1) memLab->Lines()->Add("<No comments on specimens.>");
    memLab->SetSelStart(0);
}

void TfrmLabs::ragHorVClick(rtl::TObject*) {
    // Redraws from the kept reply; before the first worksheet arrives there is nothing to lay out.
    if (uWorksheet.Count() == 0) return;
    if (ragHorV->ItemIndex() == 1) VGrid(uWorksheet);
    else HGrid(uWorksheet);
}

void TfrmLabs::ragCorGClick(rtl::TObject*) {
    // Switches the lower part between the chart (index 1) and the comments. The chart options are
    // enabled only while the chart is showing.
    const bool graph = ragCorG->ItemIndex() == 1;
    chkZoom->SetEnabled(graph);
    chk3D->SetEnabled(graph);
    chkValues->SetEnabled(graph);
    if (graph) {
        // The chart is shared with the single-test graph, which has its own boxes, so this view's
        // 3D and value settings are applied again.
        chk3DClick(this);
        chkValuesClick(this);
        pnlRightBottom->SetVisible(false);
        pnlChart->SetAlign(ui::alBottom);
        pnlChart->SetHeight(pnlRight->Height() / 2);
        // The panel is shown before charting because WorksheetChart keeps a zoomed range only when
        // the panel is visible.
        pnlChart->SetVisible(true);
        if (lstTestGraph->ItemIndex() < 0 && lstTestGraph->Items()->Count() > 0) lstTestGraph->SetItemIndex(0);
        lstTestGraphClick(this);
    } else {
        pnlChart->SetVisible(false);
        PlaceGridPart(pnlRight->Height() * 5 / 6);
        pnlRightBottom->SetVisible(true);
    }
}

void TfrmLabs::lstTestGraphClick(rtl::TObject*) {
    if (lstTestGraph->ItemIndex() < 0) return;
    WorksheetChart(lstTestGraph->Items()->Strings(lstTestGraph->ItemIndex()), uWorksheet);
}

void TfrmLabs::GetStartStop(double& Start, double& Stop, const rtl::TStrings& Data) {
    Start = Stop = 0;
    if (Data.Count() == 0) return;
    const int tests = Count(Data[0], 1), collections = Count(Data[0], 2);
    if (collections == 0 || tests + collections >= Data.Count()) return;
    Start = WQToDateTime(Piece(Data[tests + 1], '^', 2));
    Stop = WQToDateTime(Piece(Data[tests + collections], '^', 2));
}

void TfrmLabs::WorksheetChart(const std::string& TestLine, const rtl::TStrings& Data) {
    double keptMin = 0, keptMax = 0;
    // While zooming is on, choosing another test keeps the same date window so the two can be
    // compared. The range is read before the series are cleared, since an automatic axis follows
    // its data.
    const bool keep = chkZoom->Checked() && chtChart->Visible() && pnlChart->Visible();
    if (keep) chtChart->BottomAxis()->Range(keptMin, keptMax);
    serTest->Clear();
    serHigh->Clear();
    serLow->Clear();
    if (keep) {
        chtChart->UndoZoom();
        // This has to follow UndoZoom: chtChartUndoZoom puts the axis back on automatic, which
        // would discard a range set earlier.
        chtChart->BottomAxis()->SetMinMax(keptMin, keptMax);
    } else {
        chtChart->BottomAxis()->SetAutomatic(true);
    }
    if (Data.Count() == 0) return;
    const std::string test = Piece(TestLine, '^', 1), specimen = Piece(TestLine, '^', 3);
    const std::string units = Piece(TestLine, '^', 4), low = Piece(TestLine, '^', 5), high = Piece(TestLine, '^', 6);
    const int tests = Count(Data[0], 1), collections = Count(Data[0], 2), values = Count(Data[0], 3);
    // Value lines refer to a test by its position in the block, not by its identifier, so the
    // position is looked up first. It stays 0 if the test is not in the reply.
    int testNumber = 0;
    for (int t = 1; t <= tests && t < Data.Count(); ++t)
        if (Piece(Data[t], '^', 2) == test) {
            testNumber = t;
            break;
        }
    double start = 0, stop = 0;
    GetStartStop(start, stop, Data);
    int lines = 0;
    // Each numeric limit becomes a flat line of two points. The count of limits drawn decides
    // below whether the chart is shown at all.
    if (OkFloatValue(high)) {
        serHigh->SetTitle("Ref High " + high);
        serHigh->AddXY(start, rtl::StrToFloatDef(high, 0));
        serHigh->AddXY(stop, rtl::StrToFloatDef(high, 0));
        ++lines;
    }
    if (OkFloatValue(low)) {
        serLow->SetTitle("Ref Low " + low);
        serLow->AddXY(start, rtl::StrToFloatDef(low, 0));
        serLow->AddXY(stop, rtl::StrToFloatDef(low, 0));
        ++lines;
    }
    // A limit this test lacks is switched off; its title may still be the previous test's.
    serHigh->SetActive(serHigh->Count() > 0);
    serLow->SetActive(serLow->Count() > 0);
    chtChart->Legend()->SetColor(grdLab->Color());
    chtChart->LeftAxis()->Title()->SetText(units);
    serTest->SetTitle(Piece(TestLine, '^', 2));
    // The values are taken from the whole table, even when the grid is showing only the abnormal
    // block.
    const int valueStart = tests + collections + 1;
    for (int v = 0; v < values && valueStart + v < Data.Count(); ++v) {
        const std::string& line = Data[valueStart + v];
        // The test against 0 keeps a line without a test number from matching a test that was not
        // found.
        if (Count(line, 2) != testNumber || testNumber == 0) continue;
        const int collection = Count(line, 1);
        if (collection < 1 || collection > collections) continue;
        const std::string& col = Data[tests + collection];
        // The same test may have been done on several specimens, but the units and limits belong
        // to one, so only that specimen's results are plotted.
        if (Piece(col, '^', 3) != specimen) continue;
        const std::string value = Piece(line, '^', 3);
        // Textual results are skipped, as the conversion's default would plot them at 0.
        if (!OkFloatValue(value)) continue;
        serTest->AddXY(WQToDateTime(Piece(col, '^', 2)), rtl::StrToFloatDef(value, 0));
    }
    // The chart needs at least one point and one limit. With no points the panel says no results
    // can be graphed; with points but no limit it refers the user to another view. A hidden chart
    // also means the next test starts on an automatic axis.
    if (serTest->Count() > 0 && lines > 0) {
        chtChart->SetVisible(true);
        lblGraph->SetVisible(false);
        pnlChart->SetCaption("");
    } else {
        lblGraph->SetCaption(NotGraphed);
        lblGraph->SetVisible(true);
        chtChart->SetVisible(false);
        if (serTest->Count() == 0 || lines > 0)
            pnlChart->SetCaption("<No results can be graphed for " + Piece(TestLine, '^', 2) + " in this date range.>");
        else
            pnlChart->SetCaption("<Results for " + serTest->Title() + " are not graphed. Please use an alternate view.> ");
    }
    // With zooming off, the full range is shown, drawn back slightly to leave a margin around the
    // outermost points.
    if (!chkZoom->Checked()) {
        chtChart->UndoZoom();
        chtChart->ZoomPercent(99);
    }
}

void TfrmLabs::chkValuesClick(rtl::TObject*) { serTest->Marks()->SetVisible(chkValues->Checked()); }
void TfrmLabs::chk3DClick(rtl::TObject*) { chtChart->SetView3D(chk3D->Checked()); }

void TfrmLabs::chkZoomClick(rtl::TObject*) {
    chtChart->SetAllowZoom(chkZoom->Checked());
    // Turning zoom off returns to the same full view with margin that WorksheetChart sets.
    if (!chkZoom->Checked()) {
        chtChart->UndoZoom();
        chtChart->ZoomPercent(99);
    }
}

// ---- the single-test graph

void TfrmLabs::ShowNotGraphed(const std::string& PanelText) {
    // Puts the message in both the label and the panel's caption and hides the chart, so an
    // earlier test's graph cannot be taken for this one.
    lblGraph->SetCaption(NotGraphed);
    lblGraph->SetVisible(true);
    chtChart->SetVisible(false);
    pnlChart->SetCaption(PanelText + NotGraphed);
}

void TfrmLabs::RunGraph(double End, double Start) {
    chtChart->BottomAxis()->SetAutomatic(true);
    chkGraphZoom->SetChecked(false);
    memLab->Clear();
    pnlChart->SetCaption("");
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    TLabLines reply = GetChart(dfn, Piece(lblSpecimen->Caption(), '^', 1), Piece(lblSingleTest->Caption(), '^', 1),
                               Start, End);
    const std::string test = Piece(lblSingleTest->Caption(), '^', 2);
    const std::string specimen = Piece(lblSpecimen->Caption(), '^', 2);
    // A header alone holds no results. The series are emptied too, because the hidden chart would
    // otherwise keep the previous test's points.
    if (reply->Count() < 2) {
        serTest->Clear();
        serHigh->Clear();
        serLow->Clear();
        // For specimen number 0 the message leaves out the specimen's name.
        if (Piece(lblSpecimen->Caption(), '^', 1) == "0")
            ShowNotGraphed("<No results can be graphed for " + test + " in this date range.> ");
        else
            ShowNotGraphed("<No results can be graphed for " + test + " (" + specimen + ") in this date range.> ");
        return;
    }
    chtChart->SetVisible(true);
    GraphChart(lblSingleTest->Caption(), *reply);
    const int n = Count((*reply)[0], 1);
    for (int i = n + 1; i < reply->Count(); ++i) memLab->Lines()->Add((*reply)[i]);
    if (memLab->Lines()->Count() == 0) memLab->Lines()->Add("<No comments on specimens.>");
    memLab->SetSelStart(0);
    lblGraph->SetVisible(false);
}

void TfrmLabs::GraphChart(const std::string& TestItem, const rtl::TStrings& Data) {
    // Reads the header as count, specimen, high, low and units. High comes before low here, the
    // reverse of the entries GraphList builds. Unlike WorksheetChart, it plots results even when
    // there are no limits.
    if (Data.Count() == 0) return;
    const std::string& header = Data[0];
    const int n = Count(header, 1);
    if (n == 0) return;
    chtChart->Legend()->SetColor(grdLab->Color());
    serTest->Clear();
    serHigh->Clear();
    serLow->Clear();
    const std::string high = Piece(header, '^', 3), low = Piece(header, '^', 4);
    const double first = WQToDateTime(Piece(Data[1], '^', 1));
    const double last = WQToDateTime(Piece(Data[std::min(n, Data.Count() - 1)], '^', 1));
    // a limit that is no number is left off the chart, never drawn at 0
    if (!high.empty() && OkFloatValue(high)) {
        serHigh->AddXY(first, rtl::StrToFloatDef(high, 0));
        serHigh->AddXY(last, rtl::StrToFloatDef(high, 0));
    }
    if (!low.empty() && OkFloatValue(low)) {
        serLow->AddXY(first, rtl::StrToFloatDef(low, 0));
        serLow->AddXY(last, rtl::StrToFloatDef(low, 0));
    }
    serHigh->SetActive(serHigh->Count() > 0);
    serLow->SetActive(serLow->Count() > 0);
    chtChart->LeftAxis()->Title()->SetText(Piece(header, '^', 5));
    // The specimen goes in brackets because the details text cuts the title at the first "(".
    serTest->SetTitle(Piece(TestItem, '^', 2) + "  (" + MixedCase(Piece(header, '^', 2)) + ")");
    serHigh->SetTitle("Ref High " + high);
    serLow->SetTitle("Ref Low " + low);
    for (int i = 1; i <= n && i < Data.Count(); ++i) {
        const std::string value = Piece(Data[i], '^', 2);
        const double when = WQToDateTime(Piece(Data[i], '^', 1));
        if (when == 0 || !OkFloatValue(value)) continue;   // not a number: not a point at 0
        serTest->AddXY(when, rtl::StrToFloatDef(value, 0));
    }
}

void TfrmLabs::chkGraphValuesClick(rtl::TObject*) { serTest->Marks()->SetVisible(chkGraphValues->Checked()); }
void TfrmLabs::chkGraph3DClick(rtl::TObject*) { chtChart->SetView3D(chkGraph3D->Checked()); }

void TfrmLabs::chkGraphZoomClick(rtl::TObject*) {
    // Only the single-test view explains zooming, so the hint appears and disappears with the box.
    chtChart->SetAllowZoom(chkGraphZoom->Checked());
    if (chkGraphZoom->Checked()) {
        lblGraphInfo->SetCaption(ZoomHint);
        lblGraphInfo->SetVisible(true);
    } else {
        chtChart->UndoZoom();
        lblGraphInfo->SetVisible(false);
    }
}

// These three choose the option box of the view that is showing, so one chart menu serves both
// views.
ui::TCheckBox* TfrmLabs::ValuesBox() const { return pnlWorksheet->Visible() ? chkValues : chkGraphValues; }
ui::TCheckBox* TfrmLabs::Box3D() const { return pnlWorksheet->Visible() ? chk3D : chkGraph3D; }
ui::TCheckBox* TfrmLabs::ZoomBox() const { return pnlWorksheet->Visible() ? chkZoom : chkGraphZoom; }

void TfrmLabs::popChartPopup(rtl::TObject*) {
    // The menu is brought into line with the boxes each time it opens, since they can also be
    // changed directly.
    popValues->SetChecked(ValuesBox()->Checked());
    pop3D->SetChecked(Box3D()->Checked());
    popZoom->SetChecked(ZoomBox()->Checked());
    // Going back is offered only when zoom is on and the axis no longer has its automatic range.
    popZoomBack->SetEnabled(ZoomBox()->Checked() && !chtChart->BottomAxis()->Automatic());
    // The hint doubles as a record of what was clicked: a point or the legend sets it, and any
    // other spot leaves it empty and the item disabled.
    if (!chtChart->Hint().empty()) {
        popDetails->SetCaption(chtChart->Hint());
        popDetails->SetEnabled(true);
    } else {
        popDetails->SetCaption("Details");
        popDetails->SetEnabled(false);
    }
}

namespace {

void Toggle(ui::TCheckBox* Box) { Box->SetChecked(!Box->Checked()); }

}  // namespace

void TfrmLabs::popValuesClick(rtl::TObject*) {
    // The box changes first because the handler reads its state. The handlers apply that state and
    // do not flip it, so running one twice gives the same result. pop3DClick and popZoomClick work
    // the same way.
    Toggle(ValuesBox());
    if (pnlWorksheet->Visible()) chkValuesClick(this);
    else chkGraphValuesClick(this);
}

void TfrmLabs::pop3DClick(rtl::TObject*) {
    Toggle(Box3D());
    if (pnlWorksheet->Visible()) chk3DClick(this);
    else chkGraph3DClick(this);
}

void TfrmLabs::popZoomClick(rtl::TObject*) {
    Toggle(ZoomBox());
    if (pnlWorksheet->Visible()) chkZoomClick(this);
    else chkGraphZoomClick(this);
}

void TfrmLabs::popZoomBackClick(rtl::TObject*) { chtChart->UndoZoom(); }
void TfrmLabs::popCopyClick(rtl::TObject*) { chtChart->CopyToClipboardBitmap(); }

void TfrmLabs::chtChartMouseDown(rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    // Forgets the last target at each press. The series and legend handlers then set it again if
    // the press hit one of them, so they have to run after this.
    chtChart->SetHint("");
    uPointClicked = 0;
}

void TfrmLabs::chtChartClickSeries(ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button) {
    // The limit lines have no results behind them, so clicks on them are ignored.
    if (Series != serTest) return;
    uClickedDate = Series->XValue(ValueIndex);
    chtChart->SetHint("Details - Lab results for " + rtl::FormatDateTime("dddd, mmmm d, yyyy", uClickedDate) + "...");
    // Stored one higher than the index, so that the first point is 1 and 0 can mean no point.
    uPointClicked = ValueIndex + 1;
    // A left click opens the details at once; other buttons leave the target set for the menu.
    if (Button == ui::mbLeft) popDetailsClick(this);
}

void TfrmLabs::chtChartClickLegend(ui::TMouseButton Button) {
    chtChart->SetHint("Details - for " + Piece(serTest->Title(), '(', 1) + "...");
    // With 0 here, popDetailsClick reports the test over the visible dates instead of a single
    // day.
    uPointClicked = 0;
    if (Button != ui::mbRight) popDetailsClick(this);
}

// Without this the axis would stay fixed and the menu would still offer to zoom back.
void TfrmLabs::chtChartUndoZoom(rtl::TObject*) { chtChart->BottomAxis()->SetAutomatic(true); }

void TfrmLabs::popDetailsClick(rtl::TObject*) {
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    // Restores the cursor on both ways out, and also if a call throws.
    rtl::TScopeExit cursor([] {
        if (ui::Screen) ui::Screen->SetCursor(ui::crDefault);
    });
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const std::string name = Patient ? Patient->Name() : std::string();
    rtl::TStringList text;
    if (uPointClicked > 0) {
        // The whole part of a date value is its day, so a point at 45000.6 asks for 45000 to
        // 45001. The report covers all results of that day, not just the charted test.
        const rtl::TDateTime day = std::floor(uClickedDate);
        const std::string dayText = rtl::FormatDateTime("dddd, mmmm d, yyyy", day);
        StatusText("Retrieving data for " + dayText + "...");
        Interim(&text, dfn, "QBWZWR INTERIM", DateTimeToWQDateTime(day), DateTimeToWQDateTime(day + 1));
        StatusText("");
        ReportBox(&text, "Lab results on " + name + " for " + dayText, true);
        return;
    }
    const std::string title = serTest->Title();
    rtl::TStringList tests;
    // The entry selected in lstTestGraph is used first; the single test's label serves when none
    // is selected.
    if (lstTestGraph->ItemIndex() >= 0) tests.Add(Piece(lstTestGraph->Items()->Strings(lstTestGraph->ItemIndex()), '^', 1));
    else tests.Add(Piece(lblSingleTest->Caption(), '^', 1));
    double lo = 0, hi = 0;
    // The axis gives the range now in view, so zooming in narrows the report as well.
    chtChart->BottomAxis()->Range(lo, hi);
    StatusText("Retrieving data for " + title + "...");
    TLabLines lines = InterimSelect(dfn, tests, DateTimeToWQDateTime(lo), DateTimeToWQDateTime(hi));
    StatusText("");
    // Cutting at "(" leaves the space before it: "Glucose (Serum)" gives "Glucose results on" and
    // the name.
    ReportBox(lines.get(), Piece(title, '(', 1) + "results on " + name, true);
}

}  // namespace zelt
