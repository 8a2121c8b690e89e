/*
 * Supplies the text a screen reader speaks for the windowed controls of a form and keeps the lists
 * behind it. A manager holds items that tie a control to its text source; it fills them by walking
 * the form's control tree, and later from its owner's notifications, which queue new components
 * until a lookup takes them in. An inquiry finds the control's item and reads the label, fixed
 * text, property or dynamic caption it points to. Adapters for control classes sit in shared
 * registration lists, and composite controls track their parts through notifiers of their own.
 * Stored settings go through ReadData into records, which become items only in Loaded.
 */
#include "accessibility/QZ508AccessibilityManager.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508StandardComponents.h"
#include "accessibility/QZClasses.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Indexed by the numeric value of the status, so the order here must follow the enumeration.
// WriteData stores these names and ReadData looks them up again, so changing a spelling makes
// settings already stored under the old one unreadable.
const char* const kStatusNames[] = {"stsOK", "stsNoTabStop", "stsDefault", "stsNoData"};

// The manager's owner is taken as the form; ownership checks and component paths are all measured
// from it.
const rtl::TComponent* FormOf(const rtl::TComponent* Manager) { return Manager->Owner(); }

}  // namespace

// The value itself is the index into the table, so it must be one of the four listed statuses.
std::string AccessibilityStatusName(TQZ508AccessibilityStatus Status) {
    return kStatusNames[static_cast<int>(Status)];
}

// Compares exactly, case included. An unknown name returns false and leaves Status as it was,
// which lets ReadData keep the record's initial status when a line holds something else.
bool AccessibilityStatusFromName(const std::string& Name, TQZ508AccessibilityStatus& Status) {
    for (int i = 0; i < 4; ++i)
        if (Name == kStatusNames[i]) {
            Status = static_cast<TQZ508AccessibilityStatus>(i);
            return true;
        }
    return false;
}

// True for exactly this class and not for a descendant, because typeid on the dereferenced object
// gives its run-time class. Null is of no class.
bool TControlClass::IsClassOf(const rtl::TObject* Object) const {
    return Object && std::type_index(typeid(*Object)) == FType;
}

// --- Adapter base ---------------------------------------------------------------------------------

std::string TQZ508ComponentManager::GetCaption(ui::TWinControl*) { return {}; }
// The adapter defaults come in two groups. The Get methods answer with empty text or 0, while the
// Manage, Monitor and Redirects methods answer from the managed types the adapter declares. A
// derived adapter therefore needs to override only the getters for what it declares, and a Manage
// method only when the answer depends on the particular control.
std::string TQZ508ComponentManager::GetComponentName(ui::TWinControl*) { return {}; }
std::string TQZ508ComponentManager::GetInstructions(ui::TWinControl*) { return {}; }
std::string TQZ508ComponentManager::GetItemInstructions(ui::TWinControl*) { return {}; }
std::string TQZ508ComponentManager::GetValue(ui::TWinControl*) { return {}; }
std::string TQZ508ComponentManager::GetData(ui::TWinControl*, const std::string&) { return {}; }
std::string TQZ508ComponentManager::GetState(ui::TWinControl*) { return {}; }
uint64_t TQZ508ComponentManager::GetItem(ui::TWinControl*) { return 0; }
bool TQZ508ComponentManager::ManageCaption(ui::TWinControl*) { return Manages(mtCaption); }
bool TQZ508ComponentManager::ManageComponentName(ui::TWinControl*) { return Manages(mtComponentName); }
bool TQZ508ComponentManager::ManageInstructions(ui::TWinControl*) { return Manages(mtInstructions); }
bool TQZ508ComponentManager::ManageItemInstructions(ui::TWinControl*) { return Manages(mtItemInstructions); }
bool TQZ508ComponentManager::ManageValue(ui::TWinControl*) { return Manages(mtValue); }
bool TQZ508ComponentManager::ManageData(ui::TWinControl*) { return Manages(mtData); }
bool TQZ508ComponentManager::ManageState(ui::TWinControl*) { return Manages(mtState); }
bool TQZ508ComponentManager::MonitorForStateChange(ui::TWinControl*) { return Manages(mtStateChange); }
bool TQZ508ComponentManager::MonitorForItemChange(ui::TWinControl*) { return Manages(mtItemChange); }
bool TQZ508ComponentManager::RedirectsComponent(ui::TWinControl*) { return Manages(mtComponentRedirect); }
// The base redirects nowhere: the type is reset to mtNone, so a caller never reads a leftover
// value next to the null control.
ui::TWinControl* TQZ508ComponentManager::Redirect(ui::TWinControl*, TManagedType& ManagedType) {
    ManagedType = mtNone;
    return nullptr;
}

