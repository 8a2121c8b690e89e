// Server calls of consult services and procedures for the lists that choose one.
#include "consults/rConsultsServices.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"

namespace zelt {

namespace {

rtl::TStrings& MixedCaseNames() {
    rtl::TStrings& lines = RPCBrokerV->Results();
    // the host sends names in capitals
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines[i];
        SetPiece(line, '^', 2, MixedCase(Piece(line, '^', 2)));
        lines.Put(i, line);
    }
    return lines;
}

}  // namespace

rtl::TStrings& LoadServiceListWithSynonyms(int Purpose) {
    CallV("QBQQCN SVC W/SYNONYMS", {1, Purpose, "1"});
    return MixedCaseNames();
}

rtl::TStrings& LoadServiceListWithSynonyms(int Purpose, int ConsultIEN) {
    CallV("QBQQCN SVC W/SYNONYMS", {1, Purpose, "1", ConsultIEN});
    return MixedCaseNames();
}

rtl::TStrings& SubSetOfProcedures(const std::string& StartFrom, int Direction) {
    CallV("QBWDCN32 PROCEDURES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

}  // namespace zelt
