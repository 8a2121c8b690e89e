// Releasing unsigned verbal, telephone or policy orders to their services without the ordering
// provider's signature: the nurse picks the nature and confirms with her own code.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TGroupBox;
class TLabel;
class TListBox;
class TPanel;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmReleaseOrders : public TfrmAutoSz {
public:
    explicit TfrmReleaseOrders(rtl::TComponent* AOwner);

    ui::TPanel *Panel1, *Panel2;
    ui::TLabel* Label1;
    TCaptionListBox* lstOrders;
    ui::TGroupBox* grpRelease;
    ui::TRadioButton *radVerbal, *radPhone, *radPolicy;
    ui::TButton *cmdOK, *cmdCancel;

    TOrderRefs FOrderList;
    std::string FNature;
    std::string FSigSts = "2";
    bool OKPressed = false;
    std::string ESCode;   // enciphered

    void cmdOKClick();
};

// The height of an order row's text (tabs as eight blanks) word-wrapped within Bounds.
int OrderRowTextHeight(ui::TCanvas* Canvas, const std::string& Line, ui::TRect Bounds);
// Fills an order row, rules it off at the bottom in silver and writes its word-wrapped text.
void DrawOrderRow(ui::TCanvas* Canvas, const std::string& Line, ui::TRect Rect);
// The same drawing for the release and the signed-on-chart lists: word-wrapped order texts with
// a line under each.
void SetUpOrderTextList(ui::TListBox* List);

// True when OK was pressed; every selected order is unlocked on return.
bool ExecuteReleaseOrders(const TOrderRefs& SelectedList);

// The print location for orders sent at the current encounter (their send reply lines): for a
// patient on a ward seen at a clinic that gives clinic medications, the user says whether the
// orders belong to the clinic or the ward, and they move there; 0 when it does not apply. The
// remembered temporary encounter is forgotten.
int ClinicMedicationPrintLocation(const rtl::TStrings* SentLines);

}  // namespace zelt
