// The procedures behind graphing: the site's and the user's graph settings (the public ones
// changed only by public editors), window sizes, date ranges, report views, the types, items and
// data of a patient read from the tables the chart's tabs show, the fast cache, drug classes,
// taxonomies, test specifications, public and personal views, and item details.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/WQDates.h"

namespace devserver {

namespace {

using namespace area;

// A NULL column and an empty one look the same to the callers; tests such as "has no parent" or
// "has no start date" rest on that.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Having a row in the table is the whole permission; no column of it is read.
bool IsPublicEditor(Store& store, const Session& session) {
    return store.QueryValue("SELECT 1 FROM graph_public_editor WHERE user_ien = ?1", {SessionUser(session)})
        .has_value();
}

// "1" public, "0" personal; the public one only for a public editor.
bool PublicPermission(const Request& request, size_t index, Store& store, const Session& session) {
    // The value is checked before the right to use it, so a malformed permission is reported as
    // such to everyone. A "1" from a user who is no public editor is an error and is not turned
    // into a personal change.
    const std::string permission = LiteralParam(request, index);
    if (permission != "0" && permission != "1")
        throw ParamError(request.Name + ": the permission must be 1 (public) or 0 (personal).");
    if (permission == "1" && !IsPublicEditor(store, session))
        throw ParamError("You may not change public graph settings or views.");
    return permission == "1";
}

// Owner 0 stands for the site's public setting; all other owners are user numbers. A missing row
// reads as an empty setting.
std::string PublicSetting(Store& store) {
    return store.QueryValue("SELECT setting FROM graph_setting WHERE owner = 0").value_or("");
}

// ---- settings, sizes, date ranges, report views

Reply GetSettings(const Request&, Session& session, Store& store) {
    const std::string publicSetting = PublicSetting(store);
    // The public setting is the precondition for any answer: without it the reply is an empty
    // list, even when the user has a personal setting. Otherwise there are always three lines, the
    // first of them empty for a user who has none of his own.
    if (publicSetting.empty()) return Reply::Lines({});
    const std::string personal =
        store.QueryValue("SELECT setting FROM graph_setting WHERE owner = ?1", {SessionUser(session)}).value_or("");
    // A missing site row counts as cache off. Off is sent as "-1" here, while FastTask answers "0"
    // for the same state.
    const bool cache = store.QueryValue("SELECT fast_cache FROM graph_site WHERE id = 1").value_or("0") == "1";
    return Reply::Lines({personal, publicSetting, cache ? "1" : "-1"});
}

Reply SetSettings(const Request& request, Session& session, Store& store) {
    const std::string setting = LiteralParam(request, 0);
    // Checked first, so that a setting with a separator in it is refused before the permission is
    // looked at or anything is written.
    if (setting.find('^') != std::string::npos) throw ParamError(request.Name + ": a setting holds no \"^\".");
    const bool isPublic = PublicPermission(request, 1, store, session);
    // The upsert keeps one row per owner, so saving again overwrites. A public change goes to
    // owner 0, the row PublicSetting reads, and leaves the editor's personal row alone.
    store.Execute("INSERT INTO graph_setting (owner, setting) VALUES (?1, ?2)"
                  " ON CONFLICT (owner) DO UPDATE SET setting = excluded.setting",
                  {isPublic ? std::int64_t{0} : SessionUser(session), setting});
    return Reply::Text("1");
}

Reply PublicEditor(const Request&, Session& session, Store& store) {
    return Reply::Text(IsPublicEditor(store, session) ? "1" : "0");
}

Reply GetSizes(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT name, value FROM graph_size WHERE user_ien = ?1 ORDER BY name",
                                         {SessionUser(session)}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1));
    return Reply::Lines(lines);
}

Reply SetSizes(const Request& request, Session& session, Store& store) {
    // The type of the parameter is tested before List is used, since a literal here would
    // otherwise pass as an empty list and be answered with "1".
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 1 must be a list of sizes.");
    // All sizes of a call belong together: Commit is reached only when every entry had a name, so
    // an entry that throws halfway ends the call before it.
    Store::Transaction transaction(store);
    for (const auto& entry : request.Params[0].List) {
        // An entry is "name^value"; "main^10,20" stores the value "10,20" under "main". Pieces
        // after the second are dropped, and sizes the list does not mention keep their stored
        // value.
        const std::string name = Piece(entry.second, '^', 1);
        if (name.empty()) throw ParamError(request.Name + ": every size must begin with its name.");
        store.Execute("INSERT INTO graph_size (user_ien, name, value) VALUES (?1, ?2, ?3)"
                      " ON CONFLICT (user_ien, name) DO UPDATE SET value = excluded.value",
                      {SessionUser(session), name, Piece(entry.second, '^', 2)});
    }
    transaction.Commit();
    return Reply::Text("1");
}

Reply DateRanges(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT line FROM graph_date_range WHERE report = ?1 ORDER BY seq", {LiteralParam(request, 0)}))
        lines.push_back(Text(row, 0));
    return Reply::Lines(lines);
}

Reply ReportViews(const Request& request, Session&, Store& store) {
    // A report without a row is answered with a bare "^", so the client still finds two pieces,
    // both empty.
    const std::vector<SqlRow> rows = store.Query(
        "SELECT top_view, bottom_view FROM graph_report_view WHERE report_ien = ?1", {NumberParam(request, 0)});
    return Reply::Text(rows.empty() ? "^" : Text(rows[0], 0) + "^" + Text(rows[0], 1));
}

// ---- types, items and data

