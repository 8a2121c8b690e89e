// The notes page: the patient's progress notes as a tree on the left (above the drawers and the
// two command buttons), the chosen note read-only on the right or a group's notes in a list, the
// encounter text below; its View menu chooses which notes the tree holds.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "chart/fPage.h"
#include "documents/uDNX.h"

namespace ui {
class TAction;
class TActionList;
class TBitmap;
class TButton;
class TCustomEdit;
class TCustomRichEdit;
class TFindDialog;
class TReplaceDialog;
class TEdit;
class TLabel;
class TListItem;
class TListView;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TRichEdit;
class TTimer;
class TTreeNode;
}  // namespace ui

namespace rtl {
class TStringList;
class TStrings;
}

namespace zelt {

class TCaptionListView;
class TVOKData;
class TCopyPasteDetails;
class TfrmPrintList;
class TfraDrawers;
class TQBAlignButton;
class TQBListBox;
class TQBSplitter;
class TQBTreeView;
class TQZ508ImageListLabeler;
class TQZ508StaticText;

inline constexpr int MIN_DRAWER_WIDTH = 150;
inline constexpr int MIN_VOK_HEIGHT = 70;

// The kinds of start StartNewEdit asks about.
inline constexpr int NT_ACT_NEW_NOTE = 2;
inline constexpr int NT_ACT_ADDENDUM = 3;
inline constexpr int NT_ACT_EDIT_NOTE = 4;
inline constexpr int NT_ACT_ID_ENTRY = 5;

class TfrmNotes : public TfrmHSplit {
public:
    explicit TfrmNotes(rtl::TComponent* AOwner);
    ~TfrmNotes() override;

    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void DisplayPage() override;
    void SetFontSize(int NewFontSize) override;
    ui::TMainMenu* PageMenu() const override { return mnuNotes; }

    // The splitter positions kept as "frmNotesSplitters": drawers top, left width, list splitter
    // top, encounter splitter top; a 0 keeps that one where it is.
    void LoadUserSettings(int posD, int posH, int posL, int posV);
    void SaveUserSettings(int& posD, int& posH, int& posL, int& posV) const;

    // The list and the display of a note.
    void LoadNotes();
    void UpdateTreeView(rtl::TStringList* DocList);
    void tvNotesChange(rtl::TObject* Sender, ui::TTreeNode* Node);
    void lstNotesClick(rtl::TObject* Sender);
    std::string GetTitleText(int AnIndex) const;
    // The view handler of the View menu and tree popup; any other sender reapplies the context.
    void mnuViewClick(rtl::TObject* Sender);
    void SetViewContext(const TDNXContext& AContext);
    std::string SetNoteTreeLabel(const TDNXContext& AContext) const;
    void mnuViewSaveAsDefaultClick(rtl::TObject* Sender);
    void mnuViewReturnToDefaultClick(rtl::TObject* Sender);
    void mnuViewDetailClick(rtl::TObject* Sender);
    void lvNotesColumnClick(int Column);
    void ResizeAll();

    const TDNXContext& CurrentContext() const { return FCurrentContext; }
    const TDNXContext& DefaultContext() const { return FDefaultContext; }
    int EditingIndex() const { return FEditingIndex; }
    // Keeps the value; a negative one also closes this tab's reminder dialog. Either way the
    // reminder tree refreshes its actions.
    void SetEditingIndex(int Value);
    int VOKHeight() const { return FVOKHeight; }
    bool ReminderToggled() const { return fReminderToggled; }
    void SetReminderToggled(bool Value);
    int ExpandedDrawerHeight() const { return fExpandedDrawerHeight; }
    void SetExpandedDrawerHeight(int Value);
    // The sort mark shown on a list column: 12 ascending, 13 descending, -1 none.
    int ColumnImage(int Column) const;

