// A user's personal quick orders: the name proposed for the answers' fingerprint and the common
// order list of a display group, read and replaced as a whole.
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// (fingerprint): the name of the user's quick order with those answers, '' when none.
Reply QuickName(const Request& request, Session& session, Store& store) {
    const std::string crc = LiteralParam(request, 0);
    return Reply::Text(store.QueryValue("SELECT name FROM quick_order WHERE owner_ien = ?1 AND crc = ?2 AND crc <> ''"
                                        " ORDER BY ien DESC LIMIT 1",
                                        {SessionUser(session), crc})
                           .value_or(""));
}

// (display group): "IEN^name" per entry of the user's list, in its order. (short name, "Q"): the
// site's and the user's quick orders of the group named so, as "Q" and the IEN, "^" and the name.
Reply QuickList(const Request& request, Session& session, Store& store) {
    std::vector<std::string> lines;
    const std::string given = OptionalLiteral(request, 0);
    if (!given.empty() && !IsWholeNumber(given)) {
        for (const SqlRow& row : store.Query("SELECT q.ien, q.name FROM quick_order q JOIN display_group g"
                                             " ON g.ien = q.dgroup_ien WHERE g.short_name = ?1"
                                             " AND q.owner_ien IN (0, ?2) ORDER BY upper(q.name), q.ien",
                                             {given, SessionUser(session)}))
            lines.push_back((OptionalLiteral(request, 1) == "Q" ? "Q" : "") + Col(row, 0) + "^" + Col(row, 1));
        return Reply::Lines(lines);
    }
    const std::int64_t group = NumberParam(request, 0);
    for (const SqlRow& row : store.Query("SELECT q.ien, q.name FROM quick_list_entry e JOIN quick_order q"
                                         " ON q.ien = e.quick_ien WHERE e.user_ien = ?1 AND e.dgroup_ien = ?2"
                                         " ORDER BY e.seq",
                                         {SessionUser(session), group}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// (display group, list of "IEN^name"): the user's list becomes these entries in this order; a
// name given renames the user's own quick order. Entries that are not the user's are refused.
Reply PutQuickList(const Request& request, Session& session, Store& store) {
    const std::int64_t group = NumberParam(request, 0);
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 2 must be a list.");
    const std::int64_t user = SessionUser(session);
    Store::Transaction transaction(store);
    store.Execute("DELETE FROM quick_list_entry WHERE user_ien = ?1 AND dgroup_ien = ?2", {user, group});
    std::int64_t seq = 0;
    for (const auto& [subscript, value] : request.Params[1].List) {
        const std::string ienText = Piece(value, '^', 1);
        if (!IsWholeNumber(ienText) || ienText.empty() || ienText.size() > 15)
            throw ParamError(request.Name + ": \"" + value + "\" is not a quick order.");
        const std::int64_t ien = std::stoll(ienText);
        if (!store.QueryValue("SELECT 1 FROM quick_order WHERE ien = ?1 AND owner_ien = ?2", {ien, user}))
            throw ParamError(request.Name + ": quick order " + ienText + " is not on the user's list.");
        const std::string name = Piece(value, '^', 2);
        if (!name.empty()) store.Execute("UPDATE quick_order SET name = ?1 WHERE ien = ?2", {name, ien});
        store.Execute("INSERT INTO quick_list_entry (user_ien, dgroup_ien, seq, quick_ien) VALUES (?1, ?2, ?3, ?4)",
                      {user, group, ++seq, ien});
    }
    transaction.Commit();
    return Reply::Text("1");
}

}  // namespace

void RegisterQuickOrderProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDXQ GETQNAM", QuickName);
    chart("QBWDXQ GETQLST", QuickList);
    chart("QBWDXQ PUTQLST", PutQuickList);
}

}  // namespace devserver
