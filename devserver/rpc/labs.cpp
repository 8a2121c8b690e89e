// The procedures behind the Labs tab and the lab dialogs: pages of tests, specimens and group
// owners, the users' test groups (changed only by their owners), the specimen defaults, the lab
// views' data (cumulative, interim, microbiology, the most-recent grid, worksheet, chart, the
// newest and oldest dates), test descriptions, and whether the date buttons are wanted.
#include <algorithm>
#include <cctype>
#include <map>

#include "devserver/rpc/PrintQueue.h"
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/WQDates.h"

namespace devserver {

namespace {

using namespace area;

// A null column reads as an empty string, so callers test for empty and not for null. The index is
// the column's position in the SELECT, so a change to a column list must be carried into each Text
// call that reads it.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// The unsigned char cast is needed because toupper is undefined for negative values, which a plain
// char above 127 can have.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Shared by the list procedures: the SQL must give the number first and the name second. The
// queries passed in carry no ORDER BY, and the rows are all read before PageOf cuts the page from
// the start text and direction.
Reply Page(const Request& request, Store& store, const std::string& sql) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    // The upper-cased name serves twice, as the row's key and as the second piece of its text, so
    // a name stored as "Glucose" with number 175 becomes the key "GLUCOSE" and the line
    // "175^GLUCOSE".
    for (const SqlRow& row : store.Query(sql, {}))
        rows.push_back({Upper(Text(row, 1)), std::stoll(Text(row, 0)), Text(row, 0) + "^" + Upper(Text(row, 1))});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

Reply AtomicTests(const Request& r, Session&, Store& s) {
    return Page(r, s, "SELECT ien, name FROM lab_test WHERE kind = 'atomic'");
}
Reply AllTests(const Request& r, Session&, Store& s) { return Page(r, s, "SELECT ien, name FROM lab_test"); }
Reply ChemTests(const Request& r, Session&, Store& s) {
    return Page(r, s, "SELECT ien, name FROM lab_test WHERE chemistry = 1");
}
Reply SpecimenPage(const Request& r, Session&, Store& s) { return Page(r, s, "SELECT ien, name FROM lab_specimen"); }
// DISTINCT is needed because the join gives one row per group, so an owner of three groups would
// otherwise be listed three times. Users without a group do not appear.
Reply GroupOwners(const Request& r, Session&, Store& s) {
    return Page(r, s,
                "SELECT DISTINCT u.ien, u.name FROM lab_group g JOIN user_account u ON u.ien = g.owner");
}

Reply TestGroups(const Request& request, Session&, Store& store) {
    const std::int64_t owner = NumberParam(request, 0);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT id, name FROM lab_group WHERE owner = ?1 ORDER BY id", {owner}))
        lines.push_back(Text(row, 0) + "^" + Upper(Text(row, 1)));
    return Reply::Lines(lines);
}

// The owner must match as well as the group number; a group paired with another owner's number
// gives an empty list, not an error. Tests come back in the seq order that StoreGroupTests wrote.
Reply GroupTests(const Request& request, Session&, Store& store) {
    const std::int64_t group = NumberParam(request, 0), owner = NumberParam(request, 1);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT t.ien, t.name FROM lab_group_test g JOIN lab_group p ON p.id = g.group_id"
                                         " JOIN lab_test t ON t.ien = g.test WHERE g.group_id = ?1 AND p.owner = ?2"
                                         " ORDER BY g.seq",
                                         {group, owner}))
        lines.push_back(Text(row, 0) + "^" + Upper(Text(row, 1)));
    return Reply::Lines(lines);
}

// A panel yields its member tests, an atomic test itself.
Reply TestItems(const Request& request, Session&, Store& store) {
    const std::int64_t test = NumberParam(request, 0);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT t.ien, t.name FROM lab_panel_member m JOIN lab_test t ON t.ien = m.member"
                                         " WHERE m.panel = ?1 ORDER BY m.seq",
                                         {test}))
        lines.push_back(Text(row, 0) + "^" + Upper(Text(row, 1)));
    // No members means the number is not a panel, so the test itself is looked up. A number that
    // matches no test leaves the list empty.
    if (lines.empty())
        for (const SqlRow& row : store.Query("SELECT ien, name FROM lab_test WHERE ien = ?1", {test}))
            lines.push_back(Text(row, 0) + "^" + Upper(Text(row, 1)));
    return Reply::Lines(lines);
}

