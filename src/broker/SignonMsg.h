// The sign-on message window: the host's message lines after sign-on, and a Close button kept
// in the middle of the window's foot.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmSignonMsg : public ui::TForm {
public:
    explicit TfrmSignonMsg(rtl::TComponent* AOwner);

    ui::TMemo* memMessage;
    ui::TButton* btnClose;

private:
    void CenterCloseButton();
};

void ShowSignonMessage(const std::vector<std::string>& Lines);

}  // namespace zelt
