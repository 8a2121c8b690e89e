// Clinical reminders: the reminders that apply at a location (the cover-sheet lists of the
// system, the location and the user), their evaluation by rules over the patient's sex, age and
// dated findings, the other categories, the dialog flags, the dialogs' definitions with their
// prompts, links, instrument results and women's-health texts; and the procedures of the development
// instrument library, allowed only in its own context: questions, answers kept until filed,
// filing and dropping them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// The context given to the four instrument procedures at the end of registration; the chart's own
// procedures are registered without it.
constexpr const char* InstrumentContext = "QBQQ ZELT INSTRUMENTS";

// Null and empty both become "". Where the difference matters, as with the age limits in
// FindReminder, the column is tested directly instead.
std::string Value(const SqlRow& row, size_t column) { return row[column].value_or(""); }

// Piece n (1-based) of a "^"-line.
std::string Piece(const std::string& line, int n) {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        // Steps over n - 1 carets: for "a^b^c" and n = 2 it stops behind the first and returns
        // "b". A line with too few pieces gives "", the same answer as a piece that is present but
        // empty.
        start = line.find('^', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    const size_t end = line.find('^', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One reminder's rules as Evaluate reads them. An empty Sex or a missing age limit means no
// restriction, and both limits are inclusive. Kind "E" and "C" have branches of their own there;
// Condition matters only for "C". The initial numbers are replaced whenever FindReminder fills the
// structure.
struct Reminder {
    std::int64_t Ien = 0;
    std::string Name, Sex, Kind, Finding, Condition;
    int Priority = 2, Interval = 365, DialogActive = 0;
    std::optional<int> MinAge, MaxAge;
};

// Returns nullopt for an unknown IEN, and the callers differ in what they make of it: list
// handlers skip the reminder, DialogActive reports "0", and Detail and Inquiry say so in words.
std::optional<Reminder> FindReminder(Store& store, std::int64_t ien) {
    auto rows = store.Query(
        "SELECT ien, print_name, priority, dialog_active, COALESCE(sex, ''), min_age, max_age, kind, finding,"
        " interval_days, condition FROM reminder WHERE ien = ?1",
        {ien});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    Reminder r;
    r.Ien = ien;
    r.Name = Value(row, 1);
    // Priority, dialog flag and interval are converted without a test for null, so these columns
    // must hold numbers: std::stoi throws on the empty text that Value returns for null.
    r.Priority = std::stoi(Value(row, 2));
    r.DialogActive = std::stoi(Value(row, 3));
    r.Sex = Value(row, 4);
    // Null has to stay distinct from 0 here, because an absent limit excludes nobody while a
    // MaxAge of 0 excludes everybody over 0.
    if (row[5]) r.MinAge = std::stoi(*row[5]);
    if (row[6]) r.MaxAge = std::stoi(*row[6]);
    r.Kind = Value(row, 7);
    r.Finding = Value(row, 8);
    r.Interval = std::stoi(Value(row, 9));
    r.Condition = Value(row, 10);
    return r;
}

int AgeOn(const LocalTime& dob, const LocalTime& day) {
    int age = day.Year - dob.Year;
    // The birthday of this year has not been reached, so the year counted last is taken back:
    // month 6, day 14 against a birth in month 6, day 15 subtracts one.
    if (day.Month < dob.Month || (day.Month == dob.Month && day.Day < dob.Day)) --age;
    return age;
}

// The newest date of a finding for the patient. No result covers an empty finding name, no finding
// on record and a time that does not parse; Evaluate treats all three as never done.
std::optional<LocalTime> LatestFinding(Store& store, std::int64_t dfn, const std::string& finding) {
    if (finding.empty()) return std::nullopt;
    auto latest = store.QueryValue("SELECT MAX(found_at) FROM reminder_finding WHERE dfn = ?1 AND finding = ?2",
                                   {dfn, finding});
    if (!latest) return std::nullopt;
    auto time = ParseStoreTime(*latest);
    // The time of day is dropped because intervals count whole days, and the date goes on into the
    // due and last pieces.
    if (time) time->HasTime = false;
    return time;
}

// A finding the evaluation reads, for an item filed of a kind and code, dated at (a store time).
void AddFindings(Store& store, std::int64_t dfn, const std::string& kind, const std::string& code,
                 const std::string& at) {
    // The mapping table decides which findings an item stands for: a kind and code with two rows
    // there insert two findings, and one with no row inserts none without any error. Callers run
    // this in the transaction that files the item, so both are committed together.
    store.Execute("INSERT INTO reminder_finding (dfn, finding, found_at)"
                  " SELECT ?1, finding, ?4 FROM reminder_item_finding WHERE kind = ?2 AND code = ?3",
                  {dfn, kind, code, at});
}

// IEN ^ name ^ due ^ last ^ priority ^ status ^ dialog flag
std::string Evaluate(Store& store, const Reminder& r, std::int64_t dfn, const HostNow& clock) {
    const LocalTime today = clock.Today();
    auto patient = store.Query("SELECT sex, dob FROM patient WHERE dfn = ?1", {dfn});
    std::string due, last, status;
    const std::string sex = patient.empty() ? "" : Value(patient.front(), 0);
    const auto dob = patient.empty() ? std::nullopt : ParseStoreTime(Value(patient.front(), 1));
    // An unknown patient or a birth date that does not parse counts as age 0, so a reminder with a
    // minimum age above 0 comes out as not applicable.
    const int age = dob ? AgeOn(*dob, today) : 0;
    // The branches are tested in order and the first match wins: who the reminder is for, then
    // kind "E", then the condition, and only then the dates. Statuses "2", "3" and "4" leave due
    // and last empty.
    if ((!r.Sex.empty() && r.Sex != sex) || (r.MinAge && age < *r.MinAge) || (r.MaxAge && age > *r.MaxAge)) {
        status = "2";
    } else if (r.Kind == "E") {
        status = "3";
    } else if (r.Kind == "C" && !LatestFinding(store, dfn, r.Condition)) {
        // A kind "C" reminder applies only if its condition finding has been recorded at some
        // time; its date plays no part.
        status = "4";
    } else if (auto latest = LatestFinding(store, dfn, r.Finding)) {
        // With an interval of 365 and a finding 400 days old, the next date lies 35 days back and
        // the status is "1"; a finding 100 days old leaves 265 days and gives "0". A next date of
        // today already counts as due.
        const LocalTime next = AddDays(*latest, r.Interval);
        last = WQText(*latest);
        due = WQText(next);
        status = DaysBetween(today, next) <= 0 ? "1" : "0";
    } else {
        // Nothing on record means due today, with the last date left empty.
        due = WQText(today);
        status = "1";
    }
    // Detail takes this line apart again by position, reading due, last and status as pieces 3, 4
    // and 6, so pieces may be added only at the end.
    return std::to_string(r.Ien) + "^" + r.Name + "^" + due + "^" + last + "^" + std::to_string(r.Priority) +
           "^" + status + "^" + std::to_string(r.DialogActive);
}

// The levels of the cover-sheet lists, highest first, as the store names their entities.
std::vector<std::string> CoverEntities(Store& store, const Session& session, std::int64_t location) {
    const std::int64_t user = SessionUser(session);
    // The position in this list is the rank that CoverReminders uses, so the order of the
    // additions matters. Division and service are added only when found; the location and the user
    // always are, and the user comes last, able to change what earlier levels set.
    std::vector<std::string> entities = {"PKG", "SYS"};
    if (auto division = store.QueryValue("SELECT ien FROM division WHERE station = ?1", {session.Division}))
        entities.push_back("DIV." + *division);
    if (auto service = store.QueryValue("SELECT service_ien FROM user_chart WHERE user_ien = ?1", {user}))
        entities.push_back("SRV." + *service);
    entities.push_back("LOC." + std::to_string(location));
    for (const SqlRow& row :
         store.Query("SELECT class_ien FROM doc_user_class_member WHERE user_ien = ?1 ORDER BY class_ien", {user}))
        entities.push_back("CLASS." + Value(row, 0));
    entities.push_back(UserEntity(user));
    return entities;
}

// The reminders of a category and of the categories inside it, in member order.
void CategoryReminders(Store& store, std::int64_t category, std::vector<std::int64_t>& iens,
                       std::set<std::int64_t>& seenCategories) {
    // The set stops a category from being expanded twice, which also ends the recursion if parent
    // links form a circle. A category's own reminders go in before those of the categories inside
    // it.
    if (!seenCategories.insert(category).second) return;
    for (const SqlRow& row :
         store.Query("SELECT reminder_ien FROM reminder_category_member WHERE category_ien = ?1 ORDER BY seq", {category}))
        iens.push_back(std::stoll(Value(row, 0)));
    for (const SqlRow& row :
         store.Query("SELECT ien FROM reminder_category WHERE parent_ien = ?1 ORDER BY name", {category}))
        CategoryReminders(store, std::stoll(Value(row, 0)), iens, seenCategories);
}

// The reminders the cover sheet shows at the location: the levels walked from the package down,
// an addition taken once, a removal dropping what is not locked above; ordered by sequence and
// then level, categories standing for their reminders.
std::vector<std::int64_t> CoverReminders(Store& store, const Session& session, std::int64_t location) {
    // What is known of an item while the levels are walked: the sequence and level of the addition
    // that put it in, and whether a level has locked it.
    struct Entry {
        int Seq = 0;
        size_t Level = 0;
        bool Locked = false;
    };
    std::map<std::string, Entry> result;
    const std::vector<std::string> entities = CoverEntities(store, session, location);
    for (size_t level = 0; level < entities.size(); ++level) {
        for (const SqlRow& row : store.Query(
                 "SELECT item_type || item_ien, status, seq FROM reminder_level_list WHERE entity = ?1 ORDER BY seq",
                 {entities[level]})) {
            const std::string id = Value(row, 0), status = Value(row, 1);
            auto found = result.find(id);
            if (status == "R") {
                // A removal works only on what earlier rows put in and did not lock. It leaves no
                // trace, so a later level may add the item again with its own sequence and level.
                if (found != result.end() && !found->second.Locked) result.erase(found);
            } else if (found == result.end()) {
                // The key is type and IEN together, such as "R12" or "C5", so a reminder and a
                // category with the same number stay apart. A later addition of a present item
                // does not come here, and the first one's sequence stands.
                result[id] = {std::stoi(Value(row, 2)), level, status == "L"};
            } else if (status == "L") {
                // Locking an item that is already in changes nothing about its place; it only
                // protects it from removals that follow.
                found->second.Locked = true;
            }
        }
    }
    std::vector<std::pair<std::pair<int, size_t>, std::string>> ordered;
    // Pairs compare from left to right: sequence 5 precedes 10 whatever the level, and of two
    // items with sequence 10 the one from level 1 precedes the one from level 4. The id as last
    // key settles exact ties.
    for (const auto& [id, entry] : result) ordered.push_back({{entry.Seq, entry.Level}, id});
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::int64_t> iens;
    std::set<std::int64_t> seen;
    for (const auto& item : ordered) {
        const std::string& id = item.second;
        std::vector<std::int64_t> members;
        if (id[0] == 'R') {
            members.push_back(std::stoll(id.substr(1)));
        } else {
            // The set is new for each listed category, so it guards only that one expansion.
            // Reminders reached through several entries are dropped by "seen" below, which keeps
            // the earliest place.
            std::set<std::int64_t> categories;
            CategoryReminders(store, std::stoll(id.substr(1)), members, categories);
        }
        for (std::int64_t ien : members)
            if (seen.insert(ien).second) iens.push_back(ien);
    }
    return iens;
}

Reply Unevaluated(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // The list depends on the location and the user's levels, not on the patient; the patient
    // number serves the access check alone. The due and last pieces stay empty so that the
    // priority is the fifth piece, as in Evaluate's lines. Listed reminders that no longer exist
    // are skipped.
    for (std::int64_t ien : CoverReminders(store, session, OptionalNumberParam(request, 1)))
        if (auto r = FindReminder(store, ien))
            lines.push_back(std::to_string(ien) + "^" + r->Name + "^^^" + std::to_string(r->Priority));
    return Reply::Lines(lines);
}

// ID ^ kind ^ name ^ parent category ^ reminder IEN ^ dialog flag, categories before their members
void AddCategory(Store& store, std::int64_t category, const std::string& parent, std::vector<std::string>& lines) {
    // Unlike CategoryReminders this walk keeps no set of visited categories. It relies on
    // Categories starting at rows whose parent is null: with one parent per category, a circle
    // cannot be reached from such a root. Starting it elsewhere would need a guard.
    auto name = store.QueryValue("SELECT name FROM reminder_category WHERE ien = ?1", {category});
    // The two last pieces, reminder IEN and dialog flag, are empty for a category, which keeps its
    // line at six pieces like the reminder lines below.
    lines.push_back(std::to_string(category) + "^C^" + name.value_or("") + "^" + parent + "^^");
    for (const SqlRow& row : store.Query(
             "SELECT r.ien, r.print_name, r.dialog_active FROM reminder_category_member m"
             " JOIN reminder r ON r.ien = m.reminder_ien WHERE m.category_ien = ?1 ORDER BY m.seq",
             {category}))
        lines.push_back(Value(row, 0) + "^R^" + Value(row, 1) + "^" + std::to_string(category) + "^" +
                        Value(row, 0) + "^" + Value(row, 2));
    for (const SqlRow& row :
         store.Query("SELECT ien FROM reminder_category WHERE parent_ien = ?1 ORDER BY name", {category}))
        AddCategory(store, std::stoll(Value(row, 0)), std::to_string(category), lines);
}

Reply Categories(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // Only the top categories are selected here, and AddCategory brings in the rest. Selecting all
    // of them would list the inner ones a second time, under no parent.
    for (const SqlRow& row : store.Query("SELECT ien FROM reminder_category WHERE parent_ien IS NULL ORDER BY name"))
        AddCategory(store, std::stoll(Value(row, 0)), "", lines);
    return Reply::Lines(lines);
}

// The index counts from 0 while the message counts from 1, as seen by the caller. The size is
// tested before the type because the parameter may be absent.
const Param& ListParam(const Request& request, size_t index) {
    if (request.Params.size() <= index || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    return request.Params[index];
}

Reply Evaluation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // The reminder numbers arrive as the list's values here, whereas DialogActive takes them from
    // the subscripts. An unknown number yields no line, so replies must be matched by their first
    // piece and not by position.
    for (const auto& [subscript, value] : ListParam(request, 1).List) {
        if (!IsWholeNumber(value)) throw ParamError(request.Name + ": the reminder " + value + " is no number.");
        if (auto r = FindReminder(store, std::stoll(value))) lines.push_back(Evaluate(store, *r, dfn, clock));
    }
    return Reply::Lines(lines);
}

Reply DialogActive(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const auto& [subscript, value] : ListParam(request, 0).List) {
        if (!IsWholeNumber(subscript)) throw ParamError(request.Name + ": the reminder " + subscript + " is no number.");
        auto r = FindReminder(store, std::stoll(subscript));
        // An unknown reminder answers "0" instead of being skipped, so the reply has one line per
        // entry, in the order asked.
        lines.push_back(subscript + "^" + (r && r->DialogActive ? "1" : "0"));
    }
    return Reply::Lines(lines);
}

// Reads the system level alone; a site that has never set the parameter gets "0".
Reply RemindersActive(const Request&, Session&, Store& store) {
    return Reply::Text(ParamValue(store, {"SYS"}, "QBQQKY NEW REMINDERS ACTIVE").value_or("0"));
}

// --- reminder dialogs ---------------------------------------------------------------------------

std::vector<std::string> StoredLines(Store& store, std::string_view sql, std::initializer_list<SqlValue> keys) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(sql, keys)) lines.push_back(Value(row, 0));
    return lines;
}

