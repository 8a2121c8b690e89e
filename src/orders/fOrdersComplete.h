// Marking orders complete with the user's signature code.
#pragma once

#include <string>

#include "orders/uOrderActionForm.h"

namespace ui {
class TEdit;
}

namespace zelt {

// An order-list dialog that takes the signature code on OK: refused empty (with the missing
// text given) or when the host does not know it; kept enciphered.
class TfrmOrderCodeAction : public TfrmOrderActionList {
public:
    TfrmOrderCodeAction(rtl::TComponent* AOwner, const char* Name, const std::string& Caption,
                        const std::string& Heading, const std::string& MissingText);
    ~TfrmOrderCodeAction() override;
    ui::TLabel* lblESCode;
    ui::TEdit* txtESCode;
    std::string ESCode;
    bool Accept() override;

protected:
    void DoShow() override;

private:
    std::string FMissingText;
};

class TfrmCompleteOrders : public TfrmOrderCodeAction {
public:
    explicit TfrmCompleteOrders(rtl::TComponent* AOwner);
};

// True when OK was pressed; every order is unlocked on return.
bool ExecuteCompleteOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
