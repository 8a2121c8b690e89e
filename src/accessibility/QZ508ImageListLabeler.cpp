/*
 * Keeps texts for the pictures of an image list and registers a query with the accessibility
 * functions for the listed tree and list views. Label edits only mark two lookup tables stale;
 * ImageIndexQuery has them rebuilt when a text is next asked for, so a changed caption needs no
 * new registration. Edits to the listed controls go through SaveChanges, which compares them with
 * FOldComponentList and registers or takes back the difference. SaveChanges does nothing while
 * FStartup is set, so controls added before Loaded are registered there together.
 */
#include "accessibility/QZ508ImageListLabeler.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

namespace zelt {

namespace {

bool IsLabeledClass(const ui::TWinControl* Component) {
    return dynamic_cast<const ui::TTreeView*>(Component) || dynamic_cast<const ui::TListView*>(Component);
}

}  // namespace

// --- Labels ---------------------------------------------------------------------------------------

void TQZ508ImageListLabel::SetImageIndex(int Value) {
    // The check uses the effective list, so with 5 pictures 4 is kept and 5 becomes -1, and
    // without a list every value becomes -1. The image list must therefore be set before the
    // labels' indices.
    const ui::TCustomImageList* list = FCollection.Owner().EffectiveImageList();
    if (!list || Value < 0 || Value >= list->Count()) Value = -1;
    // Compared after the range check, so a bad value on a label already at -1 raises no change.
    // Refresh relies on this: when the list shrinks from 5 to 3 pictures, label 4 turns to -1 and
    // reports, while label 2 stays silent.
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    FCollection.Owner().ItemChanged();
    FCollection.Changed();
}

void TQZ508ImageListLabel::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    FCollection.Changed();
}

void TQZ508ImageListLabel::SetOverlayIndex(int Value) {
    if (Value < -1 || Value > 15 || Value == FOverlayIndex) return;
    FOverlayIndex = Value;
    FCollection.Changed();
}

void TQZ508ImageListLabel::Assign(const TQZ508ImageListLabel& Source) {
    // The index is checked against this label's own labeler, so a picture its list does not have
    // arrives as -1.
    SetImageIndex(Source.ImageIndex());
    SetCaption(Source.Caption());
}

TQZ508ImageListLabel* TQZ508ImageListLabels::Add() {
    // A new label has both indices at -1 and adds nothing to either table until one is set. Labels
    // are held by pointer, so the returned address stays good while the vector grows.
    FItems.push_back(std::make_unique<TQZ508ImageListLabel>(*this));
    Changed();
    return FItems.back().get();
}

