// The Labs tab's most recent collections and date views over the demo store.
#include <gtest/gtest.h>

#include <cmath>

#include "LabsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "labs/fLabs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The server writes a date as (year - 1700) * 10000 + month * 100 + day, with the time as a
// fraction, so 31 Dec 2026 is 3261231. The floor drops the time and leaves the bare day.
double Today() { return std::floor(DateTimeToWQDateTime(rtl::Date())); }
// Days are taken off the calendar date before it is converted, because the server's number does
// not count days: 3260301 - 1 would be 3260300, which is no date.
double DaysAgo(int Days) { return std::floor(DateTimeToWQDateTime(rtl::Date() - Days)); }

// Joins a row's cells with "|" so that a test can compare the whole row with one string.
std::string Row(TCaptionStringGrid* Grid, int R) {
    std::string row;
    for (int c = 0; c < Grid->ColCount(); ++c) row += (c ? "|" : "") + Grid->Cells(c, R);
    return row;
}

// Looks in column 1, the test name, and starts below the header row. It returns -1 when the test
// is missing, so callers check for a result above 0 before they use the row.
int RowOf(TCaptionStringGrid* Grid, const std::string& Test) {
    for (int r = 1; r < Grid->RowCount(); ++r)
        if (Grid->Cells(1, r) == Test) return r;
    return -1;
}

}  // namespace

// Walks the demo patient's collections in both directions. Each press sends the patient, the date
// to start from, a direction ("1" for earlier, "-1" for later) and a format code, and the checks
// on SentTo follow that order.
TEST_F(LabsTest, MostRecentWalksFromTheNewestToTheOldestWithItsButtons) {
    TfrmLabs* page = Page();
    ASSERT_EQ(uLabRepID, "1:MOST RECENT");
    EXPECT_EQ(page->uPrevReportNode, page->tvReports->Items()->GetFirstNode());
    // the newest collection
    const Lines first = SentTo("QBWZWR INTERIMG");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "100001");
    // The first request starts from 23:59 today, so a collection made earlier today still counts
    // as before it. One minute is 0.0001 in this format, so the tolerance of 1e-6 cannot hide a
    // wrong minute.
    EXPECT_NEAR(std::stod(first[1]), Today() + 0.2359, 1e-6);
    EXPECT_EQ(first[2], "1") << "the collection before the date";
    EXPECT_EQ(first[3], "1");
    // The newest collection has nothing after it, so both buttons that lead forward are off while
    // both that lead back stay on.
    EXPECT_FALSE(page->cmdNext->Enabled());
    EXPECT_FALSE(page->cmdRecent->Enabled());
    EXPECT_TRUE(page->cmdPrev->Enabled());
    EXPECT_TRUE(page->cmdOld->Enabled());
    EXPECT_TRUE(page->lblMostRecent->Visible());
    EXPECT_EQ(page->lblMostRecent->Caption(), "Most Recent Lab Data");
    EXPECT_EQ(page->lblSample->Caption(), "Specimen: SERUM");
    EXPECT_EQ(page->lblSample->Color(), ui::clCream);
    ASSERT_TRUE(page->grdLab->Visible());
    EXPECT_EQ(Row(page->grdLab, 0), "Collection Date/Time|Test|Result / Status|Flag|Units|Ref Range");
    EXPECT_EQ(page->grdLab->RowCount(), 8) << "seven results and the headers";
    // Row 1 carries the collection date, and the label above the grid shows the same text.
    EXPECT_EQ(page->grdLab->Cells(0, 1), page->lblDate->Caption());
    EXPECT_EQ(page->lblDate->Caption(), rtl::FormatDateTime("mmm dd, yyyy", rtl::Date() - 2) + " 07:00");
    const int potassium = RowOf(page->grdLab, "POTASSIUM");
    ASSERT_GT(potassium, 0);
    // The comparison starts at the first "|" and so leaves out the date column, whose content
    // depends on which row the test lands in.
    EXPECT_EQ(Row(page->grdLab, potassium).substr(Row(page->grdLab, potassium).find('|')),
              "|POTASSIUM|5.6|H|mmol/L|3.5-5.1");
    EXPECT_TRUE(page->pnlFooter->Visible());
    EXPECT_EQ(page->lblFooter->Caption(),
              "  KEY: \"L\" = Abnormal Low, \"H\" = Abnormal High, \"*\" = Critical Value");
    EXPECT_EQ(page->memLab->Lines()->Strings(0), "Specimen: SERUM;    Accession: CH 1000;    Provider: TALLIS,MAREN");
    EXPECT_NE(Text(page).find("Specimen slightly haemolysed."), std::string::npos);
    EXPECT_TRUE(page->cmdPrev->Focused()) << "focus goes to the way back";

    // one back: a collection in the middle has all four buttons and no label
    const std::string newest = page->lblDateFloat->Caption();
    // lblDateFloat holds the shown collection's date as the server's number. It is copied before
    // the press because the step back sends that number as its starting point and then replaces it
    // with the date of the collection it finds.
    page->cmdPrevClick(page->cmdPrev);
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[1], newest);
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[2], "1");
    EXPECT_EQ(page->lblDate->Caption(), rtl::FormatDateTime("mmm dd, yyyy", rtl::Date() - 3) + " 08:00");
    for (ui::TButton* b : {page->cmdOld, page->cmdPrev, page->cmdNext, page->cmdRecent}) EXPECT_TRUE(b->Enabled());
    EXPECT_FALSE(page->lblMostRecent->Visible());
    EXPECT_TRUE(page->cmdPrev->Focused());
    // A test without a result still gets its row, with the status in the result column.
    EXPECT_EQ(page->grdLab->Cells(1, 1), "TROPONIN I");
    EXPECT_EQ(page->grdLab->Cells(2, 1), "pending");

    // the oldest
    page->cmdOldClick(page->cmdOld);
    // The oldest collection is found by searching forward from 1 January 1970, which is 2700101 in
    // the server's format, so the direction is "-1".
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[1], "2700101");
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[2], "-1");
    EXPECT_FALSE(page->cmdPrev->Enabled());
    EXPECT_FALSE(page->cmdOld->Enabled());
    EXPECT_TRUE(page->cmdNext->Enabled());
    EXPECT_EQ(page->lblMostRecent->Caption(), "Oldest Lab Data");
    // Previous has just been turned off, so the focus cannot stay with the backward buttons and
    // goes to Next.
    EXPECT_TRUE(page->cmdNext->Focused());
    const std::string oldest = page->lblDateFloat->Caption();
    page->cmdNextClick(page->cmdNext);
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[1], oldest);
    EXPECT_EQ(SentTo("QBWZWR INTERIMG")[2], "-1") << "the collection after the one shown";
    // The digits run from year down to minute, so the larger number is the later date and a
    // numeric comparison is enough.
    EXPECT_GT(std::stod(page->lblDateFloat->Caption()), std::stod(oldest));
    // and back to the newest
    page->cmdRecentClick(page->cmdRecent);
    EXPECT_EQ(page->lblDateFloat->Caption(), newest);
    EXPECT_FALSE(page->cmdNext->Enabled());
}

