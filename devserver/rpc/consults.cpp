// What the chart needs of consults and surgery beyond their own tabs: the order a consult request
// came from, whether the patient has unresolved requests, a request's detail, and the patient's
// surgery cases a surgery report is linked to.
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

// Open requests are the active, pending and scheduled ones. "1^1": there are some and the user is
// to be shown them; "0^0" otherwise.
Reply Unresolved(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const bool open = store
                          .QueryValue("SELECT 1 FROM consult WHERE dfn = ?1 AND status IN ('ACTIVE', 'PENDING', "
                                      "'SCHEDULED') LIMIT 1",
                                      {dfn})
                          .has_value();
    return Reply::Text(open ? "1^1" : "0^0");
}

Reply Detail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t consult = NumberParam(request, 0);
    std::vector<SqlRow> rows =
        store.Query("SELECT dfn, service, status, COALESCE(order_ien, '') FROM consult WHERE ien = ?1", {consult});
    if (rows.empty()) throw ParamError(request.Name + ": there is no consult " + std::to_string(consult) + ".");
    RequireChartAccess(store, session, std::stoll(rows[0][0].value_or("0")), clock);
    std::vector<std::string> lines = {
        "Consult No.:        " + std::to_string(consult),
        "To Service:         " + rows[0][1].value_or(""),
        "Current Status:     " + rows[0][2].value_or(""),
    };
    if (!rows[0][3].value_or("").empty()) lines.push_back("Order:              " + rows[0][3].value_or(""));
    return Reply::Lines(lines);
}

// IEN ^ procedure ^ WQ date ^ surgeon, newest first.
Reply CaseList(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT ien, procedure, at, surgeon FROM surgery_case WHERE dfn = ?1 ORDER BY at DESC, ien DESC", {dfn}))
        lines.push_back(row[0].value_or("") + "^" + row[1].value_or("") + "^" + StoreToWQ(row[2].value_or("")) + "^" +
                        row[3].value_or(""));
    if (lines.empty()) lines.push_back("-1^No Cases Found");
    return Reply::Lines(lines);
}

}  // namespace

void RegisterConsultProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQQCN GET ORDER NUMBER", chart.Dated(ConsultOrder));
    chart("QBQQCN UNRESOLVED", chart.Dated(Unresolved));
    chart("QBQQCN DETAIL", chart.Dated(Detail));
    chart("QBWXV CASELIST", chart.Dated(CaseList));
}

}  // namespace devserver
