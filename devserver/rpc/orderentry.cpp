// The procedures the writing of orders asks besides the dialogs': a patient event's release event,
// name and pass flag, its deletion, a release event's own write list, the order's patient event,
// the prescriber and drug checks of medications, and the one-step clinic administration's job.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/WQDates.h"

namespace devserver {

namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::int64_t Number(const std::string& text) {
    return !text.empty() && IsWholeNumber(text) && text.size() <= 15 ? std::stoll(text) : 0;
}

// (location, release event): the event's own items, none when it has no list of its own.
Reply EventWriteOrders(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT item_id, name FROM release_event_write_item WHERE event_ien = ?1 ORDER BY seq",
                                         {Number(OptionalLiteral(request, 1))}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply ReleaseEventOf(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT event_ien FROM patient_event WHERE ien = ?1",
                                        {Number(OptionalLiteral(request, 0))})
                           .value_or(""));
}

Reply PatientEventName(const Request& request, Session&, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT name FROM patient_event WHERE ien = ?1", {Number(OptionalLiteral(request, 0))}).value_or(""));
}

// A patient event goes only while no order is tied to it, and only for a user who may read the chart.
Reply DeletePatientEvent(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t event = NumberParam(request, 0);
    std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM patient_event WHERE ien = ?1", {event});
    if (!dfn) throw ParamError(request.Name + ": there is no patient event " + std::to_string(event) + ".");
    RequireChartAccess(store, session, Number(*dfn), clock);
    // a discontinued unsigned new order (status 13) is gone and lets go of its event
    if (store.QueryValue("SELECT 1 FROM order_entry WHERE event_ien = ?1 AND COALESCE(status_no, 0) <> 13 LIMIT 1",
                         {event}))
        throw ParamError(request.Name + ": orders are still tied to patient event " + std::to_string(event) + ".");
    Store::Transaction transaction(store);
    store.Execute("UPDATE order_entry SET event_ien = NULL WHERE event_ien = ?1 AND status_no = 13", {event});
    store.Execute("DELETE FROM patient_event WHERE ien = ?1", {event});
    transaction.Commit();
    return Reply::Text("1");
}

Reply PatientEventOfOrder(const Request& request, Session&, Store& store) {
    const std::int64_t order = Number(Piece(OptionalLiteral(request, 0), ';', 1));
    return Reply::Text(
        store.QueryValue("SELECT event_ien FROM order_entry WHERE ien = ?1 AND delayed = 1", {order}).value_or(""));
}

Reply PatientEventIsPass(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT r.is_pass FROM patient_event p JOIN release_event r ON r.ien = p.event_ien"
                                        " WHERE p.ien = ?1 AND p.event_type = ?2",
                                        {OptionalNumberParam(request, 0), OptionalLiteral(request, 1)})
                           .value_or("0"));
}

// The prescriber may sign an order of that drug: "0", or the failure's code ^ schedule or date:
// 1 no DEA number, 2 not for the drug's schedule, 3 no detoxification number for a
// detoxification drug, 4 an expired registration, 6 schedule 1. A refusal stored for the provider
// and drug stands first (the demo's and the tests' own cases).
std::string PrescriberCheck(Store& store, std::int64_t orderable, std::int64_t provider, const HostNow& clock) {
    if (std::optional<std::string> stored = store.QueryValue(
            "SELECT answer FROM prescriber_refusal WHERE provider_ien = ?1 AND orderable_ien = ?2", {provider, orderable}))
        return *stored;
    // the drug's schedule, or that of the controlled-substance orders written for it
    std::string schedule =
        store.QueryValue("SELECT cs_schedule FROM orderable_item WHERE ien = ?1", {orderable}).value_or("");
    if (schedule.empty())
        schedule = store
                       .QueryValue("SELECT c.schedule FROM controlled_order c JOIN order_entry o ON o.ien = c.order_ien"
                                   " WHERE o.orderable_ien = ?1 ORDER BY o.ien LIMIT 1",
                                   {orderable})
                       .value_or("");
    if (schedule.empty()) return "0";
    if (schedule[0] == '1') return "6^1";
    std::vector<SqlRow> dea = store.Query(
        "SELECT dea_number, dea_expires, detox_number, schedules FROM prescriber_dea WHERE user_ien = ?1", {provider});
    if (dea.empty() || Col(dea[0], 0).empty()) return "1";
    const std::string expires = Col(dea[0], 1);
    if (!expires.empty() && expires < StoreTime(clock.Today())) return "4^" + ShownStoreTime(expires);
    const std::string allowed = "," + Col(dea[0], 3) + ",";
    if (allowed.find("," + schedule + ",") == std::string::npos) return "2^" + schedule;
    const bool detox =
        store.QueryValue("SELECT 1 FROM order_entry WHERE orderable_ien = ?1 AND detox = 1 LIMIT 1", {orderable})
            .has_value();
    if (detox && Col(dea[0], 2).empty()) return "3";
    return "0";
}