struct GraphType {
    // Source picks the query in Entries and SiteItems. Parent is the id of another type, or empty
    // for a main type. A subtype may leave Source empty, in which case GetTypes uses its parent's.
    std::string Id, Name, Style, Abbrev, Hint, Source, Parent;
};

// With subtypes false, types that have a parent are left out, so FindType on such a list does not
// find them. The table's seq sets the order in which every caller lists the types.
std::vector<GraphType> Types(Store& store, bool subtypes) {
    std::vector<GraphType> types;
    for (const SqlRow& row : store.Query("SELECT type_id, name, style, abbrev, hint_format, source, COALESCE(parent, '')"
                                         " FROM graph_type ORDER BY seq, type_id"))
        if (subtypes || Text(row, 6).empty())
            types.push_back({Text(row, 0), Text(row, 1), Text(row, 2), Text(row, 3), Text(row, 4), Text(row, 5),
                             Text(row, 6)});
    return types;
}

// Pieces 4 to 6 stay empty, which puts the parent in piece 7, the abbreviation in 8 and the hint
// format in 9. Changing the number of carets moves all three.
std::string TypeLine(const GraphType& type) {
    // the hint format stands after the health-summary component, where the window reads it
    return type.Id + "^" + Upper(type.Name) + "^" + type.Style + "^^^^" + type.Parent + "^" + type.Abbrev + "^" +
           type.Hint;
}

// One dated entry of a patient's item: its times and the value pieces that follow them.
struct Entry {
    // At and Until are dates in the client's form, kept as text, and empty when the store has
    // none. Value may hold several pieces joined by "^", so it has to stand last in any line built
    // from an entry.
    std::string Item, Name, At, Until, Value;
};

// Built once, on first use, and shared afterwards. Entries looks codes up with at(), which throws
// for an unknown code, so each code that can occur in vital_measurement needs a name here.
const std::map<std::string, std::string>& VitalNames() {
    static const std::map<std::string, std::string> names = {
        {"TMP", "TEMPERATURE"}, {"PU", "PULSE"},         {"RS", "RESPIRATION"},
        {"BP", "BLOOD PRESSURE"}, {"HT", "HEIGHT"},      {"WT", "WEIGHT"},
        {"PN", "PAIN"},          {"PO2", "PULSE OXIMETRY"}, {"CVP", "CENTRAL VENOUS PRESSURE"},
        {"CG", "CIRCUMFERENCE/GIRTH"}};
    return names;
}

