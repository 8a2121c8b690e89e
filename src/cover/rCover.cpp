// Server calls of the cover sheet and of the patient header's postings and inquiry viewers.
#include "cover/rCover.h"

#include <algorithm>
#include <cctype>

#include "broker/QBNet.h"
#include "cover/fCover.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "meds/rMeds.h"
#include "reminders/rReminders.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Wraps the server calls behind the cover sheet and the header's viewers, taking the patient and
// encounter from the session. List functions make a call, shape the lines in the broker's shared
// result buffer or a copy, and assign them to the caller's list. Detail functions hand back that
// shared buffer itself, so a caller must copy the text before making another call. For the
// background lists, StartCoverSheet begins the work, ListAllBackGround is called repeatedly until
// it reports Done, and StopCoverSheet ends it; the three are tied together by the same address and
// handle.
std::string CurrentDFN() { return Patient ? Patient->DFN() : std::string(); }

// Converts one piece of every line to text by Format; an unconvertible piece keeps its text.
void ConvertDates(rtl::TStrings* List, int PieceNum, const std::string& Format) {
    for (int i = 0; i < List->Count(); ++i) {
        std::string line = (*List)[i];
        const std::string date = Piece(line, '^', PieceNum);
        // Lines without a date, such as the "^Allergies^" heading in the postings, are left as
        // they came.
        if (date.empty()) continue;
        SetPiece(line, '^', PieceNum, FormatWQDateTimeStr(Format, date));
        List->SetStrings(i, line);
    }
}

}  // namespace

// Without an encounter the date-time counts as 0, the same value DFNWithEncounterTime treats as
// absent.
std::string EncounterDateTimeText() { return WQDateTimeWireText(Encounter ? Encounter->DateTime() : 0.0); }

// For DFN 123 and no encounter time, the result is "123" when Always is false, and "123^" followed
// by the text for 0 when it is true.
std::string DFNWithEncounterTime(bool Always) {
    if (!Always && (!Encounter || Encounter->DateTime() == 0)) return CurrentDFN();
    return CurrentDFN() + "^" + EncounterDateTimeText();
}

