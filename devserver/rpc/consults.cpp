// What the chart needs of consults beyond their own tab: the order a consult request
// came from, whether the patient has unresolved requests and a request's detail.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <map>
#include <set>

#include "devserver/rpc/PrintQueue.h"
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

// Answers the chart's consult calls by reading and writing the consult tables and sending rows
// back as lines of ^-separated pieces. A handler for one request usually starts with RequestParam,
// which loads the row into a Consult and checks access to the patient's chart; the text builders
// then work from that copy. Tracking actions pass through Track, which refuses closed requests and
// writes the activity and status, and its reply "0" is the condition for any further update and
// for RaiseConsultAlert. Parameters are checked before the first write, so a refused call leaves
// the request as it was. RegisterConsultProcedures ties the handlers to their call names and wraps
// those that need the clock with Dated.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }
// A null column counts as 0. Text that does not begin with a number, the empty string included,
// makes std::stoll throw, so a nullable column read through here is coalesced to 0 in its query
// and not to ''.
std::int64_t Number(const SqlRow& row, size_t i) { return std::stoll(row[i].value_or("0")); }

// The IEN of the consult's order, empty when the request came without one.
Reply ConsultOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t consult = NumberParam(request, 0);
    std::vector<SqlRow> rows =
        store.Query("SELECT dfn, COALESCE(order_ien, '') FROM consult WHERE ien = ?1", {consult});
    if (rows.empty()) throw ParamError(request.Name + ": there is no consult " + std::to_string(consult) + ".");
    // The patient is known only from the consult's row, so the access check has to follow the
    // lookup. Its outcome is not read here, which means it can stop the handler only by throwing.
    RequireChartAccess(store, session, std::stoll(rows[0][0].value_or("0")), clock);
    return Reply::Text(rows[0][1].value_or(""));
}

// The active consult services, each under its parent and followed by its synonyms (piece 5 "S"):
// IEN ^ name ^ parent ^ "+" with subservices ^ usage ("1" grouper, "2" tracking only) ^ the
// orderable item that orders it. The start service and purpose narrow nothing here.
Reply ServicesWithSynonyms(const Request& request, Session&, Store& store) {
    // A client that sends fewer than three parameters gets the synonyms; once the third is sent,
    // only "1" turns them on.
    const bool synonyms = request.Params.size() < 3 || OptionalLiteral(request, 2) == "1";
    std::vector<std::string> lines;
    // Walks the tree depth first, one query per parent, starting at 0, to which the query also
    // maps services without a parent. The lambda calls itself through the std::function it
    // captures by reference, so that variable must outlive the walk. Only active rows are
    // followed, so a service below an inactive one is not reached.
    std::function<void(std::int64_t)> add = [&](std::int64_t parent) {
        for (const SqlRow& row : store.Query(
                 "SELECT s.ien, s.name, COALESCE(s.parent_ien, 0), s.usage,"
                 " EXISTS (SELECT 1 FROM consult_service x WHERE x.parent_ien = s.ien AND x.inactive = 0),"
                 " COALESCE((SELECT MIN(o.orderable_ien) FROM orderable_service o WHERE o.service_ien = s.ien"
                 " AND o.procedure_ien = 0), '')"
                 " FROM consult_service s WHERE s.inactive = 0 AND COALESCE(s.parent_ien, 0) = ?1 ORDER BY s.name",
                 {parent})) {
            // A service at the top is sent with an empty parent piece, not "0". ServiceTree
            // differs here because its lines hang under a root numbered 0.
            const std::string parentText = Number(row, 2) ? Text(row, 2) : "";
            // Pieces 4 to 6. The explicit std::string is needed because two character literals
            // cannot be added. Service 12 CARDIOLOGY under 3, with subservices, no usage and
            // orderable item 500, becomes "12^CARDIOLOGY^3^+^^500".
            const std::string rest = (Number(row, 4) ? "+" : "") + std::string("^") + Text(row, 3) + "^" + Text(row, 5);
            lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + parentText + "^" + rest);
            // A synonym line repeats the service's IEN, parent and orderable item but leaves piece
            // 4 empty, so only the service's own line carries "+". Synonym HEART of service 12
            // gives "12^HEART^3^^S^500".
            if (synonyms)
                for (const SqlRow& s : store.Query("SELECT synonym FROM consult_service_synonym WHERE service_ien = ?1"
                                                   " ORDER BY synonym",
                                                   {Number(row, 0)}))
                    lines.push_back(Text(row, 0) + "^" + Text(s, 0) + "^" + parentText + "^^S^" + Text(row, 5));
            // Comes after the service's own line and its synonyms, so that the children follow
            // both. Services without active children are skipped, which saves a query each.
            if (Number(row, 4)) add(Number(row, 0));
        }
    };
    add(0);
    return Reply::Lines(lines);
}

