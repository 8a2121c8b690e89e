// The host's option procedures over the demo store: what is read per user over the site's
// defaults, what is kept, and the refusals the host holds whatever the dialog does.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "platform/rtl/Exceptions.h"
#include "session/rCore.h"

namespace zelt::test {
namespace {

// Adds nothing to OptionsTest, whose default sign-on is the physician, user 1201; the name groups
// her tests and gives later fixtures a base.
class HostOptions : public OptionsTest {};

// Signs on as the nurse, user 1202, who lacks the erase right and has other settings, so the same
// calls can be seen from a second user's side.
class NurseHostOptions : public OptionsTest {
protected:
    NurseHostOptions() : OptionsTest(NurseCodes) {}
};

// The caller keeps ownership: the tests pass get() to the calls and the list is freed at the end
// of the test. The elements are the lines as sent, such as "35^ON".
std::unique_ptr<rtl::TStringList> Lines(std::initializer_list<const char*> lines) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const char* line : lines) list->Add(line);
    return list;
}

// A line is number, name, state and mark. Searching up to the line end proves the mark empty for
// 18 and 35, where a shorter search would also match a mandatory rule.
TEST_F(HostOptions, NotificationsCarryTheUsersChoiceAndTheMandatoryMark) {
    const std::string text = rpcGetNotifications().Text();
    EXPECT_NE(text.find("18^Admission^On^\r\n"), std::string::npos) << text;     // the physician's own
    EXPECT_NE(text.find("35^Discharge^Off^\r\n"), std::string::npos) << text;    // the site's default
    EXPECT_NE(text.find("14^Critical Lab Results^On^Mandatory"), std::string::npos) << text;
    EXPECT_EQ(rpcGetNotificationDefaults(), "^1^1");
}

TEST_F(HostOptions, AMandatoryRuleIsNeverTurnedOffAndNothingOfTheListIsKept) {
    // The allowed change stands first on purpose. A host that stored line by line would have kept
    // 35 before it refused 14; the empty parameter below shows that the whole list is checked
    // before anything is written.
    const auto notifications = Lines({"35^ON", "14^OFF"});
    EXPECT_THROW(rpcSetNotifications(notifications.get()), rtl::EAbort);
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("CRITICAL LAB RESULTS is mandatory"), std::string::npos) << FServerErrors[0];
    EXPECT_EQ(Param("USR.1201", "QBWTPP NOTIFICATION STATE", "35"), "");
    const auto checks = Lines({"3^OFF"});
    EXPECT_THROW(rpcSetOrderChecks(checks.get()), rtl::EAbort);
    EXPECT_EQ(Param("USR.1201", "QBWTPP ORDER CHECK STATE", "3"), "");
    // Mandatory forbids only OFF: sending ON for 14 is accepted and stored like any other choice.
    const auto allowed = Lines({"35^ON", "14^ON"});
    rpcSetNotifications(allowed.get());
    EXPECT_EQ(Param("USR.1201", "QBWTPP NOTIFICATION STATE", "35"), "ON");
    EXPECT_EQ(Param("USR.1201", "QBWTPP NOTIFICATION STATE", "14"), "ON");
    const auto unknown = Lines({"999^ON"});
    EXPECT_THROW(rpcSetNotifications(unknown.get()), rtl::EAbort);
}

// The third piece of the defaults tells whether the user may erase, 0 here and 1 for the
// physician. The host refuses the call by itself, without relying on a dialog to hide the button.
TEST_F(NurseHostOptions, PendingNotificationsAreClearedOnlyWithTheEraseRight) {
    EXPECT_EQ(Piece(rpcGetNotificationDefaults(), '^', 3), "0");
    const auto before = FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1202");
    EXPECT_THROW(rpcClearNotifications(), rtl::EAbort);
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1202"), before);
    // Without pending rows to begin with, the equal counts above would prove nothing.
    EXPECT_NE(*before, "0");
}

