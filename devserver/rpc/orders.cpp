// What the session's unsigned-work list needs of orders: the patient's other unsigned orders, an
// order's text, whether it is a controlled substance, and giving up the user's lock on it. Then
// the order checks, the printing of orders on the host's devices and the location orders belong to.
#include <algorithm>
#include <chrono>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// Reads a column as text, with SQL NULL turned into an empty string. The sections further down
// need the same helper and spell it Cell and Col, because unnamed namespaces inside devserver in
// one source file are one and the same namespace, so a second definition of this name with these
// parameters would not compile.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// One order as OrderParam reads it for the handlers of this first section. LockedBy is 0 when
// nobody holds a lock, and LockedByName is then empty. Text already carries the word Discontinue
// in front when a discontinue is pending.
struct OrderRow {
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    std::int64_t LockedBy = 0;
    std::string LockedByName{};
    bool Controlled = false;
    std::string Text{};
};

// An order ID is "ien;action" or the IEN alone; the order must exist.
OrderRow OrderParam(const Request& request, size_t index, Store& store) {
    // Both forms pass: "12" leaves the action empty, while "12;1" gives 12 and 1. The action is
    // checked for its form and then dropped, since the row is found by the entry number alone.
    const std::string& id = LiteralParam(request, index);
    std::string ien = Piece(id, ';', 1), action = id.find(';') == std::string::npos ? "" : Piece(id, ';', 2);
    if (!IsWholeNumber(ien) || (id.find(';') != std::string::npos && !IsWholeNumber(action)))
        throw ParamError(request.Name + ": \"" + id + "\" is not an order ID.");
    // Column order matters here, because the rows are read by position below. The left join keeps
    // an order that nobody has locked, and the COALESCE calls give such an order lock holder 0 and
    // an empty name, so the number conversion never meets an empty text.
    std::vector<SqlRow> rows = store.Query(
        "SELECT o.ien, o.dfn, COALESCE(o.locked_by, 0), COALESCE(u.name, ''), o.controlled,"
        " CASE WHEN o.pending_dc = 1 THEN 'Discontinue ' || o.text ELSE o.text END"
        " FROM order_entry o LEFT JOIN user_account u ON u.ien = o.locked_by WHERE o.ien = ?1",
        {std::stoll(ien)});
    if (rows.empty()) throw ParamError(request.Name + ": there is no order " + id + ".");
    const SqlRow& r = rows[0];
    return {std::stoll(Text(r, 0)), std::stoll(Text(r, 1)), std::stoll(Text(r, 2)), Text(r, 3), Text(r, 4) == "1",
            Text(r, 5)};
}

// The patient's unsigned orders but those the client already lists (subscripts of the list
// parameter, each ID in double quotes; "0" stands for none): ID ^ entered by ^ display group ^
// discontinue ^ delayed ^ controlled substance. A released order that still owes its signature
// counts as unsigned for those who may sign it: the nurse who released it has nothing left to do.
Reply UnsignedOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // Entry numbers the client already shows. The action part is left out on purpose: a client
    // that lists 12;1 gets no second line for the order after its action has moved on to 2.
    std::vector<std::int64_t> have;
    // The list may be left out altogether, which means nothing is listed yet. When it is sent, it
    // has to be a list.
    if (request.Params.size() > 1) {
        if (request.Params[1].Type != ParamType::List)
            throw ParamError("QBWOR UNSIGN: parameter 2 must be a list of the orders already listed.");
        for (const auto& [subscript, value] : request.Params[1].List) {
            // The IDs travel in the subscripts, not in the values. A subscript such as "12;1"
            // arrives with its double quotes, so the first and last character are cut when both
            // are quotes; the size test keeps a lone quote character from being cut twice.
            std::string id = subscript;
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
            if (id == "0" || id.empty()) continue;
            std::string ien = Piece(id, ';', 1);
            if (!IsWholeNumber(ien)) throw ParamError("QBWOR UNSIGN: \"" + id + "\" is not an order ID.");
            have.push_back(std::stoll(ien));
        }
    }
    std::vector<std::string> lines;
    // The second bound value is 1 when the user holds the PROVIDER key and 0 otherwise, so
    // released orders that still owe a signature appear for key holders, while orders in status
    // UNSIGNED appear for everybody. Sorting by entry time and then by number keeps the order of
    // the lines stable.
    for (const SqlRow& row : store.Query(
             "SELECT ien, action, COALESCE(entered_by, ''), display_group, discontinue, delayed, controlled"
             " FROM order_entry WHERE dfn = ?1 AND (status = 'UNSIGNED' OR (released_unsigned = 1 AND ?2 = 1))"
             " ORDER BY entered_at, ien",
             {dfn, static_cast<std::int64_t>(HoldsKey(store, SessionUser(session), "PROVIDER") ? 1 : 0)})) {
        std::int64_t ien = std::stoll(Text(row, 0));
        // A linear search is enough here. It compares numbers rather than ID texts, so the action
        // the client knew plays no part.
        if (std::find(have.begin(), have.end(), ien) != have.end()) continue;
        lines.push_back(Text(row, 0) + ";" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        Text(row, 4) + "^" + Text(row, 5) + "^" + Text(row, 6));
    }
    return Reply::Lines(lines);
}

// The patient is not a parameter of this call. The order has to be read first to learn whose it
// is, and the chart check follows before any text goes out.
Reply OrderText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    OrderRow order = OrderParam(request, 0, store);
    RequireChartAccess(store, session, order.Dfn, clock);
    return Reply::Lines(TextLines(order.Text));
}

// Works for any existing order and needs neither the patient nor the session. An ID that names no
// order ends in the error OrderParam raises, not in "0".
Reply ControlledValue(const Request& request, Session&, Store& store) {
    return Reply::Text(OrderParam(request, 0, store).Controlled ? "1" : "0");
}

// "1" when the user holds no lock on the order any more; a lock another user holds stays his.
Reply UnlockOrder(const Request& request, Session& session, Store& store) {
    // an order deleted meanwhile (cancelled at its order checks) holds no lock any more
    const std::string& id = LiteralParam(request, 0);
    // The length is limited to 15 digits before the text is converted, so the conversion cannot
    // overflow. An ID that is not a number fails this test too and goes on to OrderParam, which
    // answers it with its error; only a well-formed number without a row gets the early "1".
    if (IsWholeNumber(Piece(id, ';', 1)) && !Piece(id, ';', 1).empty() && Piece(id, ';', 1).size() <= 15 &&
        !store.QueryValue("SELECT 1 FROM order_entry WHERE ien = ?1", {std::stoll(Piece(id, ';', 1))}))
        return Reply::Text("1");
    OrderRow order = OrderParam(request, 0, store);
    // An order nobody has locked passes this test, changes no row in the update below and still
    // answers "1", so unlocking twice does no harm.
    if (order.LockedBy != 0 && order.LockedBy != SessionUser(session))
        return Reply::Text("0^The order is locked by " + order.LockedByName + ".");
    // The condition on the holder repeats the test above inside the statement, so a lock that is
    // not the user's stays even if the row has changed since it was read. Holder and connection
    // are cleared together because the lock tests further down read them as a pair.
    store.Execute("UPDATE order_entry SET locked_by = NULL, lock_connection = NULL WHERE ien = ?1 AND locked_by = ?2",
                  {order.Ien, SessionUser(session)});
    return Reply::Text("1");
}

}  // namespace

// These three are defined further down in this source file, outside the unnamed namespaces, and
// are declared here because the function below calls them first.
void RegisterOrderCheckProcedures(const ChartProcedures& chart, const HostOptions& options);
void RegisterOrderListProcedures(RpcTable& table, const HostOptions& options);
void RegisterOrderQueryProcedures(const ChartProcedures& chart);

// Entry point for the order procedures: it builds one registrar and hands it to the sections for
// checks and printing and for single-order questions, while the list section gets the table itself
// and builds its own. Handlers that need the host's time take it as a fourth parameter and are
// wrapped by Dated; those with three parameters are registered directly.
void RegisterOrderProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    RegisterOrderCheckProcedures(chart, options);
    RegisterOrderListProcedures(table, options);
    RegisterOrderQueryProcedures(chart);
    chart("QBWOR UNSIGN", chart.Dated(UnsignedOrders));
    chart("QBWORR GETTXT", chart.Dated(OrderText));
    chart("QBDEA CSVALUE", ControlledValue);
    chart("QBWDX UNLOCK ORDER", UnlockOrder);
}

}  // namespace devserver

namespace devserver {
namespace {

using namespace area;

// Piece 2 of a check line: which rule raised it (the client passes it back unchanged).
constexpr const char* DuplicateRule = "1";
// The rule numbers are part of the line format and come back from the client, so changing one
// changes what it receives as piece 2.
constexpr const char* InteractionRule = "2";
constexpr const char* AllergyRule = "3";
constexpr const char* NoteRule = "4";
// Piece 3 of a check line. ChecksOf writes it and SaveChecks reads it back to decide whether a
// reason is required, so both must use the same two values.
constexpr const char* Critical = "1";
constexpr const char* NotCritical = "2";
// Counted in bytes, so a reason with characters outside ASCII reaches the limit earlier. The error
// text in SaveChecks spells the number out and has to change along with it.
constexpr size_t MaxReason = 80;

std::string Cell(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// When the text has no line feed, find returns npos and substr then takes the whole text. A check
// line must stay on one line, so the longer order texts are cut here.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A drug interaction's longer text, gathered while checks run and written per user by
// KeepMonographs. Titles are unique within one gathering.
struct KeptMonograph {
    std::string Title;
    std::string Text;
};

// The order as an order check sees it; the order must exist and belong to the patient.
struct CheckedOrder {
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    std::int64_t Orderable = 0;
};

// Stricter than OrderParam about the form of an ID: "12" and "12;1" pass, "12;" and "12;x" are
// refused. The limit of 15 digits keeps every accepted number below 10 to the 15th, well inside 64
// bits, so the conversion cannot overflow.
CheckedOrder OrderOfId(const std::string& procedure, const std::string& id, Store& store) {
    std::string ien = Piece(id, ';', 1);
    const bool hasAction = id.find(';') != std::string::npos;
    if (ien.empty() || ien.size() > 15 || !IsWholeNumber(ien) ||
        (hasAction && (Piece(id, ';', 2).empty() || !IsWholeNumber(Piece(id, ';', 2)))))
        throw ParamError(procedure + ": \"" + id + "\" is not an order ID.");
    // An order without an orderable item comes back with Orderable 0, which ChecksOf takes as
    // nothing to check.
    std::vector<SqlRow> rows =
        store.Query("SELECT ien, dfn, COALESCE(orderable_ien, 0) FROM order_entry WHERE ien = ?1", {std::stoll(ien)});
    if (rows.empty()) throw ParamError(procedure + ": there is no order " + id + ".");
    return {std::stoll(Cell(rows[0], 0)), std::stoll(Cell(rows[0], 1)), std::stoll(Cell(rows[0], 2))};
}

// The checks of one orderable item for the patient, keyed by `key`; `self` is the order the
// checks are for (0 for an order not saved yet), never a duplicate of itself.
void ChecksOf(Store& store, std::int64_t dfn, const std::string& key, std::int64_t orderable, std::int64_t self,
              std::vector<std::string>& lines, std::vector<KeptMonograph>& monographs) {
    // Without an item there is nothing to compare, so the order adds neither lines nor monographs.
    if (orderable <= 0) return;
    // Another order for the same item is a duplicate when it is active or pending. Unsigned orders
    // are left out here, unlike in the interaction test below, and the result is marked as not
    // critical.
    for (const SqlRow& row : store.Query(
             "SELECT text, status FROM order_entry WHERE dfn = ?1 AND orderable_ien = ?2 AND ien <> ?3"
             " AND status IN ('ACTIVE', 'PENDING') ORDER BY ien",
             {dfn, orderable, self}))
        lines.push_back(key + "^" + DuplicateRule + "^" + NotCritical + "^Duplicate order: " + FirstLine(Cell(row, 0)) +
                        " [" + Cell(row, 1) + "]");
    // An interaction row names two drugs in either order, so the CASE picks the partner of the
    // checked one. With a row for drugs 5 and 9 and item 9 being checked, the patient needs
    // another order for item 5. Unsigned orders count here, so two interacting orders written in
    // the same session are found.
    for (const SqlRow& row : store.Query(
             "SELECT i.text, i.monograph_title, i.monograph FROM drug_interaction i"
             " WHERE (i.drug_a = ?2 OR i.drug_b = ?2) AND EXISTS (SELECT 1 FROM order_entry o WHERE o.dfn = ?1"
             " AND o.ien <> ?3 AND o.status IN ('ACTIVE', 'PENDING', 'UNSIGNED')"
             " AND o.orderable_ien = CASE WHEN i.drug_a = ?2 THEN i.drug_b ELSE i.drug_a END)"
             " ORDER BY i.drug_a, i.drug_b",
             {dfn, orderable, self})) {
        lines.push_back(key + "^" + InteractionRule + "^" + Critical + "^" + Cell(row, 0));
        // Two interactions that share a title keep the first text alone. That also covers one
        // session in which orders 101 and 102 interact: each gets its own check line, but the
        // monograph is kept once.
        bool kept = std::any_of(monographs.begin(), monographs.end(),
                                [&](const KeptMonograph& m) { return m.Title == Cell(row, 1); });
        if (!kept) monographs.push_back({Cell(row, 1), Cell(row, 2)});
    }
    // The allergen texts are matched without regard to case. The patient's recorded severity is
    // shown in parentheses when there is one, and the item's own name closes the sentence.
    for (const SqlRow& row : store.Query(
             "SELECT a.allergen, a.severity, o.name FROM drug_allergen d JOIN allergy a ON a.dfn = ?1"
             " AND upper(a.allergen) = upper(d.allergen) JOIN orderable_item o ON o.ien = d.drug"
             " WHERE d.drug = ?2 ORDER BY a.ien",
             {dfn, orderable}))
        lines.push_back(key + "^" + AllergyRule + "^" + Critical + "^Previous adverse reaction to: " + Cell(row, 0) +
                        (Cell(row, 1).empty() ? "" : " (" + Cell(row, 1) + ")") + " - " + Cell(row, 2) +
                        " is in the same drug class");
    // Notes tied to the item itself, whatever else the patient has. The text starts with "||",
    // then the key, "&" and the summary; the key is what ExtraText later looks up to return the
    // long text.
    for (const SqlRow& row : store.Query(
             "SELECT critical, xtra_key, summary FROM order_check_note WHERE orderable_ien = ?1", {orderable}))
        lines.push_back(key + "^" + NoteRule + "^" + (Cell(row, 0) == "1" ? Critical : NotCritical) + "^||" +
                        Cell(row, 1) + "&" + Cell(row, 2));
}

// The user's kept monographs become those of his latest checks.
void KeepMonographs(Store& store, const Session& session, const std::vector<KeptMonograph>& monographs) {
    // Removing the old set and writing the new one belong together: the numbers start again at 1,
    // so a mixture of both sets would give one number two meanings. An empty list simply clears
    // what the user had.
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM monograph_kept WHERE user_ien = ?1", {SessionUser(session)});
    std::int64_t number = 0;
    for (const KeptMonograph& m : monographs)
        store.Execute("INSERT INTO monograph_kept (user_ien, number, title, text) VALUES (?1, ?2, ?3, ?4)",
                      {SessionUser(session), ++number, m.Title, m.Text});
    transaction.Commit();
}

// Returns a reference into the request, so the result is valid as long as the request is. The
// index is counted from 0, the message counts from 1.
const Param& ListParam(const Request& request, size_t index) {
    if (request.Params.size() <= index || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    return request.Params[index];
}

// Reads the system-wide parameter, the lowest instance first, and answers "E" when it has never
// been set.
Reply ChecksEnabled(const Request&, Session&, Store& store) {
    std::optional<std::string> value = store.QueryValue(
        "SELECT value FROM parameter WHERE entity = 'SYS' AND name = 'QB ORDER CHECKING' ORDER BY instance");
    return Reply::Text(value ? *value : "E");
}

Reply ChecksOnDisplay(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // A filler without a stored text gets an empty list, not an error.
    std::optional<std::string> text =
        store.QueryValue("SELECT text FROM order_check_display WHERE filler = ?1", {LiteralParam(request, 1)});
    return Reply::Lines(text ? TextLines(*text) : std::vector<std::string>{});
}

// (DFN, filler, start, location[, orderable items, order being changed, renewal]): the checks of
// each orderable item, keyed by its IEN.
Reply ChecksOnAccept(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    LiteralParam(request, 1);
    std::vector<std::string> lines;
    std::vector<KeptMonograph> monographs;
    // Without the list of items the call runs no checks, but it still reaches KeepMonographs and
    // so clears the user's earlier monographs.
    if (request.Params.size() > 4) {
        std::int64_t self = 0;
        std::string changed = OptionalLiteral(request, 5);
        // When an order is being changed, its own stored row would count as a duplicate of the new
        // version. Its number is passed on as self, so that the queries skip it.
        if (!changed.empty()) {
            CheckedOrder order = OrderOfId(request.Name, changed, store);
            if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + changed + " is another patient's.");
            self = order.Ien;
        }
        for (const auto& [subscript, value] : ListParam(request, 4).List) {
            // a pharmacy order names its item with its filler and drug, and adds its responses
            // as filler ^ prompt ^ instance ^ values, which the checks here do not read
            const std::string item = Piece(value, '^', 1);
            // A line counts as a pharmacy line when it has a "^" and its first piece consists of
            // capital letters. "523^X" is therefore checked as item 523, "ABC^5" is passed over,
            // and "ABC" alone is refused below because it has no "^".
            const bool pharmacyLine = value.find('^') != std::string::npos && !item.empty() &&
                                      std::all_of(item.begin(), item.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            if (pharmacyLine) continue;
            if (!IsWholeNumber(item) || item.empty())
                throw ParamError(request.Name + ": \"" + value + "\" is not an orderable item.");
            // The key is the item number as the client sent it, since an order not saved yet has
            // no ID to key the lines by.
            ChecksOf(store, dfn, item, std::stoll(item), self, lines, monographs);
        }
    }
    // Called even when no check was raised, so the monograph calls that follow describe this run
    // and not an earlier one.
    KeepMonographs(store, session, monographs);
    return Reply::Lines(lines);
}

// (DFN, order lines): the checks of each order, keyed by its ID, order by order.
Reply ChecksForSession(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    std::vector<KeptMonograph> monographs;
    // The orders are saved already, so each is passed as its own self and is left out of its own
    // comparison, while the other orders of the session still take part. An error on one line ends
    // the call before the monographs are replaced.
    for (const auto& [subscript, value] : ListParam(request, 1).List) {
        std::string id = Piece(value, '^', 1);
        CheckedOrder order = OrderOfId(request.Name, id, store);
        if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + id + " is another patient's.");
        ChecksOf(store, dfn, id, order.Orderable, order.Ien, lines, monographs);
    }
    KeepMonographs(store, session, monographs);
    return Reply::Lines(lines);
}

// Characters are compared as unsigned bytes, so letters outside ASCII count as visible. Blanks,
// tabs and other control characters below the blank do not, which is how a reason made of spaces
// is told from a real one.
bool HasVisibleCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c > ' '; });
}

