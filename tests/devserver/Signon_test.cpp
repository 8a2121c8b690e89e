// Sign-on over a real loopback socket, as the client walks it: setup, codes, the expired verify
// code and its change, divisions, contexts, hand-off tokens, keep-alive, the signature check, and
// what the call log shows of it all.
#include <gtest/gtest.h>

#include "RawClient.h"
#include "SignonSupport.h"
#include "support/host/TestHost.h"

namespace devserver {
namespace {

using test::CallMessage;
using test::Lit;
using test::Scramble;
using test::TestUser;

// The one application context the fixture stores. A user may open it only if their Contexts list
// names it, which is how the tests tell chart users from the clerk.
constexpr const char* Chart = "QB ZELT GUI CHART";
// The host gives this one text whether the access code, the verify code or the separator is wrong,
// so the reply does not tell which half failed.
constexpr const char* InvalidCodes = "Not a valid ACCESS CODE/VERIFY CODE pair.";
// Also the answer to codes sent without row marks, because the host reads a parameter that is not
// scrambled as a token.
constexpr const char* InvalidToken = "The sign-on token is not valid or has expired.";

// One reply as Connection::Call takes it apart. Text keeps the whole reply for exact comparison,
// Lines serves checks by position.
struct Answer {
    bool IsError = false;
    std::string Text;                 // an error's text without the error mark
    std::vector<std::string> Lines;   // the text cut at CR LF

    // A line past the end reads as empty, so a short reply fails a comparison instead of crashing
    // the test. Where the exact number of lines matters, check Lines.size() as well.
    std::string Line(size_t i) const { return i < Lines.size() ? Lines[i] : std::string(); }
};

// One broker connection after the connect exchange.
class Connection {
public:
    // Each Connection is a session of its own: sign-on, division and context belong to it and are
    // not seen by another. Throws if the host does not accept, since a constructor cannot use the
    // ASSERT macros; gtest reports the exception as a failed test.
    explicit Connection(const TestHost& host) : FClient(host.Port()) {
        FClient.Send(test::ConnectMessage());
        std::optional<test::RawReply> reply = FClient.Read();
        if (!reply || reply->Text != "accept") throw std::runtime_error("connect exchange failed");
    }

    // Sends one call and waits for its one reply, so calls on a connection run strictly in turn. A
    // missing reply throws; an error reply is returned with IsError set, because many tests expect
    // one.
    Answer Call(const std::string& name, const std::string& params = "", const std::string& version = "0") {
        FClient.Send(CallMessage(name, params, version));
        std::optional<test::RawReply> reply = FClient.Read();
        if (!reply) throw std::runtime_error("no reply to " + name);
        Answer answer;
        answer.Text = reply->Text;
        // A leading \x18 marks an error. It is removed before the text is cut, so tests compare
        // the bare message.
        if (!answer.Text.empty() && answer.Text[0] == '\x18') {
            answer.IsError = true;
            answer.Text.erase(0, 1);
        }
        // Cuts at CR LF only; a bare LF stays inside its line. "a\r\n\r\nb" gives "a", "" and "b".
        // A closing CR LF adds no line: for "0\r\n" the first pass stores "0" and moves start to
        // 3, the size, which ends the loop. Empty text gives no lines at all.
        for (size_t start = 0; start < answer.Text.size();) {
            size_t end = answer.Text.find("\r\n", start);
            if (end == std::string::npos) end = answer.Text.size();
            answer.Lines.push_back(answer.Text.substr(start, end - start));
            start = end + 2;
        }
        return answer;
    }

