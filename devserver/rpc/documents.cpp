// What the session's unsigned-work list needs of documents: the consult a document answers, and
// giving up the user's edit lock on it.
#include "devserver/rpc/SessionArea.h"

namespace devserver {
namespace {

using namespace area;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

struct DocumentRow {
    std::int64_t Ien = 0;
    std::int64_t Dfn = 0;
    std::int64_t LockedBy = 0;
    std::string LockedByName{};
    std::int64_t Consult = 0;
};

DocumentRow DocumentParam(const Request& request, Store& store) {
    std::int64_t ien = NumberParam(request, 0);
    std::vector<SqlRow> rows = store.Query(
        "SELECT d.ien, d.dfn, COALESCE(d.locked_by, 0), COALESCE(u.name, ''), COALESCE(d.consult_ien, 0)"
        " FROM document d LEFT JOIN user_account u ON u.ien = d.locked_by WHERE d.ien = ?1",
        {ien});
    if (rows.empty()) throw ParamError(request.Name + ": there is no document " + std::to_string(ien) + ".");
    const SqlRow& r = rows[0];
    return {std::stoll(Text(r, 0)), std::stoll(Text(r, 1)), std::stoll(Text(r, 2)), Text(r, 3),
            std::stoll(Text(r, 4))};
}

// "1" when the user holds no lock on the document any more; another user's lock stays his.
Reply UnlockRecord(const Request& request, Session& session, Store& store) {
    DocumentRow document = DocumentParam(request, store);
    if (document.LockedBy != 0 && document.LockedBy != SessionUser(session))
        return Reply::Text("0^The document is being edited by " + document.LockedByName + ".");
    store.Execute("UPDATE document SET locked_by = NULL WHERE ien = ?1 AND locked_by = ?2",
                  {document.Ien, SessionUser(session)});
    return Reply::Text("1");
}

// The consult request the document answers as "ien;KJY(123,", or empty when it answers none.
Reply GetRequest(const Request& request, Session& session, Store& store, const HostNow& clock) {
    DocumentRow document = DocumentParam(request, store);
    RequireChartAccess(store, session, document.Dfn, clock);
    return Reply::Text(document.Consult ? std::to_string(document.Consult) + ";KJY(123," : "");
}

}  // namespace

void RegisterDocumentProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("DNX UNLOCK RECORD", UnlockRecord);
    chart("DNX GET REQUEST", chart.Dated(GetRequest));
}

}  // namespace devserver
