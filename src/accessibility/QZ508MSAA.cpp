#include "accessibility/QZ508MSAA.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Hears of annotated controls that are destroyed.
class TMSAANotifier : public rtl::TComponent {
public:
    explicit TMSAANotifier(TQZ508MSAAServers& Servers)
        : rtl::TComponent(nullptr), FServers(Servers) {}

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
        rtl::TComponent::Notification(AComponent, Operation);
        if (Operation != rtl::opRemove) return;
        for (auto it = FServers.Servers.begin(); it != FServers.Servers.end(); ++it)
            if (static_cast<rtl::TComponent*>(it->first) == AComponent) {
                ui::ClearAccessibleNames(it->first);
                FServers.Servers.erase(it);
                return;
            }
    }

private:
    TQZ508MSAAServers& FServers;
};

// How many items a control shows as child elements; -1 when the control has no item list.
int ItemCountOf(ui::TWinControl* Component) {
    if (auto* view = dynamic_cast<ui::TListView*>(Component)) return view->Items()->Count();
    if (auto* list = dynamic_cast<ui::TCustomListBox*>(Component)) return list->Items()->Count();
    if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(Component)) return combo->Items()->Count();
    return -1;
}

void Publish(TMSAAServer& Server) {
    ui::TWinControl* control = Server.Component;
    auto& servers = AccessibilitySystem().MSAAServers();
    ui::TAccessibleNames names;
    if (!Server.Procs.empty())
        names.ControlName = [&servers, control] {
            auto found = servers.Servers.find(control);
            return found == servers.Servers.end() ? std::string() : found->second.ControlName();
        };
    if (!Server.ListProcs.empty() && ItemCountOf(control) >= 0) {
        names.ItemCount = [control] { return ItemCountOf(control); };
        names.ItemName = [&servers, control](int Index) {
            auto found = servers.Servers.find(control);
            return found == servers.Servers.end() ? std::string() : found->second.ItemName(Index);
        };
    }
    ui::SetAccessibleNames(control, std::move(names));
}

TMSAAServer* ServerFor(ui::TWinControl* Component) {
    auto& servers = AccessibilitySystem().MSAAServers();
    auto found = servers.Servers.find(Component);
    if (found != servers.Servers.end()) return &found->second;
    TMSAAServer& server = servers.Servers[Component];
    server.Component = Component;
    servers.Notifier->FreeNotification(Component);
    return &server;
}

void DropIfEmpty(TMSAAServer& Server) {
    auto& servers = AccessibilitySystem().MSAAServers();
    if (!Server.ListProcs.empty() || !Server.Procs.empty()) {
        Publish(Server);
        return;
    }
    ui::TWinControl* control = Server.Component;
    ui::ClearAccessibleNames(control);
    servers.Notifier->RemoveFreeNotification(control);
    servers.Servers.erase(control);
}

}  // namespace

std::string TMSAAServer::ItemName(int Index) const {
    const int count = ItemCountOf(Component);
    std::string text;
    if (Index < 0 || (count >= 0 && Index >= count)) return text;
    for (TQZ508ListQueryProc proc : ListProcs) proc(Component, Index, text);
    return text;
}

std::string TMSAAServer::ControlName() const {
    std::string text;
    for (TQZ508QueryProc proc : Procs) proc(Component, text);
    return text;
}

TQZ508MSAAServers::TQZ508MSAAServers() : Notifier(std::make_unique<TMSAANotifier>(*this)) {}

TQZ508MSAAServers::~TQZ508MSAAServers() {
    for (auto& [control, server] : Servers) {
        ui::ClearAccessibleNames(control);
        Notifier->RemoveFreeNotification(control);
    }
    Servers.clear();
}

void RegisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc) {
    if (!Component || !Proc) return;
    TMSAAServer* server = ServerFor(Component);
    if (std::find(server->ListProcs.begin(), server->ListProcs.end(), Proc) ==
        server->ListProcs.end())
        server->ListProcs.push_back(Proc);
    Publish(*server);
}

void UnregisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc) {
    if (!Component) return;
    auto& servers = AccessibilitySystem().MSAAServers();
    auto found = servers.Servers.find(Component);
    if (found == servers.Servers.end()) return;
    auto& procs = found->second.ListProcs;
    procs.erase(std::remove(procs.begin(), procs.end(), Proc), procs.end());
    DropIfEmpty(found->second);
}

void RegisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc) {
    if (!Component || !Proc) return;
    TMSAAServer* server = ServerFor(Component);
    if (std::find(server->Procs.begin(), server->Procs.end(), Proc) == server->Procs.end())
        server->Procs.push_back(Proc);
    Publish(*server);
}

void UnregisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc) {
    if (!Component) return;
    auto& servers = AccessibilitySystem().MSAAServers();
    auto found = servers.Servers.find(Component);
    if (found == servers.Servers.end()) return;
    auto& procs = found->second.Procs;
    procs.erase(std::remove(procs.begin(), procs.end(), Proc), procs.end());
    DropIfEmpty(found->second);
}

}  // namespace zelt
