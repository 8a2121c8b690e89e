// Graph reports on the Reports tab: the graph window embedded in the right-hand panel over the
// demo store's graph data, its control panel, its buttons and its print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphReportFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// The first two reports ask QBWGRPC RPTPARAM for entries 1 and 2. The third has no entry number
// and asks nothing. The last is plain text and is used to leave the graph window.
constexpr const char* RenalAndVitals = "Graph: Renal Function and Vital Signs";
constexpr const char* VitalSigns = "Graph: Vital Signs";
constexpr const char* OfYourChoice = "Graph: Items of Your Choice";
constexpr const char* TextReport = "Dietetics Profile";

TEST_F(GraphReportTest, AGraphReportEmbedsTheWindowWithTheReportsViewsInBothSections) {
    Run(Reports(), RenalAndVitals);
    TfrmGraphs* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Reports()->GraphFormActive);
    EXPECT_EQ(window->Parent(), Reports()->pnlRight);
    EXPECT_EQ(window->Align(), ui::alClient);
    EXPECT_FALSE(window->Floating());
    EXPECT_EQ(window->pnlMain->BevelInner(), ui::bvLowered);
    EXPECT_EQ(window->pnlMain->BevelOuter(), ui::bvRaised);
    // SentTo gives the parameters of the latest call of that name, so a later test sees only "2"
    // here after entry 1 had been asked for twice.
    EXPECT_EQ(SentTo("QBWGRPC RPTPARAM"), Lines({"1"}));
    EXPECT_EQ(window->ReportIEN, 0) << "the report's entry number is used once by Initialize";
    EXPECT_EQ(SelectedView(window->FTop), "Renal Function");
    EXPECT_EQ(SelectedView(window->FBottom), "Vital Signs");
    EXPECT_TRUE(window->chkDualViews->Checked());
    EXPECT_TRUE(Reports()->chkDualViews->Checked()) << "the tab's Split Views follows the window's";
    EXPECT_GT(window->FTop.lvwItems->SelCount(), 0);
    EXPECT_GT(window->FBottom.lvwItems->SelCount(), 0);
    EXPECT_FALSE(window->FTop.Charts.empty());
    EXPECT_FALSE(window->FBottom.Charts.empty());
    // The data form's hint carries the number of the patient whose data it holds. The patient
    // change tests below read it to tell whose graph was drawn.
    EXPECT_EQ(FData->pnlData->Hint(), "100001");
    // the lower-left section is the graph's control panel
    EXPECT_TRUE(Reports()->pnlLeftBottom->Visible());
    EXPECT_TRUE(Reports()->Splitter1->Visible());
    EXPECT_TRUE(Reports()->pnlViews->Visible());
    EXPECT_FALSE(Reports()->lstQualifier->Visible());
    EXPECT_FALSE(Reports()->lblQualifier->Visible());
    // A graph report takes half of the left panel for the section. A text report returns it to a
    // height worked out from its labels, so the two layouts can be told apart.
    EXPECT_EQ(Reports()->pnlLeftBottom->Height(), Reports()->pnlLeft->Height() / 2);
    EXPECT_EQ(Reports()->lstDateRange->ItemIndex(), window->cboDateRange->ItemIndex());
    // Without this check the comparison above would also pass with nothing chosen in either list,
    // since both indexes would then be -1.
    EXPECT_GE(Reports()->lstDateRange->ItemIndex(), 0);
    // The streamed part runs only when the check fails, which is when there is a box, so front()
    // is not reached on an empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(GraphReportTest, ShownAgainAnotherReportAndBackReuseTheOneWindow) {
    Run(Reports(), RenalAndVitals);
    TfrmGraphs* window = Window();
    ASSERT_NE(window, nullptr);
    Run(Reports(), RenalAndVitals);
    // The pointer itself is compared: the page keeps one window and draws into it, both for the
    // same report and for another graph report.
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(CallsOf("QBWGRPC RPTPARAM"), 2) << "another entry number than the page's tag draws again";
    EXPECT_EQ(SelectedView(window->FTop), "Renal Function");

    Run(Reports(), VitalSigns);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(SentTo("QBWGRPC RPTPARAM"), Lines({"2"}));
    EXPECT_EQ(SelectedView(window->FTop), "Vital Signs");
    EXPECT_TRUE(Reports()->GraphFormActive);

    // a text report sends the window back and gives the section back to the ranges
    Run(Reports(), TextReport);
    EXPECT_EQ(Window(), window);
    // The window still exists here, as the check above shows. GraphFormActive says whether a graph
    // report is on show, not whether there is a window.
    EXPECT_FALSE(Reports()->GraphFormActive);
    EXPECT_FALSE(Reports()->pnlViews->Visible());
    EXPECT_TRUE(Reports()->lstQualifier->Visible());
    EXPECT_EQ(Reports()->pnlLeftBottom->Height(),
              Reports()->lblHeaders->Height() + Reports()->lblQualifier->Height() + 90);
    // A higher ZIndex lies nearer the user. Leaving and coming back is tested by this stacking
    // order, because the window stays in existence either way.
    EXPECT_LT(ZIndex(window), ZIndex(Reports()->pnlRightBottom)) << "the window lies behind the text";

    Run(Reports(), RenalAndVitals);
    EXPECT_TRUE(Reports()->GraphFormActive);
    EXPECT_GT(ZIndex(window), ZIndex(Reports()->pnlRightBottom)) << "the window is in front of the text";
    EXPECT_TRUE(Reports()->pnlViews->Visible());
}

