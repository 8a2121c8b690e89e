// "Order a Lab Test" against the in-process host's laboratory: the new-order set-up, choosing a
// test, each collection type with its time control and default, the typed collection times,
// the pickers it opens, the comment panels, the edit, copy and quick-order set-ups, the responses
// saved, every validation message, the duration rules and the changed-orders report.
#include <gtest/gtest.h>

#include <functional>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fLabCollTimes.h"
#include "orderdialogs/fODLab.h"
#include "orderdialogs/fODLabImmedColl.h"
#include "orderdialogs/fODLabOthCollSamp.h"
#include "orders/rODLab.h"
#include "orders/uODBase.h"
#include "orders/uOrderDialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The dialog and display group that Open hands to each order dialog it creates. Both must exist in
// the data the constructor loads, or SetupDialog has no definition to work from.
constexpr int LabDialog = 103;
constexpr int LabGroup = 2;
constexpr int CoronaryCare = 13;   // places one-time lab orders only

}  // namespace

// Drives the lab order dialog without a user. Tests call Open, then the Choose, CollectBy and
// Schedule helpers, then read the controls, the responses or Errors. A test that opens several
// dialogs aborts and deletes each before the next; the last one may be left to the destructor.
class LabOrder : public OrderDialogsTest {
protected:
    // ServerVars lives at namespace level and outlives a dialog, so it is cleared here and again
    // in the destructor. Otherwise the state one test leaves there would change the defaults
    // another test expects.
    LabOrder() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
        fODLab::ServerVars = {};
    }
    // Cleans up the dialog a test left open. A test that deletes its own dialog relies on
    // frmODBase being null by now, since a stale pointer would be deleted twice. The order is
    // marked aborted first, so that closing does not treat it as one still to be placed.
    ~LabOrder() override {
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        fODLab::ServerVars = {};
    }

    // The form ID has to be set before the constructor runs and is put back to 0 straight after,
    // so that a form created later does not pick it up. Key variables, display group and dialog
    // number must be in place before SetupDialog, which builds on them. A set-up that aborts is
    // returned unshown, so callers opening a saved or quick order check AbortOrder first.
    TfrmODLab* Open(int Action = OA_NEW, const std::string& ID = "", const std::string& KeyVariables = "") {
        SetOrderFormIDOnCreate(OD_LAB);
        auto* dialog = new TfrmODLab(ui::Application);
        SetOrderFormIDOnCreate(0);
        dialog->SetKeyVariables(KeyVariables);
        dialog->SetDisplayGroup(LabGroup);
        dialog->SetDialogIEN(LabDialog);
        dialog->SetupDialog(Action, ID);
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // The list starts with only part of the tests. If the ID is not among the loaded rows,
    // SelectByID returns a negative index, and InitLongList loads the rows around the name before
    // the second try. The select handler is then called directly, which fills sample, specimen,
    // urgency and responses.
    static void Choose(TfrmODLab* Dialog, const std::string& Name, const std::string& ID) {
        if (Dialog->cboAvailTest->SelectByID(ID) < 0) {
            Dialog->cboAvailTest->InitLongList(Name);
            Dialog->cboAvailTest->SelectByID(ID);
        }
        // A fatal assertion leaves only this helper, not the calling test. After a wrong ID the
        // test runs on with no test chosen, so the first failure reported is the one to read.
        ASSERT_EQ(Dialog->cboAvailTest->ItemID(), ID) << Name;
        Dialog->cboAvailTestSelect(Dialog->cboAvailTest);
    }
    // Fails if the type is not offered for the current test and sample, as SelectByID then returns
    // a negative index. The change handler swaps the time control and sets its default, so a time
    // has to be typed after this call, not before.
    static void CollectBy(TfrmODLab* Dialog, const std::string& Code) {
        ASSERT_GE(Dialog->cboCollType->SelectByID(Code), 0) << Code;
        Dialog->cboCollTypeChange();
    }
    // Takes the schedule's ID, not its name. In the loaded data 1 is ONE TIME, 2 is daily, 3 every
    // 8 hours, 4 every 6 hours and 5 every 7 days. The change handler also enables or disables the
    // duration box.
    static void Schedule(TfrmODLab* Dialog, const std::string& IEN) {
        ASSERT_GE(Dialog->cboFrequency->SelectByID(IEN), 0) << IEN;
        Dialog->cboFrequencyChange();
    }
    // Runs the dialog's own check and returns its messages joined by line breaks; an empty string
    // means the order passes. A lab collect order that passes can open the Changed Orders report,
    // so such a call needs a modal handler in scope.
    static std::string Errors(TfrmODLab* Dialog) {
        std::string err;
        Dialog->Validate(err);
        return err;
    }
    static Lines Rows(const TQBComboBox* Combo) { return LinesOf(*Combo->Items()); }
    // Answers every modal form: the report box's caption and text are kept, others are cancelled.
    ui::TModalHandler KeepReport() {
        // The handler captures the fixture, so it must not be used after the test ends. Its answer
        // is mrCancel for whatever form appears, while the captions pile up in FForms in the order
        // the forms were shown.
        return [this](ui::TCustomForm& Form) {
            FForms.push_back(Form.Caption());
            // The cast gives null for a form that is not a report box, and FReport then keeps the
            // text of the last report seen.
            if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) FReport = box->memReport->Lines()->Text();
            return ui::mrCancel;
        };
    }

    // Grows over the whole test. A loop that expects no form in a given pass must clear it at the
    // start of that pass.
    Lines FForms;
    std::string FReport;
};

TEST_F(LabOrder, ANewOrderOffersTheShortListTheSitesCollectionTypeAndAOneTimeSchedule) {
    TfrmODLab* dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Order a Lab Test");
    EXPECT_EQ(dialog->FillerID(), "ZW");
    EXPECT_EQ(dialog->Responses()->Dialog(), "ZW OTHER LAB TESTS");
    const Lines tests = Rows(dialog->cboAvailTest);
    // Six short-list tests and the separator make seven rows. The size is asserted first because
    // the lines below index up to row 6.
    ASSERT_GE(tests.size(), 7u);
    EXPECT_EQ(Lines(tests.begin(), tests.begin() + 6),
              (Lines{"404^BASIC METABOLIC PANEL", "405^COMPLETE BLOOD COUNT", "403^GLUCOSE", "402^POTASSIUM",
                     "401^SODIUM", "407^TROPONIN I"}));
    EXPECT_EQ(Piece(tests[6], '^', 1), "") << "the separator under the short list";
    EXPECT_EQ(dialog->cboCollType->ItemID(), "LC") << "the site's default";
    EXPECT_TRUE(dialog->cboCollTime->Visible());
    EXPECT_FALSE(dialog->calCollTime->Visible());
    EXPECT_EQ(dialog->cboFrequency->DisplayText(dialog->cboFrequency->ItemIndex()), "ONE TIME");
    EXPECT_TRUE(dialog->cboFrequency->Enabled());
    EXPECT_FALSE(dialog->txtDays->Enabled());
    // The default urgency is known before a test is chosen. The same 9 turns up in the urgency box
    // and the URGENCY response once one is.
    EXPECT_EQ(fODLab::uDfltUrgency, 9);
    EXPECT_EQ(dialog->lblTestName->Caption(), "");
    EXPECT_TRUE(dialog->pnlHide->Visible());
    EXPECT_FALSE(dialog->lblReqComment->Visible());
}

