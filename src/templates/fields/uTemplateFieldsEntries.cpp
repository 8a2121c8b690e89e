// The controls a field makes, and the dialog entries: a marked text cut into prose and controls,
// laid out on its panel like flowing text, and the registry that finds an entry by its ID.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt {

// Implemented outside this source file. FreeEntries and FinalizeDialogEntries call it once no
// registered entry is left, because the controls of a live entry still carry their field IDs as
// tags.
void ResetInternalFieldIDCount();

namespace {

// Goes up by one for each radio-button field built, so the buttons of two fields never share a
// group, even in different entries. FreeEntries leaves it alone; FinalizeDialogEntries sets it
// back to 0.
int uRadioGroupIndex = 0;
// Null until DialogEntries is first called and again after FinalizeDialogEntries. It must agree
// with uEntryByID, so additions and removals have to touch both.
std::unique_ptr<rtl::TStringList> uEntries;
// the registry's entries by ID, so that a dialog of many items finds each at once
std::unordered_map<std::string, TTemplateDialogEntry*> uEntryByID;

// Takes the entry at Index out of both registries without freeing it; the caller still owns that
// step. The map is cleared first because its key is read from the list line that Delete removes,
// and only when it points at this same entry.
void Unlist(int Index) {
    auto at = uEntryByID.find((*uEntries)[Index]);
    if (at != uEntryByID.end() && at->second == uEntries->Objects(Index)) uEntryByID.erase(at);
    uEntries->Delete(Index);
}

std::vector<std::string> Lines(const std::string& Text) {
    rtl::TStringList lines;
    lines.SetText(Text);
    std::vector<std::string> result;
    for (int i = 0; i < lines.Count(); ++i) result.push_back(lines[i]);
    return result;
}

// Accepts an optional sign and digits, at most ten characters in all, which keeps stoll far from
// overflow. "2147483648" has ten characters and passes the digit test but is refused by the 32-bit
// check. Value is left untouched on failure, and callers rely on that to keep their own fallback.
bool WholeNumber(const std::string& Text, int& Value) {
    if (Text.empty()) return false;
    size_t at = Text[0] == '-' || Text[0] == '+' ? 1 : 0;
    if (at == Text.size() || Text.size() > 10) return false;
    for (size_t i = at; i < Text.size(); ++i)
        if (Text[i] < '0' || Text[i] > '9') return false;
    const long long v = std::stoll(Text);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    Value = static_cast<int>(v);
    return true;
}

void EraseAll(std::string& Text, const std::string& What) {
    for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at)) Text.erase(at, What.size());
}

// Reports whether the mark was there at all, so GetPanel acts once on a mark however often it
// occurs in the piece.
bool EraseAllFound(std::string& Text, const std::string& What) {
    const bool found = Text.find(What) != std::string::npos;
    EraseAll(Text, What);
    return found;
}

}  // namespace

// ---- Field controls

void EnsureText(ui::TEdit* edt, ui::TUpDown* ud) {
    // The box must be the one the up-down is associated with; for any other pair nothing is
    // changed.
    if (!edt || !ud || ud->Associate() != edt) return;
    const std::string text = edt->Text();
    // nobody entered a number: the box stays empty rather than showing one
    if (text.empty()) return;
    int value = 0;
    // Text that is no number falls back to the up-down's position. With a range of 1 to 10, "25"
    // becomes 10, "abc" becomes the current position, and "007" is rewritten as "7".
    if (!WholeNumber(text, value)) value = ud->Position();
    // a number out of range goes to the nearer bound, never to an older value
    const int low = std::min(ud->Min(), ud->Max()), high = std::max(ud->Min(), ud->Max());
    value = std::clamp(value, low, high);
    // Writing only when the text differs also ends the recursion should SetText raise OnChange:
    // the second pass finds the text already equal.
    if (text != std::to_string(value)) edt->SetText(std::to_string(value));
    // The caret goes to the end so that typing can go on there. The position is counted in
    // characters, not bytes.
    edt->SetSelStart(rtl::Utf8Length(edt->Text()));
    edt->SetSelLength(0);
}

