// The cover sheet: the panels the site defines, the jobs that assemble a patient's background
// panels for one workstation and window and hand them out over two polls, and each panel's list
// and detail from the records of its area (problems, allergies, medications, reminders, lab
// results, vitals, visits), with the insurance and portal indicators.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/server/Rpc.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// NULL and the empty string both come back as "", so the empty() tests further down cover a column
// that was never filled as well as a blank one.
std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// The DFN of "DFN" or "DFN^encounter date-time".
std::int64_t CoverPatient(const Request& request, size_t index, Store& store, const Session& session,
                          const HostNow& clock) {
    // Pieces count from 1, so "123^" followed by an encounter time yields "123" and the time is
    // ignored.
    const std::string first = Piece(LiteralParam(request, index), '^', 1);
    // The length test stands before stoll on purpose: 15 digits fit in 64 bits, so the conversion
    // cannot overflow. "0" passes the first two tests and is turned down by the last.
    if (!IsWholeNumber(first) || first.size() > 15 || std::stoll(first) <= 0)
        throw ParamError(request.Name + ": the patient must be a DFN.");
    const std::int64_t dfn = std::stoll(first);
    // Chart access is checked before the DFN is handed back, so a handler that takes its patient
    // from here runs its own queries after the check. Reading the DFN from the request directly
    // would bypass it.
    RequireChartAccess(store, session, dfn, clock);
    return dfn;
}

// True for a DFN the store does not keep: nothing is assembled for it and it has no indicator.
bool UnknownPatient(const Request& request, Store& store) {
    // Malformed or missing text makes this false, not true. The caller then goes on to
    // CoverPatient, which raises the parameter error, while a well-formed DFN without a patient
    // row gets the caller's quiet empty answer.
    const std::string first = Piece(OptionalLiteral(request, 0), '^', 1);
    return IsWholeNumber(first) && !first.empty() && first.size() <= 15 &&
           !store.QueryValue("SELECT 1 FROM patient WHERE dfn = ?1", {std::stoll(first)});
}

// Empty pieces keep their place: {"5", "", "x"} becomes "5^^x". Position is what gives a piece its
// meaning to the reader, so blanks must not be dropped.
std::string Join(const std::vector<std::string>& pieces) {
    std::string line;
    for (size_t i = 0; i < pieces.size(); ++i) line += (i ? "^" : "") + pieces[i];
    return line;
}


// ---- the panels' lists ----------------------------------------------------------------------

// IEN ^ narrative (code system code) ^ ... piece 13 "#" inactive ICD code, "$" inactive SNOMED
// CT code ^ ... piece 16 the code system ("10D") ^ piece 17
std::vector<std::string> ProblemLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, narrative, icd_code, icd_active, sct_code, sct_active"
                                         " FROM problem WHERE dfn = ?1 AND status = 'A' ORDER BY narrative, ien",
                                         {dfn})) {
        // Seventeen blanks fix the layout first. The index is one less than the piece number, so
        // pieces[12] is piece 13 and pieces[15] is piece 16.
        std::vector<std::string> pieces(17);
        pieces[0] = Text(row, 0);
        const std::string code = Text(row, 2);
        // The code joins the narrative in piece 2: "Asthma" with code J45.909 reads "Asthma
        // (ICD-10-CM J45.909)", and without a code the narrative stands alone.
        pieces[1] = Text(row, 1) + (code.empty() ? "" : " (ICD-10-CM " + code + ")");
        // Just one mark fits, and an inactive ICD code wins over an inactive SNOMED CT code. A
        // NULL flag reads as "" and not "0", so an unknown state is not marked as inactive.
        if (Text(row, 3) == "0") pieces[12] = "#";
        else if (!Text(row, 4).empty() && Text(row, 5) == "0") pieces[12] = "$";
        pieces[15] = "10D";
        lines.push_back(Join(pieces));
    }
    return lines;
}

std::vector<std::string> AllergyLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT ien, allergen, severity, reactions FROM allergy WHERE dfn = ?1 ORDER BY allergen, ien", {dfn}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3));
    // An empty list is never sent. A row in allergy_assessment tells "asked, none known" from "not
    // asked yet", and both lines have an empty first piece because there is no record behind them
    // to open.
    if (lines.empty())
        lines.push_back(store.QueryValue("SELECT 1 FROM allergy_assessment WHERE dfn = ?1", {dfn})
                            ? "^No Known Allergies"
                            : "^No Allergy Assessment");
    return lines;
}

// Kinds other than "C" and "W" fall through to the directive, so a new kind in the posting table
// needs its own line here or it will be shown as one.
const char* PostingName(const std::string& kind) {
    if (kind == "C") return "CRISIS NOTE";
    if (kind == "W") return "CLINICAL WARNING";
    return "ADVANCE DIRECTIVE";
}