TEST_F(LabOrder, AWardPlacingOneTimeOrdersOnlyFixesHowOften) {
    // The location is set before Open because the ward's rule is applied while the dialog is being
    // set up.
    Encounter->SetLocation(CoronaryCare);
    TfrmODLab* dialog = Open();
    EXPECT_FALSE(dialog->cboFrequency->Enabled());
    EXPECT_FALSE(dialog->lblFrequency->Enabled());
    EXPECT_EQ(dialog->cboFrequency->DisplayText(dialog->cboFrequency->ItemIndex()), "ONE TIME");
    // A disabled box is not reached by Tab, so the extra label has to carry both the prompt and
    // the fixed value in its caption.
    EXPECT_EQ(dialog->Frequencylbl508->Caption(), "How Often?. Read Only. Value is ONE TIME");
    // Choosing a test resets many controls. The fixed schedule must survive that and still reach
    // the responses as ID 1.
    Choose(dialog, "SODIUM", "401");
    EXPECT_EQ(dialog->cboFrequency->DisplayText(dialog->cboFrequency->ItemIndex()), "ONE TIME");
    EXPECT_EQ(dialog->Responses()->IValueFor("SCHEDULE", 1), "1");
}

TEST_F(LabOrder, AnOrderDelayedUntilAnEventTakesTheDefaultsAndLimitsOfTheEventsLocation) {
    // Location 13 on the event replaces the encounter's location. An event with location 0 names
    // none, and the requests then go out for NorthWard.
    struct Case {
        const char* Location;
        int Expected;   // the location the definition and the limits are asked for
        bool OneTimeOnly;
    } cases[] = {{"13", CoronaryCare, true}, {"0", NorthWard, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Location);
        FHost.DataStore().Execute(std::string("UPDATE release_event SET order_location = ") + c.Location +
                                  ", order_division = 1 WHERE ien = 42");
        // Requests accumulate over both passes, so the count is taken before Open. One more
        // afterwards proves that this dialog asked for the definition exactly once.
        const size_t before = Sent("QBWDZW32 DEF").size();
        // Event ID and type are read while the dialog is created, so they are set just before Open
        // and cleared just after. Left set, they would make the dialog of the next pass an event
        // order too.
        SetOrderEventIDOnCreate(42);
        SetOrderEventTypeOnCreate('T');
        TfrmODLab* dialog = Open();
        SetOrderEventIDOnCreate(0);
        SetOrderEventTypeOnCreate('\0');
        const std::vector<Lines> sent = Sent("QBWDZW32 DEF");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()[0], std::to_string(c.Expected));
        EXPECT_EQ(sent.back()[1], "1") << "the event's division";
        EXPECT_EQ(dialog->cboFrequency->Enabled(), !c.OneTimeOnly);
        // The limit on days ahead must be asked for the same location as the definition. Otherwise
        // a delayed order would be checked against the rules of the wrong ward.
        EXPECT_EQ(Sent("QBWDZW32 MAXDAYS").back()[0], std::to_string(c.Expected));
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, TheKeyVariablesChooseTheCollectionTypeDateScheduleAndUrgency) {
    // collection type ^ sample ^ specimen ^ date ^ urgency ^ schedule name
    TfrmODLab* dialog = Open(OA_NEW, "", "WC^2^^T+1@0900^10^DAILY");
    EXPECT_EQ(dialog->cboCollType->ItemID(), "WC");
    EXPECT_EQ(dialog->cboFrequency->ItemID(), "2");
    EXPECT_TRUE(dialog->txtDays->Enabled()) << "a continuous schedule asks how long";
    // POTASSIUM would take sample 1 and urgency 9 by itself, so the 2 and the 10 found below can
    // only come from the key.
    Choose(dialog, "POTASSIUM", "402");
    EXPECT_EQ(dialog->cboCollSamp->ItemID(), "2") << "the key's sample";
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "10") << "the key's urgency";
    EXPECT_EQ(dialog->cboCollType->ItemID(), "WC");
    EXPECT_EQ(dialog->calCollTime->Text(), "T+1@0900") << "the key's date";
    EXPECT_EQ(dialog->Responses()->IValueFor("SCHEDULE", 1), "2");
}

TEST_F(LabOrder, ChoosingATestFillsItsSampleSpecimenUrgencyAndTheOrderText) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "POTASSIUM", "402");
    EXPECT_EQ(dialog->lblTestName->Caption(), "POTASSIUM");
    // The list holds just the test's own samples here. The row with ID 0 that opens the sample
    // picker appears only for a user holding the ZWLAB key.
    EXPECT_EQ(Rows(dialog->cboCollSamp), (Lines{"1^BLOOD (RED)", "2^SERUM (GOLD)"})) << "no Other... without ZWLAB";
    EXPECT_EQ(dialog->cboCollSamp->ItemID(), "1");
    EXPECT_EQ(dialog->cboSpecimen->ItemID(), "70");
    EXPECT_FALSE(dialog->cboSpecimen->Enabled()) << "the sample brings its specimen";
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
    EXPECT_TRUE(dialog->cboCollSamp->Enabled());
    EXPECT_EQ(dialog->cboCollType->ItemID(), "LC");
    EXPECT_EQ(dialog->cboCollTime->ItemIndex(), 0) << "the first routine time";
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("Do not draw above an IV line."), std::string::npos)
        << "the general ward instructions";
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("plain red-top tube"), std::string::npos)
        << "then the sample's";
    TResponses* r = dialog->Responses();
    EXPECT_EQ(r->IValueFor("ORDERABLE", 1), "402");
    EXPECT_EQ(r->EValueFor("SAMPLE", 1), "BLOOD");
    EXPECT_EQ(r->EValueFor("SPECIMEN", 1), "BLOOD");
    EXPECT_EQ(r->IValueFor("URGENCY", 1), "9");
    EXPECT_EQ(r->IValueFor("COLLECT", 1), "LC");
    // An ID in the time list carries one leading character that the START response is sent
    // without, hence the substr(1).
    EXPECT_EQ(r->IValueFor("START", 1), dialog->cboCollTime->ItemID().substr(1));
    EXPECT_EQ(r->IValueFor("SCHEDULE", 1), "1");
    // The duration box is disabled for a one-time schedule, and the response must be empty as
    // well, not a leftover value.
    EXPECT_EQ(r->IValueFor("DAYS", 1), "") << "not sent for a one-time order";
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("POTASSIUM"), std::string::npos);
}

// Keys as the window system delivers them: Tab from the list with another test in it chooses the
// test, and the focus then goes on to the control after the list, the test's instructions; Tab from
// them hides them and reaches the sample.
TEST_F(LabOrder, LeavingTheListForAnotherTestGoesOnToItsInstructionsAndThenToTheSample) {
    TfrmODLab* dialog = Open();
    // Keyboard focus is only meaningful in a window that is on screen and active, so both are
    // established before a key is sent.
    ASSERT_TRUE(ui::test::WaitUntilOnScreen(dialog));
    ui::test::ReportWindowActivated(dialog);
    EXPECT_EQ(dialog->pnlMessage->TabOrder(), dialog->cboAvailTest->TabOrder() + 1)
        << "the instructions are read right after the list";
    // Waits instead of looking once, because focus can arrive after further messages. A child
    // counts as the control itself, since the combo box keeps the focus in its inner edit box.
    auto focusIn = [&](ui::TWinControl* Control) {
        return ui::test::WaitFor([&] {
            ui::TWinControl* at = ui::test::KeyboardFocusControl();
            return at && (at == Control || Control->ContainsControl(at));
        });
    };
    dialog->cboAvailTest->EditBox()->SetFocus();  // where a test's name is typed
    ASSERT_TRUE(focusIn(dialog->cboAvailTest));
    // The test is selected without calling the select handler, so that leaving the list is what
    // chooses it. Using Choose here would do the work before Tab is pressed.
    if (dialog->cboAvailTest->SelectByID("402") < 0) {
        dialog->cboAvailTest->InitLongList("POTASSIUM");
        dialog->cboAvailTest->SelectByID("402");
    }
    ASSERT_EQ(dialog->cboAvailTest->ItemID(), "402");
    ui::test::PressKeyInWindow(dialog, ui::VK_TAB);
    // The move to the instructions is posted rather than done inside the exit, so the queue has to
    // be emptied before the focus can be checked.
    ui::Application->ProcessMessages();
    EXPECT_TRUE(ui::test::WaitFor([&] { return dialog->lblTestName->Caption() == "POTASSIUM"; }));
    EXPECT_TRUE(focusIn(dialog->memMessage)) << "the focus went on from the list to the test's instructions";
    EXPECT_TRUE(dialog->pnlMessage->Visible());
    ui::test::PressKeyInWindow(dialog, ui::VK_TAB);
    EXPECT_TRUE(focusIn(dialog->cboCollSamp)) << "Tab from the instructions reaches the sample";
    EXPECT_FALSE(dialog->pnlMessage->Visible());
}

