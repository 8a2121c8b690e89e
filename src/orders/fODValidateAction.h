// The orders an action on the highlighted orders may not be taken on, each with the host's reason,
// above the orders it will be taken on; the dialog only informs.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace rtl {
class TStrings;
}

namespace ui {
class TButton;
class THeaderControl;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmInvalidActionList : public TfrmBase508Form {
public:
    explicit TfrmInvalidActionList(rtl::TComponent* AOwner);

    ui::TPanel *pnlTop, *pnlBottom, *pnlButton;
    ui::TLabel *Label1, *Label2;
    ui::THeaderControl* hdrAction;
    TCaptionListBox *lstActDeniedOrders, *lstValidOrders;
    ui::TButton* btnOK;

    // The refused lines, order text ^ reason; not owned.
    const rtl::TStrings* TheInvaList = nullptr;

    // Fills both lists (the lower one hidden and the dialog shorter when there are no valid
    // lines) with the texts of the action.
    void Fill(const rtl::TStrings& InvalidList, const rtl::TStrings& ValidList, const std::string& AnAction);
    // The refused list again, its heights measured anew and its scroll position kept.
    void RefillDenied();

private:
    void MeasureDenied(int Index, int& Height);
    void DrawDenied(int Index, ui::TRect Rect, unsigned State);
    void MeasureValid(int Index, int& Height);
    void FormResize();
};

// Shows the refused lines (order text ^ reason) and the valid ones (order texts) for the action
// ("EV" release event change, "MN" manual release, any other) after a beep; the caller keeps both.
void DisplayOrdersForAction(const rtl::TStrings& InvalidList, const rtl::TStrings& ValidList,
                            const std::string& AnAction);

}  // namespace zelt
