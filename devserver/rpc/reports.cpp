// The procedures behind the Reports and Labs tabs: the report lists, the two report trees, the text
// of plain, HTML, table and health-summary reports for a patient, the table columns and their
// saved widths, the lists behind list reports, the ad hoc summary's lookup mode, the remote
// queries at other facilities (a job table whose queries finish, fail or never end) and the
// workload-capture package's visit numbers and reports; and the print procedures, whose jobs land
// in a queue per device.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "devserver/rpc/PrintQueue.h"
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace area;

// Names of the two parameters that keep a user's own choices. The value is read and written under
// the user's entity, so one user's setting does not touch another's.
constexpr const char* AdhocLookupParam = "QBWRP ADHOC LOOKUP";
constexpr const char* ColumnWidthsParam = "QBWCH SAVECOL";
// A user needs a user_context row with this text before the workload procedures answer.
// RequireWorkloadUser makes the test.
constexpr const char* WorkloadContext = "WZ GUI CONTEXT";

// A NULL column reads as empty text, so the code below tests columns with empty() and does not
// tell NULL from ''.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for a
// negative char, which a byte above 127 can be.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The first seven pieces of a component line: the component and its options.
std::string Pieces7(const std::string& line) {
    // The start value npos stands for "no caret found yet", so the first search begins at 0 and
    // each later one just behind the last caret. For "a^b^c^d^e^f^g^h" the seventh caret is the
    // one before h, and the result is "a^b^c^d^e^f^g".
    size_t at = std::string::npos;
    for (int i = 0; i < 7; ++i) {
        at = line.find('^', at == std::string::npos ? 0 : at + 1);
        // With fewer than seven carets there is no eighth piece, so the whole line is already the
        // component and its options.
        if (at == std::string::npos) return line;
    }
    return line.substr(0, at);
}

// The table and column names are pasted into the SQL because SQLite cannot bind identifiers. They
// must therefore come from constants in the code; only the section name is bound as a value.
void AddSection(std::vector<std::string>& lines, Store& store, const char* table, const char* column,
                const std::string& name) {
    lines.push_back("[" + name + "]");
    const std::string sql = std::string("SELECT line FROM ") + table + " WHERE " + column + " = ?1 ORDER BY seq";
    for (const SqlRow& row : store.Query(sql, {name})) lines.push_back(Text(row, 0));
    // The end mark is written even when the section has no rows, so a reader of the reply can
    // still find where the section stops.
    lines.push_back("$$END");
}

Reply ReportLists(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const char* section : {"DATE RANGES", "HEALTH SUMMARY TYPES", "REPORT LIST"})
        AddSection(lines, store, "report_list_line", "section", section);
    return Reply::Lines(lines);
}

Reply ExpandColumns(const Request& request, Session& session, Store& store) {
    const std::string& tab = LiteralParam(request, 0);
    if (tab != "REPORTS" && tab != "LABS")
        throw ParamError("QBWRP3 EXPAND COLUMNS: the tab must be REPORTS or LABS.");
    std::vector<std::string> lines = {"[REPORT LIST]"};
    for (const SqlRow& row : store.Query("SELECT line FROM report_definition WHERE tab = ?1 ORDER BY seq", {tab})) {
        // Works on a copy of the stored line: the user's range changes what is sent, not the
        // definition in the store.
        std::string line = Text(row, 0);
        // a date-range report runs with the range the user set for it in the options
        const std::string qualifier = Piece(line, '^', 3);
        // An empty line is harmless here, since line[0] of an empty string is the null character.
        // Lines that open with '[' are section marks and pass through, as do reports whose
        // qualifier has an empty first ";"-piece, because those have no range to replace.
        if (line[0] != '[' && !Piece(qualifier, ';', 1).empty())
            if (const std::string own = UserReportRange(store, session, Piece(line, '^', 1)); !own.empty()) {
                // Drops the first three ";"-pieces of the qualifier, whose place the user's own
                // range takes. With the qualifier "T-30;T;10;X" and the own range "T-7;T;5", rest
                // becomes "X" and the new qualifier "T-7;T;5;X". When fewer than four pieces are
                // there, rest ends up empty.
                std::string rest = qualifier;
                for (int i = 0; i < 3; ++i) rest = rest.find(';') == std::string::npos ? "" : rest.substr(rest.find(';') + 1);
                // These are the carets on either side of piece 3. The second one must exist,
                // because a qualifier that is not empty was just read from behind it; the third is
                // missing when piece 3 ends the line.
                const size_t second = line.find('^', line.find('^') + 1), third = line.find('^', second + 1);
                line = line.substr(0, second + 1) + own + ";" + rest +
                       (third == std::string::npos ? "" : line.substr(third));
            }
        lines.push_back(line);
    }
    lines.push_back("$$END");
    return Reply::Lines(lines);
}

// A date the client sent ("0" or empty when none) as the store's time text; empty for none.
std::string StoreBound(const Request& request, size_t index, bool endOfDay) {
    // An empty result means "no bound". The queries that take it test for '' and then leave that
    // side of the range open.
    const std::string text = OptionalLiteral(request, index);
    if (text.empty() || text == "0") return "";
    std::optional<LocalTime> time = ParseWQ(text);
    if (!time) throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " is no date.");
    // A last day given without a time has to cover that whole day. An end of 5 March becomes 5
    // March 23:59:59, so a note written at 14:00 that day is still found. A time the client did
    // send is kept.
    if (endOfDay && !time->HasTime) {
        time->Hour = 23, time->Minute = 59, time->Second = 59;
        time->HasTime = true;
    }
    return StoreTime(*time);
}

// ---- reports written from the patient's own rows, so that they read as the cover sheet and the
// tabs do: the allergies (health summary 1), the brief clinical summary (7), medications and
// allergies (8) and the progress notes summary

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A text that fills or exceeds the width is not cut; it gets one space so that the next column
// does not run into it. "ASPIRIN" at width 12 gets five spaces, a 15-letter name gets one.
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The SQL must take the patient as ?1 and give the text to join in its first column. No rows give
// an empty string, which the callers turn into their own "none" wording.
std::string Joined(Store& store, const std::string& sql, std::int64_t dfn, const std::string& separator) {
    std::string list;
    for (const SqlRow& row : store.Query(sql, {dfn})) list += (list.empty() ? "" : separator) + Text(row, 0);
    return list;
}

// Shared by the brief clinical summary and the medications and allergies report, so that both
// count the same orders as active.
std::string ActiveMedications(Store& store, std::int64_t dfn) {
    return Joined(store,
                  "SELECT name || CASE WHEN sig = '' THEN '' ELSE ' ' || sig END FROM medication"
                  // a dose the pharmacy has suspended is still an active medication
                  " WHERE dfn = ?1 AND status IN ('ACTIVE', 'SUSPENDED') ORDER BY name",
                  dfn, "; ");
}

// The lower case is applied to the joined list as a whole, which leaves the ", " between the names
// as it is.
std::string AllergenList(Store& store, std::int64_t dfn) {
    return Lower(Joined(store, "SELECT allergen FROM allergy WHERE dfn = ?1 ORDER BY allergen", dfn, ", "));
}

std::vector<std::string> AllergyReport(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines{
        "------------------------ ADR - Adverse Reactions/Allergies ------------------------"};
    // Kind, severity and reactions go out in lower case; the allergen keeps the case it has in the
    // store.
    for (const SqlRow& row : store.Query(
             "SELECT allergen, kind, severity, reactions FROM allergy WHERE dfn = ?1 ORDER BY allergen", {dfn}))
        lines.push_back("  " + Padded(Text(row, 0), 12) + " " + Padded("(" + Lower(Text(row, 1)) + ")", 8) + " " +
                        Padded(Lower(Text(row, 2)), 10) + " " + Lower(Text(row, 3)));
    // One line means that only the heading was written. The reader must then be able to tell a
    // patient assessed as having no allergies from one nobody has asked, so the assessment row
    // decides between the two texts.
    if (lines.size() == 1)
        lines.push_back(store.QueryValue("SELECT 1 FROM allergy_assessment WHERE dfn = ?1 AND assessment = 'NKA'", {dfn})
                            ? "  No known allergies"
                            : "  No allergy assessment");
    return lines;
}

