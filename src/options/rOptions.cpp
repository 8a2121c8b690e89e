// The option server calls.
#include "options/rOptions.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// Sends each option request to the host by name and turns the reply into lists, text, numbers or
// flags. CallV leaves its reply in the result list of the shared RPCBrokerV, and the small helpers
// here read it from there: one hands out that list itself, one copies it into a caller's list, one
// takes just the first line. Replies are split with Piece, whose piece numbers start at 1, and
// saves go the other way, joined with carets or passed as a list. Because the result list is
// shared, a caller must finish with a returned reference, or copy it, before making another call.
rtl::TStrings& Returned(const std::string& name, const TRPCArgs& args, bool mixed) {
    CallV(name, args);
    rtl::TStrings& results = RPCBrokerV->Results();
    if (mixed) MixedCaseList(&results);
    return results;
}

// Copies the reply into the caller's own list, so Dest stays usable after later calls. The case
// change is made on the broker's list before the copy.
void IntoDest(rtl::TStrings* Dest, const std::string& name, const TRPCArgs& args = {}) {
    rtl::TStrings& results = Returned(name, args, true);
    FastAssign(&results, Dest);
}

// The first reply line ("" when none).
std::string FirstLine(const std::string& name, const TRPCArgs& args = {}) {
    // The line is returned as a copy, so it outlives the next call. An empty reply becomes "",
    // which the parsing callers then turn into their defaults.
    CallV(name, args);
    const rtl::TStrings& results = RPCBrokerV->Results();
    return results.Count() > 0 ? results[0] : std::string();
}

// A missing or non-numeric piece gives dflt. With "30^7", piece 2 gives 7 and piece 3 gives dflt.
int IntPieceOf(const std::string& line, char delim, int num, int dflt) {
    return rtl::StrToIntDef(Piece(line, delim, num), dflt);
}

// A relative date "T", "T+n" or "T-n": the number after its "T", 0 when there is none.
int DaysAfterT(const std::string& relative) { return rtl::StrToIntDef(Piece(relative, 'T', 2), 0); }

// Both outputs are always written. "T-30^T" gives -30 and 0, and an empty reply gives 0 and 0, so
// a caller cannot tell "today" from "no answer".
void ApptDays(const std::string& name, int& StartDays, int& StopDays) {
    const std::string line = FirstLine(name);
    StartDays = DaysAfterT(Piece(line, '^', 1));
    StopDays = DaysAfterT(Piece(line, '^', 2));
}

// Every value is followed by a caret, the last one too: {1, 2} becomes "1^2^".
std::string Caretted(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += std::to_string(value) + "^";
    return text;
}

// Report settings: ";" pieces 1 and 2 without their first character, piece 3; false when empty.
bool ReadReportSetting(const std::string& line, int& int1, int& int2, int& int3) {
    // Returning before the outputs are touched lets the caller's starting values stand as the
    // defaults.
    if (line.empty()) return false;
    // "T-30;T" gives -30, 0 and 100: the leading letter is dropped, a bare letter leaves nothing
    // and counts as 0, and a missing third piece counts as 100. The min keeps the start at 0 for
    // an empty piece, where substr(1) would throw.
    int1 = rtl::StrToIntDef(Piece(line, ';', 1).substr(std::min<size_t>(1, Piece(line, ';', 1).size())), 0);
    int2 = rtl::StrToIntDef(Piece(line, ';', 2).substr(std::min<size_t>(1, Piece(line, ';', 2).size())), 0);
    int3 = rtl::StrToIntDef(Piece(line, ';', 3), 100);
    return true;
}

}  // namespace

rtl::TStrings& rpcGetNotifications() { return Returned("QBWTPP GETNOT", {}, true); }
rtl::TStrings& rpcGetOrderChecks() { return Returned("QBWTPP GETOC", {}, true); }
std::string rpcGetNotificationDefaults() { return FirstLine("QBWTPP GETNOTO"); }
std::string rpcGetSurrogateInfo() { return MixedCase(FirstLine("QBWTPP GETSURR")); }

