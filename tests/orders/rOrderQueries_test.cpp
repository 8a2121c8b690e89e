// The one-question order calls against the host's demo orders: what goes on the wire and how each
// answer converts, the strict ones raising on a reply that is no number.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "orders/rMedHist.h"
#include "orders/rOrders.h"
#include "platform/rtl/Exceptions.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// The constructor loads the demo orders into the host's store, so a call not overridden gets its
// answer from there. Answer puts a fixed text in place of the host's reply to one call, to show
// how the client converts it.
class OrderQueries : public OrdersTest {
protected:
    OrderQueries() { FHost.DataStore().LoadFixture("demo_orders"); }
    // Answers every call of the name with the text.
    void Answer(const std::string& Name, const std::string& Text) {
        // The lambda copies Text because it runs later, when the host is called. Setting the same
        // name again replaces the earlier reply; the three QOGRP steps below rely on that.
        FHost.On(Name, [Text](const devserver::Request&) { return devserver::Reply::Text(Text); });
    }
};

}  // namespace

// A reply without a number has two outcomes here: GetOrderStatus and GetOrderableIen return 0,
// while CheckOrderGroup and CheckQOGroup raise EConvertError. A 0 from the first pair may
// therefore mean either a real zero or an unreadable reply.
TEST_F(OrderQueries, IntegerAnswersAreZeroWhenNoNumberButTheStrictOnesRaise) {
    EXPECT_EQ(GetOrderStatus("6053;1"), 2);
    EXPECT_EQ(CheckOrderGroup("6057"), 1) << "an infusion is a unit-dose order";
    EXPECT_EQ(CheckOrderGroup("6056"), 2);
    EXPECT_EQ(CheckOrderGroup("6053"), 0);
    EXPECT_EQ(GetPackageByOrderID("6056;1"), "XZY");
    EXPECT_EQ(GetPackageByOrderID("6057;1"), "XZQ");
    Answer("QBEVNTX1 GETSTS", "pending");
    EXPECT_EQ(GetOrderStatus("6053;1"), 0);
    Answer("QBWDXR GTORITM", "");
    EXPECT_EQ(GetOrderableIen("6053;1"), 0);
    Answer("QBWDXZ2 CHKGRP", "inpatient");
    EXPECT_THROW(CheckOrderGroup("6057"), rtl::EConvertError);
    Answer("QBWDXZ2 QOGRP", "");
    EXPECT_THROW(CheckQOGroup("77"), rtl::EConvertError);
    Answer("QBWDXZ2 QOGRP", "2");
    // The test is for a value above 0, not for 1, so "2" is true.
    EXPECT_TRUE(CheckQOGroup("77")) << "above 0";
    Answer("QBWDXZ2 QOGRP", "0");
    EXPECT_FALSE(CheckQOGroup("77"));
}

// Two rules that look alike part on "01": DoesOrderStatusMatch converts it to the integer 1 and
// says true, while OrderIsReleased compares the text with "1" and says false.
TEST_F(OrderQueries, BooleanAnswersAreTrueOnlyAsTheirRuleSays) {
    EXPECT_TRUE(OrderIsReleased("6053;1"));
    EXPECT_FALSE(OrderIsReleased("6057;1")) << "unsigned";
    EXPECT_FALSE(IsPendingHold("6053;1"));
    struct TCase {
        const char* Reply;
        bool Matches;
    };
    // "equals 1": the first line read as an integer
    for (const TCase& c : {TCase{"1", true}, TCase{"01", true}, TCase{"0", false}, TCase{"2", false},
                           TCase{"yes", false}, TCase{"", false}}) {
        Answer("QBWDX1 ORDMATCH", c.Reply);
        auto orders = ListOf({"6053;1^2"});
        EXPECT_EQ(DoesOrderStatusMatch(orders.get()), c.Matches) << '"' << c.Reply << '"';
    }
    // "1" exactly
    for (const TCase& c : {TCase{"1", true}, TCase{"01", false}, TCase{"0", false}}) {
        Answer("QBWDXR ISREL", c.Reply);
        EXPECT_EQ(OrderIsReleased("6053;1"), c.Matches) << '"' << c.Reply << '"';
    }
}

TEST_F(OrderQueries, TheHostComparesTheListedStatuses) {
    auto same = ListOf({"6053;1^2", "6051;1^6"});
    EXPECT_TRUE(DoesOrderStatusMatch(same.get()));
    ASSERT_EQ(Sent("QBWDX1 ORDMATCH").size(), 1u);
    // The patient goes first, then the list as one parameter with subscripts counted from 1.
    // Changing the status of 6051 from 6 to 1 below is enough to turn the answer to false.
    EXPECT_EQ(Sent("QBWDX1 ORDMATCH")[0], (Lines{Jessup, "1=6053;1^2|2=6051;1^6"}));
    auto changed = ListOf({"6053;1^2", "6051;1^1"});
    EXPECT_FALSE(DoesOrderStatusMatch(changed.get()));
}

