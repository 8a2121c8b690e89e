// The encounter area's server calls: visits' encounter data, lexicon searches, the location's
// rules for asking for encounter data, provider checks, the visit-related conditions and the GAF
// and mental-health calls. Answers that do not change during a run are kept, keyed by their
// inputs; only the last answer of each is kept. Also the encounter form's pick lists, served from
// memory once a location's form is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The location's rule for asking for encounter data, numbered as the host numbers it.
enum TAskVOK {
    apPrimaryNeeded = 0,
    apPrimaryOutpatient = 1,
    apPrimaryAlways = 2,
    apNeeded = 3,
    apOutpatient = 4,
    apAlways = 5,
    apNever = 6,
    apDisable = 7
};

// For each visit-related condition: whether it is asked for this patient and visit, and the
// answer it starts with.
struct TSCConditions {
    bool SCAllow = false, SCDflt = false;
    bool AOAllow = false, AODflt = false;
    bool IRAllow = false, IRDflt = false;
    bool ECAllow = false, ECDflt = false;
    bool MSTAllow = false, MSTDflt = false;
    bool HNCAllow = false, HNCDflt = false;
    bool CVAllow = false, CVDflt = false;
    bool SHDAllow = false, SHDDflt = false;
    bool CLAllow = false, CLDflt = false;
};

inline constexpr int SCC_YES = 1;
inline constexpr int SCC_NO = 0;
inline constexpr int SCC_NA = -1;

// Lexicon applications; each has its code system on the wire.
inline constexpr int LX_ICD = 12;
inline constexpr int LX_CPT = 13;
inline constexpr int LX_SCT = 14;
// "ICD", "CHP", "KJWZ"; empty for any other application.
std::string LexCodeSystem(int LexApp);

// The location the pick lists and the conditions are asked for.
bool SetRPCEncLocation(int Loc);
int VOKRPCEncLocation();

std::string GetDiagnosisText(const std::string& Narrative, const std::string& Code);
int GetFreqOfText(const std::string& SearchStr);
std::string LexiconToCode(int IEN, int LexApp, double ADate = 0);
void ListLexicon(rtl::TStrings* Dest, const std::string& X, int LexApp, double ADate = 0,
                 bool AExtend = false, bool AI10Active = false);
bool IsActiveCode(const std::string& ACode, int LexApp, double ADate = 0);
bool IsActiveICDCode(const std::string& ACode, double ADate = 0);
bool IsActiveSCTCode(const std::string& ACode, double ADate = 0);

void DeleteVOK(const std::string& AVisitStr);
void LoadVOKDataForNote(rtl::TStrings* Dest, int ANoteIEN, const std::string& VStr);
std::string GetVisitIEN(int NoteIEN);
void SaveVOKData(const rtl::TStrings* VOKList, int ANoteIEN, int ALocation);
// Told after the host has saved an encounter: what lists the patient's visits need not wait for
// a manual refresh.
void NotifyWhenVOKSaved(const TNotifyMethod& Proc);
void RemoveNotifyVOKSaved(const TNotifyMethod& Proc);
// Whether any of the items' CPT texts carries a CPT code; texts known to carry none are taken
// out of AList.
bool DataHasCPTCodes(rtl::TStrings* AList);

TAskVOK GetAskVOK(int Loc);
int HasVisit(int ANoteIEN, int ALocation, double AVisitDate);
// An empty or non-numeric reply counts as not active.
bool CheckActivePerson(const std::string& Provider, double DateTime);
bool ForceVOKEntry(int Loc);
char GetVisitCat(char InitialCat, int Location, bool Inpatient);
std::string GetLocSecondaryVisitCode(int Loc);
TSCConditions EligbleConditions();
void ListSCDisabilities(rtl::TStrings* Dest);
bool AutoCheckout(int Loc);
bool AutoSelectVisit(int Location);
bool AnytimeEncounters();
bool IsCancelOrNoShow(int ANote);
bool IsNonCountClinic(int ALocation);
bool RequireExposures(int ANote, int ATitle);
bool PromptForWorkload(int ANote, int ATitle, char VisitCat, bool StandAlone);
std::string DefaultProvider(int ALocation, int64_t AUser, double ADate, int ANoteIEN);
bool IsUserAProvider(int64_t AUser, double ADate);
bool IsUserAUSRProvider(int64_t AUser, double ADate);

