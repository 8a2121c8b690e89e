// The report tabs after the individual report settings of Tools > Options: OK makes both tabs
// build their trees again and run their first report, and a report then runs with the maximum
// saved for it.
#include <gtest/gtest.h>

#include "ReportPagesFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "options/fOptionsReportsCustom.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

TEST_F(ReportPagesTest, IndividualSettingsReloadBothTabsWhichRunTheSavedMaximum) {
    TfrmReports* reports = Reports();
    Labs();
    const int trees = CallsOf("QBWRP3 EXPAND COLUMNS");
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& page = dynamic_cast<TfrmOptionsReportsCustom&>(form);
        int row = 1;
        while (row < page.grdReport->RowCount() && page.ReportID(row) != "QB_RAD") ++row;
        const ui::TRect cell = page.grdReport->CellRect(3, row);
        page.grdReportMouseDown(cell.Left + 4, cell.Top + 4);
        page.edtMax->SetText("15");
        page.edtMaxExit();
        page.btnOK->Click();
        return ui::mrNone;
    });
    int action = 4;
    DialogOptionsHSCustom(-1, -1, 8, action);
    EXPECT_EQ(action, 0);
    EXPECT_EQ(CallsOf("QBWTPD SUINDV"), 1);
    EXPECT_EQ(CallsOf("QBWRP3 EXPAND COLUMNS"), trees + 2);  // the Reports tab's tree and the Labs tab's
    Run(reports, "Date Range Reports>Radiology Reports");
    const Lines sent = SentTo("QBWRP REPORT TEXT");
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], "QB_RAD:RADIOLOGY REPORTS~;;;15");
}

}  // namespace
}  // namespace zelt::test