// (DFN, reason, checks): the list holds "QBCHECKS" = the count and "QBCHECKS",i = line i, or a
// long line in pieces "QBCHECKS",i,j. A critical check needs a reason.
Reply SaveChecks(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // The reason may be empty at this point. Whether that is acceptable is decided further down,
    // once the lines show whether a critical check is among them.
    const std::string reason = OptionalLiteral(request, 1);
    if (reason.find('^') != std::string::npos || reason.size() > MaxReason)
        throw ParamError(request.Name + ": the reason must be at most 80 characters without \"^\".");
    // The nodes are copied into a map because the lines are looked up by subscript below, not
    // taken in the order in which they arrived.
    std::map<std::string, std::string> nodes(ListParam(request, 2).List.begin(), ListParam(request, 2).List.end());
    auto count = nodes.find("\"QBCHECKS\"");
    // Six digits at most keep the count inside the range of an int. The subscripts include their
    // double quotes, so the quotes are part of the key.
    if (count == nodes.end() || !IsWholeNumber(count->second) || count->second.empty() || count->second.size() > 6)
        throw ParamError(request.Name + ": the node \"QBCHECKS\" must hold the number of checks.");
    std::vector<std::string> lines;
    for (int i = 0; i < std::stoi(count->second); ++i) {
        // Each index from 0 to the count minus 1 must be present, either as one node or in pieces.
        // The whole node is tried first, and pieces are not looked at when it exists.
        std::string node = "\"QBCHECKS\"," + std::to_string(i);
        if (auto whole = nodes.find(node); whole != nodes.end()) {
            lines.push_back(whole->second);
            continue;
        }
        std::string line;
        int j = 0;
        // Pieces are numbered from 0 and joined until the first gap. With nodes ending in ",0" and
        // ",1" both are appended and j ends at 2; with no ",0" the loop does not run, j stays 0
        // and the line is reported as missing.
        for (auto part = nodes.find(node + ",0"); part != nodes.end(); part = nodes.find(node + "," + std::to_string(++j)))
            line += part->second;
        if (j == 0) throw ParamError(request.Name + ": check " + std::to_string(i) + " is missing.");
        lines.push_back(line);
    }
    bool critical = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return Piece(l, '^', 3) == Critical; });
    // For a critical check the reason needs at least two bytes and something other than blanks.
    // Without a critical check, an empty reason is stored as it is.
    if (critical && (reason.size() < 2 || !HasVisibleCharacter(reason)))
        throw ParamError(request.Name + ": overriding a critical order check needs a reason.");
    // The heading row and its lines go in under one transaction, so no saved check is left with
    // part of its lines. It also covers the step that reads the new number back as the highest
    // one.
    Store::Transaction transaction(store);
    store.Execute("INSERT INTO order_check_saved (dfn, user_ien, reason, saved_at) VALUES (?1, ?2, ?3, ?4)",
                  {dfn, SessionUser(session), reason, StoreTime(clock.Now())});
    std::int64_t saved = std::stoll(*store.QueryValue("SELECT MAX(ien) FROM order_check_saved"));
    // The sequence starts at 0, the same numbering the client used in its nodes.
    for (size_t i = 0; i < lines.size(); ++i)
        store.Execute("INSERT INTO order_check_saved_line (saved_ien, seq, line) VALUES (?1, ?2, ?3)",
                      {saved, static_cast<std::int64_t>(i), lines[i]});
    transaction.Commit();
    return Reply::Text("1");
}

// "1" when the order was the user's own unsigned order and is gone; "0" for any other order.
Reply DeleteCheckedOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    CheckedOrder order = OrderOfId(request.Name, LiteralParam(request, 0), store);
    RequireChartAccess(store, session, order.Dfn, clock);
    // The conditions sit in the DELETE itself, so the number of rows removed tells the outcome:
    // the order must be unsigned, entered by this user, not locked by somebody else and not
    // referred to by a consult. When any of these fails, the order stays and the answer is "0".
    int deleted = store.Execute(
        "DELETE FROM order_entry WHERE ien = ?1 AND status = 'UNSIGNED' AND entered_by = ?2"
        " AND (locked_by IS NULL OR locked_by = ?2) AND NOT EXISTS (SELECT 1 FROM consult WHERE order_ien = ?1)",
        {order.Ien, SessionUser(session)});
    return Reply::Text(deleted > 0 ? "1" : "0");
}

// The data a renewal checks again: orderable items ("|"-separated, ended by an empty piece) ^
// filler ^ start.
Reply OrderCheckData(const Request& request, Session& session, Store& store, const HostNow& clock) {
    CheckedOrder order = OrderOfId(request.Name, LiteralParam(request, 0), store);
    RequireChartAccess(store, session, order.Dfn, clock);
    // The left join keeps an order without an orderable item, which then has an empty filler. The
    // row must exist, since OrderOfId has just found the same order.
    std::vector<SqlRow> rows = store.Query(
        "SELECT COALESCE(i.filler, ''), o.entered_at FROM order_entry o LEFT JOIN orderable_item i"
        " ON i.ien = o.orderable_ien WHERE o.ien = ?1",
        {order.Ien});
    // For item 523 the reply begins "523||^", for an order without an item "|^". The closing "|"
    // is always sent, because it makes the empty piece that ends the list.
    std::string items = order.Orderable > 0 ? std::to_string(order.Orderable) + "|" : "";
    return Reply::Text(items + "|^" + Cell(rows[0], 0) + "^" + StoreToWQ(Cell(rows[0], 1)));
}

// Tells whether the user's latest run of checks left a monograph behind. The three calls after it
// read or clear the same rows.
Reply IsMonograph(const Request&, Session& session, Store& store) {
    std::optional<std::string> any =
        store.QueryValue("SELECT 1 FROM monograph_kept WHERE user_ien = ?1 LIMIT 1", {SessionUser(session)});
    return Reply::Text(any ? "1" : "0");
}

// The numbers listed here are the ones GETMONO expects. They count from 1 and are given anew by
// every run of the checks.
Reply MonographList(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT number, title FROM monograph_kept WHERE user_ien = ?1 ORDER BY number", {SessionUser(session)}))
        lines.push_back(Cell(row, 0) + "^" + Cell(row, 1));
    return Reply::Lines(lines);
}

// The number is looked up among the session user's own rows, so two users can each have a
// monograph 1. A number left over from an earlier run either finds the present text under that
// number or ends in the error.
Reply Monograph(const Request& request, Session& session, Store& store) {
    std::optional<std::string> text = store.QueryValue(
        "SELECT text FROM monograph_kept WHERE user_ien = ?1 AND number = ?2",
        {SessionUser(session), NumberParam(request, 0)});
    if (!text) throw ParamError(request.Name + ": there is no monograph " + LiteralParam(request, 0) + ".");
    return Reply::Lines(TextLines(*text));
}

// Answers "1" whether or not there was anything to remove.
Reply DropMonographs(const Request&, Session& session, Store& store) {
    store.Execute("DELETE FROM monograph_kept WHERE user_ien = ?1", {SessionUser(session)});
    return Reply::Text("1");
}

// (A, B): the lines of the check's extra text; nothing for a text the host no longer has.
Reply ExtraText(const Request& request, Session&, Store& store) {
    std::optional<std::string> text =
        store.QueryValue("SELECT xtra FROM order_check_note WHERE xtra_key = ?1", {LiteralParam(request, 0)});
    LiteralParam(request, 1);
    return Reply::Lines(text ? TextLines(*text) : std::vector<std::string>{});
}

// ---- Printing

struct CopyKind {
    const char* Column;
    const char* Kind;
    const char* Caption;
};
// The position in this table is the link to the request: piece 1 of the device information goes
// with the first row, piece 4 with the last. Reordering the rows would send copies to the wrong
// devices.
constexpr CopyKind CopyKinds[] = {
    {"chart", "CHART", "Chart Copies"},
    {"label", "LABEL", "Labels"},
    {"req", "REQUISITION", "Requisitions"},
    {"work", "WORK", "Work Copies"},
};

// Zero means no particular location. It is let through without a lookup when the caller allows it;
// any other number has to exist.
std::int64_t ExistingLocation(const Request& request, size_t index, Store& store, bool allowZero) {
    std::int64_t ien = NumberParam(request, index, allowZero);
    if (ien > 0 && !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {ien}))
        throw ParamError(request.Name + ": there is no location " + std::to_string(ien) + ".");
    return ien;
}

// The print-parameter line: the four prompt characters, then the four devices as IEN;name.
std::string PrintParameters(Store& store, std::int64_t location) {
    // Each device is joined separately, since the four may differ or be missing. A missing device
    // makes its concatenation NULL, which COALESCE turns into an empty piece, so the line keeps
    // its eight pieces.
    std::vector<SqlRow> rows = store.Query(
        "SELECT s.chart_prompt, s.label_prompt, s.req_prompt, s.work_prompt,"
        " COALESCE(c.ien || ';' || c.name, ''), COALESCE(l.ien || ';' || l.name, ''),"
        " COALESCE(r.ien || ';' || r.name, ''), COALESCE(w.ien || ';' || w.name, '')"
        " FROM print_setting s LEFT JOIN device c ON c.ien = s.chart_device LEFT JOIN device l ON l.ien = s.label_device"
        " LEFT JOIN device r ON r.ien = s.req_device LEFT JOIN device w ON w.ien = s.work_device"
        " WHERE s.location_ien = ?1",
        {location});
    // Seven separators make eight empty pieces, the same shape as a filled line.
    if (rows.empty()) return "^^^^^^^";
    std::string line;
    for (size_t i = 0; i < 8; ++i) line += (i ? "^" : "") + Cell(rows[0], i);
    return line;
}