void TQZ508ImageListLabels::Delete(int Index) {
    // Index must be from 0 to Count() - 1, as erase takes it unchecked. The label is freed here,
    // so pointers to it end with this call.
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TQZ508ImageListLabels::Clear() {
    FItems.clear();
    Changed();
}

void TQZ508ImageListLabels::Changed() {
    // The flags are needed beside the cleared tables because an empty table is also a valid built
    // result, when no label has an index.
    FImageData.clear();
    FOverlayData.clear();
    FBuildImageData = true;
    FBuildOverlayData = true;
}

const std::vector<std::string>& TQZ508ImageListLabels::ImageData() {
    if (FBuildImageData) {
        FBuildImageData = false;
        for (const auto& label : FItems) {
            if (label->ImageIndex() < 0) continue;
            const auto index = static_cast<size_t>(label->ImageIndex());
            // The table grows to the highest index used, and gaps stay empty: labels for pictures
            // 0 and 3 give four entries with 1 and 2 blank.
            if (FImageData.size() <= index) FImageData.resize(index + 1);
            FImageData[index] = label->Caption();  // a later label for the same picture wins
        }
    }
    return FImageData;
}

const std::vector<std::string>& TQZ508ImageListLabels::OverlayData() {
    if (FBuildOverlayData) {
        FBuildOverlayData = false;
        for (const auto& label : FItems) {
            if (label->OverlayIndex() < 0) continue;
            // Overlay indices are at most 15, so this table never exceeds 16 entries.
            const auto index = static_cast<size_t>(label->OverlayIndex());
            if (FOverlayData.size() <= index) FOverlayData.resize(index + 1);
            FOverlayData[index] = label->Caption();
        }
    }
    return FOverlayData;
}

// --- Component entries ----------------------------------------------------------------------------

TQZ508ImageListComponent::TQZ508ImageListComponent(TQZ508ImageListComponents& Collection)
    : FCollection(Collection) {
    FComponentNotifier = std::make_unique<TQZNotificationEventComponent>(
        nullptr, [this](rtl::TComponent* AComponent, rtl::TOperation Operation) {
            // The comparison is by TComponent pointer; removals of other components are passed
            // over.
            if (Operation != rtl::opRemove || AComponent != static_cast<rtl::TComponent*>(FComponent)) return;
            // its names went with it: nothing is left to take back at the next save
            auto& old = FCollection.Owner().FOldComponentList;
            // A pointer left in the old list would be handed to the unregister call at the next
            // save, after the control is gone. FComponent is the value searched for, so it is set
            // to null only afterwards.
            old.erase(std::remove(old.begin(), old.end(), FComponent), old.end());
            FComponent = nullptr;
        });
}

// The notifier's callback holds a pointer to this entry, so it goes before the entry's other
// members.
TQZ508ImageListComponent::~TQZ508ImageListComponent() { FComponentNotifier.reset(); }

void TQZ508ImageListComponent::SetComponent(ui::TWinControl* Value) {
    // Null passes and empties the entry; a refused class throws before anything has changed.
    if (Value && !IsLabeledClass(Value))
        throw EQZ508AccessibilityException(std::string("Invalid component class used in ") +
                                           "TQZ508ImageListComponent");
    if (Value == FComponent) return;
    if (FComponent) FComponentNotifier->RemoveFreeNotification(FComponent);
    FComponent = Value;
    if (FComponent) FComponentNotifier->FreeNotification(FComponent);
    // The save registers the new control and takes back the former one, unless another entry still
    // lists it.
    FCollection.Owner().SaveChanges(false);
}

std::string TQZ508ImageListComponent::DisplayName() const {
    if (!FComponent || FComponent->Name().empty()) return "TQZ508ImageListComponent";
    return FComponent->Name() + " (" + FComponent->ClassName() + ")";
}

TQZ508ImageListComponent* TQZ508ImageListComponents::Add() {
    // The new entry has no control yet and the save skips it; registration follows from
    // SetComponent.
    FItems.push_back(std::make_unique<TQZ508ImageListComponent>(*this));
    FOwner.SaveChanges(false);
    return FItems.back().get();
}

void TQZ508ImageListComponents::Delete(int Index) {
    // The entry must be gone before the save, which finds controls to take back by their absence
    // from the list.
    FItems.erase(FItems.begin() + Index);
    FOwner.SaveChanges(false);
}

void TQZ508ImageListComponents::Clear() {
    FItems.clear();
    FOwner.SaveChanges(false);
}

// --- Labeler --------------------------------------------------------------------------------------

TQZ508ImageListLabeler::TQZ508ImageListLabeler(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    FLabels = std::make_unique<TQZ508ImageListLabels>(*this);
    FComponents = std::make_unique<TQZ508ImageListComponents>(*this);
    FChangeLink = std::make_unique<ui::TChangeLink>();
    FChangeLink->OnChange = [this](rtl::TObject*) { ImageListChanged(); };
    QZ508ComponentCreationCheck(this, Owner(), true, true);
}

TQZ508ImageListLabeler::~TQZ508ImageListLabeler() {
    // Silences OnChange for the rest of the teardown, so no handler is called with a
    // half-destroyed labeler.
    FDestroying = true;
    FLabels->Clear();
    FComponents->Clear();  // the save takes back every control registered before
    FStartup = false;
    SaveChanges(false);
    if (FImageList) {
        // FChangeLink is freed with this object, so the list must stop reporting to it first.
        FImageList->UnRegisterChanges(FChangeLink.get());
        RemoveFreeNotification(FImageList);
    }
    if (FRemoteLabeler) RemoveFreeNotification(FRemoteLabeler);
}

void TQZ508ImageListLabeler::Loaded() {
    rtl::TComponent::Loaded();
    // Must come before the save, which returns at once while the flag is set.
    FStartup = false;
    // no message loop here: the controls' image lists are set when the form is built
    SaveChanges(false);
}

ui::TCustomImageList* TQZ508ImageListLabeler::EffectiveImageList() const {
    // The question passes along a chain of remote labelers, and the last one's list counts.
    if (FRemoteLabeler) return FRemoteLabeler->EffectiveImageList();
    return FImageList;
}

void TQZ508ImageListLabeler::SetImageList(ui::TCustomImageList* Value) {
    // A nested call is dropped. The flag stays set through OnChange below, so a handler that sets
    // the image list again has no effect.
    if (FImageListChanging) return;
    if (FRemoteLabeler) Value = nullptr;
    if (Value == FImageList) return;
    FImageListChanging = true;
    // Clears the flag on every way out, including an exception from a handler; otherwise later
    // calls would all be ignored.
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FImageListChanging};
    if (FImageList) {
        FImageList->UnRegisterChanges(FChangeLink.get());
        RemoveFreeNotification(FImageList);
    }
    // Assigned before labels are added, because SetImageIndex checks each index against this list.
    FImageList = Value;
    if (Value) {
        Value->RegisterChanges(FChangeLink.get());
        FreeNotification(Value);
        const int count = Value->Count();
        // Marks the pictures that already have a label: with 4 pictures and labels for 0 and 2,
        // new empty labels are added for 1 and 3.
        std::vector<bool> labelled(static_cast<size_t>(std::max(count, 0)), false);
        for (int i = 0; i < FLabels->Count(); ++i) {
            // Labels kept from a longer list can point past the end of the marks, hence the upper
            // bound.
            const int index = FLabels->Items(i)->ImageIndex();
            if (index >= 0 && index < count) labelled[static_cast<size_t>(index)] = true;
        }
        for (int index = 0; index < count; ++index)
            if (!labelled[static_cast<size_t>(index)]) FLabels->Add()->SetImageIndex(index);
    }
    if (OnChange) OnChange(this);
}

