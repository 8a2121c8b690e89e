// The sign-on message window: the host's message lines after sign-on, and a Close button kept
// in the middle of the window's foot.
#pragma once

#include <string>
#include <vector>

#include "broker/JQWRich20.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
}  // namespace ui

namespace zelt {

class TfrmSignonMsg : public ui::TForm {
public:
    explicit TfrmSignonMsg(rtl::TComponent* AOwner);

    TJQWRichEdit* memMessage;  // the host's message, its web addresses as links
    ui::TButton* btnClose;

private:
    void CenterCloseButton();
};

void ShowSignonMessage(const std::vector<std::string>& Lines);

}  // namespace zelt
