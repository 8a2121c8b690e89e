// Server calls of consult requests.
#include "consults/rConsults.h"

#include <cmath>
#include <cstdlib>

#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "documents/uDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uChangeOwners.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The order whose message uLastOrderMsg holds; 0 means none. ConsultMessage and ResetConsultCalls
// keep the two in step.
int uLastOrderedIEN = 0;
std::string uLastOrderMsg;

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

// A missing piece or one that is not a number reads as 0, so callers can't tell it from a real 0.
int IntPiece(const std::string& x, int PieceNum) { return rtl::StrToIntDef(Piece(x, '^', PieceNum), 0); }

// The whole text has to be a number: for "12A" only two of three characters are used, so the
// result is 0 rather than 12. Empty or too large text makes stoll throw, which also ends as 0.
int64_t Int64Of(const std::string& Text) {
    try {
        size_t used = 0;
        const long long value = std::stoll(Text, &used);
        return used == Text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Like Int64Of but for fractional values such as dates with a time: trailing characters turn the
// whole value into 0 rather than a shortened number.
double NumberOf(const std::string& Text) {
    if (Text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(Text.c_str(), &end);
    return end && *end == '\0' ? value : 0;
}

// A date of 0 or less means none.
std::string DateParam(double Date) { return Date > 0 ? rtl::FloatToStr(Date) : std::string(); }

// Recases the given piece in the broker's own result list and returns that same list, so the next
// host call replaces what the caller holds.
rtl::TStrings& MixedCaseResult(int PieceNum) {
    rtl::TStrings& lines = RPCBrokerV->Results();
    MixedCaseByPiece(&lines, '^', PieceNum);
    return lines;
}

}  // namespace

// Dest always ends with at least one row: the matching requests, or "-1^No Matches". A limit of 0
// in Early or Late goes to the host as empty text.
void GetConsultsList(rtl::TStrings* Dest, double Early, double Late, const std::string& Service,
                     const std::string& Status, bool SortAscending) {
    CallV("QBQQCN LIST", {PatientDFN(), DateParam(Early), DateParam(Late), Service, Status});
    Dest->Clear();
    const rtl::TStrings& reply = RPCBrokerV->Results();
    // The host may answer with a notice starting with "<" in place of rows; it counts as an empty
    // result, so it never shows up as a request.
    if (reply.Count() == 0 || reply.Strings(0).rfind('<', 0) == 0) {
        Dest->Add("-1^No Matches");
        return;
    }
    // Sorting works on a copy of the raw rows, and before MakeConsultListItem turns them into list
    // items, because the sort key is piece 2 of the host's row. Descending order is the ascending
    // one reversed.
    rtl::TStringList lines;
    lines.Assign(&reply);
    SortByPiece(&lines, '^', 2);
    if (!SortAscending) InvertStringList(&lines);
    for (int i = 0; i < lines.Count(); ++i) Dest->Add(MakeConsultListItem(lines.LineRef(i)));
}

std::string FindConsult(int ConsultIEN) {
    return MakeConsultListItem(sCallV("QBQQCN FIND CONSULT", {ConsultIEN}));
}

// Loads one request into the shared ConsultRec. The first reply row holds the request's fields,
// the others its linked documents and medicine results. Callers recognize a failed load by
// EntryDate being -1.
void GetConsultRec(int ConsultIEN) {
    // Clearing comes first, so a failed load can't leave fields of the request shown before under
    // the new IEN.
    ClearConsultRec();
    ConsultRec.IEN = ConsultIEN;
    CallV("QBQQCN GET CONSULT", {ConsultIEN, "1"});
    // A copy is needed because the rows are cut and sorted below, and the broker's list belongs to
    // the next call.
    rtl::TStringList reply;
    reply.Assign(&RPCBrokerV->Results());
    // No reply at all is treated like the host's own "-1".
    const std::string x = reply.Count() > 0 ? reply.Strings(0) : std::string("-1");
    if (Piece(x, '^', 1) == "-1" || Piece(x, '^', 1).empty()) {
        // This return comes before the two result lists are created, so check EntryDate before
        // using them.
        ConsultRec.EntryDate = -1;
        return;
    }
    ConsultRec.EntryDate = NumberOf(Piece(x, '^', 1));
    ConsultRec.QBFileNumber = IntPiece(x, 3);
    ConsultRec.PatientLocation = IntPiece(x, 4);
    ConsultRec.OrderingFacility = IntPiece(x, 21);
    ConsultRec.ForeignConsultFileNum = IntPiece(x, 22);
    ConsultRec.ToService = IntPiece(x, 5);
    ConsultRec.From = IntPiece(x, 6);
    ConsultRec.RequestDate = NumberOf(Piece(x, '^', 7));
    ConsultRec.ConsultProcedure = Piece(x, '^', 8);
    ConsultRec.Urgency = IntPiece(x, 9);
    ConsultRec.PlaceOfConsult = IntPiece(x, 10);
    ConsultRec.Attention = Int64Of(Piece(x, '^', 11));
    ConsultRec.QBStatus = IntPiece(x, 12);
    ConsultRec.LastAction = IntPiece(x, 13);
    // Piece 14 is itself split by a semicolon: "12;NAME" gives the number 12 and the name "NAME".
    ConsultRec.SendingProvider = Int64Of(Piece(Piece(x, '^', 14), ';', 1));
    ConsultRec.SendingProviderName = Piece(Piece(x, '^', 14), ';', 2);
    ConsultRec.Result = Piece(x, '^', 15);
    ConsultRec.ModeOfEntry = Piece(x, '^', 16);
    ConsultRec.RequestType = IntPiece(x, 17);
    ConsultRec.InOut = Piece(x, '^', 18);
    ConsultRec.Findings = Piece(x, '^', 19);
    ConsultRec.DNXResultNarrative = IntPiece(x, 20);
    ConsultRec.EarliestDate = NumberOf(Piece(x, '^', 98));
    ConsultRec.DNXDocuments = std::make_unique<rtl::TStringList>();
    ConsultRec.MedResults = std::make_unique<rtl::TStringList>();
    // The row with the fields must go before the sort; otherwise it would be sorted among the
    // results and filed as a document.
    reply.Delete(0);
    SortByPiece(&reply, '^', 3);
    for (int i = 0; i < reply.Count(); ++i) {
        const std::string& line = reply.LineRef(i);
        if (IsMedResultID(line)) ConsultRec.MedResults->Add(line);
        else ConsultRec.DNXDocuments->Add(line);
    }
}

void DisplayResults(rtl::TStrings* Dest, int ConsultIEN) { tCallV(Dest, "QBQQCN MED RESULTS", {ConsultIEN}); }

std::string ConsultCanBeResubmitted(int ConsultIEN) { return sCallV("QBQQCN CANEDIT", {ConsultIEN}); }

TMenuAccessRec GetActionMenuLevel(int ConsultIEN) {
    const std::string x = sCallV("QBQQCN SET ACT MENUS", {ConsultIEN});
    TMenuAccessRec rec;
    // A reply without a readable level falls back to 1, not to 0 as the other numbers do.
    rec.UserLevel = rtl::StrToIntDef(Piece(x, '^', 1), 1);
    rec.AllowMedResulting = Piece(x, '^', 4) == "1";
    rec.AllowMedDissociate = Piece(x, '^', 5) == "1";
    // The second host call is made only if piece 6 already allows resubmitting. After that, just
    // an answer whose first piece is "0" withholds it.
    rec.AllowResubmit = Piece(x, '^', 6) == "1" && Piece(ConsultCanBeResubmitted(ConsultIEN), '^', 1) != "0";
    rec.ClinProcFlag = IntPiece(x, 7);
    // Any flag above 0 marks a clinical procedure; LacksClinProcFields additionally asks for code
    // and date when it is 3.
    rec.IsClinicalProcedure = rec.ClinProcFlag > 0;
    return rec;
}

rtl::TStrings& SubSetOfStatus() {
    CallV("QBQQCN STATUS", {});
    return MixedCaseResult(2);
}

rtl::TStrings& SubSetOfUrgencies(int ConsultIEN) {
    CallV("QBQQCN URGENCIES", {ConsultIEN});
    return MixedCaseResult(2);
}

// Walks the rows the host lists for the service and stops at the first whose piece 2 is the user.
// For service 7 the reference sent is ^KJY(123.5,7,123.3,"B").
bool ConsultServiceUser(int ServiceIEN, int64_t RUR) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWU GENERIC",
           {"", 1, "^KJY(123.5," + std::to_string(ServiceIEN) + ",123.3,\"B\")"});
    for (int i = 0; i < reply.Count(); ++i)
        if (Int64Of(Piece(reply.LineRef(i), '^', 2)) == RUR) return true;
    return false;
}