std::vector<std::string> PostingLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    // One line stands for all the patient's allergies, however many there are. It comes first and
    // has no IEN, since it points to no document. An assessment without allergies does not produce
    // it.
    if (store.QueryValue("SELECT 1 FROM allergy WHERE dfn = ?1", {dfn})) lines.push_back("^ALLERGIES^");
    // Postings hang on documents, and one whose document is not completed stays out. Within a kind
    // the newest document comes first.
    for (const SqlRow& row :
         store.Query("SELECT d.ien, p.kind, d.written_at, d.title FROM posting p JOIN document d ON d.ien = p.document_ien"
                     " WHERE d.dfn = ?1 AND d.status = 'COMPLETED' ORDER BY p.kind, d.written_at DESC",
                     {dfn}))
        lines.push_back(Text(row, 0) + "^" + PostingName(Text(row, 1)) + "^" + StoreToWQ(Text(row, 2)) + "^" +
                        Text(row, 3));
    return lines;
}

// ID ^ drug ^ sig ^ status ^ "C" for a medication given in a clinic; every status, the chart
// keeps the active ones.
std::vector<std::string> MedicationLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT id, name, sig, status, clinic FROM medication WHERE dfn = ?1"
                                         " ORDER BY name DESC, id",
                                         {dfn}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        (Text(row, 4) == "1" ? "C" : ""));
    return lines;
}

// test ; collected (WQ) ^ test name ^ collected (WQ) ^ value and flag, the latest results first
std::vector<std::string> LabLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    // The limit keeps the 12 latest results and is applied in the query, before WithinCoverRanges
    // looks at the dates. A day range can therefore shorten this list but not bring in older
    // results.
    for (const SqlRow& row : store.Query(
             "SELECT r.test, t.name, r.collected, r.value, r.flag FROM lab_result r JOIN lab_test t ON t.ien = r.test"
             " WHERE r.dfn = ?1 AND r.section = 'CH' ORDER BY r.collected DESC, t.name LIMIT 12",
             {dfn})) {
        // The collected time goes out twice: in the ID, which LabDetail splits at ";", and as
        // piece 3, which WithinCoverRanges compares. Test 5 at time T with value 98 and flag H
        // gives "5;T^name^T^98 H".
        const std::string wq = StoreToWQ(Text(row, 2));
        std::string value = Text(row, 3);
        if (!Text(row, 4).empty()) value += " " + Text(row, 4);
        lines.push_back(Text(row, 0) + ";" + wq + "^" + Text(row, 1) + "^" + wq + "^" + value);
    }
    return lines;
}

// Code is the key in vital_measurement and goes out as piece 1; Shown is the label in piece 2.
struct VitalName {
    const char* Code;
    const char* Shown;
};
// The order of this table is the order of the lines on the panel. A code that is stored but not
// listed here is not shown.
constexpr VitalName Vitals[] = {{"TMP", "T"},  {"PU", "P"},   {"RS", "R"},   {"BP", "BP"},  {"HT", "HT"},
                                {"WT", "WT"},  {"PN", "PN"},  {"PO2", "PO2"}, {"CVP", "CVP"}, {"CG", "CG"}};

// A measurement that has a unit as the panel shows every one of its kind: to one decimal, so that
// a weight typed as 150 and one kept as 152.0 read alike. Text that is not a number stays.
std::string MeasuredText(const std::string& value) {
    // Text such as "120/80", "-1", "1.2.3" or a lone "." is returned as it stands. The limit of 12
    // characters also bounds the formatted result, which at most gains ".0" and so fits the buffer
    // below with room to spare.
    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(value.begin(), value.end(), '.') > 1 || value == ".")
        return value;
    char text[32];
    // 150 becomes "150.0" and 98.64 becomes "98.6".
    std::snprintf(text, sizeof text, "%.1f", std::strtod(value.c_str(), nullptr));
    return text;
}

// code ^ vital ^ value and unit ^ taken (WQ): the latest of each vital
std::vector<std::string> VitalLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    for (const VitalName& vital : Vitals) {
        // One query for each code, so that LIMIT 1 picks the latest measurement of that vital and
        // not the latest of the whole patient.
        auto rows = store.Query("SELECT value, unit, taken_at FROM vital_measurement WHERE dfn = ?1 AND code = ?2"
                                " ORDER BY taken_at DESC LIMIT 1",
                                {dfn, std::string(vital.Code)});
        // A vital that was never taken leaves no line, not an empty one.
        if (rows.empty()) continue;
        std::string value = Text(rows[0], 0);
        // The unit decides the formatting: 150 with unit "lb" reads "150.0 lb", while a value kept
        // without a unit goes out exactly as stored.
        if (!Text(rows[0], 1).empty()) value = MeasuredText(value) + " " + Text(rows[0], 1);
        lines.push_back(std::string(vital.Code) + "^" + vital.Shown + "^" + value + "^" + StoreToWQ(Text(rows[0], 2)));
    }
    return lines;
}

