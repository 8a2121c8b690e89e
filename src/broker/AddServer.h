// The small "Add Server" window of the server chooser: an address and a port number.
#pragma once

#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

class TfrmAddServer : public ui::TForm {
public:
    explicit TfrmAddServer(rtl::TComponent* AOwner);

    ui::TLabel* lblAddress;
    ui::TEdit* edtAddress;
    ui::TLabel* lblPort;
    ui::TEdit* edtPort;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    // What was typed: the address as it stands, the port as a number (0 when it is none).
    std::string Address() const;
    int PortNumber() const;
};

// Shows the window; on OK answers true with what was typed.
bool AskNewServer(std::string& Address, int& Port);

}  // namespace zelt
