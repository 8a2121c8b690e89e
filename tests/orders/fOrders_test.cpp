// The orders page in the main window: the first display's calls and the user's default view, the
// grid's texts, heights and drawing, the Event column, the column fitting and its saved widths,
// and what each order notification does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Header sections and grid columns share one numbering, so SectionWidth(Page, 2) is the width of
// the column whose text CellText(row, 2) returns.
int SectionWidth(const TfrmOrders& Page, int Column) { return Page.hdrOrders->Sections()->Items(Column)->Width(); }

}  // namespace

TEST_F(OrdersPage, TheFirstDisplayShowsTheUsersDefaultView) {
    ShowOrders(AshfordMira);
    EXPECT_EQ(CountOf("QBWOR VWGET"), 1u);
    EXPECT_EQ(CountOf("QBEVNTX PAT"), 1u);
    // The number of calls is checked before element 0 is read; an empty result would otherwise be
    // indexed out of range.
    ASSERT_EQ(Sent("QBWDX WRLST").size(), 1u);
    EXPECT_EQ(Sent("QBWDX WRLST")[0], (std::vector<std::string>{std::to_string(Encounter->Location())}))
        << "the encounter's location";
    ASSERT_EQ(Sent("QBWORR AGET").size(), 1u);
    EXPECT_EQ(Sent("QBWORR AGET")[0], (std::vector<std::string>{AshfordMira, "2^0", "1", "0", "0", "", "0"}));
    EXPECT_EQ(Page().lblOrders->Caption(), "Active Orders (includes Pending & Recent Activity) - ALL SERVICES");
    EXPECT_EQ(Page().lstOrders->Caption(), Page().lblOrders->Caption());
    EXPECT_EQ((*Page().lstSheets->Items())[0], "C;0^Active Orders (includes Pending & Recent Activity) - ALL SERVICES");
    EXPECT_FALSE(Page().imgHide->Visible()) << "every active order of every group is shown";
    // The ward's list is one item longer than the list shown without a location, so the expected
    // count follows the encounter.
    EXPECT_EQ(Page().lstWrite->Items()->Count(), Encounter->Location() == 11 ? 8 : 7) << "the location's write list";
    EXPECT_EQ(Page().lstWrite->DisplayText(0), "Activity");
    EXPECT_EQ(FFrame->mnuFilePrint->Tag(), CT_ORDERS);
    EXPECT_TRUE(FFrame->mnuFilePrint->Enabled());
    EXPECT_TRUE(FFrame->mnuFilePrintSetup->Enabled());
    EXPECT_FALSE(FFrame->mnuFilePrintSelectedItems->Enabled());
    // every row's order has its fields, in one call per 101 rows
    for (int i = 0; i < Rows(); ++i) EXPECT_TRUE(Page().OrderOfItem(i)->Retrieved) << i;
    // With 101 rows to a call, a single call also means that this view has no more than 101 rows.
    EXPECT_EQ(CountOf("QBWORR GET4LST"), 1u);
    EXPECT_TRUE(Page().hdrOrders->Sections()->Items(0)->Text().empty()) << "the Event column stays collapsed";
    EXPECT_EQ(SectionWidth(Page(), 0), 0);
}

