/*
 * Loads the event demo data and drives the orders tab for tests of releasing delayed orders,
 * recording beeps, message boxes and unlock calls on the way. ShowOnWard comes first, then
 * ShowSheet, and only then Highlight or Orders, which work on the rows displayed. The beep and
 * modal handlers point back into the fixture, so the destructor takes both away.
 */
#include "EventReleaseFixture.h"

#include <gtest/gtest.h>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt::test {

EventRelease::EventRelease() {
    FHost.DataStore().LoadFixture("demo_orderdialogs");
    FHost.DataStore().LoadFixture("demo_ordermenus");
    FHost.DataStore().LoadFixture("demo_orderevents");
    FHost.DataStore().LoadFixture("demo_eventrelease");
    // The handler set before is kept, to be put back at the end.
    FOldBeep = ui::SetBeepHandler([this] { ++FBeeps; });
}

EventRelease::~EventRelease() {
    // FScope is declared before FOtherAct and FOthers, so without this reset it would be destroyed
    // after them, with a handler still in place that uses both.
    FScope.reset();
    ui::SetBeepHandler(std::move(FOldBeep));
}

void EventRelease::ShowOnWard(const std::string& DFN) {
    ShowOrders(DFN);
    Encounter->SetLocation(13);
    Encounter->SetProvider(1201);
}

void EventRelease::ShowSheet(const std::string& PtEvent) {
    for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
        if (Piece((*Page().lstSheets->Items())[i], '^', 1) == PtEvent) {
            Page().lstSheets->SetItemIndex(i);
            Page().lstSheetsClick();
            return;
        }
    ADD_FAILURE() << "no sheet " << PtEvent;
}

void EventRelease::Highlight(const std::vector<std::string>& IDs) {
    Page().lstOrders->ClearSelection();
    for (const std::string& id : IDs) {
        ASSERT_GE(RowOf(id), 0) << id;
        Page().lstOrders->SetSelected(RowOf(id), true);
    }
}

std::vector<TOrder*> EventRelease::Orders(const std::vector<std::string>& IDs) const {
    std::vector<TOrder*> orders;
    for (const std::string& id : IDs)
        if (RowOf(id) >= 0) orders.push_back(Page().OrderOfItem(RowOf(id)));
    // Orders not listed were skipped above, so this check reports them: with three IDs asked and
    // two listed, two orders are returned and 2 against 3 fails.
    EXPECT_EQ(orders.size(), IDs.size()) << "not every order is listed";
    return orders;
}

std::string EventRelease::Value(const std::string& Sql) {
    return FHost.DataStore().QueryValue(Sql).value_or("<none>");
}

std::vector<std::string> EventRelease::Unlocked() const {
    std::vector<std::string> ids;
    // A call without parameters still adds an empty entry, which keeps one entry for each call.
    for (const std::vector<std::string>& call : Sent("QBWDX UNLOCK ORDER")) ids.push_back(call.empty() ? "" : call[0]);
    return ids;
}

std::vector<std::string> EventRelease::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ui::TMessageBoxRequest& box : FBoxes) texts.push_back(box.Caption + ": " + box.Text);
    return texts;
}

void EventRelease::RevokeManualRelease() {
    // This changes the host's store alone; what the client has already read is not refreshed here.
    FHost.DataStore().Execute("DELETE FROM person_key WHERE user_ien = 1201 AND key_name = 'QB MANUAL RELEASE'");
}

}  // namespace zelt::test
