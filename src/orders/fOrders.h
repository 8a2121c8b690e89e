// The orders page: the patient's orders in the current view, drawn as a grid under a header of
// ten columns, with the view's sheets and the write-orders list on the left.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/fPage.h"
#include "orders/rOrders.h"
#include "platform/ui/HeaderControl.h"
#include "session/rMisc.h"

namespace ui {
class TButton;
class TImage;
class TLabel;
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
    void DisplayPage() override;
    void NotifyOrder(int OrderAction, TOrder* AnOrder) override;
    void SetFontSize(int NewFontSize) override;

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
    // Fits the columns to the pane; the main window calls it after a maximise or restore.
    void mnuOptimizeFieldsClick(rtl::TObject* Sender = nullptr);
    // "Return to Default View".
    void mnuViewDfltShowClick(rtl::TObject* Sender = nullptr);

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
    void ClearSheets();
    void AddToListBox(const TOrderList& Source);
    void CompressEventSection();
    void ExpandEventSection();
    bool EventColumnShown() const;
    int WrappedHeight(int Column, const std::string& Text);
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
