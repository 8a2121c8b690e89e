// The alert procedures against the demo hospital: the user's list and its layout, forwarding,
// deleting, renewing, the data behind alerts, the clean-up calls, and that only recipients may act.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"
#include "SignonSupport.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace test;

// The tests call procedures on a demo host by name and user, then judge the effect from the reply,
// from the user's list read again, or from SQL run on the host's store. The fixture is built anew
// for each test and gives it a `host`, plus helpers that turn the list reply into alert ids or a
// single line. Within a test the order of calls matters, since a forward, a deletion or a direct
// UPDATE sets up what the next call must find. Refusals are tested next to a call that succeeds or
// a check that the state held, so an error alone does not count as proof.
constexpr const char* UnsignedAlert = "QB,100013,12;1202;1";
constexpr const char* LabAlert = "QB,100008,3;1210;1";
// The two kinds of id are built differently. A QB id carries the patient and the follow-up number:
// the row inserted further down as 'QB,100001,59;1202;9' has dfn 100001 and follow_up 59. This DNX
// id carries the number of the document instead, 4002.
constexpr const char* ConsultNoteAlert = "DNX,4002,1201;1";
constexpr const char* ForwardedAlert = "QB,100004,47;1211;1";

// A test that changes alerts cannot spoil the next one through `host`, because the test framework
// makes a new fixture object for each TEST_F.
class AlertCalls : public ::testing::Test {
protected:
    DemoDispatch host;

    // Gives the ids from piece 8 of the list, in list order. A forwarded alert is followed by a
    // line of its own that starts with "Forwarded by: " and is no alert; it is skipped so that the
    // size of the result is the number of alerts.
    std::vector<std::string> AlertIds(const char* user) {
        std::vector<std::string> ids;
        for (const std::string& line : host.Call(user, "QBWORB FASTUSER").Lines)
            if (line.rfind("Forwarded by: ", 0) != 0) ids.push_back(PieceOf(line, 8));
        return ids;
    }
    // Reads the list again on each call, so it shows the state after the latest change. The whole
    // id must match, not a part of it.
    bool Has(const char* user, const std::string& xqaid) {
        std::vector<std::string> ids = AlertIds(user);
        return std::find(ids.begin(), ids.end(), xqaid) != ids.end();
    }
    // Answers an empty string when the user has no such alert, so a check on one of its pieces
    // fails instead of reading a line that is not there.
    std::string LineOf(const char* user, const std::string& xqaid) {
        for (const std::string& line : host.Call(user, "QBWORB FASTUSER").Lines)
            if (PieceOf(line, 8) == xqaid) return line;
        return "";
    }
};

TEST_F(AlertCalls, TheListHasTenPiecesPerAlertAndFoldsForwarding) {
    std::vector<std::string> lines = host.Call(Tallis, "QBWORB FASTUSER").Lines;
    // One line per recipient row also means that none of these alerts brings a forwarding line,
    // which would make the list longer than the count. Adding a forwarded alert for user 1201 to
    // the demo data would break this check.
    EXPECT_EQ(std::to_string(lines.size()), host.Value("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1201"));
    for (const std::string& line : lines) EXPECT_EQ(PieceCount(line), 10u) << line;

    std::string lab = LineOf(Tallis, LabAlert);
    EXPECT_EQ(PieceOf(lab, 1), "I");   // information only
    EXPECT_EQ(PieceOf(lab, 2), "EVERSHED,CORMAC (E0008)");
    EXPECT_EQ(PieceOf(lab, 3), "CCU");
    EXPECT_EQ(PieceOf(lab, 4), "HIGH");
    std::string when = PieceOf(lab, 5);   // MM/DD/YYYY@HH:MM
    // Ten characters of date, the "@" and five of time make 16, as in 12/31/2026@08:00, which puts
    // the first slash at index 2 and the "@" at index 10. The size is asserted first because the
    // next lines index into the text.
    ASSERT_EQ(when.size(), 16u) << when;
    EXPECT_EQ(when[2], '/');
    EXPECT_EQ(when[10], '@');
    EXPECT_EQ(PieceOf(lab, 9), "1");
    EXPECT_EQ(PieceOf(LineOf(Tallis, UnsignedAlert), 9), "0");   // the unsigned-order alert stays until signed

    std::vector<std::string> his = host.Call(Quiller, "QBWORB FASTUSER").Lines;
    auto forwarded = std::find_if(his.begin(), his.end(), [](const std::string& l) { return PieceOf(l, 8) == ForwardedAlert; });
    // Both asserts must stop the test before the iterator is used: the alert has to be in the list
    // and a further line has to follow it.
    ASSERT_NE(forwarded, his.end());
    ASSERT_NE(forwarded + 1, his.end());
    EXPECT_EQ(PieceOf(*(forwarded + 1), 1), "Forwarded by: ");
    // A prefix match with rfind: the name must open the piece, and what follows the space is left
    // open.
    EXPECT_EQ(PieceOf(*(forwarded + 1), 2).rfind("OSTROVA,LENKA ", 0), 0u);
    EXPECT_EQ(PieceOf(*(forwarded + 1), 3), "Please ask pharmacy to renew before the evening dose");
}

