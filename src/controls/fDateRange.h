// The "Date Range" dialog: two date boxes, checked before the dialog closes.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmDateRange : public TfrmAutoSz {
public:
    explicit TfrmDateRange(rtl::TComponent* AOwner);

    TQBOffsetLabel* lblInstruct;
    ui::TLabel* lblStart;
    TQBDateBox* txtStart;
    ui::TLabel* lblStop;
    TQBDateBox* txtStop;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool OKPressed = false;
    std::string Flags;  // kept for callers; nothing reads it

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// Shows "Date Range" with the two texts; on OK they come back as typed or chosen. AFlag has no
// effect; empty ATitle, Instruct, StartLabel and StopLabel keep the dialog's own texts.
bool ExecuteDateRange(std::string& Start, std::string& Stop, const std::string& AFlag,
                      const std::string& ATitle, const std::string& Instruct,
                      const std::string& StartLabel, const std::string& StopLabel);

}  // namespace zelt
