// What the unsigned-work list asks of orders, documents and consults, against the demo hospital,
// and every session procedure's answer to bad parameters.
#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// Runs the calls behind the unsigned-work list as a named user against a fresh demo host and
// checks the reply together with the rows behind it. Lists are read from Lines, single values from
// Body and refusals from IsError. Where a test needs a lock in the user's own name, it writes it
// into the store by SQL first and then gives it up through the host. The last test sends a long
// run of bad parameters to one host, which must still answer afterwards.
class UnsignedWork : public ::testing::Test {
protected:
    DemoDispatch host;
};

TEST_F(UnsignedWork, UnsignedOrdersLeaveOutThoseTheChartHas) {
    Result all = host.Call(Tallis, "QBWOR UNSIGN", {L("100013"), M({{"0", ""}})});
    // piece 6: a controlled substance
    ASSERT_EQ(all.Lines, (std::vector<std::string>{"5001;1^1201^LABORATORY^0^0^0", "5002;1^1202^INPATIENT MEDICATIONS^0^0^0",
                                                   "5003;1^1201^INPATIENT MEDICATIONS^0^0^1", "5004;2^1201^DIET^1^0^0"}));
    // The orders the chart already has come as list keys that carry their own quotes. Naming
    // 5001;1 and 5004;2 takes those two out of the four above and leaves the rest in the same
    // order.
    Result rest = host.Call(Tallis, "QBWOR UNSIGN", {L("100013"), M({{"0", ""}, {"\"5001;1\"", ""}, {"\"5004;2\"", ""}})});
    EXPECT_EQ(rest.Lines, (std::vector<std::string>{"5002;1^1202^INPATIENT MEDICATIONS^0^0^0",
                                                    "5003;1^1201^INPATIENT MEDICATIONS^0^0^1"}));
    // piece 2 is always a whole number the chart can read
    for (const std::string& line : host.Call(Tallis, "QBWOR UNSIGN", {L("100001"), M({{"0", ""}})}).Lines) {
        // An empty reply would skip these checks, so they hold for the lines that do come back and
        // do not show that there are any.
        EXPECT_EQ(PieceCount(line), 6u);
        EXPECT_FALSE(PieceOf(line, 2).empty());
        EXPECT_EQ(PieceOf(line, 5), "1") << "event-delayed";
    }
    EXPECT_EQ(host.Call(Tallis, "QBWOR UNSIGN", {L("100016"), M({{"0", ""}})}).Lines.size(), 0u);
    // A key that is not an order number makes the whole call an error and is not just passed over.
    EXPECT_TRUE(host.Call(Tallis, "QBWOR UNSIGN", {L("100013"), M({{"\"x;1\"", ""}})}).IsError);
    EXPECT_TRUE(host.Call(Quiller, "QBWOR UNSIGN", {L("100007"), M({{"0", ""}})}).IsError);   // his own record
}

