// The date combo: month list, day list, year field with spin buttons and a calendar button.
#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// Mixes tall letters with ones that hang below the line, so that the measured height has room for
// both.
constexpr const char* SampleText = "BEFHIKMNOPQRSTVWXYZbdfhklgjpqy";
// One below the lowest accepted year. The spin buttons need a number even when the year is blank,
// and this position stands for it.
constexpr int NoYearPosition = 1799;
// Four blanks, one for each digit of the edit mask. YearKeyPress compares the field with this
// exact text.
constexpr const char* BlankYear = "    ";

// Year 0 fails this test, which lets 0 mean "no year" throughout the combo.
bool YearInRange(int Year) { return Year >= 1800 && Year <= 2200; }

// The run time's month names, short ("Mar") or long ("March").
std::string MonthName(int Month, bool Long) {
    // Year 2000 and day 1 only complete a valid date for the formatter. Month must be 1 to 12.
    return rtl::FormatDateTime(Long ? "mmmm" : "mmm", rtl::EncodeDate(2000, Month, 1));
}

int ThisYear() {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    return y;
}

}  // namespace

// 2024 and 2000 are leap years; 1900 is not, because it divides by 100 but not by 400.
bool IsLeapYear(int AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

// Gives 0 when the year or month is not set, which leaves the day list with its blank row alone.
// February gives 29 for 2024 and 28 for 2023.
int DaysPerMonth(int AYear, int AMonth) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AYear <= 0 || AMonth < 1 || AMonth > 12) return 0;
    return days[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

void TQBYearEdit::SetTemplateField(bool Value) {
    if (Value == FTemplateField) return;
    FTemplateField = Value;
    SetBorderStyle(Value ? ui::bsNone : ui::bsSingle);
}

// ------------------------------------------------------------------------------- TQBDateCombo

TQBDateCombo::TQBDateCombo(rtl::TComponent* AOwner) : ui::TCustomPanel(AOwner) {
    SetBevelOuter(ui::bvNone);
    SetShowCaption(false);
}

TQBDateCombo::~TQBDateCombo() = default;

void TQBDateCombo::Loaded() {
    ui::TCustomPanel::Loaded();
    if (!FCtrlsCreated) Rebuild();
}

void TQBDateCombo::Paint() {
    if (!FCtrlsCreated) Rebuild();
    ui::TCustomPanel::Paint();
}

void TQBDateCombo::Resize() {
    ui::TCustomPanel::Resize();
    // Rebuild sets the combo's own bounds near its end. A resize raised from there comes back here
    // and stops at the FRebuilding test.
    Rebuild();
}

void TQBDateCombo::FontChanged() {
    ui::TCustomPanel::FontChanged();
    Rebuild();
}

void TQBDateCombo::DoChange() {
    if (OnChange) OnChange(this);
}

// Creates the parts that are missing, deletes those switched off and lays the rest out from left
// to right. Existing parts are kept and refreshed, so it can run again after any change of
// setting. It ends with DoChange, so OnChange fires even when the date is the same.
void TQBDateCombo::Rebuild() {
    if (FRebuilding) return;
    FRebuilding = true;
    // Clears the flag on every way out, exceptions included; a flag left set would block all later
    // rebuilds.
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FRebuilding};

    const int h = TextHeightByFont(Font(), SampleText) + (FTemplateField ? 0 : 8);
    int x = 0;
    if (FIncludeMonth) {
        if (!FMonthCombo) {
            FMonthCombo = rtl::Create<TQBMonthCombo>(this);
            FMonthCombo->SetParent(this);
            FMonthCombo->SetBounds(0, 0, FMonthCombo->Width(), FMonthCombo->Height());
            FMonthCombo->SetStyle(qbcsDropDown);
            FMonthCombo->SetDropDownCount(13);
            FMonthCombo->SetListItemsOnly(true);
            FMonthCombo->OnChange = [this](rtl::TObject*) { MonthChanged(); };
        }
        FMonthCombo->Font()->Assign(Font());
        FMonthCombo->SetTemplateField(FTemplateField);
        FMonthCombo->Items()->Clear();
        // The blank first row makes the row index equal to the month number: 0 is no month, 3 is
        // March.
        FMonthCombo->Items()->Add(" ");
        int widest = 0;
        for (int month = 1; month <= 12; ++month) {
            const std::string name = MonthName(month, FLongMonths);
            FMonthCombo->Items()->Add(name);
            widest = std::max(widest, TextWidthByFont(Font(), name));
        }
        FMonthCombo->SetBounds(0, 0, widest + 24, h);
        FMonthCombo->SetItemIndex(FMonth);
        x = FMonthCombo->Width() + 2;
        if (FIncludeDay) {
            if (!FDayCombo) {
                FDayCombo = rtl::Create<TQBDayCombo>(this);
                FDayCombo->SetParent(this);
                FDayCombo->SetStyle(qbcsDropDown);
                FDayCombo->SetListItemsOnly(true);
                FDayCombo->SetDropDownCount(11);
                FDayCombo->OnChange = [this](rtl::TObject*) { DayChanged(); };
            }
            FDayCombo->Font()->Assign(Font());
            FDayCombo->SetTemplateField(FTemplateField);
            // The rows must fit the current month before the day is selected by its index below.
            UpdateDays();
            FDayCombo->SetBounds(x, 0, TextWidthByFont(Font(), "88") + 24, h);
            FDayCombo->SetItemIndex(FDay);
            x = FMonthCombo->Width() + FDayCombo->Width() + 4;
        } else if (FDayCombo) {
            delete FDayCombo;
            // SetDay, UpdateDays and CheckDays test this pointer to learn whether there is a day
            // list, so it must not outlive the control.
            FDayCombo = nullptr;
        }
    } else {
        if (FDayCombo) {
            delete FDayCombo;
            FDayCombo = nullptr;
        }
        if (FMonthCombo) {
            delete FMonthCombo;
            FMonthCombo = nullptr;
        }
        x = 0;
    }

    if (!FYearEdit) {
        // A factory, when one is set, supplies the year field in place of the standard class.
        FYearEdit = FQBYearEditClass ? FQBYearEditClass(this) : rtl::Create<TQBYearEdit>(this);
        FYearEdit->SetParent(this);
        FYearEdit->SetTop(0);
        FYearEdit->SetEditMask("9999;1; ");
        FYearEdit->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { YearKeyPress(Key); };
        FYearEdit->OnChange = [this](rtl::TObject*) { YearTextChanged(); };
        // Keeps YearTextChanged from taking this text for the user's typing.
        FYearChanging = true;
        FYearEdit->SetText(FYear ? std::to_string(FYear) : BlankYear);
        FYearChanging = false;
    }
    FYearEdit->Font()->Assign(Font());
    FYearEdit->SetTemplateField(FTemplateField);
    FYearEdit->SetBounds(x, 0, TextWidthByFont(Font(), "8888") + 8, h);
    FYearEdit->SetTabOrder(0);

    if (!FYearUD) {
        FYearUD = rtl::Create<ui::TUpDown>(this);
        FYearUD->SetParent(this);
        FYearUD->SetThousands(false);
        // The blank position is part of the range, so that stepping down from 1800 reaches 1799,
        // which YearChanging turns into no year.
        FYearUD->SetMin(NoYearPosition);
        FYearUD->SetMax(2200);
        FYearUD->OnChangingEx = [this](rtl::TObject*, bool& AllowChange, int NewValue, ui::TUpDownDirection) {
            YearChanging(AllowChange, NewValue);
        };
    }
    FYearUD->SetBounds(x + FYearEdit->Width(), 0, FYearUD->Width(), h);
    FYearUD->SetPosition(FYear ? FYear : NoYearPosition);
    int x2 = FYearUD->Width() + x + FYearEdit->Width() + 2;

    if (FIncludeBtn) {
        if (!FCalBtn) {
            FCalBtn = rtl::Create<TQBDateButton>(this);
            FCalBtn->SetParent(this);
            FCalBtn->SetTabStop(false);
            FCalBtn->OnClick = [this](rtl::TObject*) { ButtonClick(); };
        }
        ui::TBitmap glyph;
        LoadEllipsis(&glyph, FBlackColorMode);
        FCalBtn->SetGlyph(&glyph);
        const int s = std::min(FYearEdit->Height(), h);
        FCalBtn->SetBounds(x2, 0, s, s);
        x2 += s + 2;
    } else if (FCalBtn) {
        delete FCalBtn;
        FCalBtn = nullptr;
    }

    // The combo shrinks to its parts; the 2 taken off is the gap after the last one.
    SetBounds(Left(), Top(), x2 - 2, h);
    CheckDays();
    // Until this is set, SetDay and SetMonth accept values without a control to show them, so it
    // comes after all parts exist.
    FCtrlsCreated = true;
    DoChange();
}

