// The procedures behind the patient header's viewers and the debug report: allergies and their
// detail, the postings list and the text of a posted note, the patient inquiry, the note title of
// a record flag and the notes linked to it, the user's default printer, and the debug reports
// users send for the site's IRM staff. Every procedure that reads a chart checks first that the
// user may.
#include <array>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// SaveDefaultPrinter stores the choice under this parameter as text, either a device IEN or the
// mark below. Whoever reads it back has to test for the mark before converting the value to a
// number.
constexpr const char* DefaultPrinterParam = "QB DEFAULT PRINTER";
constexpr const char* WindowsPrinterMark = "WIN";

// A null column reads as "", so callers cannot tell null from empty and treat both as not
// recorded. The index is the column's place in the SELECT list, so reordering a query means
// changing the indices used with it.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Takes the patient number from the parameter and returns it only once RequireChartAccess has come
// back. Handlers that begin with this call therefore run no query of their own on the patient
// before the check. RecordText cannot use it, because there the patient is known only from the
// document's row.
std::int64_t ChartPatient(const Request& request, size_t index, Store& store, const Session& session,
                          const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, index);
    RequireChartAccess(store, session, dfn, clock);
    return dfn;
}


// Completed years at the given day, or "" when the stored birth date does not parse, which leaves
// empty parentheses in the inquiry's first line.
std::string Age(const std::string& dob, const LocalTime& now) {
    std::optional<LocalTime> birth = ParseStoreTime(dob);
    if (!birth) return "";
    int years = now.Year - birth->Year;
    // The difference of the years is one too high until the birthday has come round: for a birth
    // in month 6, day 15, month 6, day 14 still takes one off, and day 15 no longer does.
    if (now.Month < birth->Month || (now.Month == birth->Month && now.Day < birth->Day)) --years;
    return std::to_string(years);
}

// Groups the digits 3-2-rest, so "123456789" becomes "123-45-6789". Characters beyond the ninth
// stay at the end, and a text shorter than nine comes back unchanged because the fixed cuts would
// not fit it.
std::string DashedSSN(const std::string& ssn) {
    if (ssn.size() < 9) return ssn;
    return ssn.substr(0, 3) + "-" + ssn.substr(3, 2) + "-" + ssn.substr(5);
}

// ---- Allergies

Reply Allergies(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::vector<std::string> lines;
    // The IEN as second sort key gives two entries for the same allergen a fixed order from one
    // call to the next.
    for (const SqlRow& row : store.Query(
             "SELECT ien, allergen, severity, reactions FROM allergy WHERE dfn = ?1 ORDER BY allergen, ien", {dfn}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3));
    return Reply::Lines(lines);
}

// Appends one allergy's block, reading the row by position in the order of AllergyColumns.
// AllergyDetail and AllergyReport both go through it, so a change of layout shows in both replies.
void AddAllergyDetail(std::vector<std::string>& lines, const SqlRow& row) {
    lines.push_back("  Causative agent: " + Text(row, 0));
    lines.push_back("   Allergy type: " + Text(row, 1));
    lines.push_back("       Severity: " + (Text(row, 2).empty() ? std::string("NOT RECORDED") : Text(row, 2)));
    lines.push_back("Signs/symptoms: " + (Text(row, 3).empty() ? std::string("NONE RECORDED") : Text(row, 3)));
    lines.push_back("    Entered on: " + ShownStoreTime(Text(row, 4)));
    // The heading is written only when there are comment lines to follow it, so an allergy without
    // comments ends at its entry date.
    std::vector<std::string> comments = TextLines(Text(row, 5));
    if (!comments.empty()) {
        lines.push_back("       Comments:");
        for (const std::string& comment : comments) lines.push_back("   " + comment);
    }
}

// The order is a contract with AddAllergyDetail, which reads allergen as column 0 through comments
// as column 5. A new column belongs at the end, or the indices there must move with it.
constexpr const char* AllergyColumns = "allergen, kind, severity, reactions, entered_at, comments";

Reply AllergyDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::int64_t ien = NumberParam(request, 1);
    // The query matches the patient as well as the IEN. Access was checked for this patient only,
    // so an allergy IEN belonging to somebody else has to come out as not found.
    std::vector<SqlRow> rows = store.Query(
        std::string("SELECT ") + AllergyColumns + " FROM allergy WHERE ien = ?1 AND dfn = ?2", {ien, dfn});
    if (rows.empty()) throw ParamError("QBQQAL DETAIL: the patient has no allergy " + std::to_string(ien) + ".");
    std::vector<std::string> lines;
    AddAllergyDetail(lines, rows[0]);
    return Reply::Lines(lines);
}

