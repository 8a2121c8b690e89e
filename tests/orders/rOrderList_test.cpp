// The order record, its lists and views, the locks and the action checks against the host's demo
// orders: how replies are read (the host's or a test's own), what goes on the wire, and what the
// host decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OrdersFixture.h"
#include "broker/Hash.h"
#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The same number stands as the dfn in the SQL updates of these tests, which change this patient's
// rows directly.
inline constexpr const char* Ashford = "100001";

// Runs each test on a host that holds the demo orders. A test can change the host's tables through
// SQL, or replace one call's reply through Answer, before it calls the order code.
class OrderList : public OrdersTest {
protected:
    OrderList() {
        FHost.DataStore().LoadFixture("demo_orders");
        // The group map is kept outside the fixture and read from the host once. Without a reset
        // here and in the destructor, a test could work with groups read from an earlier test's
        // host.
        ResetDGroupMap();
    }
    ~OrderList() override { ResetDGroupMap(); }

    // A view of the filter over every group, newest first by service.
    static std::unique_ptr<TOrderView> ViewOf(int Filter) {
        auto view = std::make_unique<TOrderView>();
        view->Filter = Filter;
        // Group 1 is ALL, so the view is not narrowed by service until a test sets another group.
        view->DGroup = 1;
        view->InvChrono = true;
        view->ByService = true;
        view->EventDelay.EventType = 'C';
        return view;
    }

    // The refs are bare pointers into List, which keeps ownership. They are valid as long as the
    // list's orders live.
    static TOrderRefs RefsOf(const TOrderList& List) {
        TOrderRefs refs;
        for (const auto& order : List) refs.push_back(order.get());
        return refs;
    }

    // Keeps the list's order, so comparing the result with a list of IDs checks the sorting as
    // well as the content.
    static std::vector<std::string> IDsOf(const TOrderList& List) {
        std::vector<std::string> ids;
        for (const auto& order : List) ids.push_back(order->ID);
        return ids;
    }

    // The handler holds its own copy of Reply, so a caller may pass a temporary. A second Answer
    // for the same name takes the place of the first, which the tests that loop over replies
    // depend on.
    void Answer(const std::string& Name, const Lines& Reply) {
        FHost.On(Name, [Reply](const devserver::Request&) { return devserver::Reply::Lines(Reply); });
    }
};

// Gives an order that carries just its ID, as a starting point for the calls and sorts that need
// the rest filled in or left at its defaults.
std::unique_ptr<TOrder> Shell(const std::string& ID) {
    auto order = std::make_unique<TOrder>();
    order->ID = ID;
    return order;
}

}  // namespace

TEST_F(OrderList, ABlockGivesEveryHeaderPieceItsField) {
    TOrder order;
    // The event is set before the header is read because the header has no piece for it;
    // SetOrderFields has to leave both fields as they are.
    order.EventPtr = "77";
    order.EventName = "Delayed Admission";
    // The header is the line after "~", cut at the carets: piece 1 is the ID, 2 the group, 3 the
    // order time, and so on. Most values differ so that a shifted piece shows up. The last five
    // pieces are all 1 and are checked as a set.
    SetOrderFields(order,
                   "~6005;1^5^3261229.1012^3261229.1400^3270101^6^2^JQ^OB^1216^RASK,HELENA^x^1^9^MT^AB123^QZ9^1^"
                   "3 NORTH MEDICINE:11^1^1^1^1^1",
                   "ENOXAPARIN\r\nGive: 80MG", "<ORDER/>");
    EXPECT_EQ(order.ID, "6005;1");
    EXPECT_EQ(order.DGroup, 5);
    EXPECT_DOUBLE_EQ(order.OrderTime, 3261229.1012);
    // The start and stop stay text, unlike the order time, so "3261229.1400" keeps its closing
    // zeros.
    EXPECT_EQ(order.StartTime, "3261229.1400");
    EXPECT_EQ(order.StopTime, "3270101");
    EXPECT_EQ(order.Status, 6);
    EXPECT_EQ(order.Signature, 2);
    EXPECT_EQ(order.VerNurse, "JQ");
    EXPECT_EQ(order.VerClerk, "OB");
    EXPECT_EQ(order.Provider, 1216);
    EXPECT_EQ(order.ProviderName, "RASK,HELENA");
    EXPECT_TRUE(order.Flagged);
    EXPECT_EQ(order.ChartRev, "MT");
    EXPECT_EQ(order.ProviderDEA, "AB123");
    EXPECT_EQ(order.ProviderQz, "QZ9");
    EXPECT_EQ(order.DigSigReq, "1");
    // One piece, "3 NORTH MEDICINE:11", fills two fields: the name before the colon and the
    // pointer after it.
    EXPECT_EQ(order.OrderLocName, "3 NORTH MEDICINE");
    EXPECT_EQ(order.OrderLocIEN, "11");
    EXPECT_TRUE(order.DCOriginalOrder && order.IsOrderPendDC && order.IsDelayOrder && order.IsControlledSubstance &&
                order.IsDetox);
    EXPECT_TRUE(order.Retrieved);
    EXPECT_EQ(order.XMLText, "<ORDER/>");
    // Neither the sequence nor the short name is in the header. Both are looked up by group 5, so
    // reading a header can itself cause a call to the host.
    EXPECT_EQ(order.DGroupSeq, 21) << "from the host's group map";
    EXPECT_EQ(order.DGroupName, "Inpt. Meds");
    EXPECT_EQ(order.EventPtr, "77") << "the abbreviated list's event survives the full read";
    EXPECT_EQ(order.EventName, "Delayed Admission");
}