// (orderable, provider, pharmacy type)
Reply FailedDEA(const Request& request, Session&, Store& store, const HostNow& clock) {
    return Reply::Text(
        PrescriberCheck(store, OptionalNumberParam(request, 0), OptionalNumberParam(request, 1), clock));
}

// (orderable, solution or additive, provider)
Reply FailedDEAForIV(const Request& request, Session&, Store& store, const HostNow& clock) {
    return Reply::Text(
        PrescriberCheck(store, OptionalNumberParam(request, 0), OptionalNumberParam(request, 2), clock));
}

// The drug the test is about: an orderable ("N"), a quick order's ("Q") or an order's ("E").
std::int64_t DrugOfTest(Store& store, std::int64_t item, const std::string& type) {
    if (type == "Q")
        return Number(store.QueryValue("SELECT ivalue FROM dialog_response WHERE quick_ien = ?1 AND prompt_id = 'ORDERABLE'"
                                       " ORDER BY instance LIMIT 1",
                                       {item})
                          .value_or(""));
    if (type == "E")
        return Number(store.QueryValue("SELECT orderable_ien FROM order_entry WHERE ien = ?1", {item}).value_or(""));
    return item;
}

// (DFN, item, order type, provider): caption ^ "1" for a drug whose limits must be kept, then
// the refusal's lines.
Reply DrugTest(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireChartAccess(store, session, NumberParam(request, 0), clock);
    const std::int64_t drug = DrugOfTest(store, OptionalNumberParam(request, 1), OptionalLiteral(request, 2));
    std::vector<SqlRow> rows =
        store.Query("SELECT caption, message, keep_limits FROM drug_test WHERE orderable_ien = ?1", {drug});
    if (rows.empty()) return Reply::Lines({"^0"});
    std::vector<std::string> lines{Col(rows[0], 0) + "^" + Col(rows[0], 2)};
    for (const std::string& line : TextLines(Col(rows[0], 1))) lines.push_back(line);
    return Reply::Lines(lines);
}

std::string LimitOf(Store& store, std::int64_t orderable, const char* column, const char* fallback) {
    return store.QueryValue(std::string("SELECT ") + column + " FROM drug_test WHERE orderable_ien = ?1", {orderable})
        .value_or(fallback);
}

// (units, schedule, DFN, drug, orderable): the drug's default, within its most days.
Reply DefaultDaysSupply(const Request& request, Session&, Store& store) {
    const std::string days = LimitOf(store, OptionalNumberParam(request, 4), "default_days", "30");
    const std::int64_t most = Number(LimitOf(store, OptionalNumberParam(request, 4), "max_days", "0"));
    return Reply::Text(most > 0 && Number(days) > most ? std::to_string(most) : days);
}

// The doses a day of a schedule ("BID" or "BID^..."); one when the pharmacy does not say.
double DosesPerDay(Store& store, const std::string& schedule) {
    std::string name = Piece(schedule, '^', 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const double perDay = std::strtod(
        store.QueryValue("SELECT doses_per_day FROM med_schedule WHERE name = ?1", {name}).value_or("0").c_str(), nullptr);
    return perDay > 0 ? perDay : 1;
}

// (days, units, schedule, duration, DFN, drug): a whole unit for each unit of a dose, for each
// dose of the schedule's days.
Reply DaysToQuantity(const Request& request, Session&, Store& store) {
    const std::int64_t days = Number(OptionalLiteral(request, 0));
    const std::string unitText = Piece(OptionalLiteral(request, 1), '^', 1);
    const std::int64_t units = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(std::strtod(unitText.c_str(), nullptr))));
    const double quantity = static_cast<double>(days * units) * DosesPerDay(store, OptionalLiteral(request, 2));
    return Reply::Text(std::to_string(static_cast<std::int64_t>(std::ceil(quantity - 1e-9))));
}

