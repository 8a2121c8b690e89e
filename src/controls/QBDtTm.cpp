// The server's clock, the date box and the date/time dialog.
#include "controls/QBDtTm.h"

#include <cmath>
#include <memory>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/QBNet.h"
#include "controls/QBDtTmCal.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace {

// The server's today as a whole WQ date, and the local date on which it was taken.
double uServerToday = 0;
// Compared for inequality only, so a local clock set back leads to a new fetch just as midnight
// does.
rtl::TDateTime uServerTodayTakenOn = 0;

// Capitals and letters that reach below the line: the height a line of any text needs.
constexpr const char* SampleText = "BEFHIKMNOPQRSTVWXYZbdfhklgjpqy";

// The time is the fraction of a WQ value, so 5.25 has a time part and 5 has none; 0 and -1 count
// as having none.
bool HasTimePart(double WQ) { return WQ != std::floor(WQ); }

// The first line of a reply read as a number; 0 when it is none.
double ReplyNumber(const std::string& Reply) {
    double value = 0;
    // An empty or worded reply ends as 0, which the callers treat as no date: ServerWQNow then
    // takes the local clock and ServerParseWQDate reports 0.
    if (!rtl::TryStrToFloat(Reply, value)) return 0;
    return value;
}

}  // namespace

// The pointer is tested first, so this may be called before a session has a broker.
bool ActiveBroker() { return RPCBrokerV != nullptr && RPCBrokerV->Connected(); }

double ServerWQNow() {
    if (ActiveBroker()) {
        double now = ReplyNumber(sCallV("QBWU DT", {"NOW"}));
        // a reply that is no date-time would make every later conversion fail
        if (now > 0 && IsWQDateTime(rtl::FloatToStr(std::floor(now)))) return now;
    }
    // Reached without a broker and also after an unusable reply; converting here gives callers the
    // same WQ form on either path.
    return DateTimeToWQDateTime(rtl::Now());
}

rtl::TDateTime ServerNow() {
    // With a broker the value passes through the WQ form; without one the local time is returned
    // directly, with no conversion.
    if (ActiveBroker()) return WQDateTimeToDateTime(ServerWQNow());
    return rtl::Now();
}

rtl::TDateTime ServerToday() {
    // A program left running over midnight takes the new day from the server again.
    const rtl::TDateTime localToday = rtl::Date();
    // A kept value of 0 stands for nothing kept yet.
    if (uServerToday == 0 || localToday != uServerTodayTakenOn) {
        uServerToday = std::floor(ServerWQNow());
        // This date was read before the server call. If midnight passes during the call, the older
        // date is stored and the next call fetches again.
        uServerTodayTakenOn = localToday;
    }
    return WQDateTimeToDateTime(uServerToday);
}

void ResetServerToday() {
    uServerToday = 0;
    uServerTodayTakenOn = 0;
}

double ServerParseWQDate(const std::string& AString) {
    // Without a broker no text can be read, so Validate reports "Invalid Date/Time" for any text
    // as long as no time is required.
    if (!ActiveBroker()) return 0;
    // Text that begins with character 1 would go out as a reference the server evaluates; no
    // date begins so.
    if (!AString.empty() && AString[0] == '\x01') return 0;
    std::string reply;
    try {
        reply = sCallV("QBWU DT", {AString, "TSX"});
    } catch (const rtl::EAbort&) {
        // the call layer has shown the server's error; to the box it is no date
        return 0;
    }
    // A negative reply is passed on unchanged, so callers must test for more than 0 rather than
    // for equality with 0.
    return ReplyNumber(reply);
}

std::string RelativeDateTime(rtl::TDateTime ADateTime) {
    // Both sides are whole days held as floating point; rounding gives an exact count where
    // truncation could lose a day.
    const long days = std::lround(rtl::DateOf(ADateTime) - rtl::DateOf(ServerToday()));
    std::string result = "T";
    // A negative number brings its own minus sign, so -30 gives T-30, while 7 needs the plus added
    // to give T+7.
    if (days < 0) result += std::to_string(days);
    else if (days > 0) result += "+" + std::to_string(days);
    int hour = 0, minute = 0, second = 0, msec = 0;
    rtl::DecodeTime(ADateTime, hour, minute, second, msec);
    // Seconds are dropped before the midnight test, so 00:00:30 also yields no time, while 00:01
    // is kept as @00:01.
    const std::string time = rtl::Format("@%.2d:%.2d", {hour, minute});
    if (time != "@00:00") result += time;
    return result;
}

