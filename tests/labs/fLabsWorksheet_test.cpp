// The Labs tab's test dialogs, the worksheet and the single-test graph over the demo store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "LabsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "labs/fLabTests.h"
#include "labs/fLabs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Runs the worksheet and single-test graph views of the Labs page over the demo store, and checks
// the grid, the chart series, the captions and the server calls behind them. Running such a view
// opens the test dialog, so an AnswerDialogs handler has to be set before Run. Worksheet and Graph
// in the fixture do this and widen the range to six months; the tests then set a control and call
// its handler by hand. Row and Column join grid cells with bars, so an empty cell shows up as two
// bars in a row.
std::string Row(TCaptionStringGrid* Grid, int R) {
    std::string row;
    for (int c = 0; c < Grid->ColCount(); ++c) row += (c ? "|" : "") + Grid->Cells(c, R);
    return row;
}

// The joined text starts at row 0, so in the upright table it includes the heading.
std::string Column(TCaptionStringGrid* Grid, int C) {
    std::string col;
    for (int r = 0; r < Grid->RowCount(); ++r) col += (r ? "|" : "") + Grid->Cells(C, r);
    return col;
}

// Kept in the unnamed namespace, so it can't clash with a function of the same name in another
// test source.
Lines Items(const TQBListBox* List) {
    Lines items;
    for (int i = 0; i < List->Items()->Count(); ++i) items.push_back(List->Items()->Strings(i));
    return items;
}

}  // namespace

// The two helpers differ in how they choose: Worksheet builds a list of tests, Graph picks a
// single one. Both return the page with the view already drawn.
class LabWorksheetTest : public LabsTest {
protected:
    // The worksheet of potassium, troponin (text results only) and vitamin D (no reference
    // range) on serum over six months.
    TfrmLabs* Worksheet() {
        AnswerDialogs([](TfrmLabTestDialog& d) {
            // The dialog opens with the tests chosen earlier, so the list is emptied to get
            // exactly these three.
            d.lstList->Clear();
            for (const char* test : {"2^Potassium", "10^Troponin I", "11^Vitamin D"}) d.AddTest(test);
            d.cboSpecimen->SelectByID("72");
            d.cmdOK->Click();
        });
        TfrmLabs* page = Page();
        Run(page, "Worksheet");
        EXPECT_EQ(page->lstDates->ItemID(), "8") << "one week for an inpatient";
        ChooseDate("183");
        return page;
    }
    // The defaults are potassium on serum. Specimen "0" gives captions without a specimen name.
    TfrmLabs* Graph(const char* Test = "2", const char* Specimen = "72") {
        AnswerDialogs([Test, Specimen](TfrmLabTestDialog& d) {
            d.cboTests->SelectByID(Test);
            d.cboSpecimen->SelectByID(Specimen);
            d.cmdOK->Click();
        });
        TfrmLabs* page = Page();
        Run(page, "Graph");
        // A second graph in the same test may find the range already set; then it is not chosen
        // again.
        if (page->lstDates->ItemIndex() != 4) ChooseDate("183");
        return page;
    }
};

