// Deferring alerts against the demo hospital: a deferred alert leaves the user's list until its
// time, only for him, and the host refuses other users, past times and times too far on; an
// information alert processed by one recipient stays with the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DemoDispatch.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace test;
using std::chrono::hours;
using std::chrono::minutes;

constexpr const char* FlaggedAlert = "QB,100001,6;1216;1";
constexpr const char* LabAlert = "QB,100008,3;1210;1";
constexpr const char* UnsignedAlert = "QB,100013,12;1202;1";

class AlertDeferral : public ::testing::Test {
protected:
    std::shared_ptr<std::chrono::system_clock::time_point> now =
        std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
    DemoDispatch host{{.Clock = [clock = now] { return *clock; }}};

    bool Has(const char* user, const std::string& xqaid) {
        for (const std::string& line : host.Call(user, "QBWORB FASTUSER").Lines)
            if (PieceOf(line, 8) == xqaid) return true;
        return false;
    }
    std::string WQAfter(std::chrono::system_clock::duration span) { return WQText(ToLocalTime(*now + span)); }
    Result Defer(const char* user, const char* xqaid, const std::string& until) {
        return host.Call(user, "QBB3UTL DEFER", {L(user), L(xqaid), L(until)});
    }
};

TEST_F(AlertDeferral, ADeferredAlertComesBackAtItsTimeForThatUserOnly) {
    ASSERT_TRUE(Has(Quiller, UnsignedAlert));
    EXPECT_EQ(Defer(Tallis, UnsignedAlert, WQAfter(hours(2))).Body, "1");
    EXPECT_FALSE(Has(Tallis, UnsignedAlert));
    EXPECT_TRUE(Has(Quiller, UnsignedAlert));
    *now += hours(1);
    EXPECT_FALSE(Has(Tallis, UnsignedAlert));
    *now += hours(1) + minutes(1);
    EXPECT_TRUE(Has(Tallis, UnsignedAlert));
}

TEST_F(AlertDeferral, RefusesOtherUsersPastTimesAndMoreThanTwoWeeks) {
    // the reply names why: a failure is "0^" and the reason
    Result other = host.Call(Tallis, "QBB3UTL DEFER", {L(Quiller), L(FlaggedAlert), L(WQAfter(hours(1)))});
    EXPECT_EQ(PieceOf(other.Body, 1), "0");
    EXPECT_FALSE(PieceOf(other.Body, 2).empty());
    Result past = Defer(Tallis, FlaggedAlert, WQAfter(-hours(1)));
    EXPECT_EQ(PieceOf(past.Body, 1), "0");
    EXPECT_FALSE(PieceOf(past.Body, 2).empty());
    Result far = Defer(Tallis, FlaggedAlert, WQAfter(hours(24 * 16)));
    EXPECT_EQ(PieceOf(far.Body, 1), "0");
    EXPECT_EQ(Defer(Tallis, FlaggedAlert, WQAfter(hours(336))).Body, "1");
    // not his alert, no alert, no time: errors
    EXPECT_TRUE(Defer(Quiller, FlaggedAlert, WQAfter(hours(1))).IsError);
    EXPECT_TRUE(Defer(Tallis, "QB,1,1;1;1", WQAfter(hours(1))).IsError);
    EXPECT_TRUE(Defer(Tallis, LabAlert, "tomorrow").IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBB3UTL DEFER", {L(Tallis), L(LabAlert)}).IsError);
}

TEST_F(AlertDeferral, AnInformationAlertDeletedForOneRecipientStaysWithTheOthers) {
    ASSERT_EQ(host.Call(Tallis, "QBB FORWARD ALERT", {L(LabAlert), L(Quiller), L("A"), L("")}).Body, "1");
    // the lab alert only informs; it need not be marked removable to go for one user
    host.store.Execute("UPDATE alert SET removable = 0 WHERE xqaid = ?1", {std::string(LabAlert)});
    EXPECT_EQ(host.Call(Tallis, "QBB DELETE ALERT", {L(LabAlert), L("1")}).Body, "1");
    EXPECT_FALSE(Has(Tallis, LabAlert));
    EXPECT_TRUE(Has(Quiller, LabAlert));
}

}  // namespace
}  // namespace devserver