std::string GetServiceUserLevel(int ServiceIEN) { return sCallV("QBQQCN GET USER AUTH", {ServiceIEN}); }

rtl::TStrings& LoadServiceList(int Purpose) {
    CallV("QBQQCN SVCTREE", {Purpose});
    return MixedCaseResult(2);
}

rtl::TStrings& LoadServiceList(bool ShowSynonyms, int StartService, int Purpose, int ConsultIEN) {
    // A negative ConsultIEN means no request: the parameter is then left out altogether rather
    // than sent as a number. 0 is still sent.
    if (ConsultIEN >= 0)
        CallV("QBQQCN SVC W/SYNONYMS", {StartService, Purpose, ShowSynonyms, ConsultIEN});
    else
        CallV("QBQQCN SVC W/SYNONYMS", {StartService, Purpose, ShowSynonyms});
    return MixedCaseResult(2);
}

rtl::TStrings& GetProcedureServices(int ProcIEN) {
    CallV("QBQQCN GET PROC SVCS", {ProcIEN});
    return RPCBrokerV->Results();
}

std::string GetConsultOrderIEN(int ConsultIEN) { return sCallV("QBQQCN GET ORDER NUMBER", {ConsultIEN}); }

std::string GetServiceIEN(const std::string& ORIEN) { return sCallV("QBQQCN GET SERVICE IEN", {ORIEN}); }

