// The infusion dialog's rules against the in-process host's pharmacy: the type switch, the
// schedule's restore forms, the duration and rate phrases with their restore, the first dose
// asked only when its inputs change, the dose-now questions and every validation message.
#include <gtest/gtest.h>

#include <functional>

#include "IVDialogFixture.h"
#include "foundation/uConst.h"
#include "orderdialogs/fIVRoutes.h"
#include "orderdialogs/fODMedIV.h"
#include "orderdialogs/fOtherSchedule.h"
#include "platform/ui/ListView.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

// Each test starts from an order that validates without a message, changes something and reads the
// outcome from the widgets, from IVResponse or from Errors. Keep both builders valid: if
// Continuous() or Intermittent() gains a fault of its own, its message shows up in the exact
// comparisons of many tests at once.
class IVRulesTest : public IVDialogTest {
protected:
    // DEXTROSE 1000 ml with POTASSIUM 20 MEQ in all bags at 125 ml/hr by vein: valid.
    TfrmODMedIV* Continuous() {
        TfrmODMedIV* dialog = NewInfusion();
        AddSolution(dialog, Dextrose);
        AddAdditive(dialog, Potassium, "20");
        ChooseType(dialog, "Continuous");
        // The frequency is written outright, so the builder does not lean on the default the host
        // sends for the additive.
        dialog->grdSelected->SetCells(colAddFreq, 1, "All Bags");
        // The rate goes in after the type because a type switch empties txtRate. Set before
        // ChooseType, it could be lost.
        dialog->txtRate->SetText("125");
        return dialog;
    }
    // SALINE 100 ml with CEFAZOLIN 1 GM every 8 hours over 30 minutes: valid.
    TfrmODMedIV* Intermittent() {
        TfrmODMedIV* dialog = NewInfusion();
        AddSolution(dialog, Saline);
        // The amount is overwritten with 100, so the order does not depend on which volume the
        // solution was added with.
        dialog->grdSelected->SetCells(colAmount, 0, "100");
        AddAdditive(dialog, Cefazolin, "1");
        ChooseType(dialog, "Intermittent");
        // The schedule has to follow the type: cboSchedule is disabled while the order is
        // continuous or has no type yet.
        ChooseSchedule(dialog, "Q8H");
        // Item 0 is Minutes and item 1 is Hours, so with the 30 below this reads as 30 minutes.
        // The unit and the number are needed together; validation refuses either one without the
        // other.
        dialog->cboInfusionTime->SetItemIndex(0);
        dialog->txtRate->SetText("30");
        return dialog;
    }
    // A unit the list offers is chosen as an item. One it lacks gives index -1 and is put in as
    // typed text, which is how "weeks", or "doses" in a continuous order, reaches validation as a
    // unit that was not picked from the list. Passing two empty strings clears both boxes between
    // restore cases.
    static void SetDuration(TfrmODMedIV* Dialog, const std::string& Value, const std::string& Unit) {
        Dialog->txtXDuration->SetText(Value);
        const int index = Dialog->cboDuration->Items()->IndexOf(Unit);
        Dialog->cboDuration->SetItemIndex(index);
        if (index < 0) Dialog->cboDuration->SetText(Unit);
    }
    // Validate hands its messages back through the string argument. Several messages are joined by
    // a carriage return and line feed, so comparing the whole string checks their wording, their
    // order and that nothing else was reported.
    static std::string Errors(TfrmODMedIV* Dialog) {
        std::string errors;
        Dialog->Validate(errors);
        return errors;
    }
};

// Both directions run on one dialog, so the switch back to continuous has to undo real
// intermittent state. The asterisk in a caption follows the type too: "Additive Frequency*" is
// required for a continuous order, while the intermittent caption has no asterisk.
TEST_F(IVRulesTest, TheTypeSwitchSetsTheFieldsOfEachType) {
    TfrmODMedIV* dialog = Continuous();
    EXPECT_FALSE(dialog->cboSchedule->Enabled());
    EXPECT_EQ(dialog->lblRate->Caption(), "Infusion Rate (ml/hr)*");
    EXPECT_EQ(dialog->cboDuration->Items()->IndexOf("doses"), -1);
    ChooseType(dialog, "Intermittent");
    EXPECT_TRUE(dialog->cboSchedule->Enabled());
    EXPECT_TRUE(dialog->txtNSS->Visible());
    EXPECT_TRUE(dialog->chkDoseNow->Visible());
    EXPECT_TRUE(dialog->chkPRN->Enabled());
    EXPECT_TRUE(dialog->cboInfusionTime->Enabled());
    EXPECT_EQ(dialog->lblRate->Caption(), "Infuse Over Time (Optional)");
    EXPECT_EQ(dialog->lblAddFreq->Caption(), "Additive Frequency");
    EXPECT_GE(dialog->cboDuration->Items()->IndexOf("doses"), 0);
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "N/A");
    EXPECT_EQ(dialog->txtRate->Text(), "") << "the rate is emptied";
    EXPECT_EQ(IVResponse(*dialog, "TYPE"), "I|Intermittent");

    // A schedule and a ticked PRN are set so that the switch back has something to clear; without
    // them the checks below would pass on untouched controls.
    ChooseSchedule(dialog, "Q8H");
    dialog->chkPRN->SetChecked(true);
    ChooseType(dialog, "Continuous");
    EXPECT_EQ(dialog->cboSchedule->ItemIndex(), -1);
    EXPECT_FALSE(dialog->chkPRN->Checked());
    EXPECT_FALSE(dialog->chkDoseNow->Visible());
    EXPECT_FALSE(dialog->cboInfusionTime->Enabled());
    EXPECT_EQ(dialog->lblAddFreq->Caption(), "Additive Frequency*");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "") << "the frequency is asked again";
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 0), "N/A") << "a solution keeps its N/A";
    // The rate has been empty since the first switch. Filling it leaves the blank additive
    // frequency as the one fault Errors can report.
    dialog->txtRate->SetText("125");
    EXPECT_EQ(Errors(dialog), "A valid additive frequency must be entered for POTASSIUM CHLORIDE INJ");
}

