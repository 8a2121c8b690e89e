// The reminder lists of the selected patient and the encounter's location: what applies, the
// evaluations, the other categories, what is finished or open in a reminder dialog; the batching
// of evaluations, the status the header shows, and the observers told of every change.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "encounter/uVitals.h"
#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TCustomForm;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRichEdit;
class TTreeNode;
class TTreeView;
struct TPoint;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TQBMenuItem;
class TQBPopupMenu;
class TQBTreeNode;
class TQBTreeView;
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

// --- Text of reminder dialogs (uRemindersText.cpp) ----------------------------------------------

// The kinds of prompt; the seven the client makes for itself sit at the top of the byte, below
// the named ones, and keep those values wherever a type is stored as a byte.
enum TRemPromptType : unsigned char {
    ptComment, ptVisitLocation, ptVisitDate, ptQuantity, ptPrimaryDiag, ptAdd2PL, ptExamResults,
    ptSkinResults, ptSkinReading, ptLevelSeverity, ptSeries, ptReaction, ptContraindicated,
    ptLevelUnderstanding, ptWHPapResult, ptWHNotPurp, ptDate,
    ptMST = 249, ptGAF = 250, ptMHTest = 251, ptVitalEntry = 252, ptDataList = 253, ptSubComment = 254,
    ptUnknown = 255
};

// Widens the note lines of a dialog started from a template; WordWrap reads it.
extern int ScootOver;

// A text whose first line, between a leading "<br>" and the next, is blank loses that line.
std::string InitText(const std::string& InStr);
// InitText with every "<br>" made a line break.
std::string CRLFText(const std::string& InStr);
// Appends AText to Output as lines of at most LineLength characters right-aligned to column 74.
// With MHTest the text before a "~" hangs its continuation lines by AutoIndent.
void WordWrap(const std::string& AText, rtl::TStrings* Output, int LineLength, int AutoIndent,
              bool MHTest = false);
// Makes txt ready to have another part appended: one blank, two after a full stop.
void PrepText4NextLine(std::string& txt);
// Replaces the boilerplate objects named in Txt by their text for this patient and visit.
void ExpandDNXObjects(std::string& Txt);
TVitalType Code2VitalType(const std::string& Code);
// Whether prompts of this kind keep one value for every finding of the same item.
bool IsSyncPrompt(TRemPromptType pt);

// --- The reminder tree, its folders and the reminder menus (uRemindersTree.cpp) -------------------

enum TRemFolder { rfUnknown, rfDue, rfApplicable, rfNotApplicable, rfEvaluated, rfOther };
using TRemFolders = std::set<TRemFolder>;

// The letter of each folder in the server's value ("" for rfUnknown).
std::string RemFolderCode(TRemFolder Folder);

extern const char* const CatCode;
extern const char* const RemCode;
extern const char* const EduCode;
extern const char* const DueCatID;
extern const char* const ApplCatID;
extern const char* const NotApplCatID;
extern const char* const EvaluatedCatID;
extern const char* const OtherCatID;
extern const char* const LostCatID;

enum TRemMenuCmd {
    rmClinMaint, rmEdu, rmInq, rmWeb, rmDash, rmEval, rmDue, rmApplicable, rmNotApplicable, rmEvaluated,
    rmOther, rmLegend
};
std::string RemMenuName(TRemMenuCmd Cmd);

// The folder choice: read from the host once, written back at once when it changes.
TRemFolders GetRemFolders();
void SetRemFolders(const TRemFolders& Value);

// Rebuilds the tree from the reminder lists, keeping the selection, the expanded nodes and the
// top row; nothing for no tree. A tree whose expand and collapse handlers are free gets handlers
// that keep the category pictures; an owner with handlers of its own calls GetImageIndex there.
void BuildReminderTree(TQBTreeView* Tree);
// The node when it is a reminder's, else nullptr.
TQBTreeNode* ReminderNode(ui::TTreeNode* Node);
// Sets the node's picture, selected picture and overlay from its data.
void GetImageIndex(rtl::TObject* Sender, ui::TTreeNode* Node);
// The tree's context-popup handler: the reminder menu on a reminder, the category menu on a
// category with children, and no menu anywhere else.
void RemContextPopup(rtl::TObject* Sender, const ui::TPoint& MousePos, bool& Handled);

// The reminder menu of the "Available Reminders" window's tree (tag 999) or of any other tree.
TQBPopupMenu* ReminderMenu(rtl::TComponent* Sender);
// The menu of a category node; its one entry's tag is the node.
ui::TPopupMenu* ReminderCategoryMenu();
void SetReminderPopupRoutine(TQBPopupMenu* Menu);
void SetReminderPopupCoverRoutine(TQBPopupMenu* Menu);
void SetReminderPopupDlgRoutine(TQBPopupMenu* Menu);
void SetReminderMenuSelectRoutine(TQBMenuItem* Item);
// Fills MI's sub-items for the reminder of RemStr, reusing the items already there.
void ReminderMenuBuilder(ui::TMenuItem* MI, const std::string& RemStr, bool IncludeActions, bool IncludeEval,
                         bool ViewFolders);
// Evaluates the reminders directly under the category node that Sender's tag holds.
void EvaluateCategoryClicked(rtl::TObject* Sender);

// The caches, asked once per key while the program runs.
std::string GetEducationTopics(const std::string& EIEN);
std::string GetWebPages(const std::string& RIEN);
std::string GetWebPageName(int Idx);
std::string GetWebPageAddress(int Idx);

// Set by the dialog window while a reminder dialog is open; until then none can be.
extern std::function<bool()> ReminderDialogActiveProc;
bool ReminderDialogActive();

// Forgets the folder choice, the caches and the menus (a new sign-on, and tests).
void ResetReminderTreeData();

// --- The "Available Reminders" window (fReminderTree.cpp) --------------------------------------

// Opens the window, starting the reminders when they have not loaded yet.
void ViewReminderTree();

}  // namespace zelt
