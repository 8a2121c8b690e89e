// Acting on existing orders: the nature of a release, and the actions that write a new action
// of an order (discontinue, hold, release from hold, alert, flag, complete, verify, ward
// comments, renew, refill), each answering the order's block.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/Users.h"

namespace devserver {

std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien);

namespace {

using namespace area;

std::int64_t OrderIen(const std::string& id) {
    const std::string ien = Piece(id, ';', 1);
    return IsWholeNumber(ien) && !ien.empty() ? std::stoll(ien) : 0;
}

// "1" when the order was last sent with a verbal, telephone or policy nature.
Reply IsVerbalTelephonePolicy(const Request& request, Session&, Store& store) {
    const std::int64_t ien = OrderIen(LiteralParam(request, 0));
    std::optional<std::string> line = store.QueryValue(
        "SELECT line FROM order_send_log WHERE order_ien = ?1 ORDER BY rowid DESC LIMIT 1", {ien});
    const std::string nature = line ? Piece(*line, '^', 4) : "";
    return Reply::Text(nature == "V" || nature == "P" || nature == "I" ? "1" : "0");
}

// The order an action names, the user's to act on: its number, patient, action and status.
struct ActedOrder {
    std::int64_t Ien = 0, Dfn = 0;
    int Action = 0, Status = 0;
    std::string StatusName;
    std::int64_t RenewedFrom = 0;
};

ActedOrder OrderFor(const Request& request, size_t index, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, index);
    const std::int64_t ien = OrderIen(id);
    std::vector<SqlRow> rows = store.Query(
        "SELECT dfn, action, COALESCE(status_no, CASE status WHEN 'ACTIVE' THEN 6 WHEN 'UNSIGNED' THEN 11"
        " WHEN 'PENDING' THEN 5 WHEN 'DISCONTINUED' THEN 1 WHEN 'COMPLETE' THEN 2 ELSE 99 END), status,"
        " COALESCE(renewed_from, 0) FROM order_entry WHERE ien = ?1",
        {ien});
    if (rows.empty()) throw ParamError(request.Name + ": there is no order " + id + ".");
    ActedOrder o;
    o.Ien = ien;
    o.Dfn = std::stoll(rows[0][0].value_or("0"));
    o.Action = std::stoi(rows[0][1].value_or("1"));
    o.Status = std::stoi(rows[0][2].value_or("99"));
    o.StatusName = rows[0][3].value_or("");
    o.RenewedFrom = std::stoll(rows[0][4].value_or("0"));
    RequireChartAccess(store, session, o.Dfn, clock);
    return o;
}

bool IsDone(int status) { return status == 1 || status == 2 || status == 7 || status == 12 || status == 13 || status == 14; }

void Record(Store& store, std::int64_t ien, const std::string& kind, const Session& session, const HostNow& clock,
            const std::string& detail = "") {
    store.Execute("INSERT INTO order_activity (order_ien, action_no, kind, user_ien, at, detail)"
                  " SELECT ien, action, ?2, ?3, ?4, ?5 FROM order_entry WHERE ien = ?1",
                  {ien, kind, SessionUser(session), StoreTime(clock.Now()), detail});
}

Reply BlockOf(Store& store, std::int64_t ien) { return Reply::Lines(OrderBlockOf(store, ien)); }

// The enciphered code of parameter `index` must be the user's signature code.
void RequireSignatureCode(const Request& request, size_t index, Session& session, Store& store) {
    // sent as enciphered, without the blank the send of orders puts before it
    const std::string scrambled = OptionalLiteral(request, index);
    std::optional<std::string> code = Descramble(scrambled);
    const bool valid = code && SignatureCodeMatches(store, SessionUser(session), *code);
    if (code) std::fill(code->begin(), code->end(), '\0');
    if (!valid) throw ParamError(request.Name + ": the electronic signature code is not valid.");
}

Reply DCReasons(const Request&, Session&, Store& store) {
    std::vector<std::string> lines{"~DCReason"};
    for (const SqlRow& row : store.Query("SELECT ien, name FROM dc_reason ORDER BY name"))
        lines.push_back("i" + row[0].value_or("") + "^" + row[1].value_or(""));
    return Reply::Lines(lines);
}

