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

// Carries out actions on orders that already exist and answers each request with text or lines for
// the client. Handlers that act on a single order start with OrderFor, which turns the sent ID
// into the current row and checks access to the patient's chart, so that call has to come before
// any write. They then test the status, update order_entry and log the step through Record. Record
// copies the action number from the row, so it must run after an update that raises the action.
// Renewals are new rows linked to their source by renewed_from, and the change, listing and
// discontinue handlers follow that link. RegisterOrderActionProcedures at the end binds the
// handlers to their procedure names.
std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien);

namespace {

using namespace area;

// Takes the order number from an ID of the form number;action, so "52;3" gives 52 and the action
// part is ignored. Text that is no whole number gives 0, which callers look up like any other
// number. The separate test for empty text matters because std::stoll throws on an empty string.
std::int64_t OrderIen(const std::string& id) {
    const std::string ien = Piece(id, ';', 1);
    return IsWholeNumber(ien) && !ien.empty() ? std::stoll(ien) : 0;
}

// "1" when the order was last sent with a verbal, telephone or policy nature.
Reply IsVerbalTelephonePolicy(const Request& request, Session&, Store& store) {
    const std::int64_t ien = OrderIen(LiteralParam(request, 0));
    // The newest row of the log decides, so an order sent twice is judged by its latest sending
    // alone. An order that was never sent has no row, which leaves the nature empty and the answer
    // "0".
    std::optional<std::string> line = store.QueryValue(
        "SELECT line FROM order_send_log WHERE order_ien = ?1 ORDER BY rowid DESC LIMIT 1", {ien});
    const std::string nature = line ? Piece(*line, '^', 4) : "";
    return Reply::Text(nature == "V" || nature == "P" || nature == "I" ? "1" : "0");
}

// The order an action names, the user's to act on: its number, patient, action and status.
struct ActedOrder {
    std::int64_t Ien = 0, Dfn = 0;
    // Status holds the numeric code the handlers compare: 6 is active, 3 on hold, 1 discontinued,
    // 2 complete, and 99 a status that could not be mapped.
    int Action = 0, Status = 0;
    std::string StatusName;
    // Number of the order this one renews, or 0 when it is no renewal.
    std::int64_t RenewedFrom = 0;
};

// Looks the order up by its number and returns a snapshot taken before the caller's changes. A
// handler that updates the row must not expect Action or Status here to follow. It throws when the
// order does not exist, and RequireChartAccess runs before the snapshot is handed out, so callers
// need no access check of their own for this patient.
ActedOrder OrderFor(const Request& request, size_t index, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, index);
    const std::int64_t ien = OrderIen(id);
    // The stored status number wins, and the CASE over the status text is used only where
    // status_no is null. A row with text PENDING and no number reads as 5, while a text outside
    // the list reads as 99 and so fails tests for one exact status such as 6.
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

// Tells whether an order has reached a status that no longer takes completion or ward comments.
// Discontinued (1), complete (2) and expired (7) are among them, while active (6) and on hold (3)
// are not.
bool IsDone(int status) { return status == 1 || status == 2 || status == 7 || status == 12 || status == 13 || status == 14; }

// Logs one step of an order under a short kind code. The action number is selected from
// order_entry at the moment of the insert, so after Hold raises an order from action 2 to 3 the
// entry is logged under 3. Called before the update, it would be logged under 2. An order number
// without a row inserts nothing.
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
    // The plain code is overwritten before the throw below, so a wrong code is wiped as well as a
    // right one. The comparison has to be finished by then, which is why its result is kept in
    // valid.
    if (code) std::fill(code->begin(), code->end(), '\0');
    if (!valid) throw ParamError(request.Name + ": the electronic signature code is not valid.");
}

// Answers a "~DCReason" heading followed by one "i" line per reason, number and name, sorted by
// name. With no reasons stored, the heading is still sent.
Reply DCReasons(const Request&, Session&, Store& store) {
    std::vector<std::string> lines{"~DCReason"};
    for (const SqlRow& row : store.Query("SELECT ien, name FROM dc_reason ORDER BY name"))
        lines.push_back("i" + row[0].value_or("") + "^" + row[1].value_or(""));
    return Reply::Lines(lines);
}

