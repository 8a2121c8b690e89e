// Tools > Digital Signing Setup in the main window against the in-process host's demo store: the
// physician links her card, and a card without her certificate is refused with the reason.
#include <gtest/gtest.h>

#include "broker/QBNet.h"
#include "frame/fFrame.h"
#include "frame/uInit.h"
#include "frame/uNotifyApps.h"
#include "orders/fPKIPINPrompt.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/crypto/TestPki.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"
#include "surgery/rSurgery.h"

namespace zelt::test {
namespace {

// Other programs hear nothing of these tests.
class TSilentBroadcast : public rtl::IBroadcastTransport {
public:
    bool Available() override { return true; }
    bool Send(const std::string&, int64_t, const std::string&, unsigned) override { return true; }
};

class MainWindowSigning : public testing::Test {
protected:
    MainWindowSigning() {
        static ui::TForm* mainForm = ui::Application->CreateForm<ui::TForm>();   // events need a main form
        (void)mainForm->Handle();
        FHost.DataStore().LoadFixture("demo");
        FHost.DataStore().LoadFixture("demo_pki");
        ResetAppNotification();
        rtl::SetBroadcastTransport(&FBroadcast);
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
    ~MainWindowSigning() override {
        if (FFrame && FFrame->Visible()) FFrame->Close();
        FFrame.reset();
        FinalizeCallLayer();
        SetSelectPatient({});
        SetReviewChanges({});
        ShutDownTimeOut();
        ResetTimeoutState();
        ResetSizes();
        rtl::SetBroadcastTransport(nullptr);
        ResetAppNotification();
        rtl::SetCommandLine(std::vector<std::string>{"zelt"});
        rtl::TRegistry(rtl::HKEY_LOCAL_MACHINE).DeleteKey(PKI_ENGINE_KEY);
    }

    void Card(const std::string& Label, const std::string& Cert) {
        FPki.CreateToken(Label, "123456");
        FPki.AddCertificate(Label, "123456", FPki.Cert(Cert));
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(PKI_ENGINE_KEY, true));
        registry.WriteString("CSPName", FPki.ModulePath());
        registry.WriteString("HashAlgorithm", "SHA256RSA");
        registry.WriteString("TokenLabel", Label);
        registry.WriteString("TrustAnchors", FPki.CaFile());
        registry.WriteString("CRLFile", FPki.CrlFile());
        registry.CloseKey();
    }

    void Start() {
        rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(FHost.Port())});
        EnsureBroker();
        RPCBrokerV->SetAccessVerifyCodes("tallis12;maren.1201");
        RPCBrokerV->LogIn().Division = "610";   // she works in two divisions
        FFrame = rtl::CreateUnique<TfrmFrame>(nullptr);
        ASSERT_EQ(FFrame->CreateProgress(), CreateProgressStarted);
        FFrame->Show();
        ASSERT_TRUE(ui::test::WaitFor([&] { return FFrame->Enabled() && Patient && Patient->DFN() == "100013"; }));
    }

    std::string HostSAN() {
        return FHost.DataStore().QueryValue("SELECT value FROM setting WHERE name = 'upn 1201'").value_or("");
    }

    TTestPki& FPki = TTestPki::Get();
    devserver::TestHost FHost;
    TSilentBroadcast FBroadcast;
    std::unique_ptr<TfrmFrame> FFrame;
    std::vector<ui::TMessageBoxRequest> FBoxes;
    int FPinDialogs = 0;
    ui::TModalHandlerScope FWindows{[this](ui::TCustomForm& Form) {
        auto* prompt = dynamic_cast<TfrmPKIPINPrompt*>(&Form);
        if (!prompt) return ui::mrCancel;
        ++FPinDialogs;
        prompt->edtPINValue->SetText("123456");
        return ui::mrOk;
    }};
    ui::TMessageBoxHandlerScope FBoxHandler{[this](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box);
        return Box.Caption == "Link PIV Card" ? ui::mrYes : Box.Buttons.front();
    }};
};

TEST_F(MainWindowSigning, SetupLinksTheCardAfterItsPin) {
    Card("FRAME-LINK", "physician");
    Start();
    ASSERT_TRUE(FFrame->mnuToolsDigitalSigning->Visible());   // no card linked yet
    FBoxes.clear();
    FFrame->mnuToolsDigitalSigning->Click();
    EXPECT_EQ(FPinDialogs, 1);
    EXPECT_EQ(HostSAN(), TestUserEmail);
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Caption, "Link PIV Card");
    EXPECT_EQ(FBoxes[1].Caption, "Successfully Linked");
    // the setup puts a line break before each line of the host's notice
    EXPECT_TRUE(FBoxes[1].Text.ends_with(
        "digitally sign.\r\n\r\nYour card now signs controlled-substance orders at this site.\r\n"
        "Keep it with you and never share its PIN."))
        << FBoxes[1].Text;
}

TEST_F(MainWindowSigning, SetupTellsWhyACardWithoutTheUsersCertificateCannotBeLinked) {
    Card("FRAME-OTHER", "smithson");
    Start();
    FBoxes.clear();
    FFrame->mnuToolsDigitalSigning->Click();
    EXPECT_EQ(FPinDialogs, 0);
    EXPECT_EQ(HostSAN(), "");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, "Problem during digital signing setup: 89802041^Unable to retrieve SAN from card.");
}

}  // namespace
}  // namespace zelt::test
