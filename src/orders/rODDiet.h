// Server calls of diet and nutrition orders: the location's diet parameters, the diets, tube-feeding
// products and isolations that can be ordered, the diet quick orders, the late tray and the diet
// orders already waiting on the patient's delayed events.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

class TOrder;
class TOrderView;

// What a location offers for meals and trays, and the patient's current tube feeding.
struct TDietParams {
    bool Tray = false;
    bool Cafeteria = false;
    bool DiningRm = false;
    bool Bagged = false;
    int RegIEN = 0;
    int NPOIEN = 0;
    std::string EarlyIEN;   // empty or "0": the location has no tray times
    std::string LateIEN;
    std::string CurTF;      // the current tube-feeding order's ID, empty when none
    // six pieces each: early-tray times 1-3, late-tray times 4-6, as "8:00A"
    std::string BTimes;
    std::string NTimes;
    std::string ETimes;
    std::string Alarms;     // begin^end of the breakfast, noon and evening cut-offs, as HHMM
    int OPMaxDays = 30;
    int OPDefaultDiet = 0;
};

// "IEN^name^^conflict code", or "0^reason" for a diet the patient may not have.
std::string DietAttributes(int OI);
void LoadDietParams(TDietParams& DietParams, const std::string& ALocation);
// The patient's current diet, its lines joined with line breaks, beginning "Current Diet:  ".
std::string CurrentDietText();
// Appends "IEN^text^grid name" per product; Dest is not cleared.
void AppendTFProducts(rtl::TStrings* Dest);
// "millilitres^quantity text", '' without asking when the product, strength or quantity is missing.
std::string ExpandedQuantity(int Product, int Strength, const std::string& Qty);
// The broker's own result list: copy it before the next call.
const rtl::TStrings& SubSetOfDiets(const std::string& StartFrom, int Direction);
const rtl::TStrings& SubSetOfOPDiets();
// Fills NewOrder from the host's reply; an empty ID means no order was made.
void OrderLateTray(TOrder& NewOrder, char Meal, const std::string& MealTime, bool Bagged);
std::string IsolationID();
std::string CurrentIsolation();
void LoadIsolations(rtl::TStrings* Dest);
// "Q" and the quick order's IEN, "^" and its name, for the group "DO", "TF" or "MEAL".
void LoadDietQuickList(rtl::TStrings* Dest, const std::string& GroupID);
// A, D, E, M, N, P or T; D for anything else.
char DietDialogType(int GroupIEN);
// Asked once a session; the answer is kept.
bool OutpatientPatchInstalled();
void ResetOutpatientPatchCache();   // sign-off and tests
// True for versions 5.5 and later, read as decimal numbers.
bool OutpatientVersionSupported(const std::string& Version);
void GetCurrentRecurringOPMeals(rtl::TStrings* Dest, const std::string& MealType = "");
bool OutpatientLocationConfigured(const std::string& ALocation);
// Appends the diet orders waiting on the patient's delayed events, with a heading when any.
void CheckForDelayedDietOrders(std::string& OutPutText, TOrderView& CurrentView, int DispGrp);

}  // namespace zelt
