// The reports page: the patient's reports by the host's report tree, shown as text or HTML.
#pragma once

#include "reports/fReportPage.h"

namespace zelt {

class TfrmReports : public TfrmReportPage {
public:
    explicit TfrmReports(rtl::TComponent* AOwner);
    ~TfrmReports() override;

    TCaptionRichEdit* memText;
    ui::TPopupMenu* PopupMenu1;
    rtl::TStringList uHSComponents;
    rtl::TStringList uHSAll;
    int uListState = 0;   // the ad hoc summary's lookup mode
    TRowObject RowObjects;

    // File > Print and the popups' Print: the report on show through the print dialog, or the
    // message that says why not.
    void RequestPrint() override;

protected:
    void PageShown() override;
    void ListTreeLines(rtl::TStrings* Dest) override;
    TRowObject& Rows() override { return RowObjects; }
    void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) override;
    void RunWorkloadReport(const std::string& LineID) override;
    // The ad hoc health summary ("h0"): built in its dialog, shown as the local text.
    void RunAdhoc();
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmReports* frmReports;

}  // namespace zelt
