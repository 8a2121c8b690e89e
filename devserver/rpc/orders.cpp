// What the session's unsigned-work list needs of orders: the patient's other unsigned orders, an
// order's text, whether it is a controlled substance, and giving up the user's lock on it. Then
// the order checks, the printing of orders on the host's devices and the location orders belong to.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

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
    const std::string& id = LiteralParam(request, index);
    std::string ien = Piece(id, ';', 1), action = id.find(';') == std::string::npos ? "" : Piece(id, ';', 2);
    if (!IsWholeNumber(ien) || (id.find(';') != std::string::npos && !IsWholeNumber(action)))
        throw ParamError(request.Name + ": \"" + id + "\" is not an order ID.");
    std::vector<SqlRow> rows = store.Query(
        "SELECT o.ien, o.dfn, COALESCE(o.locked_by, 0), COALESCE(u.name, ''), o.controlled, o.text"
        " FROM order_entry o LEFT JOIN user_account u ON u.ien = o.locked_by WHERE o.ien = ?1",
        {std::stoll(ien)});
    if (rows.empty()) throw ParamError(request.Name + ": there is no order " + id + ".");
    const SqlRow& r = rows[0];
    return {std::stoll(Text(r, 0)), std::stoll(Text(r, 1)), std::stoll(Text(r, 2)), Text(r, 3), Text(r, 4) == "1",
            Text(r, 5)};
}

// The patient's unsigned orders but those the client already lists (subscripts of the list
// parameter, each ID in double quotes; "0" stands for none): ID ^ entered by ^ display group ^
// discontinue ^ delayed.
Reply UnsignedOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::int64_t> have;
    if (request.Params.size() > 1) {
        if (request.Params[1].Type != ParamType::List)
            throw ParamError("QBWOR UNSIGN: parameter 2 must be a list of the orders already listed.");
        for (const auto& [subscript, value] : request.Params[1].List) {
            std::string id = subscript;
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
            if (id == "0" || id.empty()) continue;
            std::string ien = Piece(id, ';', 1);
            if (!IsWholeNumber(ien)) throw ParamError("QBWOR UNSIGN: \"" + id + "\" is not an order ID.");
            have.push_back(std::stoll(ien));
        }
    }
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT ien, action, COALESCE(entered_by, ''), display_group, discontinue, delayed FROM order_entry"
             " WHERE dfn = ?1 AND status = 'UNSIGNED' ORDER BY entered_at, ien",
             {dfn})) {
        std::int64_t ien = std::stoll(Text(row, 0));
        if (std::find(have.begin(), have.end(), ien) != have.end()) continue;
        lines.push_back(Text(row, 0) + ";" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        Text(row, 4) + "^" + Text(row, 5));
    }
    return Reply::Lines(lines);
}

Reply OrderText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    OrderRow order = OrderParam(request, 0, store);
    RequireChartAccess(store, session, order.Dfn, clock);
    return Reply::Lines(TextLines(order.Text));
}

Reply ControlledValue(const Request& request, Session&, Store& store) {
    return Reply::Text(OrderParam(request, 0, store).Controlled ? "1" : "0");
}

// "1" when the user holds no lock on the order any more; a lock another user holds stays his.
Reply UnlockOrder(const Request& request, Session& session, Store& store) {
    // an order deleted meanwhile (cancelled at its order checks) holds no lock any more
    const std::string& id = LiteralParam(request, 0);
    if (IsWholeNumber(Piece(id, ';', 1)) && !Piece(id, ';', 1).empty() && Piece(id, ';', 1).size() <= 15 &&
        !store.QueryValue("SELECT 1 FROM order_entry WHERE ien = ?1", {std::stoll(Piece(id, ';', 1))}))
        return Reply::Text("1");
    OrderRow order = OrderParam(request, 0, store);
    if (order.LockedBy != 0 && order.LockedBy != SessionUser(session))
        return Reply::Text("0^The order is locked by " + order.LockedByName + ".");
    store.Execute("UPDATE order_entry SET locked_by = NULL WHERE ien = ?1 AND locked_by = ?2",
                  {order.Ien, SessionUser(session)});
    return Reply::Text("1");
}

}  // namespace

