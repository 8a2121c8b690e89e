// Code hashes with OpenSSL's PBKDF2 and random source; verify-code form rules.
#include "devserver/store/Codes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace devserver {

namespace {

// Turns codes into salted hash texts, checks typed codes against them, and makes and digests
// random tokens. HashCode and CodeMatches both pass the code through NormalizedCode and Derive, so
// the same code, salt and count give the same bytes. Parse reads back the text HashCode writes,
// for CodeMatches and HashIterations alike, so a change to that text has to be made on both sides.
// A malformed stored text yields false or nothing, while a failure inside OpenSSL throws. No state
// is kept between calls.
constexpr std::string_view HashScheme = "pbkdf2-sha256";
constexpr size_t SaltBytes = 16;
constexpr size_t HashBytes = 32;
// Holds on both sides: HashCode refuses to write a larger count and Parse refuses to read one,
// which also bounds the time one check can take.
constexpr int MaxIterations = 10000000;   // a stored count beyond this is no hash of ours
constexpr size_t TokenLetters = 40;

// High half first, so byte 63 becomes "3f". The small letters matter: FromHex reads no capitals.
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Undoes Hex: "3f" gives 3 * 16 + 15 = 63. Empty text, an odd length or any other character
// refuses the whole text, so no partly read bytes get out.
std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = nibble(text[i]);
        int low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

// Throws on failure, since a caller that went on would use the zeros its buffer was filled with.
void RandomBytes(unsigned char* out, size_t size) {
    if (RAND_bytes(out, static_cast<int>(size)) != 1)
        throw std::runtime_error("the system's random source failed");
}

std::array<unsigned char, HashBytes> Derive(const std::string& code, const unsigned char* salt,
                                            size_t saltSize, int iterations) {
    std::array<unsigned char, HashBytes> out{};
    if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt,
                          static_cast<int>(saltSize), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

struct ParsedHash {
    int Iterations = 0;
    std::vector<unsigned char> Salt;
    std::vector<unsigned char> Hash;
};

std::optional<ParsedHash> Parse(std::string_view stored) {
    // Cuts the next field off the front of the text, so the four calls below must stay in the
    // order of the fields. The last field has no mark after it and leaves the text empty; text
    // left over after four fields refuses the whole.
    auto take = [&stored]() -> std::optional<std::string_view> {
        if (stored.empty()) return std::nullopt;
        size_t mark = stored.find('$');
        std::string_view part = stored.substr(0, mark);
        stored = mark == std::string_view::npos ? std::string_view() : stored.substr(mark + 1);
        return part;
    };
    std::optional<std::string_view> scheme = take();
    std::optional<std::string_view> count = take();
    std::optional<std::string_view> salt = take();
    std::optional<std::string_view> hash = take();
    if (!scheme || !count || !salt || !hash || !stored.empty() || *scheme != HashScheme)
        return std::nullopt;
    // Eight digits are enough for 10000000, and the largest number they can make, 99999999, still
    // fits an int, so the sum below cannot overflow before its range is checked.
    if (count->empty() || count->size() > 8) return std::nullopt;
    ParsedHash parsed;
    for (char c : *count) {
        if (c < '0' || c > '9') return std::nullopt;
        parsed.Iterations = parsed.Iterations * 10 + (c - '0');
    }
    if (parsed.Iterations < 1 || parsed.Iterations > MaxIterations) return std::nullopt;
    std::optional<std::vector<unsigned char>> saltBytes = FromHex(*salt);
    std::optional<std::vector<unsigned char>> hashBytes = FromHex(*hash);
    // CodeMatches compares HashBytes bytes without asking for the size, so a shorter hash must not
    // pass here. The salt may have any length but zero.
    if (!saltBytes || !hashBytes || hashBytes->size() != HashBytes) return std::nullopt;
    parsed.Salt = std::move(*saltBytes);
    parsed.Hash = std::move(*hashBytes);
    return parsed;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiPunctuation(unsigned char c) {
    return c > ' ' && c < 127 && !IsAsciiLetter(c) && !IsAsciiDigit(c);
}

}  // namespace

// Changes only a to z, whatever the locale; the bytes of other UTF-8 characters stay as they are.
// Stored hashes depend on this mapping, so changing it would make existing codes stop matching.
std::string NormalizedCode(std::string_view code) {
    std::string out(code);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string HashCode(std::string_view code, int iterations) {
    if (iterations < 1 || iterations > MaxIterations)
        throw std::invalid_argument("a code hash needs 1 to 10000000 iterations");
    std::array<unsigned char, SaltBytes> salt{};
    RandomBytes(salt.data(), salt.size());
    std::string normalized = NormalizedCode(code);
    std::array<unsigned char, HashBytes> hash = Derive(normalized, salt.data(), salt.size(), iterations);
    // The readable copy is wiped once the hash exists; a plain fill before the string dies could
    // be optimized away.
    OPENSSL_cleanse(normalized.data(), normalized.size());
    return std::string(HashScheme) + "$" + std::to_string(iterations) + "$" +
           Hex(salt.data(), salt.size()) + "$" + Hex(hash.data(), hash.size());
}

bool CodeMatches(std::string_view code, std::string_view stored) {
    std::optional<ParsedHash> parsed = Parse(stored);
    if (!parsed) return false;
    std::string normalized = NormalizedCode(code);
    // Salt and count come from the stored text, not from today's default, so hashes made with
    // another work factor still match.
    std::array<unsigned char, HashBytes> hash =
        Derive(normalized, parsed->Salt.data(), parsed->Salt.size(), parsed->Iterations);
    OPENSSL_cleanse(normalized.data(), normalized.size());
    // Takes the same time wherever the first difference lies, unlike memcmp.
    return CRYPTO_memcmp(hash.data(), parsed->Hash.data(), HashBytes) == 0;
}

// Needs the whole text to parse: a good count beside a damaged salt or hash still gives nothing.
std::optional<int> HashIterations(std::string_view stored) {
    std::optional<ParsedHash> parsed = Parse(stored);
    if (!parsed) return std::nullopt;
    return parsed->Iterations;
}

std::string NewToken() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // 256 % 52 is 48, so the limit is 208, four full rounds of the 52 letters. Bytes 208 to 255
    // would give the first 48 letters a fifth chance.
    constexpr unsigned limit = 256 - 256 % 52;   // drop the bytes that would favour some letters
    std::string token;
    // About 52 of 64 bytes pass the limit on average, so one draw is usually enough for 40
    // letters; the loop draws again when it is not.
    while (token.size() < TokenLetters) {
        std::array<unsigned char, 64> bytes{};
        RandomBytes(bytes.data(), bytes.size());
        for (unsigned char b : bytes)
            if (b < limit && token.size() < TokenLetters) token += letters[b % 52];
    }
    return token;
}

// No salt goes in, so the same token gives the same 64 hex characters each time and can be found
// by its digest.
std::string TokenDigest(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest.data(), size);
}

std::optional<std::string> VerifyCodeFormRefusal(std::string_view code) {
    // people count characters, not the bytes of their UTF-8
    int length = 0;
    bool letter = false;
    bool other = false;
    for (char c : code) {
        auto b = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes
        // but adds one to the length.
        if ((b & 0xC0) != 0x80) ++length;
        letter = letter || IsAsciiLetter(b);
        // A space or a character outside ASCII counts towards the length but is neither a letter
        // nor one of the others here.
        other = other || IsAsciiDigit(b) || IsAsciiPunctuation(b);
    }
    if (length < VerifyCodeMinLength || length > VerifyCodeMaxLength)
        return "The new verify code must be " + std::to_string(VerifyCodeMinLength) + " to " +
               std::to_string(VerifyCodeMaxLength) + " characters long.";
    if (!letter || !other)
        return std::string("The new verify code must contain letters and also digits or punctuation.");
    return std::nullopt;
}

std::string VerifyCodeRulesText() {
    return "A verify code has " + std::to_string(VerifyCodeMinLength) + " to " +
           std::to_string(VerifyCodeMaxLength) +
           " characters: letters and also digits or punctuation. It may not be the same as your "
           "access code or your current verify code.";
}

}  // namespace devserver
