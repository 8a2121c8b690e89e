// The session area's procedures about patients: the lists patient selection draws from and their
// default source, long-list paging of patients, persons, places and devices, the patient record
// the chart loads, the sensitive-record check, record flags, combat service, notices, other sites
// and primary care. Every procedure that reads a patient's chart checks first that the user may.
#include <algorithm>
#include <cctype>
#include <array>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// The user's default list source, as "code^ien^range". An entry is filed either under a weekday
// name, for a clinic that applies on that day, or under "1" for the everyday source; DefaultSource
// tries them in that order.
constexpr const char* SourceParam = "QBQPT LIST SOURCE";
// Holds a single DFN: SelectPatient overwrites it when a chart is opened and TopPatients reads it
// back.
constexpr const char* LastPatientParam = "QBWPT LAST PATIENT";
// Sent in place of a birth date, an identifier or its last four digits when Masks says so. The
// patient's name and DFN are still sent, so the user can pick the record and be shown its warning.
constexpr const char* Masked = "*SENSITIVE*";

// A NULL column reads as an empty string, so the reply lines built below keep their pieces in
// place even when a column has no value.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }


// A patient who must exist, else a ParamError.
std::int64_t ExistingPatient(const Request& request, size_t index, Store& store) {
    // Checks existence and not chart access. The procedures that use this (SimilarPatients,
    // IdInfo) answer before the chart is open and hide identifiers through Masks instead.
    std::int64_t dfn = NumberParam(request, index);
    if (!store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1", {dfn}))
        throw ParamError(request.Name + ": there is no patient with the record number " + std::to_string(dfn) + ".");
    return dfn;
}

// The patient of parameter `index`, who must exist and whose chart the user may read.
std::int64_t ChartPatient(const Request& request, size_t index, Store& store, const Session& session,
                          const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, index);
    // The check comes before the DFN is handed back, so a caller cannot hold the number without
    // having passed it. Callers that then dereference FindPatient rely on this refusal of an
    // unknown patient.
    RequireChartAccess(store, session, dfn, clock);
    return dfn;
}

// Identifiers of a record the user may not open yet are hidden: a sensitive record until he has
// accepted its warning today, his own record always.
bool Masks(Store& store, const Session& session, std::int64_t dfn, const HostNow& clock) {
    // Both parts must hold. A status below 2 is not masked at all, whatever the chart check would
    // say; from 2 up the identifiers stay hidden until chart access is Allowed, so the same lookup
    // can give masked and then plain values on one day.
    return CheckSensitive(store, SessionUser(session), dfn).Status >= 2 &&
           CheckChartAccess(store, SessionUser(session), dfn, clock.Now()) != ChartAccess::Allowed;
}

// A personal list belongs to its owner alone; a shared team list to everyone.
void RequireOwnList(const Request& request, Store& store, const Session& session, std::int64_t team) {
    // COALESCE turns a missing owner into 0, so the two cases stay apart: no value means that no
    // list of kind L has this number, while "0" means a shared list without an owner. Primary-care
    // teams (kind P) are refused here as unknown, which is why ByTeam looks for them first.
    std::optional<std::string> owner = store.QueryValue(
        "SELECT COALESCE(owner_ien, 0) FROM team WHERE ien = ?1 AND kind = 'L'", {team});
    if (!owner) throw ParamError(request.Name + ": there is no such team.");
    if (*owner != "0" && *owner != session.User)
        throw ParamError(request.Name + ": this personal list belongs to another user.");
}

// Guards the procedures that search among all patients. A user with a restricted team must use the
// variants that stay within that team, such as the RPL lookups or ReadRestrictedList.
void RefuseRestricted(const Request& request, Store& store, const Session& session) {
    if (RestrictedTeam(store, SessionUser(session)))
        throw ParamError(request.Name + ": a user with a restricted patient list may look only within it.");
}

// ---- list sources ---------------------------------------------------------------------------

struct SavedSource {
    // M is a further code that can be stored: SavePtListDefaults writes it for the source
    // combination. It has no entry in SourceKinds, so the procedures that read a source treat it
    // on its own.
    std::string Code;    // P, T, S, C, CT, W, E
    // The provider, team, specialty, ward or clinic the code refers to; 0 for the combination,
    // which keeps its entries in a parameter of its own.
    std::int64_t Ien = 0;
    std::string Range;   // clinics: start;stop
};

// Gives the name under which a weekday clinic is filed. The spelling must match WeekdaysFromMonday
// exactly, because SavePtListDefaults writes with those names and DefaultSource reads with these.
std::string WeekdayName(const LocalTime& day) {
    static const std::array<const char*, 7> names = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                                     "THURSDAY", "FRIDAY", "SATURDAY"};
    // c_encoding counts from Sunday as 0 to Saturday as 6, so the names array must start with
    // Sunday. WeekdaysFromMonday starts a day later and cannot be indexed with this value.
    std::chrono::weekday weekday{std::chrono::sys_days(std::chrono::year_month_day(
        std::chrono::year(day.Year), std::chrono::month(static_cast<unsigned>(day.Month)),
        std::chrono::day(static_cast<unsigned>(day.Day))))};
    return names[weekday.c_encoding()];
}

// The user's default source: a clinic saved for today's weekday first, then the everyday one.
std::optional<SavedSource> DefaultSource(Store& store, const Session& session, const HostNow& clock) {
    // The user is the one entity asked, so a default source saved for a division or the whole
    // system would not be picked up here.
    const std::vector<std::string> own = {UserEntity(SessionUser(session))};
    // The weekday entry must be asked for first. If a user has clinic 12 under MONDAY and ward 5
    // under "1", the list opens with the clinic on Mondays and with the ward on the other days.
    std::optional<std::string> saved = ParamValue(store, own, SourceParam, WeekdayName(clock.Today()));
    if (!saved) saved = ParamValue(store, own, SourceParam, "1");
    if (!saved) return std::nullopt;
    // Piece counts from 1. A saved value such as "C^12^T-7;T" gives the code C, the IEN 12 and the
    // range "T-7;T"; for sources other than clinics the range is normally empty.
    SavedSource source{Piece(*saved, '^', 1), 0, Piece(*saved, '^', 3)};
    std::string ien = Piece(*saved, '^', 2);
    // A value without a usable number counts as no default source, and the test also guards the
    // stoll below. This is why the combination is saved as "M^0" and not as a bare "M".
    if (source.Code == "A" || !IsWholeNumber(ien)) return std::nullopt;
    source.Ien = std::stoll(ien);
    return source;
}

// NameSql does two jobs: it finds the entry's name for display and, by finding nothing, shows that
// the entry does not exist or is of another kind. Type is the word sent to the client and used in
// error messages.
struct SourceKind {
    const char* Type;
    const char* NameSql;
};

// The kind conditions matter because lists and primary-care teams share the team table, and
// clinics and wards share the location table: a ward's IEN saved under C finds no name. C and CT
// both mean a clinic and differ in how SaveDefaultSource files them.
const std::map<std::string, SourceKind>& SourceKinds() {
    static const std::map<std::string, SourceKind> kinds = {
        {"P", {"Provider", "SELECT name FROM user_account WHERE ien = ?1"}},
        {"T", {"Team/Personal", "SELECT name FROM team WHERE ien = ?1 AND kind = 'L'"}},
        {"S", {"Specialty", "SELECT name FROM specialty WHERE ien = ?1"}},
        {"C", {"Clinic", "SELECT name FROM location WHERE ien = ?1 AND kind = 'C'"}},
        {"CT", {"Clinic", "SELECT name FROM location WHERE ien = ?1 AND kind = 'C'"}},
        {"W", {"Ward", "SELECT name FROM location WHERE ien = ?1 AND kind = 'W'"}},
        {"E", {"Primary Care Team", "SELECT name FROM team WHERE ien = ?1 AND kind = 'P'"}},
    };
    return kinds;
}

// "ien^name^type" of the default source; nothing for a user who starts from all patients.
Reply DefaultListSource(const Request&, Session& session, Store& store, const HostNow& clock) {
    std::optional<SavedSource> source = DefaultSource(store, session, clock);
    // A user with a restricted list gets no default source even if one is saved, since that source
    // could reach patients outside the list.
    if (!source || RestrictedTeam(store, SessionUser(session))) return Reply::Lines({});
    // The combination has no single entry to name, so it is answered before the lookup in
    // SourceKinds, where its code would not be found.
    if (source->Code == "M") return Reply::Text("0^Combination^Combination");
    auto kind = SourceKinds().find(source->Code);
    if (kind == SourceKinds().end()) return Reply::Lines({});
    std::optional<std::string> name = store.QueryValue(kind->second.NameSql, {source->Ien});
    // The saved entry may have been deleted since, for example a personal list removed by
    // DeleteList. The user then starts as if no source were saved.
    if (!name) return Reply::Lines({});
    return Reply::Text(std::to_string(source->Ien) + "^" + *name + "^" + kind->second.Type);
}

Reply DefaultSourceLetter(const Request&, Session& session, Store& store, const HostNow& clock) {
    std::optional<SavedSource> source = DefaultSource(store, session, clock);
    // The first letter is enough for the client, so a weekday clinic saved as CT is reported as C.
    // With no saved source the reply is an empty text.
    return Reply::Text(source ? source->Code.substr(0, 1) : "");
}

// "code^ien^range^display" (the range for clinics only), or "A" for all patients.
Reply SaveDefaultSource(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& item = LiteralParam(request, 0);
    const std::string entity = UserEntity(SessionUser(session));
    const std::string code = Piece(item, '^', 1);
    // "All patients" is stored as the absence of a source: the parameter is cleared and
    // DefaultSource then returns nothing.
    if (code == "A") {
        ClearParam(store, entity, SourceParam);
        return Reply::Text("1");
    }
    // The combination (M) is not in the table and is refused here; it can be chosen through
    // SavePtListDefaults.
    auto kind = SourceKinds().find(code);
    if (kind == SourceKinds().end())
        throw ParamError("QBWPT SAVDFLT: the list source must be P, T, S, C, CT, W, E or A.");
    std::string ien = Piece(item, '^', 2);
    // The number test must stand first: it keeps stoll from throwing its own exception on text
    // that is no number. NameSql then checks both that the entry exists and that it is of the
    // right kind.
    if (!IsWholeNumber(ien) || !store.QueryValue(kind->second.NameSql, {std::stoll(ien)}))
        throw ParamError("QBWPT SAVDFLT: there is no such " + std::string(kind->second.Type) + ".");
    // T entries can be personal, so existing is not enough: a list that belongs to another user is
    // refused before it is saved.
    if (code == "T") RequireOwnList(request, store, session, std::stoll(ien));
    std::string range = Piece(item, '^', 3);
    // True for both C and CT. The code was found in SourceKinds, so it is not empty and has a
    // first character.
    if (code[0] == 'C') {
        if (range.find(';') == std::string::npos)
            throw ParamError("QBWPT SAVDFLT: a clinic needs a date range \"start;stop\".");
        // Both ends are read now so that a bad range is refused at saving. The text itself is what
        // gets stored: "T-7;T" stays relative and covers the week up to the day on which the list
        // is opened.
        for (const std::string& end : {Piece(range, ';', 1), Piece(range, ';', 2)})
            if (!ReadDateText(end, clock.Now()))
                throw ParamError("QBWPT SAVDFLT: \"" + end + "\" is not a date.");
    }
    Store::Transaction transaction(store);
    // A CT clinic is filed under today's weekday and leaves the other entries alone, so a user
    // builds up a weekly plan by saving a clinic on each day.
    if (code == "CT") {
        SetParam(store, entity, SourceParam, WeekdayName(clock.Today()), item);
    } else {
        // The parameter is cleared before the everyday source is set because DefaultSource prefers
        // a weekday entry: one left behind would hide the new source on its day.
        ClearParam(store, entity, SourceParam);
        SetParam(store, entity, SourceParam, "1", item);
    }
    transaction.Commit();
    return Reply::Text("1");
}

