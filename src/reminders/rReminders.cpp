/*
 * Each function here turns one reminder request into a remote procedure call and hands the reply
 * back as lines, a string or a flag. Most go through CallV, sCallV or tCallV; requests that need a
 * subscripted list fill the broker's parameters through CallWithList, or by hand in
 * GetMHResultText. The broker is shared and holds one set of results, so a reply has to be read
 * before the next call goes out. The patient and location come from the global Patient and
 * Encounter at the moment of the call. A few answers are kept in file-level variables until
 * ResetReminderCallCaches clears them.
 */
#include "reminders/rReminders.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminders.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The three flags hold -1 for not asked yet, 0 for no and 1 for yes.
int uRemInsertAtCursor = -1;
int uNewCoverSheetListActive = -1;
int uCanEditAllCoverSheetLists = -1;
std::unique_ptr<rtl::TStringList> uDefLocs;
// Starts at -1 because GetDefLocations uses 0 when there is no User, so even that case differs
// from the start value and loads the list once.
int64_t uLastDefLocUser = -1;
struct {
    bool Checked = false;
    bool Found = false;
} MHDLL;

// With no patient this gives an empty string, and Location gives 0 without an encounter; the calls
// are still sent with those values.
std::string DFN() { return Patient ? Patient->DFN() : std::string(); }
int Location() { return Encounter ? Encounter->Location() : 0; }
std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

// Copies the broker's results, so the returned lines stay valid when a later call replaces them.
TReplyLines ResultLines() {
    TReplyLines lines;
    const rtl::TStringList& results = RPCBrokerV->Results();
    for (int i = 0; i < results.Count(); ++i) lines.push_back(results[i]);
    return lines;
}

TReplyLines CallLines(const std::string& Name, const TRPCArgs& Args) {
    CallV(Name, Args);
    return ResultLines();
}

// Literal parameters first, then one list parameter with its subscripts in order.
void CallWithList(const std::string& Name, const std::vector<std::string>& Literals,
                  const std::vector<std::pair<std::string, std::string>>& List, int ListIndex) {
    EnsureBroker();
    RPCBrokerV->SetClearParameters(true);
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure(Name);
    int index = 0;
    auto literal = [&](const std::string& Value) {
        TParamRecord& param = RPCBrokerV->Param()[index++];
        param.SetPType(TParamType::literal);
        param.SetValue(Value);
    };
    for (int i = 0; i < static_cast<int>(Literals.size()); ++i) {
        // Leaves the list's position free. With literals A and B and ListIndex 1, A takes position
        // 0, the list 1 and B 2.
        if (index == ListIndex) ++index;
        literal(Literals[i]);
    }
    TParamRecord& list = RPCBrokerV->Param()[ListIndex];
    list.SetPType(TParamType::list);
    for (const auto& [subscript, value] : List) list.Mult().SetValue(subscript, value);
    CallBroker();
}

// Asks the server only while Cache is negative. A reply other than exactly "1", an empty one
// included, is kept as no and not asked again.
bool CachedFlag(int& Cache, const std::string& Name) {
    if (Cache < 0) Cache = sCallV(Name, {}) == "1" ? 1 : 0;
    return Cache == 1;
}

}  // namespace

// The shortest form of a double is at most 24 characters, so the buffer suffices. to_chars writes
// no terminating zero, hence the string is built up to result.ptr. Trailing zeros vanish:
// 3240115.1430 becomes 3240115.143.
std::string WQDateTimeWireText(double Value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

TReplyLines GetCurrentReminders() {
    return CallLines("QBQQKYJW REMINDERS UNEVALUATED", {DFN(), Location()});
}

void GetOtherReminders(rtl::TStrings* Dest) {
    tCallV(Dest, "QBQQKYJW REMINDER CATEGORIES", {DFN(), Location()});
}

// Sends the first ^ piece of each entry, under subscripts counted from 1: a second entry "12^Name"
// goes out as 2 = 12.
TReplyLines EvaluateReminders(const rtl::TStrings* RemList) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < RemList->Count(); ++i)
        list.emplace_back(std::to_string(i + 1), Piece(RemList->Strings(i), '^', 1));
    CallWithList("QBQQKYJW REMINDER EVALUATION", {DFN()}, list, 1);
    return ResultLines();
}

// Wraps the one IEN in a list for EvaluateReminders and keeps the first reply line. On an empty
// reply the caller gets the bare IEN back, which still has the IEN as its first piece.
std::string EvaluateReminder(const std::string& IEN) {
    rtl::TStringList one;
    one.Add(IEN);
    const TReplyLines reply = EvaluateReminders(&one);
    return reply.empty() ? IEN : reply.front();
}