// --- Registrations --------------------------------------------------------------------------------

TQZ508ManagedComponentClass* TQZ508AdapterRegistrations::FindManagedClass(
    const ui::TWinControl* Component) const {
    if (!Component) return nullptr;
    // Exact matches are tried over the whole list first, so an adapter written for one class wins
    // over one that covers a family, whichever was registered earlier.
    for (const auto& adapter : ManagedClasses)
        if (!adapter->ManageDescendentClasses() && adapter->ComponentClassType().IsClassOf(Component))
            return adapter.get();
    // Among adapters that take descendants the first registered match wins, not the nearest
    // ancestor. With a base class registered before its subclass, a control of the subclass gets
    // the base class's adapter.
    for (const auto& adapter : ManagedClasses)
        if (adapter->ManageDescendentClasses() && adapter->ComponentClassType().InheritedBy(Component))
            return adapter.get();
    return nullptr;
}

// Takes ownership in every case. While the screen reader system is inactive the adapter is
// destroyed and not remembered, so a registration made too early has to be made again. A second
// adapter for the same class is destroyed too.
void RegisterManagedComponentClass(std::unique_ptr<TQZ508ManagedComponentClass> Manager) {
    if (!Manager || !ScreenReaderSystemActive()) return;  // dropped as it goes out of scope
    auto& list = AccessibilitySystem().Adapters().ManagedClasses;
    for (const auto& known : list)
        if (known->ComponentClassType() == Manager->ComponentClassType()) return;  // the first stays
    list.push_back(std::move(Manager));
}

// Follows the same rules as RegisterManagedComponentClass, but with a list of its own, so a class
// may have both a plain adapter and a composite one.
void RegisterComplexComponentManager(std::unique_ptr<TQZ508ComplexComponentManager> Manager) {
    if (!Manager || !ScreenReaderSystemActive()) return;
    auto& list = AccessibilitySystem().Adapters().ComplexClasses;
    for (const auto& known : list)
        if (known->ComponentClass() == Manager->ComponentClass()) return;  // the first stays
    list.push_back(std::move(Manager));
}

void RegisterAlternateHandleComponent(const TControlClass& ComponentClass,
                                      TAlternateHandleFunc AlternateHandleFunc) {
    if (!ScreenReaderSystemActive()) return;
    auto& list = AccessibilitySystem().Adapters().AltHandleClasses;
    for (const auto& known : list)
        if (known.ComponentClass == ComponentClass) return;
    list.push_back({ComponentClass, std::move(AlternateHandleFunc)});
}

// Unlike the other registrations this one does not ask whether a screen reader is active. Order
// matters: once an ancestor is listed, a later entry for its descendant is ignored, while a
// descendant listed first keeps its own entry and the ancestor is added behind it.
void RegisterMSAAProc(const TControlClass& MSAAClass, TQZ508QueryProc Proc,
                      TQZ508ListQueryProc ListProc) {
    auto& list = AccessibilitySystem().Adapters().MSAAQueryClasses;
    for (const auto& known : list)
        if (known.MSAAClass.InheritedBy(MSAAClass)) return;  // the class or an ancestor is listed
    list.push_back({MSAAClass, Proc, ListProc});
}

// Registers a list query alone; the single query stays null, so users of the entry must test which
// of the two is set.
void RegisterMSAAQueryListClassProc(const TControlClass& MSAAClass, TQZ508ListQueryProc Proc) {
    RegisterMSAAProc(MSAAClass, nullptr, Proc);
}

// The first entry that is the class or an ancestor of it wins, in order of registration. The
// result points into the registration list itself and is not the caller's to free; null means that
// nothing covers the class.
const TMSAAData* FindMSAAQueryData(const TControlClass& MSAAClass) {
    for (const auto& known : AccessibilitySystem().Adapters().MSAAQueryClasses)
        if (known.MSAAClass.InheritedBy(MSAAClass)) return &known;
    return nullptr;
}

// --- Composite controls --------------------------------------------------------------------------

TQZ508ComplexComponentManager::TQZ508ComplexComponentManager(TControlClass AComponentClass)
    : FComponentClass(std::move(AComponentClass)) {
    // Two notifiers keep the end of a composite control apart from the end of one of its parts,
    // since the two need different cleaning up. Both callbacks capture this, so the manager must
    // stay at one address while they live.
    FComponentNotifier = std::make_unique<TQZNotificationEventComponent>(
        nullptr, [this](rtl::TComponent* c, rtl::TOperation op) { ComponentNotify(c, op); });
    FSubComponentNotifier = std::make_unique<TQZNotificationEventComponent>(
        nullptr, [this](rtl::TComponent* c, rtl::TOperation op) { SubComponentNotify(c, op); });
}

