/*
 * Brings screen-reader support up in one fixed sequence: the system and its reader come first,
 * then the form class names and the component adapters, and last the notice that the application
 * is initialized.
 */
#include "accessibility/QZ508AccessibilityStart.h"

#include "accessibility/QBCtrlsQZ508Compatibility.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"

namespace zelt {

void StartAccessibility() {
    TQZ508AccessibilitySystem& system = AccessibilitySystem();
    system.ScreenReaderSystemActive();
    system.GetScreenReader();
    system.SetFormClassNames(UnitFormClassNames());
    for (const std::string& name : UnitNonDialogClassNames()) system.SpecifyFormIsNotADialog(name);
    RegisterStandardComponents();
    RegisterQBComponents();
    system.ApplicationInitialized();
}

}  // namespace zelt
