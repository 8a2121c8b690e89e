// The medication dialog's recalculation, first dose, dose now, schedule rules, accept and
// validation against the in-process host's pharmacy, the boxes answered through the handler.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fOtherSchedule.h"
#include "orders/rODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Spin.h"
#include "session/rCore.h"

#include "MedDialogFixture.h"

namespace zelt::test {

namespace {

// Gives the whole first line whose caret piece PieceNum equals Name, or an empty string when there
// is none. The grid cells need the full line and not just its index, because they carry it behind
// the text they show.
std::string LineOf(TQBComboBox* Box, const std::string& Name, int PieceNum) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (Piece((*Box->Items())[i], '^', PieceNum) == Name) return (*Box->Items())[i];
    return "";
}

// Writes a date and time number as it stands in the host's replies, where the part after the point
// is the time of day: a day plus 0.09 is read as 09:00.
std::string WQText(double Value) {
    std::string text = rtl::FloatToStr(Value);
    return text;
}

}  // namespace

// Holds the record of changes that accepted orders are added to, and the steps the tests share.
// The base keeps the open dialog in FDialog, so a test that deletes the dialog itself must also
// set that pointer to null, or it would go on naming a destroyed form.
class MedAcceptTest : public MedDialogTest {
protected:
    // Made before a test can open a dialog and released after its body has ended, so accepting
    // finds it in place and each test starts with an empty record.
    MedAcceptTest() { Changes = std::make_unique<TChanges>(); }
    ~MedAcceptTest() override { Changes.reset(); }

    // A new outpatient order of LISINOPRIL TAB for GALLOWAY,TERRENCE with the dose picked.
    TfrmODMeds* Lisinopril(const std::string& Dose = "10MG") {
        // The patient and location are set before the dialog is opened, so that it is set up for
        // them.
        ForPatient(Galloway, PrimaryCareBlue);
        TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
        dialog->SetDialogIEN(107);  // as the write-orders list opens it
        ChooseMedication(dialog, "LISINOPRIL TAB");
        EXPECT_TRUE(dialog->pnlFields->Visible());
        PickDose(dialog, Dose);
        return dialog;
    }
    // Sets the dose and then runs the click handler, which is where the choice takes effect. The
    // drug, supply, quantity and refills are filled in by that step, so setting the dose alone
    // would not be enough for the tests that read them.
    static void PickDose(TfrmODMeds* Dialog, const std::string& Dose) {
        Dialog->SetDosage(Dose);
        Dialog->cboDosageClick();
    }
    // Types into an edit as the user does; the recalculation then waits for the pause.
    static void TypeInto(TfrmODMeds* Dialog, ui::TEdit* Edit, const std::string& Text) {
        // Setting the text arms the timer but leaves the other fields as they were. The direct
        // call to UpdateRelated then does the timer's work at once, so the tests need not wait for
        // it.
        Edit->SetText(Text);
        EXPECT_TRUE(Dialog->ChangesPending()) << "typing arms the change timer";
        Dialog->UpdateRelated(false);
    }
    // An inpatient order of furosemide for ASHFORD,MIRA J on her ward.
    TfrmODMeds* Furosemide(int EventID = 0) {
        // Built from quick order 4508, which brings the dose, route and schedule along. A nonzero
        // event makes it a delayed order and has to be given at creation, before SetupDialog loads
        // the responses.
        ForPatient(Ashford, NorthWard);
        TfrmODMeds* dialog = Create(OD_MEDINPT, EventID);
        dialog->SetupDialog(OA_QUICK, "4508");
        return dialog;
    }
    // Replaces the host's answer about the first dose with one that has the moment in its fourth
    // caret piece. Call it before the dialog is made, since loading the order already asks. The
    // time is captured by value because the handler runs long after this method has returned.
    void AnswerFirstDose(double When) {
        FHost.On("QBWDXZ2 ADMIN", [When](const devserver::Request&) {
            return devserver::Reply::Text("START^^^" + WQText(When));
        });
    }
    // Writes one row of the dose grid. The dose, route and schedule cells hold the text shown, a
    // tab and the full list line; duration and conjunction are plain text. Rows count from 1.
    // Setting cells raises no change event, so the caller has to call ControlChange afterwards for
    // the responses to follow.
    void SetRow(TfrmODMeds* Dialog, int Row, const std::string& Dose, const std::string& Duration,
                const std::string& Conjunction, const std::string& Schedule = "DAILY") {
        // The dose is looked up by the fifth piece of its line and the schedule below by the
        // first, since the two lists are laid out differently.
        const std::string doseLine = LineOf(Dialog->cboDosage, Dose, 5);
        Dialog->grdDoses->SetCells(1, Row, Dose + "\t" + doseLine);
        Dialog->grdDoses->SetCells(2, Row, "ORAL\t" + (*Dialog->cboRoute->Items())[0]);
        Dialog->grdDoses->SetCells(3, Row, Schedule + "\t" + LineOf(Dialog->cboXSchedule, Schedule, 1));
        Dialog->grdDoses->SetCells(4, Row, Duration);
        Dialog->grdDoses->SetCells(6, Row, Conjunction);
    }
    // Changing the index and running the tab's handler are two steps, and the handler does the
    // switch to the grid. A failed assertion here leaves this helper but not the calling test.
    void ToComplexTab(TfrmODMeds* Dialog) {
        Dialog->tabDose->SetTabIndex(1);
        Dialog->tabDoseChange();
        ASSERT_TRUE(Dialog->ComplexTab());
    }
    // Reads the internal value of a response from the newest order in the store. Instance is the
    // row of a complex order, starting at 1. A response that was not saved comes back as an empty
    // string.
    std::string Saved(const std::string& PromptID, int Instance = 1) {
        return Value("SELECT ivalue FROM dialog_response WHERE order_ien = (SELECT MAX(ien) FROM order_entry)"
                     " AND prompt_id = '" + PromptID + "' AND instance = " + std::to_string(Instance));
    }
};

// ---- Supply, quantity and refills

