// The control library's combo box: the edit over the list box, matching of typed text with
// auto-completion, the key pause of long lists, the drop-down, and the check-box mode.
#include <algorithm>
#include <map>

#include "controls/QBCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/WindowTimers.h"

namespace zelt {

namespace {

bool StartsTextNoCase(const std::string& Prefix, const std::string& S) {
    return Prefix.size() <= S.size() && rtl::SameText(Prefix, S.substr(0, Prefix.size()));
}

// The 9 x 7 arrow of the drop button, in the normal or black look, enabled or not.
std::unique_ptr<ui::TBitmap> DropGlyph(bool Enabled, bool Black) {
    auto bitmap = std::make_unique<ui::TBitmap>();
    bitmap->SetSize(9, 7);
    const ui::TColor back = Black ? ui::clBlack : ui::clSilver;
    const ui::TColor ink = !Enabled ? ui::clGray : Black ? ui::clWhite : ui::clBlack;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) bitmap->SetPixel(x, y, back);
    // a triangle pointing down, from 7 pixels wide at row 1 to 1 at row 4
    for (int row = 0; row < 4; ++row)
        for (int x = 1 + row; x <= 7 - row; ++x) bitmap->SetPixel(x, 1 + row, ink);
    return bitmap;
}

// The hints a form gave up while a drop-down of one of its combos was open, kept by control, so
// that controls made at run time without names get their own back.
struct TSuppressedHints {
    ui::TCustomForm* Form = nullptr;
    std::vector<std::pair<ui::TControl*, std::string>> Entries;
    bool Stored = false;
    int OpenCount = 0;
};

TSuppressedHints& SuppressedHints() {
    static TSuppressedHints table;
    return table;
}

}  // namespace

// --- parts ----------------------------------------------------------------------------------

TQBComboPanelEdit::TQBComboPanelEdit(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
    SetBevelOuter(ui::bvRaised);
    SetBorderWidth(1);
    SetShowCaption(false);
}

void TQBComboPanelEdit::Paint() {
    ui::TPanel::Paint();
    if (FFocused) Canvas()->DrawFocusRect(ui::Rect(1, 1, Width() - 1, Height() - 1));
}

TQBDropPanel::TQBDropPanel(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
    SetBevelInner(ui::bvNone);
    SetBevelOuter(ui::bvNone);
    SetBorderWidth(0);
    SetShowCaption(false);
    SetVisible(false);
}

void TQBDropPanel::UpdateButtons() {
    auto* combo = dynamic_cast<TQBComboBox*>(Owner());
    bool wanted = combo && combo->CheckBoxes();
    if (!wanted) {
        if (FOKButton) ui::FreeAndNil(FOKButton);
        if (FCancelButton) ui::FreeAndNil(FCancelButton);
        return;
    }
    auto make = [this, combo](ui::TSpeedButton*& Button, const char* Text, int Tag) {
        if (!Button) {
            Button = rtl::Create<ui::TSpeedButton>(this);
            Button->SetParent(this);
            Button->SetCaption(Text);
            Button->SetTag(Tag);
            Button->SetGroupIndex(1);
            Button->SetAllowAllUp(true);
            Button->OnClick = [combo, Tag](rtl::TObject*) {
                combo->DropPanelBtnPressed(Tag == 1, true);
            };
        }
    };
    make(FOKButton, "OK", 1);
    make(FCancelButton, "Cancel", 2);
    int half = Width() / 2;
    int top = Height() - CheckComboBtnHeight;
    FOKButton->SetBounds(0, top, half, CheckComboBtnHeight);
    FCancelButton->SetBounds(half, top, Width() - half, CheckComboBtnHeight);
}

// --- the combo --------------------------------------------------------------------------------

