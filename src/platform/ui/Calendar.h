// The month calendar: a grid of the days of one month under a row of day names; the chosen day
// is the current cell.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Grids.h"

namespace ui {

class TCalendar : public TCustomGrid {
public:
    explicit TCalendar(TComponent* AOwner);
    rtl::TDateTime CalendarDate() const;
    // Shows the date's month with its day chosen; fires OnChange when the date differs.
    void SetCalendarDate(rtl::TDateTime Value);
    int Day() const { return FDay; }
    void SetDay(int Value);
    int Month() const { return FMonth; }
    void SetMonth(int Value);
    int Year() const { return FYear; }
    void SetYear(int Value);
    // 0 Sunday to 6 Saturday: the first column's day.
    int StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(int Value);
    // Set, the calendar starts on the local clock's today.
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool Value);
    // The text of a cell: the day names in row 0, day numbers below, '' outside the month.
    std::string CellText(int ACol, int ARow) const;
    // The day a cell shows, 0 for none.
    int DayOfCell(int ACol, int ARow) const;
    void PrevMonth() { ChangeMonth(-1); }
    void NextMonth() { ChangeMonth(1); }
    void PrevYear() { ChangeMonth(-12); }
    void NextYear() { ChangeMonth(12); }
    TNotifyEvent OnChange;

protected:
    bool SelectCell(int ACol, int ARow) override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void Resize() override;
    virtual void Change();

private:
    void ChangeMonth(int Delta);
    void SetDate(int AYear, int AMonth, int ADay);
    void UpdateCurrentCell();
    int FirstCellOffset() const;
    int FYear = 0, FMonth = 0, FDay = 0;
    int FStartOfWeek = 0;
    bool FUseCurrentDate = true;
    bool FUpdating = false;
};

}  // namespace ui