// The move on from the list is posted; the dialog cleared for another order before it arrives
// (an accept) keeps the focus in its test list.
TEST_F(LabOrder, AMoveOnFromTheListPostedBeforeTheDialogIsClearedIsLeftUndone) {
    TfrmODLab* dialog = Open();
    ASSERT_TRUE(ui::test::WaitUntilOnScreen(dialog));
    ui::test::ReportWindowActivated(dialog);
    dialog->cboAvailTest->SetFocus();
    if (dialog->cboAvailTest->SelectByID("402") < 0) {
        dialog->cboAvailTest->InitLongList("POTASSIUM");
        dialog->cboAvailTest->SelectByID("402");
    }
    // Moving the focus away runs the list's exit, which chooses the test at once but only posts
    // the move to the instructions. No messages may be handled between here and InitDialog, or the
    // situation under test is gone.
    dialog->cboUrgency->SetFocus();
    EXPECT_EQ(dialog->lblTestName->Caption(), "POTASSIUM");
    // Clears the dialog while the posted move is still waiting. The next line delivers that
    // message, which must find no chosen test to move on to.
    dialog->InitDialog();
    ui::Application->ProcessMessages();
    // The dialog's own active control is read, not the keyboard focus, so the result does not
    // depend on which window the system has in front.
    ui::TWinControl* at = dialog->ActiveControl();
    EXPECT_TRUE(at && (at == dialog->cboAvailTest || dialog->cboAvailTest->ContainsControl(at)))
        << "the focus was taken to " << (at ? at->Name() : std::string("nothing"));
}

// A box taking the focus from the list leaves it too: the test is chosen, but the focus stays.
TEST_F(LabOrder, ABoxTakingTheFocusFromTheListChoosesTheTestWithoutMovingOn) {
    TfrmODLab* dialog = Open();
    ASSERT_TRUE(ui::test::WaitUntilOnScreen(dialog));
    ui::test::ReportWindowActivated(dialog);
    dialog->cboAvailTest->SetFocus();
    if (dialog->cboAvailTest->SelectByID("402") < 0) {
        dialog->cboAvailTest->InitLongList("POTASSIUM");
        dialog->cboAvailTest->SelectByID("402");
    }
    {
        // The exit handler is called while the other form is modal, as happens when a message box
        // takes the focus. The test must be chosen, but no move may be posted that would act once
        // the box closes.
        ui::TModalHandlerScope box([&](ui::TCustomForm&) {
            dialog->cboAvailTestExit();
            return ui::mrOk;
        });
        // Created without an owner, so the test deletes it itself. The handler's scope ends right
        // afterwards and later forms are not answered by it.
        auto* form = new ui::TForm(nullptr);
        form->SetCaption("Changed Orders");
        form->ShowModal();
        delete form;
    }
    EXPECT_EQ(dialog->lblTestName->Caption(), "POTASSIUM");
    // Brings the order dialog back as the active window before the queue is emptied. A move
    // wrongly posted during the modal form would then take effect and be caught below.
    ui::test::ReportWindowActivated(dialog);
    ui::Application->ProcessMessages();
    ui::TWinControl* at = dialog->ActiveControl();
    EXPECT_TRUE(at && (at == dialog->cboAvailTest || dialog->cboAvailTest->ContainsControl(at)))
        << "the focus was taken to " << (at ? at->Name() : std::string("nothing"));
}

TEST_F(LabOrder, ASampleThatCannotBeLabCollectedOffersWardCollectOnly) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "GLUCOSE", "403");
    // The selection alone changes nothing else; the change handler on the next line is what
    // rebuilds the collection types for the new sample.
    dialog->cboCollSamp->SelectByID("2");   // serum: not the laboratory's own sample
    dialog->cboCollSampChange();
    Lines codes;
    for (const std::string& row : Rows(dialog->cboCollType)) codes.push_back(Piece(row, '^', 1));
    EXPECT_EQ(codes, (Lines{"WC", "SP"}));
    EXPECT_EQ(dialog->cboCollType->ItemID(), "WC");
    EXPECT_TRUE(dialog->calCollTime->Visible());
    EXPECT_EQ(dialog->calCollTime->Text(), "NOW");
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("Gold-top gel tube"), std::string::npos);
}