TQBComboBox::TQBComboBox(rtl::TComponent* AOwner) : ui::TWinControl(AOwner) {
    SetTabStop(true);
    FListBox = rtl::Create<TQBListBox>(this);
    FListBox->SetIsPartOfComboBox(true);
    FListBox->SetTabStop(false);
    FListBox->SetParent(this);
    FListBox->OnClick = [this](rtl::TObject*) { FwdClick(); };
    FListBox->OnDblClick = [this](rtl::TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    FListBox->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton B, ui::TShiftState S, int X,
                                   int Y) { ListMouseDown(B, S, X, Y); };
    FListBox->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton B, ui::TShiftState S, int X,
                                 int Y) { ListMouseUp(B, S, X, Y); };
    FListBox->OnMouseMove = [this](rtl::TObject*, ui::TShiftState S, int X, int Y) {
        ListMouseMove(S, X, Y);
    };
    FListBox->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction,
                                  int InsertAt) {
        if (OnNeedData) OnNeedData(this, StartFrom.substr(0, 64), Direction, InsertAt);
    };
    FListBox->OnClickCheck = [this](rtl::TObject*, int Index) { CheckBoxSelected(Index); };
    FEditBox = rtl::Create<TQBComboEdit>(this);
    FEditBox->SetParent(this);
    FEditBox->OnChange = [this](rtl::TObject*) { EditChange(); };
    FEditBox->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        EditKeyDown(Key, Shift);
    };
    FEditBox->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { EditKeyPress(Key); };
    FEditBox->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        EditKeyUp(Key, Shift);
    };
    SetMessageHandler(ui::WM_TIMER, [this](ui::TMessage& Message) {
        if (Message.WParam == KEY_TIMER_ID) KeyTimerFired();
    });
    SetMessageHandler(UM_GOTFOCUS, [this](ui::TMessage&) {
        // a message left from an entry the focus has moved on from takes nothing back: two combos
        // entered in one step would else pull the focus to and fro for ever
        const ui::TCustomForm* form = ui::GetParentForm(this);
        ui::TWinControl* active = form ? form->ActiveControl() : nullptr;
        if (active && active != this && !ContainsControl(active)) return;
        if (FEditBox->CanFocus()) FEditBox->SetFocus();
        if (FEditBox->AutoSelect()) FEditBox->SelectAll();
    });
    ui::TWinControl::SetBounds(Left(), Top(), 121, 97);
    AdjustSizeOfSelf();
}

TQBComboBox::~TQBComboBox() {
    WatchOutside(false);
    if (FDisableHints) RestoreHints();
    if (HandleAllocated()) ui::KillTimer(Handle(), KEY_TIMER_ID);
}

void TQBComboBox::Loaded() {
    ui::TWinControl::Loaded();
    FListBox->Loaded();
    AdjustSizeOfSelf();
}

void TQBComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (FDroppedDown &&
        (ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height()))
        SetDroppedDown(false);
    ui::TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TQBComboBox::Resize() {
    ui::TWinControl::Resize();
    AdjustSizeOfSelf();
}

void TQBComboBox::FontChanged() {
    ui::TWinControl::FontChanged();
    AdjustSizeOfSelf();
}

void TQBComboBox::AdjustSizeOfSelf() {
    static bool adjusting = false;  // the size set here comes back through Resize
    if (adjusting || !FEditBox) return;
    adjusting = true;
    struct TDone {
        ~TDone() { adjusting = false; }
    } done;
    SetDroppedDown(false);
    const int h = QBCtrls::FontHeightPixel(Font());
    const int e = FTemplateField ? h : h + 8;
    int height = std::max(Height(), e);
    if (FStyle == qbcsDropDown) height = e;
    if (height != Height()) ui::TWinControl::SetBounds(Left(), Top(), Width(), height);
    if (FEditPanel) {
        FEditPanel->SetBounds(0, 0, Width(), e);
        FEditBox->SetBounds(2, 3, std::max(0, FEditPanel->Width() - 4), std::max(0, e - 5));
    } else {
        FEditBox->SetBounds(0, 0, Width(), e);
    }
    if (FStyle == qbcsSimple) {
        FListBox->SetBounds(0, h + 8, Width(), std::max(0, Height() - h - 8));
    } else if (FDropBtn) {
        int editWidth = FEditBox->Width(), editHeight = FEditBox->Height();
        FDropBtn->SetBounds(FTemplateField ? editWidth - 14 : editWidth - 18, 0, 13,
                            std::max(0, FTemplateField ? editHeight - 1 : editHeight - 5));
    }
    int right = FEditBox->ClientWidth() - 5;
    if (FStyle == qbcsDropDown && FDropBtn) right -= FDropBtn->Width() + (FTemplateField ? 3 : 0);
    FEditBox->SetFormatRect(
        ui::Rect(FTemplateField ? 2 : 0, 0, std::max(0, right), ClientHeight() + 1));
}

