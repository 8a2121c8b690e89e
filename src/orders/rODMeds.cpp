#include "orders/rODMeds.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

namespace {

bool CaptureMaxData = false;
int MaxSupply = 0;
int MaxQuantity = 0;
int MaxRefills = 0;
std::string ClozapineWarning;
bool ClozapineWarningRead = false;

std::string DFNText() { return Patient ? Patient->DFN() : std::string(); }
std::int64_t EncounterProvider() { return Encounter ? Encounter->Provider() : 0; }
std::string PharmacyType(bool ForInpatient) { return ForInpatient ? "I" : "O"; }

std::string JoinedLines(const rtl::TStrings& Lines) {
    std::string text;
    for (int i = 0; i < Lines.Count(); ++i) text += (i > 0 ? "\r\n" : "") + Lines[i];
    return text;
}

bool RefuseAutoAccept(const std::string& Message) {
    InfoBox(Message, "Cannot Save Error", ui::MB_OK);
    CaptureMaxData = false;
    return false;
}

}  // namespace

bool IsClozapineOrder() { return CaptureMaxData; }
void ClearMaxData() { CaptureMaxData = false; }

void ResetMedicationChecks() {
    CaptureMaxData = false;
    MaxSupply = MaxQuantity = MaxRefills = 0;
    ClozapineWarning.clear();
    ClozapineWarningRead = false;
}

bool PassDrugTest(int OI, const std::string& OrderType, bool InptOrder, bool CheckForClozapineOnly) {
    CaptureMaxData = false;
    MaxSupply = MaxQuantity = MaxRefills = 0;
    rtl::TStringList reply;
    tCallV(&reply, "QBALWORD ALLWORD", {DFNText(), OI, OrderType, EncounterProvider()});
    std::string caption, text;
    if (reply.Count() > 0) {
        caption = Piece(reply[0], '^', 1);
        CaptureMaxData = Piece(reply[0], '^', 2) == "1";
        for (int i = 1; i < reply.Count(); ++i) text += reply[i] + "\r\n";
    }
    if (CheckForClozapineOnly) return CaptureMaxData;
    if (!text.empty() || !caption.empty()) {
        InfoBox(text, caption, ui::MB_OK);
        return false;
    }
    if (InptOrder && CaptureMaxData) {
        // an inpatient's order of the drug has no supply to limit
        CaptureMaxData = false;
        if (!ClozapineWarningRead) {
            rtl::TStringList warning;
            tCallV(&warning, "QBDDPAPI CLOZMSG", {});
            ClozapineWarning = JoinedLines(warning);
            ClozapineWarningRead = true;
        }
        if (!ClozapineWarning.empty()) InfoBox(ClozapineWarning, "Inpatient Drug Warning", ui::MB_OK);
    }
    return true;
}

std::string DEACheckFailed(int AnOI, bool ForInpatient) {
    return sCallV("QBWDXZ1 FAILDEA", {AnOI, EncounterProvider(), PharmacyType(ForInpatient)});
}

std::string DEACheckFailedAtSignature(int OrderableItem, std::int64_t User, const std::string& PatientType) {
    return Piece(sCallV("QBWDXZ1 FAILDEA", {OrderableItem, User, PatientType}), '^', 1);
}

std::string DEACheckFailedForIVOnOutPatient(int AnOI, char AnOIType) {
    return sCallV("QBWDXZ1 IVDEA", {AnOI, AnOIType, EncounterProvider()});
}

int DefaultDays(const std::string& ADrug, const std::string& UnitStr, const std::string& SchedStr, int OI) {
    const int days = rtl::StrToIntDef(sCallV("QBWDXZ1 DFLTSPLY", {UnitStr, SchedStr, DFNText(), ADrug, OI}), 0);
    if (CaptureMaxData) MaxSupply = days;
    return days;
}

int DaysToQty(int DaysSupply, const std::string& UnitsPerDose, const std::string& Schedule,
              const std::string& Duration, const std::string& Drug) {
    const int quantity = rtl::StrToIntDef(
        sCallV("QBWDXZ2 DAY2QTY", {DaysSupply, UnitsPerDose, Schedule, Duration, DFNText(), Drug}), 0);
    if (CaptureMaxData) MaxQuantity = quantity;
    return quantity;
}

int CalcMaxRefills(const std::string& Drug, int Days, int OrdItem, bool Discharge) {
    const int refills = rtl::StrToIntDef(sCallV("QBWDXZ2 MAXREF", {DFNText(), Drug, Days, OrdItem, Discharge}), 0);
    if (CaptureMaxData) MaxRefills = refills;
    return refills;
}

std::string PickUpDefault() { return sCallV("QBWXZ1 PICKUP", {}); }

bool IsFirstDoseNowOrder(const std::string& OrderID) { return sCallV("QBWDXR ISNOW", {OrderID}) == "1"; }

std::string Refill(const std::string& AnOrderID, const std::string& PickupAt) {
    return sCallV("QBWXZ1 REFILL", {AnOrderID, PickupAt, DFNText(), Encounter ? Encounter->Provider() : std::int64_t{0},
                                    Encounter ? Encounter->Location() : 0});
}

bool ValidateDrugAutoAccept(const std::string& Drug, const std::string& Unit, const std::string& Schedule,
                            const std::string& Duration, int OI, int Supply, int Refills, double Quantity) {
    if (!CaptureMaxData) return true;
    const int days = DefaultDays(Drug, Unit, Schedule, OI);
    if (Supply > days && MaxSupply > 0)
        return RefuseAutoAccept("For this medication Day Supply cannot be greater then " + std::to_string(MaxSupply));
    const int quantity = DaysToQty(days, Unit, Schedule, Duration, Drug);
    if (Quantity > quantity && MaxQuantity > 0)
        return RefuseAutoAccept("For this medication Quantity cannot be greater then " + std::to_string(MaxQuantity));
    const int maxRefills = CalcMaxRefills(Drug, days, OI, false);
    if (Refills > maxRefills)
        return RefuseAutoAccept("For this medication Refills cannot be greater then " + std::to_string(MaxRefills));
    return true;
}

}  // namespace zelt