// Reads a list parameter whose entries begin with a test number, so "175^GLUCOSE" gives 175. Order
// and duplicates are kept, since callers use the position in the list. An empty list is accepted
// and gives an empty vector; a missing parameter or one of another type throws.
std::vector<std::int64_t> TestList(const Request& request, size_t index) {
    if (index >= request.Params.size() || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list of tests.");
    std::vector<std::int64_t> tests;
    for (const auto& entry : request.Params[index].List) {
        const std::string ien = Piece(entry.second, '^', 1);
        // The check comes before stoll, which would accept trailing text such as "12abc" as 12 and
        // would throw its own exception type on text without a number.
        if (!IsWholeNumber(ien)) throw ParamError(request.Name + ": every test must begin with its number.");
        tests.push_back(std::stoll(ien));
    }
    return tests;
}

// Replaces the group's whole content: old rows go first, then the tests are numbered from 1 in the
// order given, so tests 10, 30, 20 get seq 1, 2, 3. An empty list leaves the group without tests.
// Ownership is not looked at here, so a caller passing an existing group must have gone through
// OwnGroup.
void StoreGroupTests(Store& store, std::int64_t group, const std::vector<std::int64_t>& tests) {
    store.Execute("DELETE FROM lab_group_test WHERE group_id = ?1", {group});
    int seq = 0;
    for (std::int64_t test : tests)
        store.Execute("INSERT INTO lab_group_test (group_id, seq, test) VALUES (?1, ?2, ?3)", {group, ++seq, test});
}

// The group, when the signed-on user owns it; the client's enabling is no check.
std::int64_t OwnGroup(const Request& request, size_t index, Session& session, Store& store) {
    // The number comes from the client, so it is matched with the session's user in the query. A
    // group that does not exist and a group of another owner end in the same error.
    const std::int64_t group = NumberParam(request, index);
    if (!store.QueryValue("SELECT 1 FROM lab_group WHERE id = ?1 AND owner = ?2", {group, SessionUser(session)}))
        throw ParamError(request.Name + ": the test group is not one of the user's own.");
    return group;
}

Reply AddGroup(const Request& request, Session& session, Store& store) {
    // The list is read before anything is written, so a malformed one throws without leaving an
    // empty group behind.
    const std::vector<std::int64_t> tests = TestList(request, 0);
    const std::int64_t user = SessionUser(session);
    // The name is the owner's group count plus one: a user with two groups gets "Group 3", which
    // TestGroups then lists in capitals. COUNT gives a row even when the user has no groups, so
    // the value can be dereferenced.
    const std::string count = *store.QueryValue("SELECT COUNT(*) + 1 FROM lab_group WHERE owner = ?1", {user});
    store.Execute("INSERT INTO lab_group (owner, name) VALUES (?1, ?2)", {user, "Group " + count});
    // The new number must be fetched right after the insert, because the inserts in
    // StoreGroupTests change what last_insert_rowid returns.
    const std::int64_t group = std::stoll(*store.QueryValue("SELECT last_insert_rowid()", {}));
    StoreGroupTests(store, group, tests);
    return Reply::Text("1");
}

Reply ReplaceGroup(const Request& request, Session& session, Store& store) {
    const std::vector<std::int64_t> tests = TestList(request, 0);
    // OwnGroup runs while the arguments are evaluated, so a group that is not the user's throws
    // before StoreGroupTests deletes a single row.
    StoreGroupTests(store, OwnGroup(request, 1, session, store), tests);
    return Reply::Text("1");
}

Reply DeleteGroup(const Request& request, Session& session, Store& store) {
    // The ownership check runs first here too, as it supplies the number the DELETE is bound to.
    store.Execute("DELETE FROM lab_group WHERE id = ?1", {OwnGroup(request, 0, session, store)});
    return Reply::Text("1");
}

Reply SpecimenDefaults(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("lab specimen defaults", ""));
}

// ---- the views' data

// The patient and the range END, START (later date first, as the lab calls send them).
struct TRange {
    std::int64_t Dfn = 0;
    // Both are compared as text, here and in the SQL, which works because the store's time format
    // sorts in time order. An empty string switches its condition off in the queries.
    std::string From, To;   // store times; empty for no bound
};

// Turns one date parameter into a store time. Missing, empty and "0" all mean no bound; other text
// that does not parse is an error, so a mistyped date cannot silently widen the range.
std::string Bound(const Request& request, size_t index, bool endOfDay) {
    const std::string text = OptionalLiteral(request, index);
    if (text.empty() || text == "0") return "";
    std::optional<LocalTime> time = ParseWQ(text);
    if (!time) throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " is no date.");
    // A date without a time used as the end must take in that whole day, so it becomes 23:59:59;
    // otherwise results collected during the last day could fall outside. A date that carries a
    // time is kept as sent.
    if (endOfDay && !time->HasTime) time->Hour = 23, time->Minute = 59, time->Second = 59, time->HasTime = true;
    return StoreTime(*time);
}

// The end and start arguments are parameter positions, not dates, because the procedures place
// them differently: 2 and 3 for the cumulative view, 1 and 2 for the others that call this.
TRange PatientRange(const Request& request, Session& session, Store& store, const HostNow& clock, size_t end,
                    size_t start) {
    TRange range;
    range.Dfn = NumberParam(request, 0);
    // Chart access is required before the dates are read and before any result is queried, so the
    // views that start here need no check of their own.
    RequireChartAccess(store, session, range.Dfn, clock);
    range.To = Bound(request, end, true);
    range.From = Bound(request, start, false);
    if (!range.From.empty() && !range.To.empty() && range.From > range.To) std::swap(range.From, range.To);
    return range;
}

