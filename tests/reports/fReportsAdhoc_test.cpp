// The ad hoc health summary: the lookup modes, adding and removing components with their
// messages, sub-items from a file (with its selection limit) or predefined, the fields written
// back into the lines the host gets, the order, and the summary run from the Reports tab.
#include <gtest/gtest.h>

#include <functional>

#include "ReportPagesFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReportsAdhoc.h"
#include "reports/rReports.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Records the message boxes shown while it exists and answers them with Answer, which a test may
// change between two clicks. The handler captures this, so the object must stay where it was made.
// Scope is declared last, so it is installed after the fields it uses and removed before them.
struct TMessages {
    std::vector<std::string> Texts, Captions;
    ui::TModalResult Answer = ui::mrOk;
    ui::TMessageBoxHandlerScope Scope{[this](const ui::TMessageBoxRequest& r) {
        Texts.push_back(r.Text);
        Captions.push_back(r.Caption);
        return Answer;
    }};
};

Lines Items(const ui::TListBox* List) {
    Lines items;
    for (int i = 0; i < List->Items()->Count(); ++i) items.push_back((*List->Items())[i]);
    return items;
}

// Finds the first entry that starts with Text, so "Problem List" also matches an entry with its
// abbreviation behind it. It returns -1 when there is none.
int IndexOf(const ui::TListBox* List, const std::string& Text) {
    for (int i = 0; i < List->Items()->Count(); ++i)
        if ((*List->Items())[i].rfind(Text, 0) == 0) return i;
    return -1;
}

// The sub-item dialog answered by Pick: the names to choose, then OK (or Cancel when empty).
ui::TModalResult AnswerSubItems(ui::TCustomForm& Form, const Lines& Pick) {
    // The cast to a reference throws if some other dialog was opened, so a wrong form cannot be
    // answered by mistake.
    auto& form = dynamic_cast<TfrmReportsAdhocSubItem1&>(Form);
    if (Pick.empty()) return ui::mrCancel;
    for (const std::string& name : Pick) {
        // SelectString makes the entry current, and the Add button then works on that current
        // entry. A name that is not found is reported by the check below.
        const int index = form.lstFile->SelectString(name);
        EXPECT_GE(index, 0) << name;
        form.btnAddClick(nullptr);
    }
    form.btnOKClick(nullptr);
    return form.ModalResult();
}

}  // namespace

// The dialog is made without an owner and driven through its own handlers, so most tests never
// show it. The unique pointer frees it at the end of the test.
class AdhocTest : public ReportPagesTest {
protected:
    // Lookup 0 lists by name, 1 by abbreviation and 2 by header.
    std::unique_ptr<TfrmReportsAdhocComponent1> Dialog(int Lookup = 0) {
        return rtl::CreateUnique<TfrmReportsAdhocComponent1>(nullptr, Lookup);
    }
    // Expects the list by name or one whose entries start with Name. A component with sub-items
    // from a file opens a second dialog here, so the caller has to install a modal handler first.
    // A failed ASSERT leaves just this helper, not the test.
    void Add(TfrmReportsAdhocComponent1& Form, const std::string& Name) {
        const int index = IndexOf(Form.lstComponents, Name);
        ASSERT_GE(index, 0) << Name;
        Form.lstComponents->SetItemIndex(index);
        Form.btnAddClick(nullptr);
    }
};

TEST_F(AdhocTest, TheLookupModesListTheComponentsByNameAbbreviationOrHeader) {
    auto form = Dialog();
    EXPECT_EQ(form->Caption(), "ADHOC Health Summary");
    EXPECT_TRUE(form->rdoName->Checked());
    EXPECT_EQ(Items(form->lstComponents)[0], "Adverse Reactions [ADR]");
    // Checking a radio button fills the list again at once. All three modes have the same
    // component first, written in three ways.
    form->rdoAbbreviation->SetChecked(true);
    EXPECT_EQ(CallsOf("QBWRP2 COMPABV"), 1);
    EXPECT_EQ(Items(form->lstComponents)[0], "ADR - Adverse Reactions");
    form->rdoHeader->SetChecked(true);
    EXPECT_EQ(Items(form->lstComponents)[0], "Allergies [ADR]");
    EXPECT_EQ(form->Lookup(), 2);
    // The mode given at creation checks the matching button, which is how a saved choice comes
    // back.
    auto again = Dialog(1);
    EXPECT_TRUE(again->rdoAbbreviation->Checked());
}

