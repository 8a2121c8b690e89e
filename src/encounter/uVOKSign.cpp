// Whether a note's encounter is complete enough to sign, the default providers of an encounter,
// the texts an encounter is shown in, and the vitals and GAF-date helpers.
#include "documents/rDNX.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVOKProvider.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

const char* const CRLF = "\r\n";
const char* const MissingCaption = "Missing Encounter Information";

// A function-local static is built on first use, so a seam can be set even while other static
// objects are still being initialised. The setter and the caller share this one slot, which starts
// empty.
TUpdateVOKSeam& UpdateVOKSlot() {
    static TUpdateVOKSeam slot;
    return slot;
}

TNoPrimaryVOKProviderSeam& NoPrimarySlot() {
    static TNoPrimaryVOKProviderSeam slot;
    return slot;
}

std::function<bool()>& ClosingSlot() {
    static std::function<bool()> slot;
    return slot;
}

// Reads as 0 when no user is set, which spares the callers a null test.
int64_t UserIEN() {
    return User ? User->RUR() : 0;
}

}  // namespace

// A new seam replaces the old one and is not chained to it. Passing an empty one makes UpdateVOK
// go back to RunEncounterFrame.
void SetUpdateVOKSeam(TUpdateVOKSeam Seam) {
    UpdateVOKSlot() = std::move(Seam);
}
void SetNoPrimaryVOKProviderSeam(TNoPrimaryVOKProviderSeam Seam) {
    NoPrimarySlot() = std::move(Seam);
}
void SetVOKFrameClosingSeam(std::function<bool()> Seam) {
    ClosingSlot() = std::move(Seam);
}

bool UpdateVOK(TVOKData& VOKData, bool SaveOnExit) {
    return UpdateVOKSlot() ? UpdateVOKSlot()(VOKData, SaveOnExit) : RunEncounterFrame(VOKData, SaveOnExit);
}

// Providers is changed in place. The callers in this file ignore the returned bool and look at
// PrimaryIEN() afterwards to learn whether a primary provider was chosen.
bool NoPrimaryVOKProvider(TVOKProviderList& Providers, TVOKData& VOKData) {
    if (NoPrimarySlot()) return NoPrimarySlot()(Providers, VOKData);
    return RunNoPrimaryVOKProvider(Providers, VOKData);
}

// OK2SignNote asks this after each round of data entry to leave its loop, and CheckEncounterToSign
// asks it before touching its two data objects. With no seam set the answer is false.
bool VOKFrameClosing() {
    return ClosingSlot() ? ClosingSlot()() : false;
}

// ---- Sign readiness

bool FutureEncounter(const TVOKData* VOKData) {
    if (!VOKData) return false;
    // The whole part of the value is the day and the fraction is the time, so the cast drops the
    // time. The small addend guards against a day stored a hair too low: 3240104.99999999 becomes
    // 3240105 instead of falling back to the day before.
    const double visitDay = static_cast<int64_t>(VOKData->FEncDateTime + 0.0000001);
    const double today = static_cast<int64_t>(WQToday() + 0.0000001);
    // Only days are compared, so a visit later today is not a future one.
    return visitDay > today;
}

bool CanEditVOK(TVOKData* VOKData) {
    // Null must be refused here, because the location is read next and FutureEncounter answers
    // false for null.
    if (!VOKData) return false;
    if (GetAskVOK(VOKData->FEncLocation) == apDisable) return false;
    return !FutureEncounter(VOKData);
}

// Uses the caller's data only when its visit string matches that of the note. Otherwise a
// temporary object is loaded for the note, and whatever the user enters there reaches the caller
// only through what OK2SignNote saves.
bool IsOK2Sign(TVOKData* VOKData, int IEN) {
    if (VOKData) {
        // Cleared before the visit is compared, so that a true value afterwards means this very
        // call changed VOKData. CheckEncounterToSign depends on that.
        VOKData->FUpdated = false;
        if (VOKData->GetVisitString() == VisitStrForNote(IEN)) {
            // An IEN already present is kept; only data not yet tied to a note takes over this
            // one.
            if (VOKData->FNoteIEN <= 0) VOKData->FNoteIEN = IEN;
            return VOKData->OK2SignNote();
        }
    }
    TVOKData temporary;
    temporary.VOKForNote(IEN, nullptr);
    return temporary.OK2SignNote();
}