// kind ; IEN ^ WQ date-time ^ location ^ what, the oldest first (the panel turns them round)
std::vector<std::string> VisitLines(Store& store, std::int64_t dfn) {
    std::vector<std::string> lines;
    // Three tables feed one list, and their IENs can coincide, so the kind letter is part of the
    // ID: "A;5" and "V;5" are different visits. An appointment with a blank status is shown as
    // scheduled, and an encounter without a location row falls back to the outside location's
    // text.
    for (const SqlRow& row : store.Query(
             "SELECT kind, ien, at, place, what FROM ("
             " SELECT 'A' AS kind, a.ien AS ien, a.at AS at, l.name AS place,"
             "  CASE a.status WHEN '' THEN 'SCHEDULED APPOINTMENT' ELSE a.status END AS what"
             "  FROM appointment a JOIN location l ON l.ien = a.clinic_ien WHERE a.dfn = ?1"
             " UNION ALL SELECT 'V', v.ien, v.visit_at, COALESCE(l.name, v.outside_location), 'VISIT'"
             "  FROM encounter_visit v LEFT JOIN location l ON l.ien = v.location_ien WHERE v.dfn = ?1"
             " UNION ALL SELECT 'I', d.ien, d.admitted_at, l.name, 'ADMISSION'"
             "  FROM admission d JOIN location l ON l.ien = d.ward_ien WHERE d.dfn = ?1)"
             " ORDER BY at, kind, ien",
             {dfn}))
        lines.push_back(Text(row, 0) + ";" + Text(row, 1) + "^" + StoreToWQ(Text(row, 2)) + "^" + Text(row, 3) +
                        "^" + Text(row, 4));
    return lines;
}

// ---- the reminders, from the reminder area's own procedures ---------------------------------

Reply RunProcedure(const RpcTable& table, const std::string& name, std::vector<Param> params, Session& session,
                   Store& store) {
    // The procedure is looked up by name at the time of the call, so the area that owns it may be
    // registered before or after this one. A missing one turns into a ParamError that carries the
    // name.
    auto procedure = table.Get(name);
    if (!procedure) throw ParamError(name + " is not answered by this host.");
    return procedure->Run(Request{.Name = name, .Version = "", .Params = std::move(params)}, session, store);
}

Param Literal(std::string value) { return Param{.Type = ParamType::Literal, .Value = std::move(value), .List = {}}; }

// The cover-sheet reminders at the location with their evaluations.
std::vector<std::string> EvaluatedReminders(const RpcTable& table, Session& session, Store& store,
                                            std::int64_t dfn, const std::string& location) {
    // Two calls are chained: the first lists the reminders for patient and location, the second
    // evaluates the IENs taken from piece 1 of those lines.
    Reply listed = RunProcedure(table, "QBQQKYJW REMINDERS UNEVALUATED", {Literal(std::to_string(dfn)), Literal(location)},
                                session, store);
    // An error reply of an inner procedure is raised again as an exception; otherwise its text
    // would be read as reminder lines.
    if (listed.IsError) throw ParamError(listed.Body);
    // The list entries are numbered from "1" in the order of the first reply. Lines with an empty
    // first piece are passed over and use up no number.
    Param list{.Type = ParamType::List, .Value = "", .List = {}};
    for (const std::string& line : TextLines(listed.Body))
        if (!Piece(line, '^', 1).empty())
            list.List.emplace_back(std::to_string(list.List.size() + 1), Piece(line, '^', 1));
    // Without reminders the evaluation is not called at all.
    if (list.List.empty()) return {};
    Reply evaluated =
        RunProcedure(table, "QBQQKYJW REMINDER EVALUATION", {Literal(std::to_string(dfn)), list}, session, store);
    if (evaluated.IsError) throw ParamError(evaluated.Body);
    // the reply's closing line break is no evaluation: no empty item goes out for it
    std::vector<std::string> lines = TextLines(evaluated.Body);
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

// The due reminders for a chart without interactive reminders: IEN ^ name ^ due (WQ) ^ last.
std::vector<std::string> DueReminders(const RpcTable& table, Session& session, Store& store, std::int64_t dfn) {
    // The location is passed as empty, so the due list does not depend on where the user is. Piece
    // 6 is the evaluation's status, and "1" means due; the first four pieces of such a line are
    // kept and the others are dropped.
    std::vector<std::string> lines;
    for (const std::string& line : EvaluatedReminders(table, session, store, dfn, ""))
        if (Piece(line, '^', 6) == "1")
            lines.push_back(Piece(line, '^', 1) + "^" + Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + "^" +
                            Piece(line, '^', 4));
    return lines;
}

// Without the newer cover-sheet list, the reminders the user chose in Tools > Options (else the
// site's choice) in their order; without any choice, all of them.
std::vector<std::string> InUsersReminderOrder(Store& store, const Session& session, std::vector<std::string> lines) {
    // This switch is read at system level, unlike the choice below, which is looked up through the
    // entities of the user and division. When it is on, the lines pass unchanged.
    if (ParamValue(store, {"SYS"}, "QBQQKY NEW COVER SHEET ACTIVE").value_or("0") == "1") return lines;
    const std::vector<ParamInstance> chosen =
        ParamList(store, ParamEntities(SessionUser(session), session.Division), "QBWTPP COVER REMINDERS");
    if (chosen.empty()) return lines;
    std::vector<std::string> ordered;
    // The outer loop runs over the choice, which is what sets the order: with 7 and 3 chosen and
    // lines for 3, 5 and 7, the result is 7, 3. A chosen reminder that has no line adds nothing,
    // so the result can be empty.
    for (const ParamInstance& item : chosen)
        for (const std::string& line : lines)
            if (Piece(line, '^', 1) == item.Value) ordered.push_back(line);
    return ordered;
}

// ---- start, poll and stop -------------------------------------------------------------------

struct Panel {
    // The whole "^" line as the table keeps it: piece 1 is the section ID, piece 16 the detail
    // procedure that SectionItems puts on its items.
    std::string Definition;
    bool Background = false;
};

// The order by seq matters twice: it orders the foreground IDs that Start returns and decides
// which sections fall into which poll. Start and Poll read the table afresh, so a change to it
// takes effect even for a job already running.
std::vector<Panel> Panels(Store& store) {
    std::vector<Panel> panels;
    for (const SqlRow& row : store.Query("SELECT definition, background FROM cover_panel ORDER BY seq"))
        panels.push_back({Text(row, 0), Text(row, 1) == "1"});
    return panels;
}

// Lists the sections that can be assembled in the background, with the heading each gets in a poll
// reply. An ID added here needs a branch in SectionItems too, or its heading goes out without
// items. The map is built once, at the first call.
const std::map<std::string, std::string>& SectionCodes() {
    static const std::map<std::string, std::string> codes = {{"10", "PROB"}, {"30", "CWAD"}, {"40", "MEDS"},
                                                             {"50", "RMND"}, {"60", "LABS"}, {"70", "VITL"},
                                                             {"80", "VSIT"}};
    return codes;
}

// The skip list has the form "10;30;", with ";" after each ID. A match counts at the start or
// right after a ";", so ID "10" is not found inside "110;" but is found in "110;10;". A last ID
// without its ";" is not recognised.
bool Skipped(const std::string& skip, const std::string& id) {
    const std::string wanted = id + ";";
    for (size_t at = skip.find(wanted); at != std::string::npos; at = skip.find(wanted, at + 1))
        if (at == 0 || skip[at - 1] == ';') return true;
    return false;
}

void RequireWorkstation(const Request& request) {
    // The handle is part of the key of a job, and the test takes capital letters alone: "00A1B2C3"
    // passes, "00a1b2c3" does not.
    const std::string handle = OptionalLiteral(request, 2);
    if (handle.size() != 8 || !std::all_of(handle.begin(), handle.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        }))
        throw ParamError(request.Name + ": the window handle must be 8 hexadecimal digits.");
}