bool GAFOK();
bool MHClinic(int Location);
// The scores stay in the broker's results for the caller.
void RecentGAFScores(int Limit);
bool SaveGAFScore(int Score, double GAFDate, int64_t Staff);
std::string GAFURL();
bool MHTestsOK();
bool MHTestAuthorized(const std::string& Test);

// ---- The encounter form's pick lists

// Loads the form of the kept location: eight lists of section lines ("^" name) and code lines.
void LoadEncounterForm();
// The patient's active problems (and, with billing awareness, today's order diagnoses and the
// user's personal list) as diagnosis sections.
void AddProbsToDiagnoses();
// Section lines: index in the list ^ name ^ name or "<No Section Name>".
void ListVisitTypeSections(rtl::TStrings* Dest);
void ListDiagnosisSections(rtl::TStrings* Dest);
void ListProcedureSections(rtl::TStrings* Dest);
void ListImmunizSections(rtl::TStrings* Dest);
void ListSkinSections(rtl::TStrings* Dest);
void ListPatientSections(rtl::TStrings* Dest);
void ListHealthSections(rtl::TStrings* Dest);
void ListExamsSections(rtl::TStrings* Dest);
// The code lines of the section at SectionIndex, from memory.
void ListVisitTypeCodes(rtl::TStrings* Dest, int SectionIndex);
void ListDiagnosisCodes(rtl::TStrings* Dest, int SectionIndex);
void ListProcedureCodes(rtl::TStrings* Dest, int SectionIndex);
void ListImmunizCodes(rtl::TStrings* Dest, int SectionIndex);
void ListSkinCodes(rtl::TStrings* Dest, int SectionIndex);
void ListPatientCodes(rtl::TStrings* Dest, int SectionIndex);
void ListHealthCodes(rtl::TStrings* Dest, int SectionIndex);
void ListExamsCodes(rtl::TStrings* Dest, int SectionIndex);
// A name in two columns at its 20th character when that is a blank.
std::string InsertTab(const std::string& X);
// The visit types of a location: CPT code ^ section name ^ name; kept for one location and day.
void ListVisitTypeByLoc(rtl::TStrings* Dest, int Location, double ADateTime);

// Modifiers: kept for the run.
int ModifierIdx(const std::string& ModIEN);
std::string ModifierName(const std::string& ModIEN);
std::string ModifierCode(const std::string& ModIEN);
// The cached line of a CPT code: "<@>" code ";" count ";" "^" and each modifier's index "^".
std::string ModifierList(const std::string& CPTCode);
// The modifiers every code of CPTCodes ("^"-separated) allows, and the needed ones.
void ListCPTModifiers(rtl::TStrings* Dest, const std::string& CPTCodes, const std::string& NeededModifiers);
std::string UpdateModifierList(rtl::TStrings* Dest, int Index);
std::string UpdateVisitTypeModifierList(rtl::TStrings* Dest, int Index);

// The code sets of the encounter pages.
void LoadImmSeriesItems(rtl::TStrings* Dest);
void LoadImmReactionItems(rtl::TStrings* Dest);
void LoadSkResultsItems(rtl::TStrings* Dest);
void LoadPEDLevelItems(rtl::TStrings* Dest);
void LoadHFLevelItems(rtl::TStrings* Dest);
void LoadXAMResultsItems(rtl::TStrings* Dest);
void LoadHistLocations(rtl::TStrings* Dest);

// The full lists of "other" items, less what the location excludes.
inline constexpr int VOK_IMM = 20;
inline constexpr int VOK_SK = 21;
inline constexpr int VOK_PED = 22;
inline constexpr int VOK_HF = 23;
inline constexpr int VOK_XAM = 24;
void LoadcboOther(rtl::TStrings* Dest, int Location, int fOtherApp);

// Forgets every kept answer, the location and the loaded form, as at program start (for tests).
void ResetVOKCaches();

}  // namespace zelt