    // Writing notes (fNotesEdit.cpp): creating, editing, autosave and saving.
    void acNewNoteExecute();
    void acAddNewEntryIDNExecute();
    void acAddendumExecute();
    void acEditNoteExecute();
    void acSaveNoSigExecute();
    void acReloadBoilerExecute(rtl::TObject* Sender);
    void cmdChangeClick(rtl::TObject* Sender);
    bool StartNewEdit(int NewNoteType);
    // Asks for the visit when the encounter needs one; false, with the reason shown, while none is chosen.
    bool HaveVisit(bool HideEncounterButton);
    void InsertNewNote(bool IsIDChild, int AnIDParent, const std::string& aNoteTitle, int aNoteIEN);
    void InsertAddendum(int aParentIEN, const std::string& aParentTitle);
    bool LacksRequiredForCreate();
    bool VerifyNoteTitle();
    void ProcessNotifications();
    void SaveCurrentNote(bool& Saved);
    void SaveEditedNote(bool& Saved);
    bool ActiveEditOf(int64_t AnIEN, int ARequest) const;
    bool CanFinishReminder() const;
    // Makes this tab the host of reminder dialogs.
    void AssignRemForm();
    bool LockConsultRequest(int AConsult);
    bool LockConsultRequestAndNote(int64_t AnIEN);
    void UnlockConsultRequest(int AConsult, int64_t ANote);
    void DoAutoSave(int Suppress);
    void ClearEditControls();
    void UpdateNoteAuthor(const std::string& DocInfo);
    // The timeout close: a note being edited is saved, or an empty one left unclean deleted.
    void CloseOnTimeout();
    // The spelling or grammar check of the note being written, with an autosave before and after.
    void CheckNoteText(bool Grammar);
    const TEditNoteRec& EditNote() const { return FEditNote; }
    bool NoteChanged() const { return FChanged; }
    bool Silent() const { return FSilent; }
    TVOKData* VOKEdit() const { return uVOKEdit.get(); }

    // Ending a note's life as unsigned work (fNotesSign.cpp): signing now, the signature list, the
    // review dialog's signing, additional signers and deleting.
    void acSignExecute();
    void acAddToSignListExecute();
    void SaveSignItem(const std::string& ItemID, const std::string& ESCode);
    void acIdentifyAddlSignersExecute();
    // True when the note was deleted. Silent: the tab discards its own empty note, without the
    // confirmation question.
    bool acDeleteExecute(bool Silent = false);
    void RemoveVOKFromChanges(const std::string& AVisitStr, int64_t ien);
    // Interdisciplinary links and printing (fNotesIDLinks.cpp).
    void UpdateActMenu(const std::string& DocID, rtl::TObject* ListComponent);
    void acAttachIDNExecute();
    void acDetachIDNExecute();
    void DoAttachIDChild(ui::TTreeNode* AChild, ui::TTreeNode* AParent);
    void RequestPrint() override;
    void RequestMultiplePrint(TfrmPrintList* AForm);
    void LstNotesToPrint();
    ui::TMenuItem *mnuActSign = nullptr, *mnuActSignList = nullptr, *mnuActIdentifyAddlSigners = nullptr,
                  *mnuActDelete = nullptr, *mnuActAttachtoIDParent = nullptr, *mnuActDetachFromIDParent = nullptr;
    ui::TMenuItem *popNoteMemoSign = nullptr, *popNoteMemoSignList = nullptr, *popNoteMemoAddlSign = nullptr, *popNoteMemoDelete = nullptr,
                  *popNoteListAttachIDN = nullptr, *popNoteListDetachIDN = nullptr;

    // Controls, by the names the tab's other work uses.
    TQZ508StaticText* stNotes;
    TQBTreeView* tvNotes;
    TQBListBox* lstNotes;
    TCaptionListView* lvNotes;
    TQZ508StaticText* stTitle;
    ui::TPanel* pnlNote;
    ui::TRichEdit* memNote;
    TCopyPasteDetails* ReadOnlyEditMonitor;
    TQBSplitter* spReadDetails;
    ui::TPanel* pnlWrite;
    ui::TRichEdit* memNewNote;
    ui::TPanel* pnlFields;
    TCopyPasteDetails* NewEditMonitor;
    TQBSplitter* spEditDetails;
    ui::TRichEdit* memVOKShow;
    ui::TPanel* pnlReminder;
    ui::TPanel* pnlDrawers;
    TfraDrawers* Drawers;
    TQBAlignButton* cmdNewNote;
    TQBAlignButton* cmdVOK;
    ui::TSplitter* splHorz;  // the page's own left splitter, whose width the main window keeps
    TQBSplitter* splList;
    TQBSplitter* splVert;
    TQBSplitter* splDrawers;
    ui::TTimer* timAutoSave;
    // The header above the editor.
    ui::TPanel* bvlNewTitle = nullptr;
    ui::TLabel* lblNewTitle = nullptr;
    ui::TLabel* lblRefDate = nullptr;
    ui::TLabel* stAuthor = nullptr;
    ui::TLabel* stCosigner = nullptr;
    ui::TLabel* lblVisit = nullptr;
    ui::TLabel* lblSubject = nullptr;
    ui::TEdit* txtSubject = nullptr;
    ui::TButton* cmdChange = nullptr;
    ui::TMenuItem *mnuAction = nullptr, *mnuActNew = nullptr, *mnuActAddIDEntry = nullptr, *mnuActAddend = nullptr,
                  *mnuActEdit = nullptr, *mnuActSave = nullptr, *mnuActChange = nullptr, *mnuActLoadBoiler = nullptr;