// Falls back to "A" when the user has saved no order. SavePtListDefaults writes the same
// parameter, and two procedure names are registered to this function.
Reply DefaultListSort(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, "QBQPT LIST ORDER").value_or("A"));
}

// Turns the first two columns of a query into "ien^name" lines and ignores the others. The order
// of the lines is the query's own, so the SQL must carry the ORDER BY.
std::vector<std::string> NameLines(Store& store, std::string_view sql, std::initializer_list<SqlValue> params) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(sql, params)) lines.push_back(Text(row, 0) + "^" + Text(row, 1));
    return lines;
}

// Which relation counts depends on whether the patient is on a ward: an inpatient belongs to the
// attending and the inpatient provider, an outpatient to the primary and the associate provider. A
// primary provider therefore does not see his patient here during a stay unless he also fills one
// of the inpatient roles. Patients who have died are left out.
std::vector<std::string> ProviderPatients(Store& store, std::int64_t provider) {
    return NameLines(store,
                     "SELECT dfn, name FROM patient WHERE died_at IS NULL AND ((ward_ien IS NOT NULL AND"
                     " (attending_ien = ?1 OR inpatient_provider_ien = ?1)) OR"
                     " (ward_ien IS NULL AND (pcp_ien = ?1 OR associate_ien = ?1))) ORDER BY name, dfn",
                     {provider});
}

// Takes the list as it was saved, with no condition on ward or death. It does not check who owns
// the list, so callers must run RequireOwnList or a similar test first.
std::vector<std::string> TeamPatients(Store& store, std::int64_t team) {
    return NameLines(store,
                     "SELECT p.dfn, p.name FROM team_patient t JOIN patient p ON p.dfn = t.dfn"
                     " WHERE t.team_ien = ?1 ORDER BY p.name, p.dfn",
                     {team});
}

// Membership comes from the patient's own primary_team_ien and not from team_patient, so a
// primary-care team passed to TeamPatients would not give the same result.
std::vector<std::string> PrimaryTeamPatients(Store& store, std::int64_t team) {
    return NameLines(store,
                     "SELECT dfn, name FROM patient WHERE primary_team_ien = ?1 AND died_at IS NULL"
                     " ORDER BY name, dfn",
                     {team});
}

// The ward condition limits this to patients now in a bed: a specialty that is still recorded for
// a patient without a ward does not put him on the list.
std::vector<std::string> SpecialtyPatients(Store& store, std::int64_t specialty) {
    return NameLines(store,
                     "SELECT dfn, name FROM patient WHERE specialty_ien = ?1 AND ward_ien IS NOT NULL"
                     " ORDER BY name, dfn",
                     {specialty});
}

// Builds its lines itself instead of using NameLines because a ward list carries the room and bed
// as a third piece.
std::vector<std::string> WardPatients(Store& store, std::int64_t ward) {
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT dfn, name, room_bed FROM patient WHERE ward_ien = ?1 ORDER BY name, dfn", {ward}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2));
    return lines;
}

// Appointments of the clinic on the days from `first` to `last`: DFN ^ name ^ clinic ^ time, and
// for a default list the clinic again at piece 9 and its IEN at piece 10.
std::vector<std::string> ClinicPatients(Store& store, std::int64_t clinic, const LocalTime& first,
                                        const LocalTime& last, bool asDefault) {
    // The range is half open and works on whole days: both ends lose their time and the end moves
    // to the day after `last`. From 3 to 5 March, appointments at or after 3 March and before 6
    // March are taken, so the whole of the 5th counts.
    LocalTime from = first, to = AddDays(last, 1);
    from.HasTime = to.HasTime = false;
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT p.dfn, p.name, l.name, a.at FROM appointment a JOIN patient p ON p.dfn = a.dfn"
             " JOIN location l ON l.ien = a.clinic_ien"
             " WHERE a.clinic_ien = ?1 AND a.at >= ?2 AND a.at < ?3 ORDER BY a.at, p.name",
             {clinic, StoreTime(from), StoreTime(to)})) {
        // One line per appointment, in order of time. A patient with two appointments in the range
        // appears twice.
        std::string line = Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + StoreToWQ(Text(row, 3));
        // The time is piece 4. Five carets after it put the clinic's name at piece 9 and its IEN
        // at piece 10; without a default list the four carets leave pieces 5 to 8 empty.
        line += asDefault ? "^^^^^" + Text(row, 2) + "^" + std::to_string(clinic) : "^^^^";
        lines.push_back(line);
    }
    return lines;
}

// Reads one end of a range, absolute or relative to now, and refuses the request when it is no
// date. CombinationPatients does not use it, because there a bad range should skip the clinic and
// not fail the whole list.
LocalTime RangeEnd(const std::string& text, const HostNow& clock, const std::string& name) {
    std::optional<LocalTime> day = ReadDateText(text, clock.Now());
    if (!day) throw ParamError(name + ": \"" + text + "\" is not a date.");
    return *day;
}

// Declared here because DefaultPatientList needs it, while its definition has to wait for the
// combination's own helpers further down.
std::vector<std::string> CombinationPatients(Store& store, const Session& session, const HostNow& clock);

// Runs the query that fits the saved code and returns its patients. The line shapes differ by
// source: wards add the room, clinics the appointment, and the combination has a layout of its
// own.
Reply DefaultPatientList(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::optional<SavedSource> source = DefaultSource(store, session, clock);
    if (!source) return Reply::Lines({});
    const std::string& code = source->Code;
    if (code == "P") return Reply::Lines(ProviderPatients(store, source->Ien));
    if (code == "T") {
        // Ownership is checked again on reading, because the list may have been deleted or changed
        // hands since it was saved as the default.
        RequireOwnList(request, store, session, source->Ien);
        return Reply::Lines(TeamPatients(store, source->Ien));
    }
    if (code == "S") return Reply::Lines(SpecialtyPatients(store, source->Ien));
    if (code == "W") return Reply::Lines(WardPatients(store, source->Ien));
    if (code == "E") return Reply::Lines(PrimaryTeamPatients(store, source->Ien));
    if (code == "M") return Reply::Lines(CombinationPatients(store, session, clock));
    // Reached for the clinic codes, C and CT. A clinic saved without a range is shown for today:
    // "T;T" means from today to today.
    std::string range = source->Range.empty() ? "T;T" : source->Range;
    return Reply::Lines(ClinicPatients(store, source->Ien, RangeEnd(Piece(range, ';', 1), clock, request.Name),
                                       RangeEnd(Piece(range, ';', 2), clock, request.Name), true));
}

Reply Specialties(const Request&, Session&, Store& store) {
    return Reply::Lines(NameLines(store, "SELECT ien, name FROM specialty ORDER BY name", {}));
}

// The team lists everyone may use, and the user's own personal lists.
Reply Teams(const Request&, Session& session, Store& store) {
    // A NULL owner marks a shared list. Personal lists of other users are left out here, and
    // RequireOwnList refuses them if their number is sent anyway.
    return Reply::Lines(NameLines(
        store, "SELECT ien, name FROM team WHERE kind = 'L' AND (owner_ien IS NULL OR owner_ien = ?1) ORDER BY name",
        {SessionUser(session)}));
}

Reply PrimaryCareTeams(const Request&, Session&, Store& store) {
    return Reply::Lines(NameLines(store, "SELECT ien, name FROM team WHERE kind = 'P' ORDER BY name", {}));
}

Reply Wards(const Request&, Session&, Store& store) {
    return Reply::Lines(
        NameLines(store, "SELECT ien, name FROM location WHERE kind = 'W' AND inactive = 0 ORDER BY name", {}));
}

// Reads the first parameter and checks it against the caller's SQL. The kind named in that SQL
// makes a ward's number fail in the clinic procedure and the other way round.
std::int64_t ExistingIn(const Request& request, Store& store, std::string_view sql, const char* what) {
    std::int64_t ien = NumberParam(request, 0);
    if (!store.QueryValue(sql, {ien})) throw ParamError(request.Name + ": there is no such " + what + ".");
    return ien;
}

Reply ByProvider(const Request& request, Session&, Store& store) {
    return Reply::Lines(ProviderPatients(
        store, ExistingIn(request, store, "SELECT 1 FROM user_account WHERE ien = ?1", "provider")));
}

// Accepts two kinds of team that keep their patients in different places: kind P through the
// patient's primary team, kind L through the saved list.
Reply ByTeam(const Request& request, Session& session, Store& store) {
    std::int64_t team = NumberParam(request, 0);
    // the user's primary-care teams are among her teams too (type P on the teams page)
    if (store.QueryValue("SELECT 1 FROM team WHERE ien = ?1 AND kind = 'P'", {team}))
        return Reply::Lines(PrimaryTeamPatients(store, team));
    // Refuses personal lists of other users, and also numbers that belong to no list at all.
    RequireOwnList(request, store, session, team);
    return Reply::Lines(TeamPatients(store, team));
}

Reply ByPrimaryTeam(const Request& request, Session&, Store& store) {
    return Reply::Lines(PrimaryTeamPatients(
        store, ExistingIn(request, store, "SELECT 1 FROM team WHERE ien = ?1 AND kind = 'P'", "primary-care team")));
}

Reply BySpecialty(const Request& request, Session&, Store& store) {
    return Reply::Lines(SpecialtyPatients(
        store, ExistingIn(request, store, "SELECT 1 FROM specialty WHERE ien = ?1", "specialty")));
}

Reply ByWard(const Request& request, Session&, Store& store) {
    return Reply::Lines(WardPatients(
        store, ExistingIn(request, store, "SELECT 1 FROM location WHERE ien = ?1 AND kind = 'W'", "ward")));
}

Reply ByClinic(const Request& request, Session&, Store& store, const HostNow& clock) {
    std::int64_t clinic =
        ExistingIn(request, store, "SELECT 1 FROM location WHERE ien = ?1 AND kind = 'C'", "clinic");
    LocalTime first = RangeEnd(LiteralParam(request, 1), clock, request.Name);
    LocalTime last = RangeEnd(LiteralParam(request, 2), clock, request.Name);
    // A range given backwards is accepted and turned round. Without the swap the query would ask
    // for times after the later day and before the earlier one and find nothing.
    if (DaysBetween(first, last) < 0) std::swap(first, last);
    return Reply::Lines(ClinicPatients(store, clinic, first, last, false));
}