// A hold or its release is a new action of the order, in effect at once and owing its signature.
Reply Hold(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    // Status 6 is required, so an order already on hold (3) is refused and cannot gain a second
    // hold action.
    if (o.Status != 6) throw ParamError(request.Name + ": only active orders may be placed on hold.");
    // The status text and status number are written together because other queries here read one,
    // the other or both. Raising the action in the same statement means Record below logs the hold
    // under the new action.
    store.Execute("UPDATE order_entry SET action = action + 1, status = 'HOLD', status_no = 3, signature = 2,"
                  " released_unsigned = 1, entered_by = ?2, last_activity = ?3 WHERE ien = ?1",
                  {o.Ien, SessionUser(session), StoreTime(clock.Now())});
    Record(store, o.Ien, "HD", session, clock);
    return BlockOf(store, o.Ien);
}

// The mirror of Hold: it accepts status 3 only and puts the order back to 6. The action goes up
// again, so an order held from action 1 is at 3 after its release.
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

// Marks the current action rather than writing a new one, so the action number stays the same. The
// reason is kept twice: on the row, where Unflag clears it, and in the activity entry, which
// Unflag leaves alone. The entry's detail is the reason, a caret, and the optional third
// parameter.
Reply Flag(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const std::string reason = OptionalLiteral(request, 1);
    if (reason.empty()) throw ParamError(request.Name + ": a reason is required.");
    store.Execute("UPDATE order_entry SET flagged = 1, flag_reason = ?2, last_activity = ?3 WHERE ien = ?1",
                  {o.Ien, reason, StoreTime(clock.Now())});
    Record(store, o.Ien, "FL", session, clock, reason + "^" + OptionalLiteral(request, 2));
    return BlockOf(store, o.Ien);
}

// Clears the flag and its reason without asking whether the order was flagged. The optional second
// parameter goes only into the activity entry.
Reply Unflag(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    store.Execute("UPDATE order_entry SET flagged = 0, flag_reason = '', last_activity = ?2 WHERE ien = ?1",
                  {o.Ien, StoreTime(clock.Now())});
    Record(store, o.Ien, "UF", session, clock, OptionalLiteral(request, 1));
    return BlockOf(store, o.Ien);
}

// Completes the order on its current action. The signature code is checked before the status, so a
// wrong code is reported first even for an order that is already done.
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
    // A review stamps chart_rev alone and leaves both verification marks as they are. Otherwise
    // the user's title picks the column: one containing NURSE, such as "NURSE MANAGER", stamps
    // ver_nurse, and any other title or a missing account stamps ver_clerk.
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
    // the notifications that asked for this verification have nothing left to say
    if (!review) ClearVerifiedAlerts(store, o.Dfn, 0);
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
    // The delete, the inserts and the activity entry are committed as one, so the old comments are
    // not given up without the new ones being stored.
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

// Collects the values of a list parameter in list order and drops the subscripts. A parameter that
// is absent or of another type gives an empty vector, so callers simply loop zero times.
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
        // p is the listed order and r the original it renews. If order 70 renews order 52, which
        // is active at action 3, then "70;1" is answered as "70;1^52;3". An ID that renews
        // nothing, or whose original is no longer active, adds no line. A null status number
        // counts as active as long as the text says so.
        std::vector<SqlRow> rows = store.Query(
            "SELECT r.ien || ';' || r.action FROM order_entry p JOIN order_entry r ON r.ien = p.renewed_from"
            " WHERE p.ien = ?1 AND COALESCE(r.status_no, 6) = 6 AND r.status = 'ACTIVE'",
            {OrderIen(id)});
        if (!rows.empty()) lines.push_back(id + "^" + rows[0][0].value_or(""));
    }
    return Reply::Lines(lines);
}

