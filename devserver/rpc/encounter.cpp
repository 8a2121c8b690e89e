// The encounter area: the location's rules for asking for encounter data (kept as the
// location's parameters, the system's where the location has none), the visit category a new
// visit takes, provider checks from the person class, the visit-related conditions from the
// patient's record, the user's range of days for the encounter appointment list, and vital signs
// (the range check, the store, and the latest measurements).
#include <algorithm>
#include <cctype>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// A database NULL and a stored empty string both come back as "", so callers of this helper cannot
// tell the two apart; the tests on empty() below cover both cases.
std::string Value(const SqlRow& row, size_t column) { return row[column].value_or(""); }

// A note IEN that may be 0 or below (the current visit); 0 when it is no number.
std::int64_t SignedParam(const Request& request, size_t index) {
    // The sign is taken off before the digit test and put back at the end, so "-12" gives -12.
    // Callers treat every result of 0 or below alike, as an encounter not yet tied to a note.
    std::string text = OptionalLiteral(request, index);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    // Fifteen digits fit well inside 64 bits, whereas std::stoll throws on a number too long for
    // its type. The same length test stands before the conversions in ParseVisitString,
    // StoreVitals, SaveEncounter and HasCptCodes.
    if (!IsWholeNumber(text) || text.size() > 15) return 0;
    return negative ? -std::stoll(text) : std::stoll(text);
}

// A parameter of the location, else of the system; `fallback` when neither has one.
std::string LocationRule(Store& store, std::int64_t location, const std::string& name,
                         const std::string& fallback = "0") {
    // The order of the entities is the order of precedence: for location 12 the lookup names
    // "LOC.12" first and "SYS" second.
    return ParamValue(store, {"LOC." + std::to_string(location), "SYS"}, name).value_or(fallback);
}

std::string SystemValue(Store& store, const std::string& name, const std::string& fallback = "0") {
    return ParamValue(store, {"SYS"}, name).value_or(fallback);
}

// An unknown location gives "", which matches neither "W" nor "C", so VisitCategory and IsClinic
// treat it as an ordinary place that is no ward and no clinic.
std::string LocationKind(Store& store, std::int64_t location) {
    return store.QueryValue("SELECT kind FROM location WHERE ien = ?1", {location}).value_or("");
}

// A date parameter as "YYYY-MM-DD"; today for an empty one or 0.
std::string DayParam(const Request& request, size_t index, const HostNow& clock) {
    const std::string text = OptionalLiteral(request, index);
    // The parameter is parsed as a date only when it is neither empty nor "0". Dropping the time
    // afterwards matters because the callers compare the result as text with SQL date() values and
    // stored days.
    LocalTime day = text.empty() || text == "0" ? clock.Today() : WQParam(request, index);
    day.HasTime = false;
    return StoreTime(day);
}

// The person holds an active person class on that day.
bool ActivePersonClass(Store& store, std::int64_t person, const std::string& day) {
    // A class without a start date counts as held from the beginning. The inactive flag is the
    // account's present state and has no date, so an account that is inactive now fails for past
    // days too.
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
    // An empty flag is refused as well; only the two literal values pass.
    if (inpatient != "0" && inpatient != "1")
        throw ParamError(request.Name + ": the inpatient flag must be 1 or 0.");
    // The order of the tests decides the result. "E" is kept even on a ward, and a ward outranks
    // the inpatient flag. Asked with "A": a ward gives "H", a clinic with flag 1 gives "I", a
    // clinic with flag 0 gives "A"; an empty category ends as "A" too.
    if (initial == "E") return Reply::Text("E");
    const std::string kind = LocationKind(store, location);
    if (kind == "W") return Reply::Text("H");
    if (inpatient == "1") return Reply::Text("I");
    return Reply::Text(initial.empty() ? "A" : initial);
}

// The rules of a location that are plain flags (and the mode of asking, a number 0 to 7).
Handler LocationFlag(const char* name, size_t locationIndex) {
    // The handler keeps the pointer, not a copy of the text, so the name must outlive the table;
    // the registrations pass string literals. The location's place in the request differs between
    // procedures, which is why its index is passed in.
    return [name, locationIndex](const Request& request, Session&, Store& store) {
        return Reply::Text(LocationRule(store, OptionalNumberParam(request, locationIndex), name));
    };
}

Reply IsClinic(const Request& request, Session&, Store& store) {
    return Reply::Text(LocationKind(store, OptionalNumberParam(request, 0)) == "C" ? "1" : "0");
}

Handler SystemFlag(const char* name, const char* fallback) {
    // The fallback is chosen per procedure: a switch falls back to "0", while the one registered
    // with "" answers with empty text when the system has no value.
    return [name, fallback](const Request&, Session&, Store& store) {
        return Reply::Text(SystemValue(store, name, fallback));
    };
}

Reply MHClinic(const Request& request, Session&, Store& store) {
    return Reply::Text(LocationRule(store, OptionalNumberParam(request, 0), "QBWVOK MHCLINIC"));
}

// test name ^ user: providers may give the tests.
Reply MHTestAuthorized(const Request& request, Session& session, Store& store) {
    // The test's name has to be present but does not influence the answer, which rests on the
    // user's key alone.
    if (OptionalLiteral(request, 0).empty()) throw ParamError(request.Name + ": the test must be named.");
    const std::int64_t user = OptionalNumberParam(request, 1);
    // User 0, which also stands for a parameter left out, means the user of the session.
    return Reply::Text(HoldsKey(store, user != 0 ? user : SessionUser(session), "PROVIDER") ? "1" : "0");
}

// "0" for the visit of a note that was cancelled or missed; the demo's notes all belong to
// visits that took place, and an encounter not yet tied to a note (0) has no appointment.
Reply CancelOrNoShow(const Request& request, Session&, Store& store) {
    const std::int64_t note = SignedParam(request, 0);
    // SignedParam turns text that is no number into 0, so such input is answered like an encounter
    // without a note. Past this point the note is positive, and only one found in the document
    // table gets "1".
    if (note <= 0) return Reply::Text("1");
    const bool known = store.QueryValue("SELECT 1 FROM document WHERE ien = ?1", {note}).has_value();
    return Reply::Text(known ? "1" : "0");
}

