/*
 * Makes the host calls of medication orders and keeps a little state between them. PassDrugTest
 * decides whether a drug's limits must be kept and records that in CaptureMaxData; while it is
 * set, DefaultDays, DaysToQty and CalcMaxRefills also store their answers as the limits. The two
 * validation functions then compare an order with those limits, so the drug test has to come
 * first. Two host texts, the drug warning and the administration-time help, are cached until
 * ResetMedicationChecks. Patient and Encounter are read at each call, and a null one is sent as an
 * empty ID or 0.
 */
#include "orders/rODMeds.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Switches limit keeping on and off. PassDrugTest sets it from the host's reply; a refusal in
// ValidateDrugAutoAccept, an inpatient order that passes the test, ClearMaxData and
// ResetMedicationChecks all clear it.
bool CaptureMaxData = false;
// In the supply and quantity checks, a limit of 0 means that none is known and the check is
// skipped.
int MaxSupply = 0;
int MaxQuantity = 0;
int MaxRefills = 0;
std::string ClozapineWarning;
// Kept apart from the text because an empty warning is a valid answer; testing the text alone
// would ask the host again each time.
bool ClozapineWarningRead = false;
std::string AdminTimeHelp;
bool AdminTimeHelpRead = false;

std::string DFNText() { return Patient ? Patient->DFN() : std::string(); }
std::int64_t EncounterProvider() { return Encounter ? Encounter->Provider() : 0; }
// Inpatient is "I" here but "U" in DialogType, so the two helpers cannot be swapped even though
// both give "O" for outpatient.
std::string PharmacyType(bool ForInpatient) { return ForInpatient ? "I" : "O"; }
// the dialog letters of the item and dialog calls
std::string DialogType(bool ForInpatient) { return ForInpatient ? "U" : "O"; }
// The schedule lists use the patient's location, while dialog defaults, administration times and
// refills use the encounter's. The two can differ.
int PatientLocation() { return Patient ? Patient->Location() : 0; }
int EncounterLocation() { return Encounter ? Encounter->Location() : 0; }

// list IEN ^ count of the first line, 0 for what is not a number
void ReadListHeader(const std::string& RPC, const std::string& DGrpNm, int& AListIEN, int& ACount) {
    const std::string line = sCallV(RPC, {DGrpNm});
    AListIEN = rtl::StrToIntDef(Piece(line, '^', 1), 0);
    ACount = rtl::StrToIntDef(Piece(line, '^', 2), 0);
}

// Puts breaks only between lines, so an empty list gives an empty string, which PassDrugTest
// relies on to skip the warning box.
std::string JoinedLines(const rtl::TStrings& Lines) {
    std::string text;
    for (int i = 0; i < Lines.Count(); ++i) text += (i > 0 ? "\r\n" : "") + Lines[i];
    return text;
}

// Returns false so that a caller can show the message and refuse in one statement. Limit keeping
// ends too, so IsClozapineOrder answers false after a refusal.
bool RefuseAutoAccept(const std::string& Message) {
    InfoBox(Message, "Cannot Save Error", ui::MB_OK);
    CaptureMaxData = false;
    return false;
}

}  // namespace

void ListForOrderable(int& AListIEN, int& ACount, const std::string& DGrpNm) {
    ReadListHeader("QBWUL FV4DG", DGrpNm, AListIEN, ACount);
}

void SubsetOfOrderable(rtl::TStrings* Dest, bool Append, int ListIEN, int First, int Last) {
    rtl::TStringList reply;
    // Callers count from 0 and the host from 1, so items 0 to 49 are asked for as 1 to 50.
    tCallV(&reply, "QBWUL FVSUB", {ListIEN, First + 1, Last + 1});
    // Inserting at the rising index i keeps the reply in order ahead of the existing lines;
    // inserting at 0 each time would reverse it.
    if (Append) Dest->AddStrings(&reply);
    else
        for (int i = 0; i < reply.Count(); ++i) Dest->Insert(i, reply[i]);
}

int IndexOfOrderable(int ListIEN, const std::string& From) {
    // The key's last character is changed below, so an empty From has to leave first.
    if (From.empty()) return -1;
    // the item just before From, so the host's next item is the first that may begin with it
    std::string key = rtl::UpperCase(From.substr(0, 220));
    // "asp" becomes "ASO~", which sorts after the names beginning with ASO and before ASP itself.
    key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) - 1);
    key += "~";
    const std::string answer = sCallV("QBWUL FVIDX", {ListIEN, key});
    const std::string text = Piece(answer, '^', 2);
    // The host answers with the next item even when it does not begin with From, so the text is
    // checked before its place is used.
    if (rtl::CompareText(text.substr(0, From.size()), From) != 0) return -1;
    // Turns the host's count from 1 into a place from 0; an answer that is not a number becomes
    // -1, the same as not found.
    return rtl::StrToIntDef(Piece(answer, '^', 1), 0) - 1;
}

