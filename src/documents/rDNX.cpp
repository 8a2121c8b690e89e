// Server calls of clinical documents.
#include "documents/rDNX.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uChangeOwners.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns document operations into named server calls, and their '^'-separated replies into values,
// records and lists. Note titles, preferences, site parameters and the patch answer are fetched on
// first need and kept in these variables until FinalizeDNX drops them. Many functions read the
// broker's one shared result list right after their call, so another call must not come between
// the two. Saving a document takes two steps, first the record and then its text in pages, and a
// failure in either is reported as IEN 0 with an error text.
std::unique_ptr<TNoteTitles> uNoteTitles;
std::unique_ptr<TDNXPrefs> uDNXPrefs;
std::string uDNXSiteParams;
bool uDNXSiteParamsLoaded = false;
bool uPatch175Asked = false;
bool uPatch175Installed = false;

// GetNoteForEdit looks up these field numbers in the reply. A field read there must be requested
// here too, or it would come out as empty or 0.
constexpr const char* LoadFields = ".01;.06;.07;1301;1204;1208;1701;1205;1405;2101;70201;70202";
constexpr const char* IDParentText =
    "This note appears to be an interdisciplinary parent.  Please drag the child note you wish to "
    "\r\n"
    "attach instead of attempting to drag the parent, or check with IRM or your\r\n"
    "clinical coordinator.";
constexpr int MaxSubjectLength = 80;

// This is the broker's own list, not a copy. Copy it before making another call if its lines are
// still needed.
const rtl::TStringList& Results() {
    return RPCBrokerV->Results();
}
// A reply without lines gives an empty string, which the readers below parse like any other text
// instead of indexing into an empty list.
std::string FirstLine() {
    return Results().Count() > 0 ? Results()[0] : std::string();
}

std::string Decimal(int64_t Value) {
    return std::to_string(Value);
}
// A WQ date-time in a list value as the call layer sends it as a literal.
std::string DateText(double Value) {
    return TRPCArg(Value).Text();
}

// The session's user, patient and visit as the calls send them; empty before they are set.
int64_t UserRUR() {
    return User ? User->RUR() : 0;
}
std::string PatientDFN() {
    return Patient ? Patient->DFN() : std::string();
}
std::string EncounterVisitStr() {
    return Encounter ? Encounter->GetVisitStr() : std::string();
}
int EncounterLocation() {
    return Encounter ? Encounter->Location() : 0;
}

// A WQ date-time of a field, -1 for an empty or malformed text.
double FieldDateTime(const std::string& Text) {
    // The shape is checked first, yet text that looks right can still fail to convert, so both
    // paths end in -1. GetNoteForEdit keeps 0 for a date that has no line at all.
    if (!IsWQDateTime(Text)) return -1;
    try {
        return MakeWQDateTime(Text);
    } catch (const rtl::EConvertError&) {
        return -1;
    }
}

// The IEN and error text of a create or update.
void ReadCreated(TCreatedDoc& Doc) {
    // "5012" gives IEN 5012 and no error text; "0^No access" gives IEN 0 and "No access". A first
    // piece that is not a number also counts as 0.
    const std::string reply = FirstLine();
    Doc.IEN = rtl::StrToIntDef(Piece(reply, '^', 1), 0);
    Doc.ErrorText = Piece(reply, '^', 2);
}

// Attach and detach: a number above 0 in piece 1 is done, else piece 2 says why not.
bool ReadIDAnswer(std::string& WhyNot) {
    // WhyNot is written on a refusal and left alone on success, unlike in ReadUpdateAnswer, which
    // clears it.
    const std::string reply = FirstLine();
    if (rtl::StrToIntDef(Piece(reply, '^', 1), 0) > 0) return true;
    WhyNot = Piece(reply, '^', 2);
    return false;
}

// An update the host took answers the document's IEN; a refusal "0^why".
bool ReadUpdateAnswer(std::string& WhyNot, const char* Fallback) {
    const std::string reply = FirstLine();
    if (rtl::StrToIntDef(Piece(reply, '^', 1), 0) > 0) {
        WhyNot.clear();
        return true;
    }
    WhyNot = Piece(reply, '^', 2);
    // A refusal without a reason takes the caller's fallback, so a false result still has
    // something to show.
    if (WhyNot.empty()) WhyNot = Fallback;
    return false;
}

// The cosignature rule's call: three parameters, or four with the date.
bool RequiresCosignature(int First, int Second, int64_t Person, double ADate, bool SendDate) {
    // First takes a title or class and Second a document. ADate is ignored unless SendDate is set,
    // which is why LoadDNXPrefs can pass 0 for it.
    if (SendDate)
        CallV("DNX REQUIRES COSIGNATURE", {First, Second, Person, ADate});
    else
        CallV("DNX REQUIRES COSIGNATURE", {First, Second, Person});
    return Piece(FirstLine(), '^', 1) == "1";
}