    ui::TMainMenu* mnuNotes;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes,
        *mnuChartCslts, *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance,
        *mnuViewFlags, *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TMenuItem *mnuViewAll, *mnuViewByAuthor, *mnuViewByDate, *mnuViewUncosigned, *mnuViewUnsigned,
        *mnuViewCustom, *mnuSearchForText, *mnuViewSaveAsDefault, *mnuViewReturnToDefault, *mnuViewDetail,
        *mnuIconLegend;
    ui::TPopupMenu* popNoteList;
    ui::TMenuItem *popNoteListAll, *popNoteListByAuthor, *popNoteListByDate, *popNoteListUncosigned,
        *popNoteListUnsigned, *popNoteListCustom, *popSearchForText, *N1, *popNoteListExpandSelected,
        *popNoteListExpandAll, *popNoteListCollapseSelected, *popNoteListCollapseAll;

    // Interdisciplinary notes: read from the host at the first display; the three actions (and the
    // tree's automatic dragging) only while the host has them.
    void EnableDisableIDNotes();
    ui::TActionList* ActionList;
    ui::TAction *acAttachIDN, *acDetachIDN, *acAddNewEntryIDN;
    // The text popup of the viewer and the editor; spelling and grammar only where a check exists.
    ui::TPopupMenu* popNoteMemo;
    ui::TMenuItem *popNoteMemoSpellSep, *popNoteMemoGrammar, *popNoteMemoSpell;
    // Its writing items: save and go on, and the edit, addendum and save actions.
    ui::TMenuItem *popNoteMemoSaveContinue = nullptr, *popNoteMemoWriteSep = nullptr, *popNoteMemoEdit = nullptr,
                  *popNoteMemoAddend = nullptr, *popNoteMemoSave = nullptr;
    ui::TCustomEdit* FEditCtrl = nullptr;
    // Shows or hides the encounter panel below the note.
    void ShowVOKControls(bool ShouldShow);
    // The encounter panel (fNotesVOK.cpp): the lines and vitals of the edited or shown note's
    // encounter, the drawers it allows, the encounter and new-note buttons, and the encounter edit.
    void DisplayVOK();
    // Observer of the vitals store: the edited note's encounter panel lists them at once.
    void VitalsStored(rtl::TObject* Sender);
    void ShowVOKButtons(bool Editing);
    void acEditVOKExecute();
    bool VOKShowing() const { return fVOKShowing; }
    TVOKData* VOKShow() const { return uVOKShow.get(); }
    ui::TMenuItem* mnuActVOK = nullptr;
    // The text popup's clipboard, find, template and consult items and the Options menu
    // (fNotesMenu.cpp).
    ui::TMenuItem *popNoteMemoCut = nullptr, *popNoteMemoCopy = nullptr, *popNoteMemoPaste = nullptr,
                  *popNoteMemoPaste2 = nullptr, *popNoteMemoReformat = nullptr, *popNoteMemoFind = nullptr,
                  *popNoteMemoReplace = nullptr, *popNoteMemoTemplateSep = nullptr, *popNoteMemoPreview = nullptr,
                  *popNoteMemoInsTemplate = nullptr, *popNoteMemoViewCslt = nullptr, *popNoteMemoAddTemplate = nullptr;
    ui::TFindDialog* dlgFindText = nullptr;
    ui::TReplaceDialog* dlgReplaceText = nullptr;
    ui::TMenuItem *mnuOptions = nullptr, *mnuEditTemplates = nullptr, *mnuNewTemplate = nullptr,
                  *mnuEditSharedTemplates = nullptr, *mnuNewSharedTemplate = nullptr, *mnuEditDialgFields = nullptr;
    // Enables the Options items by the user's template rights (run as the menu opens).
    void OptionsMenuOpened();
    void EncounterLocationChanged(rtl::TObject* Sender);
    // The copy/paste monitors' events (fNotesPaste.cpp).
    void PasteToMonitor(rtl::TObject* Sender, bool& AllowMonitor);
    void LoadPastedText(rtl::TObject* Sender, rtl::TStrings* LoadList, bool ProcessLoad);
    void SaveTheMonitor(rtl::TObject* Sender, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList);
    void RecalculatePercentage(rtl::TObject* Sender, const rtl::TStrings* SaveList);
    void ViewConsultDetails();
    // Picture texts for a screen reader: notes and documents, reminders, health factors.
    TQZ508ImageListLabeler *imgLblNotes, *imgLblImages, *imgLblReminders, *imgLblHealthFactors;

protected:
    void Resize() override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildWriting();
    void BuildSigning();
    void BuildIDLinks();
    void BuildVOK();
    void BuildTextMenu();
    void BuildPasteTracking();
    void BuildOptionsMenu();
    void TextMenuPopup();
    void ShowFindDialog(bool Replace);
    void CloseFindDialogs();
    // The text box the find and replace dialogs search.
    ui::TCustomRichEdit* FindTarget() const;
    // The box a clipboard item acts on: the focused one, else the one the popup opened on.
    ui::TCustomEdit* ClipboardTarget() const;
    void SetVOKButtonVisible(bool Value);
    // Shows and enables these drawers (TDrawer values) alone.
    void ShowDrawers(const std::set<int>& Drawers_);
    // The checks before any signature: text on the host and a clean last save.
    bool SignChecksPass(int64_t IEN);
    void SignNoteNow();
    // Reloads the list; a note being written stays open under its own top node.
    void ReloadKeepingEditedNote();
    void BuildWritingPopup();
    void LoadForEdit();
    void InsertBoilerplate(rtl::TStringList* Boilerplate);
    void StartAutoSave();
    void UpdateHeader();
    void LayoutHeader();
    void Guarded(const std::function<void()>& Handler);
    void ViewInformationPopup();
    void FillListView(ui::TTreeNode* Node);
    void SortListView();
    void SizeListColumns();
    void DisplayNote(int Index);
    void HighlightSearchTerm();
    void ClearSearchHighlight();
    bool ScanForText(rtl::TStringList* Lines);
    void tvNotesExpanded(ui::TTreeNode* Node);
    void tvNotesCollapsed(ui::TTreeNode* Node);
    void popNoteListPopup();
    void splHorzMoved();
    void splDrawersMoved();
    void splListMoved();
    void splVertMoved();
    void DrawersChanged();
    void BuildPageExtras();
    void popNoteMemoPopup();
    // The checks of a context change on the dialogs open over the tab: before the note in progress
    // the template and reminder dialogs, after it the encounter dialog. A refusal clears Result;
    // false when the answer is Result at once.
    bool AllowDialogsChange(std::string& WhyNot, bool AskMode, bool BeforeNote, bool& Result);

