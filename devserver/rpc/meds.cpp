// The pharmacy of the medication dialogs: the lists of orderable medications and quick orders by
// display group, a dialog's defaults and an item's sections, schedules, day-of-week schedules and
// IV routes, pick-up places, formulary alternatives, administration times, days from a quantity,
// and the site's help and message texts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/WQDates.h"

namespace devserver {

namespace {

using namespace area;

// Reads a column by its place in the SELECT list, so reordering a query's columns means
// renumbering each Col call on its rows. NULL and empty text both come back as "".
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Changes only the ASCII letters a to z and ignores the locale; bytes of multi-byte characters
// pass through untouched.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A number as the pharmacy writes it: no trailing zeros, a point.
std::string NumberText(double value) {
    // The classic locale keeps the point and leaves out digit grouping whatever the process locale
    // is. With 12 significant digits 2.50 comes out as "2.5" and 250 as "250"; from twelve digits
    // before the point upwards the stream may switch to exponent form.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(12);
    out << value;
    return out.str();
}

// Reads the number at the start of the text and ignores what follows: "10 mg" gives 10. Empty or
// non-numeric text gives 0, so a caller that divides by the result has to guard against zero
// itself.
double NumberOf(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    return in >> value ? value : 0;
}

// The match is exact and case-sensitive. None of the lists passed in holds an empty letter, so a
// blank type is refused as well.
void RequireLetter(const Request& request, size_t index, std::initializer_list<const char*> letters) {
    const std::string letter = OptionalLiteral(request, index);
    for (const char* allowed : letters)
        if (letter == allowed) return;
    throw ParamError(request.Name + ": no pharmacy of type \"" + letter + "\".");
}

// Where several groups share a short name, the lowest IEN wins, which keeps the answer the same
// from call to call. The two list procedures turn an empty result into "0^0".
std::optional<std::int64_t> GroupNamed(Store& store, const std::string& name) {
    std::optional<std::string> ien =
        store.QueryValue("SELECT ien FROM display_group WHERE short_name = ?1 ORDER BY ien LIMIT 1", {name});
    if (!ien) return std::nullopt;
    return std::stoll(*ien);
}

// (display group): list IEN ^ number of items; the list is the group's.
Reply OrderableList(const Request& request, Session&, Store& store) {
    std::optional<std::int64_t> group = GroupNamed(store, OptionalLiteral(request, 0));
    // An unknown group answers list 0, while a known group without items answers its own IEN and a
    // count of 0. The client passes the IEN back as the list parameter of OrderableSubset and
    // OrderableIndex.
    if (!group) return Reply::Text("0^0");
    return Reply::Text(std::to_string(*group) + "^" +
                       store.QueryValue("SELECT COUNT(*) FROM med_list_item WHERE dgroup_ien = ?1", {*group}).value_or("0"));
}

// The first column is the bare name used for searching, the second the client's line, such as
// "412^ASPIRIN TAB NF" for a nonformulary item. The inner join drops a list entry whose orderable
// item does not exist, whereas the count in OrderableList is taken without the join. The ORDER BY
// must agree with std::string comparison, because OrderableIndex runs a binary search over the
// result.
const char* ShownItem =
    "SELECT l.name, l.orderable_ien || '^' || l.name || CASE WHEN o.nonformulary = 1 THEN ' NF' ELSE '' END"
    " FROM med_list_item l JOIN orderable_item o ON o.ien = l.orderable_ien WHERE l.dgroup_ien = ?1 ORDER BY l.name";

// A list's items in order: the name it is sorted and searched by, and the line the client gets.
struct ListItem {
    std::string Name;
    std::string Line;
};
using SortedList = std::vector<ListItem>;

// The sorted lists, kept while the store's list version stays; paging a long list is then a
// slice, not a scan past every item before the page.
std::shared_ptr<const SortedList> ListOf(Store& store, std::int64_t list) {
    // One lock guards the map for all callers. It is held only to look up or to store an entry,
    // not during the query that builds a list.
    static std::mutex lock;
    // The store's address is part of the key, so equal list numbers in two stores stay apart. Each
    // entry pairs the version it was built under with its list; a newer version overwrites the
    // entry, so there is at most one per store and list.
    static std::map<std::pair<const Store*, std::int64_t>, std::pair<std::string, std::shared_ptr<const SortedList>>> kept;
    // The version is read before the items. If the lists change in between, the newer items are
    // filed under the older version and the next call simply rebuilds them; read the other way
    // round, old items could be kept under the new version.
    const std::string version = store.QueryValue("SELECT v FROM med_list_version").value_or("");
    const std::pair<const Store*, std::int64_t> key{&store, list};
    {
        std::lock_guard<std::mutex> guard(lock);
        auto found = kept.find(key);
        // The shared pointer lets a caller go on reading its list after another call has replaced
        // the entry in the map.
        if (found != kept.end() && found->second.first == version) return found->second.second;
    }
    // Built outside the lock, so a long query does not hold up readers of other lists. Two calls
    // may build the same list at once; the later one to finish replaces the earlier entry, and
    // both return a complete list.
    auto items = std::make_shared<SortedList>();
    for (const SqlRow& row : store.Query(ShownItem, {list})) items->push_back({Col(row, 0), Col(row, 1)});
    std::lock_guard<std::mutex> guard(lock);
    kept[key] = {version, items};
    return items;
}

// (list, first, last), counted from 1.
Reply OrderableSubset(const Request& request, Session&, Store& store) {
    // A first place of 0 or below is raised to 1, which keeps the index i - 1 below from going
    // negative.
    const std::int64_t first = std::max<std::int64_t>(1, OptionalNumberParam(request, 1));
    const std::int64_t last = OptionalNumberParam(request, 2);
    std::vector<std::string> lines;
    const std::shared_ptr<const SortedList> items = ListOf(store, OptionalNumberParam(request, 0));
    // The end is cut to the list's size: asking for 1 to 50 of a 30-item list returns 30 lines. An
    // empty list, or a first place beyond the end, returns no lines.
    const std::int64_t end = std::min<std::int64_t>(last, static_cast<std::int64_t>(items->size()));
    for (std::int64_t i = first; i <= end; ++i) lines.push_back((*items)[i - 1].Line);
    return Reply::Lines(lines);
}

// (list, key): the first item after the key, as its place counted from 1 ^ its name.
Reply OrderableIndex(const Request& request, Session&, Store& store) {
    // The key is put in capitals because the names are compared byte by byte; the names themselves
    // are used as stored.
    const std::string key = Upper(OptionalLiteral(request, 1));
    const std::shared_ptr<const SortedList> items = ListOf(store, OptionalNumberParam(request, 0));
    // Finds the first name strictly greater than the key. A longer name sorts after its own
    // prefix, so "ASP" lands on "ASPIRIN", while the full key "ASPIRIN" moves on to the item after
    // it.
    auto next = std::upper_bound(items->begin(), items->end(), key,
                                 [](const std::string& k, const ListItem& item) { return k < item.Name; });
    // No name sorts after the key, so there is no place to report; an empty list ends here too.
    if (next == items->end()) return Reply::Text("");
    // The place is counted as OrderableSubset counts it, so the client can ask for the page around
    // it directly. The name is taken from the client's line and therefore carries the " NF" mark
    // where there is one.
    return Reply::Text(std::to_string(next - items->begin() + 1) + "^" + Piece(next->Line, '^', 2));
}

// Answers in the same shape as OrderableList, but counts the group's quick orders; the IEN
// returned is the list parameter of QuickOrderSubset.
Reply QuickOrderList(const Request& request, Session&, Store& store) {
    std::optional<std::int64_t> group = GroupNamed(store, OptionalLiteral(request, 0));
    if (!group) return Reply::Text("0^0");
    return Reply::Text(std::to_string(*group) + "^" +
                       store.QueryValue("SELECT COUNT(*) FROM quick_order WHERE dgroup_ien = ?1", {*group}).value_or("0"));
}

// (list, '', ''): every quick order of the group.
Reply QuickOrderSubset(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    // Sorting on upper(name) keeps names that differ only in case together, and the IEN settles
    // ties so the order is stable between calls.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM quick_order WHERE dgroup_ien = ?1 ORDER BY upper(name), ien",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// Empty text means that no reason is recorded; an item number that does not exist gets the same
// reply.
Reply ItemInactive(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT inactive_reason FROM orderable_item WHERE ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or(""));
}

// (type, DFN, location): the dialog's priorities and whether a dose's dispense message stays quiet.
Reply MedDialogDefaults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The type letter is only checked here: the reply is the same for both types.
    RequireLetter(request, 0, {"U", "O"});
    RequireChartAccess(store, session, NumberParam(request, 1), clock);
    // In these replies "~" opens a section, "i" is a choice in it and "d" its default. The default
    // repeats the number and name of one of the choices, here "i9^ROUTINE" and "d9^ROUTINE", so
    // the two have to be changed together. Without the setting the last line is "d0^".
    return Reply::Lines({"~Priority", "i9^ROUTINE", "i2^ASAP", "i1^STAT", "d9^ROUTINE", "~DispMsg",
                         "d" + store.Setting("suppress dispense message", "0") + "^"});
}

// The "t" lines belong to whichever "~" header was added last, so the caller has to push the
// header first.
void AddText(std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : TextLines(text)) lines.push_back("t" + line);
}

