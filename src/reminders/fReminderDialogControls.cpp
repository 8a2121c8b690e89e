// The controls of a reminder dialog: a check box and text panel per element, a caption and an input
// per prompt, group boxes around children, placed left to right and top to bottom; and the
// handlers that write every change back into the elements and prompts at once.
#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/fReminderDialog.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "templates/fields/uDlgComponents.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt {

namespace {

// Pieces are counted from one: GetPanel compares piece 1 of a stored line with the entry ID and
// takes what follows the first caret as the values. For "12^Clinic", P(Line, 1) is "12" and
// P(Line, 2) is "Clinic".
std::string P(const std::string& Line, int Num) { return Piece(Line, '^', Num); }

// Indexed by the ordinary prompt types: the encounter code set of each combo prompt.
const int ComboTags[] = {0, 70, 0, 0, 0, 0, 60, 30, 0, 50, 10, 20, 0, 40, 0, 0, 0};

constexpr int ElementTopGap = 3;
// One indent level moves a control 9 pixels right of the base margin of 3, so level 2 outside a
// box starts at 3 + 9 * 2 = 21. The text panel of a checkable element then starts PanelOffset
// further on, at 39.
constexpr int IndentStep = 9;
constexpr int BaseIndent = 3;
constexpr int PanelOffset = 18;
constexpr int RightMargin = 3;
constexpr int GapAfterControl = 10;
constexpr int GapAfterLabel = 4;

// Keeps an object's address in a control's integer tag. The tag owns nothing, so the object must
// live at least as long as the control that carries it.
template <typename T>
long long TagOf(T* Object) {
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(Object));
}

// The tag has no type of its own, so T must be the very type that TagOf was called with; nothing
// here can check that. A null control or a zero tag gives null, which callers must test for.
template <typename T>
T* FromTag(const ui::TControl* Control) {
    return Control ? reinterpret_cast<T*>(static_cast<std::intptr_t>(Control->Tag())) : nullptr;
}

int TextWidth(const ui::TControl* Control, const std::string& Text) { return TextWidthByFont(Control->Font(), Text); }
int TextHeight(const ui::TControl* Control, const std::string& Text) {
    return TextHeightByFont(Control->Font(), Text);
}

// Text measurements are kept under this key, both for the single-line test in BuildControls and
// for the list widths of ptDataList. A control with another font name, size or height therefore
// measures anew.
std::string FontKey(const ui::TFont* Font) {
    return Font->Name() + "/" + std::to_string(Font->Size()) + "/" + std::to_string(Font->Height());
}

void SetEnabledLook(ui::TControl* Control, bool Enabled) {
    Control->SetEnabled(Enabled);
    // The color is changed on the way to disabled and is not put back for an enabled control. That
    // is enough for the controls made in this unit, which are created afresh in each build.
    if (!Enabled) Control->Font()->SetColor(ui::clBtnShadow);
}

// In AddPrompts this runs after ProcessLabel, so the label and its text have been handed to the
// screen reader before the control they belong to. A control that is no dialog component ends the
// sequence instead.
void ScreenReaderSupport(ui::TControl* Control) {
    if (!ScreenReaderSystemActive()) return;
    if (IZELTDialogComponent* component = DialogComponentOf(Control))
        ScreenReaderSystem_CurrentComponent(component);
    else
        ScreenReaderSystem_Stop();
}

bool IsWholeNumber(const std::string& Text) {
    // At most 15 digits pass, and no sign, blank or decimal point. "12" is a number here, while
    // "-1", "1.5" and the empty string are not.
    if (Text.empty() || Text.size() > 15) return false;
    return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The visit-location combo: the user's default locations after the first item, then a separator.
void AddDefLocations(TQBComboBox* Combo) {
    const rtl::TStringList& defaults = GetDefLocations();
    // Insertion starts at 1 because item 0 of the visit-location combo is kept for free text;
    // PromptChange and UpdateControl both rewrite that item in place.
    int at = 1;
    for (int i = 0; i < defaults.Count(); ++i) {
        const std::string loc = P(defaults[i], 2);
        std::string item;
        if (loc == "0") {
            item = "0^0";
        } else if (IsWholeNumber(loc)) {
            // A numeric default is an ID, and its whole line is copied from the list already
            // loaded, so the location then stands both at the top and in its usual place. An ID
            // that the list lacks is skipped, and at does not move.
            for (int n = 0; n < Combo->Items()->Count(); ++n)
                if (P(Combo->Items()->Strings(n), 1) == loc) {
                    item = Combo->Items()->Strings(n);
                    break;
                }
            if (item.empty()) continue;
        } else {
            // A default that is plain text gets the ID 0, which PromptChange reads as a sign to
            // store the shown text in place of an ID.
            item = "0^" + loc;
        }
        // The lower of the two positions is used because the list can be empty: with no items at
        // all, inserting at 1 would lie past the end, and the first default goes to 0.
        Combo->Items()->Insert(std::min(at, Combo->Items()->Count()), item);
        ++at;
    }
    if (at > 1) {
        // Two defaults leave at on 3, so the rule goes to 3, the blank line to 4 and the full list
        // follows. Both carry the ID -1, and PromptChange refuses negative IDs as answers.
        Combo->Items()->Insert(std::min(at, Combo->Items()->Count()), "-1^" + std::string(76, '_'));
        Combo->Items()->Insert(std::min(at + 1, Combo->Items()->Count()), "-1^ ");
    }
}

}  // namespace

// ---- building -----------------------------------------------------------------------------------

struct TRemDlgElement::TBuild {
    // One TBuild lives for a single run of an element's BuildControls and is handed on to
    // UpdatePrompts, AddPrompts, AddWHGroup, NextLine and ProcessLabel. Its pointers only refer to
    // the controls.
    rtl::TComponent* Owner = nullptr;
    ui::TWinControl* BaseParent = nullptr;
    int ParentWidth = 0;
    // The left edge of the next free place on the current line. Setting it to the full width is
    // the way to force the next prompt onto a new line, since nothing can fit there.
    int X = 0;
    // Controls placed on the line now being filled. NextLine needs them all to find the tallest,
    // center the rest and learn how far down the next line starts.
    std::vector<ui::TControl*> Line;
    TZELTDialogParentCheckBox* CheckBox = nullptr;
    ui::TWinControl* Panel = nullptr;
    // True when the element's text fits one line, which lets the first prompt stand beside it. It
    // stays false under a screen reader, so prompts then start below the text.
    bool SingleLine = false;
    ui::TWinControl* AutoFocusControl = nullptr;
};

// Returns the control that should get the focus, or null when no element asks for it. The first
// top-level element with a wish wins, but later ones must still be built.
ui::TWinControl* TReminderDialog::BuildControls(int ParentWidth, ui::TWinControl* AParent, rtl::TComponent* AOwner) {
    ui::TWinControl* result = nullptr;
    int y = 0;
    for (int i = 0; i < ElementCount(); ++i) {
        TRemDlgElement* element = Element(i);
        // Children are skipped here because their parent's own BuildControls builds them. The
        // running y is passed by reference, so each top-level element starts where the one before
        // it ended.
        if (!element->FParent) {
            ui::TWinControl* focus = element->BuildControls(y, ParentWidth, AParent, AOwner);
            if (!result) result = focus;
        }
    }
    // forced-checked elements count as chosen once their first build is done
    for (int i = 0; i < ElementCount(); ++i) {
        TRemDlgElement* element = Element(i);
        if (element->ElemType() != etChecked) continue;
        element->SetChecked(true);
        SetPiece(element->FRec1, '^', 4, "S");
    }
    // This tests for controls on the parent and not for elements, so the message also appears when
    // elements exist but none of them put anything there.
    if (AParent->ControlCount() == 0) {
        auto* text = rtl::Create<TQZ508StaticText>(AOwner);
        text->SetParent(AParent);
        text->SetLeft(3);
        text->SetTop(3);
        text->SetCaption("No Dialog found for " + rtl::Trim(GetPrintName()) + " Reminder.");
    }
    // The wish to focus a prompt after a click holds for one build. Without this, a checked
    // element that has no prompt to focus would leave its mark standing for the next build.
    ElementChecked = nullptr;
    return result;
}

// Walks up the parents and adds their child indents until one draws a box, because positions
// inside a group box count from that box. With Indent 1 and an unboxed parent whose ChildrenIndent
// is 2, the result is 3 + 9 * 3 = 30; with that parent boxed it is 3 + 9 + 3 = 15, and the
// parent's child indent moves the box instead.
int TRemDlgElement::TrueIndent() const {
    int indent = Indent();
    bool boxed = false;
    for (const TRemDlgElement* up = FParent; up; up = up->FParent) {
        if (up->Box()) {
            boxed = true;
            break;
        }
        indent += up->ChildrenIndent();
    }
    return BaseIndent + IndentStep * indent + (boxed ? BaseIndent : 0);
}