// A fixed menu of "range^label" lines. The ranges have the "start;stop" form, relative to today,
// that SaveDefaultSource accepts for a clinic; the last entry is a choice without a pair of dates.
Reply ClinicRanges(const Request&, Session&, Store&) {
    return Reply::Lines({"T;T^Today", "T-1;T-1^Yesterday", "T+1;T+1^Tomorrow", "T-7;T^Past Week",
                         "T;T+7^Next Week", "T-14;T^Past 2 Weeks", "T-30;T^Past Month", "S^Date Range..."});
}

// Unlike the user's own range in ClinicUserRange, this setting is looked up through the user and
// the division of the session, with today to today as the fallback.
Reply DefaultClinicRange(const Request&, Session& session, Store& store) {
    return Reply::Text(
        ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBQPT DEFAULT CLINIC DATE RANGE")
            .value_or("T^T"));
}

// ---- patient selection defaults ----------------------------------------------------------

constexpr const char* ClinicDaysParam = "QBWTPP CLINIC DAYS";        // Monday^...^Sunday
// The two ends are joined by "^" here but by ";" inside a saved list source; SavePtListDefaults
// converts from one to the other.
constexpr const char* ClinicRangeParam = "QBWTPP CLINIC RANGE";      // T-30^T+7
// The fifth piece stays empty, so the last value is piece 6. SavePtListDefaults writes this layout
// and SourceDefaults returns it unchanged.
constexpr const char* SourceDefaultsParam = "QBWTPP SOURCE DEFAULTS";  // provider^specialty^team^ward^^tqwz
// In the order of the pieces of the clinic days parameter: index 0 goes with piece 1. The names
// must equal those WeekdayName returns.
constexpr std::array<const char*, 7> WeekdaysFromMonday = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY",
                                                           "FRIDAY", "SATURDAY", "SUNDAY"};

// Reads a setting of this user alone, with no fallback to the division or the system; `dflt` is
// returned when nothing is saved.
std::string OwnParam(Store& store, const Session& session, const char* name, const std::string& dflt) {
    return ParamValue(store, {UserEntity(SessionUser(session))}, name).value_or(dflt);
}

// Writes a number of days as a date relative to today: 0 gives "T", 7 gives "T+7" and -30 gives
// "T-30". The minus sign comes from the number itself, so it is not added in the text.
std::string RelativeDay(std::int64_t days) {
    if (days == 0) return "T";
    return days > 0 ? "T+" + std::to_string(days) : "T" + std::to_string(days);
}

// The `index`th "^" piece of a literal as a whole number; refused when it is none.
std::int64_t WholePiece(const Request& request, const std::string& text, int index) {
    std::string piece = Piece(text, '^', index);
    // An empty piece counts as 0, which the callers read as "none chosen"; it is not an error.
    if (piece.empty()) return 0;
    // The sign is set aside for the test only, and stoll then reads the whole piece: "-30" is
    // tested as "30" and returned as -30.
    bool negative = piece[0] == '-';
    if (!IsWholeNumber(negative ? piece.substr(1) : piece))
        throw ParamError(request.Name + ": \"" + piece + "\" is not a whole number.");
    return std::stoll(piece);
}

// Lets 0 pass because it stands for "no entry"; any other number must be found by the caller's
// SQL, which also fixes the kind of entry.
void RequireIn(const Request& request, Store& store, std::int64_t ien, std::string_view sql, const char* what) {
    if (ien != 0 && !store.QueryValue(sql, {ien})) throw ParamError(request.Name + ": there is no such " + what + ".");
}

Reply ClinicUserRange(const Request&, Session& session, Store& store) {
    return Reply::Text(OwnParam(store, session, ClinicRangeParam, "T^T"));
}

Reply ClinicWeekdays(const Request&, Session& session, Store& store) {
    // Seven zeros, Monday to Sunday: no clinic on any day.
    return Reply::Text(OwnParam(store, session, ClinicDaysParam, "0^0^0^0^0^0^0"));
}

Reply SourceDefaults(const Request&, Session& session, Store& store) {
    // Six pieces, like the value SavePtListDefaults stores, so the client can split the reply in
    // the same way before anything has been saved.
    return Reply::Text(OwnParam(store, session, SourceDefaultsParam, "0^0^0^0^0^0"));
}

// start^stop^monday^...^sunday^
Reply SaveClinicDefaults(const Request& request, Session& session, Store& store) {
    const std::string& item = LiteralParam(request, 0);
    const std::int64_t start = WholePiece(request, item, 1), stop = WholePiece(request, item, 2);
    // The bounds apply to both ends separately; the order of start and stop is not checked here.
    // Readers cope with a reversed range: CombinationPatients swaps the ends before it searches.
    if (start < -999 || start > 999 || stop < -999 || stop > 999)
        throw ParamError(request.Name + ": the clinic range lies within 999 days of today.");
    std::string days;
    // The clinics follow the two range pieces, so Monday is piece 3 and Sunday piece 9. For
    // example "-30^7^0^12^0^0^0^0^0^" gives the days "0^12^0^0^0^0^0", clinic 12 on Tuesdays, and
    // the range "T-30^T+7".
    for (int day = 0; day < 7; ++day) {
        std::int64_t clinic = WholePiece(request, item, day + 3);
        RequireIn(request, store, clinic, "SELECT 1 FROM location WHERE ien = ?1 AND kind = 'C'", "clinic");
        days += (day ? "^" : "") + std::to_string(clinic);
    }
    const std::string entity = UserEntity(SessionUser(session));
    // Range and days are saved together, after the clinics have been checked. Sources already
    // filed by weekday keep their old clinic and range until SavePtListDefaults builds them again.
    Store::Transaction transaction(store);
    SetParam(store, entity, ClinicRangeParam, "1", RelativeDay(start) + "^" + RelativeDay(stop));
    SetParam(store, entity, ClinicDaysParam, "1", days);
    transaction.Commit();
    return Reply::Text("1");
}

// source^sort^provider^specialty^team^ward^tqwz^: the defaults, and the source patient selection
// opens with (a clinic source by weekday, over the saved clinic range).
Reply SavePtListDefaults(const Request& request, Session& session, Store& store) {
    const std::string& item = LiteralParam(request, 0);
    const std::string source = Piece(item, '^', 1), sort = Piece(item, '^', 2);
    // The length test is needed because find looks for a substring: an empty text would be found
    // at position 0 and "ST" would be found too, although neither is a source.
    if (source.size() != 1 || std::string("PSTWCEM").find(source) == std::string::npos)
        throw ParamError(request.Name + ": the list source must be P, S, T, W, C, E or M.");
    if (sort.size() != 1 || std::string("ARPTS").find(sort) == std::string::npos)
        throw ParamError(request.Name + ": the sort must be A, R, P, T or S.");
    // The five numbers are read and checked whatever source was chosen, because they are stored as
    // defaults for later use as well.
    const std::int64_t provider = WholePiece(request, item, 3), specialty = WholePiece(request, item, 4),
                       team = WholePiece(request, item, 5), ward = WholePiece(request, item, 6),
                       tqwz = WholePiece(request, item, 7);
    RequireIn(request, store, provider, "SELECT 1 FROM user_account WHERE ien = ?1", "provider");
    RequireIn(request, store, specialty, "SELECT 1 FROM specialty WHERE ien = ?1", "specialty");
    RequireIn(request, store, ward, "SELECT 1 FROM location WHERE ien = ?1 AND kind = 'W'", "ward");
    RequireIn(request, store, tqwz, "SELECT 1 FROM team WHERE ien = ?1 AND kind = 'P'", "primary-care team");
    // Lists may belong to someone, so the team goes through the ownership check instead of a plain
    // search for the number.
    if (team != 0) RequireOwnList(request, store, session, team);
    const std::string entity = UserEntity(SessionUser(session));
    Store::Transaction transaction(store);
    // The double caret leaves piece 5 empty, in keeping with the layout of SourceDefaultsParam.
    SetParam(store, entity, SourceDefaultsParam, "1",
             std::to_string(provider) + "^" + std::to_string(specialty) + "^" + std::to_string(team) + "^" +
                 std::to_string(ward) + "^^" + std::to_string(tqwz));
    SetParam(store, entity, "QBQPT LIST ORDER", "1", sort);
    // Earlier sources go first. A clinic left under a weekday would otherwise win over the new
    // everyday source on that day.
    ClearParam(store, entity, SourceParam);
    // Stays 0 for C and M, which are handled separately below, and when the chosen source has no
    // entry. In that last case no source is saved and the user starts without a default list.
    std::int64_t chosen = 0;
    switch (source[0]) {
        case 'P': chosen = provider; break;
        case 'S': chosen = specialty; break;
        case 'T': chosen = team; break;
        case 'W': chosen = ward; break;
        case 'E': chosen = tqwz; break;
        default: break;
    }
    if (source == "C") {
        const std::string range = OwnParam(store, session, ClinicRangeParam, "T^T");
        const std::string days = OwnParam(store, session, ClinicDaysParam, "");
        // Files one source for each weekday that has a clinic. With the days "0^12^0^0^0^0^0" and
        // the range "T-30^T+7" this saves "C^12^T-30;T+7" under TUESDAY and nothing for the other
        // days.
        for (int day = 0; day < 7; ++day) {
            std::string clinic = Piece(days, '^', day + 1);
            if (IsWholeNumber(clinic) && clinic != "0")
                SetParam(store, entity, SourceParam, WeekdaysFromMonday[day],
                         "C^" + clinic + "^" + Piece(range, '^', 1) + ";" + Piece(range, '^', 2));
        }
    } else if (source == "M") {
        // The 0 fills the place of the IEN, because DefaultSource rejects a value whose second
        // piece is not a whole number.
        SetParam(store, entity, SourceParam, "1", "M^0");
    } else if (chosen != 0) {
        SetParam(store, entity, SourceParam, "1", source + "^" + std::to_string(chosen));
    }
    transaction.Commit();
    return Reply::Text("1");
}

// ---- personal lists ------------------------------------------------------------------------

constexpr const char* ListVisibilityParam = "QBWTPP LIST VISIBILITY";  // by list IEN, 0 or 1

// A personal list the user owns; shared team lists and other users' lists are refused.
std::int64_t OwnedList(const Request& request, const std::string& ien, Store& store, const Session& session) {
    // Stricter than RequireOwnList: a shared list may be read by everyone but has owner 0, so here
    // it fails the comparison with the user's number. The procedures that change or delete a list
    // go through this function.
    if (!IsWholeNumber(ien)) throw ParamError(request.Name + ": \"" + ien + "\" is no list.");
    std::optional<std::string> owner =
        store.QueryValue("SELECT COALESCE(owner_ien, 0) FROM team WHERE ien = ?1 AND kind = 'L'", {std::stoll(ien)});
    if (!owner) throw ParamError(request.Name + ": there is no such list.");
    if (*owner != std::to_string(SessionUser(session)))
        throw ParamError(request.Name + ": only its owner may change or delete a personal list.");
    return std::stoll(ien);
}

std::string ListLine(Store& store, const Session& session, std::int64_t ien, const std::string& name) {
    // Visibility is kept per user and per list, not in the team row. A list without an entry
    // counts as visible.
    std::string visibility =
        ParamValue(store, {UserEntity(SessionUser(session))}, ListVisibilityParam, std::to_string(ien)).value_or("1");
    // Seven carets after the name put the visibility at piece 9.
    return std::to_string(ien) + "^" + name + "^^^^^^^" + visibility;
}