TEST_F(AdhocTest, AddingAndRemovingSayWhatIsMissing) {
    auto form = Dialog();
    TMessages messages;
    // Four clicks on an empty dialog, in the same order as the messages compared below.
    form->btnAddClick(nullptr);
    form->btnRemoveClick(nullptr);
    form->btnRemoveAllClick(nullptr);
    form->btnOKClick(nullptr);
    EXPECT_EQ(messages.Texts, (Lines{"Please select a component to Add.", "There are no items to remove.",
                                     "There are no items to remove.", "Sorry, no Components have been selected"}));
    EXPECT_EQ(messages.Captions.back(), "Selection Error");
    EXPECT_EQ(form->ModalResult(), ui::mrNone) << "the dialog stays open";
    Add(*form, "Problem List");
    Add(*form, "Medications");
    // There are entries now, but none is current. Remove therefore asks for a selection instead of
    // saying that the list is empty.
    form->lstSelected->SetItemIndex(-1);
    form->btnRemoveClick(nullptr);
    EXPECT_EQ(messages.Texts.back(), "Please select the item you wish to remove");
    // The next box is answered with Cancel, so both entries must survive Remove All; with OK they
    // go.
    messages.Answer = ui::mrCancel;
    form->btnRemoveAllClick(nullptr);
    EXPECT_EQ(messages.Texts.back(), "This button will remove all selected components. OK?");
    EXPECT_EQ(form->Selected.size(), 2u);
    messages.Answer = ui::mrOk;
    form->btnRemoveAllClick(nullptr);
    EXPECT_TRUE(form->Selected.empty());
}

TEST_F(AdhocTest, SubItemsComeFromTheFileUpToItsLimitOrArePredefined) {
    auto form = Dialog();
    TMessages messages;
    {
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
            auto& sub = dynamic_cast<TfrmReportsAdhocSubItem1&>(Form);
            EXPECT_EQ(sub.lblLimit->Caption(), "Selections allowed: 3");
            // Four picks against a limit of 3: the box comes up, the dialog still closes with OK,
            // and the fourth name is dropped.
            return AnswerSubItems(Form, {"Sodium", "Potassium", "Glucose", "Wbc"});
        });
        Add(*form, "Selected Lab Tests");
    }
    EXPECT_EQ(messages.Texts, (Lines{"MAXIMUM SELECTION LIMIT EXCEEDED! Only the first 3 items in the list will be used"}));
    EXPECT_EQ(Items(form->lstSubItems), (Lines{"Sodium", "Potassium", "Glucose"}));
    // predefined sub-items need no dialog
    Add(*form, "Vital Signs");
    EXPECT_EQ(Items(form->lstSubItems), (Lines{"Blood Pressure", "Pulse"}));
    {
        // An empty pick list makes the helper answer Cancel. The component is added all the same,
        // without sub-items, after a message.
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) { return AnswerSubItems(Form, {}); });
        Add(*form, "Selected Lab Tests");
    }
    EXPECT_EQ(messages.Texts.back(), "No sub-items were selected");
    rtl::TStringList lines;
    form->BuildComponents(&lines);
    // A component gives one line for itself and one for each sub-item: 1 + 3 for the lab tests, 1
    // + 2 for the vital signs and 1 for the lab tests added again without sub-items, 8 in all.
    ASSERT_EQ(lines.Count(), 1 + 3 + 1 + 2 + 1);
    // the display options of a component that has them are sent as "Y" or "N"
    EXPECT_EQ(lines[0], "22;SLT^10^1Y^Lab Tests^Y^^N");
    // A sub-item's line repeats the component's own line and appends its own pieces, ending in the
    // name.
    EXPECT_EQ(lines[1], "22;SLT^10^1Y^Lab Tests^Y^^N^1^60^1^Sodium");
    // Index 5 follows the four lines of the first component and the second one's own line at 4, so
    // it is the first sub-item of the vital signs.
    EXPECT_EQ(lines[5], "24;VS^5^1M^Vitals^N^^N^2^VITALS^Bp^Blood Pressure");
}

