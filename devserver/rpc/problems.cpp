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

bool IsPrimeUser(Store& store, const Session& session) {
    return IsWholeNumber(session.User) && session.User.size() <= 15 &&
           HoldsKey(store, std::stoll(session.User), "PROVIDER");
}

// The name of a service or location; '' for none.
std::string NameIn(Store& store, const char* table, const std::string& ien) {
    if (!IsWholeNumber(ien) || ien.size() > 15) return {};
    return store.QueryValue(std::string("SELECT name FROM ") + table + " WHERE ien = ?1", {std::stoll(ien)}).value_or("");
}

// ---- Problem-list settings

// The user's settings; the code-suppression setting is the user's parameter.
Reply InitUser(const Request& request, Session&, Store& store) {
    const std::int64_t user = NumberParam(request, 0);
    // a provider is a prime user, who uses the lexicon; others type their problems
    const bool provider = HoldsKey(store, user, "PROVIDER");
    const std::string suppress =
        ParamValue(store, {"USR." + std::to_string(user), "SYS"}, "QBQQPL SUPPRESS CODES").value_or("0");
    // a saved view is the filter string ^ the context string: "C/21/^;;A;1;0"
    const std::string saved = ParamValue(store, {"USR." + std::to_string(user)}, "QBQQPL USER VIEW").value_or("");
    const std::string filter = Piece(saved, '^', 1), context = Piece(saved, '^', 2);
    const std::string view = Piece(filter, '/', 1);
    const std::string iens = filter.size() > view.size() + 1 ? filter.substr(view.size() + 1) : "";
    const std::string act = Piece(context, ';', 3), comments = Piece(context, ';', 4), prov = Piece(context, ';', 5);
    return Reply::Lines({provider ? "1" : "0", view, "1", "0", provider ? "1" : "0", "1", act.empty() ? "A" : act,
                         prov.empty() || prov == "0" ? "0^All" : prov + "^" + PersonName(store, prov), "",
                         view == "S" ? iens : "", view == "C" ? iens : "", "", comments.empty() ? "0" : comments,
                         suppress});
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
        CodeDate, Modified, Clinic, Service, Resolved, ServiceConnected;
};

