// Names the platform's accessibility reports for controls and their items, composed from query
// procedures the program registers for a control: the control's own name, and each item's name
// by its index.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"

namespace zelt {

// The query procedures of one control.
struct TMSAAServer {
    ui::TWinControl* Component = nullptr;
    std::vector<TQZ508ListQueryProc> ListProcs;
    std::vector<TQZ508QueryProc> Procs;
    // The name of item Index (0-based); empty beyond the items.
    std::string ItemName(int Index) const;
    // The control's own name.
    std::string ControlName() const;
};

// Every control with registered queries; a control that goes takes its server with it.
struct TQZ508MSAAServers {
    TQZ508MSAAServers();
    ~TQZ508MSAAServers();
    std::map<ui::TWinControl*, TMSAAServer> Servers;
    std::unique_ptr<rtl::TComponent> Notifier;
};

// Each does nothing for a null control; a procedure is listed once; the last one taken off
// ends the control's annotation.
void RegisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc);
void UnregisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc);
void RegisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc);
void UnregisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc);

}  // namespace zelt
