// The per-form accessibility manager: a component on every form that keeps what a screen reader
// is to hear for each of the form's controls. While screen-reader support is not part of the
// program it keeps nothing; forms already carry it so that nothing changes for them when it does.
#pragma once

#include "platform/rtl/Component.h"

namespace zelt {

class TQZ508AccessibilityManager : public rtl::TComponent {
public:
    explicit TQZ508AccessibilityManager(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
    // Takes in the controls a form built at run time.
    void RefreshComponents() {}
};

}  // namespace zelt