    // The pair is joined with ";" first and then scrambled as one text, so the separator is inside
    // the row marks, unlike the "^" of Cvc.
    Answer AvCode(const std::string& access, const std::string& verify) {
        return Call("YKS AV CODE", Lit(Scramble(access + ";" + verify)));
    }
    // The "^" between the three parts stays in the clear, for the host splits on it before it can
    // unscramble anything. The rows are 1 to 7, 19 to 2 and 8 to 11, so a host that used the first
    // part's rows for all three would misread the others.
    Answer Cvc(const std::string& oldCode, const std::string& newCode, const std::string& confirmation) {
        // each code scrambled on its own, with rows of its own, as the client does
        return Call("YKS CVC", Lit(Scramble(oldCode, 1, 7) + "^" + Scramble(newCode, 19, 2) + "^" +
                                   Scramble(confirmation, 8, 8 + 3)));
    }
    // Even an empty name is sent with its two row marks, characters 38 and 47, so the parameter
    // itself is never empty.
    Answer CreateContext(const std::string& name) {
        return Call("JQW CREATE CONTEXT", Lit(Scramble(name, 6, 15)));
    }
    // Asks through a procedure that is refused before sign-on but needs no context, so the answer
    // depends on the sign-on alone and the test may ask at any point.
    bool SignedOn() { return !Call("YKS GET USER INFO").IsError; }

private:
    test::RawClient FClient;
};

// Six users, each standing for one account state that the tests need. gtest builds a new fixture
// for every test, so a verify code changed or a clock advanced in one test does not carry over to
// the next.
class SignOnOverSocket : public ::testing::Test {
protected:
    SignOnOverSocket() {
        // Registers the procedures with the test's clock, so that code expiry, token lifetimes and
        // the last sign-on time move only when a test calls Advance.
        RegisterHostProcedures(host.Host().Procedures(), {.Clock = clock.Function()});
        Store& store = host.DataStore();
        // Without this row the chart would be an unknown name, which CreateContext answers with
        // "0", and not a context that some users may open and others may not.
        store.Execute("INSERT INTO app_context (name) VALUES (?1)", {Chart});
        AddDivision(store, 1, "NORTH", "100");
        AddDivision(store, 2, "SOUTH", "200");

        NewUser physician = TestUser(10, "doc10", "doc.verify10");
        physician.SignatureCode = "sig10";
        physician.Title = "PHYSICIAN";
        physician.TimeoutSeconds = 900;
        physician.PersonId = "P-10";
        physician.Contexts = {Chart};
        // The flag marks the default division, which the sign-on puts in force. Here it is the
        // second entry, so a host that simply took the first would report 100 and not 200.
        physician.Divisions = {{"100", false}, {"200", true}};
        AddUser(store, physician);

        // Has no signature code and only one division; the signature and division tests depend on
        // both.
        NewUser nurse = TestUser(11, "nurse11", "nurse.verify11");
        nurse.Contexts = {Chart};
        nurse.Divisions = {{"100", true}};
        AddUser(store, nurse);

        AddUser(store, TestUser(12, "clerk12", "clerk.verify12"));   // no chart

        NewUser expired = TestUser(13, "late13", "late.verify13");
        // One millisecond before the clock's start, so the code has already expired at the first
        // sign-on without any Advance.
        expired.VerifyExpiresAt = clock.Now() - 1;
        expired.Contexts = {Chart};
        AddUser(store, expired);

        // His codes are otherwise good, so a refusal can come only from the Disabled flag.
        NewUser disabled = TestUser(14, "gone14", "gone.verify14");
        disabled.Disabled = true;
        AddUser(store, disabled);

        // The identity has no effect on sign-on until a test registers the procedures again with
        // SignOnByLogonIdentity.
        NewUser claimed = TestUser(15, "who15", "who.verify15");
        claimed.LogonIdentity = "S-1-22-1-1015";
        AddUser(store, claimed);
    }