ui::TWinControl* TRemDlgElement::GetPanel(const std::string& AText, int AWidth, ui::TWinControl* BaseParent,
                                          TZELTDialogParentCheckBox* OwningCheckBox) {
    // the entry's ID carries the box, so the hidden box's build never meets the shown one's entries
    const std::string id = EntryID() + "." + std::to_string(TagOf(BaseParent));
    TTemplateDialogEntry* entry = GetDialogEntry(BaseParent, id, AText);
    entry->SetInternalID(EntryID());
    // Puts back what the user typed into the template fields before a rebuild. The lines are those
    // that FieldPanelChange writes, "ID^values", and the loop stops at the first one with this
    // entry's ID.
    if (FFieldValues)
        for (int i = 0; i < FFieldValues->Count(); ++i) {
            const std::string& line = (*FFieldValues)[i];
            if (P(line, 1) != EntryID()) continue;
            const size_t caret = line.find('^');
            // The rest of the line is taken whole, because the values may hold carets of their own
            // and P would cut them at the next one. A line without a caret restores empty values.
            entry->SetFieldValues(caret == std::string::npos ? std::string() : line.substr(caret + 1));
            break;
        }
    entry->SetAutoDestroyOnPanelFree(true);
    // Hooked up after the stored values are set, so that restoring a fresh entry is not reported
    // back as a change by the user.
    entry->OnChange = [this](rtl::TObject* S) { FieldPanelChange(S); };
    return entry->GetPanel(AWidth, BaseParent, OwningCheckBox);
}

// Builds this element, its prompts and its children from Y downward and leaves Y just below them.
// A child gets the box as its parent when there is one, and its Y then counts from the top of the
// box.
ui::TWinControl* TRemDlgElement::BuildControls(int& Y, int ParentWidth, ui::TWinControl* BaseParent,
                                               rtl::TComponent* AOwner) {
    TBuild b;
    b.Owner = AOwner;
    b.BaseParent = BaseParent;
    b.ParentWidth = ParentWidth;
    ui::TWinControl* result = nullptr;
    const int x = TrueIndent();
    // The pointers from an earlier build are dropped first. UpdateControl writes through
    // FCurrentControl whenever it is set, so a prompt that gets no control this time must not keep
    // an old one.
    for (auto& prompt : FPrompts) prompt->FCurrentControl = nullptr;
    const bool reader = ScreenReaderSystemActive();
    const std::string text = CRLFText(FText);
    if (ElemType() != etDisplayOnly) {
        Y += ElementTopGap;
        auto* cb = rtl::Create<TZELTDialogParentCheckBox>(AOwner);
        cb->SetParent(BaseParent);
        cb->SetLeft(x);
        cb->SetTop(Y);
        cb->SetTag(TagOf(this));
        cb->SetWordWrap(true);
        cb->SetAutoSize(true);
        // Set while OnClick is still empty, so showing the current state cannot run cbClicked.
        cb->SetChecked(FChecked);
        cb->SetWidth(ParentWidth - x - RightMargin);
        if (!reader) {
            // whether the text fits one line is measured once per width and font
            const std::string key = std::to_string(ParentWidth - x - RightMargin) + "/" + FontKey(cb->Font());
            // The box briefly carries the real text so that it can be laid out and asked whether
            // one line was enough. With a parent width of 600 and x at 21, the key starts with
            // 576; a change of width or font makes the test run again.
            if (key != FSingleLineKey) {
                cb->SetCaption(text);
                cb->AutoAdjustSize();
                FSingleLine = cb->SingleLine();
                FSingleLineKey = key;
            }
            b.SingleLine = FSingleLine;
            cb->SetWordWrap(false);
            // The panel beside it shows the text, so the box keeps a blank caption. It also leaves
            // the tab order, and UpdatePrompts makes the panel the tab stop in its place.
            cb->SetCaption(" ");
            cb->SetTabStop(false);
        }
        ui::TWinControl* panel = GetPanel(text, ParentWidth - x - 24, BaseParent, cb);
        panel->SetLeft(x + PanelOffset);
        panel->SetTop(Y);
        cb->SetAssociate(panel);
        // The box and its panel point at each other: cbEntered passes the focus along through
        // Associate, and FieldPanelOnClick finds the box through this tag. The type put in here
        // must match the one read there.
        panel->SetTag(TagOf(cb));
        cb->OnClick = [this](rtl::TObject* S) { cbClicked(S); };
        cb->OnEnter = [this](rtl::TObject* S) { cbEntered(S); };
        if (reader) cb->OnExit = [this](rtl::TObject* S) { ParentCBExit(S); };
        panel->OnKeyPress = [this](rtl::TObject* S, char32_t& Key) { FieldPanelKeyPress(S, Key); };
        panel->OnClick = [this](rtl::TObject* S) { FieldPanelOnClick(S); };
        for (int i = 0; i < panel->ControlCount(); ++i) {
            ui::TControl* child = panel->Controls(i);
            // A click on a label inside the panel would not reach the panel, so it is forwarded to
            // tick the box. Underlined labels are links and keep their own click.
            const bool link = (child->Font()->Style() & ui::fsUnderline) != 0;
            if (!link && (dynamic_cast<ui::TLabel*>(child) || dynamic_cast<TQZ508StaticText*>(child)))
                child->OnClick = [this](rtl::TObject* S) { FieldPanelLabelOnClick(S); };
        }
        UpdateColorsFor508Compliance(cb);
        // When the parent allows one checked child at most, the box is drawn as a radio button to
        // show that the choices exclude each other.
        if (FParent && (FParent->ChildrenRequired() == crOne || FParent->ChildrenRequired() == crNoneOrOne))
            cb->SetRadioStyle(true);
        b.CheckBox = cb;
        b.Panel = panel;
        UpdatePrompts(b, true, false, Y);
    } else if (!FText.empty()) {
        Y += ElementTopGap;
        ui::TWinControl* panel = GetPanel(text, ParentWidth - x - 6, BaseParent, nullptr);
        panel->SetLeft(x);
        panel->SetTop(Y);
        b.Panel = panel;
        UpdatePrompts(b, reader, true, Y);
    }
    if (ShowChildren()) {
        int childY = Y;
        ui::TWinControl* childParent = BaseParent;
        int childWidth = ParentWidth;
        ui::TGroupBox* box = nullptr;
        if (Box()) {
            box = rtl::Create<ui::TGroupBox>(AOwner);
            box->SetParent(BaseParent);
            // Here the children's indent is applied to the box, since TrueIndent stops counting at
            // a boxed parent. Applying it in both places would shift the children twice.
            box->SetLeft(TrueIndent() + IndentStep * ChildrenIndent());
            box->SetTop(Y);
            box->SetWidth(ParentWidth - box->Left() - RightMargin);
            box->SetCaption(BoxCaption());
            SetEnabledLook(box, EnableChildren());
            childParent = box;
            childWidth = box->Width() - 6;
            // Children start 16 pixels down in a box with a caption and 9 in one without, so the
            // first of them clears the caption line.
            childY = BoxCaption().empty() ? 9 : 16;
        }
        for (TRemDlgElement* child : FChildren) {
            ui::TWinControl* focus = child->BuildControls(childY, childWidth, childParent, AOwner);
            if (!result) result = focus;
        }
        // Shared prompts are placed after the children they serve and in the same parent, so
        // inside the box when there is one. The box height below must therefore be set after this
        // call.
        if (FHasSharedPrompts) AddPrompts(b, true, childParent, childWidth, childY);
        if (box) {
            // childY is now the bottom of the contents. If it ended at 100, the box is made 109
            // high and Y moves on by 112, which leaves 3 pixels below the box.
            box->SetHeight(childY + 9);
            Y += childY + 12;
        } else {
            Y = childY;
        }
    }
    SubCommentChange(nullptr);
    if (b.AutoFocusControl) {
        auto* combo = dynamic_cast<TQBComboBox*>(b.AutoFocusControl);
        // The prompt of a just-clicked element outranks the focus wish of a child, but only while
        // it is unanswered: an empty text, or a check-box list whose checked string has no '1' in
        // it.
        if (b.AutoFocusControl->Text().empty() || (combo && combo->CheckBoxes() && combo->CheckedString().find('1') ==
                                                                                    std::string::npos))
            result = b.AutoFocusControl;
    }
    if (reader) ScreenReaderSystem_Stop();
    return result;
}

