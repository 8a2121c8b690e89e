// Server calls of the workload-capture package.
#include "reports/rWZJ.h"

#include <charconv>
#include <cmath>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Holds one request for the whole session. The dates of a request are set by FormatWZJDate before
// LoadWZJReportText or PrintWZJReportToDevice sends it; both take it as const and send its fields
// as they stand.
std::unique_ptr<TWZJReport> uWZJReport;

std::string GetVisitID() {
    // without a visit there is nothing for the host to number
    if (!Encounter || Encounter->NeedVisit()) return "";
    // The visit string and the patient's DFN travel as one parameter joined by ";"; without a
    // patient nothing follows the ";".
    const std::string visit = Encounter->VisitStr();
    return sCallV("QBWZJ01 VSITID", {visit + ";" + (Patient ? Patient->DFN() : std::string())});
}

std::string GetDivisionID() { return sCallV("QBWZJ01 GETDIV", {}); }

void SaveUserPath(const std::string& APathInfo, std::string& CurPath) {
    CurPath = sCallV("QBWZJ01 SAVPATH", {APathInfo});
}

std::string HostDateText(double Value) {
    // shortest text that reads back as the same value, never in the locale's format
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string's length has to come from end.
    return std::string(buffer, end);
}

// The first letter picks the form, case included: "T-30;T" has its two pieces converted as they
// are, while "d30" becomes "T-30" to "T". Any other text leaves both values at 0, stored as "0".
void FormatWZJDate(const std::string& ADTStr, TWZJReport& AnWZJRpt) {
    double start = 0, end = 0;
    const char kind = ADTStr.empty() ? '\0' : ADTStr[0];
    if (kind == 'T') {
        start = StrToWQDateTime(Piece(ADTStr, ';', 1));
        end = StrToWQDateTime(Piece(ADTStr, ';', 2));
    } else if (kind == 'd') {
        const std::string days = Piece(ADTStr, ';', 1).substr(1);
        start = StrToWQDateTime("T-" + days);
        end = StrToWQDateTime("T");
    }
    AnWZJRpt.FReportStart = HostDateText(start);
    AnWZJRpt.FReportEnd = HostDateText(end);
}

namespace {

void SendRequest(const std::string& RPCName, const TWZJReport& AnWZJRpt) {
    RPCBrokerV->SetClearParameters(true);
    // The broker object is shared by the calls, so parameters of an earlier one must go before
    // this list is built.
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure(RPCName);
    TParamRecord& list = RPCBrokerV->Param()[0];
    list.SetPType(TParamType::list);
    auto set = [&list](const char* Key, const std::string& Value) {
        // The quotation marks are part of the key that is sent.
        list.Mult().SetValue(std::string("\"") + Key + "\"", Value);
    };
    set("WZHNDL", AnWZJRpt.FReportHandle);
    set("WZPTYP", AnWZJRpt.FReportType);
    set("WZDEV", AnWZJRpt.FPrintDEV);
    set("WZDFN", Patient ? Patient->DFN() : std::string());
    set("WZSD", AnWZJRpt.FReportStart);
    set("WZED", AnWZJRpt.FReportEnd);
    set("WZRY", AnWZJRpt.FNeedReason);
    set("WZDUZ", std::to_string(User ? User->RUR() : 0));
    CallBroker();
}

}  // namespace

void LoadWZJReportText(rtl::TStrings* Dest, const TWZJReport& AnWZJRpt) {
    SendRequest("QBWZJ01 WZRPT", AnWZJRpt);
    // Copied at once, because the next broker call reuses Results.
    Dest->Assign(&RPCBrokerV->Results());
}

std::string PrintWZJReportToDevice(const TWZJReport& AnWZJRpt) {
    SendRequest("QBWZJ01 WZPRINT", AnWZJRpt);
    const rtl::TStrings& reply = RPCBrokerV->Results();
    const std::string first = reply.Count() > 0 ? reply[0] : std::string();
    // "1^Device busy" gives "Device busy" and "0^text" gives nothing. An empty reply also differs
    // from "0", but its second piece is empty, so it counts as success.
    return Piece(first, '^', 1) != "0" ? Piece(first, '^', 2) : std::string();
}

}  // namespace zelt
