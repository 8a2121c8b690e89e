// The formulary alternatives of a dispense drug not in the formulary, offered by the older
// medication dialogs: one of them may be taken instead.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TLabel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBListBox;

class TfrmODMedFA : public TfrmAutoSz {
public:
    explicit TfrmODMedFA(rtl::TComponent* AOwner);

    void lstFormAltClick();
    void cmdYesClick();
    void cmdNoClick();
    // The kept line; '' until Yes.
    const std::string& Selected() const { return FSelected; }

    ui::TLabel* lblNotOnForm;
    TQBListBox* lstFormAlt;
    ui::TStaticText* lblInstead;
    ui::TButton *cmdYes, *cmdNo;

private:
    std::string FSelected;
};

// What SelectFormularyAlt chose: zeros and empty names when nothing was.
struct TFormularyAlt {
    int DrugIEN = 0;
    int OrderableIEN = 0;
    std::string OrderableName;
    std::string DrugName;
};

// Offers the alternatives of the drug for the order type ('U' inpatient, 'O' outpatient).
TFormularyAlt SelectFormularyAlt(int AnIEN, char AnOrderType);

}  // namespace zelt