// A page of the active procedures: piece 1 the orderable item that orders it (the procedure's IEN
// when it has none), piece 4 the procedure's IEN, ";" and its name.
Reply Procedures(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    // All active procedures are read and PageOf cuts the page from them afterwards. MIN settles on
    // one orderable item where several order the procedure. Procedure 7 EKG with items 510 and 620
    // gives "510^EKG^^7;EKG".
    for (const SqlRow& row : store.Query(
             "SELECT p.ien, p.name, COALESCE((SELECT MIN(o.orderable_ien) FROM orderable_service o"
             " WHERE o.procedure_ien = p.ien), p.ien) FROM consult_procedure p WHERE p.inactive = 0"))
        rows.push_back({Text(row, 1), Number(row, 2),
                        Text(row, 2) + "^" + Text(row, 1) + "^^" + Text(row, 0) + ";" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// Open requests are the active, pending and scheduled ones. "1^1": there are some and the user is
// to be shown them; "0^0" otherwise.
Reply Unresolved(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // Only existence matters, so the query stops at the first match. A request with partial
    // results is not counted as open here.
    const bool open = store
                          .QueryValue("SELECT 1 FROM consult WHERE dfn = ?1 AND status IN ('ACTIVE', 'PENDING', "
                                      "'SCHEDULED') LIMIT 1",
                                      {dfn})
                          .has_value();
    return Reply::Text(open ? "1^1" : "0^0");
}

}  // namespace

// Declared outside the unnamed namespace, like its definition at the end, so that both name the
// same function and the call below resolves to it.
void RegisterConsultRequestProcedures(const area::ChartProcedures& chart, const HostOptions& options);

void RegisterConsultProcedures(RpcTable& table, const HostOptions& options) {
    // Lives only for this function. Handlers whose last parameter is the clock are registered
    // through Dated; those without one are passed as they are.
    const ChartProcedures chart(table, options);
    RegisterConsultRequestProcedures(chart, options);
    chart("QBQQCN GET ORDER NUMBER", chart.Dated(ConsultOrder));
    chart("QBQQCN SVC W/SYNONYMS", ServicesWithSynonyms);
    chart("QBWDCN32 PROCEDURES", Procedures);
    chart("QBQQCN UNRESOLVED", chart.Dated(Unresolved));
}

// ---- Consult requests: the list, one request, its texts, the saved views and the tracking actions

namespace {

using namespace area;

// Ties the status text kept in the consult table to the two forms clients see: the letters in list
// lines, and the number in the status filter, the status list and piece 12 of the consult line.
struct StatusCode {
    const char* Name;
    const char* Letters;
    int Code;
};

// The order status codes requests use, by the store's status names.
constexpr StatusCode Statuses[] = {
    {"DISCONTINUED", "dc", 1}, {"COMPLETE", "c", 2},         {"PENDING", "p", 5},     {"ACTIVE", "a", 6},
    {"SCHEDULED", "s", 8},     {"PARTIAL RESULTS", "pr", 9}, {"CANCELLED", "x", 13},
};

// Exact, case-sensitive search. An unknown name gives a null pointer, which callers must test: the
// list line then has no letters, a status filter drops the request and the detail says UNKNOWN.
// The result points into the constant table and stays valid.
const StatusCode* StatusOf(const std::string& name) {
    for (const StatusCode& s : Statuses)
        if (name == s.Name) return &s;
    return nullptr;
}

// A snapshot of one row with its joined names; nulls have become 0 or empty text. Writes to the
// store do not change it, so a handler that needs the new values after an update must set them
// itself, as Forward does with its copy.
struct Consult {
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    // Kept as text because it is only sent on; an empty value says that no order belongs to the
    // request, where a number would show 0.
    std::string OrderIen{};
    // The service's name is stored in the consult beside its IEN, not joined from the service
    // table. Code that moves a request to another service has to update both columns, or lists and
    // alerts would name the old service.
    std::string Service{};
    std::string Status{};
    // "P", "R" and "M" are treated as procedures and "I" and "R" as inter-facility requests, so
    // "R" is both. "M" also makes ActionMenus read the clinical procedure state.
    std::string Type{};
    std::int64_t ServiceIen = 0;
    std::int64_t ProcedureIen = 0;
    std::string Procedure{};
    std::string Urgency{};
    std::string Place{};
    // The consult's own time, or the entry time of its order when it has none, or empty when
    // neither is known. It stays in the store's text form, which the list's date filter compares
    // directly.
    std::string RequestedAt{};
    std::string EarliestAt{};
    std::int64_t Requester = 0;
    std::string RequesterName{};
    // 0 when the request is directed to nobody in particular; the consult line and the edit
    // sections then leave the person empty.
    std::int64_t Attention = 0;
    std::string AttentionName{};
    // "O" is outpatient. The detail shows every other value as inpatient.
    std::string InOut{};
    std::string Reason{};
    // Free text, or text with its code in parentheses, such as "COUGH (R05)". Resubmit writes that
    // form and LoadForEdit takes it apart again.
    std::string Diagnosis{};
    // The flag Y, N or U once AdminCompleteRequest or SigFind has set it.
    std::string Findings{};
};

// The column order is a contract with ReadConsult, which reads by position: a column added in the
// middle shifts all that follow. The left joins keep requests that have no procedure, order,
// requester or attention person. The text ends in a blank so that callers can append their WHERE
// clause, using the alias c.
constexpr const char* ConsultColumns =
    "SELECT c.ien, c.dfn, COALESCE(c.order_ien, ''), c.service, c.status, c.request_type, COALESCE(c.service_ien, 0),"
    " COALESCE(c.procedure_ien, 0), COALESCE(p.name, ''), c.urgency, c.place,"
    " COALESCE(c.requested_at, o.entered_at, ''), COALESCE(c.earliest_at, ''), COALESCE(c.requester_ien, 0),"
    " COALESCE(r.name, ''), COALESCE(c.attention_ien, 0), COALESCE(a.name, ''), c.inout, c.reason, c.diagnosis,"
    " c.findings FROM consult c LEFT JOIN consult_procedure p ON p.ien = c.procedure_ien"
    " LEFT JOIN order_entry o ON o.ien = c.order_ien LEFT JOIN user_account r ON r.ien = c.requester_ien"
    " LEFT JOIN user_account a ON a.ien = c.attention_ien ";

// Positions 0 to 20 follow ConsultColumns one for one, so the two must be changed together.
Consult ReadConsult(const SqlRow& r) {
    Consult c;
    c.Ien = Number(r, 0);
    c.Dfn = Number(r, 1);
    c.OrderIen = Text(r, 2);
    c.Service = Text(r, 3);
    c.Status = Text(r, 4);
    c.Type = Text(r, 5);
    c.ServiceIen = Number(r, 6);
    c.ProcedureIen = Number(r, 7);
    c.Procedure = Text(r, 8);
    c.Urgency = Text(r, 9);
    c.Place = Text(r, 10);
    c.RequestedAt = Text(r, 11);
    c.EarliestAt = Text(r, 12);
    c.Requester = Number(r, 13);
    c.RequesterName = Text(r, 14);
    c.Attention = Number(r, 15);
    c.AttentionName = Text(r, 16);
    c.InOut = Text(r, 17);
    c.Reason = Text(r, 18);
    c.Diagnosis = Text(r, 19);
    c.Findings = Text(r, 20);
    return c;
}

// Looks up the row without checking access, so whoever calls it must call RequireChartAccess with
// the row's patient before sending anything from it.
std::optional<Consult> FindRequest(Store& store, std::int64_t ien) {
    std::vector<SqlRow> rows = store.Query(std::string(ConsultColumns) + "WHERE c.ien = ?1", {ien});
    if (rows.empty()) return std::nullopt;
    return ReadConsult(rows[0]);
}

// The request of parameter `index`, whose patient the user may read.
Consult RequestParam(const Request& request, size_t index, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, index);
    std::optional<Consult> c = FindRequest(store, ien);
    if (!c) throw ParamError(request.Name + ": there is no consult " + std::to_string(ien) + ".");
    // The caller receives the request only after this check, so handlers that start with
    // RequestParam need no check of their own for the same patient.
    RequireChartAccess(store, session, c->Dfn, clock);
    return *c;
}

// Decides throughout whether the procedure's name or the service's name stands for what was
// requested.
bool IsProcedure(const Consult& c) { return c.Type == "P" || c.Type == "R" || c.Type == "M"; }

// Removes blanks at the end only; LoadForEdit uses it for the blank left between a diagnosis and
// its "(".
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Missing times are common in these rows, so an empty one stays an empty piece and does not reach
// the converter.
std::string WQOf(const std::string& storeText) { return storeText.empty() ? "" : StoreToWQ(storeText); }

// The same guard as WQOf, for times shown in readable text.
std::string Shown(const std::string& storeText) { return storeText.empty() ? "" : ShownStoreTime(storeText); }

// An activity's time in the activity table's column: "mm/dd/yy hh:mm".
std::string ActivityTime(const std::string& storeText) {
    // A time that cannot be parsed is shown as it is stored, so the activity line keeps whatever
    // was recorded.
    const std::optional<LocalTime> t = ParseStoreTime(storeText);
    if (!t) return storeText;
    char text[32];
    // The year is cut to two digits: 2024-03-05 09:07 becomes "03/05/24 09:07", 14 characters,
    // which fits between the columns ActivityLines sets at 27 and 47.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", t->Month, t->Day, t->Year % 100, t->Hour, t->Minute);
    return text;
}

// IEN ^ WQ date ^ status letters ^ service ^ "Consult" or "Procedure" ^ text ^ text ^ order ^ type.
std::string ListLineOf(const Consult& c) {
    const StatusCode* status = StatusOf(c.Status);
    // Procedure 45 EKG for CARDIOLOGY, pending, on order 900 and without a date gives
    // "45^^p^CARDIOLOGY^Procedure^EKG^ Proc^900^P". For a consult, pieces 4 and 6 are both the
    // service.
    const std::string what = IsProcedure(c) ? c.Procedure : c.Service;
    return std::to_string(c.Ien) + "^" + WQOf(c.RequestedAt) + "^" + (status ? status->Letters : "") + "^" +
           c.Service + "^" + (IsProcedure(c) ? "Procedure" : "Consult") + "^" + what + "^" +
           (IsProcedure(c) ? " Proc" : " Cons") + "^" + c.OrderIen + "^" + c.Type;
}

// The service and every service below it.
std::set<std::int64_t> ServiceAndBelow(Store& store, std::int64_t service) {
    // Works through a list of services still to expand instead of recursing. The query does not
    // filter on inactive, so requests to a closed subservice are still found under its parent.
    std::set<std::int64_t> found = {service};
    std::vector<std::int64_t> open = {service};
    while (!open.empty()) {
        const std::int64_t at = open.back();
        open.pop_back();
        // Only a service not seen before is expanded, which keeps the loop finite even if parent
        // links form a ring.
        for (const SqlRow& row : store.Query("SELECT ien FROM consult_service WHERE parent_ien = ?1", {at}))
            if (found.insert(Number(row, 0)).second) open.push_back(Number(row, 0));
    }
    return found;
}

std::optional<LocalTime> OptionalWQ(const Request& request, size_t index) {
    // Tells "no date given" from a given one before WQParam parses the parameter, so an omitted
    // bound means no bound.
    if (OptionalLiteral(request, index).empty()) return std::nullopt;
    return WQParam(request, index);
}

// "QBQQCN LIST": patient, early, late, service, status codes (comma-separated); each empty for all.
Reply List(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::optional<LocalTime> early = OptionalWQ(request, 1);
    std::optional<LocalTime> late = OptionalWQ(request, 2);
    // 0 or an omitted service means every service, which is also what the "ALL SERVICES" root of
    // ServiceTree sends.
    const std::int64_t service = OptionalNumberParam(request, 3);
    std::set<int> codes;
    const std::string statusText = OptionalLiteral(request, 4);
    // One more piece than there are commas. "5,6,8," has three commas and so four pieces, the last
    // one empty and skipped below. An empty parameter gives one empty piece, hence no codes and no
    // filter.
    const int pieces = static_cast<int>(std::count(statusText.begin(), statusText.end(), ',')) + 1;
    for (int i = 1; i <= pieces; ++i) {
        const std::string code = Piece(statusText, ',', i);
        if (code.empty()) continue;
        if (!IsWholeNumber(code)) throw ParamError(request.Name + ": status \"" + code + "\" is no status code.");
        codes.insert(std::stoi(code));
    }
    // Left empty when no service was chosen; the loop below consults it only for a service above
    // 0.
    const std::set<std::int64_t> services = service > 0 ? ServiceAndBelow(store, service) : std::set<std::int64_t>{};
    // a late date without a time takes in the whole day
    const std::string earlyText = early ? StoreTime(*early) : "";
    std::string lateText = late ? StoreTime(*late) : "";
    // A bare date such as "2024-03-05" is 10 characters long. Compared as text, "2024-03-05 10:00"
    // is greater than that, so without the added time every request made later that day would drop
    // out.
    if (late && lateText.size() <= 10) lateText += " 23:59:59";
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(std::string(ConsultColumns) + "WHERE c.dfn = ?1 ORDER BY c.ien", {dfn})) {
        const Consult c = ReadConsult(row);
        if (service > 0 && !services.count(c.ServiceIen)) continue;
        const StatusCode* status = StatusOf(c.Status);
        // With a status filter, a request whose status has no entry in the table matches no code
        // and is left out; without a filter it is listed.
        if (!codes.empty() && (!status || !codes.count(status->Code))) continue;
        // Store times run from year down to second, so text order is time order. A bare early date
        // lets the whole day in, because "2024-03-05 08:00" sorts after "2024-03-05". A request
        // without a time falls before any early date and passes any late one.
        if (!earlyText.empty() && c.RequestedAt < earlyText) continue;
        if (!lateText.empty() && c.RequestedAt > lateText) continue;
        lines.push_back(ListLineOf(c));
    }
    // The reply has at least one line: an empty result is told by this text, which has no pieces
    // and no number in front.
    if (lines.empty()) lines.push_back("<No consults found>");
    return Reply::Lines(lines);
}

// Follows the row number and ";" in document ids, both for the note itself and for the parent of
// an addendum.
std::string DocumentRoot() { return "DNX(8925,"; }
// Follows the row number and ";" in medicine result ids. MedResultParam compares incoming ids with
// the same text, so ids sent out are accepted when they come back.
std::string MedResultRoot() { return "WKZQ(691.5,"; }

// A result note as the consult's document line: IEN;root ^ title ^ WQ date ^ patient ^ author ^
// location ^ status ^ visit ^^ package ^ images ^ subject ^ children ^ parent.
std::vector<std::string> DocumentLines(Store& store, const Consult& c) {
    std::vector<std::string> lines;
    const std::string patient = store.QueryValue("SELECT name FROM patient WHERE dfn = ?1", {c.Dfn}).value_or("");
    // Takes the notes linked to the consult and the addenda to those notes, even when an addendum
    // carries no consult number of its own. Deleted and retracted notes are left out, and a note
    // counts as having children only if one of its addenda survives the same rule. The IEN settles
    // the order of notes written at the same time.
    for (const SqlRow& row : store.Query(
             "SELECT d.ien, d.title, d.written_at, COALESCE(d.author_ien, 0), COALESCE(a.name, ''),"
             " COALESCE(l.name, ''), d.status, COALESCE(d.addendum_to, 0), d.subject, d.images,"
             " EXISTS (SELECT 1 FROM document x WHERE x.addendum_to = d.ien AND x.status NOT IN ('DELETED', 'RETRACTED'))"
             " FROM document d LEFT JOIN user_account a ON a.ien = d.author_ien"
             " LEFT JOIN location l ON l.ien = d.location_ien"
             " WHERE (d.consult_ien = ?1 OR d.addendum_to IN (SELECT ien FROM document WHERE consult_ien = ?1))"
             " AND d.status NOT IN ('DELETED', 'RETRACTED') ORDER BY d.written_at, d.ien",
             {c.Ien})) {
        // Set for addenda only: an addendum to note 300 names "300;DNX(8925," as its parent, by
        // which a client can place it under that note.
        const std::string parent = Number(row, 7) ? std::to_string(Number(row, 7)) + ";" + DocumentRoot() : "";
        std::string status = Text(row, 6);
        std::transform(status.begin(), status.end(), status.begin(), ::tolower);
        // The author piece holds IEN, name and name again. Pieces 8 and 9 stay empty, so the
        // consult's pointer, for example "45;KJY(123,", lands in piece 10, followed by images,
        // subject, the "+" for children and the parent.
        lines.push_back(Text(row, 0) + ";" + DocumentRoot() + "^" +
                        (Number(row, 7) ? "Addendum to " : "") + Text(row, 1) + "^" + StoreToWQ(Text(row, 2)) + "^" +
                        patient + "^" + Text(row, 3) + ";" + Text(row, 4) + ";" + Text(row, 4) + "^" + Text(row, 5) +
                        "^" + status + "^^^" + std::to_string(c.Ien) + ";KJY(123,^" + Text(row, 9) + "^" +
                        Text(row, 8) + "^" + (Number(row, 10) ? "+" : "") + "^" + parent);
    }
    return lines;
}

std::vector<std::string> MedResultLines(Store& store, const Consult& c) {
    std::vector<std::string> lines;
    // Uses the same 14 pieces as DocumentLines, so one reader can take both kinds of line: seven
    // carets after the date bring the consult pointer to piece 10, and piece 11 is an image count
    // of 0. The summary has no piece of its own and is shown in parentheses after the title.
    for (const SqlRow& row : store.Query(
             "SELECT ien, title, at, summary FROM consult_med_result WHERE consult_ien = ?1 ORDER BY at", {c.Ien}))
        lines.push_back(Text(row, 0) + ";" + MedResultRoot() + "^" + Text(row, 1) + " (" + Text(row, 3) + ")^" +
                        StoreToWQ(Text(row, 2)) + "^^^^^^^" + std::to_string(c.Ien) + ";KJY(123,^0^^^");
    return lines;
}

// "QBQQCN GET CONSULT": the request's fields in one line, then its documents and medicine results;
// "-1" for a request the host does not have.
const std::vector<std::pair<std::string, std::string>>& UrgencyCodes();
// UrgencyCodes and CodeOf are defined further down beside their tables; GetConsult needs them
// earlier.
std::string CodeOf(const std::vector<std::pair<std::string, std::string>>& codes, const std::string& name);

Reply GetConsult(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    std::optional<Consult> found = FindRequest(store, ien);
    // An unknown number is an ordinary answer here, whereas handlers that use RequestParam throw
    // for it. That is why this handler does its own lookup and access check.
    if (!found) return Reply::Text("-1");
    const Consult& c = *found;
    RequireChartAccess(store, session, c.Dfn, clock);
    const StatusCode* status = StatusOf(c.Status);
    // Index i becomes piece i + 1. The earliest date belongs in piece 98, which fixes the size;
    // the slots not filled below go out as empty pieces so that the filled ones keep their
    // positions.
    std::vector<std::string> p(98);
    p[0] = WQOf(c.RequestedAt);
    p[2] = c.OrderIen;
    p[4] = std::to_string(c.ServiceIen);
    p[6] = WQOf(c.RequestedAt);
    p[7] = c.ProcedureIen ? std::to_string(c.ProcedureIen) + ";" + c.Procedure : "";
    // The stored name is turned back into its dialog code, for instance ROUTINE into 9. An urgency
    // outside the table leaves the piece empty.
    p[8] = CodeOf(UrgencyCodes(), c.Urgency);
    p[10] = c.Attention ? std::to_string(c.Attention) : "";
    p[11] = status ? std::to_string(status->Code) : "";
    // A request without a requester is sent as "0;", not as an empty piece.
    p[13] = std::to_string(c.Requester) + ";" + c.RequesterName;
    p[16] = IsProcedure(c) ? "1" : "0";
    p[17] = c.InOut;
    p[18] = c.Findings;
    p[97] = WQOf(c.EarliestAt);
    std::string first;
    // Puts a caret before each piece but the first, so 98 pieces are joined by 97 carets.
    for (size_t i = 0; i < p.size(); ++i) first += (i ? "^" : "") + p[i];
    std::vector<std::string> lines = {first};
    for (const std::string& line : DocumentLines(store, c)) lines.push_back(line);
    for (const std::string& line : MedResultLines(store, c)) lines.push_back(line);
    return Reply::Lines(lines);
}

std::string Padded(const std::string& label, const std::string& value) {
    std::string line = label;
    // The value starts at column 20, or one blank after a longer label. "Place:" is filled up to
    // 20 characters; "Requesting Provider:" is already 20 long, so it becomes 21 and the value
    // stays apart from it.
    line.resize(std::max<size_t>(line.size() + 1, 20), ' ');
    return line + value;
}

std::vector<std::string> ActivityLines(Store& store, const Consult& c) {
    std::vector<std::string> lines = {"Facility", "Activity                   Date/Time/Zone      Responsible Person",
                                      std::string(74, '-')};
    // Ordered by row number, that is by entry and not by the time given, since a user may enter an
    // action under an earlier date.
    for (const SqlRow& row : store.Query("SELECT a.action, a.at, COALESCE(u.name, ''), a.comment FROM consult_activity a"
                                         " LEFT JOIN user_account u ON u.ien = a.by_ien WHERE a.consult_ien = ?1"
                                         " ORDER BY a.ien",
                                         {c.Ien})) {
        std::string line = Text(row, 0);
        // Columns start at 27 and 47, with at least one blank in between. An action of 30
        // characters pushes the time to 31, where it ends at 45, so the person still starts at 47;
        // an action of 40 moves both.
        line.resize(std::max<size_t>(line.size() + 1, 27), ' ');
        line += ActivityTime(Text(row, 1));
        line.resize(std::max<size_t>(line.size() + 1, 47), ' ');
        lines.push_back(line + Text(row, 2));
        // An activity's comment follows on lines of its own, indented by three blanks; an empty
        // comment adds no line.
        if (!Text(row, 3).empty())
            for (const std::string& comment : TextLines(Text(row, 3))) lines.push_back("   " + comment);
    }
    return lines;
}

// The request as the detail shows it: its fields, the reason, and what happened to it.
std::vector<std::string> DetailLines(Store& store, const Consult& c) {
    // Relies on its caller for the access check, since it reads the patient and the activities
    // straight from the store.
    std::vector<std::string> lines;
    const std::string patient = store.QueryValue("SELECT name FROM patient WHERE dfn = ?1", {c.Dfn}).value_or("");
    lines.push_back("Current Pat. Status:       " + std::string(c.InOut == "O" ? "Outpatient" : "Inpatient"));
    lines.push_back(Padded("Primary Eligibility:", ""));
    lines.push_back("");
    lines.push_back("Order Information");
    lines.push_back(Padded("To Service:", c.Service));
    lines.push_back(Padded("From Service:", "3 NORTH MEDICINE"));
    lines.push_back(Padded("Requesting Provider:", c.RequesterName));
    lines.push_back(Padded("Service is to be rendered on an", c.InOut == "O" ? "OUTPATIENT basis" : "INPATIENT basis"));
    lines.push_back(Padded("Place:", c.Place));
    lines.push_back(Padded("Urgency:", c.Urgency));
    // This line and those for the procedure, attention and diagnosis appear only when there is
    // something to show, so a line's position in the detail is not fixed.
    if (!c.EarliestAt.empty()) lines.push_back(Padded("Clinically Ind. Date:", Shown(c.EarliestAt)));
    if (IsProcedure(c)) lines.push_back(Padded("Procedure:", c.Procedure));
    lines.push_back(Padded("Orderable Item:", IsProcedure(c) ? c.Procedure : c.Service));
    lines.push_back(Padded("Consult:", "Consult Request"));
    if (!c.AttentionName.empty()) lines.push_back(Padded("Attention:", c.AttentionName));
    if (!c.Diagnosis.empty()) lines.push_back(Padded("Provisional Diagnosis:", c.Diagnosis));
    lines.push_back("");
    lines.push_back("Reason For Request:");
    for (const std::string& line : TextLines(c.Reason)) lines.push_back(line);
    lines.push_back("");
    lines.push_back("Inter-facility Information");
    lines.push_back(c.Type == "I" || c.Type == "R" ? "This is an inter-facility consult request."
                                                   : "This is not an inter-facility consult request.");
    const StatusCode* status = StatusOf(c.Status);
    // The stored name is printed only if the status table knows it.
    lines.push_back(Padded("Status:", status ? c.Status : "UNKNOWN"));
    // The last action is the one entered last, by row number, even if its given time is earlier
    // than another's. A request without activities shows an empty value.
    lines.push_back(Padded("Last Action:", store.QueryValue("SELECT action FROM consult_activity WHERE consult_ien = ?1"
                                                            " ORDER BY ien DESC LIMIT 1",
                                                            {c.Ien})
                                               .value_or("")));
    lines.push_back("");
    for (const std::string& line : ActivityLines(store, c)) lines.push_back(line);
    lines.push_back("");
    lines.push_back("Patient: " + patient + "   Consult No.: " + std::to_string(c.Ien));
    return lines;
}

Reply RequestDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // RequestParam is evaluated first, so an unknown request or a refused chart stops the call
    // before any detail is built.
    return Reply::Lines(DetailLines(store, RequestParam(request, 0, session, store, clock)));
}