// (DFN, drug, days, orderable, discharge): a discharge prescription may have a limit of its own;
// every fill of the prescription stays within a year, so a longer supply allows fewer refills.
Reply MaximumRefills(const Request& request, Session&, Store& store) {
    const std::int64_t item = OptionalNumberParam(request, 3);
    std::int64_t most = Number(LimitOf(store, item, "max_refills", "11"));
    if (OptionalLiteral(request, 4) == "1") {
        const std::string discharge = LimitOf(store, item, "discharge_refills", "-1");
        if (discharge != "-1") most = Number(discharge);
    }
    const std::int64_t days = Number(OptionalLiteral(request, 2));
    if (days > 0) most = std::min<std::int64_t>(most, 365 / days - 1);
    return Reply::Text(std::to_string(std::max<std::int64_t>(0, most)));
}

// A one-step clinic administration's job number, handed to the session's user.
Reply OneStepJob(const Request&, Session& session, Store& store, const HostNow& clock) {
    Store::Transaction transaction(store);
    const std::string job = store.QueryValue("SELECT COALESCE(MAX(job), 0) + 1 FROM one_step_job").value_or("1");
    store.Execute("INSERT INTO one_step_job (job, user_ien, issued_at) VALUES (?1, ?2, ?3)",
                  {Number(job), SessionUser(session), StoreTime(clock.Now())});
    transaction.Commit();
    return Reply::Text(job);
}

// (DFN, location, job) from the one-step administration library, signed on with the chart's
// hand-off token: "1" when recorded, else "0" ^ why. A job goes to the user it was handed to, once.
Reply OneStepRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    const std::int64_t location = Number(OptionalLiteral(request, 1));
    const std::int64_t job = Number(OptionalLiteral(request, 2));
    RequireChartAccess(store, session, dfn, clock);
    Store::Transaction transaction(store);
    const std::optional<std::string> owner =
        store.QueryValue("SELECT user_ien FROM one_step_job WHERE job = ?1", {job});
    if (!owner || Number(*owner) != SessionUser(session))
        return Reply::Text("0^Job " + std::to_string(job) + " was not handed to you.");
    if (store.QueryValue("SELECT 1 FROM one_step_admin WHERE job = ?1", {job}))
        return Reply::Text("0^Job " + std::to_string(job) + " is already recorded.");
    if (!store.QueryValue("SELECT 1 FROM location WHERE ien = ?1 AND inactive = 0", {location}))
        return Reply::Text("0^There is no location " + std::to_string(location) + ".");
    store.Execute("INSERT INTO one_step_admin (job, dfn, location_ien, user_ien, recorded_at) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)",
                  {job, dfn, location, SessionUser(session), StoreTime(clock.Now())});
    transaction.Commit();
    return Reply::Text("1");
}

Reply ClozapineWarning(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting("inpatient clozapine warning", "")));
}

}  // namespace

void RegisterOrderEventProcedures(RpcTable& table, const HostOptions& options);
void RegisterQuickOrderProcedures(RpcTable& table, const HostOptions& options);

void RegisterOrderEntryProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBEVNTX1 WRLSTED", EventWriteOrders);
    chart("QBEVNTX1 EVT", ReleaseEventOf);
    chart("QBEVNTX1 NAME", PatientEventName);
    chart("QBEVNTX1 DELPTEVT", chart.Dated(DeletePatientEvent));
    chart("QBEVNTX1 ODPTEVID", PatientEventOfOrder);
    chart("QBEVNTX1 ISPASS", PatientEventIsPass);
    chart("QBWDXZ1 FAILDEA", chart.Dated(FailedDEA));
    chart("QBWDXZ1 IVDEA", chart.Dated(FailedDEAForIV));
    chart("QBALWORD ALLWORD", chart.Dated(DrugTest));
    chart("QBDDPAPI CLOZMSG", ClozapineWarning);
    chart("QBZUKT5 JOB", chart.Dated(OneStepJob));
    chart("QBZUKT5 RECORD", chart.Dated(OneStepRecord));
    chart("QBWDXZ1 DFLTSPLY", DefaultDaysSupply);
    chart("QBWDXZ2 DAY2QTY", DaysToQuantity);
    chart("QBWDXZ2 MAXREF", MaximumRefills);
    RegisterOrderEventProcedures(table, options);
    RegisterQuickOrderProcedures(table, options);
}

}  // namespace devserver