std::vector<std::string> BriefClinical(Store& store, std::int64_t dfn) {
    // A problem marked as removed keeps its row and may still have status A, so both columns are
    // tested.
    const std::string problems = Joined(
        store, "SELECT narrative FROM problem WHERE dfn = ?1 AND status = 'A' AND removed = 0 ORDER BY narrative", dfn,
        "; ");
    std::string vitals;
    // Each pair is the code in the store and the label shown. The order of the pairs is the order
    // on the line.
    for (const auto& [code, label] : std::vector<std::pair<const char*, const char*>>{
             {"BP", "BP"}, {"PU", "P"}, {"RS", "R"}, {"TMP", "T"}, {"WT", "WT"}}) {
        // Takes the newest value of each kind by itself, so the values on the line can come from
        // different days.
        std::vector<SqlRow> rows = store.Query(
            "SELECT value, unit FROM vital_measurement WHERE dfn = ?1 AND code = ?2 ORDER BY taken_at DESC LIMIT 1",
            {dfn, std::string(code)});
        // A kind never measured leaves no gap or label. With only a pressure of 120/80 and a pulse
        // of 72, both without a unit, the line reads "BP 120/80  P 72".
        if (rows.empty()) continue;
        vitals += (vitals.empty() ? "" : "  ") + std::string(label) + " " + Text(rows[0], 0) +
                  (Text(rows[0], 1).empty() ? "" : " " + Text(rows[0], 1));
    }
    const std::string medications = ActiveMedications(store, dfn);
    return {"---------------------------- BRIEF CLINICAL ----------------------------",
            "Problems:    " + (problems.empty() ? std::string("none active") : problems),
            "Medications: " + (medications.empty() ? std::string("none active") : medications),
            "Last vitals: " + (vitals.empty() ? std::string("none on file") : vitals)};
}

std::vector<std::string> MedicationsAndAllergies(Store& store, std::int64_t dfn) {
    const std::string medications = ActiveMedications(store, dfn), allergens = AllergenList(store, dfn);
    return {"---------------------- MEDICATIONS AND ALLERGIES ----------------------",
            "Active:    " + (medications.empty() ? std::string("none") : medications),
            "Allergies: " + (allergens.empty() ? std::string("none on file") : allergens)};
}

std::vector<std::string> ProgressNotesSummary(Store& store, std::int64_t dfn, const std::string& from,
                                              const std::string& to) {
    // The first ten characters of the store's time text are its date, so the heading shows no time
    // of day.
    std::vector<std::string> lines{"Progress notes" + std::string(from.empty() ? "" : " since " + from.substr(0, 10))};
    // The left join keeps a note whose author has no account, with an empty name. Addenda are left
    // out by addendum_to. Both date bounds are inclusive, and an empty one switches its condition
    // off.
    for (const SqlRow& row : store.Query(
             "SELECT date(d.written_at), d.title, COALESCE(u.name, ''), lower(d.status) FROM document d"
             " LEFT JOIN user_account u ON u.ien = d.author_ien WHERE d.dfn = ?1 AND d.kind = 10"
             " AND d.status IN ('COMPLETED', 'AMENDED', 'UNCOSIGNED') AND d.addendum_to IS NULL"
             " AND (?2 = '' OR d.written_at >= ?2) AND (?3 = '' OR d.written_at <= ?3) ORDER BY d.written_at DESC",
             {dfn, from, to}))
        lines.push_back("  " + Text(row, 0) + "  " + Padded(Text(row, 1), 28) + " " + Padded(Text(row, 2), 14) + " " +
                        Text(row, 3));
    // With no notes the heading is dropped too, so that callers see an empty text and can apply
    // their own handling of "no data".
    if (lines.size() == 1) return {};
    return lines;
}

// The optional separates two cases: nullopt means this report is not written here and the stored
// texts should be searched, while an empty list means it was written and there is nothing to show.
// ReportText stops at the second and does not go on to report_text.
std::optional<std::vector<std::string>> WrittenReport(Store& store, std::int64_t dfn, const std::string& report,
                                                      const std::string& hsType, const std::string& from,
                                                      const std::string& to) {
    // The allergy, brief clinical and medication reports ignore the date range: they show the
    // present state of the chart. Only the progress notes summary uses from and to.
    if (report == "1" && hsType == "1") return AllergyReport(store, dfn);
    if (report == "1" && hsType == "7") return BriefClinical(store, dfn);
    if (report == "1" && hsType == "8") return MedicationsAndAllergies(store, dfn);
    // Compares only the part before the colon, so "QB_PN" matches with or without a name behind
    // it.
    if (Piece(report, ':', 1) == "QB_PN") return ProgressNotesSummary(store, dfn, from, to);
    return std::nullopt;
}

// The patient's texts of one report, newest first, a blank line between them. The report
// parameter is "ID~tag" (the tag is not used by the demo's reports); a health summary ("1") is
// told by the number of its type ("7" or "7:BRIEF CLINICAL").
Reply ReportText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    // Comes before the report is read or even looked at, so that no text of a chart leaves without
    // the access check. The print procedures that build their text through this function pass here
    // as well.
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = Piece(LiteralParam(request, 1), '~', 1);
    if (report.empty()) throw ParamError("QBWRP REPORT TEXT: parameter 2 must name the report.");
    // Both "7:BRIEF CLINICAL" and "7;x" give "7". For reports other than the health summary the
    // type is left empty, and the query on report_text below then asks for rows whose hs_type is
    // empty.
    const std::string hsType = report == "1" ? Piece(Piece(OptionalLiteral(request, 2), ':', 1), ';', 1) : "";
    const std::string daysBack = OptionalLiteral(request, 3);
    // The number goes into a date modifier in SQL further down, so a text that is no number is
    // refused first with a clear message.
    if (!daysBack.empty() && !IsWholeNumber(daysBack))
        throw ParamError("QBWRP REPORT TEXT: the days back must be a whole number.");
    std::string from = StoreBound(request, 5, false);
    const std::string to = StoreBound(request, 6, true);
    // A start date from the client wins over the days back. Otherwise the range starts that many
    // days before the host clock's day: with 30 days back on 31 March it starts on 1 March. SQLite
    // does the calendar work, including month ends.
    if (!daysBack.empty() && from.empty()) {
        LocalTime start = clock.Today();
        from = *store.QueryValue("SELECT datetime(?1, '-' || ?2 || ' days')", {StoreTime(start), daysBack});
    }
    const std::string examID = OptionalLiteral(request, 4);
    // The '#' must be tested before the plain exam case below, which would otherwise take
    // "exam#case" for an entry of a list report. "6789-12#12" is split into the exam 6789 and the
    // case 12.
    if (examID.find('#') != std::string::npos) {
        // an imaging exam's report by its exam and case ("exam#case")
        // the exam is named as the list names it, "date-case", or by its date alone
        auto body = store.QueryValue("SELECT report FROM report_imaging_exam WHERE dfn = ?1 AND exam_id = ?2 AND case_number = ?3",
                                     {dfn, Piece(Piece(examID, '#', 1), '-', 1), Piece(examID, '#', 2)});
        // An exam that is not found and one whose report is empty give the same reply, one without
        // lines.
        return Reply::Lines(body && !body->empty() ? TextLines(*body) : std::vector<std::string>{});
    }
    // From here on one entry was asked for by name, so the date range and the health-summary type
    // have no say in what is returned.
    if (!examID.empty()) {
        // one entry of a list report: its own detail text
        auto body = store.QueryValue("SELECT body FROM report_detail WHERE dfn = ?1 AND report_id = ?2 AND exam_id = ?3",
                                     {dfn, report, examID});
        return Reply::Lines(body ? TextLines(*body) : std::vector<std::string>{});
    }
    // The written reports come before the stored texts, so rows in report_text for these reports
    // are not reached.
    if (std::optional<std::vector<std::string>> written = WrittenReport(store, dfn, report, hsType, from, to))
        return Reply::Lines(*written);
    // a table report's tag has a second piece: its rows follow each other without a blank line
    const bool table = !Piece(Piece(LiteralParam(request, 1), '~', 2), ';', 2).empty();
    std::vector<std::string> lines;
    // Both bounds are inclusive, and an empty one leaves its side open.
    for (const SqlRow& row : store.Query(
             "SELECT body FROM report_text WHERE dfn = ?1 AND report_id = ?2 AND hs_type = ?3"
             " AND (?4 = '' OR entered_at >= ?4) AND (?5 = '' OR entered_at <= ?5) ORDER BY entered_at DESC",
             {dfn, report, hsType, from, to})) {
        // The blank line goes in front of a text only when something stands before it, so the
        // report neither starts nor ends with one that was added here.
        if (!lines.empty() && !table) lines.push_back("");
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back(line);
    }
    return Reply::Lines(lines);
}

