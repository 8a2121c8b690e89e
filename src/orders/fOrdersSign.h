// Signing the orders chosen on the orders tab: ordinary and controlled-substance orders in two
// lists with their treatment-factor columns, the signature code, the smart card for controlled
// substances, the send, the per-order errors, the print location and the printing.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "orders/uSignItems.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TCheckListBox;
class TEdit;
class TLabel;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionCheckListBox;
class TfraCoPayDesc;

class TfrmSignOrders : public TfrmBase508Form {
public:
    explicit TfrmSignOrders(rtl::TComponent* AOwner);
    ~TfrmSignOrders() override;

    ui::TPanel *pnlTop, *pnlProvInfo, *pnlDEAText, *pnlCombined, *pnlCSOrderList, *pnlOrderList, *pnlEsig;
    TfraCoPayDesc* fraCoPay;
    ui::TLabel *lblProvInfo, *lblDEAText, *lblCSOrderList, *lblOrderList, *lblESCode;
    ui::TStaticText* lblSmartCardNeeded;
    TCaptionCheckListBox *clstCSOrders, *clstOrders;
    ui::TEdit* txtESCode;
    ui::TButton *cmdOK, *cmdCancel;

    bool OKPressed = false;
    std::string ESCode;   // enciphered; empty when no code was asked

    void cmdOKClick();
    void ClickCheck(ui::TCheckListBox* List);
    // Some checked row's order needs a signature.
    bool SignatureRequired() const;
    static TOrder* OrderOf(ui::TCheckListBox* List, int Index);
    // The row under the mouse becomes the list's hint; off the rows there is none.
    void ListMouseMove(rtl::TObject* Sender, int X, int Y);
    // A list alone in the form (the other one has no rows) reaches to 4 pixels off its panel's
    // right and bottom edges.
    void StretchLoneList();

private:
    void MeasureRow(ui::TCheckListBox* List, int Index, int& Height);
    void DrawRow(ui::TCheckListBox* List, int Index, ui::TRect Rect);
    void ApplyScreenReaderCaptions();
    int FLastHintItem = -1;   // the row under the mouse, -1 none
    TQuickRowHints FRowHints;
};

// The open dialog; nullptr while none is.
extern TfrmSignOrders* frmSignOrders;

// True when the user pressed "Sign", whatever the host then answered. Every selected order is
// unlocked on return.
bool ExecuteSignOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