TEST_F(OrderQueries, DetailsResultsAndHistoriesGoWithTheirParameters) {
    rtl::TStringList detail;
    // These calls hand back a reference to lines the test does not own, so Assign copies them into
    // a local list before the next call.
    detail.Assign(&DetailOrder("6053;1"));
    EXPECT_EQ(Sent("QBQOR DETAIL")[0], (Lines{"6053;1", Jessup}));
    EXPECT_NE(detail.IndexOf("Order #6053"), -1);
    rtl::TStringList result;
    result.Assign(&ResultOrder("6053;1"));
    // The order ID goes twice here, after the patient, whereas DETAIL takes the order first and
    // the patient second.
    EXPECT_EQ(Sent("QBWOR RESULT")[0], (Lines{Jessup, "6053;1", "6053;1"}));
    EXPECT_NE(result.IndexOf("POTASSIUM   6.1 H*  (3.5-5.1) mmol/L"), -1);
    rtl::TStringList history;
    history.Assign(&ResultOrderHistory("6054;1"));
    EXPECT_NE(history.IndexOf("No results are available for this order."), -1);
    rtl::TStringList given;
    given.Assign(&MedAdminHistory("6057"));
    // This call takes the order number without the ";1" action part that the others carry.
    EXPECT_EQ(Sent("QBWXZ MEDHIST")[0], (Lines{Jessup, "6057"}));
    EXPECT_EQ(given[0], "Administration History:");
}

// An empty reply leaves the caller's list as it was, while a reply with lines replaces the
// content: "kept from before" is gone after the second call instead of standing above the new
// reasons.
TEST_F(OrderQueries, TheLabCheckLeavesTheReasonsAloneWhenThereAreNone) {
    rtl::TStringList reasons;
    reasons.Add("kept from before");
    LESValidationForChangedLabOrder(&reasons, std::string(Jessup) + "^41^11^1201^3261231.08");
    EXPECT_EQ(LinesOf(reasons), Lines{"kept from before"});
    EXPECT_EQ(Sent("QBWDXZ5 LESAPI")[0], (Lines{std::string(Jessup) + "^41^11^1201^3261231.08"}));
    FHost.On("QBWDXZ5 LESAPI", [](const devserver::Request&) {
        return devserver::Reply::Lines({"The lab does not collect on weekends.", "Choose another day."});
    });
    LESValidationForChangedLabOrder(&reasons, std::string(Jessup) + "^41^11^1201^3261231.08");
    EXPECT_EQ(LinesOf(reasons), (Lines{"The lab does not collect on weekends.", "Choose another day."}));
    EXPECT_EQ(GetDispGroupForLES(), "2");
}

TEST_F(OrderQueries, AClinicOrderOfAnInpatientMovesToTheInpatientMedications) {
    // JESSUP is on a ward; her clinic order was written in an outpatient group
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'ACTIVE', status_no = 6 WHERE ien = 6059");
    UpdateOrderDGIfNeeded("6059;1");
    // One selection came before the call under test; the second is made by UpdateOrderDGIfNeeded
    // itself.
    EXPECT_EQ(CountOf("QBWPT SELECT"), 2u) << "the patient selected again";
    EXPECT_EQ(CountOf("QBWDXZ4 IPOD4OP"), 1u);
    ASSERT_EQ(Sent("QBWDXZ4 UPDTDG").size(), 1u);
    EXPECT_EQ(Value("SELECT dgroup_ien FROM order_entry WHERE ien = 6059"), "5");
    // any other order stays where it is
    UpdateOrderDGIfNeeded("6053;1");
    // Sent gathers the calls of the whole test, so a count still at 1 means that 6053 caused no
    // further update.
    EXPECT_EQ(Sent("QBWDXZ4 UPDTDG").size(), 1u);
    // and an outpatient's order is not moved whatever the host answers
    Answer("QBWDXZ4 IPOD4OP", "1");
    FHost.DataStore().Execute("UPDATE patient SET ward_ien = NULL, admitted_at = NULL WHERE dfn = 100001");
    // The row was changed behind the client's back. Selecting the patient again brings the change
    // into Patient, whose Inpatient() must be false for this case to test anything; the forced "1"
    // leaves that as the reason for no move.
    SelectPatient("100001");
    UpdateOrderDGIfNeeded("6017;1");
    EXPECT_EQ(Patient->Inpatient(), false);
    EXPECT_EQ(Sent("QBWDXZ4 UPDTDG").size(), 1u);
}

}  // namespace zelt::test
