// The print device dialog: a server print device or, when the caller allows it, the Windows
// printer, starting at the user's current or default printer, optionally saved as the default.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TMaskEdit;
}  // namespace ui

namespace zelt {

class TQBComboBox;

inline constexpr const char* WindowsPrinterID = "WIN;Windows Printer";
inline constexpr const char* WindowsPrinterItem = "WIN;Windows Printer^Windows Printer";
inline constexpr const char* OstrelPrintersSeparator =
    "^--------------------Ostrel Printers----------------------";

class TfrmDeviceSelect : public TfrmAutoSz {
public:
    explicit TfrmDeviceSelect(rtl::TComponent* AOwner);

    ui::TGroupBox* grpDevice;
    TQBComboBox* cboDevice;
    ui::TLabel* lblRightMargin;
    ui::TMaskEdit* txtRightMargin;
    ui::TLabel* lblPageLength;
    ui::TMaskEdit* txtPageLength;
    ui::TCheckBox* chkDefault;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool FWinPrint = false;

    void cboDeviceChange(rtl::TObject* Sender);
    void cboDeviceNeedData(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

private:
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
};

// The chosen device's item string; empty when the user chose not to print (Cancel or closing
// the window). ALocation is not read: the default printer is looked up for the encounter's
// location.
std::string SelectDevice(rtl::TObject* Sender, int ALocation, bool AllowWindowsPrinter,
                         const std::string& ACaption = "");

// "Save as user's default printer" stores the device through the reports area's server call,
// which the program puts in place at start-up.
using TSaveDefaultPrinter = void (*)(const std::string& DefPrinter);
void SetSaveDefaultPrinter(TSaveDefaultPrinter Save);

}  // namespace zelt
