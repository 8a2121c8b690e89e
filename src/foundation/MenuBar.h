// A tool bar that shows a main menu: one button per top-level item, dropping its sub-items down.
#pragma once

#include "platform/ui/Menus.h"
#include "platform/ui/ToolBar.h"

namespace zelt {

class TMenuBar : public ui::TToolBar {
public:
    explicit TMenuBar(rtl::TComponent* AOwner);
    ~TMenuBar() override;
    ui::TMainMenu* Menu() const { return FMenu; }
    // Frees the buttons of the old menu and makes one for each top-level item of the new one.
    void SetMenu(ui::TMainMenu* Value);

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    ui::TMainMenu* FMenu = nullptr;
};

}  // namespace zelt
