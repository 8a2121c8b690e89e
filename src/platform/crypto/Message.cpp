// Signed messages on OpenSSL's PKCS#7 functions.
#include "platform/crypto/Message.h"

#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

namespace crypto {

// Copies the content and the first signer out of the parsed message. VerifySignature later checks
// that same copy against the structure kept in FMessage.
TSignedMessage TSignedMessage::Decode(const TBytes& Der) {
    ERR_clear_error();
    const unsigned char* p = Der.data();
    PKCS7* message = d2i_PKCS7(nullptr, &p, static_cast<long>(Der.size()));
    // d2i_PKCS7 moves p past what it has read, so a p short of the end means trailing bytes, which
    // are refused too.
    if (!message || p != Der.data() + Der.size() || !PKCS7_type_is_signed(message)) {
        PKCS7_free(message);
        SetLastErrorFromOpenSsl("not a signed message");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    TSignedMessage result;
    result.FMessage.reset(message, [](void* m) { PKCS7_free(static_cast<PKCS7*>(m)); });
    PKCS7* inner = message->d.sign->contents;
    // Content that is absent or not of the plain data type is no error here; FContent then stays
    // empty.
    if (inner && PKCS7_type_is_data(inner) && inner->d.data) {
        const unsigned char* data = ASN1_STRING_get0_data(inner->d.data);
        result.FContent.assign(data, data + ASN1_STRING_length(inner->d.data));
    }
    STACK_OF(X509)* signers = PKCS7_get0_signers(message, nullptr, 0);
    if (signers && sk_X509_num(signers) > 0) result.FSigner = TCertificate(sk_X509_value(signers, 0));
    // Only the stack is freed: the certificates in it still belong to the message, and FSigner
    // holds its own reference.
    sk_X509_free(signers);
    ERR_clear_error();
    return result;
}

bool TSignedMessage::VerifySignature() const {
    auto* message = static_cast<PKCS7*>(FMessage.get());
    // A default-made object has no message; it gives false and leaves the last error as it was.
    if (!message) return false;
    ERR_clear_error();
    BIO* content = BIO_new_mem_buf(FContent.data(), static_cast<int>(FContent.size()));
    // only the signature here; the chain is judged by the chain check with the configured anchors
    const bool ok = PKCS7_verify(message, nullptr, nullptr, content, nullptr, PKCS7_NOVERIFY | PKCS7_BINARY) == 1;
    BIO_free(content);
    if (!ok) SetLastErrorFromOpenSsl("the signature does not verify");
    return ok;
}

}  // namespace crypto
