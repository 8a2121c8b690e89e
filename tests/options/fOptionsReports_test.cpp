// The report settings pages against the demo store with its reports, through the modal and message
// handlers: the default range for all reports and the individual settings grid with its editors,
// their refusals, what OK and Apply send, and the ranges the report tabs then run with.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "broker/QBNet.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "options/fOptionsReportsCustom.h"
#include "options/fOptionsReportsDefault.h"
#include "options/rOptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Adds the report data to the demo store and the means to run a settings page. Saving is judged
// twice: by the literal sent, and through Definition by what the host then hands to the report
// tabs.
class ReportSettings : public OptionsTest {
protected:
    ReportSettings() : OptionsTest(PhysicianCodes, {"demo_reports"}) {}
    template <typename TPage>
    void Run(bool EditRight, std::function<ui::TModalResult(TPage&)> Steps) {
        // Steps runs while the page is shown modally. The cast is to a reference, so a form of
        // another type throws instead of being worked on as the wrong page. Tests that finish by
        // pressing OK return mrNone and leave the closing to the button.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) { return Steps(dynamic_cast<TPage&>(form)); });
        auto page = rtl::CreateUnique<TPage>(nullptr, EditRight);
        page->ShowModal();
    }
    // Expected dates are worked out from today in the form the pages show them, so no test depends
    // on the date it is run.
    static std::string Day(int Offset) { return ReportDateText(Offset); }
    // The line of the report in the tab's definitions as the host hands them to this user.
    std::string Definition(const std::string& Tab, const std::string& Id) {
        // An unknown ID gives an empty line, whose pieces are empty as well, so a comparison with
        // a range fails visibly.
        rtl::TStringList reply;
        tCallV(&reply, "QBWRP3 EXPAND COLUMNS", {Tab});
        for (int i = 0; i < reply.Count(); ++i)
            if (Piece(reply[i], '^', 1) == Id) return reply[i];
        return "";
    }
};

// ---- all reports

TEST_F(ReportSettings, DefaultsShowTheUsersOrTheSitesRangeOrTodayWhenThereIsNone) {
    // The first run uses the site's stored default. The second makes the host's answer empty, and
    // then both dates fall back to today and the maximum stays blank.
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        EXPECT_EQ(page.odbStart->Text(), Day(-365));  // the site's, as she has none of her own
        EXPECT_EQ(page.odbStop->Text(), Day(0));
        EXPECT_EQ(page.edtMax->Text(), "100");
        EXPECT_EQ(page.memDefault->Text(),
                  "Click dots in boxes to set start and end dates. You can also input values directly.");
        EXPECT_EQ(page.btnCancel->Caption(), "Cancel");
        page.btnOK->Click();  // nothing changed: no call
        return ui::mrNone;
    });
    EXPECT_TRUE(CallsOf("QBWTPD SUDF").empty());
    EXPECT_TRUE(CallsOf("QBWTPD ACTDF").empty());
    // An empty reply is set for this call, so the site's row can stay in the store while the page
    // sees no default at all.
    Answer("QBWTPD GETDFLT", "");
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        EXPECT_EQ(page.odbStart->Text(), Day(0));
        EXPECT_EQ(page.odbStop->Text(), Day(0));
        EXPECT_EQ(page.edtMax->Text(), "");
        return ui::mrCancel;
    });
}