Reply GetAdhocLookup(const Request&, Session& session, Store& store) {
    // A user who has saved no mode gets "0".
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, AdhocLookupParam).value_or("0"));
}

Reply SaveAdhocLookup(const Request& request, Session& session, Store& store) {
    const std::string& mode = LiteralParam(request, 0);
    // Refused before the save, so a bad value leaves the user's earlier choice in place.
    if (mode != "0" && mode != "1" && mode != "2") throw ParamError("QBWRP2 SAVLKUP: the lookup must be 0, 1 or 2.");
    SetParam(store, UserEntity(SessionUser(session)), AdhocLookupParam, "1", mode);
    return Reply::Text("1");
}

// The demo host has no other facilities' data to fetch by itself, and no central repository.
Reply AutoRemoteData(const Request&, Session&, Store& store) {
    // The store's setting can switch this on; without the setting the answer is "0".
    return Reply::Text(store.Setting("auto remote data", "0"));
}

Reply RepositoryOn(const Request&, Session&, Store& store) { return Reply::Text(store.Setting("repository on", "0")); }

// ---- table columns

// The entry number of a report given by its entry number or by its ID ("QB_LAB:LAB TABLE").
std::string ReportKey(Store& store, const std::string& given) {
    // A number is taken as the key without a look at the store. An unknown one simply finds no
    // columns later.
    if (IsWholeNumber(given)) return given;
    for (const SqlRow& row : store.Query("SELECT line FROM report_definition", {})) {
        const std::string line = Text(row, 0);
        // The ID is built from pieces 1 and 2 and put in upper case, while the client's text is
        // compared as it came. A line "QB_LAB^Lab Table^..." matches "QB_LAB:LAB TABLE", and its
        // entry number is read from piece 11.
        std::string id = Piece(line, '^', 1) + ":" + Piece(line, '^', 2);
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (id == given) return Piece(line, '^', 11);
    }
    // Empty when no definition matches. ColumnHeaders handles that case and does not raise an
    // error.
    return "";
}