// The user's own lists: IEN ^ name ^ ... ^ visibility (piece 9).
Reply PersonalLists(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM team WHERE kind = 'L' AND owner_ien = ?1 ORDER BY name",
                                         {SessionUser(session)}))
        lines.push_back(ListLine(store, session, std::stoll(Text(row, 0)), Text(row, 1)));
    return Reply::Lines(lines);
}

// name, visibility: the new list's line, or "^reason" when the name is refused.
Reply NewList(const Request& request, Session& session, Store& store) {
    std::string name = LiteralParam(request, 0);
    // Anything but "0" means visible, the same reading SaveList uses.
    const std::string visibility = LiteralParam(request, 1) == "0" ? "0" : "1";
    // A refused name is answered with "^reason" and not with an error, so the client can show the
    // text and ask again. The cast to unsigned char is needed because isalpha has undefined
    // behaviour for negative char values.
    if (name.size() < 3 || name.size() > 30 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return Reply::Text("^The name must be 3 to 30 characters and begin with a letter.");
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ')
            return Reply::Text("^The name may hold only letters, digits and spaces.");
        // The name is stored in capitals. Changing it here, before the search below, makes "Night
        // shift" clash with an existing "NIGHT SHIFT".
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Searches the whole team table, so a name is also refused when a shared team, a primary-care
    // team or another user's list has it.
    if (store.QueryValue("SELECT 1 FROM team WHERE name = ?1", {name}))
        return Reply::Text("^There is already a list or team with that name.");
    Store::Transaction transaction(store);
    // The new number is one above the highest in the table, or 1 when the table is empty. It must
    // be taken over all kinds of team, since they share the numbering.
    std::int64_t ien = std::stoll(store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM team").value_or("1"));
    store.Execute("INSERT INTO team (ien, name, kind, owner_ien) VALUES (?1, ?2, 'L', ?3)",
                  {ien, name, SessionUser(session)});
    SetParam(store, UserEntity(SessionUser(session)), ListVisibilityParam, std::to_string(ien), visibility);
    transaction.Commit();
    return Reply::Text(ListLine(store, session, ien, name));
}

// Sources and combinations that still name the list are not touched: DefaultListSource and
// GetCombination look up the name when they run and leave out an entry that has none.
Reply DeleteList(const Request& request, Session& session, Store& store) {
    const std::int64_t ien = OwnedList(request, LiteralParam(request, 0), store, session);
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM team WHERE ien = ?1", {ien});
    // The visibility entry is filed under the list's number, so it is removed along with the list
    // and in the same transaction.
    ClearParam(store, UserEntity(SessionUser(session)), ListVisibilityParam, std::to_string(ien));
    transaction.Commit();
    return Reply::Text("1");
}

// lines (DFN in piece 1), list IEN, visibility: the list's patients become the lines'.
Reply SaveList(const Request& request, Session& session, Store& store) {
    // Checked first because the code below reaches into Params[0] directly, without the tests a
    // helper such as LiteralParam could make.
    if (request.Params.size() < 3) throw ParamError(request.Name + ": the lines, the list and its visibility.");
    const std::int64_t ien = OwnedList(request, LiteralParam(request, 1), store, session);
    // The patients are collected and checked before anything is written. One unknown DFN refuses
    // the request and leaves the list as it was.
    std::vector<std::int64_t> patients;
    for (const auto& [subscript, line] : request.Params[0].List) {
        std::string dfn = Piece(line, '^', 1);
        if (dfn.empty()) continue;  // the placeholder line
        if (!IsWholeNumber(dfn) || !store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1", {std::stoll(dfn)}))
            throw ParamError(request.Name + ": there is no patient " + dfn + ".");
        patients.push_back(std::stoll(dfn));
    }
    Store::Transaction transaction(store);
    // The saved lines replace the old members entirely, so a request without any DFN empties the
    // list. The deletion and the inserts share one transaction, so the list is not left half
    // filled.
    store.Execute("DELETE FROM team_patient WHERE team_ien = ?1", {ien});
    for (std::int64_t dfn : patients)
        store.Execute("INSERT OR IGNORE INTO team_patient (team_ien, dfn) VALUES (?1, ?2)", {ien, dfn});
    SetParam(store, UserEntity(SessionUser(session)), ListVisibilityParam, std::to_string(ien),
             LiteralParam(request, 2) == "0" ? "0" : "1");
    transaction.Commit();
    return Reply::Text("1");
}

// ---- teams ---------------------------------------------------------------------------------

constexpr const char* OpenTeamParam = "QBWTPT OPEN TEAM";  // SYS, by team IEN: users may join and leave

// A system-wide switch for each team. A team without an entry is closed, and so is one with a
// value other than "Y".
bool OpenTeam(Store& store, std::int64_t team) {
    return ParamValue(store, {"SYS"}, OpenTeamParam, std::to_string(team)).value_or("") == "Y";
}

// IEN ^ name ^ type ^^^^ may-leave: the shared team lists the user is on, and his primary-care teams
// (type P, never left here).
std::vector<std::string> MemberTeams(Store& store, const Session& session) {
    std::vector<std::string> lines;
    // The owner condition keeps personal lists out, even if the user is entered as a member of
    // one; TeamsAndLists adds his own lists itself.
    for (const SqlRow& row : store.Query(
             "SELECT t.ien, t.name, t.kind FROM team t JOIN team_member m ON m.team_ien = t.ien"
             " WHERE m.user_ien = ?1 AND t.owner_ien IS NULL ORDER BY t.name",
             {SessionUser(session)})) {
        const std::int64_t ien = std::stoll(Text(row, 0));
        const bool list = Text(row, 2) == "L";
        // Four carets after the type put the may-leave flag at piece 7, where LeaveTeam reads it.
        // A team that is not a list gets N without its switch being read.
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + (list ? "TM" : "P") + "^^^^" +
                        (list && OpenTeam(store, ien) ? "Y" : "N"));
    }
    return lines;
}

Reply UsersTeams(const Request&, Session& session, Store& store) { return Reply::Lines(MemberTeams(store, session)); }

Reply TeamsAndLists(const Request&, Session& session, Store& store) {
    // The shared teams come first, then the user's own lists with type PL. The flag is N for
    // those: a list is deleted, not left.
    std::vector<std::string> lines = MemberTeams(store, session);
    for (const SqlRow& row : store.Query("SELECT ien, name FROM team WHERE kind = 'L' AND owner_ien = ?1 ORDER BY name",
                                         {SessionUser(session)}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^PL^^^^N");
    return Reply::Lines(lines);
}

Reply UsersTqwzTeams(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    // The same teams appear in MemberTeams with type P; here they carry type E, the code under
    // which a source of this kind is saved.
    for (const SqlRow& row : store.Query(
             "SELECT t.ien, t.name FROM team t JOIN team_member m ON m.team_ien = t.ien"
             " WHERE m.user_ien = ?1 AND t.kind = 'P' ORDER BY t.name",
             {SessionUser(session)}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^E^^^^N");
    return Reply::Lines(lines);
}

// The shared teams open for joining.
std::vector<std::string> OpenTeams(Store& store) {
    std::vector<std::string> lines;
    // The SQL finds the shared lists, and OpenTeam then drops those that are not open. Whether the
    // user is already a member plays no part.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM team WHERE kind = 'L' AND owner_ien IS NULL ORDER BY name"))
        if (OpenTeam(store, std::stoll(Text(row, 0)))) lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^TM^^^^Y");
    return lines;
}

Reply JoinableTeams(const Request&, Session&, Store& store) { return Reply::Lines(OpenTeams(store)); }

Reply MembersOf(const Request& request, Store& store, const char* kinds) {
    const std::int64_t team = NumberParam(request, 0);
    // instr tests whether the team's kind is one of the letters in `kinds`: "LP" admits lists and
    // primary-care teams, "P" the latter alone.
    if (!store.QueryValue("SELECT 1 FROM team WHERE ien = ?1 AND instr(?2, kind) > 0", {team, std::string(kinds)}))
        throw ParamError(request.Name + ": there is no such team.");
    return Reply::Lines(NameLines(store,
                                  "SELECT u.ien, u.name FROM team_member m JOIN user_account u ON u.ien = m.user_ien"
                                  " WHERE m.team_ien = ?1 ORDER BY u.name",
                                  {team}));
}

// Joining only a team the user is offered; leaving only one he may leave.
Reply JoinTeam(const Request& request, Session& session, Store& store) {
    const std::int64_t team = NumberParam(request, 0);
    const std::string ien = std::to_string(team);
    bool offered = false;
    // Asks the same function that builds the offered list, so the rule for what may be joined
    // stands in one place. The number is compared as text after it was parsed and written out
    // again.
    for (const std::string& line : OpenTeams(store)) offered = offered || Piece(line, '^', 1) == ien;
    if (!offered) throw ParamError(request.Name + ": this team is not open for joining.");
    // A user who is already a member is not an error: OR IGNORE lets the second request end with
    // "1" too.
    store.Execute("INSERT OR IGNORE INTO team_member (team_ien, user_ien, role) VALUES (?1, ?2, '')",
                  {team, SessionUser(session)});
    return Reply::Text("1");
}

Reply LeaveTeam(const Request& request, Session& session, Store& store) {
    const std::string ien = std::to_string(NumberParam(request, 0));
    // Takes the user's own teams as the test, so a team he is not on simply is not found. Not
    // being a member, a primary-care team and a closed team all end in the same refusal below the
    // loop.
    for (const std::string& line : MemberTeams(store, session)) {
        if (Piece(line, '^', 1) != ien) continue;
        if (Piece(line, '^', 3) == "P" || Piece(line, '^', 3) == "E" || Piece(line, '^', 7) != "Y") break;
        store.Execute("DELETE FROM team_member WHERE team_ien = ?1 AND user_ien = ?2",
                      {std::stoll(ien), SessionUser(session)});
        return Reply::Text("1");
    }
    throw ParamError(request.Name + ": you may not leave this team.");
}

// ---- source combination --------------------------------------------------------------------

constexpr const char* CombinationParam = "QBWTPP COMBINATION";  // by position: IEN ^ source word

// Word is both what the client sends and what is stored, so changing one would orphan saved
// combinations. NameSql names the entry and proves that it exists and is of that kind.
struct ComboKind {
    const char* Word;
    const char* NameSql;
};

const std::array<ComboKind, 6>& ComboKinds() {
    static const std::array<ComboKind, 6> kinds = {{
        {"Ward", "SELECT name FROM location WHERE ien = ?1 AND kind = 'W'"},
        {"Clinic", "SELECT name FROM location WHERE ien = ?1 AND kind = 'C'"},
        {"Provider", "SELECT name FROM user_account WHERE ien = ?1"},
        {"Specialty", "SELECT name FROM specialty WHERE ien = ?1"},
        {"List", "SELECT name FROM team WHERE ien = ?1 AND kind = 'L'"},
        {"TQWZ", "SELECT name FROM team WHERE ien = ?1 AND kind = 'P'"},
    }};
    return kinds;
}

// Returns a pointer into the static array, which stays valid for the life of the program, or
// nullptr for an unknown word. The comparison is exact, capitals included.
const ComboKind* ComboKindOf(const std::string& word) {
    for (const ComboKind& kind : ComboKinds())
        if (word == kind.Word) return &kind;
    return nullptr;
}

// source word ^ entry name ^ IEN, in the order saved.
Reply GetCombination(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const ParamInstance& item : ParamList(store, {UserEntity(SessionUser(session))}, CombinationParam)) {
        const std::string ien = Piece(item.Value, '^', 1), word = Piece(item.Value, '^', 2);
        const ComboKind* kind = ComboKindOf(word);
        // Entries that can no longer be read, or whose ward, clinic or list is gone, are left out
        // without an error, so one stale entry does not block the rest.
        if (!kind || !IsWholeNumber(ien)) continue;
        std::optional<std::string> name = store.QueryValue(kind->NameSql, {std::stoll(ien)});
        if (name) lines.push_back(word + "^" + *name + "^" + ien);
    }
    return Reply::Lines(lines);
}

// lines of IEN ^ source word; no list at all empties the combination.
Reply SetCombination(const Request& request, Session& session, Store& store) {
    std::vector<ParamInstance> items;
    // A request without parameters leaves `items` empty, and the replacement below then removes
    // what was saved.
    if (!request.Params.empty()) {
        for (const auto& [subscript, line] : request.Params[0].List) {
            const std::string ien = Piece(line, '^', 1), word = Piece(line, '^', 2);
            const ComboKind* kind = ComboKindOf(word);
            if (!kind) throw ParamError(request.Name + ": \"" + word + "\" is no source.");
            // The lines are checked one by one before anything is stored; a single bad one refuses
            // the request and the earlier combination stays.
            if (!IsWholeNumber(ien) || !store.QueryValue(kind->NameSql, {std::stoll(ien)}))
                throw ParamError(request.Name + ": there is no " + word + " " + ien + ".");
            // A list can be personal, so existing is not enough here either; shared lists pass.
            if (std::string(kind->Word) == "List") RequireOwnList(request, store, session, std::stoll(ien));
            // Positions are numbered from 1 in the order of the lines: the first item sees a size
            // of 0 and becomes "1".
            items.push_back({std::to_string(items.size() + 1), ien + "^" + word});
        }
    }
    // Swaps the saved combination for the new one as a whole, so positions from a longer earlier
    // combination do not linger.
    ReplaceParamList(store, UserEntity(SessionUser(session)), CombinationParam, items);
    return Reply::Text("1");
}

// The patients of every entry of the combination: DFN ^ name ^ source word ^ entry ^ last four
// ^^ clinic IEN ^ appointment ^ its text; a clinic's appointments over the user's clinic range.
std::vector<std::string> CombinationPatients(Store& store, const Session& session, const HostNow& clock) {
    const std::string range = OwnParam(store, session, ClinicRangeParam, "T^T");
    std::vector<std::string> lines;
    // Brings the lines of the different list functions to one shape. It relies on pieces 1 and 2
    // being DFN and name in all of them; further pieces, such as a ward's room, are dropped.
    auto add = [&](const std::vector<std::string>& patients, const std::string& word, const std::string& entry,
                   const std::string& visit = "^^^") {
        for (const std::string& patient : patients) {
            const std::string dfn = Piece(patient, '^', 1);
            // Characters 6 to 9 of the identifier: "123456789" gives "6789", and a trailing P of a
            // pseudo identifier is not included.
            std::string last4 = store.QueryValue("SELECT substr(ssn, 6, 4) FROM patient WHERE dfn = ?1",
                                                 {std::stoll(dfn)}).value_or("");
            // Asked for each patient, because sensitivity depends on the record. The name stays
            // visible while the digits are hidden.
            if (Masks(store, session, std::stoll(dfn), clock)) last4 = Masked;
            // The visit text begins at piece 7, after an empty piece 6. For sources other than
            // clinics it is just carets, so the line has its later pieces, empty.
            lines.push_back(dfn + "^" + Piece(patient, '^', 2) + "^" + word + "^" + entry + "^" + last4 + "^^" + visit);
        }
    };
    // Entries are worked through one after another and nothing is merged: a patient on both a ward
    // and a list gets a line for each, marked with its source.
    for (const ParamInstance& item : ParamList(store, {UserEntity(SessionUser(session))}, CombinationParam)) {
        const std::string ien = Piece(item.Value, '^', 1), word = Piece(item.Value, '^', 2);
        const ComboKind* kind = ComboKindOf(word);
        if (!kind || !IsWholeNumber(ien)) continue;
        const std::int64_t id = std::stoll(ien);
        std::optional<std::string> name = store.QueryValue(kind->NameSql, {id});
        if (!name) continue;
        if (word == "Ward") add(WardPatients(store, id), word, *name);
        else if (word == "Provider") add(ProviderPatients(store, id), word, *name);
        else if (word == "Specialty") add(SpecialtyPatients(store, id), word, *name);
        else if (word == "TQWZ") add(PrimaryTeamPatients(store, id), word, *name);
        else if (word == "List") {
            // another user's private list is no source of this user's
            std::optional<std::string> owner =
                store.QueryValue("SELECT COALESCE(owner_ien, 0) FROM team WHERE ien = ?1", {id});
            if (owner && (*owner == "0" || *owner == session.User)) add(TeamPatients(store, id), word, *name);
        } else if (word == "Clinic") {
            // The saved range is read here, relative to now. If either end cannot be read, this
            // clinic is skipped and the other entries are still listed.
            std::optional<LocalTime> first = ReadDateText(Piece(range, '^', 1), clock.Now());
            std::optional<LocalTime> last = ReadDateText(Piece(range, '^', 2), clock.Now());
            if (!first || !last) continue;
            // The user's range is stored without a check on its order, so a reversed one is put
            // right before the search.
            if (DaysBetween(*first, *last) < 0) std::swap(first, last);
            for (const std::string& visit : ClinicPatients(store, id, *first, *last, false)) {
                const std::string when = Piece(visit, '^', 4);
                std::optional<LocalTime> parsed = ParseWQ(when);
                // Each appointment is passed on its own because the visit text belongs to that one
                // line: clinic, time as sent, and time in readable form. A time that cannot be
                // parsed is shown as it is.
                add({visit}, word, *name, ien + "^" + when + "^" + (parsed ? ShownStoreTime(StoreTime(*parsed)) : when));
            }
        }
    }
    return lines;
}

// The patients the user last opened, newest first.
Reply TopPatients(const Request&, Session& session, Store& store) {
    // One DFN is stored, so the reply holds at most one line; it is empty for a user who has
    // opened no chart or whose patient no longer exists.
    std::optional<std::string> last =
        ParamValue(store, {UserEntity(SessionUser(session))}, LastPatientParam);
    if (!last || !IsWholeNumber(*last)) return Reply::Lines({});
    return Reply::Lines(NameLines(store, "SELECT dfn, name FROM patient WHERE dfn = ?1", {std::stoll(*last)}));
}

// ---- identifier lookups ---------------------------------------------------------------------

std::vector<std::string> IdentifierLines(Store& store, const Session& session, const HostNow& clock,
                                         std::string_view sql, std::initializer_list<SqlValue> params,
                                         std::optional<std::int64_t> team) {
    std::vector<std::string> lines;
    // The query must return DFN, name, birth date and identifier in this order, because the
    // columns are read by position.
    for (const SqlRow& row : store.Query(sql, params)) {
        std::int64_t dfn = std::stoll(Text(row, 0));
        // With a restricted team, patients outside it are dropped without a message, so the reply
        // does not tell the user that they exist.
        if (team && !store.QueryValue("SELECT 1 FROM team_patient WHERE team_ien = ?1 AND dfn = ?2", {*team, dfn}))
            continue;
        bool masked = Masks(store, session, dfn, clock);
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + (masked ? Masked : StoreToWQ(Text(row, 2))) + "^" +
                        (masked ? Masked : Text(row, 3)));
    }
    return lines;
}

// "1234" or a letter and "1234": the letter is the first of the last name.
Reply ByLastFour(const Request& request, Session& session, Store& store, const HostNow& clock, bool restricted) {
    std::string typed = LiteralParam(request, 0);
    std::string letter;
    // "s1234" becomes the letter "S" and the digits "1234". Five characters that do not start with
    // a letter are left as they are and fail the length test below.
    if (typed.size() == 5 && std::isalpha(static_cast<unsigned char>(typed[0]))) {
        letter = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0]))));
        typed.erase(0, 1);
    }
    if (typed.size() != 4 || !IsWholeNumber(typed))
        throw ParamError(request.Name + ": give the last four digits, after a letter or alone.");
    std::optional<std::int64_t> team = RestrictedTeam(store, SessionUser(session));
    if (restricted && !team) throw ParamError(request.Name + ": the user has no restricted patient list.");
    // After these checks `team` is set in the restricted variant and empty in the plain one, so
    // IdentifierLines filters in exactly the case where it must.
    if (!restricted) RefuseRestricted(request, store, session);
    return Reply::Lines(IdentifierLines(
        store, session, clock,
        "SELECT dfn, name, dob, ssn FROM patient WHERE substr(ssn, 6, 4) = ?1 AND (?2 = '' OR substr(name, 1, 1) = ?2)"
        " ORDER BY name, dfn",
        {typed, letter}, team));
}

