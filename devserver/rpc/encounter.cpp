// The encounter area: the location's rules for asking for encounter data (kept as the
// location's parameters, the system's where the location has none), the visit category a new
// visit takes, provider checks from the person class, the visit-related conditions from the
// patient's record, and the user's range of days for the encounter appointment list.
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

std::string Value(const SqlRow& row, size_t column) { return row[column].value_or(""); }

// A parameter of the location, else of the system; `fallback` when neither has one.
std::string LocationRule(Store& store, std::int64_t location, const std::string& name,
                         const std::string& fallback = "0") {
    return ParamValue(store, {"LOC." + std::to_string(location), "SYS"}, name).value_or(fallback);
}

std::string SystemValue(Store& store, const std::string& name, const std::string& fallback = "0") {
    return ParamValue(store, {"SYS"}, name).value_or(fallback);
}

std::string LocationKind(Store& store, std::int64_t location) {
    return store.QueryValue("SELECT kind FROM location WHERE ien = ?1", {location}).value_or("");
}

// A date parameter as "YYYY-MM-DD"; today for an empty one or 0.
std::string DayParam(const Request& request, size_t index, const HostNow& clock) {
    const std::string text = OptionalLiteral(request, index);
    LocalTime day = text.empty() || text == "0" ? clock.Today() : WQParam(request, index);
    day.HasTime = false;
    return StoreTime(day);
}

// The person holds an active person class on that day.
bool ActivePersonClass(Store& store, std::int64_t person, const std::string& day) {
    return store.QueryValue(
               "SELECT 1 FROM user_account WHERE ien = ?1 AND person_class <> '' AND inactive = 0"
               " AND (class_since IS NULL OR class_since <= ?2)",
               {person, day})
        .has_value();
}

// initial category ^ location ^ inpatient flag: a ward makes the visit a hospitalisation; an
// inpatient seen elsewhere is an inpatient encounter; otherwise the category asked for.
Reply VisitCategory(const Request& request, Session&, Store& store) {
    const std::string initial = OptionalLiteral(request, 0);
    const std::int64_t location = OptionalNumberParam(request, 1);
    const std::string inpatient = OptionalLiteral(request, 2);
    if (inpatient != "0" && inpatient != "1")
        throw ParamError(request.Name + ": the inpatient flag must be 1 or 0.");
    if (initial == "E") return Reply::Text("E");
    const std::string kind = LocationKind(store, location);
    if (kind == "W") return Reply::Text("H");
    if (inpatient == "1") return Reply::Text("I");
    return Reply::Text(initial.empty() ? "A" : initial);
}

// The rules of a location that are plain flags (and the mode of asking, a number 0 to 7).
Handler LocationFlag(const char* name, size_t locationIndex) {
    return [name, locationIndex](const Request& request, Session&, Store& store) {
        return Reply::Text(LocationRule(store, OptionalNumberParam(request, locationIndex), name));
    };
}

Reply IsClinic(const Request& request, Session&, Store& store) {
    return Reply::Text(LocationKind(store, OptionalNumberParam(request, 0)) == "C" ? "1" : "0");
}

Handler SystemFlag(const char* name, const char* fallback) {
    return [name, fallback](const Request&, Session&, Store& store) {
        return Reply::Text(SystemValue(store, name, fallback));
    };
}

Reply MHClinic(const Request& request, Session&, Store& store) {
    return Reply::Text(LocationRule(store, OptionalNumberParam(request, 0), "QBWVOK MHCLINIC"));
}

// test name ^ user: providers may give the tests.
Reply MHTestAuthorized(const Request& request, Session& session, Store& store) {
    if (OptionalLiteral(request, 0).empty()) throw ParamError(request.Name + ": the test must be named.");
    const std::int64_t user = OptionalNumberParam(request, 1);
    return Reply::Text(HoldsKey(store, user != 0 ? user : SessionUser(session), "PROVIDER") ? "1" : "0");
}

