// Allergy entry: the dialog's definitions, the reactant search under its source files, the signs
// and symptoms list, loading an entry for edit, saving new entries, edits, entered-in-error marks
// and no known allergies into the allergy records, the site's parameters, who may enter
// allergies, and the bulletins for agents that are not on file.
#include <map>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

// Answers the allergy dialog's calls by turning store rows into caret-delimited lines, and writes
// what the dialog sends back. The handlers keep no state between calls; what they share is the
// store and the code tables below, which supply the dialog's choices and later check the codes it
// returns. A save runs through SaveAllergy, which checks access, opens a transaction and hands
// over to one branch: no known allergies, new entry, error mark or edit. The helpers below it
// report a refusal as text instead of throwing, and the transaction is committed only when the
// result is "0". Registration at the end binds the handlers to their call names.
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Code first, shown name second. Combined types exist in this letter order only, so "DF" is known
// and "FD" is not. SaveNew also relies on the first letter to choose the stored kind.
const char* const TypeNames[][2] = {{"D", "Drug"},          {"F", "Food"},          {"O", "Other"},
                                    {"DF", "Drug, Food"},   {"DO", "Drug, Other"},  {"FO", "Food, Other"},
                                    {"DFO", "Drug, Food, Other"}};
// The client sends the code, but the allergy record stores the name: "2" is saved as MODERATE, and
// LoadForEdit prints the column as it stands.
const char* const Severities[][2] = {{"1", "MILD"}, {"2", "MODERATE"}, {"3", "SEVERE"}};
const char* const Natures[][2] = {{"A", "Allergy"}, {"P", "Pharmacological"}, {"U", "Unknown"}};

// Gives "" for a code that is not in the table, which callers use as their validity test, so no
// entry may have an empty name. The size N is deduced from the array, so a table has to be passed
// as an array and not as a pointer.
template <size_t N>
std::string NameOf(const char* const (&table)[N][2], const std::string& code) {
    for (const auto& entry : table)
        if (code == entry[0]) return entry[1];
    return "";
}

template <size_t N>
std::string CodeOf(const char* const (&table)[N][2], const std::string& name) {
    for (const auto& entry : table)
        if (name == entry[1]) return entry[0];
    return "";
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can have.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Having a row in the table is the whole permission. SaveAllergy and ClinicalUser both ask here,
// so what the dialog is told and what a save enforces agree.
bool IsClinicalUser(Store& store, const Session& session) {
    return store.QueryValue("SELECT 1 FROM allergy_clinical_user WHERE user_ien = ?1", {SessionUser(session)})
        .has_value();
}

// ---- Definitions, search and symptoms

Reply Definitions(const Request&, Session&, Store& store) {
    // A "~" line opens a section and the "i" lines after it are its items, each as code or number,
    // then name.
    std::vector<std::string> lines{"~Top Ten"};
    // Symptoms without a rank are left out; the ranks in the store decide both the order and how
    // many lines there are.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM symptom WHERE top_rank IS NOT NULL ORDER BY top_rank"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    lines.push_back("~Allergy Types");
    for (const auto& entry : TypeNames) lines.push_back(std::string("i") + entry[0] + "^" + entry[1]);
    lines.push_back("~Severity");
    for (const auto& entry : Severities) lines.push_back(std::string("i") + entry[0] + "^" + entry[1]);
    lines.push_back("~Nature of Reaction");
    for (const auto& entry : Natures) lines.push_back(std::string("i") + entry[0] + "^" + entry[1]);
    return Reply::Lines(lines);
}

// A heading line per source file ("ID^name^root^^TOP^+"), each followed by its reactants whose
// name, or bracketed synonym, begins with the text ("ID^name^root^type^file ID").
Reply AllergyMatch(const Request& request, Session&, Store& store) {
    // Upper-cased once here because the query compares it with upper(name).
    const std::string text = Upper(LiteralParam(request, 0));
    if (text.empty() || text.size() > 60 || text.find('^') != std::string::npos)
        throw ParamError(request.Name + ": the search text must have 1 to 60 characters and no \"^\".");
    std::vector<std::string> lines;
    for (const SqlRow& file : store.Query("SELECT ien, name, root FROM reactant_file ORDER BY ien")) {
        // The file's root is completed with "B") for the reply: a root of X( is sent as X("B").
        // SaveNew compares against the plain root, without this ending.
        const std::string root = Col(file, 2) + "\"B\")";
        // The heading goes out before the search, so a file without matches still appears.
        lines.push_back(Col(file, 0) + "^" + Col(file, 1) + "^" + root + "^^TOP^+");
        // Comparing with substr and instr, not LIKE, keeps "%" and "_" in the search text literal.
        // The second test finds synonyms: "TYL" matches "ACETAMINOPHEN <TYLENOL>" through "<TYL".
        for (const SqlRow& row : store.Query(
                 "SELECT ien, name, type_code FROM reactant WHERE file_ien = ?1 AND"
                 " (substr(upper(name), 1, length(?2)) = ?2 OR instr(upper(name), '<' || ?2) > 0) ORDER BY name, ien",
                 {SqlValue(std::stoll(Col(file, 0))), text}))
            lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + root + "^" + Col(row, 2) + "^" + Col(file, 0));
    }
    return Reply::Lines(lines);
}