std::string GetProcedureIEN(const std::string& ORIEN) { return sCallV("QBQQCN GET PROC IEN", {ORIEN}); }

std::string IsProstheticsService(int64_t ServiceIEN) { return sCallV("QBQQCN ISPROSVC", {ServiceIEN}); }

// Sets only the two mode members; the rest of ProvDx keeps what the caller had there.
void GetProvDxMode(TProvisionalDiagnosis& ProvDx, const std::string& ServiceIEN) {
    const std::string x = sCallV("QBQQCN PROVDX", {ServiceIEN});
    ProvDx.Reqd = Piece(x, '^', 1);
    ProvDx.PromptMode = Piece(x, '^', 2);
}

rtl::TStrings& GetDefaultReasonForRequest(const std::string& Service, bool Resolve) {
    CallV("QBQQCN DEFAULT REQUEST REASON", {Service, PatientDFN(), Resolve});
    return RPCBrokerV->Results();
}

std::string ReasonForRequestEditable(const std::string& Service) {
    return sCallV("QBQQCN EDIT DEFAULT REASON", {Service});
}

rtl::TStrings& GetServicePrerequisites(const std::string& Service) {
    CallV("QBQQCN2 GET PREREQUISITE", {Service, PatientDFN()});
    return RPCBrokerV->Results();
}

// Remembers the last order's message: asking for order 5 twice makes one call, asking for 5, 6, 5
// makes three. Order 0 is asked anew each time, because 0 also marks an empty cache.
std::string ConsultMessage(int OrderIEN) {
    if (OrderIEN != uLastOrderedIEN || uLastOrderedIEN == 0) {
        uLastOrderMsg = sCallV("QBWDCN32 ORDRMSG", {OrderIEN});
        // Set after the reply has arrived: if the call throws, the old message isn't taken for
        // this order's.
        uLastOrderedIEN = OrderIEN;
    }
    return uLastOrderMsg;
}

rtl::TStrings& ODForConsults() {
    CallV("QBWDCN32 DEF", {"C"});
    return RPCBrokerV->Results();
}

rtl::TStrings& ODForProcedures() {
    CallV("QBWDCN32 DEF", {"P"});
    return RPCBrokerV->Results();
}

std::string GetNewDialog(const std::string& OrderType) {
    return sCallV("QBWDCN32 NEWDLG", {OrderType, Encounter ? Encounter->Location() : 0});
}

rtl::TStrings& ShowSF513(int ConsultIEN) {
    CallV("QBQQCN SHOW SF513", {ConsultIEN});
    rtl::TStrings& lines = RPCBrokerV->Results();
    if (lines.Count() > 0) {
        const std::string first = lines.Strings(0);
        // Drops whatever precedes the first dash of the top line, so "ABC----" becomes "----". A
        // top line without a dash stays whole. The change is made in the broker's list itself.
        const size_t dash = first.find('-');
        if (dash != std::string::npos) lines.Put(0, first.substr(dash));
    }
    return lines;
}

