// The surgery page: the patient's surgery cases as a tree in the view the user chose (saved per
// user), each case with its reports and their addenda, and on the right the chosen report's text
// or details with its encounter below, or the report being written with its header; its Action
// menu writes, saves and signs reports.
#pragma once

#include <memory>
#include <string>

#include "chart/fPage.h"
#include "documents/uDNX.h"
#include "surgery/rSurgery.h"
#include "templates/drawers/mDrawers.h"

namespace ui {
class TBevel;
class TButton;
class TCustomEdit;
class TCustomRichEdit;
class TEdit;
class TFindDialog;
class TLabel;
class TReplaceDialog;
class TTimer;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TRichEdit;
class TSplitter;
class TTreeNode;
}  // namespace ui

namespace rtl {
class TStringList;
}

namespace zelt {

enum class TBoilerplateReload;
class TCopyPasteDetails;
class TfrmDrawers;
class TQBAlignButton;
class TQBListBox;
class TQBSplitter;
class TQBTreeView;
class TQZ508ImageListLabeler;
class TQZ508StaticText;
class TVOKData;

// The kinds of start StartNewEdit asks about.
inline constexpr int SR_ACT_NEW_NOTE = 2;
inline constexpr int SR_ACT_ADDENDUM = 3;
inline constexpr int SR_ACT_EDIT_NOTE = 4;

class TfrmSurgery : public TfrmHSplit {
public:
    explicit TfrmSurgery(rtl::TComponent* AOwner);
    ~TfrmSurgery() override;

    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void DisplayPage() override;
    void RequestPrint() override;
    void SetFontSize(int NewFontSize) override;
    ui::TMainMenu* PageMenu() const override { return mnuSurgery; }
    TfrmDrawers* GetDrawers() const { return frmDrawers; }

    // The views and the tree.
    void SetViewContext(const TSurgCaseContext& AContext);
    // The view items (Tag: the view code); any other sender takes the view from the saved one.
    void mnuViewClick(rtl::TObject* Sender);
    void LoadSurgeryCases();
    void tvSurgeryChange(ui::TTreeNode* Node);
    void lstNotesClick();
    void mnuViewDetailClick();
    void mnuViewSaveAsDefaultClick();
    void mnuViewReturnToDefaultClick();
    void DisplayVOK();
    // The current alert's report shown under its case alone; the alert is taken off when done.
    void ProcessNotifications();
    // "All " or "Last n " cases, by the view's status: the cases, the date range or a custom list.
    static std::string SetSurgTreeLabel(const TSurgCaseContext& AContext);

    // ---- Writing, saving and signing
    bool StartNewEdit(int NewNoteType);
    void mnuActNewClick();
    void InsertNewNote(bool IsIDChild, int AnIDParent);
    void mnuActAddendClick();
    void mnuActEditClick();
    void mnuActSaveClick();
    void mnuActChangeClick();
    void cmdChangeClick(rtl::TObject* Sender);
    void mnuActLoadBoilerClick(rtl::TObject* Sender);
    void mnuActDeleteClick(rtl::TObject* Sender);
    void mnuActSignListClick();
    void mnuActSignClick();
    void mnuActIdentifyAddlSignersClick();
    void SaveSignItem(const std::string& ItemID, const std::string& ESCode);
    void SaveCurrentNote(bool& Saved);
    void SaveEditedNote(bool& Saved);
    void DoAutoSave(int Suppress);
    void cmdVOKClick();
    void ShowVOKButtons(bool Editing);
    bool LacksRequiredForCreate() const;
    bool VerifyNoteTitle();
    std::string GetTitleText(int Index) const;
    void RemoveVOKFromChanges(int64_t IEN, const std::string& AVisitStr);
    // The text popup as it opens on the box it was opened on; the Options menu as it opens.
    void popNoteMemoPopup();
    void OptionsMenuOpened();
    int EditingIndex() const { return FEditingIndex; }
    const TEditNoteRec& EditNote() const { return FEditNote; }
    bool NoteChanged() const { return FChanged; }
    // The editor's narrowest: 80 characters of its font, its scroll bar and a margin.
    int EditorMinWidth() const;

    const TSurgCaseContext& CurrentContext() const { return FCurrentContext; }
    const TSurgCaseContext& DefaultContext() const { return FDefaultContext; }
    int ViewContext() const { return FViewContext; }
    const rtl::TStringList& CaseList() const { return *FCaseList; }

