// The main window's refresh of an inpatient whose ward changed on the host: the encounter-only
// location form asks where the user goes on working.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "broker/QBNet.h"
#include "frame/fFrame.h"
#include "frame/uInit.h"
#include "frame/uNotifyApps.h"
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

class TQuietBus : public rtl::IBroadcastTransport {
public:
    bool Available() override { return true; }
    bool Send(const std::string&, int64_t, const std::string&, unsigned) override { return true; }
};

class FrameRefresh : public testing::Test {
protected:
    FrameRefresh()
        : FFolder(std::filesystem::temp_directory_path() / ("zelt-orders-frame-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(FFolder);
        ::setenv("ZELT_REGISTRY_DIR", FFolder.c_str(), 1);
        FHost.DataStore().LoadFixture("demo");
        FHost.DataStore().LoadFixture("demo_orderchecks");
        ResetAppNotification();
        rtl::SetBroadcastTransport(&FBus);
        ShutDownTimeOut();
        ResetTimeoutState();
        ResetShowSurgeryTab();
        SetSelectPatient([](bool, int, bool& Cancelled) {
            Cancelled = false;
            Patient->SetDFN("100013");
            Encounter->Clear();
            Changes->Clear();
        });
        SetReviewChanges([](bool, bool) { return true; });
    }
    ~FrameRefresh() override {
        if (FFrame && FFrame->Visible()) FFrame->Close();
        FFrame.reset();
        FinalizeCallLayer();
        SetSelectPatient({});
        SetReviewChanges({});
        ShutDownTimeOut();
        ResetTimeoutState();
        rtl::SetBroadcastTransport(nullptr);
        ResetAppNotification();
        rtl::SetCommandLine(std::vector<std::string>{"zelt"});
        ::unsetenv("ZELT_REGISTRY_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }

    std::filesystem::path FFolder;
    devserver::TestHost FHost;
    TQuietBus FBus;
    std::unique_ptr<TfrmFrame> FFrame;
    std::vector<std::string> FBoxes;
    ui::TMessageBoxHandlerScope FBoxHandler{[this](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box.Caption + ": " + Box.Text);
        return Box.Buttons.front();
    }};
};

}  // namespace

TEST_F(FrameRefresh, AnInpatientMovedToAnotherWardIsAskedWhereToGoOn) {
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(FHost.Port())});
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes("quiller12;jonas.1202");
    std::vector<std::string> windows;
    std::string text;
    {
        ui::TModalHandlerScope unexpected([&](ui::TCustomForm& Form) {
            windows.push_back(Form.Caption());
            return ui::mrCancel;
        });
        FFrame = rtl::CreateUnique<TfrmFrame>(nullptr);
        FFrame->Show();
        ASSERT_TRUE(ui::test::WaitFor([&] { return Patient && Patient->DFN() == "100013" && FFrame->Enabled(); }))
            << (windows.empty() ? "" : windows.front()) << (FBoxes.empty() ? "" : FBoxes.front()) << FFrame->CreateProgress();
    }
    ASSERT_TRUE(Patient->Inpatient());
    Encounter->SetInpatient(true);
    Encounter->SetLocation(Patient->Location());
    FHost.DataStore().Execute("UPDATE patient SET ward_ien = 12 WHERE dfn = 100013");
    ui::TModalHandlerScope asked([&](ui::TCustomForm& Form) {
        windows.push_back(Form.Caption());
        auto* form = dynamic_cast<TfrmPrintLocation*>(&Form);
        if (!form) return ui::mrCancel;
        text = form->lblText->Caption();
        form->cboEncLoc->SetItemIndex(1);   // the new ward
        form->btnOK->Click();
        return ui::mrNone;
    });
    FFrame->mnuFileRefresh->Click();
    EXPECT_EQ(windows, std::vector<std::string>{"Refresh Encounter Location Form"});
    EXPECT_EQ(text, "The patient is admitted to ward: 4 SOUTH SURGERY\r\n"
                    "You have the chart open with the patient still on ward: 3 NORTH MEDICINE\r\n");
    EXPECT_EQ(Encounter->Location(), 12);
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    EXPECT_EQ(TempEncounterLoc, 0) << "a refresh forgets the remembered encounter";
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

}  // namespace zelt::test
