// The order location dialog through the modal handler: which orders it asks about, the closing
// checks, the orders moved on the host, and the encounter it leaves; and its encounter-only use.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "chart/fPage.h"
#include "orders/fPrintLocation.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Drives TfrmPrintLocation through its two static entries, PrintLocation for placing orders and
// SwitchEncounterLoction for the encounter alone. A modal handler plays the user, and the results
// are read from the ward and clinic lists, the calls sent to the host and the global Encounter.
// The frame here stands in for the chart window: it counts redraws of the encounter text and keeps
// the last print-form flag. The fixture's Ask wraps the longer call, copying the dialog's texts
// and rows before the test acts on the form.
class TEncounterFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    void DisplayEncounterText() override { ++Redisplays; }
    void SetOrderPrintForm(bool Value) override { OrderPrintForm = Value; }
    int Redisplays = 0;
    bool OrderPrintForm = false;
};

class LocationDialog : public OrdersTest {
protected:
    LocationDialog() { SetChartFrame(&FFrame); }
    // The chart frame is reached through a global pointer to a member of this fixture, so it is
    // taken back before that member is destroyed.
    ~LocationDialog() override { SetChartFrame(nullptr); }

    // PrintLocation for the lines with the chart open to PRIMARY CARE BLUE; Act answers the dialog.
    int Ask(const Lines& OrderLines, bool OfferEncounter, const std::function<void(TfrmPrintLocation&)>& Act) {
        int shown = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmPrintLocation&>(Form);
            ++shown;
            FText = form.lblText->Caption();
            FCaption = form.Caption();
            // Row 0 holds the headings. The columns are order id, order text and location; the
            // last is left out because the tests fill it in.
            for (int row = 1; row < form.orderGrid->RowCount(); ++row)
                FRows.push_back(form.orderGrid->Cells(0, row) + "|" + form.orderGrid->Cells(1, row));
            Act(form);
            // No answer from the handler itself: whether the dialog ends depends on what Act
            // pressed and on the form's own checks.
            return ui::mrNone;
        });
        auto lines = ListOf(OrderLines);
        // The ward name and number go in empty and zero and come back filled; the two lists
        // receive the order ids by place.
        TfrmPrintLocation::PrintLocation(lines.get(), BlueClinic, OfferEncounter, false, FWardName, FWardIEN,
                                         &FWardList, &FClinicList, 'A', 3261231.09, "PRIMARY CARE BLUE Dec 31,2026",
                                         "PRIMARY CARE BLUE");
        return shown;
    }
    std::string LocationOf(const char* Ien) { return Value(std::string("SELECT location_ien FROM order_entry WHERE ien = ") + Ien); }

    TEncounterFrame FFrame;
    std::string FWardName, FText, FCaption;
    int FWardIEN = 0;
    rtl::TStringList FWardList, FClinicList;
    Lines FRows;
};

// The id runs to the first colon and the rest is text, so the colon after "Give" stays. The grid
// drops the line break, giving "5MGGive".
const char* Warfarin = "5012;1:WARFARIN TAB 5MG\r\nGive: 5MG PO QPM";
const char* Amoxicillin = "5014;1:AMOXICILLIN CAP 500MG\r\nGive: 500MG PO TID";
const char* FluShot = "5015;1:INFLUENZA VACCINE INJ 0.5ML";

}  // namespace

TEST_F(LocationDialog, OnlyClinicOrdersAreMovedWithoutAskingAndTheGivenEncounterIsTaken) {
    EXPECT_EQ(Ask({FluShot}, false, [](TfrmPrintLocation&) { ADD_FAILURE() << "no question for clinic orders"; }), 0);
    // Just the id is listed, without the order text that followed the colon.
    EXPECT_EQ(LinesOf(FClinicList), Lines{"5015;1"});
    EXPECT_EQ(FWardList.Count(), 0);
    EXPECT_EQ(FWardName, "3 NORTH MEDICINE");
    EXPECT_EQ(FWardIEN, NorthWard);
    // One call carries all orders as number=id^location, here 21 for the clinic, followed by the
    // patient.
    EXPECT_EQ(Sent("QBWDX CHANGE"), (std::vector<Lines>{{"1=5015;1^21", Jessup, "0"}}));
    EXPECT_EQ(Encounter->Location(), BlueClinic);
    EXPECT_EQ(Encounter->VisitCategory(), 'A');
    EXPECT_TRUE(FFrame.OrderPrintForm);
}