// The box raises its change while the user types, so a change event does not by itself mean
// another type. The dialog has to compare the type with the one it had before it resets the
// frequencies; clearing on each event would wipe "All Bags" while the user is still typing "cont".
TEST_F(IVRulesTest, TypingTheSameTypeLetterByLetterKeepsTheFrequencies) {
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Dextrose);
    AddAdditive(dialog, Potassium, "20");
    ASSERT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "All Bags");
    // each letter of "cont" reaches the box's change with "Continuous" chosen
    dialog->cboType->SetItemIndex(0);
    for (int letter = 0; letter < 4; ++letter) dialog->cboType->OnChange(dialog->cboType);
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "All Bags");
    EXPECT_TRUE(dialog->IVTypeDefined());
    // Index 1 is Intermittent. Passing through it makes this a real switch, so the frequency comes
    // back blank where the repeated events above left it alone.
    dialog->cboType->SetItemIndex(1);
    dialog->cboType->OnChange(dialog->cboType);
    dialog->cboType->SetItemIndex(0);
    dialog->cboType->OnChange(dialog->cboType);
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "") << "another type and back asks again";
}

TEST_F(IVRulesTest, TheIVTypeHelpKeepsItsTypographicQuotes) {
    TfrmODMedIV* dialog = NewInfusion();
    dialog->lblTypeHelpClick();
    ASSERT_EQ(FBoxes.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // box begins with this text. The long remainder is left to the hint comparison below.
    EXPECT_EQ(FBoxes[0].rfind("Informational Help Text: Continuous Type:\r\n     IV\u2019s that run at a specified \u201cRate\u201d", 0),
              0u)
        << FBoxes[0];
    EXPECT_EQ(dialog->cboType->Hint(), TfrmODMedIV::IVTypeHelpText());
}

// One dialog takes all the cases in turn, so a restore must also undo the one before it. " PRN"
// ticks the box and chooses nothing; "Q6H PRN" comes next and has to untick it again.
TEST_F(IVRulesTest, TheScheduleIsRestoredFromEachOfItsForms) {
    struct Case {
        const char* Restored;
        const char* Chosen;     // the chosen item's whole line, '' for none
        bool PRN;
    };
    // A chosen line holds name, description, kind and admin times. The whole text is matched
    // first: "Q6H PRN" is an item of its own, so PRN stays unticked, while "Q8H PRN" is not, so
    // Q8H is chosen and PRN ticked. For a day-of-week form the part after the @ is looked up:
    // MO-WE-FR@Q8H takes over the description and times of Q8H, and MO-FR@0900-1700 carries
    // 0900-1700 as its own times. Lower case matches too, and unknown text chooses nothing.
    const Case cases[] = {
        {"Q8H", "Q8H^EVERY 8 HOURS^C^06-14-22", false},
        {"q12h", "Q12H^EVERY 12 HOURS^C^09-21", false},
        {" PRN", "", true},
        {"Q6H PRN", "Q6H PRN^EVERY 6 HOURS PRN^P^", false},
        {"Q8H PRN", "Q8H^EVERY 8 HOURS^C^06-14-22", true},
        {"MO-WE-FR@Q8H", "MO-WE-FR@Q8H^EVERY 8 HOURS^C^06-14-22", false},
        {"MO-FR@0900-1700", "MO-FR@0900-1700^^^0900-1700", false},
        {"MO-FR@Q8H PRN", "MO-FR@Q8H^EVERY 8 HOURS^C^06-14-22", true},
        {"MO-FR@0900 PRN", "MO-FR@0900^^^0900", true},
        {"EVERY OTHER TUESDAY", "", false},
    };
    TfrmODMedIV* dialog = Intermittent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Restored);
        dialog->SetChanging(true);
        dialog->SetSchedule(c.Restored);
        dialog->SetChanging(false);
        const int i = dialog->cboSchedule->ItemIndex();
        // An index of -1 means no item is chosen and must not be used to read the list, so it is
        // turned into the empty text the table uses for that.
        EXPECT_EQ(i < 0 ? "" : dialog->cboSchedule->Items()->Strings(i), c.Chosen);
        EXPECT_EQ(dialog->chkPRN->Checked(), c.PRN);
    }
}

