// The list data viewer: the raw item strings behind a list box.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TListBox;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmDbgList : public TfrmBase508Form {
public:
    explicit TfrmDbgList(rtl::TComponent* AOwner);
    ui::TMemo* memData;
};

void DebugListItems(ui::TListBox* AListBox);

}  // namespace zelt
