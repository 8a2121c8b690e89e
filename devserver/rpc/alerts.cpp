// The session area's alert procedures: the user's alert list and its sort, each alert's data and
// follow-up text, deleting, forwarding and renewing, and the clean-up calls the chart makes once
// it has dealt with a patient's alerts. Only an alert's recipients may see or change it.
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

constexpr const char* SortParam = "QBWORB SORT METHOD";
constexpr int UnsignedOrders = 12;
constexpr int ExpiringMedication = 47;
constexpr int UnverifiedMedication = 48;
constexpr int UnverifiedOrder = 59;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// "MM/DD/YYYY@HH:MM" of a store time.
std::string AlertTime(const std::string& storeTime) {
    if (storeTime.size() < 16) return storeTime;
    return storeTime.substr(5, 2) + "/" + storeTime.substr(8, 2) + "/" + storeTime.substr(0, 4) + "@" +
           storeTime.substr(11, 5);
}

struct AlertRow {
    std::string Xqaid, Data, Message, Created;
    std::int64_t Dfn = 0;
    int FollowUp = 0;
    bool Removable = false;
    bool InfoOnly = false;
};

// The alert, when the session's user is one of its recipients; else a ParamError.
AlertRow OwnAlert(const Request& request, size_t index, const Session& session, Store& store) {
    const std::string& xqaid = LiteralParam(request, index);
    if (xqaid.empty()) throw ParamError(request.Name + ": the alert identifier is empty.");
    std::vector<SqlRow> rows = store.Query(
        "SELECT a.xqaid, a.data, a.message, a.created_at, COALESCE(a.dfn, 0), a.follow_up, a.removable,"
        " a.info_only"
        " FROM alert a JOIN alert_recipient r ON r.xqaid = a.xqaid WHERE a.xqaid = ?1 AND r.user_ien = ?2",
        {xqaid, SessionUser(session)});
    if (rows.empty()) throw ParamError(request.Name + ": the user has no such alert.");
    const SqlRow& r = rows[0];
    return {Text(r, 0), Text(r, 1), Text(r, 2), Text(r, 3), std::stoll(Text(r, 4)), std::stoi(Text(r, 5)),
            Text(r, 6) == "1", Text(r, 7) == "1"};
}

// One line per alert: info ^ patient ^ location ^ urgency ^ time ^ message ^ forwarded ^ XQAID ^
// removable ^ comment, each forwarded one followed by "Forwarded by: ^ who and when ^ comment".
// An alert the user deferred stays out until its time has come.
Reply FastUser(const Request&, Session& session, Store& store, const HostNow& clock) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT a.info_only, COALESCE(p.name, ''), COALESCE(substr(p.name, 1, 1) || substr(p.ssn, 6, 4), ''),"
             " a.location, a.urgency, a.created_at, a.message, a.xqaid, a.removable, f.name, r.forwarded_at,"
             " r.comment FROM alert_recipient r JOIN alert a ON a.xqaid = r.xqaid"
             " LEFT JOIN patient p ON p.dfn = a.dfn LEFT JOIN user_account f ON f.ien = r.forwarded_by"
             " WHERE r.user_ien = ?1 AND (r.deferred_until IS NULL OR r.deferred_until <= ?2)"
             " ORDER BY a.created_at DESC, a.xqaid",
             {SessionUser(session), StoreTime(clock.Now())})) {
        std::string patient = Text(row, 1).empty() ? "" : Text(row, 1) + " (" + Text(row, 2) + ")";
        lines.push_back(std::string(Text(row, 0) == "1" ? "I" : "") + "^" + patient + "^" + Text(row, 3) + "^" +
                        Text(row, 4) + "^" + AlertTime(Text(row, 5)) + "^" + Text(row, 6) + "^^" + Text(row, 7) + "^" +
                        Text(row, 8) + "^");
        if (row[9])
            lines.push_back("Forwarded by: ^" + Text(row, 9) + " " + AlertTime(Text(row, 10)) + "^" + Text(row, 11));
    }
    return Reply::Lines(lines);
}

Reply GetSort(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, SortParam).value_or(""));
}

Reply SetSort(const Request& request, Session& session, Store& store) {
    const std::string& method = LiteralParam(request, 0);
    const std::string& direction = LiteralParam(request, 1);
    if (method.size() != 1 || std::string("IPLUDMF").find(method) == std::string::npos)
        throw ParamError("QBWORB SETSORT: the sort method is one of I, P, L, U, D, M and F.");
    if (direction != "F" && direction != "R") throw ParamError("QBWORB SETSORT: the direction is F or R.");
    SetParam(store, UserEntity(SessionUser(session)), SortParam, "1", method + "^" + direction);
    return Reply::Text("1");
}