// Keeps empty parts, since positions matter to both callers. "10,20," gives "10", "20" and "", and
// an empty text gives one empty part.
std::vector<std::string> CutAt(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= and not <, so that a delimiter at the very end still yields the empty part
    // behind it.
    while (start <= text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Pieces count from 1. A shorter line is filled up with empty pieces first: setting piece 4 of
// "a^b" to "x" gives "a^b^^x".
std::string WithPiece(const std::string& line, int number, const std::string& value) {
    std::vector<std::string> pieces = CutAt(line, '^');
    // Only ever lengthens the line. An unconditional resize would cut off the pieces behind the
    // one being set.
    if (static_cast<int>(pieces.size()) < number) pieces.resize(static_cast<size_t>(number));
    pieces[static_cast<size_t>(number - 1)] = value;
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) out += (i ? "^" : "") + pieces[i];
    return out;
}

// The columns, with the widths the user saved last in piece 10 of the columns shown.
Reply ColumnHeaders(const Request& request, Session& session, Store& store) {
    const std::string key = ReportKey(store, LiteralParam(request, 0));
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT line FROM report_column WHERE report_key = ?1 ORDER BY seq", {key}))
        lines.push_back(Text(row, 0));
    // The instance is the report's entry number, the same key SaveColumns writes under. A report
    // that did not resolve looks under "0".
    const auto saved = ParamValue(store, {UserEntity(SessionUser(session))}, ColumnWidthsParam, key.empty() ? "0" : key);
    if (saved) {
        const std::vector<std::string> widths = CutAt(*saved, ',');
        // Widths belong to columns by position, and the shorter of the two lists ends the loop, so
        // columns added after the save keep their own width. A column with "1" in piece 2 and a
        // saved width of "0" are passed over. A saved "10,0,25" on three shown columns changes the
        // first and the third.
        for (size_t i = 0; i < lines.size() && i < widths.size(); ++i)
            if (Piece(lines[i], '^', 2) != "1" && IsWholeNumber(widths[i]) && widths[i] != "0")
                lines[i] = WithPiece(lines[i], 10, widths[i]);
    }
    return Reply::Lines(lines);
}

// "entry number^w1,w2,...," kept for the user and the report.
Reply SaveColumns(const Request& request, Session& session, Store& store) {
    const std::string& given = LiteralParam(request, 0);
    const std::string key = Piece(given, '^', 1), widths = Piece(given, '^', 2);
    if (!IsWholeNumber(key)) throw ParamError("QBWCH SAVECOL: piece 1 must be the report's entry number.");
    // The comma behind the last width makes CutAt return an empty last part, which is why empty
    // parts are accepted. The loop ends before the save, so one bad width leaves the earlier set
    // untouched.
    for (const std::string& width : CutAt(widths, ','))
        if (!width.empty() && !IsWholeNumber(width))
            throw ParamError("QBWCH SAVECOL: the widths must be whole numbers, each followed by a comma.");
    // Saved as sent, empty parts included. Dropping them would shift the later widths onto the
    // wrong columns when ColumnHeaders reads them back.
    SetParam(store, UserEntity(SessionUser(session)), ColumnWidthsParam, key, widths);
    return Reply::Text("1");
}

// ---- the lists behind list reports

Handler ListOf(const char* rpc, const ChartProcedures& chart) {
    // The lambda keeps the pointer rpc, not a copy of its text, so the name must live as long as
    // the handler; the registrations pass string literals. The name also selects the rows, which
    // lets one handler serve several lists.
    return [rpc, clock = chart.Clock()](const Request& request, Session& session, Store& store) {
               const std::int64_t dfn = NumberParam(request, 0);
               RequireChartAccess(store, session, dfn, *clock);
               std::vector<std::string> lines;
               for (const SqlRow& row :
                    store.Query("SELECT line FROM report_list_row WHERE rpc = ?1 AND dfn = ?2 ORDER BY seq", {rpc, dfn}))
                   lines.push_back(Text(row, 0));
               return Reply::Lines(lines);
           };
}

// ---- imaging exams

// "QBWJX IMAGING EXAMS1" (patient): one line per exam, newest first: site, exam ("date-case"), date-time, procedure,
// case, status, abnormal "Y", -, the imaging type as "~"-piece 2, -, ..., images "Y"/"N" (15),
// member of set (16), parent procedure (17).
Reply ImagingExams(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // The access check needs the patient number, so that is read first; the exams are read only
    // once the check has passed.
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT site, exam_id, exam_at, procedure, case_number, status, abnormal, imaging_type, has_images,"
             " member_of_set, parent FROM report_imaging_exam WHERE dfn = ?1 ORDER BY seq",
             {dfn})) {
        // Writes pieces 1 to 9. Exam 6789 with case 12 appears as "6789-12", the form ReportText
        // takes apart again at the '-' to find the exam's report.
        std::string line = Text(row, 0) + "^" + Text(row, 1) + "-" + Text(row, 4) + "^" + StoreToWQ(Text(row, 2)) + "^" + Text(row, 3) + "^" +
                           Text(row, 4) + "^" + Text(row, 5) + "^" + (Text(row, 6) == "1" ? "Y" : "") + "^^~" +
                           Upper(Text(row, 7));
        // The count has to be exact: the line stands at piece 9, these five carets lead to piece
        // 14, and the caret on the next line opens piece 15 for the images flag.
        line += std::string(5, '^');   // pieces 10 to 14 are not used here
        line += "^" + std::string(Text(row, 8) == "1" ? "Y" : "N") + "^" + Text(row, 9) + "^" + Text(row, 10);
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// "QBWTPD GETIMG": the user's imaging list settings, else the site's, else none.
Reply ImagingListSettings(const Request&, Session& session, Store& store) {
    // The site's row is kept under user 0. The descending order puts the user's own row in front
    // of it, and the limit then takes the site's row only when the user has none.
    auto value = store.QueryValue(
        "SELECT value FROM report_imaging_setting WHERE user_ien IN (?1, 0) ORDER BY user_ien DESC LIMIT 1",
        {SessionUser(session)});
    return Reply::Text(value.value_or(""));
}

// ---- remote queries

// Parameters of both remote calls: site, procedure, 0, "DFN;ICN", report, then the report's own.
std::int64_t RemotePatient(const Request& request) {
    // Only the part before the ';' is used: "100;5000" gives patient 100.
    const std::string patient = Piece(LiteralParam(request, 3), ';', 1);
    if (!IsWholeNumber(patient)) throw ParamError(request.Name + ": parameter 4 must be the patient's DFN;ICN.");
    return std::stoll(patient);
}

Reply StartRemote(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string station = LiteralParam(request, 0);
    const std::int64_t dfn = RemotePatient(request);
    RequireChartAccess(store, session, dfn, clock);
    // The plan for this patient and station scripts how the remote site behaves: how many checks
    // it takes, how the query ends and what text it returns.
    auto plan = store.Query("SELECT polls, outcome, body FROM remote_plan WHERE dfn = ?1 AND station = ?2", {dfn, station});
    // Without a plan the query is finished at the first status check and returns this one line.
    std::string polls = "1", outcome = "done", body = "Report not available at this time.";
    if (!plan.empty()) polls = Text(plan[0], 0), outcome = Text(plan[0], 1), body = Text(plan[0], 2);
    // The plan is copied into the job, so later changes to remote_plan do not alter a query
    // already started. The user is stored with it because Job looks handles up by user.
    store.Execute("INSERT INTO remote_job (user, station, polls, outcome, body) VALUES (?1, ?2, ?3, ?4, ?5)",
                  {SessionUser(session), station, polls, outcome, body});
    // The row number of the insert above is the handle the client asks with later. It has to be
    // read before another insert on this connection, which would change what last_insert_rowid
    // returns.
    return Reply::Text(*store.QueryValue("SELECT last_insert_rowid()", {}));
}

Reply DirectRemote(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string station = LiteralParam(request, 0);
    const std::int64_t dfn = RemotePatient(request);
    RequireChartAccess(store, session, dfn, clock);
    // Answers in a single call and creates no job, so the number of polls in the plan plays no
    // part here.
    auto plan = store.Query("SELECT outcome, body FROM remote_plan WHERE dfn = ?1 AND station = ?2", {dfn, station});
    if (plan.empty()) return Reply::Text("Report not available at this time.");
    // A plan that fails and one that never ends both come out as this error, as there is no later
    // check that could tell them apart.
    if (Text(plan[0], 0) != "done") return Reply::Text("-1^The site did not answer.");
    return Reply::Lines(TextLines(Text(plan[0], 1)));
}

// The session's own job by its handle.
std::vector<SqlRow> Job(const Request& request, Session& session, Store& store) {
    const std::string& handle = LiteralParam(request, 0);
    if (!IsWholeNumber(handle)) throw ParamError(request.Name + ": parameter 1 must be a query's handle.");
    // The user is part of the condition, so a handle that belongs to another user looks like one
    // that does not exist.
    return store.Query("SELECT polls, checks, outcome, body FROM remote_job WHERE handle = ?1 AND user = ?2",
                       {handle, SessionUser(session)});
}

Reply RemoteStatus(const Request& request, Session& session, Store& store) {
    auto job = Job(request, session, store);
    if (job.empty()) return Reply::Text("-1^No such query");
    // The present call counts as a check, hence the + 1 before the comparison.
    const int polls = std::stoi(Text(job[0], 0)), checks = std::stoi(Text(job[0], 1)) + 1;
    // The count is kept in the job's row because each status check is a separate call. It is
    // stored before the outcome is examined, so checks of a query that never ends are counted too.
    store.Execute("UPDATE remote_job SET checks = ?1 WHERE handle = ?2", {std::to_string(checks), LiteralParam(request, 0)});
    const std::string outcome = Text(job[0], 2);
    // With polls at 3 the first two checks answer "in progress", and the third gives the outcome.
    // The outcome "never" stays in progress whatever the count.
    if (outcome == "never" || checks < polls) return Reply::Text("0^Query in progress");
    if (outcome == "fail") return Reply::Text("-1^Remote site not responding");
    return Reply::Text("1^Done");
}

Reply RemoteData(const Request& request, Session& session, Store& store) {
    auto job = Job(request, session, store);
    // Goes by the job's outcome, and an unknown handle gets the same empty text as an unfinished
    // job. Reading does not remove the job, so the same data can be fetched again.
    if (job.empty() || Text(job[0], 2) != "done") return Reply::Text("");
    return Reply::Lines(TextLines(Text(job[0], 3)));
}

Reply ModifyRepository(const Request& request, Session& session, Store& store) {
    // Called only for its check of the handle's form, which raises an error when it is not a
    // number. The rows are not used, and a handle without a job is also answered with "1".
    Job(request, session, store);
    return Reply::Text("1");
}

Reply ClearDeferred(const Request&, Session& session, Store& store) {
    // Removes the jobs of this user in one go. A status check on one of their handles afterwards
    // answers "No such query".
    store.Execute("DELETE FROM remote_job WHERE user = ?1", {SessionUser(session)});
    return Reply::Text("1");
}

// ---- the ad hoc health summary

// "ien;code^shown name^occurrence^time^header^hospital^icd^narrative", the name by lookup mode.
Reply Components(Store& store, int mode) {
    // The order column is picked from three constants because it cannot be bound. It matches the
    // text the list shows first, so the client receives the lines in the order they read. A mode
    // other than 1 or 2 falls back to the name.
    const char* order = mode == 1 ? "abbrev" : mode == 2 ? "header" : "name";
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(std::string("SELECT ien, code, name, abbrev, header, occurrence, time_limit,"
                                                     " hospital, icd, narrative FROM hs_component ORDER BY ") +
                                             order,
                                         {})) {
        // For a component named "Brief Labs" with the abbreviation "BL" and the header "Labs",
        // mode 0 shows "Brief Labs [BL]", mode 1 "BL - Brief Labs" and mode 2 "LABS [BL]".
        std::string shown;
        if (mode == 1) shown = Text(row, 3) + " - " + Text(row, 2);
        else if (mode == 2) shown = Upper(Text(row, 4)) + " [" + Text(row, 3) + "]";
        else shown = Text(row, 2) + " [" + Text(row, 3) + "]";
        lines.push_back(Text(row, 0) + ";" + Text(row, 1) + "^" + shown + "^" + Text(row, 5) + "^" + Text(row, 6) + "^" +
                        Text(row, 4) + "^" + Text(row, 7) + "^" + Text(row, 8) + "^" + Text(row, 9));
    }
    return Reply::Lines(lines);
}

