// The print dialog of one document: a chart or work copy, on a host device or on a printer of the
// workstation.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Printers.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

inline constexpr const char* TX_NODEVICE = "A device must be selected to print, or press 'Cancel' to not print.";
inline constexpr const char* TX_NODEVICE_CAP = "Device Not Selected";
inline constexpr const char* TX_ERR_CAP = "Print Error";
inline constexpr const char* PAGE_BREAK = "**PAGE BREAK**";

class TfrmNotePrint : public TfrmAutoSz {
public:
    explicit TfrmNotePrint(rtl::TComponent* AOwner);

    ui::TMemo* lblNoteTitle;
    ui::TGroupBox* grpChooseCopy;
    ui::TRadioButton* radChartCopy;
    ui::TRadioButton* radWorkCopy;
    ui::TGroupBox* grpDevice;
    TQBComboBox* cboDevice;
    ui::TLabel* lblRightMargin;
    ui::TMaskEdit* txtRightMargin;
    ui::TLabel* lblPageLength;
    ui::TMaskEdit* txtPageLength;
    ui::TLabel* lblPrintTo;
    ui::TCheckBox* chkDefault;
    ui::TPrintDialog* dlgWinPrinter;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    int FNote = 0;

    void cboDeviceChange(rtl::TObject* Sender);
    void DisplaySelectDevice();
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// Prints document ANote, whose list text (its title after the first tab) the dialog shows. A
// user whose default and current printer are the workstation's sees only the print dialog.
void PrintNote(int ANote, const std::string& ANoteTitle, bool MultiNotes);

}  // namespace zelt