TReplyLines DetailReminder(int IEN) {
    const char* name = InteractiveRemindersActive() ? "QBQQKYJW REMINDER DETAIL" : "QBQQKY REMINDER DETAIL";
    return CallLines(name, {DFN(), IEN});
}

TReplyLines ReminderInquiry(int IEN) { return CallLines("QBQQKYJW REMINDER INQUIRY", {IEN}); }

// True only for a reply of exactly one line "1". The answer is not kept, so each use is a server
// call.
bool GetRemindersActive() {
    CallV("QBQQKY NEW REMINDERS ACTIVE", {});
    const rtl::TStringList& results = RPCBrokerV->Results();
    return results.Count() == 1 && results[0] == "1";
}

std::string GetReminderFolders() { return sCallV("QBQQKY GET FOLDERS", {}); }
void SetReminderFolders(const std::string& Value) { CallV("QBQQKY SET FOLDERS", {Value}); }

void GetDialogStatus(rtl::TStrings* AList) {
    if (AList->Count() == 0) return;
    std::vector<std::pair<std::string, std::string>> list;
    // The IENs travel as the subscripts, with empty values. They are copied out before the call
    // because AList is then overwritten with the reply.
    for (int i = 0; i < AList->Count(); ++i) list.emplace_back(AList->Strings(i), "");
    CallWithList("QBQQKYJW DIALOG ACTIVE", {}, list, 0);
    AList->Assign(&RPCBrokerV->Results());
}

TReplyLines GetEducationTopicsForReminder(int ReminderID) {
    return CallLines("QBQQKYJW EDUCATION SUMMARY", {ReminderID});
}
TReplyLines GetEducationSubtopics(int TopicID) { return CallLines("QBQQKYJW EDUCATION SUBTOPICS", {TopicID}); }
TReplyLines EducationTopicDetail(int IEN) { return CallLines("QBQQKYJW EDUCATION TOPIC", {IEN}); }

TReplyLines GetReminderWebPages(const std::string& ReminderID) {
    // No User at all counts the same as a user without web access.
    if (!User || !User->WebAccess()) return {};
    return CallLines("QBQQKYJW REMINDER WEB", {ReminderID});
}

TReplyLines GetDialogInfo(const std::string& IEN, bool RemIEN) {
    return CallLines(RemIEN ? "QBQQKYJW REMINDER DIALOG" : "KYJW REMINDER DIALOG (DNX)", {IEN, DFN()});
}

TReplyLines GetDialogPrompts(const std::string& IEN, bool Historical, const std::string& FindingType,
                             const std::string& RemIEN) {
    return CallLines("QBQQKYJW DIALOG PROMPTS", {IEN, Historical, FindingType, RemIEN});
}

std::string GetProgressNoteHeader() { return sCallV("QBQQKYJW PROGRESS NOTE HEADER", {Location()}); }
void CancelProcessing() { CallV("KYJWRPCG CANCEL", {}); }

std::string getLinkPromptValue(const std::string& value, const std::string& itemId,
                               const std::string& linkItem, const std::string& linkType,
                               const std::string& orgValue) {
    return sCallV("KYJWRPCC PROMPTVL", {value, itemId, linkItem, linkType, orgValue});
}

bool InsertRemTextAtCursor() { return CachedFlag(uRemInsertAtCursor, "QBQQKY REM INSERT AT CURSOR"); }

// Reloads when the user differs from the one the list was fetched for. The user is noted only
// after the call, so a call that throws is tried again next time. The reference points into the
// kept list: a change of user refills it in place, and ResetReminderCallCaches destroys it.
const rtl::TStringList& GetDefLocations() {
    if (!uDefLocs) uDefLocs = std::make_unique<rtl::TStringList>();
    const int64_t user = User ? User->RUR() : 0;
    if (user != uLastDefLocUser) {
        tCallV(uDefLocs.get(), "QBQQKY GET DEF LOCATIONS", {});
        uLastDefLocUser = user;
    }
    return *uDefLocs;
}

