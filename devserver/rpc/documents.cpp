// The document calls: note titles and their rules, the user's document preferences, personal titles
// and stored view, document lists and lookups, and loading, locking, creating, saving, signing,
// deleting, signers, interdisciplinary entries and printing. The host decides on its side who may
// view, edit, delete, addend, sign, cosign, identify signers or print a document.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "devserver/rpc/Objects.h"
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Users.h"

namespace devserver {
namespace {

using namespace area;

// Addenda store their parent's title number in title_ien, so this number is not read from their
// rows. DocumentTitle and LoadForEdit put it in place of the stored one, and FindTitle answers for
// it even when the title table has no such row.
constexpr std::int64_t AddendumTitle = 81;
constexpr std::int64_t ProgressNoteClass = 3;
constexpr std::int64_t DischargeSummaryClass = 244;
// The value of the kind column for a summary. The other kinds written here are literals: 10 for a
// progress note, 15 once a consult is named, 18 once a surgery case is. KeptListDocuments and
// CreateSummary spell the 12 out inside their SQL, so a change here must be made there as well.
constexpr int DischargeSummaryKind = 12;
// Limits one page of SetDocumentText, not the whole text, which may take many pages. The refusal
// there names the number 300 in words, so the two must change together.
constexpr size_t MaxPageLines = 300;
// ReadFields compares the subject's length in bytes with four times this number, 320, which leaves
// room for 80 characters of four UTF-8 bytes each.
constexpr size_t MaxSubject = 80;
// Counts the blank line and the footer of each printed page as well, which leaves 58 lines for the
// body.
constexpr size_t PrintPageLines = 60;
// The second semicolon piece of a 1405 value, as in "45;KJY(123,". ReadFields compares it exactly,
// and it tells a consult from a surgery case, whose root is the next constant.
constexpr const char* ConsultRoot = "KJY(123,";
constexpr const char* SurgeryCaseRoot = "XVF(";

// A null column and an empty one both come out as "", so a caller that must tell them apart has to
// look at the row itself, as ReadDocument does for the lock connection.
std::string Text(const SqlRow& row, size_t i) {
    return row[i].value_or("");
}
// Null or empty gives 0, which the calls here take as "no such reference". Text that does not
// begin with a number makes std::stoll throw.
std::int64_t Number(const SqlRow& row, size_t i) {
    const std::string text = Text(row, i);
    return text.empty() ? 0 : std::stoll(text);
}

std::string Lower(std::string text) {
    // The character is cast to unsigned char first because std::tolower has no defined result for
    // a negative value, which a byte above 127 gives where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ShortTime(const std::string& storeText) { return ShortStoreTime(storeText); }

// Lines are separated, not ended, by a newline: {"a", "b"} gives "a\nb". No lines at all and one
// empty line both give the empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// UNCOSIGNED counts as signed because the author has signed it and only the cosigner's part is
// open. So such a note can take an addendum, needs a reason when it is deleted, and is then
// retracted rather than removed.
bool Signed(const std::string& status) {
    return status == "COMPLETED" || status == "AMENDED" || status == "UNCOSIGNED";
}
bool Gone(const std::string& status) {
    return status == "DELETED" || status == "RETRACTED";
}
// Not signed yet and still the author's alone: a draft summary and one waiting for the
// admissions office are written on as an unsigned one.
bool AuthorsOwn(const std::string& status) {
    return status == "UNSIGNED" || status == "UNRELEASED" || status == "UNVERIFIED";
}

// ---- A document as the calls read it

struct Document {
    // In this struct a reference of 0 means none, since the column lists turn null into 0. The
    // struct is a copy of the row at the time of reading; later updates in the same call do not
    // show in it.
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    // 10 is a progress note, 12 a discharge summary, 15 a note tied to a consult and 18 one tied
    // to a surgery case. The kind decides which list shows the document.
    int Kind = 0;
    // The title's name copied into the row when the title was set, not looked up at reading. For
    // an addendum it is the parent's title; ShownTitle makes the "Addendum to" form.
    std::string Title{};
    std::int64_t TitleIen = 0;
    std::int64_t Author = 0;
    std::string AuthorName{};
    // Store time as text. DocumentsByContext compares and sorts these values as strings, so it
    // relies on the store format sorting in order of time.
    std::string WrittenAt{};
    std::string Status{};
    std::int64_t Consult = 0;
    std::int64_t LockedBy = 0;
    std::string LockedByName{};
    // The tagged number from LockOwner. It stays optional because a lock with a user but no
    // connection is a case of its own, which LockRefusal lets the same user take over.
    std::optional<std::int64_t> LockConnection{};
    std::int64_t AddendumTo = 0;
    std::int64_t IdParent = 0;
    std::int64_t Location = 0;
    std::string LocationName{};
    std::string VisitAt{};
    std::string VisitCategory{};
    std::int64_t Cosigner = 0;
    std::string CosignerName{};
    std::string Subject{};
    // A negative count means that there are images which cannot be viewed; DetailedDisplay words
    // it so, while ListLine passes the number on as it is.
    int Images = 0;
    std::int64_t ClinProcCode = 0;
    std::string ClinProcAt{};
    std::string DocText{};
    // Set or cleared with the last page of SetDocumentText, by its suppress parameter, and cleared
    // by an UpdateRecord that changes more than the signers. WasThisSaved answers the opposite of
    // it.
    bool Unclean = false;
    // Falls back to WrittenAt in the query when the row has no entry time, so a full read shows
    // some time here whenever the note has a date.
    std::string EnteredAt{};
    std::string SignedAt{};
    std::string CosignedAt{};
    // what a list line shows beside the row, read with it
    std::string PatientName{};
    std::string AddendumToTitle{};
    // Both are worked out by the query from other rows that point at this one, in whatever status
    // those rows are.
    bool HasAddenda = false, HasIdChildren = false;
    // a discharge summary's own fields
    std::string Urgency{};
    std::int64_t Attending = 0;
    std::string AttendingName{};
    std::int64_t Transcriptionist = 0;
    std::string TranscriptionistName{};
    std::string DictatedAt{};
    std::int64_t Admission = 0;
};

// Joins are LEFT joins so that a document without an author, location, cosigner or parent still
// comes back. The text ends after the joins with a space, and callers append a WHERE clause that
// names the document by the alias d.
constexpr const char* DocumentColumns =
    "SELECT d.ien, d.dfn, d.kind, d.title, COALESCE(d.title_ien, 0), COALESCE(d.author_ien, 0),"
    " COALESCE(a.name, ''), d.written_at, d.status, COALESCE(d.consult_ien, 0), "
    "COALESCE(d.locked_by, 0),"
    " COALESCE(lk.name, ''), d.lock_connection, COALESCE(d.addendum_to, 0), COALESCE(d.id_parent, "
    "0),"
    " COALESCE(d.location_ien, 0), COALESCE(l.name, ''), COALESCE(d.visit_at, ''), "
    "d.visit_category,"
    " COALESCE(d.cosigner_ien, 0), COALESCE(c.name, ''), d.subject, d.images, d.clinproc_code,"
    " COALESCE(d.clinproc_at, ''), d.text, d.unclean, COALESCE(d.entered_at, d.written_at),"
    " COALESCE(d.signed_at, ''), COALESCE(d.cosigned_at, ''),"
    " COALESCE(pt.name, ''), COALESCE(ad.title, ''),"
    " EXISTS (SELECT 1 FROM document x WHERE x.addendum_to = d.ien),"
    " EXISTS (SELECT 1 FROM document x WHERE x.id_parent = d.ien),"
    " d.urgency, COALESCE(d.attending_ien, 0), COALESCE(att.name, ''), COALESCE(d.transcriptionist_ien, 0),"
    " COALESCE(tr.name, ''), COALESCE(d.dictated_at, ''), COALESCE(d.admission_ien, 0)"
    " FROM document d LEFT JOIN user_account a ON a.ien = d.author_ien"
    " LEFT JOIN user_account att ON att.ien = d.attending_ien"
    " LEFT JOIN user_account tr ON tr.ien = d.transcriptionist_ien"
    " LEFT JOIN user_account lk ON lk.ien = d.locked_by LEFT JOIN user_account c ON c.ien = "
    "d.cosigner_ien"
    " LEFT JOIN location l ON l.ien = d.location_ien LEFT JOIN patient pt ON pt.dfn = d.dfn"
    " LEFT JOIN document ad ON ad.ien = d.addendum_to ";

// What the lists read of a document: DocumentColumns in their places, those a list line never
// shows (text, locks, cosigner's name, procedure, entry and signature times) left empty, so that a
// long note's text is not read with its line.
constexpr const char* ListDocumentColumns =
    "SELECT d.ien, d.dfn, d.kind, d.title, COALESCE(d.title_ien, 0), COALESCE(d.author_ien, 0),"
    " COALESCE(a.name, ''), d.written_at, d.status, COALESCE(d.consult_ien, 0), 0, '', NULL,"
    " COALESCE(d.addendum_to, 0), COALESCE(d.id_parent, 0), COALESCE(d.location_ien, 0), COALESCE(l.name, ''),"
    " COALESCE(d.visit_at, ''), d.visit_category, COALESCE(d.cosigner_ien, 0), '', d.subject, d.images, 0, '',"
    " '', 0, '', '', '', COALESCE(pt.name, ''), COALESCE(ad.title, ''),"
    " EXISTS (SELECT 1 FROM document x WHERE x.addendum_to = d.ien),"
    " EXISTS (SELECT 1 FROM document x WHERE x.id_parent = d.ien),"
    " d.urgency, COALESCE(d.attending_ien, 0), '', 0, '', '', COALESCE(d.admission_ien, 0)"
    " FROM document d LEFT JOIN user_account a ON a.ien = d.author_ien"
    " LEFT JOIN location l ON l.ien = d.location_ien LEFT JOIN patient pt ON pt.dfn = d.dfn"
    " LEFT JOIN document ad ON ad.ien = d.addendum_to ";

Document ReadDocument(const SqlRow& r) {
    Document d;
    d.Ien = Number(r, 0);
    d.Dfn = Number(r, 1);
    d.Kind = static_cast<int>(Number(r, 2));
    d.Title = Text(r, 3);
    d.TitleIen = Number(r, 4);
    d.Author = Number(r, 5);
    d.AuthorName = Text(r, 6);
    d.WrittenAt = Text(r, 7);
    d.Status = Text(r, 8);
    d.Consult = Number(r, 9);
    d.LockedBy = Number(r, 10);
    d.LockedByName = Text(r, 11);
    // Read straight from the row, not through Number, so that a null column leaves the optional
    // empty and is not taken for connection 0.
    if (r[12]) d.LockConnection = std::stoll(*r[12]);
    d.AddendumTo = Number(r, 13);
    d.IdParent = Number(r, 14);
    d.Location = Number(r, 15);
    d.LocationName = Text(r, 16);
    d.VisitAt = Text(r, 17);
    d.VisitCategory = Text(r, 18);
    d.Cosigner = Number(r, 19);
    d.CosignerName = Text(r, 20);
    d.Subject = Text(r, 21);
    d.Images = static_cast<int>(Number(r, 22));
    d.ClinProcCode = Number(r, 23);
    d.ClinProcAt = Text(r, 24);
    d.DocText = Text(r, 25);
    d.Unclean = Text(r, 26) == "1";
    d.EnteredAt = Text(r, 27);
    d.SignedAt = Text(r, 28);
    d.CosignedAt = Text(r, 29);
    d.PatientName = Text(r, 30);
    d.AddendumToTitle = Text(r, 31);
    d.HasAddenda = Text(r, 32) == "1";
    d.HasIdChildren = Text(r, 33) == "1";
    d.Urgency = Text(r, 34);
    d.Attending = Number(r, 35);
    d.AttendingName = Text(r, 36);
    d.Transcriptionist = Number(r, 37);
    d.TranscriptionistName = Text(r, 38);
    d.DictatedAt = Text(r, 39);
    d.Admission = Number(r, 40);
    return d;
}

// Looks at neither the chart nor the view rules and returns a document in any status. Calls that
// come here without DocumentParam must make those checks themselves.
std::optional<Document> FindDocument(Store& store, std::int64_t ien) {
    std::vector<SqlRow> rows =
        store.Query(std::string(DocumentColumns) + "WHERE d.ien = ?1", {ien});
    if (rows.empty()) return std::nullopt;
    return ReadDocument(rows[0]);
}

// The clause is pasted into the statement as it stands, so it must be fixed text of the program;
// values belong in params and are bound to ?1, ?2 and so on.
std::vector<Document> QueryDocuments(Store& store, const std::string& where,
                                     std::initializer_list<SqlValue> params) {
    std::vector<Document> documents;
    store.Each(std::string(DocumentColumns) + where, params,
               [&documents](const SqlRow& row) { documents.push_back(ReadDocument(row)); });
    return documents;
}

// The document of parameter `index`, which the user may reach through the patient's chart.
Document DocumentParam(const Request& request, size_t index, Session& session, Store& store,
                       const HostNow& clock) {
    std::int64_t ien = NumberParam(request, index);
    std::optional<Document> document = FindDocument(store, ien);
    if (!document)
        throw ParamError(request.Name + ": there is no document " + std::to_string(ien) + ".");
    // The patient is known only from the document's row, hence the read before the check. This
    // settles access to the chart alone; whether the user may view, edit or sign the document is
    // for the caller to ask with the refusal functions below.
    RequireChartAccess(store, session, document->Dfn, clock);
    return *document;
}

// With unsignedOnly the bound ?3 is 1, so the row must have no signing time. Without it ?3 is 0,
// the first half of the OR holds, and a signer who has signed already counts too.
bool IsAdditionalSigner(Store& store, const Document& d, std::int64_t user, bool unsignedOnly) {
    return store
        .QueryValue(
            "SELECT 1 FROM additional_signer WHERE document_ien = ?1 AND user_ien = ?2"
            " AND (?3 = 0 OR signed_at IS NULL)",
            {d.Ien, user, static_cast<std::int64_t>(unsignedOnly)})
        .has_value();
}

// ---- Who may do what: nothing when allowed, else the reason

std::optional<std::string> ViewRefusal(const Document& d, std::int64_t user) {
    // Removed states come first, so they refuse the author as well. For an unsigned note by user 5
    // with cosigner 9, users 5 and 9 may read it and user 7 gets the last reason.
    if (d.Status == "DELETED") return "This document has been deleted.";
    if (d.Status == "RETRACTED") return "This document has been retracted and may not be viewed.";
    if (AuthorsOwn(d.Status) && d.Author != user && d.Cosigner != user)
        return "An unsigned document may be viewed only by its author.";
    return std::nullopt;
}

// The right to edit moves with the status: the author holds it until signing, then the expected
// cosigner while the note is UNCOSIGNED, and after that nobody does. An author who has signed is
// therefore refused here, which is why UpdateRecord has a separate rule for changing the cosigner.
std::optional<std::string> EditRefusal(const Document& d, std::int64_t user) {
    if (Gone(d.Status)) return "This document has been deleted.";
    if (AuthorsOwn(d.Status))
        return d.Author == user
                   ? std::nullopt
                   : std::optional<std::string>("Only the author may edit an unsigned document.");
    if (d.Status == "UNCOSIGNED")
        return d.Cosigner == user ? std::nullopt
                                  : std::optional<std::string>(
                                        "Only the expected cosigner may edit this document.");
    return "A signed document may not be edited; make an addendum instead.";
}

// Lets the author through whether the note is signed or not. DeleteRecord then chooses between
// removing and retracting it and asks for the lock and, on a signed note, the reason.
std::optional<std::string> DeleteRefusal(const Document& d, std::int64_t user) {
    if (Gone(d.Status)) return "This document has already been deleted.";
    if (d.Author != user) return "Only the author may delete this document.";
    return std::nullopt;
}

// The view rule is asked first, so a reader who may not see the note learns that and not its
// state. Refusing an addendum as parent keeps addenda one level deep, which DocumentBody relies
// on: it prints a document's addenda without looking for addenda of those.
std::optional<std::string> AddendumRefusal(const Document& d, std::int64_t user) {
    if (auto view = ViewRefusal(d, user)) return view;
    if (d.AddendumTo != 0) return "An addendum may not be added to an addendum.";
    if (!Signed(d.Status)) return "An addendum may be made only to a signed document.";
    return std::nullopt;
}

std::optional<std::string> SignersRefusal(const Document& d, std::int64_t user) {
    if (Gone(d.Status)) return "This document has been deleted.";
    if (d.Author != user && d.Cosigner != user)
        return "Only the author or the expected cosigner may identify additional signers.";
    return std::nullopt;
}

// Covers the author's signature and that of an additional signer. The expected cosigner of an
// UNCOSIGNED note is not handled here: SignRecord sends that case to CosignRefusal.
std::optional<std::string> SignRefusal(Store& store, const Document& d, std::int64_t user) {
    if (d.Status == "UNRELEASED") return "This summary is a draft: release it before it is signed.";
    if (d.Status == "UNVERIFIED") return "This summary waits for the admissions office to verify it.";
    if (d.Status == "UNSIGNED")
        return d.Author == user
                   ? std::nullopt
                   : std::optional<std::string>("Only the author may sign this document.");
    // The signer table is asked only about signed documents, so an additional signer has to wait
    // for the author. Once the signer's row has a signing time it no longer matches, and a second
    // attempt ends at the last line.
    if (Signed(d.Status) && IsAdditionalSigner(store, d, user, true)) return std::nullopt;
    if (Gone(d.Status)) return "This document has been deleted.";
    return "You are not asked to sign this document.";
}

std::optional<std::string> CosignRefusal(const Document& d, std::int64_t user) {
    if (d.Status != "UNCOSIGNED") return "This document does not wait for a cosignature.";
    if (d.Cosigner != user) return "Only the expected cosigner may cosign this document.";
    return std::nullopt;
}

// Action names are matched exactly. An unknown one is an error of the caller and throws, while a
// forbidden one comes back as a reason. The answer informs the client; the calls that edit, sign
// or delete apply the same rules again when they run.
std::optional<std::string> ActionRefusal(Store& store, const Document& d, std::int64_t user,
                                         const std::string& action) {
    if (action == "VIEW" || action == "PRINT RECORD") return ViewRefusal(d, user);
    if (action == "EDIT RECORD") return EditRefusal(d, user);
    if (action == "DELETE RECORD") return DeleteRefusal(d, user);
    if (action == "MAKE ADDENDUM") return AddendumRefusal(d, user);
    if (action == "IDENTIFY SIGNERS") return SignersRefusal(d, user);
    if (action == "SIGNATURE") return SignRefusal(store, d, user);
    if (action == "COSIGNATURE") return CosignRefusal(d, user);
    throw ParamError("DNX AUTHORIZATION: \"" + action + "\" is not an action on documents.");
}

// ---- Locks

// A lock names the connection that holds it, tagged with this run of the host, so that a lock a
// store kept from an earlier run (whose connection is gone) is no lock.
constexpr std::int64_t ConnectionsPerRun = 1'000'000;

// Drawn once, at the first call, and kept for the life of the process; the initialisation of a
// local static runs once even with several threads. The result lies between 1 and 2,000,000,000,
// so multiplied by ConnectionsPerRun it still fits a 64-bit number.
std::int64_t HostRun() {
    static const std::int64_t run = [] {
        std::random_device random;
        return static_cast<std::int64_t>(random() % 2'000'000'000u) + 1;
    }();
    return run;
}

// With run 7 and connection 42 the number is 7000042, and dividing it by 1,000,000 gives the run
// back. This needs connection numbers below 1,000,000, or a lock would read as one of another run.
// The same number keys the pages of a text being saved.
std::int64_t LockOwner(const Session& session) {
    return HostRun() * ConnectionsPerRun + session.Connection;
}

// User and connection must both match, so a second session of the same user does not hold the lock
// and cannot save with it.
bool HoldsLock(const Document& d, const Session& session) {
    return d.LockedBy == SessionUser(session) && d.LockConnection &&
           *d.LockConnection == LockOwner(session);
}

std::optional<std::string> LockRefusal(const Document& d, const Session& session) {
    if (d.LockedBy == 0 || HoldsLock(d, session)) return std::nullopt;
    // held by a connection of an earlier run of the host
    if (d.LockConnection && *d.LockConnection / ConnectionsPerRun != HostRun()) return std::nullopt;
    // By here the lock is neither the caller's own nor from an earlier run, so another user's name
    // on it means that someone is at work. What gets past the next test as well is the user's own
    // lock without a connection, which may be taken over.
    if (d.LockedBy != SessionUser(session)) return d.LockedByName + " is editing this document.";
    // the user's own lock of a session that still runs
    if (d.LockConnection) return "You are editing this document in another session.";
    return std::nullopt;
}

// Overwrites whatever lock is there. LockRecord asks LockRefusal first, and the create calls lock
// a row they have just inserted; both do it inside a transaction.
void TakeLock(Store& store, std::int64_t ien, const Session& session) {
    store.Execute("UPDATE document SET locked_by = ?2, lock_connection = ?3 WHERE ien = ?1",
                  {ien, SessionUser(session), LockOwner(session)});
}

// ---- Titles and cosignature rules

struct Title {
    std::int64_t Ien = 0;
    std::string Name{};
    std::string PrintName{};
    // CreateRecord chooses by this between the note and the summary path and refuses classes other
    // than those two.
    std::int64_t Class = 0;
    // Consult, ClinProc and Surgery are the marks by which TitlesOfClass sorts titles into
    // classes. IdChild allows a note of the title under an interdisciplinary parent. OnePerVisit
    // counts by visit for a note and by admission for a summary.
    bool Consult = false, Flag = false, ClinProc = false, Surgery = false, IdChild = false,
         OnePerVisit = false;
    std::string Boilerplate{};
    // Read for discharge summaries only: DocumentParameters reports both, and UpdateRecord sends a
    // saved summary to UNVERIFIED when verification is required.
    bool RequireRelease = false, RequireVerification = false;
};

std::optional<Title> FindTitle(Store& store, std::int64_t ien) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT ien, name, print_name, class, consult, flag, clinproc, surgery, id_child, "
        "one_per_visit, boilerplate, require_release, require_verification"
        " FROM note_title WHERE ien = ?1",
        {ien});
    // every addendum carries the addendum title, which is no title one picks from the lists
    if (rows.empty() && ien == AddendumTitle) return Title{AddendumTitle, "ADDENDUM", "Addendum", AddendumTitle};
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    // The values fill the struct by position, so the SELECT and the members of Title must keep one
    // order. The flags are all bool, so a new member put between them would shift the others
    // without a compile error.
    return Title{Number(r, 0),      Text(r, 1),        Text(r, 2),        Number(r, 3),
                 Text(r, 4) == "1", Text(r, 5) == "1", Text(r, 6) == "1", Text(r, 7) == "1",
                 Text(r, 8) == "1", Text(r, 9) == "1", Text(r, 10), Text(r, 11) == "1", Text(r, 12) == "1"};
}

// An unknown number throws, so callers can use the result without a check. A rule that forbids a
// known title is instead answered as "0^" and the reason.
Title TitleParam(const Request& request, size_t index, Store& store) {
    std::int64_t ien = NumberParam(request, index);
    std::optional<Title> title = FindTitle(store, ien);
    if (!title)
        throw ParamError(request.Name + ": there is no note title " + std::to_string(ien) + ".");
    return *title;
}

// One membership in a class that needs a cosigner is enough, whatever other classes the person
// belongs to.
bool ClassNeedsCosigner(Store& store, std::int64_t user) {
    return store
        .QueryValue(
            "SELECT 1 FROM doc_user_class_member m JOIN doc_user_class c ON c.ien = m.class_ien"
            " WHERE m.user_ien = ?1 AND c.needs_cosigner = 1",
            {user})
        .has_value();
}

// There are two ways to need a cosigner: through a class that needs one for every title, or
// through a class listed for this title. A person in class 4, which does not need one in general,
// still needs one for title 30 when the table pairs 30 with 4.
bool TitleNeedsCosigner(Store& store, std::int64_t title, std::int64_t user) {
    return ClassNeedsCosigner(store, user) ||
           store
               .QueryValue(
                   "SELECT 1 FROM title_cosign_class t JOIN doc_user_class_member m ON m.class_ien "
                   "= t.class_ien"
                   " WHERE t.title_ien = ?1 AND m.user_ien = ?2",
                   {title, user})
               .has_value();
}

// ---- List lines

std::string VisitText(const Document& d) {
    // The two halves are the shown text and the date-time for the program. Without a visit the
    // separator stays, so that a reader still finds two pieces.
    if (d.VisitAt.empty()) return ";";
    return std::string(d.VisitCategory == "H" ? "Adm: " : "Vis: ") + ShortTime(d.VisitAt) + ";" +
           StoreToWQ(d.VisitAt);
}

// "+" stands for addenda, "<" for interdisciplinary entries below the note and ">" for a note that
// is itself an entry, always in this order. A parent that has both addenda and entries gets "+<".
std::string ChildrenMark(const Document& d) {
    std::string mark;
    if (d.HasAddenda) mark += "+";
    if (d.HasIdChildren) mark += "<";
    if (d.IdParent != 0) mark += ">";
    return mark;
}

// An addendum shows the title its parent has now, read by the join, and not the copy in its own
// row.
std::string ShownTitle(const Document& d) {
    if (d.AddendumTo == 0) return d.Title;
    return "Addendum to " + d.AddendumToTitle;
}

std::string ListLine(const Document& d) {
    std::string pkg = d.Consult ? std::to_string(d.Consult) + ";" + ConsultRoot : "";
    // An addendum's parent wins over an interdisciplinary one. The parentOf function of
    // DocumentsByContext chooses the same way, so the number in the line agrees with the place of
    // the line in the tree.
    std::int64_t parent = d.AddendumTo ? d.AddendumTo : d.IdParent;
    // The client finds these by position: the note's date is piece 3, the status piece 7, a
    // summary's "Dis:" date piece 9 and the parent piece 14. The last piece is empty, so every
    // line ends in "^". A name or subject holding "^" would shift what follows it, which is why
    // ReadFields refuses one in a subject.
    const std::array<std::string, 15> pieces = {
        std::to_string(d.Ien),
        ShownTitle(d),
        StoreToWQ(d.WrittenAt),
        d.PatientName,
        std::to_string(d.Author) + ";" + d.AuthorName + ";" + d.AuthorName,
        d.LocationName,
        Lower(d.Status),
        VisitText(d),
        d.Kind == DischargeSummaryKind ? "Dis: " + ShortTime(d.WrittenAt) + ";" + StoreToWQ(d.WrittenAt) : "",
        pkg,
        std::to_string(d.Images),
        d.Subject,
        ChildrenMark(d),
        parent ? std::to_string(parent) : "",
        ""};
    // One character per piece covers the 14 separators, so the line is built with a single
    // allocation. That matters for lists of many documents.
    size_t size = pieces.size();
    for (const std::string& piece : pieces) size += piece.size();
    std::string line;
    line.reserve(size);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) line += '^';
        line += pieces[i];
    }
    return line;
}