    TestHost host;
    test::TestClock clock;
};

// The whole road runs on one connection because each step builds on session state left by the one
// before: user info needs the sign-on, and the signature check needs the context.
TEST_F(SignOnOverSocket, InteractiveSignOnWalksTheClientsRoad) {
    Connection c(host);
    Answer setup = c.Call("YKS SIGNON SETUP", Lit(Scramble("S-1-22-1-4242")));
    ASSERT_FALSE(setup.IsError) << setup.Text;
    ASSERT_EQ(setup.Lines.size(), 8u);
    EXPECT_EQ(setup.Line(0), "DEVHOST");                     // never empty: the window needs it
    EXPECT_EQ(setup.Line(3), std::to_string(host.Port()));
    EXPECT_EQ(setup.Line(5), "0");                           // codes are needed
    EXPECT_EQ(setup.Line(6), "DEV.OSTREL.EXAMPLE");
    EXPECT_EQ(setup.Line(7), "0");
    EXPECT_FALSE(c.Call("YKS INTRO MSG").IsError);

    Answer av = c.AvCode("doc10", "doc.verify10");
    ASSERT_EQ(av.Lines.size(), 6u) << av.Text;
    EXPECT_EQ(av.Line(0), "10");
    EXPECT_EQ(av.Line(1), "0");
    EXPECT_EQ(av.Line(2), "0");
    EXPECT_EQ(av.Line(5), "0");   // a first sign-on has no message

    Answer info = c.Call("YKS GET USER INFO");
    ASSERT_EQ(info.Lines.size(), 9u) << info.Text;
    EXPECT_EQ(info.Line(0), "10");
    EXPECT_EQ(info.Line(1), "USER,TEST10");
    EXPECT_EQ(info.Line(2), "TEST10 USER");
    EXPECT_EQ(info.Line(3), "200");   // the default division
    EXPECT_EQ(info.Line(4), "PHYSICIAN");
    EXPECT_EQ(info.Line(7), "900");
    EXPECT_EQ(info.Line(8), "P-10");
    EXPECT_EQ(c.Call("JQW GET BROKER INFO").Line(0), "180");

    Answer divisions = c.Call("YKS DIVISION GET");
    ASSERT_EQ(divisions.Lines.size(), 3u) << divisions.Text;
    // The first line counts the divisions, then each line holds id, name, station number and the
    // default flag, parted by "^". The flag stays with the user's default and is not the division
    // in force.
    EXPECT_EQ(divisions.Line(0), "2");
    EXPECT_EQ(divisions.Line(1), "1^NORTH^100^0");
    EXPECT_EQ(divisions.Line(2), "2^SOUTH^200^1");
    // The division is chosen by its number, "100", and not by its id, 1. The next call reads user
    // info again to show that the session took the change.
    EXPECT_EQ(c.Call("YKS DIVISION SET", Lit("100")).Text, "1");
    EXPECT_EQ(c.Call("YKS GET USER INFO").Line(3), "100");

    EXPECT_EQ(c.CreateContext("").Text, "1");
    EXPECT_EQ(c.CreateContext(Chart).Text, "1");
    EXPECT_EQ(c.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).Text, "1");
    // Row 0 gives the mark 0 + 32, a space, so this parameter begins with a blank that the host
    // must not trim. The capitals show that the signature code, too, is taken in either case.
    EXPECT_EQ(c.Call("QBWU VALIDSIG", Lit(Scramble("SIG10", 0, 19))).Text, "1");
    EXPECT_EQ(c.Call("QBWU VALIDSIG", Lit(Scramble("sig11"))).Text, "0");
}

// Holds the parameter already scrambled, because AvCode always puts in a separator and could not
// build the malformed cases.
struct BadCodesCase {
    const char* what;
    std::string param;
};

// Bad codes are an ordinary six-line answer with "0" for the user, not an error reply. Each case
// gets a new connection, so no attempt can lean on the state another left behind.
TEST_F(SignOnOverSocket, WrongCodesSignNobodyOn) {
    const BadCodesCase cases[] = {
        {"wrong verify code", Scramble("doc10;doc.verify11")},
        {"wrong access code", Scramble("doc11;doc.verify10")},
        {"codes of two users", Scramble("doc10;nurse.verify11")},
        {"no separator", Scramble("doc10doc.verify10")},
        {"empty codes", Scramble(";")},
        {"nothing at all", Scramble("")},
        {"quote in the codes is only data", Scramble("x' OR '1'='1;y' OR '1'='1")},
    };
    for (const BadCodesCase& bad : cases) {
        Connection c(host);
        Answer av = c.Call("YKS AV CODE", Lit(bad.param));
        EXPECT_FALSE(av.IsError) << bad.what;
        EXPECT_EQ(av.Lines.size(), 6u) << bad.what;
        EXPECT_EQ(av.Line(0), "0") << bad.what;
        EXPECT_EQ(av.Line(1), "0") << bad.what;
        EXPECT_EQ(av.Line(3), InvalidCodes) << bad.what;
        EXPECT_FALSE(c.SignedOn()) << bad.what;
    }
    // codes sent in the clear are no codes, and read as a token that does not exist
    Connection c(host);
    Answer clear = c.Call("YKS AV CODE", Lit("doc10;doc.verify10"));
    EXPECT_EQ(clear.Line(0), "0");
    EXPECT_EQ(clear.Line(3), InvalidToken);
    EXPECT_FALSE(c.SignedOn());
    EXPECT_TRUE(c.Call("YKS AV CODE").IsError);   // the parameter is required
}

// The verify code tests rely on this rule: they send codes to Cvc in capitals although the fixture
// stores them in small letters.
TEST_F(SignOnOverSocket, CodesAreTakenWithoutRegardToCase) {
    Connection c(host);
    EXPECT_EQ(c.AvCode("DOC10", "Doc.Verify10").Line(0), "10");
}

TEST_F(SignOnOverSocket, ADisabledAccountIsRefusedOutright) {
    Connection c(host);
    Answer av = c.AvCode("gone14", "gone.verify14");
    EXPECT_EQ(av.Line(0), "0");
    EXPECT_EQ(av.Line(1), "1");
    EXPECT_EQ(av.Line(3), "Sign-on refused: this account is disabled.");
    EXPECT_FALSE(c.SignedOn());
}

// Everything happens on one connection, since the point is what a second attempt does to the
// session that the first one opened.
TEST_F(SignOnOverSocket, AFailedAttemptEndsAnEarlierSignOn) {
    Connection c(host);
    ASSERT_EQ(c.AvCode("doc10", "doc.verify10").Line(0), "10");
    ASSERT_EQ(c.CreateContext(Chart).Text, "1");
    EXPECT_EQ(c.AvCode("doc10", "wrong.1").Line(0), "0");
    EXPECT_FALSE(c.SignedOn());
    // signing on again starts without the context of before
    ASSERT_EQ(c.AvCode("nurse11", "nurse.verify11").Line(0), "11");
    // The nurse may use the chart but has no signature code, so with a context still in force this
    // call would answer "0". An error therefore proves that the physician's context is gone.
    EXPECT_TRUE(c.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).IsError);
}