TNoteTitles& NoteTitles() {
    // LoadNoteTitles either fills the pointer or leaves by exception, so the dereference below
    // does not meet null.
    LoadNoteTitles();
    return *uNoteTitles;
}

// The reference points into the cached object, which ResetDNXPreferences destroys. Take the values
// out rather than hold the reference across a reset.
TDNXPrefs& DNXPrefs() {
    if (!uDNXPrefs) LoadDNXPrefs();
    return *uDNXPrefs;
}

}  // namespace

// ---- Titles and boilerplate

void LoadPersonalTitles(int DocClass, rtl::TStrings* ShortList, int& DfltTitle, std::string& DfltTitleName) {
    rtl::TStringList reply;
    tCallV(&reply, "DNX PERSONAL TITLE LIST", {UserRUR(), DocClass});
    // the reply is the section's lines without the section's header
    reply.Insert(0, "~SHORT LIST");
    // The items and the default come from the same section, so both lookups must follow the
    // insertion of its header.
    ExtractItems(ShortList, &reply, "SHORT LIST");
    const std::string dflt = ExtractDefault(&reply, "SHORT LIST");
    // A default without a number leaves the title at 0, which stands for no default.
    DfltTitle = rtl::StrToIntDef(Piece(dflt, '^', 1), 0);
    DfltTitleName = Piece(dflt, '^', 2);
}

void ListShortTitles(rtl::TStrings* Dest, const rtl::TStrings& ShortList) {
    // The lines are appended, so what Dest already holds stays in front.
    Dest->AddStrings(&ShortList);
    if (ShortList.Count() == 0) return;
    // Both separator rows carry IEN 0 and so cannot be taken for a title. An empty short list gets
    // no separator, as there is nothing to set apart from the long list.
    Dest->Add("0^" + std::string(72, '_'));
    Dest->Add("0^ ");
}

void LoadNoteTitles() {
    if (uNoteTitles) return;
    // Filled locally and moved into the cache at the end: if the call throws, the cache stays
    // empty and the next use tries again.
    auto titles = std::make_unique<TNoteTitles>();
    LoadPersonalTitles(CLS_PROGRESS_NOTES, &titles->ShortList, titles->DfltTitle, titles->DfltTitleName);
    uNoteTitles = std::move(titles);
}

void ResetNoteTitles() {
    // Titles that were not loaded yet need no refresh, since their first use will fetch the
    // current list.
    if (!uNoteTitles) return;
    uNoteTitles.reset();
    LoadNoteTitles();
}

int DfltNoteTitle() {
    return NoteTitles().DfltTitle;
}

std::string DfltNoteTitleName() {
    return NoteTitles().DfltTitleName;
}

void ListNoteTitlesShort(rtl::TStrings* Dest) { ListShortTitles(Dest, NoteTitles().ShortList); }

// Returns the broker's own result list, which the next call overwrites; the caller must use or
// copy the lines before that. The fourth parameter is sent only to restrict the list to titles for
// interdisciplinary notes.
rtl::TStrings& SubSetOfNoteTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly) {
    if (IDNotesOnly)
        CallV("DNX LONG LIST OF TITLES", {CLS_PROGRESS_NOTES, StartFrom, Direction, "1"});
    else
        CallV("DNX LONG LIST OF TITLES", {CLS_PROGRESS_NOTES, StartFrom, Direction});
    return RPCBrokerV->Results();
}

std::string PrintNameForTitle(int TitleIEN) {
    return sCallV("DNX GET PRINT NAME", {TitleIEN});
}

void LoadBoilerPlate(rtl::TStrings* Dest, int Title) {
    tCallV(Dest, "DNX LOAD BOILERPLATE TEXT", {Title, PatientDFN(), EncounterVisitStr()});
}

bool IsConsultTitle(int TitleIEN) {
    // A number below 1 names no title, so it is answered without a server call.
    if (TitleIEN < 1) return false;
    return sCallV("DNX IS THIS A CONSULT?", {TitleIEN}) == "1";
}

bool IsPRFTitle(int TitleIEN) {
    if (TitleIEN < 1) return false;
    return sCallV("DNX ISPRF", {TitleIEN}) == "1";
}

bool IsClinProcTitle(int TitleIEN) {
    if (TitleIEN < 1) return false;
    return sCallV("DNX IS THIS A CLINPROC?", {TitleIEN}) == "1";
}

// There are three outcomes: "1" allows, "0^reason" refuses and sets WhyNot, and other replies
// refuse with WhyNot unchanged. A caller that shows WhyNot should clear it beforehand.
bool CanTitleBeIDChild(int Title, std::string& WhyNot) {
    const std::string reply = sCallV("QBWDNX CANLINK", {Title});
    const std::string answer = Piece(reply, '^', 1);
    if (answer == "1") return true;
    if (answer == "0") WhyNot = Piece(reply, '^', 2);
    return false;
}

