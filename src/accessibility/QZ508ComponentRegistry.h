// The process-wide registry of the controls the forms' managers know, while screen-reader support
// is active: it maps the windows the reader asks about to their controls, answers the reader's
// data requests through the adapters, and tells the reader when the caption, current item or
// state of the control it last asked about changed after a key or mouse message.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "accessibility/QZ508AccessibilityManager.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/Types.h"

namespace ui {
class TTimer;
}

namespace zelt {

class TQZ508AccessibilitySystem;

// What the registry knows of one control: its manager, its window, and its adapter.
class TComponentHelper {
public:
    TComponentHelper(ui::TWinControl* Component, TQZ508AccessibilityManager* Manager)
        : FComponent(Component), FManager(Manager) {}
    ui::TWinControl* Component() const { return FComponent; }
    TQZ508AccessibilityManager* Manager() const { return FManager; }
    ui::HWND Handle() const { return FHandle; }

    // The adapter in use: the control's own from its item, else the class-bound one.
    void InitializeComponentManager();
    // Each answer adds its bit to Bits when it is not empty.
    std::string GetCaption(int32_t& Bits);
    std::string GetComponentName(int32_t& Bits);
    std::string GetInstructions(int32_t& Bits);
    std::string GetItemInstructions(int32_t& Bits);
    std::string GetValue(int32_t& Bits);
    std::string GetData(const std::string& Value, int32_t& Bits);
    std::string GetState(int32_t& Bits);
    uint64_t GetItem();
    bool ManageCaption();
    bool ManageComponentName();
    bool ManageItemInstructions();
    bool ManageValue();
    bool ManageData();
    bool MonitorForItemChange();
    bool MonitorForStateChange();
    // No adapter: the reader reads the control in its own way.
    bool StandardComponent() const { return FComponentManager == nullptr; }

private:
    friend class TQZGlobalComponentRegistry;
    ui::TWinControl* FComponent;
    TQZ508AccessibilityManager* FManager;
    ui::HWND FHandle = 0;
    TQZ508ManagedComponentClass* FManagedClassData = nullptr;
    TQZ508ComponentManager* FComponentManager = nullptr;
};

// The registry's memory of the window last asked about.
struct TComponentData {
    ui::HWND Handle = 0;
    bool CaptionQueried = false, ValueQueried = false, StateQueried = false, ItemInstrQueried = false;
    std::string Caption;
    uint64_t Item = 0;
    std::string State;
    std::string ItemInstructions;  // "^" + text + "^" + text + "^" ...
};

class TQZGlobalComponentRegistry {
public:
    // Adds its handler to the reader, and its hooks.
    explicit TQZGlobalComponentRegistry(TQZ508AccessibilitySystem& System);
    ~TQZGlobalComponentRegistry();
    TQZGlobalComponentRegistry(const TQZGlobalComponentRegistry&) = delete;
    TQZGlobalComponentRegistry& operator=(const TQZGlobalComponentRegistry&) = delete;

    void RegisterComponent(ui::TWinControl* Component, TQZ508AccessibilityManager* Manager);
    void UnregisterComponent(ui::TWinControl* Component);
    bool IsRegistered(ui::TWinControl* Component) const { return FComponentRegistry.count(Component) != 0; }

    // The helper of a shown window, looking windows up again when it is unknown.
    TComponentHelper* GetComponentHelper(ui::HWND WindowHandle);
    // The window a control stands for, 0 while it has none it can show.
    ui::HWND GetComponentHandle(ui::TWinControl* Component);
    // Controls still waiting for a window.
    int PendingCount() const { return static_cast<int>(FHandlesPending.size()); }
    ui::TTimer* PendingRecheckTimer() const { return FPendingRecheckTimer.get(); }
    void CheckPendingList();

    // One data request of the reader (the handler given to the router).
    void ComponentDataNeededEvent(ui::HWND WindowHandle, int32_t& DataStatus, const char16_t*& Caption,
                                  const char16_t*& Value, const char16_t*& Data,
                                  const char16_t*& ControlType, const char16_t*& State,
                                  const char16_t*& Instructions, const char16_t*& ItemInstructions);
    // The change notice for the window last asked about.
    void CheckForChangeEvent();
    const TComponentData& ComponentData() const { return FComponentData; }

    // Gives the control's class's name queries to the platform's accessibility, or takes them back.
    void RegisterMSAA(ui::TWinControl* Component);
    void UnregisterMSAA(ui::TWinControl* Component);

private:
    void UpdateHandles();
    void MessageSeen();

    TQZ508AccessibilitySystem& FSystem;
    std::map<ui::TWinControl*, std::unique_ptr<TComponentHelper>> FComponentRegistry;
    std::map<ui::HWND, TComponentHelper*> FHandlesXREF;
    std::map<ui::TWinControl*, TComponentHelper*> FHandlesPending;
    std::unique_ptr<ui::TTimer> FPendingRecheckTimer;
    TComponentData FComponentData;
    std::u16string FAnswer[7];  // the texts handed to the reader, alive until it has them
    bool FDestroying = false;
    bool FCheckingPendingList = false;
    bool FCanCheckEvent = true;
    bool FCheckQueued = false;
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);  // queued checks see it gone
    ui::THookHandle FKeyboardHook = 0;
    ui::THookHandle FMouseHook = 0;
};

}  // namespace zelt
