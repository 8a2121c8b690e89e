// The extensions the chart may run: the one for patient changes, the one for a display group's
// accepted orders, one by its number, and all that are active.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

// An extension as the chart reads it: number, name, class identifier, (unused), first parameter.
constexpr const char* ObjectLine =
    "SELECT o.ien || '^' || o.name || '^' || o.guid || '^^' || o.param1 FROM com_object o";

// The first matching active extension, or "0" when there is none.
Reply FirstOrNone(Store& store, std::string_view where, std::initializer_list<SqlValue> params) {
    std::string sql = std::string(ObjectLine) + " " + std::string(where) + " ORDER BY o.ien LIMIT 1";
    std::optional<std::string> line = store.QueryValue(sql, params);
    return Reply::Text(line.value_or("0"));
}

Reply PatientChangeObject(const Request&, Session&, Store& store) {
    return FirstOrNone(store,
                       "JOIN com_event_hook h ON h.com_object_ien = o.ien "
                       "WHERE h.kind = 'P' AND o.active = 1",
                       {});
}

Reply OrderAcceptObject(const Request& request, Session&, Store& store) {
    std::int64_t group = NumberParam(request, 0);
    return FirstOrNone(store,
                       "JOIN com_event_hook h ON h.com_object_ien = o.ien "
                       "WHERE h.kind = 'O' AND h.display_group = ?1 AND o.active = 1",
                       {group});
}

Reply ObjectDetails(const Request& request, Session&, Store& store) {
    std::int64_t ien = NumberParam(request, 0);
    return FirstOrNone(store, "WHERE o.ien = ?1 AND o.active = 1", {ien});
}

Reply ActiveObjects(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(std::string(ObjectLine) + " WHERE o.active = 1 ORDER BY o.name"))
        lines.push_back(row[0].value_or(""));
    return Reply::Lines(lines);
}

}  // namespace

void RegisterExtensionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWCOM PTOBJ", PatientChangeObject);
    chart("QBWCOM ORDEROBJ", OrderAcceptObject);
    chart("QBWCOM DETAILS", ObjectDetails);
    chart("QBWCOM GETOBJS", ActiveObjects);
}

}  // namespace devserver
