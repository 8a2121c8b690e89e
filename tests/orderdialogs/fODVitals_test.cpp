// "Vital Measurement Order" against the in-process host: the measurements and schedules from the
// store, the responses mirroring the five boxes, each validation message when its rule fails, the
// set-up from a quick order and from a saved order, the save, and the visit panel held while the
// dialog is open.
#include <gtest/gtest.h>

#include <functional>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODVitals.h"
#include "orders/fOrderDialogs.h"
#include "orders/uODBase.h"
#include "orders/uOrderDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

// The save test expects this number back among the parameters of the save call, so Open and that
// check have to share it.
constexpr int VitalsDialog = 131;
constexpr int NursingGroup = 10;
// IDs are text because SelectByID and ItemID work with strings; they are the first piece of a list
// entry, as in "392^PULSE".
const char* const BloodPressure = "391";
const char* const Pulse = "392";

}  // namespace

class VitalsOrder : public OrderDialogsTest {
protected:
    // Disposes of a dialog the test left open, so most tests here need no clean-up of their own.
    // It relies on frmODBase being null once a dialog has gone; a stale pointer there would be
    // deleted twice.
    ~VitalsOrder() override {
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
    }
    // Builds and sets up the dialog. Display group and dialog IEN are given before SetupDialog,
    // which loads the quick order or saved order that ID names; with OA_NEW the ID stays empty.
    TfrmODVitals* Open(int Action = OA_NEW, const std::string& ID = "") {
        SetOrderFormIDOnCreate(OD_VITALS);
        auto* dialog = new TfrmODVitals(ui::Application);
        // The form ID is a global read during construction, so it goes back to 0 at once and
        // cannot colour a form created later.
        SetOrderFormIDOnCreate(0);
        dialog->SetDisplayGroup(NursingGroup);
        dialog->SetDialogIEN(VitalsDialog);
        dialog->SetupDialog(Action, ID);
        // A set-up that aborts leaves the dialog unshown, but the pointer is still returned.
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // Pending messages are run first because closing is finished through the message queue, not
    // inside the click. Once this returns true, the pointer from Open must not be used again.
    bool Gone() {
        ui::Application->ProcessMessages();
        return frmODBase == nullptr;
    }
    // Selects by ID and then reports the change itself. The ASSERT leaves just this helper, so
    // after a failed pick the calling test still runs on.
    static void Pick(TfrmODVitals* Dialog, const std::string& ID) {
        ASSERT_GE(Dialog->cboMeasurement->SelectByID(ID), 0) << ID;
        Dialog->ControlChange();
    }
    // Entries come back raw, with the caret between ID and name, so a comparison covers both
    // pieces.
    static Lines Items(const TQBComboBox* Combo) {
        Lines items;
        for (int i = 0; i < Combo->Items()->Count(); ++i) items.push_back(Combo->Items()->Strings(i));
        return items;
    }
    // prompt=internal|external at instance 1, or "-" when there is none
    static std::string Answer(const TfrmODVitals* Dialog, const char* PromptID) {
        // A missing response gives "-", while one that exists with empty values would give "|", so
        // the two cases stay apart.
        const TResponse* r = Dialog->Responses()->FindResponseByName(PromptID, 1);
        return r ? r->IValue + "|" + r->EValue : "-";
    }
    // Starts from an empty string on every call, so no message carries over; an empty result means
    // the order passes.
    static std::string Errors(TfrmODVitals* Dialog) {
        std::string err;
        Dialog->Validate(err);
        return err;
    }
};

TEST_F(VitalsOrder, TheDialogOffersTheStoresMeasurementsAndSchedules) {
    // what the ward offers is the store's, in its order
    FHost.DataStore().Execute("UPDATE vitals_measurement SET seq = 9 WHERE orderable_ien = 391");
    // Sequence 0 should put Q15MIN ahead of the fixture's schedules. Both changes are made before
    // Open, since the dialog asks for its lists while opening.
    FHost.DataStore().Execute("INSERT INTO vitals_schedule (name, seq) VALUES ('Q15MIN', 0)");
    TfrmODVitals* dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Vital Measurement Order");
    EXPECT_EQ(dialog->FillerID(), "QB");
    // With sequence 9, blood pressure moves behind WEIGHT although its ID is the lowest, which
    // shows that the order follows the sequence and not the ID.
    EXPECT_EQ(Items(dialog->cboMeasurement),
              (Lines{"392^PULSE", "393^TEMPERATURE", "394^RESPIRATION", "395^WEIGHT", "391^BLOOD PRESSURE"}));
    EXPECT_EQ(Items(dialog->cboSchedule), (Lines{"Q15MIN", "Q2H", "Q4H", "Q8H", "DAILY", "ONCE"}));
    EXPECT_EQ(dialog->calStart->Text(), "Now");
    EXPECT_EQ(dialog->txtComment->Text(), "");
    EXPECT_EQ(dialog->ActiveControl(), dialog->cboMeasurement);
    EXPECT_EQ(CountOf("QBWDOR VMSLCT"), 1u);
}

// Every change writes the responses again from the boxes; a schedule typed that is not listed is
// kept as typed, a measurement typed that matches none gives no orderable.
TEST_F(VitalsOrder, TheResponsesMirrorTheBoxes) {
    TfrmODVitals* dialog = Open();
    Pick(dialog, Pulse);
    // No list entry stands behind this text, so internal and external value both end up as the
    // typed words.
    dialog->cboSchedule->SetText("Q3H WHILE AWAKE");
    // The combo's change is reported by hand. The stop date and comment below get no such call,
    // yet their answers appear, so setting their text is enough.
    dialog->ControlChange(dialog->cboSchedule);
    dialog->calStop->SetText("T+2");
    dialog->txtComment->SetText("Apical pulse");
    EXPECT_EQ(Answer(dialog, "ORDERABLE"), "392|PULSE");
    EXPECT_EQ(Answer(dialog, "SCHEDULE"), "Q3H WHILE AWAKE|Q3H WHILE AWAKE");
    EXPECT_EQ(Answer(dialog, "START"), "Now|Now");
    EXPECT_EQ(Answer(dialog, "STOP"), "T+2|T+2");
    EXPECT_EQ(Answer(dialog, "COMMENT"), "Apical pulse|Apical pulse");
    const std::string text = dialog->memOrder->Lines()->Text();
    EXPECT_NE(text.find("PULSE Q3H WHILE AWAKE"), std::string::npos) << text;
    EXPECT_NE(text.find("Apical pulse"), std::string::npos) << text;

    // emptied boxes take their answers away
    dialog->calStop->SetText("");
    dialog->txtComment->SetText("");
    EXPECT_EQ(Answer(dialog, "STOP"), "-");
    EXPECT_EQ(Answer(dialog, "COMMENT"), "-");
    // The selection is dropped before the text is set, leaving typed text with no entry behind it.
    // For the measurement that counts as nothing chosen, unlike the schedule.
    dialog->cboMeasurement->SetItemIndex(-1);
    dialog->cboMeasurement->SetText("HEART RATE");
    dialog->ControlChange(dialog->cboMeasurement);
    EXPECT_EQ(Answer(dialog, "ORDERABLE"), "-");
    EXPECT_EQ(Errors(dialog), "A measurement must be selected.");
}

// Each message comes when its own rule fails, and only then.
TEST_F(VitalsOrder, EachValidationMessageComesWhenItsRuleFails) {
    // One row of box contents with the full text Validate should give; an empty Expected means no
    // message.
    struct Case {
        const char* Name;
        bool Measurement;
        const char* Start;
        const char* Stop;
        const char* Expected;
    };
    // Equal times fail as well, so stop has to be strictly later than start. When two rules fail,
    // the messages are joined by CR LF in the order measurement, dates, with no line break at the
    // end.
    const Case cases[] = {
        {"all good", true, "NOW", "T+1", ""},
        {"no stop", true, "NOW", "", ""},
        {"no measurement", false, "NOW", "", "A measurement must be selected."},
        {"a start the box rejects", true, "NOTADATE", "", "The start date is not valid."},
        {"a stop the box rejects", true, "NOW", "SOMEDAY", "The stop date is not valid."},
        {"stop equal to start", true, "T+1@0800", "T+1@0800", "The stop date must be after the start date."},
        {"stop before start", true, "T+2", "T+1", "The stop date must be after the start date."},
        {"all of them", false, "T+2", "T+1", "A measurement must be selected.\r\nThe stop date must be after the start date."},
    };
    TfrmODVitals* dialog = Open();
    // One dialog serves all rows, so each row has to set measurement, start and stop, even to
    // empty; otherwise the row before would show through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialog->cboMeasurement->SetItemIndex(c.Measurement ? dialog->cboMeasurement->SelectByID(BloodPressure) : -1);
        if (!c.Measurement) dialog->cboMeasurement->SetText("");
        dialog->calStart->SetText(c.Start);
        dialog->calStop->SetText(c.Stop);
        EXPECT_EQ(Errors(dialog), c.Expected);
    }
}