// ---- Preferences

void LoadDNXPrefs() {
    // As with the titles, the cache is set after the last server call, so a failure halfway does
    // not leave half-filled preferences behind.
    auto prefs = std::make_unique<TDNXPrefs>();
    const std::string reply = sCallV("DNX GET PERSONAL PREFERENCES", {UserRUR()});
    prefs->DfltLoc = rtl::StrToIntDef(Piece(reply, '^', 2), 0);
    prefs->DfltLocName = ExternalName(prefs->DfltLoc, 44);
    prefs->SortAscending = Piece(reply, '^', 4) == "A";
    prefs->SortBy = Piece(reply, '^', 3);
    prefs->AskNoteSubject = Piece(reply, '^', 8) == "1";
    // Person numbers are 64-bit here, unlike the location above, so the wider conversion is needed
    // to keep large ones whole.
    prefs->DfltCosigner = rtl::StrToInt64Def(Piece(reply, '^', 9), 0);
    prefs->DfltCosignerName = ExternalName(prefs->DfltCosigner, 200);
    prefs->MaxNotes = rtl::StrToIntDef(Piece(reply, '^', 10), 0);
    // This asks for the whole class rather than for one title, and without a date, so it sends
    // three parameters whether or not the patch is installed.
    prefs->AskCosigner = RequiresCosignature(CLS_PROGRESS_NOTES, 0, UserRUR(), 0, false);
    uDNXPrefs = std::move(prefs);
}

void ResetDNXPreferences() {
    if (!uDNXPrefs) return;
    uDNXPrefs.reset();
    LoadDNXPrefs();
}

bool AskSubjectForNotes() {
    return DNXPrefs().AskNoteSubject;
}

void DefaultCosigner(int64_t& IEN, std::string& Name) {
    const TDNXPrefs& prefs = DNXPrefs();
    IEN = prefs.DfltCosigner;
    Name = prefs.DfltCosignerName;
}

int ReturnMaxNotes() {
    // 0 stands for a missing or unreadable piece as well as for a stored 0, and all of them give
    // 100. A stored 25 is returned as it is.
    const int maxNotes = DNXPrefs().MaxNotes;
    return maxNotes == 0 ? 100 : maxNotes;
}

int DfltDNXLocation() {
    return DNXPrefs().DfltLoc;
}

// ---- Cosignature rules

bool AskCosignerForTitle(int ATitle, int64_t AnAuthor, double ADate) {
    // The title goes in the first slot and the document slot stays 0; AskCosignerForDocument does
    // the reverse. The date is added if the server has the patch that takes it.
    return RequiresCosignature(ATitle, 0, AnAuthor, ADate, DNXPatch175Installed());
}

bool AskCosignerForDocument(int ADocument, int64_t AnAuthor, double ADate) {
    return RequiresCosignature(0, ADocument, AnAuthor, ADate, DNXPatch175Installed());
}

// The answer is the rule turned round: a user who needs a cosignature cannot give one. A title
// takes precedence over the document type, so title 15 with type 3 asks about 15 and 0, with the
// date if the patch is there. Title 0 with type 3 asks about 0 and 3 and leaves the date out.
bool CanCosign(int ATitle, int ADocType, int64_t AUser, double ADate) {
    if (ATitle > 0) ADocType = 0;
    const bool sendDate = DNXPatch175Installed() && ADocType == 0;
    return !RequiresCosignature(ATitle, ADocType, AUser, ADate, sendDate);
}

bool DNXPatch175Installed() {
    // A separate flag records that the question was put, so that a "no" is remembered as well as a
    // "yes". It is set after the call, and an exception therefore leaves the question open.
    if (!uPatch175Asked) {
        uPatch175Installed = ServerHasPatch("DNX*1.0*175");
        uPatch175Asked = true;
    }
    return uPatch175Installed;
}

// ---- Authorization and state of one document

void ActOnDocument(TActionRec& AuthSts, int IEN, const std::string& ActionName) {
    // An IEN of 0 or less has no record on the server to ask about, so the action is allowed here
    // and an old reason is cleared.
    if (IEN <= 0) {
        AuthSts.Success = true;
        AuthSts.Reason.clear();
        return;
    }
    const std::string reply = sCallV("DNX AUTHORIZATION", {IEN, ActionName});
    AuthSts.Success = Piece(reply, '^', 1) == "1";
    AuthSts.Reason = Piece(reply, '^', 2);
}

bool AuthorSignedDocument(int IEN) {
    return sCallV("DNX HAS AUTHOR SIGNED?", {IEN, UserRUR()}) == "1";
}

bool CosignDocument(int IEN) {
    // The reply is compared as a whole word, so other answers, an empty one included, mean that
    // this is not a cosignature.
    return sCallV("DNX WHICH SIGNATURE ACTION", {IEN}) == "COSIGNATURE";
}