// The steps build on each other. T+5 lies after the stop of today, so the start becomes today;
// T-400 then lies before that start, so the stop becomes today too. Text that is no date goes back
// to the last accepted value in sDate or eDate.
TEST_F(ReportSettings, ADateOnTheWrongSideOfTheOtherTakesTheOthersDate) {
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        page.odbStart->SetText("T+5");
        page.odbStartExit();
        EXPECT_EQ(page.odbStart->Text(), Day(0));
        page.odbStop->SetText("T-400");
        page.odbStopExit();
        EXPECT_EQ(page.odbStop->Text(), page.odbStart->Text());
        page.odbStart->SetText("not a date");
        page.odbStartExit();
        EXPECT_EQ(page.odbStart->Text(), page.sDate);
        page.odbStop->SetText("");
        page.odbStopExit();
        EXPECT_EQ(page.odbStop->Text(), page.eDate);
        // The first entry that is accepted. No box follows it, and the sentence in the memo is
        // written anew with the new start.
        page.odbStart->SetText("T-30");
        page.odbStartExit();
        EXPECT_EQ(page.odbStart->Text(), Day(-30));
        EXPECT_NE(page.memDefault->Text().find("from start date: " + Day(-30) + " to end date: " + Day(0) + "."),
                  std::string::npos)
            << page.memDefault->Text();
        return ui::mrCancel;
    });
    // One box for each of the four refusals, in the order they were made.
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Warning: The start date must not be after the stop date.",
                                                "Warning: The stop date must not be earlier than start date.",
                                                "Warning: The start date is not valid.",
                                                "Warning: The stop date is not valid."}));
}

TEST_F(ReportSettings, MaxRefusesWhatIsNoPositiveNumber) {
    struct Case {
        const char* Typed;
        const char* After;
    };
    // All cases run on the same page, one after another. The accepted 35 stands last, so every
    // refusal before it is measured against the 100 the page opened with.
    const Case cases[] = {{"", "100"}, {"abc", "100"}, {"0", "100"}, {"-4", "100"}, {"35", "35"}};
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        for (const Case& c : cases) {
            page.edtMax->SetText(c.Typed);
            page.edtMaxExit();
            EXPECT_EQ(page.edtMax->Text(), c.After) << c.Typed;
        }
        return ui::mrCancel;
    });
    // Four boxes for the four refused entries and none for 35. The parentheses matter: they ask
    // for four copies of the text, where braces would not.
    EXPECT_EQ(FBoxes, std::vector<std::string>(4, "Warning: Invalid value of max occurences"));
}

TEST_F(ReportSettings, NoPutsTheValuesBackAndYesSavesAndActivates) {
    // The answers are used up in order: the first OK meets No and the second meets Yes.
    FBoxAnswers = {ui::mrNo, ui::mrYes};
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        page.odbStart->SetText("T-90");
        page.odbStartExit();
        page.edtMax->SetText("60");
        page.btnOK->Click();
        // After No the page has no result and stays open, with the start and maximum it was opened
        // with.
        EXPECT_EQ(page.ModalResult(), ui::mrNone);
        EXPECT_EQ(page.odbStart->Text(), Day(-365));
        EXPECT_EQ(page.edtMax->Text(), "100");
        // No has put the old values back, so the change has to be typed again before the second OK
        // has anything to save.
        page.odbStart->SetText("T-90");
        page.odbStartExit();
        page.edtMax->SetText("60");
        page.btnOK->Click();
        return ui::mrNone;
    });
    ASSERT_EQ(FBoxes.size(), 2u);
    // The box shows calendar dates, while the call below carries the relative form T-90;T;60.
    // Saved that way, the range moves along with the day it is used.
    EXPECT_EQ(FBoxes[1], "Confirmation: Do you really want to change all of the reports settings to the specified "
                         "values as following?\r\r Start date: " +
                             Day(-90) + "\r End date: " + Day(0) +
                             "\r Max occurences: 60\r\r Click Yes, all of the ZELT reports except for health summary "
                             "reports will have these same settings.");
    EXPECT_EQ(OnlyLiteral("QBWTPD SUDF"), "T-90;T;60");
    // SUDF stores the default and ACTDF makes it count for the reports; without the second call
    // the lines checked below would not have changed.
    EXPECT_EQ(CallsOf("QBWTPD ACTDF").size(), 1u);
    // her own settings gave way to the default: every ranged report runs with it
    EXPECT_EQ(Piece(Definition("REPORTS", "QB_RAD"), '^', 3), "T-90;T;60;2");
    // The default replaces the first three parts, start, stop and maximum. The fourth belongs to
    // the report and stays: 5 here, 2 for the report above.
    EXPECT_EQ(Piece(Definition("REPORTS", "QB_VIS"), '^', 3), "T-90;T;60;5");
    EXPECT_EQ(Piece(Definition("REPORTS", "QB_DS"), '^', 3), ";;;0");  // no range of its own
}

