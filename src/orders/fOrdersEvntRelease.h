// Looking back at the patient's events that have occurred: the user picks one and the orders tab
// shows the orders that event released or discontinued.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TPanel;
class TUpDown;
}  // namespace ui

namespace zelt {

class TCaptionStringGrid;

class TfrmOrdersEvntRelease : public TfrmAutoSz {
public:
    explicit TfrmOrdersEvntRelease(rtl::TComponent* AOwner);

    ui::TPanel *pnlTop, *pnlBottom, *pnlButtons;
    ui::TLabel *lblPtInfo, *lblNumber, *lblAll, *lblEvents;
    ui::TEdit* edtNumber;
    ui::TUpDown* UpDown1;
    ui::TButton *btnApply, *btnOK, *btnCancel;
    TCaptionStringGrid* grdEvtList;

    rtl::TStringList FEvtList;  // patient event ^ name ^ when, as the host lists them
    int FTotal = 5;             // events shown; 0 for all
    int FDGroup = 0;
    std::string FViewName;
    std::string FPtEvt;
    TOrderDelayEvent FEvent;
    std::string fPreTxt = "5";  // the count last applied
    bool FOkPressed = false;

    // The first Count events in the grid (every one for 0 or more than there are).
    void ShowEvents(int Count);
    // The count box's text: "ALL", a positive number, or else the last applied text again.
    void edtNumberChange();
    // Keeps the box text as applied and shows the events again.
    void Apply();
    // The grid's current row becomes the chosen event; ByKeyboard names the view otherwise.
    void ChooseCurrentRow(bool ByKeyboard);
    void btnOKClick();

private:
    void DrawCell(int ACol, int ARow, ui::TRect Rect, unsigned State);
    void SizeColumns();
    bool FChosen = false;
    bool FChanging = false;
};

// On OK the view describes the chosen patient event (its name, all display groups) and Changed
// is true; otherwise Changed is false.
void SelectEvtReleasedOrders(TOrderView& AnOrderView);

}  // namespace zelt
