/*
 * Turns the server's medication replies into records on three lists and answers a few single
 * questions about a patient's medications. LoadActiveMedLists empties the lists, makes the call,
 * copies the broker's results and hands them to ReadActiveMedLists, which cuts them into records
 * and has SetMedFields fill each one. The server calls share the broker's one result list, so a
 * reply has to be used or copied before the next call.
 */
#include "meds/rMeds.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Text;
}

// An empty or unreadable date is kept as -1, which shows as nothing.
double DateOf(const std::string& Text) {
    if (Text.empty()) return -1;
    const double value = MakeWQDateTime(Text);
    return value > 0 ? value : -1;
}

// Nine digits at most keep the value inside an int, so stoi cannot throw: "12" gives 12, while
// "-3" and "1234567890" give 0.
int NumberOrZero(const std::string& Text) {
    if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(Text);
}

}  // namespace

void SetMedFields(TMedListRec& AMed, const std::string& Header, const std::vector<std::string>& Instructions) {
    const std::string marker = Piece(Header, '^', 1);
    const size_t colon = marker.find(':');
    AMed.Location = colon == std::string::npos ? std::string() : marker.substr(colon + 1);
    AMed.PharmID = Piece(Header, '^', 2);
    const std::string kind = Piece(AMed.PharmID, ';', 2);
    AMed.Inpatient = kind == "I" || kind == "C";
    AMed.NonQZMed = marker == "~YQ";
    AMed.IVFluid = marker == "~IV";
    AMed.StopDate = DateOf(Piece(Header, '^', 5));
    AMed.Refills = Piece(Header, '^', 6);
    AMed.OrderID = Piece(Header, '^', 9);
    AMed.Status = MixedCase(Piece(Header, '^', 10));
    AMed.LastFill = DateOf(Piece(Header, '^', 11));
    std::string text;
    for (const std::string& line : Instructions) {
        if (line.empty()) continue;
        // A backslash in front starts a new line; the first character is dropped either way. "
        // TAKE ONE" and "\BY MOUTH" become "TAKE ONE", a space, a line break and "BY MOUTH", the
        // last space trimmed.
        if (line[0] == '\\') text += "\r\n";
        text += line.substr(1) + " ";
    }
    AMed.Instruct = rtl::TrimRight(text);
    if (AMed.NonQZMed) AMed.Instruct = "Non-QZ  " + AMed.Instruct;
    AMed.SrvSeq = 0;
}

void ReadActiveMedLists(const std::vector<std::string>& Reply, TMedList* InList, TMedList* OutList,
                        TMedList* NonQZList, int& AView, std::string& DateRange) {
    if (AView == 0 && !Reply.empty()) AView = NumberOrZero(Piece(Reply[0], '^', 1));
    DateRange = Reply.empty() ? std::string() : Piece(Reply[0], '^', 2);
    int made = 0;
    size_t i = Reply.empty() ? 0 : 1;
    while (i < Reply.size()) {
        const std::string& header = Reply[i++];
        // Passes over lines between the reply's header and the first "~" line; later ones are
        // taken up as instructions.
        if (header.empty() || header[0] != '~') continue;
        std::vector<std::string> instructions;
        while (i < Reply.size() && (Reply[i].empty() || Reply[i][0] != '~')) instructions.push_back(Reply[i++]);
        auto* med = new TMedListRec;  // ownership code: the list the record lands in owns it
        SetMedFields(*med, header, instructions);
        // Set after SetMedFields, which puts 0 here. The count runs from 1 across all three lists,
        // so it keeps the server's order.
        med->SrvSeq = ++made;
        // Inpatient is tested first: a "~YQ" record of kind "I" goes to InList.
        TMedList* list = med->Inpatient ? InList : med->NonQZMed ? NonQZList : OutList;
        if (list)
            list->Add(med);
        else
            delete med;  // ownership code: no list takes it
    }
}

void LoadActiveMedLists(TMedList* InList, TMedList* OutList, TMedList* NonQZList, int& AView,
                        std::string& DateRange) {
    // Returns before the clearing, so without a patient the lists keep their records.
    if (!Patient || Patient->DFN().empty()) return;
    ClearMedList(InList);
    ClearMedList(OutList);
    ClearMedList(NonQZList);
    CallV("QBWXZ ACTIVE", {Patient->DFN(), User ? User->RUR() : 0, AView, "1"});
    const rtl::TStrings& results = RPCBrokerV->Results();
    std::vector<std::string> reply;
    for (int i = 0; i < results.Count(); ++i) reply.push_back(results[i]);
    ReadActiveMedLists(reply, InList, OutList, NonQZList, AView, DateRange);
}

void ClearMedList(TMedList* AList) {
    if (AList) AList->Clear();
}

bool GetMedStatus(const rtl::TStrings& AMedList) {
    // Any reply but "1", an empty one included, counts as unchanged.
    return sCallV("QBWDX1 STCHANGE", {Patient ? Patient->DFN() : std::string(), &AMedList}) == "1";
}

std::string GetNewDialog() { return sCallV("QBWXZ1 NEWDLG", {Patient && Patient->Inpatient()}); }

int MedStatusGroup(const std::string& Status) {
    static const std::array<const char*, 8> finished = {
        "DONE",    "EXPIRED",  "DISCONTINUED", "DELETED", "DISCONTINUED BY PROVIDER", "DISCONTINUED (EDIT)",
        "REINSTATED", "RENEWED"};
    static const std::array<const char*, 4> waiting = {"NON-VERIFIED", "DRUG INTERACTIONS", "INCOMPLETE",
                                                       "PENDING"};
    // SetMedFields stores the status in mixed case, hence the capitals. Whole names are compared,
    // so "Discontinued (Edit)" needs its own entry.
    const std::string status = Upper(Status);
    for (const char* name : finished)
        if (status == name) return 2;
    for (const char* name : waiting)
        if (status == name) return 1;
    return 0;
}

rtl::TStrings& DetailMedLM(const std::string& ID) {
    CallV("QBWXZ DETAIL", {Patient ? Patient->DFN() : std::string(), Upper(ID)});
    return RPCBrokerV->Results();
}

}  // namespace zelt