// Index is moved on by one for each control inserted, and the constructor puts the text after the
// marker at Index + 1. A field that makes no controls leaves Index alone, so the surrounding text
// simply closes up. All controls of one field share CtrlID as their Tag, by which their value is
// later read and written.
void TTemplateField::CreateDialogControls(TTemplateDialogEntry* Entry, int& Index, int CtrlID) {
    if (!Entry || FInactive || FFldType == TTemplateFieldType::dftUnknown ||
        FFldType == TTemplateFieldType::dftScreenReader)
        return;
    TDlgFieldPanel* panel = Entry->Panel();
    const ui::TFont* font = Entry->Font();
    // -1 means not measured yet. The font is measured at most once per call, and only if the field
    // type asks for that dimension. With a character width of 7, chars(10) is 70 pixels.
    int charWidth = -1, lineHeight = -1;
    auto chars = [&](int n) {
        if (charWidth < 0) charWidth = QBCtrls::FontWidthPixel(font);
        return n * charWidth;
    };
    auto line = [&] {
        if (lineHeight < 0) lineHeight = QBCtrls::FontHeightPixel(font);
        return lineHeight;
    };
    // The handler holds a bare pointer to the entry, so a control must not fire after the entry is
    // gone. The entry's destructor frees a panel that is still alive, and the controls go with it.
    auto changed = [Entry](rtl::TObject* Sender) { Entry->DoChange(Sender); };
    // The required flag is set only when both the caller and the field ask for it. Controls
    // without dialog component data are passed over.
    auto describe = [this](rtl::TObject* Control, bool Required) {
        if (IZELTDialogComponent* data = DialogComponentOf(Control)) data->SetRequiredField(Required && GetRequired());
    };
    // Stores "pixels^pad" with the control as object, and nothing when both are zero. An indent of
    // 3 at a character width of 7 is kept as "21^" followed by the pad. GetPanel reads the first
    // part when it places the control.
    auto recordIndent = [this, Entry, &chars](ui::TControl* Control) {
        if ((FIndent > 0 || FPad > 0) && Entry->IndentIndexOf(Control) < 0)
            Entry->Indents()->AddObject(std::to_string(chars(FIndent)) + "^" + std::to_string(FPad), Control);
    };
    // The text half of the pair stays empty: in this sequence a line is either text or a control,
    // and the layout tells them apart by the object.
    auto insert = [&](ui::TControl* Control) {
        ++Index;
        Entry->Controls()->InsertObject(Index, "", Control);
    };
    auto made = [&](auto* Control, bool InputControl) {
        Control->SetParent(panel);
        Control->SetTag(CtrlID);
        UpdateColorsFor508Compliance(Control, InputControl);
        return Control;
    };
    const std::vector<std::string> items = Lines(FItems);
    // The default goes through the same stripping as the items, so that the exact comparisons
    // below compare like with like.
    const std::string itemDefault = StripEmbedded(FItemDefault);

    switch (FFldType) {
        case TTemplateFieldType::dftEditBox: {
            auto* edit = made(rtl::Create<TZELTDialogFieldEdit>(panel), true);
            edit->SetBorderStyle(ui::bsNone);
            edit->SetBounds(0, 0, chars(Width()) + 4, line());
            // A text length of its own limits the typing; without one the field's maximum length
            // does.
            edit->SetMaxLength(FTextLen >= 1 ? FTextLen : FMaxLen);
            edit->SetText(FEditDefault);
            // Hooked up after the default has been filled in, so the default does not count as a
            // change by the user. The other field types keep the same order.
            edit->OnChange = changed;
            describe(edit, true);
            insert(edit);
            recordIndent(edit);
            break;
        }
        case TTemplateFieldType::dftComboBox: {
            auto* combo = made(rtl::Create<TZELTDialogComboBox>(panel), true);
            combo->SetStyle(qbcsDropDown);
            combo->SetTemplateField(true);
            const int w = Width();
            combo->SetMaxLength(w);
            // Without a text length the user may only pick from the list. With one, free text is
            // allowed up to that length, which replaces the limit set from the width.
            if (FTextLen < 1)
                combo->SetListItemsOnly(true);
            else
                combo->SetMaxLength(FTextLen);
            for (const std::string& item : items) combo->Items()->Add(StripEmbedded(item));
            // the first item that is the default exactly
            for (int i = 0; i < combo->Items()->Count(); ++i)
                if ((*combo->Items())[i] == itemDefault) {
                    combo->SetItemIndex(i);
                    break;
                }
            // Up to 12 items drop down in full. From 13 on the list scrolls, so the box is widened
            // by the scroll bar. The lower bound of 1 keeps the drop-down count positive for an
            // empty list.
            if (combo->Items()->Count() <= 12) {
                combo->SetWidth(chars(w) + 18);
                combo->SetDropDownCount(std::max(combo->Items()->Count(), 1));
            } else {
                combo->SetWidth(chars(w) + ScrollBarWidth() + 8);
                combo->SetDropDownCount(12);
            }
            combo->OnChange = changed;
            describe(combo, true);
            insert(combo);
            recordIndent(combo);
            break;
        }
        case TTemplateFieldType::dftButton: {
            auto* button = made(rtl::Create<TfraTemplateFieldButton>(panel), false);
            for (const std::string& item : items) button->Items()->Add(StripEmbedded(item));
            // The default becomes the button text as it stands, without being looked up among the
            // items as the combo box does.
            button->SetButtonText(itemDefault);
            button->SetBounds(0, 0, chars(Width()) + 6, line());
            button->OnChange = changed;
            describe(button, true);
            insert(button);
            recordIndent(button);
            break;
        }
        case TTemplateFieldType::dftCheckBoxes:
        case TTemplateFieldType::dftRadioButtons: {
            const bool radio = FFldType == TTemplateFieldType::dftRadioButtons;
            // One step per field, before its boxes are made, so that they all get the same group
            // and exclude one another.
            if (radio) ++uRadioGroupIndex;
            for (size_t i = 0; i < items.size(); ++i) {
                auto* box = made(rtl::Create<TZELTDialogCheckBox>(panel), false);
                const std::string caption = StripEmbedded(items[i]);
                // the box sizes itself within its present width: give it room for the caption first
                box->SetWidth(TextWidthByFont(box->Font(), caption) + chars(4));
                box->SetCaption(caption);
                box->SetAutoSize(true);
                if (radio) {
                    box->SetGroupIndex(uRadioGroupIndex);
                    box->SetRadioStyle(true);
                }
                // An empty default checks nothing, even if one of the items is an empty line.
                box->SetChecked(!itemDefault.empty() && caption == itemDefault);
                // This mark is read back in GetPanel, which then starts a new row for the box.
                if (FSepLines) box->SetStringData("NL");
                box->OnClick = changed;
                // Only the first box carries the required flag, so a field of five boxes counts as
                // one requirement rather than five.
                describe(box, i == 0);
                insert(box);
                // Boxes that flow along a row are indented once, at the first. When each has its
                // own row, each needs the indent to line up with the others.
                if (i == 0 || FSepLines) recordIndent(box);
            }
            break;
        }
        case TTemplateFieldType::dftDate: {
            // A missing default, or one that does not convert to a positive date, leaves the
            // control without a date: both arrive at the setters below as 0.
            const double date = FEditDefault.empty() ? 0 : StrToWQDateTime(FEditDefault);
            // Three date types use combos: dtYear offers the year alone, dtYearMonth adds the
            // month, and dtCombo adds the day and the button. The other types share the date box,
            // where only dtDate leaves out the time and only dtDateReqTime insists on it.
            if (FDateType == TTmplFldDateType::dtCombo || FDateType == TTmplFldDateType::dtYear ||
                FDateType == TTmplFldDateType::dtYearMonth) {
                auto* combo = made(rtl::Create<TZELTDialogDateCombo>(panel), true);
                combo->SetIncludeBtn(FDateType == TTmplFldDateType::dtCombo);
                combo->SetIncludeDay(FDateType == TTmplFldDateType::dtCombo);
                combo->SetIncludeMonth(FDateType != TTmplFldDateType::dtYear);
                combo->SetTemplateField(true);
                combo->SetWQDate(date > 0 ? date : 0);
                combo->OnChange = changed;
                describe(combo, true);
                insert(combo);
                recordIndent(combo);
            } else {
                auto* box = made(rtl::Create<TZELTDialogDateBox>(panel), true);
                box->SetDateOnly(FDateType == TTmplFldDateType::dtDate);
                box->SetRequireTime(FDateType == TTmplFldDateType::dtDateReqTime);
                box->SetTemplateField(true);
                box->SetWQDateTime(date > 0 ? date : 0);
                // Eleven characters are allowed for a date alone and 17 with a time, plus 18
                // pixels. At a character width of 7 that gives 95 or 137.
                box->SetWidth(chars(FDateType == TTmplFldDateType::dtDate ? 11 : 17) + 18);
                box->OnChange = changed;
                describe(box, true);
                insert(box);
                recordIndent(box);
            }
            break;
        }
        case TTemplateFieldType::dftNumber: {
            auto* number = made(rtl::Create<TZELTDialogNumber>(panel), true);
            number->SetBevelOuter(ui::bvNone);
            number->SetCaption("");
            TZELTNumberField* edit = number->Edit();
            ui::TUpDown* ud = number->UpDown();
            edit->SetBounds(0, 0, chars(5) + 4, line());
            ud->SetMin(FMinVal);
            ud->SetMax(FMaxVal);
            ud->SetMin(FMinVal);
            ud->SetIncrement(FIncrement < 1 ? 1 : FIncrement);
            int position = 0;
            const bool hasDefault = WholeNumber(FEditDefault, position);
            // An up-down writes its position into the box associated with it, so the box can only
            // be emptied after this call.
            ud->SetPosition(hasDefault ? position : 0);
            // without a default nothing was entered: the box starts empty
            if (!hasDefault) edit->SetText("");
            // Goes through UpDownChange rather than the plain handler, so the text is brought into
            // range before the entry reports the change.
            edit->OnChange = [Entry](rtl::TObject* Sender) { Entry->UpDownChange(Sender); };
            ud->SetBounds(edit->Width(), 0, ud->Width(), edit->Height());
            number->SetBounds(0, 0, edit->Width() + ud->Width(), edit->Height());
            describe(number, true);
            insert(number);
            recordIndent(number);
            break;
        }
        case TTemplateFieldType::dftHyperlink:
        case TTemplateFieldType::dftText: {
            // A hyperlink becomes a live link only for a user with web access. Otherwise, and also
            // when there is no user, it is a plain label with the same caption.
            const bool link = FFldType == TTemplateFieldType::dftHyperlink && User && User->WebAccess();
            TZELTTemplateFieldLabel* label = link ? made(rtl::Create<TZELTDialogHyperlinkLabel>(panel), false)
                                                  : made(rtl::Create<TZELTTemplateFieldLabel>(panel), false);
            label->SetShowAccelChar(false);
            // For these two types FSepLines has nothing to do with rows; it is handed on as the
            // label's exclude flag.
            label->SetExclude(FSepLines);
            std::string caption;
            if (FFldType == TTemplateFieldType::dftHyperlink) {
                caption = !FEditDefault.empty() ? StripEmbedded(FEditDefault) : FURL;
            } else {
                // One line break at the end is dropped, so "Note\r\n" shows as "Note". Further
                // breaks before it are kept as blank lines.
                caption = StripEmbedded(FItems);
                if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, "\r\n") == 0)
                    caption.erase(caption.size() - 2);
                else if (!caption.empty() && caption.back() == '\n')
                    caption.pop_back();
            }
            label->SetCaption(caption);
            if (link) static_cast<TZELTDialogHyperlinkLabel*>(label)->Init(FURL);
            // Labels take no input, so unlike the other controls they get neither a change handler
            // nor a required flag.
            insert(label);
            recordIndent(label);
            break;
        }
        case TTemplateFieldType::dftWP: {
            auto* rich = made(rtl::Create<TZELTDialogRichEdit>(panel), true);
            rich->SetBorderStyle(ui::bsNone);
            rich->SetScrollBars(ui::ssVertical);
            // The box is at least 5 characters wide and between 2 and 20 lines high: a text length
            // of 0 gives 2 lines, and 50 gives 20.
            rich->SetBounds(0, 0, chars(std::max(FMaxLen, 5)), line() * std::clamp(FTextLen, 2, 20));
            rich->SetText(FItems);
            rich->OnChange = changed;
            describe(rich, true);
            insert(rich);
            recordIndent(rich);
            break;
        }
        default:
            break;
    }
}

