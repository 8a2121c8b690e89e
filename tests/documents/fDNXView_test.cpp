// The view dialog through the modal handler against the in-process host: how a status sets the
// dates, the author and the maximum, the OK rules and their refusals, the clear button, and the
// silent run that recomputes a context.
#include <gtest/gtest.h>

#include "DocDialogsFixture.h"
#include "documents/fDNXView.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Gives each test the same start: a begin date of T-30 and a maximum of 25 whatever the status. A
// status that has no use for one of them must therefore blank it, which the tests can see.
TDNXContext ViewOf(const std::string& Status) {
    TDNXContext c;
    c.Status = Status;
    c.BeginDate = "T-30";
    c.MaxDocs = 25;
    return c;
}

}  // namespace

TEST_F(DocDialogs, EachStatusEnablesItsDatesAuthorOrMaximum) {
    struct Case {
        const char* Status;
        bool Dates, Author;
        const char* AuthorLabel;
        const char* Max;
    };
    // Dates and author vary separately: status 5 takes dates but no author and so keeps the
    // maximum of 25, while 2, 3 and 4 take both and show an empty maximum.
    const Case cases[] = {
        {"1", false, false, "Author:", "25"},
        {"2", true, true, "Author:", ""},
        {"3", true, true, "Expected Cosigner:", ""},
        {"4", true, true, "Author:", ""},
        {"5", true, false, "Author:", "25"},
    };
    for (const Case& c : cases) {
        // The scope must exist before SelectDNXView is called, because its handler runs while the
        // dialog is up. The handler ends the dialog by clicking a button, so it returns mrNone and
        // no result of its own.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmDNXView>(Form);
            EXPECT_EQ(form.Caption(), "List Selected Documents");
            EXPECT_EQ(form.lstStatus->ItemID(), c.Status);
            EXPECT_EQ(form.calBeginDate->Enabled(), c.Dates) << c.Status;
            EXPECT_EQ(form.calBeginDate->Text(), c.Dates ? "T-30" : "") << c.Status;
            // an empty end date becomes the host's today
            EXPECT_EQ(form.calEndDate->Text().empty(), !c.Dates) << c.Status;
            EXPECT_EQ(form.cboAuthor->Enabled(), c.Author) << c.Status;
            // ViewOf names no author, so an author view has to fall back on the current user; a
            // disabled box holds no choice and gives 0.
            EXPECT_EQ(form.cboAuthor->ItemIEN(), c.Author ? User->RUR() : 0) << c.Status;
            EXPECT_EQ(form.lblAuthor->Caption(), c.AuthorLabel) << c.Status;
            EXPECT_EQ(form.cboAuthor->Caption(), c.AuthorLabel) << c.Status;
            EXPECT_EQ(form.edMaxDocs->Text(), c.Max) << c.Status;
            EXPECT_EQ(form.edMaxDocs->Enabled(), !c.Author) << c.Status;
            form.cmdCancel->Click();
            return ui::mrNone;
        });
        TDNXContext answer;
        // A marker value: a cancelled dialog must leave the caller's context as it was, and this
        // would show an overwrite.
        answer.SearchString = "kept";
        EXPECT_FALSE(SelectDNXView(10, true, ViewOf(c.Status), answer));
        EXPECT_FALSE(answer.Changed);
        EXPECT_EQ(answer.SearchString, "kept");
    }
}

TEST_F(DocDialogs, OKRefusesABackwardRangeAndAnAuthorlessAuthorView) {
    // One run of the handler clicks OK three times. The first two clicks are refused and leave the
    // dialog open, so the same form can be corrected and accepted by the third.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmDNXView>(Form);
        form.calBeginDate->SetText("T");
        form.calEndDate->SetText("");  // a begin date without an end
        form.cmdOK->Click();
        // Mends the range first, so that the second refusal can only come from the missing author.
        form.calEndDate->SetText("T+1");
        // The current user is already chosen for this status, so the choice has to be taken away
        // to reach the author rule.
        form.cboAuthor->SetItemIndex(-1);
        form.cmdOK->Click();
        EXPECT_FALSE(form.FChanged);
        form.cboAuthor->SelectByIEN(User->RUR());
        form.cmdOK->Click();
        return ui::mrNone;
    });
    TDNXContext answer;
    EXPECT_TRUE(SelectDNXView(10, true, ViewOf("4"), answer));
    // The whole list is compared, which fixes the order and also shows that the third click raised
    // no message.
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Error in Date Range: Enter valid beginning and ending dates or press Cancel.",
                          "No author selected: You must select an author for this retrieval method."}));
    EXPECT_EQ(answer.Status, "4");
    EXPECT_EQ(answer.Author, User->RUR());
    EXPECT_EQ(answer.BeginDate, "T");
    EXPECT_EQ(answer.EndDate, "T+1");
    // The texts T and T+1 must also have been turned into numbers that keep their order.
    EXPECT_LT(answer.WQBeginDate, answer.WQEndDate);
    EXPECT_EQ(answer.MaxDocs, 0) << "disabled for an author view";
}

