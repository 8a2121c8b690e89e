// The cover sheet page: the patient's summary areas (top, middle and bottom rows of panels) whose
// sizes the main window keeps for the user, and the insurance and portal indicators of the header.
#pragma once

#include "frame/fPage.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TPanel;
}  // namespace ui

namespace zelt {

class TfrmCover : public TfrmPage {
public:
    explicit TfrmCover(rtl::TComponent* AOwner);
    ~TfrmCover() override;

    // Asks for the patient's insurance and portal data and shows the header's indicators for
    // what there is; without data the indicators hide and their hints begin "No".
    void UpdateQZAButton();

    ui::TPanel* pnlBase;      // the whole client area
    ui::TPanel* pnlTop;       // the top row
    ui::TPanel* pnl_3;        // in the top row
    ui::TPanel* pnlMiddle;    // the middle row
    ui::TPanel* pnl_Not3;     // the middle row's left area
    ui::TPanel* pnl_1;        // in the middle row's left area
    ui::TPanel* pnl_4;        // in the middle row
    ui::TPanel* pnlBottom;    // the bottom row
    ui::TPanel* pnl_6;
    ui::TPanel* pnl_8;
};

extern TfrmCover* frmCover;
// The insurance list: line 0 "0" when there are no insurance data.
extern rtl::TStringList QZAFlag;
extern bool PtIsQZA;
extern bool PtIsTKQ;

}  // namespace zelt
