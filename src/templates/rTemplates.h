// Every server call about templates, template fields, boilerplate objects and the user's template
// defaults. Thin and synchronous: server errors are reported by the call layer, not here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// ---- Calls whose reply stays in the broker's result list
void GetTemplateRoots();
// No call for an empty or "0" ID: the result list is emptied.
void GetTemplateChildren(const std::string& ID);
void GetTemplateBoilerplate(const std::string& ID);
void LoadTemplateDescription(const std::string& TemplateIEN);
void UpdateChildren(const std::string& ID, const rtl::TStrings* Children);
// The reply's lines: one per template the host refused to delete ("ID^reason"); no call for an
// empty list.
void DeleteTemplates(const rtl::TStrings* DelList);
void GetObjectList();
void GetAllowedPersonalObjects();
// The host's error lines for the boilerplate; none when all is well.
rtl::TStrings& TestBoilerplate(const rtl::TStrings* BoilerPlate);
rtl::TStrings& SubSetOfBoilerplatedTitles(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfAllTitles(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfTemplateFields(const std::string& StartFrom, int Direction);
rtl::TStrings& LoadTemplateField(const std::string& DlgFld);
rtl::TStrings& LoadTemplateFieldByIEN(const std::string& DlgFld);
rtl::TStrings& ExportTemplateFields(const rtl::TStrings* FldList);
// Sorted by name (piece 2), names in mixed case.
rtl::TStrings& GetTemplateAllowedReminderDialogs();

// ---- Calls that return a value
// False without a call when TemplateID is not a number above 0.
bool IsUserTemplateEditor(const std::string& TemplateID, int64_t UserID);
int GetTemplateAccess(const std::string& ID);
std::string GetTitleBoilerplate(const std::string& TitleIEN);
std::string GetLinkedTemplateData(const std::string& Link);
bool LockTemplate(const std::string& ID);
void UnlockTemplate(const std::string& ID);
int IsRemDlgAllowed(const std::string& RemDlgIEN);
std::string UpdateTemplate(const std::string& ID, const rtl::TStrings* Fields);
std::string UpdateTemplateField(const std::string& ID, const rtl::TStrings* Fields);
// Asked once per session.
bool CanEditTemplateFields();
bool LockTemplateField(const std::string& ID);
void UnlockTemplateField(const std::string& ID);
// Empty when the host deleted the field, else its reason.
std::string DeleteTemplateField(const std::string& ID);
bool IsTemplateFieldNameUnique(const std::string& FldName, const std::string& IEN);
void CheckTemplateFields(rtl::TStrings* ResultString);
bool ImportLoadedFields(rtl::TStrings* ResultSet);
// At most 50 field openings a call; the subscripts number the lines over the whole text.
bool BuildTemplateFields(const rtl::TStrings* XMLString);

// ---- Calls that change their argument
void GetTemplateText(rtl::TStrings* BoilerPlate);
void Convert2JRText(rtl::TStrings* Text);

// ---- Helpers
// Runs RPC with ID and a list made of the name=value lines of Fields (lines without "=" skipped).
std::string UpdateDNXRec(const std::string& RPC, const std::string& ID, const rtl::TStrings* Fields);
rtl::TStrings& CallImportExportTemplateFields(const rtl::TStrings* FldList, const std::string& RPCName);
std::string GetUserTemplateDefaults(bool LoadFromServer = false);
void SetUserTemplateDefaults(const std::string& Value, int PieceNum);
void SaveUserTemplateDefaults();

// Forgets the session caches and the defaults text (end of the session, tests).
void FinalizeRTemplates();

// The display group of a named group of order dialogs, as the orders area looks it up: it fills
// this at start-up. 0 while it has not, or when the host knows no such group.
using TDisplayGroupLookup = int (*)(const std::string& AName);
void SetDisplayGroupLookup(TDisplayGroupLookup Lookup);
int TemplateDisplayGroup(const std::string& AName);

}  // namespace zelt