TEST_F(UnsignedWork, OrderTextAndControlledSubstances) {
    EXPECT_EQ(host.Call(Tallis, "QBWORR GETTXT", {L("5002;1")}).Lines,
              (std::vector<std::string>{"METOPROLOL TARTRATE TAB 25MG", "Give: 25MG PO BID",
                                        "*Verbal order read back, awaiting signature*"}));
    // The number alone is accepted without an action, whereas "5002;" with nothing after the
    // semicolon is among the refused forms below.
    EXPECT_EQ(host.Call(Tallis, "QBWORR GETTXT", {L("5004")}).Lines, (std::vector<std::string>{"Discontinue NPO"}));
    // This has to agree with piece 6 of the unsigned list, which is 1 for 5003;1 and 0 for 5002;1.
    EXPECT_EQ(host.Call(Tallis, "QBDEA CSVALUE", {L("5003;1")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBDEA CSVALUE", {L("5002;1")}).Body, "0");
    // The forms break in different places: nothing, no number, no action, no order, an action that
    // is not a number, and lastly a well-formed number that no order has.
    for (const char* bad : {"", "abc", "5002;", ";1", "5002;x", "99999;1"})
        EXPECT_TRUE(host.Call(Tallis, "QBWORR GETTXT", {L(bad)}).IsError) << bad;
}

TEST_F(UnsignedWork, LocksAreGivenUpOnlyByTheirHolder) {
    host.store.Execute("UPDATE order_entry SET locked_by = 1201 WHERE ien = 5001");
    EXPECT_EQ(host.Call(Tallis, "QBWDX UNLOCK ORDER", {L("5001;1")}).Body, "1");
    // A released lock is NULL in the store. COALESCE turns it into a word that can be compared.
    EXPECT_EQ(host.Value("SELECT COALESCE(locked_by, 'none') FROM order_entry WHERE ien = 5001"), "none");
    EXPECT_EQ(host.Call(Tallis, "QBWDX UNLOCK ORDER", {L("5001;1")}).Body, "1");   // nothing held, nothing to do
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWDX UNLOCK ORDER", {L("5006")}).Body, 1), "0");
    // The refusal must also leave the other holder's lock where it was.
    EXPECT_EQ(host.Value("SELECT locked_by FROM order_entry WHERE ien = 5006"), "1211");

    host.store.Execute("UPDATE document SET locked_by = 1201 WHERE ien = 4001");
    EXPECT_EQ(host.Call(Tallis, "DNX UNLOCK RECORD", {L("4001")}).Body, "1");
    EXPECT_EQ(host.Value("SELECT COALESCE(locked_by, 'none') FROM document WHERE ien = 4001"), "none");
    Result held = host.Call(Tallis, "DNX UNLOCK RECORD", {L("4003")});
    EXPECT_EQ(PieceOf(held.Body, 1), "0");
    // The refusal names the holder, so the user learns who has the document.
    EXPECT_NE(held.Body.find("OSTROVA,LENKA"), std::string::npos);
    EXPECT_EQ(host.Value("SELECT locked_by FROM document WHERE ien = 4003"), "1211");
}

TEST_F(UnsignedWork, ADocumentNamesItsConsultAndTheConsultItsOrder) {
    // The part ahead of the semicolon is what the order lookup takes: document 4002 leads to
    // consult 901, and 901 to order 5007.
    EXPECT_EQ(host.Call(Tallis, "DNX GET REQUEST", {L("4002")}).Body, "901;KJY(123,");
    EXPECT_EQ(host.Call(Tallis, "DNX GET REQUEST", {L("4001")}).Body, "");
    EXPECT_EQ(host.Call(Tallis, "QBQQCN GET ORDER NUMBER", {L("901")}).Body, "5007");
    // A consult without an order answers with an empty body, while the unknown 903 in the next
    // call is an error. A caller can tell the two apart.
    EXPECT_EQ(host.Call(Tallis, "QBQQCN GET ORDER NUMBER", {L("902")}).Body, "");
    EXPECT_TRUE(host.Call(Tallis, "QBQQCN GET ORDER NUMBER", {L("903")}).IsError);
    EXPECT_TRUE(host.Call(Quiller, "QBQQCN GET ORDER NUMBER", {L("902")}).IsError);   // sensitive, not yet accepted
}

// Every procedure of the session area answers bad parameters with an error, never a crash.
TEST_F(UnsignedWork, BadParametersGetAnErrorReply) {
    // These procedures expect a number in their first parameter.
    const char* numeric[] = {"QBWPT SELECT", "QBWPT1 PRCARE", "QBWPT INPLOC", "QBWPT ID INFO", "QBWPT DIEDON",
                             "QBWPT ADMITLST", "QBWPT LEGACY", "VX CHK PAT/DIV MEANS TEST", "QBWTAZQ FACLIST",
                             "QBWTAZQ WEBADDR", "QBWPT1 PCDETAIL", "QBPRF HASFLG", "QBPRF TRIGGER POPUP",
                             "QB GET COMBAT VET", "VX SENSITIVE RECORD ACCESS", "VX SENSITIVE RECORD BULLETIN",
                             "VX CHK BS5 XREF ARRAY", "QBWPT BYWARD", "QBQPT TEAM PATIENTS", "QBQPT PTEAM PATIENTS",
                             "QBQPT SPECIALTY PATIENTS", "QBQPT PROVIDER PATIENTS", "QBWOR UNSIGN",
                             "DNX UNLOCK RECORD", "DNX GET REQUEST", "QBQQCN GET ORDER NUMBER",
                             "QBWORB KILL UNSIG ORDERS ALERT", "QBWORB KILL EXPIR MED ALERT",
                             "QBWORB KILL UNVER MEDS ALERT", "QBWORB KILL UNVER ORDERS ALERT", "QBQPT READ RPL",
                             "QBQPT KILL RPL", "QBWU NPHASKEY", "QBWRP GET DEFAULT PRINTER", "QBWU EXTNAME"};
    for (const char* procedure : numeric)
        for (const auto& params : {std::vector<Param>{}, std::vector<Param>{L("")}, std::vector<Param>{L("12x")},
                                   std::vector<Param>{L("-5")}, std::vector<Param>{L("1234567890123456")},
                                   std::vector<Param>{M({{"1", "100001"}})}}) {
            Result reply = host.Call(Tallis, procedure, params);
            EXPECT_TRUE(reply.IsError) << procedure << " with " << (params.empty() ? "nothing" : params[0].Value);
        }
    const char* paged[] = {"QBWPT LIST ALL", "QBWU NEWPERS", "QBWU DEVICE", "QBWU CLINLOC",
                           "QBWU HOSPLOC",   "QBWU1 NEWLOC", "QBWU INPLOC"};
    // The last two forms differ only in the direction, where both "2" and "forward" must be
    // refused.
    for (const char* procedure : paged)
        for (const auto& params : {std::vector<Param>{}, std::vector<Param>{L("")}, std::vector<Param>{L(""), L("2")},
                                   std::vector<Param>{L(""), L("forward")}})
            EXPECT_TRUE(host.Call(Tallis, procedure, params).IsError) << procedure;
    const char* named[] = {"QBWU HASKEY", "QBWU HAS OPTION ACCESS", "QBWU PARAM", "QBWU PARAMS", "QBWCH LOADSIZ",
                           "QBWORB GETDATA", "QBB DELETE ALERT", "QBB RENEW ALERT", "DNX GET ALERT INFO",
                           "QBWORB UNSIG ORDERS FOLLOWUP"};
    // A name can be almost any text, so only a missing and an empty one are tried here.
    for (const char* procedure : named) {
        EXPECT_TRUE(host.Call(Tallis, procedure).IsError) << procedure;
        EXPECT_TRUE(host.Call(Tallis, procedure, {L("")}).IsError) << procedure;
    }
    // the host still serves after all of it
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWU USERINFO").Body, 1), Tallis);
}

}  // namespace
}  // namespace devserver
