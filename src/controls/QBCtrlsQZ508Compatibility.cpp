/*
 * Turns questions from the screen reader into short strings by casting the generic control to a
 * library class and reading its state at that moment. A control of another class gives an empty
 * answer from the readers that cast it. The list box adapter keeps no text of its own: on each
 * request it picks a handler for the list's present mode and passes the question on. The date
 * combo is instead broken up into its child controls. None of this takes effect until
 * RegisterQBComponents has handed the adapters and the class table over.
 */
#include "controls/QBCtrlsQZ508Compatibility.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCheckBox.h"
#include "controls/QBDtTm.h"

namespace zelt {

namespace {

// Gives null for a null control as well as for one of another class, so callers must test the
// result before using it.
TQBListBox* ListOf(ui::TWinControl* Component) {
    return dynamic_cast<TQBListBox*>(Component);
}

// A state other than 1 or 2 reads as unchecked. Row must exist in the list; the callers get it
// from GetIdx and stop at -1 first.
ui::TCheckBoxState CheckStateOf(const TQBListBox* List, int Row) {
    switch (List->CheckedState(Row)) {
        case 1:
            return ui::cbChecked;
        case 2:
            return ui::cbGrayed;
        default:
            return ui::cbUnchecked;
    }
}

// The upper bound matters as much as the test for -1: a focus index of 5 in a list of 3 rows
// counts as no focus row, so the index is never used to read past the end.
bool HasFocusRow(const TQBListBox* List) {
    return List->FocusIndex() >= 0 && List->FocusIndex() < List->Items()->Count();
}

}  // namespace

// --- check box ---

TQBCheckBox508Manager::TQBCheckBox508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<TQBCheckBox>("TQBCheckBox"),
                                  zelt::ManagedTypes({mtComponentName, mtInstructions, mtState, mtStateChange}),
                                  true) {}

// The radio style is tested first, so AllowGrayed affects the name of a box only when it is not
// drawn as a radio button.
std::string TQBCheckBox508Manager::GetComponentName(ui::TWinControl* Component) {
    auto* box = dynamic_cast<TQBCheckBox*>(Component);
    if (!box) return {};
    return box->RadioStyle() ? "radio button" : GetCheckBoxComponentName(box->AllowGrayed());
}

// The message is chosen from Checked() alone; no separate wording is chosen here for the grayed
// state.
std::string TQBCheckBox508Manager::GetInstructions(ui::TWinControl* Component) {
    auto* box = dynamic_cast<TQBCheckBox*>(Component);
    return box ? GetCheckBoxInstructionMessage(box->Checked()) : std::string();
}

std::string TQBCheckBox508Manager::GetState(ui::TWinControl* Component) {
    // No message loop here: the change check runs once the key or click has been handled, so
    // the state is current, and a loop inside the reader's request could run other requests.
    auto* box = dynamic_cast<TQBCheckBox*>(Component);
    if (!box) return {};
    // Both conditions must hold: a grayed box drawn in another style falls through to the standard
    // text, and so does a box that is checked or unchecked, whatever its GrayedStyle.
    if (box->State() == ui::cbGrayed &&
        (box->GrayedStyle() == gsQuestionMark || box->GrayedStyle() == gsBlueQuestionMark))
        return "Question Mark";
    return GetCheckBoxStateText(box->State());
}

// --- list kinds ---

int TLBMgr::GetIdx(TQBListBox* Component) const {
    // The result does not tell a real focus row from the fallback: focus -1 in a list of 4 rows
    // gives 0, the same as focus on row 0. Callers that need the difference ask HasFocusRow as
    // well.
    if (HasFocusRow(Component)) return Component->FocusIndex();
    return Component->Items()->Count() > 0 ? 0 : -1;
}

std::string TQBListBoxCheckBoxes508Manager::GetComponentName(TQBListBox*) {
    return "Check List Box";
}

// With no focus row the state is that of row 0, and the "not selected " prefix tells the listener
// that the list is not actually on that row.
std::string TQBListBoxCheckBoxes508Manager::GetState(TQBListBox* Component) {
    const int row = GetIdx(Component);
    if (row < 0) return {};
    std::string state = GetCheckBoxStateText(CheckStateOf(Component, row));
    if (!HasFocusRow(Component)) state = "not selected " + state;
    return state;
}