// One table is taken through four states: upright, turned, turned with abnormal values alone, and
// upright again with that filter still on.
TEST_F(LabWorksheetTest, TheWorksheetShowsTheChosenTestsBothWaysAndTheAbnormalOnesAlone) {
    TfrmLabs* page = Worksheet();
    EXPECT_EQ(DialogsShown, 1);
    EXPECT_EQ(uLabRepID, "5:WORKSHEET");
    EXPECT_EQ(Items(page->lstTests), (Lines{"2^Potassium", "10^Troponin I", "11^Vitamin D"}));
    EXPECT_EQ(page->lblSpecimen->Caption(), "72^Serum");
    const Lines sent = SentTo("QBWZWR GRID");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3], "72");
    // The list parameter arrives as one text with its lines joined by bars, in the order the tests
    // were added.
    EXPECT_EQ(AllSentTo("QBWZWR GRID").back()[4], "2^Potassium|10^Troponin I|11^Vitamin D");
    TCaptionStringGrid* grid = page->grdLab;
    ASSERT_TRUE(grid->Visible());
    EXPECT_EQ(Row(grid, 0), "Date/Time|Specimen|POTASSIUM|TROPONIN I|VITAMIN D");
    EXPECT_EQ(grid->RowCount(), 8) << "seven collections on serum in six months";
    EXPECT_EQ(grid->FixedCols(), 2);
    const std::string newest = Row(grid, grid->RowCount() - 1);
    // The newest collection is the last row. It has a potassium value and nothing for the other
    // two tests, hence the two bars at the end.
    EXPECT_EQ(newest, rtl::FormatDateTime("mm/dd/yy", rtl::Date() - 2) + " 07:00|Serum  |5.6 H||") << newest;
    EXPECT_NE(Column(grid, 3).find("pending "), std::string::npos) << "text results stay in the table";
    EXPECT_TRUE(page->pnlWorksheet->Visible());
    EXPECT_TRUE(page->cmdOtherTests->Visible());
    EXPECT_EQ(page->ragCorG->ItemIndex(), 0);
    EXPECT_NE(Text(page).find("Specimen slightly haemolysed."), std::string::npos) << Text(page);
    EXPECT_EQ(page->lblFooter->Caption().find("  KEY:"), 0u);

    // Turning swaps the axes: five rows for date, specimen and three tests, and eight columns for
    // the headings and seven collections. Cells takes the column first, so the newest potassium
    // moves from (2, 7) to (7, 2).
    page->ragHorV->SetItemIndex(1);
    page->ragHorVClick(page->ragHorV);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(Column(grid, 0), "Date/Time|Specimen|POTASSIUM|TROPONIN I|VITAMIN D");
    EXPECT_EQ(grid->Cells(7, 2), "5.6 H");

    page->chkAbnormal->SetChecked(true);
    // The check box shares the handler of the direction buttons and passes itself as sender.
    page->ragHorVClick(page->chkAbnormal);
    EXPECT_EQ(grid->ColCount(), 2) << "one collection with an abnormal value";
    EXPECT_EQ(grid->Cells(1, 2), "5.6 H");
    page->ragHorV->SetItemIndex(0);
    page->ragHorVClick(page->ragHorV);
    // The heading and the one abnormal collection: turning the table back doesn't drop the filter.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(2, 1), "5.6 H");
}

TEST_F(LabWorksheetTest, WithNoAbnormalValuesTheAbnormalOptionShowsTheWholeTable) {
    AnswerDialogs([](TfrmLabTestDialog& d) {
        d.lstList->Clear();
        d.AddTest("1^Sodium");
        d.cboSpecimen->SelectByID("72");
        d.cmdOK->Click();
    });
    TfrmLabs* page = Page();
    Run(page, "Worksheet");
    ChooseDate("183");
    const int rows = page->grdLab->RowCount();
    // Makes the comparison below mean something: with one collection or none, a filtered table
    // could have the same size as the whole one.
    ASSERT_GT(rows, 2);
    page->chkAbnormal->SetChecked(true);
    page->ragHorVClick(page->chkAbnormal);
    // Sodium has no abnormal value here, so the filter would leave nothing and the whole table is
    // shown.
    EXPECT_EQ(page->grdLab->RowCount(), rows);
    // and an empty range says so in the table
    page->lstDates->SelectByID("1");
    page->lstDates->OnClick(page->lstDates);
    EXPECT_EQ(page->grdLab->Cells(0, 1), "no results");
}

