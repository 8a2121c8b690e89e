// Event-delayed orders: the release events a patient's orders may wait for (the lists the
// pickers show, one event's information, the user's default, where an event puts the patient),
// the patient's events (the sheets, their parents, moving orders between them, ending one, the
// history of occurred ones) and the few questions about an order that the event dialogs ask.
#include <algorithm>
#include <set>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/WQDates.h"

namespace devserver {

namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::int64_t Number(const std::string& text) {
    return !text.empty() && IsWholeNumber(text) && text.size() <= 15 ? std::stoll(text) : 0;
}

// The pickers' line of a release event: IEN ^ name ^ type ^ ^ default dialog ^ order set ^ ^ ^
// display text ^ ^ ^ ^ parent.
constexpr const char* EventLineSelect =
    "SELECT r.ien, r.name, r.event_type, r.default_dialog, r.order_set, r.display_name, r.parent_ien"
    " FROM release_event r";

std::string EventLine(const SqlRow& row) {
    return Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^^" + Col(row, 3) + "^" + Col(row, 4) + "^^^" +
           Col(row, 5) + "^^^^" + (Col(row, 6) == "0" ? "" : Col(row, 6));
}

// The patient's waiting event of a release event (not occurred, not ended).
std::optional<std::string> WaitingEventOf(Store& store, std::int64_t dfn, std::int64_t event) {
    return store.QueryValue("SELECT ien FROM patient_event WHERE dfn = ?1 AND event_ien = ?2 AND active = 1"
                            " AND occurred = 0 AND done = 0",
                            {dfn, event});
}

// The current view, then the patient's waiting events; a patient the store does not hold has none.
Reply PatientEvents(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    std::vector<std::string> lines{"C;O^Current View"};
    if (!store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1", {dfn})) return Reply::Lines(lines);
    RequireChartAccess(store, session, dfn, clock);
    for (const SqlRow& row :
         store.Query("SELECT p.ien, COALESCE(r.display_name, p.name) FROM patient_event p"
                     " LEFT JOIN release_event r ON r.ien = p.event_ien"
                     " WHERE p.dfn = ?1 AND p.active = 1 AND p.occurred = 0 AND p.done = 0 ORDER BY p.ien",
                     {dfn}))
        lines.push_back(Col(row, 0) + "^Delayed " + Col(row, 1));
    return Reply::Lines(lines);
}

// (patient event): type ^ release event ^ name ^ display name.
Reply PatientEventInfo(const Request& request, Session&, Store& store) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT p.event_type, p.event_ien, p.name, COALESCE(r.display_name, p.name) FROM patient_event p"
        " LEFT JOIN release_event r ON r.ien = p.event_ien WHERE p.ien = ?1",
        {Number(OptionalLiteral(request, 0))});
    if (rows.empty()) return Reply::Text("");
    return Reply::Text(Col(rows[0], 0) + "^" + Col(rows[0], 1) + "^" + Col(rows[0], 2) + "^" + Col(rows[0], 3));
}

// (release event): type ^ ^ name ^ display name ^ default dialog ("0" for none).
Reply ReleaseEventInfo(const Request& request, Session&, Store& store) {
    std::vector<SqlRow> rows =
        store.Query("SELECT event_type, name, display_name, default_dialog FROM release_event WHERE ien = ?1",
                    {Number(OptionalLiteral(request, 0))});
    if (rows.empty()) return Reply::Text("");
    const std::string dialog = Col(rows[0], 3).empty() ? "0" : Col(rows[0], 3);
    return Reply::Text(Col(rows[0], 0) + "^^" + Col(rows[0], 1) + "^" + Col(rows[0], 2) + "^" + dialog);
}

// (DFN): specialty name ^ IEN ^ "1" when transfers are not offered; an outpatient has none and
// no transfer either.
Reply CurrentSpecialty(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<SqlRow> rows = store.Query(
        "SELECT COALESCE(s.name, ''), COALESCE(p.specialty_ien, ''), COALESCE(s.no_transfer, 0) FROM patient p"
        " LEFT JOIN specialty s ON s.ien = p.specialty_ien WHERE p.dfn = ?1",
        {dfn});
    if (rows.empty() || Col(rows[0], 1).empty()) return Reply::Text("^^1");
    return Reply::Text(Col(rows[0], 0) + "^" + Col(rows[0], 1) + "^" + (Col(rows[0], 2) == "1" ? "1" : ""));
}

