// The date box against the host's parser (valid, invalid and relative texts, times required or
// not), the server's today across midnight, the date/time dialog's choices, the date combo's parts
// and the date-range dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "broker/QBNet.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmCal.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;
using zelt::test::SignOnToHost;

namespace {

// A signed-on connection to an in-process host that reads dates with its own parser.
class DateHostTest : public testing::Test {
protected:
    // Sets up the process-wide call layer and then the box. The screen hook goes in before the
    // sign-on, so that message boxes raised from then on are recorded in FBoxes. A today kept from
    // an earlier test is dropped, since it could belong to another clock.
    DateHostTest() {
        FHost.DataStore().LoadFixture("demo");
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
            FBoxes.push_back(caption + ": " + text);
            return 1;
        }});
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        ResetServerToday();
        FForm->SetBounds(0, 0, 400, 300);
        FBox = rtl::Create<TQBDateBox>(FForm.get());
        FBox->SetParent(FForm.get());
        FBox->SetBounds(10, 10, 140, 21);
    }
    // Undoes the process-wide settings while the members still exist: the replaced clock, the kept
    // today, the connection and the screen hook, which holds a pointer to this fixture.
    ~DateHostTest() override {
        rtl::SetNowProvider({});
        ResetServerToday();
        FinalizeCallLayer();
        SetCallLayerScreen({});
    }

    // Calls that parse a text (NOW alone asks for the server's clock).
    int ParseCalls() const {
        int count = 0;
        for (const auto& call : FHost.Calls())
            if (call.Name == "QBWU DT" && call.Params.size() == 2) ++count;
        return count;
    }
    // The host's today as a WQ date, moved by days.
    static double Today(int Days = 0) { return WQDateTimeOffsetBy(DateTimeToWQDateTime(rtl::Date()), Days); }
    // Counts the clock's calls as well as the parsing ones, so an unchanged count means that the
    // host was not asked at all.
    int DateCalls() const {
        int count = 0;
        for (const auto& call : FHost.Calls())
            if (call.Name == "QBWU DT") ++count;
        return count;
    }

    // The host is declared first and so destroyed last, after the form and the box on it.
    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;
    std::unique_ptr<ui::TForm> FForm = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBDateBox* FBox = nullptr;
};

TEST_F(DateHostTest, TheBoxSendsItsTextWithTSXAndReadsTheHostsAnswer) {
    // The time is the fraction of a WQ date, two digits each for hour and minute: 08:00 is .08 and
    // 14:05 is .1405.
    struct {
        const char* text;
        double want;  // 0: no date
    } cases[] = {
        {"T", Today()},
        {"t-30", Today(-30)},
        {"T+7@08:00", Today(7) + 0.08},
        {"T-2@14:05", Today(-2) + 0.1405},
        {"May 3,2024@14:05", 3240503.1405},
        {"05/12/2024", 3240512},
        {"junk", 0},
        {"MAR 2024", 0},   // the date must be exact
        {"T@25:00", 0},
        {"02/30/2024", 0},
    };
    for (const auto& c : cases) {
        FBox->SetText(c.text);
        const double got = FBox->WQDateTime();
        // The parser may answer a negative number as well as 0, and both mean that there is no
        // date.
        if (c.want == 0) EXPECT_LE(got, 0) << c.text;
        else EXPECT_NEAR(got, c.want, 1e-7) << c.text;
    }
    // The last row's text is found in the last call, so even a day that cannot exist is judged by
    // the host and not by the box.
    const auto calls = FHost.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().Name, "QBWU DT");
    ASSERT_EQ(calls.back().Params.size(), 2u);
    EXPECT_EQ(calls.back().Params[0].Value, "02/30/2024");
    EXPECT_EQ(calls.back().Params[1].Value, "TSX");
}

TEST_F(DateHostTest, AnEmptyBoxIsNoDateWithoutAskingTheHost) {
    // The count is taken as a difference, so calls made while the fixture was set up do not
    // matter.
    const int before = DateCalls();
    FBox->SetText("");
    EXPECT_EQ(FBox->WQDateTime(), 0);
    EXPECT_EQ(FBox->RelativeTime(), "");
    // The starting text shows that Validate clears the message instead of leaving it alone.
    std::string error = "x";
    FBox->Validate(error);
    EXPECT_EQ(error, "");
    // An empty box has no error to report and is still not valid, so callers cannot use the empty
    // message alone as proof of a date.
    EXPECT_FALSE(FBox->IsValid());
    EXPECT_EQ(DateCalls(), before);
}

TEST_F(DateHostTest, ValidationMessagesAndTheLaterTestWins) {
    // Two tests can fail for one text. With a required time, junk fails as a date and for its
    // missing time, and the message of the time test replaces the first one.
    struct {
        const char* text;
        bool dateOnly, requireTime;
        const char* want;
    } cases[] = {
        {"T", false, false, ""},
        {"T@10:00", false, false, ""},
        {"junk", false, false, "Invalid Date/Time"},
        {"T", false, true, "Time Required"},
        {"T@10:00", false, true, ""},
        {"NOW", false, true, ""},
        {"junk", false, true, "Time Required"},  // an unparseable text has no time either
        {"T@10:00", true, false, "Time not Required"},
        {"T+1", true, false, ""},
    };
    for (const auto& c : cases) {
        // Turning on either option turns off the other, so no row asks for both. Both are set for
        // each row, because the same box is used for the whole table.
        FBox->SetDateOnly(c.dateOnly);
        FBox->SetRequireTime(c.requireTime);
        FBox->SetText(c.text);
        std::string error;
        FBox->Validate(error);
        EXPECT_EQ(error, c.want) << c.text << " date only " << c.dateOnly << " time " << c.requireTime;
        // For a text that is not empty, IsValid agrees with the message: valid exactly when there
        // is none.
        EXPECT_EQ(FBox->IsValid(), std::string(c.want).empty()) << c.text;
    }
}