// Success is reported only for a first piece of exactly "1". An empty reply therefore gives false
// with an empty message.
void rpcSetSurrogateInfo(const std::string& aString, bool& aResult, std::string& aMsg) {
    const std::string line = FirstLine("QBWTPP SAVESURR", {aString});
    aResult = Piece(line, '^', 1) == "1";
    aMsg = Piece(line, '^', 2);
}

void rpcClearNotifications() { CallV("QBWTPP CLEARNOT", {}); }
void rpcSetNotifications(const rtl::TStrings* aList) { CallV("QBWTPP SAVENOT", {aList}); }
void rpcSetOrderChecks(const rtl::TStrings* aList) { CallV("QBWTPP SAVEOC", {aList}); }
void rpcSetOtherStuff(const std::string& aString) { CallV("QBWTPP SAVENOTO", {aString}); }
void rpcSetCopyPaste(const std::string& aString) { CallV("QBWDNX SVCPIDNT", {aString}); }

rtl::TStrings& rpcGetOtherTabs() { return Returned("QBWTPO GETTABS", {}, true); }
std::string rpcGetOther() { return FirstLine("QBWTPP GETOTHER"); }
void rpcSetOther(const std::string& info) { CallV("QBWTPP SETOTHER", {info}); }

rtl::TStrings& rpcGetCosigners(const std::string& StartFrom, int Direction) {
    return Returned("QBWTPP GETCOS", {StartFrom, Direction}, true);
}
std::string rpcGetDefaultCosigner() { return FirstLine("QBWTPP GETDCOS"); }
void rpcSetDefaultCosigner(int64_t Value) { CallV("QBWTPP SETDCOS", {Value}); }
// Anything but exactly "1", an empty reply included, reads as false.
bool rpcGetSubject() { return FirstLine("QBWTPP GETSUB") == "1"; }
void rpcSetSubject(bool Value) { CallV("QBWTPP SETSUB", {Value}); }
rtl::TStrings& rpcGetClasses() { return Returned("QBWTPN GETCLASS", {}, true); }
// The titles keep the host's capitals, as do those of rpcGetTitlesForUser; the class list above is
// put into mixed case.
rtl::TStrings& rpcGetTitlesForClass(int Value, const std::string& StartFrom, int Direction) {
    return Returned("DNX LONG LIST OF TITLES", {Value, StartFrom, Direction}, false);
}
rtl::TStrings& rpcGetTitlesForUser(int Value) { return Returned("QBWTPP GETTU", {Value}, false); }
// -1 stands for an empty or non-numeric reply, which keeps it apart from a 0 sent by the host.
int rpcGetTitleDefault(int Value) { return rtl::StrToIntDef(FirstLine("QBWTPP GETTD", {Value}), -1); }
void rpcSaveDocumentDefaults(int classvalue, int titledefault, const rtl::TStrings* aList) {
    CallV("QBWTPP SAVET", {classvalue, titledefault, aList});
}

void rpcGetLabDays(int& InpatientDays, int& OutpatientDays) {
    const std::string line = FirstLine("QBWTPO CSLABD");
    InpatientDays = IntPieceOf(line, '^', 1, 0);
    OutpatientDays = IntPieceOf(line, '^', 2, 0);
}

// Flips the sign of both numbers, unlike rpcGetLabDays: a reply of "30^60" gives -30 and -60, days
// relative to today. A missing piece stays 0.
void rpcGetLabUserDays(int& InpatientDays, int& OutpatientDays) {
    const std::string line = FirstLine("QBWTPP CSLAB");
    InpatientDays = -IntPieceOf(line, '^', 1, 0);
    OutpatientDays = -IntPieceOf(line, '^', 2, 0);
}

void rpcGetApptDays(int& StartDays, int& StopDays) { ApptDays("QBWTPD1 GETCSDEF", StartDays, StopDays); }
void rpcGetApptUserDays(int& StartDays, int& StopDays) { ApptDays("QBWTPD1 GETCSRNG", StartDays, StopDays); }

// Four values travel as one string in this fixed order, with their signs as given: -30, -60, -10,
// 90 is sent as "-30^-60^-10^90^".
void rpcSetDays(int InpatientDays, int OutpatientDays, int StartDays, int StopDays) {
    CallV("QBWTPD1 PUTCSRNG", {Caretted({InpatientDays, OutpatientDays, StartDays, StopDays})});
}