// The orders of a print list (order ID in piece 1 of each line); all of one patient the user may
// read.
std::vector<CheckedOrder> PrintedOrders(const Request& request, size_t index, Session& session, Store& store,
                                        const HostNow& clock, std::vector<std::string>& ids) {
    std::vector<CheckedOrder> orders;
    for (const auto& [subscript, value] : ListParam(request, index).List) {
        std::string id = Piece(value, '^', 1);
        // The IDs are collected in the form in which the client sent them, next to the orders and
        // in the same sequence, so callers can pair the two by index.
        CheckedOrder order = OrderOfId(request.Name, id, store);
        // The first order fixes the patient and brings the one chart check; every later order has
        // to match it. Because the whole list is read before a caller records a job, a wrong order
        // in the middle leaves nothing printed.
        if (!orders.empty() && order.Dfn != orders.front().Dfn)
            throw ParamError(request.Name + ": the orders are not all of one patient.");
        if (orders.empty()) RequireChartAccess(store, session, order.Dfn, clock);
        orders.push_back(order);
        ids.push_back(id);
    }
    return orders;
}

// Characters other than letters, digits, "-" and "_" become "_", so a device name cannot add a
// folder or an odd character to the path. A device "LAB$PRT 1" with job 42 gives LAB_PRT_1-42.txt;
// the job number keeps two jobs of one device apart.
std::string SpoolFileName(const std::string& device, std::int64_t job) {
    std::string name;
    for (char c : device) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return name + "-" + std::to_string(job) + ".txt";
}

// What a demo user finds in the spool folder: one text file per job, named after its device.
void SpoolJob(const std::string& spool, Store& store, std::int64_t job) {
    // Without a spool folder no file is written. The row in print_job exists all the same, as
    // RecordJob inserts it first.
    if (spool.empty()) return;
    // A service job has no device, so the join finds none and SERVICE-COPIES stands in, both in
    // the heading and in the name of the file. A missing location gives an empty text.
    std::vector<SqlRow> rows = store.Query(
        "SELECT j.procedure, j.copy_kind, COALESCE(d.name, 'SERVICE-COPIES'), COALESCE(d.display_name, ''),"
        " COALESCE(l.name, ''), u.name, j.printed_at, j.orders FROM print_job j"
        " JOIN user_account u ON u.ien = j.user_ien LEFT JOIN device d ON d.ien = j.device_ien"
        " LEFT JOIN location l ON l.ien = j.location_ien WHERE j.ien = ?1",
        {job});
    const SqlRow& r = rows[0];
    std::filesystem::create_directories(spool);
    std::ofstream out(std::filesystem::path(spool) / SpoolFileName(Cell(r, 2), job));
    out << "Print job " << job << " (" << Cell(r, 0) << "): " << Cell(r, 1) << "\n"
        << "Device: " << Cell(r, 2) << (Cell(r, 3).empty() ? "" : " (" + Cell(r, 3) + ")") << "\n"
        << "Location: " << Cell(r, 4) << "\n"
        << "Printed " << Cell(r, 6) << " by " << Cell(r, 5) << "\n";
    std::string ids = Cell(r, 7);
    // Walks the comma-separated IDs that RecordJob stored. For "12;1,15;1" the first round takes
    // "12;1" and sets start to 5, the second finds no further comma, takes "15;1" and leaves
    // through the break.
    for (size_t start = 0; start <= ids.size();) {
        size_t end = ids.find(',', start);
        std::string id = ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<SqlRow> order = store.Query(
            "SELECT p.name, o.text FROM order_entry o JOIN patient p ON p.dfn = o.dfn WHERE o.ien = ?1",
            {std::stoll(Piece(id, ';', 1))});
        // An order that no longer exists is passed over, and the rest of the job is still written.
        if (!order.empty()) {
            out << "\nOrder " << id << " for " << Cell(order[0], 0) << "\n";
            for (const std::string& line : TextLines(Cell(order[0], 1))) out << "  " << line << "\n";
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Every print handler ends here, once per copy. The row names who printed what, where and when,
// and SpoolJob then builds the text file from that row and not from the arguments.
void RecordJob(const std::string& spool, Store& store, const Session& session, const HostNow& clock,
               const std::string& procedure, const char* kind, std::optional<std::int64_t> device,
               std::int64_t location, const std::vector<std::string>& ids) {
    std::string orders;
    for (const std::string& id : ids) orders += (orders.empty() ? "" : ",") + id;
    // A job without a device or a location stores NULL rather than 0, which is what the left joins
    // in SpoolJob expect.
    SqlValue deviceValue = device ? SqlValue(*device) : SqlValue(nullptr);
    SqlValue locationValue = location > 0 ? SqlValue(location) : SqlValue(nullptr);
    store.Execute(
        "INSERT INTO print_job (procedure, copy_kind, device_ien, location_ien, user_ien, orders, printed_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {procedure, std::string(kind), deviceValue, locationValue, SessionUser(session), orders,
         StoreTime(clock.Now())});
    SpoolJob(spool, store, std::stoll(*store.QueryValue("SELECT MAX(ien) FROM print_job")));
}

// The device information: four device IENs (or empty) in the order of the copy kinds.
std::vector<std::optional<std::int64_t>> DeviceInfo(const Request& request, size_t index, Store& store) {
    const std::string& info = LiteralParam(request, index);
    // Exactly three separators are demanded, so that empty positions stay recognisable. "12^^7^"
    // means device 12 for chart copies, none for labels, 7 for requisitions and none for work
    // copies.
    if (std::count(info.begin(), info.end(), '^') != 3)
        throw ParamError(request.Name + ": \"" + info + "\" is not four device numbers.");
    std::vector<std::optional<std::int64_t>> devices;
    for (int i = 1; i <= 4; ++i) {
        std::string ien = Piece(info, '^', i);
        // An empty position is kept as an empty entry. Dropping it would shift the later devices
        // onto the wrong kind of copy.
        if (ien.empty()) {
            devices.push_back(std::nullopt);
            continue;
        }
        if (!IsWholeNumber(ien) || ien.size() > 15 || !store.QueryValue("SELECT 1 FROM device WHERE ien = ?1", {ien}))
            throw ParamError(request.Name + ": there is no device \"" + ien + "\".");
        devices.push_back(std::stoll(ien));
    }
    return devices;
}

// The first line of the reply holds the print settings of the location, and one line per order
// follows with its ID, the nature given for all of them and its display group.
Reply DeviceInfoForOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t location = ExistingLocation(request, 0, store, false);
    const std::string& nature = LiteralParam(request, 1);
    if (nature.size() != 1) throw ParamError(request.Name + ": the nature of the orders is one character.");
    std::vector<std::string> ids;
    std::vector<CheckedOrder> orders = PrintedOrders(request, 2, session, store, clock, ids);
    std::vector<std::string> lines{PrintParameters(store, location)};
    // The index serves both vectors: ids holds the client's spelling of an order, orders the
    // number to look it up by.
    for (size_t i = 0; i < orders.size(); ++i) {
        std::optional<std::string> group =
            store.QueryValue("SELECT display_group FROM order_entry WHERE ien = ?1", {orders[i].Ien});
        lines.push_back(ids[i] + "^" + nature + "^" + group.value_or(""));
    }
    return Reply::Lines(lines);
}

Reply ManualPrintParameters(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t location = ExistingLocation(request, 0, store, true);
    std::vector<std::string> ids;
    // Called for its checks and not for its result: the orders must exist, belong to one patient
    // and pass the chart check before the settings are returned.
    PrintedOrders(request, 1, session, store, clock, ids);
    return Reply::Text(PrintParameters(store, location));
}

// The copies on the devices the request names (location, devices, orders), and the service copy
// when asked for.
Handler PrintOnDevices(std::shared_ptr<HostNow> clock, std::string spool, bool locationMayBeZero,
                       bool serviceCopy) {
    // Copies of the shared clock and the spool path are captured, because the handler lives on in
    // the table after this function has returned.
    return [=](const Request& request, Session& session, Store& store) {
        std::int64_t location = ExistingLocation(request, 0, store, locationMayBeZero);
        auto devices = DeviceInfo(request, 1, store);
        std::vector<std::string> ids;
        PrintedOrders(request, 2, session, store, *clock, ids);
        // One job per device that is named, each with all the orders. All parameters have been
        // checked by now, so a bad device or order leaves no job behind.
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i])
                RecordJob(spool, store, session, *clock, request.Name, CopyKinds[i].Kind, devices[i], location, ids);
        // The service copy has no device of its own and is recorded after the named ones, even
        // when all four positions were empty.
        if (serviceCopy) RecordJob(spool, store, session, *clock, request.Name, "SERVICE", std::nullopt, location, ids);
        return Reply::Text("1");
    };
}

// Printing on review needs a real location and adds the service copy. PrintChosen is the
// counterpart, which accepts location 0 and prints on the named devices alone.
Handler PrintOnReview(std::shared_ptr<HostNow> clock, std::string spool) {
    return PrintOnDevices(std::move(clock), std::move(spool), false, true);
}

// Takes no device information, so the order list is the second parameter here and the third in
// PrintOnDevices.
Handler PrintServiceOnly(std::shared_ptr<HostNow> clock, std::string spool) {
    return [clock, spool](const Request& request, Session& session, Store& store) {
        std::int64_t location = ExistingLocation(request, 0, store, false);
        std::vector<std::string> ids;
        PrintedOrders(request, 1, session, store, *clock, ids);
        RecordJob(spool, store, session, *clock, request.Name, "SERVICE", std::nullopt, location, ids);
        return Reply::Text("1");
    };
}

Handler PrintChosen(std::shared_ptr<HostNow> clock, std::string spool) {
    return PrintOnDevices(std::move(clock), std::move(spool), true, false);
}

// ---- Where orders belong

Reply PatientWard(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<PatientRecord> patient = FindPatient(store, dfn);
    // A patient who is not an inpatient, or who is not found, gets a reply with no lines. Callers
    // tell it apart from a ward by the missing leading "1".
    if (!patient || !patient->Inpatient()) return Reply::Lines({});
    return Reply::Text("1^" + std::to_string(patient->WardIen) + "^" + patient->WardName);
}

Reply IsClinicOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    CheckedOrder order = OrderOfId(request.Name, LiteralParam(request, 0), store);
    RequireChartAccess(store, session, order.Dfn, clock);
    std::optional<std::string> clinic =
        store.QueryValue("SELECT clinic_order FROM order_entry WHERE ien = ?1", {order.Ien});
    // A missing value counts as "0", and anything but "1" is reported as "0" as well.
    return Reply::Text(clinic.value_or("0") == "1" ? "1" : "0");
}

// Zero is accepted as a number. A location without a row gives an empty kind and therefore "0",
// not an error.
Reply IsClinicLocation(const Request& request, Session&, Store& store) {
    std::int64_t ien = NumberParam(request, 0, true);
    std::optional<std::string> kind = store.QueryValue("SELECT kind FROM location WHERE ien = ?1", {ien});
    return Reply::Text(kind.value_or("") == "C" ? "1" : "0");
}

// (lines order ID^location, DFN, clinic-orders flag): each order of the patient moves to its
// location; nothing moves when any line is wrong.
Reply ChangeOrderLocation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::string& flag = LiteralParam(request, 2);
    if (flag != "0" && flag != "1") throw ParamError(request.Name + ": the clinic-orders flag is \"0\" or \"1\".");
    // The moves are collected first and written later. Any error while the lines are being read is
    // raised before the first update, which is how one wrong line keeps all the orders where they
    // are.
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    for (const auto& [subscript, value] : ListParam(request, 0).List) {
        CheckedOrder order = OrderOfId(request.Name, Piece(value, '^', 1), store);
        if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + Piece(value, '^', 1) + " is another patient's.");
        std::string location = Piece(value, '^', 2);
        // The length and the digits are tested before the lookup, so the conversion to a number
        // further down cannot fail.
        if (!IsWholeNumber(location) || location.empty() || location.size() > 15 ||
            !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {location}))
            throw ParamError(request.Name + ": \"" + value + "\" does not name a location.");
        moves.emplace_back(order.Ien, std::stoll(location));
    }
    // All updates are committed together, so the orders move as a group.
    Store::Transaction transaction(store);
    for (const auto& [ien, location] : moves)
        store.Execute("UPDATE order_entry SET location_ien = ?2 WHERE ien = ?1", {ien, location});
    transaction.Commit();
    return Reply::Text("1");
}

// The location all the listed orders share, 0 when they differ or have none.
Reply CommonLocation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> ids;
    std::vector<CheckedOrder> orders = PrintedOrders(request, 0, session, store, clock, ids);
    // A set keeps one entry per different location, and an order without one adds the empty text.
    // Orders at 5 and 5 give one entry and the answer "5"; orders at 5 and nowhere give two
    // entries and the answer "0".
    std::set<std::string> locations;
    for (const CheckedOrder& order : orders)
        locations.insert(store.QueryValue("SELECT location_ien FROM order_entry WHERE ien = ?1", {order.Ien}).value_or(""));
    return Reply::Text(locations.size() == 1 && !locations.begin()->empty() ? *locations.begin() : "0");
}

}  // namespace