// The relative form is rebuilt from the date that the host returns and not copied from the text,
// which is why a small t comes back as a capital one.
TEST_F(DateHostTest, RelativeFormsComeBackFromTheServersToday) {
    struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"t", "T"},
        {"T+7@08:00", "T+7@08:00"},
        {"T-30@14:05", "T-30@14:05"},
        {"T+7@00:00", "T+7"},       // midnight has no time in the relative form
        {"T@10:00:30", "T@10:00"},  // seconds are dropped
        {"junk", ""},
    };
    for (const auto& c : cases) {
        FBox->SetText(c.text);
        EXPECT_EQ(FBox->RelativeTime(), c.want) << c.text;
    }
}

TEST_F(DateHostTest, NowInAnyCaseIsNowWithoutACall) {
    // Counts clock calls too, so the loop shows that NOW needs neither a parse nor the server's
    // time.
    const int before = DateCalls();
    for (const char* text : {"NOW", "now", "NoW"}) {
        FBox->SetText(text);
        EXPECT_EQ(FBox->RelativeTime(), "NOW") << text;
    }
    EXPECT_EQ(DateCalls(), before);
    FBox->SetText("t");
    EXPECT_EQ(FBox->RelativeTime(), "T");
    // One parse call in the whole test, the one for t. The loop below makes sure that none of the
    // spellings of NOW was sent to the parser.
    EXPECT_EQ(ParseCalls(), 1);
    for (const auto& call : FHost.Calls())
        if (call.Params.size() == 2) { EXPECT_EQ(call.Params[0].Value, "t"); }
}

