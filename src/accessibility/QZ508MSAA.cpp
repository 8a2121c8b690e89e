/*
 * Keeps one record of query procedures per control and turns it into the callbacks given to
 * ui::SetAccessibleNames. Registering finds or creates the record, adds the procedure and
 * publishes again; unregistering removes it and drops record and annotation once nothing is left.
 * The callbacks look the record up in the shared map at each call and compose the name from the
 * control's current contents. A notifier removes the records of controls that are destroyed.
 */
#include "accessibility/QZ508MSAA.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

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
        // AComponent arrives as a TComponent pointer while the map is keyed by TWinControl, so the
        // keys are converted and compared one by one.
        for (auto it = FServers.Servers.begin(); it != FServers.Servers.end(); ++it)
            if (static_cast<rtl::TComponent*>(it->first) == AComponent) {
                ui::ClearAccessibleNames(it->first);
                // Erasing invalidates the iterator, so the loop must end here; a control has one
                // record at most.
                FServers.Servers.erase(it);
                return;
            }
    }

private:
    TQZ508MSAAServers& FServers;
};

// How many items a control shows as child elements; -1 when the control has no item list.
int ItemCountOf(ui::TWinControl* Component) {
    // An empty list gives 0 and still counts as having items, which Publish tells apart from -1.
    if (auto* tree = dynamic_cast<ui::TTreeView*>(Component)) return tree->Items()->Count();
    if (auto* view = dynamic_cast<ui::TListView*>(Component)) return view->Items()->Count();
    if (auto* list = dynamic_cast<ui::TCustomListBox*>(Component)) return list->Items()->Count();
    if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(Component)) return combo->Items()->Count();
    return -1;
}

void Publish(TMSAAServer& Server) {
    ui::TWinControl* control = Server.Component;
    // The callbacks capture the control and the map, not the record, because the record can be
    // erased while a callback still exists. A failed lookup then yields an empty name.
    auto& servers = AccessibilitySystem().MSAAServers();
    ui::TAccessibleNames names;
    // The set of names is built from nothing each time, so a callback whose procedures are all
    // gone is left out.
    if (!Server.Procs.empty())
        names.ControlName = [&servers, control] {
            auto found = servers.Servers.find(control);
            return found == servers.Servers.end() ? std::string() : found->second.ControlName();
        };
    // Item callbacks need both a source of text and an item list; a list procedure on a control
    // without items publishes none.
    if ((!Server.ListProcs.empty() || !Server.ImageEvents.empty()) && ItemCountOf(control) >= 0) {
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
    // The map does not move its elements, so the returned pointer stays valid while other controls
    // are added, until this record is erased.
    TMSAAServer& server = servers.Servers[Component];
    server.Component = Component;
    // Asked for once, when the record is created, to pair with the single removal in DropIfEmpty.
    servers.Notifier->FreeNotification(Component);
    return &server;
}

void DropIfEmpty(TMSAAServer& Server) {
    auto& servers = AccessibilitySystem().MSAAServers();
    if (!Server.ListProcs.empty() || !Server.Procs.empty() || !Server.ImageEvents.empty()) {
        // Published again because the kind just removed may have been the last of its sort: with
        // only control procedures left, the item callbacks must go.
        Publish(Server);
        return;
    }
    // Copied out first, since the erase below destroys Server; callers must not touch the record
    // after this call.
    ui::TWinControl* control = Server.Component;
    ui::ClearAccessibleNames(control);
    servers.Notifier->RemoveFreeNotification(control);
    servers.Servers.erase(control);
}

}  // namespace

namespace {

void Join(std::string& Text, const std::string& Part) {
    // Skipping empty parts avoids doubled or leading blanks: an empty text joined with "Open" is
    // just "Open".
    if (Part.empty()) return;
    if (!Text.empty()) Text += ' ';
    Text += Part;
}

}  // namespace