// A patient's documents as the lists read them, each with its list line, kept by the store until
// it is next written: the lists are asked for again at every patient change and view.
struct ListedDocuments {
    // Lines[i] belongs to Rows[i]. Both are filled once, in KeptListDocuments, and then handed out
    // as const, so the pairing and the addresses of the rows hold as long as the object is kept.
    std::vector<Document> Rows;
    std::vector<std::string> Lines;

    // The row is recognised by its address, not by its number: only a reference into Rows finds
    // its line. A parent that DocumentsByContext read separately gives nullptr, and its line is
    // then built on the spot.
    const std::string* LineOf(const Document& d) const {
        if (Rows.empty() || &d < Rows.data() || &d >= Rows.data() + Rows.size()) return nullptr;
        return &Lines[static_cast<size_t>(&d - Rows.data())];
    }
};

// The documents of the patient, or only those whose author (column "author_ien") or cosigner
// ("cosigner_ien") is the person.
std::shared_ptr<const ListedDocuments> KeptListDocuments(Store& store, std::int64_t dfn, const char* personColumn,
                                                         std::int64_t person, bool summaries) {
    // Kind 18 is in neither set, so surgery reports do not appear in these lists. personColumn is
    // pasted into the statement and must be one of the fixed column names, or null for all
    // documents of the patient.
    const std::string where = std::string(summaries ? "WHERE d.dfn = ?1 AND d.kind = 12" : "WHERE d.dfn = ?1 AND d.kind IN (10, 15)") +
                              (personColumn ? std::string(" AND d.") + personColumn + " = ?2" : std::string());
    // The clause is part of the key because it carries the kinds and the person's column. With
    // numbers alone, the author's list and the cosigner's list of the same person would share one
    // entry.
    const std::string key = "document list " + where + "\n" + std::to_string(dfn) + "\n" + std::to_string(person);
    return store.Kept<ListedDocuments>(key, [&] {
        ListedDocuments listed;
        auto take = [&listed](const SqlRow& row) { listed.Rows.push_back(ReadDocument(row)); };
        // Without a person's column the statement has no ?2, so only the patient is bound.
        if (personColumn) store.Each(std::string(ListDocumentColumns) + where, {dfn, person}, take);
        else store.Each(std::string(ListDocumentColumns) + where, {dfn}, take);
        listed.Lines.reserve(listed.Rows.size());
        // The lines are made after all the rows are in. Every later use of the kept list then
        // copies a finished line and does not format its dates again.
        for (const Document& d : listed.Rows) listed.Lines.push_back(ListLine(d));
        return listed;
    });
}

// ---- Titles and boilerplate

// The document classes below progress notes that the consults and surgery tabs write in. The demo
// keeps their titles among the progress note titles, marked by kind; a class's titles are those of
// its kind. The non-O.R. procedure report titles are surgery titles filed in their own class.
constexpr std::int64_t ConsultsClass = 15, ClinProcClass = 16, SurgicalReportsClass = 17, NonORReportsClass = 18;

// Which titles belong to the class ?2: those of a kind, or for any other class those filed in it.
const std::string TitlesOfClass = "CASE ?2 WHEN " + std::to_string(ConsultsClass) + " THEN t.consult = 1 WHEN " +
                                  std::to_string(ClinProcClass) + " THEN t.clinproc = 1 WHEN " +
                                  std::to_string(SurgicalReportsClass) + " THEN t.surgery = 1 AND t.class <> " +
                                  std::to_string(NonORReportsClass) + " ELSE t.class = ?2 END";

Reply ConsultsClassIen(const Request&, Session&, Store&) { return Reply::Text(std::to_string(ConsultsClass)); }
Reply ClinProcClassIen(const Request&, Session&, Store&) { return Reply::Text(std::to_string(ClinProcClass)); }
// A class name the demo does not know is class 0, which holds no titles.
Reply SurgeryClassIen(const Request& request, Session&, Store&) {
    const std::string& name = LiteralParam(request, 0);
    if (name == "SURGICAL REPORTS") return Reply::Text(std::to_string(SurgicalReportsClass));
    if (name == "PROCEDURE REPORT (NON-O.R.)") return Reply::Text(std::to_string(NonORReportsClass));
    return Reply::Text("0");
}

// The user's rows of the class ?2 (user ?1): those kept under it; for the consults, procedures and
// surgery classes, whose titles are progress note titles of a kind, the progress note rows of that
// kind until the user keeps a list of the class's own.
const std::string PersonalRowsOfClass =
    "(p.class_ien = ?2 OR (?2 IN (" + std::to_string(ConsultsClass) + ", " + std::to_string(ClinProcClass) + ", " +
    std::to_string(SurgicalReportsClass) + ") AND p.class_ien = " + std::to_string(ProgressNoteClass) +
    " AND NOT EXISTS (SELECT 1 FROM personal_title q WHERE q.user_ien = ?1 AND q.class_ien = ?2))) AND " +
    TitlesOfClass;

// The shared clause expects the user as ?1, the class as ?2, the alias p for the personal rows and
// t for the titles, so this statement has to keep all four. The order is the user's own, with the
// name deciding between equal positions.
std::vector<SqlRow> PersonalRows(Store& store, std::int64_t user, std::int64_t documentClass) {
    return store.Query("SELECT t.ien, t.name, p.is_default, p.position FROM personal_title p"
                       " JOIN note_title t ON t.ien = p.title_ien"
                       " WHERE p.user_ien = ?1 AND " + PersonalRowsOfClass + " ORDER BY p.position, t.name",
                       {user, documentClass});
}

Reply PersonalTitles(const Request& request, Session&, Store& store) {
    std::int64_t user = NumberParam(request, 0);
    std::int64_t documentClass = NumberParam(request, 1);
    std::vector<std::string> lines, dflt;
    // Every title gives an "i" line, and the default is repeated as a "d" line after all of them.
    // With titles 5 and 9, 9 being the default, the reply holds i5, i9 and d9.
    for (const SqlRow& row : PersonalRows(store, user, documentClass)) {
        lines.push_back("i" + Text(row, 0) + "^" + Text(row, 1));
        if (Text(row, 2) == "1") dflt.push_back("d" + Text(row, 0) + "^" + Text(row, 1));
    }
    lines.insert(lines.end(), dflt.begin(), dflt.end());
    return Reply::Lines(lines);
}