// Only the signed-on user's recipient rows go; the nurse's stay, so an alert sent to both is still
// pending for her.
TEST_F(HostOptions, ThePhysicianClearsHerPendingNotifications) {
    rpcClearNotifications();
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1201"), "0");
    EXPECT_NE(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1202"), "0");
}

// State and mark are independent: a check can arrive Off and Mandatory at once. Turning it on has
// to work, or a user in that state could not put it right.
TEST_F(NurseHostOptions, AMandatoryOrderCheckArrivingOffMayBeTurnedOn) {
    const std::string text = rpcGetOrderChecks().Text();
    EXPECT_NE(text.find("8^Critical Drug Interaction^Off^Mandatory"), std::string::npos) << text;
    const auto on = Lines({"8^ON"});
    rpcSetOrderChecks(on.get());
    EXPECT_EQ(Param("USR.1202", "QBWTPP ORDER CHECK STATE", "8"), "ON");
}

// The record is person, name, start and stop, and the setter takes the same order with the name
// left out. A refusal comes back through ok and msg, not as the exception the other setters raise.
TEST_F(NurseHostOptions, TheSurrogateIsReadAndItsRefusalsGiveTheirText) {
    const std::string surrogate = rpcGetSurrogateInfo();
    EXPECT_EQ(Piece(surrogate, '^', 1), "1201");
    EXPECT_EQ(Piece(surrogate, '^', 2), "Tallis,Maren");
    EXPECT_FALSE(Piece(surrogate, '^', 3).empty());
    EXPECT_FALSE(Piece(surrogate, '^', 4).empty());
    struct Case {
        const char* info;
        const char* refusal;
    } cases[] = {
        {"1202^0^0^", "You cannot be your own surrogate."},
        {"9999^0^0^", "There is no such person to be your surrogate."},
        {"1201^3300101.08^3290101.08^", "The stop date must not be earlier than the start date."},
        {"1201^0^3150101.08^", "The stop date must be in the future."},
    };
    for (const Case& c : cases) {
        // Starts as true, so the refusal itself must set it to false; the accepted calls below
        // start from false for the same reason.
        bool ok = true;
        std::string msg;
        rpcSetSurrogateInfo(c.info, ok, msg);
        EXPECT_FALSE(ok) << c.info;
        EXPECT_EQ(msg, c.refusal) << c.info;
    }
    EXPECT_EQ(Piece(rpcGetSurrogateInfo(), '^', 1), "1201");  // still the one kept
    bool ok = false;
    std::string msg;
    rpcSetSurrogateInfo("1203^0^0^", ok, msg);
    EXPECT_TRUE(ok);
    // The zeros sent as dates read back as empty pieces, so no start and no stop are kept.
    EXPECT_EQ(rpcGetSurrogateInfo(), "1203^Brent,Ottilie^^");
    // A person of -1 removes the surrogate, after which the whole record reads empty, not just its
    // first piece.
    rpcSetSurrogateInfo("-1^0^0^", ok, msg);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rpcGetSurrogateInfo(), "");
}

TEST_F(HostOptions, TheTabSettingsAreReadBackAtTheNextSignOn) {
    EXPECT_EQ(rpcGetOther(), "1^0^180^0");
    // Pieces 1 and 2 are changed while 3 and 4 are sent empty, so 180 and 0 must survive.
    rpcSetOther("6^1^^");
    EXPECT_EQ(rpcGetOther(), "6^1^180^0");
    rpcSetOther("^^^");  // empty pieces change nothing
    EXPECT_EQ(rpcGetOther(), "6^1^180^0");
    // The user record fetched for a session carries the same two values in pieces 16 and 17, which
    // is how the choice reaches the next sign-on.
    const std::string record = sCallV("QBWU USERINFO", {});
    EXPECT_EQ(Piece(record, '^', 16), "6");
    EXPECT_EQ(Piece(record, '^', 17), "1");
    EXPECT_THROW(rpcSetOther("5^^^"), rtl::EAbort);  // no tab 5
}

// The signs differ by call: the site's lab days read as 2 and 30, the user's as -2 and -30, though
// rpcSetDays takes them positive. Appointment days are signed offsets from today and pass through
// unchanged, so -10 and 45 come back as sent.
TEST_F(HostOptions, CoverRangesFallBackToTheSitesAndAreKeptForTheUser) {
    int in = 0, out = 0, start = 0, stop = 0;
    rpcGetLabDays(in, out);
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(2, 30));
    rpcGetLabUserDays(in, out);
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(-2, -30));  // read as days back
    rpcSetDays(7, 3, -10, 45);
    rpcGetLabUserDays(in, out);
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(-7, -3));
    rpcGetApptUserDays(start, stop);
    EXPECT_EQ(std::make_pair(start, stop), std::make_pair(-10, 45));
    // The site's own range is still -30 to 30, so the user's choice was stored beside it and not
    // over it.
    rpcGetApptDays(start, stop);
    EXPECT_EQ(std::make_pair(start, stop), std::make_pair(-30, 30));
    // One past the limit: 999 is accepted elsewhere in these tests, 1000 is refused.
    EXPECT_THROW(rpcSetDays(1000, 3, 0, 0), rtl::EAbort);
}

// The two directions differ: a line read is number, position, name, while a line sent is position,
// then number. Position 0 means not chosen. The reading order does not follow the positions, so
// 608 in first place is still found at index 7.
TEST_F(HostOptions, TheCoverRemindersListEveryReminderWithItsPosition) {
    rtl::TStringList lines;
    rpcGetReminders(&lines);
    EXPECT_EQ(lines[0], "601^1^Influenza Immunization");
    EXPECT_EQ(lines[1], "602^0^Colorectal Cancer Screen");
    const auto order = Lines({"1^608", "2^601"});
    rpcSetReminders(order.get());
    rpcGetReminders(&lines);
    EXPECT_EQ(lines[0], "601^2^Influenza Immunization");
    EXPECT_EQ(lines[3], "604^0^Tobacco Use Screen");
    EXPECT_EQ(lines[7], "608^1^Blood Pressure Check");
}

