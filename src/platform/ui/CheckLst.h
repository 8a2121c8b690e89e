// The check list box: a list box whose rows carry a check box each. Code sets the states without
// events; the user's click on a box or Space on the current row moves it on and fires
// OnClickCheck.
#pragma once

#include <vector>

#include "platform/ui/StdCtrls.h"

namespace ui {

class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* AOwner);
    // Raise rtl::EListError for a row outside the list.
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState Value);
    // Whether the user's cycle passes through grayed; grayed rows set by code stay either way.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // The width the check boxes take at the left of each row.
    int CheckWidth() const;
    // Sorting takes the states along with their rows.
    void SetSorted(bool Value);

    TNotifyEvent OnClickCheck;

    int LBInsertString(int Index, const std::string& S) override;
    void LBDeleteString(int Index) override;
    void LBResetContent() override;

protected:
    // The user's toggle of a row: unchecked, (grayed,) checked, unchecked; then ClickCheck.
    void ToggleClickCheck(int Index);
    virtual void ClickCheck();
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char32_t& Key) override;

private:
    void CheckIndex(int Index) const;
    std::vector<TCheckBoxState> FStates;  // one a row, beside the list's own rows
    bool FAllowGrayed = false;
};

}  // namespace ui