TEST_F(OrdersPage, TheGridShowsEachServiceOnceAndTheOrdersOwnTexts) {
    ShowOrders(AshfordMira);
    // grouped by service, newest first: the service heads its group's first row only
    std::string last;
    for (int i = 0; i < Rows(); ++i) {
        const TOrder* order = Page().OrderOfItem(i);
        // A cell is blank when the row above belongs to the same service: rows of services A, A, B
        // show "A", "", "B". Since last starts empty, the first row shows its name.
        EXPECT_EQ(Page().CellText(i, 1), order->DGroupName == last ? "" : order->DGroupName) << order->ID;
        last = order->DGroupName;
    }
    EXPECT_EQ(Cell("6005;1", 2), "ENOXAPARIN INJ 80MG/0.8ML\r\nGive: 80MG SC Q12H  *Flagged*");
    EXPECT_EQ(Cell("6004;1", 4), "Rask,Helena");
    EXPECT_EQ(Cell("6004;1", 5), "JQ");
    EXPECT_EQ(Cell("6004;1", 8), "active");
    EXPECT_EQ(Cell("6020;1", 8), "hold");
    EXPECT_EQ(Cell("6010;1", 8), "unreleased");
    EXPECT_EQ(Cell("6004;1", 9), "3 North Medicine");
    const std::string startStop = Cell("6004;1", 3);
    EXPECT_EQ(startStop.rfind("Start: ", 0), 0u) << startStop;
    EXPECT_NE(startStop.find("\r\nStop: "), std::string::npos) << "start and stop on two lines";
    // The host's dates count years from 1700: 3261229.1405 is 326 + 1700 = 2026, month 12, day 29,
    // 14:05. Without a fraction, as in 3270105, no time is shown.
    EXPECT_EQ(TfrmOrders::GetStartStopText("3261229.1405", "3270105"), "Start: 12/29/26 14:05\r\nStop: 01/05/27");
    // Text that is not a date passes through unchanged. An empty start still leaves its line break
    // before the stop, whereas an empty stop adds no break at all.
    EXPECT_EQ(TfrmOrders::GetStartStopText("", "NOW"), "\r\nStop: NOW");
    EXPECT_EQ(TfrmOrders::GetStartStopText("ON ADMISSION", ""), "Start: ON ADMISSION");
    const std::string plain = Page().GetPlainText(RowOf("6020;1"));
    EXPECT_NE(plain.find("Order: METOPROLOL TARTRATE TAB 25MG"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Status: hold\r\n"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Event: "), std::string::npos) << "no Event caption while the column is collapsed";
    EXPECT_EQ((*Page().lstOrders->Items())[RowOf("6020;1")], plain) << "the item's string is what a reader speaks";
}

TEST_F(OrdersPage, RowHeightsStayWithin13And255) {
    // Long runs without a space cannot be wrapped between words, which tests the height
    // measurement harder than ordinary text does. All three texts are stored before the page loads
    // them.
    FHost.DataStore().Execute("UPDATE order_entry SET text = ?1 WHERE ien = 6003",
                              {std::string(2000, 'W') + std::string(" word", 1) + std::string(800, 'x')});
    // The shortest text presses on the lower bound, as the eighty lines below press on the upper
    // one.
    FHost.DataStore().Execute("UPDATE order_entry SET text = 'a' WHERE ien = 6002");
    std::string longText;
    for (int i = 0; i < 80; ++i) longText += "line " + std::to_string(i) + "\n";
    FHost.DataStore().Execute("UPDATE order_entry SET text = ?1 WHERE ien = 6001", {longText});
    ShowOrders(AshfordMira);
    for (int i = 0; i < Rows(); ++i) {
        const int height = Page().lstOrders->LBGetItemHeight(i);
        EXPECT_GE(height, 13) << i;
        EXPECT_LE(height, 255) << i;
    }
    // Eighty lines need far more than 255 pixels; even 4 pixels a line would make 320. This row
    // must therefore stand exactly at the limit.
    EXPECT_EQ(Page().lstOrders->LBGetItemHeight(RowOf("6001;1")), 255);
}