// Results as report text, one block per collection, newest first.
std::vector<std::string> ResultText(Store& store, const TRange& range, const std::string& section,
                                    const std::vector<std::int64_t>& tests = {}) {
    std::vector<std::string> lines;
    std::string collected;
    for (const SqlRow& row : store.Query(
             "SELECT r.collected, r.accession, s.name, t.name, r.value, r.flag, t.units, t.low, t.high, r.comment, t.ien"
             " FROM lab_result r JOIN lab_test t ON t.ien = r.test JOIN lab_specimen s ON s.ien = r.specimen"
             " WHERE r.dfn = ?1 AND (?2 = '' OR r.section = ?2) AND (?3 = '' OR r.collected >= ?3)"
             " AND (?4 = '' OR r.collected <= ?4) ORDER BY r.collected DESC, t.name",
             {range.Dfn, section, range.From, range.To})) {
        // The filter stands before the heading step, so a collection with none of the wanted tests
        // leaves no heading behind. Column 10 is the test's number.
        if (!tests.empty() && std::find(tests.begin(), tests.end(), std::stoll(Text(row, 10))) == tests.end()) continue;
        // Rows arrive sorted by collection time, so a changed time marks a new block; without that
        // ORDER BY the headings would repeat. The blank line goes only between blocks, not before
        // the first.
        if (Text(row, 0) != collected) {
            if (!lines.empty()) lines.push_back("");
            collected = Text(row, 0);
            // The first 16 characters of a store time reach to the minute and drop the seconds.
            lines.push_back("Collected: " + collected.substr(0, 16) + "   Accession: " + Text(row, 1) +
                            "   Specimen: " + Text(row, 2));
        }
        std::string line = "  " + Text(row, 3);
        // Pads the name to column 22, and the value with its flag to column 36 below. Taking the
        // larger of the two sizes means a long name is never cut, it only pushes its line to the
        // right. With name "Glucose", value 105 and flag H, the line is padded from 9 to 22, grows
        // to 28, and is padded to 36 before the units.
        line.resize(std::max<size_t>(line.size(), 22), ' ');
        line += " " + Text(row, 4) + " " + Text(row, 5);
        line.resize(std::max<size_t>(line.size(), 36), ' ');
        line += " " + Text(row, 6);
        // One end of the range is enough to print it: a low of 70 without a high shows as "(70-)".
        if (!Text(row, 7).empty() || !Text(row, 8).empty()) line += "  (" + Text(row, 7) + "-" + Text(row, 8) + ")";
        lines.push_back(line);
        if (!Text(row, 9).empty()) lines.push_back("    Comment: " + Text(row, 9));
    }
    return lines;
}

// DFN, days back, END, START.
Reply CumulativeView(const Request& request, Session& session, Store& store, const HostNow& clock) {
    TRange range = PatientRange(request, session, store, clock, 2, 3);
    const std::string days = OptionalLiteral(request, 1);
    if (!days.empty() && !IsWholeNumber(days)) throw ParamError(request.Name + ": the days back must be a number.");
    // The days back count only when no START was sent, and "0" means no limit. The whole-number
    // check above matters here, since the text becomes part of the SQLite modifier, such as "-30
    // days"; datetime returns null for a modifier it cannot read, and the result is dereferenced.
    if (range.From.empty() && !days.empty() && days != "0")
        range.From = *store.QueryValue("SELECT datetime(?1, '-' || ?2 || ' days')", {StoreTime(clock.Today()), days});
    // one section per lab area, each heading listed up front with its line in the text
    std::vector<std::string> headings = {"[HIDDEN TEXT]"}, text;
    for (const auto& [section, heading] : {std::pair<const char*, const char*>{"CH", "CHEMISTRY"},
                                           {"MI", "MICROBIOLOGY"}, {"AP", "ANATOMIC PATHOLOGY"}}) {
        // Each section is queried by itself over the same range, and one without results gets
        // neither an index entry nor a heading.
        std::vector<std::string> lines = ResultText(store, range, section);
        if (lines.empty()) continue;
        if (!text.empty()) text.push_back("");
        headings.push_back(std::to_string(text.size() + 1) + "^" + heading);
        text.push_back("---- " + std::string(heading) + " ----");
        text.insert(text.end(), lines.begin(), lines.end());
    }
    // With no results the reply is empty, without even the two markers.
    if (text.empty()) return Reply::Lines(std::vector<std::string>{});
    headings.push_back("[REPORT TEXT]");
    headings.insert(headings.end(), text.begin(), text.end());
    // The reply runs in this order: the hidden-text marker, the index lines, the report-text
    // marker, the text. The index numbers count from the line after the second marker.
    return Reply::Lines(headings);
}

// DFN, END, START.
Reply InterimView(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Only chemistry results are shown; MicroView does the same for the microbiology section.
    return Reply::Lines(ResultText(store, PatientRange(request, session, store, clock, 1, 2), "CH"));
}

Reply MicroView(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(ResultText(store, PatientRange(request, session, store, clock, 1, 2), "MI"));
}

// DFN, END, START, tests.
Reply InterimSelected(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const TRange range = PatientRange(request, session, store, clock, 1, 2);
    // No section is named, so the chosen tests are found whichever section their results are filed
    // under.
    return Reply::Lines(ResultText(store, range, "", TestList(request, 3)));
}