// Exactly one of the three time controls may be visible for a type, since the visible one is where
// the user enters the time that is sent.
TEST_F(LabOrder, EachCollectionTypeShowsItsTimeControlWithItsDefault) {
    struct Case {
        const char* Type;
        bool List, Box, Immediate;
        const char* Text;   // of the box or the immediate edit; "" for the list's first time
    } cases[] = {
        {"LC", true, false, false, ""},
        {"WC", false, true, false, "NOW"},
        {"SP", false, true, false, "TODAY"},
        {"I", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        CollectBy(dialog, c.Type);
        EXPECT_EQ(dialog->cboCollType->ItemID(), c.Type);
        EXPECT_EQ(dialog->cboCollTime->Visible(), c.List);
        EXPECT_EQ(dialog->calCollTime->Visible(), c.Box);
        EXPECT_EQ(dialog->txtImmedColl->Visible(), c.Immediate);
        EXPECT_EQ(dialog->pnlCollTimeButton->Visible(), c.Immediate);
        if (c.List) {
            EXPECT_EQ(dialog->cboCollTime->ItemIndex(), 0);
        }
        if (c.Box) {
            EXPECT_EQ(dialog->calCollTime->Text(), c.Text);
        }
        if (c.Immediate) {
            // The expected text is worked out from the same default time the dialog uses and in
            // the same display format, down to the minute.
            EXPECT_EQ(dialog->txtImmedColl->Text(), FormatWQDateTime("mmm dd,yy@hh:nn", GetDefaultImmCollTime()));
            ui::TModalHandlerScope scope(KeepReport());
            EXPECT_EQ(Errors(dialog), "") << "the earliest immediate time is one the laboratory takes";
        }
        EXPECT_EQ(dialog->Responses()->IValueFor("COLLECT", 1), c.Type);
        // Each pass ends by aborting and deleting its dialog, so the next Open starts from a fresh
        // form and frmODBase refers to one dialog at a time.
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, TypedCollectionTimesAreSentRelativeOrAsTheHostsDateTime) {
    // Taken from the host's own today rather than a constant, so the date is valid whenever the
    // test runs.
    const std::string today = FormatWQDateTime("mmm dd,yyyy", WQToday());   // a plain date the host reads
    struct Case {
        // Entry is what the user types and Sent what goes into the response. Relative entries stay
        // relative and only change to upper case, so t+1@0800 becomes T+1@0800; text that cannot
        // be read gives an empty string.
        std::string Entry, Sent;
    } cases[] = {
        {"t@1700", "T@1700"},   {"NOW", "NOW"},     {"t+1@0800", "T+1@0800"}, {"T", "T"},
        {"T-1", "T-1"},         {"TODAY@NOON", "TODAY@NOON"}, {"no such day", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidCollTime(c.Entry), c.Sent) << c.Entry;
    const std::string absolute = ValidCollTime(today);
    EXPECT_FALSE(absolute.empty());
    // An absolute date has no relative form to keep, so it is sent as the text of the host's
    // numeric date.
    EXPECT_EQ(absolute, rtl::FloatToStr(StrToWQDateTime(today))) << "an absolute date: the host's number";
}

TEST_F(LabOrder, TheFutureTimesItemPutsThePickedDayAndTimeIntoTheListAndCancelLeavesItEmpty) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    struct Case {
        bool Pick;
        // The cancelled case comes second on purpose: the list then still shows T+1@1000 from the
        // first, which proves that a cancel empties the text and does not merely leave it alone.
        std::string Expected;
    } cases[] = {{true, "T+1@1000"}, {false, ""}};
    for (const Case& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // Casting to a reference throws if some other form opens, so a wrong dialog fails the
            // test instead of passing unnoticed.
            auto& form = dynamic_cast<TfrmLabCollectTimes&>(Form);
            EXPECT_EQ(form.Caption(), "Future Lab Collect Times");
            if (!c.Pick) {
                form.cmdCancelClick();
                return form.ModalResult();
            }
            // The calendar starts on today. One step right is tomorrow, and with the 1000 row the
            // dialog builds T+1@1000.
            ui::Word right = ui::VK_RIGHT;
            form.calMonthKeyDown(right);   // tomorrow
            form.lstLabCollTimes->SelectByID("1000");
            form.cmdOKClick();
            return form.ModalResult();
        });
        ASSERT_GE(dialog->cboCollTime->SelectByID("LO"), 0);
        dialog->cboCollTimeChange();
        // A picked time is held as typed text and not as a row of the list. Code that reads the
        // time therefore has to look at the text when the index is -1.
        EXPECT_EQ(dialog->cboCollTime->ItemIndex(), -1);
        EXPECT_EQ(dialog->cboCollTime->Text(), c.Expected);
    }
}

TEST_F(LabOrder, ATypedLabCollectTimeMustBeARoutineOneOrAnotherIsPicked) {
    struct Case {
        const char* Typed;
        bool Routine;
        // T+1@0700 is no routine time, so a message appears and the picker opens. The handler
        // picks 1000 without touching the calendar, and the result is T+1@1000, still on the day
        // that was typed.
        const char* After;   // the combo's text once the time list is left
    } cases[] = {{"T+1@0600", true, "T+1@0600"}, {"T+1@0700", false, "T+1@1000"},
                 {"T+1@0000", true, "T+1@0000"}};   // 3 NORTH's midnight round
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Boxes are collected over the whole test, so they are cleared for each pass; the check
        // below compares the full list.
        FBoxes.clear();
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        int pickers = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmLabCollectTimes&>(Form);
            ++pickers;
            form.lstLabCollTimes->SelectByID("1000");
            form.cmdOKClick();
            return form.ModalResult();
        });
        // The index is cleared before the text is set, so that the entry counts as typed. With a
        // row still selected, its ID would stand for the time instead.
        dialog->cboCollTime->SetItemIndex(-1);
        dialog->cboCollTime->SetText(c.Typed);
        // The check runs on leaving the list, not on each keystroke. For a routine time it must
        // neither show a box nor open the picker.
        dialog->cboCollTimeExit();
        EXPECT_EQ(pickers, c.Routine ? 0 : 1);
        EXPECT_EQ(FBoxes.empty(), c.Routine);
        if (!c.Routine) {
            EXPECT_EQ(FBoxes, Lines{std::string("Invalid Time: ") + c.Typed + " is not a routine lab collection time."});
        }
        EXPECT_EQ(dialog->cboCollTime->Text(), c.After);
        EXPECT_EQ(dialog->cboCollType->ItemID(), "LC");
        // The response has to follow the corrected text. Otherwise the order would be sent with a
        // time other than the one on the screen.
        EXPECT_EQ(dialog->Responses()->EValueFor("START", 1), c.After);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, TheLastCollectionIsRecalledForTheNextOrder) {
    struct Case {
        const char* Collect;
        const char* Typed;
        // The ward collect text comes back as typed, while the lab collect time returns with a
        // colon: T+2@0600 is recalled as T+2@06:00.
        const char* Recalled;
    } cases[] = {{"WC", "T+1@0900", "T+1@0900"}, {"LC", "T+2@0600", "T+2@06:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Collect);
        TfrmODLab* first = Open();
        Choose(first, "SODIUM", "401");
        CollectBy(first, c.Collect);
        if (std::string(c.Collect) == "LC") {
            first->cboCollTime->SetItemIndex(-1);
            first->cboCollTime->SetText(c.Typed);
        } else {
            first->calCollTime->SetText(c.Typed);
        }
        // Text set from code is passed on to the responses explicitly, so that the order accepted
        // below carries the typed time.
        first->ControlChange();
        ui::TModalHandlerScope scope(KeepReport());
        first->cmdAccept->Click();
        ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
        // Accepting leaves work in the message queue, which is finished before the dialog is
        // looked at. The dialog may still be open for another order, so it is removed if frmODBase
        // is set.
        ui::Application->ProcessMessages();
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        TfrmODLab* next = Open();
        // A different test is chosen on purpose, to show that the recalled time belongs to the
        // collection and not to the test ordered before.
        Choose(next, "POTASSIUM", "402");
        CollectBy(next, c.Collect);
        const std::string shown = std::string(c.Collect) == "LC" ? next->cboCollTime->Text() : next->calCollTime->Text();
        EXPECT_EQ(shown, c.Recalled);
        next->SetAbortOrder(true);
        delete next;
    }
}

TEST_F(LabOrder, AUniqueSampleIsShownFixedWithItsInstructions) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "COMPLETE BLOOD COUNT", "405");
    // With just one possible sample there is nothing to choose, so box and label are disabled. The
    // sample must still be selected, because the responses and its instructions come from it.
    EXPECT_FALSE(dialog->cboCollSamp->Enabled());
    EXPECT_FALSE(dialog->lblCollSamp->Enabled());
    EXPECT_EQ(dialog->cboCollSamp->ItemID(), "3");
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("Lavender-top tube"), std::string::npos);
}

