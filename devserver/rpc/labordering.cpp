// The laboratory ordering procedures: the lab dialog's definition for a location, a test's
// samples, specimens and urgencies, the laboratory's samples and specimens, the location's limits
// and routine collection times, immediate collection, the collection offered to recall, and the
// checks that tell which lab collections become ward collections.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

// LastCollection compares this text with order_entry.dialog_name for equality, so it has to match
// the name stored with the orders; with any other spelling no last order is found.
const char* const LabDialog = "ZW OTHER LAB TESTS";

// A NULL column reads as empty text, so NULL and '' look the same to callers. Columns handed on to
// std::stoll or std::stoi must therefore hold a number, since those throw on empty text.
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// The values of a list parameter without their subscripts. A parameter left off the end of the
// request counts as an empty list, while one that is present but not a list is an error.
std::vector<std::string> ListValues(const Request& request, size_t index) {
    std::vector<std::string> values;
    if (index >= request.Params.size()) return values;
    // The index counts from 0 in the code and from 1 in the message.
    if (request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    for (const auto& [subscript, value] : request.Params[index].List) values.push_back(value);
    return values;
}

void Section(std::vector<std::string>& lines, const std::string& name) { lines.push_back("~" + name); }

// Days count from 0 for Sunday to 6 for Saturday, the numbering that DayNames and the weekday
// columns of the collection tables share. Only the date matters; 1 January 2024, a Monday, gives 1
// at any hour.
int Weekday(const LocalTime& at) {
    const std::chrono::year_month_day ymd{std::chrono::year(at.Year), std::chrono::month(at.Month),
                                          std::chrono::day(at.Day)};
    return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding());
}

// Zero-padded to four digits, so that 9:05 becomes "0905" and comparing two such texts gives the
// same order as comparing the clock times. The lookups in RoutineTimes and WhyNotImmediate depend
// on that form.
std::string Hhmm(const LocalTime& at) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", at.Hour, at.Minute);
    return text;
}

// The location's own routine times for that day, or the site's where it has none of its own.
std::vector<std::string> RoutineTimes(Store& store, std::int64_t location, const LocalTime& day) {
    const std::int64_t weekday = Weekday(day);
    // IS instead of = lets one statement serve both cases, because IS also matches when NULL is
    // bound. A row without a weekday holds for every day, and DISTINCT drops the double when a
    // time is listed both for every day and for this one.
    const char* sql =
        "SELECT DISTINCT hhmm FROM lab_collection_time WHERE location_ien IS ?1 AND (weekday IS NULL OR weekday = ?2)"
        " ORDER BY hhmm";
    // a location with times of its own has none on the days it names none
    const bool own = store.QueryValue("SELECT 1 FROM lab_collection_time WHERE location_ien = ?1", {location}).has_value();
    // Binding NULL selects the site's rows. The choice is made once for the location and not per
    // day, so site times never mix with a location's own.
    std::vector<SqlRow> rows = store.Query(sql, {own ? SqlValue(location) : SqlValue(), weekday});
    std::vector<std::string> times;
    for (const SqlRow& row : rows) times.push_back(Col(row, 0));
    return times;
}

// False for a location that does not exist as well as for one of another kind.
bool IsWard(Store& store, std::int64_t location) {
    return store.QueryValue("SELECT 1 FROM location WHERE ien = ?1 AND kind = 'W'", {location}).has_value();
}

// Turns down an IEN without a lab_orderable row before any section is built. LabTest relies on
// this when it takes the first row of its own query, which also needs the matching orderable_item
// row for its inner join.
std::int64_t OrderableParam(const Request& request, size_t index, Store& store) {
    const std::int64_t ien = NumberParam(request, index);
    if (!store.QueryValue("SELECT 1 FROM lab_orderable WHERE orderable_ien = ?1", {ien}))
        throw ParamError(request.Name + ": " + std::to_string(ien) + " is no orderable lab test.");
    return ien;
}