// note ^ patient ^ location ^ date: 1 when the note's encounter is filed, or the patient has an
// appointment, a stay or filed encounter data at the location that day.
Reply HasVisit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 1);
    // The chart check comes before the first query about the patient, so a refused user learns
    // nothing about visits. The other handlers here that take a patient keep the same order.
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t location = OptionalNumberParam(request, 2);
    const std::string day = DayParam(request, 3, clock);
    // One row from any of the four branches is enough. A stay counts on both of its end days and
    // on those between: admitted on the 3rd and discharged on the 5th, it covers the 3rd, 4th and
    // 5th. A stay without a discharge date is still open and has no upper limit.
    const bool seen =
        store.QueryValue("SELECT 1 FROM appointment WHERE dfn = ?1 AND clinic_ien = ?2 AND date(at) = ?3"
                         " UNION ALL SELECT 1 FROM admission WHERE dfn = ?1 AND ward_ien = ?2"
                         " AND date(admitted_at) <= ?3 AND (discharged_at IS NULL OR date(discharged_at) >= ?3)"
                         " UNION ALL SELECT 1 FROM encounter_visit WHERE dfn = ?1 AND location_ien = ?2"
                         " AND date(visit_at) = ?3 UNION ALL SELECT 1 FROM encounter_note WHERE note_ien = ?4",
                         {dfn, location, day, SignedParam(request, 0)})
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
    // A patient who is missing from the table is treated like one without service connection; this
    // handler raises no error for it.
    const bool sc = store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1 AND service_connected = 1", {dfn})
                        .has_value();
    // The last day of eligibility still counts, since expires is compared with >=.
    const bool cv = store.QueryValue("SELECT 1 FROM combat_service WHERE dfn = ?1 AND expires >= ?2", {dfn, day})
                        .has_value();
    // the groups in the host's order; the exposures are asked as the store lists them
    const char* const names[9] = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHD", "CL"};
    // The groups carry no names in the reply, so their position alone tells them apart and the
    // order of the array is part of the format. A service-connected patient with one AO exposure
    // and nothing else gets "1^0;1^0;0^0;0^0;0^0;0^0;0^0;0^0;0^0".
    std::string groups;
    for (int group = 1; group <= 9; ++group) {
        if (group > 1) groups += ";";
        // Groups count from 1 while names counts from 0, so group 7 is names[6], "CV". SC and CV
        // were worked out above from their own tables; the rest are looked up by name among the
        // exposures. CV is the one group whose default is 1 when it is asked.
        if (group == 1)
            groups += sc ? "1^0" : "0^0";
        else if (group == 7)
            groups += cv ? "1^1" : "0^0";
        else
            groups += store.QueryValue("SELECT 1 FROM encounter_exposure WHERE dfn = ?1 AND condition = ?2",
                                       {dfn, std::string(names[group - 1])})
                              .has_value()
                          ? "1^0"
                          : "0^0";
    }
    return Reply::Text(groups);
}

// The patient's service connection and rated disabilities as lines of text.
Reply RatedDisabilities(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // The loop yields one line per patient row, so an empty list after it means that the patient
    // does not exist. A service-connected patient without a stored percentage is shown with 0%.
    for (const SqlRow& row :
         store.Query("SELECT service_connected, sc_percent FROM patient WHERE dfn = ?1", {dfn})) {
        if (Value(row, 0) == "1")
            lines.push_back("Service Connected: " + (Value(row, 1).empty() ? std::string("0") : Value(row, 1)) + "%");
        else
            lines.push_back("Service Connected: NO");
    }
    if (lines.empty()) throw ParamError(request.Name + ": no such patient.");
    // This line is fixed text and is not looked up; it follows the service connection line for
    // each patient found.
    lines.push_back("Rated Disabilities: NONE STATED");
    return Reply::Lines(lines);
}

// narrative ^ code: the narrative, else the code.
Reply DiagnosisText(const Request& request, Session&, Store&) {
    const std::string narrative = OptionalLiteral(request, 0);
    return Reply::Text(narrative.empty() ? OptionalLiteral(request, 1) : narrative);
}

// A person without an account gives "", so a caller that joins IEN and name answers with the IEN
// and an empty second piece.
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
    // The key and an active person class on the asked day are both needed before the user is
    // offered. Failing either one leads on to the location's parameter, not to an error.
    if (HoldsKey(store, user, "PROVIDER") && ActivePersonClass(store, user, day))
        return Reply::Text(std::to_string(user) + "^" + PersonName(store, user));
    const std::string dflt = LocationRule(store, location, "QBWVOK DEFAULT PROVIDER", "");
    // The parameter is free text, so a value that is no whole number is passed over and the reply
    // falls through to "0^".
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

// Tests the person class alone, as ActiveProvider does. A user with an active class but without
// the PROVIDER key is therefore "1" here and "0" in IsProvider.
Reply IsUsrProvider(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t user = NumberParam(request, 0);
    return Reply::Text(ActivePersonClass(store, user, DayParam(request, 1, clock)) ? "1" : "0");
}

// days before ^ days after today for the encounter appointment list: the user's own
// ("QBWTPD1 ENC RANGE" of the user), else the division's or the system's.
std::string EncounterRange(Store& store, const Session& session, bool systemOnly) {
    // Leaving the user out of the entities is what separates the default from the user's own
    // range: with it in the list, a personal setting would hide the value of the division or
    // system. With no value anywhere, "0^0" narrows the list to today.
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
    // Upper case, because InRange raises the caller's unit before comparing. An empty unit means
    // the type takes none, so a value sent with a unit then matches no entry.
    const char* Unit;
    // Both limits are themselves allowed values.
    double Low, High;
};

// What a measurement may be, per type and unit (blood pressure: each of its two numbers).
constexpr VitalRange VitalRanges[] = {
    {"TMP", "F", 45, 120}, {"TMP", "C", 7, 49},   {"PU", "", 0, 300},   {"RS", "", 0, 100},
    {"BP", "", 0, 300},    {"HT", "IN", 10, 100}, {"HT", "CM", 25, 254}, {"WT", "LB", 0, 1500},
    {"WT", "KG", 0, 680},  {"PO2", "", 0, 100},   {"CVP", "", -13.6, 136}, {"CG", "IN", 1, 200},
    {"CG", "CM", 2.5, 508}, {"PN", "", 0, 10},
};

// The unit is changed in place, so the parameters are taken by value and the caller's text stays
// as it was. Only the unit is raised to upper case; the type code must match exactly, so "tmp" is
// unknown.
bool InRange(std::string code, std::string value, std::string unit) {
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // 99 lies above the table's limit of 10 for pain, so it has to be accepted before the table is
    // searched. It passes whatever the unit.
    if (code == "PN" && value == "99") return true;
    // std::stod alone is too generous: it reads "98abc" as 98 and also accepts "1e2" or "nan". The
    // scan admits only digits, points and a minus in first place, and the count limits the points
    // to one.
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
    // Type and unit together select the entry, and each pair occurs once in the table, so the
    // first match decides. A temperature of 98.6 passes with "F" (45 to 120) and fails with "C" (7
    // to 49). A pair without an entry ends at the false below the loop.
    for (const VitalRange& range : VitalRanges) {
        if (code != range.Code || unit != range.Unit) continue;
        if (code == "BP") {
            // "120/80" is split at its first slash and both halves must lie in the range, with the
            // second strictly lower: "80/80" is refused. A second slash lands in the right half,
            // where the digit scan rejects it.
            const size_t slash = value.find('/');
            if (slash == std::string::npos) return false;
            double systolic = 0, diastolic = 0;
            return number(value.substr(0, slash), systolic) && number(value.substr(slash + 1), diastolic) &&
                   systolic >= range.Low && systolic <= range.High && diastolic >= range.Low &&
                   diastolic <= range.High && diastolic < systolic;
        }
        double x = 0;
        // Pain is given in whole numbers, so "5.5" is refused although it lies between 0 and 10.
        if (code == "PN" && value.find('.') != std::string::npos) return false;
        return number(value, x) && x >= range.Low && x <= range.High;
    }
    return false;
}

