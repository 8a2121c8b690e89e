// Server calls of discharge summaries.
#include "dcsumm/rDCSumm.h"

#include <memory>
#include <utility>
#include <vector>

#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Both caches stay null until first use; the reset functions reload them and FinalizeDCSumm drops
// them.
std::unique_ptr<TDCSummTitles> uDCSummTitles;
std::unique_ptr<TDCSummPrefs> uDCSummPrefs;

// Must contain each field number that GetDCSummForEdit looks up; one left out would read back as 0
// or empty text without an error.
constexpr const char* LoadFields = ".01;.06;.07;.09;1202;1205;1208;1209;1301;1302;1307;1701";

const rtl::TStringList& Results() { return RPCBrokerV->Results(); }
std::string FirstLine() { return Results().Count() > 0 ? Results()[0] : std::string(); }
std::string Decimal(int64_t Value) { return std::to_string(Value); }
std::string DateText(double Value) { return TRPCArg(Value).Text(); }
int64_t UserRUR() { return User ? User->RUR() : 0; }
std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

// The reply has the form IEN^error: "4711" gives that IEN and no error, "0^Locked" gives 0 and the
// text. A reply that is empty or not a number also gives 0, which callers take as failure.
void ReadCreated(TCreatedDoc& Doc) {
    const std::string reply = FirstLine();
    Doc.IEN = rtl::StrToIntDef(Piece(reply, '^', 1), 0);
    Doc.ErrorText = Piece(reply, '^', 2);
}

// Field 1506 says a cosignature is expected exactly when 1208 names a cosigner.
void AddCosigner(std::vector<std::pair<std::string, std::string>>& Fields, int64_t Cosigner) {
    if (Cosigner > 0) {
        Fields.emplace_back("1208", Decimal(Cosigner));
        Fields.emplace_back("1506", "1");
    } else {
        Fields.emplace_back("1208", "");
        Fields.emplace_back("1506", "0");
    }
}

// A text save that fails after the create makes the create a failure, with the save's reason.
void SaveTextAfterCreate(TCreatedDoc& CreatedDoc, const TEditDCSummRec& Rec) {
    // An IEN of 0 means that the create itself failed, and its error text must stay as it is.
    if (!Rec.Lines || CreatedDoc.IEN == 0) return;
    std::string error;
    SetText(error, *Rec.Lines, CreatedDoc.IEN, 1);
    if (error.empty()) return;
    CreatedDoc.IEN = 0;
    CreatedDoc.ErrorText = error;
}

TDCSummTitles& Titles() {
    LoadDCSummTitles();
    return *uDCSummTitles;
}

}  // namespace

// ---- Titles

void LoadDCSummTitles() {
    if (uDCSummTitles) return;
    // Filled aside and moved in at the end, so a load that throws leaves the cache null rather
    // than half filled.
    auto titles = std::make_unique<TDCSummTitles>();
    LoadPersonalTitles(CLS_DC_SUMM, &titles->ShortList, titles->DfltTitle, titles->DfltTitleName);
    uDCSummTitles = std::move(titles);
}

void ResetDCSummTitles() {
    // If nothing was loaded there is nothing to refresh; the first use fetches the titles anyway.
    if (!uDCSummTitles) return;
    uDCSummTitles.reset();
    LoadDCSummTitles();
}

int DfltDCSummTitle() { return Titles().DfltTitle; }
std::string DfltDCSummTitleName() { return Titles().DfltTitleName; }

void ListDCSummTitlesShort(rtl::TStrings* Dest) { ListShortTitles(Dest, Titles().ShortList); }

// Returns the broker's own result list, not a copy, so the rows have to be used before the next
// server call.
rtl::TStrings& SubSetOfDCSummTitles(const std::string& StartFrom, int Direction, bool IDNoteTitlesOnly) {
    if (IDNoteTitlesOnly)
        CallV("DNX LONG LIST OF TITLES", {CLS_DC_SUMM, StartFrom, Direction, true});
    else
        CallV("DNX LONG LIST OF TITLES", {CLS_DC_SUMM, StartFrom, Direction});
    return RPCBrokerV->Results();
}

// ---- Preferences

