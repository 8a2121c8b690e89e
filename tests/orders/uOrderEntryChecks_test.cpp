// The order-entry controller's medication and clinic steps against the in-process host: a quick
// order opened for the user to complete, the refusals of a change and a transfer with the order's
// text, the drug test, the controlled-substance prescriber check of an order accepted without a
// window, the supply limits kept at auto-accept, the steering to the clinic form with its
// confirmation, the choice of a clinic location and a current visit, and the spoken notice of an
// order placed without a window.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/fPage.h"
#include "encounter/fEncnt.h"
#include "foundation/QBFn.h"
#include "orders/fODBase.h"
#include "orders/fODMisc.h"
#include "orders/rODMeds.h"
#include "orders/uOrderEntrySteps.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/RecordingReader.h"

namespace zelt::test {

namespace {

constexpr const char* Outpatient = "100002";  // ASHFORD,MYRA, seen in clinics
constexpr int Emergency = 31;                 // EMERGENCY DEPARTMENT, no clinic orders there
constexpr std::int64_t ExpiredDEA = 1216;     // RASK,HELENA: her registration ended on Jun 30, 2026

TOrderDelayEvent CurrentRelease() {
    TOrderDelayEvent event;
    event.EventType = 'C';
    return event;
}

}  // namespace

class OrderEntryChecks : public OrderDialogsTest {
protected:
    // The state of the medication checks is global, so it is reset on the way in as well as on the
    // way out. FOwner is the form the dialogs are opened under.
    OrderEntryChecks() {
        InitialOrderVariables();
        ResetMedicationChecks();
        FOwner = std::make_unique<ui::TForm>(nullptr);
        Encounter->SetProvider(1201);
    }
    // A dialog left open is aborted and deleted in this body, while FOwner still exists; the
    // members are destroyed after it. The lock, the order variables and DEAContext are then put
    // back for the next test.
    ~OrderEntryChecks() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        UnlockIfAble();
        ResetOrderVariables();
        ResetMedicationChecks();
        DEAContext = false;
    }
    // An order of JESSUP's in that status, with that text.
    void AddOrder(int Ien, const char* Status, const char* Text, int Orderable = 0) {
        // An Orderable of 0 is stored as NULL. Status and text are placed between single quotes as
        // they are, so they must not contain an apostrophe.
        FHost.DataStore().Execute(
            "INSERT INTO order_entry (ien, dfn, action, display_group, entered_by, entered_at, status, discontinue,"
            " delayed, controlled, flagged, locked_by, text, orderable_ien) VALUES (" +
            std::to_string(Ien) + ", 100013, 1, 'NURSING', 1201, datetime('now', 'localtime', '-1 days'), '" + Status +
            "', 0, 0, 0, 0, NULL, '" + Text + "', " + (Orderable ? std::to_string(Orderable) : "NULL") + ")");
    }
    // A quick order placed without a window, in the outpatient medications group, with its answers.
    void AddOutpatientQuickOrder(int Ien, const std::string& Answers) {
        FHost.DataStore().Execute(
            "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc, quick_level, refusal) VALUES (" +
            std::to_string(Ien) + ", 110, 'Quick " + std::to_string(Ien) + "', 0, 6, '', 1, '')");
        // Answers is one or more rows in brackets, in the order of the columns named here. Each
        // row starts with the quick order's own number and has NULL for order_ien, for example
        // (591, NULL, 4, 1, ...).
        FHost.DataStore().Execute(
            "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES " +
            Answers);
    }
    void SeenInTheClinic(int Location, double DaysAgo = 0) {
        SelectPatient(Outpatient);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(Location);
        // The days are taken off in the form that counts days and then turned back into the
        // host's. DaysAgo 2 makes a visit 48 hours old, which counts as past; 0 leaves it at the
        // present.
        Encounter->SetDateTime(DateTimeToWQDateTime(WQDateTimeToDateTime(WQNow()) - DaysAgo));
    }
    std::unique_ptr<ui::TForm> FOwner;
};