void LoadEllipsis(ui::TBitmap* Bitmap, bool BlackColorMode) {
    if (!Bitmap) return;
    // three dots on the button's face, 8 x 2 in a 10 x 4 picture
    Bitmap->SetSize(10, 4);
    const ui::TColor back = BlackColorMode ? ui::clBlack : ui::clSilver;
    const ui::TColor ink = BlackColorMode ? ui::clWhite : ui::clBlack;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) Bitmap->SetPixel(x, y, back);
    // The dots start at x = 1, 4 and 7, each two pixels wide in rows 1 and 2, which leaves a
    // margin of one pixel all round.
    for (int dot = 0; dot < 3; ++dot)
        for (int y = 1; y < 3; ++y)
            for (int x = 1 + dot * 3; x < 3 + dot * 3; ++x) Bitmap->SetPixel(x, y, ink);
}

// ---------------------------------------------------------------------------------- TQBDateBox

TQBDateBox::TQBDateBox(rtl::TComponent* AOwner) : TQBDateEdit(AOwner) {
    FButton = rtl::Create<TQBDateButton>(this);
    FButton->SetParent(this);
    // Tab passes over the button; from the keyboard the dialog is reached with Enter in the box.
    FButton->SetTabStop(false);
    FButton->SetBounds(0, 0, 18, 17);
    FButton->OnClick = [this](rtl::TObject*) { ButtonClick(); };
    ui::TBitmap glyph;
    LoadEllipsis(&glyph, FBlackColorMode);
    FButton->SetGlyph(&glyph);
    FFormat = FMT_DATETIME;
    PlaceButton();
}

double TQBDateBox::WQDateTime() {
    // Empty text returns before the assignment below, so the last kept value survives and
    // ButtonClick can still start from it.
    if (Text().empty()) return 0;
    FWQDateTime = ServerParseWQDate(Text());
    return FWQDateTime;
}

void TQBDateBox::SetWQDateTime(double Value) {
    FWQDateTime = Value;
    UpdateText();
}

void TQBDateBox::UpdateText() {
    // Without a date the text stays as it is, so setting 0 does not clear what the user typed.
    if (FWQDateTime <= 0) return;
    std::string format = FFormat;
    // Only the local copy changes: a value without a time is shown as a plain date, and the next
    // value with a time gets the full format again.
    if (format == FMT_DATETIME && !HasTimePart(FWQDateTime)) format = FMT_DATEONLY;
    SetText(FormatWQDateTime(format, FWQDateTime));
}

void TQBDateBox::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (Value) {
        FRequireTime = false;
        FWQDateTime = std::floor(FWQDateTime);
        // Only the standard format is exchanged; a format set by the caller stays. Passing false
        // later does not bring the time format back, but SetRequireTime(true) does.
        if (FFormat == FMT_DATETIME) FFormat = FMT_DATEONLY;
    }
    UpdateText();
}

void TQBDateBox::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (Value) {
        if (FFormat == FMT_DATEONLY) FFormat = FMT_DATETIME;
        // Comes after the format change because SetDateOnly redraws the text. Passing false leaves
        // FRequireTime alone, so the flag set above survives.
        SetDateOnly(false);
    }
}

// The shown text keeps its old form until the next UpdateText.
void TQBDateBox::SetFormat(const std::string& Value) { FFormat = Value; }

void TQBDateBox::SetTemplateField(bool Value) {
    if (Value == FTemplateField) return;
    FTemplateField = Value;
    // With a text height of 13, a template field is 13 high with a button 15 wide; otherwise the
    // box is 21 high and the button 18 wide.
    const int h = TextHeightByFont(Font(), SampleText);
    FButton->SetWidth(Value ? h + 2 : 18);
    SetHeight(Value ? h : h + 8);
    SetBorderStyle(Value ? ui::bsNone : ui::bsSingle);
    // Must follow the border change, since the button's place depends on the border style.
    PlaceButton();
}

std::string TQBDateBox::Caption() const { return FCaption ? FCaption->Caption() : std::string(); }

