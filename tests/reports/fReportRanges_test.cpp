// The report tabs' date ranges (the qualifier list, the date buttons, the custom range and the
// maximum days back), table reports (columns, rows, the grid, sorting and row details), the
// remote-site queries with their poll, and the workload-capture reports.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "ReportPagesFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/rReports.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Paths handed to Run, with the parent's name and the report's name parted by '>'. Radiology
// stands in the tests for a report with its own range, a maximum of 365 days and a limit of 50.
// Diagnoses has no maximum, so it takes the remembered line, and LabTable fills the table instead
// of plain text.
constexpr const char* Radiology = "Date Range Reports>Radiology Reports";
constexpr const char* Diagnoses = "Date Range Reports>Discharge Diagnoses";
constexpr const char* LabTable = "Date Range Reports>Lab Table";

// Answers every message box, keeping what it said.
struct TMessages {
    // The two lists grow together, so Texts[i] and Captions[i] belong to the same box.
    std::vector<std::string> Texts, Captions;
    // Read when a box comes up, so a test may change it after the object is built, as the workload
    // test does with mrYes.
    ui::TModalResult Answer = ui::mrOk;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the lists
    // and Answer exist for as long as the handler can be called. The lambda holds this, so the
    // object has to stay where it was created.
    ui::TMessageBoxHandlerScope Scope{[this](const ui::TMessageBoxRequest& r) {
        Texts.push_back(r.Text);
        Captions.push_back(r.Caption);
        return Answer;
    }};
};

// The caption is the text of column 0. The other columns are sub-items and are read with Column.
Lines Captions(const ui::TListView* View) {
    Lines captions;
    for (int i = 0; i < View->Items()->Count(); ++i) captions.push_back(View->Items()->Item(i)->Caption());
    return captions;
}

// SubItem counts from 0 after the caption, so sub-item 1 is the text under Columns()->Items(2).
// Expected values are easily shifted by one if this is forgotten.
Lines Column(const ui::TListView* View, int SubItem) {
    Lines values;
    for (int i = 0; i < View->Items()->Count(); ++i) {
        const rtl::TStrings* sub = View->Items()->Item(i)->SubItems();
        // A row with too few sub-items gives "?" rather than being skipped, so the result keeps
        // one entry per row and a short row shows up in the comparison.
        values.push_back(SubItem < sub->Count() ? (*sub)[SubItem] : std::string("?"));
    }
    return values;
}

}  // namespace

// Drives the report pages against the test host and checks both ends: what the controls show and
// what the last remote call carried. The usual order is Shown, then Run for a report, then Choose
// for another date line. Counts from CallsOf are taken after Run, since running a report fetches
// by itself.
class ReportRangesTest : public ReportPagesTest {
protected:
    // Loaded before a page exists, because the expected rows and texts below come from this data.
    ReportRangesTest() { FHost.DataStore().LoadFixture("demo_labs"); }

    TfrmReports* Shown() {
        TfrmReports* page = Reports();
        page->DisplayPage();
        return page;
    }
    // A qualifier line is "ID^text" and an ID may itself hold ';', as in "T-30;T", so the cut is
    // at '^' alone. The first match wins, and -1 means that no line has the ID.
    static int LineOf(TfrmReportPage* Page, const std::string& ID) {
        for (int i = 0; i < Page->lstQualifier->Items()->Count(); ++i)
            if (Piece((*Page->lstQualifier->Items())[i], '^', 1) == ID) return i;
        return -1;
    }
    // Sets the line and then calls the click handler itself, which is what starts the fetch or the
    // range dialog. A failed ASSERT here returns from Choose alone; the calling test goes on with
    // its next statement.
    static void Choose(TfrmReportPage* Page, const std::string& ID) {
        const int line = LineOf(Page, ID);
        ASSERT_GE(line, 0) << ID;
        Page->lstQualifier->SetItemIndex(line);
        Page->lstQualifierClick(Page->lstQualifier);
    }
    // The report parameter and the dates of the last report-text call.
    std::string SentReport() const {
        // Parameter 1 is the report and parameter 3 the days back. With no call so far the result
        // is an empty string instead of an index past the end.
        Lines sent = SentTo("QBWRP REPORT TEXT");
        return sent.size() > 1 ? sent[1] : std::string();
    }
};

// ---- date ranges

TEST_F(ReportRangesTest, ADateRangeReportRunsForItsOwnRangeWithItsLimit) {
    TfrmReports* page = Shown();
    Run(page, Radiology);
    ASSERT_TRUE(page->pnlLeftBottom->Visible());
    EXPECT_EQ(page->lblQualifier->Caption(), "Date Range");
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-30;T");
    // The limit travels as the fourth ';' piece of the report parameter. A report without a limit,
    // or one with the limit switched off, ends at the '~'.
    EXPECT_EQ(SentReport(), "QB_RAD:RADIOLOGY REPORTS~;;;50");
    const std::string text = Text(page);
    // The two findings lie on either side of the thirty days: the cleared opacity is recent, the
    // consolidation older. The custom range T-60 to T-20 further down finds them the other way
    // round.
    EXPECT_NE(text.find("opacity has cleared"), std::string::npos) << text;
    EXPECT_EQ(text.find("consolidation"), std::string::npos) << text;
    const std::string title = page->lblTitle->Caption();
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix. The
    // dates after it change daily and are left out.
    EXPECT_EQ(title.rfind("Date Range Reports Radiology Reports [From: ", 0), 0u) << title;
    // kind 2 shows the range without the limit
    EXPECT_EQ(title.find("Max/site"), std::string::npos) << title;
}