Reply Start(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // This stands ahead of CoverPatient so that an unknown DFN gets an empty reply without
    // reaching the access check. No job is stored for it either, and Poll answers such a DFN with
    // "~Done=1".
    if (UnknownPatient(request, store)) return Reply::Text("");
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    RequireWorkstation(request);
    const std::int64_t location = OptionalNumberParam(request, 3);
    const std::string skip = OptionalLiteral(request, 4);
    const bool interactive = OptionalLiteral(request, 5) == "1";
    std::string foreground;
    bool waiting = false;
    for (const Panel& panel : Panels(store)) {
        const std::string id = Piece(panel.Definition, '^', 1);
        if (Skipped(skip, id)) continue;
        // A panel goes to the background when it is flagged so and SectionCodes knows its ID. A
        // flagged panel with another ID is given back as foreground, because Poll would have no
        // heading for it.
        if (panel.Background && SectionCodes().count(id)) waiting = true;
        else foreground += id + ";";
    }
    // The old job for the same patient, workstation and window goes first, even when no new one
    // follows. A restart thus begins again at the first half instead of going on with an earlier
    // count.
    store.Execute("DELETE FROM cover_job WHERE dfn = ?1 AND address = ?2 AND handle = ?3",
                  {dfn, OptionalLiteral(request, 1), OptionalLiteral(request, 2)});
    // The job keeps the request's choices (skip list, interactive, location), since a poll sends
    // just the patient, address and handle. The column polls is left to the table's default; Poll
    // adds one and takes 1 for the first poll, so it relies on that default being 0.
    if (waiting)
        store.Execute("INSERT INTO cover_job (dfn, address, handle, skip, interactive, location, started_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {dfn, OptionalLiteral(request, 1), OptionalLiteral(request, 2), skip,
                       static_cast<std::int64_t>(interactive), location, StoreTime(clock.Now())});
    // IDs 20 and 90 would go out as "20;90;", the same form that the skip list takes.
    return Reply::Text(foreground);
}