TEST_F(OrdersPage, AnOrderWithoutAnOrderTimeLeavesEveryRowWithItsOwnOrder) {
    // The handler takes the place of the host's own answer. Three orders come back, and only 6002
    // has an empty time.
    FHost.On("QBWORR AGET", [](const devserver::Request&) {
        return devserver::Reply::Lines({"3^1^3261231", "6001;1^10^3261229.1^^", "6002;1^10^^^", "6003;1^11^3261229.2^^"});
    });
    // the host's blocks in the order asked, the one of 6002 without a time either
    FHost.On("QBWORR GET4LST", [](const devserver::Request& Request) {
        std::vector<std::string> lines;
        // The ids are answered in the order they were asked for, each with a header line and a
        // text line that names its order, so a text put on the wrong row is seen at once.
        for (const auto& [subscript, id] : Request.Params[2].List) {
            lines.push_back("~" + id + "^10^" + (id == "6002;1" ? "" : "3261229.1") + "^^^6^1");
            lines.push_back("ttext of " + id);
        }
        return devserver::Reply::Lines(lines);
    });
    ShowOrders(AshfordMira);
    // Two rows stand for three orders, so row 1 is the third order in the list. Using a row number
    // as a position in OrderList would give 6002 there.
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Page().OrderList().size(), 3u) << "the order without a time stays in the list";
    EXPECT_EQ(Page().OrderOfItem(0)->ID, "6001;1");
    EXPECT_EQ(Page().OrderOfItem(1)->ID, "6003;1");
    EXPECT_EQ(Page().CellText(0, 2), "text of 6001;1");
    EXPECT_EQ(Page().CellText(1, 2), "text of 6003;1");
    EXPECT_TRUE(Page().GetPlainText(1).find("text of 6003;1") != std::string::npos);
    const auto fetched = Sent("QBWORR GET4LST");
    ASSERT_EQ(fetched.size(), 1u) << "one fetch, from the first row's order on";
    // The order without a row is fetched too; the request goes through the order list and not
    // through the visible rows.
    EXPECT_EQ(fetched[0][2], "1=6001;1|2=6002;1|3=6003;1");
}

TEST_F(OrdersPage, ADelayedViewShowsTheEventColumnUntilTheNextRefreshOfTheCurrentView) {
    FHost.DataStore().Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES"
                              " (41, 100001, 'T', 7, 'TRANSFER TO 4 SOUTH SURGERY')");
    // Both orders are tied to the same event, so the delayed view has two rows and the second can
    // show that the name is not repeated.
    FHost.DataStore().Execute("UPDATE order_entry SET status_no = 10, event_ien = 41 WHERE ien IN (6009, 6013)");
    ShowOrders(AshfordMira);
    // The column is still collapsed at this point. The width is only remembered, and takes effect
    // when a view shows the column.
    Page().SetEvtColWidth(80);
    Page().SetOrderView(17, 1, "Delayed Transfer Orders - ALL SERVICES", false);
    EXPECT_EQ(Page().hdrOrders->Sections()->Items(0)->Text(), "Event");
    EXPECT_EQ(SectionWidth(Page(), 0), 80) << "the remembered width";
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Page().CellText(0, 0), "TRANSFER TO 4 SOUTH SURGERY");
    EXPECT_EQ(Page().CellText(1, 0), "") << "the same event shows once";
    EXPECT_NE(Page().GetPlainText(0).find("Event: "), std::string::npos);
    EXPECT_TRUE(Page().imgHide->Visible());
    Page().FCompress = true;
    Page().SetOrderView(2, 1, "Active Orders (includes Pending & Recent Activity) - ALL SERVICES", false);
    EXPECT_TRUE(Page().hdrOrders->Sections()->Items(0)->Text().empty());
    EXPECT_EQ(SectionWidth(Page(), 0), 0);
    // The section is now 0 wide, but the remembered width must not follow it down, or the column
    // would come back with no width.
    EXPECT_EQ(Page().EvtColWidth(), 80) << "a collapsed column keeps its last width";
    Page().mnuOptimizeFieldsClick();
    EXPECT_EQ(Page().EvtColWidth(), 80) << "also through a fit while collapsed";
}