// The results: each result note's text and each medicine result's summary.
Reply MedResults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    std::vector<std::string> lines;
    // Narrower than DocumentLines: only completed notes count as results, and only those that
    // carry the consult's number themselves.
    for (const SqlRow& row : store.Query("SELECT title, written_at, text FROM document WHERE consult_ien = ?1"
                                         " AND status = 'COMPLETED' ORDER BY written_at",
                                         {c.Ien})) {
        lines.push_back(Text(row, 0) + "   " + Shown(Text(row, 1)));
        for (const std::string& line : TextLines(Text(row, 2))) lines.push_back("  " + line);
        lines.push_back("");
    }
    for (const SqlRow& row : store.Query("SELECT title, at, summary FROM consult_med_result WHERE consult_ien = ?1"
                                         " ORDER BY at",
                                         {c.Ien}))
        lines.push_back(Text(row, 0) + " (" + Text(row, 2) + ")   " + Shown(Text(row, 1)));
    // Reached with no lines only if there is neither a completed note nor a medicine result.
    if (lines.empty()) lines.push_back("No results have been entered for this consult.");
    return Reply::Lines(lines);
}

// "IEN;root" of a medicine result, which the user may read.
Reply MedResultDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string id = OptionalLiteral(request, 0);
    const std::string ien = Piece(id, ';', 1);
    // Only the part before ";" is used: "7102;WKZQ(691.5," and "7102" both give 7102. The test
    // keeps text that is not a number away from std::stoll below.
    if (!IsWholeNumber(ien) || ien.empty()) throw ParamError(request.Name + ": \"" + id + "\" is no medicine result.");
    // The join supplies the patient for the access check. It also limits the lookup to results
    // attached to a request; one still unassigned lies in medicine_result and is not found here.
    std::vector<SqlRow> rows = store.Query(
        "SELECT c.dfn, r.text FROM consult_med_result r JOIN consult c ON c.ien = r.consult_ien WHERE r.ien = ?1",
        {std::stoll(ien)});
    if (rows.empty()) throw ParamError(request.Name + ": there is no medicine result " + ien + ".");
    RequireChartAccess(store, session, Number(rows[0], 0), clock);
    return Reply::Lines(TextLines(Text(rows[0], 1)));
}