void PrintSF513ToDevice(int ConsultIEN, const std::string& Device, const std::string& ChartCopy,
                        std::string& ErrMsg) {
    // ErrMsg receives the host's reply as it comes, overwriting the caller's text even when the
    // reply is empty.
    ErrMsg = sCallV("QBQQCN PRINT SF513", {ConsultIEN, ChartCopy, Device});
}

rtl::TStrings& GetFormattedSF513(int ConsultIEN, const std::string& ChartCopy) {
    CallV("QBQQCN SF513 WINDOWS PRINT", {ConsultIEN, ChartCopy});
    return RPCBrokerV->Results();
}

rtl::TStrings& GetAssignableMedResults(int ConsultIEN) {
    CallV("QBQQCN ASSIGNABLE MED RESULTS", {ConsultIEN});
    return RPCBrokerV->Results();
}

rtl::TStrings& GetRemovableMedResults(int ConsultIEN) {
    CallV("QBQQCN REMOVABLE MED RESULTS", {ConsultIEN});
    return RPCBrokerV->Results();
}

rtl::TStrings& GetDetailedMedicineResults(const std::string& ResultID) {
    CallV("QBQQCN GET MED RESULT DETAILS", {ResultID});
    return RPCBrokerV->Results();
}

void AttachMedicineResult(int ConsultIEN, const std::string& ResultID, double DateTime, int64_t ResponsiblePerson,
                          const std::string& AlertTo) {
    CallV("QBQQCN ATTACH MED RESULTS", {ConsultIEN, ResultID, DateTime, ResponsiblePerson, AlertTo});
}

void RemoveMedicineResult(int ConsultIEN, const std::string& ResultID, double DateTime, int64_t ResponsiblePerson) {
    CallV("QBQQCN REMOVE MED RESULTS", {ConsultIEN, ResultID, DateTime, ResponsiblePerson});
}

// The reply is made of named sections, and each has its own piece layout, so the piece numbers
// below can't be carried from one to another. A section the host leaves out should be expected to
// yield 0 or empty fields.
TEditResubmitRec LoadConsultForEdit(int ConsultIEN) {
    rtl::TStringList reply;
    tCallV(&reply, "QBQQCN LOAD FOR EDIT", {ConsultIEN});
    TEditResubmitRec rec;
    rec.IEN = ConsultIEN;
    rec.Changed = false;
    std::string x = ExtractDefault(&reply, "SERVICE");
    rec.ToService = IntPiece(x, 2);
    rec.RequestType = Piece(ExtractDefault(&reply, "TYPE"), '^', 3);
    x = ExtractDefault(&reply, "PROCEDURE");
    rec.OrderableItem = IntPiece(x, 1);
    rec.ConsultProcName = Piece(x, '^', 2);
    rec.ConsultProc = Piece(x, '^', 3);
    // The name is in piece 2 and the number in piece 3: "A^ROUTINE^9" gives "ROUTINE" and 9.
    x = ExtractDefault(&reply, "URGENCY");
    rec.UrgencyName = Piece(x, '^', 2);
    rec.Urgency = IntPiece(x, 3);
    rec.EarliestDate = NumberOf(Piece(ExtractDefault(&reply, "EARLIEST"), '^', 2));
    x = ExtractDefault(&reply, "PLACE");
    rec.Place = Piece(x, '^', 1);
    rec.PlaceName = Piece(x, '^', 2);
    x = ExtractDefault(&reply, "ATTENTION");
    rec.Attention = Int64Of(Piece(x, '^', 1));
    rec.AttnName = Piece(x, '^', 2);
    rec.InpOutp = Piece(ExtractDefault(&reply, "CATEGORY"), '^', 1);
    x = ExtractDefault(&reply, "DIAGNOSIS");
    rec.ProvDiagnosis = Piece(x, '^', 1);
    rec.ProvDxCode = Piece(x, '^', 2);
    rec.ProvDxCodeInactive = Piece(x, '^', 3) == "1";
    // The text lists are held by shared pointers, so copying the record copies the pointers and
    // both records see the same lines. To edit a text in one record only, give it a list of its
    // own first.
    rec.RequestReason = std::make_shared<rtl::TStringList>();
    ExtractText(rec.RequestReason.get(), &reply, "REASON");
    // Of the texts loaded here, the reason is the one ResubmitList sends back, and only it gets
    // the 74 character limit.
    LimitStringLength(rec.RequestReason.get(), 74);
    rec.DenyComments = std::make_shared<rtl::TStringList>();
    ExtractText(rec.DenyComments.get(), &reply, "DENY COMMENT");
    rec.OtherComments = std::make_shared<rtl::TStringList>();
    ExtractText(rec.OtherComments.get(), &reply, "ADDED COMMENT");
    // Starts empty but not null, so that new comments can be added directly.
    rec.NewComments = std::make_shared<rtl::TStringList>();
    return rec;
}