std::string TQBListBoxCheckBoxes508Manager::GetItemInstructions(TQBListBox* Component) {
    const int row = GetIdx(Component);
    if (row < 0) return {};
    // Only cbChecked compares true, so a grayed row gets the same instruction as an unchecked one.
    return GetCheckBoxInstructionMessage(CheckStateOf(Component, row) == ui::cbChecked);
}

std::string TQBListBoxMultiSelect508Manager::GetComponentName(TQBListBox*) {
    return "Multi Select List Box";
}

// In this mode selection is separate from focus, so the answer comes from Selected(row), and the
// focus row itself can be "Not Selected". When row 0 stands in for a missing focus row, the
// wording does not show it.
std::string TQBListBoxMultiSelect508Manager::GetState(TQBListBox* Component) {
    const int row = GetIdx(Component);
    if (row < 0) return {};
    return Component->Selected(row) ? "Selected" : "Not Selected";
}

// Uses the same row and the same Selected test as GetState, so that the instruction offers the
// opposite of the state just read. Keep the two in step.
std::string TQBListBoxMultiSelect508Manager::GetItemInstructions(TQBListBox* Component) {
    const int row = GetIdx(Component);
    if (row < 0) return {};
    return Component->Selected(row) ? "to un select press space bar" : "to select press space bar";
}

std::string TQBListBoxStandard508Manager::GetComponentName(TQBListBox*) {
    return "List Box";
}

std::string TQBListBoxStandard508Manager::GetState(TQBListBox* Component) {
    if (GetIdx(Component) < 0) return {};
    return HasFocusRow(Component) ? std::string() : "Not Selected";
}

// Must still be answered although a plain list has nothing to say: the list box adapter declares
// mtItemInstructions once for the three kinds of list.
std::string TQBListBoxStandard508Manager::GetItemInstructions(TQBListBox*) {
    return {};
}

// --- list box ---

TQBListBox508Manager::TQBListBox508Manager()
    : TQZ508ManagedComponentClass(
          TControlClass::Of<TQBListBox>("TQBListBox"),
          zelt::ManagedTypes(
              {mtComponentName, mtValue, mtState, mtStateChange, mtItemChange, mtItemInstructions}),
          false) {}

// FCurrent only borrows a handler; the three unique_ptr members free the handlers after this body
// has run.
TQBListBox508Manager::~TQBListBox508Manager() {
    FCurrent = nullptr;
}

// The kind is worked out again on each call, because one adapter serves many lists and a list can
// change mode. Check boxes win over multi-select, so a list with both is read as a check list. The
// handlers declare no fields and take the list as an argument, which lets lists of the same kind
// share one.
TLBMgr* TQBListBox508Manager::GetCurrent(TQBListBox* Component) {
    std::unique_ptr<TLBMgr>* slot = &FStandard;
    if (Component->CheckBoxes()) {
        slot = &FCheckBoxes;
        if (!*slot) *slot = std::make_unique<TQBListBoxCheckBoxes508Manager>();
    } else if (Component->MultiSelect()) {
        slot = &FMultiSelect;
        if (!*slot) *slot = std::make_unique<TQBListBoxMultiSelect508Manager>();
    } else if (!*slot) {
        *slot = std::make_unique<TQBListBoxStandard508Manager>();
    }
    // The slots are not reset once filled, so this pointer stays valid as long as the adapter
    // does, though the next call may point it at another handler.
    FCurrent = slot->get();
    return FCurrent;
}

std::string TQBListBox508Manager::GetComponentName(ui::TWinControl* Component) {
    TQBListBox* list = ListOf(Component);
    return list ? GetCurrent(list)->GetComponentName(list) : std::string();
}

std::string TQBListBox508Manager::GetState(ui::TWinControl* Component) {
    TQBListBox* list = ListOf(Component);
    return list ? GetCurrent(list)->GetState(list) : std::string();
}

std::string TQBListBox508Manager::GetItemInstructions(ui::TWinControl* Component) {
    TQBListBox* list = ListOf(Component);
    return list ? GetCurrent(list)->GetItemInstructions(list) : std::string();
}

