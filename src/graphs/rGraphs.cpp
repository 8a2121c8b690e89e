// Graphing's server calls.
#include "graphs/rGraphs.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"

namespace zelt {

namespace {

// Each call allocates a fresh list, has tCallV fill it, and hands ownership to the caller through
// the returned pointer. An empty reply therefore still yields a non-null list. Mixed defaults to
// false, so text keeps the server's casing unless a wrapper asks for MixedCaseList.
TGraphLines Lines(const std::string& RPCName, const TRPCArgs& Args, bool Mixed = false) {
    auto lines = std::make_unique<rtl::TStringList>();
    tCallV(lines.get(), RPCName, Args);
    if (Mixed) MixedCaseList(lines.get());
    return lines;
}

// Counterpart of Lines for lists the caller owns: Dest is filled in place and must outlive the
// call. ok is overwritten after the call returns, so its value on entry does not matter; it
// reports whether Dest holds at least one line, so a reply with no lines reads as false.
void Fill(rtl::TStrings* Dest, const std::string& RPCName, const TRPCArgs& Args, bool Mixed, bool& ok) {
    tCallV(Dest, RPCName, Args);
    if (Mixed) MixedCaseList(Dest);
    ok = Dest->Count() > 0;
}

}  // namespace

TGraphLines rpcGetGraphSettings() { return Lines("QBWGRPC GETPREF", {}); }
void rpcSetGraphSettings(const std::string& paramsetting, const std::string& permission) {
    CallV("QBWGRPC SETPREF", {paramsetting, permission});
}
// The match is exact: "1" gives true, while "0", an empty reply or "1" with trailing text gives
// false.
bool rpcPublicEdit() { return sCallV("QBWGRPC PUBLIC", {}) == "1"; }
TGraphLines rpcGetGraphSizing() { return Lines("QBWGRPC GETSIZE", {}); }
// The list goes in by address, so it has to stay alive until CallV returns.
void rpcSetGraphSizing(const rtl::TStrings& values) { CallV("QBWGRPC SETSIZE", {&values}); }
TGraphLines rpcGetGraphDateRange(const std::string& reportid) { return Lines("QBWGRPC GETDATES", {reportid}); }
std::string rpcReportParams(int ien) { return sCallV("QBWGRPC RPTPARAM", {ien}); }
TGraphLines rpcGetTypes(const std::string& PatientDFN, const std::string& subtypes) {
    return Lines("QBWGRPC TYPES", {PatientDFN, subtypes}, true);
}
// The server takes the patient first, the reverse of this signature. Both are strings, so the
// compiler would not catch a swap.
TGraphLines rpcGetItems(const std::string& typeitem, const std::string& PatientDFN) {
    return Lines("QBWGRPC ITEMS", {PatientDFN, typeitem}, true);
}
TGraphLines rpcGetAllItems(const std::string& PatientDFN) { return Lines("QBWGRPC ALLITEMS", {PatientDFN}, true); }
TGraphLines rpcGetItemData(const std::string& itemdata, const std::string& timestamp, const std::string& PatientDFN) {
    return Lines("QBWGRPC ITEMDATA", {itemdata, timestamp, PatientDFN});
}
std::string rpcFastTask(const std::string& PatientDFN, const std::string& oldDFN) {
    return sCallV("QBWGRPC FASTTASK", {PatientDFN, oldDFN});
}
void rpcFastItems(const std::string& PatientDFN, rtl::TStrings* allitems, bool& ok) {
    Fill(allitems, "QBWGRPC FASTITEM", {PatientDFN}, true, ok);
}
// Casing is left as received here, unlike in rpcFastItems.
void rpcFastData(const std::string& PatientDFN, rtl::TStrings* alldata, bool& ok) {
    Fill(alldata, "QBWGRPC FASTDATA", {PatientDFN}, false, ok);
}
void rpcFastLabs(const std::string& PatientDFN, rtl::TStrings* alllabs, bool& ok) {
    Fill(alllabs, "QBWGRPC FASTLABS", {PatientDFN}, false, ok);
}
// The dates lead and the patient comes last, whereas the detail calls below send the patient
// first.
TGraphLines rpcDateItem(double date1, double date2, const std::string& filenum, const std::string& PatientDFN) {
    return Lines("QBWGRPC DATEITEM", {date1, date2, filenum, PatientDFN});
}
TGraphLines rpcClass(const std::string& itemtype) { return Lines("QBWGRPC CLASS", {itemtype}, true); }
TGraphLines rpcTaxonomy(bool alltax, const rtl::TStrings& taxonomies) {
    return Lines("QBWGRPC TAX", {alltax, &taxonomies});
}
TGraphLines rpcLookupItems(const std::string& filename, const std::string& startfrom, int direction) {
    return Lines("QBWGRPC LOOKUP", {filename, startfrom, direction}, true);
}
TGraphLines rpcGetTestSpec() { return Lines("QBWGRPC TESTSPEC", {}); }
TGraphLines rpcGetViews(const std::string& vtype, std::int64_t user) {
    return Lines("QBWGRPC ALLVIEWS", {vtype, user}, true);
}
// Casing changes if either test holds: profiles "1" with ext 0 converts, as does any profiles text
// with ext 1, but profiles "A" with ext 0 or 2 comes back untouched.
TGraphLines rpcGetGraphProfiles(const std::string& profiles, const std::string& permission, int ext,
                                std::int64_t user) {
    return Lines("QBWGRPC GETVIEWS", {profiles, permission, ext, user}, profiles == "1" || ext == 1);
}
void rpcSetGraphProfile(const std::string& paramname, const std::string& permission, const rtl::TStrings& paramvalues) {
    CallV("QBWGRPC SETVIEWS", {paramname, permission, &paramvalues});
}
void rpcDeleteGraphProfile(const std::string& paramname, const std::string& permission) {
    CallV("QBWGRPC DELVIEWS", {paramname, permission});
}
TGraphLines rpcTestGroups(std::int64_t user) { return Lines("QBWZWR TG", {user}, true); }
TGraphLines rpcATestGroup(int testgroup, std::int64_t user) { return Lines("QBWZWR ATG", {testgroup, user}, true); }
// Writes into the caller's list with no ok flag, so a caller that cares about an empty result must
// check Dest itself.
void rpcDetailDay(rtl::TStrings* Dest, const std::string& PatientDFN, double date1, double date2,
                  const std::string& ATypeItem, bool complete) {
    tCallV(Dest, "QBWGRPC DETAILS", {PatientDFN, date1, date2, ATypeItem, complete});
}
TGraphLines rpcDetailSelected(const std::string& PatientDFN, double date1, double date2, const rtl::TStrings& tests,
                              bool complete) {
    return Lines("QBWGRPC DETAIL", {PatientDFN, date1, date2, &tests, complete});
}
TGraphLines rpcTesting() { return Lines("QBWGRPC TESTING", {}); }

}  // namespace zelt