Reply AllergyReport(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::vector<SqlRow> rows = store.Query(
        std::string("SELECT ") + AllergyColumns + " FROM allergy WHERE dfn = ?1 ORDER BY allergen, ien", {dfn});
    // Without this line a patient with no allergies would get an empty reply. AllergyDetail throws
    // in the same situation, since there a particular entry was asked for.
    if (rows.empty()) return Reply::Lines({"No allergies are recorded for this patient."});
    std::vector<std::string> lines;
    for (const SqlRow& row : rows) {
        // Puts a blank line between blocks: the list is empty before the first allergy, so none is
        // written at the top.
        if (!lines.empty()) lines.push_back("");
        AddAllergyDetail(lines, row);
    }
    return Reply::Lines(lines);
}

// ---- Postings and notes

const char* PostingName(const std::string& kind) {
    // Only "C" and "W" are tested; any other kind, including an empty one, is named as an advance
    // directive. A new kind needs its own line here before it is stored.
    if (kind == "C") return "CRISIS NOTE";
    if (kind == "W") return "CLINICAL WARNING";
    return "ADVANCE DIRECTIVE";
}

// The allergy section line when there are allergies, then "document ^ type ^ WQ date ^ title".
Reply Postings(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::vector<std::string> lines;
    // This line has no document number and no date, so its first piece is empty and the type
    // stands in the second, where the posting lines have theirs. One matching row is enough; the
    // allergies themselves are not read.
    if (store.QueryValue("SELECT 1 FROM allergy WHERE dfn = ?1", {dfn})) lines.push_back("^ALLERGIES^");
    for (const SqlRow& row :
         store.Query("SELECT d.ien, p.kind, d.written_at, d.title FROM posting p JOIN document d ON d.ien = p.document_ien"
                     " WHERE d.dfn = ?1 AND d.status = 'COMPLETED' ORDER BY p.kind, d.written_at DESC",
                     {dfn}))
        lines.push_back(Text(row, 0) + "^" + PostingName(Text(row, 1)) + "^" + StoreToWQ(Text(row, 2)) + "^" +
                        Text(row, 3));
    return Reply::Lines(lines);
}

// A document's text under a heading; another user's unsigned note stays with its author, a deleted
// note says only that, and a retracted one is read by its author alone (no key opens it to others).
Reply RecordText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t ien = NumberParam(request, 0);
    // The left join keeps a document whose author has no user account: the name becomes "" through
    // COALESCE, where an inner join would make the document look missing.
    std::vector<SqlRow> rows =
        store.Query("SELECT d.dfn, d.title, d.written_at, COALESCE(u.name, ''), d.status, d.text, d.author_ien"
                    " FROM document d LEFT JOIN user_account u ON u.ien = d.author_ien WHERE d.ien = ?1",
                    {ien});
    if (rows.empty()) throw ParamError("DNX GET RECORD TEXT: there is no document " + std::to_string(ien) + ".");
    const SqlRow& row = rows[0];
    // The request names a document rather than a patient, so the patient comes from the row and
    // access is checked here, before any of the row's content goes into a reply.
    RequireChartAccess(store, session, std::stoll(Text(row, 0)), clock);
    // The author test compares text, since both the column and session.User are strings at this
    // point. It throws, whereas the deleted and retracted cases below answer with an ordinary line
    // of text.
    if (Text(row, 4) == "UNSIGNED" && Text(row, 6) != session.User)
        throw ParamError("DNX GET RECORD TEXT: an unsigned document is shown only to its author.");
    // This comes before the heading is built and has no exception for the author, so nobody gets
    // the text of a deleted document here.
    if (Text(row, 4) == "DELETED") return Reply::Lines({"This document has been deleted."});
    if (Text(row, 4) == "RETRACTED" && Text(row, 6) != session.User)
        return Reply::Lines({"This document has been retracted and may not be viewed."});
    std::vector<std::string> lines = {" LOCAL TITLE: " + Text(row, 1),
                                      "STANDARD TITLE: " + Text(row, 1),
                                      "DATE OF NOTE: " + ShownStoreTime(Text(row, 2)) + "     ENTRY DATE: " +
                                          ShownStoreTime(Text(row, 2)),
                                      "      AUTHOR: " + Text(row, 3) + "     STATUS: " + Text(row, 4),
                                      ""};
    for (const std::string& line : TextLines(Text(row, 5))) lines.push_back(line);
    // a signed note shows who signed it and when
    const std::vector<std::string> signatures = DocumentSignatureBlock(store, ien);
    // The blank line separates the text from the signatures and is left out when the block is
    // empty, so an unsigned note does not end in a stray line.
    if (!signatures.empty()) lines.push_back("");
    lines.insert(lines.end(), signatures.begin(), signatures.end());
    return Reply::Lines(lines);
}

