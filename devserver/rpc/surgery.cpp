// The surgery tab's procedures: a patient's cases with their reports in one list of lines, the
// case of one report, whether a case is a non-O.R. procedure, and each user's saved view.
#include <algorithm>
#include <map>
#include <optional>

#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

// A NULL column reads as empty text, so a line built from it keeps its number of pieces. The index
// is not checked here: i must be a column of the SELECT that gave the row.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }
// A NULL reads as 0, but std::stoll throws on text that does not begin with a number, so use this
// for number columns and not for free text.
std::int64_t Number(const SqlRow& row, size_t i) { return std::stoll(row[i].value_or("0")); }

// The tail of the case piece in a report line: case 12 is written as "12;XVF(".
constexpr const char* CaseRoot = "XVF(";

// One row of CaseColumns. SurgeonIen is 0 when the case names no user account, and Surgeon then
// holds the text stored with the case. At stays in the store's own form, because CaseTreeList
// compares it as text; it becomes a WQ date only when a line is built.
struct SurgeryCase {
    std::int64_t Ien = 0;
    std::string Procedure, At, Surgeon;
    std::int64_t SurgeonIen = 0;
    bool NonOR = false;
    std::int64_t Images = 0;
};

// ReadCase takes these columns by position. The text ends in a space so that callers can append
// their WHERE directly, and the LEFT JOIN keeps cases whose surgeon has no account.
constexpr const char* CaseColumns =
    "SELECT c.ien, c.procedure, c.at, COALESCE(u.name, c.surgeon), COALESCE(c.surgeon_ien, 0), c.non_or, c.images"
    " FROM surgery_case c LEFT JOIN user_account u ON u.ien = c.surgeon_ien ";

// The indexes are the positions in CaseColumns, so the two change together. A non_or of exactly 1
// makes a non-O.R. case; NULL or another number does not.
SurgeryCase ReadCase(const SqlRow& row) {
    return {Number(row, 0), Text(row, 1), Text(row, 2), Text(row, 3), Number(row, 4), Number(row, 5) == 1,
            Number(row, 6)};
}

// The case's reports and their addenda, oldest first: IEN ^ title ^ WQ date ^ patient ^ author
// (RUR;name;name) ^ location ^ status ^ visit ^^ case;XVF( ^ images ^ subject ^ "+" with addenda ^
// the case, or the report an addendum belongs to.
std::vector<std::string> ReportLines(Store& store, std::int64_t caseIen, const std::string& patient) {
    std::vector<std::string> lines;
    // An addendum is found through its report as well as through a case number of its own. The
    // inner EXISTS leaves out the same two statuses as the outer WHERE; otherwise a report could
    // show "+" with no addendum line to open.
    for (const SqlRow& row : store.Query(
             "SELECT d.ien, d.title, d.written_at, COALESCE(d.author_ien, 0), COALESCE(a.name, ''),"
             " COALESCE(l.name, ''), d.status, COALESCE(d.visit_at, ''), d.images, d.subject,"
             " COALESCE(d.addendum_to, 0),"
             " EXISTS (SELECT 1 FROM document x WHERE x.addendum_to = d.ien AND x.status NOT IN ('DELETED', 'RETRACTED'))"
             " FROM document d LEFT JOIN user_account a ON a.ien = d.author_ien"
             " LEFT JOIN location l ON l.ien = d.location_ien"
             " WHERE (d.surgery_case_ien = ?1 OR d.addendum_to IN (SELECT ien FROM document WHERE surgery_case_ien = ?1))"
             " AND d.status NOT IN ('DELETED', 'RETRACTED') ORDER BY d.written_at, d.ien",
             {caseIen})) {
        std::string status = Text(row, 6);
        std::transform(status.begin(), status.end(), status.begin(), ::tolower);
        const std::string visit = Text(row, 7).empty() ? "" : StoreToWQ(Text(row, 7));
        // 0 means the document is no addendum. Report 40 of case 12 ends its line in 12, while its
        // addendum 41 ends in 40 and has "Addendum to " before its title.
        const std::int64_t parent = Number(row, 10);
        lines.push_back(Text(row, 0) + "^" + (parent ? "Addendum to " : "") + Text(row, 1) + "^" +
                        StoreToWQ(Text(row, 2)) + "^" + patient + "^" + Text(row, 3) + ";" + Text(row, 4) + ";" +
                        Text(row, 4) + "^" + Text(row, 5) + "^" + status + "^" + visit + "^^" +
                        std::to_string(caseIen) + ";" + CaseRoot + "^" + Text(row, 8) + "^" + Text(row, 9) + "^" +
                        (Number(row, 11) ? "+" : "") + "^" + std::to_string(parent ? parent : caseIen));
    }
    return lines;
}

