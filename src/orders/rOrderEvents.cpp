#include "orders/rOrderEvents.h"

#include "broker/QBNet.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

bool IsCompletedPtEvt(int APtEvtID) { return rtl::StrToIntDef(sCallV("QBEVNTX1 COMP", {APtEvtID}), 0) > 0; }

std::string GetEventDefaultDlg(int AEvtID) { return sCallV("QBEVNTX1 DFLTDLG", {AEvtID}); }

int EventExist(const std::string& APtDFN, int AEvt) {
    const std::string reply = sCallV("QBEVNTX1 EXISTS", {APtDFN, std::to_string(AEvt)});
    return reply.empty() ? 0 : rtl::StrToInt(reply);
}

void SaveEvtForOrder(const std::string& APtDFN, int AEvt, const std::string& AnOrderID) {
    CallV("QBEVNTX1 PUTEVNT", {APtDFN, std::to_string(AEvt), AnOrderID});
}

bool IsPassEvt1(int AnEvtID, char AnEvtType) { return sCallV("QBEVNTX1 ISPASS1", {AnEvtID, AnEvtType}) == "1"; }

bool PtEvtEmpty(const std::string& APtEvtID) { return sCallV("QBEVNTX1 EMPTY", {APtEvtID}) == "1"; }

}  // namespace zelt
