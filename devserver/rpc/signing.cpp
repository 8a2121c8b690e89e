// Signing and sending the session's orders: each send line checked on its own (the patient's,
// waiting for a signature, a valid code of a user who may sign, a stored card signature), the
// release of delayed orders, whether orders need a signature, the prescriber check of a
// controlled substance, the legal statement and the signer's identification, and the orders
// that change from lab collect to ward collect when released.
#include <set>
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/Users.h"

namespace devserver {

void KeepDiet(Store& store, std::int64_t ien);

namespace {

using namespace area;

constexpr const char* NeedsSignature = "This order requires a signature.";

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::vector<std::string> ListValues(const Request& request, size_t index) {
    std::vector<std::string> values;
    if (index >= request.Params.size()) return values;
    if (request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    for (const auto& [subscript, value] : request.Params[index].List) values.push_back(value);
    return values;
}

struct SendOrder {
    bool Found = false;
    std::int64_t Ien = 0, Dfn = 0;
    int Action = 0;
    std::string Status, DisplayGroup;
    bool Delayed = false, NeedsSignature = true, ReleasedUnsigned = false;
    std::string Refusal;   // the demo store's own refusal of this order on sending
};

SendOrder FindOrder(Store& store, const std::string& id) {
    SendOrder o;
    const std::string ien = Piece(id, ';', 1);
    if (!IsWholeNumber(ien)) return o;
    std::vector<SqlRow> rows = store.Query(
        "SELECT o.ien, o.dfn, o.action, o.status, o.display_group, o.delayed,"
        " COALESCE(o.signature, CASE o.status WHEN 'UNSIGNED' THEN 2 ELSE 1 END), o.released_unsigned,"
        " COALESCE(r.error, '') FROM order_entry o LEFT JOIN send_refusal r ON r.order_ien = o.ien WHERE o.ien = ?1",
        {std::stoll(ien)});
    if (rows.empty()) return o;
    const SqlRow& r = rows[0];
    o.Found = true;
    o.Ien = std::stoll(Text(r, 0));
    o.Dfn = std::stoll(Text(r, 1));
    o.Action = std::stoi(Text(r, 2));
    o.Status = Text(r, 3);
    o.DisplayGroup = Text(r, 4);
    o.Delayed = Text(r, 5) == "1";
    o.NeedsSignature = Text(r, 6) != "3";
    o.ReleasedUnsigned = Text(r, 7) == "1";
    o.Refusal = Text(r, 8);
    return o;
}

// An "Order requires electronic signature" notification for the order's provider, once per order.
void AskProviderToSign(Store& store, const SendOrder& o, const HostNow& clock) {
    const std::optional<std::string> provider =
        store.QueryValue("SELECT COALESCE(provider_ien, entered_by) FROM order_entry WHERE ien = ?1", {o.Ien});
    if (!provider || !IsWholeNumber(*provider)) return;
    const std::string id = std::to_string(o.Ien) + ";" + std::to_string(o.Action);
    const std::string xqaid = "QB," + std::to_string(o.Dfn) + ",12;" + *provider + ";" + std::to_string(o.Ien);
    store.Execute("INSERT OR IGNORE INTO alert (xqaid, dfn, follow_up, info_only, urgency, message, data, created_at,"
                  " removable) VALUES (?1, ?2, 12, 0, 'HIGH', 'Order requires electronic signature', ?3, ?4, 0)",
                  {xqaid, o.Dfn, id, StoreTime(clock.Now())});
    store.Execute("INSERT OR IGNORE INTO alert_recipient (xqaid, user_ien) VALUES (?1, ?2)",
                  {xqaid, std::stoll(*provider)});
}

bool WaitingForSignature(const SendOrder& o) { return o.Status == "UNSIGNED" || o.ReleasedUnsigned; }

// The order goes to its service: a delayed order waits for its event.
// A released discontinue ends the order; any other order becomes active (or waits for its event).
void Release(Store& store, const SendOrder& o) {
    store.Execute("UPDATE order_entry SET"
                  " status = CASE WHEN pending_dc = 1 THEN 'DISCONTINUED' WHEN delayed = 1 THEN 'DELAYED' ELSE 'ACTIVE' END,"
                  " status_no = CASE WHEN pending_dc = 1 THEN 1 WHEN delayed = 1 THEN 10 ELSE 6 END,"
                  " stop_at = CASE WHEN pending_dc = 1 THEN datetime('now', 'localtime') ELSE stop_at END,"
                  " pending_dc = 0, last_activity = datetime('now', 'localtime') WHERE ien = ?1",
                  {o.Ien});
}

// (DFN, provider, location, blank + scrambled code, lines ID^signature^release^nature): one reply
// line per order, ID^letters^^error with S signed, R released, E refused.
// A medication order signed or released is on the pharmacy's list from then on, so that the
// medications tab shows it on its next refresh; a row it already has takes its status.
void KeepMedication(Store& store, std::int64_t ien) {
    store.Execute(
        "INSERT INTO medication (id, dfn, name, sig, status, clinic, started_at, stop_at, prescriber, order_ien,"
        " refills, instructions)"
        " SELECT o.ien || CASE g.name WHEN 'INFUSION' THEN 'V;I' WHEN 'INPATIENT MEDICATIONS' THEN 'U;I'"
        "  WHEN 'CLINIC ORDERS' THEN 'V;I' WHEN 'OUTSIDE MEDICATIONS' THEN 'N;O' ELSE 'R;O' END,"
        "  o.dfn, replace(ltrim(CASE WHEN instr(o.text, char(10)) > 0 THEN substr(o.text, 1, instr(o.text, char(10)) - 1)"
        "  ELSE o.text END, '+'), '^', ' '),"
        "  CASE WHEN instr(o.text, char(10)) > 0 THEN replace(replace(substr(o.text, instr(o.text, char(10)) + 1),"
        "  char(10), ' '), '^', ' ') ELSE '' END,"
        "  o.status, g.name = 'CLINIC ORDERS', date(o.start_at), date(o.stop_at), COALESCE(u.name, ''), o.ien,"
        "  COALESCE(CAST(o.refills AS TEXT), ''), replace(ltrim(o.text, '+'), '^', ' ')"
        " FROM order_entry o JOIN display_group g ON g.ien = o.dgroup_ien AND g.parent_ien = 4"
        " LEFT JOIN user_account u ON u.ien = o.provider_ien"
        " WHERE o.ien = ?1 AND o.parent_ien IS NULL AND o.text <> '' AND o.status <> 'DELAYED'"
        "  AND NOT EXISTS (SELECT 1 FROM medication m WHERE m.order_ien = o.ien)",
        {ien});
    store.Execute("UPDATE medication SET status = (SELECT status FROM order_entry WHERE ien = ?1) WHERE order_ien = ?1",
                  {ien});
}

Reply SendOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t user = SessionUser(session);
    std::string scrambled = OptionalLiteral(request, 3);
    if (!scrambled.empty() && scrambled.front() == ' ') scrambled.erase(0, 1);
    bool codeValid = false;
    if (!scrambled.empty()) {
        std::optional<std::string> code = Descramble(scrambled);
        if (!code) throw ParamError("QBWDX SEND: the code was not sent scrambled.");
        codeValid = SignatureCodeMatches(store, user, *code);
        std::fill(code->begin(), code->end(), '\0');
    }
    const bool maySign = HoldsKey(store, user, "PROVIDER");
    std::vector<std::string> reply;
    std::set<std::string> seen;
    for (const std::string& line : ListValues(request, 4)) {
        const std::string id = Piece(line, '^', 1), sig = Piece(line, '^', 2), rel = Piece(line, '^', 3),
                          nature = Piece(line, '^', 4);
        auto refuse = [&](const std::string& why) { reply.push_back(id + "^E^^" + why); };
        if (!seen.insert(id).second) {
            refuse("The order was sent twice.");
            continue;
        }
        const SendOrder o = FindOrder(store, id);
        if (!o.Found || o.Dfn != dfn) {
            refuse("The order is not this patient's.");
            continue;
        }
        if (!WaitingForSignature(o)) {
            refuse("The order is not waiting for a signature.");
            continue;
        }
        // a nurse signs for an order released by policy
        // an order that needs no signature goes as signed without a code
        if (sig == "1" && o.NeedsSignature && (!codeValid || (!maySign && nature != "I"))) {
            refuse("A valid electronic signature code of a user who may sign is needed.");
            continue;
        }
        // signed on chart: only a user with the right to enter such lines
        if (sig == "0" && !maySign && !HoldsKey(store, user, "QBELSE")) {
            refuse("You are not authorized to mark orders as signed on chart.");
            continue;
        }
        if (sig == "7" && !store.QueryValue("SELECT 1 FROM order_signature WHERE order_ien = ?1 AND action = ?2",
                                            {o.Ien, static_cast<std::int64_t>(o.Action)})) {
            refuse("The order has no stored digital signature.");
            continue;
        }
        if (sig == "3" && o.NeedsSignature) {
            reply.push_back(id + "^E^^" + NeedsSignature);
            continue;
        }
        if (sig == "2" && rel != "1") {
            reply.push_back(id + "^");
            continue;
        }
        if (!o.Refusal.empty()) {
            refuse(o.Refusal);
            continue;
        }
        std::string letters;
        // a policy release goes with status 1, yet nobody signs: the order needs no signature
        const bool policy = sig == "1" && nature == "I" && !maySign;
        const bool signs = !policy && (sig == "0" || sig == "1" || sig == "7");
        if (rel == "1") {
            Release(store, o);
            if (nature == "V" || nature == "P" || nature == "I" || nature == "W")
                store.Execute("UPDATE order_entry SET nature = ?2 WHERE ien = ?1", {o.Ien, nature});
            letters += "R";
        }
        if (policy) {
            store.Execute("UPDATE order_entry SET signature = 3, released_unsigned = 0 WHERE ien = ?1", {o.Ien});
        } else if (signs) {
            store.Execute("UPDATE order_entry SET signature = 1, released_unsigned = 0, provider_ien ="
                          " COALESCE(provider_ien, ?2) WHERE ien = ?1",
                          {o.Ien, user});
            if (rel != "1")
                store.Execute("UPDATE order_entry SET status = 'PENDING', status_no = 11 WHERE ien = ?1", {o.Ien});
            letters += "S";
        } else if (sig == "3") {
            store.Execute("UPDATE order_entry SET signature = 3, released_unsigned = 0 WHERE ien = ?1", {o.Ien});
        } else if (rel == "1") {
            // released by a verbal or telephone order: the signature is still owed, and the
            // ordering provider is told so
            store.Execute("UPDATE order_entry SET signature = 2, released_unsigned = 1 WHERE ien = ?1", {o.Ien});
            AskProviderToSign(store, o, clock);
        }
        if (!letters.empty()) KeepMedication(store, o.Ien);
        if (signs) KeepDiet(store, o.Ien);
        store.Execute("INSERT INTO order_send_log (order_ien, user_ien, line, sent_at)"
                      " VALUES (?1, ?2, ?3, datetime('now', 'localtime'))",
                      {o.Ien, user, id + "^" + sig + "^" + rel + "^" + nature});
        reply.push_back(id + "^" + letters);
    }
    return Reply::Lines(reply);
}

// (bare IDs, treating specialty, location): releases the event-delayed orders; the demo store's
// refusal of an order is its error.
Reply SendReleaseOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> reply;
    for (const std::string& id : ListValues(request, 0)) {
        const SendOrder o = FindOrder(store, id);
        if (!o.Found) {
            reply.push_back(id + "^E^^There is no such order.");
            continue;
        }
        RequireChartAccess(store, session, o.Dfn, clock);
        if (!o.Delayed) {
            reply.push_back(id + "^E^^The order does not wait for an event.");
            continue;
        }
        if (!o.Refusal.empty()) {
            reply.push_back(id + "^E^^" + o.Refusal);
            continue;
        }
        store.Execute("UPDATE order_entry SET delayed = 0, status = 'ACTIVE', status_no = 6,"
                      " last_activity = datetime('now', 'localtime') WHERE ien = ?1",
                      {o.Ien});
        reply.push_back(id + "^R");
    }
    return Reply::Lines(reply);
}

Reply AnyRequireSignature(const Request& request, Session&, Store& store) {
    for (const std::string& id : ListValues(request, 0)) {
        const SendOrder o = FindOrder(store, id);
        if (o.Found && WaitingForSignature(o) && o.NeedsSignature) return Reply::Text("1");
    }
    return Reply::Text("0");
}

Reply OneRequiresSignature(const Request& request, Session&, Store& store) {
    const SendOrder o = FindOrder(store, LiteralParam(request, 0));
    return Reply::Text(o.Found && o.NeedsSignature ? "1" : "0");
}

Reply DEAText(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting(
        "review dea text",
        "By completing the two-factor authentication protocol at this time, you are legally signing the "
        "prescription(s) and authorizing the transmission of the above information to the pharmacy for "
        "dispensing.\nThe two-factor authentication protocol may only be completed by the practitioner whose "
        "name and DEA registration number appear above.")));
}

