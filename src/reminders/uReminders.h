// The reminder lists of the selected patient and the encounter's location: what applies, the
// evaluations, the other categories, what is finished or open in a reminder dialog; the batching
// of evaluations, the status the header shows, and the observers told of every change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>
#include <string>

#include "encounter/uVitals.h"
#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TControl;
class TCustomForm;
class TFont;
class TWinControl;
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

class TRemDlgElement;

// A dialog's cached definition lines, which grow by the element blocks fetched later; knows where
// each block lies, so an element does not search the whole cache.
class TRemDialogLines : public TQBStringList {
public:
    // The first line of the block of element ID with taxonomy key TaxID, and its end line
    // ("99^ID^TaxID"); false when that block is not here.
    bool FindBlock(const std::string& ID, const std::string& TaxID, int& First, int& End);

private:
    std::map<std::string, std::pair<int, int>> FBlocks;
    int FIndexed = 0;
};

// One reminder dialog held in memory: its definition lines (kept in a cache by dialog IEN), its
// elements as a tree, the note text and encounter data of what is checked, and the batching of
// change notices to the window that shows it.
class TReminderDialog : public rtl::TObject {
public:
    // Loads the definition of ADlgData's dialog (piece 1 its IEN, piece 2 its print name).
    explicit TReminderDialog(std::string ADlgData);
    ~TReminderDialog() override;

    virtual std::string GetIEN() const;
    virtual std::string GetPrintName() const;
    virtual bool Processing() const;
    virtual int AddData(rtl::TStrings* Lst, bool Finishing, bool Historical);
    void AddText(rtl::TStrings* Lst);
    // Appends what required is still unanswered; MissingTemplateFields tells of empty required fields.
    void FinishProblems(rtl::TStrings* List, bool& MissingTemplateFields);
    // The cached definition lines, asked of the host on first use.
    TRemDialogLines* GetDlgSL();
    // The reminder IEN the prompts call names.
    std::string ReminderIEN() const;

    void BeginTextChanged();
    void EndTextChanged(rtl::TObject* Sender);
    void BeginNeedRedraw();
    void EndNeedRedraw(rtl::TObject* Sender);
    // Carries out link actions; the window holds back other work while LinkBusy is set.
    void findLinkItem(const rtl::TStrings& elementList, const rtl::TStrings& promptList);
    bool LinkBusy() const { return FLinkBusy; }
    // The text of a multi-select choice combo box: every checked item shortened to its share of
    // the box's width.
    void ComboBoxCheckedText(rtl::TObject* Sender, int NumChecked, std::string& Text);
    void ComboBoxResized(rtl::TObject* Sender);
    bool Visible() const;
    // Builds the whole dialog into AParent, controls owned by AOwner; the control to focus or null.
    ui::TWinControl* BuildControls(int ParentWidth, ui::TWinControl* AParent, rtl::TComponent* AOwner);

    int ElementCount() const;
    TRemDlgElement* Element(int Index) const;
    // The element of a dialog ID, nullptr when none.
    TRemDlgElement* ElementByDlgID(const std::string& DlgID) const;

    rtl::TNotifyEvent FOnNeedRedraw;
    rtl::TNotifyEvent FOnTextChanged;
    TVOKData* FVOKDataObj = nullptr;   // not owned
    bool FNoResolve = false;
    std::string FWHReviewIEN;
    int FRemWipe = 0;
    std::unique_ptr<TQBStringList> FMHTestArray;

protected:
    // For a reminder: its IEN is only known once it is built, so it loads with BuildElements.
    TReminderDialog() = default;
    void BuildElements();

    std::string FDlgData;
    std::unique_ptr<rtl::TStringList> FElements;   // dialog ID -> element, owned
    int FNeedRedrawCount = 0;
    int FTextChangedCount = 0;
    bool FLinkBusy = false;
};

