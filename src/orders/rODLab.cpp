/*
 * Asks the host for the data behind laboratory and blood bank orders, mostly in single calls whose
 * reply goes into Dest or comes back as a value. Yes-or-no and day-limit answers pass through
 * WholeNumberReply, which ends the action on a bad reply, while a few other numbers fall back to a
 * default. The two checks for lab collections that become ward collections fetch a reply into a
 * local list and hand it to a formatter, which builds the notice in Dest. That notice reads the
 * session's Patient and Encounter, and either may be null. Nothing is kept between calls.
 */
#include "orders/rODLab.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "orders/rOrderEvents.h"
#include "session/uCore.h"

namespace zelt {

namespace {

const char* const NoInstructions = "Please contact the ward staff to insure the specimen is collected.";
const char* const PrintHint = "You can print this screen for reference.";

// A reply that should be a whole number and is not is the host's fault: shown as its error, and
// the caller's action ends there rather than going on with a made-up 0.
int WholeNumberReply(const std::string& RPCName, const TRPCArgs& Args) {
    const std::string reply = sCallV(RPCName, Args);
    int value = 0;
    // An empty reply fails here too, unlike the StrToIntDef reads below, which settle for a
    // default.
    if (!rtl::TryStrToInt(reply, value)) {
        CallLayerInfoBox("An error occurred on the server.\r\n\r\n" + RPCName + ": \"" + reply +
                             "\" is not a whole number.",
                         "Server Error", 0);
        // Abort leaves by an exception, so the return below is reached only with a parsed number.
        rtl::Abort();
    }
    return value;
}

// Gives an empty string both for text that is not a host date-time and for text that passes that
// test but fails to convert, so one bad date blanks its own column and does not lose the whole
// notice.
std::string CollectionDate(const std::string& Text) {
    if (!IsWQDateTime(Text)) return {};
    try {
        return FormatWQDateTime("mmm dd, yyyy@hh:nn", MakeWQDateTime(Text));
    } catch (const rtl::Exception&) {
        return {};
    }
}

// BreakAfterLocation puts a line break inside the location entry, which leaves a blank line before
// the list. The release notice passes false because it adds a blank line ahead of each order
// itself.
void AddHeader(rtl::TStrings* Dest, bool BreakAfterLocation) {
    Dest->Add("The following Lab orders will be changed to Ward Collect:");
    Dest->Add("");
    Dest->Add(std::string("Patient :\t") + (Patient ? Patient->Name() : std::string()));
    Dest->Add(std::string("SSN     :\t") + (Patient ? Patient->SSN() : std::string()));
    Dest->Add(std::string("Location:\t") + (Encounter ? Encounter->LocationName() : std::string()) +
              (BreakAfterLocation ? "\r\n" : ""));
}

// Makes a host call of its own for the instructions, so both formatters call it only once they
// know there is something to report.
void AddFooter(rtl::TStrings* Dest, int Location) {
    const std::string instructions = GetLCtoWCInstructions(Location);
    Dest->Add(instructions.empty() ? NoInstructions : instructions);
    Dest->Add(PrintHint);
}

void FormatLCtoWCDisplayTextOnAccept(const rtl::TStrings* Src, rtl::TStrings* Dest, int Location) {
    Dest->Clear();
    rtl::TStringList changed;
    // Piece 2 is a flag, and lines where it is 1 are left out. Of three lines flagged 1, 0 and
    // blank, the last two are listed.
    for (int i = 0; i < Src->Count(); ++i)
        if (Piece((*Src)[i], '^', 2) != "1") changed.Add((*Src)[i]);
    // Dest stays empty here, which is how the caller learns that nothing changes.
    if (changed.Count() == 0) return;
    AddHeader(Dest, true);
    for (int i = 0; i < changed.Count(); ++i)
        Dest->Add(CollectionDate(Piece(changed[i], '^', 1)) + "\t" + Piece(changed[i], '^', 3));
    Dest->Add("");
    AddFooter(Dest, Location);
}

// The reply is in sections: COUNT gives the number of orders, and ORDER_1, ORDER_2 and so on hold
// each order's text and its collection times. A COUNT that is missing or not a number reads as 0
// and leaves Dest empty.
void FormatLCtoWCDisplayTextOnRelease(const rtl::TStrings* Src, rtl::TStrings* Dest, int Location) {
    Dest->Clear();
    const int count = rtl::StrToIntDef(ExtractDefault(Src, "COUNT"), 0);
    if (count <= 0) return;
    AddHeader(Dest, false);
    for (int k = 1; k <= count; ++k) {
        const std::string section = "ORDER_" + std::to_string(k);
        Dest->Add("");
        rtl::TStringList text, times;
        ExtractText(&text, Src, section);
        ExtractItems(&times, Src, section);
        size_t longest = 0;
        for (int i = 0; i < text.Count(); ++i) {
            // Both prefixes are ten characters long, so continuation lines start under the first
            // line's text.
            const std::string entry = (i == 0 ? "Order   :\t" : std::string(9, ' ') + "\t") + text[i];
            longest = std::max(longest, entry.size());
            Dest->Add(entry);
        }
        // The rule is four dashes longer than the longest entry, prefix included: 20 characters of
        // text make an entry of 30 and a rule of 34. An order without text still gets four dashes.
        Dest->Add(std::string(longest + 4, '-'));
        for (int i = 0; i < times.Count(); ++i)
            Dest->Add(CollectionDate(Piece(times[i], '^', 1)) + "\t" + Piece(times[i], '^', 3));
    }
    Dest->Add("");
    AddFooter(Dest, Location);
}

}  // namespace

void ODForLab(rtl::TStrings* Dest, int Location, int Division) { tCallV(Dest, "QBWDZW32 DEF", {Location, Division}); }

// Without an event, DelayLoc and Division keep whatever the caller had in them, and the host is
// sent division 0.
void ODForLabOrder(rtl::TStrings* Dest, int EvtID, int EncounterLoc, int& DelayLoc, int& Division) {
    if (EvtID <= 0) {
        ODForLab(Dest, EncounterLoc, 0);
        return;
    }
    DelayLoc = rtl::StrToIntDef(GetEventLoc1(std::to_string(EvtID)), 0);
    Division = rtl::StrToIntDef(GetEventDiv1(std::to_string(EvtID)), 0);
    // The encounter's location stands in for this call only; DelayLoc stays 0, so the caller can
    // still tell that the event named no location.
    ODForLab(Dest, DelayLoc > 0 ? DelayLoc : EncounterLoc, Division);
}

void LoadLabTestData(rtl::TStrings* Dest, const std::string& LabTestIEN) {
    tCallV(Dest, "QBWDZW32 LOAD", {LabTestIEN});
}

void LoadSamples(rtl::TStrings* Dest) { tCallV(Dest, "QBWDZW32 ALLSAMP", {}); }

void GetOneCollSamp(rtl::TStrings* Dest, int SampleIEN) { tCallV(Dest, "QBWDZW32 ONE SAMPLE", {SampleIEN}); }

void LoadSpecimens(rtl::TStrings* Dest) { tCallV(Dest, "QBWDZW32 ABBSPEC", {}); }

void SubsetOfSpecimens(rtl::TStrings* Dest, const std::string& StartFrom, int Direction) {
    tCallV(Dest, "QBWDZW32 ALLSPEC", {StartFrom, Direction});
}

std::string GetOneSpecimen(int SpecimenIEN) { return sCallV("QBWDZW32 ONE SPECIMEN", {SpecimenIEN}); }

int MaxDays(int Location, int Schedule) { return WholeNumberReply("QBWDZW32 MAXDAYS", {Location, Schedule}); }

bool IsLabCollectTime(double ADateTime, int Location) {
    return WholeNumberReply("QBWDZW32 LAB COLL TIME", {ADateTime, Location}) > 0;
}

int LabCollectFutureDays(int Location, int Division) {
    return WholeNumberReply("QBWDZW33 FUTURE LAB COLLECTS", {Location, Division});
}

// The test runs the other way from its neighbours: a reply of 0 or less gives true, and 1 or more
// gives false.
bool NursAdminSuppress() { return WholeNumberReply("QBWDXKW NURSADMN", {}) < 1; }

bool RemoveCollTimeDefault() { return WholeNumberReply("QBWDXKW3 COLLTIM", {}) > 0; }

bool GetDiagnosticPanelLocation() { return WholeNumberReply("QBWDXKW3 SWPANEL", {}) > 0; }

void ImmediateCollectTimes(rtl::TStrings* Dest) { tCallV(Dest, "QBWDZW32 IMMED COLLECT", {}); }

double GetDefaultImmCollTime() {
    return rtl::StrToFloatDef(Piece(sCallV("QBWDZW32 IC DEFAULT", {}), '^', 1), 0);
}

std::string ValidImmCollTime(double CollTime) { return sCallV("QBWDZW32 IC VALID", {CollTime}); }

std::string GetLastCollectionTime() { return sCallV("QBWDZW33 LASTTIME", {}); }

void GetLabTimesForDate(rtl::TStrings* Dest, double ADate, int Location) {
    tCallV(Dest, "QBWDZW32 GET LAB TIMES", {ADate, Location});
    // An empty list or the host's -1 line must leave here, before the loop would rewrite it as if
    // it were a time.
    if (Dest->Count() == 0 || Piece((*Dest)[0], '^', 1) == "-1") return;
    for (int i = 0; i < Dest->Count(); ++i) {
        std::string line = (*Dest)[i];
        const std::string time = Piece(line, '^', 1);
        // This compares text, not numbers, which works because the times are four digits with a
        // leading zero: 0930 sorts before 1159 and becomes "AM Collection:  09:30", while 1430
        // sorts after it and becomes "PM Collection:  14:30".
        const std::string prefix = time > "1159" ? "PM Collection:  " : "AM Collection:  ";
        SetPiece(line, '^', 2, prefix + time.substr(0, 2) + ":" + (time.size() > 2 ? time.substr(2, 2) : ""));
        Dest->SetStrings(i, line);
    }
}

void CheckForChangeFromLCtoWCOnAccept(rtl::TStrings* Dest, int Location, const std::string& OrderStart,
                                      const std::string& CollType, const std::string& Schedule,
                                      const std::string& Duration) {
    // The reply needs its own list because the formatter clears Dest before it reads the source.
    rtl::TStringList reply;
    tCallV(&reply, "QBCDZW2 CHECK ONE LC TO WC", {Location, "", OrderStart, CollType, Schedule, Duration});
    FormatLCtoWCDisplayTextOnAccept(&reply, Dest, Location);
}

void CheckForChangeFromLCtoWCOnRelease(rtl::TStrings* Dest, int EncounterLocation, const rtl::TStrings* OrderList) {
    rtl::TStringList ids;
    for (int i = 0; i < OrderList->Count(); ++i) ids.Add(Piece((*OrderList)[i], '^', 1));
    rtl::TStringList reply;
    // The cast passes the ID list as a TStrings pointer, the list type the other calls here use
    // for their arguments.
    tCallV(&reply, "QBCDZW2 CHECK ALL LC TO WC",
           {Patient ? Patient->DFN() : std::string(), EncounterLocation, static_cast<const rtl::TStrings*>(&ids)});
    FormatLCtoWCDisplayTextOnRelease(&reply, Dest, EncounterLocation);
}

std::string GetLCtoWCInstructions(int Location) { return sCallV("QBWDZW33 LC TO WC", {Location}); }

void GetBloodComponents(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXKW COMPORD", {}); }

void GetDiagnosticTests(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXKW3 DIAGORD", {}); }

void GetPatientBBInfo(rtl::TStrings* Dest, const std::string& PatientDFN, int Location) {
    tCallV(Dest, "QBWDXKW GETALL", {PatientDFN, Location});
}

void GetPatientBloodResults(rtl::TStrings* Dest, const std::string& PatientDFN, const rtl::TStrings* TestList) {
    tCallV(Dest, "QBWDXKW RESULTS", {PatientDFN, TestList});
}

void GetPatientBloodResultsRaw(rtl::TStrings* Dest, const std::string& PatientDFN, const rtl::TStrings* TestList) {
    tCallV(Dest, "QBWDXKW RAW", {PatientDFN, TestList});
}

std::string GetSubtype(const std::string& TestName) { return sCallV("QBWDXKW SUBCHK", {TestName}); }

int TNSDaysBack() { return rtl::StrToIntDef(sCallV("QBWDXKW KWTNS", {}), 3); }

}  // namespace zelt
