// The main window's refresh of an inpatient whose ward changed on the host: the encounter-only
// location form asks where the user goes on working.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "broker/QBNet.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "frame/fFrame.h"
#include "orders/fPrintLocation.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"
#include "surgery/rSurgery.h"

namespace zelt::test {

namespace {

// Adds the order check data to the main window fixture. It loads in the constructor, before the
// test calls Start to log on and open the patient.
class FrameRefresh : public MainWindow {
protected:
    FrameRefresh() { FHost.DataStore().LoadFixture("demo_orderchecks"); }
};

}  // namespace

TEST_F(FrameRefresh, AnInpatientMovedToAnotherWardIsAskedWhereToGoOn) {
    Start("quiller12;jonas.1202", "100013");
    // If logging on or opening the chart had raised a window, its caption would mix with those
    // collected below, so the test stops here.
    ASSERT_TRUE(FWindows.empty()) << FWindows.front();
    ASSERT_TRUE(Patient && Patient->DFN() == "100013" && FFrame->Enabled());
    std::vector<std::string> windows;
    std::string text;
    ASSERT_TRUE(Patient->Inpatient());
    // Puts the encounter on the patient's present ward, so that the ward changed below is the
    // difference the refresh comes upon.
    Encounter->SetInpatient(true);
    Encounter->SetLocation(Patient->Location());
    // Changes the host behind the open chart. Patient still holds the old ward, which is why the
    // question can name both.
    FHost.DataStore().Execute("UPDATE patient SET ward_ien = 12 WHERE dfn = 100013");
    ui::TModalHandlerScope asked([&](ui::TCustomForm& Form) {
        // Noted before the type is checked, so an unexpected form is cancelled but still spoils
        // the comparison of the captions.
        windows.push_back(Form.Caption());
        auto* form = dynamic_cast<TfrmPrintLocation*>(&Form);
        if (!form) return ui::mrCancel;
        text = form->lblText->Caption();
        form->cboEncLoc->SetItemIndex(1);   // the new ward
        form->btnOK->Click();
        // The click on OK has already answered the form, so no result is added here.
        return ui::mrNone;
    });
    FFrame->mnuFileRefresh->Click();
    EXPECT_EQ(windows, std::vector<std::string>{"Refresh Encounter Location Form"});
    EXPECT_EQ(text, "The patient is admitted to ward: 4 SOUTH SURGERY\r\n"
                    "You have the chart open with the patient still on ward: 3 NORTH MEDICINE\r\n");
    EXPECT_EQ(Encounter->Location(), 12);
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    EXPECT_EQ(TempEncounterLoc, 0) << "a refresh forgets the remembered encounter";
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Caption << ": " << FBoxes.front().Text;
}

}  // namespace zelt::test