// The three print handlers are built by functions that take the clock and the spool folder, so
// they are passed without Dated. The other handlers are registered as they are, or through Dated
// when they need the time.
void RegisterOrderCheckProcedures(const ChartProcedures& chart, const HostOptions& options) {
    chart("QBWDXC ON", ChecksEnabled);
    chart("QBWDXC DISPLAY", chart.Dated(ChecksOnDisplay));
    chart("QBWDXC ACCEPT", chart.Dated(ChecksOnAccept));
    chart("QBWDXC SESSION", chart.Dated(ChecksForSession));
    chart("QBWDXC SAVECHK", chart.Dated(SaveChecks));
    chart("QBWDXC DELORD", chart.Dated(DeleteCheckedOrder));
    chart("QBWDXR01 OXDATA", chart.Dated(OrderCheckData));
    chart("QBCHECK ISMONO", IsMonograph);
    chart("QBCHECK GETMONOL", MonographList);
    chart("QBCHECK GETMONO", Monograph);
    chart("QBCHECK DELMONO", DropMonographs);
    chart("QBCHECK GETXTRA", ExtraText);
    chart("QBWD2 DEVINFO", chart.Dated(DeviceInfoForOrders));
    chart("QBWD2 MANUAL", chart.Dated(ManualPrintParameters));
    chart("QBWD1 RVPRINT", PrintOnReview(chart.Clock(), options.PrintSpool));
    chart("QBWD1 SVONLY", PrintServiceOnly(chart.Clock(), options.PrintSpool));
    chart("QBWD1 PRINTGUI", PrintChosen(chart.Clock(), options.PrintSpool));
    chart("QBWD1 COMLOC", chart.Dated(CommonLocation));
    chart("QBWDX1 PATWARD", chart.Dated(PatientWard));
    chart("QBUTL ISCLORD", chart.Dated(IsClinicOrder));
    chart("QBIMO ISCLOC", IsClinicLocation);
    chart("QBWDX CHANGE", chart.Dated(ChangeOrderLocation));
}

}  // namespace devserver

// ---- The orders page: display groups, order lists and blocks, views, locks and validation

namespace devserver {
namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }
// Forgiving on purpose: empty text, anything that is not a whole number and anything longer than
// 15 digits all read as 0. For an ID, 0 therefore means none throughout this section.
std::int64_t ColInt(const SqlRow& row, size_t i) {
    const std::string text = Col(row, i);
    return IsWholeNumber(text) && !text.empty() && text.size() <= 15 ? std::stoll(text) : 0;
}

// Leaves room for a million connection numbers below each run number, so that both fit into one
// lock owner.
constexpr std::int64_t OrderConnectionsPerRun = 1'000'000;

// Locks of an earlier run belong to connections that are gone.
std::int64_t OrderHostRun() {
    // Fixed at the first call and the same from then on until the process ends, so all locks of
    // one run share it. The remainder keeps it below a thousand million, and together with the
    // connection part the owner stays within the 15 digits ColInt accepts.
    static const std::int64_t run =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() % 1'000'000'000;
    return run;
}
// Run 790000123 and connection 42 give 790000123000042. Dividing by a million brings the run back,
// which is what LockStands does, and the whole number lets EndOrderSession find the locks of one
// connection.
std::int64_t OrderLockOwner(const Session& session) {
    return OrderHostRun() * OrderConnectionsPerRun + session.Connection;
}
// A lock of demo data (no connection) always stands; one of an earlier run never does.
bool LockStands(const std::string& connection) {
    // No connection means the lock did not come from a session, so there is no run to compare it
    // with.
    if (connection.empty()) return true;
    return std::stoll(connection) / OrderConnectionsPerRun == OrderHostRun();
}

// The reason the host uses when another order's dialog asks for a discontinue.
constexpr const char* RequiredDCReason = "17";

// The status filters of a view, as the host reads them.
enum Filter {
    FilterAllOrders = 1, FilterActiveOrders = 2, FilterDiscontinuedOrders = 3, FilterExpiringOrders = 5, FilterRecentActivity = 6,
    FilterPendingOrders = 7, FilterUnverifiedOrders = 8, FilterUnsignedOrders = 11, FilterFlaggedOrders = 12,
    FilterDelayedAdmission = 15, FilterDelayedDischarge = 16, FilterDelayedTransfer = 17, FilterCurrentOrders = 23,
    FilterDelayedOrders = 24, FilterRecentlyExpired = 27, FilterFlaggedResults = 4, FilterOnHold = 18,
};

// A filter as it appears in the status tree. Parent is 0 at the top level, otherwise the Id of the
// filter it stands under.
struct FilterDef {
    int Id;
    const char* Name;   // as the custom view's tree shows it; the view's name adds " Orders"
    int Parent;
    const char* Title;  // the name of a saved default view of the status
};

// Built once, on first use. The order of the entries is the order in which FilterTree sends them.
const std::vector<FilterDef>& Filters() {
    static const std::vector<FilterDef> filters = {
        {FilterAllOrders, "All", 0, "All Orders"},
        {FilterActiveOrders, "Active (includes Pending & Recent Activity)", 0,
         "Active Orders (includes Pending & Recent Activity)"},
        {FilterCurrentOrders, "Current (Active & Pending Status Only)", 0,
         "Current Orders (Active & Pending Status Only)"},
        {FilterPendingOrders, "Pending", 0, "Pending Orders"},
        {FilterExpiringOrders, "Expiring", 0, "Expiring Orders"},
        {FilterRecentlyExpired, "Recently Expired", 0, "Recently Expired Orders"},
        {FilterUnsignedOrders, "Unsigned", 0, "Unsigned Orders"},
        {FilterFlaggedOrders, "Flagged", 0, "Flagged Orders"},
        {FilterRecentActivity, "Recent Activity", 0, "Recent Activity"},
        {FilterUnverifiedOrders, "Unverified by Nursing", 0, "Unverified by Nursing"},
        {FilterDiscontinuedOrders, "Discontinued / Cancelled", 0, "Discontinued / Cancelled Orders"},
        {FilterOnHold, "On Hold", 0, "Orders on Hold"},
        {FilterFlaggedResults, "With Results", 0, "Orders with Results"},
        {FilterDelayedOrders, "Delayed", 0, "Delayed Orders"},
        {FilterDelayedAdmission, "Delayed Admission", FilterDelayedOrders, "Delayed Admission Orders"},
        {FilterDelayedDischarge, "Delayed Discharge", FilterDelayedOrders, "Delayed Discharge Orders"},
        {FilterDelayedTransfer, "Delayed Transfer", FilterDelayedOrders, "Delayed Transfer Orders"},
    };
    return filters;
}

// What the lists and blocks show of one order.
struct ListedOrder {
    std::int64_t Ien = 0;
    // Counts the actions taken on the order and is the second half of its ID. A discontinue raises
    // it, so an ID the client still holds can be out of date.
    std::int64_t Action = 1;
    std::int64_t Dfn = 0;
    std::int64_t DGroup = 0;
    // Times in the store's text form, year first. Texts of that form sort in time order, so the
    // filters compare them as strings; an empty text means no time.
    std::string EnteredAt, StartAt, StopAt, LastActivity;
    // The number of the status. StatusWord further down gives the words for many of them, for
    // instance 5 pending, 6 active and 10 delayed.
    int Status = 0;
    // 2 means a signature is still owed and 3 that none is required. Most of the signature rules
    // in this section test for 2.
    int Signature = 0;
    std::string VerNurse, VerClerk, ChartRev;
    std::int64_t Provider = 0;
    std::string ProviderName, DEA, Detox;
    bool Flagged = false, PendingDC = false, Delayed = false, Controlled = false, DetoxOrder = false;
    std::string LocationName, LocationIen;
    std::string Text, FlagReason, Orderable;
    std::int64_t EventIen = 0;
    std::string EventName, EventType;
    std::int64_t Parent = 0;
    std::int64_t LockedBy = 0;
    // The owner number of the lock as text, empty for a lock without a connection. It is read
    // together with LockedBy, because a holder alone does not say whether the lock still stands.
    std::string LockedByName, LockConnection;

    // The form clients send back and OrderIenOf takes apart again, such as "12;1".
    std::string ID() const { return std::to_string(Ien) + ";" + std::to_string(Action); }
};

// Shared by every read that yields a ListedOrder; callers add their own WHERE. ListedOf reads the
// columns by position, so the two change together. Values that are not stored are derived: an
// unsigned order without a status number becomes 6 when it is a discontinue, 10 when it is delayed
// and 11 otherwise.
constexpr const char* ListedOrderSelect =
    "SELECT o.ien, o.action, o.dfn,"
    " COALESCE(o.dgroup_ien, (SELECT g.ien FROM display_group g WHERE g.name = o.display_group), 0),"
    " o.entered_at, COALESCE(o.start_at, ''), COALESCE(o.stop_at, ''), COALESCE(o.last_activity, o.entered_at),"
    " COALESCE(o.status_no, CASE o.status WHEN 'UNSIGNED' THEN CASE WHEN o.discontinue = 1 THEN 6 WHEN o.delayed = 1 THEN 10 ELSE 11 END"
    "  WHEN 'ACTIVE' THEN 6 WHEN 'PENDING' THEN 5 WHEN 'DISCONTINUED' THEN 1 WHEN 'COMPLETE' THEN 2 ELSE 99 END),"
    " COALESCE(o.signature, CASE o.status WHEN 'UNSIGNED' THEN 2 ELSE 1 END),"
    " o.ver_nurse, o.ver_clerk, o.chart_rev, COALESCE(o.provider_ien, o.entered_by, 0), COALESCE(p.name, ''),"
    " COALESCE(d.dea_number, ''), COALESCE(d.detox_number, ''), o.flagged, o.pending_dc, o.delayed, o.controlled,"
    " o.detox, COALESCE(l.name, ''), COALESCE(o.location_ien, ''),"
    // a discontinue waiting for its signature reads as one
    " CASE WHEN o.pending_dc = 1 THEN 'Discontinue ' || o.text ELSE o.text END, o.flag_reason,"
    " COALESCE(oi.name, ''), COALESCE(o.event_ien, 0), COALESCE(e.name, ''), COALESCE(e.event_type, ''),"
    " COALESCE(o.parent_ien, 0), COALESCE(o.locked_by, 0), COALESCE(lk.name, ''), COALESCE(o.lock_connection, '')"
    " FROM order_entry o"
    " LEFT JOIN user_account p ON p.ien = COALESCE(o.provider_ien, o.entered_by)"
    " LEFT JOIN prescriber_dea d ON d.user_ien = COALESCE(o.provider_ien, o.entered_by)"
    " LEFT JOIN location l ON l.ien = o.location_ien"
    " LEFT JOIN orderable_item oi ON oi.ien = o.orderable_ien"
    " LEFT JOIN patient_event e ON e.ien = o.event_ien"
    " LEFT JOIN user_account lk ON lk.ien = o.locked_by";

// Takes the 34 columns of ListedOrderSelect in their order, 0 to 33. A column added in the middle
// of the statement shifts everything after it.
ListedOrder ListedOf(const SqlRow& r) {
    ListedOrder o;
    o.Ien = ColInt(r, 0);
    o.Action = ColInt(r, 1);
    o.Dfn = ColInt(r, 2);
    o.DGroup = ColInt(r, 3);
    o.EnteredAt = Col(r, 4);
    o.StartAt = Col(r, 5);
    o.StopAt = Col(r, 6);
    o.LastActivity = Col(r, 7);
    o.Status = static_cast<int>(ColInt(r, 8));
    o.Signature = static_cast<int>(ColInt(r, 9));
    o.VerNurse = Col(r, 10);
    o.VerClerk = Col(r, 11);
    o.ChartRev = Col(r, 12);
    o.Provider = ColInt(r, 13);
    o.ProviderName = Col(r, 14);
    o.DEA = Col(r, 15);
    o.Detox = Col(r, 16);
    o.Flagged = Col(r, 17) == "1";
    o.PendingDC = Col(r, 18) == "1";
    o.Delayed = Col(r, 19) == "1";
    o.Controlled = Col(r, 20) == "1";
    o.DetoxOrder = Col(r, 21) == "1";
    o.LocationName = Col(r, 22);
    o.LocationIen = Col(r, 23);
    o.Text = Col(r, 24);
    o.FlagReason = Col(r, 25);
    o.Orderable = Col(r, 26);
    o.EventIen = ColInt(r, 27);
    o.EventName = Col(r, 28);
    o.EventType = Col(r, 29);
    o.Parent = ColInt(r, 30);
    o.LockedBy = ColInt(r, 31);
    o.LockedByName = Col(r, 32);
    o.LockConnection = Col(r, 33);
    return o;
}

// A patient's orders as the lists read them, kept by the store until it is next written: the
// views and their blocks are asked for again at every patient change and view.
struct PatientOrderList {
    std::vector<ListedOrder> Orders;  // by entry number
    // Holds positions in Orders, not pointers, so it stays right when the whole list is moved or
    // copied.
    std::map<std::int64_t, size_t> ByIen;
};

// PatientOrders stores under this key and OrderBlocks looks for the same one. Both must build it
// here, or the blocks would never find the list that was just read.
std::string PatientOrdersKey(std::int64_t dfn) { return "patient orders " + std::to_string(dfn); }

// The function given to Kept builds the list, one row at a time and sorted by entry number. The
// positions are filled in after all rows are read.
std::shared_ptr<const PatientOrderList> PatientOrders(Store& store, std::int64_t dfn) {
    return store.Kept<PatientOrderList>(PatientOrdersKey(dfn), [&] {
        PatientOrderList list;
        store.Each(std::string(ListedOrderSelect) + " WHERE o.dfn = ?1 ORDER BY o.ien", {dfn},
                   [&list](const SqlRow& row) { list.Orders.push_back(ListedOf(row)); });
        for (size_t i = 0; i < list.Orders.size(); ++i) list.ByIen.emplace(list.Orders[i].Ien, i);
        return list;
    });
}

// The entry number of an order ID ("ien;action"); empty when it is none.
std::string OrderIenOf(const std::string& id) {
    // Converting to a number and back drops leading zeros, so "007;1" gives "7". An empty result
    // is the sign for no usable ID, and with at most 15 digits the conversion cannot overflow.
    const std::string ien = Piece(id, ';', 1);
    if (ien.empty() || !IsWholeNumber(ien) || ien.size() > 15) return "";
    return std::to_string(std::stoll(ien));
}

// An unusable ID and an unknown order give the same empty result. The chart is not checked here,
// so callers that answer a client do that themselves.
std::optional<ListedOrder> FindOrder(Store& store, const std::string& id) {
    const std::string ien = OrderIenOf(id);
    if (ien.empty()) return std::nullopt;
    std::vector<SqlRow> rows = store.Query(std::string(ListedOrderSelect) + " WHERE o.ien = ?1", {std::stoll(ien)});
    if (rows.empty()) return std::nullopt;
    return ListedOf(rows[0]);
}