// "0" for the visit of a note that was cancelled or missed; the demo's notes all belong to
// visits that took place.
Reply CancelOrNoShow(const Request& request, Session&, Store& store) {
    const std::int64_t note = NumberParam(request, 0);
    const bool known = store.QueryValue("SELECT 1 FROM document WHERE ien = ?1", {note}).has_value();
    return Reply::Text(known ? "1" : "0");
}

// note ^ patient ^ location ^ date: 1 when the patient has an appointment or a stay at the
// location that day.
Reply HasVisit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t location = OptionalNumberParam(request, 2);
    const std::string day = DayParam(request, 3, clock);
    const bool seen =
        store.QueryValue("SELECT 1 FROM appointment WHERE dfn = ?1 AND clinic_ien = ?2 AND date(at) = ?3"
                         " UNION ALL SELECT 1 FROM admission WHERE dfn = ?1 AND ward_ien = ?2"
                         " AND date(admitted_at) <= ?3 AND (discharged_at IS NULL OR date(discharged_at) >= ?3)",
                         {dfn, location, day})
            .has_value();
    return Reply::Text(seen ? "1" : "0");
}

Reply ActiveProvider(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t person = NumberParam(request, 0);
    return Reply::Text(ActivePersonClass(store, person, DayParam(request, 1, clock)) ? "1" : "0");
}

// Nine groups "asked^default" for SC, AO, IR, EC, MST, HNC, CV, SHD and CL: service connection
// is asked of a service-connected patient, combat service while its eligibility lasts.
Reply Conditions(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string day = DayParam(request, 1, clock);
    OptionalLiteral(request, 2);
    const bool sc = store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1 AND service_connected = 1", {dfn})
                        .has_value();
    const bool cv = store.QueryValue("SELECT 1 FROM combat_service WHERE dfn = ?1 AND expires >= ?2", {dfn, day})
                        .has_value();
    std::string groups;
    for (int group = 1; group <= 9; ++group) {
        if (group > 1) groups += ";";
        if (group == 1)
            groups += sc ? "1^0" : "0^0";
        else if (group == 7)
            groups += cv ? "1^1" : "0^0";
        else
            groups += "0^0";
    }
    return Reply::Text(groups);
}

// The patient's service connection and rated disabilities as lines of text.
Reply RatedDisabilities(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT service_connected, sc_percent FROM patient WHERE dfn = ?1", {dfn})) {
        if (Value(row, 0) == "1")
            lines.push_back("Service Connected: " + (Value(row, 1).empty() ? std::string("0") : Value(row, 1)) + "%");
        else
            lines.push_back("Service Connected: NO");
    }
    if (lines.empty()) throw ParamError(request.Name + ": no such patient.");
    lines.push_back("Rated Disabilities: NONE STATED");
    return Reply::Lines(lines);
}

// narrative ^ code: the narrative, else the code.
Reply DiagnosisText(const Request& request, Session&, Store&) {
    const std::string narrative = OptionalLiteral(request, 0);
    return Reply::Text(narrative.empty() ? OptionalLiteral(request, 1) : narrative);
}

std::string PersonName(Store& store, std::int64_t person) {
    return store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {person}).value_or("");
}

// location ^ user ^ date ^ note: the user when he is an active provider, else the location's
// default provider ("QBWVOK DEFAULT PROVIDER"), else "0^".
Reply DefaultProvider(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    std::int64_t user = OptionalNumberParam(request, 1);
    if (user == 0) user = SessionUser(session);
    const std::string day = DayParam(request, 2, clock);
    if (HoldsKey(store, user, "PROVIDER") && ActivePersonClass(store, user, day))
        return Reply::Text(std::to_string(user) + "^" + PersonName(store, user));
    const std::string dflt = LocationRule(store, location, "QBWVOK DEFAULT PROVIDER", "");
    if (!dflt.empty() && IsWholeNumber(dflt)) {
        const std::int64_t provider = std::stoll(dflt);
        return Reply::Text(std::to_string(provider) + "^" + PersonName(store, provider));
    }
    return Reply::Text("0^");
}

