#include "accessibility/QZ508AccessibilityStart.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"

namespace zelt {

void StartAccessibility() {
    TQZ508AccessibilitySystem& system = AccessibilitySystem();
    system.ScreenReaderSystemActive();
    RegisterStandardDelphiComponents();
    system.ApplicationInitialized();
}

}  // namespace zelt