// A reply is a "~" header, then lines marked "t". Text lines are joined with a line break between
// them, so "tCBC" and "tfasting" give "CBC\r\nfasting". A line that is just "|" switches to XML,
// whose lines are joined with nothing between: "t<A>" and "tb</A>" give "<A>b</A>".
TEST_F(OrderList, ReadersTakeTextXmlLocationsAndTheErrorMark) {
    struct Case {
        const char* Why;
        Lines Reply;
        const char* Text;
        const char* XML;
        const char* LocName;
        const char* LocIEN;
        int EnteredInError;
    };
    // The location is piece 19, which is why the first header has a run of empty pieces. Headers
    // cut off after piece 3 are valid too, and their location fields come out empty. A location
    // piece with nothing after its colon, "0;YW(:", reads as "Unknown" with no pointer.
    const Case cases[] = {
        {"text only", {"~1;1^2^3261201^^^6^1^^^^^^^^^^^^PRIMARY CARE BLUE:21", "tCBC", "tfasting"}, "CBC\r\nfasting", "",
         "PRIMARY CARE BLUE", "21", 0},
        {"text and XML", {"~1;1^2^3261201", "tCBC", "|", "t<A>", "tb</A>"}, "CBC", "<A>b</A>", "", "", 0},
        {"a \"|x\" line ends the text and starts no XML", {"~1;1^2^3261201", "tCBC", "|x", "tnot xml"}, "CBC", "", "",
         "", 0},
        {"an unknown location pointer", {"~1;1^2^3261201^^^6^1^^^^^^^^^^^^0;YW(:", "tCBC"}, "CBC", "", "Unknown", "", 0},
        {"entered in error", {"~1;1^2^3261201", "tCBC", "t** Entered in error **"}, "CBC\r\n** Entered in error **", "",
         "", "", 1},
        {"the mark in other case", {"~1;1^2^3261201", "tentered in error"}, "entered in error", "", "", "", 0},
    };
    for (const auto& c : cases) {
        Answer("QBWORR GETBYIFN", c.Reply);
        std::unique_ptr<TOrder> order = GetOrderByIFN("1;1");
        EXPECT_TRUE(order->Retrieved) << c.Why;
        EXPECT_EQ(order->Text, c.Text) << c.Why;
        EXPECT_EQ(order->XMLText, c.XML) << c.Why;
        EXPECT_EQ(order->OrderLocName, c.LocName) << c.Why;
        EXPECT_EQ(order->OrderLocIEN, c.LocIEN) << c.Why;
        EXPECT_EQ(order->EnteredInError, c.EnteredInError) << c.Why;
    }
    // Even with no "~" line the caller gets an order object and not null, so Retrieved is what
    // tells a read order from an empty one.
    Answer("QBWORR GETBYIFN", {"no block here"});
    EXPECT_FALSE(GetOrderByIFN("1;1")->Retrieved) << "a reply without a block leaves an empty order";
}

TEST_F(OrderList, FullFieldsLineUpByPositionAndAMissingBlockLeavesTheRestUnread) {
    TOrderList orders;
    for (const char* id : {"6001;1", "6002;1", "6003;1"}) orders.push_back(Shell(id));
    // Three orders are asked for and two blocks come back. The second block is held against the
    // second order, 6002;1, and its ID 6003;1 does not match, so nothing is filled in. Blocks are
    // not searched for by ID, so one gap costs the orders after it as well.
    Answer("QBWORR GET4LST", {"~6001;1^10^3261229", "tVitals", "~6003;1^11^3261229", "tDiet"});
    RetrieveOrderFields(RefsOf(orders), 1, 3261231.1);
    EXPECT_TRUE(orders[0]->Retrieved);
    EXPECT_EQ(orders[0]->Text, "Vitals");
    EXPECT_FALSE(orders[1]->Retrieved) << "the block of 6003 stands where 6002's should";
    EXPECT_FALSE(orders[2]->Retrieved) << "and its text line takes the third place";
    ASSERT_EQ(Sent("QBWORR GET4LST").size(), 1u);
    // The IDs go out numbered from 1 in list order and joined with "|". Those numbers fix the
    // positions against which the reply is read.
    EXPECT_EQ(Sent("QBWORR GET4LST")[0], (Lines{"1", "3261231.1", "1=6001;1|2=6002;1|3=6003;1"}));
}