void TRemDlgElement::UpdatePrompts(TBuild& B, bool EnablePanel, bool ClearCB, int& Y) {
    if (EnablePanel) {
        if (!ScreenReaderSystemActive()) {
            B.Panel->SetTabStop(true);
            B.Panel->OnEnter = [this](rtl::TObject* S) { FieldPanelEntered(S); };
            B.Panel->OnExit = [this](rtl::TObject* S) { FieldPanelExited(S); };
        }
        if (ClearCB) B.CheckBox = nullptr;
    }
    // Prompts are drawn for a checked element only. Y is still at the panel's top here: AddPrompts
    // counts the panel as part of its first line, so its height must be added in the other branch
    // alone.
    if (FChecked && !FPrompts.empty())
        AddPrompts(B, false, B.BaseParent, B.ParentWidth, Y);
    else
        Y += B.Panel->Height();
}


// Ends the current line: the tallest control sets its height and lower ones are centered in it. A
// label of 13 beside an edit of 21 moves down by 4. An empty line has height 0, so calling this
// twice in a row does no harm.
void TRemDlgElement::NextLine(TBuild& B, int& Y) {
    int height = 0;
    for (ui::TControl* c : B.Line) height = std::max(height, c->Height());
    for (ui::TControl* c : B.Line)
        if (c->Height() < height) c->SetTop(Y + (height - c->Height()) / 2);
    Y += height;
    // Centering moves the box and its panel by different amounts when their heights differ, so the
    // box is lined up with the top of its text again.
    if (B.CheckBox && B.Panel) B.CheckBox->SetTop(B.Panel->Top());
    B.Line.clear();
}

// Makes the label for a prompt but leaves its position to the caller. It returns null when there
// is no caption and nothing to mark as required; a required prompt with an empty caption still
// gets a label, showing just the mark.
ui::TControl* TRemDlgElement::ProcessLabel(TBuild& B, TRemPrompt* Prompt, bool Required, bool AEnabled,
                                           ui::TWinControl* AParent, ui::TControl* Control) {
    const std::string caption = Prompt->Caption();
    if (rtl::Trim(caption).empty() && !Required) return nullptr;
    const bool reader = ScreenReaderSystemActive();
    ui::TControl* label = nullptr;
    TZELTDialogStaticLabel* staticLabel = nullptr;
    if (reader) {
        // With a screen reader a static label component is used, which can be announced; without
        // one a plain label will do. Both are handled through the common base pointer from here
        // on.
        staticLabel = rtl::Create<TZELTDialogStaticLabel>(B.Owner);
        staticLabel->SetParent(AParent);
        label = staticLabel;
    } else {
        auto* plain = rtl::Create<ui::TLabel>(B.Owner);
        plain->SetParent(AParent);
        label = plain;
    }
    std::string text = caption;
    if (Required) {
        if (IZELTDialogComponent* component = DialogComponentOf(Control)) component->SetRequiredField(true);
        // in the window, the reader names the label by its caption alone, not by the mark
        if (auto* window = dynamic_cast<TfrmRemDlg*>(B.Owner); staticLabel && window && window->amgrMain)
            window->amgrMain->SetAccessText(staticLabel, caption);
        text += " *";
    }
    if (staticLabel) {
        staticLabel->SetCaption(text);
        ScreenReaderSystem_CurrentLabel(staticLabel);
        ScreenReaderSystem_AddText(text);
    } else {
        static_cast<ui::TLabel*>(label)->SetCaption(text);
    }
    label->SetEnabled(AEnabled);
    UpdateColorsFor508Compliance(label);
    return label;
}

namespace {

// What a prompt's branch made: the main control, its helpers, the widths and the label wish.
struct TPromptControls {
    ui::TControl* Main = nullptr;
    ui::TUpDown* UpDown = nullptr;
    ui::TControl* Button = nullptr;
    ui::TControl* UnitCombo = nullptr;
    // W is the least width the prompt can live with, and MaxW the width it would like. Both start
    // as the controls alone, helpers included, and the label's share is added before the line is
    // chosen.
    int W = 0;
    int MaxW = 0;
    bool WantLabel = true;
    bool LabelRequired = false;
    bool FocusOnClick = false;   // becomes AutoFocusControl after a click on its element
};

}  // namespace

