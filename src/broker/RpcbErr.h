// The broker's error window: a caption, the text in a memo, and OK. During the interactive
// sign-on it is also the program's exception handler.
#pragma once

#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmErrMsg : public ui::TForm {
public:
    explicit TfrmErrMsg(rtl::TComponent* AOwner);

    // Shows an exception's message in the window; fits the application's exception event.
    static void RPCBShowException(rtl::TObject* Sender, const rtl::Exception& E);

    ui::TMemo* memMessage;
    ui::TButton* butOK;
};

// Shows the text modally under the caption.
void ShowErrorWindow(const std::string& Caption, const std::string& Text);

}  // namespace zelt