void RegisterOrderCheckProcedures(const ChartProcedures& chart, const HostOptions& options);

void RegisterOrderProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    RegisterOrderCheckProcedures(chart, options);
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
constexpr const char* InteractionRule = "2";
constexpr const char* AllergyRule = "3";
constexpr const char* NoteRule = "4";
constexpr const char* Critical = "1";
constexpr const char* NotCritical = "2";
constexpr size_t MaxReason = 80;

std::string Cell(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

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

CheckedOrder OrderOfId(const std::string& procedure, const std::string& id, Store& store) {
    std::string ien = Piece(id, ';', 1);
    const bool hasAction = id.find(';') != std::string::npos;
    if (ien.empty() || ien.size() > 15 || !IsWholeNumber(ien) ||
        (hasAction && (Piece(id, ';', 2).empty() || !IsWholeNumber(Piece(id, ';', 2)))))
        throw ParamError(procedure + ": \"" + id + "\" is not an order ID.");
    std::vector<SqlRow> rows =
        store.Query("SELECT ien, dfn, COALESCE(orderable_ien, 0) FROM order_entry WHERE ien = ?1", {std::stoll(ien)});
    if (rows.empty()) throw ParamError(procedure + ": there is no order " + id + ".");
    return {std::stoll(Cell(rows[0], 0)), std::stoll(Cell(rows[0], 1)), std::stoll(Cell(rows[0], 2))};
}

// The checks of one orderable item for the patient, keyed by `key`; `self` is the order the
// checks are for (0 for an order not saved yet), never a duplicate of itself.
void ChecksOf(Store& store, std::int64_t dfn, const std::string& key, std::int64_t orderable, std::int64_t self,
              std::vector<std::string>& lines, std::vector<KeptMonograph>& monographs) {
    if (orderable <= 0) return;
    for (const SqlRow& row : store.Query(
             "SELECT text, status FROM order_entry WHERE dfn = ?1 AND orderable_ien = ?2 AND ien <> ?3"
             " AND status IN ('ACTIVE', 'PENDING') ORDER BY ien",
             {dfn, orderable, self}))
        lines.push_back(key + "^" + DuplicateRule + "^" + NotCritical + "^Duplicate order: " + FirstLine(Cell(row, 0)) +
                        " [" + Cell(row, 1) + "]");
    for (const SqlRow& row : store.Query(
             "SELECT i.text, i.monograph_title, i.monograph FROM drug_interaction i"
             " WHERE (i.drug_a = ?2 OR i.drug_b = ?2) AND EXISTS (SELECT 1 FROM order_entry o WHERE o.dfn = ?1"
             " AND o.ien <> ?3 AND o.status IN ('ACTIVE', 'PENDING', 'UNSIGNED')"
             " AND o.orderable_ien = CASE WHEN i.drug_a = ?2 THEN i.drug_b ELSE i.drug_a END)"
             " ORDER BY i.drug_a, i.drug_b",
             {dfn, orderable, self})) {
        lines.push_back(key + "^" + InteractionRule + "^" + Critical + "^" + Cell(row, 0));
        bool kept = std::any_of(monographs.begin(), monographs.end(),
                                [&](const KeptMonograph& m) { return m.Title == Cell(row, 1); });
        if (!kept) monographs.push_back({Cell(row, 1), Cell(row, 2)});
    }
    for (const SqlRow& row : store.Query(
             "SELECT a.allergen, a.severity, o.name FROM drug_allergen d JOIN allergy a ON a.dfn = ?1"
             " AND upper(a.allergen) = upper(d.allergen) JOIN orderable_item o ON o.ien = d.drug"
             " WHERE d.drug = ?2 ORDER BY a.ien",
             {dfn, orderable}))
        lines.push_back(key + "^" + AllergyRule + "^" + Critical + "^Previous adverse reaction to: " + Cell(row, 0) +
                        (Cell(row, 1).empty() ? "" : " (" + Cell(row, 1) + ")") + " - " + Cell(row, 2) +
                        " is in the same drug class");
    for (const SqlRow& row : store.Query(
             "SELECT critical, xtra_key, summary FROM order_check_note WHERE orderable_ien = ?1", {orderable}))
        lines.push_back(key + "^" + NoteRule + "^" + (Cell(row, 0) == "1" ? Critical : NotCritical) + "^||" +
                        Cell(row, 1) + "&" + Cell(row, 2));
}

// The user's kept monographs become those of his latest checks.
void KeepMonographs(Store& store, const Session& session, const std::vector<KeptMonograph>& monographs) {
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM monograph_kept WHERE user_ien = ?1", {SessionUser(session)});
    std::int64_t number = 0;
    for (const KeptMonograph& m : monographs)
        store.Execute("INSERT INTO monograph_kept (user_ien, number, title, text) VALUES (?1, ?2, ?3, ?4)",
                      {SessionUser(session), ++number, m.Title, m.Text});
    transaction.Commit();
}

const Param& ListParam(const Request& request, size_t index) {
    if (request.Params.size() <= index || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    return request.Params[index];
}

Reply ChecksEnabled(const Request&, Session&, Store& store) {
    std::optional<std::string> value = store.QueryValue(
        "SELECT value FROM parameter WHERE entity = 'SYS' AND name = 'QB ORDER CHECKING' ORDER BY instance");
    return Reply::Text(value ? *value : "E");
}

Reply ChecksOnDisplay(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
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
    if (request.Params.size() > 4) {
        std::int64_t self = 0;
        std::string changed = OptionalLiteral(request, 5);
        if (!changed.empty()) {
            CheckedOrder order = OrderOfId(request.Name, changed, store);
            if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + changed + " is another patient's.");
            self = order.Ien;
        }
        for (const auto& [subscript, value] : ListParam(request, 4).List) {
            if (!IsWholeNumber(value) || value.empty())
                throw ParamError(request.Name + ": \"" + value + "\" is not an orderable item.");
            ChecksOf(store, dfn, value, std::stoll(value), self, lines, monographs);
        }
    }
    KeepMonographs(store, session, monographs);
    return Reply::Lines(lines);
}

// (DFN, order lines): the checks of each order, keyed by its ID, order by order.
Reply ChecksForSession(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    std::vector<KeptMonograph> monographs;
    for (const auto& [subscript, value] : ListParam(request, 1).List) {
        std::string id = Piece(value, '^', 1);
        CheckedOrder order = OrderOfId(request.Name, id, store);
        if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + id + " is another patient's.");
        ChecksOf(store, dfn, id, order.Orderable, order.Ien, lines, monographs);
    }
    KeepMonographs(store, session, monographs);
    return Reply::Lines(lines);
}

