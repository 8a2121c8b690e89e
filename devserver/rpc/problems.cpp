// The problem list's editing calls, the clinical lexicon the code lookups search, and GAF scores.
// A problem's fields go out as tagged lines and come back as a filer list of array-node lines
// NAME(subscripts)="value"; those lines are read here as data, strictly, and never run.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;
using Lines = std::vector<std::string>;

// The separator of an edit-load line's parts (character 254).
const std::string Sep = "\u00FE";

std::string Value(const SqlRow& row, size_t column) { return row[column].value_or(""); }

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : Upper(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// "YYYY-MM-DD" as a WQ date and "Mmm dd yyyy"; both empty for no date.
std::pair<std::string, std::string> DatePair(const std::string& storeDate) {
    const std::optional<LocalTime> day = ParseStoreTime(storeDate);
    if (storeDate.empty() || !day) return {"", ""};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    LocalTime date = *day;
    date.HasTime = false;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%s %02d %04d", months[(date.Month + 11) % 12], date.Day, date.Year);
    return {WQText(date), shown};
}

// A WQ date (its day) as the store keeps it; nothing when it is no date.
std::optional<std::string> StoreDay(const std::string& wq) {
    const std::optional<LocalTime> time = ParseWQ(wq);
    if (!time) return std::nullopt;
    LocalTime day = *time;
    day.HasTime = false;
    return StoreTime(day);
}

std::string PersonName(Store& store, const std::string& ien) {
    if (!IsWholeNumber(ien) || ien.size() > 15) return {};
    return store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {std::stoll(ien)}).value_or("");
}

// ---- Problem-list settings

// The user's settings; the code-suppression setting is the user's parameter.
Reply InitUser(const Request& request, Session&, Store& store) {
    const std::int64_t user = NumberParam(request, 0);
    const bool provider =
        store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1 AND person_class <> ''", {user}).has_value();
    const std::string suppress =
        ParamValue(store, {"USR." + std::to_string(user), "SYS"}, "QBQQPL SUPPRESS CODES").value_or("0");
    return Reply::Lines({provider ? "1" : "0", "", "1", "0", "1", "1", "A", "0^All", "", "", "", "", "0", suppress});
}

Reply InitPatient(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const auto rows = store.Query("SELECT died_at, service_connected, ssn FROM patient WHERE dfn = ?1", {dfn});
    const std::string died = rows.empty() ? "" : DatePair(Value(rows[0], 0)).second;
    const std::string sc = rows.empty() ? "0" : Value(rows[0], 1);
    const std::string ssn = rows.empty() ? "" : Value(rows[0], 2);
    return Reply::Lines({session.Division, died, sc, "0", "0", "0", ssn.size() >= 4 ? ssn.substr(ssn.size() - 4) : ssn,
                         "0", "0", "", "0", "0"});
}

// ---- Edit load

struct ProblemRow {
    std::string Narrative, IcdCode, SctCode, Status, Onset, Lexicon, Condition, Priority, Provider, CodeSystem,
        CodeDate, Modified;
};

std::optional<ProblemRow> LoadProblem(Store& store, std::int64_t ien, std::int64_t& dfn) {
    const auto rows = store.Query(
        "SELECT dfn, narrative, icd_code, sct_code, status, onset, lexicon_ien, condition, priority, provider_ien,"
        " code_system, code_date, modified_at FROM problem WHERE ien = ?1",
        {ien});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    dfn = std::stoll(Value(r, 0));
    return ProblemRow{Value(r, 1), Value(r, 2), Value(r, 3), Value(r, 4), Value(r, 5), Value(r, 6), Value(r, 7),
                      Value(r, 8), Value(r, 9), Value(r, 10), Value(r, 11), Value(r, 12)};
}

