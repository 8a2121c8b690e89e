/*
 * Carries out the medication, clinic, schedule, diet and consult steps on the way from a chosen
 * order item to its dialog or to an order accepted without one. The steps work on one
 * TOrderDialogResolved: SteerToClinicForm may change its dialog, group and form, and
 * ClinicOrderMayGoOn then judges the group it finds there, so steering has to come first. The
 * checks answer with a bool that lets the order go on, or lower QuickLevel to QL_DIALOG so that
 * the user sees the dialog. Results also go into the shared flags PassDrugTstCall and NSSchedule
 * and into the global Encounter.
 */
#include "orders/uOrderEntrySteps.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "consults/rConsults.h"
#include "documents/rDNX.h"
#include "encounter/uEncnt.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The number stands before the first semicolon: "123;1" gives 123, and text that is no number
// gives 0.
int OrderNumber(const std::string& OrderID) { return rtl::StrToIntDef(Piece(OrderID, ';', 1), 0); }

// A group variable that is still 0 matches nothing, otherwise an item without a display group
// would pass as a medication, diet or consult.
bool IsGroup(int DisplayGroup, int Group) { return Group > 0 && DisplayGroup == Group; }

// Looks at the first letter only; what follows it is the order's ID, which CheckSchedules gets
// with substr(1).
bool IsCTX(const std::string& AnID) { return !AnID.empty() && (AnID[0] == 'C' || AnID[0] == 'T' || AnID[0] == 'X'); }

// Any other character, the null character of an event without a type included, means that the
// order is for release now.
bool IsDelayType(char C) { return C == 'A' || C == 'D' || C == 'M' || C == 'O' || C == 'T'; }

std::string DFNText() { return Patient ? Patient->DFN() : std::string(); }

int EncounterLocation() { return Encounter ? Encounter->Location() : 0; }

}  // namespace

// The outpatient test is the default: only XferOuttoInOnMeds set with XfInToOutNow clear gives the
// inpatient one.
bool TransferPassesDrugTest(const std::string& OrderID) {
    // an inpatient-to-outpatient transfer orders for the outpatient side, its reverse the inpatient
    const bool inpatient = !XfInToOutNow && XferOuttoInOnMeds;
    return PassDrugTest(OrderNumber(OrderID), "E", inpatient);
}

// An existing order is tested by its number with "E", a quick order by its dialog IEN with "Q",
// and both tests can run for one item. Clinic medications count as inpatient. An item in none of
// the three groups passes without a test.
bool ResolvedPassesDrugTests(const TOrderDialogResolved& Resolved, bool DrugCheckDue, const std::string& OrderID) {
    const bool outpatient = IsGroup(Resolved.DisplayGroup, OutptDisp);
    const bool inpatient = IsGroup(Resolved.DisplayGroup, InptDisp) || IsGroup(Resolved.DisplayGroup, ClinDisp);
    if (DrugCheckDue) {
        if (outpatient && !PassDrugTest(OrderNumber(OrderID), "E", false)) return false;
        if (inpatient && !PassDrugTest(OrderNumber(OrderID), "E", true)) return false;
    }
    if (Resolved.DialogType == 'Q' && (outpatient || inpatient)) {
        if (!PassDrugTest(Resolved.DialogIEN, "Q", inpatient)) return false;
        // Set only after the quick order's test passed; a failed one returns before this line.
        PassDrugTstCall = true;
    }
    return true;
}