// A class's titles, paged, as the personal lists take them (the consults and procedures classes by
// their marks).
Reply LongListOfTitles(const Request& request, Session&, Store& store) {
    std::int64_t documentClass = NumberParam(request, 0);
    const std::string startFrom = OptionalLiteral(request, 1);
    int direction = DirectionParam(request, 2);
    const std::string idOnly = OptionalLiteral(request, 3);
    if (!idOnly.empty() && idOnly != "1")
        throw ParamError("DNX LONG LIST OF TITLES: parameter 4 must be 1 or absent.");
    std::vector<ListRow> rows;
    // The class has to be bound as ?2 because the shared clause TitlesOfClass is written for that
    // number; the entry mark takes ?1. An empty mark switches its condition off and lists all
    // titles of the class.
    for (const SqlRow& row : store.Query(
             "SELECT t.ien, t.name FROM note_title t WHERE " + TitlesOfClass + " AND (?1 = '' OR t.id_child = 1)",
             {idOnly, documentClass}))
        rows.push_back({Upper(Text(row, 1)), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// ---- The options' document titles: the classes a user keeps titles for, his ordered titles of a
// class and its default

Reply DocumentClasses(const Request&, Session&, Store&) {
    return Reply::Lines({std::to_string(ProgressNoteClass) + "^PROGRESS NOTES", "244^DISCHARGE SUMMARY",
                         std::to_string(ClinProcClass) + "^CLINICAL PROCEDURES"});
}

// ien ^ name ^ position, the position padded so that the lines sort by it as text
Reply UserTitlesOfClass(const Request& request, Session& session, Store& store) {
    const std::int64_t documentClass = NumberParam(request, 0);
    std::vector<std::string> lines;
    int position = 0;
    for (const SqlRow& row : PersonalRows(store, SessionUser(session), documentClass)) {
        // Positions are counted anew from 1, so gaps in the stored ones do not show. The seventh
        // title gets "0007"; a number of more than four digits would go out unpadded.
        std::string order = std::to_string(++position);
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + std::string(order.size() < 4 ? 4 - order.size() : 0, '0') + order);
    }
    return Reply::Lines(lines);
}

// Reads the same rows as the list, fallback included: a user without a consults list of his own
// gets his default progress note title here if that is a consult title.
Reply UserTitleDefault(const Request& request, Session& session, Store& store) {
    const std::int64_t documentClass = NumberParam(request, 0);
    for (const SqlRow& row : PersonalRows(store, SessionUser(session), documentClass))
        if (Text(row, 2) == "1") return Reply::Text(Text(row, 0));
    return Reply::Text("0");
}

// class, default title (0 for none), the titles in the user's order (piece 1 each); replaces the
// user's list of that class only.
Reply SaveUserTitles(const Request& request, Session& session, Store& store) {
    const std::int64_t documentClass = NumberParam(request, 0);
    const std::string dflt = OptionalLiteral(request, 1);
    if (!dflt.empty() && dflt != "-1" && !IsWholeNumber(dflt))
        throw ParamError(request.Name + ": the default title must be a title's number.");
    const std::int64_t defaultTitle = dflt.empty() || dflt == "-1" ? 0 : std::stoll(dflt);
    std::vector<std::int64_t> titles;
    // A missing list counts as an empty one and clears the class. A default sent with it is then
    // refused below, since it is on no list.
    if (request.Params.size() > 2)
        for (const auto& [subscript, line] : request.Params[2].List) {
            const std::string ien = Piece(line, '^', 1);
            // At most 15 digits are let through, which keeps std::stoll within the range of a
            // 64-bit number.
            if (ien.empty() || !IsWholeNumber(ien) || ien.size() > 15)
                throw ParamError(request.Name + ": \"" + line + "\" names no title.");
            const std::int64_t title = std::stoll(ien);
            // The title must belong to the class by the same clause that later reads the list; one
            // that did not would be stored and then never shown.
            if (!store.QueryValue("SELECT 1 FROM note_title t WHERE t.ien = ?1 AND " + TitlesOfClass, {title, documentClass}))
                throw ParamError(request.Name + ": title " + ien + " is not of class " + std::to_string(documentClass) + ".");
            // A title sent twice keeps its first place and is stored once.
            if (std::find(titles.begin(), titles.end(), title) == titles.end()) titles.push_back(title);
        }
    if (defaultTitle != 0 && std::find(titles.begin(), titles.end(), defaultTitle) == titles.end())
        throw ParamError(request.Name + ": the default title is not on the list.");
    const std::int64_t user = SessionUser(session);
    // All checks are done before this point, so a bad line leaves the old list alone. The delete
    // and the inserts share a transaction because the list is replaced as a whole, and a failure
    // halfway must not leave a part of it.
    Store::Transaction transaction(store);
    // For the consults, procedures and surgical reports classes an empty new list leaves no rows
    // of the class, and PersonalRowsOfClass then falls back to the progress note rows of that
    // kind.
    store.Execute("DELETE FROM personal_title WHERE user_ien = ?1 AND class_ien = ?2", {user, documentClass});
    std::int64_t position = 0;
    for (std::int64_t title : titles)
        store.Execute("INSERT INTO personal_title (user_ien, class_ien, position, title_ien, is_default)"
                      " VALUES (?1, ?2, ?3, ?4, ?5)",
                      {user, documentClass, ++position, title, std::int64_t{title == defaultTitle ? 1 : 0}});
    transaction.Commit();
    return Reply::Text("1");
}

Reply PrintName(const Request& request, Session&, Store& store) {
    Title title = TitleParam(request, 0, store);
    return Reply::Text(title.PrintName.empty() ? title.Name : title.PrintName);
}

struct Visit {
    std::int64_t Location = 0;
    std::string At{};  // store time
    // Empty or a single character. "H" marks a hospital stay: VisitText shows it as "Adm:", and
    // CreateSummary accepts only such a visit as the source of the admission time.
    std::string Category{};
};

// "location;WQ date-time;category"; an empty visit string is no visit.
std::optional<Visit> VisitParam(const Request& request, size_t index, Store& store) {
    const std::string text = OptionalLiteral(request, index);
    if (text.empty()) return std::nullopt;
    const std::string location = Piece(text, ';', 1), at = Piece(text, ';', 2),
                      category = Piece(text, ';', 3);
    std::optional<LocalTime> time = ParseWQ(at);
    // The location is tested for being a number before it is converted below, and the date-time
    // must have parsed. The category may be left out but not be longer than one character.
    if (!IsWholeNumber(location) || !time || category.size() > 1)
        throw ParamError(request.Name + ": \"" + text + "\" is not a visit.");
    // Checked here so that a note is not stored at a location the store does not have.
    if (!store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {std::stoll(location)}))
        throw ParamError(request.Name + ": there is no location " + location + ".");
    return Visit{std::stoll(location), StoreTime(*time), category};
}

Reply Boilerplate(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Title title = TitleParam(request, 0, store);
    std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<PatientRecord> patient = FindPatient(store, dfn);
    if (!patient)
        throw ParamError("DNX LOAD BOILERPLATE TEXT: there is no patient " + std::to_string(dfn) +
                         ".");
    std::optional<Visit> visit = VisitParam(request, 2, store);
    // Without a visit the location name is empty, and the boilerplate is resolved with that empty
    // name; a missing visit is not an error for this call.
    std::string location =
        visit ? store.QueryValue("SELECT name FROM location WHERE ien = ?1", {visit->Location})
                    .value_or("")
              : "";
    std::vector<std::string> lines;
    // Each line is resolved by itself, with the patient, the day, the location and the user as its
    // context. An object can therefore not start on one line and end on the next.
    for (const std::string& line : TextLines(title.Boilerplate))
        lines.push_back(ResolveObjects(line, ObjectContext{*patient, store, clock.Today(), location, SessionUser(session)}));
    return Reply::Lines(lines);
}

Reply Flagged(bool value) {
    return Reply::Text(value ? "1" : "0");
}

Reply IsConsultTitle(const Request& request, Session&, Store& store) {
    return Flagged(TitleParam(request, 0, store).Consult);
}
Reply IsFlagTitle(const Request& request, Session&, Store& store) {
    return Flagged(TitleParam(request, 0, store).Flag);
}
Reply IsClinProcTitle(const Request& request, Session&, Store& store) {
    return Flagged(TitleParam(request, 0, store).ClinProc);
}

// Looks at the title only, for a note not yet written. AttachRefusal asks the same flag of an
// existing note along with the rules on its author, state and entries.
Reply CanLink(const Request& request, Session&, Store& store) {
    if (TitleParam(request, 0, store).IdChild) return Reply::Text("1");
    return Reply::Text("0^A note of this title may not be an interdisciplinary entry.");
}

// ---- Preferences and rules

Reply PersonalPreferences(const Request& request, Session&, Store& store) {
    std::int64_t user = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query(
        "SELECT COALESCE(location_ien, ''), sort_by, sort_order, ask_subject, "
        "COALESCE(cosigner_ien, ''), max_notes"
        " FROM doc_preference WHERE user_ien = ?1",
        {user});
    // The same ten pieces as the line below: the sort field in piece 3, its direction in 4, the
    // subject question in 8, the cosigner in 9 and the limit in 10. If a piece is added, both
    // lines need it.
    if (rows.empty()) return Reply::Text(std::to_string(user) + "^^R^D^^^^0^^0");
    const SqlRow& r = rows[0];
    return Reply::Text(std::to_string(user) + "^" + Text(r, 0) + "^" + Text(r, 1) + "^" +
                       Text(r, 2) + "^^^^" + Text(r, 3) + "^" + Text(r, 4) + "^" + Text(r, 5));
}

// (title, 0, person[, date]), (0, document, person[, date]) or (class, 0 / type, person[, date]).
Reply RequiresCosignature(const Request& request, Session&, Store& store) {
    std::int64_t first = NumberParam(request, 0, true);
    std::int64_t second = NumberParam(request, 1, true);
    std::int64_t person = NumberParam(request, 2);
    if (request.Params.size() > 3)
        WQParam(request, 3);  // the date of the rule; every rule here holds always
    // A title with this number wins over a class with the same number. Only when no title has it
    // is the value read as a class further down.
    if (first > 0 && FindTitle(store, first))
        return Flagged(TitleNeedsCosigner(store, first, person));
    if (first == 0 && second > 0)
        if (std::optional<Document> document = FindDocument(store, second))
            return Flagged(TitleNeedsCosigner(store, document->TitleIen, person));
    const std::int64_t documentClass = first > 0 ? first : second;
    // For the progress note class no title is known yet, so only the person's user classes count.
    // Any other class number, that of discharge summaries included, answers 0 here; their cosigner
    // rules apply once a title is asked about.
    if (documentClass == ProgressNoteClass) return Flagged(ClassNeedsCosigner(store, person));
    return Flagged(false);
}

Reply Authorization(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // The reason travels in piece 2 after "0", and "1" stands alone. The rules are asked for the
    // session's user, not for a person named in the call.
    std::optional<std::string> refusal =
        ActionRefusal(store, d, SessionUser(session), LiteralParam(request, 1));
    return Reply::Text(refusal ? "0^" + *refusal : "1");
}

Reply HasAuthorSigned(const Request& request, Session& session, Store& store,
                      const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // the author about to sign is not asked whether the author has signed
    const std::int64_t user = NumberParam(request, 1);
    // Any other user gets "1" only when the note has left UNSIGNED and carries a signing time, so
    // a draft summary, which has no such time, answers 0.
    return Flagged(d.Author == user || (d.Status != "UNSIGNED" && !d.SignedAt.empty()));
}

Reply WhichSignatureAction(const Request& request, Session& session, Store& store,
                           const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // The same test as the one that sets cosign in SignRecord. If they differed, the client would
    // announce one kind of signature and the host would record the other.
    return Reply::Text(d.Status == "UNCOSIGNED" && d.Cosigner == SessionUser(session)
                           ? "COSIGNATURE"
                           : "SIGNATURE");
}

Reply JustifyDelete(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // True for just the states in which DeleteRecord insists on a reason, UNCOSIGNED among them.
    return Flagged(Signed(DocumentParam(request, 0, session, store, clock).Status));
}

Reply CanChangeCosigner(const Request& request, Session& session, Store& store,
                        const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // These are the states in which UpdateRecord lets the author change the cosigner alone, so the
    // answer here and the later save agree. A summary held as a draft or waiting for verification
    // is told no.
    if (d.Status != "UNSIGNED" && d.Status != "UNCOSIGNED")
        return Reply::Text("0^The expected cosigner of this document can no longer change.");
    if (d.Author != SessionUser(session))
        return Reply::Text("0^Only the author may change the expected cosigner.");
    // a note that needs no cosignature has no cosigner to change
    if (d.Cosigner == 0 && !TitleNeedsCosigner(store, d.TitleIen, d.Author))
        return Reply::Text("0^This document does not need a cosigner.");
    return Reply::Text("1");
}

Reply WasThisSaved(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Flagged(!DocumentParam(request, 0, session, store, clock).Unclean);
}

Reply CheckText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // Blanks, tabs, line ends and other control characters do not count, so a text made of empty
    // lines answers 0 like no text at all.
    bool visible =
        std::any_of(d.DocText.begin(), d.DocText.end(), [](char c) { return c > ' ' && c != 127; });
    return Flagged(visible);
}

// The document's title (or, when there is no such document, the title itself) allows one note per
// visit and the patient has one at the visit.
Reply OneVisitNote(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t ien = NumberParam(request, 0);
    std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<Visit> visit = VisitParam(request, 2, store);
    std::optional<Document> document = FindDocument(store, ien);
    // The first parameter is tried as a document number first and taken as a title number only
    // when no document has it.
    std::int64_t titleIen = document ? document->TitleIen : ien;
    std::optional<Title> title = FindTitle(store, titleIen);
    if (!title || !title->OnePerVisit || !visit) return Flagged(false);
    // The document itself is left out of the search, or it would count as its own duplicate. For a
    // title the excluded number is 0. The visit must agree in location and in its exact stored
    // time, and removed notes do not block a new one.
    return Flagged(
        store
            .QueryValue(
                "SELECT 1 FROM document WHERE dfn = ?1 AND title_ien = ?2 AND location_ien = ?3"
                " AND visit_at = ?4 AND status NOT IN ('DELETED', 'RETRACTED') AND ien <> ?5",
                {dfn, titleIen, visit->Location, visit->At, document ? document->Ien : 0})
            .has_value());
}

// The patient's number of progress notes the tab shows in its caption: signed or not, children
// counted, removed ones not.
Reply NoteTotal(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // Only kind 10 is counted. A note that names a consult has kind 15 and is left out here,
    // although DocumentsByContext lists it among the progress notes.
    std::optional<std::string> count = store.QueryValue(
        "SELECT COUNT(*) FROM document WHERE dfn = ?1 AND kind = 10 AND status NOT IN ('DELETED', 'RETRACTED')",
        {dfn});
    return Reply::Text(count.value_or("0"));
}

Reply UserInactive(const Request& request, Session&, Store& store) {
    std::int64_t user = NumberParam(request, 0);
    // The left join gives a person without a sign-on row the value 0, which counts as active. No
    // row at all means that there is no such person, and that is an error, not an answer.
    std::optional<std::string> disabled = store.QueryValue(
        "SELECT COALESCE(c.disabled, 0) FROM user_account u LEFT JOIN user_code c ON c.user_ien = "
        "u.ien WHERE u.ien = ?1",
        {user});
    if (!disabled)
        throw ParamError("DNX USER INACTIVE?: there is no person " + std::to_string(user) + ".");
    return Flagged(*disabled == "1");
}

// ---- Lookups on one document

Reply DocumentTitle(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    return Reply::Text(std::to_string(d.AddendumTo ? AddendumTitle : d.TitleIen));
}

Reply NoteVisit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // With a visit the reply has the form that VisitParam reads, location;date-time;category, so a
    // client can send it back when it creates a note.
    if (d.VisitAt.empty()) return Reply::Text("");
    return Reply::Text(std::to_string(d.Location) + ";" + StoreToWQ(d.VisitAt) + ";" +
                       d.VisitCategory);
}

Reply GetRequest(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // The same form that ReadFields accepts for field 1405, which lets the value be passed on as
    // it is.
    return Reply::Text(d.Consult ? std::to_string(d.Consult) + ";" + ConsultRoot : "");
}

Reply ListBoxItem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Text(ListLine(DocumentParam(request, 0, session, store, clock)));
}

// Works from the Document it is given and reads only the additional signers from the store. The
// order is fixed: the author, the cosigner, then the additional signers by name.
void AddSignatureBlock(std::vector<std::string>& lines, Store& store, const Document& d) {
    if (!d.SignedAt.empty())
        lines.push_back("/es/ " + d.AuthorName + "  Signed: " + ShortTime(d.SignedAt));
    // Shown only while the cosignature is open. An unsigned note that already has a cosigner gets
    // no line here; the name then appears in the heading of DocumentBody.
    if (d.Cosigner && d.Status == "UNCOSIGNED")
        lines.push_back("Expected cosigner: " + d.CosignerName);
    if (!d.CosignedAt.empty())
        lines.push_back("/es/ " + d.CosignerName + "  Cosigned: " + ShortTime(d.CosignedAt));
    for (const SqlRow& row :
         store.Query("SELECT u.name, COALESCE(s.signed_at, '') FROM additional_signer s"
                     " JOIN user_account u ON u.ien = s.user_ien WHERE s.document_ien = ?1"
                     " ORDER BY u.name",
                     {d.Ien}))
        lines.push_back(Text(row, 1).empty()
                            ? "Receipt acknowledgement expected from: " + Text(row, 0)
                            : "/es/ " + Text(row, 0) + "  Signed: " + ShortTime(Text(row, 1)));
}

// Does not ask whether the user may view the document itself: DetailedDisplay, PrintRecord and
// WinPrintNote do that before anything is shown. The user is passed in for the addenda, which have
// authors and states of their own.
std::vector<std::string> DocumentBody(Store& store, const Document& d, std::int64_t user) {
    std::vector<std::string> lines = {
        "LOCAL TITLE: " + ShownTitle(d),
        "DATE OF NOTE: " + ShortTime(d.WrittenAt) + "    ENTRY DATE: " + ShortTime(d.EnteredAt),
        "      AUTHOR: " + d.AuthorName + "    EXP COSIGNER: " + d.CosignerName,
        "     URGENCY:     STATUS: " + d.Status};
    if (!d.Subject.empty()) lines.push_back("     SUBJECT: " + d.Subject);
    lines.push_back("");
    for (const std::string& line : TextLines(d.DocText)) lines.push_back(line);
    lines.push_back("");
    AddSignatureBlock(lines, store, d);
    for (const Document& addendum :
         QueryDocuments(store, "WHERE d.addendum_to = ?1 ORDER BY d.written_at, d.ien", {d.Ien})) {
        // An addendum that its author has not signed yet is left out for other readers, and so is
        // a retracted one, while the parent and its remaining addenda are still shown.
        if (ViewRefusal(addendum, user)) continue;
        lines.push_back("");
        lines.push_back(ShortTime(addendum.WrittenAt) +
                        " ADDENDUM                      STATUS: " + addendum.Status);
        for (const std::string& line : TextLines(addendum.DocText)) lines.push_back(line);
        lines.push_back("");
        AddSignatureBlock(lines, store, addendum);
    }
    return lines;
}