// A test is drawn when it has both numbers and a reference range. Potassium has both, troponin has
// text results alone, and vitamin D has numbers but no range.
TEST_F(LabWorksheetTest, TheWorksheetChartDrawsNumbersWithTheirRangeAndSaysWhyItCannot) {
    TfrmLabs* page = Worksheet();
    page->ragCorG->SetItemIndex(1);
    page->ragCorGClick(page->ragCorG);
    EXPECT_TRUE(page->chkZoom->Enabled());
    ASSERT_EQ(page->lstTestGraph->Items()->Count(), 3);
    // The line carries what the chart needs: test, title, specimen, unit, low limit and high
    // limit.
    EXPECT_EQ(page->lstTestGraph->Items()->Strings(0), "2^Potassium (Serum)^72^mmol/L^3.5^5.1");
    EXPECT_EQ(page->lstTestGraph->ItemIndex(), 0);
    EXPECT_TRUE(page->pnlChart->Visible());
    EXPECT_TRUE(page->chtChart->Visible());
    EXPECT_EQ(page->serTest->Title(), "Potassium (Serum)");
    // Seven collections are in the table, but only those with a potassium number become points.
    EXPECT_EQ(page->serTest->Count(), 4);
    EXPECT_EQ(page->serHigh->Title(), "Ref High 5.1");
    EXPECT_EQ(page->serLow->Title(), "Ref Low 3.5");
    // A limit is a straight line between two points, so index 1 is its far end.
    EXPECT_EQ(page->serHigh->Count(), 2);
    EXPECT_EQ(page->serHigh->YValue(1), 5.1);
    EXPECT_EQ(page->chtChart->LeftAxis()->Title()->Text(), "mmol/L");
    EXPECT_EQ(page->chtChart->ZoomPercentValue(), 99);

    struct Case {
        int Line;
        const char* Panel;
    } cases[] = {
        {1, "<No results can be graphed for Troponin I (Serum) in this date range.>"},
        {2, "<Results for Vitamin D (Serum) are not graphed. Please use an alternate view.> "},
    };
    for (const Case& c : cases) {
        page->lstTestGraph->SetItemIndex(c.Line);
        // Each click replaces what was drawn before, so the chart from the previous line must not
        // stay visible.
        page->lstTestGraphClick(page->lstTestGraph);
        EXPECT_FALSE(page->chtChart->Visible()) << c.Line;
        EXPECT_TRUE(page->lblGraph->Visible());
        EXPECT_EQ(page->lblGraph->Caption(),
                  "Results may be available, but cannot be graphed. Please try an alternate view.");
        EXPECT_EQ(page->pnlChart->Caption(), c.Panel);
    }
    // The series is filled before the chart is hidden, so a count above zero doesn't mean that
    // anything is shown.
    EXPECT_EQ(page->serTest->Count(), 2) << "vitamin D's two numbers, not drawn without a range";

    // the comments again
    page->ragCorG->SetItemIndex(0);
    page->ragCorGClick(page->ragCorG);
    EXPECT_FALSE(page->pnlChart->Visible());
    EXPECT_FALSE(page->chkZoom->Enabled());
}

TEST_F(LabWorksheetTest, AZoomedWorksheetChartKeepsItsRangeWhenAnotherTestIsDrawn) {
    TfrmLabs* page = Worksheet();
    page->ragCorG->SetItemIndex(1);
    page->ragCorGClick(page->ragCorG);
    page->chkZoom->SetChecked(true);
    page->chkZoomClick(page->chkZoom);
    // Stands for a zoom by mouse: setting limits takes the axis out of automatic mode.
    page->chtChart->BottomAxis()->SetMinMax(page->serTest->XValue(1), page->serTest->XValue(2));
    page->lstTestGraph->SetItemIndex(0);
    // Clicking a test in the list draws the chart anew. While zoom is on, that must not reset the
    // limits set above.
    page->lstTestGraphClick(page->lstTestGraph);
    EXPECT_FALSE(page->chtChart->BottomAxis()->Automatic());
    EXPECT_EQ(page->chtChart->BottomAxis()->Minimum(), page->serTest->XValue(1));
    // without zoom the range is automatic again
    page->chkZoom->SetChecked(false);
    page->chkZoomClick(page->chkZoom);
    EXPECT_TRUE(page->chtChart->BottomAxis()->Automatic());
}