TEST_F(ReportSettings, UseDefaultsTakesTheSitesOrSaysThereAreNone) {
    FBoxAnswers = {ui::mrYes};
    // Her own default of ten days differs from the site's 365, so the change made by the button
    // can be told from the values already there.
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES "
                              "('USR.1201', 'QBWTPD REPORT DEFAULT', '1', 'T-10;T;5')");
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        EXPECT_EQ(page.odbStart->Text(), Day(-10));
        page.btnDefault->Click();
        EXPECT_EQ(page.odbStart->Text(), Day(-365));
        EXPECT_EQ(page.edtMax->Text(), "100");
        // The remembered values move with the boxes. Otherwise a later refusal would bring back a
        // value from before the button was pressed.
        EXPECT_EQ(page.sDate, Day(-365));
        EXPECT_EQ(page.maxOcurs, 100);
        EXPECT_EQ(page.ModalResult(), ui::mrNone);  // the page stays open
        return ui::mrCancel;
    });
    EXPECT_EQ(CallsOf("QBWTPD DELDFLT").size(), 1u);
    // Her own row is deleted, and the site's values are then saved for her and activated, so the
    // button works at once and not only on OK.
    EXPECT_EQ(OnlyLiteral("QBWTPD SUDF"), "T-365;T;100");
    EXPECT_EQ(CallsOf("QBWTPD ACTDF").size(), 1u);
    // With the site's row gone the button has nothing to take. The count of DELDFLT stays at one
    // from the first run, so her own setting is not deleted before the page knows that there is
    // something to replace it.
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBWTPD REPORT DEFAULT' AND entity = 'SYS'");
    FBoxes.clear();
    Run<TfrmOptionsReportsDefault>(true, [&](TfrmOptionsReportsDefault& page) {
        page.btnDefault->Click();
        return ui::mrCancel;
    });
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: No default report settings are available"});
    EXPECT_EQ(CallsOf("QBWTPD DELDFLT").size(), 1u);
}

// Without the right the saving buttons are hidden and the date boxes disabled, while the maximum
// is only made read-only. Cancel is the one way out, so it reads Close.
TEST_F(ReportSettings, WithoutTheEditRightTheDefaultsAreOnlyShown) {
    Run<TfrmOptionsReportsDefault>(false, [&](TfrmOptionsReportsDefault& page) {
        EXPECT_FALSE(page.btnOK->Visible());
        EXPECT_FALSE(page.btnDefault->Visible());
        EXPECT_EQ(page.btnCancel->Caption(), "Close");
        EXPECT_FALSE(page.odbStart->Enabled());
        EXPECT_FALSE(page.odbStop->Enabled());
        EXPECT_TRUE(page.edtMax->ReadOnly());
        EXPECT_EQ(page.memDefault->Text(), "Settings can only be viewed (no editing provided).");
        return ui::mrCancel;
    });
}

TEST_F(ReportSettings, TheHostRefusesARangeItCannotRun) {
    // In turn: a stop before the start, a maximum of zero, a start that is not in the T form, and
    // a fourth part too many.
    for (const char* value : {"T-30;T-40;10", "T;T;0", "yesterday;T;5", "T-30;T;5;x"})
        EXPECT_THROW(rpcSetDefaultReportsSetting(value), rtl::EAbort) << value;
    EXPECT_THROW(rpcSetIndividualReportSetting("QB_NONE", "T-30;T;5"), rtl::EAbort);
    EXPECT_THROW(rpcSetIndividualReportSetting("QB_DS", "T-30;T;5"), rtl::EAbort);  // runs over no dates
    // Checked after all the refusals, to show that none of the four values was stored as her
    // default before being turned down.
    EXPECT_EQ(Param("USR.1201", "QBWTPD REPORT DEFAULT"), "");
}