// Leaves Resolved as it is for a delayed event, without a patient, or at a location not valid for
// clinic orders. Otherwise the two generic inpatient dialogs are swapped for their clinic dialogs,
// while other items of the inpatient and IV groups keep their dialog and get only the clinic group
// and form.
void SteerToClinicForm(TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent, const std::string& KeyVars,
                       bool ForIMO) {
    if (IsDelayType(AnEvent.EventType) || !Patient) return;
    const int location = EncounterLocation();
    const std::string type = LocationType(location);
    if (type.empty() || !IsValidIMOLoc(location, DFNText())) return;
    // An inpatient whose encounter is on a ward keeps the inpatient dialog, even when that ward is
    // valid for clinic orders.
    if (Patient->Inpatient() && type == "W") return;
    if (MedsInDlgIen > 0 && Resolved.DialogIEN == MedsInDlgIen) {
        // The new dialog goes into InputID before BuildResponses gets Resolved. With MedsInDlgIen
        // 50 and ClinMedsDlgIen 80, an item with DialogIEN 50 goes on with InputID "80".
        Resolved.InputID = std::to_string(ClinMedsDlgIen);
        Resolved.DisplayGroup = ClinDisp;
        BuildResponses(Resolved, KeyVars, AnEvent, ForIMO);
    } else if (MedsIVDlgIen > 0 && Resolved.DialogIEN == MedsIVDlgIen) {
        Resolved.InputID = std::to_string(ClinIVDlgIen);
        Resolved.DisplayGroup = ClinIVDisp;
        BuildResponses(Resolved, KeyVars, AnEvent, ForIMO);
    } else if (IsGroup(Resolved.DisplayGroup, InptDisp)) {
        // Here BuildResponses runs first and still gets the inpatient group; the clinic group and
        // form are set over its result.
        BuildResponses(Resolved, KeyVars, AnEvent, ForIMO);
        Resolved.DisplayGroup = ClinDisp;
        Resolved.FormID = OD_CLINICMED;
    } else if (IsGroup(Resolved.DisplayGroup, IVDisp)) {
        BuildResponses(Resolved, KeyVars, AnEvent, ForIMO);
        Resolved.DisplayGroup = ClinIVDisp;
        Resolved.FormID = OD_CLINICINF;
    }
}

std::string ClinicConfirmText(const TOrderDialogResolved& Resolved) {
    std::string kind;
    if (ClinMedsDlgIen > 0 && Resolved.DialogIEN == ClinMedsDlgIen)
        kind = "Medication";
    else if (ClinIVDlgIen > 0 && Resolved.DialogIEN == ClinIVDlgIen)
        kind = "Infusion";
    return "You are about to enter a Clinic " + kind + " order.  Are you sure this is what you want to do?";
}

