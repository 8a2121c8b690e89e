// Server calls of the workload-capture package: the reports it serves to the Reports tab and
// prints on host devices, and what the chart's Tools menu tells its program.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// One report request of the workload-capture package.
class TWZJReport : public rtl::TObject {
public:
    TWZJReport() = default;
    std::string FReportHandle;   // "WZPCER" or "WZPAT"
    std::string FReportType;     // "D" to display, "P" to print on a host device
    std::string FReportStart;    // host date-times as decimal text
    std::string FReportEnd;
    std::string FPrintDEV;
    std::string FNeedReason;     // "Y" when the procedure reasons are wanted
    bool FWZJPermit = false;     // whether the user may see the package's reports
};

// The workload-capture request of the session; made by the main window with its permit at
// sign-on, empty before.
extern std::unique_ptr<TWZJReport> uWZJReport;

// The encounter's visit number as the package knows it; empty, and nothing asked, without a
// visit (no location or no date).
std::string GetVisitID();
// The user's division's number, as the workload-capture program is told it.
std::string GetDivisionID();
// Stores APathInfo ("Tarsel Interface=" + path) as the user's program path; CurPath gets the path
// the host now holds.
void SaveUserPath(const std::string& APathInfo, std::string& CurPath);
// The request's start and end from a qualifier ("T-30;T" or "d30"); both "0" for any other.
void FormatWZJDate(const std::string& ADTStr, TWZJReport& AnWZJRpt);
void LoadWZJReportText(rtl::TStrings* Dest, const TWZJReport& AnWZJRpt);
// Prints on the request's device; answers the host's reason when it refuses ("1^reason"), else
// empty (the package's answer on success is not fixed, so only a stated refusal counts).
std::string PrintWZJReportToDevice(const TWZJReport& AnWZJRpt);
// A host date-time as the host reads it: "." as the decimal point whatever the locale.
std::string HostDateText(double Value);

}  // namespace zelt
