// The medication checks the order-entry controller makes before a medication order opens or is
// accepted without a window: the drug test of an orderable, the controlled-substance prescriber
// checks (also those at signing), and the supply limits of a drug whose limits must be kept.
#pragma once

#include <cstdint>
#include <string>

namespace zelt {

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