Reply ComponentsByName(const Request&, Session&, Store& store) { return Components(store, 0); }
Reply ComponentsByAbbreviation(const Request&, Session&, Store& store) { return Components(store, 1); }
Reply ComponentsByHeader(const Request&, Session&, Store& store) { return Components(store, 2); }

std::string ComponentIen(const Request& request) {
    // Accepts both "12" and "12;CODE^..." because only the part before the first ';' counts.
    const std::string ien = Piece(LiteralParam(request, 0), ';', 1);
    if (!IsWholeNumber(ien)) throw ParamError(request.Name + ": parameter 1 must be a component.");
    return ien;
}

Reply ComponentSubs(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT line FROM hs_component_sub WHERE component = ?1 ORDER BY seq", {ComponentIen(request)}))
        lines.push_back(Text(row, 0));
    return Reply::Lines(lines);
}

// By the component's code: "code^name^file^limit", the file empty when it takes no sub-items.
Reply ComponentFiles(const Request& request, Session&, Store& store) {
    const std::string given = LiteralParam(request, 0);
    // "12;ABC" is looked up as "ABC", and a text without ';' is taken as the code itself.
    const std::string code = given.find(';') == std::string::npos ? given : Piece(given, ';', 2);
    auto row = store.Query("SELECT code, name, file, file_limit FROM hs_component WHERE code = ?1", {code});
    if (row.empty()) return Reply::Text("");
    return Reply::Text(Text(row[0], 0) + "^" + Text(row[0], 1) + "^" + Text(row[0], 2) + "^" + Text(row[0], 3));
}

Reply FileLookup(const Request& request, Session&, Store& store) {
    const std::string& file = LiteralParam(request, 0);
    const std::string startFrom = OptionalLiteral(request, 1);
    const int direction = DirectionParam(request, 2);
    std::vector<ListRow> rows;
    // The rows are handed over in no set order. Their first field is the upper-case name, the text
    // that PageOf works with next to the client's starting text and direction.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM hs_file_entry WHERE file = ?1", {file}))
        rows.push_back({Upper(Text(row, 1)), std::stoll(Text(row, 0)), Text(row, 0) + "^" + Upper(Text(row, 1))});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// The component lines (ien;code^occurrence^time^header^hospital^icd^narrative[^sub-item]), DFN.
Reply AdhocText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 1 must be the list of components.");
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // Holds the first seven pieces of the component being collected, while subs holds its
    // sub-items. Nothing is written until flush runs, because a component's sub-items can be
    // spread over several lines.
    std::string current;
    std::vector<std::string> subs;
    // Writes the section of the component collected so far. It is called when the next component
    // begins and once after the loop; the first call finds current empty and does nothing.
    auto flush = [&] {
        if (current.empty()) return;
        const std::string ien = Piece(Piece(current, '^', 1), ';', 1);
        auto component = store.Query("SELECT name, header FROM hs_component WHERE ien = ?1", {ien});
        // One unknown component ends the whole request with an error, including sections already
        // put together.
        if (component.empty()) throw ParamError(request.Name + ": no component " + ien + ".");
        // A header in the client's line takes precedence over the component's own one.
        std::string header = Piece(current, '^', 4).empty() ? Text(component[0], 1) : Piece(current, '^', 4);
        std::string title = "---- " + Upper(header) + " ----";
        // The occurrence and time limits are printed in the title only; they do not shorten the
        // text below. A component with both reads "---- LABS ----  Max: 10  Limit: 1Y".
        if (!Piece(current, '^', 2).empty()) title += "  Max: " + Piece(current, '^', 2);
        if (!Piece(current, '^', 3).empty()) title += "  Limit: " + Piece(current, '^', 3);
        lines.push_back(title);
        auto body = store.QueryValue("SELECT body FROM hs_component_text WHERE dfn = ?1 AND component = ?2", {dfn, ien});
        std::vector<std::string> text = body ? TextLines(*body) : std::vector<std::string>{"  No data available."};
        for (const std::string& line : text) {
            // Without sub-items each line is kept. With them, a line stays when it contains piece
            // 4 of at least one sub-item in upper case; a sub-item without that piece matches no
            // line.
            bool wanted = subs.empty();
            for (const std::string& sub : subs)
                wanted = wanted || (!Piece(sub, '^', 4).empty() && line.find(Upper(Piece(sub, '^', 4))) != std::string::npos);
            if (wanted) lines.push_back("  " + line);
        }
        lines.push_back("");
        // Without this the next component would be filtered by the sub-items of the one just
        // written.
        subs.clear();
    };
    for (const auto& entry : request.Params[0].List) {
        const std::string& line = entry.second;
        const std::string head = Pieces7(line);
        // Neighbouring lines that agree in their first seven pieces are one component with several
        // sub-items, and they become one section. Lines of the same component with another one in
        // between are not joined.
        if (head == current && !Piece(line, '^', 8).empty()) {
            // A filled piece 8 means that a seventh caret exists, so skipping it with + 1 stays
            // inside the line. What is kept starts at piece 8.
            subs.push_back(line.substr(head.size() + 1));
            continue;
        }
        flush();
        current = head;
        if (!Piece(line, '^', 8).empty()) subs.push_back(line.substr(head.size() + 1));
    }
    // The last component has no successor to trigger its section, so it is written here.
    flush();
    return Reply::Lines(lines);
}

// ---- the workload-capture package

void RequireWorkloadUser(Store& store, Session& session, const std::string& name) {
    // Both VisitID and WorkloadReport call this first, before they read a parameter or touch a
    // chart.
    if (!store.QueryValue("SELECT 1 FROM user_context WHERE user_ien = ?1 AND context = ?2",
                          {SessionUser(session), WorkloadContext}))
        throw ParamError(name + ": the user may not use the workload-capture package.");
}

// "visit string;DFN": the package's number of the visit, made on first sight.
Reply VisitID(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireWorkloadUser(store, session, request.Name);
    const std::string given = OptionalLiteral(request, 0);
    // Searches from the end because the visit string contains semicolons itself. "5;date;A;100" is
    // split into the visit "5;date;A" and the patient 100.
    const size_t cut = given.rfind(';');
    const std::string visit = cut == std::string::npos ? "" : given.substr(0, cut);
    const std::string patient = cut == std::string::npos ? given : given.substr(cut + 1);
    if (!IsWholeNumber(patient)) throw ParamError(request.Name + ": the text must end in ;DFN.");
    RequireChartAccess(store, session, std::stoll(patient), clock);
    // A visit needs both of its first two pieces. When one is missing the answer is empty and no
    // number is used up, which is also what happens to a text made of a patient number alone.
    if (Piece(visit, ';', 1).empty() || Piece(visit, ';', 2).empty()) return Reply::Text("");
    // The patient is part of the key, so two patients with the same visit string get different
    // numbers.
    const std::string key = visit + ";" + patient;
    // The insert passes over a key that is already there, and the query below then finds the first
    // row again, so a repeated call returns the same number. This relies on visit_str being unique
    // in the table.
    store.Execute("INSERT OR IGNORE INTO wzj_visit (visit_str) VALUES (?1)", {key});
    return Reply::Text(*store.QueryValue("SELECT id FROM wzj_visit WHERE visit_str = ?1", {key}));
}

