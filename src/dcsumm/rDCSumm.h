// Server calls of discharge summaries: titles, preferences, authorization and signing, the
// attending, the tab's lists, load, create and update, admissions' release rules and the stored
// view. Everything else a summary needs is the shared document calls of rDNX.
#pragma once

#include <cstdint>
#include <string>

#include "dcsumm/uDCSumm.h"
#include "documents/uDNX.h"
#include "foundation/uConst.h"
#include "platform/rtl/Strings.h"

namespace zelt {

inline constexpr int CLS_DC_SUMM = 244;


// ---- Titles
void LoadDCSummTitles();
void ResetDCSummTitles();
int DfltDCSummTitle();
std::string DfltDCSummTitleName();
// The personal titles, then a separator row and a blank row when there are any.
void ListDCSummTitlesShort(rtl::TStrings* Dest);
rtl::TStrings& SubSetOfDCSummTitles(const std::string& StartFrom, int Direction, bool IDNoteTitlesOnly);

// ---- Preferences
void LoadDCSummPrefs();
void ResetDCSummPreferences();
// The preferred number of summaries, 100 when none is set.
int ReturnMaxDCSumms();
const TDCSummPrefs& DCSummPrefs();

// ---- Document actions
// A summary not created yet (IEN 0 or below) may be acted on, without a call.
void ActOnDCDocument(TActionRec& AuthSts, int IEN, const std::string& ActionName);
void SignDCDocument(TActionRec& SignSts, int IEN, const std::string& ESCode);
// The user as attending needs no cosignature; anyone else becomes the expected cosigner.
void ChangeAttending(int IEN, int64_t AnAttending);

// ---- Lists and records
// No call for a context of 0 or below; Dest is then left as it was.
void ListSummsForTree(rtl::TStrings* Dest, int Context, double Early, double Late, int64_t Person, int OccLim,
                      bool SortAscending);
void GetDCSummForEdit(TEditDCSummRec& EditRec, int IEN);
void PutNewDCSumm(TCreatedDoc& CreatedDoc, const TEditDCSummRec& DCSummRec);
void PutDCAddendum(TCreatedDoc& CreatedDoc, const TEditDCSummRec& DCSummRec, int AddendumTo);
void PutEditedDCSumm(TCreatedDoc& UpdatedDoc, const TEditDCSummRec& DCSummRec, int NoteIEN);

// ---- Admissions and release rules
// "IEN^name" of the patient's attending.
std::string GetAttending(const std::string& DFN);
// The discharge of the stay admitted then; empty or "0" while the patient is still admitted.
std::string GetDischargeDate(const std::string& DFN, const std::string& AdmitDateTime);
// "code^Name" in mixed case.
rtl::TStrings& LoadDCUrgencies();
bool RequireRelease(int ANote, int AType);
bool RequireMASVerification(int ANote, int AType);

// ---- Stored view
TDNXContext GetCurrentDCSummContext();
void SaveCurrentDCSummContext(const TDNXContext& AContext);

// Forgets the session's titles and preferences, as at program end.
void FinalizeDCSumm();

}  // namespace zelt
