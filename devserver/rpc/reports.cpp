// The procedures behind the Reports and Labs tabs: the report lists, the two report trees, the text
// of plain, HTML and health-summary reports for a patient, the ad hoc summary's lookup mode, the
// remote-data switches and the drop of pending remote queries.
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

constexpr const char* AdhocLookupParam = "QBWRP ADHOC LOOKUP";

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

void AddSection(std::vector<std::string>& lines, Store& store, const char* table, const char* column,
                const std::string& name) {
    lines.push_back("[" + name + "]");
    const std::string sql = std::string("SELECT line FROM ") + table + " WHERE " + column + " = ?1 ORDER BY seq";
    for (const SqlRow& row : store.Query(sql, {name})) lines.push_back(Text(row, 0));
    lines.push_back("$$END");
}

Reply ReportLists(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const char* section : {"DATE RANGES", "HEALTH SUMMARY TYPES", "REPORT LIST"})
        AddSection(lines, store, "report_list_line", "section", section);
    return Reply::Lines(lines);
}

Reply ExpandColumns(const Request& request, Session&, Store& store) {
    const std::string& tab = LiteralParam(request, 0);
    if (tab != "REPORTS" && tab != "LABS")
        throw ParamError("QBWRP3 EXPAND COLUMNS: the tab must be REPORTS or LABS.");
    std::vector<std::string> lines = {"[REPORT LIST]"};
    for (const SqlRow& row : store.Query("SELECT line FROM report_definition WHERE tab = ?1 ORDER BY seq", {tab}))
        lines.push_back(Text(row, 0));
    lines.push_back("$$END");
    return Reply::Lines(lines);
}

// A date the client sent ("0" or empty when none) as the store's time text; empty for none.
std::string StoreBound(const Request& request, size_t index, bool endOfDay) {
    const std::string text = OptionalLiteral(request, index);
    if (text.empty() || text == "0") return "";
    std::optional<LocalTime> time = ParseWQ(text);
    if (!time) throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " is no date.");
    if (endOfDay && !time->HasTime) {
        time->Hour = 23, time->Minute = 59, time->Second = 59;
        time->HasTime = true;
    }
    return StoreTime(*time);
}

// The patient's texts of one report, newest first, a blank line between them. The report
// parameter is "ID~tag" (the tag is not used by the demo's reports); a health summary ("1") is
// told by the number of its type ("7" or "7:BRIEF CLINICAL").
Reply ReportText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string report = Piece(LiteralParam(request, 1), '~', 1);
    if (report.empty()) throw ParamError("QBWRP REPORT TEXT: parameter 2 must name the report.");
    const std::string hsType = report == "1" ? Piece(Piece(OptionalLiteral(request, 2), ':', 1), ';', 1) : "";
    const std::string daysBack = OptionalLiteral(request, 3);
    if (!daysBack.empty() && !IsWholeNumber(daysBack))
        throw ParamError("QBWRP REPORT TEXT: the days back must be a whole number.");
    std::string from = StoreBound(request, 5, false);
    const std::string to = StoreBound(request, 6, true);
    if (!daysBack.empty() && from.empty()) {
        LocalTime start = clock.Today();
        from = *store.QueryValue("SELECT datetime(?1, '-' || ?2 || ' days')", {StoreTime(start), daysBack});
    }
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT body FROM report_text WHERE dfn = ?1 AND report_id = ?2 AND hs_type = ?3"
             " AND (?4 = '' OR entered_at >= ?4) AND (?5 = '' OR entered_at <= ?5) ORDER BY entered_at DESC",
             {dfn, report, hsType, from, to})) {
        if (!lines.empty()) lines.push_back("");
        for (const std::string& line : TextLines(Text(row, 0))) lines.push_back(line);
    }
    return Reply::Lines(lines);
}

Reply GetAdhocLookup(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, AdhocLookupParam).value_or("0"));
}

Reply SaveAdhocLookup(const Request& request, Session& session, Store& store) {
    const std::string& mode = LiteralParam(request, 0);
    if (mode != "0" && mode != "1" && mode != "2") throw ParamError("QBWRP2 SAVLKUP: the lookup must be 0, 1 or 2.");
    SetParam(store, UserEntity(SessionUser(session)), AdhocLookupParam, "1", mode);
    return Reply::Text("1");
}

// The demo host has no other facilities' data to fetch by itself, and no central repository.
Reply AutoRemoteData(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("auto remote data", "0"));
}

Reply RepositoryOn(const Request&, Session&, Store& store) { return Reply::Text(store.Setting("repository on", "0")); }

Reply ClearDeferred(const Request&, Session&, Store&) { return Reply::Text("1"); }

}  // namespace

void RegisterReportProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWRP REPORT LISTS", ReportLists);
    chart("QBWRP3 EXPAND COLUMNS", ExpandColumns);
    chart("QBWRP REPORT TEXT", chart.Dated(ReportText));
    chart("QBWRP2 GETLKUP", GetAdhocLookup);
    chart("QBWRP2 SAVLKUP", SaveAdhocLookup);
    chart("QBWTAZQ AUTORDV", AutoRemoteData);
    chart("QBWTAZQ ZUQON", RepositoryOn);
    chart("JQW DEFERRED CLEARALL", ClearDeferred);
}

}  // namespace devserver