// The lab days and visit range the user (else the site) chose in Tools > Options: labs collected
// within the days back for the patient's kind of stay, visits within the days around today.
// Without a choice anywhere the panels show all they have.
std::vector<std::string> WithinCoverRanges(Store& store, const Session& session, std::int64_t dfn, const std::string& id,
                                           std::vector<std::string> lines, const HostNow& clock) {
    const std::vector<std::string> entities = ParamEntities(SessionUser(session), session.Division);
    // Times are compared as numbers. An empty time counts as 0, earlier than a real date, so an
    // undated line drops out as soon as a range applies.
    auto wq = [](const std::string& text) { return text.empty() ? 0.0 : std::atof(text.c_str()); };
    const LocalTime today = clock.Today();
    double from = 0, to = 0;
    int piece = 0;
    if (id == "60") {
        auto days = ParamValue(store, entities, "QBWTPP COVER LAB DAYS");
        if (!days) return lines;
        // An admission without a discharge makes the patient an inpatient.
        const bool inpatient =
            store.QueryValue("SELECT ien FROM admission WHERE dfn = ?1 AND discharged_at IS NULL", {dfn}).has_value();
        // The parameter holds inpatient days ^ outpatient days. With "3^90" an outpatient's labs
        // go back 90 days and an inpatient's 3. A missing piece reads as 0, which leaves today's
        // results.
        const int back = std::atoi(Piece(*days, '^', inpatient ? 1 : 2).c_str());
        from = wq(WQText(AddDays(today, -back)));
        // The upper limit is tomorrow and is itself excluded, so results from the whole of today
        // are kept.
        to = wq(WQText(AddDays(today, 1)));
        piece = 3;
    } else if (id == "80") {
        auto range = ParamValue(store, entities, "QBWTPP COVER VISIT RANGE");
        if (!range) return lines;
        // Takes the number behind the "T": "T-365" gives -365, "T+30" gives 30, and a bare "T"
        // gives 0.
        auto offset = [](const std::string& relative) { return std::atoi(Piece(relative, 'T', 2).c_str()); };
        from = wq(WQText(AddDays(today, offset(Piece(*range, '^', 1)))));
        // One day is added because the limit is excluded below: with "T+30" the limit is today
        // plus 31, and visits at whatever hour of the thirtieth day still count.
        to = wq(WQText(AddDays(today, offset(Piece(*range, '^', 2)) + 1)));
        piece = 2;
    } else {
        return lines;
    }
    // The range includes its start and excludes its end. The piece number differs because the time
    // is piece 3 of a lab line and piece 2 of a visit line.
    std::erase_if(lines, [&](const std::string& line) {
        const double at = wq(Piece(line, '^', piece));
        return at < from || at >= to;
    });
    return lines;
}

std::vector<std::string> SectionItems(const RpcTable& table, Session& session, Store& store, std::int64_t dfn,
                                      const std::string& definition, bool interactive,
                                      const std::string& location, const HostNow& clock) {
    // The ID selects the list maker; one without a branch yields no items. The order of steps
    // matters: ranges are applied to the lines as made, then the detail procedure is added.
    const std::string id = Piece(definition, '^', 1);
    std::vector<std::string> lines;
    if (id == "10") lines = ProblemLines(store, dfn);
    else if (id == "30") lines = PostingLines(store, dfn);
    else if (id == "40") lines = MedicationLines(store, dfn);
    // the reminders of the job's location, which the chart evaluates at too
    else if (id == "50") lines = interactive ? EvaluatedReminders(table, session, store, dfn, location) : DueReminders(table, session, store, dfn);
    else if (id == "60") lines = LabLines(store, dfn);
    else if (id == "70") lines = VitalLines(store, dfn);
    else if (id == "80") lines = VisitLines(store, dfn);
    lines = WithinCoverRanges(store, session, dfn, id, std::move(lines), clock);
    // background items carry their detail procedure themselves
    const std::string detail = Piece(definition, '^', 16);
    // Reminder lines go out as they are, without a detail procedure.
    if (!detail.empty() && id != "50")
        for (std::string& line : lines) {
            std::vector<std::string> pieces;
            // Lines are padded to at least 12 pieces and longer ones keep their length. A visit
            // line of 4 pieces gets blanks in 5 to 11 and the procedure in 12; a problem line
            // keeps its 17, with the inactive mark in 13 and "10D" in 16 untouched.
            for (int p = 1; p <= std::max(12, static_cast<int>(std::count(line.begin(), line.end(), '^')) + 1); ++p)
                pieces.push_back(Piece(line, '^', p));
            pieces[11] = detail;
            line = Join(pieces);
        }
    return lines;
}