// Turns the record into the numbered entries of the resubmission. Empty fields are left out while
// the others keep their fixed number: service 12 and urgency 9 alone give "1" with "KJYQSS^12" and
// "3" with "KJYQURG^9". A new field needs a number of its own.
std::vector<std::pair<std::string, std::string>> ResubmitList(const TEditResubmitRec& Rec) {
    std::vector<std::pair<std::string, std::string>> list;
    if (Rec.ToService > 0) list.emplace_back("1", "KJYQSS^" + std::to_string(Rec.ToService));
    if (!Rec.ConsultProc.empty()) list.emplace_back("2", "KJYQPROC^" + Rec.ConsultProc);
    if (Rec.Urgency > 0) list.emplace_back("3", "KJYQURG^" + std::to_string(Rec.Urgency));
    if (!Rec.Place.empty()) list.emplace_back("4", "KJYQPL^" + Rec.Place);
    // Three cases: a positive number names the person, -1 sends "@" in its place, and 0 sends no
    // entry. Clearing the attention and leaving it out are thus different requests.
    if (Rec.Attention > 0) list.emplace_back("5", "KJYQATN^" + std::to_string(Rec.Attention));
    else if (Rec.Attention == -1) list.emplace_back("5", "KJYQATN^@");
    if (!Rec.RequestType.empty()) list.emplace_back("6", "KJYQRQT^" + Rec.RequestType);
    if (!Rec.InpOutp.empty()) list.emplace_back("7", "KJYQION^" + Rec.InpOutp);
    // The code travels only along with a diagnosis text; without a code the entry ends in a caret.
    if (!Rec.ProvDiagnosis.empty())
        list.emplace_back("8", "KJYQDIAG^" + Rec.ProvDiagnosis + "^" + Rec.ProvDxCode);
    // A text takes a heading entry and then one per line, counted from 1: a reason of two lines
    // gives "9", "9,1" and "9,2". An empty text sends no heading either.
    if (Rec.RequestReason && Rec.RequestReason->Count() > 0) {
        list.emplace_back("9", "KJYQRFQ^20");
        for (int i = 0; i < Rec.RequestReason->Count(); ++i)
            list.emplace_back("9," + std::to_string(i + 1), Rec.RequestReason->Strings(i));
    }
    if (Rec.NewComments && Rec.NewComments->Count() > 0) {
        list.emplace_back("10", "COMMENT^");
        for (int i = 0; i < Rec.NewComments->Count(); ++i)
            list.emplace_back("10," + std::to_string(i + 1), Rec.NewComments->Strings(i));
    }
    if (Rec.EarliestDate > 0) list.emplace_back("11", "KJYQERDT^" + rtl::FloatToStr(Rec.EarliestDate));
    return list;
}

// Answers "0" for success, cut down from replies such as "0^text", so callers can compare it
// directly. Any other reply comes back unchanged, and a missing one becomes an error in the same
// "code^text" form.
std::string ResubmitConsult(const TEditResubmitRec& EditResubmitRec) {
    CallWithParams("QBQQCN RESUBMIT", {TCallParam::Literal(std::to_string(EditResubmitRec.IEN)),
                                       TCallParam::ListOf(ResubmitList(EditResubmitRec))});
    const rtl::TStrings& reply = RPCBrokerV->Results();
    const std::string x = reply.Count() > 0 ? reply.Strings(0) : std::string();
    // only the host's "0" says the request went back; silence is no confirmation
    if (Piece(x, '^', 1) == "0") return "0";
    if (x.empty()) return "-1^The host did not confirm the resubmission.";
    return x;
}

