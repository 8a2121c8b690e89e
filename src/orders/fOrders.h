// The orders page: the patient's orders in the current view, drawn as a grid under a header of
// ten columns, with the view's sheets and the write-orders list on the left.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/fPage.h"
#include "orders/rOrders.h"
#include "platform/ui/HeaderControl.h"
#include "session/rMisc.h"

namespace ui {
class TButton;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TSplitter;
}  // namespace ui

namespace zelt {

class TCaptionListBox;
class TQBListBox;

// The order list's header, whose widths the user's saved sizes keep.
class TOrdersHeader : public ui::THeaderControl, public IHeaderSections {
public:
    using ui::THeaderControl::THeaderControl;
    int SectionCount() const override { return Sections()->Count(); }
    int SectionWidth(int Index) const override { return Sections()->Items(Index)->Width(); }
    void SetSectionWidth(int Index, int Width) override { Sections()->Items(Index)->SetWidth(Width); }
    int SectionLeft(int Index) const override { return Sections()->Items(Index)->Left(); }
};

class TfrmOrders : public TfrmHSplit, public IEvtColWidthHolder {
public:
    explicit TfrmOrders(rtl::TComponent* AOwner);
    ~TfrmOrders() override;

    bool AllowContextChange(std::string& WhyNot) override;
    void ClearPtData() override;
    void RequestPrint() override;
    void DisplayPage() override;
    void NotifyOrder(int OrderAction, TOrder* AnOrder) override;
    void SetFontSize(int NewFontSize) override;
    ui::TMainMenu* PageMenu() const override { return mnuOrders; }

    void RefreshOrderList(bool FromServer, const std::string& APtEvtID = "");
    void RedrawOrderList();
    void SynchListToOrders();
    void PositionTopOrder(int DGroup);
    void SaveSignOrders();
    void SetCannedView(int NewFilter, int NewDGroup, const std::string& AViewName, bool AnAlertSort,
                       int ADaysBack = 0);
    void SetOrderView(int NewFilter, int NewDGroup, const std::string& AViewName, bool AnAlertSort,
                      int ADaysBack = 0);
    bool CanChangeOrderView();
    void UseDefaultSort();
    void InitOrderSheets();
    // Selecting a sheet: its view becomes current, with its write list and orders; an event sheet
    // left or shown with no orders is offered for cancellation.
    void lstSheetsClick(rtl::TObject* Sender = nullptr);
    // lstSheetsClick without the question about an empty event shown.
    void ClickLstSheet();
    void InitOrderSheetsForEvtDelay();
    void DfltViewForEvtDelay();
    // Builds the sheets with the default view and shows the one named AnItem (sheet 0 when none is).
    void InitOrderSheets2(const std::string& AnItem = "");
    void RefreshToFirstItem();
    // The release event IEN of the sheet; '' beyond the list.
    std::string GetEvtIFN(int AnIndex);
    // A click on the write-orders list: the item opens through the order-entry controller.
    void lstWriteClick(rtl::TObject* Sender = nullptr);
    // Starts one write-list item for an event (the current view's when AEvent has no type); a
    // default dialog that does not start takes its new event's sheet away again.
    bool PlaceOrderForDefaultDialog(const std::string& ADlgInfo, bool IsDefaultDialog, const TOrderDelayEvent& AEvent);
    // True when the patient event has occurred: the user is warned, its pending orders are
    // ungrouped and, unless signing, the tab goes back to the current view.
    bool PtEvtCompleted(int APtEvtID, const std::string& APtEvtName, bool Signing = false, bool FromMeds = false);
    // Drops from Changes the orders written for the patient event (its parent's, when it has one).
    void ChangesUpdate(const std::string& APtEvtID);
    // The pending orders of the change group are no longer grouped.
    void GroupChangesUpdate(const std::string& GrpName);
    // Fits the columns to the pane; the main window calls it after a maximise or restore.
    void mnuOptimizeFieldsClick(rtl::TObject* Sender = nullptr);
    // "Return to Default View".
    void mnuViewDfltShowClick(rtl::TObject* Sender = nullptr);

    // The View menu.
    void mnuViewActiveClick(rtl::TObject* Sender = nullptr);
    void mnuViewCurrentClick(rtl::TObject* Sender = nullptr);
    void mnuViewExpiringClick(rtl::TObject* Sender = nullptr);
    void mnuViewExpiredClick(rtl::TObject* Sender = nullptr);
    void mnuViewUnsignedClick(rtl::TObject* Sender = nullptr);
    void mnuViewCustomClick(rtl::TObject* Sender = nullptr);
    void mnuViewDfltSaveClick(rtl::TObject* Sender = nullptr);
    void EventRealeasedOrder1Click(rtl::TObject* Sender = nullptr);
    void mnuViewDetailClick(rtl::TObject* Sender = nullptr);
    void mnuViewResultClick(rtl::TObject* Sender = nullptr);
    void mnuViewResultsHistoryClick(rtl::TObject* Sender = nullptr);
    void mnuViewInformationClick(rtl::TObject* Sender = nullptr);
    // Clears the alert's text beside the view while alerts are processed.
    void OrderViewReset();
    // The question "Save as Default View..." asks about the current view.
    std::string DefaultViewQuestion() const;