TEST_F(LabWorksheetTest, TheGraphDrawsOneTestWithItsRangeAndComments) {
    TfrmLabs* page = Graph();
    EXPECT_EQ(uLabRepID, "6:GRAPH");
    EXPECT_EQ(page->lblSingleTest->Caption(), "2^Potassium");
    EXPECT_EQ(page->lblSpecimen->Caption(), "72^Serum");
    EXPECT_EQ(SentTo("QBWZWR CHART")[3], "72");
    EXPECT_EQ(SentTo("QBWZWR CHART")[4], "2");
    EXPECT_TRUE(page->chtChart->Visible());
    EXPECT_TRUE(page->pnlGraph->Visible());
    EXPECT_FALSE(page->lblGraph->Visible());
    // The graph's title has two spaces before the specimen; the worksheet's chart has one.
    EXPECT_EQ(page->serTest->Title(), "Potassium  (Serum)");
    EXPECT_EQ(page->serTest->Count(), 4);
    // Points run from oldest to newest, so index 3 is the latest of the four, and 5.6 lies above
    // the limit of 5.1.
    EXPECT_EQ(page->serTest->YValue(3), 5.6);
    EXPECT_EQ(page->serHigh->Title(), "Ref High 5.1");
    EXPECT_EQ(page->serLow->YValue(0), 3.5);
    EXPECT_NE(Text(page).find("Specimen slightly haemolysed."), std::string::npos) << Text(page);
    EXPECT_EQ(page->uPrevReportNode, NodeAt(page, "Graph"));
    // a test without results in the range
    Run(page, "Most Recent");
    // Without a specimen the caption names the test alone; with "72" further down it adds
    // "(Serum)".
    page = Graph("9", "0");
    EXPECT_FALSE(page->chtChart->Visible());
    EXPECT_EQ(page->pnlChart->Caption(),
              "<No results can be graphed for Surgical Pathology in this date range.> "
              "Results may be available, but cannot be graphed. Please try an alternate view.");
    Run(page, "Most Recent");
    page = Graph("9", "72");
    // The first 57 characters end just after "(Serum)", so the rest of the sentence is not
    // compared.
    EXPECT_EQ(page->pnlChart->Caption().substr(0, 57), "<No results can be graphed for Surgical Pathology (Serum)");
}

TEST_F(LabWorksheetTest, AGraphLimitThatIsNoNumberIsLeftOff) {
    FHost.On("QBWZWR CHART", [](const devserver::Request&) {
        // The first line gives the number of results, the specimen, the high and low limits and
        // the unit; date and value lines follow. The word "high" stands where a number belongs.
        return devserver::Reply::Lines({"3^SERUM^high^3.5^mmol/L", "3261201.07^4.1", "3261202.07^n/a", "3261203.07^4.4"});
    });
    TfrmLabs* page = Graph();
    EXPECT_EQ(page->serHigh->Count(), 0);
    // A limit that can't be read is switched off, while the low limit is still drawn from its two
    // points.
    EXPECT_FALSE(page->serHigh->Active());
    EXPECT_EQ(page->serLow->Count(), 2);
    // Of three results, 4.1 and 4.4 are drawn. Taking n/a as 0 would pull the curve down to a
    // value nobody measured.
    EXPECT_EQ(page->serTest->Count(), 2) << "n/a is no point, not a 0";
    EXPECT_EQ(page->memLab->Lines()->Strings(0), "<No comments on specimens.>");
}

TEST_F(LabWorksheetTest, ACancelledTestChoiceGoesBackOrToTheFirstView) {
    TfrmLabs* page = Page();
    // Gives the graph a view to return to that differs from the first one in the tree.
    Run(page, "Cumulative");
    // One handler serves the three dialogs that follow; all are cancelled.
    AnswerDialogs([](TfrmLabTestDialog& d) { d.cmdCancel->Click(); });
    Run(page, "Graph");
    // The tree selection and uLabRepID have to go back together, or the page would show one view
    // and act as another.
    EXPECT_EQ(page->tvReports->Selected(), NodeAt(page, "Cumulative")) << "the graph returns to the last view";
    EXPECT_EQ(uLabRepID, "21:CUMULATIVE");
    Run(page, "Selected Tests by Date");
    // Unlike the graph, this view falls back to the first node of the tree, although Cumulative
    // was shown just before.
    EXPECT_EQ(page->tvReports->Selected(), page->tvReports->Items()->GetFirstNode());
    EXPECT_EQ(uLabRepID, "1:MOST RECENT");
    Run(page, "Worksheet");
    EXPECT_EQ(uLabRepID, "1:MOST RECENT");
}

