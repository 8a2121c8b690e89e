// The imaging procedures: the imaging types, the dialog defaults of one type (its quick orders,
// common procedures, modifiers, urgencies, transports, categories, where its exams are submitted
// and whether the user is asked, the patient's exams of the last seven days), the procedures of a
// type page by page, a procedure's message, isolation procedures, radiologists, the contract and
// sharing agreements and whether the reason for study is carried over to the next order.
#include <algorithm>
#include <cctype>
#include <optional>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The imaging type that orders under a display group; none for another group.
std::optional<std::string> TypeOfGroup(Store& store, std::int64_t group) {
    return store.QueryValue("SELECT ien FROM imaging_type WHERE dgroup_ien = ?1", {group});
}

// (empty): the imaging types, "IEN^name^abbreviation^display group".
Reply ImagingTypes(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name, abbreviation, dgroup_ien FROM imaging_type ORDER BY name"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3));
    return Reply::Lines(lines);
}

void Section(std::vector<std::string>& lines, const char* name) { lines.push_back(std::string("~") + name); }

void Choices(Store& store, std::vector<std::string>& lines, const char* section, const char* kind) {
    Section(lines, section);
    std::string fallback;
    for (const SqlRow& row :
         store.Query("SELECT code, name, is_default FROM imaging_choice WHERE kind = ?1 ORDER BY seq, code", {kind})) {
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
        if (Col(row, 2) == "1") fallback = "d" + Col(row, 0) + "^" + Col(row, 1);
    }
    if (!fallback.empty()) lines.push_back(fallback);
}

// (DFN, event division, display group): the dialog's defaults for the type of that group.
Reply ImagingDefaults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t group = OptionalNumberParam(request, 2);
    const std::optional<std::string> type = TypeOfGroup(store, group);
    if (!type) throw ParamError(request.Name + ": display group " + std::to_string(group) + " orders no imaging type.");
    const std::int64_t typeIen = std::stoll(*type);
    std::vector<std::string> lines;
    Section(lines, "ShortList");
    for (const SqlRow& row : store.Query("SELECT ien, name FROM quick_order WHERE dialog_ien = 104 AND dgroup_ien = ?1"
                                         " AND owner_ien IN (0, ?2) ORDER BY name",
                                         {group, SessionUser(session)}))
        lines.push_back("iQ" + Col(row, 0) + "^" + Col(row, 1));
    Section(lines, "Common Procedures");
    for (const SqlRow& row : store.Query("SELECT i.ien, i.name, p.approval FROM imaging_procedure p JOIN orderable_item i"
                                         " ON i.ien = p.orderable_ien WHERE p.type_ien = ?1 AND p.common = 1"
                                         " AND p.inactive = 0 ORDER BY i.name",
                                         {typeIen}))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^^" + (Col(row, 2) == "1" ? "Y" : "N"));
    Section(lines, "Modifiers");
    for (const SqlRow& row : store.Query("SELECT ien, name FROM imaging_modifier WHERE type_ien = ?1 OR type_ien IS NULL"
                                         " ORDER BY seq, ien",
                                         {typeIen}))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    Choices(store, lines, "Urgencies", "URGENCY");
    Choices(store, lines, "Transport", "TRANSPORT");
    Choices(store, lines, "Category", "CATEGORY");
    Section(lines, "Submit to");
    std::string fallback;
    for (const SqlRow& row :
         store.Query("SELECT ien, name, is_default FROM imaging_location WHERE type_ien = ?1 ORDER BY ien", {typeIen})) {
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
        if (Col(row, 2) == "1") fallback = "d" + Col(row, 0) + "^" + Col(row, 1);
    }
    if (!fallback.empty()) lines.push_back(fallback);
    Section(lines, "Ask Submit");
    lines.push_back(store.QueryValue("SELECT ask_submit FROM imaging_type WHERE ien = ?1", {typeIen}).value_or("1") == "1"
                        ? "dYES"
                        : "dNO");
    Section(lines, "Last 7 Days");
    for (const SqlRow& row : store.Query("SELECT e.exam_at, i.name, e.status FROM imaging_exam e JOIN orderable_item i"
                                         " ON i.ien = e.orderable_ien WHERE e.dfn = ?1"
                                         " AND julianday(?2) - julianday(e.exam_at) BETWEEN 0 AND 7"
                                         " ORDER BY e.exam_at DESC",
                                         {dfn, StoreTime(clock.Now())}))
        lines.push_back("i" + ShownStoreTime(Col(row, 0)) + "  " + Col(row, 1) + " (" + Col(row, 2) + ")");
    return Reply::Lines(lines);
}

