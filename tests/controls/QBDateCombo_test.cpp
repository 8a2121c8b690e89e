// The date combo: its value as year, month and day, the parts it builds, the user's edits of the
// month and day lists, the year field and its spin buttons, and the calendar button's dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/QBDtTm.h"
#include "controls/QBDtTmCal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Tests TQBDateCombo on a form of its own, both as code sets its value and as a user works its
// parts. TComboForm owns the form, the form owns the combo, and Changes counts the combo's
// OnChange events. Nearly every test sets a date or a part and then checks that the value, the
// lists, the year field and the spin position still agree. Month and day depend on the part before
// them: without a year there is no month, and without a month no day.
struct TComboForm {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBDateCombo* Combo = nullptr;
    int Changes = 0;
    TComboForm() {
        Form->SetBounds(0, 0, 400, 200);
        Combo = rtl::Create<TQBDateCombo>(Form.get());
        Combo->SetParent(Form.get());
        Combo->SetBounds(10, 10, 200, 21);
        // The handler keeps a pointer to this object, so a TComboForm has to stay where it was
        // built for as long as the combo lives.
        Combo->OnChange = [this](rtl::TObject*) { ++Changes; };
    }
    // The user picks a row of a list.
    static void Choose(TQBComboBox* List, int Row) {
        // The row is set before the handler is called, because the handler has to find the new
        // choice in the list.
        List->SetItemIndex(Row);
        if (List->OnChange) List->OnChange(List);
    }
};

// The spin buttons jump to the current year, so the expected value is taken from the clock and not
// written down.
int ThisYear() {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    return y;
}