// Ends an order under a new action. The status test inside the UPDATE leaves a row that is not
// ACTIVE untouched, so its action does not rise and its status is not overwritten.
void DiscontinueAtOnce(Store& store, std::int64_t ien, Session& session, const HostNow& clock) {
    store.Execute("UPDATE order_entry SET action = action + 1, status = 'DISCONTINUED', status_no = 1, signature = 3,"
                  " last_activity = ?2 WHERE ien = ?1 AND status = 'ACTIVE'",
                  {ien, StoreTime(clock.Now())});
    Record(store, ien, "DC", session, clock);
}

// (an order ID, or the pending renewal's): the original it renews is discontinued at once.
Reply DiscontinueOriginal(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    // Works with either ID: a renewal leads to its original through RenewedFrom, and an order that
    // renews nothing is taken itself. If 70 renews 52, sending 70 discontinues 52 and leaves 70
    // alone. The access check made on the renewal fits the original too, because Renew copies the
    // patient from it.
    DiscontinueAtOnce(store, o.RenewedFrom != 0 ? o.RenewedFrom : o.Ien, session, clock);
    return Reply::Text("1");
}

// The originals the listed pending orders would have discontinued stay active: the host marks
// nothing before the discontinue itself, so there is nothing to take back but unknown orders.
Reply UnmarkOriginals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Only reads: each listed order must exist and its chart must be open to the user, and the
    // first that fails ends the request. An empty list answers "1".
    for (const std::string& id : ListOf(request, 0)) {
        const std::int64_t ien = OrderIen(id);
        std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {ien});
        if (!dfn) throw ParamError(request.Name + ": there is no order " + id + ".");
        RequireChartAccess(store, session, std::stoll(*dfn), clock);
    }
    return Reply::Text("1");
}

// ---- Renewals and refills

struct RenewSource {
    std::string Group, Start, Stop, PickUp, Text;
    std::int64_t Refills = 0, Orderable = 0, RenewedFrom = 0;
    bool Unsigned = false;
};

// Reads the row afresh for the renewal handlers, which have already called OrderFor. A number
// without a row gives a default RenewSource, whose base type is 0.
RenewSource RenewSourceOf(Store& store, std::int64_t ien) {
    RenewSource r;
    std::vector<SqlRow> rows = store.Query(
        "SELECT display_group, COALESCE(start_at, ''), COALESCE(stop_at, ''), pick_up, COALESCE(refills, 0),"
        " COALESCE(orderable_ien, 0), COALESCE(renewed_from, 0), status, text FROM order_entry WHERE ien = ?1",
        {ien});
    if (rows.empty()) return r;
    const SqlRow& row = rows[0];
    r.Group = row[0].value_or("");
    r.Start = row[1].value_or("");
    r.Stop = row[2].value_or("");
    r.PickUp = row[3].value_or("");
    r.Refills = std::stoll(row[4].value_or("0"));
    r.Orderable = std::stoll(row[5].value_or("0"));
    r.RenewedFrom = std::stoll(row[6].value_or("0"));
    // Judged by the status text and not the number, because Renew stores its new orders as
    // UNSIGNED with status number 5.
    r.Unsigned = row[7].value_or("") == "UNSIGNED";
    r.Text = row[8].value_or("");
    return r;
}

// 140 an outpatient medication, 999 a text order (nursing or other orders without a package of
// their own), 0 any other.
int BaseTypeOf(const RenewSource& r) {
    if (r.Group == "OUTPATIENT MEDICATIONS") return 140;
    if (r.Group == "NURSING" || r.Group == "OTHER") return 999;
    return 0;
}

// The client's code is the first letter of the stored word, so WINDOW is sent as "W", and
// PickUpStored turns "W" back into WINDOW. A new pick-up place needs a first letter of its own and
// a line in PickUpStored. An unknown code comes back empty, which callers use as the sign that it
// was not recognised.
std::string PickUpCode(const std::string& stored) { return stored.empty() ? "" : stored.substr(0, 1); }
std::string PickUpStored(const std::string& code) {
    if (code == "W") return "WINDOW";
    if (code == "M") return "MAIL";
    if (code == "C") return "CLINIC";
    return "";
}