void ListForQuickOrders(int& AListIEN, int& ACount, const std::string& DGrpNm) {
    ReadListHeader("QBWUL QV4DG", DGrpNm, AListIEN, ACount);
}

void SubsetOfQuickOrders(rtl::TStrings* Dest, int AListIEN, int, int) {
    rtl::TStringList reply;
    // The two blanks stand where the range would go, so each call adds the whole list to Dest, and
    // calling again for a second page would repeat it.
    tCallV(&reply, "QBWUL QVSUB", {AListIEN, "", ""});
    Dest->AddStrings(&reply);
}

void IsActivateOI(std::string& AMsg, int theOI) { AMsg = sCallV("QBWDXA ISACTOI", {theOI}); }

void ODForMedsIn(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXZ1 ODSLCT", {"U", DFNText(), EncounterLocation()}); }

void ODForMedsOut(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXZ1 ODSLCT", {"O", DFNText(), EncounterLocation()}); }

void OIForMed(rtl::TStrings* Dest, int AnIEN, bool ForInpatient, bool HavePI, bool PKIActive) {
    tCallV(Dest, "QBWDXZ2 OISLCT",
           {AnIEN, DialogType(ForInpatient), DFNText(), HavePI ? "Y" : "N", PKIActive ? "Y" : "N"});
}

void LoadSchedules(rtl::TStrings* Dest, bool IsInptDlg) {
    tCallV(Dest, "QBWDXZ1 SCHALL", {DFNText(), PatientLocation()});
    if (IsInptDlg && Dest->IndexOfName("OTHER") < 0) Dest->Add("OTHER");
}

void LoadDOWSchedules(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXZ1 DOWSCH", {DFNText(), PatientLocation()}); }

void LoadAllIVRoutes(rtl::TStrings* Dest) { tCallV(Dest, "QBWDXZ32 ALLIVRTE", {}); }

void LoadDosageFormIVRoutes(rtl::TStrings* Dest, const rtl::TStrings* OrderIDs) {
    tCallV(Dest, "QBWDXZ33 IVDOSFRM", {OrderIDs, false});
}

std::string GetDefaultAddFreq(int oid) { return sCallV("QBWDXZ33 GETADDFR", {oid}); }

std::string GetPickupForLocation(const std::string& Loc) { return sCallV("QBWDXZ1 LOCPICK", {Loc}); }

bool QOHasRouteDefined(int aqoid) { return sCallV("QBWDXZ1 HASROUTE", {aqoid}) == "1"; }

void CheckExistingPI(const std::string& AOrderId, std::string& APtI) { APtI = sCallV("QBWDXZ2 CHKPI", {AOrderId}); }

bool ScheduleRequired(int OrdItem, const std::string& ARoute, const std::string& ADrug) {
    return sCallV("QBWDXZ2 SCHREQ", {OrdItem, ARoute, ADrug}) == "1";
}

bool DifferentOrderLocations(const std::string& ID, int Loc) {
    return sCallV("QBWDXZ33 COMPLOC", {ID, Loc}) == "1";
}

// Takes pieces 1, 3 and 4 of one reply for the start text, duration and first administration. The
// three outputs are overwritten on each call.
void LoadAdminInfo(const std::string& Schedule, int OrdItem, std::string& StartText, double& AdminTime,
                   std::string& Duration, const std::string& Admin) {
    const std::string line = sCallV("QBWDXZ2 ADMIN", {DFNText(), Schedule, OrdItem, EncounterLocation(), Admin});
    StartText = Piece(line, '^', 1);
    Duration = Piece(line, '^', 3);
    AdminTime = MakeWQDateTime(Piece(line, '^', 4));
}

std::string AdminTimeHelpText() {
    if (!AdminTimeHelpRead) {
        rtl::TStringList reply;
        tCallV(&reply, "QBDDPAPI ADMTIME", {});
        AdminTimeHelp = JoinedLines(reply);
        AdminTimeHelpRead = true;
    }
    return AdminTimeHelp;
}

void LoadFormularyAltOI(rtl::TStrings* AList, int AnIEN, bool ForInpatient) {
    tCallV(AList, "QBWDXZ1 FORMALT", {AnIEN, PharmacyType(ForInpatient)});
}

void LoadFormularyAltDose(rtl::TStrings* AList, int DispDrug, int OI, bool ForInpatient) {
    tCallV(AList, "QBWDXZ1 DOSEALT", {DispDrug, OI, PharmacyType(ForInpatient)});
}

int QtyToDays(double Quantity, const std::string& UnitsPerDose, const std::string& Schedule,
              const std::string& Duration, const std::string& Drug) {
    return rtl::StrToIntDef(
        sCallV("QBWDXZ2 QTY2DAY", {Quantity, UnitsPerDose, Schedule, Duration, DFNText(), Drug}), 0);
}

// Compares with limits stored by earlier DefaultDays and DaysToQty calls and asks the host
// nothing. With limits of 28 days and 56 units, 30 days and 60 units give both messages on two
// lines, while 28 and 56 give none.
std::string ValidateDaySupplyandQuantityErrorMsg(int DaySupply, double quantity) {
    if (!CaptureMaxData) return "";
    std::string text;
    if (MaxSupply > 0 && MaxSupply < DaySupply)
        text = "For this medication Day Supply cannot be greater then " + std::to_string(MaxSupply);
    if (MaxQuantity > 0 && MaxQuantity < quantity)
        text += (text.empty() ? "" : "\r\n") + std::string("For this medication Quantity cannot be greater then ") +
                std::to_string(MaxQuantity);
    return text;
}

bool IsClozapineOrder() { return CaptureMaxData; }
void ClearMaxData() { CaptureMaxData = false; }

// The cached texts are dropped together with their read flags; with a flag left set, the empty
// text would be served as the host's answer.
void ResetMedicationChecks() {
    CaptureMaxData = false;
    MaxSupply = MaxQuantity = MaxRefills = 0;
    ClozapineWarning.clear();
    ClozapineWarningRead = false;
    AdminTimeHelp.clear();
    AdminTimeHelpRead = false;
}

bool PassDrugTest(int OI, const std::string& OrderType, bool InptOrder, bool CheckForClozapineOnly) {
    // The previous drug's flag and limits go before the call, so they cannot be applied to this
    // one.
    CaptureMaxData = false;
    MaxSupply = MaxQuantity = MaxRefills = 0;
    rtl::TStringList reply;
    tCallV(&reply, "QBALWORD ALLWORD", {DFNText(), OI, OrderType, EncounterProvider()});
    std::string caption, text;
    if (reply.Count() > 0) {
        caption = Piece(reply[0], '^', 1);
        // The first reply line carries the box caption in piece 1 and the limits flag in piece 2;
        // later lines are the message. An empty reply passes the test with limits off.
        CaptureMaxData = Piece(reply[0], '^', 2) == "1";
        for (int i = 1; i < reply.Count(); ++i) text += reply[i] + "\r\n";
    }
    // Leaves before any box and before the inpatient step below, so the flag stays as the host set
    // it, for inpatients as well.
    if (CheckForClozapineOnly) return CaptureMaxData;
    // A caption alone is enough to refuse. The limits flag is not cleared on this path.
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

// Sends the same request as DEACheckFailed, but for the user who signs rather than the encounter
// provider, and with the patient type passed on as the caller gives it.
std::string DEACheckFailedAtSignature(int OrderableItem, std::int64_t User, const std::string& PatientType) {
    return Piece(sCallV("QBWDXZ1 FAILDEA", {OrderableItem, User, PatientType}), '^', 1);
}

std::string DEACheckFailedForIVOnOutPatient(int AnOI, char AnOIType) {
    return sCallV("QBWDXZ1 IVDEA", {AnOI, AnOIType, EncounterProvider()});
}

int DefaultDays(const std::string& ADrug, const std::string& UnitStr, const std::string& SchedStr, int OI) {
    const int days = rtl::StrToIntDef(sCallV("QBWDXZ1 DFLTSPLY", {UnitStr, SchedStr, DFNText(), ADrug, OI}), 0);
    // While limits are kept, the default supply is also the most allowed. A later call for other
    // units or another schedule replaces it.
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

// Works through supply, quantity and refills in that order and stops at the first one exceeded.
// When all pass, limit keeping stays on.
bool ValidateDrugAutoAccept(const std::string& Drug, const std::string& Unit, const std::string& Schedule,
                            const std::string& Duration, int OI, int Supply, int Refills, double Quantity) {
    if (!CaptureMaxData) return true;
    // This call also stores MaxSupply, which the check and its message use. If the host answers
    // 28, a Supply of 30 is refused and 28 goes on.
    const int days = DefaultDays(Drug, Unit, Schedule, OI);
    if (Supply > days && MaxSupply > 0)
        return RefuseAutoAccept("For this medication Day Supply cannot be greater then " + std::to_string(MaxSupply));
    // Quantity and refill limits are worked out from the host's default days, not from the Supply
    // ordered.
    const int quantity = DaysToQty(days, Unit, Schedule, Duration, Drug);
    if (Quantity > quantity && MaxQuantity > 0)
        return RefuseAutoAccept("For this medication Quantity cannot be greater then " + std::to_string(MaxQuantity));
    const int maxRefills = CalcMaxRefills(Drug, days, OI, false);
    // Unlike the two checks above, this one has no test for a limit above 0, so an answer of 0
    // refuses an order with one refill.
    if (Refills > maxRefills)
        return RefuseAutoAccept("For this medication Refills cannot be greater then " + std::to_string(MaxRefills));
    return true;
}

}  // namespace zelt