// The patient's entries of a source, oldest first; what the tabs show.
std::vector<Entry> Entries(Store& store, const std::string& source, std::int64_t dfn) {
    // Every branch must select the same five columns in the same order: item, name, start, end,
    // value. The rows are read by position below, and ?1 is the patient in each query. A source
    // not named here, the empty one included, has no entries.
    std::string sql;
    if (source == "lab")
        // value, flag, specimen number and name, the comment count; the range comes from the limits
        sql = "SELECT r.test, t.name, r.collected, '', r.value || '^' || r.flag || '^' || r.specimen || '^' || s.name"
              " || '^' || (CASE WHEN r.comment <> '' THEN 1 ELSE 0 END) || '^^'"
              " FROM lab_result r JOIN lab_test t ON t.ien = r.test JOIN lab_specimen s ON s.ien = r.specimen"
              " WHERE r.dfn = ?1 AND r.section = 'CH' ORDER BY r.collected, r.test";
    else if (source == "vital")
        sql = "SELECT code, code, taken_at, '', value || '^' || unit FROM vital_measurement WHERE dfn = ?1"
              " ORDER BY taken_at, code";
    else if (source == "outpatient medication" || source == "inpatient medication") {
        // the current medications and the earlier courses the pharmacy kept
        const std::string kind = source == "outpatient medication" ? "O" : "I";
        // An id ends in ";O" or ";I", which tells outpatient from inpatient. The letter is one of
        // two constants set above, so it is joined into the text instead of bound. The two tables
        // name their columns differently, hence the ordering by position: start date, then item.
        // UNION ALL keeps a medication that stands in both tables twice.
        sql = "SELECT id, name, COALESCE(started_at, ''), COALESCE(stop_at, ''), status FROM medication"
              " WHERE dfn = ?1 AND id LIKE '%;" + kind + "'"
              " UNION ALL SELECT item, name, started_at, stop_at, status FROM medication_course"
              " WHERE dfn = ?1 AND item LIKE '%;" + kind + "' ORDER BY 3, 1";
    } else if (source == "drug class")
        sql = "SELECT c.ien, c.name, COALESCE(m.started_at, ''), COALESCE(m.stop_at, ''), m.name FROM medication m"
              " JOIN graph_drug_class_member p ON upper(m.name) LIKE upper(p.prefix) || '%'"
              " JOIN graph_drug_class c ON c.ien = p.class_ien WHERE m.dfn = ?1 ORDER BY m.started_at, c.ien";
    else if (source == "visit")
        sql = "SELECT v.location_ien, l.name, v.visit_at, '', v.category FROM encounter_visit v"
              " JOIN location l ON l.ien = v.location_ien WHERE v.dfn = ?1 ORDER BY v.visit_at";
    else if (source == "problem")
        sql = "SELECT ien, narrative, COALESCE(onset, ''), '', status FROM problem WHERE dfn = ?1 ORDER BY onset, ien";
    else if (source == "note")
        // a note's item is its title in capitals, as views name notes
        sql = "SELECT upper(title), title, written_at, '', status || '^' || ien FROM document WHERE dfn = ?1"
              " AND kind = 10 ORDER BY written_at, ien";
    else
        return {};
    std::vector<Entry> entries;
    for (const SqlRow& row : store.Query(sql, {dfn})) {
        // Names are put in capitals and dates turned into the client's form here, once for all
        // sources, so that callers can compare and print them as they are.
        Entry entry{Text(row, 0), Upper(Text(row, 1)), StoreToWQ(Text(row, 2)), StoreToWQ(Text(row, 3)),
                    Text(row, 4)};
        // The vital query selects the code twice, since the table has no name; the second one is
        // replaced here, so "BP" becomes "BLOOD PRESSURE" while Item stays "BP".
        if (source == "vital") entry.Name = VitalNames().at(entry.Item);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Every item the site has of a source, for the long list of a type.
std::vector<ListRow> SiteItems(Store& store, const GraphType& type) {
    // Stays empty for vitals, whose names come from the map, and for an unknown source, which then
    // yields no rows.
    std::string sql;
    const std::string& source = type.Source;
    if (source == "lab")
        sql = "SELECT ien, name FROM lab_test";
    else if (source == "outpatient medication" || source == "inpatient medication") {
        const std::string kind = source == "outpatient medication" ? "O" : "I";
        // The long list shows each name once. When several ids share a name, the smallest id,
        // compared as text, stands for all of them.
        sql = "SELECT MIN(id), name FROM (SELECT id, name FROM medication UNION ALL SELECT item, name FROM"
              " medication_course) WHERE id LIKE '%;" + kind + "' GROUP BY name";
    } else if (source == "drug class")
        sql = "SELECT ien, name FROM graph_drug_class";
    else if (source == "visit")
        sql = "SELECT ien, name FROM location";
    else if (source == "problem")
        sql = "SELECT MIN(ien), narrative FROM problem GROUP BY narrative";
    else if (source == "note")
        sql = "SELECT upper(title), title FROM document WHERE kind = 10 GROUP BY upper(title)";
    std::vector<ListRow> rows;
    // The key is the name in capitals, and the item is piece 2 of the line. ItemName relies on
    // both: it finds a row by piece 2 and returns the key.
    auto add = [&rows, &type](const std::string& item, const std::string& name, std::int64_t tie) {
        rows.push_back({Upper(name), tie, type.Id + "^" + item + "^^" + Upper(name) + "^" + Upper(type.Name)});
    };
    if (source == "vital") {
        std::int64_t tie = 0;
        for (const auto& [code, name] : VitalNames()) add(code, name, ++tie);
    } else if (!sql.empty()) {
        // Counts the rows from 1, so two rows with the same name still differ in their tie number
        // and keep the order of the query.
        std::int64_t tie = 0;
        for (const SqlRow& row : store.Query(sql, {})) add(Text(row, 0), Text(row, 1), ++tie);
    }
    return rows;
}

// An item line: type, item, the latest date, the name, the type's name.
std::vector<std::string> ItemLines(const GraphType& type, const std::vector<Entry>& entries) {
    // The map finds an item quickly but sorts by its id; the separate vector remembers the order
    // in which items first appeared. Since Entries delivers oldest first, that is the order of
    // each item's first entry.
    std::map<std::string, std::pair<std::string, std::string>> items;  // item -> name, latest date
    std::vector<std::string> order;
    for (const Entry& entry : entries) {
        // try_emplace leaves an existing item untouched, so the name is that of its first entry
        // and only the date moves forward. Dates are compared as text, which matches their order
        // in time while the day part has the same number of digits.
        auto [found, added] = items.try_emplace(entry.Item, entry.Name, entry.At);
        if (added) order.push_back(entry.Item);
        else if (entry.At > found->second.second) found->second.second = entry.At;
    }
    std::vector<std::string> lines;
    for (const std::string& item : order)
        lines.push_back(type.Id + "^" + item + "^" + items[item].second + "^" + items[item].first + "^" +
                        Upper(type.Name) + "^" + items[item].second);  // the date again where the window reads it
    return lines;
}

// The value comes last because it brings its own carets: for a lab result, "7.1^H^..." puts the
// result in piece 5 and the flag in piece 6. An entry without an end leaves piece 4 empty.
std::string DataLine(const GraphType& type, const Entry& entry) {
    return type.Id + "^" + entry.Item + "^" + entry.At + "^" + entry.Until + "^" + entry.Value;
}

// Ids match in any case. The result points into the vector passed in, so that vector must outlive
// it and must not change meanwhile; nullptr means the id is unknown, or is a subtype missing from
// the list.
const GraphType* FindType(const std::vector<GraphType>& types, const std::string& id) {
    const std::string wanted = Upper(id);
    for (const GraphType& type : types)
        if (Upper(type.Id) == wanted) return &type;
    return nullptr;
}

// Every procedure that reads a patient's entries gets the DFN from here, so the access check runs
// before the first query on the chart. A new procedure of that kind should do the same;
// RequireChartAccess needs the clock, which is why these handlers take one.
std::int64_t PatientParam(const Request& request, size_t index, Store& store, const Session& session,
                          const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, index);
    RequireChartAccess(store, session, dfn, clock);
    return dfn;
}

Reply GetTypes(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const bool subtypes = OptionalLiteral(request, 1) == "1";
    const std::vector<GraphType> types = Types(store, subtypes);
    std::vector<std::string> lines;
    // "0" in place of a patient asks for all types of the site. It returns before PatientParam, as
    // there is no chart to check access for.
    if (LiteralParam(request, 0) == "0") {
        for (const GraphType& type : types) lines.push_back(TypeLine(type));
        return Reply::Lines(lines);
    }
    const std::int64_t dfn = PatientParam(request, 0, store, session, clock);
    for (const GraphType& type : types) {
        // A subtype without a source of its own is shown when its parent's source has data. The
        // parent is in the same list, because subtypes are only present when all types were
        // loaded.
        std::string source = type.Source;
        if (source.empty() && !type.Parent.empty())
            if (const GraphType* parent = FindType(types, type.Parent)) source = parent->Source;
        // The full query is run for each type just to learn whether it is empty, so the cost grows
        // with the number of types.
        if (!Entries(store, source, dfn).empty()) lines.push_back(TypeLine(type));
    }
    return Reply::Lines(lines);
}

Reply GetItems(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = PatientParam(request, 0, store, session, clock);
    const std::vector<GraphType> types = Types(store, false);
    const GraphType* type = FindType(types, LiteralParam(request, 1));
    // An unknown type is answered with an empty list and not an error, but only after access to
    // the patient was checked.
    if (!type) return Reply::Lines({});
    return Reply::Lines(ItemLines(*type, Entries(store, type->Source, dfn)));
}

// Drug classes repeat the medications under another heading. AllItems leaves them out, FastItems
// keeps them; apart from that the two give the same lines.
std::vector<std::string> AllItemLines(Store& store, std::int64_t dfn, bool withClasses) {
    std::vector<std::string> lines;
    for (const GraphType& type : Types(store, false)) {
        if (type.Source == "drug class" && !withClasses) continue;
        for (std::string& line : ItemLines(type, Entries(store, type.Source, dfn))) lines.push_back(std::move(line));
    }
    return lines;
}

Reply AllItems(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(AllItemLines(store, PatientParam(request, 0, store, session, clock), false));
}

Reply ItemData(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The first parameter is "type^item" and the patient is the third. The type matches in any
    // case, the item only exactly.
    const std::string typeItem = LiteralParam(request, 0);
    const std::int64_t dfn = PatientParam(request, 2, store, session, clock);
    const std::vector<GraphType> types = Types(store, false);
    const GraphType* type = FindType(types, Piece(typeItem, '^', 1));
    if (!type) return Reply::Lines({});
    const std::string item = Piece(typeItem, '^', 2);
    std::vector<std::string> lines;
    for (const Entry& entry : Entries(store, type->Source, dfn))
        if (entry.Item == item) lines.push_back(DataLine(*type, entry));
    return Reply::Lines(lines);
}

// A new DFN starts the cache for that patient (and forgets the previous one's); "0" stops it.
Reply FastTask(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string newDFN = LiteralParam(request, 0);
    const std::string oldDFN = OptionalLiteral(request, 1);
    // The old patient's row is removed first, so it is gone even when the new DFN is "0" or the
    // cache turns out to be off. IsWholeNumber keeps stoll from throwing on an empty or
    // non-numeric parameter.
    if (IsWholeNumber(oldDFN) && oldDFN != "0")
        store.Execute("DELETE FROM graph_fast_cache WHERE dfn = ?1", {std::stoll(oldDFN)});
    // Must come before PatientParam, which would take "0" for a patient number. The three answers
    // are "-1" stopped, "0" not in use, "1" started.
    if (newDFN == "0") return Reply::Text("-1");
    const std::int64_t dfn = PatientParam(request, 0, store, session, clock);
    const bool cache = store.QueryValue("SELECT fast_cache FROM graph_site WHERE id = 1").value_or("0") == "1";
    // Both switches must allow the cache: the site's flag and piece 6 of the public setting. With
    // "a|b|c|d|e|0" the answer is "0"; a setting with fewer than six pieces gives an empty piece,
    // which does not turn the cache off.
    if (!cache || Piece(PublicSetting(store), '|', 6) == "0") return Reply::Text("0");
    // Only the start is recorded. FastItems, FastData and FastLabs read the chart's tables
    // directly and do not look at this row; Testing lists it.
    store.Execute("INSERT OR REPLACE INTO graph_fast_cache (dfn, started_at) VALUES (?1, ?2)",
                  {dfn, StoreTime(clock.Now())});
    return Reply::Text("1");
}

Reply FastItems(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(AllItemLines(store, PatientParam(request, 0, store, session, clock), true));
}

std::vector<std::string> AllData(Store& store, std::int64_t dfn, bool labs) {
    std::vector<std::string> lines;
    for (const GraphType& type : Types(store, false)) {
        // The flag splits the types in two: FastLabs gets those with the lab source, FastData all
        // others, drug classes included. Together the two replies cover every main type once.
        if ((type.Source == "lab") != labs) continue;
        for (const Entry& entry : Entries(store, type.Source, dfn)) lines.push_back(DataLine(type, entry));
    }
    return lines;
}

Reply FastData(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(AllData(store, PatientParam(request, 0, store, session, clock), false));
}

Reply FastLabs(const Request& request, Session& session, Store& store, const HostNow& clock) {
    return Reply::Lines(AllData(store, PatientParam(request, 0, store, session, clock), true));
}

// Either order of the two bounds.
Reply DateItems(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The bounds are compared as numbers, not as text, and the original text is kept for the later
    // steps. If both are equal, low and high are the same day.
    const std::string first = WQText(WQParam(request, 0)), second = WQText(WQParam(request, 1));
    const std::string low = std::min(first, second, [](const std::string& a, const std::string& b) {
        return std::stod(a) < std::stod(b);
    });
    const std::string high = low == first ? second : first;
    const std::int64_t dfn = PatientParam(request, 3, store, session, clock);
    const std::vector<GraphType> types = Types(store, false);
    const GraphType* type = FindType(types, LiteralParam(request, 2));
    if (!type) return Reply::Lines({});
    // The range is applied before ItemLines, so an item's date in the reply is its latest within
    // the range, not its latest overall.
    std::vector<Entry> inRange;
    // Dates are numbers with the day before the point and the time after it. Adding 0.2359 lets an
    // end given as a day include its hours: 3240105 reaches to 3240105.2359. An entry without a
    // date is passed over first, as stod throws on an empty string.
    for (const Entry& entry : Entries(store, type->Source, dfn))
        if (!entry.At.empty() && std::stod(entry.At) >= std::stod(low) && std::stod(entry.At) <= std::stod(high) + 0.2359)
            inRange.push_back(entry);
    return Reply::Lines(ItemLines(*type, inRange));
}

Reply DrugClasses(const Request& request, Session&, Store& store) {
    const std::string file = LiteralParam(request, 0);
    std::vector<std::string> lines;
    // Only this one file number has classes; any other gets an empty list.
    if (file != "50.605") return Reply::Lines(lines);
    for (const SqlRow& row : store.Query("SELECT ien, name, code FROM graph_drug_class ORDER BY name"))
        lines.push_back("50.605^" + Text(row, 0) + "^" + Upper(Text(row, 1)) + "^" + Text(row, 2));
    return Reply::Lines(lines);
}

// The first line counts the members; each further line is a member's type and item.
Reply Taxonomies(const Request& request, Session&, Store& store) {
    // Without "1" only the taxonomies named in the second parameter count. If that is missing or
    // no list, nothing is wanted and the reply is the single line "0".
    const bool all = LiteralParam(request, 0) == "1";
    std::set<std::int64_t> wanted;
    if (!all && request.Params.size() > 1 && request.Params[1].Type == ParamType::List)
        for (const auto& entry : request.Params[1].List) {
            // An entry may carry more after the number: "12^NAME" selects taxonomy 12. Entries
            // that do not begin with a whole number are passed over.
            const std::string ien = Piece(entry.second, '^', 1);
            if (IsWholeNumber(ien)) wanted.insert(std::stoll(ien));
        }
    std::vector<std::string> members;
    for (const SqlRow& row : store.Query("SELECT taxonomy_ien, type_id, item_id FROM graph_taxonomy_member"
                                         " ORDER BY taxonomy_ien, type_id, item_id"))
        if (all || wanted.count(std::stoll(Text(row, 0)))) members.push_back(Text(row, 1) + ";" + Text(row, 2));
    // The count comes first, as in "2", "63;5", "63;7". An item that belongs to two wanted
    // taxonomies is listed and counted twice.
    std::vector<std::string> lines{std::to_string(members.size())};
    lines.insert(lines.end(), members.begin(), members.end());
    return Reply::Lines(lines);
}

Reply LookupItems(const Request& request, Session&, Store& store) {
    const std::vector<GraphType> types = Types(store, false);
    const GraphType* type = FindType(types, LiteralParam(request, 0));
    if (!type) return Reply::Lines({});
    // Pages through everything the site has of the type, not through one patient's items, so no
    // chart access is checked.
    return Reply::Lines(PageOf(SiteItems(store, *type), OptionalLiteral(request, 1), DirectionParam(request, 2)));
}

// A limit that depends on sex or age is written as a conditional expression, the plain row last.
Reply TestSpecs(const Request&, Session&, Store& store) {
    // Low and High run in parallel: the parts at the same index come from the same row and carry
    // the same condition.
    struct Limits {
        std::vector<std::string> Low, High;
        std::string Units;
    };
    std::map<std::pair<std::string, std::string>, Limits> rangesByTest;
    // The bracketed comparison is 0 or 1, so the row for any sex and all ages from 0 to 200 sorts
    // last within its test and specimen. That matters because $S takes the first condition that is
    // true, and the plain row's condition is always true.
    for (const SqlRow& row : store.Query("SELECT test, specimen, sex, age_from, age_to, low, high, units"
                                         " FROM graph_test_limits ORDER BY test, specimen,"
                                         " (sex = '' AND age_from = 0 AND age_to = 200), rowid")) {
        // Ages are whole and the table's bounds are inclusive, hence the shift by one: age_from 18
        // becomes AGE>17 and age_to 17 becomes AGE<18. A row with neither sex nor age limit keeps
        // "1", which is true for everyone.
        std::string condition = "1";
        if (!Text(row, 2).empty()) condition = "SEX=\"" + Text(row, 2) + "\"";
        else if (Text(row, 3) != "0") condition = "AGE>" + std::to_string(std::stoi(Text(row, 3)) - 1);
        else if (Text(row, 4) != "200") condition = "AGE<" + std::to_string(std::stoi(Text(row, 4)) + 1);
        Limits& limits = rangesByTest[{Text(row, 0), Text(row, 1)}];
        limits.Low.push_back(condition + ":" + Text(row, 5));
        limits.High.push_back(condition + ":" + Text(row, 6));
        // The units are kept once per test and specimen; the last row read decides.
        limits.Units = Text(row, 7);
    }
    // A lone plain limit loses its "1:" and is sent as a bare value, so "1:3.5" becomes 3.5.
    // Anything else is wrapped, for example $S(SEX="F":12,1:13). A lone row with a real condition
    // is wrapped too, so the condition is not lost.
    auto expression = [](const std::vector<std::string>& parts) {
        if (parts.size() == 1 && parts[0].rfind("1:", 0) == 0) return parts[0].substr(2);
        std::string text = "$S(";
        for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
        return text + ")";
    };
    std::vector<std::string> lines;
    // The map is ordered by the text of its keys, so test "10" comes before test "9". Pieces 5 to
    // 7 are left empty and the units stand in piece 8.
    for (const auto& [key, limits] : rangesByTest)
        lines.push_back(key.first + "^" + key.second + "^" + expression(limits.Low) + "^" + expression(limits.High) +
                        "^^^^" + limits.Units);
    return Reply::Lines(lines);
}

// ---- views

// Counted in characters, as the client counts them.
bool AcceptableViewName(const std::string& name) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "Grün" has
    // five bytes but four characters.
    const auto characters = std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // The three refused characters separate pieces, components and fields in the lines sent to the
    // client; in a name they would shift what follows. The minimum of three also keeps "1" from
    // being a view name, which GetViews needs.
    return characters >= 3 && characters <= 30 && name.find_first_of("^|~") == std::string::npos;
}

