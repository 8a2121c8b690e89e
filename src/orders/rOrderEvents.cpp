/*
 * Asks the host about release events and about the events a patient has, and changes the latter.
 * Answers are turned into flags, numbers or lists at once, and nothing is kept between calls.
 * Ending or deleting a patient event first checks on the host that it is empty, then asks the user
 * if wanted, and only then makes the change. The list of events to choose from is put together
 * from several replies, filtered by the delay type and the patient's current specialty.
 */
#include "orders/rOrderEvents.h"

#include <algorithm>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

// An empty or non-numeric reply reads as 0 and so as not completed.
bool IsCompletedPtEvt(int APtEvtID) { return rtl::StrToIntDef(sCallV("QBEVNTX1 COMP", {APtEvtID}), 0) > 0; }

std::string GetEventDefaultDlg(int AEvtID) { return sCallV("QBEVNTX1 DFLTDLG", {AEvtID}); }

int EventExist(const std::string& APtDFN, int AEvt) {
    const std::string reply = sCallV("QBEVNTX1 EXISTS", {APtDFN, std::to_string(AEvt)});
    // Only an empty reply means none; any other text goes through the strict StrToInt, which has
    // no fallback value.
    return reply.empty() ? 0 : rtl::StrToInt(reply);
}

void SaveEvtForOrder(const std::string& APtDFN, int AEvt, const std::string& AnOrderID) {
    CallV("QBEVNTX1 PUTEVNT", {APtDFN, std::to_string(AEvt), AnOrderID});
}

bool IsPassEvt1(int AnEvtID, char AnEvtType) { return sCallV("QBEVNTX1 ISPASS1", {AnEvtID, AnEvtType}) == "1"; }

bool PtEvtEmpty(const std::string& APtEvtID) { return sCallV("QBEVNTX1 EMPTY", {APtEvtID}) == "1"; }

void LoadWriteOrdersED(rtl::TStrings* Dest, const std::string& EvtID) {
    rtl::TStringList reply;
    // Without an encounter the location is sent as 0.
    tCallV(&reply, "QBEVNTX1 WRLSTED", {Encounter ? Encounter->Location() : 0, EvtID});
    if (reply.Count() > 0) Dest->Assign(&reply);
}

std::string GetEventIFN(const std::string& AEvntID) { return sCallV("QBEVNTX1 EVT", {AEvntID}); }

std::string GetEventName(const std::string& AEvntID) { return sCallV("QBEVNTX1 NAME", {AEvntID}); }

void DeletePtEvent(const std::string& APtEvtID) { CallV("QBEVNTX1 DELPTEVT", {APtEvtID}); }

std::string GetOrderPtEvtID(const std::string& AnOrderID) { return sCallV("QBEVNTX1 ODPTEVID", {AnOrderID}); }

bool IsPassEvt(int APtEvtID, char AnEvtType) { return sCallV("QBEVNTX1 ISPASS", {APtEvtID, AnEvtType}) == "1"; }

