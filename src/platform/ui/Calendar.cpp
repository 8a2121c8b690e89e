// The month calendar on the grid.
#include "platform/ui/Calendar.h"

#include <algorithm>

namespace ui {

namespace {

const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

TCalendar::TCalendar(TComponent* AOwner) : TCustomGrid(AOwner) {
    // Row 0 holds the day names, and six rows below are enough for any month: 31 days starting in
    // column 6 end at cell 36, which is row 6, column 1.
    SetFixedCols(0);
    SetFixedRows(1);
    SetColCount(7);
    SetRowCount(7);
    SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    SetDate(y, m, d);
}

rtl::TDateTime TCalendar::CalendarDate() const {
    return rtl::EncodeDate(FYear, FMonth, FDay);
}

void TCalendar::SetCalendarDate(rtl::TDateTime Value) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(Value, y, m, d);
    SetDate(y, m, d);
}

void TCalendar::SetDay(int Value) {
    SetDate(FYear, FMonth, Value);
}
// An out-of-range month is clamped, not carried over: 13 gives December of the same year. A day
// the new month lacks drops to its last one, so 31 January becomes the end of February.
void TCalendar::SetMonth(int Value) {
    SetDate(FYear, Value, FDay);
}
void TCalendar::SetYear(int Value) {
    SetDate(Value, FMonth, FDay);
}

// The date stays as it is, so OnChange does not fire; the chosen day only moves to another column.
void TCalendar::SetStartOfWeek(int Value) {
    FStartOfWeek = std::clamp(Value, 0, 6);
    UpdateCurrentCell();
    Invalidate();
}

void TCalendar::SetUseCurrentDate(bool Value) {
    FUseCurrentDate = Value;
    if (Value) SetCalendarDate(rtl::Date());
}

void TCalendar::SetDate(int AYear, int AMonth, int ADay) {
    AMonth = std::clamp(AMonth, 1, 12);
    AYear = std::clamp(AYear, 1, 9999);
    // The day's limit depends on the year and month, so those are clamped first.
    ADay = std::clamp(ADay, 1, rtl::DaysInAMonth(AYear, AMonth));
    bool changed = AYear != FYear || AMonth != FMonth || ADay != FDay;
    FYear = AYear;
    FMonth = AMonth;
    FDay = ADay;
    UpdateCurrentCell();
    Invalidate();
    if (changed) Change();
}

void TCalendar::ChangeMonth(int Delta) {
    // Counting in whole months lets a step cross years: January 2024 less one is 2024 * 12 + 0 - 1
    // = 24287, which splits into year 2023 and remainder 11, December.
    int index = FYear * 12 + (FMonth - 1) + Delta;
    int year = index / 12, month = index % 12 + 1;
    SetDate(year, month, std::min(FDay, rtl::DaysInAMonth(year, month)));
}

int TCalendar::FirstCellOffset() const {
    // the column of the 1st: its weekday (1 Sunday) counted from the first column's day
    int weekday = rtl::DayOfWeek(rtl::EncodeDate(FYear, FMonth, 1)) - 1;
    // The added 7 keeps the remainder from going negative: a 1st on Sunday (0) with Monday first
    // (1) gives (0 - 1 + 7) % 7 = 6.
    return (weekday - FStartOfWeek + 7) % 7;
}

int TCalendar::DayOfCell(int ACol, int ARow) const {
    if (ARow < 1 || ACol < 0 || ACol > 6) return 0;
    int day = (ARow - 1) * 7 + ACol - FirstCellOffset() + 1;
    return day >= 1 && day <= rtl::DaysInAMonth(FYear, FMonth) ? day : 0;
}

std::string TCalendar::CellText(int ACol, int ARow) const {
    if (ARow == 0) return ACol >= 0 && ACol < 7 ? kDayNames[(ACol + FStartOfWeek) % 7] : "";
    int day = DayOfCell(ACol, ARow);
    return day ? std::to_string(day) : "";
}

void TCalendar::UpdateCurrentCell() {
    // The inverse of DayOfCell: with an offset of 6 the 10th is cell 15, so column 1, row 3.
    int cell = FDay - 1 + FirstCellOffset();
    // The flag makes SelectCell skip its day handling, since here the cell follows the date and
    // SetDate reports the change itself.
    FUpdating = true;
    MoveCurrent(cell % 7, cell / 7 + 1, true);
    FUpdating = false;
}

bool TCalendar::SelectCell(int ACol, int ARow) {
    if (FUpdating) return TCustomGrid::SelectCell(ACol, ARow);
    int day = DayOfCell(ACol, ARow);
    // The base is asked before FDay changes, so a refused move leaves the date alone.
    if (day == 0 || !TCustomGrid::SelectCell(ACol, ARow)) return false;
    if (day != FDay) {
        FDay = day;
        Change();
    }
    return true;
}

void TCalendar::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
    if (OnDrawCell) return;  // the handler drew it
    std::string text = CellText(ACol, ARow);
    TCanvas* canvas = Canvas();
    int x = ARect.Left + (ARect.Width() - canvas->TextWidth(text)) / 2;
    int y = ARect.Top + (ARect.Height() - canvas->TextHeight(text)) / 2;
    canvas->TextRect(ARect, x, y, text);
}

void TCalendar::Resize() {
    TCustomGrid::Resize();
    // the seven columns and rows share the area
    int w = std::max(1, (ClientWidth() - 7 * GridLineWidth()) / 7);
    int h = std::max(1, (ClientHeight() - 7 * GridLineWidth()) / 7);
    SetDefaultColWidth(w);
    SetDefaultRowHeight(h);
}

void TCalendar::Change() {
    if (OnChange) OnChange(this);
}

}  // namespace ui