// The dialog opens beside the program instead of as a modal window, already filled with the quick
// order's answers. Nothing is saved until the user accepts it.
TEST_F(OrderEntryChecks, AQuickOrderAtLevelZeroOpensItsDialogWithItsAnswers) {
    // A modal window would halt the test waiting for an answer, so one that appears is reported as
    // a failure and cancelled.
    ui::TModalHandlerScope none([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "no modal window: " << Form.Caption();
        return ui::mrCancel;
    });
    EXPECT_TRUE(ActivateOrderDialog("506", CurrentRelease(), FOwner.get(), 4));
    auto* dialog = dynamic_cast<TfrmODMisc*>(uOrderDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible()) << "the user completes it";
    EXPECT_EQ(dialog->Responses()->EValueFor("COMMENT", 1), "With assistance");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "321");
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

// The letter before the order number selects the action, X for a change and T for a transfer. The
// box names the action, then the order's text with its line break turned into \r\n, then the
// reason.
TEST_F(OrderEntryChecks, AChangeOrATransferTheHostRefusesIsToldWithTheOrdersText) {
    AddOrder(5901, "DISCONTINUED", "AMBULATE TID\nWith assistance");
    struct Case {
        const char* id;
        const char* box;
    };
    const Case cases[] = {
        {"X5901;1", "Unable to Change Order: AMBULATE TID\r\nWith assistance\r\nThis order is no longer active."},
        {"T5901;1", "Unable to Transfer Order: AMBULATE TID\r\nWith assistance\r\nThis order is no longer active."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FBoxes.clear();
        EXPECT_FALSE(ActivateOrderDialog(c.id, CurrentRelease(), FOwner.get(), 1));
        EXPECT_EQ(FBoxes, Lines{c.box});
        EXPECT_EQ(uOrderDialog, nullptr);
    }
    // Counted over both cases: the host's refusal comes before the order is turned into a dialog.
    EXPECT_EQ(CountOf("QBWDXM1 BLDQRSP"), 0u) << "a refused order is not resolved";
}

// Orderable 342 is given a refusal in drug_test, and its message alone must reach the user. No
// validation call may follow, which shows that the drug test comes first.
TEST_F(OrderEntryChecks, ATransferTheDrugTestRefusesStopsBeforeTheActionIsValidated) {
    AddOrder(5902, "ACTIVE", "MORPHINE SULFATE TAB", 342);
    FHost.DataStore().Execute(
        "INSERT INTO drug_test (orderable_ien, caption, message) VALUES (342, 'Drug Restriction', 'Only the pain service may order it.')");
    EXPECT_FALSE(ActivateOrderDialog("T5902;1", CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(FBoxes, Lines{"Drug Restriction: Only the pain service may order it.\r\n"});
    ASSERT_EQ(Sent("QBALWORD ALLWORD").size(), 1u);
    // The order goes to the drug test as 5902, without its T and its ;1, together with the patient
    // and the provider.
    EXPECT_EQ(Sent("QBALWORD ALLWORD")[0], (Lines{Jessup, "5902", "E", "1201"}));
    EXPECT_EQ(CountOf("QBWDXA VALID"), 0u);
}

// No window opens, so the check on the provider has to happen while the order is accepted
// automatically. Cancel ends the order with nothing saved; Retry repeats the check with whoever is
// the provider by then.
TEST_F(OrderEntryChecks, AControlledSubstanceAcceptedWithoutAWindowNeedsAProviderWhoMaySignIt) {
    AddOutpatientQuickOrder(591, "(591, NULL, 4, 1, 'ORDERABLE', '342', 'MORPHINE SULFATE TAB')");
    const std::string head = "Order not completed: Order for controlled substance could not be completed.\r\n";
    const std::string retry = "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the current order.";
    struct Case {
        const char* name;
        std::int64_t provider;
        std::string box;
    };
    const Case cases[] = {
        {"an expired registration", ExpiredDEA,
         head + "Provider's DEA# expired on JUN 30,2026 and no QZ# is\r\nassigned. Provider is ineligible to sign the order." +
             retry},
        {"no registration", 1201,
         head + "Provider does not have a current, valid DEA# on record\r\nand is ineligible to sign the order." + retry},
    };
    // Cancel in both cases, so each gives exactly one box; Retry with an unchanged provider would
    // be asked again.
    FBoxAnswer = ui::mrCancel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FBoxes.clear();
        Encounter->SetProvider(c.provider);
        EXPECT_FALSE(ActivateOrderDialog("591", CurrentRelease(), FOwner.get(), 1));
        EXPECT_EQ(FBoxes, Lines{c.box});
        EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
        EXPECT_EQ(uOrderDialog, nullptr);
    }
    // Retry: the user picks a provider whose registration is current, and the order goes on
    FHost.DataStore().Execute(
        "INSERT INTO prescriber_dea (user_ien, dea_number, detox_number, address, smart_card) VALUES (1201, 'BT0123453', '', '', 0)");
    // User 1201 was refused in the loop above for having no registration. The row just inserted
    // gives him one, so it must not be added any earlier.
    Encounter->SetProvider(ExpiredDEA);
    FBoxes.clear();
    ui::TMessageBoxHandlerScope retryAs([&](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box.Caption + ": " + Box.Text);
        // The provider is changed before Retry is returned, because the repeated check reads the
        // encounter again.
        Encounter->SetProvider(1201);
        return ui::mrRetry;
    });
    EXPECT_TRUE(ActivateOrderDialog("591", CurrentRelease(), FOwner.get(), 1));
    // A single box shows that the second check passed without asking.
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
    // The saved answer is the drug itself, held under prompt 4, instance 1.
    EXPECT_EQ(SavedUnder("4,1"), "342");
}

// PassDrugTest notes that drug 343 has limits to keep, and ValidateDrugAutoAccept then measures
// the order against them: 30 days, a quantity of 30 and no refills. Each refused case exceeds
// exactly one limit, by 45 days, a quantity of 31 or 1 refill.
TEST_F(OrderEntryChecks, ADrugWhoseLimitsAreKeptIsNotAcceptedBeyondItsSupply) {
    struct Case {
        const char* name;
        int supply;
        double quantity;
        int refills;
        bool accepted;
        Lines boxes;
    };
    const Case cases[] = {
        {"within its limits", 30, 30, 0, true, {}},
        {"a longer supply", 45, 30, 0, false, {"Cannot Save Error: For this medication Day Supply cannot be greater then 30"}},
        {"a larger quantity", 30, 31, 0, false, {"Cannot Save Error: For this medication Quantity cannot be greater then 30"}},
        {"a refill", 30, 30, 1, false, {"Cannot Save Error: For this medication Refills cannot be greater then 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FBoxes.clear();
        // Needed in each pass, since a refusal ends the capture and the next order would otherwise
        // be accepted without a check.
        ASSERT_TRUE(PassDrugTest(343, "N", false));
        ASSERT_TRUE(IsClozapineOrder());
        // Refills come before the quantity in this call, the reverse of their order in the case
        // table.
        EXPECT_EQ(ValidateDrugAutoAccept("9001", "1^", "DAILY^", "~^", 343, c.supply, c.refills, c.quantity), c.accepted);
        EXPECT_EQ(FBoxes, c.boxes);
        EXPECT_EQ(IsClozapineOrder(), c.accepted) << "a refusal ends the capture";
    }
    EXPECT_EQ(Sent("QBWDXZ1 DFLTSPLY").back(), (Lines{"1^", "DAILY^", Jessup, "9001", "343"}));
    // a drug whose limits are not kept is not asked about
    const size_t asked = Sent("QBWDXZ1 DFLTSPLY").size();
    // Drug 342 passes the test without starting a capture, so 90 days and 5 refills are accepted
    // and the host is not asked for limits.
    ASSERT_TRUE(PassDrugTest(342, "N", false));
    EXPECT_TRUE(ValidateDrugAutoAccept("9002", "1^", "DAILY^", "~^", 342, 90, 5, 90));
    EXPECT_EQ(Sent("QBWDXZ1 DFLTSPLY").size(), asked);
}

// The warning is shown for each order, but its text is fetched from the host once and kept: two
// boxes, one call.
TEST_F(OrderEntryChecks, TheInpatientWarningOfADrugWhoseLimitsAreKeptIsReadOnce) {
    EXPECT_TRUE(PassDrugTest(343, "N", true));
    EXPECT_TRUE(PassDrugTest(343, "N", true));
    EXPECT_FALSE(IsClozapineOrder()) << "an inpatient's order has no supply to limit";
    EXPECT_EQ(FBoxes, (Lines{"Inpatient Drug Warning: Check the absolute neutrophil count before each dispense.",
                             "Inpatient Drug Warning: Check the absolute neutrophil count before each dispense."}));
    EXPECT_EQ(CountOf("QBDDPAPI CLOZMSG"), 1u);
    // asked only whether the limits are kept, nothing is shown
    FBoxes.clear();
    // The last argument asks only whether the limits are kept, so the answer comes back without
    // the warning.
    EXPECT_TRUE(PassDrugTest(343, "N", true, true));
    EXPECT_TRUE(FBoxes.empty());
}

// Dialog 108 is resolved first. Where the location takes clinic orders, 112 is resolved in its
// place and the user is asked to confirm; elsewhere 108 goes on alone and ends with no dialog
// available. The location decides this, not whether the patient is an inpatient.
TEST_F(OrderEntryChecks, InpatientMedicationsTakeTheClinicFormWhereClinicOrdersAreWritten) {
    const std::string confirm =
        "Clinic Location: You are about to enter a Clinic Medication order.  Are you sure this is what you want to do?";
    // the inpatient medication dialog is left out here
    WithoutOlderMedDialogs older;
    const std::string notHere = "Order Dialog Not Available: The order dialog for this selection is not available.";
    struct Case {
        const char* name;
        const char* dfn;
        int location;
        char eventType;  // orders for release now
        const char* secondInput;  // what is resolved again, '' when nothing is
        Lines boxes;
    };
    const Case cases[] = {
        {"an outpatient in a clinic for clinic orders", Outpatient, BlueClinic, 'C', "112", {confirm}},
        {"an inpatient seen in that clinic", Jessup, BlueClinic, 'C', "112", {confirm}},
        {"an inpatient on the ward", Jessup, NorthWard, 'C', "", {notHere}},
        {"an outpatient at a place without clinic orders", Outpatient, Emergency, 'C', "", {notHere}},
    };
    ui::TMessageBoxHandlerScope answers([&](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box.Caption + ": " + Box.Text);
        // No to the clinic question ends the order right after it, so no further box follows in
        // the first two cases.
        return Box.Caption == "Clinic Location" ? ui::mrNo : ui::mrOk;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This selects the outpatient whatever the case says; the block below then replaces him
        // for the inpatient cases.
        SeenInTheClinic(c.location);
        if (std::string(c.dfn) == Jessup) {
            SelectPatient(Jessup);
            Encounter->SetProvider(1201);
            Encounter->SetLocation(c.location);
            Encounter->SetDateTime(WQNow());
        }
        const size_t before = Sent("QBWDXM1 BLDQRSP").size();
        // Emptied after the patient and the visit are set, so that the boxes compared below come
        // from the order alone.
        FBoxes.clear();
        TOrderDelayEvent event = CurrentRelease();
        event.EventType = c.eventType;
        EXPECT_FALSE(ActivateOrderDialog("108", event, FOwner.get(), 1)) << "No ends it, and 130 opens nothing here";
        std::vector<Lines> resolved = Sent("QBWDXM1 BLDQRSP");
        // Drops the calls of the earlier passes, so that index 0 is the first dialog resolved in
        // this one.
        resolved.erase(resolved.begin(), resolved.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_FALSE(resolved.empty());
        EXPECT_EQ(resolved[0][0], "108");
        if (*c.secondInput) {
            // Stops here if the second resolution is missing, since the next line reads it.
            ASSERT_EQ(resolved.size(), 2u);
            EXPECT_EQ(resolved[1][0], c.secondInput);
        } else {
            EXPECT_EQ(resolved.size(), 1u);
        }
        EXPECT_EQ(FBoxes, c.boxes);
    }
}

// The clinic itself would do; it is the event, an admission of type 'A', that refuses the order.
// Dialog 112 is asked for directly, so no confirmation comes before the refusal.
TEST_F(OrderEntryChecks, AClinicOrderIsRefusedOnADelayedEvent) {
    SeenInTheClinic(BlueClinic);
    TOrderDelayEvent event;
    event.EventType = 'A';
    event.EventIFN = 41;
    event.EventName = "Admit to Medicine";
    EXPECT_FALSE(ActivateOrderDialog("112", event, FOwner.get(), 1));
    EXPECT_EQ(FBoxes, Lines{"Clinic Medication: You cannot place a clinic medication order during a delayed ordering session."});
}

// Saying Yes to the clinic form leads on to the visit check. The visit is two days old, so the
// user is asked about the date, and declining shows a hint without stopping the order.
TEST_F(OrderEntryChecks, AConfirmedClinicOrderAtACurrentVisitGoesOn) {
    SeenInTheClinic(BlueClinic, 2);
    WithoutOlderMedDialogs older;
    // a past visit is kept when the user says so: the hint is shown and the order still goes on
    ui::TMessageBoxHandlerScope answers([&](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box.Caption + ": " + Box.Text);
        // The clinic question gets Yes. Other boxes get their default button, or OK when they have
        // none.
        return Box.Caption == "Clinic Location" ? ui::mrYes : Box.DefaultButton != ui::mrNone ? Box.DefaultButton : ui::mrOk;
    });
    EXPECT_FALSE(ActivateOrderDialog("108", CurrentRelease(), FOwner.get(), 1)) << "form 1444 opens nothing here";
    // The boxes come in a fixed order: the clinic confirmation, the question about the past date,
    // the hint, and the notice that no dialog is available.
    ASSERT_EQ(FBoxes.size(), 4u);
    EXPECT_EQ(FBoxes[3], "Order Dialog Not Available: The order dialog for this selection is not available.");
    EXPECT_EQ(FBoxes[1], "Incomplete Information: You currently have a past date selected for this visit. Do you want to "
                         "select a current date?");
    // Searching backwards from position 0 matches only at the start, so this compares the
    // beginning of a long text.
    EXPECT_EQ(FBoxes[2].rfind("Clinic Order: If this medication has been already administered by the clinician", 0), 0u)
        << FBoxes[2];
}

// Sets up the two kinds of window that the choice of a clinic meets: message boxes, and the visit
// dialog. GetClinicLocation returns true when the order must be aborted, so true is the refusal in
// these tests.
class ClinicLocation : public OrderEntryChecks {
protected:
    // Questions are answered with FQuestionAnswer, warnings with OK.
    ui::TModalResult FQuestionAnswer = ui::mrYes;
    // A box with more than one button counts as a question. The answer is read when the box
    // appears, so a test can change FQuestionAnswer between calls.
    ui::TMessageBoxHandlerScope FAnswers{[this](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box.Caption + ": " + Box.Text);
        return Box.Buttons.size() > 1 ? FQuestionAnswer : Box.Buttons.front();
    }};
    // The visit dialog's answer: that location now, or Cancel when Location is 0.
    ui::TModalHandlerScope VisitChosen(int Location) {
        // The handler works as long as the returned object lives, so the caller has to keep it in
        // a variable. A window is counted before it is answered, cancelled ones included.
        return ui::TModalHandlerScope([this, Location](ui::TCustomForm& Form) {
            ++FVisits;
            auto* form = dynamic_cast<TfrmEncounter*>(&Form);
            if (!form || Location == 0) return ui::mrCancel;
            // The fields are filled in directly, as the form would have them after the user chose
            // and pressed OK, with the present moment as the visit's date.
            form->FLocation = Location;
            form->FDateTime = WQNow();
            form->OKPressed = true;
            return ui::mrOk;
        });
    }
    int FVisits = 0;
};

// Starts from a visit on a ward. Declining keeps the ward, a clinic takes its place, and a second
// ward is turned down with a switch back to the first.
TEST_F(ClinicLocation, AWardVisitAsksForAClinicAndSwitchesBackWhenNoneIsChosen) {
    struct Case {
        const char* name;
        ui::TModalResult answer;
        int chosen;
        bool aborts;
        int locationAfter;
        Lines boxes;
    };
    const std::string ask =
        "Incomplete Information: For this type of order a clinic location must be selected. You may also want to "
        "choose a current date and time (not older than 24 hours).  Would you like to continue?";
    // The first case has a clinic ready to be chosen, yet the location stays at the ward: after
    // No, the choice is not used.
    const Case cases[] = {
        {"No", ui::mrNo, BlueClinic, true, NorthWard, {ask}},
        {"a clinic chosen", ui::mrYes, BlueClinic, false, BlueClinic, {ask}},
        {"another ward chosen", ui::mrYes, SouthWard, true, NorthWard,
         {ask, "Incomplete Information: A clinic location was not selected. Switching back to original location and "
               "aborting order process."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each pass, because the case with a clinic leaves the encounter there and the
        // next one has to begin on the ward.
        SeenInTheClinic(NorthWard);
        FBoxes.clear();
        FQuestionAnswer = c.answer;
        ui::TModalHandlerScope visit = VisitChosen(c.chosen);
        EXPECT_EQ(GetClinicLocation(), c.aborts);
        EXPECT_EQ(Encounter->Location(), c.locationAfter);
        EXPECT_EQ(FBoxes, c.boxes);
    }
}

// The emergency department is refused outright: one box and an abort, with no offer to choose
// another place.
TEST_F(ClinicLocation, APlaceNotDesignatedForClinicOrdersAborts) {
    SeenInTheClinic(Emergency);
    EXPECT_TRUE(GetClinicLocation());
    EXPECT_EQ(FBoxes, Lines{"Incomplete Information: You have selected a location that has not been designated for "
                            "Clinic Orders; this medication may not be ordered for the current location. Please contact "
                            "Pharmacy Service if you feel that this is not correct."});
}

// The first order moves the visit from the ward to a clinic and sets the ward aside. A later order
// that aborts must stay where it is, at the emergency department, and not bring back that ward.
TEST_F(ClinicLocation, ALaterOrderNeverGoesBackToTheVisitAnEarlierOneKeptAside) {
    SeenInTheClinic(NorthWard);
    {
        // The block ends the visit handler before the second order, which has no choice to make.
        ui::TModalHandlerScope visit = VisitChosen(BlueClinic);
        ASSERT_FALSE(GetClinicLocation());
    }
    ASSERT_EQ(Encounter->Location(), BlueClinic);
    // the next order is written where clinic orders are not: it aborts where it is
    Encounter->SetLocation(Emergency);
    FBoxes.clear();
    EXPECT_TRUE(GetClinicLocation());
    EXPECT_EQ(Encounter->Location(), Emergency) << "the ward of the earlier order must not come back";
}

// After a new date is chosen the check starts over with the new visit. That visit is current and
// in a clinic, so there is one question and one visit dialog, and the order goes on.
TEST_F(ClinicLocation, ChoosingACurrentDateAsksAgainFromTheStart) {
    SeenInTheClinic(BlueClinic, 2);
    ui::TModalHandlerScope visit = VisitChosen(BlueClinic);
    EXPECT_FALSE(GetClinicLocation());
    EXPECT_EQ(FVisits, 1);
    EXPECT_EQ(FBoxes, Lines{"Incomplete Information: You currently have a past date selected for this visit. Do you "
                            "want to select a current date?"});
    // The new visit is less than a day old, where it began two days back.
    EXPECT_GT(WQDateTimeToDateTime(Encounter->DateTime()), rtl::Now() - 1);
}

}  // namespace zelt::test

// ---- With a screen reader

namespace zelt::test {

namespace {

// The reader is a member of this class, so it is set up once the host session and the order
// variables of the base classes are in place.
class OrderEntrySpoken : public OrderEntryChecks {
protected:
    TRecordingReader FReader{"zelt-orders-reader", ZELT_TEST_READER_PLUGIN};
};

}  // namespace

TEST_F(OrderEntrySpoken, AQuickOrderPlacedWithoutAWindowIsSpoken) {
    // Without an active reader nothing would be spoken, and the silence expected of the second
    // order would prove nothing.
    ASSERT_TRUE(ScreenReaderSystemActive());
    // Drops what was spoken before the order, so that the comparison covers the order alone.
    FReader.ClearLog();
    ASSERT_TRUE(ActivateOrderDialog("503", CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(FReader.Spoken(), Lines{"Auto Accept Quick Order Patient Care placed."});
    // one the host will not order is not spoken of
    FReader.ClearLog();
    // Quick order 505 fails before it is placed, so the notice must depend on the result and not
    // on the attempt.
    EXPECT_FALSE(ActivateOrderDialog("505", CurrentRelease(), FOwner.get(), 1));
    EXPECT_TRUE(FReader.Spoken().empty());
}

}  // namespace zelt::test

namespace zelt::test {

// The two quick orders differ in their schedule: Q3.5H is not a standard one, DAILY is. The first
// must fall back to its dialog with nothing saved, while the second is placed at once.
TEST_F(OrderEntryChecks, AnInpatientQuickOrderWithANonStandardScheduleOpensItsDialog) {
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc, quick_level, refusal) VALUES"
        " (593, 110, 'Odd schedule', 0, 5, '', 1, ''), (594, 110, 'Daily', 0, 5, '', 1, '')");
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (593, NULL, 4, 1, 'ORDERABLE', '321', 'AMBULATE TID'), (593, NULL, 12, 1, 'SCHEDULE', 'Q3.5H', 'Q3.5H'),"
        " (594, NULL, 4, 1, 'ORDERABLE', '321', 'AMBULATE TID'), (594, NULL, 12, 1, 'SCHEDULE', 'DAILY', 'DAILY')");
    EXPECT_TRUE(ActivateOrderDialog("593", CurrentRelease(), FOwner.get(), 1));
    // This box has no caption, so the recorded text starts with the colon.
    EXPECT_EQ(FBoxes, Lines{": The order contains invalid non-standard schedule."});
    ASSERT_NE(uOrderDialog, nullptr) << "the user completes it in its dialog";
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    EXPECT_FALSE(NSSchedule) << "cleared once the dialog is shown";
    // The first dialog is closed by hand before the second order, whose check that no dialog is
    // open would otherwise find this one.
    uOrderDialog->SetAbortOrder(true);
    delete uOrderDialog;
    // a standard schedule is placed without a window
    FBoxes.clear();
    EXPECT_TRUE(ActivateOrderDialog("594", CurrentRelease(), FOwner.get(), 1));
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(uOrderDialog, nullptr);
    // The count covers the whole test, so this single save belongs to 594.
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
}

}  // namespace zelt::test
