// The values of an entry's controls as text: read by control ID, written back, kept as one comma
// text, and put in place of the field markers of a text.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt {

namespace {

// The length test comes first so the loop cannot read past the end of the text.
bool IsDigits(const std::string& Text, size_t From, size_t Count) {
    if (Text.size() < From + Count) return false;
    for (size_t i = From; i < From + Count; ++i)
        if (Text[i] < '0' || Text[i] > '9') return false;
    return true;
}

// Gives 0 for whatever is not a plain number in int range: "", "-", "12a" and "2147483648" all end
// as 0. Callers therefore cannot tell a bad number from a real zero.
int ToInt(const std::string& Text) {
    if (Text.empty() || Text.size() > 10) return 0;
    size_t at = Text[0] == '-' || Text[0] == '+' ? 1 : 0;
    if (at == Text.size() || !IsDigits(Text, at, Text.size() - at)) return 0;
    // At most ten characters, already checked as digits behind an optional sign, get here, so
    // stoll can neither throw nor overflow.
    const long long v = std::stoll(Text);
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
}

// The number of "{FLD:" + "`nnnnn" at At, 0 when no control ID follows.
int MarkerID(const std::string& Text, size_t After) {
    // "{FLD:`00012AGE}" gives 12. The digits are checked before stoi, so a name that merely starts
    // with the delimiter yields 0 instead of an exception.
    if (Text.size() > After && Text[After] == FieldIDDelim && IsDigits(Text, After + 1, FieldIDLen - 1))
        return std::stoi(Text.substr(After + 1, FieldIDLen - 1));
    return 0;
}

bool PartDateField(const TTemplateField* Fld) {
    if (!Fld) return false;
    const TTmplFldDateType t = Fld->DateType();
    return t == TTmplFldDateType::dtCombo || t == TTmplFldDateType::dtYear || t == TTmplFldDateType::dtYearMonth;
}

// An empty date combo still stores ":" and its number: only the date text says whether one was given.
bool ValueMissing(const std::string& Value, const TTemplateField* Fld) {
    // ":0" has nothing before the colon and counts as missing, while "2020:0" counts as given. A
    // value without a colon is judged as a whole.
    if (PartDateField(Fld)) return Value.substr(0, Value.find(':')).empty();
    return Value.empty();
}

// Whole numbers are written without a decimal part, so 5.0 becomes "5"; others go through
// FloatToStr.
std::string WQNumber(double Value) {
    if (Value == static_cast<double>(static_cast<long long>(Value))) return std::to_string(static_cast<long long>(Value));
    return rtl::FloatToStr(Value);
}

std::vector<std::string> ItemLines(const std::string& Items) {
    rtl::TStringList sl;
    sl.SetText(Items);
    std::vector<std::string> lines;
    for (int i = 0; i < sl.Count(); ++i) lines.push_back(sl[i]);
    return lines;
}

}  // namespace

// Gives the places in FControls of the controls with this ID, in list order; several check boxes
// can share one. The reference holds until a later call sees a changed count and rebuilds the
// index, so controls must not be added or removed while a caller loops over it.
const std::vector<int>& TTemplateDialogEntry::PositionsOf(long long CtrlID) {
    // the sequence only grows or shrinks when controls come or go: its count tells when to look again
    if (FIndexedCount != FControls->Count()) {
        FByTag.clear();
        for (int i = 0; i < FControls->Count(); ++i)
            if (auto* control = dynamic_cast<ui::TControl*>(FControls->Objects(i))) FByTag[control->Tag()].push_back(i);
        FIndexedCount = FControls->Count();
    }
    // An unknown ID needs an empty list that outlives the call, since a reference is returned.
    static const std::vector<int> none;
    auto at = FByTag.find(CtrlID);
    return at == FByTag.end() ? none : at->second;
}

// Returns the line of FIndents that belongs to the control, or -1 if it has none.
int TTemplateDialogEntry::IndentIndexOf(const rtl::TObject* Control) {
    // lines are only added, each control once: the count tells when to look again
    if (FIndentIndexedCount != FIndents->Count()) {
        FIndentAt.clear();
        for (int i = 0; i < FIndents->Count(); ++i) FIndentAt.emplace(FIndents->Objects(i), i);
        FIndentIndexedCount = FIndents->Count();
    }
    auto at = FIndentAt.find(Control);
    return at == FIndentAt.end() ? -1 : at->second;
}