TEST_F(DateHostTest, AReplyThatIsNoNumberIsNoDate) {
    // Replaces the host's own parser for this test with a fixed reply.
    FHost.On("QBWU DT", [](const devserver::Request&) { return devserver::Reply::Text("no date^here"); });
    FBox->SetText("T");
    // Starts at 1, so the 0 checked below must have come from the call.
    double value = 1;
    EXPECT_NO_THROW(value = FBox->WQDateTime());
    EXPECT_EQ(value, 0);
    std::string error;
    EXPECT_NO_THROW(FBox->Validate(error));
    EXPECT_EQ(error, "Invalid Date/Time");
    EXPECT_EQ(FBox->RelativeTime(), "");
    // A reply that cannot be read is handled quietly. It gives no message box, unlike an error
    // reply from the host.
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(DateHostTest, AnErrorReplyIsShownOnceAndIsNoDate) {
    FHost.On("QBWU DT", [](const devserver::Request&) { return devserver::Reply::Error("parser is down"); });
    FBox->SetText("T");
    std::string error;
    EXPECT_NO_THROW(FBox->Validate(error));
    EXPECT_EQ(error, "Invalid Date/Time");
    // Validate does not throw. The host's error reaches the user through the screen hook, in a
    // single box, and the text then counts as an invalid date.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("Server Error"), std::string::npos);
    FBoxes.clear();  // seen
}

TEST_F(DateHostTest, TextThatWouldGoOutAsAReferenceIsNoDate) {
    const int before = DateCalls();
    // The literal is in two parts because a hex escape takes every hex digit that follows: written
    // together, the D would become part of the character code.
    FBox->SetText("\x01" "DUZ");
    EXPECT_LE(FBox->WQDateTime(), 0);
    // The text is turned down before a call is made, so the host does not get to see it.
    EXPECT_EQ(DateCalls(), before);
}

// The host answers NOW with the clock the test sets; the local clock follows it.
class ServerClockTest : public DateHostTest {
protected:
    // Answers NOW from FServerNow and any other text with -1. The local clock reads the same
    // variable, so the two agree unless a test replaces the host's answer.
    ServerClockTest() {
        FHost.On("QBWU DT", [this](const devserver::Request& request) {
            // Counts before looking at the text, so requests other than NOW would show up in the
            // number too.
            ++FNowCalls;
            if (!request.Params.empty() && request.Params[0].Value == "NOW")
                return devserver::Reply::Text(rtl::FloatToStr(DateTimeToWQDateTime(FServerNow)));
            return devserver::Reply::Text("-1");
        });
        rtl::SetNowProvider([this] { return FServerNow; });
    }
    void SetClock(int Year, int Month, int Day, int Hour, int Minute) {
        FServerNow = rtl::EncodeDate(Year, Month, Day) + rtl::EncodeTime(Hour, Minute, 0, 0);
    }
    rtl::TDateTime FServerNow = 0;
    int FNowCalls = 0;
};

TEST_F(ServerClockTest, TodayIsKeptForTheDayAndTakenAgainAfterMidnight) {
    SetClock(2024, 5, 15, 23, 50);
    EXPECT_EQ(ServerToday(), rtl::EncodeDate(2024, 5, 15));
    EXPECT_EQ(ServerToday(), rtl::EncodeDate(2024, 5, 15));
    // The second question is answered from the kept date and costs no call.
    EXPECT_EQ(FNowCalls, 1);
    // Twenty minutes later the local date no longer matches the kept one, and that makes
    // ServerToday ask again.
    SetClock(2024, 5, 16, 0, 10);
    EXPECT_EQ(ServerToday(), rtl::EncodeDate(2024, 5, 16));
    EXPECT_EQ(FNowCalls, 2);
    // relative dates count from the new day
    EXPECT_EQ(RelativeDateTime(rtl::EncodeDate(2024, 5, 16) + rtl::EncodeTime(8, 0, 0, 0)), "T@08:00");
    // The 15th was today a moment ago. That it is now T-1 shows that the relative form uses the
    // renewed date.
    EXPECT_EQ(RelativeDateTime(rtl::EncodeDate(2024, 5, 15)), "T-1");
    // From the 16th to the 23rd is seven days. The 59 seconds are cut off, not rounded up to
    // 14:06.
    EXPECT_EQ(RelativeDateTime(rtl::EncodeDate(2024, 5, 23) + rtl::EncodeTime(14, 5, 59, 0)), "T+7@14:05");
}

TEST_F(ServerClockTest, TheDialogsNowAfterMidnightIsTodaysDateAndTime) {
    SetClock(2024, 5, 15, 23, 50);
    // Makes the kept date the 15th, so that the dialog starts with one that is out of date.
    ServerToday();
    SetClock(2024, 5, 16, 0, 10);
    TQBDateTimeDlg dialog(nullptr);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        form.cmdNowClick();
        EXPECT_EQ(form.txtTime->Text(), "00:10");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    // Ten minutes past midnight is .0010, on the 16th. A date still taken from before midnight
    // would give 3240515.
    EXPECT_NEAR(dialog.WQDateTime(), 3240516.001, 1e-7);
    EXPECT_EQ(dialog.RelativeTime(), "NOW");
}

TEST_F(ServerClockTest, NowTakesDateAndTimeFromOneReadingOfTheServersClock) {
    // the server's day has begun while the local one has not
    SetClock(2024, 5, 15, 23, 40);
    ServerToday();
    // The server is already at 00:05 on the 16th, while the local clock and the kept date are
    // still on the 15th.
    FHost.On("QBWU DT", [](const devserver::Request&) { return devserver::Reply::Text("3240516.0005"); });
    TQBDateTimeDlg dialog(nullptr);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        form.cmdNowClick();
        // Date and time must come from the same reply. The kept date with the server's time would
        // give 00:05 on the 15th, a whole day too early.
        EXPECT_EQ(form.calSelect->CalendarDate(), rtl::EncodeDate(2024, 5, 16));
        EXPECT_EQ(form.txtTime->Text(), "00:05");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_NEAR(dialog.WQDateTime(), 3240516.0005, 1e-7);
}

TEST_F(ServerClockTest, WithoutABrokerTheLocalClockStandsIn) {
    // Ends the connection, and the next line drops the kept date, so that ServerToday has to find
    // the day without a host.
    FinalizeCallLayer();
    ResetServerToday();
    SetClock(2024, 2, 29, 6, 5);
    EXPECT_EQ(ServerToday(), rtl::EncodeDate(2024, 2, 29));
    EXPECT_NEAR(ServerWQNow(), 3240229.0605, 1e-7);
    // A text cannot be parsed without the host, not even a plain T, whereas today and now fall
    // back on the local clock.
    EXPECT_EQ(ServerParseWQDate("T"), 0);
    EXPECT_EQ(FNowCalls, 0);
}

// ---------------------------------------------------------------------------------- the dialog

// Runs the box's dialog with the handler's choices and answers.
struct TDialogRun {
    std::vector<std::string> Messages;
    // The scope writes into Messages, which is declared before it and therefore outlives it. Each
    // box is answered OK, so the code under test goes on.
    ui::TMessageBoxHandlerScope Boxes{[this](const ui::TMessageBoxRequest& Request) {
        Messages.push_back(Request.Caption + ": " + Request.Text);
        return ui::mrOk;
    }};
};

TEST_F(DateHostTest, HourZeroAndMinuteZeroGiveOneMinutePastMidnight) {
    TDialogRun run;
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        // The row number in the hour list is the hour, so row 0 is midnight.
        form.lstHour->SetItemIndex(0);
        form.lstHourClick();
        // At hour 0 the first minute row turns into :01, so the lists cannot produce 00:00, which
        // the relative form would drop as no time.
        EXPECT_EQ(form.lstMinute->Items()->Strings(0), ":01  --");
        EXPECT_EQ(form.lstMinute->ItemIndex(), 0);
        EXPECT_EQ(form.txtTime->Text(), "00:01 ");
        // Any other hour brings back :00, so the change to the first row must be undone when the
        // hour moves away from 0.
        form.lstHour->SetItemIndex(14);
        form.lstHourClick();
        EXPECT_EQ(form.lstMinute->Items()->Strings(0), ":00  --");
        EXPECT_EQ(form.txtTime->Text(), "14:00 ");
        // The rows are five minutes apart: row 3 is :15.
        form.lstMinute->SetItemIndex(3);
        form.lstMinuteClick();
        EXPECT_EQ(form.txtTime->Text(), "14:15 ");
        form.cmdOKClick();
        // The lists put a blank after the time, and OK trims it before the text is used.
        EXPECT_EQ(form.txtTime->Text(), "14:15");
        return form.ModalResult();
    });
    FBox->SetText("T+1");
    FBox->ButtonClick();
    EXPECT_EQ(FBox->Text(), FormatWQDateTime("mmm d,yyyy@hh:nn", Today(1) + 0.1415));
    // The box ends up with an absolute date in its text and still gives the relative form, worked
    // out from the server's today.
    EXPECT_EQ(FBox->RelativeTime(), "T+1@14:15");
}

TEST_F(DateHostTest, TypedMidnightBecomesOneMinutePastAndTheMidnightButtonTheDaysEnd) {
    // With and without a leading zero, seconds or blanks around it, midnight has to be recognised
    // as a time and not as one fixed text.
    for (const char* typed : {"0:00", "00:00", " 00:00:00 ", "0:00:00"}) {
        TQBDateTimeDlg dialog(nullptr);
        ui::TModalHandlerScope modal([typed](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
            form.txtTime->SetText(typed);
            form.cmdOKClick();
            // OK writes the corrected time back to the field, so the user's entry and the result
            // do not differ.
            EXPECT_EQ(form.txtTime->Text(), "00:01") << typed;
            return form.ModalResult();
        });
        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.RelativeTime(), "T@00:01") << typed;
    }
    TQBDateTimeDlg dialog(nullptr);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        // The button means the end of the chosen day: 23:59 stays on that date, while 00:00 would
        // be its beginning.
        form.cmdMidnightClick();
        EXPECT_EQ(form.txtTime->Text(), "23:59");
        form.cmdOKClick();
        return form.ModalResult();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.RelativeTime(), "T@23:59");
}

