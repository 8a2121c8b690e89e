// The encounter area: the location's rules for asking for encounter data (kept as the
// location's parameters, the system's where the location has none), the visit category a new
// visit takes, provider checks from the person class, the visit-related conditions from the
// patient's record, the user's range of days for the encounter appointment list, and vital signs
// (the range check, the store, and the latest measurements).
#include <cctype>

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


// ---- Vitals

struct VitalRange {
    const char* Code;
    const char* Unit;
    double Low, High;
};

// What a measurement may be, per type and unit (blood pressure: each of its two numbers).
constexpr VitalRange VitalRanges[] = {
    {"TMP", "F", 45, 120}, {"TMP", "C", 7, 49},   {"PU", "", 0, 300},   {"RS", "", 0, 100},
    {"BP", "", 0, 300},    {"HT", "IN", 10, 100}, {"HT", "CM", 25, 254}, {"WT", "LB", 0, 1500},
    {"WT", "KG", 0, 680},  {"PO2", "", 0, 100},   {"CVP", "", -13.6, 136}, {"CG", "IN", 1, 200},
    {"CG", "CM", 2.5, 508}, {"PN", "", 0, 10},
};

bool InRange(std::string code, std::string value, std::string unit) {
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (code == "PN" && value == "99") return true;
    auto number = [](const std::string& text, double& out) {
        if (text.empty() || text.size() > 12) return false;
        size_t points = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '.') ++points;
            else if (!(std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i == 0))) return false;
        }
        if (points > 1 || text == "-" || text == ".") return false;
        out = std::stod(text);
        return true;
    };
    for (const VitalRange& range : VitalRanges) {
        if (code != range.Code || unit != range.Unit) continue;
        if (code == "BP") {
            const size_t slash = value.find('/');
            if (slash == std::string::npos) return false;
            double systolic = 0, diastolic = 0;
            return number(value.substr(0, slash), systolic) && number(value.substr(slash + 1), diastolic) &&
                   systolic >= range.Low && systolic <= range.High && diastolic >= range.Low &&
                   diastolic <= range.High && diastolic < systolic;
        }
        double x = 0;
        if (code == "PN" && value.find('.') != std::string::npos) return false;
        return number(value, x) && x >= range.Low && x <= range.High;
    }
    return false;
}

// The chart reads temperature, pulse and respiration by their short codes.
std::string ReplyCode(const std::string& code) {
    if (code == "TMP") return "T";
    if (code == "PU") return "P";
    if (code == "RS") return "R";
    return code;
}

// The latest measurement of each type taken up to the time: ien ^ code ^ value ^ WQ time ^ unit.
Reply LatestVitalsUpTo(Store& store, std::int64_t dfn, const std::string& upTo) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT v.ien, v.code, v.value, v.taken_at, v.unit FROM vital_measurement v WHERE v.dfn = ?1"
             " AND v.taken_at <= ?2 AND v.ien = (SELECT w.ien FROM vital_measurement w WHERE w.dfn = v.dfn"
             " AND w.code = v.code AND w.taken_at <= ?2 ORDER BY w.taken_at DESC, w.ien DESC LIMIT 1)"
             " ORDER BY v.code",
             {dfn, upTo}))
        lines.push_back(Value(row, 0) + "^" + ReplyCode(Value(row, 1)) + "^" + Value(row, 2) + "^" +
                        StoreToWQ(Value(row, 3)) + "^" + Value(row, 4));
    return Reply::Lines(lines);
}

// A time as the store compares it; a day alone means its end.
std::string UpToText(LocalTime time) {
    if (!time.HasTime) {
        time.Hour = 23, time.Minute = 59, time.Second = 59;
        time.HasTime = true;
    }
    return StoreTime(time);
}

// patient [^ date-time]: the latest of each type, or the latest taken up to that time.
Reply Vitals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string at = OptionalLiteral(request, 1);
    return LatestVitalsUpTo(store, dfn, UpToText(at.empty() ? clock.Now() : WQParam(request, 1)));
}

// patient ^ note: the latest of each type up to the end of the note's day.
Reply NoteVitals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t note = NumberParam(request, 1);
    auto written = store.QueryValue("SELECT written_at FROM document WHERE ien = ?1 AND dfn = ?2", {note, dfn});
    if (!written) return Reply::Lines({});
    std::optional<LocalTime> day = ParseStoreTime(*written);
    if (!day) return Reply::Lines({});
    day->HasTime = false;
    return LatestVitalsUpTo(store, dfn, UpToText(*day));
}

