// The encounter area's server calls.
#include "encounter/rVOK.h"

#include <map>

#include "broker/QBNet.h"
#include "encounter/uVOK.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The one-entry caches: the key last asked and its answer.
struct TVOKCaches {
    // Not a cached answer but the location set through SetRPCEncLocation; EligbleConditions sends
    // it to the host.
    int Location = 0;
    char VisitCatInitial = '\0';
    int VisitCatLocation = -2;
    bool VisitCatInpatient = false;
    char VisitCat = '\0';
    // Cannot be 0, because UserIEN gives 0 when there is no user and that must still count as a
    // new key.
    int64_t AskUser = -1;
    int AskLocation = -2;
    TAskVOK Ask = apPrimaryNeeded;
    int ForceLocation = -1;
    bool Force = false;
    int CheckoutLocation = -2;
    bool Checkout = false;
    int AutoVisitLocation = -1;
    bool AutoVisit = false;
    // location 0 answers "D" without asking
    int ClinicLocation = 0;
    bool Clinic = false;
    // This and the next two hold -1 until asked, then 0 or 1, so that a "no" is remembered as
    // well.
    int Anytime = -1;
    int GAF = -1;
    int MHTests = -1;
    // Kept apart from the text, since an empty URL is also an answer and should not be asked for
    // again.
    bool GAFURLAsked = false;
    std::string GAFURLText;
    // CPT text -> "1" or "0"
    std::map<std::string, std::string> HasCPT;
};

// One set for the whole program, built on first use; ResetVOKCaches replaces its contents in
// place.
TVOKCaches& Caches() {
    static TVOKCaches caches;
    return caches;
}

std::string DFN() { return Patient ? Patient->DFN() : std::string(); }
int64_t UserIEN() { return User ? User->RUR() : 0; }
bool IsOne(const std::string& Reply) { return Reply == "1"; }

// The server's form of a text subscript.
std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

// A date as its shortest decimal text with a point.
std::string DecimalText(double Value) { return rtl::FloatToStr(Value); }

// The document parameters of the note, else of the title.
std::string DocumentParameters(int ANote, int ATitle) {
    // A note number above 0 decides alone. Otherwise "0" fills the note's place and the title goes
    // second.
    if (ANote > 0) return sCallV("DNX GET DOCUMENT PARAMETERS", {ANote});
    return sCallV("DNX GET DOCUMENT PARAMETERS", {"0", ATitle});
}

}  // namespace

// An unknown LexApp gives an empty string, which the callers pass on to the host as it is.
std::string LexCodeSystem(int LexApp) {
    switch (LexApp) {
        case LX_ICD: return "ICD";
        case LX_CPT: return "CHP";
        case LX_SCT: return "KJWZ";
        default: return {};
    }
}

// Stores 0 as well, which clears the location; the result only tells whether a location is now
// set.
bool SetRPCEncLocation(int Loc) {
    Caches().Location = Loc;
    return Loc != 0;
}

int VOKRPCEncLocation() { return Caches().Location; }

std::string GetDiagnosisText(const std::string& Narrative, const std::string& Code) {
    return sCallV("QBWVOK GET DX TEXT", {Narrative, Code});
}

// A reply that is not a number counts as a frequency of 0.
int GetFreqOfText(const std::string& SearchStr) {
    return rtl::StrToIntDef(rtl::Trim(sCallV("QBWLEX GETFREQ", {SearchStr})), 0);
}

std::string LexiconToCode(int IEN, int LexApp, double ADate) {
    return Piece(sCallV("QBWVOK LEXCODE", {IEN, LexCodeSystem(LexApp), ADate}), '^', 1);
}

void ListLexicon(rtl::TStrings* Dest, const std::string& X, int LexApp, double ADate, bool AExtend,
                 bool AI10Active) {
    // The separate search needs all three: diagnosis lookup, extended search and AI10Active. In
    // other cases AExtend is passed on as a flag.
    if (LexApp == LX_ICD && AExtend && AI10Active)
        tCallV(Dest, "QBWLEX GETI10DX", {X, ADate});
    else
        tCallV(Dest, "QBWVOK4 LEX", {X, LexCodeSystem(LexApp), ADate, AExtend ? "1" : "0", true});
}

bool IsActiveCode(const std::string& ACode, int LexApp, double ADate) {
    return IsOne(sCallV("QBWVOK ACTIVE CODE", {ACode, LexCodeSystem(LexApp), ADate}));
}

