// Sign-on secrets on the host: salted hashes of access, verify and signature codes, random
// hand-off tokens, and the rules a new verify code must meet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// PBKDF2-HMAC-SHA256 work factor for new codes; each stored hash keeps its own.
inline constexpr int CodeHashIterations = 100000;

inline constexpr int VerifyCodeMinLength = 8;
inline constexpr int VerifyCodeMaxLength = 20;

// Codes compare without regard to ASCII case: the client sends a changed verify code in capitals
// while the user types it at sign-on as he likes.
std::string NormalizedCode(std::string_view code);

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of the normalized code, with a fresh random
// 16-byte salt. Iterations below 1 are a std::invalid_argument.
std::string HashCode(std::string_view code, int iterations = CodeHashIterations);
// Whether the code is the one hashed; false also for a stored text that is no such hash.
bool CodeMatches(std::string_view code, std::string_view stored);
// The work factor of a stored hash; nothing when it is no such hash.
std::optional<int> HashIterations(std::string_view stored);

// A new hand-off token: 40 letters from the system's random source. A scrambled text always
// begins with a character of code 32 to 51, so a token is never taken for one.
std::string NewToken();
// SHA-256 of the token in hex: the store keeps this, never the token.
std::string TokenDigest(std::string_view token);

// Why a new verify code is refused on its own (length, mix of characters), or nothing when it
// passes; the rules that compare it with other codes need their hashes and live with the users.
std::optional<std::string> VerifyCodeFormRefusal(std::string_view code);
// The help line that states the rules.
std::string VerifyCodeRulesText();

}  // namespace devserver
