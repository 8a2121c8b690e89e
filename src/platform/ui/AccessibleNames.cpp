#include "platform/ui/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

#include <map>
#include <vector>

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

std::map<const TControl*, TAccessibleNames>& NamesByControl() {
    static auto* names = new std::map<const TControl*, TAccessibleNames>;
    return *names;
}

const TAccessibleNames* NamesOf(const TControl* Control) {
    auto found = NamesByControl().find(Control);
    return found == NamesByControl().end() ? nullptr : &found->second;
}

class TNamedAccessible;

// One item of a control with composed item names.
class TNamedItemAccessible : public QAccessibleInterface {
public:
    TNamedItemAccessible(TNamedAccessible* Parent, int Index) : FParent(Parent), FIndex(Index) {}
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override { return {}; }

private:
    TNamedAccessible* FParent;
    int FIndex;
};

class TNamedAccessible : public QAccessibleWidget {
public:
    TNamedAccessible(QWidget* Widget, TControl* Control)
        : QAccessibleWidget(Widget), FControl(Control) {}
    ~TNamedAccessible() override { DropItems(0); }

    QString text(QAccessible::Text t) const override {
        const TAccessibleNames* names = NamesOf(FControl);
        if (t == QAccessible::Name && names && names->ControlName) {
            std::string name;
            Guarded(FControl, [&] { name = names->ControlName(); });
            return ToQ(name);
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        const TAccessibleNames* names = NamesOf(FControl);
        if (!names || !names->ItemCount) return QAccessibleWidget::childCount();
        int count = 0;
        Guarded(FControl, [&] { count = names->ItemCount(); });
        return count < 0 ? 0 : count;
    }
    QAccessibleInterface* child(int Index) const override {
        const TAccessibleNames* names = NamesOf(FControl);
        if (!names || !names->ItemCount) return QAccessibleWidget::child(Index);
        if (Index < 0 || Index >= childCount()) return nullptr;
        auto* self = const_cast<TNamedAccessible*>(this);
        while (static_cast<int>(self->FItems.size()) <= Index) {
            auto* item = new TNamedItemAccessible(self, static_cast<int>(self->FItems.size()));
            self->FItems.push_back(QAccessible::registerAccessibleInterface(item));  // Qt owns it
        }
        return QAccessible::accessibleInterface(FItems[static_cast<size_t>(Index)]);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (QAccessible::accessibleInterface(FItems[i]) == Child) return static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(Child);
    }
    std::string ItemName(int Index) const {
        const TAccessibleNames* names = NamesOf(FControl);
        std::string name;
        if (names && names->ItemName) Guarded(FControl, [&] { name = names->ItemName(Index); });
        return name;
    }

private:
    void DropItems(size_t Keep) {
        while (FItems.size() > Keep) {
            QAccessible::deleteAccessibleInterface(FItems.back());
            FItems.pop_back();
        }
    }
    TControl* FControl;
    std::vector<QAccessible::Id> FItems;
};

QAccessibleInterface* TNamedItemAccessible::parent() const {
    return FParent;
}

QString TNamedItemAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? ToQ(FParent->ItemName(FIndex)) : QString();
}

QAccessibleInterface* Factory(const QString&, QObject* Object) {
    auto* widget = qobject_cast<QWidget*>(Object);
    if (!widget) return nullptr;
    TControl* control = ControlOfWidget(widget);
    if (!control || WidgetOf(control) != widget || !NamesOf(control)) return nullptr;
    return new TNamedAccessible(widget, control);
}

// Drops the answer object Qt keeps for the widget, so the next question goes through the factory.
void Forget(TControl* Control) {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&Factory);
        installed = true;
    }
    QWidget* widget = WidgetOf(Control);
    if (!widget) return;
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget));
    if (id) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* InterfaceOf(TControl* Control) {
    QWidget* widget = WidgetOf(Control);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

}  // namespace

void SetAccessibleNames(TControl* Control, TAccessibleNames Names) {
    if (!Control) return;
    Forget(Control);
    NamesByControl()[Control] = std::move(Names);
}

void ClearAccessibleNames(TControl* Control) {
    if (!Control || !NamesByControl().erase(Control)) return;
    if (Control->ComponentState() & rtl::csDestroying) return;  // its widget goes with it
    Forget(Control);
}

std::string ReportedAccessibleName(TControl* Control) {
    QAccessibleInterface* face = InterfaceOf(Control);
    return face ? FromQ(face->text(QAccessible::Name)) : std::string();
}

int ReportedAccessibleChildCount(TControl* Control) {
    QAccessibleInterface* face = InterfaceOf(Control);
    return face ? face->childCount() : 0;
}

std::string ReportedAccessibleChildName(TControl* Control, int Index) {
    QAccessibleInterface* face = InterfaceOf(Control);
    QAccessibleInterface* item = face ? face->child(Index) : nullptr;
    return item ? FromQ(item->text(QAccessible::Name)) : std::string();
}

std::function<void(UINT Event, TControl* Control, int ObjectID, int ChildID)> WinEventHook;

void NotifyWinEvent(UINT Event, TControl* Control, int ObjectID, int ChildID) {
    if (WinEventHook) WinEventHook(Event, Control, ObjectID, ChildID);
    if (Event != EVENT_OBJECT_FOCUS || !Control || !Control->View() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(Control->View(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ui
