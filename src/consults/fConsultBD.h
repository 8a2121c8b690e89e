// The "List Consults by Date Range" dialog.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "controls/QBDtTm.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// What SelectConsultDateRange answers; Changed only after OK. The texts stay as typed ("TODAY").
struct TConsultDateRange {
    bool Changed = false;
    std::string BeginDate;
    std::string EndDate;
    bool Ascending = false;
};

class TfrmConsultsByDate : public TfrmBase508Form {
public:
    explicit TfrmConsultsByDate(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblBeginDate;
    TQBDateBox* calBeginDate;
    ui::TLabel* lblEndDate;
    TQBDateBox* calEndDate;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool FChanged = false;
    std::string FBeginDate;
    std::string FEndDate;
    bool FAscending = false;

    void cmdOKClick();
};

bool SelectConsultDateRange(int FontSize, const TSelectContext& CurrentContext, TConsultDateRange& ConsultDateRange);

// The shared date check of the date range and custom views: "" when both texts are good, else the
// refusal. Empty texts count as 0 only when AllowEmpty; a text the host reads as 0 or less never
// passes.
bool ValidConsultDates(const std::string& BeginText, const std::string& EndText, bool AllowEmpty);

}  // namespace zelt