TEST_F(ReportRangesTest, ChoosingALineRunsTheReportAndIsRememberedForTheNextReport) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    Choose(page, "d730");
    // The 'd' of the line's ID is dropped on the way: "d730" is sent as 730 days.
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[3], "730");
    EXPECT_TRUE(page->uRDOStick);
    // What is remembered is the line's index, not its ID, so it depends on the order of the list.
    EXPECT_EQ(page->uRDOPick, LineOf(page, "d730"));
    EXPECT_TRUE(page->rdo2Year->Checked());
    EXPECT_NE(Text(page).find("pneumonia"), std::string::npos);
    // the next date-range report without a maximum runs for the remembered line
    Run(page, "Date Range Reports>Visits");
    EXPECT_EQ(page->lstQualifier->ItemID(), "d730");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[3], "730");
}

TEST_F(ReportRangesTest, TheDateListsKeysMoveToALineAndReturnRunsTheReportForIt) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    // Taken after Run, so the differences below come from the keys alone.
    const int fetches = CallsOf("QBWRP REPORT TEXT");
    page->lstQualifier->SetFocus();
    ui::test::PressKey(page->lstQualifier, ui::VK_UP);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches) << "moving fetches nothing";
    ui::test::PressKey(page->lstQualifier, ui::VK_RETURN);
    // The Up key had already moved the selection here; Return fetches for the line that is current
    // at that moment.
    EXPECT_EQ(page->lstQualifier->ItemID(), "d50000");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches + 1);
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[3], "50000");
}

TEST_F(ReportRangesTest, TheDateButtonsSelectTheirLineAndAMaximumOverridesTheRememberedOne) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    page->rdo1Week->SetChecked(true);   // as a click on it does
    EXPECT_EQ(page->lstQualifier->ItemIndex(), 2);
    EXPECT_EQ(page->lstQualifier->ItemID(), "d7");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[3], "7");
    EXPECT_TRUE(page->uRDOStick);
    EXPECT_EQ(page->uRDOPick, 2);
    // a report with a maximum days back does not take the remembered week
    Run(page, Radiology);
    // The override puts the report's own range in place of the remembered line without forgetting
    // it, which is why the week is back for the next report that has no maximum.
    EXPECT_TRUE(page->uDateOverride);
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-30;T");
    // and one without takes it again
    Run(page, Diagnoses);
    EXPECT_EQ(page->lstQualifier->ItemID(), "d7");
    EXPECT_TRUE(page->rdo1Week->Checked());
}

TEST_F(ReportRangesTest, ARangeWiderThanTheMaximumIsRefusedBeforeAnyFetch) {
    TfrmReports* page = Shown();
    Run(page, Radiology);
    // Created after Run, so the count of boxes starts with the choice under test.
    TMessages messages;
    const int fetches = CallsOf("QBWRP REPORT TEXT");
    // 730 days against a maximum of 365. The check comes before the remote call, so the number of
    // fetches must not change.
    Choose(page, "d730");
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0],
              "The Date Range selected is greater than the\r\nMaximum Days Allowed of 365 for this report.\r\n\r\n"
              "Please reselect a valid Date Range.");
    EXPECT_EQ(messages.Captions[0], "No Report Generated");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches);
    EXPECT_TRUE(page->uDateOverride);
    // After the refusal the list goes back to the report's own range, so the selection does not
    // show a range that was not run.
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-30;T");
    // A button left checked would name a range other than the one selected in the list.
    for (ui::TRadioButton* b : {page->rdoToday, page->rdo1Week, page->rdo2Year, page->rdoDateRange})
        EXPECT_FALSE(b->Checked());
    // a range inside the maximum runs
    Choose(page, "d180");
    EXPECT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches + 1);
}

TEST_F(ReportRangesTest, TheOccurrenceSuffixFollowsTheLimitAndTheProgrammerSwitch) {
    TfrmReports* page = Shown();
    // The third ';' piece of the qualifier is the limit. The report's own range keeps it: "T-30;T"
    // with 50 sends "T-30;T;50". Another line raises it to at least 101: 50 and 100 become 101,
    // while 101 and 150 stay. An empty limit leaves a bare "d7;", and with the switch on there is
    // no suffix at all.
    struct Case {
        const char* qualifier;
        const char* line;
        bool off;
        const char* sent;
    } cases[] = {
        {"T-30;T;50;2", "d7", false, "d7;101"},   {"T-30;T;150;2", "d7", false, "d7;150"},
        {"T-30;T;50;2", "T-30;T", false, "T-30;T;50"}, {"T-30;T;;2", "d7", false, "d7;"},
        {"T-30;T;50;2", "d7", true, "d7"},        {"T-30;T;100;2", "d30", false, "d30;101"},
        {"T-30;T;101;2", "d30", false, "d30;101"},
    };
    for (const Case& c : cases) {
        // Has to come before uQualifier is set, because the rerun it causes works with the
        // qualifier too and the case needs its own value in place when QualifierToSend is called.
        page->chkMaxFreq->SetChecked(c.off);   // reruns the report
        page->uQualifier = c.qualifier;
        EXPECT_EQ(page->QualifierToSend(c.line), c.sent) << c.qualifier << " " << c.line;
        if (c.off) {
            // The qualifier was set with its limit just above, so it is QualifierToSend that
            // empties the third piece, besides leaving the suffix out.
            EXPECT_EQ(Piece(page->uQualifier, ';', 3), "");
        }
    }
}