TQZ508ComplexComponentManager::~TQZ508ComplexComponentManager() {
    // the notifiers go first, so that no control tells a half-destroyed manager of its end
    FComponentNotifier.reset();
    FSubComponentNotifier.reset();
}

// Links a part to its composite control. The link is kept twice: FComponentList gives the parts of
// a parent in order, and FSubComponentXRef gives the parents of a part. Both must change together,
// as they do here and in RemoveSubControl.
void TQZ508ComplexComponentManager::AddSubControl(ui::TWinControl* ParentComponent,
                                                  ui::TWinControl* SubControl,
                                                  TQZ508AccessibilityManager* AccessibilityManager) {
    if (!ParentComponent || !SubControl) return;
    auto entry = std::find_if(FComponentList.begin(), FComponentList.end(),
                              [&](const auto& e) { return e.first == ParentComponent; });
    if (entry == FComponentList.end()) {
        FComponentList.push_back({ParentComponent, {}});
        entry = std::prev(FComponentList.end());
        // Asked for only when the parent's entry is made, so there is one request per parent
        // however many parts it gets.
        FComponentNotifier->FreeNotification(ParentComponent);
    }
    auto& parts = entry->second;
    // A part already linked to this parent ends the call, so neither list ever holds the same link
    // twice.
    if (std::find(parts.begin(), parts.end(), SubControl) != parts.end()) return;
    parts.push_back(SubControl);
    // Must be worked out before the new link is added, or it would always be true. If part P
    // belongs to A and is now added to B, it is already known and no second notification is
    // requested.
    const bool known = std::any_of(FSubComponentXRef.begin(), FSubComponentXRef.end(),
                                   [&](const auto& x) { return x.second == SubControl; });
    FSubComponentXRef.push_back({ParentComponent, SubControl});
    if (!known) FSubComponentNotifier->FreeNotification(SubControl);
    // Without a manager the part is tracked here but not entered in the shared registry.
    if (AccessibilityManager)
        if (TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry())
            registry->RegisterComponent(SubControl, AccessibilityManager);
}

void TQZ508ComplexComponentManager::RemoveSubControl(ui::TWinControl* ParentComponent,
                                                     ui::TWinControl* SubControl) {
    if (!ParentComponent || !SubControl) return;
    for (auto& entry : FComponentList)
        if (entry.first == ParentComponent)
            entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), SubControl),
                               entry.second.end());
    FSubComponentXRef.erase(std::remove(FSubComponentXRef.begin(), FSubComponentXRef.end(),
                                        std::make_pair(ParentComponent, SubControl)),
                            FSubComponentXRef.end());
    // Looked up after the link has gone, so it counts only the other parents. With P linked to A
    // and B, removing it from A keeps the notification, and removing it from B as well ends it.
    const bool stillPart = std::any_of(FSubComponentXRef.begin(), FSubComponentXRef.end(),
                                       [&](const auto& x) { return x.second == SubControl; });
    if (!stillPart) FSubComponentNotifier->RemoveFreeNotification(SubControl);
    if (TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry())
        registry->UnregisterComponent(SubControl);
}

// Drops the links of one composite control but leaves its entry, now empty, in FComponentList. The
// parent's free notification therefore stays in force and parts can be added again.
void TQZ508ComplexComponentManager::ClearSubControls(ui::TWinControl* Component) {
    for (auto& entry : FComponentList)
        if (entry.first == Component) {
            // A copy is needed because RemoveSubControl erases from the very list being walked.
            const std::vector<ui::TWinControl*> parts = entry.second;
            for (ui::TWinControl* part : parts) RemoveSubControl(Component, part);
            return;
        }
}

// The index follows the order in which the parts were added. An unknown parent, a negative index
// or one past the end gives null, so a caller may probe without asking SubControlCount first.
ui::TWinControl* TQZ508ComplexComponentManager::GetSubControl(ui::TWinControl* Component, int Index) const {
    if (!Component) return nullptr;
    for (const auto& entry : FComponentList)
        if (entry.first == Component)
            return Index >= 0 && Index < static_cast<int>(entry.second.size())
                       ? entry.second[static_cast<size_t>(Index)]
                       : nullptr;
    return nullptr;
}

int TQZ508ComplexComponentManager::SubControlCount(ui::TWinControl* Component) const {
    if (!Component) return 0;
    for (const auto& entry : FComponentList)
        if (entry.first == Component) return static_cast<int>(entry.second.size());
    return 0;
}