// ---- Entries

rtl::TStringList* DialogEntries() {
    // Made on first use, so callers need no null check. FreeEntries replaces the list object, so
    // the returned pointer must not be kept across that call.
    if (!uEntries) uEntries = std::make_unique<rtl::TStringList>();
    return uEntries.get();
}

// For an ID already registered the existing entry comes back, and AParent and AText are ignored:
// new text under an old ID does not rebuild it. An empty ID gives null, which callers have to
// check.
TTemplateDialogEntry* GetDialogEntry(ui::TWinControl* AParent, const std::string& AID, const std::string& AText) {
    if (AID.empty()) return nullptr;
    rtl::TStringList* entries = DialogEntries();
    if (auto at = uEntryByID.find(AID); at != uEntryByID.end()) return at->second;
    // the registry holds the entry until FreeEntries or its panel frees it
    auto* entry = std::make_unique<TTemplateDialogEntry>(AParent, AText, AID).release();
    entries->AddObject(AID, entry);
    uEntryByID.emplace(AID, entry);
    return entry;
}

void FreeEntries(const rtl::TStrings* SL) {
    if (!SL || !uEntries) return;
    // the first registered entry of each ID goes, in one pass over the registry
    std::unordered_map<std::string, int> wanted;
    // Counts how often each ID is asked for, so that a repeated ID in SL takes out at most that
    // many entries. Unknown IDs have no effect.
    for (int n = 0; n < SL->Count(); ++n) ++wanted[(*SL)[n]];
    std::vector<TTemplateDialogEntry*> going;
    auto kept = std::make_unique<rtl::TStringList>();
    for (int i = 0; i < uEntries->Count(); ++i) {
        auto at = wanted.find((*uEntries)[i]);
        if (at != wanted.end() && at->second > 0) {
            --at->second;
            going.push_back(static_cast<TTemplateDialogEntry*>(uEntries->Objects(i)));
        } else {
            kept->AddObject((*uEntries)[i], uEntries->Objects(i));
        }
    }
    // The shortened registry is in place before any entry is destroyed, so an OnDestroy handler
    // that looks into it does not find an entry on its way out.
    uEntries = std::move(kept);
    uEntryByID.clear();
    for (int i = 0; i < uEntries->Count(); ++i)
        uEntryByID.emplace((*uEntries)[i], static_cast<TTemplateDialogEntry*>(uEntries->Objects(i)));
    // Last registered goes first. Automatic destruction is switched off because the entry is being
    // freed here, and the end of its panel must not free it a second time.
    for (auto it = going.rbegin(); it != going.rend(); ++it) {
        (*it)->SetAutoDestroyOnPanelFree(false);
        std::unique_ptr<TTemplateDialogEntry> gone(*it);
    }
    if (uEntries->Count() == 0) ResetInternalFieldIDCount();
}

