// The laboratory's server calls.
#include "labs/rLabs.h"

#include <optional>

#include "broker/QBNet.h"
#include "reports/rReports.h"
#include "foundation/QBFn.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns each laboratory request into one named server call and hands back the reply, as a new
// list, in the caller's list or split into pieces. Most calls that return a new list go through
// Lines, while the view calls fill Dest and first check that a procedure was named. Remote views
// go through one relay procedure that is told the site and the procedure to run there. Printing
// first looks up the remote query's handle, then chooses between the local and the remote
// procedure. The only state held here is the patch answer, kept until ResetLabPatchCheck clears
// it.
constexpr const char* LabPatch = "QBZW*1.0*12";

// Makes the list, has the call fill it and passes ownership to the caller. Mixed is set for pick
// lists of names; report and result text keeps the case the host sent.
TLabLines Lines(const std::string& RPCName, const TRPCArgs& Args, bool Mixed) {
    auto lines = std::make_unique<rtl::TStringList>();
    tCallV(lines.get(), RPCName, Args);
    if (Mixed) MixedCaseList(lines.get());
    return lines;
}

// A view without its procedure says so instead of calling.
bool MissingRPC(rtl::TStrings* Dest, const std::string& RPC) {
    // Returns true when it has written the explanation, and the caller must then stop. A named
    // procedure leaves Dest untouched.
    if (!RPC.empty()) return false;
    Dest->Clear();
    Dest->Add("RPC is missing from report definition (file 101.24).");
    Dest->Add("Please contact Technical Support.");
    return true;
}

// Empty means not asked yet, which is different from a stored answer of false.
std::optional<bool> uLabPatch;

}  // namespace

TLabLines AtomicTests(const std::string& StartFrom, int Direction) {
    return Lines("QBWZWR ATOMICS", {StartFrom, Direction}, true);
}
TLabLines Specimens(const std::string& StartFrom, int Direction) {
    return Lines("QBWZWR SPEC", {StartFrom, Direction}, true);
}
TLabLines AllTests(const std::string& StartFrom, int Direction) {
    return Lines("QBWZWR ALLTESTS", {StartFrom, Direction}, true);
}
TLabLines ChemTest(const std::string& StartFrom, int Direction) {
    return Lines("QBWZWR CHEMTEST", {StartFrom, Direction}, true);
}
TLabLines Users(const std::string& StartFrom, int Direction) {
    return Lines("QBWZWR USERS", {StartFrom, Direction}, true);
}

TLabLines TestGroups(std::int64_t AUser) { return Lines("QBWZWR TG", {AUser}, true); }
TLabLines ATestGroup(int ATestGroup, std::int64_t AUser) { return Lines("QBWZWR ATG", {ATestGroup, AUser}, true); }
TLabLines ATest(int ATest) { return Lines("QBWZWR ATESTS", {ATest}, true); }

// These three return nothing, so a caller that needs the new state has to read the groups again.
void UTGAdd(const rtl::TStrings& ATests) { CallV("QBWZWR UTGA", {&ATests}); }
void UTGReplace(const rtl::TStrings& ATests, int ATestGroup) { CallV("QBWZWR UTGR", {&ATests, ATestGroup}); }
void UTGDelete(int ATestGroup) { CallV("QBWZWR UTGD", {ATestGroup}); }

TSpecimenDefaults SpecimenDefaults() {
    const std::string first = sCallV("QBWZWR PARAM", {});
    // The reply's pieces fill the struct by position, so the order of its members must stay Blood,
    // Urine, Serum, Plasma.
    return {Piece(first, '^', 1), Piece(first, '^', 2), Piece(first, '^', 3), Piece(first, '^', 4)};
}

void Cumulative(rtl::TStrings* Dest, const std::string& DFN, int DaysBack, double End, double Start,
                const std::string& RPC) {
    if (MissingRPC(Dest, RPC)) return;
    // All dates here are plain doubles and the order differs between signatures and calls, so the
    // compiler cannot catch a swap. This one takes and sends End before Start.
    tCallV(Dest, RPC, {DFN, DaysBack, End, Start});
}