// A button that turns itself off cannot keep the focus. Each half puts the focus on the button
// that is about to go off, presses it, and expects the focus on the opposite one.
TEST_F(LabsTest, NextAtTheNewestMovesTheFocusToPreviousAndPreviousAtTheOldestToNext) {
    TfrmLabs* page = Page();
    page->cmdPrevClick(page->cmdPrev);
    page->cmdNext->SetFocus();
    page->cmdNextClick(page->cmdNext);   // now at the newest: Next is off
    EXPECT_FALSE(page->cmdNext->Enabled());
    EXPECT_TRUE(page->cmdPrev->Focused());
    // The same from the other end: go to the oldest, take one step forward, then step back onto
    // it.
    page->cmdOldClick(page->cmdOld);
    page->cmdNextClick(page->cmdNext);
    page->cmdPrev->SetFocus();
    page->cmdPrevClick(page->cmdPrev);   // back at the oldest: Previous is off
    EXPECT_TRUE(page->cmdNext->Focused());
}

// The host's format code is the ninth "^" piece of the reply's header line. Code 3 turns Next on
// and code 2 turns Previous on, even where the dates say there is nowhere to go.
TEST_F(LabsTest, TheHostsFormatCodesForceANavigationButtonOn) {
    struct Case {
        const char* Code;
        bool Next, Previous;
    } cases[] = {{"3", true, false}, {"2", false, true}, {"x", false, false}};
    for (const Case& c : cases) {
        // the only collection there is, newest and oldest at once
        FHost.On("QBWZWR NEWOLD", [](const devserver::Request&) {
            // Both dates are equal, so going by the dates alone the single collection is the
            // newest and the oldest and no button would be on. A button that is on must owe it to
            // the code.
            return devserver::Reply::Text("3261201.07^3261201.07");
        });
        // The handler captures its own string, which can also be joined to the literal with +.
        const std::string code = c.Code;
        FHost.On("QBWZWR INTERIMG", [code](const devserver::Request&) {
            return devserver::Reply::Lines(
                {"1^CH^3261201.07^^SERUM^CH 9^TALLIS,MAREN^^" + code, "2^POTASSIUM^4.2^^mmol/L^3.5-5.1"});
        });
        TfrmLabs* page = Page();
        page->cmdRecentClick(page->cmdRecent);
        EXPECT_EQ(page->cmdNext->Enabled(), c.Next) << c.Code;
        EXPECT_EQ(page->cmdPrev->Enabled(), c.Previous) << c.Code;
        // A digit becomes its value, '3' - '0' = 3, and is kept for the next request. A code that
        // is no digit, such as "x", falls back to 1.
        EXPECT_EQ(page->uFormat, c.Code[0] == 'x' ? 1 : c.Code[0] - '0') << "the code for the next request";
        // With both buttons off the collection is at both ends at once, and the label for the
        // newest wins over the one for the oldest.
        if (!c.Next && !c.Previous) { EXPECT_EQ(page->lblMostRecent->Caption(), "Most Recent Lab Data"); }
    }
}

