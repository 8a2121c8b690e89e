#include "surgery/rSurgeryNotes.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

bool IsSurgeryTitle(int TitleIEN) {
    if (TitleIEN < 1) return false;
    return Piece(sCallV("DNX IS THIS A SURGERY?", {TitleIEN}), '^', 1) == "1";
}

void ListSurgeryCases(rtl::TStrings* Dest) {
    tCallV(Dest, "QBWXV CASELIST", {Patient ? Patient->DFN() : std::string()});
}

rtl::TStrings& SubSetOfSurgeryTitles(const std::string& StartFrom, int Direction, const std::string& AClassName) {
    CallV("DNX LONG LIST SURGERY TITLES", {StartFrom, Direction, AClassName});
    return RPCBrokerV->Results();
}

}  // namespace zelt