bool HasVisibleCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c > ' '; });
}

// (DFN, reason, checks): the list holds "QBCHECKS" = the count and "QBCHECKS",i = line i, or a
// long line in pieces "QBCHECKS",i,j. A critical check needs a reason.
Reply SaveChecks(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string reason = OptionalLiteral(request, 1);
    if (reason.find('^') != std::string::npos || reason.size() > MaxReason)
        throw ParamError(request.Name + ": the reason must be at most 80 characters without \"^\".");
    std::map<std::string, std::string> nodes(ListParam(request, 2).List.begin(), ListParam(request, 2).List.end());
    auto count = nodes.find("\"QBCHECKS\"");
    if (count == nodes.end() || !IsWholeNumber(count->second) || count->second.empty() || count->second.size() > 6)
        throw ParamError(request.Name + ": the node \"QBCHECKS\" must hold the number of checks.");
    std::vector<std::string> lines;
    for (int i = 0; i < std::stoi(count->second); ++i) {
        std::string node = "\"QBCHECKS\"," + std::to_string(i);
        if (auto whole = nodes.find(node); whole != nodes.end()) {
            lines.push_back(whole->second);
            continue;
        }
        std::string line;
        int j = 0;
        for (auto part = nodes.find(node + ",0"); part != nodes.end(); part = nodes.find(node + "," + std::to_string(++j)))
            line += part->second;
        if (j == 0) throw ParamError(request.Name + ": check " + std::to_string(i) + " is missing.");
        lines.push_back(line);
    }
    bool critical = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return Piece(l, '^', 3) == Critical; });
    if (critical && (reason.size() < 2 || !HasVisibleCharacter(reason)))
        throw ParamError(request.Name + ": overriding a critical order check needs a reason.");
    Store::Transaction transaction(store);
    store.Execute("INSERT INTO order_check_saved (dfn, user_ien, reason, saved_at) VALUES (?1, ?2, ?3, ?4)",
                  {dfn, SessionUser(session), reason, StoreTime(clock.Now())});
    std::int64_t saved = std::stoll(*store.QueryValue("SELECT MAX(ien) FROM order_check_saved"));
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
    std::vector<SqlRow> rows = store.Query(
        "SELECT COALESCE(i.filler, ''), o.entered_at FROM order_entry o LEFT JOIN orderable_item i"
        " ON i.ien = o.orderable_ien WHERE o.ien = ?1",
        {order.Ien});
    std::string items = order.Orderable > 0 ? std::to_string(order.Orderable) + "|" : "";
    return Reply::Text(items + "|^" + Cell(rows[0], 0) + "^" + StoreToWQ(Cell(rows[0], 1)));
}