// The chart reads temperature, pulse and respiration by their short codes.
std::string ReplyCode(const std::string& code) {
    // Only replies use the short codes. The store keeps TMP, PU and RS, which are also the codes
    // the range table knows, so a query or a check must use the long ones.
    if (code == "TMP") return "T";
    if (code == "PU") return "P";
    if (code == "RS") return "R";
    return code;
}

// The latest measurement of each type taken up to the time: ien ^ code ^ value ^ WQ time ^ unit.
Reply LatestVitalsUpTo(Store& store, std::int64_t dfn, const std::string& upTo) {
    std::vector<std::string> lines;
    // The inner query picks one measurement per type, and the outer row is kept only if it is that
    // one. When two of a type share the same time, the higher IEN wins, so a type cannot appear
    // twice. Times are compared as text, which works because the store's format runs from year
    // down to second.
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
    // A bare day is a shorter text than any time on that day and would sort before all of them, so
    // the day's own measurements would be missed. Setting 23:59:59 includes them.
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
    // Without a time the limit is the present moment, so a measurement stored with a later time is
    // left out.
    return LatestVitalsUpTo(store, dfn, UpToText(at.empty() ? clock.Now() : WQParam(request, 1)));
}

// patient ^ note: the latest of each type up to the end of the note's day.
Reply NoteVitals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t note = NumberParam(request, 1);
    // The note must belong to the patient given: the number of another patient's note finds no row
    // and leads to an empty list, just like an unknown note.
    auto written = store.QueryValue("SELECT written_at FROM document WHERE ien = ?1 AND dfn = ?2", {note, dfn});
    if (!written) return Reply::Lines({});
    std::optional<LocalTime> day = ParseStoreTime(*written);
    if (!day) return Reply::Lines({});
    // Dropping the time makes UpToText extend the limit to the end of the day. For a note written
    // at 09:00, a measurement taken at 15:00 on the same day is thus still included.
    day->HasTime = false;
    return LatestVitalsUpTo(store, dfn, UpToText(*day));
}

// code ^ value ^ unit: "1" when the value lies in the type's range for the unit.
Reply RateCheck(const Request& request, Session&, Store&) {
    // StoreVitals applies the same function to each line, so the ranges are kept in one place. A
    // pain value goes with an empty unit; with any other unit only 99 passes.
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
    // A refusal is an ordinary reply of two lines, not an error of the call, so the client can
    // show which type was refused and why. Only a parameter that is no list, or a failing chart
    // check, leaves by exception.
    auto refuse = [](const std::string& code, const std::string& reason, const std::string& value) {
        return Reply::Lines({"-1", "1^" + code + "^" + reason + "^" + value});
    };
    // The subscripts are dropped and the lines are then addressed by position: 0 to 2 are the
    // visit's date, patient and location in exactly that order, and measurements start at 3.
    std::vector<std::string> lines;
    for (const auto& [subscript, line] : request.Params[0].List) lines.push_back(line);
    if (lines.size() < 3 || lines[0].rfind("VST^DT^", 0) != 0 || lines[1].rfind("VST^PT^", 0) != 0 ||
        lines[2].rfind("VST^HL^", 0) != 0)
        return refuse("VST", "The list must begin with the visit's date, patient and location", "");
    const std::optional<LocalTime> taken = ParseWQ(Piece(lines[0], '^', 3));
    // A day without a time of day is refused, because the time stored with each measurement
    // decides later which one is the latest.
    if (!taken || !taken->HasTime) return refuse("DT", "Invalid date/time", Piece(lines[0], '^', 3));
    // Both times are in the store's format, so comparing the texts compares the moments. A time
    // equal to the present one is accepted.
    if (StoreTime(*taken) > StoreTime(clock.Now())) return refuse("DT", "The date/time lies in the future", Piece(lines[0], '^', 3));
    const std::string dfnText = Piece(lines[1], '^', 3);
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) return refuse("PT", "Invalid patient", dfnText);
    const std::int64_t dfn = std::stoll(dfnText);
    RequireChartAccess(store, session, dfn, clock);
    const std::string locText = Piece(lines[2], '^', 3);
    // The conditions are evaluated from left to right, so std::stoll runs only on text that has
    // passed the digit and length tests. The person of each measurement below is tested in the
    // same way.
    if (!IsWholeNumber(locText) || locText.size() > 15 ||
        !store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {std::stoll(locText)}))
        return refuse("HL", "Invalid location", locText);
    // A line that has passed its checks. Patient, time and location are the same for the whole
    // list and are added when the rows are written.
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
        // A weight line reads "VIT^WT^^^180^42^LB^" and then the time in piece 8. A pain line
        // reads "VIT^PN^^^3^42^^^" with the time in piece 9, so its unit is taken as empty and
        // pieces 7 and 8 must be blank.
        const std::string unit = pain ? "" : Piece(line, '^', 7);
        const std::string when = Piece(line, '^', pain ? 9 : 8);
        if (Piece(line, '^', 1) != "VIT" || !Piece(line, '^', 3).empty() || !Piece(line, '^', 4).empty() ||
            (pain && (!Piece(line, '^', 7).empty() || !Piece(line, '^', 8).empty())))
            return refuse(code, "Malformed vitals line", value);
        // The two times are compared as sent, so another spelling of the same moment is refused
        // too. After this test the time parsed from the first line holds for all the rows.
        if (when != Piece(lines[0], '^', 3)) return refuse(code, "The date/time differs from the visit's", when);
        const std::string person = Piece(line, '^', 6);
        if (!IsWholeNumber(person) || person.size() > 15 ||
            !store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {std::stoll(person)}))
            return refuse(code, "Unknown person taking the measurement", person);
        if (!InRange(code, value, unit)) return refuse(code, "Out of range or unknown unit", value);
        rows.push_back({code, value, unit, std::stoll(person)});
    }
    // Reached only when each line has passed. The unit is stored as it was sent, because InRange
    // raises the case of its own copy only.
    for (const Row& row : rows)
        store.Execute("INSERT INTO vital_measurement (dfn, code, value, unit, taken_at, taken_by, location_ien)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {dfn, row.Code, row.Value, row.Unit, StoreTime(*taken), row.Person, std::stoll(locText)});
    // A list with the three visit lines and no measurement is no error and answers "0".
    return Reply::Text(std::to_string(rows.size()));
}