    // Alerts about orders: the view for the current alert, its orders highlighted, its follow-up.
    void ProcessNotifications();
    // Sets the view with the alert sort and highlights the order numbered OrderNo (every numbered
    // order without one); deletes the alert when none ends highlighted. True when it deleted it.
    bool ViewAlertedOrders(const std::string& OrderNo, int Status, const std::string& DispGrp, bool BySvc,
                           bool InvDate, const std::string& Title, int DaysBack = 0);

    // The event-release dialog's part in "Auto DC/Release Event Orders": fills the view with the
    // chosen event's name, group and patient event and answers true on OK. Unset, the dialog
    // itself is shown; a test may stand in for it.
    static std::function<bool(TOrderView& View)> SelectEvtReleasedOrders;

    ui::TMainMenu* mnuOrders;
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes, *mnuChartCslts,
        *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin, *mnuInsurance,
        *mnuViewFlags, *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TMenuItem *mnuViewActive, *mnuViewCurrent, *EventRealeasedOrder1, *mnuViewExpiring, *mnuViewUnsigned,
        *mnuViewExpired, *mnuViewCustom, *mnuViewDfltSave, *mnuViewDfltShow, *mnuViewDetail, *mnuViewResult,
        *mnuViewResultsHistory;
    ui::TMenuItem *popOrderDetail, *popOrderResult, *popResultsHistory;

    // The Action and Options menus and the popup's action items (fOrdersActions.cpp).
    ui::TMenuItem *mnuAct, *mnuActChange, *mnuActCopy, *mnuActDC, *mnuActRel, *mnuActChgEvnt, *mnuActHold,
        *mnuActUnhold, *mnuActRenew, *mnuActAlert, *mnuActComplete, *mnuActFlag, *mnuActUnflag, *mnuActVerify,
        *mnuActChartRev, *mnuActRelease, *mnuActOnChart, *mnuActSign, *mnuActOneStep;
    ui::TMenuItem *popOrderChange, *popOrderRel, *mnuChgEvnt, *popOrderCopy, *popOrderDC, *popOrderRenew,
        *sepOrderVerify, *popOrderVerify, *popOrderChartRev, *popOrderSign;
    ui::TMenuItem *mnuOpt, *mnuOptSaveQuick, *mnuOptEditCommon;

    // True, after ErrMsg is shown, when no order is highlighted.
    bool NoneSelected(const std::string& ErrMsg);
    // Deselects each highlighted order the action may not be taken on, telling the user why.
    void ValidateSelected(const std::string& AnAction, const std::string& WarningMsg, const std::string& WarningTitle);
    TOrderRefs MakeSelectedList() const;
    void RemoveSelectedFromChanges(const TOrderRefs& AList);
    // True when the highlighted orders' statuses changed on the host; the patient is refreshed.
    bool CheckOrderStatus();
    void ActivateDeactiveRenew();
    // The menus by ordering role and rights, set on the page's first display.
    void SetActionMenusByRole();
    // The main window's File > Refresh; set by the main window.
    static std::function<void()> RefreshPatient;

    void mnuActChangeClick(rtl::TObject* Sender = nullptr);
    void mnuActCopyClick(rtl::TObject* Sender = nullptr);
    void mnuActDCClick(rtl::TObject* Sender = nullptr);
    void mnuActChgEvntClick(rtl::TObject* Sender = nullptr);
    void mnuActHoldClick(rtl::TObject* Sender = nullptr);
    void mnuActUnholdClick(rtl::TObject* Sender = nullptr);
    void mnuActRenewClick(rtl::TObject* Sender = nullptr);
    void mnuActAlertClick(rtl::TObject* Sender = nullptr);
    void mnuActCompleteClick(rtl::TObject* Sender = nullptr);
    void mnuActFlagClick(rtl::TObject* Sender = nullptr);
    void mnuActUnflagClick(rtl::TObject* Sender = nullptr);
    void mnuActVerifyClick(rtl::TObject* Sender = nullptr);
    void mnuActChartRevClick(rtl::TObject* Sender = nullptr);
    void mnuActReleaseClick(rtl::TObject* Sender = nullptr);
    void mnuActRelClick(rtl::TObject* Sender = nullptr);
    void mnuActOnChartClick(rtl::TObject* Sender = nullptr);
    void mnuActSignClick(rtl::TObject* Sender = nullptr);
    void mnuActOneStepClick(rtl::TObject* Sender = nullptr);
    void mnuOptSaveQuickClick(rtl::TObject* Sender = nullptr);
    void mnuOptEditCommonClick(rtl::TObject* Sender = nullptr);