// The first poll hands out the first half of the background sections, the second the rest and
// "~Done=1"; a poll without a job (stopped, or never started) is done at once.
Reply Poll(const RpcTable& table, const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (UnknownPatient(request, store)) return Reply::Lines({"~Done=1"});
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    RequireWorkstation(request);
    const std::string address = OptionalLiteral(request, 1), handle = OptionalLiteral(request, 2);
    auto job = store.Query("SELECT skip, interactive, polls, location FROM cover_job"
                           " WHERE dfn = ?1 AND address = ?2 AND handle = ?3",
                           {dfn, address, handle});
    if (job.empty()) return Reply::Lines({"~Done=1"});
    const std::string skip = Text(job[0], 0);
    const bool interactive = Text(job[0], 1) == "1";
    // The number of this poll, counted from 1; the stored value is the number of polls already
    // answered.
    const int polls = std::stoi(Text(job[0], 2)) + 1;
    const std::string location = Text(job[0], 3);
    std::vector<std::string> background;
    for (const Panel& panel : Panels(store)) {
        // The same three tests as in Start, turned round: what Start did not return as foreground
        // and the skip list does not name is assembled here. The two must be changed together, or
        // a section is sent twice or not at all.
        const std::string id = Piece(panel.Definition, '^', 1);
        if (panel.Background && SectionCodes().count(id) && !Skipped(skip, id)) background.push_back(panel.Definition);
    }
    // The first half is rounded up: 7 sections split into 4 and 3. A single section goes out with
    // the first poll, and the second then brings just "~Done=1".
    const size_t half = (background.size() + 1) / 2;
    const size_t from = polls == 1 ? 0 : half, to = polls == 1 ? half : background.size();
    std::vector<std::string> lines;
    for (size_t i = from; i < to; ++i) {
        // Headings start with "~" and items with "i", which is how a reader tells them apart. A
        // section without items still sends its heading. The lookup with at() cannot fail, since
        // the loop above let in known IDs alone.
        lines.push_back("~" + SectionCodes().at(Piece(background[i], '^', 1)));
        for (const std::string& item : SectionItems(table, session, store, dfn, background[i], interactive, location, clock))
            lines.push_back("i" + item);
    }
    // The job is changed after the sections have been assembled. If one of them throws, for
    // instance because a reminder procedure is missing, the count stays as it was and the next
    // poll tries the same half again.
    if (polls >= 2) {
        lines.push_back("~Done=1");
        store.Execute("DELETE FROM cover_job WHERE dfn = ?1 AND address = ?2 AND handle = ?3", {dfn, address, handle});
    } else {
        store.Execute("UPDATE cover_job SET polls = ?4 WHERE dfn = ?1 AND address = ?2 AND handle = ?3",
                      {dfn, address, handle, static_cast<std::int64_t>(polls)});
    }
    return Reply::Lines(lines);
}

Reply Stop(const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (UnknownPatient(request, store)) return Reply::Text("1");
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    RequireWorkstation(request);
    // Nothing else has to be halted: the sections are assembled inside Poll, so removing the row
    // ends the job. The reply is "1" whether or not there was a row.
    store.Execute("DELETE FROM cover_job WHERE dfn = ?1 AND address = ?2 AND handle = ?3",
                  {dfn, OptionalLiteral(request, 1), OptionalLiteral(request, 2)});
    return Reply::Text("1");
}

// The definitions are the same for all patients, so no DFN is read and no chart access is checked.
Reply Definitions(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const Panel& panel : Panels(store)) lines.push_back(panel.Definition);
    return Reply::Lines(lines);
}

// ---- the foreground lists and the details ---------------------------------------------------

using ListMaker = std::vector<std::string> (*)(Store&, std::int64_t);

Handler PanelList(const std::shared_ptr<HostNow>& clock, ListMaker make) {
    // The clock is captured as a shared pointer by value, which keeps it alive as long as the
    // handler. CoverPatient runs as an argument, so the patient is checked before the list maker
    // starts.
    return [make, clock](const Request& request, Session& session, Store& store) {
        return Reply::Lines(make(store, CoverPatient(request, 0, store, session, *clock)));
    };
}

// Uses the same ranges as the background sections, so a panel fetched on its own agrees with one
// from a poll. The ID is kept as a bare pointer, so it must outlive the handler, as a string
// literal does.
Handler RangedPanelList(const std::shared_ptr<HostNow>& clock, ListMaker make, const char* id) {
    return [make, clock, id](const Request& request, Session& session, Store& store) {
        const std::int64_t dfn = CoverPatient(request, 0, store, session, *clock);
        return Reply::Lines(WithinCoverRanges(store, session, dfn, id, make(store, dfn), *clock));
    };
}

Reply ProblemList(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    const std::string status = OptionalLiteral(request, 1);
    // This list holds active problems alone. A request for another status gets an empty reply, so
    // that active ones are not passed off as something else.
    if (!status.empty() && status != "A") return Reply::Lines({});
    std::vector<std::string> lines = ProblemLines(store, dfn);
    return Reply::Lines(lines);
}

Reply ProblemDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    const std::int64_t ien = NumberParam(request, 1);
    // The DFN is part of the condition, so the IEN of another patient's problem gives the error
    // below instead of the record. The status is not, so an inactive problem can be opened here
    // although the list leaves it out.
    auto rows = store.Query("SELECT narrative, icd_code, icd_active, sct_code, sct_active, status, COALESCE(onset, '')"
                            " FROM problem WHERE ien = ?1 AND dfn = ?2",
                            {ien, dfn});
    if (rows.empty()) throw ParamError(request.Name + ": the patient has no problem " + std::to_string(ien) + ".");
    const SqlRow& row = rows[0];
    return Reply::Lines({"       Problem: " + Text(row, 0),
                         "     ICD-10-CM: " + Text(row, 1) + (Text(row, 2) == "0" ? " (INACTIVE CODE)" : ""),
                         "     SNOMED CT: " + Text(row, 3) + (Text(row, 4) == "0" ? " (INACTIVE CODE)" : ""),
                         "        Status: " + std::string(Text(row, 5) == "A" ? "ACTIVE" : "INACTIVE"),
                         "         Onset: " + (Text(row, 6).empty() ? std::string("UNKNOWN") : ShownStoreTime(Text(row, 6)))});
}

