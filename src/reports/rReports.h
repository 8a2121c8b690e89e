// Windows-side printing of reports: the hidden text in which printable lines are laid out, the
// page printer for laid-out text, and the user's default printer on the host.
#pragma once

#include <string>

namespace ui {
class TForm;
class TCustomForm;
class TRichEdit;
}  // namespace ui

namespace zelt {

inline constexpr const char* ReportPageBreak = "**PAGE BREAK**";

// A hidden rich edit owned and parented by the form, 600 pixels wide, "Courier New" 8 points
// whatever font is given to it later; the caller frees it.
ui::TRichEdit* CreateReportTextComponent(ui::TCustomForm* ParentForm);

// Prints the lines of ARichEdit on the current printer, a new page (with the header again when
// IncludeHeader) at every line equal to APageBreak. A text of one line that is a host's message
// (piece 1 not "0") is not printed: its piece 2 comes back in ErrMsg. Printer failures raise
// ui::EPrinter after the job is given up.
void PrintWindowsReport(ui::TRichEdit* ARichEdit, const std::string& APageBreak, const std::string& ATitle,
                        std::string& ErrMsg, bool IncludeHeader);

// The device's IEN as the user's default printer on the host.
void SaveDefaultPrinter(const std::string& DefPrinter);

}  // namespace zelt
