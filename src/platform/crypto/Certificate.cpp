// Certificates on OpenSSL's X.509 functions.
#include "platform/crypto/Certificate.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace crypto {
namespace {

// Wraps an OpenSSL X509 in a counted handle and reads names, validity, usage and serial from it.
// FromDer and FromPem parse and pass the result to Owning, which throws when parsing failed. An
// empty certificate is allowed, and the queries answer it with an empty or zero value, except
// TimeValidity, which answers 1.
std::string EntryText(X509_NAME* Name, int Nid) {
    // -1 starts the search at the beginning, so the first entry of this kind is used.
    const int index = X509_NAME_get_index_by_NID(Name, Nid, -1);
    if (index < 0) return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(Name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0) return {};
    std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
    // OpenSSL allocated the UTF-8 copy, so it goes back through OPENSSL_free once copied.
    OPENSSL_free(utf8);
    return text;
}

}  // namespace

TCertificate::TCertificate(X509* Certificate) {
    if (!Certificate) return;
    // The caller keeps its own reference; this one is released by X509_free with the last copy of
    // the handle.
    X509_up_ref(Certificate);
    FX509.reset(Certificate, X509_free);
}

// Takes over the caller's reference, so unlike the constructor it does not raise the count.
TCertificate TCertificate::Owning(X509* Parsed) {
    if (!Parsed) {
        SetLastErrorFromOpenSsl("not a certificate");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    TCertificate result;
    result.FX509.reset(Parsed, X509_free);
    return result;
}

TCertificate TCertificate::FromDer(const TBytes& Der) {
    // d2i_X509 advances the pointer it is given, hence a separate variable.
    const unsigned char* p = Der.data();
    return Owning(d2i_X509(nullptr, &p, static_cast<long>(Der.size())));
}

TCertificate TCertificate::FromPem(const std::string& Pem) {
    // The BIO reads Pem in place without copying, and is freed before Owning can throw.
    BIO* bio = BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return Owning(x);
}

TBytes TCertificate::Der() const {
    if (!FX509) return {};
    // A null pointer makes i2d_X509 allocate the buffer itself.
    unsigned char* der = nullptr;
    const int length = i2d_X509(FX509.get(), &der);
    if (length <= 0) return {};
    TBytes bytes(der, der + length);
    OPENSSL_free(der);
    return bytes;
}

std::string TCertificate::DisplayName() const {
    if (!FX509) return {};
    X509_NAME* subject = X509_get_subject_name(FX509.get());
    // The first non-empty entry wins: common name, then unit, then organization, and last the
    // e-mail address.
    for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName}) {
        std::string text = EntryText(subject, nid);
        if (!text.empty()) return text;
    }
    return EmailName();
}

std::string TCertificate::EmailName() const {
    if (!FX509) return {};
    auto* names = static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(FX509.get(), NID_subject_alt_name, nullptr, nullptr));
    std::string found;
    // names is null when the extension is absent; the loop is then skipped and the subject's
    // e-mail entry is tried.
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_EMAIL) continue;
        const ASN1_IA5STRING* email = name->d.rfc822Name;
        found.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(email)),
                     static_cast<size_t>(ASN1_STRING_length(email)));
        break;
    }
    GENERAL_NAMES_free(names);
    if (!found.empty()) return found;
    return EntryText(X509_get_subject_name(FX509.get()), NID_pkcs9_emailAddress);
}

int TCertificate::KeyUsageByte() const {
    if (!FX509) return 0;
    // OpenSSL answers all bits set for a certificate without the extension: that must not pass
    if (!(X509_get_extension_flags(FX509.get()) & EXFLAG_KUSAGE)) return 0;
    // Keeps the low eight usage bits: digitalSignature (0x80) with keyCertSign (0x04) gives 0x84.
    // decipherOnly (0x8000) falls outside.
    return static_cast<int>(X509_get_key_usage(FX509.get()) & 0xFF);
}

// Answers -1 before the validity period, 0 within it and 1 after it.
int TCertificate::TimeValidity() const {
    if (!FX509) return 1;
    if (X509_cmp_current_time(X509_get0_notBefore(FX509.get())) > 0) return -1;
    if (X509_cmp_current_time(X509_get0_notAfter(FX509.get())) < 0) return 1;
    return 0;
}

std::string TCertificate::SerialText() const {
    if (!FX509) return {};
    const ASN1_INTEGER* serial = X509_get0_serialNumber(FX509.get());
    const unsigned char* data = ASN1_STRING_get0_data(serial);
    // The bytes are stored most significant first and shown last to first: 12 34 56 becomes "56 34
    // 12".
    TBytes reversed(data, data + ASN1_STRING_length(serial));
    std::string text;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        if (!text.empty()) text += ' ';
        text += HexText({*it});
    }
    return text;
}

bool TCertificate::SelfSigned() const {
    return FX509 && (X509_get_extension_flags(FX509.get()) & EXFLAG_SS);
}

}  // namespace crypto
