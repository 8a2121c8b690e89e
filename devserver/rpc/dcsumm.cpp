// The discharge summaries' own calls: the tab's stored view, a patient's attending and primary
// provider, the discharge of an admission and the urgencies a summary may carry. The summaries
// themselves are documents (documents.cpp).
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

// all signed summaries, no maximum, newest first
constexpr const char* DefaultSummaryView = ";;1;;0;0;R;0;0;;;";

Reply GetSummaryContext(const Request& request, Session& session, Store& store) {
    const std::int64_t user = NumberParam(request, 0);
    if (user != SessionUser(session))
        throw ParamError("QBWDNX GET DCSUMM CONTEXT: a user reads only his own view.");
    const std::string view =
        store.QueryValue("SELECT dcsumm_view FROM doc_preference WHERE user_ien = ?1", {user}).value_or("");
    return Reply::Text(view.empty() ? DefaultSummaryView : view);
}

Reply SaveSummaryContext(const Request& request, Session& session, Store& store) {
    const std::string& view = LiteralParam(request, 0);
    size_t pieces = 1;
    for (char c : view) pieces += c == ';';
    if (view.find('^') != std::string::npos || view.size() > 500 || pieces != 12)
        throw ParamError("QBWDNX SAVE DCSUMM CONTEXT: the view is not a stored view.");
    store.Execute(
        "INSERT INTO doc_preference (user_ien, dcsumm_view) VALUES (?1, ?2)"
        " ON CONFLICT (user_ien) DO UPDATE SET dcsumm_view = excluded.dcsumm_view",
        {SessionUser(session), view});
    return Reply::Text("1");
}

// "IEN^name" of the attending of the patient's stay (the current one, else the last), ";", and
// "IEN^name" of the primary care provider; a part is empty when there is none.
Reply AttendingAndPrimary(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    auto named = [&store](const std::optional<std::string>& ien) -> std::string {
        if (!ien || ien->empty()) return "";
        return *ien + "^" +
               store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {std::stoll(*ien)}).value_or("");
    };
    const std::optional<std::string> attending = store.QueryValue(
        "SELECT COALESCE(a.attending_ien, p.attending_ien) FROM patient p LEFT JOIN admission a ON a.dfn = p.dfn"
        " WHERE p.dfn = ?1 ORDER BY a.discharged_at IS NULL DESC, a.admitted_at DESC LIMIT 1",
        {dfn});
    const std::optional<std::string> primary =
        store.QueryValue("SELECT pcp_ien FROM patient WHERE dfn = ?1", {dfn});
    return Reply::Text(named(attending) + ";" + named(primary));
}

// The discharge date-time of the stay admitted at the given WQ date-time; "0" while the patient
// is still admitted or when there is no such stay.
Reply Discharge(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string admitted = StoreTime(WQParam(request, 1));
    const std::string discharged =
        store
            .QueryValue("SELECT COALESCE(discharged_at, '') FROM admission WHERE dfn = ?1"
                        " AND substr(admitted_at, 1, 16) = substr(?2, 1, 16)",
                        {dfn, admitted})
            .value_or("");
    return Reply::Text(discharged.empty() ? "0" : StoreToWQ(discharged));
}

// "code^NAME", as the host keeps them.
Reply Urgencies(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT code, name FROM dc_urgency ORDER BY rowid"))
        lines.push_back(row[0].value_or("") + "^" + row[1].value_or(""));
    return Reply::Lines(lines);
}

}  // namespace

void RegisterSummaryProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDNX GET DCSUMM CONTEXT", GetSummaryContext);
    chart("QBWDNX SAVE DCSUMM CONTEXT", SaveSummaryContext);
    chart("QBQPT ATTENDING/PRIMARY", chart.Dated(AttendingAndPrimary));
    chart("QBWPT DISCHARGE", chart.Dated(Discharge));
    chart("DNX GET DS URGENCIES", Urgencies);
}

}  // namespace devserver