// ---- The encounter store

using Lines = std::vector<std::string>;


// The counterpart of Piece: empty pieces keep their separators, so the positions stay right. {"a",
// "", "c"} becomes "a^^c", and 14 pieces give 13 separators even when the last ones are empty.
std::string Joined(const Lines& pieces) {
    std::string line;
    for (size_t i = 0; i < pieces.size(); ++i) line += (i > 0 ? "^" : "") + pieces[i];
    return line;
}

// A store time read back as the store keeps it, so that two spellings of one moment agree.
std::string NormalTime(const std::string& text) {
    // FindVisit compares times for equality as text, so a time taken from a document must first be
    // brought into the spelling the store writes. Text that cannot be parsed is passed on
    // unchanged.
    std::optional<LocalTime> time = ParseStoreTime(text);
    return time ? StoreTime(*time) : text;
}

// Together with the patient, these three values identify a visit. No IEN is held here, since a key
// may also describe a visit that has not been filed yet.
struct VisitKey {
    std::int64_t Location = 0;
    std::string At{};   // a store time
    std::string Category{};
};

// "location;WQ date-time;category"; nothing when the date is no WQ date.
std::optional<VisitKey> ParseVisitString(const std::string& text) {
    std::optional<LocalTime> at = ParseWQ(Piece(text, ';', 2));
    const std::string location = Piece(text, ';', 1);
    // The location is tested like any other IEN, but the category is taken as it stands, and an
    // empty one is possible. SaveEncounter can still replace all three values from its VST lines.
    if (!at || !IsWholeNumber(location) || location.size() > 15) return std::nullopt;
    return VisitKey{std::stoll(location), StoreTime(*at), Piece(text, ';', 3)};
}

// All four values must match exactly, so the same place and time under another category is a
// different visit. key.At must be a store time made by StoreTime or NormalTime, or read from the
// visit table itself.
std::optional<std::int64_t> FindVisit(Store& store, std::int64_t dfn, const VisitKey& key) {
    auto ien = store.QueryValue(
        "SELECT ien FROM encounter_visit WHERE dfn = ?1 AND location_ien = ?2 AND visit_at = ?3 AND category = ?4",
        {dfn, key.Location, key.At, key.Category});
    if (!ien) return std::nullopt;
    return std::stoll(*ien);
}

struct NoteVisitRow {
    std::int64_t Dfn = 0;
    // Empty when the document has no visit time, even if it has a location.
    std::optional<VisitKey> Key{};
};

// The note's patient and its own visit (none when the note names no visit).
NoteVisitRow NoteVisitOf(Store& store, const Session& session, std::int64_t note, const HostNow& clock) {
    auto rows = store.Query("SELECT dfn, location_ien, visit_at, visit_category FROM document WHERE ien = ?1", {note});
    if (rows.empty()) throw ParamError("There is no document " + std::to_string(note) + ".");
    NoteVisitRow result;
    // The patient comes from the document itself and not from the request, so the chart check
    // applies to the person the note is really about. It runs before the visit is handed to the
    // caller.
    result.Dfn = std::stoll(Value(rows[0], 0));
    RequireChartAccess(store, session, result.Dfn, clock);
    // The visit time decides whether there is a visit at all. A missing location becomes 0 and so
    // still gives std::stoll a number to read.
    if (!Value(rows[0], 2).empty())
        result.Key = VisitKey{std::stoll(Value(rows[0], 1).empty() ? "0" : Value(rows[0], 1)),
                              NormalTime(Value(rows[0], 2)), Value(rows[0], 3)};
    return result;
}

// The visit a note's encounter is filed under: its own visit of an inpatient stay, else the
// note's visit.
std::optional<std::int64_t> VisitOfNote(Store& store, const NoteVisitRow& note, std::int64_t noteIen) {
    // The link comes first because SaveEncounter may have filed the note under a location, time or
    // category that differs from the document's own. The search by the document's key serves notes
    // that have no link.
    if (auto linked = store.QueryValue("SELECT visit_ien FROM encounter_note WHERE note_ien = ?1", {noteIen}))
        return std::stoll(*linked);
    if (!note.Key) return std::nullopt;
    return FindVisit(store, note.Dfn, *note.Key);
}

const char* const ConditionNames[] = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHD", "CL"};

// HDR, VST and PRV lines, then each item followed by its comment line; the comment text also in
// piece 10, a health factor's reminder link in piece 11.
Lines EncounterLines(Store& store, std::int64_t dfn, const VisitKey& key, std::optional<std::int64_t> visit) {
    Lines lines;
    // a visit not filed yet is an inpatient's when its category is one of a stay
    std::string inpatient = key.Category == "H" || key.Category == "D" || key.Category == "I" ? "1" : "0";
    // The flag stored by SaveEncounter replaces the guess from the category. An "A" visit saved
    // with the inpatient flag therefore reads "1", although the category alone would give "0".
    if (visit) inpatient = store.QueryValue("SELECT inpatient FROM encounter_visit WHERE ien = ?1", {*visit}).value_or("0");
    const std::string wq = StoreToWQ(key.At);
    lines.push_back("HDR^" + inpatient + "^^" + std::to_string(key.Location) + ";" + wq + ";" + key.Category);
    lines.push_back("VST^DT^" + wq);
    lines.push_back("VST^PT^" + std::to_string(dfn));
    lines.push_back("VST^HL^" + std::to_string(key.Location));
    lines.push_back("VST^VC^" + key.Category);
    lines.push_back("VST^PS^" + inpatient);
    // For a visit not filed yet the reply ends after its six opening lines, from HDR to PS. The
    // lines below all come from rows that hang on the visit's IEN.
    if (!visit) return lines;
    // Only conditions with a stored answer get a line, so a missing line means unanswered and
    // differs from a "0". The order follows the array and not the store.
    for (const char* name : ConditionNames)
        if (auto answer = store.QueryValue("SELECT answer FROM encounter_condition WHERE visit_ien = ?1 AND name = ?2",
                                           {*visit, std::string(name)}))
            lines.push_back(std::string("VST^") + name + "^" + *answer);
    // The primary provider comes first. The IEN is in piece 2, the name in piece 5 and the primary
    // mark in piece 6, where SaveEncounter reads the mark back.
    for (const SqlRow& row : store.Query(
             "SELECT p.person_ien, u.name, p.is_primary FROM encounter_provider p JOIN user_account u ON u.ien ="
             " p.person_ien WHERE p.visit_ien = ?1 ORDER BY p.is_primary DESC, u.name",
             {*visit}))
        lines.push_back("PRV^" + Value(row, 0) + "^^^" + Value(row, 1) + "^" + (Value(row, 2) == "1" ? "1" : ""));
    // Counted across all kinds and not restarted for each, so a number names one comment line in
    // the whole reply.
    int seq = 0;
    for (const SqlRow& row : store.Query(
             "SELECT kind, code, category, narrative, value5, provider, value7, value8, modifiers, comment, reminder"
             " FROM encounter_entry WHERE visit_ien = ?1 ORDER BY CASE kind WHEN 'POV' THEN 1 WHEN 'CPT' THEN 2"
             " WHEN 'IMM' THEN 3 WHEN 'SK' THEN 4 WHEN 'PED' THEN 5 WHEN 'HF' THEN 6 ELSE 7 END, ien",
             {*visit})) {
        const std::string kind = Value(row, 0);
        Lines pieces{kind + "+"};
        // Piece 1 holds the kind, so columns 1 to 9 land in pieces 2 to 10. Piece 10 is the
        // comment's text here, while SaveEncounter expects in that piece the number of a COM line.
        for (size_t column = 1; column <= 9; ++column) pieces.push_back(Value(row, column));
        if (kind == "HF") pieces.push_back(Value(row, 10));
        lines.push_back(Joined(pieces));
        // Written even when the comment is empty, so items and comment lines stay in pairs.
        lines.push_back("COM^" + std::to_string(++seq) + "^" + Value(row, 9));
    }
    return lines;
}

