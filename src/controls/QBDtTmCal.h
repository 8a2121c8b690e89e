// The month grid of the date/time dialog: today's cell in brackets, Page Up and Page Down change
// the month.
#pragma once

#include "platform/ui/Calendar.h"

namespace zelt {

class TQBCalendar : public ui::TCalendar {
public:
    using ui::TCalendar::TCalendar;
    // The text a cell shows: today's day "[d]" when the local month is shown.
    std::string ShownText(int ACol, int ARow) const;

protected:
    void DrawCell(int ACol, int ARow, ui::TRect ARect, ui::TGridDrawState AState) override;
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
};

}  // namespace zelt