// Each shown prompt goes through two steps: its branch of the switch makes the controls and fills
// pc, then the common code below the switch adds the label, picks the line and sets the positions.
// Shared picks which of the two groups of prompts this call handles.
void TRemDlgElement::AddPrompts(TBuild& B, bool Shared, ui::TWinControl* AParent, int PWidth, int& Y) {
    B.Line.clear();
    if (!Shared && B.CheckBox && B.Panel) {
        B.Line = {B.CheckBox, B.Panel};
        // The 28 is the panel offset of 18 plus the gap of 10. With the box at 12 and a panel 200
        // wide, the first prompt may start at 240. Text of several lines takes the whole width, so
        // the prompt goes below it.
        B.X = B.SingleLine ? B.CheckBox->Left() + B.Panel->Width() + 28 : PWidth;
    } else if (!Shared && B.Panel) {
        B.Line = {B.Panel};
        B.X = PWidth;
    } else {
        B.X = PWidth;
    }
    // a new line starts where the first prompt of this element starts
    auto lineStart = [&]() {
        // Shared prompts line up with the first child they stand under and not with the text of
        // the parent that owns them.
        if (Shared && !FChildren.empty()) return FChildren.front()->TrueIndent();
        if (B.CheckBox) return B.CheckBox->Left() + PanelOffset;
        if (B.Panel) return B.Panel->Left() + PanelOffset;
        return TrueIndent();
    };
    // Goes back up to the panel's top, as the panel is the first control of this line. NextLine
    // then moves Y past the panel and the prompts beside it together.
    if (!Shared && B.Panel) Y = B.Panel->Top();
    for (auto& owned : FPrompts) {
        TRemPrompt* prompt = owned.get();
        bool show = prompt->FIsShared == Shared && prompt->PromptOK() && !prompt->Forced();
        // A shared prompt belongs to several children and is wanted as soon as one of them is
        // checked. When the last one is unchecked, it disappears again.
        if (show && Shared)
            show = std::any_of(prompt->FSharedChildren.begin(), prompt->FSharedChildren.end(),
                               [](const TRemDlgElement* Child) { return Child->FChecked; });
        if (!show) {
            prompt->FCurrentControl = nullptr;
            continue;
        }
        const TRemPromptType type = prompt->PromptType();
        const bool enabled = Enabled();
        TPromptControls pc;
        // The handlers hold the bare prompt pointer, so the prompts must outlive the controls
        // built from them. In the branches below, a handler is attached after the stored value is
        // shown, so that filling a control is not taken for an edit.
        auto change = [prompt](rtl::TObject* S) { prompt->PromptChange(S); };
        auto keyPress = [prompt](rtl::TObject* S, char32_t& Key) { prompt->EditKeyPress(S, Key); };
        auto keyDown = [prompt](rtl::TObject* S, ui::Word& Key, ui::TShiftState Shift) {
            prompt->ComboBoxKeyDown(S, Key, Shift);
        };
        const std::string value = prompt->GetValue();
        switch (type) {
        case ptComment: {
            auto* edit = rtl::Create<TZELTDialogFieldEdit>(B.Owner);
            edit->SetParent(AParent);
            edit->SetMaxLength(245);
            edit->SetText(value);
            edit->OnKeyPress = keyPress;
            edit->OnChange = change;
            pc.Main = edit;
            pc.W = TextWidth(edit, "AbCdEfGhIjKlMnOpQrStUvWxYz 1234");
            // A comment wants the whole width, which is cut to the rest of its line further down.
            // Its sample text decides whether it may share a line, and once there it stretches to
            // the right margin.
            pc.MaxW = PWidth;
            break;
        }
        case ptQuantity:
        case ptGAF: {
            // With the library present, a button that runs the test takes the place of the number
            // box. The caption is part of the button, which therefore carries the required mark
            // itself.
            if (type == ptGAF && MHDLLFound()) {
                auto* button = rtl::Create<TZELTDialogButton>(B.Owner);
                button->SetParent(AParent);
                std::string caption = prompt->ForcedCaption();
                const bool required = prompt->FData && P(prompt->FData->FRec3, 13) == "1";
                if (required) {
                    caption += " *";
                    button->DialogComponent()->SetRequiredField(true);
                }
                button->SetCaption(caption);
                button->SetHeight(TextHeight(button, caption) + 8);
                button->OnClick = [prompt](rtl::TObject* S) { prompt->DoMHTest(S); };
                pc.Main = button;
                pc.W = pc.MaxW = TextWidth(button, caption) + 13;
                break;
            }
            auto* edit = rtl::Create<TZELTDialogFieldEdit>(B.Owner);
            edit->SetParent(AParent);
            auto* ud = rtl::Create<ui::TUpDown>(B.Owner);
            ud->SetParent(AParent);
            const int low = type == ptQuantity ? 1 : 0;
            ud->SetMin(low);
            ud->SetMax(100);
            ud->SetAssociate(edit);
            // Empty or non-numeric text falls back to the lower limit, 1 for a quantity and 0 for
            // the other. A quantity's edit gets no text of its own here, so what it shows comes
            // from the associated up-down.
            ud->SetPosition(rtl::StrToIntDef(value, low));
            // Written after the position, so that an unanswered prompt shows its stored text,
            // possibly empty, and not the 0 the up-down fell back to.
            if (type == ptGAF) edit->SetText(value);
            edit->OnKeyPress = keyPress;
            edit->OnChange = change;
            pc.Main = edit;
            pc.UpDown = ud;
            pc.W = pc.MaxW = TextWidth(edit, "100") + (type == ptQuantity ? 24 : 27);
            if (type == ptGAF) {
                pc.LabelRequired = prompt->FData && P(prompt->FData->FRec3, 13) == "1";
                if (User && User->WebAccess() && !GAFURL().empty()) {
                    auto* help = rtl::Create<TZELTDialogButton>(B.Owner);
                    help->SetParent(AParent);
                    help->SetCaption("Reference Info");
                    help->SetHeight(edit->Height());
                    help->SetWidth(TextWidth(help, "Reference Info") + 13);
                    help->OnClick = [prompt](rtl::TObject* S) { prompt->GAFHelp(S); };
                    pc.Button = help;
                    // The extra button counts toward the width that decides whether the prompt
                    // fits the line. It is taken off again below, when the edit gets its own
                    // width.
                    pc.W += help->Width();
                    pc.MaxW = pc.W;
                }
            }
            break;
        }
        case ptVisitLocation:
        case ptExamResults:
        case ptSkinResults:
        case ptLevelSeverity:
        case ptSeries:
        case ptReaction:
        case ptLevelUnderstanding:
        case ptSkinReading: {
            auto* combo = rtl::Create<TZELTDialogComboBox>(B.Owner);
            combo->SetParent(AParent);
            combo->SetStyle(qbcsDropDown);
            if (type == ptSkinReading) {
                combo->SetPieces("1");
                combo->Items()->Add("");
                // Together with the blank first item this makes 52 choices, so leaving the reading
                // empty is different from choosing 0.
                for (int n = 0; n <= 50; ++n) combo->Items()->Add(std::to_string(n));
                GetComboBoxMinMax(combo, pc.W, pc.MaxW);
            } else {
                combo->SetPieces("2");
                // The tag must be set before the list is loaded, since the loader gets just the
                // combo and the two widths and learns the code set from the combo.
                combo->SetTag(ComboTags[type]);
                VOKLoadQBCombo(combo, pc.W, pc.MaxW);
            }
            if (type == ptVisitLocation) {
                // The defaults go in before the search below, so a stored value can match one of
                // them as well. A value found nowhere is free text, and item 0 is rewritten to
                // hold it.
                AddDefLocations(combo);
                bool found = false;
                for (int n = 0; n < combo->Items()->Count() && !found; ++n)
                    found = P(combo->Items()->Strings(n), 1) == value;
                if (!found && combo->Items()->Count() > 0) combo->Items()->SetStrings(0, "0^" + value);
            }
            combo->SetListItemsOnly(type != ptVisitLocation);
            // A value that is no known ID is shown as plain text. If still no item is selected
            // after that, the first one is.
            if (combo->SelectByID(value) < 0) combo->SetText(value);
            if (combo->ItemIndex() < 0 && combo->Items()->Count() > 0) combo->SetItemIndex(0);
            pc.MaxW = pc.W = std::max(pc.W, pc.MaxW);
            combo->OnKeyDown = keyDown;
            combo->OnChange = change;
            pc.Main = combo;
            break;
        }
        case ptVisitDate: {
            auto* date = rtl::Create<TZELTDialogDateCombo>(B.Owner);
            date->SetParent(AParent);
            date->SetLongMonths(true);
            const double number = rtl::StrToFloatDef(value, -1);
            // A value that is empty, not a number or below zero leaves the date control as it was
            // created.
            if (number >= 0) date->SetWQDate(number);
            date->OnChange = change;
            pc.Main = date;
            pc.W = pc.MaxW = date->Width();
            break;
        }
        case ptDate: {
            auto* date = rtl::Create<TZELTDialogDateBox>(B.Owner);
            date->SetParent(AParent);
            date->SetDateOnly(true);
            const double number = rtl::StrToFloatDef(value, -1);
            if (number >= 0) date->SetWQDateTime(number);
            date->OnChange = change;
            pc.Main = date;
            pc.W = pc.MaxW = date->Width();
            break;
        }
        case ptPrimaryDiag:
        case ptAdd2PL:
        case ptContraindicated: {
            auto* box = rtl::Create<TZELTDialogCheckBox>(B.Owner);
            box->SetParent(AParent);
            box->SetCaption(prompt->Caption());
            box->SetAutoSize(false);
            box->SetWidth(17);
            box->SetHeight(box->Height() + 5);
            box->SetChecked(value == "1");
            box->OnEnter = [this](rtl::TObject* S) { ParentCBEnter(S); };
            box->OnExit = [this](rtl::TObject* S) { ParentCBExit(S); };
            box->OnClick = change;
            pc.Main = box;
            pc.W = pc.MaxW = 17;
            // the box is too narrow to show its caption: a required one is named by its label too
            break;
        }
        case ptSubComment: {
            auto* box = rtl::Create<TZELTDialogCheckBox>(B.Owner);
            box->SetParent(AParent);
            box->SetAutoSize(true);
            box->SetCaption(prompt->Caption());
            // The tag tells the element's SubCommentChange which prompt was clicked. This click
            // does not go to PromptChange, unlike those of the check boxes above.
            box->SetTag(TagOf(prompt));
            box->SetChecked(value == "1");
            box->OnClick = [this](rtl::TObject* S) { SubCommentChange(S); };
            pc.Main = box;
            pc.W = pc.MaxW = box->Width();
            pc.WantLabel = false;
            break;
        }
        case ptVitalEntry: {
            const TVitalType vital = prompt->FData ? Code2VitalType(prompt->FData->InternalValue()) : vtUnknown;
            // The stored value holds the measurement and its unit with a semicolon between, so
            // "70;IN" gives "70" and "IN". The pain score has no unit control.
            const std::string vitalValue = Piece(value, ';', 1);
            const std::string unitValue = Piece(value, ';', 2);
            if (vital == vtPain) {
                auto* combo = rtl::Create<TZELTDialogComboBox>(B.Owner);
                combo->SetParent(AParent);
                // These tags are what PromptChange goes by when it sorts a change into value, unit
                // or pain score, so they must agree with the ranges tested there.
                combo->SetTag(VitalControlTag(vital));
                InitPainCombo(combo);
                combo->SetListItemsOnly(true);
                combo->SelectByID(vitalValue);
                combo->SetText(vitalValue);
                combo->OnKeyDown = keyDown;
                combo->OnChange = change;
                pc.Main = combo;
                const int count = combo->Items()->Count();
                pc.W = count > 0 ? TextWidth(combo, combo->DisplayText(0)) + 24 : 24;
                pc.MaxW = count > 1 ? TextWidth(combo, combo->DisplayText(1)) + 24 : pc.W;
            } else {
                auto* edit = rtl::Create<TVitalEdit>(B.Owner);
                edit->SetParent(AParent);
                edit->SetTag(VitalControlTag(vital));
                edit->SetText(vitalValue);
                edit->OnKeyPress = keyPress;
                edit->OnChange = change;
                edit->OnExit = [prompt](rtl::TObject* S) { prompt->VitalVerify(S); };
                pc.Main = edit;
                pc.W = TextWidth(edit, "12345.67");
                const char* units[2] = {nullptr, nullptr};
                if (vital == vtTemp) units[0] = "F", units[1] = "C";
                if (vital == vtHeight) units[0] = "IN", units[1] = "CM";
                if (vital == vtWeight) units[0] = "LB", units[1] = "KG";
                if (units[0]) {
                    auto* unit = rtl::Create<TVitalComboBox>(B.Owner);
                    unit->SetParent(AParent);
                    unit->SetTag(VitalControlTag(vital, true));
                    unit->Items()->Add(units[0]);
                    unit->Items()->Add(units[1]);
                    // The first unit is the default and stands if nothing is stored; a stored unit
                    // then replaces it.
                    unit->SetItemIndex(0);
                    unit->SelectByID(unitValue);
                    unit->SetWidth(TextWidth(unit, units[1]) + 30);
                    // The edit and its unit know each other, so VitalVerify can check the pair
                    // from either one and UpdateControl can reach the unit through the edit.
                    unit->SetLinkedEdit(edit);
                    edit->SetLinkedCombo(unit);
                    unit->OnChange = change;
                    unit->OnExit = [prompt](rtl::TObject* S) { prompt->VitalVerify(S); };
                    pc.UnitCombo = unit;
                    pc.W += unit->Width();
                }
                pc.MaxW = pc.W;
            }
            pc.FocusOnClick = true;
            break;
        }
        case ptDataList: {
            auto* combo = rtl::Create<TZELTDialogComboBox>(B.Owner);
            combo->SetParent(AParent);
            combo->SetStyle(qbcsDropDown);
            combo->SetPieces("12");
            combo->SetCheckBoxes(true);
            combo->SetListItemsOnly(true);
            TRemData* finding = prompt->FData;
            if (finding && finding->FChoices)
                for (int index : finding->ChoicesOffered(FindingDate()))
                    combo->Items()->AddObject(finding->FChoices->Strings(index), finding->ChoiceRoot(index));
            // The checked string refers to items by position, so it can be applied once the
            // choices offered on the finding date have been added.
            combo->SetCheckedString(value);
            combo->SetOnCheckedText([this](rtl::TObject* S, int NumChecked, std::string& Text) {
                FReminder->ComboBoxCheckedText(S, NumChecked, Text);
            });
            combo->OnResize = [this](rtl::TObject* S) { FReminder->ComboBoxResized(S); };
            combo->OnChange = change;
            pc.Main = combo;
            const std::string font = FontKey(combo->Font());
            // Measuring each choice is costly for long lists, so the widths are kept on the
            // finding for as long as the font stays the same. An empty list stores nothing, and a
            // later build with choices can still measure.
            if (finding && finding->FChoicesFont == font) {
                pc.W = finding->FChoicesMin;
                pc.MaxW = finding->FChoicesMax;
            } else if (combo->Items()->Count() == 0) {
                pc.WantLabel = false;   // nothing measured for this font yet
            } else {
                int widest = 0;
                for (int n = 0; n < combo->Items()->Count(); ++n)
                    widest = std::max(widest, TextWidth(combo, P(combo->Items()->Strings(n), 12)));
                pc.W = pc.MaxW = widest + 18;
                if (finding) {
                    finding->FChoicesFont = font;
                    finding->FChoicesMin = pc.W;
                    finding->FChoicesMax = pc.MaxW;
                }
            }
            pc.FocusOnClick = true;
            break;
        }
        case ptMHTest: {
            auto* button = rtl::Create<TZELTDialogButton>(B.Owner);
            button->SetParent(AParent);
            std::string caption = prompt->ForcedCaption();
            if (prompt->FData && P(prompt->FData->FRec3, 13) == "1") {
                caption += " *";
                button->DialogComponent()->SetRequiredField(true);
            }
            button->SetCaption(caption);
            button->SetHeight(TextHeight(button, caption) + 8);
            button->OnClick = [prompt](rtl::TObject* S) { prompt->DoMHTest(S); };
            pc.Main = button;
            pc.W = pc.MaxW = TextWidth(button, caption) + 13;
            break;
        }
        case ptWHPapResult:
        case ptWHNotPurp:
            AddWHGroup(B, prompt, AParent, PWidth, Y);
            // This group places its own label and boxes and sets FCurrentControl itself, so the
            // common labeling and placing below must be skipped.
            continue;
        default:   // ptMST, ptUnknown make no control
            prompt->FCurrentControl = nullptr;
            continue;
        }
        ui::TControl* label = nullptr;
        if (pc.WantLabel) {
            const bool required = type == ptGAF && !MHDLLFound() ? pc.LabelRequired : prompt->Required();
            label = ProcessLabel(B, prompt, required, enabled, AParent, pc.Main);
            if (label) {
                pc.W += label->Width() + GapAfterLabel;
                pc.MaxW += label->Width() + GapAfterLabel;
            }
        }
        pc.MaxW = std::max(pc.MaxW, pc.W);
        int start;
        // The least width decides, label included. With PWidth 600 and B.X at 400, a width of 190
        // ends at 593 and stays on the line; at 197 it reaches 600, which is not below the limit,
        // and a new line starts.
        if (prompt->SameLine() && B.X + pc.W + RightMargin < PWidth) {
            start = B.X;
        } else {
            NextLine(B, Y);
            start = lineStart();
        }
        // Cut to what is left of the line. A comment starting at 30 in a width of 600 gets 567;
        // with a label of 40 and its gap of 4 the edit then keeps 523 and still ends at 597.
        pc.MaxW = std::min(pc.MaxW, PWidth - start - RightMargin);
        if (label) {
            label->SetLeft(start);
            label->SetTop(Y);
            B.Line.push_back(label);
            const int shift = label->Width() + GapAfterLabel;
            start += shift;
            pc.W -= shift;
            pc.MaxW -= shift;
        }
        ui::TControl* main = pc.Main;
        main->SetLeft(start);
        main->SetTop(Y);
        SetEnabledLook(main, enabled);
        ScreenReaderSupport(main);
        B.Line.push_back(main);
        if (pc.UpDown) {
            // W covers the edit, the up-down and a possible button, so the helpers' widths come
            // off to leave the edit its part.
            main->SetWidth(pc.W - pc.UpDown->Width() - (pc.Button ? pc.Button->Width() : 0));
            pc.UpDown->SetLeft(main->Left() + main->Width());
            pc.UpDown->SetTop(Y);
            pc.UpDown->SetEnabled(enabled);
            B.Line.push_back(pc.UpDown);
            if (pc.Button) {
                pc.Button->SetLeft(pc.UpDown->Left() + pc.UpDown->Width() + 3);
                pc.Button->SetTop(Y);
                pc.Button->SetEnabled(enabled);
                B.Line.push_back(pc.Button);
            }
            B.X = start + pc.W + GapAfterControl;
        } else if (pc.UnitCombo) {
            main->SetWidth(pc.W - pc.UnitCombo->Width());
            pc.UnitCombo->SetLeft(main->Left() + main->Width());
            pc.UnitCombo->SetTop(Y);
            pc.UnitCombo->SetEnabled(enabled);
            B.Line.push_back(pc.UnitCombo);
            B.X = start + pc.W + GapAfterControl;
        } else {
            main->SetWidth(pc.MaxW);
            B.X = start + pc.MaxW + GapAfterControl;
        }
        // For a prompt with an up-down, that is the control remembered, because UpdateControl sets
        // a quantity through its position.
        prompt->FCurrentControl = pc.UpDown ? static_cast<ui::TControl*>(pc.UpDown) : main;
        if (pc.FocusOnClick && ElementChecked == this) {
            B.AutoFocusControl = dynamic_cast<ui::TWinControl*>(main);
            // Cleared at once, so when the clicked element has several prompts of this kind, the
            // first one shown gets the focus.
            ElementChecked = nullptr;
        }
    }
    // Closes the last line. When no prompt was shown at all, this is still the step that moves Y
    // past the element's text panel.
    NextLine(B, Y);
}