TEST_F(DocDialogs, TheKeywordNeedsAPlaceToLookAndSubjectsShowWhenSought) {
    struct Case {
        bool Title, Subject;
        const char* Field;
        const char* Keyword;
        bool ShowSubject;
    };
    // The two boxes make one field code: both give B, title alone T, subject alone S. With
    // neither, the typed word "wound" comes back as an empty keyword and the view is not filtered.
    const Case cases[] = {
        {true, true, "B", "wound", true},
        {true, false, "T", "wound", false},
        {false, true, "S", "wound", true},
        {false, false, "", "", false},  // dropped: nowhere to look
    };
    for (const Case& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmDNXView>(Form);
            form.txtKeyword->SetText("wound");
            form.ckTitle->SetChecked(c.Title);
            form.ckSubject->SetChecked(c.Subject);
            // Takes the sort choice away so that the fallback key R is what comes back.
            form.cboSortBy->SetItemIndex(-1);
            form.cboGroupBy->SelectByID("L");
            form.cmdOK->Click();
            return ui::mrNone;
        });
        TDNXContext answer;
        EXPECT_TRUE(SelectDNXView(10, true, ViewOf("1"), answer));
        EXPECT_EQ(answer.SearchField, c.Field);
        EXPECT_EQ(answer.KeyWord, c.Keyword);
        // The cast to std::string makes this compare the text; two plain char pointers would
        // compare addresses.
        EXPECT_EQ(answer.Filtered, std::string(c.Keyword) != "");
        EXPECT_EQ(answer.ShowSubject, c.ShowSubject);
        EXPECT_EQ(answer.SortBy, "R") << "no sort key chosen";
        EXPECT_EQ(answer.GroupBy, "L");
        EXPECT_EQ(answer.MaxDocs, 25);
    }
}

TEST_F(DocDialogs, ClearDropsSortGroupAndSearch) {
    // Everything the clear button resets starts with a value other than its cleared one, otherwise
    // the checks at the end could pass without the button doing anything.
    TDNXContext start = ViewOf("1");
    start.SortBy = "A";
    start.GroupBy = "T";
    start.KeyWord = "pain";
    start.SearchField = "T";
    start.TreeAscending = start.ListAscending = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmDNXView>(Form);
        // Search field T must have ticked the title box and sort key A must be selected before the
        // clear, which proves the start context reached the controls.
        EXPECT_TRUE(form.ckTitle->Checked());
        EXPECT_EQ(form.cboSortBy->ItemID(), "A");
        form.cmdClear->Click();
        form.cmdOK->Click();
        return ui::mrNone;
    });
    TDNXContext answer;
    EXPECT_TRUE(SelectDNXView(10, true, start, answer));
    // A cleared sort does not come back empty: it falls back to R, while the cleared group stays
    // an empty string.
    EXPECT_EQ(answer.SortBy, "R");
    EXPECT_EQ(answer.GroupBy, "");
    EXPECT_EQ(answer.KeyWord, "");
    EXPECT_FALSE(answer.Filtered);
    EXPECT_FALSE(answer.TreeAscending);
    EXPECT_FALSE(answer.ListAscending);
}

TEST_F(DocDialogs, ASilentRunRecomputesTheContextUnlessARuleRefuses) {
    TDNXContext start = ViewOf("5");
    start.BeginDate = "T-7";
    start.EndDate = "T";
    start.KeyWord = "pain";
    start.SearchField = "S";
    start.GroupBy = "A";
    TDNXContext answer;
    // no window: the test main fails any that opens
    EXPECT_TRUE(SelectDNXView(10, false, start, answer));
    EXPECT_TRUE(answer.Filtered);
    EXPECT_TRUE(answer.ShowSubject);
    EXPECT_EQ(answer.GroupBy, "A");
    // The real number moves with the day the test runs, so T-7 is only checked against a lower
    // bound; the end date T can be compared exactly with WQToday.
    EXPECT_GT(answer.WQBeginDate, 3000000);
    EXPECT_EQ(answer.WQEndDate, WQToday());

    // Only the begin date changes: start still ends on T, so T+2 now lies two days after the end.
    start.BeginDate = "T+2";  // after the end: refused, with its message
    TDNXContext refused;
    EXPECT_FALSE(SelectDNXView(10, false, start, refused));
    EXPECT_FALSE(refused.Changed);
    // The list covers both runs, so a single entry also shows that the first run raised no
    // message.
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Error in Date Range: Enter valid beginning and ending dates or press Cancel."}));
}

}  // namespace zelt::test
