// The treatment-factor registry with billing awareness on: EVERSHED,CORMAC's two medication
// orders are billable and his laboratory order is not.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "foundation/uGlobalVar.h"
#include "foundation/QZUtils.h"
#include "accessibility/QZ508StaticText.h"
#include "orders/UBACore.h"
#include "orders/fCoPayDesc.h"
#include "orders/rOrders.h"
#include "orders/uSignItems.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

// Fixture for the registry behind the sign list, without the sign dialog itself. A test plants
// billing globals, calls Show to register orders and load the host's answers, and then has
// UpdateListBox build the check boxes. The order matters, because the boxes and letters are worked
// out from what Show left in the globals.
class BillingSignList : public OrdersTest {
protected:
    BillingSignList() : FVuvedev(IsVuvedevActive) {
        FHost.DataStore().LoadFixture("demo_orders");
        FHost.DataStore().LoadFixture("demo_pki");
        FHost.DataStore().LoadFixture("demo_review");
        FHost.DataStore().LoadFixture("demo_billing");   // laboratory orders are not billable
        SelectPatient("100008");
        IsVuvedevActive = false;
        SigItems().Clear();
        tempDxList.clear();
        BAUnSignedOrders.Clear();
        BAConsultPLFlags.Clear();
        BAOrderList.Clear();
        BAFlagsIN.clear();
        BILLING_AWARE = true;
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FList = ui::Place<ui::TListBox>(FForm.get(), FForm.get(), "list", 0, 40, 600, 200);
    }
    ~BillingSignList() override {
        // This body runs before the members are destroyed, so the registry lets go of its boxes
        // while the form and list still exist.
        SigItems().Clear();
        BILLING_AWARE = false;
        IsVuvedevActive = FVuvedev;
        tempDxList.clear();
        BAUnSignedOrders.Clear();
        NonBillableOrderList.Clear();
        OrderListSCEI.Clear();
    }
    // The orders as rows of the list, registered to be signed; the host's billing answers first.
    void Show(const std::vector<const char*>& IDs) {
        std::vector<TOrder*> orders;
        for (const char* id : IDs) {
            auto order = std::make_unique<TOrder>();
            order->ID = id;
            FList->Items()->AddObject(id, order.get());
            SigItems().Add(20, id, FList->Count() - 1);
            orders.push_back(order.get());
            FOrders.push_back(std::move(order));
        }
        rtl::TStringList lines;
        for (const char* id : IDs) lines.Add(id);
        rpcNonBillableOrders(lines);
    }
    std::string Flags(const std::string& ID) const {
        const rtl::TStringList& items = SigItems().Items();
        for (int i = 0; i < items.Count(); ++i)
            if (Piece(items[i], '^', 1) == ID) return Piece(items[i], '^', 4);
        return "-";
    }
    bool FVuvedev;
    std::unique_ptr<ui::TForm> FForm;
    ui::TListBox* FList = nullptr;
    std::vector<std::unique_ptr<TOrder>> FOrders;
};

// 5472 gets a diagnosis record first, so its absence afterwards shows that it was removed and not
// merely never made.
TEST_F(BillingSignList, ANonBillableOrderHasNoQuestionsAndLosesItsRecord) {
    Dx1 = "Essential hypertension^I10";
    SimpleAddTempDxList("5472;1");
    Show({"5471;1", "5472;1"});
    ASSERT_TRUE(SigItems().UpdateListBox(FList));
    EXPECT_EQ(Flags("5472;1"), "NNNNNNNN") << "eight letters without the camp";
    EXPECT_FALSE(tempDxNodeExists("5472;1"));
    // Row 1 is the laboratory order and must have no box for any factor.
    for (int f = 0; f < FlagCount; ++f) EXPECT_EQ(SigItems().CheckBoxAt(1, static_cast<TSigItemType>(f)), nullptr);
    EXPECT_NE(SigItems().CheckBoxAt(0, siServiceConnected), nullptr);
    // the host's letters of the billable order, before the unanswered combat question became yes
    EXPECT_EQ(BAFlagsIN, "?NNNNN?NN");
    // Only the seventh letter differs from the host's answer, "?" having become "C". The
    // unanswered first question stays open.
    EXPECT_EQ(Flags("5471;1"), "?NNNNNCNN");
}

TEST_F(BillingSignList, TheRegistryAsksWhichOrdersNeedAnswers) {
    // Planted as a leftover. The host's answer must replace it, or the laboratory order would
    // still count as needing answers below.
    OrderListSCEI.Add("5472;1");   // the orders tab's list of an earlier signing
    Show({"5471;1", "5472;1"});
    ASSERT_TRUE(SigItems().UpdateListBox(FList));
    const auto asked = Sent("QBWDBA1 QBPKGTYP");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back()[0], "1=5471;1|2=5472;1");
    EXPECT_TRUE(OrderRequiresSCEI("5471;1"));
    EXPECT_FALSE(OrderRequiresSCEI("5472;1"));
    EXPECT_NE(SigItems().CheckBoxAt(0, siServiceConnected), nullptr) << "the billable order is asked";
}