// Reads the reply by ^ pieces: a first piece of 0 ends with an empty result, a fifth of 1 asks the
// user first, with piece 3 as caption and piece 4 as text. Piece 2 is returned whatever the user
// answers; the answer itself only goes to the server.
std::string CheckGECValue(const std::string& RemIEN, int NoteIEN) {
    const std::string visit = Encounter ? Encounter->VisitStr() : std::string();
    const std::string reply = sCallV("QBQQKYJW GEC DIALOG", {RemIEN, DFN(), visit, NoteIEN});
    if (Piece(reply, '^', 1) == "0") return {};
    if (Piece(reply, '^', 5) == "1") {
        std::string question = Piece(reply, '^', 4);
        std::string text;
        // Turns each ~ into a line break, so "Done?~Close it?" shows on two lines. The text after
        // the last ~ is added before the loop ends.
        for (size_t start = 0;;) {
            const size_t tilde = question.find('~', start);
            text += question.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start);
            if (tilde == std::string::npos) break;
            text += "\r\n";
            start = tilde + 1;
        }
        const int answer = InfoBox(text, Piece(reply, '^', 3), ui::MB_YESNO);
        CallV("QBQQKYJW GEC FINISHED?", {DFN(), answer == ui::IDYES ? "1" : "0"});
    }
    return Piece(reply, '^', 2);
}

// Sends the test as one list whose subscripts are quoted names, with the answers split into chunks
// R1, R2 and so on.
void SaveMentalHealthTest(const std::string& TestName, double Date, int64_t Provider,
                          const std::string& Answers) {
    std::vector<std::pair<std::string, std::string>> list = {
        {Quoted("DFN"), DFN()},
        {Quoted("CODE"), TestName},
        {Quoted("ADATE"), WQDateTimeWireText(Date)},
        {Quoted("STAFF"), std::to_string(Provider)}};
    int chunk = 1;
    size_t start = 0;
    // Chunks hold up to 200 characters: 450 characters give R1 and R2 with 200 each and R3 with
    // 50. The body runs once before the test, so empty answers still send an empty R1. An exact
    // 200 stops after R1.
    do {
        list.emplace_back(Quoted("R" + std::to_string(chunk++)), Answers.substr(start, 200));
        start += 200;
    } while (start < Answers.size());
    CallWithList("QBQQKYJW MENTAL HEALTH SAVE", {}, list, 0);
}

void SaveWomenHealthData(const rtl::TStrings* WHData) {
    if (!WHData) return;
    CallV("QBQQKYJW WOMEN HEALTH SAVE", {WHData});
}

void SaveGenFindingData(const rtl::TStrings* GenFindingList, const std::string& DFN,
                        const std::string& Visit) {
    // The DFN parameter hides the DFN() function here, so the caller's patient is sent, not the
    // current one. Subscript 0 is free for this header because the findings below are numbered
    // from 1.
    std::vector<std::pair<std::string, std::string>> list = {{"0", DFN + "^" + Visit}};
    for (int i = 0; i < GenFindingList->Count(); ++i) {
        const std::string line = GenFindingList->Strings(i);
        // pieces 2 to 30 as the line has them, not padded to 30
        const int count = static_cast<int>(std::count(line.begin(), line.end(), '^')) + 1;
        // The first piece moves into the subscript and the rest becomes the value: "A^B^C" as the
        // first line is sent as A,1 = B^C. The running number keeps lines with the same first
        // piece apart.
        list.emplace_back(Piece(line, '^', 1) + "," + std::to_string(i + 1), Pieces(line, '^', 2, std::min(count, 30)));
    }
    CallWithList("KYJWRPCG GENFUPD", {}, list, 0);
    const rtl::TStringList& results = RPCBrokerV->Results();
    // only a first piece of -1 is a failure; an empty or other reply is no report of one
    const std::string first = results.Count() > 0 ? results[0] : std::string();
    // A reply of "-1^No visit" shows "No visit". The message is the only sign of failure, as the
    // function returns nothing.
    if (rtl::Trim(Piece(first, '^', 1)) == "-1")
        InfoBox(Piece(first, '^', 2), "Error in General Findings", ui::MB_OK);
}

void SaveMSTDataFromReminder(const std::string& VisitDate, const std::string& Status,
                             const std::string& Provider, const std::string& ResultValue,
                             const std::string& FindingValue, const std::string& FindingType) {
    CallV("QBQQKYJW MST UPDATE", {DFN(), VisitDate, Status, Provider, ResultValue, FindingValue, FindingType});
}

