// Server calls of the patient's record flags.
#include "session/uOrPtf.h"

#include "broker/QBNet.h"

namespace zelt {

// Each call leaves its reply in the shared RPCBrokerV results, so a function reads them straight
// after its own call; ClearFlag ignores its reply.
void HasActiveFlg(rtl::TStrings* FlagList, bool& HasFlag, const std::string& DFN) {
    FlagList->Clear();
    HasFlag = false;
    CallV("QBPRF HASFLG", {DFN});
    if (RPCBrokerV->Results().Count() > 0) {
        FlagList->AddStrings(&RPCBrokerV->Results());
        HasFlag = true;
    }
}

bool TriggerPRFPopUp(const std::string& DFN) {
    CallV("QBPRF TRIGGER POPUP", {DFN});
    rtl::TStringList& results = RPCBrokerV->Results();
    if (results.Count() == 0) return false;
    bool popUp = results[0] == "1";
    // The first line is the answer itself, so it's taken out and the results keep just the lines
    // after it.
    results.Delete(0);
    return popUp;
}

void GetActiveFlg(rtl::TStrings* FlagInfo, const std::string& DFN, const std::string& FlagRecordID) {
    CallV("QBPRF GETFLG", {DFN, FlagRecordID});
    if (RPCBrokerV->Results().Count() == 0) return;
    FlagInfo->Clear();
    FlagInfo->AddStrings(&RPCBrokerV->Results());
}

void ClearFlag() { CallV("QBPRF CLEAR", {}); }

}  // namespace zelt