// The form's text: the request on its first page, the activity and results on the next.
std::vector<std::string> SF513Lines(Store& store, const Consult& c, const std::string& copy, bool pageBreaks) {
    const std::string patient = store.QueryValue("SELECT name || '   ' || ssn FROM patient WHERE dfn = ?1", {c.Dfn})
                                    .value_or("");
    // The sheet's title must stay the first element, because ShowSF513 puts its own text in front
    // of it.
    std::vector<std::string> lines = {
        "SF 513 - MEDICAL RECORD - CONSULTATION SHEET",
        copy == "W" ? "*** WORK COPY ONLY ***" : "*** CHART COPY ***",
        std::string(74, '='),
        "Patient: " + patient,
        "Consult No.: " + std::to_string(c.Ien) + "   Requested: " + Shown(c.RequestedAt),
        "To: " + c.Service + (IsProcedure(c) ? "   Procedure: " + c.Procedure : ""),
        "From: " + c.RequesterName + "   Urgency: " + c.Urgency + "   Place: " + c.Place,
        "",
        "REASON FOR REQUEST:",
    };
    for (const std::string& line : TextLines(c.Reason)) lines.push_back("  " + line);
    if (!c.Diagnosis.empty()) lines.push_back("PROVISIONAL DIAGNOSIS: " + c.Diagnosis);
    // The marker stands between the request page and the report. Where no marker is wanted a blank
    // line takes its place, so both forms have the same number of lines.
    if (pageBreaks) lines.push_back("**PAGE BREAK**");
    else lines.push_back("");
    lines.push_back("SF 513 - CONSULTATION SHEET (continued)   Consult No.: " + std::to_string(c.Ien));
    lines.push_back("CONSULTATION REPORT:");
    for (const std::string& line : ActivityLines(store, c)) lines.push_back(line);
    // Only completed notes go onto the form; drafts would otherwise appear on a printed sheet.
    for (const SqlRow& row : store.Query("SELECT title, text FROM document WHERE consult_ien = ?1"
                                         " AND status = 'COMPLETED' ORDER BY written_at",
                                         {c.Ien})) {
        lines.push_back("");
        lines.push_back(Text(row, 0));
        for (const std::string& line : TextLines(Text(row, 1))) lines.push_back("  " + line);
    }
    return lines;
}

std::string CopyParam(const Request& request, size_t index) {
    const std::string copy = OptionalLiteral(request, index);
    // An empty or missing copy is refused as well, so there is no default between chart copy and
    // work copy.
    if (copy != "C" && copy != "W") throw ParamError(request.Name + ": the copy must be C or W.");
    return copy;
}

// A first line "<dash>..." which the client cuts at its first "-".
Reply ShowSF513(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // The display is a work copy without page marker, whatever the client sends.
    std::vector<std::string> lines = SF513Lines(store, c, "W", false);
    // For request 45 the line becomes "Consult 45 - SF 513 - MEDICAL RECORD - ...", so the text
    // before the first dash names the request. Element 0 exists because the builder starts from a
    // fixed heading.
    lines[0] = "Consult " + std::to_string(c.Ien) + " - " + lines[0];
    return Reply::Lines(lines);
}

// "QBQQCN PRINT SF513": consult, copy, device name: "0" once queued, "1^why" not.
Reply PrintSF513(const Request& request, Session& session, Store& store, const HostNow& clock,
                 const std::string& spool) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::string copy = CopyParam(request, 1);
    const std::string name = OptionalLiteral(request, 2);
    // The client knows the device by name, while the queue takes its IEN. The name must match
    // exactly.
    const std::optional<std::string> device = store.QueryValue("SELECT ien FROM device WHERE name = ?1", {name});
    // An unknown device is answered as a refusal the user can read; a wrong copy letter, checked
    // before it, throws.
    if (!device) return Reply::Text("1^There is no print device " + name + ".");
    return QueuePrintedText(session, store, clock, spool, request.Name, *device, c.Dfn, "SF 513 Consult " +
                            std::to_string(c.Ien), SF513Lines(store, c, copy, false));
}

Reply WindowsSF513(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    return Reply::Lines(SF513Lines(store, c, CopyParam(request, 1), true));
}

// The saved view of the signed-on user; a user asks for no one else's.
std::int64_t OwnUser(const Request& request, Session& session) {
    const std::int64_t user = SessionUser(session);
    const std::string given = OptionalLiteral(request, 0);
    // An empty parameter stands for the signed-on user. The comparison is on text, so user 7 may
    // send "7", while "07" is refused.
    if (!given.empty() && given != std::to_string(user))
        throw ParamError(request.Name + ": a user reads only the own saved view.");
    return user;
}

Reply GetContext(const Request& request, Session& session, Store& store) {
    // A user who has saved no view gets an empty reply.
    return Reply::Text(store.QueryValue("SELECT context FROM consult_view WHERE user_ien = ?1", {OwnUser(request, session)})
                           .value_or(""));
}

Reply SaveContext(const Request& request, Session& session, Store& store) {
    const std::string context = OptionalLiteral(request, 0);
    // Six pieces mean exactly five semicolons, and pieces may be empty, as in "a;b;;;;". A caret
    // is refused because GetContext returns the text unchanged and carets separate the pieces of a
    // reply.
    if (std::count(context.begin(), context.end(), ';') != 5 || context.find('^') != std::string::npos)
        throw ParamError(request.Name + ": the view must have six ;-pieces.");
    // Keeps one row per user: the first save inserts it and later ones overwrite it. This depends
    // on user_ien being unique in the table.
    store.Execute("INSERT INTO consult_view (user_ien, context) VALUES (?1, ?2)"
                  " ON CONFLICT (user_ien) DO UPDATE SET context = excluded.context",
                  {SessionUser(session), context});
    return Reply::Text("1");
}

bool ServiceUser(Store& store, std::int64_t service, std::int64_t user) {
    // Looks at this one service only; being a user of its parent service does not count.
    return store.QueryValue("SELECT 1 FROM consult_service_user WHERE service_ien = ?1 AND user_ien = ?2",
                            {service, user})
        .has_value();
}

// level ^^^ may attach results ^ may remove them ^ may resubmit ^ clinical procedure flag
Reply ActionMenus(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::int64_t user = SessionUser(session);
    const bool serviceUser = ServiceUser(store, c.ServiceIen, user);
    const bool requester = c.Requester == user;
    // Computed from the three closing states, so a status outside the table counts as open.
    const bool open = c.Status != "COMPLETE" && c.Status != "DISCONTINUED" && c.Status != "CANCELLED";
    // A person who is no user of the service gets level 1.
    const std::string level =
        store.QueryValue("SELECT level FROM consult_service_user WHERE service_ien = ?1 AND user_ien = ?2",
                         {c.ServiceIen, user})
            .value_or("1");
    // Only a type "M" request has a clinical procedure state. For the others the flag is 0, and an
    // "M" request whose state was not recorded gives 1.
    std::string clinProc = "0";
    if (c.Type == "M")
        clinProc = store.QueryValue("SELECT COALESCE(clinproc_state, 1) FROM consult WHERE ien = ?1", {c.Ien})
                       .value_or("1");
    // A level 2 service user looking at someone else's active consult gets "2^^^1^1^0^0": may
    // attach, may remove, may not resubmit. Removing depends on being a service user alone,
    // attaching also on the request being open.
    return Reply::Text(level + "^^^" + (serviceUser && open ? "1" : "0") + "^" + (serviceUser ? "1" : "0") + "^" +
                       (requester && c.Status == "CANCELLED" ? "1" : "0") + "^" + clinProc);
}

Reply CanEdit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // Resubmit tests the same two conditions again when the changes arrive, since the status may
    // have changed while the dialog was open. A new condition belongs in both.
    if (c.Status != "CANCELLED") return Reply::Text("0^Only a cancelled request may be edited and resubmitted.");
    if (c.Requester != SessionUser(session)) return Reply::Text("0^Only the requesting provider may resubmit.");
    return Reply::Text("1");
}

Reply StatusList(const Request&, Session&, Store&) {
    std::vector<std::string> lines;
    for (const StatusCode& s : Statuses) lines.push_back(std::to_string(s.Code) + "^" + s.Name);
    // Sorts by the name in piece 2. Sorting whole lines would compare the codes as text and put 13
    // before 2. The group of open requests is added after the sort, which keeps it last.
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return Piece(a, '^', 2) < Piece(b, '^', 2);
    });
    // a group of codes, as one choice; its own list ends in a comma
    lines.push_back("999^OPEN REQUESTS^5,6,8,");
    return Reply::Lines(lines);
}

// "QBWU GENERIC" reads one index here: the users of a consult service, "^KJY(123.5,ien,123.3,"B")".
Reply Generic(const Request& request, Session&, Store& store) {
    const std::string ref = OptionalLiteral(request, 2);
    const std::string head = "^KJY(123.5,";
    const std::string tail = ",123.3,\"B\")";
    // Checks the beginning and the end of the reference and that at least one character lies
    // between them. The length test comes before the tail comparison, so the position computed
    // there cannot run below zero.
    if (ref.rfind(head, 0) != 0 || ref.size() <= head.size() + tail.size() ||
        ref.compare(ref.size() - tail.size(), tail.size(), tail) != 0)
        throw ParamError(request.Name + ": the host reads only the users of a consult service.");
    // What lies between head and tail: "^KJY(123.5,12,123.3,"B")" yields "12".
    const std::string service = ref.substr(head.size(), ref.size() - head.size() - tail.size());
    if (!IsWholeNumber(service) || service.empty()) throw ParamError(request.Name + ": no service in " + ref + ".");
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT user_ien FROM consult_service_user WHERE service_ien = ?1"
                                         " ORDER BY user_ien",
                                         {std::stoll(service)}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 0));
    return Reply::Lines(lines);
}

