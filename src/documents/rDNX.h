// Server calls of clinical documents that every document tab shares: titles, preferences, the
// cosignature and authorization rules, lookups and lists, the stored view, and loading, locking,
// creating, saving, signing, deleting, signers, interdisciplinary entries and printing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documents/uDNX.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The server's document class of progress notes.
inline constexpr int CLS_PROGRESS_NOTES = 3;
// Lines of text one "DNX SET DOCUMENT TEXT" call carries.
inline constexpr int TextPageLines = 300;

// ---- Titles and boilerplate
// The user's personal titles of a document class: the short list ("IEN^name" in the server's
// order) and its default title.
void LoadPersonalTitles(int DocClass, rtl::TStrings* ShortList, int& DfltTitle, std::string& DfltTitleName);
// A short list as the title boxes show it: the titles, then a separator row and a blank row when
// there are any.
void ListShortTitles(rtl::TStrings* Dest, const rtl::TStrings& ShortList);
void LoadNoteTitles();
void ResetNoteTitles();
int DfltNoteTitle();
std::string DfltNoteTitleName();
// The personal titles, then a separator row and a blank row when there are any.
void ListNoteTitlesShort(rtl::TStrings* Dest);
rtl::TStrings& SubSetOfNoteTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly);
std::string PrintNameForTitle(int TitleIEN);
// The title's boilerplate with its objects resolved for the patient and visit.
void LoadBoilerPlate(rtl::TStrings* Dest, int Title);
bool IsConsultTitle(int TitleIEN);
bool IsPRFTitle(int TitleIEN);
bool IsClinProcTitle(int TitleIEN);
bool CanTitleBeIDChild(int Title, std::string& WhyNot);

// ---- Preferences
void LoadDNXPrefs();
void ResetDNXPreferences();
bool AskSubjectForNotes();
void DefaultCosigner(int64_t& IEN, std::string& Name);
// The preferred number of notes, 100 when none is set.
int ReturnMaxNotes();
int DfltDNXLocation();

// ---- Cosignature rules; the date is sent only when the server has the patch that reads it
bool AskCosignerForTitle(int ATitle, int64_t AnAuthor, double ADate);
bool AskCosignerForDocument(int ADocument, int64_t AnAuthor, double ADate);
// True when the user needs no cosignature and so may be chosen as expected cosigner.
bool CanCosign(int ATitle, int ADocType, int64_t AUser, double ADate);
bool DNXPatch175Installed();

// ---- Authorization and state of one document
// A document not created yet (IEN 0 or below) may be acted on.
void ActOnDocument(TActionRec& AuthSts, int IEN, const std::string& ActionName);
bool AuthorSignedDocument(int IEN);
// The user's next signature on the document is a cosignature.
bool CosignDocument(int IEN);
bool JustifyDocumentDelete(int IEN);
bool CanChangeCosigner(int IEN);
// False when the last edit of the document ended without a clean save.
bool LastSaveClean(int64_t IEN);
bool NoteHasText(int NoteIEN);
// A reply that is not a number reads as no.
bool OneNotePerVisit(int NoteEIN, const std::string& DFN, const std::string& VisitStr);
bool UserInactive(const std::string& EIN);

// ---- Lookups on one document
// The document's title, 3 when the reply is not a number.
int TitleForNote(int64_t IEN);
std::string VisitStrForNote(int IEN);
std::string GetPackageRefForNote(int NoteIEN);
// The consult request a document belongs to, -1 when it belongs to none.
int GetConsultIENforNote(int NoteIEN);
std::string GetDNXListItem(int64_t IEN);
void LoadDocumentText(rtl::TStrings* Dest, int IEN);
void LoadDetailText(rtl::TStrings* Dest, int IEN);

// ---- Lists
// No call for a context of 0 or below; Dest is then left as it was.
void ListNotesForTree(rtl::TStrings* Dest, int Context, double Early, double Late, int64_t Person,
                      int OccLim, bool SortAscending);
void ListConsultRequests(rtl::TStrings* Dest);
rtl::TStrings& SubSetOfUserClasses(const std::string& StartFrom, int Direction);
rtl::TStrings& UserDivClassInfo(int64_t User);

// ---- Interdisciplinary checks
bool CanBeAttached(const std::string& DocID, std::string& WhyNot);
bool CanReceiveAttachment(const std::string& DocID, std::string& WhyNot);

// ---- Stored view and site parameters
TDNXContext GetCurrentDNXContext();
void SaveCurrentDNXContext(const TDNXContext& AContext);
// Asked once per session.
std::string DNXSiteParams();
bool IDNotesInstalled();

// ---- Load, lock and unlock
// Fills EditRec from the server. False when the reply is no document loaded for edit (no title
// line or no text marker): EditRec is then left reset and must not be saved over the document.
[[nodiscard]] bool GetNoteForEdit(TEditNoteRec& EditRec, int IEN);
// True only when the server answered that the user holds the lock; otherwise AnErrMsg says why.
bool LockDocument(int64_t IEN, std::string& AnErrMsg);
// Releases the user's edit lock on the document.
void UnlockDocument(int64_t IEN);

// ---- Create, update and text
void PutNewNote(TCreatedDoc& CreatedDoc, const TEditNoteRec& NoteRec);
void PutAddendum(TCreatedDoc& CreatedDoc, const TEditNoteRec& NoteRec, int AddendumTo);
void PutEditedNote(TCreatedDoc& UpdatedDoc, const TEditNoteRec& NoteRec, int NoteIEN);
// Saves the text in pages of 300 lines, stopping at the first page the server refuses; a text of
// no lines sends nothing and leaves ErrMsg as it was.
void SetText(std::string& ErrMsg, const std::vector<std::string>& NoteText, int64_t NoteIEN,
             int Suppress);

// ---- Signing, deleting and signers
void SignDocument(TActionRec& SignSts, int IEN, const std::string& ESCode);
void DeleteDocument(TActionRec& DeleteSts, int IEN, const std::string& Reason);
// The current additional signers, in mixed case, in the broker's result list.
rtl::TStrings& GetCurrentSigners(int IEN);
// True only when the server took the change; otherwise WhyNot holds its text.
bool UpdateAdditionalSigners(int IEN, const rtl::TStrings& Signers, std::string& WhyNot);
// A cosigner of 0 deletes the expected cosigner. True only when the server took the change.
bool ChangeCosigner(int IEN, int64_t Cosigner, std::string& WhyNot);

// ---- Interdisciplinary entries
bool AttachEntryToParent(const std::string& DocID, const std::string& ParentDocID,
                         std::string& WhyNot);
bool DetachEntryFromParent(const std::string& DocID, std::string& WhyNot);

// ---- Printing
bool AllowChartPrintForNote(int ANote);
// ErrMsg is empty only when the server printed the document.
void PrintNoteToDevice(int ANote, const std::string& ADevice, bool ChartCopy, std::string& ErrMsg);
// The document formatted for a workstation printer, in the broker's result list.
rtl::TStrings& GetFormattedNote(int ANote, bool ChartCopy);

// Forgets the session's titles, preferences, site parameters and patch answer, as at program end.
void FinalizeDNX();

// Lets the session's change list unlock documents and find a note's consult (at start-up).
void RegisterDocumentChangeOwner();

}  // namespace zelt