// The common start of the handlers for one order: it reads the order, reports an unknown one by
// the client's own ID and checks the chart of the patient it belongs to.
ListedOrder OrderOf(const Request& request, size_t index, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, index);
    std::optional<ListedOrder> order = FindOrder(store, id);
    if (!order) throw ParamError(request.Name + ": there is no order " + id + ".");
    RequireChartAccess(store, session, order->Dfn, clock);
    return *order;
}

// XML-safe text.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each character is looked at once and the replacement goes to a separate string, so the
        // "&" of an entity that was just written is not escaped again.
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The order block: "~" header, text lines behind a marker, and the XML of an order for an
// orderable item behind "|".
void AddBlock(std::vector<std::string>& lines, const ListedOrder& o, const std::string& dcType = "") {
    // made in one string: a fetch of a long list makes thousands of these
    std::string header = "~" + o.ID();
    header.reserve(200);
    // Adds the separator together with the value. Every call makes exactly one piece, empty values
    // included, because the client reads the header by position.
    auto piece = [&header](std::string_view text) {
        header += '^';
        header += text;
    };
    auto flag = [&piece](bool set) { piece(set ? "1" : "0"); };
    piece(std::to_string(o.DGroup));
    piece(StoreToWQ(o.EnteredAt));
    piece(StoreToWQ(o.StartAt));
    piece(StoreToWQ(o.StopAt));
    piece(std::to_string(o.Status));
    piece(std::to_string(o.Signature));
    piece(o.VerNurse);
    piece(o.VerClerk);
    piece(std::to_string(o.Provider));
    piece(o.ProviderName);
    piece("");
    flag(o.Flagged);
    // This is piece 14, with the ID as piece 1. It stays empty in lists and is filled when a
    // discontinue has just been made.
    piece(dcType);
    piece(o.ChartRev);
    piece(o.DEA);
    piece(o.Detox);
    flag(o.Controlled);
    // Name and number share one piece, joined by ":". Without a location an empty piece is sent,
    // so that the pieces after it keep their places.
    if (!o.LocationIen.empty()) {
        header += '^';
        header += o.LocationName;
        header += ':';
        header += o.LocationIen;
    } else {
        piece("");
    }
    piece("0");
    flag(o.PendingDC);
    flag(o.Delayed);
    flag(o.Controlled);
    flag(o.DetoxOrder);
    lines.push_back(std::move(header));
    // the text's lines behind their marker, as TextLines splits them
    if (!o.Text.empty()) {
        const std::string& text = o.Text;
        // Splits at line feeds and drops a carriage return before one. The text "A", CR, LF, LF,
        // "B" gives the lines "tA", "t" and "tB", so blank lines survive.
        for (size_t start = 0;;) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            size_t last = end;
            if (last > start && text[last - 1] == '\r') --last;
            std::string line;
            line.reserve(last - start + 1);
            line += 't';
            line.append(text, start, last - start);
            lines.push_back(std::move(line));
            // Leaves once the end of the text has been handled. Testing end rather than start
            // means that a text without any line feed still gives its one line.
            if (end == text.size()) break;
            start = end + 1;
        }
    }
    // The "|" line separates the readable text from the markup, and the markup lines carry the
    // same "t" marker. An order without an orderable item ends with its text.
    if (!o.Orderable.empty()) {
        lines.push_back("|");
        lines.push_back("t<ORDER ID=\"" + o.ID() + "\">");
        lines.push_back("t<ORDERABLE>" + Escaped(o.Orderable) + "</ORDERABLE>");
        lines.push_back("t</ORDER>");
    }
}

// The display groups: ien -> parent, for the groups under a group.
std::map<std::int64_t, std::int64_t> GroupParents(Store& store) {
    std::map<std::int64_t, std::int64_t> parents;
    for (const SqlRow& row : store.Query("SELECT ien, COALESCE(parent_ien, 0) FROM display_group"))
        parents[ColInt(row, 0)] = ColInt(row, 1);
    return parents;
}

// Climbs from the order's group towards the top until it meets the wanted one. With 12 under 4 and
// 4 under 1, an order in group 12 belongs to 12, to 4 and to 1. Group 0 as the target means no
// restriction.
bool InGroup(const std::map<std::int64_t, std::int64_t>& parents, std::int64_t group, std::int64_t under) {
    if (under == 0) return true;
    // The limit of 20 steps ends the climb even when the stored parents form a circle.
    for (int depth = 0; group != 0 && depth < 20; ++depth) {
        if (group == under) return true;
        auto it = parents.find(group);
        if (it == parents.end()) return false;
        group = it->second;
    }
    return false;
}

// A client time ("3261201.1430", "0") as a store time text; empty for none.
std::string StoreTimeOf(const std::string& wq) {
    // "0" and "-1" stand for no time. A text that cannot be read as a time also comes back empty,
    // so such a bound does not limit the list.
    if (wq.empty() || wq == "0" || wq == "-1") return "";
    std::optional<LocalTime> time = ParseWQ(wq);
    return time ? StoreTime(*time) : std::string();
}

// Both ends belong to the range, and an empty end leaves that side open. An order without the time
// in question is outside every range, even a fully open one.
bool Between(const std::string& at, const std::string& from, const std::string& thru) {
    if (at.empty()) return false;
    if (!from.empty() && at < from) return false;
    if (!thru.empty() && at > thru) return false;
    return true;
}

// The times a status filter compares with, taken once for a whole list.
struct FilterTimes {
    // The public constructor asks the clock once and passes the results on, so all four bounds
    // come from the same reading of now and today.
    explicit FilterTimes(const HostNow& clock) : FilterTimes(clock.Now(), clock.Today()) {}
    FilterTimes(const LocalTime& now, const LocalTime& today)
        : Now(StoreTime(now)),
          DayAgo(StoreTime(AddDays(now, -1))),
          ExpiringBy(StoreTime(AddDays(today, 4))),
          ExpiredSince(StoreTime(AddDays(today, -3))) {}
    std::string Now, DayAgo, ExpiringBy, ExpiredSince;
};

// Which orders a status filter selects.
bool Selects(int filter, const ListedOrder& o, const std::string& from, const std::string& thru, const FilterTimes& times) {
    const std::string& nowText = times.Now;
    const std::string& dayAgo = times.DayAgo;
    // These three filters apply their own times, to the stop time or the last activity. All others
    // compare the entry time with the range when at least one end is given.
    const bool ranged = filter != FilterExpiringOrders && filter != FilterRecentActivity && filter != FilterRecentlyExpired;
    if (ranged && !(from.empty() && thru.empty()) && !Between(o.EnteredAt, from, thru)) return false;
    switch (filter) {
        case FilterAllOrders: return true;
        case FilterActiveOrders:
            // Delayed orders are excluded before anything else, since recent activity would
            // otherwise bring them in. Any other status not listed below, a discontinued order for
            // example, still appears as long as its last activity is no more than a day old.
            if (o.Status == 10) return false;
            return o.Status == 3 || o.Status == 4 || o.Status == 5 || o.Status == 6 || o.Status == 8 ||
                   o.Status == 9 || o.Status == 11 || o.Status == 15 || o.LastActivity >= dayAgo;
        case FilterCurrentOrders: return o.Status == 5 || o.Status == 6;
        case FilterPendingOrders: return o.Status == 5;
        // The order must be active with a stop time from now on up to the bound. One whose stop
        // time has passed is not included, even if its status still says active.
        case FilterExpiringOrders:
            return o.Status == 6 && !o.StopAt.empty() && o.StopAt >= nowText &&
                   o.StopAt <= times.ExpiringBy;
        // The client's range replaces the default one end at a time, so giving a start alone still
        // ends the search at the present moment.
        case FilterRecentlyExpired:
            return o.Status == 7 && Between(o.StopAt, from.empty() ? times.ExpiredSince : from,
                                            thru.empty() ? nowText : thru);
        case FilterUnsignedOrders: return o.Signature == 2;
        case FilterFlaggedOrders: return o.Flagged;
        // Without a start the last day is used. There is no default end, so an activity time is
        // not held against the present.
        case FilterRecentActivity: return Between(o.LastActivity, from.empty() ? dayAgo : from, thru);
        case FilterUnverifiedOrders:
            return o.VerNurse.empty() &&
                   (o.Status == 5 || o.Status == 6 || o.Status == 8 || o.Status == 9 || o.Status == 11);
        case FilterDiscontinuedOrders: return o.Status == 1 || o.Status == 12 || o.Status == 13;
        case FilterDelayedOrders: return o.Status == 10;
        case FilterOnHold: return o.Status == 3;
        case FilterFlaggedResults: return o.Status == 2 || o.Status == 9;
        // The three delayed kinds narrow filter 24 by the type of the event the order waits for. A
        // delayed order with no event or another type appears under filter 24 alone.
        case FilterDelayedAdmission: return o.Status == 10 && o.EventType == "A";
        case FilterDelayedDischarge: return o.Status == 10 && o.EventType == "D";
        case FilterDelayedTransfer: return o.Status == 10 && o.EventType == "T";
        default: return false;
    }
}

// The short form the views send for each order. The client then asks for the full blocks by these
// IDs. The event number is left empty, not 0, when there is none.
std::string ShellLine(const ListedOrder& o) {
    return o.ID() + "^" + std::to_string(o.DGroup) + "^" + StoreToWQ(o.EnteredAt) + "^" +
           (o.EventIen ? std::to_string(o.EventIen) : std::string()) + "^" + o.EventName;
}

// (DFN, "filter^specialty", group, from, thru, patient event[, alert flag]): a header of the
// count, the text view and the context time, then one shell per order.
Reply OrdersOfView(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    // a patient the store does not hold has no orders
    if (!store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1", {dfn}))
        return Reply::Lines({"0^1^" + WQText(clock.Now())});
    RequireChartAccess(store, session, dfn, clock);
    // Only the part before "^" is the status filter. The length limit of six digits keeps the
    // conversion within an int, and an unknown number passes here but selects nothing.
    const std::string filterText = Piece(LiteralParam(request, 1), '^', 1);
    if (!IsWholeNumber(filterText) || filterText.empty() || filterText.size() > 6)
        throw ParamError(request.Name + ": \"" + filterText + "\" is not a status filter.");
    const int filter = std::stoi(filterText);
    const std::string groupText = OptionalLiteral(request, 2);
    // A group that is missing or unreadable becomes 0, which InGroup takes as all groups.
    const std::int64_t group = IsWholeNumber(groupText) && !groupText.empty() && groupText.size() <= 15 ? std::stoll(groupText) : 0;
    const std::string from = StoreTimeOf(OptionalLiteral(request, 3)), thru = StoreTimeOf(OptionalLiteral(request, 4));
    const std::string event = OptionalLiteral(request, 5);
    const std::int64_t eventIen = IsWholeNumber(event) && !event.empty() && event.size() <= 15 ? std::stoll(event) : 0;
    const auto parents = GroupParents(store);
    const FilterTimes times(clock);
    // the count's header first, made once the shells are
    std::vector<std::string> lines(1);
    for (const ListedOrder& o : PatientOrders(store, dfn)->Orders) {
        if (!InGroup(parents, o.DGroup, group)) continue;
        // A patient event takes the place of the status filter and the time range: the view then
        // shows that event's orders whatever their state. The display group applies in both cases.
        if (eventIen > 0 ? o.EventIen != eventIen : !Selects(filter, o, from, thru, times)) continue;
        lines.push_back(ShellLine(o));
    }
    // The first line was reserved, so one is subtracted to get the number of orders. An empty view
    // sends the header alone, with count 0.
    lines.front() = std::to_string(lines.size() - 1) + "^1^" + WQText(clock.Now());
    return Reply::Lines(lines);
}

// (DFN, "filter^specialty", group, from, thru, patient event): the orders the event released,
// "DC START", the orders it discontinued; "0" when there are none.
Reply EventReleaseOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string event = OptionalLiteral(request, 5);
    const std::int64_t eventIen = IsWholeNumber(event) && !event.empty() && event.size() <= 15 ? std::stoll(event) : 0;
    std::vector<std::string> released, discontinued;
    for (const ListedOrder& o : PatientOrders(store, dfn)->Orders) {
        // Orders still in status 10 have not been released, so they belong to neither group. Of
        // the rest, status 1 goes to the discontinued ones and any other status to the released
        // ones.
        if (eventIen == 0 || o.EventIen != eventIen || o.Status == 10) continue;
        (o.Status == 1 ? discontinued : released).push_back(ShellLine(o));
    }
    // The reply for nothing found is a bare "0" without view or time, unlike the header used when
    // there are orders.
    if (released.empty() && discontinued.empty()) return Reply::Lines({"0"});
    std::vector<std::string> lines{std::to_string(released.size() + discontinued.size()) + "^1^" + WQText(clock.Now())};
    lines.insert(lines.end(), released.begin(), released.end());
    lines.push_back("DC START");
    lines.insert(lines.end(), discontinued.begin(), discontinued.end());
    return Reply::Lines(lines);
}

// (alert ID): the orders of an alert, as a view's list.
Reply AlertOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& alert = LiteralParam(request, 0);
    std::vector<std::string> shells;
    // the data names the alert's orders, "," between
    if (auto data = store.QueryValue("SELECT data FROM alert WHERE xqaid = ?1", {alert})) {
        // Reads at most 50 entries and stops at the first empty one.
        for (int n = 1; n <= 50 && !Piece(*data, ',', n).empty(); ++n) {
            // Cuts away whatever follows the number, first at ";" and then at "@". Both "12;1@x"
            // and "15@y" come down to the plain numbers 12 and 15.
            const std::string ien = Piece(Piece(Piece(*data, ',', n), ';', 1), '@', 1);
            // An entry that names no order is skipped and is not counted in the header. An unknown
            // alert leaves the list empty, so its header says 0.
            if (std::optional<ListedOrder> o = FindOrder(store, ien)) {
                RequireChartAccess(store, session, o->Dfn, clock);
                shells.push_back(ShellLine(*o));
            }
        }
    }
    std::vector<std::string> lines{std::to_string(shells.size()) + "^1^" + WQText(clock.Now())};
    lines.insert(lines.end(), shells.begin(), shells.end());
    return Reply::Lines(lines);
}