// note, or note ^ patient ^ visit string.
Reply EncounterForNote(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t note = SignedParam(request, 0);
    // With a real note the patient and visit come from the document, and the other two parameters
    // are not read. They are needed only for an encounter that has no note yet.
    if (note > 0) {
        NoteVisitRow row = NoteVisitOf(store, session, note, clock);
        std::optional<std::int64_t> visit = VisitOfNote(store, row, note);
        if (visit) {
            // The key is read again from the visit found, because a linked visit may differ from
            // the one the document names; the reply has to describe the visit that holds the data.
            auto keyRow = store.Query("SELECT location_ien, visit_at, category FROM encounter_visit WHERE ien = ?1", {*visit});
            VisitKey key{std::stoll(Value(keyRow[0], 0)), Value(keyRow[0], 1), Value(keyRow[0], 2)};
            return Reply::Lines(EncounterLines(store, row.Dfn, key, visit));
        }
        // A note that names no visit and has no link gives an empty list, not an error. A visit
        // string that cannot be parsed is answered the same way further down.
        if (!row.Key) return Reply::Lines({});
        return Reply::Lines(EncounterLines(store, row.Dfn, *row.Key, std::nullopt));
    }
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<VisitKey> key = ParseVisitString(OptionalLiteral(request, 2));
    if (!key) return Reply::Lines({});
    return Reply::Lines(EncounterLines(store, dfn, *key, FindVisit(store, dfn, *key)));
}

// Resolves the visit along the same two paths as EncounterForNote, but answers with its IEN. "0"
// covers a visit not filed yet, a note without a visit and a visit string that cannot be read.
Reply VisitIen(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t note = SignedParam(request, 0);
    std::optional<std::int64_t> visit;
    if (note > 0) {
        NoteVisitRow row = NoteVisitOf(store, session, note, clock);
        visit = VisitOfNote(store, row, note);
    } else {
        const std::int64_t dfn = NumberParam(request, 1);
        RequireChartAccess(store, session, dfn, clock);
        if (std::optional<VisitKey> key = ParseVisitString(OptionalLiteral(request, 2))) visit = FindVisit(store, dfn, *key);
    }
    return Reply::Text(visit ? std::to_string(*visit) : "0");
}

// visit string ^ patient: the visit's encounter data goes.
Reply DeleteEncounter(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The patient is the second parameter here and the visit string the first, the reverse of the
    // order in the two handlers above.
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<VisitKey> key = ParseVisitString(OptionalLiteral(request, 0));
    if (!key) throw ParamError(request.Name + ": \"" + OptionalLiteral(request, 0) + "\" is not a visit.");
    // A visit that is not filed leaves nothing to delete and is answered with "1" as well, so
    // repeating the call does no harm. Only a string that is no visit raises an error.
    if (std::optional<std::int64_t> visit = FindVisit(store, dfn, *key))
        store.Execute("DELETE FROM encounter_visit WHERE ien = ?1", {*visit});
    return Reply::Text("1");
}

// An item line split just far enough to sort it: the kind without its sign, then "+" or "-". The
// whole line is kept because its pieces are read later, when the entry is looked up.
struct SaveItem {
    std::string Kind, Sign, Line;
};