Reply AlertData(const Request& request, Session& session, Store& store) {
    return Reply::Text(OwnAlert(request, 0, session, store).Data);
}

// XQAID ^ DFN ^ the document data "follow-up;document;...", for document alerts. A note written
// as a consult's result is named by its request, "follow-up;request;note": the consults tab opens
// the request and finds the note from the alert's own data.
Reply DocumentAlertInfo(const Request& request, Session& session, Store& store) {
    AlertRow alert = OwnAlert(request, 0, session, store);
    if (alert.Xqaid.rfind("DNX", 0) != 0 || alert.Xqaid.rfind("DNXERR", 0) == 0)
        return Reply::Text(alert.Xqaid + "^^");
    // the document data starts with the follow-up number, which tells the chart where it is processed
    const std::string followUp = std::to_string(alert.FollowUp);
    std::string data = Piece(alert.Data, ';', 1) == followUp ? alert.Data : followUp + ";" + alert.Data;
    const std::string document = Piece(alert.Xqaid, ',', 2);
    if (!document.empty() && document.find_first_not_of("0123456789") == std::string::npos) {
        std::vector<SqlRow> linked = store.Query(
            "SELECT consult_ien FROM document WHERE ien = ?1 AND consult_ien IS NOT NULL", {std::stoll(document)});
        if (!linked.empty()) data = followUp + ";" + Text(linked[0], 0) + ";" + document;
    }
    return Reply::Text(alert.Xqaid + "^" + (alert.Dfn ? std::to_string(alert.Dfn) : "") + "^" + data);
}

// The text behind an information alert of the patient, found by its follow-up code and data.
Reply FollowUpText(const Request& request, Session& session, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    std::int64_t followUp = NumberParam(request, 1, true);
    const std::string data = OptionalLiteral(request, 2);
    std::vector<SqlRow> rows = store.Query(
        "SELECT a.message, a.created_at, COALESCE(p.name, ''), u.name FROM alert a"
        " JOIN alert_recipient r ON r.xqaid = a.xqaid LEFT JOIN patient p ON p.dfn = a.dfn"
        " LEFT JOIN user_account u ON u.ien = CAST(substr(a.xqaid, instr(a.xqaid, ';') + 1) AS INTEGER)"
        " WHERE r.user_ien = ?1 AND a.dfn = ?2 AND a.follow_up = ?3 AND a.data = ?4",
        {SessionUser(session), dfn, followUp, data});
    if (rows.empty()) return Reply::Lines({"No text goes with this alert."});
    std::vector<std::string> lines = {"Patient: " + Text(rows[0], 2), "Sent:    " + AlertTime(Text(rows[0], 1))};
    if (rows[0][3]) lines.push_back("From:    " + Text(rows[0], 3));
    lines.push_back("");
    lines.push_back(Text(rows[0], 0));
    return Reply::Lines(lines);
}

// Without the second parameter the alert is gone for all its recipients; with it true, only for
// this user, which a recipient may do with an alert marked removable or one that only informs.
Reply DeleteAlert(const Request& request, Session& session, Store& store) {
    AlertRow alert = OwnAlert(request, 0, session, store);
    const std::string forUser = OptionalLiteral(request, 1);
    if (forUser == "1" || forUser == "true" || forUser == "TRUE") {
        if (!alert.Removable && !alert.InfoOnly)
            throw ParamError("QBB DELETE ALERT: this alert cannot be removed.");
        store.Execute("DELETE FROM alert_recipient WHERE xqaid = ?1 AND user_ien = ?2", {alert.Xqaid, SessionUser(session)});
    } else {
        store.Execute("DELETE FROM alert WHERE xqaid = ?1", {alert.Xqaid});
    }
    return Reply::Text("1");
}

Reply ForwardAlert(const Request& request, Session& session, Store& store, const HostNow& clock) {
    AlertRow alert = OwnAlert(request, 0, session, store);
    std::int64_t recipient = NumberParam(request, 1);
    const std::string& type = LiteralParam(request, 2);
    const std::string comment = OptionalLiteral(request, 3);
    if (type != "A") throw ParamError("QBB FORWARD ALERT: alerts are forwarded as alerts (type A).");
    if (!store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1 AND inactive = 0", {recipient}))
        throw ParamError("QBB FORWARD ALERT: there is no active person " + std::to_string(recipient) + ".");
    // the comment travels as a piece of the alert list, so it cannot hold the delimiter
    for (char c : comment)
        if (c == '^' || static_cast<unsigned char>(c) < 32)
            throw ParamError("QBB FORWARD ALERT: a comment may not contain \"^\" or control characters.");
    store.Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment) VALUES (?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT (xqaid, user_ien) DO UPDATE SET forwarded_by = excluded.forwarded_by,"
        " forwarded_at = excluded.forwarded_at, comment = excluded.comment",
        {alert.Xqaid, recipient, SessionUser(session), StoreTime(clock.Now()), comment});
    return Reply::Text("1");
}