TEST_F(LabWorksheetTest, SelectedTestsByDateShowTheChosenTestsAndOtherTestsAsksAgain) {
    AnswerDialogs([](TfrmLabTestDialog& d) {
        d.AddTest("4^Glucose");
        d.cmdOK->Click();
    });
    TfrmLabs* page = Page();
    Run(page, "Selected Tests by Date");
    // Only the chosen test goes to the server, so the text further down has glucose and no sodium.
    EXPECT_EQ(AllSentTo("QBWZWR INTERIMS").back()[3], "4^Glucose");
    EXPECT_NE(Text(page).find("GLUCOSE"), std::string::npos) << Text(page);
    EXPECT_EQ(Text(page).find("SODIUM"), std::string::npos);
    EXPECT_TRUE(page->cmdOtherTests->Visible());
    page->lstDates->SelectByID("1");
    page->lstDates->OnClick(page->lstDates);
    EXPECT_EQ(page->memLab->Lines()->Strings(0), "<No results for selected tests in this date range.>");
    // the list opens with what was chosen, first selected
    AnswerDialogs([](TfrmLabTestDialog& d) {
        EXPECT_EQ(Items(d.lstList), (Lines{"4^Glucose"}));
        EXPECT_EQ(d.lstList->ItemIndex(), 0);
        // Sodium becomes the selected line at index 1; adding glucose a second time moves the
        // selection back to 0 and leaves two lines.
        d.AddTest("1^Sodium");
        d.AddTest("4^Glucose");   // already there: selected, not added
        EXPECT_EQ(d.lstList->ItemIndex(), 0);
        d.cmdOK->Click();
    });
    // Opens the dialog again without leaving the view, with the new handler in place of the first.
    page->cmdOtherTestsClick(page->cmdOtherTests);
    EXPECT_EQ(DialogsShown, 2);
    EXPECT_EQ(Items(page->lstTests), (Lines{"4^Glucose", "1^Sodium"}));
}