TEST(QBDateCombo, LeapYearsAndDaysPerMonth) {
    // 1900 divides by 100 but not by 400 and has 28 days in February, while 2000 divides by 400
    // and has 29. A year of 0 or less, or month 0, has no days, which is the answer for a date
    // that is not complete.
    struct {
        int year, month, days;
    } cases[] = {{2014, 1, 31}, {2014, 2, 28}, {2016, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
                 {2014, 4, 30}, {2014, 12, 31}, {0, 3, 0},    {-5, 3, 0},    {2014, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(DaysPerMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2100));
}

TEST(QBDateCombo, PartsAreBuiltSideBySideOnceItHasASize) {
    TComboForm f;
    TQBDateCombo* combo = f.Combo;
    ASSERT_TRUE(combo->CtrlsCreated());
    ASSERT_NE(combo->MonthCombo(), nullptr);
    ASSERT_NE(combo->DayCombo(), nullptr);
    ASSERT_NE(combo->YearEdit(), nullptr);
    ASSERT_NE(combo->YearUD(), nullptr);
    ASSERT_NE(combo->CalBtn(), nullptr);
    // A blank row comes before the twelve months, so that the row number is the month number and
    // row 0 means no month.
    EXPECT_EQ(combo->MonthCombo()->Items()->Count(), 13);
    EXPECT_EQ(combo->MonthCombo()->Items()->Strings(0), " ");
    EXPECT_EQ(combo->MonthCombo()->Items()->Strings(3), "Mar");
    EXPECT_TRUE(combo->MonthCombo()->ListItemsOnly());
    EXPECT_EQ(combo->MonthCombo()->DropDownCount(), 13);
    EXPECT_EQ(combo->DayCombo()->DropDownCount(), 11);
    EXPECT_EQ(combo->DayCombo()->Left(), combo->MonthCombo()->Width() + 2);
    // The 4 is two gaps of 2 pixels, one after each list. The spin buttons then join the year
    // field without a gap.
    EXPECT_EQ(combo->YearEdit()->Left(), combo->MonthCombo()->Width() + combo->DayCombo()->Width() + 4);
    EXPECT_EQ(combo->YearUD()->Left(), combo->YearEdit()->Left() + combo->YearEdit()->Width());
    EXPECT_EQ(combo->CalBtn()->Left(), combo->YearUD()->Left() + combo->YearUD()->Width() + 2);
    // The combo takes its width from its last part, so the 200 it was given does not last.
    EXPECT_EQ(combo->Width(), combo->CalBtn()->Left() + combo->CalBtn()->Width());
    EXPECT_EQ(combo->Height(), combo->YearEdit()->Height());
    EXPECT_FALSE(combo->CalBtn()->TabStop());
    // A blank year is four spaces, not an empty text, so the field keeps its four columns.
    EXPECT_EQ(combo->YearEdit()->Text(), "    ");
    // The years accepted are 1800 to 2200. The position 1799, one below them, stands for no year.
    EXPECT_EQ(combo->YearUD()->Min(), 1799);
    EXPECT_EQ(combo->YearUD()->Max(), 2200);
    // without a year the lists are disabled
    EXPECT_FALSE(combo->MonthCombo()->Enabled());
    EXPECT_FALSE(combo->DayCombo()->Enabled());
    combo->SetLongMonths(true);
    EXPECT_EQ(combo->MonthCombo()->Items()->Strings(9), "September");
    combo->SetIncludeBtn(false);
    // Leaving out the button removes the part, so its pointer has to be tested for null before
    // use, and the combo now ends at the spin buttons.
    EXPECT_EQ(combo->CalBtn(), nullptr);
    EXPECT_EQ(combo->Width(), combo->YearUD()->Left() + combo->YearUD()->Width());
}

TEST(QBDateCombo, AWQDateOfSevenDigitsSetsTheParts) {
    TComboForm f;
    // A WQ date is the date written as yyyymmdd less 17000000: 20140305 - 17000000 = 3140305.
    f.Combo->SetWQDate(3140305);
    EXPECT_EQ(f.Combo->Year(), 2014);
    EXPECT_EQ(f.Combo->Month(), 3);
    EXPECT_EQ(f.Combo->Day(), 5);
    EXPECT_EQ(f.Combo->WQDate(), 3140305);
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "2014");
    EXPECT_EQ(f.Combo->YearUD()->Position(), 2014);
    EXPECT_EQ(f.Combo->MonthCombo()->ItemIndex(), 3);
    EXPECT_EQ(f.Combo->DayCombo()->ItemIndex(), 5);
    // The blank row and the 31 days of March.
    EXPECT_EQ(f.Combo->DayCombo()->Items()->Count(), 32);
    EXPECT_EQ(f.Combo->DateText(), "Mar 5, 2014");
    EXPECT_EQ(f.Combo->Text(), "Mar 5, 2014");
    // other lengths change nothing; a time is cut off
    for (double other : {314.0, 31403051.0, -3140305.0}) {
        f.Combo->SetWQDate(other);
        EXPECT_EQ(f.Combo->WQDate(), 3140305) << other;
    }
    f.Combo->SetWQDate(3140306.1230);
    EXPECT_EQ(f.Combo->WQDate(), 3140306);
    // Zero is not one of the values that are ignored: it clears all three parts.
    f.Combo->SetWQDate(0);
    EXPECT_EQ(f.Combo->Year(), 0);
    EXPECT_EQ(f.Combo->Month(), 0);
    EXPECT_EQ(f.Combo->Day(), 0);
    EXPECT_EQ(f.Combo->WQDate(), 0);
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_EQ(f.Combo->DateText(), "");
}

TEST(QBDateCombo, ImpreciseDatesAndTheirTexts) {
    TComboForm f;
    // Day 00 means that only month and year are known. The day list stays enabled, since a month
    // and a year are enough to fill it.
    f.Combo->SetWQDate(3140300);
    EXPECT_EQ(f.Combo->DateText(), "Mar, 2014");
    EXPECT_EQ(f.Combo->Text(), "Mar, 2014");
    EXPECT_TRUE(f.Combo->DayCombo()->Enabled());
    // The text changes at once, without the date being set again.
    f.Combo->SetLongMonths(true);
    EXPECT_EQ(f.Combo->Text(), "March, 2014");
    f.Combo->SetDay(9);
    EXPECT_EQ(f.Combo->Text(), "March 9, 2014");
    // With month 00 too, only the year is left. The month list remains open for a choice, but the
    // day list has no month to follow.
    f.Combo->SetWQDate(3140000);
    EXPECT_EQ(f.Combo->DateText(), "2014");
    EXPECT_EQ(f.Combo->Text(), "2014");
    EXPECT_FALSE(f.Combo->DayCombo()->Enabled());
    EXPECT_TRUE(f.Combo->MonthCombo()->Enabled());
}

TEST(QBDateCombo, OutOfRangeValuesBecomeNothing) {
    TComboForm f;
    f.Combo->SetWQDate(3140430);
    f.Combo->SetMonth(13);
    EXPECT_EQ(f.Combo->Month(), 0);
    EXPECT_EQ(f.Combo->Day(), 0);  // no month, no day
    f.Combo->SetMonth(4);
    // April has 30 days, and a day set by code that does not exist becomes 0. It is not lowered to
    // 30.
    f.Combo->SetDay(31);
    EXPECT_EQ(f.Combo->Day(), 0);
    f.Combo->SetDay(30);
    EXPECT_EQ(f.Combo->Day(), 30);
    // Losing the year also takes the month with it, and the spin position falls back to its value
    // for no year.
    f.Combo->SetYear(2201);
    EXPECT_EQ(f.Combo->Year(), 0);
    EXPECT_EQ(f.Combo->Month(), 0);
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "    ");
    EXPECT_EQ(f.Combo->YearUD()->Position(), 1799);
}

