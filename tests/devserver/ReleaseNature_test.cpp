// Orders a nurse releases without the provider's signature: each nature is kept and shown as
// itself, a policy order needs no signature, and a verbal or telephoned one leaves its provider
// the notification to sign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoDispatch.h"
#include "SignonSupport.h"

namespace devserver {
namespace {

using namespace test;

// ASHFORD,MIRA J's unsigned magnesium, ordered by 1216.
constexpr const char* Magnesium = "6010;1";

// GoogleTest builds a new fixture object for each test, so the order is loaded again and a release
// in one test does not carry over to the next.
class ReleaseNature : public ::testing::Test {
protected:
    DemoDispatch host;

    ReleaseNature() { host.store.LoadFixture("demo_orders"); }

    // Quiller sends one order line for patient 100001 with 1216 as the provider. Only the line
    // varies between tests; its fourth piece is the nature, such as V in "6010;1^2^1^V".
    Result Send(const std::string& line) {
        return host.Call(Quiller, "QBWDX SEND",
                         {L("100001"), L("1216"), L("11"), L(" " + Scramble("signjq2")), M({{"1", line}})});
    }
    std::vector<std::string> Detail() { return host.Call(Quiller, "QBQOR DETAIL", {L(Magnesium), L("100001")}).Lines; }
    // Compares whole lines, so the leading blanks and the padding between label and value count
    // too. The detail is fetched again on every call and shows the state at that moment.
    bool DetailHas(const std::string& text) {
        for (const std::string& line : Detail())
            if (line == text) return true;
        return false;
    }
    // Counts the follow-up 12 notifications for this order that name the user as a recipient. The
    // count comes back as text, so tests compare it with "0" or "1".
    std::string SignAlertsOf(const char* user) {
        return host.Value("SELECT count(*) FROM alert a JOIN alert_recipient r ON r.xqaid = a.xqaid"
                          " WHERE a.follow_up = 12 AND a.data = ?1 AND r.user_ien = ?2",
                          {Magnesium, std::stoll(user)});
    }
};

TEST_F(ReleaseNature, EachNatureIsKeptAndNobodyIsNamedAsSignerWhoDidNotSign) {
    struct Case {
        const char* Line;
        const char* Nature;
        const char* Signature;
        const char* Stored;    // signature, released unsigned
        const char* Alerts;    // the provider's notifications to sign this order
    } cases[] = {
        {"6010;1^2^1^V", "     Nature of Order:   VERBAL", "     Signature:         NOT SIGNED", "2|1", "1"},
        {"6010;1^2^1^P", "     Nature of Order:   TELEPHONED", "     Signature:         NOT SIGNED", "2|1", "1"},
        {"6010;1^1^1^I", "     Nature of Order:   POLICY", "     Signature:         NOT REQUIRED", "3|0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // All cases release the same order, so it is put back to unsigned and unreleased before
        // each one.
        host.store.Execute("UPDATE order_entry SET status = 'UNSIGNED', status_no = 11, signature = 2,"
                           " released_unsigned = 0, nature = 'E' WHERE ien = 6010");
        // A notification left by the telephoned case would otherwise be counted in the policy
        // case, which expects none.
        host.store.Execute("DELETE FROM alert WHERE follow_up = 12 AND data = ?1", {Magnesium});
        const Result sent = Send(c.Line);
        ASSERT_FALSE(sent.IsError) << sent.Body;
        EXPECT_EQ(sent.Lines, std::vector<std::string>{"6010;1^R"});
        EXPECT_TRUE(DetailHas(c.Nature));
        EXPECT_TRUE(DetailHas(c.Signature));
        for (const std::string& line : Detail()) EXPECT_EQ(line.find("Signed by:"), std::string::npos) << line;
        EXPECT_EQ(host.Value("SELECT signature || '|' || released_unsigned FROM order_entry WHERE ien = 6010"), c.Stored);
        EXPECT_EQ(SignAlertsOf("1216"), c.Alerts);
        // The notification belongs to the provider alone; the user who released the order gets
        // none.
        EXPECT_EQ(SignAlertsOf(Quiller), "0");
    }
}

TEST_F(ReleaseNature, TheProvidersNotificationGoesOnlyOnceTheOrderIsSigned) {
    ASSERT_FALSE(Send("6010;1^2^1^V").IsError);
    const std::string xqaid = host.Value("SELECT xqaid FROM alert WHERE follow_up = 12 AND data = ?1", {Magnesium});
    // Makes sure a notification exists first, or the "0" expected at the end would hold even if
    // none had ever been sent.
    ASSERT_FALSE(xqaid.empty());
    // a released verbal order still owes its signature: the clean-up call keeps the notification
    host.store.Execute("UPDATE order_entry SET status = 'ACTIVE' WHERE dfn = 100001 AND ien <> 6010");
    // The update above made the patient's other orders active, so 6010 is the only one that can
    // still hold the notification back.
    host.Call("1216", "QBWORB KILL UNSIG ORDERS ALERT", {L("100001")});
    EXPECT_EQ(SignAlertsOf("1216"), "1");
    // Sets the signed state directly in the row, after which the same clean-up call has to remove
    // the notification.
    host.store.Execute("UPDATE order_entry SET signature = 1, released_unsigned = 0 WHERE ien = 6010");
    host.Call("1216", "QBWORB KILL UNSIG ORDERS ALERT", {L("100001")});
    EXPECT_EQ(SignAlertsOf("1216"), "0");
    EXPECT_TRUE(DetailHas("     Nature of Order:   VERBAL"));   // signed later, still a verbal order
}

TEST_F(ReleaseNature, AReleasedVerbalOrderIsUnsignedWorkOnlyForThoseWhoMaySignIt) {
    ASSERT_FALSE(Send("6010;1^2^1^V").IsError);
    // Asks for the unsigned list as the given user and looks for the order in the first piece of
    // each line.
    auto listed = [&](const char* user) {
        for (const std::string& line : host.Call(user, "QBWOR UNSIGN", {L("100001"), M({{"0", ""}})}).Lines)
            if (PieceOf(line, 1) == Magnesium) return true;
        return false;
    };
    // Quiller released the order but may not sign it. Tallis sees it without being the ordering
    // provider, so the list goes by who may sign and not by who released or ordered.
    EXPECT_FALSE(listed(Quiller));
    EXPECT_TRUE(listed(Tallis));
}

}  // namespace
}  // namespace devserver
