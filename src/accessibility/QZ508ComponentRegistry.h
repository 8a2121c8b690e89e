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
class TQZGlobalComponentRegistry;

// What the registry knows of one control: its manager, its window, and its adapter.
class TComponentHelper {
public:
    TComponentHelper(TQZGlobalComponentRegistry& Registry, ui::TWinControl* Component,
                     TQZ508AccessibilityManager* Manager)
        : FRegistry(Registry), FComponent(Component), FManager(Manager) {}
    ui::TWinControl* Component() const { return FComponent; }
    TQZ508AccessibilityManager* Manager() const { return FManager; }
    ui::HWND Handle() const { return FHandle; }

    TQZ508ComponentAccessibility* FieldObject() const { return FFieldObject; }
    TQZ508ComplexComponentManager* ComplexManager() const { return FComplexManager; }
    // The helper that answers one kind of question for this control, when its adapter redirects.
    TComponentHelper* RedirectedHelper() const { return FRedirectedHelper; }
    TManagedType RedirectedHelperType() const { return FRedirectedHelperType; }

    // The adapter in use: the control's own from its item, else the class-bound one; then the
    // redirection the adapter asks for, when its target can be asked.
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
    bool ManageInstructions();
    bool ManageItemInstructions();
    bool ManageValue();
    bool ManageData();
    bool MonitorForItemChange();
    bool MonitorForStateChange();
    // Neither adapter nor override: the reader reads the control in its own way.
    bool StandardComponent() const { return FComponentManager == nullptr && FFieldObject == nullptr; }

private:
    friend class TQZGlobalComponentRegistry;
    // The helper answering questions of the kind, this one or its redirection's target.
    TComponentHelper* For(TManagedType Kind);

    TQZGlobalComponentRegistry& FRegistry;
    ui::TWinControl* FComponent;
    TQZ508AccessibilityManager* FManager;
    ui::HWND FHandle = 0;
    TQZ508ManagedComponentClass* FManagedClassData = nullptr;
    TQZ508ComponentManager* FComponentManager = nullptr;
    TQZ508ComponentAccessibility* FFieldObject = nullptr;
    TQZ508ComplexComponentManager* FComplexManager = nullptr;
    TComponentHelper* FRedirectedHelper = nullptr;
    TManagedType FRedirectedHelperType = mtNone;
    bool FInitializing = false;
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
    // Binds an override to a registered control, or keeps it until the control is registered.
    void RegisterFieldObject(ui::TWinControl* Component, TQZ508ComponentAccessibility* FieldObject, bool Adding);
    TQZ508ComponentAccessibility* GetFieldObject(ui::TWinControl* Component) const;
    TComponentHelper* HelperOf(ui::TWinControl* Component) const;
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
    std::map<ui::TWinControl*, TQZ508ComponentAccessibility*> FPendingFieldObjects;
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