TEST(QBDateCombo, AYearTypedOutsideItsRangeClearsTheMonth) {
    // The nearest values on either side of the accepted range. Both are complete four-digit years,
    // so it is the range and not the length that refuses them.
    for (const char* typed : {"1799", "2201"}) {
        TComboForm f;
        f.Combo->SetWQDate(3140305);
        f.Form->Show();
        f.Combo->YearEdit()->SetFocus();
        f.Combo->YearEdit()->SetText(typed);
        EXPECT_EQ(f.Combo->Year(), 0) << typed;
        EXPECT_EQ(f.Combo->Month(), 0) << typed;
        EXPECT_EQ(f.Combo->Day(), 0) << typed;
        EXPECT_FALSE(f.Combo->MonthCombo()->Enabled()) << typed;
        EXPECT_EQ(f.Combo->YearUD()->Position(), 1799);
        EXPECT_EQ(f.Combo->WQDate(), 0);
    }
}

TEST(QBDateCombo, TheTwentyNinthOfFebruaryFollowsTheYear) {
    TComboForm f;
    f.Combo->SetWQDate(3160229);
    EXPECT_EQ(f.Combo->DayCombo()->Items()->Count(), 30);
    // 2015 is no leap year, so the 29th is lowered to the 28th and the list loses a row. A day
    // that stops existing through a change of year or month is kept as the last one possible.
    f.Combo->YearEdit()->SetText("2015");
    EXPECT_EQ(f.Combo->Year(), 2015);
    EXPECT_EQ(f.Combo->Day(), 28);
    EXPECT_EQ(f.Combo->DayCombo()->Items()->Count(), 29);
    EXPECT_EQ(f.Combo->WQDate(), 3150228);
}