// A reminder opened in a reminder dialog; FRemData is "R" + its reminder line.
class TReminder : public TReminderDialog {
public:
    explicit TReminder(std::string ARemData) : FRemData(std::move(ARemData)) {}
    // Reads the reminder's dialog definition and builds its elements.
    void LoadDialog() { BuildElements(); }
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

// Makes the TReminder of a reminder's data string in place of the one that loads its dialog
// from the host; an empty maker puts that one back.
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

// --- The reminder dialog model (uRemindersDialog.cpp, uRemindersElement.cpp, uRemindersData.cpp,
// uRemindersPrompt.cpp) --------------------------------------------------------------------------

enum TRDElemType { etCheckBox, etTaxonomy, etDisplayOnly, etChecked };
enum TRDChildReq { crNone, crOne, crAtLeastOne, crNoneOrOne, crAll };
// The finding kinds; the last three are only read in the prompt tables.
enum TRemDataType : unsigned char {
    dtDiagnosis, dtProcedure, dtPatientEducation, dtExam, dtHealthFactor, dtImmunization, dtSkinTest,
    dtVitals, dtOrder, dtMentalHealthTest, dtWHPapResult, dtWhNotPurp, dtGenFindings,
    dtHistorical = 253, dtAll = 254, dtUnknown = 255
};

TRemDataType Code2DataType(const std::string& Code);
TRemPromptType Code2PromptType(const std::string& Code);
// The letter that begins the reminder data lines of a finding kind ("" for the table-only kinds).
std::string RemDataLetter(TRemDataType Type);

// The definition lines of every dialog opened, by dialog IEN; nullptr until the first.
extern rtl::TStringList* ReminderDialogInfo;
// Frees the whole cache (a refresh, a patient change, the program's end).
void FreeReminderDialogInfo();
// Drops one dialog's lines, for a dialog that asks to be wiped once processed.
void RemoveReminderDialogInfo(const std::string& IEN);
// The reminder dialog the window shows, set by the window; until then none.
extern std::function<TReminderDialog*()> CurrentReminderInDialogProc;

// An active period "start:end" of WQ dates holds the day of Date, both ends included; a missing
// start counts from 0, a missing end up to 9999999.
bool DateInActiveRange(const std::string& Range, double Date);
// True when some period of the list holds the day of Date.
bool CompareActiveDate(const rtl::TStrings* ActiveDates, double Date);

class TRemData;
class TRemPrompt;
class TRemVOKRoot;
class TZELTDialogParentCheckBox;

// The element whose check box was clicked last; the window moves on from it.
extern TRemDlgElement* ElementChecked;

class TRemDlgElement : public rtl::TObject {
public:
    TRemDlgElement();
    ~TRemDlgElement() override;

    // Read from the element line.
    TRDElemType ElemType() const;
    bool Add2PN() const;
    bool Box() const;
    std::string BoxCaption() const;
    int ChildrenIndent() const;
    TRDChildReq ChildrenRequired() const;
    bool ChildrenSharePrompts() const;
    std::string FindingType() const;
    bool HideChildren() const;
    bool Historical() const;
    int Indent() const;
    bool IncludeMHTestInPN() const;
    bool IndentChildrenInPN() const;
    std::string ResultDlgID() const;

    bool IsChecked() const;
    bool EnableChildren() const;
    bool Enabled() const;
    bool ShowChildren() const;
    int IndentPNLevel() const;
    std::string EntryID() const;
    // The date the element's findings are tested against: today for a historical element, else
    // the visit.
    double FindingDate() const;

    void GetData();
    void UpdateData();
    void SetChecked(bool Value);
    bool Checked() const { return FChecked; }
    void Check4ChildrenSharedPrompts();
    void linkItemRedraw();
    // The check box handler: with a check box as Sender the element takes its state; always a
    // redraw and a notice to the observers of the reminders in process.
    void cbClicked(rtl::TObject* Sender);

    void AddText(rtl::TStrings* Lst);
    int AddData(rtl::TStrings* Lst, bool Finishing, bool AHistorical);
    void FinishProblems(rtl::TStrings* List);
    void GetFieldValues(rtl::TStrings* FldData) const;

