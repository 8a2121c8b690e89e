// Dispatch: unknown procedures, the sign-on and context checks, and handlers that fail.
#include "devserver/server/Rpc.h"

#include <gtest/gtest.h>

#include "devserver/store/Store.h"

namespace devserver {
namespace {

// Puts small made-up procedures into an RpcTable and calls Dispatch on it directly, with sessions
// the tests fill in themselves. That way sign-on, context, lookup and failure handling are checked
// without the demo hospital's data. This handler answers with the procedure's name, so a reply
// starting with "ran" proves that the checks let the call through. Handlers get the caller's
// session by reference, and one test relies on that to sign on.
Reply Echo(const Request& request, Session&, Store&) {
    return Reply::Text("ran " + request.Name);
}

// Empty strings carry meaning here: no user is a session not signed on, no procedureContext is a
// procedure that needs none, and no sessionContext is a session that has not created one.
// beforeSignOn lifts the sign-on check but not the context check, as the last case shows.
struct GateCase {
    const char* what;
    bool beforeSignOn;
    std::string procedureContext;
    std::string user;
    std::string sessionContext;
    const char* want;   // the reply body
    bool isError;
};

TEST(Dispatch, ChecksSignOnAndContextAsARealHostDoes) {
    const GateCase cases[] = {
        {"sign-on procedure before sign-on", true, "", "", "", "ran ZZ GATE", false},
        {"ordinary procedure before sign-on", false, "", "", "",
         "Remote procedure \"ZZ GATE\" cannot be run before sign-on.", true},
        {"signed on, any context", false, "", "1201", "", "ran ZZ GATE", false},
        {"context needed, none created", false, "QB ZELT GUI CHART", "1201", "",
         "Remote procedure \"ZZ GATE\" cannot be run before an application context is created.", true},
        {"context needed, another in force", false, "QB ZELT GUI CHART", "1201", "QB OTHER",
         "Remote procedure \"ZZ GATE\" cannot be run in the context \"QB OTHER\".", true},
        {"context needed and in force", false, "QB ZELT GUI CHART", "1201", "QB ZELT GUI CHART",
         "ran ZZ GATE", false},
        {"sign-on procedure still needs its context", true, "QB ZELT GUI CHART", "", "",
         "Remote procedure \"ZZ GATE\" cannot be run before an application context is created.", true},
    };
    Store store;
    for (const GateCase& c : cases) {
        // A new table and session per case, so that no registration or context carries over to the
        // next one.
        RpcTable table;
        table.Register({.Name = "ZZ GATE", .Run = Echo, .Context = c.procedureContext,
                        .BeforeSignOn = c.beforeSignOn});
        Session session;
        session.User = c.user;
        session.Context = c.sessionContext;
        Reply reply = Dispatch(table, {"ZZ GATE", "0", {}}, session, store);
        EXPECT_EQ(reply.Body, c.want) << c.what;
        EXPECT_EQ(reply.IsError, c.isError) << c.what;
    }
}

TEST(Dispatch, UnknownProcedureIsAnErrorReply) {
    RpcTable table;
    Store store;
    Session session;
    // Signed on, so that the reply can be about the missing name and not about the sign-on.
    session.User = "1201";
    Reply reply = Dispatch(table, {"ZZ NOWHERE", "0", {}}, session, store);
    EXPECT_TRUE(reply.IsError);
    EXPECT_EQ(reply.Body, "Remote procedure \"ZZ NOWHERE\" is not registered on this host.");
    // names are exact, as the client sends them
    table.Register({.Name = "ZZ HERE", .Run = Echo, .BeforeSignOn = true});
    // The procedure needs no sign-on and the session has a user, so the different case of the name
    // is what makes this fail.
    EXPECT_TRUE(Dispatch(table, {"zz here", "0", {}}, session, store).IsError);
}

TEST(Dispatch, AFailingHandlerIsAnsweredNeverACrash) {
    RpcTable table;
    table.Register({.Name = "ZZ PARAMS",
                    .Run = [](const Request& request, Session&, Store&) {
                        // The index counts from 0 while the message counts from 1, so index 1 is
                        // reported as parameter 2.
                        return Reply::Text(LiteralParam(request, 1));
                    },
                    .BeforeSignOn = true});
    table.Register({.Name = "ZZ THROWS",
                    .Run = [](const Request&, Session&, Store& store) -> Reply {
                        // The query throws, so the return below is not reached. Dispatch turns the
                        // exception into an error reply that names the procedure and carries the
                        // store's message.
                        store.Query("SELECT * FROM no_such_table");
                        return Reply::Text("unreachable");
                    },
                    .BeforeSignOn = true});
    Store store;
    Session session;
    // Parameter errors are answered in their own words, while the store's failure gets the "failed
    // on the host" wording in front. The session has no user, which is why both procedures are
    // registered as allowed before sign-on.
    struct { const char* what; Request request; const char* want; } cases[] = {
        {"missing parameter", {"ZZ PARAMS", "0", {{ParamType::Literal, "a", {}}}},
         "ZZ PARAMS: parameter 2 is missing."},
        {"wrong type",
         {"ZZ PARAMS", "0", {{ParamType::Literal, "a", {}}, {ParamType::List, "", {}}}},
         "ZZ PARAMS: parameter 2 must be a literal."},
        {"store failure", {"ZZ THROWS", "0", {}},
         "Remote procedure \"ZZ THROWS\" failed on the host: store prepare: no such table: "
         "no_such_table"},
    };
    for (const auto& c : cases) {
        Reply reply = Dispatch(table, c.request, session, store);
        EXPECT_TRUE(reply.IsError) << c.what;
        EXPECT_EQ(reply.Body, c.want) << c.what;
    }
}

TEST(Dispatch, HandlersChangeTheConnectionsSession) {
    RpcTable table;
    table.Register({.Name = "ZZ SIGN ON",
                    .Run = [](const Request&, Session& session, Store&) {
                        session.User = "1202";
                        session.Division = "500";
                        return Reply::Text("1");
                    },
                    .BeforeSignOn = true});
    // BeforeSignOn is left at its default, so this procedure is refused until the session has a
    // user.
    table.Register({.Name = "ZZ WHO", .Run = [](const Request&, Session& session, Store&) {
                        return Reply::Lines({session.User, session.Division});
                    }});
    Store store;
    Session session;
    EXPECT_TRUE(Dispatch(table, {"ZZ WHO", "0", {}}, session, store).IsError);
    // The handler writes into this same session object, and the next call sees the user and
    // division it set.
    Dispatch(table, {"ZZ SIGN ON", "0", {}}, session, store);
    EXPECT_EQ(Dispatch(table, {"ZZ WHO", "0", {}}, session, store).Body, "1202\r\n500\r\n");
}

TEST(Dispatch, ALaterRegistrationReplacesTheEarlier) {
    RpcTable table;
    table.Register({.Name = "ZZ", .Run = [](const Request&, Session&, Store&) {
                        return Reply::Text("first");
                    }, .BeforeSignOn = true});
    table.Register({.Name = "ZZ", .Run = [](const Request&, Session&, Store&) {
                        return Reply::Text("second");
                    }, .BeforeSignOn = true});
    Store store;
    Session session;
    EXPECT_EQ(Dispatch(table, {"ZZ", "0", {}}, session, store).Body, "second");
    // Replacing a procedure leaves one entry under its name, not two.
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"ZZ"}));

    // a procedure handed out stays as it was while a call runs it, whatever is registered later
    std::shared_ptr<const Procedure> held = table.Get("ZZ");
    ASSERT_TRUE(held);
    table.Register({.Name = "ZZ", .Run = [](const Request&, Session&, Store&) {
                        return Reply::Text("third");
                    }, .BeforeSignOn = true});
    // Run is called directly here, without Dispatch and its checks. The held pointer still answers
    // "second", so registering again must put a new Procedure in the table and not overwrite the
    // old one.
    EXPECT_EQ(held->Run({"ZZ", "0", {}}, session, store).Body, "second");
    EXPECT_EQ(table.Find("ZZ")->Run({"ZZ", "0", {}}, session, store).Body, "third");
    // Both lookups answer an unknown name with an empty result, which the caller has to test
    // before calling Run.
    EXPECT_FALSE(table.Get("ZZ NONE"));
    EXPECT_FALSE(table.Find("ZZ NONE"));
}

}  // namespace
}  // namespace devserver