std::string ItemName(Store& store, const std::vector<GraphType>& types, const std::string& typeId,
                     const std::string& item) {
    // Taxonomies are tested before the graph types, as their names come from their own table. A
    // number without a row is shown as itself.
    if (typeId == "811.2" && IsWholeNumber(item))
        return Upper(store.QueryValue("SELECT name FROM graph_taxonomy WHERE ien = ?1", {std::stoll(item)}).value_or(item));
    const GraphType* type = FindType(types, typeId);
    // Item "0" means the whole type, so the type's name is used, or its id when the type is
    // unknown.
    if (item == "0") return type ? Upper(type->Name) : Upper(typeId);
    if (!type) return Upper(item);
    if (type->Source == "vital") {
        auto found = VitalNames().find(item);
        return found == VitalNames().end() ? item : found->second;
    }
    // Reads the type's whole site list for each item asked about. An item that is not on the list
    // is shown as its own id in capitals.
    for (const ListRow& row : SiteItems(store, *type))
        if (Piece(row.Line, '^', 2) == item) return row.Key;
    return Upper(item);
}

// The view lines of one kind and owner: a heading per view, then its components.
std::vector<std::string> ViewLines(Store& store, int kind, std::int64_t owner) {
    // Subtypes are loaded as well, since a view may have a component of a subtype and ItemName
    // could not name it otherwise.
    const std::vector<GraphType> types = Types(store, true);
    std::vector<std::string> lines;
    const std::string k = std::to_string(kind);
    for (const SqlRow& view : store.Query("SELECT id, name FROM graph_view WHERE kind = ?1 AND owner = ?2 ORDER BY name",
                                          {std::int64_t{kind}, owner})) {
        // The view id in piece 3 ties components to their heading: "-1^V^12^MY VIEW^^" is followed
        // by lines such as "-1^C^12^SODIUM^63^5".
        lines.push_back(k + "^V^" + Text(view, 0) + "^" + Upper(Text(view, 1)) + "^^");
        for (const SqlRow& item : store.Query("SELECT type_id, item_id FROM graph_view_item WHERE view_id = ?1 ORDER BY seq",
                                              {std::stoll(Text(view, 0))}))
            lines.push_back(k + "^C^" + Text(view, 0) + "^" + ItemName(store, types, Text(item, 0), Text(item, 1)) +
                            "^" + Text(item, 0) + "^" + Text(item, 1));
    }
    return lines;
}

