// Surgery cases and reports as the tab shows them: the title cache of a report class and the
// one-line texts of a case and of a report.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The user's short list of report titles of one document class.
class TSurgeryTitles : public rtl::TObject {
public:
    TSurgeryTitles();
    ~TSurgeryTitles() override;
    std::string ClassName;  // "SURGICAL REPORTS" or "PROCEDURE REPORT (NON-O.R.)"
    int DfltTitle = 0;
    std::string DfltTitleName;
    std::unique_ptr<rtl::TStringList> ShortList;  // "IEN^title"
};

// "mmm dd yyyy  procedure, surgeon, Case #: IEN" of a case line.
std::string MakeSurgeryCaseDisplayText(const std::string& InputString);
// "mmm dd,yy  title (#IEN), location, author" of a report line.
std::string MakeSurgeryReportDisplayText(const std::string& InputString);

}  // namespace zelt
