/*
 * Runs the formulary check, which may replace the medication in place, and reports whether MedIEN
 * came back different.
 */
#include "orderdialogs/uMedFormularyAlt.h"

#include "orderdialogs/fODMedOIFA.h"

namespace zelt {

bool OfferFormularyAltDose(int DispDrug, int& MedIEN, std::string& MedName, bool ForInpatient) {
    const int before = MedIEN;
    CheckFormularyDose(DispDrug, MedIEN, MedName, ForInpatient);
    return MedIEN != before;
}

}  // namespace zelt
