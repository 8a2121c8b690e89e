// What the session's unsigned-work list needs of consults: the order a consult request came from.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

// The IEN of the consult's order, empty when the request came without one.
Reply ConsultOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t consult = NumberParam(request, 0);
    std::vector<SqlRow> rows =
        store.Query("SELECT dfn, COALESCE(order_ien, '') FROM consult WHERE ien = ?1", {consult});
    if (rows.empty()) throw ParamError(request.Name + ": there is no consult " + std::to_string(consult) + ".");
    RequireChartAccess(store, session, std::stoll(rows[0][0].value_or("0")), clock);
    return Reply::Text(rows[0][1].value_or(""));
}

}  // namespace

void RegisterConsultProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQQCN GET ORDER NUMBER", chart.Dated(ConsultOrder));
}

}  // namespace devserver