// A hold or its release is a new action of the order, in effect at once and owing its signature.
Reply Hold(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    if (o.Status != 6) throw ParamError(request.Name + ": only active orders may be placed on hold.");
    store.Execute("UPDATE order_entry SET action = action + 1, status = 'HOLD', status_no = 3, signature = 2,"
                  " released_unsigned = 1, entered_by = ?2, last_activity = ?3 WHERE ien = ?1",
                  {o.Ien, SessionUser(session), StoreTime(clock.Now())});
    Record(store, o.Ien, "HD", session, clock);
    return BlockOf(store, o.Ien);
}

Reply Unhold(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    if (o.Status != 3) throw ParamError(request.Name + ": the order is not on hold.");
    store.Execute("UPDATE order_entry SET action = action + 1, status = 'ACTIVE', status_no = 6, signature = 2,"
                  " released_unsigned = 1, entered_by = ?2, last_activity = ?3 WHERE ien = ?1",
                  {o.Ien, SessionUser(session), StoreTime(clock.Now())});
    Record(store, o.Ien, "UH", session, clock);
    return BlockOf(store, o.Ien);
}

// (order, recipient): the recipient is alerted when the results come; -1 for none chosen.
Reply Alert(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const std::string recipient = OptionalLiteral(request, 1);
    if (recipient != "-1" && !IsWholeNumber(recipient)) throw ParamError(request.Name + ": the recipient is no number.");
    Record(store, o.Ien, "AL", session, clock, recipient);
    return Reply::Text("1");
}

Reply Flag(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const std::string reason = OptionalLiteral(request, 1);
    if (reason.empty()) throw ParamError(request.Name + ": a reason is required.");
    store.Execute("UPDATE order_entry SET flagged = 1, flag_reason = ?2, last_activity = ?3 WHERE ien = ?1",
                  {o.Ien, reason, StoreTime(clock.Now())});
    Record(store, o.Ien, "FL", session, clock, reason + "^" + OptionalLiteral(request, 2));
    return BlockOf(store, o.Ien);
}

Reply Unflag(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    store.Execute("UPDATE order_entry SET flagged = 0, flag_reason = '', last_activity = ?2 WHERE ien = ?1",
                  {o.Ien, StoreTime(clock.Now())});
    Record(store, o.Ien, "UF", session, clock, OptionalLiteral(request, 1));
    return BlockOf(store, o.Ien);
}

Reply Complete(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    RequireSignatureCode(request, 1, session, store);
    if (IsDone(o.Status)) throw ParamError(request.Name + ": the order is no longer active.");
    store.Execute("UPDATE order_entry SET status = 'COMPLETE', status_no = 2, last_activity = ?2 WHERE ien = ?1",
                  {o.Ien, StoreTime(clock.Now())});
    Record(store, o.Ien, "CP", session, clock);
    return BlockOf(store, o.Ien);
}

// (order, code[, "R"]): verified by the nurse or clerk, or with "R" reviewed on the chart.
Reply Verify(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    RequireSignatureCode(request, 1, session, store);
    const bool review = OptionalLiteral(request, 2) == "R";
    const std::string mark = StoreTime(clock.Now());
    if (review) {
        store.Execute("UPDATE order_entry SET chart_rev = ?2 WHERE ien = ?1", {o.Ien, mark});
    } else {
        const bool nurse = store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1 AND title LIKE '%NURSE%'",
                                            {SessionUser(session)})
                               .has_value();
        store.Execute(nurse ? "UPDATE order_entry SET ver_nurse = ?2 WHERE ien = ?1"
                            : "UPDATE order_entry SET ver_clerk = ?2 WHERE ien = ?1",
                      {o.Ien, mark});
    }
    Record(store, o.Ien, review ? "CR" : "VR", session, clock);
    return BlockOf(store, o.Ien);
}

Reply WardCommentsGet(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT line FROM order_ward_comment WHERE order_ien = ?1 ORDER BY seq", {o.Ien}))
        lines.push_back(row[0].value_or(""));
    return Reply::Lines(lines);
}