// ASHFORTH,MIRANDA's newest and oldest draws each share their minute with a culture: the host's
// format codes keep the two apart and turn on the button the dates alone would turn off.
TEST_F(LabsTest, ACultureAtTheSameTimeAsTheNewestOrOldestDrawIsReachedThroughTheFormatCodes) {
    SelectPatient("100003");
    TfrmLabs* page = Page();
    // SentCode is what the previous reply left behind. The newest draw leaves 2, so the first
    // "prev" sends 2 and gets the culture of the same minute; that leaves 3, so "next" returns to
    // the draw and a second "prev" moves on to day 40. "newest" and "oldest" start again with 1.
    // Within a shared minute the draw counts as the later of the two, so "oldest" lands on the
    // culture.
    struct Step {
        const char* Press;   // "" for the first display
        const char* SentCode;
        const char* Kind;     // "CH" grid or "MI" text
        int DaysAgo;
        bool Next, Previous;
        const char* Label;    // "" when hidden
    } steps[] = {
        {"", "1", "CH", 5, false, true, "Most Recent Lab Data"},
        {"prev", "2", "MI", 5, true, true, ""},
        {"next", "3", "CH", 5, false, true, "Most Recent Lab Data"},
        {"prev", "2", "MI", 5, true, true, ""},
        {"prev", "3", "CH", 40, true, true, ""},
        {"prev", "1", "CH", 90, true, true, ""},
        {"prev", "2", "MI", 90, true, false, "Oldest Lab Data"},
        {"next", "3", "CH", 90, true, true, ""},
        {"newest", "1", "CH", 5, false, true, "Most Recent Lab Data"},
        {"oldest", "1", "MI", 90, true, false, "Oldest Lab Data"},
    };
    int at = 0;
    for (const Step& s : steps) {
        const std::string press = s.Press;
        // The empty press of the first step matches none of these, so that step checks the page as
        // it opened.
        if (press == "prev") page->cmdPrevClick(page->cmdPrev);
        if (press == "next") page->cmdNextClick(page->cmdNext);
        if (press == "newest") page->cmdRecentClick(page->cmdRecent);
        if (press == "oldest") page->cmdOldClick(page->cmdOld);
        const std::string where = "step " + std::to_string(++at) + " " + press;
        EXPECT_EQ(SentTo("QBWZWR INTERIMG")[3], s.SentCode) << where;
        // A draw and its culture have the same caption, so the date cannot tell them apart. The
        // grid's visibility and the text checked below do that.
        EXPECT_EQ(page->lblDate->Caption(), rtl::FormatDateTime("mmm dd, yyyy", rtl::Date() - s.DaysAgo) + " 10:00")
            << where;
        EXPECT_EQ(page->grdLab->Visible(), std::string(s.Kind) == "CH") << where;
        if (std::string(s.Kind) == "MI")
            EXPECT_NE(Text(page).find("CULTURE: "), std::string::npos) << where << ":\n" << Text(page);
        else
            EXPECT_GT(RowOf(page->grdLab, "SODIUM"), 0) << where;
        // Next and Recent go on and off together, as do Previous and Old. On the culture of day 5
        // the date is already the newest, yet Next is on because the draw of that minute is still
        // ahead.
        EXPECT_EQ(page->cmdNext->Enabled(), s.Next) << where;
        EXPECT_EQ(page->cmdRecent->Enabled(), s.Next) << where;
        EXPECT_EQ(page->cmdPrev->Enabled(), s.Previous) << where;
        EXPECT_EQ(page->cmdOld->Enabled(), s.Previous) << where;
        // A hidden label counts as "", whatever caption it may still hold.
        EXPECT_EQ(page->lblMostRecent->Visible() ? page->lblMostRecent->Caption() : "", s.Label) << where;
    }
}

// With no collection at all the page has to settle with everything off: no grid, no footer, no
// date, and a label that says so.
TEST_F(LabsTest, APatientWithoutLabDataHasNoButtonsAndNoGrid) {
    SelectPatient("100002");
    TfrmLabs* page = Page();
    EXPECT_EQ(page->lblMostRecent->Caption(), "No Lab Data");
    EXPECT_TRUE(page->lblMostRecent->Visible());
    for (ui::TButton* b : {page->cmdOld, page->cmdPrev, page->cmdNext, page->cmdRecent}) EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(page->grdLab->Visible());
    EXPECT_FALSE(page->pnlFooter->Visible());
    EXPECT_EQ(page->lblDate->Caption(), "");
    // Next asks nothing while nothing is shown
    const int calls = CallsOf("QBWZWR INTERIMG");
    // The handler is called directly, so the disabled button does not stop it. The handler itself
    // has to notice that no collection is shown.
    page->cmdNextClick(page->cmdNext);
    EXPECT_EQ(CallsOf("QBWZWR INTERIMG"), calls);
}

