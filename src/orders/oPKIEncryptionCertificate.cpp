// The certificate summary.
#include "orders/oPKIEncryptionCertificate.h"

namespace zelt {

// Reads the plain fields first and the chain last; no std::exception leaves the constructor.
TPKIEncryptionCertificate::TPKIEncryptionCertificate(const crypto::TCertificate& aCertificate,
                                                     const crypto::TTrustSettings& aTrust) {
    try {
        const std::string name = aCertificate.DisplayName();
        // Caught just below, so a certificate without a name keeps all its fields at their
        // defaults.
        if (name.empty()) throw rtl::Exception("Error in CertGetNameString");
        fCertFriendlyName = name;
        fCertSerialNumber = aCertificate.SerialText();
        fCertIntendedPurposes = aCertificate.KeyUsageByte();
        // Comes last, so a failed build costs only the four chain figures.
        const crypto::TChainResult chain = crypto::BuildChain(aCertificate, aTrust);
        fCertChainInfoStatus = chain.InfoStatus;
        fCertChainErrorStatus = chain.ErrorStatus;
        fCertChainSize = chain.ChainSize;
        fCertChainCount = chain.ChainCount;
    } catch (const std::exception&) {
        // what could be read stays; the rest is empty or zero
    }
}

}  // namespace zelt