Reply WorkloadReport(const Request& request, Session& session, Store& store, const HostNow& clock) {
    RequireWorkloadUser(store, session, request.Name);
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 1 must be the request's list.");
    std::map<std::string, std::string> fields;
    // When a subscript occurs twice the later value wins. PrintWorkloadReport reads the device and
    // the patient by the same rule.
    for (const auto& [subscript, value] : request.Params[0].List) fields[subscript] = value;
    // Subscripts arrive with their quotation marks, which are added here so that the calls below
    // can use plain names. A missing field reads as empty text and is left for the checks that
    // follow.
    auto field = [&](const char* key) { return fields["\"" + std::string(key) + "\""]; };
    const std::string handle = field("WZHNDL");
    if (handle != "WZPCER" && handle != "WZPAT") throw ParamError(request.Name + ": WZHNDL must be WZPCER or WZPAT.");
    // The request names its user, but the report is made only when that is the user of the
    // session.
    if (field("WZDUZ") != std::to_string(SessionUser(session)))
        throw ParamError(request.Name + ": WZDUZ must be the signed-on user.");
    if (!IsWholeNumber(field("WZDFN"))) throw ParamError(request.Name + ": WZDFN must be a patient.");
    const std::int64_t dfn = std::stoll(field("WZDFN"));
    RequireChartAccess(store, session, dfn, clock);
    // Unlike StoreBound this has no form for "no bound": a date that cannot be read ends the
    // request. An end without a time again covers its whole day.
    auto bound = [&](const char* key, bool endOfDay) {
        std::optional<LocalTime> time = ParseWQ(field(key));
        if (!time) throw ParamError(request.Name + ": " + key + " must be a date-time.");
        if (endOfDay && !time->HasTime) time->Hour = 23, time->Minute = 59, time->Second = 59, time->HasTime = true;
        return StoreTime(*time);
    };
    const std::string from = bound("WZSD", false), to = bound("WZED", true);
    const bool reasons = field("WZRY") == "Y";
    // The first line is the heading. The test for an empty report further down counts on it being
    // the only line so far, and PrintWorkloadReport uses it as the job's title.
    std::vector<std::string> lines = {handle == "WZPCER" ? "Workload capture: patient encounters"
                                                         : "Workload capture: procedures by patient"};
    for (const SqlRow& row : store.Query("SELECT done_at, text, reason FROM wzj_entry WHERE dfn = ?1 AND handle = ?2"
                                         " AND done_at >= ?3 AND done_at <= ?4 ORDER BY done_at",
                                         {dfn, handle, from, to})) {
        // Sixteen characters keep the time to the minute: "2024-03-01 09:30:00" becomes
        // "2024-03-01 09:30".
        lines.push_back("  " + Text(row, 0).substr(0, 16) + "  " + Text(row, 1));
        if (reasons && !Text(row, 2).empty()) lines.push_back("      Reason: " + Text(row, 2));
    }
    if (lines.size() == 1) lines.push_back("  No entries in this date range.");
    return Reply::Lines(lines);
}

// ---- printing on the host's devices