TEST_F(OrdersPage, FittingGivesTheColumnsUnitsOfTheRightPane) {
    ShowOrders(AshfordMira);
    struct Case {
        int PaneWidth;
        int Unit;  // (width - 3) / 16, halves to even
    };
    // Worked out: 803 gives 800 / 16 = 50; 811 gives 50.5, which goes to the even 50; 827 gives
    // 51.5, to 52; 843 gives 52.5, also to 52; 30 gives about 1.7, so 2.
    const Case cases[] = {{803, 50}, {811, 50}, {827, 52}, {843, 52}, {30, 2}};
    for (const auto& c : cases) {
        // The right pane takes what the left pane and the splitter leave, so its width is set by
        // way of the left one.
        Page().pnlLeft->SetWidth(Page().ClientWidth() - Page().sptHorz->Width() - c.PaneWidth);
        ASSERT_EQ(Page().pnlRight->Width(), c.PaneWidth);
        Page().mnuOptimizeFieldsClick();
        // No fitted column falls below 16: the pane of 30 has a unit of 2, yet columns 1 and 3
        // both get 16.
        EXPECT_EQ(SectionWidth(Page(), 1), std::max(16, c.Unit)) << c.PaneWidth;
        EXPECT_EQ(SectionWidth(Page(), 3), std::max(16, 2 * c.Unit)) << c.PaneWidth;
        if (c.Unit >= 16) {
            // Column 2 takes what is left after ten units and 5 pixels: 803 - 500 - 5 = 298. In
            // the pane of 30 the minimum widths take over, so the sum is checked only for units of
            // 16 or more.
            EXPECT_EQ(SectionWidth(Page(), 2), c.PaneWidth - 10 * c.Unit - 5) << c.PaneWidth;
            EXPECT_EQ(SectionWidth(Page(), 9), std::max(25, c.Unit)) << c.PaneWidth;
        }
    }
    // The width left by the last case is the reference for the pane of 17, which is too narrow to
    // be fitted.
    const int before = SectionWidth(Page(), 2);
    Page().pnlLeft->SetWidth(Page().ClientWidth() - Page().sptHorz->Width() - 17);
    Page().mnuOptimizeFieldsClick();
    EXPECT_EQ(SectionWidth(Page(), 2), before) << "a pane narrower than 19 changes nothing";
}

TEST_F(OrdersPage, TheColumnsAndTheEventWidthComeBackAfterSigningOnAgain) {
    ShowOrders(AshfordMira);
    Page().SetEvtColWidth(90);
    // Odd widths that a fit is unlikely to produce, so finding them again after the restart points
    // to the saved values.
    Page().hdrOrders->Sections()->Items(2)->SetWidth(333);
    Page().hdrOrders->Sections()->Items(4)->SetWidth(77);
    Restart();
    const auto saved = Sent("QBWCH SAVEALL");
    ASSERT_FALSE(saved.empty());
    // The last save is the one made when the session ended; earlier ones may hold older widths.
    const std::string& sizes = saved.back()[0];
    // The entry begins with the event width, 90, although the column itself is collapsed and 0
    // wide at that moment.
    const size_t at = sizes.find("C^frmOrders.hdrOrders^90,");
    EXPECT_NE(at, std::string::npos) << sizes;
    // The search goes on one character past the first hit, so it can only succeed on a second
    // entry.
    EXPECT_NE(sizes.find("C^frmOrders.hdrOrders^", at + 1), std::string::npos) << "saved in both places";
    ShowOrders(AshfordMira);
    EXPECT_EQ(Page().EvtColWidth(), 90);
    EXPECT_EQ(SectionWidth(Page(), 2), 333);
    EXPECT_EQ(SectionWidth(Page(), 4), 77);
}

TEST_F(OrdersPage, MaximisingAndRestoringFitTheColumns) {
    ShowOrders(AshfordMira);
    // 123 marks a width that no fit has touched. A fit would give it only in a pane about 1971
    // wide, more than this window ever has.
    Page().hdrOrders->Sections()->Items(1)->SetWidth(123);
    // the window manager grows the window it maximises (a display without one does not)
    FFrame->SetWindowState(ui::wsMaximized);
    FFrame->SetBounds(0, 0, 1270, 900);
    ASSERT_TRUE(ui::test::WaitFor([&] { return SectionWidth(Page(), 1) != 123; }));
    // Same rule as in the fitting test: dividing by 16.0 keeps the fraction, and nearbyint rounds
    // halves to the even number in the default rounding mode.
    const int unit = static_cast<int>(std::nearbyint((Page().pnlRight->Width() - 3) / 16.0));
    EXPECT_EQ(SectionWidth(Page(), 1), std::max(16, unit));
    // The mark is set again, so the next two checks can tell a plain resize, which must leave it,
    // from a restore, which must replace it.
    Page().hdrOrders->Sections()->Items(1)->SetWidth(123);
    FFrame->SetBounds(0, 0, 1200, 850);
    EXPECT_EQ(SectionWidth(Page(), 1), 123) << "a resize of the maximised window is no restore";
    FFrame->SetWindowState(ui::wsNormal);
    FFrame->SetBounds(0, 0, 1100, 720);
    EXPECT_TRUE(ui::test::WaitFor([&] { return SectionWidth(Page(), 1) != 123; }));
}