TEST_F(MedAcceptTest, APickedDoseTakesTheDefaultSupplyAndItsQuantity) {
    // The 10MG dose is one tablet of drug 901 once a day, so the default supply of 30 days needs
    // 30 tablets.
    TfrmODMeds* dialog = Lisinopril();
    EXPECT_EQ(dialog->txtSupply->Text(), "30");
    EXPECT_EQ(dialog->txtQuantity->Text(), "30");
    EXPECT_EQ(dialog->txtRefills->Text(), "5") << "within the 11 a year of 30-day fills allows";
    // A year has room for 12 fills of 30 days, and the first of them is not a refill, which leaves
    // 11.
    EXPECT_EQ(dialog->spnRefills->Max(), 11);
    EXPECT_EQ(Response(*dialog, "SUPPLY"), "30|30");
    EXPECT_EQ(Response(*dialog, "QTY"), "30|30");
    // Picking a dose asks the host once for each of supply, quantity and refill limit. A count of
    // two would mean that the recalculation runs again for its own changes to the fields.
    EXPECT_EQ(CountOf("QBWDXZ1 DFLTSPLY"), 1u);
    EXPECT_EQ(CountOf("QBWDXZ2 DAY2QTY"), 1u);
    EXPECT_EQ(CountOf("QBWDXZ2 MAXREF"), 1u);
    // The call carries the days, then a list each for units, schedules and durations, with a caret
    // closing each dose's entry. An order of one dose without a duration sends "~^" there.
    EXPECT_EQ(Sent("QBWDXZ2 DAY2QTY").back(), (Lines{"30", "1^", "DAILY^", "~^", Galloway, "901"}));
}

TEST_F(MedAcceptTest, ATypedSupplyRecomputesOnlyTheQuantityAndLowersTheRefills) {
    TfrmODMeds* dialog = Lisinopril();
    TypeInto(dialog, dialog->txtSupply, "90");
    // The tag marks the supply as typed by the user. From then on a new dose may change the
    // quantity but not this field.
    EXPECT_EQ(dialog->txtSupply->Tag(), 1);
    EXPECT_EQ(dialog->txtQuantity->Text(), "90");
    EXPECT_EQ(dialog->txtRefills->Text(), "3") << "a year holds four fills of 90 days";
    EXPECT_EQ(dialog->spnRefills->Max(), 3);
    EXPECT_EQ(Response(*dialog, "REFILLS"), "3|3");
    EXPECT_EQ(Response(*dialog, "QTY"), "90|90");
    // a later dose of two tablets: the supply stays the user's
    const size_t defaults = CountOf("QBWDXZ1 DFLTSPLY");
    PickDose(dialog, "40MG");
    EXPECT_EQ(dialog->txtSupply->Text(), "90");
    // 40MG takes two tablets a day, so 90 days now need 180 while the typed supply stays as it is.
    EXPECT_EQ(dialog->txtQuantity->Text(), "180");
    EXPECT_EQ(CountOf("QBWDXZ1 DFLTSPLY"), defaults) << "no default over the user's supply";
    EXPECT_EQ(CountOf("QBWDXZ2 QTY2DAY"), 0u);
}

TEST_F(MedAcceptTest, ATypedQuantityRecomputesTheSupplyAndBothTypedRecomputeNothing) {
    TfrmODMeds* dialog = Lisinopril();
    TypeInto(dialog, dialog->txtQuantity, "60");
    // The calculation runs backwards here: 60 tablets at one a day last 60 days.
    EXPECT_EQ(dialog->txtSupply->Text(), "60");
    EXPECT_EQ(Sent("QBWDXZ2 QTY2DAY").back(), (Lines{"60", "1^", "DAILY^", "~^", Galloway, "901"}));
    // Now both fields are the user's. Two tablets a day for 45 days would need 90, yet the
    // quantity stays 60, and the host is asked for neither number.
    TypeInto(dialog, dialog->txtSupply, "45");
    const size_t toQuantity = CountOf("QBWDXZ2 DAY2QTY"), toDays = CountOf("QBWDXZ2 QTY2DAY");
    PickDose(dialog, "40MG");
    EXPECT_EQ(dialog->txtSupply->Text(), "45");
    EXPECT_EQ(dialog->txtQuantity->Text(), "60");
    EXPECT_EQ(CountOf("QBWDXZ2 DAY2QTY"), toQuantity);
    EXPECT_EQ(CountOf("QBWDXZ2 QTY2DAY"), toDays);
}

TEST_F(MedAcceptTest, TheComplexTabTakesItsSupplyFromTheDurations) {
    TfrmODMeds* dialog = Lisinopril();
    ToComplexTab(dialog);
    // The two steps follow one another because of THEN, so their durations add up: 5 and 5 make a
    // supply of 10 days.
    SetRow(dialog, 1, "10MG", "5 DAYS", "THEN");
    SetRow(dialog, 2, "5MG", "5 DAYS", "");
    dialog->ControlChange(dialog->grdDoses);
    dialog->UpdateRelated(false);
    EXPECT_EQ(dialog->txtSupply->Text(), "10");
    EXPECT_EQ(Response(*dialog, "SUPPLY"), "10|10");
    EXPECT_EQ(Sent("QBWDXZ2 DAY2QTY").back()[0], "10");
    // Each row sends its duration, a tilde and the first letter of its conjunction. The last row
    // has none, so its entry ends right after the tilde.
    EXPECT_EQ(Sent("QBWDXZ2 DAY2QTY").back()[3], "5 DAYS~T^5 DAYS~^");
    // a longer second step lengthens the supply at the next run
    dialog->grdDoses->SetCells(4, 2, "9 DAYS");
    // The cell was set without an event, so the change is announced by hand before the
    // recalculation runs. The supply then becomes 5 plus 9, which is 14.
    dialog->ControlChange(dialog->grdDoses);
    dialog->UpdateRelated(false);
    EXPECT_EQ(dialog->txtSupply->Text(), "14");
}

