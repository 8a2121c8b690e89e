// A hint window: a small framed text in the info-tip colours, shown at a screen rectangle
// without taking the focus from the window under it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Controls.h"

class QLabel;

namespace ui {

class THintWindow : public TComponent {
public:
    explicit THintWindow(TComponent* AOwner);
    ~THintWindow() override;
    // The rectangle (at 0, 0) the text needs, lines broken at MaxWidth pixels.
    TRect CalcHintRect(int MaxWidth, const std::string& AHint) const;
    // Shows the text at the screen rectangle.
    void ActivateHint(const TRect& Rect, const std::string& AHint);
    // Hides the window and lets its widget go.
    void ReleaseHandle();
    bool Showing() const { return FShowing; }
    const std::string& Caption() const { return FCaption; }
    const TRect& BoundsRect() const { return FBounds; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    std::unique_ptr<QLabel> FLabel;
    std::string FCaption;
    TRect FBounds{};
    bool FShowing = false;
    TColor FColor = clInfoBk;
};

}  // namespace ui
