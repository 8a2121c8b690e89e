// The order dialog that is never shown: a complete quick order is accepted through it as through
// any other dialog.
#pragma once

#include "orders/fODBase.h"

namespace ui {
class TLabel;
}

namespace zelt {

class TfrmODAuto : public TfrmODBase {
public:
    explicit TfrmODAuto(rtl::TComponent* AOwner);
    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;

    ui::TLabel* Label1;

private:
    // The encounter provider may sign the controlled substances of the order.
    bool PrescriberMaySign();
};

}  // namespace zelt