void TQZ508ImageListLabeler::SetRemoteLabeler(TQZ508ImageListLabeler* Value) {
    // A labeler that was its own remote would make EffectiveImageList call itself without end.
    if (Value == this || Value == FRemoteLabeler) return;
    if (FRemoteLabeler) RemoveFreeNotification(FRemoteLabeler);
    FRemoteLabeler = Value;
    if (Value) {
        FreeNotification(Value);
        FLabels->Clear();
        SetImageList(nullptr);
        if (FImageList) {  // set while a change was under way: drop it all the same
            FImageList->UnRegisterChanges(FChangeLink.get());
            RemoveFreeNotification(FImageList);
            FImageList = nullptr;
        }
    }
}

void TQZ508ImageListLabeler::ImageIndexQuery(rtl::TObject*, int ImageIndex, TQZ508ImageListType ImageType,
                                             std::string& ImageText) {
    // For a negative index the caller's text is left as it was; from here on it is overwritten,
    // with an empty text for a picture that has no label.
    if (ImageIndex < 0) return;
    TQZ508ImageListLabels* labels = FRemoteLabeler ? FRemoteLabeler->Labels() : FLabels.get();
    // Overlay numbers have their own table, so overlay 3 and picture 3 can have different texts.
    // All other types, state images included, share the picture table.
    const std::vector<std::string>& texts =
        ImageType == iltOverlayImages ? labels->OverlayData() : labels->ImageData();
    const auto index = static_cast<size_t>(ImageIndex);
    ImageText = index < texts.size() ? texts[index] : std::string();
}

