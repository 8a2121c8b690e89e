/*
 * Control takes three paths through this code. Registration gives each control a helper and files
 * it under its window handle, or on a pending list that a timer retries. A data request finds the
 * helper by handle, lets it settle its adapter and redirection, collects the texts and remembers
 * them as a baseline. Keyboard and mouse hooks queue a check that asks the same helper again and
 * sends the plugin what differs from that baseline. The component map owns the helpers while the
 * other maps hold plain pointers to them, so an entry has to leave those before its helper is
 * destroyed.
 */
#include "accessibility/QZ508ComponentRegistry.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508MSAA.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

namespace zelt {

namespace {

constexpr unsigned kPendingRecheckInterval = 500;

// False for a zero handle, a destroyed window, a window with no control behind it and a control
// that is not showing. Callers repeat the test after running adapter code or handlers, since those
// may close or hide the window.
bool WindowUsable(ui::HWND Handle) {
    if (!Handle || !ui::IsWindow(Handle)) return false;
    ui::TWinControl* control = ui::FindControl(Handle);
    return control && control->IsShowing();
}

// The name queries registered for the control's class, given to the platform's accessibility.
const TMSAAData* MSAADataOf(TQZ508AccessibilitySystem& System, ui::TWinControl* Component) {
    // The first matching entry wins, so with overlapping classes the order of MSAAQueryClasses
    // decides.
    for (const auto& entry : System.Adapters().MSAAQueryClasses)
        if (entry.MSAAClass.InheritedBy(Component)) return &entry;
    return nullptr;
}

}  // namespace

// Does nothing for a class without an entry. An entry with both procedures is registered through
// Proc alone.
void TQZGlobalComponentRegistry::RegisterMSAA(ui::TWinControl* Component) {
    const TMSAAData* data = MSAADataOf(FSystem, Component);
    if (!data) return;
    if (data->Proc)
        RegisterMSAAComponentQueryProc(Component, data->Proc);
    else if (data->ListProc)
        RegisterMSAAComponentListQueryProc(Component, data->ListProc);
}

// Looks the entry up again and picks Proc before ListProc just as RegisterMSAA does. The two
// choices have to stay alike, or a procedure would be taken back through the wrong call.
void TQZGlobalComponentRegistry::UnregisterMSAA(ui::TWinControl* Component) {
    const TMSAAData* data = MSAADataOf(FSystem, Component);
    if (!data) return;
    if (data->Proc)
        UnregisterMSAAComponentQueryProc(Component, data->Proc);
    else if (data->ListProc)
        UnregisterMSAAComponentListQueryProc(Component, data->ListProc);
}

// --- Helper ---------------------------------------------------------------------------------------

TComponentHelper* TComponentHelper::For(TManagedType Kind) {
    // With a redirection of type mtValue, For(mtValue) gives the target while For(mtCaption) gives
    // this helper. Callers compare the result with this to decide whether to pass the question on.
    return FRedirectedHelper && FRedirectedHelperType == Kind ? FRedirectedHelper : this;
}

// Has to run before the helper is questioned, because the getters use the adapter and redirection
// it leaves behind. Both are worked out anew on each call, so a changed item or a target hidden in
// the meantime is noticed.
void TComponentHelper::InitializeComponentManager() {
    TQZ508ComponentManager* own = nullptr;
    if (FManager)
        if (TQZ508AccessibilityItem* item = FManager->FindItem(FComponent, false))
            own = item->ComponentManager();
    // Both may be null. The control then has no adapter, and its answers can come from the field
    // object or the manager's inquiry.
    FComponentManager = own ? own : static_cast<TQZ508ComponentManager*>(FManagedClassData);
    FRedirectedHelper = nullptr;
    FRedirectedHelperType = mtNone;
    if (!FComponentManager || FInitializing || !FComponentManager->RedirectsComponent(FComponent)) return;
    TManagedType kind = mtNone;
    ui::TWinControl* target = FComponentManager->Redirect(FComponent, kind);
    // Without a visible target other than the control itself, this helper goes on answering every
    // kind of question.
    if (!target || target == FComponent || !target->Visible()) return;
    // The target is found through its window, so one that is unregistered or has no usable window
    // yields null and the redirection is dropped.
    TComponentHelper* helper = FRegistry.GetComponentHelper(FRegistry.GetComponentHandle(target));
    if (!helper || helper == this) return;
    FInitializing = true;  // a target that redirects back is not followed round
    helper->InitializeComponentManager();
    FInitializing = false;
    FRedirectedHelper = helper;
    FRedirectedHelperType = kind;
}

// Sources are tried in order: the manager's inquiry, the field object's fixed caption, then the
// adapter. A later source is asked only while the text is still empty.
std::string TComponentHelper::GetCaption(int32_t& Bits) {
    if (TComponentHelper* other = For(mtCaption); other != this) return other->GetCaption(Bits);
    std::string text = FManager ? FManager->ScreenReaderInquiry(FComponent) : std::string();
    if (text.empty()) {
        if (FFieldObject && !FFieldObject->Caption.empty())
            text = FFieldObject->Caption;
        else if (FComponentManager && FComponentManager->ManageCaption(FComponent))
            text = FComponentManager->GetCaption(FComponent);
    }
    // The handler runs whether or not a text was found and can replace or clear it. The bit is
    // therefore set after it, from the final text.
    if (FFieldObject && FFieldObject->OnCaptionQuery) FFieldObject->OnCaptionQuery(FFieldObject, text);
    if (!text.empty()) Bits |= DATA_CAPTION;
    return text;
}

// Same order as GetCaption but without the manager's inquiry. The bit is DATA_CONTROL_TYPE, as the
// component name is what answers a control type request.
std::string TComponentHelper::GetComponentName(int32_t& Bits) {
    if (TComponentHelper* other = For(mtComponentName); other != this) return other->GetComponentName(Bits);
    std::string text;
    if (FFieldObject && !FFieldObject->ComponentName.empty())
        text = FFieldObject->ComponentName;
    else if (FComponentManager && FComponentManager->ManageComponentName(FComponent))
        text = FComponentManager->GetComponentName(FComponent);
    if (FFieldObject && FFieldObject->OnComponentNameQuery) FFieldObject->OnComponentNameQuery(FFieldObject, text);
    if (!text.empty()) Bits |= DATA_CONTROL_TYPE;
    return text;
}

std::string TComponentHelper::GetInstructions(int32_t& Bits) {
    if (TComponentHelper* other = For(mtInstructions); other != this) return other->GetInstructions(Bits);
    std::string text;
    // A fixed text on the field object hides the adapter's, which is then not asked at all.
    if (FFieldObject && !FFieldObject->Instructions.empty())
        text = FFieldObject->Instructions;
    else if (FComponentManager && FComponentManager->ManageInstructions(FComponent))
        text = FComponentManager->GetInstructions(FComponent);
    if (FFieldObject && FFieldObject->OnInstructionsQuery) FFieldObject->OnInstructionsQuery(FFieldObject, text);
    if (!text.empty()) Bits |= DATA_INSTRUCTIONS;
    return text;
}

std::string TComponentHelper::GetItemInstructions(int32_t& Bits) {
    if (TComponentHelper* other = For(mtItemInstructions); other != this) return other->GetItemInstructions(Bits);
    std::string text;
    if (FFieldObject && !FFieldObject->ItemInstructions.empty())
        text = FFieldObject->ItemInstructions;
    else if (FComponentManager && FComponentManager->ManageItemInstructions(FComponent))
        text = FComponentManager->GetItemInstructions(FComponent);
    if (FFieldObject && FFieldObject->OnItemInstructionsQuery)
        FFieldObject->OnItemInstructionsQuery(FFieldObject, text);
    if (!text.empty()) Bits |= DATA_ITEM_INSTRUCTIONS;
    return text;
}

// The field object has no fixed value to offer, so its handler starts from the adapter's value, or
// from an empty text if there is none.
std::string TComponentHelper::GetValue(int32_t& Bits) {
    if (TComponentHelper* other = For(mtValue); other != this) return other->GetValue(Bits);
    std::string text;
    if (FComponentManager && FComponentManager->ManageValue(FComponent))
        text = FComponentManager->GetValue(FComponent);
    if (FFieldObject && FFieldObject->OnValueQuery) FFieldObject->OnValueQuery(FFieldObject, text);
    if (!text.empty()) Bits |= DATA_VALUE;
    return text;
}

// Value is the text the caller has just read for the control, and the adapter receives it as
// context. Field objects have no say here: without an adapter that manages data the answer is
// empty.
std::string TComponentHelper::GetData(const std::string& Value, int32_t& Bits) {
    if (TComponentHelper* other = For(mtData); other != this) return other->GetData(Value, Bits);
    std::string text;
    if (FComponentManager && FComponentManager->ManageData(FComponent))
        text = FComponentManager->GetData(FComponent, Value);
    if (!text.empty()) Bits |= DATA_DATA;
    return text;
}

std::string TComponentHelper::GetState(int32_t& Bits) {
    if (TComponentHelper* other = For(mtState); other != this) return other->GetState(Bits);
    std::string text;
    try {
        // The adapter has to both monitor and manage the state before it is read.
        // MonitorForStateChange below applies the same pair of tests, so a state that can be
        // reported is also one that is watched.
        if (FComponentManager && FComponentManager->MonitorForStateChange(FComponent) &&
            FComponentManager->ManageState(FComponent))
            text = FComponentManager->GetState(FComponent);
        if (FFieldObject && FFieldObject->OnStateQuery) FFieldObject->OnStateQuery(FFieldObject, text);
    } catch (const std::exception&) {
        // Covers the adapter as well as the handler. Bits is still untouched at this point, so the
        // caller sees the same result as for an empty state.
        return {};  // a state that cannot be read is not reported
    }
    if (!text.empty()) Bits |= DATA_STATE;
    return text;
}

// Follows a redirection of whatever kind, unlike the text getters, which ask For. The result is a
// number to compare with an earlier one, and it is 0 when neither adapter nor handler supplies an
// item.
uint64_t TComponentHelper::GetItem() {
    if (FRedirectedHelper) return FRedirectedHelper->GetItem();
    uint64_t item = 0;
    if (FComponentManager && FComponentManager->MonitorForItemChange(FComponent))
        item = FComponentManager->GetItem(FComponent);
    if (FFieldObject && FFieldObject->OnItemQuery) FFieldObject->OnItemQuery(FFieldObject, item);
    return item;
}

// Tells whether a caption may be available without fetching it. A handler alone is enough, since
// it can fill in an empty text.
bool TComponentHelper::ManageCaption() {
    if (TComponentHelper* other = For(mtCaption); other != this) return other->ManageCaption();
    if (FFieldObject && (!FFieldObject->Caption.empty() || FFieldObject->OnCaptionQuery)) return true;
    return FComponentManager && FComponentManager->ManageCaption(FComponent);
}
bool TComponentHelper::ManageComponentName() {
    if (TComponentHelper* other = For(mtComponentName); other != this) return other->ManageComponentName();
    if (FFieldObject && (!FFieldObject->ComponentName.empty() || FFieldObject->OnComponentNameQuery)) return true;
    return FComponentManager && FComponentManager->ManageComponentName(FComponent);
}
bool TComponentHelper::ManageInstructions() {
    if (TComponentHelper* other = For(mtInstructions); other != this) return other->ManageInstructions();
    if (FFieldObject && (!FFieldObject->Instructions.empty() || FFieldObject->OnInstructionsQuery)) return true;
    return FComponentManager && FComponentManager->ManageInstructions(FComponent);
}
bool TComponentHelper::ManageItemInstructions() {
    if (TComponentHelper* other = For(mtItemInstructions); other != this) return other->ManageItemInstructions();
    if (FFieldObject && (!FFieldObject->ItemInstructions.empty() || FFieldObject->OnItemInstructionsQuery))
        return true;
    return FComponentManager && FComponentManager->ManageItemInstructions(FComponent);
}
// There is no fixed value to test for, so a handler or an adapter decides.
bool TComponentHelper::ManageValue() {
    if (TComponentHelper* other = For(mtValue); other != this) return other->ManageValue();
    if (FFieldObject && FFieldObject->OnValueQuery) return true;
    return FComponentManager && FComponentManager->ManageValue(FComponent);
}
bool TComponentHelper::ManageData() {
    if (TComponentHelper* other = For(mtData); other != this) return other->ManageData();
    return FComponentManager && FComponentManager->ManageData(FComponent);
}
// Passes on any redirection exactly as GetItem does, so that both speak of the same control.
bool TComponentHelper::MonitorForItemChange() {
    if (FRedirectedHelper) return FRedirectedHelper->MonitorForItemChange();
    if (FFieldObject && FFieldObject->OnItemQuery) return true;
    return FComponentManager && FComponentManager->MonitorForItemChange(FComponent);
}
bool TComponentHelper::MonitorForStateChange() {
    if (TComponentHelper* other = For(mtState); other != this) return other->MonitorForStateChange();
    if (FFieldObject && FFieldObject->OnStateQuery) return true;
    return FComponentManager && FComponentManager->MonitorForStateChange(FComponent) &&
           FComponentManager->ManageState(FComponent);
}

// --- Registry -------------------------------------------------------------------------------------

TQZGlobalComponentRegistry::TQZGlobalComponentRegistry(TQZ508AccessibilitySystem& System)
    : FSystem(System), FPendingRecheckTimer(std::make_unique<ui::TTimer>(nullptr)) {
    // The timer runs only while controls wait for a window. RegisterComponent and UpdateHandles
    // switch it on, and CheckPendingList switches it off once the list is empty.
    FPendingRecheckTimer->SetEnabled(false);
    FPendingRecheckTimer->SetInterval(kPendingRecheckInterval);
    FPendingRecheckTimer->OnTimer = [this](rtl::TObject*) { CheckPendingList(); };
    FKeyboardHook = ui::AddKeyboardHook([this](ui::Word, bool, bool) { MessageSeen(); });
    FMouseHook = ui::AddMouseHook([this](ui::UINT, const ui::TPoint&) { MessageSeen(); });
    FSystem.GetScreenReader()->AddComponentDataNeededEventHandler(
        TComponentDataNeededEvent(this, &TQZGlobalComponentRegistry::ComponentDataNeededEvent));
}

TQZGlobalComponentRegistry::~TQZGlobalComponentRegistry() {
    // Set first, so that a call arriving during the teardown returns before it touches the maps.
    FDestroying = true;
    // Built from the same object and method as in the constructor, so that it names the handler
    // added there.
    FSystem.GetScreenReader()->RemoveComponentDataNeededEventHandler(
        TComponentDataNeededEvent(this, &TQZGlobalComponentRegistry::ComponentDataNeededEvent));
    // The hook callbacks hold a bare this pointer, so they have to be gone before the object is.
    ui::RemoveHook(FKeyboardHook);
    ui::RemoveHook(FMouseHook);
    FPendingRecheckTimer.reset();
    FHandlesXREF.clear();
    FHandlesPending.clear();
    // Cleared last, because this map owns the helpers the other two point at.
    FComponentRegistry.clear();
}

// A control other than a form also needs a visible parent. Only the direct parent is tested here;
// WindowUsable asks later whether the control is really showing.
ui::HWND TQZGlobalComponentRegistry::GetComponentHandle(ui::TWinControl* Component) {
    if (!Component || !Component->Visible()) return 0;
    if (!dynamic_cast<ui::TCustomForm*>(Component) &&
        (!Component->Parent() || !Component->Parent()->Visible()))
        return 0;
    try {
        const TAlternateHandleData* alternate = nullptr;
        for (const auto& entry : FSystem.Adapters().AltHandleClasses)
            if (entry.ComponentClass.InheritedBy(Component)) alternate = &entry;  // the last wins
        // The alternate handle replaces the control's own, so requests for that other window reach
        // this control's helper.
        if (alternate) return alternate->GetHandle(Component);
        return Component->Handle();
    } catch (const std::exception&) {
        return 0;  // no window: the control stays pending
    }
}

// Registering a control again changes nothing: its first helper and manager stay.
void TQZGlobalComponentRegistry::RegisterComponent(ui::TWinControl* Component,
                                                   TQZ508AccessibilityManager* Manager) {
    if (FDestroying || !Component || IsRegistered(Component)) return;
    auto helper = std::make_unique<TComponentHelper>(*this, Component, Manager);
    TComponentHelper* raw = helper.get();
    for (const auto& complex : FSystem.Adapters().ComplexClasses)
        if (complex->ComponentClass().InheritedBy(Component)) {
            raw->FComplexManager = complex.get();
            // The first matching composite class wins, whereas for alternate handles the last one
            // does.
            break;
        }
    helper->FManagedClassData = FSystem.Adapters().FindManagedClass(Component);
    auto pending = FPendingFieldObjects.find(Component);
    // An override bound before the control was registered moves from the waiting map into the
    // helper, so that it is held in one place.
    if (pending != FPendingFieldObjects.end()) {
        raw->FFieldObject = pending->second;
        FPendingFieldObjects.erase(pending);
    }
    // Stored before Refresh runs, so that a nested registration of the same control finds it and
    // returns.
    FComponentRegistry[Component] = std::move(helper);
    // the parts a composite registers are known before its own window is looked up
    if (raw->FComplexManager) raw->FComplexManager->Refresh(Component, Manager);
    const ui::HWND handle = GetComponentHandle(Component);
    if (handle) {
        raw->FHandle = handle;
        FHandlesXREF[handle] = raw;
        RegisterMSAA(Component);
    } else {
        // Until a window turns up the control is missing from FHandlesXREF, and its name queries
        // are not registered.
        FHandlesPending[Component] = raw;
        FPendingRecheckTimer->SetEnabled(true);
    }
}

void TQZGlobalComponentRegistry::UnregisterComponent(ui::TWinControl* Component) {
    if (FDestroying) return;
    auto found = FComponentRegistry.find(Component);
    if (found == FComponentRegistry.end()) return;
    TComponentHelper* helper = found->second.get();
    // Other helpers may still redirect to this one from an earlier request. Without this loop they
    // would keep a pointer to a destroyed helper.
    for (auto& [control, other] : FComponentRegistry)
        if (other->FRedirectedHelper == helper) {
            other->FRedirectedHelper = nullptr;
            other->FRedirectedHelperType = mtNone;
        }
    // The override goes back to the waiting map, so a later registration of the same control picks
    // it up again.
    if (helper->FFieldObject) FPendingFieldObjects[Component] = helper->FFieldObject;
    auto byHandle = FHandlesXREF.find(helper->FHandle);
    // The handle may by now be filed under another helper, in which case that entry has to stay.
    if (byHandle != FHandlesXREF.end() && byHandle->second == helper) FHandlesXREF.erase(byHandle);
    FHandlesPending.erase(Component);
    // Forgets the baseline, so that no change check goes on asking about a control that has left.
    if (FComponentData.Handle == helper->FHandle) FComponentData = TComponentData{};
    // Destroys the helper, so each use of it has to come before this line.
    FComponentRegistry.erase(found);
    UnregisterMSAA(Component);
}

TComponentHelper* TQZGlobalComponentRegistry::HelperOf(ui::TWinControl* Component) const {
    auto found = FComponentRegistry.find(Component);
    return found == FComponentRegistry.end() ? nullptr : found->second.get();
}

// For a registered control a new override replaces the old one. For one not yet registered the
// first override is kept and later ones are ignored.
void TQZGlobalComponentRegistry::RegisterFieldObject(ui::TWinControl* Component,
                                                     TQZ508ComponentAccessibility* FieldObject, bool Adding) {
    if (FDestroying || !Component) return;
    if (TComponentHelper* helper = HelperOf(Component)) {
        if (Adding)
            helper->FFieldObject = FieldObject;
        else if (helper->FFieldObject == FieldObject)
            helper->FFieldObject = nullptr;
        return;
    }
    auto pending = FPendingFieldObjects.find(Component);
    if (Adding && pending == FPendingFieldObjects.end())
        FPendingFieldObjects[Component] = FieldObject;
    else if (!Adding && pending != FPendingFieldObjects.end() && pending->second == FieldObject)
        FPendingFieldObjects.erase(pending);
}

TQZ508ComponentAccessibility* TQZGlobalComponentRegistry::GetFieldObject(ui::TWinControl* Component) const {
    if (TComponentHelper* helper = HelperOf(Component)) return helper->FFieldObject;
    auto pending = FPendingFieldObjects.find(Component);
    return pending == FPendingFieldObjects.end() ? nullptr : pending->second;
}

// Gives each waiting control another try. One that now has a window is filed under it and gets its
// name queries, and the rest stay for the next tick.
void TQZGlobalComponentRegistry::CheckPendingList() {
    if (FDestroying || FCheckingPendingList) return;
    // A nested call returns at once, so it cannot erase entries under this loop's iterator.
    FCheckingPendingList = true;
    for (auto it = FHandlesPending.begin(); it != FHandlesPending.end();) {
        const ui::HWND handle = GetComponentHandle(it->first);
        if (handle) {
            it->second->FHandle = handle;
            FHandlesXREF[handle] = it->second;
            RegisterMSAA(it->first);
            it = FHandlesPending.erase(it);
        } else {
            ++it;
        }
    }
    if (FHandlesPending.empty()) FPendingRecheckTimer->SetEnabled(false);
    FCheckingPendingList = false;
}

void TQZGlobalComponentRegistry::UpdateHandles() {
    // windows come and go (a recreated window gets a new handle): key every control again, and
    // let composites list their parts anew first
    std::vector<std::pair<ui::TWinControl*, TComponentHelper*>> composites;
    // Collected first, because Refresh may register or unregister controls and so change the map
    // being walked.
    for (auto& [component, helper] : FComponentRegistry)
        if (helper->FComplexManager) composites.push_back({component, helper.get()});
    // An earlier Refresh may have removed this composite. Its helper pointer is compared with the
    // registered one before it is used.
    for (auto& [component, helper] : composites)
        if (HelperOf(component) == helper) helper->FComplexManager->Refresh(component, helper->FManager);
    // Emptied completely, so that no old handle keeps leading to a control that has since moved to
    // another window.
    FHandlesXREF.clear();
    for (auto& [component, helper] : FComponentRegistry) {
        const ui::HWND handle = GetComponentHandle(component);
        helper->FHandle = handle;
        if (handle) {
            FHandlesXREF[handle] = helper.get();
            // The erase returns 1 only for a control that was waiting. One that already had its
            // window is therefore not registered with the platform a second time.
            if (FHandlesPending.erase(component)) RegisterMSAA(component);
        } else {
            FHandlesPending[component] = helper.get();
        }
    }
    FPendingRecheckTimer->SetEnabled(!FHandlesPending.empty());
}

// Null for an unusable window, and for one that is still unknown after all handles have been read
// again. That second lookup catches windows recreated since the map was filled.
TComponentHelper* TQZGlobalComponentRegistry::GetComponentHelper(ui::HWND WindowHandle) {
    if (!WindowUsable(WindowHandle)) return nullptr;
    auto found = FHandlesXREF.find(WindowHandle);
    if (found == FHandlesXREF.end()) {
        UpdateHandles();
        found = FHandlesXREF.find(WindowHandle);
        if (found == FHandlesXREF.end()) return nullptr;
    }
    return found->second;
}

// DataStatus goes in as the bits requested and comes out as the bits answered. A request for
// DATA_CAPTION and DATA_STATE on a control with an empty state returns DATA_CAPTION alone, with
// State set to null.
void TQZGlobalComponentRegistry::ComponentDataNeededEvent(
    ui::HWND WindowHandle, int32_t& DataStatus, const char16_t*& Caption, const char16_t*& Value,
    const char16_t*& Data, const char16_t*& ControlType, const char16_t*& State,
    const char16_t*& Instructions, const char16_t*& ItemInstructions) {
    if (FDestroying) return;
    // The baseline is dropped only when the window changes. If the reader asks for the caption
    // first and the state later, both flags are set and both are watched from then on.
    if (WindowHandle != FComponentData.Handle) {
        FComponentData = TComponentData{};
        FComponentData.Handle = WindowHandle;
    }
    TComponentHelper* helper = GetComponentHelper(WindowHandle);
    if (!helper) {
        // Replaces the request bits, so the reader can tell an unknown window from a control with
        // nothing to say.
        DataStatus = DATA_ERROR;
        return;
    }
    const int32_t request = DataStatus;
    int32_t result = 0;
    helper->InitializeComponentManager();
    // The reader receives pointers into FAnswer rather than into a local text, so they outlive
    // this call. They hold until the next request clears the array, and an empty text is handed
    // over as null.
    auto hand = [this](int index, const std::string& text, const char16_t*& out) {
        FAnswer[index] = ToScreenReaderText(text);
        out = FAnswer[index].empty() ? nullptr : FAnswer[index].c_str();
    };
    for (auto& answer : FAnswer) answer.clear();
    if (request & DATA_CAPTION) {
        const std::string text = helper->GetCaption(result);
        hand(0, text, Caption);
        // The caption is remembered even when empty, so that one appearing later counts as a
        // change.
        FComponentData.CaptionQueried = true;
        FComponentData.Caption = text;
    }
    if (request & DATA_VALUE) {
        const std::string value = helper->GetValue(result);
        hand(1, value, Value);
        // Data comes along with a value request and is not tested for separately, so the result
        // can hold DATA_DATA although only DATA_VALUE was asked for.
        hand(2, helper->GetData(value, result), Data);
        FComponentData.ValueQueried = true;
        // The item number, not the value text, is the baseline for the value: a later check reads
        // the value again only if this number has changed.
        if (helper->MonitorForItemChange()) FComponentData.Item = helper->GetItem();
    }
    if (request & DATA_CONTROL_TYPE) hand(3, helper->GetComponentName(result), ControlType);
    if (request & DATA_STATE) {
        const std::string state = helper->GetState(result);
        hand(4, state, State);
        FComponentData.StateQueried = true;
        FComponentData.State = state;
    }
    if (request & DATA_INSTRUCTIONS) hand(5, helper->GetInstructions(result), Instructions);
    if (request & DATA_ITEM_INSTRUCTIONS) {
        const std::string text = helper->GetItemInstructions(result);
        hand(6, text, ItemInstructions);
        FComponentData.ItemInstrQueried = true;
        // The carets on both sides make a later search match whole texts. After "Press Enter" the
        // list is "^Press Enter^", and a search for "^Press^" does not find it.
        FComponentData.ItemInstructions = "^" + text + "^";
    }
    DataStatus = result;
}

void TQZGlobalComponentRegistry::MessageSeen() {
    // the hooks see a message before its control does: look for changes once it has been handled
    if (FDestroying || !FCanCheckEvent || FCheckQueued) return;
    // A burst of messages leads to a single check, because the flag stays set until the queued
    // call runs.
    FCheckQueued = true;
    std::weak_ptr<int> alive = FAlive;
    rtl::QueueOnScreenReaderMainThread([this, alive] {
        // The token is tested first: once it has expired the registry is gone, and reading
        // FDestroying would touch freed memory.
        if (alive.expired() || FDestroying) return;
        // Cleared before the check, so that later messages can queue another one even if the check
        // throws.
        FCheckQueued = false;
        CheckForChangeEvent();
    });
}

// Compares what the control answers now with the baseline of the last request, updates the
// baseline, and sends the differences in one notice.
void TQZGlobalComponentRegistry::CheckForChangeEvent() {
    if (FDestroying || !FCanCheckEvent) return;
    // Adapter code and handlers run during the check and may cause further messages. While this is
    // false neither MessageSeen nor a nested call starts another check, and the reset object
    // restores it on every way out.
    FCanCheckEvent = false;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = true; }
    } reset{FCanCheckEvent};

    const auto& plugin = FSystem.Plugin();
    if (!plugin.ComponentData || !plugin.ConfigChangePending || !FComponentData.Handle) return;
    TComponentHelper* helper = GetComponentHelper(FComponentData.Handle);
    if (!helper) return;
    helper->InitializeComponentManager();
    if (helper->StandardComponent()) return;
    // Returns before anything is compared, so the baseline stays as it was and a later check still
    // finds the change.
    if (plugin.ConfigChangePending() != 0) return;
    const ui::HWND handle = FComponentData.Handle;

    // The getters add their bits to scratch, which is not read. The bits for the notice are set by
    // hand, where a difference was found.
    int32_t bits = 0, scratch = 0;
    std::string caption, value, data, controlType, state, itemInstructions;
    bool checkState = true;
    if (FComponentData.CaptionQueried && helper->ManageCaption()) {
        const std::string text = helper->GetCaption(scratch);
        if (text != FComponentData.Caption) {
            // An emptied caption is stored but not announced. Going from "Total" to nothing and
            // back to "Total" therefore sends one notice, on the return.
            FComponentData.Caption = text;
            if (!text.empty()) {
                caption = text;
                bits |= DATA_CAPTION;
            }
        }
    }
    if (WindowUsable(handle) && FComponentData.ValueQueried && helper->MonitorForItemChange()) {
        const uint64_t item = helper->GetItem();
        if (item != FComponentData.Item) {
            FComponentData.Item = item;
            // The state is handled together with the item below, so the separate state check
            // further down is skipped.
            checkState = false;
            if (helper->ManageValue()) {
                value = helper->GetValue(scratch);
                if (!value.empty()) bits |= DATA_VALUE;
            }
            if (helper->ManageData()) {
                // If the control manages no value, value is still empty here and GetData receives
                // an empty text.
                data = helper->GetData(value, scratch);
                if (!data.empty()) bits |= DATA_DATA;
            }
            if (FComponentData.StateQueried && helper->MonitorForStateChange()) {
                const std::string text = helper->GetState(scratch);
                if (text != FComponentData.State) FComponentData.State = text;
                // The new item's state is sent even if it equals the old one. Moving from one
                // checked entry to another still has to say that the second is checked.
                if (!text.empty()) {
                    state = text;
                    bits |= DATA_STATE;
                    if (FComponentData.ItemInstrQueried && helper->ManageItemInstructions()) {
                        const std::string instructions = helper->GetItemInstructions(scratch);
                        // Each instruction text is announced once per baseline. With "^Press
                        // Enter^" stored, "Use arrows" is sent and the list becomes "^Press
                        // Enter^Use arrows^"; coming back to either text sends nothing.
                        if (!instructions.empty() &&
                            FComponentData.ItemInstructions.find("^" + instructions + "^") == std::string::npos) {
                            FComponentData.ItemInstructions += instructions + "^";
                            itemInstructions = instructions;
                            bits |= DATA_ITEM_INSTRUCTIONS;
                        }
                    }
                }
            }
            // Without a text for the new item the flag stays off, so an item change alone causes
            // no notice.
            if (bits & (DATA_VALUE | DATA_DATA | DATA_STATE)) bits |= DATA_ITEM_CHANGED;
        }
    }
    // Covers a state that changed while the item stayed the same, such as a box being ticked. Here
    // an equal state is not sent again.
    if (WindowUsable(handle) && checkState && FComponentData.StateQueried && helper->MonitorForStateChange()) {
        const std::string text = helper->GetState(scratch);
        if (text != FComponentData.State) {
            FComponentData.State = text;
            if (!text.empty()) {
                state = text;
                bits |= DATA_STATE;
            }
        }
    }
    // The control type accompanies another change and does not cause a notice by itself.
    if (bits && helper->ManageComponentName()) {
        controlType = helper->GetComponentName(scratch);
        if (!controlType.empty()) bits |= DATA_CONTROL_TYPE;
    }
    if (!bits || !WindowUsable(handle)) return;
    // Added after the test for empty bits, since it would otherwise make every check look like a
    // change.
    bits |= DATA_CHANGE_EVENT;
    // The array keeps the converted texts alive until the plugin call below has returned, as ptr
    // gives out pointers into it.
    const std::u16string texts[] = {ToScreenReaderText(caption), ToScreenReaderText(value),
                                    ToScreenReaderText(data), ToScreenReaderText(controlType),
                                    ToScreenReaderText(state), ToScreenReaderText(itemInstructions)};
    auto ptr = [](const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); };
    TQZ508AccessibilitySystem::Guarded([&] {
        // The null pointer stands in the place of the instructions, which are not watched for
        // changes; the item instructions follow it.
        plugin.ComponentData(handle, bits, ptr(texts[0]), ptr(texts[1]), ptr(texts[2]), ptr(texts[3]),
                             ptr(texts[4]), nullptr, ptr(texts[5]));
    });
}

}  // namespace zelt