// Runs when a composite control is being destroyed. Its parts are unlinked first, while the entry
// can still be found, and only then is the entry erased.
void TQZ508ComplexComponentManager::ComponentNotify(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    if (Operation != rtl::opRemove) return;
    for (auto it = FComponentList.begin(); it != FComponentList.end(); ++it)
        if (static_cast<rtl::TComponent*>(it->first) == AComponent) {
            ClearSubControls(it->first);
            FComponentList.erase(std::find_if(FComponentList.begin(), FComponentList.end(),
                                              [&](const auto& e) {
                                                  return static_cast<rtl::TComponent*>(e.first) == AComponent;
                                              }));
            // The erase has invalidated the loop's iterator, so the loop must not go on; a parent
            // has one entry, so nothing is missed.
            return;
        }
}

void TQZ508ComplexComponentManager::SubComponentNotify(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    if (Operation != rtl::opRemove) return;
    // The links are collected first because RemoveSubControl changes FSubComponentXRef. A part
    // shared by two parents gives two links, and both go before its memory does.
    std::vector<std::pair<ui::TWinControl*, ui::TWinControl*>> links;
    for (const auto& x : FSubComponentXRef)
        if (static_cast<rtl::TComponent*>(x.second) == AComponent) links.push_back(x);
    for (const auto& [parent, part] : links) RemoveSubControl(parent, part);
}

// --- Per-control overrides -----------------------------------------------------------------------

TQZ508ComponentAccessibility::TQZ508ComponentAccessibility(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner) {
    QZ508ComponentCreationCheck(this, Owner(), false, true);
    AccessibilitySystem().CreateGlobalVars();
}

// Clearing the control through the setter withdraws this object from the registry and cancels the
// free notification, so neither keeps a pointer to it.
TQZ508ComponentAccessibility::~TQZ508ComponentAccessibility() { SetComponent(nullptr); }

// Moves the override to another control, or to none for null. The check for a rival comes before
// any change, so when it throws the old assignment is still whole.
void TQZ508ComponentAccessibility::SetComponent(ui::TWinControl* Value) {
    if (Value == FComponent) return;
    // Only overrides with the same owner are compared. Null skips the check, which also keeps the
    // destructor from throwing here.
    if (Value && Owner())
        for (int i = 0; i < Owner()->ComponentCount(); ++i) {
            auto* other = dynamic_cast<TQZ508ComponentAccessibility*>(Owner()->Components(i));
            if (other && other != this && other->Component() == Value)
                throw EQZ508AccessibilityException(Value->Name() + " is already assigned to another " +
                                                   "TQZ508ComponentAccessibility" + " component");
        }
    TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry();
    // The old control is let go before the new one is taken, so the registry never lists this
    // object under both.
    if (FComponent) {
        if (registry) registry->RegisterFieldObject(FComponent, this, false);
        RemoveFreeNotification(FComponent);
    }
    FComponent = Value;
    if (FComponent) {
        FreeNotification(FComponent);
        if (registry) registry->RegisterFieldObject(FComponent, this, true);
    }
}

void TQZ508ComponentAccessibility::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    // The control is going away, so the registry entry is withdrawn while the pointer still
    // identifies it, and then the pointer is cleared. A later SetComponent then has no dead
    // control to unregister.
    if (Operation == rtl::opRemove && AComponent == static_cast<rtl::TComponent*>(FComponent)) {
        if (TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry())
            registry->RegisterFieldObject(FComponent, this, false);
        FComponent = nullptr;
    }
}

// --- Items ----------------------------------------------------------------------------------------

void TQZ508AccessibilityItem::SetAccessLabel(ui::TLabel* Value) {
    FAccessLabel = Value;
    if (Value) {
        FAccessProperty.clear();
        FAccessText.clear();
        FUseDefault = false;
    }
}

void TQZ508AccessibilityItem::SetAccessProperty(const std::string& Value) {
    // A refused name leaves the item untouched, earlier sources included. While the manager is
    // reading, the name is taken unchecked.
    if (!Value.empty() && !FManager.Reading() &&
        !TQZ508AccessibilityManager::IsPropertyNameValid(FComponent, Value))
        return;  // no such text property on the control
    FAccessProperty = Value;
    if (!Value.empty()) {
        FAccessLabel = nullptr;
        FAccessText.clear();
        FUseDefault = false;
    }
}

void TQZ508AccessibilityItem::SetAccessText(const std::string& Value) {
    FAccessText = Value;
    if (!Value.empty()) {
        FAccessLabel = nullptr;
        FAccessProperty.clear();
        FUseDefault = false;
    }
}