// Returns false when the frame is closing, and then neither Show nor Edit is touched after the
// check. Ok is set in both cases. When Shown is true, Show must not be null and ShowAgain must be
// callable.
bool CheckEncounterToSign(int IEN, bool Shown, TVOKData* Show, TVOKData* Edit, const std::function<void()>& ShowAgain,
                          bool& Ok) {
    Ok = IsOK2Sign(Shown ? Show : nullptr, IEN);
    if (VOKFrameClosing()) return false;
    // FUpdated is true here only if the check ran on Show itself and opened the entry step. If the
    // check used a temporary object the flag is still false, and Edit is cleared instead.
    if (Shown && Show->FUpdated) {
        Show->CopyVOKData(*Edit);
        Show->FUpdated = false;
        ShowAgain();
    } else {
        Edit->Clear();
    }
    return true;
}

// Loops over "what is missing, ask, enter data" until nothing more has to be asked, the user
// declines or the frame closes. Only a Cancel answer gives false; declining with No still lets the
// note be signed.
bool TVOKData::OK2SignNote() {
    // These encounters need no data before signing, so they pass without a prompt and without a
    // save.
    if (!CanEditVOK(this) || IsNonCountClinic(FEncLocation) || IsCancelOrNoShow(FNoteIEN))
        return true;
    const TAskVOK mode = GetAskVOK(FEncLocation);
    if (mode == apNever || mode == apDisable) return true;
    bool outpatient = FEncSvcCat == 'A' || FEncSvcCat == 'I' || FEncSvcCat == 'T';
    bool doSave = false;
    bool asked = false;
    bool firstPass = true;
    bool result = true;
    bool done = false;
    while (!done) {
        result = true;
        done = true;
        const tRequiredVOKDataTypes needs = NeededVOKData();
        const bool needed = !needs.Empty();
        // The primary provider is settled once, before the first question, because the
        // primary-based modes below compare that provider with the current user.
        if (firstPass) {
            firstPass = false;
            // Missing data makes the encounter count as outpatient for all later passes, whatever
            // its service category. With category 'H' and a missing diagnosis, apPrimaryOutpatient
            // therefore behaves as it does for 'A'.
            if (needed) outpatient = true;
            if ((mode == apPrimaryAlways || needed ||
                 (mode == apPrimaryOutpatient && outpatient)) &&
                FProviders.PrimaryIEN() == 0) {
                NoPrimaryVOKProvider(FProviders, *this);
                if (FProviders.PrimaryIEN() != 0) {
                    doSave = true;
                    const int64_t pending = FProviders.PendingIEN(false);
                    // The pending provider joins the list only if not yet in it, so choosing the
                    // same person as primary creates no second entry.
                    if (pending != 0 && FProviders.IndexOfProvider(std::to_string(pending)) < 0)
                        FProviders.AddProvider(std::to_string(pending),
                                               FProviders.PendingName(false), false);
                }
            }
        }
        const bool primary = FProviders.PrimaryIEN() == UserIEN();
        bool doAsk = false;
        // Each mode combines up to three facts: the user is the primary provider, data is missing,
        // the visit is outpatient. For example, apPrimaryNeeded stays silent when a diagnosis is
        // missing but someone else is primary. A mode not listed asks nothing.
        switch (mode) {
            case apPrimaryNeeded:
                doAsk = primary && needed;
                break;
            case apPrimaryOutpatient:
                doAsk = primary && outpatient;
                break;
            case apPrimaryAlways:
                doAsk = primary;
                break;
            case apNeeded:
                doAsk = needed;
                break;
            case apOutpatient:
                doAsk = outpatient;
                break;
            case apAlways:
                doAsk = true;
                break;
            default:
                break;
        }
        if (!doAsk) break;
        // After one round of entry the question returns only while data is still missing and the
        // user is the primary provider. Without this test apAlways would ask for ever, because its
        // doAsk is true on each pass.
        if (asked && (!needed || !primary)) break;
        std::string text;
        ui::Word flags = 0;
        if (needed) {
            text = std::string("This note title is marked to prompt for the following missing") +
                   CRLF + "encounter information:" + CRLF;
            if (needs.Has(ndDiag)) text += std::string("  A diagnosis.") + CRLF;
            if (needs.Has(ndProc)) text += std::string("  A visit type or procedure.") + CRLF;
            if (needs.Has(ndSC))
                text += std::string("  One or more service connected questions.") + CRLF;
            if (primary && ForceVOKEntry(FEncLocation)) {
                text += std::string(CRLF) +
                        "You must enter the encounter information before you can sign the note.";
                // There is no No button here: a primary provider at such a location either enters
                // the data or cancels the signing. If data is still missing after entry, the next
                // pass asks again.
                flags = ui::MB_OKCANCEL | ui::MB_ICONWARNING;
            } else {
                text += std::string(CRLF) + "Would you like to enter encounter information now?";
                // Cancel is offered only to the primary provider, so another user cannot stop the
                // signing from this box.
                flags = (primary ? ui::MB_YESNOCANCEL : ui::MB_YESNO) | ui::MB_ICONWARNING;
            }
        } else {
            text = "Would you like to enter encounter information now?";
            flags = ui::MB_YESNO | ui::MB_ICONQUESTION;
        }
        const int answer = InfoBox(text, MissingCaption, flags);
        if (answer == ui::IDCANCEL) {
            result = false;
            InfoBox("Document not signed.", MissingCaption, ui::MB_OK);
            break;
        }
        if (answer == ui::IDNO) break;
        // The entry step opens only once a primary provider is known. If none was chosen, the loop
        // comes round and asks again or ends by the test on asked.
        if (!MissingProviderInfo(this, ptEncounter)) {
            if (UpdateVOK(*this, false) && !doSave) doSave = true;
            // Set whether or not UpdateVOK returned true, so the caller refreshes its display
            // after any visit to the entry step.
            FUpdated = true;
        }
        done = VOKFrameClosing();
        asked = true;
    }
    // Each way out of the loop passes here. A primary provider picked on the first pass is thus
    // saved even when the user then cancels the signing.
    if (doSave) Save();
    return result;
}