void Interim(rtl::TStrings* Dest, const std::string& DFN, const std::string& RPC, double Start, double End) {
    if (MissingRPC(Dest, RPC)) return;
    // Takes Start first but sends End first; Micro does the same.
    tCallV(Dest, RPC, {DFN, End, Start});
}

void Micro(rtl::TStrings* Dest, const std::string& DFN, const std::string& RPC, double Start, double End) {
    if (MissingRPC(Dest, RPC)) return;
    tCallV(Dest, RPC, {DFN, End, Start});
}

void Reports(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID, const std::string& Third,
             const std::string& Fourth, const std::string& Fifth, double End, double Start, const std::string& RPC) {
    if (MissingRPC(Dest, RPC)) return;
    // Unlike the calls above, this one sends Start before End, although its signature has End
    // first.
    tCallV(Dest, RPC, {DFN, ReportID, Third, Fourth, Fifth, Start, End});
}

TLabLines InterimSelect(const std::string& DFN, const rtl::TStrings& Tests, double Start, double End) {
    // The test list travels as one parameter after the dates, and the reply covers only those
    // tests.
    return Lines("QBWZWR INTERIMS", {DFN, End, Start, &Tests}, false);
}

TLabLines InterimGrid(const std::string& DFN, int Direction, int Format, double ADate) {
    // The date is sent ahead of Direction and Format, although it comes last in the signature.
    return Lines("QBWZWR INTERIMG", {DFN, ADate, Direction, Format}, false);
}

TLabLines Worksheet(const std::string& DFN, const std::string& Spec, const rtl::TStrings& Tests, double Start,
                    double End) {
    // The whole list of tests goes in one call. TfrmLabs reads the reply by the counts and line
    // numbers in its first line, so the lines must be passed on unchanged.
    return Lines("QBWZWR GRID", {DFN, End, Start, Spec, &Tests}, false);
}

TLabLines GetChart(const std::string& DFN, const std::string& Spec, const std::string& Test, double Start,
                   double End) {
    return Lines("QBWZWR CHART", {DFN, End, Start, Spec, Test}, false);
}

void GetNewestOldest(const std::string& DFN, std::string& Newest, std::string& Oldest) {
    // Both dates come in one line, newest first; an empty reply leaves both strings empty.
    const std::string first = sCallV("QBWZWR NEWOLD", {DFN});
    Newest = Piece(first, '^', 1);
    Oldest = Piece(first, '^', 2);
}

TLabLines TestInfo(const std::string& Test) { return Lines("QBWZWR INFO", {Test}, false); }

void RemoteLabCumulative(rtl::TStrings* Dest, const std::string& DFN, int DaysBack, const std::string& RemoteRPC,
                         const std::string& Site, double End, double Start) {
    // After the site and procedure, the arguments follow the order Cumulative uses. The interim
    // and micro forms below likewise match their local calls.
    tCallV(Dest, "JQW REMOTE RPC", {Site, RemoteRPC, "", DFN, DaysBack, End, Start});
}

void RemoteLabInterim(rtl::TStrings* Dest, const std::string& DFN, const std::string& Site,
                      const std::string& RemoteRPC, double Start, double End) {
    tCallV(Dest, "JQW REMOTE RPC", {Site, RemoteRPC, "", DFN, End, Start});
}

void RemoteLabMicro(rtl::TStrings* Dest, const std::string& DFN, const std::string& Site,
                    const std::string& RemoteRPC, double Start, double End) {
    tCallV(Dest, "JQW REMOTE RPC", {Site, RemoteRPC, "", DFN, End, Start});
}

void RemoteLabReports(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID,
                      const std::string& RemoteRPC, const std::string& Site, const std::string& Third,
                      const std::string& Fourth, const std::string& Fifth, double Start, double End) {
    // The report's identifier gets ";1" added, so "5" is sent as "5;1". The dates go Start first,
    // as in Reports.
    tCallV(Dest, "JQW REMOTE RPC", {Site, RemoteRPC, "", DFN, ReportID + ";1", Third, Fourth, Fifth, Start, End});
}