TEST_F(ReportRangesTest, MaxSiteOffSendsNoLimitAndPutsItBackWhenUnchecked) {
    TfrmReports* page = Shown();
    Run(page, Radiology);
    page->chkMaxFreq->SetChecked(true);   // runs the report again
    // The limit taken out of the request is kept here, and that is how unchecking the box can
    // bring the 50 back.
    EXPECT_EQ(page->uMaxOcc, "50");
    EXPECT_EQ(SentReport(), "QB_RAD:RADIOLOGY REPORTS~");
    page->chkMaxFreq->SetChecked(false);
    EXPECT_EQ(SentReport(), "QB_RAD:RADIOLOGY REPORTS~;;;50");
}

// In each case the heading equals the part before '^', however the text is written. "T-30;T^T-30",
// whose text has no " to ", still gives "T-30;T", and day counts and absolute dates pass through
// unchanged.
TEST_F(ReportRangesTest, TheRelativeRangeHeadingRule) {
    struct Case {
        const char* line;
        const char* heading;
    } cases[] = {
        {"T-30;T^T-30 to T", "T-30;T"},
        {"t-7;t^t-7 to t", "t-7;t"},
        {"d30^ONE MONTH BACK", "d30"},
        {"3240101;3240131^Jan 1,24 to Jan 31,24", "3240101;3240131"},
        {"T-30;T^T-30", "T-30;T"},
    };
    for (const Case& c : cases) EXPECT_EQ(TfrmReportPage::RangeHeading(c.line), c.heading) << c.line;
}

TEST_F(ReportRangesTest, TheHeadingsRangeShowsDatesTheEarliestResultAndTheLimit) {
    // Built with the same date functions as the expected titles need, so the test holds on
    // whatever day it runs.
    const std::string today = FormatWQDateTime("mmm dd,yyyy", StrToWQDateTime("T"));
    EXPECT_EQ(RangeTitle("d0", 2, false), " [From: " + today + " to " + today + "]");
    // A start 50000 days back is shown in words instead of as a date far in the past.
    EXPECT_EQ(RangeTitle("T-50000;T", 2, false), " [From: EARLIEST RESULT to " + today + "]");
    // After a day count the limit is the second ';' piece: "d7;20" is seven days with a limit of
    // 20. Kind 5 shows it, while kind 2 below drops it for the same text.
    EXPECT_EQ(RangeTitle("d7;20", 5, false),
              " [From: " + FormatWQDateTime("mmm dd,yyyy", StrToWQDateTime("T-7")) + " to " + today + "]  Max/site:20");
    EXPECT_EQ(RangeTitle("d7;20", 2, false).find("Max/site"), std::string::npos);
    // Here the range itself takes two pieces, so the limit is the third. The tail compared is 12
    // characters long: two spaces, "Max/site:" and the 9.
    EXPECT_EQ(RangeTitle("T-1;T;9", 6, false).substr(RangeTitle("T-1;T;9", 6, false).size() - 12), "  Max/site:9");
    // Labs: no days count as a week, and kind 0 shows the range
    EXPECT_EQ(RangeTitle("d", 0, true),
              " [From: " + FormatWQDateTime("mmm dd,yyyy", StrToWQDateTime("T-7")) + " to " + today + "]");
    EXPECT_EQ(RangeTitle("d7", 0, false), "");
}

TEST_F(ReportRangesTest, TheCustomRangeIsCancelledRefusedOrAppended) {
    TfrmReports* page = Shown();
    Run(page, Radiology);
    TMessages messages;
    const int fetches = CallsOf("QBWRP REPORT TEXT");
    {
        // Each handler lives in its own block, so it is gone before the next dialog needs a
        // different answer.
        ui::TModalHandlerScope cancel([](ui::TCustomForm&) { return ui::mrCancel; });
        Choose(page, "ds");
    }
    // Cancelling leaves no line selected, unlike a refused range, which brings back the report's
    // own.
    EXPECT_EQ(page->lstQualifier->ItemIndex(), -1);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches);
    {
        ui::TModalHandlerScope wide([](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
            // T-400 to T is 400 days, past the maximum of 365. The dialog itself accepts it; the
            // refusal comes afterwards from the page.
            form.FCalStart->SetText("T-400");
            form.FCalStop->SetText("T");
            form.cmdOKClick();
            return form.ModalResult();
        });
        Choose(page, "ds");
    }
    // One box over both attempts shows as well that cancelling said nothing.
    ASSERT_EQ(messages.Captions.size(), 1u);
    EXPECT_EQ(messages.Captions[0], "No Report Generated");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches);
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-30;T");
    // Counted after the refusal, so it also serves as the index of the line about to be appended:
    // with n lines before, the new one is line n.
    const int lines = page->lstQualifier->Items()->Count();
    {
        ui::TModalHandlerScope fits([](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
            // Forty days, well inside the maximum, and ending before today, so the recent film
            // falls outside.
            form.FCalStart->SetText("T-60");
            form.FCalStop->SetText("T-20");
            form.cmdOKClick();
            return form.ModalResult();
        });
        Choose(page, "ds");
    }
    EXPECT_EQ(page->lstQualifier->Items()->Count(), lines + 1);
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-60;T-20");
    // The appended line is remembered like any other choice.
    EXPECT_EQ(page->uRDOPick, lines);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches + 1);
    EXPECT_NE(Text(page).find("consolidation"), std::string::npos);
    EXPECT_EQ(Text(page).find("opacity has cleared"), std::string::npos);
}