// (DFN, user): the signer's name, DEA number and address, and the patient's name.
Reply SignerInfo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t user = NumberParam(request, 1);
    std::vector<SqlRow> rows = store.Query(
        "SELECT u.name, COALESCE(d.dea_number, ''), COALESCE(d.address, ''), (SELECT name FROM patient WHERE dfn = ?2)"
        " FROM user_account u LEFT JOIN prescriber_dea d ON d.user_ien = u.ien WHERE u.ien = ?1",
        {user, dfn});
    if (rows.empty()) return Reply::Lines({});
    const SqlRow& r = rows[0];
    std::vector<std::string> lines = {"Provider: " + Text(r, 0)};
    if (!Text(r, 1).empty()) lines.push_back("DEA#: " + Text(r, 1));
    if (!Text(r, 2).empty()) lines.push_back("Address: " + Text(r, 2));
    lines.push_back("Patient: " + Text(r, 3));
    return Reply::Lines(lines);
}

// (DFN, IDs): for each of the patient's orders the treatment factors the host asks about, from
// the patient's service connection, combat service and exposures: ID^code;value^..., the value
// an answer already stored for the order (1 yes, 0 no) or empty while unanswered.
Reply FactorsForOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> codes;
    if (store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1 AND service_connected = 1", {dfn})) codes.push_back("SC");
    if (store.QueryValue("SELECT 1 FROM combat_service WHERE dfn = ?1 AND expires >= date('now', 'localtime')", {dfn}))
        codes.push_back("CV");
    for (const SqlRow& row : store.Query("SELECT condition FROM encounter_exposure WHERE dfn = ?1 ORDER BY condition", {dfn}))
        codes.push_back(Text(row, 0));
    std::vector<std::string> lines;
    for (const std::string& id : ListValues(request, 1)) {
        const SendOrder o = FindOrder(store, id);
        if (!o.Found || o.Dfn != dfn) continue;
        // a discontinue is no treatment: nothing is asked of it
        if (store.QueryValue("SELECT 1 FROM order_entry WHERE ien = ?1 AND pending_dc = 1", {o.Ien})) {
            lines.push_back(id);
            continue;
        }
        const std::string stored =
            store.QueryValue("SELECT answers FROM order_copay WHERE order_ien = ?1", {o.Ien}).value_or("");
        std::string line = id;
        for (const std::string& code : codes) {
            std::string value;
            // the stored answers are code;value pieces
            for (int p = 1;; ++p) {
                const std::string piece = Piece(stored, '^', p);
                if (piece.empty()) break;
                if (Piece(piece, ';', 1) == code) value = Piece(piece, ';', 2);
            }
            line += "^" + code + ";" + value;
        }
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

}  // namespace

void RegisterSigningProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    table.Register({.Name = "QBWDX SEND", .Run = chart.Dated(SendOrders), .Context = ChartContext, .SecretParams = {3}});
    chart("QBWDX SENDED", chart.Dated(SendReleaseOrders));
    chart("QBWD1 SIG4ANY", AnyRequireSignature);
    chart("QBWD1 SIG4ONE", OneRequiresSignature);
    chart("QBDEA DEATEXT", DEAText);
    chart("QBDEA SIGINFO", chart.Dated(SignerInfo));
    chart("QBWDBA1 SCLST", chart.Dated(FactorsForOrders));
}

}  // namespace devserver
