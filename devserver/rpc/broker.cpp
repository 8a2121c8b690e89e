// The broker's own procedures: keep-alive, application context and the broker information.
#include "devserver/rpc/Areas.h"
#include "devserver/store/Store.h"

namespace devserver {
namespace {

Reply ImHere(const Request&, Session&, Store&) { return Reply::Text("1"); }

// The literal is the context name scrambled. "1": the context is current; "0": no such context;
// a user without the right gets the error text the client looks for.
Reply CreateContext(const Request& request, Session& session, Store& store) {
    const std::string& scrambled = LiteralParam(request, 0);
    // whatever happens next, a failed switch leaves no context, as the client then believes
    session.Context.clear();
    std::optional<std::string> name = Descramble(scrambled);
    if (!name) return Reply::Error("JQW CREATE CONTEXT: the context name was not sent scrambled.");
    if (name->empty()) return Reply::Text("1");
    if (!store.QueryValue("SELECT 1 FROM app_context WHERE name = ?1", {*name}))
        return Reply::Text("0");
    if (!store.QueryValue("SELECT 1 FROM user_context WHERE user_ien = ?1 AND context = ?2",
                          {session.User, *name}))
        return Reply::Error("The user does not have access to option \"" + *name + "\".");
    session.Context = *name;
    return Reply::Text("1");
}

// First line: the host's time-out in seconds, from which the client paces its keep-alive.
Reply GetBrokerInfo(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("broker timeout", "180"));
}

}  // namespace

void RegisterBrokerProcedures(RpcTable& table) {
    table.Register({.Name = "JQW IM HERE", .Run = ImHere, .BeforeSignOn = true});
    table.Register({.Name = "JQW CREATE CONTEXT", .Run = CreateContext});
    table.Register({.Name = "JQW GET BROKER INFO", .Run = GetBrokerInfo});
}

}  // namespace devserver
