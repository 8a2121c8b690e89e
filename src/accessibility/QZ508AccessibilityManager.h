// The per-form accessibility manager: a component on every form that keeps what a screen reader
// is to hear for each of the form's windowed controls, and the adapter interface through which
// control classes answer the screen reader's questions.
#pragma once

#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Types.h"

namespace ui {
class TControl;
class TWinControl;
class TLabel;
}  // namespace ui

namespace zelt {

// Misuse of the accessibility framework.
class EQZ508AccessibilityException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TQZ508AccessibilityStatus { stsOK, stsNoTabStop, stsDefault, stsNoData };
std::string AccessibilityStatusName(TQZ508AccessibilityStatus Status);
// False when Name is no status name.
bool AccessibilityStatusFromName(const std::string& Name, TQZ508AccessibilityStatus& Status);

enum TManagedType {
    mtNone, mtCaption, mtComponentName, mtInstructions, mtValue, mtData, mtState, mtStateChange,
    mtItemChange, mtItemInstructions, mtComponentRedirect
};
// A set of managed types, bit n for ordinal n.
using TManagedTypes = uint16_t;
constexpr TManagedTypes ManagedTypes(std::initializer_list<TManagedType> Types) {
    TManagedTypes set = 0;
    for (TManagedType type : Types) set = static_cast<TManagedTypes>(set | (1u << type));
    return set;
}

// A control class as adapters name it: its name, the exact class, and the inheritance test for
// controls and for other classes.
class TControlClass {
public:
    template <typename T>
    static TControlClass Of(std::string Name) {
        TControlClass c(std::move(Name), typeid(T));
        c.FIsA = [](const rtl::TObject* Object) { return dynamic_cast<const T*>(Object) != nullptr; };
        // a thrown pointer to a class is caught as a pointer to any public base: this asks the
        // compiler for the class relation without an object of either class
        c.FThrow = [] { throw static_cast<T*>(nullptr); };
        c.FCatches = [](void (*Thrower)()) {
            try {
                Thrower();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        };
        return c;
    }
    const std::string& Name() const { return FName; }
    // Object is of exactly this class.
    bool IsClassOf(const rtl::TObject* Object) const;
    // Object is of this class or a descendant.
    bool InheritedBy(const rtl::TObject* Object) const { return Object && FIsA(Object); }
    // Other is this class or a descendant of it.
    bool InheritedBy(const TControlClass& Other) const { return FCatches(Other.FThrow); }
    bool operator==(const TControlClass& Other) const { return FType == Other.FType; }

private:
    TControlClass(std::string Name, const std::type_info& Type) : FName(std::move(Name)), FType(Type) {}
    std::string FName;
    std::type_index FType;
    bool (*FIsA)(const rtl::TObject*) = nullptr;
    void (*FThrow)() = nullptr;
    bool (*FCatches)(void (*)()) = nullptr;
};

// What a control class answers the screen reader; the base answers nothing and manages the
// types in its set.
class TQZ508ComponentManager : public rtl::TObject {
public:
    explicit TQZ508ComponentManager(TManagedTypes ManagedTypes) : FManagedTypes(ManagedTypes) {}
    TManagedTypes ManagedTypes() const { return FManagedTypes; }