bool JustifyDocumentDelete(int IEN) {
    return sCallV("DNX JUSTIFY DELETE?", {IEN}) == "1";
}

bool CanChangeCosigner(int IEN) {
    return Piece(sCallV("DNX CAN CHANGE COSIGNER?", {IEN}), '^', 1) == "1";
}

bool LastSaveClean(int64_t IEN) {
    return sCallV("DNX WAS THIS SAVED?", {IEN}) == "1";
}

bool NoteHasText(int NoteIEN) {
    // Text that is not a number counts as 0, and so as a note without text.
    return rtl::StrToIntDef(sCallV("QBWDNX CHKTXT", {NoteIEN}), 0) > 0;
}

bool OneNotePerVisit(int NoteEIN, const std::string& DFN, const std::string& VisitStr) {
    return rtl::StrToIntDef(sCallV("DNX ONE VISIT NOTE?", {std::to_string(NoteEIN), DFN, VisitStr}),
                            0) > 0;
}

bool UserInactive(const std::string& EIN) {
    return rtl::StrToIntDef(sCallV("DNX USER INACTIVE?", {EIN}), 0) > 0;
}

// ---- Lookups on one document

int TitleForNote(int64_t IEN) {
    return rtl::StrToIntDef(sCallV("DNX GET DOCUMENT TITLE", {IEN}), 3);
}

std::string VisitStrForNote(int IEN) {
    return sCallV("QBWVOK NOTEVSTR", {IEN});
}

std::string GetPackageRefForNote(int NoteIEN) {
    return sCallV("DNX GET REQUEST", {NoteIEN});
}

int GetConsultIENforNote(int NoteIEN) {
    // "412;KJY(123," gives 412, while "412;ABC(9," gives -1 because the request belongs to another
    // file. The root has to be checked first, as the number alone does not tell which file it
    // refers to.
    const std::string reply = sCallV("DNX GET REQUEST", {NoteIEN});
    // the request reference of a consult is its number followed by the consult file's root
    if (Piece(reply, ';', 2) != "KJY(123,") return -1;
    return rtl::StrToIntDef(Piece(reply, ';', 1), -1);
}

std::string GetDNXListItem(int64_t IEN) {
    return sCallV("QBWDNX GET LISTBOX ITEM", {IEN});
}

void LoadDocumentText(rtl::TStrings* Dest, int IEN) {
    tCallV(Dest, "DNX GET RECORD TEXT", {IEN});
}

void LoadDetailText(rtl::TStrings* Dest, int IEN) {
    tCallV(Dest, "DNX DETAILED DISPLAY", {IEN});
}

// ---- Lists

void ListNotesForTree(rtl::TStrings* Dest, int Context, double Early, double Late, int64_t Person,
                      int OccLim, bool SortAscending) {
    // Without a context there is nothing to list; Dest keeps its lines because the call is not
    // made.
    if (Context <= 0) return;
    tCallV(Dest, "DNX DOCUMENTS BY CONTEXT",
           {CLS_PROGRESS_NOTES, Context, PatientDFN(), Early, Late, Person, OccLim,
            SortAscending ? "A" : "D", "1"});
}

void ListConsultRequests(rtl::TStrings* Dest) {
    CallV("KJYQ LIST CONSULT REQUESTS", {PatientDFN()});
    // The lines are edited in a copy, which leaves the broker's list as received and keeps the
    // date conversion away from lines Dest already holds.
    rtl::TStringList lines;
    lines.Assign(&Results());
    // The first line of the reply is not a request to list, and must go before the dates are
    // converted.
    if (lines.Count() > 0) lines.Delete(0);
    SetListWQDateTime("mmm dd,yy hh:nn", &lines, '^', 2, false);
    Dest->AddStrings(&lines);
}