void TQBDateBox::SetCaption(const std::string& Value) {
    // Only the first call reads Parent(), so the box needs its parent before it is given a
    // caption.
    if (!FCaption) {
        FCaption = rtl::Create<ui::TStaticText>(this);
        FCaption->SetAutoSize(false);
        FCaption->SetBounds(0, 0, 0, 0);
        FCaption->SetVisible(true);
        FCaption->SetParent(Parent());
        FCaption->BringToFront();
    }
    FCaption->SetCaption(Value);
}

std::string TQBDateBox::RelativeTime() {
    // The flag and the typed word are both answered without asking the server; any other text is
    // parsed and its value kept.
    if (FTimeIsNow) return "NOW";
    if (rtl::UpperCase(Text()) == "NOW") return "NOW";
    if (Text().empty()) return "";
    const double v = ServerParseWQDate(Text());
    FWQDateTime = v;
    if (v > 0) return RelativeDateTime(WQDateTimeToDateTime(v));
    return "";
}

void TQBDateBox::Validate(std::string& ErrMsg) {
    ErrMsg.clear();
    if (Text().empty()) return;
    const double v = ServerParseWQDate(Text());
    FWQDateTime = v;
    if (v <= 0) ErrMsg = "Invalid Date/Time";
    // The setters of FRequireTime and FDateOnly each clear the other flag when turned on, so at
    // most one of these two checks can apply.
    if (FRequireTime && !HasTimePart(v)) ErrMsg = "Time Required";
    if (FDateOnly && HasTimePart(v)) ErrMsg = "Time not Required";
}

bool TQBDateBox::IsValid() {
    std::string error;
    Validate(error);
    // Empty text passes Validate but is not valid here: a caller that needs a date asks IsValid,
    // one that allows a blank asks Validate.
    return error.empty() && !Text().empty();
}

void TQBDateBox::SetBlackColorMode(bool Value) {
    if (Value == FBlackColorMode) return;
    FBlackColorMode = Value;
    ui::TBitmap glyph;
    LoadEllipsis(&glyph, FBlackColorMode);
    FButton->SetGlyph(&glyph);
}

bool TQBDateBox::SupportsDynamicProperty(int PropertyID) { return PropertyID == DynaPropAccesibilityCaption; }

std::string TQBDateBox::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? Caption() : std::string();
}

void TQBDateBox::SetEnabled(bool Value) {
    TQBDateEdit::SetEnabled(Value);
    FButton->SetEnabled(Value);
}

void TQBDateBox::Change() {
    // Cleared before the inherited call, so whatever that call runs no longer sees the old NOW.
    FTimeIsNow = false;
    TQBDateEdit::Change();
}

void TQBDateBox::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_RETURN) {
        ButtonClick();
        // A key of 0 marks Return as used up; the inherited handling is skipped as well.
        Key = 0;
        return;
    }
    TQBDateEdit::KeyDown(Key, Shift);
}

void TQBDateBox::KeyPress(char32_t& Key) {
    // The same Return arrives again as a character after KeyDown and is dropped here, so the edit
    // never gets it.
    if (Key == U'\r') {
        Key = 0;
        return;
    }
    TQBDateEdit::KeyPress(Key);
}

void TQBDateBox::Resize() {
    TQBDateEdit::Resize();
    PlaceButton();
}

void TQBDateBox::PlaceButton() {
    // FButton is null until the constructor has made it, and a resize may come before that.
    if (!FButton) return;
    const int b = BorderStyle() == ui::bsSingle ? 4 : 0;
    // A bordered box of 100 x 21 with a button 18 wide puts the button at x = 78 with height 17,
    // and the text area then ends at 76.
    FButton->SetBounds(Width() - FButton->Width() - b, 0, FButton->Width(), std::max(0, Height() - b));
    SetFormatRect(ui::Rect(0, 0, std::max(0, FButton->Left() - 2), ClientHeight() + 1));
}

