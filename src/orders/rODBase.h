// Order dialog server calls: whether to offer another order, display groups, item messages,
// long-list pages, numeric validation, the medication lookups of the medication dialogs and the
// treatment-factor answers carried from an order to its new version.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The functions that give lines hand back the call layer's own result list, good only until the
// next server call: copy it first.

bool AskAnotherOrder(int ADialog);
// The number of the display group of that name ("QBWDX DGNM"); 0 when there is none.
int DisplayGroupByName(const std::string& AName);
int DisplayGroupForDialog(const std::string& DialogName);
// Every line followed by a line break.
std::string OIMessage(int IEN);
int OrderMenuStyle();
const rtl::TStrings& SubSetOfOrderItems(const std::string& StartFrom, int Direction, const std::string& XRef,
                                        int QuickOrderDlgIen);
const rtl::TStrings& SubsetOfEntries(const std::string& StartFrom, int Direction, const std::string& XRef,
                                     const std::string& GblRef, const std::string& ScreenRef);
// ErrMsg '' when the value is within the domain.
void ValidateNumericStr(const std::string& x, const std::string& Dom, std::string& ErrMsg);
// Asked once a run.
bool IsJWKZActive();
// x: why the encounter provider may not write the medication order; '' when allowed.
void CheckAuthForMeds(std::string& x, const std::string& dlgID);
// The dispense drug's two messages, asked once for each drug in turn (the last one is kept).
std::string DispenseMessage(int AnIEN);
std::string QuantityMessage(int AnIEN);
bool RequiresCopay(int DispenseDrug);
void LoadFormularyAlt(rtl::TStringList* AList, int AnIEN, char XZType);
void LookupRoute(const std::string& AName, std::string& ID, std::string& Abbreviation);
bool MedIsSupply(int AnIEN);
bool MedTypeIsIV(int AnIEN);
const rtl::TStrings& ODForMedIn();
const rtl::TStrings& ODForIVFluids();
const rtl::TStrings& ODForMedOut();
std::string AmountsForIVFluid(int AnIEN, char FluidType);
const rtl::TStrings& OIForMedIn(int AnIEN);
const rtl::TStrings& OIForMedOut(int AnIEN);
std::string RatedDisabilities();
// -1 when the answer is no number.
int ValidSchedule(const std::string& x, char XZType = 'I');
bool ValidQuantity(const std::string& x);
const rtl::TStrings& ODForVitals();
// The order's treatment-factor answers; '' when none.
std::string GetDefaultCopay(const std::string& AnOrderID);
// The answers of CoPayInfo (an answer line of GetDefaultCopay) given to the new order.
void SetDefaultCoPayToNewOrder(const std::string& AnOrderID, const std::string& CoPayInfo);
// The line SetDefaultCoPayToNewOrder sends: the ID, "^" and seven letters C, U or N.
std::string CoPayLetters(const std::string& AnOrderID, const std::string& CoPayInfo);

// Forgets the kept answers (tests: another host).
void ResetODBaseCache();

}  // namespace zelt