// (text view, context time, IDs "1".."n"): one block per ID, in the order asked; an ID the host
// does not know gets no block.
Reply OrderBlocks(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.size() < 3 || request.Params[2].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 3 must be the list of order IDs.");
    // the IDs' entry numbers, read once; an ID that names no order gets no block
    std::vector<std::int64_t> iens;
    iens.reserve(request.Params[2].List.size());
    // The sequence of this vector decides the sequence of the blocks. An ID in bad form is dropped
    // here without an error, just as an unknown one is later.
    for (const auto& [subscript, id] : request.Params[2].List)
        if (const std::string ien = OrderIenOf(id); !ien.empty()) iens.push_back(std::stoll(ien));
    // the blocks of a list just read come from the patient's kept orders: the first order's
    // patient says whose, and when that patient's kept orders hold every ID nothing more is read
    std::vector<std::shared_ptr<const PatientOrderList>> kept;
    bool allKept = false;
    if (!iens.empty())
        if (std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {iens.front()}))
            if (auto list = store.AlreadyKept<PatientOrderList>(PatientOrdersKey(std::stoll(*dfn)))) {
                // All IDs must be in that patient's list. A single unknown ID or one of another
                // patient makes this quick path fail, and the wider search below takes over.
                allKept = std::all_of(iens.begin(), iens.end(), [&list](std::int64_t ien) { return list->ByIen.count(ien) > 0; });
                if (allKept) kept.push_back(std::move(list));
            }
    // otherwise one read for all the IDs: each patient's kept orders, or the orders themselves
    std::map<std::int64_t, ListedOrder> orders;
    if (!allKept && !iens.empty()) {
        // The IDs are bound as one JSON array, such as "[12,15]", which json_each turns into rows.
        // The statement stays the same for any number of IDs.
        std::string idList = "[";
        for (std::int64_t ien : iens) idList += (idList.size() > 1 ? "," : "") + std::to_string(ien);
        idList += "]";
        allKept = true;
        // Asks which patients the orders belong to and collects their kept lists. Unknown IDs add
        // no patient here, so they do not stop the kept lists from being used.
        store.Each("SELECT DISTINCT dfn FROM order_entry WHERE ien IN (SELECT value FROM json_each(?1))", {idList},
                   [&](const SqlRow& row) {
                       auto list = store.AlreadyKept<PatientOrderList>(PatientOrdersKey(ColInt(row, 0)));
                       if (list) kept.push_back(std::move(list));
                       else allKept = false;
                   });
        // One patient without a kept list is enough to drop the others and read all the orders
        // directly, so the blocks come from one source, not from a mixture.
        if (!allKept) {
            kept.clear();
            store.Each(std::string(ListedOrderSelect) + " WHERE o.ien IN (SELECT value FROM json_each(?1))", {idList},
                       [&orders](const SqlRow& row) {
                           ListedOrder o = ListedOf(row);
                           orders.emplace(o.Ien, std::move(o));
                       });
        }
    }
    // Returns a pointer into the map or into a kept list. Both live until the end of this function
    // and neither changes after this point, so the pointer stays valid while the block is made.
    auto find = [&](std::int64_t ien) -> const ListedOrder* {
        if (auto found = orders.find(ien); found != orders.end()) return &found->second;
        for (const auto& list : kept)
            if (auto found = list->ByIen.find(ien); found != list->ByIen.end()) return &list->Orders[found->second];
        return nullptr;
    };
    // each patient's chart checked once
    std::set<std::int64_t> allowed;
    std::vector<std::string> lines;
    for (std::int64_t ien : iens) {
        const ListedOrder* found = find(ien);
        if (!found) continue;
        const ListedOrder& o = *found;
        // The insert reports whether the patient is new to the set. The check therefore runs at
        // the patient's first order and always before a block of that patient is added.
        if (allowed.insert(o.Dfn).second) RequireChartAccess(store, session, o.Dfn, clock);
        AddBlock(lines, o);
    }
    return Reply::Lines(lines);
}

Reply OrderBlockByID(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> lines;
    AddBlock(lines, OrderOf(request, 0, session, store, clock));
    return Reply::Lines(lines);
}

// "IEN=seq^display name^name" per group.
Reply GroupMap(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, seq, display_name, name FROM display_group ORDER BY ien"))
        lines.push_back(Col(row, 0) + "=" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3));
    return Reply::Lines(lines);
}

Reply GroupByName(const Request& request, Session&, Store& store) {
    // When one group has this text as its name and another as its short name, the comparison in
    // ORDER BY puts the match by name first. An unknown name gives "0".
    const std::string& name = LiteralParam(request, 0);
    // a group goes by its name or by the short name order entry knows it by ("O RX")
    return Reply::Text(store.QueryValue("SELECT ien FROM display_group WHERE upper(name) = upper(?1)"
                                        " OR upper(short_name) = upper(?1) ORDER BY upper(name) = upper(?1) DESC LIMIT 1",
                                        {name})
                           .value_or("0"));
}

// One line per group with a "+" at the end when other groups name it as their parent. Sorting by
// parent lists the top groups first and keeps the children of one group together in their own
// sequence.
Reply GroupTree(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT g.ien, g.name, COALESCE(g.parent_ien, 0),"
             " EXISTS (SELECT 1 FROM display_group c WHERE c.parent_ien = g.ien) FROM display_group g"
             " ORDER BY COALESCE(g.parent_ien, 0), g.seq, g.ien"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + (Col(row, 3) == "1" ? "+" : ""));
    return Reply::Lines(lines);
}

Reply FilterTree(const Request&, Session&, Store&) {
    std::vector<std::string> lines;
    for (const FilterDef& f : Filters()) {
        // A filter has a "+" when another one names it as its parent, so the mark follows from the
        // table and needs no field of its own.
        bool parent = std::any_of(Filters().begin(), Filters().end(), [&](const FilterDef& c) { return c.Parent == f.Id; });
        lines.push_back(std::to_string(f.Id) + "^" + f.Name + "^" + std::to_string(f.Parent) + "^" + (parent ? "+" : ""));
    }
    return Reply::Lines(lines);
}

// Numbers without an entry, including the 0 that DefaultView passes for an unreadable filter, are
// named Custom Orders.
std::string FilterName(int filter) {
    for (const FilterDef& f : Filters())
        if (f.Id == filter) return f.Title;
    return "Custom Orders";
}

// A saved relative time ("T", "T-30", "T+2@08:00") as a WQ number; "0" for none.
std::string WQOfRelative(const std::string& text, const HostNow& clock) {
    if (text.empty()) return "0";
    std::optional<LocalTime> time = ReadDateText(text, clock.Now());
    return time ? WQText(*time) : std::string("0");
}

// "from;thru;filter;group;;R|F;1|0;name" of the user's saved view, or the active orders.
Reply DefaultView(const Request&, Session& session, Store& store, const HostNow& clock) {
    std::string saved = store.QueryValue("SELECT view FROM order_view_default WHERE user_ien = ?1",
                                         {SessionUser(session)}).value_or("");
    const std::string all = store.QueryValue("SELECT ien FROM display_group WHERE name = 'ALL'").value_or("1");
    // The view for a user who has saved none: no times, the active orders, all groups. With 1 as
    // the number of the ALL group this reads ";;2;1;;R;1", and the reply becomes "0;0;2;1;;R;1;"
    // followed by the name.
    if (saved.empty()) saved = ";;" + std::to_string(FilterActiveOrders) + ";" + all + ";;R;1";
    const std::string filter = Piece(saved, ';', 3), group = Piece(saved, ';', 4);
    const std::string groupName =
        group == all ? std::string("ALL SERVICES")
                     : store.QueryValue("SELECT name FROM display_group WHERE ien = ?1",
                                        {static_cast<std::int64_t>(IsWholeNumber(group) && !group.empty() ? std::stoll(group) : 0)})
                           .value_or("ALL SERVICES");
    const std::string name = FilterName(IsWholeNumber(filter) && !filter.empty() ? std::stoi(filter) : 0) + " - " + groupName;
    // The two times are worked out anew at each call, so a view saved as "T-30" moves along with
    // the calendar. Piece 5 stays empty, and the name is put together here and not taken from what
    // was saved.
    return Reply::Text(WQOfRelative(Piece(saved, ';', 1), clock) + ";" + WQOfRelative(Piece(saved, ';', 2), clock) +
                       ";" + filter + ";" + group + ";;" + Piece(saved, ';', 6) + ";" + Piece(saved, ';', 7) + ";" +
                       name);
}

Reply SaveDefaultView(const Request& request, Session& session, Store& store) {
    const std::string& view = LiteralParam(request, 0);
    // A "^" is refused and the third piece has to be a number, since it is the filter that
    // DefaultView reads back. The other pieces are stored as they came.
    if (view.find('^') != std::string::npos || Piece(view, ';', 3).empty() || !IsWholeNumber(Piece(view, ';', 3)))
        throw ParamError(request.Name + ": \"" + view + "\" is not an order view.");
    // Each user has one row, so saving again replaces the earlier view.
    store.Execute("INSERT INTO order_view_default (user_ien, view) VALUES (?1, ?2)"
                  " ON CONFLICT (user_ien) DO UPDATE SET view = excluded.view",
                  {SessionUser(session), view});
    return Reply::Text("1");
}

// Orders count as recently expired from the start of the day three days back.
Reply ExpiredStart(const Request&, Session&, Store&, const HostNow& clock) {
    // Uses the same three days as ExpiredSince in FilterTimes. The two should change together, so
    // that the start the client shows agrees with the list it gets.
    return Reply::Text(WQText(AddDays(clock.Today(), -3)));
}

// ---- Locks

std::string UserName(Store& store, std::int64_t user) {
    return store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {user}).value_or("another user");
}

// One lock per patient. It is refused when another user holds it and that lock still stands; the
// user's own lock and one left from an earlier run are taken over by the insert below.
Reply LockPatientOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<SqlRow> held = store.Query("SELECT user_ien, connection FROM patient_order_lock WHERE dfn = ?1", {dfn});
    if (!held.empty() && ColInt(held[0], 0) != SessionUser(session) && LockStands(Col(held[0], 1)))
        return Reply::Text("0^" + UserName(store, ColInt(held[0], 0)) + " is working on orders for this patient.");
    // The row is replaced as a whole, holder and connection together. A user who locks from a
    // second connection moves the lock there, and the end of the first session then no longer
    // removes it.
    store.Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (?1, ?2, ?3)"
                  " ON CONFLICT (dfn) DO UPDATE SET user_ien = excluded.user_ien, connection = excluded.connection",
                  {dfn, SessionUser(session), OrderLockOwner(session)});
    return Reply::Text("1");
}

Reply UnlockPatientOrders(const Request& request, Session& session, Store& store) {
    const std::int64_t dfn = NumberParam(request, 0);
    // Matches the user and not the connection, so a lock the user took elsewhere goes as well.
    // When somebody else holds the lock nothing is removed, and the answer is "1" all the same.
    store.Execute("DELETE FROM patient_order_lock WHERE dfn = ?1 AND user_ien = ?2", {dfn, SessionUser(session)});
    return Reply::Text("1");
}

Reply LockOneOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    // The same rule as for the patient lock: the user's own lock is renewed and one of an earlier
    // run is replaced.
    if (o.LockedBy != 0 && o.LockedBy != SessionUser(session) && LockStands(o.LockConnection))
        return Reply::Text("0^" + o.LockedByName + " is working on this order.");
    store.Execute("UPDATE order_entry SET locked_by = ?2, lock_connection = ?3 WHERE ien = ?1",
                  {o.Ien, SessionUser(session), OrderLockOwner(session)});
    return Reply::Text("1");
}

// Runs when a session ends and releases what that connection still holds, on patients and on
// single orders. Because the owner contains the run as well, a connection number that was already
// used in an earlier run cannot match old rows.
void EndOrderSession(const Session& session, Store& store) {
    const std::int64_t owner = OrderLockOwner(session);
    store.Execute("DELETE FROM patient_order_lock WHERE connection = ?1", {owner});
    store.Execute("UPDATE order_entry SET locked_by = NULL, lock_connection = NULL WHERE lock_connection = ?1",
                  {owner});
}

// ---- Validation and complex orders

bool IsDone(int status) { return status == 1 || status == 2 || status == 7 || status == 12 || status == 13 || status == 14; }

// (ID, action, provider[, nature]): empty when the action may be taken, else why not.
Reply ValidateAction(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    const std::string& action = LiteralParam(request, 1);
    const std::string providerText = OptionalLiteral(request, 2);
    const std::int64_t provider =
        IsWholeNumber(providerText) && !providerText.empty() && providerText.size() <= 15 ? std::stoll(providerText) : 0;
    // Comes before the tests for the single actions, so a lock held by somebody else blocks all of
    // them.
    if (o.LockedBy != 0 && o.LockedBy != SessionUser(session) && LockStands(o.LockConnection))
        return Reply::Text(o.LockedByName + " is working on this order.");
    // Part of a complex order cannot be discontinued, held, released or renewed alone. The reply
    // names the parent instead, as OfComplex does; when the parent cannot be read, action 1 is
    // assumed for its ID.
    if (o.Parent != 0 && (action == "DC" || action == "HD" || action == "RL" || action == "RN")) {
        std::optional<ListedOrder> parent = FindOrder(store, std::to_string(o.Parent));
        return Reply::Text("COMPLEX-XZU^" + (parent ? parent->ID() : std::to_string(o.Parent) + ";1"));
    }
    if (action == "ES") {
        if (o.Signature != 2) return Reply::Text("This order does not need a signature.");
        // A controlled substance also depends on the provider given in the request. "1" says that
        // there is no DEA number for that provider, and "4^" followed by the date says that the
        // number has expired. An empty expiry date is not tested.
        if (o.Controlled) {
            std::vector<SqlRow> dea =
                store.Query("SELECT dea_number, dea_expires FROM prescriber_dea WHERE user_ien = ?1", {provider});
            if (dea.empty() || dea[0][0].value_or("").empty()) return Reply::Text("1");
            const std::string expires = dea[0][1].value_or("");
            if (!expires.empty() && expires < StoreTime(clock.Today())) return Reply::Text("4^" + ShownStoreTime(expires));
        }
        return Reply::Text("");
    }
    if (action == "DC") return Reply::Text(IsDone(o.Status) ? "This order is no longer active." : "");
    // From here on each action is answered by the state it needs. An empty text means yes; a
    // sentence is the reason for the client to show.
    if (action == "MN") return Reply::Text(o.Status == 10 ? "" : "The order is not waiting for a release event.");
    if (action == "HD") return Reply::Text(o.Status == 6 ? "" : "Only active orders may be placed on hold.");
    if (action == "RL") return Reply::Text(o.Status == 3 ? "" : "This order is not on hold.");
    if (action == "RN")
        return Reply::Text(o.Status == 6 || o.Status == 7 ? "" : "Only active or expired orders may be renewed.");
    if (action == "RF") return Reply::Text(o.Status == 6 ? "" : "Only active prescriptions may be refilled.");
    if (action == "FL") return Reply::Text(o.Flagged ? "This order is already flagged." : "");
    if (action == "UF") return Reply::Text(o.Flagged ? "" : "This order is not flagged.");
    if (action == "VR") return Reply::Text(o.VerNurse.empty() ? "" : "This order has already been verified.");
    if (action == "XX" || action == "HD" || action == "CP" || action == "XFR")
        return Reply::Text(IsDone(o.Status) ? "This order is no longer active." : "");
    // An action that is not named above is allowed.
    return Reply::Text("");
}

