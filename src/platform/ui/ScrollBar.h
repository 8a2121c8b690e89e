// A scroll bar standing alone on a form: its position in a range, and the scroll codes the user's
// arrows, page areas and thumb drags give, so that its owner decides what a step means.
#pragma once

#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace ui {

enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// ScrollPos comes in as the position the step would give and may be changed by the handler.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetParams(int APosition, int AMin, int AMax);
    int Position() const { return FPosition; }
    // Setting it from code fires OnChange only, never OnScroll.
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value) { FSmallChange = Value; }
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);

    // A step as the user makes it: OnScroll sees the code and the position it would give; the
    // position the handler leaves is taken (clipped to the range).
    void Scroll(TScrollCode ScrollCode, int ScrollPos);
    // The step the position alone would give (no event).
    int StepPosition(TScrollCode ScrollCode, int ScrollPos) const;

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;

private:
    friend class TScrollBarView;
    void UpdateView();
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0, FMax = 100, FPosition = 0;
    int FSmallChange = 1, FLargeChange = 1;
    bool FSyncing = false;
};

// The platform's width of a vertical scroll bar, in pixels.
int SystemScrollBarWidth();

}  // namespace ui
