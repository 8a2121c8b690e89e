// The tools area: the question a reminder asks when its health factors are filed; a patient's
// geriatric-referral status, kept as the patient's parameter
// "QBQQKYJW GEC STATUS" (text ^ title ^ "1" when the user is asked whether the referral is
// finished), the user's answer to that question, and the division the workload-capture program
// is told.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

std::string PatientEntity(std::int64_t dfn) { return "DPT." + std::to_string(dfn); }

// "0" when there is nothing to show; else text (with "~" between lines) ^ title ^ ask flag.
Reply GECStatusPrompt(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    auto status = store.QueryValue("SELECT value FROM parameter WHERE entity = ?1 AND name = 'QBQQKYJW GEC STATUS'",
                                   {PatientEntity(dfn)});
    return Reply::Text(status && !status->empty() ? *status : "0");
}

// Keeps the answer ("1" finished, "0" not yet) and the user who gave it.
Reply GECFinished(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    const std::string answer = OptionalLiteral(request, 1);
    if (answer != "0" && answer != "1") throw ParamError("QBQQKYJW GEC FINISHED?: the answer must be 1 or 0.");
    RequireChartAccess(store, session, dfn, clock);
    store.Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES (?1, 'QBQQKYJW GEC FINISHED', '1', ?2)",
                  {PatientEntity(dfn), answer + "^" + std::to_string(SessionUser(session))});
    return Reply::Text("1");
}

// The question a reminder asks when its health factors are filed: "1" ^ the text the factors keep ^
// title ^ question ^ "1" (ask it); "0" for a reminder that asks none. The reminder comes as "R" + IEN
// (a template's dialog as its IEN alone, which asks none).
Reply GECDialog(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string reminder = OptionalLiteral(request, 0);
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    if (reminder.size() < 2 || reminder[0] != 'R' || !IsWholeNumber(reminder.substr(1)) || reminder.size() > 16)
        return Reply::Text("0");
    auto rows = store.Query("SELECT kept_text, title, question FROM reminder_gec_question WHERE reminder_ien = ?1",
                            {std::stoll(reminder.substr(1))});
    if (rows.empty()) return Reply::Text("0");
    const SqlRow& row = rows.front();
    return Reply::Text("1^" + row[0].value_or("") + "^" + row[1].value_or("") + "^" + row[2].value_or("") + "^1");
}

// The number of the division the user signed on to.
Reply DivisionID(const Request&, Session& session, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT ien FROM division WHERE station = ?1", {session.Division}).value_or(""));
}

// "Tarsel Interface=" + path: the workload-capture program the user pointed to, kept for the user
// and put into the user's tool menu from now on; answers the path now kept.
Reply SaveUserPath(const Request& request, Session& session, Store& store) {
    const std::string info = OptionalLiteral(request, 0);
    const size_t eq = info.find('=');
    const std::string name = eq == std::string::npos ? std::string() : info.substr(0, eq);
    const std::string path = eq == std::string::npos ? std::string() : info.substr(eq + 1);
    if (name.empty() || path.empty())
        throw ParamError("QBWZJ01 SAVPATH: the path must be given as name=path.");
    store.Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES (?1, 'QBWZJ01 USER PATH', ?2, ?3)",
                  {"USR." + std::to_string(SessionUser(session)), name, path});
    return Reply::Text(path);
}

}  // namespace

void RegisterToolProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQQKYJW GEC STATUS PROMPT", chart.Dated(GECStatusPrompt));
    chart("QBQQKYJW GEC DIALOG", chart.Dated(GECDialog));
    chart("QBQQKYJW GEC FINISHED?", chart.Dated(GECFinished));
    chart("QBWZJ01 GETDIV", DivisionID);
    chart("QBWZJ01 SAVPATH", SaveUserPath);
}

}  // namespace devserver
