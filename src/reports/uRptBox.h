// The report box as units reach it: they may not include the form, which fills it at start-up.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// Shows the lines modally titled ReportTitle; Print is offered when AllowPrint.
void ReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint);

using TReportBoxForm = void (*)(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint);
void SetReportBoxForm(TReportBoxForm Form);

}  // namespace zelt
