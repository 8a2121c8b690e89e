// A summary of one certificate of the card: its names, serial number, key usage and the figures
// of a chain built for it, with tests of single flags under their certificate-store names.
#pragma once

#include <string>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Trust.h"
#include "platform/rtl/Component.h"

namespace zelt {

// A snapshot taken once in the constructor: there are no setters and no link back to the
// certificate. Two status words carry the chain result, one for how issuers were matched and one
// for what failed, and a flag has to be tested against its own word.
class TPKIEncryptionCertificate : public rtl::TObject {
public:
    // A failure while reading leaves the remaining fields empty or zero.
    TPKIEncryptionCertificate(const crypto::TCertificate& aCertificate, const crypto::TTrustSettings& aTrust);

    // The string getters return references into this object, so the result is valid only while the
    // object lives.
    const std::string& CertFriendlyName() const { return fCertFriendlyName; }
    const std::string& CertSerialNum() const { return fCertSerialNumber; }
    const std::string& CertNameUPNType() const { return fCertNameUPNType; }
    // The constructor does not fill this. Code that needs the e-mail name asks the certificate's
    // EmailName, as IsCandidate in the engine does.
    const std::string& CertNameEMailType() const { return fCertNameEMailType; }
    // All usage flags in one number; 0 means that none is set or that reading stopped before it.
    int CertIntendedPurposes() const { return fCertIntendedPurposes; }
    unsigned CertChainInfoStatus() const { return fCertChainInfoStatus; }
    int CertChainSize() const { return fCertChainSize; }
    int CertChainCount() const { return fCertChainCount; }
    unsigned CertChainErrorStatus() const { return fCertChainErrorStatus; }

    // Each usage test masks one flag out of the same number, and a nonzero result converts to
    // true. Several can be true at once, such as digital signature and non-repudiation, the pair
    // that SelectCertificate demands.
    bool CertDataEnciphermentKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageDataEncipherment; }
    bool CertDigitalSignatureKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageDigitalSignature; }
    bool CertKeyAgreementKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageKeyAgreement; }
    bool CertKeyCertSignKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageKeyCertSign; }
    bool CertKeyEnciphermentKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageKeyEncipherment; }
    bool CertNonRepudiationKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageNonRepudiation; }
    bool CertOfflineCRLSignKeyUsage() const { return fCertIntendedPurposes & crypto::KeyUsageOfflineCrlSign; }

    // These tests read the info word, which does not decide acceptance: ChainCheck only logs it.
    bool CertTrustHasExactMatchIssuer() const { return fCertChainInfoStatus & crypto::TrustHasExactMatchIssuer; }
    bool CertTrustHasKeyMatchIssuer() const { return fCertChainInfoStatus & crypto::TrustHasKeyMatchIssuer; }
    bool CertTrustHasNameMatchIssuer() const { return fCertChainInfoStatus & crypto::TrustHasNameMatchIssuer; }
    bool CertTrustIsSelfSigned() const { return fCertChainInfoStatus & crypto::TrustIsSelfSigned; }
    bool CertTrustHasPreferredIssuer() const { return fCertChainInfoStatus & crypto::TrustHasPreferredIssuer; }
    bool CertTrustHasIssuanceChainPolicy() const { return fCertChainInfoStatus & crypto::TrustHasIssuanceChainPolicy; }
    bool CertTrustHasValidNameConstraints() const { return fCertChainInfoStatus & crypto::TrustHasValidNameConstraints; }
    bool CertTrustIsComplexChain() const { return fCertChainInfoStatus & crypto::TrustIsComplexChain; }

    // These tests read the error word. One set flag, whichever it is, is enough for ChainCheck to
    // reject the certificate.
    bool CertTrustIsNotTimeValid() const { return fCertChainErrorStatus & crypto::TrustIsNotTimeValid; }
    bool CertTrustIsNotTimeNested() const { return fCertChainErrorStatus & crypto::TrustIsNotTimeNested; }
    bool CertTrustIsRevoked() const { return fCertChainErrorStatus & crypto::TrustIsRevoked; }
    bool CertTrustIsNotSignatureValid() const { return fCertChainErrorStatus & crypto::TrustIsNotSignatureValid; }
    bool CertTrustIsNotValidForUsage() const { return fCertChainErrorStatus & crypto::TrustIsNotValidForUsage; }
    bool CertTrustIsUntrustedRoot() const { return fCertChainErrorStatus & crypto::TrustIsUntrustedRoot; }
    bool CertTrustRevocationStatusUnknown() const { return fCertChainErrorStatus & crypto::TrustRevocationStatusUnknown; }
    bool CertTrustIsCyclic() const { return fCertChainErrorStatus & crypto::TrustIsCyclic; }
    bool CertTrustIsPartialChain() const { return fCertChainErrorStatus & crypto::TrustIsPartialChain; }
    // The CTL tests have flags of their own, though PKIChainFailureText gives them the same
    // messages as the matching certificate flags.
    bool CertTrustCTLIsNotTimeValid() const { return fCertChainErrorStatus & crypto::TrustCtlIsNotTimeValid; }
    bool CertTrustCTLIsNotSignatureValid() const { return fCertChainErrorStatus & crypto::TrustCtlIsNotSignatureValid; }
    bool CertTrustCTLIsNotValidForUsage() const { return fCertChainErrorStatus & crypto::TrustCtlIsNotValidForUsage; }
    // Compares the whole word instead of masking it, so a flag that has no test above also makes
    // this false.
    bool CertTrustNoError() const { return fCertChainErrorStatus == 0; }

private:
    std::string fCertFriendlyName;
    std::string fCertSerialNumber;
    std::string fCertNameUPNType;     // stays empty
    std::string fCertNameEMailType;   // stays empty
    int fCertIntendedPurposes = 0;
    // The four chain figures are copied together once BuildChain has returned, so they all come
    // from one chain or are all 0.
    unsigned fCertChainInfoStatus = 0;
    int fCertChainSize = 0;
    int fCertChainCount = 0;
    unsigned fCertChainErrorStatus = 0;
};

}  // namespace zelt