// The definition of a reminder's dialog; nothing for a reminder without an active one.
Reply ReminderDialog(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    RequireChartAccess(store, session, NumberParam(request, 1), clock);
    auto reminder = FindReminder(store, ien);
    // The reminder's own IEN doubles as dialog_ien in the line table, so no second number is
    // looked up. The flag is tested first because lines may be stored for a dialog that is not
    // active; TemplateDialog makes no such test.
    if (!reminder || !reminder->DialogActive) return Reply::Lines({});
    return Reply::Lines(
        StoredLines(store, "SELECT line FROM reminder_dialog_line WHERE dialog_ien = ?1 ORDER BY seq", {ien}));
}

// The definition of a dialog a template opens, by the dialog's own IEN.
Reply TemplateDialog(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    RequireChartAccess(store, session, NumberParam(request, 1), clock);
    return Reply::Lines(
        StoredLines(store, "SELECT line FROM reminder_dialog_line WHERE dialog_ien = ?1 ORDER BY seq", {ien}));
}

// The prompt, finding and note lines of one element.
Reply DialogPrompts(const Request& request, Session&, Store& store) {
    const std::int64_t element = NumberParam(request, 0);
    const std::string historical = OptionalLiteral(request, 1);
    if (!historical.empty() && historical != "0" && historical != "1")
        throw ParamError(request.Name + ": the historical flag \"" + historical + "\" is not 0 or 1.");
    return Reply::Lines(
        StoredLines(store, "SELECT line FROM reminder_element_line WHERE element_ien = ?1 ORDER BY seq", {element}));
}