Reply IsProvider(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t user = NumberParam(request, 0);
    const bool yes = HoldsKey(store, user, "PROVIDER") && ActivePersonClass(store, user, DayParam(request, 1, clock));
    return Reply::Text(yes ? "1" : "0");
}

Reply IsUsrProvider(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t user = NumberParam(request, 0);
    return Reply::Text(ActivePersonClass(store, user, DayParam(request, 1, clock)) ? "1" : "0");
}

// days before ^ days after today for the encounter appointment list: the user's own
// ("QBWTPD1 ENC RANGE" of the user), else the division's or the system's.
std::string EncounterRange(Store& store, const Session& session, bool systemOnly) {
    std::vector<std::string> entities =
        systemOnly ? std::vector<std::string>{"DIV." + session.Division, "SYS"}
                   : ParamEntities(SessionUser(session), session.Division);
    return ParamValue(store, entities, "QBWTPD1 ENC RANGE").value_or("0^0");
}

Reply UserRange(const Request&, Session& session, Store& store) {
    return Reply::Text(EncounterRange(store, session, false));
}

Reply DefaultRange(const Request&, Session& session, Store& store) {
    return Reply::Text(EncounterRange(store, session, true));
}

Reply FutureDays(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBWTPD1 ENC FUTURE")
                           .value_or("0"));
}

}  // namespace

void RegisterEncounterProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWVOK GETSVC", VisitCategory);
    chart("QBWVOK ASKVOK", LocationFlag("QBWVOK ASKVOK", 1));
    chart("QBWVOK FORCE", LocationFlag("QBWVOK FORCE", 1));
    chart("QBWVOK ALWAYS CHECKOUT", LocationFlag("QBWVOK ALWAYS CHECKOUT", 0));
    chart("QBWVOK AUTO VISIT TYPE SELECT", LocationFlag("QBWVOK AUTO VISIT TYPE SELECT", 0));
    chart("QBWVOK1 NONCOUNT", LocationFlag("QBWVOK1 NONCOUNT", 0));
    chart("QBWVOK ISCLINIC", IsClinic);
    chart("QBWVOK ANYTIME", SystemFlag("QBWVOK ANYTIME", "0"));
    chart("QBWVOK GAFOK", SystemFlag("QBWVOK GAFOK", "0"));
    chart("QBWVOK MHTESTOK", SystemFlag("QBWVOK MHTESTOK", "0"));
    chart("QBWVOK GAFURL", SystemFlag("QBWVOK GAFURL", ""));
    chart("QBWVOK MHCLINIC", MHClinic);
    chart("QBWVOK MH TEST AUTHORIZED", MHTestAuthorized);
    chart("QBWVOK CXNOSHOW", CancelOrNoShow);
    chart("QBWVOK HASVISIT", chart.Dated(HasVisit));
    chart("QBWVOK ACTIVE PROV", chart.Dated(ActiveProvider));
    chart("QBWVOK SCSEL", chart.Dated(Conditions));
    chart("QBWVOK SCDIS", chart.Dated(RatedDisabilities));
    chart("QBWVOK GET DX TEXT", DiagnosisText);
    chart("DNX GET DEFAULT PROVIDER", chart.Dated(DefaultProvider));
    chart("DNX IS USER A PROVIDER?", chart.Dated(IsProvider));
    chart("DNX IS USER A USR PROVIDER", chart.Dated(IsUsrProvider));
    chart("QBWTPD1 GETEDATS", UserRange);
    chart("QBWTPD1 GETEFDAT", DefaultRange);
    chart("QBWTPD1 GETEAFL", FutureDays);
}

}  // namespace devserver
