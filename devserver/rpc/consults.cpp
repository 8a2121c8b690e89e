// What the chart needs of consults and surgery beyond their own tabs: the order a consult request
// came from, whether the patient has unresolved requests, a request's detail, and the patient's
// surgery cases a surgery report is linked to.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }
std::int64_t Number(const SqlRow& row, size_t i) { return std::stoll(row[i].value_or("0")); }

// The IEN of the consult's order, empty when the request came without one.
Reply ConsultOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t consult = NumberParam(request, 0);
    std::vector<SqlRow> rows =
        store.Query("SELECT dfn, COALESCE(order_ien, '') FROM consult WHERE ien = ?1", {consult});
    if (rows.empty()) throw ParamError(request.Name + ": there is no consult " + std::to_string(consult) + ".");
    RequireChartAccess(store, session, std::stoll(rows[0][0].value_or("0")), clock);
    return Reply::Text(rows[0][1].value_or(""));
}

// The active consult services by name, each followed by its synonyms (piece 5 "S"); the start
// service and purpose narrow nothing here, every service takes consults.
Reply ServicesWithSynonyms(const Request& request, Session&, Store& store) {
    const bool synonyms = request.Params.size() < 3 || OptionalLiteral(request, 2) == "1";
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM consult_service WHERE inactive = 0 ORDER BY name")) {
        lines.push_back(Text(row, 0) + "^" + Text(row, 1));
        if (!synonyms) continue;
        for (const SqlRow& s : store.Query("SELECT synonym FROM consult_service_synonym WHERE service_ien = ?1"
                                           " ORDER BY synonym",
                                           {Number(row, 0)}))
            lines.push_back(Text(row, 0) + "^" + Text(s, 0) + "^^^S");
    }
    return Reply::Lines(lines);
}

// A page of the active procedures: piece 4 is the procedure's IEN, ";" and its name.
Reply Procedures(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM consult_procedure WHERE inactive = 0"))
        rows.push_back({Text(row, 1), Number(row, 0),
                        Text(row, 0) + "^" + Text(row, 1) + "^^" + Text(row, 0) + ";" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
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
    chart("QBQQCN SVC W/SYNONYMS", ServicesWithSynonyms);
    chart("QBWDCN32 PROCEDURES", Procedures);
    chart("QBQQCN UNRESOLVED", chart.Dated(Unresolved));
    chart("QBQQCN DETAIL", chart.Dated(Detail));
    chart("QBWXV CASELIST", chart.Dated(CaseList));
}

}  // namespace devserver