// DFN, date, direction, format: the nearest collection before the date (direction 1) or after
// it (-1); without a date the newest (1) or the oldest (-1). A culture or pathology collection
// may share its date-time with a chemistry one, which the date alone cannot tell apart: at one
// time the chemistry counts as the later. The reply's format code says another collection
// shares the shown time, before it (2) or after it (3), and comes back with the next request
// to say which of the two is shown.
Reply MostRecentGrid(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // An empty time means no date was sent, and the query then starts from the newest or oldest
    // collection.
    const std::string at = Bound(request, 1, false);
    const int direction = DirectionParam(request, 2);
    const std::string code = OptionalLiteral(request, 3);
    if (!code.empty() && !IsWholeNumber(code)) throw ParamError(request.Name + ": the format code must be a number.");
    // the shown collection's place at its time: 1 chemistry, 0 the other; -1 or 2 when unknown,
    // so that nothing at that time is taken again
    int shown = direction > 0 ? -1 : 2;
    // The code is the one sent with the last grid. Code 2 was given to a chemistry collection with
    // another before it, so chemistry (1) is what the user sees; code 3 was given to the other one
    // (0).
    if (code == "2") shown = 1;
    if (code == "3") shown = 0;
    // DISTINCT reduces all results of a patient to one key per time and rank. Sections other than
    // CH share rank 0, so microbiology and pathology collected at one time count as a single
    // collection.
    const char* keys = "SELECT collected, rank FROM (SELECT DISTINCT collected, CASE section WHEN 'CH' THEN 1 ELSE 0 END"
                       " AS rank FROM lab_result WHERE dfn = ?1) WHERE ";
    // Orders collections by time and then by rank. Take chemistry and a culture both at 08:00 with
    // chemistry shown (code 2) and direction 1: rank 0 is below 1, so the culture at 08:00 is
    // next. It goes out with code 3, and the following request finds no rank below 0 and moves on
    // to a time before 08:00. With shown at -1 or 2 no rank passes, so only other times are taken.
    const std::string sql =
        std::string(keys) +
        (direction > 0 ? "(?2 = '' OR collected < ?2 OR (collected = ?2 AND rank < ?3)) ORDER BY collected DESC, rank DESC"
                       : "(?2 = '' OR collected > ?2 OR (collected = ?2 AND rank > ?3)) ORDER BY collected ASC, rank ASC") +
        " LIMIT 1";
    auto found = store.Query(sql, {dfn, at, shown});
    // No date and nothing found means the patient has no results at all; the reply is a header
    // with a count of zero.
    if (found.empty() && at.empty()) return Reply::Text("0^CH");
    // nothing further that way: the shown collection again
    if (found.empty())
        found = store.Query(std::string(keys) + "collected = ?2 ORDER BY rank = ?3 DESC, rank DESC LIMIT 1", {dfn, at, shown});
    if (found.empty()) return Reply::Text("0^CH");
    const std::optional<std::string> collected = Text(found[0], 0);
    const int rank = std::stoi(Text(found[0], 1));
    // Fetches only the found half of that time: both sides of the section condition are true for
    // chemistry and both false for the rest. The column positions are used by number in all the
    // code below.
    auto rows = store.Query("SELECT t.ien, t.name, r.value, r.flag, t.units, t.low, t.high, r.section, s.name,"
                            " r.accession, r.provider, r.comment FROM lab_result r JOIN lab_test t ON t.ien = r.test"
                            " JOIN lab_specimen s ON s.ien = r.specimen WHERE r.dfn = ?1 AND r.collected = ?2"
                            " AND (r.section = 'CH') = (?3 = 1) ORDER BY t.name",
                            {dfn, *collected, rank});
    if (rows.empty()) return Reply::Text("0^CH");
    // Looks for results of the opposite kind at the same time. This decides the format code, and
    // so whether the next request can tell the two collections apart.
    const bool sibling = store.QueryValue("SELECT 1 FROM lab_result WHERE dfn = ?1 AND collected = ?2"
                                          " AND (section = 'CH') <> (?3 = 1) LIMIT 1",
                                          {dfn, *collected, rank})
                             .has_value();
    // A lone collection gets 1. Of a pair, chemistry ranks as the later, so its partner lies
    // before it (2), while the partner has chemistry after it (3).
    const std::string format = !sibling ? "1" : rank == 1 ? "2" : "3";
    // Any section other than CH is sent as MI, pathology included.
    const std::string kind = Text(rows[0], 7) == "CH" ? "CH" : "MI";
    // The zero in the first piece says that no grid rows follow, only text. The other pieces keep
    // the same places as in the chemistry header further down, with the format code ninth.
    if (kind == "MI") {
        // a culture or pathology collection comes as report text
        std::vector<std::string> lines = {"0^MI^" + StoreToWQ(*collected) + "^^" + Upper(Text(rows[0], 8)) + "^" +
                                              Text(rows[0], 9) + "^" + Text(rows[0], 10) + "^^" + format,
                                          "Accession: " + Text(rows[0], 9) + "   Collected: " + collected->substr(0, 16),
                                          "Site/Specimen: " + Upper(Text(rows[0], 8)),
                                          "Collection sample: " + Upper(Text(rows[0], 8)) + " SAMPLE", ""};
        for (const SqlRow& row : rows) {
            lines.push_back(Upper(Text(row, 1)) + ": " + Text(row, 2));
            if (!Text(row, 11).empty()) lines.push_back("  Comment: " + Text(row, 11));
        }
        return Reply::Lines(lines);
    }
    std::vector<std::string> lines = {std::to_string(rows.size()) + "^" + kind + "^" + StoreToWQ(*collected) + "^^" +
                                      Upper(Text(rows[0], 8)) + "^" + Text(rows[0], 9) + "^" + Text(rows[0], 10) +
                                      "^^" + format};
    // Comments are gathered apart and added last, because one placed between the tests would break
    // the count in the header.
    std::vector<std::string> comments;
    for (const SqlRow& row : rows) {
        lines.push_back(Text(row, 0) + "^" + Upper(Text(row, 1)) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        Text(row, 4) + "^" + Text(row, 5) + "-" + Text(row, 6));
        if (!Text(row, 11).empty()) comments.push_back(Text(row, 11));
    }
    lines.insert(lines.end(), comments.begin(), comments.end());
    return Reply::Lines(lines);
}