// Keeps one row per day plus the blank one, so that the row index is the day. Going from January
// to February 2023 cuts 32 rows to 29, and a selected 31 becomes 28. With no year or month the day
// falls to 0.
void TQBDateCombo::UpdateDays() {
    if (!FDayCombo) return;
    const int n = DaysPerMonth(FYear, FMonth);
    TQBStrings* items = FDayCombo->Items();
    if (items->Count() == 0) items->Add(" ");
    while (items->Count() > n + 1) items->Delete(items->Count() - 1);
    while (items->Count() < n + 1) items->Add(std::to_string(items->Count()));
    if (FDay > n) SetDay(n);
}

// A month needs a year, and a day needs both. Clearing the year clears the month, which in turn
// clears the day through UpdateDays. SetMonth calls back into this method, but the chain ends
// because the setters return when the value is unchanged.
void TQBDateCombo::CheckDays() {
    if (FIncludeMonth && FMonthCombo) {
        FMonthCombo->SetEnabled(FYear > 0);
        if (FYear == 0) SetMonth(0);
        if (FIncludeDay && FDayCombo) {
            FDayCombo->SetEnabled(FYear > 0 && FMonth > 0);
            const int n = DaysPerMonth(FYear, FMonth);
            if (FDay > n) SetDay(n);
        }
    }
}