void TQBComboBox::SetStyle(TQBComboStyle Value) {
    if (Value == FStyle) return;
    SetDroppedDown(false);
    FStyle = Value;
    if (Value == qbcsSimple) {
        if (FDisableHints) RestoreHints();
        if (FDropBtn) ui::FreeAndNil(FDropBtn);
        FListBox->SetParent(this);
        FListBox->SetVisible(true);
        if (FDropPanel) ui::FreeAndNil(FDropPanel);
    } else {
        FDropBtn = rtl::Create<ui::TBitBtn>(this);
        FDropBtn->SetTabStop(false);
        FDropBtn->SetParent(FEditBox);
        FDropBtn->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int,
                                       int) {
            if (Button != ui::mbLeft) return;
            FFromDropBtn = true;
            SetDroppedDown(!FDroppedDown);
            FFromDropBtn = false;
        };
        FDropBtn->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
            if (FEditBox->CanFocus()) FEditBox->SetFocus();
        };
        LoadDropGlyph();
        FDropPanel = rtl::Create<TQBDropPanel>(this);
        FListBox->SetParent(FDropPanel);
        FDropPanel->UpdateButtons();
    }
    AdjustSizeOfSelf();
}

void TQBComboBox::LoadDropGlyph() {
    if (!FDropBtn) return;
    auto glyph = DropGlyph(Enabled(), FBlackColorMode);
    FDropBtn->SetGlyph(glyph.get());
}

void TQBComboBox::SetTemplateField(bool Value) {
    if (Value == FTemplateField) return;
    FTemplateField = Value;
    if (Value) SetStyle(qbcsDropDown);
    FEditBox->SetBorderStyle(Value ? ui::bsNone : ui::bsSingle);
    AdjustSizeOfSelf();
}

void TQBComboBox::SetEnabled(bool Value) {
    if (Value == Enabled()) return;
    SetDroppedDown(false);
    ui::TWinControl::SetEnabled(Value);
    LoadDropGlyph();
}

void TQBComboBox::Invalidate() {
    ui::TWinControl::Invalidate();
    FEditBox->Invalidate();
    FListBox->Invalidate();
    if (FEditPanel) FEditPanel->Invalidate();
    if (FDropBtn) FDropBtn->Invalidate();
    if (FDropPanel) FDropPanel->Invalidate();
}

void TQBComboBox::SetBlackColorMode(bool Value) {
    if (Value == FBlackColorMode) return;
    FBlackColorMode = Value;
    FListBox->SetBlackColorMode(Value);
    LoadDropGlyph();
}

bool TQBComboBox::SupportsDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption;
}

std::string TQBComboBox::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? Caption() : "";
}

void TQBComboBox::SetCharsNeedMatch(int Value) {
    FCharsNeedMatch = std::clamp(Value, 1, 15);
}

void TQBComboBox::SetListItemsOnly(bool Value) {
    FListItemsOnly = Value;
    if (!Value && CheckBoxes()) SetCheckBoxes(false);
}

void TQBComboBox::SetCheckBoxEditColor(ui::TColor Value) {
    FCheckBoxEditColor = Value;
    if (CheckBoxes()) FEditBox->SetColor(Value);
}

// --- the edit's text --------------------------------------------------------------------------

void TQBComboBox::ShowEditText(const std::string& Value) {
    FEditBox->SetTextWithoutChange(Value);
}

void TQBComboBox::SetItemIndex(int Value) {
    if (Value < 0 || Value >= FListBox->Count()) {
        FListBox->SelectString("");  // clears the selection and the focus row
    } else {
        FListBox->SetItemIndex(Value);
        FListBox->FFocusIndex = Value;
    }
    FListBox->HideItemTip();
    std::string text;
    if (CheckBoxes())
        text = GetEditBoxText();
    else if (FListBox->ItemIndex() >= 0)
        text = FListBox->DisplayText(FListBox->ItemIndex());
    ShowEditText(text);
    FLastFound = text;
    FEditBox->SelectAll();
}

int TQBComboBox::SelectByID(const std::string& AnID) {
    int index = FListBox->SelectByID(AnID);
    SetItemIndex(index);
    return index;
}

int TQBComboBox::SelectByIEN(std::int64_t AnIEN) {
    int index = FListBox->SelectByIEN(AnIEN);
    SetItemIndex(index);
    return index;
}