// The services as a tree under the one root "ALL SERVICES" (IEN 0, which the list reads as every
// service): IEN ^ name ^ parent ^ "+" ^ usage.
Reply ServiceTree(const Request&, Session&, Store& store) {
    // The root is not a row of the table. It carries "+" even when no service follows.
    std::vector<std::string> lines = {"0^ALL SERVICES^^+^1"};
    // The same recursive walk as in ServicesWithSynonyms, without the synonyms. Top-level services
    // keep "0" as their parent here, because that is the number of the root line above.
    std::function<void(std::int64_t)> add = [&](std::int64_t parent) {
        for (const SqlRow& row : store.Query(
                 "SELECT s.ien, s.name, COALESCE(s.parent_ien, 0), s.usage,"
                 " EXISTS (SELECT 1 FROM consult_service x WHERE x.parent_ien = s.ien AND x.inactive = 0),"
                 " COALESCE((SELECT MIN(o.orderable_ien) FROM orderable_service o WHERE o.service_ien = s.ien"
                 " AND o.procedure_ien = 0), '')"
                 " FROM consult_service s WHERE s.inactive = 0 AND COALESCE(s.parent_ien, 0) = ?1 ORDER BY s.name",
                 {parent})) {
            // piece 6: the orderable item that orders consults to the service
            lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" +
                            (Number(row, 4) ? "+" : "") + "^" + Text(row, 3) + "^" + Text(row, 5));
            if (Number(row, 4)) add(Number(row, 0));
        }
    };
    add(0);
    return Reply::Lines(lines);
}

Reply IsProsthetics(const Request& request, Session&, Store& store) {
    const std::int64_t service = NumberParam(request, 0);
    // An unknown service is answered like an ordinary one, with "0".
    return Reply::Text(store.QueryValue("SELECT prosthetics FROM consult_service WHERE ien = ?1", {service})
                           .value_or("0"));
}

Reply UserAuthority(const Request& request, Session& session, Store& store) {
    // "2" for a user of the service and "1" for everyone else; a service that does not exist also
    // gives "1".
    return Reply::Text(ServiceUser(store, NumberParam(request, 0), SessionUser(session)) ? "2" : "1");
}

// ---- Tracking actions: each writes the request's activity and, where it ends it, its status.

std::string CommentOf(const Request& request, size_t index) {
    // A comment comes as a list parameter. A missing parameter or one of another type is an empty
    // comment, not an error; AddCommentTo makes its own refusal of that.
    if (index >= request.Params.size() || request.Params[index].Type != ParamType::List) return "";
    std::string text;
    // Joins the list's values with line breaks, which TextLines splits again when the comment is
    // shown. "SEEN" and "CALL BACK" are stored as one text of two lines.
    for (const auto& [subscript, value] : request.Params[index].List) text += (text.empty() ? "" : "\n") + value;
    return text;
}

// The action's time: the date the user gave, or now.
std::string ActionTime(const Request& request, size_t index, const HostNow& clock) {
    const std::string given = OptionalLiteral(request, index);
    // Callers evaluate this as an argument of Track or ahead of their transaction, so a date that
    // fails to parse stops the action before anything is written.
    if (given.empty()) return StoreTime(clock.Now());
    return StoreTime(WQParam(request, index));
}

// "0" once done, "1^why" when the request is closed to the action.
std::string Track(Store& store, const Consult& c, Session& session, const std::string& action, const std::string& at,
                  const std::string& comment, const std::string& newStatus) {
    // A completed request still takes comments, and the action's exact name decides that, so the
    // name "ADDED COMMENT" must not be changed in one place only. The status tested is that of the
    // copy the caller loaded.
    if (c.Status == "DISCONTINUED" || c.Status == "CANCELLED" || (c.Status == "COMPLETE" && action != "ADDED COMMENT"))
        return "1^This request is " + c.Status + "; no further action may be taken.";
    store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien, comment) VALUES (?1, ?2, ?3, ?4, ?5)",
                  {c.Ien, action, at, SessionUser(session), comment});
    // An empty new status records the activity and leaves the status alone, as for comments,
    // forwarding and findings.
    if (!newStatus.empty()) store.Execute("UPDATE consult SET status = ?2 WHERE ien = ?1", {c.Ien, newStatus});
    return "0";
}

// The extra recipients a client names ("IEN;IEN;..."): each one a person the host knows.
std::set<std::int64_t> ExtraRecipients(const Request& request, size_t index, Store& store) {
    std::set<std::int64_t> people;
    const std::string text = OptionalLiteral(request, index);
    size_t start = 0;
    // Cuts the text at each ";" and takes the rest when none follows. "12;;15;12" gives 12 and 15:
    // the empty entry is skipped and the set drops the repeat.
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string one = text.substr(start, end - start);
        start = end + 1;
        if (one.empty()) continue;
        // One unknown entry refuses the whole action instead of being left out. Callers therefore
        // read the recipients before Track, while nothing has been written yet.
        if (!IsWholeNumber(one) || !store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {std::stoll(one)}))
            throw ParamError(request.Name + ": \"" + one + "\" is no person to alert.");
        people.insert(std::stoll(one));
    }
    return people;
}

// A tracking action's alert to the requester and the service's users (not to who acted), and to
// the extra recipients; follow-up 23 a result, 27 a request new to the service, 30 an end, 63 news.
void RaiseConsultAlert(Store& store, const Consult& c, Session& session, const HostNow& clock, int followUp,
                       const std::string& message, std::set<std::int64_t> recipients = {}) {
    const std::int64_t actor = SessionUser(session);
    // Follow-up 27 tells a service about a request that is new to it, so the requester is not
    // added; an absent requester, 0, is not added either.
    if (c.Requester && followUp != 27) recipients.insert(c.Requester);
    for (const SqlRow& row : store.Query("SELECT user_ien FROM consult_service_user WHERE service_ien = ?1",
                                         {c.ServiceIen}))
        recipients.insert(Number(row, 0));
    // Done after all groups are merged, so that the acting user gets no alert even as requester,
    // service user or named recipient.
    recipients.erase(actor);
    // An alert nobody would receive is not stored at all.
    if (recipients.empty()) return;
    // One above the highest row number, or 1 in an empty table. It ends the alert's id and tells
    // apart two alerts with the same follow-up, user and request.
    const std::string serial = store.QueryValue("SELECT COALESCE(MAX(rowid), 0) + 1 FROM alert").value_or("1");
    // For patient 100, follow-up 63, acting user 7, request 45 and serial 12 the id is
    // "QB,100,63;7;45.12".
    const std::string xqaid = "QB," + std::to_string(c.Dfn) + "," + std::to_string(followUp) + ";" +
                              std::to_string(actor) + ";" + std::to_string(c.Ien) + "." + serial;
    // The message is the action followed by the service, for example "Scheduled consult:
    // CARDIOLOGY Cons". The data column holds the consult's number, which leads from the alert to
    // the request.
    store.Execute("INSERT INTO alert (xqaid, dfn, follow_up, info_only, urgency, location, message, data, created_at,"
                  " removable) VALUES (?1, ?2, ?3, 0, 'Moderate', '', ?4, ?5, ?6, 1)",
                  {xqaid, c.Dfn, followUp, message + ": " + c.Service + " Cons", std::to_string(c.Ien),
                   StoreTime(clock.Now())});
    // The alert is one row shared by its recipients; each person has a row of their own that
    // points to it by id.
    for (std::int64_t person : recipients)
        store.Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, ?2)", {xqaid, person});
}

Reply Receive(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // Stricter than Track, which would also accept active or scheduled requests; receiving is only
    // the step from PENDING to ACTIVE.
    if (c.Status != "PENDING") return Reply::Text("1^Only a pending request can be received.");
    return Reply::Text(Track(store, c, session, "RECEIVED", ActionTime(request, 2, clock), CommentOf(request, 3), "ACTIVE"));
}

Reply Schedule(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // Read before Track on purpose: a wrong recipient throws here, before the request has become
    // SCHEDULED.
    const std::set<std::int64_t> extra = ExtraRecipients(request, 4, store);
    const std::string reply =
        Track(store, c, session, "SCHEDULED", ActionTime(request, 2, clock), CommentOf(request, 5), "SCHEDULED");
    // A refusal by Track wrote nothing, so nobody is told about it.
    if (reply == "0") RaiseConsultAlert(store, c, session, clock, 63, "Scheduled consult", extra);
    return Reply::Text(reply);
}

Reply Discontinue(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // DC ends the request as DISCONTINUED and DY as CANCELLED. The difference matters later,
    // because only a cancelled request can be edited and resubmitted.
    const std::string kind = OptionalLiteral(request, 3);
    if (kind != "DC" && kind != "DY") throw ParamError(request.Name + ": parameter 4 must be DC or DY.");
    const std::string reply = Track(store, c, session, kind == "DC" ? "DISCONTINUED" : "CANCELLED",
                                    ActionTime(request, 2, clock), CommentOf(request, 4),
                                    kind == "DC" ? "DISCONTINUED" : "CANCELLED");
    if (reply == "0")
        RaiseConsultAlert(store, c, session, clock, 30, kind == "DC" ? "Discontinued consult" : "Cancelled consult");
    return Reply::Text(reply);
}

Reply Forward(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::int64_t to = NumberParam(request, 1);
    // The target must be active and must not have usage "1", the groupers, which only hold other
    // services. A service that fails either test is answered with a refusal, not an exception.
    const std::optional<std::string> name =
        store.QueryValue("SELECT name FROM consult_service WHERE ien = ?1 AND inactive = 0 AND usage <> '1'", {to});
    if (!name) return Reply::Text("1^That service does not take consults.");
    // The old service's name goes into the activity because the update below overwrites it in the
    // consult. The status stays what it was.
    const std::string reply = Track(store, c, session, "FORWARDED FROM " + c.Service, ActionTime(request, 5, clock),
                        CommentOf(request, 6), "");
    if (reply == "0") {
        store.Execute("UPDATE consult SET service_ien = ?2, service = ?3 WHERE ien = ?1", {c.Ien, to, *name});
        // The loaded copy still names the old service. RaiseConsultAlert takes both the users and
        // the message from the Consult it gets, so it needs one with the new service, or the alert
        // would go to the service the request has left.
        Consult moved = c;
        moved.ServiceIen = to;
        moved.Service = *name;
        RaiseConsultAlert(store, moved, session, clock, 27, "Forwarded consult");
    }
    return Reply::Text(reply);
}

Reply AddCommentTo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::string comment = CommentOf(request, 1);
    // Checked first, so an empty comment leaves no activity and raises no alert.
    if (comment.empty()) return Reply::Text("1^No comment was entered.");
    const std::set<std::int64_t> extra = ExtraRecipients(request, 3, store);
    // LoadForEdit also selects comments by this exact action name.
    const std::string reply = Track(store, c, session, "ADDED COMMENT", ActionTime(request, 4, clock), comment, "");
    if (reply == "0") RaiseConsultAlert(store, c, session, clock, 63, "Comment added to consult", extra);
    return Reply::Text(reply);
}