// --- Outside medications -----------------------------------------------------------------------

// A documented outside medication starts today unless the user says when the patient began it.
void AddOutsideStart(std::vector<std::string>& lines) { lines.insert(lines.end(), {"~START", "dTODAY^Today"}); }

// (provider): "0^" when the signed-on user may document outside medications for the provider;
// "1^" and the reason when not. A clerk (ordering role 1) documents none.
Reply OutsideMedAuthorization(const Request& request, Session& session, Store& store) {
    const std::int64_t provider = OptionalNumberParam(request, 0);
    // A negative provider is a malformed call and raises an error, whereas a refusal because of
    // the user's role is an ordinary reply that starts with "1^".
    if (provider < 0) throw ParamError(request.Name + ": no provider " + std::to_string(provider) + ".");
    const std::string role =
        store.QueryValue("SELECT order_role FROM user_chart WHERE user_ien = ?1", {session.User}).value_or("0");
    if (role == "1")
        return Reply::Text("1^Outside medications are documented by providers, nurses and pharmacists: ask one of them "
                           "to enter this medication.");
    return Reply::Text("0^");
}

// (): the statements a documented outside medication may carry, as IEN ^ text.
Reply OutsideMedStatements(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    // The site's sequence decides the order, and the IEN settles statements that share a sequence
    // number.
    for (const SqlRow& row : store.Query("SELECT ien, text FROM outside_med_statement ORDER BY seq, ien"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// (item, type, DFN, patient instruction wanted, smart-card site): the item's sections.
Reply MedItemSections(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The type, the chart access and the item's existence are all checked before any section is
    // built, so a refused call raises an error instead of returning a partial reply.
    const std::int64_t item = OptionalNumberParam(request, 0);
    RequireLetter(request, 1, {"U", "O", "X"});
    // Type "X" counts as outpatient here: it gets the pickup and refill sections as "O" does, and
    // in addition the start section at the very end.
    const bool outpatient = OptionalLiteral(request, 1) != "U";
    RequireChartAccess(store, session, NumberParam(request, 2), clock);
    // The rest of the method reads these columns by number, from 0 for the name to 9 for
    // cs_schedule. A new column belongs at the end of the list, or the numbers below shift.
    std::vector<SqlRow> rows = store.Query(
        "SELECT name, verb, preposition, default_schedule, pickup, refills, patient_instruction, guideline, message,"
        " cs_schedule FROM orderable_item WHERE ien = ?1",
        {item});
    if (rows.empty()) throw ParamError(request.Name + ": there is no orderable item " + std::to_string(item) + ".");
    const SqlRow& oi = rows[0];
    std::vector<std::string> lines{"~Medication", "d" + std::to_string(item) + "^" + Col(oi, 0)};

    // Columns 0 to 5 and 10 describe the dose, 6 to 9 and 11 the drug that supplies it, and 12
    // says whether the dose is offered in the dosage box.
    const char* doses =
        "SELECT d.dose_text, d.drug_ien, d.amount, d.unit, d.units_per_dose, d.noun, g.strength, g.strength_unit,"
        " g.name, g.nonformulary, d.shown, g.dispense_unit, d.in_dosage_box"
        " FROM med_dose d JOIN dispense_drug g ON g.ien = d.drug_ien WHERE d.orderable_ien = ?1 ORDER BY d.seq";
    // Both sections are filled in one pass over the doses but sent apart: ~Dosage goes out at
    // once, while ~AllDoses is held back until after the guideline text.
    std::vector<std::string> dosage{"~Dosage"}, allDoses{"~AllDoses"};
    for (const SqlRow& row : store.Query(doses, {item})) {
        // Passing the strength through a number and back drops trailing zeros, so "81.0" and "81"
        // are sent alike.
        const std::string strength = NumberText(NumberOf(Col(row, 6)));
        // The dose packed into one piece with "&": amount, unit, units per dose, noun, dose text,
        // drug, strength, strength unit. A 650 mg dose made of two 325 mg tablets of drug 77
        // becomes "650&MG&2&TABLET&650MG&77&325&MG". Both sections carry the identical string.
        const std::string fields = Upper(Col(row, 2) + "&" + Col(row, 3) + "&" + Col(row, 4) + "&" + Col(row, 5) +
                                         "&" + Col(row, 0) + "&" + Col(row, 1) + "&" + strength + "&" + Col(row, 7));
        // Only flagged doses reach the dosage box, but every dose goes into ~AllDoses below. The
        // empty piece before the dispense unit holds its position, since the pieces are told apart
        // by place.
        if (Col(row, 12) == "1")
            dosage.push_back("i" + Col(row, 8) + "^" + strength + Col(row, 7) + "^" + (Col(row, 9) == "1" ? "NF" : "") +
                             "^" + fields + "^" + Col(row, 0) + "^" + Col(row, 10) + "^^" + Col(row, 11));
        allDoses.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + fields);
    }
    lines.insert(lines.end(), dosage.begin(), dosage.end());

    lines.push_back("~Route");
    std::vector<SqlRow> routes =
        store.Query("SELECT r.ien, r.name, r.abbreviation, r.sig_text, r.takes_rate FROM med_item_route i"
                    " JOIN med_route r ON r.ien = i.route_ien WHERE i.orderable_ien = ?1 ORDER BY i.seq",
                    {item});
    for (const SqlRow& row : routes)
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3) + "^" +
                        Col(row, 4));
    // A default is given only when the item has exactly one route. With several routes, or none,
    // the section has no "d" line.
    if (routes.size() == 1) lines.push_back("d" + Col(routes[0], 0) + "^" + Col(routes[0], 1));

    lines.push_back("~Schedule");
    // Number and text of this default are both the schedule's name. An item without a default
    // schedule sends the bare header.
    if (!Col(oi, 3).empty()) lines.push_back("d" + Col(oi, 3) + "^" + Col(oi, 3));
    lines.push_back("~Guideline");
    AddText(lines, Col(oi, 7));
    lines.insert(lines.end(), allDoses.begin(), allDoses.end());
    lines.push_back("~Dispense");
    // Lists the drugs that belong to the item itself, so a drug appears here even if no dose in
    // med_dose uses it.
    for (const SqlRow& row : store.Query("SELECT ien, strength, strength_unit, name, split FROM dispense_drug"
                                         " WHERE orderable_ien = ?1 ORDER BY ien",
                                         {item}))
        lines.push_back("i" + Col(row, 0) + "^" + NumberText(NumberOf(Col(row, 1))) + "^" + Col(row, 2) + "^" +
                        Col(row, 3) + "^" + Col(row, 4));
    // Three things must hold together: an outpatient type, a "Y" from the caller, and a schedule
    // recorded for the item. Otherwise the header is left out too, unlike the sections that may
    // stand empty.
    if (outpatient && OptionalLiteral(request, 4) == "Y" && !Col(oi, 9).empty())
        lines.insert(lines.end(), {"~DEASchedule", "d" + Col(oi, 9) + "^"});
    lines.insert(lines.end(), {"~Verb", "d" + Col(oi, 1) + "^" + Col(oi, 1), "~Preposition",
                               "d" + Col(oi, 2) + "^" + Col(oi, 2)});
    // An inpatient reply has neither of these headers. For the other types both headers are sent
    // even without a default, and only the "d" lines depend on the item.
    if (outpatient) {
        lines.push_back("~Pickup");
        if (!Col(oi, 4).empty()) lines.push_back("d" + Col(oi, 4) + "^");
        lines.push_back("~Refills");
        if (!Col(oi, 5).empty()) lines.push_back("d" + Col(oi, 5) + "^" + Col(oi, 5));
    }
    if (OptionalLiteral(request, 3) == "Y") {
        lines.push_back("~PtInstr");
        AddText(lines, Col(oi, 6));
    }
    lines.push_back("~Message");
    AddText(lines, Col(oi, 8));
    // Goes last, after the message text, so that the "t" lines above stay under ~Message.
    if (OptionalLiteral(request, 1) == "X") AddOutsideStart(lines);
    return Reply::Lines(lines);
}