Reply EditLoad(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    std::int64_t dfn = 0;
    const std::optional<ProblemRow> p = LoadProblem(store, ien, dfn);
    if (!p) return Reply::Lines({});
    RequireChartAccess(store, session, dfn, clock);
    auto pair = [](const std::pair<std::string, std::string>& d) { return d.first + "^" + d.second; };
    const std::string lexText =
        p->Lexicon.empty() ? p->Narrative
                           : store.QueryValue("SELECT text FROM lexicon_term WHERE ien = ?1", {std::stoll(p->Lexicon)})
                                 .value_or(p->Narrative);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {".01", "^" + p->IcdCode},
        {".03", pair(DatePair(p->Modified))},
        {".05", "^" + p->Narrative},
        {".12", p->Status == "A" ? "A^ACTIVE" : "I^INACTIVE"},
        {".13", pair(DatePair(p->Onset))},
        {"1.01", p->Lexicon + "^" + lexText},
        {"1.02", p->Condition + "^" + (p->Condition == "T" ? "TRANSCRIBED" : p->Condition == "H" ? "HIDDEN" : "PERMANENT")},
        {"1.05", p->Provider + "^" + PersonName(store, p->Provider)},
        {"1.14", p->Priority.empty() ? "^" : p->Priority + "^" + (p->Priority == "A" ? "ACUTE" : "CHRONIC")},
        {"80001", p->SctCode + "^" + p->SctCode},
        {"80201", pair(DatePair(p->CodeDate))},
        {"80202", p->CodeSystem == "ICD" ? "ICD^ICD-9-CM" : "10D^ICD-10-CM"},
    };
    Lines lines;
    for (const char* tag : {"NEW", "ORG"})
        for (const auto& [field, value] : fields) lines.push_back(tag + Sep + field + Sep + value);
    lines.push_back("NEW" + Sep + "10,0" + Sep + "0^");
    for (const SqlRow& c : store.Query(
             "SELECT seq, narrative, status, added_at, author_ien FROM problem_comment WHERE problem_ien = ?1"
             " ORDER BY seq",
             {ien}))
        lines.push_back("NEW" + Sep + "10," + Value(c, 0) + Sep + Value(c, 0) + "^" + session.Division + "^" +
                        Value(c, 1) + "^" + Value(c, 2) + "^" + DatePair(Value(c, 3)).first + "^" + Value(c, 4) +
                        "^" + PersonName(store, Value(c, 4)));
    return Reply::Lines(lines);
}

// ---- Filer lines

// One subscript: a number, or a quoted text with its quotes doubled.
struct FilerLine {
    std::string Array;
    std::vector<std::string> Subscripts;
    std::string Value;
};