bool IsActiveICDCode(const std::string& ACode, double ADate) { return IsActiveCode(ACode, LX_ICD, ADate); }
bool IsActiveSCTCode(const std::string& ACode, double ADate) { return IsActiveCode(ACode, LX_SCT, ADate); }

void DeleteVOK(const std::string& AVisitStr) { CallV("QBWVOK DELETE", {AVisitStr, DFN()}); }

void LoadVOKDataForNote(rtl::TStrings* Dest, int ANoteIEN, const std::string& VStr) {
    // Without a saved note the host gets the patient and the visit string to find the visit by.
    if (ANoteIEN > 0)
        tCallV(Dest, "QBWVOK VOK4NOTE", {ANoteIEN});
    else
        tCallV(Dest, "QBWVOK VOK4NOTE", {ANoteIEN, DFN(), VStr});
}

// Follows the same split as LoadVOKDataForNote, but takes the visit string from the current
// encounter. No reply lines give "0", not an empty string.
std::string GetVisitIEN(int NoteIEN) {
    if (NoteIEN > 0)
        CallV("QBWVOK GET VISIT", {NoteIEN});
    else
        CallV("QBWVOK GET VISIT", {NoteIEN, DFN(), Encounter ? Encounter->VisitStr() : std::string()});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    return lines.Count() > 0 ? lines[0] : "0";
}

namespace {

// Created on first use, so listeners can register at any time, even while other static objects are
// being set up.
TQBNotifyList& VOKSavedListeners() {
    static TQBNotifyList listeners;
    return listeners;
}

}  // namespace

void SaveVOKData(const rtl::TStrings* VOKList, int ANoteIEN, int ALocation) {
    CallV("QBWVOK SAVE", {VOKList, ANoteIEN, ALocation});
    // a failed save has raised above
    VOKSavedListeners().Notify(nullptr);
}

void NotifyWhenVOKSaved(const TNotifyMethod& Proc) { VOKSavedListeners().Add(Proc); }

void RemoveNotifyVOKSaved(const TNotifyMethod& Proc) { VOKSavedListeners().Remove(Proc); }

// Answers from the cache where it can and asks the host only about the rest. AList is changed on
// the way: lines known to be "0" are removed. With A cached as "0", a list of A and B sends only
// B, and a reply of B=1 is cached and gives true.
bool DataHasCPTCodes(rtl::TStrings* AList) {
    auto& cache = Caches().HasCPT;
    // Runs backwards so that deleting a line does not shift those still to be looked at.
    for (int i = AList->Count() - 1; i >= 0; --i) {
        auto known = cache.find((*AList)[i]);
        if (known == cache.end()) continue;
        if (known->second == "1") return true;
        AList->Delete(i);
    }
    // Every line was already known to be "0", so there is nothing to ask.
    if (AList->Count() == 0) return false;
    CallV("QBWVOK HASCPT", {static_cast<const rtl::TStrings*>(AList)});
    bool result = false;
    const rtl::TStringList& lines = RPCBrokerV->Results();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Splits at the last equals sign, because the text may hold one itself: "A=B=1" gives the
        // key "A=B" and the value "1".
        const size_t eq = line.rfind('=');
        if (eq == std::string::npos) continue;
        const std::string value = line.substr(eq + 1);
        cache[line.substr(0, eq)] = value;
        if (value == "1") result = true;
    }
    return result;
}

// The answer depends on user and location together, so a change of either asks again.
TAskVOK GetAskVOK(int Loc) {
    TVOKCaches& c = Caches();
    const int64_t user = UserIEN();
    if (c.AskUser != user || c.AskLocation != Loc) {
        c.AskUser = user;
        c.AskLocation = Loc;
        const int value = rtl::StrToIntDef(sCallV("QBWVOK ASKVOK", {user, Loc}), 0);
        // The number is checked against the enum's range before the cast; anything outside it
        // becomes apPrimaryNeeded.
        c.Ask = value >= apPrimaryNeeded && value <= apDisable ? static_cast<TAskVOK>(value) : apPrimaryNeeded;
    }
    return c.Ask;
}

// Gives -1 when the reply is not a number, which keeps it apart from a reply of 0.
int HasVisit(int ANoteIEN, int ALocation, double AVisitDate) {
    return rtl::StrToIntDef(sCallV("QBWVOK HASVISIT", {ANoteIEN, DFN(), ALocation, AVisitDate}), -1);
}