Reply ActionsSinceListed(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, 0);
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    const std::string listed = Piece(id, ';', 2);
    // Compares the action in the client's ID with the one stored now. A client holding 12;1 gets
    // two entries once the order stands at 12;2. An ID without an action has nothing to compare
    // and gets an empty reply.
    if (!listed.empty() && IsWholeNumber(listed) && std::to_string(o.Action) != listed)
        return Reply::Lines({"The order has had a further action since it was listed:", o.Text});
    return Reply::Lines({});
}

// The parts of a complex order, found by their parent number. An empty result is how the handlers
// below recognise an order that is not complex.
std::vector<ListedOrder> ChildrenOf(Store& store, std::int64_t parent) {
    std::vector<ListedOrder> children;
    for (const SqlRow& row :
         store.Query(std::string(ListedOrderSelect) + " WHERE o.parent_ien = ?1 ORDER BY o.ien", {parent}))
        children.push_back(ListedOf(row));
    return children;
}

// The demo's first-dose-now orders say so in their text.
Reply IsFirstDoseNow(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Text(OrderOf(request, 0, session, store, clock).Text.find("First Dose NOW") != std::string::npos ? "1"
                                                                                                                 : "0");
}

Reply IsComplex(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Text(ChildrenOf(store, OrderOf(request, 0, session, store, clock).Ien).empty() ? "0" : "1");
}

Reply CanRenewComplex(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    // Needs children and a status of active or expired, the same states ValidateAction asks for
    // when an order is renewed.
    return Reply::Text(!ChildrenOf(store, o.Ien).empty() && (o.Status == 6 || o.Status == 7) ? "1" : "0");
}

Reply ComplexChildren(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> lines;
    for (const ListedOrder& child : ChildrenOf(store, OrderOf(request, 0, session, store, clock).Ien))
        lines.push_back(child.ID());
    return Reply::Lines(lines);
}

Reply OfComplex(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    if (o.Parent == 0) return Reply::Text("");
    std::optional<ListedOrder> parent = FindOrder(store, std::to_string(o.Parent));
    return Reply::Text("COMPLEX-XZU^" + (parent ? parent->ID() : std::to_string(o.Parent) + ";1"));
}

// An order whose schedule answer names no known schedule is invalid; one without a schedule is not.
Reply OrderScheduleValid(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // The first instance of the answer is used. Its internal value is preferred, and the shown
    // value steps in when the internal one is empty.
    const std::optional<std::string> schedule = store.QueryValue(
        "SELECT coalesce(nullif(ivalue, ''), evalue) FROM dialog_response WHERE order_ien = ?1 AND prompt_id = 'SCHEDULE'"
        " ORDER BY instance LIMIT 1",
        {o.Ien});
    if (!schedule || schedule->empty()) return Reply::Text("1");
    // The name is compared without regard to case, so a schedule typed in small letters still
    // counts as known.
    return Reply::Text(store.QueryValue("SELECT 1 FROM med_schedule WHERE upper(name) = upper(?1)", {*schedule}) ? "1"
                                                                                                                : "0");
}

// ---- Order entry: dialogs, locations and the write-orders list

Reply WriteOrders(const Request& request, Session&, Store& store) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    const char* sql = "SELECT item_id, name FROM write_orders_item WHERE location_ien = ?1 ORDER BY seq";
    std::vector<SqlRow> rows = store.Query(sql, {location});
    // The list under location 0 is the general one. It is used when the location has no entries of
    // its own, and the two are never mixed.
    if (rows.empty()) rows = store.Query(sql, {std::int64_t{0}});
    std::vector<std::string> lines;
    for (const SqlRow& row : rows) lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply DialogByName(const Request& request, Session&, Store& store) {
    const std::string& name = LiteralParam(request, 0);
    // a dialog is known by its own name first, then by the name a write-orders list gives it
    if (std::optional<std::string> dialog = store.QueryValue("SELECT ien FROM order_dialog WHERE name = ?1", {name}))
        return Reply::Text(*dialog);
    // The item ID may carry more after a ";", so only its first part is returned as the number of
    // the dialog. The name of the dialog itself must match exactly, the name from a list in any
    // case.
    std::optional<std::string> item =
        store.QueryValue("SELECT item_id FROM write_orders_item WHERE upper(name) = upper(?1)", {name});
    return Reply::Text(item ? Piece(*item, ';', 1) : "0");
}

// Gives the small fixed handlers registered below a Reply without repeating the construction.
Reply Answer(const char* text) {
    return Reply::Text(text);
}

Reply LocationKind(const Request& request, Session&, Store& store) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    std::string kind = store.QueryValue("SELECT kind FROM location WHERE ien = ?1", {location}).value_or("");
    // Kind "O" is reported as an empty text, and so is a location that is not found. Other kinds
    // are passed on unchanged.
    return Reply::Text(kind == "O" ? "" : kind);
}

// (quick order): '' without a schedule, "1" for a standard one, else the schedule itself.
Reply QuickOrderSchedule(const Request& request, Session&, Store& store) {
    const std::optional<std::string> schedule = store.QueryValue(
        "SELECT ivalue FROM dialog_response WHERE quick_ien = ?1 AND prompt_id = 'SCHEDULE' ORDER BY instance LIMIT 1",
        {OptionalNumberParam(request, 0)});
    if (!schedule || schedule->empty()) return Reply::Text("");
    // The name has to match exactly here, unlike in OrderScheduleValid. A schedule that is not on
    // the list is returned itself, so the client can show it.
    return Reply::Text(store.QueryValue("SELECT 1 FROM med_schedule WHERE name = ?1", {*schedule}) ? "1" : *schedule);
}

Reply ClinicOrdersAt(const Request& request, Session&, Store& store) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    // "0" stands for a clinic and "-1" for everything else, so this answer must not be read like
    // the "1" and "0" of the neighbouring procedures.
    return Reply::Text(store.QueryValue("SELECT 1 FROM location WHERE ien = ?1 AND kind = 'C'", {location}) ? "0" : "-1");
}

Reply IsClinicMedOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    return Reply::Text(store.QueryValue("SELECT clinic_order FROM order_entry WHERE ien = ?1", {o.Ien}).value_or("0"));
}

// ---- The discontinue the orders page asks for

// (ID, provider, location, reason, dc original, new order): a new order that was never signed is
// cancelled; any other gets an unsigned discontinue action. The reply is the order's block, piece
// 14 the discontinue type (0 discontinued, 2 cancelled).
Reply DiscontinueOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    ListedOrder o = OrderOf(request, 0, session, store, clock);
    const std::string reason = OptionalLiteral(request, 3);
    // The reason is the number of a reason and not free text. It is kept as the detail of the
    // activity row written below.
    if (reason.empty() || !IsWholeNumber(reason)) throw ParamError(request.Name + ": a reason is required.");
    if (o.LockedBy != 0 && o.LockedBy != SessionUser(session) && LockStands(o.LockConnection))
        throw ParamError(request.Name + ": " + o.LockedByName + " is working on this order.");
    if (IsDone(o.Status)) throw ParamError(request.Name + ": the order is no longer active.");
    const std::string now = StoreTime(clock.Now());
    // 1: the discontinue waits for a signature; 2: an unsigned new order is gone
    std::string dcType = "1";
    // Signature 2 with action 1 marks an order that has had no other action and was never signed.
    // It ends as cancelled with status number 13 and needs no signature any more.
    if (o.Signature == 2 && o.Action == 1) {
        store.Execute("UPDATE order_entry SET status = 'DISCONTINUED', status_no = 13, signature = 3,"
                      " last_activity = ?2 WHERE ien = ?1", {o.Ien, now});
        dcType = "2";
    } else {
        // The order keeps its row but takes on a new action that waits for its own signature: 12;1
        // becomes 12;2. The user who asks becomes the one who entered it, which is the person the
        // unsigned list then shows.
        store.Execute("UPDATE order_entry SET action = action + 1, status = 'UNSIGNED', discontinue = 1, signature = 2,"
                      " pending_dc = 1, entered_by = ?2, last_activity = ?3 WHERE ien = ?1",
                      {o.Ien, SessionUser(session), now});
    }
    // Selects the action from the row after the update, so the activity carries the new number. It
    // has to stay behind the two branches above for that reason.
    store.Execute("INSERT INTO order_activity (order_ien, action_no, kind, user_ien, at, detail)"
                  " SELECT ien, action, 'DC', ?2, ?3, ?4 FROM order_entry WHERE ien = ?1",
                  {o.Ien, SessionUser(session), now, reason});
    // "1": the original order a pending renewal renews goes at once
    if (OptionalLiteral(request, 4) == "1")
        store.Execute("UPDATE order_entry SET action = action + 1, status = 'DISCONTINUED', status_no = 1, signature = 3,"
                      " last_activity = ?2 WHERE status = 'ACTIVE' AND ien = (SELECT renewed_from FROM order_entry"
                      " WHERE ien = ?1)",
                      {o.Ien, now});
    std::vector<std::string> lines;
    // The order is read again, since o still holds the state before the change. The block
    // therefore shows the new action and status.
    AddBlock(lines, *FindOrder(store, std::to_string(o.Ien)), dcType);
    return Reply::Lines(lines);
}

Reply FlagReason(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(TextLines(OrderOf(request, 0, session, store, clock).FlagReason));
}

}  // namespace

// The block of an order as the order lists send it; nothing when there is no such order.
std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien) {
    // For callers outside this section, which have the plain number and no request. The chart is
    // not checked here, so that remains with the caller.
    std::vector<std::string> lines;
    if (std::optional<ListedOrder> order = FindOrder(store, std::to_string(ien))) AddBlock(lines, *order);
    return lines;
}

// Builds its own registrar, because the session-end hook needs the table itself as well. Several
// procedures answer with a fixed value and never touch the store.
void RegisterOrderListProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWORDG MAPSEQ", GroupMap);
    chart("QBWORDG IEN", GroupByName);
    chart("QBWORDG ALLTREE", GroupTree);
    chart("QBWORDG REVSTS", FilterTree);
    chart("QBWORR AGET", chart.Dated(OrdersOfView));
    chart("QBB FOLLOW-UP ARRAY", chart.Dated(AlertOrders));
    chart("QBWORR RGET", chart.Dated(EventReleaseOrders));
    chart("QBWORR GET4LST", chart.Dated(OrderBlocks));
    chart("QBWORR GETBYIFN", chart.Dated(OrderBlockByID));
    chart("QBWOR VWGET", chart.Dated(DefaultView));
    chart("QBWOR VWSET", SaveDefaultView);
    chart("QBWOR EXPIRED", chart.Dated(ExpiredStart));
    chart("QBWDX LOCK", chart.Dated(LockPatientOrders));
    chart("QBWDX UNLOCK", UnlockPatientOrders);
    chart("QBWDX LOCK ORDER", chart.Dated(LockOneOrder));
    chart("QBWDXA VALID", chart.Dated(ValidateAction));
    chart("QBWOR ACTION TEXT", chart.Dated(ActionsSinceListed));
    chart("QBWDXR ISCPLX", chart.Dated(IsComplex));
    chart("QBWDXR ISNOW", chart.Dated(IsFirstDoseNow));
    chart("QBWDXR CANRN", chart.Dated(CanRenewComplex));
    chart("QBWDXR ORCPLX", chart.Dated(ComplexChildren));
    chart("QBWDXA OFCPLX", chart.Dated(OfComplex));
    chart("QBWDX WRLST", WriteOrders);
    chart("QBEVNTX1 DLGIEN", DialogByName);
    chart("QBWDX DLGID", [](const Request&, Session&, Store&) { return Answer("0"); });
    chart("QBWDXZ1 HASOIPI", [](const Request&, Session&, Store&) { return Answer("0"); });
    chart("QBWDXC FILLID", [](const Request&, Session&, Store&) { return Answer(""); });
    // whether the one medication dialog takes the inpatient, outpatient and clinic forms
    chart("QBWDXZ1 CHK94", [](const Request&, Session&, Store& store) {
        // Anything but a stored "1" is reported as "0", so the client sees just these two values.
        return Answer(store.Setting("new medication dialog", "0") == "1" ? "1" : "0");
    });
    chart("QBWDJX32 LOCTYPE", LocationKind);
    chart("QBIMO IMOLOC", ClinicOrdersAt);
    chart("QBIMO IMOOD", chart.Dated(IsClinicMedOrder));
    chart("QBWDXM3 ISUDQO", [](const Request&, Session&, Store&) { return Answer("0"); });
    chart("QBIMO ISIVQO", [](const Request&, Session&, Store&) { return Answer("0"); });
    chart("QBWNSS VALSCH", chart.Dated(OrderScheduleValid));
    chart("QBWNSS QOSCH", QuickOrderSchedule);
    chart("QBWDXA DCREQIEN", [](const Request&, Session&, Store&) { return Answer(RequiredDCReason); });
    chart("QBWDXA DC", chart.Dated(DiscontinueOrder));
    chart("QBWDXA FLAGTXT", chart.Dated(FlagReason));
    // Without this hook the locks of a closed connection would stand until the host is started
    // again, since their run number still matches.
    table.OnSessionEnd(EndOrderSession);
}

}  // namespace devserver