TEST_F(AlertCalls, OnlyARecipientReadsOrChangesAnAlert) {
    // The recipient's own call comes first and works, which shows that the refusals below are
    // about the user and not about the procedure.
    EXPECT_EQ(host.Call(Tallis, "QBWORB GETDATA", {L(UnsignedAlert)}).Body, "5002;1");
    for (const char* procedure : {"QBWORB GETDATA", "QBB RENEW ALERT", "QBB DELETE ALERT", "DNX GET ALERT INFO",
                                  "QBWORB UNSIG ORDERS FOLLOWUP"})
        EXPECT_TRUE(host.Call(Quiller, procedure, {L(LabAlert)}).IsError) << procedure;
    EXPECT_TRUE(host.Call(Quiller, "QBB FORWARD ALERT", {L(LabAlert), L("1202"), L("A"), L("")}).IsError);
    // Among the refused calls is a deletion without the second parameter, the form that takes an
    // alert from all its recipients, so the alert must still be there for its owner.
    EXPECT_TRUE(Has(Tallis, LabAlert));
}

TEST_F(AlertCalls, DeletingForTheUserLeavesOtherRecipientsAndNeedsARemovableAlert) {
    EXPECT_TRUE(host.Call(Tallis, "QBB DELETE ALERT", {L(UnsignedAlert), L("1")}).IsError);   // not removable
    EXPECT_TRUE(Has(Tallis, UnsignedAlert));
    // The lab alert needs a second recipient before it is deleted; otherwise the two forms of
    // deletion could not be told apart.
    ASSERT_FALSE(host.Call(Tallis, "QBB FORWARD ALERT", {L(LabAlert), L("1202"), L("A"), L("for you")}).IsError);
    // The second parameter "1" limits the deletion to the calling user. Without it, as in the call
    // further down, the alert's own row goes too.
    EXPECT_EQ(host.Call(Tallis, "QBB DELETE ALERT", {L(LabAlert), L("1")}).Body, "1");
    EXPECT_FALSE(Has(Tallis, LabAlert));
    EXPECT_TRUE(Has(Quiller, LabAlert));
    // deleting outright takes it from every recipient
    EXPECT_EQ(host.Call(Quiller, "QBB DELETE ALERT", {L(LabAlert)}).Body, "1");
    EXPECT_FALSE(Has(Quiller, LabAlert));
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM alert WHERE xqaid = ?1", {std::string(LabAlert)}), "0");
}