TEST_F(GraphReportTest, AReportWithoutAnEntryNumberShownAgainIsNotDrawnAgain) {
    Run(Reports(), OfYourChoice);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(CallsOf("QBWGRPC RPTPARAM"), 0);
    // a row chosen by the user stays chosen when the report is shown again
    ui::TListItem* row = Window()->FTop.lvwItems->Items()->Item(0);
    // The selection serves as a marker: a second drawing would lose it. The row pointer is read
    // again after the next Run, which relies on the list not being filled anew in between.
    row->SetSelected(true);
    Run(Reports(), OfYourChoice);
    EXPECT_TRUE(row->Selected());
    EXPECT_TRUE(Reports()->GraphFormActive);
}

TEST_F(GraphReportTest, APatientChangeDrawsTheActiveWindowAgainForTheNewPatient) {
    Run(Reports(), RenalAndVitals);
    ASSERT_NE(Window(), nullptr);
    // Her list must hold the item first, or its absence after the change would prove nothing.
    ASSERT_TRUE(HasItem(Window()->FTop.lvwItems, "Troponin I"));
    ChangePatient("100008", false);
    EXPECT_FALSE(Reports()->GraphFormActive);
    // Tag 0 means that the range of the next graph report is still to be looked for. It becomes 1
    // once that has been done for the patient.
    EXPECT_EQ(Reports()->lstDateRange->Tag(), 0);
    EXPECT_FALSE(HasItem(Window()->FTop.lvwItems, "Troponin I")) << "her items are gone with her";
    Run(Reports(), RenalAndVitals);
    EXPECT_TRUE(Reports()->GraphFormActive);
    // An emptied list would also lack Troponin I, so this item shows that the list was filled
    // again for the new patient.
    EXPECT_TRUE(HasItem(Window()->FTop.lvwItems, "Creatinine"));
    EXPECT_FALSE(HasItem(Window()->FTop.lvwItems, "Troponin I"));
    EXPECT_GT(Window()->FTop.lvwItems->SelCount(), 0) << "his renal tests are graphed";
    EXPECT_EQ(FData->pnlData->Hint(), "100008");
}