TEST_F(LabsTest, AMicrobiologyCollectionIsShownAsTextWithItsSpecimenAndSample) {
    TfrmLabs* page = Page();
    // The first press reaches the collection with the pending troponin, the second the culture
    // before it.
    page->cmdPrevClick(page->cmdPrev);
    page->cmdPrevClick(page->cmdPrev);   // the sputum culture
    EXPECT_FALSE(page->grdLab->Visible());
    EXPECT_FALSE(page->pnlFooter->Visible());
    // A culture names both specimen and sample, where a chemistry collection shows the specimen
    // alone.
    EXPECT_EQ(page->lblSample->Caption(), "Specimen:  SPUTUM  Sample:  SPUTUM SAMPLE");
    EXPECT_EQ(page->lblSample->Color(), ui::clCream);
    EXPECT_NE(Text(page).find("CULTURE: Streptococcus pneumoniae"), std::string::npos) << Text(page);
    EXPECT_EQ(Text(page).find("0^MI"), std::string::npos) << "the header line is not text";
    // the next chemistry collection brings the grid back
    page->cmdNextClick(page->cmdNext);
    EXPECT_TRUE(page->grdLab->Visible());
    EXPECT_EQ(page->lblSample->Caption(), "Specimen: SERUM");
}

// Date is the ID of an entry in the date list: the number of days the range goes back, with "1"
// for today. Several views share one procedure, so Shows is what proves that the right report came
// back.
TEST_F(LabsTest, EachDateViewCallsItsProcedureAndSaysWhenThereIsNothing) {
    TfrmLabs* page = Page();
    struct Case {
        const char* View;
        const char* Date;
        const char* Rpc;
        const char* Shows;
    } cases[] = {
        {"Cumulative", "8", "QBWZWR CUMULATIVE", "POTASSIUM"},
        {"All Tests by Date", "1", "QBWZWR INTERIM", "<No results for this date range.>"},
        {"All Tests by Date", "8", "QBWZWR INTERIM", "POTASSIUM"},
        {"Microbiology", "8", "QBWZWR MICRO", "<No microbiology results for this date range.>"},
        {"Microbiology", "50000", "QBWZWR MICRO", "Streptococcus"},
        {"Lab Status", "8", "QBWZWR REPORTS", "TROPONIN I"},
        {"Lab Status", "1", "QBWZWR REPORTS", "<No laboratory orders for this date range.>"},
        {"Anatomic Pathology", "50000", "QBWZWR REPORTS", "benign naevus"},
        {"Anatomic Pathology", "8", "QBWZWR REPORTS", "<No data for this date range.>"},
    };
    for (const Case& c : cases) {
        Run(page, c.View);
        EXPECT_TRUE(page->lstDates->Visible()) << c.View;
        ChooseDate(c.Date);
        EXPECT_NE(Text(page).find(c.Shows), std::string::npos) << c.View << " " << c.Date << ":\n" << Text(page);
        EXPECT_FALSE(page->grdLab->Visible()) << c.View;
        // The page remembers the node of the view just run, so it has to match the tree node of
        // this view, not the one before.
        EXPECT_EQ(page->uPrevReportNode, NodeAt(page, c.View));
    }
    // the report calls name their view
    Run(page, "Lab Status");
    ChooseDate("8");
    EXPECT_EQ(SentTo("QBWZWR REPORTS")[1], "L:10");
    EXPECT_EQ(SentTo("QBWZWR REPORTS")[3], "8");
    Run(page, "Anatomic Pathology");
    // Running the view has already sent a request, before any date is picked for it here.
    EXPECT_EQ(SentTo("QBWZWR REPORTS")[1], "L:20");
    // a date pick is remembered and shown in the heading
    ChooseDate("31");
    EXPECT_TRUE(page->uRDOStick);
    // The pick is kept as the number of the date button: the 31 day entry belongs to button 3,
    // which is the one that is checked.
    EXPECT_EQ(page->uRDOPick, 3);
    EXPECT_TRUE(page->rdo1Month->Checked());
    EXPECT_NE(page->lblTitle->Caption().find("Anatomic Pathology"), std::string::npos) << page->lblTitle->Caption();
}

TEST_F(LabsTest, ViewsOfCategoryZeroReadTheWholeReportWithoutDates) {
    TfrmLabs* page = Page();
    Run(page, "Blood Bank");
    // The whole request is compared, because a view without dates still fills the date places with
    // fixed values. Its report number carries the "L:" prefix.
    EXPECT_EQ(SentTo("QBWZWR REPORTS"), (Lines{"100001", "L:2", "0", "9999", "1", "0", "0"}));
    EXPECT_NE(Text(page).find("ABO group: O"), std::string::npos) << Text(page);
    EXPECT_FALSE(page->lstDates->Visible());
    Run(page, "Autopsy");
    EXPECT_EQ(SentTo("QBWZWR REPORTS")[1], "L:27");
    // This patient has no autopsy text, and the view stays empty instead of showing a message as
    // the date views do.
    EXPECT_EQ(Text(page), "");
}