TEST_F(LabWorksheetTest, TheChartMenuFollowsTheOptionsTheZoomAndTheClickedPoint) {
    TfrmLabs* page = Graph();
    // The popup handler copies the page's state into the menu items, so it has to run before any
    // Checked, Enabled or Caption is read.
    page->popChartPopup(page->popChart);
    EXPECT_FALSE(page->popZoomBack->Enabled()) << "nothing zoomed yet";
    EXPECT_FALSE(page->popDetails->Enabled());
    EXPECT_EQ(page->popDetails->Caption(), "Details");
    EXPECT_FALSE(page->popValues->Checked());
    // The menu item works through the check box, which holds the state; the menu's own mark
    // follows at the next popup.
    page->popValuesClick(page->popValues);
    EXPECT_TRUE(page->chkGraphValues->Checked());
    EXPECT_TRUE(page->serTest->Marks()->Visible());
    page->pop3DClick(page->pop3D);
    EXPECT_TRUE(page->chtChart->View3D());
    page->popZoomClick(page->popZoom);
    EXPECT_TRUE(page->chtChart->AllowZoom());
    EXPECT_TRUE(page->lblGraphInfo->Visible());
    EXPECT_EQ(page->lblGraphInfo->Caption(),
              "To Zoom, hold down the mouse button while dragging an area to be enlarged.\r\n"
              "To Zoom Back drag to the upper left. You can also use the actions on the right mouse button.");
    page->popChartPopup(page->popChart);
    EXPECT_TRUE(page->popValues->Checked());
    EXPECT_TRUE(page->pop3D->Checked());
    EXPECT_TRUE(page->popZoom->Checked());
    // Zooming is allowed now, but nothing has been enlarged yet. Zoom Back depends on the axis,
    // not on the option.
    EXPECT_FALSE(page->popZoomBack->Enabled());
    // Limits set in code take the place of a drag with the mouse, and the next popup finds
    // something to go back from.
    page->chtChart->BottomAxis()->SetMinMax(page->serTest->XValue(0), page->serTest->XValue(1));
    page->popChartPopup(page->popChart);
    EXPECT_TRUE(page->popZoomBack->Enabled());
    page->popZoomBackClick(page->popZoomBack);
    EXPECT_TRUE(page->chtChart->BottomAxis()->Automatic());

    // a right click on a point only sets the hint; the menu offers it
    int boxes = 0;
    // Answers modal forms while it is in scope: it counts them and returns at once, so none waits
    // for a user.
    ui::TModalHandlerScope box([&boxes](ui::TCustomForm& Form) {
        ++boxes;
        return Form.ModalResult();
    });
    page->chtChartMouseDown(page->chtChart, ui::mbRight, {}, 0, 0);
    // Point 3 is the newest collection, two days ago, which is the day the hint names.
    page->chtChartClickSeries(page->serTest, 3, ui::mbRight);
    const std::string day = rtl::FormatDateTime("dddd, mmmm d, yyyy", rtl::Date() - 2);
    EXPECT_EQ(page->chtChart->Hint(), "Details - Lab results for " + day + "...");
    EXPECT_EQ(boxes, 0);
    page->popChartPopup(page->popChart);
    EXPECT_TRUE(page->popDetails->Enabled());
    // The hint serves as the menu's caption, so the right click decides what Details will open.
    EXPECT_EQ(page->popDetails->Caption(), page->chtChart->Hint());
    // a left click opens the day's results at once
    page->chtChartClickSeries(page->serTest, 3, ui::mbLeft);
    EXPECT_EQ(boxes, 1);
    const Lines interim = SentTo("QBWZWR INTERIM");
    ASSERT_EQ(interim.size(), 3u);
    const double dayWQ = std::floor(DateTimeToWQDateTime(rtl::Date() - 2));
    // The range is sent with its end first. Both are whole days: from the day of the point to the
    // start of the day after.
    EXPECT_NEAR(std::stod(interim[1]), std::floor(DateTimeToWQDateTime(rtl::Date() - 1)), 1e-6) << "to the next day";
    EXPECT_NEAR(std::stod(interim[2]), dayWQ, 1e-6);
    // the legend: the test's results over the visible range
    page->chtChartMouseDown(page->chtChart, ui::mbLeft, {}, 0, 0);
    // Pressing the mouse clears the old hint, so a click that hits neither a point nor the legend
    // has no details to offer.
    EXPECT_EQ(page->chtChart->Hint(), "");
    page->chtChartClickLegend(ui::mbLeft);
    EXPECT_EQ(page->chtChart->Hint(), "Details - for Potassium  ...");
    EXPECT_EQ(boxes, 2);
    // The legend asks for this one test by its number, where a point asks for all results of its
    // day.
    EXPECT_EQ(AllSentTo("QBWZWR INTERIMS").back()[3], "2");
    page->chtChartClickLegend(ui::mbRight);
    EXPECT_EQ(boxes, 2) << "a right click on the legend opens nothing";
}

TEST_F(LabWorksheetTest, TheTabIsSavedAsPicturesOfMostRecentAWorksheetChartAndAGraph) {
    TfrmLabs* page = Page();
    const auto save = [page](const char* Name) {
        const std::string file = (std::filesystem::current_path() / Name).string();
        // A picture left by an earlier run is removed first, or it could pass for a new one.
        std::filesystem::remove(file);
        // A failed ASSERT returns from this lambda alone, so the other pictures are still tried.
        ASSERT_TRUE(ui::test::SaveScreenshot(page, file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 2000u) << file;
    };
    save("labs-most-recent.png");
    Worksheet();
    page->ragCorG->SetItemIndex(1);
    page->ragCorGClick(page->ragCorG);
    ui::TPoint where{};
    // The legend gets a position once the chart is laid out, so the picture waits for it; the
    // position itself is not used.
    ui::test::WaitFor([&] { return page->chtChart->LegendPosition(page->serTest, where); });
    save("labs-worksheet.png");
    Run(page, "Most Recent");
    Graph();
    ui::test::WaitFor([&] { return page->chtChart->LegendPosition(page->serTest, where); });
    save("labs-graph.png");
}

}  // namespace zelt::test