Reply DetailedDisplay(const Request& request, Session& session, Store& store,
                      const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // The reply is plain text with no place for a code and a reason, so a refusal goes out as an
    // error and not as "0^".
    if (auto refusal = ViewRefusal(d, SessionUser(session)))
        throw ParamError("DNX DETAILED DISPLAY: " + *refusal);
    std::vector<std::string> lines = {
        "                      PROGRESS NOTES",
        "Document #: " + std::to_string(d.Ien) + "   Location: " + d.LocationName,
        "Visit: " + (d.VisitAt.empty() ? std::string("none") : ShortTime(d.VisitAt)),
        "Images attached: " +
            (d.Images < 0 ? std::string("not viewable") : std::to_string(d.Images)),
        ""};
    for (const std::string& line : DocumentBody(store, d, SessionUser(session)))
        lines.push_back(line);
    return Reply::Lines(lines);
}

// ---- Lists

// Whether a document of the list belongs to the list context for the person (the context's
// author, cosigner or owner of unsigned documents).
bool InContext(const Document& d, int context, std::int64_t person) {
    const std::string status = Lower(d.Status);
    auto among = [&status](std::initializer_list<const char*> set) {
        return std::any_of(set.begin(), set.end(),
                           [&status](const char* s) { return status == s; });
    };
    // Contexts 1 and 5 ignore the person; 2, 3 and 4 need one. A note that waits for cosigner 9
    // and was written by 5 is in contexts 1 and 5, in 4 for person 5 and in 3 for person 9. It is
    // not in 2, which holds work the author has not signed.
    switch (context) {
        case 1:
        case 5:
            return among({"completed", "deleted", "amended", "uncosigned", "retracted"});
        case 2:
            return among({"unsigned", "unreleased", "deleted", "retracted", "unverified"}) &&
                   d.Author == person;
        case 3:
            return among({"uncosigned", "unsigned", "unreleased", "deleted", "retracted",
                          "unverified"}) &&
                   d.Cosigner == person;
        case 4:
            return Signed(d.Status) && d.Author == person;
        default:
            return false;
    }
}

Reply DocumentsByContext(const Request& request, Session& session, Store& store,
                         const HostNow& clock) {
    std::int64_t documentClass = NumberParam(request, 0);
    int context = static_cast<int>(NumberParam(request, 1));
    std::int64_t dfn = NumberParam(request, 2);
    RequireChartAccess(store, session, dfn, clock);
    // An absent date, an empty one and "0" all mean that the range is open on that side. Other
    // text goes through WQParam.
    auto optionalDate = [&](size_t index) -> std::optional<LocalTime> {
        const std::string text = OptionalLiteral(request, index);
        if (text.empty() || text == "0") return std::nullopt;
        return WQParam(request, index);
    };
    std::optional<LocalTime> early = optionalDate(3), late = optionalDate(4);
    std::int64_t person = OptionalNumberParam(request, 5);
    std::int64_t limit = OptionalNumberParam(request, 6);
    const std::string order = OptionalLiteral(request, 7);
    if (context < 1 || context > 5)
        throw ParamError("DNX DOCUMENTS BY CONTEXT: the context must be 1 to 5.");
    if (order != "A" && order != "D" && !order.empty())
        throw ParamError("DNX DOCUMENTS BY CONTEXT: the order must be A or D.");
    const std::int64_t user = SessionUser(session);
    // Without a person the list is about the session's own user, as author or cosigner depending
    // on the context.
    if (person == 0) person = user;
    // A last day given without a time is stretched to 23:59:59, or the notes written during that
    // day would fall outside the range.
    if (late && !late->HasTime)
        late = LocalTime{late->Year, late->Month, late->Day, 23, 59, 59, true};
    // progress notes (with consult notes) and discharge summaries are the lists the store keeps
    if (documentClass != ProgressNoteClass && documentClass != DischargeSummaryClass) return Reply::Lines({});
    const bool summaries = documentClass == DischargeSummaryClass;

    // the unsigned and uncosigned lists show only the children they need; the others all
    const bool childrenByContext = context == 2 || context == 3;
    // Those two read only the person's documents and then the parents they hang under; the
    // others every document of the patient.
    const std::shared_ptr<const ListedDocuments> kept =
        KeptListDocuments(store, dfn, context == 2 ? "author_ien" : context == 3 ? "cosigner_ien" : nullptr,
                          context == 2 || context == 3 ? person : 0, summaries);
    // A reference into the kept list. The pointers gathered below point into the same rows, so the
    // shared pointer must live until the last line has been built.
    const std::vector<Document>& all = kept->Rows;
    std::map<std::int64_t, const Document*> byIen;
    for (const Document& d : all) byIen[d.Ien] = &d;
    auto parentOf = [](const Document& d) { return d.AddendumTo ? d.AddendumTo : d.IdParent; };
    std::deque<Document> parents;  // read on the way up; a deque keeps the pointers to them
    auto lookup = [&](std::int64_t ien) -> const Document* {
        // Documents already known are served from the map, so a parent of several listed children
        // is read once and has one address.
        if (auto found = byIen.find(ien); found != byIen.end()) return found->second;
        // In the other contexts every document of the patient was loaded, so a parent that is
        // missing from the map is not in this list. In contexts 2 and 3 only the person's own
        // documents were loaded and the parent has to be fetched.
        if (!childrenByContext) return nullptr;
        std::optional<Document> read = FindDocument(store, ien);
        // A parent of another patient, or one of a kind this list does not hold, is treated as
        // absent. The child then stands at the top level itself.
        if (!read || read->Dfn != dfn) return nullptr;
        if (summaries ? read->Kind != DischargeSummaryKind : read->Kind != 10 && read->Kind != 15) return nullptr;
        parents.push_back(std::move(*read));
        // Entered in the map at once, because the climb below goes on from this document by its
        // number.
        return byIen[ien] = &parents.back();
    };
    // Both ends belong to the range. The times are compared as store text, in the same form as the
    // column.
    auto inRange = [&](const Document& d) {
        const std::string at = d.WrittenAt;
        if (early && at < StoreTime(*early)) return false;
        if (late && at > StoreTime(*late)) return false;
        return true;
    };
    // another user's unsigned work stays his
    auto listed = [&](const Document& d) {
        return d.Status != "UNSIGNED" || d.Author == user || d.Cosigner == user;
    };

    std::set<std::int64_t> wanted;
    for (const Document& d : all) {
        if (!listed(d) || !InContext(d, context, person) || !inRange(d)) continue;
        // In contexts 1, 4 and 5 only documents without a parent are picked. Their children are
        // added when the parent is written out, without being held against the context or the date
        // range themselves.
        if (context != 2 && context != 3 && parentOf(d) != 0)
            continue;  // children come with their parent
        wanted.insert(d.Ien);
    }
    // a child listed for itself (an unsigned addendum) brings its parents, so the tree can hang it
    std::set<std::int64_t> tops, needed;
    // Climbs from each picked document to its top and marks everything on the way. Take an
    // unsigned addendum 50 to another author's signed note 40: 40 is read in, needed becomes 40
    // and 50, and the top is 40, so the reply shows 40 with 50 under it.
    for (std::int64_t ien : wanted) {
        std::int64_t top = ien;
        needed.insert(top);
        while (parentOf(*byIen[top]) != 0 && lookup(parentOf(*byIen[top]))) {
            top = parentOf(*byIen[top]);
            needed.insert(top);
        }
        tops.insert(top);
    }
    std::vector<const Document*> roots;
    for (std::int64_t ien : tops) roots.push_back(byIen[ien]);
    // Anything but "A" sorts newest first, the empty order included. The document number settles
    // equal times, so the same request gives the same order and the cut below falls in the same
    // place.
    std::sort(roots.begin(), roots.end(), [&order](const Document* a, const Document* b) {
        if (a->WrittenAt != b->WrittenAt)
            return order == "A" ? a->WrittenAt < b->WrittenAt : a->WrittenAt > b->WrittenAt;
        return order == "A" ? a->Ien < b->Ien : a->Ien > b->Ien;
    });
    // Applied after sorting and to top documents only, so with descending order the newest remain.
    // Their children are added on top of the limit: a limit of 10 can give more than ten lines.
    if (limit > 0 && roots.size() > static_cast<size_t>(limit))
        roots.resize(static_cast<size_t>(limit));

    std::map<std::int64_t, std::vector<const Document*>> childrenOf;
    for (const Document& c : all)
        if (parentOf(c) != 0) childrenOf[parentOf(c)].push_back(&c);
    // Parents that were fetched may be children themselves, such as an interdisciplinary entry to
    // which an unsigned addendum was made. Without this pass the entry would not be found under
    // its own parent.
    for (const Document& c : parents)
        if (parentOf(c) != 0) childrenOf[parentOf(c)].push_back(&c);
    std::vector<std::string> lines;
    // Held in a std::function because it calls itself. Each document is followed directly by its
    // children, and theirs after them, so a parent's line comes before those below it.
    std::function<void(const Document&)> emit = [&](const Document& d) {
        const std::string* line = kept->LineOf(d);
        lines.push_back(line ? *line : ListLine(d));
        std::vector<const Document*> children;
        // The filter on needed keeps signed siblings out of the unsigned and uncosigned lists. In
        // the other contexts every child is shown that is not another user's unsigned work.
        if (auto found = childrenOf.find(d.Ien); found != childrenOf.end())
            for (const Document* c : found->second)
                if (listed(*c) && (!childrenByContext || needed.count(c->Ien))) children.push_back(c);
        // Children run from the oldest to the newest whatever order was asked for the top
        // documents.
        std::sort(children.begin(), children.end(), [](const Document* a, const Document* b) {
            return a->WrittenAt != b->WrittenAt ? a->WrittenAt < b->WrittenAt : a->Ien < b->Ien;
        });
        for (const Document* c : children) emit(*c);
    };
    for (const Document* root : roots) emit(*root);
    return Reply::Lines(lines);
}

// A count line, then "IEN ^ WQ date ^ service ^ procedure ^ status ^ notes".
Reply ConsultRequests(const Request& request, Session& session, Store& store,
                      const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // The note count leaves out removed documents and includes unsigned ones. The left join keeps
    // a consult without an order in the list, with an empty date.
    std::vector<SqlRow> rows = store.Query(
        "SELECT c.ien, COALESCE(o.entered_at, ''), c.service, c.status,"
        " (SELECT COUNT(*) FROM document d WHERE d.consult_ien = c.ien AND d.status NOT IN "
        "('DELETED', 'RETRACTED'))"
        " FROM consult c LEFT JOIN order_entry o ON o.ien = c.order_ien WHERE c.dfn = ?1 ORDER BY "
        "c.ien DESC",
        {dfn});
    std::vector<std::string> lines = {std::to_string(rows.size())};
    for (const SqlRow& row : rows)
        lines.push_back(Text(row, 0) + "^" + StoreToWQ(Text(row, 1)) + "^" + Text(row, 2) +
                        "^Consult^" + Text(row, 3) + "^" + Text(row, 4));
    return Reply::Lines(lines);
}

Reply UserClassLongList(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM doc_user_class"))
        rows.push_back({Upper(Text(row, 1)), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// "D", "S" or "C" ^ IEN ^ name for the user's divisions, service and user classes.
Reply DivAndClassInfo(const Request& request, Session&, Store& store) {
    std::int64_t user = NumberParam(request, 0);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT d.ien, d.name FROM user_division u JOIN division d ON d.ien = u.division_ien"
             " WHERE u.user_ien = ?1 ORDER BY d.ien",
             {user}))
        lines.push_back("D^" + Text(row, 0) + "^" + Text(row, 1));
    for (const SqlRow& row : store.Query(
             "SELECT s.ien, s.name FROM user_chart c JOIN service s ON s.ien = c.service_ien"
             " WHERE c.user_ien = ?1",
             {user}))
        lines.push_back("S^" + Text(row, 0) + "^" + Text(row, 1));
    for (const SqlRow& row : store.Query(
             "SELECT c.ien, c.name FROM doc_user_class_member m"
             " JOIN doc_user_class c ON c.ien = m.class_ien WHERE m.user_ien = ?1 ORDER BY c.ien",
             {user}))
        lines.push_back("C^" + Text(row, 0) + "^" + Text(row, 1));
    return Reply::Lines(lines);
}

// ---- Interdisciplinary entries

std::optional<std::string> AttachRefusal(Store& store, const Document& d, std::int64_t user,
                                         bool* isParent) {
    // Asked before the other rules because CanAttach has a separate answer, "-1", for a parent.
    // The flag is only ever set to true here, so the caller has to start it at false.
    if (store.QueryValue("SELECT 1 FROM document WHERE id_parent = ?1", {d.Ien})) {
        *isParent = true;
        return "This note is an interdisciplinary parent.";
    }
    if (d.AddendumTo) return "An addendum may not be an interdisciplinary entry.";
    if (Gone(d.Status)) return "This document has been deleted.";
    if (d.Author != user) return "Only the author may attach this note.";
    std::optional<Title> title = FindTitle(store, d.TitleIen);
    if (!title || !title->IdChild)
        return "A note of this title may not be an interdisciplinary entry.";
    return std::nullopt;
}

// Together with the parent test in AttachRefusal this keeps the tree one level deep: a note with
// entries cannot become an entry, and an entry cannot receive any.
std::optional<std::string> ReceiveRefusal(const Document& d) {
    if (d.AddendumTo) return "An addendum may not receive interdisciplinary entries.";
    if (d.IdParent) return "An interdisciplinary entry may not receive entries.";
    if (Gone(d.Status)) return "This document has been deleted.";
    return std::nullopt;
}

Reply CanAttach(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    bool isParent = false;
    std::optional<std::string> refusal = AttachRefusal(store, d, SessionUser(session), &isParent);
    if (isParent) return Reply::Text("-1");
    return Reply::Text(refusal ? "0^" + *refusal : "1");
}

Reply CanReceive(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::optional<std::string> refusal =
        ReceiveRefusal(DocumentParam(request, 0, session, store, clock));
    return Reply::Text(refusal ? "0^" + *refusal : "1");
}

Reply AttachEntry(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    Document parent = DocumentParam(request, 1, session, store, clock);
    bool isParent = false;
    std::optional<std::string> refusal = AttachRefusal(store, d, SessionUser(session), &isParent);
    // Each rule is asked only while no earlier one has refused, so the first reason is the one
    // reported.
    if (!refusal) refusal = ReceiveRefusal(parent);
    if (!refusal && parent.Dfn != d.Dfn) refusal = "The two notes are of different patients.";
    // A note without entries passes both rule functions against itself, so this case needs its own
    // test.
    if (!refusal && parent.Ien == d.Ien) refusal = "A note may not be its own parent.";
    if (refusal) return Reply::Text("0^" + *refusal);
    // The column is simply overwritten: a note that is already an entry of one parent moves to the
    // new one.
    store.Execute("UPDATE document SET id_parent = ?2 WHERE ien = ?1", {d.Ien, parent.Ien});
    return Reply::Text(std::to_string(d.Ien));
}

Reply DetachEntry(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    if (d.IdParent == 0) return Reply::Text("0^This note is not an interdisciplinary entry.");
    // Detaching needs the entry's author; the parent's author has no say in it. Its state does not
    // matter either, so a signed entry can be detached too.
    if (d.Author != SessionUser(session))
        return Reply::Text("0^Only the author may detach this note.");
    store.Execute("UPDATE document SET id_parent = NULL WHERE ien = ?1", {d.Ien});
    return Reply::Text(std::to_string(d.Ien));
}

// ---- Stored view and site parameters

constexpr const char* DefaultView = ";;1;;0;0;R;0;0;;;";

Reply GetDnxContext(const Request& request, Session& session, Store& store) {
    std::int64_t user = NumberParam(request, 0);
    if (user != SessionUser(session))
        throw ParamError("QBWDNX GET DNX CONTEXT: a user reads only his own view.");
    std::string view =
        store.QueryValue("SELECT stored_view FROM doc_preference WHERE user_ien = ?1", {user})
            .value_or("");
    // The default serves a user without a preference row as well as one whose row holds no view,
    // since both come out as the empty text.
    return Reply::Text(view.empty() ? DefaultView : view);
}

Reply SaveDnxContext(const Request& request, Session& session, Store& store) {
    const std::string& view = LiteralParam(request, 0);
    // The view goes back to the client as a whole reply, so a caret, which separates the pieces of
    // replies here, is refused. The limit is 500 bytes.
    if (view.find('^') != std::string::npos || view.size() > 500)
        throw ParamError("QBWDNX SAVE DNX CONTEXT: the view is not a stored view.");
    std::int64_t user = SessionUser(session);
    // An existing row has only its view changed, and the other preferences stay. For a user
    // without a row this creates one, after which PersonalPreferences answers from the row's
    // columns and no longer with its fixed line.
    store.Execute(
        "INSERT INTO doc_preference (user_ien, stored_view) VALUES (?1, ?2)"
        " ON CONFLICT (user_ien) DO UPDATE SET stored_view = excluded.stored_view",
        {user, view});
    return Reply::Text("1");
}

Reply SiteParameters(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("document_site_parameters", "1^1^0^1"));
}

// ---- Load for edit and locks

std::string FieldLine(const std::string& field, const std::string& internal,
                      const std::string& external) {
    return field + "^" + internal + "^" + external;
}

// A code that the table does not know gives an empty name, not an error, so an old document can
// still be loaded.
std::string UrgencyName(Store& store, const std::string& code) {
    return store.QueryValue("SELECT name FROM dc_urgency WHERE code = ?1", {code}).value_or("");
}

