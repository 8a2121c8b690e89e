// The older outpatient dialog's complex dose editor, answered through the modal handler: the rows
// it loads from the responses, the route of row 1 for every row, a new row's unit, route and
// schedule from the row above, Insert and Remove Row, the typed first character, the row messages
// and the responses it writes per row, gaps kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MedDialogFixture.h"
#include "controls/QBCtrls.h"
#include "orderdialogs/fODMedComplex.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

// The outpatient dialog's defaults as the editor reads them.
void LoadInits(TCtrlInits& Inits, bool WithNouns = true) {
    // A "~" line names a section and the lines under it belong to it: "i" lines are the items to
    // pick from, and the "d" line under Verb supplies the TAKE that a later test reads back as a
    // column heading.
    rtl::TStringList lines;
    for (const char* line : {"~Verb", "dTAKE^TAKE", "~Instruct", "i1", "i2", "i10MG", "~Route", "i1^ORAL^PO",
                             "i8^SUBLINGUAL^SL", "~Schedules", "iDAILY", "iBID", "iQHS"})
        lines.Add(line);
    if (WithNouns)
        for (const char* line : {"~Nouns", "iTABLET(S)", "iCAPSULE(S)"}) lines.Add(line);
    Inits.LoadDefaults(&lines);
}

// Joins the stored parts of a row rather than its displayed cells. Field 15 is read straight after
// 12 so that the route's ID and abbreviation stand side by side, as in "2|TABLET(S)|1|PO|BID|".
// The bar depends on the field number and not on the text so far, so an empty first part keeps its
// place and a blank row gives "|||||".
std::string Row(const TfrmODMedComplex& Form, int ARow) {
    std::string text;
    for (int field : {10, 11, 12, 15, 13, 14}) text += (field == 10 ? "" : "|") + Form.ValFor(field, ARow);
    return text;
}

// Tells a missing response from an empty one: "-" means the prompt has no response for this
// instance, "/" that one exists with both values blank. Testing text for emptiness is enough to
// place the bars, because even the first piece is at least one character long.
std::string Dose(const TResponses& Responses, int Instance) {
    std::string text;
    for (const char* prompt : {"INSTR", "MISC", "ROUTE", "SCHEDULE", "DAYS"}) {
        const TResponse* r = Responses.FindResponseByName(prompt, Instance);
        text += std::string(text.empty() ? "" : "|") + (r ? r->IValue + "/" + r->EValue : "-");
    }
    return text;
}

// Types a dose into the instruction editor of a row and leaves it.
void TypeInstruction(TfrmODMedComplex& Form, int ARow, const std::string& Text) {
    // ShowEditor takes the column first, then the row. It has to come before SetText, since
    // opening the editor picks the row that the exit handler writes to.
    Form.ShowEditor(1, ARow);
    Form.cboInstruct->SetText(Text);
    Form.pnlInstructExit();
}

// An empty Text is a real input here: it clears a schedule that the row took over from the one
// above.
void TypeSchedule(TfrmODMedComplex& Form, int ARow, const std::string& Text) {
    Form.ShowEditor(3, ARow);
    Form.cboSchedule->SetText(Text);
    Form.cboScheduleExit();
}

void TypeDays(TfrmODMedComplex& Form, int ARow, const std::string& Text) {
    Form.ShowEditor(4, ARow);
    Form.txtDays->SetText(Text);
    Form.pnlDaysExit();
}

// Fixed to row 1, the row whose route cell opens an editor. ID is the internal number from the
// Route section, "1" for ORAL or "8" for SUBLINGUAL. A failed ASSERT_GE returns from this helper
// alone, so the calling test carries on without the exit handler having run.
void ChooseRoute(TfrmODMedComplex& Form, const std::string& ID) {
    Form.ShowEditor(2, 1);
    ASSERT_GE(Form.cboRoute->SelectByID(ID), 0) << ID;
    Form.cboRouteExit();
}

// Holds the defaults and the responses that the dialog works on, so a test can seed FResponses
// before Run and read the outcome from it afterwards.
class ComplexDoseTest : public MedDialogTest {
protected:
    ComplexDoseTest() { LoadInits(FInits); }