void TQBDateBox::ButtonClick() {
    auto dialog = std::make_unique<TQBDateTimeDlg>(nullptr);
    if (!Text().empty()) {
        const double v = ServerParseWQDate(Text());
        // A reading of -1 or less becomes 0, which the dialog's SetWQDateTime ignores, so the
        // dialog then opens on the server's today.
        FWQDateTime = v > -1 ? v : 0;
    }
    dialog->SetDateOnly(FDateOnly);
    dialog->SetWQDateTime(FWQDateTime);
    // Passing false leaves the date-only flag set above alone; only true clears it.
    dialog->SetRequireTime(FRequireTime);
    if (dialog->Execute()) {
        FWQDateTime = dialog->WQDateTime();
        UpdateText();
        // after the redisplay: every change of the text clears it
        FTimeIsNow = dialog->RelativeTime() == "NOW";
    }
    // The dialog is gone before the event runs. The event comes after Cancel as well as after OK.
    dialog.reset();
    if (OnDateDialogClosed) OnDateDialogClosed(this);
    // Tested after the event, because its handler may have hidden or disabled the box.
    if (Visible() && Enabled() && IsShowing() && CanFocus()) SetFocus();
}

// ------------------------------------------------------------------------------ TQBDateTimeDlg

TQBDateTimeDlg::TQBDateTimeDlg(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    // Starts at today without a time; this may call the server when no current day is kept.
    FDateTime = ServerToday();
}

double TQBDateTimeDlg::WQDateTime() const { return DateTimeToWQDateTime(FDateTime); }

void TQBDateTimeDlg::SetWQDateTime(double Value) {
    if (Value > 0) FDateTime = WQDateTimeToDateTime(Value);
}

void TQBDateTimeDlg::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (Value) {
        FRequireTime = false;
        FDateTime = rtl::DateOf(FDateTime);
    }
}

void TQBDateTimeDlg::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (Value) FDateOnly = false;
}

bool TQBDateTimeDlg::Execute() {
    auto form = rtl::CreateUnique<TQBfrmDtTm>(nullptr);
    form->calSelect->SetCalendarDate(rtl::DateOf(FDateTime));
    form->lblDate->SetCaption(rtl::FormatDateTime("mmmm d, yyyy", form->calSelect->CalendarDate()));
    // A time of midnight counts as no time and leaves the field empty.
    if (rtl::TimeOf(FDateTime) != 0) form->txtTime->SetText(rtl::FormatDateTime("hh:nn", FDateTime));
    form->FNowPressed = false;
    form->TimeIsRequired = FRequireTime;
    if (FDateOnly) {
        form->txtTime->SetVisible(false);
        form->lstHour->SetVisible(false);
        form->lstMinute->SetVisible(false);
        form->cmdNow->SetVisible(false);
        form->cmdMidnight->SetVisible(false);
        // At the sizes set in the constructor w is 98 + 8 = 106: the frame shrinks from 334 to
        // 228, OK moves from 344 to 238 and the client width goes from 398 to 292.
        const int w = form->txtTime->Width() + 8;
        form->bvlFrame->SetWidth(form->bvlFrame->Width() - w);
        form->cmdOK->SetLeft(form->cmdOK->Left() - w);
        // Takes OK's position after its move, so w must not be subtracted again.
        form->cmdCancel->SetLeft(form->cmdOK->Left());
        form->SetClientWidth(form->ClientWidth() - w);
    }
    const bool ok = form->ShowModal() == ui::mrOk;
    if (ok) {
        // Results are written only on OK; after Cancel the date and the relative time keep their
        // former values. An empty time field leaves the date at midnight.
        FDateTime = rtl::DateOf(form->calSelect->CalendarDate());
        if (!form->txtTime->Text().empty())
            FDateTime = rtl::ComposeDateTime(FDateTime, rtl::StrToTime(form->txtTime->Text()));
        FRelativeTime = form->FNowPressed ? "NOW" : RelativeDateTime(FDateTime);
    }
    return ok;
}

// ---------------------------------------------------------------------------------- TQBfrmDtTm

