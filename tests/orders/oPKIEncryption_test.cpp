// The signing units' small parts: the WQ date-time of a signing, the engine's machine settings,
// the system-error text and the chain's coded failures.
#include <gtest/gtest.h>

#include "orders/oPKIEncryption.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Trust.h"
#include "platform/registry/Registry.h"

namespace zelt {
namespace {

TEST(PKIEncryption, SigningTimeAsWQDateTimeDropsTrailingZeros) {
    struct TCase {
        int Hour, Minute, Second;
        bool Time, Seconds;
        const char* Want;
    };
    const TCase cases[] = {
        {10, 30, 0, true, true, "3261231.103"},
        {10, 30, 15, true, true, "3261231.103015"},
        {12, 0, 0, true, true, "3261231.12"},
        {0, 0, 0, true, true, "3261231"},   // midnight: the date alone
        {9, 5, 7, true, false, "3261231.0905"},
        {9, 5, 7, false, false, "3261231"},
    };
    for (const TCase& c : cases) {
        const rtl::TDateTime when = rtl::EncodeDate(2026, 12, 31) + rtl::EncodeTime(c.Hour, c.Minute, c.Second, 0);
        EXPECT_EQ(TDateTime2WQDateTime(when, c.Time, c.Seconds), c.Want)
            << c.Hour << ":" << c.Minute << ":" << c.Second;
    }
    // a date whose last digit is zero keeps it: only the time part is cut
    EXPECT_EQ(TDateTime2WQDateTime(rtl::EncodeDate(2026, 12, 20), true, true), "3261220");
}

class PKIEngineConfig : public testing::Test {
protected:
    void TearDown() override {
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        registry.DeleteKey(PKI_ENGINE_KEY);
        registry.DeleteKey(PKI_ENGINE_KEY_WOW);
    }
    static void Write(const char* Key, std::initializer_list<std::pair<const char*, const char*>> Values) {
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(Key, true));
        for (const auto& [name, value] : Values) registry.WriteString(name, value);
        registry.CloseKey();
    }
};

TEST_F(PKIEngineConfig, WithoutAKeyTheDefaultsHold) {
    const TPKIEngineConfig config = ReadPKIEngineConfig();
    EXPECT_EQ(config.CSPName, PKI_DEFAULT_MODULE);
    EXPECT_EQ(config.HashAlgorithm, ha128);
    EXPECT_EQ(config.TokenLabel, "");
    EXPECT_EQ(config.Trust.TrustAnchors, "");
    EXPECT_EQ(config.Trust.TimeoutSeconds, 30);
}

TEST_F(PKIEngineConfig, AlgorithmNamesAreReadWithoutRegardToCase) {
    struct TCase {
        const char* Name;
        TPKIHashAlgorithm Want;
    };
    const TCase cases[] = {{"SHA1RSA", ha128}, {"sha256rsa", ha256}, {"Sha384Rsa", ha384}, {"SHA512RSA", ha512}};
    for (const TCase& c : cases) {
        Write(PKI_ENGINE_KEY, {{"CSPName", "module.so"}, {"HashAlgorithm", c.Name}});
        EXPECT_EQ(ReadPKIEngineConfig().HashAlgorithm, c.Want) << c.Name;
    }
}

TEST_F(PKIEngineConfig, AnUnknownOrMissingAlgorithmFailsTheSetUp) {
    for (const char* name : {"SHA256", "MD5RSA", ""}) {
        Write(PKI_ENGINE_KEY, {{"HashAlgorithm", name}});
        EXPECT_THROW(ReadPKIEngineConfig(), EPKIEncryptionError) << name;
    }
    TearDown();
    Write(PKI_ENGINE_KEY, {{"CSPName", "module.so"}});   // the key without the value
    try {
        ReadPKIEngineConfig();
        ADD_FAILURE() << "no failure";
    } catch (const EPKIEncryptionError& e) {
        EXPECT_EQ(e.Message(), "Unable to properly setup the Crypto Service Provider (CSP)");
    }
}

TEST_F(PKIEngineConfig, TheFirstKeyFoundWinsAndItsValuesAreUsedAsRead) {
    Write(PKI_ENGINE_KEY_WOW, {{"CSPName", "second.so"}, {"HashAlgorithm", "SHA512RSA"}});
    EXPECT_EQ(ReadPKIEngineConfig().CSPName, "second.so");
    Write(PKI_ENGINE_KEY, {{"CSPName", ""}, {"HashAlgorithm", "SHA256RSA"}, {"TokenLabel", "PIV CARD"},
                           {"TrustAnchors", "/etc/roots.pem"}, {"CRLFile", "/var/lists/site.crl"}});
    const TPKIEngineConfig config = ReadPKIEngineConfig();
    EXPECT_EQ(config.CSPName, "");   // empty, as read
    EXPECT_EQ(config.HashAlgorithm, ha256);
    EXPECT_EQ(config.TokenLabel, "PIV CARD");
    EXPECT_EQ(config.Trust.TrustAnchors, "/etc/roots.pem");
    EXPECT_EQ(config.Trust.CrlFile, "/var/lists/site.crl");
}

TEST(PKIEncryption, SystemErrorTextHasTheCodeRightAlignedInHex) {
    crypto::SetLastError(0xA0, "CKR_PIN_INCORRECT");
    EXPECT_EQ(GetLastSystemError(), "89802010^Error reported by the Crypto API:  x      A0: CKR_PIN_INCORRECT");
    crypto::SetLastError(0x80092013, "The revocation function was unable to check revocation.");
    EXPECT_EQ(GetLastSystemError(),
              "89802010^Error reported by the Crypto API:  x80092013: The revocation function was unable to check "
              "revocation.");
}

TEST(PKIEncryption, ChainStatusReadsAsAWholeValue) {
    struct TCase {
        unsigned Status;
        std::string Want;
    };
    const std::string unknown = std::string(DLG_89802010) +
                                "An unknown error code returned from PChainContext.TrustStatus.DwErrorStatus [";
    const TCase cases[] = {
        {crypto::TrustIsNotTimeValid, DLG_89802020},
        {crypto::TrustCtlIsNotTimeValid, DLG_89802020},
        {crypto::TrustIsNotTimeNested, DLG_89802023},
        {crypto::TrustIsRevoked, DLG_89802032},
        {crypto::TrustIsNotSignatureValid, DLG_89802029},
        {crypto::TrustCtlIsNotSignatureValid, DLG_89802029},
        {crypto::TrustIsNotValidForUsage, DLG_89802030},
        {crypto::TrustCtlIsNotValidForUsage, DLG_89802030},
        {crypto::TrustIsUntrustedRoot, DLG_89802025},
        {crypto::TrustRevocationStatusUnknown, DLG_89802026},
        {crypto::TrustIsCyclic, DLG_89802027},
        {crypto::TrustIsPartialChain, DLG_89802028},
        {0x41, unknown + "65]"},   // not time-valid and revocation unknown: no single meaning
        {crypto::TrustInvalidExtension, unknown + "256]"},
    };
    for (const TCase& c : cases) EXPECT_EQ(PKIChainFailureText(c.Status), c.Want) << c.Status;
}

}  // namespace
}  // namespace zelt