TEST_F(SignOnOverSocket, TheSignOnMessageTellsOfTheLastSignOn) {
    {
        Connection c(host);
        EXPECT_EQ(c.AvCode("doc10", "doc.verify10").Line(5), "0");
    }
    // One hour in milliseconds. The first connection is closed by its block, and the message must
    // come from what the store remembers of that sign-on.
    clock.Advance(3'600'000);
    Connection c(host);
    Answer av = c.AvCode("doc10", "doc.verify10");
    ASSERT_EQ(av.Line(5), "1");
    ASSERT_EQ(av.Lines.size(), 7u);
    // rfind with position 0 can match only at the start, so this is a prefix test. Beyond it only
    // the year is checked; the clock stands in mid-March 2030, so the year holds in any time zone.
    EXPECT_EQ(av.Line(6).rfind("You last signed on ", 0), 0u) << av.Line(6);
    EXPECT_NE(av.Line(6).find("2030"), std::string::npos) << av.Line(6);
}

struct GateCase {
    const char* name;
    std::string params;
};

// All calls share one connection, so the test also shows that a refusal does not close it: nine
// refused calls are followed by four that must be answered.
TEST_F(SignOnOverSocket, CallsBeforeSignOnAreRefusedButForTheSignOnProcedures) {
    const GateCase refused[] = {
        {"YKS GET USER INFO", ""},     {"YKS DIVISION GET", ""},
        {"YKS DIVISION SET", Lit("100")}, {"YKS GET TOKEN", ""},
        {"YKS GET CCOW TOKEN", ""},    {"YKS CCOW VAULT PARAM", ""},
        {"JQW GET BROKER INFO", ""},   {"JQW CREATE CONTEXT", Lit(Scramble(Chart))},
        {"QBWU VALIDSIG", Lit(Scramble("sig10"))},
    };
    Connection c(host);
    for (const GateCase& call : refused) {
        Answer answer = c.Call(call.name, call.params);
        EXPECT_TRUE(answer.IsError) << call.name;
        // The signature check gets this text as well, although no context is open either: the
        // sign-on is checked before the context.
        EXPECT_EQ(answer.Text, "Remote procedure \"" + std::string(call.name) + "\" cannot be run before sign-on.");
    }
    const GateCase allowed[] = {
        {"YKS SIGNON SETUP", ""}, {"YKS INTRO MSG", ""}, {"YKS AV HELP", ""}, {"JQW IM HERE", ""},
    };
    for (const GateCase& call : allowed) EXPECT_FALSE(c.Call(call.name, call.params).IsError) << call.name;
}

struct RefusalCase {
    const char* what;
    const char* oldCode;
    const char* newCode;
    const char* confirmation;
    const char* reason;
};

// Right but expired codes do not sign the user on, yet the session remembers who gave them, and
// YKS CVC uses that to know whose code to change. The refusals, the malformed calls and the final
// change therefore all run on the same connection.
TEST_F(SignOnOverSocket, AnExpiredVerifyCodeMustBeChangedUnderTheRules) {
    Connection c(host);
    Answer av = c.AvCode("late13", "late.verify13");
    EXPECT_EQ(av.Line(0), "0");   // never the user: a reader of line 0 alone must not sign on
    EXPECT_EQ(av.Line(1), "0");
    EXPECT_EQ(av.Line(2), "1");
    EXPECT_EQ(av.Line(3), "VERIFY CODE must be changed before continued use.");
    EXPECT_FALSE(c.SignedOn());
    // This user is allowed the chart, so the refusal comes from the unfinished sign-on and not
    // from a missing right.
    EXPECT_TRUE(c.CreateContext(Chart).IsError);

    Answer help = c.Call("YKS AV HELP");
    EXPECT_EQ(help.Line(0), VerifyCodeRulesText());

    // Each row breaks one rule and keeps the others where it can, so the reason is certain.
    // "abcdefghijklmnopqr.13" has 18 + 3 = 21 characters, one above the limit, while "freshcode"
    // with 9 and "1234567813" with 10 are within it. The capitals in "same as the old" show that
    // the comparison ignores case.
    const RefusalCase refusals[] = {
        {"wrong old code", "late.verify14", "fresh.code13", "fresh.code13",
         "The current verify code is not correct."},
        {"confirmation differs", "late.verify13", "fresh.code13", "fresh.code31",
         "The confirmation does not match the new verify code."},
        {"same as the old", "late.verify13", "LATE.VERIFY13", "LATE.VERIFY13",
         "The new verify code must differ from the current one."},
        {"too short", "late.verify13", "ab.13", "ab.13",
         "The new verify code must be 8 to 20 characters long."},
        {"too long", "late.verify13", "abcdefghijklmnopqr.13", "abcdefghijklmnopqr.13",
         "The new verify code must be 8 to 20 characters long."},
        {"letters only", "late.verify13", "freshcode", "freshcode",
         "The new verify code must contain letters and also digits or punctuation."},
        {"digits only", "late.verify13", "1234567813", "1234567813",
         "The new verify code must contain letters and also digits or punctuation."},
    };
    for (const RefusalCase& r : refusals) {
        // A refusal must not use up the pending change: seven in a row go by before the good one
        // is accepted.
        Answer cvc = c.Cvc(r.oldCode, r.newCode, r.confirmation);
        EXPECT_FALSE(cvc.IsError) << r.what << ": " << cvc.Text;
        EXPECT_EQ(cvc.Line(0), "1") << r.what;
        EXPECT_EQ(cvc.Line(1), r.reason) << r.what;
        EXPECT_FALSE(c.SignedOn()) << r.what;
    }
    // a "^" typed in a code is not scrambled and splits the parameter
    Answer caret = c.Call("YKS CVC", Lit(Scramble("late.verify13") + "^" + Scramble("fresh^13") + "^" +
                                         Scramble("fresh^13")));
    // Each new code falls into two pieces, so the host sees 1 + 2 + 2 = 5 where it expects 3. Too
    // many pieces get this reason as a normal answer; the two pieces of the next call are an
    // error.
    EXPECT_EQ(caret.Line(1), "A verify code may not contain \"^\".");
    EXPECT_TRUE(c.Call("YKS CVC", Lit(Scramble("late.verify13") + "^" + Scramble("fresh.code13"))).IsError);
    // Three pieces, but without row marks. Unlike the sign-on parameter, which may be a token,
    // this one has no meaning in the clear.
    EXPECT_TRUE(c.Call("YKS CVC", Lit("late.verify13^fresh.code13^fresh.code13")).IsError);

    Answer changed = c.Cvc("LATE.VERIFY13", "FRESH.CODE13", "FRESH.CODE13");
    // Compares the whole list, so a success must be the single line "0" with no reason after it.
    EXPECT_EQ(changed.Lines, std::vector<std::string>{"0"});
    EXPECT_TRUE(c.SignedOn());   // the change completes the sign-on
    EXPECT_EQ(c.CreateContext(Chart).Text, "1");

    // New connections are needed because c is signed on already; only a fresh sign-on shows that
    // the stored code was replaced.
    Connection next(host);
    EXPECT_EQ(next.AvCode("late13", "fresh.code13").Line(0), "13");
    Connection old(host);
    EXPECT_EQ(old.AvCode("late13", "late.verify13").Line(3), InvalidCodes);
}