TQZ508ImageListTypes TQZ508ImageListLabeler::ImageListTypesOf(ui::TWinControl* Component) const {
    // Lists are matched by address. A list view using this list for both large and small images
    // gets bits 1, 2 and 3, which is 14.
    const ui::TCustomImageList* list = EffectiveImageList();
    TQZ508ImageListTypes types = 0;
    if (!list) return types;
    if (auto* tree = dynamic_cast<ui::TTreeView*>(Component)) {
        if (tree->Images() == list) types |= ImageListTypes({iltImages, iltOverlayImages});
        if (tree->StateImages() == list) types |= ImageListTypes({iltStateImages});
    } else if (auto* view = dynamic_cast<ui::TListView*>(Component)) {
        if (view->LargeImages() == list) types |= ImageListTypes({iltLargeImages, iltOverlayImages});
        if (view->SmallImages() == list) types |= ImageListTypes({iltSmallImages, iltOverlayImages});
        if (view->StateImages() == list) types |= ImageListTypes({iltStateImages});
    }
    return types;
}

TQZ508OnImageIndexQueryEvent TQZ508ImageListLabeler::QueryEvent() {
    // Unregistering finds its entry by comparing events, so both directions must use the event
    // made here.
    return TQZ508OnImageIndexQueryEvent(this, &TQZ508ImageListLabeler::ImageIndexQuery);
}

void TQZ508ImageListLabeler::SaveChanges(bool Reregister) {
    // Returning here leaves FOldComponentList untouched, so it still tells what is registered and
    // a later save can make up the difference.
    if (FStartup || (ComponentState() & rtl::csDesigning) || !ScreenReaderSystemActive()) return;
    if (FComponents->Count() == 0 && FOldComponentList.empty()) return;
    std::vector<ui::TWinControl*> current;
    std::vector<ui::TWinControl*> old = FOldComponentList;
    // Stores the new list however the function is left. It is declared after current, so it is
    // destroyed first and copies a live vector.
    struct TKeep {
        std::vector<ui::TWinControl*>& Old;
        std::vector<ui::TWinControl*>& Current;
        ~TKeep() { Old = Current; }
    } keep{FOldComponentList, current};
    for (int i = 0; i < FComponents->Count(); ++i) {
        ui::TWinControl* control = FComponents->Items(i)->Component();
        // Entries without a control are skipped, and a control listed twice is registered once.
        if (!control || std::find(current.begin(), current.end(), control) != current.end()) continue;
        current.push_back(control);
        auto known = std::find(old.begin(), old.end(), control);
        const bool registered = known != old.end();
        // What remains in old is no longer listed. With old A, B and entries B, C, B: B is known
        // and leaves old, C is registered, the second B is skipped, and A is taken back below.
        if (registered) old.erase(known);
        // Reregister sends known controls through again so that their picture types are worked out
        // anew.
        if (!registered || Reregister)
            RegisterComponentImageListQueryEvent(control, ImageListTypesOf(control), QueryEvent());
    }
    for (ui::TWinControl* control : old) UnregisterComponentImageListQueryEvent(control, QueryEvent());
}

void TQZ508ImageListLabeler::ItemChanged() {
    if (FItemChange) {
        FImageListChanged = true;  // the pass over the labels tells once
        return;
    }
    // the labels a new image list adds are told of once, by the list's change
    if (OnChange && !FDestroying && !FImageListChanging) OnChange(this);
}

void TQZ508ImageListLabeler::ImageListChanged() {
    if (!OnChange) return;
    // Set before the loop, so that an index turned to -1 by Refresh is only noted by ItemChanged
    // and OnChange is raised after the loop.
    FItemChange = true;
    FImageListChanged = false;
    for (int i = 0; i < FLabels->Count() && !FImageListChanged; ++i) FLabels->Items(i)->Refresh();
    FItemChange = false;
    if (FImageListChanged) OnChange(this);
}

void TQZ508ImageListLabeler::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    if (AComponent == static_cast<rtl::TComponent*>(FImageList)) {
        FImageList = nullptr;  // the list is going: nothing to detach from
        if (OnChange && !FDestroying) OnChange(this);
    }
    // The labeler falls back to its own image list, which is null since the remote was set, so no
    // picture types match until a new list is assigned.
    if (AComponent == static_cast<rtl::TComponent*>(FRemoteLabeler)) FRemoteLabeler = nullptr;
}

}  // namespace zelt