std::string TMSAAServer::PictureText(int Index) const {
    auto query = [this](int ImageIndex, TQZ508ImageListType Type) {
        std::string text;
        // The first entry whose set has the type's bit answers alone, even with an empty text. For
        // iltSmallImages, ordinal 3, the set must contain 8.
        for (const TImageEventData& entry : ImageEvents)
            if ((entry.ImageListTypes >> Type) & 1u) {
                entry.Event(Component, ImageIndex, Type, text);
                break;
            }
        return text;
    };
    std::string text;
    if (auto* tree = dynamic_cast<ui::TTreeView*>(Component)) {
        if (Index < 0 || Index >= tree->Items()->Count()) return text;
        const ui::TTreeNode* node = tree->Items()->Item(Index);
        // A tree's state index 0 counts as no state image, so only values from 1 up are asked for.
        if (tree->StateImages() && node->StateIndex() > 0) Join(text, query(node->StateIndex(), iltStateImages));
        // A selected node is described by its selected picture. With state text "Checked", picture
        // text "Folder" and node text "Docs" the result is "Checked Folder Docs".
        Join(text, query(node->Selected() ? node->SelectedIndex() : node->ImageIndex(), iltImages));
        if (node->OverlayIndex() >= 0) Join(text, query(node->OverlayIndex(), iltOverlayImages));
        Join(text, node->Text());
        return text;
    }
    auto* view = dynamic_cast<ui::TListView*>(Component);
    if (!view || Index < 0 || Index >= view->Items()->Count()) return text;
    const ui::TListItem* item = view->Items()->Item(Index);
    if (view->StateImages()) Join(text, query(item->StateIndex(), iltStateImages));
    // Icon view takes the large image list; the other view styles take the small one.
    Join(text, query(item->ImageIndex(), view->ViewStyle() == ui::vsIcon ? iltLargeImages : iltSmallImages));
    if (item->OverlayIndex() >= 0) Join(text, query(item->OverlayIndex(), iltOverlayImages));
    // ItemName appends the item procedures' text after the pictures, so the columns are left to
    // them.
    if (!ListProcs.empty()) return text;
    // without item procedures the item's own columns follow
    const bool report = view->ViewStyle() == ui::vsReport && view->Columns()->Count() > 0;
    // In report view each value follows its column's title: columns Name and Size with "a.txt" and
    // "12" give "Name a.txt Size 12,", and an empty size gives "Size blank,".
    if (report) Join(text, view->Columns()->Items(0)->Caption());
    Join(text, item->Caption().empty() ? "blank" : item->Caption());
    if (report)
        for (int i = 1; i < view->Columns()->Count(); ++i) {
            const ui::TListColumn* column = view->Columns()->Items(i);
            // Columns with no width are not read out.
            if (column->Width() <= 0) continue;
            Join(text, column->Caption());
            const rtl::TStrings* sub = item->SubItems();
            // Sub-items start at the second column, so column i reads entry i - 1; an absent or
            // short list reads as "blank".
            const std::string value = sub && i - 1 < sub->Count() ? sub->Strings(i - 1) : std::string();
            Join(text, (value.empty() ? "blank" : value) + ",");
        }
    return text;
}

std::string TMSAAServer::ItemName(int Index) const {
    const int count = ItemCountOf(Component);
    // A count of -1 means no item list, so only the lower bound applies then.
    if (Index < 0 || (count >= 0 && Index >= count)) return {};
    std::string name = ImageEvents.empty() ? std::string() : PictureText(Index);
    std::string list;
    // The procedures run in order of registration on one shared text, so each gets what the
    // earlier ones left. The picture text stays separate and comes first.
    for (TQZ508ListQueryProc proc : ListProcs) proc(Component, Index, list);
    Join(name, list);
    return name;
}

std::string TMSAAServer::ControlName() const {
    std::string text;
    // As with the item procedures, one text passes through all of them in registration order.
    for (TQZ508QueryProc proc : Procs) proc(Component, text);
    return text;
}

TQZ508MSAAServers::TQZ508MSAAServers() : Notifier(std::make_unique<TMSAANotifier>(*this)) {}

TQZ508MSAAServers::~TQZ508MSAAServers() {
    // The published callbacks refer to this map, so they must be cleared before it goes. The
    // notifier is still alive here because members are destroyed after this body.
    for (auto& [control, server] : Servers) {
        ui::ClearAccessibleNames(control);
        Notifier->RemoveFreeNotification(control);
    }
    Servers.clear();
}

void RegisterComponentImageListQueryEvent(ui::TWinControl* Component, TQZ508ImageListTypes ImageListTypes,
                                          const TQZ508OnImageIndexQueryEvent& Event) {
    if (!Component) return;
    // Checked before ServerFor, so a refused control leaves no empty record behind.
    if (!dynamic_cast<ui::TTreeView*>(Component) && !dynamic_cast<ui::TListView*>(Component))
        throw EQZ508AccessibilityException("Unsupported Image List MSAA Label Component");
    TMSAAServer* server = ServerFor(Component);
    // An equal event is updated in place and its types are replaced, not merged: small plus
    // overlay followed by large alone leaves large alone. The labeler's repeated registration
    // depends on this.
    auto same = std::find_if(server->ImageEvents.begin(), server->ImageEvents.end(),
                             [&](const TImageEventData& entry) { return entry.Event == Event; });
    if (same != server->ImageEvents.end())
        same->ImageListTypes = ImageListTypes;
    else
        server->ImageEvents.push_back({ImageListTypes, Event});
    Publish(*server);
}

void UnregisterComponentImageListQueryEvent(ui::TWinControl* Component, const TQZ508OnImageIndexQueryEvent& Event) {
    if (!Component) return;
    auto& servers = AccessibilitySystem().MSAAServers();
    auto found = servers.Servers.find(Component);
    // A control without a record is passed over quietly, for instance when its last query was
    // removed earlier.
    if (found == servers.Servers.end()) return;
    auto& events = found->second.ImageEvents;
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const TImageEventData& entry) { return entry.Event == Event; }),
                 events.end());
    DropIfEmpty(found->second);
}

void RegisterMSAAComponentListQueryProc(ui::TWinControl* Component, TQZ508ListQueryProc Proc) {
    if (!Component || !Proc) return;
    TMSAAServer* server = ServerFor(Component);
    // Registrations are not counted, so one unregister undoes any number of repeats.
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
    // Removing a procedure that is not listed changes nothing, and the record is simply published
    // again if it still holds queries.
    procs.erase(std::remove(procs.begin(), procs.end(), Proc), procs.end());
    DropIfEmpty(found->second);
}

void RegisterMSAAComponentQueryProc(ui::TWinControl* Component, TQZ508QueryProc Proc) {
    // Any control class will do here, since the control's own name needs no item list.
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
    // With item procedures or picture events left, the record stays and is published without the
    // control name callback once the last of these procedures is gone.
    DropIfEmpty(found->second);
}

}  // namespace zelt