// With PRN ticked, Q8H is stored as "Q8H PRN". A schedule whose name already ends in PRN must not
// become "Q6H PRN PRN", so the suffix is added just where it is missing.
TEST_F(IVRulesTest, TheScheduleResponseSaysPRNOnce) {
    TfrmODMedIV* dialog = Intermittent();
    dialog->chkPRN->SetChecked(true);
    EXPECT_EQ(IVResponse(*dialog, "SCHEDULE"), "Q8H PRN|Q8H PRN");
    ChooseSchedule(dialog, "Q6H PRN");
    EXPECT_EQ(IVResponse(*dialog, "SCHEDULE"), "Q6H PRN|Q6H PRN");
    ChooseSchedule(dialog, "ONCE");
    EXPECT_FALSE(dialog->txtXDuration->Enabled()) << "a one-time schedule has no duration";
    EXPECT_FALSE(dialog->cboDuration->Enabled());
}

TEST_F(IVRulesTest, AScheduleTypedOutsideTheListIsRefusedOnLeaving) {
    TfrmODMedIV* dialog = Intermittent();
    // No item and a typed text is the state left by a user who types a name the list does not
    // have. The exit handler is called directly because the test moves no focus.
    dialog->cboSchedule->SetItemIndex(-1);
    dialog->cboSchedule->SetText("Q7H");
    dialog->cboScheduleExit();
    // Comparing the whole list of boxes also proves that the refusal is shown once.
    EXPECT_EQ(FBoxes, Lines{"Incorrect Schedule.: Please select a valid schedule from the list.\r\n\r\nIf you would like "
                            "to create a Day-of-Week schedule please select 'OTHER' from the list."});
    EXPECT_EQ(dialog->cboSchedule->Text(), "");
}

// The form of the phrase depends on the unit: times read "for 3 days", volumes join number and
// unit as in "1000ml", and doses read "for a total of 5 doses". SetLimitationControl has to take
// each form apart again, so a change to the wording must be made on the writing and the reading
// side together.
TEST_F(IVRulesTest, TheDurationPhraseIsWrittenAndRestored) {
    struct Case {
        const char* Value;
        const char* Unit;
        const char* Phrase;
    };
    const Case cases[] = {
        {"3", "days", "for 3 days"},
        {"12", "hours", "for 12 hours"},
        {"1000", "ml", "with total volume 1000ml"},
        {"2", "L", "with total volume 2L"},
        {"5", "doses", "for a total of 5 doses"},
    };
    TfrmODMedIV* dialog = Intermittent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Phrase);
        SetDuration(dialog, c.Value, c.Unit);
        dialog->ControlChange();
        EXPECT_EQ(IVResponse(*dialog, "DAYS"), std::string(c.Phrase) + "|" + c.Phrase);
        // Both boxes are emptied before the restore, so the values checked next can come from the
        // phrase alone and not from what was typed above.
        SetDuration(dialog, "", "");
        dialog->SetLimitationControl(c.Phrase);
        EXPECT_EQ(dialog->txtXDuration->Text(), c.Value);
        EXPECT_EQ(dialog->cboDuration->Text(), c.Unit);
        // The right text is not enough: the unit must be a chosen item, since a unit that is mere
        // text is refused by the validation.
        EXPECT_GE(dialog->cboDuration->ItemIndex(), 0);
    }
    // The fields keep their order of value, unit and phrase, so the last column is the input. A
    // number directly followed by D, H, ML or CC is understood as well: 0500ML loses its leading
    // zero and gives 500, and CC is read as ml.
    const Case shortForms[] = {{"3", "days", "3D"}, {"500", "ml", "0500ML"}, {"10", "ml", "10CC"}, {"8", "hours", "8H"}};
    for (const Case& c : shortForms) {
        SCOPED_TRACE(c.Phrase);
        SetDuration(dialog, "", "");
        dialog->SetLimitationControl(c.Phrase);
        EXPECT_EQ(dialog->txtXDuration->Text(), c.Value);
        EXPECT_EQ(dialog->cboDuration->Text(), c.Unit);
    }
}