bool DeleteEmptyEvt(const std::string& APtEvntID, std::string& APtEvntName, bool Ask) {
    // "0" is settled before any host call, since there is nothing on the host to check or delete.
    if (APtEvntID == "0") return true;
    // False has two meanings for the caller: the event still has orders, or the user declined. In
    // both cases the event stays.
    if (!PtEvtEmpty(APtEvntID)) return false;
    // The caller's own string is filled, and it keeps the name even when the user then declines.
    if (APtEvntName.empty()) APtEvntName = GetEventName(APtEvntID);
    if (Ask &&
        InfoBox("There are no orders tied to " + APtEvntName + ", Would you like to cancel it?", "Confirmation",
                ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return false;
    DeletePtEvent(APtEvntID);
    return true;
}

namespace {

// "12" is true; "0", "-1", an empty reply and plain text are false.
bool Positive(const std::string& AReply) { return rtl::StrToIntDef(AReply, 0) > 0; }

}  // namespace

bool CompleteEvt(const std::string& APtEvntID, const std::string& APtEvntName, bool Ask) {
    if (APtEvntID == "0") return true;
    if (!PtEvtEmpty(APtEvntID)) return false;
    // The name is looked up into a local copy, so the caller's name is not filled as it is in
    // DeleteEmptyEvt.
    const std::string name = APtEvntName.empty() ? GetEventName(APtEvntID) : APtEvntName;
    if (Ask && InfoBox("All of the orders tied to " + name + " have been released to a service, \r\n"
                       "Would you like to terminate this event?",
                       "Confirmation", ui::MB_OKCANCEL | ui::MB_ICONQUESTION) != ui::IDOK)
        return false;
    CallV("QBEVNTX1 DONE", {APtEvntID});
    return true;
}

bool DispOrdersForEvent(const std::string& AEvtID) { return Positive(sCallV("QBEVNTX1 CPACT", {AEvtID})); }

std::string GetEventLoc1(const std::string& AnEvtID) { return sCallV("QBEVNTX1 LOC1", {AnEvtID}); }

std::string GetEventDiv1(const std::string& AnEvtID) { return sCallV("QBEVNTX1 DIV1", {AnEvtID}); }

std::string GetDefaultEvt(const std::string& AProviderIEN) { return sCallV("QBEVNTX1 DFLTEVT", {AProviderIEN}); }

bool isExistedEvent(const std::string& APtDFN, const std::string& AEvtID, std::string& APtEvtID) {
    // APtEvtID gets the raw reply even when the result is false, so it is to be used only after a
    // true answer.
    APtEvtID = sCallV("QBEVNTX1 EXISTS", {APtDFN, AEvtID});
    return Positive(APtEvtID);
}

int TypeOfExistedEvent(const std::string& APtDFN, int AEvtID) {
    return rtl::StrToIntDef(sCallV("QBEVNTX1 TYPEXT", {APtDFN, AEvtID}), 0);
}

bool isMatchedEvent(const std::string& APtDFN, const std::string& AEvtID, std::string& ATs) {
    const std::string reply = sCallV("QBEVNTX1 MATCH", {APtDFN, AEvtID});
    // On a false answer ATs keeps its earlier value. A reply "1^45" gives true and ATs "45".
    if (!Positive(Piece(reply, '^', 1))) return false;
    ATs = Piece(reply, '^', 2);
    return true;
}

std::string TheParentPtEvt(const std::string& APtEvtID) { return sCallV("QBEVNTX1 HAVEPRT", {APtEvtID}); }

void ChangeEvent(const rtl::TStrings* AList, const std::string& APtEvtID) {
    // The event goes first and the list second, the reverse of this method's own parameters.
    CallV("QBEVNTX1 CHGEVT", {APtEvtID, AList});
}

bool isDCedOrder(const std::string& AnOrderID) { return Positive(sCallV("QBEVNTX1 ISDCOD", {AnOrderID})); }

bool isOnholdMedOrder(const std::string& AnOrderID) { return Positive(sCallV("QBEVNTX1 ISHDORD", {AnOrderID})); }

bool ForIVandUD(const std::string& AnOrderID) { return sCallV("QBWDXZ4 ISUDIV", {AnOrderID}) == "1"; }

bool CanManualRelease() { return Positive(sCallV("QBEVNTX1 AUTHMREL", {})); }

std::string GetPromptIDs() { return sCallV("QBEVNTX1 PROMPT IDS", {}); }

std::string GetDefaultTSForEvt(int AnEvtID) { return sCallV("QBEVNTX1 DEFLTS", {AnEvtID}); }

void GetTSListForEvt(rtl::TStrings* Dest, int AnEvtID) {
    rtl::TStringList reply;
    tCallV(&reply, "QBEVNTX1 MULTS", {AnEvtID});
    if (reply.Count() == 0) return;
    std::vector<std::string> lines;
    for (int i = 0; i < reply.Count(); ++i) lines.push_back(reply[i]);
    // Piece 2 is compared as text, so capitals sort before small letters and "10" before "9". The
    // stable sort leaves lines with equal names in the host's order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return Piece(a, '^', 2) < Piece(b, '^', 2); });
    Dest->Clear();
    for (const std::string& line : lines) Dest->Add(line);
}

int GetEventPromptID() { return rtl::StrToIntDef(sCallV("QBEVNTX1 PRMPTID", {}), 0); }

// Length must not be negative, as the cast would turn it into a huge count. The carets leave
// pieces 1 to 8 empty and put the underscores in piece 9, so a rule line has no ID in piece 1.
std::string EventRuleLine(int Length) { return "^^^^^^^^" + std::string(static_cast<size_t>(Length), '_'); }

void ListSpecialtiesED(char ALimit, rtl::TStrings* Dest) {
    // Piece 3 of the current specialty decides whether transfer events, type "T", are left out.
    const bool noTransfer = Piece(GetCurrentSpec(), '^', 3) == "1";
    rtl::TStringList common;
    tCallV(&common, "QBEVNTX1 CMEVTS", {Encounter ? Encounter->Location() : 0});
    rtl::TStringList kept;
    for (int i = 0; i < common.Count(); ++i) {
        const std::string& line = common[i];
        const std::string type = Piece(line, '^', 3);
        bool keep = false;
        // 'D' keeps discharges and 'A' drops types "T" and "D". Otherwise all but "T" stay when
        // transfers are left out, and each non-empty line when they are not.
        if (ALimit == 'D')
            keep = type == "D";
        else if (ALimit == 'A')
            keep = type != "T" && type != "D";
        else
            keep = noTransfer ? type != "T" : !line.empty();
        if (keep) kept.Add(line);
    }
    // Without common events their rule and blank line are left out too. Dest is only added to, so
    // the caller has to clear it beforehand.
    if (kept.Count() > 0) {
        for (int i = 0; i < kept.Count(); ++i) Dest->Add(kept[i]);
        Dest->Add(EventRuleLine(91));
        Dest->Add(EventBlankLine);
    }
    const auto addActive = [](const TRPCArg& ATypes, rtl::TStrings* ATo) {
        rtl::TStringList reply;
        tCallV(&reply, "QBEVNTX ACTIVE", {ATypes});
        // Reading starts at 1, so the first reply line never reaches the list.
        for (int i = 1; i < reply.Count(); ++i) ATo->Add(reply[i]);
    };
    // With a limit one call brings the events, and the split into admissions and others does not
    // take place.
    if (ALimit != '\0') {
        if (ALimit == 'A')
            addActive(std::string("A^O^M"), Dest);
        else
            addActive(ALimit, Dest);
        return;
    }
    rtl::TStringList admissions, others;
    // Admissions are fetched on their own so that they can be placed below the other events; the
    // rule between them is added even when one of the groups is empty.
    addActive('A', &admissions);
    addActive(std::string(noTransfer ? "O^M^D" : "T^O^M^D"), &others);
    for (int i = 0; i < others.Count(); ++i) Dest->Add(others[i]);
    Dest->Add(EventRuleLine(93));
    Dest->Add(EventBlankLine);
    for (int i = 0; i < admissions.Count(); ++i) Dest->Add(admissions[i]);
}

void SetPtEvtList(rtl::TStrings* Dest, const std::string& APtDFN, int& ATotal) {
    rtl::TStringList reply;
    tCallV(&reply, "QBEVNTX LIST", {APtDFN});
    if (reply.Count() == 0) return;
    // With a reply "2" and two event lines, ATotal is 2 and Dest gets the two lines. An empty
    // reply leaves ATotal and Dest alone, while a count of 0 changes ATotal only.
    ATotal = rtl::StrToIntDef(reply[0], 0);
    if (ATotal <= 0) return;
    MixedCaseList(&reply);
    reply.Delete(0);
    Dest->Assign(&reply);
}

}  // namespace zelt
