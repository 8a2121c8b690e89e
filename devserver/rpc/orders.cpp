// What the session's unsigned-work list needs of orders: the patient's other unsigned orders, an
// order's text, whether it is a controlled substance, and giving up the user's lock on it.
#include <algorithm>

#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

struct OrderRow {
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    std::int64_t LockedBy = 0;
    std::string LockedByName{};
    bool Controlled = false;
    std::string Text{};
};

// An order ID is "ien;action" or the IEN alone; the order must exist.
OrderRow OrderParam(const Request& request, size_t index, Store& store) {
    const std::string& id = LiteralParam(request, index);
    std::string ien = Piece(id, ';', 1), action = id.find(';') == std::string::npos ? "" : Piece(id, ';', 2);
    if (!IsWholeNumber(ien) || (id.find(';') != std::string::npos && !IsWholeNumber(action)))
        throw ParamError(request.Name + ": \"" + id + "\" is not an order ID.");
    std::vector<SqlRow> rows = store.Query(
        "SELECT o.ien, o.dfn, COALESCE(o.locked_by, 0), COALESCE(u.name, ''), o.controlled, o.text"
        " FROM order_entry o LEFT JOIN user_account u ON u.ien = o.locked_by WHERE o.ien = ?1",
        {std::stoll(ien)});
    if (rows.empty()) throw ParamError(request.Name + ": there is no order " + id + ".");
    const SqlRow& r = rows[0];
    return {std::stoll(Text(r, 0)), std::stoll(Text(r, 1)), std::stoll(Text(r, 2)), Text(r, 3), Text(r, 4) == "1",
            Text(r, 5)};
}

// The patient's unsigned orders but those the client already lists (subscripts of the list
// parameter, each ID in double quotes; "0" stands for none): ID ^ entered by ^ display group ^
// discontinue ^ delayed.
Reply UnsignedOrders(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::int64_t> have;
    if (request.Params.size() > 1) {
        if (request.Params[1].Type != ParamType::List)
            throw ParamError("QBWOR UNSIGN: parameter 2 must be a list of the orders already listed.");
        for (const auto& [subscript, value] : request.Params[1].List) {
            std::string id = subscript;
            if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
            if (id == "0" || id.empty()) continue;
            std::string ien = Piece(id, ';', 1);
            if (!IsWholeNumber(ien)) throw ParamError("QBWOR UNSIGN: \"" + id + "\" is not an order ID.");
            have.push_back(std::stoll(ien));
        }
    }
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(
             "SELECT ien, action, COALESCE(entered_by, ''), display_group, discontinue, delayed FROM order_entry"
             " WHERE dfn = ?1 AND status = 'UNSIGNED' ORDER BY entered_at, ien",
             {dfn})) {
        std::int64_t ien = std::stoll(Text(row, 0));
        if (std::find(have.begin(), have.end(), ien) != have.end()) continue;
        lines.push_back(Text(row, 0) + ";" + Text(row, 1) + "^" + Text(row, 2) + "^" + Text(row, 3) + "^" +
                        Text(row, 4) + "^" + Text(row, 5));
    }
    return Reply::Lines(lines);
}

Reply OrderText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    OrderRow order = OrderParam(request, 0, store);
    RequireChartAccess(store, session, order.Dfn, clock);
    return Reply::Lines(TextLines(order.Text));
}

Reply ControlledValue(const Request& request, Session&, Store& store) {
    return Reply::Text(OrderParam(request, 0, store).Controlled ? "1" : "0");
}

// "1" when the user holds no lock on the order any more; a lock another user holds stays his.
Reply UnlockOrder(const Request& request, Session& session, Store& store) {
    OrderRow order = OrderParam(request, 0, store);
    if (order.LockedBy != 0 && order.LockedBy != SessionUser(session))
        return Reply::Text("0^The order is locked by " + order.LockedByName + ".");
    store.Execute("UPDATE order_entry SET locked_by = NULL WHERE ien = ?1 AND locked_by = ?2",
                  {order.Ien, SessionUser(session)});
    return Reply::Text("1");
}

}  // namespace

void RegisterOrderProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWOR UNSIGN", chart.Dated(UnsignedOrders));
    chart("QBWORR GETTXT", chart.Dated(OrderText));
    chart("QBDEA CSVALUE", ControlledValue);
    chart("QBWDX UNLOCK ORDER", UnlockOrder);
}

}  // namespace devserver