    // Runs the editor on FResponses; Edit works the form, then OK (or Cancel) is pressed and the
    // messages it gave are kept.
    bool Run(const std::function<void(TfrmODMedComplex&)>& Edit, bool PressOK = true) {
        // The scope must exist before ExecuteComplexDose is called and last until it returns,
        // because the handler stands in for the user while the dialog is modal.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The cast is to a reference, so a form of another type throws std::bad_cast instead
            // of being edited as the wrong one.
            auto& form = dynamic_cast<TfrmODMedComplex&>(Form);
            FCaption = form.Caption();
            Edit(form);
            (PressOK ? form.cmdOK : form.cmdCancel)->Click();
            // Read after the click, so the dialog gets the result that its own button set.
            return form.ModalResult();
        });
        return ExecuteComplexDose(&FInits, &FResponses);
    }

    TCtrlInits FInits;
    TResponses FResponses;
    // Copied inside the handler, where the form is at hand; Run gives its caller nothing but the
    // accepted flag.
    std::string FCaption;
};

}  // namespace

// Instances 1 and 3 are seeded with 2 left out, so row 2 showing instance 3 proves that loading
// closes gaps. Instance 3 has no ROUTE or DAYS response, which is why its row ends in two empty
// parts.
TEST_F(ComplexDoseTest, LoadsEveryInstanceIntoConsecutiveRowsWithTheRouteShownByItsName) {
    FResponses.Update("INSTR", 1, "2", "2");
    FResponses.Update("MISC", 1, "TABLET(S)", "TABLET(S)");
    // The external value is "SL", yet the cell is expected to read SUBLINGUAL, the name listed for
    // ID 8 in the defaults.
    FResponses.Update("ROUTE", 1, "8", "SL");
    FResponses.Update("SCHEDULE", 1, "BID", "BID");
    FResponses.Update("DAYS", 1, "7", "7");
    FResponses.Update("INSTR", 3, "1", "1");
    FResponses.Update("MISC", 3, "TABLET(S)", "TABLET(S)");
    FResponses.Update("SCHEDULE", 3, "DAILY", "DAILY");
    std::vector<std::string> rows;
    int rowCount = 0;
    std::string heading;
    Run([&](TfrmODMedComplex& Form) {
        rowCount = Form.grdDoses->RowCount();
        heading = Form.grdDoses->Cells(1, 0);
        for (int row = 1; row <= 2; ++row)
            rows.push_back(Form.ValFor(1, row) + "|" + Form.ValFor(2, row) + "|" + Form.ValFor(4, row));
    }, false);
    EXPECT_EQ(FCaption, "Complex Dose");
    EXPECT_EQ(heading, "TAKE");
    EXPECT_EQ(rowCount, 4) << "two doses, the empty row and the headings";
    EXPECT_EQ(rows, (std::vector<std::string>{"2 TABLET(S)|SUBLINGUAL|7 day(s)", "1 TABLET(S)||"}));
}

TEST_F(ComplexDoseTest, TheRouteIsChosenOnRowOneOnlyAndGoesToEveryDoseRow) {
    // Starts as true so that the check below fails if the handler never gets to the assignment.
    bool routeOnRow2 = true;
    Run([&](TfrmODMedComplex& Form) {
        TypeInstruction(Form, 1, "2");
        TypeSchedule(Form, 1, "BID");
        TypeInstruction(Form, 2, "1");
        Form.ShowEditor(2, 2);
        routeOnRow2 = Form.cboRoute->Visible();
        // Chosen after both rows have a dose, so the route has to spread to a row that already
        // exists and not just be copied into a new one.
        ChooseRoute(Form, "8");
    });
    EXPECT_FALSE(routeOnRow2) << "the route cell of row 2 opens nothing";
    EXPECT_EQ(Dose(FResponses, 1), "2/2|TABLET(S)/TABLET(S)|8/SL|BID/BID|/");
    EXPECT_EQ(Dose(FResponses, 2), "1/1|TABLET(S)/TABLET(S)|8/SL|BID/BID|/")
        << "the second row took the schedule from above and the route of row 1";
}