int TQBComboBox::SetExactByIEN(std::int64_t AnIEN, const std::string& AnItem) {
    int index = FListBox->SetExactByIEN(AnIEN, AnItem);
    SetItemIndex(index);
    return index;
}

void TQBComboBox::Clear() {
    FListBox->Clear();
    FEditBox->Clear();
}

void TQBComboBox::SetText(const std::string& Value) {
    FEditBox->SetText(Value);
}

void TQBComboBox::SetTextAutoComplete(const std::string& Value) {
    FFromSelf = true;
    FEditBox->SetText(Value);
    FFromSelf = false;
    FEditBox->SetSelStart(rtl::Utf8Length(Value));
    FwdChangeDelayed();
}

void TQBComboBox::EditChange() {
    if (FFromSelf) return;
    FChangePending = true;
    if (!LongList() || !FKeyIsDown) FwdChangeDelayed();
}

void TQBComboBox::FwdChangeDelayed() {
    FChangePending = false;
    const std::string text = FEditBox->Text();
    const int caret = FEditBox->SelStart();
    if (!FListItemsOnly && !text.empty() && caret == 0) return;
    const std::string x = rtl::Utf8Left(text, caret);
    int index = -1;
    if (rtl::Utf8Length(x) >= FCharsNeedMatch || FListBox->ItemIndex() >= 0)
        index = FListBox->SelectString(x);
    if (FUniqueAutoComplete) index = VerifyUnique(index, x);
    FLastInput = x;
    if (FListItemsOnly && index < 0 && !x.empty()) {
        // refused: back to the last text that matched, its completed part selected
        int last = FListBox->SelectString(FLastFound);
        std::string shown = CheckBoxes() ? GetEditBoxText()
                            : last >= 0  ? FListBox->DisplayText(last)
                                         : FLastFound;
        ShowEditText(shown);
        int start = std::min(rtl::Utf8Length(FLastFound), rtl::Utf8Length(shown));
        FEditBox->SetSelStart(start);
        FEditBox->SetSelLength(rtl::Utf8Length(shown) - start);
        return;
    }
    if (index < 0) {
        ShowEditText(CheckBoxes() ? GetEditBoxText() : x);
        FEditBox->SetSelStart(rtl::Utf8Length(x));
    } else {
        std::string shown = CheckBoxes() ? GetEditBoxText() : FListBox->DisplayText(index);
        ShowEditText(shown);
        FLastFound = x;
        if (!CheckBoxes()) {
            FEditBox->SetSelStart(rtl::Utf8Length(x));
            FEditBox->SetSelLength(rtl::Utf8Length(shown) - rtl::Utf8Length(x));
        }
    }
    if (!CheckBoxes() && OnChange) OnChange(this);
}

int TQBComboBox::VerifyUnique(int SelectIndex, const std::string& iText) {
    int result = SelectIndex;
    if (result >= 0) {
        if (LongList()) {
            if (result + 1 < FListBox->Count() &&
                StartsTextNoCase(iText, FListBox->DisplayText(result + 1)))
                result = -1;
        } else {
            int matches = 0;
            for (int i = 0; i < FListBox->Count(); ++i)
                if (StartsTextNoCase(iText, FListBox->DisplayText(i))) ++matches;
            if (matches > 1) result = -1;
        }
    }
    if (result < 0) {
        FListBox->SelectString("");
    } else {
        FListBox->SetItemIndex(result);
        FListBox->FFocusIndex = result;
    }
    return result;
}

// --- keys -------------------------------------------------------------------------------------