// Nine digits, or nine and "P" for a pseudo identifier.
Reply ByFullIdentifier(const Request& request, Session& session, Store& store, const HostNow& clock,
                       bool restricted) {
    std::string typed = LiteralParam(request, 0);
    // A small p is raised to a capital so that it matches the stored form; the comparison in the
    // query is exact.
    if (typed.size() == 10 && (typed[9] == 'P' || typed[9] == 'p')) typed[9] = 'P';
    if (!((typed.size() == 9 && IsWholeNumber(typed)) ||
          (typed.size() == 10 && typed[9] == 'P' && IsWholeNumber(typed.substr(0, 9)))))
        throw ParamError(request.Name + ": give nine digits, or nine and P.");
    std::optional<std::int64_t> team = RestrictedTeam(store, SessionUser(session));
    if (restricted && !team) throw ParamError(request.Name + ": the user has no restricted patient list.");
    if (!restricted) RefuseRestricted(request, store, session);
    return Reply::Lines(IdentifierLines(store, session, clock,
                                        "SELECT dfn, name, dob, ssn FROM patient WHERE ssn = ?1 ORDER BY name, dfn",
                                        {typed}, team));
}

// Patients with the same first letter of the last name and the same last four digits.
Reply SimilarPatients(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Needs an existing patient but no chart access, since the question comes up while he is being
    // selected. The check also makes self[0] below valid.
    std::int64_t dfn = ExistingPatient(request, 0, store);
    std::vector<SqlRow> self = store.Query("SELECT substr(name, 1, 1), substr(ssn, 6, 4) FROM patient WHERE dfn = ?1", {dfn});
    std::vector<SqlRow> rows = store.Query(
        "SELECT dfn, name, dob, ssn FROM patient WHERE substr(name, 1, 1) = ?1 AND substr(ssn, 6, 4) = ?2"
        " ORDER BY name, dfn",
        {Text(self[0], 0), Text(self[0], 1)});
    // The patient himself matches, so a single row means that nobody else is similar and the
    // answer is "0".
    if (rows.size() < 2) return Reply::Text("0");
    // A first line of "1" announces the matches. The lines after it, the patient's own among them,
    // begin with "1^" and carry the identifiers, masked record by record.
    std::vector<std::string> lines = {"1"};
    for (const SqlRow& row : rows) {
        bool masked = Masks(store, session, std::stoll(Text(row, 0)), clock);
        lines.push_back("1^" + Text(row, 0) + "^" + Text(row, 1) + "^" + (masked ? Masked : StoreToWQ(Text(row, 2))) +
                        "^" + (masked ? Masked : Text(row, 3)));
    }
    return Reply::Lines(lines);
}

