// The medications page: the patient's outpatient, outside and inpatient medications in three
// owner-drawn lists, each row with the pending action of an order written or acted on since the
// patient was chosen; details and administration history of a medication, the server's sort
// views, and the order actions started from the page's menus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chart/fPage.h"
#include "meds/rMeds.h"
#include "orders/rOrders.h"
#include "platform/ui/HeaderControl.h"
#include "session/rMisc.h"

namespace ui {
class TMainMenu;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionListBox;
class TOrder;

// A medication list's header, whose column widths the user's saved sizes keep.
class TMedsHeader : public ui::THeaderControl, public IHeaderSections {
public:
    using ui::THeaderControl::THeaderControl;
    int SectionCount() const override { return Sections()->Count(); }
    int SectionWidth(int Index) const override { return Sections()->Items(Index)->Width(); }
    void SetSectionWidth(int Index, int Width) override { Sections()->Items(Index)->SetWidth(Width); }
    int SectionLeft(int Index) const override { return Sections()->Items(Index)->Left(); }
};

// A child order of a complex order met while checking a selection.
class TChildOD : public rtl::TObject {
public:
    std::string ChildID;
    std::string ParentID;
};

// One column of a medication row: its text and, in the medication column only, the part of the
// instructions after their break.
struct TMedColumn {
    std::string Text;
    std::string Detail;
};

class TfrmMeds : public TfrmPage {
public:
    explicit TfrmMeds(rtl::TComponent* AOwner);
    ~TfrmMeds() override;

    void ClearPtData() override;
    void DisplayPage() override;
    void NotifyOrder(int OrderAction, TOrder* AnOrder) override;
    void SetFontSize(int NewFontSize) override;
    ui::TMainMenu* PageMenu() const override { return mnuMeds; }

    // Without saved split sizes: the lower area takes half the page, the inpatient area half of
    // that, and both are saved for the user.
    void InitfMedsSize();
    // Reloads the three lists in the current sort view; skipped after an inactivity timeout.
    void RefreshMedLists();
    // Adjust Field Size: the columns in sixteenths of the top area's width.
    void mnuOptimizeFieldsClick(rtl::TObject* Sender = nullptr);
    // Puts the inpatient list on top for an inpatient, the outpatient list otherwise.
    void ArrangeLists();

    void mnuViewDetailClick(rtl::TObject* Sender = nullptr);
    void mnuViewHistoryClick(rtl::TObject* Sender = nullptr);
    void mnuViewInformationClick(rtl::TObject* Sender = nullptr);
    // The sort items: their Tag is the view.
    void mnuViewSortClick(rtl::TObject* Sender);

    // The order actions (fMedsActions.cpp).
    void mnuActNewClick(rtl::TObject* Sender = nullptr);
    void mnuActChangeClick(rtl::TObject* Sender = nullptr);
    void mnuActDCClick(rtl::TObject* Sender = nullptr);
    void mnuActHoldClick(rtl::TObject* Sender = nullptr);
    void mnuActUnholdClick(rtl::TObject* Sender = nullptr);
    void mnuActRenewClick(rtl::TObject* Sender = nullptr);
    void mnuActCopyClick(rtl::TObject* Sender = nullptr);
    void mnuActTransferClick(rtl::TObject* Sender = nullptr);
    void mnuActRefillClick(rtl::TObject* Sender = nullptr);
    void mnuActOneStepClick(rtl::TObject* Sender = nullptr);
    // Opening the Action menu: the transfer item names where the selection goes.
    void mnuActClick(rtl::TObject* Sender = nullptr);
    // Deselects each selected row whose current order the action may not be taken on, telling
    // the user why.
    void ValidateSelected(int Tag, const std::string& Action, const std::string& WarningMsg,
                          const std::string& WarningTitle);
    // The current orders of the selected rows, fetched, each once; a transfer ("Transfer")
    // refuses clinic orders.
    void MakeSelectedOrders(int Tag, TOrderList& Owned, TOrderRefs& Refs, const std::string& AnAction = "");

    // By a list's Tag (1 outpatient, 2 inpatient, 3 outside).
    TCaptionListBox* ListOfTag(int Tag) const;
    TMedsHeader* HeaderOfTag(int Tag) const;
    TMedList& RecordsOfTag(int Tag);
    rtl::TStringList& PharmacyOrdersOfTag(int Tag);
    // The list an order of that display group belongs in; 0 for none.
    int TagOfDGroup(int DGroup);
    // The record behind a row of a list.
    TMedListRec* RecordOf(int Tag, int Index) const;
    // The pending value (code ^ new ID ^ new text ^ new location) of the record's order, or ''.
    std::string PendingOf(const TMedListRec& Med) const;
    std::vector<TMedColumn> RowColumns(int Tag, int Index);
    std::string RowPlainText(int Tag, int Index);
    // Selects nothing in the other two lists.
    void ClearOtherSelections(int Tag);
    // The first of outpatient, inpatient, outside that has a selection; 0 after telling the user
    // that nothing is selected.
    int SelectedTag();
    // The page's look: the lists are measured again after their columns or fonts changed.
    void RemeasureList(int Tag);

