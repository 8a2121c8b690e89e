// The order-check, print and location calls against the host's demo store: what goes on the wire,
// how the replies are read, and what the host computes and keeps.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "orders/rOrders.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Adds nothing to OrdersTest beyond a suite name of its own. The tests share no state through it
// and talk to the host's demo store, reading the sent parameters back with Sent.
class OrderCalls : public OrdersTest {};

}  // namespace

// OrderChecksEnabled keeps its first answer, so a changed parameter goes unnoticed until
// ResetOrderChecksEnabled is called. Code that needs the new value must reset first.
TEST_F(OrderCalls, TheSwitchIsAskedOncePerRun) {
    EXPECT_TRUE(OrderChecksEnabled());
    EXPECT_TRUE(OrderChecksEnabled());
    EXPECT_EQ(CountOf("QBWDXC ON"), 1u);
    FHost.DataStore().Execute("UPDATE parameter SET value = 'D' WHERE name = 'QB ORDER CHECKING'");
    EXPECT_TRUE(OrderChecksEnabled()) << "kept for the run";
    ResetOrderChecksEnabled();
    EXPECT_FALSE(OrderChecksEnabled());
}

TEST_F(OrderCalls, TheHostChecksEachOrderOfTheSession) {
    auto orders = ListOf({"5012;1^^1", "5014;1^^1", "5002;1^^1", "5001;1^^1", "5004;2^^1"});
    rtl::TStringList checks;
    OrderChecksForSession(&checks, orders.get());
    // Results are tied to orders by the ID in the first piece, not by position: five orders go out
    // and four lines return, with none for 5004;2. In the last line the "LR301" and the text after
    // "&" are the two values GetXtraTxt is given in a later test.
    EXPECT_EQ(LinesOf(checks),
              (Lines{"5012;1^2^1^CRITICAL drug-drug interaction: WARFARIN and ASPIRIN - increased risk of bleeding",
                     "5014;1^3^1^Previous adverse reaction to: PENICILLIN (SEVERE) - AMOXICILLIN is in the same drug class",
                     "5002;1^1^2^Duplicate order: METOPROLOL TARTRATE TAB 25MG [ACTIVE]",
                     "5001;1^4^2^||LR301&Recent CBC results on file:"}));
    ASSERT_EQ(Sent("QBWDXC SESSION").size(), 1u);
    EXPECT_EQ(Sent("QBWDXC SESSION")[0],
              (Lines{Jessup, "1=5012;1^^1|2=5014;1^^1|3=5002;1^^1|4=5001;1^^1|5=5004;2^^1"}));
}