TEST_F(ReportRangesTest, AMissingDateIsAskedOnceMoreThenNoReportIsGenerated) {
    TfrmReports* page = Shown();
    Run(page, Diagnoses);
    TMessages messages;
    // Counts the dialogs and also picks the answer: the first time both dates are empty, the
    // second time the stop date alone is given. One missing date is enough to fail again.
    int shown = 0;
    ui::TModalHandlerScope empty([&shown](ui::TCustomForm& Form) {
        ++shown;
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        form.FCalStart->SetText("");
        form.FCalStop->SetText(shown == 1 ? "" : "T");
        form.cmdOKClick();
        return form.ModalResult();
    });
    const int fetches = CallsOf("QBWRP REPORT TEXT");
    Choose(page, "ds");
    // There is no third dialog. The first failure asks for another try, the second ends the
    // attempt without a fetch.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(messages.Texts, (Lines{"Invalid Date Range entered. Please try again", "No Report Generated!"}));
    EXPECT_EQ(messages.Captions, (Lines{"Invalid Date/time entry", "Invalid Date/time entry"}));
    EXPECT_EQ(page->lstQualifier->ItemIndex(), -1);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches);
}

TEST_F(ReportRangesTest, TheHostsSwitchShowsTheDateButtonsInPlaceOfTheList) {
    // Written before the page is created, as the page already has the switch once it is shown.
    FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('report date buttons', '1')");
    TfrmReports* page = Shown();
    EXPECT_TRUE(page->uUseRadioButton);
    EXPECT_FALSE(page->lstQualifier->Visible());
    Run(page, Diagnoses);
    EXPECT_TRUE(page->pnlDateButtons->Visible());
    EXPECT_FALSE(page->pnlLeftBottom->Visible());
    page->rdo1Month->SetChecked(true);
    // The hidden list still holds the lines and the selection, so the buttons keep working through
    // it.
    EXPECT_EQ(page->lstQualifier->ItemID(), "d30");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[3], "30");
}

TEST_F(ReportRangesTest, ASectionedReportListsItsHeadingsAndScrollsToTheOneChosen) {
    FHost.On("QBWRP REPORT TEXT", [](const devserver::Request&) {
        // The part before [REPORT TEXT] carries the headings as "line^title", with lines counted
        // from 1 in the report text that follows.
        std::vector<std::string> lines = {"[HIDDEN TEXT]", "3^PROBLEMS", "40^MEDICATIONS", "[REPORT TEXT]"};
        for (int i = 1; i <= 120; ++i) lines.push_back("line " + std::to_string(i));
        return devserver::Reply::Lines(lines);
    });
    TfrmReports* page = Shown();
    Run(page, "Dietetics Profile");
    ASSERT_TRUE(page->lstHeaders->Visible());
    EXPECT_EQ(page->lstHeaders->Items()->Count(), 2);
    // The title is shown in mixed case though the host sent capitals, and the line number stays in
    // front for the click to use.
    EXPECT_EQ((*page->lstHeaders->Items())[1], "40^Medications");
    EXPECT_EQ(Text(page).rfind("line 1\r\n", 0), 0u) << "the headings are not report text";
    page->FReportText->LineScroll(9);
    ASSERT_EQ(page->FReportText->FirstVisibleLine(), 9) << page->FReportText->Height();
    page->lstHeaders->SetItemIndex(1);
    page->lstHeadersClick(page->lstHeaders);
    EXPECT_EQ(page->FReportText->FirstVisibleLine(), 39) << "the heading's line on top";
    // the next report without sections hides the list
    FHost.On("QBWRP REPORT TEXT", [](const devserver::Request&) { return devserver::Reply::Lines({"plain"}); });
    Run(page, "Dietetics Profile");
    EXPECT_FALSE(page->lstHeaders->Visible());
}

TEST_F(ReportRangesTest, TheLabsTabRunsItsDateRangeReportsAndCustomRanges) {
    TfrmLabs* page = Labs();
    page->DisplayPage();
    Run(page, "Microbiology Reports");
    // The Labs tab puts "L:" in front of the report's ID. This report has no limit, so nothing
    // follows the '~', neither here nor after a custom range.
    EXPECT_EQ(SentReport(), "L:QB_LMIC:MICROBIOLOGY REPORTS~");
    EXPECT_NE(Text(page).find("Streptococcus"), std::string::npos) << Text(page);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        form.FCalStart->SetText("T-10");
        form.FCalStop->SetText("T");
        form.cmdOKClick();
        return form.ModalResult();
    });
    Choose(page, "ds");
    EXPECT_EQ(page->lstQualifier->ItemID(), "T-10;T");
    EXPECT_EQ(SentReport(), "L:QB_LMIC:MICROBIOLOGY REPORTS~");
    EXPECT_EQ(Text(page).find("Streptococcus"), std::string::npos) << "outside the ten days";
}

// ---- table reports