// (DFN, location): name ^ expanded text ^ type ^ standard times.
Reply Schedules(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT name, expanded, schedule_type, admin_times FROM med_schedule ORDER BY name"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3));
    return Reply::Lines(lines);
}

Reply DayOfWeekSchedules(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    // This table has no expanded text. The empty second piece keeps the type third and the times
    // fourth, as in the lines from Schedules.
    for (const SqlRow& row : store.Query("SELECT name, schedule_type, admin_times FROM dow_schedule ORDER BY name"))
        lines.push_back(Col(row, 0) + "^^" + Col(row, 1) + "^" + Col(row, 2));
    return Reply::Lines(lines);
}

// A location without a row of its own answers "W".
Reply LocationPickup(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT pickup FROM location_pickup WHERE location_ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or("W"));
}

// Answers "1" only if the quick order holds a route response with a value. A NULL ivalue fails the
// comparison in SQL just as an empty one does, so both count as no route.
Reply QuickOrderHasRoute(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT 1 FROM dialog_response WHERE quick_ien = ?1 AND prompt_id = 'ROUTE'"
                                        " AND ivalue <> '' LIMIT 1",
                                        {OptionalNumberParam(request, 0)})
                           ? "1"
                           : "0");
}

// (item, type): formulary items to order instead.
Reply ItemAlternatives(const Request& request, Session&, Store& store) {
    // The type is checked but does not narrow the query: both letters get the same alternatives.
    RequireLetter(request, 1, {"I", "O"});
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT o.ien, o.name FROM formulary_alternative a JOIN orderable_item o"
                                         " ON o.ien = a.alternative_ien WHERE a.orderable_ien = ?1 ORDER BY o.name",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// (dispense drug, item, type): the item's formulary drugs, when the drug is not in the formulary.
Reply DoseAlternatives(const Request& request, Session&, Store& store) {
    RequireLetter(request, 2, {"I", "O"});
    std::vector<std::string> lines;
    // The EXISTS condition concerns the drug that was asked about, not the row being listed: a
    // drug that is in the formulary, or is not known, yields an empty list. The parameters are
    // numbered, so ?1 serves in two places.
    for (const SqlRow& row : store.Query(
             "SELECT g.ien, g.name FROM dispense_drug g WHERE g.orderable_ien = ?2 AND g.nonformulary = 0 AND g.ien <> ?1"
             " AND EXISTS (SELECT 1 FROM dispense_drug n WHERE n.ien = ?1 AND n.nonformulary = 1) ORDER BY g.ien",
             {OptionalNumberParam(request, 0), OptionalNumberParam(request, 1)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply OrderPatientInstruction(const Request& request, Session&, Store& store) {
    // An order may hold several instances of this prompt; the lowest instance is used. An order
    // without one gives an empty reply.
    const std::string text = store.QueryValue("SELECT evalue FROM dialog_response WHERE order_ien = ?1 AND prompt_id = 'PI'"
                                              " ORDER BY instance LIMIT 1",
                                              {OptionalNumberParam(request, 0)})
                                 .value_or("");
    std::vector<std::string> lines = TextLines(text);
    std::string joined;
    // The reply is a single text, so the lines are joined with a space: "Take with food" and
    // "Avoid alcohol" become "Take with food Avoid alcohol". No space is put in front while
    // nothing has been joined yet.
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
    return Reply::Text(joined);
}

// An unknown item answers "1", so the schedule counts as required unless the store says otherwise.
Reply ScheduleIsRequired(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT schedule_required FROM orderable_item WHERE ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or("1"));
}

Reply OrderLocationDiffers(const Request& request, Session&, Store& store) {
    // Only the part before the semicolon names the order: "512;1" is looked up as 512.
    const std::string order = Piece(OptionalLiteral(request, 0), ';', 1);
    std::optional<std::string> location =
        store.QueryValue("SELECT location_ien FROM order_entry WHERE ien = ?1", {IsWholeNumber(order) ? std::stoll(order) : 0});
    // "1" needs an order with a recorded location that is not the one sent. An unknown order, or
    // one without a location, answers "0". The emptiness test has to come before stoll, which
    // throws on empty text.
    return Reply::Text(location && !location->empty() && std::stoll(*location) != OptionalNumberParam(request, 1) ? "1"
                                                                                                                 : "0");
}

// The times of a schedule, "09-17" or "0900-1700", as minutes of the day.
std::vector<int> TimesOf(const std::string& times) {
    std::vector<int> minutes;
    std::string part;
    std::istringstream in(times);
    while (std::getline(in, part, '-')) {
        // A part that is blank, not a number or longer than four digits is skipped, so one bad
        // part does not lose the rest of the times.
        if (part.empty() || !IsWholeNumber(part) || part.size() > 4) continue;
        const int value = std::stoi(part);
        // One or two digits are whole hours, three or four are hours and minutes: "09" and "0900"
        // both give 540, "1730" gives 17 * 60 + 30 = 1050.
        const int hour = part.size() <= 2 ? value : value / 100;
        const int minute = part.size() <= 2 ? 0 : value % 100;
        // Hour 24 is accepted and wraps to 0, so "24" becomes midnight at the start of the day.
        // Hours above 24 and minutes above 59 are dropped.
        if (hour <= 24 && minute < 60) minutes.push_back((hour % 24) * 60 + minute);
    }
    // AdministrationInfo depends on this order: it takes the front as the day's earliest time and
    // the first later one as the next. "09-21-24" is read as 540, 1260, 0 and leaves as 0, 540,
    // 1260.
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

// (DFN, schedule, item, location, times): start text ^ ^ duration ^ first administration (WQ).
Reply AdministrationInfo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireChartAccess(store, session, NumberParam(request, 0), clock);
    // Anything after "@" is cut off, so "MO-WE@09-17" is looked up as "MO-WE". The lookup uses
    // capitals.
    const std::string schedule = Upper(Piece(OptionalLiteral(request, 1), '@', 1));
    std::string times = OptionalLiteral(request, 4);
    // Times sent by the caller win over the stored ones. Otherwise the ordinary schedules are
    // tried first and the day-of-week schedules only if those give no times.
    if (times.empty()) {
        times = store.QueryValue("SELECT admin_times FROM med_schedule WHERE name = ?1", {schedule}).value_or("");
        if (times.empty())
            times = store.QueryValue("SELECT admin_times FROM dow_schedule WHERE name = ?1", {schedule}).value_or("");
    }
    const std::vector<int> minutes = TimesOf(times);
    // Without a usable time no first administration can be worked out. The reply keeps its four
    // pieces, with the last one empty.
    if (minutes.empty()) return Reply::Text("NEXT^^^");
    const LocalTime now = clock.Now();
    const int nowMinutes = now.Hour * 60 + now.Minute;
    LocalTime first = clock.Today();
    int at = minutes.front();
    // The time must be strictly later than now. With times 540 and 1020, at 10:15 (615) the result
    // is today at 17:00; at 18:00 nothing is left, and the front of the list gives 09:00 tomorrow.
    // A dose due in the current minute counts as past.
    auto next = std::find_if(minutes.begin(), minutes.end(), [&](int m) { return m > nowMinutes; });
    if (next == minutes.end()) first = AddDays(first, 1);
    else at = *next;
    // The date comes from Today or the day after; the minutes are split back into hour and minute,
    // and HasTime marks the value as carrying a time rather than being a bare date.
    first.Hour = at / 60;
    first.Minute = at % 60;
    first.HasTime = true;
    return Reply::Text(std::string(next == minutes.end() ? "TOMORROW" : "TODAY") + "^^^" + WQText(first));
}

// (quantity, units per dose, schedule, duration, DFN, drug): the whole days the quantity lasts.
Reply QuantityToDays(const Request& request, Session&, Store& store) {
    const double quantity = NumberOf(OptionalLiteral(request, 0));
    // whole units a dose, as the quantity of a days supply is counted
    const double units = std::max(1.0, std::ceil(NumberOf(Piece(OptionalLiteral(request, 1), '^', 1)) - 1e-9));
    double perDay = NumberOf(store.QueryValue("SELECT doses_per_day FROM med_schedule WHERE name = ?1",
                                              {Upper(Piece(OptionalLiteral(request, 2), '^', 1))})
                                 .value_or("0"));
    // A schedule that is unknown or has no daily count is treated as once a day, which also keeps
    // the division below from dividing by zero.
    if (perDay <= 0) perDay = 1;
    // Part days are dropped. 60 units at "1.5" a dose, counted as 2, twice a day last 60 / 4 = 15
    // days; 50 units last 12. The small addition keeps a quotient that falls just short of a whole
    // number through rounding from losing a day. A quantity that is no number gives 0.
    return Reply::Text(std::to_string(static_cast<long long>(std::floor(quantity / (units * perDay) + 1e-9))));
}

// The row has to begin with IEN, name, abbreviation and sig text in that order; both IV route
// queries select them so. The flag is always the fifth piece, even when empty.
std::string RouteLine(const SqlRow& row, const std::string& flag) {
    return Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3) + "^" + flag;
}

Reply AllIVRoutes(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name, abbreviation, sig_text FROM med_route WHERE iv = 1 ORDER BY name"))
        lines.push_back(RouteLine(row, ""));
    return Reply::Lines(lines);
}

// (items, "0"): the IV routes every item's dosage form allows; "D" marks the first item's default.
Reply DosageFormIVRoutes(const Request& request, Session&, Store& store) {
    std::vector<std::string> forms;
    // A missing parameter, or one that is not a list, leaves no forms, and the reply is then
    // empty.
    if (!request.Params.empty() && request.Params[0].Type == ParamType::List)
        for (const auto& [subscript, value] : request.Params[0].List) {
            const std::string item = Piece(value, '^', 1);
            // The 15-digit limit keeps stoll within range; longer or non-numeric text is looked up
            // as item 0. An item that is not found still adds its empty form, so it takes part in
            // the comparison below instead of being passed over.
            forms.push_back(store.QueryValue("SELECT dosage_form FROM orderable_item WHERE ien = ?1",
                                             {IsWholeNumber(item) && item.size() <= 15 ? std::stoll(item) : 0})
                                .value_or(""));
        }
    std::vector<std::string> lines;
    if (forms.empty()) return Reply::Lines(lines);
    // A route has to be allowed for every form, so it is enough to start from the first form's
    // routes and strike out those another form lacks. The order by name therefore comes from this
    // query.
    for (const SqlRow& row : store.Query("SELECT r.ien, r.name, r.abbreviation, r.sig_text, f.is_default FROM dosage_form_route f"
                                         " JOIN med_route r ON r.ien = f.route_ien WHERE f.dosage_form = ?1 ORDER BY r.name",
                                         {forms[0]})) {
        // The loop ends at the first form without the route. With a single item it does not run at
        // all, and all routes of its form are returned.
        bool everyForm = true;
        for (size_t i = 1; i < forms.size() && everyForm; ++i)
            everyForm = store.QueryValue("SELECT 1 FROM dosage_form_route WHERE dosage_form = ?1 AND route_ien = ?2",
                                         {forms[i], std::stoll(Col(row, 0))})
                            .has_value();
        // is_default was read from the first form's row, so the defaults of the other items' forms
        // have no influence on the mark.
        if (everyForm) lines.push_back(RouteLine(row, Col(row, 4) == "1" ? "D" : ""));
    }
    return Reply::Lines(lines);
}

// An item with no frequency recorded and an item that does not exist both answer with empty text.
Reply AdditiveFrequency(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT additive_frequency FROM orderable_item WHERE ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or(""));
}

Reply AdminTimeHelp(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting("admin time help", "")));
}

