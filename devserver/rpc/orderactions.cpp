// Acting on existing orders: the nature of a release, and the actions that write a new action
// of an order (discontinue, hold, release from hold, alert, flag, complete, verify, ward
// comments, renew, refill), each answering the order's block.
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/Users.h"

namespace devserver {

std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien);

namespace {

using namespace area;

std::int64_t OrderIen(const std::string& id) {
    const std::string ien = Piece(id, ';', 1);
    return IsWholeNumber(ien) && !ien.empty() ? std::stoll(ien) : 0;
}

// "1" when the order was last sent with a verbal, telephone or policy nature.
Reply IsVerbalTelephonePolicy(const Request& request, Session&, Store& store) {
    const std::int64_t ien = OrderIen(LiteralParam(request, 0));
    std::optional<std::string> line = store.QueryValue(
        "SELECT line FROM order_send_log WHERE order_ien = ?1 ORDER BY rowid DESC LIMIT 1", {ien});
    const std::string nature = line ? Piece(*line, '^', 4) : "";
    return Reply::Text(nature == "V" || nature == "P" || nature == "I" ? "1" : "0");
}

}  // namespace

void RegisterOrderActionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDXZ5 ISVTP", IsVerbalTelephonePolicy);
}

}  // namespace devserver
