/*
 * Hands what the units and controls registered to the one shared accessibility system, taken by
 * reference, in a fixed sequence whose last step is the application's initialisation.
 */
#include "controls/QZ508AccessibilityStart.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"
#include "controls/QBCtrlsQZ508Compatibility.h"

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