void LoadDCSummPrefs() {
    auto prefs = std::make_unique<TDCSummPrefs>();
    const std::string x = sCallV("DNX GET PERSONAL PREFERENCES", {UserRUR()});
    prefs->DfltLoc = rtl::StrToIntDef(Piece(x, '^', 2), 0);
    prefs->DfltLocName = prefs->DfltLoc > 0 ? ExternalName(prefs->DfltLoc, 44) : std::string();
    prefs->SortAscending = Piece(x, '^', 4) == "A";
    prefs->MaxSumms = rtl::StrToIntDef(Piece(x, '^', 10), 0);
    // The default cosigner is the attending of the patient at load time, so the cached value stays
    // with that patient until the preferences are reset or dropped.
    const std::string attending = GetAttending(PatientDFN());
    prefs->DfltCosigner = rtl::StrToInt64Def(Piece(attending, '^', 1), 0);
    prefs->DfltCosignerName = prefs->DfltCosigner > 0 ? ExternalName(prefs->DfltCosigner, 200) : std::string();
    // User 50 with attending 50 gives false, with attending 70 true. A patient without an
    // attending has cosigner 0, which also gives true for user 50.
    prefs->AskCosigner = UserRUR() != prefs->DfltCosigner;
    uDCSummPrefs = std::move(prefs);
}

void ResetDCSummPreferences() {
    if (!uDCSummPrefs) return;
    uDCSummPrefs.reset();
    LoadDCSummPrefs();
}

const TDCSummPrefs& DCSummPrefs() {
    if (!uDCSummPrefs) LoadDCSummPrefs();
    return *uDCSummPrefs;
}

int ReturnMaxDCSumms() {
    const int max = DCSummPrefs().MaxSumms;
    // A count that is missing or not a number was stored as 0 and becomes 100 here.
    return max > 0 ? max : 100;
}

// ---- Document actions

void ActOnDCDocument(TActionRec& AuthSts, int IEN, const std::string& ActionName) {
    // A document without an IEN has no record to check, so the action is allowed without asking
    // the server.
    if (IEN <= 0) {
        AuthSts.Success = true;
        AuthSts.Reason.clear();
        return;
    }
    const std::string x = sCallV("DNX AUTHORIZATION", {IEN, ActionName});
    AuthSts.Success = Piece(x, '^', 1) == "1";
    AuthSts.Reason = Piece(x, '^', 2);
}

void SignDCDocument(TActionRec& SignSts, int IEN, const std::string& ESCode) {
    const std::string x = sCallV("DNX SIGN RECORD", {IEN, ESCode});
    // Here "0" means success, whereas the reply of DNX AUTHORIZATION uses "1".
    SignSts.Success = Piece(x, '^', 1) == "0";
    SignSts.Reason = Piece(x, '^', 2);
}

void ChangeAttending(int IEN, int64_t AnAttending) {
    std::vector<std::pair<std::string, std::string>> fields = {{"1209", Decimal(AnAttending)}};
    // An attending who is the current user needs no cosignature, so 0 is passed and 1208 goes out
    // empty with 1506 as 0. Another attending, say 70, gives 1208 = 70 and 1506 = 1.
    AddCosigner(fields, AnAttending == UserRUR() ? 0 : AnAttending);
    CallWithParams("DNX UPDATE RECORD", {TCallParam::Literal(Decimal(IEN)), TCallParam::ListOf(std::move(fields))});
}

// ---- Lists and records

void ListSummsForTree(rtl::TStrings* Dest, int Context, double Early, double Late, int64_t Person, int OccLim,
                      bool SortAscending) {
    // Without a context Dest is left untouched, so rows from an earlier call stay in it.
    if (Context <= 0) return;
    tCallV(Dest, "DNX DOCUMENTS BY CONTEXT",
           {CLS_DC_SUMM, Context, PatientDFN(), Early, Late, Person, OccLim, SortAscending ? "A" : "D", true});
}

