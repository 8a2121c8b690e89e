// Helpers the option pages share.
#include "options/uOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// Turns typed relative dates into day offsets, shows them in edit boxes, and supplies a surrogate
// caption, a patient ID box and placement and focus helpers. For a date box, TextExit parses the
// entry with RelativeDate, checks it with DateLimits, stores the accepted offset in the box's tag
// and has ShowDisplay rebuild the text from that tag. INVALID_DAYS is the shared mark for an entry
// that was refused.
bool IsTodayWord(const std::string& word) { return word == "T" || word == "TODAY" || word == "N" || word == "NOW"; }

// A whole number with an optional sign, nothing else.
bool WholeNumber(const std::string& text, int& value) {
    size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // A sign alone is refused, and so are more than nine digits: 999999999 still fits an int, so
    // atoi cannot overflow.
    if (start >= text.size() || text.size() - start > 9) return false;
    if (!std::all_of(text.begin() + static_cast<long>(start), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    value = std::atoi(text.c_str());
    return true;
}

// The number after an operator at Pos (one blank after it is passed over): zero or more digits'
// worth, no sign of its own.
bool NumberAfterOperator(const std::string& text, size_t pos, int& value) {
    if (pos < text.size() && text[pos] == ' ') ++pos;
    const std::string rest = text.substr(std::min(pos, text.size()));
    // "T+" and "T+-3" are both refused here, since the operator already gives the sign.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return false;
    return WholeNumber(rest, value) && value >= 0;
}

void Warn(const std::string& text) {
    ui::SystemBeep();
    InfoBox(text, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
}

}  // namespace

// Takes off a trailing unit letter first, then tries a plain number, a today word, and a today
// word with an operator. Case does not matter: "2w" gives 14, "T-2W" gives -14, "t + 3" gives 3.
int RelativeDate(const std::string& entry) {
    std::string x = rtl::UpperCase(entry);
    int factor = 1;
    // NOW and TODAY are left out because their last letters, W and Y, would be taken for units.
    if (x != "NOW" && x != "TODAY" && !x.empty()) {
        switch (x.back()) {
            case 'D': factor = 1; x.pop_back(); break;
            case 'W': factor = 7; x.pop_back(); break;
            case 'M': factor = 30; x.pop_back(); break;
            case 'Y': factor = 365; x.pop_back(); break;
            default: break;
        }
    }
    int value = 0;
    if (WholeNumber(x, value)) return value * factor;
    if (IsTodayWord(x)) return 0;
    if (const size_t blank = x.find(' '); blank != std::string::npos && IsTodayWord(x.substr(0, blank))) {
        const char op = blank + 1 < x.size() ? x[blank + 1] : ' ';
        // After "T" and a blank an operator must follow, so "T 3" is invalid.
        if (op != '+' && op != '-') return INVALID_DAYS;
        if (!NumberAfterOperator(x, blank + 2, value)) return INVALID_DAYS;
        return (op == '-' ? -value : value) * factor;
    }
    if (const size_t plus = x.find('+'); plus != std::string::npos && IsTodayWord(x.substr(0, plus))) {
        if (!NumberAfterOperator(x, plus + 1, value)) return INVALID_DAYS;
        return value * factor;
    }
    if (const size_t minus = x.find('-'); minus != std::string::npos && IsTodayWord(x.substr(0, minus))) {
        if (!NumberAfterOperator(x, minus + 1, value)) return INVALID_DAYS;
        return -value * factor;
    }
    return INVALID_DAYS;
}

// Both ends are allowed: with a limit of 100, -100 and 100 pass, while 101 warns and becomes
// INVALID_DAYS.
void DateLimits(int limit, int& value) {
    if (value > limit) {
        Warn("Date cannot be greater than Today + " + std::to_string(limit));
        value = INVALID_DAYS;
    } else if (value < -limit) {
        Warn("Date cannot be less than Today - " + std::to_string(limit));
        value = INVALID_DAYS;
    }
}

// The tag holds the offset, and text and hint are derived from it: 5 shows "Today + 5", -5 shows
// "Today - 5", 0 shows "Today".
void ShowDisplay(ui::TCustomEdit* editbox) {
    const long long tag = editbox->Tag();
    const std::string text = tag > 0   ? "Today + " + std::to_string(tag)
                             : tag < 0 ? "Today - " + std::to_string(-tag)
                                       : "Today";
    editbox->SetText(text);
    editbox->SetHint(text);
}

void TextExit(ui::TCustomEdit* editbox, bool& entered, int limit) {
    if (entered) {
        // The entry is read from the hint, not from the text, so the hint must hold what was typed
        // by the time this runs.
        int value = RelativeDate(editbox->Hint());
        if (value == INVALID_DAYS) {
            Warn("Date entry was invalid");
            FocusOn(editbox);
        } else {
            // Reached only for a readable entry, so a bad one brings up a single warning.
            DateLimits(limit, value);
            if (value == INVALID_DAYS) FocusOn(editbox);
            else editbox->SetTag(value);
        }
        // Runs after a refusal too. The tag is then unchanged, so the box goes back to the last
        // accepted date.
        ShowDisplay(editbox);
        if (editbox->Focused()) editbox->SelectAll();
    }
    // Cleared even after a refusal, so leaving the box again without a new entry does nothing.
    entered = false;
}

void LabelSurrogate(const std::string& surrogateinfo, ui::TControl* alabel) {
    // IEN 1 is a person like any other: only no number or one below 1 is "no surrogate"
    if (rtl::StrToInt64Def(Piece(surrogateinfo, '^', 1), -1) < 1) {
        alabel->SetCaption("<no surrogate designated>");
        return;
    }
    // An empty piece and "-1" both become "0", meaning no limit on that side, so the tests below
    // need only one comparison.
    auto limit = [&](int num) {
        std::string value = Piece(surrogateinfo, '^', num);
        return value.empty() || value == "-1" ? std::string("0") : value;
    };
    const std::string start = limit(3), stop = limit(4);
    auto shown = [](const std::string& wq) { return FormatWQDateTimeStr("mmm d,yyyy@hh:nn", wq); };
    std::string caption = Piece(surrogateinfo, '^', 2);
    if (start != "0" && stop != "0") caption += " (from " + shown(start) + " until " + shown(stop) + ")";
    else if (start != "0") caption += " (from " + shown(start) + ")";
    else if (stop != "0") caption += " (until " + shown(stop) + ")";
    alabel->SetCaption(caption);
}

void DisplayPtInfo(const std::string& PtID) {
    // Text that is no number, or a negative one, ends here without a lookup or a box.
    if (rtl::StrToInt64Def(PtID, -1) < 0) return;
    const TPtIDInfo info = GetPtIDInfo(PtID);
    rtl::TStringList lines;
    lines.Add("     " + info.Name);
    lines.Add("SSN: " + info.SSN);
    lines.Add("DOB: " + info.DOB);
    lines.Add("");
    lines.Add(info.Sex);
    lines.Add(info.SCSts);
    lines.Add(info.Vet);
    lines.Add("");
    if (!info.Location.empty()) lines.Add("Location: " + info.Location);
    if (!info.RoomBed.empty()) lines.Add("Room/Bed: " + info.RoomBed);
    ReportBox(&lines, "Patient ID", false);
}

}  // namespace zelt

namespace zelt {

void PlaceOptionPage(ui::TCustomForm* AForm, int Top, int Left) {
    // One negative coordinate is enough to centre the form; 0 is a real position.
    if (Top < 0 || Left < 0) {
        AForm->SetPosition(ui::poScreenCenter);
    } else {
        AForm->SetPosition(ui::poDesigned);
        AForm->SetTop(Top);
        AForm->SetLeft(Left);
    }
    ResizeAnchoredFormToFont(AForm);
}

// Does nothing when the control has no parent form, the form is hidden or the control cannot take
// focus. This is why TextExit asks Focused() before selecting the text.
void FocusOn(ui::TWinControl* Control) {
    const ui::TCustomForm* form = ui::GetParentForm(Control);
    if (form && form->Visible() && Control->CanFocus()) Control->SetFocus();
}

}  // namespace zelt
