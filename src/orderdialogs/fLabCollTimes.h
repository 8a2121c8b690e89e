// "Future Lab Collect Times": a date, by its box or a month calendar, and one of that day's
// routine lab collection times at the encounter's location.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBCalendar;
class TQBDateBox;
class TQBListBox;

class TfrmLabCollectTimes : public TfrmBase508Form {
public:
    explicit TfrmLabCollectTimes(rtl::TComponent* AOwner);

    void calLabCollectChange();
    void calMonthClick();
    void calMonthKeyDown(ui::Word& Key);
    void cmdOKClick();
    void cmdCancelClick();

    ui::TMemo* lblFutureTimes;
    TQBDateBox* calLabCollect;
    TQBListBox* lstLabCollTimes;
    TQBCalendar* calMonth;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    std::string FFutureLabCollTime;
};

// The day of ACollDate (its time is dropped) to start from; the relative date + "@" + the
// four-digit time picked, or empty.
std::string GetFutureLabTime(double ACollDate);

}  // namespace zelt
