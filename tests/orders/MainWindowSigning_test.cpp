// Tools > Digital Signing Setup in the main window against the in-process host's demo store: the
// physician links her card, and a card without her certificate is refused with the reason.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "broker/QBNet.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "frame/fFrame.h"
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

// Runs the main window with a token from the test PKI and answers both prompts of the linking: the
// question box with Yes and the PIN form with the token's PIN. Each test calls Card before Start,
// so the signing settings are in the registry before the window signs on.
class MainWindowSigning : public MainWindow {
protected:
    MainWindowSigning() {
        FHost.DataStore().LoadFixture("demo_pki");
        FAnswer = [](const ui::TMessageBoxRequest& Box) {
            return Box.Caption == "Link PIV Card" ? ui::mrYes : Box.Buttons.front();
        };
    }
    // The settings written by Card live outside the fixture, and the next test would find this
    // card's settings if the key stayed.
    ~MainWindowSigning() override { rtl::TRegistry(rtl::HKEY_LOCAL_MACHINE).DeleteKey(PKI_ENGINE_KEY); }

    // Label names the token and is also written as TokenLabel, so the settings point at the token
    // just made. The PIN has to match the one FPinPrompt types.
    void Card(const std::string& Label, const std::string& Cert) {
        FPki.CreateToken(Label, "123456");
        FPki.AddCertificate(Label, "123456", FPki.Cert(Cert));
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        // The second argument creates the key when it is missing, as it is after another test's
        // teardown.
        ASSERT_TRUE(registry.OpenKey(PKI_ENGINE_KEY, true));
        registry.WriteString("CSPName", FPki.ModulePath());
        registry.WriteString("HashAlgorithm", "SHA256RSA");
        registry.WriteString("TokenLabel", Label);
        registry.WriteString("TrustAnchors", FPki.CaFile());
        registry.WriteString("CRLFile", FPki.CrlFile());
        registry.CloseKey();
    }

    // The physician, who works in two divisions, with JESSUP,WILHELMINA.
    void Start() {
        // The qualifier is needed because this Start hides the one of the base class.
        MainWindow::Start("tallis12;maren.1201", "100013", "610");
        // Patient may still be null while the window starts, so it is tested before its DFN is
        // read.
        ASSERT_TRUE(ui::test::WaitFor([&] { return FFrame->Enabled() && Patient && Patient->DFN() == "100013"; }));
    }

    std::string HostSAN() {
        // An empty result covers both a missing setting and an empty one.
        return FHost.DataStore().QueryValue("SELECT value FROM setting WHERE name = 'upn 1201'").value_or("");
    }

    TTestPki& FPki = TTestPki::Get();
    int FPinDialogs = 0;
    ui::TModalHandlerScope FPinPrompt{[this](ui::TCustomForm& Form) {
        auto* prompt = dynamic_cast<TfrmPKIPINPrompt*>(&Form);
        // Other modal forms are cancelled without being counted, so FPinDialogs tells how often
        // the PIN was asked for.
        if (!prompt) return ui::mrCancel;
        ++FPinDialogs;
        prompt->edtPINValue->SetText("123456");
        return ui::mrOk;
    }};
};

TEST_F(MainWindowSigning, SetupLinksTheCardAfterItsPin) {
    Card("FRAME-LINK", "physician");
    Start();
    ASSERT_TRUE(FFrame->mnuToolsDigitalSigning->Visible());   // no card linked yet
    // Boxes shown during the start must not count in the checks of size and position below.
    FBoxes.clear();
    FFrame->mnuToolsDigitalSigning->Click();
    EXPECT_EQ(FPinDialogs, 1);
    EXPECT_EQ(HostSAN(), TestUserEmail);
    // The first box is the question answered with Yes, the second the notice of success.
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Caption, "Link PIV Card");
    EXPECT_EQ(FBoxes[1].Caption, "Successfully Linked");
    // the setup puts a line break before each line of the host's notice
    EXPECT_TRUE(FBoxes[1].Text.ends_with(
        "digitally sign.\r\n\r\nYour card now signs controlled-substance orders at this site.\r\n"
        "Keep it with you and never share its PIN."))
        << FBoxes[1].Text;
}

// The token holds only another person's certificate while the physician is signed on. The refusal
// comes before the PIN is asked for, so no prompt appears, the host stores nothing and one box
// gives the reason.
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