// Reads `in` from `pos` as a quoted text ending at an undoubled quote; nothing when malformed.
std::optional<std::string> QuotedAt(const std::string& in, size_t& pos) {
    if (pos >= in.size() || in[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < in.size(); ++pos) {
        if (in[pos] != '"') {
            out += in[pos];
        } else if (pos + 1 < in.size() && in[pos + 1] == '"') {
            out += '"';
            ++pos;
        } else {
            ++pos;
            return out;
        }
    }
    return std::nullopt;
}

std::optional<FilerLine> ParseFilerLine(const std::string& in) {
    FilerLine line;
    size_t pos = 0;
    while (pos < in.size() && std::isupper(static_cast<unsigned char>(in[pos]))) line.Array += in[pos++];
    if (line.Array.empty() || pos >= in.size() || in[pos] != '(') return std::nullopt;
    ++pos;
    for (;;) {
        if (pos < in.size() && in[pos] == '"') {
            std::optional<std::string> text = QuotedAt(in, pos);
            if (!text) return std::nullopt;
            line.Subscripts.push_back(*text);
        } else {
            std::string number;
            while (pos < in.size() && (std::isdigit(static_cast<unsigned char>(in[pos])) || in[pos] == '.'))
                number += in[pos++];
            if (number.empty()) return std::nullopt;
            line.Subscripts.push_back(number);
        }
        if (pos < in.size() && in[pos] == ',') {
            ++pos;
            continue;
        }
        break;
    }
    if (in.compare(pos, 2, ")=") != 0) return std::nullopt;
    pos += 2;
    std::optional<std::string> value = QuotedAt(in, pos);
    if (!value || pos != in.size()) return std::nullopt;
    line.Value = *value;
    return line;
}

Reply Refuse(const std::string& reason) { return Reply::Lines({"0", reason}); }

bool CodeIsActive(Store& store, const std::string& system, const std::string& code, const std::string& day) {
    return store
        .QueryValue("SELECT 1 FROM lexicon_term WHERE code_system = ?1 AND code = ?2"
                    " AND (inactive_from IS NULL OR inactive_from > ?3)",
                    {system, code, day})
        .has_value();
}

// problem IEN, provider, facility, prime user flag, filer list, search text.
Reply EditSave(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    const std::int64_t provider = NumberParam(request, 1);
    if (request.Params.size() < 5 || request.Params[4].Type != ParamType::List)
        throw ParamError(request.Name + ": the filer lines must come as a list.");
    std::int64_t dfn = 0;
    std::optional<ProblemRow> p = LoadProblem(store, ien, dfn);
    if (!p) return Refuse("No such problem " + std::to_string(ien));
    RequireChartAccess(store, session, dfn, clock);
    struct NewComment {
        int Number;
        std::string Text;
    };
    std::vector<NewComment> added;
    std::map<std::string, std::string> fields;
    int commentNodes = 0, count = -1;
    for (const auto& [subscript, text] : request.Params[4].List) {
        const std::optional<FilerLine> line = ParseFilerLine(text);
        if (!line) return Refuse("Malformed filer line " + subscript);
        if (line->Array == "KJWORIG") continue;
        if (line->Array != "KJWFLD") return Refuse("Unknown array in filer line " + subscript);
        const std::vector<std::string>& subs = line->Subscripts;
        if (subs.size() == 1) {
            fields[subs[0]] = line->Value;
        } else if (subs.size() == 2 && subs[0] == "10" && subs[1] == "0") {
            if (!IsWholeNumber(line->Value)) return Refuse("Malformed comment count");
            count = std::stoi(line->Value);
        } else if (subs.size() == 2 && subs[0] == "10") {
            ++commentNodes;
        } else if (subs.size() == 3 && subs[0] == "10" && subs[1] == "NEW" && IsWholeNumber(subs[2])) {
            ++commentNodes;
            if (line->Value.find('^') != std::string::npos) return Refuse("A comment may not hold \"^\"");
            added.push_back({std::stoi(subs[2]), line->Value});
        } else {
            return Refuse("Unknown field in filer line " + subscript);
        }
    }
    if (count != commentNodes) return Refuse("The comment count does not match the comments");
    auto intern = [&](const char* field) { return Piece(fields[field], '^', 1); };
    auto ext = [&](const char* field) { return Piece(fields[field], '^', 2); };
    const std::string today = StoreTime(clock.Today());
    if (fields.count(".01") && !ext(".01").empty()) p->IcdCode = ext(".01");
    if (fields.count(".05") && !ext(".05").empty()) p->Narrative = ext(".05");
    if (fields.count(".12")) p->Status = intern(".12") == "A" ? "A" : "I";
    if (fields.count("1.05") && !intern("1.05").empty()) {
        if (!IsWholeNumber(intern("1.05")) || PersonName(store, intern("1.05")).empty())
            return Refuse("Unknown responsible provider");
        p->Provider = intern("1.05");
    }
    if (fields.count("80001")) p->SctCode = intern("80001");
    if (fields.count("80202")) {
        if (intern("80202") != "ICD" && intern("80202") != "10D") return Refuse("Unknown code system");
        p->CodeSystem = intern("80202");
    }
    if (fields.count("80201") && !intern("80201").empty()) {
        const std::optional<std::string> day = StoreDay(intern("80201"));
        if (!day) return Refuse("Invalid code date");
        p->CodeDate = *day;
    }
    if (p->Narrative.empty() || p->Narrative.find('^') != std::string::npos) return Refuse("Invalid narrative");
    const std::string system = p->CodeSystem == "ICD" ? "ICD-9-CM" : "ICD-10-CM";
    Store::Transaction work(store);
    store.Execute(
        "UPDATE problem SET narrative = ?2, icd_code = ?3, sct_code = ?4, status = ?5, provider_ien = ?6,"
        " code_system = ?7, code_date = ?8, modified_at = ?9, icd_active = ?10, sct_active = ?11 WHERE ien = ?1",
        {ien, p->Narrative, p->IcdCode, p->SctCode, p->Status,
         p->Provider.empty() ? SqlValue{} : SqlValue{std::stoll(p->Provider)}, p->CodeSystem,
         p->CodeDate.empty() ? SqlValue{} : SqlValue{p->CodeDate}, today,
         std::int64_t{CodeIsActive(store, system, p->IcdCode, today) ? 1 : 0},
         std::int64_t{p->SctCode.empty() || CodeIsActive(store, "SNOMED CT", p->SctCode, today) ? 1 : 0}});
    for (const NewComment& comment : added) {
        const std::string next =
            store.QueryValue("SELECT COALESCE(MAX(seq), 0) + 1 FROM problem_comment WHERE problem_ien = ?1", {ien})
                .value_or("1");
        store.Execute(
            "INSERT INTO problem_comment (problem_ien, seq, narrative, added_at, author_ien) VALUES (?1, ?2, ?3, ?4, ?5)",
            {ien, std::stoll(next), comment.Text, today, std::stoll(session.User)});
    }
    work.Commit();
    (void)provider;
    return Reply::Lines({"1"});
}

// ---- The lexicon

// Every word of the search lies at the start of a word of the term's text or of its code.
bool Matches(const std::vector<std::string>& search, const std::string& text, const std::string& code) {
    if (search.empty()) return false;
    const std::vector<std::string> words = Words(text + " " + code);
    return std::all_of(search.begin(), search.end(), [&](const std::string& s) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w.rfind(s, 0) == 0; });
    });
}

