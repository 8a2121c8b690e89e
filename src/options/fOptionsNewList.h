// "New Personal List": a name and who may see the list; the host creates it.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TfrmOptionsNewList : public TfrmBase508Form {
public:
    explicit TfrmOptionsNewList(rtl::TComponent* AOwner);

    ui::TEdit* edtNewlist;
    ui::TRadioGroup* radVisibility;
    ui::TButton *btnOK, *btnCancel;
    std::string FNewList;  // the host's line for the new list

    void btnOKClick();
};

void DialogOptionsNewList(int fontsize, std::string& newlist);

}  // namespace zelt