TEST_F(DateHostTest, TypingClearsTheListsAndTodayClearsTheTime) {
    TQBDateTimeDlg dialog(nullptr);
    // The fraction .1 reads as .10, which is ten o'clock and not one o'clock.
    dialog.SetWQDateTime(Today(-3) + 0.1);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        EXPECT_EQ(form.txtTime->Text(), "10:00");
        EXPECT_EQ(form.lstHour->TopIndex(), 6);
        form.lstHour->SetItemIndex(9);
        form.lstHourClick();
        // Typed text clears both lists, so that a row chosen earlier does not stand beside a
        // different time.
        form.txtTime->SetText("9:3");
        EXPECT_EQ(form.lstHour->ItemIndex(), -1);
        EXPECT_EQ(form.lstMinute->ItemIndex(), -1);
        form.cmdTodayClick();
        EXPECT_EQ(form.txtTime->Text(), "");
        EXPECT_EQ(form.calSelect->CalendarDate(), rtl::Date());
        EXPECT_EQ(form.lblDate->Caption(), rtl::FormatDateTime("mmmm d, yyyy", rtl::Date()));
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.RelativeTime(), "T");
    // Exact equality is possible here because no fraction is left once the time is cleared.
    EXPECT_EQ(dialog.WQDateTime(), Today());
}

TEST_F(DateHostTest, ARequiredTimeMustBeGivenAndABadTimeKeepsTheDialogOpen) {
    TDialogRun run;
    TQBDateTimeDlg dialog(nullptr);
    dialog.SetRequireTime(true);
    ui::TModalHandlerScope modal([&run](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        EXPECT_TRUE(form.TimeIsRequired);
        form.cmdOKClick();
        // A result of mrNone keeps a modal form open. The user gets a message and can add the
        // time.
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        EXPECT_EQ(run.Messages, std::vector<std::string>{"Missing Time: An entry for time is required."});
        form.txtTime->SetText("25:99");
        // A time that cannot be converted raises an error out of the OK handler before a result is
        // set, so the dialog stays open in this case as well.
        EXPECT_THROW(form.cmdOKClick(), rtl::EConvertError);
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // The twelve-hour form is accepted and becomes 19:30 in the result.
        form.txtTime->SetText("7:30 PM");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.RelativeTime(), "T@19:30");
}

TEST_F(DateHostTest, DateOnlyHidesTheTimeAndNarrowsTheForm) {
    TQBDateTimeDlg dialog(nullptr);
    dialog.SetWQDateTime(Today() + 0.1);
    dialog.SetDateOnly(true);
    // The time is cut off as soon as the option is set and not when the dialog runs.
    EXPECT_EQ(dialog.WQDateTime(), Today());
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        // A second form, left as it was made, gives the original sizes to measure the narrowed one
        // against.
        auto made = rtl::CreateUnique<TQBfrmDtTm>(nullptr);
        TQBfrmDtTm& wide = *made;
        // The form loses the width of the time field and 8 pixels. The buttons move left and the
        // frame shrinks by the same amount.
        const int w = form.txtTime->Width() + 8;
        for (ui::TControl* control : std::vector<ui::TControl*>{form.txtTime, form.lstHour, form.lstMinute,
                                                                form.cmdNow, form.cmdMidnight})
            EXPECT_FALSE(control->Visible()) << control->Name();
        EXPECT_EQ(form.ClientWidth(), wide.ClientWidth() - w);
        EXPECT_EQ(form.cmdOK->Left(), wide.cmdOK->Left() - w);
        EXPECT_EQ(form.cmdCancel->Left(), form.cmdOK->Left());
        EXPECT_EQ(form.bvlFrame->Width(), wide.bvlFrame->Width() - w);
        form.calSelect->NextMonth();
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    // IncMonth keeps the day or lowers it to the last day of a shorter month, and the calendar's
    // step to the next month has to do the same.
    EXPECT_EQ(dialog.WQDateTime(), DateTimeToWQDateTime(rtl::IncMonth(rtl::Date(), 1)));
    // RequireTime and DateOnly exclude each other
    dialog.SetRequireTime(true);
    // The option set last wins: each one switches the other off instead of being refused.
    EXPECT_FALSE(dialog.DateOnly());
    dialog.SetDateOnly(true);
    EXPECT_FALSE(dialog.RequireTime());
}

TEST_F(DateHostTest, NowFromTheDialogStaysNowUntilTheTextChanges) {
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        form.cmdNowClick();
        EXPECT_TRUE(form.FNowPressed);
        form.cmdOKClick();
        return form.ModalResult();
    });
    FBox->ButtonClick();
    // Taken after the dialog has closed, because its Now button may have asked the server for the
    // time.
    const int before = DateCalls();
    EXPECT_EQ(FBox->RelativeTime(), "NOW");
    EXPECT_EQ(DateCalls(), before);
    // One added blank is enough. The box remembers NOW for exactly the text that the dialog left,
    // so any edit has to end it.
    FBox->SetText(FBox->Text() + " ");
    EXPECT_NE(FBox->RelativeTime(), "NOW");
}

TEST_F(DateHostTest, NowIsForgottenWhenAnotherTimeIsChosen) {
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        form.cmdNowClick();
        // Choosing an hour after Now withdraws the mark and keeps the date, so the result is today
        // at 08:00 as an ordinary relative time.
        form.lstHour->SetItemIndex(8);
        form.lstHourClick();
        EXPECT_FALSE(form.FNowPressed);
        form.cmdOKClick();
        return form.ModalResult();
    });
    FBox->ButtonClick();
    EXPECT_EQ(FBox->RelativeTime(), "T@08:00");
}

