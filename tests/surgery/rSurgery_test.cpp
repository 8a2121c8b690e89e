// The surgery calls against the demo cases of ASHFORD,MIRA J: the case list and its empty answer,
// the properties dialog's case list, the saved view, the title cache per class and the host's
// unexpected class reply; and the view dialog's OK, date error and Cancel.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SurgeryFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "surgery/fSurgeryView.h"
#include "surgery/rSurgery.h"
#include "surgery/rSurgeryNotes.h"

using namespace zelt;
using zelt::test::AsLines;
using zelt::test::Lines;

namespace {

class SurgeryCalls : public zelt::test::SurgeryTest {};

TEST_F(SurgeryCalls, TheCaseListIsSortedByProcedureReversedAndEmptyIsNoMatches) {
    rtl::TStringList list;
    GetSurgCaseList(&list, 0, 0, 1, 0);
    // A start or stop of 0 goes out as an empty parameter, while a maximum of 0 is sent as "0".
    EXPECT_EQ(Sent(), (Lines{"QBWXV LIST(100001,,,1,0)"}));
    ASSERT_GT(list.Count(), 5);
    // Neighbours are compared by the procedure in piece 2, in upper case, and equal names pass.
    // The assertion above keeps a short list from passing unchecked.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_GE(rtl::UpperCase(Piece(list[i - 1], '^', 2)), rtl::UpperCase(Piece(list[i], '^', 2)));
    // The patient is read at the time of the call, so the next request carries 100008. The same
    // list is used again, and the one line expected also shows that the earlier cases were
    // removed.
    Patient->SetDFN("100008");
    GetSurgCaseList(&list, 3260101, 0, 1, 20);
    EXPECT_EQ(AsLines(list), (Lines{"-1^No Matches"}));
    EXPECT_EQ(Sent().back(), "QBWXV LIST(100008,3260101,,1,20)");
}

TEST_F(SurgeryCalls, ThePropertiesCaseListIsNewestFirstWithItsDateShown) {
    rtl::TStringList cases;
    ListSurgeryCases(&cases);
    ASSERT_EQ(cases.Count(), 5);
    EXPECT_EQ(Piece(cases[0], '^', 1), "7301");
    EXPECT_EQ(Piece(cases[4], '^', 1), "7305");
    // "mmm dd,yy hh:nn"
    EXPECT_EQ(Piece(cases[0], '^', 3).size(), 15u) << cases[0];
    // Three letters, a space, "dd,yy", a space and two hour digits take positions 0 to 11, so
    // position 12 is the colon before the minutes.
    EXPECT_EQ(Piece(cases[0], '^', 3).substr(12), ":00");
    Patient->SetDFN("100008");
    ListSurgeryCases(&cases);
    EXPECT_EQ(AsLines(cases), (Lines{"-1^No Cases Found"}));
}

TEST_F(SurgeryCalls, TheSavedViewGoesAndComesBack) {
    // The view is read before this test saves one, so these are the values it starts from; Status
    // stays at "1" for the save below.
    TSurgCaseContext view = GetCurrentSurgCaseContext();
    EXPECT_TRUE(view.Changed);
    EXPECT_EQ(view.Status, "1");
    EXPECT_EQ(view.GroupBy, "T");
    EXPECT_EQ(view.MaxDocs, 100);
    EXPECT_FALSE(view.TreeAscending);
    view.BeginDate = "T-30";
    view.EndDate = "T";
    view.GroupBy = "S";
    view.MaxDocs = 20;
    view.TreeAscending = true;
    SaveCurrentSurgCaseContext(view);
    // The values go in the order start, stop, status, grouping, maximum and ascending flag: the
    // first 1 is the unchanged status, the last stands for true.
    EXPECT_EQ(Sent().back(), "QBWXV SAVE SURG CONTEXT(T-30;T;1;S;20;1)");
    const TSurgCaseContext again = GetCurrentSurgCaseContext();
    EXPECT_EQ(again.GroupBy, "S");
    EXPECT_TRUE(again.TreeAscending);
    // The numeric dates come from the texts T-30 and T. Their order is compared and not their
    // values, so the test does not depend on the day it runs.
    EXPECT_GT(again.WQBeginDate, 0);
    EXPECT_GT(again.WQEndDate, again.WQBeginDate);
}

TEST_F(SurgeryCalls, TitlesAreKeptPerClassAndAskedAgainForTheOther) {
    rtl::TStringList titles;
    ListSurgeryTitlesShort(&titles, "PROCEDURE REPORT (NON-O.R.)");
    EXPECT_EQ(AsLines(titles)[0], "1033^MINOR PROCEDURE REPORT");
    EXPECT_EQ(SurgeryTitles()->ClassName, "PROCEDURE REPORT (NON-O.R.)");
    ListSurgeryTitlesShort(&titles, "PROCEDURE REPORT (NON-O.R.)");
    // Two calls for one class sent one class request and one title request, so the second call was
    // answered from the kept titles.
    EXPECT_EQ(SentNames(), (Lines{"DNX IDENTIFY SURGERY CLASS", "DNX PERSONAL TITLE LIST"}));
    titles.Clear();
    ListSurgeryTitlesShort(&titles, "SURGICAL REPORTS");
    EXPECT_EQ(Piece(titles[0], '^', 1), "1031");
    EXPECT_EQ(SentNames().size(), 4u);
}

TEST_F(SurgeryCalls, AClassReplyThatIsNoNumberIsAServerError) {
    Answer("DNX IDENTIFY SURGERY CLASS", {"SURGICAL"});
    // The scope must be open before the call: it takes the error box, keeps its caption and text
    // and answers OK.
    ui::TMessageBoxHandlerScope boxes([this](const ui::TMessageBoxRequest& Request) {
        FCallLayerBoxes.push_back(Request.Caption + ": " + Request.Text);
        return ui::mrOk;
    });
    rtl::TStringList titles;
    EXPECT_THROW(ListSurgeryTitlesShort(&titles, "SURGICAL REPORTS"), rtl::EAbort);
    ASSERT_EQ(FCallLayerBoxes.size(), 1u);
    EXPECT_NE(FCallLayerBoxes[0].find("Server Error: "), std::string::npos);
    EXPECT_NE(FCallLayerBoxes[0].find("DNX IDENTIFY SURGERY CLASS"), std::string::npos);
    EXPECT_NE(FCallLayerBoxes[0].find("SURGICAL"), std::string::npos);
    EXPECT_EQ(titles.Count(), 0);
    EXPECT_EQ(SurgeryTitles(), nullptr);
}

// Turns the modal handler's general form into the view dialog. Another window raises an exception
// with its caption, because the handlers use the controls through this reference and could not go
// on after a mere failed expectation.
TfrmSurgeryView& ViewForm(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<TfrmSurgeryView*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

TEST_F(SurgeryCalls, TheViewDialogShowsTheViewAndOKTakesItsValues) {
    TSurgCaseContext current;
    current.BeginDate = "T-400";
    current.MaxDocs = 0;
    current.GroupBy = "P";
    current.TreeAscending = false;
    TSurgCaseContext result;
    // The result starts with a status the test sets nowhere else, so a dialog that wrote the field
    // would be noticed.
    result.Status = "5";
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = ViewForm(Form);
        EXPECT_EQ(form.Caption(), "List Selected Cases");
        EXPECT_EQ(form.calEndDate->Text(), "TODAY");
        EXPECT_EQ(form.edtMaxDocs->Text(), "");
        EXPECT_EQ(form.radTreeSort->ItemIndex(), 1) << "a descending view stays descending";
        EXPECT_EQ(form.cboGroupBy->ItemID(), "P");
        form.cboGroupBy->SetItemIndex(2);
        form.edtMaxDocs->SetText("20");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    ASSERT_TRUE(SelectSurgeryView(8, true, current, result));
    EXPECT_EQ(result.GroupBy, "S");
    EXPECT_EQ(result.MaxDocs, 20);
    EXPECT_FALSE(result.TreeAscending);
    EXPECT_EQ(result.BeginDate, "T-400");
    EXPECT_GT(result.WQBeginDate, 0);
    EXPECT_EQ(result.Status, "5") << "the status is not the dialog's";
}

TEST_F(SurgeryCalls, TheViewDialogRefusesAStartAfterTheStopAndCancelChangesNothing) {
    Lines boxes;
    ui::TMessageBoxHandlerScope boxScope([&](const ui::TMessageBoxRequest& Request) {
        boxes.push_back(Request.Caption + ": " + Request.Text);
        return ui::mrOk;
    });
    TSurgCaseContext result;
    result.GroupBy = "T";
    result.MaxDocs = 100;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = ViewForm(Form);
        form.calBeginDate->SetText("T");
        form.calEndDate->SetText("T-10");
        // The start is today and the stop ten days earlier, so OK brings up the box and the dialog
        // stays open for Cancel.
        form.cmdOK->Click();
        EXPECT_EQ(boxes, (Lines{"Error in Date Range: Enter valid beginning and ending dates or press Cancel."}));
        form.cmdCancel->Click();
        return ui::mrNone;
    });
    // One object is both the current view and the result, so a value written before Cancel would
    // show in it.
    EXPECT_FALSE(SelectSurgeryView(8, true, result, result));
    EXPECT_EQ(result.GroupBy, "T");
    EXPECT_EQ(result.MaxDocs, 100);
}

}  // namespace
