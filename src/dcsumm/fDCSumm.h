// The discharge summaries page: the patient's summaries as a tree on the left (above the drawers
// and the two command buttons), the chosen summary read-only on the right or a group's summaries
// in a list, the summary being written with its header; its View menu chooses which summaries
// the tree holds and its Action menu writes, saves and signs them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "chart/fPage.h"
#include "dcsumm/uDCSumm.h"
#include "documents/uDNX.h"

namespace ui {
class TButton;
class TCustomEdit;
class TCustomRichEdit;
class TFindDialog;
class TLabel;
class TReplaceDialog;
class TListItem;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TPanel;
class TRichEdit;
class TTimer;
class TTreeNode;
}  // namespace ui

namespace rtl {
class TStringList;
}

namespace zelt {

enum class TBoilerplateReload;
class TCaptionListView;
class TCopyPasteDetails;
class TfrmPrintList;
class TVOKData;
class TfraDrawers;
class TQBAlignButton;
class TQBListBox;
class TQBSplitter;
class TQBTreeView;
class TQZ508StaticText;

// The kinds of start StartNewEdit asks about.
inline constexpr int DC_ACT_NEW_SUMM = 2;
inline constexpr int DC_ACT_ADDENDUM = 3;
inline constexpr int DC_ACT_EDIT_SUMM = 4;
inline constexpr int DC_ACT_ID_ENTRY = 5;

class TfrmDCSumm : public TfrmHSplit {
public:
    explicit TfrmDCSumm(rtl::TComponent* AOwner);
    ~TfrmDCSumm() override;

    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void DisplayPage() override;
    void SetFontSize(int NewFontSize) override;
    void RequestPrint() override;
    // Print Selected Items: the summaries chosen from the tree, and their printing.
    void LstSummsToPrint();
    void RequestMultiplePrint(TfrmPrintList* AForm);
    ui::TMainMenu* PageMenu() const override { return mnuDCSumm; }
    TfraDrawers* GetDrawers() const { return frmDrawers; }

    // ---- Views, the tree and the list
    void mnuViewClick(rtl::TObject* Sender);
    void SetViewContext(const TDNXContext& AContext);
    std::string SetSummTreeLabel(const TDNXContext& AContext) const;
    void LoadSumms();
    void tvSummsChange(ui::TTreeNode* Node);
    void lstSummsClick();
    void lvSummsColumnClick(int Column);
    void mnuViewSaveAsDefaultClick();
    void mnuViewReturnToDefaultClick();
    void mnuViewDetailClick();
    void ProcessNotifications();
    // The text popup as it opens on the box it was opened on; the Options menu as it opens.
    void popSummMemoPopup();
    void OptionsMenuOpened();
    // The sort mark shown on a list column: 12 ascending, 13 descending, -1 none.
    int ColumnImage(int Column) const;
    const TDNXContext& CurrentContext() const { return FCurrentContext; }
    const TDNXContext& DefaultContext() const { return FDefaultContext; }

    // ---- Writing, saving and signing
    bool StartNewEdit(int NewNoteType);
    void InsertNewSumm(bool IsIDChild, int AnIDParent);
    void mnuActNewClick();
    void mnuActAddendClick();
    void mnuActEditClick();
    void mnuActSaveClick();
    void mnuActSignClick();
    void mnuActSignListClick();
    void mnuActDeleteClick(bool FromPage = false);
    void mnuActIdentifyAddlSignersClick();
    // The encounter panel: the lines and vitals of the summary being written or shown.
    void DisplayVOK();
    void ReloadBoilerplate(TBoilerplateReload From);
    void cmdPCEClick();
    void cmdChangeClick(rtl::TObject* Sender);
    void SaveCurrentSumm(bool& Saved);
    void SaveEditedSumm(bool& Saved);
    void DoAutoSave(int Suppress);
    void SaveSignItem(const std::string& ItemID, const std::string& ESCode);
    bool LacksRequiredForCreate() const;
    std::string GetTitleText(int AnIndex) const;
    int EditingIndex() const { return FEditingIndex; }
    const TEditDCSummRec& EditDCSumm() const { return FEditDCSumm; }
    bool SummChanged() const { return FChanged; }
    // The editor's narrowest: 80 characters of its font, its scroll bar and a margin.
    int EditorMinWidth() const;

    // Controls, by the names the tab's work uses.
    TQZ508StaticText* lblSumms = nullptr;
    TQBTreeView* tvSumms = nullptr;
    TQBListBox* lstSumms = nullptr;
    ui::TPanel* pnlDrawers = nullptr;
    TfraDrawers* frmDrawers = nullptr;
    TQBAlignButton* cmdNewSumm = nullptr;
    TQBAlignButton* cmdPCE = nullptr;
    TQZ508StaticText* lblTitle = nullptr;
    TCaptionListView* lvSumms = nullptr;
    ui::TPanel* pnlRead = nullptr;
    ui::TRichEdit* memSumm = nullptr;
    TCopyPasteDetails* ReadOnlyMonitor = nullptr;
    TCopyPasteDetails* NewEditMonitor = nullptr;
    // Above each monitor panel while it shows.
    TQBSplitter *spReadDetails = nullptr, *spEditDetails = nullptr;
    ui::TPanel* pnlWrite = nullptr;
    ui::TPanel* pnlHeader = nullptr;
    ui::TLabel *lblNewTitle = nullptr, *lblVisit = nullptr, *lblRefDate = nullptr, *lblDictator = nullptr,
               *lblCosigner = nullptr, *lblDischarge = nullptr;
    ui::TButton* cmdChange = nullptr;
    ui::TRichEdit* memNewSumm = nullptr;
    ui::TRichEdit* memVOKShow = nullptr;
    ui::TTimer* timAutoSave = nullptr;