// ---- long lists -------------------------------------------------------------------------------

// Patients by name and by alias: DFN ^ the name looked up ^ ^ ^ ^ the patient's own name.
Reply AllPatients(const Request& request, Session& session, Store& store) {
    const std::string& start = LiteralParam(request, 0);
    int direction = DirectionParam(request, 1);
    // This list covers all patients, so users with a restricted team are turned away; they page
    // through ReadRestrictedList.
    RefuseRestricted(request, store, session);
    std::vector<ListRow> rows;
    // An alias gives a row of its own under the alias name, with the patient's DFN and real name.
    // UNION ALL keeps every row, so a patient with two aliases appears three times.
    for (const SqlRow& row : store.Query(
             "SELECT dfn, name, name FROM patient UNION ALL"
             " SELECT a.dfn, a.name, p.name FROM patient_alias a JOIN patient p ON p.dfn = a.dfn",
             {}))
        rows.push_back({Text(row, 1), std::stoll(Text(row, 0)),
                        Text(row, 0) + "^" + Text(row, 1) + "^^^^" + Text(row, 2)});
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// First of three steps: this call files a job and returns its number, ReadRestrictedList pages
// through the team with that number, and KillRestrictedList removes it. An empty reply means that
// no list was made.
Reply MakeRestrictedList(const Request& request, Session& session, Store& store) {
    const std::string& list = LiteralParam(request, 0);
    std::optional<std::int64_t> team = RestrictedTeam(store, SessionUser(session));
    // a user builds only his own list, whatever identifier the client sends
    if (!team || list != std::to_string(*team)) return Reply::Text("");
    std::vector<SqlRow> job = store.Query("INSERT INTO rpl_job (user_ien, team_ien) VALUES (?1, ?2) RETURNING job",
                                          {SessionUser(session), *team});
    return Reply::Text(job.at(0)[0].value_or(""));
}

// Ties a job number to the user who made it. The user condition keeps someone from reading another
// user's list by sending a different number.
std::int64_t OwnJobTeam(const Request& request, Session& session, Store& store) {
    std::int64_t job = NumberParam(request, 0);
    std::optional<std::string> team =
        store.QueryValue("SELECT team_ien FROM rpl_job WHERE job = ?1 AND user_ien = ?2", {job, SessionUser(session)});
    if (!team) throw ParamError(request.Name + ": the list is not one of this user's.");
    return std::stoll(*team);
}

Reply ReadRestrictedList(const Request& request, Session& session, Store& store) {
    std::int64_t team = OwnJobTeam(request, session, store);
    const std::string& start = LiteralParam(request, 1);
    int direction = DirectionParam(request, 2);
    std::vector<ListRow> rows;
    // The team comes from the job and not from the request. The lines have the same pieces as
    // those of AllPatients, with the name repeated at piece 6, so a client can treat both alike.
    for (const SqlRow& row : store.Query(
             "SELECT p.dfn, p.name FROM team_patient t JOIN patient p ON p.dfn = t.dfn WHERE t.team_ien = ?1", {team}))
        rows.push_back({Text(row, 1), std::stoll(Text(row, 0)),
                        Text(row, 0) + "^" + Text(row, 1) + "^^^^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

Reply KillRestrictedList(const Request& request, Session& session, Store& store) {
    std::int64_t job = NumberParam(request, 0);
    // Removes the job row alone; the team and its patients stay. The reply is "1" even when there
    // was no such job, so ending a list twice does no harm.
    store.Execute("DELETE FROM rpl_job WHERE job = ?1 AND user_ien = ?2", {job, SessionUser(session)});
    return Reply::Text("1");
}

// Shared paging for the long lists: parameters 1 and 2 are the starting text and the direction.
// The SQL must return IEN, name and the finished line, in that order; in SQL a NULL joined with ||
// makes the whole line NULL, which would be sent as an empty one.
Reply PageQuery(const Request& request, Store& store, std::string_view sql,
                std::initializer_list<SqlValue> params) {
    const std::string& start = LiteralParam(request, 0);
    int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query(sql, params))
        rows.push_back({Text(row, 1), std::stoll(Text(row, 0)), Text(row, 2)});
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// Devices: "ien;name ^ name ^ display name ^ right margin ^ page length", by name, so that a list
// started at a device's name (the second part of its ID) shows that device.
Reply Devices(const Request& request, Session&, Store& store) {
    return PageQuery(request, store,
                     "SELECT ien, name, ien || ';' || name || '^' || name || '^' || display_name || '^' ||"
                     " right_margin || '^' || page_length FROM device",
                     {});
}

// Persons "ien ^ name ^ title": all active ones; providers only; those of a class on a date; or
// with the sixth parameter true the inactive too.
Reply Persons(const Request& request, Session&, Store& store) {
    const std::string which = OptionalLiteral(request, 2);
    if (!which.empty() && which != "PROVIDER") throw ParamError("QBWU NEWPERS: parameter 3 must be PROVIDER or empty.");
    const std::string onDate = OptionalLiteral(request, 3);
    const std::string everyone = OptionalLiteral(request, 5);
    std::string since;
    // The first ten characters are the date, so a time sent along does not matter. An empty
    // `since` switches off the condition on the person class in the query.
    if (!onDate.empty()) since = StoreTime(WQParam(request, 3)).substr(0, 10);
    bool inactiveToo = everyone == "1" || everyone == "true" || everyone == "TRUE";
    return PageQuery(
        request, store,
        "SELECT ien, name, ien || '^' || name || '^' || title FROM user_account u"
        " WHERE (?1 = 1 OR inactive = 0)"
        " AND (?2 = '' OR EXISTS (SELECT 1 FROM person_key k WHERE k.user_ien = u.ien AND k.key_name = 'PROVIDER'))"
        " AND (?3 = '' OR (person_class <> '' AND class_since <= ?3))",
        {static_cast<std::int64_t>(inactiveToo ? 1 : 0), which, since});
}

// Physicians active on the date who may cosign; the user himself never.
Reply Cosigners(const Request& request, Session& session, Store& store) {
    std::string since = StoreTime(WQParam(request, 2)).substr(0, 10);
    OptionalNumberParam(request, 3);   // document type and title: every physician may cosign here
    OptionalNumberParam(request, 4);
    return PageQuery(request, store,
                     "SELECT ien, name, ien || '^' || name || '^' || title FROM user_account"
                     " WHERE inactive = 0 AND person_class = 'PHYSICIAN' AND class_since <= ?1 AND ien <> ?2",
                     {since, SessionUser(session)});
}

// `kinds` is a set of kind letters: "W" gives wards alone, "WC" wards and clinics. Inactive
// locations are left out in each case.
Reply Locations(const Request& request, Store& store, const char* kinds) {
    return PageQuery(request, store,
                     "SELECT ien, name, ien || '^' || name FROM location WHERE inactive = 0 AND instr(?1, kind) > 0",
                     {std::string(kinds)});
}

// ---- the patient record ---------------------------------------------------------------------

std::string YesNo(bool value) { return value ? "1" : "0"; }

// Seventeen pieces: name, sex, birth date, identifier, ward IEN and name, room-bed, postings,
// sensitive, admission, (unused), service connected and percent, national identifier, age,
// treating specialty and its service.
Reply SelectPatient(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The access check has to come before the parameter below is written, so that a refused chart
    // does not become the user's last patient.
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    PatientRecord p = *FindPatient(store, dfn);
    // TopPatients reads this value to offer the patient again.
    SetParam(store, UserEntity(SessionUser(session)), LastPatientParam, "1", std::to_string(dfn));
    const std::string pieces[17] = {p.Name,
                                    p.Sex,
                                    StoreToWQ(p.Dob),
                                    p.Ssn,
                                    p.Inpatient() ? std::to_string(p.WardIen) : "",
                                    p.WardName,
                                    p.RoomBed,
                                    p.Postings,
                                    YesNo(p.Sensitive),
                                    StoreToWQ(p.AdmittedAt),
                                    "",
                                    YesNo(p.ServiceConnected),
                                    p.ScPercent,
                                    p.Icn,
                                    std::to_string(AgeOn(p.Dob, clock.Today())),
                                    p.SpecialtyIen ? std::to_string(p.SpecialtyIen) : "",
                                    p.SpecialtyService};
    std::string line = pieces[0];
    // The order in the array is what the client relies on. A value that does not apply must stay
    // as an empty piece, like the eleventh, or the later ones would shift.
    for (size_t i = 1; i < 17; ++i) line += "^" + pieces[i];
    return Reply::Text(line);
}

// team ^ primary provider ^ attending ^ associate ^ mental-health coordinator ^ inpatient provider
Reply PrimaryCare(const Request& request, Session& session, Store& store, const HostNow& clock) {
    PatientRecord p = *FindPatient(store, ChartPatient(request, 0, store, session, clock));
    // Sends the names, with an empty piece for a role nobody fills. PrimaryCareDetail shows the
    // same roles as readable text.
    return Reply::Text(p.PrimaryTeam + "^" + p.Pcp + "^" + p.Attending + "^" + p.Associate + "^" + p.Mhtc + "^" +
                       p.InpatientProvider);
}

Reply InpatientLocation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    PatientRecord p = *FindPatient(store, ChartPatient(request, 0, store, session, clock));
    // "0^^" keeps the three pieces for a patient who is on no ward.
    if (!p.Inpatient()) return Reply::Text("0^^");
    return Reply::Text(std::to_string(p.WardIen) + "^" + p.WardName + "^" + p.WardService);
}

// identifier ^ birth date ^ sex ^ veteran (Y/N) ^ percent ^ location ^ room-bed ^ name; the first
// two hidden from a user who has not yet been let into a sensitive record.
Reply IdInfo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ExistingPatient(request, 0, store);
    PatientRecord p = *FindPatient(store, dfn);
    // The request is answered even for a sensitive record, because the client shows this line
    // before the chart is opened; only the identifier and the birth date are replaced.
    bool masked = Masks(store, session, dfn, clock);
    return Reply::Text((masked ? Masked : p.Ssn) + std::string("^") + (masked ? Masked : StoreToWQ(p.Dob)) + "^" +
                       p.Sex + "^" + (p.Veteran ? "Y" : "N") + "^" + (p.ServiceConnected ? p.ScPercent : "") + "^" +
                       p.WardName + "^" + p.RoomBed + "^" + p.Name);
}

Reply DiedOn(const Request& request, Session& session, Store& store, const HostNow& clock) {
    PatientRecord p = *FindPatient(store, ChartPatient(request, 0, store, session, clock));
    // For a patient without a date of death the stored text is converted as it stands; the reply
    // has no separate yes or no.
    return Reply::Text(StoreToWQ(p.DiedAt));
}

Reply DfnFromIcn(const Request& request, Session&, Store& store) {
    const std::string& icn = LiteralParam(request, 0);
    std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM patient WHERE icn = ?1", {icn});
    // The error has the form "-1^reason", so a client can tell it from a DFN by its first piece.
    return Reply::Text(dfn ? *dfn : "-1^ICN not found on this host");
}

// location name ^ abbreviation ^ room-bed (on that ward) ^ provider name
Reply EncounterText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::int64_t location = NumberParam(request, 1, true);
    std::int64_t provider = NumberParam(request, 2, true);
    std::string name, abbreviation, roomBed;
    // A location number that finds nothing leaves name and abbreviation empty; the request does
    // not fail.
    for (const SqlRow& row : store.Query("SELECT name, abbreviation FROM location WHERE ien = ?1", {location})) {
        name = Text(row, 0);
        abbreviation = Text(row, 1);
    }
    // The bed is given only when the encounter's location is the ward the patient lies on. The
    // test for a number above 0 keeps an unset location from matching a patient who has no ward.
    if (PatientRecord p = *FindPatient(store, dfn); p.WardIen == location && location > 0) roomBed = p.RoomBed;
    std::string providerName =
        provider ? store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {provider}).value_or("") : "";
    return Reply::Text(name + "^" + abbreviation + "^" + roomBed + "^" + providerName);
}

