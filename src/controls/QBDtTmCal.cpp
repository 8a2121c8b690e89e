// The dialog's month grid.
#include "controls/QBDtTmCal.h"

namespace zelt {

// Year, month and day must all match the local date. On the 15th, the cell for the 15th gains
// brackets only while the current month of the current year is shown. Row 0 never gets them.
std::string TQBCalendar::ShownText(int ACol, int ARow) const {
    std::string text = CellText(ACol, ARow);
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    if (ARow > 0 && y == Year() && m == Month() && DayOfCell(ACol, ARow) == d) text = "[" + text + "]";
    return text;
}

void TQBCalendar::DrawCell(int ACol, int ARow, ui::TRect ARect, ui::TGridDrawState AState) {
    ui::TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
    ui::TCanvas* canvas = Canvas();
    const std::string text = ShownText(ACol, ARow);
    // Today is recognised by the leading bracket, so a change of marker in ShownText must be
    // matched here.
    const bool today = !text.empty() && text.front() == '[';
    canvas->Font()->SetStyle(today ? ui::TFontStyles(ui::fsBold) : ui::TFontStyles(0));
    int x = ARect.Left + (ARect.Width() - canvas->TextWidth(text)) / 2;
    int y = ARect.Top + (ARect.Height() - canvas->TextHeight(text)) / 2;
    canvas->TextRect(ARect, x, y, text);
}

void TQBCalendar::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
    // Both are read before the base handler runs, since it gets Key by reference and can move the
    // date.
    const ui::Word key = Key;
    const rtl::TDateTime before = CalendarDate();
    ui::TCalendar::KeyDown(Key, Shift);
    // the same day a month back or on, whatever the grid made of the page key
    if (key == ui::VK_PRIOR) SetCalendarDate(rtl::IncMonth(before, -1));
    else if (key == ui::VK_NEXT) SetCalendarDate(rtl::IncMonth(before, 1));
}

}  // namespace zelt
