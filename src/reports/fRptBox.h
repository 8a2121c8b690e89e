// The report box: the one window in which the program shows a block of plain text for reading,
// copying and printing, and the printing of any list of lines with the patient header.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "reports/uRptBox.h"

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TPrintDialog;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TCopyEditMonitor;

class TfrmReportBox : public TfrmBase508Form {
public:
    explicit TfrmReportBox(rtl::TComponent* AOwner);
    ~TfrmReportBox() override;

    ui::TRichEdit* memReport;
    ui::TLabel* lblFontTest;
    ui::TPanel* pnlButton;
    ui::TButton* cmdPrint;
    ui::TButton* cmdClose;
    ui::TPrintDialog* dlgPrintReport;
    ui::TPopupMenu* pmnu;
    ui::TMenuItem* mnuCopy;
    // Copies out of the box are tracked: the caption and the patient name the source.
    TCopyEditMonitor* ReadOnlyMonitor;

    void cmdPrintClick(rtl::TObject* Sender);
    void cmdCloseClick(rtl::TObject* Sender);
    void mnuCopyClick(rtl::TObject* Sender);

private:
    void FormResize(rtl::TObject* Sender);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
};

// Makes ReportBox (reports/uRptBox.h) show this form; the program does it at start-up.
void RegisterReportBox();
// The same without waiting, staying on top; the box frees itself when closed.
TfrmReportBox* ModelessReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle,
                                 bool AllowPrint);
// Closes every modeless box still open, as the user's Close does (they free themselves): a
// patient change must not leave the previous patient's text on top of the new chart.
void CloseModelessReportBoxes();
// Prints the lines in pages of at most 60 lines with the patient header after a print dialog;
// Title heads every page and Trailer closes the last. A failure of the printer is shown to the
// user.
void PrintStrings(ui::TCustomForm* Form, const rtl::TStrings* StringText, const std::string& Title,
                  const std::string& Trailer);

// Lays the lines out in pages as PrintStrings prints them: 60 lines less the header's and
// ReservedLines a page, each page closed by two single-space lines and 74 dashes, then "Page n"
// and the page break, the last page by Trailer. A line wider than WidthLimit pixels
// (MeasureWidth) takes the room of the lines it wraps into.
void LayOutReportPages(const rtl::TStrings& StringText, int HeaderCount, const std::string& Trailer,
                       int WidthLimit, const std::function<int(const std::string&)>& MeasureWidth,
                       rtl::TStrings& Dest, int ReservedLines = 0);
// The lines a page's close takes: two single-space lines, the dashes and the page number.
inline constexpr int ReportPageCloseLines = 4;

}  // namespace zelt