TEST_F(LabsTest, AViewOfCategoryTwoAsksByItsBareNumberAndStartsAtItsFirstHeading) {
    // Moves the autopsy view from category 0 to category 2 in the store. This comes before Page(),
    // so the change is in place however early the page reads its views.
    FHost.DataStore().Execute("UPDATE report_definition SET line = replace(line, '^R^0^QBWZWR REPORTS^27', "
                              "'^R^2^QBWZWR REPORTS^27') WHERE tab = 'LABS'");
    FHost.DataStore().Execute("INSERT INTO report_text (dfn, report_id, entered_at, body) VALUES (100001, '27', "
                              "'2026-01-05 10:00:00', '[HIDDEN TEXT]\n1^GROSS FINDINGS\n4^MICROSCOPY\n[REPORT TEXT]\n"
                              "GROSS FINDINGS\n  Heart 380 g.\n\nMICROSCOPY\n  Old infarct, posterior wall.')");
    TfrmLabs* page = Page();
    Run(page, "Autopsy");
    EXPECT_EQ(SentTo("QBWZWR REPORTS")[1], "27");
    // rfind with position 0 matches at the very start or not at all, so the hidden heading lines
    // must be gone from the text.
    EXPECT_EQ(Text(page).rfind("GROSS FINDINGS", 0), 0u) << Text(page);
    ASSERT_TRUE(page->lstHeaders->Visible());
    EXPECT_EQ(page->lstHeaders->Items()->Count(), 2);
    EXPECT_EQ(page->lstHeaders->ItemIndex(), 0);
    // The heading is stored in capitals and listed in mixed case.
    EXPECT_EQ(page->lstHeaders->DisplayText(1), "Microscopy");
    EXPECT_TRUE(page->lstHeaders->TabStop());
    EXPECT_TRUE(page->pnlLeftBottom->Visible()) << "the list's panel shows";
}

TEST_F(LabsTest, OneWeekAsksFromEightDaysAgoToTheEndOfToday) {
    TfrmLabs* page = Page();
    Run(page, "All Tests by Date");
    ChooseDate("8");
    const Lines sent = SentTo("QBWZWR INTERIM");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "100001");
    EXPECT_NEAR(std::stod(sent[1]), Today() + 0.2359, 1e-6) << "the end first";
    // The one week entry has the ID 8, and its range starts at midnight eight days back.
    EXPECT_NEAR(std::stod(sent[2]), DaysAgo(8), 1e-6);
    ChooseDate("1");
    // ID 1 is a case of its own: counting one day back would start yesterday, but the range covers
    // today alone.
    EXPECT_NEAR(std::stod(SentTo("QBWZWR INTERIM")[2]), Today(), 1e-6) << "today starts today";
}

// "T" is today and "T+2" two days on. A stop in the future is moved one day further, so T+2 is
// sent as today + 3, while a stop of today stays as it is. Both ends carry the time 23:59.
TEST_F(LabsTest, ACustomRangeEndsADayAfterAFutureEndAndAReversedOneIsRefused) {
    TfrmLabs* page = Page();
    Run(page, "All Tests by Date");
    struct Case {
        const char* Start;
        const char* Stop;
        int WantStart, WantEnd;   // days from today
    } cases[] = {{"T-10", "T+2", -10, 3}, {"T-10", "T", -10, 0}};
    {
        // the dialog itself refuses a range that ends before it begins, so nothing is run
        const size_t runs = AllSentTo("QBWZWR INTERIM").size();
        bool refused = false;
        // The handler answers the modal dialog in place of a user. Its scope ends with this block,
        // before the loop below installs its own.
        ui::TModalHandlerScope modal([&refused](ui::TCustomForm& Form) {
            // Casting to a reference throws if some other dialog opens, so the test cannot pass on
            // the wrong form.
            auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
            form.FCalStart->SetText("T");
            form.FCalStop->SetText("T-10");
            form.cmdOKClick();
            // OK on a reversed range leaves the result at mrNone, so the dialog is not finished.
            // Returning mrCancel then closes it, and the one extra request counted below comes
            // from that cancel.
            refused = form.ModalResult() == ui::mrNone;
            return ui::mrCancel;
        });
        ChooseDate("S");
        EXPECT_TRUE(refused);
        EXPECT_EQ(page->lstDates->ItemIndex(), -1);
        EXPECT_EQ(AllSentTo("QBWZWR INTERIM").size(), runs + 1) << "cancelled: it runs for today";
    }
    for (const Case& c : cases) {
        ui::TModalHandlerScope modal([&c](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
            form.FCalStart->SetText(c.Start);
            form.FCalStop->SetText(c.Stop);
            form.cmdOKClick();
            return form.ModalResult();
        });
        ChooseDate("S");
        // The list's standing entries come first, so an index of 8 or more means a new entry. Its
        // ID is the two typed texts joined by ";".
        ASSERT_GE(page->lstDates->ItemIndex(), 8) << "the range is added to the list";
        EXPECT_EQ(page->lstDates->ItemID(), std::string(c.Start) + ";" + c.Stop);
        const Lines sent = SentTo("QBWZWR INTERIM");
        EXPECT_NEAR(std::stod(sent[1]), std::floor(DateTimeToWQDateTime(rtl::Date() + c.WantEnd)) + 0.2359, 1e-6)
            << c.Start << " " << c.Stop;
        EXPECT_NEAR(std::stod(sent[2]), std::floor(DateTimeToWQDateTime(rtl::Date() + c.WantStart)), 1e-6);
    }
    // a cancelled range leaves no date chosen and runs for today
    ui::TModalHandlerScope cancel([](ui::TCustomForm&) { return ui::mrCancel; });
    ChooseDate("S");
    // An index of -1 keeps the cancelled choice from looking like a chosen date, although a
    // request for today is still sent.
    EXPECT_EQ(page->lstDates->ItemIndex(), -1);
    EXPECT_NEAR(std::stod(SentTo("QBWZWR INTERIM")[2]), Today(), 1e-6);
}

