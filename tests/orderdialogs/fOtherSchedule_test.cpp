// The day-of-week schedule builder and the expanded IV route list against the in-process host's
// pharmacy, answered through the modal handler: days with times, one standard schedule, the
// group the other excludes, the refusals of OK, Reset, Cancel, and a screenshot of the builder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "orderdialogs/fIVRoutes.h"
#include "orderdialogs/fOtherSchedule.h"
#include "orders/rODMeds.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Lines = std::vector<std::string>;

// Finds the first entry that begins with Start, or -1. Callers include the caret so that a whole
// first piece is matched: "5^" finds route 5 but would pass over "51^".
int IndexOf(const rtl::TStrings* Items, const std::string& Start) {
    for (int i = 0; i < Items->Count(); ++i)
        if ((*Items)[i].rfind(Start, 0) == 0) return i;
    return -1;
}

}  // namespace

// The physician TALLIS,MAREN signed on for JESSUP,WILHELMINA on 3 NORTH MEDICINE.
class MedDialogsTest : public testing::Test {
protected:
    // Message boxes are recorded as "caption: text" and answered with OK, so a warning never
    // blocks a test and can be compared afterwards.
    MedDialogsTest()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {
        for (const char* fixture : {"demo", "demo_orders", "demo_orderdialogs", "demo_pharmacy"})
            FHost.DataStore().LoadFixture(fixture);
        // Call errors are collected here instead of being shown; the destructor turns them into
        // failures.
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
            FServerErrors.push_back(caption + ": " + text);
            return 1;
        }});
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        // The session objects are made after sign-on, since they draw on the host. The patient's
        // DFN is set before the encounter takes its location from the patient.
        User = std::make_unique<TUser>();
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN("100013");
        Encounter = std::make_unique<TEncounter>();
        Encounter->SetLocation(Patient->Location());
    }
    // Session objects go first, in reverse order of creation, while the call layer still works.
    // The screen is then replaced because its handler captures this fixture. Failures added here
    // still count against the running test.
    ~MedDialogsTest() override {
        Encounter.reset();
        Patient.reset();
        User.reset();
        FinalizeCallLayer();
        SetCallLayerScreen({});
        for (const std::string& error : FServerErrors) ADD_FAILURE() << "call layer showed " << error;
    }

    // ShowOtherSchedule with Act driving the builder; the shown builder's captions are kept.
    bool Build(std::string& Schedule, const std::function<void(TfrmOtherSchedule&)>& Act) {
        // The handler runs inside ShowOtherSchedule in place of a user. It returns mrNone, so the
        // result is decided by the button Act clicked on the form.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmOtherSchedule&>(Form);
            // Caption and message are copied out because the tests check them after the dialog has
            // closed.
            FCaption = form.Caption();
            FMessage = form.memMessage->Lines()->Text();
            EXPECT_EQ(frmOtherSchedule, &form);
            Act(form);
            return ui::mrNone;
        });
        return ShowOtherSchedule(Schedule);
    }
    // Hours are matched by their exact list text, padding included: "  9", or "12 --" for noon.
    // The hour is clicked before the minute is set, because that click may itself choose :00; a
    // null Minute leaves that choice standing.
    static void Pick(TfrmOtherSchedule& Form, const char* Hour, const char* Minute) {
        Form.lstHour->SetItemIndex(Form.lstHour->Items()->IndexOf(Hour));
        Form.lstHour->Click();
        if (Minute) Form.lstMinute->SetItemIndex(Form.lstMinute->Items()->IndexOf(Minute));
    }
    // Days are numbered from Sunday as 0, so {1, 3, 5} gives MO-WE-FR. Toggle flips the box, so
    // ticking the same day twice clears it.
    static void Tick(TfrmOtherSchedule& Form, std::initializer_list<int> Days) {
        for (int day : Days) Form.chkDays[day]->Toggle();
    }
    static std::vector<std::string> Times(const TfrmOtherSchedule& Form) {
        std::vector<std::string> times;
        for (int i = 0; i < Form.FTimeSchedule.Count(); ++i) times.push_back(Form.FTimeSchedule[i]);
        return times;
    }

    // Declared first and therefore destroyed last, after everything that may still refer to the
    // host.
    devserver::TestHost FHost;
    Lines FBoxes;
    Lines FServerErrors;
    std::string FCaption, FMessage;