// DFN, END, START, specimen, tests: a header (tests, collections, value lines, where the
// test-and-specimen lines and the comments begin), the tests, the collections, the values, then
// the same block again for the collections with an abnormal value, the test-and-specimen lines
// and the specimen comments.
Reply WorksheetGrid(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const TRange range = PatientRange(request, session, store, clock, 1, 2);
    const std::string specimen = OptionalLiteral(request, 3);
    // The order of this list fixes the numbering of tests in the whole reply, since values refer
    // to a test by its place and not by its number.
    const std::vector<std::int64_t> tests = TestList(request, 4);
    struct TValue {
        std::string Collected;
        std::int64_t Specimen;
        size_t Test;   // 1-based place in the tests
        std::string Value, Flag, Comment;
    };
    std::vector<TValue> values;
    // The key is a store time, so walking the map gives the collections from oldest to newest.
    std::map<std::string, std::pair<std::int64_t, std::string>> collections;   // time -> specimen
    for (const SqlRow& row : store.Query(
             "SELECT r.collected, r.test, r.value, r.flag, r.specimen, s.name, r.comment FROM lab_result r"
             " JOIN lab_specimen s ON s.ien = r.specimen WHERE r.dfn = ?1 AND r.section = 'CH'"
             " AND (?2 = '' OR ?2 = '0' OR r.specimen = ?2) AND (?3 = '' OR r.collected >= ?3)"
             " AND (?4 = '' OR r.collected <= ?4) ORDER BY r.collected",
             {range.Dfn, specimen, range.From, range.To})) {
        // A test listed twice gets all its values at its first place. Results of tests not asked
        // for are skipped before the collection is recorded, so a collection without a wanted
        // value gets no row.
        auto at = std::find(tests.begin(), tests.end(), std::stoll(Text(row, 1)));
        if (at == tests.end()) continue;
        values.push_back({Text(row, 0), std::stoll(Text(row, 4)), static_cast<size_t>(at - tests.begin()) + 1,
                          Text(row, 2), Text(row, 3), Text(row, 6)});
        collections.emplace(Text(row, 0), std::make_pair(std::stoll(Text(row, 4)), Upper(Text(row, 5))));
    }
    std::vector<std::string> testLines;
    for (std::int64_t test : tests) {
        auto name = store.QueryValue("SELECT name FROM lab_test WHERE ien = ?1", {test});
        // Each test gets a line even when it has no values or its name is not found, because the
        // places in the value lines count these lines.
        testLines.push_back("^" + std::to_string(test) + "^" + Upper(name.value_or("")));
    }
    // one block over the collections that pass Keep, each value that passes Take
    auto block = [&](auto keep, auto take) {
        // Rows are numbered afresh in each block, so a collection that is row 3 in the full block
        // may be row 1 in the abnormal one. Value lines point to the row number and the test's
        // place, and match only within their own block.
        std::vector<std::string> cols, vals;
        int row = 0;
        for (const auto& [time, sample] : collections) {
            if (!keep(time)) continue;
            ++row;
            cols.push_back(std::to_string(row) + "^" + StoreToWQ(time) + "^" + std::to_string(sample.first) + "^" +
                           sample.second + "^");
            for (const TValue& v : values)
                if (v.Collected == time && take(v))
                    vals.push_back(std::to_string(row) + "^" + std::to_string(v.Test) + "^" + v.Value + "^" + v.Flag);
        }
        // The header can be built only now, when both counts are known. It says how many test,
        // collection and value lines follow, in that order, which is how a reader finds its way
        // through the block.
        std::vector<std::string> out = {std::to_string(tests.size()) + "^" + std::to_string(cols.size()) + "^" +
                                        std::to_string(vals.size())};
        out.insert(out.end(), testLines.begin(), testLines.end());
        out.insert(out.end(), cols.begin(), cols.end());
        out.insert(out.end(), vals.begin(), vals.end());
        return out;
    };
    std::vector<std::string> lines = block([](const std::string&) { return true; }, [](const TValue&) { return true; });
    // A value counts as abnormal when its flag is not empty; the number itself is not compared
    // with the reference range.
    const bool anyAbnormal = std::any_of(values.begin(), values.end(), [](const TValue& v) { return !v.Flag.empty(); });
    if (anyAbnormal) {
        auto abnormal = [&](const std::string& time) {
            for (const TValue& v : values)
                if (v.Collected == time && !v.Flag.empty()) return true;
            return false;
        };
        // The second block is complete in itself, with its own counts and the full list of tests
        // again. It keeps only collections with a flagged value, and of those only the flagged
        // values.
        std::vector<std::string> second = block(abnormal, [](const TValue& v) { return !v.Flag.empty(); });
        lines.insert(lines.end(), second.begin(), second.end());
    }
    // The size at this point is the zero-based index of the first test-and-specimen line. With 2
    // tests, 3 collections and 5 values the first block takes 1+2+3+5 = 11 lines; an abnormal
    // block with one collection and one value adds 1+2+1+1 = 5, so the start is 16. Without an
    // abnormal block it would be 11.
    const size_t testSpecStart = lines.size();
    for (size_t i = 0; i < tests.size(); ++i) {
        std::map<std::int64_t, bool> seen;
        for (const TValue& v : values) {
            // Each test gets one line per specimen it was measured in, however many values there
            // are. Looking up a specimen for the first time creates its entry as false, so the
            // first value passes and later ones are skipped.
            if (v.Test != i + 1 || seen[v.Specimen]) continue;
            seen[v.Specimen] = true;
            // The two tables are not joined to each other; each is pinned to one number, so the
            // row combines the test's units and range with the specimen's name.
            auto row = store.Query("SELECT t.units, t.low, t.high, s.name FROM lab_test t, lab_specimen s"
                                   " WHERE t.ien = ?1 AND s.ien = ?2",
                                   {tests[i], v.Specimen});
            if (row.empty()) continue;
            lines.push_back(std::to_string(tests[i]) + "^" + Upper(Text(row[0], 3)) + "^" + std::to_string(v.Specimen) +
                            "^" + Text(row[0], 0) + "^" + Text(row[0], 1) + "^" + Text(row[0], 2));
        }
    }
    const size_t commentStart = lines.size();
    for (const TValue& v : values)
        if (!v.Comment.empty()) lines.push_back(v.Collected.substr(0, 16) + "  " + v.Comment);
    // Both starts are appended only to the very first line, since they are known last. In the
    // example above with 2 test-and-specimen lines, the header "2^3^5" becomes "2^3^5^16^18".
    lines[0] += "^" + std::to_string(testSpecStart) + "^" + std::to_string(commentStart);
    return Reply::Lines(lines);
}