// The recalculation builds the rows' responses again only when the dialog or the responses
// changed since the change that armed it built them; whatever changed, the order saved is the one
// on screen.
TEST_F(MedAcceptTest, TheRecalculationBuildsTheRowsAgainOnlyWhenSomethingChangedSince) {
    // Rebuilt says whether the recalculation must build the rows' responses again, which is seen
    // by whether the responses' generation number moves.
    struct TCase {
        const char* Name;
        std::function<void(TfrmODMeds&)> Change;  // done after the last build, before the recalculation
        bool Rebuilt;
    };
    const TCase cases[] = {
        {"nothing", [](TfrmODMeds&) {}, false},
        {"a cell set without a change event", [](TfrmODMeds& D) { D.grdDoses->SetCells(4, 2, "9 DAYS"); }, true},
        {"a response changed behind the dialog", [](TfrmODMeds& D) { D.Responses()->Update("DAYS", 2, "1 DAYS", "1 DAYS"); },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODMeds* dialog = Lisinopril();
        ToComplexTab(dialog);
        SetRow(dialog, 1, "10MG", "5 DAYS", "THEN");
        SetRow(dialog, 2, "5MG", "5 DAYS", "");
        dialog->ControlChange(dialog->grdDoses);
        // This first run settles the supply at 10, so that the change armed next is the single one
        // outstanding when the case's own change is made.
        dialog->UpdateRelated(false);
        ASSERT_EQ(dialog->txtSupply->Text(), "10");
        dialog->ControlChange(dialog->grdDoses);  // the user's next change, which arms the timer
        // Taken after the change event has built the responses, so an unchanged number at the end
        // proves that nothing was built a second time.
        const unsigned long before = dialog->Responses()->Generation();
        c.Change(*dialog);
        // The third case changes a response itself and so moves the number before the
        // recalculation starts. Comparing with the earlier reading would pass without any
        // rebuilding, hence this second one.
        const unsigned long changed = dialog->Responses()->Generation();
        dialog->UpdateRelated(false);
        if (c.Rebuilt) EXPECT_NE(dialog->Responses()->Generation(), changed);
        else EXPECT_EQ(dialog->Responses()->Generation(), before);
        // The grid decides. In the third case the response was set to "1 DAYS" while the cell
        // still says "5 DAYS", so the rebuilding must bring back 5 and the supply must remain 10.
        const std::string shown = dialog->grdDoses->Cells(4, 2);
        EXPECT_EQ(Response(*dialog, "DAYS", 2), shown + "|" + shown);
        const std::string supply = shown == "9 DAYS" ? "14" : "10";
        EXPECT_EQ(dialog->txtSupply->Text(), supply);
        // The flag is global and still true from the pass before, so it is lowered first;
        // otherwise a refused accept would look like a saved one.
        WUZQOkToSave = false;
        dialog->cmdAccept->Click();
        ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
        EXPECT_EQ(Saved("DAYS", 2), shown);
        EXPECT_EQ(Saved("SUPPLY"), supply);
        FDialog->SetAbortOrder(true);
        delete FDialog;
        FDialog = nullptr;
    }
}

TEST_F(MedAcceptTest, AQuickOrderKeepsItsLoadedSupplyAndQuantityOnFirstDisplay) {
    ForPatient(Galloway, PrimaryCareBlue);
    // Gives the quick order a supply of 90 and a quantity of 180. One 10MG tablet a day would work
    // out at 90, so 180 still standing in the box shows that the loaded number was not
    // recalculated.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (4501, NULL, 384, 1, 'INSTR', '10MG', '10MG'), (4501, NULL, 2, 1, 'SCHEDULE', 'DAILY', 'DAILY'),"
        " (4501, NULL, 394, 1, 'QTY', '180', '180'), (4501, NULL, 31, 1, 'SUPPLY', '90', '90'),"
        " (4501, NULL, 397, 1, 'PICKUP', 'W', 'WINDOW')");
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    EXPECT_EQ(dialog->txtSupply->Text(), "90");
    EXPECT_EQ(dialog->txtQuantity->Text(), "180");
    EXPECT_EQ(Response(*dialog, "QTY"), "180|180");
    // The limit applies to a loaded order too: 90-day fills fit four times into a year, so 3
    // refills are left.
    EXPECT_EQ(dialog->txtRefills->Text(), "3") << "the item's 5 refills are more than 90-day fills allow";
    EXPECT_EQ(CountOf("QBWDXZ1 DFLTSPLY"), 0u);
}

TEST_F(MedAcceptTest, RefillsAboveTheLimitAreLoweredWhenTheDrugChanges) {
    TfrmODMeds* dialog = Lisinopril();
    // 9 lies within the limit of 11 that holds for the first drug, so the response takes it
    // unchanged. It becomes too many only under the new limit below.
    dialog->txtRefills->SetText("9");
    EXPECT_EQ(Response(*dialog, "REFILLS"), "9|9");
    // the host now limits the item to 2; the 20MG tablet is another drug
    FHost.DataStore().Execute("INSERT INTO drug_test (orderable_ien, caption, message, keep_limits, default_days,"
                              " max_refills) VALUES (341, '', '', 0, 30, 2)");
    PickDose(dialog, "20MG");
    ASSERT_EQ(Response(*dialog, "DRUG"), "902|");
    // The new drug makes the dialog ask the host for the limit again. Both the typed 9 and the
    // spin button's maximum come down to 2, and the response follows without any further change by
    // the user.
    EXPECT_EQ(dialog->txtRefills->Text(), "2");
    EXPECT_EQ(dialog->spnRefills->Max(), 2);
    EXPECT_EQ(Response(*dialog, "REFILLS"), "2|2");
    EXPECT_EQ(Sent("QBWDXZ2 MAXREF").back(), (Lines{Galloway, "902^", "30", "341", "0"}));
}

// ---- The first dose and dose now