TEST_F(VitalsOrder, AQuickOrderFillsAllFiveBoxesAndShowsItsTextAtOnce) {
    TfrmODVitals* dialog = Open(OA_QUICK, "507");
    EXPECT_EQ(dialog->cboMeasurement->ItemID(), BloodPressure);
    EXPECT_EQ(dialog->cboSchedule->Text(), "Q4H");
    // "NOW" in capitals is the quick order's own answer; an untouched new order shows "Now".
    EXPECT_EQ(dialog->calStart->Text(), "NOW");
    EXPECT_EQ(dialog->calStop->Text(), "T+2");
    EXPECT_EQ(dialog->txtComment->Text(), "Call for systolic over 160");
    // Read without any ControlChange from the test, so the set-up itself must have written the
    // order text.
    const std::string text = dialog->memOrder->Lines()->Text();
    EXPECT_NE(text.find("BLOOD PRESSURE Q4H"), std::string::npos) << text;
    EXPECT_NE(text.find("Call for systolic over 160"), std::string::npos) << text;
    EXPECT_EQ(Errors(dialog), "");
}

// Accepted, the order is saved with its answers; a copy of it comes back with them.
TEST_F(VitalsOrder, AnAcceptedOrderIsSavedAndACopyComesBackWithItsAnswers) {
    TfrmODVitals* dialog = Open();
    Pick(dialog, Pulse);
    dialog->cboSchedule->SetText("Q8H");
    dialog->ControlChange(dialog->cboSchedule);
    dialog->calStop->SetText("T+3");
    dialog->txtComment->SetText("Radial");
    dialog->cmdAccept->Click();
    const std::vector<Lines> saves = Sent("QBWDX SAVE");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0][3], "KJYXQB");
    EXPECT_EQ(saves[0][5], std::to_string(VitalsDialog));
    // The internal value is what gets saved: 392, not PULSE. The 1 after the comma is the
    // instance, the same one Answer looks up.
    EXPECT_EQ(SavedUnder("4,1"), Pulse);
    EXPECT_EQ(SavedUnder("761,1"), "Q8H");
    EXPECT_EQ(SavedUnder("6,1"), "Now");
    EXPECT_EQ(SavedUnder("7,1"), "T+3");
    EXPECT_EQ(SavedUnder("15,1"), "Radial");
    const std::string id = LastOrderIen() + ";1";
    // The first dialog must be gone before the copy opens, because both would use the one global
    // frmODBase.
    ASSERT_TRUE(Gone()) << "the dialog offers no other order";

    // A copy is asked for with "C" before the order's ID, so order 900 would be "C900;1".
    TfrmODVitals* copy = Open(OA_COPY, "C" + id);
    EXPECT_EQ(copy->cboMeasurement->ItemID(), Pulse);
    EXPECT_EQ(copy->cboSchedule->Text(), "Q8H");
    EXPECT_EQ(copy->calStop->Text(), "T+3");
    EXPECT_EQ(copy->txtComment->Text(), "Radial");
    EXPECT_EQ(Answer(copy, "SCHEDULE"), "Q8H|Q8H");
}

