// The "Print SF 513" dialog: the consult form as a chart or work copy, on a host device or on a
// printer of the workstation.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class Tfrm513Print : public TfrmAutoSz {
public:
    explicit Tfrm513Print(rtl::TComponent* AOwner);

    ui::TMemo* memConsultTitle;
    ui::TGroupBox* grpChooseCopy;
    ui::TRadioButton* radChartCopy;
    ui::TRadioButton* radWorkCopy;
    ui::TGroupBox* grpDevice;
    TQBComboBox* cboDevice;
    ui::TLabel* lblRightMargin;
    ui::TEdit* txtRightMargin;
    ui::TLabel* lblPageLength;
    ui::TEdit* txtPageLength;
    ui::TLabel* lblPrintTo;
    ui::TCheckBox* chkDefault;
    ui::TPrintDialog* dlgWinPrinter;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    int FConsult = 0;

    void cboDeviceChange();
    void DisplaySelectDevice();
    void cmdOKClick();
};

// Prints the SF 513 of consult AConsult, whose display text the dialog shows. A user whose
// default and current printer are the workstation's sees only the print dialog.
void PrintSF513(int AConsult, const std::string& AConsultTitle);

}  // namespace zelt