std::optional<ProblemRow> LoadProblem(Store& store, std::int64_t ien, std::int64_t& dfn) {
    const auto rows = store.Query(
        "SELECT dfn, narrative, icd_code, sct_code, status, onset, lexicon_ien, condition, priority, provider_ien,"
        " code_system, code_date, modified_at, COALESCE(clinic_ien, ''), COALESCE(service_ien, ''),"
        " COALESCE(resolved_at, ''), service_connected FROM problem WHERE ien = ?1",
        {ien});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    dfn = std::stoll(Value(r, 0));
    return ProblemRow{Value(r, 1),  Value(r, 2),  Value(r, 3),  Value(r, 4),  Value(r, 5),  Value(r, 6),
                      Value(r, 7),  Value(r, 8),  Value(r, 9),  Value(r, 10), Value(r, 11), Value(r, 12),
                      Value(r, 13), Value(r, 14), Value(r, 15), Value(r, 16)};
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
        {"1.06", p->Service + "^" + NameIn(store, "service", p->Service)},
        {"1.07", pair(DatePair(p->Resolved))},
        {"1.08", p->Clinic == "0" ? "^" : p->Clinic + "^" + NameIn(store, "location", p->Clinic)},
        {"1.1", p->ServiceConnected + "^" + (p->ServiceConnected == "1" ? "YES" : p->ServiceConnected == "0" ? "NO" : "Unknown")},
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

struct NewComment {
    int Number;
    std::string Text;
};
struct Filer {
    std::map<std::string, std::string> Fields;
    std::vector<NewComment> Added;
    // existing comments filed without their narrative, which the user removed
    std::vector<std::int64_t> Dropped;
    // existing comments filed with their narrative, which may have been edited
    std::vector<std::pair<std::int64_t, std::string>> Kept;
};

// The KJWFLD lines of a filer list: the fields and the new comments; the fault when malformed.
std::optional<std::string> ReadFiler(const Param& list, Filer& filer) {
    int commentNodes = 0, count = -1;
    for (const auto& [subscript, text] : list.List) {
        const std::optional<FilerLine> line = ParseFilerLine(text);
        if (!line) return "Malformed filer line " + subscript;
        if (line->Array == "KJWORIG") continue;
        if (line->Array != "KJWFLD") return "Unknown array in filer line " + subscript;
        const std::vector<std::string>& subs = line->Subscripts;
        if (subs.size() == 1) {
            filer.Fields[subs[0]] = line->Value;
        } else if (subs.size() == 2 && subs[0] == "10" && subs[1] == "0") {
            if (!IsWholeNumber(line->Value)) return std::string("Malformed comment count");
            count = std::stoi(line->Value);
        } else if (subs.size() == 2 && subs[0] == "10") {
            ++commentNodes;
            const std::string seq = Piece(line->Value, '^', 1);
            if (IsWholeNumber(seq) && seq.size() <= 9) {
                if (Piece(line->Value, '^', 3).empty())
                    filer.Dropped.push_back(std::stoll(seq));
                else
                    filer.Kept.push_back({std::stoll(seq), Piece(line->Value, '^', 3)});
            }
        } else if (subs.size() == 3 && subs[0] == "10" && subs[1] == "NEW" && IsWholeNumber(subs[2])) {
            ++commentNodes;
            if (line->Value.find('^') != std::string::npos) return std::string("A comment may not hold \"^\"");
            filer.Added.push_back({std::stoi(subs[2]), line->Value});
        } else {
            return "Unknown field in filer line " + subscript;
        }
    }
    if (count != commentNodes) return std::string("The comment count does not match the comments");
    return std::nullopt;
}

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
    Filer filer;
    if (const std::optional<std::string> fault = ReadFiler(request.Params[4], filer)) return Refuse(*fault);
    std::map<std::string, std::string>& fields = filer.Fields;
    const std::vector<NewComment>& added = filer.Added;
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
    if (fields.count(".13")) p->Onset = StoreDay(intern(".13")).value_or("");
    if (fields.count("1.07")) p->Resolved = StoreDay(intern("1.07")).value_or("");
    if (fields.count("1.14")) p->Priority = intern("1.14") == "A" || intern("1.14") == "C" ? intern("1.14") : "";
    if (fields.count("1.1")) p->ServiceConnected = intern("1.1") == "1" || intern("1.1") == "0" ? intern("1.1") : "";
    if (fields.count("1.01") && IsWholeNumber(intern("1.01")) && intern("1.01").size() <= 15) p->Lexicon = intern("1.01");
    for (const char* field : {"1.08", "1.06"}) {
        if (!fields.count(field)) continue;
        const std::string where = intern(field);
        if (!where.empty() && NameIn(store, field == std::string("1.08") ? "location" : "service", where).empty())
            return Refuse(std::string("Unknown ") + (field == std::string("1.08") ? "clinic" : "service"));
        (field == std::string("1.08") ? p->Clinic : p->Service) = where;
    }
    // a transcribed problem is verified only by a prime user, as VERIFY is
    if (fields.count("1.02") && (intern("1.02") == "T" || IsPrimeUser(store, session)))
        p->Condition = intern("1.02") == "T" ? "T" : "P";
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
        " code_system = ?7, code_date = ?8, modified_at = ?9, icd_active = ?10, sct_active = ?11, onset = ?12,"
        " resolved_at = ?13, priority = ?14, service_connected = ?15, lexicon_ien = ?16, clinic_ien = ?17,"
        " service_ien = ?18, condition = ?19 WHERE ien = ?1",
        {ien, p->Narrative, p->IcdCode, p->SctCode, p->Status,
         p->Provider.empty() ? SqlValue{} : SqlValue{std::stoll(p->Provider)}, p->CodeSystem,
         p->CodeDate.empty() ? SqlValue{} : SqlValue{p->CodeDate}, today,
         std::int64_t{CodeIsActive(store, system, p->IcdCode, today) ? 1 : 0},
         std::int64_t{p->SctCode.empty() || CodeIsActive(store, "SNOMED CT", p->SctCode, today) ? 1 : 0},
         p->Onset.empty() ? SqlValue{} : SqlValue{p->Onset}, p->Resolved.empty() ? SqlValue{} : SqlValue{p->Resolved},
         p->Priority, p->ServiceConnected, p->Lexicon.empty() ? SqlValue{} : SqlValue{std::stoll(p->Lexicon)},
         p->Clinic.empty() ? SqlValue{} : SqlValue{std::stoll(p->Clinic)},
         p->Service.empty() ? SqlValue{} : SqlValue{std::stoll(p->Service)}, p->Condition});
    // an edited comment is the editor's of today
    for (const auto& [seq, text] : filer.Kept) {
        if (text.find('^') != std::string::npos) return Refuse("A comment may not hold \"^\"");
        store.Execute("UPDATE problem_comment SET narrative = ?3, added_at = ?4, author_ien = ?5 WHERE problem_ien = ?1"
                      " AND seq = ?2 AND narrative <> ?3",
                      {ien, seq, text, today, std::stoll(session.User)});
    }
    for (const std::int64_t seq : filer.Dropped)
        store.Execute("DELETE FROM problem_comment WHERE problem_ien = ?1 AND seq = ?2", {ien, seq});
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
    std::string ParentText{}, ParentCode{};  // the broader term's, when there is one
};