// The data form's hint is also set by a floating window: a graph report left for another report
// before the patient changed must not show the previous patient's graph when it comes back.
TEST_F(GraphReportTest, AWindowLeftBeforeAPatientChangeIsDrawnForTheNewPatient) {
    Run(Reports(), OfYourChoice);
    TfrmGraphs* window = Window();
    ASSERT_NE(window, nullptr);
    // her blood pressure graphed by hand
    ui::TListItem* row = nullptr;
    // Captions are compared in upper case, so the spelling in the list does not matter. The loop
    // has no break, so the last match would be taken if there were several.
    for (int i = 0; i < window->FTop.lvwItems->Items()->Count(); ++i)
        if (rtl::UpperCase(window->FTop.lvwItems->Items()->Item(i)->Caption()) == "BLOOD PRESSURE")
            row = window->FTop.lvwItems->Items()->Item(i);
    ASSERT_NE(row, nullptr);
    row->SetSelected(true);
    // The click handler is called for the top section by hand, after the row is selected, to graph
    // the item as a user's click would.
    window->lvwItemsClick(window->FTop);
    ASSERT_EQ(window->FTop.lvwItems->SelCount(), 1);
    Run(Reports(), TextReport);
    ChangePatient("100008", true);
    // This is the condition the test needs: the hint already names the new patient while the
    // embedded window was last drawn for the old one. A check of the hint alone would take that
    // window for current.
    ASSERT_EQ(FData->pnlData->Hint(), "100008") << "the floating window drew the new patient";
    Run(Reports(), OfYourChoice);
    EXPECT_TRUE(Reports()->GraphFormActive);
    EXPECT_FALSE(HasItem(window->FTop.lvwItems, "Troponin I"));
    EXPECT_TRUE(HasItem(window->FTop.lvwItems, "Creatinine"));
    EXPECT_EQ(window->FTop.lvwItems->SelCount(), 0) << "what was graphed for her is not carried over to him";
    EXPECT_TRUE(window->FTop.Charts.empty());
}

TEST_F(GraphReportTest, TheReportsOwnRangeIsAddedOncePerPatient) {
    // A report's range becomes a caret-separated line for the date list. "T-60;T;;0" gives an
    // empty first piece, the label "T-60 to T" in piece 2, the range "T-60;T" in piece 5, and its
    // start and stop as numbers in pieces 6 and 7.
    const std::string entry = GraphRangeEntry("T-60;T;;0");
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(Piece(entry, '^', 1), "");
    EXPECT_EQ(Piece(entry, '^', 2), "T-60 to T");
    EXPECT_EQ(Piece(entry, '^', 5), "T-60;T");
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(Piece(entry, '^', 6)), StrToWQDateTime("T-60"));
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(Piece(entry, '^', 7)), StrToWQDateTime("T"));
    EXPECT_EQ(GraphRangeEntry(";;;0"), "") << "a report without a range offers none";

    Run(Reports(), RenalAndVitals);
    ASSERT_NE(Window(), nullptr);
    // The count is taken after the first report has added its range, so it is the base for the
    // comparisons below.
    const int lines = Reports()->lstDateRange->Items()->Count();
    EXPECT_EQ(EntriesOf(entry), 1);
    EXPECT_EQ(lines, Window()->cboDateRange->Items()->Count());
    EXPECT_EQ(Reports()->lstDateRange->Tag(), 1);
    // another graph report of the same patient keeps the list
    Run(Reports(), VitalSigns);
    // The T-30 range of this second report is left out because the tag is already 1: the range was
    // looked for once for this patient, when the first report ran.
    EXPECT_EQ(EntriesOf(GraphRangeEntry("T-30;T;;0")), 0);
    EXPECT_EQ(Reports()->lstDateRange->Items()->Count(), lines);
    // after a patient change the range is looked for again: the same range adds nothing
    ChangePatient("100008", false);
    Run(Reports(), RenalAndVitals);
    // The change set the tag back to 0, so the range is looked for again, but the list already
    // holds T-60 and no second line appears.
    EXPECT_EQ(EntriesOf(entry), 1);
    EXPECT_EQ(Reports()->lstDateRange->Items()->Count(), lines);
    ChangePatient("100001", false);
    Run(Reports(), VitalSigns);
    EXPECT_EQ(EntriesOf(GraphRangeEntry("T-30;T;;0")), 1);
    // This time Vital Signs is the first graph report after the change, so its T-30 range is the
    // one looked for. It is new to the list, which grows by exactly one.
    EXPECT_EQ(Reports()->lstDateRange->Items()->Count(), lines + 1);
}