// Leaving the field refuses text that is not a number and empties it. A 0 is a number, so it
// passes here. FBoxes keeps the first message, which is why an unchanged count of 1 shows that no
// second box appeared.
TEST_F(IVRulesTest, ADurationThatIsNoNumberIsRefusedOnLeaving) {
    TfrmODMedIV* dialog = Intermittent();
    dialog->txtXDuration->SetText("abc");
    dialog->txtXDurationExit();
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("Can not save order.\r\nReason: Invalid Duration or Total Volume!"), std::string::npos);
    EXPECT_EQ(dialog->txtXDuration->Text(), "");
    dialog->txtXDuration->SetText("0");
    dialog->txtXDurationExit();
    EXPECT_EQ(FBoxes.size(), 1u) << "0 is left to the validation";
}

// A plain number gets " ml/hr" on writing and loses it on restore, so 12.5 makes the round trip
// unchanged. For 10@2 the unit goes in before the @, giving "10 ml/hr@2", and that text is
// restored as it stands. KVO is left untouched. An intermittent time is stored as "INFUSE OVER" in
// capitals and shown as "Infuse Over", each followed by the number and the unit if there is one.
TEST_F(IVRulesTest, TheRateIsWrittenForEachTypeAndRestored) {
    struct Case {
        bool Intermittent;
        const char* Rate;
        const char* Unit;
        const char* Response;
        const char* RestoredRate;
        const char* RestoredUnit;
    };
    const Case cases[] = {
        {false, "100", "", "100 ml/hr|100 ml/hr", "100", ""},
        {false, "12.5", "", "12.5 ml/hr|12.5 ml/hr", "12.5", ""},
        {false, "10@2", "", "10 ml/hr@2|10 ml/hr@2", "10 ml/hr@2", ""},
        {false, "KVO", "", "KVO|KVO", "KVO", ""},
        {true, "30", "Minutes", "INFUSE OVER 30 Minutes|Infuse Over 30 Minutes", "30", "Minutes"},
        {true, "2", "Hours", "INFUSE OVER 2 Hours|Infuse Over 2 Hours", "2", "Hours"},
        {true, "45", "", "INFUSE OVER 45|Infuse Over 45", "45", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rate);
        TfrmODMedIV* dialog = c.Intermittent ? Intermittent() : Continuous();
        // A case without a unit finds no item, and the resulting -1 also removes the Minutes that
        // Intermittent() had chosen.
        dialog->cboInfusionTime->SetItemIndex(dialog->cboInfusionTime->Items()->IndexOf(c.Unit));
        dialog->txtRate->SetText(c.Rate);
        EXPECT_EQ(IVResponse(*dialog, "RATE"), c.Response);
        // the same responses, restored
        dialog->SetValuesFromResponses();
        EXPECT_EQ(dialog->txtRate->Text(), c.RestoredRate);
        EXPECT_EQ(dialog->cboInfusionTime->Text(), c.RestoredUnit);
        // The dialog is closed before the next case builds its own; the pointer is dead from here
        // on.
        FIV.reset();
    }
}

// The admin time and first dose come from a call to the host, so the dialog should ask again just
// when the schedule or the orderable changes. The count is taken after the order is built, because
// building it already makes such calls, and later checks compare with that baseline.
TEST_F(IVRulesTest, TheFirstDoseIsAskedOnlyWhenItsInputsChange) {
    TfrmODMedIV* dialog = Intermittent();
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "Admin. Time: 06-14-22");
    const size_t asked = CountOf("QBWDXZ2 ADMIN");
    EXPECT_GE(asked, 1u);
    EXPECT_NE(dialog->lblFirstDose->Caption().find("Expected First Dose: "), std::string::npos)
        << dialog->lblFirstDose->Caption();
    dialog->memComments->Lines()->SetText("Infuse slowly.");
    dialog->txtRate->SetText("45");
    EXPECT_EQ(CountOf("QBWDXZ2 ADMIN"), asked) << "nothing it depends on changed";
    ChooseSchedule(dialog, "Q12H");
    EXPECT_EQ(CountOf("QBWDXZ2 ADMIN"), asked + 1);
    AddAdditive(dialog, Multivitamin, "10");
    EXPECT_EQ(CountOf("QBWDXZ2 ADMIN"), asked + 1) << "the first additive is still the orderable";
    const std::vector<Lines> sent = Sent("QBWDXZ2 ADMIN");
    ASSERT_FALSE(sent.empty());
    // The call carries the schedule after a semicolon and then the orderable. For this order that
    // is the first additive, cefazolin, and not the saline or the multivitamin added later.
    EXPECT_EQ(sent.back()[1], ";Q12H");
    EXPECT_EQ(sent.back()[2], std::to_string(Cefazolin));
}

