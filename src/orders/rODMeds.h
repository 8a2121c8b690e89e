// The server calls of the medication orders: the lists of orderable medications and quick orders,
// a dialog's defaults and an item's data, schedules and routes, supply, quantity and refills,
// formulary alternatives, administration times, and the checks the order-entry controller makes
// before a medication order opens or is accepted without a window: the drug test of an orderable,
// the controlled-substance prescriber checks (also those at signing), and the supply limits of a
// drug whose limits must be kept.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {
class TStrings;
}  // namespace rtl

namespace zelt {

// The host's list of a display group's orderable items: its IEN and size (0 when not numbers).
void ListForOrderable(int& AListIEN, int& ACount, const std::string& DGrpNm);
// Items First to Last (from 0) of the list as IEN^name, appended or put before Dest's first line.
void SubsetOfOrderable(rtl::TStrings* Dest, bool Append, int ListIEN, int First, int Last);
// The place (from 0) of the first item that begins with From, ignoring case; -1 when none.
int IndexOfOrderable(int ListIEN, const std::string& From);
void ListForQuickOrders(int& AListIEN, int& ACount, const std::string& DGrpNm);
// Every quick order of the list, appended to Dest; First and Last are not the host's to know.
void SubsetOfQuickOrders(rtl::TStrings* Dest, int AListIEN, int First, int Last);
// AMsg is empty when the item may be ordered, else why it may not.
void IsActivateOI(std::string& AMsg, int theOI);

// The default sections of the inpatient and the outpatient medication dialog.
void ODForMedsIn(rtl::TStrings* Dest);
void ODForMedsOut(rtl::TStrings* Dest);
// The sections of one orderable item.
void OIForMed(rtl::TStrings* Dest, int AnIEN, bool ForInpatient, bool HavePI, bool PKIActive);
// Schedule lines: name ^ expanded text ^ type ^ standard administration times; an inpatient
// dialog also offers "OTHER", the day-of-week schedule to build.
void LoadSchedules(rtl::TStrings* Dest, bool IsInptDlg);
void LoadDOWSchedules(rtl::TStrings* Dest);
void LoadAllIVRoutes(rtl::TStrings* Dest);
void LoadDosageFormIVRoutes(rtl::TStrings* Dest, const rtl::TStrings* OrderIDs);
std::string GetDefaultAddFreq(int oid);
// "W", "M" or "C".
std::string GetPickupForLocation(const std::string& Loc);
bool QOHasRouteDefined(int aqoid);
void CheckExistingPI(const std::string& AOrderId, std::string& APtI);
bool ScheduleRequired(int OrdItem, const std::string& ARoute, const std::string& ADrug);
// The order was written at a location other than Loc.
bool DifferentOrderLocations(const std::string& ID, int Loc);
// The start text, the first administration (a server date-time) and the duration of a schedule.
void LoadAdminInfo(const std::string& Schedule, int OrdItem, std::string& StartText, double& AdminTime,
                   std::string& Duration, const std::string& Admin = "");
// The site's help on administration times, asked once a run.
std::string AdminTimeHelpText();
// Formulary alternatives of a non-formulary item or dispense drug, as IEN^name.
void LoadFormularyAltOI(rtl::TStrings* AList, int AnIEN, bool ForInpatient);
void LoadFormularyAltDose(rtl::TStrings* AList, int DispDrug, int OI, bool ForInpatient);
// The days a quantity lasts; 0 when the host's answer is not a number.
int QtyToDays(double Quantity, const std::string& UnitsPerDose, const std::string& Schedule,
              const std::string& Duration, const std::string& Drug);
// Why the days supply or quantity exceed the captured limits; '' when they do not.
std::string ValidateDaySupplyandQuantityErrorMsg(int DaySupply, double quantity);

// The host's refusal, when it has one, is shown and gives false. OrderType is "N" for a drug
// chosen in a dialog, "Q" for a quick order and "E" otherwise. With CheckForClozapineOnly the
// answer is whether the drug's limits must be kept, and nothing is shown.
bool PassDrugTest(int OI, const std::string& OrderType, bool InptOrder, bool CheckForClozapineOnly = false);
// The encounter provider may sign an order of the drug: code ^ schedule or date; codes 1 to 6 fail.
std::string DEACheckFailed(int AnOI, bool ForInpatient);
// Piece 1 of the same check for the signing user ("O" outpatient, "I" inpatient): "0" passes.
std::string DEACheckFailedAtSignature(int OrderableItem, std::int64_t User, const std::string& PatientType);
// The same for an outpatient's infusion: AnOIType 'S' for a solution, 'A' for an additive.
std::string DEACheckFailedForIVOnOutPatient(int AnOI, char AnOIType);
// A quick order of a drug whose limits are kept stays within its supply, quantity and refills.
bool ValidateDrugAutoAccept(const std::string& Drug, const std::string& Unit, const std::string& Schedule,
                            const std::string& Duration, int OI, int Supply, int Refills, double Quantity);

int DefaultDays(const std::string& ADrug, const std::string& UnitStr, const std::string& SchedStr, int OI);
int DaysToQty(int DaysSupply, const std::string& UnitsPerDose, const std::string& Schedule,
              const std::string& Duration, const std::string& Drug);
int CalcMaxRefills(const std::string& Drug, int Days, int OrdItem, bool Discharge);
// The user's usual pick-up place of outpatient medications: "W", "M" or "C".
std::string PickUpDefault();
// True when the medication order gives its first dose now.
bool IsFirstDoseNowOrder(const std::string& OrderID);
// Asks the pharmacy to refill the prescription: "1", or "0^" and why it will not.
std::string Refill(const std::string& AnOrderID, const std::string& PickupAt);

// The last drug test found a drug whose limits must be kept.
bool IsClozapineOrder();
void ClearMaxData();
// Forgets the cached warning too (tests, the next session).
void ResetMedicationChecks();

}  // namespace zelt