TEST_F(ComplexDoseTest, ANewRowStartsWithTheUnitRouteAndScheduleOfTheRowAbove) {
    std::string started, button;
    Run([&](TfrmODMedComplex& Form) {
        // Row 1 is opened before UnitClick so that the unit lands in the row being edited.
        Form.ShowEditor(1, 1);
        Form.UnitClick("CAPSULE(S)");
        Form.cboInstruct->SetText("1");
        Form.pnlInstructExit();
        ChooseRoute(Form, "1");
        TypeSchedule(Form, 1, "QHS");
        // Row 1 must be complete by now, since entering row 2 is what copies its values. The row
        // is read before a dose is typed: the first and last parts are still empty, so instruction
        // and days are not carried over.
        Form.ShowEditor(1, 2);
        started = Row(Form, 2);
        button = Form.btnUnits->Caption();
        Form.cboInstruct->SetText("2");
        Form.pnlInstructExit();
    });
    EXPECT_EQ(started, "|CAPSULE(S)|1|PO|QHS|");
    EXPECT_EQ(button, "CAPSULE(S)");
    EXPECT_EQ(Dose(FResponses, 2), "2/2|CAPSULE(S)/CAPSULE(S)|1/PO|QHS/QHS|/");
}

TEST_F(ComplexDoseTest, EnteringTheLastRowAddsOneAndLeavingItEmptyTakesItBack) {
    // The first three entries are row counts including the heading row; the fourth is a flag, 1
    // when no editor is open. The expected 2, 3, 2, 1 therefore reads as blank grid, row added,
    // row taken back, editor closed.
    std::vector<int> counts;
    Run([&](TfrmODMedComplex& Form) {
        counts.push_back(Form.grdDoses->RowCount());
        Form.ShowEditor(1, 1);
        counts.push_back(Form.grdDoses->RowCount());
        Form.pnlInstructExit();
        counts.push_back(Form.grdDoses->RowCount());
        counts.push_back(Form.OpenEditor() == nullptr ? 1 : 0);
    }, false);
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 2, 1})) << "the panel closes and the row is blank again";
}

TEST_F(ComplexDoseTest, TheTypedCharacterReachesTheEditorThroughItsMessage) {
    std::string instruction, schedule, days;
    Run([&](TfrmODMedComplex& Form) {
        Form.grdDoses->SetCol(1);
        Form.grdDoses->SetRow(1);
        char32_t key = '5';
        Form.grdDosesKeyPress(key);
        EXPECT_EQ(key, 0U) << "the grid keeps the key";
        // The character travels as a posted message, so the queue has to be run before the
        // editor's text is read; without this the text would not hold it yet.
        ui::Application->ProcessMessages();
        instruction = Form.cboInstruct->Text();
        Form.pnlInstructExit();
        Form.grdDoses->SetCol(3);
        // Lower case on purpose: "b" must pass over DAILY, the first item in the list, and
        // complete to BID.
        key = 'b';
        Form.grdDosesKeyPress(key);
        ui::Application->ProcessMessages();
        schedule = Form.cboSchedule->Text();
        Form.cboScheduleExit();
        Form.grdDoses->SetCol(4);
        key = '3';
        Form.grdDosesKeyPress(key);
        ui::Application->ProcessMessages();
        days = Form.txtDays->Text();
        Form.pnlDaysExit();
    }, false);
    EXPECT_EQ(instruction, "5");
    EXPECT_EQ(schedule, "BID") << "the first schedule that starts with the letter";
    EXPECT_EQ(days, "3");
}

