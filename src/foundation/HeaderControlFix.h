// Makes a header control's section clicks reach its OnSectionClick event through the control's
// message chain.
#pragma once

#include "foundation/QZUtils.h"
#include "platform/ui/HeaderControl.h"

namespace zelt {

class THeaderControl2006BugFixer : public rtl::TComponent {
public:
    explicit THeaderControl2006BugFixer(ui::THeaderControl* HeaderControl);
    ~THeaderControl2006BugFixer() override;
    ui::THeaderControl* HeaderControl() const { return FHeaderControl; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void HeaderMessage(ui::TMessage& Message, bool& Handled);
    ui::THeaderControl* FHeaderControl;
};

// Serves the header control until it is freed (the fixer then frees itself).
void FixHeaderControl2006Bug(ui::THeaderControl* HeaderControl);

}  // namespace zelt