void TQBDateCombo::ShowYear() {
    if (!FYearEdit || !FYearUD) return;
    // Both YearTextChanged and YearChanging return at once while this is set, so showing the year
    // does not set it again.
    FYearChanging = true;
    FYearEdit->SetText(FYear ? std::to_string(FYear) : BlankYear);
    FYearUD->SetPosition(FYear ? FYear : NoYearPosition);
    FYearChanging = false;
}

void TQBDateCombo::SetDay(int Value) {
    // Before the parts exist the value waits for them.
    const bool waiting = !FCtrlsCreated || (ComponentState() & rtl::csLoading);
    if (!FDayCombo && !waiting) Value = 0;
    // A day the month does not have becomes 0 here; it is UpdateDays that cuts it to the last day.
    // While waiting, the upper limit is not applied, because the year and month may still be
    // unset.
    if (Value < 0 || (Value > DaysPerMonth(FYear, FMonth) && !waiting)) Value = 0;
    if (Value == FDay) return;
    FDay = Value;
    if (FDayCombo) {
        if (FDayCombo->Items()->Count() < Value + 1) UpdateDays();
        FDayCombo->SetItemIndex(FDay);
    }
    DoChange();
}

void TQBDateCombo::SetMonth(int Value) {
    const bool waiting = !FCtrlsCreated || (ComponentState() & rtl::csLoading);
    if (!FMonthCombo && !waiting) Value = 0;
    if (Value < 0 || Value > 12) Value = 0;
    if (Value == FMonth) return;
    // Stored before UpdateDays and CheckDays run, since both read it. If they change the day as
    // well, OnChange fires for that too.
    FMonth = Value;
    if (FMonthCombo) FMonthCombo->SetItemIndex(FMonth);
    // the day list follows the month, so that no row offers a day the month does not have
    UpdateDays();
    CheckDays();
    DoChange();
}