Reply LoadForEdit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    // Asks for the right to edit but not for the lock; the lock is required only when something is
    // saved.
    if (auto refusal = EditRefusal(d, SessionUser(session)))
        throw ParamError("DNX LOAD RECORD FOR EDIT: " + *refusal);
    const std::string& fields = LiteralParam(request, 1);
    std::vector<std::string> lines;
    // Splits the field list at semicolons. For ".01;1301", eight characters long, the fields start
    // at 0 and 4, and then start becomes 9 and the loop ends. An empty name, as after a trailing
    // semicolon, is passed over, while an unknown one is an error.
    for (size_t start = 0; start <= fields.size();) {
        size_t end = fields.find(';', start);
        if (end == std::string::npos) end = fields.size();
        const std::string field = fields.substr(start, end - start);
        start = end + 1;
        if (field == ".01")
            lines.push_back(FieldLine(field,
                                      std::to_string(d.AddendumTo ? AddendumTitle : d.TitleIen),
                                      ShownTitle(d)));
        else if (field == ".06")
            lines.push_back(FieldLine(field, d.AddendumTo ? std::to_string(d.AddendumTo) : "",
                                      d.AddendumTo ? std::to_string(d.AddendumTo) : ""));
        else if (field == ".07")
            lines.push_back(FieldLine(field, StoreToWQ(d.VisitAt), ShortTime(d.VisitAt)));
        else if (field == "1301")
            lines.push_back(FieldLine(field, StoreToWQ(d.WrittenAt), ShortTime(d.WrittenAt)));
        else if (field == "1204" || field == "1202")
            lines.push_back(FieldLine(field, std::to_string(d.Author), d.AuthorName));
        else if (field == ".09")
            lines.push_back(FieldLine(field, d.Urgency, UrgencyName(store, d.Urgency)));
        else if (field == "1209")
            lines.push_back(FieldLine(field, d.Attending ? std::to_string(d.Attending) : "", d.AttendingName));
        else if (field == "1302")
            lines.push_back(FieldLine(field, d.Transcriptionist ? std::to_string(d.Transcriptionist) : "",
                                      d.TranscriptionistName));
        else if (field == "1307")
            lines.push_back(FieldLine(field, StoreToWQ(d.DictatedAt), ShortTime(d.DictatedAt)));
        else if (field == "1208")
            lines.push_back(
                FieldLine(field, d.Cosigner ? std::to_string(d.Cosigner) : "", d.CosignerName));
        else if (field == "1701")
            lines.push_back(FieldLine(field, d.Subject, d.Subject));
        else if (field == "1205")
            lines.push_back(
                FieldLine(field, d.Location ? std::to_string(d.Location) : "", d.LocationName));
        else if (field == "1405")
            lines.push_back(FieldLine(
                field, d.Consult ? std::to_string(d.Consult) + ";" + ConsultRoot : "", ""));
        else if (field == "2101")
            lines.push_back(FieldLine(field, d.IdParent ? std::to_string(d.IdParent) : "", ""));
        else if (field == "70201")
            lines.push_back(
                FieldLine(field, d.ClinProcCode ? std::to_string(d.ClinProcCode) : "", ""));
        else if (field == "70202")
            lines.push_back(FieldLine(field, StoreToWQ(d.ClinProcAt), ShortTime(d.ClinProcAt)));
        else if (!field.empty())
            throw ParamError("DNX LOAD RECORD FOR EDIT: \"" + field +
                             "\" is not a field of a document.");
    }
    // Separates the fields from the text. The text lines follow exactly as stored, so a reader
    // must stop looking for fields here even if a line of the text resembles one.
    lines.push_back("$TXT");
    for (const std::string& line : TextLines(d.DocText)) lines.push_back(line);
    return Reply::Lines(lines);
}

Reply LockRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Opened before the document is read, so that the test for a lock and the taking of it are one
    // step. Otherwise two sessions could both find the document free.
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    // The view rule and not the edit rule applies because DeleteRecord needs the lock too, and the
    // author of a signed note may delete it without being allowed to edit it. UpdateRecord and
    // SetDocumentText ask the edit rule themselves.
    if (auto refusal = ViewRefusal(d, SessionUser(session))) return Reply::Text("1^" + *refusal);
    // A session that holds the lock already passes this and takes it again, so locking twice does
    // no harm.
    if (auto refusal = LockRefusal(d, session)) return Reply::Text("1^" + *refusal);
    TakeLock(store, d.Ien, session);
    transaction.Commit();
    return Reply::Text("0");
}

// "1" when the user holds no lock on the document any more; another user's lock stays his.
Reply UnlockRecord(const Request& request, Session& session, Store& store) {
    std::int64_t ien = NumberParam(request, 0);
    std::optional<Document> d = FindDocument(store, ien);
    if (!d) throw ParamError(request.Name + ": there is no document " + std::to_string(ien) + ".");
    if (d->LockedBy != 0 && d->LockedBy != SessionUser(session))
        return Reply::Text("0^The document is being edited by " + d->LockedByName + ".");
    // Matches on the user and not on the connection, so a lock the user left in another session is
    // released as well.
    store.Execute(
        "UPDATE document SET locked_by = NULL, lock_connection = NULL WHERE ien = ?1 AND locked_by "
        "= ?2",
        {d->Ien, SessionUser(session)});
    // Drops the pages of a save that this connection began and did not finish. The stored text is
    // not touched, since it changes only with the last page.
    store.Execute("DELETE FROM text_page WHERE document_ien = ?1 AND connection = ?2",
                  {d->Ien, LockOwner(session)});
    return Reply::Text("1");
}

// ---- Create, update and text

// The fields of a create or update list, checked.
struct Fields {
    // An empty optional means that the field was not sent and its column stays as it is. The
    // checks in ReadFields therefore run only for what the client named.
    std::optional<std::int64_t> Title, Author, Location, IdParent, ClinProcCode, Consult, SurgeryCase;
    std::optional<std::optional<std::int64_t>> Cosigner;  // inner nothing: "@" or "" deletes it
    std::optional<std::string> WrittenAt, Subject, ClinProcAt;
    // a discharge summary's: admission, urgency, attending, dictation, transcriptionist, status
    // ("3" keeps it a draft) and the cosignature flag, which must agree with the cosigner
    std::optional<std::string> AdmittedAt, Urgency, DictatedAt, Status, CosignExpected;
    // Two levels, as for the cosigner: nothing outside is "not sent", a value with nothing inside
    // clears the column.
    std::optional<std::optional<std::int64_t>> Attending, Transcriptionist;
    // UpdateRecord uses this to find out whether anything besides the signers was sent. A new
    // member must be added here, or a change to it would pass as a mere change of cosigner.
    bool Any() const {
        return Title || Author || Location || IdParent || ClinProcCode || Consult || Cosigner || WrittenAt || Subject ||
               ClinProcAt || AdmittedAt || Urgency || DictatedAt || Status || CosignExpected || Attending ||
               Transcriptionist || SurgeryCase;
    }
};

// Checks the whole list before anything is written and throws at the first bad field. The
// patient's number is needed because a consult or a surgery case must belong to the same patient.
Fields ReadFields(const Request& request, size_t index, Store& store, std::int64_t dfn) {
    if (index >= request.Params.size() || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) +
                         " must be the list of fields.");
    Fields fields;
    auto number = [&](const std::string& field, const std::string& value) {
        // The limit of 15 digits keeps the conversion within a 64-bit number.
        if (!IsWholeNumber(value) || value.size() > 15)
            throw ParamError(request.Name + ": field " + field + " must be a number, not \"" +
                             value + "\".");
        return std::stoll(value);
    };
    auto date = [&](const std::string& field, const std::string& value) {
        std::optional<LocalTime> time = ParseWQ(value);
        if (!time)
            throw ParamError(request.Name + ": field " + field + " must be a date-time, not \"" +
                             value + "\".");
        return StoreTime(*time);
    };
    auto person = [&](const std::string& field, const std::string& value) {
        std::int64_t ien = number(field, value);
        if (!store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {ien}))
            throw ParamError(request.Name + ": there is no person " + value + ".");
        return ien;
    };
    for (const auto& [field, value] : request.Params[index].List) {
        if (field == ".01") {
            fields.Title = number(field, value);
            if (!FindTitle(store, *fields.Title))
                throw ParamError(request.Name + ": there is no note title " + value + ".");
        } else if (field == "1202") {
            fields.Author = person(field, value);
        } else if (field == "1208") {
            // The typed empty optional matters: assigned here it gives an outer value with nothing
            // inside, which WriteFields takes as "clear". Assigning std::nullopt would empty the
            // outer level and mean that the field was not sent.
            fields.Cosigner = value == "@" || value.empty() ? std::optional<std::int64_t>()
                                                            : std::optional<std::int64_t>(person(field, value));
        } else if (field == "1209" || field == "1302") {
            // Cleared by an empty value or "0". Unlike the cosigner, "@" is not understood here
            // and is refused as no number.
            auto& target = field == "1209" ? fields.Attending : fields.Transcriptionist;
            target = value.empty() || value == "0" ? std::optional<std::int64_t>()
                                                   : std::optional<std::int64_t>(person(field, value));
        } else if (field == ".07" || field == "1307") {
            (field == ".07" ? fields.AdmittedAt : fields.DictatedAt) = date(field, value);
        } else if (field == ".09") {
            if (!value.empty() && !store.QueryValue("SELECT 1 FROM dc_urgency WHERE code = ?1", {value}))
                throw ParamError(request.Name + ": \"" + value + "\" is not an urgency.");
            fields.Urgency = value;
        } else if (field == ".05") {
            // The other states follow from saving, signing and deleting, so a client cannot set
            // them directly. The value is not written as such: UpdateRecord takes its presence as
            // the wish to keep a draft.
            if (value != "3") throw ParamError(request.Name + ": a client sets only status 3 (unreleased).");
            fields.Status = value;
        } else if (field == "1506") {
            if (value != "0" && value != "1") throw ParamError(request.Name + ": field 1506 must be 0 or 1.");
            fields.CosignExpected = value;
        } else if (field == "1205") {
            fields.Location = number(field, value);
            if (!store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {*fields.Location}))
                throw ParamError(request.Name + ": there is no location " + value + ".");
        } else if (field == "1301") {
            fields.WrittenAt = date(field, value);
        } else if (field == "1405" && Piece(value, ';', 2) == SurgeryCaseRoot) {
            // a surgery report names its case
            if (!IsWholeNumber(Piece(value, ';', 1)))
                throw ParamError(request.Name + ": \"" + value + "\" is not a surgery case of this store.");
            // The branch for surgery cases has to stand before the general one for 1405, which
            // accepts the consult root only and would refuse this value.
            fields.SurgeryCase = std::stoll(Piece(value, ';', 1));
            if (!store.QueryValue("SELECT 1 FROM surgery_case WHERE ien = ?1 AND dfn = ?2",
                                  {*fields.SurgeryCase, dfn}))
                throw ParamError(request.Name + ": the patient has no surgery case " + value + ".");
        } else if (field == "1405") {
            if (Piece(value, ';', 2) != ConsultRoot || !IsWholeNumber(Piece(value, ';', 1)))
                throw ParamError(request.Name + ": \"" + value +
                                 "\" is not a consult request of this store.");
            fields.Consult = std::stoll(Piece(value, ';', 1));
            // The number must be a consult of this patient, not just any consult, since signing
            // the note later changes that consult's status.
            if (!store.QueryValue("SELECT 1 FROM consult WHERE ien = ?1 AND dfn = ?2",
                                  {*fields.Consult, dfn}))
                throw ParamError(request.Name + ": the patient has no consult request " + value +
                                 ".");
        } else if (field == "1701") {
            // A caret would split the subject in the list line and in the reply of LoadForEdit,
            // where it is sent as one piece.
            if (value.size() > MaxSubject * 4 || value.find('^') != std::string::npos)
                throw ParamError(request.Name + ": the subject is too long or holds \"^\".");
            fields.Subject = value;
        } else if (field == "2101") {
            // Only the form is checked here. CreateRecord looks the parent up and applies the
            // rules for receiving entries.
            fields.IdParent = number(field, value);
        } else if (field == "70201") {
            fields.ClinProcCode = number(field, value);
        } else if (field == "70202") {
            fields.ClinProcAt = date(field, value);
        } else {
            throw ParamError(request.Name + ": \"" + field + "\" is not a field a client may set.");
        }
    }
    // Compared only when both fields were sent. 1506 as "1" with 1208 as "@" is refused, and so is
    // "0" with a named cosigner; either field alone passes.
    if (fields.CosignExpected && fields.Cosigner && (*fields.CosignExpected == "1") != fields.Cosigner->has_value())
        throw ParamError(request.Name + ": field 1506 says a cosignature is expected exactly when 1208 names a cosigner.");
    return fields;
}

std::string NowText(const HostNow& clock) {
    return StoreTime(clock.Now());
}

// Writes only the fields that were sent, each with an update of its own, so it must run inside the
// caller's transaction to take effect as a whole. Location, IdParent, AdmittedAt and Status are
// not written here; the calls that use them handle them.
void WriteFields(Store& store, std::int64_t ien, const Fields& f) {
    if (f.Title) {
        // The title is taken as found without a test because ReadFields has already refused
        // numbers that do not exist. Number and name are stored together, so the row shows the new
        // name at once.
        std::optional<Title> title = FindTitle(store, *f.Title);
        store.Execute("UPDATE document SET title_ien = ?2, title = ?3 WHERE ien = ?1",
                      {ien, *f.Title, title->Name});
    }
    if (f.Author)
        store.Execute("UPDATE document SET author_ien = ?2 WHERE ien = ?1", {ien, *f.Author});
    // The outer test asks whether the field was sent, the inner one whether it names a person or
    // clears the column.
    if (f.Cosigner) {
        if (*f.Cosigner)
            store.Execute("UPDATE document SET cosigner_ien = ?2 WHERE ien = ?1",
                          {ien, **f.Cosigner});
        else
            store.Execute("UPDATE document SET cosigner_ien = NULL WHERE ien = ?1", {ien});
    }
    if (f.WrittenAt)
        store.Execute("UPDATE document SET written_at = ?2 WHERE ien = ?1", {ien, *f.WrittenAt});
    if (f.Subject)
        store.Execute("UPDATE document SET subject = ?2 WHERE ien = ?1", {ien, *f.Subject});
    // Naming a consult also turns the document into kind 15, which takes it out of the count in
    // NoteTotal but leaves it in the progress note list.
    if (f.Consult)
        store.Execute("UPDATE document SET consult_ien = ?2, kind = 15 WHERE ien = ?1",
                      {ien, *f.Consult});
    // Kind 18 takes the document out of the note and summary lists, whose clauses name other
    // kinds.
    if (f.SurgeryCase)
        store.Execute("UPDATE document SET surgery_case_ien = ?2, kind = 18 WHERE ien = ?1",
                      {ien, *f.SurgeryCase});
    if (f.ClinProcCode)
        store.Execute("UPDATE document SET clinproc_code = ?2 WHERE ien = ?1",
                      {ien, *f.ClinProcCode});
    if (f.ClinProcAt)
        store.Execute("UPDATE document SET clinproc_at = ?2 WHERE ien = ?1", {ien, *f.ClinProcAt});
    if (f.Urgency) store.Execute("UPDATE document SET urgency = ?2 WHERE ien = ?1", {ien, *f.Urgency});
    if (f.DictatedAt) store.Execute("UPDATE document SET dictated_at = ?2 WHERE ien = ?1", {ien, *f.DictatedAt});
    // Turns the inner optional into a value or null for the two columns below, so one statement
    // each serves for setting and for clearing.
    auto person = [](const std::optional<std::int64_t>& value) {
        return value ? SqlValue(*value) : SqlValue(nullptr);
    };
    if (f.Attending) store.Execute("UPDATE document SET attending_ien = ?2 WHERE ien = ?1", {ien, person(*f.Attending)});
    if (f.Transcriptionist)
        store.Execute("UPDATE document SET transcriptionist_ien = ?2 WHERE ien = ?1", {ien, person(*f.Transcriptionist)});
}