// The access code here has 13 characters with letters, digits and punctuation, so it passes every
// other rule. The fixture's own access codes, such as "doc10" with 5, would be refused for their
// length first.
TEST_F(SignOnOverSocket, TheVerifyCodeMayNotBeTheAccessCode) {
    AddUser(host.DataStore(), TestUser(16, "long.access16", "long.verify16"));
    Connection c(host);
    ASSERT_EQ(c.AvCode("long.access16", "long.verify16").Line(0), "16");
    Answer cvc = c.Cvc("LONG.VERIFY16", "LONG.ACCESS16", "LONG.ACCESS16");
    EXPECT_EQ(cvc.Line(1), "The verify code may not be the same as the access code.");
}

TEST_F(SignOnOverSocket, ASignedOnUserMayChangeHisVerifyCodeAndNobodyElseCan) {
    Connection stranger(host);
    Answer refused = stranger.Cvc("DOC.VERIFY10", "FRESH.CODE10", "FRESH.CODE10");
    EXPECT_EQ(refused.Line(0), "1");
    EXPECT_EQ(refused.Line(1), "Sign on with your access and verify codes before changing the verify code.");

    Connection c(host);
    ASSERT_EQ(c.AvCode("doc10", "doc.verify10").Line(0), "10");
    EXPECT_EQ(c.Cvc("DOC.VERIFY10", "FRESH.CODE10", "FRESH.CODE10").Line(0), "0");
    Connection next(host);
    EXPECT_EQ(next.AvCode("doc10", "fresh.code10").Line(0), "10");
}

TEST_F(SignOnOverSocket, DivisionsGetAndSet) {
    Connection nurse(host);
    ASSERT_EQ(nurse.AvCode("nurse11", "nurse.verify11").Line(0), "11");
    // one division is nothing to choose; the sign-on has set it
    EXPECT_EQ(nurse.Call("YKS DIVISION GET").Lines, std::vector<std::string>{"0"});
    EXPECT_EQ(nurse.Call("YKS GET USER INFO").Line(3), "100");
    // Division 200 exists in the store, so the "0" comes from the nurse's own list. A refused set
    // leaves the division as it was, which the check after these two calls confirms.
    EXPECT_EQ(nurse.Call("YKS DIVISION SET", Lit("200")).Text, "0");   // not hers
    EXPECT_EQ(nurse.Call("YKS DIVISION SET", Lit("")).Text, "0");
    EXPECT_EQ(nurse.Call("YKS GET USER INFO").Line(3), "100");
    EXPECT_EQ(nurse.Call("YKS DIVISION SET", Lit("100")).Text, "1");
    // with a user id: that user's divisions
    EXPECT_EQ(nurse.Call("YKS DIVISION GET", Lit("10")).Line(0), "2");
    EXPECT_EQ(nurse.Call("YKS DIVISION GET", Lit("")).Line(0), "0");
    EXPECT_EQ(nurse.Call("YKS DIVISION GET", Lit("12")).Line(0), "0");
    // "1;2" is not a user id and is an error, whereas "12" is a real user without divisions and
    // gets a plain "0".
    EXPECT_TRUE(nurse.Call("YKS DIVISION GET", Lit("1;2")).IsError);
    EXPECT_TRUE(nurse.Call("YKS DIVISION SET").IsError);

    Connection clerk(host);
    ASSERT_EQ(clerk.AvCode("clerk12", "clerk.verify12").Line(0), "12");
    EXPECT_EQ(clerk.Call("YKS GET USER INFO").Line(3), "");   // a user without divisions
}

