// Releasing highlighted delayed orders to their services by hand: the user confirms them in a
// check list, the host releases them, each failure is shown, the released ones print, the events
// left with no waiting orders are ended and every order given is unlocked.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "orders/uSignItems.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionCheckListBox;

class TfrmOrdersReleaseEvent : public TfrmBase508Form {
public:
    explicit TfrmOrdersReleaseEvent(rtl::TComponent* AOwner);

    ui::TPanel *pnlTop, *pnlBottom;
    ui::TLabel* lblRelease;
    TCaptionCheckListBox* cklstOrders;
    ui::TButton *btnOK, *btnCancel;

    bool OKPressed = false;
    bool FComplete = false;  // a patient event was ended
    std::string FCurrTS;     // the treating specialty's name
    int FLastHintItem = -1;  // the line whose hint is shown, -1 none

    // The patient, where he is, the treating specialty and the line above the orders.
    static std::string Heading(const std::string& Specialty);
    void btnOKClick();
    void ListMouseMove(int X, int Y);

private:
    void MeasureLine(int Index, int& Height);
    void DrawLine(int Index, ui::TRect Rect);
    TQuickRowHints FRowHints;
};

// True once the host has answered the release, also when some orders failed or a later step
// was interrupted; false after Cancel or when the release could not be sent. Every given order
// is unlocked on every way out.
bool ExecuteReleaseEventOrders(const TOrderRefs& AnOrderList);

}  // namespace zelt