// Ticking the box raises a question at once, so the answer has to be queued in FAnswers before
// SetChecked. Cancel unticks the box again and must leave the NOW response empty, or a second
// order would go out that the user has declined.
TEST_F(IVRulesTest, AnAdditionalDoseNowIsConfirmedOrTakenBack) {
    TfrmODMedIV* dialog = Intermittent();
    ASSERT_TRUE(dialog->chkDoseNow->Visible());
    FAnswers = {ui::mrCancel};
    dialog->chkDoseNow->SetChecked(true);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Warning: By checking the \"Give additional dose now\" box, you have actually entered two orders for the same "
              "medication.\r\rThe first order's administrative schedule is \"NOW\" and a priority of \"ROUTINE\"\rThe "
              "second order's administrative schedule is \"Q8H\" and a priority of \"ROUTINE\"\r\rDo you want to continue?");
    EXPECT_FALSE(dialog->chkDoseNow->Checked()) << "Cancel takes it back";
    EXPECT_EQ(IVResponse(*dialog, "NOW"), "|");
    FAnswers = {ui::mrOk};
    dialog->chkDoseNow->SetChecked(true);
    EXPECT_TRUE(dialog->chkDoseNow->Checked());
    EXPECT_EQ(IVResponse(*dialog, "NOW"), "1|NOW");
    EXPECT_FALSE(dialog->lblFirstDose->Visible()) << "the dose now is the first";

    dialog->chkDoseNow->SetChecked(false);
    // Without a schedule the question is worded differently: there is no second schedule to name,
    // so it speaks of one new NOW order beside the one being placed.
    dialog->cboSchedule->SetItemIndex(-1);
    dialog->cboSchedule->SetText("");
    FBoxes.clear();
    dialog->chkDoseNow->SetChecked(true);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Warning: By checking the \"Give additional dose now\" box, you have actually entered a new order "
                         "with the schedule \"NOW\" in addition to the one you are placing for the same medication.\r\rDo "
                         "you want to continue?");
}

TEST_F(IVRulesTest, ADelayedOrderNeverOffersADoseNowAndHasNoAdminTimesYet) {
    ForPatient(Ashford, NorthWard);
    // The dialog is built by hand and not with NewInfusion, because the delay event is passed to
    // CreateIV together with the form.
    TfrmODMedIV* dialog = CreateIV(OD_MEDIV, 41);
    dialog->SetupDialog(OA_NEW, "");
    AddSolution(dialog, Saline);
    ChooseType(dialog, "Intermittent");
    ChooseSchedule(dialog, "Q8H");
    // "To Be Determined" is display text alone. For an order written at once Q8H would show
    // 06-14-22; here no times are known yet, and the ADMIN response must stay empty so that the
    // placeholder is not saved as a time.
    EXPECT_EQ(dialog->AdminTimeText(), "To Be Determined");
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "Admin. Time: To Be Determined");
    EXPECT_FALSE(dialog->chkDoseNow->Visible());
    EXPECT_EQ(IVResponse(*dialog, "ADMIN"), "|") << "no admin times of its own";
}