TEST_F(MedAcceptTest, TheExpectedFirstDoseForTodayTomorrowAndLater) {
    ForPatient(Ashford, NorthWard);
    const double today = WQToday();
    struct Case {
        const char* Name;
        double When;
        const char* Start;
    };
    // The later days are found with the date function, because a plain addition to this kind of
    // number would leave the calendar at the end of a month. The added 0.09 is what the caption
    // shows as 09:00.
    const Case cases[] = {
        {"today", today + 0.09, "Expected First Dose: TODAY ("},
        {"tomorrow", WQDateTimeOffsetBy(today, 1) + 0.09, "Expected First Dose: TOMORROW ("},
        {"a later day", WQDateTimeOffsetBy(today, 3) + 0.09, "Expected First Dose: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The answer is put in place before the dialog is created, since setting it up already
        // asks for the first dose.
        AnswerFirstDose(c.When);
        TfrmODMeds* dialog = Furosemide();
        // The order opens with the additional dose ticked, which hides the first-dose label. It
        // has to be unticked for the label to become visible.
        dialog->chkDoseNow->SetChecked(false);
        const std::string caption = dialog->lblAdminTime->Caption();
        const std::string day = FormatWQDateTime("mmm dd, yy", c.When);
        EXPECT_EQ(caption.rfind(c.Start, 0), 0u) << caption;
        // TODAY and TOMORROW put the date in brackets after the word, while a later day shows the
        // bare date, so the closing bracket belongs to the first two alone.
        if (std::string(c.Name) == "a later day") EXPECT_EQ(caption, std::string(c.Start) + day + " at 09:00");
        else EXPECT_EQ(caption, std::string(c.Start) + day + ") at 09:00");
        EXPECT_TRUE(dialog->lblAdminTime->Visible());
        EXPECT_EQ(dialog->lblAdminSchGetText(), "09") << "the schedule's standard times";
        EXPECT_EQ(Sent("QBWDXZ2 ADMIN").back()[1], ";DAILY");
        EXPECT_EQ(Sent("QBWDXZ2 ADMIN").back()[4], "09") << "times of the day go with the schedule";
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedAcceptTest, AnInpatientOrderWithItsExpectedFirstDoseOnScreen) {
    AnswerFirstDose(WQDateTimeOffsetBy(WQToday(), 1) + 0.09);
    const std::string file = (std::filesystem::current_path() / "medication-first-dose.png").string();
    // Removes the picture of an earlier run, which would otherwise satisfy the file check below.
    std::filesystem::remove(file);
    TfrmODMeds* dialog = Furosemide();
    EXPECT_FALSE(dialog->lblAdminTime->Visible()) << "not beside the dose given now";
    dialog->chkDoseNow->SetChecked(false);
    dialog->Show();
    // Lets the waiting window messages run, so that the label and the picture are taken from a
    // form that has finished showing itself.
    ui::Application->ProcessMessages();
    EXPECT_TRUE(dialog->lblAdminTime->Visible());
    EXPECT_EQ(dialog->lblAdminTime->Caption().rfind("Expected First Dose: TOMORROW (", 0), 0u);
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, file));
    EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << file;
}

TEST_F(MedAcceptTest, PRNOneTimeAndDelayedOrdersHideTheFirstDoseOrDoseNow) {
    AnswerFirstDose(WQToday() + 0.21);
    TfrmODMeds* dialog = Furosemide();
    // The caption is filled although the label is hidden beside the ticked dose-now box. That is
    // why this test follows the caption rather than the label's visibility.
    ASSERT_FALSE(dialog->lblAdminTime->Caption().empty());
    // as needed: no first dose, and none asked of the host
    const size_t asked = CountOf("QBWDXZ2 ADMIN");
    // Ticking the box recalculates by itself, with no handler called from here. The count taken
    // before it shows that the first dose was cleared without asking the host.
    dialog->chkPRN->SetChecked(true);
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "");
    EXPECT_EQ(CountOf("QBWDXZ2 ADMIN"), asked);
    EXPECT_EQ(dialog->lblAdminSchGetText(), "");
    dialog->chkPRN->SetChecked(false);
    EXPECT_FALSE(dialog->lblAdminTime->Caption().empty()) << "unticked, the first dose is back";
    // once: the dose-now box goes, unticked
    ASSERT_TRUE(dialog->chkDoseNow->Visible());
    ASSERT_TRUE(dialog->chkDoseNow->Checked());
    // For a one-time order an additional dose makes no sense, so the box is hidden and also
    // unticked. Hiding alone would leave the NOW response in the order.
    dialog->SetSchedule("ONCE");
    dialog->cboScheduleClick();
    EXPECT_FALSE(dialog->chkDoseNow->Visible());
    EXPECT_FALSE(dialog->chkDoseNow->Checked());
    EXPECT_EQ(Response(*dialog, "NOW"), "|");
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "");
    delete dialog;
    FDialog = nullptr;
    // a delayed order: administration "To Be Determined", no first dose and no dose now
    TfrmODMeds* delayed = Furosemide(1);
    EXPECT_EQ(delayed->AdminTimeText(), "To Be Determined");
    EXPECT_FALSE(delayed->chkDoseNow->Visible());
    // Either a hidden label or an empty caption will do for a delayed order; what must not happen
    // is a visible label with a time on it.
    EXPECT_FALSE(delayed->lblAdminTime->Visible() && !delayed->lblAdminTime->Caption().empty());
}

TEST_F(MedAcceptTest, TheDoseNowQuestionsWithOkAndCancel) {
    TfrmODMeds* dialog = Furosemide();
    // The box arrives ticked from the quick order's setup, so it is cleared first. Ticking it
    // afterwards is then a real change, and that is what raises the question.
    dialog->chkDoseNow->SetChecked(false);
    ASSERT_EQ(Response(*dialog, "NOW"), "|");
    // with a schedule, the two orders named; Cancel unticks it
    FBoxes.clear();
    // One answer is queued and used up by the next box. The later ticks queue none, and the box
    // stays ticked after them, so a question without a queued answer counts as OK.
    FAnswers = {ui::mrCancel};
    // The question is asked while the box is being ticked, so by the next line the answer has
    // already been applied and Cancel has taken the tick back.
    dialog->chkDoseNow->SetChecked(true);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Warning: By checking the \"Give additional dose now\" box, you have actually entered two orders for the "
              "same medication \"FUROSEMIDE TAB\"\r\n\r\nThe \"Give additional dose now\" order has an administration "
              "schedule of \"NOW\" and a priority of \"ROUTINE\"\r\nThe \"Ongoing\" order has an administration "
              "schedule of \"DAILY\" and a priority of \"ROUTINE\"\r\n\r\nDo you want to continue?");
    EXPECT_FALSE(dialog->chkDoseNow->Checked());
    EXPECT_EQ(Response(*dialog, "NOW"), "|");
    // OK keeps it, and the first dose is hidden meanwhile
    FBoxes.clear();
    dialog->chkDoseNow->SetChecked(true);
    EXPECT_TRUE(dialog->chkDoseNow->Checked());
    EXPECT_EQ(Response(*dialog, "NOW"), "1|NOW");
    EXPECT_FALSE(dialog->lblAdminTime->Visible());
    // without a schedule the new order "NOW" is named
    dialog->chkDoseNow->SetChecked(false);
    dialog->SetSchedule("");
    FBoxes.clear();
    dialog->chkDoseNow->SetChecked(true);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Warning: By checking the \"Give additional dose now\" box, you have actually entered a new "
                         "order with the schedule \"NOW\" in addition to the one you are placing for the same "
                         "medication \"FUROSEMIDE TAB\"\r\n\r\nDo you want to continue?");
}