void TQBDateCombo::SetYear(int Value) {
    if (Value == FYear) return;
    FYear = YearInRange(Value) ? Value : 0;
    // When the change comes from the year field or the spin buttons, their handlers hold the flag
    // and the text being typed is not rewritten here.
    if (!FYearChanging) ShowYear();
    // February is the only month whose length differs between valid years: 29 February 2024
    // becomes the 28th when the year goes to 2023.
    if (FMonth == 2) UpdateDays();
    CheckDays();
    DoChange();
}

double TQBDateCombo::WQDate() const {
    if (FYear < 1800) return 0;
    // 15 March 2024 is 20240315 - 17000000 = 3240315. Parts not set stay zero, so the year 2024
    // alone gives 3240000.
    return FYear * 10000.0 + FMonth * 100 + FDay - 17000000;
}

// Splits the number back: 3240315 gives 324 + 1700 = 2024, month 3, day 15. A time fraction is cut
// off, and a nonzero value whose whole part is not positive with seven digits changes nothing. The
// year goes first and the day last, because each part is checked against those before it.
void TQBDateCombo::SetWQDate(double Value) {
    if (Value != 0) {
        const long long whole = static_cast<long long>(std::trunc(Value));
        if (whole <= 0 || std::to_string(whole).size() != 7) return;
        SetYear(static_cast<int>(whole / 10000 + 1700));
        SetMonth(static_cast<int>((whole / 100) % 100));
        // SetMonth returns early when the month is unchanged, so the rows are brought in line with
        // the new year here.
        UpdateDays();
        SetDay(static_cast<int>(whole % 100));
    } else {
        SetYear(0);
        SetMonth(0);
    }
}

// Gives "Mar 15, 2024", "Mar, 2024" or "2024", depending on which parts are set.
std::string TQBDateCombo::DateText() const {
    if (FYear == 0) return "";
    std::string result;
    if (FMonth > 0) {
        result = MonthName(FMonth, FLongMonths);
        if (FDay > 0) result += " " + std::to_string(FDay);
        result += ", ";
    }
    return result + std::to_string(FYear);
}

std::string TQBDateCombo::Text() const {
    const double wq = WQDate();
    if (wq == 0) return "";
    std::string pattern;
    // The pattern names only the parts that are set, so a zero month or day is never asked for.
    if (FMonth > 0) pattern = std::string(FLongMonths ? "mmmm" : "mmm") + (FDay > 0 ? " D, YYYY" : ", YYYY");
    else pattern = "yyyy";
    return FormatWQDateTimeStr(pattern, std::to_string(static_cast<long long>(wq)));
}

void TQBDateCombo::SetIncludeMonth(bool Value) {
    if (Value == FIncludeMonth) return;
    FIncludeMonth = Value;
    if (!Value) {
        FIncludeDay = false;
        FMonth = 0;
        FDay = 0;
    }
    Rebuild();
}

void TQBDateCombo::SetIncludeDay(bool Value) {
    if (Value == FIncludeDay) return;
    // A day list cannot exist without a month list; SetIncludeMonth keeps the same rule by
    // switching the day off with the month.
    if (Value && !FIncludeMonth) return;
    FIncludeDay = Value;
    if (!Value) FDay = 0;
    Rebuild();
}

void TQBDateCombo::SetIncludeBtn(bool Value) {
    if (Value == FIncludeBtn) return;
    FIncludeBtn = Value;
    Rebuild();
}

void TQBDateCombo::SetLongMonths(bool Value) {
    if (Value == FLongMonths) return;
    FLongMonths = Value;
    Rebuild();
}

void TQBDateCombo::SetTemplateField(bool Value) {
    if (Value == FTemplateField) return;
    FTemplateField = Value;
    Rebuild();
}