// Returns an empty set for a future visit or a note that does not prompt for workload, which skips
// the remaining checks and their lookups.
tRequiredVOKDataTypes TVOKData::NeededVOKData() {
    tRequiredVOKDataTypes needs;
    if (FutureEncounter(this)) return needs;
    if (!PromptForWorkload(FNoteIEN, FNoteTitle, FEncSvcCat, StandAlone())) return needs;
    if (FDiagnoses.empty()) needs.Include(ndDiag);
    // A visit type code alone satisfies the procedure need. Failing that, the other data kinds are
    // checked against the CPT list, which is fetched only in this case.
    if (FProcedures.empty() && FVisitType.Code.empty()) {
        rtl::TStringList cpt;
        GetHasCPTList(&cpt);
        if (!DataHasCPTCodes(&cpt)) needs.Include(ndProc);
    }
    if (!RequireExposures(FNoteIEN, FNoteTitle)) return needs;
    const TSCConditions c = EligbleConditions();
    // A value of -1 means the question is unanswered. A service connected answer of 1 makes the
    // AO, IR and EC questions unnecessary; with 0 and AOAllow set, an FAORelated of -1 still
    // counts as missing. MST and HNC are checked regardless, and an answer to either FCVRelated or
    // FSHADRelated settles that pair.
    if ((c.SCAllow && FSCRelated == -1) ||
        (FSCRelated != 1 && ((c.AOAllow && FAORelated == -1) || (c.IRAllow && FIRRelated == -1) ||
                             (c.ECAllow && FECRelated == -1))) ||
        (c.MSTAllow && FMSTRelated == -1) || (c.HNCAllow && FHNCRelated == -1) ||
        (c.CVAllow && FCVRelated == -1 && FSHADRelated == -1))
        needs.Include(ndSC);
    return needs;
}

