// Adapters for the platform's standard controls, the check-box texts the program's own check
// boxes share, and the placement checks every accessibility component runs when it is created.
#pragma once

#include <string>

#include "accessibility/QZ508AccessibilityManager.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TCustomGrid;
class TCheckListBox;
}  // namespace ui

namespace zelt {

std::string GetCheckBoxComponentName(bool AllowGrayed);
std::string GetCheckBoxInstructionMessage(bool Checked);
std::string GetCheckBoxStateText(ui::TCheckBoxState State);

class TCheckBox508Manager : public TQZ508ManagedComponentClass {
public:
    TCheckBox508Manager();
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetInstructions(ui::TWinControl* Component) override;
    std::string GetState(ui::TWinControl* Component) override;
};

class TCheckListBox508Manager : public TQZ508ManagedComponentClass {
public:
    TCheckListBox508Manager();
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetItemInstructions(ui::TWinControl* Component) override;
    std::string GetState(ui::TWinControl* Component) override;
    // The item count and the current index side by side in 64 bits, so no two items share one.
    uint64_t GetItem(ui::TWinControl* Component) override;
};

class TCustomGrid508Manager : public TQZ508ManagedComponentClass {
public:
    TCustomGrid508Manager();
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetInstructions(ui::TWinControl* Component) override;
    // "column c of n, row r of m, " and the cell, headers taken from the fixed cells.
    std::string GetValue(ui::TWinControl* Component) override;
    // The row and column side by side in 64 bits.
    uint64_t GetItem(ui::TWinControl* Component) override;
};

// The name of list-view item ItemIndex: in report view its column headers and texts.
void ListViewIndexQueryProc(rtl::TObject* Sender, int ItemIndex, std::string& Text);

// A focusable static text: no caption of its own, read as "label" with its whole chain as value.
class TQZ508StaticTextManager : public TQZ508ManagedComponentClass {
public:
    TQZ508StaticTextManager();
    std::string GetCaption(ui::TWinControl* Component) override;
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetValue(ui::TWinControl* Component) override;
};

class TQZ508EditManager : public TQZ508ManagedComponentClass {
public:
    TQZ508EditManager();
    std::string GetValue(ui::TWinControl* Component) override;
};

class TQZ508ComboManager : public TQZ508ManagedComponentClass {
public:
    TQZ508ComboManager();
    std::string GetValue(ui::TWinControl* Component) override;
};

// The window a combo box stands for: its edit window.
ui::HWND CustomComboAlternateHandle(ui::TWinControl* Component);

// Installs the standard controls' adapters and behaviours; all dropped while support is off.
void RegisterStandardComponents();

// Placement checks: a component needs an owner, a form (or, where allowed, a data module), and,
// for a manager, no other manager on the form.
void QZ508ComponentCreationCheck(rtl::TComponent* AComponent, rtl::TComponent* AOwner,
                                 bool AllowDataModules, bool ManagerRequired);
// Acts only in the designer, which the program does not have.
void QZ508ComponentDestructionCheck(rtl::TComponent* AComponent);
// Some component owned by AComponent, at any depth, is a manager other than Root.
bool HasAnotherAccessibilityManager(const rtl::TComponent* Root, const rtl::TComponent* AComponent);

}  // namespace zelt