Reply MedicationDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    const std::string id = OptionalLiteral(request, 1);
    // The stored ID is put in capitals before the comparison but the parameter is not changed
    // here, so it has to arrive in capitals to match.
    auto rows = store.Query("SELECT name, sig, status, clinic, COALESCE(started_at, ''), COALESCE(stop_at, ''),"
                            " prescriber FROM medication WHERE dfn = ?1 AND upper(id) = ?2",
                            {dfn, id});
    if (rows.empty()) throw ParamError(request.Name + ": the patient has no medication " + id + ".");
    const SqlRow& row = rows[0];
    // The part behind ";" tells the kind: "45;I" is inpatient and other endings count as
    // outpatient. An "N;" in the ID overrides both further down, so "45N;O" shows as outside.
    const std::string kind = Piece(id, ';', 2) == "I" ? "INPATIENT" : "OUTPATIENT";
    return Reply::Lines({"    Medication: " + Text(row, 0),
                         "      Schedule: " + Text(row, 1),
                         "        Status: " + Text(row, 2),
                         "          Kind: " + std::string(id.find("N;") != std::string::npos ? "OUTSIDE (NON-LOCAL)" : kind) +
                             (Text(row, 3) == "1" ? ", GIVEN IN CLINIC" : ""),
                         "         Start: " + ShownStoreTime(Text(row, 4)),
                         "          Stop: " + ShownStoreTime(Text(row, 5)),
                         "    Prescriber: " + Text(row, 6)});
}

// "test ; collected" of a lab line
Reply LabDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    // The ID is the third parameter; the second is not looked at.
    const std::string id = OptionalLiteral(request, 2);
    const std::string test = Piece(id, ';', 1);
    auto collected = ParseWQ(Piece(id, ';', 2));
    if (!IsWholeNumber(test) || test.empty() || !collected) throw ParamError(request.Name + ": no lab result " + id + ".");
    // Just the first 16 characters of the two times are compared. In a time written as YYYY-MM-DD
    // HH:MM:SS that leaves out the seconds, so an ID whose time is cut to the minute still finds
    // its result.
    auto rows = store.Query("SELECT t.name, r.value, r.flag, t.units, t.low, t.high, r.accession, r.comment, r.collected"
                            " FROM lab_result r JOIN lab_test t ON t.ien = r.test"
                            " WHERE r.dfn = ?1 AND r.test = ?2 AND substr(r.collected, 1, 16) = substr(?3, 1, 16)",
                            {dfn, std::stoll(test), StoreTime(*collected)});
    if (rows.empty()) throw ParamError(request.Name + ": no lab result " + id + ".");
    const SqlRow& row = rows[0];
    std::vector<std::string> lines = {"          Test: " + Text(row, 0),
                                      "     Collected: " + ShownStoreTime(Text(row, 8)),
                                      "     Accession: " + Text(row, 6),
                                      "        Result: " + Text(row, 1) + " " + Text(row, 3) +
                                          (Text(row, 2).empty() ? "" : "  " + Text(row, 2)),
                                      "   Ref. range: " + Text(row, 4) + "-" + Text(row, 5)};
    // The comment line is left out when there is none, unlike the accession, which keeps its label
    // even when blank.
    if (!Text(row, 7).empty()) lines.push_back("       Comment: " + Text(row, 7));
    return Reply::Lines(lines);
}

// "kind ; IEN" of a visit line
Reply VisitDetail(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    const std::string id = OptionalLiteral(request, 2);
    // The list is built again and searched by ID, so the detail shows the same text as the panel.
    // No range is applied, and a visit outside the user's chosen days can be opened too.
    for (const std::string& line : VisitLines(store, dfn))
        if (Piece(line, '^', 1) == id) {
            // A time that cannot be read is shown as it came rather than raising an error.
            auto at = ParseWQ(Piece(line, '^', 2));
            return Reply::Lines({"          Date: " + (at ? ShownStoreTime(StoreTime(*at)) : Piece(line, '^', 2)),
                                 "      Location: " + Piece(line, '^', 3),
                                 "          Kind: " + Piece(line, '^', 4)});
        }
    throw ParamError(request.Name + ": the patient has no visit " + id + ".");
}

// A record the host does not keep has no insurance or portal data either.
Reply Indicator(const char* kind, const Request& request, Session& session, Store& store, const HostNow& clock) {
    if (UnknownPatient(request, store)) return Reply::Text("0");
    const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
    auto rows = store.Query("SELECT caption, hint FROM patient_indicator WHERE dfn = ?1 AND kind = ?2",
                            {dfn, std::string(kind)});
    // "0" stands for no indicator, the same answer as for an unknown patient; otherwise the reply
    // is caption ^ hint.
    if (rows.empty()) return Reply::Text("0");
    return Reply::Text(Text(rows[0], 0) + "^" + Text(rows[0], 1));
}

// The two procedures differ in nothing but the kind they look up in patient_indicator.
Reply Insurance(const Request& r, Session& s, Store& st, const HostNow& c) { return Indicator("QZA", r, s, st, c); }
Reply Portal(const Request& r, Session& s, Store& st, const HostNow& c) { return Indicator("TKQ", r, s, st, c); }

}  // namespace

void RegisterCoverProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    // For handlers that call other procedures by name and so need the table itself. It is captured
    // by reference and must outlive the handlers stored in it; the clock is copied as a shared
    // pointer, so the local chart object may go.
    auto withTable = [&table, clock = chart.Clock()](auto handler) -> Handler {
        return [&table, clock, handler](const Request& request, Session& session, Store& store) {
            return handler(table, request, session, store, *clock);
        };
    };
    chart("QBWCV1 COVERSHEET LIST", Definitions);
    chart("QBWCV START", chart.Dated(Start));
    chart("QBWCV POLL", withTable(Poll));
    chart("QBWCV STOP", chart.Dated(Stop));
    chart("QBQQPL LIST", chart.Dated(ProblemList));
    chart("QBQQPL DETAIL", chart.Dated(ProblemDetail));
    chart("QBWCV ALLERGIES", PanelList(chart.Clock(), AllergyLines));
    chart("QBWCV MEDS", PanelList(chart.Clock(), MedicationLines));
    chart("QBWXZ DETAIL", chart.Dated(MedicationDetail));
    // The ID chooses the branch in WithinCoverRanges and has to fit the list maker beside it: "60"
    // reads the time from piece 3, "80" from piece 2.
    chart("QBWCV LABS", RangedPanelList(chart.Clock(), LabLines, "60"));
    chart("QBWCV LAB DETAIL", chart.Dated(LabDetail));
    chart("QBWCV VITALS", PanelList(chart.Clock(), VitalLines));
    chart("QBWCV VISITS", RangedPanelList(chart.Clock(), VisitLines, "80"));
    chart("QBWCV VISIT DETAIL", chart.Dated(VisitDetail));
    chart("QBQZA QZA", chart.Dated(Insurance));
    chart("QBWTKQ TKQ", chart.Dated(Portal));
    // the reminder area may answer the reminder detail itself; it is not taken from it
    if (!table.Get("QBQQKYJW REMINDER DETAIL"))
        chart("QBQQKYJW REMINDER DETAIL",
              withTable([](const RpcTable& t, const Request& request, Session& session, Store& store,
                           const HostNow& clock) {
                  // Registered just when no such procedure is in the table yet. The test runs at
                  // registration, so the reminder area has to be registered earlier for its own
                  // version to stay in place.
                  const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
                  const std::string ien = std::to_string(NumberParam(request, 1));
                  // The evaluation procedure takes a list, so a single reminder is sent as a list
                  // with one entry under key "1".
                  Param list{.Type = ParamType::List, .Value = "", .List = {{"1", ien}}};
                  Reply evaluated = RunProcedure(t, "QBQQKYJW REMINDER EVALUATION", {Literal(std::to_string(dfn)), list},
                                                 session, store);
                  const std::vector<std::string> lines = TextLines(evaluated.Body);
                  // Unlike EvaluatedReminders, this does not pass on the inner error text: an
                  // error and an empty reply both read as "there is no reminder".
                  if (evaluated.IsError || lines.empty()) throw ParamError(request.Name + ": there is no reminder " + ien + ".");
                  static const std::map<std::string, std::string> statuses = {
                      {"0", "RESOLVED"}, {"1", "DUE NOW"}, {"2", "NOT APPLICABLE"}, {"3", "ERROR"}, {"4", "CNBD"}};
                  const std::string& line = lines.front();
                  // A date that is empty or unreadable shows as "--", as for a reminder that was
                  // never done.
                  auto date = [](const std::string& wq) {
                      auto time = ParseWQ(wq);
                      return time ? ShownStoreTime(StoreTime(*time)) : std::string("--");
                  };
                  // A code missing from the map is shown as it is: "1" reads "DUE NOW", while "7"
                  // would read "7".
                  const auto status = statuses.find(Piece(line, '^', 6));
                  return Reply::Lines({"      Reminder: " + Piece(line, '^', 2),
                                       "        Status: " + (status == statuses.end() ? Piece(line, '^', 6) : status->second),
                                       "      Due date: " + date(Piece(line, '^', 3)),
                                       "    Last done: " + date(Piece(line, '^', 4))});
              }));
    chart("QBQQKYJW REMINDERS APPLICABLE",
          withTable([](const RpcTable& t, const Request& request, Session& session, Store& store, const HostNow& clock) {
              const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
              // Sends the evaluations whatever their status, at the location in the second
              // parameter.
              return Reply::Lines(EvaluatedReminders(t, session, store, dfn, OptionalLiteral(request, 1)));
          }));
    chart("QBQQKY REMINDERS LIST",
          withTable([](const RpcTable& t, const Request& request, Session& session, Store& store, const HostNow& clock) {
              const std::int64_t dfn = CoverPatient(request, 0, store, session, clock);
              // Narrows twice: first to the due reminders, then to the user's choice and its
              // order. A chosen reminder that is not due therefore does not appear.
              return Reply::Lines(InUsersReminderOrder(store, session, DueReminders(t, session, store, dfn)));
          }));
}

}  // namespace devserver