bool CheckActivePerson(const std::string& Provider, double DateTime) {
    return rtl::StrToIntDef(rtl::Trim(sCallV("QBWVOK ACTIVE PROV", {Provider, DecimalText(DateTime)})), 0) == 1;
}

bool ForceVOKEntry(int Loc) {
    TVOKCaches& c = Caches();
    if (c.ForceLocation != Loc) {
        c.ForceLocation = Loc;
        c.Force = IsOne(sCallV("QBWVOK FORCE", {UserIEN(), Loc}));
    }
    return c.Force;
}

// Remembers the answer for the last combination of all three arguments. Only the reply's first
// character counts, and an empty reply keeps InitialCat: 'A' with no reply stays 'A'.
char GetVisitCat(char InitialCat, int Location, bool Inpatient) {
    TVOKCaches& c = Caches();
    if (c.VisitCatInitial != InitialCat || c.VisitCatLocation != Location || c.VisitCatInpatient != Inpatient) {
        c.VisitCatInitial = InitialCat;
        c.VisitCatLocation = Location;
        c.VisitCatInpatient = Inpatient;
        const std::string reply = sCallV("QBWVOK GETSVC", {InitialCat, Location, Inpatient ? "1" : "0"});
        c.VisitCat = reply.empty() ? InitialCat : reply[0];
    }
    return c.VisitCat;
}

std::string GetLocSecondaryVisitCode(int Loc) {
    TVOKCaches& c = Caches();
    if (c.ClinicLocation != Loc) {
        c.ClinicLocation = Loc;
        c.Clinic = IsOne(sCallV("QBWVOK ISCLINIC", {Loc}));
    }
    return c.Clinic ? "I" : "D";
}

// Needs SetRPCEncLocation beforehand, as the location goes out with the patient and the
// encounter's date-time. The reply has one group per condition, split by ';', each with an asked
// flag and a default split by '^'. From "1^0;0^0;1^1", SCAllow is true with SCDflt false, AOAllow
// is false, and IRAllow and IRDflt are both true.
TSCConditions EligbleConditions() {
    const std::string reply =
        sCallV("QBWVOK SCSEL", {DFN(), Encounter ? Encounter->DateTime() : 0.0, Caches().Location});
    auto asked = [&](int Group) { return Piece(Piece(reply, ';', Group), '^', 1) == "1"; };
    auto dflt = [&](int Group) { return Piece(Piece(reply, ';', Group), '^', 2) == "1"; };
    TSCConditions r;
    r.SCAllow = asked(1), r.SCDflt = dflt(1);
    r.AOAllow = asked(2), r.AODflt = dflt(2);
    r.IRAllow = asked(3), r.IRDflt = dflt(3);
    r.ECAllow = asked(4), r.ECDflt = dflt(4);
    r.MSTAllow = asked(5), r.MSTDflt = dflt(5);
    r.HNCAllow = asked(6), r.HNCDflt = dflt(6);
    r.CVAllow = asked(7), r.CVDflt = dflt(7);
    r.SHDAllow = asked(8), r.SHDDflt = dflt(8);
    // The ninth group is read only while this condition is active; otherwise both fields keep the
    // values TSCConditions starts with.
    if (IsVuvedevActive) r.CLAllow = asked(9), r.CLDflt = dflt(9);
    return r;
}

void ListSCDisabilities(rtl::TStrings* Dest) { tCallV(Dest, "QBWVOK SCDIS", {DFN()}); }

bool AutoCheckout(int Loc) {
    TVOKCaches& c = Caches();
    if (c.CheckoutLocation != Loc) {
        c.CheckoutLocation = Loc;
        c.Checkout = IsOne(sCallV("QBWVOK ALWAYS CHECKOUT", {Loc}));
    }
    return c.Checkout;
}

bool AutoSelectVisit(int Location) {
    TVOKCaches& c = Caches();
    if (c.AutoVisitLocation != Location) {
        c.AutoVisitLocation = Location;
        c.AutoVisit = IsOne(sCallV("QBWVOK AUTO VISIT TYPE SELECT", {Location}));
    }
    return c.AutoVisit;
}

bool AnytimeEncounters() {
    TVOKCaches& c = Caches();
    // Takes no arguments, so one reply serves until ResetVOKCaches.
    if (c.Anytime < 0) c.Anytime = IsOne(sCallV("QBWVOK ANYTIME", {})) ? 1 : 0;
    return c.Anytime == 1;
}

// Here the reply "0" means true, the reverse of the IsOne calls; an empty reply gives false.
bool IsCancelOrNoShow(int ANote) { return sCallV("QBWVOK CXNOSHOW", {ANote}) == "0"; }