// ---- individual reports

class IndividualSettings : public ReportSettings {
protected:
    void RunGrid(bool EditRight, std::function<ui::TModalResult(TfrmOptionsReportsCustom&)> Steps) {
        Run<TfrmOptionsReportsCustom>(EditRight, std::move(Steps));
    }
    // Row 0 is the heading, so the search begins at 1. If the ID is missing the failure is
    // recorded and row 1 returned, which keeps the rest of the test on a row that exists.
    static int RowOf(TfrmOptionsReportsCustom& Page, const std::string& Id) {
        for (int row = 1; row < Page.grdReport->RowCount(); ++row)
            if (Page.ReportID(row) == Id) return row;
        ADD_FAILURE() << "no row " << Id;
        return 1;
    }
    static void Click(TfrmOptionsReportsCustom& Page, int Col, int Row) {
        // The cell is selected before its rectangle is taken, as selecting may scroll the grid.
        // The mouse handler is then called directly with a point four pixels inside the cell.
        Page.grdReport->SetCol(Col);
        Page.grdReport->SetRow(Row);
        // where the cell shows once the grid has scrolled it into sight
        const ui::TRect rect = Page.grdReport->CellRect(Col, Row);
        Page.grdReportMouseDown(rect.Left + 4, rect.Top + 4);
    }
    static void Press(TfrmOptionsReportsCustom& Page, int Col, int Row, char32_t Key) {
        Page.grdReport->SetCol(Col);
        Page.grdReport->SetRow(Row);
        Page.grdReportKeyPress(Key);
        // Lets anything the key handler has queued run before the test looks at the editor.
        ui::Application->ProcessMessages();
    }
};

// The first column holds the name and the ID with a tab between them, so a row still knows its
// report after sorting.
TEST_F(IndividualSettings, RowsAreSortedByNameWithTheirIDsAsTheHostKeepsThem) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        EXPECT_EQ(page.grdReport->Cells(0, 0), "Report Name");
        EXPECT_EQ(page.grdReport->RowHeights(1), 24);
        EXPECT_EQ(page.grdReport->RowCount(), 15);  // the fourteen reports that run over dates, three graphs
        EXPECT_EQ(page.grdReport->Cells(0, 1), "Cytology\tQB_CY");
        EXPECT_EQ(page.grdReport->Cells(0, 2), "Discharge Diagnoses\tQB_DDX");
        const int rad = RowOf(page, "QB_RAD");  // letters in the ID stay as they are
        EXPECT_EQ(page.grdReport->Cells(0, rad), "Radiology Reports\tQB_RAD");
        EXPECT_EQ(page.grdReport->Cells(1, rad), Day(-60));
        EXPECT_EQ(page.grdReport->Cells(2, rad), Day(0));
        EXPECT_EQ(page.grdReport->Cells(3, rad), "40");
        EXPECT_EQ(page.grdReport->Cells(2, RowOf(page, "QB_VIS")), Day(30));
        // This report has no maximum. The blank cell matters to the tests below: no editor opens
        // over it, and Apply has to send some number in its place.
        EXPECT_EQ(page.grdReport->Cells(3, RowOf(page, "QB_DDX")), "");
        EXPECT_EQ(page.btnCancel->Caption(), "Cancel");
        EXPECT_TRUE(page.edtSearch->Focused());
        return ui::mrCancel;
    });
}