void TQBComboBox::EditKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_RETURN && LongList() && FChangePending) FwdChangeDelayed();
    StopKeyTimer();
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    const bool moves =
        Key == ui::VK_PRIOR || Key == ui::VK_NEXT || Key == ui::VK_UP || Key == ui::VK_DOWN;
    if (moves) {
        if (FStyle == qbcsDropDown && !FDroppedDown) SetDroppedDown(true);
        if (FListBox->ItemIndex() < 0) {
            FListBox->FFocusIndex = -1;
            if (FUniqueAutoComplete) {
                const std::string x = rtl::Utf8Left(FEditBox->Text(), FEditBox->SelStart());
                for (int i = 0; i < FListBox->Count(); ++i)
                    if (StartsTextNoCase(x, FListBox->DisplayText(i))) {
                        // one row above, so that the key's step lands on it
                        FListBox->FFocusIndex = i - 1;
                        if (i > 0) FListBox->SetItemIndex(i - 1);
                        break;
                    }
            }
        }
        ui::Word listKey = Key;
        FListBox->KeyDown(listKey, Shift);
    }
    if (moves || Key == ui::VK_RETURN) {
        ui::Word take = 1;
        FListBox->KeyDown(take, 0);
        int index = FListBox->ItemIndex();
        if (index >= 0) {
            std::string shown = CheckBoxes() ? GetEditBoxText() : FListBox->DisplayText(index);
            ShowEditText(shown);
            FLastFound = shown;
            if (!CheckBoxes()) FEditBox->SelectAll();
        }
    }
    if ((Key == ui::VK_TAB || Key == ui::VK_RETURN || Key == ui::VK_ESCAPE) && Parent())
        Parent()->Perform(CN_KEYDOWN, Key, 0);
    if (Key == ui::VK_BACK) {
        // the completed part goes first; the edit then deletes the typed character before the caret
        const int caret = FEditBox->SelStart();
        const std::string rest = rtl::Utf8Left(FEditBox->Text(), caret);
        ShowEditText(CheckBoxes() ? GetEditBoxText() : rest);
        FLastFound = rest;
        FEditBox->SetSelStart(caret);
    }
    if (Key == ui::VK_F4 && FStyle == qbcsDropDown) SetDroppedDown(!FDroppedDown);
    if (Key == ui::VK_SPACE && CheckBoxes()) {
        int index = FListBox->ItemIndex();
        if (index >= 0) FListBox->ToggleCheckBox(index);
    }
    if (FStyle == qbcsDropDown && CheckBoxes() && FDroppedDown) {
        if (Key == ui::VK_RETURN)
            DropPanelBtnPressed(true, true);
        else if (Key == ui::VK_ESCAPE)
            DropPanelBtnPressed(false, true);
    }
    if (moves) Key = 0;  // the list moved its row; the edit's caret stays
    FKeyIsDown = true;
}