void GetDCSummForEdit(TEditDCSummRec& EditRec, int IEN) {
    EditRec = TEditDCSummRec{};
    rtl::TStringList reply;
    tCallV(&reply, "DNX LOAD RECORD FOR EDIT", {IEN, LoadFields});
    auto line = [&reply](const char* field) -> std::string {
        for (int i = 0; i < reply.Count(); ++i) {
            // Stopping at the marker keeps a text line that happens to begin with a field number
            // from being taken for a field.
            if (reply[i] == "$TXT") break;
            if (Piece(reply[i], '^', 1) == field) return reply[i];
        }
        return "";
    };
    auto asInt = [&](const char* f) { return rtl::StrToIntDef(Piece(line(f), '^', 2), 0); };
    auto asInt64 = [&](const char* f) { return rtl::StrToInt64Def(Piece(line(f), '^', 2), 0); };
    auto asText = [&](const char* f) { return Piece(line(f), '^', 3); };
    auto asDate = [&](const char* f) { return ListDateTime(Piece(line(f), '^', 2)); };
    EditRec.Title = asInt(".01");
    EditRec.TitleName = asText(".01");
    EditRec.AdmitDateTime = asDate(".07");
    EditRec.DischargeDateTime = asDate("1301");
    EditRec.UrgencyName = asText(".09");
    // The code is the first letter of the display text; an empty text gives an empty code.
    EditRec.Urgency = EditRec.UrgencyName.substr(0, 1);
    EditRec.Dictator = asInt64("1202");
    EditRec.DictatorName = asText("1202");
    EditRec.Cosigner = asInt64("1208");
    EditRec.CosignerName = asText("1208");
    EditRec.DictDateTime = asDate("1307");
    EditRec.Attending = asInt64("1209");
    EditRec.AttendingName = asText("1209");
    EditRec.Transcriptionist = asInt64("1302");
    EditRec.TranscriptionistName = asText("1302");
    EditRec.Location = asInt("1205");
    EditRec.LocationName = asText("1205");
    if (EditRec.Title == TYP_ADDENDUM) EditRec.Addend = asInt(".06");
    std::vector<std::string> text;
    bool inText = false;
    for (int i = 0; i < reply.Count(); ++i) {
        // Testing inText first leaves out the marker line itself, yet keeps a later line reading
        // $TXT as part of the text.
        if (inText) text.push_back(reply[i]);
        else if (reply[i] == "$TXT") inText = true;
    }
    EditRec.Lines = std::move(text);
}

void PutNewDCSumm(TCreatedDoc& CreatedDoc, const TEditDCSummRec& DCSummRec) {
    std::vector<std::pair<std::string, std::string>> fields = {
        {".07", DateText(DCSummRec.AdmitDateTime)},
        {".09", DCSummRec.Urgency},
        {"1202", Decimal(DCSummRec.Dictator)},
        // the summary is filed at the encounter's location, whatever the record names
        {"1205", Decimal(Encounter ? Encounter->Location() : 0)},
        {"1301", DateText(DCSummRec.DischargeDateTime)},
        {"1307", DateText(DCSummRec.DictDateTime)},
    };
    AddCosigner(fields, DCSummRec.Cosigner);
    fields.emplace_back("1209", Decimal(DCSummRec.Attending));
    fields.emplace_back("1302", Decimal(DCSummRec.Transcriptionist));
    if (DCSummRec.IDParent > 0) fields.emplace_back("2101", Decimal(DCSummRec.IDParent));
    CallWithParams("DNX CREATE RECORD",
                   {TCallParam::Literal(PatientDFN()), TCallParam::Literal(Decimal(DCSummRec.Title)),
                    TCallParam::Literal(""), TCallParam::Literal(""), TCallParam::Literal(""),
                    TCallParam::ListOf(std::move(fields)), TCallParam::Literal(DCSummRec.VisitStr),
                    TCallParam::Literal("1")});
    // The reply is read before the text is saved: the save needs the new IEN, and its own server
    // call can replace the reply.
    ReadCreated(CreatedDoc);
    SaveTextAfterCreate(CreatedDoc, DCSummRec);
}

void PutDCAddendum(TCreatedDoc& CreatedDoc, const TEditDCSummRec& DCSummRec, int AddendumTo) {
    // Unlike PutNewDCSumm, this sends no admission date, location or attending; the parent
    // document is named by the first argument of the call.
    std::vector<std::pair<std::string, std::string>> fields = {
        {".09", DCSummRec.Urgency},
        {"1202", Decimal(DCSummRec.Dictator)},
        {"1301", DateText(DCSummRec.DischargeDateTime)},
        {"1307", DateText(DCSummRec.DictDateTime)},
    };
    AddCosigner(fields, DCSummRec.Cosigner);
    CallWithParams("DNX CREATE ADDENDUM RECORD", {TCallParam::Literal(Decimal(AddendumTo)),
                                                  TCallParam::ListOf(std::move(fields)), TCallParam::Literal("1")});
    ReadCreated(CreatedDoc);
    SaveTextAfterCreate(CreatedDoc, DCSummRec);
}

