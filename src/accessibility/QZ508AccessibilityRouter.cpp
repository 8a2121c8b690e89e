#include "accessibility/QZ508AccessibilityRouter.h"

namespace zelt {

bool ScreenReaderSystemActive() {
    return false;  // no plug-in can be linked: there is no link to one in the program yet
}

TQZ508ScreenReader* GetScreenReader() {
    static TNullScreenReader reader;
    return &reader;
}

void SpecifyFormIsNotADialog(const std::string& /*FormClassName*/) {
    // recorded for the router only, which exists only while support is active
}

}  // namespace zelt