TEST_F(OrderList, TheHostSendsTheBlocksInTheOrderAsked) {
    TOrderList orders;
    // The IDs are deliberately not in numeric order. A host that answered in its own order would
    // break the match by position, and orders would stay unread.
    for (const char* id : {"6021;1", "6001;1", "6010;1"}) orders.push_back(Shell(id));
    RetrieveOrderFields(RefsOf(orders), 1, 0);
    for (const auto& order : orders) EXPECT_TRUE(order->Retrieved) << order->ID;
    // The order text separates its lines with "\r\n", so the first piece at '\r' is the first
    // line.
    EXPECT_EQ(Piece(orders[0]->Text, '\r', 1), "PREDNISONE TAB 10MG");
    EXPECT_EQ(orders[1]->Text, "Vital signs Q4H\r\nNotify provider if systolic BP > 170 or < 90");
    EXPECT_EQ(orders[2]->Signature, 2) << "the unsigned lab order";
    EXPECT_EQ(orders[2]->DGroupName, "Laboratory");
    EXPECT_EQ(orders[0]->ProviderName, "RASK,HELENA");
    EXPECT_EQ(orders[0]->OrderLocName, "3 NORTH MEDICINE");
}

TEST_F(OrderList, AbbreviatedListsSkipEmptyAndTwoCaretLines) {
    // The first line belongs to the view: its second piece, 7, becomes TextView and its third the
    // context time. The rest are orders. 6002;1 has an ID but exactly two carets and is dropped,
    // while 6001;1 has four, counting the empty ones at its end, and stays.
    Answer("QBWORR AGET", {"3^7^3261231.08", "6001;1^10^3261229.1^^", "0^^", "6002;1^10^3261229", "^10^3261229",
                           "6003;1^11^3261229.11^42^Delayed Transfer"});
    auto view = ViewOf(2);
    TOrderList orders;
    LoadOrdersAbbr(orders, *view, "");
    EXPECT_EQ(IDsOf(orders), (std::vector<std::string>{"6001;1", "6003;1"}));
    EXPECT_EQ(view->TextView, 7);
    EXPECT_DOUBLE_EQ(view->CtxtTime, 3261231.08);
    EXPECT_EQ(orders[1]->EventPtr, "42");
    EXPECT_EQ(orders[1]->EventName, "Delayed Transfer");
    EXPECT_EQ(orders[1]->DGroupSeq, 30);
    // The short list brings the ID, group, time and event. Text and the remaining fields stay
    // unread until the full fields are fetched, and Retrieved marks the difference.
    EXPECT_FALSE(orders[1]->Retrieved);
    ASSERT_EQ(Sent("QBWORR AGET").size(), 1u);
    EXPECT_EQ(Sent("QBWORR AGET")[0], (Lines{Jessup, "2^0", "1", "0", "0", "", "0"}));
}

TEST_F(OrderList, AnEmptyExpiringViewFallsBackToTheRecentlyExpired) {
    SelectPatient(Ashford);
    // With no stop times left, the expiring filter finds nothing. This has to run before the next
    // update, which gives 6015 a stop time one day back and makes it the one order the fallback
    // can find.
    FHost.DataStore().Execute("UPDATE order_entry SET stop_at = NULL WHERE dfn = 100001");
    FHost.DataStore().Execute("UPDATE order_entry SET status_no = 7, stop_at = datetime('now', 'localtime', '-1 days')"
                              " WHERE ien = 6015");
    auto view = ViewOf(FLTR_EXPIRING);
    view->ViewName = "Expiring Orders - ALL SERVICES";
    TOrderList orders;
    LoadOrdersAbbr(orders, *view, "");
    EXPECT_EQ(IDsOf(orders), (std::vector<std::string>{"6015;1"}));
    // The fallback rewrites the start of the view's name and keeps the service after it, so the
    // user sees which list is really shown.
    EXPECT_EQ(view->ViewName, "Recently Expired Orders (No Expiring Orders Found) - ALL SERVICES");
    const auto calls = Sent("QBWORR AGET");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].size(), 6u) << "the second call has no alert flag";
    EXPECT_EQ(calls[1][1], "27^0");

    auto flagged = ViewOf(FLTR_ALERT);
    flagged->ViewName = "Flagged Orders - ALL SERVICES";
    FHost.DataStore().Execute("UPDATE order_entry SET flagged = 0 WHERE dfn = 100001");
    // The list still holds 6015;1 from the load above. That it ends up empty shows that a load
    // clears the list first and does not add to it.
    LoadOrdersAbbr(orders, *flagged, "");
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(flagged->ViewName, "Flagged Orders - ALL SERVICES") << "no fallback for other filters";
}

TEST_F(OrderList, TheHostsFiltersSelectByStatusGroupAndSignature) {
    SelectPatient(Ashford);
    struct Case {
        int Filter;
        int Group;
        std::vector<std::string> Has;
        std::vector<std::string> HasNot;
    };
    // Each row names some orders that must be in the list and some that must not. Other demo
    // orders may appear without failing the test.
    const Case cases[] = {
        {2, 1, {"6001;1", "6010;1", "6020;1", "6012;1"}, {"6016;1", "6014;1"}},
        {3, 1, {"6016;1", "6019;1"}, {"6001;1"}},
        {11, 1, {"6010;1", "5005;1"}, {"6001;1"}},
        {12, 1, {"6005;1", "6012;1"}, {"6006;1"}},
        {7, 1, {"6012;1", "6023;1"}, {"6001;1"}},
        {2, 2, {"6008;1", "6010;1"}, {"6001;1", "6004;1"}},
        {2, 4, {"6004;1", "6015;1", "6018;1"}, {"6008;1"}},  // PHARMACY takes its subgroups
    };
    for (const auto& c : cases) {
        // A new view for each row, because a load writes to the view as well: its text view,
        // context time and sometimes its name.
        auto view = ViewOf(c.Filter);
        view->DGroup = c.Group;
        TOrderList orders;
        LoadOrdersAbbr(orders, *view, "");
        const auto ids = IDsOf(orders);
        for (const auto& id : c.Has)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << c.Filter << "/" << c.Group << " " << id;
        for (const auto& id : c.HasNot)
            EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << c.Filter << "/" << c.Group << " " << id;
    }
}