std::vector<Term> Terms(Store& store, const std::string& where, std::initializer_list<SqlValue> params) {
    std::vector<Term> terms;
    for (const SqlRow& r : store.Query(
             "SELECT t.ien, t.text, t.code_system, t.code, t.target_code,"
             " EXISTS (SELECT 1 FROM lexicon_term c WHERE c.parent_ien = t.ien), COALESCE(p.text, ''),"
             " COALESCE(p.code, '') FROM lexicon_term t LEFT JOIN lexicon_term p ON p.ien = t.parent_ien WHERE " +
                 where + " ORDER BY t.text, t.ien",
             params))
        terms.push_back({Value(r, 0), Value(r, 1), Value(r, 2), Value(r, 3), Value(r, 4), Value(r, 5) == "1",
                         Value(r, 6), Value(r, 7)});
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
    // a more specific term is found by its own words unless its broader term is found too (which
    // lists it when opened): "hypertension" finds the essential hypertensions under "Hypertensive
    // disorder"
    for (Term& t : Terms(store,
                         "t.code_system LIKE ?1 AND (t.inactive_from IS NULL OR t.inactive_from > ?2)",
                         {system, day})) {
        if (!Matches(words, t.Text, t.Code)) continue;
        if (!t.ParentText.empty() && Matches(words, t.ParentText, t.ParentCode)) continue;
        found.push_back(std::move(t));
    }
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
    std::string code = OptionalLiteral(request, 0);
    // a code may be written with its category's closing point ("R69.")
    if (!code.empty() && code.back() == '.') code.pop_back();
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


// ---- The problems page

// The problem's patient after the chart check; nothing when there is no such problem.
std::optional<std::int64_t> ProblemPatient(Store& store, const Session& session, std::int64_t ien,
                                           const HostNow& clock) {
    const std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM problem WHERE ien = ?1", {ien});
    if (!dfn) return std::nullopt;
    RequireChartAccess(store, session, std::stoll(*dfn), clock);
    return std::stoll(*dfn);
}

// DFN, status letter (A, I, B, R), date of interest.
Reply ProblemListLines(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string status = OptionalLiteral(request, 1);
    const char* where = status == "R"   ? "p.removed = 1"
                        : status == "I" ? "p.removed = 0 AND p.status = 'I'"
                        : status == "B" ? "p.removed = 0"
                                        : "p.removed = 0 AND p.status = 'A'";
    Lines lines;
    for (const SqlRow& r : store.Query(
             std::string("SELECT p.ien, p.status, p.narrative, p.icd_code, COALESCE(p.onset, ''),"
                         " COALESCE(p.modified_at, p.entered_at, ''), p.condition, COALESCE(p.clinic_ien, 0),"
                         " COALESCE(l.name, ''), COALESCE(p.provider_ien, ''), COALESCE(u.name, ''),"
                         " COALESCE(p.service_ien, ''), COALESCE(s.name, ''), p.priority,"
                         " EXISTS (SELECT 1 FROM problem_comment c WHERE c.problem_ien = p.ien),"
                         " EXISTS (SELECT 1 FROM lexicon_term t WHERE t.code = p.icd_code AND t.code_system ="
                         " CASE p.code_system WHEN 'ICD' THEN 'ICD-9-CM' ELSE 'ICD-10-CM' END"
                         " AND t.inactive_from <= ?2),"
                         " EXISTS (SELECT 1 FROM lexicon_term t WHERE t.code = p.sct_code AND p.sct_code <> ''"
                         " AND t.code_system = 'SNOMED CT' AND t.inactive_from <= ?2),"
                         " p.sct_text, p.code_system"
                         " FROM problem p LEFT JOIN location l ON l.ien = p.clinic_ien"
                         " LEFT JOIN user_account u ON u.ien = p.provider_ien"
                         " LEFT JOIN service s ON s.ien = p.service_ien WHERE p.dfn = ?1 AND ") +
                 where + " ORDER BY p.ien",
             {dfn, DayOf(request, 2, clock)})) {
        const std::string clinic = Value(r, 7) == "0" ? "0" : Value(r, 7) + ";" + Value(r, 8);
        const std::string provider = Value(r, 9).empty() ? "" : Value(r, 9) + ";" + Value(r, 10);
        const std::string service = Value(r, 11).empty() ? "" : Value(r, 11) + ";" + Value(r, 12);
        // inactive as of the date of interest, as the lexicon dates its codes
        const std::string flag = Value(r, 15) == "1" ? "#" : Value(r, 16) == "1" ? "$" : "";
        lines.push_back(Value(r, 0) + "^" + Value(r, 1) + "^" + Value(r, 2) + "^" + Value(r, 3) + "^" +
                        DatePair(Value(r, 4)).first + "^" + DatePair(Value(r, 5)).first + "^^^" + Value(r, 6) + "^" +
                        clinic + "^^" + provider + "^" + service + "^" + Value(r, 13) + "^" +
                        (Value(r, 14) == "1" ? "1" : "0") + "^^^" + flag + "^" + Value(r, 17) + "^" + Value(r, 18));
    }
    if (lines.empty()) return Reply::Lines({"No data available"});
    lines.insert(lines.begin(), std::to_string(lines.size()));
    return Reply::Lines(lines);
}

Reply ProblemComments(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    if (!ProblemPatient(store, session, ien, clock)) return Reply::Lines({});
    Lines lines;
    for (const SqlRow& c : store.Query(
             "SELECT narrative FROM problem_comment WHERE problem_ien = ?1 AND status = 'A' ORDER BY seq", {ien}))
        lines.push_back(Value(c, 0));
    return Reply::Lines(lines);
}

// Provider, location: the provider's own categories and those of the location.
Reply UserCategories(const Request& request, Session&, Store& store) {
    const std::int64_t provider = OptionalNumberParam(request, 0);
    const std::int64_t location = OptionalNumberParam(request, 1);
    Lines lines;
    for (const SqlRow& r : store.Query("SELECT ien, name FROM problem_category WHERE user_ien = ?1 OR"
                                       " (user_ien IS NULL AND location_ien = ?2) ORDER BY seq, ien",
                                       {provider, location}))
        lines.push_back(Value(r, 0) + "^" + Value(r, 1));
    return Reply::Lines(lines);
}

// A category's problems as selection lines: term ^ text ^ ICD code ^ diagnosis ^^ SNOMED CT concept ^^
// code system.
Reply UserCategoryProblems(const Request& request, Session&, Store& store) {
    const std::int64_t category = NumberParam(request, 0);
    Lines lines;
    for (const SqlRow& r : store.Query(
             "SELECT i.lexicon_ien, i.text, t.code_system, t.code, t.target_code,"
             " COALESCE((SELECT d.ien FROM lexicon_term d WHERE d.code_system IN ('ICD-10-CM', 'ICD-9-CM') AND"
             " d.code = CASE t.code_system WHEN 'SNOMED CT' THEN t.target_code ELSE t.code END), '')"
             " FROM problem_category_item i"
             " JOIN lexicon_term t ON t.ien = i.lexicon_ien WHERE i.category_ien = ?1 ORDER BY i.seq",
             {category})) {
        const bool snomed = Value(r, 2) == "SNOMED CT";
        const std::string icd = snomed ? Value(r, 4) : Value(r, 3);
        const std::string system = Value(r, 2) == "ICD-9-CM" ? "ICD-9-CM" : "ICD-10-CM";
        lines.push_back(Value(r, 0) + "^" + Value(r, 1) + "^" + icd + "^" + Value(r, 5) + "^^" +
                        (snomed ? Value(r, 3) : "") + "^^" + system);
    }
    return Reply::Lines(lines);
}

// DFN, term IEN ("1" for free text), text: the patient's problem of that term or text.
Reply CheckDuplicate(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t term = OptionalNumberParam(request, 1);
    const std::string text = OptionalLiteral(request, 2);
    const auto rows = store.Query(
        "SELECT ien, status FROM problem WHERE dfn = ?1 AND removed = 0 AND"
        " ((?2 > 1 AND lexicon_ien = ?2) OR upper(narrative) = upper(?3)) ORDER BY ien LIMIT 1",
        {dfn, term, text});
    if (rows.empty()) return Reply::Lines({"0"});
    return Reply::Lines({Value(rows[0], 0) + "^" + Value(rows[0], 1)});
}

std::optional<std::int64_t> PersonIen(Store& store, const std::string& ien) {
    if (PersonName(store, ien).empty()) return std::nullopt;
    return std::stoll(ien);
}

// Patient (DFN^name^identifier^date of death), provider, facility, filer list, search text.
Reply AddSave(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string patient = Piece(OptionalLiteral(request, 0), '^', 1);
    if (!IsWholeNumber(patient) || patient.size() > 15) throw ParamError(request.Name + ": DFN must be a number.");
    const std::int64_t dfn = std::stoll(patient);
    RequireChartAccess(store, session, dfn, clock);
    if (request.Params.size() < 4 || request.Params[3].Type != ParamType::List)
        throw ParamError(request.Name + ": the filer lines must come as a list.");
    Filer filer;
    if (const std::optional<std::string> fault = ReadFiler(request.Params[3], filer)) return Refuse(*fault);
    auto intern = [&](const char* field) { return Piece(filer.Fields[field], '^', 1); };
    auto ext = [&](const char* field) { return Piece(filer.Fields[field], '^', 2); };
    const std::string narrative = ext(".05").empty() ? intern(".05") : ext(".05");
    if (narrative.empty() || narrative.find('^') != std::string::npos) return Refuse("Invalid narrative");
    const std::string today = StoreTime(clock.Today());
    auto day = [&](const char* field) -> SqlValue {
        const std::optional<std::string> d = StoreDay(intern(field));
        return d ? SqlValue{*d} : SqlValue{};
    };
    auto number = [&](const char* field) -> SqlValue {
        const std::string n = intern(field);
        return IsWholeNumber(n) && n.size() <= 15 ? SqlValue{std::stoll(n)} : SqlValue{};
    };
    const std::string status = intern(".12") == "I" ? "I" : "A";
    // only a prime user's new problem needs no verification, whatever the client sends
    const std::string condition = intern("1.02") == "T" || !IsPrimeUser(store, session) ? "T" : "P";
    const std::string priority = intern("1.14") == "A" || intern("1.14") == "C" ? intern("1.14") : "";
    const std::string system = intern("80202") == "ICD" ? "ICD" : "10D";
    const std::optional<std::int64_t> provider = PersonIen(store, intern("1.05"));
    const std::optional<std::int64_t> recorder = PersonIen(store, intern("1.04"));
    std::string icd = ext(".01");
    if (icd.empty()) icd = intern(".01");
    if (icd.find('^') != std::string::npos) icd.clear();
    const std::string sct = intern("80001");
    const std::string codeSystem = system == "ICD" ? "ICD-9-CM" : "ICD-10-CM";
    Store::Transaction work(store);
    store.Execute(
        "INSERT INTO problem (dfn, narrative, icd_code, icd_active, sct_code, sct_active, status, onset, lexicon_ien,"
        " condition, priority, provider_ien, code_system, code_date, modified_at, clinic_ien, service_ien,"
        " entered_at, entered_by, recorded_by, resolved_at, service_connected) VALUES"
        " (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?15, ?18, ?19, ?20, ?21)",
        {dfn, narrative, icd, std::int64_t{icd.empty() || CodeIsActive(store, codeSystem, icd, today) ? 1 : 0}, sct,
         std::int64_t{sct.empty() || CodeIsActive(store, "SNOMED CT", sct, today) ? 1 : 0}, status, day(".13"),
         number("1.01"), condition, priority, provider ? SqlValue{*provider} : SqlValue{}, system, day("80201"),
         today, number("1.08"), number("1.06"), std::stoll(session.User),
         recorder ? SqlValue{*recorder} : SqlValue{std::stoll(session.User)}, day("1.07"),
         intern("1.1") == "1" || intern("1.1") == "0" ? intern("1.1") : std::string()});
    const std::string ien = store.QueryValue("SELECT last_insert_rowid()").value_or("");
    int seq = 0;
    for (const NewComment& comment : filer.Added)
        store.Execute(
            "INSERT INTO problem_comment (problem_ien, seq, narrative, added_at, author_ien) VALUES (?1, ?2, ?3, ?4, ?5)",
            {std::stoll(ien), std::int64_t{++seq}, comment.Text, today, std::stoll(session.User)});
    work.Commit();
    return Reply::Lines({"1", ien});
}

// Problem, provider, facility, comment: the problem leaves the list and waits to be restored.
Reply DeleteProblem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    if (!ProblemPatient(store, session, ien, clock)) return Refuse("No such problem " + std::to_string(ien));
    if (!IsPrimeUser(store, session)) return Refuse("You may not remove problems");
    const std::string comment = OptionalLiteral(request, 3);
    if (comment.find('^') != std::string::npos) return Refuse("A comment may not hold \"^\"");
    const std::string today = StoreTime(clock.Today());
    Store::Transaction work(store);
    store.Execute("UPDATE problem SET removed = 1, modified_at = ?2 WHERE ien = ?1", {ien, today});
    if (!comment.empty())
        store.Execute(
            "INSERT INTO problem_comment (problem_ien, seq, narrative, added_at, author_ien) SELECT ?1,"
            " COALESCE(MAX(seq), 0) + 1, ?2, ?3, ?4 FROM problem_comment WHERE problem_ien = ?1",
            {ien, comment, today, std::stoll(session.User)});
    work.Commit();
    return Reply::Lines({"1"});
}