// Places a whole block of controls below the current line. They are not added to B.Line, so a
// later NextLine does not center or count them; Y must instead be left at the block's bottom by
// hand.
void TRemDlgElement::AddWHGroup(TBuild& B, TRemPrompt* Prompt, ui::TWinControl* AParent, int PWidth, int& Y) {
    const TRemPromptType type = Prompt->PromptType();
    auto announce = [](ui::TControl* Control) {
        ScreenReaderSupport(Control);
        UpdateColorsFor508Compliance(Control);
    };
    auto button = [&](const std::string& Caption, int Left, int Top, int HeightPad) {
        auto* b = rtl::Create<TZELTDialogButton>(B.Owner);
        b->SetParent(AParent);
        b->SetCaption(Caption);
        b->SetLeft(Left);
        b->SetTop(Top);
        b->SetWidth(TextWidth(b, Caption) + 13);
        b->SetHeight(TextHeight(b, Caption) + HeightPad);
        announce(b);
        return b;
    };
    auto whBox = [&](const std::string& Caption, int WidthPad) {
        auto* box = rtl::Create<TWHCheckBox>(B.Owner);
        box->SetParent(AParent);
        box->SetAutoSize(false);
        box->SetCaption(Caption);
        box->SetWidth(TextWidth(box, Caption) + WidthPad);
        box->SetHeight(TextHeight(box, Caption) + 4);
        return box;
    };
    // Prompts and findings are matched by their position in the two lists, so both must keep the
    // same order. A prompt beyond the end of the findings counts as one without results.
    if (type == ptWHPapResult) {
        // the finding at the prompt's own position says whether results are shown at all
        const auto at = std::find_if(FPrompts.begin(), FPrompts.end(),
                                     [Prompt](const auto& Owned) { return Owned.get() == Prompt; });
        const size_t index = static_cast<size_t>(at - FPrompts.begin());
        if (index >= FData.size() || !FData[index]->DisplayWHResults()) {
            Prompt->FCurrentControl = nullptr;
            return;
        }
        NextLine(B, Y);
        auto* report = button("Review complete report", 33, Y + 7, 8);
        report->OnClick = [Prompt](rtl::TObject* S) { Prompt->DoWHReport(S); };
        Y = report->Top() + report->Height();
        const char* captions[3] = {"NEM (No Evidence of Malignancy)", "Abnormal", "Unsatisfactory for Diagnosis"};
        const char* codes[3] = {"N", "A", "U"};
        TWHCheckBox* boxes[3] = {};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = whBox(captions[i], 20);
            boxes[i]->SetRadioStyle(true);
            boxes[i]->SetGroupIndex(1);
            // The choice is read back from the one-letter code kept on the element, before OnClick
            // is set, so restoring it does not run PromptChange.
            boxes[i]->SetChecked(FWHResultChk == codes[i]);
            boxes[i]->OnClick = [Prompt](rtl::TObject* S) { Prompt->PromptChange(S); };
        }
        boxes[0]->SetHint("No Evidence of Malignancy");
        boxes[0]->SetShowHint(true);
        ui::TControl* label = ProcessLabel(B, Prompt, Prompt->Required(), true, AParent, boxes[0]);
        int left = 33;
        if (label) {
            label->SetLeft(33);
            label->SetTop(Y + 5);
            if (auto* win = dynamic_cast<ui::TWinControl*>(label)) win->SetTabOrder(boxes[0]->TabOrder());
            Y = label->Top() + label->Height();
            left = label->Left();
        }
        // The first box stands for the whole group: it holds the label and the two other boxes,
        // and it is the one kept as the prompt's current control.
        boxes[0]->Flbl = label;
        boxes[0]->FCheck2 = boxes[1];
        boxes[0]->FCheck3 = boxes[2];
        int x = left;
        for (TWHCheckBox* box : boxes) {
            // A box that would pass the right margin of 10 starts a new row. The first test keeps
            // a box that already stands at the left from wrapping again, which would leave an
            // empty row in a narrow window.
            if (x != left && x + box->Width() > PWidth - 10) {
                Y += box->Height() + 5;
                x = left;
            }
            box->SetLeft(x);
            box->SetTop(Y + 5);
            SetEnabledLook(box, Enabled());
            announce(box);
            x += box->Width() + 5;
        }
        Y = boxes[2]->Top() + boxes[2]->Height();
        Prompt->FCurrentControl = boxes[0];
        return;
    }
    // the notification purposes, the letter button and the print box
    NextLine(B, Y);
    const bool letter = FWHResultNot.find('L') != std::string::npos;
    const char* captions[3] = {"Letter", "In-Person", "Phone Call"};
    const char letters[3] = {'L', 'I', 'P'};
    const int pads[3] = {25, 25, 20};
    TWHCheckBox* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = whBox(captions[i], pads[i]);
        // The purposes are kept as letters, so "L:P" ticks the letter and the phone call and
        // leaves the visit in person empty.
        boxes[i]->SetChecked(FWHResultNot.find(letters[i]) != std::string::npos);
        boxes[i]->OnClick = [Prompt](rtl::TObject* S) { Prompt->PromptChange(S); };
    }
    boxes[0]->SetHint("Letter will print with next WH batch run");
    boxes[0]->SetShowHint(true);
    ui::TControl* label = ProcessLabel(B, Prompt, Prompt->Required(), true, AParent, boxes[0]);
    int left = 48;
    int x = 48;
    if (label) {
        label->SetLeft(48);
        label->SetTop(Y + 7);
        x = label->Left() + label->Width() + 10;
    }
    for (TWHCheckBox* box : boxes) {
        if (x != left && x + box->Width() > PWidth - 10) {
            Y += box->Height() + 7;
            x = left;
        }
        box->SetLeft(x);
        box->SetTop(Y + 7);
        SetEnabledLook(box, Enabled());
        announce(box);
        x += box->Width() + 10;
    }
    Y = boxes[2]->Top() + boxes[2]->Height();
    auto* view = button("View WH Notification Letter", left, Y + 7, 13);
    // Viewing the letter makes sense only while a letter is among the purposes. PromptChange keeps
    // this in step when that box is clicked later on.
    view->SetEnabled(letter);
    view->OnClick = [Prompt](rtl::TObject* S) { Prompt->ViewWHText(S); };
    boxes[0]->Flbl = label;
    // The letter box carries the button and the print box, because its click has to enable or
    // disable both.
    boxes[0]->FButton = view;
    boxes[0]->FCheck2 = boxes[1];
    boxes[0]->FCheck3 = boxes[2];
    int bottom = view->Top() + view->Height();
    if (P(Prompt->FRec4, 12) == "1") {
        auto* print = rtl::Create<TZELTDialogCheckBox>(B.Owner);
        print->SetParent(AParent);
        print->SetAutoSize(false);
        print->SetCaption("Print Now");
        print->SetHint("Letter will print after \"Finish\" button is clicked");
        print->SetShowHint(true);
        print->SetWidth(TextWidth(print, "Print Now") + 20);
        print->SetHeight(TextHeight(print, "Print Now") + 4);
        int printLeft = view->Left() + view->Width() + 15;
        int printTop = Y + 7;
        // If the print box does not fit beside the button, it moves to the next row, 15 pixels in
        // from the left, and the block's bottom is worked out after that.
        if (printLeft + print->Width() > PWidth - 10) {
            printLeft = left + 15;
            printTop = bottom;
        }
        print->SetLeft(printLeft);
        print->SetTop(printTop);
        print->SetEnabled(letter);
        // Ticked when a print device was already chosen: a rebuild makes a new box, while the
        // device is kept on the element.
        print->SetChecked(!FWHPrintDevice.empty());
        print->OnClick = [Prompt](rtl::TObject* S) { Prompt->PromptChange(S); };
        announce(print);
        boxes[0]->FPrintNow = print;
        boxes[0]->FPrintVis = letter ? "1" : "0";
        bottom = std::max(bottom, print->Top() + print->Height());
    }
    Y = bottom + 7;
    Prompt->FCurrentControl = boxes[0];
}