// One save: the visit's values, providers ("PRV-" removes one), changed conditions, and the
// items, "-" lines before "+" lines; comment lines by their sequence numbers ("@" clears).
Reply SaveEncounter(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": the encounter must come as a list.");
    const std::int64_t note = OptionalNumberParam(request, 1);
    std::string header, date, dfnText, location, category, parent, outside;
    std::map<std::string, std::string> comments;
    Lines providers;
    std::vector<std::pair<std::string, std::string>> conditions;
    std::vector<SaveItem> items;
    // This pass only collects. Providers, conditions and comments may thus come in any order
    // around the items, and a line that fails here is refused before anything has been written.
    for (const auto& [subscript, line] : request.Params[0].List) {
        const std::string head = Piece(line, '^', 1);
        if (head == "HDR") header = line;
        else if (head == "VST") {
            // A name not listed below is skipped without an error. "PS" is one of these: the
            // inpatient flag is taken from piece 2 of the header.
            const std::string name = Piece(line, '^', 2), value = Piece(line, '^', 3);
            if (name == "DT") date = value;
            else if (name == "PT") dfnText = value;
            else if (name == "HL") location = value;
            else if (name == "VC") category = value;
            else if (name == "PR") parent = value;
            else if (name == "OL") outside = value;
            else if (std::find(std::begin(ConditionNames), std::end(ConditionNames), name) != std::end(ConditionNames)) {
                if (value != "0" && value != "1") throw ParamError(request.Name + ": \"" + line + "\" is no answer.");
                conditions.emplace_back(name, value);
            }
        } else if (head == "PRV" || head == "PRV-") providers.push_back(line);
        else if (head == "COM") comments[Piece(line, '^', 2)] = line.substr(std::min(line.size(), head.size() + Piece(line, '^', 2).size() + 2));
        else {
            // An item must match a kind plus its sign exactly; "POV" without a sign is no
            // encounter line and stops the whole save.
            static const char* const kinds[] = {"POV", "CPT", "IMM", "SK", "PED", "HF", "XAM"};
            bool known = false;
            for (const char* kind : kinds)
                if (head == std::string(kind) + "+" || head == std::string(kind) + "-") {
                    items.push_back({kind, head.substr(head.size() - 1), line});
                    known = true;
                }
            if (!known) throw ParamError(request.Name + ": \"" + line + "\" is no encounter line.");
        }
    }
    if (header.empty()) throw ParamError(request.Name + ": the list must begin with its HDR line.");
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) throw ParamError(request.Name + ": no patient.");
    const std::int64_t dfn = std::stoll(dfnText);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<VisitKey> key = ParseVisitString(Piece(header, '^', 4));
    if (!key) throw ParamError(request.Name + ": \"" + header + "\" names no visit.");
    // The header's visit string is the starting point and the VST lines override it piece by
    // piece. This has to be finished before FindVisit below, since the final key decides which
    // visit is updated or created.
    if (!date.empty()) {
        std::optional<LocalTime> at = ParseWQ(date);
        if (!at) throw ParamError(request.Name + ": \"" + date + "\" is no date.");
        key->At = StoreTime(*at);
    }
    // Unlike the date, a location that is no whole number raises no error; the header's location
    // then stays.
    if (IsWholeNumber(location) && location.size() <= 15) key->Location = std::stoll(location);
    if (!category.empty()) key->Category = category;

    // All writes of the save fall between here and the Commit at the end. The provider checks
    // below can still throw, and they then leave the function without reaching the Commit.
    Store::Transaction transaction(store);
    // An existing visit with the same key is reused, so saving twice does not create a second one.
    // After an insert the same search fetches the new IEN, which all the rows below need.
    std::optional<std::int64_t> visit = FindVisit(store, dfn, *key);
    if (!visit) {
        store.Execute("INSERT INTO encounter_visit (dfn, location_ien, visit_at, category) VALUES (?1, ?2, ?3, ?4)",
                      {dfn, key->Location, key->At, key->Category});
        visit = FindVisit(store, dfn, *key);
    }
    // The inpatient flag is rewritten by each save. Parent and outside location are changed only
    // when this save names them: otherwise NULL is bound and COALESCE keeps the stored value.
    store.Execute("UPDATE encounter_visit SET inpatient = ?2, parent_ien = COALESCE(?3, parent_ien),"
                  " outside_location = COALESCE(?4, outside_location) WHERE ien = ?1",
                  {*visit, Piece(header, '^', 2) == "1" ? 1 : 0,
                   IsWholeNumber(parent) && parent.size() <= 15 ? SqlValue(std::stoll(parent)) : SqlValue(),
                   outside.empty() ? SqlValue() : SqlValue(outside)});
    // This is the link VisitOfNote looks up first. Saving the note under another visit replaces
    // the former link.
    if (note > 0) store.Execute("INSERT OR REPLACE INTO encounter_note (note_ien, visit_ien) VALUES (?1, ?2)", {note, *visit});
    // Lines take effect in the order of the list, so when two lines concern the same person, the
    // later one decides.
    for (const std::string& line : providers) {
        const std::string ien = Piece(line, '^', 2);
        if (!IsWholeNumber(ien) || ien.size() > 15) throw ParamError(request.Name + ": \"" + line + "\" names no provider.");
        const std::int64_t person = std::stoll(ien);
        if (Piece(line, '^', 1) == "PRV-") {
            store.Execute("DELETE FROM encounter_provider WHERE visit_ien = ?1 AND person_ien = ?2", {*visit, person});
            continue;
        }
        if (!store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {person}))
            throw ParamError(request.Name + ": there is no person " + ien + ".");
        const bool primary = Piece(line, '^', 6) == "1";
        // The mark is cleared for the whole visit before it is set, which leaves one primary
        // provider at most. If A is primary and B is sent with "1" in piece 6, A drops to 0 and B
        // gets 1. Sending A again without the mark removes it from A.
        if (primary) store.Execute("UPDATE encounter_provider SET is_primary = 0 WHERE visit_ien = ?1", {*visit});
        store.Execute("INSERT INTO encounter_provider (visit_ien, person_ien, is_primary) VALUES (?1, ?2, ?3)"
                      " ON CONFLICT (visit_ien, person_ien) DO UPDATE SET is_primary = excluded.is_primary",
                      {*visit, person, primary ? 1 : 0});
    }
    // Only the conditions sent are written; an answer stored earlier for another condition stays.
    for (const auto& [name, answer] : conditions)
        store.Execute("INSERT OR REPLACE INTO encounter_condition (visit_ien, name, answer) VALUES (?1, ?2, ?3)",
                      {*visit, name, std::stoll(answer)});
    // deletions first, so that an entry filed again in the same save survives
    for (const char* sign : {"-", "+"})
        for (const SaveItem& item : items) {
            if (item.Sign != sign) continue;
            const std::string& line = item.Line;
            const std::string code = Piece(line, '^', 2), cat = Piece(line, '^', 3), narrative = Piece(line, '^', 4);
            // CPT entries are matched more strictly: piece 5, provider and modifiers must agree
            // too. A CPT line whose piece 5 changed from 1 to 2 therefore finds nothing and is
            // added as a new entry, while the same change on another kind updates the existing
            // one. An empty narrative matches any stored one.
            const bool cpt = item.Kind == "CPT";
            std::optional<std::string> found = store.QueryValue(
                "SELECT ien FROM encounter_entry WHERE visit_ien = ?1 AND kind = ?2 AND code = ?3 AND category = ?4"
                " AND (narrative = ?5 OR ?5 = '') AND (?6 = 0 OR (value5 = ?7 AND provider = ?8 AND modifiers = ?9))"
                " ORDER BY ien LIMIT 1",
                {*visit, item.Kind, code, cat, narrative, cpt ? 1 : 0, Piece(line, '^', 5), Piece(line, '^', 6),
                 Piece(line, '^', 9)});
            if (item.Sign == "-") {
                // One "-" line removes one entry, the matching one with the lowest IEN. If nothing
                // matches, the line is passed over.
                if (found) store.Execute("DELETE FROM encounter_entry WHERE ien = ?1", {std::stoll(*found)});
                continue;
            }
            const std::string seq = Piece(line, '^', 10);
            // Three cases must stay apart: no value means that the save says nothing about the
            // comment, an empty text comes from "@" and clears it, and any other text replaces it.
            // A sequence number without a COM line counts as the first case.
            std::optional<std::string> comment;
            if (!seq.empty() && comments.count(seq)) comment = comments[seq] == "@" ? std::string() : comments[seq];
            if (found) {
                // Narrative and comment survive when the line leaves them out, but the other
                // fields are overwritten even with empty text, so a "+" line must carry them in
                // full.
                store.Execute("UPDATE encounter_entry SET narrative = CASE WHEN ?2 = '' THEN narrative ELSE ?2 END,"
                              " value5 = ?3, provider = ?4, value7 = ?5, value8 = ?6, modifiers = ?7,"
                              " comment = COALESCE(?8, comment), reminder = ?9 WHERE ien = ?1",
                              {std::stoll(*found), narrative, Piece(line, '^', 5), Piece(line, '^', 6),
                               Piece(line, '^', 7), Piece(line, '^', 8), Piece(line, '^', 9),
                               comment ? SqlValue(*comment) : SqlValue(), Piece(line, '^', 11)});
            } else {
                // A new entry without a comment line gets an empty text, since there is no earlier
                // comment to keep.
                store.Execute("INSERT INTO encounter_entry (visit_ien, kind, code, category, narrative, value5, provider,"
                              " value7, value8, modifiers, comment, reminder) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
                              " ?10, ?11, ?12)",
                              {*visit, item.Kind, code, cat, narrative, Piece(line, '^', 5), Piece(line, '^', 6),
                               Piece(line, '^', 7), Piece(line, '^', 8), Piece(line, '^', 9), comment.value_or(""),
                               item.Kind == "HF" ? Piece(line, '^', 11) : std::string()});
            }
        }
    transaction.Commit();
    return Reply::Text("1");
}