    bool ChangingLeft = false;
    bool ChangingSplitter = false;
    bool ResizingAll = false;
    bool FormResizing = false;
    bool SwapVOK = false;
    bool FEditingNoteVOKObj = false;
    int DrawerSplitPos = 0;
    int fExpandedDrawerHeight = 171;
    int FVOKHeight = 0;
    bool fVOKShowing = false;
    int FEditingIndex = -1;
    bool FSilent = false;
    TEditNoteRec FEditNote;
    bool FChanged = false;
    bool FConfirmed = false;
    bool FDeleted = false;
    bool FNewIDChild = false;
    bool FStarting = false;
    bool FSaving = false;
    std::string FOrderID;
    int FVerifyNoteTitle = 0;  // 0 not read yet, 1 yes, 2 no
    std::unique_ptr<TVOKData> uVOKEdit;
    std::unique_ptr<TVOKData> uVOKShow;
    TDNXContext FCurrentContext;
    TDNXContext FDefaultContext;
    std::unique_ptr<rtl::TStringList> FDocList;
    std::string FLastNoteID;
    bool fReminderToggled = false;
    std::function<void(const std::string&)> FSearchStatus;
    int FColumnImages[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::unique_ptr<ui::TBitmap> FImageFlag;

public:
    bool GlobalSearch = false;
    std::string GlobalSearchTerm;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmNotes* frmNotes;

// The view now shown (0 to 7), and the custom view carried into the view handler.
extern int ViewContext;
extern TDNXContext uDNXContext;
extern int ColumnToSort;
extern bool ColumnSortForward;
extern bool uChanging;
// The patient's total number of notes, shown after the view's caption.
extern std::string NoteTotal;
// Set by the stop form's "Stop Scan" while notes are scanned for a text.
extern bool SearchTextStopFlag;
// The host has interdisciplinary notes; read at the tab's first display.
extern bool uIDNotesActive;

// The reminder dialog open over a document, as a context change sees it; the reminder dialogs set
// frmRemDlg while one is open (none until they exist).
class IRemDlgInProgress {
public:
    virtual ~IRemDlgInProgress() = default;
    virtual void SetSilent(bool Value) = 0;
    // Cancels the dialog; it may stay open (the user kept it), in which case frmRemDlg stays set.
    virtual void btnCancelClick() = 0;
};
extern IRemDlgInProgress* frmRemDlg;

}  // namespace zelt