// Turning the default on drops the other three sources. Turning it off when no property is set
// proposes the control's usual text property, so a button gets "Caption" if it publishes one,
// while an edit field gets an empty name.
void TQZ508AccessibilityItem::SetUseDefault(bool Value) {
    FUseDefault = Value;
    if (Value) {
        FAccessLabel = nullptr;
        FAccessText.clear();
        FAccessProperty.clear();
    } else if (FAccessProperty.empty() && !FManager.Reading()) {
        FAccessProperty = TQZ508AccessibilityManager::GetDefaultStringProperty(FComponent);
    }
}

// Copies the text source and the status but not the control, so one control's settings can be
// given to another. The fields are copied directly, past the setters, so the property name is not
// checked against the new control.
void TQZ508AccessibilityItem::Assign(const TQZ508AccessibilityItem& Source) {
    FAccessLabel = Source.FAccessLabel;
    FAccessProperty = Source.FAccessProperty;
    FAccessText = Source.FAccessText;
    FUseDefault = Source.FUseDefault;
    FStatus = Source.FStatus;
}

// The order of the tests ranks the answers. A default or a named source counts even for a control
// outside the tab order; stsNoTabStop is given only when there is no source, as a reason why none
// may be needed. An item without a control ends as stsNoData.
TQZ508AccessibilityStatus TQZ508AccessibilityItem::UpdateStatus() {
    if (FUseDefault)
        FStatus = stsDefault;
    else if (FAccessLabel || !FAccessProperty.empty() || !FAccessText.empty())
        FStatus = stsOK;
    else if (FComponent && !FComponent->TabStop())
        FStatus = stsNoTabStop;
    else
        FStatus = stsNoData;
    return FStatus;
}

// For an edit field on a frame this reads like "Frame1.Edit1  (TEdit)". The path comes from
// GetComponentName, which throws for a control that is not owned within the form.
std::string TQZ508AccessibilityItem::DisplayName() const {
    if (!FComponent) return "TQZ508AccessibilityItem";
    return FManager.GetComponentName(FComponent) + "  (" + FComponent->ClassName() + ")";
}

// --- Manager --------------------------------------------------------------------------------------

TQZ508AccessibilityManager::TQZ508AccessibilityManager(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner) {
    ListenToOwner();  // it takes in the form's components as they come and drops them as they go
    // a refused manager fails its construction, so its owner does not keep it
    QZ508ComponentCreationCheck(this, Owner(), false, false);
    AccessibilitySystem().CreateGlobalVars();
    // On a form still being loaded this finds no controls; Loaded runs it again once the stored
    // settings are in place.
    Initialize();
}

// Adds without looking for an existing item, so callers must have ruled one out, as FindItem,
// RemakeItem and Initialize do. Control must not be null. The manager owns the item; the returned
// pointer lasts until EraseItem.
TQZ508AccessibilityItem* TQZ508AccessibilityManager::AddItem(ui::TWinControl* Control, bool UseDefault) {
    auto item = std::make_unique<TQZ508AccessibilityItem>(*this, Control);
    if (UseDefault) item->SetUseDefault(true);
    FData.push_back(std::move(item));
    if (Control->Owner() != Owner()) FreeNotification(Control);  // the owner tells of its own
    if (TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry())
        registry->RegisterComponent(Control, this);
    return FData.back().get();
}

void TQZ508AccessibilityManager::EraseItem(size_t Index) {
    // Read before the erase, which destroys the item that holds it.
    ui::TWinControl* control = FData[Index]->Component();
    FData.erase(FData.begin() + static_cast<std::ptrdiff_t>(Index));
    if (TQZGlobalComponentRegistry* registry = AccessibilitySystem().GlobalRegistry())
        registry->UnregisterComponent(control);
}

TQZ508AccessibilityManager::~TQZ508AccessibilityManager() {
    // Makes Notification return early from here on, so that it cannot touch the lists while they
    // are being emptied.
    FDestroying = true;
    while (!FData.empty()) EraseItem(FData.size() - 1);
    FDFMData.clear();
}

// Climbs the chain of owners, so a control on a frame counts when the frame belongs to the form. A
// component with no owner at all counts as well; one whose chain ends elsewhere does not.
bool TQZ508AccessibilityManager::OwnedWithinForm(const rtl::TComponent* Component) const {
    const rtl::TComponent* form = FormOf(this);
    for (const rtl::TComponent* owner = Component->Owner(); owner; owner = owner->Owner())
        if (owner == form) return true;
    return Component->Owner() == nullptr;
}

