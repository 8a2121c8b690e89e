// The labs page: the patient's laboratory reports by the host's lab tree.
#pragma once

#include "reports/fReportPage.h"

namespace zelt {

class TfrmLabs : public TfrmReportPage {
public:
    explicit TfrmLabs(rtl::TComponent* AOwner);
    ~TfrmLabs() override;

    TCaptionRichEdit* memLab;
    ui::TPopupMenu* PopupMenu3;
    TLabRowObject LabRowObjects;
    ui::TTreeNode* uPrevReportNode = nullptr;   // the last node whose view was shown

    // The older lab query pass: the view AItem's remote report AReportID (1 reports, 2
    // cumulative, 3 interim, 4 microbiology, others by report) at every selected site.
    void GoRemoteOld(rtl::TStrings& Dest, const std::string& AQualifier, double ADate2, double ADate1,
                     const std::string& ASection, const std::string& ADaysBack, const std::string& AHSType,
                     const std::string& ARpc, const std::string& AReportID, const std::string& AItem);

protected:
    void ListTreeLines(rtl::TStrings* Dest) override;
    TRowObject& Rows() override { return LabRowObjects; }
    void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) override;
    // Empties the main window's second status-bar panel as a lab report is chosen.
    void ReportChosen() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmLabs* frmLabs;

}  // namespace zelt
