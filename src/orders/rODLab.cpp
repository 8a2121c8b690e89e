#include "orders/rODLab.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "session/uCore.h"

namespace zelt {

void CheckForChangeFromLCtoWCOnRelease(rtl::TStrings* Dest, int EncounterLocation, const rtl::TStrings* OrderList) {
    rtl::TStringList ids;
    for (int i = 0; i < OrderList->Count(); ++i) ids.Add(MFunStr::Piece((*OrderList)[i], "^", 1));
    tCallV(Dest, "QBCDZW2 CHECK ALL LC TO WC",
           {Patient ? Patient->DFN() : std::string(), EncounterLocation, static_cast<const rtl::TStrings*>(&ids)});
}

}  // namespace zelt