TQBfrmDtTm::TQBfrmDtTm(rtl::TComponent* AOwner) : Tfrm2006Compatibility(AOwner) {
    SetName("QBfrmDtTm");
    SetCaption("Select Date/Time");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(398, 235);

    bvlFrame = ui::Place<ui::TBevel>(this, this, "bvlFrame", 4, 4, 334, 227);

    lblDate = ui::Place<ui::TPanel>(this, this, "lblDate", 10, 10, 214, 24);
    lblDate->Font()->SetStyle(ui::TFontStyles(ui::fsBold));
    lblDate->SetBevelOuter(ui::bvLowered);
    pnlPrevMonth = ui::Place<ui::TPanel>(this, lblDate, "pnlPrevMonth", 2, 2, 20, 20);
    pnlPrevMonth->SetCaption("<");
    pnlNextMonth = ui::Place<ui::TPanel>(this, lblDate, "pnlNextMonth", 192, 2, 20, 20);
    pnlNextMonth->SetCaption(">");
    for (ui::TPanel* panel : {pnlPrevMonth, pnlNextMonth}) {
        // The panels act as buttons, sunk while pressed. The panel pointer is captured by value
        // because the loop variable does not outlive the loop.
        panel->OnMouseDown = [panel](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
            panel->SetBevelOuter(ui::bvLowered);
        };
        panel->OnMouseUp = [panel](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
            panel->SetBevelOuter(ui::bvRaised);
        };
    }
    pnlPrevMonth->OnClick = [this](rtl::TObject*) { calSelect->PrevMonth(); };
    pnlNextMonth->OnClick = [this](rtl::TObject*) { calSelect->NextMonth(); };

    calSelect = ui::Place<TQBCalendar>(this, this, "calSelect", 10, 38, 214, 150);
    calSelect->SetStartOfWeek(0);
    calSelect->SetUseCurrentDate(false);
    // Attached after the settings above, so they cannot run the handler while TxtDateSelected is
    // still to be made.
    calSelect->OnChange = [this](rtl::TObject*) { calSelectChange(); };

    cmdToday = ui::Place<ui::TButton>(this, this, "cmdToday", 79, 196, 75, 25);
    cmdToday->SetCaption("Today");
    cmdToday->OnClick = [this](rtl::TObject*) { cmdTodayClick(); };

    txtTime = ui::Place<ui::TEdit>(this, this, "txtTime", 232, 10, 98, 21);
    txtTime->Font()->SetStyle(ui::TFontStyles(ui::fsBold));
    txtTime->OnChange = [this](rtl::TObject*) { txtTimeChange(); };

    lstHour = ui::Place<ui::TListBox>(this, this, "lstHour", 232, 38, 46, 150);
    // The row index is the hour itself; lstHourClick and lstMinuteClick depend on that order.
    for (int hour = 0; hour < 24; ++hour) {
        std::string row = hour < 10 ? "  " + std::to_string(hour) : std::to_string(hour);
        if (hour == 12) row += " --";
        lstHour->Items()->Add(row);
    }
    lstHour->OnClick = [this](rtl::TObject*) { lstHourClick(); };

    lstMinute = ui::Place<ui::TListBox>(this, this, "lstMinute", 280, 38, 50, 150);
    // Row n stands for n * 5 minutes, so row 3 reads ":15 --"; lstMinuteClick turns the row back
    // into minutes the same way.
    for (int row = 0; row < 12; ++row) {
        std::string text = rtl::Format(":%.2d", {row * 5});
        if (row % 3 == 0) text += " --";
        lstMinute->Items()->Add(text);
    }
    lstMinute->OnClick = [this](rtl::TObject*) { lstMinuteClick(); };

    cmdNow = ui::Place<ui::TButton>(this, this, "cmdNow", 232, 196, 46, 25);
    cmdNow->SetCaption("Now");
    cmdNow->OnClick = [this](rtl::TObject*) { cmdNowClick(); };

    cmdMidnight = ui::Place<ui::TButton>(this, this, "cmdMidnight", 280, 196, 50, 25);
    cmdMidnight->SetCaption("Midnight");
    cmdMidnight->OnClick = [this](rtl::TObject*) { cmdMidnightClick(); };

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 344, 8, 50, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    // OK has no modal result of its own, unlike Cancel, so that cmdOKClick can keep the dialog
    // open.
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };

    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 344, 38, 50, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);

    Label1 = rtl::Create<ui::TLabel>(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetVisible(false);
    Label1->SetCaption("Date calendar selector. Use the page up and down buttons to cycle through the months.");
    TxtDateSelected = rtl::Create<ui::TLabel>(this);
    TxtDateSelected->SetName("TxtDateSelected");
    TxtDateSelected->SetParent(this);
    TxtDateSelected->SetVisible(false);

    auto* access = rtl::Create<TQZ508AccessibilityManager>(this);
    access->SetName("amgrMain");

    // once the form and its parts are whole and loaded
    OnCreate = [this, access](rtl::TObject*) {
        access->SetAccessText(txtTime, "Time selected");
        access->SetAccessText(lstHour, "Hours");
        access->SetAccessText(lstMinute, "Minutes");
        access->SetAccessLabel(calSelect, TxtDateSelected);
        ResizeAnchoredFormToFont(this);
        // The list opens scrolled to 6 o'clock; no hour is selected by this.
        lstHour->SetTopIndex(6);
        if (ScreenReaderSystemActive()) GetScreenReader()->Speak(Label1->Caption());
        UpdateColorsFor508Compliance(this);
    };
}