TEST_F(AdhocTest, TheFieldsAreWrittenBackIntoTheEntry) {
    auto form = Dialog();
    Add(*form, "Problem List");
    EXPECT_FALSE(form->edtOccurrence->Enabled()) << "no default limit";
    EXPECT_EQ(form->cboICD->Text(), "Long text");
    // Changed while Problem List is the current entry. Adding the next component must write it
    // into that entry, since the test has not called SaveFields yet.
    form->cboICD->SetItemIndex(2);
    Add(*form, "Vital Signs");
    EXPECT_EQ(form->Selected[0].Pieces[6], "Code only");
    // '^' separates the pieces of the line sent to the host, so one inside a header would shift
    // the pieces after it.
    form->edtHeader->SetText("Vitals^today");
    EXPECT_EQ(form->edtHeader->Text(), "Vitalstoday") << "the field does not take ^";
    // The words are turned into 99Y on saving, in the field as well as in the entry.
    form->cboTime->SetText("No Limit");
    form->chkHospital->SetChecked(true);
    form->SaveFields();
    EXPECT_EQ(form->cboTime->Text(), "99Y");
    // In an entry, Pieces 3 is the time limit, 4 the header, 5 the hospital option and 6 the
    // diagnosis text form.
    const TAdhocComponent& vitals = form->Selected[1];
    EXPECT_EQ(vitals.Pieces[4], "Vitalstoday");
    EXPECT_EQ(vitals.Pieces[3], "99Y");
    EXPECT_EQ(vitals.Pieces[5], "Y");
    // showing the first entry again shows its own fields
    form->lstSelected->SetItemIndex(0);
    form->lstSelectedClick(nullptr);
    EXPECT_EQ(form->edtHeader->Text(), "Problems");
    EXPECT_EQ(form->cboICD->Text(), "Code only");
}

TEST_F(AdhocTest, TheOrderOfTheEntriesIsTheOrderSent) {
    auto form = Dialog();
    Add(*form, "Problem List");
    Add(*form, "Medications");
    Add(*form, "Adverse Reactions");
    // The third entry goes up twice, from 2 to 0, and down once to 1. The order sent is then
    // Problem List, Adverse Reactions, Medications.
    form->lstSelected->SetItemIndex(2);
    form->btnUpClick(nullptr);
    form->btnUpClick(nullptr);
    EXPECT_EQ(Items(form->lstSelected)[0], "Adverse Reactions [ADR]");
    form->btnDownClick(nullptr);
    rtl::TStringList lines;
    form->BuildComponents(&lines);
    EXPECT_EQ(Piece(lines[0], '^', 1), "23;PL");
    EXPECT_EQ(Piece(lines[1], '^', 1), "21;ADR");
    EXPECT_EQ(Piece(lines[2], '^', 1), "25;MED");
}

// Drags row From of List onto row To (below the last row for To == Count) with the mouse.
void DragRow(ui::TListBox* List, int From, int To) {
    auto mid = [List](int Row) { const ui::TRect r = List->ItemRect(Row); return (r.Top + r.Bottom) / 2; };
    // For To == Count the target is 2 pixels above the bottom edge of the list, which lies below
    // the last row as long as the rows do not fill the list.
    const int toY = To < List->Count() ? mid(To) : List->ClientHeight() - 2;
    ui::test::MouseDown(List, 10, mid(From));
    // The drag stops halfway first. The 6 pixels extra give a real movement even when From equals
    // To: the pointer goes 6 up and then comes back to the same row.
    ui::test::MouseMove(List, 10, (mid(From) + toY) / 2 + (To > From ? 6 : -6), ui::ssLeft);
    ui::test::MouseMove(List, 10, toY, ui::ssLeft);
    ui::test::MouseUp(List, 10, toY);
}