// The monograph is a by-product of the order checks: there is none until OrderChecksForSession
// finds an interaction, and it then stays until DeleteMonograph. The number passed to GetMonograph
// is the first piece of a line from GetMonographList.
TEST_F(OrderCalls, TheInteractionsMonographIsKeptUntilDropped) {
    EXPECT_FALSE(IsMonograph());
    auto orders = ListOf({"5012;1^^1"});
    rtl::TStringList checks, list, monograph;
    OrderChecksForSession(&checks, orders.get());
    EXPECT_TRUE(IsMonograph());
    GetMonographList(&list);
    EXPECT_EQ(LinesOf(list), Lines{"1^WARFARIN / ASPIRIN"});
    GetMonograph(&monograph, 1);
    ASSERT_GT(monograph.Count(), 2);
    EXPECT_EQ(monograph[0], "MONOGRAPH TITLE: Anticoagulants / Salicylates");
    DeleteMonograph();
    EXPECT_FALSE(IsMonograph());
    // The list still holds the earlier entry. Cleared first, a count of 0 proves that
    // GetMonographList added nothing.
    list.Clear();
    GetMonographList(&list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(OrderCalls, AcceptChecksAreKeyedByOrderableItemAndSendAllSevenParametersOnlyWithItems) {
    rtl::TStringList checks;
    // A null item list is allowed: the call still goes out, but with four parameters, and yields
    // no checks.
    OrderChecksOnAccept(&checks, "PSI", "", nullptr, "", "0");
    EXPECT_EQ(checks.Count(), 0);
    auto items = ListOf({"304", "306"});
    OrderChecksOnAccept(&checks, "PSI", "T", items.get(), "", "0");
    EXPECT_EQ(LinesOf(checks),
              (Lines{"304^2^1^CRITICAL drug-drug interaction: WARFARIN and ASPIRIN - increased risk of bleeding",
                     "306^3^1^Previous adverse reaction to: PENICILLIN (SEVERE) - AMOXICILLIN is in the same drug class"}));
    // a renewal of the active metoprolol is no duplicate of itself
    auto metoprolol = ListOf({"302"});
    // The session test reports metoprolol as a duplicate of the active order. Here the order being
    // renewed is named as 5011;1 and the flag is "1", and the host then leaves that duplicate out.
    OrderChecksOnAccept(&checks, "PSI", "", metoprolol.get(), "5011;1", "1");
    EXPECT_EQ(checks.Count(), 0);
    const auto sent = Sent("QBWDXC ACCEPT");
    ASSERT_EQ(sent.size(), 3u);
    // The location is not an argument of OrderChecksOnAccept; it comes from the current encounter.
    // The items, the renewed order and the flag are left off together when there are no items,
    // even though "0" was passed.
    EXPECT_EQ(sent[0], (Lines{Jessup, "PSI", "", std::to_string(NorthWard)}));
    EXPECT_EQ(sent[1], (Lines{Jessup, "PSI", "T", std::to_string(NorthWard), "1=304|2=306", "", "0"}));
    EXPECT_EQ(sent[2], (Lines{Jessup, "PSI", "", std::to_string(NorthWard), "1=302", "5011;1", "1"}));
}

TEST_F(OrderCalls, DisplayChecksEndEachLineAndExtraTextComesAsLines) {
    EXPECT_EQ(OrderChecksOnDisplay("PSI"),
              "The patient has a drug allergy on file: PENICILLIN (SEVERE).\r\n"
              "Review the allergy list before ordering antibiotics.\r\n");
    // No lines give an empty string, not a lone line break.
    EXPECT_EQ(OrderChecksOnDisplay("RA"), "");
    rtl::TStringList extra;
    GetXtraTxt(&extra, "LR301", "Recent CBC results on file:");
    EXPECT_EQ(LinesOf(extra), (Lines{"WBC 7.2 K/uL drawn yesterday 06:10", "HGB 11.9 g/dL (L) drawn yesterday 06:10",
                                     "PLT 214 K/uL drawn yesterday 06:10"}));
    // The ten characters compared are exactly "302||^PSI^"; what follows is left open.
    EXPECT_EQ(DataForOrderCheck("5011;1").substr(0, 10), "302||^PSI^");
}

TEST_F(OrderCalls, LongCheckLinesAreSavedInPiecesOf255) {
    const std::string critical = "5012;1^2^1^";
    // The prefix is 11 characters long, so 589 fillers bring the line to 600, which needs two full
    // pieces and a rest of 90.
    const std::string long600 = critical + std::string(600 - critical.size(), 'a');
    // 510 is exactly twice 255, the edge case where a split could wrongly leave an empty third
    // piece.
    const std::string long510 = "5001;1^4^2^" + std::string(510 - 11, 'b');
    auto checks = ListOf({long600, "5014;1^3^1^short", long510});
    SaveOrderChecksForSession("Benefit outweighs the risk", checks.get());
    ASSERT_EQ(Sent("QBWDXC SAVECHK").size(), 1u);
    const Lines sent = Sent("QBWDXC SAVECHK")[0];
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Jessup);
    EXPECT_EQ(sent[1], "Benefit outweighs the risk");
    // The count 3 is that of check lines, not of pieces. Lines are numbered from 0; one that fits
    // in 255 characters is stored under its number alone, while a longer one gets a second
    // subscript, also from 0. So the 600-character line becomes 0,0 to 0,2, the short one is plain
    // 1, and the 510-character line becomes 2,0 and 2,1.
    const std::string expected = "\"QBCHECKS\"=3|\"QBCHECKS\",0,0=" + long600.substr(0, 255) +
                                 "|\"QBCHECKS\",0,1=" + long600.substr(255, 255) + "|\"QBCHECKS\",0,2=" +
                                 long600.substr(510) + "|\"QBCHECKS\",1=5014;1^3^1^short|\"QBCHECKS\",2,0=" +
                                 long510.substr(0, 255) + "|\"QBCHECKS\",2,1=" + long510.substr(255);
    EXPECT_EQ(sent[2], expected);
    EXPECT_EQ(long600.substr(510).size(), 90u);
    // the host put the lines back together
    EXPECT_EQ(Value("SELECT line FROM order_check_saved_line WHERE seq = 0"), long600);
    EXPECT_EQ(Value("SELECT line FROM order_check_saved_line WHERE seq = 2"), long510);
    EXPECT_EQ(Value("SELECT reason FROM order_check_saved"), "Benefit outweighs the risk");
}

TEST_F(OrderCalls, TheHostRefusesACriticalOverrideWithoutAReason) {
    // Announces the host error to the fixture before it happens.
    FExpectServerErrors = true;
    auto checks = ListOf({"5012;1^2^1^CRITICAL"});
    // A reason of one blank counts as no reason. The host's refusal reaches the caller as EAbort,
    // and the empty table below shows that nothing was half saved.
    EXPECT_THROW(SaveOrderChecksForSession(" ", checks.get()), rtl::EAbort);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM order_check_saved"), "0");
    ASSERT_EQ(FServerErrors.size(), 1u);
}

TEST_F(OrderCalls, OnlyTheUsersOwnUnsignedOrdersAreDeleted) {
    struct Case {
        const char* id;
        bool deleted;
    } cases[] = {
        {"5012;1", true},    // TALLIS's unsigned warfarin
        {"5002;1", false},   // QUILLER's unsigned metoprolol
        {"5011;1", false},   // an active order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeleteCheckedOrder(c.id), c.deleted) << c.id;
        // The first four characters are the order number without its action part, as the table is
        // keyed by it.
        const std::string ien = std::string(c.id).substr(0, 4);
        // The row is counted as well as the result, so a false that had still deleted the order
        // would be caught.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM order_entry WHERE ien = " + ien), c.deleted ? "0" : "1") << c.id;
    }
}

TEST_F(OrderCalls, PrintParametersAreReadAndWithANatureTheOrdersBecomeTheHosts) {
    auto orders = ListOf({"5012;1^1^1^E", "5014;1^1^1^E"});
    TPrintParams params;
    // With a nature the call goes to DEVINFO and uses the location passed in; without one, further
    // down, it goes to MANUAL and a location of 0 gives way to the encounter's ward.
    OrderPrintDeviceInfo(orders.get(), params, 'E', BlueClinic);
    EXPECT_EQ(params.PromptForChartCopy, '0');
    EXPECT_EQ(params.ChartCopyDevice, "5^P-CLINIC-BLUE");
    EXPECT_EQ(params.PromptForLabels, '1');
    EXPECT_EQ(params.LabelDevice, "4^P-PHARM-LABEL");
    EXPECT_EQ(params.PromptForRequisitions, '1');
    EXPECT_EQ(params.PromptForWorkCopy, '*');
    EXPECT_EQ(params.WorkCopyDevice, "");
    // In the manual print below, a '0' for chart copies and a '*' for labels leave this false.
    EXPECT_TRUE(params.AnyPrompts);
    // The caller's own list is rewritten in place: "5012;1^1^1^E" becomes "5012;1^E^INPATIENT
    // MEDICATIONS". Whoever needs the original pieces must copy them before the call.
    EXPECT_EQ(LinesOf(*orders), (Lines{"5012;1^E^INPATIENT MEDICATIONS", "5014;1^E^INPATIENT MEDICATIONS"}));
    EXPECT_EQ(Sent("QBWD2 DEVINFO")[0], (Lines{"21", "E", "1=5012;1^1^1^E|2=5014;1^1^1^E"}));

    // a manual print at the encounter's ward, which prints by itself
    auto selected = ListOf({"5012;1", "5014;1"});
    OrderPrintDeviceInfo(selected.get(), params, '\0', 0);
    EXPECT_EQ(params.PromptForChartCopy, '0');
    EXPECT_EQ(params.ChartCopyDevice, "1^P-3N-NURSES");
    EXPECT_EQ(params.PromptForLabels, '*');
    EXPECT_FALSE(params.AnyPrompts);
    EXPECT_EQ(LinesOf(*selected), (Lines{"5012;1", "5014;1"})) << "unchanged without a nature";
    EXPECT_EQ(Sent("QBWD2 MANUAL")[0], (Lines{"11", "1=5012;1|2=5014;1"}));
}

TEST_F(OrderCalls, TheHostRecordsEachPrintJob) {
    auto orders = ListOf({"5012;1^E^X", "5014;1^E^X"});
    // The devices travel by position: here piece 1 is the chart device 5 and piece 2 the label
    // device 4. In "^^^6" below, piece 4 is the work copy device.
    PrintOrdersOnReview(orders.get(), "5^4^^", BlueClinic);
    // A location of 0 is replaced by the encounter's, which is why this job is recorded at 11.
    PrintServiceCopies(orders.get(), 0);
    ExecutePrintOrders(orders.get(), "^^^6");
    auto jobs = FHost.DataStore().Query(
        "SELECT procedure, copy_kind, COALESCE(device_ien, ''), COALESCE(location_ien, ''), orders FROM print_job"
        " ORDER BY ien");
    Lines seen;
    for (const auto& row : jobs) {
        std::string line;
        for (const auto& cell : row) line += (line.empty() ? "" : "|") + cell.value_or("");
        seen.push_back(line);
    }
    // Three calls make five jobs. The review print alone makes three, its service copy without a
    // device, while the other two calls make one each.
    EXPECT_EQ(seen, (Lines{"QBWD1 RVPRINT|CHART|5|21|5012;1,5014;1", "QBWD1 RVPRINT|LABEL|4|21|5012;1,5014;1",
                           "QBWD1 RVPRINT|SERVICE||21|5012;1,5014;1", "QBWD1 SVONLY|SERVICE||11|5012;1,5014;1",
                           "QBWD1 PRINTGUI|WORK|6|11|5012;1,5014;1"}));
    EXPECT_EQ(Sent("QBWD1 PRINTGUI")[0], (Lines{"11", "^^^6", "1=5012;1^E^X|2=5014;1^E^X"}));
}

TEST_F(OrderCalls, TheCommonLocationIsZeroUnlessAllOrdersShareOne) {
    auto ward = ListOf({"5012;1", "5014;1"});
    EXPECT_EQ(CommonLocationForOrders(ward.get()), NorthWard);
    auto mixed = ListOf({"5012;1", "5015;1"});
    EXPECT_EQ(CommonLocationForOrders(mixed.get()), 0);
    // A single order can give 0 as well, so the result does not tell differing locations from none
    // found.
    auto none = ListOf({"5005;1"});
    EXPECT_EQ(CommonLocationForOrders(none.get()), 0);
}

}  // namespace zelt::test
