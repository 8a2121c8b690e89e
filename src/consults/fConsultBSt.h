// The "List Consults by Status" dialog, and the status choice the custom view shares.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBListBox;

// What SelectStatus answers; Changed only after OK.
struct TStatusContext {
    bool Changed = false;
    std::string Status;      // status codes joined by ","
    std::string StatusName;  // their names joined by ","
    bool Ascending = false;
};

// Fills the list with the host's statuses and selects those of the comma-separated Status.
void LoadStatusList(TQBListBox* List, const std::string& Status);
// The selected statuses' codes and names, each joined by ","; a status group's own codes come
// without their trailing comma. False when nothing is selected.
bool SelectedStatuses(TQBListBox* List, std::string& Status, std::string& StatusName);

class TfrmConsultsByStatus : public TfrmBase508Form {
public:
    explicit TfrmConsultsByStatus(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblStatus;
    TQBListBox* lstStatus;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool FChanged = false;
    std::string FStatus;
    std::string FStatusName;
    bool FAscending = false;

    void cmdOKClick();
};

bool SelectStatus(int FontSize, const TSelectContext& CurrentContext, TStatusContext& StatusContext);

}  // namespace zelt