std::vector<std::string> LabGroupLines(Store& store, std::int64_t owner) {
    std::vector<std::string> lines;
    for (const SqlRow& group : store.Query("SELECT id, name FROM lab_group WHERE owner = ?1 ORDER BY id", {owner})) {
        // Lab groups take the same shape as views under kind -3, with the id put before the name:
        // group 4 gives "-3^V^4^4)LIVER^^". Their components are always of type 63.
        lines.push_back("-3^V^" + Text(group, 0) + "^" + Text(group, 0) + ")" + Upper(Text(group, 1)) + "^^");
        for (const SqlRow& test : store.Query("SELECT t.ien, t.name FROM lab_group_test g JOIN lab_test t ON t.ien = g.test"
                                              " WHERE g.group_id = ?1 ORDER BY g.seq",
                                              {std::stoll(Text(group, 0))}))
            lines.push_back("-3^C^" + Text(group, 0) + "^" + Upper(Text(test, 1)) + "^63^" + Text(test, 0));
    }
    return lines;
}

Reply AllViews(const Request& request, Session& session, Store& store) {
    const std::string kind = LiteralParam(request, 0);
    std::int64_t user = OptionalNumberParam(request, 1);
    // Public views have owner 0, so the user parameter plays no part and this case is answered
    // before it is filled in. For the other kinds, 0 or a missing user means the session's own.
    if (kind == "-2") return Reply::Lines(ViewLines(store, -2, 0));
    if (user == 0) user = SessionUser(session);
    if (kind == "-1") return Reply::Lines(ViewLines(store, -1, user));
    if (kind == "-3") return Reply::Lines(LabGroupLines(store, user));
    throw ParamError(request.Name + ": the kind must be -1, -2 or -3.");
}