TEST_F(MedAcceptTest, DoseNowOnTheComplexTabCancelledLeavesTheResponses) {
    TfrmODMeds* dialog = Furosemide();
    dialog->chkDoseNow->SetChecked(false);
    ToComplexTab(dialog);
    // Read after the switch to the grid, since the question is about this tab's responses. After
    // Cancel they must be the same as here.
    const std::string before = Response(*dialog, "NOW");
    FBoxes.clear();
    FAnswers = {ui::mrCancel};
    dialog->chkDoseNow->SetChecked(true);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Give Additional Dose Now for Complex Order: Give Additional Dose Now is in addition to those "
                         "listed in the table.\r\nPlease adjust the duration of the first row, if necessary.");
    EXPECT_FALSE(dialog->chkDoseNow->Checked());
    EXPECT_EQ(Response(*dialog, "NOW"), before);
    FBoxes.clear();
    dialog->chkDoseNow->SetChecked(true);
    EXPECT_EQ(Response(*dialog, "NOW"), "1|NOW");
}

TEST_F(MedAcceptTest, TheRowsGiveTheirAdministrationTimesAndTheFirstDoseOfTheFirstStep) {
    AnswerFirstDose(WQDateTimeOffsetBy(WQToday(), 1) + 0.09);
    TfrmODMeds* dialog = Furosemide();
    dialog->chkDoseNow->SetChecked(false);
    ToComplexTab(dialog);
    // The first step has a duration and THEN, the second is as needed. The two rows thus show a
    // schedule with standard times and one without, side by side.
    SetRow(dialog, 1, "40MG", "5 DAYS", "THEN");
    SetRow(dialog, 2, "20MG", "", "", "Q6H PRN");
    dialog->ControlChange(dialog->grdDoses);
    // The recalculation may ask the host for one first dose, that of the first step, however many
    // rows there are. This count is the basis for that check and for the as-needed one at the end.
    const size_t asked = CountOf("QBWDXZ2 ADMIN");
    dialog->UpdateRelated(false);
    // Column 5 is filled by the dialog from the row's schedule and is not set by SetRow.
    EXPECT_EQ(dialog->grdDoses->Cells(5, 1), "09");
    EXPECT_EQ(dialog->grdDoses->Cells(5, 2), "") << "an as-needed schedule has no times";
    ASSERT_EQ(CountOf("QBWDXZ2 ADMIN"), asked + 1);
    EXPECT_EQ(Sent("QBWDXZ2 ADMIN").back()[1], ";DAILY") << "the first step's schedule only";
    EXPECT_EQ(Sent("QBWDXZ2 ADMIN").back()[4], "09");
    EXPECT_EQ(dialog->lblAdminTime->Caption().rfind("Expected First Dose: TOMORROW (", 0), 0u);
    EXPECT_TRUE(dialog->chkDoseNow->Visible());
    // an as-needed first row: no first dose, none asked
    dialog->grdDoses->SetCells(7, 1, "1");
    // The shown text says DAILY PRN while the list line behind the tab remains that of DAILY; the
    // mark in column 7 set just before goes with it and makes the row as needed.
    dialog->grdDoses->SetCells(3, 1, "DAILY PRN\t" + LineOf(dialog->cboXSchedule, "DAILY", 1));
    dialog->ControlChange(dialog->grdDoses);
    dialog->UpdateRelated(false);
    EXPECT_EQ(CountOf("QBWDXZ2 ADMIN"), asked + 1);
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "");
}

// ---- The schedule rules and the builder

TEST_F(MedAcceptTest, AnInpatientScheduleNotInTheListIsRefusedOnLeavingAndOnClosing) {
    TfrmODMeds* dialog = Furosemide();
    dialog->Show();
    const std::string refusal = "Incorrect Schedule.: Please select a valid schedule from the list.\r\n\r\nIf you would "
                                "like to create a Day-of-Week schedule please select 'OTHER' from the list.";
    // The selection is cleared before the text is set, so that the box holds a typed schedule and
    // not a chosen line.
    dialog->cboSchedule->SetItemIndex(-1);
    dialog->cboSchedule->SetText("twice daily");
    FBoxes.clear();
    // Leaving the box checks the text against the list, and a refused one is emptied, so it cannot
    // go on into the order.
    dialog->cboScheduleExit();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], refusal);
    EXPECT_EQ(dialog->cboSchedule->Text(), "");
    // a listed one typed in small letters is taken
    dialog->cboSchedule->SetText(" bid");
    FBoxes.clear();
    // Both the leading space and the small letters are forgiven here, so " bid" matches BID and no
    // box appears.
    dialog->cboScheduleExit();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    // on closing the dialog stays open
    dialog->cboSchedule->SetItemIndex(-1);
    dialog->cboSchedule->SetText("EVERY OTHER DAY");
    FBoxes.clear();
    dialog->Close();
    // Closing may raise further boxes, so the test looks at the first one, which must be the
    // refusal, and then checks that the form is still there.
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes[0], refusal);
    EXPECT_TRUE(dialog->Visible());
}

TEST_F(MedAcceptTest, TheDayOfWeekLabelOpensTheBuilderForOther) {
    TfrmODMeds* dialog = Furosemide();
    EXPECT_TRUE(dialog->txtNSS->Visible());
    std::string builder;
    // Answers modal forms for as long as the scope lives. It notes the caption of the form that
    // opened and cancels it, so the click below returns without anyone at the screen.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        builder = Form.Caption();
        return ui::mrCancel;
    });
    FBoxes.clear();
    dialog->txtNSSClick();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Day-of-Week Schedule: You can also select \"Other\" from the schedule list to create a "
                         "day-of-week schedule.\r\nClick OK to launch schedule builder");
    EXPECT_EQ(builder, "Order with schedule 'OTHER'");
    EXPECT_EQ(dialog->cboSchedule->Text(), "") << "a cancelled builder clears the box";
}