TEST(QBDateCombo, ChoosingRowsSetsMonthAndDayAndTheDayListFollowsTheMonth) {
    TComboForm f;
    f.Combo->SetYear(2014);
    ASSERT_TRUE(f.Combo->MonthCombo()->Enabled());
    EXPECT_FALSE(f.Combo->DayCombo()->Enabled());
    // SetYear may have counted already, so the counter starts again and shows what the choice of a
    // month causes.
    f.Changes = 0;
    TComboForm::Choose(f.Combo->MonthCombo(), 1);
    EXPECT_EQ(f.Combo->Month(), 1);
    EXPECT_TRUE(f.Combo->DayCombo()->Enabled());
    EXPECT_GT(f.Changes, 0);
    TComboForm::Choose(f.Combo->DayCombo(), 31);
    EXPECT_EQ(f.Combo->Day(), 31);
    // The 31st of January cannot stay in February 2014, so the day becomes 28, and the list has
    // the blank row and 28 days.
    TComboForm::Choose(f.Combo->MonthCombo(), 2);
    EXPECT_EQ(f.Combo->Day(), 28);
    EXPECT_EQ(f.Combo->DayCombo()->Items()->Count(), 29);
    EXPECT_EQ(f.Combo->DayCombo()->ItemIndex(), 28);
    // The blank row takes the day away but leaves the month: 3140200 is February 2014 without a
    // day.
    TComboForm::Choose(f.Combo->DayCombo(), 0);
    EXPECT_EQ(f.Combo->Day(), 0);
    EXPECT_EQ(f.Combo->WQDate(), 3140200);
    // set by code, the day list follows too
    f.Combo->SetMonth(4);
    EXPECT_EQ(f.Combo->DayCombo()->Items()->Count(), 31);
}

TEST(QBDateCombo, WithoutMonthsTheValueIsTheYearAlone) {
    TComboForm f;
    f.Combo->SetWQDate(3140305);
    // The day list goes with the month list, and IncludeDay is turned off along with it.
    f.Combo->SetIncludeMonth(false);
    EXPECT_EQ(f.Combo->MonthCombo(), nullptr);
    EXPECT_EQ(f.Combo->DayCombo(), nullptr);
    EXPECT_FALSE(f.Combo->IncludeDay());
    EXPECT_EQ(f.Combo->YearEdit()->Left(), 0);
    // 20140000 - 17000000 = 3140000, so the month and the day have gone from the value too, not
    // just from the display.
    EXPECT_EQ(f.Combo->WQDate(), 2014 * 10000 - 17000000);
    EXPECT_EQ(f.Combo->Text(), "2014");
    f.Combo->SetMonth(3);
    EXPECT_EQ(f.Combo->Month(), 0);
    f.Combo->SetIncludeDay(true);  // refused without months
    EXPECT_FALSE(f.Combo->IncludeDay());
    // Months have to come back first, because days are refused while there are none.
    f.Combo->SetIncludeMonth(true);
    f.Combo->SetIncludeDay(true);
    EXPECT_NE(f.Combo->DayCombo(), nullptr);
    f.Combo->SetMonth(3);
    f.Combo->SetDay(5);
    f.Combo->SetIncludeDay(false);
    EXPECT_EQ(f.Combo->Day(), 0);
    EXPECT_EQ(f.Combo->DayCombo(), nullptr);
    EXPECT_EQ(f.Combo->WQDate(), 3140300);
}

TEST(QBDateCombo, SpinButtonsOnABlankYearJumpToThisYear) {
    TComboForm f;
    ui::TUpDown* spin = f.Combo->YearUD();
    // From the blank position 1799 one step up would give 1800. The combo goes to the current year
    // instead, and moves the spin position with it.
    spin->Click(ui::btNext);
    EXPECT_EQ(f.Combo->Year(), ThisYear());
    EXPECT_EQ(spin->Position(), ThisYear());
    EXPECT_EQ(f.Combo->YearEdit()->Text(), std::to_string(ThisYear()));
    spin->Click(ui::btNext);
    EXPECT_EQ(f.Combo->Year(), ThisYear() + 1);
    EXPECT_EQ(f.Combo->YearEdit()->Text(), std::to_string(ThisYear() + 1));
    f.Combo->SetYear(1800);
    // Stepping below 1800 reaches 1799, which blanks the year, and the next step in either
    // direction starts again from this year.
    spin->Click(ui::btPrev);
    EXPECT_EQ(f.Combo->Year(), 0);
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "    ");
    spin->Click(ui::btPrev);
    EXPECT_EQ(f.Combo->Year(), ThisYear());
}