    virtual std::string GetCaption(ui::TWinControl* Component);
    virtual std::string GetComponentName(ui::TWinControl* Component);
    virtual std::string GetInstructions(ui::TWinControl* Component);
    virtual std::string GetItemInstructions(ui::TWinControl* Component);
    virtual std::string GetValue(ui::TWinControl* Component);
    virtual std::string GetData(ui::TWinControl* Component, const std::string& Value);
    virtual std::string GetState(ui::TWinControl* Component);
    // Identity of the current item: any value that changes when the current item changes; 64 bits
    // so that large lists cannot make two items alike.
    virtual uint64_t GetItem(ui::TWinControl* Component);
    virtual bool ManageCaption(ui::TWinControl* Component);
    virtual bool ManageComponentName(ui::TWinControl* Component);
    virtual bool ManageInstructions(ui::TWinControl* Component);
    virtual bool ManageItemInstructions(ui::TWinControl* Component);
    virtual bool ManageValue(ui::TWinControl* Component);
    virtual bool ManageData(ui::TWinControl* Component);
    virtual bool ManageState(ui::TWinControl* Component);
    virtual bool MonitorForStateChange(ui::TWinControl* Component);
    virtual bool MonitorForItemChange(ui::TWinControl* Component);
    virtual bool RedirectsComponent(ui::TWinControl* Component);
    virtual ui::TWinControl* Redirect(ui::TWinControl* Component, TManagedType& ManagedType);

protected:
    bool Manages(TManagedType Type) const { return (FManagedTypes >> Type) & 1u; }

private:
    TManagedTypes FManagedTypes;
};

// An adapter for every control of one class, or also of its descendants.
class TQZ508ManagedComponentClass : public TQZ508ComponentManager {
public:
    TQZ508ManagedComponentClass(TControlClass AClassType, TManagedTypes ManageTypes,
                                bool AManageDescendentClasses)
        : TQZ508ComponentManager(ManageTypes),
          FComponentClassType(std::move(AClassType)),
          FManageDescendentClasses(AManageDescendentClasses) {}
    const TControlClass& ComponentClassType() const { return FComponentClassType; }
    bool ManageDescendentClasses() const { return FManageDescendentClasses; }

private:
    TControlClass FComponentClassType;
    bool FManageDescendentClasses;
};

class TQZ508AccessibilityManager;

// The window that stands for a control (a combo box's inner edit window).
using TAlternateHandleFunc = std::function<ui::HWND(ui::TWinControl* Component)>;
// Platform accessibility names: of the control, and of its item by 0-based index.
using TQZ508QueryProc = void (*)(rtl::TObject* Sender, std::string& Text);
using TQZ508ListQueryProc = void (*)(rtl::TObject* Sender, int ItemIndex, std::string& Text);

struct TAlternateHandleData {
    TControlClass ComponentClass;
    TAlternateHandleFunc GetHandle;
};

struct TMSAAData {
    TControlClass MSAAClass;
    TQZ508QueryProc Proc;
    TQZ508ListQueryProc ListProc;
};

// Answers for a composite control whose parts are windows of their own, read as one (a date of
// day, month and year boxes): keeps each composite's parts, registered with the registry.
class TQZ508ComplexComponentManager : public rtl::TObject {
public:
    explicit TQZ508ComplexComponentManager(TControlClass AComponentClass);
    ~TQZ508ComplexComponentManager() override;
    TQZ508ComplexComponentManager(const TQZ508ComplexComponentManager&) = delete;
    TQZ508ComplexComponentManager& operator=(const TQZ508ComplexComponentManager&) = delete;
    const TControlClass& ComponentClass() const { return FComponentClass; }

    // Rebuilds the composite's list of parts with the calls below.
    virtual void Refresh(ui::TWinControl* Component, TQZ508AccessibilityManager* AccessibilityManager) = 0;

    // Ignored for null controls and parts listed already.
    void AddSubControl(ui::TWinControl* ParentComponent, ui::TWinControl* SubControl,
                       TQZ508AccessibilityManager* AccessibilityManager);
    void RemoveSubControl(ui::TWinControl* ParentComponent, ui::TWinControl* SubControl);
    void ClearSubControls(ui::TWinControl* Component);
    ui::TWinControl* GetSubControl(ui::TWinControl* Component, int Index) const;
    int SubControlCount(ui::TWinControl* Component) const;

private:
    void ComponentNotify(rtl::TComponent* AComponent, rtl::TOperation Operation);
    void SubComponentNotify(rtl::TComponent* AComponent, rtl::TOperation Operation);