// Loads the whole symptom table, unordered, as rows of name, number and reply text, and leaves
// choosing the page from the start text and direction to PageOf.
Reply Symptoms(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM symptom"))
        rows.push_back({Col(row, 1), std::stoll(Col(row, 0)), Col(row, 0) + "^" + Col(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// ---- Loading for edit

std::string ShownWQ(const std::string& storeTime) { return storeTime.empty() ? "" : ShownStoreTime(storeTime); }

// Builds the reply as "~" headings followed by lines marked "d", "i" or "t". Headings are sent
// even when nothing follows them, so an empty section shows as a heading alone.
Reply LoadForEdit(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query(
        "SELECT a.dfn, a.allergen, a.allergy_type, a.kind, a.nature, COALESCE(a.originator, 0), COALESCE(u.name, ''),"
        " a.entered_at, a.comments, COALESCE(a.id_band_marked_at, ''), COALESCE(a.chart_marked_at, ''), a.observed,"
        " COALESCE(a.reaction_at, ''), a.severity FROM allergy a LEFT JOIN user_account u ON u.ien = a.originator"
        " WHERE a.ien = ?1",
        {ien});
    if (rows.empty()) return Reply::Lines({"-1^No allergy " + std::to_string(ien) + " is on file."});
    const SqlRow& a = rows[0];
    // The request names only the allergy, so its patient is known once the row is read. The access
    // check must therefore stand here, after the query and before any of the record goes into the
    // reply.
    RequireChartAccess(store, session, std::stoll(Col(a, 0)), clock);
    std::string type = Col(a, 2);
    // An entry without a type code gets one from its kind: DRUG gives D, FOOD gives F, and
    // everything else O. SaveNew makes the opposite step, from type to kind.
    if (type.empty()) type = Col(a, 3) == "DRUG" ? "D" : Col(a, 3) == "FOOD" ? "F" : "O";
    std::vector<std::string> lines{"~CAUSATIVE AGENT", "d" + Col(a, 1), "~ALLERGY TYPE", "d" + type + "^" + Upper(NameOf(TypeNames, type))};
    lines.push_back("~NATURE OF REACTION");
    if (!Col(a, 4).empty()) lines.push_back("d" + Col(a, 4) + "^" + Upper(NameOf(Natures, Col(a, 4))));
    lines.push_back("~SIGN/SYMPTOMS");
    for (const SqlRow& s : store.Query("SELECT s.ien, s.name, COALESCE(x.observed_at, '') FROM allergy_symptom x"
                                       " JOIN symptom s ON s.ien = x.symptom_ien WHERE x.allergy_ien = ?1 ORDER BY s.name",
                                       {ien}))
        lines.push_back("i" + Col(s, 0) + "^" + Col(s, 1) + "^" + StoreToWQ(Col(s, 2)) + "^" + ShownWQ(Col(s, 2)));
    lines.push_back("~ORIGINATOR");
    // The query turns a missing originator into 0, which leaves this section empty.
    if (Col(a, 5) != "0") lines.push_back("d" + Col(a, 5) + "^" + Col(a, 6));
    lines.push_back("~ORIGINATED");
    lines.push_back("d" + StoreToWQ(Col(a, 7)));
    lines.push_back("~COMMENTS");
    for (const std::string& line : TextLines(Col(a, 8))) lines.push_back("t" + line);
    lines.push_back("~ID BAND MARKED");
    if (!Col(a, 9).empty()) lines.push_back("i" + StoreToWQ(Col(a, 9)));
    lines.push_back("~CHART MARKED");
    if (!Col(a, 10).empty()) lines.push_back("i" + StoreToWQ(Col(a, 10)));
    lines.push_back("~ENTERED IN ERROR");
    // Fixed, because marking an entry in error deletes it from the allergy table; a row found here
    // has no such mark.
    lines.push_back("dNO");
    lines.push_back("~OBS/HIST");
    if (Col(a, 11) == "o") lines.push_back("dOBSERVED");
    if (Col(a, 11) == "h") lines.push_back("dHISTORICAL");
    lines.push_back("~OBSERVATIONS");
    // Only an observed reaction gets this line, and a missing date or severity is spelled out:
    // "Reaction date not recorded, severity MILD".
    if (Col(a, 11) == "o")
        lines.push_back("tReaction " + (Col(a, 12).empty() ? std::string("date not recorded") : "on " + ShownWQ(Col(a, 12))) +
                        ", severity " + (Col(a, 13).empty() ? std::string("not recorded") : Col(a, 13)));
    lines.push_back("~NKA");
    lines.push_back("d^^0");
    return Reply::Lines(lines);
}

// ---- Saving

// The keyed list as the client writes it: "\"KEY\"" and "\"KEY\",n".
class TKeyedList {
public:
    // Subscripts are kept exactly as sent, quotes included, so the lookups below have to put the
    // quotes back. The size test comes first because it guards the access to the third parameter.
    explicit TKeyedList(const Request& request) {
        if (request.Params.size() < 3 || request.Params[2].Type != ParamType::List)
            throw ParamError(request.Name + ": parameter 3 must be a list.");
        for (const auto& [subscript, value] : request.Params[2].List) FValues[subscript] = value;
    }
    // A missing key and an empty value both give "". Where the difference matters, ask Has:
    // SaveDetails refuses a nature that was sent empty but leaves the stored one alone when none
    // was sent.
    std::string Get(const std::string& key) const {
        auto found = FValues.find("\"" + key + "\"");
        return found == FValues.end() ? "" : found->second;
    }
    bool Has(const std::string& key) const { return FValues.count("\"" + key + "\"") > 0; }
    // The numbered lines under the key, as many as its count says.
    std::vector<std::string> Counted(const std::string& key) const {
        std::vector<std::string> lines;
        // Subscript 0 holds the count; without a whole number there, the key has no lines.
        auto count = FValues.find("\"" + key + "\",0");
        if (count == FValues.end() || !IsWholeNumber(count->second)) return lines;
        const int n = std::stoi(count->second);
        for (int i = 1; i <= n && i <= 1000; ++i) {
            auto line = FValues.find("\"" + key + "\"," + std::to_string(i));
            if (line != FValues.end()) lines.push_back(line->second);
        }
        return lines;
    }

private:
    std::map<std::string, std::string> FValues;
};

// A WQ date-time the client sent, in the store's form; empty when not sent or not one.
std::string StoreTimeOf(const std::string& wq) {
    if (wq.empty()) return "";
    std::optional<LocalTime> time = ParseWQ(wq);
    return time ? StoreTime(*time) : "";
}

// The separator is added only once there is text, so empty lines at the start vanish while later
// ones stay: "", "a", "", "b" joined by a line feed gives "a", an empty line and "b".
std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : separator) + line;
    return text;
}

// The reactions column is a copy of the linked symptom names, in name order, such as "HIVES;
// NAUSEA". It must be rebuilt after a change to allergy_symptom or the two disagree.
void RefreshReactions(Store& store, std::int64_t ien) {
    std::vector<std::string> names;
    for (const SqlRow& row : store.Query("SELECT s.name FROM allergy_symptom x JOIN symptom s ON s.ien = x.symptom_ien"
                                         " WHERE x.allergy_ien = ?1 ORDER BY s.name",
                                         {ien}))
        names.push_back(Col(row, 0));
    store.Execute("UPDATE allergy SET reactions = ?2 WHERE ien = ?1", {ien, Joined(names, "; ")});
}

// The symptom lines: "ID^name^WQ date^shown date" adds or dates one, piece 5 "@" takes it away.
std::optional<std::string> SaveSymptoms(Store& store, std::int64_t ien, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string id = Piece(line, '^', 1);
        // The number test has to come first, since std::stoll throws on text that is no number. A
        // refusal here can follow lines already written, so the caller must not commit after it.
        if (!IsWholeNumber(id) || !store.QueryValue("SELECT 1 FROM symptom WHERE ien = ?1", {SqlValue(std::stoll(id))}))
            return "No sign or symptom \"" + Piece(line, '^', 2) + "\" is on file.";
        const std::int64_t symptom = std::stoll(id);
        if (Piece(line, '^', 5) == "@") {
            store.Execute("DELETE FROM allergy_symptom WHERE allergy_ien = ?1 AND symptom_ien = ?2", {ien, symptom});
            continue;
        }
        const std::string at = StoreTimeOf(Piece(line, '^', 3));
        // Sending a symptom again replaces its date, and a line with no usable date sets it to
        // null, clearing one stored before.
        store.Execute("INSERT INTO allergy_symptom (allergy_ien, symptom_ien, observed_at) VALUES (?1, ?2, ?3)"
                      " ON CONFLICT (allergy_ien, symptom_ien) DO UPDATE SET observed_at = excluded.observed_at",
                      {ien, symptom, at.empty() ? SqlValue() : SqlValue(at)});
    }
    // Reached with an empty list too, so a save that gets this far always rebuilds the reactions
    // text.
    RefreshReactions(store, ien);
    return std::nullopt;
}

// The leading "1" marks a failure. SaveAllergy compares the whole result with "0" before
// committing, so a refusal must never be exactly "0".
std::string Refused(const std::string& reason) { return "1^" + reason; }

// Keeps the two statements apart: no known allergies is refused while the patient has a row in the
// allergy table, and SaveNew removes the assessment when an allergy is added. Entries marked in
// error are in another table and do not block it.
std::string SaveNoKnownAllergies(Store& store, std::int64_t dfn) {
    if (store.QueryValue("SELECT 1 FROM allergy WHERE dfn = ?1", {dfn}))
        return Refused("The patient has allergies on file; remove them before recording no known allergies.");
    store.Execute("INSERT OR IGNORE INTO allergy_assessment (dfn, assessment) VALUES (?1, 'NKA')", {dfn});
    return "0";
}

// Moves the entry to allergy_error under its old number. The copy reads the live row, so it must
// run before the delete. Without a usable date from the client, the mark gets the current time.
std::string MarkInError(Store& store, std::int64_t ien, std::int64_t dfn, const TKeyedList& list, const Session& session,
                        const HostNow& clock) {
    const std::string at = StoreTimeOf(list.Get("KJYZERRDT"));
    store.Execute("INSERT INTO allergy_error (ien, dfn, allergen, entered_at, marked_at, marked_by, comments)"
                  " SELECT ien, dfn, allergen, entered_at, ?2, ?3, ?4 FROM allergy WHERE ien = ?1",
                  {ien, at.empty() ? StoreTime(clock.Now()) : at, SessionUser(session),
                   Joined(list.Counted("KJYZERRCMTS"), "\n")});
    store.Execute("DELETE FROM allergy WHERE ien = ?1 AND dfn = ?2", {ien, dfn});
    return "0";
}

// The fields an entry and an edit share: nature, marks, observed or historical, reaction date,
// severity, comments added.
std::optional<std::string> SaveDetails(Store& store, std::int64_t ien, const TKeyedList& list) {
    // A field that was not sent keeps its stored value, which lets an edit carry just its changes.
    // Updates are written as the checks proceed, so a later refusal leaves earlier ones pending in
    // the caller's transaction.
    if (list.Has("KJYZNATR")) {
        const std::string nature = Piece(list.Get("KJYZNATR"), '^', 1);
        if (NameOf(Natures, nature).empty()) return "\"" + list.Get("KJYZNATR") + "\" is no nature of reaction.";
        store.Execute("UPDATE allergy SET nature = ?2 WHERE ien = ?1", {ien, nature});
    }
    const std::string obs = Piece(list.Get("KJYZOBHX"), '^', 1);
    if (!obs.empty()) {
        if (obs != "o" && obs != "h") return "\"" + list.Get("KJYZOBHX") + "\" is neither observed nor historical.";
        store.Execute("UPDATE allergy SET observed = ?2 WHERE ien = ?1", {ien, obs});
    }
    if (list.Has("KJYZSEVR")) {
        // The whole value must be the code, unlike nature and observed, where the first piece is
        // taken.
        const std::string severity = NameOf(Severities, list.Get("KJYZSEVR"));
        if (severity.empty()) return "\"" + list.Get("KJYZSEVR") + "\" is no severity.";
        store.Execute("UPDATE allergy SET severity = ?2 WHERE ien = ?1", {ien, severity});
    }
    // A reaction date that is absent or cannot be read leaves the stored one unchanged; the same
    // holds for the two marks below, which take only the first line of their lists.
    const std::string reaction = StoreTimeOf(list.Get("KJYZRDT"));
    if (!reaction.empty()) store.Execute("UPDATE allergy SET reaction_at = ?2 WHERE ien = ?1", {ien, reaction});
    const std::vector<std::string> chart = list.Counted("KJYZCHT");
    if (!chart.empty() && !StoreTimeOf(chart[0]).empty())
        store.Execute("UPDATE allergy SET chart_marked_at = ?2 WHERE ien = ?1", {ien, StoreTimeOf(chart[0])});
    const std::vector<std::string> band = list.Counted("KJYZIDBN");
    if (!band.empty() && !StoreTimeOf(band[0]).empty())
        store.Execute("UPDATE allergy SET id_band_marked_at = ?2 WHERE ien = ?1", {ien, StoreTimeOf(band[0])});
    const std::vector<std::string> comments = list.Counted("KJYZCMTS");
    // Comments are added to, never replaced. The CASE puts a line feed between old and new text
    // but none before the first: "A" followed by "B" and "C" becomes three lines.
    if (!comments.empty())
        store.Execute("UPDATE allergy SET comments = comments || CASE WHEN comments = '' THEN '' ELSE char(10) END || ?2"
                      " WHERE ien = ?1",
                      {ien, Joined(comments, "\n")});
    return SaveSymptoms(store, ien, list.Counted("KJYZSYMP"));
}

std::string SaveNew(Store& store, std::int64_t dfn, const TKeyedList& list, const Session& session, const HostNow& clock) {
    // For "ASPIRIN^12;X(" the name is ASPIRIN, the reference "12;X(" and the id 12.
    const std::string agent = list.Get("KJYZGNT");   // name^ID;root
    const std::string name = Piece(agent, '^', 1);
    const std::string reference = Piece(agent, '^', 2);
    const std::string id = Piece(reference, ';', 1);
    if (name.empty() || !IsWholeNumber(id)) return Refused("A causative agent must be specified.");
    // Number and root must belong together, so a reactant's number sent with another file's root
    // is refused.
    if (!store.QueryValue("SELECT 1 FROM reactant r JOIN reactant_file f ON f.ien = r.file_ien WHERE r.ien = ?1 AND f.root = ?2",
                          {SqlValue(std::stoll(id)), Piece(reference, ';', 2)}))
        return Refused("The causative agent " + name + " is not on file.");
    // Either the same reference or the same name, ignoring case, counts as a duplicate, so one
    // name chosen from two source files is entered once.
    if (store.QueryValue("SELECT 1 FROM allergy WHERE dfn = ?1 AND (agent_ref = ?2 OR upper(allergen) = upper(?3))",
                         {dfn, reference, name}))
        return Refused("The patient already has an allergy to " + name + " on file.");
    const std::string type = Piece(list.Get("KJYZTYPE"), '^', 1);
    if (NameOf(TypeNames, type).empty()) return Refused("An allergy type must be entered for this causative agent.");
    const std::string obs = Piece(list.Get("KJYZOBHX"), '^', 1);
    // Required for a new entry; SaveDetails alone would accept its absence, as an edit may leave
    // it out.
    if (obs != "o" && obs != "h") return Refused("The reaction must be observed or historical.");
    std::int64_t originator = SessionUser(session);
    const std::string sentOriginator = list.Get("KJYZORIG");
    // The sent originator is used only when such an account exists; otherwise the session's user
    // stands, without a refusal.
    if (IsWholeNumber(sentOriginator) &&
        store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {SqlValue(std::stoll(sentOriginator))}))
        originator = std::stoll(sentOriginator);
    std::string originated = StoreTimeOf(list.Get("KJYZORDT"));
    if (originated.empty()) originated = StoreTime(clock.Now());
    // Takes the highest number in both tables plus one, since entries marked in error keep theirs:
    // 7 in allergy and 9 in allergy_error give 10, and two empty tables give 1.
    const std::int64_t ien = std::stoll(
        store.QueryValue("SELECT MAX(COALESCE((SELECT MAX(ien) FROM allergy), 0), COALESCE((SELECT MAX(ien) FROM allergy_error), 0)) + 1")
            .value_or("1"));
    // The first letter decides, so "DF" is stored as DRUG and "FO" as FOOD. The type check above
    // guarantees that there is a first letter.
    const char* kind = type[0] == 'D' ? "DRUG" : type[0] == 'F' ? "FOOD" : "OTHER";
    store.Execute("INSERT INTO allergy (ien, dfn, allergen, kind, entered_at, allergy_type, agent_ref, originator)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                  {ien, dfn, name, std::string(kind), originated, type, reference, originator});
    // SaveDetails works by updating the row, so the insert has to precede it. A refusal here comes
    // with the new row already inserted, and SaveAllergy must leave that uncommitted.
    if (std::optional<std::string> refusal = SaveDetails(store, ien, list)) return Refused(*refusal);
    // an allergy on file ends a record of none
    store.Execute("DELETE FROM allergy_assessment WHERE dfn = ?1", {dfn});
    return "0";
}

// Entry number 0 means a new record; another number means an edit or an error mark. The reply is
// "0" when saved, or "1^" and the reason.
Reply SaveAllergy(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t ien = NumberParam(request, 0, true);
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const TKeyedList list(request);
    if (!IsClinicalUser(store, session)) return Reply::Text(Refused("You are not authorized to enter allergies."));
    // Opened before the branches so that their checks for duplicates and the next free number
    // belong to the same transaction as the writes that depend on them.
    Store::Transaction transaction(store);
    std::string result;
    if (ien == 0 && list.Get("KJYZNKA") == "YES") {
        result = SaveNoKnownAllergies(store, dfn);
    } else if (ien == 0) {
        result = SaveNew(store, dfn, list, session, clock);
    } else if (!store.QueryValue("SELECT 1 FROM allergy WHERE ien = ?1 AND dfn = ?2", {ien, dfn})) {
        result = Refused("The allergy is no longer on file for this patient.");
    } else if (list.Get("KJYZERR") == "YES") {
        result = MarkInError(store, ien, dfn, list, session, clock);
    } else {
        std::optional<std::string> refusal = SaveDetails(store, ien, list);
        result = refusal ? Refused(*refusal) : "0";
    }
    // Helpers may have written rows before refusing, so a commit on another result would keep half
    // a save.
    if (result == "0") transaction.Commit();
    return Reply::Text(result);
}

// ---- Site, user and bulletins

// Piece 4 requires originator comments, piece 5 "0" leaves the ID band unmarked, piece 11 enables
// comments on entered-in-error marks.
Reply SiteParams(const Request&, Session&, Store& store) {
    std::vector<SqlRow> rows = store.Query("SELECT mark_id_band, require_comments, error_comments FROM allergy_site WHERE id = 1");
    std::string pieces[11];
    // The array counts from 0, so piece 5 is pieces[4]. With no site row the reply is
    // "^^^0^1^^^^^^0": comments not required, band marking on, error comments off.
    pieces[4] = rows.empty() ? "1" : Col(rows[0], 0);
    pieces[3] = rows.empty() ? "0" : Col(rows[0], 1);
    pieces[10] = rows.empty() ? "0" : Col(rows[0], 2);
    std::string text;
    for (int i = 0; i < 11; ++i) text += (i ? "^" : "") + pieces[i];
    return Reply::Text(text);
}

Reply ClinicalUser(const Request&, Session& session, Store& store) {
    if (IsClinicalUser(store, session)) return Reply::Text("1");
    return Reply::Text("0^Your account is not set up to enter or retract allergies.");
}

Reply SendBulletin(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t user = NumberParam(request, 0);
    // The user number is sent by the client, so it is held against the session before it is stored
    // as the sender.
    if (user != SessionUser(session)) throw ParamError(request.Name + ": a bulletin is sent in the user's own name.");
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::string entry = LiteralParam(request, 2);
    if (entry.empty() || entry.size() > 120) throw ParamError(request.Name + ": the entry must have 1 to 120 characters.");
    std::vector<std::string> comments;
    if (request.Params.size() > 3) {
        if (request.Params[3].Type != ParamType::List) throw ParamError(request.Name + ": parameter 4 must be a list.");
        std::map<int, std::string> numbered;
        for (const auto& [subscript, value] : request.Params[3].List) {
            const std::string line = Piece(subscript, ',', 1);
            if (subscript == line + ",0" && IsWholeNumber(line)) numbered[std::stoi(line)] = value;
        }
        for (const auto& [n, value] : numbered) comments.push_back(value);
    }
    // Free text is allowed unless the site's row says "0"; with no row the default "1" applies.
    // The test precedes the insert, so a refused bulletin leaves no record.
    if (store.QueryValue("SELECT free_text_allowed FROM allergy_site WHERE id = 1").value_or("1") == "0")
        return Reply::Text("-1^Free text entries are no longer allowed.");
    store.Execute("INSERT INTO allergy_bulletin (sent_at, user_ien, dfn, entry, comments) VALUES (?1, ?2, ?3, ?4, ?5)",
                  {StoreTime(clock.Now()), user, dfn, entry, Joined(comments, "\n")});
    return Reply::Text("1");
}

}  // namespace

// Handlers that take the clock are wrapped in chart.Dated, the rest are passed as they are. A
// handler that gains or loses its clock parameter needs its line here changed too.
void RegisterAllergyProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDAL32 DEF", Definitions);
    chart("QBWDAL32 ALLERGY MATCH", AllergyMatch);
    chart("QBWDAL32 SYMPTOMS", Symptoms);
    chart("QBWDAL32 LOAD FOR EDIT", chart.Dated(LoadForEdit));
    chart("QBWDAL32 SAVE ALLERGY", chart.Dated(SaveAllergy));
    chart("QBWDAL32 SITE PARAMS", SiteParams);
    chart("QBWDAL32 CLINUSER", ClinicalUser);
    chart("QBWDAL32 SEND BULLETIN", chart.Dated(SendBulletin));
}

}  // namespace devserver