// A case line and its reports'; the case hangs under the view's context number.
void AddCase(std::vector<std::string>& lines, Store& store, const SurgeryCase& c, const std::string& context,
             const std::string& patient) {
    // The reports are read before the case line is written because its "+" tells whether there are
    // any.
    std::vector<std::string> reports = ReportLines(store, c.Ien, patient);
    // Case and report lines share their layout where a tree needs it: both hold the images in
    // piece 11, the "+" in piece 13 and the parent in piece 14. The runs of "^" keep that
    // alignment, so count them when adding a piece.
    lines.push_back(std::to_string(c.Ien) + "^" + c.Procedure + "^" + StoreToWQ(c.At) + "^" +
                    std::to_string(c.SurgeonIen) + ";" + c.Surgeon + "^^" + (c.NonOR ? "1" : "") + "^^^^^" +
                    std::to_string(c.Images) + "^^" + (reports.empty() ? "" : "+") + "^" + context);
    lines.insert(lines.end(), reports.begin(), reports.end());
}

std::string PatientName(Store& store, std::int64_t dfn) {
    return store.QueryValue("SELECT name FROM patient WHERE dfn = ?1", {dfn}).value_or("");
}

// A missing or empty date gives nullopt, which CaseTreeList takes as an open end of the range.
std::optional<LocalTime> OptionalWQ(const Request& request, size_t index) {
    if (OptionalLiteral(request, index).empty()) return std::nullopt;
    return WQParam(request, index);
}

// "QBWXV LIST": patient, early, late, context number, maximum number of cases (0: all). The
// newest cases are the ones kept under a maximum.
Reply CaseTreeList(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::optional<LocalTime> early = OptionalWQ(request, 1);
    const std::optional<LocalTime> late = OptionalWQ(request, 2);
    const std::string context = OptionalLiteral(request, 3).empty() ? "1" : OptionalLiteral(request, 3);
    // The context becomes the last piece of each case line, so text that is no number is refused
    // before any line is built.
    if (!IsWholeNumber(context)) throw ParamError(request.Name + ": the context \"" + context + "\" is no number.");
    const std::int64_t max = OptionalNumberParam(request, 4);
    const std::string earlyText = early ? StoreTime(*early) : "";
    std::string lateText = late ? StoreTime(*late) : "";
    // The bounds are compared as text. A case at 08:30 on the last day has the bare day as its
    // prefix and so sorts after it; without the added time that whole day would drop out.
    if (late && lateText.size() <= 10) lateText += " 23:59:59";  // a day without a time: all of it
    const std::string patient = PatientName(store, dfn);
    std::vector<std::string> lines;
    std::int64_t taken = 0;
    for (const SqlRow& row :
         store.Query(std::string(CaseColumns) + "WHERE c.dfn = ?1 ORDER BY c.at DESC, c.ien DESC", {dfn})) {
        const SurgeryCase c = ReadCase(row);
        // The range is applied before counting, so cases outside it use up none of the maximum.
        // With a maximum of 2 and the newest of five cases too late, the second and third newest
        // are given.
        if (!earlyText.empty() && c.At < earlyText) continue;
        if (!lateText.empty() && c.At > lateText) continue;
        if (max > 0 && taken == max) break;
        ++taken;
        AddCase(lines, store, c, context, patient);
    }
    return Reply::Lines(lines);
}