TEST(QBDateCombo, ADigitOnABlankYearGoesFirst) {
    TComboForm f;
    f.Form->Show();
    f.Combo->YearEdit()->SetFocus();
    // The caret stands behind three blanks. The digit must still land in the first column with the
    // caret right after it, so that the next three replace the remaining blanks.
    f.Combo->YearEdit()->SetSelStart(3);
    ui::test::TypeText(f.Combo->YearEdit(), "2");
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "2   ");
    EXPECT_EQ(f.Combo->YearEdit()->SelStart(), 1);
    ui::test::TypeText(f.Combo->YearEdit(), "014");
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "2014");
    EXPECT_EQ(f.Combo->Year(), 2014);
}

TEST(QBDateCombo, TheCalendarButtonOpensOnTodayAndCancelPutsTheValueBack) {
    TComboForm f;
    f.Combo->SetYear(ThisYear());
    rtl::TDateTime shown = 0;
    {
        // The handler stands in for the user while the dialog is open. It is in force until the
        // end of the block, so each opening gets its own.
        ui::TModalHandlerScope modal([&shown](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
            shown = form.calSelect->CalendarDate();
            EXPECT_FALSE(form.txtTime->Visible());
            return ui::mrCancel;
        });
        f.Combo->ButtonClick();
    }
    EXPECT_EQ(shown, rtl::Date());
    EXPECT_EQ(f.Combo->Year(), ThisYear());
    // The dialog had today's month and day on show, but after Cancel neither may have slipped into
    // the combo.
    EXPECT_EQ(f.Combo->Month(), 0);
    EXPECT_EQ(f.Combo->Day(), 0);
    // a blank combo opens on today as well and stays blank on Cancel
    f.Combo->SetYear(0);
    {
        ui::TModalHandlerScope modal([&shown](ui::TCustomForm& Form) {
            shown = dynamic_cast<TQBfrmDtTm&>(Form).calSelect->CalendarDate();
            return ui::mrCancel;
        });
        f.Combo->ButtonClick();
    }
    EXPECT_EQ(shown, rtl::Date());
    EXPECT_EQ(f.Combo->Year(), 0);
    EXPECT_EQ(f.Combo->YearEdit()->Text(), "    ");
    // a month and year of another year opens on its first day
    f.Combo->SetWQDate(3140700);
    {
        ui::TModalHandlerScope modal([&shown](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TQBfrmDtTm&>(Form);
            shown = form.calSelect->CalendarDate();
            form.calSelect->SetCalendarDate(rtl::EncodeDate(2014, 7, 19));
            // cmdOKClick sets the form's ModalResult, and the handler returns it as the answer of
            // the dialog.
            form.cmdOKClick();
            return form.ModalResult();
        });
        f.Combo->ButtonClick();
    }
    EXPECT_EQ(shown, rtl::EncodeDate(2014, 7, 1));
    EXPECT_EQ(f.Combo->WQDate(), 3140719);
    EXPECT_EQ(f.Combo->DayCombo()->ItemIndex(), 19);
}

TEST(QBDateCombo, TemplateFieldMakesTheCompactLook) {
    TComboForm f;
    // The ordinary height is read first, because the compact look is measured against it: 8 pixels
    // less, with the year field's border gone.
    const int high = f.Combo->Height();
    f.Combo->SetTemplateField(true);
    EXPECT_EQ(f.Combo->Height(), high - 8);
    EXPECT_TRUE(f.Combo->YearEdit()->TemplateField());
    EXPECT_EQ(f.Combo->YearEdit()->BorderStyle(), ui::bsNone);
    EXPECT_TRUE(f.Combo->MonthCombo()->TemplateField());
}

}  // namespace