// Collects the controls that should have an item, parents before children. A control inside a
// parent that does not accept controls is passed over as an inner part of it, but its own children
// are still visited.
void TQZ508AccessibilityManager::Walk(ui::TWinControl* Control,
                                      std::vector<ui::TWinControl*>& Candidates) const {
    if (!Control->Parent() || (Control->Parent()->ControlStyle() & ui::csAcceptsControls))
        Candidates.push_back(Control);
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto* child = dynamic_cast<ui::TWinControl*>(Control->Controls(i));
        if (child && OwnedWithinForm(child)) Walk(child, Candidates);
    }
}

// Brings the items into line with the control tree: items whose control is still a candidate stay
// with their settings, the others go, and controls left over get a default item. Queued insertions
// are discarded, since the walk looks at the tree itself.
void TQZ508AccessibilityManager::Initialize() {
    FInserted.clear();
    std::vector<ui::TWinControl*> candidates;
    auto* form = dynamic_cast<ui::TWinControl*>(Owner());
    if (form && !(form->ComponentState() & rtl::csLoading)) Walk(form, candidates);
    // Runs backwards because EraseItem shifts the later items down. Taking each matched control
    // off the candidates leaves just those without an item; a second item for the same control
    // finds no match and is erased.
    for (size_t i = FData.size(); i-- > 0;) {
        auto found = std::find(candidates.begin(), candidates.end(), FData[i]->Component());
        if (FData[i]->Component() && found != candidates.end())
            candidates.erase(found);
        else
            EraseItem(i);
    }
    for (ui::TWinControl* control : candidates) AddItem(control, true);
}

// Turns the records from ReadData into items. It has to wait until now because a record names its
// control and label, and those can be found only when the form's components exist.
void TQZ508AccessibilityManager::Loaded() {
    rtl::TComponent::Loaded();
    for (const TDFMData& record : FDFMData) {
        auto* control = dynamic_cast<ui::TWinControl*>(FindComponentOnForm(record.ComponentName));
        // A record whose control is no longer on the form is dropped without an error.
        if (!control) continue;
        TQZ508AccessibilityItem* item = EnsureItemExists(control);
        if (!record.LabelName.empty())
            if (auto* label = dynamic_cast<ui::TLabel*>(FindComponentOnForm(record.LabelName)))
                item->SetAccessLabel(label);
        if (!record.PropertyName.empty()) item->SetAccessProperty(record.PropertyName);
        if (!record.Text.empty()) item->SetAccessText(record.Text);
        // Comes last because each source set above turns the default off. Other stored statuses
        // are not applied, since UpdateStatus works them out from the item.
        if (record.Status == stsDefault) item->SetUseDefault(true);
    }
    if (auto* form = dynamic_cast<ui::TWinControl*>(Owner())) EnsureItemExists(form);
    FDFMData.clear();
    // Runs after the records, so that their items are found and kept and only the remaining
    // controls get defaults. At design time the items stay as they were stored.
    if (!(ComponentState() & rtl::csDesigning)) Initialize();
}

void TQZ508AccessibilityManager::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (FDestroying || AComponent == this) return;
    if (Operation == rtl::opInsert) {
        // told while the component is still being built: its class is known only once it is whole
        FInserted.push_back(AComponent);
        return;
    }
    // a component is told of once; a rebuilt dialog frees its oldest or newest controls first
    if (auto it = rtl::FindFromEnds(FInserted, AComponent); it != FInserted.end())
        FInserted.erase(it);
    // Backwards, since erasing shifts the later items. The whole list is searched because one
    // label may serve several controls.
    for (size_t i = FData.size(); i-- > 0;)
        if (static_cast<rtl::TComponent*>(FData[i]->Component()) == AComponent ||
            static_cast<rtl::TComponent*>(FData[i]->AccessLabel()) == AComponent) {
            // Only the label is going: the control is still there, so the item stays and just
            // loses its text source.
            if (static_cast<rtl::TComponent*>(FData[i]->AccessLabel()) == AComponent &&
                static_cast<rtl::TComponent*>(FData[i]->Component()) != AComponent) {
                FData[i]->FAccessLabel = nullptr;
                continue;
            }
            EraseItem(i);
        }
}

// Takes in a control and, where it accepts controls, the children it already holds. Unlike Walk it
// passes over children without an owner and does not look inside a control that accepts none.
void TQZ508AccessibilityManager::AddFromNotification(ui::TWinControl* Control) {
    EnsureItemExists(Control);
    if (!(Control->ControlStyle() & ui::csAcceptsControls)) return;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto* child = dynamic_cast<ui::TWinControl*>(Control->Controls(i));
        if (child && child->Owner() && OwnedWithinForm(child)) AddFromNotification(child);
    }
}