// The clinic order comes first in the input but gets no row, so the ward orders must still fill
// rows 1 and 2.
TEST_F(LocationDialog, WardOrdersFillTheGridWithoutGapsAndGoWhereTheUserPutsThem) {
    const int shown = Ask({FluShot, Warfarin, Amoxicillin}, true, [](TfrmPrintLocation& form) {
        EXPECT_EQ(form.btnClinic->Caption(), "All PRIMARY CARE BLUE");
        EXPECT_EQ(form.btnWard->Caption(), "All 3 NORTH MEDICINE");
        // The button sets every row to the ward, and the next line then moves the second order
        // alone to the clinic. Reversed, the button would overwrite that choice.
        form.btnWard->Click();
        form.orderGrid->SetCells(2, 2, "PRIMARY CARE BLUE");
        // Item 0 is the clinic and item 1 the ward, whatever the orders' own places are.
        form.cboEncLoc->SetItemIndex(1);
        form.btnOK->Click();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FRows, (Lines{"5012;1|WARFARIN TAB 5MGGive: 5MG PO QPM", "5014;1|AMOXICILLIN CAP 500MGGive: 500MG PO TID"}));
    EXPECT_EQ(FText, "The patient is admitted to ward: 3 NORTH MEDICINE\r\nYou have the chart open to a clinic location "
                     "of: PRIMARY CARE BLUE\r\n\r\nWhat Location are these orders associated with?");
    // Orders that needed no question come first, followed by those the user put at the clinic.
    EXPECT_EQ(LinesOf(FClinicList), (Lines{"5015;1", "5014;1"}));
    EXPECT_EQ(LinesOf(FWardList), Lines{"5012;1"});
    // Ward orders lead, then the clinic list in its own order: 5012 to 11, then 5015 and 5014 to
    // 21.
    EXPECT_EQ(Sent("QBWDX CHANGE"), (std::vector<Lines>{{"1=5012;1^11|2=5015;1^21|3=5014;1^21", Jessup, "0"}}));
    EXPECT_EQ(LocationOf("5014"), "21");
    // the user goes on at the ward
    EXPECT_EQ(Encounter->Location(), NorthWard);
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    EXPECT_FALSE(FFrame.OrderPrintForm);
}

TEST_F(LocationDialog, AnEmptyOrForeignLocationAndAMissingChoiceKeepTheDialogOpen) {
    Ask({Warfarin, Amoxicillin}, true, [&](TfrmPrintLocation& form) {
        // The grid is still empty as well, but the place to go on is checked first and only that
        // box appears.
        form.btnOK->Click();   // no place to go on chosen
        form.cboEncLoc->SetItemIndex(0);
        form.orderGrid->SetCells(2, 1, "3 NORTH MEDICINE");
        form.btnOK->Click();   // the second order has none
        form.orderGrid->SetCells(2, 2, "SOMEWHERE ELSE");
        form.btnOK->Click();   // a name that is neither place
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // the editor offers only the two places
        form.ShowEditor(2, 2);
        EXPECT_TRUE(form.cbolocation->Visible());
        EXPECT_EQ(form.cbolocation->Items()->Count(), 2);
        // Typed text that is neither place must not reach the cell, or the editor would let in
        // what the check on OK refuses.
        ui::test::TypeText(form.cbolocation, "ZZ");
        EXPECT_NE(form.orderGrid->Cells(2, 2), "ZZ");
        form.cbolocation->SetItemIndex(0);
        // Called by hand to carry the choice made in code into the grid cell; the OK after it is
        // the first to pass, so the boxes stay at three.
        form.cbolocation->OnChange(form.cbolocation);
        form.btnOK->Click();
    });
    EXPECT_EQ(FBoxes, (Lines{"Warning: A location must be selected to continue processing patient data",
                             "Location error: Every order must have a location define.",
                             "Location error: Every order must have a location define."}));
    EXPECT_EQ(LinesOf(FWardList), Lines{"5012;1"});
    EXPECT_EQ(LinesOf(FClinicList), Lines{"5014;1"});
    EXPECT_EQ(Encounter->Location(), BlueClinic);
    EXPECT_TRUE(FFrame.OrderPrintForm);
}

TEST_F(LocationDialog, TheCloseBoxRunsTheSameChecks) {
    int rounds = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmPrintLocation&>(Form);
        // The first round closes with an empty row, gets the error and is shown again. The second
        // gives every row the clinic, so the same close box now passes.
        if (++rounds == 2) form.btnClinic->Click();
        return ui::mrNone;   // the close box each time
    });
    auto lines = ListOf({Warfarin});
    // No encounter choice is offered here, so the missing location is the only thing that can hold
    // the dialog open.
    TfrmPrintLocation::PrintLocation(lines.get(), BlueClinic, false, false, FWardName, FWardIEN, &FWardList,
                                     &FClinicList, 'A', 3261231.09, "", "PRIMARY CARE BLUE");
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(FBoxes, Lines{"Location error: Every order must have a location define."});
    EXPECT_EQ(LinesOf(FClinicList), Lines{"5012;1"});
}