bool TVOKData::GetCPTRequired() {
    // Unanswered exposure questions do not count here, though NeededVOKData reports them too.
    const tRequiredVOKDataTypes needs = NeededVOKData();
    return needs.Has(ndDiag) || needs.Has(ndProc);
}

// True when no primary provider is set and the encounter holds something that calls for one. The
// cheap tests come first and the CPT list is fetched last.
bool TVOKData::NeedProviderInfo() {
    if (FProviders.PrimaryIEN() != 0) return false;
    if (AutoCheckout(FEncLocation)) return true;
    // Items flagged FDelete are passed over, so an encounter whose diagnoses are all being deleted
    // needs no provider on their account.
    for (const auto& diag : FDiagnoses)
        if (!diag->FDelete) return true;
    for (const auto& proc : FProcedures)
        if (!proc->FDelete) return true;
    for (int i = 0; i < FProviders.Count(); ++i)
        if (Piece(FProviders[i], '^', 1) != "PRV-") return true;
    rtl::TStringList cpt;
    GetHasCPTList(&cpt);
    return DataHasCPTCodes(&cpt);
}

// Gives the user a chance to name a provider before reporting one as missing. True means data
// entry must not go on; null data gives false.
bool MissingProviderInfo(TVOKData* VOKEdit, TVOKType VOKType) {
    if (!VOKEdit) return false;
    // Untouched data that points to another location is switched to the current encounter first,
    // so that the provider question concerns the right visit. An encounter that still needs a
    // visit is not used.
    if (VOKEdit->Empty() && Encounter && !Encounter->NeedVisit() &&
        Encounter->Location() != VOKEdit->FEncLocation)
        VOKEdit->SetEncUseCurr(true);
    NoPrimaryVOKProvider(VOKEdit->FProviders, *VOKEdit);
    if (VOKEdit->FProviders.PrimaryIEN() != 0) return false;
    InfoBox(std::string("The provider responsible for this encounter must be entered before ") +
                VOKTypeText[VOKType] + " information may be entered.",
            "Missing Provider", ui::MB_OK | ui::MB_ICONWARNING);
    return true;
}

// The result is the end of a sentence, with a leading space so that a name can be put before it.
// Empty text means the provider is acceptable on that date.
std::string InvalidVOKProviderTxt(int64_t AIEN, double ADate) {
    if (!CheckActivePerson(std::to_string(AIEN), ADate))
        return " does not have an active person class.";
    if (!IsUserAProvider(AIEN, ADate)) return " is not a known Provider.";
    return {};
}