void TQBComboBox::EditKeyPress(char32_t& Key) {
    if (Key == U'\r' && FStyle == qbcsDropDown && FDroppedDown) {
        SetDroppedDown(false);
        Key = 0;
        return;
    }
    if (Key == U'\r' || Key == U'\t' || (Key == U' ' && CheckBoxes())) {
        Key = 0;
        return;
    }
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TQBComboBox::EditKeyUp(ui::Word& Key, ui::TShiftState Shift) {
    FKeyIsDown = false;
    if ((Key == ui::VK_TAB || Key == ui::VK_RETURN || Key == ui::VK_ESCAPE) && Parent())
        Parent()->Perform(CN_KEYUP, Key, 0);
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
    StartKeyTimer();
}

void TQBComboBox::StartKeyTimer() {
    if (!LongList() && !OnKeyPause) return;
    StopKeyTimer();
    if (ui::SetTimer(Handle(), KEY_TIMER_ID, KEY_TIMER_DELAY) == 0) {
        KeyTimerFired();  // no timer: the pause is taken as over at once
        return;
    }
    FKeyTimerActive = true;
}

void TQBComboBox::StopKeyTimer() {
    if (!FKeyTimerActive) return;
    FKeyTimerActive = false;
    if (HandleAllocated()) ui::KillTimer(Handle(), KEY_TIMER_ID);
}

void TQBComboBox::KeyTimerFired() {
    StopKeyTimer();
    if (LongList() && FChangePending) FwdChangeDelayed();
    if (OnKeyPause) OnKeyPause(this);
}

void TQBComboBox::WndProc(ui::TMessage& Message) {
    ui::TWinControl::WndProc(Message);
}

void TQBComboBox::DoEnter() {
    if (HandleAllocated()) ui::PostMessage(Handle(), UM_GOTFOCUS, 0, 0);
    ui::TWinControl::DoEnter();
}

void TQBComboBox::DoExit() {
    SetDroppedDown(false);
    StopKeyTimer();
    if (LongList() && FChangePending) FwdChangeDelayed();
    if (FEditPanel && FEditPanel->FFocused) {
        FEditPanel->FFocused = false;
        FEditPanel->Invalidate();
    }
    ui::TWinControl::DoExit();
}

// --- the list's clicks ------------------------------------------------------------------------

void TQBComboBox::FwdClick() {
    int index = FListBox->ItemIndex();
    if (index >= 0) {
        std::string shown = CheckBoxes() ? GetEditBoxText() : FListBox->DisplayText(index);
        ShowEditText(shown);
        FLastFound = shown;
        FListBox->FFocusIndex = index;
        if (!CheckBoxes()) FEditBox->SelectAll();
        if (FEditBox->CanFocus() && !FEditBox->Focused()) FEditBox->SetFocus();
    }
    if (OnClick) OnClick(this);
    if (!CheckBoxes() && OnChange) OnChange(this);
}

void TQBComboBox::ListMouseDown(ui::TMouseButton Button, ui::TShiftState, int, int Y) {
    if (Button != ui::mbLeft || !FDroppedDown) return;
    // in check-box mode a press on a row keeps the drop-down open
    if (CheckBoxes() && Y >= 0 && Y < FListBox->ClientHeight()) FKeepOpen = true;
}

void TQBComboBox::ListMouseUp(ui::TMouseButton Button, ui::TShiftState, int, int) {
    if (OnMouseClick) OnMouseClick(this);
    if (Button != ui::mbLeft || !FDroppedDown) return;
    if (!(FKeepOpen && CheckBoxes())) SetDroppedDown(false);
    FKeepOpen = false;
}

void TQBComboBox::ListMouseMove(ui::TShiftState, int, int) {
    if (FDroppedDown && FDisableHints) SuppressHints();
}

// --- the drop-down ----------------------------------------------------------------------------

void TQBComboBox::PlaceDropPanel() {
    ui::TCustomForm* form = ui::GetParentForm(this);
    if (!form || !FDropPanel) return;
    int rows = FDropDownCount;
    if (LongList())
        rows = std::max(rows, 3);
    else
        rows = std::min(rows, FListBox->Count());
    const int listHeight = rows * FListBox->ItemHeight() + 5;
    ui::TPoint at = FEditBox->ClientToParent({0, FEditBox->Height()}, form);
    if (FDropPanel->Parent() != form) FDropPanel->SetParent(form);
    const int extra = CheckBoxes() ? CheckComboBtnHeight : 0;
    FDropPanel->SetBounds(at.X, at.Y, Width(), listHeight + extra);
    FListBox->SetBounds(0, 0, Width(), listHeight);
    FDropPanel->UpdateButtons();
}

void TQBComboBox::SetDroppedDown(bool Value) {
    if (Value == FDroppedDown || FStyle != qbcsDropDown || !FDropPanel) return;
    if (Value) {
        if (OnDropDown) OnDropDown(this);
        PlaceDropPanel();
        if (CheckBoxes()) {
            if (FDropPanel->FOKButton) FDropPanel->FOKButton->SetDown(false);
            if (FDropPanel->FCancelButton) FDropPanel->FCancelButton->SetDown(false);
            FCheckedState = FListBox->CheckedString();
        }
        FDisableHints = true;
        ++SuppressedHints().OpenCount;
        FDropPanel->SetVisible(true);
        FDropPanel->BringToFront();
        FDroppedDown = true;
        WatchOutside(true);
    } else {
        WatchOutside(false);
        if (OnDropDownClose) OnDropDownClose(this);
        FListBox->HideItemTip();
        FDropPanel->SetVisible(false);
        FDroppedDown = false;
        if (FDisableHints) RestoreHints();
        if (CheckBoxes() && FListBox->CheckedString() != FCheckedState && OnChange) OnChange(this);
    }
}

void TQBComboBox::WatchOutside(bool Value) {
    if (!Value) {
        if (FOutsideHook) ui::RemoveHook(FOutsideHook);
        if (FActivationHook) ui::RemoveHook(FActivationHook);
        FOutsideHook = FActivationHook = 0;
        return;
    }
    if (FOutsideHook) return;
    FOutsideHook = ui::AddMouseTargetHook([this](ui::UINT Message, ui::TControl* Target) {
        const bool press = Message == ui::WM_LBUTTONDOWN || Message == ui::WM_RBUTTONDOWN ||
                           Message == ui::WM_MBUTTONDOWN;
        if (!press || !FDroppedDown) return;
        for (ui::TControl* c = Target; c; c = c->Parent())
            if (c == this || c == FDropPanel) return;
        SetDroppedDown(false);
    });
    FActivationHook = ui::AddActivationHook([this](bool Active) {
        if (!Active) SetDroppedDown(false);
    });
}

void TQBComboBox::SuppressHints() {
    TSuppressedHints& table = SuppressedHints();
    if (table.Stored) return;
    ui::TCustomForm* form = ui::GetParentForm(this);
    if (!form) return;
    table.Form = form;
    table.Stored = true;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<ui::TControl*>(form->Components(i))) {
            table.Entries.emplace_back(control, control->Hint());
            control->SetHint("");
        }
    table.Entries.emplace_back(form, form->Hint());
    form->SetHint("");
}

