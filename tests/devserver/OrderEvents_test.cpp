// The host's event-delayed orders: moving orders between a patient's events only, ending an
// event, the pickers' lines and the parent patient event, against the demo events.
#include <algorithm>

#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

class OrderEventsHost : public ::testing::Test {
protected:
    OrderEventsHost() {
        for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_ordermenus", "demo_orderevents"})
            host.store.LoadFixture(fixture);
    }
    DemoDispatch host;
};

TEST_F(OrderEventsHost, OrdersMoveOnlyToAnEventOfTheirOwnPatient) {
    // DARROW's order cannot go to EVERSHED's discharge
    EXPECT_TRUE(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L("301"), M({{"1", "8405;1"}})}).IsError);
    EXPECT_EQ(host.Value("SELECT COALESCE(event_ien, 'none') FROM order_entry WHERE ien = 8405"), "none");
    // nor to a patient event that does not exist, nor without the list
    EXPECT_TRUE(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L("999"), M({{"1", "8401;1"}})}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L("301")}).IsError);
    // undelayed, then back; a bad ID changes none of the list
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L(""), M({{"1", "8401;1"}, {"2", "8402;1"}})}).Body, "1");
    EXPECT_EQ(host.Value("SELECT count(*) FROM order_entry WHERE event_ien = 301"), "0");
    EXPECT_TRUE(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L("301"), M({{"1", "8401;1"}, {"2", "99999;1"}})}).IsError);
    EXPECT_EQ(host.Value("SELECT count(*) FROM order_entry WHERE event_ien = 301"), "0");
}

// The chart re-files a signed order whose release event changed as one to sign; the host agrees:
// the change waits for a signature, left outstanding by "not signed" and given by a signature.
TEST_F(OrderEventsHost, ASignedOrderWhoseEventChangesWaitsForASignature) {
    auto send = [&](const std::string& line) {
        return host.Call(Tallis, "QBWDX SEND", {L("100008"), L("1201"), L("11"), L(" "), M({{"1", line}})});
    };
    const std::string before = host.Value("SELECT status || ' ' || signature FROM order_entry WHERE ien = 8401");
    ASSERT_EQ(before, "DELAYED 1");
    EXPECT_EQ(PieceOf(send("8401;1^2^0^E").Line(0), 2), "E") << "a signed order waits for nothing";

    for (const char* target : {"", "301"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L(target), M({{"1", "8401;1"}})}).Body, "1");
        EXPECT_EQ(host.Value("SELECT status FROM order_entry WHERE ien = 8401"), "DELAYED") << "the order stands";
        const Result unsignedWork = host.Call(Tallis, "QBWOR UNSIGN", {L("100008"), M({{"0", ""}})});
        EXPECT_TRUE(std::any_of(unsignedWork.Lines.begin(), unsignedWork.Lines.end(),
                                [](const std::string& line) { return line.rfind("8401;1^", 0) == 0; }))
            << "listed with the unsigned work";
        // left unsigned: no error, and it still waits
        const Result left = send("8401;1^2^0^E");
        ASSERT_FALSE(left.IsError) << left.Body;
        EXPECT_EQ(left.Line(0), "8401;1^");
        EXPECT_EQ(host.Value("SELECT released_unsigned FROM order_entry WHERE ien = 8401"), "1");
    }
    // signed on chart, released: signed, and delayed for its event again
    const Result signedOnChart = send("8401;1^0^1^W");
    ASSERT_FALSE(signedOnChart.IsError) << signedOnChart.Body;
    EXPECT_NE(PieceOf(signedOnChart.Line(0), 2).find('S'), std::string::npos) << signedOnChart.Line(0);
    EXPECT_EQ(host.Value("SELECT status || ' ' || signature || ' ' || released_unsigned FROM order_entry WHERE ien = 8401"),
              "DELAYED 1 0");
    // an unsigned order keeps only its own signature to wait for
    ASSERT_EQ(host.Call(Tallis, "QBEVNTX1 CHGEVT", {L(""), M({{"1", "6057;1"}})}).Body, "1");
    EXPECT_EQ(host.Value("SELECT status || ' ' || released_unsigned FROM order_entry WHERE ien = 6057"), "UNSIGNED 0");
}

TEST_F(OrderEventsHost, AnEndedEventLeavesTheSheetsAndTheEventsToWriteTo) {
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX PAT", {L("100008")}).Lines,
              (std::vector<std::string>{"C;O^Current View", "301^Delayed Discharge Home"}));
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 TYPEXT", {L("100008"), L("64")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 DONE", {L("301")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX PAT", {L("100008")}).Lines, (std::vector<std::string>{"C;O^Current View"}));
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 TYPEXT", {L("100008"), L("64")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 EXISTS", {L("100008"), L("64")}).Body, "");
    EXPECT_TRUE(host.Call(Tallis, "QBEVNTX1 DONE", {L("999")}).IsError);
}

TEST_F(OrderEventsHost, ThePickersLinesCarryTheDialogTheSetAndTheParent) {
    Result active = host.Call(Tallis, "QBEVNTX ACTIVE", {L("T^O")});
    ASSERT_GE(active.Lines.size(), 2u);
    EXPECT_EQ(active.Line(0), std::to_string(active.Lines.size() - 1)) << "the count line";
    bool child = false, set = false, dialog = false;
    for (const std::string& line : active.Lines) {
        if (PieceOf(line, 1) == "65") child = PieceOf(line, 13) == "63" && PieceOf(line, 9) == "Post-op to 4 South Surgery";
        if (PieceOf(line, 1) == "66") set = PieceOf(line, 6) == "611" && PieceOf(line, 3) == "O";
        if (PieceOf(line, 1) == "63") dialog = PieceOf(line, 5) == "506" && PieceOf(line, 13).empty();
    }
    EXPECT_TRUE(child);
    EXPECT_TRUE(set);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 GTEVT1", {L("63")}).Body, "T^^TRANSFER TO SURGERY^Transfer to 4 South Surgery^506");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 GETDLG", {L("506")}).Body, "506;151;10;Q^Ambulate three times a day");
    // the child's patient event names the parent's
    host.store.Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES"
                       " (310, 100008, 'T', 63, 'TRANSFER TO SURGERY'), (311, 100008, 'T', 65, 'POST-OP TO SURGERY')");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 HAVEPRT", {L("311")}).Body, "310");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 HAVEPRT", {L("310")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 CURSPE", {L("100009")}).Body, "ACUTE PSYCHIATRY^5^1");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 CURSPE", {L("100008")}).Body, "CARDIOLOGY^2^");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 MATCH", {L("100008"), L("61")}).Body, "1^CARDIOLOGY");
    EXPECT_EQ(host.Call(Tallis, "QBEVNTX1 MATCH", {L("100006"), L("61")}).Body, "0^");
}

}  // namespace
}  // namespace devserver