TEST_F(ReportRangesTest, ATableReportBuildsItsColumnsAndRows) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    // The number identifies the column set. The same number comes first in the saved column
    // widths.
    EXPECT_EQ(SentTo("QBWRP COLUMN HEADERS"), (Lines{"113"}));
    ui::TListColumns* columns = page->lvReports->Columns();
    ASSERT_EQ(columns->Count(), 5);
    EXPECT_EQ(columns->Items(1)->Caption(), "Collected");
    EXPECT_EQ(columns->Items(0)->Width(), 0);   // the site column of a local report
    EXPECT_EQ(columns->Items(1)->Width(), 120);
    EXPECT_GT(columns->Items(2)->Width(), 0);
    EXPECT_TRUE(page->pnlRightMiddle->Visible());
    EXPECT_GE(page->pnlRightMiddle->Top(), page->pnlRightTop->Top() + page->pnlRightTop->Height())
        << "the table below its heading";
    EXPECT_EQ(Column(page->lvReports, 1), (Lines{"MAGNESIUM", "CULTURE", "SODIUM", "POTASSIUM", "POTASSIUM"}))
        << "as the host sent them";
    EXPECT_EQ(Captions(page->lvReports)[0], "KESTREL VALE");
    // Sodium and potassium, rows 2 and 3, share their collection time. The sorting test relies on
    // such a tie.
    EXPECT_EQ(Column(page->lvReports, 0)[3], Column(page->lvReports, 0)[2]) << "two tests of one draw";
}

TEST_F(ReportRangesTest, SortingByTheDateNumberAndTextColumns) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    Choose(page, "d730");
    ui::TListColumns* columns = page->lvReports->Columns();
    ASSERT_EQ(page->lvReports->Items()->Count(), 5);
    // The first click on a column sorts forward and a second click on the same one reverses.
    // Clicking a different column starts forward again, even after a reverse sort.
    page->lvReportsColumnClick(page->lvReports, columns->Items(1));
    // a row without a date comes first going forward; equal dates go by the test
    EXPECT_EQ(Column(page->lvReports, 1), (Lines{"MAGNESIUM", "POTASSIUM", "POTASSIUM", "SODIUM", "CULTURE"}));
    EXPECT_EQ(page->lvReports->Hint(), "Sorted forward by Collected then by Test");
    page->lvReportsColumnClick(page->lvReports, columns->Items(1));
    EXPECT_EQ(Column(page->lvReports, 1), (Lines{"CULTURE", "SODIUM", "POTASSIUM", "POTASSIUM", "MAGNESIUM"}));
    EXPECT_EQ(page->lvReports->Hint(), "Sorted reverse by Collected then by Test");
    // numbers before texts, and the reverse order reverses both
    page->lvReportsColumnClick(page->lvReports, columns->Items(3));
    // Numbers are compared by value: as texts, "139" would come before "4.1".
    EXPECT_EQ(Column(page->lvReports, 2), (Lines{"1.9", "4.1", "5.6", "139", "pending"}));
    page->lvReportsColumnClick(page->lvReports, columns->Items(3));
    EXPECT_EQ(Column(page->lvReports, 2), (Lines{"pending", "139", "5.6", "4.1", "1.9"}));
    page->lvReportsColumnClick(page->lvReports, columns->Items(2));
    // The two potassium rows tie on the test name, so the date, the column sorted by before,
    // settles their order as the hint says.
    EXPECT_EQ(Column(page->lvReports, 1), (Lines{"CULTURE", "MAGNESIUM", "POTASSIUM", "POTASSIUM", "SODIUM"}));
    EXPECT_EQ(page->lvReports->Hint(), "Sorted forward by Test then by Collected");
}

TEST_F(ReportRangesTest, RowPicturesMarkWhatTheirReportStandsFor) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    // The first piece becomes the caption, so piece 2 is sub-item 0. Imaging and progress notes
    // have their mark in piece 9, the pathology kinds in piece 8. "Y" or a count above zero gives
    // picture 1, "N" or "0" gives picture 6.
    struct Case {
        const char* report;
        const char* line;
        int at;       // the sub-item with the picture, -1 for none
        int picture;
    } cases[] = {
        {"QB_R18:IMAGING", "S^a^b^c^d^e^f^g^Y", 1, 1},
        {"QB_R18:IMAGING", "S^a^b^c^d^e^f^g^N", 1, 6},
        {"QB_PN:PROGRESS NOTES", "S^a^b^c^d^e^f^g^2", 2, 1},
        {"QB_PN:PROGRESS NOTES", "S^a^b^c^d^e^f^g^0", 2, 6},
        {"QB_SP:SURGICAL PATHOLOGY", "S^a^b^c^d^e^f^3", 1, 1},
        {"QB_CYT:CYTOLOGY", "S^a^b^c^d^e^f^0", 1, 6},
        {"QB_HE:HEMATOLOGY", "S^a^b^c^d^e^f^3", -1, 0},
        {"QB_LABT:LAB TABLE", "S^a^b^c^d^e^f^3", -1, 0},
    };
    for (const Case& c : cases) {
        // The report's ID decides where a picture goes, so it is set by hand and LoadListView is
        // fed directly, without the host.
        page->uRptID = c.report;
        page->uColumns.Clear();
        // Ten columns leave room for the longest line above, which has nine pieces.
        for (int i = 0; i < 10; ++i) page->uColumns.Add("C" + std::to_string(i));
        page->lvReports->Items()->Clear();
        rtl::TStringList data;
        data.Add(c.line);
        page->LoadListView(data);
        ASSERT_EQ(page->lvReports->Items()->Count(), 1) << c.report;
        ui::TListItem* row = page->lvReports->Items()->Item(0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(row->SubItemImage(i), i == c.at ? c.picture : -1) << c.report << " " << c.line << " " << i;
        EXPECT_NE(page->lvReports->SmallImages(), nullptr) << "an empty list for reports without pictures";
    }
}

