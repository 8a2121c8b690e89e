/*
 * Serves the diet dialogs with server lookups, location parameters, late trays and the warning
 * about diet orders in delayed events. Replies that must survive further calls are loaded into a
 * local or caller-owned list by tCallV; the rest are read from the call layer's shared list. The
 * outpatient version test is made once and kept in two file-level flags until
 * ResetOutpatientPatchCache.
 */
#include "orders/rODDiet.h"

#include <cstdlib>
#include <cstring>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

bool uOutpatientAsked = false;
bool uOutpatientInstalled = false;

const char* const CRLF = "\r\n";

std::string DFN() { return Patient ? Patient->DFN() : std::string(); }

const rtl::TStrings& Lines(const std::string& Name, const TRPCArgs& Args) {
    CallV(Name, Args);
    return RPCBrokerV->Results();
}

// Blanks around the number are tolerated; text that is no number gives Default.
int IntOr(const std::string& Text, int Default) { return rtl::StrToIntDef(rtl::Trim(Text), Default); }

// Cuts pieces First to Last, both included and counted from 1, and puts the carets back between
// them: pieces 2 to 3 of "a^b^c" give "b^c".
std::string Pieces(const std::string& Line, int First, int Last) {
    std::string out;
    for (int i = First; i <= Last; ++i) out += (i > First ? "^" : "") + Piece(Line, '^', i);
    return out;
}

}  // namespace

std::string DietAttributes(int OI) {
    const rtl::TStrings& reply = Lines("QBWDYV ATTR", {OI});
    return reply.Count() > 0 ? reply[0] : std::string();
}

// Reads the reply line by line, and each block runs only if its line arrived. Fields of a missing
// line keep what the caller had in DietParams, apart from the tray and day defaults near the end.
void LoadDietParams(TDietParams& DietParams, const std::string& ALocation) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDYV PARAM", {DFN(), ALocation});
    // The first line holds 18 pieces, six for each of the three meals.
    if (reply.Count() > 0) {
        DietParams.BTimes = Pieces(reply[0], 1, 6);
        DietParams.NTimes = Pieces(reply[0], 7, 12);
        DietParams.ETimes = Pieces(reply[0], 13, 18);
    }
    if (reply.Count() > 1) {
        DietParams.Alarms = Pieces(reply[1], 1, 6);
        DietParams.Bagged = Piece(reply[1], '^', 10) == "Y";
    }
    if (reply.Count() > 2) {
        const std::string& line = reply[2];
        DietParams.Tray = line.find('T') != std::string::npos;
        DietParams.Cafeteria = line.find('C') != std::string::npos;
        DietParams.DiningRm = line.find('D') != std::string::npos;
        DietParams.RegIEN = IntOr(Piece(line, '^', 2), 0);
        DietParams.NPOIEN = IntOr(Piece(line, '^', 3), 0);
        DietParams.EarlyIEN = Piece(line, '^', 4);
        DietParams.LateIEN = Piece(line, '^', 5);
        DietParams.CurTF = Piece(line, '^', 6);
    }
    // a location that names no delivery still serves trays
    if (!DietParams.Tray && !DietParams.Cafeteria && !DietParams.DiningRm) DietParams.Tray = true;
    // OPMaxDays is set on every call: 30 when the fourth line is missing or is no number.
    // OPDefaultDiet changes just when a fifth line exists.
    DietParams.OPMaxDays = reply.Count() < 4 ? 30 : IntOr(reply[3], 30);
    if (reply.Count() > 4) DietParams.OPDefaultDiet = IntOr(reply[4], 0);
}

std::string CurrentDietText() {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDYV TXT", {DFN()});
    std::string text;
    for (int i = 0; i < reply.Count(); ++i) text += (i ? CRLF : "") + reply[i];
    return text;
}

// Adds to Dest without clearing it, so entries already there stay in front.
void AppendTFProducts(rtl::TStrings* Dest) {
    const rtl::TStrings& reply = Lines("QBWDYV TFPROD", {});
    for (int i = 0; i < reply.Count(); ++i) Dest->Add(reply[i]);
}

std::string ExpandedQuantity(int Product, int Strength, const std::string& Qty) {
    // With a product, strength or quantity missing, the answer is empty and no server call is
    // made.
    if (Product == 0 || Strength == 0 || Qty.empty()) return {};
    const rtl::TStrings& reply = Lines("QBWDYV QTY2CC", {Product, Strength, Qty});
    return reply.Count() > 0 ? reply[0] : std::string();
}

const rtl::TStrings& SubSetOfDiets(const std::string& StartFrom, int Direction) {
    return Lines("QBWDYV DIETS", {StartFrom, Direction});
}

