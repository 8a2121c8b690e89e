// The "List Signed Notes by Date Range" dialog.
#pragma once

#include <string>

#include "controls/QBDtTm.h"
#include "documents/uDNX.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// What SelectNoteDateRange answers; Changed only after OK. The texts stay as typed ("TODAY").
struct TNoteDateRange {
    bool Changed = false;
    std::string BeginDate{};
    std::string EndDate{};
    double WQBeginDate = 0;
    double WQEndDate = 0;
    bool Ascending = false;  // oldest first
};

class TfrmNotesByDate : public TfrmBase508Form {
public:
    explicit TfrmNotesByDate(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblBeginDate;
    TQBDateBox* calBeginDate;
    ui::TLabel* lblEndDate;
    TQBDateBox* calEndDate;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    TNoteDateRange FRange;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

void SelectNoteDateRange(int FontSize, const TDNXContext& CurrentContext, TNoteDateRange& NoteDateRange);

}  // namespace zelt
