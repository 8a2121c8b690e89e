#include "consults/rConsultNotes.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

TUnresolvedConsults uUnresolvedConsults;

void GetUnresolvedConsultsInfo() {
    const std::string reply = sCallV("QBQQCN UNRESOLVED", {Patient ? Patient->DFN() : std::string()});
    uUnresolvedConsults.UnresolvedConsultsExist = Piece(reply, '^', 1) == "1";
    uUnresolvedConsults.ShowNagScreen = Piece(reply, '^', 2) == "1";
}

void LoadConsultDetail(rtl::TStrings* Dest, int IEN) {
    tCallV(Dest, "QBQQCN DETAIL", {IEN});
}

rtl::TStrings& SubSetOfConsultTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly) {
    if (IDNotesOnly)
        CallV("DNX LONG LIST CONSULT TITLES", {StartFrom, Direction, "1"});
    else
        CallV("DNX LONG LIST CONSULT TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubSetOfClinProcTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly) {
    if (IDNotesOnly)
        CallV("DNX LONG LIST CLINPROC TITLES", {StartFrom, Direction, "1"});
    else
        CallV("DNX LONG LIST CLINPROC TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

}  // namespace zelt