TEST_F(GraphReportTest, ChoosingARangeOnTheTabRedrawsTheWindowForIt) {
    Run(Reports(), RenalAndVitals);
    ASSERT_NE(Window(), nullptr);
    const int own = IndexOfEntry(GraphRangeEntry("T-60;T;;0"));
    ASSERT_GT(own, 0);
    Reports()->lstDateRange->SetItemIndex(own);
    // The handler is called by hand once the index is set, in place of the user's click.
    Reports()->lstDateRange->OnClick(Reports()->lstDateRange);
    EXPECT_EQ(Window()->cboDateRange->ItemIndex(), own);
    double start = 0, stop = 0;
    // The expected dates are worked out from the same entry, the same index and the window's own
    // idea of today, then compared with what the window stored.
    DateStepsFor(GraphRangeEntry("T-60;T;;0"), own, Window()->WQTodayValue(), start, stop);
    EXPECT_DOUBLE_EQ(Window()->Setting()->WQStartDate, start);
    EXPECT_DOUBLE_EQ(Window()->Setting()->WQStopDate, stop);
    // The two comparisons above only show agreement with DateStepsFor. This one fixes the start
    // before T-59, so a shorter range cannot pass.
    EXPECT_LT(start, StrToWQDateTime("T-59")) << "the report's own range";
    EXPECT_EQ(Reports()->lstDateRange->ItemIndex(), own);
    EXPECT_TRUE(Reports()->uRDOStick);
    EXPECT_EQ(Reports()->uRDOPick, own);
}

TEST_F(GraphReportTest, TheViewsHeaderIsShownFromALeftPanelOf200Pixels) {
    Run(Reports(), RenalAndVitals);
    ASSERT_NE(Window(), nullptr);
    // The pairs stand on both sides of the limit: 199 pixels leave the header at 3, while 200 and
    // 400 give 80. The lower section is half in whole numbers, so 199 gives 99.
    for (const auto& [left, header] : {std::pair{199, 3}, std::pair{200, 80}, std::pair{400, 80}}) {
        LeftPanelHigh(left);
        ASSERT_EQ(Reports()->pnlLeft->Height(), left);
        // The layout is called directly, so each height is tried without running the report again.
        Reports()->GraphPanel(true);
        EXPECT_EQ(Reports()->pnlTopViews->Height(), header) << left;
        EXPECT_EQ(Reports()->pnlLeftBottom->Height(), left / 2) << left;
    }
}

