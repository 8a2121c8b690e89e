// The clinical reminders' server calls: lists and evaluation, education, dialogs, results a
// finished dialog files, and the cover-sheet reminder lists; with the few answers kept per run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace zelt {

using TReplyLines = std::vector<std::string>;

// Lists and evaluation.
TReplyLines GetCurrentReminders();
void GetOtherReminders(rtl::TStrings* Dest);
TReplyLines EvaluateReminders(const rtl::TStrings* RemList);
std::string EvaluateReminder(const std::string& IEN);
TReplyLines DetailReminder(int IEN);
TReplyLines ReminderInquiry(int IEN);
bool GetRemindersActive();
std::string GetReminderFolders();
void SetReminderFolders(const std::string& Value);
// Replaces AList (reminder IENs) by IEN^flag lines; nothing is sent for an empty list.
void GetDialogStatus(rtl::TStrings* AList);

// Education topics and reference pages.
TReplyLines GetEducationTopicsForReminder(int ReminderID);
TReplyLines GetEducationSubtopics(int TopicID);
TReplyLines EducationTopicDetail(int IEN);
// Empty, with nothing sent, for a user without web access.
TReplyLines GetReminderWebPages(const std::string& ReminderID);

// Reminder dialogs.
TReplyLines GetDialogInfo(const std::string& IEN, bool RemIEN);
TReplyLines GetDialogPrompts(const std::string& IEN, bool Historical, const std::string& FindingType,
                             const std::string& RemIEN);
std::string GetProgressNoteHeader();
void CancelProcessing();
std::string getLinkPromptValue(const std::string& value, const std::string& itemId,
                               const std::string& linkItem, const std::string& linkType,
                               const std::string& orgValue);
bool InsertRemTextAtCursor();
// The default visit locations, kept per user.
const rtl::TStringList& GetDefLocations();
std::string CheckGECValue(const std::string& RemIEN, int NoteIEN);

// Results of a finished reminder dialog.
void SaveMentalHealthTest(const std::string& TestName, double Date, int64_t Provider,
                          const std::string& Answers);
void SaveWomenHealthData(const rtl::TStrings* WHData);
void SaveGenFindingData(const rtl::TStrings* GenFindingList, const std::string& DFN,
                        const std::string& Visit);
void SaveMSTDataFromReminder(const std::string& VisitDate, const std::string& Status,
                             const std::string& Provider, const std::string& ResultValue,
                             const std::string& FindingValue, const std::string& FindingType);
void GetMHResultText(std::string& AText, const rtl::TStrings* ResultsGroups, const rtl::TStrings* Scores,
                     const std::string& DIEN, rtl::TStrings* linkList);
bool MHDLLFound();
// The women's-health procedure report and notification letter of a record.
TReplyLines GetWHReportText(const std::string& Record);
TReplyLines GetWHLetterText(const std::string& Record);

// Cover-sheet reminder lists.
bool NewRemCoverSheetListActive();
bool CanEditAllRemCoverSheetLists();
TReplyLines GetCoverSheetLevelData(const std::string& ALevel, const std::string& AClass);
void SetCoverSheetLevelData(const std::string& ALevel, const std::string& AClass, const rtl::TStrings* Data);
TReplyLines GetCategoryItems(int CatIEN);
TReplyLines GetAllRemindersAndCategories();

// A server date-time in its shortest exact decimal form, whatever the locale.
std::string WQDateTimeWireText(double Value);

// Forgets the answers kept per run (a new sign-on, and tests).
void ResetReminderCallCaches();

}  // namespace zelt