// The lines of a reply as the client would read them.
std::vector<std::string> ReplyLines(const Reply& reply) {
    std::vector<std::string> lines;
    std::string text = reply.Body;
    size_t start = 0;
    // The test is < and not <=, so the line end that closes the text adds no empty line after it,
    // and an empty body gives no lines at all. PrintReport and WindowsReport rely on that to
    // recognise a report without data. Blank lines in the middle are kept.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Sets only the value and leaves the type at its default. It is used to build requests to other
// procedures from within the code.
Param LiteralOf(const std::string& value) {
    Param param;
    param.Value = value;
    return param;
}

// A device given as "ien" or "ien;name" that exists; 0 when it does not.
std::int64_t PrintDevice(Store& store, const std::string& given) {
    const std::string ien = Piece(given, ';', 1);
    // The test for empty text guards stoll, which throws when there are no digits to read. An
    // unusable device does not raise an error here; 0 goes to DeviceRefusal, which turns it into a
    // message for the user.
    if (!IsWholeNumber(ien) || ien.empty()) return 0;
    return store.QueryValue("SELECT 1 FROM device WHERE ien = ?1", {std::stoll(ien)}) ? std::stoll(ien) : 0;
}

// Why the device takes no job ("" when it takes it).
std::string DeviceRefusal(Store& store, std::int64_t device) {
    // Must come first, since 0 is not a device but the mark PrintDevice returns for none.
    if (device == 0) return "There is no such print device.";
    return store.QueryValue("SELECT reason FROM print_refusal WHERE device_ien = ?1", {device}).value_or("");
}

std::string PatientLine(Store& store, std::int64_t dfn) {
    auto row = store.Query("SELECT name, ssn FROM patient WHERE dfn = ?1", {dfn});
    // An unknown patient gives an empty line, so the heading keeps its number of lines.
    if (row.empty()) return "";
    return Text(row[0], 0) + "   " + Text(row[0], 1);
}

// The report's name by its ID ("QB_DS:DISCHARGE SUMMARY" names itself after the ":").
std::string ReportTitle(const std::string& report) {
    // "QB_DS:DISCHARGE SUMMARY~tag" gives "DISCHARGE SUMMARY". An ID without a name, such as "1",
    // is its own title.
    const std::string id = Piece(report, '~', 1);
    const std::string name = Piece(id, ':', 2);
    return name.empty() ? id : name;
}

// The text of a report for printing: a remote site's finished query, the ad hoc summary's
// components, or the patient's own report by the qualifier's parts.
std::vector<std::string> PrintedReport(Session& session, Store& store, const HostNow& clock, std::int64_t dfn,
                                       const std::string& report, const std::vector<Param>& rest, bool remote,
                                       std::string& refusal) {
    // Failure is told through refusal, not through the returned lines. Callers must look at
    // refusal first, because an empty list with an empty refusal means a report that has no data.
    if (remote) {
        if (rest.empty() || rest[0].Type != ParamType::List || rest[0].List.empty()) {
            refusal = "No site was given.";
            return {};
        }
        std::vector<std::string> lines;
        // Each entry is "site^handle". The first site whose query is not done ends the loop and
        // the lines gathered so far are dropped, so a printout does not appear with one site
        // silently missing.
        for (const auto& [subscript, site] : rest[0].List) {
            const std::string handle = Piece(site, '^', 2);
            auto job = IsWholeNumber(handle) && !handle.empty()
                           ? store.Query("SELECT outcome, body FROM remote_job WHERE handle = ?1 AND user = ?2",
                                         {std::stoll(handle), SessionUser(session)})
                           : std::vector<SqlRow>{};
            if (job.empty() || Text(job[0], 0) != "done") {
                refusal = "The data of site " + Piece(site, '^', 1) + " are not available.";
                return {};
            }
            for (const std::string& line : TextLines(Text(job[0], 1))) lines.push_back(line);
        }
        return lines;
    }
    // rest: health-summary type, days back, exam, components, start, stop
    const Param* components = rest.size() > 3 && rest[3].Type == ParamType::List ? &rest[3] : nullptr;
    // An empty component list counts as none, and the request goes on as an ordinary report.
    if (components && !components->List.empty()) {
        // Builds the request a client would send and runs the screen procedure on it. The printed
        // text therefore matches the screen and passes the same checks.
        Request adhoc{"QBWRP2 HS REPORT TEXT", "", {*components, LiteralOf(std::to_string(dfn))}};
        return ReplyLines(AdhocText(adhoc, session, store, clock));
    }
    // A position that is missing or holds a list reads as empty text, which ReportText treats as
    // not given.
    auto literal = [&](size_t i) { return i < rest.size() && rest[i].Type != ParamType::List ? rest[i].Value : ""; };
    // The order differs from that of rest: entries 0, 1 and 2 become parameters 3 to 5, entry 3
    // (the components) is skipped, and entries 4 and 5 become the start and stop in parameters 6
    // and 7.
    Request text{"QBWRP REPORT TEXT", "",
                 {LiteralOf(std::to_string(dfn)), LiteralOf(report), LiteralOf(literal(0)), LiteralOf(literal(1)),
                  LiteralOf(literal(2)), LiteralOf(literal(4)), LiteralOf(literal(5))}};
    return ReplyLines(ReportText(text, session, store, clock));
}

// The job's lines as the device prints them: its heading, then the text cut at the right margin.
std::vector<std::string> DeviceLines(Store& store, std::int64_t device, const std::string& title,
                                     const std::string& patient, const std::vector<std::string>& text,
                                     const HostNow& clock) {
    // A device without a margin gets 80. The lower limit of 20 also protects the loop below, which
    // advances by the margin and would never end with 0.
    const std::int64_t margin =
        std::max<std::int64_t>(20, std::stoll(store.QueryValue("SELECT right_margin FROM device WHERE ien = ?1",
                                                               {device}).value_or("80")));
    std::vector<std::string> lines = {title, patient, "Printed: " + StoreTime(clock.Now()).substr(0, 16), ""};
    for (const std::string& line : text) {
        // The loop below writes nothing for an empty line, so the blank lines of the report have
        // to be added here.
        if (line.empty()) lines.push_back("");
        // Cuts at the exact column and not between words. A line of 200 characters at margin 80
        // becomes three lines of 80, 80 and 40. The heading lines above are not cut.
        for (size_t at = 0; at < line.size(); at += static_cast<size_t>(margin))
            lines.push_back(line.substr(at, static_cast<size_t>(margin)));
    }
    return lines;
}

// With a spool folder the job is also written there, "DEVICE-report-N.txt", for the demo to read.
void QueueJob(Store& store, Session& session, std::int64_t device, std::int64_t dfn, const std::string& procedure,
              const std::string& title, const std::vector<std::string>& lines, const HostNow& clock,
              const std::string& spool) {
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) body += (i ? "\n" : "") + lines[i];
    // The queue row is written with or without a spool folder; the file below is an extra copy of
    // the same body.
    store.Execute("INSERT INTO device_queue (device_ien, user_ien, dfn, procedure, title, body, queued_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                  {device, SessionUser(session), dfn, procedure, title, body, StoreTime(clock.Now())});
    if (spool.empty()) return;
    // The row just inserted has the highest number, so this must follow the insert directly. The
    // number keeps the files of one device apart.
    const std::string job = *store.QueryValue("SELECT max(ien) FROM device_queue", {});
    std::string name;
    // Characters other than letters, digits, '-' and '_' become '_', because the name turns into
    // part of a file name and a '/' would point into another folder. "LASER 1/A" becomes
    // "LASER_1_A".
    for (char c : store.QueryValue("SELECT name FROM device WHERE ien = ?1", {device}).value_or("DEVICE"))
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    std::filesystem::create_directories(spool);
    std::ofstream out(std::filesystem::path(spool) / (name + "-report-" + job + ".txt"));
    out << "Print job " << job << " (" << procedure << ")\n" << body << "\n";
}

// "QBWRP PRINT REPORT" (device, patient, report, type, days, exam, components, start, stop) and
// "QBWRP PRINT REMOTE REPORT" (device, patient, report, sites): "0" once queued, "1^why" not.
Reply PrintReport(const Request& request, Session& session, Store& store, const HostNow& clock, bool remote,
                  const std::string& spool) {
    const std::int64_t device = PrintDevice(store, OptionalLiteral(request, 0));
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = LiteralParam(request, 2);
    if (Piece(report, '~', 1).empty()) throw ParamError(request.Name + ": parameter 3 must name the report.");
    // The device is asked before the report is built, so a refused job costs no report. Refusals
    // are ordinary replies starting with "1^", while a malformed request raises an error.
    std::string refusal = DeviceRefusal(store, device);
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    // What follows the report's name, passed on as one block so that PrintedReport can count from
    // 0 for this procedure and for WindowsReport alike. The min keeps the iterator within a short
    // parameter list.
    const std::vector<Param> rest(request.Params.begin() + std::min<size_t>(3, request.Params.size()),
                                  request.Params.end());
    std::vector<std::string> text = PrintedReport(session, store, clock, dfn, report, rest, remote, refusal);
    // The same variable now carries the report's own refusal, so it has to be tested a second time
    // before the job is queued.
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    // A report without data is still printed, with this line as its text. WindowsReport answers
    // the same case with a message instead.
    if (text.empty()) text.push_back("No data found.");
    const std::string title = ReportTitle(report);
    QueueJob(store, session, device, dfn, request.Name, title,
             DeviceLines(store, device, title, PatientLine(store, dfn), text, clock), clock, spool);
    return Reply::Text("0");
}

// Text formatted for the workstation's printer: pages of 60 lines, each under its own heading
// (the report, the patient, the work-copy line), "**PAGE BREAK**" between them.
std::vector<std::string> WindowsPages(const std::string& title, const std::string& patient,
                                      const std::vector<std::string>& text, const HostNow& clock) {
    // The 60 lines include the heading of five, which leaves 55 lines of text a page; the "Page n"
    // line comes on top. A text of 120 lines takes three pages with 55, 55 and 10 lines.
    constexpr size_t PageLines = 60;
    const std::vector<std::string> heading = {title, patient, std::string(74, '='),
                                              "*** WORK COPY ONLY ***  Printed: " + StoreTime(clock.Now()).substr(0, 16),
                                              ""};
    std::vector<std::string> lines;
    size_t page = 0;
    // The test page == 0 lets an empty text through once, so the result has at least one page with
    // its heading.
    for (size_t at = 0; at < text.size() || page == 0; at += PageLines - heading.size()) {
        // The break goes in front of the second and later pages only, so the output does not end
        // with an empty page.
        if (page++ > 0) lines.push_back("**PAGE BREAK**");
        for (const std::string& line : heading) lines.push_back(line);
        for (size_t i = at; i < text.size() && i < at + PageLines - heading.size(); ++i) lines.push_back(text[i]);
        lines.push_back("Page " + std::to_string(page));
        if (text.empty()) break;
    }
    return lines;
}

// "QBWRP PRINT WINDOWS REPORT" (patient, report, type, days, exam, components, start, stop) and
// "QBWRP PRINT WINDOWS REMOTE" (patient, report, sites): the pages, or one line "1^why".
Reply WindowsReport(const Request& request, Session& session, Store& store, const HostNow& clock, bool remote) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = LiteralParam(request, 1);
    if (Piece(report, '~', 1).empty()) throw ParamError(request.Name + ": parameter 2 must name the report.");
    // There is no device parameter here, so the report's own parameters begin one place earlier
    // than in PrintReport. After this cut both have the same layout.
    const std::vector<Param> rest(request.Params.begin() + std::min<size_t>(2, request.Params.size()),
                                  request.Params.end());
    std::string refusal;
    std::vector<std::string> text = PrintedReport(session, store, clock, dfn, report, rest, remote, refusal);
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    if (text.empty()) return Reply::Text("1^No data found for this report.");
    return Reply::Lines(WindowsPages(ReportTitle(report), PatientLine(store, dfn), text, clock));
}

// These two fix the last argument of WindowsReport, which gives them the four-parameter form that
// chart.Dated is used with at registration.
Reply WindowsLocalReport(const Request& r, Session& s, Store& st, const HostNow& c) { return WindowsReport(r, s, st, c, false); }
Reply WindowsRemoteReport(const Request& r, Session& s, Store& st, const HostNow& c) { return WindowsReport(r, s, st, c, true); }