void TQZ508AccessibilityManager::TakeInInserted() {
    if (FInserted.empty()) return;
    std::deque<rtl::TComponent*> inserted;
    // The queue is emptied before the work starts. FindItem calls this method too, so a lookup
    // made on the way finds nothing waiting and does not start over on the same components.
    inserted.swap(FInserted);
    for (rtl::TComponent* component : inserted)
        if (auto* control = dynamic_cast<ui::TWinControl*>(component)) AddFromNotification(control);
}

// Not const, because counting first takes in the waiting components. Items does the same, so an
// index below this count is valid as long as no control comes or goes in between.
int TQZ508AccessibilityManager::ItemCount() {
    TakeInInserted();
    return static_cast<int>(FData.size());
}

TQZ508AccessibilityItem* TQZ508AccessibilityManager::Items(int Index) {
    TakeInInserted();
    if (Index < 0 || Index >= static_cast<int>(FData.size()))
        throw rtl::Exception("List index out of bounds (" + std::to_string(Index) + ")");
    return FData[static_cast<size_t>(Index)].get();
}

// Searches the items in order. When asked to create, a new item starts on the control's default
// text, except during reading, when it starts with no source.
TQZ508AccessibilityItem* TQZ508AccessibilityManager::FindItem(ui::TWinControl* Component,
                                                              bool CreateIfNotFound) {
    if (!Component) return nullptr;
    TakeInInserted();
    for (const auto& item : FData)
        if (item->Component() == Component) return item.get();
    if (!CreateIfNotFound) return nullptr;
    return AddItem(Component, !FReading);
}

// Throws away the control's settings and starts afresh. The new item goes to the end of the list,
// so indexes held from before may now mean other items.
TQZ508AccessibilityItem* TQZ508AccessibilityManager::RemakeItem(ui::TWinControl* Component) {
    if (!Component) return nullptr;
    TakeInInserted();
    for (size_t i = FData.size(); i-- > 0;)
        if (FData[i]->Component() == Component) EraseItem(i);
    return AddItem(Component, !FReading);
}

// Null counts as registered, so a caller that acts on unregistered controls leaves it alone.
bool TQZ508AccessibilityManager::IsComponentRegistered(ui::TWinControl* Component) {
    return !Component || FindItem(Component, false) != nullptr;
}

// Gives the text to speak for a control, creating its item if need be. Empty text means that
// nothing specific was found here.
std::string TQZ508AccessibilityManager::ScreenReaderInquiry(ui::TWinControl* Component) {
    TQZ508AccessibilityItem* item = EnsureItemExists(Component);
    if (!item) return {};
    // A default item yields text only if the control offers a dynamic caption; it does not fall
    // back on a label or property.
    if (item->UseDefault()) {
        auto* dynamic = dynamic_cast<IQZDynamicProperty*>(Component);
        if (dynamic && dynamic->SupportsDynamicProperty(DynaPropAccesibilityCaption))
            return dynamic->GetDynamicProperty(DynaPropAccesibilityCaption);
        return {};
    }
    // The label wins over the fixed text, and that over the property. Label and property are read
    // at each inquiry, so later changes to them are heard.
    if (item->AccessLabel()) return item->AccessLabel()->Caption();
    if (!item->AccessText().empty()) return item->AccessText();
    std::string value;
    if (!item->AccessProperty().empty() && Component->GetTextProperty(item->AccessProperty(), value))
        return value;
    return {};
}

// Builds the dotted path from the form down to the component, leaving out the form's own name:
// Edit1 on Frame1 gives "Frame1.Edit1". The form itself gives its plain name. Null, or a component
// whose chain of owners misses the form, throws.
std::string TQZ508AccessibilityManager::GetComponentName(const rtl::TComponent* AComponent) const {
    const rtl::TComponent* form = FormOf(this);
    const EQZ508AccessibilityException invalid("Internal Error - Invalid Component");
    if (!AComponent) throw invalid;
    if (AComponent == form) return AComponent->Name();
    std::string path = AComponent->Name();
    for (const rtl::TComponent* owner = AComponent->Owner();; owner = owner->Owner()) {
        if (!owner) throw invalid;
        if (owner == form) return path;
        path = owner->Name() + "." + path;
    }
}

// The reverse of GetComponentName: each part is looked up among the components of the one before.
// Null when any step fails or the path is empty.
rtl::TComponent* TQZ508AccessibilityManager::FindComponentOnForm(const std::string& ComponentName) const {
    rtl::TComponent* current = Owner();
    if (!current || ComponentName.empty()) return nullptr;
    std::string path = ComponentName;
    // The closing dot lets the loop treat the last part like the others: "Frame1.Edit1" becomes
    // "Frame1.Edit1." and is cut at both dots.
    if (path.back() != '.') path += '.';
    bool first = true;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
        const std::string part = path.substr(start, dot - start);
        // A leading form name is optional, so "Form1.Edit1" and "Edit1" lead to the same control
        // on Form1. Only the first part is treated so; a later part of that name is looked up as a
        // component.
        if (first && rtl::SameText(current->Name(), part)) {
            first = false;
            continue;
        }
        first = false;
        current = current->FindComponent(part);
        if (!current) return nullptr;
    }
    return current;
}

