// Image lists and their change links.
#include "platform/ui/ImgList.h"

#include <algorithm>

namespace ui {

// Keeps bitmaps by index and tells registered links when the set changes. List and link point at
// each other: RegisterChanges sets both ends, UnRegisterChanges clears both, and the destructor of
// either one detaches the other.
TChangeLink::~TChangeLink() {
    if (FSender) FSender->UnRegisterChanges(this);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
    for (TChangeLink* link : FLinks) link->FSender = nullptr;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
    // An unchanged size keeps the images; only a real change empties the list.
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    Clear();
}

int TCustomImageList::Add(const TBitmap* Image) {
    auto copy = std::make_unique<TBitmap>();
    // A null Image still takes a slot, as an empty bitmap, so the index returned is valid either
    // way.
    if (Image) copy->Assign(Image);
    FImages.push_back(std::move(copy));
    Change();
    return Count() - 1;
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FImages.erase(FImages.begin() + Index);
    Change();
}

void TCustomImageList::Clear() {
    FImages.clear();
    for (int& overlay : FOverlays) overlay = -1;
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, int Overlay) {
    if (ImageIndex < 0 || ImageIndex >= Count() || Overlay < 0 || Overlay >= 15) return false;
    FOverlays[Overlay] = ImageIndex;
    return true;
}

int TCustomImageList::OverlayImage(int Overlay) const {
    // An unset overlay holds -1, which passes the Count() test and is returned as it is.
    return Overlay >= 0 && Overlay < 15 && FOverlays[Overlay] < Count() ? FOverlays[Overlay] : -1;
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) const {
    if (Index < 0 || Index >= Count() || !Image) return false;
    Image->Assign(FImages[Index].get());
    return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    // A link belongs to one list at a time. Leaving first, even when the old list is this one,
    // prevents a second entry and a double OnChange.
    if (Value->FSender) Value->FSender->UnRegisterChanges(Value);
    Value->FSender = this;
    FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    auto it = std::find(FLinks.begin(), FLinks.end(), Value);
    if (it == FLinks.end()) return;
    (*it)->FSender = nullptr;
    FLinks.erase(it);
}

void TCustomImageList::Change() {
    const std::vector<TChangeLink*> links = FLinks;  // a handler may unlink itself
    for (TChangeLink* link : links)
        if (link->OnChange) link->OnChange(this);
}

}  // namespace ui