// Check boxes with the same ID are gathered into one value; for other kinds the first control
// decides. NoCommas joins the boxes with "|", the form SetControlText splits again, and leaves off
// the final indent. FoundEntry is set to true on a match but not reset, so the caller must start
// it at false.
std::string TTemplateDialogEntry::GetControlText(int CtrlID, bool NoCommas, bool& FoundEntry, bool AutoWrap,
                                                 const std::string& emField) {
    std::string result;
    int pad = -1;
    TTemplateField* emFld = emField.empty() ? nullptr : GetTemplateField(emField, false);
    // a value that is one of the field's items without its embedded markers goes back to the item
    auto stored = [emFld](const std::string& Value) {
        if (!emFld) return Value;
        // With the item "Yes{FLD:AGE}" and the value "Yes", the whole item comes back, so its
        // embedded marker is not lost. The first matching item wins, and case is ignored.
        for (const std::string& line : ItemLines(emFld->Items()))
            if (rtl::SameText(StripEmbedded(line), Value)) return line;
        return Value;
    };
    for (int i : PositionsOf(CtrlID)) {
        auto* control = dynamic_cast<ui::TControl*>(FControls->Objects(i));
        if (!control || control->Tag() != CtrlID) continue;
        FoundEntry = true;
        // The indent is read once, from the first matching control; -1 means it has not been
        // looked up yet. Missing or negative numbers give 0.
        if (pad < 0) {
            const int at = IndentIndexOf(control);
            pad = at >= 0 ? std::max(0, ToInt(Piece((*FIndents)[at], '^', 2))) : 0;
        }
        if (auto* box = dynamic_cast<TZELTDialogCheckBox*>(control)) {
            if (box->Checked()) {
                if (!result.empty()) result += NoCommas ? "|" : ", ";
                result += stored(box->Caption());
            }
            // Goes on to the next box instead of reaching the break below, as each ticked box adds
            // its caption.
            continue;
        }
        if (auto* label = dynamic_cast<TZELTTemplateFieldLabel*>(control)) {
            // An excluded label counts as found but adds no text.
            if (!label->Exclude()) {
                if (emFld && emFld->FldType() == TTemplateFieldType::dftHyperlink) {
                    // A hyperlink gives its EditDefault when that is filled, otherwise its URL.
                    result = !emFld->EditDefault().empty() ? emFld->EditDefault() : emFld->URL();
                } else if (emFld && emFld->FldType() == TTemplateFieldType::dftText) {
                    result = emFld->Items();
                    // Drops one final line break, so the text that follows the marker stays on the
                    // same line.
                    if (result.size() >= 2 && result.compare(result.size() - 2, 2, "\r\n") == 0)
                        result.erase(result.size() - 2);
                } else {
                    result = label->Caption();
                }
            }
        } else if (auto* dateCombo = dynamic_cast<TZELTDialogDateCombo*>(control)) {
            // The part behind the colon is what SetControlText reads back; ResolveTemplateFields
            // cuts it off for partial dates before showing the value.
            result = dateCombo->DateText() + ":" + WQNumber(dateCombo->WQDate());
        } else if (auto* combo = dynamic_cast<TZELTDialogComboBox*>(control)) {
            result = stored(combo->Text());
        } else if (auto* rich = dynamic_cast<TZELTDialogRichEdit*>(control)) {
            rtl::TStrings* lines = rich->Lines();
            // AutoWrap joins the lines with single blanks and ignores the indent; otherwise each
            // line gets the indent of its own.
            if (pad > 0 || AutoWrap) {
                for (int n = 0; n < lines->Count(); ++n) {
                    if (AutoWrap) {
                        if (n > 0) result += " ";
                        result += (*lines)[n];
                    } else {
                        if (n > 0) result += "\r\n";
                        result += std::string(static_cast<size_t>(pad), ' ') + (*lines)[n];
                    }
                }
                // The lines are indented already, so this keeps the step at the end from indenting
                // the first one twice.
                pad = 0;
            } else {
                // Here each line, the last included, is followed by a line break.
                for (int n = 0; n < lines->Count(); ++n) result += (*lines)[n] + "\r\n";
            }
        } else if (auto* button = dynamic_cast<TfraTemplateFieldButton*>(control)) {
            result = stored(button->ButtonText());
        } else if (auto* number = dynamic_cast<TZELTDialogNumber*>(control)) {
            // the box, not the up-down: a number nobody entered has no value
            result = number->Edit()->Text();
        } else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(control)) {
            result = edit->Text();
        }
        break;
    }
    // When no control matched, pad is still -1 and the result stays empty.
    if (pad > 0 && !NoCommas) result = std::string(static_cast<size_t>(pad), ' ') + result;
    return result;
}

