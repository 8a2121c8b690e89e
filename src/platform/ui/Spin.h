// The up-down control: two arrow buttons that step a position between a minimum and a maximum;
// the changing events may refuse a step.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Controls.h"

namespace ui {

class TCustomEdit;

enum TUDBtnType { btNext, btPrev };
enum TUpDownDirection { updNone, updUp, updDown };

using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx = std::function<void(TObject* Sender, bool& AllowChange, int NewValue,
                                              TUpDownDirection Direction)>;

class TUpDown : public TCustomControl {
public:
    explicit TUpDown(TComponent* AOwner);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    // Kept within Min and Max; setting it fires no event.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    // Group digits by thousands when the position is shown as text.
    bool Thousands() const { return FThousands; }
    void SetThousands(bool Value) { FThousands = Value; }
    // The edit bound to the up-down: it shows the position, a step starts from the whole number
    // it holds (from the position when it holds none), and setting the position writes it there.
    TCustomEdit* Associate() const { return FAssociate; }
    void SetAssociate(TCustomEdit* Value);
    // The position as the associate shows it.
    std::string PositionText(int Value) const;
    // A step as the user's click makes it: the changing events first (either may refuse), then
    // the new position, then OnClick.
    void Click(TUDBtnType Button);
    // The arrow buttons' areas: the upper half steps up, the lower down.
    TRect ButtonRect(TUDBtnType Button) const;

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void UpdateAssociate();
    TCustomEdit* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FIncrement = 1;
    bool FWrap = false;
    bool FThousands = true;
};

}  // namespace ui