TEST_F(OrderList, TheFourSortsBreakTiesByInternalNumber) {
    struct Spec {
        const char* ID;
        int Seq;
        double Time;
    };
    // 7;1 and 30;1 share both sequence and time, so their number alone decides. It is compared as
    // a number, since as text "30;1" would come before "7;1", and it runs upwards even when the
    // times run newest first.
    const Spec specs[] = {{"30;1", 20, 3261201.1}, {"12;1", 10, 3261202}, {"7;1", 20, 3261201.1},
                          {"9;1", 10, 3261201.1}, {"5;1", 20, 3261203}};
    // Builds the list anew for each case, so that each sort starts from the same unsorted order
    // and not from the last result.
    auto make = [&] {
        TOrderList list;
        for (const auto& s : specs) {
            auto order = Shell(s.ID);
            order->DGroupSeq = s.Seq;
            order->OrderTime = s.Time;
            list.push_back(std::move(order));
        }
        return list;
    };
    struct Case {
        bool ByGroup, InvChron;
        std::vector<std::string> Want;
    };
    // Take the first row, grouped and newest first. Sequence 10 gives 12;1 (3261202) and then 9;1
    // (3261201.1). Sequence 20 gives 5;1 (3261203), then the tied 7;1 and 30;1. Without grouping
    // the sequence plays no part, and 9;1 falls between 7;1 and 30;1 because all three share one
    // time.
    const Case cases[] = {
        {true, true, {"12;1", "9;1", "5;1", "7;1", "30;1"}},
        {true, false, {"9;1", "12;1", "7;1", "30;1", "5;1"}},
        {false, true, {"5;1", "12;1", "7;1", "9;1", "30;1"}},
        {false, false, {"7;1", "9;1", "30;1", "12;1", "5;1"}},
    };
    for (const auto& c : cases) {
        TOrderList list = make();
        SortOrders(list, c.ByGroup, c.InvChron);
        EXPECT_EQ(IDsOf(list), c.Want) << c.ByGroup << c.InvChron;
    }
}

TEST_F(OrderList, NewUnsignedOrdersHeadTheGroupedList) {
    TOrderList list;
    for (const char* id : {"1;1", "2;1", "3;1"}) list.push_back(Shell(id));
    list[0]->DGroupSeq = 10;
    list[1]->DGroupSeq = 40;
    list[1]->OrderTime = 3261201;
    list[2]->DGroupSeq = 40;
    list[2]->EventPtr = "8";
    // An entry in Changes that still needs a signature is what makes an order count as new. By
    // sequence alone 1;1, with 10, would stand before the other two, with 40.
    Changes->Add(CH_ORD, "2;1", "new lab", "", CH_SIGN_YES);
    Changes->Add(CH_ORD, "3;1", "delayed lab", "", CH_SIGN_YES);
    SortOrders(list, true, false);
    EXPECT_EQ(IDsOf(list), (std::vector<std::string>{"3;1", "2;1", "1;1"})) << "oldest first: both new ones first";
    // This sorts the same list again. 3;1 goes back behind 1;1, so the first sort left no lasting
    // mark on its place.
    SortOrders(list, true, true);
    EXPECT_EQ(IDsOf(list), (std::vector<std::string>{"2;1", "1;1", "3;1"}))
        << "newest first: the event-delayed one stays with its group";
}

TEST_F(OrderList, TheDefaultViewGoesBothWays) {
    TOrderView view;
    LoadOrderViewDefault(view);
    EXPECT_EQ(view.Filter, 2);
    EXPECT_EQ(view.DGroup, 1);
    EXPECT_TRUE(view.InvChrono);
    EXPECT_TRUE(view.ByService);
    EXPECT_EQ(view.ViewName, "Active Orders (includes Pending & Recent Activity) - ALL SERVICES");
    EXPECT_EQ(view.EventDelay.EventType, 'C');

    const double today = WQNow();
    // Cutting off the time of day leaves a whole date, which the save can write relative to today.
    view.TimeFrom = std::floor(WQDateTimeOffsetBy(today, -30));
    view.TimeThru = 0;
    view.Filter = 6;
    view.DGroup = 2;
    view.InvChrono = false;
    view.ByService = false;
    view.ViewName = "not saved";
    SaveOrderViewDefault(view);
    ASSERT_EQ(Sent("QBWOR VWSET").size(), 1u);
    // The pieces are from, through, filter, group, an unused-looking blank, F for oldest first and
    // 0 for not by service. A zero time is sent as an empty piece. The relative "T-30" moves with
    // the calendar, so the saved view covers the last 30 days whenever it is loaded.
    EXPECT_EQ(Sent("QBWOR VWSET")[0], (Lines{"T-30;;6;2;;F;0"}));

    TOrderView back;
    // Both fields are set to values the load must wipe, since a freshly loaded default counts as
    // unchanged and has no context time.
    back.Changed = true;
    back.CtxtTime = 5;
    LoadOrderViewDefault(back);
    EXPECT_DOUBLE_EQ(back.TimeFrom, view.TimeFrom);
    EXPECT_DOUBLE_EQ(back.TimeThru, 0);
    EXPECT_EQ(back.Filter, 6);
    EXPECT_EQ(back.DGroup, 2);
    EXPECT_FALSE(back.InvChrono);
    EXPECT_FALSE(back.ByService);
    // The name is not among the saved pieces. The load builds it again from the filter and the
    // group, so "not saved" does not come back.
    EXPECT_EQ(back.ViewName, "Recent Activity - LABORATORY");
    EXPECT_FALSE(back.Changed);
    EXPECT_EQ(back.CtxtTime, 0);

    Answer("QBWOR VWGET", {"T-2;0;2;1;;R;1;bad"});
    EXPECT_THROW(LoadOrderViewDefault(back), rtl::EConvertError) << "a saved time that is no number fails the load";
}