TEST_F(LabOrder, TheRequiredCommentPanelFollowsTheTestAndTheSample) {
    struct Case {
        const char* Name;
        const char* ID;
        // A pointer to member names the panel before any dialog exists; it is applied to the
        // dialog opened in each pass.
        ui::TPanel* TfrmODLab::*Panel;
    } cases[] = {
        {"PROTHROMBIN TIME", "408", &TfrmODLab::pnlAntiCoagulation},   // from its sample
        {"VANCOMYCIN", "409", &TfrmODLab::pnlPeakTrough},
        {"DIGOXIN", "410", &TfrmODLab::pnlDoseDraw},
        {"CREATININE CLEARANCE", "411", &TfrmODLab::pnlUrineVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODLab* dialog = Open();
        Choose(dialog, c.Name, c.ID);
        EXPECT_TRUE(dialog->lblReqComment->Visible());
        // All five panels are checked, not only the expected one. Two visible together would offer
        // fields whose text does not belong to the comment sent.
        for (ui::TPanel* panel : {dialog->pnlOrderComment, dialog->pnlAntiCoagulation, dialog->pnlDoseDraw,
                                  dialog->pnlPeakTrough, dialog->pnlUrineVolume})
            EXPECT_EQ(panel->Visible(), panel == dialog->*c.Panel) << panel->Name();
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    // Opened after the loop and left to the fixture's destructor. SODIUM asks for no comment, so
    // not even the label may show.
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    EXPECT_FALSE(dialog->lblReqComment->Visible()) << "a test without one";
}

TEST_F(LabOrder, EachCommentFieldWritesItsLinesAndThePeakTroughChoiceReadsWithoutItsAccelerator) {
    struct Case {
        const char* Name;
        const char* ID;
        std::function<void(TfrmODLab*)> Type;
        // Lines the dialog composes begin with a tilde and follow one naming the test, while text
        // the user typed has none. The urine volume is the exception: it is sent alone, with no
        // line for the test.
        const char* Comment;
    } cases[] = {
        {"PROTHROMBIN TIME", "408",
         [](TfrmODLab* D) {
             // Setting the text is not enough; the exit handler is what writes the comment into
             // the responses. The same holds for the dose and urine fields below.
             D->txtAntiCoagulant->SetText("Warfarin");
             D->txtAntiCoagulantExit();
         },
         "~For Test: PROTHROMBIN TIME\r\n~ANTICOAGULANT: Warfarin"},
        {"VANCOMYCIN", "409",
         [](TfrmODLab* D) {
             // The extra comment is entered before the level is chosen, yet the level's line comes
             // first in the result. The comment is thus rebuilt in a fixed order, whatever order
             // the fields are filled in.
             D->txtAddlComment->SetText("after the 3rd dose");
             D->grpPeakTrough->SetItemIndex(0);
         },
         "~For Test: VANCOMYCIN\r\n~Dose is expected to be at PEAK level.\r\nafter the 3rd dose"},
        {"DIGOXIN", "410",
         [](TfrmODLab* D) {
             // An empty dose time is sent as UNKNOWN, and so is the draw time, which is not
             // touched here.
             D->txtDoseTime->SetText("");
             D->txtDoseDrawExit();
         },
         "~For Test: DIGOXIN\r\n~Last dose: UNKNOWN   draw time: UNKNOWN"},
        {"CREATININE CLEARANCE", "411",
         [](TfrmODLab* D) {
             D->txtUrineVolume->SetText("1500");
             D->txtUrineVolumeExit();
         },
         "1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODLab* dialog = Open();
        Choose(dialog, c.Name, c.ID);
        c.Type(dialog);
        EXPECT_EQ(dialog->Responses()->EValueFor("COMMENT", 1), c.Comment);
        // The comment's internal value is just this marker; the text itself is in the external
        // value checked above.
        EXPECT_EQ(dialog->Responses()->IValueFor("COMMENT", 1), "^WP^");
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, AnotherSampleKeepsTheCommentTheUserTypedForTheTest) {
    // Answers the key check itself, with 1 for ZWLAB and 0 for other keys. Without that key the
    // Other... row is missing and the picker cannot be reached.
    FHost.On("QBWU HASKEY", [](const devserver::Request& r) {
        return devserver::Reply::Text(r.Params.at(0).Value == "ZWLAB" ? "1" : "0");
    });
    TfrmODLab* dialog = Open();
    Choose(dialog, "DIGOXIN", "410");
    ASSERT_TRUE(dialog->pnlDoseDraw->Visible());
    dialog->txtDoseTime->SetText("T@0800");
    dialog->txtDoseDrawExit();
    // The comment is taken as the dialog built it from T@0800 and compared whole later, so the
    // test does not depend on how the dose time is written out.
    const std::string typed = dialog->Responses()->EValueFor("COMMENT", 1);
    ASSERT_NE(typed.find("~Last dose: "), std::string::npos);
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmODLabOthCollSamp&>(Form);
        form.cboOtherCollSamp->SelectByIEN(1);
        form.cmdOKClick();
        return form.ModalResult();
    });
    // Row 0 is the Other... entry. Selecting it does nothing yet; the mouse click handler opens
    // the picker that the scope above answers.
    dialog->cboCollSamp->SelectByID("0");
    dialog->cboCollSampMouseClick();
    ASSERT_EQ(dialog->cboCollSamp->ItemID(), "1");
    EXPECT_TRUE(dialog->pnlDoseDraw->Visible()) << "the test's own comment";
    EXPECT_EQ(dialog->Responses()->EValueFor("COMMENT", 1), typed) << "the dose time shown is the one sent";
}

TEST_F(LabOrder, AnOtherSampleIsPickedAndPutFirst) {
    FHost.On("QBWU HASKEY", [](const devserver::Request& r) {
        return devserver::Reply::Text(r.Params.at(0).Value == "ZWLAB" ? "1" : "0");
    });
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    ASSERT_EQ(Rows(dialog->cboCollSamp).back(), "0^Other...");
    int picked = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmODLabOthCollSamp&>(Form);
        ++picked;
        // The first picker is accepted with sample 4 and the second is cancelled, so one handler
        // serves both halves of the test.
        if (picked == 2) {
            form.cmdCancelClick();
            return form.ModalResult();
        }
        form.cboOtherCollSamp->SelectByIEN(4);
        form.cmdOKClick();
        return form.ModalResult();
    });
    dialog->cboCollSamp->SelectByID("0");
    dialog->cboCollSampMouseClick();
    EXPECT_EQ(dialog->cboCollSamp->ItemID(), "4");
    // The picked sample was not in the test's own list, so a row is inserted at the front. Its
    // specimen comes with it, which is why both responses read URINE.
    EXPECT_EQ(Rows(dialog->cboCollSamp).front(), "4^URINE");
    EXPECT_EQ(dialog->Responses()->EValueFor("SAMPLE", 1), "URINE");
    EXPECT_EQ(dialog->Responses()->EValueFor("SPECIMEN", 1), "URINE");
    // a cancelled picker leaves nothing chosen: accepting asks for the sample again
    dialog->cboCollSamp->SelectByID("0");
    // The Other... row must not stay selected after a cancel, since its ID 0 is no sample and
    // would otherwise be sent as one.
    dialog->cboCollSampMouseClick();
    EXPECT_EQ(dialog->cboCollSamp->ItemIndex(), -1);
    EXPECT_NE(Errors(dialog).find("A collection sample MUST be specified."), std::string::npos);
}

TEST_F(LabOrder, AnImmediateTimeIsPickedAndACancelClearsIt) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    CollectBy(dialog, "I");
    bool cancel = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmODLabImmedColl&>(Form);
        // The picker's show step is called by hand, because OK needs the default time it sets up.
        form.FormShow();
        if (cancel) form.cmdCancelClick();
        else form.cmdOKClick();
        return form.ModalResult();
    });
    dialog->cmdImmedCollClick();
    EXPECT_FALSE(dialog->txtImmedColl->Text().empty());
    // calCollTime is hidden for immediate collection but mirrors the edit. The two must change
    // together, so a cancel has to empty both and the START response as well.
    EXPECT_EQ(dialog->calCollTime->Text(), dialog->txtImmedColl->Text());
    cancel = true;
    dialog->cmdImmedCollClick();
    EXPECT_EQ(dialog->txtImmedColl->Text(), "");
    EXPECT_EQ(dialog->calCollTime->Text(), "");
    EXPECT_EQ(dialog->Responses()->IValueFor("START", 1), "");
}