// What a linked element or prompt becomes for the value a prompt now holds; empty: nothing.
Reply PromptLinkValue(const Request& request, Session&, Store& store) {
    const std::string value = OptionalLiteral(request, 0);
    const std::string item = OptionalLiteral(request, 1);
    // An item that is no usable number means that nothing is linked, so the reply is empty and not
    // an error. Fifteen digits always fit the 64-bit conversion below.
    if (!IsWholeNumber(item) || item.size() > 15) return Reply::Text("");
    return Reply::Text(store
                           .QueryValue("SELECT answer FROM reminder_prompt_link WHERE item_ien = ?1 AND link_item = ?2"
                                       " AND link_type = ?3 AND value = ?4",
                                       {std::stoll(item), OptionalLiteral(request, 2), OptionalLiteral(request, 3), value})
                           .value_or(""));
}

// The result text of an instrument by its first score, for the dialog item that gave it.
Reply InstrumentResults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireChartAccess(store, session, NumberParam(request, 0), clock);
    // The value -1 stands for no score so far; a real score is never negative, because only digits
    // are read.
    long long score = -1;
    for (const auto& [subscript, value] : ListParam(request, 1).List)
        if (subscript.find("SCORES") != std::string::npos && score < 0) {
            // Takes the leading digits: "12^4" gives 12, and a value of digits alone is taken
            // whole. An entry that starts with something else gives nothing, and the search goes
            // on to the next SCORES entry. Once a score is set, later ones are ignored.
            const std::string number = value.substr(0, value.find_first_not_of("0123456789"));
            if (!number.empty() && number.size() <= 15) score = std::stoll(number);
        }
    const std::string item = OptionalLiteral(request, 2);
    if (score < 0 || !IsWholeNumber(item) || item.size() > 15) return Reply::Lines({});
    // Both ends of a score range are inclusive, so ranges that share a boundary would both deliver
    // their lines for it.
    return Reply::Lines(StoredLines(store,
                                    "SELECT line FROM reminder_mh_result WHERE item_ien = ?1 AND min_score <= ?2"
                                    " AND ?2 <= max_score ORDER BY seq",
                                    {std::stoll(item), score}));
}

// Reports and letters share one table and differ only by the kind the two handlers below pass in.
// An unknown record gives an empty reply.
Reply WomensHealthText(const Request& request, Store& store, const char* kind) {
    return Reply::Lines(StoredLines(store,
                                    "SELECT line FROM reminder_wh_text WHERE kind = ?1 AND record = ?2 ORDER BY seq",
                                    {std::string(kind), OptionalLiteral(request, 0)}));
}

Reply WomensHealthReport(const Request& request, Session&, Store& store) { return WomensHealthText(request, store, "REPORT"); }
Reply WomensHealthLetter(const Request& request, Session&, Store& store) { return WomensHealthText(request, store, "LETTER"); }

// --- the instrument library's procedures -----------------------------------------------------------

std::string InstrumentParam(const Request& request, size_t index, Store& store, bool allowEmpty = false) {
    const std::string name = OptionalLiteral(request, index);
    if (name.empty() && allowEmpty) return name;
    if (!store.QueryValue("SELECT 1 FROM mh_instrument WHERE name = ?1", {name}))
        throw ParamError(request.Name + ": there is no instrument \"" + name + "\".");
    return name;
}

// title, then one line per question: number ^ text ^ choices ("|"-separated)
Reply Questions(const Request& request, Session&, Store& store) {
    const std::string name = InstrumentParam(request, 0, store);
    std::vector<std::string> lines = {
        store.QueryValue("SELECT title FROM mh_instrument WHERE name = ?1", {name}).value_or("")};
    for (const SqlRow& row :
         store.Query("SELECT seq, text, choices FROM mh_question WHERE instrument = ?1 ORDER BY seq", {name}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1) + "^" + Value(row, 2));
    return Reply::Lines(lines);
}

