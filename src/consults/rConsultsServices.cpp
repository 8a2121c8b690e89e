// Server calls of consult services and procedures for the lists that choose one.
#include "consults/rConsultsServices.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"

namespace zelt {

rtl::TStrings& LoadServiceListWithSynonyms(int Purpose) {
    CallV("QBQQCN SVC W/SYNONYMS", {1, Purpose, "1"});
    rtl::TStrings& lines = RPCBrokerV->Results();
    // the host sends names in capitals
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines[i];
        SetPiece(line, '^', 2, MixedCase(Piece(line, '^', 2)));
        lines.Put(i, line);
    }
    return lines;
}

rtl::TStrings& SubSetOfProcedures(const std::string& StartFrom, int Direction) {
    CallV("QBWDCN32 PROCEDURES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

}  // namespace zelt
