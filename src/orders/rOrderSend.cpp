// Sending the session's orders to the host with their signature and release, and asking whether
// orders need a signature.
#include "orders/rOrders.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* NeedsSignature = "This order requires a signature.";

std::string PieceOf(const std::string& S, int Index) { return MFunStr::Piece(S, "^", Index); }

// The reply replaces the list; a line that only says a signature is needed is no error.
void TakeSendReply(rtl::TStrings* OrderList) {
    OrderList->Clear();
    const rtl::TStringList& reply = RPCBrokerV->Results();
    for (int i = 0; i < reply.Count(); ++i) {
        const std::string line = reply[i];
        if (PieceOf(line, 4) == NeedsSignature) OrderList->Add(PieceOf(line, 1));
        else OrderList->Add(line);
    }
}

}  // namespace

void SendOrders(rtl::TStrings* OrderList, const std::string& ESCode) {
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const std::int64_t provider = Encounter ? Encounter->Provider() : 0;
    const int location = Encounter ? Encounter->Location() : 0;
    // a lone blank stands for no code
    CallV("QBWDX SEND", {dfn, provider, location, " " + ESCode, static_cast<const rtl::TStrings*>(OrderList)});
    TakeSendReply(OrderList);
}

void SendReleaseOrders(rtl::TStrings* OrderList) {
    const int specialty = rtl::StrToIntDef(PieceOf(GetCurrentSpec(), 2), 0);
    const std::string location = std::to_string(Encounter ? Encounter->Location() : 0);
    CallV("QBWDX SENDED", {static_cast<const rtl::TStrings*>(OrderList), specialty, location});
    TakeSendReply(OrderList);
}

bool AnyOrdersRequireSignature(const rtl::TStrings* OrderList) {
    return sCallV("QBWD1 SIG4ANY", {OrderList}) == "1";
}

bool OrderRequiresSignature(const std::string& ID) { return sCallV("QBWD1 SIG4ONE", {ID}) == "1"; }

std::string GetCurrentSpec() { return sCallV("QBEVNTX1 CURSPE", {Patient ? Patient->DFN() : std::string()}); }

}  // namespace zelt