TEST_F(OrderList, AssignCopiesEveryField) {
    TOrder source;
    // The start and stop are plain "a" and "b" here, which works because they are carried as text.
    // The order text "Entered in error" is what sets the EnteredInError mark checked below.
    SetOrderFields(source, "~6005;1^5^3261229^a^b^6^2^JQ^OB^1216^RASK,HELENA^^1^^MT^D^Q^1^3 N:11^1^1^1^1^1",
                   "Entered in error", "<x/>");
    source.ICD9Code = "I48.91";
    source.EditOf = "6004;1";
    source.ActionOn = "6005;1=DC";
    source.EventPtr = "3";
    source.EventName = "Delayed Admission";
    source.ParentID = "6021;1";
    TOrder target;
    target.Assign(source);
    EXPECT_EQ(target.ICD9Code, "I48.91");
    EXPECT_EQ(target.EnteredInError, 1);
    EXPECT_TRUE(target.DCOriginalOrder);
    EXPECT_TRUE(target.IsOrderPendDC);
    EXPECT_TRUE(target.IsDelayOrder);
    EXPECT_TRUE(target.IsControlledSubstance && target.IsDetox);
    EXPECT_EQ(target.ID, "6005;1");
    EXPECT_EQ(target.Text, "Entered in error");
    EXPECT_EQ(target.XMLText, "<x/>");
    EXPECT_EQ(target.EditOf, "6004;1");
    EXPECT_EQ(target.ActionOn, "6005;1=DC");
    EXPECT_EQ(target.EventName, "Delayed Admission");
    EXPECT_EQ(target.ParentID, "6021;1");
    EXPECT_EQ(target.OrderLocName, "3 N");

    TOrder stale;
    stale.Assign(source);
    TOrder fresh;
    fresh.ID = "6005;2";
    // Assigning a new order over a used one has to carry the defaults too. If it copied just the
    // fields that are set, the flags of the old order would stay behind.
    stale.Assign(fresh);
    EXPECT_EQ(stale.EnteredInError, 0) << "an acted-on order keeps no flag of the old one";
    EXPECT_FALSE(stale.IsOrderPendDC || stale.IsDelayOrder || stale.DCOriginalOrder);
    EXPECT_TRUE(stale.ICD9Code.empty());

    // Clear is not a full reset: the diagnosis code, the event and the entered-in-error mark
    // outlive it. To reuse an order with nothing left over, assign a new one to it, as above.
    source.Clear();
    EXPECT_EQ(source.ICD9Code, "I48.91") << "Clear leaves what the host's header does not carry";
    EXPECT_EQ(source.EventPtr, "3");
    EXPECT_EQ(source.EnteredInError, 1);
    EXPECT_TRUE(source.ID.empty() && source.Text.empty() && !source.Retrieved);
}

TEST_F(OrderList, StatusNamesAndTheGroupMap) {
    EXPECT_EQ(NameOfStatus(6), "active");
    EXPECT_EQ(NameOfStatus(11), "unreleased");
    // A number without a name gives an empty string, while 99 has a name of its own, "no status".
    EXPECT_EQ(NameOfStatus(97), "");
    EXPECT_EQ(NameOfStatus(16), "");
    EXPECT_EQ(NameOfStatus(50), "");
    EXPECT_EQ(NameOfStatus(99), "no status");
    EXPECT_EQ(NameOfDGroup(5), "INPATIENT MEDICATIONS");
    EXPECT_EQ(TopNameOfDGroup(6), "Out. Meds");
    EXPECT_EQ(SeqOfDGroup(2), 40);
    EXPECT_EQ(SeqOfDGroup(999), 0);
    // The names and sequences above are answered from the one map, which includes the miss on
    // group 999: an unknown group gives 0 and causes no second read.
    EXPECT_EQ(CountOf("QBWORDG MAPSEQ"), 1u) << "read once";
    EXPECT_EQ(DGroupAll(), 1);
    EXPECT_EQ(DGroupAll(), 1);
    EXPECT_EQ(CountOf("QBWORDG IEN"), 1u) << "the ALL group is kept";
    EXPECT_EQ(DGroupIEN("imaging"), 3);
    EXPECT_EQ(DGroupIEN("NO SUCH GROUP"), 0);
    rtl::TStringList tree;
    ListDGroupAll(&tree);
    // A line is number, name, parent and a mark. PHARMACY is group 4 below group 1, ALL, and ALL
    // has parent 0.
    EXPECT_NE(tree.IndexOf("4^PHARMACY^1^+"), -1);
    EXPECT_NE(tree.IndexOf("1^ALL^0^+"), -1);
    ListOrderFiltersAll(&tree);
    EXPECT_NE(tree.IndexOf("2^Active (includes Pending & Recent Activity)^0^"), -1);
    EXPECT_NE(tree.IndexOf("15^Delayed Admission^24^"), -1);
}

