// Date entry: the server's clock (today and now), the date box whose text the server parses, the
// date/time dialog with its calendar, the date combo of month, day and year, and relative dates
// (T, T-30, T+7@08:00, NOW) made from chosen values.
#pragma once

#include <functional>
#include <string>

#include "accessibility/QZClasses.h"
#include "controls/QBCtrls.h"
#include "foundation/QB2006Compatibility.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBCalendar;

// The broker of the session exists and is connected.
bool ActiveBroker();
// The server's now as a WQ date-time ("QBWU DT" of "NOW"); the local clock without a broker.
double ServerWQNow();
rtl::TDateTime ServerNow();
// The server's today, kept once fetched; fetched again when the local date has moved on since
// (the program may run past midnight).
rtl::TDateTime ServerToday();
// Forgets the kept today (tests).
void ResetServerToday();
// The server's reading of a date text ("QBWU DT" with "TSX"); 0 or less when it is no date,
// also for a reply that is no number; 0 without a broker.
double ServerParseWQDate(const std::string& AString);
// T, T+n or T-n counted from the server's today, with "@hh:nn" unless the time is midnight.
std::string RelativeDateTime(rtl::TDateTime ADateTime);
// The ellipsis glyph of the date buttons ("BMP_ELLIPSIS", "BLACK_BMP_ELLIPSIS").
void LoadEllipsis(ui::TBitmap* Bitmap, bool BlackColorMode);

// An edit that leaves room at its right for the button inside it.
class TQBDateEdit : public ui::TEdit {
public:
    using ui::TEdit::TEdit;
};

// The small ellipsis button of the date controls.
class TQBDateButton : public ui::TBitBtn {
public:
    using ui::TBitBtn::TBitBtn;
};

inline const std::string FMT_DATETIME = "mmm d,yyyy@hh:nn";
inline const std::string FMT_DATEONLY = "mmm d,yyyy";

// The date box: free text that the server parses, a button for the dialog, validation.
class TQBDateBox : public TQBDateEdit, public IQBBlackColorModeCompatible, public IQZDynamicProperty {
public:
    explicit TQBDateBox(rtl::TComponent* AOwner);
    // Every read with text asks the server; empty text is 0.
    double WQDateTime();
    void SetWQDateTime(double Value);
    bool DateOnly() const { return FDateOnly; }
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    void SetRequireTime(bool Value);
    const std::string& Format() const { return FFormat; }
    void SetFormat(const std::string& Value);
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);
    std::string Caption() const;
    void SetCaption(const std::string& Value);
    // NOW, T±n[@hh:nn], or '' for no date.
    std::string RelativeTime();
    // "Invalid Date/Time", "Time Required" or "Time not Required" in ErrMsg; '' when valid.
    void Validate(std::string& ErrMsg);
    bool IsValid();
    void SetBlackColorMode(bool Value) override;
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;
    void SetEnabled(bool Value) override;
    TQBDateButton* Button() const { return FButton; }
    // Runs the dialog, as the button and Enter do.
    void ButtonClick();
    // The form's default and cancel buttons take Return and Escape before the box does, so
    // Return opens the dialog only where no default button takes it.
    unsigned DialogCode() const override { return ui::dlgcWantArrows | ui::dlgcWantChars; }
    ui::TNotifyEvent OnDateDialogClosed;

protected:
    void Change() override;
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Resize() override;

private:
    void UpdateText();
    void PlaceButton();
    double FWQDateTime = 0;
    bool FDateOnly = false;
    bool FRequireTime = false;
    TQBDateButton* FButton = nullptr;  // owned as a component
    std::string FFormat = FMT_DATETIME;
    bool FTimeIsNow = false;
    bool FTemplateField = false;
    ui::TStaticText* FCaption = nullptr;  // owned as a component, made on first use
    bool FBlackColorMode = false;
};

class TQBfrmDtTm;

// The date/time dialog, made and freed by Execute.
class TQBDateTimeDlg : public rtl::TComponent {
public:
    explicit TQBDateTimeDlg(rtl::TComponent* AOwner);
    bool Execute();
    rtl::TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(rtl::TDateTime Value) { FDateTime = Value; }
    double WQDateTime() const;
    // Values of 0 or less are ignored.
    void SetWQDateTime(double Value);
    bool DateOnly() const { return FDateOnly; }
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    void SetRequireTime(bool Value);
    const std::string& RelativeTime() const { return FRelativeTime; }

private:
    rtl::TDateTime FDateTime = 0;
    bool FDateOnly = false;
    bool FRequireTime = false;
    std::string FRelativeTime;
};