// The case holding the document (a report or an addendum), with all its reports.
std::optional<std::int64_t> CaseOfDocument(Store& store, std::int64_t ien) {
    // The document's own case number wins, and the one of the report it is added to is the
    // fallback. An unknown document and one without a case at either place both end as nullopt.
    const std::optional<std::string> found = store.QueryValue(
        "SELECT COALESCE(d.surgery_case_ien, p.surgery_case_ien) FROM document d"
        " LEFT JOIN document p ON p.ien = d.addendum_to WHERE d.ien = ?1",
        {ien});
    if (!found || found->empty()) return std::nullopt;
    return std::stoll(*found);
}

Reply OneCase(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t note = NumberParam(request, 0);
    const std::optional<std::int64_t> caseIen = CaseOfDocument(store, note);
    if (!caseIen) throw ParamError(request.Name + ": document " + std::to_string(note) + " belongs to no case.");
    std::vector<SqlRow> rows = store.Query(std::string(CaseColumns) + "WHERE c.ien = ?1", {*caseIen});
    // The request names a document, not a patient, so the patient comes from the case. The access
    // check has to wait for that number and must stay ahead of building the lines.
    const std::int64_t dfn = std::stoll(
        store.QueryValue("SELECT dfn FROM surgery_case WHERE ien = ?1", {*caseIen}).value_or("0"));
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    AddCase(lines, store, ReadCase(rows[0]), "1", PatientName(store, dfn));
    return Reply::Lines(lines);
}

Reply IsNonOR(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query("SELECT dfn, non_or FROM surgery_case WHERE ien = ?1", {ien});
    if (rows.empty()) throw ParamError(request.Name + ": there is no case " + std::to_string(ien) + ".");
    RequireChartAccess(store, session, Number(rows[0], 0), clock);
    return Reply::Text(Number(rows[0], 1) == 1 ? "1" : "0");
}

// IEN ^ procedure ^ WQ date ^ surgeon, newest first (the case picker of a report's properties).
Reply CaseList(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query(std::string(CaseColumns) + "WHERE c.dfn = ?1 ORDER BY c.at DESC, c.ien DESC", {dfn})) {
        const SurgeryCase c = ReadCase(row);
        lines.push_back(std::to_string(c.Ien) + "^" + c.Procedure + "^" + StoreToWQ(c.At) + "^" + c.Surgeon);
    }
    // A patient without cases still gets one line, with -1 where the case number would stand.
    if (lines.empty()) lines.push_back("-1^No Cases Found");
    return Reply::Lines(lines);
}

// The saved view of the signed-on user; a user reads no one else's.
Reply GetView(const Request& request, Session& session, Store& store) {
    const std::int64_t user = SessionUser(session);
    const std::string given = OptionalLiteral(request, 0);
    // The user number may be left out; when sent it must be the session's own. The query below
    // uses the session's number in both cases.
    if (!given.empty() && given != std::to_string(user))
        throw ParamError(request.Name + ": a user reads only the own saved view.");
    return Reply::Text(
        store.QueryValue("SELECT context FROM surgery_view WHERE user_ien = ?1", {user}).value_or(""));
}

Reply SaveView(const Request& request, Session& session, Store& store) {
    const std::string context = OptionalLiteral(request, 0);
    // Five semicolons make exactly six pieces; pieces may be empty. A "^" is refused as well.
    if (std::count(context.begin(), context.end(), ';') != 5 || context.find('^') != std::string::npos)
        throw ParamError(request.Name + ": the view must have six ;-pieces.");
    // The row is keyed by user, so saving again replaces the view instead of adding a second one.
    store.Execute("INSERT INTO surgery_view (user_ien, context) VALUES (?1, ?2)"
                  " ON CONFLICT (user_ien) DO UPDATE SET context = excluded.context",
                  {SessionUser(session), context});
    return Reply::Text("1");
}

}  // namespace

void RegisterSurgeryProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    // Dated takes the handlers that need the host's clock, here the ones that check chart access;
    // the two view procedures use no clock and are registered directly.
    chart("QBWXV CASELIST", chart.Dated(CaseList));
    chart("QBWXV LIST", chart.Dated(CaseTreeList));
    chart("QBWXV ONECASE", chart.Dated(OneCase));
    chart("QBWXV IS NON-OR PROCEDURE", chart.Dated(IsNonOR));
    chart("QBWXV GET SURG CONTEXT", GetView);
    chart("QBWXV SAVE SURG CONTEXT", SaveView);
}

}  // namespace devserver
