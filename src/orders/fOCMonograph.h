// The monograph viewer: the drug-interaction monographs the host keeps for the current checks,
// one at a time by name.
#pragma once

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmOCMonograph : public TfrmBase508Form {
public:
    explicit TfrmOCMonograph(rtl::TComponent* AOwner);

    ui::TLabel* lblChoose;
    ui::TComboBox* cboMonograph;
    ui::TLabel* lblInfo;
    ui::TMemo* memMonograph;
    ui::TButton* cmdOK;

    // Number ^ name of each monograph, as the host listed them.
    rtl::TStringList MonoList;

    // Shows the monograph whose name is selected (the last line of that name when names repeat).
    void DisplayMonograph();
};

// Shows the viewer modally for the list (number ^ name); nothing for an empty list.
void ShowMonographs(const rtl::TStrings* MonoList);

}  // namespace zelt