// Called from the panel's own OnDestroy, and it deletes the entry. Neither the entry nor anything
// reached through it may be used after this returns.
void PanelDestroy(TTemplateDialogEntry* Entry) {
    if (!Entry) return;
    if (uEntries) {
        const int at = uEntries->IndexOfObject(Entry);
        if (at >= 0) Unlist(at);
    }
    // Tells the destructor that the panel is already being destroyed. Without it the entry would
    // free the panel again from inside the panel's own destruction.
    Entry->FPanelDying = true;
    std::unique_ptr<TTemplateDialogEntry> gone(Entry);
}

// Builds the sequence in FControls in three passes: the text is split into lines, each marker is
// replaced by its controls, and for a screen reader the text is cut again at the stop codes.
// Nothing is positioned here; GetPanel does that. FControls starts as lines of text and ends as
// text pieces and controls in reading order.
TTemplateDialogEntry::TTemplateDialogEntry(ui::TWinControl* AParent, const std::string& AText, const std::string& AID)
    : FID(AID),
      FFont(std::make_unique<ui::TFont>()),
      FControls(std::make_unique<rtl::TStringList>()),
      FIndents(std::make_unique<rtl::TStringList>()),
      FText(AText) {
    FControls->SetText(AText);
    if (AParent) FFont->Assign(AParent->Font());
    const bool reader = ScreenReaderSystemActive();
    for (int i = 0; i < FControls->Count(); ++i) {
        std::string piece = (*FControls)[i];
        // Once markers split a line into several pieces, list lines no longer match text lines, so
        // the mark records where a real new line begins. "A" and "B" on two lines become "A" and
        // "¶B", and a blank line becomes a lone "¶".
        if (i > 0) piece = PilcrowMark + piece;
        if (!reader) StripScreenReaderCodes(piece);
        FControls->SetStrings(i, piece);
    }
    FFirstBuild = true;
    // The panel belongs to the parent's owner, or to the parent itself if that has none. Without a
    // parent it has no owner, and the entry's destructor then deletes it directly.
    rtl::TComponent* owner = AParent ? (AParent->Owner() ? AParent->Owner() : AParent) : nullptr;
    FPanel = owner ? rtl::Create<TDlgFieldPanel>(owner) : std::make_unique<TDlgFieldPanel>(nullptr).release();
    FPanel->SetParent(AParent);
    FPanel->SetBevelOuter(ui::bvNone);
    FPanel->SetCaption("");
    FPanel->SetParentFont(false);
    FPanel->Font()->Assign(FFont.get());
    UpdateColorsFor508Compliance(FPanel, true);
    // the entry hears of its panel's end whether or not it goes with it
    FPanel->OnDestroy = [this](rtl::TObject*) {
        // In the first case the entry is deleted inside this handler, so nothing may touch it
        // afterwards. In the second the entry lives on without a panel, and GetPanel returns null
        // from then on.
        if (FAutoDestroyOnPanelFree) {
            PanelDestroy(this);
        } else {
            FPanelDying = true;
            FPanel = nullptr;
        }
    };

    // one alignment pass once every control is in, not one per control
    FPanel->DisableAlign();
    const rtl::TScopeExit enableAlign([this] { FPanel->EnableAlign(); });
    const std::string begin = TemplateFieldBeginSignature;
    int i = 0;
    // Handles one marker per turn. "Age: {FLD:`00012AGE} years" becomes "Age: ", the control
    // tagged 12 and " years", and the walk resumes at " years", where further markers may follow.
    while (i < FControls->Count()) {
        if (FControls->Objects(i)) {
            ++i;
            continue;
        }
        std::string piece = (*FControls)[i];
        bool split = false;
        for (size_t at = piece.find(begin); at != std::string::npos; at = piece.find(begin)) {
            int ctrlID = 0;
            const size_t after = at + begin.size();
            // The ID counts only if the grave accent is followed by exactly the five digits
            // expected. It is cut out so that the field name starts right after the signature; a
            // marker without an ID gets control ID 0.
            if (piece.size() >= after + FieldIDLen && piece[after] == FieldIDDelim &&
                std::all_of(piece.begin() + static_cast<long>(after) + 1,
                            piece.begin() + static_cast<long>(after) + FieldIDLen,
                            [](char c) { return c >= '0' && c <= '9'; })) {
                ctrlID = std::stoi(piece.substr(after + 1, FieldIDLen - 1));
                piece.erase(after, FieldIDLen);
            }
            const size_t close = piece.find(TemplateFieldEndSignature, after);
            // With no closing brace only the signature is removed and what follows stays as text.
            // Since each such turn removes a signature, the search comes to an end.
            if (close == std::string::npos) {
                piece.erase(at, begin.size());
                continue;
            }
            const std::string name = piece.substr(after, close - after);
            TTemplateField* fld = GetTemplateField(name, false);
            // A name that matches no field makes the whole marker vanish, while the text on both
            // sides stays joined in one piece.
            if (!fld) {
                piece.erase(at, close - at + 1);
                continue;
            }
            const std::string rest = piece.substr(close + 1);
            piece.erase(at);
            // The asterisk is added to the text before the field. For check boxes and radio
            // buttons under a screen reader a stop code goes in front of it, and the pass below
            // cuts the text there.
            if (fld->GetRequired()) {
                if (reader && (fld->FldType() == TTemplateFieldType::dftCheckBoxes ||
                               fld->FldType() == TTemplateFieldType::dftRadioButtons))
                    piece += ScreenReaderCodes[0];
                piece += "*";
            }
            FControls->SetStrings(i, piece);
            int index = i;
            fld->CreateDialogControls(this, index, ctrlID);
            // The index has moved past all controls made: a field of three boxes at line i leaves
            // it at i + 3, and the rest goes to i + 4. The rest is inserted even when empty.
            FControls->Insert(index + 1, rest);
            i = index + 1;
            split = true;
            break;
        }
        if (!split) {
            FControls->SetStrings(i, piece);
            ++i;
        }
    }
    // Runs after the markers because it also has to cut at the stop codes added for required
    // fields. "Pick: {SR-STOP}*" becomes "Pick: " and "º*". The new piece is examined on the next
    // turn, so several stops in one piece are cut one after another.
    if (reader)
        for (int k = 0; k < FControls->Count(); ++k) {
            if (FControls->Objects(k)) continue;
            const std::string piece = (*FControls)[k];
            const size_t at = piece.find(ScreenReaderCodes[0]);
            if (at == std::string::npos) continue;
            FControls->SetStrings(k, piece.substr(0, at));
            FControls->Insert(k + 1, SRStopMark + piece.substr(at + ScreenReaderCodeLens[0]));
        }
}

