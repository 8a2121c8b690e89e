// Billing awareness: the site's switch, who takes part and which patients are insured, whether
// orders are billable, each order's diagnoses and treatment-factor letters, the factor hints,
// the providers' personal diagnosis lists and a diagnosis code's entry number.
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Users.h"

namespace devserver {
namespace {

using namespace area;
using Lines = std::vector<std::string>;

// A NULL column reads as an empty string, so the "^" pieces built from a row keep their positions.
// The index is not checked and must lie within the SELECT's columns.
std::string Value(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// A parameter that was not sent gives an empty list, so the callers' loops simply do nothing. One
// of another type is an error. The subscripts are dropped and only the values are kept.
std::vector<std::string> ListValues(const Request& request, size_t index) {
    std::vector<std::string> values;
    if (index >= request.Params.size()) return values;
    if (request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    for (const auto& [subscript, value] : request.Params[index].List) values.push_back(value);
    return values;
}

// Without a settings row the query gives no value, which compares unequal to "1", so the site
// counts as off.
bool SiteOn(Store& store) { return store.QueryValue("SELECT enabled FROM billing_site WHERE id = 1") == "1"; }

// The IEN of an order ID or order line ("5471;1", "5471;1^..."); 0 when it names none.
std::int64_t OrderIen(const std::string& text) {
    const std::string ien = Piece(Piece(text, '^', 1), ';', 1);
    // At most 15 digits keeps std::stoll well inside 64 bits, so an overlong number from a client
    // becomes 0 instead of an exception.
    if (!IsWholeNumber(ien) || ien.empty() || ien.size() > 15) return 0;
    return std::stoll(ien);
}

// A diagnosis code a client may send: no "^" and at most 30 characters.
std::string CodeOf(const std::string& text) {
    std::string code = Piece(text, '^', 1);
    // An overlong code becomes empty, not shortened, since a cut code could name another
    // diagnosis. The personal-list procedures skip an empty code; ReceiveOrderData stores it as an
    // empty slot.
    if (code.size() > 30) code.clear();
    return code;
}

std::string CodeText(Store& store, const std::string& code) {
    // Several lexicon entries may carry one code. Ordering by ien, as CodeIen does too, makes the
    // description and the entry number come from the same entry.
    return store.QueryValue("SELECT text FROM lexicon_term WHERE code = ?1 AND code_system LIKE 'ICD%' ORDER BY ien",
                            {code})
        .value_or("");
}

Reply SiteStatus(const Request&, Session&, Store& store) { return Reply::Text(SiteOn(store) ? "1" : "0"); }

Reply UserTakesPart(const Request& request, Session&, Store& store) {
    const std::int64_t user = NumberParam(request, 0, true);
    return Reply::Text(store.QueryValue("SELECT 1 FROM billing_user WHERE user_ien = ?1", {user}) ? "1" : "0");
}

// An empty patient: the switch is decided at sign-on before any patient, by the site's setting.
Reply PatientInsured(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Read as text first, so that an empty patient can be told apart before NumberParam asks for a
    // number.
    const std::string dfn = OptionalLiteral(request, 0);
    if (dfn.empty()) return Reply::Text(SiteOn(store) ? "1" : "0");
    const std::int64_t patient = NumberParam(request, 0);
    // The access check needs a patient, so it follows the empty case, and it precedes the lookup
    // so that a refused user learns nothing about the insurance.
    RequireChartAccess(store, session, patient, clock);
    return Reply::Text(store.QueryValue("SELECT 1 FROM billing_insured WHERE dfn = ?1", {patient}) ? "1" : "0");
}

// One line per given line: "1" for an order of a billable kind, "0" otherwise.
Reply PackageTypes(const Request& request, Session&, Store& store) {
    Lines lines;
    for (const std::string& order : ListValues(request, 0)) {
        const std::int64_t ien = OrderIen(order);
        // An order the host does not hold yields no row and so "0". An order without a display
        // group matches no non-billable group and counts as billable.
        const bool billable =
            ien > 0 && store.QueryValue("SELECT 1 FROM order_entry o WHERE o.ien = ?1 AND NOT EXISTS (SELECT 1 FROM"
                                        " billing_nonbillable_group g WHERE g.display_group = o.display_group)",
                                        {ien});
        // Exactly one line is added per given line, even for one that names no order, because the
        // reply carries no ID and can be matched by position only.
        lines.push_back(billable ? "1" : "0");
    }
    return Reply::Lines(lines);
}

// Per order IEN: IEN ^ flags ^ then code ^ description of each of the four diagnoses.
Reply OrderBillingData(const Request& request, Session&, Store& store) {
    Lines lines;
    for (const std::string& order : ListValues(request, 0)) {
        const std::int64_t ien = OrderIen(order);
        // Skipping is possible here because each reply line begins with its own IEN; the reply may
        // be shorter than the request.
        if (ien == 0) continue;
        std::string line = std::to_string(ien);
        const auto rows =
            store.Query("SELECT flags, dx1, dx2, dx3, dx4 FROM billing_order WHERE order_ien = ?1", {ien});
        // An order with nothing saved still gets a full line with empty pieces: 5471 gives "5471"
        // followed by nine "^".
        line += "^" + (rows.empty() ? std::string() : Value(rows[0], 0));
        // d is also the column number, as flags is column 0 and dx1 to dx4 are columns 1 to 4. In
        // the reply, diagnosis d stands in pieces 2d+1 and 2d+2, so the fourth is in 9 and 10.
        for (size_t d = 1; d <= 4; ++d) {
            const std::string code = rows.empty() ? std::string() : Value(rows[0], d);
            line += "^" + code + "^" + (code.empty() ? std::string() : CodeText(store, code));
        }
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// Save lines: order ID ^ flags ^ primary code [^ secondary codes]; a nurse's consult line has the
// seven letters right after the ID. Lines of orders the host does not hold are passed over.
Reply ReceiveOrderData(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // One transaction spans the whole list. An access refusal on any line leaves the function
    // before Commit is reached.
    Store::Transaction work(store);
    for (const std::string& line : ListValues(request, 0)) {
        const std::int64_t ien = OrderIen(line);
        // The patient comes from the stored order, not from the client's line, and the check below
        // is made against him. It is repeated per line because one list may hold orders of
        // different patients.
        const auto dfn = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {ien});
        if (ien == 0 || !dfn) continue;
        RequireChartAccess(store, session, std::stoll(*dfn), clock);
        std::string id = Piece(line, '^', 1);
        std::string flags = Piece(line, '^', 2);
        // The piece where the diagnoses begin: 3 when the flags have a piece of their own, 2 when
        // they are joined to the ID.
        size_t first = 3;
        // order ID and letters run together: "5471;1NN?N?NN"
        const size_t semi = id.find(';');
        if (semi != std::string::npos) {
            // Skips the digits after the semicolon. In "5471;1NN?N?NN" the scan stops at the first
            // N, so the flags are "NN?N?NN" and the diagnoses start at piece 2. In "5471;1" it
            // reaches the end and piece 2 stays the flags. The cast is needed because std::isdigit
            // is undefined for negative char values.
            size_t end = semi + 1;
            while (end < id.size() && std::isdigit(static_cast<unsigned char>(id[end]))) ++end;
            if (end < id.size()) {
                flags = id.substr(end);
                first = 2;
            }
        }
        // Flags that are too long or hold another character are dropped as a whole, while the
        // line's diagnoses are still saved.
        if (flags.size() > 9 || flags.find_first_not_of("NCU?") != std::string::npos) flags.clear();
        std::string dx[4];
        for (size_t d = 0; d < 4; ++d) dx[d] = CodeOf(Piece(line, '^', static_cast<int>(first + d)));
        // An order has one row, and a later save replaces all of it: a diagnosis slot left empty
        // now clears the one stored before. If a list names an order twice, the last line wins.
        store.Execute(
            "INSERT INTO billing_order (order_ien, flags, dx1, dx2, dx3, dx4, saved_at, saved_by) VALUES"
            " (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (order_ien) DO UPDATE SET flags = excluded.flags,"
            " dx1 = excluded.dx1, dx2 = excluded.dx2, dx3 = excluded.dx3, dx4 = excluded.dx4,"
            " saved_at = excluded.saved_at, saved_by = excluded.saved_by",
            {ien, flags, dx[0], dx[1], dx[2], dx[3], StoreTime(clock.Now()), SessionUser(session)});
    }
    work.Commit();
    return Reply::Text("1");
}

Reply Hints(const Request&, Session&, Store& store) {
    Lines lines;
    for (const SqlRow& row : store.Query("SELECT name, starts, text FROM billing_hint ORDER BY seq"))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1) + "^" + Value(row, 2));
    return Reply::Lines(lines);
}

// Only the signed-on user's own list is read or changed.
std::int64_t OwnList(const Request& request, Session& session) {
    const std::int64_t user = NumberParam(request, 0);
    // The client sends the user number, so it is compared with the session's; a mismatch is an
    // error, not an empty list.
    if (user != SessionUser(session)) throw ParamError(request.Name + ": only the user's own list.");
    return user;
}

Reply PersonalList(const Request& request, Session& session, Store& store) {
    // Must come before OwnList, which raises an error for a number other than the session user's.
    if (OptionalNumberParam(request, 0) == 0) return Reply::Lines({});   // nobody's
    const std::int64_t user = OwnList(request, session);
    Lines lines;
    for (const SqlRow& row : store.Query("SELECT code FROM personal_dx WHERE user_ien = ?1 ORDER BY code", {user}))
        lines.push_back(Value(row, 0) + "^" + CodeText(store, Value(row, 0)));
    return Reply::Lines(lines);
}

Reply AddPersonal(const Request& request, Session& session, Store& store) {
    // Checked before the transaction opens, so a refused request writes nothing.
    const std::int64_t user = OwnList(request, session);
    Store::Transaction work(store);
    for (const std::string& line : ListValues(request, 1)) {
        const std::string code = CodeOf(line);
        if (code.empty()) continue;
        const std::string lex = Piece(line, '^', 2);
        // OR IGNORE passes over a row that would break a uniqueness constraint, and the stored row
        // then keeps its old lexicon_ien. An entry number that is missing, not a whole number or
        // over 15 digits does not stop the code from being added; the column just gets an empty
        // SqlValue.
        store.Execute("INSERT OR IGNORE INTO personal_dx (user_ien, code, lexicon_ien) VALUES (?1, ?2, ?3)",
                      {user, code,
                       IsWholeNumber(lex) && !lex.empty() && lex.size() <= 15 ? SqlValue{std::stoll(lex)}
                                                                               : SqlValue{}});
    }
    work.Commit();
    return Reply::Text("1");
}

Reply DeletePersonal(const Request& request, Session& session, Store& store) {
    const std::int64_t user = OwnList(request, session);
    int deleted = 0;
    Store::Transaction work(store);
    for (const std::string& line : ListValues(request, 1)) {
        const std::string code = CodeOf(line);
        if (code.empty()) continue;
        // Looked up before the delete so that only codes really present are counted. A code listed
        // twice counts once, as the first pass has already removed it.
        if (store.QueryValue("SELECT 1 FROM personal_dx WHERE user_ien = ?1 AND code = ?2", {user, code})) ++deleted;
        store.Execute("DELETE FROM personal_dx WHERE user_ien = ?1 AND code = ?2", {user, code});
    }
    work.Commit();
    return Reply::Text(std::to_string(deleted));
}

Reply ProviderDayDiagnoses(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // no provider or no patient yet: nothing was given
    const std::int64_t provider = OptionalNumberParam(request, 0);
    const std::int64_t dfn = OptionalNumberParam(request, 1);
    // Answered before the access check, which needs a real patient.
    if (provider == 0 || dfn == 0) return Reply::Lines({});
    RequireChartAccess(store, session, dfn, clock);
    Lines lines;
    // The day is matched for equality with today in StoreTime form, so rows must be written in
    // that same form to be found.
    for (const SqlRow& row :
         store.Query("SELECT code FROM billing_day_dx WHERE provider_ien = ?1 AND dfn = ?2 AND day = ?3 ORDER BY code",
                     {provider, dfn, StoreTime(clock.Today())}))
        lines.push_back(Value(row, 0) + "^" + CodeText(store, Value(row, 0)));
    return Reply::Lines(lines);
}

Reply CodeIen(const Request& request, Session&, Store& store) {
    const std::string code = CodeOf(OptionalLiteral(request, 0));
    return Reply::Text(
        store.QueryValue("SELECT ien FROM lexicon_term WHERE code = ?1 AND code_system LIKE 'ICD%' ORDER BY ien", {code})
            .value_or(""));
}

}  // namespace

void RegisterBillingProcedures(RpcTable& table, const HostOptions& options) {
    // Each line below ties a procedure name that clients call to its handler. Handlers that take
    // the host's clock as a fourth argument go through chart.Dated; PatientInsured needs it just
    // for the access check.
    const ChartProcedures chart(table, options);
    chart("QBWDBA1 BASTATUS", SiteStatus);
    chart("QBWDBA4 GETBAUSR", UserTakesPart);
    chart("QBWDBA7 ISWITCH", chart.Dated(PatientInsured));
    chart("QBWDBA1 QBPKGTYP", PackageTypes);
    chart("QBWDBA4 GETTFCI", OrderBillingData);
    chart("QBWDBA1 RCVORCI", chart.Dated(ReceiveOrderData));
    chart("QBWDBA3 HINTS", Hints);
    chart("QBWDBA2 GETPDL", PersonalList);
    chart("QBWDBA2 ADDPDL", AddPersonal);
    chart("QBWDBA2 DELPDL", DeletePersonal);
    chart("QBWDBA2 GETDUDC", chart.Dated(ProviderDayDiagnoses));
    chart("QBWDBA7 GETIEN9", CodeIen);
}

}  // namespace devserver