TEST_F(OrderList, TheDefaultViewOfAnEmptyHostStillListsTheActiveOrders) {
    // The orders let go of their groups first, so that no order refers to a group when the groups
    // are deleted.
    FHost.DataStore().Execute("UPDATE order_entry SET dgroup_ien = NULL");
    FHost.DataStore().Execute("DELETE FROM display_group");
    ResetDGroupMap();
    EXPECT_EQ(DGroupAll(), 0);
    EXPECT_EQ(DGroupAll(), 0);
    // Just a real group number is kept. Keeping a 0 would fix an empty answer in place even after
    // the host had groups again.
    EXPECT_EQ(CountOf("QBWORDG IEN"), 2u) << "a 0 is asked again";
    Answer("QBWORDG IEN", {"not a number"});
    EXPECT_EQ(DGroupAll(), 1) << "an answer that is no number reads as 1";
    TOrderView view;
    LoadOrderViewDefault(view);
    EXPECT_EQ(view.Filter, 2);
}

TEST_F(OrderList, LocksAnswerGrantedOrRefusedAndARefusalAlwaysSaysWhy) {
    std::string why;
    EXPECT_TRUE(LockPatient(why));
    EXPECT_TRUE(why.empty());
    EXPECT_TRUE(LockOrder("6051;1", why));
    struct Case {
        const char* Answer;
        bool Granted;
        const char* Why;
    };
    // What counts is the first piece. With "1^held" the lock is granted and the text is not passed
    // on as a reason. A refusal that brings no text, or an empty reply, gets a standard sentence,
    // so the user is not shown a blank message.
    const Case cases[] = {
        {"1", true, ""},
        {"1^held", true, ""},
        {"0^Another user is ordering.", false, "Another user is ordering."},
        {"0", false, "The patient's orders could not be locked."},
        {"", false, "The patient's orders could not be locked."},
    };
    for (const auto& c : cases) {
        // The handler refers to an element of cases, which lives until the test ends, so it stays
        // valid after the loop has moved on.
        FHost.On("QBWDX LOCK", [&c](const devserver::Request&) { return devserver::Reply::Text(c.Answer); });
        // A leftover reason shows that a granted lock empties the string and does not just leave
        // it alone.
        why = "stale";
        EXPECT_EQ(LockPatient(why), c.Granted) << c.Answer;
        EXPECT_EQ(why, c.Why) << c.Answer;
    }
    FHost.On("QBWDX LOCK ORDER", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    EXPECT_FALSE(LockOrder("6051;1", why));
    EXPECT_EQ(why, "The order could not be locked.");
}

TEST_F(OrderList, AnotherUsersLockIsRefusedWithHisNameUntilHisConnectionEnds) {
    std::string why;
    ASSERT_TRUE(LockPatient(why));
    ASSERT_TRUE(LockOrder("6051;1", why));
    // the locks pass to another user on this connection, as if he had taken them
    FHost.DataStore().Execute("UPDATE patient_order_lock SET user_ien = 1211");
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1211 WHERE ien = 6051");
    EXPECT_FALSE(LockPatient(why));
    EXPECT_EQ(why, "OSTROVA,LENKA is working on orders for this patient.");
    EXPECT_FALSE(LockOrder("6051;1", why));
    EXPECT_EQ(why, "OSTROVA,LENKA is working on this order.");
    // Closing the call layer drops the connection. The host notices this in its own time, so the
    // test waits for the tables to change and does not check them at once.
    FinalizeCallLayer();
    ASSERT_TRUE(ui::test::WaitFor([&] {
        return Value("SELECT count(*) FROM patient_order_lock") == "0" &&
               Value("SELECT COALESCE(locked_by, 0) FROM order_entry WHERE ien = 6051") == "0";
    })) << "the locks end with their connection";
    // The connection is gone, so a new sign-on is needed before any lock can be asked for.
    SignOnToHost(FHost, "tallis12;maren.1201", "610");
    EXPECT_TRUE(LockPatient(why)) << why;
    EXPECT_TRUE(LockOrder("6051;1", why)) << why;
    // 5006 was locked by the demo data and not through the closed connection, so ending that
    // connection does not free it.
    EXPECT_FALSE(LockOrder("5006;1", why)) << "a lock of the demo data stands";
    EXPECT_EQ(why, "OSTROVA,LENKA is working on this order.");
}

TEST_F(OrderList, TheHostValidatesActionsByItsOwnRules) {
    SelectPatient(Ashford);
    struct Case {
        const char* ID;
        const char* Action;
        const char* Want;
    };
    // An empty answer means the action is allowed. For 6022;1 the answer is no sentence but a code
    // and the parent's ID, because that order is a child of the complex order 6021;1.
    const Case cases[] = {
        {"6001;1", "DC", ""},
        {"6016;1", "DC", "This order is no longer active."},
        {"6020;1", "HD", "Only active orders may be placed on hold."},
        {"6020;1", "RL", ""},
        {"6005;1", "FL", "This order is already flagged."},
        {"6001;1", "UF", "This order is not flagged."},
        {"6022;1", "DC", "COMPLEX-XZU^6021;1"},
        {"6010;1", "ES", ""},
        {"6001;1", "ES", "This order does not need a signature."},
    };
    for (const auto& c : cases) {
        std::string why = "stale";
        ValidateOrderAction(c.ID, c.Action, why);
        EXPECT_EQ(why, c.Want) << c.ID << " " << c.Action;
    }
    // a controlled substance needs the signing provider's registration
    FHost.DataStore().Execute("UPDATE order_entry SET signature = 2 WHERE ien = 6006");
    std::string why;
    ValidateOrderAction("6006;1", "ES", why);
    EXPECT_EQ(DEARefusalText(why), "Signing provider does not have a current, valid DEA# on record.");
    const auto calls = Sent("QBWDXA VALID");
    // The last call is the ES on 6006 and the first is the DC on 6001, so the two ends of the list
    // show both choices of provider.
    EXPECT_EQ(calls.back()[2], "1201") << "ES sends the signed-on user";
    EXPECT_EQ(calls.front()[2], std::to_string(Encounter->Provider())) << "other actions the encounter's provider";
}

TEST_F(OrderList, ControlledSubstanceRefusalsAreWordedForTheUser) {
    struct Case {
        const char* Answer;
        const char* Want;
    };
    // An answer is a number and, for some, a detail that goes into the sentence: "2^II" puts II at
    // the end. An unknown number such as 6, or plain text from the host, comes back unchanged, so
    // the function can be given any refusal.
    const Case cases[] = {
        {"2^II", "Signing provider is not authorized to prescribe medications in Federal Schedule II."},
        {"3", "Signing provider does not have a valid Detoxification/Maintenance ID number on record."},
        {"4^12/01/2026", "Signing provider's DEA# expired on 12/01/2026 and no QZ# is assigned."},
        {"5^12/01/2026",
         "Signing provider's Detoxification/Maintenance ID number expired due to an expired DEA# on 12/01/2026."},
        {"6^x", "6^x"},
        {"The order is locked.", "The order is locked."},
    };
    for (const auto& c : cases) EXPECT_EQ(DEARefusalText(c.Answer), c.Want) << c.Answer;
}

TEST_F(OrderList, ComplexOrdersNameTheirChildren) {
    SelectPatient(Ashford);
    EXPECT_TRUE(IsComplexOrder("6021;1"));
    EXPECT_FALSE(IsComplexOrder("6022;1"));
    EXPECT_TRUE(IsRenewableComplexOrder("6021;1"));
    std::string why;
    // For a child, the second piece of the answer is its parent's ID. An order outside any complex
    // order gives an empty answer.
    ValidateComplexOrderAct("6023;1", why);
    EXPECT_EQ(Piece(why, '^', 2), "6021;1");
    ValidateComplexOrderAct("6001;1", why);
    EXPECT_TRUE(why.empty());
    rtl::TStringList children;
    GetChildrenOfComplexOrder("6021;1", "1", &children);
    EXPECT_EQ(LinesOf(children), (Lines{"6022;1", "6023;1", "6024;1"}));
    Answer("QBWDXR ORCPLX", {"E^no such", "", "E"});
    rtl::TStringList none;
    GetChildrenOfComplexOrder("6021;1", "1", &none);
    EXPECT_EQ(none.Count(), 0) << "error lines give no children";
}

TEST_F(OrderList, ParentEventsTakeTheDisplayNameOrTheName) {
    TParentEvent fresh;
    EXPECT_EQ(fresh.ParentIFN, 0);
    EXPECT_TRUE(fresh.ParentName.empty());
    EXPECT_EQ(fresh.ParentType, '\0');
    EXPECT_EQ(fresh.ParentDlg, "0");
    // Piece 1 is the type, 3 the name, 4 the display name and 5 the dialog. The display name is
    // empty here, so the name is used; the next reply has both and the display name wins.
    Answer("QBEVNTX1 GTEVT1", {"A^^ADMIT TO MEDICINE^^55"});
    TParentEvent parent;
    parent.Assign("12");
    EXPECT_EQ(parent.ParentIFN, 12);
    EXPECT_EQ(parent.ParentName, "ADMIT TO MEDICINE");
    EXPECT_EQ(parent.ParentType, 'A');
    EXPECT_EQ(parent.ParentDlg, "55");
    Answer("QBEVNTX1 GTEVT1", {"T^^TRANSFER^Transfer to surgery^0"});
    parent.Assign("13");
    EXPECT_EQ(parent.ParentName, "Transfer to surgery");

    TOrderDelayEvent event;
    // Copying an event copies the pointer to its parent and not the parent itself, so a change
    // through one copy shows in the other.
    TOrderDelayEvent copy = event;
    copy.TheParent->ParentIFN = 9;
    EXPECT_EQ(event.TheParent->ParentIFN, 9) << "the copies share their parent";
    TOrderView view, other;
    view.EventDelay.EventIFN = 4;
    view.EventDelay.PtEventIFN = 8;
    view.EventDelay.IsNewEvent = true;
    // Assigning a view copies the event's own number but not the patient event or the new-event
    // mark, which keep the target's defaults here.
    other.Assign(view);
    EXPECT_EQ(other.EventDelay.EventIFN, 4);
    EXPECT_EQ(other.EventDelay.PtEventIFN, 0) << "the patient event stays the view's own";
    EXPECT_FALSE(other.EventDelay.IsNewEvent);
}

TEST_F(OrderList, TheSheetsAndTheWriteListOfTheLocation) {
    rtl::TStringList sheets;
    LoadOrderSheetsED(&sheets);
    EXPECT_EQ(LinesOf(sheets), (Lines{"C;O^Current View"})) << "no release events in the demo";
    // LoadOrderSheetsED takes no patient and works for the one selected, so the inserted event has
    // to belong to that patient to appear as a sheet.
    FHost.DataStore().Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES"
                              " (31, 100013, 'T', 7, 'TRANSFER TO 4 SOUTH SURGERY')");
    sheets.Clear();
    LoadOrderSheetsED(&sheets);
    // The sheet's title is made from the event's name in mixed case, with "Delayed" before it and
    // "Orders" after it. EventInfo below returns the name as stored.
    EXPECT_EQ(LinesOf(sheets), (Lines{"C;O^Current View", "31^Delayed Transfer To 4 South Surgery Orders"}));
    EXPECT_EQ(EventInfo("31"), "T^7^TRANSFER TO 4 SOUTH SURGERY^TRANSFER TO 4 SOUTH SURGERY");
    rtl::TStringList write;
    LoadWriteOrders(&write);
    ASSERT_GT(write.Count(), 3);
    EXPECT_EQ(write[2], "108;130;5;D^Inpatient Meds") << "3 NORTH MEDICINE's own list";
    // 130 is also the second piece of dialog 108's line in the write list above. A dialog the host
    // does not know gives 0.
    EXPECT_EQ(FormIDForDialog(108), 130);
    EXPECT_EQ(FormIDForDialog(9999), 0);
    EXPECT_EQ(LocationType(NorthWard), "W");
    EXPECT_TRUE(IsValidIMOLoc(BlueClinic, Jessup));
    EXPECT_FALSE(IsValidIMOLoc(NorthWard, Jessup));
}