TEST_F(OrdersPage, ARefreshThatFailsStillClearsTheStatusBar) {
    ShowOrders(AshfordMira);
    FHost.On("QBWORR AGET", [](const devserver::Request&) { return devserver::Reply::Error("the store is busy"); });
    // Whether the exception reaches the caller is left open. What counts is the state afterwards:
    // no loading message left behind and no rows.
    try {
        Page().SetOrderView(2, 1, "Active Orders", false);
    } catch (const rtl::Exception&) {
        // the call layer reports the failure its own way
    }
    EXPECT_TRUE(FFrame->stsArea->Panels()->Items(0)->Text().empty());
    EXPECT_EQ(Rows(), 0) << "the list shows what was loaded";
}

TEST_F(OrdersPage, ANewOrderIsListedAsACopyAtTheHeadOfTheUnsigned) {
    ShowOrders(AshfordMira);
    const int before = Rows();
    // The returned order belongs to the test. It is fetched while the host still has the record,
    // since the row is deleted further down.
    auto order = GetOrderByIFN("6010;1");
    order->ID = "6010;1";
    TOrder empty;
    Page().NotifyOrder(OA_NEW, &empty);
    EXPECT_EQ(Rows(), before) << "an order without an ID is ignored";
    // The entry in Changes marks the order as waiting for a signature; that is what puts it ahead
    // of the groups.
    Changes->Add(CH_ORD, "6010;1", "MAGNESIUM", "", CH_SIGN_YES);
    FHost.DataStore().Execute("DELETE FROM order_entry WHERE ien = 6010");  // as if written now
    // Reloading without the deleted record gives a list that does not hold the order yet, so the
    // notification must add exactly one row.
    Page().RefreshOrderList(true);
    const int without = Rows();
    Page().NotifyOrder(OA_NEW, order.get());
    // The sender's object is gone before the row is read. A page that had kept the pointer instead
    // of a copy would now read freed memory.
    order.reset();  // the sender frees its own
    ASSERT_EQ(Rows(), without + 1);
    EXPECT_EQ(Page().OrderOfItem(0)->ID, "6010;1") << "a new unsigned order heads the grouped list";
    EXPECT_EQ(Page().CellText(0, 2), "MAGNESIUM BLOOD   SP WC");
    EXPECT_TRUE(Page().FCompress);
}