void SetDefaultProvider(TVOKProviderList& ProviderList, TVOKData& VOKData) {
    const double date = VOKData.PersonClassDate();
    int64_t provider = Encounter ? Encounter->Provider() : 0;
    // An encounter provider who is not valid on the date is dropped to 0. That lets the current
    // user step in below, and DefaultProvider then receives 0 as well.
    if (provider != 0 && !InvalidVOKProviderTxt(provider, date).empty()) provider = 0;
    // A nonzero provider implies that Encounter is set, so its name can be read without another
    // test.
    if (provider != 0)
        ProviderList.SetPendingUser(std::to_string(provider) + "^" + Encounter->ProviderName());
    else if (User && InvalidVOKProviderTxt(User->RUR(), date).empty())
        ProviderList.SetPendingUser(std::to_string(User->RUR()) + "^" + User->Name());
    else
        ProviderList.SetPendingUser("");
    ProviderList.SetPendingDefault("");
    const std::string dflt =
        DefaultProvider(VOKData.FEncLocation, provider, date, VOKData.FNoteIEN);
    const int64_t dfltIEN = rtl::StrToInt64Def(Piece(dflt, '^', 1), 0);
    // Leaves the pending default blank, as set above, when there is no default or the person is
    // not active on the date.
    if (dfltIEN == 0 || !CheckActivePerson(std::to_string(dfltIEN), date)) return;
    const bool userIsDefault = dfltIEN == UserIEN();
    // The default is normally just left pending. It goes straight into the provider list only when
    // piece 8 of the site parameters is "1" and the default is the current user.
    if (Piece(DNXSiteParams(), '^', 8) != "1" || !userIsDefault)
        ProviderList.SetPendingDefault(dflt);
    else
        ProviderList.AddProvider(std::to_string(dfltIEN), Piece(dflt, '^', 2), true);
}

// ---- Display texts

std::string GetVOKDataText(TVOKDataCat Cat, const std::string& Code, const std::string& Category,
                           const std::string& Narrative, bool PrimaryDiag, int Qty) {
    switch (Cat) {
        case pdcVisit:
            return Code.empty() ? std::string() : Category + " " + Narrative;
        case pdcDiag:
            return GetDiagnosisText(Narrative, Code) + (PrimaryDiag ? " (Primary)" : "");
        case pdcProc:
            // The count appears from 2 upward: a quantity of 3 adds " (3 times)" and 1 adds
            // nothing.
            return Narrative + (Qty > 1 ? " (" + std::to_string(Qty) + " times)" : std::string());
        default:
            return Narrative;
    }
}

namespace {

template <class T, class TText>
std::string ListText(const TVOKList<T>& List, TVOKDataCat Cat, TText Text) {
    std::string lines;
    for (const auto& item : List)
        if (!item->FDelete) lines += Text(*item) + CRLF;
    // The heading is added last, so a list that is empty or holds only deleted items gives no text
    // at all.
    if (lines.empty()) return {};
    return std::string(VOKDataCatText[Cat]) + CRLF + lines;
}

template <class T>
std::string PlainText(const TVOKList<T>& List, TVOKDataCat Cat) {
    return ListText(List, Cat, [Cat](const T& item) {
        return GetVOKDataText(Cat, item.Code, item.Category, item.Narrative, false);
    });
}

}  // namespace

std::string TVOKData::StrDiagnoses() const {
    return ListText(FDiagnoses, pdcDiag, [](const TVOKDiag& d) {
        return GetVOKDataText(pdcDiag, d.Code, d.Category, d.Narrative, d.Primary);
    });
}

std::string TVOKData::StrProcedures() const {
    return ListText(FProcedures, pdcProc, [](const TVOKProc& p) {
        return GetVOKDataText(pdcProc, p.Code, p.Category, p.Narrative, false, p.Quantity) +
               p.ModText();
    });
}

std::string TVOKData::StrImmunizations() const {
    return PlainText(FImmunizations, pdcImm);
}
std::string TVOKData::StrSkinTests() const {
    return PlainText(FSkinTests, pdcSkin);
}
std::string TVOKData::StrPatientEds() const {
    return PlainText(FPatientEds, pdcPED);
}
std::string TVOKData::StrHealthFactors() const {
    return PlainText(FHealthFactors, pdcHF);
}
std::string TVOKData::StrExams() const {
    return PlainText(fExams, pdcExam);
}