// ---- Patient inquiry

Reply PatientInquiry(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    // Ward, team, provider and attending are left-joined because a patient may lack any of them;
    // an inner join would drop the whole patient. The indices used below, 0 to 13, follow this
    // SELECT list.
    std::vector<SqlRow> rows = store.Query(
        "SELECT p.name, p.ssn, p.dob, p.sex, p.veteran, p.service_connected, p.sc_percent, COALESCE(w.name, ''),"
        " COALESCE(p.room_bed, ''), COALESCE(p.admitted_at, ''), COALESCE(t.name, ''), COALESCE(pc.name, ''),"
        " COALESCE(at.name, ''), COALESCE(p.died_at, '')"
        " FROM patient p LEFT JOIN location w ON w.ien = p.ward_ien LEFT JOIN team t ON t.ien = p.primary_team_ien"
        " LEFT JOIN user_account pc ON pc.ien = p.pcp_ien LEFT JOIN user_account at ON at.ien = p.attending_ien"
        " WHERE p.dfn = ?1",
        {dfn});
    if (rows.empty()) throw ParamError("QBWPT PTINQ: there is no patient " + std::to_string(dfn) + ".");
    const SqlRow& row = rows[0];
    const LocalTime now = clock.Now();
    // Pads the label to 26 columns so that the values line up: "Sex:" has 4 characters and gets 22
    // blanks. A label of 26 or more is not cut, and its value follows directly.
    auto field = [](const char* label, const std::string& value) {
        std::string line = std::string(label);
        if (line.size() < 26) line.append(26 - line.size(), ' ');
        return line + value;
    };
    std::string sex = Text(row, 3) == "F" ? "FEMALE" : Text(row, 3) == "M" ? "MALE" : "UNKNOWN";
    std::vector<std::string> lines = {
        Text(row, 0) + "    " + DashedSSN(Text(row, 1)) + "    " + ShownStoreTime(Text(row, 2)) + " (" +
            Age(Text(row, 2), now) + ")",
        std::string(78, '='),
        "",
        field("Sex:", sex),
        field("Date of Birth:", ShownStoreTime(Text(row, 2))),
        field("Veteran:", Text(row, 4) == "1" ? "YES" : "NO"),
        field("Service Connected:",
              Text(row, 5) == "1" ? "YES, " + (Text(row, 6).empty() ? std::string("0") : Text(row, 6)) + "%" : "NO"),
        ""};
    // Only a patient with a recorded death gets this line, so the number of lines before the stay
    // section varies and nothing should address them by position.
    if (!Text(row, 13).empty()) lines.push_back(field("Date of Death:", ShownStoreTime(Text(row, 13))));
    // The ward's name decides between inpatient and outpatient. A patient whose ward_ien is null
    // or matches no location therefore shows as an outpatient, and room, admission and attending
    // are left out.
    if (Text(row, 7).empty()) {
        lines.push_back(field("Current Stay:", "OUTPATIENT"));
    } else {
        lines.push_back(field("Ward Location:", Text(row, 7)));
        lines.push_back(field("Room-Bed:", Text(row, 8)));
        lines.push_back(field("Admitted:", ShownStoreTime(Text(row, 9))));
        lines.push_back(field("Attending:", Text(row, 12)));
    }
    lines.push_back("");
    lines.push_back(field("Primary Care Team:", Text(row, 10).empty() ? "NOT ASSIGNED" : Text(row, 10)));
    lines.push_back(field("Primary Care Provider:", Text(row, 11).empty() ? "NOT ASSIGNED" : Text(row, 11)));
    // The lower bound is built from clock.Today() and not from the current moment used for the
    // age. Only appointments with an empty status are listed.
    std::vector<SqlRow> appointments =
        store.Query("SELECT a.at, l.name FROM appointment a JOIN location l ON l.ien = a.clinic_ien"
                    " WHERE a.dfn = ?1 AND a.at >= ?2 AND a.status = '' ORDER BY a.at",
                    {dfn, StoreTime(clock.Today())});
    lines.push_back("");
    lines.push_back("Future Appointments:");
    if (appointments.empty()) lines.push_back("   NONE");
    for (const SqlRow& appointment : appointments)
        lines.push_back("   " + ShownStoreTime(Text(appointment, 0)) + "   " + Text(appointment, 1));
    return Reply::Lines(lines);
}

