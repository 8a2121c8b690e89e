// A splitter bar that resizes nothing by itself: the user drags it, a line follows the mouse, and on
// release the bar moves itself and fires OnMoved, after which its form lays out its panels from the
// bar's new place. Unaligned bars say their orientation themselves.
#pragma once

#include <memory>

#include "platform/ui/ExtCtrls.h"

namespace zelt {

// A horizontal bar is moved up and down, a vertical one left and right.
enum TSplitOrientation { soHorizontal, soVertical };

using TSplitterCanResizeEvent = std::function<void(rtl::TObject* Sender, int& NewSize, bool& Accept)>;

class TQBSplitter : public ui::TGraphicControl {
public:
    explicit TQBSplitter(rtl::TComponent* AOwner);
    ~TQBSplitter() override;

    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value < 0 ? 0 : Value; }
    ui::TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(ui::TResizeStyle Value) { FResizeStyle = Value; }
    // Top and bottom bars are horizontal, left and right ones vertical; others as set.
    TSplitOrientation SplitOrientation() const;
    void SetSplitOrientation(TSplitOrientation Value);
    // Sets the alignment and the split cursor that goes with it.
    void SetAlign(ui::TAlign Value);
    // True while the bar is being dragged.
    bool Dragging() const { return FDragging; }
    // The moving line while a drag shows one (nullptr otherwise), and how far it is from the bar.
    ui::TControl* Line() const { return FLineVisible ? FLine.get() : nullptr; }
    int SplitOffset() const { return FSplit; }

    TSplitterCanResizeEvent OnCanResize;
    rtl::TNotifyEvent OnMoved;

    // Asks OnCanResize; true unless it refuses.
    virtual bool CanResize(int& NewSize);
    // CanResize; an accepted size at or below MinSize snaps to 0 with AutoSnap.
    virtual bool DoCanResize(int& NewSize);

protected:
    void Paint() override;
    void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
    void MouseMove(ui::TShiftState Shift, int X, int Y) override;
    void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    virtual void StopSizing();

private:
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split) const;
    void DrawLine();
    void UpdateCursor();

public:
    // Escape from the active control during a drag ends it; other keys go to its own handler.
    void ActiveControlKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);

private:
    ui::TWinControl* FActiveControl = nullptr;
    bool FAutoSnap = true;
    bool FBeveled = false;
    ui::TPoint FDownPos;
    bool FLineVisible = false;
    int FMinSize = 0;
    int FMaxSize = 0;
    int FNewSize = 0;
    ui::TKeyEvent FOldKeyDown;
    int FOldSize = -1;
    ui::TResizeStyle FResizeStyle = ui::rsNone;
    int FSplit = 0;
    TSplitOrientation fSplitOrientation = soHorizontal;
    bool FDragging = false;
    // The line that follows the mouse, on the bar's parent above its siblings.
    std::unique_ptr<ui::TPanel> FLine;
};

}  // namespace zelt
