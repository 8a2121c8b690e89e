// The surgery page: the patient's surgery cases as a tree in the view the user chose (saved per
// user), each case with its reports and their addenda, and on the right the chosen report's text
// or details with its encounter below.
#pragma once

#include <memory>
#include <string>

#include "chart/fPage.h"
#include "surgery/rSurgery.h"

namespace ui {
class TFindDialog;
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

class TCopyPasteDetails;
class TfrmDrawers;
class TQBListBox;
class TQBSplitter;
class TQBTreeView;
class TQZ508ImageListLabeler;
class TQZ508StaticText;
class TVOKData;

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

    const TSurgCaseContext& CurrentContext() const { return FCurrentContext; }
    const TSurgCaseContext& DefaultContext() const { return FDefaultContext; }
    int ViewContext() const { return FViewContext; }
    const rtl::TStringList& CaseList() const { return *FCaseList; }

    TQZ508StaticText* lblCases;
    TQBTreeView* tvSurgery;
    TQBListBox* lstNotes;
    ui::TSplitter* splDrawers;
    TfrmDrawers* frmDrawers;
    ui::TPanel* pnlRead;
    TQZ508StaticText* lblTitle;
    ui::TRichEdit* memSurgery;
    TCopyPasteDetails* ReadOnlyMonitor;
    TQBSplitter* sptVert;
    ui::TRichEdit* memVOKShow;
    TQZ508ImageListLabeler* imgLblSurgery;
    ui::TMainMenu* mnuSurgery;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation, *mnuViewAll, *mnuViewUnsigned, *mnuViewUncosigned,
        *mnuViewBySurgeon, *mnuViewByDate, *mnuViewCustom, *mnuViewSaveAsDefault, *mnuViewReturntoDefault,
        *mnuViewDetail, *mnuIconLegend;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes, *mnuChartCslts,
        *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance, *mnuViewFlags,
        *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TPopupMenu* popNoteList;
    ui::TMenuItem *popNoteListAll, *popNoteListSigned, *popNoteListUnsigned, *popNoteListUncosigned,
        *popNoteListBySurgeon, *popNoteListByDate, *popNoteListCustom, *popNoteListExpandSelected,
        *popNoteListExpandAll, *popNoteListCollapseSelected, *popNoteListCollapseAll, *popNoteListSep;
    ui::TFindDialog* dlgFindText;
    // The text popup of the report read: the clipboard, find, and a new template from the selection.
    ui::TPopupMenu* popNoteMemo;
    ui::TMenuItem *popNoteMemoCopy, *popNoteMemoFind, *popNoteMemoAddTemplate;
    void popNoteMemoPopup();
    void ShowFindDialog();

private:
    void BuildControls();
    void BuildMenus();
    void BuildTextMenu();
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
    bool uChanging = false;  // the page changes the tree itself; its change handler waits
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmSurgery* frmSurgery;

}  // namespace zelt
