// The problem record and the problem list's settings and filters.
#include "encounter/uProbs.h"

#include <cmath>

#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// The four record pointers start out null. SetViewFilters and InitViewFilters create PLUser and
// PLFilters when needed, but nothing in those routines makes ProbRec or PLPt, so code that uses
// these two must expect null.
std::unique_ptr<TProbRec> ProbRec;
std::unique_ptr<TPLPt> PLPt;
std::unique_ptr<TPLUserParams> PLUser;
std::unique_ptr<TPLFilters> PLFilters;
std::string PLProblem;
int64_t pProviderID = 0;
std::string pProviderName;
bool RequestKZQY = false;
std::string KZQYComment;

namespace {

// Ties a field number and tag to the record member that holds it. The member pointer lets the
// constructor create and fill the fields in one loop, and the table's order becomes the order of
// the filer lines.
struct TFieldDef {
    const char* Number;
    const char* Tag;
    std::unique_ptr<TKeyVal> TProbRec::*Member;
};

// The 31 fields in the order they are read and filed.
const TFieldDef FieldDefs[] = {
    {".01", "DIAGNOSIS", &TProbRec::fDiagnosis},   {".03", "MODIFIED", &TProbRec::fModDate},
    {".05", "NARRATIVE", &TProbRec::fNarrative},   {".08", "ENTERED", &TProbRec::fEntDate},
    {".12", "STATUS", &TProbRec::fStatus},         {".13", "ONSET", &TProbRec::fOnsetDate},
    {"1.01", "LEXICON", &TProbRec::fProblem},      {"1.02", "CONDITION", &TProbRec::fCondition},
    {"1.03", "ENTERER", &TProbRec::fEntBy},        {"1.04", "RECORDER", &TProbRec::fRecBy},
    {"1.05", "PROVIDER", &TProbRec::fRespProv},    {"1.06", "SERVICE", &TProbRec::fService},
    {"1.07", "RESOLVED", &TProbRec::fResolveDate}, {"1.08", "LOCATION", &TProbRec::fClinic},
    {"1.09", "RECORDED", &TProbRec::fRecordDate},  {"1.1", "SC", &TProbRec::fServCon},
    {"1.11", "AO", &TProbRec::fAOExposure},        {"1.12", "IR", &TProbRec::fRadExposure},
    {"1.13", "EC", &TProbRec::fGulfExposure},      {"1.14", "PRIORITY", &TProbRec::fPriority},
    {"1.15", "HNC", &TProbRec::fHNC},              {"1.16", "MST", &TProbRec::fMST},
    {"1.17", "CV", &TProbRec::fCV},                {"1.18", "SHD", &TProbRec::fSHAD},
    {"1.19", "CL", &TProbRec::fCL},                {"80001", "SCTC", &TProbRec::fSCTConcept},
    {"80002", "SCTD", &TProbRec::fSCTDesignation}, {"80101", "KZQY", &TProbRec::fKZQYRequested},
    {"80102", "KZQYC", &TProbRec::fKZQYComment},   {"80201", "CODEDT", &TProbRec::fCodeDate},
    {"80202", "CODESYS", &TProbRec::fCodeSystem},
};

// The three parts of an edit-load line.
std::string Part(const std::string& Line, int Number) {
    // Parts count from 1, and a part that is missing comes back empty. The step is v.size() rather
    // than 1 because the separator can take more than one byte. In a line made of NEW, .12 and
    // A^ACTIVE, part 2 is ".12" and part 3 is "A^ACTIVE".
    size_t start = 0;
    for (int i = 1; i < Number; ++i) {
        const size_t at = Line.find(v, start);
        if (at == std::string::npos) return {};
        start = at + v.size();
    }
    const size_t end = Line.find(v, start);
    return Line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The first line with the number wins. A number that is not found yields "^", which splits into an
// empty internal and an empty external value, so callers need no separate test.
std::string ValueOf(const rtl::TStrings& Lines, const std::string& Number) {
    for (int i = 0; i < Lines.Count(); ++i)
        if (Part(Lines[i], 2) == Number) return Part(Lines[i], 3);
    return "^";
}

std::string Upper(std::string S) { return rtl::UpperCase(S); }

// A node line: name(subscript)="value".
std::string Node(const std::string& Array, const std::string& Subscript, const std::string& Value) {
    // The value is placed between quotes as it stands, so text that may hold quotes must go
    // through FixQuotes first. Array KJWFLD, subscript 1.02 and value P give KJWFLD(1.02)="P".
    return Array + "(" + Subscript + ")=\"" + Value + "\"";
}

// Anything other than "1" or "0", the empty text included, counts as not answered: the internal
// value is cleared and the text reads "Unknown". Original values are left alone, so FieldChanged
// still notices the difference.
void SetYesNo(TKeyVal& Field, const std::string& Value, const char* Yes, const char* No) {
    if (Value == "1") {
        Field.intern = "1";
        Field.extern_ = Yes;
    } else if (Value == "0") {
        Field.intern = "0";
        Field.extern_ = No;
    } else {
        Field.intern.clear();
        Field.extern_ = "Unknown";
    }
}

}  // namespace

// ---- Fields and comments

void TKeyVal::DHCPtoKeyVal(const std::string& S) {
    intern = Piece(S, '^', 1);
    extern_ = Piece(S, '^', 2);
}

TComment::TComment(const std::string& S)
    : IFN(Piece(S, '^', 1)),
      Facility(Piece(S, '^', 2)),
      Narrative(Piece(S, '^', 3)),
      Status(Piece(S, '^', 4)),
      DateAdd(Piece(S, '^', 5)),
      AuthorID(Piece(S, '^', 6)),
      AuthorName(Piece(S, '^', 7)) {}

std::string TComment::ExtDateAdd() const { return FormatWQDateTimeStr("mmm dd yyyy", DateAdd); }

// Despite its name this tells whether the comment is new: its first piece is "NEW" in any letter
// case, which is what AddNewComment puts there.
bool TComment::GetAge() const { return Upper(IFN) == "NEW"; }

// An existing comment goes back with six pieces. The author's name, its seventh piece on the way
// in, is left out.
std::string TComment::TComtoDHCPCom() const {
    if (IsNew()) return Narrative;
    return IFN + "^" + Facility + "^" + Narrative + "^" + Status + "^" + DateAdd + "^" + AuthorID;
}

TCoordExpr::TCoordExpr(const std::string& S)
    : IFN(Piece(S, '^', 1)),
      icdId(Piece(S, '^', 2)),
      icdCode(Piece(S, '^', 3)),
      snomedConcept(Piece(S, '^', 4)),
      snomedDesignation(Piece(S, '^', 5)),
      snomedConceptVUID(Piece(S, '^', 6)),
      snomedDesignationVUID(Piece(S, '^', 7)) {}

std::string TCoordExpr::TCoordExprtoDHCPCoordExpr() const {
    return IFN + "^" + icdId + "^" + icdCode + "^" + snomedConcept + "^" + snomedDesignation + "^" +
           snomedConceptVUID + "^" + snomedDesignationVUID;
}

// ---- Settings

TPLPt::TPLPt(const rtl::TStrings* PtInfo) {
    // A null list or a short one reads as empty lines, so the flags taken from missing lines come
    // out false and the texts empty.
    auto line = [PtInfo](int Index) { return PtInfo && Index < PtInfo->Count() ? PtInfo->Strings(Index) : std::string(); };
    PtQZMC = line(0).substr(0, 999);
    PtDead = line(1);
    PtServiceConnected = line(2) == "1";
    PtAgentOrange = line(3) == "1";
    PtRadiation = line(4) == "1";
    PtEnvironmental = line(5) == "1";
    PtBid = line(6);
    PtHNC = line(7) == "1";
    PtMST = line(8) == "1";
    // Index 9 is not read; the flags continue at 10 and 11, so the indexes must not be closed up.
    PtSHAD = line(10) == "1";
    PtCL = line(11) == "1";
}

std::string TPLPt::GetKJWDFN(const std::string& DFN, const std::string& Name) const {
    return DFN + "^" + Name + "^" + PtBid + "^" + PtDead;
}

std::string TPLPt::Today() {
    // Flooring drops any time of day, so both pieces describe the whole day. AddNewComment uses
    // the first piece as the date of a new comment.
    const double today = std::floor(WQToday());
    return std::to_string(static_cast<int64_t>(today)) + "^" + FormatWQDateTime("mmm dd yyyy", today);
}

TPLUserParams::TPLUserParams(const rtl::TStrings* UserInfo, bool Inpatient) {
    // Without settings the defaults declared in the class stay. usCurrentView is then empty, which
    // SetViewFilters and InitViewFilters turn into PL_UF_VIEW.
    if (!UserInfo || UserInfo->Count() == 0) return;
    auto line = [UserInfo](int Index) { return Index < UserInfo->Count() ? UserInfo->Strings(Index) : std::string(); };
    usPrimeUser = line(0) == "1";
    usDefaultView = line(1);
    if (usDefaultView.empty()) usDefaultView = std::string(1, Inpatient ? PL_IP_VIEW : PL_OP_VIEW);
    usVerifyTranscribed = line(2) == "1";
    usPromptforCopy = line(3) == "1";
    usUseLexicon = line(4) == "1";
    usReverseChronDisplay = line(5) == "1";
    usViewAct = line(6);
    usViewProv = line(7);
    usService = line(8);
    usViewServ = line(9);
    usViewClin = line(10);
    // Any text on this line turns the flag on, even "0", unlike the flags above, which need
    // exactly "1".
    usTesting = !line(11).empty();
    usViewComments = line(12);
    usSuppressCodes = line(13) == "1";
    usCurrentView = usDefaultView;
    // Two empty pieces come first, then the status, comment and provider choices. With "A", "0"
    // and "0^All" the result is ";;A;0;0".
    usDefaultContext = ";;" + usViewAct + ";" + usViewComments + ";" + Piece(usViewProv, '^', 1);
    // Splitting ends at the first empty piece, so "12/15//20" yields 12 and 15 but not 20. An
    // empty text adds nothing.
    auto split = [](const std::string& Text, rtl::TStringList& Dest) {
        for (int i = 1;; ++i) {
            const std::string piece = Piece(Text, '/', i);
            if (piece.empty()) break;
            Dest.Add(piece);
        }
    };
    split(usViewClin, usClinList);
    split(usViewServ, usServList);
}

// ---- The record

TProbRec::TProbRec(const rtl::TStrings* AList) {
    // Only lines beginning with NEW or ORG are kept, in separate lists: the first supplies the
    // values to edit, the second the values to compare against. A null list leaves both empty and
    // makes a blank record.
    if (AList)
        for (int i = 0; i < AList->Count(); ++i) {
            const std::string& line = AList->Strings(i);
            if (line.compare(0, 3, "NEW") == 0) fNewrec.Add(line);
            else if (line.compare(0, 3, "ORG") == 0) fOrigRec.Add(line);
        }
    // Each field in the table gets an object even when the host sent no line for it. The setters
    // and getters rely on this and dereference the members without testing them.
    for (const TFieldDef& def : FieldDefs) {
        auto field = std::make_unique<TKeyVal>();
        field->Id = def.Number;
        field->name = def.Tag;
        field->DHCPtoKeyVal(ValueOf(fNewrec, def.Number));
        const std::string orig = ValueOf(fOrigRec, def.Number);
        field->internOrig = Piece(orig, '^', 1);
        field->externOrig = Piece(orig, '^', 2);
        // The list keeps a plain pointer while the member takes ownership on the next line. The
        // pointer has to be taken before the move, and it stays valid because the object itself
        // does not move. Replacing a member later would leave its entry dangling.
        fFieldList.push_back({def.Number, field.get(), nullptr});
        this->*def.Member = std::move(field);
    }
    bool header = true;
    for (int i = 0; i < fNewrec.Count(); ++i) {
        // Comment lines carry numbers whose part before the comma is 10. The first one found is a
        // header rather than a comment: "-1^reason" there sets fCmtIsXHTML and keeps the reason,
        // while any other value leaves the reason empty.
        if (Piece(Part(fNewrec[i], 2), ',', 1) != "10") continue;
        const std::string value = Part(fNewrec[i], 3);
        if (header) {
            header = false;
            fCmtIsXHTML = Piece(value, '^', 1) == "-1";
            fCmtNoEditReason = fCmtIsXHTML ? Piece(value, '^', 2) : std::string();
            continue;
        }
        fComments.push_back(std::make_unique<TComment>(value));
        // Keys follow position, so the first comment is "10,1" whatever subscript its line had.
        // The stored pointer survives growth of fComments, since the vector holds owning pointers
        // and not the comments themselves.
        fFieldList.push_back({"10," + std::to_string(fComments.size()), nullptr, fComments.back().get()});
    }
}

TProbRec::~TProbRec() = default;

TKeyVal* TProbRec::Field(const std::string& Number) const {
    // Comment entries have no field pointer and are passed over, so a key such as "10,1" gives
    // nullptr here.
    for (const TEntry& entry : fFieldList)
        if (entry.Field && entry.Key == Number) return entry.Field;
    return nullptr;
}

void TProbRec::AddNewComment(const std::string& Txt) {
    const std::string today = Piece(TPLPt::Today(), '^', 1);
    // The text is laid out as the host would send it and parsed by the TComment constructor: no
    // facility, status "A", today's date, and the user's number, or 0 when there is no user.
    fComments.push_back(std::make_unique<TComment>("NEW^^" + Txt + "^A^" + today + "^" +
                                                   std::to_string(User ? User->RUR() : 0)));
    // The number counts the comments already there too: added after two existing ones, this
    // comment gets the key 10,"NEW",3. The quotes belong to the subscript and are not doubled.
    fFieldList.push_back({"10,\"NEW\"," + std::to_string(fComments.size()), nullptr, fComments.back().get()});
}

rtl::TStringList* TProbRec::GetFilerObject() {
    // This list is shared with GetAltFilerObject. Each call to either one clears it, so a pointer
    // kept from an earlier call then shows the newer lines.
    fFilerObj.Clear();
    for (const TEntry& entry : fFieldList) {
        std::string value;
        // Three shapes of value are sent: a comment's own form, the internal value alone for field
        // 1.02, and internal^external for the rest. A status set to active thus becomes
        // KJWFLD(.12)="A^ACTIVE".
        if (entry.Comment)
            value = entry.Comment->TComtoDHCPCom();
        else if (entry.Key == "1.02")
            value = entry.Field->intern;
        else
            value = entry.Field->GetDHCPField();
        // every value is quoted on its line: a quote of its own must be doubled to stay inside
        fFilerObj.Add(Node("KJWFLD", entry.Key, FixQuotes(value)));
    }
    // The total covers new comments as well as loaded ones, so it must be taken from fComments at
    // the time of filing.
    fFilerObj.Add(Node("KJWFLD", "10,0", std::to_string(fComments.size())));
    // The originals come from the raw ORG lines, which the setters never touch, so edits cannot
    // leak into this half.
    for (int i = 0; i < fOrigRec.Count(); ++i)
        fFilerObj.Add(Node("KJWORIG", Part(fOrigRec[i], 2), FixQuotes(Part(fOrigRec[i], 3))));
    return &fFilerObj;
}

// Sends a chosen subset of the fields, by tag instead of number and with internal values only, as
// in QBARRAY("STATUS")="A". Comments are skipped, and the list returned is the one GetFilerObject
// uses.
rtl::TStringList* TProbRec::GetAltFilerObject() {
    static const char* const Numbers[] = {".01",  ".12",  ".13",  "1.01", "1.05", "1.07",  "1.08",  "1.1",   "1.11",
                                          "1.12", "1.13", "1.15", "1.16", "1.18", "80001", "80002", "80201", "80202"};
    fFilerObj.Clear();
    for (const TEntry& entry : fFieldList) {
        if (!entry.Field) continue;
        // Field 1.19 is the one conditional entry: it goes out only while IsVuvedevActive is set,
        // and for that reason is not among the fixed numbers.
        bool wanted = entry.Key == "1.19" && IsVuvedevActive;
        for (const char* number : Numbers) wanted = wanted || entry.Key == number;
        if (wanted) fFilerObj.Add(Node("QBARRAY", "\"" + entry.Field->name + "\"", FixQuotes(entry.Field->intern)));
    }
    // The constructor does not fill fPIFN, so it has to be set on the record before this call for
    // the line to identify a problem.
    fFilerObj.Add(Node("QBARRAY", "\"PROBLEM\"", FixQuotes(fPIFN)));
    return &fFilerObj;
}

// Looks up by tag, such as "STATUS", not by field number. Only internal values are compared, so a
// change in the display text alone does not count, and an unknown tag is reported as changed.
bool TProbRec::FieldChanged(const std::string& Fld) const {
    for (const TEntry& entry : fFieldList)
        if (entry.Field && entry.Field->name == Fld) return entry.Field->intern != entry.Field->internOrig;
    return true;
}

void TProbRec::SetNarrative(const TKeyVal& Value) {
    if (Value.intern.empty() || Value.extern_.empty()) {
        InfoBox("Both internal and external values required", "Error", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    fNarrative->intern = Value.intern;
    fNarrative->extern_ = Value.extern_;
}

std::string TProbRec::GetStatus() const { return Upper(fStatus->intern); }

// Accepts the word or its letter in any case. Everything else, an empty text included, makes the
// problem inactive.
void TProbRec::SetStatus(const std::string& Value) {
    const std::string value = Upper(Value);
    if (value == "ACTIVE" || value == "A") {
        fStatus->intern = "A";
        fStatus->extern_ = "ACTIVE";
    } else {
        fStatus->intern = "I";
        fStatus->extern_ = "INACTIVE";
    }
}

std::string TProbRec::GetPriority() const { return Upper(fPriority->intern); }

void TProbRec::SetPriority(const std::string& Value) {
    const std::string value = Upper(Value);
    if (value == "ACUTE" || value == "A") {
        fPriority->intern = "A";
        fPriority->extern_ = "ACUTE";
    } else if (value == "CHRONIC" || value == "C") {
        fPriority->intern = "C";
        fPriority->extern_ = "CHRONIC";
    } else {
        // Any value that is neither acute nor chronic ends up here, so an empty text replaces an
        // earlier priority with "@" and no display text.
        fPriority->intern = "@";
        fPriority->extern_.clear();
    }
}

// The first letter decides, with "1" standing for T and "0" for P. Unlike status and priority, a
// value that matches nothing leaves the field as it was.
void TProbRec::SetCondition(const std::string& Value) {
    const std::string value = Upper(Value);
    const char first = value.empty() ? '\0' : value[0];
    if (first == 'T' || value == "1") {
        fCondition->intern = "T";
        fCondition->extern_ = "Transcribed";
    } else if (first == 'P' || value == "0") {
        fCondition->intern = "P";
        fCondition->extern_ = "Permanent";
    } else if (first == 'H') {
        fCondition->intern = "H";
        fCondition->extern_ = "Hidden";
    }
}

void TProbRec::SetSCProblem(const std::string& Value) { SetYesNo(*fServCon, Value, "YES", "NO"); }
void TProbRec::SetAOProblem(const std::string& Value) { SetYesNo(*fAOExposure, Value, "Yes", "No"); }
void TProbRec::SetRADProblem(const std::string& Value) { SetYesNo(*fRadExposure, Value, "Yes", "No"); }
void TProbRec::SetENVProblem(const std::string& Value) { SetYesNo(*fGulfExposure, Value, "Yes", "No"); }
void TProbRec::SetHNCProblem(const std::string& Value) { SetYesNo(*fHNC, Value, "Yes", "No"); }
void TProbRec::SetMSTProblem(const std::string& Value) { SetYesNo(*fMST, Value, "Yes", "No"); }
void TProbRec::SetSHADProblem(const std::string& Value) { SetYesNo(*fSHAD, Value, "Yes", "No"); }
void TProbRec::SetCLProblem(const std::string& Value) { SetYesNo(*fCL, Value, "Yes", "No"); }

// An empty text and an unreadable one end differently: the first clears both values, the second
// sets the internal value to "0" with no display text. A readable date is stored without its time
// of day.
void TProbRec::SetDateString(TKeyVal& Field, const std::string& Value) {
    if (Value.empty()) {
        Field.intern.clear();
        Field.extern_.clear();
        return;
    }
    const double date = StrToWQDateTime(Value);
    if (date > 0) {
        Field.intern = std::to_string(static_cast<int64_t>(std::floor(date)));
        Field.extern_ = FormatWQDateTime("mmm dd yyyy", date);
    } else {
        Field.intern = "0";
        Field.extern_.clear();
    }
}

// Writes the display text as mm/dd/yyyy, whereas SetDateString writes "mmm dd yyyy". GetDate has
// to understand both, so a change of format here must be matched there.
void TProbRec::SetDate(TKeyVal& Field, rtl::TDateTime Value) {
    Field.extern_ = rtl::FormatDateTime("mm/dd/yyyy", Value);
    Field.intern = rtl::FloatToStr(DateTimeToWQDateTime(Value));
}

// Works from the display text, not the internal value. It tries the local date form first and then
// the host's, and returns 0 for an empty or unreadable text.
rtl::TDateTime TProbRec::GetDate(const TKeyVal& Field) {
    rtl::TDateTime value = 0;
    if (Field.extern_.empty()) return 0;
    if (rtl::TryStrToDate(Field.extern_, value)) return value;
    // the host's own form, "mmm dd yyyy"
    const double wq = ValidDateTimeStr(Field.extern_, "");
    return wq > 0 ? WQDateTimeToDateTime(wq) : 0;
}

// ---- Plain routines

std::string DateStringOK(const std::string& DateStr) {
    // only blanks are stripped (StripSpace of the reports area)
    std::string text = DateStr;
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.empty()) return {};
    // One leading comma is dropped after the blanks are gone, so ",T" is read as "T". A lone comma
    // leaves an empty text for the date reader, not the early empty result above.
    if (text[0] == ',') text.erase(0, 1);
    const double date = StrToWQDateTime(text);
    if (date <= 0) return "ERROR";
    return FormatWQDateTime("mmm dd yyyy", date);
}

// Needed because Node wraps values in quotes: the text say "hi" becomes say ""hi"" and stays one
// value on its line.
std::string FixQuotes(const std::string& Instring) {
    std::string out;
    out.reserve(Instring.size());
    for (char c : Instring) {
        out += c;
        if (c == '"') out += '"';
    }
    return out;
}

namespace {

// Collects the distinct values of one piece in order of appearance, with a single entry for rows
// that have none. Values 5, 0, 5 and empty give 5 and the none entry when ZeroIsNone is set, or 5,
// 0 and the none entry otherwise. Alist is not cleared, so entries already in it also count as
// duplicates.
void ListFor(rtl::TStrings* Alist, const rtl::TStrings* Rows, int PieceNumber, bool ZeroIsNone) {
    bool noneAdded = false;
    for (int i = 0; Rows && i < Rows->Count(); ++i) {
        const std::string value = Piece(Rows->Strings(i), '^', PieceNumber);
        if (value.empty() || (ZeroIsNone && value == "0")) {
            if (!noneAdded && Alist->IndexOf("-1^<None recorded>") < 0) Alist->Add("-1^<None recorded>");
            noneAdded = true;
        } else if (Alist->IndexOf(value) < 0) {
            Alist->Add(value);
        }
    }
}

}  // namespace

void GetListforIP(rtl::TStrings* Alist, const rtl::TStrings* Rows) { ListFor(Alist, Rows, 12, false); }
void GetListforOP(rtl::TStrings* Alist, const rtl::TStrings* Rows) { ListFor(Alist, Rows, 11, true); }

void LoadFilterList(const rtl::TStrings* Alist, rtl::TStrings* DestList) {
    // Keeps just the part before the first caret, so "12^Cardiology" adds "12". Entries are
    // appended to what DestList holds, and a null source adds nothing.
    for (int i = 0; Alist && i < Alist->Count(); ++i) DestList->Add(Piece(Alist->Strings(i), '^', 1));
}

void ShowFilterStatus(char) {
    // The view argument is unused. Handling pending messages can run other event handlers before
    // this returns, so callers should have their state settled first.
    if (ui::Application) ui::Application->ProcessMessages();
}

// Fills only lists that are still empty, so a filter already chosen survives repeated calls. The
// clinic or service list is taken from Alist according to the current view, and any other view is
// set to PL_UF_VIEW.
void SetViewFilters(const rtl::TStrings* Alist) {
    if (!PLFilters) PLFilters = std::make_unique<TPLFilters>();
    if (!PLUser) PLUser = std::make_unique<TPLUserParams>(nullptr, false);
    if (PLFilters->ProviderList.Count() == 0) PLFilters->ProviderList.Add("0");
    const std::string view = PLUser->usCurrentView;
    if (view == std::string(1, PL_OP_VIEW)) {
        if (PLFilters->ClinicList.Count() == 0) LoadFilterList(Alist, &PLFilters->ClinicList);
    } else if (view == std::string(1, PL_IP_VIEW)) {
        if (PLFilters->ServiceList.Count() == 0) LoadFilterList(Alist, &PLFilters->ServiceList);
    } else {
        PLUser->usCurrentView = std::string(1, PL_UF_VIEW);
    }
    ShowFilterStatus(PLUser->usCurrentView.empty() ? PL_UF_VIEW : PLUser->usCurrentView[0]);
}

void InitViewFilters(const rtl::TStrings* Alist) {
    if (!PLFilters) PLFilters = std::make_unique<TPLFilters>();
    if (!PLUser) PLUser = std::make_unique<TPLUserParams>(nullptr, false);
    TPLUserParams& user = *PLUser;
    if (user.usCurrentView.empty()) user.usCurrentView = std::string(1, PL_UF_VIEW);
    if (!user.usViewProv.empty() && Piece(user.usViewProv, '^', 1) != "0") {
        PLFilters->ProviderList.Add(Piece(user.usViewProv, '^', 1));
    } else {
        // With no provider set, or provider "0", earlier entries are removed and the list holds
        // just "0", the same entry SetViewFilters puts into an empty list.
        PLFilters->ProviderList.Clear();
        PLFilters->ProviderList.Add("0");
    }
    const std::string view = user.usCurrentView;
    // Alist is the fallback: it is used when the view is PL_UF_VIEW or when the user has no saved
    // clinics or services for the view. Otherwise the saved choices are added by the loops below.
    if (view == std::string(1, PL_UF_VIEW) || (view == std::string(1, PL_OP_VIEW) && user.usViewClin.empty()) ||
        (view == std::string(1, PL_IP_VIEW) && user.usViewServ.empty()))
        SetViewFilters(Alist);
    if (user.usCurrentView == std::string(1, PL_OP_VIEW))
        for (int i = 0; i < user.usClinList.Count(); ++i) PLFilters->ClinicList.Add(user.usClinList[i]);
    else if (user.usCurrentView == std::string(1, PL_IP_VIEW))
        for (int i = 0; i < user.usServList.Count(); ++i) PLFilters->ServiceList.Add(user.usServList[i]);
}

int ForChars(int Num, int FontWidth) { return Num * FontWidth; }

void GetFontInfo(const ui::TFont* AFont, int& FontWidth, int& FontHeight) {
    static const std::string Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ui::TCanvas canvas;
    if (AFont) canvas.SetFont(AFont);
    // This is the average over the 52 letters, cut to a whole number: a total of 370 gives 7.
    // ForChars multiplies such a width by a character count, so the rounding grows with the count.
    // A null font measures with the canvas's own.
    FontWidth = canvas.TextWidth(Letters) / 52;
    FontHeight = canvas.TextHeight(Letters);
}

}  // namespace zelt