void TQBComboBox::RestoreHints() {
    FDisableHints = false;
    TSuppressedHints& table = SuppressedHints();
    if (table.OpenCount > 0) --table.OpenCount;
    if (table.OpenCount > 0 || !Owner()) return;
    if (table.Stored && table.Form) {
        // each control takes its own hint back; only controls still on the form are touched
        std::map<ui::TControl*, std::string> saved(table.Entries.begin(), table.Entries.end());
        ui::TCustomForm* form = table.Form;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* control = dynamic_cast<ui::TControl*>(form->Components(i))) {
                auto found = saved.find(control);
                if (found != saved.end()) control->SetHint(found->second);
            }
        if (auto found = saved.find(form); found != saved.end()) form->SetHint(found->second);
    }
    table = TSuppressedHints{};
}

// --- check boxes ------------------------------------------------------------------------------

void TQBComboBox::SetCheckBoxes(bool Value) {
    if (Value == CheckBoxes()) return;
    FEditBox->SetVisible(false);
    FListBox->SetCheckBoxes(Value);
    if (Value) {
        FListItemsOnly = true;
        FEditBox->SetAutoSelect(false);
        FEditPanel = rtl::Create<TQBComboPanelEdit>(this);
        FEditPanel->SetParent(this);
        FEditBox->SetParent(FEditPanel);
        FEditBox->SetBorderStyle(ui::bsNone);
        FEditBox->SetColor(FCheckBoxEditColor);
    } else {
        FEditBox->SetParent(this);
        FEditBox->SetColor(FListBox->Color());
        FEditBox->SetBorderStyle(FTemplateField ? ui::bsNone : ui::bsSingle);
        if (FEditPanel) ui::FreeAndNil(FEditPanel);
    }
    if (FDropBtn) FDropBtn->SetParent(FEditBox);
    if (FDropPanel) FDropPanel->UpdateButtons();
    FEditBox->SetVisible(true);
    AdjustSizeOfSelf();
    if (Value) ShowEditText(GetEditBoxText());
}

std::string TQBComboBox::GetEditBoxText(int) {
    std::string text;
    int checked = 0;
    for (int i = 0; i < FListBox->Count(); ++i)
        if (FListBox->Checked(i)) {
            if (checked++) text += ", ";
            text += FListBox->DisplayText(i);
        }
    if (FOnCheckedText) FOnCheckedText(FListBox, checked, text);
    return text;
}

void TQBComboBox::SetOnCheckedText(TQBCheckComboTextEvent Value) {
    FOnCheckedText = std::move(Value);
    ShowEditText(CheckBoxes() ? GetEditBoxText() : std::string());
}

void TQBComboBox::SetChecked(int Index, bool Value) {
    FListBox->SetChecked(Index, Value);
    if (FDropPanel) FDropPanel->UpdateButtons();
    if (Value) SetListItemsOnly(true);
    if (CheckBoxes()) ShowEditText(GetEditBoxText());
}

void TQBComboBox::SetCheckedString(const std::string& Value) {
    FListBox->SetCheckedString(Value);
    if (CheckBoxes()) ShowEditText(GetEditBoxText());
}

void TQBComboBox::CheckBoxSelected(int) {
    ShowEditText(GetEditBoxText());
    if (FStyle != qbcsDropDown && OnChange) OnChange(this);
}

void TQBComboBox::DropPanelBtnPressed(bool OKBtn, bool AutoClose) {
    if (FDropPanel) {
        ui::TSpeedButton* pressed = OKBtn ? FDropPanel->FOKButton : FDropPanel->FCancelButton;
        if (pressed) pressed->SetDown(true);
    }
    if (!OKBtn) FListBox->SetCheckedString(FCheckedState);
    if (AutoClose) {
        FKeepOpen = false;
        SetDroppedDown(false);
    }
    ShowEditText(GetEditBoxText());
}

}  // namespace zelt