TEST_F(ComplexDoseTest, InsertRowCarriesTheCurrentRowsUnitRouteAndScheduleAndRemoveRowCloses) {
    std::vector<std::string> afterInsert, afterRemove;
    Run([&](TfrmODMedComplex& Form) {
        TypeInstruction(Form, 1, "2");
        ChooseRoute(Form, "1");
        TypeSchedule(Form, 1, "BID");
        TypeInstruction(Form, 2, "1");
        // Gives row 2 a schedule unlike row 1's, so that the inserted row shows which of the two
        // it copied.
        TypeSchedule(Form, 2, "QHS");
        Form.grdDoses->SetRow(2);
        // With row 2 current, the new row takes position 2 and the old one moves to 3. The new row
        // gets QHS from the row that was current, not BID from the row above.
        Form.cmdInsertClick();
        EXPECT_EQ(Form.OpenEditor(), static_cast<ui::TWinControl*>(Form.pnlInstruct)) << "the new row's instruction editor opens";
        Form.cboInstruct->SetText("3");
        Form.pnlInstructExit();
        for (int row = 1; row <= 3; ++row) afterInsert.push_back(Row(Form, row));
        Form.grdDoses->SetRow(1);
        Form.cmdRemoveClick();
        // Runs to RowCount so that the blank row at the end is included, the "|||||" in the
        // expected list.
        for (int row = 1; row < Form.grdDoses->RowCount(); ++row) afterRemove.push_back(Row(Form, row));
    });
    EXPECT_EQ(afterInsert, (std::vector<std::string>{"2|TABLET(S)|1|PO|BID|", "3|TABLET(S)|1|PO|QHS|",
                                                     "1|TABLET(S)|1|PO|QHS|"}));
    EXPECT_EQ(afterRemove, (std::vector<std::string>{"3|TABLET(S)|1|PO|QHS|", "1|TABLET(S)|1|PO|QHS|", "|||||"}));
    EXPECT_EQ(Dose(FResponses, 1), "3/3|TABLET(S)/TABLET(S)|1/PO|QHS/QHS|/");
    // After the removal the doses sit in rows 1 and 2, so the blank third row must write no
    // response at all.
    EXPECT_EQ(Dose(FResponses, 3), "-|-|-|-|-");
}

TEST_F(ComplexDoseTest, RemoveRowKeepsTheLastDose) {
    int rows = 0;
    Run([&](TfrmODMedComplex& Form) {
        TypeInstruction(Form, 1, "2");
        Form.grdDoses->SetRow(1);
        Form.cmdRemoveClick();
        rows = Form.grdDoses->RowCount();
    }, false);
    // Three rows are the heading, the dose and the empty row that entering the dose added.
    EXPECT_EQ(rows, 3) << "one dose row is never removed";
}

TEST_F(ComplexDoseTest, RowMessagesKeepTheWindowOpenUntilEveryDoseIsComplete) {
    // Each Edit leaves one thing wrong, and Message is the full text expected after the "Error: "
    // prefix.
    struct Case {
        const char* Name;
        std::function<void(TfrmODMedComplex&)> Edit;
        const char* Message;
    };
    const Case cases[] = {
        {"no schedule on row 2",
         [](TfrmODMedComplex& Form) {
             TypeInstruction(Form, 1, "2");
             ChooseRoute(Form, "1");
             TypeSchedule(Form, 1, "BID");
             TypeInstruction(Form, 2, "1");
             // Needed because row 2 has already taken BID from row 1; leaving the schedule alone
             // would make the row complete.
             TypeSchedule(Form, 2, "");
         },
         "2: Schedule must be entered."},
        {"an ampersand on row 2 only",
         [](TfrmODMedComplex& Form) {
             TypeInstruction(Form, 1, "2");
             ChooseRoute(Form, "1");
             TypeSchedule(Form, 1, "BID");
             TypeInstruction(Form, 2, "1 & 2");
         },
         "2 Instructions may not contain the ampersand (&) character."},
        {"no route",
         [](TfrmODMedComplex& Form) {
             TypeInstruction(Form, 1, "2");
             TypeSchedule(Form, 1, "BID");
         },
         "1: Route must be entered."},
        {"a typed route the host does not know",
         [](TfrmODMedComplex& Form) {
             TypeInstruction(Form, 1, "2");
             TypeSchedule(Form, 1, "BID");
             Form.ShowEditor(2, 1);
             Form.cboRoute->SetText("BY EAR");
             Form.cboRouteExit();
         },
         "BY EAR not found in the Medication Routes file."},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so responses and message boxes from the previous case would
        // otherwise count against this one.
        FResponses.Clear();
        FBoxes.clear();
        bool stayedOpen = false;
        const bool accepted = Run([&](TfrmODMedComplex& Form) {
            c.Edit(Form);
            // OK is pressed here and Run presses Cancel afterwards. The modal result has to be
            // read between the two, because Cancel then sets its own.
            Form.cmdOK->Click();
            stayedOpen = Form.ModalResult() == ui::mrNone;
        }, false);
        EXPECT_FALSE(accepted) << c.Name;
        EXPECT_TRUE(stayedOpen) << c.Name;
        // Compares the whole list, so a second message box fails the case as well as a wrong text.
        EXPECT_EQ(FBoxes, (Lines{std::string("Error: ") + c.Message})) << c.Name;
        EXPECT_EQ(FResponses.TheList().size(), 0U) << c.Name << ": Cancel leaves the responses alone";
    }
}