TEST_F(DateHostTest, CancelLeavesTheTextAndStillTellsTheDialogClosed) {
    int closed = 0;
    FBox->OnDateDialogClosed = [&closed](rtl::TObject*) { ++closed; };
    FBox->SetText("T-5");
    rtl::TDateTime shown = 0;
    ui::TModalHandlerScope modal([&shown](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        shown = form.calSelect->CalendarDate();
        // Changes the date inside the dialog first, so that Cancel has something to discard.
        form.cmdTodayClick();
        return ui::mrCancel;
    });
    FBox->ButtonClick();
    EXPECT_EQ(shown, rtl::IncDay(rtl::Date(), -5));
    EXPECT_EQ(FBox->Text(), "T-5");
    // The event tells that the dialog has closed and not that a date was chosen, so a handler must
    // look at the box to learn whether the value changed.
    EXPECT_EQ(closed, 1);
}

TEST_F(DateHostTest, EnterOpensTheDialogAndIsSwallowed) {
    FForm->Show();
    FBox->SetFocus();
    int shown = 0;
    ui::TModalHandlerScope modal([&shown](ui::TCustomForm&) {
        ++shown;
        return ui::mrCancel;
    });
    FBox->SetText("T");
    // Sent to the box itself. The key opens the dialog, and the text stays T because the dialog
    // was cancelled.
    ui::test::PressKey(FBox, ui::VK_RETURN);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FBox->Text(), "T");
    // from the window: the dialog where the form has no default button, the default button where
    // it has one (and no dialog)
    ui::test::PressKeyInWindow(FForm.get(), ui::VK_RETURN);
    EXPECT_EQ(shown, 2);
    auto* ok = rtl::Create<ui::TButton>(FForm.get());
    ok->SetParent(FForm.get());
    ok->SetBounds(10, 40, 75, 25);
    ok->SetDefault(true);
    int pressed = 0;
    ok->OnClick = [&pressed](rtl::TObject*) { ++pressed; };
    // The focus returns to the box, so that the same key press as before now meets a form with a
    // default button.
    FBox->SetFocus();
    ui::test::PressKeyInWindow(FForm.get(), ui::VK_RETURN);
    EXPECT_EQ(pressed, 1);
    // Still 2 after three key presses: Enter went to the default button, and the box did not open
    // its dialog as well.
    EXPECT_EQ(shown, 2);
}

TEST_F(DateHostTest, TheBoxHandsItsValueAndOptionsToTheDialog) {
    FBox->SetRequireTime(true);
    FBox->SetText("T-2@14:05");
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        EXPECT_EQ(form.Caption(), "Select Date/Time");
        // The calendar gets the day and the time field the 14:05, so the dialog starts from what
        // the text means.
        EXPECT_EQ(form.calSelect->CalendarDate(), rtl::IncDay(rtl::Date(), -2));
        EXPECT_EQ(form.lblDate->Caption(), rtl::FormatDateTime("mmmm d, yyyy", rtl::IncDay(rtl::Date(), -2)));
        EXPECT_EQ(form.txtTime->Text(), "14:05");
        EXPECT_TRUE(form.TimeIsRequired);
        EXPECT_TRUE(form.txtTime->Visible());
        return ui::mrCancel;
    });
    FBox->ButtonClick();
    // a text that is no date opens the dialog on the server's today
    FBox->SetRequireTime(false);
    FBox->SetDateOnly(true);
    FBox->SetText("junk");
    // This handler is installed while the first is still in scope, and the newer one answers the
    // next dialog.
    ui::TModalHandlerScope second([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
        EXPECT_EQ(form.calSelect->CalendarDate(), rtl::Date());
        EXPECT_EQ(form.txtTime->Text(), "");
        EXPECT_FALSE(form.txtTime->Visible());
        EXPECT_FALSE(form.TimeIsRequired);
        form.cmdOKClick();
        return form.ModalResult();
    });
    FBox->ButtonClick();
    // With dates alone the text uses the pattern without a time, and the junk has been replaced
    // because the dialog ended with OK.
    EXPECT_EQ(FBox->Text(), FormatWQDateTime("mmm d,yyyy", Today()));
    EXPECT_EQ(FBox->RelativeTime(), "T");
}