TEST_F(LabsTest, ADateButtonRunsTheLabViewsThatTakeADateAndNoOthers) {
    TfrmLabs* page = Page();
    Run(page, "All Tests by Date");
    const int before = CallsOf("QBWZWR INTERIM");
    // Calls the handler with the button's number, as a click would. The button selects the
    // matching list entry and runs the view once.
    page->RDOChange(5);   // "1 Year"
    EXPECT_EQ(CallsOf("QBWZWR INTERIM"), before + 1);
    EXPECT_EQ(page->lstDates->ItemID(), "366");
    EXPECT_NEAR(std::stod(SentTo("QBWZWR INTERIM")[2]), DaysAgo(366), 1e-6);
    EXPECT_EQ(page->uRDOPick, 5);
    // Most Recent takes no date
    Run(page, "Most Recent");
    // Both procedures are counted, so the test would also notice the earlier date view being run
    // again behind the Most Recent view.
    const int recent = CallsOf("QBWZWR INTERIMG"), interim = CallsOf("QBWZWR INTERIM");
    page->RDOChange(2);
    EXPECT_EQ(CallsOf("QBWZWR INTERIMG"), recent);
    EXPECT_EQ(CallsOf("QBWZWR INTERIM"), interim);
}

TEST_F(LabsTest, TheScreenReaderHearsEachColumnOfTheSelectedRowWithItsHeader) {
    TfrmLabs* page = Page();
    ASSERT_NE(page->grdLab508Manager(), nullptr);
    const int potassium = RowOf(page->grdLab, "POTASSIUM");
    page->grdLab->SetRow(potassium);
    const std::string spoken = page->grdLab508Manager()->GetValue(page->grdLab);
    // Each column adds ", header, value", which is why the text begins with a comma. The date cell
    // is empty in this row and is read as "blank".
    EXPECT_EQ(spoken, ", Collection Date/Time, blank, Test, POTASSIUM, Result / Status, 5.6, Flag, H, Units, mmol/L, "
                      "Ref Range, 3.5-5.1");
}

TEST_F(LabsTest, ScrollingTheMostRecentGridKeepsTheDateInTheTopRow) {
    TfrmLabs* page = Page();
    TCaptionStringGrid* grid = page->grdLab;
    // The test scrolls row 4 to the top, so the grid needs at least the header and four result
    // rows.
    ASSERT_GT(grid->RowCount(), 4);
    const std::string date = page->lblDate->Caption();
    grid->SetTopRow(3);
    // The date is written into whichever row is on top and cleared from the row that was on top
    // before. Row 1 is the exception and is not cleared, so going 3, 4, 1 leaves rows 3 and 4
    // empty again.
    EXPECT_EQ(grid->Cells(0, 3), date);
    EXPECT_EQ(grid->Cells(0, 1), date) << "row 1 keeps it";
    EXPECT_EQ(grid->Cells(0, 2), "");
    grid->SetTopRow(4);
    EXPECT_EQ(grid->Cells(0, 3), "");
    EXPECT_EQ(grid->Cells(0, 4), date);
    grid->SetTopRow(1);
    EXPECT_EQ(grid->Cells(0, 4), "");
    EXPECT_EQ(grid->Cells(0, 1), date);
}

TEST_F(LabsTest, TheTextsMenuOpenedFromElsewhereTakesTheFocusToTheTextsStart) {
    TfrmLabs* page = Page();
    ASSERT_TRUE(page->cmdPrev->Focused());
    // Starts with the caret away from the beginning, so that the 0 checked below has to come from
    // the menu's handler.
    page->memLab->SetSelStart(20);
    page->PopupMenu3->OnPopup(page->PopupMenu3);
    EXPECT_TRUE(page->memLab->Focused());
    EXPECT_EQ(page->memLab->SelStart(), 0);
    EXPECT_FALSE(page->FreezeText1->Enabled()) << "nothing selected";
}

