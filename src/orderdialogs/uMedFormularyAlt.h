// The formulary alternative of a non-formulary dose, as the medication dialogs offer it: when the
// user takes another orderable in its place, the dialog starts over with that one.
#pragma once

#include <string>

namespace zelt {

// Offers the alternatives of the dose's dispense drug; MedIEN and MedName become the chosen
// orderable's. True when the user chose another orderable.
bool OfferFormularyAltDose(int DispDrug, int& MedIEN, std::string& MedName, bool ForInpatient);

// A medication dialog (its MedIEN, txtMed, ResetOnMedChange, SetOnMedSelect and FMedName) moved to
// the alternative the user takes for DispDrug; false when there is no drug or the user keeps it.
template <class TMedDialog>
bool TakeFormularyAltDose(TMedDialog& Dialog, int DispDrug, bool ForInpatient) {
    if (DispDrug == 0) return false;
    int item = Dialog.MedIEN();
    std::string name = Dialog.txtMed->Text();
    if (!OfferFormularyAltDose(DispDrug, item, name, ForInpatient)) return false;
    Dialog.SetChanging(true);
    Dialog.ResetOnMedChange();
    Dialog.SetMedIEN(item);
    Dialog.txtMed->SetText(name);
    Dialog.FMedName.clear();
    Dialog.SetOnMedSelect();
    Dialog.SetChanging(false);
    return true;
}

}  // namespace zelt