// Puts the user's alert aside until the WQ time given: "1", or "0^" and why not. Only the user
// himself may defer his alerts, to a time after now and at most fourteen days on.
Reply DeferAlert(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t user = NumberParam(request, 0);
    if (user != SessionUser(session)) return Reply::Text("0^You may defer only your own alerts.");
    AlertRow alert = OwnAlert(request, 1, session, store);
    std::optional<LocalTime> until = ParseWQ(LiteralParam(request, 2));
    if (!until) throw ParamError("QBB3UTL DEFER: the time is no WQ date-time.");
    if (!until->HasTime) until->HasTime = true;   // a date alone is its midnight
    const std::string untilText = StoreTime(*until), nowText = StoreTime(clock.Now());
    if (untilText <= nowText) return Reply::Text("0^The alert can only be deferred to a later time.");
    // counted in days, since the client's limit runs from a moment before the call
    if (DaysBetween(clock.Now(), *until) > 14)
        return Reply::Text("0^An alert can be deferred for two weeks at most.");
    store.Execute("UPDATE alert_recipient SET deferred_until = ?3 WHERE xqaid = ?1 AND user_ien = ?2",
                  {alert.Xqaid, user, untilText});
    return Reply::Text("1");
}

Reply RenewAlert(const Request& request, Session& session, Store& store, const HostNow& clock) {
    AlertRow alert = OwnAlert(request, 0, session, store);
    store.Execute("UPDATE alert SET created_at = ?2 WHERE xqaid = ?1", {alert.Xqaid, StoreTime(clock.Now())});
    return Reply::Text("1");
}

bool HasUnsignedOrders(Store& store, std::int64_t dfn) {
    // a verbal or telephoned order released to its service still owes its signature
    return store.QueryValue("SELECT 1 FROM order_entry WHERE dfn = ?1 AND (status = 'UNSIGNED' OR released_unsigned = 1)",
                            {dfn})
        .has_value();
}

int DeleteOwnAlerts(Store& store, const Session& session, std::int64_t dfn, int followUp) {
    return store.Execute(
        "DELETE FROM alert_recipient WHERE user_ien = ?1 AND xqaid IN"
        " (SELECT xqaid FROM alert WHERE dfn = ?2 AND follow_up = ?3)",
        {SessionUser(session), dfn, static_cast<std::int64_t>(followUp)});
}

// The user's unsigned-order alerts for the patient go once no order of the patient waits.
Reply KillUnsignedAlerts(const Request& request, Session& session, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    if (!HasUnsignedOrders(store, dfn)) DeleteOwnAlerts(store, session, dfn, UnsignedOrders);
    return Reply::Text("1");
}

// "1" when the alert was done with (no order of its patient waits) and so deleted, else "0".
Reply UnsignedFollowUp(const Request& request, Session& session, Store& store) {
    AlertRow alert = OwnAlert(request, 0, session, store);
    if (alert.Dfn == 0 || HasUnsignedOrders(store, alert.Dfn)) return Reply::Text("0");
    store.Execute("DELETE FROM alert_recipient WHERE xqaid = ?1 AND user_ien = ?2", {alert.Xqaid, SessionUser(session)});
    return Reply::Text("1");
}

// This host keeps no medication orders that could still expire, so once the chart has dealt with
// the patient these alerts of the user have nothing left to say.
Reply KillKind(const Request& request, Session& session, Store& store, int followUp) {
    std::int64_t dfn = NumberParam(request, 0);
    DeleteOwnAlerts(store, session, dfn, followUp);
    return Reply::Text("1");
}

// A current order no nurse has verified yet, of the pharmacy's groups when medsOnly.
constexpr const char* UnverifiedOrderWhere =
    " o.ver_nurse = '' AND o.status NOT IN ('DISCONTINUED', 'COMPLETE')"
    " AND COALESCE(o.status_no, 6) IN (5, 6, 8, 9, 11)"
    " AND (?2 = 0 OR COALESCE(o.dgroup_ien, (SELECT g.ien FROM display_group g WHERE g.name = o.display_group)) IN"
    "  (SELECT g.ien FROM display_group g WHERE g.name = 'PHARMACY' OR g.parent_ien ="
    "   (SELECT p.ien FROM display_group p WHERE p.name = 'PHARMACY')))";

