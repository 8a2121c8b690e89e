// An X.509 certificate as the program reads it: the names the certificate store gives, the first
// byte of its key usage, its time validity and its serial number.
#pragma once

#include <memory>
#include <string>

#include "platform/crypto/Crypto.h"

typedef struct x509_st X509;

namespace crypto {

// The key-usage bits of the first byte, as the certificate store numbers them.
inline constexpr int KeyUsageDigitalSignature = 0x80;
inline constexpr int KeyUsageNonRepudiation = 0x40;
inline constexpr int KeyUsageKeyEncipherment = 0x20;
inline constexpr int KeyUsageDataEncipherment = 0x10;
inline constexpr int KeyUsageKeyAgreement = 0x08;
inline constexpr int KeyUsageKeyCertSign = 0x04;
inline constexpr int KeyUsageOfflineCrlSign = 0x02;

class TCertificate {
public:
    TCertificate() = default;
    // Takes a reference of its own.
    explicit TCertificate(X509* Certificate);
    static TCertificate FromDer(const TBytes& Der);
    static TCertificate FromPem(const std::string& Pem);

    bool Empty() const { return !FX509; }
    X509* Handle() const { return FX509.get(); }
    TBytes Der() const;

    // The subject's first common name, else its organisational unit, else its organisation, else
    // the e-mail name.
    std::string DisplayName() const;
    // The first e-mail alternative name, else the subject's e-mail address; empty without either.
    std::string EmailName() const;
    // The first byte of the key-usage extension, 0 when the certificate has none.
    int KeyUsageByte() const;
    // Against the current time: -1 before its start, 0 valid, 1 after its end.
    int TimeValidity() const;
    // Serial number bytes from the last to the first, two upper-case digits each, blank between.
    std::string SerialText() const;
    bool SelfSigned() const;

private:
    // Takes over a certificate just parsed; a failed parse (null) is an error.
    static TCertificate Owning(X509* Parsed);

    std::shared_ptr<X509> FX509;
};

}  // namespace crypto