TTemplateDialogEntry::~TTemplateDialogEntry() {
    // Fires while panel and controls are normally still there, so a handler can read the entry one
    // last time.
    if (OnDestroy) OnDestroy(this);
    if (FPanel && !FPanelDying) {
        // the labels go with the panel below, which owns them
        FPanel->OnDestroy = nullptr;
        // the panel owns the controls it shows: they go with it
        TDlgFieldPanel* panel = FPanel;
        FPanel = nullptr;
        // An owned panel is freed through its component owner's route; one without an owner is
        // deleted directly.
        if (panel->Owner())
            ui::FreeComponent(panel);
        else
            std::unique_ptr<TDlgFieldPanel> gone(panel);
    }
    FControls->Clear();
}

void TTemplateDialogEntry::SetAutoDestroyOnPanelFree(bool Value) { FAutoDestroyOnPanelFree = Value; }

// Listeners receive the entry as sender, not the control that changed. Nothing is reported while
// FUpdating is set, which is how values written by code are kept apart from input.
void TTemplateDialogEntry::DoChange(rtl::TObject*) {
    if (!FUpdating && OnChange) OnChange(this);
}

void TTemplateDialogEntry::UpDownChange(rtl::TObject* Sender) {
    // the edit's Tag holds its up-down; the number control it sits on is asked, which cannot be stale
    auto* edit = dynamic_cast<ui::TEdit*>(Sender);
    auto* number = edit ? dynamic_cast<TZELTDialogNumber*>(edit->Parent()) : nullptr;
    if (number) EnsureText(edit, number->UpDown());
    DoChange(Sender);
}