// (location): the events common at that location, in its order.
Reply CommonEvents(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(std::string(EventLineSelect) +
                                             " JOIN release_event_common c ON c.event_ien = r.ien"
                                             " WHERE c.location_ien = ?1 AND r.inactive = 0 ORDER BY c.seq",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back(EventLine(row));
    return Reply::Lines(lines);
}

// (types "A^O^M" or one letter): a count line, then the active events of those types by name.
Reply ActiveEvents(const Request& request, Session&, Store& store) {
    const std::string types = OptionalLiteral(request, 0);
    std::set<std::string> wanted;
    for (int i = 1; !Piece(types, '^', i).empty(); ++i) wanted.insert(Piece(types, '^', i));
    std::vector<std::string> events;
    for (const SqlRow& row : store.Query(std::string(EventLineSelect) + " WHERE r.inactive = 0 ORDER BY r.display_name"))
        if (wanted.count(Col(row, 2))) events.push_back(EventLine(row));
    std::vector<std::string> lines{std::to_string(events.size())};
    lines.insert(lines.end(), events.begin(), events.end());
    return Reply::Lines(lines);
}

Reply UserDefaultEvent(const Request&, Session& session, Store& store) {
    return Reply::Text(store.QueryValue("SELECT event_ien FROM release_event_user_default WHERE user_ien = ?1",
                                        {SessionUser(session)})
                           .value_or("0"));
}

// (DFN, release event): 0 when the patient has no waiting event of it, 1 when one waits with
// orders, 2 when one waits without any.
Reply TypeOfExisting(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<std::string> ptEvent = WaitingEventOf(store, dfn, OptionalNumberParam(request, 1));
    if (!ptEvent) return Reply::Text("0");
    return Reply::Text(store.QueryValue("SELECT 1 FROM order_entry WHERE event_ien = ?1 LIMIT 1", {Number(*ptEvent)})
                           ? "1"
                           : "2");
}

// (DFN, release event): "1^specialty" when the patient already is on the event's ward and
// specialty, else "0^".
Reply MatchedEvent(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<SqlRow> rows = store.Query(
        "SELECT s.name FROM release_event r JOIN patient p ON p.ward_ien = r.ward_ien AND p.specialty_ien = r.specialty_ien"
        " JOIN specialty s ON s.ien = p.specialty_ien WHERE r.ien = ?1 AND p.dfn = ?2",
        {Number(OptionalLiteral(request, 1)), dfn});
    return Reply::Text(rows.empty() ? "0^" : "1^" + Col(rows[0], 0));
}

// (patient event): the patient's waiting event of the parent release event, "0" for none.
Reply ParentPatientEvent(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT pp.ien FROM patient_event p JOIN release_event r ON r.ien = p.event_ien"
                                        " JOIN patient_event pp ON pp.dfn = p.dfn AND pp.event_ien = r.parent_ien"
                                        " AND pp.active = 1 AND pp.occurred = 0 AND pp.done = 0"
                                        " WHERE p.ien = ?1 AND r.parent_ien > 0",
                                        {Number(OptionalLiteral(request, 0))})
                           .value_or("0"));
}

std::int64_t DfnOfPatientEvent(const Request& request, Store& store, std::int64_t ptEvent) {
    std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM patient_event WHERE ien = ?1", {ptEvent});
    if (!dfn) throw ParamError(request.Name + ": there is no patient event " + std::to_string(ptEvent) + ".");
    return Number(*dfn);
}

// (patient event or '', order IDs): the orders move to that event of their patient, or are no
// longer delayed.
Reply ChangeEvent(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string target = OptionalLiteral(request, 0);
    std::int64_t dfn = 0, ptEvent = 0;
    if (!target.empty() && target != "0") {
        ptEvent = Number(target);
        dfn = DfnOfPatientEvent(request, store, ptEvent);
        RequireChartAccess(store, session, dfn, clock);
    }
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 2 must be the list of orders.");
    Store::Transaction transaction(store);
    for (const auto& [subscript, id] : request.Params[1].List) {
        (void)subscript;
        const std::int64_t order = Number(Piece(id, ';', 1));
        std::optional<std::string> owner = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {order});
        if (!owner) throw ParamError(request.Name + ": there is no order " + id + ".");
        if (ptEvent == 0) {
            RequireChartAccess(store, session, Number(*owner), clock);
            store.Execute("UPDATE order_entry SET event_ien = NULL, delayed = 0 WHERE ien = ?1", {order});
        } else {
            if (Number(*owner) != dfn) throw ParamError(request.Name + ": order " + id + " is another patient's.");
            store.Execute("UPDATE order_entry SET event_ien = ?2, delayed = 1 WHERE ien = ?1", {order, ptEvent});
        }
        // the chart lists a signed order whose event changed as one to sign: the order stands as it
        // is, and the change waits for a signature, which the user may give or leave outstanding
        store.Execute("UPDATE order_entry SET released_unsigned = 1, signature = 2"
                      " WHERE ien = ?1 AND status <> 'UNSIGNED' AND COALESCE(signature, 1) = 1",
                      {order});
    }
    transaction.Commit();
    return Reply::Text("1");
}

// (patient event): ends an event whose orders were all released.
Reply EventDone(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ptEvent = NumberParam(request, 0);
    RequireChartAccess(store, session, DfnOfPatientEvent(request, store, ptEvent), clock);
    store.Execute("UPDATE patient_event SET done = 1, active = 0 WHERE ien = ?1", {ptEvent});
    return Reply::Text("1");
}