Reply ReplaceProblem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    if (!ProblemPatient(store, session, ien, clock)) return Refuse("No such problem " + std::to_string(ien));
    if (!IsPrimeUser(store, session)) return Refuse("You may not restore problems");
    if (!store.QueryValue("SELECT 1 FROM problem WHERE ien = ?1 AND removed = 1", {ien}))
        return Refuse("The problem is not removed");
    store.Execute("UPDATE problem SET removed = 0, modified_at = ?2 WHERE ien = ?1",
                  {ien, StoreTime(clock.Today())});
    return Reply::Lines({"1"});
}

Reply VerifyProblem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    if (!ProblemPatient(store, session, ien, clock)) return Refuse("No such problem " + std::to_string(ien));
    if (!IsPrimeUser(store, session)) return Refuse("You may not verify problems");
    if (!store.QueryValue("SELECT 1 FROM problem WHERE ien = ?1 AND condition = 'T'", {ien}))
        return Refuse("The problem is already verified");
    store.Execute("UPDATE problem SET condition = 'P', modified_at = ?2 WHERE ien = ?1",
                  {ien, StoreTime(clock.Today())});
    return Reply::Lines({"1"});
}

// The QBARRAY("NAME")="value" lines of a status change: its problem, status, resolved date and
// responsible provider.
Reply UpdateProblem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": the lines must come as a list.");
    std::map<std::string, std::string> values;
    for (const auto& [subscript, text] : request.Params[0].List) {
        const std::optional<FilerLine> line = ParseFilerLine(text);
        if (!line || line->Array != "QBARRAY" || line->Subscripts.size() != 1)
            return Refuse("Malformed line " + subscript);
        values[line->Subscripts[0]] = line->Value;
    }
    const std::string problem = values["PROBLEM"];
    if (!IsWholeNumber(problem) || problem.size() > 15) return Refuse("No problem given");
    const std::int64_t ien = std::stoll(problem);
    if (!ProblemPatient(store, session, ien, clock)) return Refuse("No such problem " + problem);
    const std::string status = values.count("STATUS") ? values["STATUS"] : "";
    if (!status.empty() && status != "A" && status != "I") return Refuse("Unknown status");
    const std::optional<std::string> resolved = StoreDay(values["RESOLVED"]);
    const std::optional<std::int64_t> provider = PersonIen(store, values["PROVIDER"]);
    store.Execute(
        "UPDATE problem SET status = COALESCE(?2, status), resolved_at = COALESCE(?3, resolved_at),"
        " provider_ien = COALESCE(?4, provider_ien), modified_at = ?5 WHERE ien = ?1",
        {ien, status.empty() ? SqlValue{} : SqlValue{status}, resolved ? SqlValue{*resolved} : SqlValue{},
         provider ? SqlValue{*provider} : SqlValue{}, StoreTime(clock.Today())});
    return Reply::Lines({"1"});
}