// The dialog's form: "Select Date/Time".
class TQBfrmDtTm : public Tfrm2006Compatibility {
public:
    explicit TQBfrmDtTm(rtl::TComponent* AOwner);
    ui::TPanel* lblDate = nullptr;
    ui::TPanel* pnlPrevMonth = nullptr;
    ui::TPanel* pnlNextMonth = nullptr;
    TQBCalendar* calSelect = nullptr;
    ui::TButton* cmdToday = nullptr;
    ui::TEdit* txtTime = nullptr;
    ui::TListBox* lstHour = nullptr;
    ui::TListBox* lstMinute = nullptr;
    ui::TButton* cmdNow = nullptr;
    ui::TButton* cmdMidnight = nullptr;
    ui::TButton* cmdOK = nullptr;
    ui::TButton* cmdCancel = nullptr;
    ui::TBevel* bvlFrame = nullptr;
    ui::TLabel* Label1 = nullptr;
    ui::TLabel* TxtDateSelected = nullptr;
    bool FFromSelf = false;
    bool FNowPressed = false;
    bool TimeIsRequired = false;

    void calSelectChange();
    void cmdTodayClick();
    void cmdNowClick();
    void cmdMidnightClick();
    void lstHourClick();
    void lstMinuteClick();
    void txtTimeChange();
    // Checks the time and closes with OK; stays open when a required time is missing.
    void cmdOKClick();
};


// --- The date combo: month, day and year parts of a possibly imprecise date ----------------------

bool IsLeapYear(int AYear);
// 0 for a year that is not positive or a month below 1.
int DaysPerMonth(int AYear, int AMonth);

class TQBMonthCombo : public TQBComboBox {
public:
    using TQBComboBox::TQBComboBox;
};

class TQBDayCombo : public TQBComboBox {
public:
    using TQBComboBox::TQBComboBox;
};

class TQBYearEdit : public ui::TMaskEdit {
public:
    using ui::TMaskEdit::TMaskEdit;
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);

private:
    bool FTemplateField = false;
};

class TQBDateCombo;
using TQBYearEditFactory = std::function<TQBYearEdit*(TQBDateCombo* AOwner)>;

// A date from a month list, a day list and a year field with spin buttons; any part may be left
// out (0), so a year alone or a month and year is a date too.
class TQBDateCombo : public ui::TCustomPanel, public IQBBlackColorModeCompatible {
public:
    explicit TQBDateCombo(rtl::TComponent* AOwner);
    ~TQBDateCombo() override;
    void Loaded() override;

    int Year() const { return FYear; }
    void SetYear(int Value);
    int Month() const { return FMonth; }
    void SetMonth(int Value);
    int Day() const { return FDay; }
    void SetDay(int Value);
    double WQDate() const;
    void SetWQDate(double Value);
    // "Mar 5, 2014", "Mar, 2014", "2014"; '' without a year.
    std::string DateText() const;
    std::string Text() const override;
    bool IncludeMonth() const { return FIncludeMonth; }
    void SetIncludeMonth(bool Value);
    bool IncludeDay() const { return FIncludeDay; }
    void SetIncludeDay(bool Value);
    bool IncludeBtn() const { return FIncludeBtn; }
    void SetIncludeBtn(bool Value);
    bool LongMonths() const { return FLongMonths; }
    void SetLongMonths(bool Value);
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);
    void SetBlackColorMode(bool Value) override;
    // Descendants give their own year field before the parts are built.
    void SetYearEditClass(TQBYearEditFactory Factory) { FQBYearEditClass = std::move(Factory); }

    TQBMonthCombo* MonthCombo() const { return FMonthCombo; }
    TQBDayCombo* DayCombo() const { return FDayCombo; }
    TQBYearEdit* YearEdit() const { return FYearEdit; }
    ui::TUpDown* YearUD() const { return FYearUD; }
    TQBDateButton* CalBtn() const { return FCalBtn; }
    bool CtrlsCreated() const { return FCtrlsCreated; }

    // Builds the parts (again) to the options and the font.
    virtual void Rebuild();
    // The calendar button's dialog.
    void ButtonClick();

    ui::TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Resize() override;
    void FontChanged() override;

private:
    void DoChange();
    void CheckDays();
    void UpdateDays();
    void MonthChanged();
    void DayChanged();
    void YearTextChanged();
    void YearKeyPress(char32_t& Key);
    void YearChanging(bool& AllowChange, int NewValue);
    void ShowYear();

    bool FYearChanging = false;
    TQBMonthCombo* FMonthCombo = nullptr;  // owned as components
    TQBDayCombo* FDayCombo = nullptr;
    TQBYearEdit* FYearEdit = nullptr;
    ui::TUpDown* FYearUD = nullptr;
    TQBDateButton* FCalBtn = nullptr;
    bool FIncludeMonth = true;
    bool FIncludeDay = true;
    bool FIncludeBtn = true;
    bool FLongMonths = false;
    int FMonth = 0;
    int FDay = 0;
    int FYear = 0;
    bool FCtrlsCreated = false;
    bool FRebuilding = false;
    bool FTemplateField = false;
    bool FBlackColorMode = false;
    TQBYearEditFactory FQBYearEditClass;
};

}  // namespace zelt