// ---- element handlers ---------------------------------------------------------------------------

void TRemDlgElement::cbEntered(rtl::TObject* Sender) {
    auto* cb = dynamic_cast<TZELTDialogParentCheckBox*>(Sender);
    if (!cb) return;
    // come to by the up or left arrow, the focus goes on backwards past the box: sending it to
    // the box's own panel would hold it there, the next arrow coming straight back
    if (Last508KeyCode == ui::VK_UP || Last508KeyCode == ui::VK_LEFT) {
        if (auto* form = dynamic_cast<TfrmBase508Form*>(ui::GetParentForm(cb))) form->UnfocusableControlEnter(cb);
        return;
    }
    if (cb->ClicksDisabled()) return;
    // Under a screen reader the box keeps the focus, so that it can be read out. Otherwise the
    // focus goes on to the text panel, the visible tab stop, provided it can take it.
    if (ScreenReaderSystemActive()) {
        cb->SetFocusOnBox(true);
    } else if (auto* panel = dynamic_cast<ui::TWinControl*>(cb->Associate()); panel && panel->CanFocus()) {
        panel->SetFocus();
    }
}

void TRemDlgElement::ParentCBEnter(rtl::TObject* Sender) {
    if (auto* box = dynamic_cast<TQBCheckBox*>(Sender)) box->SetFocusOnBox(true);
}

void TRemDlgElement::ParentCBExit(rtl::TObject* Sender) {
    if (auto* box = dynamic_cast<TQBCheckBox*>(Sender)) box->SetFocusOnBox(false);
}

void TRemDlgElement::FieldPanelEntered(rtl::TObject* Sender) {
    auto* panel = dynamic_cast<TDlgFieldPanel*>(Sender);
    if (!panel) return;
    panel->SetTheFocus(true);
    panel->Invalidate();
    // Panels can lie inside one another, and one focus mark is to be seen at a time. The outer
    // panel gives up its mark here and gets it back when FieldPanelExited runs for the inner one.
    if (auto* outer = dynamic_cast<TDlgFieldPanel*>(panel->Parent())) {
        outer->SetTheFocus(false);
        outer->Invalidate();
    }
}

void TRemDlgElement::FieldPanelExited(rtl::TObject* Sender) {
    auto* panel = dynamic_cast<TDlgFieldPanel*>(Sender);
    if (!panel) return;
    panel->SetTheFocus(false);
    panel->Invalidate();
    if (auto* outer = dynamic_cast<TDlgFieldPanel*>(panel->Parent())) {
        outer->SetTheFocus(true);
        outer->Invalidate();
    }
}

