// The reminder lists of the selected patient and the encounter's location: what applies, the
// evaluations, the other categories, what is finished or open in a reminder dialog; the batching
// of evaluations, the status the header shows, and the observers told of every change.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TCustomForm;
class TPanel;
class TRichEdit;
class TTreeView;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TVOKData;

enum TReminderStatus { rsDue, rsApplicable, rsNotApplicable, rsNone, rsUnknown };

// A reminder dialog as the lists see it: who it is, whether the user works on it, and the data
// it hands to the encounter. The dialog model fills the class in.
class TReminderDialog : public rtl::TObject {
public:
    virtual std::string GetIEN() const = 0;
    virtual std::string GetPrintName() const = 0;
    virtual bool Processing() const = 0;
    virtual int AddData(rtl::TStrings* Lst, bool Finishing, bool Historical) = 0;
};

// A reminder opened in a reminder dialog; FRemData is "R" + its reminder line.
class TReminder : public TReminderDialog {
public:
    explicit TReminder(std::string ARemData) : FRemData(std::move(ARemData)) {}
    std::string GetIEN() const override;
    std::string GetPrintName() const override;
    std::string GetDueDateStr() const;
    std::string GetLastDateStr() const;
    int GetPriority() const;
    std::string GetStatus() const;
    const std::string& RemData() const { return FRemData; }
    const std::string& CurNodeID() const { return FCurNodeID; }
    void SetCurNodeID(const std::string& Value) { FCurNodeID = Value; }

protected:
    std::string FRemData;
    std::string FCurNodeID;
};

// Makes the TReminder of a reminder's data string; put in place by the dialog model. Until then
// no reminder can be opened in a dialog.
using TReminderMaker = std::function<std::unique_ptr<TReminder>(const std::string& ARemData)>;
void SetReminderMaker(TReminderMaker Maker);

// The host of reminder dialogs, registered by the notes and consults tabs.
struct TRemForm {
    ui::TCustomForm* Form = nullptr;
    TVOKData* VOKObj = nullptr;
    ui::TPanel* RightPanel = nullptr;
    std::function<bool()> CanFinishProc;
    std::function<void()> DisplayVOKProc;
    ui::TTreeView* DrawerReminderTV = nullptr;
    std::function<void(const TNotifyMethod&)> DrawerReminderTreeChange;
    std::function<void(const TNotifyMethod&)> DrawerRemoveReminderTreeChange;
    ui::TRichEdit* NewNoteRE = nullptr;
    TQBListBox* NoteList = nullptr;
};

extern TQBStringList* ActiveReminders;
extern TQBStringList* OtherReminders;
extern TQBStringList* EvaluatedReminders;
extern TQBStringList* ReminderCallList;
extern TQBStringList* ProcessedReminders;
extern TQBStringList* RemindersInProcess;

extern bool RemindersStarted;
extern bool InitialRemindersLoaded;
extern bool CoverSheetRemindersInBackground;
extern int LastReminderLocation;
extern std::string LastProcessingList;
extern bool InteractiveRemindersActiveChecked;
extern bool InteractiveRemindersActiveStatus;
extern std::function<void(rtl::TObject* Sender)> KillReminderDialogProc;
extern TRemForm RemForm;
// Set while the "Available Reminders" window exists; frees it.
extern std::function<void()> FreeReminderTreeProc;

// "High", "" or "Low" for priorities 1, 2 and 3.
std::string RemPriorityText(int Priority);

void NotifyWhenRemindersChange(const TNotifyMethod& Proc);
void RemoveNotifyRemindersChange(const TNotifyMethod& Proc);
void BeginReminderUpdate();
void EndReminderUpdate(bool Force = false);

void StartupReminders();
void LoadReminderData(bool ProcessingInBackground = false);
void LocationChanged(rtl::TObject* Sender);
void ResetReminderLoad();
void CheckReminders();
bool ReminderEvaluated(const std::string& Data, bool ForceUpdate = false);
void RemindersEvaluated(const rtl::TStrings* List);
void EvalReminder(int IEN);
void EvalProcessed();
void ClearReminderData();

TReminderStatus GetReminderStatus();
bool RemindersEvaluatingInBackground();
bool InteractiveRemindersActive();
std::string ReminderName(int IEN);

TReminder* GetReminder(const std::string& ARemData);
std::string ProcessingChangeString();
int GetReminderData(TReminderDialog* Rem, rtl::TStrings* Lst, bool Finishing = false, bool Historical = false);
int GetReminderData(rtl::TStrings* Lst, bool Finishing = false, bool Historical = false);
void UpdateReminderDialogStatus();

void InitReminderObjects();
void FreeReminderObjects();

}  // namespace zelt
