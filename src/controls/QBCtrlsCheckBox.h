// The library's check box: radio-like groups among siblings, an associate whose controls follow
// it, a three-state toggle order of its own, a self-painted look with per-state custom images,
// word-wrapped captions and sizing to its image and caption.
#pragma once

#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "platform/ui/ImgList.h"

namespace zelt {

enum TGrayedStyle { gsNormal, gsQuestionMark, gsBlueQuestionMark };

// The indexes of the library's built-in check images (GetQBCBBitmap).
enum TQBCBImage {
    iiUnchecked, iiChecked, iiGrayed, iiQMark, iiBlueQMark, iiDisUnchecked, iiDisChecked,
    iiDisGrayed, iiDisQMark, iiFlatUnChecked, iiFlatChecked, iiFlatGrayed, iiRadioUnchecked,
    iiRadioChecked, iiRadioDisUnchecked, iiRadioDisChecked,
};

class TQBCheckBox;

// Per-state images of a check box, taken from an image list by index; -1 means none.
class TQBCBImageIndexes : public rtl::TComponent {
public:
    explicit TQBCBImageIndexes(rtl::TComponent* AOwner);
    ~TQBCBImageIndexes() override;
    ui::TCustomImageList* Images() const { return FImages; }
    void SetImages(ui::TCustomImageList* Value);
    int CheckedEnabledIndex() const { return FCheckedEnabledIndex; }
    void SetCheckedEnabledIndex(int Value) { SetIndex(FCheckedEnabledIndex, Value); }
    int GrayedEnabledIndex() const { return FGrayedEnabledIndex; }
    void SetGrayedEnabledIndex(int Value) { SetIndex(FGrayedEnabledIndex, Value); }
    int UncheckedEnabledIndex() const { return FUncheckedEnabledIndex; }
    void SetUncheckedEnabledIndex(int Value) { SetIndex(FUncheckedEnabledIndex, Value); }
    int CheckedDisabledIndex() const { return FCheckedDisabledIndex; }
    void SetCheckedDisabledIndex(int Value) { SetIndex(FCheckedDisabledIndex, Value); }
    int GrayedDisabledIndex() const { return FGrayedDisabledIndex; }
    void SetGrayedDisabledIndex(int Value) { SetIndex(FGrayedDisabledIndex, Value); }
    int UncheckedDisabledIndex() const { return FUncheckedDisabledIndex; }
    void SetUncheckedDisabledIndex(int Value) { SetIndex(FUncheckedDisabledIndex, Value); }
    // The six indexes, checked/grayed/unchecked enabled then disabled, comma-separated, -1 as
    // nothing; '' when all are -1.
    std::string IdxString() const;
    // '' sets all to -1; an entry that is not a number becomes -1; a seventh and later are ignored.
    void SetIdxString(const std::string& Value);

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void SetIndex(int& Field, int Value);
    void RepaintOwner();
    ui::TCustomImageList* FImages = nullptr;  // not owned
    std::unique_ptr<ui::TChangeLink> FImageChangeLink;
    int FCheckedEnabledIndex = -1;
    int FGrayedEnabledIndex = -1;
    int FUncheckedEnabledIndex = -1;
    int FCheckedDisabledIndex = -1;
    int FGrayedDisabledIndex = -1;
    int FUncheckedDisabledIndex = -1;
};

class TQBCheckBox : public ui::TCheckBox, public IQBBlackColorModeCompatible {
public:
    explicit TQBCheckBox(rtl::TComponent* AOwner);
    ~TQBCheckBox() override;

    bool FocusOnBox() const { return FFocusOnBox; }
    void SetFocusOnBox(bool Value);
    TGrayedStyle GrayedStyle() const { return FGrayedStyle; }
    void SetGrayedStyle(TGrayedStyle Value);
    bool GrayedToChecked() const { return FGrayedToChecked; }
    void SetGrayedToChecked(bool Value) { FGrayedToChecked = Value; }
    std::string ImageIndexes() const { return FCustomImages->IdxString(); }
    void SetImageIndexes(const std::string& Value) { FCustomImages->SetIdxString(Value); }
    ui::TCustomImageList* ImageList() const { return FCustomImages->Images(); }
    void SetImageList(ui::TCustomImageList* Value) { FCustomImages->SetImages(Value); }
    TQBCBImageIndexes* CustomImages() const { return FCustomImages; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    const std::string& Caption() const { return ui::TCheckBox::Caption(); }
    void SetCaption(const std::string& Value);
    bool AllowAllUnchecked() const { return FAllowAllUnchecked; }
    void SetAllowAllUnchecked(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool RadioStyle() const { return FRadioStyle; }
    void SetRadioStyle(bool Value);
    ui::TControl* Associate() const { return FAssociate; }
    void SetAssociate(ui::TControl* Value);
    // The last layout fitted on one line.
    bool SingleLine() const { return FSingleLine; }
    const std::string& StringData() const { return FStringData; }
    void SetStringData(const std::string& Value) { FStringData = Value; }
    void AutoAdjustSize();
    void SetBlackColorMode(bool Value) override;
    bool BlackColorMode() const { return FBlackColorMode; }

    void SetParent(ui::TWinControl* AParent) override;
    void Toggle() override;
    void DrawItem(ui::TCanvas* Canvas, bool Focused) override;

    // What the box draws now: the custom image's index in the image list (-1 for none), and the
    // built-in image taken without one.
    int CustomImageIndex() const;
    TQBCBImage BuiltInImage() const;
    // The caption's rectangle (the focus rectangle) and its drawing options, measured in Canvas.
    ui::TRect CaptionLayout(ui::TCanvas* Canvas, ui::UINT& Format);
    // BM_GETCHECK and BM_GETSTATE.
    int GetCheck() const { return Checked() ? 1 : 0; }
    int GetButtonState() const { return 0; }
    // Answers BM_GETCHECK and BM_GETSTATE; BM_SETCHECK sets the state (0, 1 or 2).
    void WndProc(ui::TMessage& Message) override;

protected:
    void StateSet() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    void FontChanged() override;
    void EnabledChanged() override;
    void Resize() override;

private:
    void ApplyGroupAllowAllUnchecked();
    void ApplyAssociate();
    // The picture to draw; a custom one is copied into Custom.
    const ui::TBitmap* CurrentBitmap(ui::TBitmap& Custom) const;
    bool Designing() const { return (ComponentState() & rtl::csDesigning) != 0; }

    std::string FStringData;
    std::unique_ptr<ui::TCanvas> FCanvas;
    bool FGrayedToChecked = true;
    bool FCustomImagesOwned = true;
    TQBCBImageIndexes* FCustomImages = nullptr;  // owned as a component
    TGrayedStyle FGrayedStyle = gsNormal;
    bool FWordWrap = false;
    bool FAutoSize = false;
    bool FSingleLine = true;
    bool FSizable = false;
    int FGroupIndex = 0;
    bool FAllowAllUnchecked = true;
    bool FRadioStyle = false;
    ui::TControl* FAssociate = nullptr;
    bool FFocusOnBox = false;
    bool FBlackColorMode = false;
};

}  // namespace zelt