void TRemDlgElement::FieldPanelKeyPress(rtl::TObject* Sender, char32_t& Key) {
    if (Key != U' ') return;
    FieldPanelOnClick(Sender);
    // The space has done its work as a click, so it is taken out and no further handler sees it.
    Key = 0;
}

void TRemDlgElement::FieldPanelOnClick(rtl::TObject* Sender) {
    auto* panel = dynamic_cast<ui::TControl*>(Sender);
    // The state is changed through the box and not directly, so a click on the text takes the same
    // way as one on the box. A panel without a box in its tag does nothing.
    if (auto* cb = FromTag<TZELTDialogParentCheckBox>(panel)) cb->SetChecked(!FChecked);
}

void TRemDlgElement::FieldPanelLabelOnClick(rtl::TObject* Sender) {
    if (auto* label = dynamic_cast<ui::TControl*>(Sender)) FieldPanelOnClick(label->Parent());
}

void TRemDlgElement::FieldPanelChange(rtl::TObject* Sender) {
    auto* entry = dynamic_cast<TTemplateDialogEntry*>(Sender);
    if (!entry) return;
    FReminder->BeginTextChanged();
    // Runs on the early return in the loop as well, so each BeginTextChanged has its
    // EndTextChanged.
    rtl::TScopeExit end([this, Sender] { FReminder->EndTextChanged(Sender); });
    if (!FFieldValues) FFieldValues = std::make_unique<TQBStringList>();
    const std::string line = entry->InternalID() + "^" + entry->GetFieldValues();
    for (int i = 0; i < FFieldValues->Count(); ++i)
        if (P((*FFieldValues)[i], 1) == entry->InternalID()) {
            // There is one line per entry: a later change replaces the earlier line, and a new
            // entry is added at the end. GetPanel reads these lines when the controls are rebuilt.
            FFieldValues->SetStrings(i, line);
            return;
        }
    FFieldValues->Add(line);
}

// ---- prompt handlers ----------------------------------------------------------------------------

namespace {

// The fraction holds the time of day and is dropped, so a visit date of today is not taken for a
// future one.
double TodayWQ() { return std::floor(DateTimeToWQDateTime(rtl::Now())); }

// Adds or removes one letter of the notification purposes ("L:I:P"), none twice.
std::string ChangePurposes(const std::string& Purposes, char Letter, bool Add) {
    std::vector<char> letters;
    // The letter is taken out before it may be put back, so adding one that is already there moves
    // it to the end: "L:I" plus L gives "I:L". Removing L from "L:I" leaves "I".
    for (char c : Purposes)
        if (c != ':' && c != Letter) letters.push_back(c);
    if (Add) letters.push_back(Letter);
    std::string result;
    for (char c : letters) {
        if (!result.empty()) result += ':';
        result += c;
    }
    return result;
}

// Set at start-up, possibly before this unit's statics are made: built on first use.
TRemSelectDevice& RemSelectDeviceProc() {
    static TRemSelectDevice proc;
    return proc;
}

}  // namespace

void SetRemSelectDevice(TRemSelectDevice Proc) { RemSelectDeviceProc() = std::move(Proc); }

// Takes the new answer from whichever control sent the change, compares it with the stored one and
// then does the follow-up work: storing, redrawing and passing the answer on to linked items.
void TRemPrompt::PromptChange(rtl::TObject* Sender) {
    TReminderDialog* reminder = FParent->FReminder;
    reminder->BeginTextChanged();
    FFromControl = true;
    rtl::TScopeExit end([this, reminder, Sender] {
        FFromControl = false;
        reminder->EndTextChanged(Sender);
    });
    const std::string orgValue = GetValue();
    std::string value = orgValue;
    bool needRedraw = false;
    const TRemPromptType type = PromptType();
    auto* control = dynamic_cast<ui::TControl*>(Sender);
    switch (type) {
    case ptComment:
    case ptQuantity:
        if (control) value = control->Text();
        break;
    case ptGAF:
        // With the test library present the sender is a button, and its text is a caption and not
        // an answer.
        if (control && !MHDLLFound()) value = control->Text();
        break;
    case ptVisitLocation:
        if (auto* combo = dynamic_cast<TQBComboBox*>(Sender)) {
            const int index = combo->ItemIndex();
            // The rule and the blank line have negative IDs and are no answer, so the value stays
            // as it was. Once the list is closed, a redraw shows the old choice again; while it is
            // open, the user may just be passing over them.
            if (index >= 0 && rtl::StrToIntDef(P(combo->Items()->Strings(index), 1), 0) < 0) {
                needRedraw = !combo->DroppedDown();
            } else {
                if (index <= 0 && combo->Items()->Count() > 0)
                    combo->Items()->SetStrings(0, "0^" + combo->Text());
                const std::string id = index >= 0 ? P(combo->Items()->Strings(index), 1) : std::string();
                value = index > 0 && rtl::StrToIntDef(id, -1) >= 0 && !id.empty() && id != "0" ? id : combo->Text();
            }
        }
        break;
    case ptVisitDate:
        if (auto* date = dynamic_cast<TQBDateCombo*>(Sender)) {
            double wq = date->WQDate();
            const double today = TodayWQ();
            // A date after today is moved back by 10000 until it is no longer in the future: with
            // today at 3250110, an entry of 3251220 becomes 3241220. The redraw then shows the
            // changed date.
            while (wq > 2000000 && today < wq) {
                wq -= 10000;
                needRedraw = true;
            }
            value = rtl::FloatToStr(wq);
            if (value == "1000000") value = "0";
        }
        break;
    case ptDate:
        if (auto* date = dynamic_cast<TQBDateBox*>(Sender)) {
            value = rtl::FloatToStr(date->WQDateTime());
            if (value == "1000000") value = "0";
        }
        break;
    case ptPrimaryDiag:
    case ptAdd2PL:
    case ptContraindicated:
        if (auto* box = dynamic_cast<ui::TCustomCheckBox*>(Sender)) value = box->Checked() ? "1" : "0";
        needRedraw = type == ptPrimaryDiag;
        break;
    case ptWHPapResult:
        if (auto* box = dynamic_cast<ui::TCustomCheckBox*>(Sender)) {
            const std::string caption = box->Caption();
            if (box->Checked()) {
                // The answer is told by the caption, so the texts must match those AddWHGroup puts
                // on the boxes; any other caption counts as "N". These answers go onto the
                // element, and the prompt's own value does not change.
                FParent->FWHResultChk = caption == "Abnormal" ? "A" : caption == "Unsatisfactory for Diagnosis" ? "U" : "N";
                for (const auto& finding : FParent->FData)
                    if (finding->DataType() == dtWHPapResult) reminder->FWHReviewIEN = P(finding->FRec3, 6);
            } else {
                FParent->FWHResultChk.clear();
                reminder->FWHReviewIEN.clear();
            }
        }
        break;
    case ptWHNotPurp:
        if (auto* box = dynamic_cast<TWHCheckBox*>(Sender)) {
            const std::string caption = box->Caption();
            const char letter = caption == "Letter" ? 'L' : caption == "In-Person" ? 'I' : 'P';
            FParent->FWHResultNot = ChangePurposes(FParent->FWHResultNot, letter, box->Checked());
            if (letter == 'L') {
                if (box->FButton) box->FButton->SetEnabled(box->Checked());
                if (box->FPrintNow) {
                    if (box->Checked()) {
                        box->FPrintVis = "1";
                        box->FPrintNow->SetEnabled(true);
                    } else if (box->FPrintNow->Enabled()) {
                        // The tick is removed before the box is disabled, and the chosen device is
                        // dropped with it: without a letter there is nothing to print.
                        box->FPrintVis = "0";
                        box->FPrintNow->SetChecked(false);
                        box->FPrintNow->SetEnabled(false);
                        FParent->FWHPrintDevice.clear();
                    }
                }
            }
        } else if (auto* print = dynamic_cast<ui::TCustomCheckBox*>(Sender); print && print->Enabled()) {
            // The device is asked for when none is chosen yet. If no chooser was set or it returns
            // an empty name, the tick is taken back, so a ticked box goes with a known device.
            if (print->Checked() && FParent->FWHPrintDevice.empty()) {
                const std::string device =
                    RemSelectDeviceProc() ? RemSelectDeviceProc()(Sender, "Women Health Print Device Selection") : "";
                if (!device.empty()) {
                    FParent->FWHPrintDevice = device;
                    FPrintNow = "1";
                } else {
                    FPrintNow = "0";
                    print->SetChecked(false);
                }
            } else if (!print->Checked()) {
                FParent->FWHPrintDevice.clear();
                FPrintNow = "0";
            }
        }
        break;
    case ptVitalEntry:
        if (control) {
            const long long tag = control->Tag();
            // Tags 7 to 9 belong to the unit combos: choosing C while the value is "37;F" changes
            // piece 2 and gives "37;C". Tag 10 is the pain score, and all other tags write the
            // measurement in piece 1.
            if (tag >= 7 && tag <= 9) {
                SetPiece(value, ';', 2, control->Text());
            } else if (tag == 10) {
                if (auto* combo = dynamic_cast<TQBComboBox*>(Sender); combo && combo->ItemIndex() >= 0)
                    value = P(combo->Items()->Strings(combo->ItemIndex()), 1);
                // the element's vitals time is a host date-time, as the vitals date dialog reads it
                if (FParent->FVitalDateTime == 0) FParent->FVitalDateTime = DateTimeToWQDateTime(rtl::Now());
            } else {
                SetPiece(value, ';', 1, control->Text());
            }
            if (tag != 10) {
                // The time follows the text: the first entry sets it, later edits keep it, and
                // emptying the control clears it so that the next entry is timed anew.
                if (FParent->FVitalDateTime != 0 && control->Text().empty())
                    FParent->FVitalDateTime = 0;
                else if (FParent->FVitalDateTime == 0 && !control->Text().empty())
                    FParent->FVitalDateTime = DateTimeToWQDateTime(rtl::Now());
            }
        }
        break;
    case ptDataList:
        if (auto* combo = dynamic_cast<TQBComboBox*>(Sender)) value = combo->CheckedString();
        needRedraw = true;
        break;
    default:
        if (auto* combo = dynamic_cast<TQBComboBox*>(Sender); combo && combo->ItemIndex() >= 0)
            value = P(combo->Items()->Strings(combo->ItemIndex()), 1);
        break;
    }
    auto elementList = std::make_unique<rtl::TStringList>();
    auto promptList = std::make_unique<rtl::TStringList>();
    // Storing and passing on links are skipped when the answer is the same as before, for instance
    // when a control reports text that is already stored.
    if (value != orgValue) {
        if (needRedraw) reminder->BeginNeedRedraw();
        // Ends the redraw when this block is left, which is after the new value is stored and the
        // link answer is known.
        rtl::TScopeExit redraw([reminder, needRedraw, Sender] {
            if (needRedraw) reminder->EndNeedRedraw(Sender);
        });
        SetValue(value);
        const std::string linkItem = P(FRec4, 13), linkType = P(FRec4, 14);
        if (!linkItem.empty() && !linkType.empty()) {
            const std::string answer = getLinkPromptValue(value, P(FRec4, 2), linkItem, linkType, orgValue);
            // The answer goes to one of two lists: elements get "item^answer", and prompts get
            // either a REQUIRED mark or a VALUE entry. An empty answer means the link asks for
            // nothing.
            if (linkType == "ELEMENT" && !answer.empty())
                elementList->Add(linkItem + "^" + answer);
            else if (answer == "REQUIRED")
                promptList->Add(linkItem + "^" + linkType + "^REQUIRED");
            else if (!answer.empty())
                promptList->Add(linkItem + "^" + linkType + "^VALUE^" + answer);
        }
    } else if (needRedraw) {
        // Nothing was stored, but the control may show something else than the stored answer, as
        // after choosing the rule in the location list. The redraw puts that right.
        reminder->BeginNeedRedraw();
        reminder->EndNeedRedraw(Sender);
    }
    if (FParent->ElemType() == etDisplayOnly && !FParent->FParent && RemindersInProcess)
        RemindersInProcess->GetNotifier()->Notify();
    // Linked items are handled last, after the redraw above has ended but before the text change
    // is closed, so their changes fall within the same BeginTextChanged pair.
    if (elementList->Count() > 0 || promptList->Count() > 0) reminder->findLinkItem(*elementList, *promptList);
}

