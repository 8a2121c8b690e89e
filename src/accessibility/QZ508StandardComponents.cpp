#include "accessibility/QZ508StandardComponents.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/ui/Forms.h"

namespace zelt {

std::string GetCheckBoxComponentName(bool AllowGrayed) {
    return AllowGrayed ? "Three State Check Box" : "Check Box";
}

std::string GetCheckBoxInstructionMessage(bool Checked) {
    return Checked ? "to clear check mark press space bar" : "to check press space bar";
}

std::string GetCheckBoxStateText(ui::TCheckBoxState State) {
    switch (State) {
        case ui::cbUnchecked: return "not checked";
        case ui::cbChecked: return "checked";
        case ui::cbGrayed: return "Partially Checked";
    }
    return {};
}

TCheckBox508Manager::TCheckBox508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TCheckBox>("TCheckBox"),
                                  zelt::ManagedTypes({mtComponentName, mtInstructions, mtState, mtStateChange}),
                                  false) {}

std::string TCheckBox508Manager::GetComponentName(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxComponentName(box->AllowGrayed()) : std::string();
}

std::string TCheckBox508Manager::GetInstructions(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxInstructionMessage(box->Checked()) : std::string();
}

std::string TCheckBox508Manager::GetState(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxStateText(box->State()) : std::string();
}

TQZ508EditManager::TQZ508EditManager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TEdit>("TEdit"), zelt::ManagedTypes({mtValue}), true) {}

std::string TQZ508EditManager::GetValue(ui::TWinControl* Component) {
    return Component ? Component->Text() : std::string();
}

TQZ508ComboManager::TQZ508ComboManager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TComboBox>("TComboBox"), zelt::ManagedTypes({mtValue}),
                                  true) {}

std::string TQZ508ComboManager::GetValue(ui::TWinControl* Component) {
    return Component ? Component->Text() : std::string();
}

ui::HWND CustomComboAlternateHandle(ui::TWinControl* Component) {
    // the layer's combo box is one window, which is its edit window too
    return Component ? Component->Handle() : 0;
}

void RegisterStandardDelphiComponents() {
    RegisterAlternateHandleComponent(TControlClass::Of<ui::TCustomComboBox>("TCustomCombo"),
                                     &CustomComboAlternateHandle);
    RegisterManagedComponentClass(std::make_unique<TCheckBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQZ508EditManager>());
    RegisterManagedComponentClass(std::make_unique<TQZ508ComboManager>());
}

bool HasAnotherAccessibilityManager(const rtl::TComponent* Root, const rtl::TComponent* AComponent) {
    if (!AComponent) return false;
    for (int i = 0; i < AComponent->ComponentCount(); ++i) {
        const rtl::TComponent* owned = AComponent->Components(i);
        if (owned != Root && dynamic_cast<const TQZ508AccessibilityManager*>(owned)) return true;
        if (HasAnotherAccessibilityManager(Root, owned)) return true;
    }
    return false;
}

void QZ508ComponentCreationCheck(rtl::TComponent* AComponent, rtl::TComponent* AOwner,
                                 bool AllowDataModules, bool ManagerRequired) {
    const std::string className = AComponent->ClassName();
    if (!AOwner)
        throw EQZ508AccessibilityException("Cannot create a " + className + " component without an owner");
    if (auto* form = dynamic_cast<ui::TCustomForm*>(AOwner)) {
        // the manager-required rule is a designer rule; the program has no designer
        if (!ManagerRequired && HasAnotherAccessibilityManager(AComponent, form))
            throw EQZ508AccessibilityException(form->ClassName() + " alread has a " + className +
                                               " component");
        return;
    }
    throw EQZ508AccessibilityException(className + " component can only be added to a " +
                                       (AllowDataModules ? "Form or a Data Module" : "Form"));
}

void QZ508ComponentDestructionCheck(rtl::TComponent*) {}

}  // namespace zelt
