/*
 * Builds a day-of-week schedule text such as "MO-WE@0900-1700" from ticked days and either
 * administration times or one named schedule. The choices live in FDaySchedule, FTimeSchedule and
 * FSchedule, and Rebuild derives the displayed text from them after a change. Times and a named
 * schedule exclude each other: adding one disables the other group, and the enabled state of the
 * groups later tells Rebuild and Result which kind is in use. ShowOtherSchedule runs the window
 * and returns the text with its times and type as one "^" delimited line.
 */
#include "orderdialogs/fOtherSchedule.h"

#include "accessibility/QZProcesses.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

// Points to the open window while ShowOtherSchedule runs; the form's destructor sets it back to
// null.
TfrmOtherSchedule* frmOtherSchedule = nullptr;

namespace {

// The order matters: position plus one becomes the check box's tag, so SUN is 1 and SAT is 7. The
// first two letters of each caption become the day code in the schedule.
constexpr const char* DayCaptions[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

constexpr const char* SecondLine =
    "Or remove the schedule text from the schedule list and select specific times from the administration times list.";

ui::TButton* NewButton(TfrmOtherSchedule* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int Left,
                       int Top, int Width = 75) {
    auto* button = ui::Place<ui::TButton>(Form, Parent, Name, Left, Top, Width, 25);
    button->SetCaption(Caption);
    return button;
}

// The site's message, its lines joined without separators.
std::string SiteMessage() {
    rtl::TStringList lines;
    tCallV(&lines, "QBWNSS NSSMSG", {nullptr});
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i];
    // An empty answer still has to warn the user, so a fixed text stands in for the site's own.
    return text.empty() ? "This order will not become active until a valid schedule is used." : text;
}

}  // namespace

