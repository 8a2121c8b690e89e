// The medication and clinic steps of opening an order (ActivateOrderDialog): the drug tests, the
// steering to a clinic form with its confirmation and location, the schedule and diet checks, the
// prescriber check of a changed medication order and the pre-checks of an auto-accepted one.
#pragma once

#include <string>

#include "orders/uOrders.h"

namespace zelt {

// A transfer's drug test, on the order's number.
bool TransferPassesDrugTest(const std::string& OrderID);
// The drug tests once the item is resolved; a new quick order's sets PassDrugTstCall.
bool ResolvedPassesDrugTests(const TOrderDialogResolved& Resolved, bool DrugCheckDue, const std::string& OrderID);
// Orders for release now at a clinic designated for clinic orders take the clinic dialog or form.
void SteerToClinicForm(TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent, const std::string& KeyVars,
                       bool ForIMO);
// "You are about to enter a Clinic ... order. ..."
std::string ClinicConfirmText(const TOrderDialogResolved& Resolved);
// A clinic order: refused on a delayed event, confirmed by the user, then a clinic location and a
// current visit chosen. False stops the order.
bool ClinicOrderMayGoOn(const TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent,
                        const std::string& ConfirmText);
// True aborts: no clinic location designated for clinic orders, or no visit, was chosen. The
// encounter kept aside is this call's own.
bool GetClinicLocation();
// A quick order's or a copied, transferred or changed order's schedule the host does not know
// opens the dialog (NSSchedule).
void CheckSchedules(TOrderDialogResolved& Resolved);
// A delayed diet quick order that may clash with other diet orders asks first; No opens the dialog.
void CheckDietConflict(TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent);
// The prescriber check of a changed medication order; false when it failed.
bool ChangedOrderPassesPrescriberCheck(TfrmODBase* Dialog, const TOrderDialogResolved& Resolved);
// The checks before an order is accepted without a window: the supply limits of an outpatient
// medication, the service of a consult.
bool AutoAcceptPreChecks(TfrmODBase* Dialog);
// Tells a screen reader that the quick order was placed.
void AnnounceAutoAccept(TfrmODBase* Dialog);

}  // namespace zelt
