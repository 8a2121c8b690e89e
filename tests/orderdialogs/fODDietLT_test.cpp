// The late tray after a diet order, through the modal and message handlers: the clock texts and
// the late times still to come (midnight first of the day, not noon), which meal's cut-off a start
// falls in for in- and outpatients, the "Late Tray?" window with its refusal of an inpatient's Yes
// without a time, the late-tray order with its sign state, pending change and message, the host's
// refusal, and the offer after a diet quick order accepted without its dialog.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODDietLT.h"
#include "orders/fODMisc.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Dates in the host's form are the year less 1700, then month and day: 3270102 is 2 January 2027.
// A time follows as a decimal fraction, so 3270102.0830 is 08:30 that day.
constexpr const char* Today = "3270102";

// A main window that keeps the order-event messages as "action:order ID".
class TMessageFrame : public ui::TForm, public IChartFrame {
public:
    // The handler copies the order's ID while the message is being handled, so a test can read
    // Messages after the TOrder behind LParam has gone. A message without an order is kept with a
    // dash.
    TMessageFrame() : ui::TForm(nullptr) {
        SetMessageHandler(UM_NEWORDER, [this](ui::TMessage& Message) {
            const auto* order = reinterpret_cast<const TOrder*>(Message.LParam);
            Messages.push_back(std::to_string(Message.WParam) + ":" + (order ? order->ID : std::string("-")));
        });
    }
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    Lines Messages;
};

}  // namespace

class LateTray : public OrderDialogsTest {
protected:
    // The former chart frame is fetched before FFrame takes its place; the other way round the
    // destructor would have nothing to restore. It restores in its body, before the member FFrame
    // is destroyed.
    LateTray() {
        FHost.DataStore().LoadFixture("demo_orderevents");
        FHost.DataStore().LoadFixture("demo_diet");
        SetNow("0700");
        FBefore = ChartFrame();
        SetChartFrame(&FFrame);
    }
    ~LateTray() override { SetChartFrame(FBefore); }

    // The host's now is today at that HHMM; a start text converts as the table says, else fails.
    void SetNow(const std::string& Hhmm) {
        // The handler reads FNow and FStarts at each request, so a test can add a start text
        // afterwards without calling SetNow again. A text outside the table gets -1, which counts
        // as unreadable.
        FNow = std::string(Today) + "." + Hhmm;
        FHost.On("QBWU DT", [this](const devserver::Request& r) {
            const std::string text = r.Params.at(0).Value;
            if (text == "NOW") return devserver::Reply::Text(FNow);
            auto known = FStarts.find(text);
            return devserver::Reply::Text(known != FStarts.end() ? known->second : "-1");
        });
    }
    void SetAlarms(const std::string& Alarms, int Location = NorthWard) {
        // Alarms holds three pairs of begin and end, for breakfast, noon and evening: in
        // 0630^0900^1100^1330^1600^1900 the noon window is 11:00 to 13:30.
        FHost.DataStore().Execute("UPDATE diet_location SET alarms = ?1 WHERE location_ien = ?2",
                                  {Alarms, static_cast<std::int64_t>(Location)});
    }
    // Every "Late Tray?" shown goes to the act; what it showed is kept.
    void Handle(std::function<void(TfrmODDietLT&)> Act) {
        FModal.reset();   // the scopes nest: the old one goes first
        FModal = std::make_unique<ui::TModalHandlerScope>([this, Act](ui::TCustomForm& AForm) {
            // The cast to a reference throws for another kind of form, so an unexpected window
            // fails the test. The captions are taken before Act touches the form, so a star marks
            // a time chosen by the window itself.
            auto& form = dynamic_cast<TfrmODDietLT&>(AForm);
            Lines shown{form.lblMealCutoff->Caption()};
            for (ui::TRadioButton* b : {form.radLT1, form.radLT2, form.radLT3})
                if (b->Visible()) shown.push_back(b->Caption() + (b->Checked() ? "*" : ""));
            if (form.chkBagged->Visible()) shown.push_back("bagged?");
            FShown.push_back(shown);
            Act(form);
            return form.ModalResult();
        });
    }
    static void Choose(TfrmODDietLT& form, ui::TRadioButton* Button) {
        Button->SetChecked(true);
        form.cmdYesClick();
    }
    std::unique_ptr<TResponses> DietResponses(const std::string& Diet, const std::string& Start,
                                              const std::string& Dialog = "YVW1") {
        auto responses = ResponsesOf(Dialog);
        // The orderable is 701 whatever the name, so the tests vary the name alone. An empty Start
        // leaves the START prompt out entirely.
        responses->Update("ORDERABLE", 1, "701", Diet);
        if (!Start.empty()) responses->Update("START", 1, Start, Start);
        return responses;
    }