    ui::TMainMenu* mnuMeds;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes, *mnuChartCslts,
        *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance,
        *mnuViewFlags, *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TMenuItem *mnuViewDetail, *mnuViewHistory, *mnuViewSort1, *mnuViewSort2, *mnuViewSort3;
    ui::TMenuItem *mnuAct, *mnuActNew, *mnuActChange, *mnuActDC, *mnuActUnhold, *mnuActHold, *mnuActRenew,
        *mnuActCopy, *mnuActTransfer, *mnuActRefill, *mnuActOneStep;
    ui::TPopupMenu* popMed;
    ui::TMenuItem *popMedDetails, *popMedHistory, *popMedChange, *popMedDC, *popMedRefill, *popMedRenew, *popMedNew;

    ui::TPanel* pnlView;
    ui::TStaticText* txtView;
    ui::TPanel* pnlTop;     // the upper list: outpatient, or inpatient for an inpatient
    ui::TSplitter* splitTop;
    ui::TPanel* pnlBottom;  // outside medications over the lower list
    ui::TPanel* pnlNonQZ;
    ui::TSplitter* splitBottom;
    ui::TPanel* pnlMedIn;   // the lower list: inpatient, or outpatient for an inpatient
    TMedsHeader *hdrMedsOut, *hdrMedsIn, *hdrMedsNonQZ;
    TCaptionListBox *lstMedsOut, *lstMedsIn, *lstMedsNonQZ;

    // Set while an action walks the selection: a list leaving the focus keeps its selection.
    bool FIterating = false;
    // Set while a copy or transfer started here runs: the orders page then leaves its event
    // sheets alone.
    bool FActionOnMedsTab = false;
    // The complex order to renew whole, set by the complex-order check.
    std::string ParentComplexOrderID;
    int SortView = 0;

    TMedList uMedListIn, uMedListOut, uMedListNonQZ;
    // order number = code ^ new order ID ^ new text ^ new location
    rtl::TStringList uPendingChanges;
    // "O RX", "I RX", "UD RX", "IV RX", "TPN", "YQ RX", "C RX"
    int uDGrp[7] = {};
    // PharmID ^ OrderID per row
    rtl::TStringList uPharmacyOrdersIn, uPharmacyOrdersOut, uNonQZOrdersOut;
    // child order IDs with their TChildOD, owned here
    rtl::TStringList ChildODList;

private:
    void BuildMenus();
    void MakeList(int Tag, ui::TPanel* Parent, TMedsHeader*& Header, TCaptionListBox*& List, const char* HeaderName,
                  const char* ListName, const std::string& Caption);
    void ClearChildODs();
    void FitToParent();
    void MeasureRow(int Tag, int Index, int& Height);
    void DrawRow(int Tag, int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    void HeaderMouseDown(int Tag);
    void HeaderMouseUp(int Tag);
    void HeaderResized(int Tag);
    // The pending line of an order: the last whose new ID is ID, else the last named by its number.
    int PendingIndexOf(const std::string& ID) const;
    int ActionListTag();
    void EndAction(int Tag);
    void ActionSucceeded(int Tag);
    void RunHeldAction(int Tag, const std::string& Action, const std::string& WarningMsg,
                       const std::string& WarningTitle, const std::function<bool(TOrderRefs&)>& Execute,
                       bool AddToChanges);
    void CopyOrTransfer(bool Transfer, rtl::TObject* Sender);
    std::vector<int> FSavedWidths;
    int FFittedWidth = -1, FFittedHeight = -1;
    bool FMenusSet = false;
};

// The word a row shows for a pending action code ("XX" and any other change: "Change").
std::string PendingActionText(const std::string& Code);
// The columns of a row for its record and the pending value of its order (code ^ new ID ^ new
// text ^ new location; empty for none). A "Suspended" status is kept as "Active/Susp".
std::vector<TMedColumn> MedRowColumns(TMedListRec& Med, const std::string& Pending, int ColumnCount);
// The row as read aloud: "caption: text detail" of every column with something to say.
std::string MedPlainText(const std::vector<TMedColumn>& Columns, const std::vector<std::string>& Captions);

extern TfrmMeds* frmMeds;
// The main font size before the last font change.
extern int oldFont;

}  // namespace zelt