// Refill limit of the drug behind the orderable item, or 11 when drug_test has no row for it.
std::int64_t MaxRefillsOf(Store& store, std::int64_t orderable) {
    return std::stoll(store.QueryValue("SELECT max_refills FROM drug_test WHERE orderable_ien = ?1", {orderable})
                          .value_or("11"));
}

// A start or stop as the client sends it back: a WQ time or a date as typed; empty for none.
std::string StoreTimeOf(const std::string& text, const HostNow& clock, const std::string& what) {
    if (text.empty()) return "";
    std::optional<LocalTime> time = ParseWQ(text);
    if (!time) time = ReadDateText(text, clock.Now());
    if (!time) throw ParamError("the " + what + " time " + text + " is no date.");
    return StoreTime(*time);
}

// (order): base type ^ start ^ stop (as users read them) ^ refills ^ pick-up, no comment lines.
Reply RenewFields(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const RenewSource r = RenewSourceOf(store, o.Ien);
    // The five pieces stand in the places where Renew looks for them in the line it gets back:
    // start in 2, stop in 3, refills in 4 and pick-up in 5.
    return Reply::Lines({std::to_string(BaseTypeOf(r)) + "^" + ShownStoreTime(r.Start) + "^" + ShownStoreTime(r.Stop) + "^" +
                         std::to_string(r.Refills) + "^" + PickUpCode(r.PickUp)});
}

// (order, DFN, provider, location, lines and "QBCHECK" nodes, complex, appointment): a new
// unsigned order that renews the order, answered as its block.
Reply Renew(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    // The patient sent must be the order's own, so a client that has moved on to another chart
    // cannot renew into the wrong one.
    if (NumberParam(request, 1) != o.Dfn) throw ParamError(request.Name + ": the order is not this patient's.");
    if (o.Status != 6 && o.Status != 7) throw ParamError(request.Name + ": only active or expired orders may be renewed.");
    const RenewSource r = RenewSourceOf(store, o.Ien);
    std::string first;
    int checks = 0;
    // Only two subscripts are used: 1, the line of fields, and QBCHECK, whose quotation marks are
    // part of the subscript. The check count defaults to 0 and ends up only in the activity entry.
    // Without a list, first stays empty and the fallbacks below apply.
    if (request.Params.size() > 4 && request.Params[4].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[4].List) {
            if (subscript == "1") first = value;
            if (subscript == "\"QBCHECK\"") checks = IsWholeNumber(value) && !value.empty() ? std::stoi(value) : 0;
        }
    const std::string refillsText = Piece(first, '^', 4);
    // An empty or non-numeric piece keeps the source order's refills. For an outpatient medication
    // sent as "140^^^3^M", the result is 3 refills by MAIL. With a limit of 2 the next test
    // refuses it, and that test applies to refills taken over from the source as well.
    const std::int64_t refills = IsWholeNumber(refillsText) && !refillsText.empty() ? std::stoll(refillsText) : r.Refills;
    if (BaseTypeOf(r) == 140 && refills > MaxRefillsOf(store, r.Orderable))
        throw ParamError(request.Name + ": more refills than the drug allows.");
    // Start and stop are read for text orders only. For other types they stay empty and are stored
    // as null, so the renewal does not inherit the source's dates.
    const std::string start = BaseTypeOf(r) == 999 ? StoreTimeOf(Piece(first, '^', 2), clock, "start") : "";
    const std::string stop = BaseTypeOf(r) == 999 ? StoreTimeOf(Piece(first, '^', 3), clock, "stop") : "";
    // An empty piece keeps the source's pick-up, whereas a code PickUpStored does not know is
    // stored as empty.
    const std::string pickup = Piece(first, '^', 5).empty() ? r.PickUp : PickUpStored(Piece(first, '^', 5));
    // Everything that can refuse the request comes before this point. Choosing the number,
    // inserting the order, copying its answers and logging the renewal then belong to one
    // transaction.
    Store::Transaction transaction(store);
    const std::int64_t ien = std::stoll(store.QueryValue("SELECT MAX(ien) + 1 FROM order_entry").value_or("1"));
    // The new row is selected from the source row, so patient, group, location, item, quantity and
    // text carry over. It starts at action 1, unflagged and unsigned, with the session's user as
    // both enterer and provider. The refill count fills refills and refills_left alike, since none
    // has been used. renewed_from receives the source's number, and the source row itself is not
    // changed here.
    store.Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
        " start_at, stop_at, status, status_no, signature, discontinue, delayed, controlled, flagged, location_ien,"
        " orderable_ien, pick_up, refills, refills_left, days_supply, quantity, renewed_from, text, last_activity)"
        " SELECT ?2, dfn, 1, display_group, dgroup_ien, ?3, ?3, ?4, NULLIF(?5, ''), NULLIF(?6, ''), 'UNSIGNED', 5, 2,"
        " 0, 0, controlled, 0, location_ien, orderable_ien, ?7, ?8, ?8, days_supply, quantity, ien, text, ?4"
        " FROM order_entry WHERE ien = ?1",
        {o.Ien, ien, SessionUser(session), StoreTime(clock.Now()), start, stop, pickup, refills});
    // the renewal reads back as the drug's: the change dialog loads its answers
    store.Execute("INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue)"
                  " SELECT NULL, ?2, prompt_ien, instance, prompt_id, ivalue, evalue FROM dialog_response"
                  " WHERE order_ien = ?1",
                  {o.Ien, ien});
    // Logged on the source order, not on the renewal. The detail leads to the new one: "71^2^"
    // means order 71 with a check count of 2 and no sixth parameter.
    Record(store, o.Ien, "RN", session, clock,
           std::to_string(ien) + "^" + std::to_string(checks) + "^" + OptionalLiteral(request, 5));
    transaction.Commit();
    return BlockOf(store, ien);
}

