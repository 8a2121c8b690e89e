#include "orders/rOrderEvents.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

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

void LoadWriteOrdersED(rtl::TStrings* Dest, const std::string& EvtID) {
    rtl::TStringList reply;
    tCallV(&reply, "QBEVNTX1 WRLSTED", {Encounter ? Encounter->Location() : 0, EvtID});
    if (reply.Count() > 0) Dest->Assign(&reply);
}

std::string GetEventIFN(const std::string& AEvntID) { return sCallV("QBEVNTX1 EVT", {AEvntID}); }

std::string GetEventName(const std::string& AEvntID) { return sCallV("QBEVNTX1 NAME", {AEvntID}); }

void DeletePtEvent(const std::string& APtEvtID) { CallV("QBEVNTX1 DELPTEVT", {APtEvtID}); }

std::string GetOrderPtEvtID(const std::string& AnOrderID) { return sCallV("QBEVNTX1 ODPTEVID", {AnOrderID}); }

bool IsPassEvt(int APtEvtID, char AnEvtType) { return sCallV("QBEVNTX1 ISPASS", {APtEvtID, AnEvtType}) == "1"; }

bool DeleteEmptyEvt(const std::string& APtEvntID, std::string& APtEvntName, bool Ask) {
    if (APtEvntID == "0") return true;
    if (!PtEvtEmpty(APtEvntID)) return false;
    if (APtEvntName.empty()) APtEvntName = GetEventName(APtEvntID);
    if (Ask &&
        InfoBox("There are no orders tied to " + APtEvntName + ", Would you like to cancel it?", "Confirmation",
                ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return false;
    DeletePtEvent(APtEvntID);
    return true;
}

}  // namespace zelt
