// Another person's lab test groups and their tests, for defining graph views from them.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

class TfrmGraphOthers : public TfrmBase508Form {
public:
    explicit TfrmGraphOthers(rtl::TComponent* AOwner);

    // Starts the person list at the signed-on user and lists that user's groups.
    void Setup();
    void UserChange();
    void GroupClick();

    ui::TLabel *lblUser, *lblGroups, *lblTests;
    TQBComboBox* cboUser;
    TQBListBox* lstGroups;
    TQBListBox* lstTests;
    ui::TButton* btnClose;
};

void DialogGraphOthers(int size);

}  // namespace zelt