    // "Write Delayed Orders" and the event sheet it prepares (fOrdersDelayed.cpp).
    void btnDelayedOrderClick(rtl::TObject* Sender = nullptr);
    void ResetOrderPage(const TOrderDelayEvent& AnEvent, rtl::TStringList& ADlgLst, bool IsRealeaseNow);
    // Places the event's default dialogs; true when the last one placed was a default dialog.
    bool DisplayDefaultDlgList(TQBListBox* ADest, const rtl::TStringList& ADlgList);
    // The order menu's word that the current sheet's event has occurred.
    void UMEventOccur();
    void WndProc(ui::TMessage& Message) override;
    // The active-orders copy dialog for the sheet's view and the event (a test may set another).
    static std::function<void(TOrderView& View, TOrderDelayEvent& Event)> CopyActiveOrdersToEvent;

    int EvtColWidth() const override { return FEvtColWidth; }
    void SetEvtColWidth(int Value) override { FEvtColWidth = Value; }

    // The texts the grid shows and speaks.
    std::string CellText(int Index, int Column) const;
    std::string GetPlainText(int Index) const;
    static std::string GetStartStopText(const std::string& StartTime, const std::string& StopTime);
    // The current view's orders, owned by the page.
    const TOrderList& OrderList() const { return uOrderList; }
    TOrder* OrderOfItem(int Index) const;

    ui::TLabel* lblView;
    TQBListBox* lstSheets;
    ui::TSplitter* sptVert;
    ui::TButton* btnDelayedOrder;
    ui::TLabel* lblWrite;
    TQBListBox* lstWrite;
    ui::TLabel* lblOrders;
    ui::TImage* imgHide;
    TOrdersHeader* hdrOrders;
    TCaptionListBox* lstOrders;
    ui::TPopupMenu* popOrder;
    ui::TMenuItem* popOrderAdjust;  // "Adjust Column Size", hidden

    bool OrderListClickProcessing = false;
    int FDfltSort = 0;
    TOrderView* FCurrentView = nullptr;  // a sheet's view, not owned here
    bool FCompress = false;
    bool FFromDCRelease = false;
    bool FNewEvent = false;
    bool FAskForCancel = true;
    bool FNeedShowModal = false;
    TOrderView* FOrderViewForActiveOrders = nullptr;
    TOrderDelayEvent FEventForCopyActiveOrders;
    std::string FEventDefaultOrder;
    bool FIsDefaultDlg = false;
    int FHighlightFromMedsTab = 0;
    bool FCalledFromWDO = false;
    rtl::TStringList FEvtOrderList;
    int FEvtColWidth = 0;
    bool FRightAfterWriteOrderBox = false;
    bool FDontCheck = false;
    std::string FParentComplexOrderID;
    bool FHighContrast2Mode = false;

private:
    void BuildViewMenu();
    void BuildActionMenu();
    // The user's unsigned-order alerts and the follow-up; the other three when AllAlerts.
    void UpdateOrderAlerts(bool AllAlerts = true);
    void NotifyOrdersSigned(bool EvenIfTimedOut = false);
    bool FActionMenusSet = false;
    void ShowOrderResults(bool History);
    // Runs a menu's handler; an error it raises is shown and ends the handler only.
    void Guarded(const std::function<void()>& Handler);
    void ClearSheets();
    void LoadOrdinaryWriteList();
    bool StartWriteItem(const std::string& AnItemID, const TOrderDelayEvent& AnEvent, int ARefNum);
    // PtEvtCompleted for the current view's patient event, when it has one.
    bool CurrentEventOccurred();
    void AddToListBox(const TOrderList& Source);
    void CompressEventSection();
    void ExpandEventSection();
    bool EventColumnShown() const;
    void FetchFrom(const TOrder* AnOrder);
    void DiscontinueForDialog(TOrder* AnOrder);
    int ItemOfID(const std::string& ID) const;
    std::string CellTextOf(const TOrder* AnOrder, const TOrder* Above, int Column) const;
    std::string PlainTextOf(const TOrder* AnOrder, const TOrder* Above) const;

    void lstOrdersDrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    void lstOrdersMeasureItem(int Index, int& Height);
    void hdrOrdersSectionResize();
    void hdrOrdersMouseDown();
    void hdrOrdersMouseUp();
    void pnlRightResize();
    void sptVertMoved();

    TOrderList uOrderList;
    TOrderRefs uEvtDCList;
    TOrderRefs uEvtRLList;
    std::vector<int> origWidths;
    // the views of the sheets, in the sheets' order
    std::vector<std::unique_ptr<TOrderView>> FSheetViews;
    // flag reasons read while measuring, for the grid to draw
    std::map<std::string, std::string> FFlagReasons;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmOrders* frmOrders;

}  // namespace zelt