std::string FindingsParam(const Request& request, size_t index) {
    const std::string flag = OptionalLiteral(request, index);
    // The letter must be sent: an empty flag is refused like any other value.
    if (flag != "Y" && flag != "N" && flag != "U") throw ParamError(request.Name + ": findings must be Y, N or U.");
    return flag;
}

Reply AdminCompleteRequest(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // Flag and recipients are both checked before Track closes the request, since a completed
    // request could not be completed again to correct them.
    const std::string flag = FindingsParam(request, 1);
    const std::set<std::int64_t> extra = ExtraRecipients(request, 5, store);
    const std::string reply = Track(store, c, session, "ADMIN COMPLETE", ActionTime(request, 6, clock), CommentOf(request, 2),
                        "COMPLETE");
    if (reply == "0") {
        // Track writes activity and status but knows nothing of findings, so the flag is stored
        // separately and only after it has accepted the action.
        store.Execute("UPDATE consult SET findings = ?2 WHERE ien = ?1", {c.Ien, flag});
        RaiseConsultAlert(store, c, session, clock, 23, "Consult completed", extra);
    }
    return Reply::Text(reply);
}

Reply SigFind(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::string flag = FindingsParam(request, 1);
    const std::set<std::int64_t> extra = ExtraRecipients(request, 4, store);
    // Passes no new status: the findings change while the request stays in the state it had.
    const std::string reply = Track(store, c, session, "SIG FINDINGS", ActionTime(request, 5, clock), CommentOf(request, 2), "");
    if (reply == "0") {
        store.Execute("UPDATE consult SET findings = ?2 WHERE ien = ?1", {c.Ien, flag});
        RaiseConsultAlert(store, c, session, clock, 23, "Significant findings updated", extra);
    }
    return Reply::Text(reply);
}

// The urgencies and places a request may take, by the code the dialogs send and their name.
const std::vector<std::pair<std::string, std::string>>& UrgencyCodes() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The names are the texts stored in consults. Urgencies and DialogDefaults spell out
    // the same codes and names, so a change here has to be made there too.
    static const std::vector<std::pair<std::string, std::string>> codes = {
        {"1", "STAT"}, {"2", "WITHIN 24 HOURS"}, {"3", "WITHIN 72 HOURS"}, {"4", "WITHIN 1 WEEK"}, {"9", "ROUTINE"}};
    return codes;
}
const std::vector<std::pair<std::string, std::string>>& PlaceCodes() {
    // The codes DialogDefaults offers in its place sections; a place added there must be listed
    // here, or Resubmit refuses it.
    static const std::vector<std::pair<std::string, std::string>> codes = {
        {"B", "Bedside"}, {"C", "Consultant's choice"}, {"E", "Emergency Room"}};
    return codes;
}
// From stored name to code, by exact match; an unknown name gives an empty code.
std::string CodeOf(const std::vector<std::pair<std::string, std::string>>& codes, const std::string& name) {
    for (const auto& [code, shown] : codes)
        if (shown == name) return code;
    return "";
}
// From code to stored name. Resubmit takes the empty result as the sign of a code it must refuse.
std::string NameOf(const std::vector<std::pair<std::string, std::string>>& codes, const std::string& code) {
    for (const auto& [known, shown] : codes)
        if (known == code) return shown;
    return "";
}

// The request's fields as sections: "~NAME" then "d" the default line, "t" lines of text.
Reply LoadForEdit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    // Takes the text between the first "(" and the next ")": "COUGH (R05)" gives "R05", and a
    // diagnosis without parentheses gives an empty code, for which no lookup is made. The lookup
    // below compares only the date part of the present time, its first 10 characters.
    const std::string code = Piece(Piece(c.Diagnosis, '(', 2), ')', 1);
    // piece 3: the code is no longer active today
    const bool inactive = !code.empty() && store.QueryValue("SELECT 1 FROM lexicon_term WHERE code = ?1"
                                                            " AND inactive_from IS NOT NULL AND inactive_from <= ?2",
                                                            {code, StoreTime(clock.Now()).substr(0, 10)});
    // A fixed order of sections, each sent even when its value is empty. In the procedure section
    // MIN over no rows is null and falls back to the procedure's own IEN: procedure 7 EKG with
    // orderable item 510 gives "d510^EKG^7;EKG", and without one "d7^EKG^7;EKG".
    std::vector<std::string> lines = {
        "~SERVICE",
        "d" + c.Service + "^" + std::to_string(c.ServiceIen),
        "~TYPE",
        "d" + std::string(IsProcedure(c) ? "Procedure" : "Consult") + "^^" + (IsProcedure(c) ? "P" : "C"),
        "~PROCEDURE",
        "d" + (c.ProcedureIen ? store.QueryValue("SELECT COALESCE(MIN(orderable_ien), ?1) FROM orderable_service"
                                                 " WHERE procedure_ien = ?1",
                                                 {c.ProcedureIen})
                                        .value_or(std::to_string(c.ProcedureIen)) +
                                    "^" + c.Procedure + "^" + std::to_string(c.ProcedureIen) + ";" + c.Procedure
                              : std::string("^^")),
        "~URGENCY",
        "d^" + c.Urgency + "^" + CodeOf(UrgencyCodes(), c.Urgency),
        "~EARLIEST",
        "d^" + WQOf(c.EarliestAt),
        "~PLACE",
        "d" + CodeOf(PlaceCodes(), c.Place) + "^" + c.Place,
        "~ATTENTION",
        "d" + (c.Attention ? std::to_string(c.Attention) + "^" + c.AttentionName : std::string("^")),
        "~CATEGORY",
        "d" + c.InOut,
        "~DIAGNOSIS",
        "d" + Trimmed(Piece(c.Diagnosis, '(', 1)) + "^" + code + "^" + (inactive ? "1" : "0"),
        "~REASON",
    };
    for (const std::string& line : TextLines(c.Reason)) lines.push_back("t" + line);
    lines.push_back("~DENY COMMENT");
    // Sends the comments of every cancellation, oldest first, as a request may have been cancelled
    // and resubmitted more than once.
    for (const SqlRow& row : store.Query("SELECT comment FROM consult_activity WHERE consult_ien = ?1"
                                         " AND action = 'CANCELLED' ORDER BY ien",
                                         {c.Ien}))
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back("t" + line);
    lines.push_back("~ADDED COMMENT");
    for (const SqlRow& row : store.Query("SELECT comment FROM consult_activity WHERE consult_ien = ?1"
                                         " AND action = 'ADDED COMMENT' ORDER BY ien",
                                         {c.Ien}))
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back("t" + line);
    return Reply::Lines(lines);
}

// "0" once the cancelled request is pending again with the changes; "1^why" otherwise. Each
// subscript the client sent is checked before anything is written, so a bad one changes nothing.
Reply Resubmit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    if (c.Status != "CANCELLED") return Reply::Text("1^Only a cancelled request may be resubmitted.");
    if (c.Requester != SessionUser(session)) return Reply::Text("1^Only the requesting provider may resubmit.");
    // Holds the statements with their values until all answers have passed, then they are run
    // together near the end.
    std::vector<std::pair<std::string, SqlValue>> updates;
    std::string reason, comment;
    // The column name becomes part of the statement and comes from the literals in the branches
    // below; the client's value travels separately as parameter 2.
    auto set = [&updates](const std::string& column, SqlValue value) {
        updates.emplace_back("UPDATE consult SET " + column + " = ?2 WHERE ien = ?1", std::move(value));
    };
    // Builds the exception without throwing it; the throw stands in each branch.
    auto bad = [&request](const std::string& value) {
        return ParamError(request.Name + ": \"" + value + "\" is no answer the request takes.");
    };
    // Without a list the request simply returns to pending unchanged. Inside the loop, a subscript
    // that matches none of the branches is passed over.
    if (request.Params.size() > 1 && request.Params[1].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[1].List) {
            // Most answers are in piece 2. Lines of the reason and the comment are used whole,
            // since a caret there belongs to the text.
            const std::string answer = Piece(value, '^', 2);
            // Each line arrives under its own subscript, such as "9,1" and "9,2", so the prefix is
            // tested and the lines are joined in the order of the list.
            if (subscript.rfind("9,", 0) == 0) {
                reason += (reason.empty() ? "" : "\n") + value;
            } else if (subscript.rfind("10,", 0) == 0) {
                comment += (comment.empty() ? "" : "\n") + value;
            } else if (subscript == "1") {
                // The name is fetched along with the check because the consult stores both the
                // service's IEN and its name.
                const auto name = IsWholeNumber(answer) ? store.QueryValue("SELECT name FROM consult_service WHERE ien = ?1",
                                                                           {std::stoll(answer)})
                                                        : std::nullopt;
                if (!name) throw bad(value);
                set("service_ien", static_cast<std::int64_t>(std::stoll(answer)));
                set("service", *name);
            } else if (subscript == "2") {
                // The answer may be the pointer "7;EKG" that LoadForEdit sent, or the number
                // alone.
                const std::string ien = Piece(answer, ';', 1);
                if (!IsWholeNumber(ien) ||
                    !store.QueryValue("SELECT 1 FROM consult_procedure WHERE ien = ?1", {std::stoll(ien)}))
                    throw bad(value);
                set("procedure_ien", static_cast<std::int64_t>(std::stoll(ien)));
            } else if (subscript == "3") {
                // The client sends the code and the consult keeps the name, so the code must be in
                // the table to be stored at all.
                const std::string name = NameOf(UrgencyCodes(), answer);
                if (name.empty()) throw bad(value);
                set("urgency", name);
            } else if (subscript == "4") {
                const std::string name = NameOf(PlaceCodes(), answer);
                if (name.empty()) throw bad(value);
                set("place", name);
            } else if (subscript == "5") {
                // "@" removes the attention person by storing null; any other answer has to be the
                // IEN of a known user.
                if (answer == "@") {
                    set("attention_ien", nullptr);
                } else if (IsWholeNumber(answer) &&
                           store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {std::stoll(answer)})) {
                    set("attention_ien", static_cast<std::int64_t>(std::stoll(answer)));
                } else {
                    throw bad(value);
                }
            } else if (subscript == "7") {
                if (answer != "I" && answer != "O") throw bad(value);
                set("inout", answer);
            } else if (subscript == "8") {
                // Puts the code back behind the text: "^COUGH^R05" is stored as "COUGH (R05)", the
                // form LoadForEdit splits. "@" clears the diagnosis, and text without a code is
                // stored alone.
                const std::string code = Piece(value, '^', 3);
                set("diagnosis", answer == "@" ? std::string() : code.empty() ? answer : answer + " (" + code + ")");
            } else if (subscript == "11") {
                const auto when = ParseWQ(answer);
                if (!when) throw bad(value);
                set("earliest_at", StoreTime(*when));
            }
        }
    // An empty reason is not queued, so the old one stays when the client sends none.
    if (!reason.empty()) set("reason", reason);
    // One statement per changed column; columns the client did not mention are not touched.
    for (const auto& [sql, value] : updates) store.Execute(sql, {c.Ien, value});
    // Entered by its own statement, because Track would refuse any action on a cancelled request.
    store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien, comment) VALUES (?1, 'RESUBMITTED', ?2, ?3, ?4)",
                  {c.Ien, StoreTime(clock.Now()), SessionUser(session), comment});
    // The status changes last, after the new values are in place.
    store.Execute("UPDATE consult SET status = 'PENDING' WHERE ien = ?1", {c.Ien});
    return Reply::Text("0");
}