TEST_F(OrdersPage, ADiscontinueForAnotherDialogIsValidatedAndLockedFirst) {
    ShowOrders(AshfordMira);
    TOrder asked;
    asked.ID = "6003;1";
    // Only the ID is filled in; the page has to work with its own listed order and not with what
    // the sender passes.
    Page().NotifyOrder(OA_DISCONTINUE, &asked);
    ASSERT_EQ(Sent("QBWDXA VALID").size(), 1u);
    EXPECT_EQ(Sent("QBWDXA VALID")[0][1], "DC");
    EXPECT_EQ(CountOf("QBWDX LOCK ORDER"), 1u);
    ASSERT_EQ(Sent("QBWDXA DC").size(), 1u);
    EXPECT_EQ(Sent("QBWDXA DC")[0][3], "17") << "the host's required reason";
    // The discontinue is an action of its own on the same order: 6003;1 was asked for, and 6003;2
    // is what waits and is listed.
    TChangeItem* item = Changes->Locate(CH_ORD, "6003;2");
    ASSERT_NE(item, nullptr) << "the discontinue waits for a signature";
    EXPECT_TRUE(item->DCOrder);
    EXPECT_EQ(Page().OrderOfItem(RowOf("6003;2"))->ID, "6003;2");

    // an order the host refuses: its text and the reason, and nothing discontinued
    TOrder done;
    done.ID = "6016;1";
    // Boxes from the step before are dropped, so a count of one belongs to this refusal alone.
    FBoxes.clear();
    Page().NotifyOrder(OA_DISCONTINUE, &done);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Unable to Discontinue");
    EXPECT_NE(FBoxes[0].Text.find("METFORMIN TAB 500MG"), std::string::npos) << FBoxes[0].Text;
    EXPECT_NE(FBoxes[0].Text.find("Reason: This order is no longer active."), std::string::npos);
    // Still the one call from the first order: a refusal ends the work before anything is sent.
    EXPECT_EQ(Sent("QBWDXA DC").size(), 1u);

    // an order another user holds
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1211 WHERE ien = 6002");
    // An empty answer means no objection, so validation passes and the lock becomes the step that
    // fails.
    FHost.On("QBWDXA VALID", [](const devserver::Request&) { return devserver::Reply::Text(""); });
    TOrder held;
    held.ID = "6002;1";
    FBoxes.clear();
    Page().NotifyOrder(OA_DISCONTINUE, &held);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Unable to Lock Order");
    // rfind with position 0 matches only at the start, so the holder's name, the blank line and
    // the order's text must open the message in this order.
    EXPECT_EQ(FBoxes[0].Text.rfind("OSTROVA,LENKA is working on this order.\r\n\r\nFall precautions", 0), 0u)
        << FBoxes[0].Text;
    EXPECT_EQ(Sent("QBWDXA DC").size(), 1u);
    EXPECT_EQ(Changes->Locate(CH_ORD, "6002;2"), nullptr);
}

TEST_F(OrdersPage, ChangesAndActionsReplaceTheListedOrder) {
    ShowOrders(AshfordMira);
    auto changed = GetOrderByIFN("6002;1");
    changed->ID = "6002;2";
    // EditOf names the listed order to be replaced; the new ID alone would not match any row.
    changed->EditOf = "6002;1";
    changed->Text = "Fall precautions, bed alarm on";
    Page().NotifyOrder(OA_CHANGE, changed.get());
    ASSERT_GE(RowOf("6002;2"), 0);
    EXPECT_EQ(Cell("6002;2", 2), "Fall precautions, bed alarm on");

    auto acted = GetOrderByIFN("6004;1");
    acted->ID = "6004;2";
    // The part before the equals sign is the listed order acted on: "6004;1=HD" makes the row of
    // 6004;1 become 6004;2.
    acted->ActionOn = "6004;1=HD";
    acted->Status = 3;
    Page().NotifyOrder(OA_ACTION, acted.get());
    acted.reset();
    ASSERT_GE(RowOf("6004;2"), 0);
    EXPECT_EQ(Cell("6004;2", 8), "hold");
    // Replaced, not added: the old ID must have no row left.
    EXPECT_EQ(RowOf("6004;1"), -1);

    // an action on a complex order reloads the list
    const size_t lists = CountOf("QBWORR AGET");
    auto parent = GetOrderByIFN("6021;1");
    parent->ActionOn = "6021;1=HD";
    Page().NotifyOrder(OA_ACTION, parent.get());
    EXPECT_EQ(CountOf("QBWORR AGET"), lists + 1);
}

TEST_F(OrdersPage, SigningReloadsAndKeepsTheTopOrder) {
    ShowOrders(AshfordMira);
    Page().lstOrders->SetTopIndex(3);
    // The order's ID is remembered and not the row number, because rows may move when the list is
    // loaded again.
    const std::string top = Page().OrderOfItem(3)->ID;
    const size_t lists = CountOf("QBWORR AGET");
    // Signing concerns the whole list, so the page must accept it without an order.
    Page().NotifyOrder(OA_SIGNED, nullptr);
    EXPECT_EQ(CountOf("QBWORR AGET"), lists + 1);
    EXPECT_EQ(Page().OrderOfItem(Page().lstOrders->TopIndex())->ID, top);
    for (int code : {2, 3, 5, 9}) {
        Page().NotifyOrder(code, Page().OrderOfItem(0));
        // The count stays at the single reload caused by signing, whichever of these codes is
        // sent.
        EXPECT_EQ(CountOf("QBWORR AGET"), lists + 1) << code << " does nothing";
    }
}

