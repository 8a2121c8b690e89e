// The refills and pick-up place of an outpatient medication being renewed.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmRenewOutMed : public TfrmBase508Form {
public:
    explicit TfrmRenewOutMed(rtl::TComponent* AOwner);
    ui::TMemo* memOrder;
    ui::TLabel *lblPickup, *lblRefills;
    TQBComboBox* cboPickup;
    ui::TEdit* txtRefills;
    ui::TButton *cmdOK, *cmdCancel;
    void cmdOKClick();
};

// The most refills the order may have, set each time a refills dialog opens.
extern int RenewMaxRefills;

// The drug, orderable item and days supply of an order's responses read as for a change.
struct TRefillLimitsSource {
    std::string Drug;
    int OrderableItem = 0;
    int DaysSupply = 0;
};
// Raises the conversion error when the orderable item is no number.
TRefillLimitsSource RefillSourceOf(const std::string& OrderID);
// The range refusal of a refills text: empty when it lies in 0 to Max.
std::string RefillsRangeError(const std::string& Text, int Max);

// True after OK, with Refills and Pickup changed; Comments stays as it is.
bool ExecuteRenewOutMed(int& Refills, std::string& Comments, std::string& Pickup, const TOrder& AnOrder);

}  // namespace zelt