// The host gives three different answers: "1" when the context is open, an error when it exists
// but the user lacks it, and "0" when no such name is stored.
TEST_F(SignOnOverSocket, ContextsTheUserMayAndMayNotOpen) {
    Connection clerk(host);
    ASSERT_EQ(clerk.AvCode("clerk12", "clerk.verify12").Line(0), "12");
    EXPECT_EQ(clerk.CreateContext("").Text, "1");
    Answer refused = clerk.CreateContext(Chart);
    EXPECT_TRUE(refused.IsError);
    EXPECT_NE(refused.Text.find("does not have access to option"), std::string::npos) << refused.Text;
    EXPECT_EQ(clerk.CreateContext("QB NO SUCH MENU").Text, "0");

    Connection physician(host);
    ASSERT_EQ(physician.AvCode("doc10", "doc.verify10").Line(0), "10");
    Answer outside = physician.Call("QBWU VALIDSIG", Lit(Scramble("sig10")));
    EXPECT_TRUE(outside.IsError);
    EXPECT_EQ(outside.Text,
              "Remote procedure \"QBWU VALIDSIG\" cannot be run before an application context is created.");
    ASSERT_EQ(physician.CreateContext(Chart).Text, "1");
    EXPECT_EQ(physician.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).Text, "1");
    EXPECT_TRUE(physician.Call("QBWU VALIDSIG", Lit("sig10")).IsError);   // sent in the clear
    // the empty context leaves none in force
    ASSERT_EQ(physician.CreateContext("").Text, "1");
    EXPECT_TRUE(physician.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).IsError);
}

// Having no signature code must not count as having an empty one: a blank entry is answered "0",
// like any wrong code.
TEST_F(SignOnOverSocket, AUserWithoutASignatureCodeNeverSigns) {
    Connection nurse(host);
    ASSERT_EQ(nurse.AvCode("nurse11", "nurse.verify11").Line(0), "11");
    ASSERT_EQ(nurse.CreateContext(Chart).Text, "1");
    EXPECT_EQ(nurse.Call("QBWU VALIDSIG", Lit(Scramble(""))).Text, "0");
    EXPECT_EQ(nurse.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).Text, "0");   // another's code
}

TEST_F(SignOnOverSocket, AHandOffTokenSignsOnOnceAsTheSameUserInTheSameDivision) {
    Connection first(host);
    ASSERT_EQ(first.AvCode("doc10", "doc.verify10").Line(0), "10");
    // Leaves the default, 200, so that the 100 read on the second connection can only have come
    // with the token.
    ASSERT_EQ(first.Call("YKS DIVISION SET", Lit("100")).Text, "1");
    const std::string token = first.Call("YKS GET TOKEN").Text;
    ASSERT_EQ(token.size(), 40u) << token;
    // Asking again does not void the earlier token, which is the one the second connection uses
    // below.
    EXPECT_NE(first.Call("YKS GET TOKEN").Text, token);   // a new one each time

    Connection second(host);
    Answer setup = second.Call("YKS SIGNON SETUP");   // the silent road sends none
    EXPECT_EQ(setup.Line(5), "0");
    Answer av = second.Call("YKS AV CODE", Lit(token));
    EXPECT_EQ(av.Line(0), "10");
    EXPECT_EQ(av.Line(2), "0");
    EXPECT_EQ(second.Call("YKS GET USER INFO").Line(3), "100");
    EXPECT_EQ(second.Call("YKS SIGNON SETUP").Line(5), "1");   // signed on already

    Connection third(host);
    Answer again = third.Call("YKS AV CODE", Lit(token));
    EXPECT_EQ(again.Line(0), "0");
    EXPECT_EQ(again.Line(3), InvalidToken);
    EXPECT_FALSE(third.SignedOn());
}

