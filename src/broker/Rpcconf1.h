// The server chooser "Connect To": the user's servers with addresses from the hosts file, adding
// a server, and the address helpers the broker uses when no server was given.
#pragma once

#include <memory>
#include <string>

#include "broker/uNetPlace.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

// The folder of the hosts file, without a trailing "/": "/etc" unless a test put another.
std::string HostFileLocation();
// Empty puts the system's folder back.
void SetHostFileLocation(const std::string& Folder);

// True when every character is a digit or "." (also for an empty text).
bool IsIPAddress(const std::string& Text);
// The name itself when it reads as an address, else the address it resolves to (RpcNet), which
// is "Unknown!" for a name that does not resolve.
std::string GetServerIP(const std::string& ServerName);

// "Connect To": the user's servers in a drop-down list; the entry chosen shows its name, address
// (resolved when the list has none) and port; New adds a server to the user's list.
class TrpcConfig : public ui::TForm {
public:
    explicit TrpcConfig(rtl::TComponent* AOwner);

    ui::TComboBox* cboServers;
    ui::TLabel* lblName;
    ui::TEdit* edtName;
    ui::TLabel* lblIP;
    ui::TEdit* edtIP;
    ui::TLabel* lblPort;
    ui::TEdit* edtPort;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnNew;

    // The user's entries, each address completed from the merged list.
    TNetPlaceList& ServerList() { return FServerList; }
    // A copy of the entry last chosen, its address resolved.
    const TNetPlace& Chosen() const { return FChosen; }

    // Shows entry Index (-1: none) as chosen.
    void SelectEntry(int Index);
    // New: asks for a server in "Add Server" and adds it to the list and the user's key. A list
    // that cannot be written raises rtl::ERegistryException and keeps the server out.
    void AddNewServer();

protected:
    void DoCreate() override;
    void DoClose(ui::TCloseAction& Action) override;

private:
    void ShowChosen();

    TNetPlaceList FServerList;
    TNetPlace FChosen;
    unsigned FSelections = 0;  // a lookup's answer is only shown for the selection it was made for
};

// Shows "Connect To"; on OK, Server := the chosen entry's address and Port := its port. Cancel
// leaves both as they were. Answers the window's modal result.
ui::TModalResult GetServerInfo(std::string& Server, std::string& Port);

}  // namespace zelt