Reply ScheduleMessage(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting("day-of-week schedule message", "")));
}


// --- The medications tab's list -------------------------------------------------------------------

constexpr int RecentDays = 120;  // how long an ended medication stays on the list

// Indexed by view number less one. Each entry is pasted into the ORDER BY of ActiveMedications, so
// it may name only columns of that query. The first entry alone uses ?3, which is bound for that
// view only. In it the '9999' puts medications without a stop date after the dated ones of the
// same rank.
const char* const ViewOrder[] = {
    // 1: status, then the stop date; an inpatient's clinic orders first
    "CASE WHEN ?3 = 1 AND clinic = 1 THEN 0 ELSE 1 END, status_rank, COALESCE(stop_at, '9999'), name",
    // 2: status group, status, location, drug
    "status_rank, status, location, name",
    // 3: drug alphabetically, the active before the recently ended
    "name, status_rank",
};

// The pharmacy's medications and, until they are signed, the medication orders written since,
// each as the pharmacy will list it: the tab shows a new order on every refresh from its writing on.
const char* const ListedMedications =
    "(SELECT id, dfn, name, sig, status, clinic, stop_at, order_ien, marker, location, refills, last_fill,"
    " instructions FROM medication"
    " UNION ALL SELECT o.ien || CASE g.name WHEN 'INFUSION' THEN 'V;I' WHEN 'INPATIENT MEDICATIONS' THEN 'U;I'"
    "  WHEN 'CLINIC ORDERS' THEN 'V;I' WHEN 'OUTSIDE MEDICATIONS' THEN 'N;O' ELSE 'R;O' END,"
    "  o.dfn, replace(ltrim(CASE WHEN instr(o.text, char(10)) > 0 THEN substr(o.text, 1, instr(o.text, char(10)) - 1)"
    "  ELSE o.text END, '+'), '^', ' '), '', 'UNRELEASED', g.name = 'CLINIC ORDERS', date(o.stop_at), o.ien, '',"
    "  '', COALESCE(CAST(o.refills AS TEXT), ''), NULL, replace(ltrim(o.text, '+'), '^', ' ')"
    " FROM order_entry o JOIN display_group g ON g.ien = o.dgroup_ien AND g.parent_ien = 4"
    " WHERE o.status = 'UNSIGNED' AND o.parent_ien IS NULL AND o.text <> '' AND COALESCE(o.delayed, 0) = 0"
    "  AND NOT EXISTS (SELECT 1 FROM medication m WHERE m.order_ien = o.ien))";

