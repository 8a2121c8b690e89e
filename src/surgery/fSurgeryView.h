// "List Selected Cases": the surgery tab's view, with its dates, maximum, grouping and order.
#pragma once

#include <string>

#include "controls/QBDtTm.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "surgery/rSurgery.h"

namespace zelt {

class TQBComboBox;

class TfrmSurgeryView : public TfrmBase508Form {
public:
    explicit TfrmSurgeryView(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblBeginDate;
    TQBDateBox* calBeginDate;
    ui::TLabel* lblEndDate;
    TQBDateBox* calEndDate;
    ui::TLabel* lblMaxDocs;
    ui::TEdit* edtMaxDocs;
    ui::TGroupBox* grpTreeView;
    ui::TLabel* lblGroupBy;
    TQBComboBox* cboGroupBy;
    ui::TRadioGroup* radTreeSort;
    ui::TButton* cmdClear;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    // What OK confirmed; empty until then.
    TSurgCaseContext FSurgeryContext;

    void cmdOKClick();
    void cmdCancelClick();
    void cmdClearClick();
};

// Opens the dialog on CurrentContext (or, without ShowForm, confirms it at once). True on OK, with
// the view in SurgeryContext; its Status is left as it was.
bool SelectSurgeryView(int FontSize, bool ShowForm, const TSurgCaseContext& CurrentContext,
                       TSurgCaseContext& SurgeryContext);

}  // namespace zelt