// Only kinds of control whose caption describes them get "Caption", and only if they publish it.
// For others the result is empty, meaning that there is no default property.
std::string TQZ508AccessibilityManager::GetDefaultStringProperty(const ui::TWinControl* Component) {
    if (!Component) return {};
    const bool hasCaption = dynamic_cast<const ui::TCustomForm*>(Component) ||
                            dynamic_cast<const ui::TButtonControl*>(Component) ||
                            dynamic_cast<const ui::TCustomPanel*>(Component) ||
                            dynamic_cast<const ui::TCustomGroupBox*>(Component) ||
                            dynamic_cast<const ui::TCustomStaticText*>(Component);
    return hasCaption && IsPropertyNameValid(Component, "Caption") ? "Caption" : "";
}

// The list is kept by class name, so the first control of a class that is asked answers for all
// later ones. A name counts as published when GetTextProperty accepts it, even if its text is
// empty.
const std::vector<std::string>& TQZ508AccessibilityManager::GetPropertList(const ui::TWinControl* Component) {
    static const std::vector<std::string> kNone;
    if (!Component) return kNone;
    auto& cache = AccessibilitySystem().MasterPropertyList();
    auto found = cache.find(Component->ClassName());
    if (found != cache.end()) return found->second;
    // the text properties a control publishes (sorted)
    std::vector<std::string> names;
    std::string value;
    for (const char* name : {"Caption", "Hint", "Name", "Text"})
        if (Component->GetTextProperty(name, value)) names.push_back(name);
    return cache.emplace(Component->ClassName(), std::move(names)).first->second;
}

bool TQZ508AccessibilityManager::IsPropertyNameValid(const ui::TWinControl* Component,
                                                     const std::string& PropertyName) {
    if (!Component || PropertyName.empty()) return false;
    // the controls publish no object properties, so a dotted path leads nowhere
    if (PropertyName.find('.') != std::string::npos) return false;
    // Case does not matter, so "caption" passes where the list has "Caption"; the caller keeps its
    // own spelling.
    for (const std::string& name : GetPropertList(Component))
        if (rtl::SameText(name, PropertyName)) return true;
    return false;
}

// Writes a block of "key = value" lines for each item that has a control, in the form ReadData
// expects. Empty sources are left out, and the status is worked out afresh so that it matches the
// lines above it.
std::vector<std::vector<std::string>> TQZ508AccessibilityManager::WriteData() {
    TakeInInserted();
    std::vector<std::vector<std::string>> data;
    for (const auto& item : FData) {
        if (!item->Component()) continue;
        std::vector<std::string> lines;
        lines.push_back("Component = " + GetComponentName(item->Component()));
        if (item->AccessLabel()) lines.push_back("Label = " + GetComponentName(item->AccessLabel()));
        if (!item->AccessProperty().empty()) lines.push_back("Property = " + item->AccessProperty());
        if (!item->AccessText().empty()) lines.push_back("Text = " + item->AccessText());
        lines.push_back("Status = " + AccessibilityStatusName(item->UpdateStatus()));
        data.push_back(std::move(lines));
    }
    return data;
}

// Replaces all items by the stored settings, but only as records: the manager has no items from
// them until Loaded runs.
void TQZ508AccessibilityManager::ReadData(const std::vector<std::vector<std::string>>& Data) {
    FReading = true;
    while (!FData.empty()) EraseItem(FData.size() - 1);
    FDFMData.clear();
    for (const auto& lines : Data) {
        TDFMData record;
        for (const std::string& line : lines) {
            // Cut at the first separator, so a text may contain it: "Text = a = b" gives the key
            // "Text" and the value "a = b". Lines without one are skipped, as are unknown keys.
            const size_t at = line.find(" = ");
            if (at == std::string::npos) continue;
            const std::string key = line.substr(0, at);
            const std::string value = line.substr(at + 3);
            if (key == "Component")
                record.ComponentName = value;
            else if (key == "Label")
                record.LabelName = value;
            else if (key == "Property")
                record.PropertyName = value;
            else if (key == "Text")
                record.Text = value;
            else if (key == "Status")
                AccessibilityStatusFromName(value, record.Status);
        }
        FDFMData.push_back(record);
    }
    FReading = false;
}

}  // namespace zelt