// The order of the tests matters. A stored marker beats all others, and the clinic test must
// precede the "V;I" test: an unsigned clinic order is listed with an id like "512V;I" and would
// otherwise be marked "~IV". What remains is split by the second piece, so "512U;I" gives "~UD"
// and "512R;O" gives "~OP".
std::string MarkerOf(const std::string& id, const std::string& marker, bool clinic) {
    if (!marker.empty()) return marker;
    if (id.find("N;") != std::string::npos) return "~YQ";
    if (clinic) return "~CP";
    if (id.find("V;I") != std::string::npos) return "~IV";
    if (Piece(id, ';', 2) == "I") return "~UD";
    return "~OP";
}

// The instruction lines: the first continues the line, each later one begins a new one.
void AddInstructions(std::vector<std::string>& lines, const std::string& instructions, const std::string& name,
                     const std::string& sig) {
    std::vector<std::string> parts;
    // Without instructions the name, and the sig if there is one, stand in for them, so the entry
    // still has a text to show.
    if (instructions.empty()) {
        parts.push_back(name);
        if (!sig.empty()) parts.push_back(sig);
    } else {
        std::istringstream in(instructions);
        for (std::string part; std::getline(in, part);) parts.push_back(part);
    }
    // The first character tells the client how to place the line: a space for the first part, a
    // backslash for each later one.
    for (size_t i = 0; i < parts.size(); ++i) lines.push_back((i == 0 ? " " : "\\") + parts[i]);
}