TEST_F(ReportRangesTest, ATableOfNoRowsSaysSo) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    // Replaced after the first run, so the table already holds rows and the next fetch has to
    // clear them.
    FHost.On("QBWRP REPORT TEXT", [](const devserver::Request&) { return devserver::Reply::Lines({}); });
    Choose(page, "d1");
    EXPECT_EQ(page->lvReports->Items()->Count(), 0);
    EXPECT_EQ(Text(page), "<No Data Available>");
}

TEST_F(ReportRangesTest, ChangedColumnWidthsAreSavedAndComeBack) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    // Changing the width sends nothing yet. The save comes when another report is run and the
    // table is left.
    page->lvReports->Columns()->Items(3)->SetWidth(77);
    Run(page, Diagnoses);
    const Lines saved = SentTo("QBWCH SAVECOL");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(Piece(saved[0], '^', 1), "113");
    // Pieces count from 1 and columns from 0, so column 3 is the fourth width.
    EXPECT_EQ(Piece(Piece(saved[0], '^', 2), ',', 4), "77");
    Run(page, LabTable);
    EXPECT_EQ(page->lvReports->Columns()->Items(3)->Width(), 77);
    // unchanged widths are not saved again
    const int saves = CallsOf("QBWCH SAVECOL");
    Run(page, Diagnoses);
    Run(page, LabTable);
    Run(page, Diagnoses);
    EXPECT_EQ(CallsOf("QBWCH SAVECOL"), saves + 2) << "widths fitted to their headers count as changed";
}

TEST_F(ReportRangesTest, TheGridShowsARowPerEntryAndItsCellsOnSelection) {
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Problem Grid");
    ASSERT_EQ(page->lvReports->Items()->Count(), 2);
    EXPECT_EQ(Captions(page->lvReports), (Lines{"KESTREL VALE", "KESTREL VALE"}));
    // Sub-item 0 tells the entries apart by their position, counted from 0.
    EXPECT_EQ(Column(page->lvReports, 0), (Lines{"0:0", "1:0"}));
    EXPECT_EQ(Column(page->lvReports, 2), (Lines{"Community-acquired pneumonia", "Hypertension"}));
    // A cell with several lines shows its first line with "..." added, so the sentence's own full
    // stop makes four dots. The whole text appears in the detail after the row is selected.
    EXPECT_EQ(Column(page->lvReports, 3), (Lines{"Treated with antibiotics....", "On lisinopril...."}));
    page->lvReports->Items()->Item(0)->SetSelected(true);
    const std::string text = Text(page);
    EXPECT_EQ(text.rfind("Facility: KESTREL VALE", 0), 0u) << text;
    EXPECT_NE(text.find("Problem: Community-acquired pneumonia"), std::string::npos) << text;
    EXPECT_NE(text.find("Notes:\r\n Treated with antibiotics.\r\n Resolved on the follow-up film."), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(79, '=')), std::string::npos);
    EXPECT_EQ(text.find("Hypertension"), std::string::npos);
}

TEST_F(ReportRangesTest, AGridColumnTheReportDoesNotHaveIsToldToAProgrammerOnly) {
    FHost.On("QBWRP REPORT TEXT", [](const devserver::Request&) {
        // The number in front of '^' is the column, so "9" and "x" match none of the report's
        // columns. Both lines are dropped and the entry around them is kept.
        return devserver::Reply::Lines({"0^SITE A", "2^01/02/2026", "9^stray", "3^Asthma", "x^not a column"});
    });
    for (const char* codes : {"", "vanterpool12;ruben.1205"}) {
        if (*codes) {
            // The pages of the first sign-on go before the second, and the patient has to be
            // selected again for the new session.
            FreePages();
            SignOn(codes);
            SelectPatient("100001");
        }
        TMessages messages;
        TfrmReports* page = Shown();
        Run(page, "Date Range Reports>Problem Grid");
        ASSERT_EQ(page->lvReports->Items()->Count(), 1) << codes;
        EXPECT_EQ(Column(page->lvReports, 2), (Lines{"Asthma"}));
        if (*codes) {
            // One message for the two stray lines: it is given per report, not per line.
            EXPECT_EQ(messages.Texts, (Lines{"Programmer message: One or more Column ID's in file 101.24 do not match "
                                             "ID's coded in extract routine"}));
        } else {
            EXPECT_TRUE(messages.Texts.empty());
        }
    }
}

TEST_F(ReportRangesTest, ListReportsShowTheirEntriesAndEachEntrysDetail) {
    TfrmReports* page = Shown();
    // A null firstCaption means that the caption is not checked. The choose text is what stands in
    // the report area until a row is selected.
    struct Case {
        const char* path;
        int rows;
        const char* firstCaption;
        const char* detail;
        const char* choose;
    } cases[] = {
        {"Date Range Reports>Nutritional Assessments", 2, nullptr, "Weight stable", "\r\nSelect an assessment date..."},
        {"Date Range Reports>Procedures", 2, "BRONCHOSCOPY", "mucus plugging", "\r\nSelect a procedure..."},
        {"Date Range Reports>Surgery Cases", 1, "CARPAL TUNNEL RELEASE", "No complications", "\r\nSelect a surgery case..."},
    };
    for (const Case& c : cases) {
        Run(page, c.path);
        ASSERT_EQ(page->lvReports->Items()->Count(), c.rows) << c.path;
        if (c.firstCaption) { EXPECT_EQ(Captions(page->lvReports)[0], c.firstCaption); }
        // This column holds the entry's ID, needed for the request but hidden from the user by its
        // zero width.
        EXPECT_EQ(page->lvReports->Columns()->Items(1)->Width(), 0);
        EXPECT_EQ(Text(page), c.choose);
        page->lvReports->Items()->Item(0)->SetSelected(true);
        EXPECT_NE(Text(page).find(c.detail), std::string::npos) << c.path << ": " << Text(page);
        const Lines sent = SentTo("QBWRP REPORT TEXT");
        // The shown ID has one character in front that is not sent, hence substr(1). Parameter 4
        // carries the rest.
        EXPECT_EQ(sent[4], Column(page->lvReports, 0)[0].substr(1)) << "the entry's ID goes as its exam";
    }
    Run(page, "Date Range Reports>Procedures");
    TfrmReports* p = page;
    p->lvReports->SetMultiSelect(true);
    p->lvReports->Items()->Item(0)->SetSelected(true);
    p->lvReports->Items()->Item(1)->SetSelected(true);
    // The details of several selected rows follow each other in row order, parted by a line of 79
    // '='.
    EXPECT_NE(Text(p).find("cleared.\r\n" + std::string(79, '=') + "\r\nEchocardiogram"), std::string::npos)
        << Text(p);
}

