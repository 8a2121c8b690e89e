// Renewing orders: the prescriber's authority for controlled substances, the clinic-medication
// rules, the dialog where the refills and pick-up place of an outpatient medication or the
// start and stop of a text order may change, the order checks, and the renewals sent last to
// first.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrderActions.h"

namespace ui {
class TButton;
class THeaderControl;
class TListBox;
}  // namespace ui

namespace zelt {

class TfrmRenewOrders : public TfrmAutoSz {
public:
    explicit TfrmRenewOrders(rtl::TComponent* AOwner);
    ~TfrmRenewOrders() override;

    ui::THeaderControl* hdrOrders;
    ui::TListBox* lstOrders;
    ui::TButton *cmdChange, *cmdOK, *cmdCancel;
    bool OKPressed = false;
    TOrderRefs OrderList;

    void lstOrdersClick();
    void cmdChangeClick();
    // The accept-time checks of the renewal; false when the user does not accept them.
    bool AcceptOrderCheckOnRenew(const std::string& AnOrderID, rtl::TStrings* OCList);
    // The row's text: the renewal's text, and for a text order its start and stop.
    static std::string RowText(const TOrderRenewFields& Fields, const std::string& FirstSection);
    static TOrderRenewFields* FieldsOf(TOrder* Order);

private:
    void MeasureRow(int Index, int& Height);
    void DrawRow(int Index, ui::TRect Rect);
};

// The authority refusal of a renewal for a code 1 to 6 (piece 1 of the answer, piece 2 its
// detail); empty for any other answer.
std::string RenewRefusalText(const std::string& OrderText, const std::string& Answer);
// The shown text rebuilt after the refills, comments and pick-up place changed.
std::string RebuildRenewText(const std::string& NewText, int OldRefills, const std::string& OldComments,
                             const std::string& OldPickup, const TOrderRenewFields& Fields);

// True when OK was pressed and the renewals were sent. SelectedList then holds the renewed
// orders; after Cancel the orders offered; after a renewal the authority screen ended, the
// caller's list. Every order given that was not renewed is unlocked.
bool ExecuteRenewOrders(TOrderRefs& SelectedList);

}  // namespace zelt