// (DFN, user, view, "1"): view ^ range, then for each medication its "~" line and instructions.
Reply ActiveMedications(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::int64_t view = OptionalNumberParam(request, 2);
    // The view later indexes ViewOrder, so a number outside the range has to be stopped here. 0 is
    // let through because it stands for the site's own setting.
    if (view < 0 || view > 3) throw ParamError(request.Name + ": no list view " + std::to_string(view) + ".");
    if (view == 0) {
        const std::string kept = store.Setting("medication list view", "1");
        // A setting other than "2" or "3" falls back to view 1, so after this line the view is
        // between 1 and 3.
        view = kept == "2" || kept == "3" ? std::stoll(kept) : 1;
    }
    // An admission without a discharge time makes the patient an inpatient; this only affects the
    // sort order of view 1.
    const bool inpatient = store.QueryValue("SELECT 1 FROM admission WHERE dfn = ?1 AND discharged_at IS NULL", {dfn}).has_value();
    const std::string today = StoreTime(clock.Today());
    // The store's own date function counts back RecentDays, which gives the cutoff as text that
    // can be compared with stop_at. Should it return nothing, the cutoff is today.
    const std::string cutoff = store.QueryValue("SELECT date(?1, ?2)", {today, "-" + std::to_string(RecentDays) + " days"}).value_or(today);
    std::vector<std::string> lines = {std::to_string(view) + "^Active and recently expired or discontinued (since " +
                                      ShownStoreTime(cutoff) + ")"};
    // Ranks 0 and 1, the active and the waiting, are listed whatever their stop date. All other
    // statuses stay only if they stopped on or after the cutoff; one without a stop date stays
    // too, because COALESCE puts the cutoff in its place. The trailing id makes the order of equal
    // rows repeatable. The column order fixes the numbers used in the loop below.
    const std::string sql =
        "SELECT id, name, sig, status, clinic, COALESCE(stop_at, ''), order_ien, marker, location, refills,"
        " COALESCE(last_fill, ''), instructions FROM ("
        " SELECT *, CASE WHEN upper(status) IN ('ACTIVE', 'HOLD', 'SUSPENDED') THEN 0"
        "  WHEN upper(status) IN ('PENDING', 'NON-VERIFIED', 'INCOMPLETE', 'UNRELEASED') THEN 1 ELSE 2 END AS status_rank"
        " FROM " + std::string(ListedMedications) + " WHERE dfn = ?1)"
        " WHERE status_rank < 2 OR COALESCE(stop_at, ?2) >= ?2 ORDER BY " +
        std::string(ViewOrder[view - 1]) + ", id";
    // only the first view sorts an inpatient's clinic orders first
    const std::vector<SqlRow> rows =
        view == 1 ? store.Query(sql, {dfn, cutoff, inpatient ? 1 : 0}) : store.Query(sql, {dfn, cutoff});
    for (const SqlRow& row : rows) {
        const std::string id = Col(row, 0), location = Col(row, 8);
        std::string marker = MarkerOf(id, Col(row, 7), Col(row, 4) == "1");
        // The location is attached to the marker with a colon and so shares the first piece, which
        // leaves the later pieces where they are.
        if (!location.empty()) marker += ":" + location;
        // An entry that belongs to an order sends its number followed by ";1"; without an order
        // the piece stays empty rather than becoming a bare ";1".
        const std::string order = Col(row, 6).empty() ? "" : Col(row, 6) + ";1";
        // The client reads these pieces by place: marker, id, name, an empty piece, stop date,
        // refills, two empty pieces, order, status, last fill. The empty ones have to stay.
        lines.push_back(marker + "^" + id + "^" + Col(row, 1) + "^^" + StoreToWQ(Col(row, 5)) + "^" + Col(row, 9) +
                        "^^^" + order + "^" + Upper(Col(row, 3)) + "^" + StoreToWQ(Col(row, 10)));
        AddInstructions(lines, Col(row, 11), Col(row, 1), Col(row, 2));
    }
    return Reply::Lines(lines);
}