// An unverified-order alert goes only once nothing it stands for is left: one naming an order
// stays while that order is unverified, one naming none while any order of its kind is.
void ClearVerified(Store& store, std::int64_t dfn, std::int64_t user, int followUp) {
    const std::int64_t medsOnly = followUp == UnverifiedMedication ? 1 : 0;
    const bool anyLeft =
        store.QueryValue(std::string("SELECT 1 FROM order_entry o WHERE o.dfn = ?1 AND") + UnverifiedOrderWhere,
                         {dfn, medsOnly})
            .has_value();
    for (const SqlRow& row : store.Query(
             "SELECT DISTINCT a.xqaid, a.data FROM alert a JOIN alert_recipient r ON r.xqaid = a.xqaid"
             " WHERE (?1 = 0 OR r.user_ien = ?1) AND a.dfn = ?2 AND a.follow_up = ?3",
             {user, dfn, static_cast<std::int64_t>(followUp)})) {
        const std::string order = Piece(Text(row, 1), ';', 1);
        const bool left =
            IsWholeNumber(order)
                ? store.QueryValue(std::string("SELECT 1 FROM order_entry o WHERE o.ien = ?3 AND o.dfn = ?1 AND") +
                                       UnverifiedOrderWhere,
                                   {dfn, medsOnly, std::stoll(order)})
                      .has_value()
                : anyLeft;
        if (!left)
            store.Execute("DELETE FROM alert_recipient WHERE xqaid = ?1 AND (?2 = 0 OR user_ien = ?2)",
                          {Text(row, 0), user});
    }
}

Reply KillUnverified(const Request& request, Session& session, Store& store, int followUp) {
    ClearVerified(store, NumberParam(request, 0), SessionUser(session), followUp);
    return Reply::Text("1");
}

Reply KillExpiringFlagged(const Request& request, Session& session, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    std::int64_t followUp = NumberParam(request, 1);
    DeleteOwnAlerts(store, session, dfn, static_cast<int>(followUp));
    return Reply::Text("1");
}

// Clears the flag of the orders the alert names (the numbers before ";" in its data), or of every
// flagged order of the patient when it names none.
Reply AutoUnflag(const Request& request, Session& session, Store& store) {
    std::int64_t dfn = NumberParam(request, 0);
    AlertRow alert = OwnAlert(request, 1, session, store);
    if (alert.Dfn != dfn) throw ParamError("QBWORB AUTOUNFLAG ORDERS: the alert is about another patient.");
    std::string order = Piece(alert.Data, ';', 1);
    if (IsWholeNumber(order))
        store.Execute("UPDATE order_entry SET flagged = 0 WHERE ien = ?1 AND dfn = ?2", {std::stoll(order), dfn});
    else
        store.Execute("UPDATE order_entry SET flagged = 0 WHERE dfn = ?1", {dfn});
    return Reply::Text("1");
}

}  // namespace

void area::ClearVerifiedAlerts(Store& store, std::int64_t dfn, std::int64_t user) {
    ClearVerified(store, dfn, user, UnverifiedMedication);
    ClearVerified(store, dfn, user, UnverifiedOrder);
}

void RegisterAlertProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    auto kill = [](int followUp) {
        return [followUp](const Request& request, Session& session, Store& store) {
            return KillKind(request, session, store, followUp);
        };
    };
    chart("QBWORB FASTUSER", chart.Dated(FastUser));
    chart("QBWORB GETSORT", GetSort);
    chart("QBWORB SETSORT", SetSort);
    chart("QBWORB GETDATA", AlertData);
    chart("DNX GET ALERT INFO", DocumentAlertInfo);
    chart("QBWORB TEXT FOLLOWUP", FollowUpText);
    chart("QBB DELETE ALERT", DeleteAlert);
    chart("QBB FORWARD ALERT", chart.Dated(ForwardAlert));
    chart("QBB RENEW ALERT", chart.Dated(RenewAlert));
    chart("QBB3UTL DEFER", chart.Dated(DeferAlert));
    chart("QBWORB KILL UNSIG ORDERS ALERT", KillUnsignedAlerts);
    chart("QBWORB UNSIG ORDERS FOLLOWUP", UnsignedFollowUp);
    chart("QBWORB KILL EXPIR MED ALERT", kill(ExpiringMedication));
    chart("QBWORB KILL EXPIR OI ALERT", KillExpiringFlagged);
    auto killUnverified = [](int followUp) {
        return [followUp](const Request& request, Session& session, Store& store) {
            return KillUnverified(request, session, store, followUp);
        };
    };
    chart("QBWORB KILL UNVER MEDS ALERT", killUnverified(UnverifiedMedication));
    chart("QBWORB KILL UNVER ORDERS ALERT", killUnverified(UnverifiedOrder));
    chart("QBWORB AUTOUNFLAG ORDERS", AutoUnflag);
}

}  // namespace devserver