TEST(LabDates, ServerDateTimesAreReadFromTheirDigits) {
    // 3261231.143 reads as year 1700 + 326, month 12, day 31. Trailing zeros of the time are
    // dropped by the server, so "143" is filled up to 1430, or 14:30. Without a fraction the time
    // is midnight, and 2400 becomes 23:59 so that it stays on the same day.
    struct Case {
        const char* Text;
        int Y, M, D, H, N;
    } cases[] = {
        {"3261231.143", 2026, 12, 31, 14, 30},  {"3260304.0905", 2026, 3, 4, 9, 5}, {"2700101", 1970, 1, 1, 0, 0},
        {"3260131.2400", 2026, 1, 31, 23, 59},  {"3260131.2359", 2026, 1, 31, 23, 59},
    };
    for (const Case& c : cases) {
        const rtl::TDateTime got = WQToDateTime(c.Text);
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        rtl::DecodeDateTime(got, y, m, d, h, n, s, ms);
        EXPECT_EQ((std::vector<int>{y, m, d, h, n}), (std::vector<int>{c.Y, c.M, c.D, c.H, c.N})) << c.Text;
    }
    // Text that is no date gives 0, be it empty, a word, a month 13 or a letter among the digits.
    // Callers can test for 0 instead of handling an error.
    for (const char* bad : {"", "pending", "3261331", "32612X1.1200"}) EXPECT_EQ(WQToDateTime(bad), 0) << bad;
}

TEST(LabDates, RelativeRangesCountFromToday) {
    // A fixed day keeps the test independent of the clock. The last day of a year also makes T+2
    // cross into the next one.
    const rtl::TDateTime today = rtl::EncodeDate(2026, 12, 31);
    struct Case {
        // "T;T-30" is put in order, start 30 days back and end today, unlike the dialog, which
        // refuses such a range. An empty ID means today for both ends.
        const char* ID;
        double Start, End;
        int DaysBack;
    } cases[] = {{"T-10;T", -10, 0, 10}, {"T-10;T+2", -10, 3, 2}, {"T;T-30", -30, 0, 30}, {"", 0, 0, 0}};
    for (const Case& c : cases) {
        rtl::TDateTime end = 0, start = 0;
        // Starts at -1, so an expected 0 has to be written by the call and cannot be left over.
        int days = -1;
        RelativeRange(c.ID, today, end, start, days);
        EXPECT_EQ(start, today + c.Start) << c.ID;
        EXPECT_EQ(end, today + c.End) << c.ID;
        EXPECT_EQ(days, c.DaysBack) << c.ID;
    }
}

TEST(LabValues, OnlyPlainNumbersCanBeCharted) {
    // A value needs at least one digit and may have one point, at either end or inside, and a
    // leading minus. Comparison signs, thousands commas and words are refused, so "4." passes and
    // "1,250" does not.
    struct Case {
        const char* Text;
        bool Ok;
    } cases[] = {{"12", true},     {"4.", true},       {".5", true},  {"5.6", true},  {"-3", true},
                 {"1.2.3", false}, {">100", false},    {"<0.5", false}, {"pending", false}, {"", false},
                 {"1,250", false}, {"12a.5", false},   {"7.x", false},
                 // a negative fraction is a value like any other; a lone sign is none
                 {"-.5", true},    {"-0.25", true},    {"-", false},  {"-.", false},  {".", false}};
    for (const Case& c : cases) EXPECT_EQ(OkFloatValue(c.Text), c.Ok) << c.Text;
}