TEST_F(HostOptions, MedicationEncounterAndCopyPasteSettingsAreKept) {
    rpcPutRangeForMeds("T-30;T");
    EXPECT_EQ(Param("USR.1201", "QBWTPD MEDS RANGE"), "T-30;T");
    // An empty range clears the user's value, so the parameter reads as it would had none been
    // set.
    rpcPutRangeForMeds("");
    EXPECT_EQ(Param("USR.1201", "QBWTPD MEDS RANGE"), "");
    rpcPutRangeForEncs("14", "2");
    int start = 0, stop = 0;
    rpcGetRangeForEncs(start, stop, false);
    EXPECT_EQ(std::make_pair(start, stop), std::make_pair(14, 2));
    rpcSetCopyPaste("1,0,1,0,255");
    EXPECT_EQ(sCallV("QBWDNX LDCPIDNT", {}), "1,0,1,0,255");
    // The setting must be a list of numbers; one piece with other text in it refuses the whole
    // string.
    EXPECT_THROW(rpcSetCopyPaste("1,0,1;DROP,255"), rtl::EAbort);
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// Adds the lab fixture to the demo data, so that the lab panel has rows which a narrower range can
// leave out.
class CoverFollowsOptions : public HostOptions {
protected:
    CoverFollowsOptions() { FHost.DataStore().LoadFixture("demo_labs"); }
    // Counts the rows a panel returns for one patient. Inside this fixture the name hides the free
    // function Lines that builds a list.
    size_t Lines(const char* Procedure) {
        rtl::TStringList lines;
        tCallV(&lines, Procedure, {"100001"});
        return static_cast<size_t>(lines.Count());
    }
};

TEST_F(CoverFollowsOptions, TheLabAndVisitPanelsFollowTheUsersRanges) {
    // The widest range accepted gives the baseline that the later counts are measured against.
    rpcSetDays(999, 999, -999, 999);
    const size_t labs = Lines("QBWCV LABS"), visits = Lines("QBWCV VISITS");
    ASSERT_GT(labs, 0u);
    ASSERT_GT(visits, 0u);
    rpcSetDays(0, 0, 0, 0);  // today alone
    EXPECT_LT(Lines("QBWCV LABS"), labs);
    EXPECT_LT(Lines("QBWCV VISITS"), visits);
    // without a choice anywhere the panels show everything
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name IN ('QBWTPP COVER LAB DAYS', 'QBWTPP COVER VISIT RANGE')");
    // The delete names no entity, so the site's defaults went along with the user's values. With
    // no limit left a panel may show rows older than 999 days, hence at least as many and not
    // equal.
    EXPECT_GE(Lines("QBWCV LABS"), labs);
    EXPECT_GE(Lines("QBWCV VISITS"), visits);
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// Keeps the host's order, since the test below compares sequence as well as content.
std::vector<std::string> DueReminderIens() {
    rtl::TStringList lines;
    tCallV(&lines, "QBQQKY REMINDERS LIST", {"100001"});
    std::vector<std::string> iens;
    for (int i = 0; i < lines.Count(); ++i) iens.push_back(Piece(lines[i], '^', 1));
    return iens;
}

TEST_F(HostOptions, TheCoverRemindersFollowTheUsersChoiceWithoutTheNewerList) {
    FHost.DataStore().Execute(
        "UPDATE parameter SET value = '0' WHERE entity = 'SYS' AND name = 'QBQQKY NEW COVER SHEET ACTIVE'");
    // Removes the choice at each level, so the list read next is the unfiltered one.
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBWTPP COVER REMINDERS'");
    const std::vector<std::string> all = DueReminderIens();
    ASSERT_GE(all.size(), 2u);
    auto order = std::make_unique<rtl::TStringList>();
    // The first two are chosen in reverse, so the result can match only if the positions are
    // obeyed; the reminders left out must disappear.
    order->Add("1^" + all[1]);
    order->Add("2^" + all[0]);
    rpcSetReminders(order.get());
    EXPECT_EQ(DueReminderIens(), (std::vector<std::string>{all[1], all[0]}));
    // the newer list, once active, is what the cover sheet shows
    FHost.DataStore().Execute(
        "UPDATE parameter SET value = '1' WHERE entity = 'SYS' AND name = 'QBQQKY NEW COVER SHEET ACTIVE'");
    // The user's choice is still stored at this point, but the newer list does not look at it, so
    // the full list returns in its first order.
    EXPECT_EQ(DueReminderIens(), all);
}

}  // namespace
}  // namespace zelt::test
