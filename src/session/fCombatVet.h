// The combat-veteran details of the current patient: branch, status, separation and expiration
// dates and the operations served in, read-only.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

class TfrmCombatVet : public TfrmBase508Form {
public:
    explicit TfrmCombatVet(rtl::TComponent* AOwner);

    ui::TLabel* lblServiceBranch;
    ui::TLabel* lblStatus;
    ui::TLabel* lblSeparationDate;
    ui::TLabel* lblExpireDate;
    ui::TEdit* edtServiceBranch;
    ui::TEdit* edtStatus;
    ui::TEdit* edtSeparationDate;
    ui::TEdit* edtExpireDate;
    ui::TEdit* edtOEF_OIF;
    ui::TButton* btnOK;

private:
    void FormShow(rtl::TObject* Sender);
};

}  // namespace zelt