std::string DayOf(const Request& request, size_t index, const HostNow& clock) {
    const std::string text = OptionalLiteral(request, index);
    if (text.empty() || text == "0") return StoreTime(clock.Today());
    return StoreDay(text).value_or(StoreTime(clock.Today()));
}

struct Term {
    std::string Ien, Text, System, Code, Target;
    bool HasChildren;
};

std::vector<Term> Terms(Store& store, const std::string& where, std::initializer_list<SqlValue> params) {
    std::vector<Term> terms;
    for (const SqlRow& r : store.Query(
             "SELECT t.ien, t.text, t.code_system, t.code, t.target_code,"
             " EXISTS (SELECT 1 FROM lexicon_term c WHERE c.parent_ien = t.ien)"
             " FROM lexicon_term t WHERE " + where + " ORDER BY t.text, t.ien",
             params))
        terms.push_back({Value(r, 0), Value(r, 1), Value(r, 2), Value(r, 3), Value(r, 4), Value(r, 5) == "1"});
    return terms;
}

Reply TermLines(const std::vector<Term>& terms) {
    if (terms.empty()) return Reply::Lines({"-1^No matches found."});
    Lines lines;
    for (const Term& t : terms)
        lines.push_back((t.HasChildren ? "+" : t.Ien) + "^" + t.Text + "^" + t.System + "^" + t.Code + "^^" + t.Target +
                        "^^^" + t.Ien);
    return Reply::Lines(lines);
}

std::vector<Term> Search(Store& store, const std::string& system, const std::string& text, const std::string& day) {
    // the code of a term with more specific terms under it lists those
    std::vector<Term> children = Terms(store,
                                       "t.parent_ien IN (SELECT p.ien FROM lexicon_term p WHERE p.code = ?1"
                                       " AND p.code_system LIKE ?3) AND (t.inactive_from IS NULL OR t.inactive_from > ?2)",
                                       {text, day, system});
    if (!children.empty()) return children;
    const std::vector<std::string> words = Words(text);
    std::vector<Term> found;
    for (Term& t : Terms(store, "t.parent_ien IS NULL AND t.code_system LIKE ?1 AND (t.inactive_from IS NULL OR t.inactive_from > ?2)",
                         {system, day}))
        if (Matches(words, t.Text, t.Code)) found.push_back(std::move(t));
    return found;
}

Reply Frequency(const Request& request, Session&, Store& store) {
    const std::vector<std::string> words = Words(OptionalLiteral(request, 0));
    if (words.empty()) return Reply::Text("0");
    std::optional<std::int64_t> counted;
    for (const std::string& word : words)
        if (auto n = store.QueryValue("SELECT count FROM lexicon_frequency WHERE word = ?1", {word}))
            counted = std::min<std::int64_t>(counted.value_or(INT64_MAX), std::stoll(*n));
    if (counted) return Reply::Text(std::to_string(*counted));
    int n = 0;
    for (const Term& t : Terms(store, "1 = 1", {}))
        if (Matches(words, t.Text, t.Code)) ++n;
    return Reply::Text(std::to_string(n));
}

Reply Icd10Diagnoses(const Request& request, Session&, Store& store, const HostNow& clock) {
    return TermLines(Search(store, "ICD-10-CM", OptionalLiteral(request, 0), DayOf(request, 1, clock)));
}

// text, code system (ICD, CHP, KJWZ or none), date, extend, "1"
Reply Lexicon(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::string system = OptionalLiteral(request, 1);
    const bool extend = OptionalLiteral(request, 3) == "1";
    std::string set = "%";
    if (system == "ICD") set = extend ? "ICD-9-CM" : "SNOMED CT";
    else if (system == "KJWZ") set = "SNOMED CT";
    else if (system == "CHP") set = "CPT-4";
    return TermLines(Search(store, set, OptionalLiteral(request, 0), DayOf(request, 2, clock)));
}

