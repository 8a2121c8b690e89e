// The host's broker procedures: keep-alive, application context and broker information.
#include <gtest/gtest.h>

#include "broker/HashPad.h"
#include "devserver/rpc/Areas.h"
#include "devserver/store/Store.h"

namespace devserver {
namespace {

// Scrambled as the client does it, with rows chosen by the test.
std::string Scramble(const std::string& text, int from = 3, int to = 11) {
    // The text is framed by its two row numbers, each shifted by 32 to be a printable character:
    // rows 3 and 11 give # and +, rows 19 and 0 give 3 and a space. The receiver needs both to
    // undo the substitution, so even an empty text is sent as at least two characters.
    return static_cast<char>(from + 32) + zelt::SubstituteRows(text, zelt::CipherPad(), from, to) +
           static_cast<char>(to + 32);
}

class BrokerProcedures : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so a setting changed or a user cleared in
    // one test doesn't reach the next.
    BrokerProcedures() {
        RegisterHostProcedures(table);
        store.LoadFixture("demo");
        session.User = "1201";   // a physician of the demo store
    }

    Reply Call(const std::string& name, std::vector<Param> params = {}) {
        return Dispatch(table, {name, "0", std::move(params)}, session, store);
    }
    static Param Lit(std::string value) { return {ParamType::Literal, std::move(value), {}}; }

    RpcTable table;
    Store store;
    Session session;
};

TEST_F(BrokerProcedures, KeepAliveAnswersEvenBeforeSignOn) {
    session.User.clear();
    Reply reply = Call("JQW IM HERE");
    EXPECT_FALSE(reply.IsError);
    EXPECT_EQ(reply.Body, "1");
}

struct ContextCase {
    const char* what;
    std::string user;
    std::string param;
    const char* body;
    bool isError;
    const char* contextAfter;
};

// A name the store doesn't know answers 0 without an error, while a known one the user has no
// right to is an error with its text. "Q" is one character and so can't hold the two row
// characters of a scrambled name.
TEST_F(BrokerProcedures, CreateContextSetsOnlyAContextTheUserMayUse) {
    const ContextCase cases[] = {
        {"allowed", "1201", Scramble("QB ZELT GUI CHART"), "1", false, "QB ZELT GUI CHART"},
        {"other rows", "1202", Scramble("QB ZELT GUI CHART", 19, 0), "1", false, "QB ZELT GUI CHART"},
        {"empty context", "1201", Scramble(""), "1", false, ""},
        {"unknown context", "1201", Scramble("QB NO SUCH MENU"), "0", false, ""},
        {"user without the right", "1203", Scramble("QB ZELT GUI CHART"),
         "The user does not have access to option \"QB ZELT GUI CHART\".", true, ""},
        {"sent in the clear", "1201", "Q", "JQW CREATE CONTEXT: the context name was not sent scrambled.",
         true, ""},
        {"quote in the name is only data", "1201", Scramble("X' OR '1'='1"), "0", false, ""},
    };
    for (const ContextCase& c : cases) {
        session.User = c.user;
        // An earlier context is put in place for each row, so an empty contextAfter proves that a
        // refused request clears it rather than leaves it.
        session.Context = "QB EARLIER";
        Reply reply = Call("JQW CREATE CONTEXT", {Lit(c.param)});
        EXPECT_EQ(reply.Body, c.body) << c.what;
        EXPECT_EQ(reply.IsError, c.isError) << c.what;
        EXPECT_EQ(session.Context, c.contextAfter) << c.what;
    }
}

TEST_F(BrokerProcedures, CreateContextNeedsSignOnAndItsParameter) {
    session.User.clear();
    EXPECT_TRUE(Call("JQW CREATE CONTEXT", {Lit(Scramble("QB ZELT GUI CHART"))}).IsError);
    EXPECT_TRUE(session.Context.empty());
    session.User = "1201";
    Reply reply = Call("JQW CREATE CONTEXT");
    EXPECT_TRUE(reply.IsError);
    EXPECT_EQ(reply.Body, "JQW CREATE CONTEXT: parameter 1 is missing.");
}

TEST_F(BrokerProcedures, BrokerInfoGivesTheHostsTimeOut) {
    EXPECT_EQ(Call("JQW GET BROKER INFO").Body, "180");
    store.Execute("UPDATE setting SET value = ?1 WHERE name = ?2", {"15", "broker timeout"});
    EXPECT_EQ(Call("JQW GET BROKER INFO").Body, "15");
    // With no setting rows at all the answer is 180 again, so that is the host's default and not
    // just a value of the demo store.
    store.Execute("DELETE FROM setting");
    EXPECT_EQ(Call("JQW GET BROKER INFO").Body, "180");
    // Unlike the keep-alive, this procedure needs a signed-on user.
    session.User.clear();
    EXPECT_TRUE(Call("JQW GET BROKER INFO").IsError);
}

}  // namespace
}  // namespace devserver