// DFN, END, START, specimen, test: a header (points, specimen, reference high and low, units),
// the test's values over time, then the comments on those collections.
Reply ChartValues(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const TRange range = PatientRange(request, session, store, clock, 1, 2);
    const std::string specimen = OptionalLiteral(request, 3);
    const std::int64_t test = NumberParam(request, 4);
    std::vector<std::string> points, comments;
    for (const SqlRow& row : store.Query(
             "SELECT collected, value, comment FROM lab_result WHERE dfn = ?1 AND test = ?2"
             " AND (?3 = '' OR ?3 = '0' OR specimen = ?3) AND (?4 = '' OR collected >= ?4)"
             " AND (?5 = '' OR collected <= ?5) ORDER BY collected",
             {range.Dfn, test, specimen, range.From, range.To})) {
        // A point is the time and the value as stored text; nothing here requires the value to be
        // a number.
        points.push_back(StoreToWQ(Text(row, 0)) + "^" + Text(row, 1));
        if (!Text(row, 2).empty()) comments.push_back(Text(row, 0).substr(0, 16) + "  " + Text(row, 2));
    }
    if (points.empty()) return Reply::Lines({});
    auto info = store.Query("SELECT units, low, high FROM lab_test WHERE ien = ?1", {test});
    // An empty specimen or "0" switches the specimen condition off in the query, and the header
    // then says ANY in place of a name.
    std::string specName = "ANY";
    if (!specimen.empty() && specimen != "0")
        specName = Upper(store.QueryValue("SELECT name FROM lab_specimen WHERE ien = ?1", {specimen}).value_or(""));
    // The high limit goes out before the low one, the reverse of the column order in the query. A
    // test that is not found leaves the last three pieces empty. The first piece counts the points
    // only, so a reader knows where the comments begin.
    std::vector<std::string> lines = {std::to_string(points.size()) + "^" + specName + "^" +
                                      (info.empty() ? "" : Text(info[0], 2)) + "^" +
                                      (info.empty() ? "" : Text(info[0], 1)) + "^" + (info.empty() ? "" : Text(info[0], 0))};
    lines.insert(lines.end(), points.begin(), points.end());
    lines.insert(lines.end(), comments.begin(), comments.end());
    return Reply::Lines(lines);
}

Reply NewestOldest(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    auto row = store.Query("SELECT MAX(collected), MIN(collected) FROM lab_result WHERE dfn = ?1", {dfn});
    // MAX and MIN without GROUP BY give one row even for a patient without results, with nulls in
    // it. The empty text is therefore the real test for no results, and the reply is then two
    // empty pieces.
    if (row.empty() || Text(row[0], 0).empty()) return Reply::Text("^");
    return Reply::Text(StoreToWQ(Text(row[0], 0)) + "^" + StoreToWQ(Text(row[0], 1)));
}

// "IEN^name" of the test.
Reply TestDescription(const Request& request, Session&, Store& store) {
    const std::string ien = Piece(LiteralParam(request, 0), '^', 1);
    if (!IsWholeNumber(ien)) throw ParamError(request.Name + ": the test must begin with its number.");
    auto row = store.Query("SELECT name, units, low, high, description FROM lab_test WHERE ien = ?1", {ien});
    // An unknown test answers with a readable line instead of an error, as the reply is shown as
    // text.
    if (row.empty()) return Reply::Text("No description is on file for this test.");
    std::vector<std::string> lines = {Text(row[0], 0)};
    if (!Text(row[0], 1).empty()) lines.push_back("Units: " + Text(row[0], 1));
    if (!Text(row[0], 2).empty() || !Text(row[0], 3).empty())
        lines.push_back("Reference range: " + Text(row[0], 2) + "-" + Text(row[0], 3));
    for (const std::string& line : TextLines(Text(row[0], 4))) lines.push_back(line);
    return Reply::Lines(lines);
}

