// The order-entry controller's windows beside the order dialog: the order menu, the order set
// (also for a list of items chosen on a menu) and the menu action, one of each at a time.
#pragma once

#include <functional>

#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

class TfrmOMNavA;
class TfrmOMSet;
class TfrmOMAction;
class TfrmOMHTML;

extern TfrmOMNavA* uOrderMenu;
extern TfrmOMSet* uOrderSet;
extern TfrmOMAction* uOrderAction;
extern TfrmOMHTML* uOrderHTML;

bool ActivateOrderMenu(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner, int ARefNum);
bool ActivateOrderSet(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner, int ARefNum);
// Runs item lines (IEN ^ type ^ text ^ orderables ^ package) as an order set.
bool ActivateOrderList(rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner, int ARefNum,
                       const std::string& KeyVarStr, const std::string& ACaption);
// HTML ordering for dialog AnID: the pages shown modally, then what was chosen on them run as an
// order set; false when nothing is ordered.
bool ActivateOrderHTML(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner, int ARefNum);
// A menu action (the dialog IEN in piece 1 of AnID) by its form: 1105 allergies, 1200 HTML
// ordering (its result run as an order set, as ActivateOrderHTML does), 999999 an action form;
// any other gives false.
bool ActivateAction(const std::string& AnID, rtl::TComponent* AnOwner, int ARefNum);

// Where the allergy entry puts what the order menus open for form 1105 and what closing ordering
// closes; empty ones are a program without allergy entry.
struct TOrderAllergyEntry {
    std::function<bool(rtl::TComponent* AnOwner, int ARefNum)> EnterNewAllergy;
    // false while the entry window stays open (the user kept it)
    std::function<bool()> CloseAllergyEntry;
};
extern TOrderAllergyEntry OrderAllergyEntry;

void DestroyingOrderMenu();
void DestroyingOrderSet();
void DestroyingOrderAction();
void DestroyingOrderHTML();

// The controller's view of these windows (uOrderEntry.cpp asks them).
bool OrderMenuWindowsActive();
// Closes the set window (first) or the menu and action windows (after the dialog); false when one stays.
bool CloseOrderSetWindow();
bool CloseOrderMenuWindows();
// Ends the menu window's top path, as its Done button does.
void PopLastOrderMenu();
// The reference number of the menu path or set window owned by AnOwner; -1 when none is.
int OrderMenuRefNumFor(rtl::TComponent* AnOwner);
void ResizeOrderMenuFont();

}  // namespace zelt
