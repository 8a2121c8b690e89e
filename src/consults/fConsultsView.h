// The "List Selected Consults" dialog: dates, service, statuses, grouping and order at once.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "controls/QBDtTm.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
// Declares the dialog that asks for a consult list filter, with SelectConsultsView as the way to
// run it. The controls and result fields are public because that function, which is no member,
// fills and reads them.
class TPopupMenu;
class TMenuItem;
}

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TQBTreeView;
class TServicePicker;

class TfrmConsultsView : public TfrmBase508Form {
public:
    explicit TfrmConsultsView(rtl::TComponent* AOwner);
    ~TfrmConsultsView() override;

    ui::TPanel* pnlBase;
    ui::TLabel* lblBeginDate;
    TQBDateBox* calBeginDate;
    ui::TLabel* lblEndDate;
    TQBDateBox* calEndDate;
    ui::TGroupBox* grpService;
    TQBComboBox* cboService;
    TQBTreeView* treService;
    ui::TLabel* lblStatus;
    TQBListBox* lstStatus;
    ui::TPopupMenu* popStatus;
    ui::TMenuItem* mnuSelectNone;
    ui::TLabel* lblGrouping;
    TQBComboBox* cboGroupBy;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    // Created in the constructor and deleted in the destructor, so no one else may delete it.
    TServicePicker* Picker = nullptr;

    // The results from here on are written by cmdOKClick alone and keep these initial values after
    // Cancel.
    bool FChanged = false;
    std::string FBeginDate, FEndDate, FService, FServiceName, FStatus, FStatusName, FGroupBy;
    bool FAscending = false;
    bool FConsultUser = false;

    void cmdOKClick();
    void mnuSelectNoneClick();
};

bool SelectConsultsView(int FontSize, const TSelectContext& CurrentContext, TSelectContext& SelectContext);

}  // namespace zelt