TEST_F(LabsTest, ACumulativeReportWithSectionsListsItsHeadingsAndStartsAtTheFirst) {
    TfrmLabs* page = Page();
    Run(page, "Cumulative");
    ChooseDate("50000");
    ASSERT_TRUE(page->lstHeaders->Visible());
    EXPECT_TRUE(page->lblHeaders->Visible());
    EXPECT_TRUE(page->lstHeaders->TabStop());
    ASSERT_EQ(page->lstHeaders->Items()->Count(), 3);
    EXPECT_EQ(page->lstHeaders->ItemIndex(), 0) << "the first heading is selected";
    EXPECT_EQ(page->lstHeaders->DisplayText(0), "Chemistry");
    // each heading's line is the line of its title in the text
    const std::string text = Text(page);
    EXPECT_EQ(text.find("[HIDDEN TEXT]"), std::string::npos) << "the heading lines are not text";
    for (int i = 0; i < page->lstHeaders->Items()->Count(); ++i) {
        // A list item is line^title with lines counted from 1, while Strings counts from 0, hence
        // line - 1.
        const int line = std::stoi(Piece((*page->lstHeaders->Items())[i], '^', 1));
        EXPECT_EQ(page->memLab->Lines()->Strings(line - 1), "---- " + rtl::UpperCase(page->lstHeaders->DisplayText(i)) + " ----");
    }
    // the labels name the lists right below them
    auto below = [](ui::TControl* Label, ui::TControl* A, ui::TControl* B) {
        const int a = A->Top() - Label->Top(), b = B->Top() - Label->Top();
        return (a > 0 && (b <= 0 || a < b)) ? A : B;
    };
    EXPECT_EQ(below(page->lblHeaders, page->lstHeaders, page->lstDates) == page->lstHeaders ? "Headings" : "Date Range",
              page->lblHeaders->Caption());
    EXPECT_EQ(below(page->lblDates, page->lstHeaders, page->lstDates) == page->lstDates ? "Date Range" : "Headings",
              page->lblDates->Caption());
    EXPECT_EQ(page->lblHeaders->Caption(), "Headings") << "as laid out here each label is above its own list";
    // labels that sit above each other's list trade captions, and trade back
    page->lblHeaders->SetAlign(ui::alNone);
    page->lblDates->SetAlign(ui::alNone);
    // Each label now sits directly above the other one's list, so its old caption would name the
    // wrong list until SwapListCaptions runs.
    page->lblHeaders->SetTop(page->lstDates->Top() - page->lblHeaders->Height());
    page->lblDates->SetTop(page->lstHeaders->Top() - page->lblDates->Height());
    page->SwapListCaptions();
    EXPECT_EQ(page->lblHeaders->Caption(), "Date Range");
    EXPECT_EQ(page->lblDates->Caption(), "Headings");
    page->lblHeaders->SetTop(page->lstHeaders->Top() - page->lblHeaders->Height());
    page->lblDates->SetTop(page->lstDates->Top() - page->lblDates->Height());
    page->SwapListCaptions();
    EXPECT_EQ(page->lblHeaders->Caption(), "Headings");
    EXPECT_EQ(page->lblDates->Caption(), "Date Range");
    // a range with nothing in it leaves no headings
    ChooseDate("1");
    EXPECT_FALSE(page->lstHeaders->Visible());
    EXPECT_EQ(page->lstHeaders->Items()->Count(), 0);
    // nor does another view
    ChooseDate("50000");
    Run(page, "All Tests by Date");
    EXPECT_FALSE(page->lstHeaders->Visible());
}

// Where the site graphs, a result row of the most recent view opens the main window's graph
// window on its test; with graphing activated the Graph view opens it.
TEST_F(LabsTest, GraphingOpensTheGraphWindowFromTheGraphViewAndTheMostRecentRows) {
    // Declared before reset, so it is destroyed after it: the hook that refers to this vector is
    // removed while the vector still exists.
    std::vector<std::string> opened;
    // The hooks are static and would stay set for later tests. A destructor clears them even when
    // a failed ASSERT leaves the test early.
    struct Reset {
        ~Reset() {
            TfrmLabs::GraphingConfigured = nullptr;
            TfrmLabs::OpenGraphing = nullptr;
        }
    } reset;
    TfrmLabs::GraphingConfigured = [] { return true; };
    TfrmLabs::OpenGraphing = [&opened](const std::string& Context) { opened.push_back(Context); };
    TfrmLabs* page = Page();
    ASSERT_EQ(uLabRepID, "1:MOST RECENT");
    ASSERT_GE(page->grdLab->RowCount(), 2);
    const std::string test = page->grdLab->Cells(1, 2);
    // keys move through the rows without opening anything; Return on a row opens it
    page->grdLab->SetRow(2);
    EXPECT_TRUE(opened.empty());
    ui::Word key = ui::VK_RETURN;
    // The key handler is called directly with Return and no shift keys. Moving to the row alone
    // has opened nothing.
    page->grdLab->OnKeyDown(page->grdLab, key, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(Piece(opened[0], '^', 1), "63");
    EXPECT_NE(Piece(opened[0], '^', 2), "");
    // The context takes its date from row 1, because the date cell of row 2 is empty while row 1
    // is on top.
    EXPECT_EQ(Piece(opened[0], '^', 3), page->grdLab->Cells(0, 1));
    EXPECT_EQ(Piece(opened[0], '^', 5), test);
    // the header row opens nothing
    page->grdLab->SetRow(0);
    page->grdLabClick();
    EXPECT_EQ(opened.size(), 1u);

    // graphing is activated where the user has graph settings: the Graph view hands over to the
    // graph window
    EXPECT_TRUE(page->uGraphingActivated);
    Run(page, "Graph");
    EXPECT_EQ(opened.size(), 2u);
    // The Graph view passes an empty context, as it is not tied to one test the way a row is.
    EXPECT_EQ(opened.back(), "");
    EXPECT_EQ(page->memLab->Lines()->Strings(1), "Graphing activated");
    EXPECT_EQ(DialogsShown, 0) << "no test is asked for";

    // a site without graphing opens nothing from the rows
    TfrmLabs::GraphingConfigured = [] { return false; };
    Run(page, "Most Recent");
    page->grdLab->SetRow(2);
    page->grdLabClick();
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace zelt::test
