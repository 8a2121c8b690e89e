// The graph data workbook: one sheet of rows written as an .xlsx file that the user keeps.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace zelt {

class EGraphWorkbook : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A cell holds text, or a date-time (the program's day count) shown as "mm/dd/yyyy hh:mm", the
// time left out at midnight.
struct TWorkbookCell {
    std::string Text;
    double Date = 0;
    bool IsDate = false;
    static TWorkbookCell OfText(std::string Value) { return {std::move(Value), 0, false}; }
    static TWorkbookCell OfDate(double Value) { return {"", Value, true}; }
};
using TWorkbookRow = std::vector<TWorkbookCell>;  // an empty row stays empty in the sheet

struct TWorkbookSheet {
    std::string Name;
    // Page texts as the reader shows them: "&" stands for itself here.
    std::string CenterHeader, LeftFooter;
    bool PageNumbers = true;        // "Page n of m" on the right of the footer
    double TopMarginPoints = 0;     // 0: the spreadsheet's own
    std::vector<std::string> Heading;  // the table's first row
    std::vector<TWorkbookRow> Rows;
};

// The header and footer texts a sheet can hold, codes included.
inline constexpr size_t WorkbookPageTextLimit = 255;
// Text for a page header or footer: "&" doubled, so a name with one is not read as a code.
std::string WorkbookPageText(const std::string& Text);

// Writes the sheet as the only one of a new workbook at FileName, readable by the user alone,
// with the heading and rows as a plain table whose columns fit their longest text. Raises
// EGraphWorkbook with the reason when the file cannot be written.
void WriteGraphWorkbook(const std::string& FileName, const TWorkbookSheet& Sheet);

}  // namespace zelt
