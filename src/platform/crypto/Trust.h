// Whether a certificate can be trusted now: its chain to the configured trust anchors with the
// revocation lists of every certificate in it, and the responder's word on the certificate
// itself. Failures are told as the certificate store's trust-status bits, so that callers read
// them as they would read the store's.
#pragma once

#include <string>

#include "platform/crypto/Certificate.h"

namespace crypto {

struct TTrustSettings {
    std::string TrustAnchors;   // a PEM file of root certificates; empty: the system's bundle
    std::string CrlFile;        // a local revocation list (PEM or DER); empty: none
    int TimeoutSeconds = 30;    // for each revocation list and responder fetched over http
};

// Error-status bits.
inline constexpr unsigned TrustIsNotTimeValid = 0x1;
inline constexpr unsigned TrustIsNotTimeNested = 0x2;
inline constexpr unsigned TrustIsRevoked = 0x4;
inline constexpr unsigned TrustIsNotSignatureValid = 0x8;
inline constexpr unsigned TrustIsNotValidForUsage = 0x10;
inline constexpr unsigned TrustIsUntrustedRoot = 0x20;
inline constexpr unsigned TrustRevocationStatusUnknown = 0x40;
inline constexpr unsigned TrustIsCyclic = 0x80;
inline constexpr unsigned TrustInvalidExtension = 0x100;
inline constexpr unsigned TrustInvalidBasicConstraints = 0x400;
inline constexpr unsigned TrustIsPartialChain = 0x10000;
inline constexpr unsigned TrustCtlIsNotTimeValid = 0x20000;
inline constexpr unsigned TrustCtlIsNotSignatureValid = 0x40000;
inline constexpr unsigned TrustCtlIsNotValidForUsage = 0x80000;
// Info-status bits.
inline constexpr unsigned TrustHasExactMatchIssuer = 0x1;
inline constexpr unsigned TrustHasKeyMatchIssuer = 0x2;
inline constexpr unsigned TrustHasNameMatchIssuer = 0x4;
inline constexpr unsigned TrustIsSelfSigned = 0x8;
inline constexpr unsigned TrustHasPreferredIssuer = 0x100;
inline constexpr unsigned TrustHasIssuanceChainPolicy = 0x200;
inline constexpr unsigned TrustHasValidNameConstraints = 0x400;
inline constexpr unsigned TrustIsComplexChain = 0x10000;

struct TChainResult {
    unsigned ErrorStatus = 0;
    unsigned InfoStatus = 0;
    int ChainSize = 0;    // certificates in the chain, the certificate itself included
    int ChainCount = 0;   // simple chains: one
    TCertificate Issuer;  // empty when the issuer was not found
};

// Raises ECryptoError only when the trust anchors cannot be read; everything else is a bit.
TChainResult BuildChain(const TCertificate& Certificate, const TTrustSettings& Settings);

enum class TOcspStatus { Good, Revoked, Unknown, Failed };
// Asks the responder the certificate names; anything but Good leaves the reason as the last error.
TOcspStatus CheckOcsp(const TCertificate& Certificate, const TTrustSettings& Settings);

}  // namespace crypto