// code ^ value ^ unit: "1" when the value lies in the type's range for the unit.
Reply RateCheck(const Request& request, Session&, Store&) {
    return Reply::Text(InRange(OptionalLiteral(request, 0), OptionalLiteral(request, 1), OptionalLiteral(request, 2))
                           ? "1" : "0");
}

// The store list: "VST^DT^" time, "VST^PT^" patient, "VST^HL^" location, then "VIT" lines
// (VIT ^ code ^^^ value ^ person ^ unit ^ time; a pain line has one more empty piece). All are
// checked before any is kept; a refusal is "-1" and "1^" type "^" reason "^" value. Stored: the
// number of measurements kept.
Reply StoreVitals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": the vitals must come as a list.");
    auto refuse = [](const std::string& code, const std::string& reason, const std::string& value) {
        return Reply::Lines({"-1", "1^" + code + "^" + reason + "^" + value});
    };
    std::vector<std::string> lines;
    for (const auto& [subscript, line] : request.Params[0].List) lines.push_back(line);
    if (lines.size() < 3 || lines[0].rfind("VST^DT^", 0) != 0 || lines[1].rfind("VST^PT^", 0) != 0 ||
        lines[2].rfind("VST^HL^", 0) != 0)
        return refuse("VST", "The list must begin with the visit's date, patient and location", "");
    const std::optional<LocalTime> taken = ParseWQ(Piece(lines[0], '^', 3));
    if (!taken || !taken->HasTime) return refuse("DT", "Invalid date/time", Piece(lines[0], '^', 3));
    if (StoreTime(*taken) > StoreTime(clock.Now())) return refuse("DT", "The date/time lies in the future", Piece(lines[0], '^', 3));
    const std::string dfnText = Piece(lines[1], '^', 3);
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) return refuse("PT", "Invalid patient", dfnText);
    const std::int64_t dfn = std::stoll(dfnText);
    RequireChartAccess(store, session, dfn, clock);
    const std::string locText = Piece(lines[2], '^', 3);
    if (!IsWholeNumber(locText) || locText.size() > 15 ||
        !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {std::stoll(locText)}))
        return refuse("HL", "Invalid location", locText);
    struct Row {
        std::string Code, Value, Unit;
        std::int64_t Person;
    };
    std::vector<Row> rows;
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string code = Piece(line, '^', 2);
        const std::string value = Piece(line, '^', 5);
        const bool pain = code == "PN";
        const std::string unit = pain ? "" : Piece(line, '^', 7);
        const std::string when = Piece(line, '^', pain ? 9 : 8);
        if (Piece(line, '^', 1) != "VIT" || !Piece(line, '^', 3).empty() || !Piece(line, '^', 4).empty() ||
            (pain && (!Piece(line, '^', 7).empty() || !Piece(line, '^', 8).empty())))
            return refuse(code, "Malformed vitals line", value);
        if (when != Piece(lines[0], '^', 3)) return refuse(code, "The date/time differs from the visit's", when);
        const std::string person = Piece(line, '^', 6);
        if (!IsWholeNumber(person) || person.size() > 15 ||
            !store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {std::stoll(person)}))
            return refuse(code, "Unknown person taking the measurement", person);
        if (!InRange(code, value, unit)) return refuse(code, "Out of range or unknown unit", value);
        rows.push_back({code, value, unit, std::stoll(person)});
    }
    for (const Row& row : rows)
        store.Execute("INSERT INTO vital_measurement (dfn, code, value, unit, taken_at, taken_by, location_ien)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {dfn, row.Code, row.Value, row.Unit, StoreTime(*taken), row.Person, std::stoll(locText)});
    return Reply::Text(std::to_string(rows.size()));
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
    chart("QBQQVI VITALS", chart.Dated(Vitals));
    chart("QBQQVI NOTEVIT", chart.Dated(NoteVitals));
    chart("QBQQVI2 VITALS RATE CHECK", RateCheck);
    chart("QBQQVI2 VITALS VAL & STORE", chart.Dated(StoreVitals));
}

}  // namespace devserver
