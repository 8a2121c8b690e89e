// The report area's server calls: report lists and trees, report text, table columns, remote-site
// queries, the central repository, imaging and other lists, the ad hoc health summary; and the
// Windows-side printing of reports (the hidden layout text, the page printer, the default printer).
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace ui {
class TForm;
class TCustomForm;
class TRichEdit;
class TCanvas;
class TBitmap;
class TControl;
struct TRect;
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

// ---- Printing reports on the host's devices, and the charts on the current printer

// The message of a print whose reply the host did not confirm with "0".
inline constexpr const char* PrintNotConfirmed = "The host did not confirm the print request.";
// The message of a remote print for a site whose query is not in RemoteReports.
inline constexpr const char* RemoteNotRetrieved = "The data of this site have not been retrieved yet.";
// The message of a text that holds nothing to print.
inline constexpr const char* NothingToPrint = "There is nothing to print.";

// A device print's reply: empty on "0", else its piece 2, or PrintNotConfirmed without one.
std::string DevicePrintError(const std::string& Reply);

// Prints the report on the host's device ADevice (its IEN); ErrMsg is empty on success. A remote
// site's report (ARemoteSiteID set) is printed from its finished query ARemoteQuery.
void PrintReportsToDevice(const std::string& AReport, const std::string& Qualifier, const std::string& APatient,
                          const std::string& AHSTag, const std::string& ARemoteQuery,
                          const std::string& ARemoteSiteID, const rtl::TStrings* aComponents, std::string& ErrMsg,
                          const std::string& ADevice);
// The report's text as the host formats it for printing here; ErrMsg tells why nothing came.
std::unique_ptr<rtl::TStringList> GetFormattedReport(const std::string& AReport, const std::string& Qualifier,
                                                     const std::string& APatient, const std::string& AHSTag,
                                                     const std::string& ARemoteQuery,
                                                     const std::string& ARemoteSiteID,
                                                     const rtl::TStrings* aComponents, std::string& ErrMsg);
// Lines the program laid out itself, printed on the host's device under AHeader.
void PrintVReports(std::string& ErrMsg, const std::string& ADevice, const std::string& AHeader,
                   const rtl::TStrings* AReport);

// The patient header and the chart as it is shown, on one page of the current printer, fitted to
// the printable width with its proportions (and to the page's height below the header).
void PrintGraph(ui::TControl* GraphImage, const std::string& PageTitle);
// The whole bitmap stretched into DestRect of the canvas.
void PrintBitmap(ui::TCanvas* Canvas, const ui::TRect& DestRect, const ui::TBitmap* Bitmap);

// ---- Report lists and trees

// Copies the lines after the line equal to Section up to "$$END" (or the end) into Dest, each in
// mixed case when Mixed; a missing section copies nothing.
void ExtractReportSection(const rtl::TStrings* Reply, const std::string& Section, bool Mixed, rtl::TStrings* Dest);

// "QBWRP REPORT LISTS" into the cached date ranges, health-summary types and report list.
void LoadReportLists();
// "QBWRP3 EXPAND COLUMNS" for the tab ("REPORTS" or "LABS") into the cached tree.
void LoadTree(const std::string& Tab);
// The Reports and Labs trees' definition lines (pieces 1 to 20 of each).
void ListReports(rtl::TStrings* Dest);
void ListLabReports(rtl::TStrings* Dest);
// The cached lists, asked of the host once (and again after a failed load).
void ListReportDateRanges(rtl::TStrings* Dest);
void ListHealthSummaryTypes(rtl::TStrings* Dest);
void HealthSummaryCheck(rtl::TStrings* Dest, const std::string& aQualifier);
// Forgets the cached lists (the program's end; tests between cases).
void ReleaseReportLists();

void ColumnHeaders(rtl::TStrings* Dest, const std::string& AReportType);
void SaveColumnSizes(const std::string& aColumn);

// What a qualifier asks of a report's procedure.
struct TReportQualifier {
    std::string DaysBack, HSType, ExamID;
    std::string Start, Stop;  // relative or absolute dates, converted by the host
    std::string Occurrences;  // the occurrence limit, sent in piece 4 of the tag
};
TReportQualifier DecodeReportQualifier(const std::string& Qualifier);

// The report's own procedure ARpc for the patient; a definition without a procedure gives the
// two lines that say so, and no call is made.
void LoadReportText(rtl::TStrings* Dest, const std::string& ReportType, const std::string& Qualifier,
                    const std::string& AHSTag, const std::string& ARpc);

// ---- Remote sites and the central repository

void RemoteQuery(rtl::TStrings* Dest, const std::string& ASite, const std::string& AReportType,
                 const std::string& AHSTag, const std::string& ARpc, const std::string& AHSType,
                 const std::string& ADaysBack, const std::string& AExamID, double ADate1, double ADate2);
void DirectQuery(rtl::TStrings* Dest, const std::string& ASite, const std::string& AReportType,
                 const std::string& AHSTag, const std::string& ARpc, const std::string& AHSType,
                 const std::string& ADaysBack, const std::string& AExamID, double ADate1, double ADate2);
void RemoteQueryAbortAll();
std::string GetRemoteStatus(const std::string& aHandle);
// The query's data; an empty reply, or one empty line, is "No data found.".
void GetRemoteData(rtl::TStrings* Dest, const std::string& aHandle, const std::string& aItem);
void ModifyZUQData(rtl::TStrings* Dest, const std::string& aHandle, const std::string& aID);
// "1" when the first remote site's data are fetched as soon as a patient is shown.
std::string AutoRDV();
std::string ZUQActive();
// Whether the host wants the date buttons in place of the date lists; asked only where the
// host knows the question.
bool UseRadioButtons();

// ---- Lists behind table reports, reformatted for their list views

std::string ImagingParams();
void ListImagingExams(rtl::TStrings* Dest);
void ListProcedures(rtl::TStrings* Dest);
void ListNutrAssessments(rtl::TStrings* Dest);
void ListSurgeryReports(rtl::TStrings* Dest);
// The reformattings themselves, line by line.
std::string ImagingExamLine(const std::string& x);
std::string ProcedureLine(const std::string& x);
std::string NutrAssessmentLine(const std::string& x);
std::string SurgeryReportLine(const std::string& x);

// ---- The ad hoc health summary

void HSComponents(rtl::TStrings* Dest);
void HSABVComponents(rtl::TStrings* Dest);
void HSDispComponents(rtl::TStrings* Dest);
void HSComponentSubs(rtl::TStrings* Dest, const std::string& aItem);
void HSSubItems(rtl::TStrings* Dest, const std::string& aItem);
void HSComponentFiles(rtl::TStrings* Dest, const std::string& aComponent);
// One page of the file's entries, mixed case; a copy of its own.
std::unique_ptr<rtl::TStringList> HSFileLookup(const std::string& aFile, const std::string& StartFrom, int Direction);
void HSReportText(rtl::TStrings* Dest, const rtl::TStrings* aComponents);
int GetAdhocLookup();
void SetAdhocLookup(int aLookup);

}  // namespace zelt