// The user's default view: the filter string ^ the context string.
Reply SaveView(const Request& request, Session& session, Store& store) {
    const std::string view = OptionalLiteral(request, 0);
    for (char c : view)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != ';' && c != '^' && c != '-')
            throw ParamError(request.Name + ": a view holds letters, numbers and separators only.");
    SetParam(store, "USR." + session.User, "QBQQPL USER VIEW", "1", view);
    return Reply::Lines({});
}

// ---- The problem lexicon search and the filter lists

// An ICD code as a user types it: a letter, a digit and a digit or letter (ICD-10-CM), or three
// digits (ICD-9-CM), each with an optional decimal part.
bool LooksLikeCode(const std::string& text) {
    const std::string head = Piece(text, '.', 1), tail = text.size() > head.size() ? text.substr(head.size() + 1) : "";
    if (head.size() != 3 || tail.size() > 4 || Piece(tail, '.', 2) != "" || text.find('.', head.size() + 1) != std::string::npos)
        return false;
    auto alnum = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const bool icd10 = std::isalpha(static_cast<unsigned char>(head[0])) && digit(head[1]) && alnum(head.substr(2));
    const bool icd9 = std::all_of(head.begin(), head.end(), digit);
    return (icd10 || icd9) && alnum(tail);
}

// Text, "PLS" (the problem-list subset) or "CLF" (all clinical findings), date of interest, "1".
// SNOMED CT concepts as IEN ^ term ^ ICD target ^ its IEN ^ system ^ concept code ^^ target system ^
// parent line; a typed ICD code is looked up as such ("icd" lines); the status line comes last.
Reply ProblemLexicon(const Request& request, Session&, Store& store, const HostNow& clock) {
    const std::string text = Upper(OptionalLiteral(request, 0));
    const bool extend = OptionalLiteral(request, 1) == "CLF";
    const std::string day = DayOf(request, 2, clock);
    Lines lines;
    if (LooksLikeCode(text)) {
        for (const SqlRow& r : store.Query("SELECT ien, text, code, code_system FROM lexicon_term WHERE code = ?1 AND"
                                           " code_system IN ('ICD-10-CM', 'ICD-9-CM') AND"
                                           " (inactive_from IS NULL OR inactive_from > ?2) ORDER BY ien",
                                           {text, day}))
            lines.push_back("icd^" + Value(r, 1) + "^" + Value(r, 2) + "^" + Value(r, 0) + "^" + Value(r, 3) + "^" +
                            Value(r, 2) + "^^" + Value(r, 3) + "^");
        if (lines.empty()) return Reply::Lines({"Code search failed"});
        lines.push_back(std::to_string(lines.size()) + " matches found");
        return Reply::Lines(lines);
    }
    const std::vector<std::string> words = Words(text);
    struct Found {
        std::string Ien, Text, Code, Target, TargetIen, Parent;
    };
    std::vector<Found> found;
    for (const SqlRow& r : store.Query(
             "SELECT t.ien, t.text, t.code, t.target_code, COALESCE(t.parent_ien, ''),"
             " COALESCE((SELECT d.ien FROM lexicon_term d WHERE d.code_system = 'ICD-10-CM' AND d.code = t.target_code),"
             " '') FROM lexicon_term t WHERE t.code_system = 'SNOMED CT' AND (t.problem_subset = 1 OR ?1 = 1) AND"
             " (t.inactive_from IS NULL OR t.inactive_from > ?2) ORDER BY t.text, t.ien",
             {extend ? 1 : 0, day}))
        if (Matches(words, Value(r, 1), Value(r, 2)))
            found.push_back({Value(r, 0), Value(r, 1), Value(r, 2), Value(r, 3), Value(r, 5), Value(r, 4)});
    // a found concept under another found one is its child line
    auto line = [](const Found& f, const std::string& parent) {
        return f.Ien + "^" + f.Text + "^" + f.Target + "^" + f.TargetIen + "^SNOMED CT^" + f.Code + "^^ICD-10-CM^" + parent;
    };
    auto isFound = [&](const std::string& ien) {
        return std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.Ien == ien; });
    };
    for (const Found& top : found) {
        if (!top.Parent.empty() && isFound(top.Parent)) continue;
        lines.push_back(line(top, ""));
        const std::string at = std::to_string(lines.size());
        for (const Found& child : found)
            if (child.Parent == top.Ien) lines.push_back(line(child, at));
    }
    const size_t n = lines.size();
    lines.push_back(std::to_string(n) + (n == 1 ? " match found" : " matches found"));
    return Reply::Lines(lines);
}

