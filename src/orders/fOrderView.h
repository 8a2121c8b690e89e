// "Custom Order View": the order status and the service or section whose orders the orders page
// lists, an optional period in which they were placed, their order and their grouping.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TPanel;
class TSplitter;
class TTreeNode;
class TTreeView;
}  // namespace ui

namespace zelt {

class TQBDateBox;

class TfrmOrderView : public TfrmAutoSz {
public:
    explicit TfrmOrderView(rtl::TComponent* AOwner);

    // Takes the view's group, filter, sort and period and shows them.
    void TakeView(const TOrderView& AView);
    void UpdateViewName();

    ui::TPanel* pnlView;
    ui::TLabel* lblView;
    ui::TPanel* pnlFilter;
    ui::TLabel* lblFilter;
    ui::TTreeView* trFilters;
    ui::TSplitter* Splitter1;
    ui::TPanel* pnlService;
    ui::TLabel* lblService;
    ui::TTreeView* treService;
    ui::TPanel* pnlBottom;
    ui::TCheckBox* chkDateRange;
    ui::TGroupBox* grpDates;
    ui::TLabel* lblFrom;
    TQBDateBox* calFrom;
    ui::TLabel* lblThru;
    TQBDateBox* calThru;
    ui::TCheckBox* chkInvChrono;
    ui::TCheckBox* chkByService;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool FChanged = false;
    int FDGroup = 0;
    std::string FDGroupName;
    int FFilter = 0;
    std::string FFilterName;
    bool FInvChrono = true;
    bool FByService = true;
    double FTimeFrom = 0;
    double FTimeThru = 0;

private:
    void BuildTree(ui::TTreeView* Tree, const rtl::TStrings* Lines, const std::string& Parent, ui::TTreeNode* Node);
    void treServiceClick();
    void trFiltersClick();
    void chkDateRangeClick();
    void cmdOKClick();
    void FormResize();

    bool FSyncing = false;  // the controls take the view: their own handling rests
};

// Shows the dialog for the view and writes the result back; OrderView.Changed tells whether the
// user pressed OK.
void SelectOrderView(TOrderView& OrderView);

}  // namespace zelt
