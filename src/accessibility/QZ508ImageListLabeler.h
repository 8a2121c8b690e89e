// Texts for the pictures of one image list, told to the platform's accessibility for the tree and
// list views that show pictures from it: each node or item is then named with its pictures'
// texts in front. Several labelers may share one set of texts through a remote labeler.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accessibility/QZ508MSAA.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Controls.h"

namespace ui {
class TCustomImageList;
class TChangeLink;
}  // namespace ui

namespace zelt {

class TQZ508ImageListLabeler;
class TQZ508ImageListLabels;

// The text of one picture (and of one overlay picture).
class TQZ508ImageListLabel {
public:
    explicit TQZ508ImageListLabel(TQZ508ImageListLabels& Collection) : FCollection(Collection) {}
    // -1 or a picture of the labeler's image list; anything else becomes -1.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // -1 or 0 to 15; other values are refused.
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    // Checks the picture index again against the image list.
    void Refresh() { SetImageIndex(FImageIndex); }
    void Assign(const TQZ508ImageListLabel& Source);

private:
    TQZ508ImageListLabels& FCollection;
    int FImageIndex = -1;
    std::string FCaption;
    int FOverlayIndex = -1;
};

class TQZ508ImageListLabels {
public:
    explicit TQZ508ImageListLabels(TQZ508ImageListLabeler& Owner) : FOwner(Owner) {}
    TQZ508ImageListLabeler& Owner() const { return FOwner; }
    TQZ508ImageListLabel* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TQZ508ImageListLabel* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    void Delete(int Index);
    void Clear();
    // Text by picture index and by overlay index, built on first use after a change.
    const std::vector<std::string>& ImageData();
    const std::vector<std::string>& OverlayData();
    // Any addition, removal or change of a label.
    void Changed();

private:
    TQZ508ImageListLabeler& FOwner;
    std::vector<std::unique_ptr<TQZ508ImageListLabel>> FItems;
    std::vector<std::string> FImageData;
    std::vector<std::string> FOverlayData;
    bool FBuildImageData = true;
    bool FBuildOverlayData = true;
};

class TQZ508ImageListComponents;

// A tree or list view that shows pictures of the labeler's image list.
class TQZ508ImageListComponent {
public:
    explicit TQZ508ImageListComponent(TQZ508ImageListComponents& Collection);
    ~TQZ508ImageListComponent();
    ui::TWinControl* Component() const { return FComponent; }
    // Raises for a control that is no tree or list view.
    void SetComponent(ui::TWinControl* Value);
    void Assign(const TQZ508ImageListComponent& Source) { SetComponent(Source.Component()); }
    std::string DisplayName() const;

private:
    TQZ508ImageListComponents& FCollection;
    ui::TWinControl* FComponent = nullptr;
    std::unique_ptr<rtl::TComponent> FComponentNotifier;
};

class TQZ508ImageListComponents {
public:
    explicit TQZ508ImageListComponents(TQZ508ImageListLabeler& Owner) : FOwner(Owner) {}
    TQZ508ImageListLabeler& Owner() const { return FOwner; }
    TQZ508ImageListComponent* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TQZ508ImageListComponent* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    void Delete(int Index);
    void Clear();

private:
    TQZ508ImageListLabeler& FOwner;
    std::vector<std::unique_ptr<TQZ508ImageListComponent>> FItems;
};

class TQZ508ImageListLabeler : public rtl::TComponent {
public:
    explicit TQZ508ImageListLabeler(rtl::TComponent* AOwner);
    ~TQZ508ImageListLabeler() override;
    void Loaded() override;

    TQZ508ImageListComponents* Components() const { return FComponents.get(); }
    TQZ508ImageListLabels* Labels() const { return FLabels.get(); }
    ui::TCustomImageList* ImageList() const { return FImageList; }
    // Adds an empty label for every picture no label has yet; none while a remote labeler is set.
    void SetImageList(ui::TCustomImageList* Value);
    TQZ508ImageListLabeler* RemoteLabeler() const { return FRemoteLabeler; }
    // Another labeler's labels and image list are used instead of the own ones.
    void SetRemoteLabeler(TQZ508ImageListLabeler* Value);
    rtl::TNotifyEvent OnChange;

    // The image list whose pictures are labelled: the remote labeler's when set.
    ui::TCustomImageList* EffectiveImageList() const;
    // Registers every control again (after a control's image lists were replaced).
    void ComponentImageListChanged() { SaveChanges(true); }
    // The picture text given to the platform's accessibility.
    void ImageIndexQuery(rtl::TObject* Sender, int ImageIndex, TQZ508ImageListType ImageType, std::string& ImageText);
    // Which picture lists of Component show this labeler's image list.
    TQZ508ImageListTypes ImageListTypesOf(ui::TWinControl* Component) const;
    // The controls registered at the last save.
    const std::vector<ui::TWinControl*>& RegisteredComponents() const { return FOldComponentList; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    friend class TQZ508ImageListLabel;
    friend class TQZ508ImageListLabels;
    friend class TQZ508ImageListComponent;
    friend class TQZ508ImageListComponents;
    void SaveChanges(bool Reregister);
    void ItemChanged();
    void ImageListChanged();
    TQZ508OnImageIndexQueryEvent QueryEvent();

    std::unique_ptr<TQZ508ImageListLabels> FLabels;
    std::unique_ptr<TQZ508ImageListComponents> FComponents;
    ui::TCustomImageList* FImageList = nullptr;
    TQZ508ImageListLabeler* FRemoteLabeler = nullptr;
    std::unique_ptr<ui::TChangeLink> FChangeLink;
    std::vector<ui::TWinControl*> FOldComponentList;
    bool FStartup = true;
    bool FImageListChanging = false;
    bool FImageListChanged = false;
    bool FItemChange = false;
    bool FDestroying = false;
};

}  // namespace zelt