private:
    // Declared after FBoxes, which its handler writes to, so the handler is removed before that
    // list is destroyed.
    ui::TMessageBoxHandlerScope FBoxScope;
};

TEST_F(MedDialogsTest, DaysWithAdministrationTimes) {
    // A value that must not survive: the result has to replace whatever the caller passed in.
    std::string schedule = "stale";
    std::string shown;
    EXPECT_TRUE(Build(schedule, [&](TfrmOtherSchedule& form) {
        Tick(form, {1, 3, 5});
        EXPECT_EQ(form.txtSchedule->Text(), "MO-WE-FR") << "days alone, while nothing else is added";
        Pick(form, "17", ":00");
        form.btnAddTime->Click();
        Pick(form, "  9", nullptr);
        EXPECT_EQ(form.lstMinute->ItemIndex(), 0) << "an hour clicked without a minute takes :00";
        form.btnAddTime->Click();
        shown = form.txtSchedule->Text();
        form.btnOK->Click();
    }));
    EXPECT_EQ(FCaption, "Order with schedule 'OTHER'");
    // 17:00 was added before 9:00, yet the text lists 0900 first.
    EXPECT_EQ(shown, "MO-WE-FR@0900-1700");
    // Pieces separated by carets: the schedule as shown, then its administration times, then C.
    EXPECT_EQ(schedule, "MO-WE-FR@0900-1700^0900-1700^C");
    EXPECT_TRUE(FBoxes.empty());
    // the site's message, asked with no parameters at all
    ASSERT_EQ(FHost.Calls().size() > 0, true);
    // The flag is needed because the loop alone would pass if the message had never been asked
    // for.
    bool asked = false;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == "QBWNSS NSSMSG") {
            asked = true;
            EXPECT_TRUE(call.Params.empty());
        }
    EXPECT_TRUE(asked);
    // Both sides are trimmed, since the text of a line list ends in a line break that the stored
    // setting need not have.
    EXPECT_EQ(rtl::Trim(FMessage), rtl::Trim(FHost.DataStore()
                                                  .QueryValue("SELECT value FROM setting WHERE name = 'day-of-week schedule message'")
                                                  .value_or("")));
}

TEST_F(MedDialogsTest, TimesAreKeptOnceSortedAndMidnightIs2400) {
    std::string schedule;
    EXPECT_FALSE(Build(schedule, [&](TfrmOtherSchedule& form) {
        // Hour 0 with :00 is written as 2400, not 0000, so it sorts behind 0030 and 1215. Hour 0
        // with :30 stays 0030.
        Pick(form, "  0", ":00");
        form.btnAddTime->Click();
        EXPECT_EQ(Times(form), Lines{"2400"});
        Pick(form, "  0", ":30");
        form.btnAddTime->Click();
        Pick(form, "12 --", ":15");
        form.btnAddTime->Click();
        // The second click with the same hour and minute must add nothing.
        form.btnAddTime->Click();
        EXPECT_EQ(Times(form), (Lines{"0030", "1215", "2400"})) << "sorted as text, each once";
        EXPECT_EQ(form.txtSchedule->Text(), "0030-1215-2400") << "times alone without a day";
        // a time excludes a standard schedule until the last time is gone
        EXPECT_FALSE(form.grpSchedule->Enabled());
        EXPECT_FALSE(form.NSScboSchedule->Enabled());
        EXPECT_FALSE(form.btnAddSchedule->Enabled());
        // A time is removed by picking its hour and minute again. The loop takes out 0030 and then
        // 1215; 2400 remains, so the schedule group has to stay disabled.
        for (const char* hour : {"  0", "12 --"}) {
            Pick(form, hour, hour[0] == ' ' ? ":30" : ":15");
            form.btnRemoveTime->Click();
            EXPECT_FALSE(form.grpSchedule->Enabled());
        }
        // Removing goes through the same conversion as adding: picking 0 and :00 finds the entry
        // 2400.
        Pick(form, "  0", ":00");
        form.btnRemoveTime->Click();
        EXPECT_TRUE(Times(form).empty());
        EXPECT_TRUE(form.grpSchedule->Enabled());
        EXPECT_TRUE(form.btnAddSchedule->Enabled());
        form.btnCancel->Click();
    }));
    EXPECT_EQ(schedule, "") << "Cancel";
}