// The lab views read as report text: DFN, report ID ("L:10"), health-summary type, days back,
// section, START, END; the patient's texts of that report, newest first.
Reply LabReportText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = LiteralParam(request, 1);
    const std::string daysBack = OptionalLiteral(request, 3);
    if (!daysBack.empty() && !IsWholeNumber(daysBack))
        throw ParamError(request.Name + ": the days back must be a whole number.");
    // START comes before END in this call, the opposite of the lab views above, so the dates are
    // read here and not through PatientRange.
    std::string from = Bound(request, 5, false);
    std::string to = Bound(request, 6, true);
    if (!from.empty() && !to.empty() && from > to) std::swap(from, to);
    // As in the cumulative view, the days back apply only when no START was sent.
    if (from.empty() && !daysBack.empty() && daysBack != "0")
        from = *store.QueryValue("SELECT datetime(?1, '-' || ?2 || ' days')", {StoreTime(clock.Today()), daysBack});
    std::vector<std::string> lines;
    // The report ID must match in full, and the range is held against the time the text was
    // entered, not a collection time. A blank line separates one text from the next.
    for (const SqlRow& row : store.Query(
             "SELECT body FROM report_text WHERE dfn = ?1 AND report_id = ?2 AND (?3 = '' OR entered_at >= ?3)"
             " AND (?4 = '' OR entered_at <= ?4) ORDER BY entered_at DESC",
             {dfn, report, from, to})) {
        if (!lines.empty()) lines.push_back("");
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// ---- printing

// The title a lab report prints under, by its view number or its report ID.
std::string LabPrintTitle(const std::string& report) {
    static const std::map<std::string, std::string> views = {
        {"2", "BLOOD BANK"},         {"3", "ALL TESTS BY DATE"}, {"4", "SELECTED TESTS BY DATE"},
        {"8", "LAB ORDERS"},         {"9", "MICROBIOLOGY"},      {"10", "LAB STATUS"},
        {"20", "ANATOMIC PATHOLOGY"}, {"21", "CUMULATIVE"}};
    // View numbers come from the table, so "21" prints as "LABORATORY CUMULATIVE". Other reports
    // are named by what follows the colon, "L:10" giving "10", and a report with no such piece
    // prints under its own text.
    if (auto view = views.find(report); view != views.end()) return "LABORATORY " + view->second;
    const std::string name = Piece(report, ':', 2);
    return name.empty() ? report : name;
}

// The text of a lab report for printing: params from `first` on are the report, days back, the
// tests, START and END (the lab print layout, START before END).
std::vector<std::string> LabPrintText(const Request& request, Session& session, Store& store, const HostNow& clock,
                                      std::int64_t dfn, size_t first) {
    // The check stands here, so both print procedures have it for local reports without making it
    // themselves; their remote branches, which do not come this way, call it directly.
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = LiteralParam(request, first);
    const std::string days = OptionalLiteral(request, first + 1);
    if (!days.empty() && !IsWholeNumber(days)) throw ParamError(request.Name + ": the days back must be a number.");
    // The tests matter only to view 4, so a parameter that is absent or not a list counts as no
    // tests. Once it is a list, TestList still rejects an entry that does not begin with a number.
    const std::vector<std::int64_t> tests = request.Params.size() > first + 2 &&
                                                    request.Params[first + 2].Type == ParamType::List
                                                ? TestList(request, first + 2)
                                                : std::vector<std::int64_t>{};
    TRange range;
    range.Dfn = dfn;
    range.From = Bound(request, first + 3, false);
    range.To = Bound(request, first + 4, true);
    if (!range.From.empty() && !range.To.empty() && range.From > range.To) std::swap(range.From, range.To);
    if (range.From.empty() && !days.empty() && days != "0")
        range.From = *store.QueryValue("SELECT datetime(?1, '-' || ?2 || ' days')", {StoreTime(clock.Today()), days});
    // Views 3, 9, 4 and 21 are built from the stored results at the time of printing; any other
    // report falls through to the kept texts at the end.
    if (report == "3") return ResultText(store, range, "CH");
    if (report == "9") return ResultText(store, range, "MI");
    // Without chosen tests the text stays empty; passing the empty list on would make ResultText
    // print every test.
    if (report == "4") return tests.empty() ? std::vector<std::string>{} : ResultText(store, range, "", tests);
    if (report == "21") {
        // The same sections and headings as CumulativeView, but without the index and the markers,
        // which have no use on paper.
        std::vector<std::string> text;
        for (const auto& [section, heading] : {std::pair<const char*, const char*>{"CH", "CHEMISTRY"},
                                               {"MI", "MICROBIOLOGY"}, {"AP", "ANATOMIC PATHOLOGY"}}) {
            std::vector<std::string> lines = ResultText(store, range, section);
            if (lines.empty()) continue;
            if (!text.empty()) text.push_back("");
            text.push_back("---- " + std::string(heading) + " ----");
            text.insert(text.end(), lines.begin(), lines.end());
        }
        return text;
    }
    // the other views and the tree's own lab reports are texts kept by their report ID
    const std::string id = report.rfind("L:", 0) == 0 ? report : "L:" + report;
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT body FROM report_text WHERE dfn = ?1 AND report_id = ?2 AND (?3 = '' OR entered_at >= ?3)"
             " AND (?4 = '' OR entered_at <= ?4) ORDER BY entered_at DESC",
             {dfn, id, range.From, range.To})) {
        if (!lines.empty()) lines.push_back("");
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back(line);
    }
    return lines;
}