    ui::TMainMenu* mnuDCSumm = nullptr;
    // The views and the tree's folding, on the tree and the list label.
    ui::TPopupMenu* popSummList = nullptr;
    // The text popup of the summary shown and the one being written.
    ui::TPopupMenu* popSummMemo = nullptr;
    ui::TMenuItem *popSummMemoCut = nullptr, *popSummMemoCopy = nullptr, *popSummMemoPaste = nullptr,
                  *popSummMemoReformat = nullptr, *popSummMemoFind = nullptr, *popSummMemoReplace = nullptr,
                  *popSummMemoSpellSep = nullptr, *popSummMemoSpell = nullptr, *popSummMemoGrammar = nullptr,
                  *popSummMemoPreview = nullptr, *popSummMemoInsTemplate = nullptr, *popSummMemoTemplate = nullptr;
    ui::TFindDialog* dlgFindText = nullptr;
    ui::TReplaceDialog* dlgReplaceText = nullptr;
    // The template editors, by the user's rights.
    ui::TMenuItem *mnuOptions = nullptr, *mnuEditTemplates = nullptr, *mnuNewTemplate = nullptr,
                  *mnuEditSharedTemplates = nullptr, *mnuNewSharedTemplate = nullptr, *mnuEditDialgFields = nullptr;
    ui::TMenuItem *popSummListExpandSelected = nullptr, *popSummListExpandAll = nullptr,
                  *popSummListCollapseSelected = nullptr, *popSummListCollapseAll = nullptr;
    ui::TMenuItem *mnuView = nullptr, *mnuViewChart = nullptr, *mnuViewInformation = nullptr, *mnuActVOK = nullptr;
    ui::TMenuItem *mnuChartCover = nullptr, *mnuChartProbs = nullptr, *mnuChartMeds = nullptr, *mnuChartOrders = nullptr,
                  *mnuChartNotes = nullptr, *mnuChartCslts = nullptr, *mnuChartSurgery = nullptr,
                  *mnuChartDCSumm = nullptr, *mnuChartLabs = nullptr, *mnuChartReports = nullptr;
    ui::TMenuItem *mnuViewDemo = nullptr, *mnuViewVisits = nullptr, *mnuViewPrimaryCare = nullptr,
                  *mnuViewMyTarvolin = nullptr, *mnuInsurance = nullptr, *mnuViewFlags = nullptr,
                  *mnuViewRemoteData = nullptr, *mnuViewReminders = nullptr, *mnuViewPostings = nullptr;
    ui::TMenuItem *mnuViewAll = nullptr, *mnuViewUnsigned = nullptr, *mnuViewUncosigned = nullptr,
                  *mnuViewByAuthor = nullptr, *mnuViewByDate = nullptr, *mnuViewCustom = nullptr,
                  *mnuViewSaveAsDefault = nullptr, *mnuViewReturntoDefault = nullptr, *mnuViewDetail = nullptr,
                  *mnuIconLegend = nullptr;
    ui::TMenuItem *mnuAction = nullptr, *mnuActNew = nullptr, *mnuActAddend = nullptr, *mnuActEdit = nullptr,
                  *mnuActChange = nullptr, *mnuActLoadBoiler = nullptr, *mnuActSignList = nullptr,
                  *mnuActDelete = nullptr, *mnuActSave = nullptr, *mnuActSign = nullptr,
                  *mnuActIdentifyAddlSigners = nullptr;

private:
    void BuildControls();
    void BuildMenus();
    void BuildPasteTracking();
    void BuildTextMenu();
    void BuildOptionsMenu();
    ui::TCustomEdit* ClipboardTarget() const;
    ui::TCustomRichEdit* FindTarget() const;
    void ShowFindDialog(bool Replace);
    void CloseFindDialogs();
    // Spelling or grammar of the summary being written, saved before and after.
    void CheckSummText(bool Grammar);
    void Guarded(const std::function<void()>& Handler);
    void FillListView(ui::TTreeNode* Node);
    void SizeListColumns();
    void UpdateTreeView(rtl::TStringList* DocList);
    void DisplaySumm(int Index);
    void ShowWriting(bool Writing);
    bool Writing() const;
    // While writing, the tree is narrowed so that the editor keeps its narrowest width.
    void KeepEditorWidth();
    void ClearEditControls();
    void LoadForEdit(bool PreserveValues);
    bool LockSumm(int64_t AnIEN);
    void InsertAddendum();
    void InsertTopNode(const std::string& TopLine, const std::string& Line, int Image);
    void ReloadAndSelect(const std::string& ID);
    void RemoveVOKFromChanges(int64_t IEN);
    // The checks before any signature: text on the host and a clean last save.
    bool SignChecksPass(int64_t IEN, bool WarningIcon);
    void StartAutoSave();

    int FEditingIndex = -1;
    ui::TCustomEdit* FEditCtrl = nullptr;  // the box the text popup was opened on
    bool FChanged = false;
    bool FSilent = false;
    bool FConfirmed = false;
    bool FDeleted = false;
    bool FShowAdmissions = false;
    int FVerifySummTitle = 0;  // 0 not read yet, 1 no, 2 yes
    double FDischargeDate = 0;
    TEditDCSummRec FEditDCSumm;
    TDNXContext FCurrentContext;
    TDNXContext FDefaultContext;
    std::unique_ptr<rtl::TStringList> FDocList;
    std::string FLastSummID;
    int FColumnImages[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::unique_ptr<TVOKData> uVOKEdit;
    std::unique_ptr<TVOKData> uVOKShow;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmDCSumm* frmDCSumm;

}  // namespace zelt