    TControlClass FComponentClass;
    std::vector<std::pair<ui::TWinControl*, std::vector<ui::TWinControl*>>> FComponentList;
    std::vector<std::pair<ui::TWinControl*, ui::TWinControl*>> FSubComponentXRef;  // composite, part
    std::unique_ptr<rtl::TComponent> FComponentNotifier;
    std::unique_ptr<rtl::TComponent> FSubComponentNotifier;
};

// The adapters the control classes registered; part of the framework's process-wide state.
struct TQZ508AdapterRegistrations {
    std::vector<std::unique_ptr<TQZ508ManagedComponentClass>> ManagedClasses;
    std::vector<std::unique_ptr<TQZ508ComplexComponentManager>> ComplexClasses;
    std::vector<TAlternateHandleData> AltHandleClasses;
    std::vector<TMSAAData> MSAAQueryClasses;
    // The class-bound adapter for a control: first one for exactly its class without
    // descendants, then one with descendants whose class the control inherits from.
    TQZ508ManagedComponentClass* FindManagedClass(const ui::TWinControl* Component) const;
};

// Each takes ownership; while screen-reader support is off the adapter is dropped at once.
void RegisterManagedComponentClass(std::unique_ptr<TQZ508ManagedComponentClass> Manager);
void RegisterComplexComponentManager(std::unique_ptr<TQZ508ComplexComponentManager> Manager);
void RegisterAlternateHandleComponent(const TControlClass& ComponentClass,
                                      TAlternateHandleFunc AlternateHandleFunc);
void RegisterMSAAProc(const TControlClass& MSAAClass, TQZ508QueryProc Proc,
                      TQZ508ListQueryProc ListProc);
void RegisterMSAAQueryListClassProc(const TControlClass& MSAAClass, TQZ508ListQueryProc Proc);
// The first entry whose class the given class inherits from, or null.
const TMSAAData* FindMSAAQueryData(const TControlClass& MSAAClass);

// What the screen reader hears for one control.
class TQZ508AccessibilityItem {
public:
    TQZ508AccessibilityItem(TQZ508AccessibilityManager& Manager, ui::TWinControl* Component)
        : FManager(Manager), FComponent(Component) {}

    ui::TWinControl* Component() const { return FComponent; }
    TQZ508ComponentManager* ComponentManager() const { return FComponentManager.get(); }
    void SetComponentManager(std::unique_ptr<TQZ508ComponentManager> Value) {
        FComponentManager = std::move(Value);
    }
    ui::TLabel* AccessLabel() const { return FAccessLabel; }
    void SetAccessLabel(ui::TLabel* Value);
    const std::string& AccessProperty() const { return FAccessProperty; }
    void SetAccessProperty(const std::string& Value);
    const std::string& AccessText() const { return FAccessText; }
    void SetAccessText(const std::string& Value);
    bool UseDefault() const { return FUseDefault; }
    void SetUseDefault(bool Value);
    TQZ508AccessibilityStatus Status() const { return FStatus; }
    // Label, property, text, default and status of another item (not its control).
    void Assign(const TQZ508AccessibilityItem& Source);
    // Recomputes the status from the data, as before the data is written.
    TQZ508AccessibilityStatus UpdateStatus();
    // The control's name path and class, for lists of the data.
    std::string DisplayName() const;

private:
    friend class TQZ508AccessibilityManager;
    TQZ508AccessibilityManager& FManager;
    ui::TWinControl* FComponent;
    std::unique_ptr<TQZ508ComponentManager> FComponentManager;
    ui::TLabel* FAccessLabel = nullptr;
    std::string FAccessProperty;
    std::string FAccessText;
    bool FUseDefault = false;
    TQZ508AccessibilityStatus FStatus = stsNoData;
};

using TQZ508ScreenReaderEvent = std::function<void(rtl::TObject* Sender, std::string& Text)>;
using TQZ508ScreenReaderItemEvent = std::function<void(rtl::TObject* Sender, uint64_t& Item)>;

// Dropped on a form to override what one control tells the screen reader: fixed texts, and
// events that may change each answer.
class TQZ508ComponentAccessibility : public rtl::TComponent {
public:
    explicit TQZ508ComponentAccessibility(rtl::TComponent* AOwner);
    ~TQZ508ComponentAccessibility() override;

    ui::TWinControl* Component() const { return FComponent; }
    // Refused for a control another override of the same owner has.
    void SetComponent(ui::TWinControl* Value);
    std::string ComponentName;
    std::string Caption;
    std::string Instructions;
    std::string ItemInstructions;
    TQZ508ScreenReaderEvent OnComponentNameQuery;
    TQZ508ScreenReaderEvent OnCaptionQuery;
    TQZ508ScreenReaderEvent OnValueQuery;
    TQZ508ScreenReaderEvent OnStateQuery;
    TQZ508ScreenReaderEvent OnInstructionsQuery;
    TQZ508ScreenReaderEvent OnItemInstructionsQuery;
    TQZ508ScreenReaderItemEvent OnItemQuery;

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    ui::TWinControl* FComponent = nullptr;
};

// One stored record of the manager's data.
struct TDFMData {
    std::string ComponentName, LabelName, PropertyName, Text;
    TQZ508AccessibilityStatus Status = stsNoData;
};

class TQZ508AccessibilityManager : public rtl::TComponent {
public:
    explicit TQZ508AccessibilityManager(rtl::TComponent* AOwner);
    ~TQZ508AccessibilityManager() override;
    void Loaded() override;