// ---- What the order and edit dialogs ask of a request and its service

// The urgencies a request may take: IEN ^ name.
Reply Urgencies(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The request is loaded only for its checks, existence and chart access; the list is the same
    // for every request. Number 0 or none stands for a request not yet made.
    if (OptionalNumberParam(request, 0) > 0) RequestParam(request, 0, session, store, clock);
    return Reply::Lines({"1^STAT", "2^WITHIN 24 HOURS", "3^WITHIN 72 HOURS", "4^WITHIN 1 WEEK", "9^ROUTINE"});
}

// The services that perform a procedure, as service lines: its own first, then the others.
Reply ProcedureServices(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    // The second part leaves out the procedure's own service so that it is not listed twice. A
    // procedure without one is coalesced to 0 there, since comparing with null would be true for
    // no row and would drop the others as well.
    for (const SqlRow& row : store.Query(
             "SELECT s.ien, s.name FROM consult_procedure p JOIN consult_service s ON s.ien = p.service_ien"
             " WHERE p.ien = ?1 AND s.inactive = 0"
             " UNION ALL SELECT s.ien, s.name FROM consult_procedure_service x JOIN consult_service s"
             " ON s.ien = x.service_ien WHERE x.procedure_ien = ?1 AND s.inactive = 0"
             " AND s.ien <> COALESCE((SELECT service_ien FROM consult_procedure WHERE ien = ?1), 0)",
             {NumberParam(request, 0)}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^^^^");
    return Reply::Lines(lines);
}

// A service is sent as "IEN;99CON", a procedure as "IEN;name": the row of the one it names, or
// nullopt for one the host does not know.
std::optional<SqlRow> ServiceOrProcedure(Store& store, const std::string& pointer, const std::string& columns) {
    const std::string ien = Piece(pointer, ';', 1);
    if (!IsWholeNumber(ien)) return std::nullopt;
    // "12;99CON" and plain "12" both mean service 12, while "7;EKG" means procedure 7.
    const bool service = Piece(pointer, ';', 2) == "99CON" || Piece(pointer, ';', 2).empty();
    // The column list is pasted into the statement, so callers pass fixed text and nothing that
    // came from the client.
    std::vector<SqlRow> rows = store.Query("SELECT " + columns + " FROM " +
                                               (service ? "consult_service" : "consult_procedure") + " WHERE ien = ?1",
                                           {std::stoll(ien)});
    if (rows.empty()) return std::nullopt;
    return rows[0];
}

// Whether a provisional diagnosis is required ("R"), optional ("O") or not asked ("S"), and how it
// is asked ("F" free text, "L" from the lexicon); without a rule of its own an orderable service
// requires one from the lexicon and a grouper or tracking service asks it optionally. An unknown
// service asks none.
Reply ProvisionalDiagnosisMode(const Request& request, Session&, Store& store) {
    const std::string pointer = LiteralParam(request, 0);
    // Repeats the rule of ServiceOrProcedure because the columns depend on it: usage is read for
    // services only, and for a procedure a constant empty text takes its place.
    const bool service = Piece(pointer, ';', 2) == "99CON" || Piece(pointer, ';', 2).empty();
    std::optional<SqlRow> row = ServiceOrProcedure(store, pointer, service ? "provdx, usage" : "provdx, ''");
    if (!row) return Reply::Text("S^");
    // A stored rule is sent as it stands and goes before the defaults.
    if (!Text(*row, 0).empty()) return Reply::Text(Text(*row, 0));
    // A procedure without a rule falls under "R^L", since its usage is the empty constant.
    return Reply::Text(Text(*row, 1).empty() ? "R^L" : "O^L");
}

// A service's or procedure's default reason for request, its objects resolved when asked.
Reply DefaultReason(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    // The pointer is parameter 1 and the patient parameter 2. The patient is needed even when no
    // objects are to be resolved, because access is checked first.
    std::optional<SqlRow> row = ServiceOrProcedure(store, LiteralParam(request, 0), "default_reason");
    if (!row) return Reply::Lines({});
    std::string text = Text(*row, 0);
    if (OptionalLiteral(request, 2) == "1") {
        const std::string name =
            store.QueryValue("SELECT name FROM patient WHERE dfn = ?1", {dfn}).value_or("");
        // Replaces every occurrence, looking again from the start after each one. The 14 is the
        // length of the marker with its bars, so the two must change together.
        for (size_t at; (at = text.find("|PATIENT NAME|")) != std::string::npos;)
            text.replace(at, 14, name);
    }
    return Reply::Lines(TextLines(text));
}

// "0" editable, "1" only on edit and copy, "2" never; a procedure's reason is editable.
Reply ReasonEditable(const Request& request, Session&, Store& store) {
    const std::string pointer = LiteralParam(request, 0);
    const std::string root = Piece(pointer, ';', 2);
    // A procedure is answered from the pointer alone, without looking it up.
    if (root != "99CON" && !root.empty()) return Reply::Text("0");
    std::optional<SqlRow> row = ServiceOrProcedure(store, pointer, "reason_edit");
    // A service that is not found is treated as editable.
    return Reply::Text(row ? Text(*row, 0) : "0");
}

// The service's prerequisites, shown before a consult to it is ordered.
Reply Prerequisites(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireChartAccess(store, session, NumberParam(request, 1), clock);
    const std::string pointer = LiteralParam(request, 0);
    // Asks for the full form "IEN;99CON"; a bare number, which ServiceOrProcedure would read as a
    // service, gets an empty reply here, as does a procedure.
    if (Piece(pointer, ';', 2) != "99CON" || !IsWholeNumber(Piece(pointer, ';', 1))) return Reply::Lines({});
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT line FROM service_prerequisite WHERE service_ien = ?1 ORDER BY seq",
                                         {std::stoll(Piece(pointer, ';', 1))}))
        lines.push_back(Text(row, 0));
    return Reply::Lines(lines);
}

// The message shown when a consult orderable item is ordered.
Reply OrderMessage(const Request& request, Session&, Store& store) {
    const std::int64_t item = NumberParam(request, 0);
    // An unknown item and one without a message both give an empty reply, so no message is shown.
    return Reply::Text(store.QueryValue("SELECT message FROM orderable_item WHERE ien = ?1", {item}).value_or(""));
}

// The order dialog to start for a new consult ("C") or procedure ("P"), as an ordering entry:
// dialog IEN ; name ; display name ; "D" (a dialog).
Reply NewDialog(const Request& request, Session&, Store& store) {
    const std::string type = OptionalLiteral(request, 0);
    if (type != "C" && type != "P") throw ParamError(request.Name + ": the type must be C or P.");
    // DialogDefaults picks the same two dialog names by the same letters, so a renamed dialog has
    // to be changed in both.
    const std::string name = type == "C" ? "KJYQQB CONSULT" : "KJYQQB REQUEST";
    const std::vector<SqlRow> rows =
        store.Query("SELECT ien, display_name FROM order_dialog WHERE name = ?1", {name});
    // A dialog that is not in the table is told by IEN 0, with the display name and the closing
    // "D" left empty.
    if (rows.empty()) return Reply::Text("0;" + name + ";;");
    return Reply::Text(Text(rows[0], 0) + ";" + name + ";" + Text(rows[0], 1) + ";D");
}

// The consult ("C") or procedure ("P") order dialog's sections: the quick orders of its dialog,
// the places and urgencies for in- and outpatients, and the earliest dates offered.
Reply DialogDefaults(const Request& request, Session&, Store& store) {
    const std::string type = OptionalLiteral(request, 0);
    if (type != "C" && type != "P") throw ParamError(request.Name + ": the type must be C or P.");
    std::vector<std::string> lines = {"~ShortList"};
    // Quick orders are found by the name of their dialog and sent with "iQ" before the IEN; quick
    // order 88 CHEST PAIN becomes "iQ88^CHEST PAIN".
    for (const SqlRow& row : store.Query("SELECT q.ien, q.name FROM quick_order q JOIN order_dialog d"
                                         " ON d.ien = q.dialog_ien WHERE d.name = ?1 ORDER BY q.name",
                                         {std::string(type == "C" ? "KJYQQB CONSULT" : "KJYQQB REQUEST")}))
        lines.push_back("iQ" + Text(row, 0) + "^" + Text(row, 1));
    // Writes "~" and the name, then "i" lines for the choices and one "d" line for the default. An
    // empty default leaves the "d" line out.
    auto section = [&lines](const std::string& Name, const std::vector<std::string>& Items, const std::string& Default) {
        lines.push_back("~" + Name);
        for (const std::string& item : Items) lines.push_back("i" + item);
        if (!Default.empty()) lines.push_back("d" + Default);
    };
    // piece 3: the urgency's code, by which a resubmission tells it
    const std::vector<std::string> inpatientUrgencies = {"1^STAT^1", "2^WITHIN 24 HOURS^2", "3^WITHIN 72 HOURS^3",
                                                         "9^ROUTINE^9"};
    section("Inpt Place", {"B^Bedside", "C^Consultant's choice"}, "C^Consultant's choice");
    section("Outpt Place", {"C^Consultant's choice", "E^Emergency Room"}, "C^Consultant's choice");
    // Only the section's name depends on the type; consults and procedures offer the same
    // inpatient urgencies.
    section(type == "C" ? "Inpt Cslt Urgencies" : "Inpt Proc Urgencies", inpatientUrgencies, "9^ROUTINE");
    // Outpatients are offered one week in place of the 24 and 72 hours of the inpatient list. The
    // codes must be known to UrgencyCodes, or a later resubmission with them is refused.
    section("Outpt Urgencies", {"1^STAT^1", "4^WITHIN 1 WEEK^4", "9^ROUTINE^9"}, "9^ROUTINE");
    section("EarliestDate", {"TODAY^Today", "T+1^Tomorrow", "T+7^One week", "T+30^One month"}, "TODAY^Today");
    return Reply::Lines(lines);
}