// i: index^IEN^name^specimen^tube^min interval^max a day^^comment type^specimen name, then
// the sample's instructions as t lines.
void AddSample(std::vector<std::string>& lines, const std::string& index, const SqlRow& s) {
    // The row must be laid out as SampleColumns lists it, IEN in column 0 to instructions in
    // column 8. Index 1 with IEN 7, RED TOP, specimen 3, tube 10 ML, interval 60, 4 a day, no
    // comment type and BLOOD gives "i1^7^RED TOP^3^10 ML^60^4^^^BLOOD"; the empty piece after the
    // 4 keeps the later ones in their positions.
    lines.push_back("i" + index + "^" + Col(s, 0) + "^" + Col(s, 1) + "^" + Col(s, 2) + "^" + Col(s, 3) + "^" +
                    Col(s, 4) + "^" + Col(s, 5) + "^^" + Col(s, 6) + "^" + Col(s, 7));
    // An instruction line longer than 255 characters is cut there and the rest is dropped, not
    // wrapped to a new line.
    for (const std::string& line : TextLines(Col(s, 8))) lines.push_back("t" + line.substr(0, 255));
}

// The order here is a contract with AddSample, which reads by position. A query using it must name
// the sample table s and the specimen table p; p is left joined, so a sample without a specimen
// still appears, with specimen 0 and an empty name.
const char* const SampleColumns =
    "s.ien, s.name, COALESCE(s.specimen_ien, 0), s.tube, s.min_interval, s.max_per_day, s.req_comment,"
    " COALESCE(p.name, ''), s.instructions";