TEST_F(OrdersPage, ARenewedComplexOrderReplacesItsChildrenAtTheTop) {
    ShowOrders(AshfordMira);
    ASSERT_GE(RowOf("6022;1"), 0);
    // a child listed twice (a copy came in as a new order): both rows go, and both records
    Page().NotifyOrder(OA_NEW, Page().OrderOfItem(RowOf("6023;1")));
    ASSERT_EQ(std::count_if(Page().OrderList().begin(), Page().OrderList().end(),
                            [](const auto& o) { return o->ID == "6023;1"; }),
              2);
    auto renewed = GetOrderByIFN("6021;1");
    renewed->ID = "6021;2";
    // The original complex order is named here; it is also the ID the page must ask the host about
    // to learn the children, as the last check shows.
    renewed->ActionOn = "6021;1=RN";
    Page().NotifyOrder(OA_COMPLEX_RENEW, renewed.get());
    renewed.reset();
    EXPECT_EQ(RowOf("6022;1"), -1);
    EXPECT_EQ(RowOf("6023;1"), -1);
    EXPECT_EQ(RowOf("6024;1"), -1);
    EXPECT_EQ(Page().OrderOfItem(0)->ID, "6021;2");
    // The records are checked as well as the rows: a duplicate left in OrderList without a row
    // would come back at the next rebuild.
    EXPECT_TRUE(std::none_of(Page().OrderList().begin(), Page().OrderList().end(),
                             [](const auto& o) { return o->ID == "6023;1"; }));
    ASSERT_EQ(Sent("QBWDXR ORCPLX").size(), 1u);
    EXPECT_EQ(Sent("QBWDXR ORCPLX")[0], (std::vector<std::string>{"6021;1", "1"}));
}

TEST_F(OrdersPage, NothingHappensWithoutAView) {
    // Signs on with a patient but never opens the orders page, so no view has been loaded when the
    // notification comes.
    Start("tallis12;maren.1201", AshfordMira, "610");
    TOrder order;
    order.ID = "6003;1";
    Page().NotifyOrder(OA_DISCONTINUE, &order);
    EXPECT_EQ(CountOf("QBWDXA DC"), 0u);
    // Not even the validation is asked for, so the page stops before its first call to the host.
    EXPECT_EQ(CountOf("QBWDXA VALID"), 0u);
}

TEST_F(OrdersPage, ArrowKeysMoveThroughTheGrid) {
    ShowOrders(AshfordMira);
    Page().lstOrders->SetFocus();
    ui::test::PressKey(Page().lstOrders, ui::VK_DOWN);
    ui::test::PressKey(Page().lstOrders, ui::VK_DOWN);
    // Nothing is selected at first: the first Down goes from -1 to row 0 and the second to row 1.
    EXPECT_EQ(Page().lstOrders->ItemIndex(), 1);
    ui::test::PressKey(Page().lstOrders, ui::VK_UP);
    EXPECT_EQ(Page().lstOrders->ItemIndex(), 0);
}

TEST_F(OrdersPage, TheOrdersTabIsSavedAsAPicture) {
    // The flag is stored before the page loads, so that the picture includes a flagged order.
    FHost.DataStore().Execute("UPDATE order_entry SET flagged = 1, flag_reason = 'Check level' WHERE ien = 6008");
    ShowOrders(AshfordMira);
    Page().mnuOptimizeFieldsClick();
    Page().lstOrders->SetItemIndex(2);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const std::string file = (std::filesystem::current_path() / "orders-tab.png").string();
    // A picture from an earlier run would satisfy the size check, so it goes first; removing a
    // file that does not exist is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    // A rough check that something was drawn; the content is not compared, and the file stays in
    // the working directory to be looked at.
    EXPECT_GT(std::filesystem::file_size(file), 5000u);
}

}  // namespace zelt::test
