// "Source Combinations" against the demo store: the physician's ward, clinic and TQWZ team, the
// duplicate test per kind and in exact case, sorting by the headers, and what OK sends.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "options/fOptions.h"
#include "options/fOptionsCombinations.h"
#include "options/rOptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

// The values are the item indexes of radAddByType and also index the word and label tables below,
// so their order has to follow the radio group.
enum { kWard, kClinic, kProvider, kSpecialty, kList, kTqwz };

class CombinationsPage : public OptionsTest {
protected:
    // Shows a row as "caption|source|IEN". The IEN is taken from the combination attached to the
    // row, not from a column, and "?" marks a row that has none attached.
    static std::vector<std::string> Rows(TfrmOptionsCombinations& Form) {
        std::vector<std::string> rows;
        for (int i = 0; i < Form.lvwCombinations->Items()->Count(); ++i) {
            ui::TListItem* row = Form.lvwCombinations->Items()->Item(i);
            const TCombination* combo = TfrmOptionsCombinations::ComboOf(row);
            rows.push_back(row->Caption() + "|" + row->SubItems()->Strings(0) + "|" + (combo ? combo->IEN : "?"));
        }
        return rows;
    }
    static void Kind(TfrmOptionsCombinations& Form, int Kind) {
        Form.radAddByType->SetItemIndex(Kind);
        // The click handler is called outright, so the entry box is refilled whether or not
        // setting the index raises a click.
        Form.radAddByTypeClick();
    }
    static void Pick(TfrmOptionsCombinations& Form, std::int64_t Ien) {
        // ASSERT_GE can stand only in a function returning void, and a failure leaves just this
        // helper: the calling test goes on.
        ASSERT_GE(Form.cboAddBy->SelectByIEN(Ien), 0) << Ien;
        Form.cboAddByChange();
    }
};

TEST_F(CombinationsPage, LoadsDescendingByEntryAndOKWithoutChangesSendsNothing) {
    TfrmOptionsCombinations form(nullptr);
    EXPECT_EQ(form.SourceWord(), "Ward");
    EXPECT_EQ(form.lblAddBy->Caption(), "Ward:");
    EXPECT_FALSE(form.btnAdd->Enabled());
    EXPECT_FALSE(form.btnRemove->Enabled());
    form.LoadCombinations();
    // The page starts sorted by entry, descending, so the capital letters come before the digit:
    // Green, Cardiology, 3 North. The host's own order was ward, clinic, team.
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Green Team|TQWZ|52", "Cardiology Clinic|Clinic|23",
                                                    "3 North Medicine|Ward|11"}));
    ASSERT_EQ(form.lvwCombinations->Items()->Item(0)->SubItems()->Count(), 2);
    EXPECT_EQ(form.lvwCombinations->Items()->Item(0)->SubItems()->Strings(1), "combo object");
    form.btnOK->Click();
    // Nothing was changed, so OK closes the page without sending the combination back.
    EXPECT_TRUE(CallsOf("QBWTPP SETCOMBO").empty());
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
}

TEST_F(CombinationsPage, TheSourceWordsAreTheKindsWithoutTheirMarks) {
    TfrmOptionsCombinations form(nullptr);
    const char* const words[] = {"Ward", "Clinic", "Provider", "Specialty", "List", "TQWZ"};
    const char* const labels[] = {"Ward:", "Clinic:", "Provider:", "Specialty:", "List:", "TQWZ:"};
    for (int kind = kWard; kind <= kTqwz; ++kind) {
        Kind(form, kind);
        EXPECT_EQ(form.SourceWord(), words[kind]);
        EXPECT_EQ(form.lblAddBy->Caption(), labels[kind]);
        EXPECT_EQ(form.cboAddBy->Caption(), labels[kind]);
        EXPECT_GT(form.cboAddBy->Items()->Count(), 0) << words[kind];
        EXPECT_FALSE(form.btnAdd->Enabled());
    }
    Kind(form, kWard);
    // Back on Ward, IEN 11 must be found among the wards again, which shows that the entries were
    // reloaded for the kind and not left over from the TQWZ teams.
    EXPECT_EQ(form.cboAddBy->DisplayText(form.cboAddBy->SelectByIEN(11)), "3 North Medicine");
}