// Sends result groups and scores in one list, told apart by their first subscript, such as
// "RESULTS",1 and "SCORES",1. The reply is then sorted by tag: info text is gathered for a
// message, links go to linkList, and the rest is joined into AText. AText is replaced, while
// linkList is only added to and may be null.
void GetMHResultText(std::string& AText, const rtl::TStrings* ResultsGroups, const rtl::TStrings* Scores,
                     const std::string& DIEN, rtl::TStrings* linkList) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < ResultsGroups->Count(); ++i)
        list.emplace_back(Quoted("RESULTS") + "," + std::to_string(i + 1), ResultsGroups->Strings(i));
    for (int j = 0; j < Scores->Count(); ++j)
        list.emplace_back(Quoted("SCORES") + "," + std::to_string(j + 1), Scores->Strings(j));
    EnsureBroker();
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure("QBQQKYJW MHDLL");
    RPCBrokerV->Param()[0].SetPType(TParamType::literal);
    RPCBrokerV->Param()[0].SetValue(DFN());
    RPCBrokerV->Param()[1].SetPType(TParamType::list);
    for (const auto& [subscript, value] : list) RPCBrokerV->Param()[1].Mult().SetValue(subscript, value);
    RPCBrokerV->Param()[2].SetPType(TParamType::literal);
    RPCBrokerV->Param()[2].SetValue(DIEN);
    CallBroker();
    AText.clear();
    std::string info;
    for (const std::string& line : ResultLines()) {
        if (line.find("[INFOTEXT]") != std::string::npos) {
            // The tag [INFOTEXT] is 10 characters long, so what follows it is kept; a line with
            // the tag alone gives an empty part.
            const std::string part = line.size() > 10 ? line.substr(10) : std::string();
            info += info.empty() ? part : " " + part;
        } else if (line.find("[LINK]") != std::string::npos) {
            if (linkList) linkList->Add(Pieces(line, '^', 2, 4));
        } else {
            const std::string text = rtl::Trim(line);
            // Joins lines into running text, with two spaces after a full stop and one otherwise:
            // "Score 5." and "Low risk" become "Score 5.  Low risk".
            if (!AText.empty()) AText += AText.back() == '.' ? "  " : " ";
            AText += text;
        }
    }
    if (!info.empty()) {
        std::string shown;
        // Each ^ in the gathered info text stands for a line break in the message.
        for (char c : info) shown += c == '^' ? std::string("\r\n") : std::string(1, c);
        InfoBox(shown, "Attention Needed", ui::MB_OK);
    }
}

TReplyLines GetWHReportText(const std::string& Record) { return CallLines("QBQQKYJW GET WH REPORT TEXT", {Record}); }
TReplyLines GetWHLetterText(const std::string& Record) { return CallLines("QBQQKYJW GET WH LETTER TEXT", {Record}); }

// Checked is kept apart from Found so that a negative answer is remembered too and the check is
// not repeated.
bool MHDLLFound() {
    if (!MHDLL.Checked) {
        MHDLL.Found = CheckforMHDll();
        MHDLL.Checked = true;
    }
    return MHDLL.Found;
}

bool NewRemCoverSheetListActive() {
    return CachedFlag(uNewCoverSheetListActive, "QBQQKY NEW COVER SHEET ACTIVE");
}

bool CanEditAllRemCoverSheetLists() {
    if (uCanEditAllCoverSheetLists < 0)
        uCanEditAllCoverSheetLists = HasMenuOptionAccess("KYJW ZELT CONFIGURATION") ? 1 : 0;
    return uCanEditAllCoverSheetLists == 1;
}

TReplyLines GetCoverSheetLevelData(const std::string& ALevel, const std::string& AClass) {
    return CallLines("QBQQKY LVREMLST", {ALevel, AClass});
}

// Sends the lines numbered from 1 as the third parameter, after the level and class. Empty Data
// still makes the call, with an empty list.
void SetCoverSheetLevelData(const std::string& ALevel, const std::string& AClass, const rtl::TStrings* Data) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < Data->Count(); ++i) list.emplace_back(std::to_string(i + 1), Data->Strings(i));
    CallWithList("QBQQKY SAVELVL", {ALevel, AClass}, list, 2);
}

TReplyLines GetCategoryItems(int CatIEN) { return CallLines("KYJW REMINDER CATEGORY", {CatIEN}); }
TReplyLines GetAllRemindersAndCategories() { return CallLines("KYJW REMINDERS AND CATEGORIES", {}); }

void ResetReminderCallCaches() {
    uRemInsertAtCursor = -1;
    uNewCoverSheetListActive = -1;
    uCanEditAllCoverSheetLists = -1;
    uDefLocs.reset();
    // Must be reset together with the list: if the same user stayed noted, GetDefLocations would
    // create a new list and return it empty without asking the server.
    uLastDefLocUser = -1;
    MHDLL = {};
}

}  // namespace zelt