void TQBDateCombo::SetBlackColorMode(bool Value) {
    if (Value == FBlackColorMode) return;
    FBlackColorMode = Value;
    // Only the picture changes, so there is no Rebuild and no OnChange. Without a button the mode
    // waits until Rebuild creates one.
    if (FCalBtn) {
        ui::TBitmap glyph;
        LoadEllipsis(&glyph, FBlackColorMode);
        FCalBtn->SetGlyph(&glyph);
    }
}

void TQBDateCombo::MonthChanged() {
    SetMonth(std::max(0, FMonthCombo->ItemIndex()));
    UpdateDays();
    CheckDays();
    DoChange();
}

void TQBDateCombo::DayChanged() {
    SetDay(std::max(0, FDayCombo->ItemIndex()));
    CheckDays();
    DoChange();
}

// Runs on each edit of the field. A partly typed year such as "20" is out of range and counts as
// 0, which also clears month and day through CheckDays.
void TQBDateCombo::YearTextChanged() {
    if (FYearChanging || !FYearEdit) return;
    FYearChanging = true;
    int year = rtl::StrToIntDef(rtl::Trim(FYearEdit->Text()), 0);
    SetYear(YearInRange(year) ? year : 0);
    if (FYearUD) FYearUD->SetPosition(FYear ? FYear : NoYearPosition);
    if (FMonth == 2) UpdateDays();
    CheckDays();
    FYearChanging = false;
    DoChange();
}

// The first digit typed into a blank field goes to its first position wherever the caret stands:
// "1" gives "1" and three blanks, with the caret after it. Setting Key to 0 stops the digit from
// being entered twice.
void TQBDateCombo::YearKeyPress(char32_t& Key) {
    if (!FYearEdit || Key < U'0' || Key > U'9') return;
    if (FYearEdit->Text() != BlankYear) return;
    FYearEdit->SetText(std::string(1, static_cast<char>(Key)) + "   ");
    Key = 0;
    FYearEdit->SetSelStart(1);
    FYearEdit->SetSelLength(0);
}

void TQBDateCombo::YearChanging(bool& AllowChange, int NewValue) {
    if (FYearChanging) return;
    FYearChanging = true;
    if (FYearUD->Position() == NoYearPosition) {
        // the first step on a blank year goes to this year
        SetYear(ThisYear());
        FYearUD->SetPosition(FYear);
        // The position has just been set to this year, so the step that was asked for is refused.
        AllowChange = false;
    } else {
        SetYear(YearInRange(NewValue) ? NewValue : 0);
    }
    FYearEdit->SetText(FYear ? std::to_string(FYear) : BlankYear);
    if (FMonth == 2) UpdateDays();
    CheckDays();
    FYearChanging = false;
    DoChange();
}

// Fills in the missing parts, since the dialog starts from a full date. If today is 15 March 2024,
// a blank combo or 2024 alone opens on that day, May 2024 on 1 May and 2020 alone on 1 January
// 2020. The fields are written directly, so OnChange stays quiet while the dialog is open.
void TQBDateCombo::ButtonClick() {
    auto dialog = std::make_unique<TQBDateTimeDlg>(this);
    const int month = FMonth, day = FDay, year = FYear;
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    if (FYear == 0) FYear = y;
    if (FYear == y && FDay == 0 && (FMonth == 0 || FMonth == m)) {
        FMonth = m;
        FDay = d;
    }
    if (FMonth == 0) FMonth = 1;
    if (FDay == 0) FDay = 1;
    dialog->SetWQDateTime(WQDate());
    dialog->SetDateOnly(true);
    dialog->SetRequireTime(false);
    if (dialog->Execute()) {
        // Zeroed first because the setters ignore an unchanged value and would leave the lists
        // showing the old date. They also drop a month or day the combo has no list for.
        FYear = 0;
        FMonth = 0;
        FDay = 0;
        SetWQDate(dialog->WQDateTime());
    } else {
        SetYear(year);
        SetMonth(month);
        SetDay(day);
    }
}

}  // namespace zelt