// Reads the saved list settings from one text of six parts split by semicolons. Their order must
// match ContextString, which writes them; only "1" in the last part means ascending.
TSelectContext GetCurrentContext() {
    const std::string x = sCallV("QBQQCN2 GET CONTEXT", {User ? User->RUR() : int64_t(0)});
    TSelectContext context;
    context.Changed = true;
    context.BeginDate = Piece(x, ';', 1);
    context.EndDate = Piece(x, ';', 2);
    context.Status = Piece(x, ';', 3);
    context.Service = Piece(x, ';', 4);
    context.GroupBy = Piece(x, ';', 5);
    context.Ascending = Piece(x, ';', 6) == "1";
    return context;
}

// Empty settings still keep their places: a blank context gives ";;;;;0". A semicolon inside a
// value would shift the parts after it when read back.
std::string ContextString(const TSelectContext& Context) {
    return Context.BeginDate + ";" + Context.EndDate + ";" + Context.Status + ";" + Context.Service + ";" +
           Context.GroupBy + ";" + (Context.Ascending ? "1" : "0");
}

void SaveCurrentContext(const TSelectContext& Context) {
    CallV("QBQQCN2 SAVE CONTEXT", {ContextString(Context)});
}

TEditNoteRec GetSavedCPFields(int64_t NoteIEN) {
    const std::string x = sCallV("QBWDNX GET SAVED CP FIELDS", {NoteIEN});
    TEditNoteRec rec;
    rec.Author = Int64Of(Piece(x, '^', 1));
    rec.Cosigner = Int64Of(Piece(x, '^', 2));
    rec.ClinProcSummCode = IntPiece(x, 3);
    const std::string when = Piece(x, '^', 4);
    // This date arrives as text and needs converting, unlike the one in piece 6, which is already
    // a number. Empty text becomes 0, which LacksClinProcFields counts as missing.
    rec.ClinProcDateTime = when.empty() ? 0 : StrToWQDateTime(when);
    rec.Title = IntPiece(x, 5);
    rec.DateTime = NumberOf(Piece(x, '^', 6));
    return rec;
}

// Collects every missing item before answering, so the user sees them all at once. The result is
// true exactly when ErrMsg is not empty; notes outside clinical procedures pass with an empty one.
bool LacksClinProcFields(const TEditNoteRec& ANote, const TMenuAccessRec& AMenuAccessRec, std::string& ErrMsg) {
    ErrMsg.clear();
    if (!AMenuAccessRec.IsClinicalProcedure) return false;
    // The line break goes only between lines, not before the first.
    auto add = [&ErrMsg](const char* Line) { ErrMsg += (ErrMsg.empty() ? "" : "\r\n") + std::string(Line); };
    if (ANote.Author <= 0) add("An author must be entered for the note.");
    const bool addendum = ANote.DocType == TYP_ADDENDUM || ANote.Title == TYP_ADDENDUM;
    // The host is asked only when no cosigner is given yet. An addendum whose parent is known is
    // judged by that parent document; other notes go by title, or by document type when the title
    // is 0.
    if (ANote.Cosigner <= 0) {
        const bool ask = addendum && ANote.Addend > 0
                             ? AskCosignerForDocument(ANote.Addend, ANote.Author, ANote.DateTime)
                             : AskCosignerForTitle(ANote.Title > 0 ? ANote.Title : ANote.DocType, ANote.Author,
                                                   ANote.DateTime);
        if (ask) add("A cosigner must be identified.");
    }
    // Addenda are exempt from the code and date. For other notes either one missing is enough to
    // add this line.
    if (!addendum && AMenuAccessRec.ClinProcFlag == 3 && (ANote.ClinProcSummCode <= 0 || ANote.ClinProcDateTime <= 0))
        add("A procedure summary code and valid date/time for the procedure must be entered.");
    return !ErrMsg.empty();
}