TEST(QBfrmDtTm, MonthButtonsAndTheScreenReadersTexts) {
    auto made = rtl::CreateUnique<TQBfrmDtTm>(nullptr);
    TQBfrmDtTm& form = *made;
    // The 31st is a day that the neighbouring months do not have, so each step has to find a day
    // that exists.
    form.calSelect->SetCalendarDate(rtl::EncodeDate(2014, 3, 31));
    EXPECT_EQ(form.lblDate->Caption(), "March 31, 2014");
    form.Show();
    // The month buttons are panels, so the pressed look comes from their bevel: lowered while the
    // mouse is down and raised again on release.
    ui::test::MouseDown(form.pnlNextMonth);
    EXPECT_EQ(form.pnlNextMonth->BevelOuter(), ui::bvLowered);
    ui::test::MouseUp(form.pnlNextMonth);
    EXPECT_EQ(form.pnlNextMonth->BevelOuter(), ui::bvRaised);
    EXPECT_EQ(form.calSelect->CalendarDate(), rtl::EncodeDate(2014, 4, 30));
    EXPECT_EQ(form.lblDate->Caption(), "April 30, 2014");
    // From April 30 two steps back lead over March 30 to February 28. The 31st is not remembered.
    ui::test::ClickMouse(form.pnlPrevMonth);
    ui::test::ClickMouse(form.pnlPrevMonth);
    EXPECT_EQ(form.calSelect->CalendarDate(), rtl::EncodeDate(2014, 2, 28));
    // The label is hidden, so its text can serve a screen reader without taking up room on the
    // form.
    EXPECT_FALSE(form.Label1->Visible());
    EXPECT_EQ(form.Label1->Caption(),
              "Date calendar selector. Use the page up and down buttons to cycle through the months.");
    // Looked up among the form's components by its name, and the cast then confirms the type
    // before the texts are read.
    auto* manager = dynamic_cast<TQZ508AccessibilityManager*>(form.FindComponent("amgrMain"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AccessText(form.txtTime), "Time selected");
    EXPECT_EQ(manager->AccessText(form.lstHour), "Hours");
    EXPECT_EQ(manager->AccessText(form.lstMinute), "Minutes");
    EXPECT_EQ(manager->AccessLabel(form.calSelect), form.TxtDateSelected);
    EXPECT_EQ(form.lstHour->Items()->Strings(0), "  0");
    EXPECT_EQ(form.lstHour->Items()->Strings(12), "12 --");
    EXPECT_EQ(form.lstHour->Items()->Strings(23), "23");
    EXPECT_EQ(form.lstMinute->Items()->Strings(0), ":00 --");
    // Each row number times 5 is the minute, so row 9 is :45 and twelve rows cover the hour.
    EXPECT_EQ(form.lstMinute->Items()->Strings(1), ":05");
    EXPECT_EQ(form.lstMinute->Items()->Strings(9), ":45 --");
    EXPECT_EQ(form.lstMinute->Items()->Count(), 12);
}

// ------------------------------------------------------------------------- the box's own parts

TEST(QBDateBox, DisplayPatternsAndTheirSwitching) {
    ui::TForm form(nullptr);
    // Declared after the form it belongs to, so it is destroyed first and takes itself off the
    // form's list. In the other order the form would try to free an object on the stack.
    TQBDateBox box(&form);
    box.SetParent(&form);
    // The fraction .123045 is 12:30:45. The default pattern shows hours and minutes, so the
    // seconds do not appear.
    box.SetWQDateTime(3140101.123045);
    EXPECT_EQ(box.Text(), "Jan 1,2014@12:30");
    box.SetWQDateTime(3140101);  // midnight: no time under the default pattern
    EXPECT_EQ(box.Text(), "Jan 1,2014");
    box.SetWQDateTime(3140101.1);
    // Switches the default pattern to the one without a time, and the 10:00 set just before
    // disappears from the text.
    box.SetDateOnly(true);
    EXPECT_EQ(box.Format(), FMT_DATEONLY);
    EXPECT_EQ(box.Text(), "Jan 1,2014");
    // Switching over to a required time ends DateOnly and brings the pattern with a time back.
    box.SetRequireTime(true);
    EXPECT_EQ(box.Format(), FMT_DATETIME);
    EXPECT_FALSE(box.DateOnly());
    // a pattern of the caller's own is kept
    box.SetFormat("mm/dd/yyyy hh:nn");
    box.SetWQDateTime(3140315.0805);
    box.SetDateOnly(true);
    EXPECT_EQ(box.Format(), "mm/dd/yyyy hh:nn");
    // The time is still cut off under a pattern of the caller's own, so its hours and minutes show
    // 00:00 instead of 08:05.
    EXPECT_EQ(box.Text(), "03/15/2014 00:00");
    EXPECT_FALSE(box.RequireTime());
    // a value of 0 or less leaves the text
    box.SetText("T-30");
    // Setting a number that is no date must not wipe out what the user typed.
    box.SetWQDateTime(0);
    EXPECT_EQ(box.Text(), "T-30");
    box.SetWQDateTime(-1);
    EXPECT_EQ(box.Text(), "T-30");
}

TEST(QBDateBox, ButtonSitsAtTheRightEdgeAndFollowsTheBox) {
    ui::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TQBDateBox box(&form);
    box.SetParent(&form);
    box.SetBounds(10, 10, 140, 21);
    TQBDateButton* button = box.Button();
    EXPECT_EQ(button->Width(), 18);
    EXPECT_FALSE(button->TabStop());
    // The button stands inside the border: 140 - 18 - 4 = 118.
    EXPECT_EQ(button->Left(), 140 - 18 - 4);
    EXPECT_EQ(button->Top(), 0);
    EXPECT_EQ(button->Height(), 21 - 4);
    // The text area ends 2 pixels before the button, so that a long entry does not run underneath
    // it.
    EXPECT_EQ(box.FormatRect().Right, button->Left() - 2);
    box.SetWidth(200);
    EXPECT_EQ(button->Left(), 200 - 18 - 4);
    box.SetTemplateField(true);
    // The compact height is that of a line in the box's font, so it is measured and not written as
    // a number.
    const int h = TextHeightByFont(box.Font(), "BEFHIKMNOPQRSTVWXYZbdfhklgjpqy");
    EXPECT_EQ(box.Height(), h);
    EXPECT_EQ(button->Width(), h + 2);
    EXPECT_EQ(box.BorderStyle(), ui::bsNone);
    // Without a border there is nothing to leave free, and the button, now h + 2 wide, ends flush
    // with the box.
    EXPECT_EQ(button->Left(), 200 - (h + 2));
    box.SetTemplateField(false);
    // Leaving the compact look gives h + 8 and the fixed button width of 18. The height of 21 from
    // the start is not restored.
    EXPECT_EQ(box.Height(), h + 8);
    EXPECT_EQ(button->Width(), 18);
    box.SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
}

TEST(QBDateBox, CaptionIsAHiddenStaticTextAndDynamicPropertyOne) {
    ui::TForm form(nullptr);
    TQBDateBox box(&form);
    box.SetParent(&form);
    EXPECT_EQ(box.Caption(), "");
    const int before = form.ControlCount();
    box.SetCaption("Visit date");
    EXPECT_EQ(box.Caption(), "Visit date");
    // The caption is an extra control placed on the box's parent, so code that counts the form's
    // controls will find one more.
    EXPECT_EQ(form.ControlCount(), before + 1);
    box.SetCaption("Visit date and time");
    // A second caption reuses that control instead of adding another.
    EXPECT_EQ(form.ControlCount(), before + 1);
    EXPECT_TRUE(box.SupportsDynamicProperty(DynaPropAccesibilityCaption));
    EXPECT_FALSE(box.SupportsDynamicProperty(2));
    // The same caption reaches accessibility code through the dynamic property, so both have to
    // follow the latest text.
    EXPECT_EQ(box.GetDynamicProperty(DynaPropAccesibilityCaption), "Visit date and time");
    EXPECT_EQ(box.GetDynamicProperty(2), "");
}

TEST(QBDateBox, BlackColorModeReloadsTheButtonsGlyph) {
    ui::TForm form(nullptr);
    TQBDateBox box(&form);
    ui::TBitmap normal, black;
    LoadEllipsis(&normal, false);
    LoadEllipsis(&black, true);
    // If the two glyphs agreed at this pixel, the comparisons below would pass without any
    // reloading.
    ASSERT_NE(normal.Pixel(0, 0), black.Pixel(0, 0));
    EXPECT_EQ(box.Button()->Glyph()->Pixel(0, 0), normal.Pixel(0, 0));
    box.SetBlackColorMode(true);
    EXPECT_EQ(box.Button()->Glyph()->Pixel(0, 0), black.Pixel(0, 0));
    EXPECT_EQ(box.Button()->Glyph()->Pixel(1, 1), black.Pixel(1, 1));
    box.SetBlackColorMode(false);
    EXPECT_EQ(box.Button()->Glyph()->Pixel(0, 0), normal.Pixel(0, 0));
}

TEST(QBDateBox, WithoutABrokerEveryTextFails) {
    ui::TForm form(nullptr);
    TQBDateBox box(&form);
    box.SetText("T");
    // Nothing can parse the text without a connection, so even T is no date, and Validate reports
    // it like any other bad text.
    EXPECT_EQ(box.WQDateTime(), 0);
    std::string error;
    box.Validate(error);
    EXPECT_EQ(error, "Invalid Date/Time");
}

TEST(QBCalendar, TodaysCellInBracketsAndPageKeysChangeTheMonth) {
    ui::TForm form(nullptr);
    TQBCalendar calendar(&form);
    calendar.SetParent(&form);
    // With the current date in use the calendar would go its own way, so this goes off before a
    // date is set.
    calendar.SetUseCurrentDate(false);
    calendar.SetCalendarDate(rtl::Date());
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    int found = 0;
    // Row 0 holds the weekday names. Rows 1 to 6 are the weeks, since a month can touch six of
    // them.
    for (int row = 1; row < 7; ++row)
        for (int col = 0; col < 7; ++col) {
            const std::string text = calendar.ShownText(col, row);
            if (calendar.DayOfCell(col, row) == d) {
                EXPECT_EQ(text, "[" + std::to_string(d) + "]");
                ++found;
            } else if (!text.empty()) {
                EXPECT_NE(text.front(), '[');
            }
        }
    // Exactly one cell is marked. Without this count the loop would also pass if today's cell were
    // missing.
    EXPECT_EQ(found, 1);
    calendar.SetCalendarDate(rtl::EncodeDate(2014, 3, 31));
    EXPECT_EQ(calendar.ShownText(0, 0).find('['), std::string::npos);
    form.Show();
    calendar.SetFocus();
    // Page Down goes to the next month and Page Up to the previous one. Starting at March 31 the
    // day is cut to April 30, and two steps back end at February 28.
    ui::test::PressKey(&calendar, ui::VK_NEXT);
    EXPECT_EQ(calendar.CalendarDate(), rtl::EncodeDate(2014, 4, 30));
    ui::test::PressKey(&calendar, ui::VK_PRIOR);
    ui::test::PressKey(&calendar, ui::VK_PRIOR);
    EXPECT_EQ(calendar.CalendarDate(), rtl::EncodeDate(2014, 2, 28));
}

}  // namespace