// Writes the value to every control with this ID, where GetControlText stops at the first that is
// not a check box. FUpdating is on during the writes and then goes back to its earlier value, also
// on an exception, so a call made while it was already on does not switch it off.
void TTemplateDialogEntry::SetControlText(int CtrlID, const std::string& AText) {
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit restore([this, wasUpdating] { FUpdating = wasUpdating; });
    std::vector<std::string> parts;
    // "A|B" gives the parts "A" and "B"; an empty text gives one empty part, which unticks the
    // boxes that have a caption.
    for (size_t from = 0;;) {
        const size_t bar = AText.find('|', from);
        parts.push_back(AText.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    for (int i : PositionsOf(CtrlID)) {
        auto* control = dynamic_cast<ui::TControl*>(FControls->Objects(i));
        if (!control || control->Tag() != CtrlID) continue;
        if (auto* box = dynamic_cast<TZELTDialogCheckBox*>(control)) {
            // A box is ticked when its whole caption, in the same case, is one of the parts, and
            // unticked otherwise.
            box->SetChecked(std::find(parts.begin(), parts.end(), box->Caption()) != parts.end());
        } else if (dynamic_cast<TZELTTemplateFieldLabel*>(control)) {
            // a label shows what its field says
        } else if (auto* dateCombo = dynamic_cast<TZELTDialogDateCombo*>(control)) {
            // Only the number behind the colon counts. Without a colon, or with a number that
            // cannot be read, the date is set to 0.
            const size_t colon = AText.find(':');
            double date = 0;
            if (colon != std::string::npos) {
                try {
                    date = MakeWQDateTime(AText.substr(colon + 1));
                } catch (const std::exception&) {
                    date = 0;
                }
            }
            dateCombo->SetWQDate(date > 0 ? date : 0);
        } else if (auto* combo = dynamic_cast<TZELTDialogComboBox*>(control)) {
            // An exact match selects the item; a value that is not in the list is put in as text.
            int found = -1;
            for (int n = 0; n < combo->Items()->Count(); ++n)
                if ((*combo->Items())[n] == AText) {
                    found = n;
                    break;
                }
            if (found >= 0)
                combo->SetItemIndex(found);
            else
                combo->SetText(AText);
        } else if (auto* rich = dynamic_cast<TZELTDialogRichEdit*>(control)) {
            rich->Lines()->SetText(AText);
        } else if (auto* button = dynamic_cast<TfraTemplateFieldButton*>(control)) {
            button->SetButtonText(AText);
        } else if (auto* number = dynamic_cast<TZELTDialogNumber*>(control)) {
            // The up-down has to be set first, because the box then shows the position read back
            // from it.
            number->UpDown()->SetPosition(ToInt(AText));
            // an empty value stays empty: nobody entered a number
            number->Edit()->SetText(AText.empty() ? "" : std::to_string(number->UpDown()->Position()));
        } else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(control)) {
            edit->SetText(AText);
        }
    }
}

// Writes one "ID^value" line per control ID, in the order in which the IDs first appear. Empty
// values are written too, as "12^". CommaText packs the lines into the string that SetFieldValues
// takes apart.
std::string TTemplateDialogEntry::GetFieldValues() {
    rtl::TStringList values;
    std::set<long long> seen;
    for (int i = 0; i < FControls->Count(); ++i) {
        auto* control = dynamic_cast<ui::TControl*>(FControls->Objects(i));
        // Controls that share an ID are covered by one GetControlText call, so the ID is handled
        // at its first control and skipped afterwards.
        if (!control || !seen.insert(control->Tag()).second) continue;
        bool found = false;
        const int id = static_cast<int>(control->Tag());
        values.Add(std::to_string(id) + "^" + GetControlText(id, true, found, false));
    }
    return values.CommaText();
}

// Control IDs that do not occur in the text keep what their controls hold, so this does not clear
// them.
void TTemplateDialogEntry::SetFieldValues(const std::string& Value) {
    FFieldValues = Value;
    rtl::TStringList values;
    values.SetCommaText(Value);
    for (int i = 0; i < values.Count(); ++i) {
        const std::string& line = values[i];
        // "3^A^B" sets control 3 to "A^B". A line without a caret is read as an ID with an empty
        // value.
        const size_t caret = line.find('^');
        const int id = ToInt(line.substr(0, caret));
        // everything after the first "^" is the value, carets and all
        SetControlText(id, caret == std::string::npos ? "" : line.substr(caret + 1));
    }
}

// The text comes back wrapped, and markers that no registered entry has a control for are dropped,
// since Hidden is false.
std::string TTemplateDialogEntry::GetText() { return ResolveTemplateFields(FText, false, false, false); }

namespace {

// The first registered entry that has each control ID, as asking them in registry order finds it.
std::unordered_map<long long, TTemplateDialogEntry*> EntriesByControl() {
    std::unordered_map<long long, TTemplateDialogEntry*> byControl;
    rtl::TStringList* entries = DialogEntries();
    for (int i = 0; i < entries->Count(); ++i) {
        // The cast is unchecked, so each object in DialogEntries must be a TTemplateDialogEntry.
        auto* entry = static_cast<TTemplateDialogEntry*>(entries->Objects(i));
        rtl::TStringList* controls = entry->Controls();
        // emplace leaves an ID that is already in the map alone, which lets the first entry win.
        // The map merely points to the entries, so it is built anew for each use and not kept.
        for (int k = 0; k < controls->Count(); ++k)
            if (auto* control = dynamic_cast<ui::TControl*>(controls->Objects(k))) byControl.emplace(control->Tag(), entry);
    }
    return byControl;
}

}  // namespace

// Replaces each marker by the value of the control its ID names. Without an ID, or without a
// control for it, the marker disappears; Hidden keeps the latter as a marker, but without its ID.
// IncludeEmbedded passes the field name on, so that GetControlText can return items with their
// embedded markers. AutoWrap skips the wrap at the end.
std::string ResolveTemplateFields(const std::string& Text, bool AutoWrap, bool Hidden, bool IncludeEmbedded) {
    const std::string begin = TemplateFieldBeginSignature;
    // a text without fields, as most reminder texts are, needs no look at the registered entries
    if (Text.find(begin) == std::string::npos) {
        std::string result = Text;
        if (!AutoWrap) WordWrapText(result);
        return result;
    }
    const auto byControl = EntriesByControl();
    // one pass over the text: markers inside inserted values are never looked at again
    std::string result;
    result.reserve(Text.size());
    size_t pos = 0;
    for (;;) {
        const size_t at = Text.find(begin, pos);
        if (at == std::string::npos) break;
        result.append(Text, pos, at - pos);
        size_t after = at + begin.size();
        const int id = MarkerID(Text, after);
        if (id > 0) after += FieldIDLen;
        std::string name;
        const size_t close = Text.find(TemplateFieldEndSignature, after);
        if (close == std::string::npos) {
            // only the opening goes; what followed it stays as text
            pos = after;
        } else {
            name = Text.substr(after, close - after);
            pos = close + 1;
        }
        // pos already stands behind the marker, so leaving here drops it and still moves on.
        if (id == 0) continue;
        auto found = byControl.find(id);
        if (found != byControl.end()) {
            bool has = false;
            std::string value = found->second->GetControlText(id, false, has, AutoWrap, IncludeEmbedded ? name : "");
            // A value of "2020:0" goes into the text as "2020".
            if (!name.empty() && PartDateField(GetTemplateField(name, false))) value = value.substr(0, value.find(':'));
            result += value;
        } else if (Hidden && !name.empty()) {
            result += begin + name + TemplateFieldEndSignature;
        }
    }
    // Adds what follows the last marker.
    result.append(Text, pos, std::string::npos);
    if (!AutoWrap) WordWrapText(result);
    return result;
}

// Returns true at the first required field without a value. A registered entry's control is asked
// first; FldValues serves just the IDs without one, and if it is null those IDs are passed over.
// Markers without an ID or a closing sign, and fields that are unknown or not required, do not
// count.
bool AreTemplateFieldsRequired(const std::string& Text, const rtl::TStrings* FldValues) {
    const std::string begin = TemplateFieldBeginSignature;
    if (Text.find(begin) == std::string::npos) return false;
    const auto byControl = EntriesByControl();
    size_t pos = 0;
    for (;;) {
        const size_t at = Text.find(begin, pos);
        if (at == std::string::npos) return false;
        const size_t after = at + begin.size();
        const int id = MarkerID(Text, after);
        const size_t nameAt = id > 0 ? after + FieldIDLen : after;
        const size_t close = Text.find(TemplateFieldEndSignature, nameAt);
        // Moved before the tests below, so that each continue goes on with the next marker.
        pos = close == std::string::npos ? nameAt : close + 1;
        if (id <= 0 || close == std::string::npos) continue;
        TTemplateField* fld = GetTemplateField(Text.substr(nameAt, close - nameAt), false);
        if (!fld || !fld->GetRequired()) continue;
        auto entry = byControl.find(id);
        if (entry != byControl.end()) {
            bool found = false;
            // NoCommas is true so that the final indent is left off; otherwise an empty indented
            // edit would look filled.
            if (ValueMissing(entry->second->GetControlText(id, true, found, false), fld)) return true;
            continue;
        }
        if (!FldValues) continue;
        bool given = false;
        for (int i = 0; i < FldValues->Count() && !given; ++i) {
            const std::string& line = (*FldValues)[i];
            const size_t caret = line.find('^');
            // The first line with this ID decides, as given ends the loop.
            if (ToInt(line.substr(0, caret)) != id) continue;
            given = true;
            if (caret == std::string::npos || ValueMissing(line.substr(caret + 1), fld)) return true;
        }
        // A list that does not mention the ID counts as a missing value, just like "12^" for ID
        // 12.
        if (!given) return true;
    }
}

}  // namespace zelt
