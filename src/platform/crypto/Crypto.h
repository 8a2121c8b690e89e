// What the layer shares: its exception with the library's code and text, the thread's last error
// (read for the messages the program shows), a secret text in the library's secure memory, and
// the SHA-256 digest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace crypto {

using TBytes = std::vector<std::uint8_t>;

// The code and text of the latest failure on this thread: an OpenSSL error code with the
// library's text, or a PKCS#11 return value with its name.
struct TSystemError {
    unsigned long Code = 0;
    std::string Text;
};
TSystemError LastError();
void SetLastError(unsigned long Code, const std::string& Text);
// Takes the oldest pending OpenSSL error of this thread (or Fallback when none) as the last error
// and empties the queue.
void SetLastErrorFromOpenSsl(const std::string& Fallback);

// A failure of the layer; the last error holds its code and text as well.
class ECryptoError : public rtl::Exception {
public:
    explicit ECryptoError(const std::string& message, unsigned long code = 0)
        : rtl::Exception(message), FCode(code) {}
    unsigned long Code() const { return FCode; }

private:
    unsigned long FCode;
};

// A secret (a PIN) kept in OpenSSL's secure heap: not swapped out where the heap is available,
// and wiped whenever it is replaced or goes. Never logged; copied only into another secure text.
class TSecureText {
public:
    TSecureText() = default;
    explicit TSecureText(std::string_view Text) { Assign(Text); }
    TSecureText(const TSecureText& Other) { Assign(Other.View()); }
    TSecureText& operator=(const TSecureText& Other);
    TSecureText(TSecureText&& Other) noexcept;
    TSecureText& operator=(TSecureText&& Other) noexcept;
    ~TSecureText() { Clear(); }

    void Assign(std::string_view Text);
    void Clear();
    bool Empty() const { return FSize == 0; }
    // NUL-terminated, for the token's log-in.
    const char* CStr() const { return FData ? FData : ""; }
    std::string_view View() const { return {CStr(), FSize}; }

private:
    char* FData = nullptr;
    size_t FSize = 0;
};

TBytes Sha256(std::string_view Bytes);

// Bytes from the library's random generator.
TBytes RandomBytes(size_t Count);

// Upper-case hexadecimal, two digits a byte.
std::string HexText(const TBytes& Bytes);

}  // namespace crypto
