// What the graph window's export, print and copy put out, apart from its controls: the graph
// header, the warning, the workbook's header, footer and rows.
#pragma once

#include <string>
#include <vector>

#include "graphs/uGraphWorkbook.h"
#include "platform/rtl/Strings.h"

namespace zelt {

inline constexpr const char* GraphTitle = "ZELT Graphing";
inline constexpr const char* GraphNote = "Note: Graphs display limited data, view details for more information.";
inline constexpr const char* GraphDefaultInfo = "Select multiple items using Ctrl-click or Shift-click.";
inline constexpr const char* GraphSpecialWarning = "Warning: You are using graph settings with a Special Function.";
inline constexpr const char* GraphMergedWarning = "Warning: *Lab test results may have different reference ranges.";
// A centre header this long or longer gives way to the short one.
inline constexpr size_t GraphSheetHeaderLimit = 250;

// The patient as the headers show it.
struct TGraphPatient {
    std::string Name, SSN, DOB, Age, Location;  // DOB as "mmm dd, yyyy"
};
// The chart's patient and encounter location.
TGraphPatient CurrentGraphPatient();

// "Date Range: " with the range box's text and, when something is drawn, the span of the
// selected items (LowTime to HighTime, date-times) as "mm/dd/yy".
std::string GraphDateRangeText(const std::string& RangeText, double LowTime, double HighTime);
// The warning a printout or export carries: the information strip's text (its default counts as
// none), with the special-function and merged-labs warnings whenever they hold, which a zoom's
// text in the strip does not replace.
std::string GraphWarning(const std::string& InfoText, bool SpecialFunction, bool MergedLabs);

// The ten lines over a printed or copied graph, 74 columns wide. Printed: now, "mmm dd, yyyy  hh:nn".
std::vector<std::string> GraphHeader(const std::string& Title, const std::string& DateRange,
                                     const std::string& Warning, const TGraphPatient& Patient,
                                     const std::string& Printed);
// The footer of a printed or copied graph.
std::string GraphFooter(const std::string& Title);

// The workbook's header lines: the title, the patient, the note, the date range and the warning.
std::vector<std::string> GraphSheetHeaderLines(const std::string& Title, const std::string& DateRange,
                                               const std::string& Warning, const TGraphPatient& Patient);
// The sheet's centre header: the lines in order, leaving out those that would pass the limit but
// never the warning; when the patient line is left out, the short header (the patient, the
// warning and the note) cut to the limit.
std::string GraphSheetCenterHeader(const std::vector<std::string>& Lines, const TGraphPatient& Patient,
                                   const std::string& Warning);
std::string GraphSheetFooter(const std::string& Title, const std::string& Printed);

// One selected row of an item list: its type and item (the key) and the names it shows.
struct TGraphExportItem {
    std::string Type, Item, TypeName, ItemName;
};
// The workbook rows of the items' data lines (type^item^date1^date2^value^...^other in piece 8)
// whose dates lie in the loaded range Start to Stop (host dates), in the items' order; a merged
// lab test (test.0) takes every specimen of its test, as its chart does.
void GraphExportRows(const std::vector<TGraphExportItem>& Items, const rtl::TStrings& Data, double Start,
                     double Stop, std::vector<TWorkbookRow>& Rows);
// The heading row of the sheet.
std::vector<std::string> GraphSheetHeading();
// The name offered for a new workbook: no patient identifier in it.
std::string GraphExportFileName(double Now);

}  // namespace zelt