std::string SystemOf(const std::string& wire) {
    if (wire == "ICD") return "ICD-10-CM";
    if (wire == "KJWZ") return "SNOMED CT";
    if (wire == "CHP") return "CPT-4";
    return {};
}

Reply LexiconCode(const Request& request, Session&, Store& store) {
    const std::int64_t ien = NumberParam(request, 0);
    return Reply::Text(store.QueryValue("SELECT code FROM lexicon_term WHERE ien = ?1", {ien}).value_or(""));
}

Reply ActiveCode(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::string code = OptionalLiteral(request, 0);
    std::string system = SystemOf(OptionalLiteral(request, 1));
    const std::string day = DayOf(request, 2, clock);
    bool active = CodeIsActive(store, system, code, day);
    if (system == "ICD-10-CM") active = active || CodeIsActive(store, "ICD-9-CM", code, day);
    return Reply::Text(active ? "1" : "0");
}

// ---- GAF scores

// A list parameter's value under a quoted subscript.
std::string Named(const Request& request, const std::string& name) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": the values must come as a list.");
    for (const auto& [subscript, value] : request.Params[0].List)
        if (subscript == "\"" + name + "\"") return value;
    return {};
}

Reply LoadGAF(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string dfnText = Named(request, "DFN");
    const std::string limit = Named(request, "LIMIT");
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15 || !IsWholeNumber(limit))
        throw ParamError(request.Name + ": DFN and LIMIT must be numbers.");
    RequireChartAccess(store, session, std::stoll(dfnText), clock);
    Lines lines{"[DATA]"};
    for (const SqlRow& r : store.Query(
             "SELECT g.ien, g.determined_at, g.score, u.name, g.comment FROM gaf_score g"
             " JOIN user_account u ON u.ien = g.staff_ien WHERE g.dfn = ?1 ORDER BY g.determined_at DESC, g.ien DESC"
             " LIMIT ?2",
             {std::stoll(dfnText), std::stoll(limit)}))
        lines.push_back(Value(r, 0) + "^" + ShownStoreTime(Value(r, 1)) + "@^^^" + Value(r, 2) + "^^" + Value(r, 3) +
                        "^" + Value(r, 4));
    return Reply::Lines(lines);
}

Reply SaveGAF(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string dfnText = Named(request, "DFN"), score = Named(request, "GAF"), date = Named(request, "DATE"),
                      staff = Named(request, "STAFF");
    if (!IsWholeNumber(dfnText) || dfnText.size() > 15) throw ParamError(request.Name + ": DFN must be a number.");
    RequireChartAccess(store, session, std::stoll(dfnText), clock);
    const std::optional<std::string> day = StoreDay(date);
    if (!IsWholeNumber(score) || score.size() > 3 || std::stoi(score) < 1 || std::stoi(score) > 100 || !day ||
        *day > StoreTime(clock.Today()) || PersonName(store, staff).empty())
        return Reply::Text("0");
    store.Execute("INSERT INTO gaf_score (dfn, score, determined_at, staff_ien) VALUES (?1, ?2, ?3, ?4)",
                  {std::stoll(dfnText), std::stoll(score), *day, std::stoll(staff)});
    return Reply::Text("1");
}

}  // namespace

void RegisterProblemProcedures(RpcTable& table, const HostOptions& options) {
    ChartProcedures chart(table, options);
    chart("QBQQPL INIT USER", InitUser);
    chart("QBQQPL INIT PT", chart.Dated(InitPatient));
    chart("QBQQPL EDIT LOAD", chart.Dated(EditLoad));
    chart("QBQQPL EDIT SAVE", chart.Dated(EditSave));
    chart("QBWLEX GETFREQ", Frequency);
    chart("QBWLEX GETI10DX", chart.Dated(Icd10Diagnoses));
    chart("QBWVOK4 LEX", chart.Dated(Lexicon));
    chart("QBWVOK LEXCODE", LexiconCode);
    chart("QBWVOK ACTIVE CODE", chart.Dated(ActiveCode));
    chart("QBWVOK LOADGAF", chart.Dated(LoadGAF));
    chart("QBWVOK SAVEGAF", chart.Dated(SaveGAF));
}

}  // namespace devserver