TEST_F(MedAcceptTest, OtherTypedInTheScheduleBoxOpensTheBuilderOnlyForAnInpatient) {
    // Builders is how many times the schedule builder must open: once for an inpatient, whose list
    // contains OTHER, and not at all for an outpatient.
    struct Case {
        const char* Name;
        bool Inpatient;
        int Builders;
    };
    for (const Case& c : {Case{"inpatient", true, 1}, Case{"outpatient", false, 0}}) {
        SCOPED_TRACE(c.Name);
        TfrmODMeds* dialog = c.Inpatient ? Furosemide() : Lisinopril();
        dialog->Show();
        int builders = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // Another modal form could open in the meantime, so anything that is not the builder
            // is cancelled and not counted.
            auto* builder = dynamic_cast<TfrmOtherSchedule*>(&Form);
            if (!builder) return ui::mrCancel;
            ++builders;
            // Days 1 and 3 are Monday and Wednesday. With the hour 9 added they come back as
            // "MO-WE@0900".
            builder->chkDays[1]->SetChecked(true);
            builder->chkDays[3]->SetChecked(true);
            // The hours are padded with blanks in the list, so "  9" has to be searched for with
            // its two spaces; a bare "9" would not be found.
            builder->lstHour->SetItemIndex(builder->lstHour->Items()->IndexOf("  9"));
            builder->lstHour->Click();
            builder->btnAddTime->Click();
            builder->btnOK->Click();
            // The builder's own OK button has already ended the form, so the handler adds no
            // result of its own.
            return ui::mrNone;
        });
        dialog->cboSchedule->SetItemIndex(-1);
        dialog->cboSchedule->SetText("");
        // "ot" completes to OTHER where the list has it
        ui::test::TypeText(dialog->cboSchedule->EditBox(), "ot");
        EXPECT_EQ(builders, c.Builders);
        if (c.Inpatient) {
            EXPECT_EQ(dialog->cboSchedule->Text(), "MO-WE@0900");
            // Brings the responses up to date after the builder has put its text into the box, so
            // both halves can be read as the new schedule.
            dialog->UpdateRelated(false);
            EXPECT_EQ(Response(*dialog, "SCHEDULE"), "MO-WE@0900|MO-WE@0900");
        } else {
            EXPECT_NE(rtl::UpperCase(dialog->cboSchedule->Text()), "MO-WE@0900");
        }
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedAcceptTest, EscapeAsksAboutTheOrderAsQuitDoes) {
    TfrmODMeds* dialog = Lisinopril();
    dialog->Show();
    FBoxes.clear();
    FAnswers = {ui::mrNo};
    ui::test::PressKeyInWindow(dialog, ui::VK_ESCAPE);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Unsaved Order: Accept the following order?", 0), 0u) << FBoxes[0];
    // The form goes away through the message queue after No, so the waiting messages have to run
    // before the global pointer is checked.
    ui::Application->ProcessMessages();
    EXPECT_EQ(frmODBase, nullptr) << "No closes the dialog";
    // Once the form is gone, the pointer kept for the test must go too, or later clean-up would
    // reach for a destroyed dialog. If it is still open, the pointer stays so that it can be
    // cleaned up.
    if (frmODBase == nullptr) FDialog = nullptr;
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

TEST_F(MedAcceptTest, AQuickOrderOfOtherOpensTheBuilderAfterASecondWithoutBlocking) {
    ForPatient(Ashford, NorthWard);
    TfrmODMeds* dialog = Open(OD_MEDINPT, OA_QUICK, "4506");
    ASSERT_TRUE(dialog->NSSOther());
    int builders = 0;
    // Counts the builder by its caption and cancels whatever opens. Cancelling matters, because it
    // empties the schedule box, and the second half of the test starts from that.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (Form.Caption() == "Order with schedule 'OTHER'") ++builders;
        return ui::mrCancel;
    });
    dialog->Show();
    ui::Application->ProcessMessages();
    EXPECT_EQ(builders, 0) << "the dialog shows first";
    // Waits up to five seconds while the dialog goes on running, since the builder is opened by a
    // timer and not by Show itself.
    ASSERT_TRUE(ui::test::WaitFor([&] { return builders == 1; }, 5000));
    // cancelled, the box is empty; "OTHER" chosen again, Accept opens the builder and saves nothing
    EXPECT_EQ(dialog->cboSchedule->Text(), "");
    dialog->SetSchedule("OTHER");
    // Accepting with OTHER still in the box opens the builder again in place of saving, because
    // OTHER is no schedule that an order can carry. Cancelling it ends the attempt.
    dialog->cmdAccept->Click();
    EXPECT_EQ(builders, 2);
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

// ---- Accept

TEST_F(MedAcceptTest, AcceptingRightAfterATypedSupplySavesItsQuantity) {
    TfrmODMeds* dialog = Lisinopril();
    // The text is set without running the recalculation, so the supply says 60 while the quantity
    // is still the 30 of the default supply.
    dialog->txtSupply->SetText("60");
    ASSERT_TRUE(dialog->ChangesPending());
    ASSERT_EQ(Response(*dialog, "QTY"), "30|30") << "not yet recalculated";
    // Accepting has to run the waiting recalculation before it saves. Without that the order would
    // go out with 60 days and 30 tablets.
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    EXPECT_FALSE(dialog->ChangesPending());
    EXPECT_EQ(Saved("SUPPLY"), "60");
    EXPECT_EQ(Saved("QTY"), "60");
}