TEST_F(MedDialogsTest, DaysWithOneStandardSchedule) {
    std::string schedule;
    Lines afterRemove;
    EXPECT_TRUE(Build(schedule, [&](TfrmOtherSchedule& form) {
        Tick(form, {2, 4});
        // The caret keeps the search from stopping at a longer name that merely begins with BID.
        const int bid = IndexOf(form.NSScboSchedule->Items(), "BID^");
        ASSERT_GE(bid, 0);
        form.NSScboSchedule->SetItemIndex(bid);
        form.btnAddSchedule->Click();
        EXPECT_EQ(form.txtSchedule->Text(), "TU-TH@BID");
        EXPECT_FALSE(form.grpTime->Enabled()) << "a schedule excludes the times";
        EXPECT_FALSE(form.btnAddTime->Enabled());
        EXPECT_FALSE(form.NSScboSchedule->Enabled());
        // The button still responds after a schedule is added; a second click brings the warning
        // and adds nothing.
        form.btnAddSchedule->Click();
        EXPECT_EQ(FBoxes, Lines{"Warning: A Day-of-week schedule can only contain one schedule"});
        // taken away and added again
        form.btnRemoveSchedule->Click();
        afterRemove = {form.txtSchedule->Text(), form.grpTime->Enabled() ? "times" : "no times"};
        form.NSScboSchedule->SetItemIndex(bid);
        form.btnAddSchedule->Click();
        // Sunday is ticked last but comes first in the result, so days follow the week and not the
        // order of ticking.
        Tick(form, {0});
        form.btnOK->Click();
    }));
    EXPECT_EQ(afterRemove, (Lines{"TU-TH", "times"}));
    // The middle piece is now the standard schedule's own times, 09-17, where times added by hand
    // gave 0900-1700.
    EXPECT_EQ(schedule, "SU-TU-TH@BID^09-17^C");
}

TEST_F(MedDialogsTest, OKRefusesAScheduleWithoutDaysOrWithDaysAlone) {
    std::string schedule = "stale";
    EXPECT_FALSE(Build(schedule, [&](TfrmOtherSchedule& form) {
        Pick(form, "10", ":00");
        form.btnAddTime->Click();
        // A time without a day. The refusal leaves the modal result at mrNone, so the same form
        // goes on to the next half of the test.
        form.btnOK->Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // Without Reset, the 10:00 time would still be there and the day ticked below would make a
        // complete schedule, which OK would accept.
        form.btnReset->Click();
        EXPECT_EQ(form.txtSchedule->Text(), "");
        EXPECT_TRUE(Times(form).empty());
        EXPECT_TRUE(form.grpSchedule->Enabled());
        EXPECT_TRUE(form.grpTime->Enabled());
        EXPECT_EQ(form.lstHour->ItemIndex(), -1);
        Tick(form, {6});
        form.btnOK->Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.btnCancel->Click();
    }));
    // Cancel empties the caller's string as well; "stale" is not kept.
    EXPECT_EQ(schedule, "");
    EXPECT_EQ(FBoxes, (Lines{"Warning: A day of week must be selected!",
                             "Warning: An Administation Time or a schedule needs to be selected"}));
}