TEST_F(LabOrder, EveryValidationMessageInItsPlace) {
    struct Case {
        // Set brings a fresh dialog into the state to be refused, and Expected is the complete
        // text of the check. An extra or missing message, or another order of messages, therefore
        // fails.
        const char* Name;
        std::function<void(TfrmODLab*)> Set;
        std::string Expected;
    } cases[] = {
        {"nothing chosen", [](TfrmODLab*) {},
         "A Lab Test or tests must be selected.\r\n"
         "A collection sample MUST be specified.\r\nA specimen MUST be specified.\r\nAn urgency MUST be specified."},
        {"no collection type",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             D->cboCollType->SetItemIndex(-1);
         },
         "Collection Type is required."},
        {"no lab collect time",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             D->cboCollTime->SetItemIndex(-1);
             D->cboCollTime->SetText("");
         },
         "Collection Time is required."},
        {"a lab collect time the host cannot read",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             D->cboCollTime->SetItemIndex(-1);
             D->cboCollTime->SetText("whenever");
         },
         "Collection times must be chosen from the drop down list or entered as valid Lodex date/times (T@1700, "
         "T+1@0800, etc.)."},
        {"a lab collect time in the past",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             D->cboCollTime->SetItemIndex(-1);
             D->cboCollTime->SetText("T-1@0600");
         },
         "Collection times in the past are not allowed."},
        {"a lab collect ten days ahead: the ward allows five",
         [](TfrmODLab* D) {
             // T+10 is a routine time on a day that exists, so the only fault is the distance: ten
             // days against the five that this ward allows.
             Choose(D, "SODIUM", "401");
             D->cboCollTime->SetItemIndex(-1);
             D->cboCollTime->SetText("T+10@0600");
         },
         "A lab collection cannot be ordered more than 5 days in advance"},
        {"a ward collect time in the past",
         [](TfrmODLab* D) {
             // Two separate checks reject a past ward collect time, so both messages are expected,
             // in this order.
             Choose(D, "SODIUM", "401");
             CollectBy(D, "WC");
             D->calCollTime->SetText("T-1");
         },
         "The start date may not be earlier than the present.\r\nCollection times in the past are not allowed."},
        {"a ward collect time the host cannot read",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             CollectBy(D, "WC");
             D->calCollTime->SetText("");
         },
         "Collection times must be chosen from the drop down list or entered as valid Lodex date/times (T@1700, "
         "T+1@0800, etc.)."},
        {"today's date passes, NOW passes",
         [](TfrmODLab* D) {
             // T carries no time of day. It must count as today and not as last midnight, which
             // would already be in the past.
             Choose(D, "SODIUM", "401");
             CollectBy(D, "SP");
             D->calCollTime->SetText("T");
         },
         ""},
        {"immediate collect for a sample the laboratory does not collect",
         [](TfrmODLab* D) {
             Choose(D, "GLUCOSE", "403");
             CollectBy(D, "I");
             // Changes the sample in the test object without the combo's change handler, which
             // would have removed the immediate type from the list. Only then can the check meet
             // this combination. It also drops the collection type, which explains the second
             // message.
             fODLab::ALabTest->ChangeCollSamp(2);
         },
         "Immediate collect is not available for this test/sample\r\nCollection Type is required."},
        {"an immediate time outside the laboratory's hours",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             CollectBy(D, "I");
             D->txtImmedColl->SetText("T+1@0300");
         },
         "Immediate collection is not available at that time."},
        {"no schedule",
         [](TfrmODLab* D) {
             Choose(D, "SODIUM", "401");
             // The schedule is cleared through its change handler, so the response is emptied
             // along with the box.
             D->cboFrequency->SetItemIndex(-1);
             D->cboFrequencyChange();
         },
         "A collection frequency MUST be specified."},
        {"dose and draw times",
         [](TfrmODLab* D) { Choose(D, "DIGOXIN", "410"); },
         "Both DOSE and DRAW times are required for this order."},
        {"the level of a peak or trough",
         [](TfrmODLab* D) { Choose(D, "VANCOMYCIN", "409"); },
         "A value for LEVEL is required for this order."},
        {"a urine volume that is no number is refused and kept",
         [](TfrmODLab* D) {
             Choose(D, "CREATININE CLEARANCE", "411");
             // Unlike the case further down, no number can be read at the start of this text. In
             // 1500 mL the number is followed by its unit, and that passes.
             D->txtUrineVolume->SetText("about a litre");
             D->txtUrineVolumeExit();
         },
         "The urine volume must be entered as a whole number greater than 0."},
        {"a urine volume in mL passes",
         [](TfrmODLab* D) {
             Choose(D, "CREATININE CLEARANCE", "411");
             D->txtUrineVolume->SetText("1500 mL");
             D->txtUrineVolumeExit();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODLab* dialog = Open();
        c.Set(dialog);
        FReport.clear();
        // Needed even though the expected texts are mostly errors: a lab collect order that passes
        // would open its report and wait for an answer.
        ui::TModalHandlerScope scope(KeepReport());
        EXPECT_EQ(Errors(dialog), c.Expected);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, ATypedLabCollectTimeIsCheckedByWhereThePatientIs) {
    struct Case {
        const char* Patient;
        // The limit and the routine times depend on the location. Six days ahead is refused at
        // NorthWard, where five are allowed, but passes at 24, where the seven-day default
        // applies.
        int Location;
        const char* Typed;
        std::string Expected;
    } cases[] = {
        {Jessup, NorthWard, "T+6@0600", "A lab collection cannot be ordered more than 5 days in advance"},
        {Jessup, 24, "T+6@0600", ""},   // a location that sets no limit: seven days
        {Jessup, 24, "T+10@0600", "A lab collection cannot be ordered more than 7 days in advance"},
        {"100002", BlueClinic, "T+1@0900", ""},   // an outpatient: the site's routine times
        {"100002", BlueClinic, "T+1@0700", "T+1@0700 is not a routine lab collection time."},
        {Jessup, NorthWard, "T+1@0000", ""},   // midnight is a time like any other
        {Jessup, NorthWard, "T@0000", "Collection times in the past are not allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Patient) + " " + c.Typed);
        SelectPatient(c.Patient);
        Encounter->SetProvider(1201);
        // Patient, provider and location are complete before Open, since the dialog takes its
        // limits and routine times from them.
        Encounter->SetLocation(c.Location);
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        CollectBy(dialog, "LC");
        // Typed text only counts when no row is selected. ControlChange then passes it to the
        // responses without running the list's exit, whose picker would replace the entry.
        dialog->cboCollTime->SetItemIndex(-1);
        dialog->cboCollTime->SetText(c.Typed);
        dialog->ControlChange();
        ui::TModalHandlerScope scope(KeepReport());
        EXPECT_EQ(Errors(dialog), c.Expected);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, TheUrineVolumeTypedStaysForTheUserToMend) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "CREATININE CLEARANCE", "411");
    dialog->txtUrineVolume->SetText("lots");
    // The exit handler must not tidy up or empty a wrong entry. The text stays both in the box and
    // in the comment, so the user sees what was refused.
    dialog->txtUrineVolumeExit();
    EXPECT_FALSE(Errors(dialog).empty());
    EXPECT_EQ(dialog->txtUrineVolume->Text(), "lots");
    EXPECT_EQ(dialog->Responses()->EValueFor("COMMENT", 1), "lots") << "never a '?' in its place";
}

TEST_F(LabOrder, TheDurationOfAContinuousOrder) {
    // ward collect at 3 NORTH: at most 7 days; Q8H (480 minutes) at most 2 days
    struct Case {
        const char* Schedule;
        const char* Typed;
        std::string Expected;
        // Entries with an X are put into one form, so 3x and x 3 are both sent as X3. A plain
        // number of days stays as typed, including a trailing space, and a refused entry is kept
        // unchanged.
        const char* Sent;   // the DAYS response after the check
    } cases[] = {
        {"2", "3", "", "3"},
        {"2", "3 ", "", "3 "},
        {"2", "8", "Maximum number of days allowed is 7", "8"},
        {"2", "3 days", "For continuous orders, enter a number of days, or an \"X\" followed by a number of times.", "3 days"},
        {"2", "X3", "", "X3"},
        {"2", "3x", "", "X3"},
        {"2", "x 3", "", "X3"},
        {"2", "X", "For continuous orders, enter a number of days, or an \"X\" followed by a number of times.", "X"},
        {"2", "X0", "A number of times must be entered for continuous orders.", "X0"},
        {"3", "X6", "", "X6"},
        {"3", "X9",
         "For this frequency, the maximum number of times allowed is:  X6\r\n     (Every 8 hours for a maximum of 2 days.)",
         "X9"},
        {"2", "X8",
         "For this frequency, the maximum number of times allowed is:  X7\r\n     (Every 24 hours for a maximum of 7 days.)",
         "X8"},
        {"4", "X28", "", "X28"},   // every 6 hours: 28 times cover 7 days
        {"4", "X29",
         "For this frequency, the maximum number of times allowed is:  X28\r\n     (Every 6 hours for a maximum of 7 days.)",
         "X29"},
        {"5", "X2",
         "For this frequency, the maximum number of times allowed is:  X1\r\n     (Every 7 days for a maximum of 7 days.)",
         "X2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Schedule) + " " + c.Typed);
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        // Ward collect is chosen so that the order is limited by the schedule and the location's
        // maximum days, not by the shorter span for lab collection.
        CollectBy(dialog, "WC");
        Schedule(dialog, c.Schedule);
        EXPECT_TRUE(dialog->txtDays->Enabled());
        dialog->txtDays->SetText(c.Typed);
        EXPECT_EQ(Errors(dialog), c.Expected);
        // Read after Errors, because the check itself rewrites the DAYS response.
        EXPECT_EQ(dialog->Responses()->EValueFor("DAYS", 1), c.Sent);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, ContinuousLabCollectIsLimitedByTheFutureDaysAndTheIntervalIsNamedInDays) {
    struct Case {
        const char* Schedule;
        const char* Typed;
        std::string Expected;
    } cases[] = {
        {"2", "6", "Maximum number of days allowed is 5"},   // lab collect at 3 NORTH: five days ahead
        {"2", "X5", ""},
        {"5", "X2",
         "For this frequency, the maximum number of times allowed is:  X1\r\n     (Every 7 days for a maximum of 5 days.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Schedule) + " " + c.Typed);
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        Schedule(dialog, c.Schedule);
        dialog->txtDays->SetText(c.Typed);
        // X5 passes, and with the default lab collect type that opens the Changed Orders report.
        ui::TModalHandlerScope scope(KeepReport());
        EXPECT_EQ(Errors(dialog), c.Expected);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, ANewLabCollectOrderShowsTheChangedOrdersWithItsTextAfterTheLocation) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    ui::TModalHandlerScope scope(KeepReport());
    EXPECT_EQ(Errors(dialog), "");
    ASSERT_EQ(FForms, Lines{"Changed Orders"});
    rtl::TStringList report;
    report.SetText(FReport);
    // The lines below read rows 0 to 6 directly, so the size is asserted first.
    ASSERT_GT(report.Count(), 8);
    EXPECT_EQ(report[0], "The following Lab orders will be changed to Ward Collect:");
    EXPECT_EQ(report[4], "Location:\t3 NORTH MEDICINE");
    EXPECT_EQ(report[5], "") << "the location entry holds its line break";
    rtl::TStringList order;
    order.SetText(dialog->Responses()->OrderText());
    ASSERT_GT(order.Count(), 0);
    // The order text starts at row 6 and can run over several lines; only the first carries the
    // label.
    EXPECT_EQ(report[6], "Order   :\t" + order[0]);
    // With an order text of two lines the rows 6 and 7 hold it, and the rule of hyphens is row 8.
    const int hyphens = 6 + order.Count();
    size_t longest = 0;
    for (int i = 6; i < hyphens; ++i) longest = std::max(longest, report[i].size());
    // The rule is four characters longer than the longest line of the order, with the label
    // counted in, as the lengths are taken from the finished report rows.
    EXPECT_EQ(report[hyphens], std::string(longest + 4, '-'));
    EXPECT_NE(FReport.find("LAB COLLECT changed to WARD COLLECT"), std::string::npos);
    EXPECT_NE(FReport.find("pneumatic tube"), std::string::npos) << "the ward's instructions";
    // The fourth parameter of the request is the collection type the order had before the change.
    EXPECT_EQ(Sent("QBCDZW2 CHECK ONE LC TO WC").back()[3], "LC");
}

TEST_F(LabOrder, NoChangedOrdersForAWardCollectOrAnOrderThatFailsItsCheck) {
    struct Case {
        const char* Name;
        std::function<void(TfrmODLab*)> Set;
    } cases[] = {
        {"ward collect", [](TfrmODLab* D) { CollectBy(D, "WC"); }},
        {"no schedule", [](TfrmODLab* D) {
             // An order that fails its check is not going to be placed, so reporting a change to
             // it would mislead. The type is still LC here, which leaves the missing schedule as
             // the only reason for no report.
             D->cboFrequency->SetItemIndex(-1);
             D->cboFrequencyChange();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FForms.clear();
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        c.Set(dialog);
        ui::TModalHandlerScope scope(KeepReport());
        // The messages do not matter here; the call is made for the form it may open.
        Errors(dialog);
        EXPECT_TRUE(FForms.empty()) << testing::PrintToString(FForms);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, AnEventDelayedOrderNeverShowsTheChangedOrders) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    // Set after the test is chosen and before the check, as the check is where the report is
    // decided. The last line shows that the host is not even asked.
    dialog->SetEvtID(7);
    ui::TModalHandlerScope scope(KeepReport());
    EXPECT_EQ(Errors(dialog), "");
    EXPECT_TRUE(FForms.empty());
    EXPECT_EQ(CountOf("QBCDZW2 CHECK ONE LC TO WC"), 0u);
}

TEST_F(LabOrder, AnAcceptedOrderIsSavedWithItsResponses) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "SODIUM", "401");
    CollectBy(dialog, "WC");
    Schedule(dialog, "2");
    // No ControlChange follows this text. Accepting the order must pick up the duration by itself,
    // which the saved X3 proves.
    dialog->txtDays->SetText("X3");
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The key is the prompt's number and the instance, so these read in turn: test, sample,
    // specimen, urgency, collection type, start, schedule and duration.
    EXPECT_EQ(SavedUnder("4,1"), "401");
    EXPECT_EQ(SavedUnder("121,1"), "1");
    EXPECT_EQ(SavedUnder("122,1"), "70");
    EXPECT_EQ(SavedUnder("123,1"), "9");
    EXPECT_EQ(SavedUnder("124,1"), "WC");
    // The start is saved as the word NOW, not as a time worked out when the order was accepted.
    EXPECT_EQ(SavedUnder("6,1"), "NOW");
    EXPECT_EQ(SavedUnder("125,1"), "2");
    EXPECT_EQ(SavedUnder("126,1"), "X3");
    EXPECT_EQ(Value("SELECT ivalue FROM dialog_response WHERE prompt_id = 'COLLECT' AND order_ien = " + LastOrderIen()),
              "WC");
    ui::Application->ProcessMessages();
}

TEST_F(LabOrder, SigningANewLabCollectOrderForTheWardTellsItChangedFromItsSavedCollectionType) {
    struct Case {
        const char* Collect;
        bool Changed;
    } cases[] = {{"LC", true}, {"WC", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Collect);
        TfrmODLab* dialog = Open();
        Choose(dialog, "SODIUM", "401");
        CollectBy(dialog, c.Collect);
        ui::TModalHandlerScope scope(KeepReport());
        dialog->cmdAccept->Click();
        ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
        // Read right after saving, before the queue is emptied and the dialog removed, while this
        // order is certainly the latest.
        const std::string ien = LastOrderIen();
        ui::Application->ProcessMessages();
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        auto orders = ListOf({ien + ";1^1^1^E"});
        rtl::TStringList changed;
        // The dialog is gone by now, so the collection type can only come from the saved order.
        // The list receives report lines just for orders that change, and stays empty for the WC
        // case.
        CheckForChangeFromLCtoWCOnRelease(&changed, NorthWard, orders.get());
        EXPECT_EQ(changed.Count() > 0, c.Changed);
        if (c.Changed) {
            EXPECT_NE(changed.Text().find("Order   :\tSODIUM"), std::string::npos) << changed.Text();
        }
    }
}

TEST_F(LabOrder, QuickOrdersSetUpTheirTestSampleCollectionAndSchedule) {
    struct Case {
        const char* Quick;
        const char* Test;
        const char* Sample;
        const char* Collect;
        const char* Time;   // the list's or the box's text
        const char* Schedule;
        const char* Days;
    } cases[] = {
        {"531", "402", "1", "LC", "T+1@0600", "1", ""},
        {"532", "404", "2", "WC", "TODAY", "2", "X3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Quick);
        TfrmODLab* dialog = Open(OA_QUICK, c.Quick);
        // A quick order that cannot be set up comes back aborted and unshown, and its controls
        // would then say nothing useful.
        ASSERT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), c.Test);
        EXPECT_EQ(dialog->cboCollSamp->ItemID(), c.Sample);
        EXPECT_EQ(dialog->cboCollType->ItemID(), c.Collect);
        // The text has to be read from the control that is visible for the type; the other one may
        // hold something unrelated.
        const std::string time = std::string(c.Collect) == "LC" ? dialog->cboCollTime->Text() : dialog->calCollTime->Text();
        EXPECT_EQ(time, c.Time);
        EXPECT_EQ(dialog->Responses()->IValueFor("SCHEDULE", 1), c.Schedule);
        EXPECT_EQ(dialog->txtDays->Text(), c.Days);
        // Box and response are compared separately, since set-up could fill one without the other.
        EXPECT_EQ(dialog->Responses()->EValueFor("DAYS", 1), c.Days);
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, ACopiedOrderAndAnEditedOneTakeTheSavedResponses) {
    TfrmODLab* first = Open();
    Choose(first, "CREATININE CLEARANCE", "411");
    CollectBy(first, "WC");
    Schedule(first, "2");
    first->txtDays->SetText("2");
    // The volume is chosen because its comment is sent as typed, so it can be compared exactly
    // once it is loaded back.
    first->txtUrineVolume->SetText("1800");
    first->txtUrineVolumeExit();
    first->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    const std::string id = LastOrderIen() + ";1";
    ui::Application->ProcessMessages();
    if (frmODBase) {
        frmODBase->SetAbortOrder(true);
        delete frmODBase;
    }
    for (int action : {OA_COPY, OA_CHANGE}) {
        SCOPED_TRACE(action);
        // The letter before the order's ID tells the set-up what is being done with it: C for a
        // copy, X for a change. Both passes start from the same saved order.
        TfrmODLab* dialog = Open(action, (action == OA_COPY ? "C" : "X") + id);
        ASSERT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->lblTestName->Caption(), "CREATININE CLEARANCE");
        EXPECT_EQ(dialog->cboCollSamp->ItemID(), "5");
        EXPECT_EQ(dialog->cboCollType->ItemID(), "WC");
        EXPECT_EQ(dialog->cboFrequency->ItemID(), "2");
        EXPECT_EQ(dialog->txtDays->Text(), "2");
        // The duration box is enabled only by a continuous schedule, so loading must apply the
        // schedule and not just show it.
        EXPECT_TRUE(dialog->txtDays->Enabled());
        EXPECT_EQ(dialog->Responses()->EValueFor("COMMENT", 1), "1800");
        dialog->SetAbortOrder(true);
        delete dialog;
    }
}

TEST_F(LabOrder, TheMessagePaneIsShownInTheReportWindow) {
    TfrmODLab* dialog = Open();
    Choose(dialog, "POTASSIUM", "402");
    ui::TModalHandlerScope scope(KeepReport());
    // Calls the menu item's handler directly. The report must hold what the message pane shows,
    // here the general ward instructions for POTASSIUM.
    dialog->mnuViewInReportWindowClick();
    EXPECT_EQ(FForms, Lines{"Lab Procedure"});
    EXPECT_NE(FReport.find("Do not draw above an IV line."), std::string::npos);
    EXPECT_EQ(dialog->mnuViewInReportWindow->Caption(), "&View in Report Window");
}

TEST_F(LabOrder, TheVisitPanelIsEnabledAgainHoweverTheDialogEnds) {
    class VisitFrame : public IChartFrame {
    public:
        int ChangeSource() const override { return 0; }
        void SelectTabOfPage(int) override {}
        bool Enabled() const override { return true; }
        bool Visible() const override { return true; }
        void SetVisitPanelEnabled(bool Value) override { Enabled_ = Value; }
        bool Enabled_ = true;
    } frame;
    // The frame is a local object and only its address is registered. It must be taken out again
    // before the test ends, so each dialog is deleted inside the loop while the frame still
    // exists.
    SetChartFrame(&frame);
    // The empty string stands for a plain new order. The quick order takes a different path
    // through set-up, and the panel has to be released after both.
    for (const char* quick : {"", "531"}) {
        SCOPED_TRACE(quick);
        TfrmODLab* dialog = *quick ? Open(OA_QUICK, quick) : Open();
        EXPECT_FALSE(frame.Enabled_) << "disabled while the dialog is open";
        dialog->SetAbortOrder(true);
        delete dialog;
        EXPECT_TRUE(frame.Enabled_);
    }
    SetChartFrame(nullptr);
}

TEST_F(LabOrder, TheWriteOrdersListsOpenTheLabDialog) {
    // Creates the dialog from its form ID alone, without Open. The cast that follows checks that
    // the ID leads to the lab dialog and not to another order form.
    TfrmODBase* dialog = MakeOrderDialog(OD_LAB, ui::Application);
    ASSERT_NE(dynamic_cast<TfrmODLab*>(dialog), nullptr);
    dialog->SetAbortOrder(true);
    delete dialog;
    // The underscore matches one character, so quick orders 530 to 539 could appear. Exactly 531
    // and 532 are expected, joined in the order of their sequence numbers.
    EXPECT_EQ(Value("SELECT group_concat(item_id, '|') FROM (SELECT item_id FROM write_orders_item"
                    " WHERE location_ien = 11 AND item_id LIKE '53_;120;%' ORDER BY seq)"),
              "531;120;2;Q|532;120;2;Q");
}

}  // namespace zelt::test