// ----------------------------------------------------------------------------- the range dialog

namespace {

// Runs the range dialog with the handler's choices; message boxes are recorded and answered OK.
struct TRangeRun {
    std::vector<std::string> Messages;
    ui::TMessageBoxHandlerScope Boxes{[this](const ui::TMessageBoxRequest& Request) {
        Messages.push_back(Request.Caption + ": " + Request.Text);
        return ui::mrOk;
    }};
};

TEST_F(DateHostTest, ARangeOfRelativeTextsComesBackRelative) {
    TQBDateRangeDlg dialog(nullptr);
    EXPECT_EQ(dialog.Instruction(), "Enter a date range -");
    EXPECT_EQ(dialog.LabelStart(), "Begin Date");
    EXPECT_EQ(dialog.LabelStop(), "End Date");
    EXPECT_EQ(dialog.Format(), "mmm d,yy@hh:nn");
    dialog.SetTextOfStart("T-30");
    dialog.SetTextOfStop("T");
    // Replaces one of the default labels before the dialog runs, so the test sees a changed and an
    // unchanged label side by side.
    dialog.SetLabelStop("Through");
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        EXPECT_EQ(form.Caption(), "Date Range");
        EXPECT_EQ(form.FCalStart->Text(), "T-30");
        EXPECT_EQ(form.FCalStop->Text(), "T");
        EXPECT_EQ(form.lblInstruct->Caption(), "Enter a date range -");
        EXPECT_EQ(form.lblStart->Caption(), "Begin Date");
        EXPECT_EQ(form.lblStop->Caption(), "Through");
        EXPECT_EQ(form.FCalStart->TabOrder(), 0);
        EXPECT_EQ(form.FCalStop->TabOrder(), 1);
        // The spoken text of the start box says From, although the label shown beside it reads
        // Begin Date.
        EXPECT_EQ(form.QZ508Man->AccessText(form.FCalStart), "From date/time. Press the enter key to access.");
        EXPECT_EQ(form.QZ508Man->AccessText(form.FCalStop), "Through date/time. Press the enter key to access.");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.TextOfStart(), "T-30");
    EXPECT_EQ(dialog.TextOfStop(), "T");
    // The texts come back as they were entered, while the values next to them are the days that
    // they stand for.
    EXPECT_EQ(dialog.WQDateStart(), Today(-30));
    EXPECT_EQ(dialog.WQDateStop(), Today());
    EXPECT_EQ(dialog.RelativeStart(), "T-30");
    EXPECT_EQ(dialog.RelativeStop(), "T");
}

