// The patient notifications of the session area: a patient's pending alerts page by page (every
// recipient's, each marked when it is the user's own), an alert's description, and the patient's
// signed notes of a title that a note alert may have addended.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

constexpr std::int64_t NotificationPageSize = 20;
// The site's note titles: a list parameter whose instances are the titles' numbers.
constexpr const char* NoteTitleParam = "QB NOTE TITLE";

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// "MM/DD/YYYY@HH:MM" of a store time.
std::string AlertTime(const std::string& storeTime) {
    if (storeTime.size() < 16) return storeTime;
    return storeTime.substr(5, 2) + "/" + storeTime.substr(8, 2) + "/" + storeTime.substr(0, 4) + "@" +
           storeTime.substr(11, 5);
}

// One line per alert of the page, newest first: info ^ patient ^ location ^ urgency ^ time ^
// message ^ forwarded by ^ XQAID ^ removable ^ comment ^ "1" when the alert is the user's own.
// An alert is listed while one of its recipients still has it before them, not deferred or
// deferred to a time that has come; it is the user's own while it is before the user.
std::vector<std::string> PageLines(Store& store, std::int64_t user, std::int64_t dfn, std::int64_t page,
                                   const std::string& now) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT a.info_only, p.name, substr(p.name, 1, 1) || substr(p.ssn, 6, 4), a.location, a.urgency,"
             " a.created_at, a.message, a.xqaid, a.removable, f.name, mine.forwarded_at, mine.comment,"
             " mine.user_ien IS NOT NULL AND (mine.deferred_until IS NULL OR mine.deferred_until <= ?5)"
             " FROM alert a JOIN patient p ON p.dfn = a.dfn"
             " LEFT JOIN alert_recipient mine ON mine.xqaid = a.xqaid AND mine.user_ien = ?1"
             " LEFT JOIN user_account f ON f.ien = mine.forwarded_by"
             " WHERE a.dfn = ?2 AND EXISTS (SELECT 1 FROM alert_recipient r WHERE r.xqaid = a.xqaid"
             " AND (r.deferred_until IS NULL OR r.deferred_until <= ?5))"
             " ORDER BY a.created_at DESC, a.xqaid LIMIT ?3 OFFSET ?4",
             {user, dfn, NotificationPageSize, (page - 1) * NotificationPageSize, now})) {
        const bool mine = Text(row, 12) == "1";
        std::string forwarded = mine && row[9] ? Text(row, 9) + " " + AlertTime(Text(row, 10)) : "";
        lines.push_back(std::string(Text(row, 0) == "1" ? "I" : "") + "^" + Text(row, 1) + " (" + Text(row, 2) + ")^" +
                        Text(row, 3) + "^" + Text(row, 4) + "^" + AlertTime(Text(row, 5)) + "^" + Text(row, 6) + "^" +
                        forwarded + "^" + Text(row, 7) + "^" + Text(row, 8) + "^" + (mine ? Text(row, 11) : "") +
                        "^" + (mine ? "1" : "0"));
    }
    return lines;
}

// Line 1: alert count ^ page count; then the page's alerts. A page past the last holds none.
Reply NotificationPage(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    std::int64_t page = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    const std::string now = StoreTime(clock.Now());
    std::int64_t count = std::stoll(
        store
            .QueryValue("SELECT COUNT(*) FROM alert a WHERE a.dfn = ?1 AND EXISTS (SELECT 1 FROM alert_recipient r"
                        " WHERE r.xqaid = a.xqaid AND (r.deferred_until IS NULL OR r.deferred_until <= ?2))",
                        {dfn, now})
            .value_or("0"));
    std::int64_t pages = std::max<std::int64_t>(1, (count + NotificationPageSize - 1) / NotificationPageSize);
    std::vector<std::string> lines = PageLines(store, SessionUser(session), dfn, page, now);
    lines.insert(lines.begin(), std::to_string(count) + "^" + std::to_string(pages));
    return Reply::Lines(lines);
}

// What the alert is about, for the user's own alert.
Reply AlertDescription(const Request& request, Session& session, Store& store) {
    const std::string& xqaid = LiteralParam(request, 0);
    if (xqaid.empty()) throw ParamError("QBB3UTL GET DESCRIPTION: the alert identifier is empty.");
    std::vector<SqlRow> rows = store.Query(
        "SELECT a.message, COALESCE(p.name || ' (' || substr(p.name, 1, 1) || substr(p.ssn, 6, 4) || ')', ''),"
        " a.urgency, a.location, a.created_at, f.name FROM alert a"
        " JOIN alert_recipient r ON r.xqaid = a.xqaid AND r.user_ien = ?2"
        " LEFT JOIN patient p ON p.dfn = a.dfn LEFT JOIN user_account f ON f.ien = r.forwarded_by"
        " WHERE a.xqaid = ?1",
        {xqaid, SessionUser(session)});
    if (rows.empty()) throw ParamError("QBB3UTL GET DESCRIPTION: the user has no such alert.");
    const SqlRow& r = rows[0];
    std::vector<std::string> lines = {Text(r, 0), "", "Patient:  " + Text(r, 1), "Urgency:  " + Text(r, 2)};
    if (!Text(r, 3).empty()) lines.push_back("Location: " + Text(r, 3));
    lines.push_back("Sent:     " + AlertTime(Text(r, 4)));
    if (r[5]) lines.push_back("Forwarded by: " + Text(r, 5));
    return Reply::Lines(lines);
}

// Line 1: the number of notes. Then IEN ^ title ^ date of each signed progress note of the
// patient with the title, newest first: only a signed note takes an addendum.
Reply ExistingNotes(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t titleIen = NumberParam(request, 0);
    std::int64_t dfn = NumberParam(request, 1);
    RequireChartAccess(store, session, dfn, clock);
    std::optional<std::string> title = store.QueryValue(
        "SELECT value FROM parameter WHERE entity = 'SYS' AND name = ?1 AND instance = ?2",
        {NoteTitleParam, std::to_string(titleIen)});
    if (!title) throw ParamError("QBB3UTL GET EXISTING NOTES: there is no note title " + std::to_string(titleIen) + ".");
    std::vector<std::string> notes;
    for (const SqlRow& row : store.Query(
             "SELECT ien, title, written_at FROM document WHERE dfn = ?1 AND kind = 10 AND status = 'COMPLETED'"
             " AND upper(title) = upper(?2) ORDER BY written_at DESC, ien DESC",
             {dfn, *title}))
        notes.push_back(Text(row, 0) + "^" + Text(row, 1) + "^" + AlertTime(Text(row, 2)));
    notes.insert(notes.begin(), std::to_string(notes.size()));
    return Reply::Lines(notes);
}

}  // namespace

void RegisterNotificationProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBB3UTL NOTIFPG", chart.Dated(NotificationPage));
    chart("QBB3UTL GET DESCRIPTION", AlertDescription);
    chart("QBB3UTL GET EXISTING NOTES", chart.Dated(ExistingNotes));
}

}  // namespace devserver