void PutEditedDCSumm(TCreatedDoc& UpdatedDoc, const TEditDCSummRec& DCSummRec, int NoteIEN) {
    std::vector<std::pair<std::string, std::string>> fields;
    // The title is sent just for a record that is not an addendum, which Addend = 0 indicates.
    if (DCSummRec.Addend == 0) fields.emplace_back(".01", Decimal(DCSummRec.Title));
    if (DCSummRec.Status == 3) fields.emplace_back(".05", "3");
    fields.emplace_back("1202", Decimal(DCSummRec.Dictator));
    fields.emplace_back("1209", Decimal(DCSummRec.Attending));
    fields.emplace_back("1301", DateText(DCSummRec.DischargeDateTime));
    AddCosigner(fields, DCSummRec.Cosigner);
    CallWithParams("DNX UPDATE RECORD",
                   {TCallParam::Literal(Decimal(NoteIEN)), TCallParam::ListOf(std::move(fields))});
    ReadCreated(UpdatedDoc);
    if (UpdatedDoc.IEN > 0) {
        std::string error;
        // A record without lines is saved with an empty text here, whereas SaveTextAfterCreate
        // skips the save in that case.
        SetText(error, DCSummRec.Lines ? *DCSummRec.Lines : std::vector<std::string>{}, NoteIEN, 0);
        if (!error.empty()) {
            UpdatedDoc.IEN = 0;
            UpdatedDoc.ErrorText = error;
        }
    } else {
        // The number is appended to the server's reason so that the message tells which document
        // was not updated.
        UpdatedDoc.ErrorText += "\r\n\r\nDocument #:  " + Decimal(NoteIEN);
    }
}

// ---- Admissions and release rules

std::string GetAttending(const std::string& DFN) {
    // The part before the semicolon is itself split by carets: "55^Name;77^Other" returns
    // "55^Name", from which LoadDCSummPrefs takes 55 as the default cosigner.
    return Piece(sCallV("QBQPT ATTENDING/PRIMARY", {DFN}), ';', 1);
}

std::string GetDischargeDate(const std::string& DFN, const std::string& AdmitDateTime) {
    return sCallV("QBWPT DISCHARGE", {DFN, AdmitDateTime});
}

rtl::TStrings& LoadDCUrgencies() {
    CallV("DNX GET DS URGENCIES", {nullptr});
    rtl::TStringList& results = RPCBrokerV->Results();
    // The rows are recased in place in the broker's results, so callers copy them before the next
    // server call.
    for (int i = 0; i < results.Count(); ++i) results.SetStrings(i, MixedCase(rtl::UpperCase(results[i])));
    return results;
}

namespace {
std::string DocumentParameters(int ANote, int AType) {
    // An existing document is asked about by its IEN; otherwise 0 is sent in its place and the
    // document type decides.
    if (ANote > 0) return sCallV("DNX GET DOCUMENT PARAMETERS", {ANote});
    return sCallV("DNX GET DOCUMENT PARAMETERS", {0, AType});
}
}  // namespace

bool RequireRelease(int ANote, int AType) { return Piece(DocumentParameters(ANote, AType), '^', 2) == "1"; }

bool RequireMASVerification(int ANote, int AType) {
    const int value = rtl::StrToIntDef(Piece(DocumentParameters(ANote, AType), '^', 3), 0);
    // Values 1 and 3 require verification; a missing or unreadable piece counts as 0 and does not.
    return value == 1 || value == 3;
}

// ---- Stored view

TDNXContext GetCurrentDCSummContext() {
    return DNXContextFromStoredText(sCallV("QBWDNX GET DCSUMM CONTEXT", {UserRUR()}));
}

void SaveCurrentDCSummContext(const TDNXContext& AContext) {
    CallV("QBWDNX SAVE DCSUMM CONTEXT", {DNXContextToStoredText(AContext)});
}

void FinalizeDCSumm() {
    // The accessors load again on demand, so using them after this call fetches data for the user
    // and patient of that moment.
    uDCSummTitles.reset();
    uDCSummPrefs.reset();
}

}  // namespace zelt