// At most one editor is open at a time: opening the stop date closes the start, and a click on a
// cell that takes no editor closes the one before it.
TEST_F(IndividualSettings, EditorsOpenOverDateCellsAndNumberedMaximaOnly) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        const int rad = RowOf(page, "QB_RAD"), ddx = RowOf(page, "QB_DDX");
        Click(page, 0, rad);
        EXPECT_FALSE(page.odbStart->Visible() || page.odbStop->Visible() || page.edtMax->Visible());
        Click(page, 1, rad);
        EXPECT_TRUE(page.odbStart->Visible());
        EXPECT_EQ(page.odbStart->Text(), Day(-60));
        // The Tag keeps the row being edited. It is needed because the grid's own cell moves back
        // to the name column once the editor is open.
        EXPECT_EQ(page.odbStart->Tag(), rad);
        const ui::TRect cell = page.grdReport->CellRect(1, rad);
        // The cell's rectangle is relative to the grid and the editor is placed in the grid's
        // surroundings, so the grid's position is added, plus two pixels to stay inside the cell's
        // lines.
        EXPECT_EQ(page.odbStart->Left(), page.grdReport->Left() + cell.Left + 2);
        EXPECT_EQ(page.odbStart->Top(), page.grdReport->Top() + cell.Top + 2);
        EXPECT_EQ(page.grdReport->Col(), 0);  // the grid's cell goes back to the name
        Click(page, 2, rad);
        EXPECT_FALSE(page.odbStart->Visible());
        EXPECT_TRUE(page.odbStop->Visible());
        Click(page, 3, ddx);  // an empty maximum opens nothing
        EXPECT_FALSE(page.odbStop->Visible());
        EXPECT_FALSE(page.edtMax->Visible());
        Click(page, 3, rad);
        EXPECT_TRUE(page.edtMax->Visible());
        EXPECT_EQ(page.maxOcurs, 40);
        EXPECT_TRUE(FBoxes.empty());
        return ui::mrCancel;
    });
}

TEST_F(IndividualSettings, AKeyOpensTheEditorHoldingThatKey) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        const int rad = RowOf(page, "QB_RAD");
        // The key replaces the cell's text and is not added to it. The old date remains in eDate,
        // to go back to if the typing comes to nothing.
        Press(page, 2, rad, '1');
        EXPECT_TRUE(page.odbStop->Visible());
        EXPECT_EQ(page.odbStop->Text(), "1");
        EXPECT_EQ(page.eDate, Day(0));
        page.HideEditors();
        Press(page, 3, rad, '7');
        EXPECT_EQ(page.edtMax->Text(), "7");
        page.HideEditors();
        // Enter opens the editor with the cell's value unchanged; the key itself is not taken as
        // text.
        Press(page, 1, rad, '\r');
        EXPECT_TRUE(page.odbStart->Visible());
        EXPECT_EQ(page.odbStart->Text(), Day(-60));
        page.HideEditors();
        // The key follows the same rule as the mouse: an empty maximum cannot be edited.
        Press(page, 3, RowOf(page, "QB_DDX"), '5');
        EXPECT_FALSE(page.edtMax->Visible());
        return ui::mrCancel;
    });
}

TEST_F(IndividualSettings, EveryEditorRefusesInPlace) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        const int rad = RowOf(page, "QB_RAD");
        struct Case {
            int Col;
            const char* Typed;
            std::string Back;
        };
        // The row stands at T-60, today and 40. T+3 is after the stop and becomes today; T-90 is
        // before the start and becomes T-60. That T-60 also shows that the today put into the
        // start editor was not written to the grid.
        const Case cases[] = {
            {1, "", Day(-60)},    {1, "garbage", Day(-60)}, {1, "T+3", Day(0)},
            {2, "", Day(0)},      {2, "T-90", Day(-60)},    {3, "x", "40"},
            {3, "0", "40"},
        };
        for (const Case& c : cases) {
            Click(page, c.Col, rad);
            ui::TWinControl* editor = page.EditorOf(c.Col);
            static_cast<ui::TCustomEdit*>(editor)->SetText(c.Typed);
            if (c.Col == 1) page.odbStartExit();
            else if (c.Col == 2) page.odbStopExit();
            else page.edtMaxExit();
            EXPECT_EQ(static_cast<ui::TCustomEdit*>(editor)->Text(), c.Back) << c.Col << " " << c.Typed;
            // A refused entry keeps its editor open for another try, where an accepted one closes
            // it.
            EXPECT_TRUE(editor->Visible()) << c.Typed;
        }
        EXPECT_FALSE(page.btnApply->Enabled());
        // Seven refusals leave the row unmarked and Apply disabled, so a corrected value alone
        // does not count as a change.
        EXPECT_FALSE(page.Changed(rad));
        return ui::mrCancel;
    });
    // This page words the two bad maxima differently: "x" is invalid, while "0" must be greater
    // than 0. The page for all reports uses one text for both.
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Warning: The start date is not valid.", "Warning: The start date is not valid.",
                          "Warning: The start date must not be after the stop date.",
                          "Warning: The stop date is not valid.",
                          "Warning: The stop date must not be earlier than start date.",
                          "Warning: Invalid value of max occurences",
                          "Warning: the value of max should be greater than 0"}));
}

