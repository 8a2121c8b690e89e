// The blood bank ordering procedures: its diagnostic tests and components, the patient's blood
// bank record cut into sections (blood type, specimen, recent type and screen orders, surgeries
// with their most units, urgencies, modifiers, reasons), the lab results that go with a component,
// and the site's switches of the order dialog.
#include <algorithm>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

// A NULL column reads as an empty string. The index must lie within the SELECT's columns, as it is
// not checked.
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// A list that was not sent counts as empty, so LatestResults then finds no rows; a parameter of
// another type is an error.
std::vector<std::string> ListValues(const Request& request, size_t index) {
    std::vector<std::string> values;
    if (index >= request.Params.size()) return values;
    if (request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    for (const auto& [subscript, value] : request.Params[index].List) values.push_back(value);
    return values;
}

// Data lines belong to the last "~" line before them. BloodBankRecord writes every header even
// when nothing follows, so a client can tell an empty section by its header alone.
void Section(std::vector<std::string>& lines, const std::string& name) { lines.push_back("~" + name); }

Reply ItemsOfKind(Store& store, const char* kind) {
    std::vector<std::string> lines;
    // The name comes from the orderable item, and the inner join leaves out a blood bank item
    // whose orderable does not exist. Items with equal seq are sorted by name.
    for (const SqlRow& row : store.Query("SELECT o.ien, o.name FROM bb_item b JOIN orderable_item o ON o.ien = b.orderable_ien"
                                         " WHERE b.kind = ?1 ORDER BY b.seq, o.name",
                                         {std::string(kind)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply DiagnosticTests(const Request&, Session&, Store& store) { return ItemsOfKind(store, "t"); }
Reply Components(const Request&, Session&, Store& store) { return ItemsOfKind(store, "c"); }

// The fallback serves twice: when the setting is absent and when its value is no whole number.
// With fallback "0", a setting of "yes" is reported as "0".
Reply SettingNumber(Store& store, const char* name, const char* fallback) {
    const std::string value = store.Setting(name, fallback);
    return Reply::Text(IsWholeNumber(value) ? value : fallback);
}

Reply TestsPanelFirst(const Request&, Session&, Store& store) { return SettingNumber(store, "bb tests panel first", "0"); }
Reply NoDefaultCollectionTime(const Request&, Session&, Store& store) {
    return SettingNumber(store, "bb no default collection time", "0");
}
Reply NursingAdministration(const Request&, Session&, Store& store) {
    return SettingNumber(store, "bb nursing administration order", "0");
}
// Reports the same setting that DaysBack uses to limit the TNS ORDERS section. The default of 3
// stands in both places and must be changed in both.
Reply TypeAndScreenDays(const Request&, Session&, Store& store) { return SettingNumber(store, "bb type and screen days", "3"); }

// (name): "t" for a diagnostic test, "c" for a component, empty for any other name.
Reply Subtype(const Request& request, Session&, Store& store) {
    // Both sides go through upper, so the case of the name does not matter. The join restricts the
    // match to blood bank items, which is why another orderable's name gives an empty reply.
    return Reply::Text(store.QueryValue("SELECT b.kind FROM bb_item b JOIN orderable_item o ON o.ien = b.orderable_ien"
                                        " WHERE upper(o.name) = upper(?1)",
                                        {OptionalLiteral(request, 0)})
                           .value_or(""));
}

int DaysBack(Store& store) {
    const std::string days = store.Setting("bb type and screen days", "3");
    return IsWholeNumber(days) ? std::stoi(days) : 3;
}

// (DFN, location): the patient's record in sections.
Reply BloodBankRecord(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    // Comes before the first query, so nothing of the record is read for a user who may not open
    // the chart.
    RequireChartAccess(store, session, dfn, clock);
    // Taken once, so the specimen's validity and the order window below are measured from the same
    // moment.
    const LocalTime now = clock.Now();
    const std::string name = store.QueryValue("SELECT name FROM patient WHERE dfn = ?1", {dfn}).value_or("");
    std::vector<SqlRow> type = store.Query("SELECT abo, rh, antibody_screen FROM bb_patient WHERE dfn = ?1", {dfn});
    // Gives at most one row: of the specimens still good, the one that lasts longest. One whose
    // time ends exactly now is already left out.
    std::vector<SqlRow> specimen = store.Query(
        "SELECT good_until, uid FROM bb_specimen WHERE dfn = ?1 AND good_until > ?2 ORDER BY good_until DESC LIMIT 1",
        {dfn, StoreTime(now)});
    // The orderable's number, used twice: to find the recent orders and to tell the client which
    // item it is.
    const std::string typeTest = store.Setting("bb type and screen test", "");
    std::vector<std::string> lines;

    // Text for the reader. The specimen and blood type come again in SPECIMEN and ABORH in a form
    // for the program.
    Section(lines, "INFO");
    lines.push_back("iBlood bank record of " + name);
    if (type.empty()) {
        lines.push_back("iABO group and Rh type: not on record");
    } else {
        lines.push_back("iABO group: " + Col(type[0], 0) + "   Rh: " + Col(type[0], 1));
        if (!Col(type[0], 2).empty()) lines.push_back("iAntibody screen: " + Col(type[0], 2));
    }
    if (specimen.empty()) lines.push_back("iNo specimen in the blood bank");
    else lines.push_back("iSpecimen " + Col(specimen[0], 1) + " good until " + ShownStoreTime(Col(specimen[0], 0)));

    // The last piece is "1" or empty here, unlike SPECIMENS, where it is "1" or "0".
    Section(lines, "SURGERIES");
    for (const SqlRow& row : store.Query("SELECT ien, name, no_blood FROM bb_surgery ORDER BY name"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + (Col(row, 2) == "1" ? "1" : ""));
    Section(lines, "URGENCIES");
    for (const SqlRow& row : store.Query("SELECT ien, name FROM bb_urgency ORDER BY seq, name"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1));
    Section(lines, "TNS ORDERS");
    // Guards the std::stoll below: without a numeric setting the section stays empty instead of
    // the whole reply failing.
    if (IsWholeNumber(typeTest))
        for (const SqlRow& row : store.Query(
                 "SELECT entered_at, status FROM order_entry WHERE dfn = ?1 AND orderable_ien = ?2 AND entered_at >= ?3"
                 " AND status NOT IN ('DISCONTINUED', 'CANCELLED') ORDER BY entered_at DESC",
                 {dfn, std::stoll(typeTest), StoreTime(AddDays(now, -DaysBack(store)))}))
            lines.push_back("i" + ShownStoreTime(Col(row, 0)) + "  TYPE AND SCREEN  " + Col(row, 1));
    // Modifiers and reasons share one table and are told apart by kind alone.
    Section(lines, "MODIFIERS");
    for (const SqlRow& row : store.Query("SELECT name FROM bb_choice WHERE kind = 'MODIFIER' ORDER BY seq"))
        lines.push_back("i" + Col(row, 0));
    Section(lines, "REASONS");
    for (const SqlRow& row : store.Query("SELECT name FROM bb_choice WHERE kind = 'REASON' ORDER BY seq"))
        lines.push_back("i" + Col(row, 0));
    // Lists components only, each with whether it needs a specimen.
    Section(lines, "SPECIMENS");
    for (const SqlRow& row : store.Query("SELECT orderable_ien, needs_specimen FROM bb_item WHERE kind = 'c' ORDER BY seq"))
        lines.push_back("i" + Col(row, 0) + "^" + (Col(row, 1) == "1" ? "1" : "0"));
    Section(lines, "TYPE AND SCREEN");
    if (!typeTest.empty()) lines.push_back("i" + typeTest);
    // Just one item can be named here; if several are marked as needing a comment, the lowest seq
    // wins.
    Section(lines, "OTHER");
    if (std::optional<std::string> other =
            store.QueryValue("SELECT orderable_ien FROM bb_item WHERE needs_comment = 1 ORDER BY seq LIMIT 1"))
        lines.push_back("i" + *other);
    // The same row as in INFO, but with the time in WQ form and placed first. Without a valid
    // specimen only the header is sent.
    Section(lines, "SPECIMEN");
    if (!specimen.empty()) lines.push_back("i" + StoreToWQ(Col(specimen[0], 0)) + "^" + Col(specimen[0], 1));
    // The second piece is deliberately kept empty: component 12 with lab test 34 gives "i12^^34".
    // Dropping a "^" would shift the test's position.
    Section(lines, "TESTS");
    for (const SqlRow& row : store.Query("SELECT component_ien, lab_test_ien FROM bb_result_test ORDER BY component_ien,"
                                         " lab_test_ien"))
        lines.push_back("i" + Col(row, 0) + "^^" + Col(row, 1));
    // The surgery is given by name, not by number, after an empty second piece: 4 units of
    // component 12 for HIP gives "i12^^HIP^4". A limit whose surgery does not exist is dropped by
    // the join.
    Section(lines, "MSBOS");
    for (const SqlRow& row : store.Query("SELECT m.component_ien, s.name, m.max_units FROM bb_msbos m"
                                         " JOIN bb_surgery s ON s.ien = m.surgery_ien ORDER BY m.component_ien, s.name"))
        lines.push_back("i" + Col(row, 0) + "^^" + Col(row, 1) + "^" + Col(row, 2));
    Section(lines, "ABORH");
    // Blood group A with Rh POSITIVE gives "iA POS".
    if (!type.empty()) lines.push_back("i" + Col(type[0], 0) + " " + (Col(type[0], 1) == "POSITIVE" ? "POS" : "NEG"));
    return Reply::Lines(lines);
}

// The patient's latest results of the lab tests named in the list: name, value, units, when.
std::vector<SqlRow> LatestResults(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<SqlRow> rows;
    // Rows follow the order of the list. A test without results adds no row, so the rows cannot be
    // matched to the list by position; a test listed twice appears twice.
    for (const std::string& id : ListValues(request, 1)) {
        // One bad ID refuses the whole request, and the check also keeps text without a number
        // away from std::stoll.
        if (!IsWholeNumber(id)) throw ParamError(request.Name + ": " + id + " is no lab test.");
        // Both callers read these columns by number: 0 name, 1 value, 2 units, 3 collected, 4
        // flag. A change in their order must be made in ResultsShown and ResultsRaw too.
        std::vector<SqlRow> latest = store.Query(
            "SELECT t.name, r.value, t.units, r.collected, r.flag FROM lab_result r JOIN lab_test t ON t.ien = r.test"
            " WHERE r.dfn = ?1 AND r.test = ?2 ORDER BY r.collected DESC LIMIT 1",
            {dfn, std::stoll(id)});
        rows.insert(rows.end(), latest.begin(), latest.end());
    }
    return rows;
}

Reply ResultsShown(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> lines;
    for (const SqlRow& row : LatestResults(request, session, store, clock)) {
        std::string name = Col(row, 0);
        // Pads to 20 characters; taking the larger size keeps resize from cutting a longer name,
        // which pushes the rest to the right instead.
        name.resize(std::max<size_t>(name.size(), 20), ' ');
        // The flag stands between value and units when there is one: "9.1 L g/dL", otherwise "9.1
        // g/dL". Padded to 16 below, it puts the time at offset 38 (20 + 1 + 16 + 1) if neither
        // column overflows.
        std::string value = Col(row, 1) + (Col(row, 4).empty() ? "" : " " + Col(row, 4)) + " " + Col(row, 2);
        value.resize(std::max<size_t>(value.size(), 16), ' ');
        lines.push_back(name + " " + value + " " + ShownStoreTime(Col(row, 3)));
    }
    return Reply::Lines(lines);
}

// name^value^units^collected (WQ) of each.
Reply ResultsRaw(const Request& request, Session& session, Store& store, const HostNow& clock) {
    // Sends the same rows as ResultsShown, unpadded and without the flag.
    std::vector<std::string> lines;
    for (const SqlRow& row : LatestResults(request, session, store, clock))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + StoreToWQ(Col(row, 3)));
    return Reply::Lines(lines);
}

}  // namespace

void RegisterBloodBankProcedures(RpcTable& table, const HostOptions& options) {
    // Handlers with a clock parameter are wrapped by chart.Dated: the record for its validity
    // limits, the result lists for the access check.
    ChartProcedures chart(table, options);
    chart("QBWDXKW3 SWPANEL", TestsPanelFirst);
    chart("QBWDXKW3 DIAGORD", DiagnosticTests);
    chart("QBWDXKW COMPORD", Components);
    chart("QBWDXKW GETALL", chart.Dated(BloodBankRecord));
    chart("QBWDXKW RESULTS", chart.Dated(ResultsShown));
    chart("QBWDXKW RAW", chart.Dated(ResultsRaw));
    chart("QBWDXKW SUBCHK", Subtype);
    chart("QBWDXKW KWTNS", TypeAndScreenDays);
    chart("QBWDXKW NURSADMN", NursingAdministration);
    chart("QBWDXKW3 COLLTIM", NoDefaultCollectionTime);
}

}  // namespace devserver