// Run after MixedCaseList, which would otherwise undo the capitals. "Asthma (icd-9 493.9) (sct
// 195)" in piece 2 has its parentheses at 7 and 21, so positions 7 to 20 change and it becomes
// "Asthma (ICD-9 493.9) (sct 195)". Text without "(" is left alone.
void UpperCaseCodeText(std::string& Line) {
    std::string text = Piece(Line, '^', 2);
    const size_t open = text.find('(');
    if (open == std::string::npos) return;
    size_t next = text.find('(', open + 1);
    if (next == std::string::npos) next = text.size();
    std::transform(text.begin() + open, text.begin() + next, text.begin() + open,
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    SetPiece(Line, '^', 2, text);
}

void ListAllergies(rtl::TStrings* Dest) {
    CallV("QBQQAL LIST", {CurrentDFN()});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    Dest->Assign(&results);
}

void ListPostings(rtl::TStrings* Dest) {
    CallV("QBQQPP LIST", {CurrentDFN()});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    ConvertDates(&results, 3, "mmm dd,yy");
    Dest->Assign(&results);
}

rtl::TStrings& DetailAllergy(int64_t IEN) {
    CallV("QBQQAL DETAIL", {CurrentDFN(), IEN, ""});
    return RPCBrokerV->Results();
}

rtl::TStrings& DetailPosting(const std::string& ID) {
    if (ID == "A") {
        CallV("QBQQAL LIST REPORT", {CurrentDFN()});
    } else if (ID.empty()) {
        // No call is made for an empty ID, so the buffer must be cleared here or the previous
        // call's text would be returned. EnsureBroker comes first because RPCBrokerV is used
        // straight after it.
        EnsureBroker();
        RPCBrokerV->Results().Clear();
    } else {
        CallV("DNX GET RECORD TEXT", {ID});
    }
    return RPCBrokerV->Results();
}

void LoadDemographics(rtl::TStrings* Dest) {
    CallV("QBWPT PTINQ", {CurrentDFN()});
    Dest->Assign(&RPCBrokerV->Results());
}

rtl::TStrings& DetailGeneric(int64_t IEN, const std::string& ID, const std::string& aRPC) {
    // The procedure name must match exactly for the encounter time to be sent; other detail
    // procedures get the DFN alone.
    const std::string first = aRPC == "QBQQPL DETAIL" ? DFNWithEncounterTime(true) : CurrentDFN();
    CallV(aRPC, {first, IEN, ID});
    return RPCBrokerV->Results();
}

rtl::TStrings& DetailMed(const std::string& ID) { return DetailMedLM(ID); }

void ListActiveProblems(rtl::TStrings* Dest) {
    CallV("QBQQPL LIST", {DFNWithEncounterTime(true), "A"});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    rtl::TStringList lines;
    for (int i = 0; i < results.Count(); ++i) {
        std::string line = results[i];
        UpperCaseCodeText(line);
        lines.Add(line);
    }
    Dest->Assign(&lines);
}

void LoadCoverSheetList(rtl::TStrings* Dest) {
    CallV("QBWCV1 COVERSHEET LIST", {});
    Dest->Assign(&RPCBrokerV->Results());
}

// A missing encounter sends location 0. The handle must be the one later given to the poll and
// stop calls.
std::string StartCoverSheet(const std::string& IPAddress, const std::string& AHandle,
                            const std::string& DontDo, bool NewReminders) {
    return sCallV("QBWCV START", {CurrentDFN(), IPAddress, AHandle,
                                  static_cast<int64_t>(Encounter ? Encounter->Location() : 0), DontDo,
                                  NewReminders});
}

// The patient is a parameter, not the session's current one, so work can be stopped for a patient
// other than the one now selected.
void StopCoverSheet(const std::string& ADFN, const std::string& IPAddress, const std::string& AHandle) {
    CallV("QBWCV STOP", {ADFN, IPAddress, AHandle});
}

void ListAllBackGround(bool& Done, rtl::TStrings* DestProb, rtl::TStrings* DestCWAD,
                       rtl::TStrings* DestMeds, rtl::TStrings* DestRmnd, rtl::TStrings* DestLabs,
                       rtl::TStrings* DestVitl, rtl::TStrings* DestVsit, const std::string& IPAddr,
                       const std::string& AHandle) {
    Done = false;
    // the external component holds the broker's context while it runs
    if (VitalsDLLHandle() || MHDLLHandle()) return;
    CallV("QBWCV POLL", {CurrentDFN(), IPAddr, AHandle});
    // The reply is parsed from a copy, so the sections still to be read do not depend on the
    // shared buffer while helpers run.
    rtl::TStringList reply;
    reply.Assign(&RPCBrokerV->Results());
    // A section's presence is recorded apart from its content: an absent section leaves its list
    // as it is, while one that came empty replaces the list and gets a placeholder line.
    bool has[7] = {};
    const char* codes[7] = {"~PROB", "~CWAD", "~MEDS", "~RMND", "~LABS", "~VITL", "~VSIT"};
    for (int i = 0; i < reply.Count(); ++i) {
        const std::string& line = reply[i];
        // The prefix "~Done=" is 6 characters long, so substr(6) is the value; "~Done=1" finishes
        // the polling and "~Done=0" does not.
        if (line.rfind("~Done=", 0) == 0 && line.substr(6) == "1") Done = true;
        for (int c = 0; c < 7; ++c)
            if (line == codes[c]) has[c] = true;
    }
    auto take = [&reply](rtl::TStrings* Dest, const char* Section) {
        rtl::TStringList items;
        ExtractItems(&items, &reply, Section);
        Dest->Assign(&items);
    };
    // The placeholder has "0" in the ID position and its message in piece 2, like an ordinary
    // line.
    auto noData = [](rtl::TStrings* Dest, const char* Text) {
        if (Dest->Count() == 0) Dest->Add(Text);
    };
    if (has[0]) {
        take(DestProb, "PROB");
        MixedCaseList(DestProb);
        // Capitals are restored after the mixed-casing, as in ListActiveProblems, so both ways of
        // loading problems give the same text.
        for (int i = 0; i < DestProb->Count(); ++i) {
            std::string line = (*DestProb)[i];
            UpperCaseCodeText(line);
            DestProb->SetStrings(i, line);
        }
        noData(DestProb, "0^No data found");
    }
    if (has[1]) {
        take(DestCWAD, "CWAD");
        MixedCaseList(DestCWAD);
        ConvertDates(DestCWAD, 3, "mmm dd,yy");
        noData(DestCWAD, "0^No data found");
    }
    if (has[2]) {
        rtl::TStringList meds;
        ExtractItems(&meds, &reply, "MEDS");
        // Medications are filtered and labelled by ExtractActiveMeds, so neither the casing nor
        // the placeholder step is applied here.
        ExtractActiveMeds(DestMeds, &meds);
    }
    if (has[3]) {
        take(DestRmnd, "RMND");
        // With interactive reminders active, piece 3 keeps the form the host sent; otherwise it is
        // turned into a readable date.
        if (!InteractiveRemindersActive()) ConvertDates(DestRmnd, 3, "mmm dd,yy");
        noData(DestRmnd, "0^No reminders due");
    }
    if (has[4]) {
        take(DestLabs, "LABS");
        MixedCaseList(DestLabs);
        ConvertDates(DestLabs, 3, "mmm dd,yy");
        noData(DestLabs, "0^No data found");
    }
    if (has[5]) {
        take(DestVitl, "VITL");
        ConvertDates(DestVitl, 4, "mmm dd,yy hh:nn");
        noData(DestVitl, "0^No data found");
    }
    if (has[6]) {
        take(DestVsit, "VSIT");
        // The host's order is reversed before the lines are shaped; adding the placeholder comes
        // last, once the list is known to be empty.
        InvertStringList(DestVsit);
        MixedCaseList(DestVsit);
        ConvertDates(DestVsit, 2, "mmm dd,yy hh:nn");
        noData(DestVsit, "0^No data found");
    }
    RPCBrokerV->Results().Clear();
}

}  // namespace zelt