TEST_F(OrderList, ADiscontinueComesBackAsTheOrdersNewAction) {
    std::unique_ptr<TOrder> order = GetOrderByIFN("6051;1");
    // The host's reply has no parent ID, so this shows that DCOrder puts the old one back after it
    // overwrites the order.
    order->ParentID = "kept";
    int dcType = -1;
    DCOrder(*order, GetREQReason(), false, dcType);
    // DCOrder changes the caller's order in place: the number before the semicolon stays and the
    // action after it goes from 1 to 2. Code that still holds the old ID then names the earlier
    // action.
    EXPECT_EQ(order->ID, "6051;2");
    EXPECT_EQ(order->Signature, 2);
    EXPECT_TRUE(order->IsOrderPendDC);
    EXPECT_EQ(order->ParentID, "kept");
    EXPECT_EQ(dcType, 1);   // the discontinue waits for its signature
    const auto sent = Sent("QBWDXA DC");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], "17");
    rtl::TStringList reason;
    LoadFlagReason(&reason, "6053;1");
    EXPECT_EQ(LinesOf(reason), (Lines{"Critical potassium reported by the lab."}));
}

TEST_F(OrderList, ADiscontinueReadsAsOneUntilItIsSignedAndThenEndsTheOrder) {
    std::unique_ptr<TOrder> order = GetOrderByIFN("6051;1");
    ASSERT_NE(order, nullptr);
    // Has to be taken before DCOrder, which overwrites the order's text.
    const std::string text = order->Text;
    int dcType = -1;
    DCOrder(*order, GetREQReason(), false, dcType);
    ASSERT_EQ(dcType, 1);
    EXPECT_EQ(order->Text, "Discontinue " + text) << "the review and sign lists show it so";
    // A search that may match at position 0 alone, so this checks that the text begins with the
    // word.
    EXPECT_EQ(TextForOrder(order->ID).rfind("Discontinue ", 0), 0u);
    rtl::TStringList list;
    list.Add(order->ID + "^1^1^E");
    SendOrders(&list, Encrypt("signmt1"));
    ASSERT_EQ(list.Count(), 1);
    // SendOrders writes its outcome back into the same list. An E in the second piece would mark
    // an order that did not go through.
    EXPECT_EQ(Piece(list[0], '^', 2).find('E'), std::string::npos) << list[0];
    std::unique_ptr<TOrder> after = GetOrderByIFN(order->ID);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Status, 1) << "a signed discontinue ends the order";
    // Once signed, the order reads as it did at first, so "Discontinue" belongs to the pending
    // state and is not a lasting part of the text.
    EXPECT_EQ(after->Text, text);
    EXPECT_FALSE(after->IsOrderPendDC);
}

}  // namespace zelt::test