TEST_F(ComplexDoseTest, ATypedRouteTheHostKnowsIsCompletedAndSaved) {
    ASSERT_TRUE(Run([](TfrmODMedComplex& Form) {
        TypeInstruction(Form, 1, "2");
        TypeSchedule(Form, 1, "BID");
        Form.ShowEditor(2, 1);
        // Set as plain text in lower case, without selecting a list item, so the saved 8/SL must
        // come from matching the text to the route's name.
        Form.cboRoute->SetText("sublingual");
        Form.cboRouteExit();
    }));
    EXPECT_EQ(Dose(FResponses, 1), "2/2|TABLET(S)/TABLET(S)|8/SL|BID/BID|/");
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ComplexDoseTest, SavesOneInstancePerRowKeepingGapsAndReplacesTheOldDose) {
    // Instance 4 loads into row 1 and is saved back as instance 1, so anything still found under 4
    // would be a leftover.
    FResponses.Update("INSTR", 4, "9", "9");
    FResponses.Update("MISC", 4, "TABLET(S)", "TABLET(S)");
    FResponses.Update("DAYS", 4, "90", "90");
    ASSERT_TRUE(Run([](TfrmODMedComplex& Form) {
        // the loaded dose is row 1; three doses, then the middle one emptied
        TypeInstruction(Form, 1, "2");
        ChooseRoute(Form, "1");
        TypeSchedule(Form, 1, "BID");
        // Replaces the loaded 90 days. The zero is saved as an empty DAYS response, shown as "/",
        // and not as "0/0".
        TypeDays(Form, 1, "0");
        TypeInstruction(Form, 2, "7");
        TypeInstruction(Form, 3, "1");
        TypeDays(Form, 3, "14");
        // Emptied last, because row 3 got its unit, route and schedule through row 2. Unlike an
        // empty last row, a middle one keeps its place, so the third dose is still saved as
        // instance 3.
        TypeInstruction(Form, 2, "");
    }));
    EXPECT_EQ(Dose(FResponses, 1), "2/2|TABLET(S)/TABLET(S)|1/PO|BID/BID|/") << "0 days is no days";
    EXPECT_EQ(Dose(FResponses, 2), "-|-|-|-|-");
    EXPECT_EQ(Dose(FResponses, 3), "1/1|TABLET(S)/TABLET(S)|1/PO|BID/BID|14/14");
    EXPECT_EQ(Dose(FResponses, 4), "-|-|-|-|-") << "the old dose is gone";
}

TEST_F(ComplexDoseTest, WithoutNounsTheUnitButtonHidesAndNoUnitIsSaved) {
    TCtrlInits inits;
    LoadInits(inits, false);
    bool buttonShown = true;
    // Sets up its own handler because Run passes FInits, which was loaded with the nouns.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmODMedComplex&>(Form);
        TypeInstruction(form, 1, "5 ML");
        buttonShown = form.btnUnits->Visible();
        ChooseRoute(form, "1");
        TypeSchedule(form, 1, "DAILY");
        form.cmdOK->Click();
        return form.ModalResult();
    });
    ASSERT_TRUE(ExecuteComplexDose(&inits, &FResponses));
    EXPECT_FALSE(buttonShown);
    // The unit is part of the typed "5 ML". MISC has no response at all, hence "-", while the
    // blank DAYS is still written and shows as "/".
    EXPECT_EQ(Dose(FResponses, 1), "5 ML/5 ML|-|1/PO|DAILY/DAILY|/");
}

}  // namespace zelt::test