TfrmOtherSchedule::TfrmOtherSchedule(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOtherSchedule");
    SetCaption("Order with schedule 'OTHER'");
    SetPosition(ui::poScreenCenter);
    SetClientSize(560, 420);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 560, 64);
    pnlTop->SetCaption("");
    imgWarning = ui::Place<ui::TImage>(this, pnlTop, "imgWarning", 12, 14, 32, 32);
    memMessage = ui::Place<ui::TMemo>(this, pnlTop, "memMessage", 56, 8, 492, 48);
    memMessage->SetReadOnly(true);
    memMessage->SetTabStop(false);

    grpDays = ui::Place<ui::TGroupBox>(this, this, "grpDays", 8, 72, 544, 60);
    grpDays->SetCaption("Select Days of Week");
    for (int i = 0; i < 7; ++i) {
        ui::TCheckBox* box = ui::Place<ui::TCheckBox>(this, grpDays, (std::string("chk") + DayCaptions[i]).c_str(),
                                                      12 + i * 62, 26, 56, 20);
        box->SetCaption(DayCaptions[i]);
        // The tag is the box's index in FDaySchedule, which Days reads from 1 to 7.
        box->SetTag(i + 1);
        box->OnClick = [this, box](rtl::TObject*) { DayClick(box); };
        chkDays[i] = box;
    }
    btnEveryday = NewButton(this, grpDays, "btnEveryday", "Everyday", 450, 22, 84);
    btnEveryday->OnClick = [this](rtl::TObject*) { btnEverydayClick(); };

    grpTime = ui::Place<ui::TGroupBox>(this, this, "grpTime", 8, 140, 268, 200);
    grpTime->SetCaption("Set Administration Time");
    lstHour = ui::Place<ui::TListBox>(this, grpTime, "lstHour", 12, 24, 70, 164);
    for (int hour = 0; hour < 24; ++hour) {
        const std::string text = std::to_string(hour);
        // Single digits get two leading spaces, giving "  9", "12 --" and "23". SelectedTime cuts
        // the first three characters and trims them, so a change to this layout has to be made
        // there too.
        lstHour->Items()->Add(hour == 12 ? "12 --" : std::string(hour < 10 ? "  " : "") + text);
    }
    lstHour->OnClick = [this](rtl::TObject*) { lstHourClick(); };
    lstMinute = ui::Place<ui::TListBox>(this, grpTime, "lstMinute", 90, 24, 70, 164);
    // Gives twelve rows, ":00" to ":55"; SelectedTime skips the colon.
    for (int minute = 0; minute < 60; minute += 5)
        lstMinute->Items()->Add(std::string(":") + (minute < 10 ? "0" : "") + std::to_string(minute));
    btnAddTime = NewButton(this, grpTime, "btnAddTime", "Add", 176, 24);
    btnAddTime->SetHint("Add the selected time to the Day-of-Week schedule");
    btnAddTime->SetShowHint(true);
    btnAddTime->OnClick = [this](rtl::TObject*) { btnAddTimeClick(); };
    btnRemoveTime = NewButton(this, grpTime, "btnRemoveTime", "Remove", 176, 56);
    btnRemoveTime->SetHint("Remove the selected time from the Day-of-Week schedule.");
    btnRemoveTime->SetShowHint(true);
    btnRemoveTime->OnClick = [this](rtl::TObject*) { btnRemoveTimeClick(); };

    grpSchedule = ui::Place<ui::TGroupBox>(this, this, "grpSchedule", 284, 140, 268, 200);
    grpSchedule->SetCaption("Schedule");
    NSScboSchedule = ui::Place<TQBComboBox>(this, grpSchedule, "NSScboSchedule", 12, 24, 160, 164);
    NSScboSchedule->SetStyle(qbcsSimple);
    NSScboSchedule->SetPieces("1");
    NSScboSchedule->SetCaption("Schedule");
    NSScboSchedule->OnExit = [this](rtl::TObject*) { NSScboScheduleExit(); };
    NSScboSchedule->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        // Emptying the edit text may leave a row selected, and the buttons and Result go by the
        // selected row. Backspace in an empty box therefore drops it.
        if (Key == ui::VK_BACK && NSScboSchedule->Text().empty()) NSScboSchedule->SetItemIndex(-1);
    };
    btnAddSchedule = NewButton(this, grpSchedule, "btnAddSchedule", "Add", 182, 24);
    btnAddSchedule->OnClick = [this](rtl::TObject*) { btnAddScheduleClick(); };
    btnRemoveSchedule = NewButton(this, grpSchedule, "btnRemoveSchedule", "Remove", 182, 56);
    btnRemoveSchedule->OnClick = [this](rtl::TObject*) { btnRemoveScheduleClick(); };

    lblSchedule = ui::Place<ui::TLabel>(this, this, "lblSchedule", 8, 354, 70, 16);
    lblSchedule->SetCaption("Schedule :");
    txtSchedule = ui::Place<ui::TEdit>(this, this, "txtSchedule", 80, 350, 472, 21);
    txtSchedule->SetReadOnly(true);
    txtSchedule->SetColor(ui::clInfoBk);
    lblSchedule->SetFocusControl(txtSchedule);

    btnOK = NewButton(this, this, "btnOK", "OK", 316, 386);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = NewButton(this, this, "btnCancel", "Cancel", 396, 386);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnReset = NewButton(this, this, "btnReset", "Reset", 476, 386);
    btnReset->OnClick = [this](rtl::TObject*) { btnResetClick(); };

    memMessage->Lines()->SetText(SiteMessage());
    rtl::TStringList schedules;
    // Each row is "^" delimited; this form reads piece 1 as the schedule's name, piece 3 as its
    // type and piece 4 as its times.
    LoadDOWSchedules(&schedules);
    NSScboSchedule->Items()->Assign(&schedules);
    // The result box is read-only, so Tab skips it, except with a screen reader, whose user needs
    // to reach it to hear the schedule.
    if (!ScreenReaderActive()) txtSchedule->SetTabStop(false);
}

TfrmOtherSchedule::~TfrmOtherSchedule() {
    // The check keeps the destruction of one form from clearing a pointer that already refers to
    // another.
    if (frmOtherSchedule == this) frmOtherSchedule = nullptr;
}

// Walks the tags in order, so the text runs from Sunday to Saturday however the boxes were ticked:
// WED and then MON still gives "MO-WE".
std::string TfrmOtherSchedule::Days() const {
    std::string days;
    for (int tag = 1; tag <= 7; ++tag)
        if (!FDaySchedule[tag].empty()) days += (days.empty() ? "" : "-") + FDaySchedule[tag];
    return days;
}