TEST_F(LocationDialog, TheEncounterOnlyUseSwitchesToTheChosenPlace) {
    std::string text, caption;
    bool enabled = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmPrintLocation&>(Form);
        // Copied out while the form is up, since the checks run after the call has returned.
        text = form.lblText->Caption();
        caption = form.Caption();
        enabled = form.cboEncLoc->Enabled();
        form.cboEncLoc->SetItemIndex(0);
        form.btnOK->Click();
        return ui::mrNone;
    });
    Encounter->SetDateTime(3261231.09);
    TfrmPrintLocation::SwitchEncounterLoction(BlueClinic, "PRIMARY CARE BLUE", 'A', 3261231.09, "Blue clinic visit");
    EXPECT_EQ(caption, "Refresh Encounter Location Form");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(text, "The patient is admitted to ward: 3 NORTH MEDICINE\r\n"
                    "You have the chart open to a clinic location of: PRIMARY CARE BLUE\r\n");
    EXPECT_EQ(Encounter->Location(), BlueClinic);
    EXPECT_EQ(Encounter->LocationName(), "PRIMARY CARE BLUE");
    // The chart's encounter text is redrawn once for the switch, not once for each value that
    // changes.
    EXPECT_EQ(FFrame.Redisplays, 1);
}

// With no clinic to offer there is nothing to choose: the list is disabled, and OK is accepted
// without a selection.
TEST_F(LocationDialog, WithoutAClinicNameTheEncounterGoesToTheWard) {
    std::string text;
    bool enabled = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmPrintLocation&>(Form);
        text = form.lblText->Caption();
        enabled = form.cboEncLoc->Enabled();
        form.btnOK->Click();
        return ui::mrNone;
    });
    Encounter->SetLocation(0);
    TfrmPrintLocation::SwitchEncounterLoction(0, "", 'A', 0, "");
    EXPECT_FALSE(enabled);
    EXPECT_EQ(text, "The patient has now been admitted to ward: 3 NORTH MEDICINE\r\n");
    EXPECT_EQ(Encounter->Location(), NorthWard);
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    // The time passed in is 0 and is not used for a ward stay; the encounter takes the patient's
    // admission time.
    EXPECT_EQ(Encounter->DateTime(), Patient->AdmitTime());
}

}  // namespace zelt::test
