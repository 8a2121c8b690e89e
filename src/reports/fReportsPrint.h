// "Report Print Device Selection": prints the Reports tab's report on one of the host's devices
// or on this workstation's printer, and the layout of a table report's chosen rows as text.
#pragma once

#include <string>
#include <vector>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TMemo;
class TPrintDialog;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TfrmReportPage;
class TRowObject;

inline constexpr const char* TX_REPORT_NODEVICE = "A device must be selected to print, or press 'Cancel' to not print.";
inline constexpr const char* TX_REPORT_NODEVICE_CAP = "Device Not Selected";
inline constexpr const char* TX_REPORT_PRINT_ERROR = "Print Error";
inline constexpr const char* TX_WZJ_WINDOWS = "The Tarsel report can only be printed by Ostrel printer.";

class TfrmReportPrt : public TfrmBase508Form {
public:
    explicit TfrmReportPrt(rtl::TComponent* AOwner);

    ui::TMemo* lblReportsTitle;
    ui::TLabel* lblPrintTo;
    ui::TGroupBox* grpDevice;
    TQBComboBox* cboDevice;
    ui::TLabel* lblRightMargin;
    ui::TMaskEdit* txtRightMargin;
    ui::TLabel* lblPageLength;
    ui::TMaskEdit* txtPageLength;
    ui::TCheckBox* chkDefault;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TPrintDialog* dlgWinPrinter;

    std::string FReports;   // the report being printed
    ui::TRichEdit* FReportText = nullptr;

    void cboDeviceChange(rtl::TObject* Sender);
    // The lab dialog prints by its own calls.
    virtual void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

protected:
    // After printing: the default saved when asked, the device made current, the layout freed,
    // the dialog closed.
    void FinishPrint(const std::string& Device);
};

// The device list filled, the user's current printer chosen and the dialog shown modally, or,
// when the default and current printer are both this workstation's, OK run at once.
void RunPrintDialog(TfrmReportPrt& Form);

// The chosen rows of the table report on show in Page (its cells in Rows), laid out as text.
void LayOutPageRows(TfrmReportPage& Page, const TRowObject& Rows, bool WrapSig, rtl::TStrings& Dest);

// Prints the Reports tab's report AReports, titled AReportsTitle in the dialog; the dialog is
// skipped when the user's default and current printer are both this workstation's printer.
void PrintReports(const std::string& AReports, const std::string& AReportsTitle);

// One chosen row of a table report: its site (the row's caption) and each column's lines.
struct TPrintedRow {
    std::string Site;
    std::vector<std::vector<std::string>> Cells;   // by column; column 0 is the site's
};

// The rows as printed text under a heading of the printed columns (piece 7 "1") of the column
// definitions: the site column only when SeveralSites, a "SIG" column word-wrapped when WrapSig,
// the multi-line columns (piece 4 "1") after the row's line, and "**PAGE BREAK**" every 40 lines.
void LayOutListReport(const rtl::TStrings& Columns, const std::vector<TPrintedRow>& Rows, bool SeveralSites,
                      bool WrapSig, rtl::TStrings& Dest);

}  // namespace zelt