// ---- Record flags' notes

// "title IEN ^ title" of the note title under which notes about the patient's flag are written;
// "0^" when the flag has none.
Reply FlagNoteTitle(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::int64_t record = NumberParam(request, 1);
    // The flag record must belong to the patient whose chart was checked; a record of another
    // patient gives no row and so the same "0^" as a flag without a title.
    std::vector<SqlRow> rows =
        store.Query("SELECT t.title_ien, t.title FROM patient_flag f JOIN flag_note_title t ON t.flag_ien = f.flag_ien"
                    " WHERE f.ien = ?1 AND f.dfn = ?2",
                    {record, dfn});
    if (rows.empty()) return Reply::Text("0^");
    return Reply::Text(Text(rows[0], 0) + "^" + Text(rows[0], 1));
}

// "document ^ action ^ date ^ author" of the patient's notes of that title, newest first; with
// parameter 3 "1" only signed notes.
Reply LinkedFlagNotes(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = ChartPatient(request, 0, store, session, clock);
    std::int64_t title = NumberParam(request, 1);
    const std::string signedOnly = OptionalLiteral(request, 2);
    // An empty or absent parameter counts like "0" and lists notes of whatever status. Other
    // values are refused, because the query compares with '1' alone and would quietly treat them
    // as "0".
    if (signedOnly != "0" && signedOnly != "1" && !signedOnly.empty())
        throw ParamError("DNX GET LINKED PRF NOTES: parameter 3 must be 0 or 1.");
    std::vector<std::string> lines;
    // The title is matched through the flag's own title row, and the patient through the flag
    // record, so a note appears only if it is linked to a flag of this patient. The left join
    // keeps notes whose author has no account.
    for (const SqlRow& row : store.Query(
             "SELECT d.ien, n.action, d.written_at, COALESCE(u.name, '') FROM flag_note n"
             " JOIN document d ON d.ien = n.document_ien JOIN patient_flag f ON f.ien = n.patient_flag_ien"
             " JOIN flag_note_title t ON t.flag_ien = f.flag_ien LEFT JOIN user_account u ON u.ien = d.author_ien"
             " WHERE f.dfn = ?1 AND t.title_ien = ?2 AND (?3 <> '1' OR d.status = 'COMPLETED')"
             " ORDER BY d.written_at DESC, d.ien DESC",
             {dfn, title, signedOnly}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + ShownStoreTime(Text(row, 2)) + "^" + Text(row, 3));
    return Reply::Lines(lines);
}

// ---- Default printer

// A device's IEN, or "WIN" for the workstation's own printer.
Reply SaveDefaultPrinter(const Request& request, Session& session, Store& store) {
    // The mark is tested before the parameter is read as a number, since "WIN" is not one. The
    // check for an existing parameter has to stay first in the condition, or Params[0] would be
    // read from an empty list.
    if (!request.Params.empty() && request.Params[0].Value == WindowsPrinterMark) {
        SetParam(store, UserEntity(SessionUser(session)), DefaultPrinterParam, "1", WindowsPrinterMark);
        return Reply::Text("1");
    }
    std::int64_t device = NumberParam(request, 0);
    // The device is looked up before saving, so a setting written here named an existing device at
    // that time.
    if (!store.QueryValue("SELECT 1 FROM device WHERE ien = ?1", {device}))
        throw ParamError("QBWRP SAVE DEFAULT PRINTER: there is no device " + std::to_string(device) + ".");
    SetParam(store, UserEntity(SessionUser(session)), DefaultPrinterParam, "1", std::to_string(device));
    return Reply::Text("1");
}

// ---- Debug reports

// The report key is the sender's own "RUR^mm/dd/yyyy hh:mm:ss": a user files reports only under
// his own number.
std::string ReportKey(const Request& request, const Session& session) {
    const std::string& key = LiteralParam(request, 0);
    const std::string rur = Piece(key, '^', 1);
    const std::string when = Piece(key, '^', 2);
    // The size test comes first so that the fixed positions after it lie inside the string. The
    // last comparison rebuilds the key from its two pieces and so refuses a third: "12^mm/dd/yyyy
    // hh:mm:ss^x" does not equal its rebuilt form.
    bool wellFormed = when.size() == 19 && when[2] == '/' && when[5] == '/' && when[10] == ' ' && when[13] == ':' &&
                      when[16] == ':' && key == rur + "^" + when;
    if (!wellFormed) throw ParamError(request.Name + ": the report key must be RUR^mm/dd/yyyy hh:mm:ss.");
    if (rur != session.User) throw ParamError(request.Name + ": a report is filed under the sender's own number.");
    return key;
}

// Returns a reference into the request, so the result must not outlive it. The index test stands
// before the type test because Params[1] does not exist in a shorter request.
const std::vector<std::pair<std::string, std::string>>& ReportLines(const Request& request) {
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 2 must be the list of lines.");
    return request.Params[1].List;
}

// Writes the lines of one part, numbered from 0 in the order received; the subscripts sent with
// them are not stored. The time is taken once, so all lines of a part carry the same one. The
// caller opens and commits the transaction.
void StoreReportPart(Store& store, const Request& request, const Session& session, const std::string& key,
                     std::int64_t part, const HostNow& clock) {
    const std::string storedAt = StoreTime(clock.Now());
    std::int64_t line = 0;
    for (const auto& entry : ReportLines(request))
        store.Execute("INSERT INTO debug_report (report_key, user_ien, part, line, text, stored_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      {key, SessionUser(session), part, line++, entry.second, storedAt});
}

// Stores the description as part 0. Only part 0 is deleted first, so sending the description again
// replaces it and leaves the calls already stored under the same key alone.
Reply SaveDebugDescription(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string key = ReportKey(request, session);
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM debug_report WHERE report_key = ?1 AND part = 0", {key});
    StoreReportPart(store, request, session, key, 0, clock);
    transaction.Commit();
    return Reply::Text("1");
}

// Each call is the next part of the report.
Reply SaveDebugCall(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string key = ReportKey(request, session);
    Store::Transaction transaction(store);
    // Part 0 belongs to the description, so calls start at 1 whether or not one was sent: with no
    // rows COALESCE gives 0 + 1, and with parts 0, 1 and 2 stored the next is 3. The number is
    // read inside the transaction that then uses it.
    std::int64_t part =
        std::stoll(store.QueryValue("SELECT COALESCE(MAX(part), 0) + 1 FROM debug_report WHERE report_key = ?1", {key})
                       .value_or("1"));
    StoreReportPart(store, request, session, key, part, clock);
    transaction.Commit();
    return Reply::Text("1");
}

}  // namespace

// Binds the procedure names to their handlers. Handlers with a HostNow parameter go through
// chart.Dated; SaveDefaultPrinter takes no clock and is passed as it is. Several error messages
// above spell out a procedure's name, so a renaming has to reach them too.
void RegisterRecordProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBQQAL LIST", chart.Dated(Allergies));
    chart("QBQQAL DETAIL", chart.Dated(AllergyDetail));
    chart("QBQQAL LIST REPORT", chart.Dated(AllergyReport));
    chart("QBQQPP LIST", chart.Dated(Postings));
    chart("DNX GET RECORD TEXT", chart.Dated(RecordText));
    chart("QBWPT PTINQ", chart.Dated(PatientInquiry));
    chart("DNX GET PRF TITLE", chart.Dated(FlagNoteTitle));
    chart("DNX GET LINKED PRF NOTES", chart.Dated(LinkedFlagNotes));
    chart("QBWRP SAVE DEFAULT PRINTER", SaveDefaultPrinter);
    chart("QBDEBUG SAVEDESC", chart.Dated(SaveDebugDescription));
    chart("QBDEBUG SAVERPCS", chart.Dated(SaveDebugCall));
}

}  // namespace devserver