    // Builds the element and its descendants from Y down into BaseParent (uRemindersControls.cpp).
    ui::TWinControl* BuildControls(int& Y, int ParentWidth, ui::TWinControl* BaseParent, rtl::TComponent* AOwner);
    int TrueIndent() const;
    void cbEntered(rtl::TObject* Sender);
    void ParentCBEnter(rtl::TObject* Sender);
    void ParentCBExit(rtl::TObject* Sender);
    void FieldPanelEntered(rtl::TObject* Sender);
    void FieldPanelExited(rtl::TObject* Sender);
    void FieldPanelKeyPress(rtl::TObject* Sender, char32_t& Key);
    void FieldPanelOnClick(rtl::TObject* Sender);
    void FieldPanelLabelOnClick(rtl::TObject* Sender);
    // Stores a text panel's field values when they change.
    void FieldPanelChange(rtl::TObject* Sender);
    // Writes the comment from the checked sub-comments; a sub-comment check box as Sender (its
    // tag the prompt) is taken first; without one, only an empty comment is written.
    void SubCommentChange(rtl::TObject* Sender);

    int DataCount() const { return static_cast<int>(FData.size()); }
    TRemData* Data(int Index) const { return FData[static_cast<size_t>(Index)].get(); }
    int PromptCount() const { return static_cast<int>(FPrompts.size()); }
    TRemPrompt* Prompt(int Index) const { return FPrompts[static_cast<size_t>(Index)].get(); }
    // Takes Prompt out of the element's prompts, handing it to the caller.
    std::unique_ptr<TRemPrompt> TakePrompt(TRemPrompt* Prompt);

    TReminderDialog* FReminder = nullptr;
    TRemDlgElement* FParent = nullptr;
    std::vector<TRemDlgElement*> FChildren;   // the dialog owns them
    std::vector<std::unique_ptr<TRemData>> FData;
    std::vector<std::unique_ptr<TRemPrompt>> FPrompts;
    std::string FText;
    std::string FPNText;
    std::string FRec1;
    std::string FID;
    std::string FDlgID;
    bool FHaveData = false;
    std::string FTaxID;
    bool FChecked = false;
    bool FChildrenShareChecked = false;
    bool FHasSharedPrompts = false;
    bool FHasComment = false;
    bool FHasSubComments = false;
    TRemPrompt* FCommentPrompt = nullptr;
    std::unique_ptr<TQBStringList> FFieldValues;
    TRemPrompt* FMSTPrompt = nullptr;
    std::string FWHPrintDevice;
    std::string FWHResultChk;
    std::string FWHResultNot;
    double FVitalDateTime = 0;

private:
    struct TBuild;
    std::string FSingleLineKey;   // the width and font FSingleLine was measured for
    bool FSingleLine = false;
    ui::TWinControl* GetPanel(const std::string& AText, int AWidth, ui::TWinControl* BaseParent,
                              TZELTDialogParentCheckBox* OwningCheckBox);
    void UpdatePrompts(TBuild& B, bool EnablePanel, bool ClearCB, int& Y);
    void AddPrompts(TBuild& B, bool Shared, ui::TWinControl* AParent, int PWidth, int& Y);
    void NextLine(TBuild& B, int& Y);
    void AddWHGroup(TBuild& B, TRemPrompt* Prompt, ui::TWinControl* AParent, int PWidth, int& Y);
    ui::TControl* ProcessLabel(TBuild& B, TRemPrompt* Prompt, bool Required, bool AEnabled,
                               ui::TWinControl* AParent, ui::TControl* Control);
    void UpdateForcedValues(TRemDlgElement* Elem);
    void AddPromptText(TRemPrompt* Prompt, rtl::TStrings* Lst, int LineLength);
    TRemPrompt* MakeFindingPrompt(TRemData* Finding, TRemPromptType Type, bool ChoicePrompt);
    int FEntryNumber = 0;
};

// One finding of an element, with its choices when it offers several codes.
class TRemData : public rtl::TObject {
public:
    ~TRemData() override;
    TRemDataType DataType() const;
    bool Add2PN() const;
    std::string InternalValue() const;
    std::string ExternalValue() const;
    std::string Narrative() const;
    std::string Category() const;
    bool DisplayWHResults() const;
    // The indexes of the choices offered on Date, in choice order: one flag of the choice
    // prompt's value per offered choice. All of them when no choice has periods.
    std::vector<int> ChoicesOffered(double Date) const;
    // Appends this finding's reminder data lines; answers the display lines added.
    int AddData(rtl::TStrings* List, bool Finishing);