// Removes the prose labels before a new layout and keeps the field controls with their contents.
// Labels that are themselves fields are in FControls too, and the set protects them. The labels
// are collected first and freed afterwards, since freeing shortens the component list being
// walked.
void TTemplateDialogEntry::KillLabels() {
    if (!FPanel) return;
    std::set<rtl::TObject*> own;
    for (int i = 0; i < FControls->Count(); ++i)
        if (FControls->Objects(i)) own.insert(FControls->Objects(i));
    // the panel owns every label the layout made; a chained label goes with the static label
    // heading its chain
    std::vector<ui::TControl*> labels;
    for (int i = FPanel->ComponentCount(); i-- > 0;) {
        auto* control = dynamic_cast<ui::TControl*>(FPanel->Components(i));
        if (!control || control->Parent() != FPanel || own.count(control)) continue;
        if (dynamic_cast<TQZ508ChainedLabel*>(control)) continue;
        if (dynamic_cast<ui::TLabel*>(control) || dynamic_cast<TQZ508StaticText*>(control)) labels.push_back(control);
    }
    FPanel->DisableAlign();
    const rtl::TScopeExit enableAlign([this] { FPanel->EnableAlign(); });
    for (ui::TControl* control : labels) {
        // The screen reader side must let go of the label before it is freed, or it would be left
        // with a dangling pointer.
        ScreenReaderSystem_Forget(control);
        ui::FreeComponent(control);
    }
}

// The width of the row being closed is recorded before x is reset. From x 180, y 2 and height 18
// the next row starts at x 2, y 20, and MaxX is at least 180. The height falls back to the
// default, so one tall control does not stretch the rows after it.
void TTemplateDialogEntry::NewRow(int& x, int& y, int& MaxX, int& RowHeight, int DefaultRowHeight) {
    MaxX = std::max(MaxX, x);
    x = 2;
    y += RowHeight;
    RowHeight = DefaultRowHeight;
}