// The name is compared in capitals on both sides, so a view is found in whatever case it is asked
// for. For a public view the owner passed in is ignored and 0 is used. No value means there is no
// such view.
std::optional<std::int64_t> ViewId(Store& store, bool isPublic, std::int64_t owner, const std::string& name) {
    std::optional<std::string> id =
        store.QueryValue("SELECT id FROM graph_view WHERE kind = ?1 AND owner = ?2 AND upper(name) = ?3",
                         {std::int64_t{isPublic ? -2 : -1}, isPublic ? std::int64_t{0} : owner, Upper(name)});
    if (!id) return std::nullopt;
    return std::stoll(*id);
}

// "1": the names of the kind's views; a name: that view packed in one line, or (ext 1) one line
// per component. For another user, "1" gives his personal views and lab groups as view lines.
Reply GetViews(const Request& request, Session& session, Store& store) {
    // "1" cannot be mistaken for a view, because AcceptableViewName asks for at least three
    // characters.
    const std::string profiles = LiteralParam(request, 0);
    const std::string permission = LiteralParam(request, 1);
    const bool ext = OptionalLiteral(request, 2) == "1";
    std::int64_t user = OptionalNumberParam(request, 3);
    if (user == 0) user = SessionUser(session);
    const bool isPublic = permission == "1";
    // Only reached for another user's personal views. The ids and components are sent along here,
    // in the same line form AllViews uses, while the case below sends bare names.
    if (profiles == "1" && user != SessionUser(session) && !isPublic) {
        std::vector<std::string> lines = ViewLines(store, -1, user);
        for (std::string& line : LabGroupLines(store, user)) lines.push_back(std::move(line));
        return Reply::Lines(lines);
    }
    std::vector<std::string> lines;
    if (profiles == "1") {
        for (const SqlRow& row : store.Query("SELECT name FROM graph_view WHERE kind = ?1 AND owner = ?2 ORDER BY name",
                                             {std::int64_t{isPublic ? -2 : -1}, isPublic ? std::int64_t{0} : user}))
            lines.push_back(Upper(Text(row, 0)));
        return Reply::Lines(lines);
    }
    const std::optional<std::int64_t> id = ViewId(store, isPublic, user, profiles);
    // An unknown view and a view without components both give an empty list.
    if (!id) return Reply::Lines(lines);
    const std::vector<GraphType> types = Types(store, true);
    std::string packed;
    for (const SqlRow& item :
         store.Query("SELECT type_id, item_id FROM graph_view_item WHERE view_id = ?1 ORDER BY seq", {*id})) {
        const std::string type = Upper(Text(item, 0)), itemId = Text(item, 1);
        const std::string name = ItemName(store, types, type, itemId);
        // A whole type is stored as item "0" but sent with the "0" in front. A view of all of type
        // 63 and its item 5 gives "0^63^..." and "63^5^..." as separate lines, or packed
        // "0~63~|63~5~|", the form SetViews takes back.
        if (ext) lines.push_back(itemId == "0" ? "0^" + type + "^" + name : type + "^" + itemId + "^" + name);
        else packed += itemId == "0" ? "0~" + type + "~|" : type + "~" + itemId + "~|";
    }
    if (!packed.empty()) lines.push_back(packed);
    return Reply::Lines(lines);
}

