#include "broker/Rpcconf1.h"

#include "broker/AddServer.h"
#include "broker/RpcNet.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

std::string gHostFileFolder;  // empty: the system's

}  // namespace

std::string HostFileLocation() { return gHostFileFolder.empty() ? "/etc" : gHostFileFolder; }

void SetHostFileLocation(const std::string& Folder) {
    gHostFileFolder = Folder;
    while (gHostFileFolder.size() > 1 && gHostFileFolder.back() == '/') gHostFileFolder.pop_back();
}

bool IsIPAddress(const std::string& Text) {
    for (char c : Text)
        if (c != '.' && (c < '0' || c > '9')) return false;
    return true;
}

std::string GetServerIP(const std::string& ServerName) {
    if (IsIPAddress(ServerName)) return ServerName;
    return ResolveServerName(ServerName);
}

// ---- "Connect To"

TrpcConfig::TrpcConfig(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("rpcConfig");
    SetCaption("Connect To");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(360, 180);

    cboServers = rtl::Create<ui::TComboBox>(this);
    cboServers->SetName("cboServers");
    cboServers->SetParent(this);
    cboServers->SetStyle(ui::csDropDownList);
    cboServers->SetBounds(12, 12, 336, 21);
    cboServers->OnClick = [this](rtl::TObject*) { SelectEntry(cboServers->ItemIndex()); };
    cboServers->OnDblClick = cboServers->OnClick;

    auto field = [this](const char* labelName, const char* caption, const char* editName, int top,
                        ui::TLabel*& label, ui::TEdit*& edit) {
        label = rtl::Create<ui::TLabel>(this);
        label->SetName(labelName);
        label->SetParent(this);
        label->SetBounds(12, top + 3, 76, 16);
        label->SetCaption(caption);
        edit = rtl::Create<ui::TEdit>(this);
        edit->SetName(editName);
        edit->SetParent(this);
        edit->SetBounds(92, top, 256, 21);
        edit->SetReadOnly(true);
        label->SetFocusControl(edit);
    };
    field("lblName", "Name:", "edtName", 44, lblName, edtName);
    field("lblIP", "IP Address:", "edtIP", 72, lblIP, edtIP);
    field("lblPort", "Port:", "edtPort", 100, lblPort, edtPort);

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = rtl::Create<ui::TButton>(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 140, 75, 25);
        return b;
    };
    btnOK = button("btnOK", "OK", 111);
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnOK->SetEnabled(false);
    btnCancel = button("btnCancel", "Cancel", 192);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnNew = button("btnNew", "New", 273);
    btnNew->OnClick = [this](rtl::TObject*) { AddNewServer(); };
}

void TrpcConfig::DoCreate() {
    ui::TForm::DoCreate();
    FServerList.PopulateFromBrokerRegistry();
    std::unique_ptr<TNetPlaceList> merged = BuildServerList();
    for (int i = 0; i < FServerList.Count(); ++i) {
        TNetPlace& place = FServerList.GetByIdx(i);
        if (!place.IP().empty()) continue;
        if (const TNetPlace* known = merged->GetByTitle(place.Title())) place.SetIP(known->IP());
    }
    for (int i = 0; i < FServerList.Count(); ++i)
        cboServers->Items()->Add(FServerList.GetByIdx(i).DisplayText());
    SelectEntry(FServerList.Count() > 0 ? 0 : -1);
}

void TrpcConfig::SelectEntry(int Index) {
    const unsigned selection = ++FSelections;
    if (Index < 0 || Index >= FServerList.Count()) {
        cboServers->SetItemIndex(-1);
        TNetPlace none;
        FChosen.Assign(none);
        edtName->SetText("");
        edtIP->SetText("");
        edtPort->SetText("");
        btnOK->SetEnabled(false);
        return;
    }
    cboServers->SetItemIndex(Index);
    TNetPlace chosen;
    chosen.Assign(FServerList.GetByIdx(Index));
    if (chosen.IP().empty()) {
        // The window keeps answering its user while the name is looked up: OK waits for the
        // answer, and when another entry was chosen meanwhile, that one is what the window shows.
        btnOK->SetEnabled(false);
        std::string address = GetServerIP(chosen.Title());
        if (selection != FSelections) return;
        chosen.SetIP(address);
    }
    FChosen.Assign(chosen);
    ShowChosen();
}

void TrpcConfig::ShowChosen() {
    edtName->SetText(FChosen.Title());
    edtIP->SetText(FChosen.IP());
    edtPort->SetText(rtl::IntToStr(FChosen.Port()));
    btnOK->SetEnabled(true);
}

void TrpcConfig::AddNewServer() {
    std::string address;
    int port = 0;
    if (!AskNewServer(address, port)) return;
    const int index = FServerList.Add(std::make_unique<TNetPlace>(address, "", port));
    // a write that fails leaves the list as the user's key holds it
    rtl::TScopeExit unwritten([&] { FServerList.Delete(index); });
    FServerList.WriteToBrokerRegistry();
    unwritten.Release();
    cboServers->Items()->Add(FServerList.GetByIdx(index).DisplayText());
    SelectEntry(index);
}

void TrpcConfig::DoClose(ui::TCloseAction& Action) {
    ui::TForm::DoClose(Action);
    FServerList.Clear();
    cboServers->Clear();
    edtName->SetText("");
    edtIP->SetText("");
    edtPort->SetText("");
}

ui::TModalResult GetServerInfo(std::string& Server, std::string& Port) {
    std::unique_ptr<TrpcConfig> window = rtl::CreateUnique<TrpcConfig>(nullptr);
    ui::TModalResult result = window->ShowModal();
    if (result == ui::mrOk) {
        Server = window->Chosen().IP();
        Port = rtl::IntToStr(window->Chosen().Port());
    }
    return result;
}

}  // namespace zelt