// Without a screen reader each run of text is a plain label. With one, the first run becomes a
// static label with a place in the tab order, and later runs are chained to it so that they read
// as one text. StaticLabel and Chained carry that chain between calls; the caller sets them to
// null to begin another.
void TTemplateDialogEntry::AddLabel(const std::string& Text, int x, int y, int& TabOrder, int StaticHeight,
                                    TZELTDialogStaticLabel*& StaticLabel, TQZ508ChainedLabel*& Chained, int& Width) {
    const bool reader = ScreenReaderSystemActive();
    ui::TControl* made = nullptr;
    if (!reader) {
        auto* label = rtl::Create<ui::TLabel>(FPanel);
        label->SetShowAccelChar(false);
        label->SetCaption(Text);
        label->SetParent(FPanel);
        label->SetLeft(x);
        label->SetTop(y);
        made = label;
    } else if (!StaticLabel) {
        StaticLabel = rtl::Create<TZELTDialogStaticLabel>(FPanel);
        StaticLabel->SetShowAccelChar(false);
        StaticLabel->SetCaption(Text);
        StaticLabel->SetParent(FPanel);
        StaticLabel->SetLeft(x);
        StaticLabel->SetTop(y);
        StaticLabel->SetTabOrder(TabOrder++);
        StaticLabel->SetHeight(StaticHeight);
        ScreenReaderSystem_CurrentLabel(StaticLabel);
        made = StaticLabel;
    } else {
        auto* label = rtl::Create<TQZ508ChainedLabel>(FPanel);
        label->SetShowAccelChar(false);
        label->SetCaption(Text);
        label->SetParent(FPanel);
        label->SetLeft(x);
        label->SetTop(y);
        // The first chained label hangs on the static label, later ones on the label before them.
        if (Chained)
            Chained->SetNextLabel(label);
        else
            StaticLabel->SetNextLabel(label);
        Chained = label;
        made = label;
    }
    if (reader) ScreenReaderSystem_AddText(Text);
    UpdateColorsFor508Compliance(made, false);
    Width = made->Width();
}

// Fills the current row from x and wraps at spaces, leaving x behind the last label so that a
// control can follow on the same row. Each turn either places text or moves to a fresh row where
// at least one character is taken, so the loop ends even on a very narrow panel.
void TTemplateDialogEntry::PlaceText(std::string Text, int MaxLen, int& x, int& y, int& MaxX, int& RowHeight,
                                     int DefaultRowHeight, int& TabOrder, int StaticHeight,
                                     TZELTDialogStaticLabel*& StaticLabel, TQZ508ChainedLabel*& Chained) {
    const int usable = MaxLen - 4;
    while (!Text.empty()) {
        const int total = rtl::Utf8Length(Text);
        int n = NumCharsFitInWidth(FFont.get(), Text, usable - x);
        // a row too narrow for one character still takes one
        if (n <= 0 && x == 2) n = 1;
        int width = 0;
        if (n >= total) {
            AddLabel(Text, x, y, TabOrder, StaticHeight, StaticLabel, Chained, width);
            x += width;
            return;
        }
        if (n <= 0) {
            NewRow(x, y, MaxX, RowHeight, DefaultRowHeight);
            continue;
        }
        const std::vector<std::string> chars = rtl::Utf8Chars(Text);
        // The search starts at the first character that no longer fits, since a space there makes
        // a full row. For "hello world" with n = 7 it stops at 5: "hello" is placed and " world"
        // goes on. A space at index 0 does not count, as it would place nothing and repeat
        // forever.
        int k = n;
        while (k >= 1 && chars[static_cast<size_t>(k)] != " ") --k;
        if (k >= 1) {
            AddLabel(rtl::Utf8Left(Text, k), x, y, TabOrder, StaticHeight, StaticLabel, Chained, width);
            x += width;
            NewRow(x, y, MaxX, RowHeight, DefaultRowHeight);
            Text.erase(0, rtl::Utf8Offset(Text, k));
        } else if (x == 2) {
            // A word longer than a whole row is cut at the last character that fits. If the row is
            // already partly used, the word is first tried on a new one.
            AddLabel(rtl::Utf8Left(Text, n), x, y, TabOrder, StaticHeight, StaticLabel, Chained, width);
            x += width;
            NewRow(x, y, MaxX, RowHeight, DefaultRowHeight);
            Text.erase(0, rtl::Utf8Offset(Text, n));
        } else {
            NewRow(x, y, MaxX, RowHeight, DefaultRowHeight);
        }
    }
}

