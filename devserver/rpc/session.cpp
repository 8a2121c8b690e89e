// The session area's procedures: the electronic signature check.
#include <algorithm>

#include "devserver/rpc/Areas.h"
#include "devserver/store/Users.h"

namespace devserver {
namespace {

constexpr const char* ChartContext = "QB ZELT GUI CHART";

// The literal is the signature code scrambled; "1" when it is the signed-on user's code.
Reply ValidSig(const Request& request, Session& session, Store& store) {
    std::optional<std::string> code = Descramble(LiteralParam(request, 0));
    if (!code) throw ParamError("QBWU VALIDSIG: the code was not sent scrambled.");
    bool valid = SignatureCodeMatches(store, std::stoll(session.User), *code);
    std::fill(code->begin(), code->end(), '\0');
    return Reply::Text(valid ? "1" : "0");
}

}  // namespace

void RegisterSessionProcedures(RpcTable& table) {
    table.Register({.Name = "QBWU VALIDSIG", .Run = ValidSig, .Context = ChartContext,
                    .SecretParams = {0}});
}

}  // namespace devserver