    std::string FNow;
    std::map<std::string, std::string> FStarts{{"NOW", ""}, {"T", Today}, {"T+1", "3270103"}};
    std::vector<Lines> FShown;
    std::unique_ptr<ui::TModalHandlerScope> FModal;
    TMessageFrame FFrame;
    IChartFrame* FBefore = nullptr;
};

// The result is the clock's four digits after the decimal point, not a fraction of 24 hours: 9:30A
// becomes 0.0930 and 1:30P, being 13:30, becomes 0.1330. A text without the A or P marker gives 0,
// the same value as midnight.
TEST_F(LateTray, ClockTextsAreTimeFractionsWithMidnightFirst) {
    struct Case {
        const char* Text;
        double Time;
    } cases[] = {{"8:00A", 0.08},   {"9:30A", 0.093}, {"12:00A", 0.0},  {"12:59A", 0.0059}, {"12:00P", 0.12},
                 {"12:45P", 0.1245}, {"1:30P", 0.133}, {"11:59P", 0.2359}, {"800", 0.0},    {"", 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(AMPMToWQTime(c.Text), c.Time, 1e-9) << c.Text;
}

// SetAvailTimes rewrites its first two arguments: the count, and the list closed up without empty
// pieces. A time equal to the present has gone, so at 0.08 the 8:00A is dropped; at 0.1315 the
// 1:00P (0.13) goes and 1:30P (0.133) stays.
TEST_F(LateTray, OnlyTheLateTimesStillToComeAreKept) {
    struct Case {
        const char* Times;
        double At;
        int Count;
        const char* Kept;
    } cases[] = {
        {"8:00A^9:30A^", 0.07, 2, "8:00A^9:30A"}, {"8:00A^9:30A^", 0.08, 1, "9:30A"}, {"8:00A^9:30A^", 0.0931, 0, ""},
        {"^^", 0.0, 0, ""},                         {"12:00A^12:30P^", 0.07, 1, "12:30P"},
        {"1:00P^1:30P^2:00P", 0.1315, 2, "1:30P^2:00P"},
    };
    for (const Case& c : cases) {
        std::string times = c.Times;
        // Starting from -1 makes a count of 0 prove that the function wrote it.
        int count = -1;
        SetAvailTimes(count, times, c.At);
        EXPECT_EQ(count, c.Count) << c.Times << " at " << c.At;
        EXPECT_EQ(times, c.Kept) << c.Times << " at " << c.At;
    }
}

// An inpatient's meal is worked out from the ward's windows, so the meal argument stays '\0' and
// the B in the fields comes from CheckLateTray itself.
TEST_F(LateTray, AStartInsideTheBreakfastCutOffOffersItsLateTimes) {
    Handle([](TfrmODDietLT& form) { Choose(form, form.radLT2); });
    TLateTrayFields fields;
    CheckLateTray("NOW", fields, false, '\0');
    ASSERT_EQ(FShown.size(), 1u);
    EXPECT_EQ(FShown[0], (Lines{"You have missed the breakfast cut-off.", "8:00A", "9:30A", "bagged?"}))
        << "both times offered, neither chosen for the user";
    EXPECT_EQ(fields.LateMeal, 'B');
    EXPECT_EQ(fields.LateTime, "9:30A");
    EXPECT_FALSE(fields.IsBagged);
    EXPECT_EQ(Sent("QBWDYV PARAM").back(), (Lines{Jessup, "11"}));
}

// An inpatient's window excludes its bounds, while an outpatient's takes in its end: 07:00 against
// a breakfast window ending at 0700 opens nothing for the one and the form for the other. An
// inpatient at 11:30, inside both 0600-1200 and 1100-1330, is told of noon, the later meal. For an
// outpatient just the window of the meal passed in counts.
TEST_F(LateTray, WhichMealsCutOffAStartFallsIn) {
    struct Case {
        const char* Name;
        const char* Alarms;
        const char* Now;
        bool Outpatient;
        char Meal;
        Lines Shown;   // empty: no window
    } cases[] = {
        {"on the window's end", "0630^0700^1100^1330^1600^1900", "0700", false, '\0', {}},
        {"on the window's begin", "0700^0900^1100^1330^1600^1900", "0700", false, '\0', {}},
        {"the last window wins", "0600^1200^1100^1330^1600^1900", "1130", false, '\0',
         {"You have missed the noon cut-off.", "1:00P", "1:30P", "bagged?"}},
        {"evening", "0630^0900^1100^1330^1600^1900", "1730", false, '\0',
         {"You have missed the evening cut-off.", "6:00P", "7:30P", "bagged?"}},
        {"between windows", "0630^0900^1100^1330^1600^1900", "1000", false, '\0', {}},
        {"all late times past", "0630^1000^1100^1330^1600^1900", "0945", false, '\0', {}},
        {"one time left is chosen", "0630^0900^1100^1330^1600^1900", "0830", false, '\0',
         {"You have missed the breakfast cut-off.", "9:30A*", "bagged?"}},
        {"an outpatient on the bound", "0630^0700^1100^1330^1600^1900", "0700", true, 'B',
         {"You have missed the breakfast cut-off.", "8:00A", "9:30A", "bagged?"}},
        {"an outpatient's other meal", "0630^0900^1100^1330^1600^1900", "0700", true, 'N', {}},
        {"an outpatient's unknown meal", "0630^0900^1100^1330^1600^1900", "0700", true, 'X', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetAlarms(c.Alarms);
        SetNow(c.Now);
        FShown.clear();
        Handle([](TfrmODDietLT& form) { form.cmdNoClick(); });
        TLateTrayFields fields;
        // The fields start with a meal in them, so that '\0' afterwards shows they were cleared
        // even when no window opened.
        fields.LateMeal = 'X';
        CheckLateTray("NOW", fields, c.Outpatient, c.Meal);
        if (c.Shown.empty()) EXPECT_TRUE(FShown.empty());
        else EXPECT_EQ(FShown, std::vector<Lines>{c.Shown});
        EXPECT_EQ(fields.LateMeal, '\0') << "No orders no late tray, and the fields start cleared";
    }
}

TEST_F(LateTray, AStartOnAnotherDayLaterTodayOrUnreadableOffersNothing) {
    FStarts["T@0900"] = std::string(Today) + ".09";
    Handle([](TfrmODDietLT& form) { Choose(form, form.radLT1); });
    for (const char* start : {"T+1", "T@0900", "garbage"}) {
        TLateTrayFields fields;
        CheckLateTray(start, fields, false, '\0');
        EXPECT_EQ(fields.LateMeal, '\0') << start;
    }
    EXPECT_TRUE(FShown.empty());
    EXPECT_EQ(CountOf("QBWDYV PARAM"), 0u) << "decided before the ward is asked";
    TLateTrayFields today;
    CheckLateTray("T", today, false, '\0');
    EXPECT_EQ(today.LateMeal, 'B') << "a date alone is taken at the host's now";
}

// The first Yes comes with two times on offer and none chosen; the refusal leaves ModalResult at
// mrNone, which keeps a modal form open. The same handler then gives a valid answer on the same
// form.
TEST_F(LateTray, AnInpatientMustChooseATimeAndAnOutpatientNeedNot) {
    Handle([this](TfrmODDietLT& form) {
        form.cmdYesClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone) << "the window stays";
        EXPECT_EQ(FBoxes, Lines{"No Meal Time Selected: A meal time must be selected."});
        form.chkBagged->SetChecked(true);
        Choose(form, form.radLT1);
    });
    TLateTrayFields fields;
    CheckLateTray("NOW", fields, false, '\0');
    EXPECT_EQ(fields.LateMeal, 'B');
    EXPECT_EQ(fields.LateTime, "8:00A");
    EXPECT_TRUE(fields.IsBagged);

    SelectPatient("100002");
    Encounter->SetLocation(BlueClinic);
    // Times come as three early pieces followed by three late ones, so this clinic has late trays
    // at 7:30A and 8:30A. With two left neither is preselected, and the outpatient's Yes goes
    // through with an empty LateTime.
    FHost.DataStore().Execute("UPDATE diet_location SET b_times = '^^^7:30A^8:30A^', alarms = '0700^1000^^^^'"
                              " WHERE location_ien = 21");
    FBoxes.clear();
    Handle([](TfrmODDietLT& form) { form.cmdYesClick(); });
    TLateTrayFields outpatient;
    CheckLateTray("NOW", outpatient, true, 'B');
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(outpatient.LateMeal, 'B');
    EXPECT_EQ(outpatient.LateTime, "");
}

// An NPO diet, an event other than 0 or a missing START ends LateTrayCheck with the fields empty.
// For an outpatient the meal comes from the MEAL response, so the same responses go from no offer
// to breakfast once MEAL is added.
TEST_F(LateTray, TheDietsResponsesDecideWhetherToAsk) {
    Handle([](TfrmODDietLT& form) { Choose(form, form.radLT1); });
    struct Case {
        const char* Name;
        const char* Diet;
        int Event;
        bool Start;
        char Meal;
    } cases[] = {{"NPO", "NPO AFTER MIDNIGHT", 0, true, '\0'}, {"delayed", "REGULAR", 311, true, '\0'},
                 {"no start", "REGULAR", 0, false, '\0'},     {"a regular diet now", "REGULAR", 0, true, 'B'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto responses = DietResponses(c.Diet, c.Start ? "NOW" : "");
        TLateTrayFields fields;
        LateTrayCheck(responses.get(), c.Event, false, fields);
        EXPECT_EQ(fields.LateMeal, c.Meal);
    }
    auto meal = DietResponses("REGULAR", "NOW", "YVW OP MEAL");
    TLateTrayFields noMeal;
    LateTrayCheck(meal.get(), 0, true, noMeal);
    EXPECT_EQ(noMeal.LateMeal, '\0') << "an outpatient meal needs its meal";
    meal->Update("MEAL", 1, "B", "BREAKFAST");
    TLateTrayFields breakfast;
    LateTrayCheck(meal.get(), 0, true, breakfast);
    EXPECT_EQ(breakfast.LateMeal, 'B');
}

// The late tray is marked for signature in one case of three: an inpatient whose encounter
// provider is the user, 1201. With either condition missing the item is still pending, but with
// CH_SIGN_NA.
TEST_F(LateTray, TheOrderIsPendingSignedByTheEncountersOwnProviderAndTold) {
    struct Case {
        const char* Name;
        std::int64_t Provider;
        bool Inpatient;
        int SignState;
    } cases[] = {{"the user is the provider", 1201, true, CH_SIGN_YES},
                 {"another provider", 1216, true, CH_SIGN_NA},
                 {"an outpatient", 1201, false, CH_SIGN_NA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Encounter->SetProvider(c.Provider);
        FFrame.Messages.clear();
        // The braces fill LateMeal, LateTime and IsBagged in that order; the false reaches the
        // host as the closing 0.
        LateTrayOrder({'N', "1:00P", false}, c.Inpatient);
        const std::string id = LastOrderIen() + ";1";
        EXPECT_EQ(Sent("QBWDYV ADDLATE").back(), (Lines{Jessup, std::to_string(c.Provider), "11", "N", "1:00P", "0"}));
        ASSERT_TRUE(Changes->Exist(CH_ORD, id));
        const TChangeItem* item = Changes->Locate(CH_ORD, id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->SignState, c.SignState);
        EXPECT_EQ(item->Text, "Late NOON tray at 1:00P");
        EXPECT_EQ(FFrame.Messages, Lines{std::to_string(OA_NEW) + ":" + id});
    }
}

TEST_F(LateTray, AnOrderTheHostRefusesIsReportedAndNotPending) {
    // With an empty reply there is no order number, hence nothing to announce, and the newest
    // order on the host stays the one read before the call.
    FHost.On("QBWDYV ADDLATE", [](const devserver::Request&) { return devserver::Reply::Lines({}); });
    const std::string before = LastOrderIen();
    LateTrayOrder({'B', "8:00A", true}, true);
    EXPECT_EQ(FBoxes, Lines{"Error Saving Late Tray Order: An error occurred while saving this late tray order."});
    EXPECT_EQ(LastOrderIen(), before);
    EXPECT_TRUE(FFrame.Messages.empty());
}

TEST_F(LateTray, ADietQuickOrderAcceptedWithoutItsDialogIsOfferedTheLateTray) {
    // The text dialog takes the part of a diet quick order: it gets the diet group and, after
    // SetupDialog, the diet's dialog name YVW1, and its responses are written directly.
    SetOrderFormIDOnCreate(OD_TEXTONLY);
    auto* dialog = new TfrmODText(ui::Application);
    dialog->SetDisplayGroup(11);
    dialog->SetDialogIEN(102);
    dialog->SetupDialog(OA_NEW, "");
    dialog->Responses()->SetDialog("YVW1");
    dialog->SetAutoAccept(true);
    dialog->Show();
    dialog->memText->Lines()->SetText("Soft foods");
    dialog->Responses()->Update("ORDERABLE", 1, "701", "REGULAR");
    dialog->Responses()->Update("START", 1, "NOW", "NOW");
    // The modal handler has to be in place before the click, because the offer opens inside it.
    Handle([](TfrmODDietLT& form) { Choose(form, form.radLT1); });
    dialog->cmdAccept->Click();
    ASSERT_EQ(FShown.size(), 1u);
    ASSERT_EQ(CountOf("QBWDYV ADDLATE"), 1u);
    EXPECT_EQ(Sent("QBWDYV ADDLATE")[0][4], "8:00A");
    const std::string late = LastOrderIen() + ";1";
    EXPECT_TRUE(Changes->Exist(CH_ORD, late));
    EXPECT_EQ(FFrame.Messages.back(), std::to_string(OA_NEW) + ":" + late);
}

}  // namespace zelt::test