// "QBWRP PRINT V REPORT" (device, patient, header, lines): lines the chart laid out itself.
Reply PrintTableReport(const Request& request, Session& session, Store& store, const HostNow& clock,
                       const std::string& spool) {
    const std::int64_t device = PrintDevice(store, OptionalLiteral(request, 0));
    const std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::string header = OptionalLiteral(request, 2);
    // The lines must come as a list. A missing or plain parameter is an error in the request,
    // while an empty list gets an ordinary refusal below.
    if (request.Params.size() < 4 || request.Params[3].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 4 must be the report's lines.");
    const std::string refusal = DeviceRefusal(store, device);
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    std::vector<std::string> text;
    for (const auto& [subscript, line] : request.Params[3].List) text.push_back(line);
    // Unlike PrintReport, nothing is queued when there is nothing to print, as these lines come
    // from the client and not from a report in the store.
    if (text.empty()) return Reply::Text("1^There are no lines to print.");
    QueueJob(store, session, device, dfn, request.Name, header,
             DeviceLines(store, device, header, PatientLine(store, dfn), text, clock), clock, spool);
    return Reply::Text("0");
}

// "QBWZJ01 WZPRINT": the workload report of the request's list on its device WZDEV.
Reply PrintWorkloadReport(const Request& request, Session& session, Store& store, const HostNow& clock,
                          const std::string& spool) {
    // Runs first because it makes the checks this procedure depends on: the user's right to the
    // package, the parameter being a list, and the patient and chart access. The loops below read
    // the list without testing it again.
    Reply report = WorkloadReport(request, session, store, clock);
    std::string deviceText;
    for (const auto& [subscript, value] : request.Params[0].List)
        if (subscript == "\"WZDEV\"") deviceText = value;
    const std::int64_t device = PrintDevice(store, deviceText);
    const std::string refusal = DeviceRefusal(store, device);
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    std::int64_t dfn = 0;
    // The number was already checked as WZDFN in WorkloadReport, and the later value wins there
    // too, so both use the same patient.
    for (const auto& [subscript, value] : request.Params[0].List)
        if (subscript == "\"WZDFN\"") dfn = std::stoll(value);
    const std::vector<std::string> text = ReplyLines(report);
    const std::string title = text.empty() ? "Workload capture" : text[0];
    QueueJob(store, session, device, dfn, request.Name, title,
             DeviceLines(store, device, title, PatientLine(store, dfn), text, clock), clock, spool);
    return Reply::Text("0");
}

}  // namespace

// ---- what the lab print procedures share with the report ones

Reply QueuePrintedText(Session& session, Store& store, const HostNow& clock, const std::string& spool,
                       const std::string& procedure, const std::string& deviceText, std::int64_t dfn,
                       const std::string& title, std::vector<std::string> text) {
    // Makes no check of access to the chart; a caller must have done that for dfn before handing
    // in the text.
    const std::int64_t device = PrintDevice(store, deviceText);
    const std::string refusal = DeviceRefusal(store, device);
    if (!refusal.empty()) return Reply::Text("1^" + refusal);
    // As in PrintReport, an empty text is printed as a page that says so.
    if (text.empty()) text.push_back("No data found.");
    QueueJob(store, session, device, dfn, procedure, title,
             DeviceLines(store, device, title, PatientLine(store, dfn), text, clock), clock, spool);
    return Reply::Text("0");
}

Reply WindowsPrintedText(Store& store, const HostNow& clock, std::int64_t dfn, const std::string& title,
                         const std::vector<std::string>& text) {
    // The counterpart for the workstation's printer refuses an empty text. It also leaves the
    // check of chart access to its caller.
    if (text.empty()) return Reply::Text("1^No data found for this report.");
    return Reply::Lines(WindowsPages(title, PatientLine(store, dfn), text, clock));
}

std::vector<std::string> RemoteSiteText(Session& session, Store& store, const HostNow& clock, std::int64_t dfn,
                                        const std::vector<Param>& sites, std::string& refusal) {
    // The first entry of sites must be the list of "site^handle" texts. The report's name is left
    // empty because the remote branch does not use it. The caller has to test refusal before using
    // the lines.
    return PrintedReport(session, store, clock, dfn, "", sites, true, refusal);
}

namespace {

// The device prints with the host's clock and its spool folder.
template <typename F>
Handler DevicePrint(const ChartProcedures& chart, const HostOptions& options, F print) {
    // The handler runs long after registration, so it keeps its own copies of the spool path, the
    // clock handle and the print function instead of a reference to options.
    return [clock = chart.Clock(), spool = options.PrintSpool, print](const Request& r, Session& s, Store& st) {
        return print(r, s, st, *clock, spool);
    };
}

}  // namespace

void RegisterReportProcedures(RpcTable& table, const HostOptions& options) {
    // Exists only during registration. The handlers made in this file take the clock out of it and
    // hold no reference to it.
    const ChartProcedures chart(table, options);
    chart("QBWRP REPORT LISTS", ReportLists);
    chart("QBWRP3 EXPAND COLUMNS", ExpandColumns);
    // Dated supplies the host's clock as the fourth argument. Procedures that check chart access
    // or stamp a time need it; those registered without it take only the request, the session and
    // the store.
    chart("QBWRP REPORT TEXT", chart.Dated(ReportText));
    chart("QBWRP2 GETLKUP", GetAdhocLookup);
    chart("QBWRP2 SAVLKUP", SaveAdhocLookup);
    chart("QBWTAZQ AUTORDV", AutoRemoteData);
    chart("QBWTAZQ ZUQON", RepositoryOn);
    chart("JQW DEFERRED CLEARALL", ClearDeferred);
    chart("QBWRP COLUMN HEADERS", ColumnHeaders);
    chart("QBWCH SAVECOL", SaveColumns);
    // The name stands here twice for different uses: the first registers the procedure, the second
    // selects the rows in report_list_row. If they drift apart, the call reads the rows of another
    // name.
    chart("QBWRP1 LISTNUTR", ListOf("QBWRP1 LISTNUTR", chart));
    chart("QBWJX IMAGING EXAMS1", chart.Dated(ImagingExams));
    chart("QBWTPD GETIMG", ImagingListSettings);
    chart("QBWWK PATIENT PROCEDURES1", ListOf("QBWWK PATIENT PROCEDURES1", chart));
    chart("QBWXV RPTLIST", ListOf("QBWXV RPTLIST", chart));
    chart("JQW REMOTE RPC", chart.Dated(StartRemote));
    chart("JQW DIRECT RPC", chart.Dated(DirectRemote));
    chart("JQW REMOTE STATUS CHECK", RemoteStatus);
    chart("JQW REMOTE GETDATA", RemoteData);
    chart("QBWRP4 ZUQ MODIFY", ModifyRepository);
    chart("QBWZJ01 VSITID", chart.Dated(VisitID));
    chart("QBWRP2 HS COMPONENTS", ComponentsByName);
    chart("QBWRP2 COMPABV", ComponentsByAbbreviation);
    chart("QBWRP2 COMPDISP", ComponentsByHeader);
    chart("QBWRP2 HS COMPONENT SUBS", ComponentSubs);
    chart("QBWRP2 HS COMP FILES", ComponentFiles);
    chart("QBWRP2 HS FILE LOOKUP", FileLookup);
    chart("QBWRP2 HS REPORT TEXT", chart.Dated(AdhocText));
    chart("QBWZJ01 WZRPT", chart.Dated(WorkloadReport));
    // The lambda fixes remote as false, and the next registration does the same with true. This
    // brings PrintReport to the five-argument form DevicePrint calls; PrintTableReport and
    // PrintWorkloadReport have that form already.
    chart("QBWRP PRINT REPORT", DevicePrint(chart, options, [](auto& r, auto& s, auto& st, auto& c, auto& spool) {
              return PrintReport(r, s, st, c, false, spool);
          }));
    chart("QBWRP PRINT REMOTE REPORT", DevicePrint(chart, options, [](auto& r, auto& s, auto& st, auto& c, auto& spool) {
              return PrintReport(r, s, st, c, true, spool);
          }));
    chart("QBWRP PRINT WINDOWS REPORT", chart.Dated(WindowsLocalReport));
    chart("QBWRP PRINT WINDOWS REMOTE", chart.Dated(WindowsRemoteReport));
    chart("QBWRP PRINT V REPORT", DevicePrint(chart, options, PrintTableReport));
    chart("QBWZJ01 WZPRINT", DevicePrint(chart, options, PrintWorkloadReport));
}

}  // namespace devserver