// (order, lines): the first reply line is empty when the comments were saved, else why not.
Reply WardCommentsPut(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    if (IsDone(o.Status)) return Reply::Text("Comments may not be entered for an order that is no longer active.");
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM order_ward_comment WHERE order_ien = ?1", {o.Ien});
    std::int64_t seq = 0;
    if (request.Params.size() > 1 && request.Params[1].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[1].List)
            store.Execute("INSERT INTO order_ward_comment (order_ien, seq, line) VALUES (?1, ?2, ?3)", {o.Ien, ++seq, value});
    Record(store, o.Ien, "WC", session, clock);
    transaction.Commit();
    return Reply::Text("");
}

std::vector<std::string> ListOf(const Request& request, size_t index) {
    std::vector<std::string> values;
    if (index < request.Params.size() && request.Params[index].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[index].List) values.push_back(value);
    return values;
}

// The listed orders that are pending renewals of a still active order: pending ID ^ original ID.
Reply PendingRenewals(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const std::string& id : ListOf(request, 0)) {
        std::vector<SqlRow> rows = store.Query(
            "SELECT r.ien || ';' || r.action FROM order_entry p JOIN order_entry r ON r.ien = p.renewed_from"
            " WHERE p.ien = ?1 AND COALESCE(r.status_no, 6) = 6 AND r.status = 'ACTIVE'",
            {OrderIen(id)});
        if (!rows.empty()) lines.push_back(id + "^" + rows[0][0].value_or(""));
    }
    return Reply::Lines(lines);
}

void DiscontinueAtOnce(Store& store, std::int64_t ien, Session& session, const HostNow& clock) {
    store.Execute("UPDATE order_entry SET action = action + 1, status = 'DISCONTINUED', status_no = 1, signature = 3,"
                  " last_activity = ?2 WHERE ien = ?1 AND status = 'ACTIVE'",
                  {ien, StoreTime(clock.Now())});
    Record(store, ien, "DC", session, clock);
}

// (an order ID, or the pending renewal's): the original it renews is discontinued at once.
Reply DiscontinueOriginal(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    DiscontinueAtOnce(store, o.RenewedFrom != 0 ? o.RenewedFrom : o.Ien, session, clock);
    return Reply::Text("1");
}

// The originals the listed pending orders would have discontinued stay active: the host marks
// nothing before the discontinue itself, so there is nothing to take back but unknown orders.
Reply UnmarkOriginals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    for (const std::string& id : ListOf(request, 0)) {
        const std::int64_t ien = OrderIen(id);
        std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {ien});
        if (!dfn) throw ParamError(request.Name + ": there is no order " + id + ".");
        RequireChartAccess(store, session, std::stoll(*dfn), clock);
    }
    return Reply::Text("1");
}

}  // namespace

void RegisterOrderActionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDXZ5 ISVTP", IsVerbalTelephonePolicy);
    chart("QBWDX2 DCREASON", DCReasons);
    chart("QBWDXA HOLD", chart.Dated(Hold));
    chart("QBWDXA UNHOLD", chart.Dated(Unhold));
    chart("QBWDXA ALERT", chart.Dated(Alert));
    chart("QBWDXA FLAG", chart.Dated(Flag));
    chart("QBWDXA UNFLAG", chart.Dated(Unflag));
    table.Register({.Name = "QBWDXA COMPLETE", .Run = chart.Dated(Complete), .Context = ChartContext, .SecretParams = {1}});
    table.Register({.Name = "QBWDXA VERIFY", .Run = chart.Dated(Verify), .Context = ChartContext, .SecretParams = {1}});
    chart("QBWDXA WCGET", chart.Dated(WardCommentsGet));
    chart("QBWDXA WCPUT", chart.Dated(WardCommentsPut));
    chart("QBWDX1 DCREN", PendingRenewals);
    chart("QBWDX1 DCORIG", chart.Dated(DiscontinueOriginal));
    chart("QBWDX1 UNDCORIG", chart.Dated(UnmarkOriginals));
}

}  // namespace devserver