// Each case takes a fresh valid order, applies one change and compares the whole error text. Cases
// named "stops" plant a second fault as well; its message being absent proves that the first fault
// ends the validation early.
TEST_F(IVRulesTest, EveryValidationMessageAndStop) {
    using Change = std::function<void(TfrmODMedIV*)>;
    struct Case {
        const char* Name;
        bool Intermittent;
        Change Make;
        const char* Errors;
    };
    // Additives are added after the solution, so the last row is the additive. The row is worked
    // out when the change runs, not when the table is built.
    auto additiveRow = [](TfrmODMedIV* d) { return d->grdSelected->RowCount() - 1; };
    // Some cases come in pairs that mark a limit. 0.5 ml an hour passes but .5 lacks its leading
    // digit. 12.55 breaks both the one-decimal rule and the limit of four characters, point
    // included, while 1.55 breaks just the first. "doses" in a continuous order yields two
    // messages, because the unit is missing from that type's list and is also forbidden by a rule
    // of its own.
    const Case cases[] = {
        {"a valid continuous order", false, [](TfrmODMedIV*) {}, ""},
        {"a valid intermittent order", true, [](TfrmODMedIV*) {}, ""},
        {"the same solution twice", false, [this](TfrmODMedIV* d) { AddSolution(d, Dextrose); },
         "Duplicate Orderable Items included for DEXTROSE 5% IN WATER."},
        {"no solution in a continuous order", false,
         [](TfrmODMedIV* d) {
             d->grdSelected->SetRow(0);
             d->cmdRemoveClick();
             // The rate is set again so that, whatever removing a row does to the fields, the
             // missing solution is the one thing left to report.
             d->txtRate->SetText("125");
         },
         "A solution must be selected."},
        {"additives only, intermittent", true,
         [](TfrmODMedIV* d) {
             // The same removal is no fault for an intermittent order, which may consist of
             // additives alone.
             d->grdSelected->SetRow(0);
             d->cmdRemoveClick();
         },
         ""},
        {"a volume of 0", false, [](TfrmODMedIV* d) { d->grdSelected->SetCells(colAmount, 0, "0"); },
         "A valid strength or volume must be entered for DEXTROSE 5% IN WATER"},
        {"no units", false, [=](TfrmODMedIV* d) { d->grdSelected->SetCells(colUnits, additiveRow(d), ""); },
         "Units must be entered for POTASSIUM CHLORIDE INJ"},
        {"a strength with no leading digit stops", false,
         [=](TfrmODMedIV* d) {
             d->grdSelected->SetCells(colAmount, additiveRow(d), ".5");
             // A caret in the comment has its own message, as a later case shows. It does not
             // appear here because the strength ends the validation first.
             d->memComments->Lines()->SetText("a^b");
         },
         "POTASSIUM CHLORIDE INJthis additive must start with a leading numeric value"},
        {"no frequency", false, [=](TfrmODMedIV* d) { d->grdSelected->SetCells(colAddFreq, additiveRow(d), ""); },
         "A valid additive frequency must be entered for POTASSIUM CHLORIDE INJ"},
        {"see comments without one", false,
         [=](TfrmODMedIV* d) { d->grdSelected->SetCells(colAddFreq, additiveRow(d), "See Comments"); },
         "\"See Comments\" entered for additive POTASSIUM CHLORIDE INJ no comments defined for this order."},
        {"a caret in the comment", false, [](TfrmODMedIV* d) { d->memComments->Lines()->SetText("a^b"); },
         "Comments cannot contain a \"^\"."},
        {"no priority", false,
         [](TfrmODMedIV* d) {
             d->cboPriority->SetItemIndex(-1);
             d->cboPriority->SetText("");
         },
         "Priority is required"},
        {"a typed route", false,
         [](TfrmODMedIV* d) {
             // With no item chosen, the text decides the message: some text is a free-text route,
             // and an empty box is a missing one.
             d->cboRoute->SetItemIndex(-1);
             d->cboRoute->SetText("VEIN");
         },
         "Route cannot be free-text"},
        {"OTHER as the route", false,
         [](TfrmODMedIV* d) { d->cboRoute->SetItemIndex(d->cboRoute->Items()->Count() - 1); },
         "A valid route must be selected"},
        {"no route", false,
         [](TfrmODMedIV* d) {
             d->cboRoute->SetItemIndex(-1);
             d->cboRoute->SetText("");
         },
         "Route is required"},
        {"a duration unit that is no unit", false, [](TfrmODMedIV* d) { SetDuration(d, "3", "weeks"); },
         "A valid duration type is required"},
        {"a unit without a duration", false, [](TfrmODMedIV* d) { SetDuration(d, "", "days"); },
         "Cannot have a duration type without a duration value"},
        {"no type stops", false,
         [](TfrmODMedIV* d) {
             d->SetChanging(true);
             d->cboType->SetItemIndex(-1);
             d->cboType->SetText("");
             d->SetChanging(false);
             // The 0 would be a fault too, but without a type the validation ends before it gets
             // to the duration.
             SetDuration(d, "0", "days");
         },
         "IV Type is required"},
        {"a time without its unit", true, [](TfrmODMedIV* d) { d->cboInfusionTime->SetItemIndex(-1); },
         "Invalid Unit of Time, select either \"Minutes\" or \"Hours\" for the Infusion Length"},
        {"a unit without its time", true, [](TfrmODMedIV* d) { d->txtRate->SetText(""); },
         "An Infusion length must be entered or the Unit of Time for the Infuse Over Time field needs to be cleared out."},
        {"a time with a point", true, [](TfrmODMedIV* d) { d->txtRate->SetText("3.5"); },
         "Infuse Over Time can only be a whole number"},
        {"a time in words", true, [](TfrmODMedIV* d) { d->txtRate->SetText("abc"); },
         "The Infusion time can only be a whole number"},
        {"a time from zero", true, [](TfrmODMedIV* d) { d->txtRate->SetText("030"); },
         "Infuse Over Time cannot start with a zero."},
        {"five digits of minutes", true, [](TfrmODMedIV* d) { d->txtRate->SetText("12345"); },
         "Infuse Over Time cannot exceed 4 spaces for Minutes"},
        {"three digits of hours", true,
         [](TfrmODMedIV* d) {
             // The permitted length depends on the unit. 123 would fit the four places allowed for
             // minutes but is one digit too long for hours.
             d->cboInfusionTime->SetItemIndex(1);
             d->txtRate->SetText("123");
         },
         "Infuse Over Time cannot exceed 2 spaces for Hours"},
        {"no schedule", true, [](TfrmODMedIV* d) { d->cboSchedule->SetItemIndex(-1); },
         "A schedule is required for an intermittent order."},
        {"PRN alone", true,
         [](TfrmODMedIV* d) {
             d->cboSchedule->SetItemIndex(-1);
             // PRN is enough by itself: the case before has the same empty schedule and is
             // refused, this one passes.
             d->chkPRN->SetChecked(true);
         },
         ""},
        {"a typed schedule", true,
         [](TfrmODMedIV* d) {
             d->cboSchedule->SetItemIndex(-1);
             // The exit handler is not called here, since it would empty the text; the validation
             // has to catch a typed schedule without its help.
             d->cboSchedule->SetText("Q7H");
         },
         "Unable to resolve non-standard schedule."},
        {"no rate", false, [](TfrmODMedIV* d) { d->txtRate->SetText(""); }, "An infusion rate must be entered."},
        {"a rate from zero", false, [](TfrmODMedIV* d) { d->txtRate->SetText("05"); },
         "Infusion Rate cannot start with a zero."},
        {"half a ml an hour", false, [](TfrmODMedIV* d) { d->txtRate->SetText("0.5"); }, ""},
        {"two decimal places, five characters", false, [](TfrmODMedIV* d) { d->txtRate->SetText("12.55"); },
         "Infusion Rate cannot exceed one decimal place\r\nInfusion rate can only be up to 4 digits long or\r\n"
         "Infusion rate must be # ml/hr or text@labels per day"},
        {"two decimal places", false, [](TfrmODMedIV* d) { d->txtRate->SetText("1.55"); },
         "Infusion Rate cannot exceed one decimal place"},
        {"a rate from the point", false, [](TfrmODMedIV* d) { d->txtRate->SetText(".5"); },
         "Infusion Rate required a leading numeric value"},
        {"five digits of rate stops", false,
         [](TfrmODMedIV* d) {
             d->txtRate->SetText("12345");
             // The zero duration is the second fault, kept silent because a rate that is too long
             // ends the validation.
             SetDuration(d, "0", "days");
         },
         "Infusion rate can only be up to 4 digits long or\r\nInfusion rate must be # ml/hr or text@labels per day"},
        {"labels per day", false, [](TfrmODMedIV* d) { d->txtRate->SetText("10@2"); }, ""},
        {"too many labels", false, [](TfrmODMedIV* d) { d->txtRate->SetText("10@123"); },
         "Infusion rate can only be up to 4 digits long or\r\nInfusion rate must be # ml/hr or text@labels per day"},
        {"doses in a continuous order", false, [](TfrmODMedIV* d) { SetDuration(d, "5", "doses"); },
         "A valid duration type is required\r\nContinuous Orders cannot have \"doses\" as a duration type"},
        {"three digits of days", false, [](TfrmODMedIV* d) { SetDuration(d, "123", "days"); },
         "Duration for days cannot be greater than 2 digits."},
        {"five digits of ml", false, [](TfrmODMedIV* d) { SetDuration(d, "12345", "ml"); },
         "Duration for ml cannot be greater than 4 digits."},
        {"litres with a point", false, [](TfrmODMedIV* d) { SetDuration(d, "2.5", "L"); },
         "Invalid Duration, please enter a whole numbers for a duration."},
        {"no doses", true, [](TfrmODMedIV* d) { SetDuration(d, "0", "doses"); }, "Duration cannot start with a zero."},
        {"too many doses", true, [](TfrmODMedIV* d) { SetDuration(d, "2000001", "doses"); },
         "Duration with a unit of \"doses\" must be greater then 0 and less then 2000000"},
        {"doses in words", true, [](TfrmODMedIV* d) { SetDuration(d, "5x", "doses"); },
         "Duration with a unit of \"doses\" must be a whole number between 0 and 2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODMedIV* dialog = c.Intermittent ? Intermittent() : Continuous();
        c.Make(dialog);
        EXPECT_EQ(Errors(dialog), c.Errors);
        // Dialog and recorded boxes are both dropped, so neither a changed field nor a message can
        // carry over into the next case.
        FIV.reset();
        FBoxes.clear();
    }
}

// The stored rate is replaced by a bare number, without the words "INFUSE OVER" and without a
// unit. Such a value is taken as minutes, unlike "INFUSE OVER 45", which is restored with no unit.
TEST_F(IVRulesTest, AnIntermittentTimeWithoutItsWordsIsMinutes) {
    TfrmODMedIV* dialog = Intermittent();
    dialog->Responses()->Update("RATE", 1, "45", "45");
    dialog->SetValuesFromResponses();
    EXPECT_EQ(dialog->txtRate->Text(), "45");
    EXPECT_EQ(dialog->cboInfusionTime->Text(), "Minutes");
}

// The response is read after Validate has gone over the rate, so this also shows that validating
// adds the unit once and not a second time.
TEST_F(IVRulesTest, AValidContinuousRateIsStoredWithItsUnit) {
    TfrmODMedIV* dialog = Continuous();
    dialog->txtRate->SetText("100");
    EXPECT_EQ(Errors(dialog), "");
    EXPECT_EQ(IVResponse(*dialog, "RATE"), "100 ml/hr|100 ml/hr");
}

// The handler plays the user on the modal route form. It captures answer by reference, so emptying
// that string later turns the same handler from choosing a route into pressing Cancel.
TEST_F(IVRulesTest, OtherOpensTheExpandedRouteListAndItsRouteIsKept) {
    TfrmODMedIV* dialog = Continuous();
    // The caret belongs to the search text: "9^" matches the line whose first piece is 9, and not
    // one whose number merely begins with 9.
    std::string answer = "9^";
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // The cast to a reference throws if any other form is shown, so a wrong form fails the
        // test instead of being clicked blindly.
        auto& form = dynamic_cast<TfrmIVRoutes&>(Form);
        if (answer.empty()) {
            form.btnCancel->Click();
            return ui::mrNone;
        }
        for (int i = 0; i < form.cboAllIVRoutes->Items()->Count(); ++i)
            if (form.cboAllIVRoutes->Items()->Strings(i).rfind(answer, 0) == 0) form.cboAllIVRoutes->SetItemIndex(i);
        form.btnOK->Click();
        return ui::mrNone;
    });
    // OTHER is the last item of the route list. Selecting it and raising the change is what opens
    // the expanded list.
    dialog->cboRoute->SetItemIndex(dialog->cboRoute->Items()->Count() - 1);
    dialog->cboRouteChange();
    EXPECT_EQ(RouteText(dialog), "INTRAOSSEOUS");
    // A 1 in the fifth piece marks a route that came from the expanded list. The route refresh
    // relies on such a mark to keep the route when components change.
    EXPECT_EQ(Piece(dialog->cboRoute->Items()->Strings(dialog->cboRoute->ItemIndex()), '^', 5), "1");
    EXPECT_EQ(IVResponse(*dialog, "ROUTE"), "9|INTRAOSSEOUS");

    // the link asks first; OK opens the list, whose Cancel leaves no route
    answer.clear();
    FAnswers = {ui::mrOk};
    dialog->txtAllIVRoutesClick();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("You can also select \"OTHER\" from the Route list to select a Route from the Expanded "
                             "Med Route List.\r\nClick OK to launch the Expanded Med Route List."),
              std::string::npos)
        << FBoxes[0];
    EXPECT_EQ(dialog->cboRoute->ItemIndex(), -1);
    EXPECT_EQ(Errors(dialog), "Route is required");
}