TEST_F(MedDialogsTest, EverydayAndAScheduleTypedThatIsNotListed) {
    std::string schedule;
    EXPECT_TRUE(Build(schedule, [&](TfrmOtherSchedule& form) {
        form.btnEveryday->Click();
        EXPECT_EQ(form.txtSchedule->Text(), "SU-MO-TU-WE-TH-FR-SA");
        form.NSScboSchedule->SetText("Q3H");
        // The exit handler is called directly, as leaving the box would do. Text that matches no
        // entry is cleared after the message.
        form.NSScboScheduleExit();
        EXPECT_EQ(form.NSScboSchedule->Text(), "");
        form.NSScboSchedule->SetItemIndex(IndexOf(form.NSScboSchedule->Items(), "QHS^"));
        // Leaving the box with a listed schedule must raise no message, which is why a single box
        // is expected below.
        form.NSScboScheduleExit();
        form.btnAddSchedule->Click();
        form.btnOK->Click();
    }));
    EXPECT_EQ(FBoxes, Lines{"Incorrect Schedule.: Please select a valid unique schedule from the list.\r\nOr remove the "
                            "schedule text from the schedule list and select specific times from the administration "
                            "times list."});
    EXPECT_EQ(schedule, "SU-MO-TU-WE-TH-FR-SA@QHS^21^C");
}

TEST_F(MedDialogsTest, TheBuilderOnScreen) {
    std::string schedule;
    const std::string file = (std::filesystem::current_path() / "day-of-week-schedule.png").string();
    // A picture left by an earlier run would otherwise satisfy the check at the end.
    std::filesystem::remove(file);
    Build(schedule, [&](TfrmOtherSchedule& form) {
        Tick(form, {1, 3, 5});
        Pick(form, "  9", ":00");
        form.btnAddTime->Click();
        // Taken inside the handler, while the form still exists; the test then cancels, as the
        // schedule itself does not matter here.
        EXPECT_TRUE(ui::test::SaveScreenshot(&form, file));
        form.btnCancel->Click();
    });
    // The existence check comes first because file_size throws when there is no file.
    EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0);
}

TEST_F(MedDialogsTest, TheExpandedRouteList) {
    // The counterpart of Build for the route dialog: Act plays the user, and the dialog's own
    // modal result decides the outcome.
    auto show = [&](const std::function<void(TfrmIVRoutes&)>& Act, std::string& Route) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmIVRoutes&>(Form);
            FCaption = form.Caption();
            Act(form);
            return ui::mrNone;
        });
        return ShowOtherRoutes(Route);
    };
    std::string route = "stale";
    Lines shown;
    EXPECT_TRUE(show(
        [&](TfrmIVRoutes& form) {
            // Collects what the list displays, the bare names, while the search below uses the raw
            // entries that begin with the ID.
            for (int i = 0; i < form.cboAllIVRoutes->Items()->Count(); ++i)
                shown.push_back(form.cboAllIVRoutes->DisplayText(i));
            form.btnOK->Click();
            EXPECT_EQ(form.ModalResult(), ui::mrNone) << "no route chosen";
            form.cboAllIVRoutes->SetItemIndex(IndexOf(form.cboAllIVRoutes->Items(), "5^"));
            form.btnOK->Click();
        },
        route));
    EXPECT_EQ(FCaption, "Expanded Med Route List");
    EXPECT_EQ(FBoxes, Lines{"Warning: A route from the list must be selected"});
    // The caller gets the whole caret-separated record starting with the ID, not just the name.
    EXPECT_EQ(route, "5^IV PIGGYBACK^IVPB^INTRAVENOUSLY^1");
    EXPECT_EQ(shown, (Lines{"INTRAOSSEOUS", "INTRAVENOUS", "IV PIGGYBACK", "IV PUSH"}));

    route = "stale";
    // Unlike the schedule builder, this dialog returns true on Cancel too. The empty route is what
    // tells it from OK, even though an entry was selected here.
    EXPECT_TRUE(show(
        [&](TfrmIVRoutes& form) {
            form.cboAllIVRoutes->SetItemIndex(0);
            form.btnCancel->Click();
        },
        route));
    EXPECT_EQ(route, "") << "Cancel keeps the dialog's route";
    EXPECT_FALSE(show([](TfrmIVRoutes&) {}, route)) << "closed without a button";
    // The global pointer must be null again after the dialog has been closed, whichever way that
    // happened.
    EXPECT_EQ(frmIVRoutes, nullptr);
}

}  // namespace zelt::test