TEST_F(DateHostTest, ARangeGivenAsValuesShowsThemInTheBoxesPattern) {
    TQBDateRangeDlg dialog(nullptr);
    // The fraction .083 reads as .0830, half past eight.
    dialog.SetWQDateStart(3240301.083);
    // The dialog object writes the year with two digits. The boxes use four, and after OK the text
    // taken over is the one from the box.
    EXPECT_EQ(dialog.TextOfStart(), "Mar 1,24@08:30");
    dialog.SetWQDateStop(3240331);
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        // the boxes redisplay in their own pattern when DateOnly and RequireTime are handed over
        EXPECT_EQ(form.FCalStart->Text(), "Mar 1,2024@08:30");
        // The stop value has no fraction, and the boxes show midnight without a time.
        EXPECT_EQ(form.FCalStop->Text(), "Mar 31,2024");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_NEAR(dialog.WQDateStart(), 3240301.083, 1e-7);
    EXPECT_EQ(dialog.WQDateStop(), 3240331);
    EXPECT_EQ(dialog.TextOfStart(), "Mar 1,2024@08:30");
}

TEST_F(DateHostTest, AnInvalidStartOrStopKeepsTheRangeDialogOpen) {
    TRangeRun run;
    TQBDateRangeDlg dialog(nullptr);
    dialog.SetRequireTime(true);
    dialog.SetTextOfStart("junk");
    dialog.SetTextOfStop("T");
    ui::TModalHandlerScope modal([&run](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        // The start is checked first and ends the attempt. The stop lacks a time as well, but it
        // is not reported until the start is right.
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.FCalStart->SetText("T-1@08:00");
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.FCalStop->SetText("T@17:00");
        form.cmdOKClick();
        return form.ModalResult();
    });
    ASSERT_TRUE(dialog.Execute());
    // Two refused attempts give one message each. For junk it is the time message again, which
    // replaces the one about the date.
    EXPECT_EQ(run.Messages, (std::vector<std::string>{"Start Date Error: Time Required",
                                                      "Stop Date Error: Time Required"}));
    EXPECT_EQ(dialog.RelativeStart(), "T-1@08:00");
    EXPECT_EQ(dialog.RelativeStop(), "T@17:00");
}

TEST_F(DateHostTest, ARangeDialogRefusesAStartAfterTheStop) {
    struct Case {
        const char* start;
        const char* stop;
        bool refused;
    };
    // Times count within a day, so 17:00 to 08:00 on the same date is refused. Equal ends are a
    // valid range of one day, and an empty stop leaves nothing to compare with.
    const Case cases[] = {
        {"T", "T-1", true},
        {"T@17:00", "T@08:00", true},
        {"T", "T", false},  // one day
        {"T-1", "T", false},
        {"T", "", false},   // no stop
    };
    for (const Case& c : cases) {
        TRangeRun run;
        TQBDateRangeDlg dialog(nullptr);
        dialog.SetTextOfStart(c.start);
        dialog.SetTextOfStop(c.stop);
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
            form.cmdOKClick();
            // A refused OK leaves mrNone. The handler turns that into Cancel, so that the dialog
            // can end and Execute answers false.
            return form.ModalResult() == ui::mrNone ? ui::mrCancel : form.ModalResult();
        });
        EXPECT_EQ(dialog.Execute(), !c.refused) << c.start << " to " << c.stop;
        // A refusal must say exactly one thing, and an accepted range must say nothing.
        const std::vector<std::string> said =
            c.refused ? std::vector<std::string>{"Stop Date Error: The start date must not be after the stop date."}
                      : std::vector<std::string>{};
        EXPECT_EQ(run.Messages, said) << c.start << " to " << c.stop;
    }
}

TEST_F(DateHostTest, CancellingTheRangeDialogKeepsWhatWasGiven) {
    TQBDateRangeDlg dialog(nullptr);
    dialog.SetTextOfStart("T-7");
    ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TQBfrmDateRange&>(Form);
        // Changes the box and not the dialog object. The object takes over its texts on OK, so T-7
        // has to survive the Cancel.
        form.FCalStart->SetText("T-1");
        return ui::mrCancel;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.TextOfStart(), "T-7");
    EXPECT_EQ(dialog.RelativeStart(), "");
}

TEST(QBDateRangeDlg, DateOnlyAndRequireTimeSwitchThePatternAndTheValues) {
    TQBDateRangeDlg dialog(nullptr);
    dialog.SetWQDateStart(3240301.083);
    dialog.SetWQDateStop(3240302.12);
    // Both values lose their fractions at once, although no dialog has been shown.
    dialog.SetDateOnly(true);
    EXPECT_EQ(dialog.Format(), "mmm d,yy");
    EXPECT_EQ(dialog.WQDateStart(), 3240301);
    EXPECT_EQ(dialog.WQDateStop(), 3240302);
    // the texts were rewritten before the pattern changed
    EXPECT_EQ(dialog.TextOfStart(), "Mar 1,24@00:00");
    // The default pattern goes back to the one with a time, but the times already cut off do not
    // return with it.
    dialog.SetRequireTime(true);
    EXPECT_EQ(dialog.Format(), "mmm d,yy@hh:nn");
    EXPECT_FALSE(dialog.DateOnly());
    // A pattern set by the caller is left alone from now on, and the option itself still switches.
    dialog.SetFormat("mm/dd/yy");
    dialog.SetDateOnly(true);
    EXPECT_EQ(dialog.Format(), "mm/dd/yy");
    EXPECT_FALSE(dialog.RequireTime());
    dialog.SetTextOfStop("T");
    // This test has no connection, so a text given as the stop cannot be turned into a date and
    // the earlier stop value does not remain.
    EXPECT_EQ(dialog.WQDateStop(), 0);
}

}  // namespace