    TRemDlgElement* FParent = nullptr;
    std::string FRec3;
    std::unique_ptr<rtl::TStringList> FActiveDates;
    std::unique_ptr<TQBStringList> FChoices;
    // One period list per choice, in choice order; empty when no choice has periods.
    std::vector<std::unique_ptr<rtl::TStringList>> FChoicesActiveDates;
    TRemPrompt* FChoicePrompt = nullptr;
    int FSyncCount = 0;
    TRemVOKRoot* FVOKRoot = nullptr;
    // Whether the finding, or its choice Index, is active on Date.
    bool Active(double Date) const;
    bool ChoiceActive(int Index, double Date) const;
    TRemVOKRoot* ChoiceRoot(int Index) const;
    // The widths of the choice combo box, measured once per font.
    std::string FChoicesFont;
    int FChoicesMin = 0;
    int FChoicesMax = 0;

private:
    int Add(rtl::TStrings* List, const std::string& Line, TRemVOKRoot* Root, bool Finishing);
    void AddPrompt(TRemPrompt* Prompt, TRemDataType Type, bool Primary, std::string& S, rtl::TStrings* List,
                   bool Finishing);
};

// The values shared by every finding of the same item, on every element and reminder open.
class TRemVOKRoot : public rtl::TObject {
public:
    // The root of Rec3's item (a historical finding gets a root of its own), with Data added.
    static TRemVOKRoot* GetRoot(TRemData* Data, const std::string& Rec3, bool Historical);
    // Data lets go of the root; the last one frees it.
    void Done(TRemData* Data);
    bool GetValue(TRemPromptType PromptType, std::string& NewValue) const;
    // Stores Prompt's value and copies it into the same prompts of the other findings.
    void Sync(TRemPrompt* Prompt);
    void UnSync(TRemPrompt* Prompt);

    std::vector<TRemData*> FData;
    std::string FID;
    std::vector<std::pair<std::string, TRemPrompt*>> FForcedPrompts;
    std::string FValue;
    std::string FValueSet;
};

extern rtl::TStringList* VOKRootList;
extern TRemVOKRoot* PrimaryDiagRoot;
extern int HistRootCount;

class EForcedPromptConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One input of an element: a comment, a date, a result, or a prompt the element made for one of
// its findings.
class TRemPrompt : public rtl::TObject {
public:
    TRemPromptType PromptType() const;
    bool Forced() const;
    bool Required() const;
    bool SameLine() const;
    std::string Caption();
    std::string ForcedCaption();
    std::string InternalValue();
    bool Add2PN();
    bool PromptOK() const;
    std::string GetValue() const;
    void SetValue(const std::string& Value);
    void SetValueFromParent(const std::string& Value);
    void InitValue();
    bool CanShare(TRemPrompt* Prompt);
    std::string NoteText();
    bool HasSharedChild(const TRemDlgElement* Child) const;
    // The instrument prompt's button: runs the instrument and takes its result and text.
    void DoMHTest(rtl::TObject* Sender);
    // Opens the score's reference page.
    void GAFHelp(rtl::TObject* Sender);
    // The women's-health procedure report, and the notification letter, in a report box.
    void DoWHReport(rtl::TObject* Sender);
    void ViewWHText(rtl::TObject* Sender);
    // The change handler of every prompt control (uRemindersControls.cpp).
    void PromptChange(rtl::TObject* Sender);
    void EditKeyPress(rtl::TObject* Sender, char32_t& Key);
    void ComboBoxKeyDown(rtl::TObject* Sender, unsigned short& Key, unsigned Shift);
    void VitalVerify(rtl::TObject* Sender);
    // Shows the value in the prompt's control, when it has one and the dialog is shown.
    void UpdateControl();

    bool FFromControl = false;
    TRemDlgElement* FParent = nullptr;
    std::string FRec4;
    bool FCaptionAssigned = false;
    TRemData* FData = nullptr;
    std::string FValue;
    TRemPromptType FOverrideType = ptUnknown;
    bool FIsShared = false;
    std::vector<TRemDlgElement*> FSharedChildren;
    bool FFromParent = false;
    bool FInitializing = false;
    std::string FMiscText;
    bool FMonthReq = false;
    std::string FPrintNow;
    int FMHTestComplete = 0;
    // The control showing the prompt in the current build (the up-down of an edit with one).
    ui::TControl* FCurrentControl = nullptr;
};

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