bool IsNonCountClinic(int ALocation) { return IsOne(sCallV("QBWVOK1 NONCOUNT", {ALocation})); }

bool RequireExposures(int ANote, int ATitle) { return Piece(DocumentParameters(ANote, ATitle), '^', 15) == "1"; }

bool PromptForWorkload(int ANote, int ATitle, char VisitCat, bool StandAlone) {
    if (VisitCat != 'A' && VisitCat != 'I' && VisitCat != 'T') return false;
    const std::string params = DocumentParameters(ANote, ATitle);
    if (Piece(params, '^', 14) == "1") return false;
    return StandAlone || Piece(params, '^', 16) == "1";
}

std::string DefaultProvider(int ALocation, int64_t AUser, double ADate, int ANoteIEN) {
    return sCallV("DNX GET DEFAULT PROVIDER", {ALocation, AUser, ADate, ANoteIEN});
}

bool IsUserAProvider(int64_t AUser, double ADate) { return IsOne(sCallV("DNX IS USER A PROVIDER?", {AUser, ADate})); }

bool IsUserAUSRProvider(int64_t AUser, double ADate) {
    return IsOne(sCallV("DNX IS USER A USR PROVIDER", {AUser, ADate}));
}

bool GAFOK() {
    TVOKCaches& c = Caches();
    if (c.GAF < 0) c.GAF = IsOne(sCallV("QBWVOK GAFOK", {})) ? 1 : 0;
    return c.GAF == 1;
}

bool MHClinic(int Location) {
    // Where GAF is off the location is not asked about at all; after the first time, that costs no
    // server call.
    if (!GAFOK()) return false;
    return IsOne(sCallV("QBWVOK MHCLINIC", {Location}));
}

// The scores stay in the broker's result list for the caller to read. When GAF is off no call is
// made and that list is left untouched, so check GAFOK before reading it.
void RecentGAFScores(int Limit) {
    if (!GAFOK()) return;
    // SetParams names the procedure first; the single list parameter is then filled by hand and
    // CallBroker sends it. The subscripts carry their own quote marks, as the server expects for
    // text.
    SetParams("QBWVOK LOADGAF", {});
    TParamRecord& list = RPCBrokerV->Param()[0];
    list.SetPType(TParamType::list);
    list.Mult().SetValue(Quoted("DFN"), DFN());
    list.Mult().SetValue(Quoted("LIMIT"), std::to_string(Limit));
    CallBroker();
}

bool SaveGAFScore(int Score, double GAFDate, int64_t Staff) {
    if (!GAFOK()) return false;
    SetParams("QBWVOK SAVEGAF", {});
    TParamRecord& list = RPCBrokerV->Param()[0];
    list.SetPType(TParamType::list);
    list.Mult().SetValue(Quoted("DFN"), DFN());
    list.Mult().SetValue(Quoted("GAF"), std::to_string(Score));
    list.Mult().SetValue(Quoted("DATE"), DecimalText(GAFDate));
    list.Mult().SetValue(Quoted("STAFF"), std::to_string(Staff));
    CallBroker();
    const rtl::TStringList& lines = RPCBrokerV->Results();
    // Only a first line of exactly "1" counts as saved; an empty reply is a failure.
    return lines.Count() > 0 && lines[0] == "1";
}

std::string GAFURL() {
    TVOKCaches& c = Caches();
    if (!c.GAFURLAsked) {
        c.GAFURLAsked = true;
        c.GAFURLText = sCallV("QBWVOK GAFURL", {});
    }
    return c.GAFURLText;
}

bool MHTestsOK() {
    TVOKCaches& c = Caches();
    if (c.MHTests < 0) c.MHTests = IsOne(sCallV("QBWVOK MHTESTOK", {})) ? 1 : 0;
    return c.MHTests == 1;
}

bool MHTestAuthorized(const std::string& Test) {
    return IsOne(sCallV("QBWVOK MH TEST AUTHORIZED", {Test, UserIEN()}));
}

// Declared here because no header included above is relied on for it; the signature must match the
// definition.
void ResetVOKForm();

// Also sets the encounter location back to 0, so SetRPCEncLocation has to run again before
// EligbleConditions. Answers that are not keyed by user, such as those of ForceVOKEntry and GAFOK,
// last until this is called.
void ResetVOKCaches() {
    Caches() = TVOKCaches{};
    ResetVOKForm();
    ResetVOKCodeSets();
}

}  // namespace zelt