// (start, direction, display group): a page of the type's active procedures,
// "IEN^name^^approval". The store narrows the rows to the page's side of the start (and the rows
// of the start's own name, for the tie), so a type of thousands is not read whole for a page.
Reply ImagingProcedures(const Request& request, Session&, Store& store) {
    const std::string& start = LiteralParam(request, 0);
    const int direction = DirectionParam(request, 1);
    const std::optional<std::string> type = TypeOfGroup(store, OptionalNumberParam(request, 2));
    std::vector<ListRow> rows;
    if (!type) return Reply::Lines({});
    std::string key = start;
    if (size_t caret = key.find('^'); caret != std::string::npos && IsWholeNumber(key.substr(0, caret)))
        key = key.substr(caret + 1);
    key = Upper(key);
    const bool forward = direction >= 0;
    const std::string side = key.empty() ? "1" : forward ? "upper(i.name) >= ?2" : "upper(i.name) <= ?2";
    const std::string sql = "SELECT i.ien, i.name, p.approval FROM imaging_procedure p JOIN orderable_item i"
                            " ON i.ien = p.orderable_ien WHERE p.type_ien = ?1 AND p.inactive = 0 AND " + side +
                            " ORDER BY upper(i.name) " +
                            (forward ? "ASC" : "DESC") + ", i.ien " + (forward ? "ASC" : "DESC") +
                            " LIMIT ?3";
    // the rows of the start's own name come first and may all be before the tie
    const std::int64_t same =
        key.empty() ? 0
                    : std::stoll(store.QueryValue("SELECT count(*) FROM imaging_procedure p JOIN orderable_item i"
                                                  " ON i.ien = p.orderable_ien WHERE p.type_ien = ?1 AND"
                                                  " p.inactive = 0 AND upper(i.name) = ?2",
                                                  {std::stoll(*type), key})
                                         .value_or("0"));
    for (const SqlRow& row :
         store.Query(sql, {std::stoll(*type), key, static_cast<std::int64_t>(PageSize) + same}))
        rows.push_back({Upper(Col(row, 1)), std::stoll(Col(row, 0)),
                        Col(row, 0) + "^" + Col(row, 1) + "^^" + (Col(row, 2) == "1" ? "Y" : "N")});
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// (procedure): the lines the radiology service wants the orderer to read.
Reply ProcedureMessage(const Request& request, Session&, Store& store) {
    return Reply::Lines(TextLines(
        store.QueryValue("SELECT message FROM orderable_item WHERE ien = ?1 AND filler = 'JX'", {OptionalNumberParam(request, 0)})
            .value_or("")));
}

// (DFN): "1" while the patient is on isolation procedures, else "0".
Reply Isolation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    return Reply::Text(store.QueryValue("SELECT 1 FROM imaging_isolation WHERE dfn = ?1", {dfn}) ? "1" : "0");
}

// (empty): the radiologists who may approve, "IEN^name".
Reply Radiologists(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT u.ien, u.name FROM imaging_radiologist r JOIN user_account u"
                                         " ON u.ien = r.user_ien WHERE u.inactive = 0 ORDER BY u.name"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// ("C" or "S"): the active agreements of that kind, "IEN^name".
Reply Sources(const Request& request, Session&, Store& store) {
    const std::string kind = Upper(OptionalLiteral(request, 0));
    if (kind != "C" && kind != "S") throw ParamError(request.Name + ": a source is of type C or S.");
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT ien, name FROM imaging_source WHERE kind = ?1 AND active = 1 ORDER BY name", {kind}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// (empty): "1" when the reason for study stays for the next order.
Reply ReasonCarriesOn(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("imaging_reason_carry_on", "0") == "1" ? "1" : "0");
}

}  // namespace

// How an imaging answer is worded: a modifier, location, agreement or radiologist by its name, an
// urgency, transport or category by its text, a pregnancy code as the word.
std::optional<std::string> ImagingName(Store& store, const std::string& domain, const std::string& value) {
    if (value.empty()) return std::nullopt;
    if (domain == "JX MODIFIER") return store.QueryValue("SELECT name FROM imaging_modifier WHERE ien = ?1", {value});
    if (domain == "JX LOCATION") return store.QueryValue("SELECT name FROM imaging_location WHERE ien = ?1", {value});
    if (domain == "JX SOURCE") return store.QueryValue("SELECT name FROM imaging_source WHERE ien = ?1", {value});
    if (domain == "JX PERSON") return store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {value});
    if (domain == "JX WARD") return store.QueryValue("SELECT name FROM location WHERE ien = ?1", {value});
    if (domain == "JX URGENCY" || domain == "JX TRANSPORT" || domain == "JX CATEGORY")
        return store.QueryValue("SELECT name FROM imaging_choice WHERE kind = ?1 AND code = ?2",
                                {domain.substr(3), Upper(value)});
    if (domain == "JX PREGNANT") {
        const std::string code = Upper(value);
        if (code == "Y") return std::string("YES");
        if (code == "N") return std::string("NO");
        if (code == "U") return std::string("UNKNOWN");
    }
    if (domain == "JX YN") return std::string(value == "1" ? "YES" : "NO");
    return std::nullopt;
}

void RegisterImagingProcedures(RpcTable& table, const HostOptions& options) {
    ChartProcedures chart(table, options);
    chart("QBWDJX32 IMTYPSEL", ImagingTypes);
    chart("QBWDJX32 DEF", chart.Dated(ImagingDefaults));
    chart("QBWDJX32 JXORDITM", ImagingProcedures);
    chart("QBWDJX32 PROCMSG", ProcedureMessage);
    chart("QBWDJX32 ISOLATN", chart.Dated(Isolation));
    chart("QBWDJX32 APPROVAL", Radiologists);
    chart("QBWDJX32 RADSRC", Sources);
    chart("QBWDXM1 SVRPC", ReasonCarriesOn);
}

}  // namespace devserver