TEST_F(ReportRangesTest, EmptyListsSayThereIsNothing) {
    // Done before the page is shown, so the lists come back empty from the first run on.
    FHost.DataStore().Execute("DELETE FROM report_list_row");
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Nutritional Assessments");
    EXPECT_EQ(Text(page), "\r\nNo nutritional assessments found...");
    Run(page, "Date Range Reports>Surgery Cases");
    EXPECT_EQ(Text(page), "\r\nNo surgery cases found...");
}

TEST_F(ReportRangesTest, CtrlAAndCtrlCOnTheTableSelectAndCopyTheRows) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    ui::Word key = 'A';
    page->lvReportsKeyUp(page->lvReports, key, ui::ssCtrl);
    EXPECT_EQ(page->lvReports->SelCount(), page->lvReports->Items()->Count());
    key = 'C';
    page->lvReportsKeyUp(page->lvReports, key, ui::ssCtrl);
    // The memo is there to read the clipboard back as text. The copied row has its cells parted by
    // two spaces.
    auto paste = rtl::CreateUnique<ui::TMemo>(nullptr);
    paste->PasteFromClipboard();
    const std::string copied = paste->Text();
    EXPECT_NE(copied.find("  MAGNESIUM  1.9"), std::string::npos) << copied;
}

TEST_F(ReportRangesTest, AScreenshotOfATableReport) {
    TfrmReports* page = Shown();
    Run(page, LabTable);
    page->lvReportsColumnClick(page->lvReports, page->lvReports->Columns()->Items(1));
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const std::string file = (std::filesystem::current_path() / "reports-table.png").string();
    // A picture left by an earlier run would otherwise pass the size check.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(page, file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

TEST_F(ReportRangesTest, QualifierLinesAreDrawnInTwoColumnsAsWideAsADate) {
    TfrmReports* page = Shown();
    ASSERT_EQ(page->lstQualifier->Style(), ui::lbOwnerDrawFixed);
    // No report is run here, so the panel and the qualifier type are set by hand to get the lines
    // drawn.
    page->pnlLeftBottom->SetVisible(true);
    page->uQualifierType = 2;
    page->lstQualifier->Clear();
    // one line with only the left text, one with only the right, one with both, long
    page->lstQualifier->Items()->Add("a^WWWW^");
    page->lstQualifier->Items()->Add("b^^WWWW");
    page->lstQualifier->Items()->Add("c^Mar 01,25@10:00^Mar 31,25@23:59");
    // A selected row would have its own background, which the pixel comparison below would count
    // as ink.
    page->lstQualifier->SetItemIndex(-1);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const std::string file = (std::filesystem::current_path() / "reports-qualifier.png").string();
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(page, file));
    ui::TBitmap shot;
    shot.LoadFromFile(file);
    const ui::TPoint origin = page->lstQualifier->ClientToScreen({0, 0});
    const ui::TPoint pageOrigin = page->ClientToScreen({0, 0});
    // The picture covers the page, while ItemRect is relative to the list. This offset turns list
    // positions into picture positions.
    const int dx = origin.X - pageOrigin.X, dy = origin.Y - pageOrigin.Y;
    const int column = page->lstQualifier->Canvas()->TextWidth("MMM DD,YY@HH:NN");
    // Taken at the right edge of the first row, where the line with the left text alone draws
    // nothing.
    const ui::TColor paper = shot.Pixel(dx + page->lstQualifier->ClientWidth() - 2, dy + 2);
    // the columns of a row that hold ink
    auto inked = [&](int row) {
        const ui::TRect r = page->lstQualifier->ItemRect(row);
        std::vector<int> xs;
        for (int x = r.Left + 1; x < r.Right - 1; ++x)  // the first column holds the frame
            for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
                if (shot.Pixel(dx + x, dy + y) != paper) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    const std::vector<int> left = inked(0), right = inked(1), both = inked(2);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_LT(left.back(), column);
    EXPECT_GE(right.front(), column);
    EXPECT_LT(right.front(), column + 4);
    // the start date ends before the stop date's column begins
    const ui::TRect r = page->lstQualifier->ItemRect(2);
    const int startWidth = page->lstQualifier->Canvas()->TextWidth("Mar 01,25@10:00");
    // Without a gap between the date and the column, the loop below would have nothing to check
    // and would pass emptily.
    ASSERT_LT(startWidth, column);
    // With a date 90 wide and a column of 110, ink at x 92 to 109 from the row's left edge would
    // fail.
    for (int x : both) EXPECT_FALSE(x > r.Left + startWidth + 1 && x < r.Left + column) << x;
}

// ---- workload capture

TEST_F(ReportRangesTest, WorkloadDatesGoAsTheHostsNumbersWhateverTheLocale) {
    TWZJReport request;
    FormatWZJDate("d30", request);
    EXPECT_EQ(request.FReportStart, HostDateText(StrToWQDateTime("T-30")));
    EXPECT_EQ(request.FReportEnd, HostDateText(StrToWQDateTime("T")));
    FormatWZJDate("T-7;T", request);
    EXPECT_EQ(request.FReportStart, HostDateText(StrToWQDateTime("T-7")));
    // The request still holds the dates of the call before, so this also shows that an empty range
    // overwrites them.
    FormatWZJDate("", request);
    EXPECT_EQ(request.FReportStart, "0");
    EXPECT_EQ(request.FReportEnd, "0");
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed, setlocale returns null and changes nothing. The checks then
    // run as usual and the log line says so.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // The host expects a point; a locale-bound conversion would write "3260131,143" here.
    EXPECT_EQ(HostDateText(3260131.143), "3260131.143");
    EXPECT_EQ(HostDateText(3260131), "3260131");
    // The locale belongs to the whole process, so it must be put back for the tests that follow.
    // The checks above are EXPECTs, which do not return early.
    std::setlocale(LC_ALL, before.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale on this machine; the text was read in the C locale";
}

TEST_F(ReportRangesTest, TheWorkloadReportsSendTheirRequestAndAskForReasons) {
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Encounter Workload");
    auto lastList = [this] {
        std::map<std::string, std::string> fields;
        // Each matching call replaces the fields of the one before, so the last request remains.
        // It is asked again after the second report for that reason.
        for (const devserver::CallRecord& call : FHost.Calls())
            if (call.Name == "QBWZJ01 WZRPT" && !call.Params.empty())
                fields = {call.Params[0].List.begin(), call.Params[0].List.end()};
        return fields;
    };
    std::map<std::string, std::string> fields = lastList();
    // Checked before the lookups, because operator[] on a map adds an empty entry for a missing
    // name. The names carry their quotes as part of the text.
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields["\"WZHNDL\""], "WZPCER");
    EXPECT_EQ(fields["\"WZPTYP\""], "D");
    EXPECT_EQ(fields["\"WZDFN\""], "100001");
    EXPECT_EQ(fields["\"WZDUZ\""], "1201");
    EXPECT_NE(Text(page).find("PRIMARY CARE CLINIC  99213"), std::string::npos) << Text(page);
    TMessages messages;
    // Set before Run, since the question comes up while the report is being run.
    messages.Answer = ui::mrYes;
    Run(page, "Date Range Reports>Procedure Workload");
    EXPECT_EQ(messages.Texts, (Lines{"Would you like the procedure reason be included in the report?"}));
    EXPECT_EQ(messages.Captions, (Lines{"Confirmation"}));
    EXPECT_EQ(lastList()["\"WZRY\""], "Y");
    EXPECT_NE(Text(page).find("Reason: Follow-up of pneumonia"), std::string::npos) << Text(page);
}

TEST_F(ReportRangesTest, AWorkloadReportPrintsOnAHostDeviceWithTheSameRequest) {
    // Declared before the handler that fills it by reference, and still alive when the print call
    // comes.
    std::map<std::string, std::string> fields;
    FHost.On("QBWZJ01 WZPRINT", [&fields](const devserver::Request& r) {
        fields = {r.Params.at(0).List.begin(), r.Params.at(0).List.end()};
        return devserver::Reply::Text("");
    });
    TWZJReport request;
    request.FReportHandle = "WZPAT";
    request.FReportType = "P";
    request.FPrintDEV = "44;P1";
    request.FNeedReason = "N";
    FormatWZJDate("T-7;T", request);
    PrintWZJReportToDevice(request);
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields["\"WZDEV\""], "44;P1");
    EXPECT_EQ(fields["\"WZPTYP\""], "P");
    EXPECT_EQ(fields["\"WZRY\""], "N");
    // The dates go out exactly as FormatWZJDate stored them, with no second conversion.
    EXPECT_EQ(fields["\"WZSD\""], request.FReportStart);
    EXPECT_EQ(fields["\"WZED\""], request.FReportEnd);
    // Nothing in the request names the patient; the ID comes from the current selection.
    EXPECT_EQ(fields["\"WZDFN\""], "100001");
}

TEST_F(ReportRangesTest, TheVisitNumberIsTheHostsForTheEncounter) {
    Encounter = std::make_unique<TEncounter>();
    // The new encounter has neither location nor time yet, so there is no visit to number and the
    // host is not called.
    EXPECT_EQ(GetVisitID(), "");
    EXPECT_EQ(CallsOf("QBWZJ01 VSITID"), 0) << "no visit, nothing to ask";
    Encounter->SetLocation(1);
    Encounter->SetDateTime(3261231.09);
    const std::string first = GetVisitID();
    EXPECT_FALSE(first.empty());
    // The request joins the visit's text and the patient's ID with ';'.
    EXPECT_EQ(SentTo("QBWZJ01 VSITID")[0], Encounter->VisitStr() + ";100001");
    EXPECT_EQ(GetVisitID(), first);
    // Encounter outlives the test, so it is cleared here to keep this visit out of later ones.
    Encounter.reset();
}

}  // namespace zelt::test
