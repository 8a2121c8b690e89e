// Helpers the option pages share: relative day entries ("T-30", "2W"), their limit check and
// display against "Today", the exit step of a relative day box, the surrogate's one-line text
// and the "Patient ID" report.
#pragma once

#include <cstdint>
#include <string>

namespace ui {
class TControl;
class TCustomEdit;
}  // namespace ui

namespace zelt {

// The mark of an entry that could not be read or a value outside its limit.
inline constexpr int INVALID_DAYS = -99999;

// The number of days the entry stands for, or INVALID_DAYS.
int RelativeDate(const std::string& entry);
// Leaves value alone within -limit..limit; otherwise warns and sets it to INVALID_DAYS.
void DateLimits(int limit, int& value);
// Shows the box's tag as "Today", "Today + n" or "Today - n", in its text and its hint.
void ShowDisplay(ui::TCustomEdit* editbox);
// The exit step of a relative day box, run when entered is set; entered is cleared always.
void TextExit(ui::TCustomEdit* editbox, bool& entered, int limit);
// The surrogate text IEN ^ name ^ start ^ stop as one line on the label.
void LabelSurrogate(const std::string& surrogateinfo, ui::TControl* alabel);
// The "Patient ID" report of a patient in the report box.
void DisplayPtInfo(const std::string& PtID);

// A surrogate as the surrogate dialog holds it: IEN -1 is none, a Start or Stop of 0 or less
// is no limit.
class TSurrogate {
public:
    int64_t IEN = -1;
    std::string Name;
    double Start = 0;
    double Stop = 0;
};

}  // namespace zelt

namespace ui {
class TCustomForm;
class TWinControl;
}

namespace zelt {

// Places an option page at top and left (centred on the screen when either is negative) and
// rescales it to the user's font.
void PlaceOptionPage(ui::TCustomForm* AForm, int Top, int Left);
// Gives the control the focus when its form is on screen to take it.
void FocusOn(ui::TWinControl* Control);

}  // namespace zelt