    TQZ508StaticText* lblCases;
    TQBTreeView* tvSurgery;
    TQBListBox* lstNotes;
    TQBAlignButton* cmdNewNote;
    TQBAlignButton* cmdVOK;
    ui::TSplitter* splDrawers;
    TfrmDrawers* frmDrawers;
    ui::TPanel* pnlRead;
    TQZ508StaticText* lblTitle;
    ui::TRichEdit* memSurgery;
    TCopyPasteDetails* ReadOnlyMonitor;
    TQBSplitter* sptVert;
    ui::TPanel* pnlWrite;
    ui::TPanel* pnlFields;
    ui::TPanel* bvlNewTitle;
    ui::TLabel *lblNewTitle, *lblRefDate, *lblAuthor, *lblVisit, *lblCosigner, *lblSubject;
    ui::TEdit* txtSubject;
    ui::TButton* cmdChange;
    ui::TRichEdit* memNewNote;
    TCopyPasteDetails* NewEditMonitor;
    ui::TTimer* timAutoSave;
    ui::TRichEdit* memVOKShow;
    TQZ508ImageListLabeler* imgLblSurgery;
    ui::TMainMenu* mnuSurgery;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation, *mnuViewAll, *mnuViewUnsigned, *mnuViewUncosigned,
        *mnuViewBySurgeon, *mnuViewByDate, *mnuViewCustom, *mnuViewSaveAsDefault, *mnuViewReturntoDefault,
        *mnuViewDetail, *mnuIconLegend;
    ui::TMenuItem *mnuAction, *mnuActNew, *mnuActAddend, *mnuActAddIDEntry, *mnuActDetachFromIDParent,
        *mnuActChange, *mnuActLoadBoiler, *mnuActSignList, *mnuActDelete, *mnuActEdit, *mnuActSave, *mnuActSign,
        *mnuActIdentifyAddlSigners;
    ui::TMenuItem *mnuOptions, *mnuEditTemplates, *mnuNewTemplate, *mnuEditSharedTemplates, *mnuNewSharedTemplate,
        *mnuEditDialgFields;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes, *mnuChartCslts,
        *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance, *mnuViewFlags,
        *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TPopupMenu* popNoteList;
    ui::TMenuItem *popNoteListAll, *popNoteListSigned, *popNoteListUnsigned, *popNoteListUncosigned,
        *popNoteListBySurgeon, *popNoteListByDate, *popNoteListCustom, *popNoteListExpandSelected,
        *popNoteListExpandAll, *popNoteListCollapseSelected, *popNoteListCollapseAll, *popNoteListSep;
    ui::TFindDialog* dlgFindText;
    ui::TReplaceDialog* dlgReplaceText;
    // The text popup of the report read and the one being written.
    ui::TPopupMenu* popNoteMemo;
    ui::TMenuItem *popNoteMemoCut, *popNoteMemoCopy, *popNoteMemoPaste, *popNoteMemoPaste2, *popNoteMemoReformat,
        *popNoteMemoSaveContinue, *popNoteMemoFind, *popNoteMemoReplace, *popNoteMemoSpellSep, *popNoteMemoGrammar,
        *popNoteMemoSpell, *popNoteMemoAddTemplate, *popNoteMemoSignList, *popNoteMemoDelete, *popNoteMemoEdit,
        *popNoteMemoAddend, *popNoteMemoSave, *popNoteMemoSign, *popNoteMemoAddlSign, *popNoteMemoPreview,
        *popNoteMemoInsTemplate, *popNoteMemoEncounter;
    void ShowFindDialog(bool Replace = false);

private:
    void BuildControls();
    void BuildMenus();
    void BuildTextMenu();
    ui::TMenuItem* AddItem(ui::TMenuItem* Parent, const char* Name, const std::string& Caption, int Tag = 0);
    void BuildWriting();
    void BuildActionMenu();
    void BuildOptionsMenu();
    void BuildPasteTracking();
    ui::TCustomEdit* ClipboardTarget() const;
    ui::TCustomRichEdit* FindTarget() const;
    // Spelling or grammar of the report being written, saved before and after.
    void CheckNoteText(bool Grammar);
    void ShowWriting(bool Writing);
    bool Writing() const;
    // While writing, the tree is narrowed so that the editor keeps its narrowest width.
    void KeepEditorWidth();
    void SetEditingIndex(int Value);
    void ClearEditControls();
    void LoadForEdit();
    void InsertAddendum();
    // A holder row before the first top node, with the report's node as its first child, selected.
    void InsertHolderNode(const std::string& HolderLine, const std::string& Line, int Image, int StateImage);
    void UpdateHeader();
    void ShowSubjectRow();
    void ReloadAndSelect(const std::string& ID);
    bool LockReport(int64_t IEN, const char* Caption);
    // The checks before any signature: text on the host, a clean last save.
    bool SignChecksPass(int64_t IEN);
    std::string SurgeryClassOf(int64_t CaseIEN) const;
    void StartAutoSave();
    void ShowDrawers(const TDrawers& Enabled, const TDrawers& Shown);
    void Guarded(const std::function<void()>& Handler);
    void SetHeading(const std::string& Text);
    void UpdateTreeView();
    void ClearTree();
    void SelectNodeByID(const std::string& ID);
    void EnableDisableMenus(bool IsDocument);
    void popNoteListClick(rtl::TObject* Sender);

    TSurgCaseContext FCurrentContext;
    TSurgCaseContext FDefaultContext;
    // what the tree builder and the top node's caption read; kept equal to the current view
    TSurgCaseContext uSurgeryContext;
    std::unique_ptr<rtl::TStringList> FCaseList;
    std::unique_ptr<TVOKData> uVOKShow;  // the encounter of the report read
    std::unique_ptr<TVOKData> uVOKEdit;  // of the report being edited
    std::string FLastNoteID;
    int FViewContext = 0;
    int FEditingIndex = -1;
    ui::TCustomEdit* FEditCtrl = nullptr;  // the box the text popup was opened on
    bool FChanged = false;
    bool FSilent = false;
    bool FConfirmed = false;
    bool FDeleted = false;
    bool FEditingNoteVOKObj = false;
    int FVerifyNoteTitle = 0;  // 0 not read yet, 1 no, 2 yes
    TEditNoteRec FEditNote;
    bool uChanging = false;  // the page changes the tree itself; its change handler waits
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmSurgery* frmSurgery;

}  // namespace zelt
