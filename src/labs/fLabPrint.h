// "Lab Print Device Selection": the Labs tab's report on one of the host's devices or on this
// workstation's printer; the report print dialog with the lab calls.
#pragma once

#include <string>

#include "reports/fReportsPrint.h"

namespace zelt {

class TfrmLabPrint : public TfrmReportPrt {
public:
    explicit TfrmLabPrint(rtl::TComponent* AOwner);

    int FDaysBack = 0;   // the days back of the tab's date line

    void cmdOKClick(rtl::TObject* Sender) override;
};

// Prints the Labs tab's report AReports, titled ALabTitle in the dialog, over ADaysBack days; the
// dialog is skipped when the user's default and current printer are both this workstation's.
void PrintLabs(const std::string& AReports, const std::string& ALabTitle, int ADaysBack);

}  // namespace zelt