rtl::TStrings& SubSetOfUserClasses(const std::string& StartFrom, int Direction) {
    CallV("DNX USER CLASS LONG LIST", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

// The parameter hides the session's global User, so the question is about the person passed in and
// not the one signed on.
rtl::TStrings& UserDivClassInfo(int64_t User) {
    CallV("DNX DIV AND CLASS INFO", {User});
    return RPCBrokerV->Results();
}

// ---- Interdisciplinary checks

bool CanBeAttached(const std::string& DocID, std::string& WhyNot) {
    // An id that is 0 or not a number is refused without a server call and without a reason in
    // WhyNot.
    if (rtl::StrToInt64Def(DocID, 0) == 0) return false;
    const std::string reply = sCallV("DNX ID CAN ATTACH", {DocID});
    const std::string answer = Piece(reply, '^', 1);
    if (answer == "1") return true;
    if (answer == "0") WhyNot = Piece(reply, '^', 2);
    // For "-1" the fixed text replaces whatever the reply says, because the user has to drag the
    // other note instead.
    if (answer == "-1") WhyNot = IDParentText;
    return false;
}

bool CanReceiveAttachment(const std::string& DocID, std::string& WhyNot) {
    // Unlike CanBeAttached, this treats every answer but "1" as a refusal and takes its second
    // piece as the reason, even an empty one.
    const std::string reply = sCallV("DNX ID CAN RECEIVE", {DocID});
    if (Piece(reply, '^', 1) == "1") return true;
    WhyNot = Piece(reply, '^', 2);
    return false;
}

// ---- Stored view and site parameters

TDNXContext GetCurrentDNXContext() {
    TDNXContext context = DNXContextFromStoredText(sCallV("QBWDNX GET DNX CONTEXT", {UserRUR()}));
    // The numeric dates are derived from the text ones after the context is read, so they have to
    // be set again whenever the text dates change.
    context.WQBeginDate = StrToWQDateTime(context.BeginDate);
    context.WQEndDate = StrToWQDateTime(context.EndDate);
    return context;
}

void SaveCurrentDNXContext(const TDNXContext& AContext) {
    CallV("QBWDNX SAVE DNX CONTEXT", {DNXContextToStoredText(AContext)});
}

std::string DNXSiteParams() {
    // The flag, not the text, tells whether the parameters were loaded: an empty reply is an
    // answer too and must not cause a call at every use.
    if (!uDNXSiteParamsLoaded) {
        uDNXSiteParams = sCallV("DNX GET SITE PARAMETERS", {nullptr});
        uDNXSiteParamsLoaded = true;
    }
    return uDNXSiteParams;
}

bool IDNotesInstalled() {
    return true;
}

// ---- Load, lock and unlock

bool GetNoteForEdit(TEditNoteRec& EditRec, int IEN) {
    // The reply holds field lines of the form number^internal^external, then a line "$TXT", then
    // the note's text. It is copied before it is parsed, since the broker's list lasts only until
    // the next call.
    CallV("DNX LOAD RECORD FOR EDIT", {IEN, LoadFields});
    rtl::TStringList reply;
    reply.Assign(&Results());
    // The record is reset before the checks, so a reused one carries nothing over and a failed
    // load leaves it blank.
    EditRec = TEditNoteRec{};
    const int marker = reply.IndexOf("$TXT");
    // the first field line of that number before the text
    auto field = [&reply, marker](const std::string& Number) -> std::optional<std::string> {
        // The search stops at the marker because a line of the note's own text could begin with a
        // field number and a caret.
        const int end = marker < 0 ? reply.Count() : marker;
        for (int i = 0; i < end; ++i)
            if (Piece(reply[i], '^', 1) == Number) return reply[i];
        return std::nullopt;
    };
    // For "1205^12^WARD 3" the internal value is 12 and the external one "WARD 3". A field without
    // a line gives an empty string for both.
    auto internal = [&](const char* Number) { return Piece(field(Number).value_or(""), '^', 2); };
    auto external = [&](const char* Number) { return Piece(field(Number).value_or(""), '^', 3); };
    // a date without its line is 0; an empty or malformed one -1
    auto date = [&](const char* Number) {
        return field(Number) ? FieldDateTime(internal(Number)) : 0.0;
    };
    // an editor opened on an empty record would write zeroed title, author and date at its save
    if (marker < 0 || !field(".01")) return false;
    EditRec.Title = rtl::StrToIntDef(internal(".01"), 0);
    EditRec.TitleName = external(".01");
    EditRec.DateTime = date("1301");
    EditRec.Author = rtl::StrToInt64Def(internal("1204"), 0);
    EditRec.AuthorName = external("1204");
    EditRec.Cosigner = rtl::StrToInt64Def(internal("1208"), 0);
    EditRec.CosignerName = external("1208");
    EditRec.Subject = external("1701");
    EditRec.Location = rtl::StrToIntDef(internal("1205"), 0);
    EditRec.LocationName = external("1205");
    EditRec.IDParent = rtl::StrToIntDef(internal("2101"), 0);
    EditRec.ClinProcSummCode = rtl::StrToIntDef(internal("70201"), 0);
    EditRec.ClinProcDateTime = date("70202");
    EditRec.VisitDate = date(".07");
    EditRec.PkgRef = internal("1405");
    // "412;KJY(123," splits into the number 412 and the file root "KJY(123,".
    EditRec.PkgIEN = rtl::StrToIntDef(Piece(EditRec.PkgRef, ';', 1), 0);
    EditRec.PkgPtr = Piece(EditRec.PkgRef, ';', 2);
    // Field .06 is taken over for addenda alone. PutEditedNote tells an addendum from a note by
    // Addend, and would otherwise leave out the title of an ordinary note.
    if (EditRec.Title == TYP_ADDENDUM) EditRec.Addend = rtl::StrToIntDef(internal(".06"), 0);
    std::vector<std::string> lines;
    for (int i = marker + 1; i < reply.Count(); ++i) lines.push_back(reply[i]);
    // Lines is set even when no text follows the marker. That is an empty text, which is different
    // from a record whose Lines was not set at all.
    EditRec.Lines = std::move(lines);
    return true;
}

bool LockDocument(int64_t IEN, std::string& AnErrMsg) {
    const std::string reply = sCallV("DNX LOCK RECORD", {IEN});
    // only the server's own "0" is a lock: an empty reply would let two users edit one note
    if (!reply.empty() && reply[0] == '0') {
        AnErrMsg.clear();
        return true;
    }
    AnErrMsg = Piece(reply, '^', 2);
    if (AnErrMsg.empty()) AnErrMsg = "The server did not lock the document.";
    return false;
}

// Releases what LockDocument took; whoever holds a lock has to make this call on every way out,
// cancelled edits included.
void UnlockDocument(int64_t IEN) {
    CallV("DNX UNLOCK RECORD", {IEN});
}

// ---- Create, update and text

namespace {

// Filtered before the cut: a tab filtered after it could take the subject past its length.
std::string SentSubject(const std::string& Subject) {
    return rtl::Utf8Left(FilteredString(Subject, 8), MaxSubjectLength);
}

void SaveTextAfterCreate(TCreatedDoc& CreatedDoc, const TEditNoteRec& NoteRec) {
    // Skipped when the create was refused, as there is no document to write to, and when the
    // record brings no text.
    if (!NoteRec.Lines || CreatedDoc.IEN == 0) return;
    std::string error;
    SetText(error, *NoteRec.Lines, CreatedDoc.IEN, 1);
    if (error.empty()) return;
    // A document whose text failed is reported just like a failed create, so callers have one
    // condition to test.
    CreatedDoc.IEN = 0;
    CreatedDoc.ErrorText = error;
}

}  // namespace

void PutNewNote(TCreatedDoc& CreatedDoc, const TEditNoteRec& NoteRec) {
    // Fields go out as pairs of number and value. The author is sent as 1202, although
    // GetNoteForEdit reads it from 1204.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"1202", Decimal(NoteRec.Author)},
        {"1301", DateText(NoteRec.DateTime)},
        // the note belongs to the visit of the encounter, whatever location the record names
        {"1205", Decimal(EncounterLocation())},
    };
    // Optional fields are left out when unset, so that a 0 is not sent as a cosigner or parent.
    if (NoteRec.Cosigner > 0) fields.emplace_back("1208", Decimal(NoteRec.Cosigner));
    if (!NoteRec.PkgRef.empty()) fields.emplace_back("1405", NoteRec.PkgRef);
    fields.emplace_back("1701", SentSubject(NoteRec.Subject));
    if (NoteRec.IDParent > 0) fields.emplace_back("2101", Decimal(NoteRec.IDParent));
    // The parameters are positional: the field list must stay sixth and the visit seventh.
    CallWithParams("DNX CREATE RECORD",
                   {TCallParam::Literal(PatientDFN()), TCallParam::Literal(Decimal(NoteRec.Title)),
                    TCallParam::Literal(""), TCallParam::Literal(""), TCallParam::Literal(""),
                    TCallParam::ListOf(std::move(fields)), TCallParam::Literal(EncounterVisitStr()),
                    TCallParam::Literal("1")});
    // The reply must be read before the text is sent: SetText needs the new IEN, and its own calls
    // replace the results.
    ReadCreated(CreatedDoc);
    SaveTextAfterCreate(CreatedDoc, NoteRec);
}

// An addendum names the document it belongs to in the first parameter. It sends no title, location
// or subject, so values for these in NoteRec have no effect.
void PutAddendum(TCreatedDoc& CreatedDoc, const TEditNoteRec& NoteRec, int AddendumTo) {
    std::vector<std::pair<std::string, std::string>> fields = {
        {"1202", Decimal(NoteRec.Author)},
        {"1301", DateText(NoteRec.DateTime)},
    };
    if (NoteRec.Cosigner > 0) fields.emplace_back("1208", Decimal(NoteRec.Cosigner));
    CallWithParams("DNX CREATE ADDENDUM RECORD",
                   {TCallParam::Literal(Decimal(AddendumTo)), TCallParam::ListOf(std::move(fields)),
                    TCallParam::Literal("1")});
    ReadCreated(CreatedDoc);
    SaveTextAfterCreate(CreatedDoc, NoteRec);
}

void PutEditedNote(TCreatedDoc& UpdatedDoc, const TEditNoteRec& NoteRec, int NoteIEN) {
    std::vector<std::pair<std::string, std::string>> fields;
    // an addendum's title cannot change
    if (NoteRec.Addend == 0) fields.emplace_back(".01", Decimal(NoteRec.Title));
    fields.emplace_back("1202", Decimal(NoteRec.Author));
    // Leaving out a cosigner of 0 means that this save cannot take one off; ChangeCosigner is the
    // way to do that.
    if (NoteRec.Cosigner > 0) fields.emplace_back("1208", Decimal(NoteRec.Cosigner));
    if (!NoteRec.PkgRef.empty()) fields.emplace_back("1405", NoteRec.PkgRef);
    fields.emplace_back("1301", DateText(NoteRec.DateTime));
    fields.emplace_back("1701", SentSubject(NoteRec.Subject));
    if (NoteRec.ClinProcSummCode > 0)
        fields.emplace_back("70201", Decimal(NoteRec.ClinProcSummCode));
    // The test also keeps back the -1 that GetNoteForEdit gives for an empty or malformed date.
    if (NoteRec.ClinProcDateTime > 0)
        fields.emplace_back("70202", DateText(NoteRec.ClinProcDateTime));
    CallWithParams("DNX UPDATE RECORD",
                   {TCallParam::Literal(Decimal(NoteIEN)), TCallParam::ListOf(std::move(fields))});
    ReadCreated(UpdatedDoc);
    // The text is sent only once the record update has been accepted, so a refused update leaves
    // the stored text untouched.
    if (UpdatedDoc.IEN > 0) {
        std::string error;
        // A record without Lines passes an empty text, for which SetText makes no call and reports
        // no error.
        SetText(error, NoteRec.Lines ? *NoteRec.Lines : std::vector<std::string>{}, NoteIEN, 0);
        if (!error.empty()) {
            UpdatedDoc.IEN = 0;
            UpdatedDoc.ErrorText = error;
        }
    } else {
        // The document number is added to the server's reason so that the user can quote it when
        // reporting the failure.
        UpdatedDoc.ErrorText += "\r\n\r\nDocument #:  " + Decimal(NoteIEN);
    }
}

// Sends the text in pages of TextPageLines lines, one call a page, and stops at the first page
// that fails, whose error stays in ErrMsg. For an empty text no call is made and ErrMsg is not
// touched, so callers start with an empty string.
void SetText(std::string& ErrMsg, const std::vector<std::string>& NoteText, int64_t NoteIEN,
             int Suppress) {
    const int count = static_cast<int>(NoteText.size());
    // Rounds up without floating point. With pages of 100 lines, 250 lines make 2 full pages and 1
    // more, while 200 lines make exactly 2.
    const int pages = count / TextPageLines + (count % TextPageLines != 0 ? 1 : 0);
    int page = 1;
    std::vector<std::pair<std::string, std::string>> lines;
    auto sendPage = [&]() {
        // The header tells the server which page this is and how many will come, such as "2^3" for
        // the second of three.
        lines.emplace_back("\"HDR\"", std::to_string(page) + "^" + std::to_string(pages));
        CallWithParams("DNX SET DOCUMENT TEXT",
                       {TCallParam::Literal(Decimal(NoteIEN)), TCallParam::ListOf(std::move(lines)),
                        TCallParam::Literal(std::to_string(Suppress))});
        // The list was moved from, which leaves its content unspecified, so it is cleared before
        // the next page is collected.
        lines.clear();
        // The fourth piece of the reply is the error text. A reply with no lines counts as an
        // error, since nothing confirms that the page was stored.
        ErrMsg = Results().Count() > 0 ? Piece(Results()[0], '^', 4)
                                       : "An error occurred on the server.";
        ++page;
        return ErrMsg.empty();
    };
    for (int i = 1; i <= count; ++i) {
        // Line numbers run on through the whole text and do not restart on a page: with pages of
        // 100, the second one begins at 101.
        lines.emplace_back("\"TEXT\"," + std::to_string(i) + ",0",
                           FilteredString(NoteText[i - 1], 8));
        // The page is sent as soon as it is full, and a failure ends the loop so that later pages
        // do not follow a gap.
        if (i % TextPageLines == 0 && !sendPage()) return;
    }
    // This sends the remainder. When the count is an exact multiple of the page size, the last
    // page has already gone out in the loop.
    if (count % TextPageLines != 0) sendPage();
}

// ---- Signing, deleting and signers

void SignDocument(TActionRec& SignSts, int IEN, const std::string& ESCode) {
    const std::string reply = sCallV("DNX SIGN RECORD", {IEN, ESCode});
    // Signing and deleting answer "0" for success, while ActOnDocument looks for "1". An empty
    // reply matches neither and counts as a failure.
    SignSts.Success = Piece(reply, '^', 1) == "0";
    SignSts.Reason = Piece(reply, '^', 2);
}

void DeleteDocument(TActionRec& DeleteSts, int IEN, const std::string& Reason) {
    const std::string reply = sCallV("DNX DELETE RECORD", {IEN, Reason});
    DeleteSts.Success = Piece(reply, '^', 1) == "0";
    DeleteSts.Reason = Piece(reply, '^', 2);
}

rtl::TStrings& GetCurrentSigners(int IEN) {
    CallV("DNX GET ADDITIONAL SIGNERS", {IEN});
    // The case is changed in the broker's own list, which is also what the caller receives, so it
    // must be used or copied before the next call.
    MixedCaseList(&RPCBrokerV->Results());
    return RPCBrokerV->Results();
}

bool UpdateAdditionalSigners(int IEN, const rtl::TStrings& Signers, std::string& WhyNot) {
    std::vector<std::pair<std::string, std::string>> list;
    // Entries are numbered from 1 in list order. An empty Signers still makes the call, with an
    // empty list.
    for (int i = 0; i < Signers.Count(); ++i) list.emplace_back(std::to_string(i + 1), Signers[i]);
    CallWithParams("DNX UPDATE ADDITIONAL SIGNERS",
                   {TCallParam::Literal(Decimal(IEN)), TCallParam::ListOf(std::move(list))});
    return ReadUpdateAnswer(WhyNot, "The additional signers could not be changed.");
}

bool ChangeCosigner(int IEN, int64_t Cosigner, std::string& WhyNot) {
    // A cosigner of 0 or less is sent as "@" instead of a number, which asks the server to empty
    // the field. No other field is sent, so the rest of the record is not part of this update.
    CallWithParams(
        "DNX UPDATE RECORD",
        {TCallParam::Literal(Decimal(IEN)),
         TCallParam::ListOf({{"1208", Cosigner > 0 ? Decimal(Cosigner) : std::string("@")}})});
    return ReadUpdateAnswer(WhyNot, "The expected cosigner could not be changed.");
}

// ---- Interdisciplinary entries

bool AttachEntryToParent(const std::string& DocID, const std::string& ParentDocID,
                         std::string& WhyNot) {
    // The order matters: the entry to attach comes first and its new parent second.
    CallV("DNX ID ATTACH ENTRY", {DocID, ParentDocID});
    return ReadIDAnswer(WhyNot);
}

bool DetachEntryFromParent(const std::string& DocID, std::string& WhyNot) {
    CallV("DNX ID DETACH ENTRY", {DocID});
    return ReadIDAnswer(WhyNot);
}

// ---- Printing

bool AllowChartPrintForNote(int ANote) {
    // Either answer is enough: the document's parameters can allow chart printing outright, and
    // otherwise the print authorization decides. The second call is made only when the first does
    // not say yes.
    if (Piece(sCallV("DNX GET DOCUMENT PARAMETERS", {ANote}), '^', 9) == "1") return true;
    return sCallV("DNX AUTHORIZATION", {ANote, "PRINT RECORD"}) == "1";
}

void PrintNoteToDevice(int ANote, const std::string& ADevice, bool ChartCopy, std::string& ErrMsg) {
    const std::string reply = sCallV("DNX PRINT RECORD", {ANote, ADevice, ChartCopy});
    if (Piece(reply, '^', 1) == "0") {
        ErrMsg.clear();
        return;
    }
    // Callers can take an empty ErrMsg for success, so a failure without a reason needs the fixed
    // text below.
    ErrMsg = Piece(reply, '^', 2);
    if (ErrMsg.empty()) ErrMsg = "The document could not be printed.";
}

rtl::TStrings& GetFormattedNote(int ANote, bool ChartCopy) {
    CallV("QBWDNX WINPRINT NOTE", {ANote, ChartCopy});
    return RPCBrokerV->Results();
}

void FinalizeDNX() {
    // Titles and preferences belong to the signed-on user and must not outlast the session. Each
    // loaded or asked flag is reset with its value; otherwise DNXSiteParams would go on returning
    // the cleared text. A later use loads everything afresh.
    uNoteTitles.reset();
    uDNXPrefs.reset();
    uDNXSiteParams.clear();
    uDNXSiteParamsLoaded = false;
    uPatch175Asked = false;
    uPatch175Installed = false;
}

namespace {

// Gives the session's change list access to the unlock and the consult lookup through an
// interface, so that it need not call this unit directly.
class TDocumentChangeOwner : public IDocumentChangeOwner {
public:
    // The namespace qualifier is required: without it the name would find this method itself and
    // recurse without end.
    void UnlockDocument(int64_t IEN) override { zelt::UnlockDocument(IEN); }
    int ConsultIENforNote(int NoteIEN) override { return GetConsultIENforNote(NoteIEN); }
};

}  // namespace

void RegisterDocumentChangeOwner() {
    // The object is static because its address is handed over and has to stay valid after this
    // function returns. Registering again passes the same object.
    static TDocumentChangeOwner owner;
    SetDocumentChangeOwner(&owner);
}

}  // namespace zelt
