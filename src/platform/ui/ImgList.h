// Image lists: numbered images of one size that controls draw by index, with change links that
// tell the controls using a list when its images change.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Graphics.h"

namespace ui {

class TCustomImageList;

// A user's link to an image list: OnChange fires when the list's images change.
class TChangeLink : public TObject {
public:
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    TNotifyEvent OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size clears the list, as on the platform.
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }
    // Adds a copy of Image; answers its index.
    int Add(const TBitmap* Image);
    void Delete(int Index);
    void Clear();
    // Copies image Index into Image; false outside the list.
    bool GetBitmap(int Index, TBitmap* Image) const;
    // Makes picture ImageIndex overlay number Overlay (0 to 14); false for a picture or number
    // outside the list.
    bool Overlay(int ImageIndex, int Overlay);
    // The picture of an overlay number, -1 when none was set.
    int OverlayImage(int Overlay) const;
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);

private:
    void Change();
    int FWidth = 16;
    int FHeight = 16;
    std::vector<std::unique_ptr<TBitmap>> FImages;
    std::vector<TChangeLink*> FLinks;
    int FOverlays[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};

}  // namespace ui