// ---- One question about an order: its detail, results, administration history, group, package

namespace devserver {
namespace {

// "2026-12-01 14:30:00" as "12/01/26 14:30"; a date alone without the time.
std::string Shown(const std::string& store) {
    // Texts shorter than a date come back unchanged, which includes the empty text of a missing
    // time. It also keeps the substr calls below inside the string.
    if (store.size() < 10) return store;
    std::string text = store.substr(5, 2) + "/" + store.substr(8, 2) + "/" + store.substr(2, 2);
    if (store.size() >= 16) text += " " + store.substr(11, 5);
    return text;
}

// Other numbers have no word here and give an empty text, which leaves the status blank in the
// detail.
std::string StatusWord(int status) {
    switch (status) {
        case 1: return "DISCONTINUED";
        case 2: return "COMPLETE";
        case 3: return "HOLD";
        case 5: return "PENDING";
        case 6: return "ACTIVE";
        case 7: return "EXPIRED";
        case 8: return "SCHEDULED";
        case 9: return "PARTIAL RESULTS";
        case 10: return "DELAYED";
        case 11: return "UNRELEASED";
        case 13: return "CANCELLED";
        default: return "";
    }
}

std::string NatureWord(const std::string& nature) {
    if (nature == "V") return "VERBAL";
    if (nature == "P") return "TELEPHONED";
    if (nature == "I") return "POLICY";
    if (nature == "W") return "WRITTEN";
    // Every other code, an empty one included, reads as electronically entered.
    return "ELECTRONICALLY ENTERED";
}

// Only a provider who signed is named as the signer.
std::string SignatureLine(int signature, const std::string& nature, const std::string& provider) {
    // The signature state is tested before the nature, so a written order that still waits for its
    // signature is shown as not signed.
    if (signature == 2) return "     Signature:         NOT SIGNED";
    if (signature == 3) return "     Signature:         NOT REQUIRED";
    if (nature == "W") return "     Signature:         ON CHART WITH WRITTEN ORDERS";
    return "     Signed by:         " + provider;
}

// An unknown group gives an empty name. The handlers that compare names then fall through to their
// general answer.
std::string GroupName(Store& store, std::int64_t group) {
    return store.QueryValue("SELECT name FROM display_group WHERE ien = ?1", {group}).value_or("");
}

// The order, its activity (who entered, ordered and verified it, and where), its current data.
Reply OrderDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // Fetches the three columns a ListedOrder does not carry: who entered the order, how it is
    // picked up and its nature.
    std::vector<SqlRow> rows = store.Query(
        "SELECT COALESCE(u.name, ''), o.pick_up, o.nature FROM order_entry o"
        " LEFT JOIN user_account u ON u.ien = o.entered_by WHERE o.ien = ?1", {o.Ien});
    const std::string enteredBy = rows.empty() ? std::string() : Col(rows[0], 0);
    const std::string pickUp = rows.empty() ? std::string() : Col(rows[0], 1);
    const std::string nature = rows.empty() ? std::string("E") : Col(rows[0], 2);
    const std::vector<std::string> text = TextLines(o.Text);
    std::vector<std::string> lines{"Activity:"};
    // When the person who entered the order has no name on record, the provider's name takes that
    // place.
    lines.push_back(Shown(o.EnteredAt) + "  New Order entered by " + (enteredBy.empty() ? o.ProviderName : enteredBy));
    // The heading appears with the first line of the text. The following lines are indented by the
    // same width, so the text lines up below it.
    for (size_t i = 0; i < text.size(); ++i) lines.push_back((i == 0 ? "     Order Text:        " : "                        ") + text[i]);
    lines.push_back("     Nature of Order:   " + NatureWord(nature));
    lines.push_back("     Ordered by:        " + o.ProviderName);
    lines.push_back(SignatureLine(o.Signature, nature, o.ProviderName));
    if (!o.VerNurse.empty()) lines.push_back("     Nurse Verified:    " + Shown(o.EnteredAt) + " (" + o.VerNurse + ")");
    if (!o.VerClerk.empty()) lines.push_back("     Clerk Verified:    " + Shown(o.EnteredAt) + " (" + o.VerClerk + ")");
    if (!o.ChartRev.empty()) lines.push_back("     Chart Reviewed:    " + Shown(o.EnteredAt) + " (" + o.ChartRev + ")");
    lines.push_back("");
    lines.push_back("Current Data:");
    lines.push_back("Ordering Location:      " + (o.LocationName.empty() ? std::string("UNKNOWN") : o.LocationName));
    lines.push_back("Start Date/Time:        " + Shown(o.StartAt));
    lines.push_back("Stop Date/Time:         " + Shown(o.StopAt));
    lines.push_back("Current Status:         " + StatusWord(o.Status));
    lines.push_back("Order #" + std::to_string(o.Ien));
    lines.push_back("");
    lines.push_back("Order:");
    // The full text is repeated here without a heading, in the split already made for the activity
    // part.
    for (const std::string& line : text) lines.push_back(line);
    if (!pickUp.empty()) lines.push_back("Pick Up:                " + pickUp);
    return Reply::Lines(lines);
}

// Newest first. OrderResult relies on that when it takes the first row as the latest reading.
std::vector<SqlRow> Readings(Store& store, std::int64_t order) {
    return store.Query("SELECT taken_at, lines FROM order_result WHERE order_ien = ?1 ORDER BY taken_at DESC", {order});
}

// (DFN, ID, ID): the newest reading of the order's results.
Reply OrderResult(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The order is the second parameter. The patient number in front of it is not read, because
    // the chart check uses the patient stored with the order.
    const ListedOrder o = OrderOf(request, 1, session, store, clock);
    std::vector<SqlRow> readings = Readings(store, o.Ien);
    // The first line of the order's text serves as the title, and an order without text gets an
    // empty title line, so the results always start on the second line.
    std::vector<std::string> lines{TextLines(o.Text).empty() ? std::string() : TextLines(o.Text)[0]};
    if (readings.empty()) {
        lines.push_back("No results are available for this order.");
        return Reply::Lines(lines);
    }
    lines.push_back("Collected: " + Shown(Col(readings[0], 0)));
    for (const std::string& line : TextLines(Col(readings[0], 1))) lines.push_back(line);
    return Reply::Lines(lines);
}

// (DFN, ID, ID): every reading, newest first.
Reply OrderResultHistory(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 1, session, store, clock);
    std::vector<SqlRow> readings = Readings(store, o.Ien);
    std::vector<std::string> lines{TextLines(o.Text).empty() ? std::string() : TextLines(o.Text)[0]};
    if (readings.empty()) lines.push_back("No results are available for this order.");
    // A blank line is placed in front of each reading to set it apart from the one before and from
    // the title.
    for (const SqlRow& reading : readings) {
        lines.push_back("");
        lines.push_back("Collected: " + Shown(Col(reading, 0)));
        for (const std::string& line : TextLines(Col(reading, 1))) lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// (DFN, order number): the doses given, held or refused, newest first.
Reply MedHistory(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 1, session, store, clock);
    std::vector<std::string> lines{"Administration History:"};
    std::vector<SqlRow> rows = store.Query(
        "SELECT given_at, action, dose, given_by FROM med_admin WHERE order_ien = ?1 ORDER BY given_at DESC", {o.Ien});
    if (rows.empty()) lines.push_back("   No administrations recorded.");
    for (const SqlRow& row : rows) {
        std::string line = "   " + Shown(Col(row, 0)) + "  " + Col(row, 1);
        // Dose and giver are added when they are filled in, so an entry without a dose, such as a
        // refusal, leaves no gap in the line.
        if (!Col(row, 2).empty()) line += "  " + Col(row, 2);
        if (!Col(row, 3).empty()) line += "  by " + Col(row, 3);
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// 1 an inpatient medication order, 2 an outpatient one, 0 any other.
Reply OrderGroupKind(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    const std::string group = GroupName(store, o.DGroup);
    // The decision rests on the name of the display group. Infusions count as inpatient
    // medication, while clinic orders do not and are answered with "0".
    if (group == "INPATIENT MEDICATIONS" || group == "INFUSION") return Reply::Text("1");
    if (group == "OUTPATIENT MEDICATIONS") return Reply::Text("2");
    return Reply::Text("0");
}

Reply OrderPackage(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    const std::string group = GroupName(store, o.DGroup);
    if (group == "OUTPATIENT MEDICATIONS") return Reply::Text("XZY");
    // Unlike OrderGroupKind, this places clinic orders with the inpatient medications and
    // infusions.
    if (group == "INPATIENT MEDICATIONS" || group == "INFUSION" || group == "CLINIC ORDERS") return Reply::Text("XZQ");
    if (group == "OUTSIDE MEDICATIONS") return Reply::Text("XZH");
    if (group == "LABORATORY") return Reply::Text("LR");
    if (group == "IMAGING") return Reply::Text("RA");
    if (group == "CONSULTS" || group == "PROCEDURES") return Reply::Text("GMRC");
    if (group == "DIET") return Reply::Text("FH");
    return Reply::Text("OR");
}

Reply OrderStatusNumber(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Text(std::to_string(OrderOf(request, 0, session, store, clock).Status));
}

Reply OrderOrderable(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // Read from the row itself, since a ListedOrder holds the name of the item and not its number.
    // An order without an item answers "0".
    return Reply::Text(store.QueryValue("SELECT orderable_ien FROM order_entry WHERE ien = ?1", {o.Ien}).value_or("0"));
}

Reply OrderReleased(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // An order counts as released when it owes no signature and is neither delayed nor unreleased.
    // An order whose discontinue waits for a signature therefore answers "0" too.
    return Reply::Text(o.Signature != 2 && o.Status != 10 && o.Status != 11 ? "1" : "0");
}

Reply PendingHold(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // Both must hold: the order is on hold by its status and a signature is still owed.
    return Reply::Text(o.Signature == 2 && o.Status == 3 ? "1" : "0");
}

// (DFN, list of "ID^status"): 1 when every listed order still has its status.
Reply StatusesMatch(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 2 must be the list of orders.");
    for (const auto& [subscript, line] : request.Params[1].List) {
        // Stops at the first order that is gone or has a different status, so later lines are not
        // looked at. An empty list answers "1", as nothing differs.
        std::optional<ListedOrder> o = FindOrder(store, Piece(line, '^', 1));
        if (!o) return Reply::Text("0");
        RequireChartAccess(store, session, o->Dfn, clock);
        // Compared as text against the status number, so the client has to send the number in the
        // form QBEVNTX1 GETSTS returns it.
        if (std::to_string(o->Status) != Piece(line, '^', 2)) return Reply::Text("0");
    }
    return Reply::Text("1");
}

// An order of an inpatient that is written in an outpatient group (a clinic order on a ward).
Reply InpatientOrderForOutpatient(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    return Reply::Text(GroupName(store, o.DGroup) == "CLINIC ORDERS" ? "1" : "0");
}

// Moves such an order to the inpatient medications.
Reply UpdateOrderGroup(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const ListedOrder o = OrderOf(request, 0, session, store, clock);
    // Number and name of the group are set together: the lists prefer the number and fall back on
    // the name, while the unsigned list and the print information read the name alone. An order in
    // any other group is left as it is, and the answer is "1" as well.
    if (GroupName(store, o.DGroup) == "CLINIC ORDERS")
        store.Execute("UPDATE order_entry SET dgroup_ien = (SELECT ien FROM display_group WHERE name ="
                      " 'INPATIENT MEDICATIONS'), display_group = 'INPATIENT MEDICATIONS' WHERE ien = ?1", {o.Ien});
    return Reply::Text("1");
}

// The groups whose changed lab orders the electronic-ordering check sees.
Reply LabCheckGroups(const Request&, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT ien FROM display_group WHERE name = 'LABORATORY'").value_or(""));
}

}  // namespace

// Adds the questions about a single order to the registrar handed in by RegisterOrderProcedures.
// Some of them have one fixed answer and look at neither the order nor the store.
void RegisterOrderQueryProcedures(const ChartProcedures& chart) {
    chart("QBQOR DETAIL", chart.Dated(OrderDetail));
    chart("QBWOR RESULT", chart.Dated(OrderResult));
    chart("QBWOR RESULT HISTORY", chart.Dated(OrderResultHistory));
    chart("QBWXZ MEDHIST", chart.Dated(MedHistory));
    chart("QBEVNTX1 GETSTS", chart.Dated(OrderStatusNumber));
    chart("QBWDXZ2 CHKGRP", chart.Dated(OrderGroupKind));
    chart("QBWDXZ2 QOGRP", [](const Request&, Session&, Store&) { return Reply::Text("0"); });
    chart("QBWDXM2 CLRRCL", [](const Request&, Session&, Store&) { return Reply::Text("1"); });
    chart("QBWDXR GTORITM", chart.Dated(OrderOrderable));
    chart("QBWDXR GETPKG", chart.Dated(OrderPackage));
    chart("QBWDXR01 ISSPLY", [](const Request&, Session&, Store&) { return Reply::Text("0"); });
    chart("QBWDX1 ORDMATCH", chart.Dated(StatusesMatch));
    chart("QBWDXR ISREL", chart.Dated(OrderReleased));
    chart("QBDEA PNDHLD", chart.Dated(PendingHold));
    chart("QBWDXZ4 IPOD4OP", chart.Dated(InpatientOrderForOutpatient));
    chart("QBWDXZ4 UPDTDG", chart.Dated(UpdateOrderGroup));
    chart("QBWDXZ5 LESGRP", LabCheckGroups);
    // the demo host rejects a changed lab order only with the reasons of the setting
    // "les_rejection" (lines separated by LF)
    chart("QBWDXZ5 LESAPI", [](const Request&, Session&, Store& store) {
        // The setting is read at each call. Its default is an empty text, which stands for no
        // reasons to reject.
        return Reply::Lines(TextLines(store.Setting("les_rejection", "")));
    });
}

}  // namespace devserver