// (location, division): collection types with the site's default, the short list, schedules, the
// default urgency and today's routine collection times at the location.
Reply LabDefinition(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    std::vector<std::string> lines;
    Section(lines, "Collection Types");
    // The default comes as a bare code ahead of the list of types, and is "WC" when the site has
    // no setting.
    lines.push_back("d" + store.Setting("lab default collection type", "WC"));
    for (const SqlRow& row : store.Query("SELECT code, name FROM lab_collection_type ORDER BY seq"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    Section(lines, "ShortList");
    for (const SqlRow& row : store.Query("SELECT o.ien, o.name FROM lab_orderable l JOIN orderable_item o"
                                         " ON o.ien = l.orderable_ien WHERE l.short_list = 1 ORDER BY o.name"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    Section(lines, "Schedules");
    for (const SqlRow& row : store.Query("SELECT ien, name, kind, minutes FROM lab_schedule ORDER BY seq"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3));
    Section(lines, "Default Urgency");
    const std::string urgency = store.Setting("lab default urgency", "");
    // std::atoll turns an empty or non-numeric setting into 0 instead of throwing, so a setting
    // that matches no urgency leaves the section with its heading only.
    if (std::optional<std::string> name = store.QueryValue("SELECT name FROM lab_urgency WHERE ien = ?1",
                                                           {static_cast<std::int64_t>(std::atoll(urgency.c_str()))}))
        lines.push_back("i" + urgency + "^" + *name);
    Section(lines, "Lab Collection Times");
    // A routine time of "0930" becomes "iLT@0930^09:30 Collection". The raw digits stay in the
    // code part and the colon goes into the shown text only.
    for (const std::string& time : RoutineTimes(store, location, clock.Today()))
        lines.push_back("iLT@" + time + "^" + time.substr(0, 2) + ":" + time.substr(2) + " Collection");
    // Added after the routine times even when the day has none, so the section has at least this
    // choice.
    lines.push_back("iLO^Future");
    return Reply::Lines(lines);
}

// (test): the orderable lab test's sections.
Reply LabTest(const Request& request, Session&, Store& store) {
    const std::int64_t test = OrderableParam(request, 0, store);
    // The urgency is left joined and the sample and urgency columns are coalesced, so a test
    // without a forced urgency or fixed samples still returns its row, with empty text in those
    // places.
    const SqlRow t = store.Query(
        "SELECT o.name, l.subscript, l.req_comment, COALESCE(l.unique_sample, ''), COALESCE(l.lab_sample, ''),"
        " COALESCE(l.default_sample, ''), COALESCE(l.forced_urgency, ''), COALESCE(u.name, ''), l.ward_text"
        " FROM lab_orderable l JOIN orderable_item o ON o.ien = l.orderable_ien"
        " LEFT JOIN lab_urgency u ON u.ien = l.forced_urgency WHERE l.orderable_ien = ?1",
        {test})[0];
    std::vector<std::string> lines;
    Section(lines, "Test Name");
    lines.push_back("d" + Col(t, 0));
    Section(lines, "Item ID");
    lines.push_back("d" + std::to_string(test) + "^" + Col(t, 1));
    Section(lines, "ReqCom");
    lines.push_back("d" + Col(t, 2));
    Section(lines, "Unique CollSamp");
    lines.push_back("d" + Col(t, 3));
    Section(lines, "Lab CollSamp");
    lines.push_back("d" + Col(t, 4));
    Section(lines, "Default CollSamp");
    lines.push_back("d" + Col(t, 5));
    Section(lines, "Specimens");
    for (const SqlRow& row : store.Query("SELECT p.ien, p.name FROM lab_test_specimen t JOIN lab_specimen p"
                                         " ON p.ien = t.specimen_ien WHERE t.orderable_ien = ?1 ORDER BY p.name",
                                         {test}))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    Section(lines, "Default Urgency");
    // The heading is sent either way; the d line follows only when the test forces an urgency.
    if (!Col(t, 6).empty()) lines.push_back("d" + Col(t, 6) + "^" + Col(t, 7));
    Section(lines, "Urgencies");
    // The third piece is "1" for an urgency that can be lab collected and empty for any other
    // value, NULL included.
    for (const SqlRow& row : store.Query("SELECT u.ien, u.name, CASE u.lab_collect WHEN 1 THEN '1' ELSE '' END"
                                         " FROM lab_test_urgency t JOIN lab_urgency u ON u.ien = t.urgency_ien"
                                         " WHERE t.orderable_ien = ?1 ORDER BY u.ien",
                                         {test}))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2));
    Section(lines, "GenWardInstructions");
    for (const std::string& line : TextLines(Col(t, 8))) lines.push_back("t" + line);
    Section(lines, "CollSamp");
    // The test's own sequence number goes in front of SampleColumns. It becomes the index of the
    // sample, and the row is then passed on without its first column so that the rest lines up
    // with the positions AddSample reads.
    for (const SqlRow& row : store.Query(std::string("SELECT t.seq, ") + SampleColumns +
                                             " FROM lab_test_sample t JOIN lab_collection_sample s ON s.ien = t.sample_ien"
                                             " LEFT JOIN lab_specimen p ON p.ien = s.specimen_ien"
                                             " WHERE t.orderable_ien = ?1 ORDER BY t.seq",
                                         {test}))
        AddSample(lines, Col(row, 0), SqlRow(row.begin() + 1, row.end()));
    return Reply::Lines(lines);
}

// The condition is pasted into the statement as it stands, so callers pass fixed SQL text there
// and put values in params. The heading is added before the query runs, so the result has at least
// one line; here a sample's index is its own IEN.
std::vector<std::string> SamplesWhere(Store& store, const std::string& where, std::initializer_list<SqlValue> params) {
    std::vector<std::string> lines;
    Section(lines, "CollSamp");
    for (const SqlRow& row : store.Query(std::string("SELECT ") + SampleColumns +
                                             " FROM lab_collection_sample s LEFT JOIN lab_specimen p"
                                             " ON p.ien = s.specimen_ien " + where + " ORDER BY s.name",
                                         params))
        AddSample(lines, Col(row, 0), row);
    return lines;
}

// (): every collection sample, indexed by its IEN, and every specimen.
Reply AllSamples(const Request&, Session&, Store& store) {
    std::vector<std::string> lines = SamplesWhere(store, "", {});
    Section(lines, "Specimens");
    for (const SqlRow& row : store.Query("SELECT ien, name FROM lab_specimen ORDER BY name"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// (sample): that one sample, in the same sections.
Reply OneSample(const Request& request, Session&, Store& store) {
    const std::int64_t ien = NumberParam(request, 0);
    std::vector<std::string> lines = SamplesWhere(store, "WHERE s.ien = ?1", {ien});
    // One line means that only the "~CollSamp" heading came back and no sample matched. If
    // SamplesWhere gains another fixed line, this test has to change with it.
    if (lines.size() == 1) throw ParamError(request.Name + ": there is no collection sample " + std::to_string(ien) + ".");
    return Reply::Lines(lines);
}

// (): the short list of specimens the site sets.
Reply ShortSpecimens(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    const std::string list = store.Setting("lab specimen defaults", "");
    // Pieces count from 1 and the first empty one ends the loop, so a setting of "3^^5" yields
    // specimen 3 alone. The answer keeps the order of the setting, not that of the names.
    for (int i = 1; !Piece(list, '^', i).empty(); ++i) {
        const std::string ien = Piece(list, '^', i);
        // Text that is no whole number is passed over before std::stoll could throw on it; a
        // number that names no specimen is left out by the lookup below.
        if (!IsWholeNumber(ien)) continue;
        if (std::optional<std::string> name = store.QueryValue("SELECT name FROM lab_specimen WHERE ien = ?1", {std::stoll(ien)}))
            lines.push_back(ien + "^" + *name);
    }
    return Reply::Lines(lines);
}

// (start, direction): a page of the long list of every specimen.
Reply AllSpecimens(const Request& request, Session&, Store& store) {
    std::vector<ListRow> rows;
    // The whole table is read without an ORDER BY, and PageOf takes the page from it by start and
    // direction. The upper-case key serves only for finding the place; the line sent keeps the
    // name as stored.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM lab_specimen")) {
        std::string key = Col(row, 1);
        std::transform(key.begin(), key.end(), key.begin(), ::toupper);
        rows.push_back({key, std::stoll(Col(row, 0)), Col(row, 0) + "^" + Col(row, 1)});
    }
    return Reply::Lines(PageOf(std::move(rows), OptionalLiteral(request, 0), DirectionParam(request, 1)));
}

// An unknown IEN is an error and not an empty answer, as in OneSample.
Reply OneSpecimen(const Request& request, Session&, Store& store) {
    const std::int64_t ien = NumberParam(request, 0);
    std::optional<std::string> name = store.QueryValue("SELECT name FROM lab_specimen WHERE ien = ?1", {ien});
    if (!name) throw ParamError(request.Name + ": there is no specimen " + std::to_string(ien) + ".");
    return Reply::Text(std::to_string(ien) + "^" + *name);
}

// The location's row replaces the site's row as a whole: a NULL column in it is not filled in from
// the site. With neither row there is no limit, and each caller supplies its own fallback.
// MaxDaysAt reads column 0, FutureDays column 1 and WardInstructions column 2.
std::optional<SqlRow> LimitOf(Store& store, std::int64_t location) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT max_days, future_days, instructions FROM lab_location_limit WHERE location_ien = ?1", {location});
    if (rows.empty()) rows = store.Query("SELECT max_days, future_days, instructions FROM lab_location_limit"
                                         " WHERE location_ien IS NULL");
    if (rows.empty()) return std::nullopt;
    return rows[0];
}

// (location, schedule): the location's most days, capped by the schedule's own; with schedule 0
// the location's alone (negative: one-time orders only).
Reply MaxDaysAt(const Request& request, Session&, Store& store) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    const std::int64_t schedule = OptionalNumberParam(request, 1);
    std::optional<SqlRow> limit = LimitOf(store, location);
    // 366 days apply when neither the location nor the site has a limit row. A row that exists
    // must hold a number in max_days, because std::stoll throws on empty text.
    std::int64_t days = limit ? static_cast<std::int64_t>(std::stoll(Col(*limit, 0))) : 366;
    // A negative limit skips the cap, so that its special meaning survives. With a location limit
    // of 30, a schedule of 7 days gives 7 and one of 90 gives 30; an unknown schedule, or one
    // without a maximum, leaves the 30.
    if (schedule > 0 && days >= 0) {
        const std::string own = store.QueryValue("SELECT max_days FROM lab_schedule WHERE ien = ?1", {schedule}).value_or("");
        if (!own.empty()) days = std::min<std::int64_t>(days, std::stoll(own));
    }
    return Reply::Text(std::to_string(days));
}

// (date-time, location): 1 when it is one of the day's routine collection times there.
Reply IsRoutineTime(const Request& request, Session&, Store& store) {
    const LocalTime at = WQParam(request, 0);
    const std::int64_t location = OptionalNumberParam(request, 1);
    const std::vector<std::string> times = RoutineTimes(store, location, at);
    // midnight's date-time has no clock digits ("T+1@0000" is 3270103): a collection at 00:00
    const std::string hhmm = at.HasTime ? Hhmm(at) : "0000";
    // The match is to the exact minute: where 0930 is a routine time, 0931 answers "0".
    return Reply::Text(std::find(times.begin(), times.end(), hhmm) != times.end() ? "1" : "0");
}

// "0" when there is no limit row at all; a row with a NULL future_days answers empty text instead.
Reply FutureDays(const Request& request, Session&, Store& store) {
    std::optional<SqlRow> limit = LimitOf(store, OptionalNumberParam(request, 0));
    return Reply::Text(limit ? Col(*limit, 1) : "0");
}

// Indexed by the weekday column, which must stay within 0 to 6 in the numbering of Weekday.
const char* const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// "0930" becomes "09:30". The text needs at least two characters, since substr throws when asked
// to start past the end.
std::string Shown(const std::string& hhmm) { return hhmm.substr(0, 2) + ":" + hhmm.substr(2); }

Reply ImmediateTimes(const Request&, Session&, Store& store) {
    std::vector<std::string> lines{"Immediate collection is available:"};
    for (const SqlRow& row : store.Query("SELECT weekday, starts, ends FROM lab_immediate_window ORDER BY weekday, starts"))
        lines.push_back("  " + std::string(DayNames[std::stoi(Col(row, 0))]) + " " + Shown(Col(row, 1)) + " to " +
                        Shown(Col(row, 2)));
    lines.push_back("The laboratory needs " + store.Setting("lab immediate lead minutes", "5") +
                    " minutes' notice of an immediate collection.");
    return Reply::Lines(lines);
}

// A negative or non-numeric setting counts as no notice at all. AddMinutes needs this floor, as it
// works only with minutes of zero or more.
int LeadMinutes(Store& store) { return std::max(0, std::atoi(store.Setting("lab immediate lead minutes", "5").c_str())); }

// Carries over midnight through whole days: 23:50 plus 15 minutes is 1445 minutes, so one day is
// added and 00:05 remains. The minutes must not be negative, or the remainder could give a
// negative hour or minute. HasTime is set because a result of exactly midnight still has a time of
// day, which WhyNotImmediate asks for.
LocalTime AddMinutes(const LocalTime& at, int minutes) {
    const int total = at.Hour * 60 + at.Minute + minutes;
    LocalTime moved = AddDays(at, total / 1440);
    moved.Hour = (total % 1440) / 60;
    moved.Minute = total % 60;
    moved.Second = 0;
    moved.HasTime = true;
    return moved;
}

// Empty when the laboratory can collect at that time, else why not.
std::string WhyNotImmediate(Store& store, const LocalTime& at, const LocalTime& now) {
    if (!at.HasTime) return "A time of day is required for an immediate collection.";
    const LocalTime earliest = AddMinutes(now, LeadMinutes(store));
    // std::tie compares year first and minute last, and leaves the seconds out. With 5 minutes'
    // notice at 10:00, 10:04 is refused and 10:05 accepted.
    if (std::tie(at.Year, at.Month, at.Day, at.Hour, at.Minute) <
        std::tie(earliest.Year, earliest.Month, earliest.Day, earliest.Hour, earliest.Minute))
        return "The laboratory needs " + std::to_string(LeadMinutes(store)) + " minutes' notice: choose a later time.";
    // The start belongs to the window and the end does not: 0800 to 1600 takes 0800 and 1559 but
    // not 1600. Each row covers one weekday, and its start must be less than its end as text, so a
    // window running past midnight has to be stored as two rows.
    if (!store.QueryValue("SELECT 1 FROM lab_immediate_window WHERE weekday = ?1 AND starts <= ?2 AND ends > ?2",
                          {static_cast<std::int64_t>(Weekday(at)), Hhmm(at)}))
        return "Immediate collection is not available at that time.";
    return {};
}

Reply ImmediateDefault(const Request&, Session&, Store& store, const HostNow& clock) {
    const LocalTime now = clock.Now();
    LocalTime at = AddMinutes(now, LeadMinutes(store));
    // the first time in a window within a week, by the quarter hour
    for (int step = 0; step < 7 * 96 && !WhyNotImmediate(store, at, now).empty(); ++step) at = AddMinutes(at, 15 - at.Minute % 15);
    return Reply::Text(WQText(at));
}

Reply ImmediateValid(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::string why = WhyNotImmediate(store, WQParam(request, 0), clock.Now());
    // The reason follows the "0^", so the caller can show it to the user as it is.
    return Reply::Text(why.empty() ? "1" : "0^" + why);
}

// (): the collection type and start of the user's last lab order, offered to recall.
Reply LastCollection(const Request&, Session& session, Store& store) {
    // The highest order IEN stands for the latest order. The search goes by the user who entered
    // it and the dialog, not by patient, so the order may belong to another patient than the one
    // now open.
    std::vector<SqlRow> rows = store.Query(
        "SELECT (SELECT ivalue FROM dialog_response WHERE order_ien = o.ien AND prompt_id = 'COLLECT'),"
        " (SELECT ivalue FROM dialog_response WHERE order_ien = o.ien AND prompt_id = 'START')"
        " FROM order_entry o WHERE o.entered_by = ?1 AND o.dialog_name = ?2 ORDER BY o.ien DESC LIMIT 1",
        {SessionUser(session), LabDialog});
    // Without a collection type there is nothing to recall and the answer is empty. A missing
    // start alone still answers, as in "LC^".
    if (rows.empty() || Col(rows[0], 0).empty()) return Reply::Text("");
    return Reply::Text(Col(rows[0], 0) + "^" + Col(rows[0], 1));
}

Reply TimesOfDay(const Request& request, Session&, Store& store) {
    const LocalTime day = WQParam(request, 0);
    const std::vector<std::string> times = RoutineTimes(store, OptionalNumberParam(request, 1), day);
    // A day without times gets a single line with -1 and a message, so the caller must look at the
    // first piece before reading the lines as clock times.
    if (times.empty()) return Reply::Lines({"-1^There are no lab collection times on that day."});
    return Reply::Lines(times);
}

Reply WardInstructions(const Request& request, Session&, Store& store) {
    std::optional<SqlRow> limit = LimitOf(store, OptionalNumberParam(request, 0));
    return Reply::Text(limit ? Col(*limit, 2) : "");
}

// Shared by CheckOne and CheckAll, so both report the change in the same words.
const char* const ChangedText = "LAB COLLECT changed to WARD COLLECT";

// The collection times of an order from its start, schedule and duration ("X3" times, "3D"
// days), at most 30; one for a one-time schedule or without a duration.
std::vector<LocalTime> CollectionsOf(Store& store, const LocalTime& start, const std::string& schedule,
                                     const std::string& duration) {
    std::vector<LocalTime> times{start};
    std::int64_t minutes = 0;
    // A schedule that is not a number, is unknown or is of kind 'O' leaves the minutes at 0, and
    // the order then has its start as the only collection.
    if (IsWholeNumber(schedule))
        minutes = std::atoll(store.QueryValue("SELECT minutes FROM lab_schedule WHERE ien = ?1 AND kind <> 'O'",
                                              {std::stoll(schedule)}).value_or("0").c_str());
    if (minutes <= 0 || duration.size() < 2) return times;
    int count = 0;
    // "X3" gives 3 whatever the schedule. "3D" every 480 minutes gives 3 * 1440 / 480 = 9, and
    // every 2880 minutes 4320 / 2880, rounded down to 1. A duration in any other form leaves the
    // count at 0.
    if (duration[0] == 'X' || duration[0] == 'x') count = std::atoi(duration.c_str() + 1);
    else if (duration.back() == 'D' || duration.back() == 'd')
        count = static_cast<int>(std::atoi(duration.c_str()) * 1440 / minutes);
    // Counting begins at 1 because the start is already in the list, so the limit of 30 includes
    // it and a count of 0 still leaves one collection.
    for (int i = 1; i < std::min(count, 30); ++i) times.push_back(AddMinutes(times.back(), static_cast<int>(minutes)));
    return times;
}

// (location, "", start, collection type, schedule, duration): a new order's collections that
// become ward collections at a ward: date-time^0^text each.
Reply CheckOne(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::int64_t location = OptionalNumberParam(request, 0);
    const std::string type = OptionalLiteral(request, 3);
    // Only lab collect and immediate collect at a ward are affected; anything else answers with an
    // empty list, meaning that nothing changes.
    if (!IsWard(store, location) || (type != "LC" && type != "I")) return Reply::Lines({});
    std::optional<LocalTime> start = ReadDateText(OptionalLiteral(request, 2), clock.Now());
    // A start that is empty or cannot be read as a date counts as now, so the check still answers.
    if (!start) start = clock.Now();
    std::vector<std::string> lines;
    for (const LocalTime& at : CollectionsOf(store, *start, OptionalLiteral(request, 4), OptionalLiteral(request, 5)))
        lines.push_back(WQText(at) + "^0^" + ChangedText);
    return Reply::Lines(lines);
}

// (DFN, location, order IDs): the orders saved as lab or immediate collect that become ward
// collections at a ward, as sections COUNT and ORDER_1...
Reply CheckAll(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t location = OptionalNumberParam(request, 1);
    std::vector<std::string> orders;
    int count = 0;
    // Away from a ward no order is looked at, and the answer is still a COUNT section with 0.
    if (IsWard(store, location))
        for (const std::string& id : ListValues(request, 2)) {
            // An order ID may carry more after a semicolon; "1234;1" is looked up as 1234. IDs
            // that do not begin with a whole number are passed over.
            const std::string ien = Piece(id, ';', 1);
            if (!IsWholeNumber(ien)) continue;
            // The patient is part of the condition because chart access was checked for that
            // patient only; an ID of someone else's order finds no row and is left out. The join
            // keeps just the orders whose saved collection answer is LC or I.
            std::vector<SqlRow> rows = store.Query(
                "SELECT o.text, COALESCE(o.start_at, o.entered_at) FROM order_entry o JOIN dialog_response r"
                " ON r.order_ien = o.ien AND r.prompt_id = 'COLLECT' AND r.ivalue IN ('LC', 'I')"
                " WHERE o.ien = ?1 AND o.dfn = ?2",
                {std::stoll(ien), dfn});
            if (rows.empty()) continue;
            // The count goes up only for orders that are reported, so the sections run ORDER_1,
            // ORDER_2 without gaps even when IDs in between were skipped.
            Section(orders, "ORDER_" + std::to_string(++count));
            for (const std::string& line : TextLines(Col(rows[0], 0))) orders.push_back("t" + line);
            // An order without a start time is reported with the time it was entered.
            orders.push_back("i" + StoreToWQ(Col(rows[0], 1)) + "^0^" + ChangedText);
        }
    // The count must come first but is known only after the loop, which is why the order sections
    // are gathered separately and appended here.
    std::vector<std::string> lines{"~COUNT", "d" + std::to_string(count)};
    lines.insert(lines.end(), orders.begin(), orders.end());
    return Reply::Lines(lines);
}

}  // namespace

// Ties each procedure name that clients call to its handler. A handler that takes the HostNow
// clock is wrapped in chart.Dated, the others are passed as they are; a handler that starts or
// stops using the clock needs its line here changed too.
void RegisterLabOrderingProcedures(RpcTable& table, const HostOptions& options) {
    ChartProcedures chart(table, options);
    chart("QBWDZW32 DEF", chart.Dated(LabDefinition));
    chart("QBWDZW32 LOAD", LabTest);
    chart("QBWDZW32 ALLSAMP", AllSamples);
    chart("QBWDZW32 ONE SAMPLE", OneSample);
    chart("QBWDZW32 ABBSPEC", ShortSpecimens);
    chart("QBWDZW32 ALLSPEC", AllSpecimens);
    chart("QBWDZW32 ONE SPECIMEN", OneSpecimen);
    chart("QBWDZW32 MAXDAYS", MaxDaysAt);
    chart("QBWDZW32 LAB COLL TIME", IsRoutineTime);
    chart("QBWDZW33 FUTURE LAB COLLECTS", FutureDays);
    chart("QBWDZW32 IMMED COLLECT", ImmediateTimes);
    chart("QBWDZW32 IC DEFAULT", chart.Dated(ImmediateDefault));
    chart("QBWDZW32 IC VALID", chart.Dated(ImmediateValid));
    chart("QBWDZW33 LASTTIME", LastCollection);
    chart("QBWDZW32 GET LAB TIMES", TimesOfDay);
    chart("QBWDZW33 LC TO WC", WardInstructions);
    chart("QBCDZW2 CHECK ONE LC TO WC", chart.Dated(CheckOne));
    chart("QBCDZW2 CHECK ALL LC TO WC", chart.Dated(CheckAll));
}

}  // namespace devserver