// Lays out the sequence on the first call and again when the panel's width differs from MaxLen;
// otherwise the panel is returned as it stands. A new layout makes the labels anew but only moves
// the field controls.
TDlgFieldPanel* TTemplateDialogEntry::GetPanel(int MaxLen, ui::TWinControl*, TZELTDialogParentCheckBox* OwningCheckBox) {
    if (!FPanel) return nullptr;
    const bool reader = ScreenReaderSystemActive();
    if (FFirstBuild || FPanel->Width() != MaxLen) {
        if (!FFirstBuild) KillLabels();
        FFirstBuild = false;
        FPanel->DisableAlign();
        const rtl::TScopeExit enableAlign([this] { FPanel->EnableAlign(); });
        int x = 2, y = 2, MaxX = 0;
        const int defaultRowHeight = QBCtrls::FontHeightPixel(FFont.get()) + 2;
        int rowHeight = defaultRowHeight;
        TZELTDialogStaticLabel* staticLabel = nullptr;
        TQZ508ChainedLabel* chained = nullptr;
        int tabOrder = 0;
        int staticHeight = 0;
        if (reader) {
            ScreenReaderSystem_CurrentCheckBox(OwningCheckBox);
            // A throwaway label that measures the height of a text line. It is gone at the end of
            // this block, before any piece is placed.
            auto measure = std::make_unique<ui::TLabel>(nullptr);
            measure->SetParent(FPanel);
            measure->SetCaption("Xy");
            staticHeight = measure->Height() + 2;
        }
        for (int i = 0; i < FControls->Count(); ++i) {
            rtl::TObject* object = FControls->Objects(i);
            // A copy: the marks are erased only from it and stay in FControls, where the next
            // layout needs them.
            std::string piece = (*FControls)[i];
            if (reader && !object) {
                if (EraseAllFound(piece, SRStopMark)) {
                    ScreenReaderSystem_Stop();
                    staticLabel = nullptr;
                    chained = nullptr;
                }
                const bool cont = EraseAllFound(piece, ScreenReaderCodes[1]);
                const bool contLong = EraseAllFound(piece, ScreenReaderCodes[2]);
                if (cont || contLong) ScreenReaderSystem_Continue();
            }
            // A piece starts at most one new row, and the break comes before its text. A lone mark
            // leaves nothing to place and so shows as an empty line.
            if (!object && EraseAllFound(piece, PilcrowMark)) NewRow(x, y, MaxX, rowHeight, defaultRowHeight);
            if (!object) {
                if (!piece.empty())
                    PlaceText(piece, MaxLen, x, y, MaxX, rowHeight, defaultRowHeight, tabOrder, staticHeight,
                              staticLabel, chained);
                continue;
            }
            auto* control = dynamic_cast<ui::TControl*>(object);
            if (!control) continue;
            if (reader) {
                auto* fieldLabel = dynamic_cast<TZELTTemplateFieldLabel*>(control);
                const bool link = dynamic_cast<TZELTDialogHyperlinkLabel*>(control) != nullptr;
                // Input controls and links take a tab position and become the current component. A
                // field label with visible text is read as a label of its own; a blank one is
                // taken out of the tab order and ends the current run.
                if (!fieldLabel || link) {
                    if (auto* win = dynamic_cast<ui::TWinControl*>(control)) win->SetTabOrder(tabOrder++);
                    if (IZELTDialogComponent* data = DialogComponentOf(control)) ScreenReaderSystem_CurrentComponent(data);
                } else if (fieldLabel->Caption().find_first_not_of(" \r\n") != std::string::npos) {
                    ScreenReaderSystem_CurrentLabel(fieldLabel);
                    ScreenReaderSystem_AddText(fieldLabel->Caption());
                } else {
                    fieldLabel->SetTabStop(false);
                    ScreenReaderSystem_Stop();
                }
                // A control ends the run of prose before it, so the next text begins a new static
                // label.
                staticLabel = nullptr;
                chained = nullptr;
            }
            const int at = IndentIndexOf(control);
            // The leading "0" lets an empty part convert to 0 instead of throwing, and a negative
            // number also reads as 0.
            const int indent = at >= 0 ? std::max(0, std::stoi("0" + Piece((*FIndents)[at], '^', 1))) : 0;
            auto* box = dynamic_cast<TQBCheckBox*>(control);
            // Pushing x to the right edge makes the next test start a new row for a box of any
            // width above zero.
            if (x < MaxLen && box && box->StringData() == "NL") x = MaxLen;
            // The indent counts towards the fit. With MaxLen 400 and x 300, a control of width 90
            // stays on the row, but with an indent of 21 it reaches 411 and moves down.
            if (control->Width() + x + indent > MaxLen) NewRow(x, y, MaxX, rowHeight, defaultRowHeight);
            x += indent;
            control->SetLeft(x);
            control->SetTop(y);
            x += control->Width() + 4;
            // The row grows to its tallest control plus 2 pixels: a control of height 24 in a row
            // of 18 makes it 26, and the next row starts below that.
            if (control->Height() >= rowHeight) rowHeight = control->Height() + 2;
            // A rich edit closes its row: the text or control after it no longer fits and moves
            // down.
            if (x < MaxLen && dynamic_cast<ui::TCustomRichEdit*>(control)) x = MaxLen;
        }
        // Closes the last row, so that its height and width are counted in the panel size set
        // next.
        NewRow(x, y, MaxX, rowHeight, defaultRowHeight);
        FPanel->SetHeight(y + 3);
        FPanel->SetWidth(MaxX + 2);
        if (!FFieldValues.empty()) SetFieldValues(FFieldValues);
    }
    // Also reached when no layout was needed, so a screen reader run is ended on each call.
    if (reader) ScreenReaderSystem_Stop();
    return FPanel;
}

int EntryRadioGroupIndex() { return uRadioGroupIndex; }

void FinalizeDialogEntries() {
    if (uEntries) {
        // Each entry is taken out of the registry before it is freed, and the count is read afresh
        // on each turn, so the loop copes with an OnDestroy handler that removes further entries.
        while (uEntries->Count() > 0) {
            auto* entry = static_cast<TTemplateDialogEntry*>(uEntries->Objects(uEntries->Count() - 1));
            Unlist(uEntries->Count() - 1);
            entry->SetAutoDestroyOnPanelFree(false);
            std::unique_ptr<TTemplateDialogEntry> gone(entry);
        }
    }
    uEntries.reset();
    uEntryByID.clear();
    ResetInternalFieldIDCount();
    uRadioGroupIndex = 0;
}

}  // namespace zelt