// Gives 1 for an empty table, and 121 when the highest number is 120. The number is not reserved,
// so it has to be taken in the same transaction as the insert that uses it, as the create calls
// do.
std::int64_t NextDocumentIen(Store& store) {
    return std::stoll(
        store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM document").value_or("1"));
}

// A discharge summary belongs to one of the patient's admissions, named by its date-time (field
// .07, else the visit string's); it stands at the ward of that stay, dated at its discharge unless
// the client gives the date. A title of one summary per admission refuses a second one.
Reply CreateSummary(const Request& request, Session& session, Store& store, const HostNow& clock,
                    std::int64_t dfn, const Title& title) {
    Fields fields = ReadFields(request, 5, store, dfn);
    std::optional<Visit> visit = VisitParam(request, 6, store);
    if (!fields.Author) return Reply::Text("0^The summary has no author.");
    // Field .07 comes first, then the time of the visit if it is a hospital stay. A visit of
    // another category is no admission, and the empty text is refused below.
    const std::string admittedAt = fields.AdmittedAt ? *fields.AdmittedAt
                                   : visit && visit->Category == "H" ? visit->At
                                                                     : std::string();
    // The times are compared by their first 16 characters, so a stay is found even if what follows
    // them differs. The patient is part of the search, which keeps out a stay of someone else at
    // the same time.
    std::vector<SqlRow> stay = store.Query(
        "SELECT ien, ward_ien, admitted_at, COALESCE(discharged_at, '') FROM admission"
        " WHERE dfn = ?1 AND substr(admitted_at, 1, 16) = substr(?2, 1, 16)",
        {dfn, admittedAt});
    if (admittedAt.empty() || stay.empty())
        return Reply::Text("0^A discharge summary must belong to one of the patient's admissions.");
    const std::int64_t admission = Number(stay[0], 0);
    // The visit rule of the title means the admission here. Addenda are not counted, because they
    // carry the admission and title of their summary, and a removed summary leaves room for a new
    // one.
    if (title.OnePerVisit &&
        store.QueryValue("SELECT 1 FROM document WHERE admission_ien = ?1 AND title_ien = ?2 AND addendum_to IS NULL"
                         " AND status NOT IN ('DELETED', 'RETRACTED')",
                         {admission, title.Ien}))
        return Reply::Text("0^Only one discharge summary may be written for each admission.");
    const std::string now = NowText(clock);
    // The client's date comes first, then the discharge, then the present time, so a summary begun
    // while the patient is still in the ward is dated now.
    const std::string writtenAt = fields.WrittenAt       ? *fields.WrittenAt
                                  : !Text(stay[0], 3).empty() ? Text(stay[0], 3)
                                                              : now;
    std::int64_t ien = NextDocumentIen(store);
    // Starts as UNSIGNED whatever the title or field .05 says; the first UpdateRecord that saves
    // the fields moves it to a draft or to verification. Location and visit time are those of the
    // stay and not of the visit parameter.
    store.Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
        " visit_at, visit_category, entered_at, admission_ien, dictated_at) VALUES (?1, ?2, 12, ?3, ?4, ?5, ?6,"
        " 'UNSIGNED', ?7, ?8, 'H', ?9, ?10, ?11)",
        {ien, dfn, title.Name, title.Ien, *fields.Author, writtenAt, Number(stay[0], 1), Text(stay[0], 2), now,
         admission, fields.DictatedAt ? *fields.DictatedAt : now});
    // The insert has stored both already. A title left in the fields could replace the one from
    // parameter 2, whose class and one-per-admission rule were checked, with another that was not.
    fields.Title.reset();
    fields.WrittenAt.reset();
    WriteFields(store, ien, fields);
    TakeLock(store, ien, session);
    return Reply::Text(std::to_string(ien));
}

Reply CreateRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    Title title = TitleParam(request, 1, store);
    // The summary path has its own rules for the visit and the date. Its refusals come back as
    // ordinary replies before it writes anything, so the commit after a refusal stores nothing.
    if (title.Class == DischargeSummaryClass) {
        Reply created = CreateSummary(request, session, store, clock, dfn, title);
        transaction.Commit();
        return created;
    }
    if (title.Class != ProgressNoteClass)
        return Reply::Text("0^The title is not a progress-note title.");
    Fields fields = ReadFields(request, 5, store, dfn);
    std::optional<Visit> visit = VisitParam(request, 6, store);
    if (!fields.Author) return Reply::Text("0^The note has no author.");
    if (!fields.WrittenAt) return Reply::Text("0^The note has no reference date.");
    // The same conditions as in AttachEntry: one patient, a parent that may receive entries and a
    // title that may be an entry. They are asked here because the parent is stored by the insert,
    // without passing through that call.
    if (fields.IdParent) {
        std::optional<Document> parent = FindDocument(store, *fields.IdParent);
        if (!parent || parent->Dfn != dfn)
            return Reply::Text("0^There is no such interdisciplinary parent.");
        if (auto refusal = ReceiveRefusal(*parent)) return Reply::Text("0^" + *refusal);
        if (!title.IdChild)
            return Reply::Text("0^A note of this title may not be an interdisciplinary entry.");
    }
    std::int64_t ien = NextDocumentIen(store);
    // The location field wins over the visit's location. With neither, 0 becomes null below, so
    // the row points to no location.
    std::int64_t location = fields.Location ? *fields.Location : visit ? visit->Location : 0;
    // Inserted as kind 10. If the fields name a consult or a surgery case, WriteFields changes the
    // kind to 15 or 18 right after.
    store.Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, "
        "location_ien,"
        " visit_at, visit_category, entered_at, id_parent) VALUES (?1, ?2, 10, ?3, ?4, ?5, ?6, "
        "'UNSIGNED', ?7, ?8, ?9, ?10, ?11)",
        {ien, dfn, title.Name, title.Ien, *fields.Author, *fields.WrittenAt,
         location ? SqlValue(location) : SqlValue(nullptr),
         visit ? SqlValue(visit->At) : SqlValue(nullptr), visit ? visit->Category : std::string(),
         NowText(clock), fields.IdParent ? SqlValue(*fields.IdParent) : SqlValue(nullptr)});
    // Title and name are in the row already, from the title parameter whose class was checked
    // above; a different title among the fields must not replace it.
    fields.Title.reset();
    WriteFields(store, ien, fields);
    // the new note is the creator's to write: its text follows at once
    TakeLock(store, ien, session);
    transaction.Commit();
    return Reply::Text(std::to_string(ien));
}

Reply CreateAddendum(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    Document parent = DocumentParam(request, 0, session, store, clock);
    // The parent must be visible, signed and no addendum itself. This is asked within the
    // transaction, on the row just read.
    if (auto refusal = AddendumRefusal(parent, SessionUser(session)))
        return Reply::Text("0^" + *refusal);
    Fields fields = ReadFields(request, 1, store, parent.Dfn);
    if (fields.Title || fields.Consult || fields.IdParent)
        return Reply::Text("0^An addendum takes its parent's title.");
    // an addendum reaches its case through its parent; it may name that case, no other
    const std::string parentCase =
        store.QueryValue("SELECT COALESCE(surgery_case_ien, '') FROM document WHERE ien = ?1", {parent.Ien})
            .value_or("");
    // Both sides are compared as text, and a parent without a case gives "". So with case 12 on
    // the parent only 12 passes, and without a case any number is refused.
    if (fields.SurgeryCase && std::to_string(*fields.SurgeryCase) != parentCase)
        return Reply::Text("0^An addendum belongs to its parent's surgery case.");
    // Cleared after the test so that WriteFields does not store the case on the addendum as well;
    // the case belongs to the parent's row.
    fields.SurgeryCase.reset();
    if (!fields.Author) return Reply::Text("0^The addendum has no author.");
    if (!fields.WrittenAt) return Reply::Text("0^The addendum has no reference date.");
    std::int64_t ien = NextDocumentIen(store);
    // a summary's addendum is a summary of the same admission; any other is a progress note
    const bool summary = parent.Kind == DischargeSummaryKind;
    // The title and its number, the location and the visit all come from the parent, and only
    // author and date from the fields. The placeholders are numbered, so kind is ?12 and stands
    // early in the list of values but late among the parameters.
    store.Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, "
        "location_ien,"
        " visit_at, visit_category, entered_at, addendum_to, admission_ien)"
        " VALUES (?1, ?2, ?12, ?3, ?4, ?5, ?6, 'UNSIGNED', ?7, ?8, ?9, ?10, ?11, ?13)",
        {ien, parent.Dfn, parent.Title,
         parent.TitleIen ? SqlValue(parent.TitleIen) : SqlValue(nullptr), *fields.Author,
         *fields.WrittenAt, parent.Location ? SqlValue(parent.Location) : SqlValue(nullptr),
         parent.VisitAt.empty() ? SqlValue(nullptr) : SqlValue(parent.VisitAt),
         parent.VisitCategory, NowText(clock), parent.Ien,
         static_cast<std::int64_t>(summary ? DischargeSummaryKind : parentCase.empty() ? 10 : 18),
         summary && parent.Admission ? SqlValue(parent.Admission) : SqlValue(nullptr)});
    WriteFields(store, ien, fields);
    TakeLock(store, ien, session);
    transaction.Commit();
    return Reply::Text(std::to_string(ien));
}

Reply UpdateRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    Fields fields = ReadFields(request, 1, store, d.Dfn);
    const std::int64_t user = SessionUser(session);
    // the cosigner, or a summary's attending with the cosigner that follows it
    Fields signers;
    signers.Cosigner = fields.Cosigner;
    signers.Attending = fields.Attending;
    signers.CosignExpected = fields.CosignExpected;
    // A copy without the three fields about signers; what remains decides which rule applies. With
    // only 1208 sent nothing remains and it is a change of cosigner; with 1208 and 1701 the
    // subject remains and the edit rule holds.
    Fields rest = fields;
    rest.Cosigner.reset();
    rest.Attending.reset();
    rest.CosignExpected.reset();
    const bool cosignerOnly = (fields.Cosigner || fields.Attending) && !rest.Any();
    if (!HoldsLock(d, session))
        return Reply::Text("0^The document must first be locked for editing by this session.");
    // A separate rule because after signing the author may no longer edit, yet may still choose
    // another cosigner. The edit rule would refuse him there, since an UNCOSIGNED note is the
    // cosigner's to edit.
    if (cosignerOnly) {
        if ((d.Status != "UNSIGNED" && d.Status != "UNCOSIGNED") || d.Author != user)
            return Reply::Text(
                "0^Only the author may change the expected cosigner before the cosignature.");
    } else if (auto refusal = EditRefusal(d, user)) {
        return Reply::Text("0^" + *refusal);
    }
    if (fields.Title && d.AddendumTo)
        return Reply::Text("0^The title of an addendum cannot change.");
    // Compared with the author as he will be after this save: the one sent along if there is one,
    // else the one stored.
    if (fields.Cosigner && *fields.Cosigner &&
        **fields.Cosigner == (fields.Author ? *fields.Author : d.Author))
        return Reply::Text("0^The author may not be the expected cosigner.");
    WriteFields(store, d.Ien, fields);
    // A full save ends the unfinished state that SetDocumentText may have left. A change of
    // cosigner says nothing about the text and leaves the flag alone.
    if (!cosignerOnly) store.Execute("UPDATE document SET unclean = 0 WHERE ien = ?1", {d.Ien});
    // Limited to states before signing, or saving fields of a signed summary would set it back to
    // unsigned.
    if (d.Kind == DischargeSummaryKind && !cosignerOnly && AuthorsOwn(d.Status)) {
        // a save keeps a draft when asked to; else the summary goes on to the admissions office
        // when its title says so, or waits for its signature
        std::optional<Title> title = FindTitle(store, fields.Title ? *fields.Title : d.TitleIen);
        // The wish for a draft wins over the title's rule. Without field .05, a title that
        // requires verification gives UNVERIFIED and any other UNSIGNED, so saving a draft again
        // without the field is what releases it.
        const char* status = fields.Status                               ? "UNRELEASED"
                             : title && title->RequireVerification ? "UNVERIFIED"
                                                                          : "UNSIGNED";
        store.Execute("UPDATE document SET status = ?2 WHERE ien = ?1", {d.Ien, std::string(status)});
    }
    // an uncosigned note left without a cosigner has nobody to wait for
    if (fields.Cosigner && !*fields.Cosigner && d.Status == "UNCOSIGNED")
        store.Execute("UPDATE document SET status = 'COMPLETED' WHERE ien = ?1", {d.Ien});
    transaction.Commit();
    return Reply::Text(std::to_string(d.Ien));
}

// Pages are kept per connection until the last one arrives; only then does the text change, so a
// save that breaks off leaves the text as it was.
Reply SetDocumentText(const Request& request, Session& session, Store& store,
                      const HostNow& clock) {
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    // Refusal and success share one form of four pieces: "12^^^reason" against "12^1^3^". The
    // client tells them apart by piece 4.
    auto refuse = [&d](const std::string& why) {
        return Reply::Text(std::to_string(d.Ien) + "^^^" + why);
    };
    if (!HoldsLock(d, session))
        return refuse("The document must first be locked for editing by this session.");
    if (auto refusal = EditRefusal(d, SessionUser(session))) return refuse(*refusal);
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("DNX SET DOCUMENT TEXT: parameter 2 must be the list of text lines.");
    const std::string suppress = OptionalLiteral(request, 2);
    // The parameter has to be present, since an absent one reads as empty and is refused. It is
    // used only with the last page, where "1" marks the document as unclean until the fields are
    // saved.
    if (suppress != "0" && suppress != "1")
        throw ParamError("DNX SET DOCUMENT TEXT: parameter 3 must be 0 or 1.");
    int page = 0, pages = 0;
    std::vector<std::pair<std::int64_t, std::string>> lines;
    for (const auto& [subscript, value] : request.Params[1].List) {
        if (subscript == "\"HDR\"") {
            const std::string p = Piece(value, '^', 1), n = Piece(value, '^', 2);
            // Six digits at most, so the conversion to int below cannot overflow.
            if (!IsWholeNumber(p) || !IsWholeNumber(n) || p.size() > 6 || n.size() > 6)
                throw ParamError("DNX SET DOCUMENT TEXT: the header must be page^pages.");
            page = std::stoi(p);
            pages = std::stoi(n);
            continue;
        }
        const std::string prefix = "\"TEXT\",";
        // Subscripts arrive as text with their quotes. From "TEXT",12,0 the prefix is cut and the
        // first piece, 12, is the line number.
        const std::string number =
            subscript.rfind(prefix, 0) == 0 ? Piece(subscript.substr(prefix.size()), ',', 1) : "";
        // The subscript is put together again and must equal what came, which refuses extra levels
        // and other endings. A line break within a value is refused because the lines are joined
        // with line breaks later and one line would turn into two.
        if (number.empty() || !IsWholeNumber(number) || number.size() > 9 ||
            subscript != prefix + number + ",0" || value.find('\n') != std::string::npos)
            throw ParamError("DNX SET DOCUMENT TEXT: \"" + subscript + "\" is not a text line.");
        lines.emplace_back(std::stoll(number), value);
    }
    // A request without a header leaves both at 0 and is refused here, as is a page beyond the
    // last one.
    if (page < 1 || pages < page)
        throw ParamError("DNX SET DOCUMENT TEXT: the header must be page^pages.");
    if (lines.size() > MaxPageLines) return refuse("A page holds at most 300 lines.");
    const std::int64_t connection = LockOwner(session);
    // The first page starts a new save and throws away what an earlier one of this connection left
    // behind. Without this, old lines with higher numbers would end up in the new text.
    if (page == 1)
        store.Execute("DELETE FROM text_page WHERE document_ien = ?1 AND connection = ?2",
                      {d.Ien, connection});
    // Line numbers count through the whole text and not from 1 on each page. A number already
    // stored is replaced, so a page that is sent again does not double its lines.
    for (const auto& [number, text] : lines)
        store.Execute(
            "INSERT OR REPLACE INTO text_page (document_ien, connection, line_number, text) VALUES "
            "(?1, ?2, ?3, ?4)",
            {d.Ien, connection, number, text});
    if (page == pages) {
        std::vector<std::string> text;
        for (const SqlRow& row :
             store.Query("SELECT line_number, text FROM text_page WHERE document_ien = ?1"
                         " AND connection = ?2 ORDER BY line_number",
                         {d.Ien, connection})) {
            if (Number(row, 0) != static_cast<std::int64_t>(text.size()) + 1) {
                store.Execute("DELETE FROM text_page WHERE document_ien = ?1 AND connection = ?2",
                              {d.Ien, connection});
                // Committed although the save is refused, because the removal of the incomplete
                // pages has to last. The document's own text has not been touched.
                transaction.Commit();
                return refuse("Lines of the text are missing; the text was not changed.");
            }
            text.push_back(Text(row, 1));
        }
        store.Execute("DELETE FROM text_page WHERE document_ien = ?1 AND connection = ?2",
                      {d.Ien, connection});
        // Text and flag change in one statement, in the same transaction that clears the pages.
        // The lock stays with the session, which usually goes on to save the fields.
        store.Execute("UPDATE document SET text = ?2, unclean = ?3 WHERE ien = ?1",
                      {d.Ien, Joined(text), static_cast<std::int64_t>(suppress == "1")});
    }
    transaction.Commit();
    return Reply::Text(std::to_string(d.Ien) + "^" + std::to_string(page) + "^" +
                       std::to_string(pages) + "^");
}

// ---- Signing, deleting and signers