// The days and the time make the name: boxes 1 and 4 give MO and TH, hour 10 gives 1000, together
// MO-TH@1000. The new line carries 1000 as its fourth piece, and from there it reaches both the
// admin time caption and the ADMIN response.
TEST_F(IVRulesTest, OtherBuildsADayOfWeekScheduleWithItsAdminTimes) {
    TfrmODMedIV* dialog = Intermittent();
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmOtherSchedule&>(Form);
        form.chkDays[1]->Toggle();
        form.chkDays[4]->Toggle();
        form.lstHour->SetItemIndex(form.lstHour->Items()->IndexOf("10"));
        form.lstHour->Click();
        // The time has to be added before OK; choosing the hour in the list does not yet put it
        // into the schedule.
        form.btnAddTime->Click();
        form.btnOK->Click();
        return ui::mrNone;
    });
    // The duration is entered first so that the last check can see the new schedule clear it.
    SetDuration(dialog, "3", "days");
    ChooseSchedule(dialog, "OTHER");
    EXPECT_EQ(dialog->cboSchedule->Text(), "MO-TH@1000");
    EXPECT_EQ(dialog->cboSchedule->Items()->Strings(dialog->cboSchedule->ItemIndex()), "MO-TH@1000^^C^1000");
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "Admin. Time: 1000");
    EXPECT_EQ(IVResponse(*dialog, "SCHEDULE"), "MO-TH@1000|MO-TH@1000");
    EXPECT_EQ(IVResponse(*dialog, "ADMIN"), "1000|1000");
    EXPECT_EQ(dialog->txtXDuration->Text(), "") << "a new schedule clears the duration";
}

// Leaving the empty box only warns. The order itself is held back by the validation, which reports
// "Priority is required" for the same state.
TEST_F(IVRulesTest, LeavingThePriorityEmptyIsTold) {
    TfrmODMedIV* dialog = Continuous();
    dialog->cboPriority->SetItemIndex(-1);
    dialog->cboPriority->SetText("");
    dialog->cboPriorityExit();
    EXPECT_EQ(FBoxes, Lines{"Warning: Priority must have a value assigned to it"});
}

TEST_F(IVRulesTest, TheMinimumWidthFollowsTheFontSize) {
    TfrmODMedIV* dialog = NewInfusion();
    // The widths are tied to particular sizes and not interpolated. Size 9 lies between two sizes
    // that give 600, yet it gets 1000, the same as 18.
    const std::pair<int, int> cases[] = {{8, 600}, {10, 600}, {12, 700}, {14, 800}, {18, 1000}, {9, 1000}};
    for (const auto& [size, width] : cases) {
        dialog->SetScrollBarHeight(size);
        EXPECT_EQ(dialog->MinFormWidth(), width) << size;
    }
    EXPECT_GT(dialog->MinFormHeight(), 0);
}

}  // namespace zelt::test