// Changed rows carry their mark after Apply, so a second Apply sends them again; an empty
// maximum goes as 7.
TEST_F(IndividualSettings, ApplySendsEveryMarkedRowEachTime) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        const int rad = RowOf(page, "QB_RAD"), ddx = RowOf(page, "QB_DDX");
        Click(page, 3, rad);
        page.edtMax->SetText("15");
        page.edtMaxExit();
        EXPECT_EQ(page.grdReport->Cells(3, rad), "15");
        EXPECT_TRUE(page.Changed(rad));
        // The mark is kept in the first column, appended to the ID as "^M", and Changed reports
        // it.
        EXPECT_EQ(page.grdReport->Cells(0, rad), "Radiology Reports\tQB_RAD^M");
        Click(page, 1, ddx);
        page.odbStart->SetText("T-100");
        page.odbStartExit();
        EXPECT_EQ(page.grdReport->Cells(1, ddx), Day(-100));
        EXPECT_FALSE(page.odbStart->Visible());
        EXPECT_TRUE(page.btnApply->Enabled());
        page.btnApply->Click();
        EXPECT_FALSE(page.btnApply->Enabled());
        EXPECT_TRUE(page.Changed(rad));
        // The button is disabled by now, yet calling Click on it still sends the marked rows,
        // which is how the second pair below comes about.
        page.btnApply->Click();
        return ui::mrCancel;
    });
    std::vector<std::string> sent;
    for (const auto& call : CallsOf("QBWTPD SUINDV")) sent.push_back(call.Params[0].Value + " " + call.Params[1].Value);
    // The rows go in grid order, Discharge Diagnoses before Radiology, although Radiology was
    // edited first. Each sends its whole range, so the parts that were not edited go along: T-60;T
    // with the new 15.
    EXPECT_EQ(sent, (std::vector<std::string>{"QB_DDX T-100;T;7", "QB_RAD T-60;T;15", "QB_DDX T-100;T;7",
                                              "QB_RAD T-60;T;15"}));
    // the tabs run what was saved
    EXPECT_EQ(Piece(Definition("REPORTS", "QB_RAD"), '^', 3), "T-60;T;15;2");
    EXPECT_EQ(Piece(Definition("REPORTS", "QB_DDX"), '^', 3), "T-100;T;7;2");
}

TEST_F(IndividualSettings, OKAppliesAndCancelSendsNothing) {
    // The new maximum is accepted into the grid before the cancel, so this shows that a marked row
    // alone sends nothing; it takes OK or Apply.
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        Click(page, 3, RowOf(page, "QB_WZJ1"));
        page.edtMax->SetText("12");
        page.edtMaxExit();
        return ui::mrCancel;
    });
    EXPECT_TRUE(CallsOf("QBWTPD SUINDV").empty());
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        Click(page, 3, RowOf(page, "QB_WZJ1"));
        page.edtMax->SetText("12");
        page.edtMaxExit();
        page.btnOK->Click();
        return ui::mrNone;
    });
    // The literal looked at is the second parameter, the range; the first is the report's ID. The
    // dates T-14;T were not touched and come from the row.
    EXPECT_EQ(OnlyLiteral("QBWTPD SUINDV", 1), "T-14;T;12");
}