Reply SignRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    const std::int64_t user = SessionUser(session);
    // Signing needs no lock of its own, but a lock of someone else blocks it, so that a text is
    // not signed while it is being changed. A lock of the user's own without a connection does not
    // block.
    if (d.LockedBy != 0 && !HoldsLock(d, session) && !(d.LockedBy == user && !d.LockConnection))
        return Reply::Text("1^" + d.LockedByName + " is editing this document.");
    // Decides which of the two rules applies and, further down, which columns are written.
    // WhichSignatureAction makes the same test for the client.
    const bool cosign = d.Status == "UNCOSIGNED" && d.Cosigner == user;
    std::optional<std::string> refusal =
        cosign ? CosignRefusal(d, user) : SignRefusal(store, d, user);
    if (refusal) return Reply::Text("1^" + *refusal);
    // Without this a note that needs a cosignature would go straight to COMPLETED, because the
    // status below depends only on whether a cosigner is stored.
    if (d.Status == "UNSIGNED" && d.Cosigner == 0 &&
        TitleNeedsCosigner(store, d.TitleIen, d.Author))
        return Reply::Text("1^This document needs an expected cosigner before it is signed.");
    // The code is looked at only after the rules about the document have passed, so a note that
    // cannot be signed is refused for that reason, whatever code was sent.
    std::optional<std::string> code = Descramble(LiteralParam(request, 1));
    if (!code) return Reply::Text("1^The signature code was not sent scrambled.");
    bool valid = SignatureCodeMatches(store, user, *code);
    // The plain code is overwritten as soon as it has been compared, before either outcome is
    // handled.
    std::fill(code->begin(), code->end(), '\0');
    if (!valid) return Reply::Text("1^The electronic signature code is not correct.");
    const std::string now = NowText(clock);
    if (cosign) {
        store.Execute("UPDATE document SET status = 'COMPLETED', cosigned_at = ?2 WHERE ien = ?1",
                      {d.Ien, now});
    } else if (d.Status == "UNSIGNED") {
        // A stored cosigner turns the author's signature into UNCOSIGNED; without one the note is
        // COMPLETED at once. The signing time is set in both cases, and the later cosignature has
        // a column of its own.
        store.Execute("UPDATE document SET status = ?2, signed_at = ?3 WHERE ien = ?1",
                      {d.Ien, d.Cosigner ? "UNCOSIGNED" : "COMPLETED", now});
    } else {
        // An additional signer leaves the document and its status alone; only the signer's own row
        // gets the time.
        store.Execute(
            "UPDATE additional_signer SET signed_at = ?3 WHERE document_ien = ?1 AND user_ien = ?2",
            {d.Ien, user, now});
    }
    // The struct still holds the status from before the update above, so "UNSIGNED" means that the
    // author has signed just now. An additional signature does not move the consult on.
    if (d.Consult > 0 && (cosign || d.Status == "UNSIGNED")) {
        // a result note completes its request once it is final; awaiting a cosignature it is a partial result
        const bool final = cosign || d.Cosigner == 0;
        const std::string status = final ? "COMPLETE" : "PARTIAL RESULTS";
        // A consult that is finished or was called off is not changed by a late note. PARTIAL
        // RESULTS counts as open, so a note with a cosigner first sets PARTIAL RESULTS at the
        // author's signature and then COMPLETE at the cosignature.
        const bool open = store.QueryValue("SELECT 1 FROM consult WHERE ien = ?1 AND status NOT IN "
                                           "('DISCONTINUED', 'CANCELLED', 'COMPLETE')",
                                           {d.Consult})
                              .has_value();
        if (open) {
            store.Execute("UPDATE consult SET status = ?2 WHERE ien = ?1", {d.Consult, status});
            store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien, comment) VALUES "
                          "(?1, ?2, ?3, ?4, '')",
                          {d.Consult, final ? "COMPLETE/UPDATE" : "INCOMPLETE RPT", now, user});
        }
    }
    transaction.Commit();
    return Reply::Text("0");
}

// An unsigned document goes; a signed one that needs a reason is retracted and kept.
Reply DeleteRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    const std::string reason = OptionalLiteral(request, 1);
    if (!reason.empty() && reason != "P" && reason != "A")
        throw ParamError("DNX DELETE RECORD: the reason must be P, A or empty.");
    if (auto refusal = DeleteRefusal(d, SessionUser(session))) return Reply::Text("1^" + *refusal);
    if (!HoldsLock(d, session))
        return Reply::Text("1^The document must first be locked for editing by this session.");
    if (Signed(d.Status)) {
        // The client learns from JustifyDelete beforehand that a reason is needed. This test holds
        // whether it asked or not.
        if (reason.empty())
            return Reply::Text("1^A signed document is deleted only with a reason.");
        // The row stays, with its text and signatures, and the status keeps it from being read.
        // The lock is released in the same statement, since no further edit can follow.
        store.Execute(
            "UPDATE document SET status = 'RETRACTED', delete_reason = ?2, locked_by = NULL,"
            " lock_connection = NULL WHERE ien = ?1",
            {d.Ien, reason});
    } else {
        // Addenda point to this row and take their shown title from it, so the row may not go
        // while one of them still stands.
        if (store.QueryValue("SELECT 1 FROM document WHERE addendum_to = ?1 AND status NOT IN "
                             "('DELETED', 'RETRACTED')",
                             {d.Ien}))
            return Reply::Text("1^The document has addenda; delete them first.");
        // Entries below the note are set free before it goes, or they would point to a parent that
        // no longer exists. They stay as notes of their own.
        store.Execute("UPDATE document SET id_parent = NULL WHERE id_parent = ?1", {d.Ien});
        store.Execute("DELETE FROM document WHERE ien = ?1", {d.Ien});
    }
    transaction.Commit();
    return Reply::Text("0");
}

Reply AdditionalSigners(const Request& request, Session& session, Store& store,
                        const HostNow& clock) {
    // The author comes first, then the expected cosigner, then the others by name.
    // UpdateAdditionalSigners refuses the first two as additional signers.
    Document d = DocumentParam(request, 0, session, store, clock);
    std::vector<std::string> lines;
    if (d.Author) lines.push_back(std::to_string(d.Author) + "^" + d.AuthorName + "^Author");
    if (d.Cosigner)
        lines.push_back(std::to_string(d.Cosigner) + "^" + d.CosignerName + "^Expected Cosigner");
    for (const SqlRow& row :
         store.Query("SELECT u.ien, u.name FROM additional_signer s JOIN user_account u"
                     " ON u.ien = s.user_ien WHERE s.document_ien = ?1 ORDER BY u.name",
                     {d.Ien}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^Additional Signer");
    return Reply::Lines(lines);
}

// Lines "IEN^name..." add a signer, "IEN^name^REMOVE" removes one.
Reply UpdateAdditionalSigners(const Request& request, Session& session, Store& store,
                              const HostNow& clock) {
    Store::Transaction transaction(store);
    Document d = DocumentParam(request, 0, session, store, clock);
    if (auto refusal = SignersRefusal(d, SessionUser(session))) return Reply::Text("0^" + *refusal);
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("DNX UPDATE ADDITIONAL SIGNERS: parameter 2 must be the list of signers.");
    for (const auto& [subscript, line] : request.Params[1].List) {
        const std::string ien = Piece(line, '^', 1);
        if (!IsWholeNumber(ien) || ien.size() > 15)
            throw ParamError("DNX UPDATE ADDITIONAL SIGNERS: \"" + line + "\" is not a signer.");
        const std::int64_t person = std::stoll(ien);
        // Only a request still open is taken back. A signer who has signed keeps the row and the
        // signature, and the call reports no error for it.
        if (Piece(line, '^', 3) == "REMOVE") {
            store.Execute(
                "DELETE FROM additional_signer WHERE document_ien = ?1 AND user_ien = ?2 AND "
                "signed_at IS NULL",
                {d.Ien, person});
            continue;
        }
        if (!store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {person}))
            return Reply::Text("0^There is no person " + ien + ".");
        // Checked against the document as read at the start, within the same transaction. Refused
        // lines return before the commit that the whole list shares.
        if (person == d.Author || person == d.Cosigner)
            return Reply::Text(
                "0^The author and the expected cosigner cannot be additional signers.");
        // A person who is on the list already is left as is, so sending the list again does not
        // wipe out a signature.
        store.Execute(
            "INSERT OR IGNORE INTO additional_signer (document_ien, user_ien) VALUES (?1, ?2)",
            {d.Ien, person});
    }
    transaction.Commit();
    return Reply::Text(std::to_string(d.Ien));
}

// ---- Printing

Reply DocumentParameters(const Request& request, Session& session, Store& store,
                         const HostNow& clock) {
    // piece 9: anyone may print a chart copy of documents of this kind
    const std::string chartPrint = store.Setting("document_chart_print", "0") == "1" ? "1" : "0";
    // pieces 14 to 16, for encounter data: the title's workload and exposure questions
    const auto line = [&](std::int64_t title) {
        std::string prompts = "0^0^1";  // a title without a row asks for workload only
        std::vector<SqlRow> rows = store.Query(
            "SELECT suppress_workload, ask_exposures, ask_workload FROM title_encounter_prompt"
            " WHERE title_ien = ?1",
            {title});
        if (!rows.empty())
            prompts = Text(rows[0], 0) + "^" + Text(rows[0], 1) + "^" + Text(rows[0], 2);
        // pieces 2 and 3: a summary of the title is held as a draft until released, and verified
        // by the admissions office (1); other titles neither
        std::optional<Title> found = FindTitle(store, title);
        // For a title that is no summary piece 2 is "1" and piece 3 is "0". For a summary both
        // follow the title's two requirements.
        const bool summary = found && found->Class == DischargeSummaryClass;
        const std::string release = summary ? (found->RequireRelease ? "1" : "0") : "1";
        const std::string verify = summary && found->RequireVerification ? "1" : "0";
        // Five zeros fill pieces 4 to 8, and pieces 10 to 13 are empty. Note title 30 without a
        // prompt row, with chart copies off, gives "30^1^0^0^0^0^0^0^0^^^^^0^0^1".
        return Reply::Text(std::to_string(title) + "^" + release + "^" + verify + "^0^0^0^0^0^" + chartPrint + "^^^^^" +
                           prompts);
    };
    // "0" and a title: the parameters of a note not yet written
    if (OptionalLiteral(request, 0) == "0") return line(TitleParam(request, 1, store).Ien);
    return line(DocumentParam(request, 0, session, store, clock).TitleIen);
}

std::vector<std::string> PrintedPages(Store& store, const Document& d, std::int64_t user,
                                      bool chartCopy) {
    std::vector<std::string> body = DocumentBody(store, d, user);
    std::optional<PatientRecord> patient = FindPatient(store, d.Dfn);
    const std::string footer = (patient ? patient->Name : std::string()) + "    " +
                               (chartCopy ? "CHART COPY" : "WORK COPY") + " - PROGRESS NOTES";
    std::vector<std::string> printed;
    // 60 lines less the blank line and the footer make 58. A body of 100 lines prints 58 on the
    // first page and 42 on the second, each followed by the two closing lines.
    const size_t bodyLines = PrintPageLines - 2;
    for (size_t start = 0; start < body.size() || start == 0; start += bodyLines) {
        // The mark stands between pages, so there is none before the first page or after the last.
        // It comes on top of the 60 lines.
        if (start > 0) printed.push_back("**PAGE BREAK**");
        for (size_t i = start; i < std::min(body.size(), start + bodyLines); ++i)
            printed.push_back(body[i]);
        printed.push_back("");
        printed.push_back(footer);
        if (body.empty()) break;
    }
    return printed;
}

bool ChartCopyParam(const Request& request, size_t index) {
    const std::string value = OptionalLiteral(request, index);
    // There is no default: an absent parameter reads as empty and is refused, so a print is not
    // labelled as a work copy by mistake.
    if (value != "0" && value != "1")
        throw ParamError(request.Name + ": the copy must be 1 (chart) or 0 (work).");
    return value == "1";
}

Reply PrintRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    const std::string& device = LiteralParam(request, 1);
    const bool chartCopy = ChartCopyParam(request, 2);
    if (auto refusal = ViewRefusal(d, SessionUser(session))) return Reply::Text("1^" + *refusal);
    // The printer may be given by its full name or by its number, the latter also as the first
    // piece of a semicolon text.
    std::optional<std::string> deviceIen = store.QueryValue(
        "SELECT ien FROM device WHERE name = ?1 OR CAST(ien AS TEXT) = ?2", {device, Piece(device, ';', 1)});
    if (!deviceIen) return Reply::Text("1^There is no printer \"" + device + "\".");
    // the print log stands for the device's spool
    store.Execute(
        "INSERT INTO document_print (document_ien, chart_copy, device_ien, user_ien, printed_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5)",
        {d.Ien, chartCopy ? 1 : 0, std::stoll(*deviceIen), SessionUser(session), StoreTime(clock.Now())});
    return Reply::Text("0");
}

Reply WinPrintNote(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    bool chartCopy = ChartCopyParam(request, 1);
    // Refused with an error, unlike PrintRecord, because the reply is the printed text itself and
    // holds no code.
    if (auto refusal = ViewRefusal(d, SessionUser(session)))
        throw ParamError("QBWDNX WINPRINT NOTE: " + *refusal);
    return Reply::Lines(PrintedPages(store, d, SessionUser(session), chartCopy));
}