std::string TfrmOtherSchedule::Times() const {
    std::string times;
    for (int i = 0; i < FTimeSchedule.Count(); ++i) times += (i ? "-" : "") + FTimeSchedule[i];
    return times;
}

// Keeps the stored text and the visible box the same; btnOKClick and Result read the stored one,
// so the box should not be set directly.
void TfrmOtherSchedule::ShowSchedule(const std::string& Text) {
    FOtherSchedule = Text;
    txtSchedule->SetText(Text);
}

// Days alone, or with the times or the added schedule; either alone when no day is ticked.
void TfrmOtherSchedule::Rebuild() {
    const std::string days = Days();
    // A disabled group counts as empty. With MO and WE ticked and 0900 added this gives
    // "MO-WE@0900"; without the days it gives just "0900", which btnOKClick refuses.
    const std::string times = grpTime->Enabled() ? Times() : "";
    const std::string schedule = grpSchedule->Enabled() ? FSchedule : "";
    const std::string with = !times.empty() ? times : schedule;
    if (with.empty()) ShowSchedule(days);
    else ShowSchedule(days.empty() ? with : days + "@" + with);
}

void TfrmOtherSchedule::DayClick(ui::TCheckBox* Box) {
    try {
        const int tag = Box->Tag();
        // Ticking MON stores "MO" in its slot and unticking blanks it, so Days needs only the
        // slots and not the boxes.
        FDaySchedule[tag] = Box->Checked() ? Box->Caption().substr(0, 2) : "";
        Rebuild();
    } catch (const rtl::Exception&) {
        InfoBox("Error happened when building day schedule.", "Error", ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TfrmOtherSchedule::btnEverydayClick() {
    for (ui::TCheckBox* box : chkDays) {
        box->SetChecked(true);
        // The slots are written here as well, so the result does not depend on whether setting a
        // box in code raises its click event.
        FDaySchedule[box->Tag()] = box->Caption().substr(0, 2);
    }
    Rebuild();
}

void TfrmOtherSchedule::lstHourClick() {
    // Choosing an hour first gives a full time at once, on the hour; a minute chosen earlier is
    // kept.
    if (lstMinute->ItemIndex() < 0) lstMinute->SetItemIndex(0);
}

// Turns the two list selections into a four-digit time: "  9" with ":05" gives "0905". A missing
// minute counts as "00", while a missing hour gives an empty string, which callers treat as
// nothing selected.
std::string TfrmOtherSchedule::SelectedTime() const {
    if (lstHour->ItemIndex() < 0) return "";
    std::string hour = rtl::Trim((*lstHour->Items())[lstHour->ItemIndex()].substr(0, 3));
    if (hour.size() == 1) hour = "0" + hour;
    const std::string minute =
        lstMinute->ItemIndex() < 0 ? "00" : (*lstMinute->Items())[lstMinute->ItemIndex()].substr(1, 2);
    // Midnight is written as the end of the day, "2400". Only the exact hour changes: five past
    // midnight stays "0005".
    if (hour == "00" && minute == "00") return "2400";
    return hour + minute;
}

void TfrmOtherSchedule::btnAddTimeClick() {
    // A named schedule brings its own times, so none can be added while one is in place.
    if (!FSchedule.empty()) return;
    const std::string time = SelectedTime();
    if (time.empty()) return;
    const bool prn = txtSchedule->Text().find("PRN") != std::string::npos;
    const int bare = FTimeSchedule.IndexOf(time.substr(0, 2));
    if (bare >= 0) FTimeSchedule.Put(bare, time);
    else if (FTimeSchedule.IndexOf(time) < 0) FTimeSchedule.Add(time);
    // All times have four digits, so sorting them as text puts them in time order, with "2400"
    // last.
    FTimeSchedule.Sort();
    Rebuild();
    if (prn) ShowSchedule(FOtherSchedule + " PRN");
    // From the first time on, the named schedule side is closed. Result depends on this, since it
    // looks at the schedule group first and would otherwise not report the times.
    if (FTimeSchedule.Count() > 0) SetScheduleGroupEnabled(false);
}

void TfrmOtherSchedule::btnRemoveTimeClick() {
    const std::string time = SelectedTime();
    const bool prn = txtSchedule->Text().find("PRN") != std::string::npos;
    // The time to remove is the one set in the hour and minute lists, and it must match exactly:
    // "0900" is not removed while 9 and :05 are selected.
    const int at = time.empty() ? -1 : FTimeSchedule.IndexOf(time);
    if (at >= 0) FTimeSchedule.Delete(at);
    FTimeSchedule.Sort();
    Rebuild();
    if (prn) ShowSchedule(FOtherSchedule + " PRN");
    // Only when the last time is gone may a named schedule be chosen again.
    if (FTimeSchedule.Count() == 0) SetScheduleGroupEnabled(true);
}

void TfrmOtherSchedule::SetTimeGroupEnabled(bool Value) {
    grpTime->SetEnabled(Value);
    // The casts give the braced list a single element type; without them the mixed control
    // pointers would not compile in this loop.
    for (ui::TControl* control : {static_cast<ui::TControl*>(lstHour), static_cast<ui::TControl*>(lstMinute),
                                  static_cast<ui::TControl*>(btnAddTime), static_cast<ui::TControl*>(btnRemoveTime)})
        control->SetEnabled(Value);
    // A disabled group keeps no selection, so SelectedTime returns an empty string until the user
    // chooses an hour again.
    if (!Value) {
        lstHour->SetItemIndex(-1);
        lstMinute->SetItemIndex(-1);
    }
}

void TfrmOtherSchedule::SetScheduleGroupEnabled(bool Value) {
    grpSchedule->SetEnabled(Value);
    NSScboSchedule->SetEnabled(Value);
    btnAddSchedule->SetEnabled(Value);
    btnRemoveSchedule->SetEnabled(Value);
    // With the selection gone, neither schedule button has a row to act on after the group is
    // enabled again.
    if (!Value) NSScboSchedule->SetItemIndex(-1);
}

void TfrmOtherSchedule::btnAddScheduleClick() {
    const int index = NSScboSchedule->ItemIndex();
    if (index < 0) return;
    // The Add button stays enabled after a schedule is added and its row stays selected, so a
    // second click lands here.
    if (!FSchedule.empty()) {
        InfoBox("A Day-of-week schedule can only contain one schedule", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FSchedule = Piece((*NSScboSchedule->Items())[index], '^', 1);
    const std::string days = Days();
    ShowSchedule(days.empty() ? FSchedule : days + "@" + FSchedule);
    // Only the box is disabled, not its group. Rebuild and Result take an enabled group to mean
    // that a named schedule is in use, and Result and the Remove button still need the selected
    // row.
    NSScboSchedule->SetEnabled(false);
    SetTimeGroupEnabled(false);
}

void TfrmOtherSchedule::btnRemoveScheduleClick() {
    const int index = NSScboSchedule->ItemIndex();
    // Removal needs the added schedule's own row to be selected. The disabled box holds that
    // selection in place after Add.
    if (index < 0 || FSchedule.empty() || Piece((*NSScboSchedule->Items())[index], '^', 1) != FSchedule) return;
    FSchedule.clear();
    NSScboSchedule->SetEnabled(true);
    SetTimeGroupEnabled(true);
    // With the schedule cleared only the days remain: "MO-FR@BID" becomes "MO-FR" again.
    Rebuild();
}

// Accepts an empty box or a text equal to the first piece of a listed row. The comparison is
// exact, so "bid" does not match "BID". Line breaks are tested first because they have their own
// message.
void TfrmOtherSchedule::NSScboScheduleExit() {
    const std::string text = NSScboSchedule->Text();
    std::string message;
    if (text.find_first_of("\r\n") != std::string::npos)
        message = std::string("Schedule field cannot contain a control character. Please select a valid unique schedule "
                              "from the list.\r\n") +
                  SecondLine;
    else if (!text.empty()) {
        bool listed = false;
        for (int i = 0; i < NSScboSchedule->Items()->Count() && !listed; ++i)
            listed = Piece((*NSScboSchedule->Items())[i], '^', 1) == text;
        if (!listed) message = std::string("Please select a valid unique schedule from the list.\r\n") + SecondLine;
    }
    if (message.empty()) return;
    // The rejected text is cleared before the message appears and focus returns, so leaving the
    // box again without typing passes.
    NSScboSchedule->SetItemIndex(-1);
    NSScboSchedule->SetText("");
    InfoBox(message, "Incorrect Schedule.", ui::MB_OK | ui::MB_ICONWARNING);
    if (NSScboSchedule->CanFocus()) NSScboSchedule->SetFocus();
}

void TfrmOtherSchedule::btnResetClick() {
    for (ui::TCheckBox* box : chkDays) box->SetChecked(false);
    lstHour->SetItemIndex(-1);
    lstMinute->SetItemIndex(-1);
    NSScboSchedule->SetItemIndex(-1);
    NSScboSchedule->SetText("");
    // The stored choices are cleared along with the controls; otherwise the next Rebuild would
    // bring the old days and times back.
    FDaySchedule.fill("");
    FTimeSchedule.Clear();
    FSchedule.clear();
    NSScboSchedule->SetEnabled(true);
    // Either group may have been closed by an earlier Add, so both are opened again.
    SetTimeGroupEnabled(true);
    SetScheduleGroupEnabled(true);
    // Comes last, so any text written while the boxes were being unticked is replaced by the empty
    // schedule.
    ShowSchedule("");
}

void TfrmOtherSchedule::btnOKClick() {
    // Days are checked first, so times or a schedule on their own get the message about days.
    // After that, a missing "@" can only mean that nothing was joined to them.
    if (Days().empty()) {
        InfoBox("A day of week must be selected!", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // days alone are no schedule
    if (FOtherSchedule.find('@') == std::string::npos) {
        InfoBox("An Administation Time or a schedule needs to be selected", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    SetModalResult(ui::mrOk);
}

// Returns "text^times^type". A named schedule takes its times and type from the selected row.
// Entered times are cut from behind the "@" and get type "C", so "MO-WE@0900-1700" gives
// "MO-WE@0900-1700^0900-1700^C".
std::string TfrmOtherSchedule::Result() const {
    std::string times, type;
    // This group must be tested first: it stays enabled with a named schedule and is disabled once
    // a time has been added, so its state alone separates the two cases.
    if (grpSchedule->Enabled()) {
        const int index = NSScboSchedule->ItemIndex();
        // Without a selected row the line is empty, and both times and type come out empty.
        const std::string line = index >= 0 ? (*NSScboSchedule->Items())[index] : std::string();
        times = Piece(line, '^', 4);
        type = Piece(line, '^', 3);
    } else if (grpTime->Enabled()) {
        const size_t at = FOtherSchedule.find('@');
        times = at == std::string::npos ? "" : FOtherSchedule.substr(at + 1);
        type = "C";
    }
    return rtl::UpperCase(FOtherSchedule) + "^" + times + "^" + type;
}

bool ShowOtherSchedule(std::string& ASchedule) {
    // Cleared at the start, so after Cancel the caller gets false and an empty string, not the
    // schedule it passed in.
    ASchedule.clear();
    try {
        auto form = rtl::CreateUnique<TfrmOtherSchedule>(nullptr);
        frmOtherSchedule = form.get();
        ResizeFormToFont(form.get());
        SetFormPosition(form.get());
        const bool ok = form->ShowModal() == ui::mrOk;
        // The bounds are saved before the result is looked at, so a window moved or resized and
        // then cancelled is remembered too.
        SaveUserBounds(form.get());
        if (!ok) return false;
        ASchedule = form->Result();
        return true;
    } catch (const rtl::Exception&) {
        // An exception ends like Cancel, with false and an empty schedule, but after a message.
        // The form has already been destroyed by then, and its destructor has reset
        // frmOtherSchedule.
        InfoBox("Error happen when building other schedule", "Error", ui::MB_OK | ui::MB_ICONERROR);
        ASchedule.clear();
        return false;
    }
}

}  // namespace zelt