TEST_F(CombinationsPage, AnEntryIsADuplicateOnlyUnderItsOwnWordInExactCase) {
    TfrmOptionsCombinations form(nullptr);
    form.LoadCombinations();
    Kind(form, kWard);
    Pick(form, 11);
    EXPECT_FALSE(form.btnAdd->Enabled()) << "the ward is there";
    // Calling the handler directly gets past the disabled button, so this tests the duplicate
    // check inside Add, not the button's state.
    form.btnAddClick();  // and Add itself refuses it
    EXPECT_EQ(Rows(form).size(), 3u);
    Pick(form, 12);
    EXPECT_TRUE(form.btnAdd->Enabled());

    Kind(form, kTqwz);
    Pick(form, 52);
    EXPECT_FALSE(form.btnAdd->Enabled());
    // A duplicate needs both the IEN and the source word to match exactly: 52 with "TQWZ" is one,
    // 52 with "Tqwz" or "List" is not.
    EXPECT_TRUE(form.Duplicate("52", "TQWZ"));
    EXPECT_FALSE(form.Duplicate("52", "Tqwz"));
    EXPECT_FALSE(form.Duplicate("52", "List")) << "the same IEN under another kind is another entry";
    Pick(form, 51);
    ASSERT_TRUE(form.btnAdd->Enabled());
    form.btnAddClick();
    EXPECT_FALSE(form.btnAdd->Enabled());
    EXPECT_TRUE(form.FDirty);
    // The new row goes straight to its sorted place: Blue falls between Cardiology and 3 North in
    // descending order.
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Green Team|TQWZ|52", "Cardiology Clinic|Clinic|23",
                                                    "Blue Team|TQWZ|51", "3 North Medicine|Ward|11"}));
    form.btnOKClick();
    // The rows are sent in the order shown, each as IEN^word. The host numbers its instances from
    // that order, so the third line, 51^TQWZ, is stored as instance 3.
    EXPECT_EQ(OnlyList("QBWTPP SETCOMBO"), (std::vector<std::string>{"52^TQWZ", "23^Clinic", "51^TQWZ", "11^Ward"}));
    EXPECT_EQ(Param("USR.1201", "QBWTPP COMBINATION", "3"), "51^TQWZ");
}

TEST_F(CombinationsPage, AWordInOtherCaseFromTheHostIsNoDuplicate) {
    // The canned reply differs from the demo data in the case of the word alone. The entry name is
    // put in mixed case for display, while "Tqwz" stays as sent and so does not match the page's
    // "TQWZ" when the same team is picked.
    AnswerLines("QBWTPP GETCOMBO", {"Tqwz^GREEN TEAM^52"});
    TfrmOptionsCombinations form(nullptr);
    form.LoadCombinations();
    EXPECT_EQ(Rows(form), std::vector<std::string>{"Green Team|Tqwz|52"});
    Kind(form, kTqwz);
    Pick(form, 52);
    EXPECT_TRUE(form.btnAdd->Enabled());
}

TEST_F(CombinationsPage, HeadersSortAscendingThenDescending) {
    TfrmOptionsCombinations form(nullptr);
    form.LoadCombinations();
    // The page loads with column 0 descending, so the first click on that header turns it
    // ascending and the second turns it back.
    form.lvwCombinationsColumnClick(0);
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"3 North Medicine|Ward|11", "Cardiology Clinic|Clinic|23",
                                                    "Green Team|TQWZ|52"}));
    form.lvwCombinationsColumnClick(0);
    EXPECT_EQ(Rows(form).front(), "Green Team|TQWZ|52");
    form.lvwCombinationsColumnClick(1);  // another column: ascending, exact case ("TQWZ" < "Ward")
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Cardiology Clinic|Clinic|23", "Green Team|TQWZ|52",
                                                    "3 North Medicine|Ward|11"}));
    // an added row takes its place at once
    Kind(form, kWard);
    // The sort is still on the source column, so the new Ward row must land among the Ward rows at
    // the end.
    Pick(form, 12);
    form.btnAddClick();
    EXPECT_EQ(Rows(form).back(), "4 South Surgery|Ward|12");
}

TEST_F(CombinationsPage, RemovingEveryRowSendsAnEmptyList) {
    TfrmOptionsCombinations form(nullptr);
    form.LoadCombinations();
    // Takes the middle row first, then the other two together, to cover both a single and a
    // multiple removal. Remove goes off after the first because no selection is left.
    form.lvwCombinations->Items()->Item(1)->SetSelected(true);
    EXPECT_TRUE(form.btnRemove->Enabled());
    form.btnRemoveClick();
    EXPECT_FALSE(form.btnRemove->Enabled());
    EXPECT_EQ(Rows(form).size(), 2u);
    form.lvwCombinations->SelectAll();
    form.btnRemoveClick();
    EXPECT_TRUE(Rows(form).empty());
    form.btnOKClick();
    // OnlyList also returns an empty vector when there was no call, but it fails the test in that
    // case, so passing here means that one call really carried an empty list.
    EXPECT_EQ(OnlyList("QBWTPP SETCOMBO"), std::vector<std::string>{});
    // An empty list has to clear the stored combination, not leave the old one standing.
    EXPECT_EQ(rpcGetCombo().Count(), 0);
    EXPECT_TRUE(FServerErrors.empty());
}

TEST_F(CombinationsPage, TheOptionsDialogOpensItAndCancelSendsNothing) {
    std::vector<std::string> rows;
    // One handler serves both dialogs. It is entered first for the options dialog, and the click
    // there opens the combinations page, which enters it again before the outer call returns.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        if (auto* options = dynamic_cast<TfrmOptions*>(&form)) {
            options->btnCombinations->Click();
            return ui::mrCancel;
        }
        auto& page = dynamic_cast<TfrmOptionsCombinations&>(form);
        // The rows are copied before everything is removed, since the page is gone by the time
        // they are compared. The removal leaves unsaved changes for Cancel to drop.
        rows = Rows(page);
        page.lvwCombinations->SelectAll();
        page.btnRemoveClick();
        return ui::mrCancel;
    });
    int action = 0;
    DialogOptions(action);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(CallsOf("QBWTPP SETCOMBO").empty());
}

}  // namespace
}  // namespace zelt::test