Reply IsMonograph(const Request&, Session& session, Store& store) {
    std::optional<std::string> any =
        store.QueryValue("SELECT 1 FROM monograph_kept WHERE user_ien = ?1 LIMIT 1", {SessionUser(session)});
    return Reply::Text(any ? "1" : "0");
}

Reply MonographList(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT number, title FROM monograph_kept WHERE user_ien = ?1 ORDER BY number", {SessionUser(session)}))
        lines.push_back(Cell(row, 0) + "^" + Cell(row, 1));
    return Reply::Lines(lines);
}

Reply Monograph(const Request& request, Session& session, Store& store) {
    std::optional<std::string> text = store.QueryValue(
        "SELECT text FROM monograph_kept WHERE user_ien = ?1 AND number = ?2",
        {SessionUser(session), NumberParam(request, 0)});
    if (!text) throw ParamError(request.Name + ": there is no monograph " + LiteralParam(request, 0) + ".");
    return Reply::Lines(TextLines(*text));
}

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
constexpr CopyKind CopyKinds[] = {
    {"chart", "CHART", "Chart Copies"},
    {"label", "LABEL", "Labels"},
    {"req", "REQUISITION", "Requisitions"},
    {"work", "WORK", "Work Copies"},
};

std::int64_t ExistingLocation(const Request& request, size_t index, Store& store, bool allowZero) {
    std::int64_t ien = NumberParam(request, index, allowZero);
    if (ien > 0 && !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {ien}))
        throw ParamError(request.Name + ": there is no location " + std::to_string(ien) + ".");
    return ien;
}

// The print-parameter line: the four prompt characters, then the four devices as IEN;name.
std::string PrintParameters(Store& store, std::int64_t location) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT s.chart_prompt, s.label_prompt, s.req_prompt, s.work_prompt,"
        " COALESCE(c.ien || ';' || c.name, ''), COALESCE(l.ien || ';' || l.name, ''),"
        " COALESCE(r.ien || ';' || r.name, ''), COALESCE(w.ien || ';' || w.name, '')"
        " FROM print_setting s LEFT JOIN device c ON c.ien = s.chart_device LEFT JOIN device l ON l.ien = s.label_device"
        " LEFT JOIN device r ON r.ien = s.req_device LEFT JOIN device w ON w.ien = s.work_device"
        " WHERE s.location_ien = ?1",
        {location});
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
        CheckedOrder order = OrderOfId(request.Name, id, store);
        if (!orders.empty() && order.Dfn != orders.front().Dfn)
            throw ParamError(request.Name + ": the orders are not all of one patient.");
        if (orders.empty()) RequireChartAccess(store, session, order.Dfn, clock);
        orders.push_back(order);
        ids.push_back(id);
    }
    return orders;
}

std::string SpoolFileName(const std::string& device, std::int64_t job) {
    std::string name;
    for (char c : device) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return name + "-" + std::to_string(job) + ".txt";
}