// The main window's visit panel, disabled while the dialog is open, comes back however it ends.
TEST_F(VitalsOrder, TheVisitPanelIsEnabledAgainHoweverTheDialogEnds) {
    class VisitFrame : public IChartFrame {
    public:
        int ChangeSource() const override { return 0; }
        void SelectTabOfPage(int) override {}
        bool Enabled() const override { return true; }
        bool Visible() const override { return true; }
        void SetVisitPanelEnabled(bool Value) override { Enabled_ = Value; }
        bool Enabled_ = true;
    } frame;
    SetChartFrame(&frame);
    // Two ways out: deleting an aborted dialog directly, and Quit, which has to pass through the
    // message queue before the panel is checked.
    const std::function<void(TfrmODVitals*)> ends[] = {
        [](TfrmODVitals* d) {
            d->SetAbortOrder(true);
            delete d;
        },
        [this](TfrmODVitals* d) {
            d->cmdQuit->Click();
            ASSERT_TRUE(Gone());
        },
    };
    for (const auto& end : ends) {
        TfrmODVitals* dialog = Open();
        EXPECT_FALSE(frame.Enabled_) << "disabled while the dialog is open";
        end(dialog);
        EXPECT_TRUE(frame.Enabled_);
    }
    // The frame is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetChartFrame(nullptr);
}

// The write-orders list's item opens this dialog for its form ID.
TEST_F(VitalsOrder, TheFormIDMakesTheVitalsDialog) {
    // Registration comes first, as MakeOrderDialog finds the class by form ID. It returns the base
    // type, hence the cast to prove which dialog was made.
    RegisterOrdersDialogs();
    TfrmODBase* dialog = MakeOrderDialog(OD_VITALS, ui::Application);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<TfrmODVitals*>(dialog), nullptr);
    dialog->SetAbortOrder(true);
    delete dialog;
}

}  // namespace zelt::test