// (DFN, list of "ID^status"): "1" when a listed medication's status is no longer the one sent
// (compared ignoring case) or the medication is gone.
Reply StatusChanged(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 2 must be a list.");
    for (const auto& [subscript, line] : request.Params[1].List) {
        const std::string id = Piece(line, '^', 1);
        // An entry without an id is skipped; it does not count as a medication that is gone.
        if (id.empty()) continue;
        // Looks in the same combined list that ActiveMedications shows. Asking the medication
        // table alone would report each unsigned order on the tab as gone. The id is compared in
        // capitals on both sides.
        std::optional<std::string> now =
            store.QueryValue("SELECT status FROM " + std::string(ListedMedications) + " WHERE dfn = ?1 AND upper(id) = ?2",
                             {dfn, Upper(id)});
        // the tab shows and sends a suspended dose as "Active/Susp"
        std::string sent = Upper(Piece(line, '^', 2));
        if (sent == "ACTIVE/SUSP") sent = "SUSPENDED";
        // The first difference settles the answer and the remaining entries are not looked up. An
        // empty list ends with "0".
        if (!now || Upper(*now) != sent) return Reply::Text("1");
    }
    return Reply::Text("0");
}

// (inpatient): what New Medication opens, as a write list's item.
Reply NewMedicationDialog(const Request& request, Session&, Store& store) {
    const std::string flag = OptionalLiteral(request, 0);
    // Only the exact texts "0" and "1" pass; a blank flag is an error and is not taken as
    // outpatient.
    if (flag != "0" && flag != "1") throw ParamError(request.Name + ": the inpatient flag must be 1 or 0.");
    // The site's setting replaces the whole text, so it has to have the same four
    // semicolon-separated pieces as the default beside it.
    return Reply::Text(flag == "1" ? store.Setting("new medication inpatient", "108;130;5;D")
                                   : store.Setting("new medication outpatient", "107;140;6;D"));
}

}  // namespace