// Visits from `from` to `thru`: "A;time;location ^ time ^ location name ^ status" for
// appointments and "H;time;ward ^ ..." for stays, oldest first.
Reply Visits(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    LocalTime from = WQParam(request, 1), thru = WQParam(request, 2);
    // A `thru` without a time means the whole of that day, while the query excludes its upper end.
    // 5 March therefore becomes 6 March; a `thru` with a time is used as it is.
    if (!thru.HasTime) {
        thru = AddDays(thru, 1);
        thru.HasTime = false;
    }
    OptionalLiteral(request, 3);
    std::vector<std::string> lines;
    // The two halves give the same five columns, so ORDER BY 2 sorts appointments and stays
    // together by time. An appointment without a status is named by the clock: NO ACTION TAKEN
    // when its time is past, FUTURE otherwise; a saved status is kept.
    for (const SqlRow& row : store.Query(
             "SELECT 'A', a.at, a.clinic_ien, l.name, CASE a.status WHEN '' THEN"
             " CASE WHEN a.at < ?4 THEN 'NO ACTION TAKEN' ELSE 'FUTURE' END ELSE a.status END"
             " FROM appointment a JOIN location l ON l.ien = a.clinic_ien WHERE a.dfn = ?1 AND a.at >= ?2 AND a.at < ?3"
             " UNION ALL SELECT 'H', s.admitted_at, s.ward_ien, l.name,"
             " CASE WHEN s.discharged_at IS NULL THEN 'INPATIENT' ELSE 'DISCHARGED' END"
             " FROM admission s JOIN location l ON l.ien = s.ward_ien WHERE s.dfn = ?1 AND s.admitted_at >= ?2"
             " AND s.admitted_at < ?3 ORDER BY 2",
             {dfn, StoreTime(from), StoreTime(thru), StoreTime(clock.Now())})) {
        std::string when = StoreToWQ(Text(row, 1));
        // The first piece joins type, time and location with semicolons and so names the visit;
        // the time is repeated as piece 2 for display.
        lines.push_back(Text(row, 0) + ";" + when + ";" + Text(row, 2) + "^" + when + "^" + Text(row, 3) + "^" +
                        Text(row, 4));
    }
    return Reply::Lines(lines);
}

// admission time ^ ward IEN ^ ward ^ visit string, newest first
Reply Admissions(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::vector<std::string> lines;
    // The inner query picks one summary per stay. Its first sort term is 1 for a completed
    // document and 0 for others, so with document 40 COMPLETED and document 55 UNSIGNED it takes
    // 40 although 55 is newer. Among equals the highest number wins, and 0 stands for no summary.
    for (const SqlRow& row : store.Query(
             "SELECT s.admitted_at, s.ward_ien, l.name, s.admission_type,"
             " COALESCE((SELECT d.ien FROM document d WHERE d.admission_ien = s.ien AND d.kind = 12"
             "   AND d.addendum_to IS NULL AND d.status NOT IN ('DELETED', 'RETRACTED')"
             "   ORDER BY d.status IN ('COMPLETED', 'UNCOSIGNED', 'AMENDED') DESC, d.ien DESC LIMIT 1), 0)"
             " FROM admission s JOIN location l ON l.ien = s.ward_ien"
             " WHERE s.dfn = ?1 ORDER BY s.admitted_at DESC",
             {dfn})) {
        // pieces 6 and 7: the stay's discharge summary and whether it is completed (1) or still
        // the author's (2); a completed one is named before an unsigned one
        std::string when = StoreToWQ(Text(row, 0));
        const std::string summary = Text(row, 4);
        // "0" no summary, "2" one still unsigned, unreleased or unverified, "1" any other. If
        // document 55 UNSIGNED were the only one, pieces 6 and 7 would be "55^2".
        std::string state = "0";
        if (summary != "0") {
            const std::string status =
                store.QueryValue("SELECT status FROM document WHERE ien = ?1", {std::stoll(summary)}).value_or("");
            state = status == "UNSIGNED" || status == "UNRELEASED" || status == "UNVERIFIED" ? "2" : "1";
        }
        lines.push_back(when + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^^" +
                        (summary == "0" ? "" : summary) + "^" + state);
    }
    return Reply::Lines(lines);
}

Reply SensitiveAccess(const Request& request, Session& session, Store& store) {
    // Does not go through ChartPatient: this procedure is how the client learns, before opening a
    // chart, whether a warning must be shown.
    std::int64_t dfn = NumberParam(request, 0);
    SensitiveCheck check = CheckSensitive(store, SessionUser(session), dfn);
    // The first line is the status number and the lines after it are the warning text, if there is
    // one.
    std::vector<std::string> lines = {std::to_string(check.Status)};
    lines.insert(lines.end(), check.Message.begin(), check.Message.end());
    return Reply::Lines(lines);
}

Reply SensitiveBulletin(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    SensitiveCheck check = CheckSensitive(store, SessionUser(session), dfn);
    // a refused record stays refused: accepting its warning is not a way in
    if (check.Status < 0 || check.Status == 3) return Reply::Text("0");
    // Records that the user accepted the warning, with the time. This must happen before the chart
    // procedures are called for such a record, because they refuse or mask until access is
    // allowed.
    LogSensitiveAccess(store, SessionUser(session), dfn, clock.Now());
    return Reply::Text("1");
}

// One reader for the kinds of patient notice; the kind is fixed where the procedure is registered.
// A reply without lines means no notice, and otherwise a "1" comes before the text.
Reply Notice(const Request& request, Session& session, Store& store, const HostNow& clock, const char* kind) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::optional<std::string> text =
        store.QueryValue("SELECT text FROM patient_notice WHERE dfn = ?1 AND kind = ?2", {dfn, std::string(kind)});
    if (!text) return Reply::Lines({});
    std::vector<std::string> lines = {"1"};
    for (const std::string& line : TextLines(*text)) lines.push_back(line);
    return Reply::Lines(lines);
}

// "station ^ name ^ last seen ^ ^ 1" per site, or "-1 ^ reason".
Reply Facilities(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::vector<std::string> lines;
    // The inner join leaves out a station that has no entry among the remote sites. If none
    // remains, the "-1" line is sent instead of an empty reply.
    for (const SqlRow& row : store.Query(
             "SELECT s.station, r.name, s.last_seen FROM patient_site s JOIN remote_site r ON r.station = s.station"
             " WHERE s.dfn = ?1 ORDER BY r.name",
             {dfn}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + StoreToWQ(Text(row, 2)) + "^^1");
    if (lines.empty()) return Reply::Text("-1^No remote data exists for this patient.");
    return Reply::Lines(lines);
}

Reply CheckLink(const Request&, Session&, Store& store) {
    // A missing setting counts as no link, and so does any value other than "1".
    return Reply::Text(store.Setting("hl7 link", "0") == "1" ? "1" : "0");
}

Reply WebAddress(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Called for its refusal; the DFN it returns is not needed, because the address is the same
    // for all patients.
    ChartPatient(request, 0, store, session, clock);
    return Reply::Text(store.Setting("web address", ""));
}

Reply PrimaryCareDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    PatientRecord p = *FindPatient(store, ChartPatient(request, 0, store, session, clock));
    // Roles nobody fills are shown as "Unassigned", so the text has the same lines for patients
    // with and without a provider.
    auto orNone = [](const std::string& text) { return text.empty() ? std::string("Unassigned") : text; };
    std::vector<std::string> lines = {"   Primary Care Team:   " + orNone(p.PrimaryTeam)};
    // Phone and members are looked up by the team's number, so they are left out for a patient
    // without a team.
    if (p.PrimaryTeamIen) {
        lines.push_back("   Team Phone:          " +
                        store.QueryValue("SELECT phone FROM team WHERE ien = ?1", {p.PrimaryTeamIen}).value_or(""));
        for (const SqlRow& row : store.Query(
                 "SELECT m.role, u.name, u.phone FROM team_member m JOIN user_account u ON u.ien = m.user_ien"
                 " WHERE m.team_ien = ?1 ORDER BY m.role, u.name",
                 {p.PrimaryTeamIen}))
            lines.push_back("   " + Text(row, 0) + ":  " + Text(row, 1) + "  " + Text(row, 2));
    }
    lines.push_back("");
    lines.push_back("   Primary Care Provider:       " + orNone(p.Pcp));
    lines.push_back("   Associate Provider:          " + orNone(p.Associate));
    lines.push_back("   MH Treatment Coordinator:    " + orNone(p.Mhtc));
    // Attending and inpatient provider are meaningful during a stay, so these two lines appear for
    // inpatients alone.
    if (p.Inpatient()) {
        lines.push_back("   Attending Physician:         " + orNone(p.Attending));
        lines.push_back("   Inpatient Provider:          " + orNone(p.InpatientProvider));
    }
    return Reply::Lines(lines);
}