void TQBfrmDtTm::calSelectChange() {
    const std::string text = rtl::FormatDateTime("mmmm d, yyyy", calSelect->CalendarDate());
    lblDate->SetCaption(text);
    // Picking a date after Now makes it an ordinary date again, so the result is counted in days
    // rather than returned as NOW.
    FNowPressed = false;
    if (ScreenReaderSystemActive()) {
        TxtDateSelected->SetCaption(Label1->Caption() + " " + text);
        GetScreenReader()->Speak(text);
    }
}

void TQBfrmDtTm::cmdTodayClick() {
    calSelect->SetCalendarDate(ServerToday());
    lstHour->SetItemIndex(-1);
    lstMinute->SetItemIndex(-1);
    txtTime->SetText("");
}

void TQBfrmDtTm::cmdNowClick() {
    // date and time from one reading of the server's clock, so that they belong to one moment
    const rtl::TDateTime now = ServerNow();
    calSelect->SetCalendarDate(rtl::DateOf(now));
    txtTime->SetText(rtl::FormatDateTime("hh:nn", now));
    // Must come last: changing the calendar or the time text runs handlers that clear this flag.
    FNowPressed = true;
}

// Gives the last minute of the chosen day. A time of 00:00 would count as no time in
// RelativeDateTime and when the dialog is next opened.
void TQBfrmDtTm::cmdMidnightClick() { txtTime->SetText("23:59"); }

void TQBfrmDtTm::lstHourClick() {
    // Under hour 0 the first row offers minute 1, because 00:00 would be taken as no time; any
    // other hour puts ":00" back.
    lstMinute->Items()->SetStrings(0, lstHour->ItemIndex() == 0 ? ":01  --" : ":00  --");
    if (lstMinute->ItemIndex() < 0) lstMinute->SetItemIndex(0);
    lstMinuteClick();
}

void TQBfrmDtTm::lstMinuteClick() {
    const int hour = lstHour->ItemIndex();
    // A minute alone makes no time, so the field stays unchanged until an hour is chosen.
    if (hour < 0) return;
    const int row = std::max(0, lstMinute->ItemIndex());
    // Hour 0 with row 0 gives 00:01, hour 0 with row 3 gives 00:15, and hour 14 with row 6 gives
    // 14:30.
    const int minute = hour == 0 && row == 0 ? 1 : row * 5;
    // Tells txtTimeChange that the text comes from the lists, which would otherwise lose the
    // selection just made.
    FFromSelf = true;
    txtTime->SetText(rtl::Format("%.2d:%.2d ", {hour, minute}));
    FFromSelf = false;
}

void TQBfrmDtTm::txtTimeChange() {
    if (!FFromSelf) {
        lstHour->SetItemIndex(-1);
        lstMinute->SetItemIndex(-1);
    }
    FNowPressed = false;
}

void TQBfrmDtTm::cmdOKClick() {
    if (TimeIsRequired && txtTime->Text().empty()) {
        InfoBox("An entry for time is required.", "Missing Time", ui::MB_OK);
        return;
    }
    if (!txtTime->Text().empty()) {
        std::string time = rtl::Trim(txtTime->Text());
        // Each of these spellings of midnight becomes 00:01, so that the result still carries a
        // time.
        if (time == "00:00" || time == "0:00" || time == "00:00:00" || time == "0:00:00") time = "00:01";
        rtl::StrToTime(time);  // a text that is no time stops here, the dialog open
        // Execute reads the field after the dialog closes, so the trimmed and adjusted text has to
        // be written back.
        txtTime->SetText(time);
    }
    SetModalResult(ui::mrOk);
}

}  // namespace zelt