// The match ignores case and looks at the beginning of the name. Rows are in name order, so "pro"
// stops at Problem Grid and one more letter is needed to get to Procedure Workload.
TEST_F(IndividualSettings, SearchSelectsTheFirstNameThatBeginsWithTheText) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        page.edtSearch->SetText("pro");
        EXPECT_EQ(page.ReportID(page.grdReport->Row()), "QB_HSG");  // "Problem Grid"
        page.edtSearch->SetText("PROC");
        EXPECT_EQ(page.ReportID(page.grdReport->Row()), "QB_WZJ2");  // "Procedure Workload"
        EXPECT_EQ(page.grdReport->Col(), 0);
        // The row found is scrolled to the top of the grid, so it is in sight however far down the
        // list it stands.
        EXPECT_EQ(page.grdReport->TopRow(), page.grdReport->Row());
        page.edtSearch->SetText("VIS");
        EXPECT_EQ(page.ReportID(page.grdReport->Row()), "QB_VIS");
        page.edtSearch->SetText("zzz");  // no such row: the selection stays
        EXPECT_EQ(page.ReportID(page.grdReport->Row()), "QB_VIS");
        // Clearing the text goes back to the first report, unlike a text without a match, which
        // leaves the selection alone.
        page.edtSearch->SetText("");
        EXPECT_EQ(page.grdReport->Row(), 1);
        return ui::mrCancel;
    });
}

TEST_F(IndividualSettings, WithoutTheEditRightNoEditorOpens) {
    RunGrid(false, [&](TfrmOptionsReportsCustom& page) {
        EXPECT_FALSE(page.btnOK->Visible());
        EXPECT_FALSE(page.btnApply->Visible());
        EXPECT_EQ(page.btnCancel->Caption(), "Close");
        // The click and the key go through the grid as real input. The Click and Press helpers
        // call the page's handlers directly, so they would not show whether the grid passes input
        // on to them.
        ui::test::ClickMouse(page.grdReport, page.grdReport->CellRect(1, 1).Left + 4, page.grdReport->CellRect(1, 1).Top + 4);
        ui::test::PressKey(page.grdReport, '5', 0, "5");
        ui::Application->ProcessMessages();
        EXPECT_FALSE(page.odbStart->Visible());
        EXPECT_FALSE(page.edtMax->Visible());
        EXPECT_TRUE(page.odbStart->ReadOnly());
        return ui::mrCancel;
    });
}

// Real keys and a real click: the grid takes a typed digit into the maximum editor.
TEST_F(IndividualSettings, TypedKeysReachTheEditorAndTheScreenshotShowsIt) {
    RunGrid(true, [&](TfrmOptionsReportsCustom& page) {
        const int rad = RowOf(page, "QB_RAD");
        page.grdReport->SetTopRow(rad);   // scrolled into sight first, as the user would
        const ui::TRect cell = page.grdReport->CellRect(3, rad);
        ui::test::ClickMouse(page.grdReport, cell.Left + 4, cell.Top + 4);
        EXPECT_TRUE(page.edtMax->Visible());
        EXPECT_TRUE(page.edtMax->Focused());
        // The editor holds 40, so its text is selected for the typed digits to replace it.
        page.edtMax->SelectAll();
        ui::test::TypeText(page.edtMax, "25");
        EXPECT_EQ(page.edtMax->Text(), "25");
        // Taken before Enter is pressed, since Enter writes 25 to the cell and closes the editor
        // the picture is meant to show.
        EXPECT_TRUE(ui::test::SaveScreenshot(&page, "options-individual-reports.png"));
        ui::test::PressKey(page.edtMax, ui::VK_RETURN);
        EXPECT_EQ(page.grdReport->Cells(3, rad), "25");
        EXPECT_FALSE(page.edtMax->Visible());
        return ui::mrCancel;
    });
}

}  // namespace
}  // namespace zelt::test
