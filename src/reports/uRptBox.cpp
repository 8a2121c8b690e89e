/*
 * Forwards every ReportBox call through a single seam that SetReportBoxForm fills, so the form
 * must be registered before a report is shown.
 */
#include "reports/uRptBox.h"

#include "foundation/uSeam.h"

namespace zelt {

namespace {
TSeam<void(const rtl::TStrings*, const std::string&, bool)> uReportBoxForm("The report box");
}  // namespace

void SetReportBoxForm(TReportBoxForm Form) { uReportBoxForm.Set(Form); }

void ReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint) {
    uReportBoxForm(ReportText, ReportTitle, AllowPrint);
}

}  // namespace zelt