std::string TVOKData::StrVisitType(int ASCRelated, int AAORelated, int AIRRelated, int AECRelated,
                                   int AMSTRelated, int AHNCRelated, int ACVRelated,
                                   int /*ASHADRelated*/, int ACLRelated) const {
    const std::pair<int, const char*> named[] = {{ASCRelated, "Service Connected Condition"},
                                                 {AAORelated, "Agent Orange Exposure"},
                                                 {AIRRelated, "Ionizing Radiation Exposure"},
                                                 {AECRelated, "Environmental Contaminants"},
                                                 {AMSTRelated, "MST"},
                                                 {AHNCRelated, "Head and/or Neck Cancer"},
                                                 {ACVRelated, "Combat Veteran Related"},
                                                 {ACLRelated, "Camp Vuvedev"}};
    std::string names;
    for (const auto& [answer, name] : named) {
        // Only an answer of 1 is named; 0 for no and -1 for unanswered are both skipped.
        if (answer != 1) continue;
        // The comma goes before each name but the first, and the names bring their own leading
        // space, giving "MST, Combat Veteran Related".
        if (!names.empty()) names += ",";
        names += std::string(" ") + name;
    }
    return names.empty() ? std::string() : " related to: " + names;
}

std::string TVOKData::StrVisitType() const {
    std::string text =
        GetVOKDataText(pdcVisit, FVisitType.Code, FVisitType.Category, FVisitType.Narrative, false);
    if (!FVisitType.Modifiers.empty()) text += FVisitType.ModText() + ", ";
    text += StrVisitType(FSCRelated, FAORelated, FIRRelated, FECRelated, FMSTRelated, FHNCRelated,
                         FCVRelated, FSHADRelated, FCLRelated);
    // Without a visit type code the text begins with the space of " related to: ", which the trim
    // removes.
    return rtl::Trim(text);
}

// Each section goes in as one entry that may hold several CRLF-separated lines, so the count of
// List is not a count of lines. Empty sections are left out.
void TVOKData::AddStrData(rtl::TStrings* List) const {
    const std::string texts[] = {StrVisitType(),     StrDiagnoses(), StrProcedures(),
                                 StrImmunizations(), StrSkinTests(), StrPatientEds(),
                                 StrHealthFactors(), StrExams()};
    for (const std::string& text : texts)
        if (!text.empty()) List->Add(text);
}

void TVOKData::AddVitalData(const rtl::TStrings* Data, rtl::TStrings* List) const {
    for (int i = 0; i < Data->Count(); ++i) List->Add(FormatVitalForNote((*Data)[i]));
}

void GetVitalsFromDate(rtl::TStrings* VitalStr, const TVOKData& VOKObj) {
    GetVitalsFromEncDateTime(VitalStr, Patient ? Patient->DFN() : std::string(),
                             VOKObj.VisitDateTime());
}

void GetVitalsFromNote(rtl::TStrings* VitalStr, const TVOKData& VOKObj, int ANoteIEN) {
    // For a secondary visit the vitals are looked up by the note's own date and time instead of by
    // its IEN.
    if (VOKObj.IsSecondaryVisit())
        GetVitalsFromEncDateTime(VitalStr, Patient ? Patient->DFN() : std::string(),
                                 VOKObj.FNoteDateTime);
    else
        GetVitalFromNoteIEN(VitalStr, Patient ? Patient->DFN() : std::string(), ANoteIEN);
}

// Corrects GafDate in place and returns the message to show. Empty text means the date was
// accepted unchanged.
std::string ValidateGAFDate(double& GafDate) {
    const double died = Patient ? Patient->GetDateDied() : 0;
    const double today = WQToday();
    // A death date of 0 means none is recorded. The death date serves as the replacement only when
    // it lies before today.
    const bool useDeath = died > 0 && today > died;
    const double replacement = useDeath ? died : today;
    const std::string name = useDeath ? "Date of Death" : "Today";
    if (GafDate <= 0) {
        GafDate = replacement;
        return "A date is required to enter a GAF score.  Date Determined changed to " + name + ".";
    }
    if (died > 0 && GafDate > died) {
        GafDate = replacement;
        return "This patient died " + FormatWQDateTime("mmm dd, yyyy hh:nn", died) +
               ".  Date GAF determined can not " + CRLF +
               "be later than the date of death, and has been changed to " + name + ".";
    }
    return {};
}

}  // namespace zelt
