// The older outpatient medication order dialog: a prescription of a medication, its dispense
// drug, one dose with its units, route and schedule or a complex dose, quantity, refills, pick-up,
// service connection, priority and comments.
#pragma once

#include <string>

#include "orderdialogs/fODMedOld.h"

namespace ui {
class TButton;
class TEdit;
class TPopupMenu;
class TUpDown;
}  // namespace ui

namespace zelt {

class TfrmODMedOut : public TfrmODMedOld {
public:
    explicit TfrmODMedOut(rtl::TComponent* AOwner);

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void ControlChange(rtl::TObject* Sender = nullptr) override;
    void ResetOnMedChange() override;
    void SetOnOISelect() override;

    void btnUnitsClick();
    void UnitClick(const std::string& ANoun);
    void cmdComplexClick();
    void txtQuantityEnter();
    void cboSCEnter();
    void memCommentsEnter();
    void SetMaxRefills();
    void SetupNouns();
    void SetSimple();
    void SetComplex();
    void SetInstructions();
    void SetAskSC();
    // The complex-dose layout is shown.
    bool Complex() const { return FComplex; }

    ui::TLabel* lblDosage;
    TQBComboBox* cboInstructions;
    ui::TButton* btnUnits;
    ui::TPopupMenu* popUnits;
    ui::TMemo* memComplex;
    ui::TButton* cmdComplex;
    ui::TLabel *lblQuantity, *lblRefills, *lblPickup, *lblSC, *lblSIG;
    ui::TEdit* txtQuantity;
    ui::TEdit* txtRefills;
    ui::TUpDown* spnRefills;
    TQBComboBox* cboPickup;
    TQBComboBox* cboSC;
    ui::TEdit* txtSIG;

protected:
    void RestoreQuickOrder() override;
    void BeforeDispense() override { SetMaxRefills(); }
    void AfterFormularyAlt() override { SetAskSC(); }
    std::string DispenseMessageText(int Drug) const override;

private:
    bool FComplex = false;
};

}  // namespace zelt