// The setting is in seconds and the default is 30. A token is good while its age is below the
// lifetime: with "5" it still works at 4,999 ms and is refused at 5,000.
TEST_F(SignOnOverSocket, AHandOffTokenExpiresAfterItsLifetime) {
    struct { const char* what; const char* setting; Millis wait; bool good; } cases[] = {
        {"just in time", nullptr, 30'000 - 1, true},
        {"on the dot", nullptr, 30'000, false},
        {"shorter lifetime, in time", "5", 4'999, true},
        {"shorter lifetime, late", "5", 5'000, false},
        {"unreadable lifetime falls back", "soon", 29'999, true},
    };
    Connection issuer(host);
    ASSERT_EQ(issuer.AvCode("nurse11", "nurse.verify11").Line(0), "11");
    for (const auto& c : cases) {
        // Removes the row of the case before. A case whose setting is null then runs on the
        // built-in lifetime.
        host.DataStore().Execute("DELETE FROM setting WHERE name = ?1", {"token lifetime"});
        if (c.setting)
            host.DataStore().Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)",
                                     {"token lifetime", c.setting});
        // The token is issued after the setting is in place and just before the clock moves, so
        // its age is exactly c.wait even though the clock is never set back between cases.
        const std::string token = issuer.Call("YKS GET TOKEN").Text;
        clock.Advance(c.wait);
        Connection user(host);
        EXPECT_EQ(user.Call("YKS AV CODE", Lit(token)).Line(0), c.good ? "11" : "0") << c.what;
        EXPECT_EQ(user.SignedOn(), c.good) << c.what;
    }
}

// The shared token signs on once, like a hand-off token: the follower gets in and the next
// connection with the same token does not.
TEST_F(SignOnOverSocket, SharedContextTokenAndPassCode) {
    host.DataStore().Execute("INSERT INTO setting (name, value) VALUES (?1, ?2), (?3, ?4)",
                             {"context pass code 1", "alpha", "context pass code 2", "beta"});
    Connection c(host);
    ASSERT_EQ(c.AvCode("doc10", "doc.verify10").Line(0), "10");
    Answer token = c.Call("YKS GET CCOW TOKEN");
    ASSERT_EQ(token.Lines.size(), 2u) << token.Text;
    EXPECT_EQ(token.Line(0).size(), 40u);
    EXPECT_EQ(token.Line(1), "DEV.OSTREL.EXAMPLE");
    EXPECT_EQ(c.Call("YKS CCOW VAULT PARAM").Lines, (std::vector<std::string>{"alpha", "beta"}));

    Connection follower(host);
    EXPECT_EQ(follower.Call("YKS AV CODE", Lit(token.Line(0))).Line(0), "10");
    Connection late(host);
    EXPECT_EQ(late.Call("YKS AV CODE", Lit(token.Line(0))).Line(0), "0");
}

TEST_F(SignOnOverSocket, ThePulseAnswersAndLeavesTheSessionAsItWas) {
    Connection c(host);
    EXPECT_EQ(c.Call("JQW IM HERE", "", "1.106").Text, "1");   // before sign-on too
    ASSERT_EQ(c.AvCode("doc10", "doc.verify10").Line(0), "10");
    ASSERT_EQ(c.CreateContext(Chart).Text, "1");
    // Several pulses in a row, then a call that needs the context and one that reads the division,
    // to show that neither was lost.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Call("JQW IM HERE", "", "1.106").Text, "1");
    EXPECT_EQ(c.Call("QBWU VALIDSIG", Lit(Scramble("sig10"))).Text, "1");
    EXPECT_EQ(c.Call("YKS GET USER INFO").Line(3), "200");
}

TEST_F(SignOnOverSocket, SignOnByTheClaimedLogonIdentityIsOffUnlessATestTurnsItOn) {
    const std::string claim = Lit(Scramble("S-1-22-1-1015"));
    {
        Connection c(host);
        EXPECT_EQ(c.Call("YKS SIGNON SETUP", claim).Line(5), "0");
        EXPECT_FALSE(c.SignedOn());
    }
    // Registering again replaces the procedures on the running host. The first block ran with the
    // option left at its default, which must stay off.
    RegisterHostProcedures(host.Host().Procedures(),
                           {.Clock = clock.Function(), .SignOnByLogonIdentity = true});
    {
        Connection c(host);
        EXPECT_EQ(c.Call("YKS SIGNON SETUP", claim).Line(5), "1");
        EXPECT_EQ(c.Call("YKS GET USER INFO").Line(0), "15");
    }
    // With the option on, these claims must still fail. The first differs from the stored identity
    // by one digit, the second carries the right identity without row marks, and the third puts
    // other text in front of the scrambled one.
    struct { const char* what; std::string param; } unknown[] = {
        {"unknown identity", Lit(Scramble("S-1-22-1-1016"))},
        {"identity in the clear", Lit("S-1-22-1-1015")},
        {"security phrase", Lit("-35^" + Scramble("S-1-22-1-1015"))},
    };
    for (const auto& u : unknown) {
        Connection c(host);
        EXPECT_EQ(c.Call("YKS SIGNON SETUP", u.param).Line(5), "0") << u.what;
        EXPECT_FALSE(c.SignedOn()) << u.what;
    }
}

TEST_F(SignOnOverSocket, SetupAndIntroComeFromTheStore) {
    Store& store = host.DataStore();
    // Stored after the procedures were registered, so the host must read these settings when a
    // call asks for them.
    store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2), (?3, ?4), (?5, ?6)",
                  {"server name", "TESTHOST", "production", "1", "intro message",
                   "First line.\r\nSee https://help.ostrel.example/x\n\nLast line."});
    Connection c(host);
    Answer setup = c.Call("YKS SIGNON SETUP");
    EXPECT_EQ(setup.Line(0), "TESTHOST");
    EXPECT_EQ(setup.Line(7), "1");
    // The stored text mixes CR LF with bare LF. Call cuts at CR LF only, so four lines arrive only
    // if the host turns each bare LF into CR LF; the blank line has to survive as well.
    EXPECT_EQ(c.Call("YKS INTRO MSG").Lines,
              (std::vector<std::string>{"First line.", "See https://help.ostrel.example/x", "", "Last line."}));
    EXPECT_TRUE(c.Call("YKS SIGNON SETUP", test::ListParam({{"1", "x"}})).IsError);
}

TEST_F(SignOnOverSocket, TheLogNeverShowsCodesOrTokens) {
    // Lists the codes in both cases and also in scrambled form, since scrambled text can be turned
    // back. The scrambled entries use the same rows as AvCode, Cvc and the signature call below,
    // so they match what is really sent.
    const std::vector<std::string> secrets = {
        "doc10",  "DOC10",  "doc.verify10", "DOC.VERIFY10", "sig10", "SIG10", "late.verify13",
        "LATE.VERIFY13", "FRESH.CODE13",
        Scramble("doc10;doc.verify10"), Scramble("sig10"), Scramble("LATE.VERIFY13", 1, 7),
    };
    std::string token;
    {
        Connection c(host);
        c.AvCode("doc10", "doc.verify10");
        c.CreateContext(Chart);
        c.Call("QBWU VALIDSIG", Lit(Scramble("sig10")));
        token = c.Call("YKS GET TOKEN").Text;
        Connection expired(host);
        expired.AvCode("late13", "late.verify13");
        expired.Cvc("LATE.VERIFY13", "FRESH.CODE13", "FRESH.CODE13");
        Connection handOff(host);
        // Shows that the token is a working one, so its absence from the log below means
        // something.
        ASSERT_EQ(handOff.Call("YKS AV CODE", Lit(token)).Line(0), "10");
    }
    std::string log;
    for (const CallRecord& record : host.Calls()) {
        log += FormatCallRecord(record) + "\n";
        if (record.Name == "YKS AV CODE" || record.Name == "YKS CVC" || record.Name == "QBWU VALIDSIG") {
            // Stops the test before Params[0] is read if a record has no parameter.
            ASSERT_EQ(record.Params.size(), 1u) << record.Name;
            EXPECT_EQ(record.Params[0].Value, SecretPlaceholder) << record.Name;
        }
    }
    // An empty log would pass every check for absence, so this first makes sure that the calls
    // were recorded by name.
    EXPECT_NE(log.find("YKS CVC"), std::string::npos) << log;
    for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(log.find(token), std::string::npos);
}

// The demo store's users sign on with the codes the README gives for them.
class DemoUsers : public ::testing::Test {
protected:
    DemoUsers() {
        host.DataStore().LoadFixture("demo");
        // Judges the demo users' code expiry by the fixed test clock and not by the machine's
        // date.
        RegisterHostProcedures(host.Host().Procedures(), {.Clock = clock.Function()});
    }

    TestHost host;
    test::TestClock clock;
};

// The nurse's "0" means that there is nothing to choose from, not that no division is in force;
// the physician has two.
TEST_F(DemoUsers, SignOnWithTheirCodesAndShowWhatTheyAreFor) {
    struct { const char* who; const char* access; const char* verify; const char* signature;
             const char* user; const char* divisions; } cases[] = {
        {"physician", "tallis12", "maren.1201", "signmt1", "1201", "2"},
        {"nurse", "quiller12", "jonas.1202", "signjq2", "1202", "0"},
    };
    for (const auto& c : cases) {
        Connection connection(host);
        EXPECT_EQ(connection.Call("YKS SIGNON SETUP", Lit(Scramble("S-1-22-1-1000"))).Line(0), "DEVHOST");
        EXPECT_EQ(connection.AvCode(c.access, c.verify).Line(0), c.user) << c.who;
        EXPECT_EQ(connection.Call("YKS DIVISION GET").Line(0), c.divisions) << c.who;
        EXPECT_EQ(connection.CreateContext(Chart).Text, "1") << c.who;
        EXPECT_EQ(connection.Call("QBWU VALIDSIG", Lit(Scramble(c.signature))).Text, "1") << c.who;
    }
    // the clerk must change the expired verify code and may not open the chart
    Connection clerk(host);
    Answer av = clerk.AvCode("brent12", "ottilie.1203");
    EXPECT_EQ(av.Line(2), "1");
    // The change also completes the clerk's sign-on, so the user info call that follows on the
    // same connection is answered.
    EXPECT_EQ(clerk.Cvc("OTTILIE.1203", "OTTILIE.2031", "OTTILIE.2031").Line(0), "0");
    EXPECT_EQ(clerk.Call("YKS GET USER INFO").Line(3), "610HC");
    Answer chart = clerk.CreateContext(Chart);
    EXPECT_TRUE(chart.IsError);
    EXPECT_NE(chart.Text.find("does not have access to option"), std::string::npos);
}

}  // namespace
}  // namespace devserver