// The medicine results attached to the request ("IEN;root ^ title ^ WQ date").
Reply RemovableResults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    std::vector<std::string> lines;
    // The ids have the form MedResultParam reads, so RemoveResult can be called with a first piece
    // taken from here.
    for (const SqlRow& row : store.Query("SELECT ien, title, at FROM consult_med_result WHERE consult_ien = ?1"
                                         " ORDER BY at",
                                         {c.Ien}))
        lines.push_back(Text(row, 0) + ";" + MedResultRoot() + "^" + Text(row, 1) + "^" + StoreToWQ(Text(row, 2)));
    return Reply::Lines(lines);
}

// The patient's medicine results that no request holds yet, in the same form.
Reply AssignableResults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    std::vector<std::string> lines;
    // No test for "held" is needed: AttachResult moves a result out of this table and RemoveResult
    // moves it back, so whatever is in it is free.
    for (const SqlRow& row :
         store.Query("SELECT ien, title, at FROM medicine_result WHERE dfn = ?1 ORDER BY at", {c.Dfn}))
        lines.push_back(Text(row, 0) + ";" + MedResultRoot() + "^" + Text(row, 1) + "^" + StoreToWQ(Text(row, 2)));
    return Reply::Lines(lines);
}

// A medicine result's number from its ID ("7102;WKZQ(691.5," or the number alone).
std::int64_t MedResultParam(const Request& request, size_t index) {
    const std::string id = OptionalLiteral(request, index);
    const std::string number = Piece(id, ';', 1);
    const std::string root = Piece(id, ';', 2);
    // A missing root is accepted, but a given one must be that of medicine results, so the id of a
    // document, "300;DNX(8925,", is refused.
    if (!IsWholeNumber(number) || (!root.empty() && root != MedResultRoot()))
        throw ParamError(request.Name + ": \"" + id + "\" is not a medicine result.");
    return std::stoll(number);
}

// Attaching: consult, result, date-time, responsible person, alert recipients. The result must be
// the request's patient's and held by no request; the request may not be closed.
Reply AttachResult(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::int64_t result = MedResultParam(request, 1);
    // Refusals throw here, unlike the "1^why" of the tracking actions, because a successful call
    // has an empty reply.
    if (c.Status == "DISCONTINUED" || c.Status == "CANCELLED")
        throw ParamError(request.Name + ": request " + std::to_string(c.Ien) + " is " + c.Status + ".");
    // Requires the result to belong to the request's patient, so one patient's result cannot end
    // up on another's request. A result already attached is no longer in this table and fails the
    // same test.
    if (!store.QueryValue("SELECT ien FROM medicine_result WHERE ien = ?1 AND dfn = ?2", {result, c.Dfn}))
        throw ParamError(request.Name + ": result " + std::to_string(result) + " cannot be attached to this request.");
    const std::string at = ActionTime(request, 2, clock);
    // 0 or no person means the signed-on user. Person and time are settled before the transaction
    // begins.
    const std::int64_t by = OptionalNumberParam(request, 3) > 0 ? OptionalNumberParam(request, 3) : SessionUser(session);
    // The three statements belong together: after only the first, the result would be in both
    // tables and could be attached twice. Commit is reached only when all of them have run.
    Store::Transaction transaction(store);
    // Copies from the very row the next statement deletes, so the order cannot be swapped. The IEN
    // is kept, which leaves the id clients hold valid after the move.
    store.Execute("INSERT INTO consult_med_result (ien, consult_ien, title, at, summary, text)"
                  " SELECT ien, ?2, title, at, summary, text FROM medicine_result WHERE ien = ?1",
                  {result, c.Ien});
    store.Execute("DELETE FROM medicine_result WHERE ien = ?1", {result});
    store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien) VALUES (?1, 'ASSIGNED MED RESULT', ?2, ?3)",
                  {c.Ien, at, by});
    transaction.Commit();
    return Reply::Text("");
}

// Removing: consult, result, date-time, responsible person; the result goes back to the patient's.
Reply RemoveResult(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Consult c = RequestParam(request, 0, session, store, clock);
    const std::int64_t result = MedResultParam(request, 1);
    // The result must be attached to this request and not just to any, since access was checked
    // for this request's patient only.
    if (!store.QueryValue("SELECT ien FROM consult_med_result WHERE ien = ?1 AND consult_ien = ?2", {result, c.Ien}))
        throw ParamError(request.Name + ": result " + std::to_string(result) + " is not attached to this request.");
    const std::string at = ActionTime(request, 2, clock);
    const std::int64_t by = OptionalNumberParam(request, 3) > 0 ? OptionalNumberParam(request, 3) : SessionUser(session);
    Store::Transaction transaction(store);
    // The patient comes from the request, because the attached form of a result refers to its
    // consult instead. As in attaching, the copy must come before the delete.
    store.Execute("INSERT INTO medicine_result (ien, dfn, title, at, summary, text)"
                  " SELECT ien, ?2, title, at, summary, text FROM consult_med_result WHERE ien = ?1",
                  {result, c.Dfn});
    store.Execute("DELETE FROM consult_med_result WHERE ien = ?1", {result});
    // Only the activity is recorded; the request's status is not changed by removing a result.
    store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien) VALUES (?1, 'REMOVED MED RESULT', ?2, ?3)",
                  {c.Ien, at, by});
    transaction.Commit();
    return Reply::Text("");
}

// A clinical procedure note's saved fields: author ^ cosigner ^ summary code ^ procedure date ^
// title ^ reference date.
Reply SavedProcedureFields(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t note = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query(
        "SELECT dfn, COALESCE(author_ien, 0), COALESCE(cosigner_ien, 0), clinproc_code, COALESCE(clinproc_at, ''),"
        " COALESCE(title_ien, 0), written_at FROM document WHERE ien = ?1",
        {note});
    if (rows.empty()) throw ParamError(request.Name + ": there is no document " + std::to_string(note) + ".");
    // The parameter names a document, not a consult, so the patient to check is the one in the
    // document's row.
    RequireChartAccess(store, session, Number(rows[0], 0), clock);
    const SqlRow& r = rows[0];
    // A missing author, cosigner or title is sent as 0, while a missing procedure date stays an
    // empty piece.
    return Reply::Text(Text(r, 1) + "^" + Text(r, 2) + "^" + Text(r, 3) + "^" + WQOf(Text(r, 4)) + "^" + Text(r, 5) +
                       "^" + StoreToWQ(Text(r, 6)));
}

}  // namespace

// Called once by RegisterConsultProcedures, with that function's own chart object. The names are
// what clients call, so they must stay exactly as written.
void RegisterConsultRequestProcedures(const area::ChartProcedures& chart, const HostOptions& options) {
    chart("QBQQCN LIST", chart.Dated(List));
    chart("QBQQCN GET CONSULT", chart.Dated(GetConsult));
    chart("QBQQCN DETAIL", chart.Dated(RequestDetail));
    chart("QBQQCN MED RESULTS", chart.Dated(MedResults));
    chart("QBQQCN GET MED RESULT DETAILS", chart.Dated(MedResultDetail));
    chart("QBQQCN SHOW SF513", chart.Dated(ShowSF513));
    // Printing also needs the spool setting, which Dated does not pass on. The lambda keeps its
    // own copies of the clock handle and the spool, since it is called after chart, a local of the
    // registering function, is gone.
    chart("QBQQCN PRINT SF513",
          [clock = chart.Clock(), spool = options.PrintSpool](const Request& r, Session& s, Store& st) {
              return PrintSF513(r, s, st, *clock, spool);
          });
    chart("QBQQCN SF513 WINDOWS PRINT", chart.Dated(WindowsSF513));
    // This handler and the next take no clock: they deal with the user's own saved view and check
    // no patient's chart.
    chart("QBQQCN2 GET CONTEXT", GetContext);
    chart("QBQQCN2 SAVE CONTEXT", SaveContext);
    chart("QBQQCN SET ACT MENUS", chart.Dated(ActionMenus));
    chart("QBQQCN CANEDIT", chart.Dated(CanEdit));
    chart("QBQQCN STATUS", StatusList);
    chart("QBWU GENERIC", Generic);
    chart("QBQQCN SVCTREE", ServiceTree);
    chart("QBQQCN ISPROSVC", IsProsthetics);
    chart("QBQQCN GET USER AUTH", UserAuthority);
    chart("QBQQCN RECEIVE", chart.Dated(Receive));
    chart("QBQQCN2 SCHEDULE CONSULT", chart.Dated(Schedule));
    chart("QBQQCN DISCONTINUE", chart.Dated(Discontinue));
    chart("QBQQCN FORWARD", chart.Dated(Forward));
    chart("QBQQCN ADDCMT", chart.Dated(AddCommentTo));
    chart("QBQQCN ADMIN COMPLETE", chart.Dated(AdminCompleteRequest));
    chart("QBQQCN SIGFIND", chart.Dated(SigFind));
    chart("QBQQCN RESUBMIT", chart.Dated(Resubmit));
    chart("QBQQCN LOAD FOR EDIT", chart.Dated(LoadForEdit));
    chart("QBQQCN URGENCIES", chart.Dated(Urgencies));
    chart("QBQQCN GET PROC SVCS", ProcedureServices);
    chart("QBQQCN PROVDX", ProvisionalDiagnosisMode);
    chart("QBQQCN DEFAULT REQUEST REASON", chart.Dated(DefaultReason));
    chart("QBQQCN EDIT DEFAULT REASON", ReasonEditable);
    chart("QBQQCN2 GET PREREQUISITE", chart.Dated(Prerequisites));
    chart("QBWDCN32 ORDRMSG", OrderMessage);
    chart("QBWDCN32 NEWDLG", NewDialog);
    chart("QBWDCN32 DEF", DialogDefaults);
    chart("QBQQCN REMOVABLE MED RESULTS", chart.Dated(RemovableResults));
    chart("QBQQCN ASSIGNABLE MED RESULTS", chart.Dated(AssignableResults));
    chart("QBQQCN ATTACH MED RESULTS", chart.Dated(AttachResult));
    chart("QBQQCN REMOVE MED RESULTS", chart.Dated(RemoveResult));
    chart("QBWDNX GET SAVED CP FIELDS", chart.Dated(SavedProcedureFields));
}

}  // namespace devserver