// Orders outside the two clinic groups pass at once, without a question.
bool ClinicOrderMayGoOn(const TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent,
                        const std::string& ConfirmText) {
    if (!IsGroup(Resolved.DisplayGroup, ClinDisp) && !IsGroup(Resolved.DisplayGroup, ClinIVDisp)) return true;
    if (IsDelayType(AnEvent.EventType)) {
        InfoBox("You cannot place a clinic medication order during a delayed ordering session.", "Clinic Medication",
                ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    // The second button is the default, so pressing Enter answers No and stops the order.
    if (InfoBox(ConfirmText, "Clinic Location", ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return false;
    // GetClinicLocation answers true for abort, hence the negation.
    return !GetClinicLocation();
}

// Loops until the encounter has a valid clinic location and an acceptable date, or the user gives
// up. Each new choice of a visit for a past date starts another pass, so the new location goes
// through the same tests again. Without an encounter the order is aborted.
bool GetClinicLocation() {
    if (!Encounter) return true;
    // the visit kept aside belongs to this order only: one left by an earlier order must not come back
    Encounter->EmptySaved();
    const auto chooseVisit = [] { UpdateVisit(MainFontSize(), DfltDNXLocation()); };
    for (int depth = 1;; ++depth) {
        // Whole days are compared, not hours. If now is 45000.6, yesterday is 44999: a visit at
        // 45000.1 rounds down to 45000 and is current, one at 44999.9 rounds down to 44999 and
        // counts as past.
        const double yesterday = std::floor(rtl::Now()) - 1;
        if (LocationType(Encounter->Location()) == "W" || Encounter->NeedVisit()) {
            if (InfoBox("For this type of order a clinic location must be selected. You may also want to choose a "
                        "current date and time (not older than 24 hours).  Would you like to continue?",
                        "Incomplete Information", ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
                return true;
            // Done before the picker changes the encounter, and on the first pass only: a later
            // save would put an already changed visit in place of the original one.
            if (depth == 1) Encounter->CreateSaved("Switching back to location prior to Clinic Orders session");
            chooseVisit();
            if (Encounter->NeedVisit()) return true;
            if (LocationType(Encounter->Location()) == "W") {
                InfoBox("A clinic location was not selected. Switching back to original location and aborting order "
                        "process.",
                        "Incomplete Information", ui::MB_OK | ui::MB_ICONWARNING);
                Encounter->SwitchToSaved(false);
                return true;
            }
        }
        // Also reached when no visit had to be chosen, since a location that is not a ward may
        // still not be designated for clinic orders.
        if (!IsValidIMOLoc(Encounter->Location(), DFNText())) {
            InfoBox("You have selected a location that has not been designated for Clinic Orders; this medication may "
                    "not be ordered for the current location. Please contact Pharmacy Service if you feel that this "
                    "is not correct.",
                    "Incomplete Information", ui::MB_OK | ui::MB_ICONWARNING);
            Encounter->SwitchToSaved(false);
            return true;
        }
        if (std::floor(WQDateTimeToDateTime(Encounter->DateTime())) > yesterday) return false;
        if (InfoBox("You currently have a past date selected for this visit. Do you want to select a current date?",
                    "Incomplete Information", ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES) {
            chooseVisit();
            continue;
        }
        InfoBox("If this medication has been already administered by the clinician then go to the One Step Clinic "
                "Med Admin option.\r\n\r\nOR\r\n\r\nIf you are a nurse and need to document a clinic medication that "
                "has been previously administered greater than 23 hours in the past you need to go to ZUKT.",
                "Clinic Order", ui::MB_OK | ui::MB_ICONWARNING);
        // Keeping the past date does not abort: after the notice the order goes on with the visit
        // as it is.
        return false;
    }
}

// Works on the inpatient group only. It sets NSSchedule but never clears it, so a flag already
// true on entry opens the dialog as well.
void CheckSchedules(TOrderDialogResolved& Resolved) {
    if (!IsGroup(Resolved.DisplayGroup, InptDisp)) return;
    const auto tell = [] { InfoBox("The order contains invalid non-standard schedule.", "", ui::MB_OK); };
    if (Resolved.DialogType == 'Q') {
        const std::string reply = IsValidQOSch(Resolved.InputID);
        // An empty or one-character reply counts as a valid schedule. Longer ones open the dialog,
        // and the two replies named below do so without a message.
        if (reply.size() > 1) {
            if (reply != "OTHER" && reply != "schedule is not defined.") tell();
            NSSchedule = true;
        }
    }
    // The leading letter is cut off before the host is asked: "C123;1" is checked as "123;1".
    if (IsCTX(Resolved.InputID) && !IsValidSchedule(Resolved.InputID.substr(1))) {
        tell();
        NSSchedule = true;
    }
    if (NSSchedule) Resolved.QuickLevel = QL_DIALOG;
}

// Concerns only quick orders that would be accepted without a dialog; at another QuickLevel the
// user sees the dialog anyway. An empty text means no conflict, and then nothing is asked.
void CheckDietConflict(TOrderDialogResolved& Resolved, const TOrderDelayEvent& AnEvent) {
    if (Resolved.QuickLevel != QL_AUTO || !IsGroup(Resolved.DisplayGroup, DietDisp) || !IsDelayType(AnEvent.EventType))
        return;
    // the check itself, not its accept-button form, which answers only to a dialog's button
    const std::string text = DelayedDietOrdersText(Resolved.DisplayGroup);
    if (text.empty()) return;
    if (InfoBox(text + "\r\n\r\nHave you done either of the above?", "Possible delayed order conflict",
                ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO)
        Resolved.QuickLevel = QL_DIALOG;
}

// ResponseID is a letter followed by the order's ID, so the letter is dropped before the package
// is looked up. Only packages starting with "XZ" are checked, and among them "XZQ" selects the
// inpatient form of the check; other orders pass.
bool ChangedOrderPassesPrescriberCheck(TfrmODBase* Dialog, const TOrderDialogResolved& Resolved) {
    const std::string edited = Resolved.ResponseID.empty() ? "" : Resolved.ResponseID.substr(1);
    const std::string package = GetPackageByOrderID(edited);
    if (package.rfind("XZ", 0) != 0 || Dialog->FillerID() == "XZW") return true;
    const bool inpatient = package.rfind("XZQ", 0) == 0;
    const int orderable = rtl::StrToIntDef(Dialog->Responses()->IValueFor("ORDERABLE", 1), 0);
    // The lambda refers to locals of this function, so it must not be kept beyond this call.
    return PassesPrescriberCheck([&] { return DEACheckFailed(orderable, inpatient); }, TDEAPlace::ChangeOrder,
                                 RetrieveOrderText(Piece(edited, '-', 1)));
}

// Stands in for the checks a user would meet in the dialog. Outpatient medications and consults
// are examined; other display groups pass.
bool AutoAcceptPreChecks(TfrmODBase* Dialog) {
    TResponses* responses = Dialog->Responses();
    if (IsGroup(Dialog->DisplayGroup(), OutptDisp)) {
        // A missing value becomes "0", which turns into a plain zero in the numeric arguments
        // below.
        const auto valueOr0 = [&](const char* ID) {
            const std::string value = responses->EValueFor(ID, 1);
            return value.empty() ? std::string("0") : value;
        };
        const std::string supply = valueOr0("SUPPLY"), quantity = valueOr0("QTY"), refills = valueOr0("REFILLS");
        const int orderable = rtl::StrToIntDef(responses->IValueFor("ORDERABLE", 1), 0);
        std::string units, schedules, durations, drug;
        // Builds parallel lists with one "^"-ended entry per dose, so that the same position in
        // each belongs to the same dose. Two doses of 10 and 5 days joined by "A" give durations
        // "10~A^5~^". An empty value still adds its "^", or later doses would shift. The drug is
        // overwritten on each turn, so the last dose's is passed on.
        for (int dose = responses->NextInstance("DOSE", 0); dose > 0; dose = responses->NextInstance("DOSE", dose)) {
            units += Piece(responses->IValueFor("DOSE", dose), '&', 3) + "^";
            schedules += responses->IValueFor("SCHEDULE", dose) + "^";
            durations += responses->IValueFor("DAYS", dose) + "~" + responses->IValueFor("CONJ", dose) + "^";
            drug = Piece(responses->IValueFor("DRUG", dose), '^', 1);
        }
        return ValidateDrugAutoAccept(drug, units, schedules, durations, orderable, rtl::StrToIntDef(supply, 0),
                                      rtl::StrToIntDef(refills, 0), rtl::StrToFloatDef(quantity, 0));
    }
    if (IsGroup(Dialog->DisplayGroup(), CsltDisp)) {
        Dialog->SetChanging(true);
        const std::string orderable = responses->IValueFor("ORDERABLE", 1);
        if (orderable.empty()) {
            InfoBox("The order or quick order you have selected does not specify a consult service.\r\nPlease contact "
                    "your Clinical Coordinator/IRM staff to fix this order.",
                    "No service specified", ui::MB_OK | ui::MB_ICONSTOP);
            return false;
        }
        // An answer of "-1" means that the service takes no requests, which is a different case
        // from the empty orderable above.
        if (GetServiceIEN(orderable) == "-1") {
            InfoBox("This consult service is currently inactive and not receiving requests.\r\nPlease contact your "
                    "Clinical Coordinator/IRM staff to fix this order.",
                    "Inactive Service", ui::MB_OK);
            return false;
        }
    }
    return true;
}

// Speaks only when a screen reader is active and its object can be had; otherwise nothing happens.
void AnnounceAutoAccept(TfrmODBase* Dialog) {
    if (!ScreenReaderSystemActive()) return;
    if (TQZ508ScreenReader* reader = GetScreenReader())
        reader->Speak("Auto Accept Quick Order " + Dialog->Responses()->DialogDisplayName() + " placed.");
}

}  // namespace zelt