TEST_F(MedAcceptTest, AnAcceptedOrderReachesTheStoreWithItsResponsesAndTheChanges) {
    TfrmODMeds* dialog = Lisinopril();
    dialog->Show();
    dialog->radPickWindow->SetChecked(true);
    dialog->memComment->Lines()->SetText("Recheck the potassium.");
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // These are the internal values: numbers for the item, drug and route, a letter for the
    // pick-up. For the sig and the comment the store keeps the marker "^WP^" in this column.
    const std::pair<const char*, const char*> expected[] = {
        {"ORDERABLE", "341"}, {"INSTR", "10MG"},  {"DRUG", "901"},   {"ROUTE", "1"},     {"SCHEDULE", "DAILY"},
        {"SUPPLY", "30"},     {"QTY", "30"},      {"REFILLS", "5"},  {"PICKUP", "W"},    {"URGENCY", "9"},
        {"SIG", "^WP^"},      {"COMMENT", "^WP^"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(Saved(id), value) << id;
    const std::string text = Value("SELECT text FROM order_entry WHERE ien = (SELECT MAX(ien) FROM order_entry)");
    EXPECT_NE(text.find("LISINOPRIL TAB"), std::string::npos) << text;
    EXPECT_NE(text.find("TAKE ONE TABLET BY MOUTH EVERY DAY"), std::string::npos) << text;
    EXPECT_NE(text.find("Quantity: 30 Refills: 5"), std::string::npos) << text;
    EXPECT_EQ(Value("SELECT display_group FROM order_entry WHERE ien = (SELECT MAX(ien) FROM order_entry)"), "OUTPATIENT MEDICATIONS");
    // The accepted order is noted once among the orders, and it is the one change in all, so it
    // was not entered twice on the way.
    ASSERT_EQ(Changes->Orders().size(), 1u);
    EXPECT_EQ(Changes->Count(), 1);
    EXPECT_TRUE(dialog->pnlMeds->Visible()) << "the next order starts from the lists";
    // The dialog stays open for the next order, so the item and the order text must be cleared;
    // what was left of the first order could otherwise slip into the second.
    EXPECT_EQ(dialog->MedIEN(), 0);
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "");
}

TEST_F(MedAcceptTest, AComplexOrderWithoutAConjunctionIsASequenceError) {
    TfrmODMeds* dialog = Lisinopril();
    ToComplexTab(dialog);
    // Makes room beyond the three rows used. The row left empty at the end must not count as the
    // last one, or row 3 would be said to need a conjunction as well.
    dialog->grdDoses->SetRowCount(5);
    SetRow(dialog, 1, "20MG", "7 DAYS", "THEN");
    // The second row is followed by a third but has no conjunction, which is the error this accept
    // must stop at, with nothing sent to the host.
    SetRow(dialog, 2, "10MG", "7 DAYS", "");
    SetRow(dialog, 3, "5MG", "", "");
    dialog->ControlChange(dialog->grdDoses);
    FBoxes.clear();
    dialog->cmdAccept->Click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Sequence Error: To be able to complete a complex order every row except for the last row "
                         "must have a conjunction defined. \r\n\r\nVerify that all rows have a conjunction defined.");
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    // the last row needs none, and one left on it goes at accept
    dialog->grdDoses->SetCells(6, 2, "THEN");
    dialog->grdDoses->SetCells(6, 3, "AND");
    dialog->ControlChange(dialog->grdDoses);
    FBoxes.clear();
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // THEN is saved as its letter T. The AND put on the last row joins it to nothing, so it is
    // dropped and no such response is found for row 3.
    EXPECT_EQ(Saved("CONJ", 2), "T");
    EXPECT_EQ(Saved("CONJ", 3), "");
    EXPECT_EQ(Saved("INSTR", 3), "5MG");
}

TEST_F(MedAcceptTest, AnAcceptedInpatientOrderIsAUnitDoseWithItsAdministrationTimes) {
    TfrmODMeds* dialog = Furosemide();
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The schedule's standard times are saved with the order, and the dose-now mark goes along
    // because the box opens ticked and is left so here.
    EXPECT_EQ(Saved("ADMIN"), "09");
    EXPECT_EQ(Saved("NOW"), "1");
    // The group's name is looked up by its short name, so the check goes on working if the host's
    // wording of the name changes.
    EXPECT_EQ(Value("SELECT display_group FROM order_entry WHERE ien = (SELECT MAX(ien) FROM order_entry)"),
              Value("SELECT name FROM display_group WHERE short_name = 'UD RX'"));
}

// ---- Validation

