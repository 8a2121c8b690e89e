// Reading a PKCS#7 signed message: its content, its signer's certificate and the signature check.
#pragma once

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Crypto.h"

namespace crypto {

class TSignedMessage {
public:
    // Raises ECryptoError when the bytes are no signed message.
    static TSignedMessage Decode(const TBytes& Der);

    const TBytes& Content() const { return FContent; }
    // The signer's certificate from the message's own certificates; empty when it has none.
    const TCertificate& Signer() const { return FSigner; }
    // The signature over the content with the signer's key; the signer's trust is not judged
    // here. The last error says why when it fails.
    bool VerifySignature() const;

private:
    std::shared_ptr<void> FMessage;   // PKCS7
    TBytes FContent;
    TCertificate FSigner;
};

}  // namespace crypto