TEST_F(AlertCalls, ForwardingReachesTheRecipientWithTheComment) {
    ASSERT_EQ(host.Call(Tallis, "QBB FORWARD ALERT", {L(ConsultNoteAlert), L("1202"), L("A"), L("Please chase the echo")}).Body,
              "1");
    std::vector<std::string> his = host.Call(Quiller, "QBWORB FASTUSER").Lines;
    auto line = std::find_if(his.begin(), his.end(), [](const std::string& l) { return PieceOf(l, 8) == ConsultNoteAlert; });
    ASSERT_NE(line, his.end());
    ASSERT_NE(line + 1, his.end());
    EXPECT_EQ(PieceOf(*(line + 1), 2).rfind("TALLIS,MAREN ", 0), 0u);
    EXPECT_EQ(PieceOf(*(line + 1), 3), "Please chase the echo");
    // Each row departs from the accepted call above in the recipient, the type or the comment, so
    // a refusal can be put down to that one argument. The line break in the last row would split
    // the forwarding line of a reply that is read line by line.
    struct {
        const char* recipient;
        const char* type;
        const char* comment;
    } refused[] = {{"1217", "A", ""},              // retired
                   {"99999", "A", ""},             // nobody
                   {"1202", "M", ""},              // alerts go as alerts
                   {"1202", "A", "see ^ there"},   // would break the list's pieces
                   {"1202", "A", "two\nlines"}};
    for (const auto& c : refused)
        EXPECT_TRUE(host.Call(Tallis, "QBB FORWARD ALERT", {L(ConsultNoteAlert), L(c.recipient), L(c.type), L(c.comment)})
                        .IsError)
            << c.recipient << " " << c.type << " " << c.comment;
}

TEST_F(AlertCalls, RenewingMakesTheAlertNew) {
    // A fixed time of 60 times 365 days after the clock's epoch, which falls in December 2029. The
    // stored time can then be compared exactly, and it cannot be mistaken for the time at which
    // the demo data was loaded.
    auto fixed = [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60)); };
    DemoDispatch clocked({.Clock = fixed});
    ASSERT_EQ(clocked.Call(Tallis, "QBB RENEW ALERT", {L(LabAlert)}).Body, "1");
    // The expected value goes through the same local-time conversion, so the test does not depend
    // on the time zone of the machine.
    EXPECT_EQ(clocked.Value("SELECT created_at FROM alert WHERE xqaid = ?1", {std::string(LabAlert)}),
              StoreTime(ToLocalTime(fixed())));
}

