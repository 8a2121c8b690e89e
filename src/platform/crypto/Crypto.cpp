// The layer's errors, secure text and digest on OpenSSL.
#include "platform/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <mutex>

namespace crypto {
namespace {

// One record per thread, so a failure on one thread never replaces the text another is about to
// show. Nothing here resets it on success, so it has a meaning only after a failure.
thread_local TSystemError gLastError;

void EnsureSecureHeap() {
    // a small heap is enough for PINs; where it cannot be had the allocator falls back to the
    // ordinary heap and still wipes on free
    static std::once_flag once;
    std::call_once(once, [] { CRYPTO_secure_malloc_init(16 * 1024, 16); });
}

}  // namespace

TSystemError LastError() { return gLastError; }

void SetLastError(unsigned long Code, const std::string& Text) { gLastError = {Code, Text}; }

void SetLastErrorFromOpenSsl(const std::string& Fallback) {
    const unsigned long code = ERR_get_error();
    if (code == 0) {
        SetLastError(0, Fallback);
        return;
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    // One failed call can queue several errors; any left behind would be blamed for a later
    // failure.
    ERR_clear_error();
    SetLastError(code, text);
}

TSecureText& TSecureText::operator=(const TSecureText& Other) {
    if (this != &Other) Assign(Other.View());
    return *this;
}

TSecureText::TSecureText(TSecureText&& Other) noexcept : FData(Other.FData), FSize(Other.FSize) {
    // The source is left empty, so its destructor does not free the buffer that now belongs here.
    Other.FData = nullptr;
    Other.FSize = 0;
}

TSecureText& TSecureText::operator=(TSecureText&& Other) noexcept {
    if (this != &Other) {
        Clear();
        FData = Other.FData;
        FSize = Other.FSize;
        Other.FData = nullptr;
        Other.FSize = 0;
    }
    return *this;
}

// Text must not be a view of this object's own buffer, which is wiped and freed before the copy.
void TSecureText::Assign(std::string_view Text) {
    EnsureSecureHeap();
    Clear();
    if (Text.empty()) return;
    // The zeroed extra byte is the terminator CStr relies on: "1234" takes 5 bytes with FSize 4,
    // and Clear wipes FSize + 1, again 5.
    FData = static_cast<char*>(OPENSSL_secure_zalloc(Text.size() + 1));
    if (!FData) throw ECryptoError("no memory for a secret");
    std::memcpy(FData, Text.data(), Text.size());
    FSize = Text.size();
}

void TSecureText::Clear() {
    if (FData) OPENSSL_secure_clear_free(FData, FSize + 1);
    FData = nullptr;
    FSize = 0;
}

TBytes Sha256(std::string_view Bytes) {
    // Room for the largest digest; EVP_Digest reports 32 for SHA-256 and the resize below drops
    // the rest.
    TBytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!EVP_Digest(Bytes.data(), Bytes.size(), digest.data(), &length, EVP_sha256(), nullptr)) {
        SetLastErrorFromOpenSsl("SHA-256 failed");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    digest.resize(length);
    return digest;
}

TBytes RandomBytes(size_t Count) {
    TBytes bytes(Count);
    // A Count of 0 gives an empty vector without asking the generator.
    if (Count > 0 && RAND_bytes(bytes.data(), static_cast<int>(Count)) != 1) {
        SetLastErrorFromOpenSsl("no random bytes");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    return bytes;
}

std::string HexText(const TBytes& Bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(Bytes.size() * 2);
    for (std::uint8_t b : Bytes) {
        // High half first: 0x3F gives 3 and then 15, written as "3F".
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

}  // namespace crypto