// patient ^ instrument ^ answers (one choice number per question, "," between; "" unanswered):
// kept until filed or dropped.
Reply KeepAnswers(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string name = InstrumentParam(request, 1, store);
    const std::string answers = OptionalLiteral(request, 2);
    const auto count = std::stoll(
        store.QueryValue("SELECT COUNT(*) FROM mh_question WHERE instrument = ?1", {name}).value_or("0"));
    std::vector<std::string> parts;
    // Splits at the commas and keeps empty pieces: "1,,3" gives three parts with the middle one
    // unanswered. The last piece is added before the loop ends, so the parts number one more than
    // the commas, and that total must equal the number of questions.
    for (size_t start = 0;;) {
        const size_t comma = answers.find(',', start);
        parts.push_back(answers.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (static_cast<std::int64_t>(parts.size()) != count)
        throw ParamError(request.Name + ": " + std::to_string(count) + " answers are expected.");
    // A blank passes as unanswered. FileAnswers later adds these pieces up as numbers, so other
    // text has to be refused here, before it is kept.
    for (const std::string& part : parts)
        if (!part.empty() && !IsWholeNumber(part)) throw ParamError(request.Name + ": an answer is no number.");
    store.Execute("INSERT OR REPLACE INTO mh_answer_kept (dfn, instrument, answers, user_ien, kept_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)",
                  {dfn, name, answers, SessionUser(session), StoreTime(clock.Now())});
    return Reply::Text("1");
}

// patient ^ instrument ^ staff ^ ordered by ^ date ^ location + "V": "1", or "0^why" when
// nothing is kept for the patient.
Reply FileAnswers(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string name = InstrumentParam(request, 1, store);
    const std::int64_t staff = NumberParam(request, 2);
    const std::int64_t orderedBy = NumberParam(request, 3);
    const std::string date = OptionalLiteral(request, 4);
    // Checked ahead of the insert because the date is parsed a second time further down and
    // dereferenced there without a test.
    if (!ParseWQ(date)) throw ParamError(request.Name + ": the date is no date.");
    const std::string location = OptionalLiteral(request, 5);
    // Looked up by patient and instrument, not by the user who kept the answers, so one user can
    // file what another entered.
    auto kept = store.QueryValue("SELECT answers FROM mh_answer_kept WHERE dfn = ?1 AND instrument = ?2", {dfn, name});
    if (!kept) return Reply::Text("0^No answers are kept for this instrument.");
    // The score is the sum of the choice numbers, with unanswered questions adding nothing: "1,,3"
    // scores 3 + 1 = 4. The bound "<=" lets an empty text through one pass, which adds nothing and
    // ends.
    int score = 0;
    for (size_t start = 0; start <= kept->size();) {
        const size_t comma = kept->find(',', start);
        const std::string part = kept->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) score += std::stoi(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The result, the removal of the kept answers and the findings belong together: a result
    // without the removal could be filed a second time, and one without the findings would leave
    // the reminder due. The findings carry the date the instrument was given.
    Store::Transaction transaction(store);
    store.Execute("INSERT INTO mh_result (dfn, instrument, answers, score, given_at, location, user_ien, ordered_by)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                  {dfn, name, *kept, static_cast<std::int64_t>(score), date, location, staff, orderedBy});
    store.Execute("DELETE FROM mh_answer_kept WHERE dfn = ?1 AND instrument = ?2", {dfn, name});
    AddFindings(store, dfn, "MH", name, StoreTime(*ParseWQ(date)));
    transaction.Commit();
    return Reply::Text("1");
}

// patient ^ instrument, or every instrument of the patient for an empty name
Reply DropAnswers(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string name = InstrumentParam(request, 1, store, true);
    // Both forms stay within the patient whose chart was checked, whichever user kept the answers.
    // The reply is the number of rows dropped, "0" when there were none.
    const int dropped =
        name.empty() ? store.Execute("DELETE FROM mh_answer_kept WHERE dfn = ?1", {dfn})
                     : store.Execute("DELETE FROM mh_answer_kept WHERE dfn = ?1 AND instrument = ?2", {dfn, name});
    return Reply::Text(std::to_string(dropped));
}

// Ends the user's reminder processing: the instrument answers kept for its dialogs are dropped.
Reply CancelProcessing(const Request&, Session& session, Store& store) {
    // Selects by user and not by patient, so it reaches the user's kept answers for all patients.
    // The request is not read, and there is no patient to check.
    store.Execute("DELETE FROM mh_answer_kept WHERE user_ien = ?1", {SessionUser(session)});
    return Reply::Text("1");
}

// --- folders, menus and texts ---------------------------------------------------------------------

constexpr const char* FolderParam = "QBQQKY REMINDER FOLDERS";

// A user without a stored choice gets "DA"; SetFolders writes the same parameter for the same
// user.
Reply GetFolders(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, FolderParam).value_or("DA"));
}

// the letters D, A, N, E and O, each at most once
Reply SetFolders(const Request& request, Session& session, Store& store) {
    const std::string letters = OptionalLiteral(request, 0);
    std::set<char> seen;
    // The set catches repeated letters: "DAN" passes, while "DAD" fails at its second D. The order
    // of the letters is kept as sent, and an empty text passes with nothing to test.
    for (char c : letters)
        if (std::string("DANEO").find(c) == std::string::npos || !seen.insert(c).second)
            throw ParamError(request.Name + ": \"" + letters + "\" is no folder choice.");
    SetParam(store, UserEntity(SessionUser(session)), FolderParam, "1", letters);
    return Reply::Text("1");
}

// IEN ^ name ^ title, one line per topic
Reply TopicLines(Store& store, const std::string& sql, std::int64_t key) {
    std::vector<std::string> lines;
    // The statement must select IEN, name and title in this order and take the key as its one
    // parameter.
    for (const SqlRow& row : store.Query(sql, {key}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1) + "^" + Value(row, 2));
    return Reply::Lines(lines);
}

// The key is a reminder's IEN here; EducationSubtopics takes a topic's IEN and returns lines of
// the same shape, so each topic listed can be opened further by its first piece.
Reply EducationSummary(const Request& request, Session&, Store& store) {
    return TopicLines(store,
                      "SELECT t.ien, t.name, t.title FROM reminder_edu_link l JOIN reminder_edu_topic t"
                      " ON t.ien = l.topic_ien WHERE l.reminder_ien = ?1 ORDER BY l.seq",
                      NumberParam(request, 0));
}

Reply EducationSubtopics(const Request& request, Session&, Store& store) {
    return TopicLines(store,
                      "SELECT t.ien, t.name, t.title FROM reminder_edu_subtopic s JOIN reminder_edu_topic t"
                      " ON t.ien = s.sub_ien WHERE s.topic_ien = ?1 ORDER BY s.seq",
                      NumberParam(request, 0));
}

// Keeps empty lines, so "a", two line feeds and "b" give three entries, the middle one empty. The
// text after the last line feed is always added: a body ending in one gets a final empty line, and
// an empty body gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    lines.push_back(text.substr(start));
    return lines;
}

Reply EducationTopic(const Request& request, Session&, Store& store) {
    auto rows = store.Query("SELECT name, title, body FROM reminder_edu_topic WHERE ien = ?1", {NumberParam(request, 0)});
    if (rows.empty()) return Reply::Lines({"No education topic is defined with this number."});
    // A topic without a title is shown under its name.
    const std::string title = Value(rows.front(), 1).empty() ? Value(rows.front(), 0) : Value(rows.front(), 1);
    std::vector<std::string> lines = {"Education Topic: " + title, ""};
    for (const std::string& line : SplitLines(Value(rows.front(), 2))) lines.push_back(line);
    return Reply::Lines(lines);
}

// 1 ^ ^ address ^ title
Reply WebPages(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT address, title FROM reminder_web_page WHERE reminder_ien = ?1 ORDER BY seq", {NumberParam(request, 0)}))
        lines.push_back("1^^" + Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

// Turns a date of Evaluate's line into mm/dd/yyyy. An empty or unreadable date gives "", which
// Detail replaces by a word of its own for each column.
std::string FormatDay(const std::string& wq) {
    auto time = ParseWQ(wq);
    if (!time) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", time->Month, time->Day, time->Year);
    return text;
}

// The clinical maintenance text: the reminder's status for the patient, its due and last dates.
Reply Detail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    auto r = FindReminder(store, NumberParam(request, 1));
    if (!r) return Reply::Lines({"No reminder is defined with this number."});
    // The status comes from the same evaluation as the cover sheet's, so the two cannot disagree
    // on the rules. The pieces are then read back by position.
    const std::string line = Evaluate(store, *r, dfn, clock);
    const std::string status = Piece(line, 6);
    // Status "2", the reminder not applying to the patient, has no word of its own and ends in
    // "N/A" with any other value.
    const char* word = status == "1"   ? "DUE NOW"
                       : status == "0" ? "RESOLVED"
                       : status == "3" ? "ERROR"
                       : status == "4" ? "CNBD"
                                       : "N/A";
    // A missing due date shows as "N/A" and a missing last date as "unknown". A reminder never
    // done therefore reads DUE NOW with today's date and "unknown" beside it.
    return Reply::Lines({"--STATUS--  --DUE DATE--  --LAST DONE--", "", r->Name,
                         std::string(word) + "      " + (FormatDay(Piece(line, 3)).empty() ? "N/A" : FormatDay(Piece(line, 3))) +
                             "    " + (FormatDay(Piece(line, 4)).empty() ? "unknown" : FormatDay(Piece(line, 4))),
                         "", "Frequency: Due every " + std::to_string(r->Interval) + " days",
                         r->Finding.empty() ? "Finding: none" : "Finding: " + r->Finding});
}

// The definition: name, class, priority and the rules it is evaluated by.
Reply Inquiry(const Request& request, Session&, Store& store) {
    auto r = FindReminder(store, NumberParam(request, 0));
    if (!r) return Reply::Lines({"No reminder is defined with this number."});
    // The class plays no part in the evaluation, so the Reminder structure does not hold it and it
    // is read separately. Anything but "N" and "V" is shown as LOCAL.
    auto cls = store.QueryValue("SELECT class FROM reminder WHERE ien = ?1", {r->Ien}).value_or("");
    std::vector<std::string> lines = {"REMINDER DEFINITION INQUIRY", "", "Print Name: " + r->Name,
                                      "Class: " + std::string(cls == "N" ? "NATIONAL" : cls == "V" ? "REGIONAL" : "LOCAL"),
                                      "Priority: " + std::to_string(r->Priority),
                                      "Sex: " + (r->Sex.empty() ? std::string("either") : r->Sex)};
    lines.push_back("Ages: " + (r->MinAge ? std::to_string(*r->MinAge) : std::string("any")) + " to " +
                    (r->MaxAge ? std::to_string(*r->MaxAge) : std::string("any")));
    lines.push_back("Frequency: every " + std::to_string(r->Interval) + " days");
    // These lines appear only when the reminder has such a finding, so the length of the reply
    // varies.
    if (!r->Finding.empty()) lines.push_back("Resolution finding: " + r->Finding);
    if (!r->Condition.empty()) lines.push_back("Applies only with finding: " + r->Condition);
    return Reply::Lines(lines);
}

Reply CoverSheetActive(const Request&, Session&, Store& store) {
    return Reply::Text(ParamValue(store, {"SYS"}, "QBQQKY NEW COVER SHEET ACTIVE").value_or("0"));
}

// --- the cover-sheet list editor --------------------------------------------------------------------

constexpr const char* ConfigurationOption = "KYJW ZELT CONFIGURATION";

// The store's entity of a level address and class: "PKG", "SYS", "DIV.`5", "SRV.`1", "LOC.`11",
// "USR.`1201", or "CLASS" with the class in its own parameter; nullopt for anything else.
std::optional<std::string> LevelEntity(const std::string& address, const std::string& cls) {
    // These two levels have no number, and a class given along with them makes the address invalid
    // instead of being ignored.
    if (address == "PKG" || address == "SYS") return cls.empty() ? std::optional<std::string>(address) : std::nullopt;
    if (address == "CLASS")
        return IsWholeNumber(cls) && std::stoll(cls) > 0 ? std::optional<std::string>("CLASS." + cls) : std::nullopt;
    for (const char* prefix : {"DIV", "SRV", "LOC", "USR"}) {
        // The address has a backquote before the number and the entity has none, so DIV with
        // number 5 becomes "DIV.5". The spelling must match what CoverEntities builds, or a saved
        // list would never be found for the cover sheet. A number of 0 or of 16 and more digits is
        // refused.
        const std::string head = std::string(prefix) + ".`";
        if (address.rfind(head, 0) == 0 && cls.empty()) {
            const std::string ien = address.substr(head.size());
            if (IsWholeNumber(ien) && ien.size() < 16 && std::stoll(ien) > 0) return std::string(prefix) + "." + ien;
        }
    }
    return std::nullopt;
}

// Returns "" for an unknown item, and SaveLevel uses that as its test of existence. Any type other
// than "R" is looked up as a category.
std::string ItemName(Store& store, const std::string& type, std::int64_t ien) {
    const char* sql = type == "R" ? "SELECT print_name FROM reminder WHERE ien = ?1"
                                  : "SELECT name FROM reminder_category WHERE ien = ?1";
    return store.QueryValue(sql, {ien}).value_or("");
}

// seq ^ status, type and IEN ^ name
Reply LevelList(const Request& request, Session&, Store& store) {
    auto entity = LevelEntity(OptionalLiteral(request, 0), OptionalLiteral(request, 1));
    if (!entity) throw ParamError(request.Name + ": \"" + OptionalLiteral(request, 0) + "\" is no level.");
    std::vector<std::string> lines;
    // The second piece runs status, type and IEN together: "5^LR12^name" is sequence 5, locked,
    // reminder 12. SaveLevel reads its lines in the same form, taking the first two pieces and
    // ignoring the name.
    for (const SqlRow& row : store.Query(
             "SELECT seq, status, item_type, item_ien FROM reminder_level_list WHERE entity = ?1 ORDER BY seq, item_type, item_ien",
             {*entity}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1) + Value(row, 2) + Value(row, 3) + "^" +
                        ItemName(store, Value(row, 2), std::stoll(Value(row, 3))));
    return Reply::Lines(lines);
}

// Replaces one level's list. A user may write his own list; every other level needs the
// configuration option, whatever the chart offered him.
Reply SaveLevel(const Request& request, Session& session, Store& store) {
    const std::string address = OptionalLiteral(request, 0);
    auto entity = LevelEntity(address, OptionalLiteral(request, 1));
    // The package level can be listed but not saved. This handler answers problems with the level
    // and the list by an error reply, where most others here throw ParamError.
    if (!entity || *entity == "PKG") return Reply::Error(request.Name + ": \"" + address + "\" is no level that can be saved.");
    const std::int64_t user = SessionUser(session);
    // The permission is checked before the list is looked at and rests on the resolved entity, so
    // it depends on LevelEntity and UserEntity spelling a user's level alike.
    if (*entity != UserEntity(user) && !HasMenuOption(store, user, ConfigurationOption))
        return Reply::Error(request.Name + ": you may change only your own cover sheet reminder list.");
    // A line already checked and converted. The lines are collected first so that nothing in the
    // store changes until the last of them has passed.
    struct Line {
        int Seq;
        std::string Status, Type;
        std::int64_t Ien;
    };
    std::vector<Line> lines;
    std::set<std::string> items;
    // Without a third parameter no lines are collected, and the save below then leaves the level
    // with an empty list.
    if (request.Params.size() > 2) {
        if (request.Params[2].Type != ParamType::List) return Reply::Error(request.Name + ": the list is missing.");
        size_t expected = 1;
        for (const auto& [subscript, value] : request.Params[2].List) {
            // Subscripts must run "1", "2", "3" without a gap, so a list that lost an entry on the
            // way is refused instead of being stored short.
            if (subscript != std::to_string(expected++)) return Reply::Error(request.Name + ": the list is out of order.");
            const std::string seq = Piece(value, 1), code = Piece(value, 2);
            // The length is tested before the conversion, so std::stoi sees at most three
            // characters; valid sequences are 1 to 999.
            const bool seqOk = IsWholeNumber(seq) && seq.size() <= 3 && std::stoi(seq) >= 1;
            // The code is a status letter, a type letter and the IEN, as in "LR12". Requiring
            // three characters makes the reads of positions 0 and 1 valid, and the upper bound
            // leaves at most 13 digits for the number.
            const bool codeOk = code.size() >= 3 && code.size() < 16 && std::string("NRL").find(code[0]) != std::string::npos &&
                                (code[1] == 'R' || code[1] == 'C') && IsWholeNumber(code.substr(2)) && std::stoll(code.substr(2)) > 0;
            if (!seqOk || !codeOk) return Reply::Error(request.Name + ": \"" + value + "\" is no list line.");
            const std::string type(1, code[1]);
            const std::int64_t ien = std::stoll(code.substr(2));
            if (ItemName(store, type, ien).empty()) return Reply::Error(request.Name + ": \"" + value + "\" names nothing known.");
            // The key leaves out the status, so "NR12" and "RR12" count as the same item: a level
            // holds one status per item.
            if (!items.insert(code.substr(1)).second) return Reply::Error(request.Name + ": \"" + value + "\" is listed twice.");
            lines.push_back({std::stoi(seq), std::string(1, code[0]), type, ien});
        }
    }
    // Deleting and inserting form one transaction, so the old list is not given up without the new
    // one. All refusals lie above this point.
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM reminder_level_list WHERE entity = ?1", {*entity});
    for (const Line& line : lines)
        store.Execute("INSERT INTO reminder_level_list (entity, item_type, item_ien, status, seq) VALUES (?1, ?2, ?3, ?4, ?5)",
                      {*entity, line.Type, line.Ien, line.Status, static_cast<std::int64_t>(line.Seq)});
    transaction.Commit();
    return Reply::Text("1");
}

// type ^ IEN ^ name ^ print name ^ class: every reminder, then every category
Reply AllRemindersAndCategories(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, print_name, class FROM reminder ORDER BY print_name")) {
        std::string name = Value(row, 1);
        // The name piece is the print name in capitals, followed by the print name as stored. The
        // cast to unsigned char is needed because std::toupper is undefined for negative values,
        // which a plain char above 127 may have.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lines.push_back("R^" + Value(row, 0) + "^" + name + "^" + Value(row, 1) + "^" + Value(row, 2));
    }
    // Categories have no separate print name or class, and the two empty pieces keep their lines
    // as long as the reminders'.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM reminder_category ORDER BY name"))
        lines.push_back("C^" + Value(row, 0) + "^" + Value(row, 1) + "^^");
    return Reply::Lines(lines);
}

// type ^ IEN ^ name ^ print name: a category's reminders and the categories inside it
Reply CategoryMembers(const Request& request, Session&, Store& store) {
    const std::int64_t category = NumberParam(request, 0);
    std::vector<std::string> lines;
    // Goes one level deep only: the categories inside are listed as lines of their own and not
    // expanded, so a caller asks again with their IEN. AddCategory, by contrast, returns the whole
    // tree at once.
    for (const SqlRow& row : store.Query(
             "SELECT r.ien, r.print_name FROM reminder_category_member m JOIN reminder r ON r.ien = m.reminder_ien"
             " WHERE m.category_ien = ?1 ORDER BY m.seq",
             {category})) {
        std::string name = Value(row, 1);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lines.push_back("R^" + Value(row, 0) + "^" + name + "^" + Value(row, 1));
    }
    for (const SqlRow& row :
         store.Query("SELECT ien, name FROM reminder_category WHERE parent_ien = ?1 ORDER BY name", {category}))
        lines.push_back("C^" + Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

// ien ^ name of 44 services after (or, for a negative direction, before) the name given
Reply ServiceSearch(const Request& request, Session&, Store& store) {
    const std::string from = OptionalLiteral(request, 0);
    const std::string direction = OptionalLiteral(request, 1);
    const bool back = !direction.empty() && direction[0] == '-';
    // Both comparisons are strict, so the name given is not repeated when the last name of one
    // page is used to ask for the next.
    auto rows = store.Query(back ? "SELECT ien, name FROM service WHERE name < ?1 ORDER BY name DESC LIMIT 44"
                                 : "SELECT ien, name FROM service WHERE name > ?1 ORDER BY name LIMIT 44",
                            {from});
    // Going back, the descending order is what makes the limit take the 44 names nearest to the
    // one given; turning the rows round restores the alphabetical order of the forward search.
    if (back) std::reverse(rows.begin(), rows.end());
    std::vector<std::string> lines;
    for (const SqlRow& row : rows) lines.push_back(Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

// --- what a finished reminder dialog files --------------------------------------------------------

// The heading of reminder text in notes at the location; empty for a location with none.
Reply NoteHeading(const Request& request, Session&, Store& store) {
    const std::string location = OptionalLiteral(request, 0);
    // A location that is no usable number has no heading, so the answer is empty and not an error,
    // and the conversion below stays within 64 bits.
    if (!IsWholeNumber(location) || location.size() > 15) return Reply::Text("");
    return Reply::Text(
        store.QueryValue("SELECT heading FROM reminder_note_heading WHERE location_ien = ?1", {std::stoll(location)})
            .value_or(""));
}

// "1" when the user's (else the system's) setting puts reminder text at the cursor.
Reply InsertAtCursor(const Request&, Session& session, Store& store) {
    return Reply::Text(
        ParamValue(store, {UserEntity(SessionUser(session)), "SYS"}, "QBQQKY REM INSERT AT CURSOR").value_or("0"));
}

// The user's default visit locations, instance ^ value: "0", a location's IEN or a place named.
Reply DefaultLocations(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    // The instances are stored as text; the cast sorts them as numbers, so 10 follows 9 and does
    // not come directly after 1.
    for (const SqlRow& row : store.Query("SELECT instance, value FROM parameter WHERE entity = ?1 AND"
                                         " name = 'QBQQKY DEFAULT LOCATIONS' ORDER BY CAST(instance AS INTEGER)",
                                         {UserEntity(SessionUser(session))}))
        lines.push_back(Value(row, 0) + "^" + Value(row, 1));
    return Reply::Lines(lines);
}

// One list: "DFN", "CODE", "ADATE", "STAFF" and the answers in parts "R1", "R2"...
Reply SaveMentalHealth(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::map<std::string, std::string> fields;
    // Keyed by number so that the parts join in numeric order whatever order they arrive in. With
    // text keys "R10" would come before "R2" and the answers would be mixed up.
    std::map<int, std::string> parts;
    for (const auto& [subscript, value] : ListParam(request, 0).List) {
        std::string key = subscript;
        // A subscript may arrive with quotation marks around it; they are taken off so that the
        // names below match either form.
        if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
        // Only "R" followed by a number is an answer part. Other subscripts go to the named
        // fields, where those not asked for below have no effect.
        if (key.size() > 1 && key[0] == 'R' && IsWholeNumber(key.substr(1)))
            parts[std::stoi(key.substr(1))] = value;
        else
            fields[key] = value;
    }
    const std::string dfnText = fields["DFN"];
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) throw ParamError(request.Name + ": no patient.");
    const std::int64_t dfn = std::stoll(dfnText);
    RequireChartAccess(store, session, dfn, clock);
    const std::string code = fields["CODE"];
    if (!store.QueryValue("SELECT 1 FROM mh_instrument WHERE name = ?1", {code}))
        throw ParamError(request.Name + ": there is no instrument \"" + code + "\".");
    const std::optional<LocalTime> given = ParseWQ(fields["ADATE"]);
    if (!given) throw ParamError(request.Name + ": the date is no date.");
    const std::string staff = fields["STAFF"];
    if (!IsWholeNumber(staff) || staff.size() > 15) throw ParamError(request.Name + ": the staff is no person.");
    std::string answers;
    for (const auto& [n, part] : parts) answers += part;
    // One character stands for one answer here, so digits are added singly: "1203" scores 1 + 2 +
    // 0 + 3 = 6, and characters that are not digits add nothing. FileAnswers works on
    // comma-separated numbers instead.
    int score = 0;
    for (char c : answers)
        if (c >= '0' && c <= '9') score += c - '0';
    Store::Transaction transaction(store);
    // The staff member is stored both as the user and as the one who ordered, since the list names
    // no other person; the location stays empty. The findings are dated by ADATE and share the
    // transaction.
    store.Execute("INSERT INTO mh_result (dfn, instrument, answers, score, given_at, location, user_ien, ordered_by)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, '', ?6, ?6)",
                  {dfn, code, answers, static_cast<std::int64_t>(score), fields["ADATE"], std::stoll(staff)});
    AddFindings(store, dfn, "MH", code, StoreTime(*given));
    transaction.Commit();
    return Reply::Text("1");
}

// One list: "0" patient ^ visit, then "reminder,n" with the finding's pieces (its first piece the
// finding's letter and IEN). Answers "1", or "-1^why".
Reply SaveGeneralFindings(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Param& list = ListParam(request, 0);
    std::string head;
    std::vector<std::pair<std::string, std::string>> rows;
    // The entries are sorted out first because the patient in entry "0" must be known and checked
    // before any finding is filed, wherever that entry stands in the list.
    for (const auto& [subscript, value] : list.List) {
        if (subscript == "0") head = value;
        else rows.emplace_back(subscript, value);
    }
    const std::string dfnText = Piece(head, 1);
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) return Reply::Text("-1^No patient was named.");
    const std::int64_t dfn = std::stoll(dfnText);
    RequireChartAccess(store, session, dfn, clock);
    // The visit is everything behind the patient number and its caret, further carets included.
    // The minimum keeps substr in range when there is no visit: for "42" it is min(2, 3) = 2,
    // which gives "".
    const std::string visit = head.substr(std::min(head.size(), dfnText.size() + 1));
    Store::Transaction transaction(store);
    for (const auto& [subscript, value] : rows) {
        const std::string reminder = subscript.substr(0, subscript.find(','));
        // The returns inside this loop leave before Commit, so a bad row ends the call without
        // committing the rows inserted ahead of it.
        if (!IsWholeNumber(reminder) || reminder.size() > 15 || !FindReminder(store, std::stoll(reminder)))
            return Reply::Text("-1^There is no reminder " + reminder + ".");
        std::string finding = Piece(value, 1);
        // Removes one leading letter: "F123" becomes "123", and a plain number stays as it is. The
        // digits alone are the code looked up in the finding map, while the row stores the whole
        // value as its line.
        if (!finding.empty() && !std::isdigit(static_cast<unsigned char>(finding[0]))) finding = finding.substr(1);
        if (!IsWholeNumber(finding)) return Reply::Text("-1^\"" + value + "\" names no finding.");
        store.Execute("INSERT INTO reminder_general_finding (dfn, reminder_ien, finding_ien, line, visit, user_ien, filed_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {dfn, std::stoll(reminder), finding, value, visit, SessionUser(session), StoreTime(clock.Now())});
        AddFindings(store, dfn, "GF", finding, StoreTime(clock.Now()));
    }
    transaction.Commit();
    return Reply::Text("1");
}

// patient, visit date, status, provider, exam result, finding, type ("HF" or "XAM")
Reply SaveMST(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string date = OptionalLiteral(request, 1), status = OptionalLiteral(request, 2),
                      provider = OptionalLiteral(request, 3), result = OptionalLiteral(request, 4),
                      finding = OptionalLiteral(request, 5), type = OptionalLiteral(request, 6);
    if (!ParseWQ(date)) throw ParamError(request.Name + ": the date is no date.");
    if (type != "HF" && type != "XAM") throw ParamError(request.Name + ": the type must be HF or XAM.");
    // The type decides which answer is required: "HF" needs a status of Y, N or D, "XAM" a result
    // of N or A. The field that does not belong to the type is not checked but is stored as it
    // came.
    if (type == "HF" ? (status != "Y" && status != "N" && status != "D") : (result != "N" && result != "A"))
        throw ParamError(request.Name + ": no answer was given.");
    if (!IsWholeNumber(provider) || provider.size() > 15) throw ParamError(request.Name + ": the provider is no person.");
    // The provider comes from the request and the filing user from the session, so the row keeps
    // the two apart.
    store.Execute("INSERT INTO mst_status (dfn, given_at, status, result, provider, finding, finding_type, user_ien)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                  {dfn, date, status, result, std::stoll(provider), finding, type, SessionUser(session)});
    return Reply::Text("1");
}

// The value after "Name:" in a piece, or nothing when the piece is not so named.
std::optional<std::string> Named(const std::string& piece, const std::string& name) {
    // The name must open the piece and be followed by a colon: "DFN:42" gives "42". "DFN:" gives
    // an empty text, which is not the same as nullopt, so callers that need a value also test for
    // emptiness.
    if (piece.rfind(name + ":", 0) != 0) return std::nullopt;
    return piece.substr(name.size() + 1);
}

// Lines "WHIEN:record^DFN:patient^WHRES:letter^Visit:visit" (a result) and
// "WHPur:record^letters^device^DFN:patient^review" (a notification); an empty list files nothing.
Reply SaveWomensHealth(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> lines;
    // A parameter that is missing or no list leaves no lines, and the answer is still "1".
    if (!request.Params.empty() && request.Params[0].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[0].List) lines.push_back(value);
    Store::Transaction transaction(store);
    for (const std::string& line : lines) {
        // The first piece tells the two forms apart, and with them the place of the patient: piece
        // 2 of a result, piece 4 of a notification. A line that opens with neither name ends
        // without a record and is refused below.
        const bool result = Named(Piece(line, 1), "WHIEN").has_value();
        const std::optional<std::string> record = result ? Named(Piece(line, 1), "WHIEN") : Named(Piece(line, 1), "WHPur");
        const std::optional<std::string> dfnText = Named(Piece(line, result ? 2 : 4), "DFN");
        if (!record || record->empty() || !dfnText || !IsWholeNumber(*dfnText) || dfnText->size() > 15)
            throw ParamError(request.Name + ": \"" + line + "\" is no women's health line.");
        const std::int64_t dfn = std::stoll(*dfnText);
        // Checked for every line, because each one names its own patient.
        RequireChartAccess(store, session, dfn, clock);
        std::string value, extra;
        if (result) {
            value = Named(Piece(line, 3), "WHRES").value_or("");
            extra = Named(Piece(line, 4), "Visit").value_or("");
            // A result must be N, A or U; a missing WHRES piece arrives here as "" and is refused
            // too. A missing visit is accepted and stored empty.
            if (value != "N" && value != "A" && value != "U")
                throw ParamError(request.Name + ": \"" + line + "\" gives no result.");
        } else {
            value = Piece(line, 2);
            // Device and review share one column, joined by a caret, since the table has a single
            // field for what differs between the two forms.
            extra = Piece(line, 3) + "^" + Piece(line, 5);
        }
        store.Execute("INSERT INTO wh_filed (dfn, kind, record, value, extra, user_ien, filed_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {dfn, result ? "RESULT" : "NOTIFY", *record, value, extra, SessionUser(session),
                       StoreTime(clock.Now())});
        // Only results count as findings for the reminders; a notification is filed and changes no
        // evaluation.
        if (result) AddFindings(store, dfn, "WH", *record, StoreTime(clock.Now()));
    }
    transaction.Commit();
    return Reply::Text("1");
}

}  // namespace

void RegisterReminderProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQQKY NEW REMINDERS ACTIVE", RemindersActive);
    chart("QBQQKYJW REMINDERS UNEVALUATED", chart.Dated(Unevaluated));
    chart("QBQQKYJW REMINDER CATEGORIES", chart.Dated(Categories));
    chart("QBQQKYJW REMINDER EVALUATION", chart.Dated(Evaluation));
    chart("QBQQKYJW DIALOG ACTIVE", DialogActive);
    chart("QBQQKYJW REMINDER DIALOG", chart.Dated(ReminderDialog));
    chart("KYJW REMINDER DIALOG (DNX)", chart.Dated(TemplateDialog));
    chart("QBQQKYJW DIALOG PROMPTS", DialogPrompts);
    chart("KYJWRPCC PROMPTVL", PromptLinkValue);
    chart("KYJWRPCG CANCEL", CancelProcessing);
    chart("QBQQKYJW MHDLL", chart.Dated(InstrumentResults));
    chart("QBQQKYJW GET WH REPORT TEXT", WomensHealthReport);
    chart("QBQQKYJW GET WH LETTER TEXT", WomensHealthLetter);
    chart("QBQQKY GET FOLDERS", GetFolders);
    chart("QBQQKY SET FOLDERS", SetFolders);
    chart("QBQQKYJW EDUCATION SUMMARY", EducationSummary);
    chart("QBQQKYJW EDUCATION SUBTOPICS", EducationSubtopics);
    chart("QBQQKYJW EDUCATION TOPIC", EducationTopic);
    chart("QBQQKYJW REMINDER WEB", WebPages);
    chart("QBQQKYJW REMINDER DETAIL", chart.Dated(Detail));
    chart("QBQQKY REMINDER DETAIL", chart.Dated(Detail));
    chart("QBQQKYJW REMINDER INQUIRY", Inquiry);
    chart("QBQQKY NEW COVER SHEET ACTIVE", CoverSheetActive);
    chart("QBQQKY LVREMLST", LevelList);
    chart("QBQQKY SAVELVL", SaveLevel);
    chart("KYJW REMINDERS AND CATEGORIES", AllRemindersAndCategories);
    chart("KYJW REMINDER CATEGORY", CategoryMembers);
    chart("QBQQPL SRVC SRCH", ServiceSearch);
    chart("QBQQKYJW PROGRESS NOTE HEADER", NoteHeading);
    chart("QBQQKY REM INSERT AT CURSOR", InsertAtCursor);
    chart("QBQQKY GET DEF LOCATIONS", DefaultLocations);
    chart("QBQQKYJW MENTAL HEALTH SAVE", chart.Dated(SaveMentalHealth));
    chart("KYJWRPCG GENFUPD", chart.Dated(SaveGeneralFindings));
    chart("QBQQKYJW MST UPDATE", chart.Dated(SaveMST));
    chart("QBQQKYJW WOMEN HEALTH SAVE", chart.Dated(SaveWomensHealth));
    // Registers straight with the table instead of through ChartProcedures, because these entries
    // need their own context. Registered the other way, they would lose the InstrumentContext
    // given here.
    auto instruments = [&table](const char* name, Handler run) {
        table.Register({.Name = name, .Run = std::move(run), .Context = InstrumentContext});
    };
    instruments("ZMHI QUESTIONS", Questions);
    instruments("ZMHI KEEP ANSWERS", chart.Dated(KeepAnswers));
    instruments("ZMHI FILE ANSWERS", chart.Dated(FileAnswers));
    instruments("ZMHI DROP ANSWERS", chart.Dated(DropAnswers));
}

}  // namespace devserver
