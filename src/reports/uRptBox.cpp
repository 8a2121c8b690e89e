#include "reports/uRptBox.h"

#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {
TReportBoxForm uReportBoxForm = nullptr;
}  // namespace

void SetReportBoxForm(TReportBoxForm Form) { uReportBoxForm = Form; }

void ReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint) {
    if (!uReportBoxForm) throw rtl::Exception("The report box is not available.");
    uReportBoxForm(ReportText, ReportTitle, AllowPrint);
}

}  // namespace zelt