TEST_F(MedAcceptTest, EveryValidationMessageAndItsStops) {
    struct Case {
        const char* Name;
        std::function<void(TfrmODMeds*)> Change;
        std::vector<std::string> Messages;  // those of the medication dialog, in their order
    };
    // Each change is made to a new order that is otherwise sound, so the messages listed are the
    // complete result. With a supply of 91 the refills are still 5, as no recalculation has
    // lowered them; four fills of 91 days fit into a year, hence the range up to 3 and a second
    // message about the supply. Refills of "1a" end the checks, so the supply of 0 goes
    // unmentioned.
    const Case cases[] = {
        {"a sound order", [](TfrmODMeds*) {}, {}},
        {"numeric dosage",
         [](TfrmODMeds* d) {
             // Clears the chosen line first, since with a selection the typed text would not be
             // what counts as the dose.
             d->cboDosage->SetItemIndex(-1);
             d->cboDosage->SetText("5");
         },
         {"Dosage may not be numeric only"}},
        {"a dosage of 61 characters",
         [](TfrmODMeds* d) {
             d->cboDosage->SetItemIndex(-1);
             d->cboDosage->SetText(std::string(61, 'X'));
         },
         {"Dosage may not exceed 60 characters"}},
        {"no dosage", [](TfrmODMeds* d) {
             d->cboDosage->SetItemIndex(-1);
             d->cboDosage->SetText("");
         },
         {"Dosage must be entered."}},
        {"comments with a caret", [](TfrmODMeds* d) { d->memComment->Lines()->SetText("one^two"); },
         {"Comments cannot contain a \"^\"."}},
        {"no route", [](TfrmODMeds* d) {
             d->cboRoute->SetItemIndex(-1);
             d->cboRoute->SetText("");
         },
         {"Route must be entered."}},
        {"a typed route not found", [](TfrmODMeds* d) {
             d->cboRoute->SetItemIndex(-1);
             d->cboRoute->SetText("BY EAR");
         },
         {"Route not found in the Medication Routes file."}},
        {"no schedule", [](TfrmODMeds* d) { d->SetSchedule(""); }, {"Schedule must be entered."}},
        {"a schedule the host cannot resolve", [](TfrmODMeds* d) { d->SetSchedule("Q5H"); },
         {"Unable to resolve non-standard schedule."}},
        {"a schedule of 71 characters", [](TfrmODMeds* d) { d->SetSchedule(std::string(71, 'Q')); },
         {"Schedule must be less than 70 characters."}},
        {"a schedule of 70 characters", [](TfrmODMeds* d) { d->SetSchedule(std::string(70, 'Q')); },
         {"Unable to resolve non-standard schedule."}},
        {"a malformed schedule", [](TfrmODMeds* d) { d->SetSchedule("-Q 4 H \"X\" PR N Q0"); },
         {"Schedule must not have quotemarks in it.", "Schedule must not have a dash at the beginning.",
          "Schedule must have only one space in it.", "Schedule cannot include PRN - use Comments to enter PRN.",
          "Schedule cannot be Q0"}},
        {"a leading point", [](TfrmODMeds* d) {
             d->cboDosage->SetItemIndex(-1);
             d->cboDosage->SetText(".5 TAB");
         },
         {"Dosage must have a leading numeric value"}},
        {"no pick-up", [](TfrmODMeds* d) { d->SetPickup(""); },
         {"A method for picking up the medication must be entered."}},
        {"refills 1a stop before the supply", [](TfrmODMeds* d) {
             d->txtRefills->SetText("1a");
             d->txtSupply->SetText("0");
         },
         {"Refills can only be a number"}},
        {"refills above the maximum", [](TfrmODMeds* d) { d->txtRefills->SetText("12"); },
         {"The number of refills must be in the range of 0 through 11"}},
        {"a quantity the host refuses", [](TfrmODMeds* d) { d->txtQuantity->SetText("-4"); },
         {"Unable to validate quantity."}},
        {"no days supply", [](TfrmODMeds* d) { d->txtSupply->SetText("   "); }, {"Days Supply is an invalid number."}},
        {"a days supply of 0", [](TfrmODMeds* d) { d->txtSupply->SetText("0"); },
         {"Days Supply may not be less than 1."}},
        {"a days supply of 91, its refills then beyond a year", [](TfrmODMeds* d) { d->txtSupply->SetText("91"); },
         {"The number of refills must be in the range of 0 through 3", "Days Supply may not be greater than 90."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODMeds* dialog = Lisinopril();
        c.Change(dialog);
        dialog->SetChanging(false);
        std::string errors;
        dialog->Validate(errors);
        std::string expected;
        // Joins the messages with line breaks between them and none at the end, which is the form
        // Validate gives.
        for (const std::string& m : c.Messages) expected += (expected.empty() ? "" : "\r\n") + m;
        EXPECT_EQ(errors, expected);
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedAcceptTest, NoMedicationAndAnInpatientScheduleTheItemNeeds) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    std::string errors;
    dialog->Validate(errors);
    // Tests the beginning alone, because an empty outpatient order has further messages after
    // these two.
    EXPECT_EQ(errors.rfind("Medication must be selected.\r\nDosage must be entered.", 0), 0u) << errors;
    delete dialog;
    FDialog = nullptr;
    // furosemide needs a schedule with its route and drug; the host is asked
    TfrmODMeds* inpatient = Furosemide();
    inpatient->SetSchedule("");
    inpatient->Validate(errors);
    EXPECT_EQ(errors, "Schedule must be entered.");
    // Whether a schedule is needed is the host's decision for the item, asked with the number 5211
    // first.
    EXPECT_EQ(Sent("QBWDXZ2 SCHREQ").back()[0], "5211");
    // Changes the rule in the store under the open dialog. The second Validate gives another
    // result, so the answer is asked for again and not kept from the first time.
    FHost.DataStore().Execute("UPDATE orderable_item SET schedule_required = 0 WHERE ien = 5211");
    inpatient->Validate(errors);
    EXPECT_EQ(errors, "") << "an inpatient item that needs none";
}

TEST_F(MedAcceptTest, ATypedRouteFoundIsRewrittenAndTheSupplyTrimmed) {
    TfrmODMeds* dialog = Lisinopril();
    // Clears the chosen route so that "ORAL" counts as typed. Validate looks it up, finds route 1
    // and rewrites the response to its number and short form, and the supply loses its blanks in
    // the same run. Validation therefore changes the order as well as checking it.
    dialog->cboRoute->SetItemIndex(-1);
    dialog->cboRoute->SetText("ORAL");
    dialog->txtSupply->SetText(" 30 ");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Response(*dialog, "ROUTE"), "1|PO");
    EXPECT_EQ(dialog->txtSupply->Text(), "30");
}

TEST_F(MedAcceptTest, TheComplexTabsStops) {
    struct Case {
        const char* Name;
        // Each row of a case becomes one grid row, and every row takes the default schedule of
        // SetRow.
        std::vector<std::array<std::string, 3>> Rows;  // dose, duration, conjunction
        std::string Message;
    };
    const Case cases[] = {
        {"a row without a conjunction", {{"10MG", "5 DAYS", ""}, {"5MG", "5 DAYS", ""}}, "Missing one or more conjunction."},
        {"THEN without a duration", {{"10MG", "", "THEN"}, {"5MG", "5 DAYS", ""}},
         "A duration is required when using \"Then\" as a sequence."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODMeds* dialog = Lisinopril();
        ToComplexTab(dialog);
        // Grid rows start at 1, and the counter moves on with each row written.
        int row = 1;
        for (const auto& [dose, duration, conjunction] : c.Rows) SetRow(dialog, row++, dose, duration, conjunction);
        dialog->ControlChange(dialog->grdDoses);
        // A supply of 0 would add a message of its own if the outpatient checks were reached. An
        // exact match with the one grid message proves that validation stopped before them.
        dialog->txtSupply->SetText("0");
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors, c.Message) << "and nothing of the outpatient checks";
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedAcceptTest, RefillsForADrugThatAllowsNoneAreRefused) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    ChooseMedication(dialog, "OXYCODONE TAB");
    PickDose(dialog, "5MG");
    // A pick-up is set so that its message does not join the one expected. The limit for this drug
    // is 0, so the range runs from 0 through 0 and any refill is too many.
    dialog->SetPickup("W");
    EXPECT_EQ(dialog->spnRefills->Max(), 0);
    dialog->txtRefills->SetText("2");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "The number of refills must be in the range of 0 through 0");
}

TEST_F(MedAcceptTest, TheLimitsOfAKeptDrugOutliveARefusedSave) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    ChooseMedication(dialog, "CLOZAPINE TAB");
    ASSERT_TRUE(IsClozapineOrder());
    PickDose(dialog, "25MG");
    ASSERT_EQ(dialog->txtSupply->Text(), "30");
    // Removing the pick-up makes the first validation fail for a reason that has nothing to do
    // with the drug's own limits.
    dialog->SetPickup("");
    dialog->txtSupply->SetText("45");
    dialog->UpdateRelated(false);
    // Set again after the recalculation, so that validation meets 45 days whatever that run left
    // in the box.
    dialog->txtSupply->SetText("45");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_NE(errors.find("A method for picking up the medication must be entered."), std::string::npos) << errors;
    // The mark belongs to the drug and not to one attempt at saving. If a refused save cleared it,
    // the next attempt would let 45 days through although the limit is 30.
    EXPECT_TRUE(IsClozapineOrder()) << "a refused save keeps the limits";
    dialog->SetPickup("W");
    // The pick-up is now given, and the supply is still 45. The second validation has to refuse it
    // by the drug's limit of 30 days, which shows that the limit outlived the first refusal.
    dialog->Validate(errors);
    EXPECT_NE(errors.find("For this medication Day Supply cannot be greater then 30"), std::string::npos) << errors;
}

}  // namespace zelt::test