TEST_F(AdhocTest, DraggingAnEntryMovesItAsTheArrowButtonsWould) {
    // Ups and Downs are the button presses with the same result. Dragging 0 to 2 equals two downs;
    // dragging 1 below the last entry equals one down, as the last place is 2.
    struct Case {
        int From, To;   // To == 3: below the last entry
        int Ups, Downs;
    } cases[] = {{0, 2, 0, 2}, {2, 0, 2, 0}, {1, 3, 0, 1}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        // Two dialogs get the same entries and the same edit. One is dragged and the other uses
        // the buttons, so the buttons define the expected result.
        auto dragged = Dialog(), pressed = Dialog();
        for (auto* form : {dragged.get(), pressed.get()}) {
            Add(*form, "Problem List");
            Add(*form, "Medications");
            Add(*form, "Adverse Reactions");
            // a field edited on the moved entry goes with it
            form->lstSelected->SetItemIndex(c.From);
            form->lstSelectedClick(form->lstSelected);
            form->edtHeader->SetText("Moved");
            form->SaveFields();
        }
        // Only the dragged dialog is shown, since the mouse events need rows with a place on the
        // screen. The other is driven by its handlers alone.
        dragged->Show();
        DragRow(dragged->lstSelected, c.From, c.To);
        pressed->lstSelected->SetItemIndex(c.From);
        for (int i = 0; i < c.Ups; ++i) pressed->btnUpClick(nullptr);
        for (int i = 0; i < c.Downs; ++i) pressed->btnDownClick(nullptr);
        const std::string where = std::to_string(c.From) + ">" + std::to_string(c.To);
        EXPECT_EQ(Items(dragged->lstSelected), Items(pressed->lstSelected)) << where;
        EXPECT_EQ(dragged->lstSelected->ItemIndex(), pressed->lstSelected->ItemIndex()) << where;
        // The moved entry stays the current one, so the header field still shows its text after
        // the drop.
        EXPECT_EQ(dragged->edtHeader->Text(), "Moved") << where;
        rtl::TStringList draggedLines, pressedLines;
        dragged->BuildComponents(&draggedLines);
        pressed->BuildComponents(&pressedLines);
        // Asserted before the loop, because the three lines are read by index.
        ASSERT_EQ(draggedLines.Count(), 3) << where;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(draggedLines[i], pressedLines[i]) << where << " line " << i;
        dragged->Hide();
    }
}

TEST_F(AdhocTest, DraggedSubItemsKeepTheirNewOrder) {
    auto form = Dialog();
    {
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
            auto& sub = dynamic_cast<TfrmReportsAdhocSubItem1&>(Form);
            for (const char* name : {"Sodium", "Potassium", "Glucose"}) {
                EXPECT_GE(sub.lstFile->SelectString(name), 0) << name;
                sub.btnAddClick(nullptr);
            }
            sub.Show();
            // Sodium goes from row 0 to row 2, and the two below it each move up by one.
            DragRow(sub.lstChosen, 0, 2);
            EXPECT_EQ(Items(sub.lstChosen), (Lines{"Potassium", "Glucose", "Sodium"}));
            sub.btnOKClick(nullptr);
            sub.Hide();
            return sub.ModalResult();
        });
        Add(*form, "Selected Lab Tests");
    }
    EXPECT_EQ(Items(form->lstSubItems), (Lines{"Potassium", "Glucose", "Sodium"}));
}

TEST_F(AdhocTest, TheReportsTabShowsTheSummaryBuiltOrNothingWhenCancelled) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    {
        // Run opens the dialog modally. This handler builds the summary in its place and returns
        // the result of its OK button.
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmReportsAdhocComponent1&>(Form);
            form.lstComponents->SetItemIndex(IndexOf(form.lstComponents, "Problem List"));
            form.btnAddClick(nullptr);
            form.lstComponents->SetItemIndex(IndexOf(form.lstComponents, "Adverse Reactions"));
            form.btnAddClick(nullptr);
            // The mode is changed last, after the components were found by name. OK saves it on
            // the host as 1, and the page keeps it in uListState.
            form.rdoAbbreviation->SetChecked(true);
            form.btnOKClick(nullptr);
            return form.ModalResult();
        });
        Run(page, "Date Range Reports>Adhoc Report");
    }
    const std::string text = Text(page);
    EXPECT_NE(text.find("---- PROBLEMS ----"), std::string::npos) << text;
    EXPECT_NE(text.find("Hypertension"), std::string::npos) << text;
    // The report follows the order in which the components were added.
    EXPECT_LT(text.find("PROBLEMS"), text.find("ALLERGIES"));
    EXPECT_EQ(page->uHSComponents.Count(), 2);
    EXPECT_EQ(SentTo("QBWRP2 SAVLKUP"), (Lines{"1"}));
    EXPECT_EQ(page->uListState, 1);
    {
        // On Cancel the page drops the summary shown before and says that there is no report.
        ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrCancel; });
        Run(page, "Date Range Reports>Adhoc Report");
    }
    EXPECT_EQ(Text(page), "<No Report Available>");
}

}  // namespace zelt::test
