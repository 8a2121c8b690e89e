// "Associated Complex Orders": the orders of one complex order, for the user to confirm an action
// on all of them.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TListBox;
}  // namespace ui

namespace zelt {

class TfrmODChild : public TfrmAutoSz {
public:
    explicit TfrmODChild(rtl::TComponent* AOwner);

    ui::TLabel* lblWarning;
    ui::TListBox* lstODComplex;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    bool FCmdOK = false;

private:
    void lstODComplexDrawItem(int Index, ui::TRect Rect);
    void lstODComplexMeasureItem(int Index, int& Height);
};

// Lines "order ID^order text". With ShowCancel false the dialog can only be acknowledged with
// "OK" and answers false; otherwise true when the user pressed OK.
bool ActionOnComplexOrder(const rtl::TStrings* AnList, const std::string& CaptionTxt = "", bool ShowCancel = true);

}  // namespace zelt