// IEN ^ name of each clinic (or service) of the list given, in its order.
Reply FilterNames(const Request& request, Store& store, const char* table) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List) return Reply::Lines({});
    Lines lines;
    for (const auto& [subscript, value] : request.Params[0].List) {
        const std::string ien = Piece(value, '^', 1);
        if (!IsWholeNumber(ien) || ien.size() > 15) continue;
        if (auto name = store.QueryValue(std::string("SELECT name FROM ") + table + " WHERE ien = ?1", {std::stoll(ien)}))
            lines.push_back(ien + "^" + *name);
    }
    return Reply::Lines(lines);
}

Reply ClinicFilterList(const Request& request, Session&, Store& store) { return FilterNames(request, store, "location"); }
Reply ServiceFilterList(const Request& request, Session&, Store& store) { return FilterNames(request, store, "service"); }

// Term, provider IEN, patient text, comment: a request that the term be added to the lexicon.
Reply TermRequestBulletin(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string term = OptionalLiteral(request, 0), provider = OptionalLiteral(request, 1),
                      patient = OptionalLiteral(request, 2), comment = OptionalLiteral(request, 3);
    if (term.empty()) return Reply::Lines({"0^No term was given."});
    const std::optional<std::int64_t> person = PersonIen(store, provider);
    if (!person) return Reply::Lines({"0^The provider is not known."});
    if (comment.size() > 80) return Reply::Lines({"0^The comment is longer than 80 characters."});
    store.Execute("INSERT INTO problem_term_request (term, provider_ien, patient, comment, requested_by, requested_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                  {term, *person, patient, comment, IsWholeNumber(session.User) && session.User.size() <= 15
                                                         ? std::stoll(session.User) : std::int64_t{0},
                   StoreTime(clock.Now())});
    return Reply::Lines({"1"});
}

}  // namespace