std::string TQBListBox508Manager::GetValue(ui::TWinControl* Component) {
    TQBListBox* list = ListOf(Component);
    // The count is tested before the fallback below, since row 0 exists only in a list that has
    // rows.
    if (!list || list->Items()->Count() == 0) return {};
    return list->DisplayText(HasFocusRow(list) ? list->FocusIndex() : 0);
}

// The number differs whenever the row count or focus row differs; it ignores the text and which
// list it is. With 3 rows it is 30000 for no focus, 30002 for row 0 and 30004 for row 2. An empty
// list gives 0, like a control that is not a list.
uint64_t TQBListBox508Manager::GetItem(ui::TWinControl* Component) {
    TQBListBox* list = ListOf(Component);
    if (!list) return 0;
    const uint64_t count = static_cast<uint64_t>(list->Items()->Count());
    // The largest amount added below is count + 1, which stays under the multiplier of at least
    // count + 2. The values for one count therefore end before those for the next count begin.
    const uint64_t identity = count * std::max<uint64_t>(count + 2, 10000);
    return HasFocusRow(list) ? identity + static_cast<uint64_t>(list->FocusIndex()) + 2 : identity;
}

// --- combo box ---

TQBComboBox508Manager::TQBComboBox508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<TQBComboBox>("TQBComboBox"), zelt::ManagedTypes({mtValue}),
                                  true) {}

// The day and month adapters inherit this reader and add only a caption.
std::string TQBComboBox508Manager::GetValue(ui::TWinControl* Component) {
    auto* combo = dynamic_cast<TQBComboBox*>(Component);
    return combo ? combo->Text() : std::string();
}

// --- date combo parts ---

TQBDayCombo508Manager::TQBDayCombo508Manager()
    : TQBComboBox508Manager(TControlClass::Of<TQBDayCombo>("TQBDayCombo"),
                            zelt::ManagedTypes({mtCaption, mtValue}), false) {}
// The caption is a fixed word and the control is not consulted, so a null control does no harm
// here.
std::string TQBDayCombo508Manager::GetCaption(ui::TWinControl*) { return "Day"; }

TQBMonthCombo508Manager::TQBMonthCombo508Manager()
    : TQBComboBox508Manager(TControlClass::Of<TQBMonthCombo>("TQBMonthCombo"),
                            zelt::ManagedTypes({mtCaption, mtValue}), false) {}
std::string TQBMonthCombo508Manager::GetCaption(ui::TWinControl*) { return "Month"; }

TQBYearEdit508Manager::TQBYearEdit508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<TQBYearEdit>("TQBYearEdit"), zelt::ManagedTypes({mtCaption}),
                                  false) {}
std::string TQBYearEdit508Manager::GetCaption(ui::TWinControl*) { return "Year"; }

TQBDateButton508Manager::TQBDateButton508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<TQBDateButton>("TQBDateButton"),
                                  zelt::ManagedTypes({mtCaption}), false) {}
std::string TQBDateButton508Manager::GetCaption(ui::TWinControl*) { return "Date"; }

TQZ508TQBDateComboComplexManager::TQZ508TQBDateComboComplexManager()
    : TQZ508ComplexComponentManager(TControlClass::Of<TQBDateCombo>("TQBDateCombo")) {}

void TQZ508TQBDateComboComplexManager::Refresh(ui::TWinControl* Component,
                                               TQZ508AccessibilityManager* AccessibilityManager) {
    // Clearing comes first so that a repeated refresh does not list the same parts twice, and it
    // happens even when the cast below fails.
    ClearSubControls(Component);
    auto* combo = dynamic_cast<TQBDateCombo*>(Component);
    if (!combo) return;
    // The year is added unconditionally, while month and day are tested independently. A combo
    // with IncludeMonth set and IncludeDay clear yields the year and the month.
    AddSubControl(Component, combo->YearEdit(), AccessibilityManager);
    if (combo->IncludeMonth()) AddSubControl(Component, combo->MonthCombo(), AccessibilityManager);
    if (combo->IncludeDay()) AddSubControl(Component, combo->DayCombo(), AccessibilityManager);
}

