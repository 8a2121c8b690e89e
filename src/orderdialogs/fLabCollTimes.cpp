/*
 * Lets the user pick a day and one of its routine collection times, and returns both as one
 * string. The date box drives the list: its change handler reloads the times, while the month
 * calendar and its arrow keys only write their day into that box. FFutureLabCollTime carries the
 * result out and stays empty unless OK accepts a time.
 */
#include "orderdialogs/fLabCollTimes.h"

#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmCal.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TfrmLabCollectTimes::TfrmLabCollectTimes(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmLabCollectTimes");
    SetCaption("Future Lab Collect Times");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(400, 230);
    lblFutureTimes = ui::Place<ui::TMemo>(this, this, "lblFutureTimes", 8, 8, 180, 48);
    lblFutureTimes->SetReadOnly(true);
    lblFutureTimes->SetText("Select a date and a routine \r\nlab collect time for that \r\ndate.");
    lblFutureTimes->SetTabStop(false);
    calLabCollect = ui::Place<TQBDateBox>(this, this, "calLabCollect", 8, 62, 180, 21);
    calLabCollect->SetDateOnly(true);
    calLabCollect->SetCaption("Collection date");
    lstLabCollTimes = ui::Place<TQBListBox>(this, this, "lstLabCollTimes", 8, 90, 180, 100);
    lstLabCollTimes->SetPieces("2");
    lstLabCollTimes->SetCaption("Routine lab collect times");
    calMonth = ui::Place<TQBCalendar>(this, this, "calMonth", 196, 8, 196, 182);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 236, 198, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 317, 198, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    calLabCollect->OnChange = [this](rtl::TObject*) { calLabCollectChange(); };
    calMonth->OnClick = [this](rtl::TObject*) { calMonthClick(); };
    calMonth->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { calMonthKeyDown(Key); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
    ResizeAnchoredFormToFont(this);
}

// The list is emptied first, so a cleared or unusable date leaves no times from the day before it.
// Without an encounter the times are asked for location 0. The first time is preselected.
void TfrmLabCollectTimes::calLabCollectChange() {
    lstLabCollTimes->Clear();
    const double day = calLabCollect->WQDateTime();
    if (day <= 0) return;
    rtl::TStringList times;
    GetLabTimesForDate(&times, std::floor(day), Encounter ? Encounter->Location() : 0);
    lstLabCollTimes->Items()->Assign(&times);
    if (lstLabCollTimes->Items()->Count() > 0) lstLabCollTimes->SetItemIndex(0);
}

void TfrmLabCollectTimes::calMonthClick() {
    calLabCollect->SetWQDateTime(DateTimeToWQDateTime(calMonth->CalendarDate()));
    if (calMonth->CanFocus()) calMonth->SetFocus();
}

// Left and right move a day, up and down a week. Other keys return early and keep their normal
// effect; a handled key is set to 0 so that the calendar does not act on it too.
void TfrmLabCollectTimes::calMonthKeyDown(ui::Word& Key) {
    int days = 0;
    switch (Key) {
        case ui::VK_LEFT: days = -1; break;
        case ui::VK_RIGHT: days = 1; break;
        case ui::VK_UP: days = -7; break;
        case ui::VK_DOWN: days = 7; break;
        default: return;
    }
    Key = 0;
    calMonth->SetCalendarDate(calMonth->CalendarDate() + days);
    calMonthClick();
}

void TfrmLabCollectTimes::cmdOKClick() {
    // any four-digit time is a routine time, midnight's "0000" too; the host's "-1" line is none
    const std::string id = lstLabCollTimes->ItemIndex() >= 0 ? lstLabCollTimes->ItemID() : std::string();
    // Length and digits are both tested: "0000" passes, "-1" fails, and so does the empty id used
    // when no row is selected. A failed test sets no modal result, so the dialog stays open.
    const bool isTime = id.size() == 4 && id.find_first_not_of("0123456789") == std::string::npos;
    if (!isTime) {
        FFutureLabCollTime.clear();
        return;
    }
    FFutureLabCollTime = calLabCollect->RelativeTime() + "@" + id;
    SetModalResult(ui::mrOk);
}

void TfrmLabCollectTimes::cmdCancelClick() {
    FFutureLabCollTime.clear();
    SetModalResult(ui::mrCancel);
}

// Drops the time by rounding down, so 12.75 starts at day 12, and sets the box and the calendar to
// the same day. The result is emptied before showing, so closing the window by its border returns
// an empty string.
std::string GetFutureLabTime(double ACollDate) {
    auto form = rtl::CreateUnique<TfrmLabCollectTimes>(nullptr);
    const double day = std::floor(ACollDate);
    form->calLabCollect->SetWQDateTime(day);
    form->calMonth->SetCalendarDate(WQDateTimeToDateTime(day));
    form->FFutureLabCollTime.clear();
    form->ShowModal();
    return form->FFutureLabCollTime;
}

}  // namespace zelt