// "IEN;ZKQXIMM(" and the like: "=1" when filing the item files a CPT code.
Reply HasCptCodes(const Request& request, Session&, Store& store) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": the items must come as a list.");
    // The root is compared as a whole, with its opening parenthesis, and translated into the kind
    // the item table uses. POV and CPT are not among these roots.
    const std::pair<const char*, const char*> roots[] = {
        {"ZKQXIMM(", "IMM"}, {"ZKQXSK(", "SK"}, {"ZKQXEDT(", "PED"}, {"ZKQXHF(", "HF"}, {"ZKQXEXAM(", "XAM"}};
    Lines lines;
    for (const auto& [subscript, text] : request.Params[0].List) {
        const std::string ien = Piece(text, ';', 1), root = Piece(text, ';', 2);
        std::string kind;
        // A root that matches none of the pairs leaves the kind empty, and the item is answered
        // with "=0" without a query.
        for (const auto& [r, k] : roots)
            if (root == r) kind = k;
        bool cpt = false;
        if (!kind.empty() && IsWholeNumber(ien) && ien.size() <= 15)
            cpt = store.QueryValue("SELECT 1 FROM encounter_item_type WHERE kind = ?1 AND ien = ?2 AND has_cpt = 1",
                                   {kind, std::stoll(ien)}).has_value();
        // Each item gets one line that begins with its own text, in the order of the request:
        // "17;ZKQXHF(" comes back as "17;ZKQXHF(=1" or "17;ZKQXHF(=0".
        lines.push_back(text + "=" + (cpt ? "1" : "0"));
    }
    return Reply::Lines(lines);
}

// location [^ date]: a header line, then "^" section lines each followed by its code lines.
Handler EncounterForm(const char* kind) {
    return [kind](const Request& request, Session&, Store& store) {
        const std::int64_t location = OptionalNumberParam(request, 0);
        // Made a std::string so that the comparisons below look at the text; comparing the bare
        // pointer with a literal would compare addresses.
        const std::string k = kind;
        // The header line is there even for an unknown location, with an empty name, so the reply
        // has at least one line.
        Lines lines{std::to_string(location) + "^" +
                    store.QueryValue("SELECT name FROM location WHERE ien = ?1", {location}).value_or("")};
        for (const SqlRow& section : store.Query(
                 "SELECT ien, name FROM encounter_form_section WHERE location_ien = ?1 AND kind = ?2 ORDER BY seq, ien",
                 {location, k})) {
            lines.push_back("^" + Value(section, 1));
            for (const SqlRow& code : store.Query(
                     "SELECT code, text, default_modifiers FROM encounter_form_code WHERE section_ien = ?1 ORDER BY seq",
                     {std::stoll(Value(section, 0))})) {
                // The layouts differ by kind. For "PROC", ten separators after the text put the
                // default modifiers in piece 12, and one more closes the line. "DIAG" gets three
                // empty pieces after its text, and the other kinds end with the text itself.
                if (k == "PROC")
                    lines.push_back(Value(code, 0) + "^" + Value(code, 1) + std::string(10, '^') + Value(code, 2) + "^");
                else if (k == "DIAG")
                    lines.push_back(Value(code, 0) + "^" + Value(code, 1) + "^^^");
                else
                    lines.push_back(Value(code, 0) + "^" + Value(code, 1));
            }
        }
        return Reply::Lines(lines);
    };
}

// patient ^ date: a count, then the active problems: IEN ^ text ^ ICD code, piece 13 "#" for an
// inactive ICD code or "$" for an inactive SNOMED CT code, piece 14 the SNOMED CT code. With the
// site's billing switch on also piece 5 the SC mark, 10 the day the code ends and 11 "#".
Reply ActiveProblems(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // Without a row for the site the optional is empty and does not equal "1", so billing counts
    // as switched off.
    const bool billing = store.QueryValue("SELECT enabled FROM billing_site WHERE id = 1") == "1";
    Lines lines;
    for (const SqlRow& row : store.Query(
             "SELECT ien, narrative, icd_code, icd_active, sct_code, sct_active FROM problem WHERE dfn = ?1"
             " AND status = 'A' ORDER BY ien",
             {dfn})) {
        // Index n is piece n + 1. All 14 are laid out from the start, so pieces left empty still
        // hold their place in the joined line.
        Lines pieces(14);
        pieces[0] = Value(row, 0);
        pieces[1] = Value(row, 1);
        pieces[2] = Value(row, 2);
        // "#" the ICD code is not active, "$" the SNOMED CT code, "#$" neither
        pieces[12] = std::string(Value(row, 3) == "0" ? "#" : "") + (Value(row, 5) == "0" ? "$" : "");
        pieces[13] = Value(row, 4);
        if (billing) {
            // the billing notes: "(exposures)" after the text, the SC mark, the code's end and "#"
            const auto notes = store.Query(
                "SELECT b.sc_mark, b.exposures, (SELECT MIN(t.inactive_from) FROM lexicon_term t WHERE"
                " t.code = ?2 AND t.code_system LIKE 'ICD%') FROM problem_billing b WHERE b.problem_ien = ?1",
                {std::stoll(Value(row, 0)), Value(row, 2)});
            // A problem without billing notes keeps its plain text, and pieces 5 and 10 stay
            // empty. With notes, exposures "AO" turn the text "Asthma" into "Asthma (AO)". The end
            // day is the earliest one found among the ICD terms with that code.
            if (!notes.empty()) {
                if (!Value(notes[0], 1).empty()) pieces[1] += " (" + Value(notes[0], 1) + ")";
                pieces[4] = Value(notes[0], 0);
                pieces[9] = StoreToWQ(Value(notes[0], 2));
            }
            // Depends on the billing switch but not on a billing row. With billing on, an inactive
            // ICD code is thus marked twice, in piece 11 and in piece 13.
            if (Value(row, 3) == "0") pieces[10] = "#";
        }
        lines.push_back(Joined(pieces));
    }
    if (lines.empty()) return Reply::Lines({});
    // The count goes in front once the number of lines is known and does not count itself: two
    // problems give three lines. Without problems the reply is an empty list, not a "0".
    lines.insert(lines.begin(), std::to_string(lines.size()));
    return Reply::Lines(lines);
}

