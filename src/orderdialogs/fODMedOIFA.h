// The formulary alternatives of a medication or a dispense drug not in the formulary: a small
// list to take one of them instead.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBListBox;

class TfrmODMedOIFA : public TfrmBase508Form {
public:
    explicit TfrmODMedOIFA(rtl::TComponent* AOwner);

    void lstFormAltClick();
    void cmdYesClick();
    void cmdNoClick();
    // The chosen line, IEN ^ name; '' until Yes.
    const std::string& Selected() const { return FSelected; }

    ui::TLabel* lblNotOnForm;
    TQBListBox* lstFormAlt;
    ui::TStaticText* lblInstead;
    ui::TButton *cmdYes, *cmdNo;

private:
    std::string FSelected;
};

// Offers the alternatives of the orderable item; AnIEN and AName become the chosen one's.
void CheckFormularyOI(int& AnIEN, std::string& AName, bool ForInpatient);
// Offers the alternatives of the item's dispense drug; OI and OIName become the chosen one's.
void CheckFormularyDose(int DispDrug, int& OI, std::string& OIName, bool ForInpatient);

}  // namespace zelt