void RemoteLab(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID, const std::string& RemoteRPC,
               const std::string& Site, const std::string& Third, const std::string& Fourth,
               const std::string& Fifth, double Start, double End) {
    // Forwards everything in the same order; the suffix is added there, so it must not be added
    // here as well.
    RemoteLabReports(Dest, DFN, ReportID, RemoteRPC, Site, Third, Fourth, Fifth, Start, End);
}

void RemoteLabHandle(rtl::TStrings* Dest, const std::string& RemoteQuery, const std::string& RemoteSiteID) {
    // Clearing first means an empty list always stands for no handle, whichever way the method
    // ends. The print methods depend on that.
    Dest->Clear();
    if (RemoteSiteID.empty() || !RemoteReports) return;
    for (const auto& report : RemoteReports->ReportList()) {
        // The whole query string is the key, so it must be exactly the text stored with the
        // report. The first match settles the result.
        if (report->Report != RemoteQuery) continue;
        // a query that was never fetched has no handle, and is not sent as one
        if (report->Handle.empty()) return;
        // Pieces 9 and 10 of the query are its date range, so the line carries the dates the data
        // were fetched for.
        Dest->Add(RemoteSiteID + "^" + report->Handle + "^" + Pieces(RemoteQuery, '^', 9, 10));
        return;
    }
}

void PrintLabsToDevice(const std::string& Report, int DaysBack, const std::string& DFN,
                       const std::string& RemoteQuery, const std::string& RemoteSiteID, double End, double Start,
                       std::string& ErrMsg, const rtl::TStrings& Tests, const std::string& Device) {
    rtl::TStringList handles;
    RemoteLabHandle(&handles, RemoteQuery, RemoteSiteID);
    // a site tab whose data never came has no handle: the local report is not printed for it
    if (!RemoteSiteID.empty() && handles.Count() == 0) {
        ErrMsg = RemoteNotRetrieved;
        return;
    }
    std::string answer;
    // The remote call sends no days, dates or tests; the handle line already identifies the
    // fetched data and its range.
    if (handles.Count() == 0)
        answer = sCallV("QBWRP PRINT LAB REPORTS", {Device, DFN, Report, DaysBack, &Tests, Start, End});
    else
        answer = sCallV("QBWRP PRINT LAB REMOTE", {Device, DFN, Report, &handles});
    ErrMsg = DevicePrintError(answer);
}

TLabLines GetFormattedLabReport(const std::string& Report, int DaysBack, const std::string& DFN,
                                const std::string& RemoteQuery, const std::string& RemoteSiteID, double End,
                                double Start, const rtl::TStrings& Tests) {
    rtl::TStringList handles;
    RemoteLabHandle(&handles, RemoteQuery, RemoteSiteID);
    // The same rule as in PrintLabsToDevice, but the refusal goes back as report text because
    // there is no error argument.
    if (!RemoteSiteID.empty() && handles.Count() == 0) {
        auto refused = std::make_unique<rtl::TStringList>();
        refused->Add(std::string("1^") + RemoteNotRetrieved);   // read as the host's refusal
        return refused;
    }
    if (handles.Count() == 0)
        return Lines("QBWRP WINPRINT LAB REPORTS", {DFN, Report, DaysBack, &Tests, Start, End}, false);
    return Lines("QBWRP PRINT WINDOWS LAB REMOTE", {DFN, Report, &handles}, false);
}

bool LabPatchInstalled() {
    // Asks the server on the first call only and keeps a negative answer too. The worksheet can
    // ask once for each date it formats, so without this a table could cost many calls.
    if (!uLabPatch) uLabPatch = ServerHasPatch(LabPatch);
    return *uLabPatch;
}

// The next LabPatchInstalled asks the server again.
void ResetLabPatchCheck() { uLabPatch.reset(); }

}  // namespace zelt