// The titles of one kind, paged as the other title lists: consult, clinical procedure or surgery.
Reply TitlesOfKind(const Request& request, Store& store, const char* kind) {
    const std::string startFrom = OptionalLiteral(request, 0);
    int direction = DirectionParam(request, 1);
    const std::string idOnly = OptionalLiteral(request, 2);
    std::vector<ListRow> rows;
    // The kind is pasted in as a column name, so it must be fixed text, as in the two callers
    // below. A third parameter other than "1" is not an error here and lists all titles of the
    // kind.
    for (const SqlRow& row : store.Query(std::string("SELECT ien, name FROM note_title WHERE ") + kind +
                                             " = 1 AND (?1 <> '1' OR id_child = 1)",
                                         {idOnly}))
        rows.push_back({Upper(Text(row, 1)), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}
Reply ConsultTitles(const Request& request, Session&, Store& store) {
    return TitlesOfKind(request, store, "consult");
}
Reply ClinProcTitles(const Request& request, Session&, Store& store) {
    return TitlesOfKind(request, store, "clinproc");
}
// The surgery titles of the class named by the third parameter: the non-O.R. procedure report
// titles, or the operation report titles (also for an empty class name).
Reply SurgeryTitles(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    int direction = DirectionParam(request, 1);
    const bool nonOR = OptionalLiteral(request, 2) == "PROCEDURE REPORT (NON-O.R.)";
    std::vector<ListRow> rows;
    // SQL yields 1 or 0 for the inner comparison, and ?2 says which is wanted. 1 keeps the titles
    // filed in class 18, 0 the remaining surgery titles, so each falls on one side of the split.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM note_title WHERE surgery = 1 AND (class = ?1) = ?2",
                                         {NonORReportsClass, std::int64_t{nonOR ? 1 : 0}}))
        rows.push_back({Upper(Text(row, 1)), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}
Reply IsSurgeryTitle(const Request& request, Session&, Store& store) {
    return Flagged(TitleParam(request, 0, store).Surgery);
}

// ---- Patient record flag actions a flag note records

// FLAG ^ flag record ^ action ^ action IEN ^ WQ date ^ date ^ the note that records it.
Reply FlagActions(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Title title = TitleParam(request, 0, store);
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // The title leads to its flag through the table that pairs the two, and from there to the
    // patient's actions on that flag, latest first. A title paired with no flag gives an empty
    // list.
    for (const SqlRow& row : store.Query(
             "SELECT r.name, p.ien, a.action, a.ien, a.at, COALESCE(a.note_ien, '')"
             " FROM flag_action a JOIN patient_flag p ON p.ien = a.patient_flag_ien"
             " JOIN record_flag r ON r.ien = p.flag_ien JOIN flag_note_title t ON t.flag_ien = r.ien"
             " WHERE p.dfn = ?1 AND t.title_ien = ?2 ORDER BY a.at DESC, a.ien DESC",
             {dfn, title.Ien}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        StoreToWQ(Text(row, 4)) + "^" + ShortTime(Text(row, 4)) + "^" + Text(row, 5));
    return Reply::Lines(lines);
}

// (note, flag record, action, patient): "1" when the note now records the action, "0" when the
// action is not one of the patient's flag's, is taken by another note, or the note is not hers.
Reply LinkToFlag(const Request& request, Session& session, Store& store, const HostNow& clock) {
    Document d = DocumentParam(request, 0, session, store, clock);
    const std::int64_t flag = NumberParam(request, 1);
    const std::int64_t action = NumberParam(request, 2);
    const std::int64_t dfn = NumberParam(request, 3);
    if (d.Dfn != dfn) return Reply::Text("0");
    std::vector<SqlRow> rows = store.Query(
        "SELECT a.action, COALESCE(a.note_ien, 0) FROM flag_action a JOIN patient_flag p ON p.ien = "
        "a.patient_flag_ien WHERE a.ien = ?1 AND p.ien = ?2 AND p.dfn = ?3",
        {action, flag, dfn});
    if (rows.empty()) return Reply::Text("0");
    // An action already tied to this same note may be linked again and answers "1". Only another
    // note's claim is refused.
    if (Number(rows[0], 1) != 0 && Number(rows[0], 1) != d.Ien) return Reply::Text("0");
    store.Execute("UPDATE flag_action SET note_ien = ?1 WHERE ien = ?2", {d.Ien, action});
    // A note has one row in this table, so linking it to a further action replaces the flag and
    // action kept for the note.
    store.Execute(
        "INSERT INTO flag_note (document_ien, patient_flag_ien, action) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (document_ien) DO UPDATE SET patient_flag_ien = excluded.patient_flag_ien,"
        " action = excluded.action",
        {d.Ien, flag, Text(rows[0], 0)});
    return Reply::Text("1");
}

// The name=value lines of an alert's record; none for an alert that is no smart notification.
Reply Notification(const Request& request, Session&, Store& store) {
    const std::string recordID = LiteralParam(request, 0);
    std::vector<std::string> lines;
    // The rowid gives the lines in the order in which they were stored, which the table has no
    // other column for here.
    for (const SqlRow& row :
         store.Query("SELECT name, value FROM smart_notification WHERE record_id = ?1 ORDER BY rowid", {recordID}))
        lines.push_back(Text(row, 0) + "=" + Text(row, 1));
    return Reply::Lines(lines);
}

// A connection that ends gives up its locks and the pages of a save it did not finish.
void EndDocumentSession(const Session& session, Store& store) {
    // The number includes this run of the host, so the locks of a connection that had the same
    // number in another run are not touched.
    const std::int64_t connection = LockOwner(session);
    store.Execute(
        "UPDATE document SET locked_by = NULL, lock_connection = NULL WHERE lock_connection = ?1",
        {connection});
    store.Execute("DELETE FROM text_page WHERE connection = ?1", {connection});
}


// ---- Paste tracking

// The document number of an "IEN;package" item.
std::int64_t ItemDocument(const std::string& item) {
    // "77" and "77;8925" both give 77, while "77;123" and text that is no number give 0. Callers
    // take 0 as no document.
    const std::string number = Piece(item, ';', 1);
    if (!IsWholeNumber(number)) return 0;
    // another package's item (a consult's own text is "IEN;123") is no document of ours
    const std::string package = Piece(item, ';', 2);
    if (!package.empty() && package != "8925") return 0;
    return std::stoll(number);
}

// "1" when the document's pastes are not tracked.
Reply PasteExcluded(const Request& request, Session&, Store& store) {
    const std::int64_t ien = NumberParam(request, 0);
    // A row for the document is enough, whatever else it holds. SavePastes looks at the same table
    // and stores nothing for such a document.
    return Reply::Text(store.QueryValue("SELECT 1 FROM document_paste_exclusion WHERE document_ien = ?1", {ien})
                           ? "1" : "0");
}

// RUR ^ document ^ division: "1" when the user may see where the document's pasted text came from,
// which is whenever the user may read the document itself.
Reply MayViewPastes(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = ItemDocument(OptionalLiteral(request, 1));
    std::optional<Document> d = ien > 0 ? FindDocument(store, ien) : std::nullopt;
    // An item that names no document here is answered with "0" and is not an error, unlike in
    // calls that use DocumentParam.
    if (!d) return Reply::Text("0");
    RequireChartAccess(store, session, d->Dfn, clock);
    return Reply::Text(ViewRefusal(*d, SessionUser(session)) ? "0" : "1");
}

// Table and key are pasted into the statement, so they must be fixed names from the program, as
// they are in PasteRecords. An unknown number gives the empty text.
std::string NameOf(Store& store, const char* table, const char* key, std::int64_t ien) {
    return store.QueryValue(std::string("SELECT name FROM ") + table + " WHERE " + key + " = ?1", {ien}).value_or("");
}

// "IEN;package" ^ division: the document's paste records, "(0,0)" their count, "(i,0)" each
// header and "(i,1)".. its lines.
Reply PasteRecords(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string item = OptionalLiteral(request, 0);
    const std::int64_t ien = ItemDocument(item);
    std::optional<Document> target = ien > 0 ? FindDocument(store, ien) : std::nullopt;
    if (!target) return Reply::Lines({"(0,0)=0"});
    RequireChartAccess(store, session, target->Dfn, clock);
    // A document that may not be viewed gets the same reply as one that does not exist, a count of
    // zero.
    if (ViewRefusal(*target, SessionUser(session))) return Reply::Lines({"(0,0)=0"});
    std::vector<std::string> lines;
    int n = 0;
    for (const SqlRow& r : store.Query("SELECT ien, COALESCE(user_ien, 0), pasted_at, COALESCE(source_ien, 0), percent,"
                                       " application, group_ien, text FROM document_paste WHERE document_ien = ?1"
                                       " ORDER BY ien",
                                       {ien})) {
        const std::int64_t user = Number(r, 1);
        std::string location, title, author, patient, written;
        // Without a source, or when its row is gone, the five values stay empty and their pieces
        // remain in the header, so the later pieces keep their places.
        if (std::optional<Document> source = Number(r, 3) > 0 ? FindDocument(store, Number(r, 3)) : std::nullopt) {
            // the place as number;name, as the chart reads it apart from a package's own text
            if (source->Location > 0) location = std::to_string(source->Location) + ";" + source->LocationName;
            title = source->Title;
            author = std::to_string(source->Author) + ";" + source->AuthorName;
            patient = std::to_string(source->Dfn) + ";" + NameOf(store, "patient", "dfn", source->Dfn);
            written = StoreToWQ(source->WrittenAt);
        }
        const std::vector<std::string> text = TextLines(Text(r, 7));
        // The second record gets "(2,0)=" for its header and "(2,1)=", "(2,2)=" and so on for its
        // lines. Piece 8 of the header gives the number of lines to expect.
        const std::string key = "(" + std::to_string(++n) + ",";
        lines.push_back(key + "0)=" + Text(r, 2) + "^" + std::to_string(user) + ";" +
                        NameOf(store, "user_account", "ien", user) + "^" + location + "^" + title + "^" + author +
                        "^" + patient + "^" + Text(r, 4) + "^" + std::to_string(text.size()) + "^" + Text(r, 5) +
                        "^" + written + "^" + Text(r, 0) + "^" + Text(r, 6));
        for (size_t j = 0; j < text.size(); ++j) lines.push_back(key + std::to_string(j + 1) + ")=" + text[j]);
    }
    // Put in front at the end, because the number of records is known only after they have been
    // read.
    lines.insert(lines.begin(), "(0,0)=" + std::to_string(n));
    return Reply::Lines(lines);
}

// The list of "n,0" headers (RUR ^ WQ paste ^ IEN;pkg ^ source;pkg ^ percent ^ application ^ name)
// with their lines "n,j" and original lines "n,0,k"; answers, for each record whose source was
// only partly matched and is a document here, "(i,0)=n ^ record ^ document ^ lines" and the
// source's text now, so that the chart can compute the percentage again; "-1" when none.
Reply SavePastes(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 1 must be a list.");
    struct Record {
        std::string Header;
        std::vector<std::string> Lines, Original;
    };
    // Gathered by record number first, since a record's header and lines are separate entries of
    // the list and each record can be stored only as a whole. The map also makes them stored in
    // the order of their numbers.
    std::map<int, Record> records;
    for (const auto& [subscript, value] : request.Params[0].List) {
        const std::string first = Piece(subscript, ',', 1), second = Piece(subscript, ',', 2),
                          third = Piece(subscript, ',', 3);
        // "1,0" is the header of record 1, "1,0,2" a line of its original text and "1,3" a line of
        // the pasted text. Entries whose first two parts are not numbers are passed over.
        if (!IsWholeNumber(first) || !IsWholeNumber(second)) continue;
        Record& r = records[std::stoi(first)];
        if (second == "0" && third.empty())
            r.Header = value;
        else if (second == "0")
            r.Original.push_back(value);
        else
            r.Lines.push_back(value);
    }
    auto join = [](const std::vector<std::string>& lines) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
        return out;
    };
    std::vector<std::string> reply;
    int answered = 0;
    for (const auto& [n, r] : records) {
        const std::int64_t document = ItemDocument(Piece(r.Header, '^', 3));
        std::optional<Document> target = document > 0 ? FindDocument(store, document) : std::nullopt;
        if (!target) throw ParamError(request.Name + ": record " + std::to_string(n) + " names no document.");
        RequireChartAccess(store, session, target->Dfn, clock);
        // Excluded documents are skipped without a word: nothing is stored and no source text is
        // asked for.
        if (store.QueryValue("SELECT 1 FROM document_paste_exclusion WHERE document_ien = ?1", {document})) continue;
        const std::int64_t source = ItemDocument(Piece(r.Header, '^', 4));
        // A missing percentage counts as a full match, so such a record is stored as 100 and needs
        // no answer.
        const std::string percent = Piece(r.Header, '^', 5).empty() ? "100" : Piece(r.Header, '^', 5);
        // The user is the session's and is not taken from the header, while the time and the
        // application are what the client sent. Without a source document the column is null.
        store.Execute("INSERT INTO document_paste (document_ien, package, user_ien, pasted_at, source_ien,"
                      " source_package, percent, application, text, original_text)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                      {document, Piece(Piece(r.Header, '^', 3), ';', 2), SessionUser(session), Piece(r.Header, '^', 2),
                       source > 0 ? SqlValue(source) : SqlValue(), Piece(Piece(r.Header, '^', 4), ';', 2), percent,
                       Piece(r.Header, '^', 6), join(r.Lines), join(r.Original)});
        // Has to follow the insert directly: SQLite returns the id of the latest insert on the
        // connection, and another insert between the two would change it.
        const std::string record = store.QueryValue("SELECT last_insert_rowid()", {}).value_or("");
        if (percent == "100" || source <= 0) continue;
        std::optional<Document> from = FindDocument(store, source);
        // The paste is stored by now in any case. Only the source's text is held back when the
        // source is gone or the user may not view it.
        if (!from || ViewRefusal(*from, SessionUser(session))) continue;
        const std::vector<std::string> text = TextLines(from->DocText);
        // Answers are numbered by themselves, and the first piece names the record of the request.
        // If record 1 matched fully and record 2 by 60 percent with a source of three lines, the
        // reply has "(0,0)=1", then "(1,0)=2^...^3" and the lines "(1,1)" to "(1,3)".
        const std::string key = "(" + std::to_string(++answered) + ",";
        reply.push_back(key + "0)=" + std::to_string(n) + "^" + record + "^" + std::to_string(document) + "^" +
                        std::to_string(text.size()));
        for (size_t j = 0; j < text.size(); ++j) reply.push_back(key + std::to_string(j + 1) + ")=" + text[j]);
    }
    if (answered == 0) return Reply::Lines({"-1"});
    reply.insert(reply.begin(), "(0,0)=" + std::to_string(answered));
    return Reply::Lines(reply);
}

// Lines "1".."n" of record ^ document ^ percentage: the percentages computed again.
Reply SavePercentages(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 1 must be a list.");
    for (const auto& [subscript, value] : request.Params[0].List) {
        const std::string record = Piece(value, '^', 1), document = Piece(value, '^', 2);
        // Incomplete lines and unknown documents are passed over, and the rest of the list is
        // still handled; the reply is "1" either way.
        if (!IsWholeNumber(record) || !IsWholeNumber(document)) continue;
        std::optional<Document> target = FindDocument(store, std::stoll(document));
        if (!target) continue;
        RequireChartAccess(store, session, target->Dfn, clock);
        // Record and document must belong together. The access check above was made for the
        // document named in the line, so the update is tied to that document and not to the record
        // number alone.
        store.Execute("UPDATE document_paste SET percent = ?1 WHERE ien = ?2 AND document_ien = ?3",
                      {Piece(value, '^', 3), std::stoll(record), std::stoll(document)});
    }
    return Reply::Text("1");
}

// The consult's list line: IEN ^ WQ date ^ status letters ^ service ^ "Consult" ^^^ order.
Reply FindConsultLine(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t consult = NumberParam(request, 0);
    std::vector<SqlRow> rows =
        store.Query("SELECT dfn, service, status, COALESCE(order_ien, '') FROM consult WHERE ien = ?1", {consult});
    if (rows.empty()) return Reply::Text("");
    RequireChartAccess(store, session, Number(rows[0], 0), clock);
    static const std::map<std::string, std::string> letters = {{"ACTIVE", "a"},   {"PENDING", "p"},
                                                               {"SCHEDULED", "s"}, {"COMPLETE", "c"}, {"PARTIAL RESULTS", "pr"},
                                                               {"DISCONTINUED", "dc"}, {"CANCELLED", "x"}};
    // A status without a letter in the table gives an empty piece 3, and the line is still
    // returned.
    const auto letter = letters.find(Text(rows[0], 2));
    // Piece 2 is left empty here. Consult 12, pending, with service CARDIOLOGY and order 90 gives
    // "12^^p^CARDIOLOGY^Consult^^^90^C".
    return Reply::Text(std::to_string(consult) + "^^" + (letter == letters.end() ? "" : letter->second) + "^" +
                       Text(rows[0], 1) + "^Consult^^^" + Text(rows[0], 3) + "^C");
}

}  // namespace

namespace area {

// Gives code outside this unit the same signature lines that the document's own display uses. An
// unknown document gives no lines, and access to the chart is for the caller to check.
std::vector<std::string> DocumentSignatureBlock(Store& store, std::int64_t documentIen) {
    std::vector<std::string> lines;
    if (std::optional<Document> d = FindDocument(store, documentIen)) AddSignatureBlock(lines, store, *d);
    return lines;
}

}  // namespace area

// The names are what clients call, so they must stay as they are even when a handler is renamed.
// Handlers that need the host's clock are wrapped with chart.Dated; the others take the request,
// the session and the store.
void RegisterDocumentProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("DNX PERSONAL TITLE LIST", PersonalTitles);
    chart("DNX LONG LIST OF TITLES", LongListOfTitles);
    chart("QBWTPN GETCLASS", DocumentClasses);
    chart("QBWTPP GETTU", UserTitlesOfClass);
    chart("QBWTPP GETTD", UserTitleDefault);
    chart("QBWTPP SAVET", SaveUserTitles);
    chart("DNX GET PRINT NAME", PrintName);
    chart("DNX LOAD BOILERPLATE TEXT", chart.Dated(Boilerplate));
    chart("DNX IS THIS A CONSULT?", IsConsultTitle);
    chart("DNX ISPRF", IsFlagTitle);
    chart("DNX IS THIS A CLINPROC?", IsClinProcTitle);
    chart("DNX IS THIS A SURGERY?", IsSurgeryTitle);
    chart("DNX LONG LIST CONSULT TITLES", ConsultTitles);
    chart("DNX LONG LIST CLINPROC TITLES", ClinProcTitles);
    chart("DNX LONG LIST SURGERY TITLES", SurgeryTitles);
    chart("DNX IDENTIFY CONSULTS CLASS", ConsultsClassIen);
    chart("DNX IDENTIFY CLINPROC CLASS", ClinProcClassIen);
    chart("DNX IDENTIFY SURGERY CLASS", SurgeryClassIen);
    chart("DNX GET PRF ACTIONS", chart.Dated(FlagActions));
    chart("DNX LINK TO FLAG", chart.Dated(LinkToFlag));
    chart("QBB3UTL GET NOTIFICATION", Notification);
    chart("QBWDNX CANLINK", CanLink);
    chart("DNX GET PERSONAL PREFERENCES", PersonalPreferences);
    chart("DNX REQUIRES COSIGNATURE", RequiresCosignature);
    chart("DNX AUTHORIZATION", chart.Dated(Authorization));
    chart("DNX HAS AUTHOR SIGNED?", chart.Dated(HasAuthorSigned));
    chart("DNX WHICH SIGNATURE ACTION", chart.Dated(WhichSignatureAction));
    chart("DNX JUSTIFY DELETE?", chart.Dated(JustifyDelete));
    chart("DNX CAN CHANGE COSIGNER?", chart.Dated(CanChangeCosigner));
    chart("DNX WAS THIS SAVED?", chart.Dated(WasThisSaved));
    chart("QBWDNX CHKTXT", chart.Dated(CheckText));
    chart("DNX ONE VISIT NOTE?", chart.Dated(OneVisitNote));
    chart("DNX USER INACTIVE?", UserInactive);
    chart("DNX GET DOCUMENT TITLE", chart.Dated(DocumentTitle));
    chart("QBWVOK NOTEVSTR", chart.Dated(NoteVisit));
    chart("DNX GET REQUEST", chart.Dated(GetRequest));
    chart("QBWDNX GET LISTBOX ITEM", chart.Dated(ListBoxItem));
    chart("DNX DETAILED DISPLAY", chart.Dated(DetailedDisplay));
    chart("DNX DOCUMENTS BY CONTEXT", chart.Dated(DocumentsByContext));
    chart("QBCNOTE GET TOTAL", chart.Dated(NoteTotal));
    chart("KJYQ LIST CONSULT REQUESTS", chart.Dated(ConsultRequests));
    chart("DNX USER CLASS LONG LIST", UserClassLongList);
    chart("DNX DIV AND CLASS INFO", DivAndClassInfo);
    chart("DNX ID CAN ATTACH", chart.Dated(CanAttach));
    chart("DNX ID CAN RECEIVE", chart.Dated(CanReceive));
    chart("DNX ID ATTACH ENTRY", chart.Dated(AttachEntry));
    chart("DNX ID DETACH ENTRY", chart.Dated(DetachEntry));
    chart("QBWDNX GET DNX CONTEXT", GetDnxContext);
    chart("QBWDNX SAVE DNX CONTEXT", SaveDnxContext);
    chart("DNX GET SITE PARAMETERS", SiteParameters);
    chart("DNX LOAD RECORD FOR EDIT", chart.Dated(LoadForEdit));
    chart("DNX LOCK RECORD", chart.Dated(LockRecord));
    chart("DNX UNLOCK RECORD", UnlockRecord);
    chart("DNX CREATE RECORD", chart.Dated(CreateRecord));
    chart("DNX CREATE ADDENDUM RECORD", chart.Dated(CreateAddendum));
    chart("DNX UPDATE RECORD", chart.Dated(UpdateRecord));
    chart("DNX SET DOCUMENT TEXT", chart.Dated(SetDocumentText));
    // Registered directly and not through chart, because its second parameter, index 1, is the
    // signature code and has to be declared secret. The context is then given by hand.
    table.Register({.Name = "DNX SIGN RECORD",
                    .Run = chart.Dated(SignRecord),
                    .Context = ChartContext,
                    .SecretParams = {1}});
    chart("DNX DELETE RECORD", chart.Dated(DeleteRecord));
    chart("DNX GET ADDITIONAL SIGNERS", chart.Dated(AdditionalSigners));
    chart("DNX UPDATE ADDITIONAL SIGNERS", chart.Dated(UpdateAdditionalSigners));
    chart("DNX GET DOCUMENT PARAMETERS", chart.Dated(DocumentParameters));
    chart("DNX PRINT RECORD", chart.Dated(PrintRecord));
    chart("QBWDNX WINPRINT NOTE", chart.Dated(WinPrintNote));
    chart("QBWDNX EXCCOPY", PasteExcluded);
    chart("QBWDNX VIEWCOPY", chart.Dated(MayViewPastes));
    chart("QBWDNX GETPASTE", chart.Dated(PasteRecords));
    chart("QBWDNX SVPASTE", chart.Dated(SavePastes));
    chart("QBWDNX SVPERC", chart.Dated(SavePercentages));
    chart("QBQQCN FIND CONSULT", chart.Dated(FindConsultLine));
    // Without this hook the locks of a dropped connection would stay until the user unlocked the
    // documents or the host ran anew, since they carry the number of the present run.
    table.OnSessionEnd(EndDocumentSession);
}

}  // namespace devserver