// The workstation shows this patient: "ip", the window handle as eight hex digits, DFN.
Reply SharePatient(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& address = LiteralParam(request, 0);
    const std::string& handle = LiteralParam(request, 1);
    int parts = 0;
    // Walks the address from dot to dot. `parts` grows after each piece that was followed by a dot
    // and not after the last one, so four numbers leave it at 3.
    for (size_t start = 0;; ++parts) {
        size_t dot = address.find('.', start);
        std::string part = address.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The order of the tests matters: digits only, then at most three of them, and then stoi,
        // which can no longer overflow.
        if (!IsWholeNumber(part) || part.size() > 3 || std::stoi(part) > 255)
            throw ParamError("QBWPT SHARE: parameter 1 must be a dotted IP address.");
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts != 3) throw ParamError("QBWPT SHARE: parameter 1 must be a dotted IP address.");
    if (handle.size() != 8 || handle.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        throw ParamError("QBWPT SHARE: parameter 2 must be eight hexadecimal digits.");
    // The patient is checked before the row is written, so a workstation cannot be shown with a
    // patient whose chart this user may not read.
    std::int64_t dfn = ChartPatient(request, 2, store, session, clock);
    // There is one row for each address and window handle. Sharing again from the same window
    // replaces the patient, user and time; `excluded` is the row that could not be inserted.
    store.Execute(
        "INSERT INTO shared_patient (address, handle, dfn, user_ien, shared_at) VALUES (?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT (address, handle) DO UPDATE SET dfn = excluded.dfn, user_ien = excluded.user_ien,"
        " shared_at = excluded.shared_at",
        {address, handle, dfn, SessionUser(session), StoreTime(clock.Now())});
    return Reply::Text("1");
}

// ---- record flags and combat service -------------------------------------------------------

Reply HasFlags(const Request& request, Session&, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    std::vector<std::string> lines;
    // The first piece is the number of the assignment to this patient (f.ien), not that of the
    // flag itself. FlagText expects the same number back as its second parameter.
    for (const SqlRow& row : store.Query(
             "SELECT f.ien, r.name, r.category FROM patient_flag f JOIN record_flag r ON r.ien = f.flag_ien"
             " WHERE f.dfn = ?1 ORDER BY r.category, r.name",
             {dfn}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2));
    return Reply::Lines(lines);
}

// "1" when a category I flag must be shown as the patient is opened.
Reply FlagPopUp(const Request& request, Session&, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    return Reply::Text(store.QueryValue("SELECT 1 FROM patient_flag f JOIN record_flag r ON r.ien = f.flag_ien"
                                        " WHERE f.dfn = ?1 AND r.category = 1",
                                        {dfn})
                           ? "1"
                           : "0");
}

Reply FlagText(const Request& request, Session&, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    std::int64_t record = NumberParam(request, 1);
    // Both the assignment and the patient must match, so a number that belongs to another
    // patient's flag gives an empty reply.
    std::vector<SqlRow> rows = store.Query(
        "SELECT r.name, r.category, f.assigned_at, f.narrative FROM patient_flag f"
        " JOIN record_flag r ON r.ien = f.flag_ien WHERE f.ien = ?1 AND f.dfn = ?2",
        {record, dfn});
    // rows[0] is used below, so an empty result has to end here.
    if (rows.empty()) return Reply::Lines({});
    std::vector<std::string> lines = {
        "      Flag Name: " + Text(rows[0], 0),
        "      Flag Type: " + std::string(Text(rows[0], 1) == "1" ? "CATEGORY I (NATIONAL)" : "CATEGORY II (LOCAL)"),
        "  Assigned Date: " + Text(rows[0], 2).substr(0, 10), "", "  Narrative:"};
    for (const std::string& line : TextLines(Text(rows[0], 3))) lines.push_back("    " + line);
    return Reply::Lines(lines);
}

// The host keeps no flag state per session, so there is nothing to clear.
Reply ClearFlags(const Request&, Session&, Store&) { return Reply::Text("1"); }

std::string Slashed(const std::string& storeDate) {
    // Turns "2024-03-05" into "03/05/2024"; a time after the date is dropped. Shorter text, such
    // as an empty date, is returned unchanged, since substr would throw for a position beyond the
    // end.
    if (storeDate.size() < 10) return storeDate;
    return storeDate.substr(5, 2) + "/" + storeDate.substr(8, 2) + "/" + storeDate.substr(0, 4);
}

Reply CombatService(const Request& request, Session&, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query(
        "SELECT branch, status, separated, expires, operations FROM combat_service WHERE dfn = ?1", {dfn});
    // "NOTCV" is the whole answer for a patient without a combat service row; the client must test
    // for it before it looks for the labelled lines.
    if (rows.empty()) return Reply::Text("NOTCV");
    // Four lines of "label^value", then the operations without a label. Clients have to take that
    // last line by its position.
    return Reply::Lines({"Service Branch^" + Text(rows[0], 0), "Status^" + Text(rows[0], 1),
                         "Separation Date^" + Slashed(Text(rows[0], 2)), "Expiration Date^" + Slashed(Text(rows[0], 3)),
                         Text(rows[0], 4)});
}

}  // namespace

// Ties the procedure names clients call to the functions above. Functions that need the time are
// wrapped by chart.Dated, which adds the host's clock as a fourth argument; the others are passed
// as they are. The names are part of the protocol, so a changed spelling cuts clients off.
void RegisterPatientProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQPT DEFAULT LIST SOURCE", chart.Dated(DefaultListSource));
    chart("QBWPT DFLTSRC", chart.Dated(DefaultSourceLetter));
    chart("QBWPT SAVDFLT", chart.Dated(SaveDefaultSource));
    chart("QBQPT DEFAULT LIST SORT", DefaultListSort);
    chart("QBQPT DEFAULT PATIENT LIST", chart.Dated(DefaultPatientList));
    chart("QBQPT SPECIALTIES", Specialties);
    chart("QBQPT TEAMS", Teams);
    chart("QBQPT PTEAMPR", PrimaryCareTeams);
    chart("QBQPT WARDS", Wards);
    chart("QBQPT PROVIDER PATIENTS", ByProvider);
    chart("QBQPT TEAM PATIENTS", ByTeam);
    chart("QBQPT PTEAM PATIENTS", ByPrimaryTeam);
    chart("QBQPT SPECIALTY PATIENTS", BySpecialty);
    chart("QBQPT CLINIC PATIENTS", chart.Dated(ByClinic));
    chart("QBWPT BYWARD", ByWard);
    chart("QBWPT CLINRNG", ClinicRanges);
    // The procedure's name ends in RANG while the parameter read by DefaultClinicRange ends in
    // RANGE. They are separate names, and neither should be adjusted to the other.
    chart("QBQPT DEFAULT CLINIC DATE RANG", DefaultClinicRange);
    chart("QBWPT TOP", TopPatients);
    chart("QBWTPP CLRANGE", ClinicUserRange);
    chart("QBWTPP CLDAYS", ClinicWeekdays);
    chart("QBWTPP SORTDEF", DefaultListSort);
    chart("QBWTPP LSDEF", SourceDefaults);
    chart("QBWTPP SAVECD", SaveClinicDefaults);
    chart("QBWTPP SAVEPLD", SavePtListDefaults);
    chart("QBWTPP PLISTS", PersonalLists);
    chart("QBWTPP NEWLIST", NewList);
    chart("QBWTPP DELLIST", DeleteList);
    chart("QBWTPP SAVELIST", SaveList);
    chart("QBWTPP TEAMS", UsersTeams);
    chart("QBWTPP PLTEAMS", TeamsAndLists);
    chart("QBWTPP PCMTEAMS", UsersTqwzTeams);
    chart("QBWTPT ATEAMS", JoinableTeams);
    // The two variants differ in the kinds of team they accept: this one takes lists and
    // primary-care teams, the next primary-care teams alone.
    chart("QBWTPT GETTEAM", [](const Request& r, Session&, Store& s) { return MembersOf(r, s, "LP"); });
    chart("QBWTPT GETPTEAM", [](const Request& r, Session&, Store& s) { return MembersOf(r, s, "P"); });
    chart("QBWTPP ADDLIST", JoinTeam);
    chart("QBWTPP REMLIST", LeaveTeam);
    chart("QBWTPP GETCOMBO", GetCombination);
    chart("QBWTPP SETCOMBO", SetCombination);
    // Makes handlers for the functions that take both the clock and the `restricted` switch, a
    // signature with one more argument than Dated serves. Clock and handler are captured by value,
    // because the registered handlers are called after this function has returned and its locals
    // are gone.
    auto lookup = [clock = chart.Clock()](auto handler, bool restricted) {
        return [clock, handler, restricted](const Request& r, Session& s, Store& st) {
            return handler(r, s, st, *clock, restricted);
        };
    };
    // The plain and the RPL name share one function. The switch decides who is turned away: users
    // with a restricted list from the first, users without one from the second.
    chart("QBWPT LAST5", lookup(ByLastFour, false));
    chart("QBWPT LAST5 RPL", lookup(ByLastFour, true));
    chart("QBWPT FULLSSN", lookup(ByFullIdentifier, false));
    chart("QBWPT FULLSSN RPL", lookup(ByFullIdentifier, true));
    chart("VX CHK BS5 XREF ARRAY", chart.Dated(SimilarPatients));
    chart("QBWPT LIST ALL", AllPatients);
    chart("QBQPT MAKE RPL", MakeRestrictedList);
    chart("QBQPT READ RPL", ReadRestrictedList);
    chart("QBQPT KILL RPL", KillRestrictedList);
    chart("QBWU DEVICE", Devices);
    chart("QBWU NEWPERS", Persons);
    chart("QBWU2 COSIGNER", Cosigners);
    // The letters choose the kinds of location offered, so four procedures share one query.
    chart("QBWU CLINLOC", [](const Request& r, Session&, Store& s) { return Locations(r, s, "C"); });
    chart("QBWU HOSPLOC", [](const Request& r, Session&, Store& s) { return Locations(r, s, "WCO"); });
    chart("QBWU1 NEWLOC", [](const Request& r, Session&, Store& s) { return Locations(r, s, "WC"); });
    chart("QBWU INPLOC", [](const Request& r, Session&, Store& s) { return Locations(r, s, "W"); });
    chart("QBWPT SELECT", chart.Dated(SelectPatient));
    chart("QBWPT1 PRCARE", chart.Dated(PrimaryCare));
    chart("QBWPT INPLOC", chart.Dated(InpatientLocation));
    chart("QBWPT ID INFO", chart.Dated(IdInfo));
    chart("QBWPT DIEDON", chart.Dated(DiedOn));
    chart("QZFCTFU CONVERT ICN TO DFN", DfnFromIcn);
    chart("QBWPT ENCTITL", chart.Dated(EncounterText));
    chart("QBWCV VST", chart.Dated(Visits));
    chart("QBWPT ADMITLST", chart.Dated(Admissions));
    chart("VX SENSITIVE RECORD ACCESS", SensitiveAccess);
    chart("VX SENSITIVE RECORD BULLETIN", chart.Dated(SensitiveBulletin));
    // LEGACY and MEANS select the row in patient_notice; a further kind of notice would need just
    // another registration like this one.
    chart("QBWPT LEGACY", chart.Dated([](const Request& r, Session& s, Store& st, const HostNow& c) {
              return Notice(r, s, st, c, "LEGACY");
          }));
    chart("VX CHK PAT/DIV MEANS TEST", chart.Dated([](const Request& r, Session& s, Store& st, const HostNow& c) {
              return Notice(r, s, st, c, "MEANS");
          }));
    chart("QBWTAZQ FACLIST", chart.Dated(Facilities));
    chart("QBWTAZQ CHECKLINK", CheckLink);
    chart("QBWTAZQ WEBADDR", chart.Dated(WebAddress));
    chart("QBWPT1 PCDETAIL", chart.Dated(PrimaryCareDetail));
    chart("QBWPT SHARE", chart.Dated(SharePatient));
    chart("QBPRF HASFLG", HasFlags);
    chart("QBPRF TRIGGER POPUP", FlagPopUp);
    chart("QBPRF GETFLG", FlagText);
    chart("QBPRF CLEAR", ClearFlags);
    chart("QB GET COMBAT VET", CombatService);
}

}  // namespace devserver