// The same check for a note already stored, working from its saved values. Each early return means
// the rule doesn't apply: no request linked, not a clinical procedure, or a title of another
// class.
bool LacksClinProcFieldsForSignature(int64_t NoteIEN, std::string& ErrMsg) {
    ErrMsg.clear();
    const int consult = GetConsultIENforNote(static_cast<int>(NoteIEN));
    if (consult <= 0) return false;
    const TMenuAccessRec access = GetActionMenuLevel(consult);
    if (!access.IsClinicalProcedure) return false;
    TEditNoteRec saved = GetSavedCPFields(NoteIEN);
    if (!IsClinProcTitle(saved.Title)) return false;
    return LacksClinProcFields(saved, access, ErrMsg);
}

// This and the following action calls put the host's reply lines into Dest. The host reads the
// parameters by position, so their order in the braces matters.
void ReceiveConsult(rtl::TStrings* Dest, int IEN, int64_t ReceivedBy, double RcptDate, const rtl::TStrings* Comments) {
    tCallV(Dest, "QBQQCN RECEIVE", {IEN, ReceivedBy, RcptDate, Comments});
}

void ScheduleConsult(rtl::TStrings* Dest, int IEN, int64_t ScheduledBy, double SchdDate, int Alert,
                     const std::string& AlertTo, const rtl::TStrings* Comments) {
    tCallV(Dest, "QBQQCN2 SCHEDULE CONSULT", {IEN, ScheduledBy, SchdDate, Alert, AlertTo, Comments});
}

void DenyConsult(rtl::TStrings* Dest, int IEN, int64_t DeniedBy, double DenialDate, const rtl::TStrings* Comments) {
    // Denying and discontinuing share one host call; "DY" here and "DC" below are what tells them
    // apart.
    tCallV(Dest, "QBQQCN DISCONTINUE", {IEN, DeniedBy, DenialDate, "DY", Comments});
}

void DiscontinueConsult(rtl::TStrings* Dest, int IEN, int64_t DiscontinuedBy, double DiscontinueDate,
                        const rtl::TStrings* Comments) {
    tCallV(Dest, "QBQQCN DISCONTINUE", {IEN, DiscontinuedBy, DiscontinueDate, "DC", Comments});
}

void ForwardConsult(rtl::TStrings* Dest, int IEN, int ToService, int64_t Forwarder, int64_t AttentionOf,
                    int Urgency, double ActionDate, const rtl::TStrings* Comments) {
    tCallV(Dest, "QBQQCN FORWARD", {IEN, ToService, Forwarder, AttentionOf, Urgency, ActionDate, Comments});
}

void AddComment(rtl::TStrings* Dest, int IEN, const rtl::TStrings* Comments, double ActionDate, int Alert,
                const std::string& AlertTo) {
    // The host takes the date last, after the alert parameters, though this function takes it
    // before them. The two calls below reorder it likewise.
    tCallV(Dest, "QBQQCN ADDCMT", {IEN, Comments, Alert, AlertTo, ActionDate});
}

void AdminComplete(rtl::TStrings* Dest, int IEN, const std::string& SigFindingsFlag, const rtl::TStrings* Comments,
                   int64_t RespProv, double ActionDate, int Alert, const std::string& AlertTo) {
    tCallV(Dest, "QBQQCN ADMIN COMPLETE", {IEN, SigFindingsFlag, Comments, RespProv, Alert, AlertTo, ActionDate});
}

void SigFindings(rtl::TStrings* Dest, int IEN, const std::string& SigFindingsFlag, const rtl::TStrings* Comments,
                 double ActionDate, int Alert, const std::string& AlertTo) {
    tCallV(Dest, "QBQQCN SIGFIND", {IEN, SigFindingsFlag, Comments, Alert, AlertTo, ActionDate});
}

// Returns this unit's state to its start: with the IEN at 0, the next ConsultMessage asks the host
// again rather than repeating an earlier message.
void ResetConsultCalls() {
    uLastOrderedIEN = 0;
    uLastOrderMsg.clear();
    ClearConsultRec();
}

namespace {

// A thin adapter: code that knows only the IConsultChangeOwner interface can get a request's order
// number through it.
class TConsultChangeOwner : public IConsultChangeOwner {
public:
    std::string ConsultOrderIEN(int ConsultIEN) override { return GetConsultOrderIEN(ConsultIEN); }
};

}  // namespace

void RegisterConsultChangeOwner() {
    // Only a pointer is handed over, so the object has to outlive this call; being static, it
    // does. Registering again passes the same object.
    static TConsultChangeOwner owner;
    SetConsultChangeOwner(&owner);
}

}  // namespace zelt