// (DFN): the count, then each occurred event: patient event ^ name ^ when it occurred.
Reply OccurredEvents(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> events;
    for (const SqlRow& row : store.Query("SELECT ien, name, COALESCE(occurred_at, '') FROM patient_event"
                                         " WHERE dfn = ?1 AND occurred = 1 ORDER BY occurred_at DESC, ien",
                                         {dfn}))
        events.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + (Col(row, 2).empty() ? "" : StoreToWQ(Col(row, 2))));
    std::vector<std::string> lines{std::to_string(events.size())};
    lines.insert(lines.end(), events.begin(), events.end());
    return Reply::Lines(lines);
}

Reply ReleaseEventColumn(const Request& request, Store& store, const char* column) {
    return Reply::Text(store.QueryValue(std::string("SELECT ") + column + " FROM release_event WHERE ien = ?1",
                                        {Number(OptionalLiteral(request, 0))})
                           .value_or("0"));
}

// (dialog IEN): the write-list line of a default dialog: item ID ^ name.
Reply DefaultDialogData(const Request& request, Session&, Store& store) {
    const std::string ien = std::to_string(Number(OptionalLiteral(request, 0)));
    std::vector<SqlRow> rows = store.Query(
        "SELECT item_id, name FROM (SELECT item_id, name, 0 AS o FROM release_event_write_item"
        " UNION ALL SELECT item_id, name, 1 FROM write_orders_item) WHERE item_id LIKE ?1 || ';%' ORDER BY o LIMIT 1",
        {ien});
    return Reply::Text(rows.empty() ? "" : Col(rows[0], 0) + "^" + Col(rows[0], 1));
}

Reply OrderStatusIs(const Request& request, Store& store, const char* condition) {
    const std::int64_t order = Number(Piece(OptionalLiteral(request, 0), ';', 1));
    return Reply::Text(
        store.QueryValue(std::string("SELECT 1 FROM order_entry WHERE ien = ?1 AND ") + condition, {order}) ? "1" : "0");
}

Reply ManualRelease(const Request&, Session& session, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT 1 FROM person_key WHERE user_ien = ?1 AND key_name = 'QB MANUAL RELEASE'",
                         {SessionUser(session)})
            ? "1"
            : "0");
}

}  // namespace

void RegisterOrderEventProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBEVNTX PAT", chart.Dated(PatientEvents));
    chart("QBEVNTX1 GTEVT", PatientEventInfo);
    chart("QBEVNTX1 GTEVT1", ReleaseEventInfo);
    chart("QBEVNTX1 CURSPE", chart.Dated(CurrentSpecialty));
    chart("QBEVNTX1 CMEVTS", CommonEvents);
    chart("QBEVNTX ACTIVE", ActiveEvents);
    chart("QBEVNTX1 DFLTEVT", UserDefaultEvent);
    chart("QBEVNTX1 TYPEXT", chart.Dated(TypeOfExisting));
    chart("QBEVNTX1 MATCH", chart.Dated(MatchedEvent));
    chart("QBEVNTX1 HAVEPRT", ParentPatientEvent);
    chart("QBEVNTX1 CHGEVT", chart.Dated(ChangeEvent));
    chart("QBEVNTX1 DONE", chart.Dated(EventDone));
    chart("QBEVNTX LIST", chart.Dated(OccurredEvents));
    chart("QBEVNTX1 CPACT", [](const Request& r, Session&, Store& s) { return ReleaseEventColumn(r, s, "copy_active"); });
    chart("QBEVNTX1 LOC1", [](const Request& r, Session&, Store& s) { return ReleaseEventColumn(r, s, "order_location"); });
    chart("QBEVNTX1 DIV1", [](const Request& r, Session&, Store& s) { return ReleaseEventColumn(r, s, "order_division"); });
    chart("QBEVNTX1 GETDLG", DefaultDialogData);
    chart("QBEVNTX1 ISDCOD", [](const Request& r, Session&, Store& s) {
        return OrderStatusIs(r, s, "status IN ('DISCONTINUED', 'CANCELLED')");
    });
    chart("QBEVNTX1 ISHDORD", [](const Request& r, Session&, Store& s) {
        return OrderStatusIs(r, s, "status = 'HOLD' AND display_group IN ('INPATIENT MEDICATIONS', 'OUTPATIENT MEDICATIONS', 'INFUSION', 'CLINIC ORDERS')");
    });
    chart("QBWDXZ4 ISUDIV", [](const Request& r, Session&, Store& s) {
        return OrderStatusIs(r, s, "display_group IN ('INPATIENT MEDICATIONS', 'INFUSION')");
    });
    chart("QBEVNTX1 AUTHMREL", ManualRelease);
}

}  // namespace devserver
