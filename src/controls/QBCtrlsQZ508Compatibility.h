// How the screen reader reads the control library's own controls: their adapters, and the
// standard kind of control each library class is read as.
#pragma once

#include <memory>
#include <string>

#include "accessibility/QZ508AccessibilityManager.h"

namespace zelt {

class TQBListBox;

// What one kind of list box (check boxes, multi-select, plain) answers.
class TLBMgr : public rtl::TObject {
public:
    virtual std::string GetComponentName(TQBListBox* Component) = 0;
    virtual std::string GetState(TQBListBox* Component) = 0;
    virtual std::string GetItemInstructions(TQBListBox* Component) = 0;
    // The focus row, or 0 when there is none but the list has rows; -1 for an empty list.
    int GetIdx(TQBListBox* Component) const;
};

class TQBListBoxCheckBoxes508Manager : public TLBMgr {
public:
    std::string GetComponentName(TQBListBox* Component) override;
    std::string GetState(TQBListBox* Component) override;
    std::string GetItemInstructions(TQBListBox* Component) override;
};

class TQBListBoxMultiSelect508Manager : public TLBMgr {
public:
    std::string GetComponentName(TQBListBox* Component) override;
    std::string GetState(TQBListBox* Component) override;
    std::string GetItemInstructions(TQBListBox* Component) override;
};

class TQBListBoxStandard508Manager : public TLBMgr {
public:
    std::string GetComponentName(TQBListBox* Component) override;
    std::string GetState(TQBListBox* Component) override;
    std::string GetItemInstructions(TQBListBox* Component) override;
};

class TQBListBox508Manager : public TQZ508ManagedComponentClass {
public:
    TQBListBox508Manager();
    ~TQBListBox508Manager() override;
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetState(ui::TWinControl* Component) override;
    std::string GetItemInstructions(ui::TWinControl* Component) override;
    // The focus row's display text, or row 0's when there is no focus row.
    std::string GetValue(ui::TWinControl* Component) override;
    // count x max(count + 2, 10000) + focus row + 2, in 64 bits so that long lists cannot
    // overflow into another item's identity.
    uint64_t GetItem(ui::TWinControl* Component) override;

private:
    // The handler for the list's kind, made on first use.
    TLBMgr* GetCurrent(TQBListBox* Component);
    std::unique_ptr<TLBMgr> FCheckBoxes;
    std::unique_ptr<TLBMgr> FMultiSelect;
    std::unique_ptr<TLBMgr> FStandard;
    TLBMgr* FCurrent = nullptr;
};

class TQBComboBox508Manager : public TQZ508ManagedComponentClass {
public:
    TQBComboBox508Manager();
    // The combo's edit text.
    std::string GetValue(ui::TWinControl* Component) override;

protected:
    TQBComboBox508Manager(TControlClass AClassType, TManagedTypes ManageTypes, bool AManageDescendentClasses)
        : TQZ508ManagedComponentClass(std::move(AClassType), ManageTypes, AManageDescendentClasses) {}
};

class TQBCheckBox508Manager : public TQZ508ManagedComponentClass {
public:
    TQBCheckBox508Manager();
    // "radio button" for a radio-style box, else the check box's kind.
    std::string GetComponentName(ui::TWinControl* Component) override;
    std::string GetInstructions(ui::TWinControl* Component) override;
    // "Question Mark" for a grayed box drawn as a question mark, else the check state.
    std::string GetState(ui::TWinControl* Component) override;
};

class TQBDayCombo508Manager : public TQBComboBox508Manager {
public:
    TQBDayCombo508Manager();
    std::string GetCaption(ui::TWinControl* Component) override;
};

class TQBMonthCombo508Manager : public TQBComboBox508Manager {
public:
    TQBMonthCombo508Manager();
    std::string GetCaption(ui::TWinControl* Component) override;
};

class TQBYearEdit508Manager : public TQZ508ManagedComponentClass {
public:
    TQBYearEdit508Manager();
    std::string GetCaption(ui::TWinControl* Component) override;
};

class TQBDateButton508Manager : public TQZ508ManagedComponentClass {
public:
    TQBDateButton508Manager();
    std::string GetCaption(ui::TWinControl* Component) override;
};

// The date combo read as its parts: the year field, then the month and day lists it shows; the
// calendar button is left to the reader.
class TQZ508TQBDateComboComplexManager : public TQZ508ComplexComponentManager {
public:
    TQZ508TQBDateComboComplexManager();
    void Refresh(ui::TWinControl* Component, TQZ508AccessibilityManager* AccessibilityManager) override;
};

// The window a library combo box stands for: its edit's, or its own when it has no edit child.
ui::HWND QBComboBoxAlternateHandle(ui::TWinControl* Component);

// Installs the library controls' adapters and the kinds their classes are read as; adapters
// are dropped while support is off.
void RegisterQBComponents();

}  // namespace zelt