// Looks at direct children only and stops at the first TQBComboEdit. A null control gives 0.
ui::HWND QBComboBoxAlternateHandle(ui::TWinControl* Component) {
    if (!Component) return 0;
    for (int i = 0; i < Component->ControlCount(); ++i)
        if (auto* edit = dynamic_cast<TQBComboEdit*>(Component->Controls(i))) return edit->Handle();
    return Component->Handle();
}

// --- registration ---

void RegisterQBComponents() {
    RegisterAlternateHandleComponent(TControlClass::Of<TQBComboBox>("TQBComboBox"), &QBComboBoxAlternateHandle);
    // Ownership of each adapter moves into the registration call, so nothing here may keep a
    // pointer to one.
    RegisterManagedComponentClass(std::make_unique<TQBCheckBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBComboBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBListBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBDayCombo508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBMonthCombo508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBYearEdit508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQBDateButton508Manager>());
    RegisterComplexComponentManager(std::make_unique<TQZ508TQBDateComboComplexManager>());
    struct TBehavior {
        const char* ClassName;
        const char* Kind;
    };
    // The classes are matched by name as text, so the compiler will not notice a renamed class;
    // its row must be changed by hand. A class may have both a row and an adapter, as TQBCheckBox
    // does: the row gives its kind, the adapter its words.
    static const TBehavior kBehaviors[] = {
        {"TQBTreeView", CLASS_BEHAVIOR_TREE_VIEW},
        {"TQBAlignEdit", CLASS_BEHAVIOR_EDIT},
        {"TQBAlignButton", CLASS_BEHAVIOR_BUTTON},
        {"TQBAlignSpeedButton", CLASS_BEHAVIOR_BUTTON},
        {"TQBCheckBox", CLASS_BEHAVIOR_CHECK_BOX},
        {"TKeyClickPanel", CLASS_BEHAVIOR_BUTTON},
        {"TKeyClickRadioGroup", CLASS_BEHAVIOR_GROUP_BOX},
        {"TCaptionTreeView", CLASS_BEHAVIOR_TREE_VIEW},
        {"TCaptionMemo", CLASS_BEHAVIOR_EDIT},
        {"TCaptionEdit", CLASS_BEHAVIOR_EDIT},
        {"TCaptionRichEdit", CLASS_BEHAVIOR_EDIT},
        {"TQBOffsetLabel", CLASS_BEHAVIOR_STATIC_TEXT},
        {"TCaptionComboBox", CLASS_BEHAVIOR_COMBO_BOX},
        {"TQBComboEdit", CLASS_BEHAVIOR_EDIT_COMBO},
        {"TQBComboBox", CLASS_BEHAVIOR_COMBO_BOX},
        {"TQBListBox", CLASS_BEHAVIOR_LIST_BOX},
        {"TCaptionCheckListBox", CLASS_BEHAVIOR_LIST_BOX},
        {"TCaptionStringGrid", CLASS_BEHAVIOR_LIST_BOX},
        {"TQBDateEdit", CLASS_BEHAVIOR_EDIT},
        {"TQBDayCombo", CLASS_BEHAVIOR_COMBO_BOX},
        {"TQBMonthCombo", CLASS_BEHAVIOR_COMBO_BOX},
        {"TQBYearEdit", CLASS_BEHAVIOR_EDIT},
        {"TQBDateBox", CLASS_BEHAVIOR_EDIT},
        {"TQBDateCombo", CLASS_BEHAVIOR_GROUP_BOX},
        {"TQBListView", CLASS_BEHAVIOR_LIST_VIEW},
        {"TCaptionListView", CLASS_BEHAVIOR_LIST_VIEW},
        {"TCaptionListBox", CLASS_BEHAVIOR_LIST_BOX},
        {"TQBDateRangeDlg", CLASS_BEHAVIOR_DIALOG},
        {"TQBfrmDtTm", CLASS_BEHAVIOR_DIALOG},
    };
    for (const TBehavior& behavior : kBehaviors)
        GetScreenReader()->RegisterCustomClassBehavior(behavior.ClassName, behavior.Kind);
}

}  // namespace zelt