void TRemPrompt::EditKeyPress(rtl::TObject* Sender, char32_t& Key) {
    auto* edit = dynamic_cast<ui::TCustomEdit*>(Sender);
    // A question mark is refused at the very start of the text and allowed further in, so "?" is
    // blocked in an empty edit while "why?" can be typed.
    if (Key == U'?' && edit && (edit->Text().empty() || edit->SelStart() == 0)) Key = 0;
}

void TRemPrompt::ComboBoxKeyDown(rtl::TObject* Sender, unsigned short& Key, unsigned) {
    auto* combo = dynamic_cast<TQBComboBox*>(Sender);
    // Enter closes an open list and is used up by that. With the list closed, the key passes
    // through unchanged.
    if (Key == ui::VK_RETURN && combo && combo->DroppedDown()) {
        combo->SetDroppedDown(false);
        Key = 0;
    }
}

// Runs when either the measurement or its unit is left, and finds the other one through their
// link. Pain scores come with a combo that has no such exit handler.
void TRemPrompt::VitalVerify(rtl::TObject* Sender) {
    ui::TControl* edit = nullptr;
    ui::TControl* unit = nullptr;
    if (auto* e = dynamic_cast<TVitalEdit*>(Sender)) {
        edit = e;
        unit = e->LinkedCombo();
    } else if (auto* c = dynamic_cast<TVitalComboBox*>(Sender)) {
        edit = c->LinkedEdit();
        unit = c;
    }
    if (!edit) return;
    // moving between the value and its unit checks nothing yet
    if (ui::TCustomForm* form = ui::GetParentForm(edit)) {
        ui::TWinControl* next = form->ActiveControl();
        // The pair is checked once the focus leaves both controls; otherwise a number could be
        // refused before its unit has been chosen.
        if (next && next != Sender && (next == edit || next == unit)) return;
    }
    if (edit->Tag() == VitalControlTag(vtHeight)) {
        // Height is turned into inches before the check, and the text is written back only if it
        // differs, which spares a needless change event.
        const std::string inches = ConvertHeight2Inches(edit->Text());
        if (inches != edit->Text()) edit->SetText(inches);
    }
    if (VitalInvalid(edit, unit) && dynamic_cast<ui::TWinControl*>(edit)->CanFocus())
        dynamic_cast<ui::TWinControl*>(edit)->SetFocus();
}

// The reverse of PromptChange: shows a value that was changed elsewhere in the control already on
// screen, without a rebuild. It does nothing for a prompt without a control or while the dialog is
// hidden.
void TRemPrompt::UpdateControl() {
    if (!FCurrentControl || !FParent || !FParent->FReminder || !FParent->FReminder->Visible()) return;
    const std::string value = GetValue();
    ui::TControl* control = FCurrentControl;
    switch (PromptType()) {
    case ptComment:
        control->SetText(value);
        break;
    case ptVisitLocation:
        if (auto* combo = dynamic_cast<TQBComboBox*>(control)) {
            // A value such as "0^Lake" is free text, so it is written into item 0 and that item is
            // selected. Any other value is looked up as an ID.
            if (P(value, 1) == "0" && combo->Items()->Count() > 0) {
                combo->Items()->SetStrings(0, "0^" + P(value, 2));
                combo->SelectByID("0");
            } else {
                combo->SelectByID(value);
            }
        }
        break;
    case ptVisitDate:
        if (auto* date = dynamic_cast<TQBDateCombo*>(control)) date->SetWQDate(rtl::StrToFloatDef(value, 0));
        break;
    case ptDate:
        if (auto* date = dynamic_cast<TQBDateBox*>(control)) date->SetWQDateTime(rtl::StrToFloatDef(value, 0));
        break;
    case ptQuantity:
        if (auto* ud = dynamic_cast<ui::TUpDown*>(control)) ud->SetPosition(rtl::StrToIntDef(value, 1));
        break;
    case ptPrimaryDiag:
    case ptAdd2PL:
    case ptContraindicated:
    case ptWHPapResult:
    case ptWHNotPurp:
        if (auto* box = dynamic_cast<ui::TCustomCheckBox*>(control)) box->SetChecked(value == "1");
        break;
    case ptVitalEntry:
        if (auto* combo = dynamic_cast<TQBComboBox*>(control)) {
            combo->SelectByID(Piece(value, ';', 1));
        } else if (auto* edit = dynamic_cast<TVitalEdit*>(control)) {
            edit->SetText(Piece(value, ';', 1));
            if (TVitalComboBox* unit = edit->LinkedCombo()) {
                // Back to the first unit before looking for the stored one, so "180" shows the
                // default unit and "180;KG" shows KG, whatever was selected before.
                unit->SetItemIndex(0);
                if (!Piece(value, ';', 2).empty()) unit->SelectByID(Piece(value, ';', 2));
            }
        }
        break;
    default:
        if (auto* combo = dynamic_cast<TQBComboBox*>(control)) combo->SelectByID(value);
        break;
    }
}

}  // namespace zelt