// True for a renewal whose status is still UNSIGNED. CanChangeRenewal answers by this test and
// SaveRenewalChange enforces it again, so the two stay in agreement.
bool IsUnreleasedRenewal(const RenewSource& r) { return r.RenewedFrom != 0 && r.Unsigned; }

// (renewal, text order): "1" when its refills and pick-up (or start and stop) may be changed.
Reply CanChangeRenewal(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const RenewSource r = RenewSourceOf(store, o.Ien);
    // The client says which dialog it wants, and the order must be of that kind. A nursing renewal
    // asked about with "1" gives 999 on both sides and answers "1", while without the "1" it is
    // compared with 140 and answers "0". Base type 0 matches neither.
    const int wanted = OptionalLiteral(request, 1) == "1" ? 999 : 140;
    return Reply::Text(IsUnreleasedRenewal(r) && BaseTypeOf(r) == wanted ? "1" : "0");
}

// (renewal, refills or start, pick-up or stop, text order): the change as a new action.
Reply SaveRenewalChange(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    const RenewSource r = RenewSourceOf(store, o.Ien);
    if (!IsUnreleasedRenewal(r)) throw ParamError(request.Name + ": the order is no unreleased renewal.");
    const std::string first = OptionalLiteral(request, 1), second = OptionalLiteral(request, 2);
    if (OptionalLiteral(request, 3) == "1") {
        // Both times are replaced, so one sent empty clears the stored value to null.
        store.Execute("UPDATE order_entry SET action = action + 1, start_at = NULLIF(?2, ''), stop_at = NULLIF(?3, '')"
                      " WHERE ien = ?1",
                      {o.Ien, StoreTimeOf(first, clock, "start"), StoreTimeOf(second, clock, "stop")});
    } else {
        if (!IsWholeNumber(first) || first.empty()) throw ParamError(request.Name + ": the refills are no number.");
        if (std::stoll(first) > MaxRefillsOf(store, r.Orderable))
            throw ParamError(request.Name + ": more refills than the drug allows.");
        // refills_left is reset together with refills. A pick-up code that is empty or unknown
        // keeps the stored one.
        store.Execute("UPDATE order_entry SET action = action + 1, refills = ?2, refills_left = ?2, pick_up = ?3"
                      " WHERE ien = ?1",
                      {o.Ien, std::stoll(first), PickUpStored(second).empty() ? r.PickUp : PickUpStored(second)});
    }
    Record(store, o.Ien, "RN", session, clock, first + "^" + second);
    return BlockOf(store, o.Ien);
}