// The stored form: lines of packed components "type~item~|", a whole type as "0~type~|".
Reply SetViews(const Request& request, Session& session, Store& store) {
    const std::string name = LiteralParam(request, 0);
    if (!AcceptableViewName(name))
        throw ParamError("Not accepted - names of views must be 3-30 characters.");
    const bool isPublic = PublicPermission(request, 1, store, session);
    if (request.Params.size() < 3 || request.Params[2].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 3 must be the list of the view's items.");
    // All items are parsed and checked before the transaction begins, so a bad one throws while
    // the old view still stands.
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& entry : request.Params[2].List) {
        std::string rest = entry.second;
        // Each round cuts off one component, and the erase in the loop header also runs after
        // continue, so empty parts from doubled or trailing bars cannot stall it. Without a
        // closing bar, end is the length of the rest, and erase stops at the end of the string.
        for (size_t end; !rest.empty(); rest.erase(0, end + 1)) {
            end = rest.find('|');
            if (end == std::string::npos) end = rest.size();
            const std::string part = rest.substr(0, end);
            if (part.empty()) continue;
            const std::string first = Piece(part, '~', 1), second = Piece(part, '~', 2);
            if (first.empty() || second.empty()) throw ParamError(request.Name + ": \"" + part + "\" is no view item.");
            // The order is turned round for a whole type: "0~63" is stored as type 63, item "0",
            // while "63~5" keeps its order. Types are stored in capitals, items unchanged.
            items.emplace_back(first == "0" ? Upper(second) : Upper(first), first == "0" ? "0" : second);
        }
    }
    const std::int64_t owner = isPublic ? 0 : SessionUser(session);
    // Saving under an existing name replaces the view: the old row goes and a new one is made, so
    // the view gets a new id. The transaction keeps the delete and the inserts together.
    Store::Transaction transaction(store);
    if (std::optional<std::int64_t> old = ViewId(store, isPublic, owner, name))
        store.Execute("DELETE FROM graph_view WHERE id = ?1", {*old});
    store.Execute("INSERT INTO graph_view (kind, owner, name) VALUES (?1, ?2, ?3)",
                  {std::int64_t{isPublic ? -2 : -1}, owner, Upper(name)});
    // Must be read before the items are inserted, as each insert changes last_insert_rowid.
    const std::int64_t id = std::stoll(*store.QueryValue("SELECT last_insert_rowid()"));
    // Counts from 1 in the order of the list; the readers sort by it, so the components come back
    // as they were sent.
    std::int64_t seq = 0;
    for (const auto& [type, item] : items)
        store.Execute("INSERT INTO graph_view_item (view_id, seq, type_id, item_id) VALUES (?1, ?2, ?3, ?4)",
                      {id, ++seq, type, item});
    transaction.Commit();
    return Reply::Text("1");
}

