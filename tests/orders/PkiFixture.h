// Smart-card signing tests: the physician signed on to an in-process host over the demo store
// with its signing data, the engine configured for the run's test PKI and SoftHSM2 tokens, and
// every message box and the PIN dialog answered from lists the test sets.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/crypto/TestPki.h"
#include "platform/ui/Dialogs.h"
#include "session/SessionFixture.h"

namespace zelt::test {

class PkiTest : public SessionTest {
protected:
    PkiTest();
    ~PkiTest() override;

    // The engine's machine settings: the test PKI's module and anchors, this token label only.
    void Configure(const std::string& TokenLabel, const std::string& HashAlgorithm = "SHA256RSA");
    // A new token of that label holding these certificates of the test PKI, with their keys.
    void MakeCard(const std::string& Label, const std::vector<std::string>& Certs,
                  const std::string& Pin = "123456");
    // The card name the host keeps for the physician ("" for none).
    void SetHostSAN(const std::string& San);
    std::string HostSAN();

    // The PIN dialog's answers in order: a PIN is typed and OK pressed; "<cancel>" presses Cancel.
    std::deque<std::string> FPins;
    int FPinDialogs = 0;
    // Message boxes shown, as caption ": " text; answered from FAnswers (mrOk when empty).
    std::vector<std::string> FBoxes;
    std::deque<ui::TModalResult> FAnswers;

    TTestPki& FPki = TTestPki::Get();

private:
    ui::TModalHandlerScope FModal;
    ui::TMessageBoxHandlerScope FMessages;
};

}  // namespace zelt::test