std::vector<Param> SitesParam(const Request& request, size_t index) {
    if (index >= request.Params.size() || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be the sites.");
    // The whole list parameter becomes the single element of the vector; the sites are not split
    // into separate parameters.
    return {request.Params[index]};
}

// "QBWRP PRINT LAB REPORTS" (device, patient, report, days back, tests, start, end) and "QBWRP PRINT
// LAB REMOTE" (device, patient, report, sites): "0" once queued, "1^why" not.
Reply PrintLab(const Request& request, Session& session, Store& store, const HostNow& clock, const std::string& spool,
               bool remote) {
    // The device takes the first place, so patient and report sit one place later than in
    // WindowsLab, and the text parameters start at index 2.
    const std::int64_t dfn = NumberParam(request, 1);
    const std::string report = LiteralParam(request, 2);
    if (report.empty()) throw ParamError(request.Name + ": parameter 3 must name the report.");
    std::vector<std::string> text;
    if (remote) {
        RequireChartAccess(store, session, dfn, clock);
        std::string refusal;
        text = RemoteSiteText(session, store, clock, dfn, SitesParam(request, 3), refusal);
        // A refusal ends the call before anything is queued, and its reason becomes the second
        // piece of the reply.
        if (!refusal.empty()) return Reply::Text("1^" + refusal);
    } else {
        text = LabPrintText(request, session, store, clock, dfn, 2);
    }
    return QueuePrintedText(session, store, clock, spool, request.Name, OptionalLiteral(request, 0), dfn,
                            LabPrintTitle(report), std::move(text));
}

// "QBWRP WINPRINT LAB REPORTS" (patient, report, days back, tests, start, end) and "QBWRP PRINT
// WINDOWS LAB REMOTE" (patient, report, sites): the pages, or one line "1^why".
Reply WindowsLab(const Request& request, Session& session, Store& store, const HostNow& clock, bool remote) {
    // No device is sent here, so every parameter stands one place earlier than in PrintLab, and
    // the text goes back to the caller instead of to the queue.
    const std::int64_t dfn = NumberParam(request, 0);
    const std::string report = LiteralParam(request, 1);
    if (report.empty()) throw ParamError(request.Name + ": parameter 2 must name the report.");
    std::vector<std::string> text;
    if (remote) {
        RequireChartAccess(store, session, dfn, clock);
        std::string refusal;
        text = RemoteSiteText(session, store, clock, dfn, SitesParam(request, 2), refusal);
        if (!refusal.empty()) return Reply::Text("1^" + refusal);
    } else {
        text = LabPrintText(request, session, store, clock, dfn, 1);
    }
    return WindowsPrintedText(store, clock, dfn, LabPrintTitle(report), text);
}

Reply WindowsLabLocal(const Request& r, Session& s, Store& st, const HostNow& c) { return WindowsLab(r, s, st, c, false); }
Reply WindowsLabRemote(const Request& r, Session& s, Store& st, const HostNow& c) { return WindowsLab(r, s, st, c, true); }

Reply DateButtons(const Request&, Session&, Store& store) {
    // Only a setting of exactly "1" turns the buttons on; any other value, or none, answers "0".
    return Reply::Text(store.Setting("report date buttons", "0") == "1" ? "1" : "0");
}

}  // namespace

void RegisterLabProcedures(RpcTable& table, const HostOptions& options) {
    // Procedures that need the current time are wrapped by chart.Dated; those without a clock
    // argument are registered as they are.
    const ChartProcedures chart(table, options);
    chart("QBWZWR ATOMICS", AtomicTests);
    chart("QBWZWR SPEC", SpecimenPage);
    chart("QBWZWR ALLTESTS", AllTests);
    chart("QBWZWR CHEMTEST", ChemTests);
    chart("QBWZWR USERS", GroupOwners);
    chart("QBWZWR TG", TestGroups);
    chart("QBWZWR ATG", GroupTests);
    chart("QBWZWR ATESTS", TestItems);
    chart("QBWZWR UTGA", AddGroup);
    chart("QBWZWR UTGR", ReplaceGroup);
    chart("QBWZWR UTGD", DeleteGroup);
    chart("QBWZWR PARAM", SpecimenDefaults);
    chart("QBWZWR INTERIMS", chart.Dated(InterimSelected));
    chart("QBWZWR INTERIMG", chart.Dated(MostRecentGrid));
    chart("QBWZWR GRID", chart.Dated(WorksheetGrid));
    chart("QBWZWR CHART", chart.Dated(ChartValues));
    chart("QBWZWR NEWOLD", chart.Dated(NewestOldest));
    chart("QBWZWR INFO", TestDescription);
    // the views' own procedures, as the Labs definitions name them
    chart("QBWZWR INTERIM", chart.Dated(InterimView));
    chart("QBWZWR CUMULATIVE", chart.Dated(CumulativeView));
    chart("QBWZWR MICRO", chart.Dated(MicroView));
    chart("QBWZWR REPORTS", chart.Dated(LabReportText));
    chart("QBWRP1A RADIO", DateButtons);
    // the lab prints land in the report prints' queue
    for (const bool remote : {false, true})
        chart(remote ? "QBWRP PRINT LAB REMOTE" : "QBWRP PRINT LAB REPORTS",
              [clock = chart.Clock(), spool = options.PrintSpool, remote](const Request& r, Session& s, Store& st) {
                  // PrintLab also needs the spool and the remote flag, which the Dated form has no
                  // place for, so this lambda passes them. It holds the clock, spool and flag by
                  // value because it is called after this function and its loop variable are gone.
                  return PrintLab(r, s, st, *clock, spool, remote);
              });
    chart("QBWRP WINPRINT LAB REPORTS", chart.Dated(WindowsLabLocal));
    chart("QBWRP PRINT WINDOWS LAB REMOTE", chart.Dated(WindowsLabRemote));
    // the availability check names the procedure with its version
}

}  // namespace devserver
