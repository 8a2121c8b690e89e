// The "Send Alert" dialog: extra recipients of a tracking action's alert.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBComboBox;
class TQBListBox;

struct TRecipientList {
    std::string Recipients;  // each recipient's IEN followed by ";"
    bool Changed = false;    // the last run ended with OK
};

class TfrmConsultAlertsTo : public TfrmBase508Form {
public:
    explicit TfrmConsultAlertsTo(rtl::TComponent* AOwner);

    ui::TLabel* lblSrcList;
    TQBComboBox* cboSrcList;
    ui::TLabel* lblDstList;
    TQBListBox* DstList;
    ui::TButton* cmdAdd;
    ui::TButton* cmdRemove;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    int FActionType = 0;
    std::string FRecipients;
    bool FChanged = false;

    void AddSelected();
    void RemoveSelected();
    void cmdOKClick();
};

// Shows the dialog; appends its recipients to RecipientList.Recipients, Changed its result.
void SelectRecipients(int FontSize, int ActionType, TRecipientList& RecipientList);

}  // namespace zelt