TEST_F(BillingSignList, NineLettersWithTheCamp) {
    // Set before the orders are registered; the destructor restores the earlier value.
    IsVuvedevActive = true;
    Show({"5472;1"});
    SigItems().UpdateListBox(FList);
    EXPECT_EQ(Flags("5472;1"), "NNNNNNNNN");
}

// With no order to ask about, the list still updates successfully, but it falls back to a single
// column and has no button for answering all rows at once.
TEST_F(BillingSignList, OneColumnIsForcedWhenNoOrderAsks) {
    Show({"5472;1"});
    EXPECT_TRUE(SigItems().UpdateListBox(FList));
    EXPECT_EQ(SigItems().StsCount(), 1);
    EXPECT_EQ(SigItems().AllButton(), nullptr);
}

// In "UNNNNNCNN" the first letter, U, gives an unchecked service connected box, and the seventh,
// C, a checked combat veteran box.
TEST_F(BillingSignList, TheUnsignedOrdersFlagsAreReadBackIntoTheBoxes) {
    BAUnSignedOrders.Add("5471;1^UNNNNNCNN");
    Show({"5471;1", "5473;1"});
    ASSERT_TRUE(SigItems().UpdateListBox(FList));
    EXPECT_EQ(Flags("5471;1"), "UNNNNNCNN");
    ASSERT_NE(SigItems().CheckBoxAt(0, siServiceConnected), nullptr);
    EXPECT_EQ(SigItems().CheckBoxAt(0, siServiceConnected)->State(), ui::cbUnchecked);
    EXPECT_EQ(SigItems().CheckBoxAt(0, siCombatVeteran)->State(), ui::cbChecked);
    // a click hands the row's new letters to billing
    SigItems().CheckBoxAt(0, siServiceConnected)->Toggle();
    // The click turns the first letter from U to C and leaves the other eight alone, both in the
    // registry and in BAFlagsIN.
    EXPECT_EQ(Flags("5471;1"), "CNNNNNCNN");
    EXPECT_EQ(BAFlagsIN, "CNNNNNCNN");
}

TEST_F(BillingSignList, AConsultsProblemFactorsAnswerItsQuestions) {
    // The factors follow the order ID, separated by a slash. Only the service connected letter is
    // checked below.
    BAConsultPLFlags.Add("5473;1^SC/CV");
    Show({"5473;1"});
    SigItems().UpdateListBox(FList);
    EXPECT_EQ(Flags("5473;1").substr(0, 1), "C") << Flags("5473;1");
}

TEST_F(BillingSignList, TheCheckFillsTheOrderListUpToTheFirstUnanswered) {
    BAUnSignedOrders.Add("5471;1^CNNNNNCNN");
    Show({"5471;1", "5472;1", "5473;1"});
    SigItems().UpdateListBox(FList);
    // Whether 5473 still has an open question depends on the host's data, so the test reads its
    // letters first and derives the expected result from them.
    const bool unanswered = Flags("5473;1").find('?') != std::string::npos;
    EXPECT_EQ(SigItems().OK2SaveSettings(), !unanswered);
    ASSERT_GE(BAOrderList.Count(), 2);
    // An entry is the order ID, a "1" and the letters run together: "5471;1", "1", "CNNNNNCNN".
    EXPECT_EQ(BAOrderList[0], "5471;11CNNNNNCNN");
    EXPECT_EQ(BAOrderList[1], "5472;11NNNNNNNN");
    // An unanswered third order stops the filling, leaving the two before it. If it is answered,
    // all three are listed.
    EXPECT_EQ(BAOrderList.Count(), unanswered ? 2 : 3);
}

TEST_F(BillingSignList, TheLegendTakesItsHintsFromTheHost) {
    BAFactorsRec = TBAFactorsRec{};
    BuildTFHintRec();
    {
        // Labels take their hints when the frame is constructed, so each state of the record needs
        // a frame of its own.
        TfraCoPayDesc frame(nullptr);
        EXPECT_EQ(frame.lblShort[siServiceConnected]->Hint(),
                  "Care for a condition rated as service connected.\r\nAnswer no when the care is for another condition.");
        EXPECT_EQ(frame.lblLong[siSHAD]->Hint(), "Care related to shipboard hazard and defense testing.");
    }
    BAFactorsRec = TBAFactorsRec{};
    TfraCoPayDesc plain(nullptr);
    EXPECT_EQ(plain.lblShort[siServiceConnected]->Hint(), "Service Connected Condition") << "no hints loaded";
}

}  // namespace
}  // namespace zelt::test