Reply PickUpDefault(const Request&, Session& session, Store& store) {
    const std::string value =
        ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QB PICKUP DEFAULT").value_or("W");
    // "W" covers both a parameter that is not set and one set to empty text.
    return Reply::Text(value.empty() ? "W" : value);
}

// (order, pick-up, DFN, provider, location): "1", or "0^" and the pharmacy's reason.
Reply RefillOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ActedOrder o = OrderFor(request, 0, session, store, clock);
    // The checks run in order and the first that applies gives the reason: a stored refusal, then
    // a status other than active, then no refills left. These are replies and not exceptions,
    // because the client expects "0^" and a reason.
    if (std::optional<std::string> why = store.QueryValue("SELECT reason FROM refill_refusal WHERE order_ien = ?1", {o.Ien}))
        return Reply::Text("0^" + *why);
    if (o.Status != 6) return Reply::Text("0^The prescription is not active.");
    const std::string left = store.QueryValue("SELECT COALESCE(refills_left, 0) FROM order_entry WHERE ien = ?1", {o.Ien})
                                 .value_or("0");
    if (left == "0") return Reply::Text("0^No refills remain on this prescription");
    // Only the remaining count goes down, from 3 to 2 for example. The refills granted and the
    // action number stay as they were.
    store.Execute("UPDATE order_entry SET refills_left = refills_left - 1, last_activity = ?2 WHERE ien = ?1",
                  {o.Ien, StoreTime(clock.Now())});
    Record(store, o.Ien, "RF", session, clock, OptionalLiteral(request, 1));
    return Reply::Text("1");
}

}  // namespace

// Handlers that take a HostNow are wrapped by chart.Dated, and those without one are passed as
// they are. A handler that gains or loses the clock parameter has to change its registration too.
void RegisterOrderActionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDXZ5 ISVTP", IsVerbalTelephonePolicy);
    chart("QBWDX2 DCREASON", DCReasons);
    chart("QBWDXA HOLD", chart.Dated(Hold));
    chart("QBWDXA UNHOLD", chart.Dated(Unhold));
    chart("QBWDXA ALERT", chart.Dated(Alert));
    chart("QBWDXA FLAG", chart.Dated(Flag));
    chart("QBWDXA UNFLAG", chart.Dated(Unflag));
    // Registered directly on the table so that SecretParams can be given. Its 1 is the parameter
    // index that Complete and Verify pass to RequireSignatureCode, so moving the signature code
    // means changing both places.
    table.Register({.Name = "QBWDXA COMPLETE", .Run = chart.Dated(Complete), .Context = ChartContext, .SecretParams = {1}});
    table.Register({.Name = "QBWDXA VERIFY", .Run = chart.Dated(Verify), .Context = ChartContext, .SecretParams = {1}});
    chart("QBWDXA WCGET", chart.Dated(WardCommentsGet));
    chart("QBWDXA WCPUT", chart.Dated(WardCommentsPut));
    chart("QBWDX1 DCREN", PendingRenewals);
    chart("QBWDX1 DCORIG", chart.Dated(DiscontinueOriginal));
    chart("QBWDX1 UNDCORIG", chart.Dated(UnmarkOriginals));
    chart("QBWDXR RNWFLDS", chart.Dated(RenewFields));
    chart("QBWDXR RENEW", chart.Dated(Renew));
    chart("QBWDXR01 CANCHG", chart.Dated(CanChangeRenewal));
    chart("QBWDXR01 SAVCHG", chart.Dated(SaveRenewalChange));
    chart("QBWXZ1 PICKUP", PickUpDefault);
    chart("QBWXZ1 REFILL", chart.Dated(RefillOrder));
}

}  // namespace devserver