TEST_F(GraphReportTest, TheButtonsAndSplitViewsWorkTheEmbeddedWindowOnly) {
    // none of them does anything before a graph report is shown
    Run(Reports(), TextReport);
    Reports()->btnChangeView->Click();
    Reports()->btnGraphSelections->Click();
    Reports()->chkDualViews->SetChecked(true);
    EXPECT_TRUE(FDialogs.empty()) << FDialogs.front();
    // The box goes back to unchecked so that checking it further down is a real change.
    Reports()->chkDualViews->SetChecked(false);

    Run(Reports(), VitalSigns);
    TfrmGraphs* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->chkDualViews->Checked());
    Reports()->chkDualViews->SetChecked(true);
    EXPECT_TRUE(window->chkDualViews->Checked());
    EXPECT_GT(window->FBottom.pnl->Height(), 3) << "the window splits";
    Reports()->chkDualViews->SetChecked(false);
    EXPECT_FALSE(window->chkDualViews->Checked());
    // An unsplit window keeps its bottom section at a height of 1, which is why more than 3 counts
    // as split above.
    EXPECT_EQ(window->FBottom.pnl->Height(), 1);
    // the window's own split is followed on the tab
    window->SetDualViews(true);
    // The two boxes follow each other in both directions: the steps above went from the tab to the
    // window, this one from the window to the tab.
    EXPECT_TRUE(Reports()->chkDualViews->Checked());

    Reports()->btnChangeView->Click();
    Reports()->btnGraphSelections->Click();
    ASSERT_EQ(FDialogs.size(), 2u);
    EXPECT_EQ(FDialogs[0], "frmGraphSettings");
    EXPECT_EQ(FDialogs[1], "frmGraphProfiles");
    EXPECT_EQ(Reports()->chkDualViews->Checked(), window->chkDualViews->Checked());

    // away from the graph report they do nothing again
    Run(Reports(), TextReport);
    const bool split = window->chkDualViews->Checked();
    // The box is set to the opposite of the window's state, so a change passed on by mistake would
    // show whichever state the window was in.
    Reports()->chkDualViews->SetChecked(!split);
    Reports()->btnChangeView->Click();
    EXPECT_EQ(window->chkDualViews->Checked(), split);
    EXPECT_EQ(FDialogs.size(), 2u);
}

TEST_F(GraphReportTest, PrintingAGraphReportPrintsTheGraphOrSaysNothingIsGraphed) {
    Run(Reports(), RenalAndVitals);
    ASSERT_NE(Window(), nullptr);
    int printDialogs = 0;
    // The handler counts the dialogs and declines each one by returning false. It holds a
    // reference to the local counter, so the previous handler must be back in place before the
    // test ends.
    ui::TPrintDialogHandler previous = ui::SetPrintDialogHandler([&printDialogs](ui::TPrintDialog&) {
        ++printDialogs;
        return false;
    });
    Reports()->RequestPrint();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_TRUE(FDialogs.empty()) << "no report print dialog";

    // the bottom section alone is enough
    Window()->FTop.lvwItems->ClearSelection();
    Reports()->RequestPrint();
    EXPECT_EQ(printDialogs, 2);

    Window()->FBottom.lvwItems->ClearSelection();
    Reports()->RequestPrint();
    // With neither section holding a selected item the print stops before the dialog, so the count
    // stays at 2 and the message box is the only result.
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(FBoxes, Lines({"No Items to Print: There are no items graphed."}));
    ui::SetPrintDialogHandler(std::move(previous));
}

TEST_F(UnconfiguredGraphReportTest, WithoutGraphSettingsTheWindowIsDiscardedEachTime) {
    Run(Reports(), RenalAndVitals);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(Reports()->GraphFormActive);
    // A box is recorded as its title, a colon and its text. This one has an empty title, so the
    // line starts with the colon.
    EXPECT_EQ(FBoxes, Lines({": ZELT is not configured for graphing."}));
    // A null Window() shows only that the page holds none. The panel's controls are searched as
    // well, so that a discarded window left inside it would be found.
    for (int i = 0; i < Reports()->pnlRight->ControlCount(); ++i)
        EXPECT_EQ(dynamic_cast<TfrmGraphs*>(Reports()->pnlRight->Controls(i)), nullptr);
    // the buttons have no window to work
    Reports()->btnChangeView->Click();
    Reports()->btnGraphSelections->Click();
    EXPECT_TRUE(FDialogs.empty());
    // the next graph report tries again
    Run(Reports(), VitalSigns);
    EXPECT_EQ(Window(), nullptr);
    // The failure is not remembered: the second report makes its own attempt and brings its own
    // box.
    EXPECT_EQ(FBoxes.size(), 2u);
}

}  // namespace
}  // namespace zelt::test
