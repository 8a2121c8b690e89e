// Changing, copying and transferring existing orders through the order-entry controller, and the
// check that an action on one child of a complex order is taken on the whole order.
#pragma once

#include <functional>
#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TCustomListBox;
}

namespace zelt {

// Opens each order (ID in the list) in its dialog for a change; an unreleased renewal goes through
// the renewal change form instead and is sent only when that form was confirmed.
void ChangeOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent);
// Copies each order into the event; an event that has occurred meanwhile turns the rest into current
// orders and sets DoesEventOccur. True when any copy was accepted.
bool CopyOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, bool& DoesEventOccur,
                bool ANeedVerify);
// Like CopyOrders, for a transfer between inpatient and outpatient: the last order of the list
// ends the transfer.
bool TransferOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, bool& DoesEventOccur,
                    bool ANeedVerify);
// Puts each order in the change list; a sign state the user may sign only as the encounter's provider.
void AddSelectedToChanges(const TOrderRefs& AList);

// False refuses the action on this order. AListBox's name tells what its lines hold ("lstOrders":
// TOrder objects; the medications page's "lstMedsIn", "lstMedsOut", "lstMedsNonQZ": medications
// by their OrderID); the siblings are selected there for the actions taken on all children.
// CheckedList holds the parents handled in this pass; ErrMsg the errors gathered so far.
// Takes the complex order that the medications page is to renew whole; set by that page.
extern std::function<void(const std::string& ParentOrderID)> MedsTabParentComplexOrder;
bool IsValidActionOnComplexOrder(const std::string& AnOrderID, const std::string& AnAction,
                                 ui::TCustomListBox* AListBox, rtl::TStrings* CheckedList, std::string& ErrMsg,
                                 std::string& ParentOrderID);

}  // namespace zelt