// Ties each procedure name that clients call to its handler. The handlers sit in the unnamed
// namespace, so this function is how the rest of the program reaches them, and a new handler does
// nothing until it has a line here.
void RegisterMedsProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWUL FV4DG", OrderableList);
    chart("QBWUL FVSUB", OrderableSubset);
    chart("QBWUL FVIDX", OrderableIndex);
    chart("QBWUL QV4DG", QuickOrderList);
    chart("QBWUL QVSUB", QuickOrderSubset);
    chart("QBWDXA ISACTOI", ItemInactive);
    // Handlers with a HostNow parameter are registered through Dated, since their signature has
    // one argument more than the plain ones. Giving a handler a clock means changing its line here
    // as well.
    chart("QBWDXZ1 ODSLCT", chart.Dated(MedDialogDefaults));
    chart("QBWDXZ2 OISLCT", chart.Dated(MedItemSections));
    chart("QBWDXZ1 SCHALL", Schedules);
    chart("QBWDXZ1 DOWSCH", DayOfWeekSchedules);
    chart("QBWDXZ1 LOCPICK", LocationPickup);
    chart("QBWDXZ1 HASROUTE", QuickOrderHasRoute);
    chart("QBWDXZ1 FORMALT", ItemAlternatives);
    chart("QBWDXZ1 DOSEALT", DoseAlternatives);
    chart("QBWDXZ2 CHKPI", OrderPatientInstruction);
    chart("QBWDXZ2 SCHREQ", ScheduleIsRequired);
    chart("QBWDXZ2 ADMIN", chart.Dated(AdministrationInfo));
    chart("QBWDXZ2 QTY2DAY", QuantityToDays);
    chart("QBWDXZ32 ALLIVRTE", AllIVRoutes);
    chart("QBWDXZ33 IVDOSFRM", DosageFormIVRoutes);
    chart("QBWDXZ33 GETADDFR", AdditiveFrequency);
    chart("QBWDXZ33 COMPLOC", OrderLocationDiffers);
    chart("QBDDPAPI ADMTIME", AdminTimeHelp);
    chart("QBWNSS NSSMSG", ScheduleMessage);
    chart("QBWXZ ACTIVE", chart.Dated(ActiveMedications));
    chart("QBWDX1 STCHANGE", chart.Dated(StatusChanged));
    chart("QBWXZ1 NEWDLG", NewMedicationDialog);
    chart("QBWDXZ32 AUTHYQZ", OutsideMedAuthorization);
    chart("QBWXZ REASON", OutsideMedStatements);
}

}  // namespace devserver