void rpcGetReminders(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPP GETREM"); }
void rpcSetReminders(const rtl::TStrings* aList) { CallV("QBWTPP SETREM", {aList}); }

// '\0' means the host named no order; rpcSetPtListDefaults takes the same value as "no sort".
char rpcGetListOrder() {
    const std::string line = FirstLine("QBWTPP SORTDEF");
    return line.empty() ? '\0' : line[0];
}

void rpcGetClinicUserDays(int& StartDays, int& StopDays) { ApptDays("QBWTPP CLRANGE", StartDays, StopDays); }

void rpcGetClinicDefaults(int& mon, int& tues, int& wed, int& thurs, int& fri, int& sat, int& sun) {
    const std::string line = FirstLine("QBWTPP CLDAYS");
    // The order of this array ties reply pieces 1 to 7 to Monday through Sunday, so reordering it
    // would assign the days wrongly.
    int* days[] = {&mon, &tues, &wed, &thurs, &fri, &sat, &sun};
    for (int i = 0; i < 7; ++i) *days[i] = IntPieceOf(line, '^', i + 1, 0);
}

void rpcGetListSourceDefaults(int& provider, int& treating, int& list, int& ward, int& pcmm) {
    const std::string line = FirstLine("QBWTPP LSDEF");
    provider = IntPieceOf(line, '^', 1, 0);
    treating = IntPieceOf(line, '^', 2, 0);
    list = IntPieceOf(line, '^', 3, 0);
    ward = IntPieceOf(line, '^', 4, 0);
    pcmm = IntPieceOf(line, '^', 6, 0);  // piece 5 is not the page's
}

// The range takes pieces 1 and 2, so the weekdays are pieces 3 to 9 here, while
// rpcGetClinicDefaults reads them from pieces 1 to 7.
void rpcSetClinicDefaults(int StartDays, int StopDays, int mon, int tues, int wed, int thurs, int fri, int sat,
                          int sun) {
    CallV("QBWTPP SAVECD", {Caretted({StartDays, StopDays, mon, tues, wed, thurs, fri, sat, sun})});
}

void rpcSetPtListDefaults(const std::string& PLSource, char PLSort, int prov, int specialty, int team, int ward,
                          int pcmm) {
    // A '\0' must become an empty string, or a NUL character would be sent. The piece itself
    // stays, so the numbers keep their places: source "P" without a sort begins "P^^", and the
    // provider is still piece 3.
    const std::string sort = PLSort ? std::string(1, PLSort) : std::string();
    CallV("QBWTPP SAVEPLD", {PLSource + "^" + sort + "^" + Caretted({prov, specialty, team, ward, pcmm})});
}

void rpcGetPersonalLists(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPP PLISTS"); }
void rpcGetAllTeams(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPP PLTEAMS"); }
void rpcGetTeams(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPP TEAMS"); }
void rpcGetATeams(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPT ATEAMS"); }
void rpcGetTqwzTeams(rtl::TStrings* Dest) { IntoDest(Dest, "QBWTPP PCMTEAMS"); }
void rpcDeleteList(const std::string& aString) { CallV("QBWTPP DELLIST", {aString}); }
// The whole reply line gets mixed case, not just a name within it.
std::string rpcNewList(const std::string& aString, int Visibility) {
    return MixedCase(FirstLine("QBWTPP NEWLIST", {aString, Visibility}));
}
void rpcSaveListChanges(const rtl::TStrings* aList, int aListIEN, int aListVisibility) {
    CallV("QBWTPP SAVELIST", {aList, aListIEN, aListVisibility});
}
void rpcListUsersByTeam(rtl::TStrings* Dest, int teamid) { IntoDest(Dest, "QBWTPT GETTEAM", {teamid}); }
void rpcListUsersByTqwzTeam(rtl::TStrings* Dest, int teamid) { IntoDest(Dest, "QBWTPT GETPTEAM", {teamid}); }
void rpcRemoveList(int aListIEN) { CallV("QBWTPP REMLIST", {aListIEN}); }
void rpcAddList(int aListIEN) { CallV("QBWTPP ADDLIST", {aListIEN}); }
// Only the entry name takes capitals: the source word ("TQWZ") and the IEN stay as sent, so the
// page's duplicate test and the save see the host's own words.
rtl::TStrings& rpcGetCombo() {
    rtl::TStrings& results = Returned("QBWTPP GETCOMBO", {}, false);
    for (int i = 0; i < results.Count(); ++i) {
        std::string line = results[i];
        SetPiece(line, '^', 2, MixedCase(Piece(line, '^', 2)));
        // The line was changed as a copy, so it has to be stored back. This alters the broker's
        // own list, the one the caller receives.
        results.SetStrings(i, line);
    }
    return results;
}
void rpcSetCombo(const rtl::TStrings* aList) { CallV("QBWTPP SETCOMBO", {aList}); }

// An empty reply goes unreported and leaves the three numbers as they were, so the caller must set
// them beforehand.
void rpcGetDefaultReportsSetting(int& int1, int& int2, int& int3) {
    ReadReportSetting(FirstLine("QBWTPD GETDFLT"), int1, int2, int3);
}
void rpcDeleteUserLevelReportsSetting() { CallV("QBWTPD DELDFLT", {}); }
void rpcActiveDefaultSetting() { CallV("QBWTPD ACTDF", {}); }
void rpcSetDefaultReportsSetting(const std::string& aString) { CallV("QBWTPD SUDF", {aString}); }
void rpcSetIndividualReportSetting(const std::string& aString1, const std::string& aString2) {
    CallV("QBWTPD SUINDV", {aString1, aString2});
}
// msg is written only when the reply is empty. Clear it before the call, or an old "NODEFAULT"
// would look like a new one.
void rpcRetrieveDefaultSetting(int& int1, int& int2, int& int3, std::string& msg) {
    if (!ReadReportSetting(FirstLine("QBWTPD RSDFLT"), int1, int2, int3)) msg = "NODEFAULT";
}

void rpcGetRangeForMeds(double& startDt, double& stopDt) {
    const std::string line = FirstLine("QBWTPD GETOCM");
    std::string pieces[2] = {Piece(line, ';', 1), Piece(line, ';', 2)};
    // Drops the leading letter, so "T-30" becomes "-30". A bare "T" is kept whole, since stripping
    // it would leave an empty piece, which below means "no date" instead of today.
    for (std::string& piece : pieces)
        if (!piece.empty() && piece != "t" && piece != "T") piece.erase(0, 1);
    if (pieces[0].empty() && pieces[1].empty()) return;
    const double today = WQToday();
    double* outputs[2] = {&startDt, &stopDt};
    // A piece that is no number counts as 0 days, which is how the bare "T" becomes today. For
    // "T-30;T" the start is 30 days ago and the stop is today. Each date is set on its own, so one
    // can change while the other keeps its value.
    for (int i = 0; i < 2; ++i)
        if (!pieces[i].empty()) *outputs[i] = WQDateTimeOffsetBy(today, rtl::StrToIntDef(pieces[i], 0));
}

void rpcPutRangeForMeds(const std::string& TheVal) { CallV("QBWTPD PUTOCM", {TheVal}); }

void rpcGetRangeForEncs(int& StartDays, int& StopDays, bool SystemDefaults) {
    // The flag only picks which call is made; both replies are read alike as "start^stop". sCallV
    // hands back the reply as text, so the result list is not read here.
    const std::string values = sCallV(SystemDefaults ? "QBWTPD1 GETEFDAT" : "QBWTPD1 GETEDATS", {});
    StartDays = rtl::StrToIntDef(Piece(values, '^', 1), 0);
    StopDays = rtl::StrToIntDef(Piece(values, '^', 2), 0);
}

// The two texts are joined as given, with no check that they are numbers.
void rpcPutRangeForEncs(const std::string& StartDays, const std::string& StopDays) {
    CallV("QBWTPD1 PUTEDATS", {StartDays + "^" + StopDays});
}

void rpcGetEncFutureDays(std::string& FutureDays) { FutureDays = sCallV("QBWTPD1 GETEAFL", {}); }

}  // namespace zelt