const rtl::TStrings& SubSetOfOPDiets() { return Lines("QBWDYV OPDIETS", {}); }

void OrderLateTray(TOrder& NewOrder, char Meal, const std::string& MealTime, bool Bagged) {
    const int64_t provider = Encounter ? Encounter->Provider() : 0;
    const int location = Encounter ? Encounter->Location() : 0;
    CallV("QBWDYV ADDLATE", {DFN(), provider, location, Meal, MealTime, Bagged});
    // Takes no reply argument, so it must directly follow CallV: another call in between would
    // replace the results NewOrder is filled from.
    SetOrderFromResults(NewOrder);
}

std::string IsolationID() { return sCallV("QBWDYV ISOIEN", {}); }

std::string CurrentIsolation() { return sCallV("QBWDYV CURISO", {DFN()}); }

void LoadIsolations(rtl::TStrings* Dest) { tCallV(Dest, "QBWDYV ISOLIST", {}); }

void LoadDietQuickList(rtl::TStrings* Dest, const std::string& GroupID) {
    tCallV(Dest, "QBWDXQ GETQLST", {GroupID, 'Q'});
}

char DietDialogType(int GroupIEN) {
    const std::string reply = sCallV("QBWDYV FINDTYP", {GroupIEN});
    // The empty test has to come first: strchr also finds the terminating zero, so the '\0' of an
    // empty reply would count as a match. A reply starting with N gives 'N'; one starting with X
    // falls through to 'D'.
    if (!reply.empty() && std::strchr("ADEMNPT", reply[0]) != nullptr) return reply[0];
    return 'D';
}

bool OutpatientVersionSupported(const std::string& Version) {
    // a version is a decimal number: 10.0 is newer than 5.5, which a text comparison gets wrong
    const std::string text = rtl::Trim(Version);
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number. For "abc" strtod stops at the start, and for "5.5x" it
    // stops at the x; both give false, while "5.5" passes.
    if (end == text.c_str() || *end != '\0') return false;
    return value >= 5.5;
}

bool OutpatientPatchInstalled() {
    // The flag marks that the version was asked, so a negative result is kept too.
    if (!uOutpatientAsked) {
        uOutpatientInstalled = OutpatientVersionSupported(PackageVersion("YV"));
        uOutpatientAsked = true;
    }
    return uOutpatientInstalled;
}

void ResetOutpatientPatchCache() {
    uOutpatientAsked = false;
    uOutpatientInstalled = false;
}

void GetCurrentRecurringOPMeals(rtl::TStrings* Dest, const std::string& MealType) {
    tCallV(Dest, "QBWDYV CURRENT MEALS", {DFN(), MealType});
    // Changes the letter case in the caller's list itself, after it has been filled.
    MixedCaseList(Dest);
}

bool OutpatientLocationConfigured(const std::string& ALocation) {
    return sCallV("QBWDYV NFSLOC READY", {ALocation}) == "1";
}

void CheckForDelayedDietOrders(std::string& OutPutText, TOrderView& CurrentView, int DispGrp) {
    // A list of its own is needed, because the loop makes further server calls while still reading
    // the events.
    rtl::TStringList events;
    tCallV(&events, "QBEVNTX PAT", {DFN()});
    if (events.Count() < 2) return;
    for (int i = 1; i < events.Count(); ++i) {
        TOrderList orders;
        LoadOrdersAbbr(orders, CurrentView, Piece(events[i], '^', 1));
        // Orders of other display groups are dropped before their fields are fetched. An event
        // left with none adds no heading.
        std::erase_if(orders, [DispGrp](const std::unique_ptr<TOrder>& o) { return o->DGroup != DispGrp; });
        if (orders.empty()) continue;
        // These are plain pointers into orders, which owns the objects, so refs must not outlive
        // it.
        TOrderRefs refs;
        for (const auto& o : orders) refs.push_back(o.get());
        RetrieveOrderFields(refs, 0, 0);
        OutPutText += std::string(CRLF) + "Delayed event: " + Piece(events[i], '^', 2) + CRLF;
        for (const auto& o : orders) {
            std::string text = o->Text;
            // Indents the continuation lines of an order: "A\r\nB" becomes "A\r\n\tB". The search
            // resumes 3 characters on, past the break and the new tab.
            for (size_t at = text.find(CRLF); at != std::string::npos; at = text.find(CRLF, at + 3))
                text.insert(at + 2, "\t");
            OutPutText += "\t" + text + CRLF;
        }
    }
    // Text the caller passed in counts as well; the notice is then placed in front of it.
    if (!OutPutText.empty())
        OutPutText = "There are diet orders in future events which will not be affected by this action.\r\n" + OutPutText;
}

}  // namespace zelt