void RegisterProblemProcedures(RpcTable& table, const HostOptions& options) {
    ChartProcedures chart(table, options);
    chart("QBQQPL INIT USER", InitUser);
    chart("QBQQPL INIT PT", chart.Dated(InitPatient));
    chart("QBQQPL EDIT LOAD", chart.Dated(EditLoad));
    chart("QBQQPL EDIT SAVE", chart.Dated(EditSave));
    chart("QBQQPL PROBLEM LIST", chart.Dated(ProblemListLines));
    chart("QBQQPL PROB COMMENTS", chart.Dated(ProblemComments));
    chart("QBQQPL USER PROB CATS", UserCategories);
    chart("QBQQPL USER PROB LIST", UserCategoryProblems);
    chart("QBQQPL CHECK DUP", chart.Dated(CheckDuplicate));
    chart("QBQQPL ADD SAVE", chart.Dated(AddSave));
    chart("QBQQPL DELETE", chart.Dated(DeleteProblem));
    chart("QBQQPL REPLACE", chart.Dated(ReplaceProblem));
    chart("QBQQPL VERIFY", chart.Dated(VerifyProblem));
    chart("QBQQPL UPDATE", chart.Dated(UpdateProblem));
    chart("QBQQPL SAVEVIEW", SaveView);
    chart("QBQQPL4 LEX", chart.Dated(ProblemLexicon));
    chart("QBQQPL CLIN FILTER LIST", ClinicFilterList);
    chart("QBQQPL SERV FILTER LIST", ServiceFilterList);
    chart("QBQQPL PROBLEM KZQY BULLETIN", chart.Dated(TermRequestBulletin));
    chart("QBWLEX GETFREQ", Frequency);
    chart("QBWLEX GETI10DX", chart.Dated(Icd10Diagnoses));
    chart("QBWVOK4 LEX", chart.Dated(Lexicon));
    chart("QBWVOK LEXCODE", LexiconCode);
    chart("QBWVOK ACTIVE CODE", chart.Dated(ActiveCode));
    chart("QBWVOK LOADGAF", chart.Dated(LoadGAF));
    chart("QBWVOK SAVEGAF", chart.Dated(SaveGAF));
}

}  // namespace devserver