    // Takes in the controls a form built at run time.
    void RefreshComponents() { Initialize(); }

    // The items, in order; each access takes in controls added to the form since.
    int ItemCount();
    TQZ508AccessibilityItem* Items(int Index);
    // The control's item; created (with the default) when asked and missing. Null for null.
    TQZ508AccessibilityItem* FindItem(ui::TWinControl* Component, bool CreateIfNotFound);
    TQZ508AccessibilityItem* EnsureItemExists(ui::TWinControl* Component) {
        return FindItem(Component, true);
    }
    bool IsComponentRegistered(ui::TWinControl* Component);
    // Drops the control's item and makes a fresh default one, so that a reader hears the control
    // as it is now rather than what it learnt of the old item. Null for null.
    TQZ508AccessibilityItem* RemakeItem(ui::TWinControl* Component);

    // Indexed by control; each finds or creates the control's item.
    ui::TLabel* AccessLabel(ui::TWinControl* Component) { return EnsureItemExists(Component)->AccessLabel(); }
    void SetAccessLabel(ui::TWinControl* Component, ui::TLabel* Value) { EnsureItemExists(Component)->SetAccessLabel(Value); }
    std::string AccessProperty(ui::TWinControl* Component) { return EnsureItemExists(Component)->AccessProperty(); }
    void SetAccessProperty(ui::TWinControl* Component, const std::string& Value) { EnsureItemExists(Component)->SetAccessProperty(Value); }
    std::string AccessText(ui::TWinControl* Component) { return EnsureItemExists(Component)->AccessText(); }
    void SetAccessText(ui::TWinControl* Component, const std::string& Value) { EnsureItemExists(Component)->SetAccessText(Value); }
    bool UseDefault(ui::TWinControl* Component) { return EnsureItemExists(Component)->UseDefault(); }
    void SetUseDefault(ui::TWinControl* Component, bool Value) { EnsureItemExists(Component)->SetUseDefault(Value); }
    TQZ508ComponentManager* ComponentManager(ui::TWinControl* Component) { return EnsureItemExists(Component)->ComponentManager(); }
    void SetComponentManager(ui::TWinControl* Component, std::unique_ptr<TQZ508ComponentManager> Value) {
        EnsureItemExists(Component)->SetComponentManager(std::move(Value));
    }

    // The caption the control's item yields.
    std::string ScreenReaderInquiry(ui::TWinControl* Component);

    // Name paths relative to the manager's form.
    std::string GetComponentName(const rtl::TComponent* AComponent) const;
    rtl::TComponent* FindComponentOnForm(const std::string& ComponentName) const;

    // The class's default caption property when the control has it, else empty.
    static std::string GetDefaultStringProperty(const ui::TWinControl* Component);
    // A plain name must be one of the class's text properties; a dotted name must lead through
    // object properties to one.
    static bool IsPropertyNameValid(const ui::TWinControl* Component, const std::string& PropertyName);
    // The control class's text property names, sorted, found once per class.
    static const std::vector<std::string>& GetPropertList(const ui::TWinControl* Component);

    // The stored data: one list per item with a control, of "Key = value" strings.
    std::vector<std::vector<std::string>> WriteData();
    // Takes stored data in; applied by Loaded.
    void ReadData(const std::vector<std::vector<std::string>>& Data);
    bool Reading() const { return FReading; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void Initialize();
    void TakeInInserted();
    void Walk(ui::TWinControl* Control, std::vector<ui::TWinControl*>& Candidates) const;
    bool OwnedWithinForm(const rtl::TComponent* Component) const;
    void AddFromNotification(ui::TWinControl* Control);
    TQZ508AccessibilityItem* AddItem(ui::TWinControl* Control, bool UseDefault);
    void EraseItem(size_t Index);

    std::vector<std::unique_ptr<TQZ508AccessibilityItem>> FData;
    std::vector<TDFMData> FDFMData;
    std::deque<rtl::TComponent*> FInserted;   // told of before they were whole
    bool FReading = false;
    bool FDestroying = false;
};

}  // namespace zelt
