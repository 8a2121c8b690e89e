// The smart-card signing tests' fixture.
#include "orders/PkiFixture.h"

#include "orders/fPKIPINPrompt.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/registry/Registry.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

// The base signs on before the two handlers exist, so they see the windows and boxes shown after
// that. Both capture this and use the answer lists, which are declared ahead of them: the lists
// are built before the handlers and destroyed after them.
PkiTest::PkiTest()
    : SessionTest(
          [](devserver::Store& store) {
              store.LoadFixture("demo");
              store.LoadFixture("demo_pki");
          },
          "tallis12;maren.1201", "610"),
      FModal([this](ui::TCustomForm& form) {
          auto* prompt = dynamic_cast<TfrmPKIPINPrompt*>(&form);
          if (!prompt) {
              ADD_FAILURE() << "unexpected window " << ui::FormText(form);
              return ui::mrCancel;
          }
          // Counted before the list is checked, so a dialog without a prepared PIN is counted too.
          ++FPinDialogs;
          if (FPins.empty()) {
              ADD_FAILURE() << "the PIN dialog was shown once more than the test expected";
              return ui::mrCancel;
          }
          const std::string pin = FPins.front();
          FPins.pop_front();
          if (pin == "<cancel>") return ui::mrCancel;
          prompt->edtPINValue->SetText(pin);
          return ui::mrOk;
      }),
      FMessages([this](const ui::TMessageBoxRequest& request) {
          // The box is recorded whether or not an answer is waiting.
          FBoxes.push_back(request.Caption + ": " + request.Text);
          if (FAnswers.empty()) return ui::mrOk;
          const ui::TModalResult answer = FAnswers.front();
          FAnswers.pop_front();
          return answer;
      }) {}

// The engine's settings are kept in the machine's registry and would reach the next test, so both
// keys are deleted. The recorded boxes are printed for a failed test alone.
PkiTest::~PkiTest() {
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    registry.DeleteKey(PKI_ENGINE_KEY);
    registry.DeleteKey(PKI_ENGINE_KEY_WOW);
    if (HasFailure())
        for (const std::string& box : FBoxes) std::cout << "  box " << box << "\n";
}

void PkiTest::Configure(const std::string& TokenLabel, const std::string& HashAlgorithm) {
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    // The key is opened with leave to create it, since the destructor of an earlier test has
    // deleted it.
    ASSERT_TRUE(registry.OpenKey(PKI_ENGINE_KEY, true));
    registry.WriteString("CSPName", FPki.ModulePath());
    registry.WriteString("HashAlgorithm", HashAlgorithm);
    registry.WriteString("TokenLabel", TokenLabel);
    registry.WriteString("TrustAnchors", FPki.CaFile());
    registry.WriteString("CRLFile", FPki.CrlFile());
    registry.CloseKey();
}

void PkiTest::MakeCard(const std::string& Label, const std::vector<std::string>& Certs, const std::string& Pin) {
    // The token has to exist before certificates can be put on it, and the same PIN opens it for
    // them.
    FPki.CreateToken(Label, Pin);
    for (const std::string& name : Certs) FPki.AddCertificate(Label, Pin, FPki.Cert(name));
}

void PkiTest::SetHostSAN(const std::string& San) {
    // Deleting first leaves one row at most, whatever was there before. An empty name adds none,
    // and HostSAN then reads "".
    FHost.DataStore().Execute("DELETE FROM setting WHERE name = 'upn 1201'");
    if (!San.empty())
        FHost.DataStore().Execute("INSERT INTO setting (name, value) VALUES ('upn 1201', ?1)", {San});
}

std::string PkiTest::HostSAN() {
    return FHost.DataStore().QueryValue("SELECT value FROM setting WHERE name = 'upn 1201'").value_or("");
}

}  // namespace zelt::test
