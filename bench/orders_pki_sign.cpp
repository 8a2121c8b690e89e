// links: zelt_chart zelt_testhost zelt_testpki
// Smart-card signing of N controlled-substance orders in one run (one PIN): each order's drug data
// asked of a host on loopback, hashed, signed on a SoftHSM2 token, its certificate checked with
// the test PKI's OCSP responder, and the signature stored by the host. The time per order
// ("per_order") should stay flat from 10 to 100 orders.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "orders/fPKIPINPrompt.h"
#include "orders/oPKIEncryption.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/crypto/TestPki.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int MaxOrders = 100;
constexpr int FirstOrder = 70001;
const char* const Pin = "135791";

// The physician signed on to a host over the demo store with MaxOrders unsigned controlled
// substances of JESSUP,WILHELMINA's, her card linked, and the engine set for the bench's token.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        zelt::test::TTestPki& pki = zelt::test::TTestPki::Get();
        // the engine's machine settings in the PKI's scratch folder, never the machine's own
        const std::string settings = pki.Folder() + "/settings";
        ::setenv("ZELT_REGISTRY_DIR", settings.c_str(), 1);
        ui::Application->Initialize();
        pki.CreateToken("BENCH", Pin);
        pki.AddCertificate("BENCH", Pin, pki.Cert("physician"));
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        registry.OpenKey(zelt::PKI_ENGINE_KEY, true);
        registry.WriteString("CSPName", pki.ModulePath());
        registry.WriteString("HashAlgorithm", "SHA256RSA");
        registry.WriteString("TokenLabel", "BENCH");
        registry.WriteString("TrustAnchors", pki.CaFile());
        registry.WriteString("CRLFile", pki.CrlFile());
        registry.CloseKey();

        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_pki");
        made->DataStore().Execute("INSERT INTO setting (name, value) VALUES ('upn 1201', ?1)",
                                  {std::string(zelt::test::TestUserEmail)});
        for (int ien = FirstOrder; ien < FirstOrder + MaxOrders; ++ien) {
            made->DataStore().Execute(
                "INSERT INTO order_entry (ien, dfn, action, display_group, entered_by, entered_at, status, discontinue,"
                " delayed, controlled, flagged, locked_by, text) VALUES (?1, 100013, 1, 'OUTPATIENT MEDICATIONS', 1201,"
                " datetime('now', 'localtime', '-10 minutes'), 'UNSIGNED', 0, 0, 1, 0, NULL,"
                " 'OXYCODONE TAB 5MG\nGive 5MG by mouth every 6 hours as needed for pain\nQuantity: 20 Refills: 0')",
                {std::to_string(ien)});
            made->DataStore().Execute(
                "INSERT INTO controlled_order (order_ien, drug_name, quantity, directions, schedule) VALUES"
                " (?1, 'OXYCODONE TAB 5MG', '20', 'GIVE 5MG BY MOUTH EVERY 6 HOURS AS NEEDED FOR PAIN', '2')",
                {std::to_string(ien)});
        }
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100013");
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Changes = std::make_unique<zelt::TChanges>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

void SignOrders(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> ids;
    for (int ien = FirstOrder; ien < FirstOrder + count; ++ien) ids.push_back(std::to_string(ien) + ";1");
    std::string unexpected;
    ui::TModalHandlerScope pin([&](ui::TCustomForm& Form) {
        auto* prompt = dynamic_cast<zelt::TfrmPKIPINPrompt*>(&Form);
        if (!prompt) {
            unexpected = "window " + Form.Caption();
            return ui::mrCancel;
        }
        prompt->edtPINValue->SetText(Pin);
        return ui::mrOk;
    });
    ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& Box) {
        unexpected = Box.Caption + ": " + Box.Text;
        return ui::mrOk;
    });
    for (auto _ : state) {
        state.PauseTiming();
        host.DataStore().Execute("DELETE FROM order_signature");
        state.ResumeTiming();
        const zelt::TPKISigningRun run = zelt::SignControlledSubstanceOrders(ids, "100013", 1201);
        if (static_cast<int>(run.StoredOrderIDs.size()) != count || !unexpected.empty()) {
            state.SkipWithError(("signed " + std::to_string(run.StoredOrderIDs.size()) + " of " +
                                 std::to_string(count) + ": " + run.FailureText + unexpected)
                                    .c_str());
            break;
        }
    }
    state.counters["per_order"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(SignOrders)->Arg(10)->Arg(100)->Complexity(benchmark::oN)->UseRealTime()->Unit(benchmark::kMillisecond);