Reply DeleteViews(const Request& request, Session& session, Store& store) {
    const std::string name = LiteralParam(request, 0);
    const bool isPublic = PublicPermission(request, 1, store, session);
    // The answer is "1" whether or not the view existed, so deleting twice is no error. The
    // permission check above has already refused a public view to anyone who is no public editor.
    if (std::optional<std::int64_t> id = ViewId(store, isPublic, isPublic ? 0 : SessionUser(session), name))
        store.Execute("DELETE FROM graph_view WHERE id = ?1", {*id});
    return Reply::Text("1");
}

// ---- details

std::vector<std::string> DetailLines(Store& store, std::int64_t dfn, double low, double high,
                                     const std::vector<std::pair<std::string, std::string>>& wanted) {
    const std::vector<GraphType> types = Types(store, false);
    std::vector<std::string> lines;
    // The lines follow the order of the wanted items and within an item run from oldest to newest.
    // Unknown types are passed over without an error.
    for (const auto& [typeId, item] : wanted) {
        const GraphType* type = FindType(types, typeId);
        if (!type) continue;
        for (const Entry& entry : Entries(store, type->Source, dfn)) {
            if (entry.Item != item || entry.At.empty()) continue;
            const double at = std::stod(entry.At);
            if (at < low || at > high) continue;
            std::string value = entry.Value;
            // These lines are for reading, so the separators inside the value become spaces.
            std::replace(value.begin(), value.end(), '^', ' ');
            const std::optional<LocalTime> time = ParseWQ(entry.At);
            // A date that cannot be parsed is shown as it came, so the entry is not lost.
            lines.push_back(Upper(type->Name) + ": " + entry.Name + "  " +
                            (time ? ShownStoreTime(StoreTime(*time)) : entry.At) + "  " + value);
        }
    }
    // The reply is never empty; the text also covers unknown types and items without entries.
    if (lines.empty()) lines.push_back("No data for this date range.");
    return lines;
}

// Takes two neighbouring parameters in either order. The later one is extended to the last second
// of its day: 3240105 becomes 3240105.235959, so a range with the same day twice covers that whole
// day.
std::pair<double, double> Bounds(const Request& request, size_t first) {
    const double a = std::stod(WQText(WQParam(request, first))), b = std::stod(WQText(WQParam(request, first + 1)));
    return {std::min(a, b), std::max(a, b) + 0.235959};
}

Reply DetailDay(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = PatientParam(request, 0, store, session, clock);
    const auto [low, high] = Bounds(request, 1);
    const std::string typeItem = LiteralParam(request, 3);
    // One item, given as "type^item", is passed as a list of one, so that it shares the filter and
    // layout of DetailSelected.
    return Reply::Lines(DetailLines(store, dfn, low, high, {{Piece(typeItem, '^', 1), Piece(typeItem, '^', 2)}}));
}

Reply DetailSelected(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = PatientParam(request, 0, store, session, clock);
    const auto [low, high] = Bounds(request, 1);
    // Tested after the access check and the dates, so a bad list is only reported to someone who
    // may open the chart.
    if (request.Params.size() < 4 || request.Params[3].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 4 must be the list of items.");
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& entry : request.Params[3].List)
        wanted.emplace_back(Piece(entry.second, '^', 1), Piece(entry.second, '^', 2));
    return Reply::Lines(DetailLines(store, dfn, low, high, wanted));
}

// Shows which patients FastTask has a cache row for, and since when. There is a line of text even
// when there are none.
Reply Testing(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT dfn, started_at FROM graph_fast_cache ORDER BY dfn"))
        lines.push_back("fast cache^" + Text(row, 0) + "^" + Text(row, 1));
    if (lines.empty()) lines.push_back("no fast cache");
    return Reply::Lines(lines);
}

}  // namespace

// Handlers that take the host's clock are wrapped in chart.Dated; those without it are registered
// as they are. A handler that begins to call PatientParam needs the clock and therefore the
// wrapper.
void RegisterGraphProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWGRPC GETPREF", GetSettings);
    chart("QBWGRPC SETPREF", SetSettings);
    chart("QBWGRPC PUBLIC", PublicEditor);
    chart("QBWGRPC GETSIZE", GetSizes);
    chart("QBWGRPC SETSIZE", SetSizes);
    chart("QBWGRPC GETDATES", DateRanges);
    chart("QBWGRPC RPTPARAM", ReportViews);
    chart("QBWGRPC TYPES", chart.Dated(GetTypes));
    chart("QBWGRPC ITEMS", chart.Dated(GetItems));
    chart("QBWGRPC ALLITEMS", chart.Dated(AllItems));
    chart("QBWGRPC ITEMDATA", chart.Dated(ItemData));
    chart("QBWGRPC FASTTASK", chart.Dated(FastTask));
    chart("QBWGRPC FASTITEM", chart.Dated(FastItems));
    chart("QBWGRPC FASTDATA", chart.Dated(FastData));
    chart("QBWGRPC FASTLABS", chart.Dated(FastLabs));
    chart("QBWGRPC DATEITEM", chart.Dated(DateItems));
    chart("QBWGRPC CLASS", DrugClasses);
    chart("QBWGRPC TAX", Taxonomies);
    chart("QBWGRPC LOOKUP", LookupItems);
    chart("QBWGRPC TESTSPEC", TestSpecs);
    chart("QBWGRPC ALLVIEWS", AllViews);
    chart("QBWGRPC GETVIEWS", GetViews);
    chart("QBWGRPC SETVIEWS", SetViews);
    chart("QBWGRPC DELVIEWS", DeleteViews);
    chart("QBWGRPC DETAILS", chart.Dated(DetailDay));
    chart("QBWGRPC DETAIL", chart.Dated(DetailSelected));
    chart("QBWGRPC TESTING", Testing);
}

}  // namespace devserver