Reply Modifier(const Request& request, Session&, Store& store) {
    const std::int64_t ien = NumberParam(request, 0);
    auto rows = store.Query("SELECT ien, name, code FROM cpt_modifier WHERE ien = ?1", {ien});
    // An unknown modifier is answered with empty text and not with an error.
    if (rows.empty()) return Reply::Text("");
    return Reply::Text(Value(rows[0], 0) + "^" + Value(rows[0], 1) + "^" + Value(rows[0], 2));
}

Reply CptModifiers(const Request& request, Session&, Store& store) {
    Lines lines;
    // The order is the one stored with the CPT code, so the same modifier can stand at a different
    // place for another code.
    for (const SqlRow& row : store.Query(
             "SELECT m.ien, m.name, m.code FROM cpt_code_modifier c JOIN cpt_modifier m ON m.ien = c.modifier_ien"
             " WHERE c.cpt_code = ?1 ORDER BY c.seq",
             {OptionalLiteral(request, 0)}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1) + "^" + Value(row, 2));
    return Reply::Lines(lines);
}

// file ^ field ^ "1": code ^ text.
Reply SetOfCodes(const Request& request, Session&, Store& store) {
    Lines lines;
    for (const SqlRow& row : store.Query("SELECT code, text FROM encounter_code_set WHERE file = ?1 AND field = ?2"
                                         " ORDER BY seq", {OptionalLiteral(request, 0), OptionalLiteral(request, 1)}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

Reply HistoricalLocations(const Request&, Session&, Store& store) {
    Lines lines;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM historical_location ORDER BY ien"))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

// All items of a kind: IEN ^ name (health factors: ^ F or C ^ category IEN).
Handler ItemTypes(const char* kind) {
    return [kind](const Request&, Session&, Store& store) {
        Lines lines;
        // All kinds share one table and differ only by this column, so the text given at
        // registration must be spelled as the table has it.
        for (const SqlRow& row : store.Query(
                 "SELECT ien, name, hf_kind, category_ien FROM encounter_item_type WHERE kind = ?1 ORDER BY name",
                 {std::string(kind)})) {
            std::string line = Value(row, 0) + "^" + Value(row, 1);
            if (std::string(kind) == "HF") line += "^" + Value(row, 2) + "^" + Value(row, 3);
            lines.push_back(line);
        }
        return Reply::Lines(lines);
    };
}

// location ^ type 1-5: type ^ IEN ^ name of each item the location excludes.
Reply ExcludedItems(const Request& request, Session&, Store& store) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    const std::int64_t type = NumberParam(request, 1);
    // The position in this array is the type number of the request: 1 is IMM, 4 is HF and 5 is
    // XAM. Changing the order would change the meaning of the numbers sent by clients.
    static const char* const kinds[] = {"IMM", "SK", "PED", "HF", "XAM"};
    // Must come before the array is used below, where type - 1 would otherwise reach outside its
    // five entries.
    if (type < 1 || type > 5) throw ParamError(request.Name + ": the type must be 1 to 5.");
    Lines lines;
    // The left join keeps an exclusion whose item is not in the item table; its line then ends
    // with an empty name.
    for (const SqlRow& row : store.Query(
             "SELECT e.item_ien, COALESCE(t.name, '') FROM encounter_exclusion e LEFT JOIN encounter_item_type t ON"
             " t.kind = e.kind AND t.ien = e.item_ien WHERE e.location_ien = ?1 AND e.kind = ?2 ORDER BY e.item_ien",
             {location, std::string(kinds[type - 1])}))
        lines.push_back(std::to_string(type) + "^" + Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

}  // namespace

void RegisterEncounterProcedures(RpcTable& table, const HostOptions& options) {
    // Handlers that need the present time take a clock as a fourth parameter and go through Dated,
    // which fits them to the common form. The others are passed directly.
    const ChartProcedures chart(table, options);
    chart("QBWVOK GETSVC", VisitCategory);
    // The name stands here twice with two roles: first as the procedure, then as the parameter
    // looked up for the location. The index is 1 for this one and the next, and 0 for the rest,
    // following each procedure's order of parameters.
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
    chart("QBWVOK SAVE", chart.Dated(SaveEncounter));
    chart("QBWVOK VOK4NOTE", chart.Dated(EncounterForNote));
    chart("QBWVOK GET VISIT", chart.Dated(VisitIen));
    chart("QBWVOK DELETE", chart.Dated(DeleteEncounter));
    chart("QBWVOK HASCPT", HasCptCodes);
    // One handler serves all eight form procedures; the kind given here selects the sections and,
    // for "PROC" and "DIAG", the layout of the code lines.
    chart("QBWVOK DIAG", EncounterForm("DIAG"));
    chart("QBWVOK VISIT", EncounterForm("VISIT"));
    chart("QBWVOK PROC", EncounterForm("PROC"));
    chart("QBWVOK IMM", EncounterForm("IMM"));
    chart("QBWVOK SK", EncounterForm("SK"));
    chart("QBWVOK PED", EncounterForm("PED"));
    chart("QBWVOK HF", EncounterForm("HF"));
    chart("QBWVOK XAM", EncounterForm("XAM"));
    chart("QBWVOK ACTPROB", chart.Dated(ActiveProblems));
    chart("QBWVOK GETMOD", Modifier);
    chart("QBWVOK CPTMODS", CptModifiers);
    chart("QBWVOK GET SET OF CODES", SetOfCodes);
    chart("QBQQKY GET HIST LOCATIONS", HistoricalLocations);
    chart("QBWVOK GET IMMUNIZATION TYPE", ItemTypes("IMM"));
    chart("QBWVOK GET SKIN TEST TYPE", ItemTypes("SK"));
    chart("QBWVOK GET EDUCATION TOPICS", ItemTypes("PED"));
    chart("QBWVOK GET HEALTH FACTORS TY", ItemTypes("HF"));
    chart("QBWVOK GET EXAM TYPE", ItemTypes("XAM"));
    chart("QBWVOK GET EXCLUDED", ExcludedItems);
}

}  // namespace devserver
