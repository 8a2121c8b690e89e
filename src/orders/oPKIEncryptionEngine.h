// The smart-card signing engine: the one part that talks to the card and the certificate checks
// (through the crypto layer) and to the host about the card's link to the user's account.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "orders/oPKIEncryption.h"
#include "platform/crypto/Token.h"
#include "platform/crypto/Trust.h"

namespace zelt {

// The machine settings of the engine, read once when an engine is made.
struct TPKIEngineConfig {
    std::string CSPName;          // the PKCS#11 module file
    TPKIHashAlgorithm HashAlgorithm = ha128;
    std::string TokenLabel;       // only the token of this label counts; empty: any
    crypto::TTrustSettings Trust;
};
inline constexpr const char* PKI_DEFAULT_MODULE = "opensc-pkcs11.so";
inline constexpr const char* PKI_ENGINE_KEY = "\\SOFTWARE\\ostrel\\PKIEngine";
inline constexpr const char* PKI_ENGINE_KEY_WOW = "\\SOFTWARE\\Wow6432Node\\ostrel\\PKIEngine";
// Raises EPKIEncryptionError "Unable to properly setup the Crypto Service Provider (CSP)".
TPKIEngineConfig ReadPKIEngineConfig();

// The coded failure for a chain's whole error status (0 passes and has none).
std::string PKIChainFailureText(unsigned ErrorStatus);

class TPKIEncryptionEngine : public IPKIEncryptionEngineEx {
public:
    TPKIEncryptionEngine(TRPCBroker* aBroker, TPKIEngineConfig aConfig);
    ~TPKIEncryptionEngine() override;

    std::string getOstrelUserName() override;
    bool getIsCardReaderReady() override;
    std::string getSANFromCard() override;
    std::string getSANFromOstrel() override;
    TPKISANLink getSANLink() override;
    std::string getEngineVersion() override { return PKI_ENGINE_VERSION; }
    std::string getCSPName() override { return fCSPName; }
    std::string getHashAlgorithm() override { return PKI_HASH_ALGORITHM[fHashAlgorithm]; }
    void setOnLogEvent(TPKIEncryptionLogEvent Value) override;
    void ClearPIN() override { fCurrentPIN.Clear(); }
    void DisplayProviders() override;
    void GetCertificates(rtl::TStrings* aList) override;
    void HashData(const IPKIEncryptionDataPtr& aData) override;
    void LinkSANtoOstrel() override;
    void SignData(const IPKIEncryptionDataPtr& aData) override;
    void ValidateSignature(const std::shared_ptr<IPKIEncryptionSignature>& aSignature) override;
    void SaveSignature(const IPKIEncryptionDataPtr&) override {}

    bool getIsValidPIN(const std::string& aPIN, std::string& aMessage) override;
    void setOstrelSAN(const std::string& Value) override;
    TPKIPINCheck getLastPINCheck() override { return fLastPINCheck; }
    bool getPINFinalTry() override { return fPINFinalTry; }

private:
    struct TSelected {
        crypto::TCertificate Certificate;
        std::shared_ptr<crypto::ICardToken> Token;
    };
    void Log(const std::string& Message) const;
    std::shared_ptr<crypto::ITokenSource> Source();
    std::optional<TSelected> SelectCertificate();
    bool IsCandidate(const crypto::TCertificate& Certificate, const std::string& UserName,
                     const std::string& ServerSAN) const;
    void ChainCheck(const crypto::TCertificate& Certificate);
    void RevocationCheck(const crypto::TCertificate& Certificate);
    // The PIN check as a log-in to the first present token.
    bool CheckPIN(crypto::TSecureText Pin, std::string& aMessage);
    // The card's token logs in with the engine's PIN; false when there is none or it fails.
    bool LoginWithCurrentPIN(crypto::ICardToken& Token);

    std::string fCSPName;
    TPKIHashAlgorithm fHashAlgorithm;
    std::string fTokenLabel;
    crypto::TTrustSettings fTrust;
    TRPCBroker* fRPCBroker;   // not owned
    crypto::TSecureText fCurrentPIN;
    TPKIEncryptionLogEvent fOnLogEvent;
    std::shared_ptr<crypto::ITokenSource> fSource;
    TPKIPINCheck fLastPINCheck = pcNone;
    bool fPINFinalTry = false;
};

}  // namespace zelt