// What a demo user finds in the spool folder: one text file per job, named after its device.
void SpoolJob(const std::string& spool, Store& store, std::int64_t job) {
    if (spool.empty()) return;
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
    for (size_t start = 0; start <= ids.size();) {
        size_t end = ids.find(',', start);
        std::string id = ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<SqlRow> order = store.Query(
            "SELECT p.name, o.text FROM order_entry o JOIN patient p ON p.dfn = o.dfn WHERE o.ien = ?1",
            {std::stoll(Piece(id, ';', 1))});
        if (!order.empty()) {
            out << "\nOrder " << id << " for " << Cell(order[0], 0) << "\n";
            for (const std::string& line : TextLines(Cell(order[0], 1))) out << "  " << line << "\n";
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void RecordJob(const std::string& spool, Store& store, const Session& session, const HostNow& clock,
               const std::string& procedure, const char* kind, std::optional<std::int64_t> device,
               std::int64_t location, const std::vector<std::string>& ids) {
    std::string orders;
    for (const std::string& id : ids) orders += (orders.empty() ? "" : ",") + id;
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
    if (std::count(info.begin(), info.end(), '^') != 3)
        throw ParamError(request.Name + ": \"" + info + "\" is not four device numbers.");
    std::vector<std::optional<std::int64_t>> devices;
    for (int i = 1; i <= 4; ++i) {
        std::string ien = Piece(info, '^', i);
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

Reply DeviceInfoForOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t location = ExistingLocation(request, 0, store, false);
    const std::string& nature = LiteralParam(request, 1);
    if (nature.size() != 1) throw ParamError(request.Name + ": the nature of the orders is one character.");
    std::vector<std::string> ids;
    std::vector<CheckedOrder> orders = PrintedOrders(request, 2, session, store, clock, ids);
    std::vector<std::string> lines{PrintParameters(store, location)};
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
    PrintedOrders(request, 1, session, store, clock, ids);
    return Reply::Text(PrintParameters(store, location));
}

// The copies on the devices the request names (location, devices, orders), and the service copy
// when asked for.
Handler PrintOnDevices(std::shared_ptr<HostNow> clock, std::string spool, bool locationMayBeZero,
                       bool serviceCopy) {
    return [=](const Request& request, Session& session, Store& store) {
        std::int64_t location = ExistingLocation(request, 0, store, locationMayBeZero);
        auto devices = DeviceInfo(request, 1, store);
        std::vector<std::string> ids;
        PrintedOrders(request, 2, session, store, *clock, ids);
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i])
                RecordJob(spool, store, session, *clock, request.Name, CopyKinds[i].Kind, devices[i], location, ids);
        if (serviceCopy) RecordJob(spool, store, session, *clock, request.Name, "SERVICE", std::nullopt, location, ids);
        return Reply::Text("1");
    };
}

Handler PrintOnReview(std::shared_ptr<HostNow> clock, std::string spool) {
    return PrintOnDevices(std::move(clock), std::move(spool), false, true);
}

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
    if (!patient || !patient->Inpatient()) return Reply::Lines({});
    return Reply::Text("1^" + std::to_string(patient->WardIen) + "^" + patient->WardName);
}

Reply IsClinicOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    CheckedOrder order = OrderOfId(request.Name, LiteralParam(request, 0), store);
    RequireChartAccess(store, session, order.Dfn, clock);
    std::optional<std::string> clinic =
        store.QueryValue("SELECT clinic_order FROM order_entry WHERE ien = ?1", {order.Ien});
    return Reply::Text(clinic.value_or("0") == "1" ? "1" : "0");
}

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
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    for (const auto& [subscript, value] : ListParam(request, 0).List) {
        CheckedOrder order = OrderOfId(request.Name, Piece(value, '^', 1), store);
        if (order.Dfn != dfn) throw ParamError(request.Name + ": order " + Piece(value, '^', 1) + " is another patient's.");
        std::string location = Piece(value, '^', 2);
        if (!IsWholeNumber(location) || location.empty() || location.size() > 15 ||
            !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {location}))
            throw ParamError(request.Name + ": \"" + value + "\" does not name a location.");
        moves.emplace_back(order.Ien, std::stoll(location));
    }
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
    std::set<std::string> locations;
    for (const CheckedOrder& order : orders)
        locations.insert(store.QueryValue("SELECT location_ien FROM order_entry WHERE ien = ?1", {order.Ien}).value_or(""));
    return Reply::Text(locations.size() == 1 && !locations.begin()->empty() ? *locations.begin() : "0");
}

}  // namespace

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