TEST_F(AlertCalls, SortMethodIsKeptPerUser) {
    EXPECT_EQ(host.Call(Tallis, "QBWORB GETSORT").Body, "");
    EXPECT_EQ(host.Call(Tallis, "QBWORB SETSORT", {L("P"), L("R")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWORB GETSORT").Body, "P^R");
    EXPECT_EQ(host.Call(Quiller, "QBWORB GETSORT").Body, "");
    // The bad calls are an unknown method, a method of two letters, an unknown direction and a
    // missing direction. They run after a good pair was saved, so the last check shows that a
    // refused call leaves the saved pair as it was.
    for (const auto& params : {std::vector<Param>{L("X"), L("F")}, std::vector<Param>{L("PD"), L("F")},
                               std::vector<Param>{L("D"), L("B")}, std::vector<Param>{L("D")}})
        EXPECT_TRUE(host.Call(Tallis, "QBWORB SETSORT", params).IsError) << params[0].Value;
    EXPECT_EQ(host.Call(Tallis, "QBWORB GETSORT").Body, "P^R");
}

// The reply is the alert id, the patient and a third piece that starts with the tab number. For
// the consult's note that piece is "902;901;4002": the tab, the request and the note.
TEST_F(AlertCalls, DocumentAlertsNameTheirPatientAndDocument) {
    // a consult's result note is named by its request, then the note
    EXPECT_EQ(host.Call(Tallis, "DNX GET ALERT INFO", {L(ConsultNoteAlert)}).Body,
              std::string(ConsultNoteAlert) + "^100008^902;901;4002");
    EXPECT_EQ(host.Call(Tallis, "QBWORB GETDATA", {L(ConsultNoteAlert)}).Body, "4002");
    // an error alert and an order alert carry no document
    EXPECT_EQ(PieceOf(host.Call(Tallis, "DNX GET ALERT INFO", {L("DNXERR,4009,1201;1")}).Body, 2), "");
    EXPECT_EQ(PieceOf(host.Call(Tallis, "DNX GET ALERT INFO", {L(LabAlert)}).Body, 2), "");
    // the nurse's notes alerts go to the notes tab (903) whatever their stored data holds
    host.store.LoadFixture("demo_documents");
    // Nothing follows the semicolon here, as this alert names a patient but no single document;
    // the DNXADD alert below ends in its document, 4704.
    EXPECT_EQ(host.Call(Quiller, "DNX GET ALERT INFO", {L("DNXSMART,100001,1202;1")}).Body,
              "DNXSMART,100001,1202;1^100001^903;");
    EXPECT_EQ(host.Call(Quiller, "DNX GET ALERT INFO", {L("DNXADD,4704,1202;1")}).Body,
              "DNXADD,4704,1202;1^100001^903;4704");
}

TEST_F(AlertCalls, FollowUpTextOfAnInformationAlert) {
    std::vector<std::string> text =
        host.Call(Tallis, "QBWORB TEXT FOLLOWUP", {L("100016"), L("67"), L("RX REVIEW")}).Lines;
    // At least four lines are required before the first and last are read; what stands between
    // them is left open.
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text[0], "Patient: MORCAMBE,ALISTAIR");
    EXPECT_EQ(text.back(), "Pharmacist review of diabetes medicines");
    // The same request from another user gets one plain sentence and not the text of the alert.
    EXPECT_EQ(host.Call(Quiller, "QBWORB TEXT FOLLOWUP", {L("100016"), L("67"), L("RX REVIEW")}).Lines,
              (std::vector<std::string>{"No text goes with this alert."}));
}

TEST_F(AlertCalls, UnsignedOrderAlertsGoOnlyOnceNoOrderWaits) {
    // The reply "1" does not say that an alert was removed: orders still wait for a signature, and
    // the alert stays. That is why the list is checked after the call.
    EXPECT_EQ(host.Call(Tallis, "QBWORB KILL UNSIG ORDERS ALERT", {L("100013")}).Body, "1");
    EXPECT_TRUE(Has(Tallis, UnsignedAlert));
    EXPECT_EQ(host.Call(Tallis, "QBWORB UNSIG ORDERS FOLLOWUP", {L(UnsignedAlert)}).Body, "0");
    host.store.Execute("UPDATE order_entry SET status = 'ACTIVE' WHERE dfn = 100013");
    // Once no order waits, the follow-up answers "1" and takes the alert from the caller alone.
    // The other recipient keeps it until his own clean-up call.
    EXPECT_EQ(host.Call(Tallis, "QBWORB UNSIG ORDERS FOLLOWUP", {L(UnsignedAlert)}).Body, "1");
    EXPECT_FALSE(Has(Tallis, UnsignedAlert));
    EXPECT_TRUE(Has(Quiller, UnsignedAlert));
    host.Call(Quiller, "QBWORB KILL UNSIG ORDERS ALERT", {L("100013")});
    EXPECT_FALSE(Has(Quiller, UnsignedAlert));
}

TEST_F(AlertCalls, CleanUpCallsTakeTheirKindOfAlertForThePatientOnly) {
    // The second call also takes a follow-up number, here the 6 found in the id of the alert that
    // has to go.
    struct {
        const char* procedure;
        std::vector<Param> params;
        const char* user;
        const char* gone;
    } cases[] = {
        {"QBWORB KILL EXPIR MED ALERT", {L("100004")}, Quiller, ForwardedAlert},
        {"QBWORB KILL EXPIR OI ALERT", {L("100001"), L("6")}, Tallis, "QB,100001,6;1216;1"},
    };
    for (const auto& c : cases) {
        size_t before = AlertIds(c.user).size();
        EXPECT_EQ(host.Call(c.user, c.procedure, c.params).Body, "1") << c.procedure;
        EXPECT_FALSE(Has(c.user, c.gone)) << c.procedure;
        // Exactly one alert may go. The id check alone would also pass if the call had cleared the
        // user's whole list.
        EXPECT_EQ(AlertIds(c.user).size(), before - 1) << c.procedure;
    }
    // This patient's alert is of another kind, follow-up 12 for unsigned orders, so a clean-up of
    // unverified orders answers "1" and leaves it.
    EXPECT_EQ(host.Call(Tallis, "QBWORB KILL UNVER ORDERS ALERT", {L("100013")}).Body, "1");
    EXPECT_TRUE(Has(Tallis, UnsignedAlert));
}

// ASHFORD's hydromorphone (6006) is the unverified medication order her alert names.
TEST_F(AlertCalls, AnUnverifiedOrderAlertStaysWhileWhatItNamesIsUnverified) {
    constexpr const char* MedAlert = "QB,100001,48;1219;1";
    host.store.LoadFixture("demo_orders");
    // The test rests on 6006 having no verifying nurse yet. The assert stops it at once if the
    // fixture changes.
    ASSERT_EQ(host.Value("SELECT ver_nurse FROM order_entry WHERE ien = 6006"), "");
    // Verifying a different order of the same patient must not release the alert, because the
    // alert names 6006.
    host.store.Execute("UPDATE order_entry SET ver_nurse = 'JQ' WHERE ien = 6001");   // a nursing order verified
    EXPECT_EQ(host.Call(Quiller, "QBWORB KILL UNVER MEDS ALERT", {L("100001")}).Body, "1");
    EXPECT_TRUE(Has(Quiller, MedAlert));
    // the verification itself takes the notification away, for every recipient
    host.store.Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {MedAlert});
    EXPECT_FALSE(host.Call(Quiller, "QBWDXA VERIFY", {L("6006;1"), L(Scramble("signjq2"))}).IsError);
    EXPECT_FALSE(Has(Quiller, MedAlert));
    EXPECT_FALSE(Has(Tallis, MedAlert));

    // an alert naming no order stays while any order of its kind is unverified
    host.store.Execute("INSERT INTO alert (xqaid, dfn, follow_up, message, data, created_at)"
                       " VALUES ('QB,100001,59;1202;9', 100001, 59, 'Unverified order', '', '2026-12-31 08:00')");
    host.store.Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES ('QB,100001,59;1202;9', 1202)");
    host.Call(Quiller, "QBWORB KILL UNVER ORDERS ALERT", {L("100001")});
    EXPECT_TRUE(Has(Quiller, "QB,100001,59;1202;9"));
    // Marks each order of the patient as verified in one step. The same clean-up call that left
    // the alert a moment ago now removes it.
    host.store.Execute("UPDATE order_entry SET ver_nurse = 'JQ' WHERE dfn = 100001");
    host.Call(Quiller, "QBWORB KILL UNVER ORDERS ALERT", {L("100001")});
    EXPECT_FALSE(Has(Quiller, "QB,100001,59;1202;9"));
}

TEST_F(AlertCalls, AutoUnflagClearsTheAlertsOrder) {
    ASSERT_EQ(host.Value("SELECT flagged FROM order_entry WHERE ien = 5008"), "1");
    // The patient in the call must be the alert's own: the alert belongs to 100001, so naming
    // 100013 is refused. The same alert with the right patient then clears the flag on order 5008.
    EXPECT_TRUE(host.Call(Tallis, "QBWORB AUTOUNFLAG ORDERS", {L("100013"), L("QB,100001,6;1216;1")}).IsError);
    EXPECT_EQ(host.Call(Tallis, "QBWORB AUTOUNFLAG ORDERS", {L("100001"), L("QB,100001,6;1216;1")}).Body, "1");
    EXPECT_EQ(host.Value("SELECT flagged FROM order_entry WHERE ien = 5008"), "0");
}

}  // namespace
}  // namespace devserver
